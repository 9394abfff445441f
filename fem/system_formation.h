// The system matrix and load vector of one equilibrium iteration (DYFORM) and
// the pieces around it: the final right-hand side from the global load
// vectors, the damping of a time-domain VIV coupling, and the rebuild of the
// equation system after a change of the contact topology.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "fem/seafloor_contact.h"
#include "fem/stress_strain_beam.h"
#include "seafloor/contact_assembly.h"

namespace tendra {

// R := C1 V2 + C2 V1 + C3 V3 + V4 over N values. IERR := 0.
void EFFLOD(double C1, double C2, double C3, int N, std::span<const double> V1,
            std::span<const double> V2, std::span<const double> V3, std::span<const double> V4,
            std::span<double> R, int unused, int& IERR);

// Adds the VIV damping matrix CV (skyline profile of the system matrix SM)
// to the system as the element damping of the Newmark step: SM += c1 CV with
// c1 entry 1 of the integration constants CONST, and, unless IMATRIX is set,
// the load vector B += CV (c5 v + c6 a) with the nodal velocities VEL and
// accelerations ACC over the free dofs. W is a work vector of 2 NEQ values.
// IERR 0, or -1 (label 1100) when the matrix product fails.
void ADDVDMP(std::span<const std::int32_t> MPAR, int IMATRIX, std::span<double> SM,
             std::span<double> B, std::span<const double> CV, std::span<const double> VEL,
             std::span<const double> ACC, std::span<const double> CONST,
             std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MSKY,
             std::span<double> W, int unit, int& IERR);

// Rebuilds the equation system after a change of the contact topology (KEEP
// 0: arrays 323, 43 and 25 are released first; KEEP 1 at the first set-up):
// MPRASS in the free region of the work array IWA, then array 25 (MSKY)
// where the set-up wrote it and arrays 43 and 323 with MPAR(12) doubles.
// IADR receives the new start positions of 25, 43 and 323; system control
// word 76 the set-up length. IERR 0, -2 (label 7667) set-up failed, -4
// (7669) array release or definition failed, -5 (7670) MSKY misplaced.
void ADMPRASS(int KEEP, std::span<std::int32_t> ICTRL, std::span<std::int32_t> IWA,
              std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
              std::span<const std::int32_t> MADOF, std::span<std::int32_t> MPAR,
              std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> MPMCEQ,
              std::span<std::int32_t> MEQN, std::span<const std::int32_t> MNPEX,
              std::span<const std::int32_t> MSC, std::span<std::int32_t> IADR, int unit,
              int& IERR);

// The contact elements handed to CNTADD: the model tables, the number NC of
// contact elements, their records (20 values each) and results (12 each),
// the roller resultants, the nodal increments, the static load factors of
// roller, tensioner and pipe-in-pipe loads, and the selectors (words 5 and 6
// of array 351) of the loads that also go to the saved-load vector.
struct ContactElements {
  const ContactModel* model = nullptr;
  int NC = 0;
  std::span<double> REC, RESULT;
  std::span<float> ROLRES;
  std::span<const double> INC;
  double dt = 0.0, fR = 1.0, fT = 1.0, fP = 1.0;
  int tensioner_selector = 0, general_selector = 0;
};

// The arrays of a run coupled with vessel bodies that the body terms read
// beside DYFORM's own: the coupling record of each coupled body (IQAVBO,
// array 329, eleven words each), its 3 x 3 orientation (TINBOD, 330), its
// six additional static stiffness values (SISIK, 339), the static body-load
// store (352, twelve values each), and the body-system work array (331) with
// the start table of its body arrays (332).
struct CoupledRunArrays {
  std::span<const std::int32_t> IQAVBO;
  std::span<const double> TINBOD;
  std::span<const float> SISIK;
  std::span<double> BODYLOAD;
  std::span<std::int32_t> IWORK;
  std::span<std::int32_t> IPDMS;
};

// The coupled-run arrays as the work array IWA holds them now; a view is
// empty for an array without storage.
CoupledRunArrays coupled_run_arrays(std::span<std::int32_t> IWA);

// Everything DYFORM reads and fills, named after its argument list.
struct FormationModel {
  std::span<std::int32_t> IFOCTL;        // formation control record (words 15, 36 written)
  std::span<const std::int32_t> ICTRL;   // system control words
  std::span<const std::int32_t> MPAR, MNPC, MPMNPC, MADOF, MEQN, MPMCEQ, MCEQ, IASNC, INOCOM;
  // Node-component real records (RNOCOM, 21 values each, beside INOCOM's
  // three words): the bodies at segment ends and the connector bodies. A
  // model without them forms its elements with no body terms.
  std::span<const float> RNOCOM;
  std::span<std::int32_t> MSTRUC;        // skyline pointers (or the sparse structure)
  std::span<const double> TCEQ;          // constraint coefficients
  std::span<const std::int32_t> ISEGD;   // segment records, NIDATS words each
  std::span<const float> RSEGD;          // segment real records, NRDATS values each
  std::span<const std::int32_t> MPCRS;   // first cross-section value of each segment
  std::span<const double> CRSDAT;
  // Connectors: the attachment table (two elements a slot), the ball-joint
  // rotation codes (three a joint), the flex-joint records (six a joint,
  // word 6 the joint's first value in FDATA) and states (four a joint).
  std::span<const std::int32_t> ICONAT, IROT, IFLX;
  std::span<const double> FDATA;
  std::span<double> FSTATE;
  std::span<double> ELDAT;               // NREDAT values per element
  std::span<const double> XREF, DISP, XCUR, VEL, ACC;
  std::span<const float> RKEY;           // seafloor and environment record
  SeafloorGrid grid;
  std::span<std::int32_t> ISTHOR;
  std::span<float> ELONG;
  std::span<const double> DISPREF;
  std::span<double> CONTACT;             // seafloor contact results, 66 per element
  std::span<const double> AXF, STATV;    // per-element values (arguments 29 and 18)
  std::span<double> TRANS, ELRES;
  std::span<std::int32_t> IHFLAG;
  std::span<double> STA, STB;
  std::span<const std::int32_t> IPAIR;   // per element: hydrodynamic index, coefficient start
  // Beams with a tabulated bending hysteresis (the memory option): per
  // element the start of its direction states in HSTATE (array 377, the
  // working states) and of its directions in HDIR (array 376), 0 without
  // memory; empty when the model has none.
  std::span<const std::int32_t> MEMPOS;
  std::span<double> HDIR, HSTATE;
  std::span<const double> COEF;          // ten coefficients per element
  std::span<double> SKSLOT, MSLOT, FSLOT, CSLOT;  // retained element matrices
  std::span<double> SM, B, V2, V3, MASS, BODYF, SAVED;
  std::span<const double> CONST;         // integration constants
  // The bending-stiffness factor of the beams (the static load step's BEND
  // factor; 1.0 elsewhere), the time and the ramp factor of the waves.
  double caller_value = 1.0, time = 0.0, ramp = 1.0;
  std::span<const std::int32_t> LINI, LELEM;  // MRL tables for HYDPRE
  std::span<const float> LINR;
  int NLIN = 0;
  std::span<const std::int32_t> IASKEW;
  std::span<const double> TSKEW;
  SoilContactData soil;                  // IBTANG 2
  Crs0Data crs0;                         // stress-strain beams
  // 3-D bottom springs: six integers per spring, their real blocks.
  std::span<const std::int32_t> ISPRIN;
  std::span<const double> RSPRIN;
  std::span<double> DRAG;                // drag-chain records (3 N + 16 values each)
  // Water velocity at the nodes (3 per node) for the flow loads of a static
  // iteration (word 6); empty when there is no current.
  std::span<const double> FLOW;
  // Fluid velocity relative to the structure and water acceleration at the
  // nodes (3 per node) for the hydrodynamic loads of a time step, and the
  // surface elevation at the nodes (1 per node); empty when not given.
  std::span<const double> RELVEL, WACC, SURF;
  // The current at the nodes (3 per node) of a time step, whose Morison
  // load on the structure at rest the static equilibrium balanced without
  // end moments; empty when there is no current.
  std::span<const double> CURRENT;
  ContactElements contact;               // roller, tensioner, tubular, pipe-in-pipe
  CoupledRunArrays coupled;              // vessel bodies (system control word 71)
  // CRS5 general cross sections (segment word 16 their number g): starts of
  // g's counts in IPOFLO and of its table in RPOFLO (IPPOFL, 2 per section).
  std::span<const std::int32_t> IPPOFL, IPOFLO;
  std::span<const float> RPOFLO;
  // Regular-wave control words and parameters (arrays 133, 134) that the
  // surface-crossing elements evaluate per integration point.
  std::span<const std::int32_t> WCTRL;
  std::span<const float> WPAR;
  // The factor on the current profile that the surface-crossing and net
  // sections evaluate at their points: the analysis' current factor, as on
  // the nodal current.
  float current_factor = 1.0f;
};

// Words of a formation control record.
inline constexpr int kFormationWords = 60;

// A formation control record with every word 0 except word 10, the
// connector release selector, which is -1 (no ball joint released).
std::vector<std::int32_t> formation_record();

// The coupled-body terms of a coupled run (registered by the body layer):
// adds the bodies' stiffness, mass and damping couplings and forces to the
// formed system. Returns the status.
using CoupledBodyTerms = std::function<int(const FormationModel&, int unit)>;
void register_coupled_body_terms(CoupledBodyTerms terms);

// Forms the system matrix and load vector of one equilibrium iteration in the
// formation mode of IFOCTL(1). IERR 0, or negative after a report under
// "DYFORM" (7000 a called routine, 7010 ELEXPA, 7020 MADDEM, 7040 ADDEV7).
void DYFORM(const FormationModel& m, int unit, int& IERR);

}  // namespace tendra
