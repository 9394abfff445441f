// The visualisation export of a run with coupled bodies: INIVIS hands the
// synthetic coupled model, held in array 331 as the modules hold it, to the
// coupled model's visualisation set-up, which registers its objects before
// the first synchronisation point and sends their first values before the
// second, read back from the recording file.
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
#include "coupling/tests/jvm/journal_reading.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/line_system_work_array.h"
#include "database/array_views.h"
#include "database/namespaces.h"

namespace tendra::test::hla_visualisation_coupled_jvm_test {
namespace {

using journal::Lines;
using journal::read_lines;

constexpr int kPrint = 67;

struct Outcome {
  int ierr = 0;
  Lines log, print;
};

// One INIVIS of the static (MODULE 0) or the dynamic module on the line
// system with the coupled model of two bodies in array 331.
Outcome visualise(int MODULE) {
  hla_state_reset();
  hla_coupled_tables_reset();
  coupled_model::fill_namespaces();
  int ierr = 0, index = 0;
  NSPALC(10, 4, 30, 0, ierr);
  for (const char* c : {"HAWSER", "TOWLINE", "BUMPERS"}) NSPADD(c, index, 10, ierr);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tendra_vis_coupled_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(::setenv("QUENBAR_PATH", jvm::kQuenbarJar.c_str(), 1), 0);
  Outcome r;
  coupled_model::open_print_in_kilograms(kPrint, dir / "moored_x.res", r.ierr);
  jvm::LineSystemWorkArray wa(kPrint, 80000);
  coupled_model::put_unexported_line_system_model(wa.words());
  const std::vector<std::string> ids = {"RISER1", "", "", "", "", "", "", "", "", "", "VESSL1"};
  const std::vector<std::string> floaters = {"B1", "B2"};
  const std::vector<std::int32_t> flags = {1, 0, 0};
  INIVIS(wa.words(), ids, floaters, 2, MODULE, 0.1, flags, 1, kPrint, r.ierr);
  int st = 0;
  RESIGN_FEDERATE(st);
  unit_close(kPrint);
  r.log = read_lines(dir / (MODULE == 0 ? "moored_static_vis.ldat" : "moored_dynamic_vis.ldat"));
  r.print = read_lines(dir / "moored_x.res");
  std::filesystem::remove_all(dir);
  return r;
}

std::ptrdiff_t first(const Lines& log, const std::string& head) {
  return std::find_if(log.begin(), log.end(),
                      [&](const std::string& l) { return l.rfind(head, 0) == 0; }) -
         log.begin();
}

// The static (0) and the dynamic module (1), one virtual machine each.
class HlaVisualisationCoupledJvm : public ::testing::TestWithParam<int> {};

// The coupled objects are registered before "Object_Registration_Completed"
// and get their first values before "Object_Initialization_Completed";
// the static module exports no incident sea.
TEST_P(HlaVisualisationCoupledJvm, TheCoupledModelsObjectsJoinBetweenTheSynchronisationPoints) {
  TENDRA_REQUIRE_JVM();
  const int module = GetParam();
  {
    const Outcome r = visualise(module);
    std::string print;
    for (const std::string& l : r.print) print += l + "\n";
    SCOPED_TRACE(print);
    ASSERT_EQ(r.ierr, 0) << module;
    const std::ptrdiff_t registered = first(r.log, "sync \"Object_Registration_Completed\"");
    const std::ptrdiff_t initialised = first(r.log, "sync \"Object_Initialization_Completed\"");
    ASSERT_LT(initialised, static_cast<std::ptrdiff_t>(r.log.size())) << module;
    const std::vector<std::string> names = {
        "SpecifiedForce_1_B1", "Positioning_2_B1_CatenarySystem", "Coupling_2_External_TOWLINE",
        "DistrElemGroup_1_B1", "DiffWave_B1"};
    for (const std::string& name : names) {
      const auto line = std::find_if(r.log.begin(), r.log.end(), [&](const std::string& l) {
        return l.rfind("register ", 0) == 0 && l.ends_with("\"" + name + "\"");
      });
      ASSERT_NE(line, r.log.end()) << module << " " << name;
      EXPECT_LT(line - r.log.begin(), registered) << module << " " << name;
      // Its first update between the two points.
      const std::string object = line->substr(9, line->find(' ', 9) - 9);
      const std::ptrdiff_t update = first(r.log, "update " + object + " ");
      EXPECT_GT(update, registered) << module << " " << name;
      EXPECT_LT(update, initialised) << module << " " << name;
    }
    const bool patch = std::any_of(r.log.begin(), r.log.end(), [](const std::string& l) {
      return l.ends_with("\"IncidentWave_LargePatch\"");
    });
    EXPECT_EQ(patch, module != 0) << module;
    EXPECT_LT(first(r.print, "   Visualization data is successfully written to"),
              static_cast<std::ptrdiff_t>(r.print.size()))
        << module;
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, HlaVisualisationCoupledJvm, ::testing::Values(0, 1));

}  // namespace
}  // namespace tendra::test::hla_visualisation_coupled_jvm_test
