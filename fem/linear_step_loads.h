// Services of the linear time-domain step: nodal loads read from a file and
// interpolated to the step's time, current nodal coordinates, zeroing of
// prescribed entries and the bending flexibilities of the force recovery.
#pragma once

#include <cstdint>
#include <span>

#include "fem/system_matrices.h"
#include "fem/time_step_contributions.h"

namespace tendra {

// Rigid moonpool columns whose kinematics RMCKIN adjusts (arrays as RMCKIN).
struct MoonpoolColumns {
  int count = 0;
  std::span<const std::int32_t> ICOL, M, NODES, IELPOS, LINES;
  std::span<const double> LEVELS, VSTAT, VCURR;
};

// Inputs and outputs of DYFORC. Per-node arrays hold 3 values a node;
// equation numbers are one-based. Property records (PSTRIDE integers a
// group): 1 kind, 2 and 3 first and last element of the line, 4 and 5
// end-body indices at the line's ends, 6 the hydrodynamic load model; IPROP(e)
// is the group, -c for connector body c. HYD holds HSTRIDE floats a group
// (4 area, 22 weight, 23 buoyancy). The drag and added mass of a bar or
// beam are its own: the second word of its pair in IPAIR is the start of
// its ten values in COEF (quadratic drag 1-3, linear drag 4-6, added mass
// 7-9 in element axes); an element without them (start 0) has none. ELDAT
// holds ESTRIDE values an element: 1 length, 2-10 the transformation.
struct DyforcInput {
  // control words
  int gravity = 0, surface = 0, position = 0, wave = 0, ramp_steps = 0, step = 0;
  int damp_a = 0, damp_b = 0, consistent = 0, dof_control = 3, nel = 0;
  int ndamp3 = 0, ndamp3_enable = 0, nskew = 0, effective = 0;
  int pstride = 6, hstride = 26, estride = 10;
  double time = 0.0;
  // nodes and elements
  int nnode = 0;
  std::span<const std::int32_t> IEQ;  // nnode + 1 first equation numbers
  AssemblyTables tab;                 // MPMNPC, MNPC give each element's two nodes
  std::span<const std::int32_t> IPROP, PROP, BODYROW, ATTACH;
  // ATTACH: the connector attachment table (two elements a slot); the
  // nball ball joints' slots come first, flex joint j's is nball + j.
  int nball = 0;
  std::span<const float> HYD, BODYREC;
  std::span<const std::int32_t> IPAIR;  // two words an element
  std::span<const double> COEF;
  std::span<const double> ELDAT, XSTAT;
  std::span<double> XCUR;
  std::span<const double> U, V, A;
  // Velocity of the effective load when it differs from the structure
  // velocity V of the relative flow (a predicted or iterated V); empty: V.
  std::span<const double> VE;
  // kinematics (filled here for wave options 0 and 1)
  std::span<double> VW, AW, ETA;
  std::span<const double> VC;
  std::span<const std::int32_t> WCTRL;
  std::span<const float> WPAR;
  float depth = 0.0f;
  MoonpoolColumns moonpool;
  // environment: g, water density, inertia scale
  float g = 9.81f, rho = 1025.0f, s = 1.0f;
  std::span<const double> K;  // k1..k6
  std::span<const double> XM, DAMP, DAMP3;
  std::span<double> EMOM;             // 6 per element
  // The end moments (6 local values an element) of the Morison load that
  // the static equilibrium balanced without them, taken off each beam's
  // consistent Morison load and its store EMOM; empty: none.
  std::span<const double> EMOM0;
  std::span<ElementSubmergence> own;  // per element
  std::span<const std::int32_t> MARK;
  std::span<const double> AXES;
  std::span<const double> S;  // static weight vector
};

// Right-hand side of one linear time step: relative velocities VREL (3 a
// node), hydrodynamic and total load H, weight G, effective load E. IERR 0,
// or negative after a report under "DYFORC" (7100 velocities out of range,
// 7025 connector without an element, 7020 element loads or assembly, 7010
// kinematics, submergence, effective vector, widening or DAMART).
void DYFORC(const DyforcInput& in, std::span<double> VREL, std::span<double> H, std::span<double> G,
            std::span<double> E, int unit, int& IERR);

// Values at time T of the dynamic nodal loads given on a file. LIST holds N
// rows of 8 words (word 2 the kind: 0 from the file) and the header row N+1
// (NDCOMP, file unit, levels read, NTDFO); VALS 5 reals per load (tA, tB, vA,
// vB, value at T). The card reader reads the file's unit during the call.
// IERR 0, or -1 read error, -3 NTDFO < 1, -4 count mismatch, -5 times not
// increasing, each reported under "DFOFIL" (label 2000 on the first call,
// 3000 later). Before the bracketing window the loads are extrapolated with
// a warning.
void DFOFIL(double T, int NDCOMP, std::span<std::int32_t> LIST, std::span<float> VALS, int N,
            int unit, int& IERR);

// X = X0 + the displacements at each node's first equation number IEQ(node).
void UPDCOO(std::span<double> X, std::span<const double> X0, std::span<const double> U, int NNODES,
            std::span<const std::int32_t> IEQ, int unused, int& IERR);

// For the six equation codes of each element (IPNT(e) into ICODE), a code -k
// zeroes V(MAP(k)).
void ZERPRE(int NEL, std::span<const std::int32_t> IPNT, std::span<const std::int32_t> MAP,
            std::span<const std::int32_t> ICODE, std::span<double> V);

// Gives every prescribed dof (MEQN -q, constraint q without masters) the
// prescribed value 0: the constant of constraint q in COEFF (at MPMCEQ(q))
// is zeroed. MPAR(3) dofs are visited; MADOF is not read.
void ZERPRE(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<double> COEFF);

// Flexibilities (curvature per moment) FLEX(1..4) at the inputs C(1..4) from
// the stiffness table (axial table first, IEA; bending IEJ: 1 constant, >= 2
// tabulated curvatures and moments). IERR 0, or -1 with a report under
// "CURFLX": 7030 IPRESS nonzero, 7010 IEA < 1, 7020 IEJ < 0.
void CURFLX(std::span<const double> C, double PRESS, std::span<const double> TABLE, int IEA,
            int IEJ, int IPRESS, std::span<double> FLEX, int unit, int& IERR);

}  // namespace tendra
