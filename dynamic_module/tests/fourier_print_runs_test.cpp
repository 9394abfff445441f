// The Fourier print switches of the irregular analysis through kavrin,
// losteg and murval, each a process of its own, on the taut string of the
// fixtures (10 elements at 100 m depth) whose second support is on a vessel
// at x = 100.1 m with a heave transfer function of 0.5 at every direction
// and frequency and no other motion. The sea's elevation comes from a text
// file measured at the origin: one harmonic a cos(w t) of the series'
// frequency grid, w = k 2 pi / (N DTWF), travelling along x. So the
// vessel's wave-frequency heave is 0.5 a cos(w t - K x) and the water's
// kinematics at the string's nodes are those of the Airy wave of that
// harmonic:
//   elevation a cos(p), p = w t - K x; horizontal velocity and acceleration
//   a w c cos(p) and -a w^2 c sin(p); vertical (upwards) -a w s sin(p) and
//   -a w^2 s cos(p); c = cosh(K (z + h)) / sinh(K h),
//   s = sinh(K (z + h)) / sinh(K h), w^2 = g K tanh(K h).
// The third switch lists the six wave-frequency motion series, the sixth
// the kinematics blocks (at 6; from 2 on their count); each listing is the
// series the irregular-sea file stores and the closed form above, and a
// switch at 0 leaves its listing out: the prints differ only by it, the
// switch's echo and the page numbers after it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/irregular_sea_file_reader.h"
#include "dynamic_module/tests/murval_run.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/tests/dispersion_oracle.h"

namespace tendra::test::fourier_print_runs_test {
namespace {

constexpr double kPi = std::numbers::pi, kG = 9.81, kDepth = 300.0;
// The series: 512 samples of 0.5 s; the harmonic k, its amplitude; the
// heave transfer function and the vessel's place.
constexpr int kSamples = 512, kLine = 20;
constexpr double kDtwf = 0.5, kAmplitude = 1.5, kHeave = 0.5, kVesselX = 100.1;
constexpr int kElements = 10, kNodes = kElements + 1;

double frequency() {
  return kLine * 2.0 * kPi / (kSamples * kDtwf);
}

// The string on the heaving vessel in still water of 300 m with an
// irregular sea state (whose spectrum the elevation file replaces).
std::string model() {
  std::string tables =
      "SUPPORT VESSEL IDENTIFICATION\nVessel of the string's second support\nHEAVES\n"
      "HFTR REFERENCE POSITION\n  0.0\nHFTR CONTROL DATA\n  1  4  0  2\n"
      "WAVE DIRECTIONS\n  1  0.0\nWAVE FREQUENCIES\n  1  0.2\n  2  0.5\n  3  0.8\n  4  1.1\n";
  for (const char* m : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"}) {
    const bool heave = std::string(m) == "HEAVE";
    tables += std::string("HFTR FUNCTION ") + m + "\n";
    for (int f = 1; f <= 4; ++f) {
      tables += "  1  " + std::to_string(f) + (heave ? "  0.5  0.0\n" : "  0.0  0.0\n");
    }
  }
  return murval_edited(
      murval_string_on_vessel(kElements),
      {{"  1  NONE  100.1", "  1  HEAVES  100.1"},
       {"  300.0  0          0        0", "  300.0  1          0        0"},
       {"\nEND", "\n" + tables +
                     "NEW IRREGULAR SEASTATE\n  1  2  0  0  0\nWAVE SPECTRUM WIND\n  4.0\n"
                     "DIRECTIONAL PARAMETERS\n  0.0\nEND"}});
}

// A second of the nonlinear time domain in the sea of the elevation file
// wave.asc, the vessel's wave-frequency motions generated, with the
// Fourier print switches `switches`.
std::string sea_run(const std::string& switches) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nFourier prints\nAnalysis run\n"
     << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  WTS001\n"
     << "IRREGULAR RESPONSE ANALYSIS\n  1  1.0  0.1  FILE  NEW   NONE  0.0   0\n"
     << "IRREGULAR WAVE PROCEDURE\n  1  1  0  NODE  1.0  -300.0  0.0  0\n"
     << "WAVE TIME SERIES\n  wave.asc  ASCI  1  2\n  0.0  0.0  0.0\n"
     << "IRREGULAR TIME PARAMETERS\n  1  " << kSamples * kDtwf << "  " << kDtwf << "  " << kDtwf
     << "\n"
     << "IRREGULAR FOURIER PRINT\n  " << switches << "\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  1.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\nEND\n";
  return in.str();
}

// kavrin and losteg on the string once, with the elevation file beside.
class Job : public MurvalJobFolder {
 public:
  Job() : MurvalJobFolder("fourier_prints", model(), murval_fixture("taut_string_static.inp")) {
    std::ofstream series(path("wave.asc"), std::ios::binary);
    series.precision(10);
    for (int i = 0; i < kSamples; ++i) {
      const double t = i * kDtwf;
      series << t << "  " << kAmplitude * std::cos(frequency() * t) << "\n";
    }
  }
};

const Job& job() {
  static const Job j;
  return j;
}

// The numbers of a line that holds only numbers; empty otherwise.
std::vector<double> numbers_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> row;
  double v = 0.0;
  while (in >> v) row.push_back(v);
  if (!in.eof()) row.clear();
  return row;
}

// Every listing of the print under "ARRAY <name>", in print order.
std::vector<std::vector<double>> listings(const std::vector<std::string>& lines,
                                          const std::string& name) {
  std::vector<std::vector<double>> all;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].find("ARRAY " + name) == std::string::npos) continue;
    std::vector<double> values;
    for (std::size_t r = k + 2; r < lines.size(); ++r) {
      const std::vector<double> row = numbers_of(lines[r]);
      if (row.empty()) break;
      values.insert(values.end(), row.begin(), row.end());
    }
    all.push_back(values);
  }
  return all;
}

// A print line with its page number taken out.
std::string unpaged(const std::string& line) {
  const std::size_t at = line.find(" TENDRA PAGE ");
  return at == std::string::npos ? line : line.substr(0, at);
}

// The lines of the print of run `name` up to its CPU times, each without
// its trailing blanks, its file names made those of a run "job" and the
// digits of the run's date and time masked.
std::vector<std::string> print_of(const Job& j, const std::string& name) {
  std::vector<std::string> lines;
  for (std::string l : murval_lines_of(j.text(name + ".prt"))) {
    if (l.find("CPU TIME LOG") != std::string::npos) break;
    for (const char* end : {".", "_"}) {
      for (std::size_t at = l.find(name + end); at != std::string::npos; at = l.find(name + end))
        l.replace(at, name.size(), "job");
    }
    if (l.find("ate and time") != std::string::npos || l.find("ATE AND TIME") != std::string::npos)
      for (char& ch : l)
        if (ch >= '0' && ch <= '9') ch = '#';
    l.erase(l.find_last_not_of(' ') + 1);
    lines.push_back(l);
  }
  return lines;
}

// What the print `on` has beyond the print `off`: `on` must be `off` with
// runs of lines put in and the one line that holds `echo` changed, page
// numbers aside. The lines put in, in order; a difference of another kind
// fails the test.
std::vector<std::string> put_in(const std::vector<std::string>& off,
                                const std::vector<std::string>& on, const std::string& echo) {
  std::vector<std::string> extra;
  std::size_t i = 0, j = 0;
  int echoes = 0;
  const auto same = [&](std::size_t a, std::size_t b) { return unpaged(off[a]) == unpaged(on[b]); };
  while (i < off.size()) {
    if (j < on.size() && same(i, j)) {
      ++i, ++j;
      continue;
    }
    if (j < on.size() && off[i].find(echo) != std::string::npos &&
        on[j].find(echo) != std::string::npos) {
      ++echoes, ++i, ++j;
      continue;
    }
    // The next place where `off` goes on, five lines alike.
    const std::size_t run = std::min<std::size_t>(5, off.size() - i);
    std::size_t k = j + 1;
    for (; k + run <= on.size(); ++k) {
      std::size_t n = 0;
      while (n < run && same(i + n, k + n)) ++n;
      if (n == run) break;
    }
    if (k + run > on.size()) {
      ADD_FAILURE() << "print line " << i + 1 << " is gone: " << off[i];
      return extra;
    }
    extra.insert(extra.end(), on.begin() + static_cast<long>(j), on.begin() + static_cast<long>(k));
    j = k;
  }
  extra.insert(extra.end(), on.begin() + static_cast<long>(j), on.end());
  EXPECT_EQ(echoes, 1) << echo;
  return extra;
}

// The text lines (neither blank nor numbers only) of `lines`, trimmed.
std::vector<std::string> text_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> text;
  for (const std::string& l : lines) {
    const std::size_t a = l.find_first_not_of(' ');
    if (a == std::string::npos || !numbers_of(l).empty()) continue;
    text.push_back(unpaged(l.substr(a, l.find_last_not_of(' ') + 1 - a)));
  }
  return text;
}

std::size_t number_count(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const std::string& l : lines) n += numbers_of(l).size();
  return n;
}

TEST(IrregularFourierPrintRuns, TheHfAndKinematicsSwitchesListTheStoredSeriesOfTheirClosedForms) {
  const Job& j = job();
  ASSERT_EQ(j.exit_code(), 0) << j.text("kavrin.prt") << j.text("losteg.prt");
  ASSERT_EQ(j.run("quiet", sea_run("0  0  0  0  0  0")), 0) << j.text("quiet.prt") << j.text("quiet.txt");
  const std::vector<std::string> quiet = print_of(j, "quiet");

  IrregularSeaFileReader file(j.path("quiet_irr.ffi"));
  ASSERT_TRUE(file.ok());
  const std::vector<std::int32_t> ipirr = file.ints(irr_control_slot());
  ASSERT_GE(ipirr.size(), static_cast<std::size_t>(kIpNarays));
  ASSERT_EQ(ipirr[kIpNwf - 1], kSamples);
  ASSERT_EQ(ipirr[kIpKinPoints - 1], kNodes);
  const int lb = ipirr[kIpNarays - 1], blocks = (kSamples - 1) / lb + 1;
  const std::size_t block_length = 7u * kNodes * static_cast<std::size_t>(lb);
  const double w = frequency(), K = wave_number(w, kG, kDepth), sh = std::sinh(K * kDepth);

  struct Case {
    std::string name, switches, echo;
    std::vector<std::string> text;  // the text lines put in
    std::size_t numbers;            // the numbers put in
  };
  // The sixth switch from 2 on: the points and the blocks written; above
  // 2 also the check of the sequence (ISEQ, and the slot before its first
  // block, 15 NVES + 8 = 23), at 6 also each block.
  const std::string summary = "SURFACE ELEVATIONS, VELOCITIES AND ACCELERATIONS FOR   11 POINTS :";
  const std::string counts = std::to_string(blocks) + " ARRAYS EACH CONTAINING" +
                             std::to_string(block_length) + " NUMBERS ARE WRITTEN TO FILE 12";
  std::vector<std::string> arrays = {"CHECK AT LABEL  1200 WITH VARIABLES", "ISEQ   :  1.00000E+00",
                                     "NUMBER :  2.30000E+01", "OUPUT TO FILE UNIT    12"};
  for (int b = 0; b < blocks; ++b) {
    arrays.push_back("ARRAY    ARR(1:  " + std::to_string(block_length) + ")");
  }
  arrays.insert(arrays.end(), {summary, counts});
  // The third switch: a page of the vessel's six series.
  std::vector<std::string> hf = {
      "1" + std::string(28, ' ') + "===", "HF MOTION TIME SERIES FOR SEQUENCE NO    1",
      "Vessel motion time series for vessel    1", "for the 6 global degrees of freedom",
      std::to_string(kSamples) + " time steps in each"};
  for (int d = 1; d <= 6; ++d) {
    hf.push_back("ARRAY HF " + std::to_string(d) + "  (1:    " + std::to_string(kSamples) + ")");
  }
  for (const Case& c :
       {Case{"hf", "0  0  1  0  0  0", "HF-TIME SERIES GENERATION", hf, 6u * kSamples},
        Case{"counts", "0  0  0  0  0  2", "VELOCITIES AND ACCELERATIONS", {summary, counts}, 0},
        Case{"kinematics", "0  0  0  0  0  6", "VELOCITIES AND ACCELERATIONS", arrays,
             static_cast<std::size_t>(blocks) * block_length}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(j.run(c.name, sea_run(c.switches)), 0) << j.text(c.name + ".prt");
    const std::vector<std::string> print = print_of(j, c.name);
    const std::vector<std::string> extra = put_in(quiet, print, c.echo);
    EXPECT_EQ(text_lines(extra), c.text);
    EXPECT_EQ(number_count(extra), c.numbers);
  }

  // The listed HF series: the stored wave-frequency motions, the heave the
  // transfer function's 0.5 times the wave at the vessel, the rest nil.
  const std::vector<std::string> hf_print = print_of(j, "hf");
  IrregularSeaFileReader hf_file(j.path("hf_irr.ffi"));
  ASSERT_TRUE(hf_file.ok());
  for (int d = 1; d <= 6; ++d) {
    SCOPED_TRACE(d);
    const std::vector<std::vector<double>> listed = listings(hf_print, "HF " + std::to_string(d));
    ASSERT_EQ(listed.size(), 1U);
    const std::vector<double>& x = listed.front();
    const std::vector<float> stored = hf_file.reals(irr_wf_motion_slot(1, d));
    ASSERT_EQ(x.size(), static_cast<std::size_t>(kSamples));
    ASSERT_EQ(stored.size(), x.size());
    double worst = 0.0, closed = 0.0;
    std::complex<double> line = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n) {
      const double t = static_cast<double>(n) * kDtwf;
      worst = std::max(worst, std::abs(x[n] - stored[n]) - 5e-4 * std::abs(stored[n]));
      const double heave = d == 3 ? kHeave * kAmplitude * std::cos(w * t - K * kVesselX) : 0.0;
      closed = std::max(closed, std::abs(x[n] - heave));
      line += x[n] * std::exp(std::complex<double>(0.0, -w * t));
    }
    EXPECT_LE(worst, 1e-9);
    EXPECT_LT(closed, 1e-3 * kHeave * kAmplitude);
    // The Fourier amplitude of the harmonic's line, |2/N sum x_n e^{-i w t_n}|.
    EXPECT_NEAR(2.0 * std::abs(line) / kSamples, d == 3 ? kHeave * kAmplitude : 0.0,
                1e-3 * kHeave * kAmplitude);
  }

  // The listed kinematics blocks: the stored ones, and the Airy wave's
  // values at the points, each against the largest of its kind.
  const std::vector<std::string> kin_print = print_of(j, "kinematics");
  const std::vector<std::vector<double>> listed = listings(kin_print, "   ARR");
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(blocks));
  IrregularSeaFileReader kin_file(j.path("kinematics_irr.ffi"));
  ASSERT_TRUE(kin_file.ok());
  const std::vector<double> xyz = kin_file.doubles(irr_kin_coordinates_slot(1));
  ASSERT_EQ(xyz.size(), 3u * kNodes);
  double worst = 0.0, largest = 0.0, stored_worst = 0.0;
  for (int b = 0; b < blocks; ++b) {
    const std::vector<double>& printed = listed[static_cast<std::size_t>(b)];
    const std::vector<float> stored = kin_file.reals(irr_kin_block_slot(1, b));
    ASSERT_EQ(printed.size(), block_length) << b;
    ASSERT_EQ(stored.size(), block_length) << b;
    for (int s = 0; s < lb && b * lb + s < kSamples; ++s) {
      const double t = (b * lb + s) * kDtwf;
      for (int p = 0; p < kNodes; ++p) {
        const double x = xyz[static_cast<std::size_t>(p)];
        const double z = xyz[static_cast<std::size_t>(2 * kNodes + p)];
        const double c = std::cosh(K * (z + kDepth)) / sh, sn = std::sinh(K * (z + kDepth)) / sh;
        const double ph = w * t - K * x, a = kAmplitude;
        const std::array<double, 7> expected = {a * std::cos(ph),
                                                a * w * c * std::cos(ph),
                                                0.0,
                                                -a * w * sn * std::sin(ph),
                                                -a * w * w * c * std::sin(ph),
                                                0.0,
                                                -a * w * w * sn * std::cos(ph)};
        const std::size_t at = static_cast<std::size_t>(7 * (s * kNodes + p));
        for (std::size_t v = 0; v < 7; ++v) {
          const double scale = v == 0 ? a : a * w * (v >= 4 ? w : 1.0) * c;
          worst = std::max(worst, std::abs(printed[at + v] - expected[v]) / scale);
          largest = std::max(largest, std::abs(printed[at + v]) / scale);
          stored_worst = std::max(stored_worst, std::abs(printed[at + v] - stored[at + v]) -
                                                    5e-4 * std::abs(stored[at + v]));
        }
      }
    }
  }
  EXPECT_GT(largest, 0.9);
  EXPECT_LT(worst, 1e-3);
  EXPECT_LE(stored_worst, 1e-12);
}

}  // namespace
}  // namespace tendra::test::fourier_print_runs_test
