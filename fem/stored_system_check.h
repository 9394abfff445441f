// A system model read back from a file (a restart's dump, the static
// module's system file) checked once, before any analysis uses it. The key
// records KEYPAR (array 15) and MPAR (array 16) hold the counts that size
// the system arrays (segments, nodes, elements, degrees of freedom,
// components) and the fixed lengths of the per-segment and per-element
// records, from which the analyses take loop bounds and strides; the
// topology, degree-of-freedom, equation and segment tables hold numbers
// that the analyses use as indices.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tendra {

// Words of KEYPAR, MPAR and RKEY that a stored system must hold.
inline constexpr int kSystemKeyparWords = 150, kSystemMparWords = 50, kSystemRkeyWords = 15;

// True when KEYPAR, MPAR and RKEY of the work array IWA are whole, every
// count among their words is not negative, every record length is the
// system's own, every defined system array holds the elements its counts
// give, and the tables in core hold numbers inside what they number (the
// 3-D seafloor grid, when KEYPAR word 72 asks for it, one the depth lookup
// can read). Otherwise the first fault is reported on `unit` as damage of
// the watched file (file_damage_report, "DAMAGED DATABASE <file>: <what>")
// and false returned. The key records must be in core; tables that are not
// are left to a later check.
bool stored_system_fits(std::span<const std::int32_t> IWA, int unit);

// True when the work array IWA holds the static state that the static
// analysis stores with the system: the displacements DISTOT (39), the
// coordinates COODEF (40) and the element results ELRES (41), each with the
// elements the counts of KEYPAR and MPAR give. A data check or a static run
// that failed before its end stores none: then `routine` reports on `unit`
// the first array that lacks it, and false is returned. KEYPAR and MPAR
// must be in core.
bool static_state_stored(std::span<const std::int32_t> IWA, std::string_view routine, int unit);

// The points of the 3-D seafloor grid (arrays 335 header, 336 frame, 337
// depths) along its two axes.
struct SeafloorGridShape {
  int NGX = 0, NGY = 0;
};

// The shape of the stored 3-D seafloor grid when it is one that the depth
// lookup can read: a header of at least 9 words with NGX, NGY of 2 or more
// and non-zero spacings, a frame of 8 reals and NGX x NGY depths. Otherwise
// the damage is reported on `unit` (file_damage_report) and none returned.
// The three arrays must be in core.
std::optional<SeafloorGridShape> stored_seafloor_grid(std::span<const std::int32_t> IWA,
                                                      int unit);

}  // namespace tendra
