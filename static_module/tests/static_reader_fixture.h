// Test fixture for the static input readers: the input text on the module's
// input-file unit (the unit the readers switch back to after reading a file
// of their own), the card reader started on it with the first card read,
// the print unit captured, and a work array with an opened array database.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test {

inline constexpr int kPrintUnit = 77;

class StaticReaderTest : public ::testing::Test {
 public:
  StaticReaderTest() : dir_("static_reader"), print_(kPrintUnit), wa_(400'000) {
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 400, 1, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~StaticReaderTest() override { unit_close(INSPAR(1)); }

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
    FRDSET(4, kPrintUnit);
    NXTCRD();
  }

  // Writes a file of the test's directory; its full name.
  std::string file(std::string_view name, std::string_view text) {
    const std::string path = dir_.path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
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
