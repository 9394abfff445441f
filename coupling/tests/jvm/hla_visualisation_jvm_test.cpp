// The visualisation export against the stand-in's recording federate: the
// set-up of a small static line system with one vessel, two export steps
// and the resignation, read back from the recording file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "coupling/hla_exchange.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/line_system_work_array.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/numbered_arrays.h"

namespace tendra::test::hla_visualisation_jvm_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 66;
using jvm::kNres;
using jvm::LineSystemWorkArray;

Lines read(const std::filesystem::path& file) {
  std::ifstream in(file);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(HlaVisualisationJvm, StaticExportRecordsTheLineSystemAndItsSteps) {
  TENDRA_REQUIRE_JVM();
  hla_state_reset();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tendra_vis_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path print = dir / "cat_riser_x.res";
  UnitOpen how;
  ASSERT_EQ(unit_open(kPrint, print.string(), how), 0);
  ASSERT_EQ(::setenv("QUENBAR_PATH", jvm::kQuenbarJar.c_str(), 1), 0);
  std::vector<std::string> units = {"S     ", "M     ", "TE    ", "kn    "};
  int ierr = 0;
  SAVUNI(units, 0, kPrint, ierr);
  LineSystemWorkArray wa(kPrint);
  const std::vector<std::string> ids = {"RISER1", "", "", "", "", "", "", "", "", "", "VESSL1"};
  const std::vector<std::string> floaters;
  const std::vector<std::int32_t> flags = {1, 0, 0};
  INIVIS(wa.words(), ids, floaters, 0, 0, 0.1, flags, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  hla_state().ISTEPC = {1, 0};
  HLAPUT(wa.words(), 0.1, 0, kPrint, ierr);
  ASSERT_EQ(ierr, 0) << [&] {
    unit_flush(kPrint);
    std::string all;
    for (const std::string& l : read(print)) all += l + "\n";
    return all;
  }();
  const ArrayViews v(wa.words());
  v.dbls(40)[11] = 7.5;
  v.dbls(41)[2 * kNres] = 450.0;
  hla_state().ISTEPC = {2, 0};
  HLAPUT(wa.words(), 0.2, 0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  RESIGN_FEDERATE(ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(kPrint);

  const Lines log = read(dir / "cat_riser_static_vis.ldat");
  SCOPED_TRACE([&] {
    std::string all;
    for (const std::string& l : log) all += l + "\n";
    return all;
  }());
  ASSERT_GE(log.size(), 2U);
  EXPECT_EQ(log[0], "quenbar-log 1");
  EXPECT_EQ(log[1], "join \"vis-tendra\" 0.1");
  for (const char* line :
       {"class 2 \"ZUV.SlenderSystem3\"", "class 3 \"ZUV.Body\"", "class 7 \"ZUV.StepInfo\"",
        "class 6 \"ZUV.SimpleTimeSeries\"", "register 1 2 \"RISER1\"", "register 2 3 \"VESSL1\"",
        "register 3 7 \"StepInfo\"", "sync \"Object_Registration_Completed\"",
        "sync \"Object_Initialization_Completed\"", "advance 0.1", "advance 0.2", "resign"}) {
    EXPECT_TRUE(has(log, line)) << line;
  }
  // Three elements of one segment exporting the axial force: E 3, L 4,
  // O 0, no node results; systemInfo NNOD, E, NSEG, NTLIN, 3, k, 1, O, 0, L,
  // 0, 0, 15.
  EXPECT_TRUE(has(log,
                  "initialize 1 2:13 3:12 4:4 5:2 6:3 7:18 8:4 9:3 10:2 11:0 12:45 13:3 "
                  "14:0 15:0 16:0"));
  EXPECT_TRUE(has(log, "update 1 2 - 1 13 4 3 1 1 3 0 1 0 0 4 0 0 15"));
  // The end results in kilonewtons times 1000; the shared node keeps the
  // earlier element's end 2, then the last element's.
  EXPECT_TRUE(has(log, "update 1 4 - 3 4 100000.0 100000.0 200000.0 300000.0"));
  EXPECT_TRUE(has(log, "update 1 4 0.2 3 4 100000.0 100000.0 200000.0 450000.0"));
  // Capacity: 1000 x word 15, the clipped minimum of words 16 and 17, 1.
  EXPECT_TRUE(has(log, "update 1 6 - 3 3 250000.0 0.0 1.0"));
  EXPECT_TRUE(has(log, "update 1 5 - 3 2 0.20000000298023224 0.23999999463558197"));
  EXPECT_TRUE(has(log, "update 1 10 - 1 2 1 3"));
  EXPECT_TRUE(
      has(log, "update 1 3 0.2 3 12 0.0 1.0 2.0 10.0 11.0 12.0 20.0 21.0 22.0 30.0 31.0 7.5"));
  // The vessel: est_position the position, est_velocity zeros; per step
  // position, velocity and acceleration.
  EXPECT_TRUE(has(log, "update 2 17 - 3 6 0.5 1.0 1.5 2.0 2.5 3.0"));
  EXPECT_TRUE(has(log, "update 2 20 - 3 6 0.5 1.0 1.5 2.0 2.5 3.0"));
  EXPECT_TRUE(has(log, "update 2 21 - 3 6 0.0 0.0 0.0 0.0 0.0 0.0"));
  EXPECT_TRUE(has(log, "update 2 19 0.2 3 6 6.5 7.0 7.5 8.0 8.5 9.0"));
  // The step counter as the static driver sets it.
  EXPECT_TRUE(has(log, "update 3 35 - 1 2 0 0"));
  EXPECT_TRUE(has(log, "update 3 35 0.2 1 2 2 0"));

  const Lines printed = read(print);
  for (const char* line :
       {" Unit name for time   (UT) = S      - OK", " Unit name for force  (UF) = kn     - OK",
        " Conversion factor to N    =    1000.0000000000000     ",
        "   Visualization data is successfully written to"}) {
    EXPECT_TRUE(has(printed, line)) << line;
  }
  EXPECT_TRUE(has(printed, "   " + (dir / "cat_riser_static_vis.ldat").string()));
  EXPECT_TRUE(has(printed, "   with time step:            0.1000000"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tendra::test::hla_visualisation_jvm_test
