// Test helper: a fixture for tests of the card reader, which starts and
// leaves every test with the units and the reader in their first state, so
// that no unit or reader setting of one test reaches the next.
#pragma once

#include <gtest/gtest.h>

#include "base/card_reader.h"
#include "base/units.h"

namespace tendra::test {

class CardReaderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    card_reader_reset();
  }
  void TearDown() override {
    card_reader_reset();
    units_reset();
  }
};

}  // namespace tendra::test
