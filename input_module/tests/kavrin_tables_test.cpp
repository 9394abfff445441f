// The fixed tables of the input module: the data-group table and the
// array-name dictionary.
#include "input_module/kavrin_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tendra::kavrin_tables_test {
namespace {

TEST(DataGroupTable, HoldsTheUsedEntriesAtTheirNumbers) {
  const auto t = DATA_GROUP_IDENTS();
  // Stops the test on a wrong size, since the checks below index up to t[150] without a bounds
  // check.
  ASSERT_EQ(t.size(), 151U);
  struct Entry {
    int number;
    std::string_view key;
  };
  // Numbers count from 1, so END, number 151, is read from t[150]. Blanks are part of a key and
  // must match exactly.
  const Entry entries[] = {{1, "KAVRIDENTEXT"},   {2, "UNITNAMESPEC"},  {11, "NEW SINGRISE"},
                           {16, "ARBISYSTAR  "},  {23, "PIPEIN  PIPE"}, {40, "NEW CURRLINE"},
                           {56, "HFTRFUNCYAW "},  {63, "FATICAPACURV"}, {101, "NEW COMPCRS1"},
                           {117, "NEW COMPTUBU"}, {151, "END         "}};
  for (const Entry& e : entries) EXPECT_EQ(t[static_cast<std::size_t>(e.number - 1)], e.key);
  // An entry of twelve blanks is an unused number; 60 of the 151 are in use, which leaves 91
  // blank.
  int used = 0;
  for (const std::string_view k : t) {
    EXPECT_EQ(k.size(), 12U);
    if (k != "            ") ++used;
  }
  EXPECT_EQ(used, 60);
  for (const int blank : {4, 10, 25, 30, 41, 44, 57, 60, 64, 100, 118, 150}) {
    EXPECT_EQ(t[static_cast<std::size_t>(blank - 1)], "            ") << blank;
  }
}

TEST(ArrayNameDictionary, ReservesOneNamePerArrayNumber) {
  // The filler is neither blank nor a real name, so a slot that ARNAMS skips is counted as named
  // below and upsets the range check or the total.
  std::vector<std::string> dict(kDictionarySlots, "xxxxxx");
  ARNAMS(dict, 6, kDictionarySlots);
  // The first ten slots share one name, so the count of names starts after them.
  for (int s = 0; s < 10; ++s) EXPECT_EQ(dict[static_cast<std::size_t>(s)], "VEKDMS");
  int named = 0;
  for (int s = 10; s < kDictionarySlots; ++s) {
    const std::string& slot = dict[static_cast<std::size_t>(s)];
    ASSERT_EQ(slot.size(), 6U);
    if (slot == "      ") continue;
    EXPECT_TRUE(s >= 14 && s <= 585) << "slot " << s << " " << slot;
    ++named;
  }
  EXPECT_EQ(named, 318);
  // Slot s names array s + 1; short names are blank-filled.
  EXPECT_EQ(dict[42], "SYSTIF");
  EXPECT_EQ(dict[15], "MPAR  ");
  EXPECT_EQ(dict[46], "      ");  // array 47 has no name
  EXPECT_EQ(dict[109], "R     ");
  EXPECT_EQ(dict[585], "CURSTA");
}

TEST(ArrayNameDictionary, FillsNoMoreSlotsThanAsked) {
  // Asking for 16 of 20 slots makes dict[15] the last one written; dict[16] must keep its filler.
  std::vector<std::string> dict(20, "xxxxxx");
  ARNAMS(dict, 6, 16);
  EXPECT_EQ(dict[14], "KEYPAR");
  EXPECT_EQ(dict[15], "MPAR  ");
  EXPECT_EQ(dict[16], "xxxxxx");
}

}  // namespace
}  // namespace tendra::kavrin_tables_test
