// Global spring records from spring specifications on a small line of two
// bar elements and two beam elements (nodes 1 to 5, node 3 the junction).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/nodal_springs.h"

namespace tendra::test::nodal_springs_test {
namespace {

// Runs INSPRI on a hand-made line and checks the integer records, the real blocks and the status
// it returns. SmallLine supplies the topology tables and spring_reals the load curves; each test
// may alter a table before topo() gathers them for the call. Accepted springs are compared word by
// word, while refused ones are judged by their status and the last lines printed on kUnit.
constexpr int kUnit = 81;

// Indices in these tables are 1-based. Nodes 1 and 2 have 3 dofs and nodes 3 to 5 have 6, because
// the junction takes the beam's count.
struct SmallLine {
  SmallLine() {
    keypar[1] = 27;  // NIDATS
    keypar[14] = 1;  // NTLIN
    keypar[68] = 4;  // NELSTR
    iaseda[0] = 1;   // segment 1: bar elements 1, 2
    iaseda[1] = 1;
    iaseda[2] = 2;
    iaseda[27] = 2;  // segment 2: beam elements 3, 4
    iaseda[28] = 3;
    iaseda[29] = 4;
  }
  SpringTopology topo() const {
    return {keypar, linfem, iaseda, iasnc, mnpc, mpmnpc, nodsup, madof, 27};
  }
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(150, 0);
  std::vector<std::int32_t> linfem = {1, 4};
  std::vector<std::int32_t> iaseda = std::vector<std::int32_t>(54, 0);
  std::vector<std::int32_t> iasnc = {1, 1, 2, 2};
  // Two nodes per element, so element e starts at word 2e - 1; mpmnpc holds those starts plus one
  // closing entry.
  std::vector<std::int32_t> mnpc = {1, 2, 2, 3, 3, 4, 4, 5};
  std::vector<std::int32_t> mpmnpc = {1, 3, 5, 7, 9};
  // The second word of each pair is the node: super node 1 sits at node 1, super node 2 at node 5.
  std::vector<std::int32_t> nodsup = {1, 1, 2, 5};
  // First dof of each node, with a closing entry: node 3 owns 7 to 12, and 25 - 1 gives 24 dofs in
  // all.
  std::vector<std::int32_t> madof = {1, 4, 7, 13, 19, 25};
};

// Reals of one spring: P1, P2 and N pairs (force, displacement).
std::vector<float> spring_reals(int n, float p1) {
  std::vector<float> r = {p1, p1 + 1};
  for (int j = 1; j <= n; ++j) {
    r.push_back(100.0F * j);
    r.push_back(0.1F * j);
  }
  return r;
}

TEST(NodalSprings, RecordsAndBlocksInInputOrder) {
  const UnitCapture print(kUnit);
  SmallLine line;
  std::vector<float> reals = spring_reals(3, 1);
  const std::vector<float> second = spring_reals(5, 7);
  reals.insert(reals.end(), second.begin(), second.end());
  // Super node 2 (node 5) with code 21; super node 1 (node 1) with code 3.
  const std::vector<std::int32_t> spec = {-2, 21, 0, 0, 1, 3, -1, 3, 0, 0, 9, 5};
  // The -9 fill exposes any word that INSPRI leaves unwritten.
  std::vector<std::int32_t> isprin(12, -9);
  std::vector<double> rsprin(24, -9);
  int ierr = 0;
  INSPRI(2, spec, reals, line.topo(), isprin, rsprin, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Super node 2 resolves to end 2 of element 4, super node 1 to end 1 of element 1. Word 5 is the
  // block start in rsprin: the first block takes 2 + 2 x 3 + 2 = 10 words, so the second begins at
  // 11.
  EXPECT_EQ(isprin, (std::vector<std::int32_t>{4, 2, 12, 6, 1, 3, 1, 1, 3, 3, 11, 5}));
  // The interleaved input pairs come out as all forces, then all displacements, then two zeros.
  // Expected displacements are float literals because widening 0.1F does not give the double 0.1.
  EXPECT_EQ(std::vector<double>(rsprin.begin(), rsprin.begin() + 10),
            (std::vector<double>{1, 2, 100, 200, 300, 0.1F, 0.2F, 0.3F, 0, 0}));
  EXPECT_EQ(rsprin[10], 7.0);
  EXPECT_EQ(rsprin[12], 100.0);
  EXPECT_EQ(rsprin[17], static_cast<double>(0.1F));
  EXPECT_EQ(rsprin[22], 0.0);
  EXPECT_EQ(rsprin[23], 0.0);
}

TEST(NodalSprings, NoSpringsChangeNothing) {
  SmallLine line;
  std::vector<std::int32_t> isprin(6, -9);
  std::vector<double> rsprin(4, -9);
  // A nonzero status on entry shows that a call without springs does not even reset it.
  int ierr = 5;
  INSPRI(0, {}, {}, line.topo(), isprin, rsprin, kUnit, ierr);
  EXPECT_EQ(ierr, 5);
  EXPECT_EQ(isprin, std::vector<std::int32_t>(6, -9));
}

struct BadSpring {
  const char* name;
  std::vector<std::int32_t> spec;
  int fourth_madof;  // MADOF word of node 4: node 3 has it - 7 dofs
  // -2 when the node exists but the code does not fit it, -1 when no node or carrying element is
  // found.
  int status;
  std::vector<std::string> lines;
};

TEST(NodalSprings, IllegalSpecificationsAreRefused) {
  const std::vector<BadSpring> cases = {
      {"rotation at a bar node", {-1, 6, 0, 0, 1, 1}, 13, -2,
       {"       SPECIFICATION OF SPRING NR  1 ILLEGAL:", "       GLOBAL NODE NR      :   1",
        "       DOES NOT HAVE DOF NR:   6"}},
      {"pair code without a spring law", {-2, 45, 0, 0, 1, 1}, 13, -2,
       {"       SPECIFICATION OF SPRING NR  1 ILLEGAL:", "       GLOBAL NODE NR      :   5",
        "       DOES NOT HAVE DOF NR:  45"}},
      {"super node without a node", {-3, 1, 0, 0, 1, 1}, 13, -1,
       {"       SPECIFICATION OF SPRING NR  1 ILLEGAL:", "       LINE    NR:   0",
        "       SEGMENT NR:   0", "       NODE    NR:  -3"}},
  };
  for (const BadSpring& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitCapture print(kUnit);
    SmallLine line;
    line.madof[3] = c.fourth_madof;
    const std::vector<float> reals = spring_reals(1, 1);
    std::vector<std::int32_t> isprin(6, 0);
    std::vector<double> rsprin(6, 0);
    int ierr = 0;
    INSPRI(1, c.spec, reals, line.topo(), isprin, rsprin, kUnit, ierr);
    EXPECT_EQ(ierr, c.status);
    const std::vector<std::string> p = print.lines();
    if (!c.lines.empty()) {
      // Keeps the iterator arithmetic below within the captured lines, as only the tail of the
      // print is compared.
      ASSERT_GE(p.size(), c.lines.size());
      EXPECT_EQ(std::vector<std::string>(p.end() - static_cast<long>(c.lines.size()), p.end()), c.lines);
    }
  }
  // Node 1 given 6 dofs: no element has 6-dof nodes at node 1, so the
  // spring has no carrier.
  const UnitCapture print(kUnit);
  SmallLine line;
  // Node 1 now owns dofs 1 to 6, so code 1 itself is valid and the refusal is -1, not -2.
  line.madof = {1, 7, 10, 16, 22, 28};
  const std::vector<float> reals = spring_reals(1, 1);
  std::vector<std::int32_t> isprin(6, 0);
  std::vector<double> rsprin(6, 0);
  int ierr = 0;
  INSPRI(1, std::vector<std::int32_t>{-1, 1, 0, 0, 1, 1}, reals, line.topo(), isprin, rsprin, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(print.lines().back(), "       NODE    NR:  -1");
}

}  // namespace
}  // namespace tendra::test::nodal_springs_test
