/*
 * Checks the seven series of an irregular sea at a point (elevation, three velocities, three
 * accelerations) against results worked out another way. SmallSea builds a set of wave components,
 * its reference() sums them line by line in double, and relative_rms measures how far the tested
 * output lies from such a sum. Other tests use a single component, whose ratios and phases are
 * known in closed form, or small hand-computed tables for the column, level and direction helpers.
 * Series q starts at q * N in a flat array.
 */
#include "environment/prestochastic/wave_kinematics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "base/angles.h"
#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"

namespace tendra::wave_kinematics_test {
namespace {

using cd = std::complex<double>;
constexpr int kUnit = 63;

// A small sea on one grid: three wind-sea directions over 40 lines and a
// swell direction over 8 lower lines, none at DC or Nyquist.
struct SmallSea {
  int NF = 129, ND = 4, N = 256;
  float dw = 0.02f, h = 150.0f;
  std::vector<float> th = {0.3f, 0.9f, 1.6f, 4.0f};
  std::vector<float> k;
  std::vector<cfloat> A;
  SmallSea() {
    k.resize(static_cast<std::size_t>(NF));
    for (int n = 0; n < NF; ++n)
      k[static_cast<std::size_t>(n)] =
          n == 0 ? 0.0f : WAVNUM(3.1415927f, static_cast<float>(n) * dw, 9.81f, h, kUnit);
    A.assign(static_cast<std::size_t>(NF * ND), cfloat{});
    for (int j = 0; j < 3; ++j)
      for (int n = 20; n < 60; ++n) {
        // The phase is quadratic in n, so its step differs from line to line, and 1.1 * j keeps
        // the three directions from sharing phases.
        const double a = 0.3 / (1 + 0.1 * n), ph = 0.37 * n * n + 1.1 * j;
        A[static_cast<std::size_t>(j * NF + n)] =
            cfloat(static_cast<float>(a * std::cos(ph)), static_cast<float>(a * std::sin(ph)));
      }
    for (int n = 6; n < 14; ++n)
      A[static_cast<std::size_t>(3 * NF + n)] = cfloat(0.2f * std::cos(2.0f * n), 0.2f * std::sin(2.0f * n));
  }

  // The seven series (2/sqrt(N)) Re sum C exp(i w t), summed in double.
  std::vector<double> reference(double x, double y, double z) const {
    std::vector<double> out(static_cast<std::size_t>(7 * N), 0.0);
    // A point below the floor is lifted to it, which keeps z + h from going negative in the cosh
    // and sinh below.
    z = std::max(z, -static_cast<double>(h));
    for (int n = 1; n < NF - 1; ++n) {
      const double w = n * static_cast<double>(dw), kk = k[static_cast<std::size_t>(n)];
      double fh, fv;
      if (std::numbers::pi / kk < h) {
        fh = fv = w * std::exp(kk * z);
      } else {
        fh = w * std::cosh(kk * (z + h)) / std::sinh(kk * h);
        fv = w * std::sinh(kk * (z + h)) / std::sinh(kk * h);
      }
      std::array<cd, 7> c{};
      for (int j = 0; j < ND; ++j) {
        const double t = th[static_cast<std::size_t>(j)];
        const cfloat a = A[static_cast<std::size_t>(j * NF + n)];
        const cd p = cd(a.real(), a.imag()) *
                     std::exp(cd(0, -kk * (x * std::cos(t) + y * std::sin(t))));
        c[0] += p;
        c[1] += fh * std::cos(t) * p;
        c[2] += fh * std::sin(t) * p;
        // The factor i puts the vertical velocity a quarter period ahead of the elevation, while
        // the horizontal ones share its phase or oppose it.
        c[3] += cd(0, fv) * p;
      }
      // Accelerations are i w times the velocities, entries 4 to 6 from 1 to 3. This has to wait
      // until the direction loop has summed those entries.
      for (int q = 1; q <= 3; ++q) c[static_cast<std::size_t>(q + 3)] = cd(0, w) * c[static_cast<std::size_t>(q)];
      for (int m = 0; m < N; ++m) {
        // Sample m lies at t = 2 pi m / (N dw), so w t becomes 2 pi n m / N and dw drops out.
        const cd e = std::exp(cd(0, 2 * std::numbers::pi * n * m / N));
        for (int q = 0; q < 7; ++q)
          out[static_cast<std::size_t>(q * N + m)] += 2 / std::sqrt(double(N)) * (c[static_cast<std::size_t>(q)] * e).real();
      }
    }
    return out;
  }
};

// Root of the summed squared error over the summed squared reference for series q. Samples of got
// beyond that series are ignored. A reference series of zeros gives no usable ratio, so expected
// zeros have to be compared directly instead.
double relative_rms(const std::vector<float>& got, const std::vector<double>& want, int q, int N) {
  double e = 0, r = 0;
  for (int m = 0; m < N; ++m) {
    const double w = want[static_cast<std::size_t>(q * N + m)];
    e += std::pow(got[static_cast<std::size_t>(q * N + m)] - w, 2);
    r += w * w;
  }
  return std::sqrt(e / r);
}

TEST(WaveKinematics, SevenSeriesEqualTheDirectSum) {
  const SmallSea s;
  const std::vector<std::array<float, 3>> points = {
      {0, 0, 0}, {350, -300, -15}, {-100, 400, -60}, {480, 10, -149}, {-20, -30, -5}};
  for (const auto& p : points) {
    // Starting from -7 makes a sample that was left unwritten show up as a large error.
    std::vector<float> out(static_cast<std::size_t>(7 * s.N), -7.0f);
    // WKQAV1B is expected to hand ierr back as it got it, so the start value is one that a reset
    // to 0 would change.
    int ierr = 5;
    WKQAV1B(s.NF, s.ND, s.dw, s.th, s.k, p[0], p[1], p[2], s.A, out, s.h, kUnit, ierr);
    EXPECT_EQ(ierr, 5);
    const auto ref = s.reference(p[0], p[1], p[2]);
    for (int q = 0; q < 7; ++q)
      EXPECT_LE(relative_rms(out, ref, q, s.N), 1e-4) << "series " << q << " at z " << p[2];
    std::vector<float> eta(static_cast<std::size_t>(s.N + 2), -7.0f);
    WKQAV0B(s.NF, s.ND, s.dw, s.th, s.k, p[0], p[1], p[2], s.A, eta, s.h, kUnit, ierr);
    EXPECT_LE(relative_rms(eta, ref, 0, s.N), 1e-4);
  }
}

// With the point on a level and a sea of tiny amplitude the column carried
// with the surface gives the series at the point's own depth.
TEST(WaveKinematics, LevelColumnThroughThePointGivesTheSameSeries) {
  SmallSea s;
  // At 1e-4 of the amplitude the surface movement is negligible next to level spacings of 5 and
  // more, so carrying the column with it changes nothing the tolerance would see. The depth -10 is
  // itself a level in zl, so interpolation between levels adds hardly any error either.
  for (auto& a : s.A) a *= 1e-4f;
  const std::vector<float> zl = {0, -5, -10, -20, -40};
  for (int istr : {1, 2}) {
    std::vector<float> one(static_cast<std::size_t>(7 * s.N)), col(one.size());
    // Both calls share ierr. WKQAV1B leaves it alone, as the test above requires, so the final 0
    // has to come from WKQAV2B.
    int ierr = 3;
    WKQAV1B(s.NF, s.ND, s.dw, s.th, s.k, 30, -40, -10, s.A, one, s.h, kUnit, ierr);
    WKQAV2B(s.NF, s.ND, s.dw, s.th, s.k, 30, -40, -10, s.A, istr, zl, 5, s.h, col, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<double> ref(one.begin(), one.end());
    for (int q = 0; q < 7; ++q) EXPECT_LE(relative_rms(col, ref, q, s.N), 1e-3) << q;
  }
}

TEST(WaveKinematics, PointAtTheFloorGetsZeros) {
  const SmallSea s;
  // The start value 4 means the zeros must be written by WKFFT. They are required in all seven
  // series, the elevation included.
  std::vector<float> out(static_cast<std::size_t>(7 * s.N), 4.0f);
  int idifr = 0, ierr = 0;
  WKFFT(s.NF, s.ND, s.dw, s.th, s.k, 0, 0, -s.h, s.A, 1, 1.0f, s.h, 1.0f, out, 1, DiffractedSea{},
        idifr, 7, 0.0f, kUnit, ierr);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(ierr, 0);
}

TEST(WaveKinematics, SingleComponentPhasesAndRatios) {
  // theta = 0, one line n = 8 in deep water at z = -3: u = Fh eta, v = 0,
  // w a quarter period ahead, a_x = du/dt.
  const int NF = 33, N = 64, n = 8;
  const float dw = 0.1f, h = 1000.0f, z = -3.0f;
  std::vector<float> th = {0.0f}, k(NF);
  for (int i = 0; i < NF; ++i) k[static_cast<std::size_t>(i)] = float(i) * dw * float(i) * dw / 9.81f;
  std::vector<cfloat> A(NF);
  A[n] = cfloat(0.7f, 0.2f);
  std::vector<float> out(7 * N);
  int ierr = 0;
  WKQAV1B(NF, 1, dw, th, k, 0, 0, z, A, out, h, kUnit, ierr);
  const float w = n * dw, f = w * std::exp(k[n] * z);
  for (int m = 0; m < N; ++m) {
    // The period is N / n = 8 samples, so a quarter is 2. The index may wrap because the series
    // repeats after N samples.
    const float eta = out[m], lag = out[(m + N / (4 * n)) % N];  // a quarter period later
    EXPECT_NEAR(out[N + m], f * eta, 1e-5f);
    EXPECT_NEAR(out[2 * N + m], 0.0f, 1e-6f);
    EXPECT_NEAR(out[3 * N + m], f * lag, 1e-5f);
    // a_x = du/dt = w * f * (eta a quarter period later).
    EXPECT_NEAR(out[4 * N + m], w * f * lag, 1e-5f);
  }
}

TEST(Wkzint, ColumnCarriedWithTheSurface) {
  struct Case {
    int istr;
    float d, eta, z;
    std::vector<float> zl, v;
    float want;
  };
  // Code 2 shifts the levels by eta, so the lookup depth is z - eta: -49.5 - 0.5 = -50 gives 20.
  // Code 1 looks up d (z - eta) / (d + eta): 100 * -50.5 / 101 = -50 gives 20 too, and z = -100
  // maps to itself. Above the surface the top value is kept. In the fifth row -25.5 + 0.5 = -25
  // lies halfway between 10 and 20.
  const std::vector<Case> cases = {
      {2, 100, 0.5f, -49.5f, {0, -50, -100}, {10, 20, 30}, 20},   // moved up 0.5
      {1, 100, 1.0f, -49.5f, {0, -50, -100}, {10, 20, 30}, 20},   // -50 stretched to -49.5
      {1, 100, 1.0f, -100.0f, {0, -50, -100}, {10, 20, 30}, 30},  // floor stays
      {1, 100, 1.0f, 5.0f, {0, -50, -100}, {10, 20, 30}, 10},     // above the crest
      {2, 100, -0.5f, -25.5f, {0, -50, -100}, {10, 20, 30}, 15},
      {2, 100, 0.3f, -7.0f, {-2}, {42}, 42},                       // single level
  };
  for (const auto& c : cases) {
    const int nz = static_cast<int>(c.zl.size());
    std::vector<float> y(static_cast<std::size_t>(4 * nz)), eta = {c.eta, c.eta}, out(2);
    // Each level takes four floats in y, of which the first two hold the time steps. Both get the
    // same value, so the two results must agree exactly.
    for (int l = 0; l < nz; ++l) y[static_cast<std::size_t>(4 * l)] = y[static_cast<std::size_t>(4 * l + 1)] = c.v[static_cast<std::size_t>(l)];
    WKZINT(c.istr, c.d, eta, y, 2, nz, c.zl, c.z, out);
    EXPECT_NEAR(out[0], c.want, 1e-4f) << c.istr << " " << c.z;
    EXPECT_EQ(out[1], out[0]);
  }
}

TEST(Lintab, InsideAndOutsideADescendingTable) {
  // The slope is -0.2 per unit of depth coordinate, and the end segment is extended on both sides:
  // 1 + 0.2 * 15 = 4 below the table and 1 - 0.2 * 5 = 0 above it, where WKZINT would hold the top
  // value.
  const std::vector<float> zw = {0, -10}, v = {1, 3};
  float r = 0;
  LINTAB(zw, v, 2, -5, r);
  EXPECT_FLOAT_EQ(r, 2.0f);
  LINTAB(zw, v, 2, -15, r);
  EXPECT_FLOAT_EQ(r, 4.0f);
  LINTAB(zw, v, 2, 5, r);
  EXPECT_FLOAT_EQ(r, 0.0f);
}

TEST(Chkdir, OutsideStepsAndTheTurnBelowZero) {
  std::vector<float> neg, pos;
  for (int i = 0; i <= 12; ++i) neg.push_back(-3.0f + 0.5f * i);
  for (int i = 0; i <= 6; ++i) pos.push_back(0.5f * i);
  struct Case {
    std::vector<float> table;
    float dir, dmax;
    int ierr;
    float dir_after;
    std::string first;
  };
  // The table from -3 to 3 does not reach 6.0 but does hold 6.0 - 2 pi = -0.283, so the direction
  // is turned. The table from 0 to 3 holds neither, and the direction comes back unchanged. A step
  // of 1 is accepted although it exceeds dmax = 0.785; a step of 2 is refused for a direction
  // midway but accepted for one that is itself a table entry.
  const std::vector<Case> cases = {
      {neg, 6.0f, 0.7853982f, 0, 6.0f - 6.2831855f, ""},
      {pos, 6.0f, 0.7853982f, -1, 6.0f, "     *** ERROR, ITERPOLATION OUTSIDE DIRECTION ARRAY"},
      {{0, 1}, 0.5f, 0.7853982f, 0, 0.5f, ""},
      {{0, 2}, 1.0f, 0.7853982f, -1, 1.0f, "     *** ERROR, STEPS IN DIRECTION ARRAY TOO LARGE"},
      {{0, 2}, 2.0f, 0.7853982f, 0, 2.0f, ""},
  };
  for (const auto& c : cases) {
    UnitCapture out(kUnit);
    // CHKDIR may change the direction in place, so it gets a copy and the case keeps its input for
    // the messages.
    float dir = c.dir;
    int ierr = 0;
    CHKDIR(static_cast<int>(c.table.size()), c.table, dir, 1e-5f, c.dmax, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.dir;
    EXPECT_FLOAT_EQ(dir, c.dir_after);
    const auto lines = out.lines();
    if (c.ierr == 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      bool found = false;
      for (const auto& l : lines) found = found || l == c.first;
      EXPECT_TRUE(found) << c.first;
    }
  }
}

TEST(KinematicsLevels, UniformGradedAndDeepColumns) {
  std::array<float, 19> zl{};
  int nz = 0;
  // The column reaches 5 * 0.5 below z = -1, to -3.5, and is cut off at the surface above. Eight
  // equal steps of 3.5 / 8 = 0.4375 give nine levels.
  kinematics_levels(3, -1.0f, 0.5f, 100.0f, 2.0f, zl, nz);
  ASSERT_EQ(nz, 9);
  for (int l = 0; l < 9; ++l) EXPECT_NEAR(zl[static_cast<std::size_t>(l)], -0.4375f * l, 1e-6f);
  kinematics_levels(3, -1.0f, 0.5f, 100.0f, 40.0f, zl, nz);
  // lh is half the wavelength for wave number 40, about 0.0785. It is shorter than 0.4375, so the
  // steps start at lh and grow by r, about 1.24; eight growths bring them to 0.4375, where they
  // stay. For wave number 2 half a wavelength is 1.57 and no grading was needed.
  const float lh = 0.5f * 6.2831855f / 40.0f, r = std::pow(0.4375f / lh, 0.125f);
  EXPECT_EQ(zl[0], 0.0f);
  EXPECT_FLOAT_EQ(zl[1], -lh);
  for (int l = 2; l < 10; ++l)
    EXPECT_NEAR(zl[l - 1] - zl[l], r * (zl[l - 2] - zl[l - 1]), 1e-5f) << l;
  ASSERT_GE(nz, 11);
  for (int l = 10; l < nz; ++l) EXPECT_NEAR(zl[l - 1] - zl[l], 0.4375f, 1e-5f);
  // The last level must reach -3.5 and may pass it, but the one before must still lie above. Nine
  // graded steps end near -1.94 and four uniform ones follow, which makes 14 levels.
  EXPECT_LE(zl[nz - 1], -3.5f + 1e-5f);
  if (nz > 11) {
    EXPECT_GT(zl[nz - 2], -3.5f);
  }
  // Code 2 at half depth: spread sigma/2, column wholly under the surface.
  kinematics_levels(2, -50.0f, 0.5f, 100.0f, 1.0f, zl, nz);
  ASSERT_EQ(nz, 9);
  // At half depth the spread 0.5 is halved to 0.25, so the column runs 5 * 0.25 = 1.25 to either
  // side of -50.
  EXPECT_FLOAT_EQ(zl[0], -48.75f);
  EXPECT_FLOAT_EQ(zl[8], -51.25f);
}

TEST(WtrUndirc, OneTransferDirection) {
  const std::vector<float> dirt = {0.2f}, frqt = {0.5f, 1.5f};
  const std::vector<cfloat> t = {cfloat(2, 0), cfloat(2, 0)};
  const std::vector<float> dirs = {0.195f, 0.205f}, dww = {0.5f, 0.5f};
  // Direction runs fastest, so the first pair belongs to the first frequency. Each output sums its
  // pair times the table value: 2 (1 + i) = 2 + 2i and 2 (3 + 0) = 6. Equal table values make the
  // frequency interpolation irrelevant.
  const std::vector<cfloat> a = {cfloat(1, 0), cfloat(0, 1), cfloat(3, 0), cfloat(0, 0)};
  std::vector<cfloat> w(2);
  int ierr = 0;
  WTR_UNDIRC(2, dirs, 2, dww, a, 1, dirt, 2, frqt, t, w, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(w[0], cfloat(2, 2));
  EXPECT_EQ(w[1], cfloat(6, 0));
  UnitCapture out(kUnit);
  // 0.195 and 0.205 were close enough to the only table direction 0.2; 0.3 is not, and the call is
  // refused.
  const std::vector<float> bad = {0.2f, 0.3f};
  WTR_UNDIRC(2, bad, 2, dww, a, 1, dirt, 2, frqt, t, w, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "     COEFFICENTS ARE GIVEN FOR DIRECTION  0.200     ONLY");
}

// Transfer tables made from the undisturbed Airy transfer functions on the
// component frequencies and the directions relative to the vessel reproduce
// the undisturbed series, the vessel at the origin or moved and turned.
TEST(DiffractedKinematics, AiryTransferTablesReproduceTheUndisturbedSeries) {
  const SmallSea s;
  struct Case {
    float xv, yv, psi;
  };
  for (const Case c : {Case{0, 0, 0}, Case{40, -25, 0.5f}, Case{-300, 200, 2.2f}}) {
    // The point in the vessel's axes and globally.
    const float xr = 120.0f, yr = -75.0f, z = -12.0f;
    const float x = c.xv + xr * std::cos(c.psi) - yr * std::sin(c.psi);
    const float y = c.yv + xr * std::sin(c.psi) + yr * std::cos(c.psi);
    const int lo = 6, hi = 59, nft = hi - lo + 1, ndt = 4;
    std::vector<float> dirt;
    for (float t : s.th) dirt.push_back(ANGRED(t - c.psi));
    // Taking off psi and reducing the angle can change the order of the directions, so the table
    // is sorted again.
    std::sort(dirt.begin(), dirt.end());
    std::vector<float> data = {xr, yr, z};
    for (int n = lo; n <= hi; ++n) data.push_back(static_cast<float>(n) * s.dw);
    data.insert(data.end(), dirt.begin(), dirt.end());
    // One-based position of the first block. Three coordinates, 54 frequencies and 4 directions
    // fill 61 floats, so it is 62, and each block takes nb = 432 floats.
    const int blocks = static_cast<int>(data.size()) + 1;
    const int nb = 2 * ndt * nft;
    data.resize(data.size() + static_cast<std::size_t>(7 * nb));
    // Block order in the data: elevation, u, v, w, ax, ay, az.
    for (int f = 0; f < nft; ++f) {
      const int n = lo + f;
      const double w = n * static_cast<double>(s.dw), kk = s.k[static_cast<std::size_t>(n)];
      double fh, fv;
      if (std::numbers::pi / kk < s.h) {
        fh = fv = w * std::exp(kk * z);
      } else {
        fh = w * std::cosh(kk * (z + s.h)) / std::sinh(kk * s.h);
        fv = w * std::sinh(kk * (z + s.h)) / std::sinh(kk * s.h);
      }
      for (int d = 0; d < ndt; ++d) {
        const double t = dirt[static_cast<std::size_t>(d)];
        const cd e = std::exp(cd(0, -kk * (xr * std::cos(t) + yr * std::sin(t))));
        const std::array<cd, 7> v = {e, fh * std::cos(t) * e, fh * std::sin(t) * e,
                                     cd(0, fv) * e, cd(0, w) * fh * std::cos(t) * e,
                                     cd(0, w) * fh * std::sin(t) * e, cd(0, w) * cd(0, fv) * e};
        for (int q = 0; q < 7; ++q) {
          // Within a block direction runs fastest and each value is a real and imaginary pair. For
          // q = 0, f = 1 and d = 2 the zero-based index is 61 + 2 * (4 + 2) = 73.
          const std::size_t p = static_cast<std::size_t>(blocks - 1 + q * nb + 2 * (f * ndt + d));
          data[p] = static_cast<float>(v[static_cast<std::size_t>(q)].real());
          data[p + 1] = static_cast<float>(v[static_cast<std::size_t>(q)].imag());
        }
      }
    }
    // Twelve integers per transfer function: start, frequency count, direction count, positions of
    // u, v, w, elevation and the three accelerations, then point and vessel number. The elevation
    // block comes first in the data but seventh here, so the positions do not have to increase.
    const std::vector<std::int32_t> idir = {
        1,      nft,    ndt, blocks + nb, blocks + 2 * nb, blocks + 3 * nb, blocks, blocks + 4 * nb,
        blocks + 5 * nb, blocks + 6 * nb, 1, 1};
    // The wind sea and swell in their own layout, direction fastest, then
    // referred to the vessel.
    std::vector<cfloat> aw, as;
    // Here direction runs fastest within a frequency, the transpose of the order in SmallSea::A.
    for (int n = 20; n < 60; ++n)
      for (int j = 0; j < 3; ++j) aw.push_back(s.A[static_cast<std::size_t>(j * s.NF + n)]);
    for (int n = 6; n < 14; ++n) as.push_back(s.A[static_cast<std::size_t>(3 * s.NF + n)]);
    std::vector<float> wdir = {s.th[0], s.th[1], s.th[2]}, sdir = {s.th[3]};
    const std::vector<float> wwasp = {s.dw, 20 * s.dw, 0.0f, 6 * s.dw, 0.0f, 0.0f};
    int ierr = 0;
    INI_DIFWAV(9.81f, s.h, wwasp, c.xv, c.yv, c.psi, 40, 3, wdir, 8, 1, sdir, aw, as, ndt, dirt,
               kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<std::int32_t> ipref = {1, 1}, irefl = {1};
    // Filled only after INI_DIFWAV, so that the sea takes the directions and amplitudes as
    // referred to the vessel.
    DiffractedSea sea;
    sea.NDW = 3;
    sea.NDS = 1;
    sea.NFW = 40;
    sea.NFS = 8;
    sea.N1W1 = 20;
    sea.N1S1 = 6;
    sea.WW0 = 20 * s.dw;
    sea.WS0 = 6 * s.dw;
    sea.WDIR = wdir;
    sea.SDIR = sdir;
    sea.AW = aw;
    sea.AS = as;
    sea.NDIRT = ndt;
    sea.NFRQT = nft;
    sea.IDIR = idir;
    sea.DATA = data;
    sea.NTF = 1;
    sea.IPREF = ipref;
    sea.IREFL = irefl;
    sea.IPOINT = 1;
    sea.NKP = 1;
    std::vector<float> want(static_cast<std::size_t>(7 * s.N)), got(want.size());
    int idifr = 0;
    WKFFT(s.NF, s.ND, s.dw, s.th, s.k, x, y, z, s.A, 1, 1.0f, s.h, 1.0f, want, 1, sea, idifr, 7,
          c.psi, kUnit, ierr);
    idifr = 1;
    WKFFT(s.NF, s.ND, s.dw, s.th, s.k, x, y, z, s.A, 1, 1.0f, s.h, 1.0f, got, 1, sea, idifr, 7,
          c.psi, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // Matching series alone would not show that the tables were used, since ignoring them would
    // match as well; the returned idifr is therefore checked too.
    EXPECT_EQ(idifr, 2);
    const std::vector<double> ref(want.begin(), want.end());
    for (int q = 0; q < 7; ++q)
      EXPECT_LE(relative_rms(got, ref, q, s.N), 2e-5) << q << " psi " << c.psi;
  }
}

// One component: the column carried with the surface reproduces the regular
// Airy wave with Wheeler stretching (code 2) and the moved profile (code 3).
TEST(WaveKinematics, OneComponentMatchesTheRegularWave) {
  const int NF = 33, N = 64, n = 6;
  const float dw = 6.2831855f / 60.0f, h = 200.0f, amp = 1.0f, beta = 0.5f;
  const float x = 20.0f, y = 10.0f, z = -3.0f;
  std::vector<float> k(NF), th = {beta};
  for (int i = 0; i < NF; ++i) k[static_cast<std::size_t>(i)] = WAVNUM(3.1415927f, i * dw, 9.81f, h, kUnit);
  std::vector<cfloat> A(NF);
  // The factor -i turns the cosine into a sine, and sqrt(N) / 2 cancels the 2 / sqrt(N) of the
  // series. With N = 64 the component is -4i and the elevation is amp * sin(w t - k (x cos beta +
  // y sin beta)).
  A[n] = cfloat(0.0f, -std::sqrt(float(N)) / 2.0f * amp);
  const float w = n * dw;
  std::vector<float> par(32, 0.0f);
  par[0] = 6.2831855f / w;
  par[1] = w;
  par[2] = amp;
  par[4] = k[n];
  par[30] = std::cos(beta);
  par[31] = std::sin(beta);
  for (int code : {2, 3}) {
    std::vector<float> out(7 * N);
    int idifr = 0, ierr = 0;
    // amp / sqrt(2) is the standard deviation of a sine of amplitude amp.
    WKFFT(NF, 1, dw, th, k, x, y, z, A, code, amp / std::sqrt(2.0f), h, k[n], out, 1,
          DiffractedSea{}, idifr, 7, 0.0f, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::int32_t> ictrl(10, 0);
    ictrl[5] = 1;
    ictrl[6] = code;
    for (int m = 0; m < N; ++m) {
      // Sample times must match the series: 60 s over 64 samples gives 0.9375 s per step.
      const double t = m * 6.283185307179586 / (N * dw);
      std::vector<double> xyz = {x, y, z}, vel(3), acc(3), eta(1);
      REGWAV(xyz, t, ictrl, par, vel, acc, eta, h, 1, kUnit, ierr);
      EXPECT_NEAR(out[m], eta[0], 1e-4) << m;
      for (int c = 0; c < 3; ++c) {
        // The tolerance scales with the size of the quantity, w * amp for velocities and w^2 * amp
        // for accelerations.
        EXPECT_NEAR(out[(1 + c) * N + m], vel[c], 3e-4 * w * amp) << code << " v" << c << " " << m;
        EXPECT_NEAR(out[(4 + c) * N + m], acc[c], 3e-4 * w * w * amp) << code << " a" << c << " " << m;
      }
    }
  }
}

}  // namespace
}  // namespace tendra::wave_kinematics_test
