// Bumpers: crossing segments pushed apart along their common normal, no
// contact beyond the characteristic or outside the segments, parallel
// segments meeting in the middle of their overlap (also when a turned body
// leaves a rounding-size cross product), coinciding lines refused, the rate
// of the distance against a finite difference, separating damping, the
// coupling's two visits and the export.
#include "bodies/forces/bumpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/element_law_fixtures.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::bumpers_test {
namespace {

// Builds bumper records word by word, passes them to FOELM3 for a body against a fixed segment or
// to FOCPL6 for two bodies, and compares the loads with hand-worked values. The record
// constructors fix the layout, the foelm3 and focpl6 wrappers hide the long argument lists, and
// Evaluation and Visit carry the results back. A coupling takes one call per body, and the two
// calls must agree on the force. Refusals are read from the lines captured on the print unit,
// exports from a recording port set up before the calls.
constexpr int kPrint = 86;

// Characteristic of all cases: 1000 at touching, 0 at 1 apart; damping C.
struct PositioningBumper {
  // irec[5] is the export flag. It stays 0 here, so a test that wants the EXP1 route has to set it
  // itself.
  std::vector<std::int32_t> irec = {0, 0, 0, 2, 1, 0};
  std::vector<float> rrec = std::vector<float>(23, 0.0F);

  // rrec[16] is skipped because the routine stores the tension there. rrec[17] and rrec[20] keep
  // the zero of the fill and serve as the first X and the last F, so the undamped force at
  // distance s is 1000 (1 - s).
  PositioningBumper(const Vec3& A1, const Vec3& B1, const Vec3& A2, const Vec3& B2,
                    float C = 0.0F) {
    rrec[2] = 1.0F;
    put_vec3(rrec, 4, A1);
    put_vec3(rrec, 7, B1);
    put_vec3(rrec, 11, A2);
    put_vec3(rrec, 14, B2);
    rrec[18] = 1.0F;     // X = (0, 1)
    rrec[19] = 1000.0F;  // F = (1000, 0)
    // The same C at both points makes the damping constant along the characteristic: force = 1000
    // (1 - s) - C ds/dt.
    rrec[21] = C;
    rrec[22] = C;
  }
};

struct Evaluation {
  std::array<float, 6> force{};
  // Starts at a value no case expects, so a call that leaves the tension unset shows up.
  float tension = -1.0F;
  int ierr = 0;
};

// EXP1 is fixed at 0, so only exp2 can cause an export through this wrapper. The 2 and 7 in the
// call are the numbers under which the export tests register object 72.
Evaluation foelm3(PositioningBumper& e, const MovingBody& b, int module = 2, int exp2 = 0) {
  Evaluation out;
  FOELM3(e.irec, e.rrec, b.state, b.gamma, b.velloc, out.force, out.tension, 0, exp2, module, 2,
         7, kPrint, out.ierr);
  return out;
}

TEST(Bumpers, CrossingSegmentsPushApartAlongTheCommonNormalOnlyWhereTheyMeet) {
  struct Case {
    const char* what;
    Vec3 body;    // origin of the body that carries segment 1 along its x
    Vec3 A2, B2;  // the fixed segment
    float force;  // on the body, along +z
  };
  // With segment 1 reaching from -1 to 1 in x, 0.5 apart gives 1000 (1 - 0.5) = 500. A body 0.25
  // beneath the fixed segment gets 750 downwards, hence the minus sign. In the last two cases the
  // infinite lines still pass 0.5 apart, but their nearest points lie outside a segment (x = 1.5,
  // then y = 2), so no force may appear.
  const Case cases[] = {
      {"0.5 apart", {0.0F, 0.0F, 0.5F}, {0.0F, -1.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, 500.0F},
      {"1.0 apart", {0.0F, 0.0F, 1.0F}, {0.0F, -1.0F, 0.0F}, {0.0F, 1.0F, 0.0F}, 0.0F},
      {"fixed segment below", {0.0F, 0.0F, -0.25F}, {0.5F, -1.0F, 0.0F}, {0.5F, 1.0F, 0.0F},
       -750.0F},
      {"beyond the body's segment", {0.0F, 0.0F, 0.5F}, {1.5F, -1.0F, 0.0F}, {1.5F, 1.0F, 0.0F},
       0.0F},
      {"beyond the fixed segment", {0.0F, 2.0F, 0.5F}, {0.0F, -1.0F, 0.0F}, {0.0F, 1.0F, 0.0F},
       0.0F},
  };
  for (const Case& c : cases) {
    PositioningBumper e({-1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, c.A2, c.B2);
    const Evaluation r = foelm3(e, MovingBody::at(c.body));
    ASSERT_EQ(r.ierr, 0) << c.what;
    EXPECT_NEAR(r.force[2], c.force, 1e-2F) << c.what;
    EXPECT_NEAR(r.tension, std::fabs(c.force), 1e-2F) << c.what;
    // Exact comparison: the tension stored in the record and the one returned must be the same
    // float.
    EXPECT_EQ(e.rrec[16], r.tension) << c.what;
    const float arm_x = c.A2[0];  // the contact lies over the fixed segment
    // Moment about y of a vertical force is -x F. The body's origin has x = 0, so the global x of
    // the contact is the arm: for x = 0.5 and F = -750 it gives 375.
    EXPECT_NEAR(r.force[4], -arm_x * c.force, 1e-2F) << c.what;
  }
}

TEST(Bumpers, ParallelSegmentsMeetInTheMiddleOfTheirOverlapEitherWayRound) {
  // Swapping the ends of segment 2 turns its direction against segment 1, while the overlap from x
  // = 5 to x = 10 stays the same. The load must not depend on that sign.
  for (bool reversed : {false, true}) {
    const Vec3 a2{5.0F, 0.0F, 0.5F}, b2{15.0F, 0.0F, 0.5F};
    PositioningBumper e({0.0F, 0.0F, 0.0F}, {10.0F, 0.0F, 0.0F}, reversed ? b2 : a2,
                        reversed ? a2 : b2);
    const Evaluation r = foelm3(e, MovingBody::at({0.0F, 0.0F, 0.0F}));
    ASSERT_EQ(r.ierr, 0);
    // 500 downwards at x = 7.5, halfway between the end of segment 1 and the
    // start of segment 2.
    const std::array<float, 6> want{0.0F, 0.0F, -500.0F, 0.0F, 3750.0F, 0.0F};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(r.force[i], want[i], 1e-2F) << reversed;
  }
}

// Both segments lie on the x axis and share x = 0.5 to 1, so the distance is zero and no normal
// exists to push along.
TEST(Bumpers, CoincidingLinesAreRefused) {
  PositioningBumper e({0.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, {0.5F, 0.0F, 0.0F},
                      {2.0F, 0.0F, 0.0F});
  UnitCapture out(kPrint);
  EXPECT_EQ(foelm3(e, MovingBody::at({0, 0, 0})).ierr, -1);
  // The order matters: the message, then the block of FOBUMP, which finds the case, then that of
  // FOELM3, which passes the failure on.
  std::vector<std::string> expected = {"", " Lines are overlapping"};
  for (const std::string& l : error_block("FOBUMP", 110)) expected.push_back(l);
  for (const std::string& l : error_block("FOELM3", 0)) expected.push_back(l);
  EXPECT_EQ(out.lines(), expected);
}

// Coinciding segments of two bodies turned and moved alike keep a
// rounding-size distance: refused all the same, not pushed apart along a
// normal made of that rounding.
TEST(Bumpers, CoincidingLinesOfTurnedBodiesAreRefused) {
  const Vec3 A1{-2.0F, 0.0F, 0.0F}, B1{2.0F, 0.0F, 0.0F}, A2{1.0F, 0.0F, 0.0F},
      B2{4.0F, 0.0F, 0.0F};
  const float X[2] = {0.0F, 1.0F}, F[2] = {1000.0F, 0.0F}, C[2] = {0.0F, 0.0F};
  for (const auto& axis :
       {std::array<double, 3>{1.0, 1.0, 1.0}, {0.3, -0.8, 0.2}, {0.1, 0.2, 0.9}}) {
    for (const double angle : {0.7, 1.3, 2.9}) {
      const MovingBody b =
          MovingBody::at({0.0F, 0.0F, 0.0F}).moved(rotation(axis, angle), {30.0F, -40.0F, 5.0F});
      float res[5], f1[6], f2[6];
      int ierr = 0;
      UnitCapture out(kPrint);
      // Called directly because both segments must ride on the same moved body, whereas FOELM3
      // keeps segment 2 fixed. No caller adds its block, so only FOBUMP's own is expected.
      FOBUMP(0, 0, A1, B1, b.state, b.gamma, b.velloc, A2, B2, b.state, b.gamma, b.velloc, 0.0F,
             1.0F, 1, 2, X, F, C, res, f1, f2, kPrint, ierr);
      EXPECT_EQ(ierr, -1) << angle;
      std::vector<std::string> expected = {"", " Lines are overlapping"};
      for (const std::string& l : error_block("FOBUMP", 110)) expected.push_back(l);
      EXPECT_EQ(out.lines(), expected) << angle;
      // res is not initialised above, so this zero has to be written by FOBUMP even when it
      // refuses the lines.
      EXPECT_EQ(res[0], 0.0F) << angle;
    }
  }
}

TEST(Bumpers, SeparatingSegmentsAreDampedAndANegativeForceIsNoContact) {
  struct Case {
    float vz;  // of the upper body, 0.5 above
    float force;
  };
  // At 0.5 apart with C = 1000 the force is 500 - 1000 vz: closing at 0.2 gives 700, separating at
  // 0.3 gives 200. Separating at 1.0 would give -500, a pull, which must come out as zero force
  // and zero tension.
  for (const Case& c : {Case{0.0F, 500.0F}, Case{-0.2F, 700.0F}, Case{0.3F, 200.0F},
                        Case{1.0F, 0.0F}}) {
    PositioningBumper e({-1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, {0.0F, -1.0F, 0.0F},
                        {0.0F, 1.0F, 0.0F}, 1000.0F);
    const Evaluation r = foelm3(e, MovingBody::at({0.0F, 0.0F, 0.5F}, {0, 0, 0}, {0, 0, c.vz}));
    EXPECT_NEAR(r.force[2], c.force, 1e-2F) << c.vz;
    EXPECT_NEAR(r.tension, c.force, 1e-2F) << c.vz;
  }
}

// A coupling bumper: segment 1 on body A, segment 2 on body B.
struct CouplingBumper {
  std::vector<std::int32_t> irec = std::vector<std::int32_t>(24, 0);
  std::vector<float> rrec = std::vector<float>(34, 0.0F);

  // Body numbers count from 1. Unlike the positioning record, the four points follow each other
  // without a gap, at words 4, 7, 10 and 13. rrec[28] and rrec[31] stay zero as the first X and
  // the last F, so the characteristic is the same 1000 (1 - s).
  CouplingBumper(int A, int B, const Vec3& A1, const Vec3& B1, const Vec3& A2, const Vec3& B2,
                 float C = 0.0F) {
    irec[14] = A;
    irec[15] = B;
    irec[16] = 2;
    irec[19] = 1;
    rrec[2] = 1.0F;
    put_vec3(rrec, 4, A1);
    put_vec3(rrec, 7, B1);
    put_vec3(rrec, 10, A2);
    put_vec3(rrec, 13, B2);
    rrec[29] = 1.0F;
    rrec[30] = 1000.0F;
    rrec[32] = C;
    rrec[33] = C;
  }
};

struct Visit {
  // Word 1 is the bumper force, words 2-4 the force in global axes and words 5-7 the same force in
  // the axes of the visited body. Words 8-10 do not change either when everything is turned
  // together.
  std::array<float, 10> res{};
  int ierr = 0;
};

// Evaluates the coupling for one body only: body picks whose load is returned, so the full effect
// takes two calls. EXP1 is fixed at 0, as in foelm3.
Visit focpl6(CouplingBumper& c, const std::vector<MovingBody>& bodies, int body, int module = 2,
             int exp2 = 0) {
  Visit v;
  const BodyTables t(bodies);
  FOCPL6(body, c.irec[14], c.irec[15], t.state, t.velloc, c.irec, c.rrec, t.gamma, 0, exp2,
         module, 8, v.res, kPrint, v.ierr);
  return v;
}

// Distance of the two lines through the placed segments (crossing lines).
double line_distance(const std::vector<MovingBody>& b, const CouplingBumper& c) {
  const Vec3 a1 = b[0].place(vec3_at(c.rrec, 4)), b1 = b[0].place(vec3_at(c.rrec, 7));
  const Vec3 a2 = b[1].place(vec3_at(c.rrec, 10)), b2 = b[1].place(vec3_at(c.rrec, 13));
  const Vec3 m = cross3(b1 - a1, b2 - a2);
  return std::fabs(dot3(a2 - a1, m)) / norm3(m);
}

TEST(Bumpers, CouplingForceIsDampedByTheRateOfTheDistanceAndIsOppositeOnTheBodies) {
  const std::vector<MovingBody> bodies = {
      MovingBody::at({0.0F, 0.0F, 0.0F}, {0.1F, 0.2F, 0.3F}, {0.2F, -0.1F, 0.3F}, {0.1F, 0.2F, 0}),
      MovingBody::at({0.3F, 0.2F, 0.6F}, {-0.2F, 0.0F, 1.2F}, {0, 0.1F, -0.2F}, {0, 0.1F, 0.3F})};
  const float C = 200.0F;
  CouplingBumper c(1, 2, {-2.0F, 0.0F, 0.0F}, {2.0F, 0.0F, 0.0F}, {0.0F, -2.0F, 0.0F},
                   {0.0F, 2.0F, 0.0F}, C);
  const double s = line_distance(bodies, c);
  // Beyond 1 apart the characteristic gives nothing and the formula below would not hold.
  ASSERT_LT(s, 1.0);
  const double h = 1.0E-2;
  auto at_time = [&](double t) {
    return std::vector<MovingBody>{bodies[0].advanced(t), bodies[1].advanced(t)};
  };
  const double rate = (line_distance(at_time(h), c) - line_distance(at_time(-h), c)) / (2 * h);
  const Visit lo = focpl6(c, bodies, 1), hi = focpl6(c, bodies, 2);
  ASSERT_EQ(lo.ierr, 0);
  ASSERT_EQ(hi.ierr, 0);
  // Keeps the check meaningful: with C = 200 a rate of 0.1 already shifts the force by 20, far
  // above the tolerance of 0.5.
  EXPECT_GT(std::fabs(rate), 0.1);
  // A growing distance has a positive rate and lowers the force. The rate includes the rotation of
  // both bodies, since advanced moves them along with their full motion.
  EXPECT_NEAR(lo.res[0], 1000.0 * (1.0 - s) - C * rate, 0.5);
  EXPECT_EQ(hi.res[0], lo.res[0]);
  // Each visit gives its force in its own body's axes, so both must be turned to global axes
  // before they can cancel.
  const Vec3 f1 = to_global(bodies[0].gamma, v3(lo.res, 5));
  const Vec3 f2 = to_global(bodies[1].gamma, v3(hi.res, 5));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(f1[i] + f2[i], 0.0F, 1e-2F);
    EXPECT_NEAR(lo.res[1 + i], f1[i], 1e-2F);  // words 2-4: force on the summed body
    EXPECT_NEAR(hi.res[1 + i], f2[i], 1e-2F);
  }
}

TEST(Bumpers, CouplingForcesTurnWithARigidMotionAlsoForParallelSegments) {
  struct Case {
    const char* what;
    Vec3 A2, B2;
  };
  // Segment 1 along x of body 2 (the lower body is B here); segment 2 on
  // body 1, either crossing it or parallel to it.
  const Case cases[] = {{"crossing", {0.5F, -2.0F, 0.0F}, {0.5F, 2.0F, 0.0F}},
                        {"parallel", {1.0F, 0.0F, 0.0F}, {4.0F, 0.0F, 0.0F}}};
  const std::vector<MovingBody> bodies = {MovingBody::at({0.0F, 0.0F, 0.4F}),
                                          MovingBody::at({0.0F, 0.0F, 0.0F})};
  for (const auto& axis : {std::array<double, 3>{1.0, 1.0, 1.0}, {0.3, -0.8, 0.2}}) {
    const auto R = rotation(axis, 0.7);
    const Vec3 T{3.0F, -4.0F, 5.0F};
    const std::vector<MovingBody> moved = {bodies[0].moved(R, T), bodies[1].moved(R, T)};
    for (const Case& k : cases) {
      CouplingBumper c(2, 1, {-2.0F, 0.0F, 0.0F}, {2.0F, 0.0F, 0.0F}, k.A2, k.B2);
      // Visits body 1, the upper one and body B of this coupling. At 0.4 apart the force is 1000
      // (1 - 0.4) = 600 for the crossing and the parallel segments alike.
      const Visit a = focpl6(c, bodies, 1), b = focpl6(c, moved, 1);
      ASSERT_EQ(b.ierr, 0) << k.what;
      EXPECT_NEAR(a.res[0], 600.0F, 1e-2F) << k.what;
      EXPECT_NEAR(b.res[0], a.res[0], 0.05F) << k.what;
      // The global force has to turn with the motion, while the words in body axes must keep their
      // values, because the body turned by the same R.
      const Vec3 turned = MovingBody::apply(R, v3(a.res, 2));
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.res[1 + i], turned[i], 0.05F) << k.what;
        EXPECT_NEAR(b.res[4 + i], a.res[4 + i], 0.05F) << k.what;
        EXPECT_NEAR(b.res[7 + i], a.res[7 + i], 0.1F) << k.what;
      }
    }
    // The turned parallel segments keep a rounding-size cross product.
    const Vec3 u = moved[1].place({2.0F, 0.0F, 0.0F}) - moved[1].place({-2.0F, 0.0F, 0.0F});
    const Vec3 v = moved[0].place({4.0F, 0.0F, 0.0F}) - moved[0].place({1.0F, 0.0F, 0.0F});
    // Proves that the parallel case above really ran with a nonzero cross product. Were it exactly
    // zero, the rounding would not have been tested.
    EXPECT_GT(norm3(cross3(u, v)), 0.0F);
  }
}

TEST(Bumpers, PublishedWhereTheCouplingIsEvaluatedAsTwoSegmentsAndTwoResults) {
  RecordingFederationPort hla;
  // Scales the results but not the coordinates: 500 goes out as 500000, while z = 0.5 stays 0.5.
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_POSELEM, 7, 2}] = 72;
  hla.objects[{HobjTable::HOBJ_COUPLING, 8, 1}] = 81;
  PositioningBumper e({-1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, {0.0F, -1.0F, 0.0F},
                      {0.0F, 1.0F, 0.0F});
  ASSERT_EQ(foelm3(e, MovingBody::at({0.0F, 0.0F, 0.5F}), 3, 1).ierr, 0);
  // Global coordinates of both ends of segment 1, then both ends of segment 2.
  EXPECT_EQ(hla.last_update(72, HLA_NODE_COORDINATES),
            (std::vector<double>{-1, 0, 0.5, 1, 0, 0.5, 0, -1, 0, 0, 1, 0}));
  EXPECT_EQ(hla.last_update(72, HLA_ELEMENT_RESULTS), (std::vector<double>{500000, 500000}));

  CouplingBumper c(2, 1, {-1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, {0.0F, -1.0F, 0.0F},
                   {0.0F, 1.0F, 0.0F});
  const std::vector<MovingBody> bodies = {MovingBody::at({0.0F, 0.0F, 0.0F}),
                                          MovingBody::at({0.0F, 0.0F, 0.5F})};
  focpl6(c, bodies, 1, 3, 1);
  focpl6(c, bodies, 2, 3, 1);
  // One send for the coupling although both its bodies were visited: a second one would publish
  // the element twice.
  EXPECT_EQ(hla.sends, (std::vector<int>{72, 81}));
  EXPECT_EQ(hla.last_update(81, HLA_NODE_COORDINATES),
            (std::vector<double>{-1, 0, 0.5, 1, 0, 0.5, 0, -1, 0, 0, 1, 0}));
  EXPECT_EQ(hla.last_update(81, HLA_ELEMENT_RESULTS), (std::vector<double>{500000, 500000}));
}

// Each variant reads its own export flag: the element goes out in the
// dynamic path when its flag is 1 and EXP1 is on, or when EXP2 is on.
TEST(Bumpers, PublishedOnlyWhenAnExportSwitchAsks) {
  struct Case {
    int module, flag, exp1, exp2;
    bool published;
  };
  // Flag and EXP1 count only together, EXP2 suffices alone, and with module 2 nothing goes out
  // even when all switches are on.
  const Case cases[] = {{3, 1, 1, 0, true},  {3, 0, 1, 0, false}, {3, 1, 0, 0, false},
                        {3, 0, 0, 1, true},  {2, 1, 1, 1, false}};
  const MovingBody b = MovingBody::at({0.0F, 0.0F, 0.5F});
  const BodyTables t({MovingBody::at({0.0F, 0.0F, 0.0F}), MovingBody::at({0.0F, 0.0F, 0.5F})});
  for (const Case& k : cases) {
    // A fresh port per case, so that sends of an earlier case cannot satisfy a later one.
    RecordingFederationPort hla;
    hla.objects[{HobjTable::HOBJ_POSELEM, 7, 2}] = 72;
    hla.objects[{HobjTable::HOBJ_COUPLING, 8, 1}] = 81;
    PositioningBumper e({-1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, {0.0F, -1.0F, 0.0F},
                        {0.0F, 1.0F, 0.0F});
    e.irec[5] = k.flag;
    Evaluation r;
    // Called without the wrapper, which would fix EXP1 at 0.
    FOELM3(e.irec, e.rrec, b.state, b.gamma, b.velloc, r.force, r.tension, k.exp1, k.exp2,
           k.module, 2, 7, kPrint, r.ierr);
    ASSERT_EQ(r.ierr, 0);
    CouplingBumper c(2, 1, {-1.0F, 0.0F, 0.0F}, {1.0F, 0.0F, 0.0F}, {0.0F, -1.0F, 0.0F},
                     {0.0F, 1.0F, 0.0F});
    // The coupling record keeps its flag at irec[23], the positioning record at irec[5].
    c.irec[23] = k.flag;
    for (const int body : {1, 2}) {
      Visit v;
      FOCPL6(body, 2, 1, t.state, t.velloc, c.irec, c.rrec, t.gamma, k.exp1, k.exp2, k.module, 8,
             v.res, kPrint, v.ierr);
      ASSERT_EQ(v.ierr, 0);
    }
    EXPECT_EQ(hla.sends, k.published ? (std::vector<int>{72, 81}) : std::vector<int>())
        << k.module << k.flag << k.exp1 << k.exp2;
  }
}

}  // namespace
}  // namespace tendra::test::bumpers_test
