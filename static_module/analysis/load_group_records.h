// Lookups in the load-group control data of the static analysis (the
// integer block of the analysis-parameter group as the input reader stores
// it, words counted from 1): word 2 the number of load types that are
// applied once, word 3 the number of load groups, word 4 the word where the
// group of each load type is kept, word 5 the word of the boundary-change
// flags; group g's record starts at word 4 + 2g and has word 5 + 2g words
// (NSTEP, MAXIT, then entries of code, count and count values).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The load group (1..) in which load type t is applied, 0 when none (or
// excluded, negative in the table).
int load_type_group(std::span<const std::int32_t> control, int t);

// Load type t applied in load group g from then on (a table entry the
// block does not hold is left alone).
void set_load_type_group(std::span<std::int32_t> control, int t, int g);

// 1 when load group g has a boundary change.
int load_group_boundary_flag(std::span<const std::int32_t> control, int g);

// The entry of load-type code `code` in group g's record: its count and the
// word (in control) of its first value.
struct LoadEntry {
  bool found = false;
  int count = 0;
  int first_value = 0;
  int value_index = 0;  // number of values of the group's earlier entries
};
LoadEntry load_group_entry(std::span<const std::int32_t> control, int g, int code);

}  // namespace tendra
