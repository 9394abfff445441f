// The eigenvalue analysis of the VIV module: the stiffness and mass
// matrices of the line at its static state, the lowest modes by the
// Lanczos solver, and the modes that vibrate mainly in the VIV plane
// (cross flow or in line, by the response type VIVCTL(18)) with their
// shapes along the line. VIVEIG, RAREIG and NOREIG on the analysis record
// are declared in response_steps.h; VIVEIG(run, k) is the first analysis
// for k = 0 and a re-analysis of iteration frequency |k| otherwise, whose
// mass matrix goes to column |k| of run.mass.
#pragma once

#include <cstdint>
#include <span>

#include "viv_module/viv_analysis.h"

namespace tendra {

// Forms the stiffness (array 43) and mass matrices at the static state,
// copies the stiffness into KCOPY (NSKY terms) and factorises array 43 in
// place (SKYSOL job 1, tolerance 10^-(INSPAR(11)/2)). MASS receives the mass
// matrix (NSKY terms, or NEQ when lumped). IERR -4 after the equation, node
// and dof of a failed stability test are printed (no error report); another
// negative status after the report of BMATRI.
void BMATRI(std::span<std::int32_t> IWA, std::span<double> MASS, std::span<double> KCOPY, int lpri,
            int& IERR);

// Lanczos solution of K x = lambda M x with K factorised by BMATRI: the
// eigenvalues, their relative errors and the eigenvectors go to arrays 107,
// 108 and 109. M is overwritten by its factor. NEIG: the number wanted in,
// the number accepted out; NVEC out the eigenvectors returned. A warning of
// the solver (positive status) is no failure; a negative one is reported.
void CALEIG(const VIV_GROUP_TABLE& table, std::span<std::int32_t> IWA, std::span<double> K,
            std::span<double> M, int& NEIG, int& NVEC, int lpri, int& IERR);

// Prints the eigenvalue table (first analysis, flag 0), fills run.mode_table,
// run.mode_components and run.mode_flags for the run.NEIG modes and prints
// their classification for re-analysis flag `flag`. IERR -1 after a report.
void SELEIG(VivAnalysis& run, int flag, int& IERR);

// Forgets the flag of SELEIG's previous call (the first call's headings).
void reset_seleig_state();

// The warning and the master-slave table of the NRICON rigid connections:
// slave nodes NODRIC, masters word 2 of their node status records INODST.
void PRIMSL(std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODRIC, int NRICON,
            int lpri);

// One eigenvector X (equation order) over the NDOF global dofs in R: X(q) for
// equation q > 0, 0 for q = 0, PRESC(|q|) for a prescribed or slave dof
// (q < 0). With `zero` PRESC is cleared first.
void EXPEIG(std::span<const double> X, std::span<const std::int32_t> MEQN, std::span<double> PRESC,
            int NDOF, bool zero, std::span<double> R);

// EXPEIG after the slave dofs of the rigid connections have taken their
// masters' values in PRESC: translations from a master of three or six dofs,
// rotations when both have six (a six-dof slave of a three-dof master keeps
// rotations 0). IERR -1 after a report for a connection outside the model.
void RIGEIG(std::span<const double> X, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODRIC, int NRICON, std::span<double> PRESC, int NDOF,
            std::span<double> R, int lpri, int& IERR);

// For the modes marked +1, in mode order: OMEGA(n) = sqrt(lambda) (0 for a
// negative eigenvalue) and column n of SHAPES (NEL + 1 rows) the projection
// of the mode's translation at each element's first node on the element's
// VIV direction (row 3 of its VIV matrix for response type 1, row 2 for 2),
// the last row at the end node of the last element. MODE_TABLE is by VIV
// node (nodes by 6 by NEIG). IERR -1 after a report when the count differs
// from VIVCTL(3).
void RAREIG(std::span<double> SHAPES, std::span<double> OMEGA, std::span<const std::int32_t> VIVCTL,
            std::span<const std::int32_t> MARKS, std::span<const double> MODE_TABLE,
            std::span<const std::int32_t> NODES, std::span<const std::int32_t> ELEMENTS,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const double> EIGENVALUES, int NEIG, std::span<const double> VIV_MATRICES,
            int lpri, int& IERR);

// Scales each of the NCOL columns of TABLE (NROW rows) to unit length; a
// column of zeros stays zero.
void NOREIG(std::span<double> TABLE, int NROW, int NCOL);

}  // namespace tendra
