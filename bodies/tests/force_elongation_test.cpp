// Fixed force-elongation elements: the line's tension from its length and
// the rate of its length (against a finite difference of the moving
// geometry), the slipping line, release and connection, the docking guide's
// contact states, wall slope and reversing damping, the coupling's two visits
// and its indifference to a rigid motion of both bodies, the warning limit,
// and the federation export.
#include "bodies/forces/force_elongation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/element_law_fixtures.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::force_elongation_test {
namespace {

constexpr int kPrint = 84;

// A positioning line: characteristic X, F, C over the elongation, reference
// length L0, attachment ATT (body axes), fixed point FIX (global).
struct PositioningLine {
  std::vector<std::int32_t> irec = std::vector<std::int32_t>(9, 0);
  std::vector<float> rrec;

  PositioningLine(const std::vector<float>& X, const std::vector<float>& F,
                  const std::vector<float>& C, float L0, const Vec3& ATT, const Vec3& FIX) {
    const int N = static_cast<int>(X.size());
    irec = {1, 0, 1, N, 1, 1, 1, 0, 0};
    rrec.assign(static_cast<std::size_t>(17 + 3 * N + 4), 0.0F);
    rrec[2] = 1.0F;  // damping exponent
    put_vec3(rrec, 9, ATT);
    put_vec3(rrec, 12, FIX);
    for (int i = 0; i < N; ++i) {
      rrec[static_cast<std::size_t>(15 + i)] = X[static_cast<std::size_t>(i)];
      rrec[static_cast<std::size_t>(16 + N + i)] = F[static_cast<std::size_t>(i)];
      rrec[static_cast<std::size_t>(16 + 2 * N + i)] = C[static_cast<std::size_t>(i)];
    }
    rrec[static_cast<std::size_t>(16 + 3 * N)] = L0;
  }
  float& L0() { return rrec[rrec.size() - 5]; }
};

struct Evaluation {
  std::array<float, 6> force{};
  float tension = -1.0F;
  int ierr = 0;
};

Evaluation foelm1(PositioningLine& e, const MovingBody& b, float time = 0.0F, int noupd = 0,
                  int module = 2, int exp1 = 0, int exp2 = 0) {
  Evaluation out;
  FOELM1(time, e.irec, e.rrec, b.state, b.gamma, b.velloc, out.force, out.tension, noupd, exp1,
         exp2, module, 2, 3, kPrint, out.ierr);
  return out;
}

// Distance rate of the point A of body B from the fixed point FIX, by a
// central difference of the rigid motion.
double distance_rate(const MovingBody& b, const Vec3& A, const Vec3& FIX) {
  const double h = 1.0E-2;
  auto dist = [&](const MovingBody& m) { return static_cast<double>(norm3(FIX - m.place(A))); };
  return (dist(b.advanced(h)) - dist(b.advanced(-h))) / (2 * h);
}

TEST(FixedElongation, LineTensionPullsTheAttachmentTowardsTheFixedPoint) {
  const Vec3 att{1.0F, 0.5F, -0.2F};
  const MovingBody still = MovingBody::at({3.0F, -2.0F, 1.0F}, {0.1F, -0.2F, 0.7F});
  const Vec3 p = still.place(att);
  const Vec3 dir = (1.0F / std::sqrt(3.0F)) * Vec3{1.0F, -1.0F, -1.0F};
  const Vec3 fix = p + 11.5F * dir;  // elongation 1.5 beyond L0 = 10
  PositioningLine e({0.0F, 1.0F, 2.0F}, {0.0F, 100.0F, 300.0F}, {0.0F, 0.0F, 0.0F}, 10.0F, att,
                    fix);
  const Evaluation r = foelm1(e, still);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.tension, 200.0F, 1e-3F);
  const Vec3 fg = to_global(still.gamma, v3(r.force, 1));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(fg[i], 200.0F * dir[i], 1e-3F);
  const Vec3 m = cross3(att, v3(r.force, 1));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.force[3 + i], m[i], 1e-3F);
  EXPECT_FLOAT_EQ(e.rrec[3], r.tension);
  EXPECT_NEAR(e.rrec[4], std::atan2(-1.0, 1.0), 1e-5);
  EXPECT_NEAR(e.rrec[5], std::asin(1.0 / std::sqrt(3.0)), 1e-5);

  // Damping C = 40 (exponent 1) adds 40 times the rate at which the line
  // lengthens, whichever way the body moves and turns.
  for (int i = 0; i < 3; ++i) e.rrec[static_cast<std::size_t>(15 + 7 + i)] = 40.0F;
  for (const Vec3& w : {Vec3{0.0F, 0.0F, 0.3F}, Vec3{0.2F, -0.1F, 0.05F}}) {
    const MovingBody moving = MovingBody::at({3.0F, -2.0F, 1.0F}, {0.1F, -0.2F, 0.7F},
                                         {1.0F, -0.5F, 0.3F}, w);
    const double rate = distance_rate(moving, att, fix);
    EXPECT_GT(std::fabs(rate), 0.05);
    const Evaluation d = foelm1(e, moving);
    EXPECT_NEAR(d.tension, 200.0 + 40.0 * rate, 0.1);
  }
}

TEST(FixedElongation, ExtrapolationWarnsAHundredTimesPerRoutineThenStaysSilent) {
  element_law_warnings_reset();
  const MovingBody b = MovingBody::at({0.0F, 0.0F, 0.0F});
  PositioningLine e({0.0F, 1.0F, 2.0F}, {0.0F, 100.0F, 300.0F}, {0.0F, 0.0F, 0.0F}, 10.0F,
                    {0.0F, 0.0F, 0.0F}, {12.02F, 0.0F, 0.0F});
  UnitCapture out(kPrint);
  const Evaluation first = foelm1(e, b);
  EXPECT_NEAR(first.tension, 304.0F, 1e-2F);  // the last segment extended
  const std::string warning = " WARNING - Fixed force elongation  Distance       2.02 => Lin. extrapolation";
  EXPECT_EQ(out.lines(), std::vector<std::string>{warning});
  for (int k = 2; k <= 101; ++k) foelm1(e, b);
  const std::vector<std::string> lines = out.lines();
  EXPECT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back(), warning);
  EXPECT_EQ(element_law_warnings().FOCPL1, 0);  // counted apart from the coupling
  element_law_warnings_reset();
  foelm1(e, b);
  EXPECT_EQ(out.lines().size(), 101u);
}

TEST(FixedElongation, SlippingLineKeepsItsTensionInsideTheCharacteristic) {
  struct Case {
    float distance, tension, new_length;
  };
  const Case cases[] = {
      {12.0F, 100.0F, 11.0F},  // above F(N): the line pays out to elongation X(N)
      {9.5F, 10.0F, 9.5F},     // below F(1): it hauls in to elongation X(1)
      {10.5F, 55.0F, 10.0F},   // inside: an ordinary line
  };
  for (const Case& c : cases) {
    for (int noupd : {0, 1}) {
      PositioningLine e({0.0F, 1.0F}, {10.0F, 100.0F}, {0.0F, 0.0F}, 10.0F, {0.0F, 0.0F, 0.0F},
                        {c.distance, 0.0F, 0.0F});
      e.irec[5] = 5;
      const MovingBody b = MovingBody::at({0.0F, 0.0F, 0.0F});
      EXPECT_NEAR(foelm1(e, b, 0.0F, noupd).tension, c.tension, 1e-4F) << c.distance;
      EXPECT_FLOAT_EQ(e.L0(), noupd == 0 ? c.new_length : 10.0F) << c.distance;
      if (noupd == 0) {
        EXPECT_NEAR(foelm1(e, b).tension, c.tension, 1e-4F);  // no further slip
      }
    }
  }
}

TEST(FixedElongation, ReleaseBreaksAboveTheLimitAndConnectionWaitsForIt) {
  // Tension = 1000 x elongation; limit 1000.
  struct Step {
    float time, distance;
    float tension;  // expected, 0 when the line does not act
    int state;
  };
  struct Case {
    int option;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {1, {{99.0F, 12.0F, 2000.0F, 1}, {100.0F, 12.0F, 0.0F, 0}, {101.0F, 10.5F, 0.0F, 0}}},
      {2,
       {{99.0F, 10.5F, 0.0F, 0},
        {100.0F, 12.0F, 0.0F, 0},
        {101.0F, 10.5F, 500.0F, 1},
        {102.0F, 12.0F, 2000.0F, 1}}},
  };
  for (const Case& c : cases) {
    PositioningLine e({0.0F, 1.0F}, {0.0F, 1000.0F}, {0.0F, 0.0F}, 10.0F, {0.0F, 0.0F, 0.0F},
                      {0.0F, 0.0F, 0.0F});
    e.irec[1] = c.option;
    e.irec[2] = c.option == 1 ? 1 : 0;
    e.rrec[0] = 100.0F;
    e.rrec[1] = 1000.0F;
    for (const Step& s : c.steps) {
      e.rrec[11] = s.distance;
      const Evaluation r = foelm1(e, MovingBody::at({0.0F, 0.0F, 0.0F}), s.time);
      EXPECT_NEAR(r.tension, s.tension, 1e-2F) << c.option << " t=" << s.time;
      EXPECT_NEAR(r.force[0], s.tension, 1e-2F) << c.option << " t=" << s.time;
      EXPECT_EQ(e.irec[2], s.state) << c.option << " t=" << s.time;
      EXPECT_NEAR(e.rrec[3], s.tension, 1e-2F) << c.option << " t=" << s.time;
    }
  }
}

TEST(FixedElongation, AttachmentOnTheFixedPointGivesNoForceAndNoTension) {
  PositioningLine e({0.0F, 1.0F}, {500.0F, 1000.0F}, {0.0F, 0.0F}, 0.0F, {1.0F, 0.0F, 0.0F},
                    {2.0F, 0.0F, 0.0F});
  const Evaluation r = foelm1(e, MovingBody::at({1.0F, 0.0F, 0.0F}));
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.tension, 0.0F);
  EXPECT_EQ(r.force, (std::array<float, 6>{}));
}

TEST(FixedElongation, WrongTypeWordsAreRefused) {
  PositioningLine e({0.0F, 1.0F}, {0.0F, 1.0F}, {0.0F, 0.0F}, 0.0F, {0, 0, 0}, {1, 0, 0});
  e.irec[0] = 2;
  UnitCapture out(kPrint);
  const Evaluation r = foelm1(e, MovingBody::at({0, 0, 0}));
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(out.lines(), error_block("FOELM1", 100));
}

// A docking guide on earth: guide point at the global origin, axis z, entry
// radius 0.5; the pin is the body's origin.
struct DockingGuide {
  PositioningLine e;
  explicit DockingGuide(int M)
      : e({0.0F}, {0.0F}, {0.0F}, 0.0F, {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}) {
    const int N = 3;
    e.irec = {1, 0, 1, N, M, 4, 1, 0, 0};
    e.rrec.assign(static_cast<std::size_t>(20 + 3 * N * M + M + M - 1), 0.0F);
    e.rrec[2] = 1.0F;
    auto w = [&](int word) -> float& { return e.rrec[static_cast<std::size_t>(word - 1)]; };
    const int after = 16 + 3 * N * M + M;
    w(after + 1) = 0.5F;  // entry radius
    w(after + 4) = 1.0F;  // axis (0, 0, 1)
    // Curve 1 pushes from 0.1 on, curve 2 from 0.3 on; P = (0, 2).
    const float X[2][3] = {{0.0F, 0.1F, 1.0F}, {0.0F, 0.3F, 1.0F}};
    const float F[2][3] = {{0.0F, 0.0F, 900.0F}, {0.0F, 0.0F, 700.0F}};
    for (int j = 0; j < M; ++j) {
      for (int i = 0; i < N; ++i) {
        w(16 + j * N + i) = X[j][i];
        w(16 + N * M + M + j * N + i) = F[j][i];
      }
      w(16 + N * M + j) = 2.0F * static_cast<float>(j);
    }
    if (M == 2) w(after + 5) = 0.25F;  // wall slope between the curves
  }
  void damping(float C, float mu) {
    const int N = e.irec[3], M = e.irec[4];
    for (int k = 0; k < N * M; ++k) e.rrec[static_cast<std::size_t>(15 + 2 * N * M + M + k)] = C;
    e.rrec[6] = mu;
  }
};

TEST(FixedElongation, DockingPinEntersInsideTheRadiusAndLeavesBehindTheEntry) {
  DockingGuide g(1);
  struct Step {
    Vec3 pin;
    int state;
    float tension;
  };
  // Curve 1 at the lateral distance: 1000 (rho - 0.1) beyond 0.1.
  const Step steps[] = {
      {{0.2F, 0.0F, -1.0F}, 0, 0.0F},   // before the entry
      {{0.3F, 0.0F, 0.5F}, 1, 200.0F},  // crossed inside the radius: contact
      {{0.0F, 0.6F, 1.0F}, 1, 500.0F},  // stays in contact outside the radius
      {{0.2F, 0.0F, -0.1F}, 0, 0.0F},   // back behind the entry
      {{0.6F, 0.0F, 0.5F}, -1, 0.0F},   // crossed outside the radius
      {{0.3F, 0.0F, 1.0F}, -1, 0.0F},   // passed outside: no contact inside either
      {{0.3F, 0.0F, -0.5F}, 0, 0.0F},
  };
  for (const Step& s : steps) {
    const Evaluation r = foelm1(g.e, MovingBody::at(s.pin), 0.0F, 0, 3);
    EXPECT_EQ(g.e.irec[7], s.state) << s.pin[2];
    EXPECT_NEAR(r.tension, s.tension, 1e-3F) << s.pin[2];
    if (s.tension > 0.0F) {
      const Vec3 lateral = (1.0F / norm3({s.pin[0], s.pin[1], 0.0F})) * Vec3{s.pin[0], s.pin[1], 0.0F};
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r.force[i], -s.tension * lateral[i], 1e-3F);
    }
  }
  // The static path keeps no contact state.
  foelm1(g.e, MovingBody::at({0.3F, 0.0F, 0.5F}), 0.0F, 0, 2);
  EXPECT_EQ(g.e.irec[7], 0);
}

TEST(FixedElongation, DockingBetweenCurvesInterpolatesAtEqualPenetrationAlongTheWallSlope) {
  DockingGuide g(2);
  g.e.irec[7] = 1;
  // s = 1: halfway, onset 0.2; rho = 0.4 reads each curve 0.2 beyond its own
  // onset: 200 and 200.
  const Evaluation r = foelm1(g.e, MovingBody::at({0.0F, 0.4F, 1.0F}), 0.0F, 0, 3);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_NEAR(r.force[0], 0.0F, 1e-3F);
  EXPECT_NEAR(r.force[1], -200.0F, 1e-2F);
  EXPECT_NEAR(r.force[2], 50.0F, 1e-2F);
  EXPECT_NEAR(r.tension, 200.0F * std::sqrt(1.0625F), 1e-2F);
}

TEST(FixedElongation, DockingDampingAboveTheContactForceReversesIt) {
  DockingGuide g(1);
  g.damping(100.0F, 0.1F);
  g.e.irec[7] = 1;
  // Contact force 200 towards -x; the pin moves at 5 towards the axis (along
  // the force) and at 1 along the axis.
  const MovingBody b = MovingBody::at({0.3F, 0.0F, 0.5F}, {0, 0, 0}, {-5.0F, 0.0F, 1.0F});
  const Evaluation r = foelm1(g.e, b, 0.0F, 0, 3);
  // Damping 500 turns the 200 into 300 away from the axis; friction 0.1 x 300
  // then acts against the axial motion.
  EXPECT_NEAR(r.force[0], 300.0F, 1e-2F);
  EXPECT_NEAR(r.force[2], -30.0F, 1e-2F);
  EXPECT_NEAR(r.tension, std::sqrt(300.0F * 300.0F + 30.0F * 30.0F), 1e-2F);
}

// A coupling line between bodies A and B; the characteristic is over the
// distance of the attachments.
struct CouplingLine {
  std::vector<std::int32_t> irec = std::vector<std::int32_t>(30, 0);
  std::vector<float> rrec = std::vector<float>(40, 0.0F);

  CouplingLine(int A, int B, const Vec3& attA, const Vec3& attB) {
    irec[4] = 1;
    irec[14] = A;
    irec[15] = B;
    irec[16] = 3;  // N
    irec[18] = 1;  // connected
    irec[19] = 1;  // linear
    irec[21] = 1;
    rrec[2] = 1.0F;
    put_vec3(rrec, 4, attA);
    put_vec3(rrec, 7, attB);
    const float X[3] = {0.0F, 5.0F, 20.0F}, F[3] = {0.0F, 500.0F, 2000.0F},
                C[3] = {30.0F, 30.0F, 30.0F};
    for (int i = 0; i < 3; ++i) {
      rrec[static_cast<std::size_t>(14 + i)] = X[i];
      rrec[static_cast<std::size_t>(18 + i)] = F[i];
      rrec[static_cast<std::size_t>(21 + i)] = C[i];
    }
  }
};

struct Visit {
  std::array<float, 10> res{};
  int ierr = 0;
};

Visit focpl1(CouplingLine& c, const BodyTables& t, int body, int module = 2,
             std::span<const std::int32_t> ipt = {}, std::span<const float> rpt = {},
             int exp1 = 0, int exp2 = 0) {
  Visit v;
  std::string name(8, ' ');
  FOCPL1(body, 0, name, t.state, t.velloc, c.irec, c.rrec, t.gamma, 10, ipt, rpt, 0.0F, v.res,
         exp1, exp2, module, 4, kPrint, v.ierr);
  return v;
}

// Global force and the moment about the global origin of a visit's result.
std::array<float, 6> global_wrench(const Visit& v, const MovingBody& b) {
  const Vec3 f = to_global(b.gamma, v3(v.res, 5));
  const Vec3 m = to_global(b.gamma, v3(v.res, 8)) + cross3(b.origin(), f);
  return {f[0], f[1], f[2], m[0], m[1], m[2]};
}

TEST(FixedElongation, CouplingEvaluatesAtTheLowerBodyAndGivesTheHigherOneTheOpposite) {
  const Vec3 attA{1.0F, 0.0F, 0.5F}, attB{-2.0F, 1.0F, 0.0F};
  const MovingBody b1 = MovingBody::at({0.0F, 0.0F, 0.0F}, {0.0F, 0.1F, 0.4F}, {0.5F, 0, 0}, {0, 0, 0.1F});
  const MovingBody b2 = MovingBody::at({50.0F, 50.0F, 0.0F});
  const MovingBody b3 = MovingBody::at({9.0F, 4.0F, -1.0F}, {0.2F, 0.0F, -0.3F}, {0, -0.2F, 0}, {0.05F, 0, 0});
  const BodyTables t({b1, b2, b3});
  CouplingLine c(3, 1, attA, attB);  // end A on body 3, end B on body 1
  const Visit lo = focpl1(c, t, 1);
  const Visit hi = focpl1(c, t, 3);
  ASSERT_EQ(lo.ierr, 0);
  ASSERT_EQ(hi.ierr, 0);
  const Vec3 pA = b3.place(attA), pB = b1.place(attB);
  const float d = norm3(pA - pB);
  const double rate = dot3(pB - pA, b1.velocity_at(pB) - b3.velocity_at(pA)) / d;
  const double expected = 100.0 * d + 30.0 * rate;  // on the first segment
  EXPECT_NEAR(lo.res[0], expected, 1e-4 * expected);
  EXPECT_EQ(hi.res[0], lo.res[0]);
  const Vec3 toward_A = (lo.res[0] / d) * (pA - pB);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo.res[1 + i], toward_A[i], 1e-3F);
    EXPECT_NEAR(hi.res[1 + i], -toward_A[i], 1e-3F);
  }
  // Each end's moment with its own arm: the pair has no moment about the
  // line, so the global moments cancel.
  const auto wlo = global_wrench(lo, b1), whi = global_wrench(hi, b3);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(wlo[i] + whi[i], 0.0F, 0.1F) << i;
}

TEST(FixedElongation, CouplingForcesTurnWithARigidMotionOfBothBodies) {
  const Vec3 attA{1.0F, 0.0F, 0.5F}, attB{-2.0F, 1.0F, 0.0F};
  const std::vector<MovingBody> bodies = {
      MovingBody::at({0.0F, 0.0F, 0.0F}, {0.0F, 0.1F, 0.4F}, {0.5F, 0, 0}, {0, 0, 0.1F}),
      MovingBody::at({9.0F, 4.0F, -1.0F}, {0.2F, 0.0F, -0.3F}, {0, -0.2F, 0}, {0.05F, 0, 0})};
  const auto R = rotation({0.3, -1.0, 0.5}, 1.1);
  const Vec3 T{-20.0F, 7.0F, 3.0F};
  std::vector<MovingBody> moved;
  for (const MovingBody& b : bodies) moved.push_back(b.moved(R, T));
  for (int kind : {1, 4}) {
    CouplingLine c0(1, 2, attA, attB), c1(1, 2, attA, attB);
    if (kind == 4) {
      // Docking guide on body 2 pointing at the pin of body 1, in contact.
      for (CouplingLine* c : {&c0, &c1}) {
        c->irec[20] = 4;
        c->irec[21] = 1;
        c->irec[22] = 1;
        c->rrec[24] = 0.2F;   // friction
        c->rrec[25] = 20.0F;  // entry radius
        c->rrec[26] = -1.0F;  // axis (-1, 0, 0) of body 2
      }
    }
    for (int body : {1, 2}) {
      const Visit a = focpl1(c0, BodyTables(bodies), body, 3);
      const Visit b = focpl1(c1, BodyTables(moved), body, 3);
      ASSERT_EQ(a.ierr, 0);
      EXPECT_NEAR(b.res[0], a.res[0], 2e-4F * a.res[0]) << kind;
      const Vec3 turned = MovingBody::apply(R, v3(a.res, 2));
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.res[1 + i], turned[i], 0.05F) << kind;
        // Body-axes results do not see the motion.
        EXPECT_NEAR(b.res[4 + i], a.res[4 + i], 0.05F) << kind;
        EXPECT_NEAR(b.res[7 + i], a.res[7 + i], 0.2F) << kind;
      }
    }
    if (kind == 4) {
      EXPECT_EQ(c0.irec[22], 1);
    }
  }
}

TEST(FixedElongation, DockingCouplingArmsMeetAtThePinWhicheverEndIsLower) {
  // The guide on body B lies along B's x axis through B's attachment; the
  // pin (A's attachment) is inside it, so both forces act at the pin.
  for (const auto& [A, B] : {std::pair{1, 2}, std::pair{2, 1}}) {
    for (int module : {2, 3}) {
      std::vector<MovingBody> bodies(2);
      bodies[static_cast<std::size_t>(A - 1)] = MovingBody::at({5.0F, 1.5F, 0.0F}, {0, 0, 0.3F});
      bodies[static_cast<std::size_t>(B - 1)] = MovingBody::at({0.0F, 0.0F, 0.0F}, {0.1F, 0, 0});
      CouplingLine c(A, B, {0.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F});
      c.irec[20] = 4;
      c.irec[21] = 1;
      c.irec[22] = 1;
      c.rrec[25] = 5.0F;
      c.rrec[26] = 1.0F;
      const BodyTables t(bodies);
      const Visit first = focpl1(c, t, 1, module);
      const Visit second = focpl1(c, t, 2, module);
      ASSERT_EQ(first.ierr, 0);
      EXPECT_GT(first.res[0], 0.0F);
      const auto w1 = global_wrench(first, bodies[0]), w2 = global_wrench(second, bodies[1]);
      for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(w1[i] + w2[i], 0.0F, 1e-2F) << A << B << module << i;
      }
      // The pin is the point of action: the moment is the pin crossed with
      // the force.
      const Vec3 pin = bodies[static_cast<std::size_t>(A - 1)].origin();
      const Vec3 m = cross3(pin, Vec3{w1[0], w1[1], w1[2]});
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(w1[3 + i], m[i], 1e-2F);
    }
  }
}

TEST(FixedElongation, CouplingPointEndsCountTheirPaidOutLengths) {
  // End B is point 2 (body 2, reals from 11): lengths 1.5 and 0.5 paid out.
  std::vector<std::int32_t> ipt(20, 0);
  ipt[10] = 11;
  ipt[11] = 2;
  ipt[16] = 1;
  ipt[19] = 1;
  std::vector<float> rpt(30, 0.0F);
  put_vec3(rpt, 11, {0.0F, 1.0F, 0.0F});
  rpt[17] = 1.5F;  // real Z + 7
  rpt[20] = 0.5F;  // real Z + 10
  const std::vector<MovingBody> bodies = {MovingBody::at({0, 0, 0}), MovingBody::at({0, 9.0F, 0})};
  CouplingLine c(1, 7, {0, 0, 0}, {0, 0, 0});
  c.irec[29] = 2;
  const Visit v = focpl1(c, BodyTables(bodies), 1, 2, ipt, rpt);
  ASSERT_EQ(v.ierr, 0);
  EXPECT_NEAR(v.res[0], 100.0F * (10.0F - 2.0F), 1e-3F);
  EXPECT_NEAR(v.res[2], v.res[0], 1e-3F);
}

TEST(FixedElongation, CouplingRefusesEqualEndBodiesAndWrongTypes) {
  const BodyTables t({MovingBody::at({0, 0, 0}), MovingBody::at({1, 0, 0})});
  struct Case {
    int type, A, B, label;
  };
  for (const Case& k : {Case{1, 2, 2, 110}, Case{2, 1, 2, 90}}) {
    CouplingLine c(k.A, k.B, {0, 0, 0}, {0, 0, 0});
    c.irec[4] = k.type;
    UnitCapture out(kPrint);
    EXPECT_EQ(focpl1(c, t, 2).ierr, -1);
    EXPECT_EQ(out.lines(), error_block("FOCPL1", k.label));
  }
}

TEST(FixedElongation, ElementsArePublishedOnlyWhenAnExportSwitchAsks) {
  struct Case {
    int module, flag, exp1, exp2;
    bool published;
  };
  const Case cases[] = {
      {3, 1, 1, 0, true}, {3, 0, 1, 0, false}, {3, 1, 0, 0, false}, {3, 0, 0, 1, true},
      {2, 1, 1, 1, false},
  };
  const MovingBody b = MovingBody::at({0.0F, 0.0F, 0.0F});
  for (const Case& k : cases) {
    RecordingFederationPort hla;
    hla.factor = 1000.0F;
    hla.objects[{HobjTable::HOBJ_POSELEM, 3, 2}] = 31;
    hla.objects[{HobjTable::HOBJ_COUPLING, 4, 1}] = 44;
    PositioningLine e({0.0F, 1.0F}, {0.0F, 1000.0F}, {0.0F, 0.0F}, 10.0F, {0, 0, 0},
                      {10.5F, 0.0F, 0.0F});
    e.irec[8] = k.flag;
    const Evaluation r = foelm1(e, b, 0.0F, 0, k.module, k.exp1, k.exp2);
    CouplingLine c(1, 2, {0, 0, 0}, {0, 0, 0});
    c.irec[23] = k.flag;
    const BodyTables t({b, MovingBody::at({0, 0, 10.0F})});
    const Visit lo = focpl1(c, t, 1, k.module, {}, {}, k.exp1, k.exp2);
    focpl1(c, t, 2, k.module, {}, {}, k.exp1, k.exp2);  // no export at the higher visit
    ASSERT_EQ(r.ierr, 0);
    ASSERT_EQ(lo.ierr, 0);
    if (!k.published) {
      EXPECT_TRUE(hla.updates.empty());
      continue;
    }
    EXPECT_EQ(hla.sends, (std::vector<int>{31, 44}));
    EXPECT_EQ(hla.last_update(31, HLA_NODE_COORDINATES),
              (std::vector<double>{0, 0, 0, 10.5, 0, 0}));
    EXPECT_EQ(hla.last_update(31, HLA_ELEMENT_RESULTS), (std::vector<double>{500.0 * 1000.0}));
    EXPECT_EQ(hla.last_update(44, HLA_NODE_COORDINATES), (std::vector<double>{0, 0, 0, 0, 0, 10}));
    EXPECT_EQ(hla.last_update(44, HLA_ELEMENT_RESULTS),
              (std::vector<double>{static_cast<double>(lo.res[0]) * 1000.0}));
  }
}

TEST(FixedElongation, AFailingPublicationFailsTheElement) {
  PositioningLine e({0.0F, 1.0F}, {0.0F, 1000.0F}, {0.0F, 0.0F}, 10.0F, {0, 0, 0},
                    {10.5F, 0.0F, 0.0F});
  UnitCapture out(kPrint);
  // Without the coupling library.
  Evaluation r = foelm1(e, MovingBody::at({0, 0, 0}), 0.0F, 0, 3, 0, 1);
  EXPECT_EQ(r.ierr, -1);
  std::vector<std::string> expected = {" HLA_FORCE_FACTOR: coupling library not present",
                                       " HLA_NODE_BUF: coupling library not present",
                                       " HLA_ELEM_BUF: coupling library not present",
                                       " HOBJ_POSELEM: coupling library not present"};
  for (const std::string& l : error_block("FOELM1", 170)) expected.push_back(l);
  EXPECT_EQ(out.lines(), expected);
  // With a bridge that refuses the send.
  RecordingFederationPort hla;
  hla.fail_call = 3;
  r = foelm1(e, MovingBody::at({0, 0, 0}), 0.0F, 0, 3, 0, 1);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(hla.calls, 3);
}

}  // namespace
}  // namespace tendra::test::force_elongation_test
