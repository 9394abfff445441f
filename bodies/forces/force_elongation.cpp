/*
 * Computes forces read from tables over a distance, for a line acting along the connection of two
 * points and for a docking guide pushing a pin towards its axis. FOELM1 ties a body to a fixed
 * point and works in body axes; FOCPL1 ties two bodies and works in global axes. Both check
 * whether the element is active, evaluate the shared line or guide law, test the load limit, then
 * store and export the result. The records carry flags and contact states between calls. In a
 * coupling the lower-numbered body must be visited first, because the other visit reads the stored
 * force.
 */
#include "bodies/forces/force_elongation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/forces/element_law_support.h"
#include "bodies/forces/line_characteristics.h"
#include "database/namespaces.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

using I32 = std::int32_t;

// The characteristic block of a record: X(N, M) from word K, then P(M),
// F(N, M), C(N, M).
struct CharacteristicBlock {
  std::span<const float> X, P, F, C;
  int N = 0, M = 1;

  // With K = 16, N = 3 and M = 2, X takes words 16 to 21, P 22 and 23, F 24 to 29 and C 30 to 35,
  // and end() gives 36. The spans look into the record itself, so a block must not outlive it.
  CharacteristicBlock(std::span<const float> R, int K, int n, int m) : N(n), M(m) {
    const auto nm = static_cast<std::size_t>(N * M);
    X = R.subspan(law_word(K), nm);
    P = R.subspan(law_word(K) + nm, static_cast<std::size_t>(M));
    F = R.subspan(law_word(K) + nm + static_cast<std::size_t>(M), nm);
    C = R.subspan(law_word(K) + 2 * nm + static_cast<std::size_t>(M), nm);
  }
  // Word of the record just after the block.
  static int end(int K, int n, int m) { return K + 3 * n * m + m; }
  // The tables lie curve after curve, so curve J, counted from 1, is one run of N values.
  std::span<const float> curve(std::span<const float> V, int J) const {
    return V.subspan(static_cast<std::size_t>((J - 1) * N), static_cast<std::size_t>(N));
  }
};

// One warning line per extrapolation, at most 100 per routine and run.
void extrapolation_warning(std::string_view first, int& counter, float x, int LUNIT) {
  if (!element_law_warning_due(counter)) return;
  unit_write(LUNIT, Line().A(first).A("  Distance ").F(x, 10, 2).A(" => Lin. extrapolation").str());
}

// Tension of an ordinary line at argument x and rate xdot: curve 1 of the
// block, read as the interpolation option says. Labels 120 (force) and 170
// (damping) on a failing reading.
float line_tension(const CharacteristicBlock& b, int option, float exponent, float VL,
                   ZeroRateRule rule, float x, float xdot, int& label, int LUNIT, int& IERR) {
  LineCharacteristic curve;
  curve.X = b.X.first(static_cast<std::size_t>(b.N));
  curve.F = b.F.first(static_cast<std::size_t>(b.N));
  curve.C = b.C.first(static_cast<std::size_t>(b.N));
  curve.N = b.N;
  curve.option = option;
  curve.linear = LinearReading::lint1;
  curve.exponent = exponent;
  curve.rate_limit = VL;
  curve.zero_rate = rule;
  int status = 0;
  // Force and damping coefficient are two readings at the same x. When one fails, the label tells
  // the caller which, and the returned 0 is no tension.
  const float F0 = characteristic_force(curve, x, LUNIT, status);
  if (status < 0) {
    label = 120;
    IERR = -1;
    return 0.0F;
  }
  const float Cd = characteristic_coefficient(curve, x, LUNIT, status);
  if (status < 0) {
    label = 170;
    IERR = -1;
    return 0.0F;
  }
  return F0 + characteristic_damping(Cd, xdot, exponent, VL, rule);
}

// Looks at the ends of the first curve; an argument equal to the first or last value is still
// inside.
bool beyond_table(const CharacteristicBlock& b, float x) {
  return x < b.X[0] || x > b.X[static_cast<std::size_t>(b.N - 1)];
}

// The docking guide's contact law over a block of M curves.
struct DockingGuide {
  // Belongs to the caller and has to live as long as the guide is used.
  const CharacteristicBlock* block = nullptr;
  std::span<const float> slopes;  // wall slope between curves J and J+1
  float R = 0.0F, mu = 0.0F, exponent = 1.0F, VL = 0.0F;
  ZeroRateRule rule = ZeroRateRule::zero_force;
  bool positioning = true;  // else the coupling's variant of damping and friction
};

// From -1 or 1 the pin leaves contact when it is behind the entry (s < 0);
// from 0 it enters inside the radius (1) or passes outside it (-1).
int docking_state(int stored, float s, float rho, float R) {
  // The state is kept as long as s is not negative, so a pin that passed outside does not enter
  // through the wall when rho drops later. With R = 0.5, a pin first seen at s > 0 with rho = 0.7
  // gets -1 and has to go back behind the entry before it can get 1.
  if (stored == -1 || stored == 1) return s < 0.0F ? 0 : stored;
  if (s > 0.0F) return rho <= R ? 1 : -1;
  return 0;
}

// Splits q into the length s along the axis and the rest l, square to it, of length rho. This
// holds only for an axis of length 1.
void axial_split(const Vec3& q, const Vec3& axis, float& s, Vec3& l, float& rho) {
  s = dot3(q, axis);
  l = q - s * axis;
  rho = std::sqrt(std::max(0.0F, dot3(l, l)));
}

// Force and damping coefficient of curve J at rho (linear reading).
void read_guide_curve(const CharacteristicBlock& b, int J, float rho, float& f, float& c, int LUNIT,
                      int& IERR) {
  const float xi[1] = {rho};
  float yi[1] = {0.0F};
  int check = 0;
  LININT(b.curve(b.F, J), yi, b.curve(b.X, J), xi, b.N, 1, check, LUNIT, IERR);
  f = yi[0];
  check = 0;
  LININT(b.curve(b.C, J), yi, b.curve(b.X, J), xi, b.N, 1, check, LUNIT, IERR);
  c = yi[0];
}

// Where curve J starts to push: the argument before its first positive force.
float guide_onset(const CharacteristicBlock& b, int J) {
  // With arguments 0, 0.2, 0.3 and forces 0, 0, 5 the onset is 0.2. A curve without a positive
  // force from its second point on gives its last argument.
  const auto X = b.curve(b.X, J);
  const auto F = b.curve(b.F, J);
  for (int k = 2; k <= b.N; ++k) {
    if (F[law_word(k)] > 0.0F) return X[law_word(k - 1)];
  }
  return X[law_word(b.N)];
}

// Force FP on the pin at q (pin relative to the guide point) with the unit
// guide axis and the pin's velocity u relative to the guide, all in one
// frame; T its magnitude. Only contact state 1 pushes. IERR -1 on a failing
// reading.
void docking_force(const DockingGuide& g, int state, const Vec3& q, const Vec3& axis, const Vec3& u,
                   Vec3& FP, float& T, int LUNIT, int& IERR) {
  FP = {0.0F, 0.0F, 0.0F};
  T = 0.0F;
  if (state != 1) return;
  const CharacteristicBlock& b = *g.block;
  float s = 0.0F, rho = 0.0F;
  Vec3 l;
  axial_split(q, axis, s, l, rho);
  // Below the first curve's parameter the first interval is extended.
  const int J = b.M < 2 ? 1 : std::clamp(TABLOC(b.P, b.M, s), 1, b.M);
  // At and past the last curve there is no next one to slope towards, so the push is purely
  // radial.
  const float sigma = J < b.M ? g.slopes[law_word(J)] : 0.0F;
  float F0 = 0.0F, C = 0.0F;
  int status = 0;
  if (b.M == 1 || J == b.M) {
    read_guide_curve(b, J, rho, F0, C, LUNIT, status);
  } else {
    // Between two curves at equal penetration beyond each curve's onset.
    const float o1 = guide_onset(b, J);
    const float o2 = guide_onset(b, J + 1);
    // Comparing the curves at equal penetration keeps the onset moving evenly from one to the
    // next. With parameters 0 and 2, onsets 0.5 and 0.3, s = 1 and rho = 0.45, w is 0.5, the onset
    // here is 0.4 and delta 0.05, so the curves are read at 0.55 and 0.35.
    const float w = (s - b.P[law_word(J)]) / (b.P[law_word(J + 1)] - b.P[law_word(J)]);
    const float delta = rho - (o1 + w * (o2 - o1));
    float f1 = 0.0F, c1 = 0.0F, f2 = 0.0F, c2 = 0.0F;
    read_guide_curve(b, J, o1 + delta, f1, c1, LUNIT, status);
    read_guide_curve(b, J + 1, o2 + delta, f2, c2, LUNIT, status);
    F0 = f1 + w * (f2 - f1);
    C = c1 + w * (c2 - c1);
  }
  if (status < 0) {
    IERR = -1;
    return;
  }
  // A pin on the axis has no radial direction to be pushed in, and a force of zero or below is no
  // contact.
  if (!(rho > 0.0F && F0 > 0.0F)) return;
  // Pushes towards the axis and, through the wall slope, along it, so T is larger than F0 on a
  // sloping wall: F0 = 4 with a slope of 0.75 gives 5.
  FP = F0 * (sigma * axis - (1.0F / rho) * l);
  T = norm3(FP);
  if (!(C > 0.0F) || T == 0.0F) return;
  // The velocity is split into its share along the contact force, which drives the damping, and
  // the rest ut, which friction works against.
  const float vF = dot3(u, FP) / T;
  const Vec3 ut = u - (vF / T) * FP;
  if (g.positioning && vF == 0.0F) return;
  // Not limited: a damping force above T reverses the contact force.
  const float Fd = characteristic_damping(C, vF, g.exponent, g.VL, g.rule);
  FP = ((T - Fd) / T) * FP;
  // Taken again because friction is proportional to the damped contact force.
  T = norm3(FP);
  const float utn = norm3(ut);
  // Below this speed the sliding direction is not defined, and no friction is added.
  if (utn > 1.0E-8F && (g.positioning || T > 0.0F)) {
    FP = FP - (g.mu * T / utn) * ut;
    T = norm3(FP);
  }
}

}  // namespace

void FOELM1(float TIME, std::span<I32> IREC, std::span<float> RREC, std::span<const float> STATE,
            std::span<const float> GAMMA, std::span<const float> VELLOC, std::span<float> FORCE,
            float& TENSN, int NOUPD, int EXP1, int EXP2, int MODULE, int IBODY, int IELEM,
            int LUNIT, int& IERR) {
  zero_reals(FORCE.first(6));
  TENSN = 0.0F;
  if (IREC[law_word(1)] != 1) return law_failed("FOELM1", 100, LUNIT, IERR);
  const int option = IREC[law_word(2)];
  // Option 1 stops here once the element has failed, marked by 0 in word 3; option 2 waits here
  // for its start time. Both leave with the zeros set above.
  if ((option == 1 && IREC[law_word(3)] == 0) || (option == 2 && TIME < RREC[law_word(1)])) return;

  const int N = IREC[law_word(4)];
  const int M = std::max(IREC[law_word(5)], 1);
  const int kind = IREC[law_word(6)];
  const CharacteristicBlock block(RREC, 16, N, M);
  const int after = CharacteristicBlock::end(16, N, M);
  const float exponent = RREC[law_word(3)];
  const float VL = RREC[law_word(15)];

  const BodyFrame body{STATE, GAMMA, VELLOC};
  const Vec3 att = vec3_at(RREC, 9);
  const Vec3 fixed = vec3_at(RREC, 12);
  const Vec3 p = body.place(att);
  // Points from the attachment to the fixed point, so a positive tension pulls the body towards
  // that point.
  const Vec3 r = to_body(GAMMA, fixed - body.origin()) - att;  // attachment to fixed point
  const float d = norm3(r);

  Vec3 force{0.0F, 0.0F, 0.0F};
  float T = 0.0F;
  Vec3 axis_g{0.0F, 0.0F, 0.0F};
  if (kind == 4) {
    axis_g = vec3_at(RREC, after + 2);
    const Vec3 axis = to_body(GAMMA, axis_g);
    // The pin is the body's attachment and the guide stands at the fixed point, hence the reversed
    // sign.
    const Vec3 q = -r;
    float s = 0.0F, rho = 0.0F;
    Vec3 l;
    axial_split(q, axis, s, l, rho);
    const int state = docking_state(IREC[law_word(8)], s, rho, RREC[law_word(after + 1)]);
    const Vec3 u = to_body(GAMMA, vec3_at(STATE, 7) - cross3(body.omega(), to_global(GAMMA, r)));
    DockingGuide guide;
    guide.block = &block;
    // The slopes lie between neighbouring curves, so M curves have M - 1 of them and a single
    // curve has none.
    if (M > 1) guide.slopes = RREC.subspan(law_word(after + 5), static_cast<std::size_t>(M - 1));
    guide.R = RREC[law_word(after + 1)];
    guide.mu = RREC[law_word(7)];
    guide.exponent = exponent;
    guide.VL = VL;
    guide.rule = ZeroRateRule::zero_force;
    guide.positioning = true;
    int status = 0;
    docking_force(guide, state, q, axis, u, force, T, LUNIT, status);
    if (status < 0) return law_failed("FOELM1", 110, LUNIT, IERR);
    // The contact state is remembered with MODULE 3 only; otherwise each evaluation starts again
    // from 0 and follows from the geometry. It is written after the force succeeded, so a failed
    // reading leaves the old state.
    IREC[law_word(8)] = MODULE == 3 ? state : 0;
  } else {
    const float L0 = RREC[law_word(after)];
    const float x = d - L0;
    // The elongation grows when the attachment moves away from the fixed point, against r, hence
    // the minus sign. At zero distance there is no direction and the rate is taken as 0.
    const float xdot = d > 0.0F ? -dot3(body.velocity_at(p), to_global(GAMMA, r)) / d : 0.0F;
    int label = 0, status = 0;
    T = line_tension(block, IREC[law_word(7)], exponent, VL, ZeroRateRule::zero_force, x, xdot,
                     label, LUNIT, status);
    if (status < 0) return law_failed("FOELM1", label, LUNIT, IERR);
    if (beyond_table(block, x)) {
      extrapolation_warning(" WARNING - Fixed force elongation", element_law_warnings().FOELM1, x,
                            LUNIT);
    }
    if (kind == 5) {
      // The line slips: its reference length follows, its tension stays
      // within the characteristic.
      float length = L0;
      if (T > block.F[law_word(N)]) {
        T = block.F[law_word(N)];
        // Sets the length so that the present distance lies exactly at the end of the table. With
        // L0 = 10, a last argument of 0.5 and d = 10.8, x is 0.8; if the tension exceeds the last
        // force, the length becomes 10.3 and x is 0.5 from then on at this distance.
        length = d - block.X[law_word(N)];
      } else if (T < block.F[0]) {
        T = block.F[0];
        length = d - block.X[0];
      }
      // Stored in accepted evaluations only, so repeated iterations all slip from the same
      // starting length.
      if (NOUPD == 0) RREC[law_word(after)] = length;
    }
    if (d > 0.0F) {
      force = (T / d) * r;
    } else {
      // With both points in one place the force has no direction, so the tension is dropped as
      // well.
      T = 0.0F;
    }
  }

  const float limit = RREC[law_word(2)];
  // From the time in word 1 on, a load above the limit breaks the element for good: the flag turns
  // 0 and later calls return at the top. A load equal to the limit still holds, and FORCE and
  // TENSN are still zero at this return.
  if (option == 1 && TIME >= RREC[law_word(1)] && std::fabs(T) > limit) {
    IREC[law_word(3)] = 0;
    RREC[law_word(4)] = 0.0F;
    return;
  }
  // An element waiting to connect does so at the first evaluation whose load is within the limit.
  // Until then it gives no force and tries again at the next call; once the flag is 1 the limit is
  // no longer tested.
  if (option == 2 && IREC[law_word(3)] == 0) {
    if (std::fabs(T) > limit) {
      RREC[law_word(4)] = 0.0F;
      return;
    }
    IREC[law_word(3)] = 1;
  }

  TENSN = T;
  const Vec3 Fg = to_global(GAMMA, force);
  RREC[law_word(4)] = T;
  RREC[law_word(5)] = ATAN2S(Fg[1], Fg[0]);
  // The two angles give the direction of the force in global axes, the second one against the
  // horizontal. A force of (3, 0, -4) with T = 5 gives asin(0.8), about 0.93 radians. The clamp
  // keeps rounding from pushing the argument outside the range of asin.
  RREC[law_word(6)] = T == 0.0F ? 0.0F : std::asin(std::clamp(-Fg[2] / T, -1.0F, 1.0F));
  // Attachment and force are both in body axes, so this is the moment about the body origin in the
  // same axes.
  const Vec3 moment = cross3(att, force);
  put_vec3(FORCE, 1, force);
  put_vec3(FORCE, 4, moment);

  if (!element_exported(MODULE, IREC[law_word(9)], EXP1, EXP2)) return;
  int status = 0;
  if (kind == 4) {
    // The guide is drawn from its entry to one unit of length past the parameter of the last
    // curve, the pin as a piece of unit length.
    const Vec3 nodes[4] = {p, p - axis_g, fixed, fixed + (block.P[law_word(M)] + 1.0F) * axis_g};
    publish_element(HobjTable::HOBJ_POSELEM, IELEM, IBODY, nodes, 2, T, LUNIT, status);
  } else {
    const Vec3 nodes[2] = {p, fixed};
    publish_element(HobjTable::HOBJ_POSELEM, IELEM, IBODY, nodes, 1, T, LUNIT, status);
  }
  // The force has already been handed over, so a failing export is reported without undoing it.
  if (status != 0) law_failed("FOELM1", 170, LUNIT, IERR);
}

namespace {

// One end of a coupling: its body and attachment (body axes), and the point
// record when the end is a point.
struct CouplingEnd {
  int body = 0;
  Vec3 att{};
  int point = 0;
};

// An end is either a point, whose record names the body and the place of its coordinates among the
// point reals, or a body with the coordinates in the element's own record. A point number of 1 or
// more selects the first.
CouplingEnd coupling_end(std::span<const I32> IREC, std::span<const float> RREC, int body_word,
                         int point_word, int real_word, int LPT, std::span<const I32> IPT,
                         std::span<const float> RPT) {
  CouplingEnd e;
  e.point = IREC[law_word(point_word)];
  if (e.point >= 1) {
    const auto rec = IPT.subspan(static_cast<std::size_t>((e.point - 1) * LPT));
    e.body = rec[law_word(2)];
    e.att = vec3_at(RPT, rec[law_word(1)]);
  } else {
    e.body = IREC[law_word(body_word)];
    e.att = vec3_at(RREC, real_word);
  }
  return e;
}

// Paid-out lengths of a point end (a winch) that the line's length includes.
float end_lengths(const CouplingEnd& e, int LPT, std::span<const I32> IPT,
                  std::span<const float> RPT) {
  // Ends that are no points add nothing. For a point, each of the two lengths counts only if its
  // own word in the record is at least 1.
  if (e.point < 1) return 0.0F;
  const auto rec = IPT.subspan(static_cast<std::size_t>((e.point - 1) * LPT));
  const int Z = rec[law_word(1)];
  float length = 0.0F;
  if (rec[law_word(7)] >= 1) length += RPT[law_word(Z + 7)];
  if (rec[law_word(10)] >= 1) length += RPT[law_word(Z + 10)];
  return length;
}

BodyFrame frame_of(int b, std::span<const float> STATE, std::span<const float> GAMMA,
                   std::span<const float> VELLOC) {
  const auto k = static_cast<std::size_t>(b - 1);
  return BodyFrame{STATE.subspan(12 * k, 12), GAMMA.subspan(9 * k, 9), VELLOC.subspan(6 * k, 6)};
}

// Fills the ten result words: tension, force in global axes, force in body axes and moment. The
// arm has to be in the axes of the same body f, measured from its origin.
void put_result(std::span<float> RES, float T, const Vec3& Fg, const BodyFrame& f,
                const Vec3& arm) {
  const Vec3 Fb = f.to_axes(Fg);
  RES[0] = T;
  put_vec3(RES, 2, Fg);
  put_vec3(RES, 5, Fb);
  put_vec3(RES, 8, cross3(arm, Fb));
}

}  // namespace

void FOCPL1(int IBODY, int IPRINT, std::string& NAME, std::span<const float> STATE,
            std::span<const float> VELLOC, std::span<I32> IREC, std::span<float> RREC,
            std::span<const float> GAMMA, int LPT, std::span<const I32> IPT,
            std::span<const float> RPT, float TIME, std::span<float> RES, int EXP1, int EXP2,
            int MODULE, int ICPL, int LUNIT, int& IERR) {
  zero_reals(RES.first(10));
  if (IREC[law_word(5)] != 1) return law_failed("FOCPL1", 90, LUNIT, IERR);
  const CouplingEnd A = coupling_end(IREC, RREC, 15, 29, 4, LPT, IPT, RPT);
  const CouplingEnd B = coupling_end(IREC, RREC, 16, 30, 7, LPT, IPT, RPT);
  // The work is divided between the visits of two different bodies, so an element with both ends
  // on one body cannot be evaluated.
  if (A.body == B.body) return law_failed("FOCPL1", 110, LUNIT, IERR);
  if (IPRINT >= 1) {
    const CouplingEnd& other = IBODY == A.body ? B : A;
    int status = 0;
    if (other.point >= 1) {
      const auto rec = IPT.subspan(static_cast<std::size_t>((other.point - 1) * LPT));
      NSPGET(rec[law_word(3)], NAME, 20, status);
    } else {
      NSPGET(other.body, NAME, 1, status);
    }
    if (status < 0) return law_failed("FOCPL1", 90, LUNIT, IERR);
  }

  const int lo = std::min(A.body, B.body);
  const int N = IREC[law_word(17)];
  const int kind = IREC[law_word(21)];
  const int M = kind == 4 ? std::max(IREC[law_word(22)], 1) : 1;
  const CharacteristicBlock block(RREC, 15, N, M);
  const int after = CharacteristicBlock::end(15, N, M);
  const BodyFrame fA = frame_of(A.body, STATE, GAMMA, VELLOC);
  const BodyFrame fB = frame_of(B.body, STATE, GAMMA, VELLOC);
  const BodyFrame fI = IBODY == A.body ? fA : fB;
  const Vec3 pA = fA.place(A.att);
  const Vec3 pB = fB.place(B.att);
  // The guide's body B takes the pin's position as its arm while in contact.
  const Vec3 pin_arm = B.att + fB.to_axes(pA - pB);

  // The higher-numbered body gets the tension and the reaction stored by the lower one; only the
  // moment arm is worked out here, as it belongs to this body.
  if (IBODY != lo) {
    Vec3 arm = IBODY == A.body ? A.att : B.att;
    if (kind == 4 && IBODY == B.body) {
      // With MODULE 3 the stored state is the one the lower body's visit has just written, so both
      // visits choose their arms by the same state.
      int state = IREC[law_word(23)];
      if (MODULE != 3) {
        // The static path keeps no contact state: the lower body's evaluation
        // started from 0, so its state follows from the geometry alone.
        const Vec3 axis = fB.from_axes(vec3_at(RREC, after + 2));
        float s = 0.0F, rho = 0.0F;
        Vec3 l;
        axial_split(pA - pB, axis, s, l, rho);
        state = docking_state(0, s, rho, RREC[law_word(after + 1)]);
      }
      if (state == 1) arm = pin_arm;
    }
    put_result(RES, RREC[law_word(10)], vec3_at(RREC, 11), fI, arm);
    return;
  }

  const int option = IREC[law_word(18)];
  if ((option == 1 && IREC[law_word(19)] == 0) || (option == 2 && TIME < RREC[law_word(1)])) {
    // RES is already zero, but the stored force has to be cleared as well, or the other body would
    // get the force of an earlier evaluation.
    RREC[law_word(10)] = 0.0F;
    put_vec3(RREC, 11, {0.0F, 0.0F, 0.0F});
    return;
  }

  const float exponent = RREC[law_word(3)];
  const float VL = RREC[law_word(14)];
  const Vec3 vA = fA.velocity_at(pA);
  const Vec3 vB = fB.velocity_at(pB);
  const bool a_is_lo = A.body == lo;
  // Points from the higher-numbered body's end to the lower one's, whichever of them is A.
  const Vec3 e = a_is_lo ? pA - pB : pB - pA;
  const float d = norm3(e);

  Vec3 Fg{0.0F, 0.0F, 0.0F};  // force on lo, global axes
  float T = 0.0F;
  int state = 0;
  Vec3 axis_g{0.0F, 0.0F, 0.0F};
  if (kind == 4) {
    axis_g = fB.from_axes(vec3_at(RREC, after + 2));
    const Vec3 q = pA - pB;
    float s = 0.0F, rho = 0.0F;
    Vec3 l;
    axial_split(q, axis_g, s, l, rho);
    state = docking_state(IREC[law_word(23)], s, rho, RREC[law_word(after + 1)]);
    // Taking off the rotation of body A leaves the rate of the offset pA - pB as seen in axes that
    // turn with A.
    const Vec3 u = vA - cross3(fA.omega(), pA - pB) - vB;
    DockingGuide guide;
    guide.block = &block;
    if (M > 1) guide.slopes = RREC.subspan(law_word(after + 5), static_cast<std::size_t>(M - 1));
    guide.R = RREC[law_word(after + 1)];
    guide.mu = RREC[law_word(after)];
    guide.exponent = exponent;
    guide.VL = VL;
    guide.rule = ZeroRateRule::floored_rate;
    guide.positioning = false;
    Vec3 FP;
    int status = 0;
    docking_force(guide, state, q, axis_g, u, FP, T, LUNIT, status);
    if (status < 0) return law_failed("FOCPL1", 110, LUNIT, IERR);
    // The law gives the force on the pin, which body A carries; if B is the lower-numbered body,
    // it gets the reaction.
    Fg = a_is_lo ? FP : -FP;
    IREC[law_word(23)] = MODULE == 3 ? state : 0;
  } else {
    // The table is read over the distance beyond the paid-out lengths: d = 120 with lengths of 100
    // and 15 gives x = 5.
    const float x = d - end_lengths(A, LPT, IPT, RPT) - end_lengths(B, LPT, IPT, RPT);
    const Vec3 vlo = a_is_lo ? vA : vB;
    const Vec3 vhi = a_is_lo ? vB : vA;
    // Positive while the ends move apart. Ends closer than this have no usable direction, so rate
    // and force both stay 0.
    const float xdot = d < 1.0E-8F ? 0.0F : dot3(e, vlo - vhi) / d;
    int label = 0, status = 0;
    T = line_tension(block, IREC[law_word(20)], exponent, VL, ZeroRateRule::floored_rate, x, xdot,
                     label, LUNIT, status);
    if (status < 0) return law_failed("FOCPL1", label, LUNIT, IERR);
    if (beyond_table(block, x)) {
      extrapolation_warning(" WARNING - FIXEd ELONgation COUPling", element_law_warnings().FOCPL1,
                            x, LUNIT);
    }
    // A positive tension pulls the lower-numbered body towards the other, against e.
    if (d >= 1.0E-8F) Fg = (-T / d) * e;
  }

  const float limit = RREC[law_word(2)];
  // Option 1 breaks for good above the limit, option 2 only puts off its connection to a later
  // call. In both cases the stored force is cleared for the other body's visit.
  if ((option == 1 && TIME >= RREC[law_word(1)] && std::fabs(T) > limit) ||
      (option == 2 && IREC[law_word(19)] == 0 && std::fabs(T) > limit)) {
    if (option == 1) IREC[law_word(19)] = 0;
    RREC[law_word(10)] = 0.0F;
    put_vec3(RREC, 11, {0.0F, 0.0F, 0.0F});
    return;
  }
  // Reached when the load was within the limit; from now on the element stays connected whatever
  // its load.
  if (option == 2 && IREC[law_word(19)] == 0) IREC[law_word(19)] = 1;

  Vec3 arm = a_is_lo ? A.att : B.att;
  // The pin and the guide then get their forces at the same place, so the pair adds no moment of
  // its own.
  if (kind == 4 && !a_is_lo && state == 1) arm = pin_arm;
  put_result(RES, T, Fg, fI, arm);
  RREC[law_word(10)] = T;
  // Stored with reversed sign, ready to be applied to the higher-numbered body.
  put_vec3(RREC, 11, -Fg);

  if (!element_exported(MODULE, IREC[law_word(24)], EXP1, EXP2)) return;
  int status = 0;
  if (kind == 4) {
    const Vec3 nodes[4] = {pA, pA - axis_g, pB, pB + (block.P[law_word(M)] + 1.0F) * axis_g};
    publish_element(HobjTable::HOBJ_COUPLING, ICPL, 1, nodes, 2, T, LUNIT, status);
  } else {
    const Vec3 nodes[2] = {pA, pB};
    publish_element(HobjTable::HOBJ_COUPLING, ICPL, 1, nodes, 1, T, LUNIT, status);
  }
  if (status != 0) law_failed("FOCPL1", 170, LUNIT, IERR);
}

}  // namespace tendra
