// The print of the generated system data in whole, as the losteg program
// writes it after the system generation: the SB example riser and an AR
// system with a tabulated global spring, each at the print switches 0, 2, 5
// and -5 (the detailed print and after it the array-database dump), against
// golden print files. Set TENDRA_UPDATE_GOLDEN=1 to write the golden files
// afresh after an intended change of layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_model_fixture.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::system_print_golden_test {
namespace {

struct Sample {
  std::string name, riser, env;
  std::function<void(const TempDir&)> prepare;
};

void check(const Sample& s, int print_switch) {
  const LostegRun run(system_data_check(s.riser, s.env, print_switch), {}, s.prepare);
  ASSERT_EQ(run.exit_code(), 0) << run.print_file();
  const std::vector<std::string> got = system_data_print(run.print_lines());
  ASSERT_FALSE(got.empty()) << run.print_file();
  const auto [print, dump] = split_at_dump(got);
  expect_golden_lines(print, "system_print_" + s.name + "_p" + (print_switch < 0 ? "m" : "") +
                                 std::to_string(std::abs(print_switch)) + ".prt");
  if (print_switch < 0) {
    expect_golden_lines(dump, "system_print_" + s.name + "_dump.prt");
  } else {
    EXPECT_TRUE(dump.empty()) << "a positive switch prints no dump";
  }
}

TEST(SystemPrintGolden, SbExampleRiser) {
  const Sample sb{"sb", "CATRIS", "STORM", {}};
  for (int p : {0, 2, 5, -5}) {
    SCOPED_TRACE(p);
    check(sb, p);
  }
}

TEST(SystemPrintGolden, ArSystemWithAGlobalSpring) {
  const Sample ar{"ar", "ARFIX", "CALM", [](const TempDir& d) {
                    const FixtureDatabase& db = FixtureDatabase::get("generation_ar");
                    ASSERT_EQ(db.kavrin_exit(), 0);
                    std::filesystem::copy_file(db.path(), d.path("job.db"),
                                               std::filesystem::copy_options::overwrite_existing);
                  }};
  for (int p : {0, 2, 5, -5}) {
    SCOPED_TRACE(p);
    check(ar, p);
  }
}

}  // namespace
}  // namespace tendra::test::system_print_golden_test
