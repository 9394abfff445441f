// Contact update: one contact point with two rollers, a tensioner and a
// tubular component over one examined line: kinds, references, topology,
// order and the changed flag; the node projection's end rules.
#include "seafloor/contact_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "seafloor/contact_records.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::contact_update_test {
namespace {

constexpr int kUnit = 92;
using test::IntVec;

TEST(Nodprj, EndsOfTheElement) {
  const std::vector<double> coord{0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0, 1, 5, 0, 3, 0, 0};
  struct Case {
    int p, flag;
  };
  for (const Case c : {Case{3, 0}, Case{4, 1}, Case{5, 1}, Case{6, 0}}) {
    int flag = 7;
    NODPRJ(1, 2, c.p, coord, flag);
    EXPECT_EQ(flag, c.flag) << c.p;
  }
}

// Supporting element 1 (nodes 1 -> 2, NCP node 1 at the origin, NB node 2
// at x = -1); examined line elements 2..5 along x at z = 0.5 from x = -2
// to 2 (nodes 3..7); contact elements 6..9.
struct Surface {
  std::vector<double> coord{0, 0, 0, -1, 0, 0};
  IntVec mnpc{1, 2}, mpmnpc{1};
  IntVec iaseda = IntVec(2 * 27, 0), iasnc{1, 2, 2, 2, 2};
  std::vector<float> raseda = std::vector<float>(2 * 41, 0.0f);
  IntVec mcntce{1, 1, 1, 1, 0, 0, 0}, lcntce{1, 1}, lelcte{2, 5}, ipcnty{1, 1},
      icntct{2, 1, 3, 1, 3};
  std::vector<float> rcntct;
  IntVec keypar = IntVec(80, 0);
  std::vector<double> redata{1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> pos = std::vector<double>(7 * 12, 0.0);
  std::vector<double> rec = std::vector<double>(4 * 20, 0.0);
  Surface() {
    for (int n = 0; n < 5; ++n) coord.insert(coord.end(), {-2.0 + n, 0.0, 0.5});
    for (int e = 2; e <= 5; ++e) {
      mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
      mnpc.insert(mnpc.end(), {e + 1, e + 2});
    }
    for (int k = 0; k < 4; ++k) {
      mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
      mnpc.insert(mnpc.end(), {0, 0, 0});
    }
    mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
    iaseda[1] = 1, iaseda[18] = 1, iaseda[20] = 1, iaseda[25] = 1;
    raseda[41 + 3] = 3.14159265f * 0.01f;  // external area: contact radius 0.1
    // Roller 1 along y through the origin, length 2; roller 2 along z, 5
    // away. Tables: 100 at separation r, 0 from r + 1 on.
    rcntct = {0.0f, -1.0f, 0.0f, 2.0f, 0.0f, 100, 0, 0, 0, 1, 2, 0, 0, 0,
              1.5707964f, 5.0f, 0.0f, 1.0f, 0.0f, 100, 0, 0, 0, 1, 2, 0, 0, 0};
    keypar[5] = 10, keypar[6] = 12, keypar[68] = 5;
    for (int i = 0; i < 3; ++i) pos[3 + 4 * i] = 1.0;  // triad of node 1
  }
  ContactTables tables() {
    ContactTables t;
    t.MCNTCE = mcntce, t.LCNTCE = lcntce, t.LELCTE = lelcte, t.ICNTCT = icntct;
    t.IPCNTY = ipcnty, t.RCNTCT = rcntct, t.COORD = coord, t.RASEDA = raseda;
    t.IASEDA = iaseda, t.IASNC = iasnc, t.MNPC = mnpc, t.MPMNPC = mpmnpc;
    t.KEYPAR = keypar, t.REDATA = redata, t.POS = pos;
    return t;
  }
  IntVec topology(int k) const {
    const int p = mpmnpc[5 + k - 1] - 1;
    return {mnpc[p], mnpc[p + 1], mnpc[p + 2]};
  }
};

TEST(Cntupd, RollersTensionerAndTubularOfOnePoint) {
  Surface s;
  int nc = 0, ichg = 0, ierr = 9;
  CNTUPD(1, 1, s.tables(), s.rec, nc, ichg, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(nc, 4);
  EXPECT_EQ(ichg, -1);
  // Roller 1 touches the first element of the range at x = 0: element 3.
  EXPECT_EQ(s.rec[0], 1.0);
  EXPECT_EQ(s.rec[1], 2.0);
  EXPECT_EQ(s.rec[2], 1.0);
  EXPECT_EQ(s.rec[3], 1.0);
  EXPECT_EQ(s.rec[7], 1.0);
  EXPECT_EQ(s.topology(1), (IntVec{1, 4, 5}));
  // Roller 2 touches nothing.
  EXPECT_EQ(s.rec[20], kKindRollerFree);
  EXPECT_EQ(s.topology(2), (IntVec{1, 1, 1}));
  // The tensioner grips element 3 at its second node.
  EXPECT_EQ(s.rec[40], kKindTensioner);
  EXPECT_EQ(s.rec[41], 2.0);  // NB
  EXPECT_EQ(s.rec[42], 1.0);
  EXPECT_EQ(s.rec[43], 1.0);
  EXPECT_EQ(s.rec[44], 1.0);
  EXPECT_EQ(s.rec[45], 1.0);
  EXPECT_EQ(s.rec[46], 1.0);
  EXPECT_EQ(s.rec[52], 3.0);
  EXPECT_EQ(s.topology(3), (IntVec{1, 4, 5}));
  // NCP projects onto element 3 at its second node (t = 1).
  EXPECT_EQ(s.rec[60], kKindTubular);
  EXPECT_EQ(s.rec[64], 3.0);
  EXPECT_EQ(s.rec[65], 2.0);
  EXPECT_EQ(s.topology(4), (IntVec{4, 5, 1}));
  // The separation tables were completed with the pipe's radius.
  EXPECT_NEAR(s.rcntct[11], 0.1f, 1e-6);
  EXPECT_NEAR(s.rcntct[13], 2.1f, 1e-6);
  // The same state again (roller words cleared as the contact check does):
  // no topology change.
  for (int k = 0; k < 2; ++k) {
    for (int w = 0; w < 8; ++w) s.rec[20 * k + w] = 0.0;
  }
  ichg = 0;
  CNTUPD(1, 1, s.tables(), s.rec, nc, ichg, kUnit, ierr);
  EXPECT_EQ(ichg, 0);
  EXPECT_EQ(s.rec[0], 1.0);
}

}  // namespace
}  // namespace tendra::contact_update_test
