// Test fixture: one cable line of equal elements in the x-z plane between
// two fixed ends, in the arrays of a line system, and an adaptive load case
// to solve it with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bodies/cable/cable_solution.h"

namespace tendra::test {

// One line of NEL equal elements in the x-z plane from A to B, both ends
// fixed, starting on a parabola below the chord.
struct CableLine {
  int nel;
  std::vector<std::int32_t> icrs, ieqn, inod, iflag;
  std::vector<float> sel, qel, ea, crs;
  std::vector<double> coord, elfor, rhs, band, scaled, r0;
  std::vector<float> botrec = std::vector<float>(12, 0.0F);
  cable::CableLineSystem sys;

  CableLine(int n, double length, std::array<double, 2> A, std::array<double, 2> B, float w, float EA,
       double sag)
      : nel(n) {
    const int nnod = n + 1;
    icrs.assign(n, 1);
    iflag.assign(n, 0);
    sel.assign(n, static_cast<float>(length / n));
    qel.assign(3 * n, 0.0F);
    ea = {EA};
    crs = {w, 0.0F, 0.0F, 0.0F};
    int eq = 0;
    for (int k = 0; k < nnod; ++k) {
      const double t = static_cast<double>(k) / n;
      coord.insert(coord.end(), {A[0] + t * (B[0] - A[0]), 0.0,
                                 A[1] + t * (B[1] - A[1]) - 4 * sag * t * (1 - t)});
      const bool fixed = k == 0 || k == n;
      for (int d = 0; d < 3; ++d) ieqn.push_back(fixed ? 0 : ++eq);
    }
    for (int e = 1; e <= n; ++e) inod.insert(inod.end(), {e, e + 1});
    elfor.assign(6 * n, 0.0);
    const int nbw = 6;
    rhs.assign(eq, 0.0);
    band.assign(static_cast<std::size_t>(eq) * nbw, 0.0);
    scaled.assign(eq, 0.0);
    r0.assign(eq, 0.0);
    sys.nel = n;
    sys.nnod = nnod;
    sys.neq = eq;
    sys.nbw = nbw;
    sys.icrs = icrs;
    sys.ieqn = ieqn;
    sys.inod = inod;
    sys.iflag = iflag;
    sys.sel = sel;
    sys.qel = qel;
    sys.coord = coord;
    sys.elfor = elfor;
    sys.rhs = rhs;
    sys.band = band;
    sys.scaled = scaled;
    sys.r0 = r0;
    sys.ea = ea;
    sys.sections = {crs, 4};
    sys.botrec = botrec;
  }

  std::array<double, 3> node(int k) const {  // one-based
    const std::size_t c = 3 * static_cast<std::size_t>(k - 1);
    return {coord[c], coord[c + 1], coord[c + 2]};
  }
};

inline cable::CableLoadCase adaptive(int maxit) {
  cable::CableLoadCase lc;
  lc.maxit = maxit;
  lc.icode = 2;
  lc.ds = 0.2F;
  lc.dsmin = 0.1F;
  lc.dsmax = 1.0F;
  lc.tolinc = 1.0E-3F;
  return lc;
}

}  // namespace tendra::test
