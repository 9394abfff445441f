// Finite-element models of slender structures for the sparse solver's tests
// and benchmark, described by the model arrays of the equation numbering:
// a line, a star of lines meeting at one node (lines at a buoy), two lines
// coupled at every node (pipe-in-pipe) and a k by k grid of four-node
// elements, all with six dofs per node. Element matrices are built from 3-D
// beam elements (beam_line_model.h) rotated into the x-y plane; elements of
// one kind share one matrix.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "linalg/tests/beam_line_model.h"

namespace tendra::test {

struct StructureModel {
  std::string name;
  int nnodes = 0, nel = 0, ndof = 0;
  std::vector<std::int32_t> mpar = std::vector<std::int32_t>(50, 0);
  std::vector<std::int32_t> madof, mpmnpc{1}, melnod, msc, mpmceq{1}, mceqdf, mnodex, meqn;
  std::vector<double> tceq;
  std::vector<std::vector<double>> kinds;  // element matrices, NEDOF by NEDOF
  std::vector<int> kind;                   // matrix of each element
  std::vector<int> nedof;                  // dofs of each element

  void add_element(std::initializer_list<int> nodes, int matrix) {
    for (int n : nodes) melnod.push_back(n);
    mpmnpc.push_back(static_cast<int>(melnod.size()) + 1);
    kind.push_back(matrix);
    nedof.push_back(6 * static_cast<int>(nodes.size()));
    ++nel;
  }
  void fix_node(int node) {
    for (int d = 0; d < 6; ++d) msc[6 * (node - 1) + d] = 0;
  }
  // Finishes the arrays once every node and element is in.
  void close() {
    madof.resize(nnodes + 1);
    for (int i = 0; i <= nnodes; ++i) madof[i] = 6 * i + 1;
    if (msc.empty()) msc.assign(6 * nnodes, 1);
    finish();
  }
  // Finishes a model whose MADOF, elements and constraints are in: NDOF,
  // external node numbers from `first_external` on, MEQN cleared and the
  // MPAR counts.
  void finish(int first_external = 1) {
    ndof = madof.back() - 1;
    mnodex.resize(nnodes);
    std::iota(mnodex.begin(), mnodex.end(), first_external);
    meqn.assign(ndof, 0);
    mpar[0] = nnodes;
    mpar[1] = nel;
    mpar[2] = ndof;
    mpar[6] = static_cast<int>(mpmceq.size()) - 1;
  }
  // Renumbers the nodes by a random permutation (the same structure) and
  // returns the new number of each old node.
  std::vector<int> shuffle_nodes(unsigned seed) {
    std::vector<int> to(nnodes);
    std::iota(to.begin(), to.end(), 1);
    std::shuffle(to.begin(), to.end(), std::mt19937(seed));
    for (auto& n : melnod) n = to[n - 1];
    std::vector<int> from(nnodes);
    for (int i = 1; i <= nnodes; ++i) from[to[i - 1] - 1] = i;
    std::vector<std::int32_t> first{1}, status;
    for (int n = 1; n <= nnodes; ++n) {
      const int old = from[n - 1];
      for (int d = madof[old - 1]; d < madof[old]; ++d) status.push_back(msc[d - 1]);
      first.push_back(first.back() + madof[old] - madof[old - 1]);
    }
    madof = first;
    msc = status;
    return to;
  }
  // A load at every dof of every node; `to` maps the nodes of the original
  // numbering to this one (identity when empty).
  std::vector<double> dof_loads(const std::vector<int>& to = {}) const {
    std::vector<double> f(ndof, 0.0);
    for (int i = 1; i <= nnodes; ++i) {
      const int n = to.empty() ? i : to[i - 1];
      for (int d = 0; d < madof[n] - madof[n - 1]; ++d)
        f[madof[n - 1] - 1 + d] = std::sin(3.0 * i + d);
    }
    return f;
  }
};

// Single-dof springs between n + 1 nodes without support: K is singular.
inline StructureModel free_spring_chain(int n) {
  StructureModel m;
  m.nnodes = n + 1;
  for (int i = 0; i <= n + 1; ++i) m.madof.push_back(i + 1);
  m.kinds.push_back({1.0, -1.0, -1.0, 1.0});
  for (int e = 1; e <= n; ++e) {
    m.melnod.insert(m.melnod.end(), {e, e + 1});
    m.mpmnpc.push_back(2 * e + 1);
    m.kind.push_back(0);
    m.nedof.push_back(2);
    ++m.nel;
  }
  m.msc.assign(n + 1, 1);
  m.finish();
  return m;
}

// Global 12 by 12 matrix of a beam from a to b in the x-y plane.
inline std::vector<double> rotated_beam(const ElementMatrix& local, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  // T = diag(R, R, R, R); K = T^T K_local T.
  std::vector<double> t(144, 0.0), kt(144, 0.0), k(144, 0.0);
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) t[(3 * b + i) + 12 * (3 * b + j)] = r[i][j];
    }
  }
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      double v = 0;
      for (int m = 0; m < 12; ++m) v += local[i + 12 * m] * t[m + 12 * j];
      kt[i + 12 * j] = v;
    }
  }
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      double v = 0;
      for (int m = 0; m < 12; ++m) v += t[m + 12 * i] * kt[m + 12 * j];
      k[i + 12 * j] = v;
    }
  }
  return k;
}

// Adds a 12 by 12 two-node matrix between local nodes a and b of an element
// with `nodes` nodes.
inline void add_pair(std::vector<double>& em, int nodes, int a, int b, const std::vector<double>& k,
                     double factor) {
  const int n = 6 * nodes;
  const int at[2] = {6 * a, 6 * b};
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      em[(at[i / 6] + i % 6) + n * (at[j / 6] + j % 6)] += factor * k[i + 12 * j];
    }
  }
}

inline BeamSection tensioned_section() {
  BeamSection s;
  s.tension = 1e6;
  return s;
}

// A line of n nodes along x with 1 m beams, clamped at node 1.
inline StructureModel line_model(int n) {
  StructureModel m;
  m.name = "line";
  m.nnodes = n;
  m.kinds.push_back(rotated_beam(beam_stiffness(tensioned_section(), 1.0), 0.0));
  for (int e = 1; e < n; ++e) m.add_element({e, e + 1}, 0);
  m.close();
  m.fix_node(1);
  return m;
}

// Six lines of `arm` nodes each (the hub counted in every line) meeting at
// node 1, each clamped at its far end; lines numbered one after another
// from the hub outward.
inline StructureModel star_model(int arm) {
  StructureModel m;
  m.name = "star";
  m.nnodes = 1 + 6 * (arm - 1);
  for (int a = 0; a < 6; ++a) {
    m.kinds.push_back(rotated_beam(beam_stiffness(tensioned_section(), 1.0), a * M_PI / 3));
  }
  std::vector<int> ends;
  for (int a = 0; a < 6; ++a) {
    int previous = 1;
    for (int k = 1; k < arm; ++k) {
      const int node = 2 + a * (arm - 1) + (k - 1);
      m.add_element({previous, node}, a);
      previous = node;
    }
    ends.push_back(previous);
  }
  m.close();
  for (int e : ends) m.fix_node(e);
  return m;
}

// Two lines of n nodes (outer pipe 1..n, inner pipe n+1..2n), coupled at
// every node by springs on all six dofs; both clamped at their first node.
inline StructureModel pipe_in_pipe_model(int n) {
  StructureModel m;
  m.name = "pipe_in_pipe";
  m.nnodes = 2 * n;
  BeamSection inner = tensioned_section();
  inner.A *= 0.5;
  inner.Iy *= 0.3;
  inner.Iz *= 0.3;
  inner.J *= 0.3;
  m.kinds.push_back(rotated_beam(beam_stiffness(tensioned_section(), 1.0), 0.0));
  m.kinds.push_back(rotated_beam(beam_stiffness(inner, 1.0), 0.0));
  std::vector<double> spring(144, 0.0);
  for (int d = 0; d < 6; ++d) {
    const double k = d < 3 ? 1e7 : 1e5;
    spring[d + 12 * d] = spring[(d + 6) + 12 * (d + 6)] = k;
    spring[d + 12 * (d + 6)] = spring[(d + 6) + 12 * d] = -k;
  }
  m.kinds.push_back(spring);
  for (int e = 1; e < n; ++e) m.add_element({e, e + 1}, 0);
  for (int e = 1; e < n; ++e) m.add_element({n + e, n + e + 1}, 1);
  for (int i = 1; i <= n; ++i) m.add_element({i, n + i}, 2);
  m.close();
  m.fix_node(1);
  m.fix_node(n + 1);
  return m;
}

// A k by k grid of nodes 1 m apart, numbered row by row, with four-node
// elements made of the beams along their edges (shared with the neighbour)
// and along both diagonals; the nodes of the first column are clamped.
inline StructureModel grid_model(int k) {
  StructureModel m;
  m.name = "grid";
  m.nnodes = k * k;
  const BeamSection s;
  BeamSection diagonal = s;
  diagonal.A *= 0.2;
  const auto along_x = rotated_beam(beam_stiffness(s, 1.0), 0.0);
  const auto along_y = rotated_beam(beam_stiffness(s, 1.0), M_PI / 2);
  const auto up = rotated_beam(beam_stiffness(diagonal, std::sqrt(2.0)), M_PI / 4);
  const auto down = rotated_beam(beam_stiffness(diagonal, std::sqrt(2.0)), 3 * M_PI / 4);
  // Corners: 0 (i, j), 1 (i+1, j), 2 (i+1, j+1), 3 (i, j+1).
  std::vector<double> quad(24 * 24, 0.0);
  add_pair(quad, 4, 0, 1, along_x, 0.5);
  add_pair(quad, 4, 3, 2, along_x, 0.5);
  add_pair(quad, 4, 0, 3, along_y, 0.5);
  add_pair(quad, 4, 1, 2, along_y, 0.5);
  add_pair(quad, 4, 0, 2, up, 1.0);
  add_pair(quad, 4, 1, 3, down, 1.0);
  m.kinds.push_back(quad);
  auto node = [k](int i, int j) { return 1 + i + k * j; };
  for (int j = 0; j + 1 < k; ++j) {
    for (int i = 0; i + 1 < k; ++i) {
      m.add_element({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)}, 0);
    }
  }
  m.close();
  for (int j = 0; j < k; ++j) m.fix_node(node(0, j));
  return m;
}

}  // namespace tendra::test
