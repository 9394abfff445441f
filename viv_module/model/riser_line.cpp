/*
 * Describes the main riser line: its node and element lists, the diameter and length of its
 * elements, and the local axes, current and arc positions along it. RMRINF must run first, since
 * CDNCUR reads its lists and the counts it puts into VIVCTL, and BSTROU works from an element list
 * of the same kind. CDNCUR stores the element lengths in RAELDA and later sums them to arc
 * positions. Node, element and segment numbers count from 1, and the small readers return zero for
 * an index outside their array. RMRINF and BSTROU leave IERR alone; CDNCUR sets it on a refusal
 * and does not clear it at the start.
 */
#include "viv_module/model/riser_line.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "fem/bar_cable_element.h"

namespace tendra {

namespace {

// Since numbers start at 1, the 0 returned for an index outside the array means none: BSTROU skips
// element 0, and node_vector gives a zero vector for node 0.
std::int32_t line_word(std::span<const std::int32_t> a, std::int64_t k) {
  return k >= 1 && static_cast<std::size_t>(k) <= a.size() ? a[static_cast<std::size_t>(k - 1)]
                                                           : 0;
}

// A write outside the array is dropped, so a list that is too short is cut off, not overrun.
void line_set(std::span<std::int32_t> a, std::int64_t k, std::int32_t v) {
  if (k >= 1 && static_cast<std::size_t>(k) <= a.size()) a[static_cast<std::size_t>(k - 1)] = v;
}

void connector_warning(int lpri, int segment, int component, bool numbered) {
  unit_write(lpri,
             Line().X(7).A("** WARNING : Connector component in segment ").I(segment, 4).str());
  Line second;
  second.X(7).A("             Component number : ");
  if (numbered) second.I(component, 4);
  unit_write(lpri, second.str());
}

}  // namespace

void RMRINF(std::span<const std::int32_t> MRLINE, std::span<const std::int32_t> IASEDA,
            std::span<std::int32_t> nodes, std::span<std::int32_t> elements,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> keypar, std::span<const std::int32_t> MPAR,
            std::span<std::int32_t, 20> VIVCTL, int lpri, int& /*IERR*/) {
  const int NNOD = line_word(MPAR, 1), NELTOT = line_word(MPAR, 2);
  // Without the max, a negative count would turn into a huge unsigned one and the whole span would
  // be cleared.
  std::fill_n(nodes.begin(), std::min<std::size_t>(nodes.size(), std::max(NNOD, 0)), 0);
  std::fill_n(elements.begin(), std::min<std::size_t>(elements.size(), std::max(NELTOT, 0)), 0);
  const int NSEG = line_word(keypar, 1), NIDATS = line_word(keypar, 2);
  // Type 5 takes segments 1 to NSEG in turn; otherwise MRLINE gives the segments and their order
  // along the line.
  const bool arbitrary = line_word(keypar, 18) == 5;
  const int count = arbitrary ? NSEG : line_word(keypar, 14);
  std::int64_t p = 0, r = 0, t = 0;
  for (int j = 1; j <= count; ++j) {
    const int s = arbitrary ? j : line_word(MRLINE, j);
    const std::int64_t rec = static_cast<std::int64_t>(s - 1) * NIDATS;
    const int f = line_word(IASEDA, rec + 2), l = line_word(IASEDA, rec + 3);
    const int n = l - f + 1;
    for (int i = 0; i < n; ++i) {
      // An element's two end nodes are neighbours in MNPC. The second one is written where the
      // next element puts its first, so a continuous line names a shared node once: segments of 2
      // and 3 elements fill entries 1 to 3 and then 3 to 6.
      const int first = line_word(MPMNPC, f + i);
      line_set(nodes, p + i + 1, line_word(MNPC, first));
      line_set(nodes, p + i + 2, line_word(MNPC, first + 1));
      line_set(elements, r + i + 1, f + i);
    }
    if (n >= 1) {
      // Moving by n and not n + 1 lets the next segment start on this one's last node. An empty
      // segment moves neither position.
      p += n;
      r += n;
    }
    const int component = line_word(IASEDA, rec + 11);
    if (component != 0) connector_warning(lpri, s, component, true);
    t += std::max(n, 0) + (component != 0 ? 1 : 0);
  }
  // A line of 2 + 3 elements gives 6 nodes and 5 elements. In a model rebuilt by MODTND word 11 is
  // 0, so t is then the number of elements listed.
  VIVCTL[0] = static_cast<std::int32_t>(t + 1);
  VIVCTL[1] = static_cast<std::int32_t>(t);
}

// Results are stored by element number, not by place in the list. Elements with a number outside
// the arrays or a 0 in IASNC are passed over, so their entries keep what the caller put there.
void BSTROU(std::span<double> diameter, std::span<double> length, int NEL,
            std::span<const std::int32_t> elements, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> keypar, std::span<const float> RASEDA,
            std::span<const std::int32_t> IASEDA, std::span<const float> RNOCOM, int lpri,
            int& /*IERR*/) {
  const int NIDATS = line_word(keypar, 2), NRDATS = line_word(keypar, 3);
  constexpr double pi = 3.14159265358979323846;
  const auto real_word = [](std::span<const float> a, std::int64_t k) {
    return k >= 1 && static_cast<std::size_t>(k) <= a.size()
               ? static_cast<double>(a[static_cast<std::size_t>(k - 1)])
               : 0.0;
  };
  for (int k = 1; k <= NEL; ++k) {
    const int e = line_word(elements, k);
    if (e < 1 || static_cast<std::size_t>(e) > diameter.size() ||
        static_cast<std::size_t>(e) > length.size()) {
      continue;
    }
    const int s = line_word(IASNC, e);
    double& d = diameter[static_cast<std::size_t>(e - 1)];
    double& len = length[static_cast<std::size_t>(e - 1)];
    if (s >= 1) {
      const std::int64_t rr = static_cast<std::int64_t>(s - 1) * NRDATS;
      const std::int64_t ri = static_cast<std::int64_t>(s - 1) * NIDATS;
      // A record shorter than 37 words has no diameter of its own, so it is taken from the circle
      // whose area is word 4: 0.0707 gives sqrt(4 * 0.0707 / pi) = 0.30.
      d = NRDATS >= 37 ? real_word(RASEDA, rr + 37) : std::sqrt(4.0 * real_word(RASEDA, rr + 4) / pi);
      const int n = line_word(IASEDA, ri + 3) - line_word(IASEDA, ri + 2) + 1;
      len = n != 0 ? real_word(RASEDA, rr + 1) / n : 0.0;
    } else if (s <= -1) {
      // A negative entry in IASNC stands for connector -s, whose data are a record of 21 values in
      // RNOCOM. It gets length 0.
      const int c = -s;
      connector_warning(lpri, c, 0, false);
      d = std::cbrt(12.0 * real_word(RNOCOM, 21LL * (c - 1) + 2) / pi);
      len = 0.0;
    }
  }
}

namespace {

// Row r (1..3) of the 3 x 3 matrix stored by columns at `m`.
std::array<double, 3> matrix_row(std::span<const double> m, int r) {
  // Row 2, for example, is made of entries 1, 4 and 7.
  return {m[static_cast<std::size_t>(r - 1)], m[static_cast<std::size_t>(r + 2)],
          m[static_cast<std::size_t>(r + 5)]};
}

std::array<double, 3> node_vector(std::span<const double> a, int node) {
  // For a node below 1 this index wraps to a huge value, so the test of node has to stand first in
  // the condition below.
  const std::size_t k = static_cast<std::size_t>(3 * (node - 1));
  if (node < 1 || k + 3 > a.size()) return {0.0, 0.0, 0.0};
  return {a[k], a[k + 1], a[k + 2]};
}

void cdncur_fail(int label, int lpri, int& IERR) {
  IERR = -1;
  ERRRTN("CDNCUR", label, lpri, IERR);
}

}  // namespace

// The axes and lengths come first, then the checks of current direction and riser plane, then the
// normal current and arc positions; after a refusal these last results are not filled. The
// matrices need room for NEL + 1 blocks of 9 values.
void CDNCUR(const RiserLineGeometry& out, std::span<const double> CUR,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NNOD,
            std::span<const float> CURDIR, std::span<const double> TRACON,
            std::span<const double> COODEF, std::span<const std::int32_t> nodes,
            std::span<const std::int32_t> elements, std::span<std::int32_t, 20> VIVCTL,
            std::span<double> RAELDA, int NREDAT, int lpri, int& IERR) {
  const int NEL = VIVCTL[1];
  const int NNODL = VIVCTL[0];
  std::fill_n(out.normal_current.begin(),
              std::min<std::size_t>(out.normal_current.size(), std::max(NEL, 0)), 0.0);
  // The division is in integers: INSPAR(11) = 15 gives 75 / 8 = 9 and a tolerance of 1e-9.
  const double tol = std::pow(10.0, -((5 * INSPAR(11)) / 8));
  unit_write_empty(lpri, 3);
  unit_write(lpri, "       Local VIV coordinate system:");
  unit_write(lpri, "");
  unit_write(lpri, "       iel_mrl       In-line vector             Cr-flow vector");
  unit_write(lpri, "       " + std::string(60, '-'));
  const auto ends = [&](int e) {
    const int first = line_word(MPMNPC, e);
    return std::pair<int, int>{line_word(MNPC, first), line_word(MNPC, first + 1)};
  };
  const auto matrix = [&](int k) { return out.matrices.subspan(static_cast<std::size_t>(9 * (k - 1)), 9); };
  for (int k = 1; k <= NEL; ++k) {
    const int e = line_word(elements, k);
    const auto [a, b] = ends(e);
    const auto va = node_vector(CUR, a), vb = node_vector(CUR, b);
    // The mean current of the two end nodes gives TRACOS the direction by which it turns the local
    // axes; the same call yields the element length EL.
    std::array<double, 3> V{(va[0] + vb[0]) / 2, (va[1] + vb[1]) / 2, (va[2] + vb[2]) / 2};
    const auto xa = node_vector(COODEF, a), xb = node_vector(COODEF, b);
    double EL = 0.0;
    int ierr = 0;
    TRACOS(matrix(k), xa, xb, EL, 1, V, tol, -lpri, ierr);
    if (ierr != 0) {
      // An element along the current (or in still water) takes the vertical.
      V = {0.0, 0.0, 1.0};
      ierr = 0;
      TRACOS(matrix(k), xa, xb, EL, 1, V, tol, -lpri, ierr);
      if (ierr != 0) {
        IERR = ierr;
        ERRRTN("CDNCUR", 7900, lpri, IERR);
        return;
      }
    }
    const std::size_t w = static_cast<std::size_t>(static_cast<std::int64_t>(e - 1) * NREDAT);
    // The length becomes the first word of the element's record, where the arc summation at the
    // end picks it up.
    if (e >= 1 && w < RAELDA.size()) RAELDA[w] = EL;
    const auto y = matrix_row(matrix(k), 2), z = matrix_row(matrix(k), 3);
    unit_write(lpri, Line()
                         .X(7)
                         .I(e, 7)
                         .X(2)
                         .F(y[0], 8, 3)
                         .F(y[1], 8, 3)
                         .F(y[2], 8, 3)
                         .X(3)
                         .F(z[0], 8, 3)
                         .F(z[1], 8, 3)
                         .F(z[2], 8, 3)
                         .str());
  }
  // The last element's matrix is repeated, so that the end node has one too.
  if (NEL >= 1) std::copy_n(matrix(NEL).begin(), 9, matrix(NEL + 1).begin());

  // Only the first level's direction is read, which relies on the levels sharing one direction, as
  // CHKCUR demands. An empty list counts as 0 degrees.
  const float d = CURDIR.empty() ? 0.0F : CURDIR[0] * 180.0F / 3.14159265F;
  int c = 0, i = 0;
  // i is the axis of the current, 1 for x and 2 for y, and c the code of the vertical plane
  // containing it, in the numbering of plane below. Just 0, 90, 180 and 270 degrees pass, within
  // 0.001.
  if (std::fabs(d - 90.0F) < 0.001F || std::fabs(d - 270.0F) < 0.001F) {
    c = 1;
    i = 2;
  } else if (std::fabs(d - 180.0F) < 0.001F || std::fabs(d) < 0.001F) {
    c = 2;
    i = 1;
  } else {
    unit_write_empty(lpri, 2);
    unit_write(lpri, "  Error in current direction.");
    unit_write(lpri, Line().X(2).A("Current direction given :").F(d, 6, 2).A(" deg.").str());
    unit_write(lpri, "  This is not along one of the main");
    unit_write(lpri, "  horizontal axes! Please edit your input file.");
    cdncur_fail(7100, lpri, IERR);
    return;
  }
  for (int n = 1; n <= NNODL; ++n) {
    const auto x = node_vector(COODEF, line_word(nodes, n));
    for (int j = 0; j < 3; ++j) {
      // Stored column by column, x of the NNODL nodes first: with 6 nodes, y of node 2 is at 6 + 2
      // - 1 = 7.
      const std::size_t at = static_cast<std::size_t>(j * NNODL + n - 1);
      if (at < out.coordinates.size()) out.coordinates[at] = x[static_cast<std::size_t>(j)];
    }
  }
  const auto first = node_vector(COODEF, line_word(nodes, 1));
  const auto last = node_vector(COODEF, line_word(nodes, NNODL));
  // Only the end nodes decide: 0 is a vertical riser, 1 the yz plane and 2 the xz plane. Offsets
  // of 0.05 in x and 40 in y give plane 1; with both above 0.1 the riser is refused.
  const float dx = std::fabs(static_cast<float>(last[0] - first[0]));
  const float dy = std::fabs(static_cast<float>(last[1] - first[1]));
  int plane = -1;
  if (dx < 0.1F && dy < 0.1F) {
    plane = 0;
  } else if (dx < 0.1F && dy > 0.1F) {
    plane = 1;
  } else if (dy < 0.1F && dx > 0.1F) {
    plane = 2;
  } else {
    for (const char* text : {"** ERROR : The riser is not modelled parallel to.",
                             "           any of the global coordinate planes.",
                             "           Please edit the input model to TENDRA",
                             "           so that the riser is situated in one of",
                             "           the main global coordinate planes."}) {
      unit_write(lpri, std::string("       ") + text);
    }
    cdncur_fail(7000, lpri, IERR);
    return;
  }
  VIVCTL[7] = plane;
  VIVCTL[15] = i;
  // Response axis by response type, riser plane and current axis.
  static constexpr int kAxis[2][3][2] = {{{2, 3}, {3, 2}, {2, 3}}, {{3, 2}, {2, 3}, {3, 2}}};
  const int type = VIVCTL[17];
  // A riser in plane 1 with the current along y (i = 2) gets 2 for type 1 and 3 for type 2. Other
  // types leave the entry as it came.
  if (type == 1 || type == 2) VIVCTL[9] = kAxis[type - 1][plane][i - 1];
  VIVCTL[3] = i == 1 ? 23 : 13;
  VIVCTL[4] = i == 1 ? 13 : 23;

  for (int k = 1; k <= NEL; ++k) {
    const int e = line_word(elements, k);
    const auto [a, b] = ends(e);
    const auto xa = node_vector(COODEF, a), xb = node_vector(COODEF, b);
    // Elements with their midpoint at or above z = 0 keep the zero set at the start.
    if ((xa[2] + xb[2]) / 2 >= 0.0) continue;
    const auto va = node_vector(CUR, a), vb = node_vector(CUR, b);
    const std::array<double, 3> u{(va[0] + vb[0]) / 2, (va[1] + vb[1]) / 2, (va[2] + vb[2]) / 2};
    double value = 0.0;
    // When the riser plane contains the current, or the riser is vertical, an element may lean
    // into the flow and only the part across it counts. Otherwise the current is square to the
    // riser plane and counts in full.
    if (plane == 0 || plane == c) {
      const std::array<double, 3> U = c == 1 ? std::array<double, 3>{0.0, u[1], 0.0}
                                             : std::array<double, 3>{u[0], 0.0, 0.0};
      const std::size_t at = static_cast<std::size_t>(9LL * (e - 1));
      if (e < 1 || at + 9 > TRACON.size()) continue;
      const auto r2 = matrix_row(TRACON.subspan(at, 9), 2), r3 = matrix_row(TRACON.subspan(at, 9), 3);
      // Rows 2 and 3 are the element's cross axes. For U = (1, 0, 0), row 2 = (0, 1, 0) and row 3
      // = (-0.6, 0, 0.8), the parts are 0 and -0.6, so the value is 0.6.
      const double p3 = U[0] * r3[0] + U[1] * r3[1] + U[2] * r3[2];
      const double p2 = U[0] * r2[0] + U[1] * r2[1] + U[2] * r2[2];
      value = std::sqrt(p3 * p3 + p2 * p2);
    } else {
      value = std::fabs(u[static_cast<std::size_t>(i - 1)]);
    }
    out.normal_current[static_cast<std::size_t>(k - 1)] = value;
  }
  const std::size_t ncur = std::min<std::size_t>({out.current_copy.size(), CUR.size(),
                                                  static_cast<std::size_t>(3 * std::max(NNOD, 0))});
  std::copy_n(CUR.begin(), ncur, out.current_copy.begin());
  // Lengths 10 and 20 give node positions 0, 10 and 30, element ends 0, 10 and 10, 30, and
  // midpoints 5 and 20. The sum is kept in double, so rounding to float does not build up along
  // the line.
  double s = 0.0;
  for (int k = 1; k <= NEL; ++k) {
    const int e = line_word(elements, k);
    const std::size_t kk = static_cast<std::size_t>(k - 1);
    out.node_arc[kk] = static_cast<float>(s);
    out.element_arc[2 * kk] = static_cast<float>(s);
    const std::size_t w = static_cast<std::size_t>(static_cast<std::int64_t>(e - 1) * NREDAT);
    if (e >= 1 && w < RAELDA.size()) s += RAELDA[w];
    out.element_arc[2 * kk + 1] = static_cast<float>(s);
    out.midpoint_arc[kk] = (out.element_arc[2 * kk] + out.element_arc[2 * kk + 1]) / 2.0F;
  }
  // The loop sets the start node of each element; the far end of the line is added here if the
  // array has room for it.
  if (NEL >= 0 && static_cast<std::size_t>(NEL) < out.node_arc.size()) {
    out.node_arc[static_cast<std::size_t>(NEL)] = static_cast<float>(s);
  }
}

}  // namespace tendra
