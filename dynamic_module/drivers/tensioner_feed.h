// Line feed through the winches in the time loop: the feed velocity and
// acceleration along a winch's local x axis, turned into global vectors, are
// added to (or taken off) the prescribed motions of the winch node's
// translational dofs, and the nodes of the winch line inside the winch are
// placed on the drum circle, each element taking up one chord.
//
// The records are the winch records as the winch run keeps them: 24 integers
// (TNHIST, array 310), 66 doubles (array 311) and the winch line table
// (array 312, element numbers as reals from word 11 of the record). Integer
// words used: 5 attached end (1 line end 1, 2 line end 2, other the end of
// the winch handled before; the feed goes to the node of the first listed
// element at that end, the drum placement moves the node of each listed
// element at that end), 6 (-1 skipped), 7 (below 2 handled by modes 0 to 2,
// 2 by modes 3 and 4), 12 and 13 the previous and current winch node, 15 k
// elements inside, 17 (0 feed at the winch node, -1 the winch node copies
// node 12), 19 (-1 plain feed, 1 feed and drum placement). Real values: 2-4
// the winch point P0, 9 the drum radius R, 14-22 and 23-31 the drum
// matrices Q and T, 33 and 34 the feed velocity and acceleration, 35-46 the
// feed vectors A and B (3 values and 3 zeros each), 47-58 those of the
// previous step. Element data (NE values an element): 2-10 the element's
// matrix, 12 the length taken up on the drum, which the winch run of the
// step set.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The feed of mode MODE on the winches 1 .. NTENS in order (TENONE each):
// 1 takes the step's feed off the node motions before the prescribed
// motions are set, 0 adds the new feed after, 2 puts the winch node and the
// drum nodes back where the winch run laid them (lay_wound_nodes) after the
// predictor's displacement update, 3 and 4 add and take off the feed
// around the forming of the iteration's velocity and acceleration vectors;
// any other mode does nothing. ND values per node in DYNDIS (1-3
// translation, 4-12 rotation matrix). IERR is -1, after a report under
// "TENUPD" on unit, only when the records do not hold NTENS winches.
void TENUPD(int MODE, std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            int NTENS, std::span<std::int32_t> TNHIST, std::span<double> A311,
            std::span<double> CVPVEL, std::span<double> CVPACC, std::span<double> VELOC,
            std::span<double> ACCEL, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<double> COORD, std::span<double> RAELDA,
            std::span<const double> COOREF, std::span<double> DYNDIS, std::span<double> COEFF,
            std::span<double> DCOEFF, std::span<double> A312, std::span<const std::int32_t> MPMCEQ,
            int ND, int NE, int unit, int& IERR);

// One winch: its 24-word record IREC, its 66 values RREC and its line list
// LIST (element numbers as reals, from the winch's first entry).
void TENONE(int MODE, std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<std::int32_t> IREC, std::span<double> RREC, std::span<double> CVPVEL,
            std::span<double> CVPACC, std::span<double> VELOC, std::span<double> ACCEL,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<double> COORD, std::span<double> RAELDA, std::span<const double> COOREF,
            std::span<double> DYNDIS, std::span<double> COEFF, std::span<double> DCOEFF,
            std::span<const double> LIST, std::span<const std::int32_t> MPMCEQ, int ND, int NE);

// Forgets the attached end that carries over from one winch to the next (a
// run starts with end 1).
void reset_tensioner_feed();

}  // namespace tendra
