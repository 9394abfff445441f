// The cable solver's entry on lines held by a body: the pools and index
// table, the fairleads placed by the body, the line forces summed on it
// against the closed-form catenary, the bottom continuation and the refusals.
#include "bodies/cable/cable_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/mooring_fixture.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::cable_solver_test {
namespace {

using namespace tendra::cable;

constexpr double kRA = 400.0, kRF = 30.0;

TEST(CableSolver, FourEqualLinesHoldTheBodyWithTheirCatenaryTension) {
  const double pi = std::acos(-1.0);
  Mooring moor({0.0, 0.5 * pi, pi, 1.5 * pi}, 20, kRA, kRF);
  ASSERT_EQ(moor.solve(0), 0);
  const double H = catenary_H(kRA - kRF);
  for (int s = 0; s < 4; ++s) {
    const float* r = &moor.attreal[10 * static_cast<std::size_t>(s)];
    EXPECT_NEAR(std::hypot(r[1], r[2]), H, 1e-5 * H) << "line " << s + 1;
    EXPECT_NEAR(moor.channel_area[7 * static_cast<std::size_t>(s)], r[0], 1e-3F);
  }
  // Centred: the horizontal pulls and the moments cancel; the second body
  // has no lines and no force.
  for (int i : {0, 1, 3, 4, 5}) EXPECT_NEAR(moor.force[static_cast<std::size_t>(i)], 0.0, 1e-5 * H);
  EXPECT_LT(moor.force[2], 0.0F);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(moor.force[static_cast<std::size_t>(i)], 0.0F);

  // A surge of 5 m: the closed-form restoring force of the four lines, the
  // lines across the surge pulling back along their new directions.
  moor.state[0] = 5.0F;
  ASSERT_EQ(moor.solve(1), 0);
  const double d = std::hypot(5.0, kRA - kRF);
  const double Fx = catenary_H(kRA - kRF - 5.0) - catenary_H(kRA - kRF + 5.0) -
                    2.0 * catenary_H(d) * 5.0 / d;
  EXPECT_NEAR(moor.force[0], Fx, 1e-4 * std::abs(Fx));
  EXPECT_NEAR(moor.force[1], 0.0, 1e-5 * H);
}

TEST(CableSolver, BodyTurnPlacesTheFairleadAndTurnsTheForce) {
  // Yaw of 90 degrees: body x is global y.
  std::array<float, 6> state = {1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 1.5707964F};
  const std::array<std::int32_t, 6> katt = {1, 0, 1, 2, 2, 0};
  std::array<float, 10> ratt = {0, 0, 0, 0, 0, 0, 0, 10.0F, 0.0F, -1.0F};
  std::array<double, 6> coord{};
  std::array<float, 6> fsum{};
  LINATT(1, state, katt, ratt, fsum, coord, {});
  EXPECT_NEAR(coord[3], 1.0, 1e-6);
  EXPECT_NEAR(coord[4], 12.0, 1e-6);
  EXPECT_NEAR(coord[5], 2.0, 1e-6);
  // Element force at end 2 on the element: (0, 300, -400); the line pulls
  // the body with (0, -300, 400), in body axes (-300, 0, 400).
  std::array<double, 6> elfor = {0, 0, 0, 0, 300, -400};
  std::array<float, 7> channel{};
  LINATT(2, state, katt, ratt, fsum, elfor, channel);
  const std::array<float, 7> expected = {500, 0, -300, 400, -300, 0, 400};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(ratt[i], expected[i], 1e-3F) << "value " << i + 1;
  // Moment (10, 0, -1) x (-300, 0, 400) = (0, -3700, 0).
  const std::array<float, 7> ch = {500, -300, 0, 400, 0, -3700, 0};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(channel[i], ch[i], 1e-2F) << "channel " << i + 1;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(fsum[i], ch[i + 1], 1e-2F);
}

TEST(CableSolver, GroundedLineReachesTheFinalLoadTransferByContinuation) {
  // 300 m of line over a horizontal span of 220 m in 140 m of water: about
  // a third of it on the bottom.
  Mooring moor({0.0}, 60, 250.0, 30.0);
  moor.ibot = {1};
  // Bottom at the anchors' depth, springs 1e7, flags within 0.5 m; load
  // transfer from 1.0 to 0.01 in at most 30 steps.
  moor.botrec = {0, 0, static_cast<float>(-kDepth), 0, 0, 1, 1.0E7F, 0.5F, 0, 1.0F, 0.01F, 30.0F};
  moor.link();
  ASSERT_EQ(moor.solve(0), 0);
  int grounded = 0;
  for (int k = 1; k <= 61; ++k) {
    if (moor.dpool[moor.index[20] - 1 + 3 * static_cast<std::size_t>(k - 1) + 2] <=
        -kDepth + 1e-3) {
      ++grounded;
    }
  }
  EXPECT_GT(grounded, 15);
  EXPECT_LT(grounded, 30);
  // No continuation steps allowed: the first solution alone does not count.
  Mooring none({0.0}, 60, 250.0, 30.0);
  none.ibot = {1};
  none.botrec = moor.botrec;
  none.botrec[11] = 0.0F;
  none.link();
  EXPECT_EQ(none.solve(0), -1);
}

// In the dynamic module at the first sub-step of a step's first iteration
// a line system goes to its federation object: its nodes and, per element,
// the mean of its two end forces in newtons. Any non-zero status of the
// exchange, a positive one too, ends the call before the later systems.
TEST(CableSolver, DynamicSolutionPublishesTheLineSystemsThatAskForIt) {
  const double pi = std::acos(-1.0);
  struct Case {
    int module, iswa, iswb, iswc, iswd;
    std::vector<int> published;
  };
  const std::vector<Case> cases = {
      {3, 1, 0, 1, 0, {31}},     {3, 1, 0, 0, 1, {31, 32}}, {3, 1, 0, 0, 0, {}},
      {3, 2, 0, 1, 1, {}},       {3, 1, 1, 1, 1, {}},       {2, 1, 0, 1, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "module " << c.module << " A " << c.iswa << " B "
                                    << c.iswb << " C " << c.iswc << " D " << c.iswd);
    Mooring moor({0.0, pi}, 5, kRA, kRF);
    moor.sysrec[11] = 1;  // system 1 asks for the export
    moor.link();
    RecordingFederationPort hla;
    hla.factor = 1000.0F;
    hla.objects[{HobjTable::HOBJ_LINESYS, 1, 1}] = 31;
    hla.objects[{HobjTable::HOBJ_LINESYS, 2, 1}] = 32;
    int ierr = 0;
    CABLE_SOLVER(1, c.module, 2.0F, 0.5F, c.iswa, c.iswb, 0, c.iswc, 2, 2, 0, c.iswd, moor.m, 0,
                 ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(hla.sends, c.published);
    if (c.published.empty()) continue;
    const std::vector<double> nodes = hla.last_update(31, HLA_NODE_COORDINATES);
    ASSERT_EQ(nodes.size(), 18u);
    for (int k = 1; k <= 6; ++k) {
      for (int j = 0; j < 3; ++j) EXPECT_EQ(nodes[3 * (k - 1) + j], moor.node(1, k, j));
    }
    const std::vector<double> results = hla.last_update(31, HLA_ELEMENT_RESULTS);
    ASSERT_EQ(results.size(), 5u);
    const std::size_t f = static_cast<std::size_t>(moor.index[21]) - 1;
    for (std::size_t e = 0; e < 5; ++e) {
      const double* F = &moor.dpool[f + 6 * e];
      const double mean = 0.5 * (std::hypot(F[0], F[1], F[2]) + std::hypot(F[3], F[4], F[5]));
      EXPECT_NEAR(results[e], 1000.0 * mean, 1e-9 * 1000.0 * mean) << "element " << e + 1;
    }
  }

  constexpr int kUnit = 64;
  for (const int status : {7, -3}) {
    SCOPED_TRACE(status);
    Mooring moor({0.0, pi}, 5, kRA, kRF);
    const std::vector<double> start = moor.dpool;
    RecordingFederationPort hla;
    hla.objects[{HobjTable::HOBJ_LINESYS, 1, 1}] = 31;
    hla.fail_call = 3;  // the send
    hla.fail_status = status;
    UnitCapture out(kUnit);
    int ierr = 0;
    CABLE_SOLVER(1, 3, 2.0F, 0.5F, 1, 0, 0, 0, 2, 2, 0, 1, moor.m, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"     bridge error",
                                                     "     bridge error in detail", "",
                                                     " *** ERROR RETURN FROM ROUTINE - CABLE_SOLVER",
                                                     " *** AT OR NEAR LABEL 4100, IERR =   -1   ***",
                                                     ""}));
    // System 2 is left as it was; no force reached the bodies.
    const std::size_t second = static_cast<std::size_t>(moor.index[50]) - 1;
    for (std::size_t i = 3; i < 15; ++i) EXPECT_EQ(moor.dpool[second + i], start[second + i]);
    for (const float v : moor.force) EXPECT_EQ(v, 0.0F);
  }
}

// Records that refer outside the pools, as a damaged file leaves them, are
// refused by name before anything moves.
TEST(CableSolver, DataOutsideThePoolsIsRefusedByName) {
  constexpr int kUnit = 65;
  struct Case {
    const char* what;
    std::function<void(Mooring&)> damage;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"an element's node", [](Mooring& m) { m.ipool[static_cast<std::size_t>(m.index[5]) - 1 + 3] = 9; },
       "       Line system number   1 does not fit its pools"},
      {"a pool row", [](Mooring& m) { m.index[20] = static_cast<std::int32_t>(m.dpool.size()); },
       "       Line system number   1 does not fit its pools"},
      {"a section type", [](Mooring& m) { m.ipool[static_cast<std::size_t>(m.index[2]) - 1] = 2; },
       "       Line system number   1 does not fit its pools"},
      {"the element count", [](Mooring& m) { m.sysrec[3] = 50; },
       "       Line system number   1 does not fit its pools"},
      {"an attachment's system", [](Mooring& m) { m.attint[0] = 2; },
       "       Line attachment number   1 of body   1 refers outside the line systems"},
      {"an attachment's node", [](Mooring& m) { m.attint[4] = 7; },
       "       Line attachment number   1 of body   1 refers outside the line systems"},
      {"the body's attachments", [](Mooring& m) { m.body[143] = 2; },
       "       Line attachment number   2 of body   1 refers outside the line systems"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mooring moor({0.0}, 5, kRA, kRF);
    c.damage(moor);
    moor.link();
    const std::vector<double> start = moor.dpool;
    UnitCapture out(kUnit);
    EXPECT_EQ(moor.solve(0, kUnit), -1);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"", c.line, "",
                                                     " *** ERROR RETURN FROM ROUTINE - CABLE_SOLVER",
                                                     " *** AT OR NEAR LABEL 4000, IERR =   -1   ***",
                                                     ""}));
    EXPECT_EQ(moor.dpool, start);
  }
}

TEST(CableSolver, RefusalsAndFailuresReportTheirSystem) {
  constexpr int kUnit = 63;
  {
    UnitCapture out(kUnit);
    Mooring moor({0.0}, 5, kRA, kRF, 0);
    const std::vector<double> start = moor.dpool;
    EXPECT_EQ(moor.solve(1, kUnit), -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{
                  "", "       Maximum number of iterations below 1 for line system number   1   MAXIT =     0",
                  "", " *** ERROR RETURN FROM ROUTINE - CABLE_SOLVER",
                  " *** AT OR NEAR LABEL 4003, IERR =   -1   ***", ""}));
    // The fairlead was placed; nothing else moved.
    for (std::size_t i = 0; i + 3 < 18; ++i) EXPECT_EQ(moor.dpool[i], start[i]);
  }
  {
    UnitCapture out(kUnit);
    Mooring moor({0.0}, 5, kRA, kRF);
    moor.dpool[2] = std::nan("");  // the anchor's z
    EXPECT_EQ(moor.solve(1, kUnit), -1);
    std::vector<std::string> texts;
    for (const std::string& l : out.lines()) {
      if (l.find("** Error in routine") != std::string::npos ||
          l.find("FEM routine") != std::string::npos) {
        texts.push_back(l);
      }
    }
    // Once with the adaptive increments, once more with 100 fixed ones.
    const std::vector<std::string> chain = {
        "     ** Error in routine LOCAFX **", "     ** Error in routine CAST3D **",
        "     ** Error in routine CABSK3 **", "     ** Error in routine BCAFE3 **",
        "     ** Error in routine CABSOL **", "     ** Error in routine QAVO_CASANA **"};
    std::vector<std::string> expected = chain;
    expected.insert(expected.end(), chain.begin(), chain.end());
    expected.push_back("       FEM routine failed to converge for line system number   1");
    EXPECT_EQ(texts, expected);
  }
}

}  // namespace
}  // namespace tendra::test::cable_solver_test
