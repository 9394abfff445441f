/*
 * Finds added-mass coefficients on frequency curves and writes the added mass per length into the
 * model's data. One path goes from an element's segment to a curve and interpolates on it with
 * CALCCA. The other, UPDTAM, takes coefficients already stored in the run and puts the masses into
 * both the cross-section records and the element coefficients, so that the two agree in the
 * direction being analysed.
 */
#include "viv_module/response/added_mass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "database/array_views.h"
#include "viv_module/response/key_parameters.h"
#include "viv_module/response/response_steps.h"

namespace tendra {

namespace {

// The curves are paired by index with their ordinates, and the frequencies must increase for the
// interval search.
constexpr std::array<float, 12> kCrossFlowCaFhat{0.0F,  0.15F, 0.16F, 0.17F, 0.18F, 0.2F,
                                                 0.21F, 0.24F, 0.27F, 0.33F, 0.4F,  0.5F};
constexpr std::array<float, 12> kCrossFlowCa{-0.6F, -0.6F, -0.3F, 1.7F, 2.0F, 2.2F,
                                             2.0F,  1.7F,  1.5F,  1.2F, 1.0F, 1.0F};
constexpr std::array<float, 13> kInLineCaFhat{0.2F,  0.28F, 0.3F, 0.31F, 0.37F, 0.42F, 0.46F,
                                              0.49F, 0.53F, 0.6F, 0.7F,  0.8F,  0.9F};
constexpr std::array<float, 13> kInLineCa{0.0F,  0.0F, 0.2F,   0.3F,  0.45F, 0.6F, 0.8F,
                                          0.9F,  0.95F, 1.0F,  1.005F, 1.01F, 1.02F};
constexpr double kAddedMassPi = 3.14159265358979323846;

}  // namespace

double CALCCA(double fhat, std::span<const float> x, std::span<const float> y, int n) {
  // The count is cut to the shorter span, and an empty curve gives 0.
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
  if (n < 1) return 0.0;
  const std::size_t last = static_cast<std::size_t>(n - 1);
  if (fhat <= x[0]) return y[0];
  if (fhat >= x[last]) return y[last];
  for (std::size_t i = 0; i < last; ++i) {
    // Both ends are included, so a value on a shared point is taken by the earlier interval. A
    // repeated abscissa therefore never leads to a division by a zero width.
    if (x[i] <= fhat && fhat <= x[i + 1]) {
      // On the cross-flow curve fhat = 0.165 lies halfway between 0.16 and 0.17, so Ca = -0.3 +
      // 0.5 * 2.0 = 0.7.
      const double t = (fhat - x[i]) / (static_cast<double>(x[i + 1]) - x[i]);
      return static_cast<float>(y[i] + t * (static_cast<double>(y[i + 1]) - y[i]));
    }
  }
  return y[last];
}

double added_mass_coefficient(const VIV_GROUP_TABLE& table, int iseg, int type, double fhat) {
  if (type == 2) {
    return CALCCA(fhat, kInLineCaFhat, kInLineCa, static_cast<int>(kInLineCa.size()));
  }
  const VivSectionProperties& sec = table.sections;
  const int id = iseg >= 1 && iseg <= sec.NSEGP ? sec.at(iseg, 3) : 0;
  if (id > 0) {
    const VivAddedMassCurves& am = table.added_mass;
    // Counts down so that the last definition of a number wins; the smaller size keeps c valid in
    // both lists.
    for (std::size_t c = std::min(am.ids.size(), am.curves.size()); c-- > 0;) {
      if (am.ids[c] != id) continue;
      const int n = c < am.points.size() ? am.points[c] : static_cast<int>(am.curves[c].x.size());
      return CALCCA(fhat, am.curves[c].x, am.curves[c].y, n);
    }
  }
  return CALCCA(fhat, kCrossFlowCaFhat, kCrossFlowCa, static_cast<int>(kCrossFlowCa.size()));
}

void CADMCO(VivAnalysis& run, float fhat, int k, float& Ca, int& IERR) {
  IERR = 0;
  const VivLineData line = viv_line_data(run);
  Ca = static_cast<float>(
      added_mass_coefficient(run.table, line.segment(k), run.table.control.response_type, fhat));
}

void UPDTAM(VivAnalysis& run, int j, int& IERR) {
  IERR = 0;
  const ArrayViews a(run.IWA);
  const VivLineData line = viv_line_data(run);
  const int dof = run.VIVCTL[9];
  // Only the two local normal directions have an added-mass word; for another value the model data
  // stay as they are.
  if (dof != 2 && dof != 3) return;
  const std::span<float> RASEDA = a.reals(27);
  const std::span<const std::int32_t> IPAIR = a.ints(390);
  const std::span<double> COEF = a.dbls(392);
  const std::span<const float> RKEY = a.reals(60);
  const double rho = RKEY.size() >= 2 ? RKEY[1] : 0.0;
  const std::size_t nel = static_cast<std::size_t>(std::max(run.NEL, 0));
  for (int k = 1; k <= run.NEL; ++k) {
    // Elements with positive z keep their present mass; z = 0 still gets added mass.
    if (line.z(k) > 0.0) continue;
    const int e = line.elements[static_cast<std::size_t>(k - 1)];
    const std::size_t ie = static_cast<std::size_t>(e - 1);
    const int s = e >= 1 && ie < line.IASNC.size() ? line.IASNC[ie] : 0;
    if (s < 1) continue;
    // One block of nel coefficients per j, both counted from 1: j = 2, k = 3 and nel = 100 read
    // index 102.
    const double Ca = run.added_mass[static_cast<std::size_t>(j - 1) * nel + static_cast<std::size_t>(k - 1)];
    const double D = line.diameter(k);
    // Ca = 1, rho = 1025 and D = 0.5 give about 201.3 per unit length.
    const double ma = Ca * rho * kAddedMassPi * D * D / 4.0;
    // Word 12 of the cross-section record and value 8 of the element's
    // coefficients are the local-y normal added mass, 13 and 9 local z.
    const std::size_t w = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(line.NRDATS) +
                          static_cast<std::size_t>(dof == 2 ? 11 : 12);
    if (w < RASEDA.size()) RASEDA[w] = static_cast<float>(ma);
    // The second word of the element's pair is the start of its coefficients, counted from 1. A
    // start below 1 makes c wrap around, so it is tested before c is used.
    const std::size_t p = 2 * ie + 1;
    const int start = p < IPAIR.size() ? IPAIR[p] : 0;
    const std::size_t c = static_cast<std::size_t>(start - 1) + static_cast<std::size_t>(dof == 2 ? 7 : 8);
    if (start >= 1 && c < COEF.size()) COEF[c] = ma;
  }
}

}  // namespace tendra
