// Helpers of the winch run and the boundary-change update: interval search
// in the cumulative lengths of a winch line, the winch point and the lengths
// of the elements around it, the rigid link of a winch node to its master,
// the motion of a winch carried by a body, and flex-joint node detection.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// K in 0..N with X(K) <= x < X(K+1) for an increasing table (X(1) < X(N)),
// X(K) >= x > X(K+1) otherwise; 0 before the first entry, N at or beyond the
// last.
void BISRCH(std::span<const double> X, int N, double x, int& K);

// Locates the winch point for the paid-out length PAID on a line of N
// elements ELNO (element numbers as reals) with cumulative lengths X, and
// for MODE -1 moves the length change onto the elements around it: element
// data value 12 (length in use) is set from value 11 (full nominal length)
// of records of NSTRIDE values. IDIR is the end sign of the winch: 1 when
// line end 1 is attached (elements run from the attached end first node to
// second node), -1 when end 2 is. Returns the element index (0 .. N+1) and
// the winch node: the node joining element INDEX (the last one inside) to
// the next, or the attached end node for INDEX 0.
void WNCLOC(double PAID, std::span<const double> ELNO, std::span<const double> X, int IDIR, int N,
            int NSTRIDE, int unused, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<double> ELDATA, double LOWER, int MODE,
            int& NODE, int& INDEX);

// Rigid link of winch node IW to its free master IM (node type 4, word 1 of
// the ten-word node records): the offset X(IW) - X(IM) is stored in OFFSET
// and the link coefficients of the winch node's constrained dofs in COEF
// (store_rigid_link_coefficients). IERR 0, or -1 with a report under
// "ECC_WINCH" (label 7100) when the master is not free.
void ECC_WINCH(int IM, int IW, std::span<const std::int32_t> NODREC,
               std::span<const std::int32_t> MADOF, std::span<double> OFFSET,
               std::span<const double> XCUR, std::span<double> COEF,
               std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN, int unused,
               int unit, int& IERR);

// Values per winch in the winch reference records of WNCBOD.
inline constexpr int kWinchReferenceLength = 3;

// Motion of winch node NODE carried by body IBODY: with d = X(NODE) - the
// reference position of winch IWINCH and D the increment matrix of the
// body's angles (values 4-6 of its 18-value record), MOTION(6*NODE-5 ..)
// := (d - D d + body translation, body angles).
void WNCBOD(int NODE, int IBODY, int IWINCH, int unused1, int unused2, std::span<const double> XCUR,
            std::span<const double> WREF, std::span<const double> BODY, std::span<double> MOTION);

// -1 when NODE is an end node of one of the NEL elements whose property
// reference is -c with row c of the connector table (three words) of kind 5
// (flex joint); 0 otherwise.
int FLXNOD(int NODE, int NEL, std::span<const std::int32_t> MNPC,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IPROP,
           std::span<const std::int32_t> ICONN);

// Former name of FLXNOD, true for a flex-joint node.
inline bool FJNODE(int NODE, int NEL, std::span<const std::int32_t> MNPC,
                   std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IPROP,
                   std::span<const std::int32_t> ICONN) {
  return FLXNOD(NODE, NEL, MNPC, MPMNPC, IPROP, ICONN) == -1;
}

}  // namespace tendra
