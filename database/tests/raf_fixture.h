// Test fixture of the random-access file library: an empty file table and a
// local clock fixed at 2024-05-01 09:05:03, the time that messages and key
// blocks show; library, clock and units reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "base/units.h"
#include "database/raf_file.h"

namespace tendra::test {

class RafLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raf_reset();
    clocks_set_local_time_source([] { return LocalDateTime{2024, 5, 1, 9, 5, 3}; });
  }
  void TearDown() override {
    raf_reset();
    clocks_reset();
    units_reset();
  }
};

}  // namespace tendra::test
