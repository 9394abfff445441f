#include "static_module/output/stress_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::stress_parameters_test {
namespace {

constexpr int kPrint = 72;
constexpr int kNidats = 27;
constexpr int kNrdats = 41;
constexpr int kNredat = 13;
constexpr int kNres = 20;

// One line of straight elements between the given node positions, one
// segment, optionally main riser line 1 over all its elements.
struct RiserLine {
  std::vector<double> x;  // 3 per node
  float g = 9.81F, rho_w = 1025.0F;
  std::vector<std::int32_t> iaseda = std::vector<std::int32_t>(kNidats, 0);
  std::vector<float> raseda = std::vector<float>(kNrdats, 0.0F);
  std::vector<float> stfdat = {4.0e8F, 3.0e6F, 2.5e6F};
  std::vector<std::int32_t> ipstfd = {1};
  std::vector<std::int32_t> iasnc, mnpc, mpmnpc, mrltab, mrlels;
  std::vector<float> a366;
  std::vector<double> raelda, elres;
  std::vector<std::int32_t> iakcli;
  std::vector<float> rakcli;
  std::vector<float> out;
  int nmain = 0;
  int nakc = 0;

  explicit RiserLine(std::vector<double> nodes) : x(std::move(nodes)) {
    const int nel = elements();
    iaseda[3] = 1;  // constant axial stiffness
    iaseda[5] = 1;  // constant bending stiffness
    for (int e = 1; e <= nel; ++e) {
      iasnc.push_back(1);
      mpmnpc.push_back(2 * e - 1);
      mnpc.push_back(e);
      mnpc.push_back(e + 1);
    }
    mpmnpc.push_back(2 * nel + 1);
    raelda.assign(static_cast<std::size_t>(kNredat * nel), 0.0);
    for (int e = 1; e <= nel; ++e) raelda[static_cast<std::size_t>(kNredat * (e - 1))] = length(e);
    elres.assign(static_cast<std::size_t>(kNres * nel), 0.0);
    out.assign(static_cast<std::size_t>(8 * nel), -99.0F);
  }
  int elements() const { return static_cast<int>(x.size() / 3) - 1; }
  double z(int n) const { return x[static_cast<std::size_t>(3 * n - 1)]; }
  double length(int e) const {
    double s = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double d =
          x[static_cast<std::size_t>(3 * e + k)] - x[static_cast<std::size_t>(3 * (e - 1) + k)];
      s += d * d;
    }
    return std::sqrt(s);
  }
  float word(int w, int e) const { return out[static_cast<std::size_t>(8 * (e - 1) + w - 1)]; }
  void fluid(float ae, float ai, float rho_i, float v, float p0, float dp, int inlet) {
    raseda[3] = ae;
    raseda[4] = ai;
    raseda[17] = rho_i;
    raseda[18] = v;
    raseda[19] = p0;
    raseda[20] = dp;
    iaseda[8] = inlet;
  }
  int run() {
    const int nel = elements();
    const std::vector<std::int32_t> linfem = {1, nel}, linars = {1, 2}, nodsup = {0, 1, 0, nel + 1};
    int ierr = 0;
    STRPAR(nakc, iakcli, rakcli, 1, nel, kNrdats, kNredat, 1, 2, kNidats, g, rho_w, linfem, iasnc,
           linars, nodsup, raseda, raelda, iaseda, x, mnpc, mpmnpc, stfdat, ipstfd, mrltab, a366,
           mrlels, nmain, elres, kNres, out, kPrint, ierr);
    return ierr;
  }
};

// Nodes from z = -90 up to +10 above the still water level.
std::vector<double> vertical_riser() {
  return {0, 0, -90, 0, 0, -60, 0, 0, -30, 0, 0, 0, 0, 0, 10};
}

// Pressures of a vertical riser against hydrostatics: outside, the sea
// (nothing above the water); inside, a column of fluid hanging from its
// inlet, less the friction drop along the way from the inlet.
TEST(StressParameters, PressuresOfAVerticalRiserAreHydrostatic) {
  UnitCapture out(kPrint);
  struct Case {
    int inlet;  // 1: at line end 1 (bottom), otherwise end 2 (top)
    float dp;
  };
  for (const Case c : {Case{2, 0.0F}, Case{1, 0.0F}, Case{1, 15.0F}, Case{2, 15.0F}}) {
    SCOPED_TRACE(testing::Message() << "inlet " << c.inlet << " dp " << c.dp);
    RiserLine r(vertical_riser());
    const float ae = 0.12F, ai = 0.05F, rho_i = 1100.0F, v = 2.0F, p0 = 2.0e6F;
    r.fluid(ae, ai, rho_i, v, p0, c.dp, c.inlet);
    ASSERT_EQ(r.run(), 0);
    const double z_inlet = c.inlet == 1 ? -90.0 : 10.0;
    for (int e = 1; e <= r.elements(); ++e) {
      for (int end = 1; end <= 2; ++end) {
        const double z = r.z(e + end - 1);
        const double along = std::abs(z - z_inlet);  // distance from the inlet
        const double pe = z < 0.0 ? 1025.0 * 9.81 * -z : 0.0;
        const double pi = p0 - c.dp * along + rho_i * 9.81 * (z_inlet - z);
        const double axial = pi * ai - pe * ae + rho_i * ai * v * v;
        SCOPED_TRACE(testing::Message() << "element " << e << " end " << end);
        EXPECT_NEAR(r.word(3 + 2 * (end - 1), e), pe, 1e-6 * (1.0 + pe));
        EXPECT_NEAR(r.word(4 + 2 * (end - 1), e), pi, 1e-6 * std::abs(pi));
        EXPECT_NEAR(r.word(end, e), axial, 1e-5 * std::abs(axial) + 1e-3);
      }
      EXPECT_EQ(r.word(7, e), 3.0e6F);
      EXPECT_EQ(r.word(8, e), 2.5e6F);
    }
  }
}

TEST(StressParameters, MainRiserLinesTakeTheElementResultsAndConnectorsNone) {
  UnitCapture out(kPrint);
  RiserLine r(vertical_riser());
  r.fluid(0.1F, 0.04F, 1000.0F, 1.0F, 0.0F, 0.0F, 1);
  r.iasnc[2] = -1;  // element 3 is a connector
  r.iaseda[5] = 2;  // bending stiffness by table: no stiffness words
  r.nmain = 1;
  r.mrltab = {0, 0, 1, 2};
  r.mrlels = {1, -2};
  r.a366 = {0, 0, 0, 3.0F};
  for (int w = 17; w <= 20; ++w) r.elres[static_cast<std::size_t>(kNres + w - 1)] = 1000.0 * w;
  ASSERT_EQ(r.run(), 0);
  // Element 2 is on main riser line 1: pressures 17000, 18000 outside and
  // 19000, 20000 inside, fluid velocity 3 of the line.
  EXPECT_FLOAT_EQ(r.word(3, 2), 17000.0F);
  EXPECT_FLOAT_EQ(r.word(5, 2), 18000.0F);
  EXPECT_FLOAT_EQ(r.word(4, 2), 19000.0F);
  EXPECT_FLOAT_EQ(r.word(6, 2), 20000.0F);
  EXPECT_FLOAT_EQ(r.word(1, 2), 19000.0F * 0.04F - 17000.0F * 0.1F + 1000.0F * 0.04F * 9.0F);
  for (int w = 1; w <= 8; ++w) EXPECT_EQ(r.word(w, 3), 0.0F) << w;
  EXPECT_EQ(r.word(7, 4), 0.0F);
}

TEST(StressParameters, CableSegmentWithOnlyItsAxialStiffnessHasNoBendingWords) {
  UnitCapture out(kPrint);
  RiserLine r(vertical_riser());
  r.iaseda[5] = 0;      // no bending stiffness
  r.stfdat = {4.0e8F};  // the table ends with the axial value
  ASSERT_EQ(r.run(), 0);
  for (int e = 1; e <= r.elements(); ++e) {
    EXPECT_EQ(r.word(7, e), 0.0F) << e;
    EXPECT_EQ(r.word(8, e), 0.0F) << e;
  }
}

// Kill-and-choke corrections by hand for three vertical elements of 10
// from z = -30 up to 0, g = 10, line mass 2 and contents mass 3 per length.
TEST(StressParameters, KillAndChokeCorrectionsMatchAHandTable) {
  UnitCapture out(kPrint);
  struct Case {
    int type;
    float tension;
    float d1[3], d2[3];  // corrections of words 1 and 2, elements 1 to 3
  };
  const Case cases[] = {
      {1, 500.0F, {1000.0F, 500.0F, 0.0F}, {500.0F, 0.0F, -500.0F}},
      {1, 0.0F, {300.0F, 0.0F, -300.0F}, {0.0F, -300.0F, -600.0F}},
      {2, 0.0F, {900.0F, 600.0F, 300.0F}, {600.0F, 300.0F, 0.0F}},
  };
  const std::vector<double> nodes = {0, 0, -30, 0, 0, -20, 0, 0, -10, 0, 0, 0};
  RiserLine bare(nodes);
  bare.g = 10.0F;
  ASSERT_EQ(bare.run(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " T " << c.tension);
    RiserLine r(nodes);
    r.g = 10.0F;
    r.nakc = 1;
    r.iakcli = {c.type, 1, 1};
    r.rakcli = {0.1F, 2.0F, 3.0F, c.tension};
    ASSERT_EQ(r.run(), 0);
    for (int e = 1; e <= 3; ++e) {
      EXPECT_NEAR(r.word(1, e) - bare.word(1, e), c.d1[e - 1], 1e-3) << e;
      EXPECT_NEAR(r.word(2, e) - bare.word(2, e), c.d2[e - 1], 1e-3) << e;
    }
  }
  EXPECT_TRUE(out.lines().empty());  // vertical: no inclination warning
}

TEST(StressParameters, InclinedTensionedKillAndChokeLineIsWarned) {
  UnitCapture out(kPrint);
  RiserLine r({0, 0, -20, 0, 0, -10, 10, 0, 0});
  r.nakc = 1;
  r.iakcli = {1, 1, 1};
  r.rakcli = {0.1F, 2.0F, 3.0F, 100.0F};
  ASSERT_EQ(r.run(), 0);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{
                "", "   WARNING FROM STRPAR:", "   SIGN. INCLINED TENSIONED KILL & CHOKE LINE",
                "   MAY GIVE INACCURATE STRESS RESULTS", "   COSMIN =   7.071E-01"}));
}

TEST(StressParameters, IllegalKillAndChokeDataIsRefused) {
  struct Case {
    std::vector<std::int32_t> iakcli;
    int status;
    std::string message;
  };
  for (const Case& c :
       {Case{{3, 1, 1}, -1, "   ERROR IN STRPAR: ILLEGAL KILL & CHOKE LINE TYPE:    3"},
        Case{{1, 1, 5}, -2, "   ERROR IN STRPAR: ILLEGAL LINE NUMBER:    5"},
        Case{{2, 1, 0}, -2, "   ERROR IN STRPAR: ILLEGAL LINE NUMBER:    0"}}) {
    SCOPED_TRACE(c.message);
    UnitCapture out(kPrint);
    RiserLine r(vertical_riser());
    r.nakc = 1;
    r.iakcli = c.iakcli;
    r.rakcli = {0.1F, 2.0F, 3.0F, 0.0F};
    EXPECT_EQ(r.run(), c.status);
    const std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], c.message);
  }
}

}  // namespace
}  // namespace tendra::stress_parameters_test
