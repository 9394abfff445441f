// The irregular sea of a body-file description made by FFT (wave method 1):
// bodyfile writes the coupling files of a buoy on a riser with its SEA
// line, then kavrin, losteg and murval run, each a process of its own. The
// run takes the body program's Fourier components over as its own sea and
// writes them to its irregular-sea file: they must be the described
// spectrum's on the grid of the pregenerated series, their squared
// amplitudes summing to the spectrum's variance (integrated here) and the
// largest at the peak frequency.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/coupled_buoy_job.h"
#include "dynamic_module/tests/irregular_sea_file_reader.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::described_fft_sea_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.81;
constexpr double kDthf = 0.1;   // the body program's step, s
constexpr int kSeries = 4096;   // the pregenerated series' length, steps

// A short nonlinear analysis (1 s in steps of 0.01 s); the body program
// makes the waves, so the run itself makes none.
std::string dynamic_input() {
  return coupled_buoy_dynamic_input("  1      1.0    0.01  NEW    NONE   NONE", false);
}

// The buoy of the coupled riser fixture, floating, in the sea (Hs, Tp).
std::string description(double hs, double tp) {
  std::ostringstream d;
  d.precision(8);
  d << "SEA " << hs << " " << tp << " 0.5\nTIME_STEP " << kDthf << " 2.0\nWAVE_SERIES 1 0\n"
    << "BODY BODY1\nPOSITION 400.0 0.0 -10.0 0.0 0.0 3.1415927\nMASS 2.5E6\n"
    << "INERTIA 1.0E9 0.0 2.0E9 0.0 0.0 3.0E9\nCENTRE_OF_GRAVITY 0.0 0.0 2.0\n"
    << "WATERPLANE 2000\nLIFT 4.0E6\nHEAVE_DAMPING 1.0E6\nEND\n";
  return d.str();
}

// The JONSWAP spectrum of the body program's wind sea of height Hs and
// peak period Tp, its peakedness from both.
double jonswap(double hs, double tp, double w) {
  const double wp = 2.0 * kPi / tp, ratio = tp / std::sqrt(hs);
  const double gamma = ratio <= 3.6 ? 5.0
                       : ratio >= 5.0
                           ? 1.0
                           : std::exp(3.484 * (1.0 - 0.1975 * (0.036 - 0.0056 * ratio) *
                                                         std::pow(tp, 4) / (hs * hs)));
  const double alpha = 5.061 * hs * hs * (1.0 - 0.287 * std::log(gamma)) / std::pow(tp, 4);
  const double sigma = w <= wp ? 0.07 : 0.09;
  const double r = -(w - wp) * (w - wp) / (2.0 * sigma * sigma * wp * wp);
  return alpha * kG * kG * std::pow(w, -5.0) *
         std::exp(std::log(gamma) * std::exp(r) - 1.25 * std::pow(wp / w, 4));
}

// Its variance, the integral over the frequency by Simpson's rule.
double variance(double hs, double tp) {
  const int n = 20000;
  const double a = 0.05, b = 12.0, h = (b - a) / n;
  double m0 = 0.0;
  for (int i = 0; i <= n; ++i)
    m0 += jonswap(hs, tp, a + h * i) * (i == 0 || i == n ? 1.0 : i % 2 == 1 ? 4.0 : 2.0);
  return m0 * h / 3.0;
}

struct Sea {
  double hs, tp;
};

TEST(DescribedFftSeaRuns, TheRunsSeaIsTheDescribedSpectrumOnTheGridOfThePregeneratedSeries) {
  TempDir dir("described_fft_sea");
  ASSERT_EQ(coupled_buoy_kavrin(dir, dynamic_input()), 0);
  const double dw = 2.0 * kPi / (kSeries * kDthf);
  for (const Sea sea : {Sea{4.0, 9.0}, Sea{2.0, 12.0}}) {
    SCOPED_TRACE(sea.hs);
    ASSERT_EQ(coupled_buoy_bodyfile(dir, description(sea.hs, sea.tp), "sea"), 0)
        << murval_read_file(dir.path("sea_bodyfile.txt"));
    ASSERT_EQ(murval_run_program(dir, TENDRA_LOSTEG_EXE,
                                 {"static.inp", "static.prt", "model.db", "sys.db", "dump.db",
                                  "sta.ffi", "sea_ini.vekta"},
                                 "losteg.txt"),
              0)
        << murval_read_file(dir.path("static.prt"));
    std::filesystem::remove(dir.path("job_irr.ffi"));
    ASSERT_EQ(murval_run_program(
                  dir, TENDRA_MURVAL_EXE,
                  {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db", "job_irr.ffi",
                   "job_dyn.ffi", "job.raf", "sea_ini.vekta", "sea_pre.vekta", "sea_tsf.ffi"},
                  "terminal.txt"),
              0)
        << murval_read_file(dir.path("terminal.txt")) << murval_read_file(dir.path("job.prt"));
    IrregularSeaFileReader irr(dir.path("job_irr.ffi"));
    ASSERT_TRUE(irr.ok());
    const std::vector<std::int32_t> ipirr = irr.ints(1);
    const std::vector<float> wwasp = irr.reals(3), c = irr.reals(4);
    ASSERT_GE(ipirr.size(), 3U);
    ASSERT_GE(wwasp.size(), 3U);
    const int nf = ipirr[1], low = ipirr[2];
    ASSERT_EQ(ipirr[0], 1);
    ASSERT_GT(nf, 20);
    ASSERT_EQ(c.size(), 2 * static_cast<std::size_t>(nf));
    // The grid of the series: step 2 pi / (N dt), its lowest frequency on it.
    EXPECT_NEAR(wwasp[0], dw, 1e-6 * dw);
    EXPECT_NEAR(wwasp[1], low * dw, 1e-4 * dw);
    // Squared amplitudes |a|^2 = S N dw / 2: their sum times 2 / N is the
    // variance of the sea, the largest one at the spectrum's peak.
    double sum = 0.0, largest = 0.0;
    int peak = 0;
    for (int i = 0; i < nf; ++i) {
      const double a2 = std::norm(std::complex<double>(c[2 * static_cast<std::size_t>(i)],
                                                       c[2 * static_cast<std::size_t>(i) + 1]));
      sum += a2;
      if (a2 > largest) largest = a2, peak = i;
    }
    const double m0 = variance(sea.hs, sea.tp);
    EXPECT_NEAR(2.0 * sum / kSeries, m0, 1e-2 * m0);
    EXPECT_NEAR((low + peak) * dw, 2.0 * kPi / sea.tp, 1.01 * dw);
  }
}

}  // namespace
}  // namespace tendra::test::described_fft_sea_runs_test
