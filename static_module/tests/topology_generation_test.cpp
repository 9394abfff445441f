// Lookups and connector topology of the system generation on small hand-made
// systems: line and segment lookups, examined-line ranges with their
// corrections and messages, main riser and branches, connector pairs and
// ball-joint stiffness, and the winch checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/connector_topology.h"
#include "static_module/topology_lookup.h"
#include "static_module/winch_tables.h"

namespace tendra::test::topology_generation_test {
namespace {

// Number of the message unit. It is passed to the routines and to each UnitCapture, and the two
// must agree for a test to find the text it compares.
constexpr int kUnit = 81;
// Words per segment in the integer segment table. The builders below index with this stride, and
// the routines get it as an argument.
constexpr int kNwseg = 27;

// A system of segments described by (kind, first element, last element,
// component at end 1, component at end 2).
struct Seg {
  // Element numbers are global and count from 1. Component numbers also count from 1, so the
  // default 0 means no connector at that end.
  int kind, first, last, comp1 = 0, comp2 = 0;
};

// Lays the segments out one after another with kNwseg words each; words not set here stay 0. The
// second segment starts at word 27, so its components stand at words 37 and 38.
std::vector<std::int32_t> iaseda(const std::vector<Seg>& segs) {
  std::vector<std::int32_t> a(segs.size() * kNwseg, 0);
  for (std::size_t s = 0; s < segs.size(); ++s) {
    a[s * kNwseg + 0] = segs[s].kind;
    a[s * kNwseg + 1] = segs[s].first;
    a[s * kNwseg + 2] = segs[s].last;
    a[s * kNwseg + 3] = 1;  // one axial stiffness value
    a[s * kNwseg + 10] = segs[s].comp1;
    a[s * kNwseg + 11] = segs[s].comp2;
  }
  return a;
}

// IASNC of the segments, connector elements getting minus their component.
std::vector<std::int32_t> iasnc(const std::vector<Seg>& segs, int nel) {
  // One word per element, element e at index e - 1. Plain elements get their segment's number
  // counted from 1, which keeps the negative values free for connectors.
  std::vector<std::int32_t> a(static_cast<std::size_t>(nel), 0);
  for (std::size_t s = 0; s < segs.size(); ++s) {
    for (int e = segs[s].first; e <= segs[s].last; ++e)
      a[static_cast<std::size_t>(e - 1)] = static_cast<std::int32_t>(s + 1);
    // The connector at end 1 is the element just before the segment: element first - 1, index
    // first - 2. A segment 13..22 with component 2 thus puts -2 at index 11, element 12. A segment
    // with comp1 set must therefore start at element 2 or later, or the index runs off the front.
    if (segs[s].comp1 > 0) a[static_cast<std::size_t>(segs[s].first - 2)] = -segs[s].comp1;
    // The connector at end 2 is element last + 1, which is index last, so nel must count that
    // element too. A following segment has to start after it, or its own numbers overwrite the
    // mark.
    if (segs[s].comp2 > 0) a[static_cast<std::size_t>(segs[s].last)] = -segs[s].comp2;
  }
  return a;
}

// Last n lines of the captured text. The count is cut to the number of lines there are, so a short
// capture fails the comparison instead of forming an iterator before the beginning.
std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t n) {
  return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

TEST(TopologyLookup, LinsegSkipsConnectorElementsAtLineEnds) {
  // Line 1: connector 1, segment 1 (2..5); line 2: segment 2 (6..9), connector 10.
  const std::vector<std::int32_t> linfem = {1, 5, 6, 10};
  const std::vector<std::int32_t> asnc = {-1, 1, 1, 1, 1, 2, 2, 2, 2, -2};
  int first = 0, last = 0, ierr = 0;
  LINSEG(linfem, asnc, 2, 1, first, last, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  LINSEG(linfem, asnc, 2, 2, first, last, kUnit, ierr);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 2);

  UnitCapture out(kUnit);
  LINSEG(linfem, asnc, 2, 3, first, last, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(tail(out.lines(), 2),
            (std::vector<std::string>{"", "       IMPOSSIBLE LINE NUMBER : ILIN =     3"}));
}

TEST(TopologyLookup, SegelReportsOnlyBallAndFlexJointsAsConnectors) {
  // Components: 1 CONB (type 4), 2 DRAG (type 9), 3 FLEX (type 5).
  const std::vector<std::int32_t> inocom = {4, 0, 1, 9, 0, 1, 5, 0, 1};
  // comp1 and comp2 are the components at the two ends; cb and ca are the connector elements
  // expected before and after the segment, 0 for none.
  struct Case {
    int comp1, comp2, cb, ca;
  };
  // The segment runs from 5 to 10, so a connector before it is element 4 and one after it is
  // element 11. Component 2 is of type 9 and gives 0 although it is set at the end; the last case
  // has a connector at both ends.
  for (const Case c : {Case{0, 1, 0, 11}, Case{0, 2, 0, 0}, Case{3, 0, 4, 0}, Case{1, 3, 4, 11}}) {
    const auto a = iaseda({{2, 5, 10, c.comp1, c.comp2}});
    // cb and ca start at -1 so that an expected 0 must have been written by SEGEL.
    int f = 0, l = 0, cb = -1, ca = -1, ierr = 0;
    SEGEL(a, kNwseg, inocom, 1, 1, f, l, cb, ca, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(f, 5);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(cb, c.cb) << c.comp1 << " " << c.comp2;
    EXPECT_EQ(ca, c.ca) << c.comp1 << " " << c.comp2;
  }
  UnitCapture out(kUnit);
  const auto a = iaseda({{2, 5, 10}});
  int f = 0, l = 0, cb = 0, ca = 0, ierr = 0;
  // The segment asked for comes before the number of segments in the argument list: segment 2 of 1
  // here, as the message repeats.
  SEGEL(a, kNwseg, inocom, 2, 1, f, l, cb, ca, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(tail(out.lines(), 4),
            (std::vector<std::string>{"", "     IMPOSSIBLE SEGMENT NUMBER :", "",
                                      "     NSEG =       1ISEG =        2"}));
}

// One line of three segments of 5, 4 and 6 elements (global 1..15).
struct ExaminedLine {
  // The tables below are built from segs by their initializers, which run in order of declaration,
  // so segs has to stay first.
  std::vector<Seg> segs = {{2, 1, 5}, {2, 6, 9}, {2, 10, 15}};
  std::vector<std::int32_t> seda = iaseda(segs);
  std::vector<std::int32_t> asnc = iasnc(segs, 15);
  std::vector<std::int32_t> linfem = {1, 15};
};

TEST(TopologyLookup, LstoelRangesAndCorrections) {
  const ExaminedLine sys;
  // Input is the line, then first segment and element, then last segment and element, with
  // elements counted inside their segment. Segment 2 starts at global element 6, so its elements 2
  // to 3 come out as 7 to 8.
  struct Case {
    int line, fs, fe, ls, le;
    int ierr, elf, ell, ls_after, le_after;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 1, 15, 3, 6},    // 0 means to the end, silently
      {1, 2, 2, 2, 3, 0, 7, 8, 2, 3},     // inside one segment
      {1, 1, 3, 7, 2, 0, 3, 11, 3, 2},    // last segment cut back to 3
      {1, 2, 1, 2, 9, 0, 6, 9, 2, 4},     // last element cut back to 4
      {0, 1, 1, 0, 0, -1, 0, 0, 0, 0},    // no line
      {2, 1, 1, 0, 0, -1, 0, 0, 0, 0},    // beyond the lines
      {1, 4, 1, 0, 0, -2, 0, 0, 0, 0},    // first segment beyond the line
      {1, 2, 5, 0, 0, -2, 0, 0, 0, 0},    // first element beyond the segment
      {1, 2, 3, 2, 2, -3, 0, 0, 0, 0},    // empty range
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    // LSTOEL writes the corrected last segment and element back through these arguments, so each
    // case works on copies.
    int ls = c.ls, le = c.le, elf = 0, ell = 0, ierr = 0;
    LSTOEL(c.line, c.fs, c.fe, ls, le, sys.linfem, sys.asnc, sys.seda, 1, kNwseg, elf, ell, kUnit,
           ierr);
    EXPECT_EQ(ierr, c.ierr) << c.line << " " << c.fs << " " << c.fe << " " << c.ls << " " << c.le;
    // A refused case is checked for its code alone; the zeros that fill the rest of its row are
    // not compared.
    if (c.ierr != 0) continue;
    EXPECT_EQ(elf, c.elf);
    EXPECT_EQ(ell, c.ell);
    EXPECT_EQ(ls, c.ls_after);
    EXPECT_EQ(le, c.le_after);
    // A correction counts only where a value above 0 was given. The first case turns 0, 0 into 3,
    // 6 and must stay silent, while the third turns segment 7 into 3 and must warn.
    const bool corrected = (c.ls > 0 && c.ls != c.ls_after) || (c.le > 0 && c.le != c.le_after);
    EXPECT_EQ(out.lines().empty(), !corrected) << "a warning for a value too large, none for 0";
  }
}

TEST(TopologyLookup, LstoelMessages) {
  const ExaminedLine sys;
  {
    UnitCapture out(kUnit);
    int ls = 7, le = 2, elf = 0, ell = 0, ierr = 0;
    // Element 2 exists in segment 3, so only the segment is corrected. Comparing the whole capture
    // also shows that no second warning follows.
    LSTOEL(1, 1, 3, ls, le, sys.linfem, sys.asnc, sys.seda, 1, kNwseg, elf, ell, kUnit, ierr);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{
                  "", "       *** WARNING DUE TO                                ***",
                  "       *** SPECIFICATION OF LINES TO BE CHECKED          ***",
                  "       *** FOR POSSIBLE CONTACT WITH CONTACT SURFACE     ***", "",
                  "       THE LAST SPECIFIED SEGMENT TO BE CHECKED FOR CONTACT:      7",
                  "       WITHIN LINE NUMBER  . . . . . . . . . . . . . . . . :      1",
                  "       IS SET TO . . . . . . . . . . . . . . . . . . . . . :      3"}));
  }
  {
    UnitCapture out(kUnit);
    int ls = 0, le = 0, elf = 0, ell = 0, ierr = 0;
    LSTOEL(1, 4, 1, ls, le, sys.linfem, sys.asnc, sys.seda, 1, kNwseg, elf, ell, kUnit, ierr);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 8U);
    // The opening block is compared exactly; the closing line with the label is searched for
    // separately, so what is printed between them is left open.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              (std::vector<std::string>{
                  "", "       *** ERROR IN SPECIFICATION OF LINES TO BE CHECKED ***",
                  "       *** FOR POSSIBLE CONTACT WITH CONTACT SURFACE     ***", "",
                  "       THE FIRST SPECIFIED SEGMENT TO BE CHECKED FOR CONTACT:      4",
                  "       IS NOT DEFINED WITHIN LINE NUMBER  . . . . . . . . . :      1", "",
                  "       THE NUMBER OF SEGMENTS WITHIN THE LINE IS  . . . . . :      3"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "   *** AT OR NEAR LABEL 7020, IERR =   -2   ***"),
              lines.end());
  }
}

TEST(MainRiser, CaridaListsMainRiserAndBranches) {
  // Lines 1 to 3 main lines of 2, 1 and 3 segments; line 4 an anchor line
  // of 2 segments branching where line 3 ends.
  const std::vector<Seg> segs = {{2, 1, 2}, {2, 3, 4}, {2, 5, 6},  {2, 7, 8},
                                 {2, 9, 10}, {2, 11, 12}, {1, 13, 14}, {1, 15, 16}};
  const auto asnc = iasnc(segs, 16);
  const std::vector<std::int32_t> linfem = {1, 4, 5, 6, 7, 12, 13, 16};
  const std::vector<std::int32_t> kinds = {1, 1, 1, 3};
  std::vector<std::int32_t> irigeo(3), ibrada(4), mrline(8, 0);
  // Starts at a value the test does not expect, so the 0 checked below must come from CARIDA.
  int ierr = -7;
  CARIDA(kinds, linfem, asnc, std::vector<std::int32_t>{1, 4}, irigeo, ibrada, mrline, kUnit,
         ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(irigeo, (std::vector<std::int32_t>{6, 1, 4}));
  EXPECT_EQ(mrline, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(ibrada, (std::vector<std::int32_t>{2, 6, 7, 8}));
}

// A main riser of three beam segments of 10 elements, length 100 and axial
// stiffness 2.0E5, with ball joints at the end of segment 1 (component 1,
// element 11), the start of segment 2 (component 2, element 12, the same
// node) and the start of segment 3 (component 3, element 23).
struct Riser {
  std::vector<Seg> segs = {{2, 1, 10, 0, 1}, {2, 13, 22, 2, 0}, {2, 24, 33, 3, 0}};
  std::vector<std::int32_t> seda = iaseda(segs);
  std::vector<std::int32_t> inocom = {4, 0, 1, 4, 0, 2, 4, 0, 3};
  std::vector<std::int32_t> ipstfd = {1, 2, 3};
  std::vector<double> stiffness = {2.0E5, 2.0E5, 2.0E5};
  // 41 words per segment, of which the constructor fills the first, the segment's length.
  std::vector<float> raseda = std::vector<float>(3 * 41, 0.0F);
  std::vector<float> rnocom = std::vector<float>(3 * 21, 0.0F);
  // Two words per connector. The start value -1 tells an untouched place from a written 0, which
  // stands for no element on that side.
  std::vector<std::int32_t> ibcoel = std::vector<std::int32_t>(6, -1);
  std::vector<std::int32_t> mrline = {1, 2, 3};
  std::vector<std::int32_t> asnc = iasnc(segs, 33);
  Riser() {
    for (int s = 0; s < 3; ++s) raseda[static_cast<std::size_t>(41 * s)] = 100.0F;
  }
  // The tests read the results from the vectors of this object after the call, so the tables refer
  // to them and do not own copies. The Riser must outlive the tables, and a test that replaces a
  // vector has to do so before calling this.
  ConnectorSegments tables() {
    ConnectorSegments t;
    t.IASEDA = seda;
    t.INOCOM = inocom;
    t.NSEG = 3;
    t.IPSTFD = ipstfd;
    t.stiffness = stiffness;
    t.RASEDA = raseda;
    t.RNOCOM = rnocom;
    t.IBCOEL = ibcoel;
    t.NCONB = 3;
    return t;
  }
};

TEST(Connectors, TwoConnectorsAtOneMainRiserNodeWarnAndKeepEveryPair) {
  Riser r;
  UnitCapture out(kUnit);
  int ierr = 0;
  // Connectors 1 and 2 are elements 11 and 12, side by side between segment elements 10 and 13.
  // Both get the pair 10, 13, each passing over the other connector; connector 3 lies between 22
  // and 24.
  RICONN(r.mrline, r.tables(), 2, std::vector<std::int32_t>{3, 1, 1}, r.asnc, kUnit, ierr);
  EXPECT_EQ(ierr, 1) << "a warning, not a failure";
  // Every connector, the one warned about and the one after it included,
  // holds its pair and its stiffness.
  EXPECT_EQ(r.ibcoel, (std::vector<std::int32_t>{10, 13, 10, 13, 22, 24}));
  for (int c = 0; c < 3; ++c) {
    // 21 words per connector. The last three hold the stiffness 2.0E5 / 10 = 2.0E4, then a tenth
    // and a hundredth of it.
    const std::size_t w = static_cast<std::size_t>(21 * c);
    EXPECT_FLOAT_EQ(r.rnocom[w + 18], 2.0E4F) << "K = S / L with L = 100 / 10";
    EXPECT_FLOAT_EQ(r.rnocom[w + 19], 2.0E3F);
    EXPECT_FLOAT_EQ(r.rnocom[w + 20], 2.0E2F);
  }
  EXPECT_EQ(tail(out.lines(), 6),
            (std::vector<std::string>{
                "",
                "       2 CONNECTORS SPECIFIED AT SAME NODE IN MAIN RISER        GLOBAL SEGMENT NO "
                "              :    2",
                "       BALL JOINT CONNECTOR ELEMENT NO :   12", "",
                "       This situation may lead to a singular system ",
                "       of equations indicated by \" zero pivot element\""}));
}

TEST(Connectors, RiconnPairsAndRefusals) {
  {
    // Only the top connector: the pair is (last element, 0).
    Riser r;
    r.segs = {{2, 1, 10}, {2, 11, 20, 0, 1}};
    r.seda = iaseda(r.segs);
    r.mrline = {1, 2};
    int ierr = 0;
    auto t = r.tables();
    // tables() sets three segments, so a smaller system has to lower the count itself.
    t.NSEG = 2;
    RICONN(r.mrline, t, 2, std::vector<std::int32_t>{2, 1, 1}, r.asnc, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r.ibcoel[0], 20);
    EXPECT_EQ(r.ibcoel[1], 0);
  }
  {
    // Flex joints only (CONB count 0): the pair is recorded all the same,
    // under the connector number after the ball joints.
    Riser r;
    r.segs = {{2, 1, 10}, {2, 12, 20, 1, 0}};
    r.seda = iaseda(r.segs);
    r.inocom = {5, 0, 1};
    r.mrline = {1, 2};
    auto t = r.tables();
    t.NSEG = 2;
    // With no ball joints the first flex joint gets number 0 + 1 = 1, so its pair lands in the
    // first two words of IBCOEL.
    t.NCONB = 0;
    t.NCONF2 = 1;
    int ierr = 0;
    RICONN(r.mrline, t, 2, std::vector<std::int32_t>{2, 1, 1}, r.asnc, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r.ibcoel[0], 10);
    EXPECT_EQ(r.ibcoel[1], 12);
    EXPECT_EQ(r.rnocom[18], 0.0F) << "a flex joint gets no ball-joint stiffness";
  }
  {
    // A bar segment before a connector is refused.
    Riser r;
    r.segs = {{1, 1, 10}, {2, 12, 20, 1, 0}};
    r.seda = iaseda(r.segs);
    r.mrline = {1, 2};
    auto t = r.tables();
    t.NSEG = 2;
    UnitCapture out(kUnit);
    int ierr = 0;
    // The connector is element 11, at the start of segment 2, and the bar is segment 1 before it.
    // The message names the segment that carries the connector, not the bar.
    RICONN(r.mrline, t, 2, std::vector<std::int32_t>{2, 1, 1}, r.asnc, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(tail(out.lines(), 6),
              (std::vector<std::string>{"", "       ELEMENT WITH NO BENDING STIFFNESS IN MAIN RISER ",
                                        "       LINE CONNECTED TO CONNECTOR", "",
                                        "       GLOBAL SEGMENT NO               :    2",
                                        "       BALL JOINT CONNECTOR ELEMENT NO :   11"}));
  }
}

// AR: line 1 from fixed super node 1 to free super node 2, a beam segment
// (elements 1..5) and a ball joint after it (element 6); line 2 from super
// node 2 to fixed super node 3 (elements 7..11) of kind `kind2`.
TEST(Connectors, ArconnCountsBeamsAgainstConnectorsAtSuperNodes) {
  // Kind 1 is a bar, which leaves one beam element at super node 2 against one connector and is
  // refused. Kind 2 makes it two beam elements against one connector, which passes.
  for (const int kind2 : {1, 2}) {
    Riser r;
    r.segs = {{2, 1, 5, 0, 1}, {kind2, 7, 11}};
    r.seda = iaseda(r.segs);
    r.asnc = iasnc(r.segs, 11);
    r.raseda[41] = 100.0F;
    auto t = r.tables();
    t.NSEG = 2;
    t.NCONB = 1;
    const std::vector<std::int32_t> linfem = {1, 6, 7, 11};
    const std::vector<std::int32_t> linars = {1, 2, 2, 3};
    const std::vector<std::int32_t> iarsn = {1, 5, 1};
    UnitCapture out(kUnit);
    int ierr = 0;
    ARCONN(linfem, r.asnc, 2, t, 3, linars, iarsn, kUnit, ierr);
    if (kind2 == 1) {
      EXPECT_EQ(ierr, -1);
      EXPECT_EQ(tail(out.lines(), 6),
                (std::vector<std::string>{
                    "", "       TOO MANY CONNECTORS SPECIFIED AT SAME SUPER NODE", "",
                    "       GLOBAL SUPER NODE NO                        :    2",
                    "       NO OF CONNECTORS                            :    1",
                    "       NO OF BEAM ELEMENTS CONNECTED TO SUPER NODE :    1"}));
    } else {
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(r.ibcoel[0], 5);
      // No element follows the connector within its line, so the second place of the pair is 0.
      EXPECT_EQ(r.ibcoel[1], 0);
      EXPECT_FLOAT_EQ(r.rnocom[18], 1.0E4F) << "2.0E5 over elements of length 20";
    }
  }
}

TEST(Winches, CopiesRecordsAndRefusesBadPlacements) {
  std::vector<std::int32_t> in(28);
  std::vector<float> rin(18);
  // Each input word carries its own position, 100 + k or 0.5 k, so a copied value tells which word
  // it came from.
  for (int k = 0; k < 28; ++k) in[static_cast<std::size_t>(k)] = 100 + k;
  for (int k = 0; k < 18; ++k) rin[static_cast<std::size_t>(k)] = 0.5F * static_cast<float>(k);
  // Words 2 and 4 of a winch's 14-word input record are the line and the line end.
  const auto place = [&](int w, int line, int end) {
    in[static_cast<std::size_t>(14 * w + 2)] = line;
    in[static_cast<std::size_t>(14 * w + 4)] = end;
  };
  // The output has 24 integer and 66 real words per winch. Filled with -1, it shows the difference
  // between a word set to 0 and one never written.
  std::vector<std::int32_t> iw(48, -1);
  std::vector<double> rw(132, -1.0);
  int ierr = 0;
  place(0, 3, 1);
  place(1, 3, 2);
  GWINCH(2, in, rin, iw, rw, 8, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // Input word 9 keeps its place, while words 10 and 13 move to places 20 and 23; place 10 in the
  // gap is set to 0.
  EXPECT_EQ(iw[9], 109);
  EXPECT_EQ(iw[10], 0);
  EXPECT_EQ(iw[20], 110);
  EXPECT_EQ(iw[23], 113);
  EXPECT_EQ(iw[24 + 2], 3);
  // The second winch's last real input is word 17, 0.5 * 17 = 8.5, at place 8 of its record; the
  // next place is set to 0.
  EXPECT_DOUBLE_EQ(rw[66 + 8], 8.5);
  EXPECT_DOUBLE_EQ(rw[66 + 9], 0.0);

  {
    // Moves winch 1 to the end that winch 2 already holds, so line and end now both agree.
    place(0, 3, 2);
    UnitCapture out(kUnit);
    GWINCH(2, in, rin, iw, rw, 8, kUnit, ierr);
    EXPECT_EQ(ierr, -2);
    const auto lines = out.lines();
    const std::vector<std::string> message = {
        "", "", "       *** ERROR in specification of Winch ",
        "       Multiple winch declarations:",
        "         Winch number . . . . . . . . . . . . :         1",
        "         is specified attached to line number :         3",
        "         line end . . . . . . . . . . . . . . :         2",
        "         Winch number . . . . . . . . . . . . :         2",
        "         is specified attached to line number :         3",
        "         line end . . . . . . . . . . . . . . :         2"};
    ASSERT_GE(lines.size(), message.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 10), message);
  }
  {
    place(0, 9, 1);
    UnitCapture out(kUnit);
    GWINCH(2, in, rin, iw, rw, 8, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"", "",
                                        "       Line number  . . . . . . . . . . . . :     9",
                                        "       associated with winch number   . . . :     1",
                                        "       exceeds number of lines in the system:     8"}));
  }
}

}  // namespace
}  // namespace tendra::test::topology_generation_test
