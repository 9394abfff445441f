// An external wrapping on a line end to end (kavrin, losteg and murval,
// each in a process of its own): the taut bar of taut_bar_in_current.inp,
// weight equal to buoyancy, lies across a uniform current. A wrapping that
// covers a fraction f of the segment adds f times its mass, buoyancy and
// coefficients per metre. A taut string of span S and tension T under a
// uniform load q sags q S^2 / (8 T) at mid-span: a buoyant-neutral wrapping
// of linear drag c sags the bar downstream by q = f c U, a heavy one
// without drag sags it downwards by q = f (m - rho V) g per stress-free
// metre (the arc of that sag stretches the bar and raises its tension,
// which the elastic string's sag takes into account). The statics and
// the nonlinear time steps in calm hold the bar there.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/murval_run.h"
#include "dynamic_module/tests/taut_bar_in_current_run.h"

namespace tendra::test::line_wrapping_runs_test {
namespace {

constexpr int kElements = 20, kMid = kElements / 2 + 1;
constexpr double kSpan = 100.01, kLength = 100.0, kEA = 2.0E7;
constexpr double kTension = kEA * (kSpan - kLength) / kLength;
constexpr double kSpeed = 0.2, kRho = 1.025, kG = 9.81;

double string_sag(double q) {
  return q * kSpan * kSpan / (8.0 * kTension);
}

// The sag of the elastic string under q: the parabola's arc S + 8 d^2 / 3 S
// stretches the bar and raises its tension above the straight bar's.
double elastic_string_sag(double q) {
  double d = string_sag(q);
  for (int i = 0; i < 50; ++i) {
    const double arc = kSpan + 8.0 * d * d / (3.0 * kSpan);
    d = q * kSpan * kSpan / (8.0 * kEA * (arc - kLength) / kLength);
  }
  return d;
}

// A wrapping of component type 4 on the bar's segment, which keeps no drag
// of its own: per metre `mass` and `volume`, covering `fraction`, with the
// linear drag `drag` across the line.
struct Wrapping {
  double mass, volume, fraction, drag;
};

std::string wrapped_model(const Wrapping& w) {
  std::ostringstream ext;
  ext << "NEW COMPONENT EXT1\n  4\n  " << w.mass << "  " << w.volume << "  0.1  " << w.fraction
      << "\n  0.0  0.0  0.0  0.0  0.0  " << w.drag << "\n";
  return murval_edited(taut_bar_fixture("taut_bar_in_current.inp"),
                       {{"  1      0      0      20     100.0", "  1      0      4      20     100.0"},
                        {"  0.0  0.0  0.0  0.0322  0.0     0.04    1      0.2",
                         "  0.0  0.0  0.0  0.0322  0.0     0.0     1      0.2"},
                        {"\nNEW COMPONENT FLUID", "\n" + ext.str() + "NEW COMPONENT FLUID"}});
}

TEST(LineWrappingRuns, TheWrappingsShareOfDragAndWeightSagsTheBarAsATautString) {
  struct Case {
    const char* what;
    Wrapping wrapping;
    int axis;  // 1 downstream (y), 2 vertical (z)
    double sag;
  };
  // The heavy wrapping: 0.11 Mg and 0.1 m^3 per metre on half the segment,
  // its weight per metre of the span.
  const double heavy = 0.5 * (0.11 - kRho * 0.1) * kG * kLength / kSpan;
  const Case cases[] = {
      {"neutral wrapping with linear drag", {0.1025, 0.1, 0.5, 0.08}, 1, string_sag(0.04 * kSpeed)},
      {"heavy wrapping without drag", {0.11, 0.1, 0.5, 0.0}, 2, -elastic_string_sag(heavy)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir("line_wrapping");
    ASSERT_EQ(taut_bar_statics(dir, wrapped_model(c.wrapping)), 0)
        << murval_read_file(dir.path("kavrin.prt")) << murval_read_file(dir.path("losteg.prt"));
    ASSERT_EQ(taut_bar_calm_murval(dir, "Wrapping", "WRAP01"), 0)
        << murval_read_file(dir.path("job.prt"));
    for (const int array : {40, 138}) {
      SCOPED_TRACE(array == 40 ? "static state" : "end of the time run");
      const std::vector<double> x = murval_dumped_array(dir.path("job_dmp.db"), array);
      ASSERT_EQ(x.size(), 3u * (kElements + 1));
      const std::size_t mid = 3 * (kMid - 1);
      const double z0 = -100.0;
      const double sag = c.axis == 1 ? x[mid + 1] : x[mid + 2] - z0;
      EXPECT_NEAR(sag, c.sag, 1e-3 * std::abs(c.sag));
      // The other direction carries no load.
      const double other = c.axis == 1 ? x[mid + 2] - z0 : x[mid + 1];
      EXPECT_LT(std::abs(other), 1e-3 * std::abs(c.sag));
    }
  }
}

}  // namespace
}  // namespace tendra::test::line_wrapping_runs_test
