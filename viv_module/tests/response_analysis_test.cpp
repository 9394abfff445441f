// Whole response analyses of a pinned tensioned uniform beam excited over
// its whole span in its first mode (sin pi x / L): with almost no
// structural damping the lift must do no net work over the span, which
// fixes the antinode amplitude A: the integral of Cl(A sin(pi xi) / D)
// sin(pi xi) over the span is zero (found here by bisection on the lift
// curve's parabolas). Also the iteration counts, the reports of frequencies
// that do not converge, the overview and the refusals.
#include "viv_module/response/response_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/response/lift_coefficients.h"
#include "viv_module/tests/response_line.h"

namespace tendra::test::response_analysis_test {
namespace {

using Lines = std::vector<std::string>;
using response_line::BeamLine;
constexpr int kPrint = 64, kConsole = 65, kKvx = 66;

// The built-in cross-flow lift curve at f_hat 0.172: a0, am, C0, Cm.
constexpr double kFhat = 0.172, kA0 = 0.9, kAm = 0.43, kC0 = 0.4, kCm = 0.8;

// The antinode amplitude at which the lift does no work over the span.
double energy_balance_amplitude(double D) {
  const auto work = [&](double A) {
    const int n = 4000;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i) {
      const double xi = static_cast<double>(i) / n, phi = std::sin(std::numbers::pi * xi);
      double cl = 0.0, slope = 0.0;
      LIFPAR(kC0, kCm, kAm, kA0, A * phi / D, cl, slope);
      sum += (i == 0 || i == n ? 0.5 : 1.0) * cl * phi;
    }
    return sum;
  };
  double lo = 1e-6, hi = 3.0 * kA0 * D;
  EXPECT_GT(work(lo), 0.0);
  EXPECT_LT(work(hi), 0.0);
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (work(mid) > 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// Lowest eigenpair of K x = w^2 M x by inverse iteration on the dense
// matrices (Cholesky of K).
struct FirstMode {
  double omega = 0.0;
  std::vector<double> shape;  // per equation
};

FirstMode first_mode(const BeamLine& b) {
  const int n = b.neq;
  std::vector<double> K(static_cast<std::size_t>(n * n)), M(K.size());
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      K[static_cast<std::size_t>((i - 1) * n + j - 1)] = b.at(b.K, i, j);
      M[static_cast<std::size_t>((i - 1) * n + j - 1)] = b.at(b.M, i, j);
    }
  }
  const auto k = [&](int i, int j) -> double& { return K[static_cast<std::size_t>(i * n + j)]; };
  for (int j = 0; j < n; ++j) {
    for (int p = 0; p < j; ++p) k(j, j) -= k(j, p) * k(j, p);
    k(j, j) = std::sqrt(k(j, j));
    for (int i = j + 1; i < n; ++i) {
      for (int p = 0; p < j; ++p) k(i, j) -= k(i, p) * k(j, p);
      k(i, j) /= k(j, j);
    }
  }
  std::vector<double> x(static_cast<std::size_t>(n), 1.0), y(x.size());
  double lambda = 0.0;
  for (int it = 0; it < 200; ++it) {
    for (int i = 0; i < n; ++i) {
      y[static_cast<std::size_t>(i)] = 0.0;
      for (int j = 0; j < n; ++j)
        y[static_cast<std::size_t>(i)] +=
            M[static_cast<std::size_t>(i * n + j)] * x[static_cast<std::size_t>(j)];
    }
    for (int i = 0; i < n; ++i) {
      for (int p = 0; p < i; ++p)
        y[static_cast<std::size_t>(i)] -= k(i, p) * y[static_cast<std::size_t>(p)];
      y[static_cast<std::size_t>(i)] /= k(i, i);
    }
    for (int i = n - 1; i >= 0; --i) {
      for (int p = i + 1; p < n; ++p)
        y[static_cast<std::size_t>(i)] -= k(p, i) * y[static_cast<std::size_t>(p)];
      y[static_cast<std::size_t>(i)] /= k(i, i);
    }
    double big = 0.0;
    for (const double v : y) big = std::max(big, std::abs(v));
    for (int i = 0; i < n; ++i)
      x[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)] / big;
    lambda = 1.0 / big;
  }
  // Rayleigh quotient with the original matrices.
  double xkx = 0.0, xmx = 0.0;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      xkx +=
          x[static_cast<std::size_t>(i - 1)] * b.at(b.K, i, j) * x[static_cast<std::size_t>(j - 1)];
      xmx +=
          x[static_cast<std::size_t>(i - 1)] * b.at(b.M, i, j) * x[static_cast<std::size_t>(j - 1)];
    }
  }
  (void)lambda;
  return {std::sqrt(xkx / xmx), x};
}

// The pinned beam: 40 elements over 50 m, w free except at the ends, thy
// free everywhere; tension 1e5, EI 1e5, 100 kg/m; D 0.5, U 1.
struct PinnedBeam {
  BeamLine line{40, 50.0,
                [](int node, int d) { return (d == 3 && node != 1 && node != 41) || d == 5; }};
  FirstMode mode;
  std::vector<double> shapes;  // VIV direction (w) at the nodes
  PinnedBeam() {
    line.bending(1.0e5, 1.0e5, 100.0);
    mode = first_mode(line);
    for (int k = 1; k <= line.nnod; ++k) {
      const int q = line.meqn[static_cast<std::size_t>(6 * (k - 1) + 2)];
      shapes.push_back(q > 0 ? mode.shape[static_cast<std::size_t>(q - 1)] : 0.0);
    }
  }
};

const PinnedBeam& pinned_beam() {
  static const PinnedBeam b;
  return b;
}

// One response analysis of the pinned beam with its own output arrays.
class Analysis {
 public:
  Analysis(VIV_GROUP_TABLE& table, int ifrit, const std::string& kvx_path, int nexc_candidates = 1)
      : b_(pinned_beam()), table_(table) {
    const BeamLine& l = b_.line;
    const std::size_t nf = static_cast<std::size_t>(nexc_candidates);
    omega_.assign(nf, b_.mode.omega);
    mass_.clear();
    shapes_.clear();
    for (std::size_t k = 0; k < nf; ++k) {
      mass_.insert(mass_.end(), l.M.begin(), l.M.end());
      shapes_.insert(shapes_.end(), b_.shapes.begin(), b_.shapes.end());
    }
    zones_.assign(static_cast<std::size_t>(l.nel) * nf, 0);
    fhat_.assign(zones_.size(), static_cast<float>(kFhat));
    order_.assign(nf, 0);
    for (std::size_t k = 0; k < nf; ++k) order_[k] = static_cast<std::int32_t>(k + 1);
    loads_.assign(2 * static_cast<std::size_t>(l.neq) * nf, 0.0);
    responses_.assign(loads_.size(), 0.0);
    damping_.assign(static_cast<std::size_t>(l.nsky) * nf, 0.0);
    idx_.assign(nf, 0);
    maxima_.assign(nf, 0.0F);
    VIVCTL[18] = ifrit;
    int ierr = 0;
    // The file's open and close notes go to the console, not the print.
    kvx_open(kvx_, kvx_path, kKvx, "TENDRA module PELTOS", kConsole, ierr);
    EXPECT_EQ(ierr, 0);
  }
  int run() {
    const BeamLine& l = b_.line;
    VivResponseModel m = l.model(table_, kPrint, kConsole);
    m.LCONS = lcons;
    VivResponseCandidates cand;
    cand.NFREQ = static_cast<int>(omega_.size());
    cand.NEXC = cand.NFREQ;
    cand.omega = omega_;
    cand.mass = mass_;
    cand.mass_terms = l.nsky;
    cand.mode_shapes = shapes_;
    cand.zones = zones_;
    cand.fhat = fhat_;
    cand.order = order_;
    VivResponseResults out{loads_, responses_, damping_, idx_, maxima_};
    int ierr = 0;
    VIVRES(m, cand, sea, out, kvx_, VIVCTL, ierr);
    int close = 0;
    kvx_close(kvx_, kConsole, close);
    return ierr;
  }
  float largest() const { return maxima_[0]; }
  std::array<std::int32_t, 20> VIVCTL{};
  int lcons = 1;
  VivSeafloor sea;
  std::vector<std::int32_t> order_, zones_;
  std::vector<double> responses_, loads_;

 private:
  const PinnedBeam& b_;
  VIV_GROUP_TABLE& table_;
  KVXCTL kvx_;
  std::vector<double> omega_, mass_, shapes_, damping_;
  std::vector<float> fhat_;
  std::vector<std::int32_t> idx_;
  std::vector<float> maxima_;
};

class ResponseAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    table.control.response_type = 1;
    table.control.water_temperature = 10.0F;
    table.response.RELDAM = 0.0005F;
    table.response.CONLIM = 1.0E-4F;
    table.response.MAX_NITER = 200;
    table.response.IPRINT = 1;
    table.response.ILIM = 2;
  }
  void TearDown() override { units_reset(); }
  std::string kvx() const { return dir.path("run.kvx"); }
  // The rows of the applied and skipped tables of the overview.
  static Lines overview_rows(const Lines& print) {
    Lines rows;
    for (const std::string& l : print) {
      if (l.size() == 72 && l.substr(0, 6) == "      ") rows.push_back(l);
    }
    return rows;
  }
  VIV_GROUP_TABLE table;
  TempDir dir{"viv_response"};
};

TEST_F(ResponseAnalysis, BothSchemesFindTheAmplitudeOfZeroLiftWork) {
  const double want = energy_balance_amplitude(0.5);
  for (const int ifrit : {1, 2}) {
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, ifrit, kvx());
    ASSERT_EQ(a.run(), 0) << ifrit;
    EXPECT_EQ(a.VIVCTL[16], 1);
    EXPECT_NEAR(a.largest(), want, 0.05 * want) << "IFRIT " << ifrit;
  }
}

TEST_F(ResponseAnalysis, AmplitudesFallWithStructuralDamping) {
  float last = 1.0e30F;
  for (const float zeta : {0.0005F, 0.01F, 0.03F}) {
    table.response.RELDAM = zeta;
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, 1, kvx());
    ASSERT_EQ(a.run(), 0) << zeta;
    EXPECT_LT(a.largest(), last) << zeta;
    last = a.largest();
  }
}

// The fields of an overview row: candidate, criterion, iteration, status.
struct Row {
  std::string k, criterion, iteration, status;
  bool operator==(const Row&) const = default;
};
Row fields(const std::string& l) {
  return {l.substr(6, 5), l.substr(28, 10), l.substr(52, 10), l.substr(62, 10)};
}

TEST_F(ResponseAnalysis, IterationCountsByMeasureAndLimit) {
  struct Case {
    int ILIM, MAX_NITER;
    float CONLIM;
    Row row;
  };
  const Case cases[] = {
      // The unbalance is measured before the solve: converged at iteration 0.
      {4, 20, 10.0F, {"    1", "FUNBNM    ", "         0", "       YES"}},
      // The change of the response converges at iteration 2 at the earliest.
      {1, 20, 1.0e3F, {"    1", "QNORM     ", "         2", "       YES"}},
      {3, 20, 1.0e3F, {"    1", "DIFMAX    ", "         2", "       YES"}},
      // No measure: to the last iteration.
      {0, 3, 1.0e3F, {"    1", "NO CNV    ", "         3", "       NO "}},
      // One iteration, and none.
      {2, 0, 1.0e3F, {"    1", "RELMAX    ", "         0", "       NO "}},
      {2, -1, 1.0e3F, {"    1", "RELMAX    ", "        -1", "       NO "}},
  };
  for (const Case& c : cases) {
    table.response.ILIM = c.ILIM;
    table.response.MAX_NITER = c.MAX_NITER;
    table.response.CONLIM = c.CONLIM;
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, 1, kvx());
    // Few iterations may leave the response below the threshold: the row
    // is then in the table of skipped frequencies.
    const int status = a.run();
    ASSERT_TRUE(status == 0 || status == 2) << c.ILIM << " " << c.MAX_NITER;
    const Lines rows = overview_rows(out.lines());
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(fields(rows[0]), c.row) << rows[0];
  }
}

TEST_F(ResponseAnalysis, WithoutIterationsTheStartResponseIsReported) {
  // Half the mean diameter at the largest mode value.
  table.response.MAX_NITER = -1;
  UnitCapture out(kPrint), con(kConsole);
  Analysis a(table, 2, kvx());
  ASSERT_EQ(a.run(), 0);
  EXPECT_NEAR(a.largest(), 0.25, 1e-6);
  const Lines p = out.lines();
  const auto at = std::find(p.begin(), p.end(), " ** WARNING ** ");
  ASSERT_NE(at, p.end());
  EXPECT_EQ(
      Lines(at, at + 5),
      (Lines{" ** WARNING ** ", "Reporting response for minimum of convergence criterion",
             "Frequency No.                 1",
             "Frequency              " +
                 Line().F(pinned_beam().mode.omega / (2 * std::numbers::pi), 8, 3).str() + " (Hz)",
             "Iteration No.                -1"}));
}

TEST_F(ResponseAnalysis, UnconvergedFrequencyReportsItsLastOrBestIteration) {
  table.response.MAX_NITER = 3;
  table.response.CONLIM = 1.0e-12F;
  for (const int ilim : {0, 2}) {
    table.response.ILIM = ilim;
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, 1, kvx());
    const int status = a.run();
    ASSERT_TRUE(status == 0 || status == 2);
    const Lines p = out.lines();
    const auto at = std::find(p.begin(), p.end(), " ** WARNING ** ");
    ASSERT_NE(at, p.end());
    EXPECT_EQ(at[1], ilim == 0 ? "Reporting response for last iteration"
                               : "Reporting response for minimum of convergence criterion");
    if (ilim == 0) {
      EXPECT_EQ(at[4], "Iteration No.                 3");
    }
  }
}

TEST_F(ResponseAnalysis, NoLoadAnywhereEndsWithoutSignificantVibration) {
  // Every element below its excitation range: damping only, the response
  // dies away.
  UnitCapture out(kPrint), con(kConsole);
  Analysis a(table, 1, kvx());
  std::fill(a.zones_.begin(), a.zones_.end(), 2);
  EXPECT_EQ(a.run(), 2);
  EXPECT_EQ(a.VIVCTL[16], 0);
  Lines p = out.lines();
  ASSERT_GE(p.size(), 10U);
  p.erase(p.begin(), p.end() - 10);
  EXPECT_EQ(
      p, (Lines{"+-----------------------------------+", "!                                   !",
                "!  PELTOS RESULT                    !", "!                                   !",
                "!                                   !", "!  No significant VIV occur         !",
                "!  Displacement amplitudes          !", "!  are less than <    0.50000E-02   !",
                "!                                   !", "+-----------------------------------+"}));
}

TEST_F(ResponseAnalysis, DampingBoxAndSeafloorRatios) {
  table.response.RELDAM = 0.05F;
  table.response.MAX_NITER = 0;
  UnitCapture out(kPrint), con(kConsole);
  Analysis a(table, 1, kvx());
  // Seafloor springs without penetrating contact: the ratios are printed,
  // nothing is added. Axial 0.5 c w / k below RELDAM, lateral equal, vertical
  // above.
  const double w = pinned_beam().mode.omega;
  std::vector<float> rkey(60, 0.0F);
  rkey[3] = 100.0F;                                 // vertical stiffness
  rkey[7] = 100.0F;                                 // axial
  rkey[8] = 100.0F;                                 // lateral
  rkey[11] = static_cast<float>(0.2 * 100.0 / w);   // vertical damping: ratio 0.1
  rkey[12] = static_cast<float>(0.05 * 100.0 / w);  // axial: 0.025
  rkey[13] = 10.0F / static_cast<float>(w);         // lateral: 0.05
  std::vector<double> contact(66 * 40, 0.0);
  a.sea.IBTANG = -1;
  a.sea.NELSTR = 40;
  a.sea.RKEY = rkey;
  a.sea.contact = contact;
  ASSERT_EQ(a.run(), 0);
  const Lines p = out.lines();
  const float alpha2 = 2.0F * 0.05F / static_cast<float>(w);
  const Line hz = Line().A("!  ").F(w / (2 * std::numbers::pi), 12, 4).A(" Hz                  !");
  const float r[3] = {0.5F * rkey[12] * static_cast<float>(w) / 100.0F,
                      0.5F * rkey[13] * static_cast<float>(w) / 100.0F,
                      0.5F * rkey[11] * static_cast<float>(w) / 100.0F};
  const Lines want{
      "+-----------------------------------+",
      "!                                   !",
      "!  DAMPING FOR FREQUENCY            !",
      hz.str(),
      "!                                   !",
      "+-----------------------------------+",
      "",
      "Input relative damping:        0.0500",
      Line().A("Alfa2 for this freq.  :").F(alpha2, 14, 4).str(),
      "         Axial       Lateral      Vertical",
      Line()
          .A("Input soil damping    :")
          .F(rkey[12], 14, 4)
          .F(rkey[13], 14, 4)
          .F(rkey[11], 14, 4)
          .str(),
      Line().A("Corres. rel. damping  :").F(r[0], 14, 4).F(r[1], 14, 4).F(r[2], 14, 4).str(),
      "*** Warning: The specified axial seafloor damping is less",
      "than the relative damping specified in PELTOS.",
      "The relative damping specified in PELTOS (      0.0500) is therefore used"};
  ASSERT_GE(p.size(), want.size());
  const Lines head(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(want.size()));
  EXPECT_EQ(head, want);
  // The lateral ratio equals RELDAM (no warning) unless single precision
  // puts it below; the vertical one is above.
  EXPECT_EQ(std::count_if(p.begin(), p.end(),
                          [](const std::string& l) {
                            return l.rfind("*** Warning: The specified vertical", 0) == 0;
                          }),
            0);
}

TEST_F(ResponseAnalysis, RefusalsAndSkippedPositions) {
  {
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, 3, kvx());
    EXPECT_EQ(a.run(), -1);
    const Lines p = out.lines();
    EXPECT_NE(std::find(p.begin(), p.end(), "  Illegal response iteration method IFRIT =    3"),
              p.end());
  }
  {
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, 2, kvx());
    a.lcons = 0;
    EXPECT_EQ(a.run(), -1);
    const Lines p = out.lines();
    const auto at = std::find(p.begin(), p.end(), " *** ERROR ***");
    ASSERT_NE(at, p.end());
    EXPECT_EQ(Lines(at, at + 5),
              (Lines{" *** ERROR ***", " The Newton-Raphson iteration method can",
                     " only be used for consistent load and mass formulation.",
                     " Please set LCONS = 1 on the LOSTEG input file.",
                     " The present value of LCONS is :    0"}));
  }
  {
    // A zero in the order of excited frequencies is skipped with a warning.
    table.response.MAX_NITER = 0;
    UnitCapture out(kPrint), con(kConsole);
    Analysis a(table, 1, kvx(), 2);
    a.order_[0] = 0;
    ASSERT_EQ(a.run(), 0);
    const Lines p = out.lines();
    ASSERT_GE(p.size(), 3U);
    EXPECT_EQ(Lines(p.begin(), p.begin() + 3),
              (Lines{" *** WARNING from VIVRES ***", "     Frequency number   IRSP  =           1",
                     "     Response frequency IFREQ =           0"}));
    // Candidate 1 is not excited: its response column is zero.
    for (std::size_t k = 0; k < a.responses_.size() / 2; ++k) EXPECT_EQ(a.responses_[k], 0.0);
  }
}

}  // namespace
}  // namespace tendra::test::response_analysis_test
