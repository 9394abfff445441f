// Surface-crossing points: submerged volumes of circular slices against the
// exact volumes, regular-wave kinematics against the environment's Airy and
// fifth-order waves, dynamic pressures against the closed-form Airy pressure
// for the four stretchings, still-water end-face forces against hydrostatic
// pressures, the heave stiffness of CRS3 bars against rho g times the
// waterplane area, and of SIBEAM the classical consistent mass, eccentric
// ends, Archimedes' buoyancy with the end faces and the tabulated roll
// stiffness.
#include "fem/surface_crossing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/waves/regular_waves.h"
#include "fem/kernels/tests/kernel_test_support.h"

namespace tendra::surface_crossing_test {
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

// Wet volume and centroid of a tilted slice by quadrature over its cross-
// section: each line parallel to the axis is wet over a length that is linear
// in the cross-section coordinate u and clipped to the slice.
struct SliceQuadrature {
  double v = 0, ms = 0, mu = 0;  // volume, moments along the upward axis and u
  SliceQuadrature(double R, double ds, double tilt, double e) {
    const double a = std::sin(tilt), c = std::cos(tilt);
    // u = -R cos(phi), split where the clipping starts and ends.
    auto at = [&](double u) { return std::acos(std::clamp(-u / R, -1.0, 1.0)); };
    const double cuts[4] = {0.0, at((e - a * ds / 2) / c), at((e + a * ds / 2) / c), kPi};
    const int n = 4000;
    for (int k = 0; k < 3; ++k) {
      const double step = (cuts[k + 1] - cuts[k]) / n;
      for (int i = 0; i < n; ++i) {
        const double phi = cuts[k] + (i + 0.5) * step, u = -R * std::cos(phi);
        const double weight = 2 * R * R * std::sin(phi) * std::sin(phi) * step;
        const double top = std::clamp((e - u * c) / a, -ds / 2, ds / 2);
        const double len = top + ds / 2;
        v += weight * len;
        ms += weight * (top * top - ds * ds / 4) / 2;
        mu += weight * u * len;
      }
    }
  }
};

TEST(Volcir, TiltedSlicesAgreeWithQuadratureAtEveryLevel) {
  struct Slice {
    double R, ds;  // level crosses both faces (zA > zB) or only the side
  };
  const Slice slices[] = {{1.0, 0.5}, {0.5, 2.0}};
  const V x1{-1.0, 0.5, -4.0};
  for (const Slice& sl : slices) {
    const double full = kPi * sl.R * sl.R * sl.ds;
    for (int deg = 5; deg <= 85; deg += 5) {
      const double tilt = deg * kPi / 180, a = std::sin(tilt), c = std::cos(tilt);
      const double rc = sl.R * c, h = sl.ds / 2 * a;
      const V T = tilted(tilt);
      auto run = [&](double e, double& vol, V& p) {
        p = {2.0, 1.0, 0.5};
        V cloc(3);
        int ierr = 0;
        VOLCIR(x1, p, static_cast<float>(2 * sl.R), sl.ds, T, 0.5 + e, vol, cloc, 0, ierr);
        return ierr;
      };
      for (int i = 0; i <= 60; ++i) {
        const double e = -(rc + h) * 1.05 + i * (rc + h) * 2.1 / 60;
        SCOPED_TRACE(testing::Message() << sl.R << " " << deg << " deg, level " << e);
        double vol = -1;
        V p;
        ASSERT_EQ(run(e, vol, p), 0);
        const SliceQuadrature q(sl.R, sl.ds, tilt, e);
        EXPECT_NEAR(vol, q.v, 1e-8 * full);
        if (q.v < 1e-9 * full) continue;
        const double s = q.ms / q.v, u = q.mu / q.v;
        // Upward axis (c, 0, a), upward cross-section direction (-a, 0, c).
        EXPECT_NEAR(p[0], 2.0 + s * c - u * a, 1e-7 * sl.R);
        EXPECT_NEAR(p[1], 1.0, 1e-12);
        EXPECT_NEAR(p[2], 0.5 + s * a + u * c, 1e-7 * sl.R);
      }
      // No jump as the level passes each corner of the faces.
      for (const double corner : {rc - h, h - rc, rc + h, -rc - h}) {
        SCOPED_TRACE(testing::Message() << deg << " deg, corner " << corner);
        double below = 0, above = 0;
        V pb, pa;
        ASSERT_EQ(run(corner - 1e-5, below, pb), 0);
        ASSERT_EQ(run(corner + 1e-5, above, pa), 0);
        EXPECT_GE(above, below);
        EXPECT_LT(above - below, 1e-4 * full);
      }
    }
  }
}

// Nearly horizontal slices, where the closed forms would cancel.
TEST(Volcir, NearlyHorizontalSlicesAgreeWithQuadrature) {
  const double R = 1.0, ds = 0.5, full = kPi * R * R * ds;
  for (const double deg : {0.001, 0.05, 0.2}) {
    const double tilt = deg * kPi / 180, a = std::sin(tilt), c = std::cos(tilt);
    const V T = tilted(tilt);
    for (const double e : {-0.9, -0.3, 0.0, 0.45, 0.98}) {
      SCOPED_TRACE(testing::Message() << deg << " deg, level " << e);
      V p{0.0, 0.0, 0.0}, cloc(3);
      double vol = -1;
      int ierr = 0;
      VOLCIR(V{-3.0, 0.0, 0.0}, p, 2.0f, ds, T, e, vol, cloc, 0, ierr);
      ASSERT_EQ(ierr, 0);
      const SliceQuadrature q(R, ds, tilt, e);
      EXPECT_NEAR(vol, q.v, 1e-8 * full);
      const double s = q.ms / q.v, u = q.mu / q.v;
      EXPECT_NEAR(p[0], s * c - u * a, 1e-7 * R);
      EXPECT_NEAR(p[2], s * a + u * c, 1e-7 * R);
    }
  }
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

// A linear wave of depth h, period 9 s, amplitude 2.5 and direction 0.4.
struct LinearWave {
  std::vector<float> par = std::vector<float>(32, 0.0f);
  std::vector<std::int32_t> ctrl = std::vector<std::int32_t>(12, 0);
  double h;
  LinearWave(double depth, int code, double amp = 2.5) : h(depth) {
    const double period = 9.0, omega = 2 * kPi / period, beta = 0.4;
    par[0] = static_cast<float>(period), par[1] = static_cast<float>(omega);
    par[2] = static_cast<float>(amp), par[3] = static_cast<float>(beta);
    par[4] = static_cast<float>(wave_number(omega, h, 9.81));
    par[30] = static_cast<float>(std::cos(beta)), par[31] = static_cast<float>(std::sin(beta));
    ctrl[5] = 1;
    ctrl[6] = code;
  }
};

// Evaluation depth of the linear wave under stretching code 1-4.
double stretched_depth(int code, double z, double eta, double h) {
  if (z >= (code == 1 ? 0.0 : eta)) return 0.0;
  if (code == 1) return z;
  if (code == 2) return h * (z - eta) / (h + eta);
  if (code == 3) return z - eta;
  return std::min(z, 0.0);
}

TEST(Prspnt, DynamicPressureIsTheAiryClosedFormForEachStretching) {
  const float frho = 1025.0f, fg = 9.81f;
  const double rho = frho, g = fg, t = 2.3, ramp = 0.8;
  struct Case {
    const char* name;
    int theory, code;
    double z;  // below the elevation unless it names the surface
    bool at_surface;
  };
  const Case cases[] = {
      {"code 1 below", 1, 1, -6.0, false},       {"code 1 between 0 and eta", 1, 1, 0.5, false},
      {"code 2 below", 1, 2, -6.0, false},       {"code 2 at the surface", 1, 2, 0.0, true},
      {"code 3 below", 1, 3, -6.0, false},       {"code 4 below", 1, 4, -6.0, false},
      {"code 4 above 0, wet", 1, 4, 0.5, false}, {"fifth order takes code 2", 2, 4, -6.0, false},
  };
  for (const double h : {40.0, 600.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (h > 100 ? ", deep" : ", finite depth"));
      LinearWave w(h, c.code);
      w.ctrl[5] = c.theory;
      const double k = w.par[4], omega = w.par[1], a = ramp * w.par[2];
      const double cb = w.par[30], sb = w.par[31];
      const double x = 13.0, y = -4.0;
      // The phase with the largest elevation near t keeps z = 0.5 under the crest.
      const double theta = k * (x * cb + y * sb) - omega * t;
      const double eta = -a * std::sin(theta);
      ASSERT_GT(eta, 0.6);
      const double z = c.at_surface ? eta : c.z;
      const double zp = stretched_depth(c.theory == 2 ? 2 : c.code, z, eta, h);
      const bool deep = k > kPi / h;
      const double K = deep ? std::exp(k * zp) : std::cosh(k * (zp + h)) / std::cosh(k * h);
      const double want = -rho * g * a * K * std::sin(theta);
      const double s = a * k * std::cos(theta);
      double e = 0, p = 0;
      V n(3);
      int ierr = 3;
      PRSPNT(V{x, y, z}, t, w.ctrl, w.par, ramp, e, n, p, h, fg, frho, 0, ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_NEAR(e, eta, 1e-12);
      EXPECT_NEAR(p, want, 1e-9 * rho * g * a);
      EXPECT_NEAR(n[0], std::sin(s) * cb, 1e-12);
      EXPECT_NEAR(n[1], std::sin(s) * sb, 1e-12);
      EXPECT_NEAR(n[2], std::cos(s), 1e-12);
    }
  }
}

// The fifth-order wave of STOKE5 in the parameter words 6-30.
struct FifthOrderWave {
  std::vector<float> par = std::vector<float>(32, 0.0f);
  std::vector<std::int32_t> ctrl = std::vector<std::int32_t>(12, 0);
  FifthOrderWave(float h, float period, float amp, float beta) {
    LinearWave airy(h, 1, amp);
    par = airy.par;
    par[3] = beta;
    par[30] = std::cos(beta), par[31] = std::sin(beta);
    ctrl[5] = 2;
    const std::span<float> all(par);
    int ideep = 0, ierr = 0;
    STOKE5(h, period, amp, static_cast<float>(kPi / 2), 9.81f, static_cast<float>(kPi),
           all.subspan(5, 5), all.subspan(10, 5), all.subspan(15, 5), all.subspan(20, 5),
           all.subspan(25, 5), ideep, 0, ierr);
    EXPECT_EQ(ierr, 0);
    ctrl[8] = ideep;
  }
};

TEST(Wavreg, FifthOrderKinematicsAgreeWithTheEnvironmentsRegularWave) {
  const double h = 40.0, t = 3.7;
  const FifthOrderWave wave(40.0f, 9.0f, 3.0f, 0.4f);
  const double omega = wave.par[1], amp = 3.0, cb = wave.par[30], sb = wave.par[31];
  // Points under crest and trough, near the bottom and between.
  const V points{10, 5, -3, -20, 7, -35, 0, 0, 1.5, 33, -4, -0.5, 50, 50, -12, -41, 3, -1};
  const int np = static_cast<int>(points.size() / 3);
  V vel(3 * np), acc(3 * np), eta(np);
  int ierr = 0;
  REGWAV(points, t, wave.ctrl, wave.par, vel, acc, eta, static_cast<float>(h), np, 0, ierr);
  ASSERT_EQ(ierr, 0);
  for (const double ramp : {1.0, 0.6}) {
    for (int i = 0; i < np; ++i) {
      SCOPED_TRACE("point " + std::to_string(i) + " ramp " + std::to_string(ramp));
      const V p(points.begin() + 3 * i, points.begin() + 3 * i + 3);
      V v(3), a(3), n(3);
      double e = 0, e0 = 0;
      WAVREG(3, p, t, wave.ctrl, wave.par, ramp, v, a, e, n, h, 0, ierr);
      ASSERT_EQ(ierr, 0);
      WAVREG(0, p, t, wave.ctrl, wave.par, ramp, v, a, e0, n, h, 0, ierr);
      EXPECT_EQ(e0, e);
      EXPECT_NEAR(e, ramp * eta[i], 1e-5 * amp);
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(v[j], ramp * vel[3 * i + j], 1e-5 * omega * amp) << j;
        EXPECT_NEAR(a[j], ramp * acc[3 * i + j], 1e-5 * omega * omega * amp) << j;
      }
      // The normal leans against the slope of the unramped surface over the
      // step 1/omega^2 behind the point.
      const double dx = 1 / (omega * omega);
      V back{p[0] - dx * cb, p[1] - dx * sb, p[2]}, vb(3), ab(3), eb(1);
      REGWAV(back, t, wave.ctrl, wave.par, vb, ab, eb, static_cast<float>(h), 1, 0, ierr);
      const double angle = std::atan2(eta[i] - eb[0], dx) + kPi / 2;
      EXPECT_NEAR(n[0], std::cos(angle) * cb, 1e-5);
      EXPECT_NEAR(n[1], std::cos(angle) * sb, 1e-5);
      EXPECT_NEAR(n[2], std::sin(angle), 1e-5);
    }
  }
}

// The segment of a circle of radius R below a chord at d above its centre.
double segment_below(double R, double d) {
  return kPi * R * R - (R * R * std::acos(d / R) - d * std::sqrt(R * R - d * d));
}

TEST(Endcir, StillWaterFaceForcesAreTheHydrostaticPressures) {
  const float A = 0.5f, rho = 1025.0f, g = 9.81f;
  const double R = std::sqrt(A / kPi), rg = static_cast<double>(rho) * g;
  const LinearWave calm(100.0, 1, 0.0);
  struct Case {
    const char* name;
    double tilt, z1, L;
    double p1, p2;  // face pressures times area
  };
  const double t60 = kPi / 3, c60 = 0.5;
  // End 1 of the 60-degree element cut at half its vertical reach above the
  // centre: in the face plane the water line lies R/2 above the centre.
  const double zc = -0.5 * R * c60;
  const double cut_area = segment_below(R, R / 2);
  const double cut_centroid = (zc - R * c60) / 2;
  const Case cases[] = {
      {"vertical, submerged", kPi / 2, -10.0, 8.0, rg * 10 * A, rg * 2 * A},
      {"vertical, crossing", kPi / 2, -10.0, 13.0, rg * 10 * A, 0.0},
      {"horizontal, submerged", 0.0, -3.0, 6.0, rg * 3 * A, rg * 3 * A},
      {"horizontal, crossing", 0.0, 0.1, 6.0, 0, 0},
      {"60 degrees, submerged", t60, -10.0, 6.0, rg * 10 * A, rg * (10 - 6 * std::sin(t60)) * A},
      {"60 degrees, lower face cut", t60, zc, 6.0, -rg * cut_centroid * cut_area, 0.0},
  };
  for (const float D : {1.0f, 0.8f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const V T = tilted(c.tilt);
      const V x1{2.0, 1.0, c.z1}, x2{2.0 + c.L * T[0], 1.0, c.z1 + c.L * T[6]};
      V f(12, 7.0);
      int ierr = 3;
      ENDCIR(x1, x2, A, T, 4.0, calm.ctrl, calm.par, 1.0, 100.0, rho, g, D, f, 0, ierr);
      ASSERT_EQ(ierr, 0);
      const double axial = D * (c.p1 - c.p2) / 2;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(f[k], axial * T[3 * k], 1e-9 * rg * A) << k;
        EXPECT_EQ(f[6 + k], f[k]);
        EXPECT_EQ(f[3 + k], 0.0);
        EXPECT_EQ(f[9 + k], 0.0);
      }
    }
  }
  // A face rising through the surface: its force grows without a jump.
  const V T = tilted(t60);
  double last = 0;
  for (int i = 0; i <= 400; ++i) {
    const double z1 = R * c60 * (1.02 - i * 0.0051);
    const V x1{0, 0, z1}, x2{3.0, 0, z1 + 6 * std::sin(t60)};
    V f(12);
    int ierr = 0;
    ENDCIR(x1, x2, A, T, 4.0, calm.ctrl, calm.par, 1.0, 100.0, rho, g, 1.0f, f, 0, ierr);
    const double now = f[2] / std::sin(t60);
    EXPECT_LT(std::abs(now - last), 0.01 * rg * A * R) << z1;
    last = now;
  }
}

// SIBEAM of a CRS3 beam of length 6, 0.5 area, in still water.
struct CrossingBeam {
  std::vector<std::int32_t> ifoctl = std::vector<std::int32_t>(60, 0);
  std::vector<float> envf{10.0f, 1025.0f, 0, 0, 100.0f, 8.0f}, hyd = std::vector<float>(30, 0.0f);
  LinearWave calm{100.0, 1, 0.0};
  double L = 6.0;
  V T = tilted(0.0), x1{0, 0, 0}, zero = V(3, 0.0), elrec{6.0};
  V ecc1 = V(3, 0.0), ecc2 = V(3, 0.0), r1{1, 0, 0, 0, 1, 0, 0, 0, 1}, r2 = r1;
  V xm = V(144), fi = V(12), v3 = V(12), v2 = V(12);
  HydrostaticStiffness hs;
  bool wave_arrays = true;
  CrossingBeam() {
    hyd[2] = 40.0f;   // mass per length (torsion)
    hyd[3] = 0.5f;    // area
    hyd[5] = 0.3f;    // radius of gyration
    hyd[21] = 80.0f;  // weight per length
    hyd[22] = static_cast<float>(1025.0 * 10.0 * 0.5);
  }
  int run(int points = 40) {
    CrossingBarInput in;
    in.ENVF = envf, in.HYD = hyd, in.ELREC = elrec, in.T = T, in.X1 = x1, in.V1 = zero,
    in.V2 = zero, in.A1 = zero, in.A2 = zero, in.points = points;
    if (wave_arrays) in.WCTRL = calm.ctrl, in.WPAR = calm.par;
    const V x2{x1[0] + L * T[0], x1[1] + L * T[3], x1[2] + L * T[6]};
    int ierr = 3;
    SIBEAM(ifoctl, in, x2, ecc1, ecc2, r1, r2, xm, fi, v3, v2, hs, 0, ierr);
    return ierr;
  }
};

// The classical consistent mass of a beam along x (mu L / 420 in bending).
V classical_beam_mass(double mu, double L, double jt) {
  V m(144, 0.0);
  auto set = [&](int i, int j, double v) {
    m[(i - 1) + 12 * (j - 1)] = m[(j - 1) + 12 * (i - 1)] = v;
  };
  for (const auto& [a, b, c] : {std::tuple{1, 7, mu}, std::tuple{4, 10, jt}}) {
    set(a, a, c * L / 3), set(a, b, c * L / 6), set(b, b, c * L / 3);
  }
  const double q = mu * L / 420;
  // y plane: v1, rz1, v2, rz2; z plane: w1, ry1, w2, ry2 with ry = -dw/dx.
  const int yd[4] = {2, 6, 8, 12}, zd[4] = {3, 5, 9, 11};
  const double base[4][4] = {{156, 22 * L, 54, -13 * L},
                             {22 * L, 4 * L * L, 13 * L, -3 * L * L},
                             {54, 13 * L, 156, -22 * L},
                             {-13 * L, -3 * L * L, -22 * L, 4 * L * L}};
  const double zs[4] = {1, -1, 1, -1};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      set(yd[a], yd[b], q * base[a][b]);
      set(zd[a], zd[b], q * zs[a] * zs[b] * base[a][b]);
    }
  }
  return m;
}

TEST(Sibeam, DryMassIsTheClassicalConsistentMatrix) {
  CrossingBeam b;
  b.x1 = {0, 0, 5.0};  // well above the water
  b.ifoctl[kFoMass - 1] = 1;
  ASSERT_EQ(b.run(), 0);
  // Weight over the g of masses (float 6); D = float 1 / float 6 on the torsion.
  const double D = 10.0 / 8.0;
  const double r = 0.3f;
  const V want = classical_beam_mass(80.0 / 8.0, 6.0, 40.0 * r * r * D);
  for (int i = 0; i < 144; ++i)
    EXPECT_NEAR(b.xm[i], want[i], 1e-12 * 80) << i % 12 << "," << i / 12;
  // Turned about z: the turned matrix; the translational traces survive.
  CrossingBeam t;
  t.x1 = {0, 0, 5.0};
  t.ifoctl[kFoMass - 1] = 1;
  const double c = std::cos(0.7), s = std::sin(0.7);
  t.T = {c, -s, 0, s, c, 0, 0, 0, 1};
  ASSERT_EQ(t.run(), 0);
  for (const int n : {0, 6}) {
    double tr = 0, tw = 0;
    for (int k = 0; k < 3; ++k) tr += t.xm[(n + k) * 13], tw += want[(n + k) * 13];
    EXPECT_NEAR(tr, tw, 1e-12 * 80);
  }
  EXPECT_NEAR(t.xm[0], c * c * want[0] + s * s * want[13], 1e-12 * 80);
  EXPECT_NEAR(t.xm[1], c * s * (want[0] - want[13]), 1e-12 * 80);
}

TEST(Sibeam, EccentricEndsMoveTheIntegrationAndTheMass) {
  // Raised by 0.3 with the ends 0.3 below the nodes: the loads of the beam at
  // the water line, half submerged.
  CrossingBeam plain, ecc;
  for (CrossingBeam* b : {&plain, &ecc}) {
    b->ifoctl[kFoGravityLoad - 1] = b->ifoctl[kFoStiffness - 1] = 1;
  }
  ecc.x1 = {0, 0, 0.3};
  ecc.ecc1 = ecc.ecc2 = {0, 0, -0.3};
  ecc.ifoctl[kFoEccentricity - 1] = 1;
  ASSERT_EQ(plain.run(), 0);
  ASSERT_EQ(ecc.run(), 0);
  const double half = 0.5 * 1025.0 * 10.0 * 0.5 * 6.0 / 2;  // half the full buoyancy per end
  EXPECT_NEAR(plain.v3[2], half - 80.0 * 3, 1e-6 * half);
  for (const int i : {0, 1, 2, 6, 7, 8}) EXPECT_NEAR(ecc.v3[i], plain.v3[i], 1e-9 * half) << i;
  EXPECT_NEAR(ecc.hs.h11, plain.hs.h11, 1e-9 * plain.hs.h11);
  EXPECT_NEAR(ecc.hs.h22, plain.hs.h22, 1e-9 * plain.hs.h22);
  // The mass of offset ends: u_end = u + theta x E, E the offset times the
  // end rotation (a row times the matrix).
  CrossingBeam dry, off;
  for (CrossingBeam* b : {&dry, &off}) {
    b->x1 = {0, 0, 5.0};
    b->ifoctl[kFoMass - 1] = 1;
  }
  off.ifoctl[kFoEccentricity - 1] = 1;
  off.ecc1 = {1.0, 0, 0};
  off.r1 = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // first row (0, -1, 0)
  off.ecc2 = {0, 0.4, 0.2};
  ASSERT_EQ(dry.run(), 0);
  ASSERT_EQ(off.run(), 0);
  const double E[2][3] = {{0, -1, 0}, {0, 0.4, 0.2}};
  // A(12x12): identity with u_end += theta x E = -[E]x theta.
  V Am(144, 0.0);
  for (int i = 0; i < 12; ++i) Am[i * 13] = 1;
  for (int n = 0; n < 2; ++n) {
    const double* e = E[n];
    const double skew[3][3] = {{0, -e[2], e[1]}, {e[2], 0, -e[0]}, {-e[1], e[0], 0}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) Am[(6 * n + i) + 12 * (6 * n + 3 + j)] = -skew[i][j];
    }
  }
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      double v = 0;
      for (int p = 0; p < 12; ++p) {
        for (int q = 0; q < 12; ++q) v += Am[p + 12 * i] * dry.xm[p + 12 * q] * Am[q + 12 * j];
      }
      EXPECT_NEAR(off.xm[i + 12 * j], v, 1e-10 * 80) << i << "," << j;
    }
  }
}

TEST(Sibeam, SubmergedBeamWithEndFacesFeelsArchimedesBuoyancy) {
  struct Case {
    const char* name;
    double tilt, z1, wet;  // wet length
  };
  const Case cases[] = {{"horizontal", 0.0, -3.0, 6.0},
                        {"30 degrees", kPi / 6, -8.0, 6.0},
                        {"vertical", kPi / 2, -8.0, 6.0},
                        {"vertical, crossing", kPi / 2, -2.5, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrossingBeam b;
    b.envf[5] = b.envf[0];  // D = 1
    b.T = tilted(c.tilt);
    b.x1 = {1.0, 2.0, c.z1};
    b.ifoctl[kFoGravityLoad - 1] = 1;
    b.ifoctl[kFoAnalysisMode - 1] = 1;
    ASSERT_EQ(b.run(200), 0);
    const double buoyancy = 1025.0 * 10.0 * 0.5 * c.wet;
    EXPECT_NEAR(b.v3[0] + b.v3[6], 0.0, 1e-3 * buoyancy);
    EXPECT_NEAR(b.v3[1] + b.v3[7], 0.0, 1e-9 * buoyancy);
    EXPECT_NEAR(b.v3[2] + b.v3[8], buoyancy - 80.0 * 6.0, 1e-3 * buoyancy);
  }
}

// Without regular waves the wave arrays are not read: a crossing beam in still
// water gives the same loads with them empty as with a calm wave.
TEST(Sibeam, StillWaterNeedsNoWaveArrays) {
  for (const double tilt : {kPi / 6, kPi / 2}) {
    SCOPED_TRACE(tilt);
    V v3[2];
    for (const bool arrays : {true, false}) {
      CrossingBeam b;
      b.wave_arrays = arrays;
      b.T = tilted(tilt);
      b.x1 = {1.0, 2.0, -2.5};
      b.ifoctl[kFoGravityLoad - 1] = 1;
      b.ifoctl[kFoAnalysisMode - 1] = 1;
      ASSERT_EQ(b.run(40), 0);
      v3[arrays ? 0 : 1] = b.v3;
    }
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(v3[1][i], v3[0][i], 1e-9 * 1025.0 * 10.0) << i;
    EXPECT_GT(std::abs(v3[1][2] + v3[1][8]), 1.0);  // buoyancy and end faces are there
  }
}

// A tabulated section whose area does not depend on the roll and whose
// buoyancy centroid moves sideways by c per radian of roll.
struct RollingSection {
  static constexpr float kH = 2.0f, kBw = 1.5f, kC = -0.4f;
  std::vector<std::int32_t> counts{0, 3, 2, 2};
  std::vector<float> table;
  RollingSection() {
    table = {kH, 0, 0, -1, 0, 1, 0.0f, 0.5f};
    for (int c = 0; c < 2; ++c) {
      for (const float b : {-1.0f, 0.0f, 1.0f}) table.push_back(kBw * kH * (1 - b));
    }
    for (const float q : {0.0f, 0.5f}) table.insert(table.end(), 3, kC * q);  // e2 offsets
    table.insert(table.end(), 6, 0.0f);                                       // e3 offsets
    table.insert(table.end(), {-1.0f, 1.0f});
    table.insert(table.end(), 16, 0.0f);
  }
};

TEST(Sibeam, TabulatedRollStiffnessFollowsTheCentroidShift) {
  const RollingSection box;
  const TabulatedSection sec = tabulated_section(box.counts, box.table);
  for (const double turn : {0.0, 0.5}) {
    SCOPED_TRACE(turn);
    CrossingBeam b;
    b.envf[5] = b.envf[0];
    const double c = std::cos(turn), s = std::sin(turn);
    b.T = {c, -s, 0, s, c, 0, 0, 0, 1};
    b.x1 = {0, 0, -1.0};  // relative submergence -1/2
    b.ifoctl[kFoStiffness - 1] = 1;
    V damp(144);
    CrossingBarInput in;
    in.ENVF = b.envf, in.HYD = b.hyd, in.ELREC = b.elrec, in.T = b.T, in.X1 = b.x1, in.V1 = b.zero,
    in.V2 = b.zero, in.A1 = b.zero, in.A2 = b.zero, in.points = 10, in.WCTRL = b.calm.ctrl,
    in.WPAR = b.calm.par, in.type = kCrs5, in.section = &sec, in.damping = damp;
    const V x2{6 * c, 6 * s, -1.0};
    int ierr = 3;
    SIBEAM(b.ifoctl, in, x2, b.zero, b.zero, b.r1, b.r1, b.xm, b.fi, b.v3, b.v2, b.hs, 0, ierr);
    ASSERT_EQ(ierr, 0);
    // Per point -B c: over the element -rho g (area L) c.
    const double area = RollingSection::kBw * RollingSection::kH * 1.5;
    const double kr = -1025.0 * 10.0 * area * 6.0 * RollingSection::kC;
    const double a = b.hs.A[0] / (c * c), bb = b.hs.B[0] / (c * c), cc = b.hs.C[0] / (c * c);
    EXPECT_NEAR((a + 2 * bb + cc) / kr, 1.0, 1e-5);
    EXPECT_NEAR(a, cc, 1e-6 * kr);  // symmetric about the middle
    // Turned to system axes: k e1 e1^T.
    const double e1[3] = {c, s, 0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(b.hs.A[i + 3 * j], a * e1[i] * e1[j], 1e-9 * kr);
    }
  }
}

}  // namespace
}  // namespace tendra::surface_crossing_test
