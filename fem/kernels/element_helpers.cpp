/*
 * Turns strains, curvatures, positions and rotations into section forces, shape function values
 * and local axes for bar, beam, connector and flex-joint elements. The functions keep nothing
 * between calls: the history of the hysteretic bending law lives in the caller's STATE and the
 * running flex angles in the caller's variables, so both must be carried from step to step. The
 * section law walks one flat table with a cursor, and each block must be passed over correctly for
 * the next to be read in the right place. The connector axes and the co-rotational beam meet in
 * one routine that builds a triad from a chord and two reference rows. Matrices are stored by
 * columns although triads hold their axes as rows, so component j of axis i is at i + 3 j, counted
 * from 0.
 */
#include "fem/kernels/element_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"

namespace tendra {

namespace {

// The report of a cross-section code out of range.
void crovar_failure(int label, int unit, int& IERR, const Line& first, const Line* second) {
  unit_write_empty(unit, 3);
  unit_write(unit, first.str());
  if (second != nullptr) unit_write(unit, second->str());
  IERR = -1;
  ERRRTN("CROVAR", label, unit, IERR);
}

// A table block of n values at position p (0-based) of the table.
std::span<const double> block(std::span<const double> table, std::size_t p, int n) {
  // subspan does not check its range, so p + n must stay within the table.
  return table.subspan(p, static_cast<std::size_t>(n));
}

// Value and slope of the table of n arguments and n values at p; false when
// the interpolation failed.
bool table_value(std::span<const double> table, std::size_t p, int n, double x, double& y,
                 double& slope, int unit) {
  int ierr = 0;
  LINT1(block(table, p, n), block(table, p + n, n), n, n, x, y, slope, unit, ierr);
  // Only a negative code counts as a failed interpolation; the n arguments and n values together
  // take 2 n table entries, which the caller has to skip.
  return ierr >= 0;
}

// Zero counts as positive, so the result is never 0.
inline double sign_of(double x) {
  return x < 0.0 ? -1.0 : 1.0;
}

}  // namespace

void FSTPOS(int N, std::span<const double> V, double& OUT, int /*unit*/, int& IERR) {
  IERR = 0;
  if (N == 1) {
    OUT = V[0];
    return;
  }
  // V holds 2 N values here, the divisors first. With N = 2 and V = {0, 2, 5, 8} the first divisor
  // is skipped and OUT = 8 / 2 = 4.
  for (int i = 0; i < N; ++i) {
    if (V[i] > 0.0) {
      OUT = V[i + N] / V[i];
      return;
    }
  }
}

// The cursor p moves through the axial, bending and torsion blocks in that order, and the codes
// alone say how long each one is. A failure in a later block returns with the outputs of the
// earlier ones already written. IERR is not cleared on entry, so the caller has to set it
// beforehand.
void CROVAR(double EPS, double CURV2, double CURV3, double PRESS, double TWIST,
            std::span<const double> TABLE, int IEA, int IGT, int IEJ, int IPRESS, int IEXTRA,
            double& FAX, double& MOM2, double& MOM3, double& TORQ, double& EA, double& EI2,
            double& EI3, double& GT, int KIND, int IDIR2, int IDIR3, int unit, int& IERR) {
  std::size_t p = 0;
  // Axial block.
  if (IEA < 1) {
    crovar_failure(1100, unit, IERR, Line().A("*** ERROR ***,IEA OUT OF RANGE, IEA = ").I(IEA, 5),
                   nullptr);
    return;
  }
  // Code 1 means one constant stiffness; a larger code is the number of points in a force-strain
  // table whose slope becomes EA.
  if (IEA == 1) {
    EA = TABLE[p];
    FAX = EA * EPS;
    p += 1;
  } else {
    if (!table_value(TABLE, p, IEA, EPS, FAX, EA, unit)) {
      IERR = -1;
      ERRRTN("CROVAR", 1100, unit, IERR);
      return;
    }
    p += 2 * static_cast<std::size_t>(IEA);
  }

  // Bending block: axis 3 only for the section kinds with two bending axes.
  // The stored block holds both axes' values whatever the kind (a symmetric
  // section repeats its axis-2 values), so the positions do not depend on it.
  const int naxes = (KIND == 2 || KIND == 9 || KIND == 10) ? 2 : 1;
  const double curv[2] = {CURV2, CURV3};
  double* mom[2] = {&MOM2, &MOM3};
  double* ei[2] = {&EI2, &EI3};
  const int dir[2] = {IDIR2, IDIR3};
  const bool table_ok = IEJ >= 2 && (IPRESS == 0 || IPRESS >= 2);
  if (IEJ == 1 && IPRESS == 0) {
    for (int a = 0; a < naxes; ++a) {
      *ei[a] = TABLE[p + a];
      *mom[a] = *ei[a] * curv[a];
    }
    // Two stiffnesses are stored even when only the first was used.
    p += 2;
    if (IEXTRA == 1) {
      MOM3 = TABLE[p];
      p += 2;
    }
  } else if (IEJ == 1 && IPRESS == 1) {
    // EI0 and dEI/dp of each axis, then the reference pressure and the
    // second pressure of the slopes.
    const std::size_t p0 = p + 4;
    // Pressure is measured from the stored reference. With EI0 = 100, dEI/dp = 10, reference 3 and
    // PRESS 5, dp = 2 and the stiffness is 120.
    const double dp = PRESS - TABLE[p0];
    for (int a = 0; a < naxes; ++a) {
      *ei[a] = TABLE[p + 2 * a] + dp * TABLE[p + 2 * a + 1];
      *mom[a] = *ei[a] * curv[a];
    }
    p = p0 + 2;
    if (IEXTRA == 1) {
      for (int a = 0; a < naxes; ++a) {
        // The jump shifts the moment but not the stiffness, and a direction other than -1 or 1
        // leaves the moment as it is. With f0 = 4, f1 = 1, dp = 2 and direction 1 the bracket is
        // -2, so the moment rises by 2.
        const double f0 = TABLE[p + 2 * a], f1 = TABLE[p + 2 * a + 1];
        if (dir[a] == -1 || dir[a] == 1) *mom[a] -= dir[a] * (dp * f1 - f0);
      }
      p += 4;
    }
  } else if (table_ok && IPRESS == 0) {
    // The curvatures, then the moments about axis 2 and about axis 3; a
    // symmetric section with hysteresis memory keeps its deduced strains and
    // stresses and the reference ring after them.
    const std::size_t n = static_cast<std::size_t>(IEJ);
    for (int a = 0; a < naxes; ++a) {
      double m = 0.0, slope = 0.0;
      // The table is entered with the size of the curvature and the sign is put back on the moment
      // afterwards. The slope needs no sign, because an odd moment curve has the same tangent on
      // both sides.
      const double k = std::abs(curv[a]);
      int ierr = 0;
      LINT1(block(TABLE, p, IEJ), block(TABLE, p + n * (1 + a), IEJ), IEJ, IEJ, k, m, slope, unit,
            ierr);
      if (ierr < 0) {
        IERR = -1;
        ERRRTN("CROVAR", 1200, unit, IERR);
        return;
      }
      *mom[a] = sign_of(curv[a]) * m;
      *ei[a] = slope;
    }
    // The extra 2 n + 3 values are not used here but must be skipped, or torsion would read them
    // as its own. For n = 4 the step is 23 entries instead of 12.
    p += IEXTRA == 1 ? 5 * n + 3 : 3 * n;
  } else if (table_ok) {
    for (int a = 0; a < naxes; ++a) {
      const double k = std::abs(curv[a]);
      double m = 0.0, slope = 0.0;
      int ierr = 0;
      double dpress = 0.0;
      LINT2(block(TABLE, p, IEJ), block(TABLE, p + IEJ, IPRESS),
            block(TABLE, p + IEJ + IPRESS, IEJ * IPRESS), IEJ, IEJ, IPRESS, 0, k, PRESS, m, slope,
            dpress, unit, ierr);
      p += static_cast<std::size_t>(IEJ) + IPRESS + static_cast<std::size_t>(IEJ) * IPRESS;
      if (ierr < 0) {
        IERR = -1;
        ERRRTN("CROVAR", 1200, unit, IERR);
        return;
      }
      *mom[a] = sign_of(curv[a]) * m;
      *ei[a] = slope;
    }
  } else if (IEJ != 0) {
    // Reached for a negative IEJ, for IEJ = 1 with IPRESS other than 0 or 1, and for IEJ of 2 or
    // more with IPRESS negative or 1. IEJ = 0 means no bending block: p stays put and the moments
    // are left alone.
    const Line second = Line().A("IEJ = ").I(IEJ, 5).A(" IPRESS = ").I(IPRESS, 5);
    crovar_failure(1200, unit, IERR, Line().A("*** ERROR ***,IEJ OR/AND IPRESS OUT OF RANGE,"),
                   &second);
    return;
  }

  // Torsion block.
  if (IGT < 0) {
    crovar_failure(1300, unit, IERR, Line().A("*** ERROR ***,IGT OUT OF RANGE, IGT = ").I(IGT, 5),
                   nullptr);
    return;
  }
  if (IGT == 1) {
    GT = TABLE[p];
    TORQ = GT * TWIST;
  } else if (IGT >= 2) {
    // The twist goes in with its sign, unlike the curvatures, so the table has to cover both
    // directions if both occur. As the last block, torsion does not move p on.
    if (!table_value(TABLE, p, IGT, TWIST, TORQ, GT, unit)) {
      IERR = -1;
      ERRRTN("CROVAR", 1300, unit, IERR);
    }
  }
}

// An elastic trial is corrected back to the yield limits: the part of the step beyond a limit
// becomes plastic curvature, which moves along the backbone and updates the limits. STATE is
// overwritten on every call, so a caller that repeats a step must restore the old values first. K0
// must not be zero.
void MOMCUR(int N, double BETA, std::span<const double> CURVS, std::span<const double> MOMS,
            double CURV, double& MOM, double& TANG, std::span<double> STATE) {
  const double K0 = CURVS[0], M0 = MOMS[0];
  const double stiff = M0 / K0;
  const double k = STATE[0], m = STATE[1];
  double My = STATE[2], P = STATE[3], a = STATE[4];
  const double dk = CURV - k;
  double upper = M0, lower = -M0;
  int dir = 0;
  double dk_plastic = 0.0;
  bool elastic_trial = true;
  bool done = false;

  // A zero starting state fails this test and takes the limits +-M0 and a yield moment of M0, so
  // that later growth is counted from first yield.
  if (std::abs(My) >= M0) {
    // The elastic range is centred on a BETA, with half-width M0 + (1 - BETA)(My - M0). For M0 =
    // 10, My = 14, a = 4 and BETA = 0.5 it runs from -10 to 14. With BETA = 1 the width stays 2 M0
    // and only the centre moves.
    upper = a * BETA + M0 + (1.0 - BETA) * (My - M0);
    lower = a * BETA - M0 - (1.0 - BETA) * (My - M0);
    if (!(m > lower && m < upper)) {
      dir = m >= upper ? 1 : -1;
      // The strict comparison is false for k = 0, so the secant m / k is never formed with a zero
      // divisor.
      if (std::abs(dk) < 1e-9 * std::abs(k)) {
        // No noticeable step at a yield limit: the secant keeps the solver going.
        MOM = m;
        TANG = m / k;
        done = true;
        elastic_trial = false;
      } else if (dir * dk > 0.0) {
        // Already on the limit and moving further out: the whole step is plastic. A step the other
        // way unloads and goes through the elastic trial.
        dk_plastic = dk;
        elastic_trial = false;
      }
    }
  } else {
    My = M0;
  }

  if (elastic_trial) {
    const double trial = m + stiff * dk;
    double limit = 0.0;
    if (dk <= 0.0 && trial <= lower) {
      dir = -1;
      limit = lower;
    } else if (trial < upper) {
      MOM = trial;
      TANG = stiff;
      done = true;
    } else {
      dir = 1;
      limit = upper;
    }
    // Only the share of the step beyond the limit is plastic. From m = 6 with stiffness 2, dk = 5
    // gives a trial of 16; against a limit of 10 the plastic part is 5 (1 - 4/10) = 3. The test on
    // trial avoids 0/0 when the step is zero.
    if (!done) dk_plastic = trial != m ? dk * (1.0 - (limit - m) / (trial - m)) : 0.0;
  }

  if (!done) {
    P += std::abs(dk_plastic);
    const double c = K0 + P;
    // Backbone segment: the last one extended beyond the table, else the one
    // ending at the first curvature above c.
    double My_new = M0, slope = 0.0;
    // A table with a single point leaves the yield moment at M0 with zero tangent, which is
    // perfect plasticity.
    if (N >= 2) {
      int j = N - 1;  // 0-based end of the segment
      if (c < CURVS[N - 1]) {
        j = 1;
        while (j < N - 1 && !(CURVS[j] > c)) ++j;
      }
      slope = (MOMS[j] - MOMS[j - 1]) / (CURVS[j] - CURVS[j - 1]);
      // With curvatures {1, 3}, moments {10, 14} and c = 2, the slope is 2 and the new yield
      // moment 12.
      My_new = MOMS[j - 1] + (c - CURVS[j - 1]) * slope;
    }
    if (dir > 0) {
      // The back moment takes the full growth of My, and BETA is applied only when it is used. On
      // first loading from zero a equals My_new - M0, so MOM equals My_new and follows the
      // backbone for any BETA.
      a += My_new - My;
      MOM = a * BETA + M0 + (1.0 - BETA) * (My_new - M0);
    } else {
      a -= My_new - My;
      MOM = a * BETA - M0 - (1.0 - BETA) * (My_new - M0);
    }
    // Updated only now, because the back moment above needs the growth over the old value.
    My = My_new;
    TANG = slope;
  }
  STATE[0] = CURV;
  STATE[1] = MOM;
  STATE[2] = My;
  STATE[3] = P;
  STATE[4] = a;
}

void BE_FUNC(int unit, int ITYPE, int ICODE, double XI, double L, std::span<double> NA,
             std::span<double> N2, std::span<double> N3, std::span<double> DNA,
             std::span<double> D2, std::span<double> D3, std::span<double> DD2,
             std::span<double> DD3, std::span<double> NT, std::span<double> DNT, double /*unused*/,
             int& IERR) {
  // ITYPE is only checked; the code alone selects the functions and the number of components.
  const bool type_ok = ITYPE == 3 || ITYPE == 4 || ITYPE == 6 || ITYPE == 8 || ITYPE == 12 ||
                       ITYPE == 14 || ITYPE == 16;
  int ncomp = 0;
  if (ICODE >= 1 && ICODE <= 3) ncomp = 6;
  if (ICODE >= 4 && ICODE <= 6) ncomp = 8;
  if (ICODE >= 31 && ICODE <= 33) ncomp = 12;
  if (ICODE >= 34 && ICODE <= 36) ncomp = 14;
  if (ICODE >= 37 && ICODE <= 39) ncomp = 16;
  if (!type_ok || ncomp == 0) {
    // The count goes down from whatever the caller passed in, so IERR must be set before the call.
    IERR -= 1;
    if (unit != -321) unit_write(unit, "* ERROR RETURN FROM BE_FUNC  *");
    return;
  }
  const double x = XI, x2 = XI * XI, x3 = XI * XI * XI;
  // Hermite cubics of node-1 displacement, node-1 rotation, node-2
  // displacement, node-2 rotation, with their x derivatives.
  const double h[4] = {1.0 - 3.0 * x2 + 2.0 * x3, -(x - 2.0 * x2 + x3) * L, 3.0 * x2 - 2.0 * x3,
                       -(x3 - x2) * L};
  // Each x derivative brings a factor 1 / L, which cancels the L of the rotation functions. At
  // both ends the rotation function of that end has slope -1, the sign convention for bending
  // about axis 2.
  const double dh[4] = {(6.0 * x2 - 6.0 * x) / L, -(1.0 - 4.0 * x + 3.0 * x2),
                        (6.0 * x - 6.0 * x2) / L, 2.0 * x - 3.0 * x2};
  const double ddh[4] = {(12.0 * x - 6.0) / (L * L), -(6.0 * x - 4.0) / L,
                         (6.0 - 12.0 * x) / (L * L), -(6.0 * x - 2.0) / L};
  // Axial: linear, or cubic Lagrange with inner points at xi = 1/3 and 2/3.
  const bool cubic = ncomp != 6 && ncomp != 12;
  // The two end functions come first and the inner points last, so the linear and cubic cases
  // share the same component slots.
  double ax[4] = {1.0 - x, x, 0.0, 0.0};
  double dax[4] = {-1.0 / L, 1.0 / L, 0.0, 0.0};
  const double cu[4] = {1.0 - 5.5 * x + 9.0 * x2 - 4.5 * x3, x - 4.5 * x2 + 4.5 * x3,
                        4.5 * (2.0 * x - 5.0 * x2 + 3.0 * x3), 4.5 * (-x + 4.0 * x2 - 3.0 * x3)};
  const double dcu[4] = {(-5.5 + 18.0 * x - 13.5 * x2) / L, (1.0 - 9.0 * x + 13.5 * x2) / L,
                         4.5 * (2.0 - 10.0 * x + 9.0 * x2) / L,
                         4.5 * (-1.0 + 8.0 * x - 9.0 * x2) / L};
  if (cubic) {
    std::copy(cu, cu + 4, ax);
    std::copy(dcu, dcu + 4, dax);
  }
  const auto clear = [ncomp](std::span<double> v) { std::fill_n(v.begin(), ncomp, 0.0); };

  if (ncomp <= 8) {
    for (auto v : {NA, N3, DNA, D3, DD3}) clear(v);
    const int axial[4] = {1, 4, 7, 8};
    for (int i = 0; i < (cubic ? 4 : 2); ++i) {
      NA[axial[i] - 1] = ax[i];
      DNA[axial[i] - 1] = dax[i];
    }
    const int trans[4] = {2, 3, 5, 6};
    for (int i = 0; i < 4; ++i) {
      N3[trans[i] - 1] = h[i];
      D3[trans[i] - 1] = dh[i];
      DD3[trans[i] - 1] = ddh[i];
    }
    return;
  }

  for (auto v : {NA, N2, N3, DNA, D2, D3, DD2, DD3, NT, DNT}) clear(v);
  const int axial[4] = {1, 7, 13, 14};
  for (int i = 0; i < (cubic ? 4 : 2); ++i) {
    NA[axial[i] - 1] = ax[i];
    DNA[axial[i] - 1] = dax[i];
  }
  // Axis-3 displacements with the functions as they are; axis-2
  // displacements with the rotation functions of opposite sign.
  const int w[4] = {3, 5, 9, 11};
  const int v[4] = {2, 6, 8, 12};
  // The flip gives the rotation functions slope +1 at their own end, since a positive rotation
  // about axis 3 raises the axis-2 displacement along the beam, while one about axis 2 lowers the
  // axis-3 displacement.
  const double sgn[4] = {1.0, -1.0, 1.0, -1.0};
  for (int i = 0; i < 4; ++i) {
    N3[w[i] - 1] = h[i];
    D3[w[i] - 1] = dh[i];
    DD3[w[i] - 1] = ddh[i];
    N2[v[i] - 1] = sgn[i] * h[i];
    D2[v[i] - 1] = sgn[i] * dh[i];
    DD2[v[i] - 1] = sgn[i] * ddh[i];
  }
  const int tors[4] = {4, 10, 15, 16};
  // Twist is cubic only with 16 components, where 15 and 16 are its inner points; with 12 or 14 it
  // stays linear even if the axial functions are cubic.
  if (ncomp == 16) {
    for (int i = 0; i < 4; ++i) {
      NT[tors[i] - 1] = cu[i];
      DNT[tors[i] - 1] = dcu[i];
    }
  } else {
    NT[3] = 1.0 - x;
    NT[9] = x;
    DNT[3] = -1.0 / L;
    DNT[9] = 1.0 / L;
  }
}

void BECURV(double XI, double L, std::span<double> B2, std::span<double> B3) {
  std::fill_n(B2.begin(), 12, 0.0);
  std::fill_n(B3.begin(), 12, 0.0);
  // These are the same second derivatives that BE_FUNC puts into DD2 and DD3 for a 12-component
  // code. Since c = -a, equal displacements at both ends give no curvature. At XI = 0 and L = 2, a
  // = -1.5, b = -2, c = 1.5 and d = -1.
  const double a = (12.0 * XI - 6.0) / (L * L);
  const double b = (6.0 * XI - 4.0) / L;
  const double c = (6.0 - 12.0 * XI) / (L * L);
  const double d = (6.0 * XI - 2.0) / L;
  B2[1] = a;
  B2[5] = b;
  B2[7] = c;
  B2[11] = d;
  B3[2] = a;
  B3[4] = -b;
  B3[8] = c;
  B3[10] = -d;
}

double chord_axes(const double* X1, const double* X2, const double* q, const double* r,
                  const double* fallback, double* T) {
  const double d[3] = {X2[0] - X1[0], X2[1] - X1[1], X2[2] - X1[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Only an exactly zero length takes the fallback; it also keeps the division by len below
  // defined.
  if (len == 0.0) {
    std::copy(fallback, fallback + 9, T);
    return 0.0;
  }
  const auto cross = [](const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
  };
  const auto normalise = [](double* a) {
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int i = 0; i < 3; ++i) a[i] /= n;
    return n;
  };
  const double e1[3] = {d[0] / len, d[1] / len, d[2] / len};
  double e2[3], e3[3];
  cross(e1, q, e3);
  const double qn = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  // The length of e1 x q is |q| times the sine of the angle between them, so the tolerance limits
  // the angle whatever the size of q. A zero q also fails the strict test and goes to r.
  if (std::sqrt(e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2]) > 1e-12 * qn) {
    normalise(e3);
    // q is generally not perpendicular to the chord, so e2 is rebuilt from e3 and e1, which makes
    // the triad orthogonal and right-handed.
    cross(e3, e1, e2);
    normalise(e2);
  } else {
    // The mean second row lies along the chord: the mean third row fixes
    // the plane instead.
    cross(r, e1, e2);
    // This branch needs an r that does not lie along the chord, as the length divided by here
    // would otherwise be zero.
    normalise(e2);
    cross(e1, e2, e3);
    normalise(e3);
  }
  for (int j = 0; j < 3; ++j) {
    T[3 * j] = e1[j];
    T[3 * j + 1] = e2[j];
    T[3 * j + 2] = e3[j];
  }
  return len;
}

void CONAXS(int MODE, int /*IECC*/, std::span<const double> X1, std::span<const double> X2,
            std::span<const double> R, std::span<const double> U1, std::span<const double> A1,
            std::span<const double> U2, std::span<const double> A2, std::span<double> E1,
            std::span<double> E2, std::span<double> T, int /*unit*/, int& IERR) {
  IERR = 0;
  for (int i = 0; i < 3; ++i) E1[i] = E2[i] = 0.0;
  if (MODE == 1) {
    std::copy_n(R.begin(), 9, T.begin());
    return;
  }
  double b1[9], b2[9];
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      b1[i + 3 * j] = R[i] * A1[3 * j] + R[i + 3] * A1[3 * j + 1] + R[i + 6] * A1[3 * j + 2];
      b2[i + 3 * j] = R[i] * A2[3 * j] + R[i + 3] * A2[3 * j + 1] + R[i + 6] * A2[3 * j + 2];
    }
  }
  double q[3], r[3];
  for (int j = 0; j < 3; ++j) {
    // Averaging the second and third rows of both rotated triads treats the two ends alike. The
    // means need not have unit length, because chord_axes normalises its results.
    q[j] = 0.5 * (b1[1 + 3 * j] + b2[1 + 3 * j]);
    r[j] = 0.5 * (b1[2 + 3 * j] + b2[2 + 3 * j]);
  }
  const double p1[3] = {X1[0] + U1[0], X1[1] + U1[1], X1[2] + U1[2]};
  const double p2[3] = {X2[0] + U2[0], X2[1] + U2[1], X2[2] + U2[2]};
  chord_axes(p1, p2, q, r, b1, T.data());
}

void FLXANG(double& A1, double& A2, double& A3, std::span<const double> R) {
  const auto r = [&](int i, int j) { return R[(i - 1) + 3 * (j - 1)]; };
  // c is the size of the cosine of the second angle; its two possible signs give the two angle
  // sets below.
  const double c = std::hypot(r(1, 1), r(2, 1));
  // The division by +-c of the two candidates only sets the signs.
  const double cand[2][3] = {
      {DATN2S(-r(3, 2), r(3, 3)), DATN2S(r(3, 1), c), DATN2S(-r(2, 1), r(1, 1))},
      {DATN2S(r(3, 2), -r(3, 3)), DATN2S(r(3, 1), -c), DATN2S(r(2, 1), -r(1, 1))}};
  const double stored[3] = {ANGMPI(A1), ANGMPI(A2), ANGMPI(A3)};
  double diff[2][3];
  double sum[2] = {0.0, 0.0};
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < 3; ++i) {
      double d = cand[s][i] - stored[i];
      // The difference is taken the short way round. From a stored 3.0 to a candidate of -3.0 it
      // is -6.0, which becomes about 0.283, a small step past the half turn.
      if (d > std::numbers::pi) {
        d -= 2.0 * std::numbers::pi;
      } else if (d < -std::numbers::pi) {
        d += 2.0 * std::numbers::pi;
      }
      diff[s][i] = d;
      sum[s] += std::abs(d);
    }
  }
  // One set is chosen for all three angles together, since mixing them would not describe R; a tie
  // keeps the first.
  const int pick = sum[1] < sum[0] ? 1 : 0;
  A1 += diff[pick][0];
  A2 += diff[pick][1];
  A3 += diff[pick][2];
}

void FLXBEN(double& ANGLE, std::span<const double> R, std::span<double> T) {
  const double r12 = R[3], r13 = R[6];
  const double r = std::hypot(r12, r13);
  // The first row of R then has no part across axis 1, so no bending plane is defined and the
  // division by r has to be avoided.
  if (r == 0.0) {
    std::copy_n(R.begin(), 9, T.begin());
    ANGLE = 0.0;
    return;
  }
  // c and s make the second row of T perpendicular to the first row of R, which in the axes of T
  // becomes (R(1,1), 0, -r). For R(1,1) = 0.8, R(1,2) = 0.6 and R(1,3) = 0, s = 1 and c is zero,
  // with an angle of about 0.6435.
  const double c = -r13 / r, s = r12 / r;
  // R and T must be separate arrays, because R(1,1) is still read for the angle after T has been
  // filled.
  T[0] = 1.0;
  T[1] = 0.0;
  T[2] = 0.0;
  T[3] = 0.0;
  T[4] = c;   // (2,2)
  T[5] = -s;  // (3,2)
  T[6] = 0.0;
  T[7] = s;  // (2,3)
  T[8] = c;  // (3,3)
  // Rounding can put R(1,1) just past +-1.
  ANGLE = std::acos(std::clamp(R[0], -1.0, 1.0));
}

}  // namespace tendra
