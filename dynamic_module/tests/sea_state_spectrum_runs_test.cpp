// The sea states of the model database end to end (kavrin, losteg and
// murval, each in a process of its own): the taut string of the fixtures
// in an environment whose irregular sea state has a wind sea of a given
// spectrum code, perhaps a swell and a directional spreading; murval
// generates the sea's wave components on the irregular-sea file. A sea of
// random phases and deterministic amplitudes has over the length of its
// series the variance of the spectrum's lines (Parseval), which is the
// spectrum's zeroth moment m0 less what lies outside its band: a
// Pierson-Moskowitz form A w^-5 exp(-B / w^4) has m0 = A / 4B, a JONSWAP
// sea of Hs, Tp and gamma 1 holds Hs^2 / 16, a tabulated sea the area
// under its table, an Ochi-Hubble sea the sum
// H_j^2 / 16 of its two parts, a Bretschneider sea Hs^2 / 16 of its height
// (given, or grown from fetch and wind), a Derbyshire-Scott sea the
// integral of its form over its band about the peak; a swell's variance
// adds to the wind sea's, and the spreading over directions keeps the sum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "dynamic_module/tests/murval_run.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/waves/fft.h"

namespace tendra::test::sea_state_spectrum_runs_test {
namespace {

// The reals of array `slot` of the irregular-sea file at `path`.
std::vector<float> irregular_sea_reals(const std::string& path, int slot) {
  constexpr int kPrint = 77;
  UnitCapture print(kPrint);
  const int unit = INSPAR(23);
  unit_close(unit);
  UnitOpen how;
  how.status = kOpenReadOnly, how.direct = true, how.formatted = false;
  how.recl_words = kRecordWords;
  std::vector<float> v;
  if (unit_open(unit, path, how) != 0) return v;
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> names(40);
  std::vector<std::int32_t> table(400'000);
  int status = 0;
  GETKAR(unit, key, names, table, 0, status);
  const std::size_t k = 2 * static_cast<std::size_t>(slot - 1);
  if (status == 0 && table[k] > 0) {
    v.resize(static_cast<std::size_t>(table[k + 1]));
    GETRAR(unit, table, v, slot, 1, kPrint, status);
  }
  unit_close(unit);
  return v;
}

// The sea's series are 2048 samples long (1024 s of 0.5 s steps).
constexpr int kSamples = 2048;

// The variance of the series of the sea's components (real and imaginary
// parts in turn, `directions` directions to a frequency line, direction
// fastest): each direction's lines transformed back on the sea's grid.
double series_variance(const std::vector<float>& parts, int directions) {
  const std::size_t lines = parts.size() / 2 / static_cast<std::size_t>(directions);
  EXPECT_LT(lines + 2, static_cast<std::size_t>(kSamples / 2));
  double total = 0.0;
  for (int d = 0; d < directions; ++d) {
    std::vector<float> data(static_cast<std::size_t>(kSamples + 2), 0.0f);
    for (std::size_t i = 0; i < lines; ++i) {
      const std::size_t c = 2 * (i * static_cast<std::size_t>(directions) + static_cast<std::size_t>(d));
      data[2 * (i + 1)] = parts[c];
      data[2 * (i + 1) + 1] = parts[c + 1];
    }
    const int nn[1] = {kSamples};
    FOUR2(data, nn, 1, 1, -1);
    double s = 0.0, s2 = 0.0;
    for (int i = 0; i < kSamples; ++i) {
      const double x = data[static_cast<std::size_t>(i)];
      s += x;
      s2 += x * x;
    }
    total += s2 / kSamples - (s / kSamples) * (s / kSamples);
  }
  return total;
}

// One sea state: the card of NEW IRREGULAR SEASTATE after the case number,
// the wind-sea parameter card, the swell's (empty: none) and the cards of
// the directional parameters.
struct SeaState {
  const char* what;
  std::string codes, wind, swell, directions;
  int spread;       // the wind sea's directions
  double variance;  // m0 of wind sea and swell together
};

// The taut string of the fixtures (`base`, or the fixture itself) in the
// sea state `s`.
std::string model(const SeaState& s, const std::string& base = "") {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/taut_string.inp");
  std::string groups = "NEW IRREGULAR SEASTATE\n  1  " + s.codes + "\nWAVE SPECTRUM WIND\n  " +
                       s.wind + "\n";
  if (!s.swell.empty()) groups += "WAVE SPECTRUM SWELL\n  " + s.swell + "\n";
  groups += "DIRECTIONAL PARAMETERS\n" + s.directions;
  return murval_edited(base.empty() ? murval_read_file(path) : base,
                       {{"  300.0  0          0        0", "  300.0  1          0        0"},
                        {"\nEND", "\n" + groups + "END"}});
}

// A second of the nonlinear time domain in the sea; the sea is generated
// on 2048 samples of 0.5 s.
std::string sea_run() {
  return "MURVAL CONTROL INFORMATION 3.6\nTaut string\nSea state\nAnalysis run\n"
         "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  SEA001\n"
         "IRREGULAR RESPONSE ANALYSIS\n  1      1.0  0.1   NEW    NONE   NONE   0.0   0\n"
         "IRREGULAR WAVE PROCEDURE\n  1  1  0  NODE  1.0  -300.0  0.0  0\n"
         "IRREGULAR TIME PARAMETERS\n  1      1024.0  0.5   0.5\n"
         "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
         "  1  1  5  0.01  1.0  0  0  0  0\n"
         "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\nEND\n";
}

// m0 of the Derbyshire-Scott form a Hs^2 exp(-sqrt(d^2 / (b (d + c)))) over
// its band -0.26 < d < 1.65 about the peak (trapezoids of 1e-5 rad/s).
double derbyshire_scott_m0(double a, double b, double c, double hs) {
  const double lo = -0.26, hi = 1.65, h = 1e-5;
  double sum = 0.0;
  for (double d = lo + h; d < hi; d += h) sum += std::exp(-std::sqrt(d * d / (b * (d + c))));
  return a * hs * hs * sum * h;
}

// The significant wave height (m) of a Bretschneider sea grown by the wind
// speed u (m/s) over the fetch f (m), from the growth law in feet.
double bretschneider_height(double u, double f) {
  const double foot = 0.3048, g = 32.16;
  const double uf = u / foot, x = g * (f / foot) / (uf * uf);
  return 0.283 * (uf * uf / g) * std::tanh(0.0125 * std::pow(x, 0.42)) * foot;
}

TEST(SeaStateSpectrumRuns, TheGeneratedSeaHasTheVarianceOfItsSpectra) {
  const double g = 9.81, hs = 4.0;
  const double pm2 = 0.0081 * g * g / (4.0 * 3.11);  // per Hs^2
  const double grown = bretschneider_height(15.0, 100000.0);
  struct Case {
    SeaState sea;
    double tolerance;  // relative: the share of m0 outside the band
  };
  const Case cases[] = {
      {{"two-parameter Pierson-Moskowitz", "1  0  0  0", "4.0  8.0", "", "  0.0\n", 1,
        173.0 * hs * hs / (4.0 * 691.0)},
       5e-3},
      {{"one-parameter Pierson-Moskowitz", "2  0  0  0", "4.0", "", "  0.0\n", 1, pm2 * hs * hs},
       5e-3},
      {{"JONSWAP of Hs and Tp, gamma 1", "9  0  0  0", "4.0  10.0  1.0", "", "  0.0\n", 1,
        hs * hs / 16.0},
       5e-3},
      {{"JONSWAP of peak frequency and Phillips constant, gamma 1", "3  0  0  0",
        "0.6  0.0081  1.25  1.0", "", "  0.0\n", 1,
        0.0081 * g * g / (4.0 * 1.25 * std::pow(0.6, 4.0))},
       5e-3},
      // The table's trapezoids: 0.2 (2 + 1 + 0.5).
      {{"numerically defined", "5  0  0  0",
        "5\n  0.4  0.0\n  0.6  2.0\n  0.8  1.0\n  1.0  0.5\n  1.2  0.0", "", "  0.0\n", 1,
        0.7},
       5e-3},
      {{"Ochi-Hubble", "6  0  0  0", "4.0", "", "  0.0\n", 1,
        (0.84 * 0.84 + 0.54 * 0.54) * hs * hs / 16.0},
       5e-3},
      {{"Bretschneider of fetch and wind", "7  0  0  0", "100000.0  15.0", "", "  0.0\n", 1,
        grown * grown / 16.0},
       5e-3},
      {{"Bretschneider of Hs and T", "8  0  0  0", "4.0  8.0", "", "  0.0\n", 1, hs * hs / 16.0},
       5e-3},
      {{"Derbyshire-Scott", "4  0  0  0", "0.214  0.065  0.26  4.0  8.0", "", "  0.0\n", 1,
        derbyshire_scott_m0(0.214, 0.065, 0.26, hs)},
       5e-3},
      // The Torsethaugen parts are normalised by a fitted factor: their sum
      // holds Hs^2 / 16 to a few per cent.
      {{"Torsethaugen", "10  0  0  0", "4.0  10.0", "", "  0.0\n", 1, hs * hs / 16.0}, 3e-2},
      {{"wind sea and swell", "2  0  2  0", "4.0", "2.0", "  0.0\n  30.0\n", 1,
        pm2 * (hs * hs + 2.0 * 2.0)},
       5e-3},
      {{"wind sea spread over five directions", "2  5  0  0", "4.0", "", "  0.0  2.0\n", 5,
        pm2 * hs * hs},
       5e-3},
  };
  for (const Case& c : cases) {
    const SeaState& s = c.sea;
    SCOPED_TRACE(s.what);
    const TempDir dir("sea_state");
    std::ofstream(dir.path("model.inp"), std::ios::binary) << model(s);
    std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
    statics.append("/taut_string_static.inp");
    std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    std::ofstream(dir.path("job.inp"), std::ios::binary) << sea_run();
    ASSERT_EQ(murval_run_named(dir, "job"), 0)
        << murval_read_file(dir.path("job.prt"));
    double variance = 0.0;
    for (const int slot : {irr_wind_sea_slot(), irr_swell_slot()}) {
      const std::vector<float> parts = irregular_sea_reals(dir.path("job_irr.ffi"), slot);
      if (!parts.empty()) {
        variance += series_variance(parts, slot == irr_wind_sea_slot() ? s.spread : 1);
      }
    }
    EXPECT_NEAR(variance / s.variance, 1.0, c.tolerance) << variance << " against " << s.variance;
  }
}

// The taut string of the fixtures with its second support on vessel 1,
// whose transfer functions give it no wave-frequency motion at all.
std::string still_vessel() {
  std::string tables =
      "SUPPORT VESSEL IDENTIFICATION\nVessel of the string's second support\nSLOWVS\n"
      "HFTR REFERENCE POSITION\n  0.0\nHFTR CONTROL DATA\n  1  4  0  2\n"
      "WAVE DIRECTIONS\n  1  0.0\nWAVE FREQUENCIES\n  1  0.2\n  2  0.5\n  3  0.8\n  4  1.1\n";
  for (const char* m : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}) {
    tables += std::string("HFTR FUNCTION ") + m + "\n";
    for (int f = 1; f <= 4; ++f) tables += "  1  " + std::to_string(f) + "  0.0  0.0\n";
  }
  return murval_edited(murval_string_on_vessel(40), {{"  1  NONE  100.1", "  1  SLOWVS  100.1"},
                                                     {"\nEND", "\n" + tables + "END"}});
}

// The string's second support on vessel 1 in the one-parameter
// Pierson-Moskowitz sea, the vessel's wave-frequency motions nil by its
// transfer functions and its slow surge, sway and yaw given by the spectra
// of the low-frequency groups: each series of slow motion on the
// irregular-sea file has over its length the variance of its spectrum
// table, the area under its straight pieces.
TEST(SeaStateSpectrumRuns, TheVesselsSlowMotionsHaveTheVarianceOfTheirSpectra) {
  const SeaState sea = {"one-parameter Pierson-Moskowitz", "2  0  0  0", "4.0", "", "  0.0\n", 1,
                        0.0};
  const TempDir dir("slow_motions");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model(sea, still_vessel());
  std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
  statics.append("/taut_string_static.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  // Three tables of four points over many lines of the series' grid
  // (2 pi / 1024 s); their areas 2.25, 1.4 and 0.2.
  const std::string table[3] = {"  4\n  0.0  0.0\n  0.1  10.0\n  0.25  5.0\n  0.5  0.0\n",
                                "  4\n  0.0  0.0\n  0.15  4.0\n  0.35  4.0\n  0.5  0.0\n",
                                "  4\n  0.0  0.0\n  0.05  1.0\n  0.2  1.0\n  0.25  0.0\n"};
  const double area[3] = {2.25, 1.4, 0.2};
  std::string run = sea_run();
  run = murval_edited(run, {{"NEW    NONE   NONE", "NEW    NEW    NEW "},
                            {"IRREGULAR TIME PARAMETERS", "LFMOTION SPECTRUM SURGE\n" + table[0] +
                                                              "LFMOTION SPECTRUM SWAY\n" + table[1] +
                                                              "LFMOTION SPECTRUM YAW\n" + table[2] +
                                                              "IRREGULAR TIME PARAMETERS"}});
  std::ofstream(dir.path("job.inp"), std::ios::binary) << run;
  ASSERT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.prt"));
  const char* motion[3] = {"surge", "sway", "yaw"};
  for (int j = 1; j <= 3; ++j) {
    SCOPED_TRACE(motion[j - 1]);
    const std::vector<float> x = irregular_sea_reals(dir.path("job_irr.ffi"),
                                                     irr_lf_motion_slot(1, 1, j));
    ASSERT_GT(x.size(), 100u);
    double s = 0.0, s2 = 0.0;
    for (const float v : x) s += v, s2 += double(v) * v;
    const double n = static_cast<double>(x.size());
    const double variance = s2 / n - (s / n) * (s / n);
    EXPECT_NEAR(variance / area[j - 1], 1.0, 5e-3) << variance;
  }
}

// The string's second support on vessel 1 whose heave transfer function
// is 0.5 for waves from ahead and astern and 1.0 from either beam, the
// same at every frequency: in the one-parameter Pierson-Moskowitz sea of
// main direction beta the vessel's wave-frequency heave is the sea's
// elevation times the function interpolated at beta, so that its variance
// over the series is that of the sea times 0.5^2, 1.0^2 or, half-way,
// 0.75^2.
TEST(SeaStateSpectrumRuns, TheSeasMainDirectionSetsTheVesselsHeave) {
  struct Case {
    double direction, ratio;
  };
  for (const Case& c : {Case{0.0, 0.5}, Case{90.0, 1.0}, Case{45.0, 0.75}}) {
    SCOPED_TRACE(c.direction);
    std::ostringstream directions;
    directions << "  " << c.direction << "\n";
    const SeaState sea = {"one-parameter Pierson-Moskowitz", "2  0  0  0", "4.0", "",
                          directions.str(), 1, 0.0};
    const TempDir dir("sea_direction");
    std::string tables =
        "SUPPORT VESSEL IDENTIFICATION\nVessel of the string's second support\nHEAVES\n"
        "HFTR REFERENCE POSITION\n  0.0\nHFTR CONTROL DATA\n  4  4  0  2\n"
        "WAVE DIRECTIONS\n  1  0.0\n  2  90.0\n  3  180.0\n  4  270.0\n"
        "WAVE FREQUENCIES\n  1  0.2\n  2  0.5\n  3  0.8\n  4  1.1\n";
    for (const char* m : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}) {
      const bool heave = std::string(m) == "HEAVE";
      tables += std::string("HFTR FUNCTION ") + m + "\n";
      for (int d = 1; d <= 4; ++d) {
        for (int f = 1; f <= 4; ++f) {
          tables += "  " + std::to_string(d) + "  " + std::to_string(f) + "  " +
                    (heave ? (d % 2 == 1 ? "0.5" : "1.0") : "0.0") + "  0.0\n";
        }
      }
    }
    const std::string vessel =
        murval_edited(murval_string_on_vessel(40),
                      {{"  1  NONE  100.1", "  1  HEAVES  100.1"}, {"\nEND", "\n" + tables + "END"}});
    std::ofstream(dir.path("model.inp"), std::ios::binary) << model(sea, vessel);
    std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
    statics.append("/taut_string_static.inp");
    std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
    ASSERT_EQ(murval_run_statics(dir), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    std::ofstream(dir.path("job.inp"), std::ios::binary)
        << murval_edited(sea_run(), {{"NEW    NONE   NONE", "NEW    NEW    NONE"}});
    ASSERT_EQ(murval_run_named(dir, "job"), 0)
        << murval_read_file(dir.path("job.prt"));
    const double sea_variance =
        series_variance(irregular_sea_reals(dir.path("job_irr.ffi"), irr_wind_sea_slot()), 1);
    const std::vector<float> z =
        irregular_sea_reals(dir.path("job_irr.ffi"), irr_wf_motion_slot(1, 3));
    ASSERT_GT(z.size(), 100u);
    double m = 0.0, m2 = 0.0;
    for (const float v : z) m += v, m2 += double(v) * v;
    const double n = static_cast<double>(z.size());
    const double heave = m2 / n - (m / n) * (m / n);
    EXPECT_NEAR(heave / sea_variance, c.ratio * c.ratio, 1e-3 * c.ratio * c.ratio) << heave;
  }
}

// The vessel's slow motions read from a text file of time and surge, sway
// and yaw columns, straight lines in time: the slow-motion series on the
// irregular-sea file are those lines at the series' samples, every 0.5 s.
TEST(SeaStateSpectrumRuns, TheVesselsSlowMotionsFromAFileAreItsLinesAtTheSamples) {
  const SeaState sea = {"one-parameter Pierson-Moskowitz", "2  0  0  0", "4.0", "", "  0.0\n", 1,
                        0.0};
  const TempDir dir("slow_motion_file");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model(sea, still_vessel());
  std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
  statics.append("/taut_string_static.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  const auto line = [](int j, double t) {
    return j == 1 ? 0.001 * t : j == 2 ? 0.002 * t - 0.5 : 1.0e-4 * t;
  };
  {
    std::ofstream f(dir.path("slow.asc"), std::ios::binary);
    for (int t = 0; t <= 1024; ++t) {
      f << t << "  " << line(1, t) << "  " << line(2, t) << "  " << line(3, t) << "\n";
    }
  }
  std::ofstream(dir.path("job.inp"), std::ios::binary) << murval_edited(
      sea_run(), {{"NEW    NONE   NONE", "NEW    NEW    FILE"},
                  {"IRREGULAR TIME PARAMETERS",
                   "LFMOTION TIME SERIES\n  1  slow.asc  ASCI  DYND  RADI  1  2  3  4\n"
                   "IRREGULAR TIME PARAMETERS"}});
  ASSERT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.prt"));
  for (int j = 1; j <= 3; ++j) {
    SCOPED_TRACE(j);
    const std::vector<float> x =
        irregular_sea_reals(dir.path("job_irr.ffi"), irr_lf_motion_slot(1, 1, j));
    ASSERT_EQ(x.size(), 2048u);
    double worst = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      worst = std::max(worst, std::abs(x[i] - line(j, 0.5 * static_cast<double>(i))));
    }
    EXPECT_LT(worst, 1e-5);
  }
}

// The wave elevation read from a text file instead of the sea state's
// spectrum: a single harmonic of amplitude a on a line of the series'
// grid, given over the series' whole length, makes components whose sea
// has the harmonic's variance a^2 / 2.
TEST(SeaStateSpectrumRuns, AWaveElevationFromAFileMakesASeaOfItsVariance) {
  const SeaState sea = {"one-parameter Pierson-Moskowitz", "2  0  0  0", "4.0", "", "  0.0\n", 1,
                        0.0};
  const TempDir dir("wave_file");
  std::ofstream(dir.path("model.inp"), std::ios::binary) << model(sea);
  std::string statics = TENDRA_DYNAMIC_FIXTURE_DIR;
  statics.append("/taut_string_static.inp");
  std::ofstream(dir.path("static.inp"), std::ios::binary) << murval_read_file(statics);
  ASSERT_EQ(murval_run_statics(dir), 0)
      << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
  const double a = 1.5, w = 2.0 * 3.14159265358979 * 8.0 / 1024.0;
  {
    std::ofstream f(dir.path("wave.asc"), std::ios::binary);
    f.precision(9);
    for (int i = 0; i < kSamples; ++i) f << 0.5 * i << "  " << a * std::cos(w * 0.5 * i) << "\n";
  }
  std::ofstream(dir.path("job.inp"), std::ios::binary) << murval_edited(
      sea_run(), {{"NEW    NONE   NONE", "FILE   NONE   NONE"},
                  {"IRREGULAR TIME PARAMETERS",
                   "WAVE TIME SERIES\n  wave.asc  ASCI  1  2\n  0.0  0.0  0.0\n"
                   "IRREGULAR TIME PARAMETERS"}});
  ASSERT_EQ(murval_run_named(dir, "job"), 0)
      << murval_read_file(dir.path("job.prt"));
  const std::vector<float> c = irregular_sea_reals(dir.path("job_irr.ffi"), irr_wind_sea_slot());
  ASSERT_FALSE(c.empty());
  // The components of lines 0 (the mean) to kSamples / 2: the sea's series
  // transformed back from them on the grid.
  ASSERT_EQ(c.size(), static_cast<std::size_t>(kSamples + 2));
  std::vector<float> data(c);
  const int nn[1] = {kSamples};
  FOUR2(data, nn, 1, 1, -1);
  double m = 0.0, m2 = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    const double x = data[static_cast<std::size_t>(i)];
    m += x;
    m2 += x * x;
  }
  const double variance = m2 / kSamples - (m / kSamples) * (m / kSamples);
  EXPECT_NEAR(variance / (a * a / 2.0), 1.0, 1e-4) << variance;
}

}  // namespace
}  // namespace tendra::test::sea_state_spectrum_runs_test
