// The analysis driver over the vertical riser example's system file, with
// recording fakes for the eigen, excitation, response, force, fatigue and
// drag steps: the order of the calls, the model the steps are handed, the
// early normal ends without a VIV result file, the failures, and the END
// line of the key-results file on every path. Also the key-results name.
#include "viv_module/analysis_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "viv_module/tests/viv_input_run.h"
#include "viv_module/tests/viv_statics.h"
#include "viv_module/viv_analysis.h"

namespace tendra::test::analysis_driver_test {
namespace {

using Lines = std::vector<std::string>;
using viv_statics::riser_statics;

// What the fake steps do and what they saw.
struct Fakes {
  // Controls with defaults that give a complete run. `calexp` and `vivres` become the IERR of the
  // fakes of the same name, `excited` goes to VIVCTL(11) and `nresp` to VIVCTL(17). `nmodes` has
  // to stay above `nfreq` for the driver to go on past INIVIV, and `nresp` must not exceed
  // `nfreq`, or VIVRES would store an index below 1.
  int nmodes = 4, nfreq = 2, calexp = 0, excited = 2, vivres = 0, nresp = 2;
  // Prefix of the step name that is to fail; empty lets every step pass.
  std::string fail_at;
  std::vector<std::string> calls;
  // The model as INIVIV is handed it.
  std::array<std::int32_t, 20> vivctl{};
  // These start at 1.0, far above the tests' bounds, so a run in which INIVIV is never reached
  // cannot pass for one with a correct model.
  double arc_error = 1.0, current_error = 1.0, axis_error = 1.0;

  // Records the call and tells the fake whether to go on. On a failure it sets IERR to -1 and the
  // fake returns before touching the analysis; on success IERR is left as it came.
  bool step(const std::string& name, int& IERR) {
    // A run of consecutive CADMCO calls is recorded once, so the expected order does not depend on
    // how many coefficients are asked for in a row.
    if (name != "CADMCO" || calls.empty() || calls.back() != name) calls.push_back(name);
    // `rfind(..., 0) == 0` tests for a prefix. An empty prefix matches every name, hence the
    // second condition.
    if (name.rfind(fail_at, 0) == 0 && !fail_at.empty()) {
      IERR = -1;
      return false;
    }
    return true;
  }

  // The line as the steps are handed it, against the static state: arc
  // lengths against the summed element lengths, the normal current against
  // the part of the static nodal current normal to each element's axis
  // (current along x), and row VIVCTL(10) of each element's static
  // transformation along global y.
  void look_at_the_model(VivAnalysis& r) {
    // Copied before the INIVIV fake writes VIVCTL(9), so the tests see the values set by the
    // driver.
    vivctl = r.VIVCTL;
    const ArrayViews a(r.IWA);
    const auto raelda = a.dbls(30), cur = a.dbls(61), tracon = a.dbls(86), x = a.dbls(40);
    const auto mnpc = a.ints(17), mpmnpc = a.ints(18);
    // The stride between elements in array 30; the first value of each element is the length
    // summed below.
    const int nredat = INGET1(r.IWA, 15, 6);
    double s = 0.0;
    arc_error = current_error = axis_error = 0.0;
    // Nodes count from 1 and components from 0: node 2, component 1 is index 3 * 1 + 1 = 4.
    const auto at = [](std::span<const double> v, int node, int c) {
      return v[static_cast<std::size_t>(3 * (node - 1) + c)];
    };
    // Two numberings meet here: `k` is the position along the line and indexes the arrays of `r`,
    // while `e` is the element number and indexes the arrays of the static model.
    for (int k = 1; k <= r.NEL; ++k) {
      const int e = r.elements[static_cast<std::size_t>(k - 1)];
      s += raelda[static_cast<std::size_t>((e - 1) * nredat)];
      // `element_arc` has two values per element, and index 2k - 1 is the second one, the arc
      // length at the far end. For k = 1 that is index 1, compared with the first element's length
      // alone.
      arc_error = std::max(arc_error,
                           std::fabs(r.element_arc[static_cast<std::size_t>(2 * k - 1)] - s));
      // `p` is the 1-based place of the element's first node in `mnpc`, so the two end nodes are
      // at the 0-based indices p - 1 and p.
      const int p = mpmnpc[static_cast<std::size_t>(e - 1)];
      const int na = mnpc[static_cast<std::size_t>(p - 1)], nb = mnpc[static_cast<std::size_t>(p)];
      const double ux = (at(cur, na, 0) + at(cur, nb, 0)) / 2;
      const double dx = at(x, nb, 0) - at(x, na, 0), dy = at(x, nb, 1) - at(x, na, 1),
                   dz = at(x, nb, 2) - at(x, na, 2);
      // `tx` is the cosine between the element axis and the current. With tx = 0 (vertical) the
      // whole current is normal; with tx = 0.6 the normal part is 0.8 of it.
      const double tx = dx / std::sqrt(dx * dx + dy * dy + dz * dz);
      const double normal = std::fabs(ux) * std::sqrt(1.0 - tx * tx);
      current_error = std::max(
          current_error, std::fabs(r.normal_current[static_cast<std::size_t>(k - 1)] - normal) /
                             std::fabs(ux));
      const int row = r.VIVCTL[9];
      // The nine values of an element are read column by column, so m + 3 is the chosen row in the
      // second column, global y. For element 1 and row 2, m = 1 and the value is at index 4. The
      // outer difference uses the absolute value because the axis may point either way.
      const std::size_t m = static_cast<std::size_t>(9 * (e - 1) + row - 1);
      axis_error = std::max(axis_error, std::fabs(std::fabs(tracon[m + 3]) - 1.0));
    }
  }

  // The lambdas hold `this`, so the Fakes object has to outlive their installation; DriverRun
  // installs and resets them within its constructor.
  VivSteps steps() {
    VivSteps s;
    // The pass number becomes part of the recorded name, which lets a test tell the eigen passes
    // apart and make just one of them fail.
    s.VIVEIG = [this](VivAnalysis& r, int n, int& e) {
      if (!step("VIVEIG " + std::to_string(n), e)) return;
      r.VIVCTL[2] = nmodes;
      r.mode_flags.assign(static_cast<std::size_t>(nmodes), 1);
      r.mode_components.assign(3 * static_cast<std::size_t>(r.VIVCTL[0] * nmodes), 0.5);
    };
    s.RAREIG = [this](VivAnalysis& r, int& m, int& e) {
      if (!step("RAREIG", e)) return;
      m = nmodes;
      r.eigenvalues.clear();
      // The eigenvalues 2, 4, 6, 8 are the same on every pass, and the first two equal the F0 that
      // the INIVIV fake sets, so the frequencies do not move during the iteration.
      for (int k = 1; k <= nmodes; ++k) r.eigenvalues.push_back(2.0 * k);
      r.eigenvectors.assign(static_cast<std::size_t>(r.VIVCTL[0] * nmodes), 0.25);
    };
    s.NOREIG = [this](VivAnalysis&, int& e) { step("NOREIG", e); };
    s.INIVIV = [this](VivAnalysis& r, int& e) {
      if (!step("INIVIV", e)) return;
      look_at_the_model(r);
      r.VIVCTL[8] = nfreq;
      for (int j = 1; j <= nfreq; ++j) {
        r.F0.push_back(2.0 * j);
        r.MODE.push_back(j);
      }
      r.strouhal.assign(static_cast<std::size_t>(r.NEL), 0.2);
    };
    s.CADMCO = [this](VivAnalysis&, float, int, float& ca, int& e) {
      if (step("CADMCO", e)) ca = 1.0F;
    };
    s.UPDTAM = [this](VivAnalysis&, int, int& e) { step("UPDTAM", e); };
    s.CALEXP = [this](VivAnalysis& r, int& e) {
      if (!step("CALEXP", e)) return;
      // Set before the return code, so that a zero count of excited frequencies can be tried with
      // IERR 0 as well as a nonzero code with a positive count.
      r.VIVCTL[10] = excited;
      e = calexp;
    };
    s.PLTMOD = [this](VivAnalysis&, int& e) { step("PLTMOD", e); };
    s.VIVRES = [this](VivAnalysis& r, int& e) {
      if (!step("VIVRES", e)) return;
      r.VIVCTL[16] = nresp;
      // The indices run downwards: with nfreq = 2 and nresp = 2, IDX is 2, 1 and the response
      // values are 0.5, 1.0.
      for (int i = 1; i <= nresp; ++i) {
        r.IDX[static_cast<std::size_t>(i - 1)] = nfreq + 1 - i;
        r.response_values[static_cast<std::size_t>(i - 1)] = 0.5F * i;
      }
      e = vivres;
    };
    // The steps that need only be recorded share one signature, so a pointer to member can select
    // the slot to fill. Each lambda keeps its own copy of the name, since it is called long after
    // the loop has ended.
    for (auto [name, slot] : {std::pair{"CRVTRE", &VivSteps::CRVTRE}, std::pair{"VIVELF", &VivSteps::VIVELF},
                              std::pair{"ELFCRV", &VivSteps::ELFCRV}, std::pair{"VIVFAT", &VivSteps::VIVFAT},
                              std::pair{"crvtsprn", &VivSteps::crvtsprn}, std::pair{"VIVDRG", &VivSteps::VIVDRG}}) {
      const std::string n = name;
      s.*slot = [this, n](VivAnalysis&, int& e) { step(n, e); };
    }
    return s;
  }
};

// The example's input with the element forces from the element stiffness
// and no series file, the steps the fakes' order below expects.
std::string stiffness_route_input() {
  return viv_statics::edited(viv_statics::example("viv_riser_viv.inp"),
                             {{"100 1 2 0 1 1", "100 1 2 0 0 2"},
                              {"4711 1 curvature.ts", "4711 0 curvature.ts"}});
}

// One VIVADM call in this process on the example's input (as edited by
// `edit`) and system file.
struct DriverRun {
  // 99 is neither of the codes the tests expect, 0 and -1, so a return code that was never set
  // shows up.
  int ierr = 99;
  Lines print, kvx;
  // Stays 0 when no result file is opened as well as when the opened file is left empty.
  std::uintmax_t result_bytes = 0;
  // Filled only from a result file that is not empty, so the size tells whether it was read.
  std::vector<std::int32_t> key11;

  // The checks in here are EXPECT, because the ASSERT macros return from the function and cannot
  // be used in a constructor. Reading the result file is a member function of its own, where
  // ASSERT works.
  DriverRun(Fakes& fakes, bool result_file = true,
            const std::function<void(VIV_GROUP_TABLE&)>& edit = {},
            const viv_statics::Statics& statics = riser_statics(),
            const std::string& input = stiffness_route_input()) {
    EXPECT_TRUE(statics.ran()) << statics.report();
    VivInputRun in = viv_input_run(input);
    EXPECT_EQ(in.ierr, 0);
    // Changes the table after the input has been read, so options can be varied without another
    // input text.
    if (edit) edit(in.table);
    // The array placement and the installed steps outlast this object; both are set back at the
    // end so that later tests in the process are not affected.
    set_array_placement(ArrayPlacement::kUnpaired);
    set_viv_steps(fakes.steps());
    TempDir dir("viv_driver");
    UnitCapture out(INSPAR(2));
    UnitOpen da;
    da.status = kOpenReadOnly;
    da.direct = true;
    da.formatted = false;
    da.recl_words = 128;
    EXPECT_EQ(unit_open(INSPAR(26), statics.system(), da), 0);
    const std::string ffi = dir.path("viv.ffi");
    if (result_file) {
      da.status = kOpenNew;
      EXPECT_EQ(unit_open(INSPAR(66), ffi, da), 0);
    }
    // Uses the driver's own naming rule on the captured print unit, so the name must be taken
    // while that unit is open. The file does not follow the temporary directory, which is why it
    // is removed by hand below.
    const std::string kvx_name = viv_key_results_name(unit_file_name(INSPAR(2)));
    // The size of the work array and the length passed to VIVADM have to agree.
    WorkArray wa(3000000);
    std::array<float, 10> slots{};
    VIVADM(wa.words(), in.table, 3000000, slots, INSPAR(2), ierr);
    print = out.lines();
    kvx = viv_statics::lines_of(viv_statics::read_text(kvx_name));
    std::filesystem::remove(kvx_name);
    unit_close(INSPAR(26));
    if (result_file) {
      // Closed before the size is taken, so that everything written is in the file, and so that
      // `read_key11` can open the same unit again.
      unit_close(INSPAR(66));
      result_bytes = std::filesystem::file_size(ffi);
      if (result_bytes > 0) read_key11(ffi);
    }
    reset_viv_steps();
    set_array_placement(ArrayPlacement::kPaired);
  }

  void read_key11(const std::string& path) {
    UnitOpen da;
    da.status = kOpenReadOnly;
    da.direct = true;
    da.formatted = false;
    da.recl_words = 128;
    ASSERT_EQ(unit_open(INSPAR(66), path, da), 0);
    std::array<std::int32_t, 10> key{};
    key[1] = 200000;
    std::vector<std::string> ids(10);
    std::vector<std::int32_t> mpf(400000, 0);
    int e = 0;
    GETKAR(INSPAR(66), key, ids, mpf, 0, e);
    EXPECT_EQ(e, 0);
    // Sized before the read: a failure further up leaves the array empty, which the size check in
    // the test catches.
    key11.assign(20, 0);
    GETIAR(INSPAR(66), mpf, key11, 11, INSPAR(2), e);
    EXPECT_EQ(e, 0);
    unit_close(INSPAR(66));
  }
};

// The eigen steps run once before INIVIV and once after each UPDTAM, with pass numbers 0, 1 and 2.
// CRVTRE, ELFCRV and crvtsprn are absent because the input does not select them.
const Lines kFullOrder = {"VIVEIG 0", "RAREIG", "NOREIG", "INIVIV",  "CADMCO",   "UPDTAM",
                          "VIVEIG 1", "RAREIG", "NOREIG", "CADMCO",  "UPDTAM",   "VIVEIG 2",
                          "RAREIG",   "NOREIG", "CALEXP", "PLTMOD",  "VIVRES",   "VIVELF",
                          "VIVFAT",   "VIVDRG"};

TEST(AnalysisDriver, RunsTheStepsInOrderOnTheRebuiltModelAndWritesTheResultFile) {
  Fakes fakes;
  const DriverRun run(fakes);
  EXPECT_EQ(run.ierr, 0);
  EXPECT_EQ(fakes.calls, kFullOrder);
  // The line of 30 elements: vertical, current along x, cross flow.
  const std::array<std::int32_t, 20>& c = fakes.vivctl;
  // Indices are one below the VIVCTL numbers: c[0] is VIVCTL(1), the 31 nodes of 30 elements, and
  // c[9] is VIVCTL(10), the row checked by `axis_error`.
  EXPECT_EQ(c[0], 31);
  EXPECT_EQ(c[1], 30);
  EXPECT_EQ(c[3], 23);
  EXPECT_EQ(c[4], 13);
  EXPECT_EQ(c[7], 0);
  EXPECT_EQ(c[9], 2);
  EXPECT_EQ(c[15], 1);
  EXPECT_EQ(c[17], 1);
  EXPECT_EQ(c[18], 2);
  EXPECT_LT(fakes.arc_error, 1e-4);
  EXPECT_LT(fakes.current_error, 0.01);
  EXPECT_LT(fakes.axis_error, 0.01);
  ASSERT_EQ(run.key11.size(), 20U);
  // The 2 is the number of responses given by the VIVRES fake. The lengths below come to 240, 180
  // and 1440 and scale with the 30 elements, so they change with the example's line.
  EXPECT_EQ(run.key11[16], 2);
  EXPECT_EQ(run.key11[19], 4 * 2 * 30);
  EXPECT_EQ(run.key11[11], 3 * 2 * 30);
  EXPECT_EQ(run.key11[13], 24 * 2 * 30);
  ASSERT_FALSE(run.kvx.empty());
  // The line is compared whole, with its seven trailing blanks.
  EXPECT_EQ(run.kvx.back(), "END       ");
}

// The bundled catenary riser, its static run with the current switched on.
const viv_statics::Statics& catenary_statics() {
  // Local static, so the static analysis runs at the first use and not when this test is filtered
  // out.
  static const viv_statics::Statics s(
      viv_statics::example("catenary_riser.inp"),
      viv_statics::edited(viv_statics::example("catenary_riser_static.inp"),
                          {{"  0       0                       1.0     1      1",
                            "  0       1                       1.0     1      1"},
                           {"VOLU\n'\nEND", "VOLU\nLOAD GROUP DATA\n  10     20     1.0E-5\nCURR\n'\nEND"}}));
  return s;
}

TEST(AnalysisDriver, CatenaryRiserLiesInTheXzPlaneWithTheCurrentInIt) {
  Fakes fakes;
  // The VIV input names the riser's static results; the identifiers are replaced by those of the
  // catenary so that the driver finds its arrays on this system file.
  const DriverRun run(fakes, true, {}, catenary_statics(),
                      viv_statics::edited(stiffness_route_input(),
                                          {{"VIVRIS STAT01 SHEAR", "CATRIS STAT01 STORM"}}));
  EXPECT_EQ(run.ierr, 0);
  EXPECT_EQ(fakes.calls, kFullOrder);
  const std::array<std::int32_t, 20>& c = fakes.vivctl;
  EXPECT_EQ(c[0], 111);
  EXPECT_EQ(c[1], 110);
  EXPECT_EQ(c[3], 23);
  EXPECT_EQ(c[4], 13);
  EXPECT_EQ(c[7], 2);
  EXPECT_EQ(c[9], 2);
  EXPECT_EQ(c[15], 1);
  EXPECT_LT(fakes.arc_error, 1e-3);
  EXPECT_LT(fakes.current_error, 1e-3);
  // Tighter than for the vertical riser: the line lies in the xz plane, so its normal out of that
  // plane is global y itself.
  EXPECT_LT(fakes.axis_error, 1e-6);
  // Two segments of 50 and 60 elements become 110.
  EXPECT_TRUE(std::any_of(run.print.begin(), run.print.end(), [](const std::string& l) {
    return l.find("Number of segments in new model ......................   110") !=
           std::string::npos;
  }));
  EXPECT_EQ(run.kvx.back(), "END       ");
}

TEST(AnalysisDriver, NothingToExciteEndsNormallyWithoutAResultFile) {
  struct Case {
    const char* what;
    int nfreq, calexp, excited, vivres;
    std::string last;
  };
  // Each row changes one control from its default, and `last` shows how far the run gets. PLTMOD
  // is still called after CALEXP has found nothing to excite, but VIVRES is not.
  const Case cases[] = {{"no frequency to iterate", 0, 0, 2, 0, "INIVIV"},
                        {"no VIV from the excitation step", 2, 2, 2, 0, "PLTMOD"},
                        {"no excited frequency", 2, 0, 0, 0, "PLTMOD"},
                        {"no significant VIV", 2, 0, 2, 2, "VIVRES"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fakes fakes;
    fakes.nfreq = c.nfreq;
    fakes.calexp = c.calexp;
    fakes.excited = c.excited;
    fakes.vivres = c.vivres;
    const DriverRun run(fakes);
    EXPECT_EQ(run.ierr, 0);
    ASSERT_FALSE(fakes.calls.empty());
    EXPECT_EQ(fakes.calls.back(), c.last);
    EXPECT_EQ(run.result_bytes, 0U);
    ASSERT_FALSE(run.kvx.empty());
    EXPECT_EQ(run.kvx.back(), "END       ");
    if (c.excited == 0 || c.nfreq == 0) {
      EXPECT_NE(std::find(run.print.begin(), run.print.end(),
                          "    No frequencies will be excited for this current condition."),
                run.print.end());
    }
  }
}

TEST(AnalysisDriver, TooFewModesInTheVivPlaneAndFailingStepsEndTheRun) {
  struct Case {
    const char* what;
    int nmodes;
    std::string fail_at, last, line;
  };
  // The first row has as many modes as frequencies, 2 and 2, and ends with -1 though no fake
  // fails: the driver requires strictly more modes. In the second row pass 0 succeeds and pass 1
  // fails.
  const Case cases[] = {
      {"modes not above the frequencies", 2, "", "INIVIV",
       "    Number of modes in the VIV plane should be larger"},
      {"failing eigen analysis", 4, "VIVEIG 1", "VIVEIG 1", "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***"},
      {"failing fatigue", 4, "VIVFAT", "VIVFAT", "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fakes fakes;
    fakes.nmodes = c.nmodes;
    fakes.fail_at = c.fail_at;
    const DriverRun run(fakes);
    EXPECT_EQ(run.ierr, -1);
    EXPECT_EQ(fakes.calls.back(), c.last);
    EXPECT_NE(std::find(run.print.begin(), run.print.end(), c.line), run.print.end());
    // Holds for the fatigue failure too, so nothing is written to the result file before that late
    // step has succeeded.
    EXPECT_EQ(run.result_bytes, 0U);
    ASSERT_FALSE(run.kvx.empty());
    EXPECT_EQ(run.kvx.back(), "END       ");
  }
}

TEST(AnalysisDriver, OptionsChooseTheForceStepsAndABlankResultFileSkipsTheWriting) {
  Fakes fakes;
  const DriverRun run(fakes, false, [](VIV_GROUP_TABLE& t) {
    // IOPFRC = 1 replaces VIVELF by CRVTRE and ELFCRV, and TSIOPR = -1 adds crvtsprn after the
    // fatigue step.
    t.response.IOPFRC = 1;
    t.fatigue.TSIOPR = -1;
  });
  EXPECT_EQ(run.ierr, 0);
  // Guards the iterator arithmetic below, which needs at least seven calls.
  ASSERT_GE(fakes.calls.size(), 7U);
  EXPECT_EQ(Lines(fakes.calls.end() - 7, fakes.calls.end()),
            (Lines{"PLTMOD", "VIVRES", "CRVTRE", "ELFCRV", "VIVFAT", "crvtsprn", "VIVDRG"}));
  EXPECT_EQ(run.result_bytes, 0U);
}

TEST(AnalysisDriver, KeyResultsFileIsNamedFromThePrintFile) {
  // A stem of up to six characters gives the fixed name and one of seven is kept, as `abcdef` and
  // `abcdefg` show. The directory counts towards the length: `case1` alone has five characters but
  // is kept with its path. Surrounding blanks are dropped.
  EXPECT_EQ(viv_key_results_name("run.lis"), "_xxxmod.kvx");
  EXPECT_EQ(viv_key_results_name("c:\\jobs\\case1.res"), "c:\\jobs\\case1.kvx");
  EXPECT_EQ(viv_key_results_name("abcdef.res"), "_xxxmod.kvx");
  EXPECT_EQ(viv_key_results_name("abcdefg.res"), "abcdefg.kvx");
  EXPECT_EQ(viv_key_results_name("  abcdefg.res   "), "abcdefg.kvx");
}

}  // namespace
}  // namespace tendra::test::analysis_driver_test
