// Test helper: the tables a soil-contact element reads, for a six-dof
// element of length 10 along global x over a flat seafloor at z = 0 on
// Coulomb springs (kv 1e5, lateral friction 0.6) with friction on, and the
// element axes along the chord as the line model keeps them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "seafloor/seafloor_soil.h"
#include "seafloor/soil_vertical.h"

namespace tendra::test {

struct SoilElementTables {
  std::vector<double> I3{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> V0 = std::vector<double>(6, 0.0);
  std::vector<float> soipar = std::vector<float>(650, 0.0f);
  std::vector<std::int32_t> msopt = std::vector<std::int32_t>(15, 0);
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<float> botpar = std::vector<float>(20, 0.0f);
  std::vector<float> eldata = std::vector<float>(41, 0.0f);
  std::vector<float> rkey = std::vector<float>(15, 0.0f);
  std::vector<double> timpar = std::vector<double>(30, 0.0);
  std::vector<std::int32_t> ctl = std::vector<std::int32_t>(50, 0);
  std::vector<double> recs, soires;
  std::vector<std::int32_t> iresbl{1};
  std::vector<std::int32_t> grid, header = std::vector<std::int32_t>(10, 0);
  std::vector<float> frame = std::vector<float>(8, 0.0f);

  // NC contact points, the bottom tangent option (KEYPAR word 38) and the
  // moment option.
  SoilElementTables(int nc, int bottom_tangent, int moment = 0) {
    soipar[0] = 1e4f;
    soipar[1] = 2e4f;
    soipar[2] = 1e5f;
    soipar[4] = 0.5f;
    soipar[8] = 0.6f;
    msopt[0] = nc;
    msopt[2] = moment;
    msopt[7] = kSoilCoulomb;
    keypar[37] = bottom_tangent;
    botpar[2] = 1e6f;  // cut-off level far above the element
    eldata[3] = static_cast<float>(0.7853982 * 0.5 * 0.5);
    eldata[21] = 1500;
    eldata[22] = 500;
    rkey[0] = 9.81f;
    rkey[1] = 1025;
    rkey[5] = 9.81f;
    ctl[2] = 1;   // stiffness
    ctl[3] = 1;   // load vector
    ctl[40] = 1;  // friction
    recs.assign(static_cast<std::size_t>(nc) * kContactPointWords, 0.0);
    soires.assign(static_cast<std::size_t>(nc) * kSoilResultWords, 0.0);
  }
};

// Direction cosines (rows: along the chord, horizontal lateral, third) by
// columns, as the line model keeps the element axes.
inline std::vector<double> chord_axes(const std::vector<double>& a, const std::vector<double>& b) {
  double ex[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double len = std::sqrt(ex[0] * ex[0] + ex[1] * ex[1] + ex[2] * ex[2]);
  for (double& v : ex) v /= len;
  const double h = std::hypot(ex[0], ex[1]);
  const double ey[3] = {-ex[1] / h, ex[0] / h, 0.0};
  const double ez[3] = {ex[1] * ey[2] - ex[2] * ey[1], ex[2] * ey[0] - ex[0] * ey[2],
                        ex[0] * ey[1] - ex[1] * ey[0]};
  return {ex[0], ey[0], ez[0], ex[1], ey[1], ez[1], ex[2], ey[2], ez[2]};
}

}  // namespace tendra::test
