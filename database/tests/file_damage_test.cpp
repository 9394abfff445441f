/*
 * Probes the checks on array numbers and word indices with one three-word array in a database of
 * arrays 11 to 20, first within bounds and then beyond them. Output is captured over the whole
 * test, so the message lines accumulate and are compared once, in call order.
 */
#include "database/file_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"

namespace tendra::file_damage_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 42;

// Array numbers and indices read from a file are taken only when the arrays
// hold them; each refusal names the watched file, and the damage stays
// noted until another file is watched.
TEST(FileDamage, ArrayNumbersAndWordsBeyondTheArraysAreReported) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(test::open_db(wa, 20, true, 0), 0);
  int ierr = 0, pos = 0;
  DEFAL1(wa.words(), 12, 3, 1, pos, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // pos is the array's first word, so this is word 3 counted from 1, the index used below.
  wa.word(pos + 2) = 17;

  file_damage_watch("model.db");
  EXPECT_EQ(file_damage_watched(), "model.db");
  EXPECT_EQ(file_array_word(wa.words(), 12, 3, "COUNT", kPrint), 17);
  EXPECT_TRUE(file_array_range(wa.words(), 11, 10, "TABLES", kPrint));
  EXPECT_FALSE(file_damage_found());
  EXPECT_TRUE(out.lines().empty());

  struct Case {
    bool refused;
    Lines message;
  };
  // The checks run here, while the table is being filled: braced initialisers are evaluated in
  // order, so the messages print in the order of the cases. Asking for 3 arrays from 2147483647
  // ends at 2147483649, beyond a signed 32-bit integer, so the end of the range has to be formed
  // in a wider type.
  const Case cases[] = {
      {!file_array_word(wa.words(), 12, 4, "COUNT", kPrint),
       {"", "   DAMAGED DATABASE model.db: NO WORD 4 IN ARRAY 12 (COUNT)", ""}},
      {!file_array_word(wa.words(), 13, 1, "COUNT", kPrint),
       {"", "   DAMAGED DATABASE model.db: NO WORD 1 IN ARRAY 13 (COUNT)", ""}},
      {!file_array_range(wa.words(), 2'147'483'647, 3, "TABLES", kPrint),
       {"", "   DAMAGED DATABASE model.db: ARRAYS 2147483647 TO 2147483649 (TABLES) OUTSIDE THE DATABASE",
        ""}},
      {!file_array_range(wa.words(), 5, 2, "TABLES", kPrint),
       {"", "   DAMAGED DATABASE model.db: ARRAYS 5 TO 6 (TABLES) OUTSIDE THE DATABASE", ""}},
  };
  Lines expected;
  for (const Case& c : cases) {
    EXPECT_TRUE(c.refused);
    expected.insert(expected.end(), c.message.begin(), c.message.end());
  }
  EXPECT_EQ(out.lines(), expected);
  EXPECT_TRUE(file_damage_found());
  file_damage_watch("dump.db");
  EXPECT_FALSE(file_damage_found());
}

}  // namespace
}  // namespace tendra::file_damage_test
