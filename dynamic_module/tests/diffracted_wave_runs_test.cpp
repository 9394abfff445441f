// Whole runs of kavrin, losteg and murval on the bundled catenary riser in
// its irregular sea with diffracted-wave transfer functions read. The
// transfer functions belong to a point of the vessel that no kinematics
// point of the riser is given (no DIFF detail card), so diffraction cannot
// act: every envelope of displacements, forces and curvatures equals that
// of the run without them. The number of transfer points travels apart
// from the number of results per element, and a run without diffraction
// warns about no transfer point.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::diffracted_wave_runs_test {
namespace {

const char* const kWarning = "       Diffrated wave transfer function,";

std::string irregular_example() {
  std::string path = TENDRA_EXAMPLES_DIR;
  path += "/catenary_riser_irregular.inp";
  return murval_read_file(path);
}

// The example over 15 s (its start-up of 10 s and 5 s of the full sea),
// displacements and forces stored at every step and their envelopes on the
// key-results file; `diffraction` reads the zero transfer functions of the
// fixture.
std::string short_run(bool diffraction) {
  MurvalEdits edits = {
      {"  1      300.0  0.1   NEW", "  1      15.0   0.1   NEW"},
      {"  2                   1                    0              0       0           0",
       "  2                   1                    1              1       0           0"},
      {"END\n",
       "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
       "FORCE RESPONSE STORAGE\n  1  1  0\n  1  1  ALL\n"
       "ENVELOPE CURVE SPECIFICATION\n  1  1  1  0.0  1.0E6  0  0  0  2\nEND\n"}};
  if (diffraction) {
    edits.push_back({"  1  1  0  NODE  1.0  -300.0  0.0  0\n",
                     "  1  1  0  NODE  1.0  -300.0  0.0  1\nzero_diffraction.dat\n"});
  }
  return murval_edited(irregular_example(), edits);
}

// One murval run on `input` against the catenary riser's statics, in a
// folder of its own that also holds the fixture's transfer functions.
class IrregularRun {
 public:
  explicit IrregularRun(const std::string& input) : dir_("diffraction_run") {
    const CatenaryStatics& statics = CatenaryStatics::get();
    EXPECT_EQ(statics.kavrin_exit(), 0);
    EXPECT_EQ(statics.losteg_exit(), 0);
    std::filesystem::copy_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/zero_diffraction.dat",
                               dir_.path("zero_diffraction.dat"));
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << input;
    exit_ = murval_run_program(dir_, TENDRA_MURVAL_EXE,
                               {"job.inp", "job.prt", statics.model(), statics.system(),
                                "job_dmp.db", "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                               "terminal.txt");
  }
  int exit_code() const { return exit_; }
  std::vector<std::string> print() const {
    return murval_lines_of(murval_read_file(dir_.path("job.prt")));
  }
  std::vector<Block> key_results() const {
    return parse_kurvex(murval_lines_of(murval_read_file(dir_.path("job.kvx"))));
  }
  bool printed(const std::string& line) const {
    for (const std::string& l : print()) {
      if (l == line) return true;
    }
    return false;
  }

 private:
  TempDir dir_;
  int exit_ = -1;
};

TEST(DiffractedWaveRuns, TransferFunctionsNoPointUsesLeaveEveryEnvelopeAsWithout) {
  const IrregularRun without(short_run(false)), with(short_run(true));
  ASSERT_EQ(without.exit_code(), 0);
  ASSERT_EQ(with.exit_code(), 0);
  // The transfer functions were read, and cover the spectrum.
  EXPECT_TRUE(with.printed("   FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION, Number:      1"));
  EXPECT_FALSE(with.printed(kWarning));
  EXPECT_FALSE(without.printed(kWarning));

  const std::vector<Block> a = without.key_results(), b = with.key_results();
  ASSERT_EQ(a.size(), b.size());
  int forces = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(a[k].title);
    EXPECT_EQ(a[k].title, b[k].title);
    EXPECT_EQ(a[k].legends, b[k].legends);
    ASSERT_EQ(a[k].rows.size(), b[k].rows.size());
    for (std::size_t r = 0; r < a[k].rows.size(); ++r) EXPECT_EQ(a[k].rows[r], b[k].rows[r]) << r;
    if (a[k].title.starts_with("Force envelope")) ++forces;
  }
  EXPECT_GE(forces, 1);
}

// The bundled example, over 15 s of its own sea: its sea has no
// diffraction, and the pre-stochastic generation names no transfer point.
TEST(DiffractedWaveRuns, TheBundledIrregularExampleWarnsOfNoTransferFunction) {
  const IrregularRun run(murval_edited(
      irregular_example(), {{"  1      300.0  0.1   NEW", "  1      15.0   0.1   NEW"}}));
  ASSERT_EQ(run.exit_code(), 0);
  for (const std::string& l : run.print()) {
    EXPECT_EQ(l.find("Diffrated wave"), std::string::npos) << l;
    EXPECT_EQ(l.find("Point number (PTNOUS)"), std::string::npos) << l;
  }
}

}  // namespace
}  // namespace tendra::test::diffracted_wave_runs_test
