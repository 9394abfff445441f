/*
 * Fails a recognised data group that has no reader: it names the group in the output, skips its
 * cards and reports status -1.
 */
#include "input_module/pending_groups.h"

#include <string>

#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/kavrin_tables.h"

namespace tendra {

void skip_pending_group(std::string_view reader, int group, int unit, int& IERR) {
  const auto table = DATA_GROUP_IDENTS();
  // A number outside 1 to kDataGroupCount gives an empty name, so the table is not indexed out of
  // range.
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

}  // namespace tendra
