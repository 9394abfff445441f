// Lines carrying a rigid body, formed through the system formation with the
// body terms registered as the programs register them and fake force
// models standing in for the body: a line spring whose top body is a heave
// spring settles where the two springs balance the body's force, and a taut
// string ending in a body mass vibrates at the roots of
// cot(kL) = (m_b / (m L)) kL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/fe_coupling.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupled/formation_terms.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "fem/system_formation.h"
#include "linalg/assembly.h"
#include "linalg/skyline_solver.h"
#include "linalg/tests/lapack_oracle.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::test::coupled_line_test {
namespace {

constexpr int kPrint = 72;
constexpr double kPi = 3.14159265358979323846;

// The body: a heave spring of stiffness kb about level z0 carrying the
// force f0 (static), and a mass mb (eigenvalue analysis). The fake body
// conditions place it at the z of its node.
struct HeaveBody {
  double kb = 0.0, z0 = 0.0, f0 = 0.0, mb = 0.0;
  int node = 0;
};

HeaveBody& body() {
  static HeaveBody b;
  return b;
}

template <class T>
std::span<T> line_body_array(std::span<T> view, std::span<const std::int32_t> ipdms, int n,
                             int count) {
  return view.subspan(static_cast<std::size_t>(ipdms[static_cast<std::size_t>(n - 1)] - 1),
                      static_cast<std::size_t>(count));
}

void line_conditions(int, int, int, std::span<const std::int32_t>, std::span<const std::int32_t>,
                     std::span<const std::int32_t>, std::span<const double>,
                     std::span<const double> XCOR, std::span<const double>,
                     std::span<const double>, std::span<const std::int32_t>,
                     std::span<const double>, std::span<float> STATE, std::span<float>,
                     std::span<double>, int, int& IERR) {
  std::fill(STATE.begin(), STATE.begin() + 12, 0.0F);
  for (int i = 0; i < 3; ++i) {
    STATE[static_cast<std::size_t>(i)] =
        static_cast<float>(XCOR[static_cast<std::size_t>(3 * (body().node - 1) + i)]);
  }
  IERR = 0;
}

void line_velocities(std::span<std::int32_t>, f1view<float> RWORK, f1view<double>,
                     std::span<const std::int32_t> IPDMS, const BodyStepValues&, int, int& IERR) {
  const std::span<float> r(RWORK.data(), static_cast<std::size_t>(RWORK.size()));
  const std::array<float, 9> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(unit.begin(), unit.end(), line_body_array(r, IPDMS, 664, 9).begin());
  IERR = 0;
}

// Heave force and stiffness at the state's z; the mass on the translations
// (6 x 6 matrices by columns, as the force summation leaves them).
void line_matrices(std::span<std::int32_t>, f1view<float> RWORK, f1view<double> DWORK,
                   std::span<const std::int32_t> IPDMS, const BodyStepValues&, int, int& IERR) {
  const std::span<float> r(RWORK.data(), static_cast<std::size_t>(RWORK.size()));
  const std::span<double> d(DWORK.data(), static_cast<std::size_t>(DWORK.size()));
  const double z = line_body_array(r, IPDMS, 661, 12)[2];
  const auto force = line_body_array(d, IPDMS, 709, 18);
  const auto stiff = line_body_array(d, IPDMS, 710, 36);
  const auto mass = line_body_array(d, IPDMS, 707, 36);
  std::fill(force.begin(), force.end(), 0.0);
  std::fill(stiff.begin(), stiff.end(), 0.0);
  std::fill(mass.begin(), mass.end(), 0.0);
  force[12 + 2] = body().f0 - body().kb * (z - body().z0);
  stiff[14] = body().kb;
  for (int w : {0, 7, 14}) mass[static_cast<std::size_t>(w)] = body().mb;
  IERR = 0;
}

void line_no_stiffness(std::span<std::int32_t>, f1view<float>, f1view<double>,
                       std::span<const std::int32_t>, std::span<float>, std::span<float>,
                       std::span<float>, int, int, int, std::span<double> K6, int, int,
                       int& IERR) {
  std::fill(K6.begin(), K6.end(), 0.0);
  IERR = 0;
}

// A line of n elements joining nodes of three dofs, node 1 fixed, with one
// body at the second end of element n; formed through DYFORM with no
// elements of its own (the line's springs and masses are added by hand),
// so that the formation's only element contribution is the body's.
struct BodyLine {
  int n;
  SmallModel model;
  WorkArray bodies{20000};
  std::vector<std::int32_t> ipdms = std::vector<std::int32_t>(900, 0);
  std::vector<std::int32_t> ictrl = std::vector<std::int32_t>(120, 0), ifoctl = formation_record();
  std::vector<std::int32_t> iqavbo = std::vector<std::int32_t>(11, 0);
  std::vector<double> tinbod = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> xcur, disp, v2, v3, bodyf, mass, saved, elres, cst = std::vector<double>(64, 0.0);
  std::vector<double> bodyload = std::vector<double>(12, 0.0);
  std::vector<float> sisik = std::vector<float>(6, 0.0F), rkey = std::vector<float>(20, 0.0F);

  static std::vector<std::vector<std::int32_t>> chain(int n) {
    std::vector<std::vector<std::int32_t>> e;
    for (int i = 1; i <= n; ++i) e.push_back({i, i + 1});
    return e;
  }

  explicit BodyLine(int elements)
      : n(elements), model(std::vector<int>(elements + 1, 3), chain(elements), {1, 2, 3}) {
    fe_coupling_reset();
    force_model_entries_reset();
    ForceModelEntries& e = force_model_entries();
    e.qavcnd = line_conditions;
    e.bodvel = line_velocities;
    e.symatr = line_matrices;
    e.body_stiffness = line_no_stiffness;
    register_body_formation_terms();
    body().node = n + 1;

    ictrl[6] = 3, ictrl[11] = 1, ictrl[45] = 1, ictrl[70] = 1, ictrl[74] = 1;
    iqavbo[0] = n, iqavbo[1] = 1, iqavbo[2] = 2, iqavbo[3] = 3;
    xcur.assign(3 * static_cast<std::size_t>(n + 1), 0.0);
    disp = xcur;
    v2.assign(model.rhs.size(), 0.0), v3 = v2, bodyf = v2, saved = v2;
    mass.assign(model.sm.size(), 0.0);
    elres.assign(20, 0.0);

    int ierr = 0;
    DMSOPN(bodies.words(), bodies.size(), 900, 0, kPrint, ierr);
    for (const auto& [a, count, nwpe] :
         std::vector<std::array<int, 3>>{{11, 300, 1}, {22, 6, 1}, {661, 12, 1}, {664, 9, 1},
                                         {666, 6, 1}, {673, 12, 1}, {706, 3, 1}, {707, 36, 2},
                                         {709, 18, 2}, {710, 36, 2}}) {
      int iadr = 0;
      DEFAL1(bodies.words(), a, count, nwpe, iadr, a, ierr);
      ipdms[static_cast<std::size_t>(a - 1)] = iadr;
    }
    EXPECT_EQ(ierr, 0);
    const auto a706 = bodies.words().subspan(static_cast<std::size_t>(ipdms[705] - 1), 3);
    a706[0] = 1, a706[1] = 1, a706[2] = 6;
  }
  ~BodyLine() {
    register_coupled_body_terms({});
    force_model_entries_reset();
    fe_coupling_reset();
  }

  // DYFORM in `mode` with matrix and the coupled-body force vector formed.
  int form(int mode) {
    ifoctl[0] = mode;
    ifoctl[2] = 1, ifoctl[10] = 1, ifoctl[13] = 1, ifoctl[49] = 1;
    FormationModel m;
    m.IFOCTL = ifoctl, m.ICTRL = ictrl, m.MPAR = model.mpar, m.MNPC = model.mnpc;
    m.MPMNPC = model.mpmnpc, m.MADOF = model.madof, m.MEQN = model.meqn;
    m.MPMCEQ = model.mpmceq, m.MCEQ = model.mceq, m.MSTRUC = model.msky, m.TCEQ = model.tceq;
    m.DISP = disp, m.XCUR = xcur, m.RKEY = rkey, m.ELRES = elres, m.CONST = cst;
    m.SM = model.sm, m.B = model.rhs, m.V2 = v2, m.V3 = v3, m.BODYF = bodyf, m.MASS = mass;
    m.SAVED = saved;
    m.coupled.IQAVBO = iqavbo, m.coupled.TINBOD = tinbod, m.coupled.SISIK = sisik;
    m.coupled.BODYLOAD = bodyload, m.coupled.IWORK = bodies.words(), m.coupled.IPDMS = ipdms;
    int ierr = 0;
    DYFORM(m, kPrint, ierr);
    return ierr;
  }

  // Element matrix k (3 x 3 per node pair, the same in every direction)
  // of element e into `target`.
  void add_element(int e, double k11, double k12, std::vector<double>& target) {
    std::array<double, 36> em{};
    for (int d = 0; d < 3; ++d) {
      em[static_cast<std::size_t>(d * 6 + d)] = em[static_cast<std::size_t>((d + 3) * 6 + d + 3)] = k11;
      em[static_cast<std::size_t>((d + 3) * 6 + d)] = em[static_cast<std::size_t>(d * 6 + d + 3)] = k12;
    }
    int ierr = 0;
    MADDEM(1, em, model.tceq, model.mpar, model.madof, model.meqn, model.mpmnpc, model.mnpc,
           model.mpmceq, model.mceq, model.msky, e, 6, kPrint, 0, target, model.rhs, ierr);
    EXPECT_EQ(ierr, 0);
  }
};

TEST(CoupledLine, HeaveSpringBodySettlesWhereTheTwoSpringsBalanceItsForce) {
  // A spring of stiffness kl from the fixed node 1 (z = -100) to node 2,
  // whose body pushes up with f0 at z0 = 0 and resists with kb.
  const double kl = 3.0E5, kb = 1.2E5, f0 = 6.0E4;
  BodyLine line(1);
  body() = HeaveBody{kb, 0.0, f0, 0.0, 2};
  line.xcur = {0.0, 0.0, -100.0, 0.0, 0.0, 0.0};
  UnitCapture print(kPrint);
  double u = 0.0;
  for (int iter = 0; iter < 4; ++iter) {
    ASSERT_EQ(line.form(0), 0) << ::testing::PrintToString(print.lines());
    line.add_element(1, kl, -kl, line.model.sm);
    // Out of balance: the body's force less the spring's.
    std::vector<double> r(line.bodyf.begin(), line.bodyf.begin() + line.model.neq());
    r[2] -= kl * u;
    int ipiv = 0, ierr = 0;
    SKYSOL(line.model.sm, r, line.model.msky, 1e-14, line.model.neq(), line.model.neq(), 1, -1, 3,
           ipiv, ierr);
    ASSERT_EQ(ierr, 0);
    u += r[2];
    line.xcur[5] = u;
  }
  // The body state is single precision.
  EXPECT_NEAR(u, f0 / (kl + kb), 1e-6 * f0 / (kl + kb));
}

// Roots of cot(x) = beta x in (j pi, (j + 1) pi), j = 0, 1, ...
std::vector<double> string_roots(double beta, int count) {
  std::vector<double> x;
  for (int j = 0; j < count; ++j) {
    double lo = j * kPi + 1e-12, hi = (j + 1) * kPi - 1e-12;
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      (std::cos(mid) / std::sin(mid) - beta * mid > 0.0 ? lo : hi) = mid;
    }
    x.push_back(0.5 * (lo + hi));
  }
  return x;
}

TEST(CoupledLine, TautStringWithEndMassHasTheFrequenciesOfItsEndCondition) {
  // n elements of a string of length L, tension T and mass m per length,
  // its geometric stiffness T/h and consistent mass m h (2 1; 1 2)/6 in
  // every direction; the body's mass at the far end, free to move.
  const int n = 200;
  const double L = 100.0, T = 5.0E5, mu = 80.0, mb = 4.0E3, h = L / n;
  BodyLine line(n);
  body() = HeaveBody{0.0, 0.0, 0.0, mb, n + 1};
  UnitCapture print(kPrint);
  ASSERT_EQ(line.form(3), 0) << ::testing::PrintToString(print.lines());
  for (int e = 1; e <= n; ++e) {
    line.add_element(e, T / h, -T / h, line.model.sm);
    line.add_element(e, mu * h / 3.0, mu * h / 6.0, line.mass);
  }
  // The free dofs in one transverse direction (y, the second of each node).
  std::vector<int> keep;
  for (int node = 2; node <= n + 1; ++node) keep.push_back(3 * (node - 1) + 2);
  const int nk = static_cast<int>(keep.size());
  SmallModel masses = line.model;
  masses.sm = line.mass;
  std::vector<double> k(static_cast<std::size_t>(nk) * nk), m(k.size());
  for (int j = 0; j < nk; ++j) {
    for (int i = 0; i < nk; ++i) {
      k[static_cast<std::size_t>(i + nk * j)] = line.model.k(keep[i], keep[j]);
      m[static_cast<std::size_t>(i + nk * j)] = masses.k(keep[i], keep[j]);
    }
  }
  const std::vector<double> w2 = test::generalised_eigenvalues(k, m, nk);
  ASSERT_EQ(static_cast<int>(w2.size()), nk);
  const std::vector<double> kl = string_roots(mb / (mu * L), 4);
  for (int j = 0; j < 4; ++j) {
    const double want = kl[static_cast<std::size_t>(j)] / L * std::sqrt(T / mu);
    EXPECT_NEAR(std::sqrt(w2[static_cast<std::size_t>(j)]), want, 5e-4 * want) << "mode " << j + 1;
  }
}

}  // namespace
}  // namespace tendra::test::coupled_line_test
