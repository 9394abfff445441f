// The generated system of an AR cable, one line of one segment of NE bar
// elements between two supported super nodes, laid out in an array database
// over a work array as the system generation leaves it, and the elastic
// catenary it must reach. The stressfree line runs straight along x from the
// origin; the supports' final positions are given. Shared by the tests and
// the benchmarks, so it uses no test framework.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/packed_text.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/work_array.h"
#include "static_module/load_groups.h"

namespace tendra::test {

struct ArCableLayout {
  int elements = 40;
  float length = 100.0f;               // stressfree line length
  float weight = 1.0f;                 // submerged weight per length
  float EA = 1.0e4f;                   // axial stiffness
  std::array<float, 3> end1{0, 0, 0};  // final positions of the two supports
  std::array<float, 3> end2{80, 0, 0};
  int steps = 10, maxit = 30;
  float accuracy = 1.0e-9f;
  // The stressfree-configuration data group: the file name and its format
  // code (no group when the name is empty).
  std::string stressfree_file;
  int file_format = 1;
  // Specified nodal loads (line, segment, node, dof, local flag) with their
  // magnitudes, applied in the load group as specified forces.
  std::vector<std::array<int, 5>> loads;
  std::vector<float> load_values;
  // A drag chain at the first node with this many lay points (0: none).
  int drag_chain_points = 0;
};

inline constexpr int kArCableArrays = 403;  // arrays 11..400 named, then the bookkeeping
inline constexpr int kArCableNid = 27, kArCableNrd = 41, kArCableNredat = 13, kArCableNres = 20;

// The names the static analysis books its work arrays by.
inline constexpr std::pair<int, const char*> kArCableNames[] = {
    {15, "KEYPAR"},  {16, "MPAR"},   {38, "DISINC"},  {41, "ELRES"},   {44, "SYLOAD"},
    {45, "SYLINC"},  {61, "CURNOD"}, {62, "CURFOR"},  {63, "RINT"},    {64, "RVOL"},
    {71, "TSKEW"},   {74, "RCUINF"}, {75, "FLXROT"},  {77, "CUVMOD"},  {78, "CUDMOD"},
    {79, "ISTHOR"},  {80, "DREF"},   {81, "DISLAS"},  {86, "TRACON"},  {87, "ICUCOD"},
    {88, "BRCURV"},  {89, "EQCURV"}, {306, "CNTRES"}, {307, "LOGCNT"}, {313, "AELRES"},
    {315, "TUBRES"}, {333, "RQAVO"}, {348, "SOISTA"}, {349, "RLCOMP"}, {356, "DPROTY"},
    {360, "RESIDU"}, {361, "DISREF"}};

// Opens the array database over IWA and lays the cable's system into it, with
// the one load group (volume forces, the support displacements and, when
// given, the specified forces) in ILGCTL/RLGCTL. Returns 0, or the number of
// the first array that could not be placed (-1 when the database could not
// be opened).
inline int lay_out_ar_cable(std::span<std::int32_t> iwa, const ArCableLayout& layout, int unit,
                            std::vector<std::int32_t>& ilgctl, std::vector<float>& rlgctl) {
  int failed = 0;
  const auto put = [&]<class T>(int n, const std::vector<T>& values) {
    if (failed != 0) return;
    const int words = sizeof(T) / 4;
    int p = 0, ierr = 0;
    DEFAL1(iwa, n, static_cast<int>(values.size()), words, p, 0, ierr);
    if (ierr != 0) {
      failed = n;
      return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int k = p + static_cast<int>(i);
      if constexpr (sizeof(T) == 8) {
        dble_view(iwa)(k) = values[i];
      } else if constexpr (std::is_same_v<T, float>) {
        real_view(iwa)(k) = values[i];
      } else {
        int_view(iwa)(k) = values[i];
      }
    }
  };
    const int ne = layout.elements, nnod = ne + 1, ndof = 3 * nnod;
    int ierr = 0;
    DMSOPN(iwa, static_cast<int>(iwa.size()), kArCableArrays, 1, unit, ierr);
    if (ierr != 0) return -1;
    std::vector<std::string> dict(kArCableArrays - 3, "      ");
    for (const auto& [n, name] : kArCableNames) dict[static_cast<std::size_t>(n - 1)] = name;
    ARINIT(iwa, dict, 6, kArCableArrays - 3, 0, unit, ierr);
    if (ierr != 0) return -1;

    using I = std::vector<std::int32_t>;
    using F = std::vector<float>;
    using D = std::vector<double>;
    I keypar(150, 0);
    keypar[0] = 1, keypar[1] = kArCableNid, keypar[2] = kArCableNrd, keypar[3] = 1, keypar[5] = kArCableNredat;
    keypar[6] = 3, keypar[11] = kArCableNres, keypar[14] = 1, keypar[17] = 5, keypar[18] = 2;
    keypar[39] = 5, keypar[68] = ne, keypar[74] = 1, keypar[95] = 2;
    if (layout.drag_chain_points > 0) keypar[7] = 1, keypar[87] = 1, keypar[88] = layout.drag_chain_points;
    I mpar(50, 0);
    mpar[0] = nnod, mpar[1] = ne, mpar[2] = ndof, mpar[6] = 6, mpar[15] = 6;
    I mnpc, mpmnpc;
    for (int e = 1; e <= ne; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
    }
    mpmnpc.push_back(2 * ne + 1);
    I madof, msc(static_cast<std::size_t>(ndof), 1), meqn(static_cast<std::size_t>(ndof), 0);
    for (int n = 1; n <= nnod + 1; ++n) madof.push_back(3 * n - 2);
    const I mceq = {1, 2, 3, ndof - 2, ndof - 1, ndof};
    int neq = 0;
    for (int d = 1; d <= ndof; ++d) meqn[static_cast<std::size_t>(d - 1)] = ++neq;
    for (int q = 1; q <= 6; ++q) {
      msc[static_cast<std::size_t>(mceq[q - 1] - 1)] = 0;
      meqn[static_cast<std::size_t>(mceq[q - 1] - 1)] = -q;
    }
    I iaseda(kArCableNid, 0);
    iaseda[0] = 1, iaseda[1] = 1, iaseda[2] = ne, iaseda[3] = 1, iaseda[12] = 1;
    F raseda(kArCableNrd, 0.0f);
    raseda[0] = layout.length, raseda[21] = layout.weight;
    F bounco(18, 0.0f);
    bounco[9] = layout.length;
    for (int k = 0; k < 3; ++k) bounco[3 + k] = layout.end1[k], bounco[12 + k] = layout.end2[k];
    I inodst(static_cast<std::size_t>(10 * nnod), 0);
    for (int n = 0; n < nnod; ++n) inodst[10 * n] = 4, inodst[10 * n + 3] = 3;
    for (int n : {0, nnod - 1}) {
      inodst[10 * n] = 1;
      inodst[10 * n + 2] = n == 0 ? 1 : 2;
      inodst[10 * n + 4] = inodst[10 * n + 5] = inodst[10 * n + 6] = 1;
    }
    I isndof(12, 0);
    for (int k = 0; k < 3; ++k) isndof[k] = 1 + k, isndof[6 + k] = ndof - 2 + k;
    I mnpex;
    for (int n = 1; n <= nnod; ++n) mnpex.push_back(n);
    I idgint(30, 0);
    I intinp(10, 0);
    if (!layout.stressfree_file.empty()) {
      const int nw = static_cast<int>((layout.stressfree_file.size() + 3) / 4);
      intinp.assign(static_cast<std::size_t>(nw + 2), 0);
      intinp[0] = nw;
      pack_text(layout.stressfree_file, std::span<std::int32_t>(intinp).subspan(1, nw));
      intinp[static_cast<std::size_t>(nw + 1)] = layout.file_format;
      idgint[16] = 1;
    }
    F reainp(2, 0.0f);
    I idgrea(30, 0);
    if (!layout.loads.empty()) {
      idgint[4] = static_cast<int>(intinp.size()) + 1;
      intinp.insert(intinp.end(), {static_cast<int>(layout.loads.size()), 0, 0, 1});
      for (const auto& l : layout.loads) intinp.insert(intinp.end(), l.begin(), l.end());
      idgrea[4] = static_cast<int>(reainp.size()) + 1;
      reainp.push_back(1.0f);
      reainp.insert(reainp.end(), layout.load_values.begin(), layout.load_values.end());
    }

    put(11, intinp);
    put(12, reainp);
    put(14, idgrea);
    put(13, idgint);
    put(15, keypar);
    put(16, mpar);
    put(17, mnpc);
    put(18, mpmnpc);
    put(19, msc);
    put(20, madof);
    put(21, mceq);
    put(23, I{1, 2, 3, 4, 5, 6, 7});
    put(24, meqn);
    put(26, iaseda);
    put(27, raseda);
    put(28, F{layout.EA});
    put(29, I{1, 2});
    put(31, I(static_cast<std::size_t>(ne), 1));
    if (layout.drag_chain_points > 0) {
      // Node component 1: chain 20 long, 0.5 a length, cable 10 long, 0.2
      // a length, friction 0.6, at end 1 of element 1.
      put(33, I{16, 1, 1});
      F rnocom(21, 0.0f);
      rnocom[0] = 20.0f, rnocom[1] = 0.5f, rnocom[2] = 0.6f, rnocom[3] = 10.0f, rnocom[4] = 0.2f;
      put(34, rnocom);
      put(371, D(static_cast<std::size_t>(3 * std::max(layout.drag_chain_points, 1) + 16), 0.0));
    } else {
      put(33, I(3, 0));
      put(34, F(21, 0.0f));
    }
    put(39, D(static_cast<std::size_t>(3 * nnod), 0.0));
    put(40, D(static_cast<std::size_t>(3 * nnod), 0.0));
    put(48, I{0, 1, 1});
    put(49, I{1});
    put(50, I(4, 0));
    put(51, I{1, ne});
    put(56, bounco);
    put(57, I{0, 1, 0, nnod});
    put(60, F{9.81f, 1.025f, 0, 0, 1000.0f, 9.81f, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put(67, I{2, 2});
    put(68, I{1, 2});
    put(69, I{1});
    put(70, I(2, 0));
    put(72, I(static_cast<std::size_t>(nnod), 0));
    put(82, I{1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0});
    put(341, isndof);
    put(343, mnpex);
    put(354, I(static_cast<std::size_t>(nnod), 0));
    put(355, D(9, 0.0));
    put(357, D{1, 0, 0, 0, 1, 0, 0, 0, 1});
    put(358, I(static_cast<std::size_t>(3 * nnod), 0));
    put(359, D(static_cast<std::size_t>(9 * nnod), 0.0));
    put(374, D{layout.EA});
    put(379, inodst);
    put(380, I{1, nnod});
    put(382, I{0});
    put(384, D(static_cast<std::size_t>(3 * nnod), 0.0));

    // One load group: volume forces and the support displacements.
    LoadSequence seq;
    std::vector<int> types = {kLoadVolu, kLoadDisp};
    if (!layout.loads.empty()) types.push_back(kLoadSfor);
    seq.add_plain_group(layout.steps, layout.maxit, layout.accuracy, types);
    load_block_words(seq, ilgctl, rlgctl);
    return failed;

}

// The elastic catenary of unstretched length L, weight w per unstretched
// length and axial stiffness EA, hanging from (0, 0) with end forces H
// (horizontal) and V (vertical, carried by the first support): position
// at unstretched arc length s.
struct ElasticCatenary {
  double L, w, EA, H = 0, V = 0;
  double x(double s) const {
    return H * s / EA + H / w * (std::asinh((w * s - V) / H) + std::asinh(V / H));
  }
  double z(double s) const {
    return (w * s * s / 2 - V * s) / EA +
           H / w * (std::hypot(1.0, (w * s - V) / H) - std::hypot(1.0, V / H));
  }
  double tension(double s) const { return std::hypot(H, w * s - V); }
  // The depth of the lowest point, where the vertical force vanishes.
  double sag() const { return -z(std::clamp(V / w, 0.0, L)); }

  // H and V for the second end at (l, h), by Newton's method on the two
  // closed-form equations with a difference Jacobian.
  bool solve(double l, double h) {
    H = w * L / 2, V = w * L / 2;
    for (int it = 0; it < 100; ++it) {
      const double f1 = x(L) - l, f2 = z(L) - h;
      if (std::abs(f1) + std::abs(f2) < 1e-11 * L) return true;
      const double dh = 1e-7 * H, dv = 1e-7 * std::max(std::abs(V), H);
      ElasticCatenary a = *this, b = *this;
      a.H += dh, b.V += dv;
      const double j11 = (a.x(L) - x(L)) / dh, j12 = (b.x(L) - x(L)) / dv;
      const double j21 = (a.z(L) - z(L)) / dh, j22 = (b.z(L) - z(L)) / dv;
      const double det = j11 * j22 - j12 * j21;
      H -= (f1 * j22 - f2 * j12) / det;
      V -= (j11 * f2 - j21 * f1) / det;
      if (H <= 0) H = 1e-3 * w * L;
    }
    return false;
  }
};

}  // namespace tendra::test
