// Test helper: the pipe of slope_pipe.inp on a seafloor given as a 3-D grid
// file of the static input, a plane falling one in two (tan beta = 1/2)
// from -50 m at x = 0, with the pipe's supports laid for that slope.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

// The plane's level at x = 0, the pipe's diameter and length.
inline constexpr double kSlopeGridZref = -50.0, kSlopeGridD = 0.4, kSlopeGridLength = 100.0;

// The slope angle beta.
inline double slope_grid_angle() {
  return std::atan(0.5);
}

// The plane's level at x.
inline double slope_grid_seafloor(double x) {
  return kSlopeGridZref - 0.5 * x;
}

// The model of slope_pipe.inp with its seafloor taken from the grid and the
// pipe's supports laid for the slope one in two.
inline std::string slope_grid_pipe_model() {
  const double c = std::cos(slope_grid_angle()), s = std::sin(slope_grid_angle());
  const double top = slope_grid_seafloor(0.1) + kSlopeGridD / 2 / c;
  const double length = kSlopeGridLength;
  std::ostringstream a, b;
  a.precision(9);
  b.precision(9);
  a << "  0.100000  0.0  " << top << "  0.100000  0.0  " << top;
  b << "  " << 0.1 + length * c << "  0.0  " << top - length * s << "  " << 0.1 + length * c
    << "  0.0  " << top - length * s;
  return murval_edited(
      murval_read_file(std::string(TENDRA_DYNAMIC_FIXTURE_DIR) + "/slope_pipe.inp"),
      // The grid replaces the slope's card.
      {{"  2       -50.0   0\n' gradient direction  slope  cutoff level  x and y of the depth\n"
        "  0.0                 30.0   -10.0         0.0  0.0\n",
        "  2       -50.0   1\n"},
       {"  0.100000  0.0  -49.826795  0.100000  0.0  -49.826795", a.str()},
       {"  86.702540  0.0  -99.826795  86.702540  0.0  -99.826795", b.str()}});
}

// model.inp, the grid file `grid` as bottom.dat and the soil pipe's static
// job reading it as static.inp, in `dir`.
inline void slope_grid_pipe_job(const TempDir& dir, const std::string& grid) {
  std::ofstream(dir.path("model.inp"), std::ios::binary) << slope_grid_pipe_model();
  std::ofstream(dir.path("bottom.dat"), std::ios::binary) << grid;
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_edited(
      murval_read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/soil_pipe_static.inp"),
      {{"\nEND", "\nBOTTOM GEOMETRY FILE\nbottom.dat\n  0.0  0.0  0.0  0.0\nEND"}});
}

}  // namespace tendra::test
