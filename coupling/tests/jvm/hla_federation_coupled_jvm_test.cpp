// The co-simulation set-up of a run with coupled bodies: INIHLA hands the
// synthetic coupled model, held in array 331 as the dynamic module holds
// it, to the coupled-model federate between its synchronisation points,
// against a scenario whose federates register the imported body and the
// imported forces. The call log is golden; a missing remote force ends the
// set-up with both bridge texts under INIHLA's report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/units.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/coupled_model_database.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/line_system_work_array.h"
#include "database/array_views.h"
#include "database/dms_messages.h"

namespace tendra::test::hla_federation_coupled_jvm_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 68;

Lines read(const std::filesystem::path& file) {
  std::ifstream in(file);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string joined(const Lines& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Lines of LOG that begin with HEAD.
Lines starting(const Lines& log, const std::string& head) {
  Lines out;
  for (const std::string& l : log)
    if (l.rfind(head, 0) == 0) out.push_back(l);
  return out;
}

// The group's fields as INPHLA leaves them: no object of the line model.
void hla_group() {
  HLA_STATE& s = hla_state();
  s.HOSTNM = std::string("localhost").append(111, ' ');
  s.IPORT = 8989;
  s.FEDNAM = std::string("coupled").append(113, ' ');
  s.FDRNAM = std::string("tendra").append(114, ' ');
  s.LVISEX = false;
}

// The other federates: the simulation manager, body 2's imported body and
// the imported forces of bodies 1 and 2 (all but FORCES' omitted one).
std::string scenario(bool both_forces) {
  std::string s =
      "object \"simManager\" \"ZUV.SimManager\"\n"
      "value \"simManager\" \"stopRequested\" 0.0 0\n"
      "object \"Imported_B2\" \"ZUV.Body\"\n"
      "value \"Imported_B2\" \"position\" 0.0 1 2 3 0.1 0.2 0.3\n"
      "value \"Imported_B2\" \"velocity\" 0.0 0 0 0 0 0 0\n"
      "value \"Imported_B2\" \"acceleration\" 0.0 9 9 9 9 9 9\n";
  if (both_forces) {
    s += "object \"ImportedForce_B1\" \"ZUV.ExternalForce\"\n"
         "value \"ImportedForce_B1\" \"force\" 0.0 1 2 3 4 5 6\n"
         "value \"ImportedForce_B1\" \"attackPoint\" 0.0 7 8 9\n";
  }
  s += "object \"ImportedForce_B2\" \"ZUV.ExternalForce\"\n"
       "value \"ImportedForce_B2\" \"force\" 0.0 6 5 4 3 2 1\n"
       "value \"ImportedForce_B2\" \"attackPoint\" 0.0 -1 -2 -3\n";
  return s;
}

// One INIHLA on the line system with the coupled model in array 331; the
// call log and the print file.
struct Outcome {
  int ierr = 0;
  Lines log, print;
  std::vector<float> state;  // nested array 22 after the set-up
};

Outcome set_up(bool both_forces, void (*change)(coupled_model::CoupledModel&) = nullptr) {
  hla_state_reset();
  hla_coupled_tables_reset();
  coupled_model::fill_namespaces();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tendra_coupled_cosim_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "scenario.txt") << scenario(both_forces);
  EXPECT_EQ(::setenv("QUENBAR_PATH", jvm::kQuenbarJar.c_str(), 1), 0);
  EXPECT_EQ(::setenv("TENDRA_HLA_SCENARIO", (dir / "scenario.txt").c_str(), 1), 0);
  EXPECT_EQ(::setenv("TENDRA_HLA_LOG", (dir / "calls.log").c_str(), 1), 0);
  Outcome r;
  coupled_model::open_print_in_kilograms(kPrint, dir / "run_dyn.res", r.ierr);
  jvm::LineSystemWorkArray wa(kPrint, 80000);
  coupled_model::put_unexported_line_system_model(wa.words(), change);
  std::vector<std::string> ids(20, std::string(6, ' '));
  ids[0] = "RISER1";
  ids[10] = "VESSL1";
  const std::vector<std::int32_t> flags = {0, 0, 0};
  hla_group();
  INIHLA(wa.words(), ids, flags, 1, kPrint, r.ierr);
  const std::span<float> state = ArrayViews(ArrayViews(wa.words()).ints(331)).reals(22);
  r.state.assign(state.begin(), state.end());
  int st = 0;
  RESIGN_FEDERATE(st);
  unit_close(kPrint);
  r.log = read(dir / "calls.log");
  r.print = read(dir / "run_dyn.res");
  std::filesystem::remove_all(dir);
  return r;
}

// Phases 2, 3 and 4 of the coupled model between the three synchronisation
// points, every call in the golden log: the coupled classes after the line
// model's, the registrations with their sizes, the first values and
// divestitures, and the discovery of the imported body and forces.
TEST(HlaFederationCoupledJvm, SetUpRunsTheCoupledPhasesBetweenTheSynchronisationPoints) {
  TENDRA_REQUIRE_JVM();
  const Outcome r = set_up(true);
  SCOPED_TRACE(joined(r.print));
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(starting(r.log, "sync "), (Lines{"sync \"Object_Registration_Completed\"",
                                             "sync \"Object_Initialization_Completed\"",
                                             "sync \"Object_Discovery_Completed\""}));
  const auto at = [&](const std::string& line) {
    return std::find(r.log.begin(), r.log.end(), line) - r.log.begin();
  };
  const auto first = [&](const std::string& head) {
    return std::find_if(r.log.begin(), r.log.end(),
                        [&](const std::string& l) { return l.rfind(head, 0) == 0; }) -
           r.log.begin();
  };
  // Registrations before the first point, first values between the first
  // and the second, discovery of the forces between the second and the
  // third.
  EXPECT_LT(first("register "), at("sync \"Object_Registration_Completed\""));
  EXPECT_GT(first("update "), at("sync \"Object_Registration_Completed\""));
  EXPECT_LT(first("update "), at("sync \"Object_Initialization_Completed\""));
  // Phase 2 is the coupled set-up's own as when it is handed the model's
  // arrays directly: its handles, publication and subscription call for
  // call, then the same names registered in the same order (object handles
  // count on from the scenario's objects; the cable line system is not
  // exported here).
  const Lines phase2 = read(std::filesystem::path(TENDRA_GOLDEN_DIR) / "coupled_phase2.journal");
  const auto registrations = std::find_if(phase2.begin(), phase2.end(), [](const std::string& l) {
    return l.rfind("register ", 0) == 0;
  });
  ASSERT_NE(registrations, phase2.end());
  EXPECT_NE(std::search(r.log.begin(), r.log.end(), phase2.begin(), registrations), r.log.end());
  const auto names = [](const Lines& lines) {
    Lines out;
    for (const std::string& l : starting(lines, "register ")) out.push_back(l.substr(l.find('"')));
    return out;
  };
  Lines expected = names(phase2);
  std::erase(expected, "\"LineSystem_1\"");
  EXPECT_EQ(names(r.log), expected);
  EXPECT_EQ(starting(r.print, " Initializing HLA communication... completed").size(), 1U);
  HLA_COUPLED_TABLES& t = hla_coupled_tables();
  EXPECT_GT(t.table(HobjTable::HOBJ_BODY_IMPORTED)(2, 1), 0);
  // Body 2 starts where its federate put it, in the module's work array.
  ASSERT_EQ(r.state.size(), 12U);
  EXPECT_EQ(std::vector<float>(r.state.begin() + 6, r.state.end()),
            (std::vector<float>{1, 2, 3, 0.1F, 0.2F, 0.3F}));
  EXPECT_GT(t.table(HobjTable::HOBJ_EXTFORCE)(2, 1), 0);
  EXPECT_GT(t.table(HobjTable::HOBJ_EXTFORCE)(1, 2), 0);
  const std::filesystem::path golden =
      std::filesystem::path(TENDRA_COUPLING_GOLDEN_DIR) / "coupled_cosim_calls.log";
  if (std::getenv("TENDRA_UPDATE_GOLDEN") != nullptr) std::ofstream(golden) << joined(r.log);
  EXPECT_EQ(joined(r.log), joined(read(golden)));
}

// A force the model imports that no federate registered: the bridge's two
// texts, then INIHLA's report at label 3000; no third point.
TEST(HlaFederationCoupledJvm, AMissingRemoteForceEndsTheSetUpWithBothBridgeTexts) {
  TENDRA_REQUIRE_JVM();
  const Outcome r = set_up(false);
  SCOPED_TRACE(joined(r.print));
  EXPECT_EQ(r.ierr, -1);
  const Lines tail = {"     Object not found", "     No object 'ImportedForce_B1' of class 4", "",
                      "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***",
                      "   *** AT OR NEAR LABEL 3000, IERR =   -1   ***"};
  EXPECT_NE(std::search(r.print.begin(), r.print.end(), tail.begin(), tail.end()), r.print.end());
  EXPECT_EQ(starting(r.log, "sync ").size(), 2U);
}

// A damaged or refused coupled model ends the set-up with the coupled
// set-up's line, then INIHLA's report at the label of the phase's step and
// no further synchronisation point.
struct BadModel {
  const char* name;
  void (*change)(coupled_model::CoupledModel&);
  Lines lines;  // of the print file, one after the other
  std::size_t syncs;
};

class BadCoupledModelJvm : public ::testing::TestWithParam<BadModel> {};

// One case a process: one virtual machine each.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCoupledModelJvm,
    ::testing::Values(
        BadModel{"MassUnitmG",
                 [](coupled_model::CoupledModel& m) { m.mass_unit("mG"); },
                 {" Object registration...", "     UNIT OF MASS NOT VALID FOR HLA SIMULATION", "",
                  "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***",
                  "   *** AT OR NEAR LABEL 1200, IERR =   -1   ***"},
                 0},
        BadModel{"CatenaryLineBeyondWord150",
                 [](coupled_model::CoupledModel& m) { m.c(150) = 4; },
                 {" HLA_COUPLED_SETUP: catenary line 1 of body 1 has 6 profile points, beyond its "
                  "5 catenary points or its object's nodes and elements",
                  "", "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***",
                  "   *** AT OR NEAR LABEL 3000, IERR =   -1   ***"},
                 1},
        BadModel{"DiffractionRecordWord1Is0Word5Is1",
                 [](coupled_model::CoupledModel& m) {
                   m.a155[7 + 4] = 1;
                   m.a155[7 + 5] = 3;
                 },
                 {" HLA_COUPLED_SETUP: body 2 takes over z-attribute 3 of a diffracted wave it "
                  "does not own",
                  "", "   *** ERROR RETURN FROM ROUTINE - INIHLA - ***",
                  "   *** AT OR NEAR LABEL 3000, IERR =   -1   ***"},
                 1}),
    [](const ::testing::TestParamInfo<BadModel>& i) { return std::string(i.param.name); });

TEST_P(BadCoupledModelJvm, EndsTheSetUpWithItsLines) {
  TENDRA_REQUIRE_JVM();
  const BadModel& c = GetParam();
  const Outcome r = set_up(true, c.change);
  SCOPED_TRACE(joined(r.print));
  EXPECT_EQ(r.ierr, -1);
  EXPECT_NE(std::search(r.print.begin(), r.print.end(), c.lines.begin(), c.lines.end()),
            r.print.end());
  EXPECT_EQ(starting(r.log, "sync ").size(), c.syncs);
}

}  // namespace
}  // namespace tendra::test::hla_federation_coupled_jvm_test
