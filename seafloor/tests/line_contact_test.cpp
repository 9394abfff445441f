// Line-to-line contact: the closest points of the two axes, the status
// rules, the table lookup, and the matrices against central differences of
// the nodal forces (positions and velocities).
#include "seafloor/line_contact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::line_contact_test {
namespace {

constexpr int kUnit = 87;
using A3 = std::array<double, 3>;
using A6 = std::array<double, 6>;
using A36 = std::array<double, 36>;

// Each interval has its own slope (50, 200, 400, 500), so a force value shows which interval was
// used. The default separation 0.2 gives 0 + 200 * 0.2 = 40.
const std::vector<float> kX{-1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
const std::vector<float> kY{-50.0f, 0.0f, 100.0f, 300.0f, 800.0f};

// Arguments of one ELROCO call, with outputs kept between calls. By default the R axis runs along
// x and the E axis crosses over it at x = 0.3, y = 0, so tr = 0.3, te = 0.5 and the separation is
// 0.2 along g. ierr goes in as well as out, and go() does not reset it.
struct Contact {
  A3 r1{0, 0, 0}, r2{1, 0, 0}, e1{0.3, -1, 0.2}, e2{0.3, 1, 0.2}, g{0, 0, 1};
  A3 vr1{}, vr2{}, ve1{}, ve2{};
  float cd = 0.0f;
  std::vector<float> x = kX, y = kY;
  int idamp = 0, mode = 1, irange = 0;
  double dref = 0.0;
  // out
  A3 fn{}, pr{}, pe{};
  A6 fr{}, fe{};
  double te = 0, tr = 0, delta = 0;
  A36 krr{}, ker{}, kee{}, crr{}, cer{}, cee{};
  int istat = -5, ierr = 0;
  Contact& go() {
    // The point count comes from x, so y needs at least as many entries; a test that shortens x
    // must shorten y too.
    ELROCO(fn, fr, fe, te, tr, delta, dref, krr, ker, kee, crr, cer, cee, pr, pe, istat, r1, r2,
           e1, e2, g, vr1, vr2, ve1, ve2, cd, y, x, static_cast<int>(x.size()), idamp, mode,
           irange, kUnit, ierr);
    return *this;
  }
  // The twelve end coordinates and velocities, (R1, R2, E1, E2).
  double& coord(int q) { return (q < 3 ? r1 : q < 6 ? r2 : q < 9 ? e1 : e2)[q % 3]; }
  double& vel(int q) { return (q < 3 ? vr1 : q < 6 ? vr2 : q < 9 ? ve1 : ve2)[q % 3]; }
  // Uses the same order as coord() and vel(), so the change of force(p) with coord(q) is entry (p,
  // q) of the full matrix.
  double force(int p) const { return p < 6 ? fr[p] : fe[p - 6]; }
  // Entry (p, q) of the 12x12 matrix assembled from the three blocks.
  static double full(const A36& rr, const A36& er, const A36& ee, int p, int q) {
    // The 6x6 blocks are stored by columns.
    if (p < 6 && q < 6) return rr[p + 6 * q];
    if (p >= 6 && q >= 6) return ee[(p - 6) + 6 * (q - 6)];
    if (p >= 6) return er[(p - 6) + 6 * q];
    // There is no separate R-E block, so this entry is read from the E-R block with its indices
    // swapped: p = 2, q = 7 reads er[1 + 6 * 2].
    return er[(q - 6) + 6 * p];
  }
};

TEST(Elroco, ClosestPointsAndOrientation) {
  for (const double h : {0.25, -0.4}) {
    // g sets the sign of the separation: h = -0.4 with g pointing down gives +0.4.
    for (const double gz : {1.0, -1.0}) {
      Contact c;
      c.e1 = {0.3, -1, h}, c.e2 = {0.3, 1, h}, c.g = {0, 0, gz};
      // dref starts at 0, so finding it equal to delta afterwards shows that a mode 2 call stores
      // the separation there.
      c.mode = 2;
      c.go();
      ASSERT_EQ(c.ierr, 0);
      EXPECT_NEAR(c.tr, 0.3, 1e-15);
      EXPECT_NEAR(c.te, 0.5, 1e-15);
      EXPECT_NEAR(c.delta, gz * h, 1e-15);
      EXPECT_EQ(c.dref, c.delta);
    }
  }
  // The closest points of skew axes: PE - PR = delta n, normal to both axes.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-2, 2);
  for (int t = 0; t < 20; ++t) {
    Contact c;
    for (int q = 0; q < 12; ++q) c.coord(q) = u(rng);
    c.g = {u(rng), u(rng), u(rng)};
    c.mode = 0;
    c.irange = 0;
    c.go();
    ASSERT_EQ(c.ierr, 0);
    A3 pr{}, pe{}, n{};
    for (int i = 0; i < 3; ++i) {
      pr[i] = c.r1[i] + c.tr * (c.r2[i] - c.r1[i]);
      pe[i] = c.e1[i] + c.te * (c.e2[i] - c.e1[i]);
      // Dividing by the signed delta gives a unit vector whichever side the E axis lies on. tr and
      // te may lie outside 0..1 here, as the normality conditions hold for the unbounded axes.
      n[i] = (pe[i] - pr[i]) / c.delta;
    }
    double nr = 0, ne = 0, ng = 0, nn = 0;
    for (int i = 0; i < 3; ++i) {
      nr += n[i] * (c.r2[i] - c.r1[i]);
      ne += n[i] * (c.e2[i] - c.e1[i]);
      ng += n[i] * c.g[i] * (c.delta > 0 ? 1 : -1);
      nn += n[i] * n[i];
    }
    EXPECT_NEAR(nr, 0, 1e-9);
    EXPECT_NEAR(ne, 0, 1e-9);
    EXPECT_NEAR(nn, 1, 1e-9);
    if (c.istat >= 2) {
      EXPECT_NEAR(c.pr[0], pr[0], 1e-12);
      EXPECT_NEAR(c.pe[2], pe[2], 1e-12);
    }
  }
}

TEST(Elroco, StatusRules) {
  struct Case {
    const char* name;
    A3 e1, e2;
    int irange, mode;
    std::vector<float> x, y;
    int istat;
  };
  // The E axis starting at y = 0.5 has its closest point at te = (0 - 0.5) / 0.5 = -1, status 0,
  // while te = 0 exactly still counts as contact. Axes at x = 1.3 give tr = 1.3, which matters
  // only when irange is 1. The last two rows both read zero force at separation 3 and differ only
  // in the first table force.
  const std::vector<Case> cases = {
      {"contact", {0.3, -1, 0.2}, {0.3, 1, 0.2}, 0, 1, kX, kY, 3},
      {"past the element end", {0.3, 0.5, 0.2}, {0.3, 1, 0.2}, 0, 1, kX, kY, 0},
      {"at the element node", {0.3, 0, 0.2}, {0.3, 1, 0.2}, 0, 1, kX, kY, 3},
      {"beside the roller, range checked", {1.3, -1, 0.2}, {1.3, 1, 0.2}, 1, 1, kX, kY, 1},
      {"beside the roller, infinite", {1.3, -1, 0.2}, {1.3, 1, 0.2}, 0, 1, kX, kY, 3},
      {"two zero-force points", {0.3, -1, 3}, {0.3, 1, 3}, 0, 1, {0, 1, 2}, {5, 0, 0}, 1},
      {"zero force, zero table start", {0.3, -1, 3}, {0.3, 1, 3}, 0, 1, {0, 1, 2}, {0, 0, 0}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Contact c;
    c.e1 = k.e1, c.e2 = k.e2, c.irange = k.irange, c.mode = k.mode, c.x = k.x, c.y = k.y;
    c.go();
    EXPECT_EQ(c.ierr, 0);
    EXPECT_EQ(c.istat, k.istat);
  }
  // Mode -1 keeps the reference separation and linearises about it.
  Contact c;
  c.mode = -1;
  // 0.25 lies in the interval 0 .. 0.5, where the force is 50 and the slope 200, so the expected
  // force is 50 + 200 * (0.2 - 0.25) = 40.
  c.dref = 0.25;
  c.go();
  EXPECT_EQ(c.dref, 0.25);
  EXPECT_NEAR(c.fn[2], 50.0f + 200.0f * static_cast<float>(0.2 - 0.25), 1e-4);
  // Extrapolated beyond the table's end.
  Contact far;
  // Separation 3 is one unit past the last point, so the last slope carries on: 800 + 500 * (3 -
  // 2) = 1300.
  far.e1 = {0.3, -1, 3}, far.e2 = {0.3, 1, 3};
  far.go();
  EXPECT_NEAR(far.fn[2], 1300.0, 1e-3);
  // The four nodal forces balance.
  double sum[3] = {};
  for (int i = 0; i < 3; ++i) sum[i] = far.fr[i] + far.fr[3 + i] + far.fe[i] + far.fe[3 + i];
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-9);
}

TEST(Elroco, MatricesMatchDifferencesOfTheNodalForces) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  for (const int idamp : {0, -1, 1}) {
    for (int trial = 0; trial < 4; ++trial) {
      SCOPED_TRACE(std::to_string(idamp) + " " + std::to_string(trial));
      Contact base;
      // The offsets of at most 0.1 keep the crossing well inside both segments, while the 0.3
      // slant of the R axis and the tilted g avoid a special right-angled layout.
      base.r1 = {u(rng), u(rng), u(rng)};
      base.r2 = {1 + u(rng), 0.3 + u(rng), u(rng)};
      base.e1 = {0.4 + u(rng), -1 + u(rng), 0.7 + u(rng)};
      base.e2 = {0.2 + u(rng), 1 + u(rng), 0.8 + u(rng)};
      base.g = {0.1, 0.2, 1};
      base.idamp = idamp;
      base.cd = idamp == 0 ? 0.0f : 30.0f;
      if (idamp != 0) {
        for (int q = 0; q < 12; ++q) base.vel(q) = 10 * u(rng);
      }
      Contact c = base;
      c.go();
      ASSERT_EQ(c.istat, 3);
      // The margin of 0.05 to each table point is far larger than the difference step, so no
      // perturbed call crosses a change of slope, where a central difference would mix two slopes.
      ASSERT_GT(c.delta, 0.55);  // inside the table interval 0.5 .. 1
      ASSERT_LT(c.delta, 0.95);
      // The table force is single precision: a step large enough to lift the
      // differences above its rounding, small against the geometry.
      const double h = 1e-3;
      std::array<double, 144> fd{}, cfd{};
      for (int q = 0; q < 12; ++q) {
        Contact p = base, m = base;
        // Only forces are read from the perturbed calls; the matrices under test come from the
        // mode 1 call above.
        p.mode = m.mode = 0;
        p.coord(q) += h;
        m.coord(q) -= h;
        p.go(), m.go();
        for (int i = 0; i < 12; ++i) fd[i + 12 * q] = (p.force(i) - m.force(i)) / (2 * h);
        if (idamp != 0) {
          Contact vp = base, vm = base;
          vp.mode = vm.mode = 0;
          vp.vel(q) += h;
          vm.vel(q) -= h;
          vp.go(), vm.go();
          for (int i = 0; i < 12; ++i) cfd[i + 12 * q] = (vp.force(i) - vm.force(i)) / (2 * h);
        }
      }
      // M = g G^T, G the position gradient of the damping force at fixed
      // velocities (damped minus undamped force along n).
      std::array<double, 144> m{};
      if (idamp != 0) {
        const auto damping_force = [&](Contact k) {
          k.mode = 0;
          k.go();
          // The copy keeps the moved geometry and the velocities, so switching off idamp removes
          // just the damping part. Projecting the difference on the undamped force direction gives
          // it a sign.
          Contact plain = k;
          plain.idamp = 0;
          plain.go();
          const double fe = std::sqrt(plain.fn[0] * plain.fn[0] + plain.fn[1] * plain.fn[1] +
                                      plain.fn[2] * plain.fn[2]);
          double fd_ = 0;
          for (int i = 0; i < 3; ++i) fd_ += (k.fn[i] - plain.fn[i]) * plain.fn[i] / fe;
          return fd_;
        };
        const double ftot = std::sqrt(c.fn[0] * c.fn[0] + c.fn[1] * c.fn[1] + c.fn[2] * c.fn[2]);
        for (int q = 0; q < 12; ++q) {
          Contact p = base, mm = base;
          p.coord(q) += h;
          mm.coord(q) -= h;
          const double gq = (damping_force(p) - damping_force(mm)) / (2 * h);
          // force(i) / ftot is the share of a unit contact force that reaches coordinate i; times
          // the gradient for q it gives a rank-one matrix that is not symmetric in general.
          for (int i = 0; i < 12; ++i) m[i + 12 * q] = c.force(i) / ftot * gq;
        }
      }
      for (int p = 0; p < 12; ++p) {
        for (int q = 0; q < 12; ++q) {
          // Damping option +1 keeps the symmetric part of the damping force's
          // position derivative; option -1 leaves it out.
          double want = 0.5 * (fd[p + 12 * q] + fd[q + 12 * p]);
          if (idamp == -1) want -= 0.5 * (m[p + 12 * q] + m[q + 12 * p]);
          EXPECT_NEAR(Contact::full(c.krr, c.ker, c.kee, p, q), want, 2e-2 + 1e-3 * std::fabs(want))
              << p << " " << q;
          if (idamp == 0) {
            // Without damping the force depends on the separation alone and derives from a
            // potential, so the raw differences must already be symmetric.
            EXPECT_NEAR(fd[p + 12 * q], fd[q + 12 * p], 2e-2 + 1e-3 * std::fabs(fd[p + 12 * q]));
          } else {
            // The velocity matrix is compared directly, without taking a symmetric part first.
            EXPECT_NEAR(Contact::full(c.crr, c.cer, c.cee, p, q), cfd[p + 12 * q], 1e-3);
          }
        }
      }
      for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
          // Exact equality is intended: both halves of a diagonal block must hold identical
          // values, not merely close ones.
          EXPECT_EQ(c.krr[i + 6 * j], c.krr[j + 6 * i]);
          EXPECT_EQ(c.kee[i + 6 * j], c.kee[j + 6 * i]);
        }
      }
    }
  }
}

TEST(Elroco, Failures) {
  struct Case {
    const char* name;
    A3 r2, e2;
    std::vector<float> x;
    std::vector<std::string> first;
  };
  // The short element ends where the default e1 starts, giving zero length; the parallel one runs
  // along x like the roller; the table has an interval of zero width.
  const std::vector<Case> cases = {
      {"short roller", {0.00005, 0, 0}, {0.3, 1, 0.2}, kX, {" SR-LENGTH TOO SMALL"}},
      {"short element", {1, 0, 0}, {0.3, -1, 0.2}, kX, {" SE-LENGTH TOO SMALL"}},
      {"parallel", {1, 0, 0}, {1.3, -1, 0.2}, kX, {" SINER TOO SMALL, SINER =   0.000000E+00"}},
      {"table", {1, 0, 0}, {0.3, 1, 0.2}, {1, 1}, {" DX IS TOO SMALL"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    UnitCapture out(kUnit);
    Contact c;
    c.r2 = k.r2, c.e2 = k.e2;
    if (std::string(k.name) == "parallel") c.e1 = {0.3, -1, 0.2};
    c.x = k.x;
    // Trimmed to the length of x, so the two-point table gets two forces.
    c.y = std::vector<float>(kY.begin(), kY.begin() + k.x.size());
    c.go();
    EXPECT_EQ(c.ierr, -1);
    const std::vector<std::string> lines = out.lines();
    ASSERT_FALSE(lines.empty());
    // The first line names the cause and the last the routine that gave up.
    EXPECT_EQ(lines.front(), k.first.front());
    EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM ELROCO ***");
    // A failed status stops the next call at entry.
    c.istat = 77;
    // ierr is still -1 from the first call, so the marker 77 must come back unchanged.
    c.go();
    EXPECT_EQ(c.istat, 77);
  }
}

TEST(Curvx, LeadingRunAndEnds) {
  // x stops increasing after 3, so only the first three points count. At 4 the last valid interval
  // is extended, 30 + 10 * (4 - 3) = 40; the 99s would show up if later points were used.
  const std::vector<float> x{0, 1, 3, 2, 5}, y{0, 10, 30, 99, 99};
  struct Case {
    float at, value, slope;
  };
  for (const Case c : {Case{-1, -10, 10}, Case{0.5f, 5, 10}, Case{2, 20, 10}, Case{4, 40, 10}}) {
    float v = 0, s = 0;
    int ierr = 0;
    CURVX(v, s, c.at, x, y, 5, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(v, c.value) << c.at;
    EXPECT_FLOAT_EQ(s, c.slope) << c.at;
  }
  // One point forms no interval, so value and slope are both zero. The slope starts at 3 to show
  // that the call sets it.
  float v = 0, s = 3;
  int ierr = 0;
  CURVX(v, s, 7, x, y, 1, kUnit, ierr);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace tendra::line_contact_test
