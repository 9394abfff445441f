// Element and cross-section generation: the segment records IASEDA and
// RASEDA, the stiffness tables, the node-component records, the
// hydrodynamic element blocks of DALOCO, the pipe-soil data of the segments
// and the per-element index arrays, from the line types and components of
// the model database. Runs after ALLSYS, which created every array written
// here; they are reached through the array database by their numbers.
#pragma once

#include <cstdint>
#include <span>

#include "static_module/system_data.h"

namespace tendra {

inline constexpr int kDragFactorArray = 393;

// What GENSYS reads besides the model database and the system arrays.
struct GensysInput {
  ModelLookup model;                        // line-type and component lookup tables
  std::span<const std::int32_t> LINTYP;     // array 98: line type of each line
  std::span<const std::int32_t> LINARS;     // super nodes at both ends of each line
  std::span<std::int32_t> IGENCR;           // array 91: general section number per component
  float GW = 0;                             // weight factor g_w
  float WATDEN = 0;                         // water density
  float GRAVAC = 0;                         // acceleration of gravity
  int NLIST = 0;                            // lines with three extra values
  std::span<const std::int32_t> LISTLN;     // their line numbers
  std::span<const float> LISTVAL;           // three values each
  bool drag_amplification = false;          // data group 19 of the static input given
};

// Fills the arrays of the segments, elements, node components, stiffness
// tables, drag blocks and soil. IERR 0; 1 when a wrapping was disregarded;
// -1 for CRS3 to CRS6 without consistent mass (label 7000), a failing
// general cross section or a stress-strain relation that does not rise;
// -2 when DALOCO is too small (7010); -3 when the drag amplification
// factors cannot be read or are fewer than the elements (7030).
void GENSYS(std::span<std::int32_t> IWA, const GensysInput& in, int unit, int& IERR);

}  // namespace tendra
