// The cable solver's entry on lines held by a body: the pools and index
// table, the fairleads placed by the body, the line forces summed on it
// against the closed-form catenary, the bottom continuation and the refusals.
#include "bodies/cable/cable_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::cable_solver_test {
namespace {

using namespace tendra::cable;

constexpr float kW = 1200.0F, kEA = 5.0E8F;
constexpr double kLength = 300.0, kDepth = 150.0, kFairleadDepth = 10.0;

// Horizontal tension of the elastic catenary of kLength hanging from a point
// kDepth - kFairleadDepth below its upper end at the horizontal distance X,
// found by Newton steps on the textbook equations.
double catenary_H(double X) {
  const double w = kW, EA = kEA, L = kLength, Z = kDepth - kFairleadDepth;
  const auto f = [&](double H, double Va) {
    const double Vb = Va + w * L;
    return std::array<double, 2>{
        H * L / EA + (H / w) * (std::asinh(Vb / H) - std::asinh(Va / H)) - X,
        Va * L / EA + w * L * L / (2 * EA) +
            (H / w) * (std::sqrt(1 + (Vb / H) * (Vb / H)) - std::sqrt(1 + (Va / H) * (Va / H))) -
            Z};
  };
  double H = 1.0E5, Va = 0.0;
  for (int it = 0; it < 100; ++it) {
    const auto r = f(H, Va);
    const double hh = 1e-7 * H, hv = 1e-7 * H;
    const auto a = f(H + hh, Va), b = f(H, Va + hv);
    const double j11 = (a[0] - r[0]) / hh, j21 = (a[1] - r[1]) / hh;
    const double j12 = (b[0] - r[0]) / hv, j22 = (b[1] - r[1]) / hv;
    const double det = j11 * j22 - j12 * j21;
    double dH = (j22 * r[0] - j12 * r[1]) / det;
    const double dV = (j11 * r[1] - j21 * r[0]) / det;
    if (H - dH <= 0) dH = 0.5 * H;
    H -= dH;
    Va -= dV;
  }
  return H;
}

// Line systems of NEL elements from anchors on a circle of radius RA at
// depth kDepth to fairleads on body 1 at radius RF, kFairleadDepth below its
// origin; a second body without lines.
struct Mooring {
  int nsys, nel;
  std::vector<std::int32_t> sysrec, ibot, index, ipool, attint, body, channels;
  std::vector<float> state, botrec, crs = {kW, 0, 0, 0}, ea = {kEA}, tol, rpool, attreal, force,
                                    channel_area;
  std::vector<double> dpool;
  std::vector<std::int32_t> sprtyp = {1, 1};
  CableModel m;

  Mooring(const std::vector<double>& angles, int n, double RA, double RF, int maxit = 30)
      : nsys(static_cast<int>(angles.size())), nel(n) {
    const int nnod = n + 1, neq = 3 * (nnod - 2), nbw = 6;
    index.assign(30 * static_cast<std::size_t>(nsys), 1);
    for (int s = 0; s < nsys; ++s) {
      const double th = angles[static_cast<std::size_t>(s)];
      const auto put_i = [&](int row, const std::vector<std::int32_t>& v) {
        index[30 * static_cast<std::size_t>(s) + static_cast<std::size_t>(row - 1)] =
            static_cast<std::int32_t>(ipool.size()) + 1;
        ipool.insert(ipool.end(), v.begin(), v.end());
      };
      const auto put_r = [&](int row, const std::vector<float>& v) {
        index[30 * static_cast<std::size_t>(s) + 10 + static_cast<std::size_t>(row - 1)] =
            static_cast<std::int32_t>(rpool.size()) + 1;
        rpool.insert(rpool.end(), v.begin(), v.end());
      };
      const auto put_d = [&](int row, const std::vector<double>& v) {
        index[30 * static_cast<std::size_t>(s) + 20 + static_cast<std::size_t>(row - 1)] =
            static_cast<std::int32_t>(dpool.size()) + 1;
        dpool.insert(dpool.end(), v.begin(), v.end());
      };
      std::vector<std::int32_t> ieqn, inod;
      std::vector<double> coord;
      int eq = 0;
      for (int k = 0; k < nnod; ++k) {
        const double t = static_cast<double>(k) / n;
        const double r = RA + t * (RF - RA);
        coord.insert(coord.end(), {r * std::cos(th), r * std::sin(th),
                                   -kDepth + t * (kDepth - kFairleadDepth) - 40 * t * (1 - t)});
        for (int d = 0; d < 3; ++d) ieqn.push_back(k == 0 || k == n ? 0 : ++eq);
      }
      for (int e = 1; e <= n; ++e) inod.insert(inod.end(), {e, e + 1});
      put_i(1, {});
      put_i(2, std::vector<std::int32_t>(n, 0));
      put_i(3, std::vector<std::int32_t>(n, 1));
      put_i(4, ieqn);
      put_i(5, std::vector<std::int32_t>(3 * nnod, 0));
      put_i(6, inod);
      put_i(7, {});
      put_i(8, std::vector<std::int32_t>(6, 0));
      put_i(9, {});
      put_r(1, std::vector<float>(n, static_cast<float>(kLength / n)));
      put_r(4, std::vector<float>(3 * n, 0.0F));
      put_r(5, std::vector<float>(10, 0.0F));
      put_r(6, std::vector<float>(8, 0.0F));
      for (int row = 7; row <= 10; ++row) put_r(row, std::vector<float>(nnod, 0.0F));
      put_d(1, coord);
      put_d(2, std::vector<double>(6 * n, 0.0));
      put_d(3, {});
      put_d(4, coord);
      put_d(5, {0.0});
      put_d(6, std::vector<double>(neq, 0.0));
      put_d(7, std::vector<double>(static_cast<std::size_t>(neq) * nbw, 0.0));
      put_d(8, std::vector<double>(neq, 0.0));
      put_d(9, std::vector<double>(neq, 0.0));
      // Adaptive increments (N 10, M 1) in both stages, maxit iterations.
      std::vector<std::int32_t> rec(22, 0);
      rec[3] = n;
      rec[5] = nnod;
      rec[6] = 3 * nnod;
      rec[8] = neq;
      rec[9] = nbw;
      rec[13] = rec[16] = 2;
      rec[14] = rec[17] = 10;
      rec[15] = rec[18] = 1;
      rec[19] = maxit;
      sysrec.insert(sysrec.end(), rec.begin(), rec.end());
      ibot.push_back(0);
      botrec.insert(botrec.end(), 12, 0.0F);
      tol.insert(tol.end(), {1.0E-3F, 1.0E-7F});
      attint.insert(attint.end(), {s + 1, 0, n, 2, nnod, 0});
      attreal.insert(attreal.end(), {0, 0, 0, 0, 0, 0, 0, static_cast<float>(RF * std::cos(th)),
                                     static_cast<float>(RF * std::sin(th)),
                                     static_cast<float>(-kFairleadDepth)});
    }
    state.assign(24, 0.0F);
    body.assign(2 * 150, 0);
    body[143] = nsys;
    body[144] = 1;
    channels = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    channel_area.assign(7 * static_cast<std::size_t>(nsys), 0.0F);
    force.assign(12, -1.0F);
    link();
  }

  void link() {
    m.ldstate = 12;
    m.state = state;
    m.ldbody = 150;
    m.body = body;
    m.sysrec = sysrec;
    m.sprtyp = sprtyp;
    m.ibot = ibot;
    m.botrec = botrec;
    m.crs = crs;
    m.ldcrs = 4;
    m.ea = ea;
    m.tol = tol;
    m.ldidx = 10;
    m.index = index;
    m.ipool = ipool;
    m.rpool = rpool;
    m.dpool = dpool;
    m.attint = attint;
    m.attreal = attreal;
    m.force = force;
    m.channels = channels;
    m.channel_area = channel_area;
  }

  int solve(int stage, int unit = 0) {
    int ierr = 0;
    CABLE_SOLVER(stage, 2, 0.0F, 1.0F, 0, 0, 0, 0, nsys, 2, 0, 0, m, unit, ierr);
    return ierr;
  }
};

constexpr double kRA = 400.0, kRF = 30.0;

TEST(CableSolver, FourEqualLinesHoldTheBodyWithTheirCatenaryTension) {
  const double pi = std::acos(-1.0);
  Mooring moor({0.0, 0.5 * pi, pi, 1.5 * pi}, 20, kRA, kRF);
  ASSERT_EQ(moor.solve(0), 0);
  const double H = catenary_H(kRA - kRF);
  for (int s = 0; s < 4; ++s) {
    const float* r = &moor.attreal[10 * static_cast<std::size_t>(s)];
    EXPECT_NEAR(std::hypot(r[1], r[2]), H, 1e-5 * H) << "line " << s + 1;
    EXPECT_NEAR(moor.channel_area[7 * static_cast<std::size_t>(s)], r[0], 1e-3F);
  }
  // Centred: the horizontal pulls and the moments cancel; the second body
  // has no lines and no force.
  for (int i : {0, 1, 3, 4, 5}) EXPECT_NEAR(moor.force[static_cast<std::size_t>(i)], 0.0, 1e-5 * H);
  EXPECT_LT(moor.force[2], 0.0F);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(moor.force[static_cast<std::size_t>(i)], 0.0F);

  // A surge of 5 m: the closed-form restoring force of the four lines, the
  // lines across the surge pulling back along their new directions.
  moor.state[0] = 5.0F;
  ASSERT_EQ(moor.solve(1), 0);
  const double d = std::hypot(5.0, kRA - kRF);
  const double Fx = catenary_H(kRA - kRF - 5.0) - catenary_H(kRA - kRF + 5.0) -
                    2.0 * catenary_H(d) * 5.0 / d;
  EXPECT_NEAR(moor.force[0], Fx, 1e-4 * std::abs(Fx));
  EXPECT_NEAR(moor.force[1], 0.0, 1e-5 * H);
}

TEST(CableSolver, BodyTurnPlacesTheFairleadAndTurnsTheForce) {
  // Yaw of 90 degrees: body x is global y.
  std::array<float, 6> state = {1.0F, 2.0F, 3.0F, 0.0F, 0.0F, 1.5707964F};
  const std::array<std::int32_t, 6> katt = {1, 0, 1, 2, 2, 0};
  std::array<float, 10> ratt = {0, 0, 0, 0, 0, 0, 0, 10.0F, 0.0F, -1.0F};
  std::array<double, 6> coord{};
  std::array<float, 6> fsum{};
  LINATT(1, state, katt, ratt, fsum, coord, {});
  EXPECT_NEAR(coord[3], 1.0, 1e-6);
  EXPECT_NEAR(coord[4], 12.0, 1e-6);
  EXPECT_NEAR(coord[5], 2.0, 1e-6);
  // Element force at end 2 on the element: (0, 300, -400); the line pulls
  // the body with (0, -300, 400), in body axes (-300, 0, 400).
  std::array<double, 6> elfor = {0, 0, 0, 0, 300, -400};
  std::array<float, 7> channel{};
  LINATT(2, state, katt, ratt, fsum, elfor, channel);
  const std::array<float, 7> expected = {500, 0, -300, 400, -300, 0, 400};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(ratt[i], expected[i], 1e-3F) << "value " << i + 1;
  // Moment (10, 0, -1) x (-300, 0, 400) = (0, -3700, 0).
  const std::array<float, 7> ch = {500, -300, 0, 400, 0, -3700, 0};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(channel[i], ch[i], 1e-2F) << "channel " << i + 1;
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(fsum[i], ch[i + 1], 1e-2F);
}

TEST(CableSolver, GroundedLineReachesTheFinalLoadTransferByContinuation) {
  // 300 m of line over a horizontal span of 220 m in 140 m of water: about
  // a third of it on the bottom.
  Mooring moor({0.0}, 60, 250.0, 30.0);
  moor.ibot = {1};
  // Bottom at the anchors' depth, springs 1e7, flags within 0.5 m; load
  // transfer from 1.0 to 0.01 in at most 30 steps.
  moor.botrec = {0, 0, static_cast<float>(-kDepth), 0, 0, 1, 1.0E7F, 0.5F, 0, 1.0F, 0.01F, 30.0F};
  moor.link();
  ASSERT_EQ(moor.solve(0), 0);
  int grounded = 0;
  for (int k = 1; k <= 61; ++k) {
    if (moor.dpool[moor.index[20] - 1 + 3 * static_cast<std::size_t>(k - 1) + 2] <=
        -kDepth + 1e-3) {
      ++grounded;
    }
  }
  EXPECT_GT(grounded, 15);
  EXPECT_LT(grounded, 30);
  // No continuation steps allowed: the first solution alone does not count.
  Mooring none({0.0}, 60, 250.0, 30.0);
  none.ibot = {1};
  none.botrec = moor.botrec;
  none.botrec[11] = 0.0F;
  none.link();
  EXPECT_EQ(none.solve(0), -1);
}

TEST(CableSolver, RefusalsAndFailuresReportTheirSystem) {
  constexpr int kUnit = 63;
  {
    UnitCapture out(kUnit);
    Mooring moor({0.0}, 5, kRA, kRF, 0);
    const std::vector<double> start = moor.dpool;
    EXPECT_EQ(moor.solve(1, kUnit), -1);
    EXPECT_EQ(out.lines(),
              (std::vector<std::string>{
                  "", "       Maximum number of iterations below 1 for line system number   1   MAXIT =     0",
                  "", " *** ERROR RETURN FROM ROUTINE - CABLE_SOLVER",
                  " *** AT OR NEAR LABEL 4003, IERR =   -1   ***", ""}));
    // The fairlead was placed; nothing else moved.
    for (std::size_t i = 0; i + 3 < 18; ++i) EXPECT_EQ(moor.dpool[i], start[i]);
  }
  {
    UnitCapture out(kUnit);
    Mooring moor({0.0}, 5, kRA, kRF);
    moor.dpool[2] = std::nan("");  // the anchor's z
    EXPECT_EQ(moor.solve(1, kUnit), -1);
    std::vector<std::string> texts;
    for (const std::string& l : out.lines()) {
      if (l.find("** Error in routine") != std::string::npos ||
          l.find("FEM routine") != std::string::npos) {
        texts.push_back(l);
      }
    }
    // Once with the adaptive increments, once more with 100 fixed ones.
    const std::vector<std::string> chain = {
        "     ** Error in routine LOCAFX **", "     ** Error in routine CAST3D **",
        "     ** Error in routine CABSK3 **", "     ** Error in routine BCAFE3 **",
        "     ** Error in routine CABSOL **", "     ** Error in routine QAVO_CASANA **"};
    std::vector<std::string> expected = chain;
    expected.insert(expected.end(), chain.begin(), chain.end());
    expected.push_back("       FEM routine failed to converge for line system number   1");
    EXPECT_EQ(texts, expected);
  }
}

}  // namespace
}  // namespace tendra::test::cable_solver_test
