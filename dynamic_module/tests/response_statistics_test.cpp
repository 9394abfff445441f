// Response statistics and envelope curves: a sampled sine and seeded
// narrow-band Gaussian records against their closed forms, the mean-crossing
// period's threshold, and the print tables and key-results blocks of a
// two-line model against golden files (regular and irregular waves, key
// levels 1, 3 and 4, models of 3 and 6 node degrees of freedom).
#include "dynamic_module/results/response_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/run_header.h"
#include "base/tests/kurvex_blocks.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "database/tests/model_units.h"

namespace tendra::test::response_statistics_test {
namespace {

using D = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kPrint = 62;

// A statistics record at its start, with static value `s`.
D fresh_record(double s) {
  return {1.0E38, s, -1.0E38, 0.0, 0.0, 0.0, 0.0, 0.0};
}

// The samples x(1..N) of one quantity accumulated as the step storage does:
// crossing counted once the first quarter of the window has passed.
void accumulate(std::span<double> rec, const D& x) {
  const auto n = static_cast<int>(x.size());
  for (int k = 1; k <= n; ++k) STAACC(rec, x[static_cast<std::size_t>(k - 1)], k, 4 * (k - 1) >= n ? 1 : 0);
}

// The output record of one node whose x component holds `rec`, N samples of
// step DT, analysis IANAL; no tables and no key results.
F node_output(const D& rec, int N, double DT, int IANAL) {
  D snod(24, 0.0);
  std::copy(rec.begin(), rec.end(), snod.begin());
  F onod(24, -9.0F), oele;
  const I linfem = {1, 0};
  int ierr = 7;
  PRIENV(IANAL, 0, 0, 0, {0, 0, 0}, snod, {}, onod, oele, 1, 0, 6, N, 0, linfem, {}, {}, {}, 1, 1, DT, kPrint,
         ierr);
  EXPECT_LE(ierr, 1);
  return F(onod.begin(), onod.begin() + 8);
}

// A sine of amplitude A over W whole periods of M samples each, peaks on
// samples: mean 0, deviation A / sqrt 2, skewness 0, kurtosis 3/2,
// extremes -A and +A, and the mean-crossing period T = M DT within the one
// crossing the counting window may gain or lose (T / (0.75 W)).
TEST(ResponseStatistics, SampledSineGivesItsClosedForms) {
  UnitCapture print(kPrint);
  struct Case {
    double A;
    int M, W;
    double s;  // static value
  };
  for (const Case& c : {Case{1.0, 16, 20, 0.0}, Case{2.5, 40, 12, -30.0}, Case{0.01, 8, 50, 4.0}}) {
    const double dt = 0.25, T = c.M * dt;
    D x;
    for (int k = 1; k <= c.M * c.W; ++k) x.push_back(c.A * std::sin(2.0 * std::numbers::pi * k / c.M));
    D rec = fresh_record(c.s);
    accumulate(rec, x);
    const F out = node_output(rec, c.M * c.W, dt, 3);
    const std::string what = "A " + std::to_string(c.A) + ", M " + std::to_string(c.M);
    EXPECT_FLOAT_EQ(out[0], static_cast<float>(-c.A)) << what;
    EXPECT_FLOAT_EQ(out[1], static_cast<float>(c.s)) << what;
    EXPECT_FLOAT_EQ(out[2], static_cast<float>(c.A)) << what;
    EXPECT_NEAR(out[3], c.s, 1.0E-6 * (c.A + std::abs(c.s))) << what;
    EXPECT_NEAR(out[4], c.A / std::sqrt(2.0), 1.0E-6 * c.A) << what;
    EXPECT_NEAR(out[5], 0.0, 1.0E-6) << what;
    EXPECT_NEAR(out[6], 1.5, 1.0E-6) << what;
    EXPECT_NEAR(out[7], T, T / (0.75 * c.W)) << what;
    // A regular-wave analysis reports no period.
    EXPECT_EQ(node_output(rec, c.M * c.W, dt, 2)[7], 0.0F) << what;
  }
}

// Seeded narrow-band Gaussian records (many sines of equal amplitude and
// random phase, their frequencies drawn over 0.9 to 1.1 rad/s so that the
// record does not repeat): skewness about 0, kurtosis about 3, mean-crossing
// period about 2 pi sqrt(m0/m2), and the largest value, as a mean over the
// seeds, about sigma (sqrt(2 ln Nc) + 0.5772 / sqrt(2 ln Nc)) for Nc
// cycles. The tolerances follow the number of cycles: a narrow band gives
// about one independent value per 2 pi / (band width) seconds.
TEST(ResponseStatistics, NarrowBandGaussianRecordsGiveTheirExpectedStatistics) {
  UnitCapture print(kPrint);
  constexpr int kComponents = 60, kSeeds = 8;
  constexpr double kLow = 0.9, kHigh = 1.1, kCycles = 1500.0;
  const double a = 1.0;
  const double dt = 2.0 * std::numbers::pi / 20.0, duration = kCycles * 2.0 * std::numbers::pi;
  const int n = static_cast<int>(duration / dt);
  const double independent = duration * (kHigh - kLow) / (2.0 * std::numbers::pi);

  double skew = 0.0, kurt = 0.0, period = 0.0, maximum = 0.0, expected_max = 0.0, spread = 0.0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937_64 gen(static_cast<std::uint64_t>(seed));
    std::uniform_real_distribution<double> phase(0.0, 2.0 * std::numbers::pi), band(kLow, kHigh);
    D omega(kComponents), eps(kComponents);
    double m0 = 0.0, m2 = 0.0;
    for (std::size_t i = 0; i < omega.size(); ++i) {
      omega[i] = band(gen);
      eps[i] = phase(gen);
      m0 += 0.5 * a * a;
      m2 += 0.5 * a * a * omega[i] * omega[i];
    }
    const double sigma = std::sqrt(m0), Tz = 2.0 * std::numbers::pi * std::sqrt(m0 / m2);
    D x(static_cast<std::size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
      double v = 0.0;
      for (std::size_t i = 0; i < omega.size(); ++i) v += a * std::cos(omega[i] * (k + 1) * dt + eps[i]);
      x[static_cast<std::size_t>(k)] = v;
    }
    D rec = fresh_record(0.0);
    accumulate(rec, x);
    const F out = node_output(rec, n, dt, 3);
    EXPECT_NEAR(out[4], sigma, 4.0 * sigma / std::sqrt(2.0 * independent)) << seed;
    skew += out[5] / kSeeds;
    kurt += out[6] / kSeeds;
    period += out[7] / Tz / kSeeds;
    const double l = std::sqrt(2.0 * std::log(duration / Tz));
    maximum += out[2] / sigma / kSeeds;
    expected_max += (l + 0.5772 / l) / kSeeds;
    // Spread of the largest of Nc peaks: pi / (sqrt 6 l) sigma per record.
    spread += std::numbers::pi / (std::sqrt(6.0) * l) / kSeeds;
  }
  const double pooled = independent * kSeeds;
  EXPECT_NEAR(skew, 0.0, 4.0 * std::sqrt(6.0 / pooled));
  EXPECT_NEAR(kurt, 3.0, 4.0 * std::sqrt(24.0 / pooled));
  // The counted crossings: two per cycle over three quarters of the record.
  EXPECT_NEAR(period, 1.0, 4.0 / std::sqrt(2.0 * 0.75 * kCycles * kSeeds));
  EXPECT_NEAR(maximum, expected_max, 4.0 * spread / std::sqrt(kSeeds));
}

// The period needs more than nine counted crossings: a counter of 11 gives
// 0.75 N DT / 5, one of 10 gives 0. A quantity without spread has skewness
// and kurtosis 0; a resultant's mean leaves the static value out; a single
// sample gives nothing at all.
TEST(ResponseStatistics, PeriodThresholdZeroSpreadAndResultants) {
  UnitCapture print(kPrint);
  D rec = {-1.0, 5.0, 1.0, 0.0, 40.0, 0.0, 40.0, -11.0};
  EXPECT_FLOAT_EQ(node_output(rec, 40, 0.5, 3)[7], static_cast<float>(0.75 * 40 * 0.5 / 5.0));
  rec[7] = 10.0;
  EXPECT_EQ(node_output(rec, 40, 0.5, 3)[7], 0.0F);
  const D flat = {2.0, 1.0, 2.0, 80.0, 160.0, 320.0, 640.0, 1.0};
  const F out = node_output(flat, 40, 0.5, 3);
  EXPECT_FLOAT_EQ(out[3], 3.0F);
  EXPECT_EQ(out[4], 0.0F);
  EXPECT_EQ(out[5], 0.0F);
  EXPECT_EQ(out[6], 0.0F);

  // Element quantities 11 (a resultant) and 10 (not), mean 2, static 7.
  D sele(144, 0.0);
  for (const int q : {10, 11}) {
    const D r = {1.0, 7.0, 3.0, 20.0, 50.0, 0.0, 0.0, 1.0};
    std::copy(r.begin(), r.end(), sele.begin() + 8 * (q - 1));
  }
  F oele(144, 0.0F);
  int ierr = 0;
  const I linfem = {1, 1};
  PRIENV(3, 0, 0, 0, {0, 0, 0}, {}, sele, {}, oele, 0, 1, 6, 10, 0, linfem, {}, {}, {}, 1, 1, 0.1, kPrint,
         ierr);
  EXPECT_FLOAT_EQ(oele[8 * 9 + 3], 9.0F);
  EXPECT_FLOAT_EQ(oele[8 * 10 + 3], 2.0F);

  F untouched(24, -9.0F);
  D snod(24, 1.0);
  ierr = 5;
  PRIENV(3, 1, 1, 1, {1, 1, 1}, snod, {}, untouched, {}, 1, 0, 6, 1, 4, linfem, {}, {}, {}, 1, 1, 0.1, kPrint,
         ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(untouched, F(24, -9.0F));
  EXPECT_TRUE(print.lines().empty());
}

// A two-line model: line 1 elements 1 and 2 (nodes 1-2-3, lengths 10 and
// 20), line 2 element 3 (nodes 4-5, length 5). Record word w of quantity q
// of node or element i is a small pattern so that every value is told
// apart.
struct EnvelopeModel {
  I linfem = {1, 2, 3, 3};
  I mpmnpc = {1, 3, 5};
  I mnpc = {1, 2, 2, 3, 4, 5};
  D raelda = {10.0, 0.0, 20.0, 0.0, 5.0, 0.0};
  D snod = D(5 * 24), sele = D(3 * 144);
  F onod = F(5 * 24), oele = F(3 * 144);
  EnvelopeModel() {
    const auto fill = [](D& r, int n, int quantities) {
      for (int i = 0; i < n; ++i) {
        for (int q = 0; q < quantities; ++q) {
          const double base = 100.0 * (i + 1) + q + 1;
          D rec = {-0.5 * base, base, 0.25 * base, 0.0, 0.0, 0.0, 0.0, 1.0};
          // 20 samples of +-base/4 round a mean of base/40: sums that give
          // mean base/40 and a deviation, skewness, kurtosis of their own.
          const double m = base / 40.0, d = 0.25 * base;
          rec[3] = 20.0 * m;
          rec[4] = 20.0 * (m * m + d * d);
          rec[5] = 20.0 * (m * m * m + 3.0 * m * d * d);
          rec[6] = 20.0 * (m * m * m * m + 6.0 * m * m * d * d + d * d * d * d);
          rec[7] = 13.0 + q;
          std::copy(rec.begin(), rec.end(), r.begin() + 8 * (quantities * i + q));
        }
      }
    };
    fill(snod, 5, 3);
    fill(sele, 3, 18);
  }
  void run(int IANAL, int NDOF, int LKEY, int unit, int& ierr) {
    PRIENV(IANAL, 1, 1, 1, {1, 1, 1}, snod, sele, onod, oele, 5, 3, NDOF, 20, LKEY, linfem, mpmnpc, mnpc,
           raelda, 2, 2, 0.5, unit, ierr);
  }
};

std::vector<std::string> file_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream f(path);
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

void expect_golden(const std::vector<std::string>& got, const std::string& name) {
  std::string golden = TENDRA_DYNAMIC_GOLDEN_DIR;
  golden += '/';
  golden += name;
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden);
    for (const std::string& l : got) out << l << "\n";
  }
  const std::vector<std::string> want = file_lines(golden);
  ASSERT_FALSE(want.empty()) << "missing golden file " << golden;
  EXPECT_EQ(got, want) << golden;
}

TEST(ResponseStatistics, EnvelopeTablesAndCurvesOfTwoLines) {
  struct Case {
    const char* name;
    int IANAL, NDOF, LKEY;
  };
  for (const Case& c : {Case{"regular_6dof_level1", 2, 6, 1}, Case{"regular_6dof_level3", 2, 6, -3},
                        Case{"irregular_6dof_level4", 3, 6, 4},
                        Case{"irregular_3dof_level4", 3, 3, 4}}) {
    TempDir dir("response_statistics");
    UnitOpen how;
    ASSERT_EQ(unit_open(kPrint, dir.path("job.prt"), how), 0);
    ASSERT_EQ(unit_open(INSPAR(64), dir.path("job.kvx"), how), 0);
    store_model_units(kPrint);
    page_counter_reset();
    EnvelopeModel m;
    int ierr = 7;
    m.run(c.IANAL, c.NDOF, c.LKEY, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << c.name;
    unit_close(kPrint);
    unit_close(INSPAR(64));
    std::vector<std::string> prt = file_lines(dir.path("job.prt"));
    ASSERT_FALSE(prt.empty());
    // The key-results file's name holds the test's directory.
    EXPECT_EQ(prt[prt.size() - 3], "   ENVELOPE CURVES WRITTEN TO FILE " + dir.path("job.kvx"));
    prt[prt.size() - 3] = "   ENVELOPE CURVES WRITTEN TO FILE job.kvx";
    const std::vector<std::string> kvx = file_lines(dir.path("job.kvx"));
    expect_golden(prt, std::string("envelope_") + c.name + ".prt");
    expect_golden(kvx, std::string("envelope_") + c.name + ".kvx");

    // Every block of line 2 starts at the length of line 1 (30); node rows
    // per line are its elements plus one, moment rows two per element.
    const std::vector<Block> blocks = parse_kurvex(kvx);
    ASSERT_FALSE(blocks.empty()) << c.name;
    for (const Block& b : blocks) {
      ASSERT_FALSE(b.rows.empty()) << b.matrix;
      const bool line2 = b.matrix.ends_with(", line   2");
      const bool nodes = b.title.starts_with("Displacement");
      const bool ends = b.title.starts_with("Moment") || b.title.starts_with("Curvature");
      const double first = nodes || ends ? 0.0 : 5.0;
      EXPECT_DOUBLE_EQ(b.rows.front()[0], line2 ? 30.0 + first / 2.0 : first) << b.matrix;
      const std::size_t elements = line2 ? 1 : 2;
      EXPECT_EQ(b.rows.size(), nodes ? elements + 1 : ends ? 2 * elements : elements) << b.matrix;
      if (b.title.ends_with("mean-crossing period") && c.IANAL == 2) {
        for (const auto& row : b.rows) {
          for (std::size_t k = 1; k < row.size(); ++k) EXPECT_EQ(row[k], 0.0) << b.matrix;
        }
      }
    }
  }
  units_reset();
}

}  // namespace
}  // namespace tendra::test::response_statistics_test
