// The eigenvalue analysis in the VIV plane on a top-tensioned vertical beam
// of the example riser made neutrally buoyant (uniform tension) in a weak
// uniform current, its top clamped against rotation in the in-line plane
// only: the in-line modes are then pinned-clamped and each lies just above
// its pinned-pinned cross-flow twin, so that every mode has one plane. The
// frequencies against the closed form of the pinned tensioned beam and
// against LAPACK on the assembled matrices; the marks, shapes and prints;
// the expansions of eigenvectors to slave dofs; and the runs the analysis
// refuses.
#include "viv_module/response/viv_eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "linalg/tests/lapack_oracle.h"
#include "viv_module/analysis_driver.h"
#include "viv_module/response/response_steps.h"
#include "viv_module/tests/viv_input_run.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::viv_eigen_test {
namespace {

using Lines = std::vector<std::string>;
using viv_statics::edited;
using viv_statics::example;
using viv_statics::PeltosJob;
using viv_statics::Statics;

constexpr int kAnalysis = 6;

// The beam: stressfree 289.7 m lifted to 290 m, EA 5.0E5 kN, EI 4.0E3 kN m2,
// mass equal to the displaced water (1.025 Mg/m3 times 0.0707 m2), added
// mass coefficient 1 on D = 0.30 m.
constexpr double kLength = 290.0, kStressfree = 289.7, kEA = 5.0e5, kEI = 4.0e3;
constexpr double kRho = 1.025, kMass = 1.025 * 0.0707, kD = 0.30, kCa = 1.0;

// The example riser as the beam, in 60 elements; `top` the fixed codes of
// the top node's rotations about x, y and z.
std::string beam_model(const std::string& top = "0    1    0") {
  return edited(example("viv_riser.inp"),
                {{"  0.140    0.0707", "  0.0724675 0.0707"},
                 {"15     145.0\n  1      0      0      15     144.7",
                  "30     145.0\n  1      0      0      30     144.7"},
                 {"  0.0     0.0        1.0\n  -300.0  0.0        0.2\n",
                  "  0.0     0.0        0.05\n  -300.0  0.0        0.05\n"},
                 {"  2      0     1   1   1   0    0    0    GLOBAL  NO",
                  "  2      0     1   1   1   " + top + "    GLOBAL  NO"}});
}

// The PELTOS input: `modes` eigenpairs to a relative accuracy of 1e-10,
// four of them printed, response type `type`.
std::string beam_input(int type, int modes = 10) {
  const std::string n = std::to_string(modes);
  return edited(example("viv_riser_viv.inp"),
                {{"VIVRIS STAT01 SHEAR 4.0 1", "VIVRIS STAT01 SHEAR 4.0 " + std::to_string(type)},
                 {"30 30\n", n + " " + n + "\n"},
                 {"1.0E-6 1.0E-6 1.0E-6 2 10 0 0.0 60\n",
                  "1.0E-10 1.0E-6 1.0E-6 2 10 0 0.0 60\nEIGENVALUE PRINT OPTIONS\n4 4\n"}});
}

const Statics& beam_statics() {
  static const Statics s(beam_model(), example("viv_riser_static.inp"));
  return s;
}

// What the eigen steps left when the key-parameter step is reached, and the
// stiffness and mass of a re-analysis (its mass column stays as formed).
struct EigenResults {
  std::array<std::int32_t, 20> vivctl{};
  int neig = 0;
  std::vector<std::int32_t> marks, msky;
  std::vector<double> lambda, omega, shapes, K, M;
};

// One VIVADM call in this process with the module's eigen steps. In place of
// the key parameters it records the results, lets `alter` change the model,
// runs the re-analyses `flags` and ends the run without frequencies (or
// with every mode in the VIV plane a frequency, when `all_candidates`).
struct DriverRun {
  int ierr = 99;
  Lines print;
  EigenResults got;

  DriverRun(const Statics& statics, const std::string& input, std::vector<int> flags = {},
            bool all_candidates = false, const std::function<void(VivAnalysis&)>& alter = {}) {
    EXPECT_TRUE(statics.ran()) << statics.report();
    VivInputRun in = viv_input_run(input);
    EXPECT_EQ(in.ierr, 0);
    reset_viv_steps();
    reset_seleig_state();
    VivSteps steps = viv_steps();
    steps.INIVIV = [&](VivAnalysis& r, int& e) {
      record(r);
      if (alter) alter(r);
      const ArrayViews a(r.IWA);
      const bool consistent = INGET1(r.IWA, 15, 46) == 1;
      // Room for the mass matrices of two frequencies.
      const std::size_t terms = static_cast<std::size_t>(consistent ? r.NSKY : r.NEQ);
      r.mass.assign(2 * terms, 0.0);
      VIVEIG(r, 1, e);
      got.K = r.stiffness;
      if (e != 0) return;
      got.M.assign(r.mass.begin(), r.mass.begin() + static_cast<std::ptrdiff_t>(terms));
      const auto msky = a.ints(25);
      got.msky.assign(msky.begin(), msky.begin() + r.NEQ);
      for (const int f : flags) {
        VIVEIG(r, f, e);
        if (e != 0) return;
      }
      r.VIVCTL[8] = all_candidates ? r.VIVCTL[2] : 0;
    };
    set_viv_steps(steps);
    set_array_placement(ArrayPlacement::kUnpaired);
    UnitCapture out(INSPAR(2));
    UnitOpen da;
    da.status = kOpenReadOnly;
    da.direct = true;
    da.formatted = false;
    da.recl_words = 128;
    EXPECT_EQ(unit_open(INSPAR(26), statics.system(), da), 0);
    const std::string kvx = viv_key_results_name(unit_file_name(INSPAR(2)));
    WorkArray wa(3000000);
    std::array<float, 10> slots{};
    VIVADM(wa.words(), in.table, 3000000, slots, INSPAR(2), ierr);
    print = out.lines();
    std::remove(kvx.c_str());
    unit_close(INSPAR(26));
    reset_viv_steps();
    set_array_placement(ArrayPlacement::kPaired);
  }

  void record(const VivAnalysis& r) {
    got.vivctl = r.VIVCTL;
    got.neig = r.NEIG;
    got.marks = r.mode_flags;
    got.lambda = r.mode_eigenvalues;
    got.omega = r.eigenvalues;
    got.shapes = r.eigenvectors;
  }
};

// Circular frequency of mode n of a pinned beam of tension T and mass m per
// length.
double pinned_beam_omega(int n, double T, double m) {
  const double k = n * std::numbers::pi / kLength;
  return std::sqrt((kEI * k * k * k * k + T * k * k) / m);
}

// The generalised eigenvalues of the skyline K and M, ascending.
std::vector<double> lapack_eigenvalues(const EigenResults& g) {
  SkylineMatrix k, m;
  k.n = m.n = static_cast<int>(g.msky.size());
  k.msky = m.msky = g.msky;
  k.sm = g.K;
  m.sm = g.M;
  std::vector<double> a = k.dense(), b = m.dense(), w(k.n);
  const int itype = 1, lwork = 1 + 6 * k.n + 2 * k.n * k.n, liwork = 3 + 5 * k.n;
  std::vector<double> work(lwork);
  std::vector<int> iwork(liwork);
  int info = 0;
  dsygvd_(&itype, "N", "U", &k.n, a.data(), &k.n, b.data(), &k.n, w.data(), work.data(), &lwork,
          iwork.data(), &liwork, &info, 1, 1);
  EXPECT_EQ(info, 0);
  return w;
}

TEST(VivEigen, ModesOfTheTensionedBeamAgreeWithTheClosedFormAndLapack) {
  ASSERT_TRUE(beam_statics().ran()) << beam_statics().report();
  const double T = kEA * (kLength - kStressfree) / kStressfree;
  const double m = kMass + kCa * kRho * std::numbers::pi * kD * kD / 4.0;
  struct Case {
    int type;
    int first_active;  // 1: the cross-flow (lower) mode of each pair, 2: the in-line one
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE(c.type);
    const DriverRun run(beam_statics(), beam_input(c.type));
    ASSERT_EQ(run.ierr, 0);
    const EigenResults& g = run.got;
    ASSERT_EQ(g.neig, 10);
    ASSERT_EQ(g.vivctl[2], 5);
    // Every eigenvalue against LAPACK on the assembled matrices.
    const std::vector<double> w = lapack_eigenvalues(g);
    for (int k = 0; k < g.neig; ++k) {
      EXPECT_NEAR(g.lambda[k] / w[k], 1.0, 1e-8) << k + 1;
      EXPECT_EQ(g.marks[k], (k + 1) % 2 == c.first_active % 2 ? 1 : -1) << k + 1;
    }
    const int nel = g.vivctl[1];
    ASSERT_EQ(nel, 60);
    for (int n = 1; n <= 5; ++n) {
      const double omega = g.omega[n - 1];
      EXPECT_DOUBLE_EQ(omega, std::sqrt(g.lambda[2 * n - 3 + c.first_active]));
      if (c.type == 1) {
        EXPECT_NEAR(omega / pinned_beam_omega(n, T, m), 1.0, 0.01) << n;
      }
      // The shape across the flow is the half-sine of its mode, the one
      // along it (clamped at the top) close to it; both at unit length.
      double dot = 0.0, norm = 0.0;
      for (int r = 0; r <= nel; ++r) {
        const double v = g.shapes[static_cast<std::size_t>((nel + 1) * (n - 1) + r)];
        dot += v * std::sin(n * std::numbers::pi * r / nel);
        norm += v * v;
      }
      EXPECT_NEAR(norm, 1.0, 1e-12) << n;
      EXPECT_GT(std::fabs(dot) / std::sqrt(nel / 2.0), c.type == 1 ? 0.9999 : 0.99) << n;
    }
  }
}

// The mode numbers of the classification lines from line `from` on: lines of
// a mode number (I5 after four blanks) and a frequency.
std::vector<int> listed_modes(const Lines& print, std::size_t from) {
  std::vector<int> modes;
  for (std::size_t i = from; i < print.size() && print[i].size() >= 37; ++i) {
    const std::string number = print[i].substr(4, 5);
    if (number.find_first_not_of(" 0123456789") != std::string::npos) break;
    modes.push_back(std::stoi(number));
  }
  return modes;
}

TEST(VivEigen, ReAnalysesListTheirOwnModeOrEveryModeWithoutTheEigenvalueTable) {
  ASSERT_TRUE(beam_statics().ran()) << beam_statics().report();
  // The first analysis, then the re-analyses 1 (for the mass), 2, 2, -1.
  const DriverRun run(beam_statics(), beam_input(1), {2, 2, -1});
  ASSERT_EQ(run.ierr, 0);
  const Lines& p = run.print;
  const std::string heading = "    Eigen   Freq.   NormCF    NormIL    CF";
  std::vector<std::size_t> headings;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == heading) headings.push_back(i);
  }
  ASSERT_EQ(headings.size(), 2u);  // the first analysis and the first re-analysis after it
  EXPECT_EQ(
      std::count(p.begin(), p.end(), "                    !  EIGENVALUES AND DERIVED UNITS  !"), 1);
  EXPECT_EQ(p[headings[0] - 2], "    ICURDIR      =  1");
  EXPECT_EQ(p[headings[0] + 1], "    value   (Hz)                       mode");
  // The first analysis lists every mode, the active ones with their count.
  const std::size_t first = headings[0] + 2;
  EXPECT_EQ(listed_modes(p, first), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(p[first].size(), 42u);
  EXPECT_EQ(p[first + 1].size(), 37u);
  EXPECT_EQ(p[first + 2].substr(37), "    2");
  // Re-analysis 1 lists the first active mode under the headings; 2 the
  // second (mode 3) after a blank line, and again without one; -1 every
  // mode after a blank line.
  const std::size_t again = headings[1] + 2;
  EXPECT_EQ(p[again].substr(0, 9), "        1");
  EXPECT_EQ(p[again + 1], "");
  EXPECT_EQ(p[again + 2].substr(0, 9), "        3");
  EXPECT_EQ(p[again + 3], p[again + 2]);
  EXPECT_EQ(p[again + 4], "");
  EXPECT_EQ(listed_modes(p, again + 5), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The eigenvalue table: four of ten printed; lambda, f, period.
  const auto table = std::find(p.begin(), p.end(), "   NUMBER OF EIGENVALUES COMPUTED :   10");
  ASSERT_NE(table, p.end());
  const auto row = std::find_if(
      table, p.end(), [](const std::string& l) { return l.rfind("         1     ", 0) == 0; });
  ASSERT_NE(row, p.end());
  const double lambda = std::stod(row->substr(13, 12)), f = std::stod(row->substr(27, 12)),
               period = std::stod(row->substr(41, 12));
  EXPECT_NEAR(f, std::sqrt(lambda) / (2 * std::numbers::pi), 1e-4 * f);
  EXPECT_NEAR(period * f, 1.0, 1e-4);
  EXPECT_EQ((row + 3)->substr(0, 10), "         4");
  EXPECT_EQ(*(row + 4), "");
}

TEST(VivEigen, EveryModeInTheVivPlaneACandidateIsTooFewModes) {
  ASSERT_TRUE(beam_statics().ran()) << beam_statics().report();
  const DriverRun run(beam_statics(), beam_input(1), {}, true);
  EXPECT_EQ(run.ierr, -1);
  EXPECT_NE(std::find(run.print.begin(), run.print.end(),
                      "    Increase NEIG and NVEC in your PELTOS input file"),
            run.print.end());
}

TEST(VivEigen, APivotThatFailsTheStabilityTestNamesItsEquationNodeDofAndSupernode) {
  ASSERT_TRUE(beam_statics().ran()) << beam_statics().report();
  // The torsion stiffness of the middle element brought down to 1e-12 of
  // its value: the line above it turns about its axis nearly freely, and the
  // pivot of the top node's twist, the last equation, keeps 1e-12 of its
  // diagonal.
  int records = 0;
  const auto weaken = [&](VivAnalysis& r) {
    // Four stiffness values per element, the torsion stiffness last.
    const std::span<double> crsdat = ArrayViews(r.IWA).dbls(374);
    double& gt = crsdat[4 * static_cast<std::size_t>(r.elements[29] - 1) + 3];
    if (gt == 3.0e3) ++records;
    gt = 3.0e-9;
  };
  const DriverRun run(beam_statics(), beam_input(1), {}, false, weaken);
  ASSERT_EQ(records, 1);
  EXPECT_EQ(run.ierr, -1);
  const Lines& p = run.print;
  const auto head = std::find(p.begin(), p.end(), "   *** ERROR IN BMATRI ***");
  ASSERT_NE(head, p.end());
  const int neq = static_cast<int>(run.got.vivctl[0]) * 6 - 8;  // 61 nodes, 8 fixed dofs
  EXPECT_EQ(*(head + 1),
            Line().A("    EQUATION").I(neq, 6).A(": NODE").I(61, 6).A(" DOF").I(6, 2).str());
  EXPECT_EQ(*(head + 2), "    FAILED THE STABILITY TEST");
  EXPECT_EQ(*(head + 3), "    CORRESPONSDING SUPERNODE:     2");
  EXPECT_NE(std::find(p.begin(), p.end(), "   *** ERROR RETURN FROM ROUTINE - VIVEIG - ***"),
            p.end());
}

TEST(VivEigen, ACrs5CrossSectionIsRefusedBeforeAnyMatrixIsFormed) {
  ASSERT_TRUE(beam_statics().ran()) << beam_statics().report();
  // One CRS5 cross section counted in the model's control data; the
  // stiffness copy marked to show whether a matrix was formed.
  const auto crs5 = [](VivAnalysis& r) {
    PUTIN1(r.IWA, 15, 49, 1);
    r.stiffness.assign(r.stiffness.size(), -1.0);
  };
  const DriverRun run(beam_statics(), beam_input(1), {}, false, crs5);
  EXPECT_EQ(run.ierr, -1);
  ASSERT_FALSE(run.got.K.empty());
  EXPECT_EQ(std::count(run.got.K.begin(), run.got.K.end(), -1.0),
            static_cast<std::ptrdiff_t>(run.got.K.size()));
  const Lines& p = run.print;
  const auto refusal =
      std::find(p.begin(), p.end(), "    CRS5 IS NOT ALLOWED IN EIGEN VALUE ANLYSIS");
  ASSERT_NE(refusal, p.end());
  EXPECT_EQ(*(refusal - 2), "   *** AT OR NEAR LABEL 1000, IERR =   -1   ***");
}

TEST(VivEigen, RunsTheAnalysisCannotTakeStopWithTheirLines) {
  struct Case {
    const char* what;
    std::string model, statics, input;
    Lines lines;
  };
  const std::string statics = example("viv_riser_static.inp");
  const Case cases[] = {
      {"sparse matrix storage",
       beam_model(),
       edited(statics, {{"  0       1                          1.0     1      1",
                         "  0       1                          1.0     1      2"}}),
       beam_input(1),
       {"    Re-run LOSTEG with Skyline matrix technology (B1.2)",
        "   *** ERROR RETURN FROM ROUTINE - VIVEIG - ***"}},
      // The top clamped across the flow: the lowest mode is in line.
      {"no mode across the flow",
       beam_model("1    0    0"),
       statics,
       beam_input(1, 1),
       {"    No perpendicular modes, PELTOS failed!!",
        "   *** ERROR RETURN FROM ROUTINE - VIVADM - ***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Statics s(c.model, c.statics);
    ASSERT_TRUE(s.ran()) << s.report();
    const PeltosJob job(c.input, s.system());
    EXPECT_EQ(job.exit_code(), kAnalysis) << job.report();
    const Lines print = job.print();
    for (const std::string& l : c.lines) {
      EXPECT_NE(std::find(print.begin(), print.end(), l), print.end()) << l << "\n" << job.report();
    }
    EXPECT_EQ(std::find(print.begin(), print.end(), "     INIVIV not available yet"), print.end());
  }
}

// ---------------------------------------------------------------------------
// Expansions and the normalisation

TEST(EigenvectorExpansion, PrescribedDofsReadZeroAndRigidSlavesTheirMasters) {
  // Node 1: six free dofs (equations 1-6). Node 2: a six-dof slave of node
  // 1 (constraints 1-6). Node 3: a three-dof slave of node 1 (7-9). Node 4:
  // a six-dof slave of node 5 (10-15), a three-dof node with equations 7-9.
  // Dof 25 is prescribed (constraint 16).
  const std::vector<std::int32_t> madof = {1, 7, 13, 16, 22, 25, 26};
  std::vector<std::int32_t> meqn;
  for (int q = 1; q <= 6; ++q) meqn.push_back(q);
  for (int q = 1; q <= 9; ++q) meqn.push_back(-q);
  for (int q = 10; q <= 15; ++q) meqn.push_back(-q);
  for (int q = 7; q <= 9; ++q) meqn.push_back(q);
  meqn.push_back(-16);
  std::vector<std::int32_t> status(50, 0);
  const auto node = [&](int n, int st, int master, int sn, int dofs) {
    status[10 * (n - 1)] = st, status[10 * (n - 1) + 1] = master;
    status[10 * (n - 1) + 2] = sn, status[10 * (n - 1) + 3] = dofs;
  };
  node(1, 4, 0, 1, 6), node(2, 3, 1, 2, 6), node(3, 3, 1, 0, 3), node(4, 3, 5, 3, 6),
      node(5, 4, 0, 4, 3);
  const std::vector<std::int32_t> slaves = {2, 3, 4};
  const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<double> presc(16, 99.0), r(25, -1.0);
  int ierr = 0;
  RIGEIG(x, meqn, madof, status, slaves, 3, presc, 25, r, -1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(r, (std::vector<double>{1, 2, 3, 4, 5, 6,  // master
                                    1, 2, 3, 4, 5, 6,  // six-dof slave of a six-dof master
                                    1, 2, 3,           // three-dof slave
                                    7, 8, 9, 0, 0, 0,  // six-dof slave of a three-dof master
                                    7, 8, 9,           // that master
                                    0}));              // prescribed
  // Without rigid connections every prescribed or slave dof reads zero.
  std::fill(presc.begin(), presc.end(), 99.0);
  EXPEIG(x, meqn, presc, 25, true, r);
  EXPECT_EQ(r, (std::vector<double>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0}));
  // A connection to a node outside the model is refused.
  const std::vector<std::int32_t> stray = {9};
  UnitCapture out(71);
  RIGEIG(x, meqn, madof, status, stray, 1, presc, 25, r, 71, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_NE(out.lines().size(), 0u);
}

TEST(Noreig, ColumnsGetUnitLengthAndZeroColumnsStayZero) {
  // 130 columns of 3 rows: more than two blocks of 64.
  const int rows = 3, cols = 130;
  std::vector<double> t(rows * cols);
  for (int c = 0; c < cols; ++c) {
    for (int r = 0; r < rows; ++r) t[c * rows + r] = c % 7 == 3 ? 0.0 : (r + 1.0) * (c + 1.0);
  }
  const std::vector<double> before = t;
  NOREIG(t, rows, cols);
  for (int c = 0; c < cols; ++c) {
    double norm = 0.0;
    for (int r = 0; r < rows; ++r) norm += t[c * rows + r] * t[c * rows + r];
    if (c % 7 == 3) {
      EXPECT_EQ(norm, 0.0) << c;
      continue;
    }
    EXPECT_NEAR(norm, 1.0, 1e-14) << c;
    EXPECT_NEAR(t[c * rows + 2] / t[c * rows], before[c * rows + 2] / before[c * rows], 1e-14);
  }
}

}  // namespace
}  // namespace tendra::test::viv_eigen_test
