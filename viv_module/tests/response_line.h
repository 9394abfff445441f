// Test helper: a straight line of beam elements along global X, built by
// hand in the system arrays that the VIV response reads (equation numbers,
// skyline pointers, stiffness and consistent mass of a tensioned uniform
// beam bending in the x-z plane), with the VIV line and its local axes
// equal to the global ones: local z, the cross-flow direction, is global Z.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "viv_module/input/viv_group_table.h"
#include "viv_module/response/response_iteration.h"

namespace tendra::test::response_line {

using IntVec = std::vector<std::int32_t>;

struct BeamLine {
  int nel = 0, nnod = 0, neq = 0, nsky = 0;
  double span = 0.0, l = 0.0;
  IntVec madof, meqn, mnpc, mpmnpc, msky, mpar = IntVec(50, 0), keypar = IntVec(100, 0);
  IntVec mpmceq{1}, mceq, nodes, elements, segments, iasnc, linfem, iaseda, supnod;
  std::vector<double> K, M, T, U, D, L, coordinates, tceq;
  std::vector<float> node_arc, end_arc;

  // `free(node, dof)` says which of the node's six dofs are free.
  template <class Free>
  BeamLine(int n, double length, Free free) : nel(n), nnod(n + 1), span(length), l(length / n) {
    for (int k = 1; k <= nnod; ++k) {
      madof.push_back(6 * (k - 1) + 1);
      for (int d = 1; d <= 6; ++d) meqn.push_back(free(k, d) ? ++neq : 0);
      nodes.push_back(k);
      coordinates.insert(coordinates.end(), {(k - 1) * l, 0.0, 0.0});
      node_arc.push_back(static_cast<float>((k - 1) * l));
    }
    madof.push_back(6 * nnod + 1);
    for (int e = 1; e <= nel + 1; ++e) mpmnpc.push_back(2 * e - 1);
    for (int e = 1; e <= nel; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      elements.push_back(e);
      segments.push_back(1);
      iasnc.push_back(1);
      L.push_back(l);
      end_arc.insert(end_arc.end(), {static_cast<float>((e - 1) * l), static_cast<float>(e * l)});
    }
    // Skyline: each column reaches up to the first equation of its
    // elements.
    std::vector<int> top(static_cast<std::size_t>(neq) + 1, 0);
    for (int j = 1; j <= neq; ++j) top[static_cast<std::size_t>(j)] = j;
    for (int e = 1; e <= nel; ++e) {
      const std::vector<int> eq = element_equations(e);
      int lo = neq + 1;
      for (const int q : eq)
        if (q > 0) lo = std::min(lo, q);
      for (const int q : eq) {
        if (q > 0)
          top[static_cast<std::size_t>(q)] = std::min(top[static_cast<std::size_t>(q)], lo);
      }
    }
    for (int j = 1; j <= neq; ++j) {
      msky.push_back((j == 1 ? 0 : msky.back()) + j - top[static_cast<std::size_t>(j)] + 1);
    }
    nsky = neq > 0 ? msky.back() : 0;
    K.assign(static_cast<std::size_t>(nsky), 0.0);
    M.assign(static_cast<std::size_t>(nsky), 0.0);
    T.assign(9 * static_cast<std::size_t>(nnod), 0.0);
    for (int p = 0; p < nnod; ++p) {
      for (int i = 0; i < 3; ++i) T[static_cast<std::size_t>(9 * p + 4 * i)] = 1.0;
    }
    U.assign(static_cast<std::size_t>(nel), 1.0);
    D.assign(static_cast<std::size_t>(nel), 0.5);
    mpar[0] = nnod;
    mpar[1] = nel;
    mpar[2] = 6 * nnod;
    mpar[10] = neq;
    mpar[11] = nsky;
    keypar[45] = 1;
    keypar[1] = 27;
    keypar[14] = 1;
    keypar[68] = nel;
    linfem = {1, nel};
    iaseda.assign(27, 0);
    iaseda[0] = 2;
    iaseda[1] = 1;
    iaseda[2] = nel;
  }

  std::vector<int> element_equations(int e) const {
    std::vector<int> eq;
    for (const int node : {e, e + 1}) {
      for (int d = 0; d < 6; ++d) eq.push_back(meqn[static_cast<std::size_t>(6 * (node - 1) + d)]);
    }
    return eq;
  }

  // Adds the 12 by 12 element matrix em (by columns) of element e into the
  // skyline matrix s.
  void add(std::vector<double>& s, int e, const std::array<double, 144>& em) const {
    const std::vector<int> eq = element_equations(e);
    for (int a = 0; a < 12; ++a) {
      for (int b = 0; b < 12; ++b) {
        const int qa = eq[static_cast<std::size_t>(a)], qb = eq[static_cast<std::size_t>(b)];
        if (qa <= 0 || qb <= 0 || qa > qb) continue;
        s[static_cast<std::size_t>(msky[static_cast<std::size_t>(qb - 1)] - qb + qa - 1)] +=
            em[static_cast<std::size_t>(12 * b + a)];
      }
    }
  }

  // Value (i, j) of a skyline matrix, 0 outside the profile.
  double at(const std::vector<double>& s, int i, int j) const {
    if (i > j) std::swap(i, j);
    const int h = msky[static_cast<std::size_t>(j - 1)] -
                  (j == 1 ? 0 : msky[static_cast<std::size_t>(j - 2)]);
    if (j - i + 1 > h) return 0.0;
    return s[static_cast<std::size_t>(msky[static_cast<std::size_t>(j - 1)] - j + i - 1)];
  }

  // Bending in the x-z plane (w, thy = -w') of a beam of bending stiffness
  // EI under tension P, and its consistent mass of m per length.
  void bending(double EI, double P, double m) {
    const double h = l;
    const std::array<double, 16> kb{12,  6 * h,  -12, 6 * h,  6 * h, 4 * h * h, -6 * h, 2 * h * h,
                                    -12, -6 * h, 12,  -6 * h, 6 * h, 2 * h * h, -6 * h, 4 * h * h};
    const std::array<double, 16> kg{36,  3 * h,  -36, 3 * h,  3 * h, 4 * h * h, -3 * h, -h * h,
                                    -36, -3 * h, 36,  -3 * h, 3 * h, -h * h,    -3 * h, 4 * h * h};
    const std::array<double, 16> mm{156,     22 * h,     54,      -13 * h,  22 * h, 4 * h * h,
                                    13 * h,  -3 * h * h, 54,      13 * h,   156,    -22 * h,
                                    -13 * h, -3 * h * h, -22 * h, 4 * h * h};
    constexpr std::array<int, 4> dofs{3, 5, 9, 11};
    constexpr std::array<double, 4> sign{1, -1, 1, -1};
    std::array<double, 144> ek{}, em{};
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t at = static_cast<std::size_t>(12 * (dofs[j] - 1) + dofs[i] - 1);
        ek[at] =
            sign[i] * sign[j] * (EI / (h * h * h) * kb[4 * j + i] + P / (30 * h) * kg[4 * j + i]);
        em[at] = sign[i] * sign[j] * m * h / 420 * mm[4 * j + i];
      }
    }
    for (int e = 1; e <= nel; ++e) {
      add(K, e, ek);
      add(M, e, em);
    }
  }

  VivResponseModel model(const VIV_GROUP_TABLE& table, int lpri, int lcon) const {
    VivResponseModel m;
    m.table = &table;
    m.NEQ = neq;
    m.NSKY = nsky;
    m.LCONS = 1;
    m.keypar = keypar;
    m.MPAR = mpar;
    m.MNPC = mnpc;
    m.MPMNPC = mpmnpc;
    m.MADOF = madof;
    m.MCEQ = mceq;
    m.MPMCEQ = mpmceq;
    m.MEQN = meqn;
    m.MSKY = msky;
    m.IASNC = iasnc;
    m.LINFEM = linfem;
    m.IASEDA = iaseda;
    m.SUPNOD = supnod;
    m.TCEQ = tceq;
    m.coordinates = coordinates;
    m.K = K;
    m.NNOD = nnod;
    m.NELV = nel;
    m.nodes = nodes;
    m.elements = elements;
    m.segments = segments;
    m.T = T;
    m.U = U;
    m.D = D;
    m.L = L;
    m.statistics[1] = D.empty() ? 0.0 : D[0];
    m.rho = 1025.0F;
    m.f = 1.0F;
    m.water_temperature = 10.0F;
    m.response_type = 1;
    m.dir = 3;
    m.print_dir = 3;
    m.TRACON = T;
    m.node_arc = node_arc;
    m.end_arc = end_arc;
    for (auto& u : m.units) u = std::string(20, ' ');
    m.units[0].replace(0, 1, "s");
    m.units[1].replace(0, 1, "m");
    m.units[3].replace(0, 1, "N");
    m.lpri = lpri;
    m.lcon = lcon;
    return m;
  }
};

}  // namespace tendra::test::response_line
