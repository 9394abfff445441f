// Element quantities of one time step or iteration: submerged fractions of a
// two-node element, weight, buoyancy and Morison loads (lumped or consistent),
// loads on end and connector bodies, the element share of the effective load
// vector, and the effective load of the three-node damping elements.
//
// Element vectors: a bar has 3 dofs per node (6 values), a beam 6 (12 values:
// force 1, moment 1, force 2, moment 2). A gravity or hydrodynamic flag that
// is nonzero forms that part; exactly 1 also clears the output first (2 times
// the dofs per node). Outputs are in global axes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "fem/kernels/formation_context.h"

namespace tendra {

// Crossing state and wetted fractions of the element halves from the third
// coordinates of the two ends against the level ZS: 2 wet, 0 dry, 1 crossing
// with end 1 lower (or level), -1 crossing with end 2 lower; FR1 belongs to
// the half next to end 1. IERR 0; the unit is not used.
void WETFRC(std::span<const double> X1, std::span<const double> X2, double ZS, float& FR1,
            float& FR2, int& state, int unit, int& IERR);

// A body at a line end or on a connector: its table row (kind, coefficient
// axes 1 global / 2 element, third value) and 21-value record (1 mass,
// 2 displaced volume, 6-8 quadratic drag, 9-11 added mass, 15 submerged
// weight). An empty record means no body.
struct EndBody {
  std::span<const std::int32_t> row;
  std::span<const float> record;
  bool present() const { return !record.empty(); }
};

// Inputs of the bar and beam load routines. Velocities (relative: water plus
// current minus structure) and water accelerations are global 3-vectors.
struct ElementLoadInput {
  int kind = kElementBar;     // 1 bar, 2 beam
  int model = 1;              // 1 or 14 cross-flow, 2 independent directions
  float rho = 0.0f;           // water density
  std::span<const double> T;  // 3x3 by columns, rows the element axes
  std::span<const double> vrel1, vrel2, acc1, acc2;
  double length = 0.0;
  float fk_area = 0.0f;   // displaced area (times rho the Froude-Krylov mass)
  float weight = 0.0f;    // per unit length
  float buoyancy = 0.0f;  // per unit length, fully submerged
  std::array<float, 3> added{}, quad_drag{}, lin_drag{};  // element axes 1-3
  Submergence hydro, gravity;                             // states and fractions of the two parts
  float g = 0.0f;  // acceleration of gravity (environment value 1)
  float s = 1.0f;  // inertia scale (environment value 1 / value 6)
  EndBody body1, body2;
  // The relative velocities and water accelerations of both nodes in element
  // axes (element_axes_kinematics of this input), when the caller has formed
  // them for more than one routine; null: each routine forms them.
  const std::array<double, 12>* axes_kinematics = nullptr;
};

// Relative velocities (vrel1, vrel2) and water accelerations (acc1, acc2) of
// both nodes turned to element axes by T: 12 values in that order.
std::array<double, 12> element_axes_kinematics(const ElementLoadInput& in);

// Lumped weight/buoyancy into G and Morison load into H at the two nodes.
// Inertia terms carry the inertia scale; drag is in force units and is not
// scaled.
void ELLUMP(int IGRAV, int IHYD, const ElementLoadInput& in, std::span<double> G,
            std::span<double> H);

// The same loads integrated with the element's shape functions, exact over a
// partly wetted length. IEMOM 1 keeps the fixed-end moments of beams in the
// element's row EMOM (6 local values) and sets the weight and buoyancy end
// moments in G; 2 gives a beam the end moments of the Morison load in H
// alone (none in G, EMOM untouched); 3 as 2, the Morison end moments kept
// in EMOM as well; 0 gives no end moments. ISURF 4 switches off the
// waterline extrapolation of the Morison load. IERR 0.
void ELCO12(int IGRAV, int IHYD, const ElementLoadInput& in, int IEMOM, int ISURF,
            std::span<double> EMOM, std::span<double> G, std::span<double> H, int unit, int& IERR);

// The derivative of the element's Morison drag (the ELLUMP form when LUMPED
// is 1, else ELCO12's with ISURF) with respect to the flow velocities
// relative to its nodes, global axes, into D (NDOF x NDOF by columns, the
// nodes' translations only), made symmetric for the symmetric system matrix.
// Its product with d(velocity)/d(displacement) is the drag's share of the
// tangent of a time step. End bodies are left out.
void morison_drag_tangent(const ElementLoadInput& in, int lumped, int ISURF, std::span<double> D);

// Weight and Morison load of a connector body at end IEND (1 or 2) of its
// element into 12-vectors G and H; IWET 1 when the body is in water; IAXES 2
// takes the coefficients in element axes. IERR 0.
void CONLOD(int IGRAV, int IHYD, int IWET, int IAXES, int IEND, const ElementLoadInput& in,
            float mass, float volume, float subweight, std::span<const float> added,
            std::span<const float> drag, std::span<double> G, std::span<double> H, int unit,
            int& IERR);

// Element share of the effective load vector, accumulated into EV (N1 + N2
// values): method 1 adds C (k1 u + k5 v + k6 a) (when IDAMPA or IDAMPB is
// nonzero) and M (k2 u + k3 v + k4 a); method 2 subtracts C ((k5 + 1) v +
// k6 a) and M (k3 v + (k4 + 1) a). M is N x N when ICONS is 1, else its N
// diagonal values. Nothing when ISKIP is nonzero. IERR 0.
void EFFELM(int ISKIP, int IDAMPA, int IDAMPB, int ICONS, int METHOD, std::span<const double> K,
            std::span<const double> M, std::span<const double> C, std::span<const double> U1,
            std::span<const double> U2, std::span<const double> V1, std::span<const double> V2,
            std::span<const double> A1, std::span<const double> A2, int N1, int N2,
            std::span<double> EV, int unit, int& IERR);

// The assembly tables of ADDEV7, with the node lists of the elements
// (MPMNPC, MNPC) that the element loops read as well.
struct AssemblyTables {
  std::span<const double> TCEQ;
  std::span<const std::int32_t> MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ;
};

// Effective load of the NDAMP three-node damping elements (numbered NEL + 1
// .. NEL + NDAMP, 18 x 18 damping matrices DAMP by columns): C (k1 u + k5 v +
// k6 a) over the six dofs of each node from position IPOS(node) of U, V, A,
// turned to the nodes' skew axes when NSKEW > 0 (MARK, AXES as ADELMS), added
// to E. IERR 0, or the status of ADDEV7 with a report under "DAMART" (7000).
void DAMART(int NEL, int NDAMP, int NSKEW, const AssemblyTables& tab,
            std::span<const std::int32_t> IPOS, std::span<const double> K,
            std::span<const double> U, std::span<const double> V, std::span<const double> A,
            std::span<const double> DAMP, std::span<const std::int32_t> MARK,
            std::span<const double> AXES, std::span<double> E, int unit, int& IERR);

}  // namespace tendra
