// The units of the VIV module and the checks of the rebuilt model: the
// stress and fatigue-life units, the riser orientation, the current
// directions and the key data, each with the text it prints.
#include "viv_module/model/model_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "viv_module/model/viv_units.h"
#include "viv_module/tests/hand_model.h"

namespace tendra::test::model_checks_test {
namespace {

using hand_model::HandModel;
using Lines = std::vector<std::string>;

// The unit number handed to both the capture and the routine under test. The two must agree, or
// the printed lines would not reach the capture and the text checks would have nothing to compare.
constexpr int kPrint = 48;

// Fills a name with blanks to the width of 20 that the calls of GETUNI below pass with the names.
// A longer text comes back whole, so a mismatch in length would show up in the comparison instead
// of being cut away.
std::string padded(std::string s) {
  if (s.size() < 20) s.resize(20, ' ');
  return s;
}

// Array 15 with the time, length, mass and force names in words 22 to 29.
std::vector<std::int32_t> keypar_with_units(const std::string& t, const std::string& l,
                                            const std::string& f) {
  std::vector<std::int32_t> keypar(100, 0);
  // The mass name is fixed at "kg" in every case, since the expected stress and life units vary
  // with time, length, force and factor only.
  const std::string names[4] = {t, l, "kg", f};
  for (int k = 0; k < 4; ++k) {
    std::string n = names[k];
    n.resize(8, ' ');
    // Each name takes eight characters in two words of four. The offset counts from zero: k = 0
    // starts at 21, which is word 22, and k = 3 at 27, so the force fills words 28 and 29.
    pack_text(n, std::span<std::int32_t>(keypar).subspan(static_cast<std::size_t>(21 + 2 * k), 2));
  }
  return keypar;
}

TEST(VivUnits, StressAndLifeUnitsFollowForceLengthAndFactor) {
  struct Case {
    const char *time, *length, *force;
    // Without fatigue data the stress unit carries no factor and the life unit is expected to stay
    // at the placeholder "ULife" set before the call.
    bool fatigue;
    // In single precision 1/0.001F is 999.999939, not 1000, as the MN row prints it. The newton
    // row with the same factor must still give kPa, so a prefix cannot be found by an exact
    // comparison with 1000. A quotient of 100 matches no prefix and is written out before the
    // unit.
    float RFACT;
    std::string stress, life;
  };
  // The texts with a factor are gfortran's list-directed writes of 1/RFACT.
  const Case cases[] = {
      {"s", "m", "N", true, 0.001F, "kPa", "Years"},
      {"S", "M", "newton", true, 1.0F, "Pa", "Years"},
      {"sec", "meter", "N", true, 1.0E-6F, "MPa", "Years"},
      {"SEC", "m", "n", true, 0.01F, "   100.000000     * Pa", "Years"},
      {"s", "m", "kN", false, 0.0F, "kPa", "ULife"},
      {"s", "m", "kN", true, 1.0E-6F, "   1000000.00     * kPa", "Years"},
      {"s", "m", "MN", true, 0.001F, "   999.999939     * MPa", "Years"},
      {"s", "mm", "N", false, 0.0F, "N/mm**2", "ULife"},
      {"h", "mm", "N", true, 3.0F, "  0.333333343     *N/mm**2", " 365*24*60*60*h"},
  };
  for (const Case& c : cases) {
    VIV_GROUP_TABLE t;
    t.fatigue.given = c.fatigue;
    t.fatigue.RFACT = c.RFACT;
    std::array<std::string, 6> names{"UT", "UL", "UM", "UF", "UStress", "ULife"};
    for (std::string& n : names) n = padded(n);
    UnitCapture out(kPrint);
    // Starts non-zero, so that the zero checked afterwards shows that GETUNI sets the status
    // itself.
    int ierr = 5;
    GETUNI(keypar_with_units(c.time, c.length, c.force), t, names, 20, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(names[0], padded(c.time));
    EXPECT_EQ(names[1], padded(c.length));
    EXPECT_EQ(names[3], padded(c.force));
    EXPECT_EQ(names[4], padded(c.stress)) << c.force << "/" << c.length << " " << c.RFACT;
    EXPECT_EQ(names[5], padded(c.life)) << c.time;
    const Lines lines = out.lines();
    // Stops the test here on short output, because the checks below index the lines up to number
    // 8.
    ASSERT_GE(lines.size(), 9U);
    EXPECT_EQ(lines[1], "  Given and derived units:");
    EXPECT_EQ(lines[3], "  Time   unit (UT) = " + padded(c.time));
    EXPECT_EQ(lines[4], "  Lenth  unit (UL) = " + padded(c.length));
    EXPECT_EQ(lines[8], "                   = " + padded(c.stress));
    // A group with fatigue data prints two lines more than one without.
    EXPECT_EQ(lines.size(), c.fatigue ? 11U : 9U);
  }
}

// Every expected text is 17 characters wide. The fixed forms end in four blanks where the exponent
// form has its "E-03", and both show nine significant digits, which is why 0.1F appears as
// 0.100000001. The trailing blanks are part of the result.
TEST(VivUnits, ListDirectedRealsMatchTheFortranRunTime) {
  // gfortran's list-directed output of these single-precision values.
  EXPECT_EQ(list_directed_real(10000000.0F), "   10000000.0    ");
  EXPECT_EQ(list_directed_real(1.0E-3F), "   1.00000005E-03");
  EXPECT_EQ(list_directed_real(1234567.0F), "   1234567.00    ");
  EXPECT_EQ(list_directed_real(0.1F), "  0.100000001    ");
}

// Coordinates of the line's first and last node for the orientation print.
struct OrientationCase {
  double x1, y1, x2, y2;
  int status;
  // The last line printed. For an accepted riser it names the plane, for the refused one it is the
  // coordinate line of the last node.
  std::string verdict;
};

// In the first case x rounds to 100 at both ends and y to 0, so the riser is vertical though the
// raw values differ by 0.8 and 0.5. Equal rounded y alone gives the xz-plane, equal rounded x
// alone the yz-plane, and when both differ the model is refused.
TEST(RiserOrientation, NearestWholeNumbersDecideThePlane) {
  const OrientationCase cases[] = {
      {100.4, 0.3, 99.6, -0.2, 0, "  The riser is vertical. "},
      {0.0, 5.0, 300.0, 5.2, 0, "  The riser is in the xz-plane. "},
      {7.0, 0.0, 7.3, -250.0, 0, "  The riser is in the yz-plane. "},
      {0.0, 0.0, 200.0, 150.0, -1, "        Node     3:    200.0000      150.0000"},
  };
  for (const OrientationCase& c : cases) {
    // The middle node stands at x = y = 50, off the line in every case. The verdicts therefore
    // hold only if the first and last nodes alone decide; a check over all nodes would fail the
    // vertical case.
    const std::vector<double> coodef{c.x1, c.y1, -100.0, 50.0, 50.0, -50.0, c.x2, c.y2, 0.0};
    const std::vector<std::int32_t> nodes{1, 2, 3};
    std::array<std::int32_t, 20> vivctl{};
    vivctl[0] = 3;
    std::vector<std::int32_t> keypar(100, 0);
    UnitCapture out(kPrint);
    int ierr = 0;
    CHKGEO(nodes, vivctl, keypar, coodef, {}, kPrint, ierr);
    EXPECT_EQ(ierr, c.status);
    const Lines lines = out.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.verdict);
  }
}

TEST(RiserOrientation, CoupledAndDiscontinuousArbitrarySystemsAreRefused) {
  std::array<std::int32_t, 20> vivctl{};
  vivctl[0] = 1;
  const std::vector<std::int32_t> nodes{1};
  const std::vector<double> coodef{0.0, 0.0, 0.0};
  std::vector<std::int32_t> keypar(100, 0);
  // Sets just the coupling flag, with an empty line table in the call, so the refusal has to come
  // before any line is looked at.
  keypar[16] = 1;
  int ierr = 0;
  {
    // The inner block ends this capture before the second one opens on the same unit, which keeps
    // the two outputs apart.
    UnitCapture out(kPrint);
    CHKGEO(nodes, vivctl, keypar, coodef, {}, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.lines().back(), "        for VIV analysis in PELTOS !");
  }
  // Cleared again so that the second refusal can come only from the way the lines are joined.
  keypar[16] = 0;
  keypar[17] = 5;
  keypar[14] = 3;
  const std::vector<std::int32_t> linars{1, 2, 2, 3, 4, 5};
  UnitCapture out(kPrint);
  ierr = 0;
  CHKGEO(nodes, vivctl, keypar, coodef, linars, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 5U);
  EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
            (Lines{"        The present system consists of    3 lines,",
                   "        Line   2 ends   at supernode   3",
                   "        Line   3 starts at supernode   4", "",
                   "        This model is therefore not suited for PELTOS."}));
}

TEST(CurrentDirections, OneMainAxisForEveryLevel) {
  struct Case {
    std::vector<float> degrees;
    int status;
    // Looked for anywhere in the output of a refused case, so it need not be the final line. It is
    // empty for the accepted cases, which must print nothing at all.
    std::string last;
  };
  const Case cases[] = {
      {{0.0F, 0.0F}, 0, ""},
      {{360.0F}, 0, ""},
      {{90.4F, 90.0F}, 0, ""},
      {{45.0F}, -1, "                  for current level    1 :   45.00 (deg)"},
      {{0.0F, 180.0F}, -1, "                  3D current is not allowed in PELTOS !"},
  };
  for (const Case& c : cases) {
    std::vector<float> radians;
    // The conversion in single precision leaves 90 and 360 degrees slightly off the exact angle,
    // so the axis test must allow a tolerance. The 90.4 degree level asks for a wider one, while 0
    // and 180 degrees are refused together although they share an axis.
    for (const float d : c.degrees) radians.push_back(d * 3.14159265F / 180.0F);
    std::vector<std::int32_t> keypar(100, 0);
    keypar[15] = static_cast<std::int32_t>(radians.size());
    UnitCapture out(kPrint);
    int ierr = 0;
    CHKCUR({}, radians, keypar, kPrint, ierr);
    EXPECT_EQ(ierr, c.status) << c.degrees.back();
    const Lines lines = out.lines();
    if (c.status == 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      const auto it = std::find(lines.begin(), lines.end(), c.last);
      EXPECT_NE(it, lines.end()) << c.last;
    }
  }
}

TEST(ModelChecks, LumpedFormulationStopsBeforeTheGeometry) {
  HandModel m;
  m.build({{4}});
  // Turns the hand-built model into one with lumped loads by zeroing word 46 of array 15. Without
  // this change the same kind of model reports a consistent formulation, as the key data in the
  // next test show.
  PUTIN1(m.wa.words(), 15, 46, 0);
  std::array<std::int32_t, 20> vivctl{};
  vivctl[0] = 5;
  const std::vector<std::int32_t> nodes{1, 2, 3, 4, 5};
  UnitCapture out(kPrint);
  int ierr = 0;
  CHKMOD(m.wa.words(), nodes, vivctl, VIV_GROUP_TABLE{}, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[2],
            "       Illegal load formulation, always use LCONS = 1       (consistent "
            "formulation) in TENDRA LOSTEG when       running PELTOS!");
  // No line may mention the orientation heading, which shows that CHKMOD returned before it
  // reached the geometry.
  for (const std::string& l : lines) EXPECT_EQ(l.find("RISER ORIENTATION"), std::string::npos);
}

TEST(ModelChecks, KeyDataArePrintedBeforeCableElementsAreRefused) {
  // Both types must print the same key data; only type 1 is then refused.
  for (const int type : {2, 1}) {
    HandModel m;
    // Segments of four elements and one give the counts expected below: two segments, five
    // elements and six nodes.
    m.build({{4, 1}});
    m.ints(26)[hand_model::kNidats] = type;
    std::array<std::int32_t, 20> vivctl{};
    vivctl[0] = 6;
    const std::vector<std::int32_t> nodes{1, 2, 3, 4, 5, 6};
    UnitCapture out(kPrint);
    int ierr = 0;
    CHKMOD(m.wa.words(), nodes, vivctl, VIV_GROUP_TABLE{}, kPrint, ierr);
    EXPECT_EQ(ierr, type == 1 ? -1 : 0);
    const Lines lines = out.lines();
    const Lines key{"      -----------------------------------------",
                    "      - KEY DATA FOR THE FINITE ELEMENT MODEL -",
                    "      -----------------------------------------",
                    "",
                    "  Total number of lines .....................:    1",
                    "  Total number of segments ..................:    2",
                    "  Total number of elements ..................:    5",
                    "  Total number of nodes .....................:    6",
                    "  Total number of current levels specified ..:    1",
                    "  No bottom contact specified.  ",
                    "  Consistent load formulation.  "};
    const auto at = std::find(lines.begin(), lines.end(), key[1]);
    ASSERT_NE(at, lines.end());
    // The end is clamped to the captured lines, so output that breaks off early fails the
    // comparison instead of being read past its end.
    EXPECT_EQ(Lines(at - 1, std::min(lines.end(), at - 1 + static_cast<std::ptrdiff_t>(key.size()))),
              key);
    const bool refused = std::find(lines.begin(), lines.end(),
                                   "  Cable elements are NOT allowed in the present version !") !=
                         lines.end();
    EXPECT_EQ(refused, type == 1);
  }
}

}  // namespace
}  // namespace tendra::test::model_checks_test
