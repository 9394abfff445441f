// The system-data print of two richer models against golden print files: an
// SA riser with a ball joint, a flex joint with stiffness tables and a body
// on a support vessel, and an AR system with super nodes of every kind, a
// rigid connection, linear and nonlinear springs, a kill-and-choke line, a
// drag chain, a contact surface with a roller contact component and two
// tensioners, and a vessel. The input print switch selects the layout: 0 the
// minimal print, a positive value (and a negative value other than -5) the
// tables, -5 the detailed blocks followed by the array-database dump, which
// no other switch prints. Also the losteg run that stops on a nodal
// component of a kind the system cannot hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input_module/tests/job_text.h"
#include "input_module/tests/kavrin_run.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::rich_system_print_golden_test {
namespace {

struct Layout {
  int print_switch;
  std::string_view golden;  // file suffix
};

// Input switches and the layout each one selects.
constexpr Layout kLayouts[] = {
    {0, "minimal"}, {1, "tables"}, {2, "tables"}, {5, "tables"}, {-3, "tables"}, {-5, "detailed"},
};

void check_layouts(const std::string& fixture, std::string_view riser) {
  const FixtureDatabase& db = FixtureDatabase::get(fixture);
  ASSERT_EQ(db.kavrin_exit(), 0) << "kavrin on fixture " << fixture;
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.print_switch);
    const LostegRun run(system_data_check(riser, "CALM", l.print_switch), {},
                        [&](const TempDir& d) {
                          std::filesystem::copy_file(
                              db.path(), d.path("job.db"),
                              std::filesystem::copy_options::overwrite_existing);
                        });
    ASSERT_EQ(run.exit_code(), 0) << run.print_file();
    const std::vector<std::string> got = system_data_print(run.print_lines());
    ASSERT_FALSE(got.empty()) << run.print_file();
    const auto [print, dump] = split_at_dump(got);
    expect_golden_lines(print, "system_print_" + fixture + "_" + std::string(l.golden) + ".prt");
    if (l.print_switch == -5) {
      expect_golden_lines(dump, "system_print_" + fixture + "_dump.prt");
    } else {
      EXPECT_TRUE(dump.empty()) << "only -5 asks for the dump";
    }
  }
}

TEST(RichSystemPrintGolden, SaRiserWithJointsBodyAndVessel) { check_layouts("rich_sa", "SARICH"); }

TEST(RichSystemPrintGolden, ArSystemWithEveryKindOfNodalComponent) {
  check_layouts("rich_ar", "ARICH");
}

// A cross-section component given where a segment end takes a nodal
// component: the generation refuses the model before anything is printed
// and losteg ends non-zero, also when the detailed layout was asked for.
TEST(RichSystemPrintGolden, NodalComponentOfAnotherKindStopsTheRun) {
  const std::string sa = read_file(std::string(TENDRA_STATIC_FIXTURE_DIR) + "/rich_sa.inp");
  const std::string bad = replace(sa, "1 4 0 10 120.0", "1 2 0 10 120.0");
  ASSERT_NE(bad, sa);
  const KavrinRun model(bad);
  ASSERT_EQ(model.exit_code(), 0) << model.print_file();
  for (const int p : {-5, 2}) {
    SCOPED_TRACE(p);
    const LostegRun run(system_data_check("SARICH", "CALM", p), {}, [&](const TempDir& d) {
      std::filesystem::copy_file(model.database_path(), d.path("job.db"),
                                 std::filesystem::copy_options::overwrite_existing);
    });
    // The generation phase failed: losteg ends with its status -5.
    EXPECT_EQ(run.exit_code(), 5);
    const std::vector<std::string> lines = run.print_lines();
    EXPECT_TRUE(contains_block(lines, {"ILLEGAL NODE COMPONENT TYPE ", "",
                                       "     LINE NUMBER      :     1"}))
        << run.print_file();
    EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - GENDAT - ***"}))
        << run.print_file();
    EXPECT_TRUE(system_data_print(lines).empty());
  }
}

}  // namespace
}  // namespace tendra::test::rich_system_print_golden_test
