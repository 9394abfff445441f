// The dynamic force summation of a body: the stored wave forces through
// the start-up ramp and their two rotations, the fetch scheme between
// stored steps, what the force-storage switch stores, and contributions
// that are their models called alone.
#include "bodies/forces/dynamic_force_sum.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/forces/body_motions.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/force_laws.h"
#include "bodies/forces/specified_external_forces.h"
#include "bodies/tests/component_store_fixture.h"

namespace tendra::test::dynamic_force_sum_test {
namespace {

using V6 = std::array<float, 6>;
namespace fc = force_component;
constexpr int kUnit = 71;
// The last of the 27 components holds the body's total, which is why the storage test reads
// comp(kNfcomp).
constexpr int kNfcomp = 27;
constexpr int kCodes = 33, kRows = 4;

// The call structures look into the vectors owned here, so a test may change elements after
// construction and FORES sees them. Resizing those vectors, or copying a Body, would leave the
// structures pointing at the wrong storage.
struct Body {
  std::vector<std::int32_t> kctrl = std::vector<std::int32_t>(220, 0);
  std::vector<std::int32_t> irbdy = std::vector<std::int32_t>(50, 0), motmod = {2};
  std::vector<std::int32_t> sw = std::vector<std::int32_t>(kCodes, 0),
                            src = std::vector<std::int32_t>(2 * kCodes, 0);
  // The components start at -7, so a zero read back later was written by FORES and is not just
  // left over from the setup.
  std::vector<float> state = std::vector<float>(12, 0.0F),
                     velloc = {1.0F, -2.0F, 0.5F, 0.1F, -0.05F, 0.2F},
                     gamma = std::vector<float>(9, 0.0F), acc = std::vector<float>(6, 0.0F),
                     fcomp = std::vector<float>(6 * kNfcomp, -7.0F),
                     masbdy = std::vector<float>(108, 0.0F), dmpl = std::vector<float>(36, 0.0F);
  std::vector<std::vector<std::int32_t>> spec_i;
  std::vector<std::vector<float>> spec_r;
  std::vector<ItemRecords> spec;
  TestComponentStore store{kCodes, kRows, 0.0F, 0.0F};
  StaticSystem sys;
  DynamicSystem dyn;
  StaticBody b;
  DynamicBody d;
  DynamicSumCall c;
  std::array<double, 18> frcblk{};
  std::array<float, 36> stiff{};

  Body() {
    const std::array<float, 3> ang = {0.02F, -0.03F, 0.7F};
    std::copy(ang.begin(), ang.end(), state.begin() + 3);
    std::array<float, 6> sc{};
    // GAMMA carries the full heading of 0.7, unlike the two matrices built next.
    EULMTS(ang, sc, gamma);
    // T with the heading relative to an initial 0.4, T0 without heading.
    const std::array<float, 3> rel = {0.02F, -0.03F, 0.3F}, none = {0.02F, -0.03F, 0.0F};
    EULMTS(rel, sc, std::span<float>(c.T).first(9));
    EULMTS(none, sc, std::span<float>(c.T).subspan(9));
    // Must agree with the matrices above: 0.7 - 0.4 gives the relative heading 0.3 used for T.
    d.HEAD0 = 0.4F;
    // Step 7 walks the diagonal of a 6 x 6 matrix, giving damping 3, 4, ... 8 and no coupling
    // between freedoms.
    for (std::size_t k = 0; k < 6; ++k) dmpl[7 * k] = 3.0F + static_cast<float>(k);
    sys.KCTRL = kctrl;
    sys.NBDY = 1;
    sys.NFCOMP = kNfcomp;
    sys.STATE = state, sys.VELLOC = velloc, sys.GAMMA = gamma, sys.ACC = acc;
    sys.FCOMP = fcomp;
    sys.NIRBDY = 50, sys.IRBDY = irbdy, sys.MOTMOD = motmod;
    b.IRBDY = irbdy;
    b.MOTMOD = 2;
    b.DMPL = dmpl;
    b.MASBDY = masbdy;
    b.STATE = state, b.VELLOC = velloc, b.GAMMA = gamma;
    d.SWITCH = sw, d.SOURCE = src;
    dyn.SWITCH = sw;
    c.NCODES = kCodes;
    c.DT = 0.5F;
  }
  // Codes count from 1 and each has two source words: code 12 sets sw[11], src[22] and src[23].
  void on(int code, int value = 2, int s1 = 0, int s2 = 0) {
    sw[static_cast<std::size_t>(code - 1)] = value;
    src[static_cast<std::size_t>(2 * code - 2)] = s1;
    src[static_cast<std::size_t>(2 * code - 1)] = s2;
  }
  int run() {
    // The view is taken here and not in the constructor because the tests add their codes to the
    // store after construction.
    dyn.STORE = store.view();
    int ierr = 0;
    FORES(c, sys, dyn, b, d, frcblk, stiff, 0, {}, {}, kUnit, ierr);
    return ierr;
  }
  V6 comp(int n) const {
    V6 v{};
    for (std::size_t k = 0; k < 6; ++k) v[k] = fcomp[fcomp_offset(1, n, kNfcomp) + k];
    return v;
  }
  // frcblk is three vectors of six words, with v counted from 1; v = 3 reads words 12 to 17.
  double vec(int v, std::size_t k) const { return frcblk[6 * static_cast<std::size_t>(v - 1) + k]; }
};

void expect_v6(const V6& got, const V6& want, const std::string& what) {
  // The tolerance is relative with an absolute floor: about 0.01 for a value of 100, and 1e-4
  // where zero is expected.
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(got[k], want[k], 1e-4F * (1.0F + std::abs(want[k]))) << what << " word " << k + 1;
}

TEST(DynamicForceSum, StoredWaveForcesRampUpAndTurnByTheirSwitch) {
  struct Case {
    const char* what;
    int value;      // switch of code 12
    bool relative;  // turned by T (heading relative to the initial one)
  };
  for (const Case& k :
       {Case{"code 2: heading-free", 2, false}, Case{"code 1: relative", 1, true}}) {
    Body s;
    s.store.add(12, {1, 2, 3, 4, 5, 6});
    const V6 stored = {100, 50, -20, 3, 4, 5};
    s.on(12, k.value, 0, 1);
    // IT and ISTEP differ on purpose of the check: the stored row read and the ramp time both
    // follow IT = 2.
    s.c.NRAMP = 10, s.c.ISTEP = 3, s.c.IT = 2, s.c.KSUB = 1;
    for (int i = 1; i <= 6; ++i) s.store.value(12, i, 2) = stored[static_cast<std::size_t>(i - 1)];
    ASSERT_EQ(s.run(), 0) << k.what;
    V6 want = stored;
    ROTF6T(want, std::span<const float>(s.c.T).subspan(k.relative ? 0 : 9, 9));
    // The ramp lasts 10 steps of 0.5, so 5 time units, and is evaluated at 2 x 0.5 = 1.
    const float f = RAMPVL(10 * 0.5F, 2 * 0.5F, 4);
    // A factor of 0 or 1 would let a missing force or a missing ramp pass, so it has to lie
    // strictly between them.
    EXPECT_GT(f, 0.0F);
    EXPECT_LT(f, 1.0F);
    for (float& w : want) w *= f;
    expect_v6(s.comp(fc::wave_first), want, k.what);
    // The same wave force must also reach the third vector of the force block, not only its own
    // component.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(s.vec(3, i), want[i], 1e-3) << k.what;
  }
}

TEST(DynamicForceSum, BeyondTheFirstSubStepTheStoredStepsAreInterpolated) {
  Body s;
  s.store.add(12, {1, 2, 3, 4, 5, 6});
  s.on(12, 2, 0, 1);
  for (int row = 1; row <= kRows; ++row)
    for (int i = 1; i <= 6; ++i) s.store.value(12, i, row) = static_cast<float>(row * row + i);
  // Four sub-steps of a 0.5 step are 0.125 long, the second length passed to FOINT below. NRAMP is
  // left alone, and no ramp factor enters the expected force.
  s.c.IT = 1, s.c.KSUB = 2, s.c.NSUB = 4, s.c.ISTEP = 5;
  ASSERT_EQ(s.run(), 0);
  // The first stored step: the parabola through rows 1 to 3 from position 1.
  std::array<V6, 3> rows{};
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 6; ++i)
      rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)] =
          static_cast<float>((r + 1) * (r + 1) + i + 1);
  V6 X{}, V{};
  int ierr = 0;
  FOINT(0.5F, 0.125F, 2, 1, rows[0], rows[1], rows[2], X, V, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // The switch value is 2, so the interpolated force is turned by the heading-free matrix, the
  // second nine words of T.
  ROTF6T(X, std::span<const float>(s.c.T).subspan(9, 9));
  expect_v6(s.comp(fc::wave_first), X, "interpolated");
}

TEST(DynamicForceSum, TheStorageSwitchStoresTheTotalAndTheSelectedContributions) {
  for (const bool storing : {false, true}) {
    Body s;
    // Code 7 receives the total and code 10 the linear damping. Only code 10 is switched on, and
    // the total is stored all the same.
    s.store.add(7, {1, 2, 3, 4, 5, 6});
    s.store.add(10, {1, 2, 3, 4, 5, 6});
    s.on(10);
    s.c.ISTORE = storing;
    s.c.IT = 3;
    ASSERT_EQ(s.run(), 0);
    V6 F{};
    LINDMP(s.dmpl, s.velloc, F);
    expect_v6(s.comp(fc::linear_damping), F, "linear damping");
    // Damping is the only force acting, so the total equals F. Without storing, the total is zero
    // and not the initial -7, while the damping component is filled either way.
    expect_v6(s.comp(kNfcomp), storing ? F : V6{}, "total");
    for (int i = 1; i <= 6; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      // Row 3 is the row of IT = 3.
      EXPECT_FLOAT_EQ(s.store.value(10, i, 3), storing ? F[k] : 0.0F) << i;
      EXPECT_FLOAT_EQ(s.store.value(7, i, 3), storing ? F[k] : 0.0F) << i;
    }
  }
}

TEST(DynamicForceSum, SpecifiedForcesAreSummedAndEachOneStored) {
  Body s;
  // For this code the numbers 1 and 2 select the specified forces, not freedoms.
  s.store.add(24, {1, 2});
  s.on(24);
  s.c.ISTORE = true;
  s.c.IT = 1;
  s.c.TIME = 5.0F;
  // The records differ in the fourth integer, the freedom acted on (1 or 6), and in the value, 30
  // or -4.
  s.spec_i = {{1, 0, 1, 1, 0, 1}, {1, 0, 1, 6, 0, 1}};
  s.spec_r = {{0, 0, 0, 0, 0, 0, 0.0F, 100.0F, 30.0F, 1.0F, 0.0F},
              {0, 0, 0, 0, 0, 0, 0.0F, 100.0F, -4.0F, 1.0F, 0.0F}};
  for (std::size_t k = 0; k < 2; ++k) s.spec.push_back({s.spec_i[k], s.spec_r[k]});
  s.b.SPEC = s.spec;
  ASSERT_EQ(s.run(), 0);
  // The component holds one summed vector, so the two forces land in different freedoms; the store
  // keeps each under its own number.
  expect_v6(s.comp(fc::specified), V6{30, 0, 0, 0, 0, -4}, "sum");
  EXPECT_FLOAT_EQ(s.store.value(24, 1, 1), 30.0F);
  EXPECT_FLOAT_EQ(s.store.value(24, 2, 1), -4.0F);
}

TEST(DynamicForceSum, GravityStiffnessAndLinesAreTheirModelsCalledAlone) {
  Body s;
  s.b.IGRAV = 1;
  s.b.MASS = 50.0F;
  const std::vector<float> cog = {0.5F, -1.0F, 2.0F};
  s.b.COG = cog;
  std::vector<float> stif(42, 0.0F);
  // The matrix starts after six leading words. Its diagonal runs from 100 to 600.
  for (std::size_t k = 0; k < 6; ++k) stif[6 + 7 * k] = 100.0F * static_cast<float>(k + 1);
  // One coupling term without its mirror makes the matrix unsymmetric, so swapped rows and columns
  // would show.
  stif[6 + 12] = 7.0F;
  s.b.STIF = stif;
  s.on(9);
  s.irbdy[44] = 1;
  const std::vector<float> lines = {10, 20, -30, 1, -2, 3};
  s.b.LINES = lines;
  // Only the position changes; the angles stay, so the rotation matrices built in the constructor
  // still fit the state.
  s.state[0] = 2.0F, s.state[1] = -1.0F, s.state[2] = 0.5F;
  ASSERT_EQ(s.run(), 0);
  V6 G{}, H{};
  GRVFOR(cog, 50.0F, s.sys.GRAV, s.gamma, G);
  std::array<float, 36> K{};
  // The stiffness model gets the heading-free matrix, the same one FORES has to pick for the
  // comparison to hold.
  HSTFOR(stif, s.state, std::span<const float>(s.c.T).subspan(9, 9), K, H);
  expect_v6(s.comp(fc::gravity), G, "gravity");
  expect_v6(s.comp(fc::stiffness), H, "stiffness");
  V6 L{};
  std::copy(lines.begin(), lines.end(), L.begin());
  expect_v6(s.comp(fc::mooring_lines), L, "lines");
  for (std::size_t k = 0; k < 6; ++k) {
    // Gravity and stiffness share the first vector, the line loads go to the third, and the second
    // stays empty.
    EXPECT_NEAR(s.vec(1, k), G[k] + H[k], 1e-3) << k;
    EXPECT_NEAR(s.vec(3, k), L[k], 1e-5) << k;
    EXPECT_EQ(s.vec(2, k), 0.0) << k;
  }
  // The stiffness matrix is handed back as well as the force, and must be the one HSTFOR returns.
  for (std::size_t k = 0; k < 36; ++k) EXPECT_FLOAT_EQ(s.stiff[k], K[k]) << k;
}

}  // namespace
}  // namespace tendra::test::dynamic_force_sum_test
