// Running statistics of the response inside the envelope window: extremes,
// mean and standard deviation from the power sums against a direct
// computation over the same series, the resultants as totals, the linear
// analysis through its equation pointers, the initialising call that
// accumulates nothing, the mean-crossing counter, and the start values of the
// envelope extremes.
#include "dynamic_module/drivers/envelope_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace tendra::test::envelope_statistics_test {
namespace {

using D = std::vector<double>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 62;
constexpr int kNodeWords = 24;
constexpr int kElementWords = 144;

struct Summary {
  double min, max, mean, std;
};

Summary direct(const D& x) {
  const double n = static_cast<double>(x.size());
  const double mean = std::accumulate(x.begin(), x.end(), 0.0) / n;
  double ss = 0.0;
  for (double v : x) ss += (v - mean) * (v - mean);
  return {*std::min_element(x.begin(), x.end()), *std::max_element(x.begin(), x.end()), mean,
          std::sqrt(ss / n)};
}

// Minimum, maximum, mean and standard deviation of a statistics record.
Summary from_record(const double* r, int n) {
  const double mean = r[3] / n;
  return {r[0], r[2], mean, std::sqrt(std::max(r[4] / n - mean * mean, 0.0))};
}

void expect_summary(const Summary& got, const Summary& want, const char* what) {
  const double tol = 1e-9 * std::max(1.0, std::abs(want.max) + std::abs(want.min));
  EXPECT_NEAR(got.min, want.min, tol) << what;
  EXPECT_NEAR(got.max, want.max, tol) << what;
  EXPECT_NEAR(got.mean, want.mean, tol) << what;
  EXPECT_NEAR(got.std, want.std, 1e-7 * std::max(1.0, want.std)) << what;
}

// Two nodes with 12 values each and one element of 20-word records, driven
// through K steps of a wave-like response about their static state.
struct Model {
  static constexpr int kNodes = 2, kNvn = 12, kNve = 20;
  D xstat = D(kNodes * kNvn, 0.0), xcur = D(kNodes * kNvn, 0.0);
  D estat = D(kNve, 0.0), ecur = D(kNve, 0.0);
  D snod = D(kNodes * kNodeWords, -1.0), sele = D(kElementWords, -1.0);
  I eqptr = {1, 7, 13};
  int istep = 0;

  Model() {
    for (int i = 0; i < kNodes * kNvn; ++i) xstat[static_cast<std::size_t>(i)] = 10.0 + i;
    for (int w = 0; w < kNve; ++w) estat[static_cast<std::size_t>(w)] = 100.0 + 3.0 * w;
  }
  void update(int itdmet, int icross) {
    int ierr = 7;
    STAWIN(xstat, snod, xcur, estat, sele, ecur, kNodes, 1, kNvn, kNve, istep, itdmet, icross,
           eqptr, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
  }
};

double signal(int step, int channel) {
  const double t = 0.1 * step;
  return (1.0 + 0.3 * channel) * std::sin(0.7 * t + channel) + 0.2 * std::cos(2.3 * t) +
         0.05 * channel;
}

TEST(EnvelopeStatistics, NonlinearRecordsMatchADirectComputationOverTheSeries) {
  Model m;
  m.update(2, 0);
  EXPECT_EQ(m.istep, 1);
  // The initialising call: static values, open extremes, nothing summed.
  EXPECT_EQ(m.snod[0], 1.0e38);
  EXPECT_EQ(m.snod[1], 10.0);
  EXPECT_EQ(m.snod[2], -1.0e38);
  for (int w = 3; w < 8; ++w) EXPECT_EQ(m.snod[static_cast<std::size_t>(w)], 0.0);
  EXPECT_EQ(m.snod[kNodeWords / 3 * 2 + 1], 12.0);                 // node 1, z
  EXPECT_EQ(m.snod[kNodeWords + 1], 22.0);                         // node 2, x
  EXPECT_EQ(m.sele[1], 100.0);                                     // axial force
  EXPECT_EQ(m.sele[6 * 8 + 1], 100.0 + 3.0 * 8);                   // curvature y end 1 is word 9
  EXPECT_DOUBLE_EQ(m.sele[10 * 8 + 1], std::hypot(124.0, 130.0));  // resultant curvature end 1
  EXPECT_DOUBLE_EQ(m.sele[17 * 8 + 1], std::hypot(109.0, 115.0));  // resultant moment end 2

  constexpr int kSteps = 400;
  std::vector<D> node_series(6), elem_series(18);
  for (int k = 1; k <= kSteps; ++k) {
    for (int n = 0; n < 2; ++n) {
      for (int j = 0; j < 3; ++j) {
        const auto at = static_cast<std::size_t>(n * Model::kNvn + j);
        const double d = signal(k, 3 * n + j);
        m.xcur[at] = m.xstat[at] + d;
        node_series[static_cast<std::size_t>(3 * n + j)].push_back(d);
      }
    }
    for (int w = 0; w < Model::kNve; ++w) {
      m.ecur[static_cast<std::size_t>(w)] =
          m.estat[static_cast<std::size_t>(w)] + 5.0 * signal(k, w);
    }
    const auto dyn = [&](int word) {
      return m.ecur[static_cast<std::size_t>(word - 1)] -
             m.estat[static_cast<std::size_t>(word - 1)];
    };
    const auto cur = [&](int word) { return m.ecur[static_cast<std::size_t>(word - 1)]; };
    const int plain[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 0, 0, 13, 14, 15, 16, 0, 0};
    for (int q = 0; q < 18; ++q) {
      double v = 0.0;
      if (plain[q] > 0) v = dyn(plain[q]);
      if (q == 10) v = std::hypot(cur(9), cur(11));
      if (q == 11) v = std::hypot(cur(10), cur(12));
      if (q == 16) v = std::hypot(cur(3), cur(5));
      if (q == 17) v = std::hypot(cur(4), cur(6));
      elem_series[static_cast<std::size_t>(q)].push_back(v);
    }
    m.update(2, 1);
  }
  EXPECT_EQ(m.istep, kSteps + 1);
  for (int r = 0; r < 6; ++r) {
    expect_summary(from_record(&m.snod[static_cast<std::size_t>(8 * r)], kSteps),
                   direct(node_series[static_cast<std::size_t>(r)]), "node");
    EXPECT_EQ(m.snod[static_cast<std::size_t>(8 * r + 1)],
              m.xstat[static_cast<std::size_t>(r / 3 * 12 + r % 3)]);
  }
  for (int q = 0; q < 18; ++q) {
    SCOPED_TRACE(q + 1);
    expect_summary(from_record(&m.sele[static_cast<std::size_t>(8 * q)], kSteps),
                   direct(elem_series[static_cast<std::size_t>(q)]), "element");
  }
}

// A linear analysis samples the dynamic displacements through each node's
// first equation, the element components as computed, and the resultants of
// the static plus dynamic components.
TEST(EnvelopeStatistics, LinearAnalysisTakesDynamicValuesAndTotalResultants) {
  Model m;
  m.eqptr = {4, 9, 15};
  m.xcur = D(Model::kNodes * Model::kNvn, 0.0);
  m.update(1, 0);
  for (int i = 0; i < 24; ++i) m.xcur[static_cast<std::size_t>(i)] = 1000.0 + i;
  for (int w = 0; w < Model::kNve; ++w) m.ecur[static_cast<std::size_t>(w)] = 0.5 * (w + 1);
  m.update(1, 0);
  // Node 1 x, y, z are equations 4, 5, 6; node 2 x is equation 9.
  EXPECT_EQ(m.snod[0], 1003.0);
  EXPECT_EQ(m.snod[8 * 2 + 2], 1005.0);
  EXPECT_EQ(m.snod[8 * 3 + 3], 1008.0);
  EXPECT_EQ(m.sele[0], 0.5);                                               // axial force
  EXPECT_EQ(m.sele[8 * 6], 0.5 * 9);                                       // curvature y end 1
  EXPECT_DOUBLE_EQ(m.sele[8 * 10], std::hypot(124.0 + 4.5, 130.0 + 5.5));  // resultant
  EXPECT_DOUBLE_EQ(m.sele[8 * 16], std::hypot(106.0 + 1.5, 112.0 + 2.5));
}

// The crossing counter: a constant response never changes side; one that
// alternates about its mean adds one per side change once counting is on,
// and nothing while the crossing flag is off.
TEST(EnvelopeStatistics, MeanCrossingCounterCountsSideChanges) {
  struct Case {
    const char* what;
    D values;
    int counting_from;  // first sample passed with the crossing flag 1
    double counter;
  };
  const std::vector<Case> cases = {
      {"constant", D(10, 2.0), 1, 1.0},
      {"negative constant", D(6, -3.0), 1, -1.0},
      {"alternating", {1, -1, 1, -1, 1, -1, 1, -1}, 1, -8.0},
      {"alternating, counting from sample 5", {1, -1, 1, -1, 1, -1, 1, -1}, 5, -4.0},
      {"never counting", {1, -1, 1, -1}, 99, 1.0},
  };
  for (const Case& k : cases) {
    D rec = {1e38, 0, -1e38, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < k.values.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      STAACC(rec, k.values[i], n, n >= k.counting_from ? 1 : 0);
    }
    EXPECT_EQ(rec[7], k.counter) << k.what;
    const Summary want = direct(k.values);
    EXPECT_EQ(rec[0], want.min) << k.what;
    EXPECT_EQ(rec[2], want.max) << k.what;
    EXPECT_EQ(rec[1], 0.0) << k.what;
  }
}

TEST(EnvelopeStatistics, ExtremesStartBeyondAnyResponse) {
  D ext(2 * 16 + 1, 5.0);
  std::vector<float> superb(3 * 4 + 1, 5.0f);
  init_envelope_extremes(2, ext, 3, superb);
  const double big = static_cast<double>(1.0E20f);
  for (int e = 0; e < 2; ++e) {
    for (int w = 0; w < 16; ++w) {
      const double want = w == 0 || w == 4 ? -big : (w == 8 || w == 12 ? big : 0.0);
      EXPECT_EQ(ext[static_cast<std::size_t>(16 * e + w)], want) << e << " " << w;
    }
  }
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(superb[static_cast<std::size_t>(4 * p)], -1.0E20f);
    EXPECT_EQ(superb[static_cast<std::size_t>(4 * p + 1)], 0.0f);
    EXPECT_EQ(superb[static_cast<std::size_t>(4 * p + 2)], 1.0E20f);
    EXPECT_EQ(superb[static_cast<std::size_t>(4 * p + 3)], 0.0f);
  }
  EXPECT_EQ(ext.back(), 5.0);
  EXPECT_EQ(superb.back(), 5.0f);
}

}  // namespace
}  // namespace tendra::test::envelope_statistics_test
