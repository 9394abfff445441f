// The coupled-host result processing: the keyword group read from the
// dynamic input (lists, clamps, window, extent, defaults, messages),
// ELSEG's segment ranges, and whole calls of ONRESP on a small work array
// writing the vessel-motion series, its key file and the statistics files.
#include "dynamic_module/results/coupled_host_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/tests/array_fill.h"
#include "database/work_array.h"
#include "dynamic_module/results/vessel_motion_export.h"
#include "dynamic_module/tests/vtf_walker.h"

namespace tendra::test::coupled_host_results_test {
namespace {

constexpr int kIn = 31;
constexpr int kPrint = 32;
constexpr int kKey = 69;
constexpr int kSeries = 75;

// Two lines: line 1 elements 1-4 in segments 1 (1-2) and 2 (3-4), line 2
// elements 5-9 in segments 3 (5-6) and 4 (7-9); element e joins nodes
// (e, e + 1) on line 1 and (e + 1, e + 2) on line 2.
struct TwoLines {
  std::vector<std::int32_t> linfem{1, 4, 5, 9};
  std::vector<std::int32_t> iasnc{1, 1, 2, 2, 3, 3, 4, 4, 4};
  std::vector<std::int32_t> iaseda{2, 1, 2, 1, 3, 4, 2, 5, 6, 2, 7, 9};
  std::vector<std::int32_t> mnpc, mpmnpc;
  TwoLines() {
    for (int e = 1; e <= 9; ++e) {
      mpmnpc.push_back(2 * e - 1);
      const int n = e <= 4 ? e : e + 1;
      mnpc.insert(mnpc.end(), {n, n + 1});
    }
  }
  CoupledHostModel model() const { return {linfem, iasnc, iaseda, mnpc, mpmnpc, 3, 9}; }
};

class HostGroup : public ::testing::Test {
 protected:
  void TearDown() override {
    unit_close(kIn);
    onresp_reset();
  }
  // Reads INPUT as the group at time T with step 0.5 in a run of 200 steps.
  int read(const std::string& input, float t = 0.0f) {
    const std::string path = dir_.path("in" + std::to_string(++serial_) + ".inp");
    std::ofstream(path) << input;
    unit_close(kIn);
    UnitOpen how;
    how.status = kOpenReadOnly;
    EXPECT_EQ(unit_open(kIn, path, how), 0);
    int ierr = 7;
    onresp_read_group(settings_, lines_.model(), 2, 200, t, 0.5f, kIn, kPrint, ierr);
    return ierr;
  }
  TempDir dir_{"host_group"};
  TwoLines lines_;
  CoupledHostSettings settings_;
  int serial_ = 0;
};

TEST_F(HostGroup, WithoutItsLinesNothingIsDone) {
  UnitCapture out(kPrint);
  EXPECT_EQ(read("MURVCONTINFO\nSTART VELKOR RESULT PROCESSING NOW\nEND\n"), 0);
  EXPECT_EQ(settings_.group_state, 1);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_EQ(read("  velkor standard result processing\n"), 0);
  EXPECT_EQ(settings_.group_state, 0);
  EXPECT_TRUE(settings_.stat_elements.empty());
  EXPECT_EQ(settings_.level_mode, 0);
  EXPECT_FALSE(settings_.window);
  EXPECT_EQ(settings_.last_step, 0);
  EXPECT_EQ(settings_.element_kinds, (std::vector<std::int32_t>{2, 2, 1, 1, 2, 2, 2, 2, 2}));
}

TEST_F(HostGroup, StatisticalListsSelectSegmentRanges) {
  ASSERT_EQ(read("   start velkor result processing\n"
                 "STATISTICAL RESULT ELEMENTS\n"
                 "'a comment between keyword and data\n"
                 "4\n"
                 "1 1 0 0\n"
                 "2, 2, 2, 9\n"
                 "2 2 3 2\n"
                 "2 2 -5\n"
                 "STATISTICAL RESULT NODES\n"
                 "2\n"
                 "2 2 3 0\n"
                 "1 1 2 2\n"
                 "STATISTICAL RESULT PARAMETERS\n"
                 "0\n"
                 "END VELKOR RESULT PROCESSING\n"),
            0);
  // Segment 1 whole; segment 2 of line 2 is global segment 4 (elements 7-9)
  // from 2 to the end; 3 > 2 selects nothing; "2 2 -5" keeps the last 2 of
  // the line before: elements 7, 8 from 1 to 2.
  EXPECT_EQ(settings_.stat_elements, (std::vector<std::int32_t>{1, 2, 8, 9, 7, 8}));
  // Segment 4's nodes 3 to 4: the first node of element 9 and the second
  // node of the segment's last element; then node 2 of segment 1.
  EXPECT_EQ(settings_.stat_nodes, (std::vector<std::int32_t>{10, 11, 2}));
  EXPECT_EQ(settings_.level_mode, 3);
  EXPECT_EQ(settings_.ramp, 100);
}

TEST_F(HostGroup, AnimationWindowExtentAndStorage) {
  ASSERT_EQ(read("START VELKOR RESULT PROCESSING\n"
                 "ANIMATION TIME WINDOW\n"
                 "100 50 5\n"
                 "ANIMATION EXTENT\n"
                 "-10 10 -20 20 3 4\n"
                 "VESSEL MOTION STORAGE\n"
                 "2\n"
                 "  Motions\n"
                 "ANIMATION SUBSET\n"
                 "END VELKOR RESULT PROCESSING\n",
                 2.0f),
            0);
  // T2 before T1: the window becomes [t, t + N dt] with one frame.
  EXPECT_FLOAT_EQ(settings_.t1, 2.0f);
  EXPECT_FLOAT_EQ(settings_.t2, 4.5f);
  EXPECT_EQ(settings_.frames, 1);
  EXPECT_EQ(settings_.in_interval, 4);
  EXPECT_EQ(settings_.anim_file, "animation.vtf");
  EXPECT_EQ(settings_.anim_title, "Animation from Tendra");
  EXPECT_EQ(settings_.nx, 3);
  EXPECT_FLOAT_EQ(settings_.ymax, 20.0f);
  EXPECT_TRUE(settings_.vessel_storage);
  EXPECT_EQ(settings_.series_form, 0);
  EXPECT_EQ(settings_.prefix, "Motions");
  // A window inside the run keeps its ends: floor(10 / 2.5 + 0.5) frames.
  ASSERT_EQ(read("START VELKOR RESULT PROCESSING\nANIMATION TIME WINDOW\n10 20 5\n"
                 "ANIMATION FILE\nmy.vtf\n  My title  \nEND VELKOR RESULT PROCESSING\n"),
            0);
  EXPECT_EQ(settings_.frames, 4);
  EXPECT_EQ(settings_.anim_file, "my.vtf");
  EXPECT_EQ(settings_.anim_title, "My title");
}

TEST_F(HostGroup, RefusalsAndTheirMessages) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases{
      {"frame interval 0",
       "ANIMATION TIME WINDOW\n0 10 0\n",
       {"     ** Error in Routine ONRESP **", "     Error in vtf-animation input data"}},
      {"one grid column",
       "ANIMATION EXTENT\n-1 1 -1 1 1 5\n",
       {"     ** Error in Routine ONRESP **", "     Error in vtf-animation input data"}},
      {"count not a number",
       "STATISTICAL RESULT ELEMENTS\nall\n",
       {"     ** Error in Routine ONRESP **", "     Input read error"}},
      {"list given twice",
       "STATISTICAL RESULT ELEMENTS\n1\n1 1 0 0\n"
       "STATISTICAL RESULT ELEMENTS\n1\n1 1 0 0\n",
       {"     ** Error in Routine ONRESP **", "     Memory allocation error"}},
      {"line 3 of 2",
       "STATISTICAL RESULT NODES\n1\n3 1 0 0\n",
       {"", "       Impossible line number specification", "       Number of lines       :     2",
        "       Specified Line number :     3", "", "", "     ** Error in Routine ONRESP **"}},
      {"segment 3 of 2",
       "STATISTICAL RESULT NODES\n1\n2 3 0 0\n",
       {"", "       Impossible segment number specification",
        "       Line number                 :     2", "       Number of segments  in line :     2",
        "       Specified segment number    :     3", "", "",
        "     ** Error in Routine ONRESP **"}},
  };
  for (const Case& c : cases) {
    UnitCapture out(kPrint);
    EXPECT_EQ(read("START VELKOR RESULT PROCESSING\n" + c.body + "END VELKOR RESULT PROCESSING\n"),
              -1)
        << c.what;
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()),
              c.tail)
        << c.what;
  }
  // The end of the file inside the group: the reader's message first.
  UnitCapture out(kPrint);
  EXPECT_EQ(read("START VELKOR RESULT PROCESSING\nANIMATION SUBSET\n"), -1);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], "     ** Error in routine RECOLIN **");
  EXPECT_EQ(lines[2], "     End of file detected");
  EXPECT_EQ(lines[4], "     Line number...:     2");
  EXPECT_EQ(lines[8], "     Input read error");
}

std::string text_of(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VesselMotionExport, KeyFileAndRecords) {
  TempDir dir("vmt");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  int form = 1;
  vmt_open_files("motions", form, 1, 0, kKey, kSeries);
  const std::string key = text_of("key_motions.txt");
  std::istringstream lines(key);
  std::vector<std::string> l;
  for (std::string s; std::getline(lines, s);) l.push_back(s);
  ASSERT_EQ(l.size(), 2u + 6 * 3 + 3);
  EXPECT_NE(l[0].find("** Total number of timeseries on file :"), std::string::npos);
  EXPECT_NE(l[0].find(" 7"), std::string::npos);
  EXPECT_EQ(l[2], "fm_vessel_1_x_motion");
  EXPECT_EQ(l[3], "** Response type      : Forced vessel motions at vessel origin" +
                      std::string(60 - 38, ' '));
  EXPECT_EQ(l[4], "** Response component : Global X translation (L)");
  EXPECT_EQ(l[14], "** Euler rotation sequence : Global Z -> Local X -> Local Y");
  // One vessel after one coupled body in the motion records: the vessel's
  // record goes first; 0.5 rad is 28.64789 degrees.
  std::vector<double> ubody(36, 0.0);
  for (int c = 0; c < 6; ++c) ubody[c] = 100 + c, ubody[18 + c] = c < 3 ? c + 1.0 : 0.5;
  int ierr = 7;
  VMTOFILE(ubody, 1.5f, 1, 1, 1, kSeries, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(kSeries);
  std::istringstream rec(text_of("motions.ascii"));
  std::vector<float> v;
  for (float x; rec >> x;) v.push_back(x);
  ASSERT_EQ(v.size(), 13u);
  EXPECT_FLOAT_EQ(v[0], 1.5f);
  EXPECT_FLOAT_EQ(v[1], 1.0f);
  EXPECT_FLOAT_EQ(v[4], 28.64789f);
  EXPECT_FLOAT_EQ(v[7], 100.0f);
  // Two coupled bodies: each entry with its number, then END; count 13.
  form = 0;
  vmt_open_files("bodies", form, 0, 2, kKey, kSeries);
  unit_close(kSeries);
  const std::string k2 = text_of("key_bodies.txt");
  EXPECT_NE(k2.find(" 13"), std::string::npos);
  EXPECT_NE(k2.find("cm_vessel_2_z_rotation\n** Vessel number      :  2\n"), std::string::npos);
  EXPECT_EQ(k2.substr(k2.size() - 4), "END\n");
  EXPECT_TRUE(std::filesystem::exists("bodies.bin"));
  std::filesystem::current_path(previous);
}

// A work array with the arrays ONRESP reads: KEYPAR (2 lines, 1 forced
// vessel), IPDYN (last step 100), the line table and the motion records.
class HostRun : public ::testing::Test {
 protected:
  HostRun() : wa_(20000) {
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
    ArrayFill fill(wa_);
    std::vector<std::int32_t> keypar(150, 0);
    keypar[0] = 4, keypar[14] = 2, keypar[76] = 1;
    fill.set_ints(15, keypar);
    std::vector<std::int32_t> ipdyn(60, 0);
    ipdyn[9] = 100;
    fill.set_ints(132, ipdyn);
    fill.set_ints(51, lines_.linfem);
    std::vector<double> ubody(18, 0.0);
    ubody[2] = -3.0;
    fill.set_dbles(226, ubody);
  }
  void SetUp() override {
    onresp_reset();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.dir());
  }
  void TearDown() override {
    onresp_reset();
    unit_close(INSPAR(1));
    unit_close(kSeries);
    std::filesystem::current_path(previous_);
  }
  void input(const std::string& text) {
    std::ofstream(dir_.path("dyn.inp")) << text;
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(INSPAR(1), dir_.path("dyn.inp"), how), 0);
  }
  int step(float t, int window, int last, int ierr_in = 5) {
    const std::vector<double> coord(33, 1.0), res(9 * 16, 2.0);
    int ierr = ierr_in;
    ONRESP(wa_.words(), {}, 0.5f, t, coord, coord, res, res, 11, 9, 16, 2, lines_.iasnc,
           lines_.iaseda, 3, {}, 0, lines_.mnpc, lines_.mpmnpc, window, window, 1, 1, 1, 0, last,
           kKey, kSeries, kPrint, ierr);
    return ierr;
  }
  TempDir dir_{"host_run"};
  TwoLines lines_;
  WorkArray wa_;
  std::filesystem::path previous_;
};

TEST_F(HostRun, NoGroupLeavesTheStatusAndWritesNothing) {
  input("MURVCONTINFO\nEND\n");
  UnitCapture out(kPrint);
  EXPECT_EQ(step(0.5f, 1, 0), 0);
  EXPECT_EQ(step(1.0f, 1, 0, 5), 5);
  EXPECT_TRUE(out.lines().empty());
  EXPECT_FALSE(std::filesystem::exists("env_static.dat"));
}

TEST_F(HostRun, SeriesAndStatisticsOfAGroup) {
  input(
      "START VELKOR RESULT PROCESSING\nVESSEL MOTION STORAGE\n1\nship\n"
      "STATISTICAL RESULT NODES\n1\n1 1 0 0\nEND VELKOR RESULT PROCESSING\n");
  // Steps 1 and 2 outside the statistics window (the run ends at 50 s),
  // step 3 inside, then the last step.
  EXPECT_EQ(step(0.5f, 0, 0), 0);
  EXPECT_TRUE(std::filesystem::exists("key_ship.txt"));
  EXPECT_FALSE(std::filesystem::exists("env_static.dat"));
  EXPECT_EQ(step(1.0f, 1, 0), 0);
  EXPECT_TRUE(std::filesystem::exists("env_static.dat"));
  EXPECT_FALSE(std::filesystem::exists("env_process.dat"));
  EXPECT_EQ(step(1.5f, 0, 2), 0);
  // The window closed before the last step: the statistics files are
  // still written, with the one step added.
  const std::string process = text_of("env_process.dat");
  ASSERT_FALSE(process.empty());
  // The time loop's closing pass after the last step changes nothing.
  EXPECT_EQ(step(100.0f, 1, 0, 5), 5);
  EXPECT_EQ(text_of("env_process.dat"), process);
  unit_close(kSeries);
  std::istringstream rec(text_of("ship.ascii"));
  std::vector<float> v;
  for (float x; rec >> x;) v.push_back(x);
  ASSERT_EQ(v.size(), 7u);
  EXPECT_FLOAT_EQ(v[0], 1.0f);
  EXPECT_FLOAT_EQ(v[3], -3.0f);
}

TEST_F(HostRun, AnimationFramesOfTheWindow) {
  // Window 1 s to 5 s every 2 steps of 0.5 s: floor(4 / 1 + 0.5) = 4 frames,
  // at 1, 2, 3 and 4 s; the step at 5 s gives none.
  input(
      "START VELKOR RESULT PROCESSING\nANIMATION TIME WINDOW\n1 5 2\n"
      "ANIMATION EXTENT\n-10 10 -5 5 3 3\nEND VELKOR RESULT PROCESSING\n");
  for (int i = 1; i <= 10; ++i) ASSERT_EQ(step(0.5f * i, 0, 0), 0) << i;
  const auto b = vtf_file_bytes("animation.vtf");
  const auto blocks = vtf_walk(b);
  int results = 0;
  for (const VtfBlock& k : blocks) results += k.kind == 1009 ? 1 : 0;
  // Four elevation blocks, then 12 force and 2 displacement blocks a frame.
  EXPECT_EQ(results, 4 + 4 * 14);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[blocks[1].at + 16])),
            "Animation from Tendra");
}

}  // namespace
}  // namespace tendra::test::coupled_host_results_test
