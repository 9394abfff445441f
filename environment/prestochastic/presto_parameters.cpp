/*
 * Turns the dynamic input into the control words of the irregular-sea file, then sizes its
 * kinematics blocks. TSPARM has to run first, because irr_fit_block_size starts from the NARAYS it
 * leaves in IPIRR. PRESTO reads NWF, NLF and NARAYS back from IPIRR and RFFTPR afterwards.
 */
#include "environment/prestochastic/presto_parameters.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/prestochastic/irregular_sea_file.h"

namespace tendra {

namespace {
std::size_t sz(int n) { return static_cast<std::size_t>(n); }
}  // namespace

void TSPARM(std::span<std::int32_t> IPIRR, std::span<std::int32_t> IFFTPR,
            std::span<float> RFFTPR, int IRCNO, float /*TWOPI*/,
            std::span<const std::int32_t> IVAL, std::span<const float> RVAL,
            std::span<const std::int32_t> IPOSI, std::span<const std::int32_t> IPOSR, int NVES,
            int ICOMP, int /*LUNIT*/, int& IERR) {
  IERR = 0;
  // In a coupled run the array already exists, so the words not assigned below keep their
  // contents.
  if (ICOMP == 0) std::fill(IPIRR.begin(), IPIRR.begin() + kIpirrLength, 0);
  std::fill(IFFTPR.begin(), IFFTPR.begin() + kIfftprLength, 0);
  // Group positions are one-based, so groups 9 and 12 must both have been given.
  const std::span<const std::int32_t> g9 = IVAL.subspan(sz(IPOSI[8] - 1));
  const std::span<const std::int32_t> g12 = IVAL.subspan(sz(IPOSI[11] - 1));
  const float dt = RVAL[sz(IPOSR[8] - 1 + 1)];
  const float dtwf = RVAL[sz(IPOSR[11] - 1)];
  // The low-frequency exponent counts only when low-frequency motions are asked for.
  const int mlf = g9[3] != 0 ? g12[2] : 0;
  irr_fft_parameters(g12[0], g12[1], mlf, dtwf, IFFTPR, RFFTPR);
  // The index constants are one-based; without the -1 the subscript reaches the word after NWF,
  // which is NLF.
  const int nwf = IFFTPR[kIfNwf - 1], nlf = IFFTPR[kIfNwf];
  // Rounding keeps a quotient just under a whole number from losing a step. With dtwf 0.5 and dt
  // 0.1 the ratio is 5, and 20 steps are stored as 4 below; a ratio of 0 stores 0.
  const int ratio = dt > 0.0f ? static_cast<int>(std::lround(dtwf / dt)) : 0;
  IPIRR[kIpSequences - 1] = 1;
  // The grid's line count follows NWF (the components writer sets it again).
  IPIRR[kIpHalfPlusOne - 1] = nwf / 2 + 1;
  IPIRR[kIpSeed - 1] = g12[0];
  IPIRR[kIpIrcno - 1] = IRCNO;
  IPIRR[kIpVessels - 1] = NVES;
  IPIRR[kIpNwf - 1] = nwf;
  IPIRR[kIpNlf - 1] = nlf;
  IPIRR[kIpOne - 1] = 1;
  IPIRR[kIpStepsPerK - 1] = ratio > 0 ? g9[4] / ratio : 0;
  IPIRR[kIpNwfCopy - 1] = nwf;
  IPIRR[kIpNarays - 1] = std::min(nwf / 2, 512);
}

void irr_fit_block_size(std::span<std::int32_t> IPIRR, int NWF, int NVES, int MAXIRR, int LUNIT,
                        int& IERR) {
  IERR = 0;
  // A reference, so each doubling lands in IPIRR, where the caller reads it.
  int& narays = IPIRR[kIpNarays - 1];
  // The file also holds the transfer-function slots: 22 per vessel.
  int narirr = irr_slot_count(NVES, NWF, narays);
  // With NWF 4096, one vessel and NARAYS 512 the count is 7 + 22 + 9 = 38; if MAXIRR is 38, NARAYS
  // becomes 1024 and the count 34.
  while (narirr >= MAXIRR) {
    if (narays >= NWF / 4) {
      IERR = -narays;
      unit_write(LUNIT, Line().X(5).A("Cannot increase NARAYS more - Increase MAXIRR !").str());
      unit_write(LUNIT, Line().X(5).A("NARIRR = ").I(narirr, 8).str());
      unit_write(LUNIT, Line().X(5).A("NARAYS = ").I(narays, 8).str());
      unit_write(LUNIT, Line().X(5).A("MAXIRR = ").I(MAXIRR, 8).str());
      unit_write(LUNIT, Line().X(5).A("Set TENDRA_MAXIRR_IFNIRR to more than the NARIRR above").str());
      return;
    }
    narays *= 2;
    ++IERR;
    ERRRTN("PRESTO", 800, LUNIT, IERR);
    unit_write(LUNIT, Line().X(5).A("NUMBER OF ARRAYS REQUIRED FOR GIVEN PROBLEM - ").I(narirr, 8).str());
    unit_write(LUNIT, Line().X(5).A("NARAYS INCREASED TO ").I(narays, 8).A(" DUE TO LIMITATION IN").str());
    unit_write(LUNIT, Line().X(5).A("NUMBER OF ARRAYS ON FILE IFNIRR - ").I(MAXIRR, 8).str());
    narirr = irr_slot_count(NVES, NWF, narays);
  }
  // The loop used IERR to number its warnings; PRESTO stops on any nonzero value.
  IERR = 0;
}

}  // namespace tendra
