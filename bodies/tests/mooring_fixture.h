// Test fixture: mooring line systems in the cable solver's pools, from
// anchors on a circle to fairleads on body 1 of two bodies, and the
// closed-form catenary tension they are checked against.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "bodies/cable/cable_solver.h"
#include "bodies/coupling_file_writer.h"

namespace tendra::test {

inline constexpr float kW = 1200.0F, kEA = 5.0E8F;
inline constexpr double kLength = 300.0, kDepth = 150.0, kFairleadDepth = 10.0;
// The length of the coupling-file writer's lines (bodies/coupling_file_writer.h).
inline constexpr double kWriterLineLength = 450.0;

// Horizontal tension of the elastic catenary of length L (kLength unless
// given) hanging from a point Z (kDepth - kFairleadDepth unless given) below
// its upper end at the horizontal distance X, found by Newton steps on the
// textbook equations.
inline double catenary_H(double X, double Z = kDepth - kFairleadDepth, double L = kLength) {
  const double w = kW, EA = kEA;
  const auto f = [&](double H, double Va) {
    const double Vb = Va + w * L;
    return std::array<double, 2>{
        H * L / EA + (H / w) * (std::asinh(Vb / H) - std::asinh(Va / H)) - X,
        Va * L / EA + w * L * L / (2 * EA) +
            (H / w) * (std::sqrt(1 + (Vb / H) * (Vb / H)) - std::sqrt(1 + (Va / H) * (Va / H))) -
            Z};
  };
  double H = 1.0E5, Va = 0.0;
  for (int it = 0; it < 100; ++it) {
    const auto r = f(H, Va);
    const double hh = 1e-7 * H, hv = 1e-7 * H;
    const auto a = f(H + hh, Va), b = f(H, Va + hv);
    const double j11 = (a[0] - r[0]) / hh, j21 = (a[1] - r[1]) / hh;
    const double j12 = (b[0] - r[0]) / hv, j22 = (b[1] - r[1]) / hv;
    const double det = j11 * j22 - j12 * j21;
    double dH = (j22 * r[0] - j12 * r[1]) / det;
    const double dV = (j11 * r[1] - j21 * r[0]) / det;
    if (H - dH <= 0) dH = 0.5 * H;
    H -= dH;
    Va -= dV;
  }
  return H;
}

// Line systems of NEL elements from anchors on a circle of radius RA at
// depth kDepth to fairleads on body 1 at radius RF, kFairleadDepth below its
// origin; a second body without lines.
struct Mooring {
  int nsys, nel;
  std::vector<std::int32_t> sysrec, ibot, index, ipool, attint, body, channels;
  std::vector<float> state, botrec, crs = {kW, 0, 0, 0}, ea = {kEA}, tol, rpool, attreal, force,
                                    channel_area;
  std::vector<double> dpool;
  std::vector<std::int32_t> sprtyp = {1, 1};
  cable::CableModel m;

  Mooring(const std::vector<double>& angles, int n, double RA, double RF, int maxit = 30)
      : nsys(static_cast<int>(angles.size())), nel(n) {
    const int nnod = n + 1;
    CableLineTables T;
    for (int s = 0; s < nsys; ++s) {
      const double th = angles[static_cast<std::size_t>(s)];
      std::vector<double> coord;
      for (int k = 0; k < nnod; ++k) {
        const double t = static_cast<double>(k) / n;
        const double r = RA + t * (RF - RA);
        coord.insert(coord.end(), {r * std::cos(th), r * std::sin(th),
                                   -kDepth + t * (kDepth - kFairleadDepth) - 40 * t * (1 - t)});
      }
      append_cable_line(T, coord, n, kLength, maxit);
      attint.insert(attint.end(), {s + 1, 0, n, 2, nnod, 0});
      attreal.insert(attreal.end(),
                     {0, 0, 0, 0, 0, 0, 0, static_cast<float>(RF * std::cos(th)),
                      static_cast<float>(RF * std::sin(th)), static_cast<float>(-kFairleadDepth)});
    }
    index = std::move(T.index);
    ipool = std::move(T.ipool);
    sysrec = std::move(T.sysrec);
    ibot = std::move(T.ibot);
    rpool = std::move(T.rpool);
    botrec = std::move(T.botrec);
    tol = std::move(T.tol);
    dpool = std::move(T.dpool);
    state.assign(24, 0.0F);
    body.assign(2 * 150, 0);
    body[143] = nsys;
    body[144] = 1;
    channels = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    channel_area.assign(7 * static_cast<std::size_t>(nsys), 0.0F);
    force.assign(12, -1.0F);
    link();
  }

  void link() {
    m.ldstate = 12;
    m.state = state;
    m.ldbody = 150;
    m.body = body;
    m.sysrec = sysrec;
    m.sprtyp = sprtyp;
    m.ibot = ibot;
    m.botrec = botrec;
    m.crs = crs;
    m.ldcrs = 4;
    m.ea = ea;
    m.tol = tol;
    m.ldidx = 10;
    m.index = index;
    m.ipool = ipool;
    m.rpool = rpool;
    m.dpool = dpool;
    m.attint = attint;
    m.attreal = attreal;
    m.force = force;
    m.channels = channels;
    m.channel_area = channel_area;
  }

  // Coordinate j (0 x, 1 y, 2 z) of node k (from 1) of system isys (from 1).
  double node(int isys, int k, int j) const {
    const std::size_t first =
        static_cast<std::size_t>(index[30 * static_cast<std::size_t>(isys - 1) + 20]);
    return dpool[first - 1 + 3 * static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(j)];
  }

  int solve(int stage, int unit = 0) {
    int ierr = 0;
    cable::CABLE_SOLVER(stage, 2, 0.0F, 1.0F, 0, 0, 0, 0, nsys, 2, 0, 0, m, unit, ierr);
    return ierr;
  }
};

}  // namespace tendra::test
