// Catenary anchor lines: tension, angle and force read from characteristics
// that the test builds from the closed-form inextensible catenary, the
// range check and its message, breaking, the dynamic tension model against
// a fine-step integration of its damper, and the federation export of a
// body's lines, gathered and sent once by the last line.
#include "bodies/forces/catenary_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::catenary_lines_test {
namespace {

constexpr int kPrint = 85;

std::size_t sz(long long i) {
  return static_cast<std::size_t>(i);
}

// An inextensible chain of length L and weight w per length, lying on the
// sea floor from the anchor to its touchdown point: with a = H / w and the
// fairlead Z above the floor, the suspended length is s = sqrt(Z^2 + 2 a Z),
// the horizontal span X = L - s + a asinh(s / a), the fairlead tension
// T = H + w Z and the angle below the horizontal atan(s / a).
struct Chain {
  double L = 1000.0;
  double w = 1.0;

  double span(double a, double Z) const {
    const double s = std::sqrt(Z * Z + 2.0 * a * Z);
    return L - s + a * std::asinh(s / a);
  }
  // a for the span X at the height Z (X grows with a), by bisection.
  double parameter(double X, double Z) const {
    double lo = 1e-9, hi = (L * L - Z * Z) / (2.0 * Z);
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (span(mid, Z) < X ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  double tension(double X, double Z) const { return w * (parameter(X, Z) + Z); }
  double angle(double X, double Z) const {
    const double a = parameter(X, Z);
    return std::atan(std::sqrt(Z * Z + 2.0 * a * Z) / a);
  }
};

using Field = std::function<double(double, double)>;

// The records of a catenary line: its type, the anchor and fairlead (body
// axes), the distance grids and the four characteristics, the series
// stiffness K.
struct Line {
  std::vector<std::int32_t> k;
  std::vector<float> r;
  std::array<float, 10> work{};
  std::vector<float> profile;  // the profile table handed on to the export
};

Line make_line(int type, std::array<float, 3> anchor, std::array<float, 3> fairlead,
               const std::vector<double>& X, const std::vector<double>& Z, const Field& T,
               const Field& phi, const Field& C = nullptr, const Field& R = nullptr,
               float K = 0.0F) {
  const int NX = static_cast<int>(X.size()), NZ = static_cast<int>(Z.size());
  const int A = NX * NZ;
  Line line;
  line.k.assign(20, 0);
  line.k[0] = type;
  line.k[2] = 1;
  line.k[3] = NX;
  line.k[4] = NZ;
  line.k[15] = 1;  // profile switch (words 10 and 12 are 0): a profile exists
  line.r.assign(sz(15 + NX + NZ + 4 * A), 0.0F);
  for (int i = 0; i < 3; ++i) {
    line.r[sz(8 + i)] = fairlead[sz(i)];
    line.r[sz(11 + i)] = anchor[sz(i)];
  }
  for (int i = 0; i < NX; ++i) line.r[sz(14 + i)] = static_cast<float>(X[sz(i)]);
  for (int j = 0; j < NZ; ++j) line.r[sz(14 + NX + j)] = static_cast<float>(Z[sz(j)]);
  const int O = 15 + NX + NZ;
  for (int j = 0; j < NZ; ++j) {
    for (int i = 0; i < NX; ++i) {
      const std::size_t at = sz(O - 1 + i + NX * j);
      const double x = X[sz(i)], z = Z[sz(j)];
      line.r[at] = static_cast<float>(T(x, z));
      line.r[at + sz(A)] = C ? static_cast<float>(C(x, z)) : 0.0F;
      line.r[at + sz(2 * A)] = static_cast<float>(phi(x, z));
      line.r[at + sz(3 * A)] = R ? static_cast<float>(R(x, z)) : 0.0F;
    }
  }
  line.r[sz(O - 1 + 4 * A)] = K;
  return line;
}

std::vector<double> grid(double from, double to, double step) {
  std::vector<double> g;
  for (double v = from; v <= to + 1e-9; v += step) g.push_back(v);
  return g;
}

const Chain kChain;
const std::vector<double> kX = grid(905.0, 970.0, 5.0);
const std::vector<double> kZ = grid(100.0, 200.0, 10.0);

Line chain_line(int type, std::array<float, 3> anchor, std::array<float, 3> fairlead) {
  return make_line(
      type, anchor, fairlead, kX, kZ, [](double x, double z) { return kChain.tension(x, z); },
      [](double x, double z) { return kChain.angle(x, z); });
}

// A body state at (px, py, pz) with roll, pitch and heading.
struct Body {
  std::array<float, 12> S{};
  std::array<float, 9> G{};
  Body(double px, double py, double pz, double roll, double pitch, double heading) {
    S[0] = static_cast<float>(px);
    S[1] = static_cast<float>(py);
    S[2] = static_cast<float>(pz);
    const double c1 = std::cos(roll), s1 = std::sin(roll), c2 = std::cos(pitch),
                 s2 = std::sin(pitch), c3 = std::cos(heading), s3 = std::sin(heading);
    // Rz(heading) Ry(pitch) Rx(roll), by columns.
    const double R[9] = {c3 * c2,
                         s3 * c2,
                         -s2,
                         c3 * s2 * s1 - s3 * c1,
                         s3 * s2 * s1 + c3 * c1,
                         c2 * s1,
                         c3 * s2 * c1 + s3 * s1,
                         s3 * s2 * c1 - c3 * s1,
                         c2 * c1};
    for (int i = 0; i < 9; ++i) G[sz(i)] = static_cast<float>(R[i]);
  }
  std::array<double, 3> global(const std::array<float, 3>& b) const {
    std::array<double, 3> p{};
    for (int i = 0; i < 3; ++i) {
      p[sz(i)] = S[sz(i)];
      for (int j = 0; j < 3; ++j) p[sz(i)] += static_cast<double>(G[sz(i + 3 * j)]) * b[sz(j)];
    }
    return p;
  }
};

struct Call {
  float time = 0.0F;
  int element = 1;
  int kind = 1;
  int step = 0, iter = 0, path = 2;
  int body = 1, object = 1, ncat = 1, icat = 1;
  int exp1 = 0, exp2 = 0;
  float dtn = 0.1F;
};

struct Result {
  std::array<float, 6> F{};
  float T = -1.0F;
  int ierr = 0;
};

Result focat(Line& line, const Body& body, const Call& c) {
  Result r;
  FOCAT(c.time, c.element, line.k, line.r, line.profile, body.S, body.G, r.F, r.T, c.dtn, line.work,
        c.kind, c.step, c.iter, c.path, c.body, c.object, c.ncat, c.icat, c.exp1, c.exp2, kPrint,
        r.ierr);
  return r;
}

// Bound of the bilinear interpolation error of f in the grid cell holding
// (x, z): (hx^2/8) max |f_xx| + (hz^2/8) max |f_zz| over samples of the cell.
double bilinear_bound(const Field& f, double x, double z) {
  const auto cx = std::upper_bound(kX.begin(), kX.end(), x) - 1;
  const auto cz = std::upper_bound(kZ.begin(), kZ.end(), z) - 1;
  const double x0 = *cx, hx = *(cx + 1) - x0, z0 = *cz, hz = *(cz + 1) - z0;
  double fxx = 0.0, fzz = 0.0;
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const double xs = x0 + hx * i / 4.0, zs = z0 + hz * j / 4.0, d = 0.25;
      const double f0 = f(xs, zs);
      fxx = std::max(fxx, std::fabs(f(xs + d, zs) - 2.0 * f0 + f(xs - d, zs)) / (d * d));
      fzz = std::max(fzz, std::fabs(f(xs, zs + d) - 2.0 * f0 + f(xs, zs - d)) / (d * d));
    }
  }
  return 1.5 * (hx * hx / 8.0 * fxx + hz * hz / 8.0 * fzz);
}

TEST(CatenaryLines, TensionAngleAndForceFollowTheClosedFormCatenary) {
  const Field T = [](double x, double z) { return kChain.tension(x, z); };
  const Field phi = [](double x, double z) { return kChain.angle(x, z); };
  const Body body(12.0, -7.0, 0.5, 0.03, -0.02, 0.7);
  const std::array<float, 3> fairlead = {40.0F, 9.0F, -4.0F};
  const std::array<double, 3> p = body.global(fairlead);
  struct Point {
    double X, Z, direction;
  };
  const Point points[] = {{907.3, 104.1, 0.2},
                          {931.7, 151.9, 2.5},
                          {962.2, 188.8, -1.9},
                          {918.5, 196.4, 4.0},
                          {968.9, 101.3, -0.6}};
  for (const Point& pt : points) {
    const std::array<float, 3> anchor = {static_cast<float>(p[0] + pt.X * std::cos(pt.direction)),
                                         static_cast<float>(p[1] + pt.X * std::sin(pt.direction)),
                                         static_cast<float>(p[2] - pt.Z)};
    Line line = chain_line(4, anchor, fairlead);
    const Result r = focat(line, body, Call{});
    ASSERT_EQ(r.ierr, 0);
    // The distances FOCAT sees, from the rounded anchor.
    const double dx = anchor[0] - p[0], dy = anchor[1] - p[1];
    const double XH = std::hypot(dx, dy), ZV = p[2] - anchor[2];
    const double t = T(XH, ZV), a = phi(XH, ZV);
    const double tolT = bilinear_bound(T, XH, ZV) + 1e-5 * t;
    const double tolA = bilinear_bound(phi, XH, ZV) + 1e-6;
    EXPECT_NEAR(r.T, t, tolT) << pt.X << " " << pt.Z;
    EXPECT_NEAR(line.r[3], t, tolT);
    EXPECT_NEAR(line.r[5], a, tolA) << pt.X << " " << pt.Z;
    EXPECT_NEAR(line.r[4], std::atan2(dy, dx), 1e-5);
    // T (cos phi h, -sin phi) in global axes, turned into body axes, and its
    // moment about the body origin.
    const double fg[3] = {t * std::cos(a) * dx / XH, t * std::cos(a) * dy / XH, -t * std::sin(a)};
    double fb[3];
    for (int i = 0; i < 3; ++i) {
      fb[i] = 0.0;
      for (int j = 0; j < 3; ++j) fb[i] += static_cast<double>(body.G[sz(j + 3 * i)]) * fg[j];
    }
    const double m[3] = {fairlead[1] * fb[2] - fairlead[2] * fb[1],
                         fairlead[2] * fb[0] - fairlead[0] * fb[2],
                         fairlead[0] * fb[1] - fairlead[1] * fb[0]};
    const double tolF = tolT + t * tolA + 1e-5 * t;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(r.F[sz(i)], fb[i], tolF) << pt.X << " " << pt.Z << " F" << i + 1;
      EXPECT_NEAR(r.F[sz(3 + i)], m[i], 45.0 * tolF) << pt.X << " " << pt.Z << " M" << i + 1;
    }
  }
}

TEST(CatenaryLines, RangeEndsAreAcceptedAndAVerticalLineHasNoHorizontalForce) {
  const Body still(0, 0, 0, 0, 0, 0);
  for (double X : {kX.front(), kX.back()}) {
    Line line = chain_line(6, {static_cast<float>(X), 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
    const Result r = focat(line, still, Call{});
    EXPECT_EQ(r.ierr, 0) << X;
    EXPECT_NEAR(r.T, kChain.tension(X, 150.0), 1e-4 * r.T) << X;
  }
  // A fairlead 0.6 to the side of the anchor: within the table (from 0), but
  // below 1.0 the horizontal force is left out.
  Line line = make_line(
      4, {0.6F, 0.0F, -80.0F}, {0.0F, 0.0F, 0.0F}, {0.0, 10.0}, {50.0, 100.0},
      [](double, double) { return 300.0; }, [](double, double) { return 1.2; });
  const Result r = focat(line, still, Call{});
  EXPECT_EQ(r.ierr, 0);
  EXPECT_FLOAT_EQ(r.F[0], 0.0F);
  EXPECT_FLOAT_EQ(r.F[1], 0.0F);
  EXPECT_NEAR(r.F[2], -300.0 * std::sin(1.2), 1e-3);
}

TEST(CatenaryLines, HeightsBeyondTheTableAreExtrapolated) {
  // The height is not range-checked: beyond the Z table both ways the
  // characteristics go on linearly (exact for fields linear in Z).
  const Body still(0, 0, 0, 0, 0, 0);
  for (double ZV : {62.0, 236.0}) {
    Line high = make_line(
        4, {930.0F, 0.0F, static_cast<float>(-ZV)}, {0.0F, 0.0F, 0.0F}, kX, kZ,
        [](double x, double z) { return 500.0 + 0.5 * x + 2.0 * z; },
        [](double, double z) { return 0.2 + 0.001 * z; });
    const Result h = focat(high, still, Call{});
    EXPECT_EQ(h.ierr, 0) << ZV;
    EXPECT_NEAR(h.T, 500.0 + 465.0 + 2.0 * ZV, 1e-3) << ZV;
    EXPECT_NEAR(high.r[5], 0.2 + 0.001 * ZV, 1e-6) << ZV;
  }
}

TEST(CatenaryLines, OffTheTableTheWholeMessageIsWritten) {
  const Body still(0, 0, 0, 0, 0, 0);
  const std::vector<std::string> head = {"",
                                         " *** ERROR RETURN FROM ROUTINE - FOCAT ",
                                         " *** AT OR NEAR LABEL  109, IERR =   -1   ***",
                                         "",
                                         "* Attempt to extrapolate on line characteristics.",
                                         "* Positioning element  12  Body number  3",
                                         "* Specified horisontal distance :  981. m",
                                         "* Lower limit in characteristics:  905. m",
                                         "* Upper limit in characteristics:  970. m",
                                         ""};
  struct Case {
    int type;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {3, {"* Solution: Increase horiontal range of line characteristics"}},
      {5,
       {"* Try to increase the horisontal range of the line characteristics.",
        "* The upper limit is increased by increasing the parameter",
        "* TMAX in the LINE CHARacteristics DATA.",
        "* The lower limit may be altered by changing the parameter",
        "* THMIN. Both increasing and decreasing this parameter",
        "* may decrease the lower boundary.",
        "* The range of the calulated line characteristics may be",
        "* inspected in LOSTEG under \"Positioning system\" in ",
        "* \"Modify system description\" in the main menu."}},
  };
  for (const Case& c : cases) {
    Line line = chain_line(c.type, {0.0F, -981.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
    UnitCapture out(kPrint);
    Call call;
    call.element = 12;
    call.body = 3;
    const Result r = focat(line, still, call);
    EXPECT_EQ(r.ierr, -1);
    std::vector<std::string> expected = head;
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(out.lines(), expected) << c.type;
  }
  // Below the table as well.
  Line line = chain_line(4, {0.0F, 904.2F, -150.0F}, {0.0F, 0.0F, 0.0F});
  UnitCapture out(kPrint);
  EXPECT_EQ(focat(line, still, Call{}).ierr, -1);
  EXPECT_EQ(out.lines()[8], "* Upper limit in characteristics:  970. m");
  EXPECT_EQ(out.lines()[6], "* Specified horisontal distance :  904. m");
}

TEST(CatenaryLines, AnotherElementTypeIsRefused) {
  const Body still(0, 0, 0, 0, 0, 0);
  Line line = chain_line(7, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  UnitCapture out(kPrint);
  Call call;
  call.element = 5;
  call.body = 2;
  const Result r = focat(line, still, call);
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.T, 0.0F);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - FOCAT ",
                                                   " *** AT OR NEAR LABEL  100, IERR =   -1   ***",
                                                   "", "   Body:  2   Positioning element   5"}));
}

TEST(CatenaryLines, LineBreaksAtItsTimeAboveItsTensionAndStaysBroken) {
  const Body still(0, 0, 0, 0, 0, 0);
  Line line = chain_line(4, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  const float t930 = static_cast<float>(kChain.tension(930.0, 150.0));
  line.k[1] = 1;  // may break
  line.r[0] = 10.0F;
  line.r[1] = t930 - 1.0F;
  Call call;
  call.time = 9.9F;
  Result r = focat(line, still, call);
  EXPECT_NEAR(r.T, t930, 1e-3 * t930);
  const std::vector<float> kept(line.r.begin() + 3, line.r.begin() + 6);

  // Closer to the anchor the tension falls below the breaking tension: no break.
  Line slack = line;
  slack.r[11] = 915.0F;
  call.time = 12.0F;
  r = focat(slack, still, call);
  EXPECT_GT(r.T, 0.0F);
  EXPECT_EQ(slack.k[2], 1);

  call.time = 10.0F;
  r = focat(line, still, call);
  EXPECT_EQ(r.T, 0.0F);
  EXPECT_EQ(r.F, (std::array<float, 6>{}));
  EXPECT_EQ(line.k[2], 0);
  EXPECT_EQ(std::vector<float>(line.r.begin() + 3, line.r.begin() + 6), kept);
  // Broken for good, even slack.
  line.r[11] = 915.0F;
  r = focat(line, still, call);
  EXPECT_EQ(r.T, 0.0F);
  EXPECT_EQ(r.F, (std::array<float, 6>{}));

  // Without the release option the line never breaks and its state word is
  // not read.
  Line held = chain_line(4, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  held.k[2] = 0;
  held.r[0] = 0.0F;
  held.r[1] = 1.0F;
  r = focat(held, still, call);
  EXPECT_NEAR(r.T, t930, 1e-3 * t930);
}

// x' = sgn(r) sqrt|r|, r = (K u - R x) / C, integrated in double by RK4 in
// fine steps.
double damper_reference(double K, double C, double R, const std::function<double(double)>& u,
                        double t_end, int steps) {
  double x = 0.0;
  const double h = t_end / steps;
  auto rate = [&](double t, double xx) {
    const double r = (K * u(t) - R * xx) / C;
    return r < 0.0 ? -std::sqrt(-r) : std::sqrt(r);
  };
  for (int i = 0; i < steps; ++i) {
    const double t = i * h;
    const double k1 = rate(t, x), k2 = rate(t + h / 2, x + h / 2 * k1),
                 k3 = rate(t + h / 2, x + h / 2 * k2), k4 = rate(t + h, x + h * k3);
    x += h / 6.0 * (k1 + 2 * k2 + 2 * k3 + k4);
  }
  return x;
}

TEST(CatenaryLines, DamperFollowsAFineStepIntegrationOfItsLaw) {
  const double K = 1000.0, C = 4000.0, R = 2500.0, h = 0.05;
  struct Case {
    const char* name;
    std::function<double(double)> u;
    double scale;  // size of the damper's motion
  };
  const Case cases[] = {
      {"ramp", [](double t) { return 0.05 * t; }, 0.4},
      {"sine", [](double t) { return 0.3 * std::sin(0.8 * t); }, 0.12},
  };
  for (const Case& c : cases) {
    float x = 0.0F;
    float u_old = 0.0F;
    double worst = 0.0;
    for (int n = 1; n <= 200; ++n) {
      const float u = static_cast<float>(c.u(n * h));
      float x_new = 0.0F;
      DAMPSV(static_cast<float>(h), static_cast<float>(K), u_old, static_cast<float>(C),
             static_cast<float>(R), x, u, static_cast<float>(C), static_cast<float>(R), x_new);
      x = x_new;
      u_old = u;
      if (n % 20 == 0) {
        const double ref = damper_reference(K, C, R, c.u, n * h, 40 * n);
        worst = std::max(worst, std::fabs(x - ref));
      }
    }
    EXPECT_LT(worst, 0.01 * c.scale) << c.name;
  }
}

TEST(CatenaryLines, WithoutDampingTheDamperIsQuasiStatic) {
  // R x = K u step by step; with no restoring either, x = u.
  float x = 0.0F, u_old = 0.0F;
  for (float u : {0.1F, 0.25F, 0.2F, -0.3F}) {
    float x_new = 0.0F;
    DAMPSV(0.1F, 1000.0F, u_old, 0.0F, 4000.0F, x, u, 50.0F, 4000.0F, x_new);
    EXPECT_NEAR(x_new, 0.25F * u, 1e-6F) << u;
    DAMPSV(0.1F, 1000.0F, u_old, 50.0F, 4000.0F, x, u, 0.0F, 4000.0F, x_new);
    EXPECT_NEAR(x_new, 0.25F * u, 1e-6F) << u;
    x = x_new;
    u_old = u;
    DAMPSV(0.1F, 1000.0F, 0.0F, 0.0F, 0.0F, 0.0F, u, 0.0F, 0.0F, x_new);
    EXPECT_EQ(x_new, u);
  }
  float X = 0.0F, U = 0.0F, Cw = 0.0F, Rw = 0.0F, dT = 9.0F;
  CATDYN(0.1F, 1000.0F, X, U, Cw, Rw, dT, 0.2F, 0.0F, 0.0F);
  EXPECT_EQ(dT, 0.0F);  // the spring carries no increment
  EXPECT_EQ(X, 0.2F);
}

TEST(CatenaryLines, DynamicTensionIsTheStartTensionPlusTheSpringIncrement) {
  // Constant damping-free characteristics: R x = K u, so the increment is
  // K u (1 - K / R), u the elongation along the line since the start.
  const float K = 800.0F;
  const double R = 3200.0;
  Line line = make_line(
      5, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F}, kX, kZ,
      [](double x, double z) { return kChain.tension(x, z); },
      [](double x, double z) { return kChain.angle(x, z); }, [](double, double) { return 0.0; },
      [R](double, double) { return R; }, K);
  const double T0 = kChain.tension(930.0, 150.0);
  Call call;
  call.kind = 2;
  call.path = 3;
  call.step = 1;
  Result r = focat(line, Body(0, 0, 0, 0, 0, 0), call);
  EXPECT_NEAR(r.T, T0, 1e-4 * T0);
  const float start = r.T;
  EXPECT_EQ(line.work[6], 930.0F);
  EXPECT_EQ(line.work[7], 150.0F);
  EXPECT_EQ(line.work[9], start);

  struct Step {
    int step;
    double dx, dz;  // body offset
    int iter;
  };
  const Step steps[] = {{2, -3.0, 0.0, 0}, {2, -3.5, 0.4, 1}, {3, -5.0, 1.0, 0}, {4, 2.0, -2.0, 0}};
  double expected = start;
  for (const Step& s : steps) {
    call.step = s.step;
    call.iter = s.iter;
    const Body body(s.dx, 0.0, s.dz, 0, 0, 0);
    r = focat(line, body, call);
    ASSERT_EQ(r.ierr, 0);
    if (s.iter == 0) {
      const double XH = 930.0 - s.dx, ZV = 150.0 + s.dz;
      const double phi = line.r[5];  // the angle read at this position
      const double u = std::sin(phi) * (ZV - 150.0) + std::cos(phi) * (XH - 930.0);
      expected = start + K * u * (1.0 - K / R);
    }
    // Later iterations of a step keep the tension of its first iteration.
    EXPECT_NEAR(r.T, expected, 1e-2) << "step " << s.step << " iteration " << s.iter;
  }

  // The static path (kind 1) reads the characteristic alone.
  call.kind = 1;
  r = focat(line, Body(-5.0, 0.0, 1.0, 0, 0, 0), call);
  const double T1 = kChain.tension(935.0, 151.0);
  EXPECT_NEAR(r.T, T1, 2e-3 * T1);
}

// Export fixtures: the federation fake with the body's positioning object.
struct ExportRun {
  RecordingFederationPort hla;
  ExportRun() {
    reset_catenary_export();
    hla.factor = 1000.0F;
    hla.objects[{HobjTable::HOBJ_POSELEM, 4, 2}] = 91;
    for (std::vector<float>& w : hla.cat_work_buf) w.assign(16, 0.0F);  // profile work lists
  }
  ~ExportRun() { reset_catenary_export(); }
};

// A line whose profile for the export is NP points from a table of one
// block per grid pair (all blocks alike).
void give_profile(Line& line, int NP) {
  const int NX = line.k[3], NZ = line.k[4];
  line.k[13] = 1;       // start of the line's table in the profile table
  line.k[14] = NP - 1;  // points - 1
  line.profile.clear();
  for (int b = 0; b < NX * NZ; ++b) {
    for (int p = 1; p <= NP; ++p) {
      line.profile.insert(line.profile.end(),
                          {100.0F * (p - 1), 0.0F, -150.0F + 40.0F * (p - 1), 50.0F * p});
    }
  }
}

TEST(CatenaryLines, ExportedLinesOfABodyAreSentTogetherByTheLastOne) {
  ExportRun run;
  const Body still(0, 0, 0, 0, 0, 0);
  Line straight = chain_line(3, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  Line profiled = chain_line(4, {0.0F, 940.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  give_profile(profiled, 4);
  Call call;
  call.path = 3;
  call.body = 2;
  call.object = 4;
  call.ncat = 2;
  call.exp2 = 1;
  for (int repeat = 0; repeat < 3; ++repeat) {
    run.hla.clear_record();
    call.icat = 1;
    const Result r1 = focat(straight, still, call);
    EXPECT_TRUE(run.hla.updates.empty());
    call.icat = 2;
    const Result r2 = focat(profiled, still, call);
    ASSERT_EQ(r1.ierr + r2.ierr, 0);
    ASSERT_EQ(run.hla.updates.size(), 2u);
    EXPECT_EQ(run.hla.sends, std::vector<int>{91});
    const std::vector<double> nodes = run.hla.last_update(91, HLA_NODE_COORDINATES);
    const std::vector<double> results = run.hla.last_update(91, HLA_ELEMENT_RESULTS);
    // Line 1: fairlead and anchor; line 2: four profile points, the last
    // one its fairlead.
    ASSERT_EQ(nodes.size(), 18u);
    EXPECT_EQ(std::vector<double>(nodes.begin(), nodes.begin() + 6),
              (std::vector<double>{0.0, 0.0, 0.0, 930.0, 0.0, -150.0}));
    const double first_point[] = {0.0, 940.0, -150.0};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(nodes[6 + i], first_point[i], 1e-3);
    EXPECT_EQ(std::vector<double>(nodes.end() - 3, nodes.end()),
              (std::vector<double>{0.0, 0.0, 0.0}));
    ASSERT_EQ(results.size(), 4u);
    EXPECT_DOUBLE_EQ(results[0], 1000.0 * static_cast<double>(r1.T));
    for (std::size_t k = 1; k < 4; ++k) EXPECT_NEAR(results[k], 50000.0 * (k + 1), 0.5) << k;
  }
}

TEST(CatenaryLines, LastLineSendsThePendingLinesWhenItselfNotExportedOrBroken) {
  ExportRun run;
  const Body still(0, 0, 0, 0, 0, 0);
  Line first = chain_line(4, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  first.k[7] = 1;   // exported under EXP1
  first.k[15] = 0;  // as a straight element
  Line second = chain_line(4, {-930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  second.k[1] = 1;  // may break, at t = 5
  second.r[0] = 5.0F;
  second.r[1] = 1.0F;
  Call call;
  call.path = 3;
  call.body = 2;
  call.object = 4;
  call.ncat = 2;
  call.exp1 = 1;
  for (int n = 0; n < 40; ++n) {
    run.hla.clear_record();
    call.time = 0.25F * static_cast<float>(n);
    call.icat = 1;
    const Result r1 = focat(first, still, call);
    call.icat = 2;
    const Result r2 = focat(second, still, call);
    ASSERT_EQ(r1.ierr + r2.ierr, 0);
    EXPECT_EQ(second.k[2], call.time >= 5.0F ? 0 : 1) << call.time;
    ASSERT_EQ(run.hla.sends, std::vector<int>{91}) << call.time;
    EXPECT_EQ(run.hla.last_update(91, HLA_NODE_COORDINATES).size(), 6u) << call.time;
    EXPECT_EQ(run.hla.last_update(91, HLA_ELEMENT_RESULTS),
              std::vector<double>{1000.0 * static_cast<double>(r1.T)});
  }
}

TEST(CatenaryLines, ExportBeyondTheTablesFailsAndStartsAfresh) {
  ExportRun run;
  run.hla.node_buf.assign(9, 0.0);  // room for three nodes
  const Body still(0, 0, 0, 0, 0, 0);
  Line a = chain_line(3, {930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  Line b = chain_line(3, {-930.0F, 0.0F, -150.0F}, {0.0F, 0.0F, 0.0F});
  Call call;
  call.path = 3;
  call.body = 2;
  call.object = 4;
  call.element = 2;
  call.ncat = 2;
  call.exp2 = 1;
  call.icat = 1;
  EXPECT_EQ(focat(a, still, call).ierr, 0);
  call.icat = 2;
  UnitCapture out(kPrint);
  EXPECT_EQ(focat(b, still, call).ierr, -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - FOCAT ",
                                                   " *** AT OR NEAR LABEL  110, IERR =   -1   ***",
                                                   "", "   Body:  2   Positioning element   2"}));
  EXPECT_TRUE(run.hla.updates.empty());
  // A single line fits again.
  call.ncat = 1;
  call.icat = 1;
  EXPECT_EQ(focat(a, still, call).ierr, 0);
  EXPECT_EQ(run.hla.last_update(91, HLA_NODE_COORDINATES).size(), 6u);
}

}  // namespace
}  // namespace tendra::test::catenary_lines_test
