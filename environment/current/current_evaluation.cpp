/*
 * Computes current velocities from the one shared model. CUREVA picks a routine by KIND; that
 * routine leaves its result in VLAST, and CUREVA copies it out unless the status is negative. The
 * array routines CUVELO and CURATL loop over CUREVA, so a node and a cable depth go through the
 * same evaluation. The routines also use the model for scratch values (uv, UP, UP2, ITCUR), so
 * evaluation changes the model and calls must not overlap.
 */
#include "environment/current/current_evaluation.h"

#include <cmath>
#include <complex>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/units.h"
#include "environment/current/current_model.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;

// The pair (ux, uy) interpolated at s in the table zs of n values (the
// speed kept linear, see LINTC1); false on an interpolation failure.
bool complex_interpolate(std::span<const float> zs, std::span<const cfloat> uv, int n, float s,
                         cfloat& out) {
  int hint = -1;
  int ierr = 0;
  cfloat slope;
  LINTC1(zs, uv, n, n, s, hint, out, slope, 0, ierr);
  return ierr == 0;
}

// XP is stored by columns x, y, z; with 4 points the z column is XP[8] to XP[11].
std::span<const float> z_column(CurrentModel& m) {
  return std::span<const float>(m.XP).subspan(2 * static_cast<std::size_t>(m.npoints),
                                              static_cast<std::size_t>(m.npoints));
}

void set_vlast(CurrentModel& m, float u, float v, float w) {
  m.VLAST[0] = u;
  m.VLAST[1] = v;
  m.VLAST[2] = w;
}

void cureun(CurrentModel& m) { set_vlast(m, m.up(1, 1), m.up(1, 2), m.up(1, 3)); }

void curesh(CurrentModel& m, float Z, int& IRET) {
  const int n = m.npoints;
  // Levels run from the highest down, so row n is the lowest. Beyond either end the velocity of
  // the end level is held. With a single level these two tests already cover each depth, and the
  // interpolation below gets at least two levels.
  if (Z <= m.xp(n, 3)) return set_vlast(m, m.up(n, 1), m.up(n, 2), m.up(n, 3));
  if (Z >= m.xp(1, 3)) return set_vlast(m, m.up(1, 1), m.up(1, 2), m.up(1, 3));
  // Packing ux and uy into one complex value lets a single table search serve both. uv must
  // already have npoints elements, as nothing here resizes it.
  for (int i = 1; i <= n; ++i) m.uv[i - 1] = {m.up(i, 1), m.up(i, 2)};
  cfloat r;
  if (!complex_interpolate(z_column(m), m.uv, n, Z, r)) {
    IRET = -51;
    return;
  }
  set_vlast(m, r.real(), r.imag(), 0.0f);
}

void cureha(CurrentModel& m, float Z, float T, int& IRET) {
  const int n = m.npoints;
  const float pi = 3.1415927f;
  for (int i = 1; i <= n; ++i) {
    float ux = 0.0f;
    float uy = 0.0f;
    for (int k = 1; k <= m.nper; ++k) {
      // Component k oscillates about its mean along its own fixed direction, and the components
      // add as vectors. With mean 0.5, amplitude 0.2, phase 0 and T a quarter of the period, s is
      // 0.7; a direction of 0 puts all of it in ux.
      const float s = CurrentModel::pk(m.UMEAN, n, i, k) +
                      CurrentModel::pk(m.UAMP, n, i, k) *
                          std::sin(2.0f * pi * T / m.PER[k - 1] + CurrentModel::pk(m.PHI, n, i, k));
      const float th = CurrentModel::pk(m.THETA, n, i, k);
      ux += s * std::cos(th);
      uy += s * std::sin(th);
    }
    m.uv[i - 1] = {ux, uy};
  }
  cfloat r;
  if (!complex_interpolate(z_column(m), m.uv, n, Z, r)) {
    IRET = -51;
    return;
  }
  set_vlast(m, r.real(), r.imag(), 0.0f);
}

// (ux, uy) of the lower (UP) or upper (UP2) time step at depth Z.
bool step_at_depth(CurrentModel& m, bool upper, float Z, cfloat& out) {
  const int n = m.npoints;
  auto u = [&](int i, int c) { return upper ? m.up2(i, c) : m.up(i, c); };
  // Depths are compared by magnitude, so the first level has to be the one nearest z = 0. With
  // levels 0, -10 and -50, Z = -60 takes the last row and Z = -30 is interpolated.
  if (std::fabs(Z) <= std::fabs(m.xp(1, 3))) {
    out = {u(1, 1), u(1, 2)};
    return true;
  }
  if (std::fabs(m.xp(n, 3)) <= std::fabs(Z)) {
    out = {u(n, 1), u(n, 2)};
    return true;
  }
  for (int i = 1; i <= n; ++i) m.uv[i - 1] = {u(i, 1), u(i, 2)};
  return complex_interpolate(z_column(m), m.uv, n, Z, out);
}

void curets(CurrentModel& m, float Z, float T, int& IRET) {
  const int nt = m.ntsteps;
  const int n = m.npoints;
  int hi;
  if (T >= m.TT[nt - 1]) {
    // At or after the last time the final two steps are used, and ITCUR is left alone.
    hi = nt;
  } else {
    while (m.TT[m.ITCUR - 1] < T) ++m.ITCUR;
    // ITCUR is the upper step of the interval, counted from 1 and kept between calls. T lies below
    // the last time here, so the search stops at step nt at the latest. The file reader starts
    // ITCUR at 2, which keeps lo at 1 or more. For times 0, 10, 20 and T = 12 it moves from 2 to
    // 3, giving steps 2 and 3.
    hi = m.ITCUR;
  }
  const int lo = hi - 1;
  // step_at_depth reads UP and UP2, so both steps must be copied out of UT before it is called.
  for (int c = 1; c <= 3; ++c) {
    for (int i = 1; i <= n; ++i) {
      m.up(i, c) = m.ut(i, c, lo);
      m.up2(i, c) = m.ut(i, c, hi);
    }
  }
  m.T1 = m.TT[lo - 1];
  m.T2 = m.TT[hi - 1];
  cfloat pair[2];
  if (!step_at_depth(m, false, Z, pair[0]) || !step_at_depth(m, true, Z, pair[1])) {
    IRET = -51;
    return;
  }
  // Depth comes first, then time: the two velocities found at depth Z form a table of two values
  // over T1 and T2.
  const float times[2] = {m.T1, m.T2};
  cfloat r;
  if (!complex_interpolate(times, pair, 2, T, r)) {
    IRET = -51;
    return;
  }
  set_vlast(m, r.real(), r.imag(), 0.0f);
}

void cureek(CurrentModel& m, float Z, int& IRET) {
  // Modes 1 and 3 give no current; mode 2 alone evaluates the profile.
  if (m.IEKMOD == 1 || m.IEKMOD == 3) {
    set_vlast(m, 0.0f, 0.0f, 0.0f);
    return;
  }
  if (m.IEKMOD != 2) {
    IRET = -1;
    return;
  }
  const float* e = m.EKM.data();
  const float f = 0.0001458f * std::sin(e[3]);
  // The root needs a positive 2 e[2] / f; the file reader refuses Ekman data that do not give one.
  // D is the depth scale of the decay.
  const float D = std::sqrt(2.0f * e[2] / f);
  const float a = (e[4] + Z) / D;
  // As a grows the exponential dies out, and the velocity tends to speed e[0] in direction e[1],
  // in radians.
  const float ea = std::exp(-a);
  set_vlast(m, e[0] * std::cos(e[1]) * (1.0f - ea * std::cos(a)),
            e[0] * std::sin(e[1]) * (1.0f - ea * std::sin(a)), 0.0f);
}

void curesv(CurrentModel& m, float X, float Y, float Z, int& IRET) {
  const int nc = static_cast<int>(m.col_first.size());
  // These defaults serve a single column: it is passed twice, with weights 1 and 0.
  int ca = 0;  // columns from 0
  int cb = 0;
  double wa = 1.0;
  double wb = 0.0;
  if (nc > 1) {
    int c = -1;
    for (int j = 0; j < nc; ++j) {
      // Signed distance of the point past the line through column j along its direction; the first
      // value not above zero marks the column ahead. For columns at x = 0, 100 and 200 on the x
      // axis and X = 130, t is 130, 30 and -70, so the point lies between the second and third.
      const float t = (X - m.col_x[j]) * m.col_ny[j] - (Y - m.col_y[j]) * m.col_nx[j];
      if (t <= 0.0f) {
        c = j;
        break;
      }
    }
    if (c == 0) {
      // A point before the first column or past the last takes that column alone, without
      // extrapolation.
      ca = cb = 0;
    } else if (c < 0) {
      ca = cb = nc - 1;
    } else {
      ca = c - 1;
      cb = c;
      const float dx = m.col_x[cb] - m.col_x[ca];
      const float dy = m.col_y[cb] - m.col_y[ca];
      const float L = std::sqrt(dx * dx + dy * dy);
      const float nx = m.seg_nx[ca];
      const float ny = m.seg_ny[ca];
      // Distance of the point from each column along the column's direction.
      auto distance = [&](int col, float h, bool& ok) {
        const float Nx = m.col_nx[col];
        const float Ny = m.col_ny[col];
        const float cr = Nx * ny - Ny * nx;
        // cr is the sine of the angle between the column's direction and the segment's normal, so
        // k is its cosine. Going h / k along the column's direction reaches the point's own offset
        // h from the segment.
        const float k = std::sqrt(1.0f - cr * cr);
        ok = k > 0.0f;
        const float fx = m.col_x[col] + (h / k) * Nx;
        const float fy = m.col_y[col] + (h / k) * Ny;
        return std::sqrt((X - fx) * (X - fx) + (Y - fy) * (Y - fy));
      };
      bool ok_a = L > 0.0f;
      bool ok_b = ok_a;
      float da = 0.0f;
      float db = 0.0f;
      if (ok_a) {
        // Signed offset of the point from the segment, positive on the side of the segment's
        // normal. For columns at (0, 0) and (100, 0) with directions (0, 1), the point (30, 5) has
        // h = 5 and foot points (0, 5) and (100, 5), so da = 30 and db = 70.
        const float h = ((Y - m.col_y[ca]) * dx - (X - m.col_x[ca]) * dy) / L;
        da = distance(ca, h, ok_a);
        db = distance(cb, h, ok_b);
      }
      // Columns on one spot, a direction along the segment or a point on
      // both foot points leave no distance ratio: both columns weigh half.
      if (!ok_a || !ok_b || !(da + db > 0.0f)) {
        wa = wb = 0.5;
      } else {
        // Each column is weighted by the distance to the other, so the nearer one counts more;
        // distances 30 and 70 give 0.7 and 0.3.
        wa = db / (da + db);
        wb = da / (da + db);
      }
    }
  }
  const std::span<const float> pz(m.pz);
  const std::span<const float> pd(m.pdir);
  const std::span<const float> ps(m.pspeed);
  // A column's levels are contiguous, so its tables start at its first point. pspeed holds the
  // vertical components npoints places after the speeds, and that stride still fits after the
  // shift to fa or fb.
  const std::size_t fa = static_cast<std::size_t>(m.col_first[ca]);
  const std::size_t fb = static_cast<std::size_t>(m.col_first[cb]);
  double v[3];
  int ierr = 0;
  INTP2T(pz.subspan(fa), pd.subspan(fa), ps.subspan(fa), m.col_count[ca], pz.subspan(fb),
         pd.subspan(fb), ps.subspan(fb), m.col_count[cb], m.npoints, wa, wb, Z, v, ierr);
  if (ierr != 0) {
    IRET = -51;
    return;
  }
  set_vlast(m, static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

}  // namespace

void CUREVA(float X, float Y, float Z, float T, float& U, float& V, float& W, int& IRET) {
  CurrentModel& m = selvik_model();
  switch (m.KIND) {
    case 1:
      cureun(m);
      break;
    case 2:
      curesh(m, Z, IRET);
      break;
    case 3:
      if (m.igenmet == 1) cureha(m, Z, T, IRET);
      if (m.igenmet == 2) curets(m, Z, T, IRET);
      break;
    case 4:
      cureek(m, Z, IRET);
      break;
    case 5:
      if (m.ipolmet == 1) {
        set_vlast(m, 0.0f, 0.0f, 0.0f);
      } else if (m.ipolmet == 2) {
        curesv(m, X, Y, Z, IRET);
      } else {
        IRET = -5;
      }
      break;
    default:
      IRET = -1;
      return;
  }
  // IRET is only written on failure, so a negative value on entry would also block the copy.
  if (IRET >= 0) {
    U = m.VLAST[0];
    V = m.VLAST[1];
    W = m.VLAST[2];
  }
}

void CURMSG(std::string& MSG1, std::string& MSG2, int ICODE) {
  struct Entry {
    int code;
    const char* a;
    const char* b;
  };
  static constexpr Entry kTable[] = {
      {0, "No error in Selvik", ""},
      {10, "WARNING. Wrong number or type of input data.", "Please check input."},
      {-1, "ERROR. Wrong data card.", "Please check existence and spelling"},
      {-3, "ERROR. Wrong current generation method specified.", "Please check parameter igenmet"},
      {-5, "ERROR. Wrong 3D interpolation method specified.", "Please check parameter ipolmet"},
      {-10, "ERROR. Wrong number or type of input data.", "Please check number and type of input"},
      {-13, "ERROR. Too few spatial points specified", "Please check parameter 'npoints'"},
      {-15, "ERROR. Too few periods specified", "Please check parameter 'nper'"},
      {-17, "ERROR. Too few time-steps specified", "Please check parameter 'ntsteps'"},
      {-51, "ERROR. Error occured while interpolating data.", ""},
      {-89, "ERROR. Wrong number or type of input data.",
       "Please check input. Specify END at end of input."},
      {-99, "ERROR. Error opening file.", "Please check existence of specified file"},
  };
  CurrentModel& m = selvik_model();
  for (const Entry& e : kTable) {
    if (e.code == ICODE) {
      // The texts are kept in the model, and CURREL does not clear them, so they outlast the
      // loading of a new model.
      m.msg1 = fixed_width(e.a, 80);
      m.msg2 = fixed_width(e.b, 80);
      break;
    }
  }
  MSG1 = m.msg1;
  MSG2 = m.msg2;
}

void CUVELO(int /*A1*/, double T, std::span<const double> XYZ, int N, int /*A5*/, float SCALE,
            std::span<double> VEL, int LUNIT, int& IERR) {
  IERR = 0;
  // A negative N counts as no nodes.
  const std::size_t n3 = 3 * static_cast<std::size_t>(std::max(N, 0));
  std::fill_n(VEL.begin(), n3, 0.0);
  const float t = static_cast<float>(T);
  for (std::size_t p = 0; p < n3; p += 3) {
    float u = 0.0f, v = 0.0f, w = 0.0f;
    int iret = 0;
    CUREVA(static_cast<float>(XYZ[p]), static_cast<float>(XYZ[p + 1]),
           static_cast<float>(XYZ[p + 2]), t, u, v, w, iret);
    if (iret < 0) {
      std::string m1, m2;
      CURMSG(m1, m2, iret);
      unit_write(LUNIT, "");
      unit_write(LUNIT, Line().X(7).A("Error message 1 from SELVIK").str());
      unit_write(LUNIT, Line().X(7).A(m1).str());
      unit_write(LUNIT, Line().X(7).A("Error message 2 from SELVIK").str());
      unit_write(LUNIT, Line().X(7).A(m2).str());
      IERR = -3;
      ERRRTN("CUVELO", 7030, LUNIT, IERR);
      return;
    }
    VEL[p] = u;
    VEL[p + 1] = v;
    VEL[p + 2] = w;
  }
  // Scaling comes after the whole loop, so velocities left behind by a failing node are unscaled.
  if (SCALE != 1.0f) {
    for (std::size_t k = 0; k < n3; ++k) VEL[k] *= SCALE;
  }
}

void CURATL(float T, float X, float Y, int N, std::span<float> U, std::span<float> V,
            std::span<float> W, std::span<float> Z, int& IERR) {
  if (N < 1) {
    IERR = -1;
    return;
  }
  CurrentModel& m = selvik_model();
  const int np = m.npoints;
  // Without points there is nothing to evaluate: the arrays and IERR stay as the caller left them.
  if (np < 1) return;
  for (int k = 1; k <= N; ++k) {
    // This test must come first: the uniform model read from a file has one point and no XP to
    // take a depth from.
    if (np == 1) {
      Z[k - 1] = -static_cast<float>(k - 1);
    } else if (N == np) {
      Z[k - 1] = m.xp(k, 3);
    } else if (N == 1) {
      Z[k - 1] = m.xp(1, 3);  // one depth: the highest level, no spacing to divide
    } else {
      const float z1 = m.xp(1, 3);
      const float zn = m.xp(np, 3);
      // Both ends are included. Levels from 0 to -50 with N = 6 give a spacing of 10: 0, -10, and
      // so on to -50.
      Z[k - 1] = z1 - static_cast<float>(k - 1) * (z1 - zn) / static_cast<float>(N - 1);
    }
  }
  // All depths are set before the first evaluation, so Z is complete even when one fails. IERR
  // doubles as the status of CUREVA and has to be 0 on entry, otherwise an old negative value ends
  // the loop at the first depth.
  for (int k = 1; k <= N; ++k) {
    CUREVA(X, Y, Z[k - 1], T, U[k - 1], V[k - 1], W[k - 1], IERR);
    if (IERR < 0) {
      IERR = -1;
      return;
    }
  }
}

void CURNLV(int NMAX, int& N, int& IERR) {
  if (NMAX < 1) {
    IERR = -1;
    return;
  }
  N = std::min(NMAX, selvik_model().npoints);
}

void CURCOL(int N, std::span<float> Z, int NROOM, int& IERR) {
  CurrentModel& m = selvik_model();
  // One point is kept out of this branch because a uniform model may have no XP.
  if (N == m.npoints && N != 1) {
    for (int i = 1; i <= N; ++i) Z[i - 1] = m.xp(i, 3);
  } else if (N == m.npoints && N == 1 && NROOM > 1) {
    Z[0] = 0.0f;
    Z[1] = -10.0f;
  } else {
    IERR = -1;
  }
}

}  // namespace tendra
