// Hydrodynamic damping of the model elements outside the VIV line, through
// whole runs of kavrin, losteg and peltos on a riser with a free branch
// (fixtures branch_riser*.inp): the damping matrix that peltos stores for a
// response frequency holds, at the free end of the branch (a node that only
// the branch's last element reaches), the still-water, low-reduced-velocity
// damping of that element, computed here by hand from the response, the
// current profile and the element's geometry on the files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "viv_module/response/key_parameters.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::outside_element_damping_runs_test {
namespace {

using viv_statics::PeltosJob;
using viv_statics::read_text;
using viv_statics::Statics;

constexpr int kPrint = 87;

std::string fixture(const std::string& leaf) {
  return read_text(std::string(TENDRA_VIV_GOLDEN_DIR) + "/../fixtures/" + leaf);
}

UnitOpen direct_read() {
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 128;
  return how;
}

// The arrays of the system file, restored into a work array of this process.
struct SystemArrays {
  WorkArray wa{4'000'000};
  int ierr = -1;
  explicit SystemArrays(const std::string& path) {
    auto iwa = wa.words();
    EXPECT_EQ(unit_open(INSPAR(26), path, direct_read()), 0);
    ierr = 0;
    DMSRST(iwa, static_cast<int>(wa.size()), INSPAR(26), INSPAR(3), kPrint, 1, ierr);
    const int max = DMSHDR(iwa, 1);
    if (ierr == 0) DMSFET(iwa, 11, -89, 300, -399, 0, 1, ierr);
    if (ierr == 0) DMSFET(iwa, max - 2, -max, 353, 0, 0, 1, ierr);
    unit_close(INSPAR(26));
  }
  std::span<std::int32_t> ints(int n) { return ArrayViews(wa.words()).ints(n); }
  std::span<double> dbls(int n) { return ArrayViews(wa.words()).dbls(n); }
};

// The VIV result file: key n as integers, reals or doubles.
struct ResultArrays {
  const int unit = INSPAR(66);
  std::array<std::int32_t, 10> key{};
  std::array<std::string, 10> names;
  std::vector<std::int32_t> mpf = std::vector<std::int32_t>(400'000, 0);
  int ierr = -1;
  explicit ResultArrays(const std::string& path) {
    key[1] = 200'000;
    EXPECT_EQ(unit_open(unit, path, direct_read()), 0);
    GETKAR(unit, key, names, mpf, 0, ierr);
  }
  ~ResultArrays() { unit_close(unit); }
  int length(int n) const { return mpf[2 * static_cast<std::size_t>(n - 1) + 1]; }
  std::vector<std::int32_t> ints(int n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(length(n)));
    GETIAR(unit, mpf, v, n, kPrint, ierr);
    return v;
  }
  std::vector<float> reals(int n) {
    std::vector<float> v(static_cast<std::size_t>(length(n)));
    GETRAR(unit, mpf, v, n, 1, kPrint, ierr);
    return v;
  }
  std::vector<double> doubles(int n) {
    std::vector<double> v(static_cast<std::size_t>(length(n)));
    GETDAR(unit, mpf, v, n, 2, kPrint, ierr);
    return v;
  }
};

TEST(OutsideElementDamping, TheBranchsFreeEndCarriesTheStillWaterAndFlowDampingOfItsElement) {
  UnitCapture print(kPrint);
  const Statics statics(fixture("branch_riser.inp"), fixture("branch_riser_static.inp"));
  ASSERT_TRUE(statics.ran()) << statics.report();
  const PeltosJob job(fixture("branch_riser_viv.inp"), statics.system());
  ASSERT_EQ(job.exit_code(), 0) << job.report();

  SystemArrays sys(statics.system());
  ASSERT_EQ(sys.ierr, 0);
  const auto madof = sys.ints(20), meqn = sys.ints(24), msky = sys.ints(25), mnpc = sys.ints(17),
             mpmnpc = sys.ints(18);
  const auto coord = sys.dbls(40);
  // Elements 16 to 19 are the branch (nodes 16 to 20), node 20 its free end.
  constexpr int e = 19;
  const int n1 = mnpc[static_cast<std::size_t>(mpmnpc[e - 1] - 1)];
  const int n2 = mnpc[static_cast<std::size_t>(mpmnpc[e - 1])];
  ASSERT_EQ(n2, 20);

  ResultArrays viv(job.path("viv.ffi"));
  ASSERT_EQ(viv.ierr, 0);
  const std::vector<std::int32_t> vivctl = viv.ints(11);
  const int nresp = vivctl[16];
  ASSERT_GE(nresp, 1);
  const double omega = viv.reals(12)[0];
  const std::vector<double> x = viv.doubles(14 + 2 * nresp);
  const std::vector<double> C = viv.doubles(14 + 3 * nresp);
  ASSERT_EQ(viv.ierr, 0);

  // The element's axes as the line's elements get them: x along the chord,
  // z across the chord and the current (1.0 m/s at the surface to 0.2 m/s at
  // 300 m along x), y = z cross x; its length and the current normal to it.
  const auto node = [&](int n) {
    return std::array<double, 3>{coord[3 * static_cast<std::size_t>(n - 1)],
                                 coord[3 * static_cast<std::size_t>(n - 1) + 1],
                                 coord[3 * static_cast<std::size_t>(n - 1) + 2]};
  };
  const auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                 a[0] * b[1] - a[1] * b[0]};
  };
  const auto unit = [](std::array<double, 3> a) {
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (double& v : a) v /= n;
    return a;
  };
  const std::array<double, 3> xa = node(n1), xb = node(n2);
  const std::array<double, 3> d{xb[0] - xa[0], xb[1] - xa[1], xb[2] - xa[2]};
  const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double zm = 0.5 * (xa[2] + xb[2]);
  const std::array<double, 3> V{0.2 + 0.8 * (zm + 300.0) / 300.0, 0.0, 0.0};
  const std::array<double, 3> ax = unit(d), az = unit(cross(ax, V)), ay = cross(az, ax);
  const std::array<std::array<double, 3>, 3> rows{ax, ay, az};
  const auto T = [&](int r, int c) { return rows[r - 1][c - 1]; };
  const std::array<double, 3> vn = cross(V, ax);
  const double U = std::sqrt(vn[0] * vn[0] + vn[1] * vn[1] + vn[2] * vn[2]);
  // End amplitudes along local z (the cross-flow row) and local y.
  const auto amplitude = [&](int n, int row) {
    std::complex<double> c;
    for (int j = 1; j <= 3; ++j) {
      const int q = meqn[static_cast<std::size_t>(madof[n - 1] + j - 2)];
      if (q > 0) c += T(row, j) * std::complex<double>(x[2 * (q - 1)], x[2 * q - 1]);
    }
    return std::abs(c);
  };
  // Venugopal damping per length with the default factors 1, D = 0.10 m:
  // still water 0.5 pi omega rho D^2 (2 sqrt 2 / sqrt(omega D^2 / nu) +
  // (A / D)^2 / 4), low reduced velocity 0.5 rho D U 0.36 across the flow
  // and rho D U 0.19 in the other direction.
  const double rho = 1.025, D = 0.10;
  float nu = 0.0F;
  KINVIS(4.0F, nu);
  const double K = 0.5 * std::numbers::pi * omega * rho * D * D;
  const double S = 2.0 * std::numbers::sqrt2 / std::sqrt(omega * D * D / nu);
  const auto still = [&](double A) { return K * (S + 0.25 * (A / D) * (A / D)); };
  const double zz = 0.5 * rho * D * U * 0.36, yy = rho * D * U * 0.19;
  // The consistent matrix of a linearly varying coefficient: at end 2,
  // L/420 (36 c1 + 120 c2) on each transverse translation.
  const double cz =
      L / 420.0 * (36.0 * (still(amplitude(n1, 3)) + zz) + 120.0 * (still(amplitude(n2, 3)) + zz));
  const double cy =
      L / 420.0 * (36.0 * (still(amplitude(n1, 2)) + yy) + 120.0 * (still(amplitude(n2, 2)) + yy));
  ASSERT_GT(cz, 0.0);
  // In global axes: T^T diag(0, cy, cz) T over the translations of node 20.
  for (int a = 1; a <= 3; ++a) {
    for (int b = a; b <= 3; ++b) {
      const int qa = meqn[static_cast<std::size_t>(madof[n2 - 1] + a - 2)];
      const int qb = meqn[static_cast<std::size_t>(madof[n2 - 1] + b - 2)];
      ASSERT_GT(qa, 0);
      ASSERT_GT(qb, 0);
      const int lo = std::min(qa, qb), hi = std::max(qa, qb);
      const double got = C[static_cast<std::size_t>(msky[hi - 1] - hi + lo - 1)];
      const double want = T(2, a) * cy * T(2, b) + T(3, a) * cz * T(3, b);
      EXPECT_NEAR(got, want, 1e-3 * (cy + cz)) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace tendra::test::outside_element_damping_runs_test
