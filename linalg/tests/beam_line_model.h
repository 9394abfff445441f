// A straight line of 3-D Euler-Bernoulli beam elements along x, six dofs per
// node (ux, uy, uz, rx, ry, rz), described by the model arrays of the
// equation numbering and assembled into skyline stiffness and mass matrices
// through MPRASS and MADDEM. Shared by the tests and the benchmark.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <random>
#include <vector>

#include "linalg/assembly.h"
#include "linalg/solver_dispatch.h"

namespace tendra::test {

struct BeamSection {
  double E = 2.1e11;   // Young's modulus
  double G = 8.1e10;   // shear modulus
  double A = 1.0e-2;   // area
  double Iy = 2.0e-5;  // bending about y (deflection uz)
  double Iz = 3.0e-5;  // bending about z (deflection uy)
  double J = 4.0e-5;   // torsion constant
  double rho = 7850.0;
  double tension = 0.0;  // constant axial tension: geometric stiffness in bending
};

using ElementMatrix = std::array<double, 144>;

namespace detail {
inline void put(ElementMatrix& m, int i, int j, double v) {
  m[i + 12 * j] = v;
  m[j + 12 * i] = v;
}
inline void add_block(ElementMatrix& m, const int (&dofs)[4], const double (&k)[4][4], double f) {
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) m[dofs[a] + 12 * dofs[b]] += f * k[a][b];
  }
}
}  // namespace detail

inline ElementMatrix beam_stiffness(const BeamSection& s, double L) {
  ElementMatrix k{};
  const double ea = s.E * s.A / L;
  const double gj = s.G * s.J / L;
  detail::put(k, 0, 0, ea);
  detail::put(k, 6, 6, ea);
  detail::put(k, 0, 6, -ea);
  detail::put(k, 3, 3, gj);
  detail::put(k, 9, 9, gj);
  detail::put(k, 3, 9, -gj);
  const double L2 = L * L;
  const double xy[4][4] = {{12, 6 * L, -12, 6 * L},
                           {6 * L, 4 * L2, -6 * L, 2 * L2},
                           {-12, -6 * L, 12, -6 * L},
                           {6 * L, 2 * L2, -6 * L, 4 * L2}};
  const double xz[4][4] = {{12, -6 * L, -12, -6 * L},
                           {-6 * L, 4 * L2, 6 * L, 2 * L2},
                           {-12, 6 * L, 12, 6 * L},
                           {-6 * L, 2 * L2, 6 * L, 4 * L2}};
  detail::add_block(k, {1, 5, 7, 11}, xy, s.E * s.Iz / (L2 * L));
  detail::add_block(k, {2, 4, 8, 10}, xz, s.E * s.Iy / (L2 * L));
  if (s.tension != 0.0) {
    const double gxy[4][4] = {{36, 3 * L, -36, 3 * L},
                              {3 * L, 4 * L2, -3 * L, -L2},
                              {-36, -3 * L, 36, -3 * L},
                              {3 * L, -L2, -3 * L, 4 * L2}};
    const double gxz[4][4] = {{36, -3 * L, -36, -3 * L},
                              {-3 * L, 4 * L2, 3 * L, -L2},
                              {-36, 3 * L, 36, 3 * L},
                              {-3 * L, -L2, 3 * L, 4 * L2}};
    detail::add_block(k, {1, 5, 7, 11}, gxy, s.tension / (30 * L));
    detail::add_block(k, {2, 4, 8, 10}, gxz, s.tension / (30 * L));
  }
  return k;
}

inline ElementMatrix beam_mass(const BeamSection& s, double L) {
  ElementMatrix m{};
  const double ma = s.rho * s.A * L;
  const double mt = s.rho * (s.Iy + s.Iz) * L;
  detail::put(m, 0, 0, ma / 3);
  detail::put(m, 6, 6, ma / 3);
  detail::put(m, 0, 6, ma / 6);
  detail::put(m, 3, 3, mt / 3);
  detail::put(m, 9, 9, mt / 3);
  detail::put(m, 3, 9, mt / 6);
  const double L2 = L * L;
  const double xy[4][4] = {{156, 22 * L, 54, -13 * L},
                           {22 * L, 4 * L2, 13 * L, -3 * L2},
                           {54, 13 * L, 156, -22 * L},
                           {-13 * L, -3 * L2, -22 * L, 4 * L2}};
  const double xz[4][4] = {{156, -22 * L, 54, 13 * L},
                           {-22 * L, 4 * L2, -13 * L, -3 * L2},
                           {54, -13 * L, 156, 22 * L},
                           {13 * L, -3 * L2, 22 * L, 4 * L2}};
  detail::add_block(m, {1, 5, 7, 11}, xy, ma / 420);
  detail::add_block(m, {2, 4, 8, 10}, xz, ma / 420);
  return m;
}

struct LineModel {
  int nnodes = 0;
  int nel = 0;
  int ndof = 0;
  double element_length = 0.0;
  std::vector<std::int32_t> mpar, madof, mpmnpc, melnod, msc, mpmceq, mceqdf, mnodex, meqn;
  std::vector<double> tceq;
  std::vector<int> internal;  // internal node number of each position along the line

  std::int32_t& status(int position, int local_dof) {
    return msc[madof[internal[position] - 1] - 1 + local_dof];
  }
  // Sets the status of the listed local dofs (0..5) of the node at a position.
  void set_status(int position, std::initializer_list<int> dofs, int value) {
    for (int d : dofs) status(position, d) = value;
  }
  // Fixes every dof not listed, at every node (a planar or axial sub-model).
  void keep_only(std::initializer_list<int> dofs) {
    for (int p = 0; p < nnodes; ++p) {
      for (int d = 0; d < 6; ++d) {
        if (std::find(dofs.begin(), dofs.end(), d) == dofs.end()) status(p, d) = 0;
      }
    }
  }
  // Equation of a local dof at a position (0 when fixed).
  int equation(int position, int local_dof) const {
    return meqn[madof[internal[position] - 1] - 1 + local_dof];
  }
};

// n nodes along x over `length`; the node at position k gets internal number
// internal[k] (1..n), the natural order when `internal` is empty. External
// numbers are the positions + 1. All dofs start free (status 1).
inline LineModel make_line(int n, double length, std::vector<int> internal = {}) {
  LineModel m;
  m.nnodes = n;
  m.nel = n - 1;
  m.ndof = 6 * n;
  m.element_length = length / (n - 1);
  if (internal.empty()) {
    internal.resize(n);
    for (int k = 0; k < n; ++k) internal[k] = k + 1;
  }
  m.internal = internal;
  m.mpar.assign(50, 0);
  m.mpar[0] = n;
  m.mpar[1] = n - 1;
  m.mpar[2] = 6 * n;
  m.mpar[6] = 0;
  m.madof.resize(n + 1);
  for (int i = 0; i <= n; ++i) m.madof[i] = 6 * i + 1;
  m.mpmnpc.resize(n);
  for (int e = 0; e < n; ++e) m.mpmnpc[e] = 2 * e + 1;
  for (int e = 0; e < n - 1; ++e) {
    m.melnod.push_back(internal[e]);
    m.melnod.push_back(internal[e + 1]);
  }
  m.msc.assign(6 * n, 1);
  m.mpmceq = {1};
  m.mnodex.resize(n);
  for (int k = 0; k < n; ++k) m.mnodex[internal[k] - 1] = k + 1;
  m.meqn.assign(6 * n, 0);
  return m;
}

// The numbers 1..n in a random order fixed by `seed`, as make_line's
// `internal`.
inline std::vector<int> shuffled_numbers(int n, unsigned seed) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), 1);
  std::shuffle(v.begin(), v.end(), std::mt19937(seed));
  return v;
}

// Beam theory's response at the free end of a clamped beam of `length` under
// an end load p in each direction (ux, uy, uz, rx, ry, rz): extension
// P L / (E A), deflections P L^3 / (3 E I), twist P L / (G J) and the end
// rotations under an end moment, P L / (E I). Cubic beam elements reproduce
// them exactly.
inline std::array<double, 6> cantilever_tip_response(const BeamSection& s, double length,
                                                     double p) {
  const double l3 = length * length * length;
  return {p * length / (s.E * s.A), p * l3 / (3 * s.E * s.Iz), p * l3 / (3 * s.E * s.Iy),
          p * length / (s.G * s.J), p * length / (s.E * s.Iy), p * length / (s.E * s.Iz)};
}

// Room MPRASS needs for a line model, renumbering included.
inline int structure_length(const LineModel& m) {
  return m.nnodes + 6 + std::max(m.nnodes, 1000) + m.nnodes + 56 * m.nel + 100 + m.ndof + 8;
}

struct AssembledLine {
  int ierr = 0;
  int neq = 0;
  std::vector<std::int32_t> mstruc;  // MSKY in words 1..NEQ
  std::vector<double> k, m;          // skyline stiffness and mass
};

// MPRASS with the solver code, then the stiffness and mass of every element
// through MADDEM.
inline AssembledLine assemble_line(LineModel& model, const BeamSection& s, int isolvr,
                                   int lpu = 0) {
  AssembledLine out;
  out.mstruc.assign(structure_length(model), 0);
  int lstruc = static_cast<int>(out.mstruc.size());
  MPRASS(isolvr, out.mstruc, lstruc, model.mnodex, model.madof, model.mpmnpc, model.melnod,
         model.msc, model.mpmceq, model.mceqdf, model.mpar, model.meqn, lpu, out.ierr);
  if (out.ierr != 0) return out;
  out.mstruc.resize(lstruc);
  out.neq = model.mpar[10];
  out.k.assign(model.mpar[11], 0.0);
  out.m.assign(model.mpar[11], 0.0);
  const ElementMatrix ke = beam_stiffness(s, model.element_length);
  const ElementMatrix me = beam_mass(s, model.element_length);
  std::vector<double> none;
  const int solver = isolvr == -1 ? 1 : isolvr;
  for (int e = 1; e <= model.nel && out.ierr == 0; ++e) {
    MADDEM(solver, ke, model.tceq, model.mpar, model.madof, model.meqn, model.mpmnpc, model.melnod,
           model.mpmceq, model.mceqdf, out.mstruc, e, 12, lpu, 0, out.k, none, out.ierr);
    MADDEM(solver, me, model.tceq, model.mpar, model.madof, model.meqn, model.mpmnpc, model.melnod,
           model.mpmceq, model.mceqdf, out.mstruc, e, 12, lpu, 0, out.m, none, out.ierr);
  }
  return out;
}

}  // namespace tendra::test
