// Line and super-node checks of the standard riser systems, the master/slave
// rules of the arbitrary system and the default boundary codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/node_topology.h"
#include "static_module/riser_topology.h"

namespace tendra::test::riser_topology_test {
namespace {

// Feeds small hand-made line and super-node tables to RISYDA, GEARSC and GESNCO and compares the
// integer tables, error codes and printed lines they give back. The RISYDA tests go through Chain,
// which holds both the input and the results: run() must come first, since it sizes the output
// arrays and captures the print that printed() then searches. The GEARSC and GESNCO tests call
// their routine directly, with arrays of six codes per super node filled beforehand with -1, so
// that an entry left unwritten shows up.
constexpr int kUnit = 84;

// Lines (end 1, end 2) over super nodes 1..n with the given statuses; the
// identifiers are the super-node numbers.
struct Chain {
  Chain(int type, std::vector<std::int32_t> e1, std::vector<std::int32_t> e2,
        std::vector<std::int32_t> st)
      : iatyps(type), end1(std::move(e1)), end2(std::move(e2)), status(std::move(st)) {}
  int iatyps;
  std::vector<std::int32_t> end1, end2, status;
  std::vector<std::int32_t> ids, types;
  // a97 has a fixed length of two and, like count and result, is not reset by run(), so a Chain is
  // meant for one run.
  std::vector<std::int32_t> a97 = std::vector<std::int32_t>(2), a98, iarsn, linars, marigo;
  std::array<std::int32_t, 5> count{};
  std::array<std::int32_t, 2> result{};
  std::vector<std::string> lines;

  int run() {
    const int n = static_cast<int>(status.size());
    ids.resize(status.size());
    for (int i = 0; i < n; ++i) ids[static_cast<std::size_t>(i)] = i + 1;
    // Every line gets the type identifier 7, which the caller can recognise when it comes back in
    // a98.
    types.assign(end1.size(), 7);
    a98.assign(end1.size(), 0);
    marigo.assign(end1.size(), 0);
    iarsn.assign(status.size(), 0);
    linars.assign(2 * end1.size(), 0);
    RiserLines in;
    in.IATYPS = iatyps;
    in.NSNOD = n;
    in.NLINES = static_cast<int>(end1.size());
    in.LINTYP = types;
    in.END1 = end1;
    in.END2 = end2;
    in.SNID = ids;
    in.SNSTAT = status;
    UnitCapture out(kUnit);
    int ierr = 0;
    RISYDA(in, count, result, a97, a98, iarsn, linars, marigo, kUnit, ierr);
    // The capture is local to this call, so its lines are kept in the member for printed() to
    // search afterwards.
    lines = out.lines();
    return ierr;
  }
  // Matches a whole line, leading blanks included; a fragment of a message is not found.
  bool printed(const std::string& l) const {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  }
};

TEST(RiserTopology, SbChainWithAdditionalAnchorLine) {
  Chain c{2, {1, 2, 2}, {2, 3, 4}, {TSNFIX, TSNBRA, TSNFIX, TSNPOS}};
  ASSERT_EQ(c.run(), 0);
  EXPECT_EQ(c.marigo, (std::vector<std::int32_t>{1, 3, 1}));
  EXPECT_EQ(c.result, (std::array<std::int32_t, 2>{1, 1}));
  EXPECT_EQ(c.linars, (std::vector<std::int32_t>{1, 2, 2, 3, 2, 4}));
  EXPECT_EQ(c.iarsn, (std::vector<std::int32_t>{TSNFIX, TSNBRA, TSNFIX, TSNPOS}));
  EXPECT_EQ(c.a97, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(c.a98, (std::vector<std::int32_t>{7, 7, 7}));
  EXPECT_EQ(c.count, (std::array<std::int32_t, 5>{4, 2, 3, 0, 1}));
}

TEST(RiserTopology, RisydaRefusals) {
  struct Case {
    const char* what;
    Chain chain;
    int label;
    const char* line;
  };
  // RISYDA returns -1 for each of these, so the label tells the refusals apart. The "SA anchor
  // line" chain is the one accepted in the SB test above with only the system type changed from 2
  // to 1. In the first case node 2 does have status TSNFIX, so it is its number that is refused.
  const std::vector<Case> cases = {
      {"SA starting at super node 2", {1, {2}, {1}, {TSNPOS, TSNFIX}}, 9230,
       "       SUPER NODE NUMBER AT 1. END :      2"},
      {"SA starting at a TSNPOS node", {1, {1}, {2}, {TSNPOS, TSNPOS}}, 9340,
       "       SUPER NODE NUMBER  :      1   STATUS CODE : TSNPOS"},
      {"SB anchor line on line 4",
       {2, {1, 2, 3, 4, 4}, {2, 3, 4, 5, 6}, {TSNFIX, TSNBRA, TSNBRA, TSNBRA, TSNFIX, TSNPOS}},
       9320, "       IMPOSSIBLE LOCATION OF ADDITIONAL ANCHOR LINE "},
      {"SA anchor line", {1, {1, 2, 2}, {2, 3, 4}, {TSNFIX, TSNBRA, TSNFIX, TSNPOS}}, 9310,
       "       ADDITIONAL ANCHOR LINE SPECIFIED FOR SA-SYSTEM"},
      {"branch on the last line", {1, {1, 2}, {2, 3}, {TSNFIX, TSNPOS, TSNFRE}}, 9300,
       "       BRANCH SPECIFIED FOR FIRST/LAST LINE"},
      {"last line not at a vessel", {1, {1, 2}, {2, 3}, {TSNFIX, TSNBRA, TSNBRA}}, 9350,
       "       SUPER NODE NUMBER  :      3   STATUS CODE : TSNBRA"},
      {"end 1 not listed", {3, {9}, {1}, {TSNFIX, TSNPOS}}, 7000,
       "       SUPERNODE NUMBER :      9   LINE NUMBER :      1"},
      {"end 2 not listed", {3, {1}, {9}, {TSNFIX, TSNPOS}}, 7010,
       "       SPECIFIED SUPERNODE NOT DEFINED ON KAVRIN FILE"},
  };
  // Taken by value because run() changes the chain and the table is const.
  for (Case c : cases) {
    EXPECT_EQ(c.chain.run(), -1) << c.what;
    EXPECT_TRUE(c.chain.printed("   *** AT OR NEAR LABEL " + std::to_string(c.label) +
                                ", IERR =   -1   ***"))
        << c.what;
    EXPECT_TRUE(c.chain.printed("       ***** GEOMETRY SHECK ERROR MESSAGE FROM ROUTINE RISYDA *****"))
        << c.what;
    EXPECT_TRUE(c.chain.printed(c.line)) << c.what;
  }
}

TEST(RiserTopology, ScLinesInAnyOrder) {
  // The path runs 1-3-2, but its second line is given first; linars keeps the order of the input.
  Chain c{3, {3, 1}, {2, 3}, {TSNFIX, TSNPOS, TSNFRE}};
  ASSERT_EQ(c.run(), 0);
  EXPECT_EQ(c.linars, (std::vector<std::int32_t>{3, 2, 1, 3}));
  EXPECT_EQ(c.marigo, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(c.iarsn, (std::vector<std::int32_t>{TSNFIX, TSNPOS, TSNFRE}));
  EXPECT_EQ(c.count, (std::array<std::int32_t, 5>{0, 0, 2, 0, 0}));
}

TEST(RiserTopology, MasterSlavePairs) {
  struct Case {
    std::vector<std::int32_t> pairs;
    int ierr;
  };
  const std::vector<std::int32_t> bound(42, 1);
  // Pairs are master, then slave. In order: node 5 is slave and then master, node 5 has two
  // masters, a node is its own master, the master and then the slave lies outside the 7 super
  // nodes, and the same pair given twice is accepted.
  for (const Case& c : {Case{{3, 5, 5, 7}, -4}, Case{{3, 5, 4, 5}, -6}, Case{{3, 3}, -1},
                        Case{{9, 1}, -2}, Case{{1, 9}, -3}, Case{{3, 5, 3, 5}, 0}}) {
    std::vector<std::int32_t> iscode(42, -1);
    std::vector<std::int32_t> iarsn(7, TSNFRE);
    UnitCapture out(kUnit);
    int ierr = 0;
    GEARSC(bound, 7, c.pairs, static_cast<int>(c.pairs.size() / 2), iscode, iarsn, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.pairs[0] << "," << c.pairs[1];
    if (c.ierr != 0) continue;
    // Slave node 5 owns entries 6 * (5 - 1) = 24 to 29, which become 2, whereas node 1 keeps its
    // code 1 from bound. Only the slave's status changes, to TSNFX2; master node 3 stays TSNFRE.
    EXPECT_EQ(std::vector<std::int32_t>(iscode.begin() + 24, iscode.begin() + 30),
              std::vector<std::int32_t>(6, 2));
    EXPECT_EQ(iscode[0], 1);
    EXPECT_EQ(iarsn[4], TSNFX2);
    EXPECT_EQ(iarsn[2], TSNFRE);
  }
  UnitCapture out(kUnit);
  std::vector<std::int32_t> iscode(42), iarsn(7);
  int ierr = 0;
  GEARSC(bound, 7, std::vector<std::int32_t>{9, 1}, 1, iscode, iarsn, kUnit, ierr);
  EXPECT_EQ(out.lines().back(), "     Specified master node    9 is not a supernode !");
}

TEST(RiserTopology, DefaultBoundaryCodes) {
  const std::vector<std::int32_t> iarsn = {TSNFIX, TSNPOS, TSNFX2, TSNBRA, TSNFRE};
  std::vector<std::int32_t> iscode(30, -1);
  // Starts non-zero, so the zero expected below must have been set by GESNCO.
  int ierr = -1;
  GESNCO(iarsn, 5, iscode, ierr);
  EXPECT_EQ(ierr, 0);
  // The first three statuses, TSNFIX, TSNPOS and TSNFX2, give six ones each; TSNBRA and TSNFRE
  // give zeros, from entry 18 on.
  for (int j = 0; j < 5; ++j)
    EXPECT_EQ(std::vector<std::int32_t>(iscode.begin() + 6 * j, iscode.begin() + 6 * j + 6),
              std::vector<std::int32_t>(6, j < 3 ? 1 : 0));
}

}  // namespace
}  // namespace tendra::test::riser_topology_test
