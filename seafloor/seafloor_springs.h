// Spring seafloor at the level ZBOT: vertical springs and elastic-slip
// Coulomb friction lumped at the end nodes of a line element, with the
// stick/slip state of both nodes kept between calls, the contact results of
// both nodes, and the assembly of the element contributions.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The assembly data that MADDEM and ADDEV7 need, and the right-hand side and
// system matrix they add to. MEQN also tells which dofs are free.
struct SeafloorAssembly {
  std::span<const double> TCEQ;
  std::span<const std::int32_t> MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ;
  std::span<std::int32_t> MSTRUC;  // skyline pointers or sparse work area
  std::span<std::int32_t> IWORK;   // equation numbers of one element
  std::span<double> SM;            // system matrix
  std::span<double> RHS;           // right-hand side
};

// Words of the caller's control record that the seafloor routines read.
struct SeafloorSwitches {
  int load = 0;       // 2: load vector computed
  int stiffness = 0;  // 1: stiffness computed
  int store = 0;      // 0: states written back
  int LFRIC = 0;      // nonzero: friction on
  int mode = 0;       // bottom-contact mode (control word 56)
  int kind = 0;       // analysis kind (control word 1)
  int word5 = 0;      // control word 5 (right-hand-side switch)
};

// Seafloor data of BOTTOM: kv, ka, kl per length, the friction coefficients,
// the level, the element's weight and buoyancy per length, and the
// stress-free element length that the vertical springs are lumped from (0:
// the current length).
struct SpringSeafloor {
  double kv = 0.0, ka = 0.0, kl = 0.0, mua = 0.0, mul = 0.0, ZBOT = 0.0;
  double w = 0.0, b = 0.0;
  double L0 = 0.0;
};

// Element IEL (IELTYP 1: 3 dofs per node, 2: 6) with global nodes N1, N2
// against the spring seafloor. COORD holds the nodal coordinates, CUR and
// PREV the nodal records (NNODIS values per node) of the current and the
// previous configuration; ISTATE(4) and RSTATE(4) the friction state (node 1
// axial, lateral, node 2 axial, lateral); MARK and AXES the skew boundaries
// (NSKEW of them) as ADELMS takes them; RESULT the seafloor result array (66
// values per element). IERR 0, -1 bad friction state (7000), -2 bad IELTYP
// (7001), -3 failed expansion or assembly (7002), each reported as "BOTTOM".
void BOTTOM(const SeafloorSwitches& sw, int ISOLVR, int NSKEW, int IEL, int IELTYP,
            const SpringSeafloor& sf, int N1, int N2, int NNODIS, const SeafloorAssembly& as,
            std::span<std::int32_t> ISTATE, std::span<const double> COORD,
            std::span<const double> CUR, std::span<const double> PREV, std::span<float> RSTATE,
            std::span<const std::int32_t> MARK, std::span<const double> AXES,
            std::span<double> RESULT, int unit, int& IERR);

// The right-hand-side option of MADDEM: 0 unless control word 5 is 1, then
// MPAR(9) in the analysis kinds 1 and 4, else 1.
int seafloor_rhs_option(int word5, int kind, std::span<const std::int32_t> MPAR);

}  // namespace tendra
