// The two routes to the element forces on a real model: a vertical riser
// without axial force, written by kavrin and losteg, its analysis run in
// this process with stand-in eigen, excitation and response steps that hand
// the force steps one response column. The element stiffness that the
// formation gives and the curvature of the beam shape functions must give
// the same end forces there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "viv_module/analysis_driver.h"
#include "viv_module/fatigue/fatigue_steps.h"
#include "viv_module/tests/viv_input_run.h"
#include "viv_module/tests/viv_statics.h"
#include "viv_module/viv_analysis.h"

namespace tendra::test::element_forces_run_test {
namespace {

using viv_statics::edited;
using viv_statics::example;
using viv_statics::Statics;

// Neutrally buoyant, set in its stressfree length and in a current too weak
// to bend it: no axial force anywhere.
const Statics& slack_riser() {
  static const Statics s(edited(example("viv_riser.inp"),
                                {{"  0.140    0.0707", "  0.0724675 0.0707"},
                                 {"  0.0            0.0  -10.3", "  0.0            0.0  -10.0"},
                                 {"15     144.7", "15     145.0"},
                                 {"  0.0     0.0        1.0", "  0.0     0.0        0.00005"},
                                 {"  -300.0  0.0        0.2", "  -300.0  0.0        0.00005"}}),
                         example("viv_riser_static.inp"));
  return s;
}

// The bundled catenary riser in its static state without current.
const Statics& catenary() {
  static const Statics s(example("catenary_riser.inp"), example("catenary_riser_static.inp"));
  return s;
}

// The fixed-end moments of a uniform load q along an element of length L:
// q L^2 / 12 about the axis normal to the load's part across the element,
// of opposite signs at the two ends.
struct FixedEnd {
  double about_y = 0.0, about_z = 0.0;
};

struct ForceRun {
  int ierr = 99;
  std::vector<double> amplitudes, records;
  int nel = 0;
  std::string report;
  // Per line position: the fixed-end moments of the net weight when both
  // nodes lie under water, else none.
  std::vector<std::optional<FixedEnd>> fixed;
};

std::vector<std::optional<FixedEnd>> fixed_end_moments(VivAnalysis& r) {
  const ArrayViews a(r.IWA);
  const auto mnpc = a.ints(17), mpmnpc = a.ints(18), iasnc = a.ints(31);
  const auto xyz = a.dbls(40), raelda = a.dbls(30), trans = a.dbls(86);
  const auto rsegd = a.reals(27);
  const int nrdats = INGET1(r.IWA, 15, 3), nredat = INGET1(r.IWA, 15, 6);
  std::vector<std::optional<FixedEnd>> out;
  for (int k = 1; k <= r.NEL; ++k) {
    const std::size_t e = static_cast<std::size_t>(r.elements[static_cast<std::size_t>(k - 1)] - 1);
    const std::size_t p = static_cast<std::size_t>(mpmnpc[e] - 1);
    const double z1 = xyz[3 * static_cast<std::size_t>(mnpc[p] - 1) + 2];
    const double z2 = xyz[3 * static_cast<std::size_t>(mnpc[p + 1] - 1) + 2];
    if (z1 >= 0.0 || z2 >= 0.0) {
      out.emplace_back();
      continue;
    }
    const std::size_t seg = static_cast<std::size_t>(iasnc[e] - 1);
    const double q = rsegd[seg * static_cast<std::size_t>(nrdats) + 21] -
                     rsegd[seg * static_cast<std::size_t>(nrdats) + 22];
    const double L = raelda[e * static_cast<std::size_t>(nredat)];
    // Components across the element of the load -q along global z: rows 2
    // and 3 of T, third column.
    const double qy = -q * trans[9 * e + 7], qz = -q * trans[9 * e + 8];
    out.push_back(FixedEnd{std::fabs(qz) * L * L / 12.0, std::fabs(qy) * L * L / 12.0});
  }
  return out;
}

// The example's input without its series file, which only the curvature
// route can write.
std::string input_without_series() {
  return edited(example("viv_riser_viv.inp"), {{"4711 1 curvature.ts", "4711 0 curvature.ts"}});
}

// The analysis with IOPFRC `route` on `statics` and `input`; the force steps
// are the module's own. The response column is purely imaginary when
// `imaginary` is set.
ForceRun run_forces(int route, const Statics& statics = slack_riser(),
                    const std::string& input = input_without_series(),
                    bool imaginary = false) {
  ForceRun out;
  VivInputRun in = viv_input_run(input);
  EXPECT_EQ(in.ierr, 0);
  in.table.response.IOPFRC = route;
  VivSteps s = viv_steps();
  s.VIVEIG = [](VivAnalysis& r, int, int&) {
    r.VIVCTL[2] = 3;
    r.mode_flags.assign(3, 1);
    r.mode_components.assign(3 * static_cast<std::size_t>(r.VIVCTL[0]) * 3, 0.0);
  };
  s.RAREIG = [](VivAnalysis& r, int& m, int&) {
    m = 3;
    r.eigenvalues = {1.0, 2.0, 3.0};
    r.eigenvectors.assign(static_cast<std::size_t>(r.VIVCTL[0]) * 3, 0.1);
  };
  s.NOREIG = [](VivAnalysis&, int&) {};
  s.INIVIV = [](VivAnalysis& r, int&) {
    r.VIVCTL[8] = 1;
    r.F0 = {1.0};
    r.MODE = {1};
    r.strouhal.assign(static_cast<std::size_t>(r.NEL), 0.2);
  };
  s.CADMCO = [](VivAnalysis&, float, int, float& ca, int&) { ca = 1.0F; };
  s.UPDTAM = [](VivAnalysis&, int, int&) {};
  s.CALEXP = [](VivAnalysis& r, int&) { r.VIVCTL[10] = 1; };
  s.PLTMOD = [](VivAnalysis&, int&) {};
  // One response column over every equation: smooth in the equation number,
  // so that every dof of every element moves.
  s.VIVRES = [imaginary](VivAnalysis& r, int&) {
    r.VIVCTL[16] = 1;
    r.IDX[0] = 1;
    r.omega[0] = 2.0;
    for (int eq = 1; eq <= r.NEQ; ++eq) {
      const std::size_t at = 2 * static_cast<std::size_t>(eq - 1);
      r.responses[at] = imaginary ? 0.0 : 1e-2 * std::sin(0.37 * eq);
      r.responses[at + 1] = 1e-2 * std::cos(0.91 * eq);
    }
  };
  s.VIVFAT = [&out](VivAnalysis& r, int&) {
    out.amplitudes = r.forces;
    out.records = r.force_records;
    out.nel = r.NEL;
    out.fixed = fixed_end_moments(r);
  };
  s.crvtsprn = [](VivAnalysis&, int&) {};
  s.VIVDRG = [](VivAnalysis&, int&) {};
  set_array_placement(ArrayPlacement::kUnpaired);
  set_viv_steps(s);
  UnitCapture print(INSPAR(2));
  UnitOpen da;
  da.status = kOpenReadOnly;
  da.direct = true;
  da.formatted = false;
  da.recl_words = 128;
  EXPECT_EQ(unit_open(INSPAR(26), statics.system(), da), 0);
  WorkArray wa(3000000);
  std::array<float, 10> slots{};
  VIVADM(wa.words(), in.table, 3000000, slots, INSPAR(2), out.ierr);
  std::remove(viv_key_results_name(unit_file_name(INSPAR(2))).c_str());
  unit_close(INSPAR(26));
  reset_viv_steps();
  set_array_placement(ArrayPlacement::kPaired);
  if (out.ierr != 0) {
    for (const std::string& l : print.lines()) out.report += l + "\n";
  }
  return out;
}

TEST(ElementForceRoutes, AgreeOnABeamWithoutAxialForce) {
  ASSERT_TRUE(slack_riser().ran()) << slack_riser().report();
  const ForceRun stiffness = run_forces(0), curvature = run_forces(1);
  ASSERT_EQ(stiffness.ierr, 0) << stiffness.report;
  ASSERT_EQ(curvature.ierr, 0) << curvature.report;
  ASSERT_GT(stiffness.nel, 0);
  ASSERT_EQ(stiffness.amplitudes.size(), curvature.amplitudes.size());
  const std::size_t n = 6 * static_cast<std::size_t>(stiffness.nel);
  ASSERT_LE(n, stiffness.amplitudes.size());
  // Each quantity (axial force, moment about y, moment about z) against the
  // largest of its kind along the line.
  std::array<double, 3> largest{};
  for (std::size_t i = 0; i < n; ++i) {
    largest[i % 3] = std::max(largest[i % 3], curvature.amplitudes[i]);
  }
  for (const double l : largest) ASSERT_GT(l, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(stiffness.amplitudes[i], curvature.amplitudes[i], 1e-8 * largest[i % 3])
        << "element " << (i % (3 * stiffness.nel)) / 3 + 1 << ", end "
        << i / (3 * stiffness.nel) + 1 << ", quantity " << i % 3 + 1;
  }
}

TEST(ElementForceRoutes, TheStiffnessRouteLeavesTheStaticFixedEndMomentsOutOnAnInclinedLine) {
  ASSERT_TRUE(catenary().ran()) << catenary().report();
  const ForceRun run = run_forces(
      0, catenary(),
      edited(input_without_series(), {{"VIVRIS STAT01 SHEAR", "CATRIS STAT01 STORM"}}), true);
  ASSERT_EQ(run.ierr, 0) << run.report;
  ASSERT_EQ(run.fixed.size(), static_cast<std::size_t>(run.nel));
  int checked = 0;
  for (int k = 1; k <= run.nel; ++k) {
    const std::optional<FixedEnd>& f = run.fixed[static_cast<std::size_t>(k - 1)];
    if (!f) continue;
    ++checked;
    // A purely imaginary response has purely imaginary moments: the
    // fixed-end moments of the weight across the inclined element (q L^2 /
    // 12) belong to the static state, not to the response amplitude, and
    // stay out of the real parts, pairs 5 (about y) and 6 (about z) of each
    // end.
    const std::size_t rec = 24 * static_cast<std::size_t>(k - 1);
    const double scale = 1e-9 * std::max({f->about_y, f->about_z, 1e-6});
    for (const std::size_t w : {8, 10, 20, 22}) EXPECT_NEAR(run.records[rec + w], 0.0, scale) << k;
    // The axial force has no static part.
    EXPECT_EQ(run.records[rec], 0.0) << k;
  }
  EXPECT_GT(checked, run.nel / 2);
}

}  // namespace
}  // namespace tendra::test::element_forces_run_test
