/*
 * Averages a coefficient tabulated against direction over a fan of wave directions about a main
 * one. UNDIR lets SIRFAC put the directions and their weights in WORK, shifts each direction by
 * whole turns into the table's range, then interpolates and integrates once per frequency. Nothing
 * is kept between calls. A failure comes back as IERR = -1, while a good run leaves IERR as the
 * caller set it.
 */
#include "bodies/forces/directional_spreading.h"

#include <cmath>
#include <cstddef>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/integration.h"
#include "base/interpolation.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr float kPi = 3.1415927F;
constexpr float kTwoPi = 6.2831855F;
constexpr float kDeg = 57.29578F;
constexpr float kTol = 1.0E-5F;

}  // namespace

void SIRFAC(int ISPR, std::span<const float> SPREAD, int& NDIR, std::span<float> DIRS,
            std::span<float> WEIGHTS, int IOPT, int IPRINT, int LUNIT, int& IERR) {
  if (ISPR < 0) return;
  const float theta0 = SPREAD[0];
  if (ISPR == 0) {
    // The sine and cosine blocks of DIRS are not written for this code, and only the first word of
    // SPREAD is read.
    NDIR = 1;
    DIRS[0] = theta0;
    WEIGHTS[0] = 1.0F;
    return;
  }
  if (NDIR == 0) NDIR = 1;
  const int n = NDIR;
  const float exponent = SPREAD[1];
  // n points cut the half circle into n + 1 steps, which leaves out the two ends where the cosine
  // vanishes. With n = 3 and exponent 2, phi is -45, 0 and 45 degrees and the raw weights are 0.5,
  // 1 and 0.5; divided by their sum they become 0.25, 0.5 and 0.25.
  const float step = kPi / static_cast<float>(n + 1);
  for (int j = 1; j <= n; ++j) {
    const float phi = -0.5F * kPi + static_cast<float>(j) * step;
    const float dir = theta0 + phi;
    DIRS[j - 1] = dir;
    DIRS[n + j - 1] = std::sin(dir);
    DIRS[2 * n + j - 1] = std::cos(dir);
    WEIGHTS[j - 1] = std::pow(std::fabs(std::cos(phi)), exponent);
  }
  float norm = 0.0F;
  if (IOPT == 2) {
    int status = 0;
    const int counts[1] = {n};
    NUMINT(1, counts, DIRS, WEIGHTS, norm, 1, IPRINT, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRRTN("SIRFAC", 100, LUNIT, IERR);
      return;
    }
  } else {
    for (int j = 0; j < n; ++j) norm += WEIGHTS[j];
  }
  for (int j = 0; j < n; ++j) WEIGHTS[j] /= norm;
}

void UNDIR(int ISPR, int NDIR, std::span<const float> SPREAD, int /*INC1*/, int NFRQ, int NDRDIR,
           std::span<const float> DRDIR, std::span<const float> TABLE, int /*INC2*/,
           std::span<float> RESULT, int IMETH, std::span<float> WORK, int LUNIT, int& IERR) {
  if (NDIR < 1) {
    unit_write(LUNIT, Line().X(5).A("NO OF DIRECTIONS FOR WHICH SPREADING FUNCTION ARE TO ").str());
    unit_write(LUNIT, Line().X(5).A("BE CALCULATED, NDIR = ").I(NDIR, 5).str());
    unit_write(LUNIT, Line().X(5).A("OUT OF RANGE, ALLOWED VALUES:  NDIR > 0 ").str());
    IERR = -1;
    ERRWAR("UNDIR", 100, LUNIT, IERR);
    return;
  }
  // Work blocks of NDIR reals: directions, sines, cosines, weights, products.
  const std::size_t block = static_cast<std::size_t>(NDIR);
  std::span<float> dirs = WORK.first(3 * block);
  std::span<float> weights = WORK.subspan(3 * block, block);
  std::span<float> products = WORK.subspan(4 * block, block);
  int n = NDIR;
  int status = 0;
  // IOPT = 2 makes the weights a density per radian, which suits the integration over direction
  // below. n goes by reference because ISPR = 0 cuts it to 1, while the blocks keep the size NDIR.
  SIRFAC(ISPR, SPREAD, n, dirs, weights, 2, 0, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("UNDIR", 200, LUNIT, IERR);
    return;
  }
  const float first = DRDIR[0], last = DRDIR[NDRDIR - 1];
  for (int j = 0; j < n; ++j) {
    const float reduced = ANGRED(dirs[j]);
    bool accepted = false;
    // The table may start at any angle, so the direction is also tried a turn up and a turn down.
    // For a table from 180 to 540 degrees, a reduced direction of 30 fails and 390 is taken.
    for (float d : {reduced, reduced + kTwoPi, reduced - kTwoPi}) {
      if (d >= first - kTol && d <= last + kTol) {
        dirs[j] = d;
        accepted = true;
        break;
      }
    }
    if (!accepted) {
      unit_write(LUNIT, Line()
                            .X(5)
                            .A("Calculations for wave direction: ")
                            .E(reduced * kDeg, 11, 4)
                            .A(" deg.")
                            .str());
      unit_write(LUNIT, Line()
                            .X(5)
                            .A("Coefficients given from ")
                            .E(first * kDeg, 11, 4)
                            .A(" to ")
                            .E(last * kDeg, 11, 4)
                            .A(" degrees")
                            .str());
      IERR = -1;
      ERRWAR("UNDIR", 300, LUNIT, IERR);
      return;
    }
    // Only a direction accepted through the tolerance can exceed last. In a full-circle table it
    // is moved to the matching place just above first, so that the interpolation stays inside the
    // table.
    if (dirs[j] > last && dirs[j] - kTwoPi > first) dirs[j] -= kTwoPi;
  }
  // The integration runs over an increasing sequence: a direction below its
  // predecessor is taken a turn higher (in the sines block, which is free).
  std::span<float> abscissae = WORK.subspan(block, block);
  // Directions 330, 350, 10 become 330, 350, 370 here. dirs keeps the unshifted values, since the
  // interpolation needs them within the table.
  for (int j = 0; j < n; ++j) {
    abscissae[j] = dirs[j];
    if (j > 0 && abscissae[j] < abscissae[j - 1]) abscissae[j] += kTwoPi;
  }
  for (int k = 0; k < NFRQ; ++k) {
    // The table is stored by columns, one per frequency: with NDRDIR = 5, k = 2 starts at element
    // 10.
    const auto column =
        TABLE.subspan(static_cast<std::size_t>(k) * static_cast<std::size_t>(NDRDIR));
    for (int j = 0; j < n; ++j) {
      float coefficient = 0.0F, slope = 0.0F;
      LINT1(DRDIR, column, NDRDIR, NDRDIR, dirs[j], coefficient, slope, LUNIT, status);
      if (status < 0) {
        // Results of the frequencies before this one are already written and stay in RESULT.
        IERR = -1;
        ERRWAR("UNDIR", 400, LUNIT, IERR);
        return;
      }
      products[j] = weights[j] * coefficient;
    }
    if (n == 1) {
      // One direction leaves no interval to integrate over; its weight of 1 makes the product the
      // coefficient itself.
      RESULT[k] = products[0];
      continue;
    }
    const int counts[1] = {n};
    NUMINT(1, counts, abscissae, products, RESULT[k], IMETH, 0, LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("UNDIR", 500, LUNIT, IERR);
      return;
    }
  }
}

}  // namespace tendra
