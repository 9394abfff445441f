#include "linalg/assembly.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/equation_numbers.h"
#include "linalg/solver_codes.h"
#include "linalg/sparse_assembly.h"
#include "linalg/sparse_control.h"

namespace tendra {

namespace {

struct Constraints {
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

class Skyline {
 public:
  Skyline(std::span<double> sm, std::span<const std::int32_t> msky) : sm_(sm), msky_(msky) {}
  void add(int r, int c, double v) const {
    const int i = std::min(r, c);
    const int j = std::max(r, c);
    sm_[msky_[j - 1] - (j - i) - 1] += v;
  }

 private:
  std::span<double> sm_;
  std::span<const std::int32_t> msky_;
};

void maddem_heading(int lpu) {
  unit_write(lpu, "");
  unit_write(lpu, "  *** ERROR IN MADDEM ***");
}

}  // namespace

void ADDEM(std::span<const double> EM, std::span<const double> TCEQ,
           std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
           std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
           std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
           std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MSKY, int IEL,
           int NEDOF, int LPU, int NSV, std::span<double> SM, std::span<double> SV,
           std::span<std::int32_t> MELEQ, int& IERR) {
  IERR = 0;
  const int nel = MPAR[1];
  if (IEL < 1 || IEL > nel) {
    ASMERR(11, IEL, 0, LPU, IERR);
    return;
  }
  if (std::abs(NSV) >= 2 && std::abs(NSV) != MPAR[8]) {
    ASMERR(17, IEL, NSV, LPU, IERR);
    return;
  }
  const int first = MPMNPC[IEL - 1];
  int nedof = 0;
  int nmast = 0;
  int npres = 0;
  ELMEQN(MADOF, MELNOD.subspan(first - 1), MPMCEQ, MEQN, MPMNPC[IEL] - first, MELEQ, nedof, nmast,
         npres);
  if (nedof != NEDOF || nedof > static_cast<int>(MELEQ.size())) {
    ASMERR(11, IEL, 0, LPU, IERR);
    return;
  }
  const Skyline sky(SM, MSKY);
  const double* em = EM.data();
  auto entry = [em, NEDOF](int w, int i) { return em[w + static_cast<std::ptrdiff_t>(i) * NEDOF]; };
  const int* eq = MELEQ.data();

  if (NSV >= 0) {
    for (int i = 0; i < NEDOF; ++i) {
      const int r = eq[i];
      if (r <= 0) continue;
      for (int w = 0; w <= i; ++w) {
        if (eq[w] > 0) sky.add(r, eq[w], entry(w, i));
      }
    }
  }
  if (nmast + npres == 0) return;
  if (npres == 0 && NSV < -1) return;

  const Constraints con{TCEQ, MPMCEQ, MCEQDF, MEQN};
  const int neq = MPAR[10];
  for (int i = 0; i < NEDOF; ++i) {
    if (eq[i] >= 0) continue;
    const int q = -eq[i];
    const int nm = con.masters(q);
    const double c0 = con.constant(q);
    if (NSV != 0 && c0 != 0.0 && (std::abs(NSV) == 1 || nm <= 0)) {
      const int vec = std::abs(NSV) == 1 ? 0 : con.prescribed_number(q) - 1;
      double* sv = SV.data() + static_cast<std::ptrdiff_t>(vec) * neq;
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
            const double v = t * entry(w, i);
            sky.add(R, c, c == R ? 2.0 * v : v);
          } else if (c < 0) {
            for (int n = 1; n <= con.masters(-c); ++n) {
              const double s = con.coefficient(-c, n);
              const int V = con.master_equation(-c, n);
              if (s != 0.0 && V <= R) sky.add(V, R, t * s * entry(w, i));
            }
          }
        }
      }
    }
  }
}

void ADDEV(std::span<const double> EV, std::span<const double> TCEQ,
           std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
           std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
           std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
           std::span<const std::int32_t> MCEQDF, int IEL, int NEDOF, int LPU, std::span<double> SV,
           std::span<std::int32_t> MELEQ, int& IERR) {
  IERR = 0;
  const int nel = MPAR[1];
  if (IEL < 1 || IEL > nel) {
    ASMERR(12, IEL, 0, LPU, IERR);
    return;
  }
  const int first = MPMNPC[IEL - 1];
  int nedof = 0;
  int nmast = 0;
  int npres = 0;
  ELMEQN(MADOF, MELNOD.subspan(first - 1), MPMCEQ, MEQN, MPMNPC[IEL] - first, MELEQ, nedof, nmast,
         npres);
  if (nedof != NEDOF || nedof > static_cast<int>(MELEQ.size())) {
    ASMERR(12, IEL, 0, LPU, IERR);
    return;
  }
  const Constraints con{TCEQ, MPMCEQ, MCEQDF, MEQN};
  for (int i = 0; i < NEDOF; ++i) {
    const int c = MELEQ[i];
    if (c > 0) {
      SV[c - 1] += EV[i];
    } else if (c < 0) {
      for (int k = 1; k <= con.masters(-c); ++k) {
        SV[con.master_equation(-c, k) - 1] += con.coefficient(-c, k) * EV[i];
      }
    }
  }
}

void MADDEM(int ISOLVR, std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<std::int32_t> MSTRUC, int IEL,
            int NEDOF, int LPU, int NSV, std::span<double> SM, std::span<double> SV, int& IERR) {
  switch (ISOLVR) {
    case kSolverNone:
      return;
    case kSolverSkyline: {
      if (NEDOF > kMaxElementDofs) {
        if (LPU > 0) {
          maddem_heading(LPU);
          unit_write(LPU, "");
          unit_write(LPU, Line()
                              .A("  *** ILLEGAL NEDOF =")
                              .I(NEDOF, 10)
                              .A(" > ")
                              .I(kMaxElementDofs, 10)
                              .A(" = MXNEDO ***")
                              .str());
        }
        --IERR;
        return;
      }
      std::array<std::int32_t, kMaxElementDofs> meleq;
      int status = 0;
      ADDEM(EM, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MELNOD, MPMCEQ, MCEQDF, MSTRUC, IEL, NEDOF, LPU,
            NSV, SM, SV, meleq, status);
      if (status != 0) {
        if (LPU > 0) maddem_heading(LPU);
        --IERR;
      }
      return;
    }
    case kSolverSparse: {
      const SparseAreas a = sparse_areas(MSTRUC);
      int status = 0;
      SPRADE(EM, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MELNOD, MPMCEQ, MCEQDF, a.mspar, a.maps, a.msica,
             a.mtrees, a.msifa, a.iwork, IEL, NEDOF, LPU, NSV, SM, SV, status);
      if (status != 0) {
        if (LPU > 0) maddem_heading(LPU);
        --IERR;
      }
      return;
    }
    default:
      if (LPU > 0) {
        maddem_heading(LPU);
        unit_write(LPU, "");
        unit_write(LPU, Line().A("  *** ILLEGAL SOLVER  : ").I(ISOLVR, 10).str());
      }
      --IERR;
      return;
  }
}

void EXPEQV(std::span<const double> X, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MEQN, double FX, double FC, int NDOF,
            std::span<double> Y) {
  const Constraints con{TCEQ, MPMCEQ, MCEQDF, MEQN};
  for (int d = 1; d <= NDOF; ++d) {
    const int e = MEQN[d - 1];
    if (e > 0) {
      Y[d - 1] += FX * X[e - 1];
    } else if (e < 0) {
      const int q = -e;
      double s = 0.0;
      for (int k = 1; k <= con.masters(q); ++k) {
        s += con.coefficient(q, k) * X[con.master_equation(q, k) - 1];
      }
      Y[d - 1] += FC * con.constant(q) + FX * s;
    }
  }
}

}  // namespace tendra
