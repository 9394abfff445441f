#include "bodies/coupled/force_model_entries.h"

#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

ForceModelEntries& entries_record() {
  static ForceModelEntries entries;
  return entries;
}

void entry_not_available(std::string_view name, int LPRINT, int& IERR) {
  unit_write(LPRINT, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
}

}  // namespace

ForceModelEntries& force_model_entries() { return entries_record(); }

void force_model_entries_reset() { entries_record() = ForceModelEntries{}; }

void MASDHF(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, int LPRINT, int& IERR) {
  if (const auto f = entries_record().masdhf) return f(M, RDHF, KDHF, NDHF, LPRINT, IERR);
  entry_not_available("MASDHF", LPRINT, IERR);
}

void MADDHF(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> A92, std::span<const float> A93,
            std::span<const float> A94, std::span<const float> COG, std::span<const float> POS,
            int LPRINT, int& IERR) {
  if (const auto f = entries_record().maddhf)
    return f(M, RDHF, KDHF, NDHF, A92, A93, A94, COG, POS, LPRINT, IERR);
  entry_not_available("MADDHF", LPRINT, IERR);
}

void CALVMD(int N, float P, std::span<const float> X, std::span<const float> Y, int LPRINT,
            std::span<float, 4> C, int& IERR) {
  if (const auto f = entries_record().calvmd) return f(N, P, X, Y, LPRINT, C, IERR);
  entry_not_available("CALVMD", LPRINT, IERR);
}

}  // namespace tendra
