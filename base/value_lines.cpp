#include "base/value_lines.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/array_utils.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"

namespace tendra {

namespace {

PagingRecord& paging() {
  static PagingRecord record;
  return record;
}

// The 35-column label field over its leader of dots.
std::string label_field(std::string_view label) {
  std::string field = ". . . . . . . . . . . . . . . . . .";
  const std::string text = trim_trailing(label);
  std::string_view over = text;
  if (text.empty()) {
    over = "*** ERROR *** EMPTY TEXT";
  } else if (text.size() > field.size()) {
    over = "*** ERROR *** TOO LONG TEXT  ";
  }
  std::copy(over.begin(), over.end(), field.begin());
  return field;
}

constexpr std::string_view kErrorMark = " *** ERROR";

}  // namespace

void ASKTXT(std::string_view label, std::string_view code, int value, int error_flag,
            std::string_view comment, int unit) {
  Line line;
  line.X(5).A(label_field(label)).A(" - ").A(fixed_width(code, 6)).A(" = ");
  line.I(value, (value >= -99 && value <= 999) ? 3 : 10);
  const std::string note = trim_trailing(comment);
  if (error_flag != 0) {
    line.A(kErrorMark);
  } else if (!note.empty()) {
    line.A(fixed_width(" - " + note.substr(0, 22), 25));
  }
  unit_write(unit, line.str());
}

void ASKTXU(std::string_view label, std::string_view code, float value, int error_flag,
            std::string_view unit_text, int unit) {
  const std::string name = trim_trailing(code);
  Line line;
  line.X(5).A(label_field(label)).A(" - ").A(name.substr(0, 6), 6);
  line.A(" = ").G(value, 10, 4).X(2);
  if (error_flag != 0) {
    line.A(kErrorMark);
  } else {
    const std::string u = trim_trailing(unit_text);
    line.A(u.substr(0, 12));
  }
  unit_write(unit, line.str());
}

void PRNVAL(std::string_view name, float value, int unit, int& /*status*/) {
  unit_write(unit, Line().X(7).A(fixed_width(name, 6)).A(" : ").PE(value, 12, 5).str());
}

void PAGCTL(int n) {
  PagingRecord& p = paging();
  if (static_cast<std::int64_t>(p.lines_used) + n <= p.page_length) {
    p.lines_used += n;
    return;
  }
  ++p.page_number;
  if (p.page_number > 1) unit_write(p.unit, " \f");
  p.lines_used = static_cast<int>(std::min<std::int64_t>(p.page_length, std::int64_t{n} + 3));
  std::string heading(64, ' ');
  const int chars_per_word = INSPAR(8);
  INT2CH(heading, p.heading, chars_per_word > 0 ? 64 / chars_per_word : 16);
  unit_write(p.unit, Line().X(5).A(heading, 64).I(p.page_number, 4).str());
  unit_write(p.unit, "");
  unit_write(p.unit, "");
}

void paging_setup(int page_length, int unit, std::string_view heading) {
  PagingRecord& p = paging();
  p = PagingRecord{};
  p.page_length = page_length;
  p.unit = unit;
  pack_text(heading, p.heading);
}

PagingRecord paging_state() {
  return paging();
}

void paging_reset() {
  paging() = PagingRecord{};
}

}  // namespace tendra
