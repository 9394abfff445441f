// The response analysis as the analysis driver runs it on the vertical
// riser example's system file, the steps before it faked: every node held
// by a spring of its own in place of the eigen analysis's stiffness, one
// frequency excited over the whole line. The analysis reads the model
// through the driver's record and reports its frequency; without the
// stiffness it refuses to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/work_array.h"
#include "viv_module/analysis_driver.h"
#include "viv_module/response/response_steps.h"
#include "viv_module/tests/viv_input_run.h"
#include "viv_module/tests/viv_statics.h"
#include "viv_module/viv_analysis.h"

namespace tendra::test::viv_response_run_test {
namespace {

using Lines = std::vector<std::string>;
using viv_statics::riser_statics;

// The steps before and after the response analysis; `springs` gives the
// stiffness a diagonal of that value, 0 leaves it out.
VivSteps faked_steps(double springs) {
  VivSteps s;
  s.VIVEIG = [springs](VivAnalysis& r, int, int& e) {
    e = 0;
    r.VIVCTL[2] = 2;
    r.mode_flags.assign(2, 1);
    r.mode_components.assign(3 * static_cast<std::size_t>(r.VIVCTL[0]) * 2, 0.5);
    if (springs <= 0.0) return;
    const auto msky = ArrayViews(r.IWA).ints(25);
    r.stiffness.assign(static_cast<std::size_t>(r.NSKY), 0.0);
    for (int j = 1; j <= r.NEQ; ++j)
      r.stiffness[static_cast<std::size_t>(msky[static_cast<std::size_t>(j - 1)] - 1)] = springs;
  };
  s.RAREIG = [](VivAnalysis& r, int& m, int& e) {
    e = 0;
    m = 2;
    r.eigenvalues = {1.0, 2.0};
    const std::size_t nn = static_cast<std::size_t>(r.VIVCTL[0]);
    r.eigenvectors.assign(2 * nn, 0.0);
    for (std::size_t k = 0; k < nn; ++k) r.eigenvectors[k] = r.eigenvectors[nn + k] = 1.0 + k % 3;
  };
  s.NOREIG = [](VivAnalysis&, int& e) { e = 0; };
  s.INIVIV = [](VivAnalysis& r, int& e) {
    e = 0;
    r.VIVCTL[8] = 1;
    r.F0 = {1.0};
    r.MODE = {1};
    r.strouhal.assign(static_cast<std::size_t>(r.NEL), 0.2);
    double d = 0.0;
    for (int k = 1; k <= r.NEL; ++k)
      d += r.diameter[static_cast<std::size_t>(r.elements[static_cast<std::size_t>(k - 1)] - 1)];
    r.key_statistics[1] = d / r.NEL;
  };
  s.CADMCO = [](VivAnalysis&, float, int, float& ca, int& e) {
    e = 0;
    ca = 1.0F;
  };
  s.UPDTAM = [](VivAnalysis&, int, int& e) { e = 0; };
  s.CALEXP = [](VivAnalysis& r, int& e) {
    e = 0;
    r.VIVCTL[10] = 1;
    r.zone_indicator.assign(static_cast<std::size_t>(r.NEL) * r.NFREQ, 0);
    r.excitation_order.assign(static_cast<std::size_t>(r.NFREQ), 0);
    r.excitation_order[0] = 1;
    // The response reads f_hat at the built-in curve's peak.
    std::fill(r.fhat.begin(), r.fhat.end(), 0.172F);
  };
  s.PLTMOD = [](VivAnalysis&, int& e) { e = 0; };
  s.VIVRES = [](VivAnalysis& r, int& e) { VIVRES(r, e); };
  for (auto slot : {&VivSteps::CRVTRE, &VivSteps::VIVELF, &VivSteps::ELFCRV, &VivSteps::VIVFAT,
                    &VivSteps::crvtsprn, &VivSteps::VIVDRG}) {
    s.*slot = [](VivAnalysis&, int& e) { e = 0; };
  }
  return s;
}

struct ResponseRun {
  int ierr = 99;
  Lines print, kvx;
  explicit ResponseRun(double springs) {
    const viv_statics::Statics& statics = riser_statics();
    EXPECT_TRUE(statics.ran()) << statics.report();
    VivInputRun in = viv_input_run(viv_statics::example("viv_riser_viv.inp"));
    EXPECT_EQ(in.ierr, 0);
    in.table.response.IFRIT = 1;
    set_viv_steps(faked_steps(springs));
    TempDir dir("viv_response_run");
    UnitCapture out(INSPAR(2));
    UnitOpen da;
    da.status = kOpenReadOnly;
    da.direct = true;
    da.formatted = false;
    da.recl_words = 128;
    EXPECT_EQ(unit_open(INSPAR(26), statics.system(), da), 0);
    const std::string kvx_name = viv_key_results_name(unit_file_name(INSPAR(2)));
    WorkArray wa(3000000);
    std::array<float, 10> slots{};
    VIVADM(wa.words(), in.table, 3000000, slots, INSPAR(2), ierr);
    print = out.lines();
    kvx = viv_statics::lines_of(viv_statics::read_text(kvx_name));
    std::filesystem::remove(kvx_name);
    unit_close(INSPAR(26));
    reset_viv_steps();
  }
  bool printed(const std::string& line) const {
    return std::find(print.begin(), print.end(), line) != print.end();
  }
};

TEST(VivResponseRun, ReadsTheModelThroughTheDriversRecord) {
  const ResponseRun run(10.0);
  EXPECT_EQ(run.ierr, 0);
  EXPECT_TRUE(run.printed("!  DAMPING FOR FREQUENCY            !"));
  EXPECT_TRUE(run.printed("!  CONVERGENCE OVERVIEW             !"));
  EXPECT_FALSE(
      run.printed("  The response analysis lacks data of the model or of the earlier steps."));
  // The frequency's response reaches the key-results file.
  EXPECT_TRUE(std::any_of(run.kvx.begin(), run.kvx.end(), [](const std::string& l) {
    return l.rfind("MATRIX    VIV response freq.  1", 0) == 0;
  }));
}

TEST(VivResponseRun, WithoutTheStiffnessTheAnalysisRefusesToStart) {
  const ResponseRun run(0.0);
  EXPECT_EQ(run.ierr, -1);
  EXPECT_TRUE(
      run.printed("  The response analysis lacks data of the model or of the earlier steps."));
  EXPECT_FALSE(run.printed("!  DAMPING FOR FREQUENCY            !"));
}

}  // namespace
}  // namespace tendra::test::viv_response_run_test
