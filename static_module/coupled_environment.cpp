/*
 * Turns the current of a coupled static run into level, direction and speed tables in the work
 * array, and fills the short environment record for the body models. QAVENV first sets up the
 * selected current and asks for its level count, since that count fixes the array sizes. It then
 * defines and clears the arrays, and only after that evaluates the current at each level. Without
 * a current the arrays still exist, filled with zeros, and NLEV is 0.
 */
#include "static_module/coupled_environment.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "environment/current/current_evaluation.h"
#include "fem/kernels/line_tools.h"
#include "bodies/coupled/current_time_setup.h"
#include "static_module/riser_generation.h"

namespace tendra {

namespace {

constexpr int kCurlev = 53, kCurdir = 54, kCurvel = 55, kCurptr = 363, kCurpos = 364;

}  // namespace

void QAVENV(std::span<std::int32_t> IWA, std::span<const std::int32_t> CURINT,
            f1view<const float> CURREA, std::span<const std::int32_t> CURPTR,
            std::span<const std::int32_t> ENVINT, std::span<const float> ENVREA, int& IFLAG,
            int& NLEV, int& ICUR, std::span<std::int32_t> IPTR, std::span<float, 4> ENVREC,
            int unit, int& IERR) {
  IERR = 0;
  const auto env = [&](std::size_t w) { return w <= ENVREA.size() ? ENVREA[w - 1] : 0.0F; };
  ENVREC[0] = env(4);
  ENVREC[1] = env(3);
  ENVREC[2] = env(2);
  ENVREC[3] = 1.88E-6F;
  IFLAG = 1;
  int label = 1100;
  // Captures label by reference, so a failure reports the stage reached: 1100 during set-up and
  // 2000 once the assignment below has run.
  const auto fail = [&] {
    IERR = -1;
    ERRRTN("QAVENV", label, unit, IERR);
  };
  // Word 92 counted from 1. A control array too short to hold it means no current.
  ICUR = ENVINT.size() >= 92 ? ENVINT[91] : 0;
  int levels = 0;
  if (ICUR >= 1) {
    int ierr = 0;
    INICM(CURINT, CURREA, CURPTR, ENVINT, ICUR, unit, ierr);
    if (ierr < 0) return fail();
    CURNLV(kMaxCurrentTableLevels + 1, levels, ierr);
    if (ierr < 0) return fail();
    if (levels > kMaxCurrentTableLevels) {
      int status = 0;
      ERRRTN("QAVENV", label, unit, status);
      unit_write_empty(unit, 3);
      unit_write(unit, Line().X(7).A("***   ERROR IN QAVENV   ***").str());
      unit_write(unit, "");
      unit_write(unit, Line().X(7).A("Specified number of current layers is ").str());
      unit_write(unit, Line().X(7).A("larger than maximum allowed number of layers").str());
      unit_write(unit, "");
      unit_write(unit, Line().X(7).A("In present version:").I(kMaxCurrentTableLevels, 10).str());
      IERR = -5;
      return;
    }
  }

  label = 2000;
  struct Def {
    int n, count, words;
  };
  // The minimum of two levels leaves room for a one-level current, which is tabulated at two. One
  // level gives sizes 2, 2 and 4; five levels give 5, 5 and 10.
  const Def defs[] = {{kCurlev, std::max(levels, 2), INSPAR(6)},
                      {kCurdir, std::max(levels, 2), INSPAR(6)},
                      {kCurvel, std::max(2 * levels, 4), INSPAR(6)},
                      {kCurptr, 2, INSPAR(5)},
                      {kCurpos, 6, INSPAR(6)}};
  for (const Def& d : defs) {
    int pos = 0, ierr = 0;
    DEFAL1(IWA, d.n, d.count, d.words, pos, label, ierr);
    if (ierr != 0) return fail();
    if (static_cast<std::size_t>(d.n) <= IPTR.size()) IPTR[static_cast<std::size_t>(d.n - 1)] = pos;
    // Clearing matters for the words not set below: the second half of the speed array and the
    // position of the current point stay zero.
    for (std::int32_t& w : int_array(IWA, d.n)) w = 0;
  }
  const auto curlev = real_array(IWA, kCurlev);
  const auto curdir = real_array(IWA, kCurdir);
  const auto curvel = real_array(IWA, kCurvel);
  const auto curptr = int_array(IWA, kCurptr);
  if (ICUR < 1) {
    curdir[0] = 0.0F;
    curvel[0] = 0.0F;
    NLEV = 0;
    return;
  }
  const int n = levels == 1 ? 2 : levels;
  int ierr = 0;
  CURCOL(levels, curlev, static_cast<int>(curlev.size()), ierr);
  if (ierr < 0) return fail();
  for (int k = 0; k < n; ++k) {
    float vx = 0, vy = 0, vz = 0;
    int iret = 0;
    CUREVA(0.0F, 0.0F, curlev[static_cast<std::size_t>(k)], 0.0F, vx, vy, vz, iret);
    if (iret < 0) return fail();
    // Horizontal speed only, vz is left out: vx = 0.3 and vy = 0.4 give 0.5.
    curvel[static_cast<std::size_t>(k)] = std::sqrt(vx * vx + vy * vy);
    curdir[static_cast<std::size_t>(k)] = ATAN2S(vy, vx);
  }
  NLEV = n;
  // Start of the point's levels and one past their end, so five levels give 1 and 6.
  curptr[0] = 1;
  curptr[1] = n + 1;
}

}  // namespace tendra
