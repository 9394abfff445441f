// Liquid slugs travelling up the main riser line (MRL) in the nonlinear time
// loop: the set-up (INISLG) with the MRL checks (SLGDIM) and element list
// (SLGMRL), the initial slug state (SLGINI) and its density law, the arc lengths
// of the MRL on the current geometry (SLGLEN), the slug kinematics of a step
// (SLGPOS), and the loads of the fluid in one element portion: its
// consistent mass and inertia (SLGMAS), its weight and the centrifugal force
// of the flow in the curved pipe (SLGFLV); their assembly for one portion
// (SLGEF1) and the flow loads of a pass (SLGEFF).
//
// Sizes: U elements of the MRL, N slug cycles, u sub-slugs a cycle.
// Positions are arc lengths along the MRL from its first node; a slug below
// the MRL start has negative positions.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Words of one cycle in ISLUG (velocity flag, density flag, u, state 0
// waiting / 1 in the riser / -1 finished) and DPSLUG (entry time, length L,
// mass per length m0, initial velocity vi, VSPEC, EXPV, B, C, ZREF).
inline constexpr int kSlugCycleInts = 4;
inline constexpr int kSlugCycleReals = 9;
// Words of one sub-slug in STASLG: centre at the start of the step, rear,
// front, velocity, current centre, mass per length.
inline constexpr int kSubSlugWords = 6;

// Numbered arrays of the slug model.
enum SlugArray : int {
  kSlugDanlen = 187,
  kSlugIslug = 188,
  kSlugDpslug = 189,
  kSlugStaslg = 190,
  kSlugMrelno = 234,
  kSlugSlgres = 235,
  kSlugIcnslg = 236
};

// The element and line tables the MRL checks read: segment records IASEDA
// (NWSEG words, word 1 the element kind, words 2 and 3 the first and last
// element), IASNC (negative for connectors), LINFEM (first and last element
// per line), element data RAELDA (NWEL doubles, word 1 the length); for a
// standard system the main-riser segments MRLINE (IRIGEO(1) entries), else
// the MRL records (array 365, 4 words: number, reference end, first and last
// position in the signed element list LELEM, array 367).
struct RiserTables {
  std::span<const std::int32_t> IASEDA;
  int NWSEG = 0;
  std::span<const std::int32_t> IASNC, LINFEM;
  int NLINES = 0;
  std::span<const double> RAELDA;
  int NWEL = 0;
  std::span<const std::int32_t> MRLINE;
  int NMRSEG = 0;
  std::span<const std::int32_t> MRLDES, LELEM;
};

// Slug-flow set-up before the time loop from the E6 values E6I (four
// integers) and E6R (five reals, three more with variable density, two more
// with variable velocity): checks the model and the MRL, defines and books
// DANLEN, ISLUG, DPSLUG, STASLG, MRELNO, SLGRES and ICNSLG in IWA and fills
// them on the static geometry (array 40). IERR -1 (or the status of a
// check) after a report under "INISLG" (1000) and the NOTE lines.
void INISLG(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> E6I, std::span<const float> E6R, int unit, int& IERR);

// Checks the MRL of a system of type KEY18 (KEYPAR(18); 5 reads the first
// MRL record, the others MRLINE): every element a beam, none reversed, no
// connector. U the number of its elements, ELMIN the shortest length.
// IERR -1 (bar element, reversed element) or -2 (connector) after a report
// under "SLGDIM" (3000).
void SLGDIM(const RiserTables& t, int KEY18, int& U, double& ELMIN, int unit, int& IERR);

// The elements of the main-riser segments of a standard system in flow
// order, connectors left out and none twice, into MRELNO; the count.
int SLGMRL(const RiserTables& t, std::span<std::int32_t> MRELNO);

// Initial slug state from the E6 values (E6I: interruption, density flag,
// velocity flag, cycles; E6R: entry time, L, m0, vi, cycle time, then Zs,
// Mz, ZREF with variable density, then VSPEC, EXPV with variable velocity)
// for N cycles of u sub-slugs on an MRL of U elements: every cycle waits
// just below the MRL start. Fills ICNSLG (U, N, u), DPSLUG (B and C left 0),
// STASLG, SLGRES (zeros) and ISLUG.
void SLGINI(std::span<const std::int32_t> E6I, std::span<const float> E6R, int N, int u, int U,
            std::span<double> DPSLUG, std::span<double> STASLG, std::span<double> SLGRES,
            std::span<std::int32_t> ISLUG, std::span<std::int32_t> ICNSLG);

// Density law m(z) = B (z - ZREF)^C of the N cycles (DPSLUG words 7 and 8)
// through m0 at ZB, the height of the MRL start, and MZ at the specified
// height ZS. IERR -1 with a report under "INISLG" (1000) when ZB and ZS
// give no law (equal heights, or a height not above ZREF).
void slug_density_law(std::span<double> DPSLUG, int N, double ZB, double ZS, double MZ, int unit,
                      int& IERR);

// DANLEN(1..U+1): arc length at the start of each MRL element MRELNO(k) on
// the nodes COORD (three a node), DANLEN(U+1) the MRL length; ZLOW the
// lowest node height met (1.0e12 for no element).
void SLGLEN(std::span<const std::int32_t> MRELNO, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const double> COORD, int U,
            double& ZLOW, std::span<double> DANLEN);

// Slug kinematics of the pass IPASS (0 the predictor, which takes the
// current centres as the step's start) at time T with step DT: positions,
// velocities, lengths and masses of the sub-slugs of the cycles that have
// entered, SLGRES (rear and front of each cycle) and the cycle states.
// IERR -1 with a report under "SLGPOS" (1000) when a slug centre with
// variable density lies at or below ZREF; the update ends there.
void SLGPOS(int IPASS, int u, int N, int U, double T, double DT, std::span<std::int32_t> ISLUG,
            std::span<const double> DPSLUG, std::span<double> STASLG, std::span<double> SLGRES,
            std::span<const double> DANLEN, std::span<const std::int32_t> MRELNO,
            std::span<const double> COORD, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, int unit, int& IERR);

// Consistent 12 x 12 mass EM (by columns, global axes, times the scale S
// when S is not 1) of the mass per length DM over the portion XA..XB of an
// element of length LE with direction cosines T (3 x 3 by columns, global
// to local), and the inertia vector FI = EM ACC with the element's 12 global
// nodal accelerations ACC. IERR the status of the change of axes.
void SLGMAS(double S, double DM, double LE, double XA, double XB, std::span<const double> ACC,
            std::span<const double> T, std::span<double> EM, std::span<double> FI, int unit,
            int& IERR);

// Weight FW and centrifugal force FC (12 values each, global axes) of flow
// of mass per length M and velocity V in the portion XA..XB of an element of
// length LE whose contents M C the model already carries; S the scale and G
// RKEY(6), so the weight is that of RKEY(1) = S G; KAPPA the element's
// four curvature results (DELRES words 9 to 12).
void SLGFLV(double S, double G, double XA, double XB, double LE, double M, double V, double MC,
            std::span<const double> KAPPA, std::span<const double> T, std::span<double> FW,
            std::span<double> FC);

// What the flow loads of a pass read and change: the model's key words,
// the Newmark constants CONSTC, the topology and assembly tables, the
// element data, the current state, the system matrix SYSTIF (MSOL its
// skyline pointers) and the vectors RINT and RVOL, the slug arrays, the
// MRL tables 365 and 367, and the segment of each element (IASNC) with the
// segment data (RASEDA, KEYPAR(3) words a segment) of imported flow.
// MISSING names the first array a model lacks, SLUG_MISSING the first slug
// array.
struct FlowLoadModel {
  std::span<const std::int32_t> KEYPAR, MPAR;
  std::span<const float> RKEY;
  std::span<const double> CONSTC;
  std::span<const std::int32_t> MNPC, MPMNPC, MADOF, MEQN, MPMCEQ, MCEQ;
  std::span<std::int32_t> MSOL;
  std::span<const double> COEFF, RAELDA, COORD, TRAMAT, VELOC, ACCEL, DELRES;
  std::span<double> SYSTIF, RINT, RVOL;
  std::span<double> DANLEN, STASLG, SLGRES;
  std::span<const double> DPSLUG;
  std::span<std::int32_t> ISLUG;
  std::span<const std::int32_t> MRELNO, ICNSLG, MRLDES, LELEM, IASNC;
  std::span<const float> RASEDA;
  int missing = 0, slug_missing = 0;
};

// The flow-load model of the arrays in IWA.
FlowLoadModel flow_load_model(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
                              std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
                              std::span<const double> CONSTC);

// Loads of fluid of mass per length M, velocity V, over the contents MC the
// model carries, in the portion XA..XB of element E: CONSTC(2) times its mass
// into SYSTIF when step word 3 is set, its weight into RVOL when step word 7
// (the volume forces formed in the pass) is set and into RINT otherwise, its
// inertia (with the predictor's effective load in pass 0) and centrifugal
// force into RINT. IERR -1 after a report under "SLGEF1" (7000) for a model with
// skew-system nodes, -2 for a failed assembly (7020 matrix, 7040 vectors).
void SLGEF1(int E, double M, double V, double MC, double XA, double XB,
            std::span<const std::int32_t> ISTCTL, const FlowLoadModel& f, int unit, int& IERR);

// Flow loads of the pass of step control record ISTCTL at time T with step
// DT: word 27 1 or -1 moves the slugs and loads the portions they cover, and
// becomes -1 once every slug has left the MRL; 2 loads every element of the
// main riser lines with the imported flow of time T (read forward in the
// predictor, word 9 = 0). IERR -11 (MRL below ZREF, label 7011) or -1
// (label 7000) after a report under "SLGEFF".
void SLGEFF(std::span<std::int32_t> ISTCTL, const FlowLoadModel& f, double DT, double T, int unit,
            int& IERR);

}  // namespace tendra
