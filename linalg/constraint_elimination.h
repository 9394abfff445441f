// The element rules that the skyline assembly (ADDEM) and the sparse assembly
// (SPRADM) share: an element matrix added through its equation numbers, the
// slave dofs of linear constraint equations eliminated onto their masters and
// their constant terms moved to the right-hand sides. Only the storage of the
// system matrix differs, so the caller passes the addition into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace tendra {

// The constraint equations of the model (see assembly.h), by constraint q and
// master k, both one-based.
struct ConstraintEquations {
  std::span<const double> tceq;
  std::span<const std::int32_t> mpmceq, mceqdf, meqn;

  int first(int q) const { return mpmceq[q - 1]; }
  int masters(int q) const { return mpmceq[q] - mpmceq[q - 1] - 1; }
  double constant(int q) const { return tceq[first(q) - 1]; }
  double coefficient(int q, int k) const { return tceq[first(q) + k - 1]; }
  int master_equation(int q, int k) const { return meqn[mceqdf[first(q) + k - 1] - 1]; }

  // Number of constraint q among the constraints without masters.
  int prescribed_number(int q) const {
    int n = 0;
    for (int i = 1; i <= q; ++i) {
      if (masters(i) <= 0) ++n;
    }
    return n;
  }
};

// Adds the element matrix EM (NEDOF by NEDOF, column-major, upper triangle
// read for free couplings) whose dofs have the equations MELEQ (from ELMEQN)
// by the rules of ADDEM: with NSV >= 0 the matrix terms, with NSV not 0 the
// constant terms of the slaves into SV (NEQ words per vector). nmast and npres
// are ELMEQN's counts of slaves with and without masters. add(r, c, v) adds v to the system matrix
// entry of the equations r and c, given in either order.
template <class Add>
void add_element_matrix(std::span<const double> EM, const std::int32_t* MELEQ, int NEDOF, int nmast,
                        int npres, int NSV, const ConstraintEquations& con, std::span<double> SV,
                        int NEQ, Add add) {
  const double* em = EM.data();
  auto entry = [em, NEDOF](int w, int i) { return em[w + static_cast<std::ptrdiff_t>(i) * NEDOF]; };
  const std::int32_t* eq = MELEQ;

  if (NSV >= 0) {
    for (int i = 0; i < NEDOF; ++i) {
      const int r = eq[i];
      if (r <= 0) continue;
      for (int w = 0; w <= i; ++w) {
        if (eq[w] > 0) add(r, eq[w], entry(w, i));
      }
    }
  }
  if (nmast + npres == 0) return;
  if (npres == 0 && NSV < -1) return;

  for (int i = 0; i < NEDOF; ++i) {
    if (eq[i] >= 0) continue;
    const int q = -eq[i];
    const int nm = con.masters(q);
    const double c0 = con.constant(q);
    if (NSV != 0 && c0 != 0.0 && (std::abs(NSV) == 1 || nm <= 0)) {
      const int vec = std::abs(NSV) == 1 ? 0 : con.prescribed_number(q) - 1;
      double* sv = SV.data() + static_cast<std::ptrdiff_t>(vec) * NEQ;
      for (int w = 0; w < NEDOF; ++w) {
        const int c = eq[w];
        if (c > 0) {
          sv[c - 1] -= c0 * entry(w, i);
        } else if (c < 0) {
          for (int k = 1; k <= con.masters(-c); ++k) {
            sv[con.master_equation(-c, k) - 1] -= entry(w, i) * c0 * con.coefficient(-c, k);
          }
        }
      }
    }
    if (NSV >= 0 && nm > 0) {
      for (int k = 1; k <= nm; ++k) {
        const double t = con.coefficient(q, k);
        if (t == 0.0) continue;
        const int R = con.master_equation(q, k);
        for (int w = 0; w < NEDOF; ++w) {
          const int c = eq[w];
          if (c > 0) {
            // The diagonal gets both symmetric halves of the slave's coupling.
            const double v = t * entry(w, i);
            add(R, c, c == R ? 2.0 * v : v);
          } else if (c < 0) {
            for (int n = 1; n <= con.masters(-c); ++n) {
              const double s = con.coefficient(-c, n);
              const int V = con.master_equation(-c, n);
              if (s != 0.0 && V <= R) add(V, R, t * s * entry(w, i));
            }
          }
        }
      }
    }
  }
}

}  // namespace tendra
