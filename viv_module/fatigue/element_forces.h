// Local end forces of the line's elements from the VIV response: the axial
// force and the bending moments about local y and z at both ends, as
// complex amplitudes per element and response frequency, either through the
// element stiffness (VIVELF) or through the curvature (ELFCRV).
//
// Force records: 24 doubles per element number e (1..NEL) and response
// frequency k, at 24 ((k - 1) NEL + e - 1): six complex pairs of end 1 in
// the order of the local dofs, then six of end 2; pairs 1 (axial), 5
// (about y) and 6 (about z) are filled. Amplitude array: the moduli of
// those three at end 1 at 3 ((k - 1) NEL + e - 1), end 2 at the same place
// plus 3 NEL NFRQ. Time-series blocks (ELFCRV): three blocks of 4 NEL NFRQ
// values (axial force, signed y and z curvature), (re, im) at end 1 then
// end 2 at 4 ((k - 1) NEL + e - 1).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "viv_module/viv_analysis.h"

namespace tendra {

// The cross sections ELFCRV reads: per element its segment IASNC, per
// segment its record of NIDATS words in ISEGD (word 4: 1 constant EA, word 6:
// above 1 a moment-curvature table, word 7: 0 EI independent of pressure) and
// its first value MPCRS in CRSDAT (EA, then EI).
struct CrossSections {
  int NIDATS = 0;
  std::span<const std::int32_t> IASNC, ISEGD, MPCRS;
  std::span<const double> CRSDAT;
};

// End forces from the curvature array of CRVTRE: EA strain, and -EI, +EI
// times the curvatures at ends 1, 2 (w'' about y, v'' about z); the
// time-series blocks get the axial forces and the signed curvatures.
// ELEMENTS the line's element numbers, IDX and OMEGA (rad/s) the response
// columns and their frequencies, DIMS word 2 NEL and word 17 NFRQ. With
// IPRELF 1 the force table is printed. IERR -3 (label 7150) for a section
// of varying bending stiffness (pressure-dependent or tabulated), -2 (7100)
// for varying axial stiffness.
void ELFCRV(std::span<double> AMP, std::span<double> FORCES, std::span<double> SERIES,
            std::span<const double> CURV, std::span<const std::int32_t> DIMS,
            std::span<const std::int32_t> ELEMENTS, std::span<const std::int32_t> IDX,
            std::span<const double> OMEGA, const CrossSections& sections, int IPRELF, int lpri,
            int& IERR);

// N x N matrix A (by columns) transposed in place.
void TRASQM(std::span<double> A, int N);

// Scalar product of the first N components of X and Y, N taken in whole
// groups of three (3, 6, 9 or 12).
double DOTV12(std::span<const double> X, std::span<const double> Y, int N);

// The model arrays the stiffness route reads: MNPC from MPMNPC(e) on (the two
// nodes of element e), MADOF, MEQN, per element IASNC, its record of NREDAT
// values in RAELDA (length first) and its transformation matrix of the
// static state in TRANS (9 values by columns), per segment its NIDATS words in
// ISEGD (word 1: 1 cable, 2 beam) and NRDATS values in RSEGD (weight per
// length value 22, buoyancy value 23), node coordinates XYZ (3 per node, z
// vertical, water level at z = 0).
struct ElementForceModel {
  int NIDATS = 0, NRDATS = 0, NREDAT = 0;
  std::span<const std::int32_t> MNPC, MPMNPC, MADOF, MEQN, IASNC, ISEGD;
  std::span<const float> RSEGD;
  std::span<const double> RAELDA, TRANS, XYZ;
};

// Fixed-end moments of the static distributed load (weight, buoyancy of the
// submerged part) of elements 1..NELEM into EMOM, 6 values each (2, 3 about y
// and z at end 1, 5, 6 at end 2). IERR -1: a cable element (label 7000, with
// " ** Cable elements are not allowed ! **"), or a failure of WETFRC or
// ELCO12 (7020).
void FIXMOM(std::span<double> EMOM, int NELEM, const ElementForceModel& m, int lpri, int& IERR);

// Element e at response frequency k from response column RESP (NEQ complex
// values): TK the 144 values of T K with row j contiguous, EMOM its six
// fixed-end moments subtracted from the real moments; NDOF 12 (6 per node;
// with 3 per node only the axial forces are delivered).
void ELFSTF(int e, int k, std::span<const double> RESP, std::span<const double> TK,
            std::span<const double> EMOM, int NDOF, int NEL, int NFRQ, const ElementForceModel& m,
            std::span<double> FORCES, std::span<double> AMP);

// End forces through the element stiffness: SKGLOB the global stiffness of
// every element of the model (12 DOFCODE values each, the matrix by columns
// first), NELEM elements at the static state, turned into rows of T K;
// ELFSTF for every response frequency and line element, with no fixed-end
// moments taken off (a response amplitude carries no static load; FIXMOM
// runs for its refusal of cables).
// DOFCODE is the model's dof code (3 per node gives 6 element dofs). With
// IPRELF 1 the force table is printed. IERR -1 (label 7000) after a
// failed FIXMOM.
void element_forces_by_stiffness(std::span<double> AMP, std::span<double> FORCES,
                                 std::span<const double> RESPONSES, int NEQ,
                                 std::span<const double> SKGLOB, int NELEM, int DOFCODE,
                                 std::span<const std::int32_t> DIMS,
                                 std::span<const std::int32_t> ELEMENTS,
                                 std::span<const std::int32_t> IDX, std::span<const double> OMEGA,
                                 const ElementForceModel& m, int IPRELF, int lpri, int& IERR);

// The global stiffness matrices of all elements of the rebuilt model at
// its static state, from the frequency-domain formation of DYFORM: 12 times
// the dof code values per element. IERR: the formation's status.
void viv_element_stiffness(VivAnalysis& r, std::vector<double>& SK, int& IERR);

// The force table of IPRELF 1: per response frequency the six amplitudes of
// every element along the line.
void print_element_forces(std::span<const double> AMP, std::span<const std::int32_t> DIMS,
                          std::span<const std::int32_t> ELEMENTS, std::span<const std::int32_t> IDX,
                          std::span<const double> OMEGA, int lpri);

}  // namespace tendra
