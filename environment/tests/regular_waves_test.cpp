// Regular waves: the dispersion relation, Airy kinematics against the closed
// forms and the fifth-order Stokes wave against the free-surface conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::regular_waves_test {
namespace {

using Lines = std::vector<std::string>;
// Single precision on purpose: the constants go to the float routines, and the exact comparisons
// on WAVNUM results need the expected value worked out in float too.
constexpr float kPi = 3.1415927f;
constexpr float kG = 9.81f;
constexpr double kTwoPi = 6.283185307179586;

using tendra::test::wave_number;

// Works backwards from a chosen kh: the relation gives w directly, and WAVNUM has to recover k
// from it. Multiplying by 1.25 spaces the 35 samples evenly on a log scale, the last near kh =
// 19.7.
TEST(Wavnum, MatchesTheDispersionRelationFromShallowToDeepWater) {
  const double h = 50.0;
  for (double kh = 0.01; kh <= 20.0; kh *= 1.25) {
    const double k = kh / h;
    const double w = std::sqrt(kG * k * std::tanh(kh));
    const float got = WAVNUM(kPi, static_cast<float>(w), kG, static_cast<float>(h), 6);
    // The oracle gets w after the same rounding to float as WAVNUM, so the ratio compares two
    // solutions for one frequency and the rounding of the input cancels.
    const double want = wave_number(static_cast<float>(w), kG, h);
    EXPECT_NEAR(got / want, 1.0, 1e-4) << "kh = " << kh;
  }
}

TEST(Wavnum, DeepAndShallowLimits) {
  // Deep: the deep-water wavelength below 0.3 depths gives w*w/g exactly.
  EXPECT_EQ(WAVNUM(kPi, 2.0f, kG, 100.0f, 6), 2.0f * 2.0f / kG);
  // A negative depth must give the deep-water result. The wavelength here is about 15.4 m, so a
  // depth of +10 would fail the 0.3 depth criterion (3 m) and could not be expected to match
  // exactly.
  EXPECT_EQ(WAVNUM(kPi, 2.0f, kG, -10.0f, 6), 2.0f * 2.0f / kG);
  EXPECT_EQ(WAVNUM(kPi, 0.0f, kG, 100.0f, 6), 0.0f);
  // Shallow: k -> w/sqrt(g h).
  const float h = 10.0f;
  // Gives kh of about 0.01, where the shallow limit is off by roughly kh*kh/6 = 1.7e-5, inside the
  // 1e-4 tolerance.
  const float w = 0.01f;
  EXPECT_NEAR(WAVNUM(kPi, w, kG, h, 6) / (w / std::sqrt(kG * h)), 1.0, 1e-4);
}

// The last argument of WAVNUM is the output unit, so it must equal the unit captured here. The
// printed WN2 is w*w/g = 1/9.81, and IIT = 0 goes with the early return.
TEST(Wavnum, DepthZeroWarnsAndGivesZero) {
  UnitCapture out(71);
  const float k = WAVNUM(kPi, 1.0f, kG, 0.0f, 71);
  EXPECT_EQ(k, 0.0f);
  EXPECT_EQ(out.lines(),
            (Lines{"", "   *** WARNING FROM ROUTINE - WAVNUM -      ***",
                   "   *** AT OR NEAR LABEL    1, IERR =    1   ***", "",
                   "       W      :  1.00000E+00", "       H      :  0.00000E+00",
                   "          IIT :        0", "       WN2    :  1.01937E-01"}));
}

// Airy parameters and control words for a wave of period T, amplitude A,
// direction beta in depth h.
struct AiryWave {
  // Zero-based. Entry 5 selects the theory (1 Airy, 2 Stokes), entry 6 the stretching code, and
  // entry 8 carries the deep-water flag from STOKE5 in the Stokes test.
  std::array<std::int32_t, 9> ctrl{};
  // Entries 0 to 4 hold the Airy values, 5 to 29 are five blocks of five for the STOKE5 results,
  // and 30 and 31 hold the direction cosines. Entries 5 to 29 stay zero for an Airy wave.
  std::array<float, 32> par{};
  float h;
  AiryWave(float T, float A, float beta, float h_, int stretch) : h(h_) {
    ctrl[5] = 1;
    ctrl[6] = stretch;
    par[0] = T;
    par[1] = 2.0f * kPi / T;
    par[2] = A;
    par[3] = beta;
    // Needs par[1] and the member h, so both must be set before this line.
    par[4] = WAVNUM(kPi, par[1], kG, h, 6);
    par[30] = std::cos(beta);
    par[31] = std::sin(beta);
  }
  struct Result {
    double eta;
    std::array<double, 3> v, a;
  };
  Result at(double x, double y, double z, double t) const {
    const double p[3] = {x, y, z};
    Result r{};
    int ierr = 0;
    REGWAV(p, t, ctrl, par, r.v, r.a, std::span<double>(&r.eta, 1), h, 1, 6, ierr);
    // A non-fatal check, since a function that returns a value cannot use ASSERT_EQ. After a
    // failure the caller still gets r, which starts at zero.
    EXPECT_EQ(ierr, 0);
    return r;
  }
};

TEST(RegwavAiry, AgreesWithTheClosedFormsBelowTheSurface) {
  // With T = 9 s, kh is about 1.6 at 30 m and 9.9 at 200 m, so the two depths fall on either side
  // of the kh = pi switch between the hyperbolic and exponential depth factors.
  for (float h : {30.0f, 200.0f}) {
    const AiryWave wave(9.0f, 1.5f, 0.5f, h, 1);
    const double w = wave.par[1], A = wave.par[2], k = wave.par[4];
    const bool deep = k * h > kPi;
    for (double z : {-1.0, -7.0, -25.0}) {
      for (double t : {0.0, 1.3, 4.0}) {
        const double x = 12.0, y = -4.0;
        // The phase falls with time, so the wave travels along beta. At the origin the elevation
        // is -A sin(-wt) = A sin(wt): zero at t = 0, then rising.
        const double th = k * (x * std::cos(0.5) + y * std::sin(0.5)) - w * t;
        const double fc = deep ? std::exp(k * z) : std::cosh(k * (z + h)) / std::sinh(k * h);
        const double fs = deep ? std::exp(k * z) : std::sinh(k * (z + h)) / std::sinh(k * h);
        const auto r = wave.at(x, y, z, t);
        const double tol = 2e-5 * w * w * A * 10;
        EXPECT_NEAR(r.eta, -A * std::sin(th), 1e-5);
        EXPECT_NEAR(r.v[0], -w * A * fc * std::sin(th) * std::cos(0.5), tol);
        EXPECT_NEAR(r.v[1], -w * A * fc * std::sin(th) * std::sin(0.5), tol);
        EXPECT_NEAR(r.v[2], w * A * fs * std::cos(th), tol);
        EXPECT_NEAR(r.a[0], w * w * A * fc * std::cos(th) * std::cos(0.5), tol);
        EXPECT_NEAR(r.a[2], w * w * A * fs * std::sin(th), tol);
      }
    }
  }
}

TEST(RegwavAiry, HorizontalVelocityInPhaseWithElevationVerticalAQuarterPeriodAhead) {
  const AiryWave wave(8.0f, 1.0f, 0.0f, 30.0f, 1);
  const double T = wave.par[0];
  // u(t)/eta(t) and w(t)/eta(t + T/4) are the same positive constants at
  // every instant: the amplitude factors of the depth functions.
  const double k = wave.par[4], w = wave.par[1], h = 30.0, z = -2.0;
  const double fc = std::cosh(k * (z + h)) / std::sinh(k * h);
  const double fs = std::sinh(k * (z + h)) / std::sinh(k * h);
  for (double t = 0.05; t < T; t += 0.7) {
    const auto now = wave.at(3.0, 0.0, z, t);
    // A quarter period lowers the phase by pi/2, which turns -A sin(th) into A cos(th), the shape
    // of the vertical velocity. Comparing products instead of ratios avoids dividing by an
    // elevation near zero.
    const auto later = wave.at(3.0, 0.0, z, t + T / 4);
    EXPECT_NEAR(now.v[0], w * fc * now.eta, 2e-5);
    EXPECT_NEAR(now.v[2], w * fs * later.eta, 2e-5);
  }
}

TEST(RegwavAiry, AccelerationsAreTheTimeDerivativesOfTheVelocities) {
  for (int code : {1, 4}) {
    const AiryWave wave(7.0f, 1.2f, 1.0f, 40.0f, code);
    // The central difference has a truncation error of about 1e-5 here, far below the 2e-3
    // tolerance. The point stays fixed in space, so any change of the mapped depth with the moving
    // surface is part of the derivative.
    const double dt = 1e-2;
    for (double t : {0.4, 2.2, 5.1}) {
      const auto m = wave.at(5.0, 2.0, -3.0, t - dt);
      const auto c = wave.at(5.0, 2.0, -3.0, t);
      const auto p = wave.at(5.0, 2.0, -3.0, t + dt);
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(c.a[j], (p.v[j] - m.v[j]) / (2 * dt), 2e-3) << "code " << code << " j " << j;
      }
    }
  }
}

TEST(RegwavAiry, StretchingCodesMapTheWaterColumn) {
  const float h = 40.0f;
  const AiryWave code1(7.0f, 1.2f, 0.0f, h, 1);
  const AiryWave code2(7.0f, 1.2f, 0.0f, h, 2);
  const AiryWave code3(7.0f, 1.2f, 0.0f, h, 3);
  const double x = 3.0, t = 1.0;
  // The three waves differ only in stretching code, so this elevation, about 0.73 m, serves for
  // all of them.
  const double eta = code1.at(x, 0, -1, t).eta;
  // Code 2 maps the sea bed to itself and the surface to z' = 0.
  const auto bed1 = code1.at(x, 0, -h, t);
  const auto bed2 = code2.at(x, 0, -h, t);
  const auto top1 = code1.at(x, 0, 0.0, t);
  // Sampled at the instantaneous surface, about 0.73 m above still water, and compared with the
  // unstretched wave at z = 0.
  const auto top2 = code2.at(x, 0, eta, t);
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(bed2.v[j], bed1.v[j], 1e-5);
    EXPECT_NEAR(top2.v[j], top1.v[j], 1e-5);
  }
  // Code 3 evaluates at z - eta.
  const auto c3 = code3.at(x, 0, -5.0, t);
  // With eta near 0.73 m, code 3 at z = -5 must equal code 1 at about z = -5.73.
  const auto c1 = code1.at(x, 0, -5.0 - eta, t);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(c3.v[j], c1.v[j], 1e-5);
}

TEST(RegwavAiry, PointsBelowTheCutHaveNoKinematics) {
  // Deep water: the cut is one wavelength down.
  const AiryWave wave(6.0f, 1.0f, 0.0f, 500.0f, 1);
  // About 56 m for this 6 s wave, far less than the 500 m depth.
  const double L = 2.0 * kPi / wave.par[4];
  const auto at_cut = wave.at(0.0, 0.0, -static_cast<float>(L), 0.3);
  const auto below = wave.at(0.0, 0.0, -static_cast<float>(L) - 0.01, 0.3);
  // One wavelength down the decay factor is exp(-2 pi), about 0.002, so the velocity is small but
  // not zero. The exact zeros 1 cm lower therefore come from the cut and not from the decay.
  EXPECT_NE(at_cut.v[0], 0.0);
  EXPECT_EQ(below.v, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(below.a, (std::array<double, 3>{0, 0, 0}));
  EXPECT_NE(below.eta, 0.0);
}

// Free-surface residuals of the fifth-order solution at kd for the wave
// steepness pi*H/L = target (k = 1, g = 1): the kinematic condition
// (u - c) eta_x - w and the spread of the Bernoulli sum along the surface.
struct Residual {
  double kinematic;
  double dynamic;
};
// Solves for the expansion parameter, builds the surface and velocity harmonics from the
// coefficients, then samples one wavelength at 256 phases. Each condition is evaluated on the
// displaced surface itself, so what remains is the truncation error of the series.
Residual surface_residual(double kd, double target) {
  const Stokes5Coefficients q = stokes5_coefficients(kd);
  // The bisection needs f to change sign on [0, target]: f(0) = -target, and the higher terms must
  // make f(target) positive. 200 halvings shrink the bracket to the resolution of double.
  double lo = 0.0, hi = target;
  for (int i = 0; i < 200; ++i) {
    const double l = 0.5 * (lo + hi);
    // Half the crest-to-trough height. Between th = 0 and th = pi the even harmonics cancel,
    // leaving e1 + e3 + e5, which is why B22, B24 and B44 do not appear.
    const double f = l + q.B33 * l * l * l + (q.B35 + q.B55) * std::pow(l, 5) - target;
    (f > 0 ? hi : lo) = l;
  }
  const double l = 0.5 * (lo + hi);
  const double l2 = l * l, l3 = l2 * l, l4 = l3 * l, l5 = l4 * l;
  // e[m - 1] is the amplitude of cos(m * th) in the elevation; a[m - 1] below is the matching
  // amplitude in the velocity potential, without the factor c.
  const double e[5] = {l, l2 * q.B22 + l4 * q.B24, l3 * q.B33 + l5 * q.B35, l4 * q.B44,
                       l5 * q.B55};
  const double a[5] = {l * q.A11 + l3 * q.A13 + l5 * q.A15, l2 * q.A22 + l4 * q.A24,
                       l3 * q.A33 + l5 * q.A35, l4 * q.A44, l5 * q.A55};
  const double c = std::sqrt(std::tanh(kd) * (1.0 + q.C1 * l2 + q.C2 * l4));
  Residual r{0.0, 0.0};
  std::vector<double> bern;
  double mean = 0.0;
  const int n = 256;
  for (int i = 0; i < n; ++i) {
    const double th = kTwoPi * i / n;
    double eta = 0.0, etax = 0.0;
    for (int m = 1; m <= 5; ++m) {
      eta += e[m - 1] * std::cos(m * th);
      etax -= m * e[m - 1] * std::sin(m * th);
    }
    double u = 0.0, w = 0.0;
    for (int m = 1; m <= 5; ++m) {
      // Height is measured from the bed, so the argument is the full water column under the local
      // surface.
      const double zb = m * (eta + kd);
      u += c * m * a[m - 1] * std::cosh(zb) * std::cos(m * th);
      w += c * m * a[m - 1] * std::sinh(zb) * std::sin(m * th);
    }
    r.kinematic = std::max(r.kinematic, std::fabs((u - c) * etax - w));
    // This is the Bernoulli sum in the frame moving with the wave, with the constant c*c/2
    // dropped. Only the spread about the mean is tested, so constants do not matter.
    const double b = -c * u + 0.5 * (u * u + w * w) + eta;
    bern.push_back(b);
    mean += b / n;
  }
  for (double b : bern) r.dynamic = std::max(r.dynamic, std::fabs(b - mean));
  return r;
}

TEST(Stokes5, SurfaceResidualsFallAtTheRateOfAFifthOrderTheory) {
  for (double kd : {0.9, 1.2, 1.5, 3.0}) {
    // The steepness is small enough for the leading error term to dominate, yet residuals of order
    // 0.02^6, about 6e-11, stay far above double rounding.
    const Residual big = surface_residual(kd, 0.04);
    const Residual small = surface_residual(kd, 0.02);
    // Error O(lambda^6): halving the height divides it by about 64; a fourth-
    // order error (a wrong C2 or B55) gives 32 at best.
    EXPECT_GT(big.kinematic / small.kinematic, 50.0) << "kd " << kd;
    EXPECT_GT(big.dynamic / small.dynamic, 50.0) << "kd " << kd;
  }
}

TEST(Stokes5, SmallWaveHasTheAiryWavelength) {
  for (float h : {15.0f, 60.0f}) {
    std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
    int ideep = 0, ierr = 0;
    const float T = 8.0f;
    STOKE5(h, T, 0.001f, kPi / 2, kG, kPi, kn, omn, eta, phi, wpar, ideep, 6, ierr);
    ASSERT_EQ(ierr, 0);
    const double L = kTwoPi / wave_number(kTwoPi / T, kG, h);
    // wpar[3] is the wavelength. wpar[1] is the phase argument expressed as a time: pi/2 of a
    // cycle of 2 pi is T/4 = 2 s.
    EXPECT_NEAR(wpar[3] / L, 1.0, 2e-3);
    EXPECT_NEAR(wpar[1], T / 4, 1e-6);
    EXPECT_NEAR(omn[0], kTwoPi / T, 1e-3);
  }
}

TEST(Stokes5, BreakingLimitAndDeepWaterFlag) {
  const float T = 10.0f;
  // Makes 32.185 * s equal to kG, so L0 * s is g*T*T/(2 pi), about 156.1 m. STOKE5 takes an
  // amplitude, hence the division by 2; the two calls place the height limit between 0.1419 and
  // 0.1421 of L0.
  const float s = kG / 32.185f;
  const float L0 = 32.185f * T * T / (2 * kPi);
  std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
  int ideep = 0, ierr = 0;
  STOKE5(500.0f, T, 0.1419f * L0 * s / 2, 0.0f, kG, kPi, kn, omn, eta, phi, wpar, ideep, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ideep, 1);
  UnitCapture out(72);
  // A marker value: finding it unchanged afterwards shows that the rejected wave did not write
  // kn[0].
  kn.fill(-7.0f);
  STOKE5(500.0f, T, 0.1421f * L0 * s / 2, 0.0f, kG, kPi, kn, omn, eta, phi, wpar, ideep, 72, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(kn[0], -7.0f);
  const Lines lines = out.lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1], "   *** ERROR RETURN FROM ROUTINE - STOKE5 - ***");
  EXPECT_EQ(lines[4], "       NO WAVES POSSIBLE ; BREAKING LIMIT EXCEEDED");
  EXPECT_EQ(lines[7], "       H/L0   :  1.42100E-01");
  // Shallower than 1.18 wavelengths: the flag is left as it was.
  ideep = 0;
  STOKE5(20.0f, T, 0.5f, 0.0f, kG, kPi, kn, omn, eta, phi, wpar, ideep, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ideep, 0);
}

TEST(Regkin, PointsMoreThanAWavelengthDownAreStill) {
  // 300 m of water, an 8 s wave (about 100 m long): deep, decay from the
  // fictitious bed; a point 120 m down has no kinematics but the elevation.
  std::array<float, 5> kn{}, omn{}, eta{}, phi{}, wpar{};
  int ideep = 0, ierr = 0;
  STOKE5(300.0f, 8.0f, 1.0f, kPi / 2, kG, kPi, kn, omn, eta, phi, wpar, ideep, 6, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(ideep, 1);
  float u, w, du, dw, subm, elev, elev0;
  int wet = 0;
  // The third argument is the height above the bed, so 180 means 120 m below still water. The call
  // with 0 as first argument is read only for its elevation, which must not depend on the height.
  REGKIN(1, 5.0f, 300.0f - 120.0f, 1.0f, u, w, du, dw, subm, elev, wet, ideep, kn, omn, eta, phi,
         wpar, 6, ierr);
  EXPECT_EQ(u, 0.0f);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(du, 0.0f);
  EXPECT_EQ(dw, 0.0f);
  EXPECT_EQ(wet, 1);
  REGKIN(0, 5.0f, 0.0f, 1.0f, u, w, du, dw, subm, elev0, wet, ideep, kn, omn, eta, phi, wpar, 6,
         ierr);
  EXPECT_EQ(elev, elev0);
  EXPECT_NE(elev, 0.0f);
  // Near the surface the decay from the fictitious bed gives the deep-water
  // velocity amplitude w*A.
  float umax = 0.0f;
  // The scan covers about one wavelength in 1 m steps, so it passes close to a velocity peak
  // whatever the phase at t = 1.
  for (float x = 0.0f; x < 100.0f; x += 1.0f) {
    REGKIN(1, x, 300.0f, 1.0f, u, w, du, dw, subm, elev, wet, ideep, kn, omn, eta, phi, wpar, 6,
           ierr);
    umax = std::max(umax, std::fabs(u));
  }
  EXPECT_NEAR(umax / (kTwoPi / 8.0 * 1.0), 1.0, 0.1);
}

TEST(RegwavStokes, SmallFifthOrderWaveMatchesAiry) {
  const float h = 40.0f, T = 9.0f, A = 0.02f, beta = 0.3f;
  AiryWave airy(T, A, beta, h, 1);
  std::array<std::int32_t, 9> ctrl{};
  ctrl[5] = 2;
  // Copying the Airy parameters keeps the direction cosines in entries 30 and 31; STOKE5 then
  // fills entries 5 to 29 through the subspans. The phase pi/2 turns a crest-centred cosine into
  // the -sin form of the Airy elevation.
  std::array<float, 32> par = airy.par;
  int ideep = 0, ierr = 0;
  STOKE5(h, T, A, kPi / 2, kG, kPi, std::span<float>(par).subspan(5, 5),
         std::span<float>(par).subspan(10, 5), std::span<float>(par).subspan(15, 5),
         std::span<float>(par).subspan(20, 5), std::span<float>(par).subspan(25, 5), ideep, 6,
         ierr);
  ASSERT_EQ(ierr, 0);
  // REGWAV must be given the flag that belongs to these coefficients, so this follows the STOKE5
  // call.
  ctrl[8] = ideep;
  for (double t : {0.0, 2.0, 5.5}) {
    const double p[3] = {7.0, 3.0, -4.0};
    std::array<double, 3> v{}, a{};
    double eta = 0.0;
    REGWAV(p, t, ctrl, par, v, a, std::span<double>(&eta, 1), h, 1, 6, ierr);
    ASSERT_EQ(ierr, 0);
    const auto ref = airy.at(7.0, 3.0, -4.0, t);
    const double wa = airy.par[1] * A;
    EXPECT_NEAR(eta, ref.eta, 0.02 * A);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(v[j], ref.v[j], 0.02 * wa);
      EXPECT_NEAR(a[j], ref.a[j], 0.02 * wa * airy.par[1]);
    }
  }
}

TEST(Kinpos, RelativeVelocityIsWaterPlusCurrentMinusStructure) {
  const std::vector<double> vw = {1, 2, 3, 4, 5, 6};
  const std::vector<double> vc = {0.5, 0, 0, 0, 0.5, 0};
  const std::vector<double> v = {9, 9, 9, 9, 9, 9, 0.25, 0.5, 1.0, 9, 9, 9, 2, 2, 2};
  // One-based positions of each node's first velocity component: 7 picks v[6] to v[8], and 13
  // picks v[12] to v[14]. The 9s are filler that would spoil the result if picked up. For example,
  // rel[0] = 1 + 0.5 - 0.25 = 1.25.
  const std::vector<std::int32_t> ieq = {7, 13};
  std::vector<double> rel(6);
  // Starts non-zero to show that KINPOS resets it on success.
  int ierr = 5;
  KINPOS(rel, vw, vc, v, 2, ieq, 6, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rel, (std::vector<double>{1.25, 1.5, 2.0, 2.0, 3.5, 4.0}));
}

TEST(Rmcpnt, RigidBodyVelocityAndAcceleration) {
  const double ref[3] = {1, 0, 0};
  const double pnt[3] = {1, 2, 0};
  // Three translations followed by three rotations. With d = pnt - ref = (0, 2, 0), the yaw term
  // -0.5 cancels the surge 0.5, so rel[0] is zero. The result is body velocity minus vs, which
  // gives rel[2] = 0 - 0.1.
  const double vv[6] = {0.5, 0, 0, 0, 0, 0.25};  // yaw rate 0.25
  const double av[6] = {0, 0, 0.1, 0, 0, 0};
  const double vs[3] = {0, 0, 0.1};
  double rel[3], acc[3];
  RMCPNT(ref, pnt, vv, av, vs, rel, acc);
  // w x d = (-0.5, 0, 0); w x (w x d) = -0.0625*(0, 2, 0).
  EXPECT_DOUBLE_EQ(rel[0], 0.0);
  EXPECT_DOUBLE_EQ(rel[1], 0.0);
  EXPECT_DOUBLE_EQ(rel[2], -0.1);
  EXPECT_DOUBLE_EQ(acc[0], 0.0);
  EXPECT_DOUBLE_EQ(acc[1], -0.125);
  EXPECT_DOUBLE_EQ(acc[2], 0.1);
}

}  // namespace
}  // namespace tendra::regular_waves_test
