// losteg on the bundled catenary riser with the visualisation group: the
// recording federate of the stand-in library writes the recording file, and
// its node coordinates of every load step are those of the static results
// file, read back here in a second process.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "static_module/tests/losteg_run.h"

namespace tendra::test::losteg_visualisation_test {
namespace {

constexpr int kPrint = 71;

// The node coordinates the recording holds for each export time.
std::map<std::string, std::vector<double>> recorded_coordinates(const std::string& text) {
  std::map<std::string, std::vector<double>> out;
  for (const std::string& line : lines_of(text)) {
    std::istringstream in(line);
    std::string verb, object, attribute, time, type;
    int n = 0;
    in >> verb >> object >> attribute >> time >> type >> n;
    if (verb != "update" || object != "1" || attribute != "3" || time == "-") continue;
    std::vector<double>& v = out[time];
    for (std::string x; in >> x;) v.push_back(std::stod(x));
  }
  return out;
}

// The stand-in library on QUENBAR_PATH while it lives. Under
// AddressSanitizer the program's virtual machine needs its own signal
// handlers and no leak check at the exit.
class VisualisationEnvironment {
 public:
  VisualisationEnvironment() {
    ::setenv("QUENBAR_PATH", TENDRA_QUENBAR_JAR, 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    had_asan_ = asan != nullptr;
    if (had_asan_) asan_before_ = asan;
    ::setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0", 1);
  }
  ~VisualisationEnvironment() {
    ::unsetenv("QUENBAR_PATH");
    if (had_asan_) {
      ::setenv("ASAN_OPTIONS", asan_before_.c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }
  VisualisationEnvironment(const VisualisationEnvironment&) = delete;
  VisualisationEnvironment& operator=(const VisualisationEnvironment&) = delete;

 private:
  bool had_asan_ = false;
  std::string asan_before_;
};

// The catenary riser's job with the static input STATICS.
ProgramJob visualised_run(const std::string& statics) {
  const VisualisationEnvironment environment;
  return ProgramJob(bundled_example("catenary_riser.inp"), statics, {}, {}, "cat_sta.prt");
}

TEST(LostegVisualisation, RecordsTheNodeCoordinatesOfEveryLoadStep) {
  // The static results file's key names the unit losteg wrote it on.
  const int kSta = INSPAR(22);
  const std::string statics = replaced(bundled_example("catenary_riser_static.inp"), "VOLU\n'\nEND",
                                       "VOLU\n'\nSTORE VISUALIZATION RESPONSE\nSTORE ALL ALL\nEND");
  const ProgramJob job = visualised_run(statics);
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  const std::vector<std::string> print = job.print_lines();
  const std::string file = job.path("cat_static_vis.ldat");
  for (const std::string& line :
       {std::string("   Visualization data "), std::string("   -------------------"),
        std::string("   Visualization data is successfully written to"), "   " + file,
        std::string("   with time step:            0.1000000")}) {
    EXPECT_NE(std::find(print.begin(), print.end(), line), print.end()) << line;
  }
  const auto recorded = recorded_coordinates(job.text("cat_static_vis.ldat"));
  ASSERT_EQ(recorded.size(), 10U);

  UnitCapture out(kPrint);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 128;
  ASSERT_EQ(unit_open(kSta, job.path("sta.ffi"), how), 0);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> ids(20);
  int ierr = 0;
  GETKAR(kSta, key, ids, {}, 1, ierr);
  ASSERT_EQ(ierr, 0);
  std::vector<std::int32_t> mpf(static_cast<std::size_t>(2 * key[1]), 0);
  GETKAR(kSta, key, ids, mpf, 4, ierr);
  ASSERT_EQ(ierr, 0);
  for (int s = 1; s <= 10; ++s) {
    // The time as the library writes it: the shortest text that reads back.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, 0.1 * s).ptr;
    std::string time(buf, end);
    if (time.find('.') == std::string::npos) time += ".0";
    ASSERT_TRUE(recorded.count(time)) << time;
    const std::vector<double>& exported = recorded.at(time);
    std::vector<double> coodef(exported.size() + 64, 0.0);
    GETDAR(kSta, mpf, coodef, 3 * s + 13, 2, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << s;
    for (std::size_t k = 0; k < exported.size(); ++k) {
      EXPECT_DOUBLE_EQ(exported[k], coodef[k]) << "step " << s << " value " << k;
    }
  }
  unit_close(kSta);
}

// The time as the library writes it: the shortest text that reads back.
std::string recorded_time(double t) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, t).ptr;
  std::string time(buf, end);
  if (time.find('.') == std::string::npos) time += ".0";
  return time;
}

TEST(LostegVisualisation, AFailingStepRecordsTheIterationsBeforeTheFailure) {
  // The ten load steps, then variation steps that raise the current and
  // turn it across the riser: the first converges, the second's update of
  // its second iteration turns a node too far.
  std::string statics = bundled_example("catenary_riser_static.inp");
  statics = replaced(replaced(statics, "\n  0       0                       1.0",
                              "\n  0       1                       1.0"),
                     "  1       CATRIS  1", "  1       CATRIS  2");
  statics = replaced(statics, "VOLU\n'\nEND",
                     "VOLU\n'\nSTORE VISUALIZATION RESPONSE\nSTORE ALL ALL\n"
                     "PARA VARI DEFI\n  6 0 1 0 50 1.0E-6\nCURR VARI INCR\n  2.0 90.0\n"
                     "LOSG PRIN CONT\n  1 1\nEND");
  const ProgramJob job = visualised_run(statics);
  ASSERT_NE(job.exit_code(), 0) << job.report();
  const std::vector<std::string> print = job.print_lines();
  for (const char* line :
       {"*** Error detected at incremental step no    12, iteration no     2 ***",
        "   *** AT OR NEAR LABEL 7060, IERR =   -4   ***"}) {
    ASSERT_NE(std::find(print.begin(), print.end(), line), print.end()) << line;
  }
  // The eleven converged steps at 0.1 s each, then the state that the
  // failing iteration started from: slot 0, after the step's predictor, at
  // the time of step 12. The failing iteration's own state is not sent.
  const auto recorded = recorded_coordinates(job.text("cat_static_vis.ldat"));
  ASSERT_EQ(recorded.size(), 12U);
  for (int s = 1; s <= 12; ++s) ASSERT_TRUE(recorded.count(recorded_time(0.1 * s))) << s;
  const std::vector<double>& converged = recorded.at(recorded_time(0.1 * 11));
  const std::vector<double>& predicted = recorded.at(recorded_time(0.1 * 12));
  ASSERT_EQ(predicted.size(), converged.size());
  double moved = 0.0;
  for (std::size_t k = 0; k < predicted.size(); ++k) {
    moved = std::max(moved, std::abs(predicted[k] - converged[k]));
  }
  EXPECT_GT(moved, 1.0);
}

TEST(LostegVisualisation, WithoutTheLibraryPathTheRunStops) {
  ::unsetenv("QUENBAR_PATH");
  const std::string statics = replaced(bundled_example("catenary_riser_static.inp"), "VOLU\n'\nEND",
                                       "VOLU\n'\nSTORE VISUALIZATION RESPONSE\nSTORE ALL ALL\nEND");
  const ProgramJob job(bundled_example("catenary_riser.inp"), statics);
  EXPECT_NE(job.exit_code(), 0);
  const std::vector<std::string> print = job.print_lines();
  for (const char* line : {"     ERROR: QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET",
                           "   *** ERROR RETURN FROM ROUTINE - NONSTA - ***"}) {
    EXPECT_NE(std::find(print.begin(), print.end(), line), print.end()) << line;
  }
  const std::vector<std::string> terminal = job.terminal_lines();
  EXPECT_NE(std::find(terminal.begin(), terminal.end(),
                      " ERROR: QUENBAR_PATH environment variable not set"),
            terminal.end());
}

}  // namespace
}  // namespace tendra::test::losteg_visualisation_test
