/*
 * Gives the group readers one way to echo values, report failures and place arrays, so that they
 * agree in print layout and in which card is current on return. The functions keep no state of
 * their own; they act on the card reader, the error stack and the caller's work array. A reader
 * that stops on its current card ends through fail, while one that has already skipped ahead uses
 * report, which reads no card.
 */
#include "input_module/group_reader_support.h"

#include <limits>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"

namespace tendra::group_input {

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

void report(std::string_view name, int label, int unit, int& IERR, int status) {
  IERR = status;
  ERRRTN(name, label, unit, IERR);
}

void fail(std::string_view name, int label, int unit, int& IERR, int status) {
  report(name, label, unit, IERR, status);
  NXTCRD();
}

bool read_record_count(std::string_view name, std::string_view label, int unit, int& IERR,
                       std::int32_t& count) {
  NXTCRD();
  // Starting from 0 makes a card without the item count as one with no records.
  int n = 0;
  FRDIN1(n);
  if (card_failed()) {
    fail(name, 100, unit, IERR);
    return false;
  }
  // Stored before the sign test, so a negative number also reaches the caller. With no records
  // IERR keeps the caller's value, which must therefore be set beforehand.
  count = n;
  echo_int(unit, label, n, n < 0 ? "** ERROR INPUT **" : "", 20);
  if (n < 0) {
    fail(name, 100, unit, IERR);
    return false;
  }
  if (n == 0) {
    NXTCRD();
    return false;
  }
  return true;
}

void refuse_too_many(std::string_view name, std::string_view what, int limit, int width, int unit,
                     int& IERR) {
  // The skip already makes the next identifier card current, hence report and not fail, whose
  // NXTCRD would pass over that card.
  SKPCRD(0);
  report(name, 7100, unit, IERR, -1);
  unit_write_empty(unit, 3);
  put(unit, Line().X(3).A(what));
  put(unit, Line().X(3).A(" MAX NUMBER IS : ").I(limit, width));
}

bool read_identification(std::string& text, std::string& id) {
  text.assign(73, ' ');
  NXTCRD();
  DECT1(text, 73);
  // Taken before the next NXTCRD, so that a failure of the text card is not lost when the second
  // card is read.
  const bool text_failed = card_failed();
  NXTCRD();
  id = fixed(id, 6);
  DECC1(id, 6);
  return !text_failed && !card_failed();
}

void heading(int unit, std::string_view title, int underline) {
  const std::size_t n = underline > 0 ? static_cast<std::size_t>(underline) : title.size();
  unit_write(unit, "");
  unit_write(unit, "");
  unit_write(unit, "   " + std::string(title));
  unit_write(unit, "   " + std::string(n, '-'));
  unit_write(unit, "");
}

std::string remark(std::string_view text, int w) {
  if (w <= 0) return std::string(text);
  return fixed(text, static_cast<std::size_t>(w));
}

std::string fixed(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

void echo_int(int unit, std::string_view label, std::int64_t value, std::string_view rem, int w) {
  unit_write(unit, Line().X(5).A(label).I(value, 10).X(2).A(remark(rem, w)).str());
}

void echo_fix(int unit, std::string_view label, double value, int fw, int d, std::string_view rem,
              int w) {
  unit_write(unit, Line().X(5).A(label).F(value, fw, d).X(2).A(remark(rem, w)).str());
}

void echo_exp(int unit, std::string_view label, double value, std::string_view rem, int w) {
  unit_write(unit, Line().X(5).A(label).PE(value, 12, 4).X(2).A(remark(rem, w)).str());
}

void echo_text(int unit, std::string_view label, std::string_view text, std::string_view rem,
               int w) {
  unit_write(unit, Line().X(5).A(label).X(4).A(text).X(2).A(remark(rem, w)).str());
}

bool define_array(std::span<std::int32_t> iwa, int n, std::int64_t nel, bool real, int& pos,
                  int label) {
  // Tested before the cast to int below, which could not hold a larger count. pos is not touched
  // in this case.
  if (nel < 0 || nel > std::numeric_limits<std::int32_t>::max()) return false;
  int ierr = 0;
  const int nwpe = INSPAR(real ? 6 : 5);
  DEFAL1(iwa, n, static_cast<int>(nel), nwpe, pos, label, ierr);
  if (ierr != 0) return false;
  // The product is formed in 64 bits: a count near 2147483647 with two words per element would
  // overflow an int.
  clear_words(iwa, pos, static_cast<std::int64_t>(nel) * nwpe);
  return true;
}

bool locate_array(std::span<std::int32_t> iwa, int n, int& pos, int label) {
  int ierr = 0;
  DMSADR(iwa, n, pos, label, ierr);
  return ierr == 0;
}

bool card_failed() {
  return FRDSTA() != 0;
}

}  // namespace tendra::group_input
