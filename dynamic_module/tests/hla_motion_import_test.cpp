// The exchange grid of a co-simulation: one interval per increment of the
// irregular-sea series, the series' start sample as slot offset, and the
// refusals of imported bodies that nothing moves or that outrun the series.
#include "dynamic_module/drivers/hla_motion_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::hla_motion_import_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kUnit = 65;

IrregularSeaControl sea(double r, int k0, int nt, int irmot) {
  IrregularSeaControl c;
  c.r = r;
  c.k0 = k0;
  c.nt = nt;
  c.irmot = irmot;
  return c;
}

TEST(HlaExchangeGrid, OneIntervalPerSeriesIncrement) {
  UnitCapture out(kUnit);
  int ierr = 9;
  // DTS 0.5 over DT 0.1: R = 5; the 3000 steps need sample 3001 / 5 + 3 = 603.
  const HlaExchangeGrid g = hla_exchange_grid(sea(5.0, 3, 603, 2), 3, 3000, 1, 1500, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(g.NHLA, 5);
  EXPECT_EQ(g.IOFF, 3);
  EXPECT_EQ(g.NT, 603);
  // Imports at the first step of each interval, exports at its last.
  EXPECT_TRUE(hla_import_step(g, 1));
  EXPECT_TRUE(hla_import_step(g, 6));
  EXPECT_FALSE(hla_import_step(g, 5));
  EXPECT_TRUE(hla_export_step(g, 5));
  EXPECT_FALSE(hla_export_step(g, 6));
  EXPECT_TRUE(out.lines().empty());
}

TEST(HlaExchangeGrid, RefusalsNameTheirReason) {
  struct Case {
    const char* what;
    IrregularSeaControl c;
    int nimpb;
    int ierr;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"no vessel motions",
       sea(5.0, 1, 2048, 0),
       1,
       -1,
       {"       The HLA imported bodies move their vessels through the irregular",
        "       vessel motions: IRMOT may not be NONE"}},
      {"no imported body", sea(5.0, 1, 2048, 0), 0, 0, {}},
      {"a series one sample short",
       sea(5.0, 3, 602, 2),
       1,
       -1,
       {"       The last HLA exchange of the run needs sample     603 of the vessel",
        "       motion series, which holds     602 samples"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCapture out(kUnit);
    int ierr = 9;
    hla_exchange_grid(c.c, 3, 3000, c.nimpb, 1500, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    const Lines lines = out.lines();
    ASSERT_GE(lines.size(), c.lines.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.lines.size())), c.lines);
    if (c.ierr != 0) {
      EXPECT_NE(
          std::find(lines.begin(), lines.end(), "   *** ERROR RETURN FROM ROUTINE - NONDYN - ***"),
          lines.end());
    }
  }
}

}  // namespace
}  // namespace tendra::test::hla_motion_import_test
