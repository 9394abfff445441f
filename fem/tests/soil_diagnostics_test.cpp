// Point diagnostics of the soil results on unit 80 plus the formation mode:
// one list-directed line per selected point. A bar element (points at its
// nodes) in a Coulomb soil: node 1's pipe is pressed into the soil and slides
// axially, node 2's pipe hangs above it. The expected lines are gfortran's
// own list-directed output of the same values (WRITE(80,*) ...).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "fem/seafloor_contact.h"
#include "fem/soil_results.h"

namespace tendra::soil_diagnostics_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
constexpr int kUnit = 63;

// Point 3 of the model, in contact in the last step and still at
// w = -0.125 (kv = 2048: V = 256): its axial offset u = 3 lies beyond the
// friction reach (mu V / ka = 1), so the spring slides with its origin at 2
// and force 128; laterally v = -1/32 on kl = 64 sticks with force -2.
// Columns: point, contact flag, minus state word 21, u, v, w, state words 5
// to 7, minus the forces without damping, the first output of the soil model
// (ka = 0 while sliding, kl, kv) and the time.
const std::string kInContact =
    "           3           1  -0.0000000000000000        3.0000000000000000     "
    "  -3.1250000000000000E-002 -0.12500000000000000        2.0000000000000000     "
    "   0.0000000000000000        0.0000000000000000       -128.00000000000000     "
    "   2.0000000000000000        256.00000000000000        0.0000000000000000     "
    "   64.000000000000000        2048.0000000000000        2.5000000000000000     ";

// Point 4 above the soil (w = 0.375): no contact, its stored state passes
// through, forces and the first output are zero.
const std::string kOutOfContact =
    "           4           0 -0.10000000000000001        123456.78900000000     "
    "   1.0000000000000001E-005  0.37500000000000000       -3.0000000000000001E-120"
    "   1.0000000000000000E+017   10000000000000000.       -0.0000000000000000     "
    "  -0.0000000000000000       -0.0000000000000000        0.0000000000000000     "
    "   0.0000000000000000        0.0000000000000000        2.5000000000000000     ";

// Point 4 above a BRONDELA soil: minus state word 7 (the trench bottom) and
// state words 41, 40 and 39 (the uplift record) in place of words 21 and 5
// to 7.
const std::string kBrondelaOutOfContact =
    "           4           0  0.25000000000000000        123456.78900000000     "
    "   1.0000000000000001E-005  0.37500000000000000       0.75000000000000000     "
    "  -1.5000000000000000       0.50000000000000000       -0.0000000000000000     "
    "  -0.0000000000000000       -0.0000000000000000        0.0000000000000000     "
    "   0.0000000000000000        0.0000000000000000        2.5000000000000000     ";

struct BarInSoil {
  static constexpr double kD = 0.5;
  I ifoctl = I(60, 0), ictrl = I(120, 0), isoil = I(15, 0), counters = I(3 * 4, 0);
  F searef = F(10, 0.0f), soipar = F(650, 0.0f), rseg = F(41, 0.0f), rkey = F(20, 0.0f);
  V x1 = {0.0, 0.0, 0.125}, x2 = {4.0, 0.0, 0.625}, vel = V(6, 0.0), cst = V(30, 0.0);
  V points = V(2 * 65, 0.0), results = V(33 * 4, 0.0);

  BarInSoil() {
    ictrl[38 - 1] = 2;   // soil contact
    ifoctl[41 - 1] = 1;  // friction
    isoil[1 - 1] = 2, isoil[8 - 1] = 1;
    searef[3 - 1] = 100.0f;
    // D = 0.5 exactly: the outer area is formed from the same constant.
    rseg[4 - 1] = 0.7853982f * 0.25f;
    rkey[1 - 1] = rkey[6 - 1] = 9.81f, rkey[2 - 1] = 1025.0f;
    soipar[1 - 1] = 128.0f, soipar[2 - 1] = 64.0f, soipar[3 - 1] = 2048.0f;
    soipar[5 - 1] = 0.5f, soipar[9 - 1] = 0.25f;
    cst[26 - 1] = 0.125;
    double* p1 = &points[0];
    double* p2 = &points[65];
    p1[1 - 1] = 1.0;  // stored element direction along X
    p1[5 - 1] = 3.0, p1[6 - 1] = -0.03125;
    p1[15 + 15 - 1] = 1.0;  // contact flag of its stored soil state: no new contact
    p2[3 - 1] = 4.0;  // reference position of point 4 at its node
    p2[5 - 1] = 123456.789, p2[6 - 1] = 1.0e-5;
    double* s2 = &p2[15];  // stored soil state of point 4
    s2[5 - 1] = -3.0e-120, s2[6 - 1] = 1.0e17, s2[7 - 1] = 1.0e16, s2[21 - 1] = 0.1;
  }
  void select(int point) { counters[3 * (point - 1) + 2] = 1; }
  // A sand soil without lateral friction whose vertical stiffness is held at
  // 2048 by its limits, bearing curve V = gs D^2 (p / 0.037 D)^1.5. Point 3
  // is pressed 0.125 into it and sinks plastically; its reference level
  // takes two iterations (one when gs is so small that V / kv vanishes).
  // Point 4 hangs above it.
  void sand(float gs) {
    isoil[8 - 1] = 2, isoil[13 - 1] = 2;
    soipar[14 - 1] = gs, soipar[24 - 1] = soipar[25 - 1] = 2048.0f;
    ifoctl[41 - 1] = 0;
  }
  int run(int mode) {
    ifoctl[1 - 1] = mode;
    SoilElement el;
    el.IFOCTL = ifoctl, el.ICTRL = ictrl, el.IEL = 2, el.ISEG = 1, el.KIND = 1, el.ISCP = 3;
    el.X1 = x1, el.X2 = x2, el.ISOIL = isoil, el.SEAREF = searef, el.COUNTERS = counters;
    el.V1 = vel, el.V2 = vel, el.SOIPAR = soipar, el.RSEG = rseg, el.S1 = 10.0f, el.S2 = 14.0f;
    el.CONST = cst, el.RKEY = rkey, el.POINTS = points, el.time = 2.5;
    int ierr = 0, head = 0;
    SEARES(el, results, head, kUnit, ierr);
    return ierr;
  }
};

TEST(SoilDiagnostics, SelectedPointsOnTheUnitOfTheFormationMode) {
  struct Case {
    int mode, unit, other;
  };
  for (const Case c : {Case{0, 80, 82}, Case{2, 82, 80}}) {
    SCOPED_TRACE(c.mode);
    BarInSoil b;
    b.select(3);
    b.select(4);
    UnitCapture print(kUnit), diag(c.unit), other(c.other);
    ASSERT_EQ(b.run(c.mode), 0);
    EXPECT_EQ(diag.lines(), (std::vector<std::string>{kInContact, kOutOfContact}));
    EXPECT_TRUE(other.lines().empty());
    EXPECT_TRUE(print.lines().empty());
    // The counters of the step: point 3 in contact, point 4 not.
    EXPECT_EQ(b.counters, (I{0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1}));
  }
}

TEST(SoilDiagnostics, BrondelaStateWords) {
  BarInSoil b;
  b.isoil[8 - 1] = 4;
  b.soipar[23 - 1] = 0.1f;  // a usable BRONDELA soil (Z0 > 0)
  b.x1[2] = b.x2[2];        // both points above the soil
  double* s2 = &b.points[65 + 15];
  s2[5 - 1] = 7.0, s2[6 - 1] = 8.0, s2[7 - 1] = -0.25, s2[21 - 1] = 9.0;
  s2[39 - 1] = 0.5, s2[40 - 1] = -1.5, s2[41 - 1] = 0.75;
  b.select(4);
  UnitCapture print(kUnit), diag(80);
  ASSERT_EQ(b.run(0), 0);
  EXPECT_EQ(diag.lines(), (std::vector<std::string>{kBrondelaOutOfContact}));
}

TEST(SoilDiagnostics, OnlyTheSelectedPoint) {
  BarInSoil b;
  b.select(4);
  UnitCapture diag(80);
  ASSERT_EQ(b.run(0), 0);
  EXPECT_EQ(diag.lines(), (std::vector<std::string>{kOutOfContact}));
}

// Unit 92: iteration number, element, point, position in the seafloor axes,
// vertical first output, state words 3, 7, 14, point record word 42 (state
// word 27, the lateral position the trench set-up keeps) and the vertical
// force. The lines are gfortran's output of the same values in the format
// (3I4, 2F9.2, F12.5, 2F10.1, F11.5, 2F4.0, F11.3). Point 3: kv at its
// penetration 210.7603 D sqrt(p / D) = 52.69, V = 4.3908 and the new
// reference level -0.125 + V / 2048.
TEST(SoilDiagnostics, SoilIterationLines) {
  const std::string point3 =
      "   2   2   1     0.00    -2.25    -0.12500      52.7    2048.0   -0.12286  1. -2."
      "     -4.391";
  const std::string point4 =
      "   0   2   2     4.00    -2.25     0.37500       0.0    2048.0   -0.00000 -1. -2."
      "      0.000";
  struct Case {
    const char* what;
    int print, element, point;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"iteration 0 only", 2, 0, 0, {point4}},
      {"every iteration", -2, 0, 0, {point3, point4}},
      {"element and point chosen", -2, 2, 1, {point3}},
      {"another element", -2, 5, 0, {}},
      {"another point", 2, 0, 1, {}},
      {"trench print only", 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarInSoil b;
    b.sand(1.0f);
    b.x1[1] = b.x2[1] = -2.25;
    b.isoil[5 - 1] = c.print, b.isoil[6 - 1] = c.element, b.isoil[7 - 1] = c.point;
    UnitCapture print(kUnit), diag(92);
    ASSERT_EQ(b.run(0), 0);
    EXPECT_EQ(diag.lines(), c.lines);
    EXPECT_TRUE(print.lines().empty());
  }
}

// Unit 89 in formation mode 0: the sums of the fourth output of the points
// since the soil model's iteration number last changed, written with word
// 41 and the new number minus 1 when word 41 is positive or the new number
// is 1. The sums run on across elements and calls.
TEST(SoilDiagnostics, StaticSumsPerSoilIteration) {
  const auto run = [](BarInSoil& b, int mode) { ASSERT_EQ(b.run(mode), 0); };
  {
    SCOPED_TRACE("without friction only the change to number 1 writes");
    soil_sums_reset();
    UnitCapture sums(89);
    BarInSoil sand, coulomb, tiny;
    sand.sand(1.0f);
    tiny.sand(1.0e-9f);
    coulomb.ifoctl[41 - 1] = 0;
    run(sand, 0);     // numbers 2 and 0: no line, the sums start again
    run(coulomb, 0);  // number 0 twice: 0, 0, -256 added
    run(coulomb, 2);  // the time step adds nothing
    run(coulomb, 0);
    run(tiny, 0);     // number 1, then 0
    EXPECT_EQ(sums.lines(),
              (std::vector<std::string>{
                  "   0.0000000000000000        0.0000000000000000       -512.00000000000000     "
                  "           0           0"}));
  }
  {
    SCOPED_TRACE("with friction every change writes");
    soil_sums_reset();
    UnitCapture sums(89);
    BarInSoil coulomb, sand;
    sand.sand(1.0f);
    sand.ifoctl[41 - 1] = 1;
    sand.ifoctl[2 - 1] = 1;  // the soil state is set up again at the current position
    run(coulomb, 0);         // 128, -2, -256 and zeros
    run(coulomb, 0);
    run(sand, 0);  // number 2 writes the Coulomb sums, number 0 those of point 3
    const std::vector<std::string> lines = sums.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "   256.00000000000000       -4.0000000000000000       -512.00000000000000     "
              "           1           1");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 24), "           1          -1");
  }
}

TEST(SoilDiagnostics, NothingWithoutTheSwitchOrTheUnit) {
  {
    SCOPED_TRACE("no point selected");
    BarInSoil b;
    UnitCapture diag(80);
    ASSERT_EQ(b.run(0), 0);
    EXPECT_TRUE(diag.lines().empty());
  }
  {
    SCOPED_TRACE("units not connected");
    // Every diagnostic switch on, but no file is opened for the records.
    struct Unit {
      int number;
      std::filesystem::path file;
      bool existed;
    };
    std::vector<Unit> units;
    for (const int u : {80, 89, 91, 92}) {
      const std::filesystem::path f =
          std::filesystem::current_path() / ("fort." + std::to_string(u));
      units.push_back({u, f, std::filesystem::exists(f)});
    }
    BarInSoil b;
    b.select(3);
    b.select(4);
    b.isoil[5 - 1] = -2;
    b.ifoctl[43 - 1] = 1;
    soil_sums_reset();
    ASSERT_EQ(b.run(0), 0);
    b.sand(1.0e-9f);  // soil iteration number 1: the sums would be written
    ASSERT_EQ(b.run(0), 0);
    for (const Unit& u : units) {
      SCOPED_TRACE(u.number);
      EXPECT_FALSE(unit_connected(u.number));
      EXPECT_EQ(std::filesystem::exists(u.file), u.existed);
    }
  }
}

}  // namespace
}  // namespace tendra::soil_diagnostics_test
