// The imported internal flow: the group IMPOFLOWDATA and the flow-data file
// read forward in time, with the values interpolated linearly between the
// sets that bracket the time and handed out per flow element.
#include "dynamic_module/input/flow_data_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"

namespace tendra::test::flow_data_import_test {
namespace {

constexpr int kPrint = 77;
constexpr int kElements = 5;
// Words per segment of the segment data: word 5 the flow area, word 18 the
// contents density.
constexpr int kSegmentWords = 18;

class FlowDataImport : public ::testing::Test {
 protected:
  FlowDataImport() : dir_("flow_data"), print_(kPrint) { flow_data_reset(); }
  ~FlowDataImport() override {
    flow_data_reset();
    unit_close(INSPAR(1));
  }

  // Reads the group's card naming `file` (written with `text`) with the
  // contents option `option`.
  int group(std::string_view text, std::string_view option = "REPL") {
    const std::string path = dir_.path("flow_" + std::to_string(++files_) + ".dat");
    std::ofstream(path, std::ios::binary) << text;
    return group_card("0 " + std::string(option) + " " + path + "\n");
  }
  int group_card(const std::string& card) {
    EXPECT_TRUE(start_group_cards(dir_, inputs_, card, "END", kPrint));
    int ierr = 0;
    REASLG(kPrint, ierr);
    return ierr;
  }

  // The interpolated density and velocity of element k at the last time,
  // through GETFLO with an area of 2 and contents density 3 for every
  // element's segment.
  struct Flow {
    double mass = 0.0, velocity = 0.0, contents = 0.0;
    int status = 0;
  };
  static Flow flow(int k) {
    const std::vector<std::int32_t> iasnc(kElements, 1);
    std::vector<float> raseda(kSegmentWords, 0.0F);
    raseda[4] = 2.0F;
    raseda[17] = 3.0F;
    Flow f;
    GETFLO(k, kElements, k, iasnc, raseda, kSegmentWords, f.mass, f.velocity, f.contents, kPrint,
           f.status);
    return f;
  }
  static int at(double t) {
    int ierr = 0;
    GETSLG(t, kElements, kPrint, ierr);
    return ierr;
  }
  bool printed_line(std::string_view line) const {
    const std::vector<std::string> lines = print_.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  TempDir dir_;
  UnitCapture print_;
  int inputs_ = 0;
  int files_ = 0;
};

constexpr std::string_view kTwoSets =
    "Flow of a test\n"
    "TIME 1.0\n"
    "1 2 800.0 2.0\n"
    "4 4 900.0 4.0\n"
    "TIME 3.0\n"
    "1 4 1000.0 6.0\n"
    "END\n";

TEST_F(FlowDataImport, GroupTakesAllLinesAndTheContentsOptionOrRefuses) {
  struct Case {
    std::string card;
    int status;
    int option;
    std::string_view line;
  };
  const std::string name = dir_.path("a&b$c/flow.dat");
  const Case cases[] = {
      {"0 REPL " + name + "\n", 0, 0, "   Fluid contents option: REPL  Replace contents"},
      {"0 addi " + name + "\n", 0, 1, "   Fluid contents option: ADDI  Additional contents"},
      {"0 REPL " + name + "\n", 0, 0, "   Main riser line      :   0  All MRLs"},
      {"2 REPL " + name + "\n", -1, 0, "   Main riser line      :   2  ** ERROR **"},
      {"0 MIXD " + name + "\n", -1, 0, "   Fluid contents option: MIXD  ** ERROR **"},
      // A cut name would open another file.
      {"0 REPL " + std::string(71, 'n') + "\n", -1, 0, "   Flow data file       : ** ERROR **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    flow_data_reset();
    EXPECT_EQ(group_card(c.card), c.status);
    EXPECT_TRUE(printed_line(c.line));
    if (c.status == 0) {
      EXPECT_EQ(flow_data_input().file_name, name);
      EXPECT_EQ(flow_data_input().contents_option, c.option);
    } else {
      EXPECT_EQ(flow_data_input().file_name, "");
    }
    EXPECT_EQ(card_char(1), 'E');
  }
}

TEST_F(FlowDataImport, TimesBetweenSetsInterpolateAndLaterTimesKeepTheLastSet) {
  ASSERT_EQ(group(kTwoSets), 0);
  // Before the first set time the first set counts from time 0.
  ASSERT_EQ(at(0.5), 0);
  EXPECT_DOUBLE_EQ(flow(1).mass, 2.0 * 800.0);
  ASSERT_EQ(at(2.5), 0);
  // Three quarters of the way from the set at 1 to the set at 3.
  EXPECT_DOUBLE_EQ(flow(1).mass, 2.0 * (0.25 * 800.0 + 0.75 * 1000.0));
  EXPECT_DOUBLE_EQ(flow(1).velocity, 0.25 * 2.0 + 0.75 * 6.0);
  EXPECT_DOUBLE_EQ(flow(3).mass, 2.0 * 0.75 * 1000.0);
  EXPECT_DOUBLE_EQ(flow(1).contents, 2.0 * 3.0);
  ASSERT_EQ(at(40.0), 0);
  EXPECT_DOUBLE_EQ(flow(4).mass, 2.0 * 1000.0);
  EXPECT_DOUBLE_EQ(flow(4).velocity, 6.0);
  // Element 5 has no data: no flow load, and its range is listed.
  const Flow none = flow(5);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.mass, 0.0);
  EXPECT_EQ(none.contents, 0.0);
  EXPECT_TRUE(printed_line("     3 -     3    - No data given -"));
  EXPECT_TRUE(printed_line("     5 -     5    - No data given -"));
  EXPECT_EQ(flow(kElements + 1).status, -1);
  EXPECT_EQ(flow(0).status, -1);
}

TEST_F(FlowDataImport, AdditionalContentsKeepTheModelContents) {
  ASSERT_EQ(group(kTwoSets, "ADDI"), 0);
  ASSERT_EQ(at(1.0), 0);
  EXPECT_DOUBLE_EQ(flow(2).mass, 2.0 * 800.0);
  EXPECT_EQ(flow(2).contents, 0.0);
}

TEST_F(FlowDataImport, AStepPastTwoSetTimesReadsOneSetAndUsesTheNewest) {
  ASSERT_EQ(group("Four sets, density 100 t\n"
                  "T 1.0\n1 5 100.0 1.0\n"
                  "T 2.0\n1 5 200.0 1.0\n"
                  "T 3.0\n1 5 300.0 1.0\n"
                  "T 4.0\n1 5 400.0 1.0\n"
                  "END\n"),
            0);
  ASSERT_EQ(at(1.5), 0);
  EXPECT_DOUBLE_EQ(flow(1).mass, 2.0 * 150.0);
  ASSERT_EQ(at(3.5), 0);
  EXPECT_DOUBLE_EQ(flow(1).mass, 2.0 * 300.0);
  // The next call reads the set at 4.
  ASSERT_EQ(at(3.5), 0);
  EXPECT_DOUBLE_EQ(flow(1).mass, 2.0 * 350.0);
  // A repeated earlier time uses the oldest set kept, with a warning.
  ASSERT_EQ(at(1.0), 0);
  EXPECT_DOUBLE_EQ(flow(1).mass, 2.0 * 200.0);
  EXPECT_TRUE(printed_line("   WARNING: Using flow data read from file for    2.000    "));
  EXPECT_TRUE(printed_line("            for simulation time                   1.000    "));
}

TEST_F(FlowDataImport, FaultyFilesFailWithTheirStatus) {
  struct Case {
    std::string_view name;
    std::string text;
    int status;
    std::string_view line;
  };
  const Case cases[] = {
      {"one set", "Title\nTIME 1.0\n1 5 1.0 1.0\nEND\n", -1,
       " ERROR: Only one set of flow data found"},
      {"sets out of order", "Title\nTIME 2.0\n1 5 1.0 1.0\nTIME 1.0\n1 5 1.0 1.0\nEND\n", -3,
       " ERROR: Slug data given in incorrect order"},
      {"element given twice", "Title\nTIME 1.0\n1 3 1.0 1.0\n3 5 1.0 1.0\nEND\n", -1,
       "   ERROR: Multiple specification for IFE =     3"},
      {"ranges reversed",
       "Title\nTIME 1.0\n4 2 1.0 1.0\nTIME 2.0\n1 5 1.0 1.0\nEND\n", -1,
       "     4 -     2     1.000         1.000      Error: IFE2 < IFE1"},
      {"element past the flow elements",
       "Title\nTIME 1.0\n1 6 1.0 1.0\nTIME 2.0\n1 5 1.0 1.0\nEND\n", -1,
       "     1 -     6     1.000         1.000      Illegal value of IFE2"},
      {"no END", "Title\nTIME 1.0\n1 5 1.0 1.0\nTIME 2.0\n1 5 1.0 1.0\n", -1,
       "   ERROR: END missing on the flow data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow_data_reset();
    ASSERT_EQ(group(c.text), 0);
    EXPECT_EQ(at(0.0), c.status);
    EXPECT_TRUE(printed_line(c.line));
  }
}

}  // namespace
}  // namespace tendra::test::flow_data_import_test
