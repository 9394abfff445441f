// Plots of a whole job: KAVRIN, LOSTEG and MURVAL on the bundled catenary
// riser (its linear analysis with the second segment's displacements,
// forces and curvatures exported as ASCII series and its envelopes printed,
// and its eigenvalue analysis), each its own process; the plot maker on the
// static results, the series and the print files; ZINDEL drawing every
// plot on its LOG display and on the PostScript device. The plotted values
// are the export file's columns and the print files' tables, read here on
// their own; the axis titles carry the model's unit names; no two texts of
// a picture overlap; Ghostscript draws every page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/units.h"
#include "command_processor/tests/qdl/log_text_boxes.h"
#include "database/result_files.h"
#include "plotting/plot_file_reader.h"

namespace tendra::test::result_plots_runs_test {
namespace {

using log_text_boxes::overlapping;
using log_text_boxes::text_boxes;
using Lines = std::vector<std::string>;

constexpr int kPlotUnit = 14;
constexpr int kPlots = 11;  // two static, three series, an envelope, five modes

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `command` in `dir`; its exit code.
int run_in(const TempDir& dir, const std::string& command) {
  const int status = std::system(("cd '" + dir.dir().string() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program of the job with its file names on standard input.
int run_program(const TempDir& dir, const char* exe, const Lines& names, const std::string& out) {
  std::string list;
  for (const auto& n : names) list += n + "\n";
  std::ofstream(dir.path(out + ".names")) << list;
  return run_in(dir, std::string("'") + exe + "' < " + out + ".names > " + out + " 2>&1");
}

// The linear analysis of the bundled job, its second segment stored at
// every step and exported as ASCII series, its envelopes printed.
std::string exporting_linear_input() {
  std::string s = read_whole(std::string(TENDRA_EXAMPLES_DIR) + "/catenary_riser_linear.inp");
  const std::string storage = "  1                1                    0              0       0           0\n";
  const auto at = s.find(storage);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos)
    s.replace(at, storage.size(),
              "  1                1                    1              1       1           0\n");
  const std::string prints = "REGWAV PRINT OPTIONS\n";
  const auto options = s.find(prints);
  EXPECT_NE(options, std::string::npos);
  if (options != std::string::npos) {
    const auto row = s.find("\n  0", options + prints.size() - 1);
    const auto end = s.find('\n', row + 1);
    s.replace(row + 1, end - row - 1, "  1                               1       1");
  }
  const auto envelope = s.find("ENVELOPE CURVE SPECIFICATION\n");
  EXPECT_NE(envelope, std::string::npos);
  if (envelope != std::string::npos)
    s.insert(envelope,
             "DISPLACEMENT RESPONSE STORAGE\n  1  1  1  lin_dis\n  1  2  ALL\n"
             "FORCE RESPONSE STORAGE\n  1  1  1  lin_for  0\n  1  2  ALL\n"
             "CURVATURE RESPONSE STORAGE\n  1  1  1  lin_cur\n  1  2  ALL\n");
  return s;
}

// The job, run once for the suite.
class ResultPlots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("result_plots");
    const TempDir& d = *dir_;
    const std::string ex = TENDRA_EXAMPLES_DIR;
    std::ofstream(d.path("lin.inp")) << exporting_linear_input();
    status_ = run_program(d, TENDRA_KAVRIN_EXE, {ex + "/catenary_riser.inp", "cr.prt", "cr.db"},
                          "kavrin.out");
    if (status_ == 0)
      status_ = run_program(d, TENDRA_LOSTEG_EXE,
                            {ex + "/catenary_riser_static.inp", "cr_sta.prt", "cr.db", "cr_sys.db",
                             "cr_dump.db", "cr_sta.ffi"},
                            "losteg.out");
    if (status_ == 0)
      status_ = run_program(d, TENDRA_MURVAL_EXE,
                            {"lin.inp", "lin.prt", "cr.db", "cr_sys.db", "lin_dump.db",
                             "lin_irr.ffi", "lin_dyn.ffi", "lin.raf"},
                            "murval.out");
    if (status_ == 0)
      status_ = run_program(d, TENDRA_MURVAL_EXE,
                            {ex + "/catenary_riser_eigen.inp", "eig.prt", "cr.db", "cr_sys.db",
                             "eig_dump.db", "eig_irr.ffi", "eig_dyn.ffi", "eig.raf"},
                            "eigen.out");
    // Plots 3 to 5: the z position of the segment's last node, the axial
    // force and a curvature of its last element; 6 the force envelope; 7
    // on the printed mode shapes.
    if (status_ == 0)
      status_ = run_in(d, "'" TENDRA_PLOT_MAKER_EXE
                          "' cr_sta.ffi cr.plo series lin_dis.asc 15 3 series lin_for.asc 15 1"
                          " series lin_cur.asc 15 1 envelope lin.prt modes eig.prt > maker.out 2>&1");
    if (status_ == 0) {
      std::string script = "OPEN-PLOT-FILE cr.plo\n";
      for (int p = 1; p <= kPlots; ++p) script += "SELECT-PICTURE " + std::to_string(p) + "\nREMOTE-PLOT\n";
      std::ofstream(d.path("plot.zin")) << script << "STOP\n";
      status_ = run_in(d, "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
                          "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
                          "' < plot.zin > zindel.out 2>&1");
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(status_, 0) << read_whole(dir_->path("kavrin.out")) << read_whole(dir_->path("losteg.out"))
                          << read_whole(dir_->path("murval.out")) << read_whole(dir_->path("maker.out"))
                          << read_whole(dir_->path("zindel.out"));
  }

  static TempDir* dir_;
  static int status_;
};

TempDir* ResultPlots::dir_ = nullptr;
int ResultPlots::status_ = -1;

// Plot n of the plot file: its X and Y values and its text block.
struct StoredPlot {
  std::vector<float> x, y;
  std::vector<std::int32_t> text;
  int type = 0, sets = 0;
  // String of `words` words from `word`, without its outer blanks.
  std::string string_at(int word, int words) const {
    const std::string s = unpack_text(std::span<const std::int32_t>(text).subspan(
        static_cast<std::size_t>(word - 1), static_cast<std::size_t>(words)));
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
  }
};

StoredPlot stored_plot(const std::string& path, int n) {
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  StoredPlot p;
  unit_close(kPlotUnit);
  EXPECT_EQ(unit_open(kPlotUnit, path, how), 0);
  PIRSET();
  int mode = 2, ierr = 0;
  PIINPF(mode, 6, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> ipcom(kPlotControlWords);
  PIRIPC(n, ipcom, 6, ierr);
  EXPECT_EQ(ierr, 0);
  p.type = ipcom[0];
  p.sets = ipcom[5];
  p.x.resize(static_cast<std::size_t>(ipcom[3]));
  p.y.resize(static_cast<std::size_t>(ipcom[6]));
  p.text.resize(kPlotTextWords);
  PIREPL(n, p.x, p.y, {}, {}, {}, {}, {}, p.text, 6, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(kPlotUnit);
  PIRSET();
  return p;
}

// Column `c` (from 1) of every record of an ASCII export file.
std::vector<double> column_of(const std::string& path, int c) {
  std::vector<double> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) {
    std::istringstream s(l);
    std::vector<double> row;
    for (double v; s >> v;) row.push_back(v);
    if (static_cast<int>(row.size()) >= c) out.push_back(row[static_cast<std::size_t>(c - 1)]);
  }
  return out;
}

TEST_F(ResultPlots, TimeSeriesPlotsHoldTheExportedColumnsAgainstTime) {
  struct Case {
    int plot;
    const char* file;
    int column;  // item 15's response in the key file's table
    const char* y_title;
  };
  // Node 15 holds columns 44-46 (x, y, z); element 15 columns 142-151 of
  // its forces, 58-61 of its curvatures.
  const std::vector<Case> cases = {{3, "lin_dis.asc", 46, "z (m)"},
                                   {4, "lin_for.asc", 142, "Axial force (kN)"},
                                   {5, "lin_cur.asc", 58, "Curvature about local y-axis, end 1 (1/m)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const StoredPlot p = stored_plot(dir_->path("cr.plo"), c.plot);
    const std::vector<double> time = column_of(dir_->path(c.file), 1);
    const std::vector<double> value = column_of(dir_->path(c.file), c.column);
    ASSERT_GT(time.size(), 100u);
    ASSERT_EQ(p.x.size(), time.size());
    ASSERT_EQ(p.y.size(), value.size());
    for (std::size_t i = 0; i < time.size(); ++i) {
      EXPECT_FLOAT_EQ(p.x[i], static_cast<float>(time[i])) << i;
      EXPECT_FLOAT_EQ(p.y[i], static_cast<float>(value[i])) << i;
    }
    EXPECT_EQ(p.string_at(206, 15), "Time (s)");
    EXPECT_EQ(p.string_at(221, 15), c.y_title);
  }
  // The node moves about its static place, a point of the static
  // configuration (plot 1): below and above it, by less than the vessel's
  // 4 m heave amplitude either way.
  const StoredPlot statics = stored_plot(dir_->path("cr.plo"), 1);
  const std::vector<double> x = column_of(dir_->path("lin_dis.asc"), 44);
  const std::vector<double> z = column_of(dir_->path("lin_dis.asc"), 46);
  double xm = 0, zm = 0, lo = 1e9, hi = -1e9;
  for (std::size_t i = 0; i < z.size(); ++i) {
    xm += x[i] / static_cast<double>(z.size());
    zm += z[i] / static_cast<double>(z.size());
    lo = std::min(lo, z[i]);
    hi = std::max(hi, z[i]);
  }
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < statics.x.size(); ++i)
    if (std::hypot(statics.x[i] - xm, statics.y[i] - zm) <
        std::hypot(statics.x[nearest] - xm, statics.y[nearest] - zm))
      nearest = i;
  const double z0 = statics.y[nearest];
  EXPECT_LT(std::hypot(statics.x[nearest] - xm, z0 - zm), 2.0);
  EXPECT_LT(lo, z0) << hi;
  EXPECT_GT(hi, z0) << lo;
  EXPECT_LT(hi - lo, 8.0) << z0;
}

TEST_F(ResultPlots, StaticPlotsCarryTheModelsUnitNames) {
  const StoredPlot shape = stored_plot(dir_->path("cr.plo"), 1);
  const StoredPlot force = stored_plot(dir_->path("cr.plo"), 2);
  EXPECT_EQ(shape.string_at(206, 15), "x (m)");
  EXPECT_EQ(shape.string_at(221, 15), "z (m)");
  EXPECT_EQ(force.string_at(206, 15), "Arc length (m)");
  EXPECT_EQ(force.string_at(221, 15), "Axial force (kN)");
}

// The rows of the `which`-th print-file table under a line holding
// `heading`, `fields` numbers each, up to the next line holding `stop`.
std::vector<std::vector<double>> table_rows(const std::string& path, const std::string& heading,
                                            const std::string& stop, std::size_t fields,
                                            int which = 1) {
  std::ifstream in(path);
  std::vector<std::vector<double>> rows;
  int seen = 0;
  bool on = false;
  for (std::string l; std::getline(in, l);) {
    if (l.find(heading) != std::string::npos && (heading == stop || l.find(stop) == std::string::npos)) {
      on = ++seen == which;
      continue;
    }
    if (on && l.find(stop) != std::string::npos) on = false;
    if (!on) continue;
    std::istringstream s(l);
    std::vector<double> row;
    std::string t;
    bool numbers = true;
    while (s >> t) {
      char* end = nullptr;
      row.push_back(std::strtod(t.c_str(), &end));
      numbers = numbers && *end == '\0';
    }
    if (numbers && row.size() == fields) rows.push_back(row);
  }
  return rows;
}

TEST_F(ResultPlots, TheForceEnvelopeIsTheStaticForceWithTheDynamicRangeAboutIt) {
  const StoredPlot env = stored_plot(dir_->path("cr.plo"), 6);
  const StoredPlot statics = stored_plot(dir_->path("cr.plo"), 2);
  // ELEM, axial force MIN DYNAMIC, STATIC FORCE, MAX DYNAMIC, then torsion.
  auto rows = table_rows(dir_->path("lin.prt"), "FORCE ENVELOPE CURVES", "ENVELOPE CURVES (", 7);
  ASSERT_EQ(rows.size(), statics.x.size());
  ASSERT_EQ(env.sets, 3);
  ASSERT_EQ(env.x.size(), rows.size());
  const std::size_t n = rows.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto& r = rows[n - 1 - i];  // the plot runs from the top end down
    const auto e = static_cast<std::size_t>(r[0]) - 1;
    EXPECT_FLOAT_EQ(env.x[i], statics.x[e]) << i;
    EXPECT_FLOAT_EQ(env.y[i], static_cast<float>(r[2])) << i;
    EXPECT_FLOAT_EQ(env.y[n + i], static_cast<float>(r[2] + r[1])) << i;
    EXPECT_FLOAT_EQ(env.y[2 * n + i], static_cast<float>(r[2] + r[3])) << i;
    // MURVAL's static force is LOSTEG's, to the print's four digits.
    EXPECT_NEAR(r[2], statics.y[e], 6e-4 * std::fabs(statics.y[e])) << i;
    // A linear response in a regular wave swings as far up as down.
    EXPECT_LE(r[1], 0.0);
    EXPECT_GE(r[3], 0.0);
    EXPECT_NEAR(-r[1], r[3], 0.05 * r[3] + 1e-3) << i;
  }
}

TEST_F(ResultPlots, ModeShapesArePlottedWithTheirPeriods) {
  const auto periods = table_rows(dir_->path("eig.prt"), "EIGENVALUE    EIGEN", "EIGENVECTORS", 5);
  ASSERT_EQ(periods.size(), 10u);
  const StoredPlot statics = stored_plot(dir_->path("cr.plo"), 1);
  for (int mode = 1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    const StoredPlot p = stored_plot(dir_->path("cr.plo"), 6 + mode);
    EXPECT_EQ(p.type, 3);
    char title[80];
    std::snprintf(title, sizeof title, "MODE %d, NATURAL PERIOD %.3f s", mode,
                  periods[static_cast<std::size_t>(mode - 1)][3]);
    EXPECT_EQ(p.string_at(1, 20), title);
    // NODE, X-, Y-, Z-DISP and three rotations of every node, in node order
    // along the line: the arc lengths run up and the values are the
    // print's.
    const auto rows = table_rows(dir_->path("eig.prt"), "EIGENVECTOR NO", "EIGENVECTOR NO", 7, mode);
    ASSERT_EQ(rows.size(), statics.x.size());
    ASSERT_EQ(p.x.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ(p.y[c * rows.size() + i], static_cast<float>(rows[i][c + 1])) << i;
    for (std::size_t i = 1; i < p.x.size(); ++i) EXPECT_GT(p.x[i], p.x[i - 1]);
  }
}

TEST_F(ResultPlots, NoTwoTextsOfAPictureOverlap) {
  // The display's list, picture after picture, each ended by its frame.
  std::ifstream in(dir_->path("log-meta.dat"));
  std::vector<Lines> frames(1);
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with("FRAME")) {
      frames.emplace_back();
    } else if (l.starts_with("TEXT")) {
      frames.back().push_back(l);
    }
  }
  int pictures = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    if (frames[f].empty()) continue;
    ++pictures;
    EXPECT_EQ(overlapping(text_boxes(frames[f])), Lines{}) << "picture " << pictures;
  }
  EXPECT_EQ(pictures, kPlots);
}

TEST_F(ResultPlots, GhostscriptDrawsEveryPageWithoutAnError) {
  if (std::string(TENDRA_GHOSTSCRIPT).empty()) GTEST_SKIP() << "no Ghostscript";
  EXPECT_EQ(run_in(*dir_, "'" TENDRA_GHOSTSCRIPT
                          "' -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox ps-meta.dat > gs.out 2>&1"),
            0);
  const std::string out = read_whole(dir_->path("gs.out"));
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  std::size_t pages = 0, blank = 0;
  for (std::size_t at = out.find("%%BoundingBox:"); at != std::string::npos;
       at = out.find("%%BoundingBox:", at + 1)) {
    ++pages;
    if (out.compare(at, 22, "%%BoundingBox: 0 0 0 0") == 0) ++blank;
  }
  EXPECT_EQ(pages, static_cast<std::size_t>(kPlots)) << out;
  EXPECT_EQ(blank, 0u) << out;
}

TEST_F(ResultPlots, RequestsTheResultsDoNotHoldAreRefusedWithALine) {
  struct Case {
    std::string request, reason;
  };
  const std::vector<Case> cases = {
      {"series lin_dis.asc 62 1", "no item 62"},
      {"series lin_dis.asc 15 4", "item 15 has no response 4"},
      {"series missing.asc 1 1", "no key file"},
      {"envelope eig.prt", "no force envelope"},
      {"modes lin.prt", "no eigenvectors"},
      {"viv lin.prt", "no response amplitudes"},
      {"series lin_dis.asc 15", "incomplete request"},
      {"contour lin.prt", "unknown or incomplete request contour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(run_in(*dir_, "'" TENDRA_PLOT_MAKER_EXE "' cr_sta.ffi refused.plo " + c.request +
                                " > refused.out 2>&1"),
              1);
    const std::string out = read_whole(dir_->path("refused.out"));
    EXPECT_TRUE(out.starts_with("zindel_plot_maker: ")) << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir_->path("refused.plo")));
  }
}

// The VIV job: KAVRIN, LOSTEG and PELTOS on the bundled VIV riser, the plot
// maker on its static results and PELTOS's print file.
class VivPlots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("viv_plots");
    const TempDir& d = *dir_;
    const std::string ex = TENDRA_EXAMPLES_DIR;
    status_ = run_program(d, TENDRA_KAVRIN_EXE, {ex + "/viv_riser.inp", "vr.prt", "vr.db"},
                          "kavrin.out");
    if (status_ == 0)
      status_ = run_program(d, TENDRA_LOSTEG_EXE,
                            {ex + "/viv_riser_static.inp", "vr_sta.prt", "vr.db", "vr_sys.db",
                             "vr_dump.db", "vr_sta.ffi"},
                            "losteg.out");
    if (status_ == 0)
      status_ = run_program(d, TENDRA_PELTOS_EXE,
                            {ex + "/viv_riser_viv.inp", "viv.prt", "vr_sys.db", "viv.ffi"},
                            "peltos.out");
    if (status_ == 0)
      status_ = run_in(d, "'" TENDRA_PLOT_MAKER_EXE "' vr_sta.ffi vr.plo viv viv.prt > maker.out 2>&1");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(status_, 0) << read_whole(dir_->path("peltos.out")) << read_whole(dir_->path("maker.out"));
  }
  static TempDir* dir_;
  static int status_;
};

TempDir* VivPlots::dir_ = nullptr;
int VivPlots::status_ = -1;

TEST_F(VivPlots, AmplitudesAndFatigueDamageAlongTheLineAreThePrintedOnes) {
  const std::string print = dir_->path("viv.prt");
  // Mode no., frequency, criterion, largest amplitude, iterations, status:
  // the frequencies in the order their responses are printed.
  std::vector<std::vector<double>> applied;
  {
    std::ifstream in(print);
    bool on = false;
    for (std::string l; std::getline(in, l);) {
      if (l.find("APPLIED FREQUENICES") != std::string::npos) on = true;
      if (l.find("Response at frequency") != std::string::npos) break;
      std::istringstream s(l);
      double no = 0, f = 0, amp = 0;
      std::string criterion;
      if (on && s >> no >> f >> criterion >> amp) applied.push_back({no, f, amp});
    }
  }
  ASSERT_FALSE(applied.empty());
  for (std::size_t k = 0; k < applied.size(); ++k) {
    SCOPED_TRACE(k);
    const StoredPlot p = stored_plot(dir_->path("vr.plo"), 3 + static_cast<int>(k));
    const auto rows = table_rows(print, "Response at frequency", "Response at frequency", 4,
                                 static_cast<int>(k) + 1);
    ASSERT_EQ(p.y.size(), rows.size());
    double largest = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double a = std::sqrt(rows[i][1] * rows[i][1] + rows[i][2] * rows[i][2] + rows[i][3] * rows[i][3]);
      EXPECT_FLOAT_EQ(p.y[i], static_cast<float>(a)) << i;
      largest = std::max(largest, a);
    }
    // The printed response's largest amplitude is the table's.
    EXPECT_NEAR(largest, applied[k][2], 1e-4 * applied[k][2] + 1e-6);
    char title[80];
    std::snprintf(title, sizeof title, "VIV RESPONSE AMPLITUDE AT %.3f HZ", applied[k][1]);
    EXPECT_EQ(p.string_at(1, 20), title);
    EXPECT_EQ(p.string_at(221, 15), "Amplitude (m)");
  }
  const StoredPlot damage = stored_plot(dir_->path("vr.plo"), 3 + static_cast<int>(applied.size()));
  const auto rows = table_rows(print, "ACCUMULATED FATIGUE DAMAGE", "Maximum fatigue damage", 2);
  ASSERT_EQ(damage.x.size(), rows.size());
  double most = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_FLOAT_EQ(damage.x[i], static_cast<float>(rows[i][0]));
    EXPECT_FLOAT_EQ(damage.y[i], static_cast<float>(rows[i][1]));
    most = std::max(most, rows[i][1]);
  }
  const std::string text = read_whole(print);
  const auto at = text.find("Accumulated damage                  :");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(text.substr(at + 38, 14)), most, 1e-4 * most);
}

TEST_F(VivPlots, NoTwoTextsOfAPictureOverlap) {
  const std::string made = read_whole(dir_->path("maker.out"));
  int plots = 0;
  for (auto at = made.find("stored on plot file"); at != std::string::npos;
       at = made.find("stored on plot file", at + 1))
    ++plots;
  ASSERT_GE(plots, 4);
  std::string script = "OPEN-PLOT-FILE vr.plo\n";
  for (int p = 1; p <= plots; ++p) script += "SELECT-PICTURE " + std::to_string(p) + "\n";
  std::ofstream(dir_->path("plot.zin")) << script << "STOP\n";
  ASSERT_EQ(run_in(*dir_, "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
                          "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
                          "' < plot.zin > zindel.out 2>&1"),
            0)
      << read_whole(dir_->path("zindel.out"));
  std::ifstream in(dir_->path("log-meta.dat"));
  std::vector<Lines> frames(1);
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with("FRAME")) {
      frames.emplace_back();
    } else if (l.starts_with("TEXT")) {
      frames.back().push_back(l);
    }
  }
  int pictures = 0;
  for (const Lines& f : frames) {
    if (f.empty()) continue;
    ++pictures;
    EXPECT_EQ(overlapping(text_boxes(f)), Lines{}) << "picture " << pictures;
  }
  EXPECT_EQ(pictures, plots);
}

}  // namespace
}  // namespace tendra::test::result_plots_runs_test
