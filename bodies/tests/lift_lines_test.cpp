// Lift lines: end forces of a straight elastic line against the hanging-bar
// solution, the weight and drag it hands to its ends, slack lines, and the
// element's connection, release and refusals as the summation sees them.
#include "bodies/forces/lift_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/coupling_test_system.h"
#include "bodies/tests/recording_federation_port.h"
#include "environment/current/current_model.h"

namespace tendra::test::lift_lines_test {
namespace {

constexpr int kPrint = 86;
constexpr float kPiQuarter = 0.78539819F;

// A line of diameter D whose axial stiffness is EA, unstretched length L0,
// weight w per length, submerged weight ratio r and drag coefficients Cn, Ct.
struct LineData {
  float D = 0.05F, EA = 4.0E5F, L0 = 99.9F, w = 0.1F, r = 0.87F, Cn = 1.2F, Ct = 0.0F;
  std::vector<float> reals() const {
    std::vector<float> R(29, 0.0F);
    R[0] = 0.0F;     // release time
    R[1] = 1.0E20F;  // force limit
    R[16] = D;
    R[17] = EA / (kPiQuarter * D * D);
    R[18] = 1.0F;
    R[19] = L0;
    R[22] = w;
    R[23] = r;
    R[24] = Cn;
    R[25] = Ct;
    return R;
  }
};

struct EndForces {
  std::array<float, 4> a{}, b{};
  int ierr = 0;
};

// LIFTL for ends at rest at PA and PB with N strips.
EndForces lift(const LineData& line, std::array<float, 3> PA, std::array<float, 3> PB, float TZ,
               int ICUSTA = 0, int N = 20, float RHOW = 1.025F) {
  std::vector<float> R = line.reals();
  const std::array<float, 3> zero{};
  EndForces out;
  int idamp = 0;
  LIFTL(PA, zero, zero, zero, PB, zero, zero, zero, ICUSTA, N, idamp, R, 0.0F, 9.81F, RHOW, TZ,
        line.L0, out.a, out.b, kPrint, out.ierr);
  return out;
}

TEST(LiftLineVectorInterpolation, DirectionAndMagnitudeAlongTheHeight) {
  struct Case {
    const char* what;
    float za, zb, z;
    std::array<float, 2> a, b;
    std::array<float, 2> v;
    float m;
  };
  const Case cases[] = {
      {"ends at one height: the mean", 0.0F, 0.0F, 3.0F, {1, 0}, {0, 1}, {0.5F, 0.5F}, 0.70710677F},
      {"halfway: direction of the mean, mean magnitude",
       0.0F,
       -10.0F,
       -5.0F,
       {3, 0},
       {0, 4},
       {2.1F, 2.8F},
       3.5F},
      {"at the first end", 0.0F, -10.0F, 0.0F, {3, 0}, {0, 4}, {3.0F, 0.0F}, 3.0F},
      {"cancelling ends, nearer a",
       0.0F,
       -3.0F,
       -1.0F,
       {1, 0},
       {-2, 0},
       {4.0F / 3, 0.0F},
       4.0F / 3},
      {"cancelling ends, nearer b",
       0.0F,
       -3.0F,
       -2.0F,
       {2, 0},
       {-1, 0},
       {-4.0F / 3, 0.0F},
       4.0F / 3},
      {"vanishing nearer end", 0.0F, -3.0F, 0.0F, {0, 0}, {1, 0}, {0.0F, 0.0F}, 0.0F},
  };
  for (const Case& c : cases) {
    std::array<float, 2> v{};
    float m = -1.0F;
    LLVINT(c.za, c.a, c.zb, c.b, c.z, v, m);
    EXPECT_NEAR(v[0], c.v[0], 1e-5F) << c.what;
    EXPECT_NEAR(v[1], c.v[1], 1e-5F) << c.what;
    EXPECT_NEAR(m, c.m, 1e-5F) << c.what;
  }
}

// A hanging elastic bar of unstretched length L0 and weight q per length,
// stretched to the chord Lc: Lc - L0 = Tb L0 / EA + q L0^2 / (2 EA), so the
// lower end carries Tb = EA (Lc - L0) / L0 - q L0 / 2.
float hanging_bar_bottom_tension(const LineData& l, float Lc, float q) {
  return l.EA * (Lc - l.L0) / l.L0 - 0.5F * q * l.L0;
}

TEST(LiftLine, VerticalLineInStillWaterCarriesTensionAndSubmergedWeight) {
  const LineData line;
  const EndForces f = lift(line, {5, 5, -110}, {5, 5, -10}, 0.0F);
  ASSERT_EQ(f.ierr, 0);
  const float q = line.w * line.r;
  const float Tb = hanging_bar_bottom_tension(line, 100.0F, q);
  // Lower end (A) pulled straight up, upper end (B) straight down.
  EXPECT_NEAR(f.a[3], Tb, 0.05F);
  EXPECT_NEAR(f.a[0], f.a[3], 1e-4F);
  EXPECT_NEAR(f.b[3], -(Tb + q * line.L0), 0.05F);
  EXPECT_NEAR(f.a[3] + f.b[3], -q * line.L0, 1e-3F);
  for (int k : {1, 2}) {
    EXPECT_EQ(f.a[k], 0.0F) << k;
    EXPECT_EQ(f.b[k], 0.0F) << k;
  }
}

TEST(LiftLine, TautLineAboveTheWaterPullsAlongItself) {
  LineData line;
  line.L0 = 49.9F;
  // From (0, 0, 10) to (30, 0, 50): chord 50 along e = (0.6, 0, 0.8).
  const EndForces f = lift(line, {30, 0, 50}, {0, 0, 10}, 5.0F);
  ASSERT_EQ(f.ierr, 0);
  const std::array<float, 3> e = {0.6F, 0.0F, 0.8F};
  const float Tb = hanging_bar_bottom_tension(line, 50.0F, line.w * e[2]);
  const float weight = line.w * 40.0F;  // w min(rise, L0)
  EXPECT_NEAR(f.b[0], Tb, 0.05F);
  EXPECT_NEAR(f.a[0], Tb + weight, 0.05F);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(f.b[k + 1], f.b[0] * e[k], 1e-3F) << k;   // lower end towards the upper
    EXPECT_NEAR(f.a[k + 1], -f.a[0] * e[k], 1e-3F) << k;  // upper end towards the lower
  }
}

// A taut dry line (lower end at 10, upper end near 50) with damping c
// against the same line without: the lower end's pull differs by the
// damping force c times the strain rate since the last time, the upper
// end's by as much the other way; a repeated time keeps it.
TEST(LiftLine, DampingFollowsTheStrainRateSinceTheLastTime) {
  LineData l;
  l.L0 = 39.9F;
  const float c = 1000.0F;
  std::vector<float> damped = l.reals(), plain = l.reals();
  damped[21] = c;
  int idamp_damped = 0, idamp_plain = 0;
  struct Step {
    float time, top, damping;
  };
  const Step steps[] = {
      {1.0F, 50.0F, 0.0F},               // remembers the elongation 0.1
      {2.0F, 50.01F, c * 0.01F / l.L0},  // lengthening by 0.01 in 1
      {2.0F, 50.02F, c * 0.01F / l.L0},  // same time: kept
      {4.0F, 50.0F, -c * 0.01F / (2.0F * l.L0)},
  };
  const std::array<float, 3> zero{}, lower = {0, 0, 10};
  for (const Step& s : steps) {
    const std::array<float, 3> upper = {0, 0, s.top};
    EndForces d, p;
    LIFTL(lower, zero, zero, zero, upper, zero, zero, zero, 0, 4, idamp_damped, damped, s.time,
          9.81F, 1.025F, 0.0F, l.L0, d.a, d.b, kPrint, d.ierr);
    LIFTL(lower, zero, zero, zero, upper, zero, zero, zero, 0, 4, idamp_plain, plain, s.time, 9.81F,
          1.025F, 0.0F, l.L0, p.a, p.b, kPrint, p.ierr);
    ASSERT_EQ(d.ierr, 0);
    EXPECT_NEAR(d.a[3] - p.a[3], s.damping, 2e-3F) << s.time;
    EXPECT_NEAR(d.b[3] - p.b[3], -s.damping, 2e-3F) << s.time;
  }
  EXPECT_EQ(idamp_damped, 1);
}

TEST(LiftLine, SlackLineHangsItsWeightOnTheUpperEnd) {
  struct Case {
    const char* what;
    std::array<float, 3> lower, upper;
    float weight;
  };
  const LineData l{0.05F, 4.0E5F, 60.0F};
  const float w = l.w, r = l.r;
  const Case cases[] = {
      {"submerged", {0, 0, -60}, {0, 0, -10}, w * r * 50.0F},
      {"above the water", {0, 0, 10}, {0, 0, 40}, w * 30.0F},
      {"crossing the surface", {0, 0, -20}, {0, 0, 20}, w * 20.0F + w * r * 20.0F},
      {"crossing, inclined", {0, 0, -20}, {30, 0, 20}, w * 20.0F + w * r * 20.0F},
  };
  for (const Case& c : cases) {
    const EndForces f = lift(l, c.lower, c.upper, 8.0F);
    ASSERT_EQ(f.ierr, 0) << c.what;
    std::array<float, 3> e{};
    float len = 0.0F;
    for (int k = 0; k < 3; ++k) {
      e[k] = c.upper[k] - c.lower[k];
      len += e[k] * e[k];
    }
    len = std::sqrt(len);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f.a[k], 0.0F) << c.what << " lower " << k;
    EXPECT_NEAR(f.b[0], c.weight, 1e-4F) << c.what;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(f.b[k + 1], -c.weight * e[k] / len, 1e-4F) << c.what << " upper " << k;
  }
}

class LiftLineInCurrent : public ::testing::Test {
 protected:
  void SetUp() override {
    current_model_reset();
    // A uniform current (1.0, 0.5) from the surface to 1000 below it.
    const std::vector<float> tab = {0.0F, -1000.0F, 1.0F, 1.0F, 0.5F, 0.5F, 0.0F, 0.0F};
    int ierr = 0;
    CURPRO(1, 2, tab, 0, {}, {}, {}, {}, {}, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override { current_model_reset(); }
};

// Two visits of a vertical line crossing the surface, 10 above and 90
// below it: the end forces sum to the dry and wet weight and, with the drag
// zone over the whole wet length, to the cross-flow drag of the wet part,
// shared by the ends as the lever rule says; the static path has no drag.
TEST_F(LiftLineInCurrent, EndForcesSumToWeightAndCrossFlowDrag) {
  for (const float period : {1000.0F, 0.0F}) {
    CouplingSystem sys(2);
    sys.ICUSTA = 1;
    sys.place(1, {0, 0, 20});
    sys.place(2, {0, 0, -80});
    LineData l;
    l.EA = 4.0E4F;
    std::vector<float> R = l.reals();
    R[2] = 0;  // end 1 at 10 below body 1
    R[4] = -10.0F;
    R[7] = -10.0F;  // end 2 at 10 below body 2
    const int n =
        sys.add_element({{5, 7}, {15, 1}, {16, 2}, {19, 1}, {20, 30}, {27, 2}, {28, 2}}, R);
    sys.finish();
    std::array<float, 10> top{}, bottom{};
    ASSERT_EQ(sys.visit(1, n, top, 0.0F, 3, 0, period), 0);
    ASSERT_EQ(sys.visit(2, n, bottom, 0.0F, 3, 0, period), 0);
    const float Lc = 100.0F, ld = 10.0F, Ls = 90.0F;
    const float weight = (l.w * ld + l.w * l.r * Ls) * l.L0 / Lc;
    EXPECT_NEAR(top[3] + bottom[3], -weight, 1e-3F) << period;
    const float speed = std::hypot(1.0F, 0.5F);
    const float drag =
        period > 0.0F ? l.Cn * 0.5F * 1.025F * l.D * std::sqrt(l.L0 / Lc) * Ls * speed : 0.0F;
    EXPECT_NEAR(top[1] + bottom[1], drag * 1.0F, 1e-4F) << period;
    EXPECT_NEAR(top[2] + bottom[2], drag * 0.5F, 1e-4F) << period;
    // The uniform drag acts at the middle of the wet part, 45 above the lower end.
    EXPECT_NEAR(top[1], drag * 0.5F * Ls / Lc, 1e-4F) << period;
    // Body-axes force and moment of each visit: about each body's origin.
    EXPECT_NEAR(bottom[9], 0.0F, 1e-5F);
    EXPECT_NEAR(top[8], top[4] * -10.0F, 1e-3F);  // arm (0, 0, -10) x (Fx, Fy, Fz)
  }
}

// An inclined line crossing the surface, its chord leaning across the
// current in x and y: the two ends together carry the dry and wet weight
// and the drag of the current's part across the line over the wet length
// (the drag zone reaches the lower end), and the upper end takes by the
// lever rule the moments of the loads about the lower end.
TEST_F(LiftLineInCurrent, InclinedLineCarriesTheDragAcrossItself) {
  LineData l;
  l.L0 = 94.0F;
  const std::array<float, 3> lower = {0, 0, -60}, upper = {30, 40, 20};
  const EndForces f = lift(l, lower, upper, 10.0F, 1);
  ASSERT_EQ(f.ierr, 0);
  const double Lc = std::sqrt(8900.0), ld = Lc / 4.0, Ls = Lc - ld;
  const std::array<double, 3> e = {30.0 / Lc, 40.0 / Lc, 80.0 / Lc};
  const std::array<double, 3> c = {1.0, 0.5, 0.0};
  const double ce = c[0] * e[0] + c[1] * e[1];
  std::array<double, 3> across{};
  for (int k = 0; k < 3; ++k) across[k] = c[k] - ce * e[k];
  const double vn =
      std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
  const double q = l.Cn * 0.5 * 1.025 * l.D * std::sqrt(l.L0 / Lc) * Ls * vn;
  const double dry = l.w * ld * l.L0 / Lc, wet = l.w * l.r * Ls * l.L0 / Lc;
  // Upper end: the part across the line of each load times its lever arm
  // from the lower end over the chord.
  std::array<double, 3> total{}, upper_across{};
  for (int k = 0; k < 3; ++k) {
    const double down = k == 2 ? -1.0 : 0.0;
    const double down_across = down + e[2] * e[k];  // (0, 0, -1) less its part along e
    total[k] = q * across[k] + (dry + wet) * down;
    upper_across[k] =
        (q * across[k] * 0.5 * Ls + down_across * (dry * (Ls + 0.5 * ld) + wet * 0.5 * Ls)) / Lc;
  }
  const std::array<float, 3> a = {f.a[1], f.a[2], f.a[3]}, b = {f.b[1], f.b[2], f.b[3]};
  const float b_along = b[0] * e[0] + b[1] * e[1] + b[2] * e[2];
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(a[k] + b[k], total[k], 2e-3) << k;
    EXPECT_NEAR(b[k] - b_along * e[k], upper_across[k], 2e-3) << k;
  }
  EXPECT_GT(q, 1.0);
}

TEST(LiftLine, FailingCurrentModelFailsTheVisit) {
  current_model_reset();
  CouplingSystem sys(2);
  sys.LUNIT = kPrint;
  sys.ICUSTA = 1;
  sys.place(1, {0, 0, 20});
  sys.place(2, {0, 0, -80});
  const int n = sys.add_element({{5, 7}, {15, 1}, {16, 2}, {19, 1}, {20, 4}, {27, 2}, {28, 2}},
                                LineData{}.reals());
  sys.finish();
  UnitCapture out(kPrint);
  std::array<float, 10> res{};
  EXPECT_EQ(sys.visit(1, n, res, 0.0F, 3, 0, 100.0F), -1);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1].substr(0, 5), "     ");
  EXPECT_EQ(lines[4], " *** ERROR RETURN FROM ROUTINE - LIFTL");
  EXPECT_EQ(lines[5], " *** AT OR NEAR LABEL 1010, IERR =   -1   ***");
  EXPECT_EQ(lines[8], " *** ERROR RETURN FROM ROUTINE - FOCPL7");
  EXPECT_EQ(lines[9], " *** AT OR NEAR LABEL  500, IERR =   -1   ***");
  EXPECT_EQ(lines[12], " *** ERROR RETURN FROM ROUTINE - FOCPL");
  EXPECT_EQ(lines[13], " *** AT OR NEAR LABEL    0, IERR =   -1   ***");
}

// A dry vertical line from 10 below body 1 (at 60) to body 2 (at 10): chord 40.
struct DryLine {
  explicit DryLine(std::map<int, int> extra = {}, float L0 = 39.9F) : sys(2) {
    sys.LUNIT = kPrint;
    sys.place(1, {0, 0, 60});
    sys.place(2, {0, 0, 10});
    LineData l;
    l.L0 = L0;
    l.EA = 600.0F * 39.9F / 0.1F;  // about 600 at the lower end
    std::vector<float> R = l.reals();
    R[0] = 10.0F;  // release or connection time
    R[1] = 500.0F;
    R[4] = -10.0F;
    std::map<int, int> words = {{5, 7}, {15, 1}, {16, 2}, {19, 1}, {20, 4}, {27, 2}, {28, 2}};
    for (const auto& [w, v] : extra) words[w] = v;
    n = sys.add_element(words, R);
    sys.finish();
  }
  CouplingSystem sys;
  int n = 0;
};

TEST(LiftLine, BreaksWhenAnEndForceExceedsTheLimitFromTheReleaseTime) {
  DryLine d(std::map<int, int>{{18, 1}});
  std::array<float, 10> top{}, bottom{};
  ASSERT_EQ(d.sys.visit(1, d.n, top, 9.0F), 0);
  ASSERT_EQ(d.sys.visit(2, d.n, bottom, 9.0F), 0);
  EXPECT_GT(bottom[0], 550.0F);
  EXPECT_NEAR(bottom[3], bottom[0], 1e-3F);
  EXPECT_EQ(d.sys.kword(d.n, 19), 1);
  ASSERT_EQ(d.sys.visit(1, d.n, top, 10.0F), 0);
  ASSERT_EQ(d.sys.visit(2, d.n, bottom, 10.0F), 0);
  EXPECT_EQ(d.sys.kword(d.n, 19), 0);
  for (int k = 9; k <= 16; ++k) EXPECT_EQ(d.sys.rword(d.n, k), 0.0F) << k;
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(top[k], 0.0F) << k;
    EXPECT_EQ(bottom[k], 0.0F) << k;
  }
}

TEST(LiftLine, PendingEndConnectsOnceTheLineIsNotStretched) {
  DryLine d(std::map<int, int>{{27, 1}});
  std::array<float, 10> top{}, bottom{};
  ASSERT_EQ(d.sys.visit(1, d.n, top, 1.0F), 0);
  ASSERT_EQ(d.sys.visit(2, d.n, bottom, 1.0F), 0);
  EXPECT_EQ(d.sys.kword(d.n, 27), 1);
  EXPECT_EQ(top[0], 0.0F);
  EXPECT_EQ(bottom[0], 0.0F);
  d.sys.place(2, {0, 0, 12});  // chord 38, below L0
  ASSERT_EQ(d.sys.visit(1, d.n, top, 2.0F), 0);
  ASSERT_EQ(d.sys.visit(2, d.n, bottom, 2.0F), 0);
  EXPECT_EQ(d.sys.kword(d.n, 27), 2);
  EXPECT_EQ(bottom[0], 0.0F);                 // slack: the lower end is free
  EXPECT_NEAR(top[3], -0.1F * 38.0F, 1e-4F);  // the upper end holds the weight
}

TEST(LiftLine, RefusedRecordsAndGeometry) {
  struct Case {
    const char* what;
    std::map<int, int> words;
    std::array<float, 3> body2;
    int label;
    std::vector<std::string> first_lines;
  };
  const Case cases[] = {
      {"ends at one height",
       {},
       {0, 0, 50},
       300,
       {"", " *** ERROR, vertical dist. is too small" + std::string(22, ' ')}},
      {"equal end bodies", {{16, 1}}, {0, 0, 10}, 110, {}},
  };
  for (const Case& c : cases) {
    DryLine d(c.words);
    d.sys.place(2, c.body2);
    UnitCapture out(kPrint);
    std::array<float, 10> res{};
    EXPECT_EQ(d.sys.visit(1, d.n, res, 1.0F), -1) << c.what;
    auto expected = c.first_lines;
    const std::vector<std::string> tail = {"",
                                           " *** ERROR RETURN FROM ROUTINE - FOCPL7",
                                           " *** AT OR NEAR LABEL " +
                                               std::string(c.label == 300 ? " 300" : " 110") +
                                               ", IERR =   -1   ***",
                                           "",
                                           "",
                                           " *** ERROR RETURN FROM ROUTINE - FOCPL",
                                           " *** AT OR NEAR LABEL    0, IERR =   -1   ***",
                                           ""};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(out.lines(), expected) << c.what;
  }
}

TEST(LiftLine, UnconnectedLineExertsNoForce) {
  DryLine d(std::map<int, int>{{28, 0}});
  std::array<float, 10> top{}, bottom{};
  top.fill(7.0F);
  bottom.fill(7.0F);
  ASSERT_EQ(d.sys.visit(1, d.n, top, 1.0F), 0);
  ASSERT_EQ(d.sys.visit(2, d.n, bottom, 1.0F), 0);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(top[k], 0.0F) << k;
    EXPECT_EQ(bottom[k], 0.0F) << k;
  }
}

TEST(LiftLine, ExportsBothEndsAndTheMiddle) {
  for (const int connected : {2, 0}) {
    DryLine d(std::map<int, int>{{28, connected}});
    RecordingFederationPort hla;
    hla.factor = 1000.0F;
    hla.objects[{HobjTable::HOBJ_COUPLING, d.n, 1}] = 61;
    std::array<float, 10> top{}, bottom{};
    ASSERT_EQ(d.sys.visit(1, d.n, top, 1.0F, 3, 0, 0.0F, 0, 1), 0);
    ASSERT_EQ(d.sys.visit(2, d.n, bottom, 1.0F, 3, 0, 0.0F, 0, 1), 0);
    EXPECT_EQ(hla.sends, std::vector<int>{61});
    const auto nodes = hla.last_update(61, HLA_NODE_COORDINATES);
    std::vector<double> want = {0, 0, 50, 0, 0, 10, 0, 0, 30};
    if (connected == 0) want.assign(9, 0.0);
    EXPECT_EQ(nodes, want) << connected;
    const auto results = hla.last_update(61, HLA_ELEMENT_RESULTS);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NEAR(results[0], 1000.0 * top[0], 0.1) << connected;
    EXPECT_NEAR(results[1], 1000.0 * bottom[0], 0.1) << connected;
  }
}

}  // namespace
}  // namespace tendra::test::lift_lines_test
