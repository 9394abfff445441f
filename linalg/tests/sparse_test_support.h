// Solves a structure model with the skyline or the sparse solver through the
// solver set-up, the element assembly and the dispatch, and returns the
// solution as dof values, so that the two solvers (whose equation numbers
// differ) can be compared.
#pragma once

#include <cstdint>
#include <vector>

#include "linalg/assembly.h"
#include "linalg/solver_codes.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_dispatch.h"
#include "linalg/tests/structure_models.h"

namespace tendra::test {

struct DofSolution {
  int ierr = 0, nneg = -1, neqerr = -1, neq = 0;
  double ratio = 0, detlog = 0;
  std::vector<double> u;  // solution per dof, constraints expanded
  std::vector<std::int32_t> mstruc, meqn;
  std::vector<double> sm;  // the factor
};

// Room MPRASS gets for a model: generous for both solvers.
inline int structure_room(const StructureModel& m) {
  return 200 + 40 * m.ndof + 30 * static_cast<int>(m.melnod.size()) + 20 * m.nel;
}

// The values the set-up room MSTRUC and the real work RWORK hold on entry.
struct WorkFill {
  std::int32_t ints = 0;
  double reals = 0.0;
};

// Prepares, assembles (stiffness shifted by -shift on every diagonal dof
// term of each element) and solves K u = f for the dof loads f with solver
// code `isolvr` (1 skyline, 2 sparse).
inline DofSolution solve_model(StructureModel m, int isolvr, const std::vector<double>& f,
                               double shift = 0.0, double tol = 1e-12, int lpu = 0,
                               std::vector<int> iflags = {3}, WorkFill fill = {}) {
  DofSolution s;
  s.mstruc.assign(structure_room(m), fill.ints);
  int lstruc = static_cast<int>(s.mstruc.size());
  reset_solver_dispatch_state();
  MPRASS(isolvr, s.mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq, m.mceqdf,
         m.mpar, m.meqn, lpu, s.ierr);
  if (s.ierr != 0) return s;
  s.neq = m.mpar[10];
  s.sm.assign(m.mpar[11], 0.0);
  std::vector<double> b(s.neq, 0.0);
  for (int d = 0; d < m.ndof; ++d) {
    if (m.meqn[d] > 0) b[m.meqn[d] - 1] += f[d];
  }
  const int nsv = m.mpar[8] > 0 || m.mpar[9] > 0 ? 1 : 0;
  for (int e = 1; e <= m.nel && s.ierr == 0; ++e) {
    std::vector<double> em = m.kinds[m.kind[e - 1]];
    const int n = m.nedof[e - 1];
    for (int i = 0; i < n; ++i) em[i + n * i] -= shift;
    MADDEM(isolvr, em, m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq, m.mceqdf,
           s.mstruc, e, n, lpu, nsv, s.sm, b, s.ierr);
  }
  if (s.ierr != 0) return s;
  std::vector<double> rwork(isolvr == kSolverSparse ? sparse_real_work(s.mstruc) : 0, fill.reals);
  for (int iflag : iflags) {
    if (s.ierr != 0) break;
    MSOLVE(isolvr, iflag, s.mstruc, s.neqerr, s.sm, b, rwork, tol, s.neq, s.neq, 1, s.nneg, s.ratio,
           s.detlog, lpu, s.ierr);
  }
  s.u.assign(m.ndof, 0.0);
  EXPEQV(b, m.tceq, m.mpmceq, m.mceqdf, m.meqn, 1.0, 1.0, m.ndof, s.u);
  s.meqn = m.meqn;
  return s;
}

// Largest difference relative to the largest value.
inline double relative_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double diff = 0.0, size = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff = std::max(diff, std::abs(a[i] - b[i]));
    size = std::max(size, std::abs(b[i]));
  }
  return size > 0 ? diff / size : diff;
}

}  // namespace tendra::test
