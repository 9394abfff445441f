// The run stamp of a dump, after its model stamp in the unused end of the
// control data, and the test of a file's control data that a failed
// restore asks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/secondary_storage.h"
#include "database/tests/dms_test_support.h"

namespace tendra::run_stamp_test {
namespace {

using test::DaFile;
using test::open_db;
using test::place_filled;

constexpr int kDump = 27;

// A dump of a database of NLA 500 (2500 words of control data: room for
// both stamps in the last record) with arrays 11 and 500.
void write_dump(WorkArray& wa) {
  ASSERT_EQ(open_db(wa, 500, true, 0), 0);
  place_filled(wa, 11, 20, 1);
  place_filled(wa, 500, 3, 1);
  int ierr = 0;
  DADUMP(wa.words(), kDump, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
}

TEST(RunStamp, ADumpCarriesItsRunsIdentificationAndReadsAsBefore) {
  DaFile dump(kDump, "dump");
  WorkArray wa(12000);
  write_dump(wa);
  EXPECT_TRUE(dms_control_data_on_file(kDump, 1));
  EXPECT_FALSE(dms_run_stamp(kDump, 1).has_value());
  const std::vector<std::int32_t> unstamped = dump.words();
  const std::array<std::string, 3> run = {"REG002", "261230", "0139"};
  ASSERT_EQ(dms_stamp_run(kDump, 1, run), 0);
  const std::optional<std::array<std::string, 3>> read = dms_run_stamp(kDump, 1);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, (std::array<std::string, 3>{"REG002", "261230", "0139  "}));
  // Nine words after the model stamp's five, no word a reader reads.
  const std::vector<std::int32_t> stamped = dump.words();
  ASSERT_EQ(stamped.size(), unstamped.size());
  for (std::size_t k = 0; k < stamped.size(); ++k) {
    if (stamped[k] != unstamped[k]) {
      EXPECT_TRUE(k >= 2505 && k < 2514) << k;
    }
  }
  WorkArray rd(12000);
  int ierr = 0;
  DMSRST(rd.words(), 12000, kDump, 1, 0, 1, ierr);
  EXPECT_EQ(ierr, 0);
  // The check word guards it.
  dump.poke(2508, stamped[2507] ^ 1);
  EXPECT_FALSE(dms_run_stamp(kDump, 1).has_value());
}

TEST(RunStamp, ControlDataThatNoRunWritesAreNotOnTheFile) {
  DaFile dump(kDump, "dump");
  WorkArray wa(12000);
  write_dump(wa);
  dump.poke(2, 5);  // a control data length below any database's
  EXPECT_FALSE(dms_control_data_on_file(kDump, 1));
  DaFile empty(kDump + 1, "empty");
  EXPECT_FALSE(dms_control_data_on_file(kDump + 1, 1));
}

}  // namespace
}  // namespace tendra::run_stamp_test
