// Catenary element and segment equations against closed forms evaluated in
// double: the elastic catenary, the symmetric catenary chord by numerical
// integration, the moment balance of a rigid bar, force vector sums, the
// inextensible catenary marched node by node and the straight free end in
// a uniform current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_elements.h"

namespace tendra::test::catenary_elements_test {
namespace {

// Checks the element and segment routines of the catenary solvers against results computed here in
// double precision. CATELA and CATEL1 solve one element, STIFEL a rigid bar, ADDBUO a point load,
// ENDEL1 a free end, and CATSG2 marches a segment node by node. Angles are measured from the +z
// axis, so a step of length s moves x by s*sin and z by s*cos. Node coordinates are stored in
// threes, with x first and z third. Negative status values are failures and 1 is a warning;
// printed messages go to kUnit, where UnitCapture collects them.
constexpr double kPi = 3.14159265358979323846;
constexpr float kDeg = static_cast<float>(kPi / 180.0);
constexpr int kUnit = 79;
// Passed for array arguments for which a case has no data, such as current levels in still water
// or under a uniform current.
const std::vector<float> kNone(2, 0.0F);

// ---------------------------------------------------------------- CATELA

struct ElasticCase {
  const char* name;
  // H and V1 are the force components at the first end, q the load per unstretched length, S that
  // length and EA the axial stiffness. A negative H with a negative V1 makes the element rise
  // toward +x.
  double H, V1, q, S, EA;
};

// The classical elastic catenary: with the vertical force Vt(s) = -V1 + q*s
// carried along the element and T = sqrt(H^2 + Vt^2),
//   DX = -H*S/EA - (H/q)*(asinh(V2/|H|) - asinh(-V1/|H|)),
//   DZ = (T2 - T1)/q + S*(V2 - V1)/(2*EA),
// the straight element for q = 0, DX = 0 for H = 0.
void elastic_catenary(const ElasticCase& c, double& T1, double& T2, double& V2, double& DX,
                      double& DZ) {
  // V1 is minus the vertical force carried at the start, so with V1 = 200, q = 10 and S = 30 the
  // carried force runs from -200 to V2 = 100 and passes zero, the lowest point, at s = 20.
  V2 = c.q * c.S - c.V1;
  T1 = std::hypot(c.H, c.V1);
  T2 = std::hypot(c.H, V2);
  // The general form divides by q. Without load the tension is constant and the element is
  // straight: H = -60, V1 = -80 gives T1 = 100, and with S = 10 and EA = 1e4 the stretched length
  // 10.1 splits into DX = 6.06 and DZ = 8.08.
  if (c.q == 0.0) {
    const double stretch = c.S * (1.0 + T1 / c.EA);
    DX = -c.H / T1 * stretch;
    DZ = -c.V1 / T1 * stretch;
    return;
  }
  // H = 0 is split off because the asinh arguments divide by |H|; a vertical element has no
  // horizontal extent.
  DX = c.H == 0.0 ? 0.0
                  : -c.H * c.S / c.EA - (c.H / c.q) * (std::asinh(V2 / std::fabs(c.H)) -
                                                      std::asinh(-c.V1 / std::fabs(c.H)));
  DZ = (T2 - T1) / c.q + c.S * (V2 - c.V1) / (2.0 * c.EA);
}

TEST(CatenaryElastic, AgreesWithTheClosedFormToSinglePrecision) {
  // The rows cover both signs of H and q, a vertical force that changes sign inside the element,
  // and the limits q = 0 and H = 0. The load 0.001 sits close to the q = 0 limit, where (T2 -
  // T1)/q becomes a small difference divided by a small number.
  const ElasticCase cases[] = {
      {"rising toward +x", -100, -50, 10, 20, 1e6},
      {"rising toward -x", 100, -50, 10, 20, 1e6},
      {"through the lowest point", -100, 200, 10, 30, 1e6},
      {"buoyant, negative load", -100, -50, -10, 20, 1e6},
      {"negative load through the highest point", 80, -150, -12, 25, 1e5},
      {"no load", -60, -80, 0, 10, 1e4},
      {"nearly straight", -60, -80, 0.001, 10, 1e4},
      {"vertical, H = 0", 0, -100, 10, 5, 1e5},
      {"steep down to steep up (first form of Q)", 10, 500, 1, 1000, 1e7},
      {"soft axial stiffness", -100, -50, 10, 20, 1e3},
      {"heavy and long", -1e3, -1e4, 50, 100, 1e7},
  };
  for (const ElasticCase& c : cases) {
    SCOPED_TRACE(c.name);
    double T1, T2, V2, DX, DZ;
    elastic_catenary(c, T1, T2, V2, DX, DZ);
    float t1 = 0, t2 = 0, h2 = 0, v2 = 0, dx = 0, dz = 0;
    CATELA(t1, static_cast<float>(c.H), static_cast<float>(c.V1), static_cast<float>(c.q),
           static_cast<float>(c.S), static_cast<float>(c.EA), t2, h2, v2, dx, dz);
    // Errors are measured against the chord, not against each component, since DX is zero for the
    // vertical element and a relative tolerance would vanish there.
    const double chord = std::hypot(DX, DZ);
    EXPECT_NEAR(dx, DX, 1e-5 * chord);
    EXPECT_NEAR(dz, DZ, 1e-5 * chord);
    EXPECT_NEAR(t1, T1, 1e-6 * T1);
    EXPECT_NEAR(t2, T2, 1e-6 * T2);
    // The load is vertical, so the horizontal end forces are equal and opposite. The exact
    // comparison holds because only a sign changes.
    EXPECT_EQ(h2, static_cast<float>(-c.H));
    EXPECT_NEAR(v2, V2, 1e-6 * T2);
  }
}

// ---------------------------------------------------------------- CATEL1

// Span of a symmetric catenary of arc length l under the load q across its
// chord with the tension H0 at its middle, by Simpson's rule in double.
double symmetric_span(double H0, double q, double l) {
  // Simpson's rule needs an even number of intervals. The weights below are 1 at both ends, 4 at
  // odd points and 2 at the even points between.
  const int n = 2000;
  const double h = l / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double s = -l / 2 + i * h;
    // The cosine of the slope at arc s from the middle: horizontal tension H0 over total tension.
    // Integrated along the arc it gives the span.
    const double f = H0 / std::hypot(H0, q * s);
    sum += f * (i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
  }
  return sum * h / 3.0;
}

TEST(CatenaryElementEquilibrium, ChordOfTheSymmetricCatenary) {
  struct Case {
    float T, S, QNW, EA;
    int ichord;
  };
  const Case cases[] = {
      {100, 10, 5, 1e9F, 1},    // h/T = 0.25: exact chord
      {100, 10, 5, 1e4F, 1},    // with stretch
      {100, 10, 0.015F, 1e9F, 1},  // h/T just below 0.001: series
      {100, 10, 0.5F, 1e9F, 0},   // series asked for
  };
  for (const Case& c : cases) {
    float chord = 0, psi = 0, phi2 = 0, t2 = 0, x2 = -1, z2 = -1;
    int ierr = 5;
    const float phi1 = 30 * kDeg;
    CATEL1(phi1, c.T, 1.0F, 2.0F, c.S, 0.0F, c.QNW, 0.0F, 1, c.EA, kNone, kNone, 1, c.ichord,
           chord, psi, phi2, t2, x2, z2, 0, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // Stretch lengthens the arc and thins the load by the same factor, so the total load is kept:
    // with EA = 1e4, E = 1.01, l = 10.1 and q = 5/1.01, and q*l is still 50.
    const double E = 1.0 + c.T / c.EA;
    const double l = E * c.S;
    const double q = c.QNW / E;
    const double span = symmetric_span(c.T, q, l);
    // The series is held to the tighter tolerance only where h/T is below 0.001. Asked for at h/T
    // = 0.025, it is allowed five times the error.
    const double tol = c.ichord == 1 || c.QNW * c.S / (2 * c.T) < 0.001 ? 2e-6 : 1e-5;
    EXPECT_NEAR(chord, span, tol * l) << c.QNW;
    // The tangents lean by the same angle on both sides of the chord.
    const double alpha = std::asin(c.QNW * c.S / 2 / c.T);
    // With h/T = 0.25 alpha is 14.48 degrees, so a start tangent of 30 gives a chord at 15.52 and
    // an end tangent at 1.04.
    EXPECT_NEAR(psi, phi1 - alpha, 1e-6);
    EXPECT_NEAR(phi2, phi1 - 2 * alpha, 1e-6);
    EXPECT_FLOAT_EQ(t2, c.T);
    EXPECT_NEAR(x2, 1.0 + span * std::sin(phi1 - alpha), 2e-5 * l);
    EXPECT_NEAR(z2, 2.0 + span * std::cos(phi1 - alpha), 2e-5 * l);
  }
}

TEST(CatenaryElementEquilibrium, SoftFailuresPrintOnlyOnRequest) {
  struct Case {
    float T1, QT, QNW;
    int ipri, status;
    std::size_t lines;
  };
  // The status must not depend on ipri; only the printing does. The last column is the least
  // number of lines expected, and 0 means that nothing at all may be written.
  const Case cases[] = {
      {0.0F, 0.0F, 1.0F, 0, -10, 0},   // no tension
      {10.0F, 2.0F, 1.0F, 0, -10, 0},  // T2 = 10 - 2*5 = 0
      {10.0F, 2.0F, 1.0F, 1, -10, 8},
      {10.0F, 0.0F, 5.0F, 0, -11, 0},  // h = 12.5 > T1
      {10.0F, 0.0F, 5.0F, 1, -11, 13},
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    float chord = 0, psi = 0, phi2 = 0, t2 = 0, x2 = 0, z2 = 0;
    int ierr = 0;
    CATEL1(0.0F, c.T1, 0, 0, 5.0F, c.QT, c.QNW, 0.0F, 1, 1e6F, kNone, kNone, 1, 1, chord, psi,
           phi2, t2, x2, z2, c.ipri, kUnit, ierr);
    EXPECT_EQ(ierr, c.status);
    const std::vector<std::string> lines = out.lines();
    if (c.lines == 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      // The error-stack block, then the message of the failure.
      ASSERT_GE(lines.size(), c.lines);
      const std::string head = c.status == -10 ? "       TOO LOW TENSION "
                                               : "       ELEMENT DEFORMATION LIMIT EXEEDED";
      // The position is counted from the end, because the length of the error-stack block in front
      // is not fixed here. The heading is the third of the last c.lines lines.
      EXPECT_EQ(lines[lines.size() - c.lines + 2], head);
      EXPECT_EQ(lines.back(), c.status == -10 ? "       QT    = 0.2000E+01"
                                              : "       SINALF= 0.1250E+01");
    }
  }
}

// ------------------------------------------------------------- STIFEL

TEST(StiffSegment, AngleBalancesTheMomentsAndForcesSumAsVectors) {
  struct Case {
    float T1, AT1, Ws, L;
    int nsel;
  };
  const Case cases[] = {
      {1000, 20 * kDeg, 10, 20, 4},
      {500, -30 * kDeg, 5, 10, 1},
      {800, 170 * kDeg, -4, 15, 3},  // buoyant, hanging down
      {300, 0.0F, 10, 12, 2},        // vertical pull: vertical bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.AT1 / kDeg);
    // The first two entries are weight and buoyancy, so their difference is Ws. The drag entries
    // are nonzero on purpose: the expected balance has no drag term, so they must have no effect
    // without current.
    const std::vector<float> load = {c.Ws + 2.0F, 2.0F, 0.7F, 0.3F};
    std::vector<float> coor(3 * (c.nsel + 1), 0.0F), tens(c.nsel + 1, 0.0F);
    coor[0] = 3.0F;
    coor[2] = -50.0F;
    tens[0] = c.T1;
    // Moments about the far end: the start force acts with its full value and the distributed
    // weight with half. For T1 = 1000 at 20 degrees, Ws = 10 and L = 20 the components are 342.0
    // and 939.7 + 100, which puts the bar at 18.2 degrees.
    const double balance =
        std::atan2(c.T1 * std::sin(c.AT1), c.T1 * std::cos(c.AT1) + c.Ws * c.L / 2.0);
    // Starting 0.3 rad away from the answer makes the iteration do real work; starting on it would
    // let a routine that returns its input pass.
    float alf = static_cast<float>(balance) + 0.3F, phi2 = 0, dalf = 0;
    int nit = 0, ierr = 5;
    STIFEL(load, coor, tens, c.AT1, c.L, 1e-6F * kDeg, 100, 0, c.nsel, kNone, kNone, 1, alf, phi2,
           nit, dalf, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(alf, balance, 2e-6);
    // The far-end force is the start force plus the weight carried.
    const double fx = c.T1 * std::sin(c.AT1), fz = c.T1 * std::cos(c.AT1) + c.Ws * c.L;
    EXPECT_NEAR(tens[c.nsel], std::hypot(fx, fz), 2e-5 * c.T1);
    EXPECT_NEAR(phi2, std::atan2(fx, fz), 2e-5);
    for (int i = 1; i <= c.nsel; ++i) {
      const double s = c.L * i / c.nsel;
      EXPECT_NEAR(coor[3 * i], 3.0 + s * std::sin(balance), 1e-4);
      EXPECT_NEAR(coor[3 * i + 2], -50.0 + s * std::cos(balance), 1e-4);
    }
  }
}

TEST(StiffSegment, IterationLimitIsAWarningThatWritesNothing) {
  const std::vector<float> load = {12.0F, 2.0F, 0.0F, 0.0F};
  std::vector<float> coor(9, 7.0F), tens = {1000.0F, 7.0F, 7.0F};
  // The balance lies near 0.318 rad, so a single iteration from 0.5 cannot settle. The 7.0 values
  // mark outputs that must come back untouched.
  float alf = 0.5F, phi2 = 7.0F, dalf = 0;
  int nit = 0, ierr = 0;
  UnitCapture out(kUnit);
  STIFEL(load, coor, tens, 20 * kDeg, 20.0F, 1e-6F * kDeg, 1, 0, 2, kNone, kNone, 1, alf, phi2,
         nit, dalf, 0, kUnit, ierr);
  // The status is positive, so a caller that tests only for negative values would go on with the
  // old angle and unfilled nodes.
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(nit, 1);
  EXPECT_EQ(alf, 0.5F);
  EXPECT_EQ(phi2, 7.0F);
  EXPECT_EQ(tens, (std::vector<float>{1000.0F, 7.0F, 7.0F}));
  EXPECT_EQ(coor, std::vector<float>(9, 7.0F));
  const std::vector<std::string> lines = out.lines();
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[lines.size() - 3], "   Max no of iterations MAXINT =     1");
}

// ------------------------------------------------------------- ADDBUO

TEST(PointLoad, TensionVectorMinusTheAppliedForce) {
  struct Case {
    const char* name;
    float z;
    int idrag;
    float adrag;
    double wb, v;
  };
  // Weight 50 and buoyancy 20 give 30 in water, the wb of the submerged cases. The drag factors
  // are 3 across the axis and 1.5 along it.
  const std::vector<float> pload = {50.0F, 20.0F, 3.0F, 1.5F};
  const std::vector<float> vcur = {0.8F};
  const Case cases[] = {
      {"submerged, horizontal drag", -10.0F, 1, 0.0F, 30.0, 0.8},
      {"submerged, drag across and along an axis", -10.0F, 0, 35 * kDeg, 30.0, 0.8},
      {"in air: weight in air, no current", 5.0F, 0, 35 * kDeg, 50.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float T = 400.0F, phi = -120 * kDeg;
    int ierr = 5;
    ADDBUO(pload, vcur, kNone, 1, c.z, c.idrag, T, phi, c.adrag, 0, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    double Fx = 0, Fz = 0;
    // With idrag = 1 only the fourth entry acts, on the horizontal velocity: 1.5 * 0.8 * 0.8 =
    // 0.96. Otherwise the velocity is split along and across the axis at adrag, each part is
    // squared with its sign kept, and the two drag forces are added as vectors. The drag then has
    // a vertical part although the current is horizontal.
    if (c.idrag == 1) {
      Fx = 1.5 * c.v * std::fabs(c.v);
    } else {
      const double ax = std::sin(c.adrag), az = std::cos(c.adrag);   // axis
      const double nx = std::cos(c.adrag), nz = -std::sin(c.adrag);  // normal
      const double va = c.v * ax, vn = c.v * nx;
      Fx = 1.5 * std::fabs(va) * va * ax + 3.0 * std::fabs(vn) * vn * nx;
      Fz = 1.5 * std::fabs(va) * va * az + 3.0 * std::fabs(vn) * vn * nz;
    }
    const double tx = 400.0 * std::sin(-120 * kPi / 180) - Fx;
    // The submerged weight pulls down, toward -z, so subtracting it from the tension vector adds
    // wb to the z component.
    const double tz = 400.0 * std::cos(-120 * kPi / 180) - Fz + c.wb;
    EXPECT_NEAR(T, std::hypot(tx, tz), 1e-4);
    EXPECT_NEAR(phi, std::atan2(tx, tz), 1e-6);
  }
  // A tension that is not positive is rejected with the same -10 that CATEL1 gives.
  float T = -1.0F, phi = 0.0F;
  int ierr = 0;
  ADDBUO(pload, vcur, kNone, 1, -1.0F, 1, T, phi, 0.0F, 0, kUnit, ierr);
  EXPECT_EQ(ierr, -10);
}

// ------------------------------------------------------------- ENDEL1

TEST(FreeEnd, StraightInTheDirectionOfZeroNormalLoad) {
  struct Case {
    const char* name;
    float W, B, v;
    int idir;
  };
  const Case cases[] = {
      {"heavy, still water: up", 30, 10, 0.0F, 1},
      {"buoyant, still water: down", 10, 30, 0.0F, 1},
      {"heavy in +x current", 30, 10, 1.2F, 1},
      {"heavy in -x current", 30, 10, -1.2F, 1},
      {"buoyant in +x current", 10, 30, 1.2F, 1},
      {"heavy, marched from the upper node", 30, 10, 0.8F, -1},
  };
  // With DT = 0 the drag acts across the line only, so one angle balances the normal load at each
  // point and the free end is straight.
  const float DN = 40.0F, DT = 0.0F, S = 2.5F;
  const int nsel = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> load = {c.W, c.B, DN, DT};
    const std::vector<float> vcur = {c.v};
    std::vector<float> coor(3 * (nsel + 1), 0.0F), tens(nsel + 1, -1.0F);
    // The free end is the node the march starts from: node 0 going up the numbering, node nsel
    // going down it.
    const int nf = c.idir == -1 ? nsel : 0;
    coor[3 * nf] = 5.0F;
    coor[3 * nf + 2] = -80.0F;
    float phi = 99.0F;
    int ierr = 5;
    ENDEL1(load, coor, S * nsel, nsel, c.v == 0.0F ? 0 : 1, c.idir, vcur, kNone, tens, phi, 1e9F,
           kNone, kNone, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    const double Ws = c.W - c.B;
    // Normal load per length: weight Ws*sin(phi) against drag DN*(v cos)^2
    // toward +x, i.e. along the normal (cos, -sin) with the sign of v.
    const double s = std::sin(phi), co = std::cos(phi);
    const double vn = c.v * co;
    // For Ws = 20, DN = 40 and v = 1.2 this gives 57.6*cos^2 = -20*sin, hence sin(phi) = -0.841
    // and phi about -57.3 degrees.
    EXPECT_NEAR(Ws * s + DN * std::fabs(vn) * vn, 0.0, 1e-4 * std::fabs(Ws));
    if (c.v == 0.0F) {
      EXPECT_NEAR(phi, Ws > 0 ? 0.0 : kPi, 1e-7);
    } else {
      // The angle points away from the free end, so a line leaning toward -x from there leaves the
      // free end on the +x side, where a +x current carries it.
      EXPECT_LT(std::sin(phi) * c.v, 0.0F) << "the free end lies downstream";
    }
    for (int k = 1; k <= nsel; ++k) {
      const int n = nf + c.idir * k;
      // Tension builds up from zero by the weight component along the line, S*|Ws*cos(phi)| for
      // each element.
      EXPECT_NEAR(tens[n], k * S * std::fabs(Ws * co), 1e-4 * k * S * std::fabs(Ws));
      EXPECT_NEAR(coor[3 * n], 5.0 + k * S * s, 1e-5);
      EXPECT_NEAR(coor[3 * n + 2], -80.0 + k * S * co, 1e-5);
    }
    // The array starts at -1, so the zero at the free end must have been written by ENDEL1.
    EXPECT_EQ(tens[nf], 0.0F);
  }
}

// ------------------------------------------------------------- CATSG2

// The inextensible catenary from its lowest point (0, 0) with horizontal
// tension H and weight w per length: arc s gives x = (H/w) asinh(ws/H),
// z = (H/w)(sqrt(1 + (ws/H)^2) - 1), T = sqrt(H^2 + (ws)^2).
struct Catenary {
  double H, w;
  double x(double s) const { return H / w * std::asinh(w * s / H); }
  double z(double s) const { return H / w * (std::hypot(1.0, w * s / H) - 1.0); }
  double T(double s) const { return std::hypot(H, w * s); }
};

TEST(SegmentMarch, FollowsTheInextensibleCatenaryBothWays) {
  const Catenary cat{2000.0, 40.0};
  const int nsel = 50;
  const float L = 300.0F;
  // Weight less buoyancy is 40, matching cat.w. The stiffness below is so large that stretch is
  // negligible and the inextensible form applies.
  const std::vector<float> load = {55.0F, 15.0F, 1.0F, 0.2F};
  const float ea = 1e12F;
  for (int idir : {1, -1}) {
    SCOPED_TRACE(idir);
    std::vector<float> coor(3 * (nsel + 1), 0.0F), tens(nsel + 1, 0.0F), phi(nsel + 1, 0.0F);
    float phi_start = 0;
    int n0 = 0;
    // Going up the numbering, the march leaves the lowest point horizontally with tension H. Going
    // down it, the march starts at the upper end with the closed-form position and tension there,
    // and its direction points back along the line, hence the two minus signs.
    if (idir == 1) {
      tens[0] = static_cast<float>(cat.H);
      phi_start = static_cast<float>(kPi / 2);
    } else {
      n0 = nsel;
      coor[3 * n0] = static_cast<float>(cat.x(L));
      coor[3 * n0 + 2] = static_cast<float>(cat.z(L));
      tens[n0] = static_cast<float>(cat.T(L));
      phi_start = static_cast<float>(std::atan2(-cat.H, -cat.w * L));
    }
    float phi_end = 0;
    int noint = 0, ifail = 9, ierr = 5;
    CATSG2(load, 1, ea, kNone, kNone, L, nsel, 1000.0F, 0, kNone, kNone, phi_start, idir, noint, 0,
           2, 1, coor, tens, phi, phi_end, ifail, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(noint, 1);
    EXPECT_EQ(ifail, 0);
    for (int i = 0; i <= nsel; ++i) {
      const double s = L * i / nsel;
      EXPECT_NEAR(coor[3 * i], cat.x(s), 2e-5 * L) << i;
      EXPECT_NEAR(coor[3 * i + 2], cat.z(s), 2e-5 * L) << i;
      EXPECT_NEAR(tens[i], cat.T(s), 2e-5 * cat.H) << i;
      const double up = std::atan2(cat.H, cat.w * s);
      // Stored angles follow the direction of travel, so the return march differs by half a turn
      // and is wrapped before comparing.
      EXPECT_NEAR(phi[i], idir == 1 ? up : ANGWRP(static_cast<float>(up - kPi)), 2e-5) << i;
    }
    // The end angle belongs to the last node reached, which is node 0 on the way back.
    EXPECT_EQ(phi_end, phi[idir == 1 ? nsel : 0]);
  }
}

TEST(SegmentMarch, StraightLineInAUniformCurrentWithoutTangentialDrag) {
  // A free end followed by a marched segment: with DT = 0 every element
  // keeps the angle where normal drag balances normal submerged weight,
  // and the tension grows by S*Ws*cos(phi) per element.
  const float W = 30.0F, B = 12.0F, DN = 25.0F, v = 0.9F;
  const std::vector<float> load = {W, B, DN, 0.0F};
  const std::vector<float> vcur = {v};
  const int nsel = 20;
  const float S = 5.0F;
  std::vector<float> coor(3 * (nsel + 1), 0.0F), tens(nsel + 1, 0.0F), phi(nsel + 1, 0.0F);
  coor[2] = -400.0F;
  float phi_free = 0;
  int ierr = 5;
  ENDEL1(load, coor, S, 1, 1, 1, vcur, kNone, tens, phi_free, 1e12F, kNone, kNone, 1, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const double Ws = W - B;
  // Setting Ws*sin + DN*v^2*cos^2 = 0 gives a quadratic in sin with r = 18/40.5 = 0.444, hence sin
  // = -0.650 and an angle of about -40.5 degrees.
  const double r = Ws / (2.0 * v * v * DN);
  const double balance = -std::asin(std::sqrt(r * r + 1.0) - r);
  EXPECT_NEAR(phi_free, balance, 0.05 * kPi / 180);
  // Both element models start from the same free-end result. ENDEL1 is not called again, so the
  // march must leave its own start node as it found it.
  for (int model : {2, 1}) {
    SCOPED_TRACE(model);
    float phi_end = 0;
    int noint = 2, ifail = 0;
    // The spans skip the free-end node: node 0 of the marched segment is node 1 of the whole line,
    // which already holds the position and tension from ENDEL1. That leaves nsel - 1 elements to
    // march.
    CATSG2(load, 1, 1e12F, kNone, kNone, S * (nsel - 1), nsel - 1, 0.0F, 1, vcur, kNone, phi_free,
           1, noint, 0, model, 1, std::span<float>(coor).subspan(3), std::span<float>(tens).subspan(1),
           std::span<float>(phi).subspan(1), phi_end, ifail, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    for (int i = 1; i <= nsel; ++i) {
      EXPECT_NEAR(phi[i], balance, 0.05 * kPi / 180) << i;
      const double dx = coor[3 * i] - coor[0], dz = coor[3 * i + 2] - coor[2];
      EXPECT_NEAR(std::atan2(dx, dz), balance, 0.05 * kPi / 180) << i;
      EXPECT_NEAR(tens[i], i * S * Ws * std::cos(balance), 1e-4 * i * S * Ws) << i;
    }
  }
}

TEST(SegmentMarch, FailingElementIsTheFirstNodeOfTheFailedElementAndResetByBadInput) {
  // Marching down a heavy line with a current: the tension falls by W*S per
  // element and runs out in the second element.
  const std::vector<float> load = {10.0F, 0.0F, 1.0F, 0.0F};
  const std::vector<float> vcur = {0.5F};
  const int nsel = 4;
  std::vector<float> coor(3 * (nsel + 1), 0.0F), tens(nsel + 1, 0.0F), phi(nsel + 1, 0.0F);
  // Each element is 1.5 long and takes 15 of tension: 22.5 falls to 7.5 after the first, and the
  // second would need 15 more.
  tens[0] = 15.0F * 1.5F;  // 1.5 elements of weight
  float phi_end = 0;
  int noint = 1, ifail = 0, ierr = 0;
  {
    UnitCapture out(kUnit);
    CATSG2(load, 1, 1e9F, kNone, kNone, 6.0F, nsel, 100.0F, 1, vcur, kNone,
           static_cast<float>(kPi), 1, noint, 0, 1, 1, coor, tens, phi, phi_end, ifail, 0, kUnit,
           ierr);
    EXPECT_EQ(ierr, -10);
    // Nodes are numbered from 1 here, so the second element starts at node 2.
    EXPECT_EQ(ifail, 2);
    EXPECT_TRUE(out.lines().empty()) << "soft failure is silent without the print switch";
  }
  {
    // A segment length of zero is bad input. The call reuses ifail, still 2 from the march above,
    // to show that it is cleared, and the message appears although the print argument is 0.
    UnitCapture out(kUnit);
    CATSG2(load, 1, 1e9F, kNone, kNone, 0.0F, nsel, 100.0F, 1, vcur, kNone, 0.0F, 1, noint, 0, 1,
           1, coor, tens, phi, phi_end, ifail, 0, kUnit, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(ifail, 0) << "no element failed in this call";
    const std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 7U);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
              (std::vector<std::string>{"   IMPOSSIBLE INPUT DATA :", "",
                                        "   SSEG   = 0.0000E+00", "   NSEL   =     4",
                                        "   IEA    =     1", "   EA     = 0.1000E+10"}));
  }
}

TEST(SegmentMarch, ElementCrossingTheSurfaceCarriesTheSubmergedFractionOfBuoyancy) {
  // A vertical element from z = -1 up to z = +1 with the surface at 0 and a
  // current (so the fraction is used): half its buoyancy acts.
  const std::vector<float> load = {10.0F, 8.0F, 0.0F, 0.0F};
  // Both drag entries are zero, so the current brings in the submerged fraction without adding any
  // load.
  const std::vector<float> vcur = {0.3F};
  std::vector<float> coor = {0, 0, -1, 0, 0, 0}, tens = {100.0F, 0.0F}, phi(2, 0.0F);
  float phi_end = 0;
  int noint = 1, ifail = 0, ierr = 0;
  CATSG2(load, 1, 1e12F, kNone, kNone, 2.0F, 1, 0.0F, 1, vcur, kNone, 0.0F, 1, noint, 0, 2, 1, coor,
         tens, phi, phi_end, ifail, 1, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Net load per length is 10 - 0.5*8 = 6, so a length of 2 raises the tension from 100 to 112.
  // With full buoyancy it would reach only 104, and with none 120.
  EXPECT_NEAR(tens[1], 100.0 + 2.0 * (10.0 - 0.5 * 8.0), 1e-4);
  EXPECT_NEAR(coor[5], 1.0, 1e-5);
}

}  // namespace
}  // namespace tendra::test::catenary_elements_test
