// The contact check between iterations on a pipe-in-pipe pair: the slave
// pipe entering the master end turns the pair active and moves contact
// elements onto slave elements (a topology change the caller must act on),
// an iteration without movement changes nothing, and sliding out turns the
// pair inactive again.
#include "fem/contact_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "seafloor/contact_records.h"

namespace tendra::contact_check_test {
namespace {

using I = std::vector<std::int32_t>;
using V = std::vector<double>;
constexpr int kUnit = 68;

// Master pipe: nodes 1..11 at x = 0..10, elements 1..10. Slave pipe: nodes
// 12..21 at x = x0 + 0..9, elements 11..19. Contact elements 20..30, one per
// master node, NELSTR = 19.
struct PipePair {
  V coord, tracon, rec = V(11 * 20, 0.0);
  I mnpc, mpmnpc, clist, slist;
  I pairint = {1, 0, 11, 9, 1, 1, 0, 0, -1, -1, -1, -1};
  V pairreal = V(28, 0.0);
  explicit PipePair(double x0) {
    for (int n = 0; n < 11; ++n) coord.insert(coord.end(), {double(n), 0, 0});
    for (int n = 0; n < 10; ++n) coord.insert(coord.end(), {x0 + n, 0, 0});
    const auto add = [&](I nodes) {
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
    for (int w = 0; w < 4; ++w) pairreal[w] = 1.0;
  }
  bool check(int first, int store) {
    ContactCheck c;
    c.tables.COORD = coord, c.tables.MNPC = mnpc, c.tables.MPMNPC = mpmnpc;
    c.REC = rec, c.NPAIR = 1, c.PAIRINT = pairint, c.PAIRREAL = pairreal;
    c.CLIST = clist, c.SLIST = slist, c.TRACON = tracon, c.NELSTR = 19;
    bool changed = false;
    int ierr = 0;
    CHKCNT(first, store, c, changed, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return changed;
  }
  void move_slave(double dx) {
    for (int n = 11; n < 21; ++n) coord[3 * n] += dx;
  }
  I nodes(int b) const {
    const int p = mpmnpc[19 + b - 1] - 1;
    return {mnpc[p], mnpc[p + 1], mnpc[p + 2]};
  }
};

TEST(Chkcnt, PipeInPipeEntryAndExit) {
  PipePair p(10.5);
  p.check(1, 0);
  EXPECT_EQ(p.pairint[7], 0);
  // The slave end passes the master end inwards: active, contact elements on
  // the slave elements under master nodes 11, 10, 9.
  p.move_slave(-3.0);
  EXPECT_TRUE(p.check(0, 1));
  EXPECT_EQ(p.pairint[7], 1);
  EXPECT_EQ(p.nodes(11), (I{14, 15, 11}));
  EXPECT_EQ(p.rec[20 * 10], kKindPipActive);
  // The same position again: no change of the topology.
  EXPECT_FALSE(p.check(0, 1));
  EXPECT_EQ(p.pairint[7], 1);
  // Sliding out: inactive, the contact elements back on their master nodes.
  p.move_slave(3.0);
  EXPECT_TRUE(p.check(0, 0));
  EXPECT_EQ(p.pairint[7], 0);
  EXPECT_EQ(p.nodes(11), (I{11, 11, 11}));
}

}  // namespace
}  // namespace tendra::contact_check_test
