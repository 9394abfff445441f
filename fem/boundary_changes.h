// Boundary-condition changes during an analysis: the changes that fall due
// are applied to the node status table (10 words per node: ISTATU, IDEPEN,
// ISNOD, NDOF, IX .. IRZ), the table is checked, the node boundary lists,
// the dof status and the constraint equations are rebuilt, the equation
// system is set up again and the rigid-link coefficients are filled.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Words of a boundary change (10 per change): due marker (static load
// group), node, new ISTATU, vessel or master, six dof codes.
inline constexpr int kBoundaryChangeWords = 10;

// Writes the attachment record (6 values: reference coordinates and the
// vessel's angles) of NODE to vessel IVES: d - R^T d + w, with d the node's
// position relative to the vessel's current position (row ICW71 + IVES of
// POSVES, 18 values per row), R = Rx Ry Rz of the vessel's angles (values
// 4-6 of its VESDAT row) and w its reference position (values 1-3).
void VESATT(int NODE, int IVES, int ICW71, std::span<const double> XCUR,
            std::span<const double> POSVES, std::span<const double> VESDAT,
            std::span<double> ATTREC);

// Applies change I of IBOUND to its node. IREL 2 when a prescribed dof is
// freed. IERR -1 (label 7001) for a node of a flex-joint element.
void UPDBC1(int MODE, int ICW71, std::span<const std::int32_t> IBOUND, int NCHG, int I, int& IREL,
            int NNOD, std::span<std::int32_t> ISTNOD, int NVES, std::span<double> OFFSET,
            std::span<const double> XCUR, std::span<const double> POSVES,
            std::span<const double> VESDAT, std::span<double> ATTREC, int NEL,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> INOCOM, int unit,
            int& IERR);

// Checks vessels and master-slave pairs of the node status table (labels
// 7010, 7020, 7030, IERR -1).
void CHKBC1(std::span<const std::int32_t> ISTNOD, std::span<const std::int32_t> ICTRL, int NVES,
            int NNOD, int unit, int& IERR);

// Rebuilds the three node boundary lists; counts in control words 96, 78, 74.
void BNDLST(std::span<const std::int32_t> ISTNOD, std::span<std::int32_t> ICTRL,
            std::span<std::int32_t> LIST1, std::span<std::int32_t> LIST2,
            std::span<std::int32_t> LIST3, int NNOD, int unit, int& IERR);

// Rebuilds MSC, MCEQ, MPMCEQ and MPAR(7) from the node status table (labels
// 7020, 7030, IERR -1).
void CEQUPD(int NNOD, int NDOF, std::span<std::int32_t> MSC, std::span<const std::int32_t> MADOF,
            std::span<std::int32_t> MCEQ, std::span<std::int32_t> MPMCEQ,
            std::span<std::int32_t> MPAR, std::span<const std::int32_t> ISTNOD, int unit,
            int& IERR);

// The six category copies of the dynamic dof vectors.
struct DofCopies {
  std::span<double> vel_prescribed, acc_prescribed;
  std::span<double> vel_free, acc_free;
  std::span<double> vel_dependent, acc_dependent;
};

// Fills the rigid-link coefficients of the slaves of free masters and, in
// mode 2, sorts velocities and accelerations into their category copies
// (label 7010 for a dof without equation or constraint).
void UPDBC3(int MODE, int NDOF, int NNOD, int LCOEF, std::span<const std::int32_t> ISTNOD,
            std::span<const std::int32_t> LIST3, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<const double> OFFSET, std::span<double> COEF,
            std::span<const std::int32_t> ICTRL, std::span<const double> VEL,
            std::span<const double> ACC, const DofCopies& copies, int unit, int& IERR);

// Arrays of the model that CHGBOU reads or rebuilds, beside the work array.
struct BoundaryModel {
  std::span<std::int32_t> ISTNOD, LIST1, LIST2, LIST3, ICTRL, MPAR;
  std::span<const std::int32_t> IBOUND;
  std::span<const double> RBOUND;
  std::span<double> OFFSET;
  std::span<std::int32_t> MSC;
  std::span<const std::int32_t> MPMNPC, MNPC, MNODEX, MADOF;
  std::span<std::int32_t> MCEQ, MEQN, MPMCEQ;
  std::span<double> COEF;
  std::span<const double> XCUR;
  DofCopies copies;
  std::span<const double> VEL, ACC;
  std::span<double> ATTREC;
  std::span<const double> VESDAT, POSVES;
  std::span<const std::int32_t> IASNC, INOCOM;
};

// Status of the rebuild when the profile array does not start where the
// equation-system set-up wrote it.
inline constexpr int kMisplacedProfile = -5;

// After a change of the node status table: CHKBC1, BNDLST, CEQUPD, a new
// equation-system set-up in the free region of IWA (arrays 25, 43, 323) and
// UPDBC3 in MODE. IERR 0, the status of the failing step, or
// kMisplacedProfile.
void rebuild_equation_system(std::span<std::int32_t> IWA, int MODE, const BoundaryModel& m,
                             int unit, int& IERR);

// Applies the changes due at load group IGROUP (MODE 1) or in the time step
// (T - DT, T] (MODE 2) and, when any was due, rebuilds the equation system in
// the work array IWA (arrays 25, 43, 323). IREL 2 after a static release.
// NNOD out. IERR -1 (label 7000) after any failure below.
void CHGBOU(std::span<std::int32_t> IWA, int& IREL, int MODE, int& NNOD, int IGROUP,
            const BoundaryModel& m, double T, double DT, int unit, int& IERR);

}  // namespace tendra
