#include "input_module/pending_groups.h"

#include <array>
#include <string>

#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/kavrin_tables.h"

namespace tendra {

void skip_pending_group(std::string_view reader, int group, int unit, int& IERR) {
  const auto table = DATA_GROUP_IDENTS();
  const std::string_view key =
      group >= 1 && group <= kDataGroupCount ? table[static_cast<std::size_t>(group - 1)] : "";
  unit_write_empty(unit, 3);
  unit_write(unit, Line().X(3).A(" *** DATA GROUP ").A(key).A(" IS NOT SUPPORTED YET").str());
  unit_write(unit, Line().X(3).A(" *** ITS CARD IMAGES ARE SKIPPED").str());
  unit_write_empty(unit, 3);
  SKPCRD(0);
  IERR = -1;
  ERRRTN(reader, 7000, unit, IERR);
}

void ENVDES(int group, int unit, int& IERR) {
  skip_pending_group("ENVDES", group, unit, IERR);
}

void TRADES(int group, int unit, int& IERR) {
  skip_pending_group("TRADES", group, unit, IERR);
}

std::string_view component_reader_name(int group) {
  static constexpr std::array<std::string_view, 17> names = {
      "CMPD01", "CMPD02", "CMPD03", "CMPD04", "CMPD05", "CMPD06", "CMPD07", "CMPD08", "CMPD09",
      "CMPD10", "CMPD11", "CMPD12", "CMPD13", "CMPD14", "CMPD15", "CMPD16", "CMPD17"};
  const int k = group - 100;
  return k >= 1 && k <= 17 ? names[static_cast<std::size_t>(k - 1)] : "CMPDES";
}

}  // namespace tendra
