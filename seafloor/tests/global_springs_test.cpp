// Global springs: the element terms of single-dof and pair springs against
// their closed forms and against differences of the force, damping, and the
// assembly of all springs.
#include "seafloor/global_springs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::global_springs_test {
namespace {

constexpr int kUnit = 85;
using test::Dense;
using test::IntVec;

// Element 1 between nodes 1 and 2 of six dofs; velocities and accelerations
// by global dof.
struct Spring {
  int load = 2, stiff = 1, kind = 0, store = 0, n = 12, code = 3, iend = 2;
  double p1 = 0, p2 = 0;
  Dense first{1000}, second{0};
  double d = 0.01, e = 0;
  Dense vel = Dense(12, 0.0), acc = Dense(12, 0.0);
  Dense tip = Dense(30, 0.0);
  Dense ek = Dense(144, 7), ev = Dense(12, 7), ec = Dense(144, 7);
  IntVec mnpc{1, 2}, mpmnpc{1, 3}, madof{1, 7, 13};
  int ierr = 9;
  std::vector<std::string> lines;
  Spring& go() {
    UnitCapture out(kUnit);
    ADSPRI(load, stiff, kind, store, n, code, static_cast<int>(first.size()), iend, p1, p2, first,
           second, d, e, vel, acc, tip, ek, ev, ec, 1, mnpc, mpmnpc, madof, kUnit, ierr);
    lines = out.lines();
    return *this;
  }
  double K(int i, int j) const { return ek[(i - 1) + n * (j - 1)]; }
  double C(int i, int j) const { return ec[(i - 1) + n * (j - 1)]; }
  double F(int i) const { return ev[i - 1]; }
};

TEST(Adspri, SingleDofSprings) {
  {
    Spring s;
    s.go();
    ASSERT_EQ(s.ierr, 0);
    EXPECT_EQ(s.K(9, 9), 1000.0);
    EXPECT_DOUBLE_EQ(s.F(9), -10.0);
    double sum = 0;
    for (int i = 0; i < 144; ++i) sum += std::fabs(s.ek[i]) + std::fabs(s.ec[i]);
    EXPECT_EQ(sum, 1000.0);
  }
  {
    // Damped: c = 5 + 0.1 * 1000, effective stiffness k + a1 c.
    Spring s;
    s.kind = 1, s.p1 = 5, s.p2 = 0.1, s.tip[0] = 2;
    s.vel[8] = 0.5;
    s.go();
    EXPECT_DOUBLE_EQ(s.K(9, 9), 1210.0);
    EXPECT_DOUBLE_EQ(s.C(9, 9), 105.0);
    EXPECT_DOUBLE_EQ(s.F(9), -(10.0 + 105 * 0.5));
  }
  {
    // Kind 2 storing: the damping-force correction c ((1 + r5) v + r6 a).
    Spring s;
    s.kind = 2, s.p1 = 5, s.tip[4] = 0.5, s.tip[5] = 0.25;
    s.vel[8] = 0.4, s.acc[8] = 2.0;
    s.go();
    EXPECT_DOUBLE_EQ(s.F(9), -(10.0 + 5 * 0.4 - 5 * (1.5 * 0.4 + 0.25 * 2.0)));
    EXPECT_EQ(s.C(9, 9), 0.0);
    s.store = 1;
    s.go();
    EXPECT_DOUBLE_EQ(s.F(9), -(10.0 + 5 * 0.4));
  }
  {
    // A table read beyond its last point extends the last interval; end 1,
    // a rotation.
    Spring s;
    s.first = {0, 100, 300};
    s.second = {0, 1, 2};
    s.d = 3, s.code = 5, s.iend = 1;
    s.go();
    EXPECT_DOUBLE_EQ(s.K(5, 5), 200.0);
    EXPECT_DOUBLE_EQ(s.F(5), -500.0);
  }
}

TEST(Adspri, TangentMatchesDifferencesOfTheForce) {
  const Dense forces{-50, 0, 80, 100, 400}, disps{-1, 0, 0.5, 2, 3};
  const auto force = [&](double d) {
    Spring s;
    s.first = forces, s.second = disps, s.d = d, s.code = 2;
    s.go();
    return s.F(8);
  };
  const double h = 1e-6;
  for (const double d : {-0.7, 0.3, 1.1, 2.6, 3.5}) {
    Spring s;
    s.first = forces, s.second = disps, s.d = d, s.code = 2;
    s.go();
    EXPECT_NEAR(s.K(8, 8), -(force(d + h) - force(d - h)) / (2 * h), 1e-5) << d;
  }
  // A linear pair: the force is -k (d, e) whatever the direction.
  for (const int code : {12, 13, 23}) {
    const auto pair_force = [&](double d, double e) {
      Spring s;
      s.first = {10}, s.code = code, s.iend = 1, s.d = d, s.e = e;
      s.go();
      const int i = code / 10, j = code % 10;
      return std::array<double, 2>{s.F(i), s.F(j)};
    };
    Spring s;
    s.first = {10}, s.code = code, s.iend = 1, s.d = 3, s.e = 4;
    s.go();
    const int i = code / 10, j = code % 10;
    EXPECT_NEAR(s.F(i), -30, 1e-12) << code;
    EXPECT_NEAR(s.F(j), -40, 1e-12) << code;
    EXPECT_EQ(s.K(i, i), 10.0);
    EXPECT_EQ(s.K(j, j), 10.0);
    EXPECT_EQ(s.K(i, j), 0.0);
    const std::array<double, 2> dp = pair_force(3 + h, 4), dm = pair_force(3 - h, 4);
    const std::array<double, 2> ep = pair_force(3, 4 + h), em = pair_force(3, 4 - h);
    EXPECT_NEAR(-(dp[0] - dm[0]) / (2 * h), s.K(i, i), 1e-6);
    EXPECT_NEAR(-(dp[1] - dm[1]) / (2 * h), s.K(j, i), 1e-6);
    EXPECT_NEAR(-(ep[1] - em[1]) / (2 * h), s.K(j, j), 1e-6);
    // At rest the rotation is the identity and the force zero.
    const std::array<double, 2> z = pair_force(0, 0);
    EXPECT_EQ(z[0], 0.0);
    EXPECT_EQ(z[1], 0.0);
  }
  // A tabulated pair acts radially with the table's force.
  Spring s;
  s.first = {0, 100, 300}, s.second = {0, 1, 2}, s.code = 13, s.iend = 2, s.d = -0.9, s.e = 1.2;
  s.go();
  EXPECT_NEAR(s.F(7), 200 * 0.6, 1e-12);
  EXPECT_NEAR(s.F(9), -200 * 0.8, 1e-12);
  EXPECT_DOUBLE_EQ(s.K(7, 7), 200.0);
  EXPECT_DOUBLE_EQ(s.K(9, 9), 200.0);
}

TEST(Adspri, RefusesCodesAndEmptyTables) {
  struct Case {
    int code;
    Dense first;
  };
  for (const Case& c : {Case{14, {10}}, Case{7, {10}}, Case{0, {10}}, Case{3, {}}}) {
    Spring s;
    s.code = c.code;
    s.first = c.first;
    s.second = c.first;
    s.go();
    EXPECT_EQ(s.ierr, -1) << c.code;
    EXPECT_EQ(test::last_routine(s.lines), "ADSPRI");
    EXPECT_EQ(test::last_report(s.lines), "7000 -1");
  }
}

TEST(AdmAdspri, AssemblesEverySpring) {
  // Elements 1 (nodes 1, 2) and 2 (nodes 2, 3), six dofs per node.
  test::SmallModel m({6, 6, 6}, {{1, 2}, {2, 3}});
  const IntVec isprin{1, 2, 3, 6, 1, 1,    // z at node 2, linear 1000
                      2, 2, 12, 6, 7, 2};  // xy pair at node 3, table
  const Dense rsprin{5, 0, 1000, 0, 0.01, 0,  //
                     0, 0, 0, 40, 0, 2, 3, 4};
  Dense vel(18, 0.0), acc(18, 0.0), tip(30, 0.0), damp(2 * 144, 0.0);
  int ierr = 9;
  ADM_ADSPRI(2, 1, 1, 0, 0, 1, 2, tip, m.assembly(), vel, acc, damp, 144, isprin, rsprin, kUnit,
             ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(m.k(9, 9), 1000.0);
  EXPECT_DOUBLE_EQ(m.f(9), -10.0);
  // r = 5 on the table of slope 20: f = 100 along (0.6, 0.8).
  EXPECT_DOUBLE_EQ(m.k(13, 13), 20.0);
  EXPECT_DOUBLE_EQ(m.k(14, 14), 20.0);
  EXPECT_NEAR(m.f(13), -60.0, 1e-12);
  EXPECT_NEAR(m.f(14), -80.0, 1e-12);
  // Damping of element 1 at its own place in the store.
  EXPECT_EQ(damp[8 + 12 * 8], 5.0);
  EXPECT_EQ(damp[144 + 0], 0.0);

  // None: nothing happens.
  ierr = 0;
  test::SmallModel none({6, 6}, {{1, 2}});
  ADM_ADSPRI(2, 1, 0, 0, 0, 1, 0, tip, none.assembly(), vel, acc, damp, 144, {}, {}, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  for (double v : none.sm) EXPECT_EQ(v, 0.0);
}

TEST(AdmAdspri, ReportsAFailingSpringAndKeepsTheOnesBefore) {
  struct Case {
    const char* name;
    IntVec second_spring;
    int W;
    double k99;  // what the first spring left
  };
  const Case cases[] = {
      {"bad code", {2, 2, 45, 6, 7, 1}, 144, 1000.0},
      // 144 damping values do not fit a store of 36 words per element: the
      // first spring already stops.
      {"damping store", {2, 2, 3, 6, 7, 1}, 36, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SmallModel m({6, 6, 6}, {{1, 2}, {2, 3}});
    IntVec isprin{1, 2, 3, 6, 1, 1};
    isprin.insert(isprin.end(), c.second_spring.begin(), c.second_spring.end());
    const Dense rsprin{0, 0, 1000, 0, 0.01, 0, 0, 0, 10, 0, 0, 0};
    Dense vel(18, 0.0), acc(18, 0.0), tip(30, 0.0), damp(2 * 144, 0.0);
    int ierr = 0;
    UnitCapture out(kUnit);
    ADM_ADSPRI(2, 1, c.W == 36 ? 1 : 0, 0, 0, 1, 2, tip, m.assembly(), vel, acc, damp, c.W,
               isprin, rsprin, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(test::last_routine(out.lines()), "ADM_ADSPRI");
    EXPECT_EQ(test::last_report(out.lines()), "7000 -1");
    EXPECT_DOUBLE_EQ(m.k(9, 9), c.k99);
  }
}

}  // namespace
}  // namespace tendra::global_springs_test
