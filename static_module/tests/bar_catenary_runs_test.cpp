// Lines of bar elements (no bending stiffness) from the catenary start,
// through kavrin and losteg in processes of their own, against the elastic
// catenary: a nearly inextensible wire hanging free, a wire resting on the
// seafloor, and mooring lines whose laid length is from half to ten times
// their hanging length. A wire of EA 1e6 kN under a few kN has strains
// near 1e-6, below what the single-precision catenary coordinates resolve,
// and a bar without tension has no lateral stiffness; a line laid longer
// than it hangs climbs, as a free catenary, back above its top before it
// ends. A steel wire whose start closes only to the default tolerance (a
// thousandth of its length) has that gap closed over the load group.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/seabed_catenary.h"

namespace tendra::test::bar_catenary_runs_test {
namespace {

constexpr double kG = 9.81, kRho = 1.025;
constexpr double kPi = 3.14159265358979323846;

// A line of one CRS1 bar section: mass and outer volume per length (Mg/m,
// m3/m), axial stiffness (kN); its segments (length, elements) from the
// lower end up.
struct Wire {
  double mass, volume, ea;
  double weight() const { return (mass - kRho * volume) * kG; }  // submerged, kN/m
};
struct Segment {
  double length;
  int elements;
};

std::string model_text(std::string_view riser, const std::string& riser_data, const Wire& w,
                       const std::vector<Segment>& segments, double depth) {
  std::ostringstream s;
  s.precision(10);
  s << "KAVRIN IDENTIFICATION TEXT 3.6\nBar line\nbar elements only\nUnits: s, m, Mg, kN\n"
    << "UNIT NAMES SPECIFICATION\nS M MG KN 9.81 1.0\nNEW SINGLE RISER\n"
    << riser << " CATBAR\nSINGLE RISER " << riser << "\n"
    << riser_data << "NEW LINE DATA\n1 " << segments.size() << " 0 0\n";
  for (const Segment& g : segments) s << "1 0 0 " << g.elements << " " << g.length << "\n";
  s << "NEW COMPONENT CRS1\n1 20.0 0.0 0.0\n"
    << w.mass << " " << w.volume << " 0.0 0.05\n1 0 0 0 0\n"
    << w.ea << "\n0.0 1.0 0.0 1.0 0.0 0.0 2 0.08\n20000.0 0.0\n"
    << "ENVIRONMENT IDENTIFICATION\nCalm water\nCALM\nWATER AND WAVE\n"
    << depth << " 0 0 0\nENVIRONMENT CONSTANTS\n1.3E-3 1.025 1.188E-6\nEND\n";
  return s.str();
}

// Static input: the catenary procedure, or the finite-element procedure
// from the catenary start whose lower end closes to 1 mm (so that the
// result does not depend on how the closing gap is applied) or, with
// `closing_gap`, to the default tolerance with the gap closed as a
// prescribed displacement; the weight in ten steps; key results on.
std::string static_text(bool catfem, bool closing_gap = false) {
  std::string s =
      "LOSG CONTROL INFORMATION\nBar line\nCatenary start\nAnalysis run\n**** 3.6\n"
      "1 CATBAR 1 0 1 1 1 1 1 0\nRUN IDENTIFICATION\nSTAT01\n"
      "ENVIRONMENT REFERENCE IDENTIFIER\nCALM\nSTATIC CONDITION INPUT\n0 0 1.0\n"
      "COMPUTATIONAL PROCEDURE\n";
  if (!catfem) return s + "CAT\nEND\n";
  s += closing_gap ? "CATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0 -1000.0 -1000.0 -1000.0\n"
                     "LOAD GROUP DATA\n10 20 1.0E-5\nVOLU\nDISP\n"
                   : "CATFEM\nCATFEM ANALYSIS PARAMETERS\n-1000.0 -1000.0 0.001 0.001\n"
                     "LOAD GROUP DATA\n10 20 1.0E-5\nVOLU\n";
  return s + "END\n";
}

// The finite-element procedure from a catenary start that closes only to
// `tolerance` (m) at the lower end, the gap closed over the group.
std::string loose_closing_text(std::string_view tolerance) {
  std::string s = static_text(true, true);
  return replaced(s, "-1000.0 -1000.0 -1000.0 -1000.0",
                  "-1000.0 -1000.0 " + std::string(tolerance) + " " + std::string(tolerance));
}

// The rows of the key-results block "<title>, line 1 / step <s>".
std::vector<std::vector<double>> block_rows(const ProgramJob& job, std::string_view title, int s) {
  char step[16];
  std::snprintf(step, sizeof step, "%5d", s);
  const std::string name = std::string(title) + ", line   1 / step" + step;
  for (const Block& b : parse_kurvex(lines_of(job.text("job.kvx")))) {
    if (b.matrix == name) return b.rows;
  }
  ADD_FAILURE() << "no block " << name;
  return {};
}

// Every load step converged and the run ended complete.
void expect_converged_run(const ProgramJob& job) {
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  int steps = 0;
  for (const std::string& l : job.terminal_lines()) {
    if (l.rfind(" Load step", 0) != 0) continue;
    ++steps;
    EXPECT_EQ(l.find("NOT CONVERGED"), std::string::npos) << l;
  }
  EXPECT_EQ(steps, 10) << job.report();
}

// A wire of 200 m in 20 elements hanging straight down from z = -10 with a
// free lower end. Each bar carries the weight of the nodes below it, half
// an element's weight at the free end and a whole one at every node above:
// w le (k - 1/2) in element k, stretched or not.
TEST(BarCatenaryRuns, NearlyInextensibleWireHangingFreeCarriesTheWeightBelow) {
  const Wire wire{0.010, 0.005, 1.0E6};
  const int n = 20;
  const double le = 10.0;
  const ProgramJob job(
      model_text("SC", "-10.0 0.0\n1\n1 NONE 0.0 0.0 0.0 0.0\n", wire, {{le * n, n}}, 300.0),
      static_text(true));
  expect_converged_run(job);
  const auto forces = block_rows(job, "Static forces", 10);
  ASSERT_EQ(forces.size(), static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const double want = wire.weight() * le * (k - 0.5);
    EXPECT_NEAR(forces[k - 1][1], want, 1e-4 * want) << "element " << k;
  }
}

// An SB line with bottom contact: the top sits where the inextensible
// catenary of horizontal tension H0 puts it; the seabed holds the line with
// vertical springs only, kv per length.
std::string mooring_model(const Wire& wire, const std::vector<Segment>& segments, double depth,
                          double H0, double kv = 1000.0) {
  double length = 0.0;
  for (const Segment& g : segments) length += g.length;
  const double w = wire.weight(), a = H0 / w;
  const double hanging = std::sqrt(depth * depth + 2 * depth * a);
  const double x_top = length - hanging + a * std::acosh(1 + depth / a);
  const double top_deg = std::atan2(H0, w * hanging) * 180.0 / kPi;
  char data[240];
  std::snprintf(data, sizeof data,
                "2 1\n1 1 2\n%.1f %.4f 0.0 90.0 %.4f 0.0 0.0\n%.1f 0.0 0.0 0.0 0.0\n"
                "1 NONE 0.0 0.0 0.0 0.0\n",
                -depth, x_top, top_deg + 10.0, kv);
  return model_text("SB", data, wire, segments, depth);
}

// The run's last state against the elastic catenary between the anchor and
// the top where the run left them: every element's tension to 1e-4 of the
// top tension (the tension at its middle; a straight bar between nodes that
// carry the weight carries the vertical force of the catenary there), and
// every node where the catenary has that point of the line to 1e-4 of the
// water depth, which places the touchdown point to that accuracy. With
// `first`, the line from its node `first` + 1 up (the anchor element of a
// line anchored below the seabed climbs onto it, pulled up by the springs,
// and is left out).
void expect_elastic_catenary(const ProgramJob& job, const Wire& wire,
                             const std::vector<Segment>& segments, double depth, double H0,
                             std::size_t first = 0) {
  auto xz = block_rows(job, "Static XZ configuration", 10);
  auto forces = block_rows(job, "Static forces", 10);
  std::vector<double> arc(1, 0.0);
  for (const Segment& g : segments) {
    for (int e = 0; e < g.elements; ++e) arc.push_back(arc.back() + g.length / g.elements);
  }
  ASSERT_EQ(xz.size(), arc.size());
  ASSERT_EQ(forces.size() + 1, arc.size());
  ASSERT_LT(first, forces.size());
  xz.erase(xz.begin(), xz.begin() + static_cast<std::ptrdiff_t>(first));
  forces.erase(forces.begin(), forces.begin() + static_cast<std::ptrdiff_t>(first));
  const double from = arc[first];
  arc.erase(arc.begin(), arc.begin() + static_cast<std::ptrdiff_t>(first));
  for (double& a : arc) a -= from;
  SeabedCatenary m{wire.weight(), wire.ea, arc.back()};
  m.solve(xz.front()[0], -depth, xz.back()[0], xz.back()[1], H0);
  ASSERT_GT(m.laid(), 0.0);
  for (std::size_t e = 0; e < forces.size(); ++e) {
    EXPECT_NEAR(forces[e][1], m.tension(0.5 * (arc[e] + arc[e + 1])), 1e-4 * m.top_tension())
        << "element " << first + e + 1;
  }
  for (std::size_t k = 0; k < xz.size(); ++k) {
    double x = 0.0, z = 0.0;
    m.position(arc[k], x, z);
    EXPECT_NEAR(xz[k][0], x, 1e-4 * depth) << "node " << first + k + 1;
    EXPECT_NEAR(xz[k][1], z, 1e-4 * depth) << "node " << first + k + 1;
  }
}

// A wire of EA 1e6 kN in 600 elements of 0.5 m, a third of it on the
// seabed at 200 m, under 0.5 to 10 kN (strains from 5e-7 to 1e-5).
TEST(BarCatenaryRuns, NearlyInextensibleWireWithTouchdownIsTheElasticCatenary) {
  const Wire wire{0.010, 0.005, 1.0E6};
  const std::vector<Segment> segments = {{300.0, 600}};
  const ProgramJob job(mooring_model(wire, segments, 200.0, 0.5), static_text(true));
  expect_converged_run(job);
  expect_elastic_catenary(job, wire, segments, 200.0, 0.5);
}

// The same wire with the default closing tolerance of the catenary start:
// its lower end stops up to a fifth of an element (0.1 m) from the anchor.
// Closed at once in the first step, that gap kinks the stiff bars at the
// anchor and no step of the group converges; closed a tenth in each of the
// ten steps, every step converges and the line ends as the elastic
// catenary.
TEST(BarCatenaryRuns, StiffWireClosesTheStartsGapOverTheGroupToTheElasticCatenary) {
  const Wire wire{0.010, 0.005, 1.0E6};
  const std::vector<Segment> segments = {{300.0, 600}};
  const std::string model = mooring_model(wire, segments, 200.0, 0.5);
  const ProgramJob job(model, static_text(true, true));
  expect_converged_run(job);
  expect_elastic_catenary(job, wire, segments, 200.0, 0.5);
}

// Mooring lines of a light wire (EA 1e5 kN) in 100 m of water, horizontal
// tension about 1 kN: a laid segment of 10 m elements and a hanging one of
// 2 m elements that holds the touchdown point. The hanging length is 170 m;
// the laid length is half, twice and ten times that.
struct LaidCase {
  const char* name;
  double laid_segment;  // length of the segment on the bottom
};
void PrintTo(const LaidCase& c, std::ostream* os) { *os << c.name; }

class LaidMooringLine : public ::testing::TestWithParam<LaidCase> {};

TEST_P(LaidMooringLine, CatenaryStartAndEquilibriumAreTheElasticCatenary) {
  const Wire wire{0.006, 0.0048, 1.0E5};
  const LaidCase& c = GetParam();
  const std::vector<Segment> segments = {
      {c.laid_segment, static_cast<int>(c.laid_segment / 10.0)}, {214.0, 107}};
  const std::string model = mooring_model(wire, segments, 100.0, 1.0);
  {
    SCOPED_TRACE("catenary procedure");
    const ProgramJob cat(model, static_text(false));
    EXPECT_EQ(cat.exit_code(), 0) << cat.report();
    EXPECT_TRUE(has_line(cat.print_lines(), "       RESULTS FROM CATENARY CALCULATIONS"));
  }
  SCOPED_TRACE("finite-element procedure from the catenary start");
  const ProgramJob job(model, static_text(true));
  expect_converged_run(job);
  expect_elastic_catenary(job, wire, segments, 100.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    LaidFractions, LaidMooringLine,
    ::testing::Values(LaidCase{"HalfTheHangingLength", 40.0},
                      LaidCase{"TwiceTheHangingLength", 300.0},
                      LaidCase{"TenTimesTheHangingLength", 1660.0}),
    [](const ::testing::TestParamInfo<LaidCase>& i) { return std::string(i.param.name); });

// A start that closes to a loose tolerance leaves its laid part as far
// from the seabed as the shot's lower end: the steel wire's hovers a tenth
// of a metre above it, and, unsupported, fell through the seabed in the
// first step, which ended with exit 6. Lowered onto the seabed, the line
// converges in every step to the elastic catenary.
TEST(BarCatenaryRuns, StartHoveringAboveTheSeabedWithALooseToleranceIsLaidOnIt) {
  const Wire wire{0.010, 0.005, 1.0E6};
  const std::vector<Segment> segments = {{300.0, 600}};
  const ProgramJob job(mooring_model(wire, segments, 200.0, 0.5), loose_closing_text("0.3"));
  expect_converged_run(job);
  expect_elastic_catenary(job, wire, segments, 200.0, 0.5);
}

// A chain of 700 m in 2,000 elements on a stiff seabed whose start closes
// to 0.3 m: the shot lays it 0.15 m into the seabed, below the depth at
// which the springs carry it. Left there, the springs threw the laid part
// up in the first step and held the hanging nodes near the touchdown point
// with it, and the line shed them an element or so per iteration: the first
// step missed its accuracy in 20 iterations. Raised onto the seabed, with
// the gaps closed over the group, every step converges and the line ends as
// the elastic catenary.
TEST(BarCatenaryRuns, ChainStartBuriedInTheSeabedIsRaisedOntoIt) {
  const Wire chain{0.2, 0.0255, 8.0E5};
  const std::vector<Segment> segments = {{700.0, 2000}};
  const ProgramJob job(mooring_model(chain, segments, 200.0, 300.0, 1.0E5),
                       loose_closing_text("0.3"));
  expect_converged_run(job);
  expect_elastic_catenary(job, chain, segments, 200.0, 300.0);
}

// The same chain when no load group applies the prescribed displacements:
// the first group closes the start's gaps all the same, so the anchor ends
// on the seabed where the input puts it, every step converges and the
// whole line is the elastic catenary.
TEST(BarCatenaryRuns, ChainStartBuriedInTheSeabedHasItsGapsClosedWithoutAGroupAskingForIt) {
  const Wire chain{0.2, 0.0255, 8.0E5};
  const std::vector<Segment> segments = {{700.0, 2000}};
  const std::string statics = replaced(static_text(true), "0.001 0.001", "0.3 0.3");
  const ProgramJob job(mooring_model(chain, segments, 200.0, 300.0, 1.0E5), statics);
  expect_converged_run(job);
  const auto xz = block_rows(job, "Static XZ configuration", 10);
  ASSERT_GE(xz.size(), 2u);
  EXPECT_NEAR(xz[0][0], 0.0, 1e-6);
  EXPECT_NEAR(xz[0][1], -200.0, 1e-6);
  expect_elastic_catenary(job, chain, segments, 200.0, 300.0);
}

// The steel wire under 0.3 kN on seabeds of 1e4 and 1e3 kN/m per metre: a
// catenary parameter of 6 m against elements of 0.5 m, and free nodes near
// the touchdown point held vertically by little more than 0.6 kN/m of
// tension against 5,000 or 500 kN/m of spring once they touch. The first
// formation of a step gave the nodes on the seabed ten times their spring
// stiffness (meant for the nodes just above it) without the force to go
// with it: on the stiff seabed the first two steps missed their accuracy
// and the third diverged. On the softer seabed, from a start that closes
// only to 0.3 m, the touchdown nodes chattered: a Newton step dropped a
// node hanging a fraction of a millimetre above the seabed by centimetres
// into it, where the stretch of the stiff bars and the springs threw it
// back, iteration after iteration, and the run ended with exit 6 whether
// the group was asked to close the start's gaps or not. Every step now
// converges to the elastic catenary.
struct WireSeabedCase {
  const char* name;
  double kv;  // seabed stiffness, kN/m per metre
  std::string statics;
};
void PrintTo(const WireSeabedCase& c, std::ostream* os) { *os << c.name; }

class LightWireOnSeabed : public ::testing::TestWithParam<WireSeabedCase> {};

TEST_P(LightWireOnSeabed, AtLowTensionIsTheElasticCatenary) {
  const Wire wire{0.010, 0.005, 1.0E6};
  const std::vector<Segment> segments = {{300.0, 600}};
  const WireSeabedCase& c = GetParam();
  const ProgramJob job(mooring_model(wire, segments, 200.0, 0.3, c.kv), c.statics);
  expect_converged_run(job);
  expect_elastic_catenary(job, wire, segments, 200.0, 0.3);
}

INSTANTIATE_TEST_SUITE_P(
    Seabeds, LightWireOnSeabed,
    ::testing::Values(
        WireSeabedCase{"StiffSeabed", 1.0E4, static_text(true)},
        WireSeabedCase{"SoftSeabedGapsClosed", 1.0E3, loose_closing_text("0.3")},
        WireSeabedCase{"SoftSeabedGapsClosedUnasked", 1.0E3,
                       replaced(static_text(true), "0.001 0.001", "0.3 0.3")}),
    [](const ::testing::TestParamInfo<WireSeabedCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tendra::test::bar_catenary_runs_test
