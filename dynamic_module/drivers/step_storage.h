// The storage of one time step's responses: STORAL decides which responses
// fall due at the step, updates the envelope statistics inside the envelope
// window, and hands each due response to its step writer of the results
// subsystem (one array per stored step on the dynamic result file) and to
// its export writer.
#pragma once

#include <cstdint>
#include <span>

#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/drivers/result_storage_setup.h"

namespace tendra {

// The responses of the step and the buffers they are stored through.
struct StepResponses {
  // Node vectors: XCUR nonlinear the current positions (NVN values per node),
  // linear the dynamic displacements by equation, IEQPTR giving each node's
  // first equation; XSTAT the reference positions (NVN values per node),
  // whose first three per node are also the statistics' static values.
  std::span<const double> XCUR, XSTAT;
  std::span<const std::int32_t> IEQPTR;
  int NVN = 0;
  // Element result records (NRF doubles per element), current and static,
  // and the element transformation matrices (9 per element).
  std::span<const double> ECUR, ESTAT;
  int NRF = 0;
  std::span<const double> TRACON;
  // Contact results per item (6) and per point (4), with their static
  // counterparts.
  std::span<float> ITEMS, POINTS;
  std::span<const float> ITEMS0, POINTS0;
  int NITEM = 0, NPOINT = 0;
  // One-step buffers (arrays 161, 165, 167).
  std::span<float> DISP, FORCE, CURVE;
  // What the export writers read besides: the nodal coordinates of the step
  // (3 per node), the property sets (NWP words each, IPROP the set of each
  // element), the contact records (12 doubles each) of the NCP entries of
  // the contact list CONLST (7 words each, word 1 the record + ICOFF), and
  // the stress points (IPPT two words per element, PTREC 25 doubles each).
  std::span<const double> COORD;
  std::span<const std::int32_t> PROP, IPROP;
  int NWP = 0;
  std::span<const double> CONREC;
  std::span<const std::int32_t> CONLST;
  int ICOFF = 0, NCP = 0;
  std::span<const std::int32_t> IPPT;
  std::span<const double> PTREC;
  // KEYPAR: word 60 contact groups, 95 stress-strain storage, 102 contact
  // export.
  std::span<const std::int32_t> KEYPAR;
  // Envelope statistics of all NNODS nodes and NELS elements (STAWIN).
  std::span<double> SNOD, SELE;
  int NNODS = 0, NELS = 0;
};

// The export files: format codes (0 none, 1 ASCII, 2 binary) of
// displacements, forces, curvatures and transformation matrices (IELTFM),
// and the contact-export flag of the driver (above 1: no contact export
// here). The writers take their units from the installation parameters.
struct StepExports {
  int IDISF = 0, IFORF = 0, ICURF = 0, IELTFM = 0, ICNTX = 0;
};

// The export files of a time-domain run, opened before its first step over
// the work array IWA: the format codes that the storage groups E3, E4 and E5
// of the dynamic input ask for (arrays 101 and 103), PREPF with the run code
// IRUNCO (2: a restart, whose files go on after their old records) and the
// control arrays 15 and 132, and the exports that STORAL then makes: a kind
// whose responses L stores (interval at least 1). IERR: PREPF's status.
StepExports set_up_step_exports(std::span<std::int32_t> IWA, const StorageLayout& L, int IRUNCO,
                                int IANAL, int unit, int& IERR);

// The stroke: E7 indicator, its node and lines, the line model and
// coordinates CALSTR needs, ASK 1 when the driver wants the stroke at this
// step (its stroke state), the stroke buffer and state.
struct StepStroke {
  int ISTIND = 0, ISTRND = 0, NLINST = 0, NW = 0, ASK = 0;
  std::span<const std::int32_t> LINST, LINTAB, MNPC, ELIST;
  std::span<const double> RAELDA, A, B, C, CONSTC;
  std::span<float> STRBUF;
  std::span<double> STATE;
};

// The stroke of a run whose storage layout is L, set up over the work array
// IWA alike for both methods: the lines of group E7 (the input words, which a
// restart gets back from its basis run's dump), the element list (array 18),
// the node list (17), the line table (51), the element records (30, NW of
// KEYPAR), the step's coordinates A (138), the static coordinates B and C
// (40), the time constants (131) and the stroke buffer (196). A linear run
// takes the shortening of the lines' vertical extent as the step's lateral
// offsets tilt their static chords, a nonlinear one the rise of the stroke
// node from its static place. ISTIND 0 when L stores no stroke; ASK 0.
StepStroke step_stroke(std::span<std::int32_t> IWA, const StorageLayout& L);

// Writes the stroke buffer (array 196 of IWA, 2 values per stored stroke step
// of NSTEPS) to the dynamic result file behind the last second contact array
// of layout L, where a restart reads it back. Nothing when L stores no
// stroke. IERR: PUTRAR's status.
void put_stroke_array(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
                      std::span<std::int32_t> MPFDYN, const StorageLayout& L, int NSTEPS, int unit,
                      int& IERR);

// Step ISTEP at TIME of an analysis ITDMET (1 linear, 2 nonlinear): LISTD,
// LISTF, LISTC the selection lists (4 words per item), NDOF, NF, NK the
// values per node, force element and curvature element, [T1, T2] the
// envelope window, ISTAT the statistics step counter (STAWIN's), IPDYN the
// control array (intervals in words 1, 4, 7, 32; counts in 3, 6, 9). The
// counters KDISP, KFORC, KCNT1, KCNT2, KCURV start at the bases of
// StorageLayout and are increased before each array. IERR 0, or negative
// after the failing writer's report (a step writer's, or an export writer's
// naming its unit) and "STORAL" (label 0); the sequence stops at the first
// failure.
void STORAL(int ISTEP, double TIME, int ITDMET, std::span<const std::int32_t> LISTD,
            std::span<const std::int32_t> LISTF, std::span<const std::int32_t> LISTC, int NDOF,
            int NF, int NK, double T1, double T2, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int& KDISP, int& KFORC, int& KCNT1, int& KCNT2,
            int& KCURV, StepResponses& R, int& ISTAT, std::span<const std::int32_t> IPDYN,
            const StepExports& X, StepStroke& S, int unit, int& IERR);

// The writers STORAL calls, as one record of routines. The results
// subsystem's routines are the default; a test replaces them with recording
// writers and puts the defaults back with reset_step_writers().
struct StepWriters {
  decltype(&STORDI) stordi = &STORDI;
  decltype(&STORFO) storfo = &STORFO;
  decltype(&STORCU) storcu = &STORCU;
  decltype(&STORCP) storcp = &STORCP;
  decltype(&CALSTR) calstr = &CALSTR;
  decltype(&ASCDIS) ascdis = &ASCDIS;
  decltype(&ASCFOR) ascfor = &ASCFOR;
  decltype(&ASCCNT) asccnt = &ASCCNT;
  decltype(&ASCTRA) asctra = &ASCTRA;
  decltype(&ASCCUR) asccur = &ASCCUR;
  decltype(&ASCSST) ascsst = &ASCSST;
};
void set_step_writers(const StepWriters& writers);
void reset_step_writers();

}  // namespace tendra
