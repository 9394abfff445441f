// Test model of the slave update: node 1 a free master (type 4), node 2 its
// slave, six dofs each, every slave dof a constraint (codes -1 .. -6), and
// one item that follows node 1.
#pragma once

#include <cstdint>
#include <vector>

#include "fem/kernels/finite_rotations.h"

namespace tendra::test {

struct SlaveModel {
  std::vector<std::int32_t> nodrec = std::vector<std::int32_t>(20, 0);
  std::vector<std::int32_t> madof = {1, 7, 13};
  std::vector<std::int32_t> ictl = {1, 12};
  std::vector<double> offset = {0, 0, 0, 0.8, -0.6, 1.5};
  std::vector<double> disp = std::vector<double>(24, 0.0);
  std::vector<double> dinc = std::vector<double>(12, 0.0);
  std::vector<double> xcur = {1, 2, 3, 1.8, 1.4, 4.5};
  std::vector<double> xstat = xcur;
  std::vector<double> coef = std::vector<double>(18, -9.0);
  std::vector<std::int32_t> meqn = {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6};
  std::vector<std::int32_t> mpmceq = {1, 5, 9, 13, 15, 17, 19};
  std::vector<std::int32_t> slaves = {2};
  std::vector<std::int32_t> items = std::vector<std::int32_t>(24, 0);
  std::vector<double> itemrec = std::vector<double>(66, 0.0);
  std::vector<std::int32_t> mnpc = {2, 1};
  std::vector<std::int32_t> mpmnpc = {1};
  std::vector<std::int32_t> attach = std::vector<std::int32_t>(11, 0);
  std::vector<double> sinc = std::vector<double>(12, 0.0);
  std::vector<std::int32_t> iskew = {0, 0};
  std::vector<double> skew = std::vector<double>(18, 0.0);
  int nitem = 0;

  SlaveModel() {
    nodrec[0] = 4;
    nodrec[10] = 3;
    nodrec[11] = 1;
    nodrec[17] = nodrec[18] = nodrec[19] = 2;
    for (int i : {3, 7, 11}) disp[12 + i] = 1.0;
    // One item carried at end 2 of element 1, whose node list is (2, 1).
    items[6] = 2;
    items[7] = 1;
    attach[0] = 1;
    attach[2] = 2;
    for (int i : {22, 26, 30}) itemrec[i] = 1.0;
    itemrec[63] = 0.0;
    itemrec[64] = 2.0;
    itemrec[65] = -1.0;
  }
  void run(int& ierr, double alim, int iflag, int unit) {
    UPSLAV(nodrec, madof, ictl, offset, disp, dinc, xcur, coef, meqn, mpmceq, alim, iflag, slaves,
           xstat, 0, nitem, items, itemrec, mnpc, mpmnpc, attach, 2, sinc, iskew, skew, unit, ierr);
  }
};

}  // namespace tendra::test
