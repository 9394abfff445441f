#include "input_module/component_dispatch.h"

#include <algorithm>
#include <string>

#include "base/error_stack.h"
#include "input_module/body_connector_components.h"
#include "input_module/contact_soil_components.h"
#include "input_module/cross_section_components.h"
#include "input_module/group_reader_support.h"
#include "input_module/pending_groups.h"

namespace tendra {

void CMPDES(int group, std::span<const std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::int32_t> A608, std::span<std::int32_t> A609, int& NEXT,
            std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  const int limit = IDIM[3];
  const int c = A601[3] + 1;
  if (c > limit) {
    const int digits = static_cast<int>(std::to_string(limit).size());
    return group_input::refuse_too_many("CMPDES", " TOO MANY COMPONENTS GIVEN", limit,
                                        std::max(2, digits), unit, IERR);
  }
  const int I0 = NEXT;
  const int R0 = I0 + 10;
  NEXT += 24;

  using Reader = void (*)(int, int, int&, std::span<std::int32_t>, int, int, int&);
  static constexpr Reader readers[17] = {CMPD01, CMPD02, CMPD03, CMPD04, CMPD05, CMPD06,
                                         CMPD07, CMPD08, CMPD09, CMPD10, CMPD11, CMPD12,
                                         CMPD13, CMPD14, CMPD15, CMPD16, CMPD17};
  int ICMPTY = c;
  if (group >= 101 && group <= 117) {
    readers[group - 101](I0, R0, ICMPTY, IWA, limit, unit, IERR);
  } else {
    skip_pending_group("CMPDES", group, unit, IERR);
  }
  if (IERR == 0 && (ICMPTY < 1 || ICMPTY > limit)) IERR = -1;
  if (IERR != 0) {
    // Only a filed component is counted: a failed one keeps its own error
    // and the database is still written, marked unusable.
    ERRRTN("CMPDES", 7000, unit, IERR);
    return;
  }
  A608[static_cast<std::size_t>(ICMPTY - 1)] = I0;
  A609[static_cast<std::size_t>(ICMPTY - 1)] = R0;
  A601[3] = c;
}

}  // namespace tendra
