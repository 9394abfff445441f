/*
 * Turns an S-N curve and a stress series into a damage sum. PRPFAT packs the curve into one flat
 * vector whose leading entries tell where the segments and the thickness data lie, so it must run
 * before FAT02A and FAT02, which find their way by those entries. FAT02 reduces the series to
 * turning points, counts their ranges in classes, scales each class centre by the thickness factor
 * and adds up the damage per cycle from cyc2fail. Positions in the vector count from 1.
 */
#include "viv_module/fatigue/sn_damage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/fatigue/rainflow.h"

namespace tendra {

namespace {

// Also the fixed size of the cycle array in FAT02, so the class count there must not exceed it.
constexpr int kSnMaxClasses = 500;

double sn_value(std::span<const double> v, int position) {
  return v[static_cast<std::size_t>(position - 1)];
}

void sn_allocation_failure(std::string_view name, int LPRI, int& IERR) {
  IERR = -2;
  ERRRTN(name, 7200, LPRI, IERR);
  unit_write_empty(LPRI, 2);
  unit_write(LPRI, Line().X(2).A("Run time error no.: ").I(1, 4).str());
  unit_write(LPRI, "  Error during allocation/deallocation of arrays.");
  unit_write(LPRI, "");
}

}  // namespace

void PRPFAT(std::span<double> SNPAR, double& THK, float& RFAC, float THICK,
            const VivFatigueDamage& fatigue, int LPRI, int& IERR) {
  const int nosl = std::max(fatigue.NOSL, 0);
  const std::size_t n = static_cast<std::size_t>(nosl);
  std::vector<double> m, c, loga, nlim;
  try {
    m.assign(n, 0.0);
    c.assign(n, 0.0);
    loga.assign(n, 0.0);
    nlim.assign(n, 0.0);
  } catch (const std::bad_alloc&) {
    sn_allocation_failure("PRPFAT", LPRI, IERR);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    m[i] = i < fatigue.slopes.size() ? fatigue.slopes[i] : 0.0F;
    c[i] = i < fatigue.constants.size() ? fatigue.constants[i] : 0.0F;
  }
  if (n > 0) loga[0] = c[0];
  for (std::size_t i = 1; i < n; ++i) {
    // Segment i starts where segment i - 1 ends, at 10^C(i) cycles.
    nlim[i - 1] = std::pow(10.0, c[i]);
    // Makes the segments meet at N = 10^C(i). With slopes 3 and 5, a first constant of 12 and a
    // kink at 7, log10 a becomes 7 - (5 / 3) * (7 - 12) = 15.33.
    loga[i] = c[i] - (m[i] / m[i - 1]) * (c[i] - loga[i - 1]);
  }
  if (n > 0) {
    const std::size_t last = n - 1;
    // Without a limit the last segment has no end, and cyc2fail then gives damage for every
    // positive range.
    if (fatigue.LIMIND == 0) {
      nlim[last] = 0.0;
    } else if (fatigue.LIMIND < 0) {
      nlim[last] = std::pow(10.0, static_cast<double>(fatigue.FATLIM));
    } else {
      // FATLIM is a stress here and is turned into cycles on the last segment: 50 with slope 3 and
      // log10 a = 12 gives 8e6.
      nlim[last] = std::pow(static_cast<double>(fatigue.FATLIM), -m[last]) * std::pow(10.0, loga[last]);
    }
  }
  // For two segments the triples fill positions 9 to 14 and K is 15, which stays 0; TREF goes to
  // 16 and KEXP to 17.
  const int K = 3 * nosl + 9;
  std::fill(SNPAR.begin(), SNPAR.begin() + sn_vector_length(nosl), 0.0);
  const auto put = [&](int position, double value) { SNPAR[static_cast<std::size_t>(position - 1)] = value; };
  put(1, 1.0);
  put(4, nosl);
  put(5, 3.0);
  put(7, 9.0);
  put(8, K);
  for (std::size_t i = 0; i < n; ++i) {
    const int at = 9 + 3 * static_cast<int>(i);
    put(at, loga[i]);
    put(at + 1, std::fabs(m[i]));
    put(at + 2, nlim[i]);
  }
  put(K + 1, fatigue.TREF);
  put(K + 2, fatigue.KEXP);
  THK = THICK;
  RFAC = fatigue.RFACT;
}

void FAT02A(std::span<const double> SNPAR, double THICK, double& F, int LPRI, int& IERR) {
  const int option = static_cast<int>(sn_value(SNPAR, 1));
  if (option == 2) {
    F = 1.0;
    return;
  }
  if (option != 1) {
    unit_write(LPRI, "");
    unit_write(LPRI, "  *** ERROR IN FAT02A ***");
    IERR = -1;
    return;
  }
  const int K = static_cast<int>(sn_value(SNPAR, 8));
  const double tref = sn_value(SNPAR, K + 1), kexp = sn_value(SNPAR, K + 2);
  // Single-precision 1e-10: a thickness below it is no thickness.
  const double t = THICK > 1.0000000133514320e-10 ? THICK : tref;
  // The ratio never falls below 1, so a thin section gets factor 1. A thickness of 50 against 25
  // with exponent 0.25 gives 1.19.
  F = std::pow(std::max(t, tref) / tref, kexp);
}

double cyc2fail(double S, std::span<const double> SEG, int NVAL, int NSEG) {
  for (int i = 0; i < NSEG; ++i) {
    const double* s = SEG.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(NVAL);
    const double a = std::pow(10.0, s[0]), m = s[1], nend = s[2];
    // Segments must run from high stress to low, as the first match wins. For a = 1e12, m = 3 and
    // an end at 1e7 cycles the end stress is 46.4: a range of 100 gives 1e-6, and 40 moves on to
    // the next segment.
    const double send = nend > 0.0 ? std::pow(nend / a, -1.0 / m) : 0.0;
    if (S > send) return 1.0 / (a * std::pow(S, -m));
  }
  return 0.0;
}

void FAT02(std::span<float> S, int N, std::span<float> EXT, std::span<const double> SNPAR,
           double THICK, float RFACT, double& D, int LPRI, int& IERR) {
  const int ncls = std::min(N, kSnMaxClasses);
  float smax = 0.0F, smin = 0.0F;
  if (N > 0) {
    const auto [lo, hi] = std::minmax_element(S.begin(), S.begin() + N);
    smin = *lo;
    smax = *hi;
  }
  // The ceiling 1.01 times the range keeps every range inside the classes.
  const float R = 1.01F * (smax - smin);
  if (!(R > 0.0F)) {
    D = 0.0;
    return;
  }
  const auto failed = [&](std::string_view from) {
    unit_write(LPRI, "");
    unit_write(LPRI, "  *** ERROR IN FAT02 ***");
    unit_write(LPRI, std::string("      Error return from ") + std::string(from));
    IERR = -1;
  };
  int next = 0;
  TSEXTRM(S, N, EXT, next);
  const float DS = R / static_cast<float>(ncls);
  std::array<double, kSnMaxClasses> cycles{};
  int status = 0;
  TSRAIN2(EXT, next, ncls, DS, cycles, LPRI, status);
  if (status != 0) {
    failed("TSRAIN2 ");
    return;
  }
  double F = 1.0;
  FAT02A(SNPAR, THICK, F, LPRI, status);
  if (status != 0) {
    failed("FAT02A  ");
    return;
  }
  const int first = static_cast<int>(sn_value(SNPAR, 7));
  const int nval = static_cast<int>(sn_value(SNPAR, 5));
  const int nseg = static_cast<int>(sn_value(SNPAR, 4));
  const std::span<const double> seg = SNPAR.subspan(static_cast<std::size_t>(first - 1));
  double sum = 0.0;
  for (int c = 1; c <= ncls; ++c) {
    const double n = cycles[static_cast<std::size_t>(c - 1)];
    if (n == 0.0) continue;
    // A series from 0 to 100 in 500 classes has DS = 0.202, so the full range falls in class 496
    // and counts as 495.5 * 0.202 = 100.09 before the factors.
    const double range = (c - 0.5) * DS * F * RFACT;
    sum += n * cyc2fail(range, seg, nval, nseg);
  }
  D = sum;
}

}  // namespace tendra
