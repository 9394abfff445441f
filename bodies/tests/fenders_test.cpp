// Fenders: the stick-slide friction (the spring force rising to static
// friction, dropping to dynamic friction and sliding) in both trackings and
// both friction options, blocked contact behind the plane and past its
// edge, release by separating damping, evaluations that must not advance the
// friction history, the coupling's two visits under a rigid motion, the
// refusals and the export.
#include "bodies/forces/fenders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/element_law_fixtures.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::fenders_test {
namespace {

constexpr int kPrint = 85;

// A positioning fender: by default the fender lies on earth at the origin,
// normal z, half-widths 5, and the body's origin is the contact point.
struct PositioningFender {
  std::vector<std::int32_t> irec = std::vector<std::int32_t>(10, 0);
  std::vector<float> rrec;

  PositioningFender(const std::vector<float>& X, const std::vector<float>& F,
                    const std::vector<float>& C, int side = 1, int friction = 1) {
    const int N = static_cast<int>(X.size());
    irec = {0, 0, 0, N, 0, friction, 1, side, 0, -2};
    rrec.assign(static_cast<std::size_t>(38 + 3 * N), 0.0F);
    w(3) = 1.0F;     // damping exponent
    w(6) = 0.3F;     // dynamic friction
    w(7) = 0.5F;     // static friction
    w(8) = 1000.0F;  // tangential stiffness
    w(18) = 1.0F;    // normal (0, 0, 1)
    w(19) = 1.0F;    // friction direction (1, 0, 0)
    w(31) = 1.0F;    // T1 = x
    w(35) = 1.0F;    // T2 = y
    w(37) = 5.0F;
    w(38) = 5.0F;
    for (int i = 0; i < N; ++i) {
      w(39 + i) = X[static_cast<std::size_t>(i)];
      w(39 + N + i) = F[static_cast<std::size_t>(i)];
      w(39 + 2 * N + i) = C[static_cast<std::size_t>(i)];
    }
  }
  float& w(int word) { return rrec[static_cast<std::size_t>(word - 1)]; }
  Vec3 stick() const { return vec3_at(rrec, 28); }
};

struct Evaluation {
  std::array<float, 8> force{};
  float tension = -1.0F;
  int ierr = 0;
};

Evaluation foelm2(PositioningFender& f, const MovingBody& b, int noupd = 0, int module = 2,
                  int exp2 = 0) {
  Evaluation out;
  FOELM2(f.irec, f.rrec, b.state, b.gamma, b.velloc, out.force, out.tension, noupd, 0, exp2,
         module, 2, 5, kPrint, out.ierr);
  return out;
}

TEST(Fenders, TangentialForceRisesToStaticFrictionThenSlidesAtDynamicFriction) {
  // Normal force 500 at s = -0.5; KT 1000, MUS 0.5, MUD 0.3: the spring holds
  // up to 250 and slides at 150.
  struct Row {
    float x, y;
    float ft1, ft2;  // friction force, option 1 and option 2
    int stick1, stick2;
  };
  const Row rows[] = {
      {0.0F, 0.0F, 0.0F, 0.0F, 0, 0},       {0.1F, 0.0F, 100.0F, 100.0F, 0, 0},
      {0.2F, 0.0F, 200.0F, 200.0F, 0, 0},   {0.3F, 0.0F, 150.0F, 150.0F, 1, 1},
      {0.4F, 0.0F, 150.0F, 150.0F, 1, 1},   {0.5F, 0.0F, 150.0F, 150.0F, 1, 1},
      {0.4F, 0.0F, 50.0F, 50.0F, 0, 0},  // back: sticks again
      {0.4F, 1.0F, 150.0F, 50.0F, 1, 0},  // sideways: only option 1 feels it
  };
  struct Tracking {
    const char* name;
    std::vector<float> X;
  };
  const Tracking trackings[] = {{"projection", {-1.0F, 0.0F}}, {"incremental", {-1.5F, 0.5F}}};
  for (const Tracking& t : trackings) {
    for (int option : {1, 2}) {
      PositioningFender f(t.X, {1000.0F, 0.0F}, {0.0F, 0.0F}, 1, option);
      for (const Row& r : rows) {
        const Evaluation e = foelm2(f, MovingBody::at({r.x, r.y, -0.5F}));
        const std::string at = std::string(t.name) + " option " + std::to_string(option) +
                               " x=" + std::to_string(r.x) + " y=" + std::to_string(r.y);
        ASSERT_EQ(e.ierr, 0) << at;
        const float ft = option == 1 ? r.ft1 : r.ft2;
        EXPECT_NEAR(e.force[7], ft, 1e-2F) << at;
        EXPECT_NEAR(e.force[6], 500.0F, 1e-2F) << at;
        EXPECT_NEAR(e.force[2], 500.0F, 1e-2F) << at;
        EXPECT_EQ(f.irec[1], option == 1 ? r.stick1 : r.stick2) << at;
        if (r.y == 0.0F) {
          EXPECT_NEAR(e.force[0], -ft, 1e-2F) << at;  // against the travel
          EXPECT_NEAR(e.tension, std::hypot(500.0F, ft), 1e-2F) << at;
        }
      }
    }
  }
}

TEST(Fenders, EvaluationsWithoutUpdateLeaveTheRecordAlone) {
  for (const std::vector<float>& X : {std::vector<float>{-1.0F, 0.0F}, {-1.5F, 0.5F}}) {
    PositioningFender f(X, {1000.0F, 0.0F}, {0.0F, 0.0F});
    for (float x : {0.0F, 0.1F, 0.2F, 0.3F}) foelm2(f, MovingBody::at({x, 0.0F, -0.5F}));
    const PositioningFender before = f;
    const MovingBody b = MovingBody::at({0.45F, 0.2F, -0.4F}, {0, 0, 0.1F});
    const Evaluation first = foelm2(f, b, 1);
    const Evaluation second = foelm2(f, b, 1);
    EXPECT_EQ(first.force, second.force);
    EXPECT_GT(first.force[7], 0.0F);
    EXPECT_EQ(f.irec, before.irec);
    EXPECT_EQ(f.rrec, before.rrec);
  }
}

TEST(Fenders, PointBehindThePlaneOrPastItsEdgeIsBlockedUntilItComesOut) {
  PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F});
  struct Step {
    float x, s;
    int state;
    float normal;
  };
  const Step steps[] = {
      {0.0F, -1.5F, -1, 0.0F},   // starts behind the plane
      {0.0F, -0.5F, -1, 0.0F},   // still blocked inside the characteristic
      {0.0F, 0.2F, 0, 0.0F},     // out in front: free
      {0.0F, -0.5F, 0, 500.0F},  // contact
      {6.0F, -0.5F, -1, 0.0F},   // slid past the edge
      {4.0F, -0.5F, -1, 0.0F},   // back over the fender, still blocked
      {4.0F, 0.1F, 0, 0.0F},
      {4.0F, -0.5F, 0, 500.0F},
  };
  for (const Step& s : steps) {
    const Evaluation e = foelm2(f, MovingBody::at({s.x, 0.0F, s.s}));
    EXPECT_EQ(f.irec[9], s.state) << s.x << " " << s.s;
    EXPECT_NEAR(e.force[6], s.normal, 1e-2F) << s.x << " " << s.s;
  }
}

TEST(Fenders, SeparatingDampingReleasesTheContactAndResetsTheStickPoint) {
  PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {400.0F, 400.0F});
  foelm2(f, MovingBody::at({0.0F, 0.0F, -0.5F}));
  const Evaluation held = foelm2(f, MovingBody::at({0.1F, 0.0F, -0.5F}));
  EXPECT_NEAR(held.force[7], 100.0F, 1e-2F);
  // Leaving the plane at 2: damping 800 outweighs the 500.
  const Evaluation e = foelm2(f, MovingBody::at({0.2F, 0.0F, -0.5F}, {0, 0, 0}, {0, 0, 2.0F}));
  EXPECT_EQ(e.ierr, 0);
  EXPECT_EQ(e.force, (std::array<float, 8>{}));
  EXPECT_EQ(e.tension, 0.0F);
  EXPECT_EQ(f.irec[1], 1);
  EXPECT_EQ(f.stick(), (Vec3{0.2F, 0.0F, 0.0F}));
  // Approaching at 0.5 adds 200 to the normal force.
  const Evaluation in = foelm2(f, MovingBody::at({0.2F, 0.0F, -0.5F}, {0, 0, 0}, {0, 0, -0.5F}));
  EXPECT_NEAR(in.force[6], 700.0F, 1e-2F);
}

TEST(Fenders, RefusedWhereTheLawIsUndefined) {
  const MovingBody b = MovingBody::at({0.0F, 0.0F, -0.5F});
  {  // both ends earth
    const std::array<float, 12> z{};
    const std::array<float, 3> n{0, 0, 1}, t1{1, 0, 0}, t2{0, 1, 0};
    std::array<float, 3> stick{};
    std::array<float, 6> saved1{}, saved2{}, res{}, f1{}, f2{};
    const std::vector<float> X{-1, 0}, F{1000, 0}, C{0, 0};
    int istate = -2, istick = 0, init = 0, ierr = 0;
    UnitCapture out(kPrint);
    FOFEN(1, 1, z, z, z, n, z, z, istate, t1, t2, 5, 5, z, n, n, 0, stick, istick, 1000, 0.5F,
          0.3F, 1, 1, init, t1, saved1, saved2, 1, 0, 2, X, F, C, res, f1, f2, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> expected = {" *** ERROR - Both bodies cannot be \"earth\""};
    for (const std::string& l : error_block("FOFEN", 100)) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
  }
  {  // friction option 3 where friction acts
    PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F}, 1, 3);
    UnitCapture out(kPrint);
    EXPECT_EQ(foelm2(f, b).ierr, -1);
    std::vector<std::string> expected = {" *** ERROR, FRICTION OPTION IS      3 SHOULD BE 1 OR 2"};
    for (const std::string& l : error_block("FOFEN", 100)) expected.push_back(l);
    for (const std::string& l : error_block("FOELM2", 0)) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
    // A frictionless fender may carry any option.
    PositioningFender frictionless({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F}, 1, 3);
    frictionless.w(7) = 0.0F;
    const Evaluation e = foelm2(frictionless, b);
    EXPECT_EQ(e.ierr, 0);
    EXPECT_NEAR(e.force[2], 500.0F, 1e-3F);
  }
  {  // fender side 2
    PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F}, 2);
    UnitCapture out(kPrint);
    EXPECT_EQ(foelm2(f, b).ierr, -1);
    std::vector<std::string> expected = {" *** ERROR, FENDER SIDE IS      2 SHOULD BE 0 OR 1"};
    for (const std::string& l : error_block("FOELM2", 0)) expected.push_back(l);
    EXPECT_EQ(out.lines(), expected);
  }
}

TEST(Fenders, AFenderOnTheBodyIsPushedBackByAPointOnEarth) {
  // Side 0: the body carries the fender (turned with it), earth the point.
  PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F}, 0);
  const MovingBody b = MovingBody::at({0.0F, 0.0F, 0.5F}, {0.0F, 0.0F, 0.8F});
  const Evaluation e = foelm2(f, b);  // point at the origin, 0.5 behind the plane
  ASSERT_EQ(e.ierr, 0);
  const Vec3 fg = to_global(b.gamma, v3(e.force, 1));
  EXPECT_NEAR(fg[2], -500.0F, 1e-2F);  // the plane is pushed back off the point
  EXPECT_NEAR(e.tension, 500.0F, 1e-2F);
}

// A coupling fender: contact point on body A at its origin, fender on body
// B through its origin with normal z and in-plane axes x, y of B.
struct CouplingFender {
  std::vector<std::int32_t> irec = std::vector<std::int32_t>(25, 0);
  std::vector<float> rrec;
  static constexpr int K = 2;
  static constexpr int b = 23 + 3 * K;

  CouplingFender(int A, int B) {
    irec[14] = A;
    irec[15] = B;
    irec[16] = K;
    irec[19] = 1;
    irec[20] = 1;
    irec[24] = -2;
    rrec.assign(static_cast<std::size_t>(b + 31), 0.0F);
    w(3) = 1.0F;
    const float X[K] = {-1.0F, 0.0F}, F[K] = {1000.0F, 0.0F};
    for (int i = 0; i < K; ++i) {
      w(23 + i) = X[i];
      w(23 + K + i) = F[i];
    }
    w(b) = 0.3F;
    w(b + 1) = 0.5F;
    w(b + 2) = 1000.0F;
    w(b + 5) = 1.0F;   // normal z
    w(b + 6) = 1.0F;   // friction direction x
    w(b + 24) = 1.0F;  // T1 = x
    w(b + 28) = 1.0F;  // T2 = y
    w(b + 30) = 5.0F;
    w(b + 31) = 5.0F;
  }
  float& w(int word) { return rrec[static_cast<std::size_t>(word - 1)]; }
};

struct Visit {
  std::array<float, 12> res{};
  int ierr = 0;
};

Visit focpl5(CouplingFender& c, const std::vector<MovingBody>& bodies, int body, int module = 2,
             int exp2 = 0) {
  Visit v;
  const BodyTables t(bodies);
  FOCPL5(0, body, c.irec[14], c.irec[15], t.state, t.velloc, c.irec, c.rrec, t.gamma, 0, exp2,
         module, 6, v.res, kPrint, v.ierr);
  return v;
}

TEST(Fenders, CouplingForcesAreOppositeAndTurnWithARigidMotionOfBothBodies) {
  // Fender on body 1 (B, lower), contact point on body 2 (A) pressed 0.5 in
  // and then moved 0.1 along the plane.
  const MovingBody fender = MovingBody::at({1.0F, 2.0F, 0.0F}, {0.2F, -0.1F, 0.6F});
  auto point_at = [&](float u) {
    MovingBody p = MovingBody::at({0, 0, 0}, {0.0F, 0.3F, 0.0F});
    const Vec3 o = fender.place({u, 0.0F, -0.5F});
    for (std::size_t i = 0; i < 3; ++i) p.state[i] = o[i];
    return p;
  };
  const auto R = rotation({1.0, 2.0, -0.5}, 2.0);
  const Vec3 T{5.0F, -3.0F, 10.0F};
  CouplingFender c0(2, 1), c1(2, 1);
  for (float u : {0.0F, 0.1F}) {
    const std::vector<MovingBody> scene = {fender, point_at(u)};
    const std::vector<MovingBody> moved = {fender.moved(R, T), point_at(u).moved(R, T)};
    const Visit lo = focpl5(c0, scene, 1), hi = focpl5(c0, scene, 2);
    const Visit lo_m = focpl5(c1, moved, 1), hi_m = focpl5(c1, moved, 2);
    ASSERT_EQ(lo.ierr, 0);
    ASSERT_EQ(hi.ierr, 0);
    EXPECT_NEAR(lo.res[10], 500.0F, 1e-2F);
    EXPECT_NEAR(lo.res[11], 100.0F * u / 0.1F, 1e-2F);
    EXPECT_EQ(hi.res[10], lo.res[10]);
    EXPECT_EQ(hi.res[11], lo.res[11]);
    const Vec3 on_fender = to_global(scene[0].gamma, v3(lo.res, 5));
    const Vec3 on_point = to_global(scene[1].gamma, v3(hi.res, 5));
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(on_fender[i] + on_point[i], 0.0F, 1e-2F);
      EXPECT_NEAR(hi.res[1 + i], on_point[i], 1e-2F);  // words 2-4: force on end 1
    }
    for (std::size_t i = 0; i < 12; ++i) {
      const bool global = i >= 1 && i <= 3;
      const float want = global ? MovingBody::apply(R, v3(lo.res, 2))[i - 1] : lo.res[i];
      EXPECT_NEAR(lo_m.res[i], want, 2e-2F) << i;
      EXPECT_NEAR(hi_m.res[i], global ? want : hi.res[i], 2e-2F) << i;
    }
  }
}

TEST(Fenders, ExportedAsFourNodesAndTwoElementsOfTheContactForce) {
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_POSELEM, 5, 2}] = 25;
  hla.objects[{HobjTable::HOBJ_COUPLING, 6, 1}] = 66;
  PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F});
  f.irec[8] = 1;
  const Evaluation e = foelm2(f, MovingBody::at({1.0F, 2.0F, -0.5F}), 0, 3, 1);
  ASSERT_EQ(e.ierr, 0);
  EXPECT_EQ(hla.last_update(25, HLA_NODE_COORDINATES),
            (std::vector<double>{1, 2, -0.5, 1, 2, 0.5, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(hla.last_update(25, HLA_ELEMENT_RESULTS), (std::vector<double>{500000, 500000}));

  // The coupling is published at the higher body's visit only.
  CouplingFender c(2, 1);
  const std::vector<MovingBody> scene = {MovingBody::at({0, 0, 0}),
                                         MovingBody::at({0.0F, 0.0F, -0.5F})};
  focpl5(c, scene, 1, 3, 1);
  EXPECT_EQ(hla.sends, std::vector<int>{25});
  focpl5(c, scene, 2, 3, 1);
  EXPECT_EQ(hla.sends, (std::vector<int>{25, 66}));
  EXPECT_EQ(hla.last_update(66, HLA_NODE_COORDINATES),
            (std::vector<double>{0, 0, -0.5, 0, 0, 0.5, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(hla.last_update(66, HLA_ELEMENT_RESULTS), (std::vector<double>{500000, 500000}));
}

// Each variant reads its own export flag: the element goes out in the
// dynamic path when its flag is 1 and EXP1 is on, or when EXP2 is on.
TEST(Fenders, PublishedOnlyWhenAnExportSwitchAsks) {
  struct Case {
    int module, flag, exp1, exp2;
    bool published;
  };
  const Case cases[] = {{3, 1, 1, 0, true},  {3, 0, 1, 0, false}, {3, 1, 0, 0, false},
                        {3, 0, 0, 1, true},  {2, 1, 1, 1, false}};
  const MovingBody b = MovingBody::at({1.0F, 2.0F, -0.5F});
  const BodyTables t({MovingBody::at({0, 0, 0}), MovingBody::at({0.0F, 0.0F, -0.5F})});
  for (const Case& k : cases) {
    RecordingFederationPort hla;
    hla.objects[{HobjTable::HOBJ_POSELEM, 5, 2}] = 25;
    hla.objects[{HobjTable::HOBJ_COUPLING, 6, 1}] = 66;
    PositioningFender f({-1.0F, 0.0F}, {1000.0F, 0.0F}, {0.0F, 0.0F});
    f.irec[8] = k.flag;
    Evaluation e;
    FOELM2(f.irec, f.rrec, b.state, b.gamma, b.velloc, e.force, e.tension, 0, k.exp1, k.exp2,
           k.module, 2, 5, kPrint, e.ierr);
    ASSERT_EQ(e.ierr, 0);
    CouplingFender c(2, 1);
    c.irec[23] = k.flag;
    for (const int body : {1, 2}) {
      Visit v;
      FOCPL5(0, body, 2, 1, t.state, t.velloc, c.irec, c.rrec, t.gamma, k.exp1, k.exp2,
             k.module, 6, v.res, kPrint, v.ierr);
      ASSERT_EQ(v.ierr, 0);
    }
    EXPECT_EQ(hla.sends, k.published ? (std::vector<int>{25, 66}) : std::vector<int>())
        << k.module << k.flag << k.exp1 << k.exp2;
  }
}

}  // namespace
}  // namespace tendra::test::fenders_test
