// The side files of the static analysis: the Moskel result file (its name
// beside the print file, its opening, and ENRICO's node and contact rows
// against gfortran's output and the wall tension by hand) and the static
// configuration file (names, records read back, the open failure).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"
#include "static_module/output/moskel_result_file.h"
#include "static_module/output/static_config_file.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_side_files_test {
namespace {

// Both a file opened by name and a UnitCapture take this unit, so each test closes the one before
// it sets up the other.
constexpr int kPrint = 83;

TEST(MoskelFile, NameIsCutBeforeTheLastUnderscoreOfTheLastComponent) {
  struct Case {
    const char *print, *side;
  };
  // Two cuts are at work: the text from the last underscore goes, or, without one, just the
  // extension. In "/runs/a_b/c.lis" the underscore belongs to a folder, so "c" stays whole. In
  // "_only.lis" the underscore opens the name and a cut there would leave nothing, so it is kept.
  // Trailing blanks are dropped, and an empty print name leaves the bare suffix.
  const Case cases[] = {
      {"run_07_static.lis", "run_07_consta.asc"},
      {"/runs/a_b/c_d.lis   ", "/runs/a_b/c_consta.asc"},
      {"/runs/a_b/c.lis", "/runs/a_b/c_consta.asc"},
      {"plain", "plain_consta.asc"},
      {"/w/_only.lis", "/w/_only_consta.asc"},
      {"", "_consta.asc"},
  };
  for (const Case& c : cases) EXPECT_EQ(moskel_file_name(c.print), c.side) << c.print;
}

TEST(MoskelFile, OpeningIsAnnouncedAndAFailureIsStatusMinus18) {
  TempDir dir("moskel");
  {
    UnitOpen how;
    ASSERT_EQ(unit_open(kPrint, dir.path("job_stat.lis"), how), 0);
    // A nonzero start value, so that the 0 below proves that the status is set on success too.
    int ierr = -5;
    open_moskel_file(kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(unit_connected(INSPAR(61)));
    // The side file takes its folder from the print file: "job_stat.lis" is cut to "job" and gets
    // the suffix.
    EXPECT_EQ(unit_file_name(INSPAR(61)), dir.path("job_consta.asc"));
    // Both units are closed before the print file is read back through a stream, and the print
    // unit must be free for the UnitCapture further down.
    unit_close(INSPAR(61));
    unit_close(kPrint);
    std::ifstream f(dir.path("job_stat.lis"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(f, l);) lines.push_back(l);
    const std::vector<std::string> expected{
        "",
        "",
        "",
        "   Additional result file opened for Moskel post-processing",
        "   Key results:",
        "   " + dir.path("job_consta.asc"),
        "",
        ""};
    EXPECT_EQ(lines, expected) << text(lines);
  }
  // A folder stands where the side file would go.
  UnitCapture out(kPrint);
  // The name comes from the file the capture connected to the print unit, since open_moskel_file
  // starts from that same name. A fixed name here would block the wrong path.
  const std::string blocked = moskel_file_name(unit_file_name(kPrint));
  std::filesystem::create_directory(blocked);
  int ierr = 0;
  open_moskel_file(kPrint, ierr);
  // Removed ahead of the checks, so the folder is gone whatever they find.
  std::filesystem::remove(blocked);
  EXPECT_EQ(ierr, -18);
  EXPECT_FALSE(unit_connected(INSPAR(61)));
  EXPECT_EQ(out.lines(), std::vector<std::string>{"ERROR OPENING FILE UNIT  63 ftn63"});
}

// Line 1: element 1 a connector (nodes 1-2), elements 2, 3 segment 1 (nodes
// 2-3-4), element 3 ending above the water; line 2: element 4, never
// written. ELRES word w of element e is 100 e + w. Contact surface 1: two
// points at the ends of segment 1, the first without contact component,
// the second with two rollers; surface 2: one point of a component without
// rollers.
class EnricoFixture : public ::testing::Test {
 protected:
  EnricoFixture() : wa_(20'000) {
    keypar_[11] = 16;  // NRES
    keypar_[59] = 2;   // NSURFE
    // Each value names its own source: element 3, word 9 is at index 16 * 2 + 8 = 40 and holds
    // 309. A number in a printed row therefore shows which element and word it was taken from.
    for (int e = 1; e <= 4; ++e) {
      for (int w = 1; w <= 16; ++w)
        elres_[static_cast<std::size_t>(16 * (e - 1) + w - 1)] = 100 * e + w;
    }
    // Segment 1: elements 2-3, component type 1 at end 2; segment 2:
    // element 4, type 2 at end 1.
    iaseda_[1] = 2, iaseda_[2] = 3, iaseda_[19] = 1;
    // The second segment's words start at offset 40, the row length that run() passes to ENRICO;
    // the two have to agree.
    iaseda_[40 + 1] = 4, iaseda_[40 + 2] = 4, iaseda_[40 + 18] = 2;
    // Words 5 and 32 of segment 1, the two areas in the wall tension. For element 2 at mean z =
    // -26: 26 * 9.81 * 1.025 * (0.1 + 0.02) = 31.3724, and 201 - 31.3724 = 169.6276.
    raseda_[4] = 0.1f, raseda_[31] = 0.02f;
    // Gravity and water density enter the wall tension; the fifth word, 100, comes out as -100 in
    // the Z-BOTTOM column.
    rkey_[0] = 9.81f, rkey_[1] = 1.025f, rkey_[4] = 100.0f;
    int ierr = 0;
    // The work array has to be opened before an array can be defined in it.
    DMSOPN(wa_.words(), wa_.size(), 400, 0, 0, ierr);
    int pos = 0;
    DEFAL1(wa_.words(), 344, 6, 1, pos, 10, ierr);
    EXPECT_EQ(ierr, 0);
  }

  // Calls ENRICO on the fixture's arrays and returns its status. The status starts at -9, so a
  // call that leaves it alone is not taken for success. The result count starts at 0 and must come
  // back as the 16 of keypar_[11], also in the tests where the call fails.
  int run(int step) {
    int nres = 0, ierr = -9;
    ENRICO(step, 40, 40, nres, keypar_, wa_.words(), mnpc_, mpmnpc_, iaseda_, raseda_, iasnc_,
           coodef_, elres_, linfem_, rkey_, mcntce_, lcntce_, ipcnty_, icntct_, cntres_, kPrint,
           ierr);
    EXPECT_EQ(nres, 16);
    return ierr;
  }

  WorkArray wa_;
  std::vector<std::int32_t> keypar_ = std::vector<std::int32_t>(100, 0);
  // Node numbers of the elements, two each; mpmnpc_ gives the 1-based place of an element's first
  // node. Element 3 starts at place 5 and so joins nodes 3 and 4.
  std::vector<std::int32_t> mnpc_{1, 2, 2, 3, 3, 4, 4, 5};
  std::vector<std::int32_t> mpmnpc_{1, 3, 5, 7};
  std::vector<std::int32_t> iaseda_ = std::vector<std::int32_t>(80, 0);  // NIDATS 40
  std::vector<float> raseda_ = std::vector<float>(80, 0.0f);             // NRDATS 40
  // Segment number by element, where 0 marks a connector.
  std::vector<std::int32_t> iasnc_{0, 1, 1, 2};
  // Three values a node. Element 3 runs from z = -26 to z = 30, so its mean is 2, above the water,
  // and its wall tension stays equal to the effective tension, 301.
  std::vector<double> coodef_{0, 0, -30, 3, 0, -26, 3, 4, -26, 3, 4, 30, 3, 9, 30};
  std::vector<double> elres_ = std::vector<double>(64);
  // First and last element of each line: 1 to 3, then 4 to 4.
  std::vector<std::int32_t> linfem_{1, 3, 4, 4};
  std::vector<float> rkey_ = std::vector<float>(10, 0.0f);
  // Seven words a surface: the first is its number of contact points and the third the 1-based
  // place of its first point in lcntce_. Surface 2 has one point, the third.
  std::vector<std::int32_t> mcntce_{2, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0, 0};
  // A pair for each point, segment and end: segment 1 end 1 is node 2, segment 1 end 2 is node 4,
  // and segment 2 end 1 is node 4 again.
  std::vector<std::int32_t> lcntce_{1, 1, 1, 2, 2, 1};
  std::vector<std::int32_t> ipcnty_{1, 0, 2, 0};
  std::vector<std::int32_t> icntct_{2, 0};
  // Six values a roller. The first three are summed over the rollers: 1 + 10, 2 + 20 and 3 + 30
  // give 11, 22 and 33, and the total is the root of 121 + 484 + 1089, which is 41.158.
  std::vector<float> cntres_{1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60};
};

// Rows for nodes 2 and 3 take the end 1 words of the element that starts there, such as 203 and
// 303. Node 4 ends the line and has no element after it, so its row takes the end 2 words of
// element 3: 304, 306, 310 and 312.
TEST_F(EnricoFixture, NodeRowsOfLineOneAndTheContactForces) {
  UnitCapture print(kPrint);
  UnitCapture side(INSPAR(61));
  ASSERT_EQ(run(7), 0);
  const std::vector<std::string> expected{
      "",
      "",
      "",
      "       FINITE ELEMENT ANALYSIS RESULTS (STATIC)",
      "       --------------------------------------- ",
      "",
      "       Incremental load step number:     7",
      "",
      "",
      "       LINE NUMBER :     1  (PIPE)",
      "",
      "",
      "       LOCAL  FEM                             GLOBAL                               "
      "Y-BEND.MOM.     EFFECTIVE       AXIAL WALL       Y-CURVATURE       TOR.MOM.         "
      "TOR.DEF.       Z-BEND.MOM.      Z-CURVATURE",
      "       NODE   NODE    X-COORD.            Y-COORD.   Z-COORD.        Z-BOTTOM          "
      "MY          AXIAL TENS.      TENSION           CURVY              MT             CURVT  "
      "          MZ               CURVZ",
      "",
      // The connector (local node 1) has no row; the wall tension of element
      // 2 takes off |zm| g rho (A5 + A32); element 3's mean z is above water.
      "          2     2    3.000000        0.000000       -26.00000       -100.0000        "
      "203.0000        201.0000        169.6276        209.0000        202.0000        208.0000  "
      "      205.0000        211.0000    ",
      "          3     3    3.000000        4.000000       -26.00000       -100.0000        "
      "303.0000        301.0000        301.0000        309.0000        302.0000        308.0000  "
      "      305.0000        311.0000    ",
      "          4     4    3.000000        4.000000        30.00000       -100.0000        "
      "304.0000        301.0000        301.0000        310.0000        302.0000        308.0000  "
      "      306.0000        312.0000    ",
      "",
      "",
      "",
      "       CONTACT FORCES (REF. CONTACT SURFACE)",
      "",
      "",
      "       CONTACT SURFACE NUMBER:     1",
      "",
      "",
      "       LOCAL    FEM             GLOBAL                   CONTACT FORCE COMPONENTS          "
      "TOTAL CONTACT",
      "       CONTACT  NODE    X-COORD.      Z-COORD.        FX            FY            FZ     "
      "      FORCE",
      "          1       2    3.000000       -26.00000        0.000000        0.000000        "
      "0.000000        0.000000    ",
      "          2       4    3.000000        30.00000        11.00000        22.00000        "
      "33.00000        41.15823    ",
      "",
      "       CONTACT SURFACE NUMBER:     2",
      "",
      "",
      "       LOCAL    FEM             GLOBAL                   CONTACT FORCE COMPONENTS          "
      "TOTAL CONTACT",
      "       CONTACT  NODE    X-COORD.      Z-COORD.        FX            FY            FZ     "
      "      FORCE",
      "          1       4    3.000000        30.00000        0.000000        0.000000        "
      "0.000000        0.000000    ",
  };
  EXPECT_EQ(side.lines(), expected) << text(side.lines());
  // A successful call leaves the print file alone; everything goes to the side file.
  EXPECT_TRUE(print.lines().empty());
}

TEST_F(EnricoFixture, LastElementAConnectorEndsTheLineWithoutItsSecondNode) {
  // Element 3 becomes a connector, so neither node 3 nor node 4 gets a row.
  iasnc_[2] = 0;
  // Without contact surfaces the node rows come last, which lets lines.back() be the row of node
  // 2.
  keypar_[59] = 0;
  UnitCapture print(kPrint);
  UnitCapture side(INSPAR(61));
  ASSERT_EQ(run(1), 0);
  const std::vector<std::string> lines = side.lines();
  // 15 heading lines and a single node row.
  ASSERT_EQ(lines.size(), 16u) << text(lines);
  EXPECT_EQ(lines.back().substr(0, 17), "          2     2");
}

TEST_F(EnricoFixture, SeafloorFailureIsReportedAndRowsWrittenStay) {
  keypar_[37] = 7;  // no such seafloor option
  UnitCapture print(kPrint);
  UnitCapture side(INSPAR(61));
  EXPECT_LT(run(1), 0);
  // Just the 15 heading lines: the seafloor is looked up before the first node row is written, and
  // the failure does not take back what is already there.
  EXPECT_EQ(side.lines().size(), 15u);
  bool reported = false;
  for (const std::string& l : print.lines())
    reported = reported || l.find("ENRICO") != std::string::npos;
  EXPECT_TRUE(reported) << text(print.lines());
}

// The 3-D seafloor's grid comes from a restart's dump as stored words: a
// grid header whose shape its arrays cannot serve is refused as damage of
// that file before any depth is looked up.
TEST_F(EnricoFixture, AStoredSeafloorGridItsArraysCannotServeIsRefused) {
  struct Case {
    std::string_view what;
    int header_words, ngx, ngy, depths;
    std::string message;
  };
  // Each case breaks one need of the grid. 3 by 3 points need 9 depths and get 8; 4 by 1 has its 4
  // depths but a single row, which spans no cell; a header of 6 words ends before word 9 is
  // reached.
  const Case cases[] = {
      {"fewer depths than points", 40, 3, 3, 8,
       "   DAMAGED DATABASE dump.db: NO WORD 9 IN ARRAY 337 (3-D SEAFLOOR GRID DEPTHS)"},
      {"one row of points", 40, 4, 1, 4,
       "   DAMAGED DATABASE dump.db: 3-D SEAFLOOR GRID OF 4 BY 1 POINTS, SPACINGS 100 AND 100 "
       "(ARRAY 335)"},
      {"a header cut short", 6, 2, 2, 4,
       "   DAMAGED DATABASE dump.db: NO WORD 9 IN ARRAY 335 (3-D SEAFLOOR GRID HEADER)"},
  };
  keypar_[71] = 1;  // IBOT3D
  keypar_[59] = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    int ierr = 0, pos = 0;
    for (const int n : {335, 336, 337}) {
      // The arrays of the case before must go before they are defined anew with other lengths. In
      // the first round they do not exist yet, hence the length test.
      if (DMSINF(wa_.words(), n, 3) > 0) DMSREL(wa_.words(), n, 10, ierr);
    }
    DEFAL1(wa_.words(), 335, c.header_words, 1, pos, 10, ierr);
    // Words 1 to 4 are the shape and the spacings; the last two are the grid's extent, 100 * (3 -
    // 1) = 200 for 3 points.
    const std::int32_t header[] = {c.ngx, c.ngy, 100, 100, 0, 0, 0, 100 * (c.ngx - 1),
                                   100 * (c.ngy - 1)};
    // The position is 1-based, hence the - 1. The loop also stops at header_words, so that a short
    // header does not spill into the words behind it. It has to run before the next DEFAL1, which
    // overwrites pos.
    for (int w = 0; w < c.header_words && w < 9; ++w) wa_.words()[pos - 1 + w] = header[w];
    DEFAL1(wa_.words(), 336, 8, 1, pos, 10, ierr);
    DEFAL1(wa_.words(), 337, c.depths, 1, pos, 10, ierr);
    ASSERT_EQ(ierr, 0);
    // Must come before the run: it sets the file name that the damage message carries. No file of
    // that name is created here.
    file_damage_watch("dump.db");
    UnitCapture print(kPrint);
    UnitCapture side(INSPAR(61));
    EXPECT_LT(run(1), 0);
    EXPECT_TRUE(file_damage_found());
    const std::vector<std::string> printed = print.lines();
    EXPECT_NE(std::find(printed.begin(), printed.end(), c.message), printed.end())
        << text(printed);
  }
}

TEST(ConfigFile, NamesFromThePrintFileGroupAndStep) {
  struct Case {
    const char* print;
    int group, ngroups, step;
    const char* name;
  };
  // The last path component loses its blanks at both ends and then its final 11 characters: 16
  // letters leave "abcde", while 11 or fewer leave nothing and "_" stands in. The step suffix
  // appears when the group number exceeds the number of groups, and it is the step less one: 25
  // gives 000024. The widths are minimums, so 1234 and 1234567 print in full.
  const Case cases[] = {
      {"abcdefghijklmnop", 0, 3, 1, "abcde_config-lg000.asc"},
      {"abcdefghijklmnop", 2, 3, 9, "abcde_config-lg002.asc"},
      {"abcdefghijklmnop", 4, 3, 25, "abcde_config-lg004-000024.asc"},
      {"  abcdefghijklmnop  ", 0, 3, 1, "abcde_config-lg000.asc"},
      {"abcdefghijk", 0, 3, 1, "__config-lg000.asc"},
      {"abc de_static_12.lis", 1, 1, 1, "abc de_st_config-lg001.asc"},
      {"/home/u/run/x.lis", 0, 1, 1, "/home/u/run/__config-lg000.asc"},
      {"/home/u/run/riser_static.lis", 0, 1, 1, "/home/u/run/riser_config-lg000.asc"},
      {"abcdefghijklmnop", 1234, 3, 1234568, "abcde_config-lg1234-1234567.asc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(config_file_name(c.print, c.group, c.ngroups, c.step), c.name) << c.print;
  }
}

// One vector per line, with an empty one for a blank line. Parsing a line ends quietly at the
// first item that is not a number, and a file that cannot be opened gives no records, so callers
// check the counts.
std::vector<std::vector<double>> read_records(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::vector<double>> out;
  for (std::string l; std::getline(f, l);) {
    std::istringstream in(l);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    out.push_back(v);
  }
  return out;
}

TEST(ConfigFile, RecordsHoldCoordinatesAndTheRowsOfTheNodalSystems) {
  TempDir dir("config");
  // Values with no short decimal form, very small or with many digits, so that a record written
  // with too few digits fails the exact comparison.
  const std::vector<double> coodef{0.1, -2.0 / 3.0, 1e-17, 123456.789012345678, 5.5, -30.25};
  std::vector<double> distot(24, 0.0);
  // Words 4 to 12 hold 10 n + w, so word 7 of the second node is 17 and a swapped row or column
  // shows. Words 1 to 3, the translations, stay 0 and are not expected in the records.
  for (int n = 0; n < 2; ++n) {
    for (int w = 4; w <= 12; ++w) distot[static_cast<std::size_t>(12 * n + w - 1)] = 10 * n + w;
  }
  const std::string print_name = dir.path("pipe_static.lis");
  // 12 writes coordinates and base vectors, 3 the coordinates alone, and 6 just the line with the
  // node count, still with status 0.
  for (const int nnodis : {12, 3, 6}) {
    SCOPED_TRACE(nnodis);
    UnitOpen how;
    ASSERT_EQ(unit_open(kPrint, print_name, how), 0);
    int ierr = -7;
    CONFIG_TO_FILE(0, 2, 1, nnodis, 2, coodef, distot, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    // The routine closes its own unit, so the file is complete when it is read below.
    EXPECT_FALSE(unit_connected(INSPAR(44)));
    // Only the print file is deleted. The configuration file has the same name in all three
    // passes, so each pass must replace the old one; appended records would upset the count.
    unit_close(kPrint, kCloseDelete);
    const auto rec = read_records(dir.path("pipe_config-lg000.asc"));
    const std::size_t nodes = nnodis == 6 ? 0 : 2;
    ASSERT_EQ(rec.size(), 1 + nodes);
    EXPECT_EQ(rec[0], std::vector<double>{2});
    for (std::size_t n = 0; n < nodes; ++n) {
      std::vector<double> want{static_cast<double>(n + 1), coodef[3 * n], coodef[3 * n + 1],
                               coodef[3 * n + 2]};
      if (nnodis == 12) {
        // T(1,1), T(1,2), T(1,3), T(2,1), ...: DISTOT words 4, 7, 10, 5, ...
        for (const int w : {4, 7, 10, 5, 8, 11, 6, 9, 12}) want.push_back(10.0 * n + w);
      }
      EXPECT_EQ(rec[n + 1], want);  // every double comes back exactly
    }
  }
}

// The stressfree-configuration reader takes the file through the free-format
// card reader: card 1 the node count, then node number and x, y, z.
TEST(ConfigFile, FreeFormatCardReaderTakesTheRecords) {
  TempDir dir("config_cards");
  const std::vector<double> coodef{12.5, -3.0e-5, -1234.875, 0.1, 1e10, -7.0};
  std::vector<double> distot(24, 0.25);
  UnitOpen how;
  ASSERT_EQ(unit_open(kPrint, dir.path("riser_static.lis"), how), 0);
  int ierr = 0;
  // Group 2 of 1 is past the last group, so step 31 puts -000030 into the name opened below.
  CONFIG_TO_FILE(2, 1, 31, 12, 2, coodef, distot, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The print file must stay connected until here, because the configuration file's name is
  // derived from it.
  unit_close(kPrint, kCloseDelete);
  const int unit = 57;
  UnitOpen old;
  old.status = kOpenReadOnly;
  ASSERT_EQ(unit_open(unit, dir.path("riser_config-lg002-000030.asc"), old), 0);
  // The card reader keeps its state between calls, so it is reset before use and again at the end
  // for whatever test runs next.
  card_reader_reset();
  FRDSET(3, unit);
  NXTCRD();
  int nnod = 0;
  FRDIN1(nnod);
  EXPECT_EQ(nnod, 2);
  for (int n = 1; n <= 2; ++n) {
    // Each NXTCRD moves to a new card, which also skips the nine base vector values that follow x,
    // y and z on these records.
    NXTCRD();
    int inod = 0;
    float x = 0, y = 0, z = 0;
    FRDIN1(inod);
    FRDRE3(x, y, z);
    EXPECT_EQ(FRDSTA(), 0);
    EXPECT_EQ(inod, n);
    const std::size_t c = 3 * static_cast<std::size_t>(n - 1);
    // The reader delivers single precision, so the doubles are rounded the same way before the
    // exact comparison.
    EXPECT_EQ(x, static_cast<float>(coodef[c]));
    EXPECT_EQ(y, static_cast<float>(coodef[c + 1]));
    EXPECT_EQ(z, static_cast<float>(coodef[c + 2]));
  }
  unit_close(unit);
  card_reader_reset();
}

TEST(ConfigFile, DescriptionOnThePrintFileAndTheOpenFailure) {
  {
    UnitCapture out(kPrint);
    int ierr = 0;
    // No nodes and empty arrays: the description is printed all the same.
    CONFIG_TO_FILE(4, 3, 25, 3, 0, {}, {}, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> lines = out.lines();
    ASSERT_EQ(lines.size(), 13u) << text(lines);
    EXPECT_EQ(lines[1].substr(0, 38), "   STATIC COORDINATES WRITTEN TO FILE ");
    EXPECT_NE(lines[1].find("_config-lg004-000024.asc"), std::string::npos);
    // The name stands in a field of 256 characters, padded with blanks, after the 38 characters of
    // text.
    EXPECT_EQ(lines[1].size(), 38u + 256u);
    const std::vector<std::string> tail(lines.begin() + 2, lines.end());
    const std::vector<std::string> expected{"",
                                            "   First line: Number of nodes (NNOD)",
                                            "",
                                            "   Sub-sequent lines:",
                                            "   COLUMN       1 : NODE NUMBER",
                                            "   COLUMN       2 : X-COORDINATE",
                                            "   COLUMN       3 : Y-COORDINATE",
                                            "   COLUMN       4 : Z-COORDINATE",
                                            "   COLUMN  5 -  7 : I1-axis (nodal base vector)",
                                            "   COLUMN  8 - 10 : I2-axis (nodal base vector)",
                                            "   COLUMN 11 - 13 : I3-axis (nodal base vector)"};
    EXPECT_EQ(tail, expected);
    // This file lies beside the captured print file and not in a TempDir, so it is deleted here.
    // Its name ends at the first blank of the padded field.
    std::filesystem::remove(lines[1].substr(38, lines[1].find(' ', 38) - 38));
  }
  // A folder stands where the configuration file would go: it cannot be
  // opened, and nothing but the two message lines is printed.
  UnitCapture out(kPrint);
  // Group, group count and step must match those of the call below, or the folder would block
  // another name.
  const std::string blocked = config_file_name(unit_file_name(kPrint), 0, 1, 1);
  std::filesystem::create_directory(blocked);
  int ierr = 0;
  CONFIG_TO_FILE(0, 1, 1, 3, 0, {}, {}, kPrint, ierr);
  std::filesystem::remove(blocked);
  EXPECT_EQ(ierr, -1);
  EXPECT_FALSE(unit_connected(INSPAR(44)));
  const std::vector<std::string> expected{"",
                                          "   *** ERROR RETURN FROM ROUTINE - CONFIG_TO_FILE - ***",
                                          "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""};
  // The description is missing from the output, so the file is opened before any of it is printed.
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

}  // namespace
}  // namespace tendra::test::static_side_files_test
