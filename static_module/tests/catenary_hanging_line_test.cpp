// The SC system (hanging from its upper end, free lower end) shot from the
// free end: vertical in still water with the tension equal to the weight
// below, and straight at the drag-balance angle in a uniform current.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_hanging_line.h"
#include "static_module/tests/catenary_line_model.h"

namespace tendra::test::catenary_hanging_line_test {
namespace {

// Runs SCCAT on generated line models and compares the shape, forces and angles it returns with
// closed-form solutions. Every test goes through one helper, which sizes the result arrays, fills
// the control arrays and hands back the error status with the results. Arrays start at index 0
// while nodes and elements count from 1 at the free lower end, so the index shifts in the checks
// matter.
constexpr double kPi = 3.14159265358979323846;
constexpr int kUnit = 79;
struct Result {
  int ierr = 0;
  std::vector<float> coor, tens, phi;
};

// The end tolerances scale with the line, 1e-5 of its length. The 1000 m default depth keeps the
// length check out of the way, and segt and sega are not returned.
Result shoot(const LineModel& m, float ztop, float length, float weight, int ncur, float v,
             float depth = 1000.0F) {
  Result r;
  r.coor.assign(3 * m.nnod(), 0.0F);
  r.tens.assign(m.nnod(), 0.0F);
  r.phi.assign(m.nnod(), 0.0F);
  std::vector<float> segt(m.nseg), sega(m.nseg);
  const std::vector<std::int32_t> icatco = {0, 100, 2, 0, 2, 30, 60};
  const float tol = 1e-5F * length;
  const std::vector<float> rcatco = {1.7453292e-8F, 0.0F, 0.0F, weight, tol, tol};
  const std::vector<float> bounco = {ztop, 0.0F};
  const std::vector<float> vcur = {v, 0.0F}, zcur = {0.0F, 0.0F};
  SCCAT(m.iaseda, kNid, m.raseda, kNrd, m.stfdat, m.ipstfd, m.mpmnpc, m.mnpc, m.nel, m.nseg,
        m.nnod(), 1, static_cast<int>(m.stfdat.size()), m.rnocom, m.inocom, m.mrline, m.nseg, vcur,
        zcur, ncur, r.coor, r.tens, segt, icatco, rcatco, 0, length, weight, bounco, depth, r.phi,
        sega, 10050.0F, kUnit, r.ierr);
  return r;
}

TEST(HangingLine, VerticalInStillWaterWithTensionEqualToTheWeightBelow) {
  // Two segments of different weight and a stiff-free catenary line.
  const std::vector<SegmentSpec> segs = {{10, 50.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                                         {20, 100.0F, 150.0F, 100.0F, 1, 0, 1e12F}};
  const LineModel m(segs);
  // Net weights are 200 and 50 per metre, so the total is 50 * 200 + 100 * 50 = 15000.
  const float L = 150.0F, Wtot = 50 * 200.0F + 100 * 50.0F;
  const Result r = shoot(m, -10.0F, L, Wtot, 0, 0.0F);
  ASSERT_EQ(r.ierr, 0);
  const double top = -10.0;
  double below = 0.0;  // weight below the current element's middle
  for (int e = 1; e <= m.nel; ++e) {
    const bool lower = e <= 10;
    const double S = lower ? 5.0 : 5.0, ws = lower ? 200.0 : 50.0;
    // Half of the element's own weight counts: element 1 gives 500, element 11 gives 10000 + 125 =
    // 10125.
    const double mid_weight = below + ws * S / 2;
    EXPECT_NEAR(r.tens[e - 1], mid_weight, 1e-4 * Wtot) << "element force " << e;
    below += ws * S;
    EXPECT_NEAR(r.coor[3 * e], 0.0, 1e-6) << e;
    // Index e is the upper node of element e, so heights climb in 5 m steps from the free end at
    // -160.
    EXPECT_NEAR(r.coor[3 * e + 2], top - L + 5.0 * e, 1e-5 * L) << e;
    EXPECT_NEAR(r.phi[e], 0.0, 1e-6) << e;
  }
  // One entry past the element forces holds the tension at the upper end.
  EXPECT_NEAR(r.tens[m.nel], Wtot, 1e-5 * Wtot) << "top tension";
}

TEST(HangingLine, StraightAtTheDragBalanceAngleInAUniformCurrent) {
  const float W = 40.0F, B = 15.0F, DN = 30.0F, v = 1.1F;
  for (int stiff_end : {0, 1}) {
    SCOPED_TRACE(stiff_end);
    const std::vector<SegmentSpec> segs = {{4, 20.0F, W, B, DN, 0.0F, 1e12F, stiff_end},
                                           {16, 80.0F, W, B, DN, 0.0F, 1e12F}};
    const LineModel m(segs);
    const float L = 100.0F;
    const Result r = shoot(m, -20.0F, L, (W - B) * L, 1, v);
    ASSERT_EQ(r.ierr, 0);
    const double Ws = W - B;
    const double q = Ws / (2.0 * v * v * DN);
    // Across the line, Ws sin(a) = DN v^2 cos^2(a), hence s^2 + 2qs - 1 = 0 for s = sin(a). Here q
    // = 25 / 72.6 = 0.344 and s = 0.713, about 45.5 degrees; the sign is negative because x falls
    // towards the top.
    const double phi = -std::asin(std::sqrt(q * q + 1) - q);
    const double tol = 0.05 * kPi / 180;
    const int top = m.nnod();
    EXPECT_NEAR(r.coor[3 * (top - 1)], 0.0, 1e-5) << "top node at x = 0";
    EXPECT_NEAR(r.coor[3 * (top - 1) + 2], -20.0, 1e-5 * L);
    for (int n = 1; n <= top; ++n) {
      EXPECT_NEAR(r.phi[n - 1], phi, tol) << "node angle " << n;
      if (n < top) {
        const double dx = r.coor[3 * n] - r.coor[3 * n - 3];
        const double dz = r.coor[3 * n + 2] - r.coor[3 * n - 1];
        EXPECT_NEAR(std::atan2(dx, dz), phi, tol) << n;
        // Element force at mid element: Ws*cos(phi) per length below it.
        EXPECT_NEAR(r.tens[n - 1], (n - 0.5) * 5.0 * Ws * std::cos(phi), 1e-4 * Ws * L) << n;
      }
    }
  }
}

TEST(HangingLine, RefusedModels) {
  const LineModel m({{10, 100.0F, 30.0F, 10.0F, 1, 0, 1e9F}});
  struct Case {
    float ztop, length, weight, depth;
    int ncur, status;
  };
  // The third line has only 50 - 10 = 40 m below its top for 100 m of length.
  const Case cases[] = {
      {-10.0F, 100.0F, 0.0F, 1000.0F, 0, -1},  // no submerged weight
      {-10.0F, 0.0F, 2000.0F, 1000.0F, 0, -1},  // no length
      {-10.0F, 100.0F, 2000.0F, 50.0F, 0, -1},  // longer than depth + top
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    const Result r = shoot(m, c.ztop, c.length, c.weight, c.ncur, 0.0F, c.depth);
    EXPECT_EQ(r.ierr, c.status);
    EXPECT_FALSE(out.lines().empty());
  }
  // With a current the depth check is skipped.
  const Result r = shoot(m, -10.0F, 100.0F, 2000.0F, 1, 0.5F, 50.0F);
  EXPECT_EQ(r.ierr, 0);
}

}  // namespace
}  // namespace tendra::test::catenary_hanging_line_test
