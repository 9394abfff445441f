// The SC march over a stiff segment whose equilibrium angle STIFEL does not
// find within its iteration limit (a warning, not a failure): the march
// goes on, and the segment's nodes take the running direction it came in
// with instead of being left without an angle. (Unplaced, the segment's far
// nodes leave the shot short of the top, whose status is not judged here.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_hanging_line.h"
#include "static_module/tests/catenary_line_model.h"

namespace tendra::test::sc_stiff_segment_warning_test {
namespace {

constexpr int kUnit = 79;

TEST(ScStiffSegmentWarning, TheSegmentTakesTheRunningDirection) {
  // A catenary segment of 16 elements below a stiff one of 4, in a uniform
  // current that sets the line at its drag-balance angle.
  const float W = 40.0F, B = 15.0F, DN = 30.0F, v = 1.1F, L = 100.0F;
  const LineModel m({{16, 80.0F, W, B, DN, 0.0F, 1e12F}, {4, 20.0F, W, B, DN, 0.0F, 1e12F, 1}});
  std::vector<float> coor(3 * m.nnod(), 0.0F), tens(m.nnod(), 0.0F), phi(m.nnod(), 0.0F);
  std::vector<float> segt(m.nseg), sega(m.nseg);
  // One refinement pass for a stiff segment: STIFEL warns at once.
  const std::vector<std::int32_t> icatco = {0, 1, 2, 0, 2, 30, 60};
  const std::vector<float> rcatco = {1.7453292e-8F, 0.0F, 0.0F, (W - B) * L, 1e-3F, 1e-3F};
  const std::vector<float> bounco = {-20.0F, 0.0F};
  const std::vector<float> vcur = {v, 0.0F}, zcur = {0.0F, 0.0F};
  UnitCapture out(kUnit);
  int ierr = 0;
  SCCAT(m.iaseda, kNid, m.raseda, kNrd, m.stfdat, m.ipstfd, m.mpmnpc, m.mnpc, m.nel, m.nseg,
        m.nnod(), 1, static_cast<int>(m.stfdat.size()), m.rnocom, m.inocom, m.mrline, m.nseg, vcur,
        zcur, 1, coor, tens, segt, icatco, rcatco, 0, L, (W - B) * L, bounco, 1000.0F, phi, sega,
        10050.0F, kUnit, ierr);
  // The drag-balance angle of the catenary segment below.
  const double q = (W - B) / (2.0 * v * v * DN);
  const double balance = -std::asin(std::sqrt(q * q + 1) - q);
  ASSERT_GT(std::fabs(balance), 0.1);
  const int first = 17, top = m.nnod();
  for (int n = first; n <= top; ++n) {
    EXPECT_NEAR(phi[static_cast<std::size_t>(n - 1)], balance, 0.05 * std::fabs(balance))
        << "node " << n << ", status " << ierr;
  }
}

}  // namespace
}  // namespace tendra::test::sc_stiff_segment_warning_test
