// The data the element routines of one equilibrium iteration share: the
// formation-control words the caller sets, element kinds and their dof
// counts, the component type codes, the CRS5 geometry pieces, and the
// per-element state (submergence, hydrostatic stiffness of a surface-crossing
// element, work matrix) that one formation context carries from routine to
// routine. A value the current element does not recompute keeps the value of
// the previous element.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// Words of the formation-control record IFOCTL (numbered from 1).
enum FormationWord : int {
  kFoAnalysisMode = 1,   // 0 no mass/damping/inertia; > 0 forms them; 2 also the effective matrix
  kFoCopyTransform = 2,  // 1: transformation matrix copied from the element record
  kFoStiffness = 3,      // 1: stiffness wanted (hydrostatic stiffness added)
  kFoForceVectors = 4,   // inertia-force and damping-force vectors wanted
  kFoHydroLoad = 6,      // hydrodynamic load vector wanted
  kFoGravityLoad = 7,    // gravity-and-buoyancy load vector wanted
  kFoEccentricity = 8,   // eccentricity flag, passed to the consistent-load routine
  kFoNoEffective = 9,    // nonzero: no effective element matrix
  kFoConnectorDamping = 10,   // connector damping selector
  kFoMass = 11,               // mass matrix wanted
  kFoDampingAxes = 13,        // 1: damping matrices stay in element axes
  kFoLcons = 14,              // LCONS: 0 lumped, 1 consistent load and mass
  kFoLocalDamping = 15,       // 1: local proportional damping
  kFoElementOption17 = 17,    // passed to the element formulations
  kFoElementOption18 = 18,    // passed on; 2 is a flag of the co-rotational transformation
  kFoSubmergenceMode = 19,    // with word 20 nonzero: 1 mean level, >= 2 instantaneous surface
  kFoSubmergenceSource = 20,  // 0: from reference positions at level 0; nonzero: by word 19
  kFoRegularWave = 24,        // 1: regular-wave kinematics in the hydrodynamic loads
  kFoCurrent = 34,            // 1: current in the hydrodynamic loads
  kFoRayleighOption = 36,     // Rayleigh damping option of the damping routine
  kFoCrs5Damping = 37,        // hydrodynamic damping matrix of a CRS5 element
  kFoDampingOption = 39,      // 1: Rayleigh damping
  kFoDampingMatrix = 40,      // damping matrix wanted
  kFoStiffnessOnly = 43,      // 1: return after the element formulation
  kFoCrs0Option = 60,         // passed to the beam variant of CRS0
};

// Word w of IFOCTL.
inline std::int32_t formation_word(std::span<const std::int32_t> IFOCTL, FormationWord w) {
  return IFOCTL[w - 1];
}

// Element kinds (element identification word 2).
enum ElementKind : int {
  kElementBar = 1,
  kElementBeam = 2,
  kElementConnector = 3,
  kElementFlexJoint = 4
};

// Element identification words (numbered from 1).
enum ElementWord : int { kElemNumber = 1, kElemKind = 2, kElemConnectorEnd = 5 };

// Dofs of an element of the kind: 6 for a bar, 12 for the others, 0 for an
// unknown kind.
int element_dofs(int kind);

// Component type codes, in the order of the input module's component table.
enum ComponentType : int {
  kCrs1 = 1,
  kCrs2 = 2,
  kBody = 3,
  kConb = 4,
  kFlex = 5,
  kFluid = 6,
  kExtw = 7,
  kCrs3 = 8,
  kCrs4 = 9,
  kCrs5 = 10,
  kCrs6 = 11,
  kCont = 12,
  kTens = 13,
  kCrs0 = 14,
  kSoil = 15,
  kDrag = 16,
};

// Starts (numbered from 1) of the fifteen pieces of a CRS5 geometry array
// after its 2*NOB offset points; for any other component type every start
// is 1.
std::array<int, 15> crs5_piece_starts(int component_type, int NOB, int NSUB, int NROLL, int NDFS);

// Submergence state of the element in formation: 0 dry, 1 partly submerged
// with end 1 lower, -1 with end 2 lower, 2 fully submerged; the wetted
// fractions of the element halves at end 1 and end 2.
struct Submergence {
  int state = 0;
  float fraction1 = 0.0f;
  float fraction2 = 0.0f;
};

// Hydrostatic stiffness of a surface-crossing element: h11, h12, h22 on the
// vertical translations of the ends, and for beams the 3x3 matrices (by
// columns) of the end-1 rotations (A), the coupling of end-1 and end-2
// rotations (B) and the end-2 rotations (C).
struct HydrostaticStiffness {
  double h11 = 0.0, h12 = 0.0, h22 = 0.0;
  std::array<double, 9> A{}, B{}, C{};
};

// What the element routines of one formation share, element by element.
struct FormationContext {
  int ndof = 0;                // NDOF of the element in formation
  int component_type = 0;      // ComponentType of its cross section
  int integration_points = 0;  // load integration points in use
  Submergence submergence;
  HydrostaticStiffness hydrostatic;
  std::array<double, 144> work{};               // CRS5 hydrodynamic damping, 12x12
  std::array<double, 3> reference_direction{};  // of the bar transformation
  // The derivative of the element's drag with respect to the flow velocity
  // relative to its nodes (NDOF x NDOF, global axes), where the formation of
  // a time step's tangent formed it.
  bool drag_tangent_formed = false;
  std::array<double, 144> drag_tangent{};

  // NDOF from the element kind; an unknown kind keeps the previous value.
  void set_element_kind(int kind);
  int dofs_per_node() const { return ndof / 2; }
  // Clears the work matrix before the load and mass routines of an element.
  void clear_work() { work.fill(0.0); }
};

}  // namespace tendra
