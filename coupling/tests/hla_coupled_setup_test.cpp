// The coupled-model set-up before any bridge call: the mass unit decides the
// force factor and the reference modulus, or refuses the run with its text;
// a phase other than 2, 3 and 4 does nothing more.
#include "coupling/hla_coupled_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/tests/mass_unit_cases.h"

namespace tendra::test::hla_coupled_setup_test {
namespace {

constexpr int kPrint = 72;

TEST(HlaCoupledSetup, TheMassUnitGivesTheFactorsOrRefusesTheRun) {
  for (const MassUnitCase& c : kMassUnitCases) {
    hla_coupled_tables_reset();
    std::vector<std::int32_t> ctrl(20, pack4("    "));
    ctrl[8] = pack4(c.first);
    ctrl[9] = pack4(c.second);
    CoupledSetupArguments a;
    a.ICTRL = ctrl;
    a.LUNIT = kPrint;
    UnitCapture out(kPrint);
    // Phase 5: nothing after the unit check, so no bridge is needed.
    int ierr = 0;
    HLA_COUPLED_SETUP(a, 5, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.first << "|" << c.second;
    EXPECT_EQ(hla_coupled_tables().HLA_FORCE_FACTOR, c.factor) << c.first;
    EXPECT_EQ(hla_coupled_tables().HLA_REF_MODULUS, c.modulus) << c.first;
    const std::vector<std::string> refused = {"     UNIT OF MASS NOT VALID FOR HLA SIMULATION"};
    EXPECT_EQ(out.lines(), c.ierr == 0 ? std::vector<std::string>{} : refused) << c.first;
  }
}

// An invalid unit ends phase 2 before its first bridge call: no bridge is
// started here, so any call would add the bridge's failure texts.
TEST(HlaCoupledSetup, AnInvalidUnitFailsBeforeTheClassHandles) {
  hla_coupled_tables_reset();
  std::vector<std::int32_t> ctrl(20, pack4("    "));
  ctrl[8] = pack4("mG");
  CoupledSetupArguments a;
  a.ICTRL = ctrl;
  a.LUNIT = kPrint;
  UnitCapture out(kPrint);
  int ierr = 0;
  HLA_COUPLED_SETUP(a, 2, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(),
            std::vector<std::string>{"     UNIT OF MASS NOT VALID FOR HLA SIMULATION"});
  EXPECT_EQ(hla_coupled_tables().HLA_CLASS_HANDLES[0].handle, 0);
  EXPECT_TRUE(hla_coupled_tables().table(HobjTable::HOBJ_BODY).entries.empty());
}

TEST(HlaCoupledSetup, AnotherPhaseLeavesTheStatusAsItWas) {
  std::vector<std::int32_t> ctrl(20, pack4("    "));
  ctrl[8] = pack4("Mg");
  CoupledSetupArguments a;
  a.ICTRL = ctrl;
  a.LUNIT = kPrint;
  for (int p : {0, 1, 5, -2}) {
    int ierr = 7;
    HLA_COUPLED_SETUP(a, p, ierr);
    EXPECT_EQ(ierr, 7) << p;
  }
}

}  // namespace
}  // namespace tendra::test::hla_coupled_setup_test
