// Distributed hydrodynamic force elements: their mass against the kinetic
// energy of the strip masses, the added-mass assembly against S^T A S, the
// loads of columns, pontoons and members in flow against hydrostatics and
// the Morison formulas, and the kinematics fetch against the store's own
// identifier scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/array_utils.h"
#include "base/tests/unit_capture.h"
#include "bodies/forces/dhf_forces.h"
#include "bodies/forces/dhf_kinematics.h"
#include "bodies/forces/dhf_mass.h"
#include "bodies/forces/small_body.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::dhf_elements_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 86;
constexpr float kRho = 1025.0F, kG = 9.81F;

// Word of element (a, b), from 0, of a 6 x 6 matrix in four 3 x 3 blocks.
std::size_t six(int a, int b) {
  const int block = a / 3 + 2 * (b / 3);
  return static_cast<std::size_t>(9 * block + a % 3 + 3 * (b % 3));
}

double quadratic_form(std::span<const float> M, const double* x) {
  double q = 0.0;
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) q += x[a] * M[six(a, b)] * x[b];
  return q;
}

// Element records of a body, one element after the other.
struct Elements {
  std::vector<std::int32_t> k;
  std::vector<float> r, t;
  int count = 0;

  // A member from e1 to e2 in nsub strips (0: a point element at e1) with
  // element axes from the rotation matrix `axes` (body to element, by
  // columns; identity when empty).
  int add(int nsub, std::array<float, 3> e1, std::array<float, 3> e2, float area, float mass,
          std::array<float, 3> ca = {}, std::array<float, 3> cq = {},
          std::array<float, 3> cl = {}, std::vector<float> axes = {}) {
    const std::int32_t rec[8] = {nsub, 0, 0, 0, 1, 0, 0, 0};
    k.insert(k.end(), rec, rec + 8);
    std::vector<float> re(20, 0.0F);
    re[0] = area;
    re[1] = mass;
    for (int i = 0; i < 3; ++i) {
      re[static_cast<std::size_t>(2 + i)] = e1[static_cast<std::size_t>(i)];
      re[static_cast<std::size_t>(5 + i)] = e2[static_cast<std::size_t>(i)];
      re[static_cast<std::size_t>(11 + i)] = cq[static_cast<std::size_t>(i)];
      re[static_cast<std::size_t>(14 + i)] = cl[static_cast<std::size_t>(i)];
      re[static_cast<std::size_t>(17 + i)] = ca[static_cast<std::size_t>(i)];
    }
    r.insert(r.end(), re.begin(), re.end());
    if (axes.empty()) axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    t.insert(t.end(), axes.begin(), axes.end());
    return ++count;
  }
  std::int32_t& word(int e, int w) { return k[static_cast<std::size_t>(8 * (e - 1) + w - 1)]; }
};

// Body-to-element axes of a member along the unit vector u (element x along
// u), by columns: rows are the element axes in body coordinates.
std::vector<float> axes_along(std::array<double, 3> u) {
  std::array<double, 3> a = {0, 0, 1};
  if (std::abs(u[2]) > 0.9) a = {1, 0, 0};
  std::array<double, 3> y = {a[1] * u[2] - a[2] * u[1], a[2] * u[0] - a[0] * u[2],
                             a[0] * u[1] - a[1] * u[0]};
  const double ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  for (double& c : y) c /= ny;
  const std::array<double, 3> z = {u[1] * y[2] - u[2] * y[1], u[2] * y[0] - u[0] * y[2],
                                   u[0] * y[1] - u[1] * y[0]};
  std::vector<float> t(9);
  for (int j = 0; j < 3; ++j) {
    t[static_cast<std::size_t>(0 + 3 * j)] = static_cast<float>(u[static_cast<std::size_t>(j)]);
    t[static_cast<std::size_t>(1 + 3 * j)] = static_cast<float>(y[static_cast<std::size_t>(j)]);
    t[static_cast<std::size_t>(2 + 3 * j)] = static_cast<float>(z[static_cast<std::size_t>(j)]);
  }
  return t;
}

// Kinematics value store of body 1: kind 4 (strips) and kind 5 (nodes),
// one storage step.
struct KinematicsStore {
  std::vector<std::pair<std::int32_t, float>> strips, nodes;
  std::vector<std::int32_t> directory, ids;
  std::vector<float> values;

  ComponentStore store() {
    constexpr int kinds = 5;
    directory.assign(2 * kinds * 2, 0);
    ids.clear();
    values.clear();
    const auto put = [&](int kind, const std::vector<std::pair<std::int32_t, float>>& list) {
      directory[static_cast<std::size_t>(2 * (kind - 1))] = static_cast<std::int32_t>(list.size());
      directory[static_cast<std::size_t>(2 * (kind - 1) + 1)] = static_cast<std::int32_t>(ids.size() + 1);
      for (const auto& [id, v] : list) {
        ids.push_back(id);
        values.push_back(v);
      }
    };
    put(4, strips);
    put(5, nodes);
    dhf_kinematics_reset();
    return ComponentStore{directory, ids, kinds, 1, values};
  }
  // Strip i of element e: velocity, acceleration, elevation.
  void strip(int e, int i, std::array<float, 3> v, std::array<float, 3> a, float eta) {
    for (int c = 0; c < 3; ++c) {
      strips.emplace_back(10000 * e + 10 * i + 1 + c, v[static_cast<std::size_t>(c)]);
      strips.emplace_back(10000 * e + 10 * i + 4 + c, a[static_cast<std::size_t>(c)]);
    }
    strips.emplace_back(10000 * e + 10 * i + 7, eta);
  }
  // Kinematics node n: velocity only.
  void node(int n, std::array<float, 3> v) {
    for (int c = 0; c < 3; ++c) nodes.emplace_back(10 * n + 1 + c, v[static_cast<std::size_t>(c)]);
  }
};

// One FODHF call on a body at STATE (position, angles unused: GAMMA given).
struct Body {
  Elements el;
  std::vector<std::int32_t> groups, idx, knode;
  std::vector<float> tables;
  std::array<float, 12> state{};
  std::array<float, 9> gamma = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<float, 6> velloc{};
  std::array<float, 6> fslam{}, fwave{}, fvol{}, total{};
  std::array<float, 36> amass{};
  int ierr = 0;

  void run(int mode, int ikin = 0, ComponentStore store = {}, float ramp = 1.0F, int expsel = 0,
           int expall = 0) {
    if (groups.empty()) groups = {el.count, 0};
    ierr = 0;
    amass.fill(0.0F);
    FODHF(ikin, el.k, el.r, knode, 0, kRho, kG, mode, static_cast<int>(groups.size() / 2), groups,
          idx, tables, el.t, fslam, fwave, fvol, amass, state, gamma, total, velloc, 1, store, 1,
          0.0F, ramp, expsel, expall, kPrint, ierr);
  }
};

// Rotation body to global: Rz(heading) Ry(pitch) Rx(roll) by columns.
std::array<float, 9> rotation(double roll, double pitch, double heading) {
  const double cr = std::cos(roll), sr = std::sin(roll), cp = std::cos(pitch),
               sp = std::sin(pitch), ch = std::cos(heading), sh = std::sin(heading);
  return {static_cast<float>(ch * cp), static_cast<float>(sh * cp), static_cast<float>(-sp),
          static_cast<float>(ch * sp * sr - sh * cr), static_cast<float>(ch * cr + sh * sp * sr),
          static_cast<float>(cp * sr), static_cast<float>(sh * sr + ch * sp * cr),
          static_cast<float>(sh * sp * cr - ch * sr), static_cast<float>(cp * cr)};
}

TEST(DhfMass, QuadraticFormIsTheKineticEnergyOfTheStripMasses) {
  Elements el;
  el.add(5, {-3.0F, 1.0F, -2.0F}, {4.0F, -2.0F, 6.0F}, 0.3F, 120.0F);
  el.add(0, {1.5F, 2.0F, -7.0F}, {1.5F, 2.0F, -6.0F}, 1.0F, 900.0F);
  std::array<float, 36> M{};
  int ierr = 0;
  MASDHF(M, el.r, el.k, el.count, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // The point masses by hand: five strips of 120 L / 5 at their midpoints
  // and the point element.
  std::vector<std::array<double, 4>> masses;
  const double d[3] = {7, -3, 8};
  const double len = std::sqrt(49.0 + 9.0 + 64.0);
  for (int i = 0; i < 5; ++i) {
    const double s = (i + 0.5) / 5.0;
    masses.push_back({120.0 * len / 5.0, -3.0 + s * d[0], 1.0 + s * d[1], -2.0 + s * d[2]});
  }
  masses.push_back({900.0, 1.5, 2.0, -7.0});
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int trial = 0; trial < 20; ++trial) {
    double x[6];
    for (double& c : x) c = u(gen);
    double energy = 0.0;
    for (const auto& m : masses) {
      const double w[3] = {x[4] * m[3] - x[5] * m[2], x[5] * m[1] - x[3] * m[3],
                           x[3] * m[2] - x[4] * m[1]};
      for (int c = 0; c < 3; ++c) energy += 0.5 * m[0] * (x[c] + w[c]) * (x[c] + w[c]);
    }
    EXPECT_NEAR(0.5 * quadratic_form(M, x), energy, 2e-5 * (1.0 + energy)) << trial;
  }
}

TEST(DhfMass, RodAndPointMassCases) {
  // A rod of length L in NSUB strips: m L on the translations and the strip
  // midpoint sum m L (L^2 - L^2 / NSUB^2) / 12 about y and z.
  for (const int nsub : {1, 2, 7}) {
    Elements el;
    const float L = 12.0F, m = 50.0F;
    el.add(nsub, {-L / 2, 0.0F, 0.0F}, {L / 2, 0.0F, 0.0F}, 1.0F, m);
    std::array<float, 36> M{};
    int ierr = 0;
    MASDHF(M, el.r, el.k, el.count, kPrint, ierr);
    const double inertia = m * L * (L * L - L * L / (nsub * nsub)) / 12.0;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(M[six(i, i)], m * L) << nsub;
    EXPECT_NEAR(M[six(3, 3)], 0.0, 1e-3);
    EXPECT_NEAR(M[six(4, 4)], inertia, 1e-4 * inertia) << nsub;
    EXPECT_NEAR(M[six(5, 5)], inertia, 1e-4 * inertia) << nsub;
  }
  // A point mass at (0, 0, -5): the coupling terms +-5 mu.
  Elements el;
  el.add(0, {0.0F, 0.0F, -5.0F}, {0.0F, 0.0F, -4.0F}, 1.0F, 300.0F);
  std::array<float, 36> M{};
  int ierr = 0;
  MASDHF(M, el.r, el.k, el.count, kPrint, ierr);
  EXPECT_FLOAT_EQ(M[9 + 0 + 3 * 1], 1500.0F);   // rows 4-6/columns 1-3 at (1, 2)
  EXPECT_FLOAT_EQ(M[9 + 1 + 3 * 0], -1500.0F);  // at (2, 1)
  EXPECT_FLOAT_EQ(M[six(0, 4)], -1500.0F);
}

// A = S^T (T^T diag(m) T) S with S = [I, -[r]x] for a lever r.
std::array<double, 36> rigid_added_mass(std::array<double, 3> m, std::span<const float> T,
                                        std::array<double, 3> r) {
  double a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      a[i][j] = 0;
      for (int k = 0; k < 3; ++k) a[i][j] += T[static_cast<std::size_t>(k + 3 * i)] * m[static_cast<std::size_t>(k)] * T[static_cast<std::size_t>(k + 3 * j)];
    }
  double S[3][6] = {{1, 0, 0, 0, r[2], -r[1]}, {0, 1, 0, -r[2], 0, r[0]}, {0, 0, 1, r[1], -r[0], 0}};
  std::array<double, 36> out{};
  for (int p = 0; p < 6; ++p)
    for (int q = 0; q < 6; ++q) {
      double s = 0;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s += S[i][p] * a[i][j] * S[j][q];
      out[six(p, q)] = s;
    }
  return out;
}

TEST(DhfMass, AddedMassOfWetStripsIsTheRigidTransportOfTheirElementMasses) {
  const std::array<double, 3> u = {0.6, -0.48, 0.64};
  const std::vector<float> axes = axes_along(u);
  Elements el;
  // Element 1 wholly under water, element 2 dry (above z = 0), element 3 a
  // wet point whose volume flag is 0, element 4 after it still counts.
  el.add(2, {0.0F, 0.0F, -9.0F}, {6.0F, -4.8F, -2.6F}, 1.0F, 1.0F, {3.0F, 5.0F, 7.0F}, {}, {}, axes);
  el.add(3, {0.0F, 0.0F, 1.0F}, {2.0F, 0.0F, 3.0F}, 1.0F, 1.0F, {9.0F, 9.0F, 9.0F});
  el.add(0, {1.0F, 1.0F, -3.0F}, {1.0F, 1.0F, -2.0F}, 1.0F, 1.0F, {8.0F, 8.0F, 8.0F});
  el.word(3, 5) = 0;
  el.add(0, {-2.0F, 3.0F, -1.0F}, {-2.0F, 3.0F, 0.0F}, 1.0F, 1.0F, {4.0F, 6.0F, 2.0F});
  const std::array<float, 9> R = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::array<float, 3> pos = {10.0F, 0.0F, 0.0F};
  std::array<float, 36> A{};
  int ierr = 0;
  MADDHF(A, el.r, el.k, el.count, el.t, R, ComponentStore{}, 1, {}, {}, 1, 1, 0, pos, {}, kPrint,
         ierr);
  ASSERT_EQ(ierr, 0);
  std::array<double, 36> want{};
  const double delta = 10.0 / 2.0;
  for (int i = 0; i < 2; ++i) {
    const double s = (i + 0.5) / 2.0;
    const auto one = rigid_added_mass({3.0 * delta, 5.0 * delta, 7.0 * delta}, axes,
                                      {6.0 * s, -4.8 * s, -9.0 + 6.4 * s});
    for (int k = 0; k < 36; ++k) want[static_cast<std::size_t>(k)] += one[static_cast<std::size_t>(k)];
  }
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const auto point = rigid_added_mass({4.0, 6.0, 2.0}, identity, {-2.0, 3.0, -1.0});
  for (int k = 0; k < 36; ++k) want[static_cast<std::size_t>(k)] += point[static_cast<std::size_t>(k)];
  for (int p = 0; p < 6; ++p)
    for (int q = 0; q < 6; ++q) {
      EXPECT_NEAR(A[six(p, q)], want[six(p, q)], 1e-3 * (1.0 + std::abs(want[six(p, q)])))
          << p << " " << q;
      EXPECT_NEAR(A[six(p, q)], A[six(q, p)], 1e-3 * (1.0 + std::abs(A[six(p, q)])));
    }
}

TEST(DhfMass, DepthTableFactorsTakeTheEndValuesOutsideTheTable) {
  // A point element with a depth table: z0 = -1, depths -4, 0 and added-mass
  // factors 0.2 .. 0.6 (x), 0.3 .. 0.9 (y), 1.0 .. 0.5 (z).
  Elements el;
  el.add(0, {0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 1.0F}, 1.0F, 1.0F, {10.0F, 20.0F, 30.0F});
  el.word(1, 3) = 1;
  std::vector<float> table = {-1.0F, -4.0F, 0.0F, 1, 1, 0.2F, 0.6F, 0.3F, 0.9F, 1.0F, 0.5F};
  table.resize(3 + 20, 1.0F);
  const std::vector<std::int32_t> idx = {2, 1, 1};
  const std::array<float, 9> R = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  struct Case {
    float z;
    std::array<float, 3> factors;
  };
  const Case cases[] = {{-20.0F, {0.2F, 0.3F, 1.0F}},   // below the deepest depth
                        {-3.0F, {0.4F, 0.6F, 0.75F}},   // D = -2, half way
                        {5.0F, {0.6F, 0.9F, 0.5F}}};    // above the table
  for (const Case& c : cases) {
    std::array<float, 36> A{};
    const std::array<float, 3> pos = {0.0F, 0.0F, c.z};
    int ierr = 0;
    MADDHF(A, el.r, el.k, el.count, el.t, R, ComponentStore{}, 1, idx, table, 1, 2, 0, pos, {},
           kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(A[six(0, 0)], 10.0F * c.factors[0], 1e-4) << c.z;
    EXPECT_NEAR(A[six(1, 1)], 20.0F * c.factors[1], 1e-4) << c.z;
    EXPECT_NEAR(A[six(2, 2)], 30.0F * c.factors[2], 1e-4) << c.z;
  }
}

TEST(DhfForces, ColumnThroughStillWaterGetsArchimedesAtHalfItsDraught) {
  // A vertical column of area 2 from z = -10 to +5 at (3, -1) in four
  // strips (one crossing z = 0), weightless.
  Body b;
  b.el.add(4, {3.0F, -1.0F, -10.0F}, {3.0F, -1.0F, 5.0F}, 2.0F, 0.0F, {1, 1, 1}, {1, 1, 1});
  for (const int mode : {2, 3}) {
    b.run(mode);
    ASSERT_EQ(b.ierr, 0);
    const float fz = kRho * kG * 2.0F * 10.0F;
    EXPECT_NEAR(b.fvol[2], fz, 1e-5 * fz);
    EXPECT_NEAR(b.fvol[3], -1.0F * fz, 1e-5 * fz);  // y Fz
    EXPECT_NEAR(b.fvol[4], -3.0F * fz, 1e-5 * fz);  // -x Fz
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(b.fwave[static_cast<std::size_t>(c)], 0.0F);
      EXPECT_EQ(b.fslam[static_cast<std::size_t>(c)], 0.0F);
      EXPECT_EQ(b.total[static_cast<std::size_t>(c)], b.fvol[static_cast<std::size_t>(c)]);
    }
  }
}

TEST(DhfForces, TiltedColumnBuoyancyActsAtTheCentreOfBuoyancy) {
  // A member from a to b in body axes on a body turned and raised: the
  // buoyancy of its submerged part acts at that part's middle.
  Body b;
  const std::array<double, 3> a = {-2.0, 1.0, -8.0}, e = {3.0, -2.0, 4.0};
  b.el.add(6, {-2.0F, 1.0F, -8.0F}, {3.0F, -2.0F, 4.0F}, 1.5F, 0.0F);
  b.gamma = rotation(0.1, -0.15, 0.7);
  b.state[0] = 20.0F;
  b.state[1] = -5.0F;
  b.state[2] = 1.0F;
  b.run(2);
  ASSERT_EQ(b.ierr, 0);
  // Global heights of the ends and the submerged part s in [0, s0].
  const auto zg = [&](const std::array<double, 3>& p) {
    return b.gamma[2] * p[0] + b.gamma[5] * p[1] + b.gamma[8] * p[2] + 1.0;
  };
  const double za = zg(a), ze = zg(e);
  ASSERT_LT(za, 0.0);
  ASSERT_GT(ze, 0.0);
  const double s0 = -za / (ze - za);
  const double len = std::sqrt(25.0 + 9.0 + 144.0);
  const double volume = 1.5 * len * s0;
  std::array<double, 3> cb;
  for (int c = 0; c < 3; ++c)
    cb[static_cast<std::size_t>(c)] = a[static_cast<std::size_t>(c)] + 0.5 * s0 * (e[static_cast<std::size_t>(c)] - a[static_cast<std::size_t>(c)]);
  // The global lift in body axes: GAMMA^T (0, 0, rho g V).
  const double lift = kRho * kG * volume;
  const std::array<double, 3> f = {b.gamma[2] * lift, b.gamma[5] * lift, b.gamma[8] * lift};
  const std::array<double, 3> m = {cb[1] * f[2] - cb[2] * f[1], cb[2] * f[0] - cb[0] * f[2],
                                   cb[0] * f[1] - cb[1] * f[0]};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(b.fvol[static_cast<std::size_t>(c)], f[static_cast<std::size_t>(c)], 1e-4 * lift) << c;
    EXPECT_NEAR(b.fvol[static_cast<std::size_t>(3 + c)], m[static_cast<std::size_t>(c)], 1e-4 * lift * len) << c;
  }
}

TEST(DhfForces, PontoonBetweenStillLevelAndSurfaceGetsTheWaveBuoyancyOfItsStrips) {
  // A horizontal pontoon of area 3 in four strips of 2.5: at z = +0.5 under
  // a crest of 1 and at -0.5 under a trough of -1.
  struct Case {
    float z, eta, per_strip;
  };
  const Case cases[] = {{0.5F, 1.0F, 1.0F}, {-0.5F, -1.0F, -1.0F}, {-0.5F, 1.0F, 0.0F}};
  for (const Case& c : cases) {
    Body b;
    b.el.add(4, {-5.0F, 0.0F, c.z}, {5.0F, 0.0F, c.z}, 3.0F, 0.0F);
    b.el.word(1, 6) = 2;
    KinematicsStore ks;
    for (int i = 1; i <= 4; ++i) ks.strip(1, i, {}, {}, c.eta);
    b.run(3, 1, ks.store());
    ASSERT_EQ(b.ierr, 0);
    EXPECT_NEAR(b.fwave[2], 4.0F * c.per_strip * kRho * kG * 3.0F * 2.5F, 1e-2) << c.z;
  }
}

TEST(DhfForces, MorisonDragUsesTheCrossFlowSpeedAndInertiaTheDisplacedAndAddedMass) {
  // A member along u, fully submerged, body moving at v through still water:
  // drag per strip -CQ |v_n| v_n across, -CQx |vx| vx along, minus the
  // linear terms; with a particle acceleration a, (rho V + CA delta) a.
  const std::array<double, 3> u = {0.8, 0.0, 0.6};
  const std::vector<float> axes = axes_along(u);
  Body b;
  b.el.add(3, {0.0F, 0.0F, -20.0F}, {8.0F, 0.0F, -14.0F}, 0.7F, 0.0F, {40.0F, 60.0F, 80.0F},
           {2.0F, 3.0F, 5.0F}, {0.5F, 0.25F, 0.125F}, axes);
  b.el.word(1, 5) = 0;
  b.el.word(1, 6) = 2;
  b.state[6] = 1.5F;
  b.state[7] = -0.7F;
  b.state[8] = 0.4F;
  const std::array<float, 3> acc = {0.3F, 0.9F, -0.6F};
  KinematicsStore ks;
  for (int i = 1; i <= 3; ++i) ks.strip(1, i, {}, acc, 0.0F);
  b.run(3, 1, ks.store());
  ASSERT_EQ(b.ierr, 0);
  const double delta = 10.0 / 3.0;
  const auto in_element = [&](std::array<double, 3> g) {
    std::array<double, 3> e{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) e[static_cast<std::size_t>(r)] += axes[static_cast<std::size_t>(r + 3 * c)] * g[static_cast<std::size_t>(c)];
    return e;
  };
  const auto v = in_element({1.5, -0.7, 0.4});
  const auto a = in_element({0.3, 0.9, -0.6});
  const double vn = std::hypot(v[1], v[2]);
  const double cq[3] = {2, 3, 5}, cl[3] = {0.5, 0.25, 0.125}, ca[3] = {40, 60, 80};
  std::array<double, 3> fe{};
  fe[0] = -cq[0] * std::abs(v[0]) * v[0] - cl[0] * v[0];
  for (int c = 1; c < 3; ++c) fe[static_cast<std::size_t>(c)] = -cq[c] * vn * v[static_cast<std::size_t>(c)] - cl[c] * v[static_cast<std::size_t>(c)];
  for (int c = 0; c < 3; ++c)
    fe[static_cast<std::size_t>(c)] = 3.0 * delta * (fe[static_cast<std::size_t>(c)] + (kRho * 0.7 + ca[c]) * a[static_cast<std::size_t>(c)]);
  // Back in body axes.
  for (int c = 0; c < 3; ++c) {
    double f = 0.0;
    for (int r = 0; r < 3; ++r) f += axes[static_cast<std::size_t>(r + 3 * c)] * fe[static_cast<std::size_t>(r)];
    EXPECT_NEAR(b.fwave[static_cast<std::size_t>(c)], f, 1e-4 * (1.0 + std::abs(f))) << c;
  }
  // The wetted strips' added mass, transported to the body origin.
  EXPECT_GT(b.amass[six(0, 0)], 0.0F);
  EXPECT_NEAR(b.amass[six(0, 0)] + b.amass[six(1, 1)] + b.amass[six(2, 2)],
              (40.0 + 60.0 + 80.0) * 10.0, 1e-2);
}

TEST(DhfForces, StripSumsInALinearlyShearedFlowConvergeAtSecondOrder) {
  // A vertical member from -30 to -10 in a particle flow w(z) = 0.5 + 0.1 z
  // across it: the quadratic drag integral of w |w| dz against strip sums.
  const auto w = [](double z) { return 0.5 + 0.1 * z; };
  double exact = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double z = -30.0 + 20.0 * (i + 0.5) / n;
    exact += w(z) * std::abs(w(z)) * 20.0 / n;
  }
  std::vector<double> errors;
  for (const int nsub : {4, 8, 16}) {
    Body b;
    b.el.add(nsub, {0.0F, 0.0F, -30.0F}, {0.0F, 0.0F, -10.0F}, 1.0F, 0.0F, {}, {0.0F, 1.0F, 1.0F},
             {}, axes_along({0.0, 0.0, 1.0}));
    b.el.word(1, 5) = 0;
    b.el.word(1, 6) = 1;
    KinematicsStore ks;
    for (int i = 1; i <= nsub; ++i) {
      const double z = -30.0 + 20.0 * (i - 0.5) / nsub;
      ks.strip(1, i, {static_cast<float>(w(z)), 0.0F, 0.0F}, {}, 0.0F);
    }
    b.run(3, 1, ks.store());
    ASSERT_EQ(b.ierr, 0);
    errors.push_back(std::abs(b.fwave[0] - exact));
  }
  EXPECT_NEAR(errors[0] / errors[1], 4.0, 0.3);
  EXPECT_NEAR(errors[1] / errors[2], 4.0, 0.3);
}

TEST(DhfForces, SlammingActsOnlyOnAMemberEnteringTheWater) {
  // A horizontal member at the surface with a depth table whose heave
  // added-mass factor rises from 0 at depth 0 to 1 at depth -2.
  for (const float vz : {-2.0F, 2.0F}) {
    Body b;
    b.el.add(2, {-1.0F, 0.0F, -0.5F}, {1.0F, 0.0F, -0.5F}, 1.0F, 0.0F, {0.0F, 0.0F, 100.0F});
    b.el.word(1, 3) = 1;
    b.el.word(1, 5) = 0;
    b.idx = {2, 1, 1};
    b.tables = {0.0F, -2.0F, 0.0F};
    for (int c = 1; c <= 10; ++c) {
      b.tables.push_back(1.0F);
      b.tables.push_back(c == 4 ? 0.0F : 1.0F);
    }
    b.state[8] = vz;
    b.run(3);
    ASSERT_EQ(b.ierr, 0);
    // g = -0.5 per metre; F = -(CA delta) g vz vz per strip, two strips.
    const float want = vz < 0.0F ? -(100.0F * 1.0F) * -0.5F * vz * vz * 2.0F : 0.0F;
    EXPECT_NEAR(b.fslam[2], want, 1e-3) << vz;
  }
}

TEST(DhfForces, InterpolatedKinematicsStepBetweenTheEndStripsOrTheNodes) {
  // Type 3 over five strips: only strips 1 and 5 are in the store; the
  // others take the straight line between them.
  Body b;
  b.el.add(5, {0.0F, 0.0F, -30.0F}, {0.0F, 0.0F, -10.0F}, 1.0F, 0.0F, {}, {0.0F, 0.0F, 0.0F},
           {0.0F, 0.0F, 1.0F}, axes_along({0.0, 0.0, 1.0}));
  b.el.word(1, 5) = 0;
  b.el.word(1, 6) = 3;
  KinematicsStore ks;
  ks.strip(1, 1, {1.0F, 0.0F, 0.0F}, {}, 0.0F);
  ks.strip(1, 5, {3.0F, 0.0F, 0.0F}, {}, 0.0F);
  b.run(3, 1, ks.store());
  ASSERT_EQ(b.ierr, 0);
  // Linear drag 1 per metre in element z = global x: 4 m per strip, speeds
  // 1, 1.5, 2, 2.5, 3.
  EXPECT_NEAR(b.fwave[0], 4.0F * (1.0F + 1.5F + 2.0F + 2.5F + 3.0F), 1e-4);

  // From kinematics nodes 3 and 7 kept under body 1: the strips take the
  // line between the nodes at their midpoints, 1.2, 1.6, ..., 2.8.
  b.el.word(1, 4) = 1;
  b.knode = {2, 0, 0, 0, 0, 1, 3, 7};
  KinematicsStore nodes;
  nodes.node(3, {1.0F, 0.0F, 0.0F});
  nodes.node(7, {3.0F, 0.0F, 0.0F});
  b.run(3, 1, nodes.store());
  ASSERT_EQ(b.ierr, 0);
  EXPECT_NEAR(b.fwave[0], 4.0F * (1.2F + 1.6F + 2.0F + 2.4F + 2.8F), 1e-4);

  // Types 3 and 4 on a single strip or a point element have no second end
  // to step to: they fetch their strip as types 1 and 2 do.
  Body one;
  one.el.add(1, {0.0F, 0.0F, -30.0F}, {0.0F, 0.0F, -10.0F}, 1.0F, 0.0F, {}, {}, {0.0F, 0.0F, 1.0F},
             axes_along({0.0, 0.0, 1.0}));
  one.el.add(0, {0.0F, 0.0F, -5.0F}, {0.0F, 0.0F, -4.0F}, 1.0F, 0.0F, {}, {}, {0.0F, 0.0F, 1.0F},
             axes_along({0.0, 0.0, 1.0}));
  one.el.word(1, 5) = one.el.word(2, 5) = 0;
  one.el.word(1, 6) = 3;
  one.el.word(2, 6) = 4;
  KinematicsStore single;
  single.strip(1, 1, {2.0F, 0.0F, 0.0F}, {}, 0.0F);
  single.strip(2, 1, {0.5F, 0.0F, 0.0F}, {}, 0.0F);
  one.run(3, 1, single.store());
  ASSERT_EQ(one.ierr, 0);
  EXPECT_NEAR(one.fwave[0], 20.0F * 2.0F + 0.5F, 1e-4);
}

TEST(DhfForces, GroupsGoToTheFederationOnlyWhenAsked) {
  // Group 1: a member in two strips across a flow of 2 m/s along body y,
  // linear drag 10 per metre across (40 N per strip; the display leaves out
  // the body-x part of a member's force); group 2: a point element. The
  // body is raised by 1 m.
  Body b;
  b.el.add(2, {0.0F, 0.0F, -6.0F}, {0.0F, 0.0F, -2.0F}, 1.0F, 0.0F, {}, {}, {0.0F, 10.0F, 0.0F},
           axes_along({0.0, 0.0, 1.0}));
  b.el.add(0, {3.0F, 0.0F, -4.0F}, {3.0F, 0.0F, -3.0F}, 0.0F, 0.0F);
  b.el.word(1, 6) = 1;
  b.groups = {1, 1, 1, 0};
  b.state[2] = 1.0F;
  KinematicsStore ks;
  for (int i = 1; i <= 2; ++i) ks.strip(1, i, {0.0F, 2.0F, 0.0F}, {}, 0.0F);
  const ComponentStore store = ks.store();
  RecordingFederationPort hla;
  hla.factor = 1000.0F;
  hla.objects[{HobjTable::HOBJ_FODHF, 1, 1}] = 31;
  hla.objects[{HobjTable::HOBJ_FODHF, 2, 1}] = 32;
  struct Case {
    int mode, expsel, expall;
    std::vector<int> sends;
  };
  const Case cases[] = {{3, 0, 0, {}}, {2, 1, 1, {}}, {3, 1, 0, {31}}, {3, 0, 1, {31, 32}}};
  for (const Case& c : cases) {
    hla.clear_record();
    b.run(c.mode, 1, store, 1.0F, c.expsel, c.expall);
    ASSERT_EQ(b.ierr, 0);
    EXPECT_EQ(hla.sends, c.sends) << c.mode << c.expsel << c.expall;
  }
  // The member's strip starts and its end, the strip forces in newtons.
  EXPECT_EQ(hla.last_update(31, HLA_NODE_COORDINATES),
            (std::vector<double>{0, 0, -5, 0, 0, -3, 0, 0, -1}));
  const std::vector<double> results = hla.last_update(31, HLA_ELEMENT_RESULTS);
  ASSERT_EQ(results.size(), 2U);
  for (const double f : results) EXPECT_NEAR(f, 40000.0, 1e-2);
  // The point element (volume below 0.001, taken as 1) shows as a stick of
  // length (4/pi)^(1/3) from its point towards its second point.
  const std::vector<double> stick = hla.last_update(32, HLA_NODE_COORDINATES);
  ASSERT_EQ(stick.size(), 6U);
  EXPECT_NEAR(stick[5] - stick[2], std::cbrt(4.0 / 3.141592653589793), 1e-6);
  // A failing bridge call stops the loads.
  hla.clear_record();
  hla.fail_call = 1;
  UnitCapture out(kPrint);
  b.run(3, 1, store, 1.0F, 0, 1);
  EXPECT_EQ(b.ierr, -1);
  const Lines lines = out.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), " *** ERROR RETURN FROM ROUTINE - FODHF "),
            lines.end());
}

TEST(DhfKinematics, IndexedFetchGivesTheValuesOfTheStoreScan) {
  for (const bool repeated : {false, true}) {
    KinematicsStore ks;
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> u(-2.0F, 2.0F);
    for (int e = 1; e <= 4; ++e)
      for (int i = 1; i <= 6; ++i)
        if ((e + i) % 5 != 0) ks.strip(e, i, {u(gen), u(gen), u(gen)}, {u(gen), u(gen), u(gen)}, u(gen));
    if (repeated) {
      // An identifier listed twice: the later value counts for both.
      ks.strips.emplace_back(10000 * 2 + 10 * 2 + 2, 42.0F);
    } else {
      // A point's identifiers need not follow one another.
      std::shuffle(ks.strips.begin() + 10, ks.strips.end(), gen);
    }
    ComponentStore store = ks.store();
    for (int e = 1; e <= 4; ++e) {
      for (int i = 1; i <= 6; ++i) {
        for (const int nkin : {4, 7}) {
          float vel[3], acc[3], eta = 0.0F;
          int ierr = 0;
          DHFKIN(vel, acc, eta, nkin, store, 1, 1, e, i, kPrint, ierr);
          ASSERT_EQ(ierr, 0);
          std::vector<std::int32_t> list;
          for (int k = 1; k <= 7; ++k)
            if (nkin == 7 || k <= 3 || k == 7) list.push_back(10000 * e + 10 * i + k);
          std::vector<float> scan(list.size(), 0.0F);
          GATHRV(2, scan, static_cast<int>(list.size()), list, 4, 1, 1, 1, store.directory,
                 store.ids, store.ncodes, store.values, kPrint, ierr);
          for (int c = 0; c < 3; ++c) EXPECT_EQ(vel[c], scan[static_cast<std::size_t>(c)]);
          EXPECT_EQ(eta, scan.back());
          for (int c = 0; c < 3; ++c) EXPECT_EQ(acc[c], nkin == 7 ? scan[static_cast<std::size_t>(3 + c)] : 0.0F);
        }
      }
    }
  }
}

TEST(DhfElements, RefusalsReportTheirRoutine) {
  // Depths that do not increase, with the depth inside their range.
  const std::vector<float> depths = {-4.0F, -5.0F, 0.0F}, column = {1.0F, 2.0F, 3.0F};
  UnitCapture out(kPrint);
  float slope = 7.0F;
  int ierr = 0;
  AMGRAD(column, depths, -2.0F, 3, slope, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - AMGRAD",
                                " *** AT OR NEAR LABEL  200, IERR =   -1   ***", ""}));
  // No kinematics entry for the body in the store.
  KinematicsStore ks;
  ComponentStore store = ks.store();
  float vel[3], acc[3], eta = 0.0F;
  ierr = 0;
  UnitCapture out2(kPrint + 1);
  DHFKIN(vel, acc, eta, 7, store, 1, 9, 1, 1, kPrint + 1, ierr);
  EXPECT_EQ(ierr, -1);
  ASSERT_GE(out2.lines().size(), 2U);
  EXPECT_EQ(out2.lines()[1], " *** ERROR RETURN FROM ROUTINE - DHFKIN");
}

}  // namespace
}  // namespace tendra::test::dhf_elements_test
