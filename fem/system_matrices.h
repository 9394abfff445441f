// Element quantities of one equilibrium iteration: SYSMAT forms, for one
// element, the stiffness and internal force (by the element kind's
// formulation), submergence, weight, buoyancy and Morison loads, mass,
// damping and the effective vector, and the hydrostatic stiffness of
// surface-crossing elements; with the small services of the same formation.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "fem/kernels/formation_context.h"
#include "fem/time_step_contributions.h"

namespace tendra {

// The element formulations, bound by the caller to the model data of the
// element (segment records, section tables, hysteresis states): each writes
// the element outputs' stiffness, internal force and, where it forms them,
// the transformation and the local damping matrix, and sets IERR. The
// co-rotational beam receives its four record values with values 2 and 3
// already multiplied by environment value 6.
struct ElementFormulations {
  std::function<void(int& IERR)> bar;
  std::function<void(std::span<const double> cordat, int& IERR)> corotational_beam;
  std::function<void(int& IERR)> beam;
  std::function<void(int& IERR)> crs0_beam;
  std::function<void(int& IERR)> connector;
  std::function<void(int& IERR)> flex_joint;
};

// The element outputs (matrices NDOF x NDOF by columns, room for 12x12).
struct ElementOutputs {
  std::span<double> EK, EF, T;   // stiffness, internal force, transformation
  std::span<double> XM, FI;      // mass (NDOF values when lumped), inertia force
  std::span<double> CE, CS, FD;  // damping in element and system axes, damping force
  std::span<double> V3, V2;      // gravity-and-buoyancy, hydrodynamic vectors
};

// The element's own last submergence, kept by the caller per element.
struct ElementSubmergence {
  bool known = false;
  Submergence sub;
};

// Inputs of SYSMAT for one element.
struct SysmatInput {
  std::span<const std::int32_t> IFOCTL, IDENT, ICOMP;
  std::span<const double> ENV;  // 8 values: 4, 5 surface elevations at the ends, 6 co-rotational
                                // factor, 7 time, 8 ramp factor of the waves
  std::span<const float> ENVF;  // environment floats: 1 g, 2 water density, 5 depth, 6 g of masses
  std::span<const float> HYD;   // component hydrodynamic record
  std::span<const double> CORDAT, ELREC;
  EndBody body1, body2;                            // end-body (or connector) rows and records
  std::span<const float> CONREC;                   // connector or flex-joint real record
  std::span<const double> X1, X2, V1, V2, A1, A2;  // ends: positions, velocities, accelerations
  std::span<const double> VREL1, VREL2, AW1, AW2;  // relative flow velocities, water accelerations
  // The still current at the ends (3 values each) whose Morison load on the
  // structure at rest the static equilibrium balanced without end moments:
  // a time step's consistent beam takes off that load's end moments, so
  // that only the change of its Morison load brings them; empty: none.
  std::span<const double> VC1, VC2;
  std::span<const double> X1REF, X2REF;
  // End rotations (beams, 9 values each) and end eccentricities (3 each).
  // No input gives eccentricities and the drivers leave word 8 at 0; a beam
  // formed with word 8 = 1 without them is refused.
  std::span<const double> R1, R2, ECC1, ECC2;
  std::span<const std::int32_t>
      IPAIR;                     // element-indexed pairs; the second is the coefficient start
  std::span<const double> COEF;  // coefficient array (ten values per element)
  std::span<const double> CPAR;  // CCOEFF array: k1..k6, alpha 24, beta 25, local factors 36-38
  std::span<const std::int32_t> WCTRL;  // regular-wave control words
  std::span<const float> WPAR;          // regular-wave parameters
  int ncur = 0;                         // current profile number (net elements)
  float current_factor = 1.0f;          // factor on the current at the crossing sections' points
  std::span<const std::int32_t> CRS5N;  // CRS5 counts NOB, NSUB, NROLL, NDFS
  std::span<const float> CRS5T;         // CRS5 geometry array
  // The element's last submergence, which word 19 <= 0 (with word 20
  // nonzero) keeps; at first the reference positions classify it. No
  // driver selects that combination today (ISURF is 1-4, the irregular
  // step 1); a formation that selects it without the state is refused.
  ElementSubmergence* own = nullptr;
  ElementFormulations formulations;
};

// One element. IERR 0, or negative after a report under "SYSMAT" (label 1000,
// 3000 for CRS3-CRS5, 4000 for CRS6); a kind outside 1-4, a kept submergence
// without `own` and a beam's eccentricities not given are refused (-1).
void SYSMAT(const SysmatInput& in, FormationContext& ctx, const ElementOutputs& out,
            std::span<double> EMOM, int unit, int& IERR);

// Clears the system stiffness (ISTIF 1, LSTIF values), vector A (IFLAG3 1)
// and vector B (IFLAG2 1), NEQ values each, and always the load vector.
void ZERSYS(int ISTIF, int IFLAG2, int IFLAG3, int NEQ, int LSTIF, std::span<double> SK,
            std::span<double> VA, std::span<double> VB, std::span<double> RL, int unit, int& IERR);

// Length 3N + 16 of a drag-chain element record, 0 for N < 0.
void DRCLEN(int N, int& LENGTH);

// Values 16 + n and 16 + 2n of a drag-chain record, n = value 10 rounded.
void DRCEND(std::span<const double> REC, double& A, double& B);

}  // namespace tendra
