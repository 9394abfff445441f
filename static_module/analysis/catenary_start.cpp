#include "static_module/analysis/catenary_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "base/angles.h"
#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/formation_context.h"
#include "fem/kernels/node_status.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_current.h"
#include "static_module/analysis/catenary_hanging_line.h"
#include "static_module/analysis/catenary_shooting.h"
#include "static_module/analysis/riser_system_access.h"
#include "static_module/analysis/start_print.h"
#include "static_module/analysis/static_results_file.h"

namespace tendra {

namespace {

constexpr float kHalfPi = 1.57079633F;
constexpr float kDeg = 57.29578F;
// An input value at or below this keeps the default (the input default is
// -1000).
constexpr float kNotGiven = -999.999F;

CatenaryControls& controls() {
  static CatenaryControls c;
  return c;
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

template <class T>
T at(std::span<const T> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : T{};
}
template <class T>
T at(std::span<T> a, long k) {
  return at(std::span<const T>(a), k);
}
template <class T>
void set_at(std::span<T> a, long k, T v) {
  if (k >= 1 && static_cast<std::size_t>(k) <= a.size()) a[static_cast<std::size_t>(k - 1)] = v;
}

// Element (i, j) of skew matrix k (nine doubles by columns per matrix).
double skew(std::span<const double> T, int k, int i, int j) {
  return at(T, 9L * (k - 1) + 3L * (j - 1) + i);
}

// End values of the main line by system type, angles in radians.
struct EndValues {
  float zlow = 0.0F, xup = 0.0F, zup = 0.0F, zint = 0.0F, alow = 0.0F, aup = 0.0F;
};
EndValues end_values(std::span<const float> BOUNCO, int IATYPS) {
  EndValues v;
  const auto angle = [](float deg) { return ANGWRP(DTORAD(deg)); };
  if (IATYPS == 1) {
    v.zlow = at(BOUNCO, 1);
    v.xup = at(BOUNCO, 2);
    v.zup = at(BOUNCO, 3);
    v.alow = angle(at(BOUNCO, 4));
    v.aup = angle(at(BOUNCO, 5));
  } else if (IATYPS == 2) {
    v.zlow = at(BOUNCO, 1);
    v.zint = at(BOUNCO, 2);
    v.xup = at(BOUNCO, 3);
    v.zup = at(BOUNCO, 4);
    v.alow = angle(at(BOUNCO, 5));
    v.aup = angle(at(BOUNCO, 6));
  } else if (IATYPS == 3) {
    v.zup = at(BOUNCO, 1);
    v.aup = angle(at(BOUNCO, 2));
  }
  return v;
}

// Element count of every segment (index 1..NSEG), from the segment numbers
// of the elements.
std::vector<int> segment_element_counts(std::span<const std::int32_t> IASNC, int NELSTR,
                                        int NSEG) {
  std::vector<int> nel(static_cast<std::size_t>(std::max(NSEG, 0)) + 1, 0);
  for (int e = 1; e <= NELSTR; ++e) {
    const int s = at(IASNC, e);
    if (s >= 1 && s <= NSEG) ++nel[static_cast<std::size_t>(s)];
  }
  return nel;
}

// The shortest stressfree element length of the segments; 0 when there is
// no segment element.
float shortest_element(std::span<const float> RASEDA, int NRDATS,
                       std::span<const std::int32_t> IASNC, int NELSTR, int NSEG) {
  const std::vector<int> nel = segment_element_counts(IASNC, NELSTR, NSEG);
  float shortest = 0.0F;
  for (int s = 1; s <= NSEG; ++s) {
    const int n = nel[static_cast<std::size_t>(s)];
    if (n < 1) continue;
    const float l =
        std::fabs(at(RASEDA, static_cast<long>(s - 1) * NRDATS + 1)) / static_cast<float>(n);
    if (l > 0.0F && (shortest == 0.0F || l < shortest)) shortest = l;
  }
  return shortest;
}

// Start and stressfree coordinates in double precision. The catenary
// solution places its nodes in single precision by summing element chords,
// so a node's position carries a rounding error of up to one unit in the
// last place of its coordinate (1.2e-4 m at 1,000 m to 2,000 m from the
// origin), and the sum drifts where the exponent of the coordinate changes.
// For elements of a few decimetres or less that error is as large as the
// elastic elongation under the line tension, and the finite-element start
// would carry axial force errors of the order of the tension itself. Every
// run of connected segment elements is therefore laid out again in double:
// each element keeps the direction of its own single-precision chord and
// gets the length of its segment divided by its element count (stretched by
// the strain of the catenary axial force for the start coordinates). The
// direction is never taken from a node already laid out towards the
// single-precision position of the next: the single-precision sums drift
// along the line by more than a short element (over 0.1 m within the
// first 1,000 m of a straight stressfree line), and an element would then
// point backwards, reversed in the stressfree geometry or folded back in
// the start, which the Newton iterations cannot recover from. The far end
// of a run is then brought back to where the catenary put it, the gap
// spread along the elements off the bottom, since the end moves to the
// supports were found from those positions and the part on the bottom must
// keep its depth.
// Returns false when the strain of an element cannot be found.
bool relay_start_coordinates(std::span<const std::int32_t> IASEDA, int NIDATS,
                             std::span<const float> RASEDA, int NRDATS,
                             std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
                             std::span<const std::int32_t> IASNC,
                             std::span<const std::int32_t> MNPC,
                             std::span<const std::int32_t> MPMNPC, int NELSTR, int NSEG,
                             std::span<const double> AXFCAT, std::span<double> COOIN,
                             std::span<double> COOREF, int unit) {
  const std::vector<int> nel = segment_element_counts(IASNC, NELSTR, NSEG);
  const auto nodes = [&](int e) {
    const int p = at(MPMNPC, e);
    return std::pair<int, int>(at(MNPC, p), at(MNPC, p + 1L));
  };
  const auto valid_node = [&](int n) {
    return n >= 1 && static_cast<std::size_t>(3L * n) <= COOIN.size() &&
           static_cast<std::size_t>(3L * n) <= COOREF.size();
  };
  const auto strain = [&](int s, float f, float& eps) {
    return segment_strain(IASEDA, NIDATS, IPSTFD, STFDAT, s, f, eps, unit);
  };
  const auto xyz = [](std::span<double> c, int n) { return c.subspan(3 * (n - 1L), 3); };
  // Elements at each node: a run ends at a node that a third element (a
  // branch, an anchor line, a connector) shares, so that what hangs there
  // stays attached.
  std::vector<int> degree(COOIN.size() / 3 + 1, 0);
  for (int f = 1; f <= NELSTR; ++f) {
    const auto [p, q] = nodes(f);
    for (const int n : {p, q}) {
      if (n >= 1 && static_cast<std::size_t>(n) < degree.size()) {
        ++degree[static_cast<std::size_t>(n)];
      }
    }
  }

  std::vector<int> run;
  std::vector<double> arc, off_bottom;
  int e = 1;
  while (e <= NELSTR) {
    // A run: consecutive segment elements, each starting at the node the
    // one before ends at.
    run.clear();
    for (int f = e; f <= NELSTR; ++f) {
      const int s = at(IASNC, f);
      if (s < 1 || s > NSEG) break;
      const auto [p, q] = nodes(f);
      if (!valid_node(p) || !valid_node(q) || p == q) break;
      if (!run.empty() && nodes(run.back()).second != p) break;
      run.push_back(f);
      if (degree[static_cast<std::size_t>(q)] != 2) break;
    }
    if (run.empty()) {
      ++e;
      continue;
    }
    e = run.back() + 1;
    const int last = nodes(run.back()).second;
    const std::array<double, 3> end_in = {COOIN[3 * (last - 1L)], COOIN[3 * (last - 1L) + 1],
                                          COOIN[3 * (last - 1L) + 2]};
    arc.assign(1, 0.0);
    off_bottom.assign(1, 0.0);
    // The single-precision position of the start node of the next element,
    // in the start and in the stressfree coordinates.
    std::array<std::array<double, 3>, 2> from{};
    {
      const int p = nodes(run.front()).first;
      for (std::size_t k = 0; k < 3; ++k) {
        from[0][k] = COOIN[3 * (p - 1L) + static_cast<long>(k)];
        from[1][k] = COOREF[3 * (p - 1L) + static_cast<long>(k)];
      }
    }
    for (const int f : run) {
      const int s = at(IASNC, f);
      const auto [p, q] = nodes(f);
      const double length = static_cast<double>(at(RASEDA, static_cast<long>(s - 1) * NRDATS + 1)) /
                            nel[static_cast<std::size_t>(s)];
      float eps = 0.0F;
      if (!strain(s, static_cast<float>(at(AXFCAT, f)), eps)) return false;
      // An element on the bottom lies level in the catenary solution.
      bool level = false;
      for (auto* c : {&COOIN, &COOREF}) {
        const auto a = xyz(*c, p), b = xyz(*c, q);
        std::array<double, 3>& o = from[c == &COOIN ? 0 : 1];
        const double dx = b[0] - o[0], dy = b[1] - o[1], dz = b[2] - o[2];
        o = {b[0], b[1], b[2]};
        const double chord = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (chord <= 0.0) continue;
        if (c == &COOIN) level = dz == 0.0;
        const double target = c == &COOIN ? length * (1.0 + static_cast<double>(eps)) : length;
        const double scale = target / chord;
        b[0] = a[0] + scale * dx;
        b[1] = a[1] + scale * dy;
        b[2] = a[2] + scale * dz;
      }
      arc.push_back(arc.back() + length);
      off_bottom.push_back(off_bottom.back() + (level ? 0.0 : length));
    }
    // Keep the far end of the run where the catenary put it. The gap is
    // spread over the elements off the bottom, so that the part laid on the
    // bottom keeps its depth and its contact with the seafloor.
    const auto b = xyz(COOIN, last);
    const std::array<double, 3> gap = {end_in[0] - b[0], end_in[1] - b[1], end_in[2] - b[2]};
    const std::vector<double>& along = off_bottom.back() > 0.0 ? off_bottom : arc;
    if (along.back() <= 0.0) {
      std::copy(end_in.begin(), end_in.end(), b.begin());
      continue;
    }
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
      const auto q = xyz(COOIN, nodes(run[i]).second);
      const double w = along[i + 1] / along.back();
      for (std::size_t k = 0; k < 3; ++k) q[k] += w * gap[k];
    }
    std::copy(end_in.begin(), end_in.end(), b.begin());
  }
  return true;
}

std::string_view line_code_text(int code) {
  switch (code) {
    case 1: return "Main riser line";
    case 2: return "Free end branch";
    case 3: return "Fixed end branch";
    case 4: return "Connecting line";
    case 5: return "Support column";
    default: return "";
  }
}

}  // namespace

const CatenaryControls& catenary_controls() { return controls(); }
void reset_catenary_controls() { controls() = CatenaryControls{}; }

std::vector<double> catenary_start_bar_forces(std::span<std::int32_t> IWA) {
  ArrayViews v(IWA);
  const auto keypar = v.required_ints(15), mnpc = v.required_ints(17), mpmnpc = v.required_ints(18);
  const auto iaseda = v.required_ints(26);
  const auto ipstfd = v.required_ints(29), iasnc = v.required_ints(31);
  const auto stfdat = v.required_reals(28);
  const auto raelda = v.required_dbls(30), cooin = v.required_dbls(32);
  const auto axfcat = v.required_dbls(42);
  if (!v.ok()) return {};
  const int NSEG = at(keypar, 1), NIDATS = at(keypar, 2), NREDAT = at(keypar, 6);
  const int NELSTR = at(keypar, 69);
  if (NELSTR < 1 || axfcat.size() < static_cast<std::size_t>(NELSTR)) return {};
  const auto xyz = [&](int n, int k) {
    return at(std::span<const double>(cooin), 3L * (n - 1) + k);
  };
  std::vector<double> forces(static_cast<std::size_t>(NELSTR), 0.0);
  for (int e = 1; e <= NELSTR; ++e) {
    const int s = at(iasnc, e);
    if (s < 1 || s > NSEG || at(iaseda, static_cast<long>(s - 1) * NIDATS + 1) != kElementBar) {
      continue;
    }
    const double T = axfcat[static_cast<std::size_t>(e - 1)];
    double& f = forces[static_cast<std::size_t>(e - 1)];
    f = T;
    const int p = at(mpmnpc, e);
    const int a = at(mnpc, p), b = at(mnpc, p + 1L);
    const double L0 = at(std::span<const double>(raelda), static_cast<long>(e - 1) * NREDAT + 1);
    // The catenary strain and the tangent stiffness at the catenary force
    // (the slope of the force-strain table, or EA).
    const auto tf = static_cast<float>(T);
    const float h = 1.0e-3F * std::max(std::fabs(tf), 1.0F);
    float eps = 0.0F, eps_h = 0.0F;
    if (a < 1 || b < 1 || L0 <= 0.0 ||
        !segment_strain(iaseda, NIDATS, ipstfd, stfdat, s, tf, eps, 0) ||
        !segment_strain(iaseda, NIDATS, ipstfd, stfdat, s, tf + h, eps_h, 0) || eps_h == eps) {
      continue;
    }
    const double dx = xyz(b, 1) - xyz(a, 1), dy = xyz(b, 2) - xyz(a, 2), dz = xyz(b, 3) - xyz(a, 3);
    const double strain = std::sqrt(dx * dx + dy * dy + dz * dz) / L0 - 1.0;
    const double stiffness = static_cast<double>(h) / (static_cast<double>(eps_h) - eps);
    f = stiffness * (static_cast<double>(eps) - strain);
  }
  return forces;
}

void CATPDS(std::span<const std::int32_t> IRIGEO, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> IARSN, std::span<const std::int32_t> NODSUP,
            std::span<const std::int32_t> MADOF, std::span<const float> COOR,
            std::span<const float> BOUNCO, int NCEQ, int IATYPS, std::span<const float> CATANG,
            std::span<float> PRESC, std::span<const std::int32_t> IROSKW,
            std::span<const double> TROSKW, std::span<double> COOBND, int NNOD,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            int NNPRES) {
  for (int i = 1; i <= NCEQ; ++i) set_at(PRESC, i, 0.0F);
  for (long i = 1; i <= 12L * NNOD; ++i) set_at(COOBND, i, 0.0);
  const EndValues v = end_values(BOUNCO, IATYPS);
  const auto x = [&](int n, int c) { return at(COOR, 3L * (n - 1) + c); };
  // A rotation r about the node's y axis, in the node's skew system.
  const auto rotation = [&](int node, int off, float r) {
    const int k = at(IROSKW, node);
    for (int c = 1; c <= 3; ++c) {
      // Without a skew system the rotation is (0, r, 0) as it stands. A
      // component that is r times a zero of the skew matrix is written as
      // +0, whatever the sign of that zero, so that no "-0.000" is printed.
      float v = k > 0 ? r * static_cast<float>(skew(TROSKW, k, 2, c)) : (c == 2 ? r : 0.0F);
      if (v == 0.0F) v = 0.0F;
      set_at(PRESC, off + 3L + c, v);
    }
  };
  const int first = at(IRIGEO, 2), last = at(IRIGEO, 3);
  // The components are laid out as the constraint equations are, one slot
  // per supported node. A super node where two lines meet (the anchor node
  // of an SB line) is met twice in the march over the lines: the line that
  // meets it first writes its components and gives it its slot; the second
  // meeting neither writes nor takes another slot, else every later end
  // would be written one node too far on and the upper end's targets lost.
  std::vector<int> placed;
  const auto first_meeting = [&](int s) {
    if (std::find(placed.begin(), placed.end(), s) != placed.end()) return false;
    placed.push_back(s);
    return true;
  };
  int off = 0;
  for (int k = first; k <= last; ++k) {
    const int s1 = at(LINARS, 2L * k - 1), s2 = at(LINARS, 2L * k);
    const int n1 = at(NODSUP, 2L * s1), n2 = at(NODSUP, 2L * s2);
    const int nd1 = at(MADOF, n1 + 1L) - at(MADOF, n1);
    const int nd2 = at(MADOF, n2 + 1L) - at(MADOF, n2);
    if (at(IARSN, s1) < 3 && first_meeting(s1)) {
      if (k == first) {
        set_at(PRESC, off + 1L, -x(n1, 1));
        set_at(PRESC, off + 3L, v.zlow - x(n1, 3));
        if (nd1 == 6) rotation(n1, off, ANGWRP(v.alow - at(CATANG, n1) - kHalfPi));
      }
      off += nd1;
    }
    if (at(IARSN, s2) < 3 && first_meeting(s2)) {
      if (IATYPS == 3) {
        set_at(PRESC, off + 1L, -x(n2, 1));
        set_at(PRESC, off + 3L, v.zup - x(n2, 3));
        if (nd2 == 6) set_at(PRESC, off + 5L, ANGWRP(v.aup - at(CATANG, n2)));
      } else if (k == last) {
        set_at(PRESC, off + 1L, v.xup - x(n2, 1));
        set_at(PRESC, off + 3L, v.zup - x(n2, 3));
        if (nd2 == 6) rotation(n2, off, ANGWRP(v.aup - at(CATANG, n2) - kHalfPi));
      } else {
        set_at(PRESC, off + 3L, v.zint - x(n2, 3));
      }
      off += nd2;
    }
  }
  for (int n = 1; n <= NNOD; ++n) {
    for (int c = 1; c <= 3; ++c) {
      const double xc = x(n, c);
      set_at(COOBND, 12L * (n - 1) + c, xc);
      set_at(COOBND, 12L * (n - 1) + 6 + c, xc);
    }
  }
  off = 0;
  const NodeStatusTable nodes(INODST);
  for (int i = 1; i <= NNPRES; ++i) {
    const int n = at(NODPRE, i);
    if (n < 1 || n > NNOD) continue;
    const long w = 12L * (n - 1);
    for (int c = 1; c <= 3; ++c) {
      set_at(COOBND, w + 6 + c, static_cast<double>(x(n, c)) + at(PRESC, off + static_cast<long>(c)));
    }
    if (nodes.has(n) && nodes.dofs(n) == 6) {
      const int k = at(IROSKW, n);
      double rot = at(PRESC, off + 5L);
      if (k > 0) {
        rot = skew(TROSKW, k, 1, 2) * at(PRESC, off + 4L) + skew(TROSKW, k, 2, 2) * at(PRESC, off + 5L) +
              skew(TROSKW, k, 3, 2) * at(PRESC, off + 6L);
      }
      set_at(COOBND, w + 11, rot);
      off += 6;
    } else {
      off += 3;
    }
  }
}

void CATPRI(int NTLIN, std::span<const std::int32_t> LINFEM, std::span<const float> COOR,
            std::span<const float> TENS, std::span<const float> CATANG,
            std::span<const std::int32_t> MARIGO, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, int IATYPS, float SMSLIN,
            std::span<const float> RCATCO, std::span<const float> BOUNCO, int IAT2, int unit) {
  const auto text = [&](std::string_view s) { put(unit, Line().X(7).A(s)); };
  unit_write(unit, "1");
  unit_write(unit, "");
  text("RESULTS FROM CATENARY CALCULATIONS");
  text(std::string(34, '-'));
  unit_write(unit, "");
  text("Catenary calculation parameters :");
  unit_write(unit, "");
  if (IATYPS == 3) {
    put(unit, Line().X(7).A("Tolerance on x-coord. of upper end (L) . : ").F(at(RCATCO, 5), 10, 8));
    put(unit, Line().X(7).A("Tolerance on z-coord. of upper end (L) . : ").F(at(RCATCO, 6), 10, 8));
    put(unit, Line().X(7).A("Start value of lower end tension (F) . . : ").G(0.0, 10, 4));
    put(unit, Line().X(7).A("Start value of lower end tension angle . : ").F(0.0, 10, 4));
  } else {
    float angle = at(RCATCO, 3);
    if (IAT2 == 0) {
      const EndValues v = end_values(BOUNCO, IATYPS);
      angle = -std::acos(std::clamp((v.zlow - v.zup) / SMSLIN, -1.0F, 1.0F));
    }
    put(unit, Line().X(7).A("Tolerance on x-coord. of lower end (L) . : ").F(at(RCATCO, 5), 10, 8));
    put(unit, Line().X(7).A("Tolerance on z-coord. of lower end (L) . : ").F(at(RCATCO, 6), 10, 8));
    put(unit, Line().X(7).A("Start value of upper end tension (F) . . : ").G(at(RCATCO, 4), 10, 4));
    put(unit, Line().X(7).A("Start value of upper end tension angle . : ").F(angle * kDeg, 10, 4));
  }
  unit_write(unit, "");
  unit_write(unit, "");
  text("CATENARY RISER CONFIGURATION ");
  text(std::string(28, '-'));
  const auto x = [&](int n, int c) { return at(COOR, 3L * (n - 1) + c); };
  const auto nodes = [&](int e) {
    const int p = at(MPMNPC, e);
    return std::pair<int, int>{at(MNPC, p), at(MNPC, p + 1L)};
  };
  for (int l = 1; l <= NTLIN; ++l) {
    const int e1 = at(LINFEM, 2L * l - 1), e2 = at(LINFEM, 2L * l);
    unit_write(unit, "");
    put(unit, Line().X(7).A("Line number  . . . . . . . . . . . . . . : ").I(l, 3));
    put(unit, Line().X(7).A("Line code  . . . . . . . . . . . . . . . : ")
                  .A(line_code_text(at(MARIGO, l)), 20));
    unit_write(unit, "");
    put(unit, Line().X(7).A("Element Axial   Node            Coordinates          ").A("       FORCE *"));
    put(unit, Line().X(7).A("number  Force   number    x          y           z   ").A("       angle"));
    unit_write(unit, "");
    const int n0 = nodes(e1).first;
    put(unit, Line().X(23).I(n0, 4).X(2).G(x(n0, 1), 10, 4).X(2).G(x(n0, 2), 10, 4).X(2)
                  .G(x(n0, 3), 10, 4).X(1).F(at(CATANG, n0) * kDeg, 8, 3));
    for (int e = e1; e <= e2; ++e) {
      const int n = nodes(e).second;
      put(unit, Line().X(5).I(e, 4).X(3).G(at(TENS, e), 10, 4).X(1).I(n, 4).X(2).G(x(n, 1), 10, 4)
                    .X(2).G(x(n, 2), 10, 4).X(2).G(x(n, 3), 10, 4).X(1)
                    .F(at(CATANG, n) * kDeg, 8, 3));
    }
  }
  unit_write(unit, "");
  put(unit, Line().X(7).A("* Force angle is defined as the").A(" angle of axial forces"));
  put(unit, Line().X(7).A("  at all NODES relative to the").A(" STRESSFREE CONFIGURATION"));
}

void CATDMP(std::span<const double> COOIN, std::span<const double> COOREF,
            std::span<const float> CATANG, std::span<const double> RAELDA, int NNOD, int NREDAT,
            int NSNOD, int NCEQ, std::span<const std::int32_t> MCEQ,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> NODSUP,
            std::span<const double> COEFF, int NELSTR, int unit) {
  unit_write(unit, "1");
  unit_write(unit, "");
  put(unit, Line().X(7).A(std::string(41, '*')));
  put(unit, Line().X(7).A("***** DUMP OF LOSTEG CATENARY DATA  *****"));
  put(unit, Line().X(7).A(std::string(41, '*')));
  unit_write(unit, "");
  put(unit, Line().X(5).A("NODE          COOREF                          COOIN        ")
                .A("              CATANG       "));
  put(unit, Line().X(5).A("      X         Y           Z         X         Y         Z")
                .A("         FORANG     RISANG "));
  for (int n = 1; n <= NNOD; ++n) {
    Line row;
    row.X(5).I(n, 3);
    for (int c = 1; c <= 3; ++c) row.G(at(COOREF, 3L * (n - 1) + c), 10, 4);
    for (int c = 1; c <= 3; ++c) row.G(at(COOIN, 3L * (n - 1) + c), 10, 4);
    row.F(at(CATANG, n) * kDeg, 8, 3).F(at(CATANG, static_cast<long>(NNOD) + n) * kDeg, 8, 3);
    put(unit, row);
  }
  unit_write(unit, "");
  put(unit, Line().X(3).A("RAELDA - Initial element length ").A("and transf. matrix"));
  unit_write(unit, "");
  {
    Line head;
    head.A("ELEMENT");
    for (const char* c : {"ELIN", "T(1,1)", "T(2,1)", "T(3,1)", "T(1,2)", "T(2,2)", "T(3,2)",
                          "T(1,3)", "T(2,3)", "T(3,3)"}) {
      head.A(c, 11);
    }
    put(unit, head);
  }
  for (int e = 1; e <= NELSTR; ++e) {
    Line row;
    row.X(3).I(e, 4);
    for (int w = 1; w <= 10; ++w) row.X(1).G(at(RAELDA, static_cast<long>(NREDAT) * (e - 1) + w), 10, 4);
    put(unit, row);
  }
  unit_write(unit, "");
  put(unit, Line().X(7).A("PRESCRIBED DISPLACEMENTS "));
  put(unit, Line().X(7).A(std::string(24, '-')));
  static constexpr std::string_view kLabels[6] = {
      "X - translation (L)   :  ", "Y - translation (L)   :  ", "Z - translation (L)   :  ",
      "X - rotation    (DEG) :  ", "Y - rotation    (DEG) :  ", "Z - rotation    (DEG) :  "};
  for (int s = 1; s <= NSNOD; ++s) {
    const int n = at(NODSUP, 2L * s);
    const int d = at(MADOF, n);
    const int ndof = std::min(at(MADOF, n + 1L) - d, 6);
    for (int i = 1; i <= NCEQ; ++i) {
      if (at(MCEQ, i) != d) continue;
      unit_write(unit, "");
      put(unit, Line().X(7).A("SUPERNODE : ").I(s, 4).A("  GLOBAL NODE : ").I(n, 5));
      unit_write(unit, "");
      put(unit, Line().X(7).A("DEGREE OF FREEDOM            PRESCRIBED DISPLACEMENT"));
      for (int j = 1; j <= ndof; ++j) {
        double value = at(COEFF, static_cast<long>(i) + j - 1);
        if (j >= 4) value *= kDeg;
        put(unit, Line().X(7).A(kLabels[j - 1]).X(10).G(value, 12, 4));
      }
    }
  }
}

namespace {

// What the steps of the catenary start share: the arguments, the system
// parameters, the line sums, the current in the line plane and the label
// of the step in hand.
struct CatenaryStart {
  CatenaryStart(std::span<std::int32_t> iwa, std::span<const std::int32_t> keypar,
                std::span<const std::int32_t> mpar, std::span<const float> rkey, int icmeth,
                int iprcat, int unit_, int& ierr)
      : IWA(iwa), KEYPAR(keypar), MPAR(mpar), RKEY(rkey), ICMETH(icmeth), IPRCAT(iprcat),
        unit(unit_), IERR(ierr), a(iwa) {}

  std::span<std::int32_t> IWA;
  std::span<const std::int32_t> KEYPAR, MPAR;
  std::span<const float> RKEY;
  const int ICMETH, IPRCAT, unit;
  int& IERR;
  ArrayViews a;
  int label = 1100;
  CatenaryControls& cc = controls();
  int ITEST = 0;

  const int NSEG = at(KEYPAR, 1), NIDATS = at(KEYPAR, 2), NRDATS = at(KEYPAR, 3);
  const int NSTDAT = at(KEYPAR, 4), NTBRAN = at(KEYPAR, 5), NREDAT = at(KEYPAR, 6);
  const int NODCOM = at(KEYPAR, 8), NCONB = at(KEYPAR, 9), NMRSEG = at(KEYPAR, 14);
  const int NTLIN = at(KEYPAR, 15), NCUR = at(KEYPAR, 16), IATYPS = at(KEYPAR, 18);
  const int NSNOD = at(KEYPAR, 19), IBRASB = at(KEYPAR, 37), NELSTR = at(KEYPAR, 69);
  const int NNPRES = at(KEYPAR, 96);
  int IBTANG = at(KEYPAR, 38);
  const int NNOD = at(MPAR, 1), NDOF = at(MPAR, 3), NCEQ = at(MPAR, 7);
  const float GRAVFM = at(RKEY, 1), WATDEN = at(RKEY, 2), CURFAC = at(RKEY, 3);
  const float WDEPTH = at(RKEY, 5);
  const float RHOG = GRAVFM * WATDEN;
  // The catenary start of procedure 3 is computed without current.
  const int ncur = ICMETH > 2 ? 0 : NCUR;

  float WTOT = 0.0F, SMSLIN = 0.0F, shortest = 0.0F;
  int NCURL = 0;
  int status = 0;  // of the solver

  std::span<const std::int32_t> I(int n) const { return a.ints(n); }
  std::span<const float> R(int n) const { return a.reals(n); }
  std::span<float> WS(int n) const { return a.reals(n); }
  std::span<double> WD(int n) const { return a.dbls(n); }
  // Ends the start with status -1, reported at the label in force; false.
  bool fail() {
    IERR = -1;
    ERRRTN("INICAT", label, unit, IERR);
    return false;
  }
};

// The heading of the test print, which once switched on stays on.
void start_catenary_test_print(CatenaryStart& c) {
  if (std::abs(c.IPRCAT) >= 10) {
    c.cc.test_print = true;
    unit_write(c.unit, "1");
    put(c.unit, Line().X(7).A(std::string(47, '*')));
    put(c.unit, Line().X(7).A("***** Test print of catenary calculations *****"));
    put(c.unit, Line().X(7).A(std::string(47, '*')));
  }
  c.ITEST = c.cc.test_print ? 1 : 0;
}

// The scratch slots 91..99 may still hold what an earlier phase left there
// (the system generation keeps its line tables in 97 and 98); nothing reads
// them past that phase, and a slot with storage cannot be defined anew.
// Releasing moves the arrays placed after them, so it comes before any
// address is taken (the caller fetches its addresses again).
bool release_stale_scratch_arrays(CatenaryStart& c) {
  for (int n = 91; n <= 99; ++n) {
    if (DMSINF(c.IWA, n, 3) <= 0) continue;
    int ierr = 0;
    DMSREL(c.IWA, n, c.label, ierr);
    if (ierr != 0) return c.fail();
  }
  return true;
}

// The arrays of the generated system and the static input.
bool fetch_catenary_system_arrays(CatenaryStart& c) {
  if (!c.a.fetch({11, 12, 13, 14, 17, 18, 20, 21, 23, 24, 26, 27, 28, 29, 31, 33, 34, 48,
                  49, 50, 51, 53, 54, 55, 56, 57, 67, 68, 69, 70, 82, 354, 355, 379, 380, 382},
                 1100)) {
    return c.fail();
  }
  return true;
}

// The result arrays, then the work arrays TRAN10 down to TRAN02, all zero.
bool define_catenary_arrays(CatenaryStart& c) {
  struct Def {
    int number, count, nwpe, label;
  };
  const int nwd = 2, nws = 1;
  const auto least1 = [](long n) { return static_cast<int>(std::max(n, 1L)); };
  const Def defs[] = {{22, least1(4L * c.NDOF), nwd, 1150},
                      {30, least1(static_cast<long>(c.NREDAT) * c.NELSTR), nwd, 1160},
                      {32, least1(3L * c.NNOD), nwd, 1161},
                      {42, least1(c.NELSTR), nwd, 1162},
                      {65, least1(3L * c.NNOD), nwd, 1170},
                      {66, least1(2L * c.NNOD), nws, 1171},
                      {73, 1, nwd, 1172},
                      {383, least1(12L * c.NNOD), nwd, 1122},
                      {99, least1(3L * c.NTBRAN), nws, 1200},
                      {98, c.ncur + 1, nws, 1205},
                      {97, least1(c.NMRSEG), nws, 1210},
                      {96, c.ncur + 1, nws, 1215},
                      {95, least1(3L * c.NNOD), nws, 1220},
                      {94, c.NELSTR + 1, nws, 1225},
                      {93, least1(c.NMRSEG), nws, 1230},
                      {92, 1, nws, 1235},
                      {91, least1(c.NCEQ), nws, 1240}};
  for (const Def& d : defs) {
    c.label = d.label;
    int pos = 0, ierr = 0;
    DEFAL1(c.IWA, d.number, d.count, d.nwpe, pos, c.label, ierr);
    if (ierr != 0) return c.fail();
    clear_words(c.IWA, (static_cast<std::int64_t>(pos) - 1) * d.nwpe + 1,
                static_cast<std::int64_t>(d.count) * d.nwpe);
  }
  return true;
}

// Line sums of the main line and the additional lines.
bool collect_riser_data(CatenaryStart& c) {
  int ierr = 0;
  RISDAT(c.I(26), c.NIDATS, c.R(27), c.NRDATS, c.I(29), c.I(18), c.I(17), c.NELSTR, c.NSEG,
         c.NNOD, c.NODCOM, c.NSTDAT, c.R(34), c.I(33), c.I(49), c.NMRSEG, c.NTBRAN, c.I(50),
         c.WS(99), c.WTOT, c.SMSLIN, c.RHOG, c.I(51), c.I(31), c.NTLIN, c.unit, ierr);
  if (ierr != 0) return c.fail();
  return true;
}

// Catenary calculation parameters: defaults, then the parameter group.
void set_catenary_parameters(CatenaryStart& c) {
  CatenaryControls& cc = c.cc;
  cc.RCATCO[0] = DTORAD(1.0e-6F);
  cc.RCATCO[1] = 0.0F;
  cc.RCATCO[2] = 0.0F;
  cc.RCATCO[3] = std::fabs(c.WTOT);
  // The gap the shooting leaves at the lower end becomes a prescribed move
  // of the end node in the first load step, so it must stay small against
  // the elements next to it: a gap of the order of the element length turns
  // them through tens of degrees in one step. The closure tolerance is
  // therefore at most a fifth of the shortest element, but not below what
  // single precision resolves over the length of the line.
  c.shortest = shortest_element(c.R(27), c.NRDATS, c.I(31), c.NELSTR, c.NSEG);
  float closure = 0.001F * c.SMSLIN;
  if (c.shortest > 0.0F) {
    closure = std::min(closure, std::max(0.2F * c.shortest, 5.0e-7F * c.SMSLIN));
  }
  cc.RCATCO[4] = closure;
  cc.RCATCO[5] = closure;
  static constexpr std::int32_t kIcatco[7] = {0, 100, 2, 0, 2, 30, 60};
  std::copy(std::begin(kIcatco), std::end(kIcatco), cc.ICATCO);
  cc.IAT2 = 0;
  if (c.ICMETH != 1 && c.ICMETH != 3) return;
  const int p = at(c.I(14), c.ICMETH == 1 ? 7 : 9);
  if (p < 1) return;
  const auto rea = c.R(12);
  const float start = at(rea, p), tension = at(rea, p + 1L);
  const float xtol = at(rea, p + 2L), ztol = at(rea, p + 3L);
  if (start > kNotGiven) {
    cc.RCATCO[2] = ANGWRP(DTORAD(start));
    cc.IAT2 = 1;
  }
  if (tension > kNotGiven) cc.RCATCO[3] = std::fabs(tension);
  if (xtol > kNotGiven) cc.RCATCO[4] = std::fabs(xtol);
  if (ztol > kNotGiven) cc.RCATCO[5] = std::fabs(ztol);
}

// The current in the plane of the line, and its test print.
bool compute_line_plane_current(CatenaryStart& c) {
  const int unit = c.unit;
  const float deplim = std::max(std::fabs(c.WDEPTH), 1.5F * c.SMSLIN);
  const std::span<float> TRAN09 = c.WS(98), TRAN07 = c.WS(96);
  int ierr = 0;
  LOCUR(c.R(55), c.R(53), c.R(54), c.ncur, deplim, c.CURFAC, c.NCURL, TRAN09, TRAN07, unit, ierr);
  if (ierr != 0) return c.fail();
  if (c.ITEST == 0) return true;
  put(unit, Line().X(5).A("NCUR  = ").I(c.ncur, 8));
  put(unit, Line().X(5).A("NCURL = ").I(c.NCURL, 8));
  if (c.NCURL > 0) {
    unit_write(unit, "");
    put(unit, Line().X(5).A("CURRENT COMPONENTS IN RISER PLANE"));
    put(unit, Line().X(5).A("Z-COORD").X(10).A("CURRENT VELOCITY"));
    for (int i = 1; i <= c.NCURL; ++i) {
      put(unit, Line().X(3).F(at(std::span<const float>(TRAN07), i), 14, 4).X(3)
                    .F(at(std::span<const float>(TRAN09), i), 14, 4));
    }
  }
  return true;
}

// Supported line ends for which the end conditions give no values.
bool refuse_unprovided_line_ends(CatenaryStart& c) {
  const auto irigeo = c.I(48), linars = c.I(68), iarsn = c.I(67);
  const int first = at(irigeo, 2), last = at(irigeo, 3);
  for (int k = first; k <= last; ++k) {
    const bool end1 = at(iarsn, at(linars, 2L * k - 1)) < 3;
    const bool end2 = at(iarsn, at(linars, 2L * k)) < 3;
    const bool sc_lower = c.IATYPS == 3 && k == first && end1;
    const bool sa_inner = c.IATYPS == 1 && k < last && end2;
    if (sc_lower || sa_inner) {
      c.label = 1250;
      c.fail();
      put(c.unit, Line().X(7).A(sc_lower ? " SUPPORTED LOWER END OF AN SC SYSTEM IS NOT"
                                         : " SUPPORTED INNER LINE END OF AN SA SYSTEM IS NOT"));
      put(c.unit, Line().X(7).A(" PROVIDED FOR BY THE CATENARY START CONFIGURATION"));
      put(c.unit, Line().X(7).A("LINE NUMBER = ").I(k, 8));
      return false;
    }
  }
  return true;
}

// The solver by system type; its status is kept for the prints.
bool solve_by_system_type(CatenaryStart& c) {
  CatenaryControls& cc = c.cc;
  const int unit = c.unit;
  const std::span<float> PHI = c.WS(66).subspan(0, static_cast<std::size_t>(std::max(c.NNOD, 0)));
  const auto BOUNCO = c.R(56);
  if (c.IATYPS == 1 || c.IATYPS == 2) {
    c.label = 2000;
    CatenarySystem sys;
    sys.IASEDA = c.I(26);
    sys.NIDATS = c.NIDATS;
    sys.RASEDA = c.R(27);
    sys.NRDATS = c.NRDATS;
    sys.STFDAT = c.R(28);
    sys.IPSTFD = c.I(29);
    sys.MPMNPC = c.I(18);
    sys.MNPC = c.I(17);
    sys.NELSTR = c.NELSTR;
    sys.NSEG = c.NSEG;
    sys.NNOD = c.NNOD;
    sys.NODCOM = c.NODCOM;
    sys.NSTDAT = c.NSTDAT;
    sys.RNOCOM = c.R(34);
    sys.INOCOM = c.I(33);
    sys.IASNC = c.I(31);
    sys.RHOG = c.RHOG;
    SABCAT(sys, c.I(49), c.NMRSEG, c.WS(98), c.WS(96), c.NCURL, c.WS(95), c.WS(94), cc.ICATCO,
           cc.RCATCO, cc.IAT2, c.NTBRAN, c.I(50), c.WS(99), BOUNCO, c.WS(97), c.WS(93), c.IBTANG,
           c.IBRASB, PHI, c.IATYPS, c.SMSLIN, c.ITEST, unit, c.status);
  } else if (c.IATYPS == 3) {
    c.label = 2400;
    SCCAT(c.I(26), c.NIDATS, c.R(27), c.NRDATS, c.R(28), c.I(29), c.I(18), c.I(17), c.NELSTR,
          c.NSEG, c.NNOD, c.NODCOM, c.NSTDAT, c.R(34), c.I(33), c.I(49), c.NMRSEG, c.WS(98),
          c.WS(96), c.NCURL, c.WS(95), c.WS(94), c.WS(97), cc.ICATCO, cc.RCATCO, c.ITEST,
          c.SMSLIN, c.WTOT, BOUNCO, std::fabs(c.WDEPTH), PHI, c.WS(93), c.RHOG, unit, c.status);
  } else {
    if (c.IATYPS == 4) c.label = 2600;
    c.fail();
    put(unit, Line().X(7).A(" SPECIFIED RISER SYSTEM IS NOT INPLEMENTED IN"));
    put(unit, Line().X(7).A(" PROGRAM MODULE FOR INITIAL CALCULATIONS"));
    put(unit, Line().X(7).A("IATYPS = ").I(c.IATYPS, 8));
    return false;
  }
  if (c.status < 0) return c.fail();
  return true;
}

// The laid part of an SB line settled on the seabed for the finite-element
// start. The shot lays the line at the depth its lower end reached, which
// the z-iteration leaves up to its tolerance from the seabed: a laid part
// hovering above it has no support, falls through the seabed in the first
// step and is thrown back by the seabed springs, step after step; a laid
// part buried in it is thrown up by the springs, which hold up the hanging
// nodes near the touchdown point as well until the line sheds them, an
// element or so per iteration. The prescribed end moves are found from the
// positions left here.
void settle_laid_part(CatenaryStart& c) {
  if (c.ICMETH != 3 || c.IATYPS != 2 || std::abs(c.IBTANG) != 1 || c.status != 0) return;
  const auto iaseda = c.I(26), mrline = c.I(49), mpmnpc = c.I(18), mnpc = c.I(17);
  const auto raseda = c.R(27);
  const std::span<float> xyz = c.WS(95);
  // The main line's nodes from its lower end up, and the segment between
  // each node and the next; a line whose elements do not follow on node to
  // node is left as the shot laid it.
  std::vector<int> node, segment;
  for (int k = 1; k <= c.NMRSEG; ++k) {
    const int s = at(mrline, k);
    const long row = static_cast<long>(s - 1) * c.NIDATS;
    for (int e = at(iaseda, row + 2); e <= at(iaseda, row + 3); ++e) {
      const int p = at(mpmnpc, e);
      const int a = at(mnpc, p), b = at(mnpc, p + 1L);
      if (a < 1 || b < 1 || a > c.NNOD || b > c.NNOD) return;
      if (node.empty()) node.push_back(a);
      if (node.back() != a) return;
      node.push_back(b);
      segment.push_back(s);
    }
  }
  const std::size_t n = node.size();
  if (n < 3 || xyz.size() < 3 * static_cast<std::size_t>(c.NNOD)) return;
  const auto z = [&](std::size_t i) -> float& {
    return xyz[3 * static_cast<std::size_t>(node[i] - 1) + 2];
  };
  const float zshot = z(0);
  double zbed = end_values(c.R(56), c.IATYPS).zlow;
  // The touchdown node m: the last of the nodes the shot laid level.
  std::size_t m = 0;
  while (m + 1 < n && z(m + 1) == zshot) ++m;
  if (m < 1 || m + 1 >= n) return;
  const int s = segment[m - 1];
  const long row = static_cast<long>(s - 1) * c.NRDATS;
  const double w = static_cast<double>(at(raseda, row + 22)) - at(raseda, row + 23);
  if (!(w > 0.0)) return;
  // The laid nodes go to the depth at which the seabed springs carry the
  // weight: a node on the seabed surface has no spring yet. (The real
  // system parameters are looked up afresh: the released scratch arrays
  // have moved them since the start began.)
  const double kv = at(c.R(60), 4);
  if (kv > 0.0) zbed -= w / kv;
  const double lift = static_cast<double>(zshot) - zbed;
  // The shot's catenary is the line's catenary for a seabed at the depth
  // the shot laid it, so the whole line is moved onto the seabed, hovering
  // or buried, and the closing gap moves from the lower end to the upper
  // end, which the prescribed end moves of the first load group close as
  // they close the lower end's.
  if (!(lift != 0.0)) return;
  for (std::size_t i = 0; i < n; ++i) z(i) = static_cast<float>(z(i) - lift);
}

// The results print and the prescribed displacements; a solver warning
// (no convergence) ends the run after them.
bool print_and_prescribe_ends(CatenaryStart& c) {
  CatenaryControls& cc = c.cc;
  if (c.IPRCAT != 0) {
    CATPRI(c.NTLIN, c.I(51), c.WS(95), c.WS(94), c.WS(66), c.I(69), c.I(17), c.I(18), c.IATYPS,
           c.SMSLIN, cc.RCATCO, c.R(56), cc.IAT2, c.unit);
  }
  settle_laid_part(c);
  CATPDS(c.I(48), c.I(68), c.I(67), c.I(57), c.I(20), c.WS(95), c.R(56), c.NCEQ, c.IATYPS,
         c.WS(66), c.WS(91), c.I(354), c.WD(355), c.WD(383), c.NNOD, c.I(379), c.I(380),
         c.NNPRES);
  if (c.status != 0) return c.fail();
  return true;
}

// The start and reference coordinates, the axial forces, the start print
// and the element transformations.
bool store_start_configuration(CatenaryStart& c) {
  const int unit = c.unit;
  const std::span<float> TRAN06 = c.WS(95), TRAN05 = c.WS(94);
  const std::size_t ncoor = static_cast<std::size_t>(3L * c.NNOD);
  SGLDBL(TRAN06, c.WD(32), static_cast<int>(ncoor));
  SGLDBL(TRAN05, c.WD(42), c.NELSTR);
  {
    int ierr = 0;
    REFGEO(c.I(26), c.NIDATS, c.R(27), c.NRDATS, c.NELSTR, c.NSEG, c.I(49), c.NMRSEG, c.IATYPS,
           c.NTBRAN, c.I(50), c.R(28), c.I(29), TRAN05, c.WS(99), at(c.R(56), 1), TRAN06, c.I(33),
           c.NODCOM, c.I(17), c.I(18), 0, unit, ierr);
    if (ierr != 0) return c.fail();
  }
  SGLDBL(TRAN06, c.WD(65), static_cast<int>(ncoor));
  // Laid out again only where single precision falls short of the strains
  // (coordinate resolution above 2e-5 of the shortest element), so that
  // coarser models keep the catenary coordinates as they are.
  double reach = 0.0;
  for (const double x : c.WD(32)) reach = std::max(reach, std::fabs(x));
  if (reach * std::numeric_limits<float>::epsilon() > 2.0e-5 * c.shortest &&
      !relay_start_coordinates(c.I(26), c.NIDATS, c.R(27), c.NRDATS, c.R(28), c.I(29), c.I(31),
                               c.I(17), c.I(18), c.NELSTR, c.NSEG, c.WD(42), c.WD(32), c.WD(65),
                               unit)) {
    c.label = 2800;
    return c.fail();
  }
  if (std::abs(c.IPRCAT) >= 5) {
    // The prescribed displacements printed are the end moves CATPDS found,
    // one value per constraint equation.
    const std::span<float> TRAN02 = c.WS(91);
    const std::vector<double> presc(TRAN02.begin(), TRAN02.end());
    int ierr = 0;
    INIPRI(c.NTLIN, 0, c.I(51), TRAN06, c.I(17), c.I(57), c.NSNOD, c.NCEQ, c.I(20), c.I(23),
           c.I(21), presc, c.I(69), c.ICMETH, c.I(82), unit, ierr);
    if (ierr != 0) return c.fail();
  }
  int ierr = 0;
  INITRA(c.NREDAT, c.NELSTR, c.I(17), c.I(18), c.I(31), c.I(26), c.R(27), c.NIDATS, c.NRDATS,
         c.I(51), c.NTLIN, c.WD(65), c.NCONB, c.I(33), c.I(70), c.WD(30), unit, ierr);
  if (ierr != 0) return c.fail();
  return true;
}

// The work arrays back, TRAN02 first, then the dump.
void release_catenary_work_arrays(CatenaryStart& c) {
  for (int i = 0; i < 9; ++i) {
    c.label = 6991 + i;
    int ierr = 0;
    DMSREL(c.IWA, 91 + i, c.label, ierr);
    if (ierr != 0) return static_cast<void>(c.fail());
  }
  if (c.IPRCAT < 0) {
    CATDMP(c.WD(32), c.WD(65), c.WS(66), c.WD(30), c.NNOD, c.NREDAT, c.NSNOD, c.NCEQ, c.I(21),
           c.I(20), c.I(57), c.WD(22), c.NELSTR, c.unit);
  }
}

}  // namespace

void INICAT(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY, int ICMETH,
            int IPRCAT, int unit, int& IERR) {
  IERR = 0;
  CatenaryStart c(IWA, KEYPAR, MPAR, RKEY, ICMETH, IPRCAT, unit, IERR);
  start_catenary_test_print(c);
  if (!release_stale_scratch_arrays(c)) return;
  if (!fetch_catenary_system_arrays(c)) return;
  if (!define_catenary_arrays(c)) return;
  if (!collect_riser_data(c)) return;
  set_catenary_parameters(c);
  if (!compute_line_plane_current(c)) return;
  if (!refuse_unprovided_line_ends(c)) return;
  if (!solve_by_system_type(c)) return;
  if (!print_and_prescribe_ends(c)) return;
  if (!store_start_configuration(c)) return;
  release_catenary_work_arrays(c);
}

}  // namespace tendra
