// Readers of the earlier modules' files for the dynamic module: SYSFIL brings
// the static module's system data (read from ifnsys by the array database)
// into primary storage, checks the run's identifiers against the static run,
// fits the irregular-wave time step to the pre-generated series and sets up
// a run with coupled vessel bodies; INPFIL takes the environment, wave
// spectra and vessel transfer functions from KAVRIN's model database (arrays
// from 600 on) and builds the regular-wave control arrays IPAREG (133),
// RPAREG (134), REGTRA (135), CONST (130), IPINP (115), TRAN01-TRAN10 (90-99)
// and ICWKTR/RCWKTR (206, 207).
//
// Both run after the data groups have been read and checked; they read the
// control arrays 101 to 104 for the values of the groups and report every
// failure through the error stack with their own name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

// Reads the system file's arrays into primary storage of the work array IWA
// (the real and double views are taken from it) for analysis type IANAL and
// checks riser, environment and static-condition identifiers of `ids`
// against the static run (in a coupled run field 2 is replaced by the static
// run's environment). Adjusts D1's time step, step count, length and start
// word in an uncoupled irregular run; defines arrays 331 and 332 and, in a
// coupled run, restores the body database into them through QAVREA, taking
// back the time values it fits (C1 words 1 and 2, D1's length, step, step
// count and start step, D4's series step). IRUNCO is not used. IERR 0, or
// negative: -1 body count, old irregular-sea data in a coupled run, a
// non-integer time-step factor, a failed static run; down to -6 identifier
// mismatches; -6 a body-model work array too large; -2 a catenary-only
// static run; else the failing service's status (QAVREA: -5 for a linear
// time-domain analysis, -1 for a failed set-up step).
void SYSFIL(std::span<std::int32_t> IWA, int IRUNCO, int IANAL, IdentificationList ids, int unit,
            int& IERR);

// What SYSFIL keeps for the rest of the run: the time-step subdivision
// factor of an irregular run (1 otherwise) and the coupling mode of a
// coupled run (1 linear, 2 nonlinear, 3 eigenvalue; 0 uncoupled).
struct SystemFileOutputs {
  int subdivision = 1;
  int coupling_mode = 0;
};
const SystemFileOutputs& system_file_outputs();

// Reads the model database (directory base B, normally 600; M is word 6 of
// control array 6, the highest array in use) for analysis type IANAL (2
// regular, 3 irregular, 4 frequency-domain interface; given back as it
// came). auxiliary is not used: in a coupled run (KEYPAR word 71 > 0) the
// body model's wave routine QAVWAV takes the environment over in place of
// the lookup, entering an irregular sea as environment 1 in the directory
// arrays B + 11 and B + 12. Fills the NVES transfer-function identifiers,
// the run's vessel identifier and the four unit names (six characters
// each); int_type and real_type are the array database's type codes. IERR
// 0, or the status that the failure names (-2, -3, -6, -7, -8, -11, minus
// an array number, the KAVRIN status, a service's status); an identifier
// missing from the database or found in it twice, a failing coupled-wave
// routine, a missing TBODY or one without a row for each coupled body and
// vessel is -1. A regular analysis leaves the model-database arrays B to
// M - 3 released; the other analyses keep the environment and
// transfer-function arrays for the irregular-sea generation.
void INPFIL(std::span<std::int32_t> IWA, int auxiliary, int& IANAL, std::string_view IDRIS,
            std::string_view IDENV, int NVES, std::span<std::string> transfer_ids,
            std::string& vessel_id, std::span<std::string, 4> unit_names, int B, int int_type,
            int real_type, int M, int IRUNCO, int unit, int& IERR);

// Element I (1-based) of a single-precision array.
float RELEMT(std::span<const float> values, int I);

}  // namespace tendra
