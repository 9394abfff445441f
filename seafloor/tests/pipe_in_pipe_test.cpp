// Pipe-in-pipe pair: a slave pipe outside the master pipe stays inactive,
// its end entering the master end activates the pair, the contact elements
// take the slave elements under their master nodes (an unbroken run from
// the entry end), and sliding out makes the pair inactive again.
#include "seafloor/pipe_in_pipe.h"

#include <gtest/gtest.h>

#include <vector>

#include "seafloor/contact_records.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::pipe_in_pipe_test {
namespace {

using test::IntVec;

// Master pipe: nodes 1..11 at x = 0..10, elements 1..10. Slave pipe: nodes
// 12..21 at x = x0 + 0..9, elements 11..19. Contact elements 20..30, one per
// master node (node 3), NELSTR = 19.
struct Pair {
  std::vector<double> coord;
  IntVec mnpc, mpmnpc, clist, slist;
  std::vector<double> tracon, rec = std::vector<double>(11 * 20, 0.0);
  std::vector<double> vec = std::vector<double>(24, 0.0), radii{1, 1, 1, 1};
  IntVec flags{-1, -1, -1, -1};
  bool active = false;
  explicit Pair(double x0) {
    for (int n = 0; n < 11; ++n) coord.insert(coord.end(), {double(n), 0, 0});
    for (int n = 0; n < 10; ++n) coord.insert(coord.end(), {x0 + n, 0, 0});
    const auto add = [&](IntVec nodes) {
      mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
      mnpc.insert(mnpc.end(), nodes.begin(), nodes.end());
    };
    for (int e = 1; e <= 10; ++e) add({e, e + 1});
    for (int e = 11; e <= 19; ++e) add({e + 1, e + 2});
    for (int b = 1; b <= 11; ++b) add({b, b, b});
    mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
    for (int b = 1; b <= 11; ++b) clist.insert(clist.end(), {19 + b, b <= 10 ? b : 10, 1, 0, 0, 0, 0});
    for (int k = 1; k <= 9; ++k) slist.insert(slist.end(), {10 + k, 2});
    for (int e = 0; e < 19; ++e) tracon.insert(tracon.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  }
  void move_slave(double dx) {
    for (int n = 11; n < 21; ++n) coord[3 * n] += dx;
  }
  int step(int first, int store) {
    int ichg = 0;
    CNTGEO(first, store, active, 11, 9, mnpc, mpmnpc, tracon, coord, clist, slist, vec, flags,
           radii);
    CNTSTA(mnpc, mpmnpc, coord, rec, clist, slist, 11, 9, 19, 4, flags, ichg, active, first);
    return ichg;
  }
  IntVec nodes(int b) const {
    const int p = mpmnpc[19 + b - 1] - 1;
    return {mnpc[p], mnpc[p + 1], mnpc[p + 2]};
  }
};

TEST(PipeInPipe, EntryRunAndExit) {
  Pair p(10.5);
  p.step(1, 0);
  EXPECT_FALSE(p.active);
  for (int b = 1; b <= 11; ++b) {
    EXPECT_EQ(p.rec[20 * (b - 1)], kKindPipNoSlave);
    EXPECT_EQ(p.rec[20 * (b - 1) + 8], 1.0);
    EXPECT_EQ(p.nodes(b), (IntVec{b, b, b}));
  }
  EXPECT_EQ(p.flags, (IntVec{-1, 0, -1, 0}));
  // The slave end 1 passes master end 2 inwards, on the axis.
  p.move_slave(-3.0);
  EXPECT_EQ(p.step(0, 1), -1);
  ASSERT_TRUE(p.active);
  EXPECT_EQ(p.flags, (IntVec{-1, 1, -1, -1}));
  // Master nodes at x = 10, 9, 8 lie over slave elements 3, 2, 1; the rest
  // of the run from master end 2 is cut at x = 7.
  const struct {
    int b, slave;
    IntVec nodes;
  } want[] = {{11, 3, {14, 15, 11}}, {10, 2, {13, 14, 10}}, {9, 1, {12, 13, 9}}};
  for (const auto& w : want) {
    const double* r = &p.rec[20 * (w.b - 1)];
    EXPECT_EQ(r[0], kKindPipActive) << w.b;
    EXPECT_EQ(r[1], 4.0);
    EXPECT_EQ(r[2], w.b);
    EXPECT_EQ(r[3], w.slave);
    EXPECT_EQ(p.nodes(w.b), w.nodes);
  }
  for (int b = 1; b <= 8; ++b) {
    EXPECT_EQ(p.rec[20 * (b - 1)], kKindPipNoSlave) << b;
    EXPECT_EQ(p.nodes(b), (IntVec{b, b, b}));
  }
  // Sliding out again: nothing matches, the pair turns inactive.
  p.move_slave(3.0);
  p.step(0, 0);
  EXPECT_FALSE(p.active);
  EXPECT_EQ(p.flags[1], 0);
  for (int b = 1; b <= 11; ++b) EXPECT_EQ(p.rec[20 * (b - 1)], kKindPipNoSlave);
}

TEST(PipeInPipe, EndOutsideTheRadiusOrPointingOutwards) {
  // Off the axis by more than the radius: no entry.
  Pair p(10.5);
  for (int n = 11; n < 21; ++n) p.coord[3 * n + 1] = 2.0;
  p.step(1, 0);
  p.move_slave(-3.0);
  p.step(0, 1);
  EXPECT_FALSE(p.active);
  EXPECT_EQ(p.flags[1], -1);
}

}  // namespace
}  // namespace tendra::pipe_in_pipe_test
