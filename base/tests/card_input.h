// Test helper: an input file for the card reader. Writes the given text to a
// temporary file, connects it read-only to a unit, and starts the reader on
// it (FRDINI, input unit, message unit), so a test reads cards as a module
// does.
//
//   UnitCapture msg(kMsgUnit);
//   CardInput in("1 2 3\nEND\n", kMsgUnit);
//   NXTCRD(); FRDIN3(a, b, c);
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/card_reader.h"
#include "base/units.h"

namespace tendra {

inline constexpr int kCardInputUnit = 61;

class CardInput {
 public:
  explicit CardInput(std::string_view text, int message_unit = 0) {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() / ("tendra_cards_" + std::to_string(::getpid()) +
                                                      "_" + std::to_string(++serial) + ".inp");
    std::ofstream(path_, std::ios::binary) << text;
    UnitOpen how;
    how.status = kOpenReadOnly;
    status_ = unit_open(kCardInputUnit, path_.string(), how);
    card_reader_reset();
    FRDSET(3, kCardInputUnit);
    FRDSET(4, message_unit);
  }
  ~CardInput() {
    unit_close(kCardInputUnit);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  CardInput(const CardInput&) = delete;
  CardInput& operator=(const CardInput&) = delete;

  int open_status() const { return status_; }

 private:
  std::filesystem::path path_;
  int status_ = 0;
};

// Columns 1..n of a text, blank-padded: the form of a card or marker line as
// the reader writes it.
inline std::string columns(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

}  // namespace tendra
