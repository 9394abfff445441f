// The results print of the static analysis on a hand-built two-line system:
// projection angles against atan2 by hand, node, element and element-end
// rows against gfortran's output of the same edit descriptors, the choice of
// tables by print format and by the segments' bending, and the Kurvex blocks
// parsed back from the key-results file.
#include "static_module/output/static_results_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "database/dms_messages.h"
#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_results_print_test {
namespace {

// Every routine under test prints to this unit and UnitCapture reads it back, so both sides must
// use the same number.
constexpr int kPrint = 83;

// Line 1: elements 1-3 over nodes 1-4; segment 1 (elements 1, 2) carries
// bending, segment 2 (element 3) does not. Line 2: element 4 is a connector
// (nodes 5-6), element 5 (nodes 6-7) is segment 3, a bar segment. ELRES
// word w of element e is 100 e + w; element lengths 5, 4, 6, 2, 2.
struct TwoLines {
  // With 12 the lines may carry torsion and bending; with 3 every line gets the bar tables,
  // whatever the segments' bending words say. Tests set it before run(), which copies it into
  // keypar.
  int nnodis = 12;
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> marigo{1, 4};
  // Two node numbers per element, first end then second. Neighbouring elements of a line share a
  // node, while 4 and 5 belong to different lines and are not joined.
  std::vector<std::int32_t> mnpc{1, 2, 2, 3, 3, 4, 5, 6, 6, 7};
  std::vector<std::int32_t> linars{1, 2, 3, 4};
  // NIDATS = 6: words 2, 3 first and last element, 6 bending.
  std::vector<std::int32_t> iaseda{0, 1, 2, 0, 0, 1, 0, 3, 3, 0, 0, 0, 0, 5, 5, 0, 0, 0};
  std::vector<std::int32_t> iasnc{1, 1, 2, 0, 3};
  // x, y and z of nodes 1 to 7. The steps are chosen for easy hand values: node 1 to 2 is (3, 0,
  // 4), hence length 5 and an xz angle of 36.87 degrees, and node 6 to 7 is (0, 2, 0), along y
  // alone.
  std::vector<double> coodef{0,   0,  -30, 3,   0,  -26, 3,   4,  -26, 3,  4,
                             -20, 10, 0,   -30, 10, 0,   -28, 10, 2,   -28};
  std::vector<double> elres = std::vector<double>(5 * 16);
  // First and last element of each line: 1 to 3 and 4 to 5.
  std::vector<std::int32_t> linfem{1, 3, 4, 5};
  std::vector<double> raelda{5, 4, 6, 2, 2};
  std::vector<float> rkey = std::vector<float>(10, 0.0f);
  // Sloping seafloor: strike 0, slope atan(0.1), through (0, 0, -50).
  std::vector<float> botpar{0.0f, static_cast<float>(std::atan(0.1)), 0.0f, 0.0f, 0.0f, -50.0f};
  // With ibtang at 0 no seafloor block is written; the seafloor tests change it before they call
  // run().
  int ibot3d = 0, ibtang = 0;

  TwoLines() {
    for (int e = 1; e <= 5; ++e) {
      for (int w = 1; w <= 16; ++w)
        elres[static_cast<std::size_t>(16 * (e - 1) + w - 1)] = 100 * e + w;
    }
    keypar[0] = 3;   // NSEG
    keypar[14] = 2;  // NTLIN
    keypar[17] = 1;  // system type
    rkey[4] = 100.0f;
  }

  // Runs FEMPRI on the whole system with 6 words per segment and 16 per element, and hands back
  // its error code. A nonzero key also asks for the Kurvex blocks. The code starts at -99, so a
  // call that never set it could not pass for success.
  int run(int step, int format, int key) {
    keypar[6] = nnodis;
    int ierr = -99;
    FEMPRI(step, 6, 16, marigo, mnpc, keypar, linars, iaseda, iasnc, coodef, elres, linfem, format,
           key, raelda, 1, ibot3d, ibtang, {}, {}, {}, 0, 0, rkey, botpar, kPrint, ierr);
    return ierr;
  }
};

// Looks for a whole line, trailing blanks included, from position from, which must not exceed the
// number of lines. If there is none the result is lines.size(), so callers must check it before
// they index.
std::size_t index_of(const std::vector<std::string>& lines, const std::string& l,
                     std::size_t from = 0) {
  const auto it = std::find(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(), l);
  return static_cast<std::size_t>(it - lines.begin());
}

// Counts exact matches of the whole line. A heading that differs by one blank is not counted,
// which keeps the bar and torsion headings apart.
std::size_t count_of(const std::vector<std::string>& lines, const std::string& l) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), l));
}

// The three angles are atan2(dx, dz), atan2(dy, dx) and atan2(dz, dy), with 0 where a projection
// has no length. For (3, 0, 4) that gives 36.87, 0 and 90 degrees; for (0, 0, -4) it gives 180, 0
// and -90.
TEST(Proang, AnglesOfEachProjectionFromItsAxis) {
  // PROANG returns radians, while the table of cases is in degrees.
  const float deg = 180.0f / std::numbers::pi_v<float>;
  struct Case {
    const char* name;
    float dx, dy, dz;
    float a1, a2, a3;  // degrees
  };
  // The no-length case starts from x = 1, where a step of 1e-7 becomes the float spacing of about
  // 1.2e-7. A bare atan2 would make 90 degrees of it, so the expected 0 depends on a tolerance.
  const Case cases[] = {
      {"along x", 2, 0, 0, 90, 0, 0},          {"along -x", -2, 0, 0, -90, 180, 0},
      {"along y", 0, 3, 0, 0, 90, 0},          {"along z", 0, 0, 4, 0, 0, 90},
      {"down", 0, 0, -4, 180, 0, -90},         {"xz diagonal", 3, 0, 4, 36.869898f, 0, 90},
      {"space diagonal", 1, 1, 1, 45, 45, 45}, {"below the tolerance in y", 1, 1e-8f, 0, 90, 0, 0},
      {"no length", 1e-7f, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects -1 radian, so an angle that PROANG left untouched fails the comparison.
    float a1 = -1, a2 = -1, a3 = -1;
    // The first end lies at (1, 2, 3) rather than at the origin, so the angles must come from
    // differences and not from the coordinates of the second end.
    PROANG(1, 2, 3, 1 + c.dx, 2 + c.dy, 3 + c.dz, a1, a2, a3);
    EXPECT_NEAR(a1 * deg, c.a1, 1e-4);
    EXPECT_NEAR(a2 * deg, c.a2, 1e-4);
    EXPECT_NEAR(a3 * deg, c.a3, 1e-4);
  }
}

// Words 3 to 6 are the Y and Z moments at both ends, 9 to 12 the curvatures. Node 2 joins elements
// 1 and 2, so its Y-moment is (104 + 203) / 2 = 153.5. Nodes 1 and 4 have one element each and
// show its values as they are: 103 from word 3 at the start, 304 from word 4 at the end.
TEST(Femnod, MomentsAndCurvaturesAreAveragedAtInternalNodesOnly) {
  const TwoLines s;
  UnitCapture out(kPrint);
  FEMNOD(1, 3, 12, s.mnpc, s.coodef, s.elres, 16, kPrint);
  const std::vector<std::string> expected{
      "",
      "",
      "",
      "       Node        X-coord.       Y-coord.        Z-coord.      Y-moment    Z-moment     "
      "  Y-curv.         Z-curv.",
      "       number     ",
      "           1          0.0000000         0.0000000        -30.000000         103.00000    "
      "     105.00000         109.00000         111.00000    ",
      "           2          3.0000000         0.0000000        -26.000000         153.50000    "
      "     155.50000         159.50000         161.50000    ",
      "           3          3.0000000         4.0000000        -26.000000         253.50000    "
      "     255.50000         259.50000         261.50000    ",
      "           4          3.0000000         4.0000000        -20.000000         304.00000    "
      "     306.00000         310.00000         312.00000    ",
  };
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

// One element has no internal node, so both of its nodes are line ends and nothing is averaged.
// The value 3 for the degrees of freedom leaves out the moment and curvature columns.
TEST(Femnod, SingleElementGivesBothEndsAndBarLinesOnlyCoordinates) {
  const TwoLines s;
  UnitCapture out(kPrint);
  FEMNOD(5, 5, 3, s.mnpc, s.coodef, s.elres, 16, kPrint);
  const std::vector<std::string> lines = out.lines();
  // Three blank lines, two heading lines and two node rows. The check is fatal because the lines
  // are indexed up to 6 below.
  ASSERT_EQ(lines.size(), 7u) << text(lines);
  EXPECT_EQ(lines[3], "        Node           X-coord.          Y-coord.          Z-coord.");
  EXPECT_EQ(lines[5], "           6          10.000000         0.0000000        -28.000000    ");
  EXPECT_EQ(lines[6].substr(0, 12), "           7");
}

// Element 1 prints words 1, 7, 2 and 8 and then the angles of its direction (3, 0, 4). Element 5
// is run with 3 degrees of freedom, which drops both torsion columns; its direction (0, 2, 0)
// leaves only the xy angle, 90 degrees, nonzero.
TEST(Femelt, RowsHoldForcesTorsionAndProjectionAnglesInDegrees) {
  const TwoLines s;
  UnitCapture out(kPrint);
  FEMELT(1, 1, 12, s.mnpc, s.coodef, s.elres, 16, kPrint);
  FEMELT(5, 5, 3, s.mnpc, s.coodef, s.elres, 16, kPrint);
  const std::vector<std::string> expected{
      "",
      "",
      "",
      "       Element     Axial       Axial        Torsion      Torsion     xz-proj.    xy-proj. "
      "   yz-proj.",
      "       number      force       elong.       moment       deform.     angle       angle    "
      "   angle",
      "           1        101.0       107.0       102.0       108.0       36.87       0.000       "
      "90.00    ",
      "",
      "",
      "",
      "       Element     Axial       Axial        xz-proj.    xy-proj.    yz-proj.",
      "       number      force       elong.       angle       angle       angle",
      "           5        501.0       507.0       0.000       90.00       0.000    ",
  };
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

// The two rows of an element are words 1 to 6, the forces and moments, and words 7 to 12, the
// matching elongation, torsion deformation and curvatures. Words 13 to 16 follow in a separate
// shear table with its own heading, so one call prints two tables.
TEST(Femend, ElementEndAndShearTablesInTheirColumns) {
  const TwoLines s;
  UnitCapture out(kPrint);
  FEMEND(1, 1, 12, 16, s.elres, kPrint);
  const std::vector<std::string> expected{
      "",
      "",
      "",
      "   Element  Axial force/    Torsion mom./  Y1-mom./       Y2-mom./      Z1-mom./       "
      "Z2-mom./",
      "   number   elongation      torsion def.   Y1-curv.       Y2-curv.      Z1-curv.       "
      "Z2-curv",
      "      1     0.10100E+03    0.10200E+03    0.10300E+03    0.10400E+03    0.10500E+03    "
      "0.10600E+03",
      "            0.10700E+03    0.10800E+03    0.10900E+03    0.11000E+03    0.11100E+03    "
      "0.11200E+03",
      "",
      "",
      "",
      "   Element  Y1-shear        Y2-shear       Z1-shear       Z2-shear",
      "   number",
      "      1     0.11300E+03    0.11400E+03    0.11500E+03    0.11600E+03",
  };
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

TEST(Fempri, HeaderAndLineInformation) {
  TwoLines s;
  std::vector<std::string> lines;
  {
    // The inner block ends this capture before the second one on the same unit begins; the lines
    // are copied out to outlive it.
    UnitCapture out(kPrint);
    EXPECT_EQ(s.run(12, 1, 0), 0);
    lines = out.lines();
  }
  EXPECT_TRUE(contains_block(
      lines, {"", "", "", "       STATIC FINITE ELEMENT ANALYSIS RESULTS ",
              "       " + std::string(38, '-'), "       Incremental load step number:    12",
              "       Result presentation format: ", "       -------------------------- ",
              "       Result are presented line by line "}))
      << text(lines);
  EXPECT_TRUE(contains_block(
      lines, {"       Line information: ", "       ---------------- ",
              "       Global line number . . . . . . . . . . . :   2",
              "       Line code  . . . . . . . . . . . . . . . : Connecting line     ",
              "       Super node number at 1st line end  . . . :   3",
              "       Super node number at 2nd line end  . . . :   4"}))
      << text(lines);
  // Line 1's segment table: both segments with their elements and end nodes.
  EXPECT_TRUE(
      contains_block(lines, {"       Segment information :", "       -------------------",
                             "       Local     Global   Element   Element   Node      Node  ",
                             "       Segment   segment  number    number    number    Number",
                             "       number    number   end 1     end 2     end 1     end 2 ",
                             "          1         1         1         2         1         3",
                             "          2         2         3         3         3         4"}))
      << text(lines);
  // Line 2 begins with a connector: its first segment is that of element 5.
  EXPECT_TRUE(
      contains_block(lines, {"       number    number   end 1     end 2     end 1     end 2 ",
                             "          1         3         5         5         6         7"}))
      << text(lines);
  // An arbitrary system prints no line code.
  s.keypar[17] = 5;
  UnitCapture again(kPrint);
  s.run(12, 1, 0);
  for (const std::string& l : again.lines()) EXPECT_EQ(l.find("Line code"), std::string::npos);
}

// Formats 1 to 3 differ in which paragraphs appear and in their order: format 1 puts the notation
// for element ends before the angles, formats 2 and 3 put the angles before the notation for
// nodes. Comparing the whole sequence catches a paragraph that is missing, doubled or out of
// place.
TEST(Fempri, PresentationParagraphsOfEachFormat) {
  const std::vector<std::string> angles{
      "       Definition of element projection angles in global system : ",
      "       Angle between z-axis and projection in xz-plane...:  xz-proj. angle",
      "       Angle between x-axis and projection in xy-plane...:  xy-proj. angle",
      "       Angle between y-axis and projection in yz-plane...:  yz-proj. angle"};
  const std::vector<std::string> ends{
      "       Moments/curvatures at both element ends are presented",
      "       using the following notation : ",
      "       Bending moment about local y-axis at 1st end......:  Y1-mom",
      "       Bending moment about local y-axis at 2nd end......:  Y2-mom",
      "       Bending moment about local z-axis at 1st end......:  Z1-mom",
      "       Bending moment about local z-axis at 2nd end......:  Z2-mom",
      "       Curvature about local y-axis at 1st end...........:  Y1-curv",
      "       Curvature about local y-axis at 2nd end...........:  Y2-curv",
      "       Curvature about local z-axis at 1st end...........:  Z1-curv",
      "       Curvature about local z-axis at 2nd end...........:  Z2-curv",
      "       Shear force along y-axis at 1st end...............:  Y1-shear",
      "       Shear force along y-axis at 2nd end...............:  Y2-shear",
      "       Shear force along z-axis at 1st end...............:  Z1-shear",
      "       Shear force along z-axis at 2nd end...............:  Z2-shear"};
  const std::vector<std::string> nodes{
      "       Moments/curvatures at nodes are presented",
      "       using the following notation : ",
      "       Bending moment about local y-axis ................:  Y-moment",
      "       Bending moment about local z-axis ................:  Z-moment",
      "       Curvature about local y-axis .....................:  Y-curv.",
      "       Curvature about local z-axis .....................:  Z-curv.",
      "       Result processing : ",
      "       ------------------- "};
  // Strings the paragraph groups together in the order given, which is also the order expected in
  // the print.
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<std::string> line_mode{"       Result are presented line by line "};
  const std::vector<std::string> segment_mode{"       Result are presented segment by segment"};
  struct Case {
    const char* name;
    int format;
    std::vector<std::string> paragraphs;
  };
  const Case cases[] = {
      {"line by line", 1, join({line_mode, ends, angles})},
      {"averaged", 2,
       join({line_mode,
             angles,
             nodes,
             {"       Average moments/curvatures are calculated at internal",
              "       line nodes based on result from adjacent element ends.",
              "       Results from element ends are used at both line ends.",
              "       (i.e similar to PESKAR postprocessing)"}})},
      {"segment by segment", 3,
       join({segment_mode,
             angles,
             nodes,
             {"       Average moments/curvatures are calculated at internal",
              "       segment nodes based on result from adjacent element ends.",
              "       Results from element ends are used at both segment ends."}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLines s;
    UnitCapture out(kPrint);
    ASSERT_EQ(s.run(5, c.format, 0), 0);
    const std::vector<std::string> lines = out.lines();
    // The header takes 8 lines: three blank, title, rule, step number, format heading and its
    // rule. This check keeps the range copied below, and the line read just after it, within the
    // captured print.
    ASSERT_GT(lines.size(), 8 + c.paragraphs.size());
    // The paragraphs follow the header directly; line information comes next.
    const std::vector<std::string> got(
        lines.begin() + 8, lines.begin() + 8 + static_cast<std::ptrdiff_t>(c.paragraphs.size()));
    EXPECT_EQ(got, c.paragraphs);
    EXPECT_EQ(lines[8 + c.paragraphs.size()], "       Line information: ");
  }
}

// Counts the headings of every kind of table, so that a table of the wrong kind and one too many
// both show. In format 3 with rotations, segment 1 gives a torsion and a moment table and segments
// 2 and 3 give bar tables: two bar element, one torsion element, two bar node and one moment node
// table. Formats 0 and 7 are expected to behave like format 3.
TEST(Fempri, TablesFollowTheFormatAndTheBendingOfTheLine) {
  const std::string end_table =
      "   Element  Axial force/    Torsion mom./  Y1-mom./       Y2-mom./      Z1-mom./       "
      "Z2-mom./";
  const std::string bar_elements =
      "       Element     Axial       Axial        xz-proj.    xy-proj.    yz-proj.";
  const std::string torsion_elements =
      "       Element     Axial       Axial        Torsion      Torsion     xz-proj.    xy-proj. "
      "   yz-proj.";
  const std::string bar_nodes =
      "        Node           X-coord.          Y-coord.          Z-coord.";
  const std::string moment_nodes =
      "       Node        X-coord.       Y-coord.        Z-coord.      Y-moment    Z-moment     "
      "  Y-curv.         Z-curv.";
  const std::string angles = "       Definition of element projection angles in global system : ";
  const std::string end_notation = "       Moments/curvatures at both element ends are presented";
  const std::string node_notation = "       Moments/curvatures at nodes are presented";
  const std::string segment_mode = "       Result are presented segment by segment";
  struct Case {
    const char* name;
    int nnodis, format;
    // Counts of: element-end tables, bar and torsion element tables, bar and
    // moment node tables, angle definitions, end and node notations,
    // segment-by-segment paragraphs, local-segment headings.
    std::vector<std::size_t> counts;
  };
  const Case cases[] = {
      // Line 1 bends: element ends, then coordinates; line 2 is a bar line.
      // A bar segment in the system adds the angle definitions.
      {"format 1, rotations", 12, 1, {1, 1, 0, 2, 0, 1, 1, 0, 0, 0}},
      {"format 1, bars only", 3, 1, {0, 2, 0, 2, 0, 1, 0, 0, 0, 0}},
      {"format 2, rotations", 12, 2, {0, 1, 1, 1, 1, 1, 0, 1, 0, 0}},
      {"format 2, bars only", 3, 2, {0, 2, 0, 2, 0, 1, 0, 0, 0, 0}},
      // Segment by segment: each segment on its own, moments where it bends.
      {"format 3, rotations", 12, 3, {0, 2, 1, 2, 1, 1, 0, 1, 1, 3}},
      {"format 0", 12, 0, {0, 2, 1, 2, 1, 1, 0, 1, 1, 3}},
      {"format 7, bars only", 3, 7, {0, 3, 0, 3, 0, 1, 0, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoLines s;
    s.nnodis = c.nnodis;
    UnitCapture out(kPrint);
    ASSERT_EQ(s.run(3, c.format, 0), 0);
    const std::vector<std::string> lines = out.lines();
    std::size_t local = 0;
    for (const std::string& l : lines) {
      // The segment number follows this heading on the same line, so only the start of the line is
      // compared.
      if (l.rfind("       Local segment number", 0) == 0) ++local;
    }
    // The order must match that of the counts in Case, since the two vectors are compared position
    // by position.
    const std::vector<std::size_t> got{
        count_of(lines, end_table),        count_of(lines, bar_elements),
        count_of(lines, torsion_elements), count_of(lines, bar_nodes),
        count_of(lines, moment_nodes),     count_of(lines, angles),
        count_of(lines, end_notation),     count_of(lines, node_notation),
        count_of(lines, segment_mode),     local};
    EXPECT_EQ(got, c.counts) << text(lines);
  }
}

TEST(Fempri, LineOfOnlyBarSegmentsInARotationModelPrintsAsABarLine) {
  TwoLines s;
  s.iaseda[5] = 0;  // segment 1 without bending: no segment of line 1 bends
  UnitCapture out(kPrint);
  ASSERT_EQ(s.run(3, 2, 0), 0);
  const std::vector<std::string> lines = out.lines();
  EXPECT_EQ(count_of(lines,
                     "       Element     Axial       Axial        xz-proj.    xy-proj.    "
                     "yz-proj."),
            2u)
      << text(lines);
  EXPECT_EQ(count_of(lines, "        Node           X-coord.          Y-coord.          Z-coord."),
            2u);
}

// Captures the print unit and the key-results unit side by side and stores a set of units for the
// axis labels. Stored units outlast a single test, so they are reset both before and after each
// one.
class KurvexBlocks : public ::testing::Test {
 protected:
  KurvexBlocks() : print_(kPrint), key_(INSPAR(64)) {
    savuni_reset();
    // Names are padded to six characters. The second is the length and the fourth the force that
    // appear in the labels, as in [kN*m] and [1/m].
    std::vector<std::string> units{"s     ", "m     ", "kg    ", "kN    "};
    int ierr = 0;
    SAVUNI(units, 0, kPrint, ierr);
  }
  ~KurvexBlocks() override { savuni_reset(); }
  UnitCapture print_, key_;
};

TEST_F(KurvexBlocks, EveryKindForEveryLineWithTheAbscissaRunningOn) {
  TwoLines s;
  ASSERT_EQ(s.run(12, 1, 1), 0);
  const std::vector<std::string> lines = key_.lines();
  const std::vector<Block> blocks = parse_kurvex(lines);
  ASSERT_EQ(blocks.size(), 12u) << text(lines);
  const char* titles[] = {"Static XZ configuration", "Static YZ configuration",
                          "Static XY configuration", "Static forces",
                          "Static bending moment",   "Static curvatures"};
  std::set<std::string> names;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const int line = static_cast<int>(b % 2) + 1;
    const std::string title = titles[b / 2];
    SCOPED_TRACE(title);
    EXPECT_EQ(blocks[b].matrix, title + ", line   " + std::to_string(line) + " / step   12");
    EXPECT_EQ(blocks[b].title, title + ", line   " + std::to_string(line));
    EXPECT_EQ(blocks[b].subtitle, "After load step   12");
    names.insert(blocks[b].matrix);
    // Nodes for the configurations, elements for the forces, element ends
    // for moments and curvatures.
    const std::size_t elements = line == 1 ? 3 : 2;
    const std::size_t rows = b < 6 ? elements + 1 : b < 8 ? elements : 2 * elements;
    EXPECT_EQ(blocks[b].rows.size(), rows);
  }
  // The set drops duplicates, so equal sizes mean that no two blocks share a matrix name.
  EXPECT_EQ(names.size(), blocks.size());
  EXPECT_EQ(blocks[0].xlabel, "X-coordinate [m]");
  EXPECT_EQ(blocks[0].ylabel, "Z-coordinate [m]");
  EXPECT_EQ(blocks[0].legends, "'X' 'XZ' ");
  EXPECT_EQ(blocks[2].legends, "'Y' 'YZ' ");
  EXPECT_EQ(blocks[5].ylabel, "Y-coordinate [m]");
  EXPECT_EQ(blocks[6].xlabel, "Line length [m]");
  EXPECT_EQ(blocks[6].ylabel, "Effective tension [kN]");
  EXPECT_EQ(blocks[6].legends, "'COORD' 'EFF. TENSION' ");
  EXPECT_EQ(blocks[8].ylabel, "Bending moment [kN*m]");
  EXPECT_EQ(blocks[8].legends, "'COORD' 'MY' 'MZ' 'MTOT' ");
  EXPECT_EQ(blocks[10].ylabel, "Curvature [1/m]");
  EXPECT_EQ(blocks[10].legends, "'COORD' 'CY' 'CZ' 'CTOT' ");

  // Configuration rows of line 2: nodes 5, 6, 7 in the y-z plane.
  EXPECT_EQ(blocks[3].rows, (std::vector<std::vector<double>>{{0, -30}, {0, -28}, {2, -28}}));
  // Forces at element midpoints; line 2 continues from line 1's length 15,
  // the connector included.
  EXPECT_EQ(blocks[6].rows, (std::vector<std::vector<double>>{{2.5, 101}, {7, 201}, {12, 301}}));
  // The midpoint of element 4 is 15 + 1 = 16 and that of element 5 is 15 + 2 + 1 = 18. Were the
  // connector's length left out, the second would be 16.
  EXPECT_EQ(blocks[7].rows, (std::vector<std::vector<double>>{{16, 401}, {18, 501}}));
  // Curvatures of line 2's first element at both ends, then the next one.
  const double c1 = std::hypot(409.0, 411.0), c2 = std::hypot(410.0, 412.0);
  ASSERT_EQ(blocks[11].rows.size(), 4u);
  EXPECT_EQ(blocks[11].rows[0][0], 15);
  // The end of element 4 and the start of element 5 share abscissa 17 but stay separate rows,
  // since each carries the values of its own element.
  EXPECT_EQ(blocks[11].rows[1][0], 17);
  EXPECT_EQ(blocks[11].rows[2][0], 17);
  EXPECT_EQ(blocks[11].rows[3][0], 19);
  EXPECT_NEAR(blocks[11].rows[0][3], c1, 5e-4 * c1);
  // The second row of an element has only three digits: 581.24 is written as 0.581E+03, which is
  // 0.24 off and within the tolerance of 0.29.
  EXPECT_NEAR(blocks[11].rows[1][3], c2, 5e-4 * c2);
  EXPECT_EQ(blocks[11].rows[1][1], 410);

  // Rows in the layouts of gfortran; the second row of an element has no scale factor.
  EXPECT_EQ(lines[6], "VALUES      0.000000E+00  -3.000000E+01");
  EXPECT_EQ(lines[7], "            3.000000E+00  -2.600000E+01");
  const std::size_t moments = index_of(lines, "LEGENDS   'COORD' 'MY' 'MZ' 'MTOT' ");
  ASSERT_LT(moments + 2, lines.size());
  EXPECT_EQ(lines[moments + 1],
            "VALUES      0.000000E+00      1.030E+02      1.050E+02      1.471E+02");
  EXPECT_EQ(lines[moments + 2],
            "            0.500000E+01      0.104E+03      0.106E+03      0.148E+03");

  const std::vector<std::string> printed = print_.lines();
  ASSERT_GE(printed.size(), 4u);
  // The print ends with a blank line, the note and two more blank lines, hence the third line from
  // the end.
  const std::string& note = printed[printed.size() - 3];
  EXPECT_EQ(note.substr(0, 34), "   STATIC RESULTS WRITTEN TO FILE ");
  // The text of 34 characters is followed by the file name in a field of 256.
  EXPECT_EQ(note.size(), 34u + 256u);
  EXPECT_NE(note.find("tendra_capture_"), std::string::npos);
  EXPECT_EQ(printed[printed.size() - 4], "");
  EXPECT_EQ(printed[printed.size() - 2], "");
  EXPECT_EQ(printed.back(), "");
}

// Options 0, 1 and -1 leave the usual 12 blocks. Option 2 adds the XZ and YZ projections of the
// seafloor for both lines, 4 more, after the others.
TEST_F(KurvexBlocks, SeafloorBlocksOnlyForASlopingOrGriddedSeafloor) {
  for (const int ibtang : {0, 1, -1}) {
    SCOPED_TRACE(ibtang);
    TwoLines s;
    s.ibtang = ibtang;
    // The capture keeps the blocks of earlier runs, so each run is judged by the increase and not
    // by the total.
    const std::size_t before = parse_kurvex(key_.lines()).size();
    ASSERT_EQ(s.run(1, 1, 1), 0);
    EXPECT_EQ(parse_kurvex(key_.lines()).size() - before, 12u);
  }
  TwoLines s;
  s.ibtang = 2;
  const std::size_t before = parse_kurvex(key_.lines()).size();
  ASSERT_EQ(s.run(1, 1, 1), 0);
  const std::vector<Block> blocks = parse_kurvex(key_.lines());
  ASSERT_EQ(blocks.size() - before, 16u);
  const Block& xz = blocks[before + 12];
  const Block& yz = blocks[before + 15];
  EXPECT_EQ(xz.matrix, "3D seafloor - XZ projection, line   1 / step    1");
  EXPECT_EQ(xz.legends, "'X' 'SEAFLOOR' ");
  EXPECT_EQ(yz.matrix, "3D seafloor - YZ projection, line   2 / step    1");
  EXPECT_EQ(yz.xlabel, "Y-coordinate [m]");
  EXPECT_EQ(yz.legends, "'Y' 'SEAFLOOR' ");
  // The plane falls by 0.1 per unit of x: z = -50 - 0.1 x.
  ASSERT_EQ(xz.rows.size(), 4u);
  for (std::size_t j = 0; j < 4; ++j) {
    EXPECT_NEAR(xz.rows[j][1], -50.0 - 0.1 * xz.rows[j][0], 1e-5);
  }
  ASSERT_EQ(yz.rows.size(), 3u);
  for (const auto& r : yz.rows) EXPECT_NEAR(r[1], -51.0, 1e-5);
}

// A blank unit is dropped from the label without its padding, but the brackets and the operator
// stay: [], [N*] and [1/].
TEST_F(KurvexBlocks, BlankLengthUnitGivesEmptyBrackets) {
  // The fixture's constructor has already stored a set of units, which is discarded before the
  // second one is stored.
  savuni_reset();
  std::vector<std::string> units{"s     ", "      ", "kg    ", "N     "};
  int ierr = 0;
  SAVUNI(units, 0, kPrint, ierr);
  TwoLines s;
  ASSERT_EQ(s.run(1, 1, 1), 0);
  const std::vector<Block> blocks = parse_kurvex(key_.lines());
  ASSERT_EQ(blocks.size(), 12u);
  EXPECT_EQ(blocks[0].xlabel, "X-coordinate []");
  EXPECT_EQ(blocks[6].ylabel, "Effective tension [N]");
  EXPECT_EQ(blocks[8].ylabel, "Bending moment [N*]");
  EXPECT_EQ(blocks[10].ylabel, "Curvature [1/]");
}

// With NTLIN at 0 the loops over the lines have nothing to do, yet the run succeeds and still
// prints its header and its closing note.
TEST_F(KurvexBlocks, NoLinesGivesNoBlocksButTheNote) {
  TwoLines s;
  s.keypar[14] = 0;
  ASSERT_EQ(s.run(1, 2, 1), 0);
  EXPECT_TRUE(key_.lines().empty());
  const std::vector<std::string> printed = print_.lines();
  // The 29 lines are 8 of header, 17 of format 2 paragraphs and 4 for the note with its blank
  // lines.
  EXPECT_EQ(printed.size(), 29u) << text(printed);  // header, paragraphs, the note
  ASSERT_GE(printed.size(), 3u);
  EXPECT_EQ(printed[printed.size() - 3].substr(0, 34), "   STATIC RESULTS WRITTEN TO FILE ");
}

// The 12 usual blocks are complete before the seafloor is looked up. The 13th has its headings
// written but no rows when the lookup fails; FEMPRI then returns 1, names itself in a message on
// the print unit and leaves out the closing note.
TEST_F(KurvexBlocks, SeafloorFailureEndsTheKeyResultsWithAWarning) {
  TwoLines s;
  s.ibtang = 3;  // not a seafloor option: the lookup refuses it
  EXPECT_EQ(s.run(4, 1, 1), 1);
  const std::vector<Block> blocks = parse_kurvex(key_.lines());
  ASSERT_EQ(blocks.size(), 13u);
  EXPECT_TRUE(blocks.back().rows.empty());
  const std::vector<std::string> printed = print_.lines();
  for (const std::string& l : printed) {
    EXPECT_EQ(l.find("STATIC RESULTS WRITTEN"), std::string::npos);
  }
  bool reported = false;
  for (const std::string& l : printed) reported = reported || l.find("FEMPRI") != std::string::npos;
  EXPECT_TRUE(reported) << text(printed);
}

}  // namespace
}  // namespace tendra::test::static_results_print_test
