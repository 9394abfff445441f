/*
 * Runs SWSNUM on small graphs whose numbering is known beforehand and compares the new numbers,
 * the profile percentage, the printed report and the error status. Graph turns a list of elements
 * into the 1-based arrays the routine reads, and its renumber method supplies the scratch storage
 * and gathers the outputs in a Result. Two kinds of node number are in play: internal ones, 1 to
 * n, index mnnn after subtracting one, while external ones, internal plus 10, appear as start node
 * and in the reports.
 */
#include "linalg/renumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::renumbering_test {
namespace {

constexpr int kUnit = 65;
using IntVec = std::vector<std::int32_t>;

// Element e owns the melnod entries from mpmnpc[e-1] up to but not including mpmnpc[e], both
// 1-based. Elements {1, 2} and {2, 3} give melnod = 1 2 2 3 and mpmnpc = 1 3 5.
struct Graph {
  int nnodes = 0;
  IntVec mpmnpc{1}, melnod, mnodex, msc, madof;
  Graph(int n, const std::vector<IntVec>& elements) : nnodes(n) {
    for (const IntVec& e : elements) {
      melnod.insert(melnod.end(), e.begin(), e.end());
      mpmnpc.push_back(static_cast<int>(melnod.size()) + 1);
    }
    // The offset of 10 keeps external numbers apart from internal ones in these small graphs, so a
    // mix-up of the two shows in the results.
    for (int i = 1; i <= n; ++i) mnodex.push_back(10 + i);
    msc.assign(n, 1);
    // One dof per node: node i owns dof i alone, and the extra last entry closes the range of node
    // n.
    for (int i = 1; i <= n + 1; ++i) madof.push_back(i);
  }
  int nel() const { return static_cast<int>(mpmnpc.size()) - 1; }
  struct Result {
    IntVec mnnn;
    int start = 0, pct = 0, ierr = 0;
  };
  // The graph stays unchanged, so one Graph can be renumbered repeatedly with different options.
  // The start argument is copied into the result because SWSNUM both reads and overwrites it.
  Result renumber(int start = 0, int iopt = 2, int lpu = 0, int iprint = 0, int lw = 0) const {
    Result r;
    r.mnnn.assign(nnodes, 0);
    r.start = start;
    // Zero selects a length that grows with the graph; another value is passed on as it is, which
    // lets a test provoke the storage error.
    if (lw == 0) lw = nnodes + 56 * nel() + 100;
    IntVec work(lw);
    SWSNUM(mpmnpc, melnod, mnodex, msc, madof, work, r.mnnn, nnodes, nel(), lw, iprint, lpu, iopt,
           r.start, r.pct, r.ierr);
    return r;
  }
};

// A line of n nodes whose internal numbers are a random permutation.
Graph shuffled_line(int n, IntVec& internal, unsigned seed) {
  internal.resize(n);
  std::iota(internal.begin(), internal.end(), 1);
  std::mt19937 rng(seed);
  std::shuffle(internal.begin(), internal.end(), rng);
  std::vector<IntVec> elements;
  // internal[k] is the number of the k-th node along the line, so neighbours on the line get an
  // element whatever their numbers are.
  for (int k = 0; k + 1 < n; ++k) elements.push_back({internal[k], internal[k + 1]});
  return Graph(n, elements);
}

// Takes a copy because it sorts. A duplicate or a gap shifts some entry away from its index plus
// one: {1, 2, 2} fails at the third place.
bool is_permutation_of_1_to_n(IntVec v) {
  std::sort(v.begin(), v.end());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != static_cast<int>(i) + 1) return false;
  }
  return true;
}

TEST(Swsnum, ShuffledLineGetsItsNaturalOrderBack) {
  const int n = 300;
  IntVec internal;
  const Graph g = shuffled_line(n, internal, 1);
  const auto r = g.renumber();
  ASSERT_EQ(r.ierr, 0);
  ASSERT_TRUE(is_permutation_of_1_to_n(r.mnnn));
  // Along the line the new numbers step by one, so the profile is that of
  // the natural order: 2n - 1.
  const int step = r.mnnn[internal[1] - 1] - r.mnnn[internal[0] - 1];
  // Either end of the line may become node 1, so the step may be +1 or -1, but it has to stay the
  // same along the whole line.
  ASSERT_EQ(std::abs(step), 1);
  for (int k = 1; k < n; ++k) {
    EXPECT_EQ(r.mnnn[internal[k] - 1] - r.mnnn[internal[k - 1] - 1], step) << k;
  }
  // The profile counts each diagonal term, hence the start at n, plus the distance from each node
  // back to its lowest-numbered neighbour. A naturally ordered line of 3 gives 3 + 0 + 1 + 1 = 5.
  long long old_profile = n;
  for (int i = 1; i <= n; ++i) {
    const auto pos = std::find(internal.begin(), internal.end(), i) - internal.begin();
    int lowest = i;
    if (pos > 0) lowest = std::min(lowest, internal[pos - 1]);
    if (pos + 1 < n) lowest = std::min(lowest, internal[pos + 1]);
    old_profile += i - lowest;
  }
  // The percentage is new profile over old, cut to an integer by the division.
  EXPECT_EQ(r.pct, (2LL * n - 1) * 100 / old_profile);
}

TEST(Swsnum, ComponentsAreNumberedOneAfterTheOther) {
  // Component A: path 4-2-6 (a node of degree 2 in the middle);
  // component B: path 5-1-3.
  const Graph g(6, {{4, 2}, {2, 6}, {5, 1}, {1, 3}});
  // The start-node argument names external node 16, internal node 6 of A.
  const auto r = g.renumber(16);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.mnnn[6 - 1], 1);  // the given start node of the first component
  EXPECT_EQ(r.mnnn[2 - 1], 2);
  EXPECT_EQ(r.mnnn[4 - 1], 3);
  // The second component starts at its unnumbered node of smallest degree
  // with the lowest internal number: node 3.
  EXPECT_EQ(r.start, 13);
  EXPECT_EQ(r.mnnn[3 - 1], 4);
  EXPECT_EQ(r.mnnn[1 - 1], 5);
  EXPECT_EQ(r.mnnn[5 - 1], 6);
}

TEST(Swsnum, NodesWithOnlyStatusTwoDofsGoLastUnderOptionOne) {
  Graph g(4, {{1, 2}, {2, 3}, {3, 4}});
  // The single dof of node 2 has status 2, the other nodes have status 1.
  g.msc = {1, 2, 1, 1};
  const auto one = g.renumber(0, 1);
  ASSERT_EQ(one.ierr, 0);
  // Taking node 2 out of the line separates node 1 from 3 and 4, so only its last place and the
  // completeness of the numbering are checked here.
  EXPECT_EQ(one.mnnn[1], 4);
  EXPECT_TRUE(is_permutation_of_1_to_n(one.mnnn));
  const auto two = g.renumber(0, 2);
  EXPECT_EQ(two.mnnn, (IntVec{1, 2, 3, 4}));
}

TEST(Swsnum, LocalReportOfAShortLine) {
  // Two edges seen from both ends make the 4 adjacency entries; the profile is 1 + 2 + 2 = 5 and
  // the bandwidth of 2 includes the diagonal.
  const Graph g(3, {{1, 2}, {2, 3}});
  UnitCapture out(kUnit);
  const auto r = g.renumber(0, 2, kUnit, 1);
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(r.mnnn, (IntVec{1, 2, 3}));
  EXPECT_EQ(r.pct, 100);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"",
                                      "",
                                      "",
                                      "     LOCAL PRINT FROM RENUMBERING ROUTINE SWSNUM:",  //
                                      "",
                                      "",
                                      "",
                                      "     Initial size of adjacency array =       4",
                                      "     Final size of adjacency array   =       4",  //
                                      "",
                                      "",
                                      "",
                                      "     Start node for current comp. of graph =      11",
                                      "     End node for current comp. of graph   =      13",  //
                                      "",
                                      "",
                                      "",
                                      "     Profile length for \"old\" numbering =       5",
                                      "     Bandwidth for \"old\" numbering      =       2",
                                      "     Profile length for \"new\" numbering =       5",
                                      "     Bandwidth for \"new\" numbering      =       2"}));
}

TEST(Swsnum, ErrorsAreReportedAndLeaveTheStatusNegative) {
  const std::string head = " *** ERROR RETURN DURING NODE RENUMBERING";
  {
    // Both offending elements are reported in one run: two blocks of 7 lines make the 14, so the
    // same text recurs 7 lines further on.
    const Graph g(3, {{1, 4}, {2, 3}, {4, 1}});  // node 4 of 3, twice
    UnitCapture out(kUnit);
    EXPECT_EQ(g.renumber(0, 2, kUnit).ierr, -1);
    auto lines = out.lines();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[5], "     Element       1  connected to node       4");
    EXPECT_EQ(lines[6], "     in problem with only       3  nodes");
    EXPECT_EQ(lines[12], "     Element       3  connected to node       4");
  }
  {
    // The report names the node by its external number, 13 for internal node 3.
    const Graph g(4, {{1, 2}, {2, 4}});  // node 3 has no element
    UnitCapture out(kUnit);
    EXPECT_EQ(g.renumber(0, 2, kUnit).ierr, -1);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"", "", "", head,
                                                     "     No elements attached to node      13"}));
  }
  {
    const Graph g(3, {{1, 2}, {2, 3}});
    UnitCapture out(kUnit);
    // The 18 locations needed exceed the 10 offered by the 8 that the report prints.
    EXPECT_EQ(g.renumber(0, 2, kUnit, 0, 10).ierr, -1);  // needs 4 + 12 + 2
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{"", "", "", head,
                                        "     Temporary scratch storage of      10  locations",
                                        "     exceeded by       8  locations"}));
  }
}

}  // namespace
}  // namespace tendra::renumbering_test
