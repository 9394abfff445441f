// BRONDELA pipe-soil laws: published bearing solutions, continuity of the
// piecewise curves, tangents against central differences, the inverse
// iterations, the records, and the fatal stop.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/units.h"
#include "seafloor/brondela.h"

namespace tendra::brondela {
namespace {

constexpr double kPi = std::numbers::pi;

SOILPA clay() {
  SOILPA p;
  p.WS = 7000;
  p.WW = 3000;
  p.NU = 0.45;
  p.GB = 100000;
  p.ES = 1.5;
  p.IPX = 40;
  p.OCR = 1;
  p.Z0 = 0.05;
  p.PR = 3;  // the secant bound above the capacity slope: a penetrating pipe yields
  p.KMX = 1e9;
  p.SU0 = 3000;
  p.SUG = 1500;
  p.RA = 0.5;
  p.IVC = 1;
  p.CC = 1e5;
  p.TC0 = -1;
  p.PF0 = 0.1;
  p.PFN = -1;
  p.ISU = 1;
  return p;
}

constexpr double kD = 0.5;

// A central difference of f at x with step h.
template <class Fn>
double slope(Fn f, double x, double h) {
  return (f(x + h) - f(x - h)) / (2 * h);
}

TEST(BrondelaBearing, ShallowEmbedmentIsStripFootingOnTheContactChord) {
  // Plasticity solution: (2 + pi) su times the chord 2 sqrt(x(1-x)) D.
  // Shallow means beta = asin(1 - 2x) above phi, which needs a rough interface.
  for (double ra : {0.5, 0.8, 1.0}) {
    SOILPA p = clay();
    p.RA = ra;
    const Soil s = make_soil(p, kD);
    const double shallow = (1 - std::sin(s.phi)) / 2;
    for (double x : {0.01 * shallow, 0.5 * shallow, 0.99 * shallow}) {
      const double chord = 2 * std::sqrt(x * (1 - x));
      EXPECT_NEAR(bearing_factor(x, s), (2 + kPi) * chord, 1e-6 * chord) << ra << " " << x;
    }
  }
}

TEST(BrondelaBearing, HalfEmbeddedPipeMatchesClosedForms) {
  SOILPA p = clay();
  p.RA = 0;
  EXPECT_NEAR(bearing_factor(0.5, make_soil(p, kD)), 4.0, 1e-12);
  p.RA = 1;
  EXPECT_NEAR(bearing_factor(0.5, make_soil(p, kD)), 1 + kPi / 2 + 2 * std::sqrt(2.0), 1e-6);
}

TEST(BrondelaBearing, BranchesMeetAtBetaEqualPhi) {
  for (double ra : {0.2, 0.5, 0.9}) {
    SOILPA p = clay();
    p.RA = ra;
    const Soil s = make_soil(p, kD);
    // beta = asin(1 - 2x) = phi at x = (1 - sin phi)/2.
    const double x = (1 - std::sin(s.phi)) / 2;
    EXPECT_NEAR(bearing_factor(x - 1e-9, s), bearing_factor(x + 1e-9, s), 1e-6) << ra;
  }
}

TEST(BrondelaCapacity, CurvesAreContinuousAtTheirBreakPoints) {
  const Soil s = make_soil(clay(), kD);
  struct Case {
    const char* curve;
    double x;
  };
  for (const Case& c : {Case{"plastic", 0.05}, Case{"plastic", 0.5}, Case{"plastic", 6.0},
                        Case{"empirical", 0.5}, Case{"empirical", 6.0}}) {
    auto N = [&](double x) {
      double n = 0, dn = 0;
      if (std::string(c.curve) == "plastic")
        vcap_plasticity(n, dn, x, s);
      else
        vcap_empirical(n, dn, x, s);
      return n;
    };
    EXPECT_NEAR(N(c.x - 1e-9), N(c.x + 1e-9), 2e-5 * N(c.x)) << c.curve << " at " << c.x;
  }
}

TEST(BrondelaCapacity, SlopesMatchCentralDifferences) {
  const Soil s = make_soil(clay(), kD);
  for (double x : {0.02, 0.1, 0.3, 0.45, 1.0, 3.0}) {
    double n = 0, dn = 0;
    vcap_plasticity(n, dn, x, s);
    const double fd = slope([&](double t) {
      double a = 0, b = 0;
      vcap_plasticity(a, b, t, s);
      return a;
    }, x, 1e-6);
    EXPECT_NEAR(dn, fd, 1e-3 * std::abs(fd) + 1e-9) << "plastic " << x;
  }
  // The empirical slope leaves out the change of the strength ratio with depth,
  // so it matches only with a constant strength.
  SOILPA p = clay();
  p.SUG = 0;
  const Soil s0 = make_soil(p, kD);
  for (double x : {0.2, 1.0, 3.0}) {
    double n = 0, dn = 0;
    vcap_empirical(n, dn, x, s0);
    const double fd = slope([&](double t) {
      double a = 0, b = 0;
      vcap_empirical(a, b, t, s0);
      return a;
    }, x, 1e-6);
    EXPECT_NEAR(dn, fd, 2e-3 * fd) << "empirical " << x;
  }
}

TEST(BrondelaCapacity, TakesTheSmallerCurveWithItsSlope) {
  const Soil s = make_soil(clay(), kD);
  for (double x : {0.01, 0.05, 0.2, 0.5, 2.0, 7.0}) {
    double n = 0, dn = 0, n1 = 0, d1 = 0, n2 = 0, d2 = 0;
    vcap(n, dn, x, s);
    vcap_empirical(n1, d1, x, s);
    vcap_plasticity(n2, d2, x, s);
    EXPECT_EQ(n, std::min(n1, n2));
    EXPECT_EQ(dn, n1 > n2 ? d2 : d1);
  }
}

TEST(BrondelaStiffness, PlasticPenetrationIsTheFixedPoint) {
  const Soil s = make_soil(clay(), kD);
  for (double x0 : {0.05, 0.2, 0.6}) {
    const double xp = -z0pl(-x0, s);
    double n0 = 0, dn0 = 0;
    vcap(n0, dn0, x0, s);
    EXPECT_NEAR(xp, std::max(x0 - n0 / elstiff(xp, s), 0.0), 2e-5) << x0;
    EXPECT_LE(xp, x0);
  }
}

TEST(BrondelaProfile, FvmaxStartsWithElasticSlopeAndEndsAtItsRoot) {
  EXPECT_NEAR(fvmax(0.001), 0.001 / f32(0.038f), 1e-12);
  EXPECT_NEAR(fvmax(3.0448), 0.0, 1e-5);
  EXPECT_EQ(fvmax(3.1), 0.0);
  EXPECT_EQ(slopeang(0.3, 0.0), 45.0);
  EXPECT_NEAR(slopeang(0.3, fvmax(0.3)), 0.0, 1e-12);
}

TEST(BrondelaProfile, SurfaceIsContinuousAndTheCrestTangential) {
  const Soil s = make_soil(clay(), kD);
  for (double v : {0.0, 0.7, 1.4}) {  // up to fvmax(0.3), about 1.52
    const double x = 0.3, TR = -0.3;
    const double k = elstiff(x, s);
    double veq = 0, xr = 0;
    eqdepth(veq, xr, v, x, s);
    const Profile g = profgeom(x, TR, v, k, veq, xr);
    auto h = [&](double t) { return surfprof_h(t, x, TR, v, s); };
    for (double at : {g.m, g.sa, g.sb}) EXPECT_NEAR(h(at - 1e-9), h(at + 1e-9), 1e-7) << v;
    // Slope just left and just right of the crest start.
    const double e = 1e-6;
    EXPECT_NEAR((h(g.sa) - h(g.sa - e)) / e, (h(g.sa + e) - h(g.sa)) / e, 1e-3) << v;
    // The area grows with the height above the base along the slope, and with
    // the height itself over the crest and beyond (plus q = v/k throughout).
    auto A = [&](double t) {
      double hh = 0, a = 0;
      surfprof(hh, a, t, x, TR, v, s);
      return a;
    };
    // Over the crest and beyond, the area grows by the height above the pipe
    // level -x plus q = v/k: the crest term is the integral of the crest.
    const double q = v / k;
    for (double at : {(g.sa + g.sb) / 2, g.sb - 0.01, g.sb + 0.5})
      EXPECT_NEAR(slope(A, at, 1e-6), h(at) + x + q, 1e-5) << v << " " << at;
    for (double at : {g.sa, g.sb}) EXPECT_NEAR(A(at - 1e-9), A(at + 1e-9), 1e-7) << v;
  }
}

TEST(BrondelaProfile, InverseIterationsReturnToTheLevel) {
  const Soil s = make_soil(clay(), kD);
  const double TD = 0.3, TR = -0.3;
  // Without load the profile's heave level is the seafloor, as fv0x assumes.
  for (double Z : {-0.25, -0.1, -0.02}) {
    const double sx = fv0x(0.0, Z, TD, TR, s);
    EXPECT_NEAR(surfprof_h(sx, TD, TR, 0.0, s), Z, 1e-5) << Z;
  }
  EXPECT_EQ(fv0x(0.5, 0.0, TD, TR, s), profgeom(TD, TR, 0.5, elstiff(TD, s), 0, 0).sb);
  EXPECT_EQ(fv0x(0.5, -5.0, TD, TR, s), profgeom(TD, TR, 0.5, elstiff(TD, s), 0, 0).m);
  for (double X : {0.0, 0.3}) {
    const double v = 1.0;
    const double Z = surfprof_h(X, TD, TR, v, s);
    double FV = 0, dF = 0;
    fveq(FV, dF, X, Z, TD, TR, s);
    EXPECT_NEAR(FV, v, 1e-3) << X;
    EXPECT_GT(dF, 0);
  }
  double FV = 1, dF = 1;
  fveq(FV, dF, 0.2, -0.1, 0.0, TR, s);
  EXPECT_EQ(FV, 0.0);
  EXPECT_EQ(dF, 0.0);
}

TEST(BrondelaBerm, SegmentMomentsOfATrapezoid) {
  double A = 0, Sx = 0, Sz = 0;
  // Rectangle 2 x 1 over [1, 3] at level 0..1, moments about (0, 0).
  segmom(A, Sx, Sz, 1, 1, 3, 1, 0, 0);
  EXPECT_DOUBLE_EQ(A, 2);
  EXPECT_DOUBLE_EQ(Sx, 4);
  EXPECT_DOUBLE_EQ(Sz, 1);
  // Triangle from (0, 0) to (3, 3): area 4.5, centroid (2, 1).
  segmom(A, Sx, Sz, 0, 0, 3, 3, 0, 0);
  EXPECT_DOUBLE_EQ(A, 4.5);
  EXPECT_DOUBLE_EQ(Sx, 9);
  EXPECT_DOUBLE_EQ(Sz, 4.5);
}

TEST(BrondelaBerm, DegenerateRecordsAreFlatAtTheBase) {
  const double m = -0.189, base = -0.3;
  for (const Berm& b : {Berm{m, -0.1, 0, 0, 0}, Berm{0.5, -0.4, 0.1, 0.01, 0.01},
                        Berm{0.5, -0.1, 0, 0, 0}}) {
    EXPECT_EQ(bermlevel(2.0, b, m, base), base);
  }
  const Berm b{0.6, -0.1, 0.1, 0.04, 0.01};
  EXPECT_EQ(bermlevel(m - 1, b, m, base), base);
  EXPECT_EQ(bermlevel(1.0, b, m, base), -0.1);
}

TEST(BrondelaBerm, ClipRecomputesTheAreaOfThePolyline) {
  const double m = -0.189, base = -0.3;
  Berm b{0.6, -0.1, 0.1, 0.04, 0.01};
  bermclip(b, 5.0, 0.0, 0.1, m, base);  // window away from the polyline: no clipping
  std::array<double, 4> X{}, Y{};
  bermshape(X, Y, b, m, base);
  // Area from level 0 minus the base strip gives the area above the base.
  // The record's polyline is rebuilt from its shape ratios, closely but not
  // exactly the clipped one.
  EXPECT_NEAR(bermarea(b, m, base, X[3]) - base * (X[3] - X[0]), b[AR], 1e-6 * b[AR]);
  EXPECT_EQ(b[ZX], Y[3]);
}

TEST(BrondelaBerm, GrowthNeedsThePipeBeyondTheBerm) {
  const Soil s = make_soil(clay(), kD);
  Berm b{0.1, -0.25, 0.01, 0.001, 0.001};
  const Berm before = b;
  bermgrow(b, 0.05, 0.05, -0.2, 0.0, 0.3, -0.3, s);
  EXPECT_EQ(b, before);
  bermgrow(b, 0.3, 0.6, -0.2, 0.0, 0.3, -0.3, s);
  EXPECT_GT(b[XX], before[XX]);
  EXPECT_GT(b[AR], before[AR]);
}

TEST(BrondelaLateral, PeakShapeAndPeakForce) {
  EXPECT_NEAR(peakshape(1.5461), 1.1717, 1e-6);
  EXPECT_EQ(peakshape(1.5461 * 5.3), 0.0);
  EXPECT_NEAR(peakshape(1.5461 * 5.2029), 0.0, 1e-300);
  // For x >= 3.65 and v >= 0 the peak is f0 alone.
  EXPECT_NEAR(peakforce(4.0, 0.5), std::min(1.124 * (1 - 1 / 81.0) + 2.743 * 4, 11.12), 1e-5);
}

TEST(BrondelaLateral, BermCurveIsContinuousAtThePeakAndDecaysToFriction) {
  const Soil s = make_soil(clay(), kD);
  const double x = 0.3, TR = -0.3, v = 0.5, vb = 1.0;
  const double sd = peakdist(x, vb);
  auto H = [&](double t) {
    double h = 0, dh = 0;
    bermforce(h, dh, t, x, TR, v, vb, s);
    return h;
  };
  EXPECT_NEAR(H(sd - 1e-9), H(sd), 1e-7);
  EXPECT_NEAR(H(sd), peakforce(x, vb), 1e-12);
  double veq = 0, xr = 0;
  eqdepth(veq, xr, vb, x, s);
  EXPECT_NEAR(H(sd + 1e4), f32(0.44f) * veq, 1e-6);
  for (double at : {sd - 0.05, sd + 0.2, sd + 2.0}) {
    double h = 0, dh = 0;
    bermforce(h, dh, at, x, TR, v, vb, s);
    EXPECT_NEAR(dh, slope(H, at, 1e-6), 1e-4 * (1 + std::abs(dh))) << at;
  }
}

TEST(BrondelaUplift, RateAndConsolidationFactorsStartFromZero) {
  // At the threshold rate the rate factor is 0 to single precision.
  EXPECT_NEAR(1 + f32(0.4f) * std::log10(f32(10.16f) * f32(0.000311248f)), 0.0, 1e-6);
  EXPECT_NEAR(1 - f32(0.14f) * std::log10(f32(13894953.0f)), 0.0, 1e-6);
}

TEST(BrondelaUplift, TensionCurveIsContinuousAtItsBreakpoints) {
  SOILPA p = clay();
  const Soil s = make_soil(p, kD);
  const double zb = -0.3;
  double nb = 0, dnb = 0;
  vcap(nb, dnb, 0.3, s);
  const double S = f32(1.3f) * nb, L = std::log10(4 * 0.3 + 1);
  // A slow rising pipe that starts at the contact level with full capacity
  // follows the curve: tension at u just below and above each breakpoint.
  for (double X : {f32(0.005f) * S, (f32(0.007f) * 0.3 + f32(0.017f)) * S, f32(0.072f) * L * S}) {
    auto tension = [&](double u) {
      Uplift U{0, 10.0, zb, 1e9, 100.0, 0.0, 1e9};  // large stored tension: the curve caps
      double N = 0, dN = 0, c = 0;
      int iv = 0;
      upliftforce(N, dN, c, iv, U, zb + u, 0.0, 1.0, zb + u - 1e-6, zb, s);
      return -N;
    };
    EXPECT_NEAR(tension(X - 1e-10), tension(X + 1e-10), 1e-6 * (1 + tension(X))) << X;
  }
}

// One pipeforce evaluation from a stored state, returning V.
struct Eval {
  double V = 0, KV = 0, CV = 0, H = 0, KH = 0;
  int IVERT = 0, ILAT = 0;
};
Eval run(State& st, double Y, double Z, double YP, double ZP, double T = 0,
         const SOILPA& p = clay()) {
  Eval e;
  pipeforce(e.V, e.KV, e.CV, e.H, e.KH, e.IVERT, e.ILAT, st, Y, Z, 0.0, T, YP, ZP, p, kD);
  return e;
}

// The interface's initial state of a point at v = 0 without trench: walls at
// v, side origins and berm abscissae far out, uninitialised uplift record.
State fresh() {
  State st;
  st.YL = 0;
  st.YR = 0;
  st.code = -2;
  st.XEL = st.XER = -1.7976931348623156e306;
  st.left[XX] = st.right[XX] = -1.7976931348623156e306;
  st.urec[NT] = -1;
  stateinit(st.urec, 0, 0, clay(), kD);
  return st;
}

// A pipe beside the remembered trench takes the first-contact branch.
constexpr double kAside = 2 * kD;

TEST(BrondelaPipeforce, AboveTheSeafloorLeavesTheState) {
  State st = fresh();
  st.TD = 0.2;
  st.left = {0.1, -0.1, 0.01, 0.0, 0.0};
  st.code = 0;
  const State before = st;
  const Eval e = run(st, 0.0, 0.01, 0.0, 0.0);
  EXPECT_EQ(e.V, 0.0);
  EXPECT_EQ(e.H, 0.0);
  EXPECT_EQ(st.code, -2);
  EXPECT_EQ(st.TD, before.TD);
  EXPECT_EQ(st.left, before.left);
  EXPECT_EQ(st.urec, before.urec);
}

TEST(BrondelaPipeforce, TouchdownAtZeroGivesNoForce) {
  State st = fresh();
  const Eval e = run(st, kAside, 0.0, kAside, 0.0);
  EXPECT_EQ(e.V, 0.0);
  EXPECT_EQ(st.code, -2);
}

TEST(BrondelaPipeforce, FirstContactStiffnessMatchesDifferences) {
  // Elastic part of the first-contact branch: V = su(w) 26.31579 (w/D) D,
  // below the capacity for a low strength ratio su/((WS + WW) D).
  SOILPA weak = clay();
  weak.WW = 200000;
  for (double w : {1e-4, 5e-4}) {
    auto V = [&](double ww) {
      State st = fresh();
      return run(st, kAside, -ww, kAside, 0.0, 0.0, weak).V;
    };
    State st = fresh();
    const Eval e = run(st, kAside, -w, kAside, 0.0, 0.0, weak);
    const Soil sw = make_soil(weak, kD);
    EXPECT_NEAR(e.V, su(-w, sw) * f32(26.31579f) * w, 1e-12);
    EXPECT_EQ(st.code, 2);
    EXPECT_NEAR(e.KV, slope(V, w, 1e-7), 1e-6 * e.KV) << w;
  }
  // Deeper, the capacity governs and the slope is the capacity's.
  State st = fresh();
  const Eval e = run(st, kAside, -0.2, kAside, 0.0);
  const Soil s = make_soil(clay(), kD);
  double n = 0, dn = 0;
  vcap(n, dn, 0.4, s);
  EXPECT_NEAR(e.V, su(-0.2, s) * n * kD, 1e-9 * e.V);
  EXPECT_NEAR(e.KV, dn * su(-0.2, s) + 0.5 * 1500 * kD * n, 1e-9 * e.KV);
}

TEST(BrondelaPipeforce, ScriptedLoadPathKeepsTheTrenchGrowing) {
  State st = fresh();
  double yp = 0, zp = 0, td = 0;
  std::vector<std::pair<double, double>> path;
  for (int i = 1; i <= 10; ++i) path.emplace_back(0.0, -0.02 * kD * i);   // penetrate
  for (int i = 1; i <= 10; ++i) path.emplace_back(0.1 * kD * i, -0.2 * kD);  // lateral +1 D
  for (int i = 1; i <= 20; ++i) path.emplace_back(kD - 0.1 * kD * i, -0.2 * kD);  // to -1 D
  for (int i = 1; i <= 10; ++i) path.emplace_back(-kD, -0.2 * kD + 0.03 * kD * i);  // uplift
  double t = 0;
  for (const auto& [y, z] : path) {
    t += 1.0;
    const Eval e = run(st, y, z, yp, zp, t);
    ASSERT_TRUE(std::isfinite(e.V) && std::isfinite(e.H) && std::isfinite(e.KV))
        << y << " " << z;
    EXPECT_GE(st.TD, td - 1e-12) << y << " " << z;
    td = st.TD;
    yp = y;
    zp = z;
  }
  EXPECT_GT(st.TD, 0.0);
}

TEST(BrondelaRecords, StateTravelsThroughThePointRecord) {
  State st = fresh();
  st.YL = -0.1;
  st.YR = 0.2;
  st.Y0 = 0.05;
  st.KLAT = 1234.5;
  st.TD = 0.25;
  st.XEL = -0.05;
  st.KEL = 3;
  st.XER = -0.07;
  st.KER = 4;
  st.code = -1;
  st.left = {1, 2, 3, 4, 5};
  st.right = {6, 7, 8, 9, 10};
  st.urec = {11, 12, 13, 14, 15, 16, 17};
  std::vector<double> R(42, 0.0);
  stateout(R, st, kD);
  EXPECT_EQ(R[0], 1234.5);
  EXPECT_EQ(R[6], -0.25 * kD);
  EXPECT_EQ(R[20], -1.0);
  EXPECT_EQ(R[25], 1.0);
  EXPECT_EQ(R[41], 17.0);
  const State back = statein(R, kD);
  EXPECT_EQ(back.code, st.code);
  EXPECT_DOUBLE_EQ(back.TD, st.TD);
  EXPECT_EQ(back.left, st.left);
  EXPECT_EQ(back.right, st.right);
  EXPECT_EQ(back.urec, st.urec);
  EXPECT_EQ(back.Y0, st.Y0);
}

TEST(BrondelaRecords, StateinitCapacities) {
  SOILPA p = clay();
  const Soil s = make_soil(p, kD);
  Uplift U{};
  U[NT] = -1;
  stateinit(U, 0, 0.2, p, kD);
  double n01 = 0, n02 = 0, d = 0;
  vcap(n01, d, 0.1, s);
  vcap(n02, d, 0.2, s);
  EXPECT_EQ(U[NCAP], n01);
  EXPECT_EQ(U[NMIN], n02);
  EXPECT_EQ(U[TCON], kD * kD * p.CC);
  EXPECT_EQ(U[ZREF], -0.2);
  EXPECT_EQ(U[NT], 0.0);
  p.ISU = 0;
  stateinit(U, 0, 0.2, p, kD);
  EXPECT_EQ(U[NCAP], 0.0);
  EXPECT_EQ(U[NMIN], 0.0);
  EXPECT_EQ(U[TCON], 0.0);
}

TEST(BrondelaDump, NamelistItemsMatchGfortran) {
  // Lines written by gfortran 12 for the same values (WRITE(6, NML=IA)).
  struct Case {
    const char* name;
    double v;
    const char* line;
  };
  for (const Case& c : {
           Case{"X", -0.35, " X=-0.34999999999999998     ,"},
           Case{"Z", 123456789.0, " Z=  123456789.00000000     ,"},
           Case{"SHP%AR", 1.5e-3, " SHP%AR=  1.5000000000000000E-003,"},
           Case{"SHP%AX", -12345.678, " SHP%AX= -12345.678000000000     ,"},
           Case{"A", 0.1, " A= 0.10000000000000001     ,"},
           Case{"C", 1e17, " C=  1.0000000000000000E+017,"},
           Case{"E", 99999999999999999.0, " E=  1.0000000000000000E+017,"},
           Case{"F", -1e-5, " F= -1.0000000000000001E-005,"},
           Case{"G", 1e100, " G=  1.0000000000000000E+100,"},
           Case{"H", -123.0, " H= -123.00000000000000     ,"},
           Case{"R", 0.09999999999999999, " R=  9.9999999999999992E-002,"},
           Case{"WW", 0.0, " WW=  0.0000000000000000     ,"},
           Case{"P", std::nan(""), " P=                      NaN,"},
           Case{"Q", HUGE_VAL, " Q=                 Infinity,"},
       }) {
    EXPECT_EQ(namelist_real(c.name, c.v), c.line);
  }
  EXPECT_EQ(namelist_int("I", -5), " I=-5         ,");
  EXPECT_EQ(namelist_int("J", 2147483647), " J=2147483647 ,");
  EXPECT_EQ(namelist_int("K", -2147483647), " K=-2147483647,");
}

TEST(BrondelaDeathTest, NonConvergingIterationEndsTheRunWithTheDump) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Soil s = make_soil(clay(), kD);
  EXPECT_EXIT(
      {
        set_message_unit(kUnitStderr);
        fv0x(0.5, std::nan(""), 0.3, -0.3, s);
      },
      ::testing::ExitedWithCode(1),
      "\\*\\*\\* Error in module BRONDELA \\*\\*\\*\nUnexpected error, consult program "
      "responsible!\nMessage: fv0x: Max number of iterations exceeded\n&IA\n FV= "
      "0.50000000000000000     ,\n Z=                      NaN,\n(.|\n)* SOILPA%ISU=1          ,\n "
      "DP= 0.50000000000000000     ,\n /");
}

}  // namespace
}  // namespace tendra::brondela
