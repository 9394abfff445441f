// Test helper: one PELTOS group reader run on a card text, with the group's
// identifier card current on entry, as RINPUT hands it over. The print lines
// and the card that is current afterwards are kept.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/input/input_reader.h"
#include "viv_module/input/viv_group_table.h"

namespace tendra::test {

inline constexpr int kVivPrint = 64;

using VivReader = std::function<void(VIV_GROUP_TABLE&, int&, int, int&)>;

struct VivRead {
  int ierr = 0;
  int warnings = 0;
  std::vector<std::string> lines;
  std::string next;  // first word of the current card afterwards
};

// Runs `reader` on `cards` (the identifier card first) over `table`.
inline VivRead viv_read(VIV_GROUP_TABLE& table, const VivReader& reader, const std::string& cards) {
  units_reset();
  UnitCapture out(kVivPrint);
  CardInput in(cards, kVivPrint);
  NXTCRD();
  VivRead r;
  reader(table, r.warnings, kVivPrint, r.ierr);
  FRDRST();
  std::string word(4, ' ');
  DECC1(word, 4);
  r.next = word;
  r.lines = out.lines();
  return r;
}

// A table as INIGRT leaves it.
inline VIV_GROUP_TABLE fresh_viv_table() {
  VIV_GROUP_TABLE t;
  INIGRT(t);
  return t;
}

// True when a print line contains `text`.
inline bool viv_printed(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Number of print lines that contain `text`.
inline int viv_count(const std::vector<std::string>& lines, std::string_view text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// The print line that contains `label`, empty when none does.
inline std::string viv_line(const std::vector<std::string>& lines, std::string_view label) {
  for (const std::string& l : lines) {
    if (l.find(label) != std::string::npos) return l;
  }
  return {};
}

}  // namespace tendra::test
