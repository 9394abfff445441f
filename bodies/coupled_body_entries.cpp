#include "bodies/coupled_body_entries.h"

#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

void refuse_coupled_entry(std::string_view name, int unit, int& IERR) {
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
  unit_write(unit, "");
  unit_write(
      unit,
      Line().X(7).A("Coupled vessel bodies are not built in this version (").A(name).A("):").str());
  unit_write(unit, Line().X(7).A("a model with coupled bodies cannot be analysed.").str());
}

}  // namespace

void QAVREA(std::span<std::int32_t> /*ICOMP*/, std::span<std::int32_t> /*IWORK*/,
            std::span<float> /*RWORK*/, std::span<double> /*DWORK*/, int /*NWORK*/, int /*NCOMP*/,
            int /*mode*/, int /*IANAL*/, std::span<std::int32_t> /*regular_words*/, int& /*NSTEP*/,
            int& /*start_word*/, float& /*DT*/, float& /*DTHF*/, float& /*TIME*/,
            float& /*E1_word14*/, int unit, int& IERR) {
  refuse_coupled_entry("QAVREA", unit, IERR);
}

void QAVWAV(std::span<std::int32_t> /*IWA*/, int /*AUX*/, int /*B*/, int& NWAVE, int& NDIFF,
            std::span<std::int32_t> /*IWQAVO*/, std::span<std::int32_t> /*IPSDMS*/, int unit,
            int& IERR) {
  NWAVE = 0;
  NDIFF = 0;
  refuse_coupled_entry("QAVWAV", unit, IERR);
}

}  // namespace tendra
