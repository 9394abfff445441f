// Assembly of element matrices and vectors into the system equations, with
// elimination of the slave dofs of linear constraint equations
// u(s) = c0 + sum t(k) * u(m(k)). TCEQ (parallel to MCEQDF) holds c0 of
// constraint i at MPMCEQ(i) and the master coefficients after it. The model
// description arrays are those of equation_numbering.h.
//
// Right-hand sides SV by NSV: 0 none; +-1 one vector of NEQ words; +-MPAR(9)
// (at least 2) one vector per prescribed dof (constraint without masters, in
// constraint order). A negative NSV adds only the right-hand-side terms.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Adds the symmetric element matrix EM (NEDOF by NEDOF, upper triangle used
// for free-free couplings) of element IEL to the skyline matrix SM and the
// constant-term contributions of its slaves to SV. MELEQ receives the
// element's equation numbers. IERR 0, or negative after an ASMERR report
// (code 11 bad element or dof count, 17 bad NSV).
void ADDEM(std::span<const double> EM, std::span<const double> TCEQ,
           std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
           std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
           std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
           std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MSKY, int IEL,
           int NEDOF, int LPU, int NSV, std::span<double> SM, std::span<double> SV,
           std::span<std::int32_t> MELEQ, int& IERR);

// ADDEM's addition once the element's equations are known (MELEQ, NMAST and
// NPRES as element_equations gives them, NSV as ADDEM accepts it): EM into
// the skyline matrix SM by MSKY, the prescribed shares into SV.
void add_matrix_by_equations(std::span<const double> EM, std::span<const double> TCEQ,
                             std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MEQN,
                             std::span<const std::int32_t> MPMCEQ,
                             std::span<const std::int32_t> MCEQDF,
                             std::span<const std::int32_t> MSKY, int NEDOF, int NMAST, int NPRES,
                             int NSV, std::span<const std::int32_t> MELEQ, std::span<double> SM,
                             std::span<double> SV);

// ADDEM under its own name: adds the element matrix EM of element IEL into
// the skyline matrix SM, without right-hand sides (NSV 0). MELEQ (at least
// NEDOF words) receives the element's equation numbers. IERR 0, or negative
// after the assembly report "Detected by subroutine ADDEM7" (bad element
// number or dof count); the caller reports its own label.
void ADDEM7(std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> MSKY, int IEL,
            int NEDOF, int LPU, std::span<double> SM, std::span<std::int32_t> MELEQ, int& IERR);

// Adds the element vector EV of element IEL to the one right-hand side SV;
// the share of a slave with masters goes to its masters. IERR 0, or negative
// after an ASMERR report (code 12).
void ADDEV(std::span<const double> EV, std::span<const double> TCEQ,
           std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
           std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
           std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
           std::span<const std::int32_t> MCEQDF, int IEL, int NEDOF, int LPU, std::span<double> SV,
           std::span<std::int32_t> MELEQ, int& IERR);

// ADDEV's addition once the element's equation numbers are known: the NEDOF
// values of EV into SV by MELEQ (as ADDEV leaves it for the element), a
// slave's share to its masters. For an element's further vectors, which
// need not look its equations up again.
void add_vector_by_equations(std::span<const double> EV, std::span<const double> TCEQ,
                             std::span<const std::int32_t> MEQN,
                             std::span<const std::int32_t> MPMCEQ,
                             std::span<const std::int32_t> MCEQDF, int NEDOF,
                             std::span<const std::int32_t> MELEQ, std::span<double> SV);

// ADDEV under its own name: adds the NEDOF values of EV into the system vector
// B, a constrained dof through its masters; IWORK (at least NEDOF words)
// receives the element's equation numbers. IERR 0, or negative after the
// assembly report "Detected by subroutine ADDEV7" (bad element number or dof
// count); the caller reports its own label.
void ADDEV7(std::span<const double> EV, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQ, int IEL, int NEDOF, int LPU, std::span<double> B,
            std::span<std::int32_t> IWORK, int& IERR);

// Element matrix entry by solver code: 0 does nothing, 1 the skyline assembly
// with MSTRUC as MSKY (at most 1000 element dofs), 2 the sparse assembly
// (SPRADE, which uses the work area of MSTRUC). Other codes are reported as
// illegal. IERR is lowered by 1 on failure.
void MADDEM(int ISOLVR, std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<std::int32_t> MSTRUC, int IEL,
            int NEDOF, int LPU, int NSV, std::span<double> SM, std::span<double> SV, int& IERR);

// Adds to the dof vector Y (NDOF words, not cleared) the expansion of the
// equation vector X: FX*X(e) for a dof with equation e, FC*c0 + FX*sum
// t(k)*X(master equation) for a slave, nothing for a fixed dof.
void EXPEQV(std::span<const double> X, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MEQN, double FX, double FC, int NDOF,
            std::span<double> Y);

}  // namespace tendra
