// Running envelope statistics: peaks of a sine and of a seeded narrow-band
// Gaussian process against the Rayleigh moments, the crossing levels of
// the level modes, and one step of a small model in both time-domain
// methods.
#include "dynamic_module/results/envelope_accumulators.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace tendra::test::envelope_accumulators_test {
namespace {

using Peak = std::array<double, kPeakRecord>;

// Feeds a value stream through a moment record and a peak record as the
// step update does (mean = sum / steps).
struct Stream {
  std::array<double, kMomentRecord> mom{};
  Peak peak{};
  int n = 0;
  void add(double v, int mode = 1, int ramp = 0) {
    ++n;
    ENVMOM(mom, n, v);
    ENVPEK(mom[0] / n, peak, n, v, mode, 0.0, ramp);
  }
};

TEST(EnvelopePeaks, SineWithPeaksOnSamplesGivesOneMaximumAndMinimumPerCycle) {
  // The running mean settles within a few cycles (before that it moves as
  // fast as the sine near its level and adds crossings): from cycle 5 on
  // every finished maximum is mu + A and every minimum mu - A, one of each
  // a cycle. 18 samples a cycle put the peaks, not the zeros, on samples.
  const double A = 2.5, mu = 0.4;
  const int per = 18, cycles = 30;
  Stream s;
  Peak settled{};
  for (int i = 1; i <= per * cycles; ++i) {
    s.add(mu + A * std::cos(2 * std::numbers::pi * i / per));
    if (i == 5 * per) settled = s.peak;
  }
  const double nmax = s.peak[6] - settled[6], nmin = s.peak[13] - settled[13];
  EXPECT_NEAR(nmax, cycles - 5, 1.0);
  EXPECT_NEAR(nmin, cycles - 5, 1.0);
  EXPECT_NEAR(s.peak[0] - settled[0], nmax * (mu + A), 1e-9);
  EXPECT_NEAR(s.peak[5] - settled[5], nmax * std::pow(mu + A, 6), 1e-6);
  EXPECT_NEAR(s.peak[7] - settled[7], nmin * (mu - A), 1e-9);
  EXPECT_NEAR(s.peak[8] - settled[8], nmin * (mu - A) * (mu - A), 1e-9);
  EXPECT_NEAR(s.mom[4], mu - A, 1e-12);
  EXPECT_NEAR(s.mom[5], mu + A, 1e-12);
}

TEST(EnvelopePeaks, NarrowBandGaussianMaximaFollowRayleigh) {
  // 60 components in +-3 % of w0, random phases: sigma^2 = sum a^2 / 2.
  std::mt19937 rng(20261218);
  std::uniform_real_distribution<double> phase(0.0, 2 * std::numbers::pi);
  const int ncomp = 60;
  std::vector<double> w(ncomp), a(ncomp, 1.0), ph(ncomp);
  double var = 0.0;
  for (int j = 0; j < ncomp; ++j) {
    w[j] = 1.0 + 0.06 * (j - ncomp / 2.0) / ncomp;
    ph[j] = phase(rng);
    var += a[j] * a[j] / 2;
  }
  const double sigma = std::sqrt(var), dt = 2 * std::numbers::pi / 48;
  const int cycles = 3000;
  Stream s;
  for (int i = 1; i <= cycles * 48; ++i) {
    double v = 0.0;
    for (int j = 0; j < ncomp; ++j) v += a[j] * std::cos(w[j] * i * dt + ph[j]);
    s.add(v);
  }
  const double n = s.peak[6];
  ASSERT_GT(n, 0.9 * cycles);
  // Relative standard errors over n maxima: 0.5, 1, 2.2, 4.4 over sqrt(n).
  const double se = 1.0 / std::sqrt(n);
  EXPECT_NEAR(s.peak[0] / n / (sigma * std::sqrt(std::numbers::pi / 2)), 1.0, 3 * 0.52 * se + 0.01);
  EXPECT_NEAR(s.peak[1] / n / (2 * std::pow(sigma, 2)), 1.0, 3 * 1.0 * se + 0.02);
  EXPECT_NEAR(s.peak[3] / n / (8 * std::pow(sigma, 4)), 1.0, 3 * 2.2 * se + 0.04);
  EXPECT_NEAR(s.peak[5] / n / (48 * std::pow(sigma, 6)), 1.0, 3 * 4.4 * se + 0.06);
}

TEST(EnvelopePeaks, CrossingLevelOfEachMode) {
  // Running extreme 1.5 above each level tried; V either side of it. Mode 3
  // at step 5 of a ramp of 10 crosses at mean 5 / 10 = 1.0 (fixed level 0).
  struct Case {
    int mode, step, ramp;
    double mean, level, v;
    bool finishes_maximum;
  };
  const std::array<Case, 7> cases{{
      {1, 5, 0, 1.0, 0.0, 0.9, true},
      {1, 5, 0, 1.0, 0.0, 1.1, false},
      {2, 5, 0, 9.0, 1.0, 0.9, true},
      {3, 5, 10, 2.0, 0.0, 0.9, true},
      {3, 5, 10, 2.0, 0.0, 1.1, false},
      {3, 12, 10, 1.4, 0.0, 1.3, true},
      {4, 12, 10, 1.0, 0.0, 0.9, true},
  }};
  for (const Case& c : cases) {
    Peak rec{};
    rec[14] = 1.5;
    ENVPEK(c.mean, rec, c.step, c.v, c.mode, c.level, c.ramp);
    EXPECT_EQ(rec[6], c.finishes_maximum ? 1.0 : 0.0) << c.mode << " " << c.v;
    EXPECT_EQ(rec[0], c.finishes_maximum ? 1.5 : 0.0);
    EXPECT_EQ(rec[14], c.finishes_maximum ? c.v : 1.5);
  }
  // A value exactly on the level starts no crossing; an extreme on the
  // level counts as below it and is replaced by a smaller value.
  Peak rec{};
  rec[14] = 1.5;
  ENVPEK(1.0, rec, 3, 1.0, 1, 0.0, 0);
  EXPECT_EQ(rec[6] + rec[13], 0.0);
  rec[14] = 1.0;
  ENVPEK(1.0, rec, 4, 0.5, 1, 0.0, 0);
  EXPECT_EQ(rec[13], 0.0);
  EXPECT_EQ(rec[14], 0.5);
}

TEST(EnvelopePeaks, ModeFourHoldsTheRecordUntilTheRamp) {
  Stream s;
  s.add(3.0, 4, 6);
  const Peak after_first = s.peak;
  for (const double v : {-4.0, 5.0, -6.0, 7.0}) {
    s.add(v, 4, 6);
    EXPECT_EQ(s.peak, after_first);
  }
  s.add(-8.0, 4, 6);  // step 6: the level is the mean 3 / 6 ... crossing
  EXPECT_NE(s.peak, after_first);
}

TEST(EnvelopeStep, TotalsAndIncrementsGiveTheSameStatistics) {
  // Two nodes; three elements of kinds 1, 2, 0; node 2 and element 2 listed.
  EnvelopeSizes sizes;
  sizes.nnod = 2;
  sizes.nel = 3;
  sizes.ncomp = 16;
  sizes.level_mode = 3;
  sizes.ramp = 100;
  sizes.groups = {1, 1, 1};
  const std::vector<std::int32_t> nodes{2}, elements{1, 2, 2}, kind{1, 2, 0};
  std::vector<double> x0{0, 0, 0, 10, 0, -5}, r0(48);
  for (int i = 0; i < 48; ++i) r0[i] = 1.0 + i % 7;
  EnvelopeState tot, inc;
  envelope_setup(tot, sizes, nodes, elements);
  envelope_setup(inc, sizes, nodes, elements);
  EXPECT_EQ(tot.peak, 1);
  EXPECT_EQ(tot.element_map, (std::vector<std::int32_t>{1, 3, 0}));  // later place of 2
  for (int n = 1; n <= 40; ++n) {
    std::vector<double> dx(6), dr(48), x(6), r(48);
    for (int i = 0; i < 6; ++i) dx[i] = std::sin(0.3 * n + i);
    for (int i = 0; i < 48; ++i) dr[i] = std::cos(0.2 * n + i);
    for (int i = 0; i < 6; ++i) x[i] = x0[i] + dx[i];
    for (int i = 0; i < 48; ++i) r[i] = r0[i] + dr[i];
    envelope_step(tot, x0, x, r0, r, 2, kind);
    envelope_step(inc, x0, dx, r0, dr, 1, kind);
  }
  EXPECT_EQ(tot.nstep, 40);
  for (int c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < tot.node_moments[c].size(); ++i) {
      EXPECT_NEAR(tot.node_moments[c][i], inc.node_moments[c][i], 1e-12);
    }
  }
  // Node 1, x: sum of sin(0.3 n) over the steps.
  double sum = 0.0;
  for (int n = 1; n <= 40; ++n) sum += std::sin(0.3 * n);
  EXPECT_NEAR(tot.node_moments[0][0], sum, 1e-12);
  // Element 1 (kind 1): axial only; element 3 (kind 0): nothing.
  EXPECT_NE(tot.axial_moments[0], 0.0);
  EXPECT_EQ(tot.group_moments[kEnvMomentGroup][0][0], 0.0);
  EXPECT_EQ(tot.axial_moments[2 * kMomentRecord], 0.0);
  EXPECT_EQ(tot.axial_moments[2 * kMomentRecord + 5], 0.0);
  // Element 2, resultant moment at end 1 in the last step: maximum at least
  // the last value, which is |C(3), C(5)| - |S(3), S(5)|.
  const auto& m = tot.group_moments[kEnvMomentGroup][0];
  const double c3 = r0[16 + 2] + std::cos(0.2 * 40 + 18), c5 = r0[16 + 4] + std::cos(0.2 * 40 + 20);
  const double last = std::sqrt(c3 * c3 + c5 * c5) - std::sqrt(r0[18] * r0[18] + r0[20] * r0[20]);
  EXPECT_GE(m[kMomentRecord + 5], last);
  EXPECT_LE(m[kMomentRecord + 4], last);
  for (int g = 0; g < 3; ++g) {
    for (int j = 0; j < 6; ++j) {
      for (std::size_t i = 0; i < tot.group_moments[g][j].size(); ++i) {
        EXPECT_NEAR(tot.group_moments[g][j][i], inc.group_moments[g][j][i], 1e-9);
      }
    }
  }
  envelope_release(tot);
  EXPECT_FALSE(tot.set_up);
  EXPECT_TRUE(tot.node_map.empty());
}

TEST(EnvelopeStep, NoListOrLevelModeZeroHoldsNoPeaks) {
  EnvelopeSizes sizes;
  sizes.nnod = 1;
  sizes.nel = 1;
  sizes.ncomp = 16;
  sizes.level_mode = 0;
  EnvelopeState st;
  const std::vector<std::int32_t> list{1};
  envelope_setup(st, sizes, list, list);
  EXPECT_EQ(st.peak, 0);
  EXPECT_EQ(st.node_map[0], 0);
  sizes.level_mode = 3;
  envelope_setup(st, sizes, {}, {});
  EXPECT_EQ(st.peak, 0);
  EXPECT_EQ(st.axial_peaks.size(), std::size_t{kPeakRecord});
}

TEST(EnvelopeStep, EveryStreamOfAModelOfSeveralBlocksHoldsItsOwnSeries) {
  // 700 elements of kinds 2, 1 and 0 and 701 nodes, the curvature group
  // off, listed entries spread over the model: each record equals its own
  // value series fed through ENVMOM and ENVPEK, peaks with the level mode
  // 3 over a ramp of 5 steps.
  EnvelopeSizes sizes;
  sizes.nnod = 701;
  sizes.nel = 700;
  sizes.ncomp = 16;
  sizes.level_mode = 3;
  sizes.ramp = 5;
  sizes.groups = {1, 0, 1};
  const std::vector<std::int32_t> nodes{1, 400, 701}, elements{3, 257, 600, 700};
  std::vector<std::int32_t> kind(700);
  for (int e = 0; e < 700; ++e) kind[e] = e % 5 == 4 ? 1 : e % 7 == 6 ? 0 : 2;
  EnvelopeState st;
  envelope_setup(st, sizes, nodes, elements);
  std::vector<Stream> node(3 * 701), axial(700), group(12 * 700);
  std::vector<double> x0(3 * 701), r0(16 * 700);
  for (std::size_t i = 0; i < x0.size(); ++i) x0[i] = 0.5 * i;
  for (std::size_t i = 0; i < r0.size(); ++i) r0[i] = 10.0 + i % 23;
  for (int n = 1; n <= 15; ++n) {
    std::vector<double> x(x0), r(r0);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += std::sin(0.3 * n + 0.01 * i);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] += 3.0 * std::cos(0.2 * n + 0.07 * i);
    envelope_step(st, x0, x, r0, r, 2, kind);
    for (int k = 0; k < 3 * 701; ++k) node[k].add(x[k] - x0[k], 3, 5);
    for (int e = 0; e < 700; ++e) {
      if (kind[e] == 0) continue;
      const double* S = &r0[16 * e];
      const double* C = &r[16 * e];
      axial[e].add(C[0] - S[0], 3, 5);
      if (kind[e] != 2) continue;
      auto res = [&](int a, int b) {
        return std::hypot(C[a - 1], C[b - 1]) - std::hypot(S[a - 1], S[b - 1]);
      };
      const std::array<double, 12> v{res(3, 5),     res(4, 6),     C[2] - S[2],   C[3] - S[3],
                                     C[4] - S[4],   C[5] - S[5],   res(13, 15),   res(14, 16),
                                     C[12] - S[12], C[13] - S[13], C[14] - S[14], C[15] - S[15]};
      for (int q = 0; q < 12; ++q) group[12 * e + q].add(v[q], 3, 5);
    }
  }
  auto record = [](const std::vector<double>& a, std::size_t i, std::size_t words) {
    return std::vector<double>(a.begin() + i * words, a.begin() + (i + 1) * words);
  };
  auto moments = [](const Stream& s) { return std::vector<double>(s.mom.begin(), s.mom.end()); };
  auto peaks = [](const Stream& s) { return std::vector<double>(s.peak.begin(), s.peak.end()); };
  for (int c = 0; c < 3; ++c) {
    for (std::size_t n = 0; n < 701; ++n) {
      const auto want = moments(node[3 * n + c]);
      for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(st.node_moments[c][6 * n + i], want[i], 1e-9 * (1 + std::abs(want[i])))
            << "node " << n + 1 << " direction " << c;
      }
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      EXPECT_EQ(record(st.node_peaks[c], k, 15), peaks(node[3 * (nodes[k] - 1) + c]));
    }
  }
  const std::array<std::pair<int, int>, 12> arrays{{{0, 0},
                                                    {0, 1},
                                                    {0, 2},
                                                    {0, 3},
                                                    {0, 4},
                                                    {0, 5},
                                                    {2, 0},
                                                    {2, 1},
                                                    {2, 2},
                                                    {2, 3},
                                                    {2, 4},
                                                    {2, 5}}};
  for (std::size_t e = 0; e < 700; ++e) {
    const std::vector<double> zero(6, 0.0);
    EXPECT_EQ(record(st.axial_moments, e, 6), kind[e] == 0 ? zero : moments(axial[e])) << e;
    for (int q = 0; q < 12; ++q) {
      const auto [g, j] = arrays[q];
      const std::vector<double> want = kind[e] == 2 ? moments(group[12 * e + q]) : zero;
      const std::vector<double> got = record(st.group_moments[g][j], e, 6);
      for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::abs(want[i]))) << e << " array " << q;
      }
    }
  }
  for (std::size_t k = 0; k < elements.size(); ++k) {
    const std::size_t e = elements[k] - 1;
    EXPECT_EQ(record(st.axial_peaks, k, 15), peaks(axial[e])) << elements[k];
    if (kind[e] == 2) {
      EXPECT_EQ(record(st.group_peaks[2][1], k, 15), peaks(group[12 * e + 7])) << elements[k];
    }
  }
  EXPECT_TRUE(st.group_moments[1][0].empty());
}

TEST(EnvelopeStep, AnAxialOnlyElementTakesItsIncrementAsItIs) {
  // A static force far above the increments: the increment itself, not
  // the total less the static force, which would round it away.
  EnvelopeSizes sizes;
  sizes.nnod = 0;
  sizes.nel = 1;
  sizes.ncomp = 16;
  EnvelopeState st;
  envelope_setup(st, sizes, {}, {});
  const std::vector<std::int32_t> kind{1};
  std::vector<double> r0(16, 0.0), dr(16, 0.0);
  r0[0] = 1.0e17;
  dr[0] = 1.0;
  for (int n = 0; n < 4; ++n) envelope_step(st, {}, {}, r0, dr, 1, kind);
  EXPECT_EQ(st.axial_moments[0], 4.0);
  EXPECT_EQ(st.axial_moments[5], 1.0);
}

}  // namespace
}  // namespace tendra::test::envelope_accumulators_test
