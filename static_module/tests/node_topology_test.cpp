// Node and degree-of-freedom numbering of small hand-made systems against
// hand counts, super nodes shared by lines, and flex joints turned into
// master-slave ties with their refusals.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/node_topology.h"

namespace tendra::test::node_topology_test {
namespace {

constexpr int kUnit = 82;
constexpr int kNwseg = 27;

struct Seg {
  int kind, first, last, comp1 = 0, comp2 = 0;
};

// A system of lines over segments, with everything the numbering reads.
struct System {
  std::vector<std::int32_t> seda, asnc, linfem, linars, inocom, iarsn, iboun, isnves, masters, isnt;
  int nseg = 0, ntlin = 0, nsnod = 0, nelstr = 0;
  std::vector<std::int32_t> mnpc, mpmnpc, madof, istnod, nodsup, isndof;

  System(const std::vector<Seg>& segs, int nel, std::vector<std::int32_t> lines,
         std::vector<std::int32_t> ends, std::vector<std::int32_t> dofs)
      : linfem(std::move(lines)), linars(std::move(ends)), isnt(std::move(dofs)) {
    nseg = static_cast<int>(segs.size());
    nelstr = nel;
    ntlin = static_cast<int>(linfem.size() / 2);
    nsnod = static_cast<int>(isnt.size());
    seda.assign(segs.size() * kNwseg, 0);
    asnc.assign(static_cast<std::size_t>(nel), 0);
    for (std::size_t s = 0; s < segs.size(); ++s) {
      seda[s * kNwseg] = segs[s].kind;
      seda[s * kNwseg + 1] = segs[s].first;
      seda[s * kNwseg + 2] = segs[s].last;
      seda[s * kNwseg + 10] = segs[s].comp1;
      seda[s * kNwseg + 11] = segs[s].comp2;
      for (int e = segs[s].first; e <= segs[s].last; ++e)
        asnc[static_cast<std::size_t>(e - 1)] = static_cast<std::int32_t>(s + 1);
      if (segs[s].comp1 > 0) asnc[static_cast<std::size_t>(segs[s].first - 2)] = -segs[s].comp1;
      if (segs[s].comp2 > 0) asnc[static_cast<std::size_t>(segs[s].last)] = -segs[s].comp2;
    }
    iarsn.assign(isnt.size(), TSNFRE);
    iboun.assign(6 * isnt.size(), 0);
    isnves.assign(isnt.size(), 0);
  }
  TopologyInput input() const {
    TopologyInput in;
    in.IATYPS = 5;
    in.NTLIN = ntlin;
    in.NSNOD = nsnod;
    in.NSEG = nseg;
    in.LINFEM = linfem;
    in.LINARS = linars;
    in.IASNC = asnc;
    in.IASEDA = seda;
    in.INOCOM = inocom;
    in.IARSN = iarsn;
    in.IBOUN = iboun;
    in.ISNVES = isnves;
    in.masters = masters;
    in.ISNT = isnt;
    return in;
  }
  TopologyTables tables(int nnod) {
    mnpc.assign(2 * static_cast<std::size_t>(nelstr), 0);
    mpmnpc.resize(static_cast<std::size_t>(nelstr) + 1);
    for (int e = 1; e <= nelstr + 1; ++e) mpmnpc[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
    madof.assign(static_cast<std::size_t>(nnod) + 1, 0);
    istnod.assign(10 * static_cast<std::size_t>(nnod), -1);
    nodsup.assign(2 * static_cast<std::size_t>(nsnod), 0);
    isndof.assign(6 * static_cast<std::size_t>(nsnod), 0);
    return TopologyTables{mnpc, mpmnpc, madof, istnod, nodsup, isndof};
  }
  std::vector<std::int32_t> status(int k) const {
    return {istnod.begin() + 10 * (k - 1), istnod.begin() + 10 * k};
  }
};

TEST(NodeTopology, BarThenBeamRaisesTheSharedNodeAndConnectorsAddANode) {
  // Line 1 from super node 1 (3 dofs) to super node 2 (6 dofs): 4 bar
  // elements, 5 beam elements, a ball joint (element 10), 6 beam elements.
  System s({{1, 1, 4}, {2, 5, 9}, {2, 11, 16, 1, 0}}, 16, {1, 16}, {1, 2}, {3, 6});
  s.inocom = {4, 0, 1};
  s.iarsn = {TSNFIX, TSNFRE};
  s.iboun = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  auto t = s.tables(17);
  int ierr = 0;
  ASMSTR(s.input(), 17, 90, t, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(s.madof, (std::vector<std::int32_t>{1, 4, 7, 10, 13, 19, 25, 31, 37, 43, 49, 55, 61,
                                                67, 73, 79, 85, 91}));
  EXPECT_EQ(s.mnpc[0], 1);
  EXPECT_EQ(s.mnpc[1], 2);
  EXPECT_EQ(s.mnpc[2 * 9], 10) << "the connector element joins nodes 10 and 11";
  EXPECT_EQ(s.mnpc[2 * 9 + 1], 11);
  EXPECT_EQ(s.mnpc[31], 17);
  EXPECT_EQ(s.status(1), (std::vector<std::int32_t>{1, 0, 1, 3, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(s.status(5), (std::vector<std::int32_t>{4, 0, 0, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.status(17), (std::vector<std::int32_t>{4, 0, 2, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.nodsup, (std::vector<std::int32_t>{0, 1, 0, 17}));
  EXPECT_EQ(std::vector<std::int32_t>(s.isndof.begin() + 6, s.isndof.end()),
            (std::vector<std::int32_t>{85, 86, 87, 88, 89, 90}));
}

TEST(NodeTopology, SuperNodeSharedByTwoLinesIsNumberedOnce) {
  // Line 1: super node 1 to 2, line 2: super node 2 to 3, two beams each;
  // super node 3 prescribed with vessel 2, super node 1 a slave of 3.
  System s({{2, 1, 2}, {2, 3, 4}}, 4, {1, 2, 3, 4}, {1, 2, 2, 3}, {6, 6, 6});
  s.iarsn = {TSNFX2, TSNFRE, TSNPOS};
  s.iboun = {2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
  s.isnves = {0, 0, 2};
  s.masters = {1, 3};
  auto t = s.tables(5);
  int ierr = 0;
  ASMSTR(s.input(), 5, 30, t, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(s.mnpc, (std::vector<std::int32_t>{1, 2, 2, 3, 3, 4, 4, 5}));
  EXPECT_EQ(s.nodsup, (std::vector<std::int32_t>{0, 1, 0, 3, 0, 5}));
  EXPECT_EQ(s.status(1), (std::vector<std::int32_t>{3, 5, 1, 6, 2, 2, 2, 0, 0, 0}));
  EXPECT_EQ(s.status(5), (std::vector<std::int32_t>{2, 2, 3, 6, 1, 1, 1, 1, 1, 1}));

  // A slave super node whose master is not listed is an internal error.
  s.masters = {};
  UnitCapture out(kUnit);
  t = s.tables(5);
  ASMSTR(s.input(), 5, 30, t, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "       Supernode: ISN =     1"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "       Internal system error"), lines.end());
}

// A flex joint (element 1, component 1) between super node 1 and a beam
// segment (elements 2, 3) ending at free super node 2.
struct FlexLine : System {
  std::vector<std::int32_t> iconf2 = {0, 0, 0, 0, 9, 0};
  FlexLine() : System({{2, 2, 3, 1, 0}}, 3, {1, 3}, {1, 2}, {6, 6}) {
    inocom = {5, 0, 1};
    iarsn = {TSNFIX, TSNFRE};
    iboun = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  }
  int run(int unit) {
    auto t = tables(4);
    int ierr = 0;
    ASMSTR(input(), 4, 24, t, unit, ierr);
    EXPECT_EQ(ierr, 0);
    ASMFLX(input(), iconf2, t, unit, ierr);
    return ierr;
  }
};

TEST(FlexJoints, FreeNodeBecomesSlaveOfTheFixedNode) {
  struct Case {
    std::array<int, 3> ist;
    int flag;
    std::array<int, 3> rotations;
  };
  for (const Case& c : {Case{{0, 0, 0}, 0, {0, 0, 0}}, Case{{-1, 0, 0}, 1, {2, 0, 0}},
                        Case{{-1, -1, 0}, 1, {2, 2, 0}}, Case{{-1, -1, -1}, 0, {2, 2, 2}}}) {
    FlexLine f;
    std::copy(c.ist.begin(), c.ist.end(), f.iconf2.begin());
    ASSERT_EQ(f.run(kUnit), 0);
    EXPECT_EQ(f.iconf2[4], c.flag);
    EXPECT_EQ(f.status(2), (std::vector<std::int32_t>{3, 1, 0, 6, 2, 2, 2, c.rotations[0],
                                                       c.rotations[1], c.rotations[2]}));
  }
}

TEST(FlexJoints, RefusedArrangements) {
  {
    // Both ends fixed.
    FlexLine f;
    auto t = f.tables(4);
    int ierr = 0;
    ASMSTR(f.input(), 4, 24, t, kUnit, ierr);
    f.istnod[10] = 1;
    UnitCapture out(kUnit);
    RCFLEX(1, 1, 1, f.inocom, f.iconf2, f.mnpc, f.mpmnpc, f.istnod, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    ASSERT_GE(lines.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end()),
              (std::vector<std::string>{"", "       Illegal status codes for nodes ",
                                        "       connected to flex joint.",
                                        "       At least one node must be free.",
                                        "       Flex-joint no. :      1",
                                        "       ISCODE end 1 :      1",
                                        "       ISCODE end 2 :      1"}));
  }
  {
    // A slave end with a rigid rotation.
    FlexLine f;
    f.iconf2[0] = -1;
    auto t = f.tables(4);
    int ierr = 0;
    ASMSTR(f.input(), 4, 24, t, kUnit, ierr);
    f.istnod[0] = 3;
    f.istnod[1] = 4;
    UnitCapture out(kUnit);
    RCFLEX(1, 1, 1, f.inocom, f.iconf2, f.mnpc, f.mpmnpc, f.istnod, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    const auto lines = out.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "       no fixed DOFs locally in the flex-joint."),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "       ISTX  :     -1"), lines.end());
  }
  {
    // A fixed master with a free code.
    FlexLine f;
    f.iboun[3] = 0;
    UnitCapture out(kUnit);
    EXPECT_EQ(f.run(kUnit), -1);
    const auto lines = out.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "       be fixed/prescribed."), lines.end());
  }
}

}  // namespace
}  // namespace tendra::test::node_topology_test

namespace tendra::test::node_topology_test {
namespace {

// ASMNSC in a work array: the arrays defined with the topology and the
// constraint equations that follow from the status table.
struct Assembled {
  WorkArray wa{20'000};
  std::vector<std::int32_t> iptr = std::vector<std::int32_t>(399, 0);
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(150, 0);
  std::vector<std::int32_t> mpar = std::vector<std::int32_t>(50, 0);
  Assembled() {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  std::vector<std::int32_t> array(int n, int count) {
    const int pos = iptr[static_cast<std::size_t>(n - 1)];
    return {wa.words().begin() + pos - 1, wa.words().begin() + pos - 1 + count};
  }
};

TEST(NodeTopology, AsmnscTiesSlaveDofsThroughConstraintEquations) {
  {
    // Flex joint at a fixed super node, first rotation rigid: the free node
    // becomes a slave of the fixed one; every tied dof of a slave of a fixed
    // master is simply constrained.
    FlexLine f;
    f.iconf2[0] = -1;
    Assembled a;
    a.keypar[9] = 1;
    a.keypar[68] = 3;
    a.mpar[0] = 4;
    a.mpar[2] = 24;
    f.tables(4);  // sizes NODSUP and ISNDOF
    int ierr = 0;
    ASMNSC(a.wa.words(), a.iptr, f.input(), f.iconf2, a.keypar, a.mpar, f.nodsup, f.isndof, kUnit,
           ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::int32_t> msc(24, 1);
    std::fill(msc.begin(), msc.begin() + 10, 0);
    EXPECT_EQ(a.array(19, 24), msc);
    EXPECT_EQ(a.mpar[6], 10) << "six fixed dofs and four tied ones";
    EXPECT_EQ(a.array(20, 5), (std::vector<std::int32_t>{1, 7, 13, 19, 25}));
    EXPECT_EQ(a.array(17, 6), (std::vector<std::int32_t>{1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(a.array(379, 10), (std::vector<std::int32_t>{1, 0, 1, 6, 1, 1, 1, 1, 1, 1}));
  }
  {
    // Both ends free: at end 1 the connector's first node is the slave and
    // each tied translation depends on the same translation of the master.
    FlexLine f;
    f.iarsn = {TSNFRE, TSNFRE};
    f.iboun.assign(12, 0);
    Assembled a;
    a.keypar[9] = 1;
    a.keypar[68] = 3;
    a.mpar[0] = 4;
    a.mpar[2] = 24;
    f.tables(4);
    int ierr = 0;
    ASMNSC(a.wa.words(), a.iptr, f.input(), f.iconf2, a.keypar, a.mpar, f.nodsup, f.isndof, kUnit,
           ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(a.mpar[6], 3);
    const auto start = a.array(23, 4);
    const auto mceq = a.array(21, 4 * 24);
    for (int k = 0; k < 3; ++k) {
      const int q = start[static_cast<std::size_t>(k)];
      EXPECT_EQ(mceq[static_cast<std::size_t>(q - 1)], 1 + k) << "slave dof";
      EXPECT_EQ(mceq[static_cast<std::size_t>(q)], 7 + k) << "same translation of the master";
    }
  }
}


// Three-node entries after the structural elements of a line from super
// node 1 to super node 2: segment 1 elements 1-2, segment 2 elements 3-5
// (nodes 1 to 6, node 3 between the segments).
TEST(NodeTopology, AsmnscFillsContactAndPipeInPipeEntries) {
  // One contact surface with two examined lines and two contact points:
  // segment 2 end 1 with a three-roller component and a tensioner (4
  // entries per examined line, at node 3), segment 2 end 2 with a
  // one-roller component and a tubular component (2 per line, at node 6).
  // Then one pipe-in-pipe pair whose master pipe runs against elements 5
  // and 4: its nodes are 6, 5 and, closing, 4.
  struct Case {
    int contact_entries;
    int ierr;
  };
  for (const Case& c : {Case{12, 0}, Case{11, -1}, Case{13, -1}}) {
    SCOPED_TRACE(c.contact_entries);
    System s({{2, 1, 2}, {2, 3, 5}}, 5, {1, 5}, {1, 2}, {6, 6});
    s.seda[kNwseg + 18] = 1;  // roller component 1 at end 1
    s.seda[kNwseg + 20] = 1;  // tensioner at end 1
    s.seda[kNwseg + 19] = 2;  // roller component 2 at end 2
    s.seda[kNwseg + 26] = 1;  // tubular component at end 2
    s.tables(6);
    Assembled a;
    const auto put = [&](int n, const std::vector<std::int32_t>& v) {
      int pos = 0, ierr = 0;
      DEFAL1(a.wa.words(), n, static_cast<int>(v.size()), 1, pos, 1, ierr);
      ASSERT_EQ(ierr, 0);
      for (std::size_t k = 0; k < v.size(); ++k)
        PUTIN1(a.wa.words(), n, static_cast<int>(k) + 1, v[k]);
    };
    put(300, {2, 2, 1, 1, 0, 1, 1});                    // MCNTCE
    put(301, {2, 1, 2, 2});                             // LCNTCE
    put(303, {1, 1, 8, 30});                            // IPCNTY
    put(304, {3, 1, 3, 1, 3, 0, 2, 1, 1, 3});           // ICNTCT
    put(387, {1, 1, 3, 2, 1, 1, 0, 0, 0, 0, 0, 0});     // pair: 3 master records
    put(388, {18, -5, 2, 1, 0, 0, 0, 19, -4, 2, 1, 0, 0, 0, 20, -4, 2, 2, 0, 0, 0});
    a.keypar[59] = 1;     // contact surfaces
    a.keypar[68] = 5;     // structural elements
    a.keypar[69] = c.contact_entries + 3;
    a.keypar[100] = 1;    // pipe-in-pipe pairs
    a.keypar[101] = 3;    // master-pipe entries
    a.keypar[103] = c.contact_entries;
    a.mpar[0] = 6;
    a.mpar[2] = 36;
    UnitCapture out(kUnit);
    int ierr = 0;
    ASMNSC(a.wa.words(), a.iptr, s.input(), {}, a.keypar, a.mpar, s.nodsup, s.isndof, kUnit, ierr);
    std::string printed;
    for (const std::string& l : out.lines()) printed += l + "\n";
    ASSERT_EQ(ierr, c.ierr) << printed;
    if (ierr != 0) {
      EXPECT_NE(printed.find("ASMNSC"), std::string::npos) << printed;
      continue;
    }
    std::vector<std::int32_t> mpmnpc{1, 3, 5, 7, 9, 11};
    for (int e = 1; e <= 15; ++e) mpmnpc.push_back(11 + 3 * e);
    EXPECT_EQ(a.array(18, 21), mpmnpc);
    std::vector<std::int32_t> mnpc{1, 2, 2, 3, 3, 4, 4, 5, 5, 6};
    for (const auto& [node, entries] : {std::pair{3, 8}, std::pair{6, 4}, std::pair{6, 1},
                                        std::pair{5, 1}, std::pair{4, 1}})
      mnpc.insert(mnpc.end(), 3 * static_cast<std::size_t>(entries), node);
    EXPECT_EQ(a.array(17, 55), mnpc);
  }
}

}  // namespace
}  // namespace tendra::test::node_topology_test
