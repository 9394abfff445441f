// Whole peltos runs on the vertical riser example, its system file written
// by kavrin and losteg: the whole analysis, from the model preparation to
// the fatigue damage, and each refusal of a model or input the VIV analysis cannot take,
// with its lines and the analysis exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "viv_module/tests/viv_statics.h"

namespace tendra::test::viv_riser_run_test {
namespace {

using viv_statics::edited;
using viv_statics::Edits;
using viv_statics::example;
using viv_statics::PeltosJob;
using viv_statics::riser_statics;
using viv_statics::Statics;
using Lines = std::vector<std::string>;

constexpr int kAnalysis = 6;

bool has(const Lines& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(VivRiserRun, TheExampleRunsFromTheModelPreparationToTheFatigueDamage) {
  ASSERT_TRUE(riser_statics().ran()) << riser_statics().report();
  const PeltosJob job(example("viv_riser_viv.inp"), riser_statics().system());
  EXPECT_EQ(job.exit_code(), 0) << job.report();
  const Lines print = job.print();
  for (const std::string_view l :
       {"  Number of segments in original model .................     2",
        "  Number of elements (Incl. connectors and contact) ....    30",
        "  Number of segments in new model ......................    30",
        "                   = MPa                 ", "                   = Years               ",
        "  The riser is vertical. ", "  Total number of segments ..................:   30",
        "  Total number of nodes .....................:   31", "  Consistent load formulation.  ",
        "   NUMBER OF EIGENVALUES COMPUTED :   30",
        "    Identification of modes in the VIV-active plane:",
        "  The program has completed the analysis successfully. "}) {
    EXPECT_TRUE(has(print, std::string(l))) << l;
  }
  // Every element's cross-flow axis along global y in current along x.
  int rows = 0;
  for (std::size_t k = 0; k + 1 < print.size(); ++k) {
    if (print[k] != "       iel_mrl       In-line vector             Cr-flow vector") continue;
    for (std::size_t r = k + 2; r < print.size() && !print[r].empty(); ++r) {
      std::istringstream row(print[r]);
      int e = 0;
      double v[6] = {};
      row >> e >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
      EXPECT_EQ(e, ++rows);
      EXPECT_NEAR(v[0], 1.0, 1e-3);
      EXPECT_EQ(v[4], 1.0);
    }
  }
  EXPECT_EQ(rows, 30);
  // The prints of the model preparation, from the rebuild to the
  // eigenvalue solver's first line, against their golden copy
  // (TENDRA_UPDATE_GOLDEN=1 writes it afresh).
  const auto from =
      std::find(print.begin(), print.end(), "  The line - segment - element model given in KAVRIN");
  const auto to = std::find_if(from, print.end(), [](const std::string& l) {
    return l.rfind(" *** WARNING FROM", 0) == 0 ||
           l == "                    +---------------------------------+";
  });
  ASSERT_NE(to, print.end());
  const Lines preparation(from, to);
  const std::string golden = std::string(TENDRA_VIV_GOLDEN_DIR) + "/viv_riser_preparation.prt";
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden);
    for (const std::string& l : preparation) out << l << "\n";
  }
  EXPECT_EQ(preparation, viv_statics::lines_of(viv_statics::read_text(golden)));
  const Lines kvx = job.kvx();
  ASSERT_FALSE(kvx.empty());
  EXPECT_EQ(kvx.front(), "HEADING   Key results in kurvex format");
  EXPECT_EQ(kvx.back(), "END       ");
  // Response amplitudes of a riser of 0.3 m diameter locked in to a
  // moderate current: above the significance threshold, below lock-in's
  // self-limiting amplitude of about one diameter.
  const auto applied =
      std::find(print.begin(), print.end(), "!  APPLIED FREQUENICES              !");
  ASSERT_NE(applied, print.end());
  int responses = 0;
  for (auto it = applied; it != print.end() && it - applied < 20; ++it) {
    std::istringstream row(*it);
    int mode = 0, iterations = 0;
    double frequency = 0.0, amplitude = 0.0;
    std::string criterion, converged;
    if (!(row >> mode >> frequency >> criterion >> amplitude >> iterations >> converged)) continue;
    ++responses;
    EXPECT_GT(amplitude, 0.01 * 0.3) << *it;
    EXPECT_LT(amplitude, 1.5 * 0.3) << *it;
  }
  EXPECT_GT(responses, 0);
  // Damage accumulates at the sections chosen for fatigue.
  const auto damage = std::find(print.begin(), print.end(),
                                "                  !  ACCUMULATED FATIGUE DAMAGE       !");
  ASSERT_NE(damage, print.end());
  double largest = 0.0;
  for (auto it = damage; it != print.end() && it - damage < 50; ++it) {
    std::istringstream row(*it);
    double arc = 0.0, d = 0.0;
    if (row >> arc >> d) largest = std::max(largest, d);
  }
  EXPECT_GT(largest, 0.0);
  // The curvature and tension series file named in the input.
  EXPECT_FALSE(job.file("curvature.ts").empty());
}

// The largest response amplitude under "APPLIED FREQUENICES", 0 when none.
double largest_applied_amplitude(const Lines& print) {
  const auto applied =
      std::find(print.begin(), print.end(), "!  APPLIED FREQUENICES              !");
  double largest = 0.0;
  for (auto it = applied; it != print.end() && it - applied < 20; ++it) {
    std::istringstream row(*it);
    int mode = 0, iterations = 0;
    double frequency = 0.0, amplitude = 0.0;
    std::string criterion, converged;
    if (row >> mode >> frequency >> criterion >> amplitude >> iterations >> converged) {
      largest = std::max(largest, amplitude);
    }
  }
  return largest;
}

// The fixed-point and the Newton iteration of the response reach the same
// largest amplitude on the example.
TEST(VivRiserRun, FixedPointAndNewtonIterationsAgreeOnTheLargestAmplitude) {
  ASSERT_TRUE(riser_statics().ran()) << riser_statics().report();
  const std::string input = example("viv_riser_viv.inp");
  const PeltosJob fixed_point(input, riser_statics().system());
  const PeltosJob newton(edited(input, {{"100 1 2 0 1 1", "100 1 2 0 1 2"}}),
                         riser_statics().system());
  ASSERT_EQ(fixed_point.exit_code(), 0) << fixed_point.report();
  ASSERT_EQ(newton.exit_code(), 0) << newton.report();
  const double a = largest_applied_amplitude(fixed_point.print());
  const double b = largest_applied_amplitude(newton.print());
  ASSERT_GT(a, 0.0);
  EXPECT_NEAR(b, a, 0.02 * a);
}

// A current of a centimetre a second excites no mode of the riser: the run
// ends normally after the key parameters and writes no VIV results.
TEST(VivRiserRun, ACurrentThatExcitesNothingEndsTheRunWithoutResults) {
  const Statics calm(edited(example("viv_riser.inp"),
                            {{"  0.0     0.0        1.0\n  -300.0  0.0        0.2\n",
                              "  0.0     0.0        0.01\n  -300.0  0.0        0.002\n"}}),
                     example("viv_riser_static.inp"));
  ASSERT_TRUE(calm.ran()) << calm.report();
  const PeltosJob job(example("viv_riser_viv.inp"), calm.system());
  EXPECT_EQ(job.exit_code(), 0) << job.report();
  const Lines print = job.print();
  EXPECT_TRUE(has(print, "    No frequencies will be excited for this current condition."))
      << job.report();
  EXPECT_TRUE(has(print, "  The program has completed the analysis successfully. "));
  EXPECT_FALSE(has(print, "!  APPLIED FREQUENICES              !"));
  EXPECT_TRUE(job.file("viv.ffi").empty());
}

// A narrow excitation zone leaves most of the riser to hydrodynamic damping,
// which a large damping factor and structural damping make heavy: no
// amplitude reaches the threshold, the run ends normally after its box and
// writes no VIV results.
TEST(VivRiserRun, AHeavilyDampedRiserEndsWithoutSignificantVivAndWithoutResults) {
  ASSERT_TRUE(riser_statics().ran()) << riser_statics().report();
  const PeltosJob job(
      edited(example("viv_riser_viv.inp"),
             {{"\n2\n1 0 0 0 0 0\n2 0 0 0 0 0\n", "\n2\n1 1 0 0 1 0\n2 1 0 0 1 0\n"},
              {"RESPONSE ANALYSIS PARAMETERS",
               "PROPERTY EXCITATION ZONE\n1\n1 narrow 0.125 0.127\nPROPERTY DAMPING FACTORS\n"
               "1 0\n1 heavy 1000.0 1000.0 1000.0\nRESPONSE ANALYSIS PARAMETERS"},
              {"0.005 1.0E-2 100 1 2 0 1 1", "0.9 1.0E-2 100 1 2 0 1 1"}}),
      riser_statics().system());
  EXPECT_EQ(job.exit_code(), 0) << job.report();
  const Lines print = job.print();
  for (const std::string_view l :
       {"!  No significant VIV occur         !", "!  are less than <    0.30000E-02   !",
        "  The program has completed the analysis successfully. "}) {
    EXPECT_TRUE(has(print, std::string(l))) << l << "\n" << job.report();
  }
  EXPECT_EQ(largest_applied_amplitude(print), 0.0);
  EXPECT_TRUE(job.file("viv.ffi").empty());
}

// The lines a refused run prints, all of which must appear.
struct Refusal {
  const char* what;
  std::string model, statics, input;
  Lines lines;
};

TEST(VivRiserRun, ModelsAndInputsTheAnalysisCannotTakeAreRefused) {
  const std::string model = example("viv_riser.inp");
  const std::string statics = example("viv_riser_static.inp");
  const std::string input = example("viv_riser_viv.inp");
  const std::string current_levels = "  0.0     0.0        1.0\n  -300.0  0.0        0.2\n";
  const Refusal cases[] = {
      {"identifier mismatch",
       model,
       statics,
       edited(input, {{"VIVRIS STAT01 SHEAR", "VIVRIS STAT01 CALM"}}),
       {"IDENTIFIER MISMATCH - ", "   *** ERROR RETURN FROM ROUTINE - SYSFIL - ***"}},
      {"time series without curvature forces",
       model,
       statics,
       edited(input, {{"100 1 2 0 1 1", "100 1 2 0 0 1"}}),
       {"  IOPFRC must be equal 1 if TSIOPPR = 1"}},
      {"too few modes for the frequency iteration",
       model,
       statics,
       edited(input, {{"\n30 30\n", "\n3 3\n"}}),
       {"    Increase NEIG and NVEC in your PELTOS input file"}},
      {"section properties of three segments",
       model,
       statics,
       edited(input, {{"\n2\n1 0 0 0 0 0\n2 0 0 0 0 0\n",
                       "\n3\n1 0 0 0 0 0\n2 0 0 0 0 0\n3 0 0 0 0 0\n"}}),
       {"  NSEG  =    2", "  NSEGP =    3"}},
      {"lumped load formulation",
       model,
       edited(statics, {{"  0       1                          1.0     1      1",
                         "  0       1                          1.0     0      1"}}),
       input,
       {"       Illegal load formulation, always use LCONS = 1       (consistent formulation) "
        "in TENDRA LOSTEG when       running PELTOS!"}},
      {"bar elements",
       edited(model, {{"  1           1    1    0              0\n",
                       "  1           0    0    0              0\n"},
                      {"' EI (kN m2)\n  4.0E3\n' GT (kN m2/rad)\n  3.0E3\n", ""}}),
       statics,
       input,
       {"  Cable elements are NOT allowed in the present version !"}},
      {"riser off the global planes",
       edited(model, {{"  0.0            0.0  -10.3    0.0       0.0  -10.0",
                       "  20.0           20.0 -10.3    20.0      20.0 -10.0"},
                      {"145.0\n", "146.3775\n"}}),
       statics,
       input,
       {"       ** ERROR : RISER ORIENTATION."}},
      {"current at 45 degrees",
       edited(model, {{current_levels, "  0.0     45.0       1.0\n  -300.0  45.0       0.2\n"}}),
       statics,
       input,
       {"       ** ERROR : Illegal current direction specified"}},
      {"levels at 0 and 180 degrees",
       edited(model, {{current_levels, "  0.0     0.0        1.0\n  -300.0  180.0      0.2\n"}}),
       statics,
       input,
       {"                  3D current is not allowed in PELTOS !"}},
      // A user curve that lifts 0.5 at rest over f_hat 0 to 20: the damping
      // zones' elements find a positive lift in their first iteration.
      {"damping from a lift curve that lifts in the damping zones",
       model,
       statics,
       edited(input, {{"\n2\n1 0 0 0 0 0\n2 0 0 0 0 0\n", "\n2\n1 0 0 1 1 0\n2 0 0 1 1 0\n"},
                      {"RESPONSE ANALYSIS PARAMETERS",
                       "PROPERTY DAMPING FACTORS\n0 1\n1 lifting 1.0\n"
                       "PROPERTY LIFT COEFFICIENT\n1 0\n1 lifting 2\n"
                       "0.0 2.0 0.5 1.0 0.5\n20.0 2.0 0.5 1.0 0.5\nRESPONSE ANALYSIS PARAMETERS"}}),
       {"   *** ERROR RETURN FROM ROUTINE - ELDMAT - ***", "  Lift curves in damping zone",
        "  The Lift coefficient used is larger than zero", "  Check lift curve for segment    1",
        "   *** ERROR RETURN FROM ROUTINE - VIVRES - ***"}},
      // Bending stiffness rising with the internal pressure: the static state
      // is found, the element forces from curvature cannot take it.
      {"element forces of a pressure-dependent bending stiffness",
       edited(model, {{"  1           1    1    0              0\n",
                       "  1           1    1    1              0\n"},
                      {"' EI (kN m2)\n  4.0E3\n", "' EI (kN m2)\n  4.0E3 0.0 4.4E3 1.0E4\n"}}),
       statics,
       input,
       {"   *** ERROR RETURN FROM ROUTINE - ELFCRV    - ***", "  Varying bending stiffness ",
        "   *** ERROR RETURN FROM ROUTINE - VIVADM - ***"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const bool example_statics = c.model == model && c.statics == statics;
    std::optional<Statics> own;
    if (!example_statics) own.emplace(c.model, c.statics);
    const Statics& s = own ? *own : riser_statics();
    ASSERT_TRUE(s.ran()) << s.report();
    const PeltosJob job(c.input, s.system());
    EXPECT_EQ(job.exit_code(), kAnalysis) << job.report();
    const Lines print = job.print();
    for (const std::string& l : c.lines) EXPECT_TRUE(has(print, l)) << l << "\n" << job.report();
    EXPECT_EQ(job.kvx().back(), "END       ");
  }
}

TEST(VivRiserRun, AWorkArrayTooSmallForTheSystemFileIsRefusedByTheDatabase) {
  ASSERT_TRUE(riser_statics().ran()) << riser_statics().report();
  for (const char* words : {"2000", "40000", "0", "-5"}) {
    SCOPED_TRACE(words);
    const PeltosJob job(edited(example("viv_riser_viv.inp"), {{"3000000", words}}),
                        riser_statics().system());
    EXPECT_EQ(job.exit_code(), kAnalysis) << job.report();
    const Lines print = job.print();
    EXPECT_TRUE(has(print, " *** ERROR return from a  V E K T A  library routine")) << job.report();
    EXPECT_TRUE(has(print, "   *** ERROR RETURN FROM ROUTINE - VIVADM - ***")) << job.report();
  }
}

}  // namespace
}  // namespace tendra::test::viv_riser_run_test
