// The node status table: each named word is the word of its node's ten-word
// record that the generation writes, and the vessel a node moves with is
// found through its master when it is dependent.
#include "fem/kernels/node_status.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace tendra::node_status_test {
namespace {

TEST(NodeStatusTable, NamedWordsAreTheWordsOfEachTenWordRecord) {
  // Word w of node n holds 100 n + w.
  std::vector<std::int32_t> table(10 * 4);
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<std::int32_t>(100 * (i / 10 + 1) + i % 10 + 1);
  }
  const NodeStatusTable<const std::int32_t> nodes(table);
  EXPECT_EQ(nodes.nodes(), 4);
  EXPECT_FALSE(nodes.has(0));
  EXPECT_FALSE(nodes.has(5));
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(nodes.status(n), 100 * n + 1);
    EXPECT_EQ(nodes.vessel_or_master(n), 100 * n + 2);
    EXPECT_EQ(nodes.super_node(n), 100 * n + 3);
    EXPECT_EQ(nodes.dofs(n), 100 * n + 4);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(nodes.dof_code(n, k), 100 * n + 4 + k) << n << " " << k;
    const auto r = nodes.record(n);
    EXPECT_EQ(std::accumulate(r.begin(), r.end(), 0), 10 * 100 * n + 55);
  }
  // A partial last record is no node.
  table.resize(10 * 4 + 3);
  EXPECT_EQ(NodeStatusTable<const std::int32_t>(table).nodes(), 4);
}

TEST(NodeStatusTable, WritesLandInTheNodesOwnRecord) {
  std::vector<std::int32_t> table(10 * 3, 0);
  const NodeStatusTable<std::int32_t> nodes(table);
  nodes.status(2) = kNodeDependent;
  nodes.vessel_or_master(2) = 3;
  nodes.dof_code(2, 6) = 2;
  std::vector<std::int32_t> want(10 * 3, 0);
  want[10] = 3, want[11] = 3, want[19] = 2;
  EXPECT_EQ(table, want);
}

TEST(NodeStatusTable, VesselOfANodeIsItsOwnOrItsMasters) {
  struct Case {
    int node, vessel;
  };
  // 1 on vessel 2; 2 dependent on 1; 3 free; 4 dependent on the free node 3;
  // 5 fixed; 6 dependent on a node outside the table.
  std::vector<std::int32_t> table(10 * 6, 0);
  const NodeStatusTable<std::int32_t> nodes(table);
  const int rows[6][2] = {{kNodePrescribed, 2}, {kNodeDependent, 1}, {kNodeFree, 0},
                          {kNodeDependent, 3},  {kNodeFixed, 0},     {kNodeDependent, 9}};
  for (int n = 1; n <= 6; ++n) {
    nodes.status(n) = rows[n - 1][0];
    nodes.vessel_or_master(n) = rows[n - 1][1];
  }
  for (const Case& c : {Case{1, 2}, Case{2, 2}, Case{3, 0}, Case{4, 0}, Case{5, 0}, Case{6, 0}}) {
    EXPECT_EQ(nodes.vessel_of(c.node), c.vessel) << "node " << c.node;
  }
}

}  // namespace
}  // namespace tendra::node_status_test
