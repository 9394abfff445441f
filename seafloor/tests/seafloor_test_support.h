// Test helpers of the seafloor routines: a small model whose dofs are all
// free (or some fixed), numbered by PRASS, with a skyline matrix that reads
// back as a dense one, and the label of an error-stack report.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "linalg/equation_numbering.h"
#include "seafloor/seafloor_springs.h"

namespace tendra::test {

using IntVec = std::vector<std::int32_t>;
using Dense = std::vector<double>;

struct SmallModel {
  IntVec mpar = IntVec(50, 0), madof, mpmnpc{1}, mnpc, msc, mpmceq{1}, mceq, meqn, msky;
  IntVec iwork = IntVec(200, 0);
  Dense tceq, sm, rhs;

  // dofs[n] the dof count of node n + 1; elements by their nodes; fixed the
  // dofs (global, from 1) without an equation.
  SmallModel(const std::vector<int>& dofs, const std::vector<IntVec>& elements,
             const IntVec& fixed = {}) {
    madof.push_back(1);
    for (int d : dofs) madof.push_back(madof.back() + d);
    for (const IntVec& e : elements) {
      mnpc.insert(mnpc.end(), e.begin(), e.end());
      mpmnpc.push_back(static_cast<int>(mnpc.size()) + 1);
    }
    const int ndof = madof.back() - 1;
    msc.assign(ndof, 1);
    for (int f : fixed) msc[f - 1] = 0;
    meqn.assign(ndof, 0);
    msky.assign(ndof, 0);
    mpar[0] = static_cast<int>(dofs.size());
    mpar[1] = static_cast<int>(elements.size());
    mpar[2] = ndof;
    IntVec work(2000);
    int ierr = 0;
    PRASS(madof, mpmnpc, mnpc, msc, mpmceq, mceq, 0, mpar, work, meqn, msky, ierr);
    sm.assign(mpar[10] > 0 ? msky[mpar[10] - 1] : 1, 0.0);
    rhs.assign(std::max(mpar[10], 1), 0.0);
  }
  int neq() const { return mpar[10]; }
  SeafloorAssembly assembly() {
    return SeafloorAssembly{tceq, mpar, madof, meqn, mpmnpc, mnpc, mpmceq, mceq, msky, iwork,
                            sm,   rhs};
  }
  // Entry (i, j) of the system matrix by global dofs (0 for a fixed dof).
  double k(int di, int dj) const {
    int i = meqn[di - 1], j = meqn[dj - 1];
    if (i <= 0 || j <= 0) return 0.0;
    if (i > j) std::swap(i, j);
    const int top = j == 1 ? 1 : j - (msky[j - 1] - msky[j - 2]) + 1;
    return i < top ? 0.0 : sm[msky[j - 1] - (j - i) - 1];
  }
  double f(int d) const {
    const int i = meqn[d - 1];
    return i > 0 ? rhs[i - 1] : 0.0;
  }
};

// Label and status of the last error-stack report in the captured lines, as
// "label status" ("" when there is none).
inline std::string last_report(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& s : lines) {
    const auto p = s.find("*** AT OR NEAR LABEL ");
    if (p == std::string::npos) continue;
    const int label = std::stoi(s.substr(p + 21, 4));
    const int status = std::stoi(s.substr(s.find("IERR =") + 6, 5));
    out = std::to_string(label) + " " + std::to_string(status);
  }
  return out;
}

inline std::string last_routine(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& s : lines) {
    const auto p = s.find("ROUTINE - ");
    if (p == std::string::npos) continue;
    out = s.substr(p + 10, s.find(" -", p + 10) - (p + 10));
  }
  return out;
}

}  // namespace tendra::test
