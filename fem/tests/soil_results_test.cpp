// Soil contact of a pipe resting in a Coulomb soil (linear vertical spring
// kv): in the system formation its points add the vertical stiffness kv L
// and the reaction kv p L of the whole line; at the step end the point
// results hold the reaction and stiffness per unit length, the arc length of
// the point and the contact counters, with the extremes following the time
// steps only. Also the soil pointer checks and the trench headings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "fem/step_end_forces.h"
#include "fem/system_formation.h"
#include "fem/tests/line_model_fixture.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::soil_results_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 67;

// Two beam elements of length 5 along X whose pipe (D = 0.5) penetrates the
// flat seafloor at z = -50 by p; four soil contact points per element.
struct SoilLine : test::LineState {
  static constexpr double kZb = -50.0, kD = 0.5, kKv = 2000.0, kP = 0.02, kH = 5.0;
  static constexpr int kNel = 2, kNc = 4;
  test::SmallModel model;
  I ictrl = I(120, 0), ifoctl = formation_record(), iasnc = {1, 1}, isegd = I(25, 0);
  I mpcrs = {1, 5}, ihflag = I(6, 0), ipair = {0, 1, 0, 11}, msopt = I(15, 0), ipscp = {1, 5};
  I linfem = {1, 2}, counters = I(3 * 8, 0);
  F rsegd = F(40, 0.0f), rkey = F(20, 0.0f), soipar = F(650, 0.0f), botpar = F(10, 0.0f);
  V xref, xcur, crs = {1e6, 1e4, 1e4, 1e4}, elres = V(40, 0.0), sta = V(12, 0.0);
  V stb = V(12, 0.0), cst = V(50, 0.0), coefs = V(20, 0.0), v2, v3, points = V(65 * 8, 0.0);
  V results = V(33 * 8, 0.0), vel = V(18, 0.0), axf = V(2, 0.0);

  SoilLine() : model(test::line_dofs(kNel), test::line_elements(kNel)) {
    ictrl[0] = 1, ictrl[1] = 25, ictrl[2] = 40, ictrl[5] = 13, ictrl[6] = 12, ictrl[11] = 20;
    ictrl[14] = 1, ictrl[37] = 2, ictrl[45] = 1, ictrl[68] = kNel, ictrl[74] = 1;
    ictrl[78] = 8;  // NSCPT
    isegd[0] = 2, isegd[1] = 1, isegd[2] = kNel, isegd[22] = 1;
    rsegd[0] = static_cast<float>(kNel * kH);
    rsegd[3] = static_cast<float>(0.7853982 * kD * kD);  // outer area
    rkey[0] = rkey[5] = 9.81f, rkey[1] = 1025.0f;
    msopt[0] = kNc, msopt[7] = 1;  // Coulomb soil
    soipar[0] = soipar[1] = 100.0f, soipar[2] = static_cast<float>(kKv);
    botpar[2] = 100.0f, botpar[5] = static_cast<float>(kZb);
    const double z = kZb + 0.5 * kD - kP;
    for (int i = 0; i <= kNel; ++i) xref.insert(xref.end(), {i * kH, 0.0, z});
    xcur = xref;
    start(kNel, kH);
    v2.assign(model.rhs.size(), 0.0);
    v3 = v2;
    for (int b = 0; b < 8; ++b) {
      for (int t = 0; t < 9; ++t) results[33 * b + 4 + 3 * t] = 1e30, results[33 * b + 5 + 3 * t] = -1e30;
    }
    ifoctl[2] = 1, ifoctl[3] = 1;
  }
  SoilContactData soil() {
    SoilContactData s;
    s.IPSCP = ipscp, s.POINTS = points, s.MSOPT = msopt, s.SOIPAR = soipar, s.BOTPAR = botpar;
    s.LINFEM = linfem, s.RESULTS = results, s.COUNTERS = counters;
    return s;
  }
  int form() {
    FormationModel m = test::formation_model(*this);
    m.soil = soil();
    int ierr = 0;
    DYFORM(m, kUnit, ierr);
    return ierr;
  }
  int step_end(int mode) {
    ifoctl[0] = mode;
    test::StepEndArrays a(kNel);
    a.rsegd = rsegd;
    StepEndModel m = test::step_end_model(*this, a, axf, rkey, 12);
    m.ISCP = ipscp, m.soil = soil(), m.VEL = vel, m.ACC = vel;
    int ierr = 0;
    NONFOR(m, kUnit, ierr);
    return ierr;
  }
};

TEST(SoilContact, FormationAddsTheSpringOfTheWholeLine) {
  SoilLine s;
  ASSERT_EQ(s.form(), 0);
  // A vertical translation of the whole line: stiffness kv L, reaction kv p L.
  double k = 0.0, f = 0.0;
  for (int i = 0; i < 3; ++i) {
    f += s.model.f(6 * i + 3);
    for (int j = 0; j < 3; ++j) k += s.model.k(6 * i + 3, 6 * j + 3);
  }
  const double L = SoilLine::kNel * SoilLine::kH;
  EXPECT_NEAR(k, SoilLine::kKv * L, 1e-6 * SoilLine::kKv * L);
  EXPECT_NEAR(f, SoilLine::kKv * SoilLine::kP * L, 1e-6 * SoilLine::kKv * L);
}

TEST(SoilContact, StepEndResultsOfThePoints) {
  SoilLine s;
  ASSERT_EQ(s.step_end(0), 0);
  const double v = SoilLine::kKv * SoilLine::kP;
  for (int p = 0; p < 8; ++p) {
    SCOPED_TRACE("point " + std::to_string(p + 1));
    const double* r = &s.results[33 * p];
    EXPECT_NEAR(r[0], 5.0 * (p / 4) + SoilLine::kH * ((p % 4) + 0.5) / 4, 1e-5);  // arc length
    EXPECT_NEAR(r[18], SoilLine::kKv, 1e-6 * SoilLine::kKv);                    // vertical stiffness
    EXPECT_NEAR(r[27], v, 1e-6 * v);                                           // vertical reaction
    EXPECT_EQ(r[28], 1e30);  // static: the extremes are left
    EXPECT_EQ(s.counters[3 * p], 1);
    EXPECT_EQ(s.counters[3 * p + 1], 0);
  }
  // The time step takes the extremes along.
  ASSERT_EQ(s.step_end(2), 0);
  for (int p = 0; p < 8; ++p) {
    EXPECT_NEAR(s.results[33 * p + 28], v, 1e-6 * v);
    EXPECT_NEAR(s.results[33 * p + 29], v, 1e-6 * v);
    EXPECT_EQ(s.counters[3 * p], 2);
  }
}

// With the print switch of the soil and word 43, every point writes its
// trench row and a diagnostic line on unit 91: segment, element, point,
// arc length, position in the seafloor axes (the pipe's underside), the
// spring stiffnesses of its state and the vertical force per unit length.
TEST(SoilContact, PointDiagnostics) {
  SoilLine s;
  s.msopt[4] = 1;
  s.ifoctl[42] = 1;
  UnitCapture print(kUnit), trench(97), diagnostics(91);
  ASSERT_EQ(s.step_end(0), 0);
  const std::vector<std::string> lines = diagnostics.lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5].substr(0, 59),
            "    1    2    2     6.8750     6.8750     0.0000    -0.0200");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 13), "    -40.00000");
  EXPECT_EQ(trench.lines().size(), 8u);
}

// A failing soil evaluation ends the step-end forces: the soil routine's
// report, then NONFOR's with the same status; later elements keep zero
// forces.
TEST(SoilContact, StepEndFailureEndsTheLoop) {
  SoilLine s;
  s.msopt[0] = 1;
  UnitCapture out(kUnit);
  EXPECT_EQ(s.step_end(0), -1);
  const std::vector<std::string> lines = out.lines();
  EXPECT_EQ(test::last_report(lines), "0 -1");
  EXPECT_EQ(test::last_routine(lines), "NONFOR");
  int seares = 0;
  for (const std::string& l : lines) seares += l.find("SEARES") != std::string::npos;
  EXPECT_GE(seares, 1);
}

// A soil pointer outside 1 .. NSCPT prints five lines; a negative one leaves
// the element without soil contact, one beyond the tables ends the
// formation.
TEST(SoilContact, SoilPointerOutsideTheTables) {
  struct Case {
    int pointer, status;
  };
  for (const Case c : {Case{-3, 0}, Case{9, -1}}) {
    SCOPED_TRACE(c.pointer);
    SoilLine s;
    s.ipscp[1] = c.pointer;
    s.ifoctl[8] = 2;
    UnitCapture out(kUnit);
    EXPECT_EQ(s.form(), c.status);
    std::vector<std::string> lines = out.lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], " Error in DYFORM?");
    EXPECT_EQ(lines[2], " LITER  =           2");
    EXPECT_EQ(lines[3], " IEL    =           2");
    EXPECT_EQ(lines[4], " ISCP   =" + fmt_i(c.pointer, 12) + " NSCPT  =           8");
    EXPECT_EQ(test::last_report(lines), c.status == 0 ? "" : "7000 -1");
  }
}

// With a trench print switch the formation writes the heading blocks of the
// trench units and closes them.
TEST(SoilContact, TrenchHeadings) {
  SoilLine s;
  s.msopt[4] = 1;
  UnitCapture local(77), trench(97);
  ASSERT_EQ(s.form(), 0);
  EXPECT_FALSE(unit_connected(77));
  EXPECT_FALSE(unit_connected(97));
  const std::vector<std::string> a = local.lines(), b = trench.lines();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], "#  Results (local sys): ");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], "#  Trench results: ");
}

}  // namespace
}  // namespace tendra::soil_results_test
