#include "fem/winching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/node_status.h"
#include "fem/kernels/winch_helpers.h"

namespace tendra {

namespace {

using M3 = std::array<double, 9>;

// c := a b for 3x3 matrices by columns.
M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[3 * j + 1] + a[i + 6] * b[3 * j + 2];
    }
  }
  return c;
}

M3 transpose(const M3& a) {
  return {a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]};
}

M3 from(const double* p) {
  M3 m{};
  std::copy(p, p + 9, m.begin());
  return m;
}

// Rotation by phi about the drum's y axis.
M3 ry(double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  return {c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c};
}

// What the steps of one winch run share: the winch's records and line
// table, the model it moves, and the state the steps hand on.
struct WinchRun {
  WinchRun(int mode, int iw_, int nwel, const WinchModel& model, std::span<std::int32_t> iwrec,
           std::span<double> rwrec, std::span<double> b1, std::span<const double> b2,
           std::span<double> b3, int unit_, int& ierr_)
      : MODE(mode), IW(iw_), NWEL(nwel), m(model), IWREC(iwrec), RWREC(rwrec), B1(b1), B2(b2),
        B3(b3), unit(unit_), IERR(ierr_) {}

  const int MODE, IW, NWEL;
  const WinchModel& m;
  std::span<std::int32_t> IWREC;
  std::span<double> RWREC, B1;
  std::span<const double> B2;
  std::span<double> B3;
  const int unit;
  int& IERR;

  int s = 1;  // end sign: 1 when end 1 of the line is attached, -1 for end 2
  bool dynamic = false, fixed_mode = false, vessel = false, floater = false;
  // The condition of the winch node and the master of the wound nodes.
  int bc_status = 1, bc_dep = 0, bc_code = 1, master = 0;
  int old_node = 0, mold = 0;  // winch node and elements inside before the run
  double eps = 0.0;            // strain of the element outside at the winch point
  double L0 = 0.0, L1 = 0.0, vnew = 0.0, dL = 0.0;
  bool release = false;
  int dir = -1;
  int node = 0, n = 0;  // winch node and elements inside after the run
  int change = 0;       // -1 an element entered, 1 one left
  bool new_node = false, floater_payout = false;
  M3 A{}, B{}, E{};

  std::int32_t& iw(int k) const { return IWREC[k - 1]; }
  double& rw(int k) const { return RWREC[k - 1]; }
  int elem(int pos) const { return static_cast<int>(std::lround(B1[pos - 1])); }
  double& eld(int e, int w) const {
    return m.ELDAT[static_cast<std::size_t>(m.NREDAT) * (e - 1) + (w - 1)];
  }
  double b3(int pos) const { return pos < 1 ? 0.0 : B3[pos - 1]; }
  int node1(int e) const { return m.MNPC[m.MPMNPC[e - 1] - 1]; }
  int node2(int e) const { return m.MNPC[m.MPMNPC[e - 1]]; }
  int dofs(int k) const { return m.MADOF[k] - m.MADOF[k - 1]; }
  NodeStatusTable<std::int32_t> nodes() const { return NodeStatusTable(m.ISTNOD); }
  void set_status(int k, int st, int dep, int code) const {
    if (k < 1) return;  // no node before the line's first
    nodes().status(k) = st, nodes().vessel_or_master(k) = dep;
    for (int j = 1; j <= 6; ++j) nodes().dof_code(k, j) = code;
  }
  void copy_status(int from_node, int to_node) const {
    if (from_node < 1 || to_node < 1) return;
    const NodeStatusTable t = nodes();
    t.status(to_node) = t.status(from_node);
    t.vessel_or_master(to_node) = t.vessel_or_master(from_node);
    for (int j = 1; j <= 6; ++j) t.dof_code(to_node, j) = t.dof_code(from_node, j);
  }
  // Node k at x, its displacement following.
  void place(int k, const double* x) const {
    if (k < 1) return;
    for (int j = 0; j < 3; ++j) {
      m.XCUR[3 * static_cast<std::size_t>(k - 1) + j] = x[j];
      m.DISP[static_cast<std::size_t>(m.NNODIS) * (k - 1) + j] =
          x[j] - m.XREF[3 * static_cast<std::size_t>(k - 1) + j];
    }
  }
  void set_rotation(int k, const M3& r) const {
    if (k < 1 || dofs(k) != 6 || m.NNODIS < 12) return;
    std::copy(r.begin(), r.end(),
              m.DISP.begin() + static_cast<std::ptrdiff_t>(m.NNODIS) * (k - 1) + 3);
  }
  double* xof(int k) const { return &m.XCUR[3 * static_cast<std::size_t>(k - 1)]; }
  static double dist(const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  }
};

// The boundary condition the winch node carries and the master of the
// wound nodes: a vessel, a floater's master node, or fixed.
void set_winch_node_condition(WinchRun& w) {
  w.vessel = w.iw(7) == 1, w.floater = w.iw(7) == 2;
  if (w.vessel) {
    w.bc_status = 2, w.bc_dep = w.iw(8);
  } else if (w.floater) {
    const std::int32_t* f = &w.m.IFLOAT[11 * static_cast<std::size_t>(w.iw(8) - 1)];
    w.bc_status = 3, w.bc_code = 2;
    w.bc_dep = f[2] == 2 ? w.node2(f[0]) : w.node1(f[0]);
    w.master = w.bc_dep;
  }
}

// The previous state saved; the strain of the element outside at the winch
// point, taken before this run moves nodes or changes lengths, and against
// its length in use: the full length of an element at the winch point is
// not its stress-free one.
void save_previous_state(WinchRun& w) {
  w.iw(12) = w.iw(13), w.iw(14) = w.iw(15), w.iw(18) = w.iw(19);
  w.old_node = w.iw(12), w.mold = w.iw(14);
  if (w.mold + 1 <= w.NWEL) {
    const int ep = w.elem(w.mold + 1);
    const double chord = WinchRun::dist(w.xof(w.node1(ep)), w.xof(w.node2(ep)));
    if (w.eld(ep, 12) > 0.0) w.eps = std::max(0.0, (chord - w.eld(ep, 12)) / w.eld(ep, 12));
  }
}

// The new winch length: the static run length, or the travel of the run
// entry active at time T with the winch's acceleration and limits.
void new_winch_length(WinchRun& w, int NRUN, std::span<const double> TIMES,
                      std::span<const double> SPEEDS, double FSTAT, double T, double H) {
  w.L0 = w.rw(10);
  w.L1 = w.L0, w.vnew = w.rw(12);
  if (w.fixed_mode) {
    w.L1 = w.L0 - FSTAT * w.rw(32);
    return;
  }
  int k = 0;
  BISRCH(TIMES, NRUN, T, k);
  if (k < 1) k = 1;
  double v = SPEEDS[k - 1];
  v = std::clamp(v, -w.rw(7), w.rw(7));
  const double u = w.rw(12), a = w.rw(11);
  const double sp = v >= u ? 1.0 : -1.0;
  const double ta = (v - u) / (sp * a);
  double d = 0.0;
  if (ta <= H) {
    w.vnew = v;
    d = u * ta + sp * a * ta * ta / 2.0 + (H - ta) * v;
  } else {
    w.vnew = u + sp * a * H;
    d = u * H + sp * a * H * H / 2.0;
  }
  if (w.vnew < 0.0 && w.rw(8) != 0.0) {
    const double r = w.b3(w.NWEL) - w.L0;
    if (r < std::abs(w.vnew) * w.rw(8)) {
      w.vnew = -r / w.rw(8);
      d = w.vnew * H;
    }
  }
  w.L1 = w.L0 - d;
}

// The winch length kept between zero and the line length; a dynamic run
// that pays the line out to its end releases it.
void limit_winch_length(WinchRun& w) {
  const double total = w.b3(w.NWEL);
  if (w.L1 > total) {
    w.L1 = total;
    w.vnew = 0.0;
  } else if (w.L1 < 0.0) {
    w.L1 = 0.0;
    w.vnew = 0.0;
    w.release = w.dynamic && w.iw(6) == 1;
  }
}

// Velocity, length change, rate and acceleration of the winch length, and
// the direction of the run.
void store_length_change(WinchRun& w) {
  w.dL = w.L1 - w.L0;
  if (w.dynamic) {
    w.rw(12) = w.vnew;
    const double r33 = w.rw(33), r34 = w.rw(34);
    const std::span<const double> c = w.m.CONST;
    w.rw(33) = w.dL * c[0] - r33 * c[4] - r34 * c[5];
    w.rw(34) = w.dL * c[1] - r33 * c[2] - r34 * c[3];
  }
  w.rw(59) = w.dL;
  w.dir = -1;
  if (w.dynamic) w.dir = w.dL > 0.0 ? -1 : (w.dL < 0.0 ? 1 : w.iw(18));
  w.iw(19) = w.dir;
}

// A dynamic run that reverses: the elements at the winch point get their
// lengths back before the winch point is located.
void handle_reversal(WinchRun& w) {
  if (!w.dynamic) return;
  const int mold = w.mold;
  if (w.iw(18) == 1 && w.dir == -1) {
    int node = 0, n = 0;
    WNCLOC(w.L1, w.B1, w.B3, w.s, w.NWEL, w.m.NREDAT, 0, w.m.MPMNPC, w.m.MNPC, w.m.ELDAT, 0.0, 1,
           node, n);
    for (int pos : {n, n + 1}) {
      if (pos >= 1 && pos <= w.NWEL) w.eld(w.elem(pos), 12) = w.eld(w.elem(pos), 11);
    }
    if (n < mold) w.iw(19) = 1;
  } else if (w.iw(18) == -1 && w.dir == 1 && mold >= 1 && mold <= w.NWEL - 1) {
    const int e1 = w.elem(mold + 1), e2 = w.elem(mold);
    w.B3[mold - 1] = w.b3(mold + 1) - w.eld(e1, 12);
    w.eld(e1, 11) = w.eld(e1, 12);
    w.eld(e2, 11) = w.b3(mold) - w.b3(mold - 1);
    w.L1 = w.b3(mold) + w.dL;
  }
}

// The winch point: the new winch node and the elements inside, at most one
// element boundary away from the old; the element-change indicator.
bool locate_winch_point(WinchRun& w, int& ITOPO) {
  WNCLOC(w.L1, w.B1, w.B3, w.s, w.NWEL, w.m.NREDAT, 0, w.m.MPMNPC, w.m.MNPC, w.m.ELDAT, 0.0, -1,
         w.node, w.n);
  const int unit = w.unit;
  if (std::abs(w.n - w.mold) > 1) {
    unit_write(unit, "*** ERROR during winch run");
    unit_write(unit, Line().A("Winch number . . . . . . . . .  :").I(w.IW, 6).str());
    unit_write(unit, Line().A("Change in winch length per step :").PE(w.dL, 13, 5).str());
    unit_write(unit, "larger than actual element length");
    unit_write(unit, "Apply shorter (time) step (or longer elements)");
    w.IERR = -1;
    ERRRTN("RUN_WINCH", 7010, unit, w.IERR);
    return false;
  }
  w.change = w.n == w.mold + 1 ? -1 : (w.n == w.mold - 1 ? 1 : 0);
  w.iw(17) = w.change;
  if (w.change != 0) ITOPO = -1;
  return true;
}

// A line paid out to its end: both winch nodes free, the line released.
void release_winch_line(WinchRun& w, int& ITOPO) {
  w.set_status(w.node, 4, 0, 0);
  if (w.old_node > 0) w.set_status(w.old_node, 4, 0, 0);
  w.iw(6) = -1;
  ITOPO = -1;
  w.eld(w.elem(1), 12) = w.eld(w.elem(1), 1);
  w.iw(13) = w.node, w.iw(15) = w.n, w.rw(10) = w.L1;
}

// The winch node's boundary condition moved to a new winch node, and the
// winch node put at the winch point.
void move_winch_node(WinchRun& w) {
  const WinchModel& m = w.m;
  w.A = from(&w.RWREC[13]), w.B = from(&w.RWREC[22]);
  const int ewp = w.elem(std::clamp(w.n, 1, w.NWEL));  // the element at the winch point
  w.E = from(&m.ELDAT[static_cast<std::size_t>(m.NREDAT) * (ewp - 1) + 1]);
  const M3 EtAB = mul(mul(transpose(w.E), w.A), w.B);
  const int node = w.node, old_node = w.old_node;
  w.new_node = node != old_node;
  if (w.dynamic && w.dir == 1 && w.new_node) {
    if (old_node > 0) {
      w.copy_status(old_node, node);
      w.set_status(old_node, 4, 0, 0);
    }
  } else if (w.new_node) {
    w.set_status(node, w.bc_status, w.bc_dep, w.bc_code);
    if (w.change == 1 && old_node > 0) w.set_status(old_node, 4, 0, 0);
    if (w.fixed_mode && w.vessel && old_node > 0) {
      std::copy_n(m.SUPREC.begin() + 12 * static_cast<std::ptrdiff_t>(old_node - 1), 12,
                  m.SUPREC.begin() + 12 * static_cast<std::ptrdiff_t>(node - 1));
      m.SUPFLG[node - 1] = m.SUPFLG[old_node - 1];
      m.SUPFLG[old_node - 1] = 0;
    }
  }
  w.floater_payout = w.floater && w.dynamic && w.dir == 1 && w.n >= 1;
  if (!w.floater_payout) {
    w.place(node, &w.RWREC[1]);
    w.set_rotation(node, EtAB);
    if (w.dynamic && w.vessel && w.dir == -1) {
      VESATT(node, w.iw(8), m.ICW71, m.XCUR, m.POSVES, m.VESDAT, m.ATTREC);
    }
  }
}

// A dynamic pay-out that moved the winch node inward. Until now the
// element beyond the old winch node took up all the line paid out since
// that node came to the winch point; the old winch node, released, sits at
// the winch point with nothing between it and the new one. Left so, the
// element now at the winch point is slack with no length and the released
// node carries the line's tension alone. The element beyond gets back its
// full length and hands the rest to the element at the winch point, and
// the old winch node goes on the chord between the new winch node and the
// outer node so that the two elements share it as their lengths do.
void hand_back_paid_out_length(WinchRun& w) {
  const int mold = w.mold;
  if (mold + 1 > w.NWEL || w.old_node < 1) return;
  const int ep = w.elem(mold + 1), em = w.elem(mold);
  const double l = w.eld(ep, 11);
  w.eld(em, 12) += std::max(0.0, w.eld(ep, 12) - l);
  w.eld(ep, 12) = l;
  const int qp = w.s == -1 ? w.node1(ep) : w.node2(ep);
  const double* xq = w.xof(qp);
  const double* xw = w.xof(w.node);
  const double F = l / (l + w.eld(em, 12));
  double x[3];
  for (int k = 0; k < 3; ++k) x[k] = xq[k] + F * (xw[k] - xq[k]);
  w.place(w.old_node, x);
}

// The lengths of the elements at the winch point and of the line table.
void adjust_winch_point_elements(WinchRun& w) {
  const int n = w.n, mold = w.mold, NWEL = w.NWEL;
  // The element at the winch point outside the winch runs from the winch
  // node to the first outside node q; the element inside keeps the part that
  // WNCLOC gave it, which the drum takes up below.
  if (n + 1 <= NWEL) {
    const int e = w.elem(n + 1);
    const int q = w.s == -1 ? w.node1(e) : w.node2(e);
    const double num = WinchRun::dist(w.xof(q), &w.RWREC[1]) - w.dL;
    w.eld(e, 12) = num / (1.0 + w.eps);
    w.rw(60) = num;
  }
  // When an element left the winch its length in use becomes its full
  // length, and the line table follows. (An element entering keeps the table:
  // it is already consistent with the winch length.)
  const bool left = w.change == 1 && w.new_node && mold >= 1;
  if (left && w.dynamic && w.dir == 1) hand_back_paid_out_length(w);
  if (left) {
    const int e2 = w.elem(mold);
    w.eld(e2, 11) = w.eld(e2, 12);
    if (n >= 1) {
      w.B3[n - 1] = w.b3(mold) - w.eld(e2, 11);
      w.eld(w.elem(n), 11) = w.b3(n) - w.b3(n - 1);
    }
  }
  // Static: the element beyond gets back its full length, and the old winch
  // node, now free, goes between its outer node and the winch node.
  if (w.fixed_mode && left && mold + 1 <= NWEL && w.old_node > 0) {
    const int ep = w.elem(mold + 1);
    const double l = w.eld(ep, 11);
    w.eld(ep, 12) = l;
    const int qp = w.s == -1 ? w.node1(ep) : w.node2(ep);
    const double* xq = w.xof(qp);
    const double* xw = w.xof(w.node);
    const double c = WinchRun::dist(xq, xw);
    const double dold = WinchRun::dist(w.xof(w.old_node), xq);
    double F = c > 0.0 ? (dold / w.eld(ep, 1)) * l / c : 0.0;
    if (F > 0.99 && mold >= 1) F = l / (l + w.eld(w.elem(mold), 12));
    double x[3];
    for (int k = 0; k < 3; ++k) x[k] = xq[k] + F * (xw[k] - xq[k]);
    w.place(w.old_node, x);
  }
}

// The nodes inside the winch laid on the drum from the winch point inwards,
// slaves of the winch's master.
bool wind_nodes_on_drum(WinchRun& w) {
  const WinchModel& m = w.m;
  const int n = w.n, node = w.node, unit = w.unit;
  const double R = w.rw(9);
  const auto drum_length = [&](int pos) {
    const int e = w.elem(pos);
    if (w.iw(10) == 1) {
      const double arc = 2.0 * std::numbers::pi * R / w.iw(20);
      return pos == n ? arc * w.eld(e, 12) / w.eld(e, 11) : arc;
    }
    return pos == n ? w.eld(e, 12) : w.eld(e, 11);
  };
  const auto advance = [&](double len, int e, double& phi) {
    const double c = 1.0 - (len / R) * (len / R) / 2.0;
    if (!(c >= -1.0)) {
      // A chord longer than the drum diameter has no angle.
      unit_write(unit, "*** ERROR running winch: element longer than the drum diameter");
      unit_write(unit, Line().A("Winch number . . . . . :").I(w.IW, 6).str());
      unit_write(unit, Line().A("Global element number  :").I(e, 6).str());
      unit_write(unit, Line().A("Length on the drum     :").PE(len, 13, 5).A("   Drum radius :")
                           .PE(R, 13, 5).str());
      w.IERR = -1;
      ERRRTN("RUN_WINCH", 7020, unit, w.IERR);
      return false;
    }
    phi += std::acos(c);
    return true;
  };
  double start[3] = {w.RWREC[1], w.RWREC[2], w.RWREC[3]};
  int first_pos = n;
  double phi = 0.0;
  if (w.floater_payout) {
    // The winch node moves out along the drum's x axis; the next node inward
    // takes the winch point.
    const M3 Bt = transpose(w.B);
    double x[3];
    for (int k = 0; k < 3; ++k) x[k] = w.xof(node)[k] + Bt[k] * w.dL;
    w.place(node, x);
    const int e = w.elem(n);
    const int inner = w.s == -1 ? w.node2(e) : w.node1(e);
    w.place(inner, start);
    if (w.dofs(inner) == 6 && m.NNODIS >= 12) {
      std::copy_n(m.DISP.begin() + static_cast<std::ptrdiff_t>(m.NNODIS) * (node - 1) + 3, 9,
                  m.DISP.begin() + static_cast<std::ptrdiff_t>(m.NNODIS) * (inner - 1) + 3);
    }
    if (!w.new_node && w.nodes().status(w.master) == kNodeFree) {
      ECC_WINCH(w.master, node, m.ISTNOD, m.MADOF, m.OFFSET, m.XCUR, m.COEF, m.MPMCEQ, m.MEQN, 0,
                unit, w.IERR);
      if (w.IERR == 0) {
        ECC_WINCH(w.master, inner, m.ISTNOD, m.MADOF, m.OFFSET, m.XCUR, m.COEF, m.MPMCEQ, m.MEQN,
                  0, unit, w.IERR);
      }
      if (w.IERR != 0) {
        ERRRTN("RUN_WINCH", 7000, unit, w.IERR);
        return false;
      }
    }
    const double scale = 1.0 - w.eld(e, 12) / w.eld(e, 11);
    if (n - 1 >= 1 && !advance(drum_length(n - 1) * scale, w.elem(n - 1), phi)) return false;
    first_pos = n - 1;
  } else {
    // Each element inside takes its length on the drum as its length in
    // use, which the chord it is laid on then keeps.
    for (int pos = n; pos >= 1; --pos) {
      const double len = drum_length(pos);
      if (!advance(len, w.elem(pos), phi)) return false;
      w.eld(w.elem(pos), 12) = len;
    }
    lay_wound_nodes(w.s, n, m, w.RWREC, w.B1);
  }
  // Wound nodes hang on the node that now carries the winch's condition.
  if (!w.floater) w.master = node;
  for (int pos = first_pos; pos >= 1; --pos) {
    const int e = w.elem(pos);
    const int wound = w.s == -1 ? w.node2(e) : w.node1(e);
    if (w.floater_payout) {
      if (pos < first_pos) {
        const double len = drum_length(pos);
        w.eld(e, 12) = len;
        if (!advance(len, e, phi)) return false;
      }
      const double local[3] = {R * std::sin(phi), 0.0, R * (1.0 - std::cos(phi))};
      const M3 Bt = transpose(w.B);
      double x[3];
      for (int k = 0; k < 3; ++k) {
        x[k] = start[k] + Bt[k] * local[0] + Bt[k + 3] * local[1] + Bt[k + 6] * local[2];
      }
      w.place(wound, x);
      w.set_rotation(wound, mul(mul(mul(transpose(w.E), w.A), ry(phi)), w.B));
      continue;
    }
    w.set_status(wound, 3, w.master, 2);
    if (w.floater && w.nodes().status(w.master) == kNodeFree) {
      ECC_WINCH(w.master, wound, m.ISTNOD, m.MADOF, m.OFFSET, m.XCUR, m.COEF, m.MPMCEQ, m.MEQN, 0,
                unit, w.IERR);
      if (w.IERR != 0) {
        ERRRTN("RUN_WINCH", 7000, unit, w.IERR);
        return false;
      }
    }
  }
  return true;
}

// Only windable elements may enter the winch.
bool check_entering_element(WinchRun& w) {
  if (w.change != -1 || w.n < 1 || w.B2[w.n - 1] <= 0.0) return true;
  const int unit = w.unit;
  unit_write(unit, "*** ERROR running winch                      ");
  unit_write(unit, Line().A("Winch number . . . . . . . . . . . . . . . . . :").I(w.IW, 6).str());
  unit_write(unit, "Element of illegal type attached to the winch   ");
  w.IERR = -1;
  ERRRTN("RUN_WINCH", 7100, unit, w.IERR);
  return false;
}

}  // namespace

void lay_wound_nodes(int S, int N, const WinchModel& m, std::span<const double> RWREC,
                     std::span<const double> B1) {
  if (N < 1) return;
  const double R = RWREC[8];
  const M3 A = from(&RWREC[13]), B = from(&RWREC[22]), Bt = transpose(B);
  const auto elem = [&](int pos) { return static_cast<int>(std::lround(B1[pos - 1])); };
  const auto eld = [&](int e, int k) -> const double& {
    return m.ELDAT[static_cast<std::size_t>(m.NREDAT) * (e - 1) + (k - 1)];
  };
  const M3 EtA = mul(transpose(from(&eld(elem(N), 2))), A);
  double phi = 0.0;
  for (int pos = N; pos >= 1; --pos) {
    const int e = elem(pos);
    const int p = m.MPMNPC[e - 1];
    const int k = S == -1 ? m.MNPC[p] : m.MNPC[p - 1];
    const double c = eld(e, 12) / R;
    phi += std::acos(std::clamp(1.0 - c * c / 2.0, -1.0, 1.0));
    const double local[3] = {R * std::sin(phi), 0.0, R * (1.0 - std::cos(phi))};
    double* x = &m.XCUR[3 * static_cast<std::size_t>(k - 1)];
    double* u = &m.DISP[static_cast<std::size_t>(m.NNODIS) * (k - 1)];
    for (int i = 0; i < 3; ++i) {
      x[i] = RWREC[1 + i] + Bt[i] * local[0] + Bt[i + 3] * local[1] + Bt[i + 6] * local[2];
      u[i] = x[i] - m.XREF[3 * static_cast<std::size_t>(k - 1) + i];
    }
    if (m.MADOF[k] - m.MADOF[k - 1] == 6 && m.NNODIS >= 12) {
      const M3 r = mul(mul(EtA, ry(phi)), B);
      std::copy(r.begin(), r.end(), u + 3);
    }
  }
}

void RUN_WINCH(int MODE, int IW, int NWEL, const WinchModel& m, std::span<std::int32_t> IWREC,
               std::span<double> RWREC, std::span<double> B1, std::span<const double> B2,
               std::span<double> B3, int NRUN, std::span<const double> TIMES,
               std::span<const double> SPEEDS, double FSTAT, double T, double H, int& ITOPO,
               int unit, int& IERR) {
  IERR = 0;
  WinchRun w(MODE, IW, NWEL, m, IWREC, RWREC, B1, B2, B3, unit, IERR);
  // A released line stays released.
  if (w.iw(6) == -1) return;
  w.s = w.iw(5) == 1 ? 1 : -1;
  w.dynamic = MODE == 2, w.fixed_mode = MODE == 0;
  if (!w.dynamic && !w.fixed_mode) return;
  set_winch_node_condition(w);
  save_previous_state(w);
  new_winch_length(w, NRUN, TIMES, SPEEDS, FSTAT, T, H);
  limit_winch_length(w);
  store_length_change(w);
  handle_reversal(w);
  if (!locate_winch_point(w, ITOPO)) return;
  if (w.release) return release_winch_line(w, ITOPO);
  move_winch_node(w);
  adjust_winch_point_elements(w);
  if (!wind_nodes_on_drum(w)) return;
  if (!check_entering_element(w)) return;
  w.iw(13) = w.node, w.iw(15) = w.n, w.rw(10) = w.L1;
}

void ADM_RUNWINCH(int MODE, std::span<std::int32_t> IWA, double FSTAT, int NWINCH, int N,
                  const WinchModel& m, const BoundaryModel& bm, std::span<std::int32_t> IWREC,
                  std::span<double> RWREC, std::span<double> WLINE,
                  std::span<const std::int32_t> RUNPTR, std::span<const double> RUNTAB, double T,
                  double H, int& ITOPO, int unit, int& IERR) {
  IERR = 0;
  ITOPO = 0;
  const auto fail = [&](int status) {
    IERR = status;
    ERRRTN("ADM_RUNWINCH", 7000, unit, IERR);
  };
  for (int w = 1; w <= NWINCH; ++w) {
    const std::span<std::int32_t> iw = IWREC.subspan(kWinchWords * static_cast<std::size_t>(w - 1),
                                                     kWinchWords);
    const std::span<double> rw = RWREC.subspan(kWinchValues * static_cast<std::size_t>(w - 1),
                                               kWinchValues);
    const int nwel = iw[16 - 1], start = iw[11 - 1];
    const std::span<double> b1 = WLINE.subspan(start - 1, nwel);
    const std::span<double> b2 = WLINE.subspan(start - 1 + nwel, nwel);
    const std::span<double> b3 = WLINE.subspan(start - 1 + 2 * nwel, nwel);
    int nrun = 0;
    std::span<const double> times, speeds;
    if (MODE == 2 && !RUNPTR.empty()) {
      const int first = RUNPTR[2 * (w - 1)];
      nrun = RUNPTR[2 * (w - 1) + 1];
      times = RUNTAB.subspan(first - 1, nrun);
      speeds = RUNTAB.subspan(N + first - 1, nrun);
    }
    RUN_WINCH(MODE, w, nwel, m, iw, rw, b1, b2, b3, nrun, times, speeds, FSTAT, T, H, ITOPO, unit,
              IERR);
    if (IERR != 0) return fail(-1);
  }
  if (ITOPO == 0) return;
  const int nnod = bm.MPAR[0];
  const NodeStatusTable nodes(m.ISTNOD);
  for (int n = 1; n <= nnod; ++n) {
    if (nodes.status(n) != kNodeDependent) continue;
    const int master = nodes.vessel_or_master(n);
    for (int k = 0; k < 3; ++k) {
      m.OFFSET[3 * static_cast<std::size_t>(n - 1) + k] =
          m.XCUR[3 * static_cast<std::size_t>(n - 1) + k] -
          m.XCUR[3 * static_cast<std::size_t>(master - 1) + k];
    }
  }
  rebuild_equation_system(IWA, MODE == 0 ? 1 : 2, bm, unit, IERR);
  if (IERR == kMisplacedProfile) return fail(kMisplacedProfile);
  if (IERR != 0) return fail(-1);
}

}  // namespace tendra
