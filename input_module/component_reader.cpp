#include "input_module/component_reader.h"

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/group_reader_support.h"

namespace tendra::component_input {

void ComponentReader::stop(int label, int status) {
  ierr_ = status;
  ERRRTN(name_, label, unit_, ierr_);
  SKPCRD(0);
}

void ComponentReader::define_failed(int label) {
  ierr_ = -10;
  ERRRTN(name_, label, unit_, ierr_);
  NXTCRD();
}

bool ComponentReader::decoded() {
  if (!group_input::card_failed()) return true;
  stop(kLabelUndecodable);
  return false;
}

bool ComponentReader::accepted() {
  if (ierr_ == 0) return true;
  stop(kLabelRejected, ierr_);
  return false;
}

std::string_view ComponentReader::check(bool ok, std::string_view text) {
  if (ok) return "";
  ierr_ = -1;
  return text;
}

bool ComponentReader::define(int n, std::int64_t nel, bool real, int& pos) {
  return group_input::define_array(iwa_, n, nel, real, pos, kLabelDefine);
}

std::int32_t& ComponentReader::iw(int pos, int k) {
  return group_input::iword(iwa_, pos, k);
}

float& ComponentReader::rw(int pos, int k) {
  return group_input::rword(iwa_, pos, k);
}

void ComponentReader::line(std::string_view text) {
  unit_write(unit_, Line().X(5).A(text).str());
}

void ComponentReader::ivalue(std::string_view label, std::int64_t x, std::string_view rem) {
  group_input::echo_int(unit_, label, x, rem, width_);
}

void ComponentReader::value(std::string_view label, float x, std::string_view rem) {
  group_input::echo_exp(unit_, label, x, rem, width_);
}

void ComponentReader::text(std::string_view label, std::string_view word, std::string_view rem) {
  group_input::echo_text(unit_, label, word, rem, width_);
}

void ComponentReader::empty() const {
  unit_write(unit_, "");
}

std::string ComponentReader::padded(std::string_view rem) const {
  return group_input::remark(rem, width_);
}

void ComponentReader::heading(std::string_view title) const {
  group_input::heading(unit_, "NEW COMPONENT " + std::string(title));
}

bool ComponentReader::component_card(std::string_view title, std::string_view label, int kind,
                                     int pi0) {
  NXTCRD();
  FRDIN1(icmpty_);
  if (!decoded()) return false;
  if (!title.empty()) line(title);
  ivalue(label, icmpty_, check(icmpty_ >= 1 && icmpty_ <= maxcmp_));
  if (!accepted()) return false;
  iw(pi0, 1) = kind;
  return true;
}

void read_word(std::string& word, int n) {
  word = group_input::fixed(word, static_cast<std::size_t>(n));
  DECC1(word, n);
  word = group_input::fixed(word, static_cast<std::size_t>(n));
}

}  // namespace tendra::component_input
