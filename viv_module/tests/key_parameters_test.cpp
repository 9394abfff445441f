// The key parameters of the VIV line: the viscosity of sea water over
// temperature, Strouhal curves, the vertical zones, the per-element key
// parameters and their statistics, and the modes that can be excited.
#include "viv_module/response/key_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::key_parameters_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 52;
constexpr double kPi = 3.14159265358979323846;

bool has(const Lines& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// Kinematic viscosity of sea water of salinity 35 g/kg, in 1e-6 m^2/s
// (ITTC recommended procedure 7.5-02-01-03, fresh and sea water
// properties, 2011).
TEST(Kinvis, AgreesWithPublishedSeaWaterViscosities) {
  const struct {
    float t;
    double nu;
  } published[] = {{0.0F, 1.82844}, {5.0F, 1.56224}, {10.0F, 1.35383},
                   {15.0F, 1.18831}, {20.0F, 1.05372}};
  for (const auto& p : published) {
    float nu = 0.0F;
    KINVIS(p.t, nu);
    EXPECT_NEAR(nu * 1e6, p.nu, 0.01 * p.nu) << p.t;
  }
}

TEST(Kinvis, InterpolatesInsideAndExtrapolatesOutsideLinearly) {
  // Table points 0, 5, 20 and 50 degrees: 1.83, 1.56, 1.05, 0.56.
  const struct {
    float t;
    double nu;
  } cases[] = {{2.5F, 1.695},                  // mid-interval
               {35.0F, 0.805},                 // in the long last interval
               {-5.0F, 1.83 + (1.83 - 1.56)},  // below 0: first interval on
               {80.0F, 0.56 - (1.05 - 0.56)}};  // above 50: last interval on
  for (const auto& c : cases) {
    float nu = 0.0F;
    KINVIS(c.t, nu);
    EXPECT_NEAR(nu * 1e6, c.nu, 1e-5) << c.t;
  }
}

// Segment 1 the default curve, 2 a constant, 3 a user curve, 4 a property
// that asks for the default curve by a negative point count.
VIV_GROUP_TABLE strouhal_table() {
  VIV_GROUP_TABLE t;
  t.control.response_type = 1;
  t.sections.NSEGP = 4;
  t.sections.table = {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9};
  t.strouhal.ids = {7, 8, 9};
  t.strouhal.points = {0, 3, -1};
  t.strouhal.constant = {0.17F, 0.0F, 0.0F};
  t.strouhal.curves = {VivCurve{}, VivCurve{{1.0E3F, 1.0E4F, 1.0E5F}, {0.2F, 0.25F, 0.15F}},
                       VivCurve{}};
  return t;
}

TEST(Getstr, DefaultConstantAndUserCurvesInsideAndBeyondTheirEnds) {
  const VIV_GROUP_TABLE t = strouhal_table();
  const struct {
    int segment;
    float Re;
    double St;
  } cases[] = {
      {1, 1000.0F, 0.2},                         // a default point
      {1, 2500.0F, 0.2},                         // flat stretch 1000 to 4000
      {1, 70.0F, 0.14},                          // halfway from 40 to 100
      {1, 20.0F, 0.1 - 20.0 * 0.08 / 60.0},      // below 40: first interval on
      {1, 2.0E7F, 0.24 + 1.0E7 * 0.02 / 8.0E6},  // above 1e7: last interval on
      {2, 10.0F, 0.17},                          // the constant everywhere
      {2, 1.0E8F, 0.17},
      {3, 5500.0F, 0.225},                       // the user curve
      {3, 0.0F, 0.2 - 1.0E3 * 0.05 / 9.0E3},     // below its first point
      {3, 1.9E5F, 0.15 - 9.0E4 * 0.1 / 9.0E4},   // beyond its last point
      {4, 1000.0F, 0.2},                         // negative count: default
      {0, 1000.0F, 0.2},                         // no segment: default
  };
  for (const auto& c : cases) {
    double St = -1.0;
    int ierr = 7;
    GETSTR(t, c.segment, c.Re, St, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(St, c.St, 2e-7) << c.segment << " " << c.Re;
    EXPECT_EQ(St, static_cast<double>(static_cast<float>(St)));  // single precision
  }
}

// A line of nodes at the given heights (x = y = 0) with one element per
// interval: element k joins nodes k and k + 1, its global number 10 + k,
// segment index k (connector -1 for the element marked), every index its
// own input segment.
struct LineFixture {
  explicit LineFixture(std::vector<double> heights) {
    const int nn = static_cast<int>(heights.size());
    const int nel = nn - 1;
    coordinates.assign(2 * heights.size(), 0.0);
    coordinates.insert(coordinates.end(), heights.begin(), heights.end());
    for (int k = 1; k <= nel; ++k) {
      elements.push_back(10 + k);
      ISEGOR.push_back(1);
    }
    D.assign(static_cast<std::size_t>(10 + nel), 0.0);
    RAELDA.assign(static_cast<std::size_t>(10 + nel), 0.0);
    IASNC.assign(static_cast<std::size_t>(10 + nel), 0);
    RASEDA.assign(13 * static_cast<std::size_t>(nel), 0.0F);
    TRACON.assign(9 * static_cast<std::size_t>(10 + nel), 0.0);
    U.assign(static_cast<std::size_t>(nel), 0.0);
    for (int k = 1; k <= nel; ++k) {
      const std::size_t e = static_cast<std::size_t>(10 + k - 1);
      IASNC[e] = k;
      RAELDA[e] = std::fabs(heights[static_cast<std::size_t>(k)] - heights[static_cast<std::size_t>(k - 1)]);
    }
    line.NEL = nel;
    line.NN = nn;
  }
  void set(int k, double u, double d, float ay, float az) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    U[i] = u;
    D[static_cast<std::size_t>(10 + k - 1)] = d;
    RASEDA[13 * i + 11] = ay;
    RASEDA[13 * i + 12] = az;
  }
  const VivLineData& data() {
    line.elements = elements;
    line.U = U;
    line.D = D;
    line.coordinates = coordinates;
    line.RAELDA = RAELDA;
    line.NREDAT = 1;
    line.IASNC = IASNC;
    line.ISEGOR = ISEGOR;
    line.RASEDA = RASEDA;
    line.NRDATS = 13;
    line.RNOCOM = RNOCOM;
    line.TRACON = TRACON;
    return line;
  }
  std::vector<std::int32_t> elements, IASNC;
  std::vector<int> ISEGOR;
  std::vector<double> U, D, coordinates, RAELDA, TRACON;
  std::vector<float> RASEDA, RNOCOM;
  VivLineData line;
};

TEST(Bldzon, QuartersOfTheVerticalExtentAndNodesOutOfTheWater) {
  // zmax 3, zmin -100: z2 = -(3 + 0.25 97) = -27.25, z1 = -(3 + 0.75 97)
  // = -75.75, both boundaries on nodes.
  LineFixture f({-100.0, -99.95, -80.0, -75.75, -50.0, -27.25, -20.0, 0.0, 3.0});
  const VivLineData& l = f.data();
  const struct {
    float depth;
    bool warning;
    std::vector<std::int32_t> zones;
  } cases[] = {
      // Within 0.1 of the bottom: no zone.
      {100.0F, false, {-1, 1, 1, 0, 0, 2, 2, -1}},
      // A line short of the bottom: the same boundaries, and a warning.
      {120.0F, true, {1, 1, 1, 0, 0, 2, 2, -1}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> zone(8, 9);
    const std::vector<float> rkey{9.81F, 1025.0F, 0.0F, 0.0F, c.depth, 9.81F};
    UnitCapture print(kPrint);
    int ierr = 5;
    BLDZON(zone, l.NEL, rkey, l.NN, l.coordinates, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(zone, c.zones) << c.depth;
    const Lines lines = print.lines();
    EXPECT_EQ(has(lines, "     ** WARNING **"), c.warning);
    if (c.warning) {
      EXPECT_TRUE(has(lines, "     The lowest point on the riser is at :     100.000"));
      EXPECT_TRUE(has(lines, "     and the waterdepth is :     120.000"));
      EXPECT_TRUE(has(lines, "     when dividing the riser into zones."));
    }
  }
}

// Four elements from z = -40 to +5: 1 and 2 deep, 3 across the surface
// with its first node below, 4 dry.
struct KeyLine : LineFixture {
  KeyLine() : LineFixture({-40.0, -30.0, -10.0, 3.0, 5.0}) {
    set(1, 1.0, 0.5, 100.0F, 200.0F);
    set(2, 0.8, 0.25, 110.0F, 210.0F);
    set(3, 0.5, 0.5, 120.0F, 220.0F);
    set(4, 0.4, 0.5, 130.0F, 230.0F);
  }
};

TEST(Inikey, ReynoldsStrouhalSheddingAndAddedMassOfTheSubmergedElements) {
  KeyLine f;
  const VivLineData& l = f.data();
  VIV_GROUP_TABLE t;
  t.control.water_temperature = 10.0F;
  t.sections.NSEGP = 1;
  t.sections.table = {1, 0, 0, 0, 0, 0};
  for (const int dof : {2, 3}) {
    std::vector<float> Re(4, -1.0F), added(4, -1.0F);
    std::vector<double> St(4, -1.0), fs(4, -1.0);
    UnitCapture print(kPrint);
    int ierr = 5;
    INIKEY(Re, St, fs, added, l, t, dof, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const double nu = 1.35e-6;
    // Re 3.7e5, 1.48e5 and 1.85e5 on the default curve, between its points
    // (3e5, 0.197) and (5e5, 0.2), and (1e5, 0.19) and (2e5, 0.195).
    const double strouhal[] = {0.197 + 0.003 * (0.5 / nu - 3e5) / 2e5,
                               0.19 + 0.005 * (0.2 / nu - 1e5) / 1e5,
                               0.19 + 0.005 * (0.25 / nu - 1e5) / 1e5};
    for (int k = 1; k <= 3; ++k) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      const double Re_k = f.U[i] * f.D[9 + i + 1] / nu;
      EXPECT_NEAR(Re[i], Re_k, 1e-5 * Re_k) << k;
      EXPECT_NEAR(St[i], strouhal[i], 1e-6) << k;
      EXPECT_DOUBLE_EQ(fs[i], f.U[i] * St[i] / f.D[9 + i + 1]);
      EXPECT_EQ(added[i], (dof == 2 ? 100.0F : 200.0F) + 10.0F * static_cast<float>(k - 1));
    }
    // Element 4 has its first node above the still-water level.
    EXPECT_EQ(Re[3], 0.0F);
    EXPECT_EQ(St[3], 0.0);
    EXPECT_EQ(fs[3], 0.0);
    EXPECT_EQ(added[3], 0.0F);
    const Lines lines = print.lines();
    const Lines table{
        "     Water temperature                  :   10.00    ",
        "     Kinematic viscosity (interpolated) :  0.1350E-05",
        "",
        "",
        "     SOME KEY PARAMETERS FROM THE INITIAL VIV EVALUATION.",
        "",
        "      Element   Element     Depth   Current  Cylinder    Reynolds  Strouhal  Shedding",
        "       number    length            velocity  diameter      number    number freq.(Hz)",
        "                                    (perp.)",
        "",
        "           11    10.000    35.000    1.0000    0.5000  3.7037E+05    0.1981    0.3961",
        "           12    20.000    20.000    0.8000    0.2500  1.4815E+05    0.1924    0.6157",
        "           13    13.000     3.500    0.5000    0.5000  1.8519E+05    0.1943    0.1943",
        "           14     2.000    -4.000    0.4000    0.5000  0.0000E+00    0.0000    0.0000",
        ""};
    EXPECT_NE(std::search(lines.begin(), lines.end(), table.begin(), table.end()), lines.end());
    EXPECT_TRUE(has(lines, "     Explanation of the contents of the table below : "));
  }
}

TEST(Inikey, RefusesADirectionThatCannotBeExcited) {
  KeyLine f;
  VIV_GROUP_TABLE t;
  std::vector<float> Re(4), added(4);
  std::vector<double> St(4), fs(4);
  UnitCapture print(kPrint);
  int ierr = 0;
  INIKEY(Re, St, fs, added, f.data(), t, 4, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = print.lines();
  EXPECT_TRUE(has(lines, "     An error has occurred, the local dof :   4"));
  EXPECT_TRUE(has(lines, "     cannot be excited!"));
}

TEST(Avgval, LengthWeightedMeansOfTheSubmergedElementsAndOfZoneZero) {
  KeyLine f;
  const VivLineData& l = f.data();
  const std::vector<double> St{0.2, 0.18, 0.19, 0.5};
  const std::vector<float> added{1.0F, 2.0F, 3.0F, 9.0F};
  std::array<double, 9> s{};
  // Lengths 10, 20, 13 under water; zone 0 for elements 2 and 3.
  AVGVAL(s, l, St, added, std::vector<std::int32_t>{1, 0, 0, 0});
  const double L = 43.0, meanD = (10 * 0.5 + 20 * 0.25 + 13 * 0.5) / L;
  EXPECT_DOUBLE_EQ(s[0], (10 * 1.0 + 20 * 0.8 + 13 * 0.5) / L);
  EXPECT_DOUBLE_EQ(s[1], meanD);
  EXPECT_DOUBLE_EQ(s[2], (10 * 0.2 + 20 * 0.18 + 13 * 0.19) / L);
  EXPECT_DOUBLE_EQ(s[3], (0.25 * 1.0 * 10 + 0.0625 * 2.0 * 20 + 0.25 * 3.0 * 13) / (L * meanD * meanD));
  EXPECT_DOUBLE_EQ(s[4], (20 * 0.8 + 13 * 0.5) / 33.0);
  EXPECT_DOUBLE_EQ(s[5], (20 * 0.25 + 13 * 0.5) / 33.0);
  EXPECT_DOUBLE_EQ(s[6], (20 * 0.18 + 13 * 0.19) / 33.0);
  EXPECT_DOUBLE_EQ(s[7], L);
  EXPECT_DOUBLE_EQ(s[8], 33.0);
  // No element in zone 0: its means are 0, not a division by zero.
  AVGVAL(s, l, St, added, std::vector<std::int32_t>{1, 1, 2, 2});
  EXPECT_EQ(s[4], 0.0);
  EXPECT_EQ(s[5], 0.0);
  EXPECT_EQ(s[6], 0.0);
  EXPECT_EQ(s[8], 0.0);
}

TEST(Avgval, ALineOutOfTheWaterHasZeroStatistics) {
  LineFixture f({1.0, 2.0, 3.0});
  f.set(1, 1.0, 0.5, 1.0F, 1.0F);
  f.set(2, 1.0, 0.5, 1.0F, 1.0F);
  std::array<double, 9> s{};
  s.fill(7.0);
  AVGVAL(s, f.data(), std::vector<double>{0.2, 0.2}, std::vector<float>{1.0F, 1.0F},
         std::vector<std::int32_t>{0, 0});
  for (const double v : s) EXPECT_EQ(v, 0.0);
}

TEST(PossibleResponseFrequencies, ModesBelowTheLargestUpperLimitOverTheSubmergedElements) {
  // Element 1 deep (U St = 0.2), element 2 without current, element 3
  // across the surface (never counted).
  LineFixture f({-20.0, -10.0, -5.0, 1.0});
  f.set(1, 1.0, 0.5, 0.0F, 0.0F);
  f.set(2, 0.0, 0.5, 0.0F, 0.0F);
  f.set(3, 5.0, 0.5, 0.0F, 0.0F);
  const std::vector<double> St{0.2, 0.2, 0.2};
  // f_hat of element 1 = 0.2 f 0.5 / 0.2 = f / 2 (f in Hz): a mode just
  // above f_hat 0.2 is not below the cross-flow limit, the one just below
  // is; element 3 (f / 10) would let the 1.7 Hz mode in.
  const std::vector<double> omega{2 * kPi * 0.3998, 2 * kPi * 0.4001, 2 * kPi * 0.8,
                                  2 * kPi * 1.0, 2 * kPi * 1.7};
  VIV_GROUP_TABLE t;
  t.sections.NSEGP = 1;
  t.sections.table = {1, 0, 0, 0, 0, 0};
  const struct {
    int type;
    std::vector<std::int32_t> modes;
  } cases[] = {
      // Cross flow: element 2's 0.5 lies above 0.2, element 1 decides.
      {1, {1}},
      // In-line: element 2's 0.5 lies below 0.9 for every mode.
      {2, {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    t.control.response_type = c.type;
    std::vector<std::int32_t> mode{99};
    std::vector<double> freq;
    possible_response_frequencies(omega, f.data(), St, t, mode, freq);
    EXPECT_EQ(mode, c.modes) << c.type;
    ASSERT_EQ(freq.size(), c.modes.size());
    for (std::size_t j = 0; j < freq.size(); ++j) {
      EXPECT_EQ(freq[j], omega[static_cast<std::size_t>(c.modes[j] - 1)]);
    }
  }
  // A user excitation zone up to 0.45 on the segment lets the 0.8 Hz mode
  // (f_hat 0.4) in, but not the 1 Hz one (0.5, as element 2's).
  t.control.response_type = 1;
  t.sections.table = {1, 3, 0, 0, 0, 0};
  t.excitation_zones.ids = {3};
  t.excitation_zones.fhat_min = {0.1F};
  t.excitation_zones.fhat_max = {0.45F};
  t.excitation_zones.count = 1;
  t.excitation_zones.given = true;
  std::vector<std::int32_t> mode;
  std::vector<double> freq;
  possible_response_frequencies(omega, f.data(), St, t, mode, freq);
  EXPECT_EQ(mode, (std::vector<std::int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace tendra::test::key_parameters_test
