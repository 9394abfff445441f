// Rainflow counting against an independent counter (ASTM E1049's
// three-point rule) and the standard's worked example, turning points, the
// S-N curve of a published two-slope design curve with its fatigue limits
// and thickness correction, the damage sum of a series, and the stress
// series synthesis against the closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "viv_module/fatigue/rainflow.h"
#include "viv_module/fatigue/sn_damage.h"
#include "viv_module/fatigue/stress_series.h"

namespace tendra::test::fatigue_damage_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kOut = 71;

// ASTM E1049 rainflow counting, three-point form: ranges X (latest) and Y
// (the one before); X >= Y closes Y as a cycle, or as a half cycle when Y
// holds the starting point; what is left counts as half cycles.
std::vector<double> astm_counts(const std::vector<float>& points, float DS, int NCLS) {
  std::vector<double> n(static_cast<std::size_t>(NCLS), 0.0);
  const auto add = [&](float a, float b, double w) {
    n[static_cast<std::size_t>(std::fabs(a - b) / DS)] += w;
  };
  std::vector<float> s;
  for (const float p : points) {
    s.push_back(p);
    while (s.size() >= 3) {
      const std::size_t k = s.size();
      const float X = std::fabs(s[k - 1] - s[k - 2]), Y = std::fabs(s[k - 2] - s[k - 3]);
      if (X < Y) break;
      if (k == 3) {
        add(s[0], s[1], 0.5);
        s.erase(s.begin());
      } else {
        add(s[k - 3], s[k - 2], 1.0);
        s.erase(s.end() - 3, s.end() - 1);
      }
    }
  }
  for (std::size_t k = 0; k + 1 < s.size(); ++k) add(s[k], s[k + 1], 0.5);
  return n;
}

std::vector<double> rainflow(std::vector<float> points, float DS, int NCLS, int& ierr) {
  std::vector<double> n(static_cast<std::size_t>(NCLS), -1.0);
  TSRAIN2(points, static_cast<int>(points.size()), NCLS, DS, n, kOut, ierr);
  return n;
}

TEST(Rainflow, CountsAsTheThreePointRuleOnRandomSeriesAndSumsOfSines) {
  std::mt19937 gen(20261218);
  std::uniform_real_distribution<float> u(-50.0F, 50.0F);
  std::vector<std::vector<float>> series;
  for (const int n : {40, 2000, 20000}) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (float& v : s) v = u(gen);
    series.push_back(s);
  }
  for (const double ratio : {1.7, 3.1}) {
    std::vector<float> s(5000);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = 0.05 * static_cast<double>(i);
      s[i] = static_cast<float>(3.0 * std::sin(t) + 1.3 * std::sin(ratio * t + 0.4) + 0.2 * std::cos(7.3 * t));
    }
    series.push_back(s);
  }
  for (const auto& s : series) {
    const int n = static_cast<int>(s.size());
    std::vector<float> ext(s.size());
    int next = 0;
    TSEXTRM(s, n, ext, next);
    ext.resize(static_cast<std::size_t>(next));
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    const int ncls = std::min(n, 500);
    const float DS = 1.01F * (*hi - *lo) / static_cast<float>(ncls);
    int ierr = 0;
    const std::vector<double> got = rainflow(ext, DS, ncls, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(got, astm_counts(ext, DS, ncls)) << "series of " << n;
  }
}

TEST(Rainflow, CountsTheKnownSequences) {
  struct Case {
    std::vector<float> points;
    std::vector<double> counts;  // by class of width 1
  };
  const Case cases[] = {
      // Closed cycles of ranges 2 and 4, residue 0, 6, 0, 3.
      {{0, 5, 1, 4, 2, 6, 0, 3}, {0, 0, 1, 0.5, 1, 0, 1, 0, 0, 0}},
      // ASTM E1049's worked example: ranges 3 (0.5), 4 (1.5), 6 (0.5),
      // 8 (1.0), 9 (0.5).
      {{-2, 1, -3, 5, -1, 3, -4, 4, -2}, {0, 0, 0, 0.5, 1.5, 0, 0.5, 0, 1.0, 0.5}},
      // Range 2 closes, then 4 at the bottom of the stack with the last
      // point; the residue 0, 4 still counts as a half cycle.
      {{0, 4, 1, 3, 0, 4}, {0, 0, 1, 0, 1.5, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    int ierr = 0;
    EXPECT_EQ(rainflow(c.points, 1.0F, 10, ierr), c.counts);
    EXPECT_EQ(ierr, 0);
  }
}

TEST(Rainflow, RefusesShortSeriesAndRangesBeyondTheClasses) {
  {
    UnitCapture out(kOut);
    int ierr = 0;
    rainflow({0, 2, 1}, 1.0F, 10, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.lines(), (Lines{"", "  *** ERROR IN RAINFLW ***", "", "      Too short time series"}));
  }
  UnitCapture out(kOut);
  int ierr = 0;
  rainflow({0, 5, 1, 4, 2, 12, 0, 3}, 1.0F, 10, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "  *** ERROR IN RAINFLW ***", "", "      Stress-range larger than Smax ",
                                "      Smax         =  1.000E+01", "      Stress range =  0.120E+02"}));
}

TEST(Rainflow, TurningPointsLeaveOutTheEndsAndTakeTheLastOfAPlateau) {
  struct Case {
    std::vector<float> series, extremes;
  };
  const Case cases[] = {
      {{1, 4, 3, 3, 1, 2, 0}, {4, 3, 1, 2}},  // falling 3, 3: the second is a peak
      {{0, 2, 2, 5}, {2}},                    // in a rise the second equal value is a trough
      {{5, 1, 1, 3, 0}, {1, 3}},              // in a fall the second low value counts
      {{2, 2, 2}, {}},
  };
  for (const Case& c : cases) {
    std::vector<float> ext(c.series.size(), -99.0F);
    int n = -1;
    TSEXTRM(c.series, static_cast<int>(c.series.size()), ext, n);
    ext.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(ext, c.extremes);
  }
}

// DNV-RP-C203 curve D in air: m = 3, log a = 12.164 to 10^7 cycles, then
// m = 5, log a = 15.606; 52.63 at the knee; thickness exponent 0.20 over
// the reference thickness of 25 mm.
VivFatigueDamage curve_d(int limind = 0, float fatlim = 0.0F) {
  VivFatigueDamage f;
  f.NOSL = 2;
  f.slopes = {3.0F, 5.0F};
  f.constants = {12.164F, 7.0F};
  f.LIMIND = limind;
  f.FATLIM = fatlim;
  f.RFACT = 1.0F;
  f.TREF = 25.0F;
  f.KEXP = 0.2F;
  return f;
}

std::vector<double> sn_vector(const VivFatigueDamage& f, float thickness = 0.0F) {
  std::vector<double> v(static_cast<std::size_t>(sn_vector_length(f.NOSL)), -1.0);
  double thk = 0.0;
  float rfac = 0.0F;
  int ierr = 0;
  PRPFAT(v, thk, rfac, thickness, f, kOut, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(thk, thickness);
  EXPECT_EQ(rfac, f.RFACT);
  return v;
}

double damage(const std::vector<double>& v, double S) {
  return cyc2fail(S, std::span<const double>(v).subspan(8), 3, static_cast<int>(v[3]));
}

TEST(SnCurve, TheParameterVectorOfTheTwoSlopeCurveMeetsThePublishedSecondSegment) {
  const std::vector<double> v = sn_vector(curve_d(), 20.0F);
  EXPECT_EQ(v.size(), 18U);
  EXPECT_EQ(v[0], 1.0);
  EXPECT_EQ(v[3], 2.0);
  EXPECT_EQ(v[4], 3.0);
  EXPECT_EQ(v[6], 9.0);
  EXPECT_EQ(v[7], 15.0);
  EXPECT_NEAR(v[8], 12.164, 1e-6);
  EXPECT_EQ(v[9], 3.0);
  EXPECT_NEAR(v[10], 1.0e7, 1e-3);
  EXPECT_NEAR(v[11], 15.606, 1e-3);  // the published log a of the second slope
  EXPECT_EQ(v[12], 5.0);
  EXPECT_EQ(v[13], 0.0);
  EXPECT_NEAR(v[15], 25.0, 1e-6);
  EXPECT_NEAR(v[16], 0.2, 1e-7);
}

TEST(SnCurve, TheKneeSeparatesTheSlopesAndTheFatigueLimitEndsTheCurve) {
  // The curve's constants as the input holds them, in single precision.
  const double loga1 = 12.164F;
  const double knee = std::pow(10.0, (loga1 - 7.0) / 3.0);
  EXPECT_NEAR(knee, 52.63, 0.02);
  const double a1 = std::pow(10.0, loga1), a2 = std::pow(10.0, sn_vector(curve_d())[11]);
  const std::vector<double> none = sn_vector(curve_d());
  EXPECT_NEAR(damage(none, knee * 1.001) * a1 / std::pow(knee * 1.001, 3), 1.0, 1e-9);
  EXPECT_NEAR(damage(none, knee * 0.999) * a2 / std::pow(knee * 0.999, 5), 1.0, 1e-9);
  // Both segments give 1e-7 at the knee.
  EXPECT_NEAR(damage(none, knee * (1 + 1e-9)) * 1e7, 1.0, 1e-7);
  EXPECT_NEAR(damage(none, knee * (1 - 1e-9)) * 1e7, 1.0, 1e-7);
  // Without a limit the last slope runs down to zero stress.
  EXPECT_GT(damage(none, 1.0), 0.0);

  // A limit at 10^8 cycles: the stress of the second slope there.
  const std::vector<double> cycles = sn_vector(curve_d(-1, 8.0F));
  const double s8 = std::pow(1e8 / a2, -1.0 / 5.0);
  EXPECT_EQ(damage(cycles, s8 * 0.999), 0.0);
  EXPECT_NEAR(damage(cycles, s8 * 1.001) * a2 / std::pow(s8 * 1.001, 5), 1.0, 1e-9);

  // A limit given as a stress range.
  const std::vector<double> stress = sn_vector(curve_d(1, 30.0F));
  EXPECT_NEAR(stress[13], std::pow(30.0, -5.0) * a2, 1e-6 * std::pow(30.0, -5.0) * a2);
  EXPECT_EQ(damage(stress, 30.0), 0.0);
  EXPECT_EQ(damage(stress, 29.9), 0.0);
  EXPECT_NEAR(damage(stress, 30.1) * a2 / std::pow(30.1, 5), 1.0, 1e-9);
}

TEST(SnCurve, ThickWallsRaiseTheStressRangesThinOnesDoNot) {
  struct Case {
    float thickness;
    double factor;
  };
  const double k = 0.2F;
  const Case cases[] = {{50.0F, std::pow(2.0, k)}, {25.0F, 1.0}, {20.0F, 1.0}, {0.0F, 1.0}};
  for (const Case& c : cases) {
    const std::vector<double> v = sn_vector(curve_d(), c.thickness);
    double F = -1.0;
    int ierr = 0;
    FAT02A(v, c.thickness, F, kOut, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(F, c.factor, 1e-12) << c.thickness;
  }
  std::vector<double> v = sn_vector(curve_d(), 50.0F);
  double F = -1.0;
  int ierr = 0;
  v[0] = 2.0;
  FAT02A(v, 50.0, F, kOut, ierr);
  EXPECT_EQ(F, 1.0);
  UnitCapture out(kOut);
  v[0] = 3.0;
  FAT02A(v, 50.0, F, kOut, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "  *** ERROR IN FAT02A ***"}));
}

TEST(SnDamage, ConstantSeriesCauseNoDamageAndAFailingCountIsReported) {
  const std::vector<double> v = sn_vector(curve_d(), 50.0F);
  std::vector<float> s(100, 3.5F), ext(100);
  double D = -1.0;
  int ierr = 0;
  FAT02(s, 100, ext, v, 50.0, 1.0F, D, kOut, ierr);
  EXPECT_EQ(D, 0.0);
  EXPECT_EQ(ierr, 0);

  UnitCapture out(kOut);
  s = {0, 1, 0, 1, 0};
  D = -1.0;
  FAT02(s, 5, ext, v, 50.0, 1.0F, D, kOut, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(D, -1.0);
  EXPECT_EQ(out.lines(), (Lines{"", "  *** ERROR IN RAINFLW ***", "", "      Too short time series", "",
                                "  *** ERROR IN FAT02 ***", "      Error return from TSRAIN2 "}));
}

TEST(SnDamage, ClassCentresTheThicknessFactorAndTheUnitFactorScaleEachRange) {
  // Turning points 0, 10, 0, 10, ... : full and half cycles of range 10.
  std::vector<float> s;
  for (int i = 0; i < 41; ++i) s.push_back(i % 2 == 0 ? 0.0F : 10.0F);
  const int n = static_cast<int>(s.size());
  VivFatigueDamage f = curve_d();
  f.NOSL = 1;
  f.slopes = {3.0F};
  f.constants = {12.0F};
  const std::vector<double> v = sn_vector(f, 50.0F);
  std::vector<float> work = s, ext(s.size());
  double D = 0.0;
  int ierr = 0;
  FAT02(work, n, ext, v, 50.0, 1000.0F, D, kOut, ierr);
  ASSERT_EQ(ierr, 0);
  // 41 classes of width 10.1/41; range 10 falls in class 41, centre 40.5.
  const double DS = static_cast<double>(1.01F * 10.0F / 41.0F);
  const double S = 40.5 * DS * std::pow(2.0, static_cast<double>(0.2F)) * 1000.0;
  // 39 turning points, 38 ranges: 19 cycles in all.
  EXPECT_NEAR(D, 19.0 * std::pow(S, 3) / 1e12, 1e-9 * D);
}

TEST(StressSeries, SynthesisIsTheSumOfPhasedCosinesInBothForms) {
  // Two response frequencies in columns 2 and 1 of three; a 2 x 2 x 3
  // complex array (points, ends, elements) per frequency.
  const std::vector<double> omega = {0.7, 1.9, 5.0};
  const std::vector<std::int32_t> idx = {2, 1};
  std::vector<double> Z(2 * 12 * 2, 0.0);
  const auto put = [&](int p, int j, int e, int k, double re, double im) {
    const int c = p + 2 * ((j - 1) + 2 * ((e - 1) + 3 * (k - 1)));
    Z[static_cast<std::size_t>(2 * (c - 1))] = re;
    Z[static_cast<std::size_t>(2 * c - 1)] = im;
  };
  put(2, 1, 3, 1, 3.0, 4.0);
  put(2, 1, 3, 2, -1.0, 0.5);
  const std::vector<float> phase = {0.3F, 2.5F};
  const int NT = 400;
  const float DT = 0.05F;
  std::vector<double> wf(2), wp(2), wa(2);
  std::vector<float> direct(NT), table(NT);
  CALTSS(direct, NT, 3, 1, 2, omega, 2, idx, Z, 2, 2, 3, phase, DT, wf, wp, wa);
  SeriesTrig trig;
  series_trig_fill(trig, NT, DT, omega, 2, idx);
  CALTSS(table, NT, 3, 1, 2, omega, 2, idx, Z, 2, 2, 3, phase, DT, wf, wp, wa, trig);
  for (int i = 0; i < NT; ++i) {
    const double t = static_cast<float>(i) * DT;
    const double exact = 5.0 * std::cos(1.9 * t + std::atan2(4.0, 3.0) + 0.3F) +
                         std::hypot(1.0, 0.5) * std::cos(0.7 * t + std::atan2(0.5, -1.0) + 2.5F);
    EXPECT_NEAR(direct[static_cast<std::size_t>(i)], exact, 2e-6) << i;
    EXPECT_NEAR(table[static_cast<std::size_t>(i)], direct[static_cast<std::size_t>(i)], 1e-6) << i;
  }
  EXPECT_EQ(wf, (std::vector<double>{1.9, 0.7}));
  EXPECT_NEAR(wa[0], 5.0, 1e-15);
}

}  // namespace
}  // namespace tendra::test::fatigue_damage_test
