// Surface-crossing points: submerged volumes of circular slices against the
// exact volumes, regular-wave kinematics against the environment's Airy
// wave for the four stretchings, and the heave stiffness of CRS3 bars
// against rho g times the waterplane area.
#include "fem/surface_crossing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra {
namespace {

using V = std::vector<double>;
constexpr double kPi = std::numbers::pi;

// T (rows e1, e2, e3) of an element whose axis makes the angle `tilt` with
// the horizontal, in the x-z plane.
V tilted(double tilt) {
  const double c = std::cos(tilt), s = std::sin(tilt);
  // rows: e1 = (c, 0, s), e2 = (0, 1, 0), e3 = (-s, 0, c); stored by columns.
  return {c, 0, -s, 0, 1, 0, s, 0, c};
}

TEST(Volcir, HorizontalVerticalAndSideCutSlicesHaveTheExactVolume) {
  const double R = 0.5, ds = 2.0;
  const float db = 1.0f;
  struct Case {
    const char* name;
    double tilt, eta, exact;
  };
  const double seg = [&] {  // segment below a chord 0.2 above the axis
    const double d = 0.2, th = std::acos(d / R);
    return R * R * (kPi - th) + d * std::sqrt(R * R - d * d);
  }();
  const Case cases[] = {
      {"horizontal, level at the axis", 0.0, 0.0, kPi * R * R * ds / 2},
      {"horizontal, level above the axis", 0.0, 0.2, seg * ds},
      {"horizontal, dry", 0.0, -0.6, 0.0},
      {"vertical, cut", kPi / 2, 0.3, kPi * R * R * (0.3 + ds / 2)},
      {"vertical, under", kPi / 2, 1.2, kPi * R * R * ds},
      // Axis at 60 degrees: the faces reach 0.866 +- 0.25 above and below the
      // centre; a plane through the side keeps pi R^2 times the wet axis length.
      {"side cut", kPi / 3, 0.1, kPi * R * R * (ds / 2 + 0.1 / std::sin(kPi / 3))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V T = tilted(c.tilt);
    V p{3.0, 1.0, 0.0}, cloc(3);
    const V x1{3.0 - std::cos(c.tilt) * 5, 1.0, -std::sin(c.tilt) * 5};  // 5 back along the axis
    double vol = -1;
    int ierr = 0;
    VOLCIR(x1, p, db, ds, T, c.eta, vol, cloc, 0, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(vol, c.exact, 2e-7 * kPi * R * R * ds);
  }
  // Level at the axis of a horizontal slice: centroid R/2 straight below.
  const V T = tilted(0.0);
  V p{3.0, 1.0, 0.0}, cloc(3);
  double vol = 0;
  int ierr = 0;
  VOLCIR(V{0, 1, 0}, p, db, ds, T, 0.0, vol, cloc, 0, ierr);
  EXPECT_NEAR(p[0], 3.0, 1e-12);
  EXPECT_NEAR(p[2], -R / 2, 1e-7);
  EXPECT_NEAR(cloc[0], 3.0, 1e-12);
}

// Wave number of the linear dispersion relation.
double wave_number(double omega, double h, double g) {
  double k = omega * omega / g;
  for (int i = 0; i < 100; ++i) k = omega * omega / (g * std::tanh(k * h));
  return k;
}

TEST(Wavreg, AiryKinematicsAgreeWithTheEnvironmentsRegularWave) {
  const double h = 40.0, period = 9.0, omega = 2 * kPi / period, amp = 2.5, beta = 0.4;
  const double k = wave_number(omega, h, 9.81);
  std::vector<float> par(32, 0.0f);
  par[0] = static_cast<float>(period), par[1] = static_cast<float>(omega),
  par[2] = static_cast<float>(amp), par[3] = static_cast<float>(beta),
  par[4] = static_cast<float>(k);
  par[30] = static_cast<float>(std::cos(beta)), par[31] = static_cast<float>(std::sin(beta));
  const V points{10, 5, -3, -20, 7, -35, 0, 0, 1.5, 33, -4, -0.5, 50, 50, -60};
  for (int code = 1; code <= 4; ++code) {
    std::vector<std::int32_t> ctrl(12, 0);
    ctrl[5] = 1;
    ctrl[6] = code;
    const int np = static_cast<int>(points.size() / 3);
    V vel(3 * np), acc(3 * np), eta(np);
    int ierr = 0;
    REGWAV(points, 3.7, ctrl, par, vel, acc, eta, static_cast<float>(h), np, 0, ierr);
    ASSERT_EQ(ierr, 0);
    for (int i = 0; i < np; ++i) {
      const V p(points.begin() + 3 * i, points.begin() + 3 * i + 3);
      V v(3), a(3), n(3);
      double e = 0;
      WAVREG(3, p, 3.7, ctrl, par, 1.0, v, a, e, n, h, 0, ierr);
      ASSERT_EQ(ierr, 0);
      EXPECT_NEAR(e, eta[i], 1e-5 * amp) << code << " " << i;
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(v[j], vel[3 * i + j], 1e-5 * omega * amp) << code << " " << i << " " << j;
        EXPECT_NEAR(a[j], acc[3 * i + j], 1e-5 * omega * omega * amp)
            << code << " " << i << " " << j;
      }
    }
  }
}

TEST(Wavreg, DeepPointsHaveNoKinematicsAndNoPressure) {
  // 600 m of water, wavelength about 126 m: below one wavelength nothing.
  const double h = 600.0, period = 9.0, omega = 2 * kPi / period;
  const double k = wave_number(omega, h, 9.81);
  std::vector<float> par(32, 0.0f);
  par[0] = static_cast<float>(period), par[1] = static_cast<float>(omega), par[2] = 1.0f;
  par[4] = static_cast<float>(k), par[30] = 1.0f;
  std::vector<std::int32_t> ctrl(12, 0);
  ctrl[5] = 1;
  ctrl[6] = 1;
  const double lambda = 2 * kPi / k;
  V v(3), a(3), n(3);
  double e = 0, p = 0;
  int ierr = 0;
  WAVREG(2, V{1, 0, -lambda * 1.01}, 0.3, ctrl, par, 1.0, v, a, e, n, h, 0, ierr);
  EXPECT_EQ(v, V(3, 0.0));
  PRSPNT(V{1, 0, -lambda * 1.01}, 0.3, ctrl, par, 1.0, e, n, p, h, 9.81f, 1025.0f, 0, ierr);
  EXPECT_EQ(p, 0.0);
  PRSPNT(V{1, 0, -lambda * 0.5}, 0.3, ctrl, par, 1.0, e, n, p, h, 9.81f, 1025.0f, 0, ierr);
  const double theta = k * 1 - omega * 0.3;
  EXPECT_NEAR(p, -1025.0 * 9.81 * std::exp(-k * lambda * 0.5) * std::sin(theta),
              1e-6 * 1025 * 9.81);
}

TEST(SurfaceCrossing, HeaveStiffnessIsRhoGTimesTheWaterplaneArea) {
  const float rho = 1025.0f, g = 9.81f, area = 0.5f;
  const double db = std::sqrt(4.0 * area / kPi), L = 6.0;
  std::vector<std::int32_t> ifoctl(60, 0);
  ifoctl[kFoStiffness - 1] = 1;
  ifoctl[kFoGravityLoad - 1] = 1;
  std::vector<float> envf{g, rho, 0, 0, 100.0f, g}, hyd(30, 0.0f);
  hyd[3] = area;
  hyd[21] = 1000.0f;
  hyd[22] = rho * g * area;
  const V zero(3, 0.0), elrec{L};
  struct Case {
    const char* name;
    double tilt;
    V x1;
    int points;
    double waterplane;
  };
  const Case cases[] = {{"horizontal at its axis", 0.0, {0, 0, 0}, 40, db * L},
                        {"vertical", kPi / 2, {0, 0, -4.1}, 20, area}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrossingBarInput in;
    in.ENVF = envf, in.HYD = hyd, in.ELREC = elrec;
    const V T = tilted(c.tilt);
    in.T = T, in.X1 = c.x1, in.V1 = zero, in.V2 = zero, in.A1 = zero, in.A2 = zero;
    in.points = c.points;
    V xm(144), fi(12), v3(12), v2(12);
    const V eye{1, 0, 0, 0, 1, 0, 0, 0, 1}, x2{c.x1[0] + L * T[0], 0, c.x1[2] + L * T[6]};
    const double want = rho * g * c.waterplane;
    for (const bool beam : {false, true}) {
      HydrostaticStiffness hs;
      int ierr = 0;
      if (beam) {
        SIBEAM(ifoctl, in, x2, zero, zero, eye, eye, xm, fi, v3, v2, hs, 0, ierr);
      } else {
        SIBAR(ifoctl, in, xm, fi, v3, v2, hs, 0, ierr);
      }
      ASSERT_EQ(ierr, 0);
      EXPECT_NEAR((hs.h11 + 2 * hs.h12 + hs.h22) / want, 1.0, 1e-3) << (beam ? "SIBEAM" : "SIBAR");
    }
  }
}

// A horizontal net element of length 2 at depth z along x.
struct Net {
  std::vector<std::int32_t> ifoctl = std::vector<std::int32_t>(60, 0);
  std::vector<float> envf{9.81f, 1025.0f, 0, 0, 100.0f, 9.81f}, hyd = std::vector<float>(30, 0.0f);
  V T{1, 0, 0, 0, 1, 0, 0, 0, 1}, x1, x2, zero = V(3, 0.0), elrec{2.0};
  V xm = V(36), fi = V(6), v3 = V(6), v2 = V(6);
  explicit Net(double z) : x1{0, 0, z}, x2{2, 0, z} {
    ifoctl[kFoMass - 1] = ifoctl[kFoGravityLoad - 1] = ifoctl[kFoHydroLoad - 1] = 1;
    hyd[0] = 10.0f;                                   // run length
    hyd[2] = 4.0f;                                    // mass per length at the reference width
    hyd[7] = 1.0f, hyd[8] = 2.0f;                     // widths at the start and end of the run
    hyd[9] = 1.0f;                                    // current factor
    hyd[10] = hyd[11] = hyd[12] = 0.5f;               // added mass
    hyd[21] = 3.0f, hyd[22] = 1.0f;                   // weight, buoyancy
    hyd[23] = 0, hyd[24] = 1, hyd[25] = 0;            // net direction
    hyd[26] = 1.0f, hyd[27] = 0.5f, hyd[28] = 0.25f;  // drag and lift
  }
  int run(int k, int ncur = 1, int unit = 0) {
    CrossingBarInput in;
    in.ENVF = envf, in.HYD = hyd, in.ELREC = elrec, in.T = T, in.X1 = x1, in.V1 = zero,
    in.V2 = zero, in.A1 = zero, in.A2 = zero, in.points = 4;
    int ierr = 0;
    SINET(ifoctl, in, k, ncur, x2, xm, fi, v3, v2, unit, ierr);
    return ierr;
  }
};

TEST(Sinet, DryNetKeepsItsStructuralMassAndWeightOnly) {
  Net dry(1.0), wet(-1.0);
  ASSERT_EQ(dry.run(1), 0);
  ASSERT_EQ(wet.run(1), 0);
  // Widths 1 and 1.2 over element 1 of the run: masses 4 and 4.8 per length.
  const double m1 = 4.0, m2 = 4.8, L = 2.0;
  EXPECT_NEAR(dry.xm[0], L * (3 * m1 + m2) / 12, 1e-6);
  EXPECT_NEAR(dry.v3[2], -(2 * 3.0 + 3.6) * L / 6, 1e-6);
  EXPECT_GT(wet.xm[0], dry.xm[0]);  // added mass in the water
  EXPECT_GT(wet.v3[2], dry.v3[2]);  // buoyancy
  EXPECT_EQ(dry.v2, V(6, 0.0));
  // The next element of the run is wider and heavier.
  Net next(1.0);
  ASSERT_EQ(next.run(2), 0);
  EXPECT_GT(next.xm[0], dry.xm[0]);
}

TEST(Sinet, CurrentWithoutAProfileIsRefused) {
  Net net(-1.0);
  net.ifoctl[kFoCurrent - 1] = 0;
  EXPECT_EQ(net.run(1, 0), 0);  // current off: the profile is not looked at
  net.ifoctl[kFoCurrent - 1] = 1;
  UnitCapture out(73);
  EXPECT_EQ(net.run(1, 0, 73), -5);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "*** ERRORS DETECTED DURING CALCULATION OF CURRENT FORCES ***",
                             "*** THE REFERENCED CURRENT PROFILE DOES NOT EXIST ***",
                             "NCUR   =   0", "", "   *** ERROR RETURN FROM ROUTINE - SINET  - ***",
                             "   *** AT OR NEAR LABEL 7080, IERR =   -5   ***", ""}));
}

TEST(Netfrc, FlowAlongTheNetNormalGivesDragOnly) {
  const V T{1, 0, 0, 0, 1, 0, 0, 0, 1}, zero(3, 0.0), flow{0, 0, 2.0};
  const std::vector<float> dir{0, 1, 0};  // normal e1 x d = z
  double b = 0;
  V f(3);
  int ierr = 0;
  NETFRC(1, 1, 1.5, 0.5, 2.0, 1.0f, 1.0f, 0.5f, 0.25f, zero, flow, zero, T, dir, b, f, 0, ierr);
  EXPECT_EQ(b, 1.0);
  EXPECT_NEAR(f[2], 4.0 * 1.5 * 0.5 * 1.5, 1e-12);
  EXPECT_NEAR(f[0], 0.0, 1e-12);
  EXPECT_NEAR(f[1], 0.0, 1e-12);
}

// A box-like tabulated section: area Bw H (1 - b) at relative submergence b,
// centroid offsets 0, the same for both rolls; added mass and damping lists
// over immersion depths -1 and 1.
struct BoxSection {
  std::vector<std::int32_t> counts{0, 3, 2, 2};
  std::vector<float> table;
  static constexpr float kH = 2.0f, kBw = 1.5f;
  BoxSection() {
    table = {kH, 0, 0, -1, 0, 1, 0.0f, 0.5f};
    for (int c = 0; c < 2; ++c) {
      for (const float b : {-1.0f, 0.0f, 1.0f}) table.push_back(kBw * kH * (1 - b));
    }
    table.insert(table.end(), 12, 0.0f);  // offsets
    table.insert(table.end(), {-1.0f, 1.0f});
    for (int k = 0; k < 8; ++k) table.insert(table.end(), {float(k + 1), float(2 * (k + 1))});
  }
  TabulatedSection section() const { return tabulated_section(counts, table); }
};

TEST(Genvol, TableEdgesAndRefusedAngles) {
  const BoxSection box;
  const TabulatedSection sec = box.section();
  const V T{1, 0, 0, 0, 1, 0, 0, 0, 1}, up{0, 0, 1};
  V cen(3), cloc(3);
  double vol = 0, full = 0;
  float roll = 0, pitch = 0;
  int ierr = 0;
  GENVOL(V{0, 0, -2.0}, 0.5, sec, 0.0, up, T, vol, cen, cloc, full, 0, roll, pitch, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(vol, 2 * 1.5 * 2.0 * 0.5);  // b = -1: the first entries
  EXPECT_FLOAT_EQ(full, vol);
  GENVOL(V{0, 0, 2.0}, 0.5, sec, 0.0, up, T, vol, cen, cloc, full, 0, roll, pitch, 0, ierr);
  EXPECT_EQ(vol, 0.0);  // b = 1: no area
  UnitCapture out(74);
  vol = -7;
  GENVOL(V{0, 0, 0}, 0.5, sec, 0.0, V{0, -1, 0}, T, vol, cen, cloc, full, 0, roll, pitch, 74, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(vol, -7);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"*** ROLL ANGLE OUTSIDE RANGE <-PI/2. PI/2> ***",
                                                   "*** ERROR RETURN FROM GENVOL ***",
                                                   "*** ERROR RETURN FROM GENVOL ***"}));
  // Added-mass lists: above the last depth nothing, below the first the first values.
  V rec(5);
  CRSADM(V{0, 0, 3.0}, 0.5, sec, 0.0, rec, 0, ierr);
  EXPECT_EQ(rec, V(5, 0.0));
  CRSADM(V{0, 0, -3.0}, 0.5, sec, 0.0, rec, 0, ierr);
  EXPECT_EQ(rec, (V{0, 0.5, 1.0, 1.5, 2.0}));
  CRSDMP(V{0, 0, 0.0}, 1.0, sec, 0.0, rec, 0, ierr);
  EXPECT_EQ(rec, (V{0, 7.5, 9.0, 10.5, 12.0}));
}

TEST(SurfaceCrossing, TabulatedSectionHeaveStiffnessIsRhoGTimesTheWaterplaneArea) {
  const BoxSection box;
  const TabulatedSection sec = box.section();
  const float rho = 1025.0f, g = 9.81f;
  const double L = 6.0;
  std::vector<std::int32_t> ifoctl(60, 0);
  ifoctl[kFoStiffness - 1] = 1;
  std::vector<float> envf{g, rho, 0, 0, 100.0f, g}, hyd(30, 0.0f);
  const V zero(3, 0.0), elrec{L}, T{1, 0, 0, 0, 1, 0, 0, 0, 1}, x1{0, 0, 0};
  CrossingBarInput in;
  in.ENVF = envf, in.HYD = hyd, in.ELREC = elrec, in.T = T, in.X1 = x1, in.V1 = zero, in.V2 = zero,
  in.A1 = zero, in.A2 = zero, in.points = 10, in.type = kCrs5, in.section = &sec;
  V xm(144), fi(12), v3(12), v2(12), damp(144);
  in.damping = damp;
  const V x2{L, 0, 0};
  for (const bool beam : {false, true}) {
    HydrostaticStiffness hs;
    int ierr = 0;
    if (beam) {
      SIBEAM(ifoctl, in, x2, zero, zero, T, T, xm, fi, v3, v2, hs, 0, ierr);
    } else {
      SIBAR(ifoctl, in, xm, fi, v3, v2, hs, 0, ierr);
    }
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR((hs.h11 + 2 * hs.h12 + hs.h22) / (rho * g * BoxSection::kBw * L), 1.0, 1e-3)
        << (beam ? "SIBEAM" : "SIBAR");
  }
}

}  // namespace
}  // namespace tendra
