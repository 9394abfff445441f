// The static-path force summation of a rigid body (FORESS) and its
// retardation force (FORETS). FORESS evaluates every force model the body's
// switches select at the body's current state and files each result under
// its force component (force_components.h), into its vector of the force
// block FRCBLK and, for elements, into the element-result store. It serves
// the static iterations (call mode 2) and the stiffness perturbation (call
// mode 1, without the velocity-dependent terms). Single precision, forces
// in body axes about the body origin.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "bodies/compartments/tank_liquid.h"
#include "bodies/forces/positioning_system.h"

namespace tendra {

// One item of a body: its integer and real records (word 1 first).
struct ItemRecords {
  std::span<std::int32_t> I;
  std::span<float> R;
};

// A drift-coefficient table of one degree of freedom: NFRQ frequencies by
// NDRDIR directions.
struct DriftTable {
  int NDRDIR = 0, NFRQ = 0;
  std::span<const float> DRDIR, FREQ, TABLE;
};

// A coefficient table of the wind or current models: NDIR directions, the
// interpolation method and the table as the model takes it.
struct CoefficientTable {
  int NDIR = 0;
  int METHOD = 1;
  std::span<const float> TABLE;
};

// The distributed hydrodynamic elements of a body as FODHF takes them.
struct DhfBodyData {
  std::span<const std::int32_t> KDHF, KNODE, GROUPS, IDX;
  std::span<const float> RDHF, TABLES, TDHF;
  int NGROUP = 0;
};

// The sea of the run as the wave set-up and the drift model take it: the
// regular set IREW (NREW components by rows) or the irregular set IIRW
// (record IRW, parameters PAR, main direction and spreading SPREAD).
struct StaticSea {
  int IREW = 0, IIRW = 0, NREW = 0;
  std::span<const float> REGULAR;
  std::span<const std::int32_t> IRW;
  std::span<const float> PAR, SPREAD;
  int IMETH = 1;
};

// Body IBDY's entries of the body-system description and its state slices.
struct StaticBody {
  std::span<const std::int32_t> IRBDY;  // the body's IRBDY record (word 1 first)
  int IGRAV = 0;                        // IKBDY word 9: gravity on when positive
  int MOTMOD = 1;                       // 1 six degrees of freedom, 2 three
  int IKINP = 0;                        // IKBDY word 101, the kinematic force's option P
  std::span<const float> COG;           // 3
  float MASS = 0.0F;                    // RMAS word 1
  // Tank liquid.
  BodyTanks TANKS;
  int NTDM = 0, NPMAX = 0;
  std::span<int> ITDM;
  std::span<float> RTDM;
  std::span<const float> DIAG;  // diagonal damping coefficients (6)
  // Retardation: NRET kernel entries of 4 integers, the kernel values (the
  // first is the sampling interval) and the memory length (printed only).
  int NRET = 0;
  std::span<const std::int32_t> KRET;
  std::span<const float> RETV;
  int MRET = 0;
  std::span<const float> STIF;        // 6 reference values and K (36)
  std::span<const float> DMPL, DMPQ;  // 36 each
  std::span<const float> WICO;        // the body's wind entry from its reference height on
  CoefficientTable WIND;              // the table after the reference height
  CoefficientTable CUR1, CUR2;        // the two current parts
  int IYAW = 0;
  DhfBodyData DHF;
  std::array<DriftTable, 6> DRIFT;  // option 1's coefficients per degree of freedom
  std::span<const float> DRSPEC;    // specified drift: bases 1-6, rates 7-12, heading 18
  int NWADD = 0;
  std::span<const float> WADD;  // drift-damping table (periods then 6 columns)
  // Small bodies: IKBDY words 69 and 90-93, the RSML entry.
  int NDEP = 0, ISURF = 0, ISOIL = 0, NPEN = 0, NPEN2 = 0;
  std::span<float> RSML;
  std::span<const ItemRecords> SPEC, EXT;
  std::span<float> EXTSLICE;              // real slice FOEXT hands its routine
  PositioningSystem POS;                  // elements, thrusters, dynamic positioning
  int IDP = 0;                            // dynamic-positioning flag of the body
  std::span<const float> LINES;           // mooring-line force sum (6)
  std::span<float> MASBDY;                // 108
  std::span<float> STATE, VELLOC, GAMMA;  // 12, 6, 9 of the body
};

// What FORESS shares over all bodies of one evaluation.
struct StaticSystem {
  // The work-array views and start table (external forces, couplings and
  // the storage module reach their data through them; empty in tests that
  // do not use those models).
  std::span<std::int32_t> IWA;
  std::span<float> RWA;
  std::span<double> DWA;
  std::span<const std::int32_t> IPDMS;
  std::span<const std::int32_t> KCTRL;  // body-system dimension array
  int NBDY = 1, NFCOMP = 27;
  int NIKBDY = 0;
  std::span<const std::int32_t> IKBDY;
  float GRAV = 9.81F, RHOW = 1.025F, RHOA = 0.00125F, DEPTH = 0.0F;
  std::span<const float> RWINPA;  // wind conditions, 7 reals each
  StaticSea SEA;
  // All bodies: STATE, VELLOC, GAMMA and zero accelerations.
  std::span<float> STATE, VELLOC, GAMMA, ACC;
  // Coupling elements: the tables FOCPL takes and each body's elements.
  std::span<std::int32_t> KCPL, KJNT;
  std::span<float> RCPL, RJNT, RPNT, CPLWRK;
  std::span<const std::int32_t> KPNT, RANGES;
  int NIRBDY = 0;
  std::span<const std::int32_t> IRBDY;                     // all bodies
  std::span<const std::int32_t> MOTMOD;                    // all bodies
  std::span<const std::span<const std::int32_t>> CPLLIST;  // element numbers per body
  std::span<float> FCOMP;                                  // NFCOMP x 6 per body
  // Element-result store: 7-real records; per body 7 integers, the word of
  // its first record and the counts of couplings, positioning elements,
  // thrusters, a fourth group (the mooring lines), specified and external
  // forces.
  std::span<float> ELRES;
  std::span<const std::int32_t> ELIDX;
};

// The call values of FORESS.
struct StaticSumCall {
  int IDEBUG = 0;  // 1 forces print level 3
  int ITANK = 0;   // the caller's tank integer (0; the echo switch is switch 7)
  int IBDY = 1;
  float TIME = 0.0F, DT = 1.0F;
  int ITER = 0;                      // 0 in the first iteration of a static step
  int MODE = 2;                      // 2 static iterations, 1 stiffness perturbation
  std::array<int, 2> KEEP = {0, 0};  // kept by the caller; KEEP[0] >= 1 prints the couplings
  int LECHO = 0;                     // output unit of the tank-liquid model
};

// Sums the forces of body CALL.IBDY into FRCBLK (18 doubles), STIFF (the
// 36-value work matrix the hydrostatic stiffness is copied into), FCOMP
// (zeroed at body 1) and the element-result store. Print level from
// "FORESS" in the print switches (3 with CALL.IDEBUG = 1). IERR -1 after a
// failed model, reported as "FORESS" with the label of its step; the
// status STADP and FOTHR leave is passed on unreported.
void FORESS(const StaticSumCall& CALL, StaticSystem& SYS, StaticBody& B, std::span<double> FRCBLK,
            std::span<float> STIFF, int NRPRI, std::span<const std::string> NAMES,
            std::span<const int> LEVELS, int LUNIT, int& IERR);

// Static retardation force F (6) of N kernel entries (IDX 4 integers each:
// output j, input i, -, value m) over the kernel values K (K(1) = dt):
// F(i) -= K(m) VELLOC(j) 4 dt. MRET is printed only.
void FORETS(int N, std::span<const std::int32_t> IDX, std::span<const float> K, int MRET,
            std::span<const float> VELLOC, std::span<float> F, int NRPRI,
            std::span<const std::string> NAMES, std::span<const int> LEVELS, int LUNIT, int& IERR);

// What FORESS keeps between calls: the characteristic period of the wave
// set-up and its two indices.
struct StaticSumRecord {
  float TP = 0.0F;
  int index1 = 1, index2 = 1;
};
StaticSumRecord static_sum_record();
// Test hook: the record back to its start.
void static_sum_reset();

}  // namespace tendra
