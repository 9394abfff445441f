// The unit names that a model's prints and key results take, stored for a
// test as the input module stores them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "database/dms_messages.h"

namespace tendra::test {

// Time "s", mass "Mg", and the length and force names given (6 characters,
// as stored); messages on `unit`.
inline void store_model_units(int unit, std::string length = "m     ",
                              std::string force = "kN    ") {
  std::array<std::string, 4> names{"s     ", length, "Mg    ", force};
  int ierr = 0;
  SAVUNI(names, 0, unit, ierr);
  ASSERT_EQ(ierr, 0);
}

}  // namespace tendra::test
