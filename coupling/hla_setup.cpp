/*
 * Both set-up entries ignore their data arguments and hand over to one shared helper, which
 * reports the refusal under the entry's name on the print unit.
 */
#include "coupling/hla_setup.h"

#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void refuse_hla_setup(std::string_view name, int unit, int& IERR) {
  // Set before ERRRTN, which is given this status.
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
  unit_write(unit, "");
  unit_write(unit,
             Line().X(7).A("The HLA library is not built in this version (").A(name).A(")").str());
}

}  // namespace

void INIHLA(std::span<std::int32_t>, std::span<const std::string>, int unit, int& IERR) {
  refuse_hla_setup("INIHLA", unit, IERR);
}

void INIVIS(std::span<std::int32_t>, std::span<const std::string>, std::span<const std::string>,
            int, int, std::span<const std::int32_t>, int unit, int& IERR) {
  refuse_hla_setup("INIVIS", unit, IERR);
}

}  // namespace tendra
