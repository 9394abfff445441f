#include "dynamic_module/drivers/result_services.h"

#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void result_service_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

// Export writers have work for a format above 0 (1 ASCII, 2 binary).
void result_export_pending(std::string_view name, int IFORM, int unit, int& IERR) {
  IERR = 0;
  if (IFORM > 0) result_service_pending(name, unit, IERR);
}

}  // namespace

void ASCDIS(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCDIS", IFORM, unit, IERR);
}

void ASCFOR(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCFOR", IFORM, unit, IERR);
}

void ASCCNT(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCCNT", IFORM, unit, IERR);
}

void ASCTRA(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCTRA", IFORM, unit, IERR);
}

void ASCCUR(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCCUR", IFORM, unit, IERR);
}

void ASCSST(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCSST", IFORM, unit, IERR);
}

void PRISTO(int, int, std::string_view, int, std::span<const std::int32_t>,
            std::span<const std::int32_t>, int unit, int& IERR) {
  result_service_pending("PRISTO", unit, IERR);
}

void ENTOFI(std::span<std::int32_t>, std::span<std::int32_t>, std::span<std::int32_t>, int, int,
            int, int, int&, int IDISP, int IFORC, int ICURV, int, int, int, int NSAMP, int, int,
            int IVIV, int, int, int, int, int, int unit, int& IERR) {
  IERR = 0;
  // The counter holds N + 1 after N samples; statistics need two samples.
  const bool statistics = (IDISP > 0 || IFORC > 0 || ICURV > 0) && NSAMP - 1 > 1;
  if (statistics || IVIV == 1) result_service_pending("ENTOFI", unit, IERR);
}

void PRIEXT(int, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const float>, std::span<const std::int32_t>, std::span<const double>,
            std::span<const std::int32_t> LINFEM, float, float, double, std::span<const double>,
            int NCP, std::span<const float>, int unit, int& IERR) {
  IERR = 0;
  const bool pipe = LINFEM.size() >= 2 && LINFEM[0] >= 1 && LINFEM[1] >= LINFEM[0];
  if (pipe || NCP > 0) result_service_pending("PRIEXT", unit, IERR);
}

}  // namespace tendra
