// The seafloor spring and friction status report: the table of the element
// ends in contact and the applied soil stiffness per line.
#include "dynamic_module/drivers/seafloor_status_report.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/dms_messages.h"
#include "database/tests/model_units.h"

namespace tendra::test::seafloor_status_report_test {
namespace {

// Drives PRBSTA on a small model held in memory and compares, line by line, what it writes to the
// print unit and to the key-results unit. ContactModel builds the arrays, a test may then alter
// one key word, and run passes them on with the options under test. The unit names must be stored
// first, since the stiffness labels contain them. Each UnitCapture has to exist before the run
// whose lines it collects.
constexpr int kKvx = 66;   // the key-results unit of the installation
constexpr int kPrint = 77;

// Unit names of the model: length "m", force "kN" unless given.
void store_units(std::string length = "m     ", std::string force = "kN    ") {
  // The default names are padded with blanks to six characters; the labels show them without the
  // padding, as in [m] and [kN/m^2].
  store_model_units(kPrint, std::move(length), std::move(force));
}

// One line of two elements, 5 m each, along x; nodes 1, 2, 3.
struct ContactModel {
  // The parentheses make 100 zero words; the braces {100, 0} would make a vector of two.
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  // One-based start of each element's nodes in mnpc: element 2 starts at word 3 and so has nodes 2
  // and 3.
  std::vector<std::int32_t> mpmnpc{1, 3};
  std::vector<std::int32_t> mnpc{1, 2, 2, 3};
  std::vector<std::int32_t> linfem{1, 2};
  std::vector<double> coodef{0, 0, -100, 5, 0, -100, 10, 0, -100};
  std::vector<double> raelda{5.0, 5.0};
  // Axial and lateral reference distance for each element end in turn, so the last pair, 1.5 and
  // 2.0, belongs to element 2 end 2.
  std::vector<float> dref{0.25f, -0.5f, 0, 0, 0, 0, 1.5f, 2.0f};
  // One record of 33 words per element end, ordered by element and then end: record 3 is element 2
  // end 2.
  std::vector<double> state = std::vector<double>(33 * 4, 0.0);
  ContactModel() {
    keypar[14] = 1;
    keypar[37] = 1;
    keypar[68] = 2;
    // End 1 of element 1 in contact (spring, sliding); element 1 end 2 and
    // element 2 end 1 free; element 2 end 2 in contact (none, spring).
    state[1] = 1.0;
    state[2] = 2.0;
    state[33 * 3 + 1] = 0.0;
    // Rounds to 1, so the lateral status prints as Z; cutting off the decimals would give 0, no
    // contact.
    state[33 * 3 + 2] = 0.6;  // held as a real, rounded
    // Axial, lateral and vertical stiffness grow with the record number, so a row taken from the
    // wrong end shows up: record 2 holds 30, 60 and 90.
    for (int r = 0; r < 4; ++r) {
      state[33 * static_cast<std::size_t>(r) + 12] = 10.0 * (r + 1);
      state[33 * static_cast<std::size_t>(r) + 15] = 20.0 * (r + 1);
      state[33 * static_cast<std::size_t>(r) + 18] = 30.0 * (r + 1);
    }
  }
  void run(int iana, int iprint, int ikvx, int lfric, int& ierr) {
    PRBSTA(iana, iprint, ikvx, lfric, {}, dref, state, keypar, mpmnpc, mnpc, linfem, coodef, raelda, 1,
           kPrint, ierr);
  }
};

TEST(SeafloorStatus, TableListsEndsInContactAndMarksSkippedEnds) {
  store_units();
  ContactModel m;
  UnitCapture pri(kPrint);
  UnitCapture kvx(kKvx);
  // Starts at a value no test expects, so the check for 0 proves that the call sets ierr.
  int ierr = -5;
  m.run(3, 1, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(kvx.lines().empty());
  const std::vector<std::string> expected{
      "",
      "",
      "",
      "   Seafloor spring / friction status",
      "   ---------------------------------",
      "",
      "   Status 'Z': Spring is applied",
      "   Status '|': Sliding, friction forces applied",
      "   Status ' ': No contact",
      "   and spring reference distances.",
      "   Nodes without seafloor contact are skipped.",
      "",
      "   Element End            Nodal coordinates          Contact status and ref. distance",
      "        no            X           Y           Z      .... Axial ...   .. Lateral ...",
      "       (-)           (L)         (L)         (L)              (L)              (L)",
      "         1   1       0.000       0.000    -100.000   Z        0.250   |       -0.500",
      "",
      "         2   2      10.000       0.000    -100.000            1.500   Z        2.000",
      "",
  };
  EXPECT_EQ(pri.lines(), expected);
}

// All four ends get a row whatever their contact status. Node 2 appears twice at 5 m, once for
// each element meeting there, with 20 and then 30 as axial stiffness.
TEST(SeafloorStatus, StiffnessMatricesNameTheAnalysis) {
  store_units();
  ContactModel m;
  m.keypar[37] = 2;  // no table for soil-contact elements
  struct Case {
    int iana;
    std::string matrix, subtitle;
  };
  const Case cases[] = {
      {3, "MATRIX    Applied soil stiffness, line   1 / Eigenvalue analysis",
       "SUBTITLE  Eigenvalue analysis analysis"},
      {0, "MATRIX    Applied soil stiffness, line   1 / Nonlinear static",
       "SUBTITLE  Nonlinear static analysis"},
      {7, "MATRIX    Applied soil stiffness, line   1 / Unknown", "SUBTITLE  Unknown analysis"},
  };
  for (const Case& c : cases) {
    // Captures made anew for each case hold that case's lines alone.
    UnitCapture pri(kPrint);
    UnitCapture kvx(kKvx);
    int ierr = -5;
    m.run(c.iana, 1, 1, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(pri.lines().empty());
    const std::vector<std::string> expected{
        c.matrix,
        "TITLE     Applied soil stiffness, line   1",
        c.subtitle,
        "XLABEL    Line length [m]",
        "YLABEL    Stiffness [kN/m^2]",
        "LEGENDS   'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ",
        "VALUES      0.000000E+00   1.000000E+01   2.000000E+01   3.000000E+01",
        "            5.000000E+00   2.000000E+01   4.000000E+01   6.000000E+01",
        "            5.000000E+00   3.000000E+01   6.000000E+01   9.000000E+01",
        "            1.000000E+01   4.000000E+01   8.000000E+01   1.200000E+02",
    };
    EXPECT_EQ(kvx.lines(), expected) << c.iana;
  }
}

// Both outputs are requested here, yet a zero in this key word suppresses them and still returns
// ierr 0.
TEST(SeafloorStatus, NoContactOptionWritesNothing) {
  store_units();
  ContactModel m;
  m.keypar[37] = 0;
  UnitCapture pri(kPrint);
  UnitCapture kvx(kKvx);
  int ierr = -5;
  m.run(0, 1, 1, 1, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(pri.lines().empty());
  EXPECT_TRUE(kvx.lines().empty());
}

// With lfric 0 the notice replaces the table, although the state still holds ends in contact.
TEST(SeafloorStatus, InactiveFrictionSaysSo) {
  store_units();
  ContactModel m;
  UnitCapture pri(kPrint);
  int ierr = -5;
  m.run(0, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<std::string> expected{
      "", "", "", "   Seafloor spring / friction status", "   ---------------------------------", "",
      "   LFRIC =    0", "   Axial / lateral contact has not been activated", ""};
  EXPECT_EQ(pri.lines(), expected);
}

}  // namespace
}  // namespace tendra::test::seafloor_status_report_test
