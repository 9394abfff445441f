#include "viv_module/frequency_iteration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr double kIterTwoPi = 6.283185307179586;
constexpr double kIterTolerance = 0.01;  // rad/s
constexpr int kIterUpdates = 20;
constexpr float kIterConstantSpan = 0.0001F;
// Below this |U St| the element is in still water: f_hat is then taken as
// 1.0 while the frequency is iterated and as 1.5 for the response.
constexpr double kIterTinyUSt = 2.2250738585072014E-307;
constexpr float kIterStillWaterFhat = 1.0F;
constexpr double kIterResponseUSt = 0.001;
constexpr float kIterResponseStillWaterFhat = 1.5F;
// The smallest and largest coefficient of the built-in added-mass curves.
constexpr float kCrossFlowCaMin = -0.6F, kCrossFlowCaMax = 2.2F;
constexpr float kInLineCaMin = 0.0F, kInLineCaMax = 1.02F;

void iter_console(int unit, const Line& l) {
  unit_write(unit, l.str());
}

}  // namespace

bool added_mass_is_constant(const VIV_GROUP_TABLE& table, int lpri) {
  const int type = table.control.response_type;
  const VivSectionProperties& sec = table.sections;
  const VivAddedMassCurves& am = table.added_mass;
  float lo = 0.0F, hi = 0.0F;
  bool constant = true;
  for (int s = 1; s <= sec.NSEGP; ++s) {
    if (type == 1) {
      const int p = sec.at(s, 3);
      if (p == 0) {
        lo = kCrossFlowCaMin;
        hi = kCrossFlowCaMax;
      } else {
        for (std::size_t c = 0; c < am.ids.size() && c < am.curves.size(); ++c) {
          if (am.ids[c] != p) continue;
          const std::vector<float>& ca = am.curves[c].y;
          if (!ca.empty()) {
            lo = hi = ca.front();
            for (const float v : ca) {
              if (v < lo) lo = v;
              if (v > hi) hi = v;
            }
          }
          break;
        }
      }
    } else if (type == 2) {
      lo = kInLineCaMin;
      hi = kInLineCaMax;
    }
    if (hi - lo > kIterConstantSpan) {
      constant = false;
      break;
    }
  }
  unit_write(lpri, "");
  if (constant) {
    unit_write(lpri, "    Added mass is constant. All response frequencies and");
    unit_write(lpri, "    mode shapes are found in a single eigenvalue analysis.");
  } else {
    unit_write(lpri, "    Added mass is not constant. Eigenvalue iterations");
    unit_write(lpri, "    will be preformed to find the response frequencies");
    unit_write(lpri, "    and mode shapes");
  }
  unit_write(lpri, "");
  return constant;
}

namespace {

// The shared state of the iteration over one run.
struct FrequencyIteration {
  VivAnalysis& r;
  const VivSteps& steps;
  int& label;
  int& IERR;
  int lcon;
  bool constant = false;

  bool fail(int at) {
    label = at;
    IERR = -1;
    return false;
  }

  std::size_t col(int j, std::size_t n) const { return static_cast<std::size_t>(j - 1) * n; }

  // f_hat of the element at position k for frequency f (Hz).
  float element_fhat(int k, double f, double tiny, float still) const {
    const int e = r.elements[static_cast<std::size_t>(k - 1)];
    const double D = r.diameter[static_cast<std::size_t>(e - 1)];
    const double ust = r.normal_current[static_cast<std::size_t>(k - 1)] *
                       r.strouhal[static_cast<std::size_t>(k - 1)];
    return std::fabs(ust) >= tiny ? static_cast<float>(0.2 * f * D / ust) : still;
  }

  // Steps b and c: the added mass of trial frequency f (Hz) of column j.
  bool update_added_mass(int j, double f) {
    const std::size_t nel = static_cast<std::size_t>(r.NEL);
    for (int k = 1; k <= r.NEL; ++k) {
      const float fh = element_fhat(k, f, kIterTinyUSt, kIterStillWaterFhat);
      float ca = 0.0F;
      steps.CADMCO(r, fh, k, ca, IERR);
      if (IERR != 0) return fail(7000);
      r.added_mass[col(j, nel) + static_cast<std::size_t>(k - 1)] = ca;
    }
    steps.UPDTAM(r, j, IERR);
    return IERR == 0 || fail(7000);
  }

  bool eigen_analysis(int number) {
    steps.VIVEIG(r, number, IERR);
    if (IERR != 0) return fail(7000);
    int modes = 0;
    steps.RAREIG(r, modes, IERR);
    if (IERR != 0) return fail(7000);
    steps.NOREIG(r, IERR);
    if (IERR != 0) return fail(7000);
    return true;
  }

  // The natural frequency of mode MODE(j) of the last analysis; false for
  // a mode that analysis does not have.
  bool natural_frequency(int j, double& X) const {
    const int m = r.MODE[static_cast<std::size_t>(j - 1)];
    if (m < 1 || static_cast<std::size_t>(m) > r.eigenvalues.size()) return false;
    X = r.eigenvalues[static_cast<std::size_t>(m - 1)];
    return true;
  }

  void frequency_array_error() {
    unit_write(r.lpri, "   *** Error in frequency arrays ***");
    unit_write_empty(r.lpri, 2);
  }

  bool iterate(int j) {
    double F = r.F0[static_cast<std::size_t>(j - 1)];
    int n = 0;
    bool converged = false;
    unit_write_empty(lcon, 2);
    iter_console(lcon, Line().X(6).A("Frequency no ........: ").I(j, 2));
    iter_console(lcon, Line().X(6).A("--------------------------"));
    const bool analyse = j == 1 || !constant;
    double X = 0.0;
    for (;;) {
      ++n;
      const double f = F / kIterTwoPi;
      r.f_hz[static_cast<std::size_t>(j - 1)] = f;
      iter_console(lcon, Line()
                             .X(8)
                             .A("Iteration no. ")
                             .I(n - 1, 2)
                             .X(4)
                             .A("Frequency : ")
                             .F(f, 10, 5)
                             .A(" (Hz)."));
      if (!update_added_mass(j, f)) return false;
      if (!analyse) {
        const std::size_t m = static_cast<std::size_t>(r.mass_terms);
        std::copy_n(r.mass.begin(), m, r.mass.begin() + static_cast<std::ptrdiff_t>(col(j, m)));
        converged = true;
        if (!natural_frequency(j, X)) return frequency_error();
        break;
      }
      if (!eigen_analysis(constant ? -j : j)) return false;
      if (!natural_frequency(j, X)) return frequency_error();
      if (std::fabs(F - X) < kIterTolerance || constant) {
        converged = true;
        break;
      }
      if (n > kIterUpdates) break;
      // Up by the whole difference first, then a half, a third ...; down
      // always by half of it.
      F = X > F ? F + (X - F) / n : F + 0.5 * (X - F);
    }
    return finish(j, X, n, converged);
  }

  bool frequency_error() {
    frequency_array_error();
    return fail(7200);
  }

  bool finish(int j, double X, int n, bool converged) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    r.omega[jj] = X;
    const std::size_t nn = static_cast<std::size_t>(r.VIVCTL[0]);
    const std::size_t m = static_cast<std::size_t>(r.MODE[jj] - 1);
    if ((m + 1) * nn > r.eigenvectors.size()) return frequency_error();
    std::copy_n(r.eigenvectors.begin() + static_cast<std::ptrdiff_t>(m * nn), nn,
                r.mode_shapes.begin() + static_cast<std::ptrdiff_t>(col(j, nn)));
    // The j-th mode in the VIV plane among all modes of the analysis.
    int found = 0;
    std::size_t mode = 0;
    for (std::size_t i = 0; i < r.mode_flags.size(); ++i) {
      if (r.mode_flags[i] == 1 && ++found == j) {
        mode = i;
        break;
      }
    }
    const std::size_t c3 = 3 * static_cast<std::size_t>(r.VIVCTL[0]);
    if (found < j || (mode + 1) * c3 > r.mode_components.size()) return frequency_error();
    std::copy_n(r.mode_components.begin() + static_cast<std::ptrdiff_t>(mode * c3), c3,
                r.mode_plot.begin() + static_cast<std::ptrdiff_t>(col(j, c3)));
    unit_write(lcon, "");
    iter_console(lcon, Line()
                           .X(8)
                           .A("Natural frequency ............: ")
                           .F(r.F0[jj] / kIterTwoPi, 10, 5)
                           .A(" (Hz)."));
    iter_console(lcon, Line()
                           .X(8)
                           .A("Response frequency ...........: ")
                           .F(X / kIterTwoPi, 10, 5)
                           .A(" (Hz)."));
    iter_console(lcon, Line().X(8).A(converged ? "Converged after" : "NOT converged after")
                           .I(n, 6)
                           .A(" iterations"));
    if (converged) {
      iter_console(lcon, Line().X(8).A(std::string(51, '=')));
    } else {
      iter_console(r.lpri, Line().X(8).A("WARNING: Frequency").I(j, 6));
      iter_console(r.lpri, Line().X(8).A("did NOT converge after").I(n, 6).A(" iterations"));
      unit_write_empty(r.lpri, 2);
    }
    const std::size_t nel = static_cast<std::size_t>(r.NEL);
    for (int k = 1; k <= r.NEL; ++k) {
      r.fhat[col(j, nel) + static_cast<std::size_t>(k - 1)] =
          element_fhat(k, X / kIterTwoPi, kIterResponseUSt, kIterResponseStillWaterFhat);
    }
    return true;
  }
};

}  // namespace

void iterate_response_frequencies(VivAnalysis& run, int& label, int& IERR) {
  FrequencyIteration it{run, viv_steps(), label, IERR, run.lcon};
  it.constant = added_mass_is_constant(run.table, run.lpri);
  unit_write(run.lcon, "");
  unit_write(run.lcon, "    Iteration to identify response frequency ......");
  for (int j = 1; j <= run.NFREQ; ++j) {
    if (!it.iterate(j)) return;
  }
}

}  // namespace tendra
