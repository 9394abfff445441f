#include "base/data_groups.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"

namespace tendra {

namespace {

std::string key_of(const IdWords& words) {
  return fixed_width(words[0], 4) + fixed_width(words[1], 4) + fixed_width(words[2], 4);
}

int usable(int n, std::size_t available) {
  return static_cast<int>(std::min<std::int64_t>(n, static_cast<std::int64_t>(available)));
}

// Reads one part of a version text: an optional leading minus and digits.
// False when the part is no 32-bit integer.
bool version_part(std::string_view part, std::int64_t& value) {
  value = 0;
  std::size_t k = 0;
  const bool negative = !part.empty() && part[0] == '-';
  if (negative) k = 1;
  for (; k < part.size(); ++k) {
    if (part[k] < '0' || part[k] > '9') return false;
    value = 10 * value + (part[k] - '0');
    if (value > INT_MAX) return false;
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

void READID(IdTable table, IdWords& words, int n, int& number, int unit, int& IERR) {
  IERR = 0;
  for (std::string& w : words) {
    w.assign(4, ' ');
    DECC1(w, 4);
  }
  if (LENNBL(words[0]) == 0) {
    IERR = -999;
    if (unit > 0) {
      ERRRTN("READID", 710, unit, IERR);
      unit_write(unit, "       EMPTY INPUT FILE ASSUMED");
      unit_write(unit, "");
      unit_write(unit, "");
    }
    return;
  }
  const int found = IFIND3(table, words, n);
  if (found > 0) {
    number = found;
    return;
  }
  IERR = -1;
  if (unit > 0) ERRRTN("READID", 700, unit, IERR);
}

IdWords card_identifier_words() {
  FRDRST();
  IdWords words;
  for (std::string& w : words) {
    w.assign(4, ' ');
    DECC1(w, 4);
  }
  FRDRST();
  return words;
}

int IFIND3(IdTable table, const IdWords& words, int n) {
  const std::string key = key_of(words);
  const int count = usable(n, table.size());
  for (int k = 0; k < count; ++k) {
    if (fixed_width(table[k], 12) == key) return k + 1;
  }
  return 0;
}

void FNDID2(std::span<const std::int32_t> name, std::span<const std::int32_t> list, int n,
            int& first, int& second) {
  const int count = usable(n, list.size() / 2);
  int found = 0;
  if (name.size() >= 2) {
    for (int k = 1; k <= count; ++k) {
      if (list[2 * k - 2] != name[0] || list[2 * k - 1] != name[1]) continue;
      if (found == 0) {
        found = k;
        continue;
      }
      first = found;
      second = k;
      return;
    }
  }
  if (found == 0) {
    second = -1;
    return;
  }
  first = found;
  second = 0;
}

void FILBLK(std::string& text, int count) {
  if (count <= 0) return;
  std::fill_n(text.begin(), usable(count, text.size()), ' ');
}

void PACKA4(std::string_view text, std::span<std::int32_t> words, int count) {
  if (count <= 0) return;
  const int nwords = usable(std::min((count + 3) / 4, 64), words.size());
  const std::string chars = fixed_width(text.substr(0, std::min<std::size_t>(text.size(), count)),
                                        4 * static_cast<std::size_t>(nwords));
  pack_text(chars, words.first(nwords));
}

void SETIV5(int n, std::span<std::int32_t> array, int i1, int i2, int i3, int i4, int i5) {
  const std::int32_t v[5] = {i1, i2, i3, i4, i5};
  const int k = usable(std::min(n, 5), array.size());
  for (int i = 0; i < k; ++i) array[i] = v[i];
}

void SETRV5(int n, std::span<float> array, float r1, float r2, float r3, float r4, float r5) {
  const float v[5] = {r1, r2, r3, r4, r5};
  const int k = usable(std::min(n, 5), array.size());
  for (int i = 0; i < k; ++i) array[i] = v[i];
}

bool CARDBL() {
  std::int32_t pos = 0;
  FRDGET(6, pos);
  return frd_next_nonblank(pos) != 0;
}

void RDINTS(std::span<std::int32_t> array, int n) {
  const int count = usable(n, array.size());
  for (int i = 0; i < count && CARDBL(); ++i) FRDIN1(array[i]);
}

void RDREAS(std::span<float> array, int n) {
  const int count = usable(n, array.size());
  for (int i = 0; i < count && CARDBL(); ++i) FRDRE1(array[i]);
}

void PRCARD(int number, int unit) {
  if (unit < 1) return;
  std::string card(kCardColumns, ' ');
  for (int col = 1; col <= kCardColumns; ++col) card[col - 1] = card_char(col);
  unit_write(unit, Line().X(1).I(number, 6).A(": ").A(card).str());
}

void PRBOX3(const std::array<std::string_view, 3>& texts, int unit, int& /*IERR*/) {
  const std::string border = " +" + std::string(68, '-') + "-+";
  const std::string empty = " !" + std::string(68, ' ') + " !";
  unit_write(unit, border);
  unit_write(unit, empty);
  for (const std::string_view t : texts) {
    unit_write(unit, Line().A(" !").X(4).A(t).X(4).A(" !").str());
  }
  unit_write(unit, empty);
  unit_write(unit, border);
}

void GTINVE(std::string_view text, int& version, int unit, int& IERR) {
  version = 0;
  const std::string trimmed = trim_trailing(text);
  const bool legal = trimmed.find_first_not_of("0123456789.-") == std::string::npos;
  std::int64_t parts[3] = {0, 0, 0};
  bool readable = legal;
  std::size_t at = 0;
  for (int p = 0; readable && p < 3; ++p) {
    while (at < trimmed.size() && trimmed[at] == '.') ++at;
    const std::size_t end = std::min(trimmed.find('.', at), trimmed.size());
    readable = version_part(std::string_view(trimmed).substr(at, end - at), parts[p]);
    at = end;
  }
  const std::int64_t value = 10000 * parts[0] + 100 * parts[1] + parts[2];
  if (readable && value >= INT_MIN && value <= INT_MAX) {
    version = static_cast<int>(value);
    return;
  }
  IERR = -1;
  unit_write(unit, "");
  unit_write(unit, "");
  unit_write(unit, "   *** Illegal characters found in CHVERS: " + trimmed);
  unit_write(unit, "");
  unit_write(unit, "");
  ERRRTN("GTINVE", 7000, unit, IERR);
}

void CHKMDG(int n, std::span<const std::int32_t> given, std::string_view active,
            std::span<const GroupClass> classes, IdTable table, int unit, int& IERR) {
  IERR = 0;
  if (n < 1) return;
  const int count = usable(usable(usable(n, given.size()), classes.size()), table.size());
  const std::string_view letters = active.substr(0, std::min(active.find(' '), active.size()));
  for (int i = 0; i < count; ++i) {
    if (given[i] != 0) continue;
    const bool in_active_section = std::any_of(letters.begin(), letters.end(), [&](char c) {
      return classes[i].sections.find(c) != std::string_view::npos;
    });
    if (!in_active_section) continue;
    if (classes[i].status.find("MANDATORY") == std::string_view::npos) continue;
    const std::string key = fixed_width(table[i], 12);
    unit_write(unit, "");
    unit_write(unit, "");
    unit_write(unit, "   ** ERROR INPUT : MANDATORY DATA GROUP " + key.substr(0, 4) + "  " +
                         key.substr(4, 4) + "  " + key.substr(8, 4) + "  " + "  IS NOT GIVEN");
    --IERR;
  }
}

}  // namespace tendra
