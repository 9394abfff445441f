#include "static_module/analysis/winch_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "fem/boundary_changes.h"
#include "fem/kernels/line_tools.h"
#include "fem/kernels/node_status.h"
#include "fem/kernels/winch_helpers.h"
#include "linalg/kernels.h"
#include "linalg/solver_dispatch.h"

namespace tendra {

namespace {

constexpr int kBoundWords = 12;  // COOBND words per node
constexpr int kBodyWords = 11;   // IQAVBO words per coupled body
constexpr int kSkewWords = 9;    // TROSKW doubles per skew system

constexpr std::string_view kHead = "*** ERROR in specification of Winch localization";
constexpr std::string_view kWinchLabel = "Winch number . . . . . . . . . . . . . . . . . :";

// The winch messages: indented lines of a 48-character label and its value.
void text(int unit, std::string_view s) {
  unit_write(unit, Line().X(7).A(s).str());
}
void number(int unit, std::string_view label, int v) {
  unit_write(unit, Line().X(7).A(label).I(v, 10).str());
}
void heading(int unit, int IW, std::string_view first = kHead) {
  unit_write_empty(unit, 2);
  text(unit, first);
  number(unit, kWinchLabel, IW);
}

using Mat3 = std::array<double, 9>;  // 3x3 by columns

// What the steps of the start of one winch share: the winch's records and
// line tables, the model arrays it reads and sets, and what the steps find.
struct WinchStart {
  int IW, N, NELSTR, NREDAT, NRDATS, NSBODY;
  int& NROSKW;
  int NNODIS, NVES;
  std::span<const float> RASEDA;
  std::span<const std::int32_t> IASNC, IQAVBO, MNPC, MPMNPC;
  std::span<double> RAELDA, COOREF;
  std::span<const std::int32_t> LINFEM;
  std::span<double> COOBND;
  std::span<std::int32_t> IROSKW;
  std::span<double> TROSKW, COODEF;
  std::span<std::int32_t> INODST;
  std::span<double> DISTOT;
  std::span<std::int32_t> IWREC;
  std::span<double> RWREC, T1, T2, T3;
  int LUNPRI;
  int& IERR;

  int L = 0, j = 0, end = 0, kind = 0;  // line, local segment, line end, attachment
  std::string body_id = std::string(8, ' ');
  int dir = 1;                 // 1 from line end 1, -1 from line end 2
  int e_first = 0, e_last = 0;  // the line's first and last element
  double total = 0.0;          // line length from the winch end
  double s = 0.0;              // winch point's distance from line end 1
  std::array<double, 3> P{};   // the winch point
  int node = 0, nw = 0;        // winch node, elements on the drum
  Mat3 D{}, M{};               // drum-side matrix and M = T0 D
  int master = 0, body_node = 0;

  std::int32_t& iw(int k) const { return IWREC[static_cast<std::size_t>(k - 1)]; }
  double& rw(int k) const { return RWREC[static_cast<std::size_t>(k - 1)]; }
  double& eld(int w, int e) const {
    return RAELDA[static_cast<std::size_t>(NREDAT) * (e - 1) + (w - 1)];
  }
  double& xref(int i, int n) const { return COOREF[3 * static_cast<std::size_t>(n - 1) + (i - 1)]; }
  double& xcur(int i, int n) const { return COODEF[3 * static_cast<std::size_t>(n - 1) + (i - 1)]; }
  NodeStatusTable<std::int32_t> nodes() const { return NodeStatusTable(INODST); }
  int asnc(int e) const { return IASNC[static_cast<std::size_t>(e - 1)]; }
  int first_node(int e) const { return MNPC[static_cast<std::size_t>(MPMNPC[e - 1] - 1)]; }
  int second_node(int e) const { return MNPC[static_cast<std::size_t>(MPMNPC[e - 1])]; }
  static int element(std::span<const double> t, int k) {
    return static_cast<int>(std::lround(t[static_cast<std::size_t>(k - 1)]));
  }
  // Ends the start with `status`, reported at `label`; false.
  bool fail(int status, int label) {
    IERR = status;
    ERRRTN("GEN_WINCH", label, LUNPRI, IERR);
    return false;
  }
};

// A body winch names its body by identifier: the body's number.
bool find_winch_body(WinchStart& w) {
  INT2CH(w.body_id, w.IWREC.subspan(20, 2), 2);
  if (w.kind != 2) return true;
  int found = 0;
  for (int b = 1; b <= w.NSBODY && found == 0; ++b) {
    std::string id(8, ' ');
    int ierr = 0;
    NSPGET(b, id, 1, ierr);
    if (ierr < 0) return w.fail(-1, 7000);
    if (id == w.body_id) found = b;
  }
  if (found == 0) {
    heading(w.LUNPRI, w.IW);
    unit_write(
        w.LUNPRI,
        Line().X(7).A("is specified attached to non-existent QAVO BODY:").A(w.body_id).str());
    return w.fail(-1, 7010);
  }
  w.iw(8) = found;
  return true;
}

// The line and its end must name something on the line before anything of
// it is read.
bool check_winch_line(WinchStart& w) {
  const int LUNPRI = w.LUNPRI;
  const int ntlin = static_cast<int>(w.LINFEM.size() / 2);
  const auto line_error = [&](std::string_view why) {
    heading(LUNPRI, w.IW);
    number(LUNPRI, "is specified attached to line number . . . . . :", w.L);
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, why);
    return w.fail(-1, 7010);
  };
  if (w.L < 1 || w.L > ntlin) return line_error("Line number is outside the lines of the system");
  if (w.N < 1) return line_error("The line has no line elements");
  if (w.end != 1 && w.end != 2) {
    heading(LUNPRI, w.IW);
    number(LUNPRI, "attached to line number  . . . . . . . . . . . :", w.L);
    number(LUNPRI, "and line end . . . . . . . .   . . . . . . . . :", w.end);
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, "Line end must be 1 or 2");
    return w.fail(-1, 7010);
  }
  return true;
}

// The run values of the record; input words 1-9 stay as given.
bool set_winch_run_values(WinchStart& w) {
  w.rw(10) = 0.0;
  // The acceleration is velocity over the time to reach it: a time of 0
  // would put an infinite or undefined value into the record.
  if (w.rw(8) == 0.0) {
    heading(w.LUNPRI, w.IW);
    unit_write(w.LUNPRI, "");
    unit_write(w.LUNPRI, "Time to reach maximum velocity must not be 0");
    return w.fail(-1, 7010);
  }
  w.rw(11) = w.rw(7) / w.rw(8);
  w.rw(12) = 0.0;
  return true;
}

// The line table: the line elements from the winch end, each with the
// connector just before it in that order, and their cumulative initial
// lengths.
void list_winch_line_elements(WinchStart& w) {
  const int N = w.N;
  w.dir = w.end == 1 ? 1 : -1;
  w.e_first = w.LINFEM[static_cast<std::size_t>(2 * w.L - 2)];
  w.e_last = w.LINFEM[static_cast<std::size_t>(2 * w.L - 1)];
  int k = 0, pending = 0;
  const int from = w.dir == 1 ? w.e_first : w.e_last, to = w.dir == 1 ? w.e_last : w.e_first;
  for (int e = from;; e += w.dir) {
    if (w.asnc(e) < 0) {
      pending = e;
    } else if (k < N) {
      w.T1[static_cast<std::size_t>(k)] = e;
      w.T2[static_cast<std::size_t>(k)] = pending;
      ++k;
      pending = 0;
    }
    if (e == to) break;
  }
  for (int m = 1; m <= N; ++m) {
    const double len = w.eld(11, WinchStart::element(w.T1, m));
    w.T3[static_cast<std::size_t>(m - 1)] =
        m == 1 ? len : w.T3[static_cast<std::size_t>(m - 2)] + len;
  }
  w.total = w.T3[static_cast<std::size_t>(N - 1)];
}

// The winch point: its local segment checked, its distance from line end 1
// and its place on the chord between the line ends.
bool locate_initial_winch_point(WinchStart& w) {
  const int LUNPRI = w.LUNPRI, j = w.j;
  const int seg_first = w.asnc(w.e_first) >= 0 ? w.asnc(w.e_first) : w.asnc(w.e_first + 1);
  const int seg_last = w.asnc(w.e_last) >= 0 ? w.asnc(w.e_last) : w.asnc(w.e_last - 1);
  const int nseg = seg_last - seg_first + 1;
  if (j > nseg || j < 1) {
    heading(LUNPRI, w.IW);
    number(LUNPRI, "is specified attached to line number . . . . . :", w.L);
    number(LUNPRI, "and local segment number   . . . . . . . . . . :", j);
    unit_write(LUNPRI, "");
    if (j < 1) {
      unit_write(LUNPRI, "Local segment number must be 1 or more");
    } else {
      unit_write(LUNPRI,
                 Line().A("Local segment number exceeds number of segments:").I(nseg, 10).str());
    }
    return w.fail(-1, 7010);
  }
  const auto seg_length = [&](int g) {
    return static_cast<double>(w.RASEDA[static_cast<std::size_t>(w.NRDATS) * (g - 1)]);
  };
  w.s = w.rw(1) * seg_length(seg_first + j - 1);
  for (int k = 0; k < j - 1; ++k) w.s += seg_length(seg_first + k);
  const int na = w.first_node(w.e_first), nb = w.second_node(w.e_last);
  for (int i = 1; i <= 3; ++i) {
    w.P[i - 1] = w.xref(i, na) + (w.s / w.total) * (w.xref(i, nb) - w.xref(i, na));
  }
  return true;
}

// The winch node, by the line length from the winch end, and the initial
// state of the record.
void set_initial_winch_node(WinchStart& w) {
  const double sw = w.dir == 1 ? w.s : w.total - w.s;
  WNCLOC(sw, w.T1, w.T3, w.dir, w.N, w.NREDAT, w.NELSTR, w.MPMNPC, w.MNPC, w.RAELDA, 0.0, -1,
         w.node, w.nw);
  w.iw(12) = w.iw(13) = w.node;
  w.iw(14) = w.iw(15) = w.nw;
  w.iw(18) = w.iw(19) = -1;
  w.iw(20) = kWoundPerTurn;
  w.rw(10) = sw;
}

// The drum-side matrix D and M = T0 D, then the winch node onto the winch
// point.
void set_drum_axes(WinchStart& w) {
  const int e0 = WinchStart::element(w.T1, w.nw > 0 ? w.nw : 1);
  Mat3 T0{};
  std::copy_n(&w.eld(2, e0), 9, T0.begin());
  const int side = w.iw(9), dir = w.dir;
  std::array<double, 3> d{};
  if (dir == -1 && side == 1)
    d = {1, 1, 1};
  else if (dir == -1 && side == -1)
    d = {1, -1, -1};
  else if (dir == 1 && side == 1)
    d = {-1, -1, 1};
  else if (dir == 1 && side == -1)
    d = {-1, 1, -1};
  w.D = {d[0], 0, 0, 0, d[1], 0, 0, 0, d[2]};
  MPRDAB(T0, w.D, w.M, 3, 3, 3, 0);
  std::copy(w.D.begin(), w.D.end(), &w.rw(14));
  std::copy(w.M.begin(), w.M.end(), &w.rw(23));
  for (int i = 1; i <= 3; ++i) {
    w.xref(i, w.node) = w.xcur(i, w.node) = w.P[static_cast<std::size_t>(i - 1)];
  }
}

// The boundary status of the winch node: on a vessel, on a coupled body,
// or fixed.
bool set_initial_node_condition(WinchStart& w) {
  const int LUNPRI = w.LUNPRI, node = w.node;
  w.master = node;
  if (w.kind == 1) {
    const int ves = w.iw(8);
    if (ves < 1 || ves > w.NVES) {
      heading(LUNPRI, w.IW);
      number(LUNPRI, "is specified attached to vessel number . . . . :", ves);
      unit_write(LUNPRI, "");
      unit_write(LUNPRI,
                 Line().A("Number of defined vessels are  . . . . . . . . :").I(w.NVES, 10).str());
      return w.fail(-2, 7020);
    }
    w.nodes().status(node) = 2, w.nodes().vessel_or_master(node) = ves;
    for (int k = 1; k <= 6; ++k) w.nodes().dof_code(node, k) = 1;
  } else if (w.kind == 2) {
    const int b = w.iw(8);
    const std::size_t r = static_cast<std::size_t>(kBodyWords) * (b - 1);
    const int eb = r + 2 < w.IQAVBO.size() ? w.IQAVBO[r] : 0;
    const int eend = r + 2 < w.IQAVBO.size() ? w.IQAVBO[r + 2] : 0;
    if (eb < 1 || eb > w.NELSTR || (eend != 1 && eend != 2)) {
      heading(LUNPRI, w.IW);
      unit_write(
          LUNPRI,
          Line().X(7).A("is specified attached to QAVO BODY . . . . . . :").A(w.body_id).str());
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, "Attachment element or element end of the body is illegal");
      return w.fail(-1, 7010);
    }
    w.body_node = eend == 1 ? w.first_node(eb) : w.second_node(eb);
    w.master = w.body_node;
    w.nodes().status(node) = 3, w.nodes().vessel_or_master(node) = w.body_node;
    for (int k = 1; k <= 6; ++k) w.nodes().dof_code(node, k) = 2;
  } else {
    w.nodes().status(node) = 1, w.nodes().vessel_or_master(node) = 0;
    for (int k = 1; k <= 6; ++k) w.nodes().dof_code(node, k) = 1;
  }
  return true;
}

// The wound elements on the drum, from the winch node back to the line end:
// chords of length l on the circle of radius r through P in the plane of
// M's first and third axes.
bool wind_initial_elements(WinchStart& w) {
  const int option = w.iw(10);
  if (option != 0 && option != 1) return true;
  const int LUNPRI = w.LUNPRI;
  const double radius = w.rw(9);
  const double arc = 2.0 * std::numbers::pi * radius / kWoundPerTurn;
  double theta = 0.0;
  for (int k = w.nw; k >= 1; --k) {
    const int e = WinchStart::element(w.T1, k);
    const int wn = w.dir == 1 ? w.first_node(e) : w.second_node(e);
    double len = 0.0;
    if (option == 1)
      len = k == w.nw ? arc * w.eld(12, e) / w.eld(11, e) : arc;
    else
      len = k == w.nw ? w.eld(12, e) : w.eld(11, e);
    // A chord longer than the drum diameter has no angle.
    if (!(radius > 0.0) || len > 2.0 * radius) {
      heading(LUNPRI, w.IW, "*** ERROR initiating Winch");
      number(LUNPRI, "Element on the drum  . . . . . . . . . . . . . :", e);
      unit_write(
          LUNPRI,
          Line().X(7).A("Element length on the drum . . . . . . . . . . :").PE(len, 13, 5).str());
      unit_write(LUNPRI, Line()
                             .X(7)
                             .A("Drum radius  . . . . . . . . . . . . . . . . . :")
                             .PE(radius, 13, 5)
                             .str());
      unit_write(LUNPRI, Line().X(7).A("The element is longer than the drum diameter").str());
      return w.fail(-1, 7120);
    }
    w.eld(12, e) = len;
    theta += std::acos(1.0 - 0.5 * (len / radius) * (len / radius));
    std::array<double, 3> v{radius * std::sin(theta), 0.0, radius * (1.0 - std::cos(theta))};
    TTVEC3(v, w.M);
    for (int i = 1; i <= 3; ++i) {
      w.xref(i, wn) = w.xcur(i, wn) =
          w.P[static_cast<std::size_t>(i - 1)] + v[static_cast<std::size_t>(i - 1)];
    }
    if (w.NNODIS == 12) {
      const double c = std::cos(theta), sn = std::sin(theta);
      const Mat3 R{c, 0, -sn, 0, 1, 0, sn, 0, c};
      Mat3 DR{}, DRM{}, W{};
      MPRDAB(w.D, R, DR, 3, 3, 3, 0);
      MPRDAB(DR, w.M, DRM, 3, 3, 3, 0);
      MPRTAB(std::span<const double>(&w.eld(2, e), 9), DRM, W, 3, 3, 3, 0);
      std::copy(W.begin(), W.end(),
                w.DISTOT.begin() + static_cast<std::ptrdiff_t>(12) * (wn - 1) + 3);
    }
    w.nodes().status(wn) = 3, w.nodes().vessel_or_master(wn) = w.master;
    for (int i = 1; i <= 6; ++i) w.nodes().dof_code(wn, i) = 2;
  }
  return true;
}

// The winch point in the record, and the skew system of the winch node or
// its offset from the body.
void store_winch_point_system(WinchStart& w, const std::array<double, 3>& target) {
  const int node = w.node;
  const std::array<double, 3>& P = w.P;
  std::copy(P.begin(), P.end(), &w.rw(2));
  if (w.kind == 2) {
    for (int i = 1; i <= 3; ++i)
      w.rw(63 + i) = P[static_cast<std::size_t>(i - 1)] - w.xref(i, w.body_node);
    return;
  }
  ++w.NROSKW;
  w.IROSKW[static_cast<std::size_t>(node - 1)] = w.NROSKW;
  const f1view<double> bnd(w.COOBND, kBoundWords);
  for (int i = 1; i <= 3; ++i) {
    bnd(i, node) = P[static_cast<std::size_t>(i - 1)];
    bnd(3 + i, node) = 0.0;
    bnd(6 + i, node) = target[static_cast<std::size_t>(i - 1)];
  }
  bnd(10, node) = 0.0;
  bnd(11, node) = w.rw(5);
  bnd(12, node) = 0.0;
  const double phi = w.rw(6);
  const double c = std::cos(phi), sn = std::sin(phi);
  const Mat3 Z{c, -sn, 0, sn, c, 0, 0, 0, 1};
  std::copy(Z.begin(), Z.end(),
            w.TROSKW.begin() + static_cast<std::ptrdiff_t>(kSkewWords) * (w.NROSKW - 1));
}

// The line end held by the winch must not be shared with another line, and
// only line elements may go onto the drum.
bool check_winch_line_end(WinchStart& w) {
  const int LUNPRI = w.LUNPRI;
  const int e1 = WinchStart::element(w.T1, 1);
  const int end_node = w.dir == 1 ? w.first_node(e1) : w.second_node(e1);
  int uses = 0;
  for (int e = 1; e <= w.NELSTR; ++e)
    uses += (w.first_node(e) == end_node) + (w.second_node(e) == end_node);
  if (uses >= 2) {
    heading(LUNPRI, w.IW);
    number(LUNPRI, "attached to line number  . . . . . . . . . . . :", w.L);
    number(LUNPRI, "and line end . . . . . . . .   . . . . . . . . :", w.end);
    number(LUNPRI, "Super node . . . . . . . . . . . . . . . . . . :", w.nodes().super_node(end_node));
    text(LUNPRI, "is a branch point (ILLEGAL)");
    return w.fail(-3, 7100);
  }
  for (int k = 1; k <= w.nw; ++k) {
    if (w.T2[static_cast<std::size_t>(k - 1)] > 0.0) {
      heading(LUNPRI, w.IW, "*** ERROR initiating Winch");
      text(LUNPRI, "Element of illegal type attached to the winch");
      return w.fail(-4, 7110);
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
void GEN_WINCH(int IW, int N, int NELSTR, int NREDAT, int NRDATS, int NSBODY, int& NROSKW,
               int NNODIS, int NVES, std::span<const float> RASEDA,
               std::span<const std::int32_t> IASNC, std::span<const std::int32_t> IQAVBO,
               std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
               std::span<double> RAELDA, std::span<double> COOREF,
               std::span<const std::int32_t> LINFEM, std::span<double> COOBND,
               std::span<std::int32_t> IROSKW, std::span<double> TROSKW, std::span<double> COODEF,
               std::span<std::int32_t> INODST, std::span<double> DISTOT,
               std::span<std::int32_t> IWREC, std::span<double> RWREC, std::span<double> T1,
               std::span<double> T2, std::span<double> T3, int LUNPRI, int& IERR) {
  IERR = 0;
  WinchStart w{IW,     N,      NELSTR, NREDAT, NRDATS, NSBODY, NROSKW, NNODIS, NVES,
               RASEDA, IASNC,  IQAVBO, MNPC,   MPMNPC, RAELDA, COOREF, LINFEM, COOBND,
               IROSKW, TROSKW, COODEF, INODST, DISTOT, IWREC,  RWREC,  T1,     T2,
               T3,     LUNPRI, IERR};
  std::fill(T1.begin(), T1.end(), 0.0);
  std::fill(T2.begin(), T2.end(), 0.0);
  std::fill(T3.begin(), T3.end(), 0.0);
  w.L = w.iw(3), w.j = w.iw(4), w.end = w.iw(5), w.kind = w.iw(7);
  if (!find_winch_body(w)) return;
  if (!check_winch_line(w)) return;
  const std::array<double, 3> target{w.rw(2), w.rw(3), w.rw(4)};
  if (!set_winch_run_values(w)) return;
  list_winch_line_elements(w);
  if (!locate_initial_winch_point(w)) return;
  set_initial_winch_node(w);
  set_drum_axes(w);
  if (!set_initial_node_condition(w)) return;
  if (!wind_initial_elements(w)) return;
  store_winch_point_system(w, target);
  check_winch_line_end(w);
}

// ---------------------------------------------------------------------------
void INI_WINCH(std::span<std::int32_t> IWA, int /*NNOD*/, int NWINCH,
               std::span<const std::int32_t> LINFEM, std::span<double> COOREF,
               std::span<std::int32_t> INODST, std::span<double> ECCDEP,
               std::span<std::int32_t> IWINCH, std::span<double> RWINCH,
               std::span<const std::int32_t> IASNC, int LUNPRI, int& IERR) {
  IERR = 0;
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("INI_WINCH", label, LUNPRI, IERR);
  };

  // 1. Control words.
  const auto key = [&](int k) { return INGET1(IWA, 15, k); };
  const int NRDATS = key(3), NREDAT = key(6), NNODIS = key(7), NVES = key(53);
  const int NELSTR = key(69), NSBODY = key(71), ISOLVR = key(75);
  int NROSKW = key(80);
  const int nnod = INGET1(IWA, 16, 1), NDOF = INGET1(IWA, 16, 3);
  const int wdbl = INSPAR(7);

  // 2. Every array used below must have storage.
  const ArrayViews arrays(IWA);
  for (const int n : {15, 16, 17, 18,  19,  20,  21,  22,  23,  24,  27,
                      30, 39, 40, 329, 343, 354, 355, 380, 381, 382, 383}) {
    const int label = n == 39 || n == 40 ? 31 : n;
    if (!arrays.fetch({n}, label)) return fail(label);
  }

  // 3. Line elements of each winch's line and the first word of its tables.
  const f1view<std::int32_t> iw0(IWINCH, kWinchIntWords);
  const int ntlin = static_cast<int>(LINFEM.size() / 2);
  int total = 0, own_skew = 0;
  for (int i = 1; i <= NWINCH; ++i) {
    const int line = iw0(3, i);
    int n = 0;
    if (line >= 1 && line <= ntlin) {
      for (int e = LINFEM[static_cast<std::size_t>(2 * line - 2)];
           e <= LINFEM[static_cast<std::size_t>(2 * line - 1)]; ++e) {
        if (IASNC[static_cast<std::size_t>(e - 1)] >= 0) ++n;
      }
    }
    iw0(16, i) = n;
    iw0(11, i) = i == 1 ? 1 : iw0(11, i - 1) + 3 * iw0(16, i - 1);
    total += n;
    if (iw0(7, i) != 2) ++own_skew;
  }

  // 4. The winch line tables.
  constexpr int kLabel = 312;
  int pos = 0, ierr = 0;
  DEFAL1(IWA, 312, std::max(3 * total, 1), wdbl, pos, kLabel, ierr);
  if (ierr != 0) return fail(kLabel);

  // TROSKW was cut to the skew systems of the system generation; each vessel
  // or fixed winch appends one. Growing it releases it first, which moves the
  // arrays placed after it down: the arrays given as arguments are then taken
  // again from the work array.
  const int need = kSkewWords * (NROSKW + own_skew);
  if (DMSINF(IWA, 355, 1) < need) {
    const auto old = arrays.dbls(355);
    const std::vector<double> keep(
        old.begin(), old.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(old.size()),
                                                            kSkewWords * NROSKW));
    DMSREL(IWA, 355, kLabel, ierr);
    if (ierr != 0) return fail(kLabel);
    DEFAL1(IWA, 355, need, wdbl, pos, kLabel, ierr);
    if (ierr != 0) return fail(kLabel);
    if (!arrays.fetch({355, 51, 31, 379, 310, 65, 384, 311}, 0)) return fail(kLabel);
    const auto fresh = arrays.dbls(355);
    std::fill(fresh.begin(), fresh.end(), 0.0);
    std::copy(keep.begin(), keep.end(), fresh.begin());
    LINFEM = arrays.ints(51), IASNC = arrays.ints(31), INODST = arrays.ints(379);
    IWINCH = arrays.ints(310);
    COOREF = arrays.dbls(65), ECCDEP = arrays.dbls(384), RWINCH = arrays.dbls(311);
  }

  // 5. Every address is taken after the last definition above.
  if (!arrays.fetch({15, 16, 17, 18, 19, 20, 21, 23, 24, 329, 343, 354, 380, 381, 382, 22, 30, 39,
                     40, 355, 383, 312, 27},
                    0)) {
    return fail(kLabel);
  }
  const ArrayViews& v = arrays;
  const auto KEYPAR = v.ints(15), MPAR = v.ints(16), MNPC = v.ints(17), MPMNPC = v.ints(18);
  const auto MSC = v.ints(19), MADOF = v.ints(20), MCEQ = v.ints(21), MPMCEQ = v.ints(23);
  const auto MEQN = v.ints(24), IQAVBO = v.ints(329), MNPEX = v.ints(343), IROSKW = v.ints(354);
  const auto NODPRE = v.ints(380), NODMOV = v.ints(381), NODRIC = v.ints(382);
  const auto COEFF = v.dbls(22), RAELDA = v.dbls(30), DISTOT = v.dbls(39);
  const auto COODEF = v.dbls(40), TROSKW = v.dbls(355), COOBND = v.dbls(383);
  const auto TWINCH = v.dbls(312);
  const auto RASEDA = v.reals(27);
  const f1view<std::int32_t> iw(IWINCH, kWinchIntWords);
  for (int i = 1; i <= NWINCH; ++i) {
    const int n = iw(16, i);
    const auto t =
        TWINCH.subspan(static_cast<std::size_t>(iw(11, i) - 1), static_cast<std::size_t>(3 * n));
    GEN_WINCH(i, n, NELSTR, NREDAT, NRDATS, NSBODY, NROSKW, NNODIS, NVES, RASEDA, IASNC, IQAVBO,
              MNPC, MPMNPC, RAELDA, COOREF, LINFEM, COOBND, IROSKW, TROSKW, COODEF, INODST, DISTOT,
              IWINCH.subspan(static_cast<std::size_t>(kWinchIntWords) * (i - 1), kWinchIntWords),
              RWINCH.subspan(static_cast<std::size_t>(kWinchRealWords) * (i - 1), kWinchRealWords),
              t.first(n), t.subspan(n, n), t.subspan(2 * static_cast<std::size_t>(n), n), LUNPRI,
              ierr);
    if (ierr != 0) return fail(kLabel);
    PUTIN1(IWA, 15, 80, NROSKW);
  }

  // 6. Lever arms of the dependent nodes.
  const NodeStatusTable nodes(INODST);
  const f1view<double> x(COOREF, 3), ecc(ECCDEP, 3);
  std::fill(ECCDEP.begin(), ECCDEP.end(), 0.0);
  for (int n = 1; n <= nnod; ++n) {
    if (nodes.status(n) != 3) continue;
    const int m = nodes.vessel_or_master(n);
    for (int i = 1; i <= 3; ++i) ecc(i, n) = x(i, n) - x(i, m);
  }

  // 7.-9. Boundary lists and constraint equations for the new statuses.
  CHKBC1(INODST, KEYPAR, NVES, nnod, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);
  BNDLST(INODST, KEYPAR, NODPRE, NODMOV, NODRIC, nnod, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);
  CEQUPD(nnod, NDOF, MSC, MADOF, MCEQ, MPMCEQ, MPAR, INODST, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);

  // 10. Equation numbering and solver set-up in the free space of the work
  // array, counted in integer words.
  const int start = DMSHDR(IWA, 4);
  int length = DMSFRE(IWA) / INSPAR(5);
  if (length <= 0) return fail(kLabel);
  MPRASS(ISOLVR, IWA.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)),
         length, MNPEX, MADOF, MPMNPC, MNPC, MSC, MPMCEQ, MCEQ, MPAR, MEQN, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);

  // 11. Constraint terms, as the rebuild left them.
  const int NEMCEQ = MPAR[15];
  if (NEMCEQ < 0 || static_cast<std::size_t>(NEMCEQ) > COEFF.size()) return fail(kLabel);

  // 12.-14. TRAN01 serves as every work vector of the coefficient update.
  DEFAL1(IWA, 90, NDOF, wdbl, pos, kLabel, ierr);
  if (ierr < 0) return fail(kLabel);
  ierr = 0;
  const auto tran01 = arrays.dbls(90);
  UPDBC3(1, NDOF, nnod, NEMCEQ, INODST, NODRIC, MADOF, MPMCEQ, MEQN, ECCDEP, COEFF, KEYPAR, tran01,
         tran01, DofCopies{tran01, tran01, tran01, tran01, tran01, tran01}, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);
  DMSREL(IWA, 90, kLabel, ierr);
  if (ierr < 0) return fail(kLabel);
  IERR = 0;
}

}  // namespace tendra
