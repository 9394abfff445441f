// The contact entries of a generated AR system as losteg stores them: the
// golden-print AR model has a contact surface with one examined line and
// two contact points, one with a two-roller component and a tensioner at
// end 1 of line 3 (super node 4, node 44), one with a tensioner at end 2 of
// line 2 (super node 2, node 43). After the 52 structural elements come
// 2 + 1 + 1 three-node entries, each holding its contact node three times.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_model_fixture.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::contact_entries_run_test {
namespace {


TEST(ContactEntriesRun, RollersAndTensionersGetTheirEntriesOnTheSystemFile) {
  const FixtureDatabase& db = FixtureDatabase::get("rich_ar");
  ASSERT_EQ(db.kavrin_exit(), 0);
  const LostegRun run(system_data_check("ARICH", "CALM", 0), {}, [&](const TempDir& d) {
    std::filesystem::copy_file(db.path(), d.path("job.db"),
                               std::filesystem::copy_options::overwrite_existing);
  });
  ASSERT_EQ(run.exit_code(), 0) << run.print_file();
  const auto arrays = system_file_arrays(88, run.path("job_sys.db"), {15, 17, 18});
  ASSERT_EQ(arrays.size(), 3u);
  const auto& keypar = arrays[0];
  ASSERT_GE(keypar.size(), 104u);
  EXPECT_EQ(keypar[68], 52) << "structural elements";
  EXPECT_EQ(keypar[69], 4) << "three-node entries";
  EXPECT_EQ(keypar[103], 4) << "of them contact entries";
  EXPECT_EQ(keypar[63], 2) << "roller contact elements";
  const auto& mnpc = arrays[1];
  const auto& mpmnpc = arrays[2];
  ASSERT_EQ(mpmnpc.size(), 57u);
  ASSERT_EQ(mnpc.size(), 2u * 52 + 3u * 4);
  for (std::size_t e = 52; e < 57; ++e) {
    EXPECT_EQ(mpmnpc[e], 105 + 3 * static_cast<int>(e - 52)) << "entry " << e + 1;
  }
  const std::vector<std::int32_t> entries(mnpc.begin() + 104, mnpc.end());
  EXPECT_EQ(entries, (std::vector<std::int32_t>{44, 44, 44, 44, 44, 44, 44, 44, 44, 43, 43, 43}));
  // The contact nodes are the super nodes' nodes: the last structural
  // element of line 2 ends at 43, the first of line 3 starts at 44.
  EXPECT_EQ(mnpc[2 * 42 - 1], 43);
  EXPECT_EQ(mnpc[2 * 42], 44);
}

}  // namespace
}  // namespace tendra::test::contact_entries_run_test
