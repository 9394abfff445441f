// The plotting module's records at the start: the fixed title table and
// the unit table taken from the installation parameters.
#include "plotting/zindel_records.h"

#include <gtest/gtest.h>

#include "base/packed_text.h"

namespace tendra::test::zindel_records_test {
namespace {

TEST(ZindelRecords, TitleTableRowsLieEndToEndWithTheirFixedWidths) {
  const auto t = zindel::title_table();
  struct Row {
    int row, first, words;
  };
  for (const Row& r : {Row{1, 1, 20}, Row{2, 21, 10}, Row{5, 51, 10}, Row{6, 61, 15}, Row{8, 91, 15},
                       Row{9, 106, 5}, Row{10, 111, 5}, Row{28, 201, 5}, Row{29, 206, 15},
                       Row{30, 221, 15}, Row{35, 296, 15}}) {
    EXPECT_EQ(t[static_cast<std::size_t>(r.row - 1)].first_word, r.first) << r.row;
    EXPECT_EQ(t[static_cast<std::size_t>(r.row - 1)].words, r.words) << r.row;
    EXPECT_EQ(t[static_cast<std::size_t>(r.row - 1)].defined, 0) << r.row;
  }
  // The last row ends on the last word of the title text area.
  EXPECT_EQ(t.back().first_word + t.back().words - 1, zindel::kTitleWords);
}

TEST(ZindelRecords, StartValuesAndUnitTable) {
  zindel::ZindelRecords r;
  EXPECT_EQ(r.state[1], 35);
  EXPECT_EQ(r.file_names[0], "TERMINAL" + std::string(46, ' '));
  EXPECT_EQ(r.file_names[2].substr(0, 13), "NOT CONNECTED");
  EXPECT_EQ(r.title_text[309], pack4("    "));
  zindel::fill_unit_table(r);
  // Values of this build's installation parameters.
  const std::array<std::pair<int, int>, 9> used = {
      std::pair{1, 5}, {2, 6}, {3, 3}, {4, 6}, {5, 20}, {6, 21}, {11, 32}, {12, 14}, {13, 23}};
  for (const auto& [entry, value] : used) EXPECT_EQ(r.units[static_cast<std::size_t>(entry - 1)], value) << entry;
  EXPECT_EQ(r.units[6], pack4("    "));
  EXPECT_EQ(r.units[19], pack4("    "));
}

}  // namespace
}  // namespace tendra::test::zindel_records_test
