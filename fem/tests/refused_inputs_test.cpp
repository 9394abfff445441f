// Every refused input of the element formulations: the lines each writes,
// whole, and its negative status.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/bar_cable_element.h"
#include "fem/beam_element.h"
#include "fem/connector_elements.h"
#include "fem/kernels/plane_stress_plasticity.h"
#include "fem/stress_strain_beam.h"

namespace tendra::refused_inputs_test {
namespace {

using Lines = std::vector<std::string>;
using V = std::vector<double>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 55;

Lines errrtn(const std::string& name, const std::string& label, int status) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL " + label + ", IERR =   " + std::to_string(status) + "   ***",
          ""};
}

Lines join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Lines kCrovarIea = {"",
                          "",
                          "",
                          "*** ERROR ***,IEA OUT OF RANGE, IEA =     0",
                          "",
                          "   *** ERROR RETURN FROM ROUTINE - CROVAR - ***",
                          "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***",
                          ""};

int cable(double x2, int iea) {
  I iseg(25, 0);
  iseg[3] = iea, iseg[12] = 1;
  V r(20), K(36), F(6), C(36);
  int ierr = 0;
  CABLE(0, 1, 1, 0.0, 10.0, 0.0, iseg, V{1000.0}, 0, 0.0f, V(3, 0.0), V{x2, 0, 0}, V(3, 0.0),
        V(3, 0.0), r, 0, K, F, C, 0, 0.0, kUnit, ierr);
  return ierr;
}

int beam(double length, int iea) {
  I iseg(25, 0), flags(6, 0);
  iseg[3] = iea, iseg[4] = iseg[5] = 1, iseg[12] = 1;
  const V id = {1, 0, 0, 0, 1, 0, 0, 0, 1}, e(3, 0.0);
  V r(20), T(9), K(144), F(12), C(144), st(12, 0.0), h;
  int ierr = 0;
  BEAM(0, 1, 1, 0, 1, 1, 0.0, 0, 2.0, id, V{1.0, 1.0, 1.0, 1.0}, iseg, 0.0f, id, id, e,
       V{length, 0, 0}, e, e, e, e, 0.0, r, 0.0, T, K, F, flags, st, st, 0.0, 0, 1.0, C, 0,
       V(3, 0.0), h, h, 0, kUnit, ierr);
  return ierr;
}

int ssbeam(double length, double E) {
  const V id = {1, 0, 0, 0, 1, 0, 0, 0, 1}, e(3, 0.0);
  V crs(20, 0.0), r(20, 0.0), T(9), K(144), F(12), C(144), states(3 * kPlaneStressHistory, 0.0);
  crs[0] = E, crs[2] = 1e9, crs[7] = 0.2, crs[9] = 0.02;
  int ierr = 0;
  SSBEAM(0, 1, 1, 0, 1, 0, 2.0, 2.0, id, crs, 0, id, id, e, V{length, 0, 0}, e, e, e, e, r, 0.0, T,
         K, F, C, 0, V(3, 0.0), V{0.2, 0.0, 0.01, 0, 0}, states, 1, kUnit, ierr);
  return ierr;
}

int tracos() {
  V T(9, 0.0);
  double L = 0.0;
  int ierr = 0;
  TRACOS(T, V{0, 0, 0}, V{0, 2, 0}, L, 1, V{0, -1, 0}, 1e-9, kUnit, ierr);
  EXPECT_EQ(V(T.begin(), T.end()), (V{0, 0, 0, 1, 0, 0, 0, 0, 0}));
  return ierr;
}

int conect(int type, I irot) {
  const V id = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  V r(20), K(144, 0.0), F(12), C(144, 0.0);
  int ierr = 0;
  CONECT(I{type, 0, 7}, irot, 100.0, id, id, V(3, 0.0), id, V(3, 0.0), id, r, 20, K, F, C, 0,
         V(3, 0.0), kUnit, ierr);
  return ierr;
}

int conpar(I iconat, I iasnc) {
  int icon = 1, side = 0, ield = 0, ierr = 0;
  double S = 0.0;
  V tj(9);
  I ictl(20, 0);
  ictl[8] = 1;
  CONPAR(0, 0, icon, 6, 13, 12, I{1}, I{1, 2}, iasnc, iconat, I(6, 1), I{1}, V{1.0}, V(13, 1.0),
         V(6, 0.0), V(24, 0.0), S, tj, ictl, 4, I(3, 0), side, ield, 0, kUnit, ierr);
  return ierr;
}

TEST(ElementRefusedInputs, EachWritesItsLinesAndReturnsANegativeStatus) {
  const auto ball_code = [](const std::string& code) {
    return Lines{"", "",
                 "     *** ILLEGAL ROTATION FREEDOM CODE ENCOUNTERED         FOR BALL-JOINT NO.   7"
                 "         " +
                     code};
  };
  struct Case {
    const char* what;
    std::function<int()> run;
    int status;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"CABLE zero length", [] { return cable(0.0, 1); }, -3,
       join({"",
             "     *** OVERFLOW DETECTED DURING ANALYSIS, DEFORMED ELEMENT LENGTH IS TOO LARGE ***",
             "         ELDEF =   0.000000D+00"},
            errrtn("CABLE ", "7100", -3))},
      {"CABLE too long", [] { return cable(2.0e13, 1); }, -3,
       join({"",
             "     *** OVERFLOW DETECTED DURING ANALYSIS, DEFORMED ELEMENT LENGTH IS TOO LARGE ***",
             "         ELDEF =   0.200000D+14"},
            errrtn("CABLE ", "7100", -3))},
      {"CABLE section law", [] { return cable(11.0, 0); }, -2,
       join(kCrovarIea, errrtn("CABLE ", "7010", -2))},
      {"BEAM zero length", [] { return beam(0.0, 1); }, -3, errrtn("BEAM  ", "7100", -3)},
      {"BEAM section law", [] { return beam(2.0, 0); }, -1,
       join(kCrovarIea, errrtn("BEAM  ", "7000", -1))},
      {"SSBEAM zero length", [] { return ssbeam(0.0, 1e8); }, -3, errrtn("SSBEAM", "7100", -3)},
      {"SSBEAM material", [] { return ssbeam(2.0, -1.0); }, -1,
       join({" * ERROR FROM MA_EP2DSYT: *", " * YOUNGS MODULUS OR *",
             " * POISSON RATIO OUT OF RANGE *"},
            errrtn("SSBEAM", "7000", -1))},
      {"TRACOS reference along the bar", tracos, -1,
       join({"", "", "       User defined reference axis is paralell global Y-axis",
             "       LOCAL LINE AXIS option"},
            errrtn("TRACOS", "1010", -1))},
      {"CONECT flex joint",
       [] {
         return conect(5, {1, 1, 1});
       },
       -1,
       join({"", "", "     *** ILLEGAL CONNECTOR TYPE ENCOUNTERED DURING",
             "         PROGRAM EXECUTION, FLEX-JOINT CONNECTOR IS", "         NOT IMPLEMENTED",
             "         ICOTYP =   5 , ICON =   7"},
            errrtn("CONECT", "1000", -1))},
      {"CONECT type 3",
       [] {
         return conect(3, {1, 1, 1});
       },
       -1,
       join({"", "", "     *** ILLEGAL CONNECTOR TYPE ENCOUNTERED",
             "         DURING PROGRAM EXECUTION", "         ICOTYP =   3 , ICON =   7"},
            errrtn("CONECT", "1100", -1))},
      {"CONECT IRX 2",
       [] {
         return conect(4, {2, 1, 1});
       },
       -2, join(ball_code("IRX =    2"), errrtn("CONECT", "2000", -2))},
      {"CONECT IRY -1",
       [] {
         return conect(4, {1, -1, 0});
       },
       -2, join(ball_code("IRY =   -1"), errrtn("CONECT", "2100", -2))},
      {"CONECT IRZ 3",
       [] {
         return conect(4, {0, 0, 3});
       },
       -2, join(ball_code("IRZ =    3"), errrtn("CONECT", "2200", -2))},
      {"CONPAR nothing attached",
       [] {
         return conpar({0, 0}, {1});
       },
       -1, errrtn("CONPAR", "7000", -1)},
      {"CONPAR attached to a connector",
       [] {
         return conpar({0, 1}, {-1});
       },
       -2, errrtn("CONPAR", "7010", -2)},
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    ASSERT_EQ(out.open_status(), 0);
    EXPECT_EQ(c.run(), c.status) << c.what;
    EXPECT_EQ(out.lines(), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace tendra::refused_inputs_test
