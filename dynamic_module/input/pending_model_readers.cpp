// Stand-ins of the readers of the earlier modules' files until their bodies
// are built: each fails by name so that no run goes on without the data.
#include "dynamic_module/input/earlier_module_data.h"

#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void model_reader_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
}

}  // namespace

void SYSFIL(std::span<std::int32_t>, int, int, IdentificationList, int unit, int& IERR) {
  model_reader_pending("SYSFIL", unit, IERR);
}

const SystemFileOutputs& system_file_outputs() {
  static const SystemFileOutputs none;
  return none;
}

void INPFIL(std::span<std::int32_t>, int, int&, std::string_view, std::string_view, int,
            std::span<std::string>, std::string&, std::span<std::string, 4>, int, int, int, int,
            int, int unit, int& IERR) {
  model_reader_pending("INPFIL", unit, IERR);
}

float RELEMT(std::span<const float> values, int I) {
  return values[static_cast<std::size_t>(I - 1)];
}

}  // namespace tendra
