// The system generation of the static module (GENDAT): cross-checks of the
// static input against KAVRIN's model database, the riser system and its
// environment, the current of the run, the generation of the finite-element
// system model and its storage on the system file, which the static
// analysis extends and the dynamic and VIV modules read. A restart run takes
// the system model over from its basis run, re-checks it, regenerates the
// current where needed and stores the system again.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "static_module/run_control_groups.h"

namespace tendra {

// The arrays the system file holds (besides the model database's three
// highest-numbered arrays, MAX-2 to MAX, and array 353): 11 to 89 and 300 to
// 399 stored; array 100 assigned to it but filled by the static analysis.
inline constexpr int kSystemFileFirst = 11, kSystemFileLast = 89;
inline constexpr int kSystemFileHighFirst = 300, kSystemFileHighLast = 399;

// Run controls that the generation reads from the input stores (arrays 11
// to 14): group 1 (run and analysis type, data-generation print switch),
// group 5 (ICURIN, LCONS, ISOLVR,
// CURFAC), group 12 (static offset, ICUVAR), group 13 (vessel moved) and
// whether group 19 (drag amplification) was given.
struct GenerationControls {
  int run_type = 0, analysis_type = 0;
  int data_print = 0;  // negative: the array-database dump follows the print
  int ICURIN = 0, LCONS = 0, ISOLVR = 1;
  float CURFAC = 1.0F;
  bool static_offset = false;
  int ICUVAR = 0;
  int vessel_moved = 0;
  bool drag_amplification = false;
};

// KEYPAR word 40 of a system file that holds no static state: the dynamic
// and VIV modules take it for a static run that did not complete.
inline constexpr int kNoStaticState = 0;

// The run controls of the input stores in IWA; all zero (ISOLVR 1, CURFAC 1)
// for a group that was not given.
GenerationControls generation_controls(std::span<std::int32_t> IWA);

// Generates the system of the riser system named by ids[0] in the
// environment ids[2] from the model database's arrays base..base+19,
// prints it (with the array-database dump after it when the data-generation
// print switch is negative) and stores it on the system file (installation
// parameter 26). In an analysis or restart run the stored copy of KEYPAR
// word 40 is kNoStaticState until the static analysis stores its state; the
// work array keeps the procedure code. A data check stores the code.
// `generated` receives the vessel names. `procedure` is the computational
// procedure code. IERR 0, -1 after a report under "GENDAT" at the label
// reached, -10 for unequal integer and real storage in a coupled run.
void GENDAT(std::span<std::int32_t> IWA, StaticIdentifiers ids,
            std::span<std::string, 10> generated, int procedure, int base, int unit, int& IERR);

// GENDAT without the storage: the system model generated (or, on a restart,
// checked and its current regenerated) in the work array and printed.
void generate_system(std::span<std::int32_t> IWA, StaticIdentifiers ids,
                     std::span<std::string, 10> generated, int procedure, int base, int unit,
                     int& IERR);

// Stores the system model on the system file on SYSUNIT (labels 1500 to
// 1620): control data from the first record, the file defined (not on a
// restart, whose control data name it already), arrays 11 to 89, 100, 300
// to 399, MAX-2 to MAX and 353 assigned, all but 100 stored, the free space
// of the work array cleared, the arrays fetched back and the control data
// written again. IERR -1 after a report under "GENDAT".
void store_system(std::span<std::int32_t> IWA, int SYSUNIT, bool restart, int unit, int& IERR);

}  // namespace tendra
