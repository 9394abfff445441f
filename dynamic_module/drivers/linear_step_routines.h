// The step routines of the linear time-domain analysis: the model is
// integrated about its static equilibrium with one effective matrix, formed
// and factorised once (INLTI2), by the Newmark method or, for theta above
// 1.36, the Wilson theta method (the equations solved at t + theta dt and
// the end of the step brought back to t + dt). INLTI1 sets the run's
// constants and the dynamic control array; per step LINRHS forms the
// constant part of the right-hand side, LINDY1 solves the step with the
// optional iteration on the hydrodynamic loads, LINDY2 brings the state to
// the end of the step, LINFOR recovers the element forces from the element
// matrices. VESNOD lists the vessel of every node for the frequency-domain
// interface run.
//
// Vectors "by dof" hold one double per model degree of freedom (MPAR(3)),
// "by equation" one per free equation (NEQ = MPAR(11)); MEQN gives each dof
// its equation, negative for a prescribed dof (its absolute value numbers
// the constraint), 0 for none. The step control record ISTCTL has 60 words.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fem/system_matrices.h"

namespace tendra {

inline constexpr int kLinearControlWords = 60;

// What the step routines keep from pass to pass and step to step besides
// the work array: the ratio of each load-iteration pass of the current step
// (|E1 maximum load iterations| + 1 entries, sized at set-up), the node and
// dof (1 to 3) of the largest load change of the last pass, and the
// crossing state of each element that the load formation keeps.
struct LinearStepState {
  std::vector<float> ratio;
  int passes = 0;
  int node = 0, dof = 0;
  std::vector<ElementSubmergence> submergence;
  // Work vectors of the passes, kept so that a step allocates nothing: the
  // start-of-step velocity in global axes, the weight and effective load
  // vectors, a still current, the property records of the load formation
  // and the sparse solver's work.
  std::vector<double> vstart, g, e, still, sparse_work;
  std::vector<std::int32_t> prop;
  // The end moments of the Morison load of the static state (the still
  // current on the structure at rest), 6 local values a beam, formed once.
  std::vector<double> static_moments;
};

// The run constants of a fresh start. Regular waves (IANAL 2): the wave
// number RPAREG(5) (WAVNUM, or from the fifth-order wave for IPAREG(6) 2),
// the direction cosines RPAREG(31), (32), the frequency of a motion without
// wave, NSTEP = IPAREG(3); irregular waves (3): NSTEP from group D1. The
// static current into CURNOD (KEYPAR(36) and KEYPAR(16) above 0), CONSTC
// for the step DT, and IPDYN filled (KEYPAR(53) = NVES). IWA holds the input
// arrays 101 to 104. NNODD, NELF, NELC stored nodes and elements, IDISP,
// IFORC, ICURV their intervals, IDAMP the damping flag, NDOF, NFVAL, NCVAL
// the values per node and element, ISTRO the stroke interval, NLOADR and
// IE10FL the nodal-load records and their file flag. IERR 0, or -1 after a
// report "INLTI1" (label 7010).
void INLTI1(int IANAL, int IRUNCO, std::span<std::int32_t> IWA, std::span<std::int32_t> IPDYN,
            std::span<const std::int32_t> MPAR, std::span<std::int32_t> KEYPAR,
            std::span<const float> RKEY, std::span<const double> COORD, std::span<double> CURNOD,
            std::span<std::int32_t> IPAREG, std::span<float> RPAREG, std::span<const float> CONST,
            std::span<double> CONSTC, int NNODD, int NELF, int NELC, int& NSTEP, int IDISP,
            int IFORC, int ICURV, int IDAMP, double DT, int NVES, int NDOF, int NFVAL, int NCVAL,
            int ISTRO, int NLOADR, int IE10FL, int unit, int& IERR);

// The effective matrix of the scheme in SYSTIF (43), the load columns of
// unit prescribed values in PDLSTF (162) and the element matrices (end
// displacements to end forces, global axes) in VDISST (163), formed once at
// the static state from the arrays of the work array IWA; ISTCTL receives
// the words of the formation. Interface run (ISTCTL(16) = -1): VDISST is
// copied into EKT (114) and nothing is factorised; otherwise SYSTIF is
// factorised and TOLSOL is the singularity tolerance of the later
// solutions. IERR 0, or negative after a report "INLTI2": 1000 the
// formation, 2000 the factorisation (with the count of negative diagonal
// elements).
void INLTI2(std::span<std::int32_t> ISTCTL, std::span<std::int32_t> IWA,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> KEYPAR,
            std::span<const double> CONSTC, double& TOLSOL, int unit, int& IERR);

// The constant part of the step's right-hand side: SYLINC = -CURFOR + the
// load columns PDLSTF times the prescribed values DCOEFF of the constraints
// without masters (MPMCEQ gives each constraint's place in DCOEFF), copied
// into SCRTCH(1..NEQ); the remembered pass loads SCRTCH(NEQ+1 ..) cleared.
// IERR 0.
void LINRHS(std::span<const double> CURFOR, std::span<const double> DCOEFF,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MPMCEQ,
            std::span<double> SCRTCH, std::span<double> SYLINC, std::span<const double> PDLSTF,
            int unit, int& IERR);

// Solves step ISTEP at time TIME with the factorised matrix: each pass forms
// the step loads (DYFORC) at the load time, solves for the displacements at
// t + theta dt by equation and forms the end-of-step velocities and
// accelerations (VVELEN, VACCEN, VELOC). Hydrodynamic model 3 (ISTCTL(21))
// repeats the pass until the relative change of the loads at the nodes'
// translations is not above TOLLI, at most |ISTCTL(26)| + 1 passes; a
// negative ISTCTL(26) prints the history of every step. A load iteration
// that does not converge prints a warning and is no failure. CONSTC is
// array 131; KEYPAR, MPAR, RKEY arrays 15, 16, 60. IERR 0, or negative after
// a report "LINDY1" (label 1000).
void LINDY1(std::span<std::int32_t> IWA, std::span<std::int32_t> ISTCTL,
            std::span<const double> CONSTC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY, double TIME, int ISTEP,
            double TOLSOL, float TOLLI, LinearStepState& S, int unit, int& IERR);

// The step loads of one pass alone: DYNLOA (array 159) by equation, the
// hydrodynamic loads, the change of weight and the effective load of the
// mass and damping at load time TLOAD, as LINDY1 forms them. IERR 0, or
// negative after a report "LINDY1" (label 1000).
void linear_step_loads(std::span<std::int32_t> IWA, std::span<std::int32_t> ISTCTL,
                       std::span<const double> CONSTC, std::span<const std::int32_t> KEYPAR,
                       std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
                       double TLOAD, int ISTEP, LinearStepState& S, int unit, int& IERR);

// End of the step: with the Wilson method the end-of-step acceleration and
// velocity from those at t + theta dt (and the prescribed velocities); the
// start-of-step displacements RVACCD advanced, DYNDIS and ACCEL (global
// axes) of the step end, the start vectors taken over and the end vectors
// cleared, COORD = COODEF + DYNDIS. COEFF holds the prescribed
// displacements by constraint. IERR 0, or negative after a report "LINDY2"
// (label 1000).
void LINDY2(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> KEYPAR,
            std::span<const double> COEFF, std::span<const double> CONSTC, std::span<double> COORD,
            std::span<const double> COODEF, std::span<double> VVELST, std::span<double> VVELEN,
            std::span<double> VACCST, std::span<double> VACCEN, std::span<const double> PVPVEL,
            std::span<double> CVPVEL, std::span<const double> PVPACC,
            std::span<const double> CVPACC, std::span<double> DYNDIS, std::span<double> RVACCD,
            std::span<double> ACCEL, std::span<double> VELOC, std::span<const std::int32_t> IASKEW,
            std::span<const double> TSKEW, int unit, int& IERR);

// Element forces of the dynamic displacements into DELRES (KEYPAR(12)
// values per element): all KEYPAR(69) elements when IALL is at least 1,
// else the NELF elements of the force list NELFOR (word 4 of each 4-word
// entry). With consistent loads (KEYPAR(46) 1) a beam's end moments are
// those of the displacements less the fixed-end moments SMOM of the step's
// change of the Morison load from the static state (the weight and buoyancy
// carry none in the linear step, as in the static equilibrium). ISTEP below 1 prepares instead: the blocks
// of VDISST are turned into element axes (TRAMAT) and the section
// flexibilities AXFITE formed (CURFLX with the cross-section tables STFDAT
// at IPSTFD). IERR 0, or negative after a report "LINFOR" (label 1000); the
// element loop stops.
void LINFOR(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> DYNDIS, std::span<const double> ELRES, std::span<double> DELRES,
            std::span<const std::int32_t> NELFOR, int NELF, int IALL, int ISTEP,
            std::span<double> VDISST, std::span<const double> TRAMAT, std::span<double> AXFITE,
            std::span<const double> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const double> SMOM, int unit, int& IERR);

// LIST(n) = the vessel of node n (word 2 of its 10-word entry in TABLE) for
// the NNOD nodes that a vessel carries (word 1 = 2), else 0. IERR 0.
void VESNOD(int NNOD, std::span<const std::int32_t> TABLE, std::span<std::int32_t> LIST, int& IERR);

}  // namespace tendra
