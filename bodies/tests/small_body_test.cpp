// Small-body loads: the hydrodynamic forces and added mass through the
// splash zone, the soil's bearing, pull-out and friction resistance, the
// hold at the penetration limit, and the suction plug up to its fracture.
#include "bodies/forces/small_body.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::small_body_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 87;
constexpr float kRho = 1025.0F, kG = 9.81F, kRhoSoil = 1800.0F;

// A body of volume 2 with added mass (100, 200, 300), linear damping (10,
// 20, 30) and quadratic damping (1, 2, 3); depth table over -50 .. 0 below
// z0 = 0 with factors 1; seafloor at -100, penetration limit -3, bearing
// area 4; soil table 1 of one row: bearing 5000, pull-out -3000, skin
// friction 1000, horizontal friction 800; soil table 2 (suction model) of
// one row: fracture limit r5, plug offset 0.5, set-up pressure 0.
struct SmallBody {
  std::vector<float> rsml;
  std::array<float, 12> state{};
  std::array<float, 108> masbdy{};
  std::array<float, 3> f{};
  float b = 0.0F;
  int ierr = 0;
  static constexpr int ndep = 2, npen = 1, npen2 = 1;

  explicit SmallBody(float r5 = 1.0E6F) {
    rsml = {2.0F, 100.0F, 200.0F, 300.0F, 10.0F, 20.0F, 30.0F, 1.0F, 2.0F, 3.0F, 0.0F, -100.0F,
            -3.0F, 4.0F, kRhoSoil, 2.0F, 1000.0F, 50.0F, 0.1F, 0.0F, -100.0F, 0.0F};
    rsml.insert(rsml.end(), {-50.0F, 0.0F});
    rsml.insert(rsml.end(), 20, 1.0F);
    rsml.insert(rsml.end(), {0.0F, 5000.0F, -3000.0F, 1000.0F, 800.0F});
    rsml.insert(rsml.end(), {0.0F, r5, 0.5F, 0.0F});
    masbdy[8] = 7000.0F;
  }
  void run(int isoil, std::array<float, 3> other, int imeth = 0, float time = 12.5F) {
    const std::array<float, 3> w{}, wa{};
    ierr = 0;
    FOSMLB(0, 0.0F, ndep, 0, isoil, npen, npen2, state, w, wa, rsml, kG, kRho, 0.1F, time, imeth,
           masbdy, f, b, other, kPrint, ierr);
  }
};

TEST(SmallBody, HydrodynamicAndSoilCases) {
  const float fk = kRho * 2.0F * kG;
  // Soil buoyancy at penetration p: (rho - rho_s) A_s p g.
  const auto soil = [](float p) { return (kRho - kRhoSoil) * 4.0F * p * kG; };
  struct Case {
    const char* name;
    float z, xdot, ydot, zdot;
    int isoil;
    std::array<float, 3> other;
    std::array<float, 3> f;
    float b;
    std::array<float, 3> velocities;
    float added_z;
  };
  const float rest = -100.5F;
  const float b_rest = fk + soil(-0.5F);
  const Case cases[] = {
      // Above z0 + the last depth: no hydrodynamic force, no added mass.
      {"out of the water", 5.0F, 0.0F, 0.0F, -1.0F, 1, {1, 2, 3}, {0, 0, 0}, 0.0F, {0, 0, -1}, 0.0F},
      // Resting with net downward force 4000 (below R1 + R3 = 6000).
      {"resting", rest, 0.0F, 0.0F, 0.0F, 1, {70.0F, -40.0F, -b_rest - 4000.0F},
       {-70.0F, 40.0F, 4000.0F}, b_rest, {0, 0, 0}, 300.0F},
      // Pulled at rest with N = 2500: held (R2 - R3 = -4000).
      {"pulled, held", rest, 0.0F, 0.0F, 0.0F, 1, {0, 0, -b_rest + 2500.0F}, {0, 0, -2500.0F},
       b_rest, {0, 0, 0}, 300.0F},
      // Pulled at rest with N = 5000: the resistance gives out at 4000.
      {"pulled out", rest, 0.0F, 0.0F, 0.0F, 1, {0, 0, -b_rest + 5000.0F}, {0, 0, -4000.0F},
       b_rest, {0, 0, 0}, 300.0F},
      // Model 11: sliding at (0.3, 0.4), friction 800 against it, damping
      // (BL + BQ |v|) v with |v| = 0.5; the horizontal velocity stays.
      {"horizontal friction", rest, 0.3F, 0.4F, 0.0F, 11, {0, 0, -b_rest - 100.0F},
       {-(10.0F + 0.5F) * 0.3F - 480.0F, -(20.0F + 2.0F * 0.5F) * 0.4F - 640.0F, 100.0F}, b_rest,
       {0.3F, 0.4F, 0.0F}, 300.0F},
      // At the penetration limit: held against everything, all velocities 0.
      {"held at the limit", -103.5F, 0.2F, 0.1F, -0.5F, 1, {500.0F, -600.0F, -2.0E4F},
       {-500.0F, 600.0F, 2.0E4F - fk}, fk, {0, 0, 0}, 300.0F},
  };
  for (const Case& c : cases) {
    SmallBody s;
    s.state[2] = c.z;
    s.state[6] = c.xdot;
    s.state[7] = c.ydot;
    s.state[8] = c.zdot;
    s.run(c.isoil, c.other);
    ASSERT_EQ(s.ierr, 0) << c.name;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(s.f[static_cast<std::size_t>(k)], c.f[static_cast<std::size_t>(k)], 0.05F) << c.name << " F" << k;
      EXPECT_EQ(s.state[static_cast<std::size_t>(6 + k)], c.velocities[static_cast<std::size_t>(k)]) << c.name << " v" << k;
    }
    EXPECT_NEAR(s.b, c.b, 0.05F) << c.name;
    EXPECT_EQ(s.masbdy[44], c.added_z) << c.name;
  }
}

TEST(SmallBody, SuctionHoldsThePlugUntilTheSoilFractures) {
  // In the soil below the reference level zr = -100.1 with nothing stored:
  // plug pressure P = 0.1 Kp / Ap = 50 acts on the plug area 2.
  for (const bool fractures : {false, true}) {
    SmallBody s(fractures ? 20.0F : 100.0F);
    s.rsml[20] = -100.1F;
    s.rsml[21] = 1.0F;
    s.state[2] = -100.2F;
    const float p = -100.2F + 100.0F;
    const float b = kRho * 2.0F * kG + (kRho - kRhoSoil) * 4.0F * p * kG;
    UnitCapture out(kPrint);
    s.run(2, {0.0F, 0.0F, -b - 1000.0F});
    ASSERT_EQ(s.ierr, 0);
    if (fractures) {
      EXPECT_EQ(out.lines(), (Lines{"", " SOIL FRACTURE AT TIME : 0.1250E+02 PENETRATION -.2000E+00"}));
      EXPECT_EQ(s.rsml[19], 0.0F);
      EXPECT_FLOAT_EQ(s.rsml[20], -100.7F);
      EXPECT_EQ(s.rsml[21], 0.0F);
      EXPECT_NEAR(s.f[2], 1000.0F, 0.05F);  // no suction this step: bearing meets N
    } else {
      EXPECT_TRUE(out.lines().empty());
      // The plug drains: q = P at rest, Vw = -Cf sqrt(q) dt.
      EXPECT_NEAR(s.rsml[19], -0.1F * std::sqrt(50.0F) * 0.1F, 1e-5);
      EXPECT_FLOAT_EQ(s.rsml[20], -100.1F);
      EXPECT_EQ(s.rsml[21], 1.0F);
      // N = -1000 + 100 of suction: the soil bears the remaining 900, and
      // the suction force stands in Fz.
      EXPECT_NEAR(s.f[2], 100.0F + 900.0F, 0.05F);
    }
  }
  // Leaving the soil resets the suction state.
  SmallBody s;
  s.rsml[19] = 0.3F;
  s.rsml[21] = 1.0F;
  s.state[2] = -99.0F;
  s.run(2, {0, 0, 0});
  EXPECT_EQ(s.rsml[19], 0.0F);
  EXPECT_EQ(s.rsml[20], -100.0F);
  EXPECT_EQ(s.rsml[21], 0.0F);
}

TEST(SmallBody, SuctionModelRefusesAnIntegrationMethod) {
  SmallBody s;
  s.state[2] = -100.5F;
  UnitCapture out(kPrint);
  s.run(2, {0, 0, 0}, 1);
  EXPECT_EQ(s.ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "", "     *** ERROR, INTEGRATION METHOD NOT ALLOWED FOR SOIL",
                                "     PENETRATION", "", " *** ERROR RETURN FROM ROUTINE - FOSMLB",
                                " *** AT OR NEAR LABEL  500, IERR =   -1   ***", ""}));
}

TEST(SmallBody, DepthFactorsTakeTheEndValuesOutsideTheTable) {
  const std::vector<float> depths = {-10.0F, -4.0F, 0.0F};
  const std::vector<float> t1 = {1.0F, 0.7F, 0.1F}, t2 = {2.0F, 2.0F, 2.0F},
                           t3 = {0.0F, 0.6F, 1.0F}, t4 = {5.0F, 3.0F, 1.0F};
  struct Case {
    int n;
    float d;
    std::array<float, 4> c;
  };
  const Case cases[] = {{0, -5.0F, {1, 1, 1, 1}},       {3, -20.0F, {1.0F, 2.0F, 0.0F, 5.0F}},
                        {3, -7.0F, {0.85F, 2.0F, 0.3F, 4.0F}}, {3, 3.0F, {0.1F, 2.0F, 1.0F, 1.0F}},
                        {1, 3.0F, {1.0F, 2.0F, 0.0F, 5.0F}}};
  for (const Case& k : cases) {
    std::array<float, 4> c{};
    int ierr = 0;
    CALVMD(k.n, depths, t1, t2, t3, t4, k.d, kPrint, c, ierr);
    EXPECT_EQ(ierr, 0);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[static_cast<std::size_t>(i)], k.c[static_cast<std::size_t>(i)], 1e-6) << k.n << " " << k.d;
  }
}

// Depths that stop increasing inside the range: the interpolation refuses,
// and CALVMD names its table, here the first.
TEST(SmallBody, DepthFactorsOfABrokenTableNameTheTable) {
  const std::vector<float> depths = {-10.0F, -4.0F, -6.0F, 0.0F}, t = {1.0F, 2.0F, 3.0F, 4.0F};
  std::array<float, 4> c{};
  int ierr = 0;
  UnitCapture out(kPrint);
  CALVMD(4, depths, t, t, t, t, -5.0F, kPrint, c, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"", "", " *** ERROR in routine CALVMD.  ILAB =  1", ""}));
}

}  // namespace
}  // namespace tendra::test::small_body_test
