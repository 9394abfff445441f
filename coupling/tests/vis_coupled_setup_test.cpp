// The visualisation set-up of the coupled model before any bridge call: the
// mass unit decides the force factor and the line modulus or refuses the
// run with its text, before the first handle is asked for; a phase other
// than 2 and 3 does nothing more.
#include "coupling/coupled_export/vis_coupled_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/tests/mass_unit_cases.h"

namespace tendra::test::vis_coupled_setup_test {
namespace {

constexpr int kPrint = 73;
using Lines = std::vector<std::string>;

struct Model {
  std::vector<std::int32_t> ctrl = std::vector<std::int32_t>(20, pack4("    "));
  CoupledSetupArguments arguments(const char* first, const char* second) {
    ctrl[8] = pack4(first);
    ctrl[9] = pack4(second);
    CoupledSetupArguments a;
    a.ICTRL = ctrl;
    // The listing is the set-up's own unit, not the arguments'.
    a.LUNIT = 6;
    return a;
  }
};

// No bridge is started here: a bridge call after the unit check would add
// the bridge's failure texts to the listing.
TEST(VisCoupledSetup, TheMassUnitGivesTheFactorAndModulusOrRefusesTheRunFirst) {
  const Lines refused = {"     UNIT OF MASS NOT VALID FOR HLA SIMULATION"};
  for (int phase : {2, 3, 5}) {
    for (const MassUnitCase& c : kMassUnitCases) {
      hla_coupled_tables_reset();
      Model m;
      UnitCapture out(kPrint);
      int ierr = 0;
      VIS_COUPLED_SETUP(m.arguments(c.first, c.second), 3, phase, kPrint, 6, ierr);
      const std::string what =
          std::string(c.first) + "|" + c.second + " phase " + std::to_string(phase);
      const HLA_COUPLED_TABLES& t = hla_coupled_tables();
      if (c.ierr == 0 && phase != 5) {
        // Accepted: phase 2 then fails at its first bridge call, phase 3
        // sends nothing (no object was registered) and succeeds.
        EXPECT_EQ(ierr, phase == 2 ? -1 : 0) << what;
      } else {
        EXPECT_EQ(ierr, c.ierr) << what;
        EXPECT_EQ(out.lines(), c.ierr == 0 ? Lines{} : refused) << what;
      }
      EXPECT_EQ(t.HLA_FORCE_FACTOR, c.factor) << what;
      EXPECT_EQ(t.HLA_REF_MODULUS, c.modulus) << what;
      // Only an accepted unit reaches the first handle query (ZUV.Body's).
      EXPECT_EQ(t.HLA_CLASS_HANDLES[0].handle, c.ierr == 0 && phase == 2 ? -1 : 0) << what;
    }
  }
}

TEST(VisCoupledSetup, AnotherPhaseLeavesTheStatusAsItWas) {
  for (int p : {0, 1, 4, -3}) {
    Model m;
    UnitCapture out(kPrint);
    int ierr = 7;
    VIS_COUPLED_SETUP(m.arguments("Mg", "    "), 3, p, kPrint, 6, ierr);
    EXPECT_EQ(ierr, 7) << p;
    EXPECT_EQ(out.lines(), Lines{}) << p;
  }
}

}  // namespace
}  // namespace tendra::test::vis_coupled_setup_test
