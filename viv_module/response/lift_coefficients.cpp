/*
 * Gives the lift coefficient and its slope with respect to A/D for a segment at a given f_hat and
 * amplitude. LIFTCO chooses the source: a built-in curve, a user's parametric curve or a user's
 * table. Parametric curves have their four parameters interpolated over f_hat and passed to
 * LIFPAR, which shapes two parabolas from them; tables are interpolated along A/D on two lines and
 * then across f_hat by LINX2, LINEX and LINCOF. Failures travel upwards through IERR, while NEXTRA
 * is a running count of extrapolations that is added to and not reset here.
 */
#include "viv_module/response/lift_coefficients.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/rotation_tables.h"
#include "base/units.h"

namespace tendra {

namespace {

// The built-in parametric curves: per point f_hat, a0, am, C0 and Cm.
struct BuiltInLiftCurve {
  // Views, not copies. One interval found in fhat is applied to the other four, so the five must
  // have equal lengths.
  std::span<const float> fhat, a0, am, c0, cm;
};

// Must stay strictly increasing: DEFLIF declares the built-in curves sorted, and they are searched
// by bisection.
constexpr std::array<float, 26> kCrossFhat{0.12F, 0.125F, 0.127F, 0.13F,  0.135F, 0.14F, 0.15F,
                                           0.16F, 0.165F, 0.168F, 0.172F, 0.175F, 0.18F, 0.185F,
                                           0.19F, 0.2F,   0.21F,  0.22F,  0.23F,  0.24F, 0.25F,
                                           0.27F, 0.28F,  0.29F,  0.3F,   0.31F};
constexpr std::array<float, 26> kCrossA0{0.149F, 0.266F, 0.4F,   0.451F, 0.505F, 0.53F,  0.588F,
                                         0.658F, 0.746F, 0.89F,  0.9F,   0.837F, 0.761F, 0.706F,
                                         0.666F, 0.615F, 0.592F, 0.575F, 0.539F, 0.504F, 0.42F,
                                         0.312F, 0.247F, 0.186F, 0.16F,  0.136F};
constexpr std::array<float, 26> kCrossAm{
    0.1F, 0.2F, 0.214F, 0.235F, 0.27F,  0.35F,  0.45F,  0.5F, 0.5F,  0.46F, 0.43F, 0.4F, 0.4F,
    0.4F, 0.4F, 0.38F,  0.35F,  0.313F, 0.275F, 0.238F, 0.2F, 0.16F, 0.14F, 0.12F, 0.1F, 0.09F};
constexpr std::array<float, 26> kCrossC0{
    0.0F, 0.0F, 0.016F, 0.04F, 0.08F, 0.11F, 0.18F, 0.24F, 0.3F, 0.35F, 0.4F, 0.2F, 0.1F,
    0.0F, 0.0F, 0.0F,   0.0F,  0.0F,  0.0F,  0.0F,  0.0F,  0.0F, 0.0F,  0.0F, 0.0F, 0.0F};
constexpr std::array<float, 26> kCrossCm{0.1F,  0.1F, 0.1F, 0.1F, 0.1F, 0.14F, 0.2F, 0.35F, 0.5F,
                                         0.78F, 0.8F, 0.7F, 0.4F, 0.3F, 0.2F,  0.1F, 0.1F,  0.1F,
                                         0.1F,  0.1F, 0.1F, 0.1F, 0.1F, 0.1F,  0.1F, 0.1F};

constexpr std::array<float, 19> kInlineFhat{0.2F, 0.25F,  0.275F, 0.3F,  0.325F, 0.35F, 0.375F,
                                            0.4F, 0.425F, 0.45F,  0.5F,  0.55F,  0.6F,  0.65F,
                                            0.7F, 0.75F,  0.8F,   0.85F, 0.9F};
constexpr std::array<float, 19> kInlineA0{0.0F,   0.0F,   0.07F, 0.11F, 0.1F,   0.07F,  0.13F,
                                          0.115F, 0.12F,  0.11F, 0.08F, 0.075F, 0.068F, 0.05F,
                                          0.035F, 0.028F, 0.0F,  0.0F,  0.0F};
constexpr std::array<float, 19> kInlineAm{0.0F,  0.0F,  0.05F, 0.07F, 0.06F,  0.045F, 0.05F,
                                          0.08F, 0.07F, 0.06F, 0.05F, 0.045F, 0.035F, 0.03F,
                                          0.02F, 0.01F, 0.0F,  0.0F,  0.0F};
constexpr std::array<float, 19> kInlineC0{};
constexpr std::array<float, 19> kInlineCm{0.0F,  0.0F,  0.01F, 0.07F, 0.1F,  0.05F, 0.1F,
                                          0.07F, 0.14F, 0.13F, 0.13F, 0.13F, 0.11F, 0.06F,
                                          0.04F, 0.02F, 0.0F,  0.0F,  0.0F};

BuiltInLiftCurve built_in_lift_curve(int kind) {
  if (kind == 2) return {kInlineFhat, kInlineA0, kInlineAm, kInlineC0, kInlineCm};
  return {kCrossFhat, kCrossA0, kCrossAm, kCrossC0, kCrossCm};
}

// a = A/D of a curve evaluation; false (and the report at label 7005 under
// `name`) for an amplitude without a diameter.
bool lift_amplitude_ratio(std::string_view name, double A, double D, double& a, int lpri,
                          int& IERR) {
  a = 0.0;
  if (D == 0.0) {
    // No amplitude and no diameter counts as a ratio of 0, so the lift at rest is still found.
    if (A == 0.0) return true;
    IERR = -1;
    ERRRTN(name, 7005, lpri, IERR);
    return false;
  }
  a = A / D;
  return true;
}

// Where LIFTAB places X in XT(1..n), found once for all the parameters of a
// curve: below or above the table (`inside` false), at its last point (j 0),
// or in the first interval x(j - 1) <= X < x(j) with the fraction t of it.
struct LiftInterval {
  bool inside = false;
  // The upper point of the interval counted from 1, so its ends are entries j - 2 and j - 1. The
  // last point is read by the size of the parameter list, which has to match the table that was
  // searched.
  int j = 0;
  float t = 0.0F;
  float at(std::span<const float> PAR) const {
    if (!inside) return 0.0F;
    if (j == 0) return PAR[PAR.size() - 1];
    const float p1 = PAR[static_cast<std::size_t>(j - 2)],
                p2 = PAR[static_cast<std::size_t>(j - 1)];
    return p1 + (p2 - p1) * t;
  }
};

// `sorted`: XT is known to increase, so that the first interval holding X
// is the one below the first point above X.
LiftInterval lift_interval(std::span<const float> XT, float X, bool sorted) {
  LiftInterval r;
  const int n = static_cast<int>(XT.size());
  if (n < 1 || X < XT[0] || X > XT[static_cast<std::size_t>(n - 1)]) return r;
  r.inside = true;
  int j = 0;
  if (sorted) {
    // In the cross-flow curve X = 0.2 has 0.21 as the first larger point, entry 16 counted from 0,
    // so j = 17 and t = 0, which gives a0 = 0.615. At X = 0.31 no point is larger, j comes to 27
    // with 26 points, and 0 marks the last point.
    j = static_cast<int>(std::upper_bound(XT.begin(), XT.end(), X) - XT.begin()) + 1;
    if (j > n) j = 0;
  } else {
    // Without the promise of order bisection could miss, so the points are scanned; if no interval
    // holds X, j stays 0 and the last point is used.
    for (int k = 2; k <= n && j == 0; ++k) {
      if (XT[static_cast<std::size_t>(k - 2)] <= X && X < XT[static_cast<std::size_t>(k - 1)])
        j = k;
    }
  }
  r.j = j;
  if (j > 0) {
    const float x1 = XT[static_cast<std::size_t>(j - 2)], x2 = XT[static_cast<std::size_t>(j - 1)];
    r.t = (X - x1) / (x2 - x1);
  }
  return r;
}

// Cl and its slope from the four parameters of a parametric curve at f_hat:
// a0 as interpolated, the parameters 0 outside the curve's f_hat range. The
// values are LIFTAB's, its table scan done once for the four parameters
// since this runs for both ends of every element in every iteration.
void parametric_lift(const BuiltInLiftCurve& c, double FHAT, double a, double& CL, double& DCLDAD,
                     double& A0, bool sorted) {
  // Narrowed to the type of the table first, so that a double 0.12 meets the end point 0.12F
  // exactly and counts as inside.
  const LiftInterval at = lift_interval(c.fhat, static_cast<float>(FHAT), sorted);
  // Outside the range the four zeros make LIFPAR return zero lift and slope: with A > 0 through
  // its case AM == A0, with A = 0 through AM == 0.
  const float a0 = at.at(c.a0), am = at.at(c.am), cm = at.at(c.cm), c0 = at.at(c.c0);
  LIFPAR(c0, cm, am, a0, a, CL, DCLDAD);
  A0 = a0;
}

// The lift id of segment ISEG: column 4 of its row of the segment property
// table, 0 for a segment without a row.
int segment_lift_id(const VIV_GROUP_TABLE& table, int ISEG) {
  const VivSectionProperties& s = table.sections;
  if (ISEG < 1 || ISEG > s.NSEGP || static_cast<std::size_t>(6 * s.NSEGP) > s.table.size()) {
    return 0;
  }
  return s.at(ISEG, 4);
}

void linex_message(int lpri, std::initializer_list<std::string> lines) {
  if (lpri < 0) return;
  unit_write(lpri, "** Error in routine LINEX **");
  for (const std::string& l : lines) unit_write(lpri, l);
}

std::string linex_position(float X, int I, float XXI, int N) {
  return Line()
      .A("X= ")
      .PE(X, 12, 4)
      .A(" I= ")
      .I(I, 6)
      .A(" XX(I)= ")
      .PE(XXI, 12, 4)
      .A(" N= ")
      .I(N, 6)
      .str();
}

// One side of LINEX outside the table: the end point `e` and its neighbour
// `o` (one-based), the option and the value beyond.
void linex_outside(std::span<const float> XX, std::span<const float> YY, int N, float X, int e,
                   int o, int option, float beyond, bool lower, float& Y, float& DYDX, int& IERR,
                   int lpri) {
  const auto at = [](std::span<const float> v, int k) {
    return v[static_cast<std::size_t>(k - 1)];
  };
  // The line through the end point and its neighbour. When it cannot be formed IERR becomes -3 and
  // the caller must not use the slope and offset.
  const auto end_line = [&](float& slope, float& offset) {
    int ierr = 0;
    LINCOF(at(XX, o), at(YY, o), at(XX, e), at(YY, e), slope, offset, lpri, ierr);
    if (ierr != 0) IERR = -3;
    return ierr == 0;
  };
  switch (option) {
    case 1: {
      if (N < 2) {
        Y = at(YY, e);
        DYDX = 0.0F;
        return;
      }
      float a = 0.0F, b = 0.0F;
      if (!end_line(a, b)) return;
      Y = a * X + b;
      DYDX = a;
      return;
    }
    case 2:
      Y = at(YY, e);
      DYDX = 0.0F;
      return;
    case 3:
      Y = beyond;
      DYDX = 0.0F;
      return;
    case 0: {
      // X exactly on the end point is not extrapolation and passes even here, with the slope of
      // the end interval, or 0 for a single point.
      if (X == at(XX, e)) {
        Y = at(YY, e);
        DYDX = 0.0F;
        float a = 0.0F, b = 0.0F;
        if (N >= 2 && end_line(a, b)) DYDX = a;
        return;
      }
      IERR = lower ? -1 : -2;
      linex_message(lpri,
                    {lower ? "X is out of range , Lower side" : "X is out of range , Upper side",
                     lower ? "Lower side extrapolation not allowed (IEXL=0)"
                           : "Upper side extrapolation not allowed (IEXU=0)",
                     linex_position(X, e, at(XX, e), N)});
      return;
    }
    default:
      Y = 0.0F;
      DYDX = 0.0F;
      IERR = -3;
      linex_message(lpri, {lower ? "Undefined lower side extrapolation parameter"
                                 : "Undefined upper side extrapolation parameter",
                           Line().A(lower ? "IEXL = " : "IEXU = ").I(option, 6).str()});
      return;
  }
}

// a0 of a table-format curve at f_hat: linear over the lines' f_hat,
// extrapolated with the end intervals.
float table_curve_zero_lift(std::span<const VivLiftTable> lines, std::span<const float> fhat, int n,
                            float z) {
  if (n == 1) return lines[0].ad_zero;
  // The place found is forced into 1..n - 1, so that both k and k + 1 exist and an f_hat outside
  // the lines uses the end interval.
  const int k = std::clamp(BRACKT(fhat, n, z), 1, n - 1);
  const float x1 = fhat[static_cast<std::size_t>(k - 1)], x2 = fhat[static_cast<std::size_t>(k)];
  const float y1 = lines[static_cast<std::size_t>(k - 1)].ad_zero;
  const float y2 = lines[static_cast<std::size_t>(k)].ad_zero;
  if (x2 == x1) return y1;
  return y1 + (y2 - y1) / (x2 - x1) * (z - x1);
}

}  // namespace

void LIFTCO(int ISEG, const VIV_GROUP_TABLE& table, double D, double FHAT, double A, double& CL,
            double& DCLDAD, double& A0, int& IBUILT, int& NEXTRA, int lpri, int& IERR) {
  IERR = 0;
  // An id that is negative or matches no curve leaves these zeros and IERR 0, so it means no lift,
  // not an error. IBUILT is set just by DEFLIF and NEXTRA is just raised, so the caller must give
  // both a start value.
  CL = 0.0;
  DCLDAD = 0.0;
  A0 = 0.0;
  const int id = ISEG > 0 ? segment_lift_id(table, ISEG) : 0;
  // Response type 2 uses the in-line curve for each segment, whatever its lift id.
  if (table.control.response_type == 2) {
    DEFLIF(D, FHAT, A, CL, A0, DCLDAD, IBUILT, 2, lpri, IERR);
  } else if (id == 0) {
    DEFLIF(D, FHAT, A, CL, A0, DCLDAD, IBUILT, 1, lpri, IERR);
  } else if (id > 0) {
    const VivLiftCoefficients& g = table.lift;
    const auto ids = std::span<const std::int32_t>(g.ids);
    // ids lists the parametric curves first and the tables after them. With 2 parametric curves
    // and ids 5, 7, 9, id 9 is the first entry after them and so becomes table 1. The counts are
    // capped by the arrays to keep the loops inside them, and the first match ends the search.
    const std::size_t ndef =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(g.default_count, 0)),
                              std::min(ids.size(), g.default_curves.size()));
    const std::size_t ntab = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(g.table_count, 0)), g.table_curves.size());
    bool found = false;
    for (std::size_t k = 0; k < ndef && !found; ++k) {
      if (ids[k] != id) continue;
      found = true;
      USRL01(table, static_cast<int>(k) + 1, FHAT, A, D, CL, DCLDAD, A0, lpri, IERR);
    }
    for (std::size_t k = 0; k < ntab && !found && ndef + k < ids.size(); ++k) {
      if (ids[ndef + k] != id) continue;
      found = true;
      USRL02(table, static_cast<int>(k) + 1, FHAT, A, D, CL, DCLDAD, NEXTRA, A0, lpri, IERR);
    }
  }
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("LIFTCO", 7010, lpri, IERR);
  }
}

void DEFLIF(double D, double FHAT, double A, double& CL, double& A0, double& DCLDAD, int& IBUILT,
            int kind, int lpri, int& IERR) {
  IERR = 0;
  IBUILT = -1;
  double a = 0.0;
  if (!lift_amplitude_ratio("DEFLIF", A, D, a, lpri, IERR)) return;
  parametric_lift(built_in_lift_curve(kind), FHAT, a, CL, DCLDAD, A0, true);
}

void USRL01(const VIV_GROUP_TABLE& table, int IPOS, double FHAT, double A, double D, double& CL,
            double& DCLDAD, double& A0, int lpri, int& IERR) {
  IERR = 0;
  double a = 0.0;
  if (!lift_amplitude_ratio("USRL01", A, D, a, lpri, IERR)) return;
  const VivDefaultLiftCurve& c = table.lift.default_curves[static_cast<std::size_t>(IPOS - 1)];
  // The five lists are cut to the shortest of them, so that one index fits each.
  const std::size_t n = std::min(
      {c.fhat.size(), c.ad_zero.size(), c.ad_max.size(), c.cl_max.size(), c.cl_at_zero.size()});
  const auto first = [n](const std::vector<float>& v) {
    return std::span<const float>(v).first(n);
  };
  parametric_lift(
      {first(c.fhat), first(c.ad_zero), first(c.ad_max), first(c.cl_at_zero), first(c.cl_max)},
      FHAT, a, CL, DCLDAD, A0, false);
}

void USRL02(const VIV_GROUP_TABLE& table, int IPOS, double FHAT, double A, double D, double& CL,
            double& DCLDAD, int& NEXTRA, double& A0, int lpri, int& IERR) {
  IERR = 0;
  // The table side works in single precision. The test for 0 follows the narrowing, so a D too
  // small for a float is treated as 0.
  const float Af = static_cast<float>(A), Df = static_cast<float>(D);
  float a = 0.0F;
  if (Df == 0.0F) {
    if (Af != 0.0F) {
      IERR = -1;
      ERRRTN("USRL02", 7005, lpri, IERR);
      return;
    }
  } else {
    a = Af / Df;
  }
  const VivTableLiftCurve& c = table.lift.table_curves[static_cast<std::size_t>(IPOS - 1)];
  const int n = static_cast<int>(std::min(c.FHTYP2.size(), c.tables.size()));
  const float z = static_cast<float>(FHAT);
  float y = 0.0F, dy = 0.0F;
  LINX2(c.tables, c.FHTYP2, n, a, z, y, dy, NEXTRA, IERR, lpri);
  if (IERR != 0 || n < 1) {
    IERR = -1;
    ERRRTN("USRL02", 7010, lpri, IERR);
    return;
  }
  CL = y;
  DCLDAD = dy;
  // Extrapolation can push the zero-lift amplitude under 0: 0.1 at f_hat 0.3 and 0.02 at 0.35
  // would give -0.06 at 0.4, returned as 0.
  A0 = std::max(table_curve_zero_lift(c.tables, c.FHTYP2, n, z), 0.0F);
}

void LIFTAB(std::span<const float> XT, std::span<const float> PAR, float X, float& RESULT,
            float VBELOW, float VABOVE, int N, int& IPOS) {
  const auto at = [](std::span<const float> v, int k) {
    return v[static_cast<std::size_t>(k - 1)];
  };
  if (N < 1 || X < at(XT, 1)) {
    RESULT = VBELOW;
    IPOS = -1;
    return;
  }
  if (X > at(XT, N)) {
    RESULT = VABOVE;
    IPOS = 1;
    return;
  }
  IPOS = 0;
  // Intervals are open at their upper end, so X on the last point matches none and keeps this
  // value.
  RESULT = at(PAR, N);
  for (int j = 2; j <= N; ++j) {
    const float x1 = at(XT, j - 1), x2 = at(XT, j);
    if (!(x1 <= X && X < x2)) continue;
    RESULT = at(PAR, j - 1) + (at(PAR, j) - at(PAR, j - 1)) * ((X - x1) / (x2 - x1));
    return;
  }
}

void LIFPAR(double C0, double CM, double AM, double A0, double A, double& CL, double& DCLDA) {
  if (A <= AM) {
    // A peak at zero amplitude leaves no inner parabola and would divide by 0; the peak value is
    // returned.
    if (AM == 0.0) {
      CL = CM;
      DCLDA = 0.0;
      return;
    }
    // The inner parabola starts at C0 for A = 0 and reaches CM with zero slope at AM. For C0 = 0,
    // CM = 0.1 and AM = 0.38, A = 0.19 gives 0.075, three quarters of the peak.
    const double e = (C0 - CM) / (AM * AM);
    CL = C0 + e * (A * A - 2.0 * AM * A);
    DCLDA = 2.0 * e * (A - AM);
    return;
  }
  // Without an outer parabola (zero lift already at its peak) there is no
  // lift beyond the peak either.
  if (AM == A0) {
    CL = 0.0;
    DCLDA = 0.0;
    return;
  }
  // The outer parabola leaves CM with zero slope, so value and slope join the inner one, and
  // crosses 0 at A0. With CM = 0.1, AM = 0.38 and A0 = 0.615, A = 0.8 gives about -0.22: beyond A0
  // the lift is negative.
  const double f = -CM / ((AM - A0) * (AM - A0));
  CL = f * ((A - AM) * (A - AM) - (A0 - AM) * (A0 - AM));
  DCLDA = 2.0 * f * (A - AM);
}

void LINX2(std::span<const VivLiftTable> LINES, std::span<const float> FHAT, int NLINES, float X,
           float Z, float& Y, float& DYDX, int& NEXTRA, int& IERR, int lpri) {
  IERR = 0;
  Y = 0.0F;
  DYDX = 0.0F;
  // Evaluates line i, counted from 1, at X. Option 1 on both sides extrapolates linearly, so the
  // two 0.0F values are not used. A failed or empty line sets IERR and stops the blending.
  const auto on_line = [&](int i, float& y, float& dy) {
    const VivLiftTable& l = LINES[static_cast<std::size_t>(i - 1)];
    const int n = static_cast<int>(std::min(l.AD.size(), l.CL.size()));
    int ierr = 0;
    if (n < 1) {
      ierr = -1;
    } else {
      LINEX(l.AD, l.CL, n, X, 0.0F, 0.0F, 1, 1, y, dy, NEXTRA, ierr, lpri);
    }
    if (ierr != 0) IERR = -1;
    return ierr == 0;
  };
  if (NLINES == 1) {
    on_line(1, Y, DYDX);
  } else if (NLINES >= 2) {
    int i = TABLOC(FHAT, NLINES, Z);
    // An f_hat outside the lines is extrapolated from the nearest pair and counted once here,
    // besides what LINEX counts on the lines.
    if (i < 1 || i >= NLINES) {
      ++NEXTRA;
      i = i < 1 ? 1 : NLINES - 1;
    }
    float y1 = 0.0F, d1 = 0.0F, y2 = 0.0F, d2 = 0.0F;
    if (on_line(i, y1, d1) && on_line(i + 1, y2, d2)) {
      const float z1 = FHAT[static_cast<std::size_t>(i - 1)];
      const float z2 = FHAT[static_cast<std::size_t>(i)];
      float a = 0.0F, b = 0.0F;
      int ierr = 0;
      // Lines at f_hat 0.2 and 0.3 with lifts 0.4 and 0.6 give a = 2 and b = 0, so Z = 0.25 yields
      // 0.5. The slopes with respect to X are blended in the same way; z1 and z2 are the same in
      // both calls, so the second cannot fail after the first passed.
      LINCOF(z1, y1, z2, y2, a, b, lpri, ierr);
      if (ierr == 0) {
        Y = a * Z + b;
        LINCOF(z1, d1, z2, d2, a, b, lpri, ierr);
        DYDX = a * Z + b;
      }
      if (ierr != 0) IERR = -1;
    }
  } else {
    IERR = -1;
  }
  if (IERR != 0 && lpri >= 0) unit_write(lpri, "** Error in routine LINX2 **");
}

void LINEX(std::span<const float> XX, std::span<const float> YY, int N, float X, float VBELOW,
           float VABOVE, int IEXL, int IEXU, float& Y, float& DYDX, int& NEXTRA, int& IERR,
           int lpri) {
  IERR = 0;
  const int j = TABLOC(XX, N, X);
  if (j < 1) {
    // Counted before the option is looked at, so a held or refused value counts too.
    ++NEXTRA;
    linex_outside(XX, YY, N, X, 1, 2, IEXL, VBELOW, true, Y, DYDX, IERR, lpri);
    return;
  }
  if (j >= N) {
    ++NEXTRA;
    linex_outside(XX, YY, N, X, N, N - 1, IEXU, VABOVE, false, Y, DYDX, IERR, lpri);
    return;
  }
  float a = 0.0F, b = 0.0F;
  int ierr = 0;
  LINCOF(XX[static_cast<std::size_t>(j - 1)], YY[static_cast<std::size_t>(j - 1)],
         XX[static_cast<std::size_t>(j)], YY[static_cast<std::size_t>(j)], a, b, lpri, ierr);
  if (ierr != 0) {
    IERR = -3;
    return;
  }
  Y = a * X + b;
  DYDX = a;
}

void LINCOF(float X1, float Y1, float X2, float Y2, float& A, float& B, int lpri, int& IERR) {
  IERR = 0;
  // A and B are left as they were on failure, so callers test IERR before using them.
  if (X1 == X2) {
    IERR = -1;
    if (lpri >= 0) {
      unit_write(lpri, "** Error in routine LINCOF **");
      unit_write(lpri, "Impossible to calculate line coeff. ,");
      unit_write(lpri, Y1 == Y2 ? "Input points are equal" : "X-coord of input points are equal");
    }
    return;
  }
  A = (Y2 - Y1) / (X2 - X1);
  B = Y1 - A * X1;
}

}  // namespace tendra
