/*
 * Independent numeric kernels that work on caller-owned spans and keep no state between calls. The
 * transforms overwrite their argument, so each first copies the old values it still needs.
 * Matrices lie by columns: row i, column j, counted from 0, is at i + 3j. IELFEM, the only routine
 * that reports errors, checks its request from the outside in (option, line, segment, local
 * number), because each bound is read from a table indexed by the number checked before it.
 */
#include "fem/kernels/line_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/kernels/finite_rotations.h"

namespace tendra {

namespace {

// Rounding can push a sine slightly past 1, where asin would return NaN; the clamp gives a quarter
// turn instead.
double clamped_asin(double x) {
  return std::asin(std::clamp(x, -1.0, 1.0));
}

// Warning of IELFEM: the message lines indented by 7, a blank line, the
// warning block at `label` with status `status`.
void ielfem_warning(int unit, int label, int status, const Line& first, const Line* second) {
  unit_write(unit, Line().X(7).A(first.str()).str());
  if (second != nullptr) unit_write(unit, Line().X(7).A(second->str()).str());
  unit_write_empty(unit, 1);
  // A local copy: nothing done to it reaches the caller, who sees only the negative return value
  // of IELFEM.
  int ierr = status;
  ERRRTN("IELFEM", label, unit, ierr);
}

}  // namespace

void TTVEC3(std::span<double> V, std::span<const double> T) {
  // The first result overwrites V[0], which the other two sums still need. T[3i] to T[3i + 2] is
  // column i, so each sum is a column of T times v, which is the transposed product.
  const double v[3] = {V[0], V[1], V[2]};
  for (int i = 0; i < 3; ++i) V[i] = T[3 * i] * v[0] + T[3 * i + 1] * v[1] + T[3 * i + 2] * v[2];
}

void TTVEC6(std::span<double> V, std::span<const double> T) {
  TTVEC3(V.first(3), T);
  TTVEC3(V.subspan(3, 3), T);
}

void EULMAT(std::span<const double> t, std::span<double> R) {
  double e[9];
  rotation_increment_matrix(t, e);
  double r[9];
  // Each new column mixes all three old columns of R, so the product cannot be formed in place.
  std::copy_n(R.begin(), 9, r);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      R[i + 3 * j] = r[i] * e[3 * j] + r[i + 3] * e[1 + 3 * j] + r[i + 6] * e[2 + 3 * j];
    }
  }
}

void ROTMA3(std::span<const double> A, std::span<double> B) {
  // Rows 1 to 3 of R(a) = Rz(a3) Ry(a2) Rx(a1), as (row, column).
  const auto matrix = [](const double* a, double m[3][3]) {
    const double c1 = std::cos(a[0]), s1 = std::sin(a[0]);
    const double c2 = std::cos(a[1]), s2 = std::sin(a[1]);
    const double c3 = std::cos(a[2]), s3 = std::sin(a[2]);
    m[0][0] = c2 * c3, m[1][0] = c2 * s3, m[2][0] = -s2;
    m[0][1] = s1 * s2 * c3 - c1 * s3, m[1][1] = s1 * s2 * s3 + c1 * c3, m[2][1] = s1 * c2;
    m[0][2] = c1 * s2 * c3 + s1 * s3, m[1][2] = c1 * s2 * s3 - s1 * c3, m[2][2] = c1 * c2;
  };
  double ra[3][3], rb[3][3];
  const double a[3] = {A[0], A[1], A[2]}, b[3] = {B[0], B[1], B[2]};
  matrix(a, ra);
  matrix(b, rb);
  // P(i, j) = row i of R(A) . row j of R(B).
  const auto p = [&](int i, int j) {
    return ra[i - 1][0] * rb[j - 1][0] + ra[i - 1][1] * rb[j - 1][1] + ra[i - 1][2] * rb[j - 1][2];
  };
  // The clamp also keeps 1 - p31 * p31 from going negative under the root below. Equal
  // orientations make P the identity: p31 = 0, c = 1 and all three angles come out 0.
  const double p31 = std::clamp(p(3, 1), -1.0, 1.0);
  B[1] = std::asin(p31);
  const double c = std::sqrt(1.0 - p31 * p31);
  if (c < 1.0e-9) {
    // About the y axis by a quarter turn the x and z angles act about one
    // axis: all of it is given to z.
    B[0] = 0.0;
    B[2] = DATN2S(p(1, 2), p(2, 2));
  } else {
    // c is the cosine of B[1] and never negative, since asin stays within a quarter turn. The x
    // angle is therefore also limited to -pi/2..pi/2.
    B[0] = clamped_asin(-p(3, 2) / c);
    B[2] = DATN2S(-p(2, 1), p(1, 1));
  }
}

float ATAN2S(float Y, float X) {
  // With signed zeros std::atan2 can return pi or -pi, for instance for (0, -0); this test gives 0
  // for every combination.
  if (Y == 0.0f && X == 0.0f) return 0.0f;
  return std::atan2(Y, X);
}

double RAMPFA(int p, int q, int type) {
  // Step q = p still goes through the formulas. The polynomials give exactly 1 there (type 2: 6 -
  // 8 + 3), while type 1 gives 1 - exp(-4.6), about 0.99, and 1.0 from the next step on.
  if (q > p || p <= 0) return 1.0;
  const double d = static_cast<double>(q) / static_cast<double>(p);
  const double d2 = d * d, d3 = d2 * d;
  switch (type) {
    case 1:
      return 1.0 - std::exp(-4.6 * d);
    case 2:
      return 6.0 * d2 - 8.0 * d3 + 3.0 * d2 * d2;
    case 3:
      return 10.0 * d3 - 15.0 * d3 * d + 6.0 * d3 * d2;
    case 4:
      return 20.0 * d3 - 45.0 * d3 * d + 36.0 * d3 * d2 - 10.0 * d3 * d3;
    default:
      return 1.0;
  }
}

int IELFEM(int ILIN, int ISEG, int ILOC, std::span<const std::int32_t> ICTL,
           std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
           std::span<const std::int32_t> IASNC, std::span<const std::int32_t> L,
           std::span<const std::int32_t> P, int IOP, int unit) {
  if (IOP != 0 && IOP != 1) {
    ielfem_warning(unit, 1000, 1,
                   Line().A("IOP MUST BE EITHER 0 OR 1.").A(" PRESENT VALUE IS : ").I(IOP, 5),
                   nullptr);
    return -1;
  }
  const int ntlin = ICTL[15 - 1];
  const int nidats = ICTL[2 - 1];
  if (ILIN < 1) {
    ielfem_warning(
        unit, 1000, 1,
        Line().A("REQUESTED LINE NUMBER").I(ILIN, 5).A(" MUST BE").A("LARGER THAN ZERO."), nullptr);
    return -1;
  }
  if (ILIN > ntlin) {
    ielfem_warning(unit, 1000, 1,
                   Line()
                       .A("REQUESTED LINE NUMBER")
                       .I(ILIN, 5)
                       .A(" EXCEEDS AVAILABLE NUMBER ")
                       .A("OF LINES")
                       .I(ntlin, 5),
                   nullptr);
    return -1;
  }
  const f1view<const std::int32_t> linfem(LINFEM, 2), iasnc(IASNC), iaseda(IASEDA, nidats);
  const f1view<const std::int32_t> list(L), pointer(P);
  const int first = linfem(1, ILIN), last = linfem(2, ILIN);
  // A connector at either end of the line carries a negative number, so the segment number is
  // taken from its neighbour inside the line.
  const int s1 = iasnc(first) < 0 ? iasnc(first + 1) : iasnc(first);
  const int s2 = iasnc(last) < 0 ? iasnc(last - 1) : iasnc(last);
  const int nseg = s2 - s1 + 1;
  if (ISEG > nseg || ISEG < 1) {
    const Line second = Line().A("REQUESTED SEGMENT NUMBER :").I(ISEG, 5);
    ielfem_warning(
        unit, 2000, 2,
        Line().A("LINE NUMBER").I(ILIN, 5).A(" IS SPECIFIED WITH").I(nseg, 5).A(" SEGMENTS"),
        &second);
    return -2;
  }
  const int g = s1 + ISEG - 1;
  const int f = iaseda(2, g), l = iaseda(3, g);
  // A segment with elements 10 to 12 has 3 elements but 4 nodes. Only the sign of ILOC is dropped
  // below, so -2 asks for the same entry as 2.
  const int count = IOP == 0 ? l - f + 1 : l - f + 2;
  const int loc = std::abs(ILOC);
  if (loc > count) {
    const Line second =
        Line().A(IOP == 0 ? "REQUESTED ELEMENT NUMBER :" : "REQUESTED NODE NUMBER :").I(ILOC, 5);
    ielfem_warning(unit, 3000, 3,
                   Line()
                       .A("LINE NUMBER")
                       .I(ILIN, 5)
                       .A(", SEGMENT NUMBER")
                       .I(ISEG, 5)
                       .A(" IS SPECIFIED ")
                       .A("WITH")
                       .I(count, 5)
                       .A(IOP == 0 ? " ELEMENTS" : " NODES"),
                   &second);
    return -3;
  }
  const int e = f + loc - 1;
  // The end node starts no element of this segment, so it is read as the entry after the first one
  // of element l. With elements 10 to 12 and node 4, e = 13 = l + 1. ILOC 0 passes the count check
  // and lands here for both values of IOP.
  if (loc == 0 || e == l + 1) return list(pointer(l) + 1);
  return list(pointer(e));
}

}  // namespace tendra
