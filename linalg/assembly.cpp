/*
 * Adds element matrices and vectors into global equations and expands equation vectors back to
 * dofs. The element entries check their arguments, let element_equations turn the element into a
 * list of equation numbers, and pass that list to the *_by_equations routines, which do the adding
 * and can be called directly once the list is known. The sign of a number steers everything after
 * that: positive is an equation, zero a fixed dof, negative the number of a constraint. MADDEM
 * picks skyline or sparse storage by solver code. The matrix and right-hand sides are only added
 * to, so the caller clears them before the first element.
 */
#include "linalg/assembly.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/constraint_elimination.h"
#include "linalg/equation_numbers.h"
#include "linalg/solver_codes.h"
#include "linalg/sparse_assembly.h"
#include "linalg/sparse_control.h"

namespace tendra {

namespace {

// Gives add_element_matrix a target that hides the skyline storage. The matrix is packed column by
// column, and MSKY(j) is the 1-based position of the diagonal of column j.
class Skyline {
 public:
  Skyline(std::span<double> sm, std::span<const std::int32_t> msky) : sm_(sm), msky_(msky) {}
  // The indices may come in either order, because the smaller is taken as the row and the larger
  // as the column.
  void add(int r, int c, double v) const {
    const int i = std::min(r, c);
    const int j = std::max(r, c);
    // Counts back from the diagonal. With MSKY = 1, 3, 5 the entry (2,3) goes to index 5 - 1 - 1 =
    // 3 and the diagonal (3,3) to index 4. The profile must contain the entry: (1,3) would give
    // index 2, which is the diagonal of column 2.
    sm_[msky_[j - 1] - (j - i) - 1] += v;
  }

 private:
  // A view of the caller's matrix, which is why add can be const and still change it.
  std::span<double> sm_;
  std::span<const std::int32_t> msky_;
};

// The upper triangle of EM into the skyline SM for an element without
// constrained dofs whose free equations rise with its dofs (fixed dofs, 0,
// anywhere): the column of equation r then holds the terms of the earlier
// dofs at MSKY(r) - r - 1 + their equations, so that a column is looked up
// once instead of once per term. The terms are added in the order of
// add_element_matrix. False, with nothing added, when the equations do not
// rise.
bool add_free_element_matrix(std::span<const double> EM, std::span<const std::int32_t> MSKY,
                             int NEDOF, std::span<const std::int32_t> MELEQ, std::span<double> SM) {
  const std::int32_t* eq = MELEQ.data();
  // The whole list is tested before anything is added, so that after a false return the caller can
  // take the general path without counting terms twice. Equations 4, 0, 7 pass and 7, 4 do not.
  // Since last starts at 0, a negative number, meaning a constrained dof, also fails here.
  for (int i = 0, last = 0; i < NEDOF; ++i) {
    if (eq[i] == 0) continue;
    if (eq[i] < last) return false;
    last = eq[i];
  }
  const double* em = EM.data();
  double* sm = SM.data();
  for (int i = 0; i < NEDOF; ++i) {
    const int r = eq[i];
    // Only fixed dofs are skipped here, as negative numbers were turned away by the loop above.
    if (r <= 0) continue;
    // Entry (c, r) of column r for c <= r; the base alone may lie before SM.
    const std::ptrdiff_t column = MSKY[r - 1] - r - 1;
    // EM is stored by columns, so e points at column i, and w up to i walks its upper triangle
    // including the diagonal.
    const double* e = em + static_cast<std::ptrdiff_t>(i) * NEDOF;
    for (int w = 0; w <= i; ++w) {
      if (eq[w] > 0) sm[column + eq[w]] += e[w];
    }
  }
  return true;
}

// Shared by the failure branches of MADDEM, which test LPU before calling it.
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
  // IEL is tested before element_equations uses it to look up the element.
  if (IEL < 1 || IEL > nel) {
    ASMERR(11, IEL, 0, LPU, IERR);
    return;
  }
  // NSV of 0, 1 or -1 passes for any model. A larger count must match the number of prescribed
  // dofs: with MPAR(9) = 3, both 3 and -3 pass but 2 is refused before SM or SV is touched.
  if (std::abs(NSV) >= 2 && std::abs(NSV) != MPAR[8]) {
    ASMERR(17, IEL, NSV, LPU, IERR);
    return;
  }
  int nmast = 0;
  int npres = 0;
  // Besides filling MELEQ, this sets nmast and npres, whose sum tells the adding step whether the
  // element has constrained dofs. On failure nothing has been added yet.
  if (!element_equations(MADOF, MPMNPC, MELNOD, MPMCEQ, MEQN, IEL, NEDOF, MELEQ, nmast, npres)) {
    ASMERR(11, IEL, 0, LPU, IERR);
    return;
  }
  add_matrix_by_equations(EM, TCEQ, MPAR, MEQN, MPMCEQ, MCEQDF, MSKY, NEDOF, nmast, npres, NSV,
                          MELEQ, SM, SV);
}

void add_matrix_by_equations(std::span<const double> EM, std::span<const double> TCEQ,
                             std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MEQN,
                             std::span<const std::int32_t> MPMCEQ,
                             std::span<const std::int32_t> MCEQDF,
                             std::span<const std::int32_t> MSKY, int NEDOF, int NMAST, int NPRES,
                             int NSV, std::span<const std::int32_t> MELEQ, std::span<double> SM,
                             std::span<double> SV) {
  // The short path writes to SM alone, so it is open only when no constraint can contribute to SV
  // and NSV does not ask for right-hand-side terms only. If the equations do not rise, it returns
  // false with SM unchanged and the general path below does the whole element.
  if (NSV >= 0 && NMAST + NPRES == 0 && add_free_element_matrix(EM, MSKY, NEDOF, MELEQ, SM)) {
    return;
  }
  const Skyline sky(SM, MSKY);
  // The general path works out the constraint terms and hands each matrix term to the lambda, so
  // the storage scheme stays out of the elimination.
  add_element_matrix(EM, MELEQ.data(), NEDOF, NMAST, NPRES, NSV,
                     ConstraintEquations{TCEQ, MPMCEQ, MCEQDF, MEQN}, SV, MPAR[10],
                     [&sky](int r, int c, double v) { sky.add(r, c, v); });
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
  int nmast = 0;
  int npres = 0;
  // The two counts are required by the call but not used afterwards, because the vector addition
  // reads the sign of each MELEQ entry instead.
  if (!element_equations(MADOF, MPMNPC, MELNOD, MPMCEQ, MEQN, IEL, NEDOF, MELEQ, nmast, npres)) {
    ASMERR(12, IEL, 0, LPU, IERR);
    return;
  }
  add_vector_by_equations(EV, TCEQ, MEQN, MPMCEQ, MCEQDF, NEDOF, MELEQ, SV);
}

void add_vector_by_equations(std::span<const double> EV, std::span<const double> TCEQ,
                             std::span<const std::int32_t> MEQN,
                             std::span<const std::int32_t> MPMCEQ,
                             std::span<const std::int32_t> MCEQDF, int NEDOF,
                             std::span<const std::int32_t> MELEQ, std::span<double> SV) {
  const ConstraintEquations con{TCEQ, MPMCEQ, MCEQDF, MEQN};
  for (int i = 0; i < NEDOF; ++i) {
    const int c = MELEQ[i];
    if (c > 0) {
      SV[c - 1] += EV[i];
    } else if (c < 0) {
      // A load of 10 on a slave with coefficients 0.5 and 0.5 adds 5 to each master's equation. A
      // prescribed dof has no masters, so the loop does not run and its load is dropped, as is
      // that of a fixed dof. The constant of the constraint plays no part here.
      for (int k = 1; k <= con.masters(-c); ++k) {
        SV[con.master_equation(-c, k) - 1] += con.coefficient(-c, k) * EV[i];
      }
    }
  }
}

void ADDEV7(std::span<const double> EV, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQ, int IEL, int NEDOF, int LPU, std::span<double> B,
            std::span<std::int32_t> IWORK, int& IERR) {
  // ADDEV does the work silently; the report names this entry.
  ADDEV(EV, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, IEL, NEDOF, 0, B, IWORK, IERR);
  // With LPU at zero or below the failure is still returned in IERR, just without a printed
  // report.
  if (IERR == 0 || LPU <= 0) return;
  unit_write_empty(LPU, 3);
  unit_write(LPU, " *** ERROR return from a VEKTA library routine");
  unit_write(LPU, "");
  unit_write(LPU, "     Inconsistent control information encountered");
  unit_write(LPU, "     during assembly of element no." + fmt_i(IEL, 8));
  unit_write(LPU, "");
  unit_write(LPU, "     Detected by subroutine ADDEV7");
}

void ADDEM7(std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> MSKY, int IEL,
            int NEDOF, int LPU, std::span<double> SM, std::span<std::int32_t> MELEQ, int& IERR) {
  // ADDEM does the work silently; the report names this entry.
  ADDEM(EM, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, MSKY, IEL, NEDOF, 0, 0, SM, {},
        MELEQ, IERR);
  if (IERR == 0 || LPU <= 0) return;
  unit_write_empty(LPU, 3);
  unit_write(LPU, " *** ERROR return from a VEKTA library routine");
  unit_write(LPU, "");
  unit_write(LPU, "     Inconsistent control information encountered");
  unit_write(LPU, "     during assembly of element no." + fmt_i(IEL, 8));
  unit_write(LPU, "");
  unit_write(LPU, "     Detected by subroutine ADDEM7");
}

void MADDEM(int ISOLVR, std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<std::int32_t> MSTRUC, int IEL,
            int NEDOF, int LPU, int NSV, std::span<double> SM, std::span<double> SV, int& IERR) {
  // IERR is not reset on entry, unlike in ADDEM. Each failure lowers it by 1, so a caller that
  // loops over elements without resetting it gets -3 after three failures starting from 0. Code 0
  // leaves it as it was.
  switch (ISOLVR) {
    case kSolverNone:
      return;
    case kSolverSkyline: {
      // The equation list below has a fixed size, so a larger element has to be refused before
      // ADDEM writes into it.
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
      // ADDEM sets its error argument to 0 at the start, so it gets a local one; passing IERR
      // would erase failures from earlier elements.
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
      // Here MSTRUC is not a list of diagonal positions but one array holding several areas, which
      // sparse_areas separates. One of them is work space, which is why MSTRUC is not const.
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
  const ConstraintEquations con{TCEQ, MPMCEQ, MCEQDF, MEQN};
  for (int d = 1; d <= NDOF; ++d) {
    const int e = MEQN[d - 1];
    if (e > 0) {
      // Several calls can be summed into the same Y, since each one adds its scaled share.
      Y[d - 1] += FX * X[e - 1];
    } else if (e < 0) {
      const int q = -e;
      // A prescribed dof has no masters, so s stays 0 and the dof gets FC times its constant.
      double s = 0.0;
      for (int k = 1; k <= con.masters(q); ++k) {
        s += con.coefficient(q, k) * X[con.master_equation(q, k) - 1];
      }
      // FX scales the solution part and FC the constant separately. With c0 = 2, one master at
      // coefficient 0.5 and X = 4, FX = FC = 1 adds 2 + 2 = 4, while FC = 0 adds only the 2 that
      // follows from the master.
      Y[d - 1] += FC * con.constant(q) + FX * s;
    }
  }
}

}  // namespace tendra
