// Main riser lines, pipe-in-pipe counts, beam memory data and added lines
// on small hand-made systems: five lines of three elements each (line l has
// elements 3l-2 to 3l and is segment l).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/main_riser_lines.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::main_riser_lines_test {
namespace {

// Print unit handed to the routines and captured by each test that reads messages back.
constexpr int kUnit = 82;
// Number of line references an MRL record has room for. mrl() and gemrla() must agree on it, since
// each integer record is kLimit + 2 words long.
constexpr int kLimit = 200;

// Holds the input and output arrays of GEMRLA in the layout the routines expect. linfem has a
// first and last element per line, iasnc a segment number per element, and raseda 41 words per
// segment. Members are public so that a test can bend one detail before the call.
struct FiveLines {
  FiveLines() {
    for (int l = 1; l <= 5; ++l) {
      linfem.push_back(3 * l - 2);
      linfem.push_back(3 * l);
      for (int k = 0; k < 3; ++k) iasnc.push_back(l);
      // Only the internal area is nonzero at the start. The weight of the contents is checked
      // against it, and a contents density of zero leaves a segment free to take that of its riser
      // line.
      raseda[static_cast<std::size_t>(41 * (l - 1) + 4)] = 0.01F;  // internal area
    }
  }
  // One MRL record: number, reference end, line references.
  void mrl(int number, std::vector<int> refs, float density = 1.2F) {
    // Unused reference slots stay zero. A negative reference means that the line is run through
    // from its second end to its first.
    std::vector<std::int32_t> r(kLimit + 2, 0);
    r[0] = number;
    r[1] = 1;
    for (std::size_t j = 0; j < refs.size(); ++j) r[2 + j] = refs[j];
    mrli.insert(mrli.end(), r.begin(), r.end());
    // The order is density, pressure at the end, pressure drop and velocity, the same as the
    // columns of the printed table.
    for (const float v : {density, 10.0F, 0.5F, 2.0F}) mrlr.push_back(v);
    ++nmrl;
  }
  // The output arrays are cleared on every call, but raseda is not. A second call on the same
  // object therefore sees the densities that the first one left or that the test has set since.
  int gemrla() {
    a365.assign(4 * static_cast<std::size_t>(nmrl), 0);
    a366.assign(4 * static_cast<std::size_t>(nmrl), 0);
    a367.assign(15, 0);
    int ierr = 0;
    // 41 is the number of words per segment in raseda, and 15 the number of elements, which is
    // also the length given to a367.
    GEMRLA(nmrl, mrli, mrlr, kLimit, linfem, iasnc, linars, raseda, 41, 15, 9.81F, a365, a366,
           a367, kUnit, ierr);
    return ierr;
  }
  // Line ends: 1 (1-2), 2 (2-3), 3 (1-2), 4 (4-5), 5 (3-2).
  std::vector<std::int32_t> linars = {1, 2, 2, 3, 1, 2, 4, 5, 3, 2};
  std::vector<std::int32_t> linfem, iasnc;
  // Member initialisers run before the constructor's body, so the zeros are in place when the body
  // writes the areas, although this line stands below it.
  std::vector<float> raseda = std::vector<float>(5 * 41, 0.0F);
  std::vector<std::int32_t> mrli;
  std::vector<float> mrlr;
  int nmrl = 0;
  std::vector<std::int32_t> a365, a367;
  std::vector<float> a366;
};

TEST(MainRiserLines, ReversedLineIsListedDescendingAndNegated) {
  const UnitCapture print(kUnit);
  FiveLines s;
  s.mrl(7, {3, -5});
  ASSERT_EQ(s.gemrla(), 0) << text(print.lines());
  EXPECT_EQ(std::vector<std::int32_t>(s.a367.begin(), s.a367.begin() + 6),
            (std::vector<std::int32_t>{7, 8, 9, -15, -14, -13}));
  // The closing 1 and 6 match the six entries filled in a367, counted from one.
  EXPECT_EQ(s.a365, (std::vector<std::int32_t>{7, 1, 1, 6}));
  EXPECT_EQ(s.a366, (std::vector<float>{1.2F, 10, 0.5F, 2}));
  // Segments 3 and 5 take the contents once each.
  EXPECT_EQ(s.raseda[41 * 2 + 17], 1.2F);
  // Density times internal area times gravity: 1.2 * 0.01 * 9.81 = 0.11772 per unit length, added
  // to a word that started at zero.
  EXPECT_NEAR(s.raseda[41 * 2 + 21], 1.2 * 0.01 * 9.81, 1e-6);
  const std::vector<std::string> p = print.lines();
  EXPECT_EQ(std::count(p.begin(), p.end(), "   Main Riser Line data used for segment     3"), 1);
  EXPECT_TRUE(contains_block(
      p, {"", "", "", "   Main Riser Line specification", "   " + std::string(31, '-'), "",
          "     MRL   Ref.       Fluid    Pressure     Presure       Fluid       Global",
          "      no    end     density      at end        drop    velocity     elements",
          "                       M/L3        F/L2        F/L3         L/T",
          "       7      1       1.200      10.000       0.500       2.000    7  -    9",
          std::string(63, ' ') + "   15  -   13"}))
      << text(p);
}

// One faulty input: each inner vector of mrls is the reference list of one riser line, numbered
// from 1 in the order given.
struct BadMrl {
  const char* name;
  std::vector<std::vector<int>> mrls;
  int status;
  std::vector<std::string> lines;
};

TEST(MainRiserLines, FaultsGiveTheirStatusAndMessage) {
  const std::vector<BadMrl> cases = {
      {"lines not connected", {{3, 5}}, -5,
       {"   *** Error in GEMRLA ***", "       Line    3 ends   at supernode    2 while",
        "       Line    5 begins at supernode    3", "       Lines must be connected!"}},
      {"element in two MRLs", {{3}, {-3}}, -4,
       {"   *** Error in GEMRLA ***", "       An element may only be in one MRL",
        "       Element    9 is in several"}},
  };
  for (const BadMrl& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitCapture print(kUnit);
    FiveLines s;
    int n = 0;
    for (const auto& refs : c.mrls) s.mrl(++n, refs);
    EXPECT_EQ(s.gemrla(), c.status);
    const std::vector<std::string> p = print.lines();
    EXPECT_TRUE(contains_block(p, c.lines)) << text(p);
    EXPECT_EQ(std::count(p.begin(), p.end(), "   *** ERROR RETURN FROM ROUTINE - GEMRLA - ***"), 1);
  }
}

TEST(MainRiserLines, LineOfConnectorsOnlyListsNothing) {
  const UnitCapture print(kUnit);
  FiveLines s;
  for (int e = 10; e <= 12; ++e) s.iasnc[static_cast<std::size_t>(e - 1)] = -1;
  s.mrl(2, {4});
  EXPECT_EQ(s.gemrla(), -2);
  EXPECT_TRUE(contains_block(print.lines(), {"   *** Error in GEMRLA ***",
                                             "       Main riser line    2 contains    0 elements"}))
      << text(print.lines());
}

TEST(MainRiserLines, ContentsMustKeepOneDensity) {
  const UnitCapture print(kUnit);
  FiveLines s;
  s.raseda[41 * 2 + 17] = 1.2F;
  s.mrl(1, {3});
  ASSERT_EQ(s.gemrla(), 0);
  const std::vector<std::string> p = print.lines();
  EXPECT_EQ(std::count_if(p.begin(), p.end(),
                          [](const std::string& l) { return l.find("data used for segment") != std::string::npos; }),
            0);
  s.raseda[41 * 2 + 17] = 1.0F;
  EXPECT_EQ(s.gemrla(), -3);
  EXPECT_TRUE(contains_block(print.lines(),
                             {"       Fluid content must be constant along MRL!",
                              "       MRL        1 has contents with density       1.200",
                              "       Element    7 has contents with density       1.000"}))
      << text(print.lines());
}

// Pipe-in-pipe: line 2 as master over its whole length (segments 0 and 0),
// line 4 as slave; both lines begin with a connector element.
TEST(MainRiserLines, PipeInPipeCounts) {
  FiveLines s;
  s.iasnc[3] = -1;  // element 4, the first of line 2
  s.iasnc[9] = -2;  // element 10, the first of line 4
  std::vector<std::int32_t> iaseda(5 * 27, 0);
  for (int l = 1; l <= 5; ++l) {
    // Words 1 and 2 of a segment's 27 hold its first and last element.
    iaseda[static_cast<std::size_t>(27 * (l - 1) + 1)] = 3 * l - 2;
    iaseda[static_cast<std::size_t>(27 * (l - 1) + 2)] = 3 * l;
  }
  iaseda[27 * 1 + 1] = 5;  // segment 2 starts after the connector
  iaseda[27 * 3 + 1] = 11;
  // Two groups of four, master then slave: kind of reference (1 for a line), its number, and first
  // and last segment.
  const std::vector<std::int32_t> pip = {1, 2, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0};
  ArtificialCounts out;
  int ierr = 0;
  WorkArray wa(2000);
  DMSOPN(wa.words(), static_cast<int>(wa.size()), 20, 0, 0, ierr);
  GET_NELART(wa.words(), {}, {}, {}, pip, 12, iaseda, s.iasnc, s.linfem, {}, 5, 5, 0, 0, 1, 27, out,
             kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Connectors do not count: the master keeps elements 5 and 6, hence three nodes, and the slave
  // elements 11 and 12. Counting the connectors would give four and three.
  EXPECT_EQ(out.master_nodes, 3);
  EXPECT_EQ(out.slave_elements, 2);
  EXPECT_EQ(out.NELART, 3);
}

TEST(MainRiserLines, PipeInPipeFaults) {
  struct Case {
    std::vector<std::int32_t> pip;
    std::vector<std::string> lines;
    int label;
  };
  const std::vector<Case> cases = {
      {{3, 1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0},
       {"     UNKNOWN CONFIGURATION FOR MASTER PIPE: PIPE-IN-PIPE NO:     1"}, 7000},
      {{1, 9, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0},
       {"     MASTER PIPE FOR PIPE-IN-PIPE NO        :     1",
        "     DEFINED AS LINE NO                     :     9",
        "     NUMBER OF LINES IN SYSTEM IS           :     5"}, 7020},
      {{1, 1, 0, 0, 1, 2, 1, 2, 0, 0, 0, 0},
       {"     SLAVE PIPE FOR PIPE-IN-PIPE NO         :     1",
        "     DEFINED AS LINE NO                     :     2",
        "     WITH NUMBER OF SEGMENTS                :     1",
        "     SLAVE PIPE DEFINED FROM SEGMENT NO     :     1",
        "     INCLUDING SEGMENT NO                   :     2"}, 7240},
      {{1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
       {"     SLAVE PIPE FOR PIPE-IN-PIPE NO         :     1",
        "     DEFINED AS MAIN RISER LINE NO          :     0"}, 7320},
  };
  FiveLines s;
  std::vector<std::int32_t> iaseda(5 * 27, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh capture per case keeps one case's messages from satisfying the next.
    const UnitCapture print(kUnit);
    ArtificialCounts out;
    int ierr = 0;
    WorkArray wa(2000);
    DMSOPN(wa.words(), static_cast<int>(wa.size()), 20, 0, 0, ierr);
    GET_NELART(wa.words(), {}, {}, {}, c.pip, 12, iaseda, s.iasnc, s.linfem, {}, 5, 5, 0, 0, 1,
               27, out, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<std::string> block = c.lines;
    block.push_back("");
    block.push_back("   *** ERROR RETURN FROM ROUTINE - GET_NELART - ***");
    EXPECT_TRUE(contains_block(print.lines(), block)) << text(print.lines());
    EXPECT_TRUE(contains_block(print.lines(), {"   *** AT OR NEAR LABEL " + std::to_string(c.label) +
                                               ", IERR =   -1   ***"}));
  }
}

TEST(MainRiserLines, MemoryPointsLieOnTheRing) {
  const std::vector<double> values = {1.0, 0.0006283185};
  // Filled with -1 so that an expected zero shows the routine wrote it.
  std::vector<double> block(20, -1);
  INI_BEAM_MEM(values, block, 4);
  // Five values per point: the points sit at 0, 90, 180 and 270 degrees on a ring of radius
  // values[0], and values[1] is shared equally among them. The tolerance allows for a computed
  // cosine of 90 degrees not being exactly zero.
  const std::vector<double> expected = {1, 0, values[1] / 4, 0, 0, 0, 1, values[1] / 4, 0, 0,
                                        -1, 0, values[1] / 4, 0, 0, 0, -1, values[1] / 4, 0, 0};
  for (std::size_t i = 0; i < 20; ++i) EXPECT_NEAR(block[i], expected[i], 1e-15) << i;
}

TEST(MainRiserLines, BeamMemorySizesPerElement) {
  // Segment 1: CRS0 with a hysteresis curve of 4 points (k = 3); segment 2:
  // CRS1 with a constant bending stiffness.
  std::vector<std::int32_t> iaseda(2 * 27, 0);
  iaseda[5] = 4;    // bending count
  iaseda[7] = 1;    // option 8
  iaseda[12] = 14;  // CRS0
  iaseda[24] = 3;   // memory points
  iaseda[27 + 5] = 1;
  const std::vector<std::int32_t> iasnc = {1, 1, -1, 2};
  // Prefilled with -9, so the zeros for elements without memory must have been written.
  std::vector<std::int32_t> a375(8, -9);
  int l376 = 0, l377 = 0;
  SIZE_BEAM_MEM(iaseda, iasnc, a375, 27, 2, 4, 4, l376, l377);
  // A pair of one-based start positions per element. Elements 1 and 2 each take 225 words of one
  // array and 15 of the other, so the second starts at 226 and 16, and the totals are 450 and 30.
  // Element 3 is a connector and element 4 has constant stiffness, so both get zeros.
  EXPECT_EQ(a375, (std::vector<std::int32_t>{1, 1, 226, 16, 0, 0, 0, 0}));
  EXPECT_EQ(l376, 30);
  EXPECT_EQ(l377, 450);
}

TEST(MainRiserLines, WithoutBeamMemoryTheArraysHoldFiveZeros) {
  WorkArray wa(20'000);
  int ierr = 0;
  DMSOPN(wa.words(), static_cast<int>(wa.size()), 400, 0, 0, ierr);
  INI_BEAM(wa.words(), 0, 4, 2, 27, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  for (const int n : {376, 377, 378}) {
    EXPECT_EQ(DMSINF(wa.words(), n, 1), 5) << n;
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(DPGET1(wa.words(), dble_view(wa.words()), n, i), 0.0);
  }
}

// Segment 1 holds two elements of the line, yet must receive the addition once: its mass word
// becomes 0.05 + 0.02 = 0.07, where adding per element would give 0.14.
TEST(MainRiserLines, AddedLineChangesEachSegmentOnce) {
  const UnitCapture print(kUnit);
  FiveLines s;
  // Line 1 as two segments: elements 1, 2 of segment 1 and 3 of segment 2.
  s.iasnc[2] = 2;
  const std::vector<std::int32_t> aki = {2, 1, 1, 0, 0, 0, 0};
  const std::vector<float> akr = {0.1F, 0.05F, 0.02F, 0.0F};
  std::vector<std::int32_t> iakcli(7, 0);
  std::vector<float> rakcli(4, 0);
  int ierr = 0;
  ADDLIN(1, aki, akr, 5, 15, 41, 9.81F, 1.025F, s.linfem, s.iasnc, s.raseda, iakcli, rakcli, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Cross-section of the added line from its diameter: 0.1 squared is 0.01, times pi / 4.
  const double A = 0.01 * std::numbers::pi / 4;
  for (const int seg : {1, 2}) {
    const std::size_t w = 41 * static_cast<std::size_t>(seg - 1);
    EXPECT_NEAR(s.raseda[w + 3], A, 1e-7) << seg;
    EXPECT_NEAR(s.raseda[w + 22], A * 1.025 * 9.81, 1e-6) << seg;
    EXPECT_NEAR(s.raseda[w + 21], 0.07 * 9.81, 1e-6) << seg;
    EXPECT_NEAR(s.raseda[w + 2], 0.07, 1e-7) << seg;
  }
  EXPECT_EQ(s.raseda[41 * 2 + 2], 0.0F) << "segment 3 is not followed";
  EXPECT_EQ(iakcli, aki);
  EXPECT_EQ(rakcli, akr);

  // Type 3 is refused with -1. The second record has an accepted type, so the check of the line
  // number is reached, and 6 of 5 lines gives -2.
  for (const auto& [rec, message, status] :
       {std::tuple{std::vector<std::int32_t>{3, 1, 1, 0, 0, 0, 0},
                   std::string("   ERROR IN ADDLIN: ILLEGAL KILL & CHOKE LINE TYPE:    3"), -1},
        std::tuple{std::vector<std::int32_t>{1, 1, 6, 0, 0, 0, 0},
                   std::string("   ERROR IN ADDLIN: ILLEGAL LINE NUMBER:    6"), -2}}) {
    ierr = 0;
    ADDLIN(1, rec, akr, 5, 15, 41, 9.81F, 1.025F, s.linfem, s.iasnc, s.raseda, iakcli, rakcli, kUnit,
           ierr);
    EXPECT_EQ(ierr, status);
    EXPECT_TRUE(contains_block(print.lines(), {"", message, "", "   *** ERROR RETURN FROM ROUTINE - ADDLIN - ***"}))
        << text(print.lines());
  }
}

}  // namespace
}  // namespace tendra::test::main_riser_lines_test
