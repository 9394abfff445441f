// Prints beside the static results print: nodal displacements and nodal
// systems, roller contact forces and their resultants, pipe-in-pipe contact
// forces, the parameter-variation notice and the final vessel positions.
// Number fields are those gfortran writes for the same edit descriptors.
#include "static_module/output/static_detail_prints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/output/variation_end_prints.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::static_detail_prints_test {
namespace {

// The unit that ties a test's capture to the routine it calls: a UnitCapture is set up on it
// before the call, the routine gets the same number, and lines() then returns what was written
// there. The two must agree, or the comparison sees no output.
constexpr int kPrint = 83;

// The box of a print at `column` for step `step`, titles given.
std::vector<std::string> box(int column, const std::vector<std::string>& titles,
                             const std::string& step_field) {
  // Holds column - 1 blanks, so text appended to it starts at the 1-based column. The column must
  // be at least 2: with 1 the pad is empty and substr(1) below throws.
  const std::string pad(static_cast<std::size_t>(column - 1), ' ');
  // The first character of the top border is the Fortran carriage control '1' (new page). It takes
  // the place of one blank, hence substr(1), so at column 30 the line is '1', 28 blanks and the
  // border, still level with the lines below.
  std::vector<std::string> b{"1" + pad.substr(1) + "+-----------------------------------+",
                             pad + "!                                   !"};
  for (const std::string& t : titles) b.push_back(pad + t);
  // The step field must be exactly 7 characters wide, blanks included, for the right edge to line
  // up: 28 characters of text, 7 of field and 2 of closing make the 37 of the border. Together
  // with the two lines above the titles, a box has six lines plus its titles.
  for (const std::string& t : std::vector<std::string>{
           "!                                   !",
           "!  INCREMENTAL LOAD STEP NO." + step_field + " !",
           "!                                   !", "+-----------------------------------+"}) {
    b.push_back(pad + t);
  }
  return b;
}

// The second argument, 12, is the number of words per node in distot: three translations, then the
// nine terms of T. It goes with the wide layout, whose box stands at column 30 and whose rows end
// in the direction cosines.
TEST(Prdico, LongFormWithTheRowsOfTheNodalSystems) {
  // Node 1 turned a quarter turn about z: T(1,2) = 1, T(2,1) = -1, T(3,3) = 1.
  const std::vector<double> distot{0.1, -0.2, 0.3, 0, -1, 0, 1, 0, 0, 0, 0, 1};
  // Coordinates are expected as given, without the displacement added: ZCO stays -30 beside UZ =
  // 0.3.
  const std::vector<double> coodef{0, 0, -30};
  const std::vector<std::int32_t> mpar{1};
  UnitCapture out(kPrint);
  // Starts at a value other than success, so the check for 0 holds only if the routine sets the
  // status itself.
  int ierr = -1;
  PRDICO(25, 12, mpar, distot, coodef, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::string> expected =
      box(30, {"!  NODAL DISPLACEMENTS              !", "!  AND COORDINATES                  !"},
          "     25");
  // T is stored by columns: the words after the translations, 0 -1 0, are its first column. The
  // first printed row is therefore 0 1 0 and the second -1 0 0; reading the words by rows would
  // put the -1 in the first row.
  const std::vector<std::string> rest{
      "",
      "",
      "",
      "                NOTE! THE TRANSLATIONS ARE GIVEN RELATIVE",
      "                      TO THE STRESSFREE CONFIGURATION",
      "",
      "",
      "",
      "                                                             DIRECTION COSINES FOR NODAL "
      "POINT COORDINATE",
      "     NODE                                                    SYSTEM : NODAL COORDINATE "
      "SYSTEM =",
      "    NUMBER        TRANSLATIONS          COORDINATES          T * GLOBAL COORDINATE SYSTEM",
      "       1        UX=  1.00000E-01     XCO=  0.00000E+00         0.00000E+00    1.00000E+00  "
      "  0.00000E+00",
      "                UY= -2.00000E-01     YCO=  0.00000E+00        -1.00000E+00    0.00000E+00  "
      "  0.00000E+00",
      "                UZ=  3.00000E-01     ZCO= -3.00000E+01         0.00000E+00    0.00000E+00  "
      "  1.00000E+00",
      ""};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

// With three words per node there is no T to print: the box moves to column 16 and the rows stop
// after the coordinates. Two nodes are used so that the step from one node's words to the next is
// tested too.
TEST(Prdico, ShortFormHasOnlyTranslationsAndCoordinates) {
  const std::vector<double> distot{0, 0, 0, 0.1, 0, 0};
  const std::vector<double> coodef{0, 0, 0, 3, 0, 0};
  const std::vector<std::int32_t> mpar{2};
  UnitCapture out(kPrint);
  int ierr = -1;
  PRDICO(3, 3, mpar, distot, coodef, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> lines = out.lines();
  const std::vector<std::string> head =
      box(16, {"!  NODAL DISPLACEMENTS              !", "!  AND COORDINATES                  !"},
          "      3");
  // Eight lines of box, ten of notes and headings, then four for each of the two nodes (x, y, z
  // and a blank), 26 in all. The exact count catches extra or lost lines that the block searches
  // below would pass over.
  ASSERT_EQ(lines.size(), head.size() + 10 + 8);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), lines.begin())) << text(lines);
  EXPECT_TRUE(
      contains_block(lines, {"     NODE", "    NUMBER        TRANSLATIONS          COORDINATES",
                             "       1        UX=  0.00000E+00     XCO=  0.00000E+00"}))
      << text(lines);
  // The leading blank line is part of the block, so node 2 must be set apart from the rows of node
  // 1. Its values come from the fourth word of each array.
  EXPECT_TRUE(contains_block(lines, {"", "       2        UX=  1.00000E-01     XCO=  3.00000E+00"}))
      << text(lines);
}

// Surface 1: a point without contact component, then a point of type 1 with
// two rollers; surface 2: a point of type 2, which has no rollers.
struct RollerPoints {
  // The tables form a chain. Each surface has seven words in mcntce: its number of points first
  // and, third, its first pair in lcntce (1 and 3 here). A pair is a segment and an end, and these
  // pick the word of iaseda that holds the contact component, 0 for none. For surface 1, point 2,
  // the pair (1, 2) leads to iaseda[19] = 1.
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<std::int32_t> iaseda = std::vector<std::int32_t>(80, 0);
  std::vector<std::int32_t> mcntce{2, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0, 0};
  std::vector<std::int32_t> lcntce{1, 1, 1, 2, 2, 1};
  std::vector<std::int32_t> ipcnty{1, 0, 2, 0};
  std::vector<std::int32_t> icntct{2, 0};
  // Six values per roller, three forces and then three moments. The second roller has ten times
  // the values of the first, so a mixed-up roller or component shows in the printed number.
  std::vector<float> cntres{1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60};
  RollerPoints() {
    // The number of words per segment in iaseda, which is why segment 2 starts at index 40 below.
    // Changing it means moving those entries and resizing the array.
    keypar[1] = 40;       // NIDATS
    keypar[59] = 2;       // NSURFE
    iaseda[19] = 1;       // segment 1, end 2
    iaseda[40 + 18] = 2;  // segment 2, end 1
  }
};

// One call prints two boxed tables, the single rollers and then their sums. The point of type 2
// shows the difference between them: it has no row in the first table but a row of zeros in the
// second, while the point without a component gets the "no rollers" line in both.
TEST(Prrolc, RollerForcesThenResultantsPerContactPoint) {
  const RollerPoints p;
  UnitCapture out(kPrint);
  int ierr = -1;
  PRROLC(9, p.keypar, p.iaseda, p.mcntce, p.lcntce, p.ipcnty, p.icntct, p.cntres, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::string> expected = box(30, {"!  CONTACT FORCES                   !"}, "      9");
  const std::vector<std::string> first{
      "",
      "",
      "",
      "                NOTE! THE CONTACT FORCES ARE GIVEN RELATIVE",
      "                      TO THE CONTACT SURFACE",
      "",
      "",
      "",
      "     CONTACT  CONTACT  ROLLER       CONTACT                CONTACT",
      "     SURFACE   POINT   NUMBER        FORCE                 MOMENT",
      "        1        1     NO ROLLERS AT THIS CONTACT POINT",
      "",
      "        1        2        1      FX=    0.10000E+01     MX=    0.40000E+01",
      "                                 FY=    0.20000E+01     MY=    0.50000E+01",
      "                                 FZ=    0.30000E+01     MZ=    0.60000E+01",
      "",
      "        1        2        2      FX=    0.10000E+02     MX=    0.40000E+02",
      "                                 FY=    0.20000E+02     MY=    0.50000E+02",
      "                                 FZ=    0.30000E+02     MZ=    0.60000E+02",
      ""};
  expected.insert(expected.end(), first.begin(), first.end());
  const std::vector<std::string> second_box =
      box(30, {"!  CONTACT FORCE RESULTANT          !"}, "      9");
  expected.insert(expected.end(), second_box.begin(), second_box.end());
  // The sums run over the rollers of a point: FX is 1 + 10 = 11 and MZ is 6 + 60 = 66.
  const std::vector<std::string> second{
      "", "", "", "                NOTE! THE CONTACT FORCE RESULTANTS ARE ",
      "                      GIVEN RELATIVE TO THE CONTACT SURFACE", "", "", "",
      "     CONTACT  CONTACT               CONTACT                CONTACT",
      "     SURFACE   POINT                 FORCE                 MOMENT",
      "        1        1               NO ROLLERS AT THIS CONTACT POINT", "",
      "        1        2               FX=    0.11000E+02     MX=    0.44000E+02",
      "                                 FY=    0.22000E+02     MY=    0.55000E+02",
      "                                 FZ=    0.33000E+02     MZ=    0.66000E+02", "",
      // The point of a component without rollers: zero sums.
      "        2        1               FX=    0.00000E+00     MX=    0.00000E+00",
      "                                 FY=    0.00000E+00     MY=    0.00000E+00",
      "                                 FZ=    0.00000E+00     MZ=    0.00000E+00", ""};
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

// Only the surface count is cleared and the other tables stay filled, so the count alone must
// suppress the print, box included.
TEST(Prrolc, NoContactSurfacesPrintNothing) {
  RollerPoints p;
  p.keypar[59] = 0;
  UnitCapture out(kPrint);
  int ierr = -1;
  PRROLC(9, p.keypar, p.iaseda, p.mcntce, p.lcntce, p.ipcnty, p.icntct, p.cntres, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(out.lines().empty());
}

TEST(Prpipc, PairTablesWithTheForcesOfEachContactElement) {
  // Pair 1: one entry from entry 2; pair 2: no entries. Element 12 is row 2
  // of AELRES above NELSTR = 10.
  std::vector<std::int32_t> pairs(24, 0);
  // A pair takes twelve words, of which the third is its number of contact entries and the fifth
  // its first entry, counted from 1. Pair 2 has a count of 0, so its start value must not lead to
  // a row.
  pairs[2] = 1, pairs[4] = 2;
  pairs[12 + 2] = 0, pairs[12 + 4] = 1;
  std::vector<std::int32_t> entries(14, 0);
  // Entry 2 starts at index 7, as an entry takes seven words. Its first word is the contact
  // element and its last three are the line, segment and node printed in front of the forces.
  entries[7] = 12, entries[7 + 4] = 2, entries[7 + 5] = 1, entries[7 + 6] = 7;
  // The filler 9.0 would show up in the print if a wrong row or a word beyond the first six were
  // taken. Element 12 less NELSTR = 10 gives row 2, which at twelve words a row starts at index
  // 12.
  std::vector<double> aelres(24, 9.0);
  // The values cover both forms of the number field: 1.5, -2.25 and 0 print with a fixed point,
  // while 1e5, 1234567 and -0.001 are too large or too small for it and print with an exponent.
  const double row2[6] = {1.5, -2.25, 0, 1e5, 1234567, -0.001};
  for (int k = 0; k < 6; ++k) aelres[static_cast<std::size_t>(12 + k)] = row2[k];
  UnitCapture out(kPrint);
  // With a pair count of 0 not even the heading may appear. The capture is shared with the next
  // call, whose expected lines therefore start from an empty output.
  PRPIPC(10, 0, 0, 0, pairs, entries, aelres, kPrint);
  EXPECT_TRUE(out.lines().empty());
  PRPIPC(10, 0, 0, 2, pairs, entries, aelres, kPrint);
  // Pair 2 has no contact entries but still gets its title and column heads, with no row under
  // them.
  const std::vector<std::string> expected{
      "",
      "",
      "       STATIC CONTACT FORCES",
      "       ---------------------",
      "       Contact forces between Pipe-in-Pipe pairs",
      "       -----------------------------------------",
      "       The results are presented pair by pair with reference to global line identifier,",
      "       local segment within line and local node within the segment.",
      "       The contact forces refer to the master pipe and forces are presented in the actual ",
      "       element end system (reference frame)",
      "",
      "",
      "       Pipe-in-pipe pair number:     1",
      "",
      "   line  segm  node    FX            FY            FZ            MX            MY           "
      " MZ",
      "    id    no    no",
      "     2     1     7    1.5000       -2.2500        0.0000       0.10000E+06   0.12346E+07  "
      "-0.10000E-02",
      "",
      "",
      "       Pipe-in-pipe pair number:     2",
      "",
      "   line  segm  node    FX            FY            FZ            MX            MY           "
      " MZ",
      "    id    no    no"};
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

class VariationNotice : public ::testing::Test {
 protected:
  VariationNotice() : wa_(5000) {}
  // Opens the database with arrays up to `nla` and places array 99 when it
  // is in range.
  void open(int nla) {
    // Opening again on the same work array starts a new database, so a loop over cases can place
    // array 99 each time, whether or not the case before released it.
    int ierr = 0, pos = 0;
    DMSOPN(wa_.words(), wa_.size(), nla, 0, 0, ierr);
    if (nla >= 99) DEFAL1(wa_.words(), 99, 10, 1, pos, 1, ierr);
    ASSERT_EQ(ierr, 0);
  }
  WorkArray wa_;
};

TEST_F(VariationNotice, NoticeOnlyForAVariationThatAsksForItsForces) {
  struct Case {
    int type, request;
    bool notice, released;
  };
  // Type 1 leaves array 99 alone and prints nothing, even with request 1. Type 2 releases the
  // array for every request tried, 0 to 3, but gives the notice only for 1 and 2, so release and
  // notice are checked separately.
  const Case cases[] = {{1, 1, false, false},
                        {2, 0, false, true},
                        {2, 1, true, true},
                        {2, 2, true, true},
                        {2, 3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.request);
    open(120);
    // Group 1 from integer 1, group 16 from integer 5.
    std::vector<std::int32_t> intinp{0, c.type, 0, 0, 0, c.request};
    // idgint holds the start of each group in intinp, counted from 0: group 1 leads to c.type at
    // index 1 and group 16 to c.request at index 5.
    std::vector<std::int32_t> idgint(21, 0);
    idgint[0] = 1, idgint[15] = 5;
    UnitCapture out(kPrint);
    int ierr = -5;
    VARPRI({}, intinp, idgint, wa_.words(), kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    // A zero from this query is taken to mean that the array is gone. It must be asked before the
    // next open, which places array 99 again.
    EXPECT_EQ(DMSINF(wa_.words(), 99, 3) == 0, c.released);
    const std::vector<std::string> notice{"",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "       PRINT OF EXTERNAL FORCES FROM STATIC ",
                                          "       PARAMETER VARIATION IS NOT INPLEMENTED ",
                                          "",
                                          "",
                                          "",
                                          ""};
    // Without a notice the output must be empty, blank lines included.
    EXPECT_EQ(out.lines(), c.notice ? notice : std::vector<std::string>{});
  }
}

TEST_F(VariationNotice, FailedReleaseIsReported) {
  open(50);  // array 99 is beyond the database
  // Type 2 is the variation that releases array 99, so the call reaches the release, which fails
  // here because the database ends at array 50.
  std::vector<std::int32_t> intinp{0, 2};
  std::vector<std::int32_t> idgint(21, 0);
  idgint[0] = 1;
  UnitCapture out(kPrint);
  int ierr = 0;
  VARPRI({}, intinp, idgint, wa_.words(), kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  bool reported = false;
  // Only the routine's name is looked for, in any line, so the wording of the error message may
  // change without breaking the test.
  for (const std::string& l : out.lines())
    reported = reported || l.find("VARPRI") != std::string::npos;
  EXPECT_TRUE(reported) << text(out.lines());
}

TEST(Prvesp, VesselPositionsAndTheNodesThatMoveWithThem) {
  // One floater body, then three vessels; vessel 3 carries no node.
  std::vector<double> tbody(4 * 18, 0.0);
  // Each body takes 18 words and the floater comes first, so vessel 1 starts at index 18 and
  // vessel 2 at 36. The first three words are the position and the sixth is the heading in
  // radians: 0.5 prints as 28.6 degrees and -pi/2 as -90.0.
  tbody[18] = 100.25, tbody[19] = -50, tbody[23] = 0.5;
  tbody[36] = 7, tbody[37] = 8, tbody[38] = -9, tbody[41] = -std::numbers::pi / 2;
  // Ten words per node: status, vessel or master, super node, dofs and six
  // dof codes. Every node is a free 6-dof node with its own number as super
  // node, but node 12 on vessel 1 at super node 3, node 13 dependent on node
  // 12 without super node, node 15 on vessel 2 at super node 7 and node 14
  // fixed; a reader with another stride meets the wrong words.
  std::vector<std::int32_t> inodst(10 * 15, 0);
  const auto node = [&](int n, int status, int word2, int super_node, int code) {
    // Node numbers count from 1, so node 13 has its words from index 120.
    const std::size_t r = 10 * static_cast<std::size_t>(n - 1);
    inodst[r] = status, inodst[r + 1] = word2, inodst[r + 2] = super_node, inodst[r + 3] = 6;
    for (std::size_t k = 4; k < 10; ++k) inodst[r + k] = code;
  };
  for (int n = 1; n <= 15; ++n) node(n, 4, 0, n, 0);
  node(12, 2, 1, 3, 1);
  // The second word is a master node here, not a vessel: node 13 has to be followed to node 12 to
  // find vessel 1. With no super node of its own it prints "-".
  node(13, 3, 12, 0, 2);
  node(14, 1, 0, 0, 1);
  node(15, 2, 2, 7, 1);
  // The list is deliberately out of order: node 15 comes first, yet the expected rows run vessel
  // by vessel, with nodes 12 and 13 before it.
  const std::vector<std::int32_t> nodmov{15, 12, 13};
  UnitCapture out(kPrint);
  PRVESP(tbody, inodst, nodmov, 15, 3, 3, 1, kPrint);
  // 100.25 lies exactly between two one-decimal values and is expected as 100.2, the even digit,
  // as gfortran rounds it. Vessel 3 keeps its line of zeros in the position table though no node
  // is attached to it, and is absent from the second table.
  const std::vector<std::string> expected{"",
                                          "",
                                          "          Final static vessel position.",
                                          "          -----------------------------",
                                          "",
                                          "       Vessel no.  X-pos.  Y-pos.  Z-pos.  Heading",
                                          "          (-)       (L)     (L)     (L)     (DEG.)",
                                          "       --------------------------------------------",
                                          "           1      100.2   -50.0     0.0    28.6",
                                          "           2        7.0     8.0    -9.0   -90.0",
                                          "           3        0.0     0.0     0.0     0.0",
                                          "",
                                          "",
                                          "          Supernodes and FE-nodes  attached to vessels.",
                                          "          ---------------------------------------------",
                                          "",
                                          "       Vessel no.  Supernode no.   FE-node no.",
                                          "       ---------------------------------------",
                                          "            1           3          12",
                                          "            1           -          13",
                                          "            2           7          15"};
  EXPECT_EQ(out.lines(), expected) << text(out.lines());
}

}  // namespace
}  // namespace tendra::test::static_detail_prints_test
