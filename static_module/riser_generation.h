// Generation of the finite-element system model of one riser system from
// KAVRIN's model database (GERIDA): topology checks, the system arrays,
// elements and cross sections, main riser lines, contact, winch and vessel
// tables and the connector elements, in that fixed order. The arrays are
// numbered arrays of the work array; their starts go into the system-array
// pointer table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "static_module/system_arrays.h"
#include "static_module/system_data.h"

namespace tendra {

// What the system generation driver hands over. The model-database arrays
// IRSBAS to IRSBAS+19 are in core.
struct RiserGenerationInput {
  std::string_view riser_id;  // six characters
  int IRSBAS = 0;
  ModelLookup model;                     // line-type and component tables
  std::span<const std::int32_t> PIPI;    // pipe-in-pipe integer array numbers
  std::span<const std::int32_t> PIPR;    // pipe-in-pipe real array numbers
  std::span<const std::int32_t> PIPX;    // pipe-in-pipe identifier array numbers
  int components = 0;                    // length of work array 91
  std::span<const std::int32_t> VESKEY;  // vessel identifier keys, two words each
  int vessel_moved = 0;                  // vessel named by the parameter variation
  SystemTexts texts;                     // identifiers and unit names
  SystemConstants constants;             // gravity, CURFAC, environment (bottom set here)
  int ISOLVR = 1, LCONS = 0, ICURIN = 0, ICMETH = 0;
  int NCUR = 0, current_points = 0;  // KEYPAR 16 and 85
  int current_model = 0;             // KEYPAR 93: first of the five current-model arrays
  int NIPAR = 0, NRPAR = 0, MAXDGR = 0;  // lengths of the input stores, KEYPAR 42 to 44
  int NSBODY = 0;
  bool drag_amplification = false;
};

// Generates the system model. NAMES (six characters per vessel) receives
// the vessel names; NCONN the connecting-line count (0). IERR 0, or -1
// after the failing routine's report and GERIDA's own (label of the step
// reached); data-check warnings of the called routines do not survive a
// successful return.
void GERIDA(std::span<std::int32_t> IWA, const RiserGenerationInput& in,
            std::span<std::int32_t> IPTR, std::span<std::string> NAMES, int& NCONN, int unit,
            int& IERR);

// Numbered array N of the work array as integers (all its words, two per
// element of a double-precision array), single or double precision reals
// (its whole length); empty when it has no storage.
std::span<std::int32_t> int_array(std::span<std::int32_t> IWA, int N);
std::span<float> real_array(std::span<std::int32_t> IWA, int N);
std::span<double> double_array(std::span<std::int32_t> IWA, int N);

}  // namespace tendra
