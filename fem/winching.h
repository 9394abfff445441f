// Winching: a winch moves its winch point along a line of fixed elements;
// the nominal lengths in use of the elements at the winch point change, the
// part of the line inside the winch is laid on the drum as slaves of the
// winch, and the winch node carries the winch's boundary condition. When
// the winch point passes a node the constraint data and the equation-system
// profile are rebuilt.
//
// Winch records: 24 integers (words 5-8, 10-20 read or written) and 66 reals
// (values 2-4 the winch point, 7-12 velocity data, 14-22 and 23-31 the drum
// matrices A and B, 32-34, 59, 60). Winch line table: three blocks over the
// elements of the winch line from the attached end: element numbers (as
// reals), type flags, running sums of the full nominal lengths.
#pragma once

#include <cstdint>
#include <span>

#include "fem/boundary_changes.h"

namespace tendra {

inline constexpr int kWinchWords = 24, kWinchValues = 66;

// The model arrays a winch run reads and changes.
struct WinchModel {
  int NREDAT = 0;  // control word 6: values per element in ELDAT
  int NVES = 0;    // control word 53
  int ICW71 = 0;   // control word 71
  int NNODIS = 0;  // control word 7
  std::span<const std::int32_t> IFLOAT;  // 11 words per floater: 1 element, 3 its end
  std::span<const std::int32_t> MNPC, MPMNPC, MADOF, MEQN, MPMCEQ;
  std::span<double> ELDAT;
  std::span<const double> XREF;
  std::span<double> SUPREC;        // 12 values per node (static vessel winches)
  std::span<std::int32_t> SUPFLG;  // one per node
  std::span<double> XCUR;
  std::span<std::int32_t> ISTNOD;
  std::span<double> DISP;
  std::span<double> ATTREC;
  std::span<const double> CONST, VESDAT, POSVES;
  std::span<double> OFFSET, COEF;
};

// The nodes inside a winch on its drum, from the winch point inwards: for
// the elements at positions N down to 1 of the winch line B1 (block 1 of
// the line table) the node on the attached-end side (end sign S 1: the
// element's first node, -1 its second) goes one chord of the element's
// length in use (element data word 12) further round the drum, at P +
// B^T (R sin phi, 0, R (1 - cos phi)) with P values 2-4, R value 9 and A, B
// values 14-22, 23-31 of the winch real record RWREC; a node with 6 dofs
// takes the rotation E^T A Ry(phi) B, E the reference matrix of the element
// at position N. The winch run and the feed of the time loop lay the drum
// alike, so that the wound elements keep their chords and carry no force.
// Uses NREDAT, NNODIS, MNPC, MPMNPC, MADOF, ELDAT, XREF, XCUR and DISP of m.
void lay_wound_nodes(int S, int N, const WinchModel& m, std::span<const double> RWREC,
                     std::span<const double> B1);

// One winch IW for one step: MODE 0 static (run length f * value 32), 2
// dynamic (run entries TIMES and SPEEDS at time T over the sub-step H). B1,
// B2, B3 are the winch's three blocks of the winch line table (NWEL values
// each). ITOPO is set to -1 when the model changed. IERR 0, or -1 after a
// report under "RUN_WINCH" (7000 ECC_WINCH, 7010 more than one element
// boundary passed, 7020 a drum length above the drum diameter, 7100 an
// element of illegal type entering the winch).
void RUN_WINCH(int MODE, int IW, int NWEL, const WinchModel& m, std::span<std::int32_t> IWREC,
               std::span<double> RWREC, std::span<double> B1, std::span<const double> B2,
               std::span<double> B3, int NRUN, std::span<const double> TIMES,
               std::span<const double> SPEEDS, double FSTAT, double T, double H, int& ITOPO,
               int unit, int& IERR);

// All NWINCH winches for one step, then, when one changed the model, the
// master offsets and the equation system (through the arrays of BM and the
// work array IWA). WLINE is the winch line table, RUNPTR two integers per
// winch (first run entry and count) and RUNTAB the switch times of all N run
// entries followed by their speeds. IERR 0, -1 after a report under
// "ADM_RUNWINCH", or kMisplacedProfile.
void ADM_RUNWINCH(int MODE, std::span<std::int32_t> IWA, double FSTAT, int NWINCH, int N,
                  const WinchModel& m, const BoundaryModel& bm, std::span<std::int32_t> IWREC,
                  std::span<double> RWREC, std::span<double> WLINE,
                  std::span<const std::int32_t> RUNPTR, std::span<const double> RUNTAB, double T,
                  double H, int& ITOPO, int unit, int& IERR);

}  // namespace tendra
