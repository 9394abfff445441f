// The plot maker's reader of LOSTEG's static results file (ifnsta): the
// model's unit names and the last static step's coordinates, element
// connectivity and element results. Every count and place the file gives is
// checked against the file's records before anything is allocated by it, so
// that a file that is not a static results file, or a damaged one, is
// refused with a line rather than read past its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tendra::plot_maker {

struct StaticState {
  std::vector<double> coordinates;  // x, y, z per node
  std::vector<double> results;      // NRES per element
  std::vector<std::int32_t> mnpc;   // two nodes per element, each 1..nodes
  int nres = 0;
  std::string time_unit, length_unit, force_unit;
};

// Reads the last static step of the static results file at `path` into `s`
// (the file opened read-only on unit 21 and closed again). An empty text
// when it was read, else why not: the file cannot be opened, is not a
// static results file, holds no static step, or is damaged (a key, table
// entry or count that its records cannot hold, a coordinate array not
// three values a node, element results not NRES a element, an element
// naming a node the step does not have).
std::string read_static_state(const std::string& path, StaticState& s);

// A unit name as the model gives it (upper case in the input), written as
// its usual symbol when it is one of the common ones.
std::string unit_symbol(std::string name);

}  // namespace tendra::plot_maker
