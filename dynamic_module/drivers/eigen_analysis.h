// The stages of the eigenvalue analysis that NATFRE (analysis_drivers.h)
// runs about the static state: PRENAT forms the stiffness and mass matrices
// and factorises the stiffness, LANCZ1 solves K x = lambda M x, and NATCAL
// prints the eigenpairs, stores them on the dynamic result file and writes
// the key-results matrices of the mode shapes.
//
// Array arguments are whole numbered arrays of the work array; IADR is the
// array start table of the driver (399 entries, entry k the start of array k
// in units of its element size, 0 for an array without storage).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fem/material_memory.h"
#include "fem/system_formation.h"

namespace tendra {

inline constexpr int kEigenStartEntries = 399;

// The formation control record (DYFORM) of an eigenvalue analysis: the
// stiffness and mass matrices at the static state (mode 3), with the
// model's own mass formulation (KEYPAR 46), contact surfaces, friction and
// springs as the model has them.
std::vector<std::int32_t> eigen_formation_request(std::span<const std::int32_t> KEYPAR,
                                                  std::span<const std::int32_t> MPAR);

// What an eigenvalue formation keeps beside its FormationModel: the
// hysteresis state, for a model without hydrodynamic element blocks zero
// coefficient pairs and coefficients, and for sections with material memory
// a working copy of the committed states (the formation changes the states
// it is given; an eigenvalue analysis commits none) with the stress-strain
// sections' pointers into it.
struct EigenFormationStore {
  std::array<std::int32_t, 6> hyst_flags{};
  std::array<double, 12> hyst_a{}, hyst_b{};
  std::vector<std::int32_t> no_index;
  std::vector<double> no_coefficients;
  std::vector<double> memory_states;
  Crs0Memory memory;
  // The statics' hysteresis states, per element, when the model keeps them.
  HysteresisCopies hysteresis;
};

// The formation model of an eigenvalue analysis at the static state from
// the numbered arrays of `a` (ints, reals and dbls by array number): the
// model, its static state with the line at rest (VEL and ACC `rest`), each
// element's hydrodynamic coefficients with the added mass written into
// them (zeros for a model without them), body forces, skew systems,
// springs, drag chains, the seafloor grid, the main riser lines and the
// material memory at its committed states. SM, B, MASS and CONST are the
// caller's.
template <class Arrays>
FormationModel eigen_formation_model(Arrays& a, std::span<std::int32_t> request,
                                     std::span<const std::int32_t> KEYPAR,
                                     std::span<const std::int32_t> MPAR,
                                     std::span<const double> rest, EigenFormationStore& s) {
  const auto key = [&](int w) { return KEYPAR[static_cast<std::size_t>(w - 1)]; };
  FormationModel m;
  m.IFOCTL = request, m.ICTRL = KEYPAR, m.MPAR = MPAR;
  m.MNPC = a.ints(17), m.MPMNPC = a.ints(18), m.MADOF = a.ints(20), m.MCEQ = a.ints(21);
  m.TCEQ = a.dbls(22), m.MPMCEQ = a.ints(23), m.MEQN = a.ints(24), m.MSTRUC = a.ints(25);
  m.ISEGD = a.ints(26), m.RSEGD = a.reals(27), m.MPCRS = a.ints(29), m.ELDAT = a.dbls(30);
  m.IASNC = a.ints(31), m.INOCOM = a.ints(33), m.ICONAT = a.ints(70), m.IROT = a.ints(35);
  m.IFLX = a.ints(36), m.FDATA = a.dbls(37), m.DISP = a.dbls(39), m.XCUR = a.dbls(40);
  m.ELRES = a.dbls(41);
  m.AXF = a.dbls(42), m.RKEY = a.reals(60), m.XREF = a.dbls(65), m.FSTATE = a.dbls(75);
  m.ISTHOR = a.ints(79), m.ELONG = a.reals(80), m.DISPREF = a.dbls(81), m.TRANS = a.dbls(141);
  m.IPPOFL = a.ints(83), m.IPOFLO = a.ints(84), m.RPOFLO = a.reals(85);
  m.CONTACT = a.dbls(370), m.CRSDAT = a.dbls(374);
  m.VEL = rest, m.ACC = rest;
  m.IHFLAG = s.hyst_flags, m.STA = s.hyst_a, m.STB = s.hyst_b;
  const int nel = std::max(MPAR[1], 0);
  if (key(48) > 0) {
    // The beams' hysteresis at the states the statics committed, on copies.
    bind_hysteresis_copies(a.ints(kHysteresisFlags), a.dbls(kHysteresisStateA),
                           a.dbls(kHysteresisStateB), nel, s.hysteresis, m);
  }
  m.IPAIR = a.ints(390), m.COEF = a.dbls(392);
  if (m.IPAIR.size() < 2 * static_cast<std::size_t>(nel) || m.COEF.empty()) {
    s.no_index.assign(2 * static_cast<std::size_t>(nel), 0);
    for (int e = 0; e < nel; ++e) s.no_index[2 * static_cast<std::size_t>(e) + 1] = 10 * e + 1;
    s.no_coefficients.assign(10 * static_cast<std::size_t>(std::max(nel, 1)), 0.0);
    m.IPAIR = s.no_index, m.COEF = s.no_coefficients;
  }
  m.BODYF = a.dbls(333);
  // Clump weights, buoys and connector bodies at the segment ends.
  m.RNOCOM = a.reals(34);
  m.IASKEW = a.ints(72), m.TSKEW = a.dbls(71);
  m.ISPRIN = a.ints(317), m.RSPRIN = a.dbls(318), m.DRAG = a.dbls(371);
  const std::span<std::int32_t> grid_head = a.ints(335);
  if (key(72) != 0 && grid_head.size() >= 2) {
    m.grid = SeafloorGrid{a.ints(337), a.reals(336), grid_head, grid_head[0], grid_head[1]};
  }
  if (key(86) > 0) {
    m.LINI = a.ints(365), m.LINR = a.reals(366), m.LELEM = a.ints(367), m.NLIN = key(86);
  }
  if (key(95) == 1) {
    const std::span<const double> committed = a.dbls(378);
    s.memory_states.assign(committed.begin(), committed.end());
    bind_material_memory(a.ints(375), a.dbls(376), s.memory_states, a.dbls(374), a.ints(31),
                         key(1), s.memory, m);
  }
  return m;
}

// Forms the stiffness (SYSTIF) and mass (SYMASS) matrices at the static
// state with every prescribed value set to 0 (COEFF changed), and factorises
// SYSTIF in place. IPDYN gets the eigenvalue analysis' control words, TRAMAT
// the element transformations, ELRES the element results; R(1..336) is
// cleared. IERR 0; -4 when a pivot fails the stability test (after the
// equation's node and dof are printed); another negative status after a
// report under "PRENAT".
void PRENAT(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPAR,
            std::span<std::int32_t> IWA, std::span<const std::int32_t> IADR,
            std::span<double> COEFF, std::span<double> RAELDA, std::span<const double> COOREF,
            std::span<const double> DISTOT, std::span<const double> DISLAS, std::span<float> DREF,
            std::span<std::int32_t> ISTHOR, std::span<const double> COODEF, std::span<double> ELRES,
            std::span<const double> AXFCAT, std::span<double> SYSTIF, std::span<const float> RKEY,
            std::span<double> SYMASS, std::span<double> R, std::span<double> RINT,
            std::span<double> TRAMAT, std::span<std::int32_t> IPDYN, std::span<double> EKT,
            int unit, int& IERR);

// Prints the first NPREVL eigenvalues with their frequencies and periods
// (array 16 of the dynamic result file: all NEVAL values in single
// precision), and the first NPREVC eigenvectors expanded to all dofs into R
// (arrays 17, 18, ...), with one key-results matrix of the translations per
// line and eigenvector. V holds the eigenvectors by equation, MPAR(11)
// values each. IERR 0, or negative after a report under "NATCAL".
void NATCAL(std::span<std::int32_t> IWA, std::span<const double> EVL, std::span<const double> EVERR,
            std::span<const double> V, int NEVAL, int NEVEC, std::span<const std::int32_t> MPAR,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN, int NPREVL,
            int NPREVC, std::span<double> R, std::span<const double> COEFF,
            std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IADR,
            std::span<const double> RAELDA, int NREDAT, int unit, int& IERR);

}  // namespace tendra
