// Test fixture for the readers of the dynamic input in one process: the
// input text on the module's input-file unit with the card reader started on
// it and its first card current, the print unit captured, and a work array
// with an opened array database.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra::test {

inline constexpr int kDynamicPrintUnit = 78;

// The stores of one group reader's call, positions and status as the reader
// left them.
struct ReaderStores {
  std::vector<std::int32_t> ints = std::vector<std::int32_t>(kDynamicStoreWords, 0);
  std::vector<float> reals = std::vector<float>(kDynamicStoreWords, 0.0F);
  std::vector<std::int32_t> text = std::vector<std::int32_t>(kDynamicTextWords, 0);
  int ipint = 1;
  int iprea = 1;
  int status = 0;

  // n words of the stores from word `from` (1-based).
  std::vector<std::int32_t> int_words(int from, int n) const {
    return {ints.begin() + from - 1, ints.begin() + from - 1 + n};
  }
  std::vector<float> real_words(int from, int n) const {
    return {reals.begin() + from - 1, reals.begin() + from - 1 + n};
  }
  std::vector<std::int32_t> int_words(int n) const { return int_words(1, n); }
  std::vector<float> real_words(int n) const { return real_words(1, n); }
};

// A group's cards after an identifier card and before the identifier `next`,
// written as a new input file of `dir` and read by the card reader from the
// module's input-file unit, echoing on `print`, the identifier card current.
// False when the file cannot be opened.
inline bool start_group_cards(const TempDir& dir, int& inputs, std::string_view cards,
                              std::string_view next, int print) {
  unit_close(INSPAR(1));
  const std::string path = dir.path("input_" + std::to_string(++inputs) + ".inp");
  std::ofstream(path, std::ios::binary) << "GROUP IDEN TIFIER\n" << cards << next << "\n";
  UnitOpen how;
  how.status = kOpenReadOnly;
  if (unit_open(INSPAR(1), path, how) != 0) return false;
  card_reader_reset();
  FRDSET(3, INSPAR(1));
  FRDSET(4, print);
  NXTCRD();
  return true;
}

class DynamicInputTest : public ::testing::Test {
 public:
  DynamicInputTest() : dir_("dynamic_input"), print_(kDynamicPrintUnit), wa_(600'000) {
    fresh_database();
  }

  // An empty array database over a cleared work array.
  void fresh_database() {
    std::fill(wa_.words().begin(), wa_.words().end(), 0);
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 400, 1, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~DynamicInputTest() override { unit_close(INSPAR(1)); }

  // Starts the card reader on `text` with its first card current.
  void input(std::string_view text) {
    unit_close(INSPAR(1));
    const std::string path = dir_.path("input_" + std::to_string(++inputs_) + ".inp");
    std::ofstream(path, std::ios::binary) << text;
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(INSPAR(1), path, how), 0);
    card_reader_reset();
    FRDSET(3, INSPAR(1));
    FRDSET(4, kDynamicPrintUnit);
    NXTCRD();
  }

  // Starts the card reader on `text` and decodes the identifier of its first
  // card as the input loop does, so that a group reader finds the reader
  // after the three keyword words.
  void group(std::string_view text, IdTable table) {
    input(text);
    FRDRST();
    IdWords words;
    int g = 0;
    int ierr = 0;
    READID(table, words, static_cast<int>(table.size()), g, kDynamicPrintUnit, ierr);
    ASSERT_EQ(ierr, 0) << text;
  }

  std::vector<std::string> printed() const { return print_.lines(); }
  bool printed_line(std::string_view line) const {
    for (const std::string& l : printed()) {
      if (l == line) return true;
    }
    return false;
  }

  // The current card's first columns.
  static std::string current_card(int n) {
    std::string s;
    for (int c = 1; c <= n; ++c) s += card_char(c);
    return s;
  }

  std::span<std::int32_t> iwa() { return wa_.words(); }

  TempDir dir_;
  UnitCapture print_;
  WorkArray wa_;
  int inputs_ = 0;
};

}  // namespace tendra::test
