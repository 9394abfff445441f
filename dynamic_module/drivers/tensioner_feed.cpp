#include "dynamic_module/drivers/tensioner_feed.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/line_tools.h"
#include "fem/winching.h"

namespace tendra {

namespace {

constexpr int kTensionerWords = 24, kTensionerValues = 66;

// What carries from one winch handled to the next within a run.
struct TensionerCarry {
  int end = 1;  // attached end of the last winch that gave one
};

TensionerCarry& tensioner_carry() {
  static TensionerCarry carry;
  return carry;
}

// One winch's records and the model arrays its feed changes.
struct TensionerFeed {
  std::span<const std::int32_t> MADOF, MEQN;
  std::span<std::int32_t> IREC;
  std::span<double> RREC, CVPVEL, CVPACC, VELOC, ACCEL;
  std::span<const std::int32_t> MPMNPC, MNPC;
  std::span<double> COORD, RAELDA;
  std::span<const double> COOREF;
  std::span<double> DYNDIS, COEFF, DCOEFF;
  std::span<const double> LIST;
  std::span<const std::int32_t> MPMCEQ;
  int ND = 0, NE = 0, end = 1;

  int iw(int k) const { return IREC[static_cast<std::size_t>(k - 1)]; }
  double& rw(int k) const { return RREC[static_cast<std::size_t>(k - 1)]; }
  // Element of list entry pos (nearest whole number), 0 beyond the list.
  int elem(int pos) const {
    if (pos < 1 || static_cast<std::size_t>(pos) > LIST.size()) return 0;
    return static_cast<int>(std::lround(LIST[static_cast<std::size_t>(pos - 1)]));
  }
  // The node of element e at the attached end, or with `outer` the node
  // facing away from it; 0 when there is none.
  int end_node(int e, bool outer = false) const {
    if (e < 1 || static_cast<std::size_t>(e) > MPMNPC.size()) return 0;
    const bool second = (end == 2) != outer;
    const std::size_t p =
        static_cast<std::size_t>(MPMNPC[static_cast<std::size_t>(e - 1)]) + (second ? 1 : 0);
    return p >= 1 && p <= MNPC.size() ? MNPC[p - 1] : 0;
  }
  bool has_node(int n) const { return n >= 1 && static_cast<std::size_t>(n) <= MADOF.size(); }
  bool six_dofs(int n) const {
    return has_node(n) && static_cast<std::size_t>(n) < MADOF.size() &&
           MADOF[static_cast<std::size_t>(n)] - MADOF[static_cast<std::size_t>(n - 1)] == 6 &&
           ND >= 12;
  }
  double& eld(int e, int w) const {
    return RAELDA[static_cast<std::size_t>(NE) * static_cast<std::size_t>(e - 1) +
                  static_cast<std::size_t>(w - 1)];
  }
  double* dis(int n) const {
    return &DYNDIS[static_cast<std::size_t>(ND) * static_cast<std::size_t>(n - 1)];
  }
  // op(i, c) for the translational dofs i (zero-based) of node n that are
  // prescribed, c the component 0..2.
  template <class Op>
  void prescribed(int n, Op op) const {
    if (!has_node(n)) return;
    for (int c = 0; c < 3; ++c) {
      const std::size_t i =
          static_cast<std::size_t>(MADOF[static_cast<std::size_t>(n - 1)] + c - 1);
      if (i < MEQN.size() && MEQN[i] < 0) op(i, c);
    }
  }
  // s * the feed vectors (A at value a, B at value b) into the four motion
  // vectors of node n; VELOC and ACCEL take those at va and vb.
  void feed(int n, double s, int a, int b, int va, int vb) const {
    prescribed(n, [&](std::size_t i, int c) {
      CVPACC[i] += s * rw(b + c), CVPVEL[i] += s * rw(a + c);
      ACCEL[i] += s * rw(vb + c), VELOC[i] += s * rw(va + c);
    });
  }
  void feed_prescribed(int n, double s) const {
    prescribed(
        n, [&](std::size_t i, int c) { CVPACC[i] += s * rw(41 + c), CVPVEL[i] += s * rw(35 + c); });
  }
  // A := T^T (v, 0, 0) and B := T^T (a, 0, 0) with three zeros behind each.
  void feed_vectors() const {
    const std::span<const double> T = RREC.subspan(22, 9);
    for (const auto& [at, value] : {std::pair{35, 33}, std::pair{41, 34}}) {
      const std::span<double> V = RREC.subspan(static_cast<std::size_t>(at - 1), 6);
      std::fill(V.begin(), V.end(), 0.0);
      V[0] = rw(value);
      TTVEC3(V, T);
    }
  }
  int first_end_node() const { return end_node(elem(1)); }
};

// Mode 1: the step's feed taken off before the prescribed motions are set.
void tensioner_take_off(const TensionerFeed& t) {
  if (t.iw(17) == 0 && t.iw(13) != 0) {
    t.feed(t.iw(13), -1.0, 35, 41, 35, 41);
    if (t.iw(19) == 1 && t.iw(6) == 1 && t.iw(15) == 1)
      t.feed(t.first_end_node(), -1.0, 35, 41, 35, 41);
  } else if (t.iw(17) == -1 && t.has_node(t.iw(12)) && t.has_node(t.iw(13))) {
    // The winch node takes over the reference node's motion, feed removed.
    const std::size_t d1 =
        static_cast<std::size_t>(t.MADOF[static_cast<std::size_t>(t.iw(12) - 1)] - 1);
    const std::size_t d =
        static_cast<std::size_t>(t.MADOF[static_cast<std::size_t>(t.iw(13) - 1)] - 1);
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::max(d1, d) + c >= t.CVPVEL.size()) break;
      t.CVPACC[d1 + c] -= t.rw(41 + static_cast<int>(c));
      t.ACCEL[d1 + c] -= t.rw(41 + static_cast<int>(c));
      t.CVPVEL[d1 + c] -= t.rw(35 + static_cast<int>(c));
      t.VELOC[d1 + c] -= t.rw(35 + static_cast<int>(c));
      t.CVPACC[d + c] = t.CVPACC[d1 + c], t.ACCEL[d + c] = t.ACCEL[d1 + c];
      t.CVPVEL[d + c] = t.CVPVEL[d1 + c], t.VELOC[d + c] = t.VELOC[d1 + c];
    }
  }
}

// Mode 0: the new feed added after the prescribed motions are set; VELOC
// and ACCEL get back the previous step's feed that mode 1 took off.
void tensioner_add_new(const TensionerFeed& t) {
  std::copy_n(t.RREC.begin() + 34, 12, t.RREC.begin() + 46);
  const int kind = t.iw(19);
  if (kind != -1 && kind != 1) return;
  t.feed_vectors();
  const int node = t.iw(13);
  // The feed moves the line through the winch node, not the node: the
  // winch run holds it at the winch point, and a drum rotation put into its
  // prescribed displacement would carry it and the wound nodes off in the
  // predictor, which the free span then feels in the steps that do not
  // iterate.
  if (node != 0) t.feed(node, 1.0, 35, 41, 47, 53);
  if (kind == 1 && t.iw(6) == 1 && t.iw(15) == 1) t.feed(t.first_end_node(), 1.0, 35, 41, 47, 53);
}

// Node n put at x (global), its displacement following.
void tensioner_place(const TensionerFeed& t, int n, const double* x) {
  if (!t.has_node(n)) return;
  double* d = t.dis(n);
  for (std::size_t c = 0; c < 3; ++c) {
    t.COORD[3 * static_cast<std::size_t>(n - 1) + c] = x[c];
    d[c] = x[c] - t.COOREF[3 * static_cast<std::size_t>(n - 1) + c];
  }
}

// Mode 2: the winch node at the winch point and the nodes inside on the
// drum circle of radius R, as the winch run of the step laid them, whatever
// the predictor's update did to the winch node and its slaves. The winch
// node is the node of the last element inside facing away from the
// attached end; from it each element inside takes up the chord of the
// length the winch run gave it on the drum, so that it stays unstrained.
void tensioner_place_on_drum(const TensionerFeed& t) {
  if (t.iw(19) != 1) return;
  const double P0[3] = {t.rw(2), t.rw(3), t.rw(4)};
  const int k = t.iw(15);
  if (k < 1 || static_cast<std::size_t>(k) > t.LIST.size()) return;
  for (int j = 1; j <= k; ++j) {
    if (t.elem(j) < 1 || static_cast<std::size_t>(t.elem(j)) > t.MPMNPC.size()) return;
  }
  const int n = t.end_node(t.elem(k), true);
  tensioner_place(t, n, P0);
  if (t.six_dofs(n) && t.has_node(t.iw(13))) std::copy_n(t.dis(t.iw(13)) + 3, 9, t.dis(n) + 3);
  WinchModel m;
  m.NREDAT = t.NE, m.NNODIS = t.ND;
  m.MNPC = t.MNPC, m.MPMNPC = t.MPMNPC, m.MADOF = t.MADOF;
  m.ELDAT = t.RAELDA, m.XREF = t.COOREF, m.XCUR = t.COORD, m.DISP = t.DYNDIS;
  lay_wound_nodes(t.end == 2 ? -1 : 1, k, m, t.RREC, t.LIST);
}

// Modes 3 (s = 1) and 4 (s = -1): the feed around the forming of the
// iteration's velocity and acceleration vectors.
void tensioner_iteration_feed(const TensionerFeed& t, double s) {
  t.feed_vectors();
  if (t.iw(15) == 0) return;
  t.feed_prescribed(t.iw(13), s);
  if (t.iw(15) == 1) t.feed_prescribed(t.first_end_node(), s);
}

}  // namespace

void reset_tensioner_feed() {
  tensioner_carry() = TensionerCarry{};
}

void TENONE(int MODE, std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<std::int32_t> IREC, std::span<double> RREC, std::span<double> CVPVEL,
            std::span<double> CVPACC, std::span<double> VELOC, std::span<double> ACCEL,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<double> COORD, std::span<double> RAELDA, std::span<const double> COOREF,
            std::span<double> DYNDIS, std::span<double> COEFF, std::span<double> DCOEFF,
            std::span<const double> LIST, std::span<const std::int32_t> MPMCEQ, int ND, int NE) {
  if (MODE < 0 || MODE > 4 || IREC[5] == -1) return;
  TensionerCarry& carry = tensioner_carry();
  if (IREC[4] == 1 || IREC[4] == 2) carry.end = IREC[4];
  const TensionerFeed t{MADOF, MEQN,   IREC, RREC,   CVPVEL, CVPACC, VELOC,
                        ACCEL, MPMNPC, MNPC, COORD,  RAELDA, COOREF, DYNDIS,
                        COEFF, DCOEFF, LIST, MPMCEQ, ND,     NE,     carry.end};
  const bool step_feed = IREC[6] < 2, iteration_feed = IREC[6] == 2;
  switch (MODE) {
    case 1:
      if (step_feed) tensioner_take_off(t);
      break;
    case 0:
      if (step_feed) tensioner_add_new(t);
      break;
    case 2:
      if (step_feed) tensioner_place_on_drum(t);
      break;
    case 3:
      if (iteration_feed) tensioner_iteration_feed(t, 1.0);
      break;
    case 4:
      if (iteration_feed) tensioner_iteration_feed(t, -1.0);
      break;
    default:
      break;
  }
}

void TENUPD(int MODE, std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            int NTENS, std::span<std::int32_t> TNHIST, std::span<double> A311,
            std::span<double> CVPVEL, std::span<double> CVPACC, std::span<double> VELOC,
            std::span<double> ACCEL, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<double> COORD, std::span<double> RAELDA,
            std::span<const double> COOREF, std::span<double> DYNDIS, std::span<double> COEFF,
            std::span<double> DCOEFF, std::span<double> A312, std::span<const std::int32_t> MPMCEQ,
            int ND, int NE, int unit, int& IERR) {
  IERR = 0;
  if (MODE < 0 || MODE > 4 || NTENS <= 0) return;
  const std::size_t n = static_cast<std::size_t>(NTENS);
  if (TNHIST.size() < kTensionerWords * n || A311.size() < kTensionerValues * n) {
    unit_write(unit, "");
    unit_write(
        unit,
        Line().A("PROGRAMMING ERROR! Winch records for").I(NTENS, 6).A(" winches not given").str());
    IERR = -1;
    ERRRTN("TENUPD", 100, unit, IERR);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::span<std::int32_t> irec = TNHIST.subspan(kTensionerWords * i, kTensionerWords);
    const std::size_t first = static_cast<std::size_t>(std::max(irec[10], 1) - 1);
    const std::span<const double> list = first < A312.size()
                                             ? std::span<const double>(A312).subspan(first)
                                             : std::span<const double>{};
    TENONE(MODE, MADOF, MEQN, irec, A311.subspan(kTensionerValues * i, kTensionerValues), CVPVEL,
           CVPACC, VELOC, ACCEL, MPMNPC, MNPC, COORD, RAELDA, COOREF, DYNDIS, COEFF, DCOEFF, list,
           MPMCEQ, ND, NE);
  }
}

}  // namespace tendra
