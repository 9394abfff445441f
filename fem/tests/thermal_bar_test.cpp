// A bar heated through the temperature records (INITAP, UPTAPV): free at one
// end it grows by alpha dT L0 without force; clamped at both ends it carries
// N = -EA alpha dT / (1 + alpha dT). The free bar is solved by Newton
// iteration with DYFORM and UPDIS, the forces come from NONFOR.
#include <gtest/gtest.h>

#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/flow_variation.h"
#include "fem/step_end_forces.h"
#include "fem/system_formation.h"
#include "fem/tests/line_model_fixture.h"
#include "fem/update.h"
#include "linalg/skyline_solver.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::thermal_bar_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 65;
constexpr double kEA = 1.0e6, kL0 = 10.0, kDT = 40.0;
// The expansion coefficient as the single-precision segment record holds it.
constexpr double kAlpha = static_cast<double>(1.0e-3f);

// One bar along global x with every array the routines work on. State carries over between calls:
// heat() writes eldat, the solve moves xcur and disp, and axial_force() reads the result.
struct Bar {
  test::SmallModel model;
  I ictrl = I(120, 0), ifoctl = formation_record(), iasnc = {1}, isegd = I(25, 0), mpcrs = {1, 2};
  I ipair = {0, 1}, ihflag = I(6, 0), istnod = I(20, 0), askew = I(2, 0), slaves, mpmceq = {1};
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f);
  V crs = {kEA}, eldat = V(13, 0.0), xref = {0, 0, 0, kL0, 0, 0}, xcur = xref, disp = V(6, 0.0);
  V trans = {1, 0, 0, 0, 1, 0, 0, 0, 1}, elres = V(20, 0.0), cst = V(50, 0.0), coefs = V(10, 0.0);
  V sta = V(12, 0.0), stb = V(12, 0.0), v2, v3, coef = {0.0}, offset = V(6, 0.0), sinc = V(12, 0.0);
  V dinc = V(6, 0.0);
  // `fixed` lists one-based dofs, three per node, so 4 is the x translation of the second node.
  explicit Bar(const I& fixed) : model({3, 3}, {{1, 2}}, fixed) {
    // 25, 40 and 13 match the lengths of isegd, rsegd and eldat; change them together.
    ictrl[0] = 1, ictrl[1] = 25, ictrl[2] = 40, ictrl[5] = 13, ictrl[6] = 3, ictrl[11] = 20;
    ictrl[14] = 1, ictrl[45] = 1, ictrl[68] = 1, ictrl[74] = 1;
    ifoctl[2] = 1, ifoctl[3] = 1, ifoctl[9] = -1;
    isegd[0] = 1, isegd[1] = 1, isegd[2] = 1, isegd[3] = 1, isegd[12] = 1;
    rsegd[37] = 1.0e-3f;
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    eldat[0] = eldat[11] = kL0;
    // Diagonal of the 3x3 identity kept in eldat[1] to eldat[9]: element axes equal global axes.
    eldat[1] = eldat[5] = eldat[9] = 1.0;
    istnod[0] = istnod[10] = 4, istnod[3] = istnod[13] = 3;
    v2.assign(model.rhs.size(), 0.0);
    v3.assign(model.rhs.size(), 0.0);
  }
  // Call before forming or taking forces. A failed ASSERT here leaves only this method, and the
  // calling test runs on.
  void heat() {
    const I linfem = {1, 1}, iaseda = {1, 1, 1}, ids = {1};
    F ratemp(5, 0.0f), raflow(9, 0.0f);
    int n = 0, ierr = 0;
    UnitCapture out(kUnit);
    INITAP(0, I{1, 0, 0}, F{0, 0, static_cast<float>(kDT)}, I{kTemperatureInput, 1}, ictrl,
           linfem, iaseda, 3, iasnc, ids, ids, rsegd, 40, eldat, 13, I{}, F{}, 0, ratemp, 5, 1,
           raflow, 9, 1, n, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    F rmrl;
    // ratemp and raflow carry what INITAP set up into this call, which puts the temperature into
    // eldat[12].
    UPTAPV(0, ratemp, 5, n, raflow, 9, 0, I{}, rmrl, 0, 1, 1.0, 0, 0.0, 0.0, eldat, 13, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // Exact comparison holds because 40 survives the cast to float unchanged.
    ASSERT_EQ(eldat[12], kDT);
  }
  FormationModel formation() { return test::formation_model(*this); }
  double axial_force() {
    const V axf = {0.0};
    int ierr = 0;
    NONFOR(test::step_end_model(*this, *this, axf, rkey, 3), kUnit, ierr);
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(ierr, 0);
    return elres[0];
  }
};

TEST(ThermalBar, FreeBarGrowsWithoutForce) {
  Bar b({1, 2, 3, 5, 6});
  b.heat();
  // A fixed count of iterations without a convergence test. DYFORM forms matrix and right-hand
  // side anew, SKYSOL leaves the correction in rhs, and UPDIS applies it to disp and xcur for the
  // next pass.
  for (int it = 0; it < 20; ++it) {
    int ierr = 0, ipiv = 0;
    DYFORM(b.formation(), kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    SKYSOL(b.model.sm, b.model.rhs, b.model.msky, 1e-14, 1, 1, 1, -1, 3, ipiv, ierr);
    ASSERT_EQ(ierr, 0);
    UPDIS(0, 0, b.ictrl, b.model.mpar, b.model.madof, b.model.meqn, b.model.mnpc,
          b.model.mpmnpc, b.mpmceq, b.coef, b.xref, b.model.rhs, b.disp, b.xcur, b.askew, V{},
          b.istnod, b.offset, b.slaves, SlaveItems{}, 30.0, b.sinc, b.dinc, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // Growth is 0.001 * 40 * 10 = 0.4. Using the double 1.0e-3 for kAlpha would shift this by about
  // 2e-8, beyond the tolerance.
  EXPECT_NEAR(b.disp[3], kAlpha * kDT * kL0, 1e-9);
  EXPECT_NEAR(b.axial_force(), 0.0, 1e-6);
}

TEST(ThermalBar, ClampedBarIsCompressed) {
  Bar b({1, 2, 3, 4, 5, 6});
  b.heat();
  // The unstressed length would be 10.4, so holding it at 10 gives 1e6 * (10 - 10.4) / 10.4, about
  // -38462; the tolerance is 1.
  EXPECT_NEAR(b.axial_force(), -kEA * kAlpha * kDT / (1.0 + kAlpha * kDT), 1e-6 * kEA);
}

}  // namespace
}  // namespace tendra::thermal_bar_test

namespace tendra::thermal_bar_test {
namespace {

// A bar between nodes of 6 and 3 dofs (nd 9) or 6 and 6 (nd 12): its axial
// stiffness lands on the translations only.
TEST(Dyform, BarOnSixDofNodes) {
  for (const std::vector<int>& dofs : {std::vector<int>{6, 3}, std::vector<int>{6, 6}}) {
    SCOPED_TRACE(dofs[1]);
    Bar b({});
    b.model = test::SmallModel(dofs, {{1, 2}});
    // Twelve displacement values per node instead of three, hence the 24 in disp.
    b.ictrl[6] = 12;
    b.disp.assign(24, 0.0);
    // Three translations, then a 3x3 rotation matrix: entries 3, 7 and 11 are its diagonal, set to
    // no rotation.
    for (int n = 0; n < 2; ++n) b.disp[12 * n + 3] = b.disp[12 * n + 7] = b.disp[12 * n + 11] = 1;
    // The constructor sized v2 and v3 for the six-dof model replaced above.
    b.v2.assign(b.model.rhs.size(), 0.0);
    b.v3.assign(b.model.rhs.size(), 0.0);
    int ierr = 0;
    DYFORM(b.formation(), kUnit, ierr);
    ASSERT_EQ(ierr, 0);
    const double k = kEA / kL0;
    EXPECT_NEAR(b.model.k(1, 1), k, 1e-9 * k);
    // Node 1 has six dofs in both cases, so the x translation of node 2 is dof 7.
    EXPECT_NEAR(b.model.k(1, 7), -k, 1e-9 * k);
    EXPECT_NEAR(b.model.k(7, 7), k, 1e-9 * k);
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(b.model.k(r, r), 0.0);
    // Would be -k if the bar's six translations were placed as consecutive dofs.
    EXPECT_EQ(b.model.k(1, 4), 0.0);
  }
}

}  // namespace
}  // namespace tendra::thermal_bar_test
