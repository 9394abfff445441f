// Equilibrium of one cable line system: the load case applied in increments
// by scaling down the out-of-balance force of the starting shape, and the
// Newton-type iteration of an increment over the element forces and tangent
// stiffness, the loads and the supports, with an optional artificial
// stiffness on the diagonal. The node coordinates are updated in place and
// keep the values of the last iteration whatever the outcome.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/cable/cable_element.h"
#include "bodies/cable/cable_loads.h"

namespace tendra::cable {

// One line system as the solution sees it: spans into the caller's pools.
struct CableLineSystem {
  int nel = 0;   // elements
  int nnod = 0;  // nodes
  int neq = 0;   // free freedoms
  int nbw = 0;   // half band width
  int nspr = 0;  // springs
  std::span<const std::int32_t> icrs;  // section type per element
  std::span<const std::int32_t> ieqn;  // equation per freedom, three per node, 0 suppressed
  std::span<const std::int32_t> inod;  // end nodes, two per element
  std::span<const std::int32_t> ispr;  // springs: (global freedom, type)
  std::span<std::int32_t> iflag;       // bottom proximity per element
  std::span<const float> sel;          // unstretched length per element
  std::span<float> qel;                // distributed load, three per element
  CableCurrent current;
  std::span<double> coord;   // x, y, z per node
  std::span<double> elfor;   // end forces on the element, six per element
  std::span<const double> sprval;
  std::span<double> rhs;     // r and the increment (NEQ)
  std::span<double> band;    // K, NEQ by NBW
  std::span<double> scaled;  // scaled initial out-of-balance force (NEQ)
  std::span<double> r0;      // initial out-of-balance force (NEQ)
  // Tables shared by all systems.
  std::span<const float> ea;  // axial stiffness per section type
  CrossSections sections;
  std::span<const std::int32_t> sprtyp;  // per spring type (points, first value)
  // Bottom: code (0 none, 1 springs, 2 springs and proximity flags) and the
  // twelve values of the bottom record.
  int ibot = 0;
  std::span<const float> botrec;
  // Nodal forces and node bodies, none from the solver's entry.
  int nspf = 0;
  std::span<const std::int32_t> ispf;
  std::span<const double> spf;
  int nnb = 0;
  std::span<const std::int32_t> inb;
  std::span<const float> nbtyp;
};

// One load case: incrementation integers, incrementation reals and
// iteration-control reals.
struct CableLoadCase {
  int maxit = 0;  // iterations per increment
  int idiag = 0;  // increments with artificial stiffness
  int icode = 0;  // 1 fixed, 2 adaptive increments, else one step
  float ds = 1.0F;
  float tolinc = 0.0F;
  float dsmin = 1.0F;
  float dsmax = 1.0F;
  float cofac = 0.0F;
  float vafac = 0.0F;
  float redcode = 3.0F;  // held as a real, taken to the nearest integer
  float pred = 0.0F;
  float astif = -1.0F;   // 0 or less: the mean diagonal of K
};

// Settings shared by the load cases.
struct CableSettings {
  float tolnor = 0.0F;  // final norm limit
  int normtype = 3;     // 1 sum, 2 Euclidean, else largest magnitude
  int normcode = 1;     // 1 displacement norm, else force norm
  double acc = 1.0E-16;
  int linred = 0;       // linear reduction of the constant artificial factor
};

// Load transfer factor and switch of one solution.
struct CableTransfer {
  double f = 1.0;
  int on = 0;
};

// Artificial stiffness of an increment: c = (A + B f) S on the diagonal.
struct ArtificialStiffness {
  double A = 0.0;
  double B = 0.0;
  double X = 0.0;
  int code = 0;
  double S = 0.0;  // 0 or less: set to the mean diagonal at the first iteration
};

// Solves the system in place for its first load case. ITTOT: iterations.
// IERR 0; -1 the load case failed or allows no iterations (maxit < 1); -2 per-node current whose level count
// differs from the node count (LCUR and NCUR are normalised in sys).
void QAVO_CASANA(int IPRINT, CableLineSystem& sys, const CableTransfer& transfer,
                 const CableLoadCase& lc, const CableSettings& set, int& ITTOT, int& IERR,
                 int LUNIT);

// Incremental solution of one load case. IERR 0; 1 the last increment did
// not converge; -1 failure.
void CABSOL(int IPRINT, CableLineSystem& sys, const CableTransfer& transfer,
            const CableLoadCase& lc, const CableSettings& set, int& ITER, int& IERR, int LUNIT);

// Equilibrium iteration of one increment to the tolerance TOL, at most
// MAXIT iterations (below 1: one assembly of the out-of-balance force into
// R, nothing solved). SCALED, when given, starts r. ITUSED: iterations.
// IERR 0 converged; 1 not converged (a warning on LUNIT > 0); -1 failure.
void BCAFE3(CableLineSystem& sys, const CableTransfer& transfer, const CableSettings& set,
            double TOL, bool artificial, ArtificialStiffness& art,
            std::span<const double> SCALED, std::span<double> R, int MAXIT, int& ITUSED,
            int& IERR, int LUNIT);

// Coefficient added to every diagonal term at iteration IT of MAXIT.
double ARTSTF(double A, double B, double X, int code, int IT, int MAXIT, double S);

// Norm of V: type 1 sum of magnitudes, 2 Euclidean length, else largest magnitude.
double cable_norm(std::span<const double> V, int type);

}  // namespace tendra::cable
