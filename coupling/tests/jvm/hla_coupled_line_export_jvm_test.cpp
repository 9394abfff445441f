// The coupled-model federate's cable line system after the set-up: the
// body force model's line evaluation in the dynamic module publishes the
// cable solver's shape and forces on the object phase 2 registered, with
// its registered sizes, against the stand-in library; the lines, held at
// both ends, hang on their closed-form elastic catenaries.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/federation_port.h"
#include "bodies/forces/winch_control.h"
#include "coupling/hla_coupled_setup.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_wrappers.h"
#include "coupling/link_registration.h"
#include "coupling/tests/jvm/coupled_model_fixture.h"
#include "coupling/tests/jvm/journal_reading.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_coupled_line_export_jvm_test {
namespace {

using Lines = std::vector<std::string>;
using coupled_model::CoupledModel;
using journal::object_named;
using journal::sizes;
using journal::updates;

constexpr int kPrint = 72;

// The elastic catenary of unstretched length L, submerged weight w per unit
// length and axial stiffness EA between two points X apart horizontally and
// Z vertically: H the horizontal force and V the vertical force at the
// lower end, found by Newton steps on the textbook end conditions.
struct Catenary {
  double w, EA, L, H = 0.0, V = 0.0;

  // Horizontal and vertical distance from the lower end at unstretched arc
  // length s.
  std::array<double, 2> at(double s) const {
    const double a = V / H, b = (V + w * s) / H;
    return {H * s / EA + (H / w) * (std::asinh(b) - std::asinh(a)),
            (V * s + 0.5 * w * s * s) / EA + (H / w) * (std::hypot(1.0, b) - std::hypot(1.0, a))};
  }
  // The line tension at arc length s.
  double tension(double s) const { return std::hypot(H, V + w * s); }

  Catenary(double w_, double EA_, double L_, double X, double Z) : w(w_), EA(EA_), L(L_) {
    // The inextensible catenary first: (2H / w) sinh(w X / 2H) = sqrt(L^2 -
    // Z^2) by bisection, then V from the height difference.
    double lo = 1e-6, hi = 1e9;
    for (int it = 0; it < 200; ++it) {
      H = std::sqrt(lo * hi);
      (2.0 * H / w * std::sinh(w * X / (2.0 * H)) > std::sqrt(L * L - Z * Z) ? lo : hi) = H;
    }
    const double half = std::sinh(w * X / (2.0 * H));
    V = H * std::sinh(std::asinh(w * Z / (2.0 * H * half)) - w * X / (2.0 * H));
    for (int it = 0; it < 50; ++it) {
      const auto r = miss(X, Z);
      const double dh = 1e-7 * H, dv = 1e-7 * H;
      H += dh;
      const auto rh = miss(X, Z);
      H -= dh;
      V += dv;
      const auto rv = miss(X, Z);
      V -= dv;
      const double j11 = (rh[0] - r[0]) / dh, j21 = (rh[1] - r[1]) / dh;
      const double j12 = (rv[0] - r[0]) / dv, j22 = (rv[1] - r[1]) / dv;
      const double det = j11 * j22 - j12 * j21;
      const double sH = (j22 * r[0] - j12 * r[1]) / det, sV = (j11 * r[1] - j21 * r[0]) / det;
      H = H - sH > 0.0 ? H - sH : 0.5 * H;
      V -= sV;
    }
  }
  std::array<double, 2> miss(double X, double Z) const {
    const auto e = at(L);
    return {e[0] - X, e[1] - Z};
  }
};

class CoupledLineExportJvm : public ::testing::Test {
 protected:
  void SetUp() override {
    TENDRA_REQUIRE_JVM();
    journal::join_stand_in(hooks, "coupled");
    if (HasFatalFailure()) return;
    hla_coupled_tables_reset();
    // The mains' registration of the coupling library in the federation port.
    federation_port_reset();
    register_coupling_links();
    coupled_model::fill_namespaces();
    model = coupled_model::coupled_model();
    hooks.journal();
  }

  Lines phase(int p, int& ierr) {
    HLA_COUPLED_SETUP(model.arguments(kPrint), p, ierr);
    return hooks.journal();
  }

  // One evaluation of the mooring lines in the dynamic module at sub-step
  // ISUB of iteration ITER, the bodies at rest at their origins.
  int evaluate(int ISUB, int ITER) {
    MooringLineTables L;
    L.NR = model.c(204);
    L.index = model.a73;
    L.lint = model.a74;
    L.lreal = model.a75;
    L.cindex = model.a95;
    L.ipool = model.a96;
    L.rpool = model.a97;
    L.dpool = model.a98;
    L.force = force;
    L.channels = channels;
    int ierr = 0;
    GELIFO(3, 1, 2.0F, 0.5F, ISUB, ITER, coupled_model::kNB, coupled_model::kNIKBDY, model.ctrl,
           state, model.ikbdy, 0, L, 0, 1, 0, {}, ComponentStore{}, kPrint, ierr);
    return ierr;
  }

  void TearDown() override { federation_port_reset(); }

  jvm::AmbassadorHooks hooks;
  CoupledModel model;
  std::vector<float> state = std::vector<float>(12 * coupled_model::kNB, 0.0F);
  std::vector<float> force = std::vector<float>(6 * coupled_model::kNB, 0.0F);
  std::vector<std::int32_t> channels = std::vector<std::int32_t>(7 * coupled_model::kNB, 0);
};

// At the first sub-step of a step's first iteration every evaluation sends
// the system's nodes and the mean end force of each element in newtons
// (tonnes: 1000 per kN) on the object the set-up registered, with the sizes
// it registered; other sub-steps and iterations send nothing. The free
// middle node of each two-element line lies on the elastic catenary through
// the line's fixed ends, and the element results are the closed-form mean
// end tensions.
TEST_F(CoupledLineExportJvm, EachStepPublishesTheSolvedLinesOnTheRegisteredObject) {
  model.mass_unit("Mg");
  model.c(138) = 1;  // co-simulation
  int ierr = 0;
  const Lines registration = phase(2, ierr);
  ASSERT_EQ(ierr, 0);
  phase(3, ierr);
  ASSERT_EQ(ierr, 0);
  const int object = object_named(registration, "LineSystem_1");
  ASSERT_GT(object, 0);
  EXPECT_EQ(hla_object(HobjTable::HOBJ_LINESYS, 1, 1, kPrint, ierr), object);
  const std::vector<int> z = sizes(registration, object);
  ASSERT_EQ(z.size(), 8U);

  std::array<Catenary, 2> lines = {
      Catenary(1.0, coupled_model::kSectionEA[0], coupled_model::kLineLength[0], 200.0, 100.0),
      Catenary(0.7, coupled_model::kSectionEA[1], coupled_model::kLineLength[1], 200.0, 50.0)};
  struct Call {
    int isub, iter;
    bool sent;
  };
  UnitCapture out(kPrint);
  for (const Call c : {Call{1, 0, true}, Call{2, 0, false}, Call{1, 1, false}, Call{1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "sub-step " << c.isub << " iteration " << c.iter);
    ASSERT_EQ(evaluate(c.isub, c.iter), 0);
    const Lines j = hooks.journal();
    const auto nodes = updates(j, object, 40), results = updates(j, object, 41);
    if (!c.sent) {
      EXPECT_EQ(j, Lines{});
      continue;
    }
    EXPECT_EQ(j.size(), 2U);
    ASSERT_EQ(nodes.size(), 1U);
    ASSERT_EQ(results.size(), 1U);
    ASSERT_EQ(static_cast<int>(nodes[0].size()), z[1]);
    ASSERT_EQ(static_cast<int>(results[0].size()), z[2]);
    for (int k = 1; k <= 6; ++k) {
      for (int d = 0; d < 3; ++d) EXPECT_EQ(nodes[0][3 * (k - 1) + d], model.ls_node(k)[d]) << k;
    }
    for (int e = 1; e <= 4; ++e) {
      const double* f = model.ls_forces(e);
      const double mean = 0.5 * (std::hypot(f[0], f[1], f[2]) + std::hypot(f[3], f[4], f[5]));
      EXPECT_NEAR(results[0][e - 1], 1000.0 * mean, 1e-12 * 1000.0 * mean) << e;
    }
    // Line 1 runs along x from (-100, 0, -150), line 2 along y from (0, -100, -150).
    for (int l = 0; l < 2; ++l) {
      const Catenary& cat = lines[static_cast<std::size_t>(l)];
      const auto& start = coupled_model::kLineStart[static_cast<std::size_t>(l)];
      const double* mid = &nodes[0][static_cast<std::size_t>(9 * l + 3)];
      const auto p = cat.at(0.5 * cat.L);
      EXPECT_NEAR(mid[l == 0 ? 0 : 1] - start[l == 0 ? 0 : 1], p[0], 1e-6) << "line " << l + 1;
      EXPECT_NEAR(mid[l == 0 ? 1 : 0], 0.0, 1e-9) << "line " << l + 1;
      EXPECT_NEAR(mid[2] - start[2], p[1], 1e-6) << "line " << l + 1;
      for (const int k : {0, 2}) {
        for (int d = 0; d < 3; ++d)
          EXPECT_EQ(nodes[0][static_cast<std::size_t>(9 * l + 3 * k + d)],
                    start[static_cast<std::size_t>(3 * k + d)]);
      }
      const std::array<double, 2> mean = {
          0.5 * (cat.tension(0.0) + cat.tension(0.5 * cat.L)),
          0.5 * (cat.tension(0.5 * cat.L) + cat.tension(cat.L))};
      for (int e = 0; e < 2; ++e)
        EXPECT_NEAR(results[0][static_cast<std::size_t>(2 * l + e)], 1000.0 * mean[e],
                    1e-7 * 1000.0 * mean[e])
            << "line " << l + 1 << " element " << e + 1;
    }
  }
  EXPECT_EQ(out.lines(), Lines{});
}

}  // namespace
}  // namespace tendra::test::hla_coupled_line_export_jvm_test
