// Print options through kavrin, losteg and murval, each a process of its
// own, on the taut string of the fixtures (100.1 m at 20 kN) driven by a
// harmonic force at mid-span below its first mode, its second support on a
// vessel that stays where it is. The print switch groups of the three
// programs print their heading (and, for losteg and murval, the warning that
// the switches are ignored) and change no result; the regular-wave print
// options print the envelope tables they select, with the extremes of the
// stored series and of the damped string's forced response in closed form.
// An irregular run without waves and motions needs no irregular-sea file
// and gives the same forced response. On the string's vessel moving in a
// slow surge of one spectral line, the Fourier print switches list the
// low-frequency and the total motion series as the irregular-sea file
// stores them, of the spectrum's amplitude; in a sea of Hs 4 m the wave
// component switch prints the sums of the squared amplitudes of the stored
// components and of the spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test::print_option_runs_test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLength = 100.1, kTension = 20.0;
// Transverse mass per metre: line and contents over the stretched length,
// added mass of the 0.2 m cylinder.
const double kMass = (0.040 + 0.8 * 0.010) * 100.0 / kLength + 1.025 * kPi * 0.2 * 0.2 / 4.0;
// The force: 0.01 kN at node 21 of 40 elements, period 20 s; damping
// A1 = 0.1; 15 periods of 40 steps.
constexpr double kForce = 0.01, kPeriod = 20.0, kA1 = 0.1, kDt = 0.5, kRun = 300.0;
constexpr int kElements = 40, kMidNode = 21;
constexpr int kDisplacements = 147;

// Forced response of the string m u_tt + c u_t - T u_xx = F d(x - x0)
// sin(w t) with fixed ends at x = x0: U = F sin(k x0) sin(k (L - x0)) / (T
// k sin(k L)), k^2 = (m w^2 - i c w) / T.
std::complex<double> mid_span_response() {
  using C = std::complex<double>;
  const double w = 2.0 * kPi / kPeriod, c = kA1 * kMass, x0 = kLength / 2.0;
  const C k = std::sqrt(C(kMass * w * w, -c * w) / kTension);
  return kForce * std::sin(k * x0) * std::sin(k * (kLength - x0)) /
         (kTension * k * std::sin(k * kLength));
}

// The largest rise of the tension in the forced response: EA / (2 L0)
// times the integral of u_x^2 along the string, u = Im(U(x) e^{iwt}), at the
// worst instant; EA 2.0E4 kN, unstretched length 100 m.
double largest_tension_rise() {
  using C = std::complex<double>;
  const double w = 2.0 * kPi / kPeriod, c = kA1 * kMass, x0 = kLength / 2.0;
  const C k = std::sqrt(C(kMass * w * w, -c * w) / kTension);
  const C scale = kForce / (kTension * std::sin(k * kLength));
  const auto slope = [&](double x) {
    return x <= x0 ? scale * std::cos(k * x) * std::sin(k * (kLength - x0))
                   : -scale * std::sin(k * x0) * std::cos(k * (kLength - x));
  };
  constexpr int kPoints = 2000, kInstants = 400;
  double worst = 0.0;
  for (int j = 0; j < kInstants; ++j) {
    const C turn = std::exp(C(0.0, kPi * j / kInstants));
    double sum = 0.0;
    for (int i = 0; i < kPoints; ++i) {
      const double ux = (slope((i + 0.5) * kLength / kPoints) * turn).imag();
      sum += ux * ux * kLength / kPoints;
    }
    worst = std::max(worst, sum);
  }
  return 2.0E4 / (2.0 * 100.0) * worst;
}

// The string's model and static input, the print switch groups of both
// given or not.
std::string string_model(bool switches) {
  std::string model = murval_string_on_vessel(kElements);
  // An irregular sea state for the irregular run.
  model = murval_edited(model, {{"  300.0  0          0        0", "  300.0  1          0        0"},
                                {"\nEND",
                                 "\nNEW IRREGULAR SEASTATE\n  1  2  0  0  0\n"
                                 "WAVE SPECTRUM WIND\n  4.0\nDIRECTIONAL PARAMETERS\n  0.0\nEND"}});
  if (!switches) return model;
  return murval_edited(model, {{"NEW SINGLE RISER\n",
                                "KAVRIN PRINT SWITCH\n  1  1  1\n'\nNEW SINGLE RISER\n"}});
}
std::string string_statics(bool switches) {
  const std::string statics = murval_fixture("taut_string_static.inp");
  if (!switches) return statics;
  return murval_edited(
      statics, {{"RUN IDENTIFICATION\n", "LOSG PRINT SWITCH\n  1  1  1\n'\nRUN IDENTIFICATION\n"}});
}

// kavrin and losteg on the string in a folder of its own, once each way.
const MurvalJobFolder& statics(bool switches) {
  static const MurvalJobFolder with("print_options", string_model(true), string_statics(true));
  static const MurvalJobFolder without("print_options", string_model(false),
                                       string_statics(false));
  return switches ? with : without;
}

// The force of the dynamic input, harmonic from t = 0.
std::string force_group() {
  std::ostringstream c;
  c << "DYNAMIC NODAL FORCES\n  1  NOFILE\n  1  1  " << kMidNode << "  2  GLOBAL  2  0.0  1.0E5  "
    << kForce << "  " << kPeriod << "  0.0\n";
  return c.str();
}

// The nonlinear (`itdmet` 2) or linear (1) analysis with the displacements
// of the mid node stored at every step, the envelopes from t = 200 s on.
std::string time_domain_groups(int itdmet = 2) {
  return "TIME DOMAIN PROCEDURE\n  " + std::to_string(itdmet) +
         "  1  1  0  0  0\n  4.0  0.5  1.0  0.1  0.0\n"
         "  1  1  5  0.01  0.0  0  0  0  1\n" +
         (itdmet == 2 ? "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-9   1   0   0\n"
                      : "") +
         "DISPLACEMENT RESPONSE STORAGE\n  1  1  0\n  1  1  21\n" + force_group() +
         "ENVELOPE CURVE SPECIFICATION\n  1 1 1  200.0  1.0E6  0 0 0  2\n";
}

// A regular-wave run of the motionless vessel with the C4 print options
// `options`, and MURVAL's print switch group when `switches`.
std::string regular_run(const std::string& options, bool switches = false) {
  std::ostringstream in;
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nHarmonic force\nAnalysis run\n"
     << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   NOD001\n";
  if (switches) in << "MURVAL PRINT SWITCH\n  1  1  1\n";
  in << "REGULAR WAVE ANALYSIS\n  15  40  0  2\n"
     << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  " << kPeriod
     << "\n  0.0  0.0  0.0  0.0  0.0  0.0\n"
     << "REGWAV PRINT OPTIONS\n  " << options << "\n"
     << time_domain_groups() << "END\n";
  return in.str();
}

// The Y displacement of the mid node at every step, from the result file.
std::vector<double> mid_node_series(const std::string& path, int steps) {
  DynamicResultFile file(path);
  EXPECT_TRUE(file.ok());
  std::vector<double> y;
  for (int step = 1; step <= steps && file.ok(); ++step) {
    const std::vector<float> d = file.reals(15 + step);
    EXPECT_EQ(d.size(), 3U) << step;
    if (d.size() < 3) break;
    y.push_back(d[1]);
  }
  return y;
}

// The numbers of the rows of the print table under `title` (the row's
// number first), up to the next blank line after its rows; empty when the
// print has no such table.
std::vector<std::vector<double>> table(const std::string& print, const std::string& title) {
  std::vector<std::vector<double>> rows;
  const std::vector<std::string> lines = murval_lines_of(print);
  std::size_t k = 0;
  while (k < lines.size() && lines[k].find(title) == std::string::npos) ++k;
  bool started = false;
  for (++k; k < lines.size(); ++k) {
    std::istringstream s(lines[k]);
    std::vector<double> row;
    double v = 0.0;
    while (s >> v) row.push_back(v);
    const bool numbers = !row.empty() && s.eof();
    if (numbers) {
      rows.push_back(row);
      started = true;
    } else if (started) {
      break;
    }
  }
  return rows;
}

TEST(PrintSwitchRuns, PrintTheirHeadingsAndLeaveEveryResultAsWithoutThem) {
  // The same three runs with and without the groups: kavrin prints the
  // heading, losteg and murval the heading and the warning; the stored
  // system and the dynamic response are the same word for word, and the
  // response is the string's.
  const MurvalJobFolder& with = statics(true);
  const MurvalJobFolder& without = statics(false);
  ASSERT_EQ(with.exit_code(), 0) << with.text("kavrin.prt") << with.text("losteg.prt");
  ASSERT_EQ(without.exit_code(), 0);
  EXPECT_NE(with.text("kavrin.prt").find("KAVRIN PRINT SWITCH\n       -------------------"),
            std::string::npos);
  EXPECT_EQ(without.text("kavrin.prt").find("KAVRIN PRINT SWITCH"), std::string::npos);
  const std::string losteg = with.text("losteg.prt");
  EXPECT_NE(losteg.find("PRINT SWITCHES"), std::string::npos);
  EXPECT_NE(losteg.find("DATA GROUP A2"), std::string::npos);
  EXPECT_NE(losteg.find("WARNING - PRINT SWITCHes IGNORED"), std::string::npos);
  EXPECT_EQ(without.text("losteg.prt").find("PRINT SWITCHes IGNORED"), std::string::npos);

  ASSERT_EQ(with.run("switches", regular_run("0  0  0", true)), 0) << with.text("switches.prt");
  ASSERT_EQ(without.run("plain", regular_run("0  0  0")), 0) << without.text("plain.prt");
  const std::string murval = with.text("switches.prt");
  EXPECT_NE(murval.find("MURVAL PRINT SWITCHES"), std::string::npos);
  EXPECT_NE(murval.find("WARNING - PRINT SWITCHes IGNORED"), std::string::npos);
  EXPECT_EQ(without.text("plain.prt").find("PRINT SWITCHes IGNORED"), std::string::npos);

  const std::vector<double> a = murval_dumped_array(with.path("switches_dmp.db"), kDisplacements);
  const std::vector<double> b =
      murval_dumped_array(without.path("plain_dmp.db"), kDisplacements);
  ASSERT_EQ(a.size(), 3U * (kElements + 1));
  EXPECT_EQ(a, b);
  const int steps = static_cast<int>(std::lround(kRun / kDt));
  const std::vector<double> ya = mid_node_series(with.path("switches_dyn.ffi"), steps);
  EXPECT_EQ(ya, mid_node_series(without.path("plain_dyn.ffi"), steps));
  // The last period's extreme is the closed form's amplitude.
  ASSERT_EQ(ya.size(), static_cast<std::size_t>(steps));
  double peak = 0.0;
  for (std::size_t k = ya.size() - 40; k < ya.size(); ++k) peak = std::max(peak, std::abs(ya[k]));
  EXPECT_NEAR(peak, std::abs(mid_span_response()), 0.01 * std::abs(mid_span_response()));
}

TEST(RegularWavePrintRuns, TheOptionsPrintTheEnvelopesTheySelectWithTheRunsExtremes) {
  // Displacement option alone: the displacement table, no force table; its
  // mid-node Y extremes are those of the stored series after 200 s and the
  // closed form's amplitude about the static 0. Force option alone: the
  // force table with the string's tension as the static force, no
  // displacement table.
  const MurvalJobFolder& job = statics(false);
  ASSERT_EQ(job.exit_code(), 0);
  ASSERT_EQ(job.run("displacements", regular_run("1  0  0")), 0) << job.text("displacements.prt");
  ASSERT_EQ(job.run("forces", regular_run("0  1  0")), 0) << job.text("forces.prt");
  const std::string dprint = job.text("displacements.prt");
  const std::string fprint = job.text("forces.prt");
  EXPECT_EQ(dprint.find("FORCE ENVELOPE CURVES"), std::string::npos);
  EXPECT_EQ(fprint.find("DISPLACEMENT ENVELOPE CURVE"), std::string::npos);

  const std::vector<std::vector<double>> nodes = table(dprint, "DISPLACEMENT ENVELOPE CURVE");
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kElements + 1));
  const std::vector<double>& mid = nodes[kMidNode - 1];
  ASSERT_EQ(mid.size(), 10U);  // node, then min, static, max of X, Y, Z
  EXPECT_EQ(mid[0], kMidNode);
  const int steps = static_cast<int>(std::lround(kRun / kDt));
  const std::vector<double> y = mid_node_series(job.path("displacements_dyn.ffi"), steps);
  ASSERT_EQ(y.size(), static_cast<std::size_t>(steps));
  const auto window = std::vector<double>(y.begin() + static_cast<long>(200.0 / kDt), y.end());
  const double lo = *std::ranges::min_element(window), hi = *std::ranges::max_element(window);
  const double amplitude = std::abs(mid_span_response());
  EXPECT_NEAR(mid[4], lo, 1e-3 * amplitude);
  EXPECT_NEAR(mid[6], hi, 1e-3 * amplitude);
  EXPECT_NEAR(mid[5], 0.0, 1e-6);
  EXPECT_NEAR(mid[4], -amplitude, 0.01 * amplitude);
  EXPECT_NEAR(mid[6], amplitude, 0.01 * amplitude);
  // The support nodes stay where they are.
  EXPECT_NEAR(nodes.front()[4], nodes.front()[6], 1e-9);

  // The tension: static T, and from it up to the stretch of the string's
  // largest deflection (the axial waves are fast), through zero deflection.
  const std::vector<std::vector<double>> elements = table(fprint, "FORCE ENVELOPE CURVES");
  ASSERT_EQ(elements.size(), static_cast<std::size_t>(kElements));
  const double rise = largest_tension_rise();
  for (const std::vector<double>& e : elements) {
    ASSERT_EQ(e.size(), 4U);  // element, min, static, max of the axial force
    EXPECT_NEAR(e[2], kTension, 0.001 * kTension) << e[0];
    EXPECT_NEAR(e[1], 0.0, 0.01 * rise) << e[0];
    EXPECT_NEAR(e[3], rise, 0.02 * rise) << e[0];
  }
}

TEST(IrregularRunsWithoutSea, NeedNoIrregularSeaFileAndGiveTheForcedResponse) {
  // Waves, motions and slow motions all NONE, in the nonlinear and in the
  // linear analysis: the run reads no irregular-sea file (none was
  // written) and the force alone moves the string, as the closed form says.
  const MurvalJobFolder& job = statics(false);
  ASSERT_EQ(job.exit_code(), 0);
  for (const int itdmet : {2, 1}) {
    const std::string name = "nosea" + std::to_string(itdmet);
    std::ostringstream in;
    in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nNo sea\nAnalysis run\n"
       << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  NOD001\n"
       << "IRREGULAR RESPONSE ANALYSIS\n  1  " << kRun << "  " << kDt
       << "  NONE  NONE  NONE  0.0   0\n"
       << "IRREGULAR TIME PARAMETERS\n  1  2048.0  0.5  0.5\n"
       << time_domain_groups(itdmet) << "END\n";
    ASSERT_FALSE(std::filesystem::exists(job.path(name + "_irr.ffi")));
    ASSERT_EQ(job.run(name, in.str()), 0) << job.text(name + ".prt") << job.text(name + ".txt");
    EXPECT_EQ(job.text(name + ".prt").find("DAMAGED"), std::string::npos);
    const int steps = static_cast<int>(std::lround(kRun / kDt));
    const std::vector<double> y = mid_node_series(job.path(name + "_dyn.ffi"), steps);
    ASSERT_EQ(y.size(), static_cast<std::size_t>(steps)) << name;
    double peak = 0.0;
    for (std::size_t k = y.size() - 40; k < y.size(); ++k) peak = std::max(peak, std::abs(y[k]));
    EXPECT_NEAR(peak, std::abs(mid_span_response()), 0.01 * std::abs(mid_span_response()))
        << name;
  }
}

// The slow surge of vessel 1: a spectrum of one line k of the 2048 samples
// of 0.5 s, amplitude 2 m, nil at the neighbouring lines.
constexpr int kSamples = 2048, kLine = 100;
constexpr double kDtlf = 0.5, kSurge = 2.0;

std::string irregular_surge_run(const std::string& fourier_print) {
  const double dw = 2.0 * kPi / (kSamples * kDtlf), w = kLine * dw;
  const double s = kSurge * kSurge / (2.0 * dw);
  std::ostringstream in;
  in.precision(9);
  in << "MURVAL CONTROL INFORMATION 3.6\nTaut string\nSlow surge\nAnalysis run\n"
     << "  ANAL    IRRE   STRING  CALM   STAT01  IRR001  LFM001\n"
     << "IRREGULAR RESPONSE ANALYSIS\n  1  10.0  " << kDt << "  NONE  NONE  NEW   0.0   0\n"
     << "LFMOTION SPECTRUM SURGE\n  4\n  " << w - 0.9 * dw << "  0.0\n  " << w - 0.1 * dw << "  "
     << s << "\n  " << w + 0.1 * dw << "  " << s << "\n  " << w + 0.9 * dw << "  0.0\n"
     << "IRREGULAR TIME PARAMETERS\n  1  " << kSamples * kDtlf << "  " << kDtlf << "  " << kDtlf
     << "\n"
     << "IRREGULAR FOURIER PRINT\n  " << fourier_print << "\n"
     << "TIME DOMAIN PROCEDURE\n  2  1  0  0  0  0\n  4.0  0.5  1.0  0.0  0.001\n"
     << "  1  1  5  0.01  0.0  0  0  0  0\n"
     << "NONLINEAR INTEGRATION PROCEDURE\n  1  1  10  1.0E-6  1  3  0\nEND\n";
  return in.str();
}

// The values listed in the print under "ARRAY <name>", or none.
std::vector<double> listed(const std::string& print, const std::string& name) {
  std::vector<double> values;
  const std::vector<std::string> lines = murval_lines_of(print);
  std::size_t k = 0;
  while (k < lines.size() && lines[k].find("ARRAY " + name) == std::string::npos) ++k;
  for (k += 2; k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    std::vector<double> row;
    double v = 0.0;
    while (in >> v) row.push_back(v);
    if (row.empty() || !in.eof()) break;
    values.insert(values.end(), row.begin(), row.end());
  }
  return values;
}

// Array n of the irregular-sea file at `path` (floats), one of murval's
// default of 2000 arrays, read on the unit murval writes it on.
std::vector<double> irregular_sea_array(const std::string& path, int n) {
  constexpr int kPrint = 78, kArrays = 2'000;
  const int unit = INSPAR(23);
  UnitCapture capture(kPrint);
  int ierr = 0;
  unit_close(unit);
  OPNFIL(path, unit, kOpenReadOnly, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, ierr);
  std::vector<std::int32_t> key(10, 0), mpf(2 * kArrays, 0);
  std::vector<std::string> names(20);
  if (ierr == 0) GETKAR(unit, key, names, mpf, 0, ierr);
  std::vector<float> v;
  if (ierr == 0) {
    v.resize(static_cast<std::size_t>(std::max(mpf[static_cast<std::size_t>(2 * n - 1)], 0)));
    GETRAR(unit, mpf, v, n, 1, kPrint, ierr);
  }
  EXPECT_EQ(ierr, 0) << path << " array " << n << " unit " << key[9];
  unit_close(unit);
  return {v.begin(), v.end()};
}

TEST(IrregularFourierPrintRuns, TheSwitchesPrintTheSeriesTheyNameAsStored) {
  // A slow surge of one spectral line alone. The low-frequency switch (the
  // fourth) lists the generated surge series, which is the one stored on the
  // irregular-sea file (array 7 NVES + 4 IV + 3) and whose Fourier
  // amplitude at the line is the spectrum's 2 m; the total-motion switch
  // (the fifth) lists the total surge, stored as array 11 NVES + 4 IV + 3,
  // here the slow surge itself; each lists nothing of the other, and with
  // all switches 0 nothing is listed.
  const MurvalJobFolder& job = statics(false);
  ASSERT_EQ(job.exit_code(), 0);
  struct Case {
    std::string name, switches;
    bool slow, total;
  };
  for (const Case& c : {Case{"fourier_lf", "0  0  0  1  0  0", true, false},
                        Case{"fourier_total", "0  0  0  0  1  0", false, true},
                        Case{"fourier_none", "0  0  0  0  0  0", false, false}}) {
    ASSERT_EQ(job.run(c.name, irregular_surge_run(c.switches)), 0) << job.text(c.name + ".prt");
    const std::string print = job.text(c.name + ".prt");
    EXPECT_EQ(print.find("\nLF MOTION TIME SERIES FOR VESSEL NO") != std::string::npos, c.slow)
        << c.name;
    EXPECT_EQ(print.find("\nTOTAL MOTION TIME SERIES\n") != std::string::npos, c.total) << c.name;
    const std::vector<double> slow = irregular_sea_array(job.path(c.name + "_irr.ffi"), 14);
    const std::vector<double> total = irregular_sea_array(job.path(c.name + "_irr.ffi"), 18);
    ASSERT_EQ(slow.size(), static_cast<std::size_t>(kSamples)) << c.name;
    ASSERT_EQ(total.size(), static_cast<std::size_t>(kSamples)) << c.name;
    const std::vector<double> lf = listed(print, "LF 1 "), sum = listed(print, "HF+LF");
    EXPECT_EQ(lf.size(), c.slow ? slow.size() : 0U) << c.name;
    EXPECT_EQ(sum.size(), c.total ? total.size() : 0U) << c.name;
    for (std::size_t k = 0; k < lf.size(); ++k) EXPECT_NEAR(lf[k], slow[k], 1e-3) << k;
    for (std::size_t k = 0; k < sum.size(); ++k) EXPECT_NEAR(sum[k], total[k], 1e-3) << k;
    for (std::size_t k = 0; k < sum.size(); ++k) EXPECT_NEAR(sum[k], slow[k], 1e-3) << k;
    if (!c.slow) continue;
    // The amplitude of line k of the listed series: |2/N sum x_n e^{-2 pi i k n / N}|.
    std::complex<double> f = 0.0;
    for (std::size_t n = 0; n < lf.size(); ++n) {
      f += lf[n] * std::exp(std::complex<double>(0.0, -2.0 * kPi * kLine * static_cast<double>(n) /
                                                          kSamples));
    }
    EXPECT_NEAR(2.0 * std::abs(f) / kSamples, kSurge, 1e-3 * kSurge);
  }
}

// The number after the colon of the first print line holding `label`; NaN
// when there is none.
double printed_value(const std::string& print, const std::string& label) {
  const std::size_t at = print.find(label);
  if (at == std::string::npos) return std::nan("");
  std::istringstream in(print.substr(print.find(':', at) + 1));
  double v = std::nan("");
  in >> v;
  return v;
}

TEST(IrregularFourierPrintRuns, TheWaveComponentSwitchPrintsTheSumsOfTheStoredComponents) {
  // The sea of Hs 4 m in one direction. With the first switch 2 the print
  // gives the sum of the squared amplitudes of the wind sea's components as
  // the irregular-sea file stores them (array 4, one complex amplitude a
  // frequency), and the spectrum's sum, of its variance Hs^2 / 16; with 0
  // it gives neither.
  const MurvalJobFolder& job = statics(false);
  ASSERT_EQ(job.exit_code(), 0);
  const auto run = [&](const std::string& name, const std::string& switches) {
    std::string in = murval_edited(irregular_surge_run(switches),
                                   {{"  NONE  NONE  NEW ", "  NEW   NONE  NONE"}});
    in = murval_edited(in, {{"IRREGULAR TIME PARAMETERS",
                             "IRREGULAR WAVE PROCEDURE\n  1  1  0  NODE  1.0  -300.0  0.0  0\n"
                             "IRREGULAR TIME PARAMETERS"}});
    EXPECT_EQ(job.run(name, in), 0) << job.text(name + ".prt");
    return job.text(name + ".prt");
  };
  const std::string quiet = run("components_quiet", "0  0  0  0  0  0");
  EXPECT_EQ(quiet.find("SUM OF SQUARED AMPLITUDES"), std::string::npos);
  const std::string print = run("components", "2  0  0  0  0  0");
  ASSERT_NE(print.find("SEQUENCE NO:"), std::string::npos);
  const std::vector<double> c = irregular_sea_array(job.path("components_irr.ffi"), 4);
  ASSERT_GT(c.size(), 200U);
  double sum = 0.0;
  for (std::size_t k = 0; k + 1 < c.size(); k += 2) sum += c[k] * c[k] + c[k + 1] * c[k + 1];
  const double sampled = printed_value(print, "SUM OF SQUARED AMPLITUDES, SAMPLED OVER");
  const double spectrum = printed_value(print, "SUM OF SQUARED AMPLITUDES OF WAVE SPECTRUM");
  EXPECT_NEAR(sampled, sum, 1e-3 * sum);
  EXPECT_NEAR(sampled, spectrum, 1e-3 * sum);
  // The amplitudes carry the scale C = NWF dw / 2 of the FFT over NWF
  // samples: the spectrum's sum is NWF / 2 times the variance.
  EXPECT_NEAR(spectrum / (kSamples / 2.0), 4.0 * 4.0 / 16.0, 0.01);
}

}  // namespace
}  // namespace tendra::test::print_option_runs_test
