// HLA_STATE: the data of the HLA co-simulation and of the visualisation
// export of a run: the fields that the reader of the group HLA COMMSPEC
// (INPHLA) fills, the handles, object handles and counts of the set-ups
// (INIHLA, INIVIS), the slender-system export arrays and the factors and
// steps that the per-step import and export (HLAGET, HLAPUT) work from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tendra {

// Names of the group's texts and objects: blank-padded to this length.
inline constexpr int kHlaNameLength = 120;

struct HLA_STATE {
  std::string HOSTNM = std::string(kHlaNameLength, ' ');  // "file://" first: file-mode federate
  int IPORT = 0;
  std::string FEDNAM = std::string(kHlaNameLength, ' ');
  std::string FDRNAM = std::string(kHlaNameLength, ' ');
  bool LVISEX = false;  // slender-system export
  int NIMPB = 0;        // imported bodies
  int NEXPF = 0;        // exported forces
  int NSEGV = 0;        // segment-length variations
  int NEXPB = 0;        // exported bodies
  int IVMINT = 0;       // vessel-motion interpolation; negative: motions from unit 57

  // The lists: absent until the group allocates them (only for a positive
  // count), one entry per card read.
  std::optional<std::vector<std::string>> IMPNAM;
  std::optional<std::vector<std::int32_t>> IMPVES;
  std::optional<std::vector<std::string>> FORNAM;
  // Line, segment, local element, end (negative: the connector next to the
  // element), then the global element and node the set-up fills.
  std::optional<std::vector<std::array<std::int32_t, 6>>> IFORCE;
  std::optional<std::vector<std::string>> SEGNAM;
  std::optional<std::vector<std::int32_t>> ISEGVA;
  std::optional<std::vector<std::string>> EXPNAM;
  // Body index: floater model k is k, vessel k is NSBODY + k; 0 when illegal.
  std::optional<std::vector<std::int32_t>> IEXPB;

  // The visualisation response selection: per line the switches of the
  // effective axial force, the resultant curvature and the longitudinal
  // stress (1 selected), column by column with VISLIN lines.
  std::vector<std::int32_t> VISSEL;
  int VISLIN = 0;

  // Slender-system export (coupling/slender_export.h). Element to exported
  // number (0 outside the export) and to line; the maps 6 x NEXPEL, 4 x NSEG
  // and 3 x NSEG; the orientations 6 x NORIEN; the end results NRESLN; the
  // node results KNODRE x 3 NNOD.
  std::vector<std::int32_t> IELEXP;
  std::vector<std::int32_t> IELLIN;
  std::array<std::int32_t, 13> ISYSIN{};
  std::vector<std::int32_t> IELMAP;
  std::vector<std::int32_t> ISEGMP;
  std::vector<std::int32_t> ISEGRI;
  std::vector<double> DELORI;
  std::vector<double> DELRES;
  std::vector<double> DNODRE;
  int NEXPEL = 0;  // E
  int NORIEN = 0;  // O
  int NRESLN = 0;  // L
  int KNODRE = 0;  // k: node results exported
  int IPLAST = 0;  // ELEMAP's end-2 position of the last element with values

  double FFACT = 1.0;   // force factor to newtons
  float DTANAL = 0.0F;  // analysis time step (visualisation export)
  // Export time step (visualisation export): the static module's step as
  // given, the dynamic module's single-precision step widened.
  double DTEXP = 0.0;

  // Class and attribute handles; 0 where a set-up did not ask (the stop
  // query of the visualisation export goes to handles 0).
  int ICSIM = 0, ICSLS = 0, ICBODY = 0, ICFOR = 0, ICSEG = 0, ICTS = 0, ICSTEP = 0;
  int IASTOP = 0;
  std::array<std::int32_t, 15> IASLS{};
  std::array<std::int32_t, 5> IABODY{};
  std::array<std::int32_t, 5> IAFOR{};
  std::array<std::int32_t, 4> IASEG{};
  std::array<std::int32_t, 3> IATS{};
  int IASTEP = 0;

  // Object handles (-1: none registered or discovered).
  int IOBSIM = 0;
  std::vector<std::int32_t> IOBSLS;
  std::vector<std::int32_t> IOBFOR;
  std::vector<std::int32_t> IOBSEG;
  std::vector<std::int32_t> IOBEXB;
  std::vector<std::int32_t> IOBIMB;
  int IOBSTP = -1;                       // the static module's step counter
  std::array<std::int32_t, 2> ISTEPC{};  // its two values

  // The last imported body's motion as the set-up read it.
  std::array<double, 6> DIMPOS{}, DIMVEL{}, DIMACC{};
  // The velocities and accelerations that go with the imported vessels'
  // motion samples (HLAGET): per vessel (1 first, up to the highest
  // imported) NT + 8 slots of 12 values, the six velocities then the six
  // accelerations, per second, each in the slot of the sample it belongs to.
  std::vector<double> DIMRAT;
};

HLA_STATE& hla_state();

// Every field back to its start value, the lists freed; for tests and for
// a set-up that reuses the block.
void hla_state_reset();

}  // namespace tendra
