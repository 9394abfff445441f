// The update of the line model after each solution of an equilibrium
// iteration: translations and finite rotations of the nodes, current
// coordinates, skew systems of flex joints between skew nodes, the
// displacement components of the 3-D bottom springs, velocities and
// accelerations of dependent dofs, skew-to-global transformation of nodal
// vectors, the convergence norm, and the naming of a failing equation.
//
// Node status records are 10 words per node (ISTATU, IDEPEN, ISNOD, NDOF and
// the six dof codes). Displacement records hold NNODIS values per node: three
// translations, then for 6-dof models the rotation matrix by columns. Skew
// matrices are 9 values per node by columns, global to skew components.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Arrays of the slave update that UPDIS hands through to UPSLAV: the
// end-attached items (24 words and 66 values per item) and the attachment
// rows (11 words per row). NITEM is the item count.
struct SlaveItems {
  int NITEM = 0;
  std::span<const std::int32_t> ITEMS;
  std::span<double> ITEMREC;
  std::span<const std::int32_t> ATTACH;
};

// Adds the solution increments to the nodes. IPRESC 1 applies the prescribed
// increments (the first coefficient of each constraint equation). DINC is a
// caller-owned workspace of NDOF values that receives the raw increments by
// dof position for the slave update. IERR 0; kRotationStepTooLarge silently
// with IFLAG 1; -1 after the rotation report (label 3000) or a slave-update
// failure.
void UPDIS(int IPRESC, int unused, std::span<const std::int32_t> ICTRL,
           std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
           std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MNPC,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MPMCEQ,
           std::span<double> COEF, std::span<const double> XREF, std::span<const double> SOL,
           std::span<double> DISP, std::span<double> XCUR, std::span<const std::int32_t> IASKEW,
           std::span<const double> SKEW, std::span<const std::int32_t> ISTNOD,
           std::span<double> OFFSET, std::span<const std::int32_t> SLAVES, const SlaveItems& items,
           double ALIM, std::span<double> SINC, std::span<double> DINC, int IFLAG, int unit,
           int& IERR);

// Rotates the skew matrix of each flex-joint master between skew nodes with
// the master's rotation increments and copies it to the slave.
void UPDATE_SKEWFLEX(int NNOD, int NCONB, int NCONF2, std::span<const std::int32_t> MNPC,
                     std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                     std::span<const std::int32_t> MEQN, std::span<const std::int32_t> IBCOEL,
                     std::span<const double> SOL, std::span<const std::int32_t> IASKEW,
                     std::span<double> SKEW, std::span<const std::int32_t> ISTNOD, double ALIM,
                     int IFLAG, int unit, int& IERR);

// Accumulates the displacement components of the 3-D bottom springs (ISPRIN
// 6 words per spring) into their values RSPRIN.
void UPDEND(int NSPR, std::span<const std::int32_t> ISPRIN, std::span<const double> SOL,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<double> RSPRIN);

// Velocities V and accelerations A of the dependent dofs of the listed nodes
// from their increments U (6 per node) by the Newmark relations of the
// integration constants CONST.
void ITRVEC(int ITER, int unused, int NLIST, int NDOF, std::span<const std::int32_t> LIST,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<double> V, std::span<double> A, std::span<const double> V0,
            std::span<const double> A0, std::span<const double> CONST, std::span<const double> U);

// V := T^T V at every skew node. IERR -1 (label 2000) for a skew node with a
// dof count other than 3 or 6.
void SKWGLB(int NNSKEW, int NNOD, std::span<const std::int32_t> MADOF,
            std::span<const double> SKEW, std::span<const std::int32_t> IASKEW,
            std::span<double> V, int unit, int& IERR);

// Squared norm of the translations of X relative to Y over the free dofs.
void DISNRM(std::span<const std::int32_t> ICTRL, int NNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const double> X,
            std::span<const double> Y, std::span<const std::int32_t> IASKEW, double& RESULT);

// Names the node, local dof and supernode or attached elements of equation
// IEQ. IERR +1 (warning, label 1000) for an equation outside 1 .. NEQ.
void FNDIEQ(int IEQ, std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> SUPNOD, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA, int NEQ,
            int NDOF, int NNOD, int NSUPN, int NEL, int NELSTR, int NLIN, int NIDATS, int& INOD,
            int& ILDOF, int& ISUPN, int IPRINT, int unit, int& IERR);

}  // namespace tendra
