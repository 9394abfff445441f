/*
 * Checks how TSPARM turns the packed input groups into the control words of the irregular sea
 * file, and how irr_fit_block_size settles the number of time steps per kinematics block. The
 * TSPARM tests fill small integer and real arrays, point to the groups through position tables and
 * read the results back by named one-based words. The block-size test captures the print unit,
 * because the warning and the stop message are part of the result.
 */
#include "environment/prestochastic/presto_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/prestochastic/irregular_sea_file.h"

namespace tendra::presto_parameters_test {
namespace {

constexpr int kUnit = 66;

// Matches a part of a line, so leading blanks and printed numbers need not be known.
bool has(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(Tsparm, ParametersFromTheInputGroups) {
  // Group 9 at integer 1 and real 1, group 12 at integer 10 and real 5.
  std::vector<std::int32_t> ival(20, 0), iposi(16, 0), iposr(16, 0);
  std::vector<float> rval(10, 0.0f);
  // Group n has its position at index n-1, and the position is one-based: group 12 at integer 10
  // therefore starts at ival[9].
  iposi[8] = 1;
  iposr[8] = 1;
  iposi[11] = 10;
  iposr[11] = 5;
  ival[0] = 3;     // IRCNO
  ival[4] = 6000;  // simulation steps
  ival[9] = 77;    // IRAND
  ival[10] = 12;   // m
  ival[11] = 0;    // no low-frequency motions
  rval[1] = 0.1f;  // DT
  rval[4] = 0.5f;  // DTWF
  // Filled with -9 so that an expected 0 or 1 proves the word was written.
  std::vector<std::int32_t> ipirr(25, -9), ifftpr(12, -9);
  std::vector<float> rfftpr(6, -9.0f);
  // A leftover status on entry must be cleared to 0.
  int ierr = 4;
  TSPARM(ipirr, ifftpr, rfftpr, 3, 6.2831855f, ival, rval, iposi, iposr, 2, 0, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ipirr[kIpSequences - 1], 1);
  // The exponent 12 gives 4096 steps, and half of them plus one is 2049.
  EXPECT_EQ(ipirr[kIpHalfPlusOne - 1], 2049);
  EXPECT_EQ(ipirr[kIpSeed - 1], 77);
  EXPECT_EQ(ipirr[kIpIrcno - 1], 3);
  EXPECT_EQ(ipirr[kIpVessels - 1], 2);
  EXPECT_EQ(ipirr[kIpNwf - 1], 4096);
  EXPECT_EQ(ipirr[kIpNlf - 1], 1);
  // 6000 steps of 0.1 s last 600 s, which is 1200 steps of 0.5 s.
  EXPECT_EQ(ipirr[kIpStepsPerK - 1], 1200);
  EXPECT_EQ(ipirr[kIpNarays - 1], 512);
  EXPECT_EQ(ipirr[0], 0);
  EXPECT_EQ(ifftpr[kIfNwf - 1], 4096);
  EXPECT_FLOAT_EQ(rfftpr[kRfDtwf - 1], 0.5f);
}

// The low-frequency exponent of group 12 (always filled by its reader) gives
// NLF only when IRLFM asks for low-frequency motions.
TEST(Tsparm, LowFrequencyStepsOnlyWithLowFrequencyMotions) {
  struct Case {
    int irlfm, nlf, mlf_word;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 0}, {2, 2048, 11}, {3, 2048, 11}}) {
    std::vector<std::int32_t> ival(20, 0), iposi(16, 0), iposr(16, 0);
    std::vector<float> rval(10, 0.0f);
    iposi[8] = 1;
    iposr[8] = 1;
    iposi[11] = 10;
    iposr[11] = 5;
    ival[0] = 1;
    ival[3] = c.irlfm;
    ival[4] = 100;
    ival[10] = 11;  // m
    ival[11] = 11;  // mLF
    rval[1] = 1.0f;
    rval[4] = 1.0f;
    std::vector<std::int32_t> ipirr(25, 0), ifftpr(12, 0);
    std::vector<float> rfftpr(6, 0.0f);
    int ierr = 0;
    TSPARM(ipirr, ifftpr, rfftpr, 1, 6.2831855f, ival, rval, iposi, iposr, 1, 0, kUnit, ierr);
    EXPECT_EQ(ipirr[kIpNlf - 1], c.nlf) << c.irlfm;
    EXPECT_EQ(ifftpr[kIfExponentLf - 1], c.mlf_word) << c.irlfm;
    // The span is 2048 steps of 1 s. Divided into 2048 low-frequency steps it gives 1 s, and as a
    // single step the whole 2048 s.
    EXPECT_FLOAT_EQ(rfftpr[kRfDtlf - 1], 2048.0f / static_cast<float>(c.nlf)) << c.irlfm;
  }
}

TEST(FitBlockSize, DoublingAndTheStopAtTheLowerLimit) {
  struct Case {
    int nwf, nves, maxirr, narays, ierr, narays_after;
    bool warned, stopped;
  };
  // The slots needed are (nwf-1)/narays + 22 per vessel + 9. The first case needs 7 + 110 + 9 =
  // 126, and still 122 after doubling to 1024, a quarter of nwf, where it stops. Reaching maxirr
  // already counts as too many.
  const std::vector<Case> cases = {
      {4096, 5, 100, 512, -1024, 1024, true, true},  // the documented stop
      {4096, 5, 2000, 512, 0, 512, false, false},
      {4096, 0, 13, 512, 0, 1024, true, false},      // 7 + 9 = 16, then 3 + 9 = 12
      // 3 + 88 + 9 = 100 slots reach the limit (counting 21 per vessel gave 96).
      {2048, 4, 100, 512, -512, 512, false, true},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> ipirr(25, 0);
    ipirr[kIpNarays - 1] = c.narays;
    UnitCapture out(kUnit);
    int ierr = 0;
    irr_fit_block_size(ipirr, c.nwf, c.nves, c.maxirr, kUnit, ierr);
    const auto lines = out.lines();
    EXPECT_EQ(has(lines, "NARAYS INCREASED TO "), c.warned) << c.maxirr;
    EXPECT_EQ(has(lines, "Cannot increase NARAYS more - Increase MAXIRR !"), c.stopped);
    if (c.ierr != 0) {
      EXPECT_EQ(ierr, c.ierr);
    }
    // Where the fit stops, the status is minus the block size it had reached.
    EXPECT_EQ(ipirr[kIpNarays - 1], c.narays_after);
  }
}

}  // namespace
}  // namespace tendra::presto_parameters_test
