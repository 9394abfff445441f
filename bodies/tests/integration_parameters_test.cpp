// The bodies' time-integration set-up: initial state, retardation functions
// resampled to the time step, the positioning controllers' mass, gains,
// filters and states, and the sizes of the wave arrays.
#include "bodies/coupled/integration_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/lowpass_filter.h"
#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"

namespace tendra::test::integration_parameters_test {
namespace {

constexpr int kPrint = 82;
using Matrix2 = std::array<double, 4>;  // by columns

Matrix2 mul2(const Matrix2& a, const Matrix2& b) {
  return {a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
          a[1] * b[2] + a[3] * b[3]};
}

// exp(A t) by scaling and squaring of a Taylor series, in double precision.
Matrix2 expm2(Matrix2 a, double t) {
  for (double& v : a) v *= t / 1024.0;
  Matrix2 sum = {1, 0, 0, 1}, term = {1, 0, 0, 1};
  for (int k = 1; k < 20; ++k) {
    term = mul2(term, a);
    for (double& v : term) v /= k;
    for (int i = 0; i < 4; ++i) sum[i] += term[i];
  }
  for (int s = 0; s < 10; ++s) sum = mul2(sum, sum);
  return sum;
}

TEST(IntegrationParameters, StaposSetsBothStatesAtRestOrTakesThePositionBack) {
  std::vector<float> pos = {1, 2, 3, 0.1F, 0.2F, 0.3F, 4, 5, 6, 0.4F, 0.5F, 0.6F};
  std::vector<float> a(24, 9.0F), b(24, 7.0F);
  int ierr = 0;
  STAPOS(2, pos, a, b, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 6; ++j) {
      EXPECT_EQ(a[12 * i + j], pos[6 * i + j]);
      EXPECT_EQ(b[12 * i + j], pos[6 * i + j]);
      EXPECT_EQ(a[12 * i + j + 6], 0.0F);
      EXPECT_EQ(b[12 * i + j + 6], 0.0F);
    }
  }
  a[12] = 40.0F;
  STAPOS(2, pos, a, b, 2, kPrint, ierr);
  EXPECT_EQ(pos[6], 40.0F);
  UnitCapture out(kPrint);
  STAPOS(2, pos, a, b, 3, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - STAPOS",
                                      " *** AT OR NEAR LABEL 1050, IERR =   -1   ***", ""}));
}

// Two bodies: the first without retardation samples, the second with two
// functions of 6 samples at dt = 0.5 (its data from RETF word 11), one at
// the time step 0.5 and one at 0.25.
TEST(IntegrationParameters, InretbResamplesEachBodysFunctionsToTheTimeStep) {
  constexpr int kNik = 120;
  std::vector<std::int32_t> ik(2 * kNik, 0);
  ik[kNik + 11] = 6;   // samples
  ik[kNik + 12] = 11;  // RETF position of its data
  ik[kNik + 77] = 2;   // entries
  ik[kNik + 78] = 5;   // first KRETF entry
  std::vector<std::int32_t> kretf(12, 0);
  const std::int32_t e1[4] = {1, 1, 6, 1}, e2[4] = {3, 5, 6, 7};
  std::copy(e1, e1 + 4, kretf.begin() + 4);
  std::copy(e2, e2 + 4, kretf.begin() + 8);
  std::vector<float> retf(30, 0.0F);
  retf[10] = 0.5F;
  const float f1[6] = {4.0F, 3.0F, 2.0F, 1.5F, 1.0F, 0.5F};
  for (int k = 0; k < 6; ++k) {
    retf[11 + k] = f1[k];                                     // offset 1
    retf[17 + k] = static_cast<float>(k * k * k) - 2.0F * k;  // offset 7, a cubic
  }
  for (const float DT : {0.5F, 0.25F}) {
    SCOPED_TRACE(DT);
    std::vector<std::int32_t> a668(4, 0), a689(12, 0);
    std::vector<float> a690(40, 0.0F);
    std::vector<std::int32_t> ikc = ik;
    int ierr = 0;
    INRETB(a668, kNik, ikc, 2, kretf, retf, a689, a690, DT, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    const int u = DT == 0.5F ? 6 : 11;
    // The first body takes no block.
    EXPECT_EQ(a668[0], 0);
    EXPECT_EQ(a668[1], 0);
    EXPECT_EQ(ikc[114], 1);
    EXPECT_EQ(ikc[kNik + 114], 1);
    EXPECT_EQ(ikc[kNik + 115], u);
    EXPECT_EQ(a668[2], 1);
    EXPECT_EQ(a668[3], u);
    EXPECT_EQ(a690[0], 0.5F);
    EXPECT_EQ(std::vector<std::int32_t>(a689.begin() + 4, a689.end()),
              (std::vector<std::int32_t>{1, 1, u, 2, 3, 5, u, 3 + u}));
    for (int e = 0; e < 2; ++e) {
      const float* out = a690.data() + 1 + e * (u + 1);
      float rest = 0.0F;
      for (int k = 1; k < u; ++k) rest += out[k];
      EXPECT_FLOAT_EQ(out[0], -rest) << e;
    }
    // Equal intervals keep the samples; the not-a-knot spline gives the
    // cubic back between them (its first sample, 0, doubles to itself).
    for (int k = 1; k < u; ++k) {
      const float t = static_cast<float>(k) * DT / 0.5F;
      const float cubic = t * t * t - 2.0F * t;
      if (DT == 0.5F) {
        EXPECT_FLOAT_EQ(a690[1 + k], f1[k]) << k;
      }
      EXPECT_NEAR(a690[1 + u + 1 + k], cubic, 1.0E-4F * std::abs(cubic) + 1.0E-3F) << k;
    }
  }
}

// One record of retardation matrices: two functions of 5 samples at dt 1
// (the interval at A83 word 15 + 36), resampled at DT 1; a third of 3
// samples cannot be fitted.
TEST(IntegrationParameters, InrethResamplesTheMatrixFunctionsAndRefusesShortOnes) {
  std::vector<std::int32_t> a79(88, 0);
  a79[14] = 1;  // interval at A83(37)
  a79[16] = 5;
  a79[17] = 40;
  a79[20] = 5;
  a79[21] = 45;
  std::vector<float> a83(60, 0.0F);
  a83[36] = 1.0F;
  for (int k = 0; k < 10; ++k) a83[39 + k] = static_cast<float>(10 - k);
  std::vector<std::int32_t> a712(88, 0);
  std::vector<float> a713(20, 0.0F);
  int ierr = 0;
  INRETH(88, 1, a79, a83, a712, a713, 1.0F, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(a712[16], 5);
  EXPECT_EQ(a712[17], 1);
  EXPECT_EQ(a712[20], 5);
  EXPECT_EQ(a712[21], 8);
  EXPECT_EQ(a712[18], 0);
  EXPECT_FLOAT_EQ(a713[0], -(9.0F + 8.0F + 7.0F + 6.0F));
  EXPECT_FLOAT_EQ(a713[4], 6.0F);
  EXPECT_FLOAT_EQ(a713[8], 4.0F);
  a79[24] = 3;
  a79[25] = 50;
  UnitCapture out(kPrint);
  INRETH(88, 1, a79, a83, a712, a713, 1.0F, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = out.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), " *** AT OR NEAR LABEL  100, IERR =   -1   ***"),
            lines.end());
}

// The controller records of one body with a positioning system, in the
// layout INIDPC reads: IKBDY words 72, 73 (KDYN, RDYN offsets) and 80
// (its RDYN words from the record's second: the static gains at 16-18)
// (thrusters), thruster offsets after NFIXBD + 2 MAXELM + MAXTHR words.
struct Positioning {
  static constexpr int kNik = 120, kNir = 50;
  std::vector<std::int32_t> ctl = std::vector<std::int32_t>(200, 0);
  std::vector<std::int32_t> ik = std::vector<std::int32_t>(kNik, 0);
  std::vector<std::int32_t> ir = std::vector<std::int32_t>(kNir, 0);
  std::vector<float> state = std::vector<float>(12, 0.0F);
  std::vector<float> rmas = {2.0E6F, 0, 0, 0, 0, 0, 5.0E9F};
  std::vector<float> amas = std::vector<float>(36, 0.0F);
  std::vector<float> cog = {3.0F, -1.5F, 4.0F};
  std::vector<std::int32_t> kdyn = std::vector<std::int32_t>(10, 0);
  std::vector<float> rdyn = std::vector<float>(31, 0.0F);
  std::vector<float> a658 = {0.2F};
  std::vector<float> rthr = std::vector<float>(10, 0.0F);
  std::vector<std::int32_t> a675 = std::vector<std::int32_t>(2, -1);
  std::vector<float> a676 = std::vector<float>(300, 0.0F);

  Positioning() {
    ctl[24] = 10;  // NFIXBD
    ctl[44] = 2;   // MAXELM
    ctl[73] = 2;   // MAXTHR
    ik[71] = 0;
    ik[72] = 0;
    ik[79] = 2;
    ik[16] = 0;  // thruster 1 at RTHR 1
    ik[17] = 5;  // thruster 2 at RTHR 6
    ir[36] = 1;
    const float th[10] = {10, 2, 0, 0.0F, 1.0E5F, -20, 3, 0, 1.5707964F, 2.0E5F};
    std::copy(th, th + 10, rthr.begin());
    state[0] = 12.0F;
    state[1] = -7.0F;
    state[5] = 0.4F;
    amas[0] = 1.0E5F;
    amas[1] = 2.0E4F;
    amas[4] = 3.0E5F;
    amas[11] = -5.0E5F;
    amas[14] = 7.0E5F;
    amas[35] = 4.0E8F;
    kdyn[0] = 1;
    rdyn[3] = 30.0F;  // xr
    rdyn[4] = -4.0F;  // yr
    const float r[28] = {0,     0,     30,    -4,    0,     0,     0,     0,     0,     0,
                         0,     5,     6,     0.7F,  0.01F, 0.02F, 0.03F, 0.04F, 0.05F, 0.06F,
                         0.07F, 0.08F, 0.09F, 0.08F, 0.01F, 0.02F, 0.03F, 0.2F};
    std::copy(r, r + 28, rdyn.begin() + 1);
  }
  int run() {
    int ierr = 0;
    INIDPC(ctl, kNik, ik, kNir, ir, state, rmas, amas, cog, kdyn, rdyn, a658, 1, rthr, a675, a676,
           kPrint, ierr);
    return ierr;
  }
  float block(int w) const { return a676[static_cast<std::size_t>(1 + w - 1)]; }
};

TEST(IntegrationParameters, InidpcMassAboutTheReferencePointIsTheRigidBodyShift) {
  Positioning p;
  ASSERT_EQ(p.run(), 0);
  EXPECT_EQ(p.a675[0], 1);
  // The horizontal mass at the origin of body axes, shifted to (xr, yr):
  // velocities there map to the origin by S, M_r = S^T M_0 S.
  const double m = 2.0E6, xc = 3.0, yc = -1.5, xr = 30.0, yr = -4.0;
  const double m0[9] = {m + 1.0E5,      2.0E4,           -5.0E5 - m * yc, 2.0E4,        m + 3.0E5,
                        7.0E5 + m * xc, -5.0E5 - m * yc, 7.0E5 + m * xc,  5.0E9 + 4.0E8};
  const double s[9] = {1, 0, 0, 0, 1, 0, yr, -xr, 1};
  double ms[9] = {}, mr[9] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) ms[3 * j + i] += m0[3 * k + i] * s[3 * j + k];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) mr[3 * j + i] += s[3 * i + k] * ms[3 * j + k];
  // K1 = M diag(g / Mkk) with the gains 0.01, 0.02, 0.03.
  const double g[3] = {0.01, 0.02, 0.03};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double expected = mr[3 * j + i] * g[j] / mr[4 * j];
      EXPECT_NEAR(p.block(59 + 3 * j + i), expected, 1.0E-5 * std::abs(expected) + 1.0E-9)
          << i << j;
    }
  }
  // Block words 143-145 solve K3 x = (RDYN 13, 14, 15).
  double k3x[3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) k3x[i] += p.block(77 + 3 * j + i) * p.block(143 + j);
  EXPECT_NEAR(k3x[0], 5.0, 1.0E-4);
  EXPECT_NEAR(k3x[1], 6.0, 1.0E-4);
  EXPECT_NEAR(k3x[2], 0.7, 1.0E-4);
}

TEST(IntegrationParameters, InidpcThrustersFiltersAndInitialStates) {
  Positioning p;
  ASSERT_EQ(p.run(), 0);
  // Thruster 1 along x at (10, 2), thruster 2 along y at (-20, 3).
  EXPECT_FLOAT_EQ(p.block(23), 1.0E5F);
  EXPECT_NEAR(p.block(24), 2.0E5F, 0.1F);
  EXPECT_NEAR(p.block(25), 1.0E5F * (0.0F - 2.0F) + 2.0E5F * (-20.0F), 1.0F);
  // Each filter's first four coefficients are exp(A DT) of its model by
  // columns: the low-pass x'' + 2a x' + w^2 x = w^2 u in observer form
  // A = [[-2a, 1], [-w^2, 0]], the notch the same with its second state
  // scaled by g / w^2.
  const double dt = 0.2, two_pi = 2.0 * std::numbers::pi;
  const double zeta = 0.699 - 0.5 * 0.2;
  const struct {
    int first;
    double w;
    bool notch;
  } filters[] = {{86, two_pi * 0.08, true},
                 {92, 1.5 * two_pi * 0.08, true},
                 {98, two_pi * 0.01, false},
                 {104, two_pi * 0.02, false},
                 {110, two_pi * 0.03, false}};
  for (const auto& f : filters) {
    const double a = 0.7 * f.w;
    const double g = f.notch ? 2.0 * (a - f.w * zeta) : f.w * f.w;
    const Matrix2 phi = expm2({-2.0 * a, -g, f.w * f.w / g, 0.0}, dt);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(p.block(f.first + k), phi[k], 2.0E-6 * std::max(1.0, std::abs(phi[k])))
          << f.first << " " << k;
    EXPECT_FLOAT_EQ(p.block(f.first + 4), 1.0F - p.block(f.first));
    EXPECT_FLOAT_EQ(p.block(f.first + 5), -p.block(f.first + 1));
  }
  const float c = std::cos(0.4F), s = std::sin(0.4F);
  const float P = 12.0F * c - 7.0F * s, Q = -7.0F * c - 12.0F * s;
  const std::vector<float> states = {12, -7, 0.4F, 12, 0, -7, 0, 0.4F, 0, 12, -7,   0.4F, 12, 0,
                                     -7, 0,  0.4F, 0,  P, P,  0, Q,    Q, 0,  0.4F, 0.4F, 0};
  for (int k = 0; k < 27; ++k) EXPECT_FLOAT_EQ(p.block(116 + k), states[k]) << 116 + k;
}

// The low-pass filter of a positioning system (KDYN word 4 = 3) keeps its
// denominator in block words 3 and 4; stepped with its numerator it passes
// a constant unchanged and a sine of the cut-off period at 1/sqrt(2).
TEST(IntegrationParameters, InidpcLowPassIsAButterworthFilterOfTheCutOffPeriod) {
  for (const int kind : {3, 4, 1}) {
    SCOPED_TRACE(kind);
    Positioning p;
    p.kdyn[0] = kind;
    p.kdyn[3] = 3;
    p.rdyn[11] = 8.0F;  // Tc
    ASSERT_EQ(p.run(), 0);
    EXPECT_FLOAT_EQ(p.block(23), 1.0E5F);
    const float a1 = p.block(3), a2 = p.block(4);
    const float b0 = (1.0F + a1 + a2) / 4.0F;
    // Steady-state amplitude: sqrt(2) times the RMS over 50 whole periods
    // of 8 s (the mean for a constant).
    const auto amplitude = [&](double period) {
      double x1 = 0, x2 = 0, y1 = 0, y2 = 0, sum = 0;
      for (int k = 0; k < 4000; ++k) {
        const double x0 = period > 0 ? std::sin(2.0 * std::numbers::pi * k * 0.2 / period) : 1.0;
        const double y0 = b0 * (x0 + 2 * x1 + x2) - a1 * y1 - a2 * y2;
        if (k >= 2000) sum += period > 0 ? y0 * y0 : y0;
        x2 = x1, x1 = x0, y2 = y1, y1 = y0;
      }
      return period > 0 ? std::sqrt(2.0 * sum / 2000.0) : sum / 2000.0;
    };
    EXPECT_NEAR(amplitude(0.0), 1.0, 1.0E-5);
    EXPECT_NEAR(amplitude(8.0), 1.0 / std::sqrt(2.0), 2.0E-3);
    // The base filter gives the same coefficients.
    std::array<float, 3> xh{}, yh{}, b{};
    std::array<float, 2> a{};
    LPFCOF(0.2F, 8.0F, 0, xh, yh, b, a);
    EXPECT_FLOAT_EQ(a1, a[0]);
    EXPECT_FLOAT_EQ(a2, a[1]);
    EXPECT_NEAR(b0, b[0], 1.0E-5F * b[0]);
  }
}

// Controllers of kinds 2 (a reduced block), 3 and 4 (reserved only) and a
// third gain with a zero diagonal element, which is not inverted.
TEST(IntegrationParameters, InidpcBlockLayoutsByControllerKind) {
  {
    Positioning p;
    p.kdyn[0] = 2;
    ASSERT_EQ(p.run(), 0);
    EXPECT_FLOAT_EQ(p.block(59), 0.07F);
    EXPECT_FLOAT_EQ(p.block(63), 0.08F);
    EXPECT_FLOAT_EQ(p.block(67), 0.09F);
    EXPECT_FLOAT_EQ(p.block(68), 12.0F);
    EXPECT_FLOAT_EQ(p.block(70), 0.4F);
    // sign(v) sqrt(|v|) of RDYN 13 / 16 and 14 / 17.
    EXPECT_FLOAT_EQ(p.block(74), std::sqrt(5.0F / 0.01F));
    EXPECT_FLOAT_EQ(p.block(75), std::sqrt(6.0F / 0.02F));
    EXPECT_FLOAT_EQ(p.block(76), 0.7F);
    EXPECT_FLOAT_EQ(p.block(83), 2.0F * std::numbers::pi_v<float> / 0.05F);
  }
  for (const int kind : {3, 4}) {
    Positioning p;
    p.kdyn[0] = kind;
    ASSERT_EQ(p.run(), 0);
    EXPECT_EQ(p.block(59 + 1), 0.0F);
    EXPECT_EQ(p.block(116), 0.0F);
  }
  {
    Positioning p;
    p.rdyn[22] = 0.0F;  // third gain, sway
    ASSERT_EQ(p.run(), 0);
    EXPECT_EQ(p.block(81), 0.0F);
    EXPECT_FLOAT_EQ(p.block(143), 5.0F / p.block(77));
    EXPECT_EQ(p.block(144), 0.0F);
    EXPECT_FLOAT_EQ(p.block(145), 0.7F / p.block(85));
  }
  {
    Positioning p;
    p.ir[36] = 0;
    ASSERT_EQ(p.run(), 0);
    EXPECT_EQ(p.a675[0], -1);
    EXPECT_EQ(p.a676[0], 0.0F);
  }
}

// A body system without bodies, so that PREINT defines its arrays only:
// the wave arrays follow the wave model and the selected conditions.
TEST(IntegrationParameters, PreintSizesTheWaveArraysByWaveModelAndCondition) {
  struct Case {
    const char* what;
    int model, irew, iirw;
    std::vector<std::pair<int, int>> counts;  // array, elements; 0: not defined
  };
  // N6 3, N7 2, N25 7; regular condition 1 with R 5; irregular condition 1
  // with I13 4, I14 6; H3 9, V 6 (word 7 set).
  const std::vector<Case> cases = {
      {"none selected",
       2,
       0,
       0,
       {{771, 1},
        {772, 1},
        {773, 1},
        {774, 1},
        {779, 3},
        {777, 27},
        {778, 18},
        {768, 10},
        {769, 7},
        {787, 1},
        {788, 1}}},
      {"regular", 3, 1, 0, {{771, 15}, {772, 1}, {774, 15}, {787, 15}}},
      {"irregular", 2, 1, 1, {{771, 12}, {772, 12}, {773, 12}, {774, 18}, {788, 12}}},
      {"model 4", 4, 0, 1, {{771, 0}, {779, 0}, {777, 63}, {778, 42}, {787, 7}, {788, 1}}},
      {"model 1", 1, 1, 1, {{771, 0}, {777, 0}, {768, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> iwa(60000, 0);
    std::vector<std::int32_t> ipdms(900, 0);
    int ierr = 0;
    DMSOPN(iwa, static_cast<int>(iwa.size()), 900, 1, kPrint, ierr);
    const auto define = [&](int n, int count) {
      int iadr = 0;
      DEFAL1(iwa, n, count, 1, iadr, 1, ierr);
      ipdms[static_cast<std::size_t>(n - 1)] = iadr;
      return std::span<std::int32_t>(iwa).subspan(static_cast<std::size_t>(iadr - 1),
                                                  static_cast<std::size_t>(count));
    };
    std::span<std::int32_t> ctl = define(11, 250);
    ctl[26] = 100;
    ctl[89] = c.irew;
    ctl[90] = c.iirw;
    std::span<std::int32_t> a650 = define(650, 30);
    a650[1] = c.model;
    a650[5] = 3;
    a650[6] = 2;
    a650[24] = 7;
    std::span<std::int32_t> a657 = define(657, 20);
    a657[7] = 10;
    define(658, 10);
    std::span<std::int32_t> a655 = define(655, 20);
    a655[2] = 9;
    a655[4] = 2;
    a655[6] = 1;
    std::span<std::int32_t> irr = define(60, 14);
    irr[12] = 4;
    irr[13] = 6;
    define(65, 6)[4] = 5;
    ASSERT_EQ(ierr, 0);
    int nik = 0;
    PREINT(iwa, f1view<float>(), ipdms, nik, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nik, 100);
    for (const auto& [n, count] : c.counts) {
      const bool defined = ipdms[static_cast<std::size_t>(n - 1)] > 0;
      EXPECT_EQ(defined ? DMSINF(iwa, n, 1) : 0, count) << n;
      if (defined) {
        EXPECT_EQ(DMSINF(iwa, n, 2), n == 768 || n == 769 ? 1 : 2) << n;
      }
    }
  }
}

}  // namespace
}  // namespace tendra::test::integration_parameters_test
