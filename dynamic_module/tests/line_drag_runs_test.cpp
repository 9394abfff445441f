// The drag of a line's elements end to end (kavrin, losteg and murval, each
// in a process of its own): the taut bar of taut_bar_in_current.inp lies
// across a uniform current, which loads it with q per metre. A taut string
// of span S and tension T under a uniform load q sags q S^2 / (8 T) at
// mid-span, and so do the nodes of a line of bars loaded at its nodes
// (the bar's strain of 1e-4 and the sag's stretch move it by less than
// 5e-4 here). The load is the linear drag c U, or the quadratic drag
// 1/2 rho Cd D U^2 times the factor of the drag amplification input. The
// statics, the nonlinear and the linear time steps all hold the bar at that
// sag; a nonlinear run that imports a VIV result file loses the drag along
// the response axis, whose place the VIV damping takes, and the bar swings
// back to straight.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "database/result_files.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/viv_result_file.h"

namespace tendra::test::line_drag_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
// Span, stress-free length and axial stiffness of the bar: the tension.
constexpr double kSpan = 100.01, kLength = 100.0, kEA = 2.0E7;
constexpr double kTension = kEA * (kSpan - kLength) / kLength;
// The current, the linear drag across the line, water density, diameter.
constexpr double kSpeed = 0.2, kLinearDrag = 0.04, kRho = 1.025, kDiameter = 0.2;
// Time steps: 100 of 0.1 s a period of 10 s.
constexpr int kPeriods = 4, kStepsPerPeriod = 100;

// The mid-span sag of the taut string under the uniform load q.
double string_sag(double q) {
  return q * kSpan * kSpan / (8.0 * kTension);
}

std::string fixture(std::string_view leaf) {
  std::string path = TENDRA_DYNAMIC_FIXTURE_DIR;
  path.append("/").append(leaf);
  return murval_read_file(path);
}

// The bar with quadratic drag only: the non-dimensional coefficient Cd = 1
// across the line on the diameter 0.2 m.
std::string quadratic_drag_model() {
  return murval_edited(fixture("taut_bar_in_current.inp"),
                       {{"  0.0  0.0  0.0  0.0322  0.0     0.04    1      0.2",
                         "  0.0  1.0  0.0  1.0     0.0     0.0     2      0.2"}});
}

// A drag amplification block of the VIV module's key results: the factor
// `factor` for every element.
std::string amplification_file(double factor) {
  std::ostringstream f;
  f << "HEADING   Key results in Kurvex format\nMATRIX    Drag amplification factor\n"
    << "TITLE     Drag amplification factor\nXLABEL    Element\nYLABEL    Factor\n"
    << "LEGENDS   Factor\nOPTIONS   none\n";
  for (int e = 1; e <= kElements; ++e) {
    f << (e == 1 ? "VALUES      " : "            ") << e << ".0  " << factor << "\n";
  }
  f << "END\n";
  return f.str();
}

// The statics of `model` in their own folder, with the drag amplification
// factor `factor` when it is given; then murval runs on them.
class DragJob {
 public:
  explicit DragJob(const std::string& model, double factor = 0.0) : dir_("line_drag") {
    std::string statics = fixture("taut_bar_in_current_static.inp");
    if (factor > 0.0) {
      std::ofstream(dir_.path("drag.kvx"), std::ios::binary) << amplification_file(factor);
      statics =
          murval_edited(statics, {{"\nEND\n", "\nDRAG AMPLIFICATION INPUT\ndrag.kvx KVX\nEND\n"}});
    }
    std::ofstream(dir_.path("model.inp"), std::ios::binary) << model;
    std::ofstream(dir_.path("static.inp"), std::ios::binary) << statics;
    statics_ = murval_run_statics(dir_);
  }
  int statics_exit() const { return statics_; }
  std::string path(std::string_view leaf) const { return dir_.path(leaf); }
  std::string text(std::string_view leaf) const { return murval_read_file(dir_.path(leaf)); }

  // The mid-span node's sag (y) in the static state that the last run
  // read, and at the end of that run (the static and the current nodal
  // coordinates, arrays 40 and 138 of its dump).
  double static_sag() const { return dumped_sag(40); }
  double final_sag() const { return dumped_sag(138); }

  // A run of driver `itdmet` (1 linear, 2 nonlinear) over kPeriods periods
  // with mass-proportional damping 0.5, which takes any transient down by
  // e^-10, and the groups `extra`.
  int run(int itdmet, const std::string& extra = "") {
    std::ostringstream in;
    in << "MURVAL CONTROL INFORMATION 3.6\nTaut bar in current\nDrag\nAnalysis run\n"
       << "  ANAL    REGU   STRING  CALM   STAT01  NOIRR   DRAG01\n"
       << "REGULAR WAVE ANALYSIS\n  " << kPeriods << "  " << kStepsPerPeriod << "  0  2\n"
       << "REGULAR VESSEL MOTION\n  0.0  0.0  0.0  0.0  0.0  0.0  10.0\n"
       << "  0.0  0.0  0.0  0.0  0.0  0.0\n"
       << "REGWAV PRINT OPTIONS\n  0  0  0\n"
       << "TIME DOMAIN PROCEDURE\n  " << itdmet << "  1  0  0  0  0\n"
       << "  4.0  0.5  1.0  0.5  0.0\n  1  1  5  0.01  0.0  0  0  0  1\n";
    if (itdmet == 2) in << "NONLINEAR INTEGRATION PROCEDURE\n  1   1   10   1.0E-6   1   0   0\n";
    in << extra << "ENVELOPE CURVE SPECIFICATION\n  0  0  0  0.0  1.0E6  0  0  0  0\nEND\n";
    std::ofstream(dir_.path("job.inp"), std::ios::binary) << in.str();
    return murval_run_program(dir_, TENDRA_MURVAL_EXE,
                              {"job.inp", "job.prt", "model.db", "sys.db", "job_dmp.db",
                               "job_irr.ffi", "job_dyn.ffi", "job.raf"},
                              "terminal.txt");
  }

  // The VIV result file of the model for a response along element axis
  // `axis` (2 or 3): no load, no damping, added-mass coefficient 1.
  void write_viv_file(int axis) const {
    const std::vector<std::int32_t> mpar = murval_system_array(path("sys.db"), 16);
    ASSERT_GE(mpar.size(), 12u);
    const int nnod = mpar[0], nel = mpar[1], neq = mpar[10], nsky = mpar[11];
    VivResultContent c;
    c.vivctl[0] = nnod, c.vivctl[1] = nel, c.vivctl[9] = axis;
    c.freq = {0.5F};
    c.values = {0.1F};
    c.modes = {std::vector<double>(static_cast<std::size_t>(nnod), 0.0)};
    c.loads = {std::vector<double>(2 * static_cast<std::size_t>(neq), 0.0)};
    c.responses = c.loads;
    c.damping = {std::vector<double>(static_cast<std::size_t>(nsky), 0.0)};
    c.added_mass = {std::vector<double>(static_cast<std::size_t>(nel), 1.0)};
    write_viv_result_file(path("viv.ffi"), c);
  }

 private:
  double dumped_sag(int array) const {
    const std::vector<double> x = murval_dumped_array(path("job_dmp.db"), array);
    return x.size() == 3u * (kElements + 1) ? x[3 * (kMid - 1) + 1] : -1.0;
  }

  TempDir dir_;
  int statics_ = -1;
};

TEST(LineDragRuns, LinearDragSagsTheBarAsATautStringInTheStaticsAndBothTimeDomainDrivers) {
  const double sag = string_sag(kLinearDrag * kSpeed);
  DragJob job(fixture("taut_bar_in_current.inp"));
  ASSERT_EQ(job.statics_exit(), 0) << job.text("kavrin.txt") << job.text("losteg.txt");
  for (const int itdmet : {2, 1}) {
    SCOPED_TRACE(itdmet == 1 ? "linear" : "nonlinear");
    ASSERT_EQ(job.run(itdmet), 0) << job.text("terminal.txt") << job.text("job.prt");
    EXPECT_NEAR(job.static_sag(), sag, 1e-3 * sag);
    EXPECT_NEAR(job.final_sag(), sag, 1e-3 * sag);
  }
}

TEST(LineDragRuns, AmplifiedQuadraticDragSagsTheBarByTheFactor) {
  const double plain = string_sag(0.5 * kRho * 1.0 * kDiameter * kSpeed * kSpeed);
  struct Case {
    double factor;  // 0: no amplification input
    double sag;
  };
  for (const Case& c : {Case{0.0, plain}, Case{2.0, 2.0 * plain}, Case{0.5, 0.5 * plain}}) {
    SCOPED_TRACE(c.factor);
    DragJob job(quadratic_drag_model(), c.factor);
    ASSERT_EQ(job.statics_exit(), 0) << job.text("kavrin.txt") << job.text("losteg.txt");
    ASSERT_EQ(job.run(2), 0) << job.text("terminal.txt") << job.text("job.prt");
    EXPECT_NEAR(job.static_sag(), c.sag, 1e-3 * c.sag);
    EXPECT_NEAR(job.final_sag(), c.sag, 1e-3 * c.sag);
  }
}

TEST(LineDragRuns, AVivImportTakesTheDragAlongItsResponseAxisAway) {
  // The bar's element axis 2 lies along the current, axis 3 vertical.
  const double plain = string_sag(0.5 * kRho * 1.0 * kDiameter * kSpeed * kSpeed);
  const std::string pelt = "TIME DOMAIN LOADING\nPELT  1  FILE  viv.ffi\nALL  0.0  280495  1.0\n";
  struct Case {
    int axis;
    double sag;
  };
  for (const Case& c : {Case{2, 0.0}, Case{3, plain}}) {
    SCOPED_TRACE(c.axis);
    DragJob job(quadratic_drag_model());
    ASSERT_EQ(job.statics_exit(), 0) << job.text("kavrin.txt") << job.text("losteg.txt");
    job.write_viv_file(c.axis);
    ASSERT_EQ(job.run(2, pelt), 0) << job.text("terminal.txt") << job.text("job.prt");
    EXPECT_NEAR(job.static_sag(), plain, 1e-3 * plain);
    EXPECT_NEAR(job.final_sag(), c.sag, 1e-3 * plain);
  }
}

}  // namespace
}  // namespace tendra::test::line_drag_runs_test
