#include "environment/waves/wave_utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/splines.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "database/dms_messages.h"

namespace tendra {

float WAVNUM(float PI, float W, float G, float H, int LUNIT) {
  if (W == 0.0f) return 0.0f;
  const float k0 = W * W / G;
  if (2.0f * PI / k0 / H < 0.3f) return k0;
  constexpr int kMaxIterations = 25;
  float k = k0;
  int iterations = kMaxIterations;
  // At depth 0 tanh(kH) is 0 and the Newton step divides by it: no wave
  // number exists, so the failure is reported without iterating.
  if (H != 0.0f) {
    for (int it = 1; it <= kMaxIterations; ++it) {
      const float kh = k * H;
      const float T = kh < 160.0f ? std::tanh(kh) : 1.0f;
      const float knew = k - (k - k0 / T) / (1.0f + k0 * H * (1.0f - T * T) / (T * T));
      if (std::fabs(knew - k) / k < 1.0e-4f) return knew;
      k = knew;
    }
  } else {
    iterations = 0;
  }
  int status = 1;
  ERRRTN("WAVNUM", 1, LUNIT, status);
  PRNVAL("W", W, LUNIT, status);
  PRNVAL("H", H, LUNIT, status);
  PRIIVA("IIT", iterations, LUNIT, status);
  PRNVAL("WN2", k, LUNIT, status);
  return 0.0f;
}

namespace {

// The first position i (1-based) with A(i+1) - A(i) <= 0, or 0.
int first_not_increasing(std::span<const float> A, int n) {
  for (int i = 1; i < n; ++i) {
    if (!(A[i] - A[i - 1] > 0.0f)) return i;
  }
  return 0;
}

void list_arguments(int unit, std::span<const float> A, int n) {
  unit_write(unit, Line().X(7).A("ARGUMENTS NOT IN INCREASING ORDER").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(7).A("ARGUMENTS:").str());
  unit_write(unit, "");
  for (int i = 0; i < n; ++i) unit_write(unit, Line().X(20).E(A[i], 12, 5).str());
}

}  // namespace

void LININT(std::span<const float> Y, std::span<float> YI, std::span<const float> X,
            std::span<const float> XI, int N, int NI, int& ICHECK, int LUNIT, int& IERR) {
  IERR = 0;
  if (ICHECK == 0) {
    if (N < 2) {
      for (int j = 0; j < NI; ++j) YI[j] = Y[0];
      return;
    }
    int label = 0;
    std::span<const float> bad;
    int nbad = 0;
    if (first_not_increasing(X, N) != 0) {
      label = 1011;
      bad = X;
      nbad = N;
    } else if (NI != 1 && first_not_increasing(XI, NI) != 0) {
      label = 1012;
      bad = XI;
      nbad = NI;
    }
    if (label != 0) {
      IERR = -1;
      ERRRTN("LININT", label, LUNIT, IERR);
      list_arguments(LUNIT, bad, nbad);
      return;
    }
  }
  ICHECK = 1;
  int lower = 1;  // the search moves forward only: XI increases within a call
  for (int j = 0; j < NI; ++j) {
    const float t = XI[j];
    if (t < X[0]) {
      YI[j] = Y[0] + (t - X[0]) * (Y[1] - Y[0]) / (X[1] - X[0]);
    } else if (t >= X[N - 1]) {
      YI[j] = Y[N - 1] + (t - X[N - 1]) * (Y[N - 2] - Y[N - 1]) / (X[N - 2] - X[N - 1]);
    } else {
      int h = std::max(lower, 1);
      while (h < N && !(X[h] > t)) ++h;  // X[h] is X(h+1): first X(h+1) > t
      // interval between X(h) and X(h+1), 1-based
      lower = h;
      YI[j] = Y[h - 1] + (t - X[h - 1]) * (Y[h] - Y[h - 1]) / (X[h] - X[h - 1]);
    }
  }
}

namespace {

// Five G10.4 values a line after a leading label.
void print_values(int unit, std::string_view label, int index, std::span<const float> v) {
  unit_write(unit, Line().X(1).A(label).I(index, 5).str());
  Line ln;
  int on_line = 0;
  for (float x : v) {
    ln.G(x, 10, 4);
    if (++on_line == 5) {
      unit_write(unit, ln.str());
      ln.clear();
      on_line = 0;
    }
  }
  if (on_line > 0) unit_write(unit, ln.str());
}

// One interpolation along a line of the table: linear (code 1) or spline.
void interpolate_line(int code, std::span<const float> X, std::span<const float> V, int n,
                      std::span<const float> XI, int ni, std::span<float> out, int unit,
                      int& IERR) {
  IERR = 0;
  if (code == 1) {
    int check = 0;
    LININT(V, out, X, XI, n, ni, check, unit, IERR);
    return;
  }
  std::vector<float> w(2 * static_cast<std::size_t>(n));
  std::vector<float> d(2 * static_cast<std::size_t>(std::max(ni, 1)));
  float s1 = 0.0f;
  float sn = 0.0f;
  SPLIN3(n, n, X, V, w, s1, sn, 1, 0.0f, 0.0f, -1, ni, std::max(ni, 1), XI, out, d, unit, IERR);
}

}  // namespace

void INTPO2(int INTX, int INTY, int NX, int LDZ, std::span<const float> X, int NY,
            std::span<const float> Y, std::span<const float> Z, int NXI, int LDZI,
            std::span<const float> XI, int NYI, std::span<const float> YI, std::span<float> ZI,
            std::span<float> WORK, int KPRI, int LUNIT, int& IERR) {
  IERR = 0;
  if (INTX == 2 || INTX == 4) return;
  if (INTY == 2 || INTY == 4 || (INTX != 1 && INTX != 3) || (INTY != 1 && INTY != 3)) {
    IERR = -1;
    ERRRTN("INTPO2", 1, LUNIT, IERR);
    unit_write(LUNIT, Line().X(7).A("ILLEGAL INTERPOLATION CODE(S):").str());
    unit_write(LUNIT, Line().X(7).A("INTX = ").I(INTX, 2).A("   INTY = ").I(INTY, 2).str());
    return;
  }
  if (KPRI >= 5) {
    for (int j = 1; j <= std::min(NY, 5); ++j) {
      for (int i = 1; i <= std::min(NX, 5); ++i) {
        unit_write(LUNIT, Line()
                              .A(" ITP0 ")
                              .G(X[i - 1], 12, 4)
                              .G(Y[j - 1], 12, 4)
                              .G(Z[static_cast<std::size_t>((j - 1) * LDZ + i - 1)], 12, 4)
                              .str());
      }
    }
  }
  const std::size_t room = static_cast<std::size_t>(std::max(NXI, NYI));
  std::span<float> line = WORK.first(room);
  std::span<float> temp = WORK.subspan(room, static_cast<std::size_t>(NXI) * NY);
  auto failed = [&](int label, int index) {
    ERRRTN("INTPO2", label, LUNIT, IERR);
    unit_write(LUNIT, Line().X(7).A("AT ARGUMENT NO ").I(index, 5).str());
  };
  // Along X, column by column; the results become rows of temp(NY, NXI).
  for (int j = 1; j <= NY; ++j) {
    interpolate_line(INTX, X, Z.subspan(static_cast<std::size_t>((j - 1) * LDZ)), NX, XI, NXI, line,
                     LUNIT, IERR);
    if (IERR != 0) return failed(INTX == 1 ? 61 : 63, j);
    if (KPRI >= 6) {
      print_values(LUNIT, "920 :", j, Z.subspan(static_cast<std::size_t>((j - 1) * LDZ), NX));
      print_values(LUNIT, "930 :", j, line.first(NXI));
    }
    for (int i = 1; i <= NXI; ++i) temp[static_cast<std::size_t>((i - 1) * NY + j - 1)] = line[i - 1];
  }
  // Along Y at each XI.
  for (int i = 1; i <= NXI; ++i) {
    std::span<const float> col = temp.subspan(static_cast<std::size_t>((i - 1) * NY), NY);
    interpolate_line(INTY, Y, col, NY, YI, NYI, line, LUNIT, IERR);
    if (IERR != 0) return failed(INTY == 1 ? 161 : 163, i);
    if (KPRI >= 5) {
      print_values(LUNIT, "940 :", i, col);
      print_values(LUNIT, "950 :", i, line.first(NYI));
    }
    for (int j = 1; j <= NYI; ++j) ZI[static_cast<std::size_t>((j - 1) * LDZI + i - 1)] = line[j - 1];
  }
}

namespace {

// INTPC2 over the whole table.
void intpc2_table(int INTX, int INTY, int NX, int LDZ, std::span<const float> X, int NY,
                  std::span<const float> Y, std::span<const std::complex<float>> Z, int NXI,
                  int LDZI, std::span<const float> XI, int NYI, std::span<const float> YI,
                  std::span<std::complex<float>> ZI, std::span<float> WORK, int KPRI, int LUNIT,
                  int& IERR) {
  IERR = 0;
  const std::size_t nt = static_cast<std::size_t>(NX) * NY;
  const std::size_t no = static_cast<std::size_t>(NXI) * NYI;
  std::span<float> re = WORK.subspan(0, nt);
  std::span<float> im = WORK.subspan(nt, nt);
  std::span<float> mod = WORK.subspan(2 * nt, nt);
  for (int j = 0; j < NY; ++j) {
    for (int i = 0; i < NX; ++i) {
      const std::complex<float> z = Z[static_cast<std::size_t>(j * LDZ + i)];
      const std::size_t k = static_cast<std::size_t>(j * NX + i);
      re[k] = z.real();
      im[k] = z.imag();
      mod[k] = std::sqrt(z.real() * z.real() + z.imag() * z.imag());
    }
  }
  // The three results go to the three output slots of work behind the tables.
  std::vector<float> out(3 * no);
  std::span<float> rest = WORK.subspan(3 * nt);
  std::span<float> parts[3] = {re, im, mod};
  for (int p = 0; p < 3; ++p) {
    INTPO2(INTX, INTY, NX, NX, X, NY, Y, parts[p], NXI, NXI, XI, NYI, YI,
           std::span<float>(out).subspan(p * no, no), rest, KPRI - 4, LUNIT, IERR);
    if (IERR != 0) {
      ERRRTN("INTPC2", 200, LUNIT, IERR);
      return;
    }
  }
  for (int j = 0; j < NYI; ++j) {
    for (int i = 0; i < NXI; ++i) {
      const std::size_t k = static_cast<std::size_t>(j * NXI + i);
      const float r = out[k];
      const float m = out[no + k];
      const float root = std::sqrt(r * r + m * m);
      const float f = root == 0.0f ? 1.0f : out[2 * no + k] / root;
      ZI[static_cast<std::size_t>(j * LDZI + i)] = {r * f, m * f};
    }
  }
}

}  // namespace

void INTPC2(int INTX, int INTY, int NX, int LDZ, std::span<const float> X, int NY,
            std::span<const float> Y, std::span<const std::complex<float>> Z, int NXI, int LDZI,
            std::span<const float> XI, int NYI, std::span<const float> YI,
            std::span<std::complex<float>> ZI, std::span<float> WORK, int KPRI, int LUNIT,
            int& IERR) {
  IERR = 0;
  // Linear in both directions at one YI: only the two columns that bracket
  // YI take part, through the same intervals and formulas as LININT, so the
  // results are those of the whole table. Prints of the table and arguments
  // that fail LININT's checks take the whole way, which reports them.
  if (INTX == 1 && INTY == 1 && NYI == 1 && NX >= 2 && NY >= 2 && KPRI - 4 < 5 &&
      first_not_increasing(X, NX) == 0 && first_not_increasing(Y, NY) == 0 &&
      (NXI == 1 || first_not_increasing(XI, NXI) == 0)) {
    const float t = YI[0];
    int h = 1;  // bracketing columns h and h+1, 1-based
    if (t >= Y[NY - 1]) {
      h = NY - 1;
    } else if (!(t < Y[0])) {
      while (h < NY && !(Y[h] > t)) ++h;
    }
    const float y0 = Y[h - 1], y1 = Y[h];
    const std::complex<float>* c0 = Z.data() + static_cast<std::size_t>((h - 1) * LDZ);
    const std::complex<float>* c1 = c0 + LDZ;
    const bool above_y = t >= y1;
    int lower = 1;
    for (int i = 0; i < NXI; ++i) {
      // LININT's interval along X (the same in both columns) and formula.
      const float x = XI[i];
      const bool above_x = x >= X[NX - 1];
      int k = 0;
      if (above_x) {
        k = NX - 2;
      } else if (!(x < X[0])) {
        int g = std::max(lower, 1);
        while (g < NX && !(X[g] > x)) ++g;
        lower = g;
        k = g - 1;
      }
      // Real part, imaginary part and modulus of entries k and k+1 of the
      // two columns: a(part, column) at k, b(part, column) at k+1.
      const std::complex<float> z[4] = {c0[k], c1[k], c0[k + 1], c1[k + 1]};
      float m[4];
      for (int q = 0; q < 4; ++q) m[q] = std::sqrt(z[q].real() * z[q].real() + z[q].imag() * z[q].imag());
      const float a[6] = {z[0].real(), z[1].real(), z[0].imag(), z[1].imag(), m[0], m[1]};
      const float b[6] = {z[2].real(), z[3].real(), z[2].imag(), z[3].imag(), m[2], m[3]};
      float u[6];
      if (above_x) {
        const float x1 = X[k + 1], dx = X[k] - X[k + 1];
        for (int q = 0; q < 6; ++q) u[q] = b[q] + (x - x1) * (a[q] - b[q]) / dx;
      } else {
        const float x0 = X[k], dx = X[k + 1] - X[k];
        for (int q = 0; q < 6; ++q) u[q] = a[q] + (x - x0) * (b[q] - a[q]) / dx;
      }
      // Along Y between the two columns: u(2p) column h, u(2p+1) column h+1.
      float v[3];
      for (int p = 0; p < 3; ++p) {
        const float lo = u[2 * p], hi = u[2 * p + 1];
        v[p] = above_y ? hi + (t - y1) * (lo - hi) / (y0 - y1) : lo + (t - y0) * (hi - lo) / (y1 - y0);
      }
      const float root = std::sqrt(v[0] * v[0] + v[1] * v[1]);
      const float f = root == 0.0f ? 1.0f : v[2] / root;
      ZI[static_cast<std::size_t>(i)] = {v[0] * f, v[1] * f};
    }
    return;
  }
  intpc2_table(INTX, INTY, NX, LDZ, X, NY, Y, Z, NXI, LDZI, XI, NYI, YI, ZI, WORK, KPRI, LUNIT,
               IERR);
}

}  // namespace tendra
