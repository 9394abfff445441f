#include "base/print_switches.h"

#include <algorithm>
#include <cstddef>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr std::size_t kNameChars = 6;

// Names are six-character fields: longer names are cut, shorter ones compare
// as if blank-padded.
std::string name_field(std::string_view s) {
  return fixed_width(s, kNameChars);
}

void write_trace(std::string_view what, std::string_view name, int unit) {
  Line ln;
  ln.X(5).A(what);
  for (const char c : name_field(name)) ln.A(std::string_view(&c, 1)).X(1);
  ln.A(" -");
  unit_write(unit, "");
  unit_write(unit, "");
  unit_write(unit, ln.str());
  unit_write(unit, "");
  unit_write(unit, "");
}

}  // namespace

int IPRINT(int NRPRI, std::span<const std::string> names, std::span<const int> levels,
           std::string_view name, int unit, int& IERR) {
  if (NRPRI == 0) return 0;
  if (NRPRI < 0) {
    IERR = -1;
    ERRWAR("IPRINT", 810, unit, IERR);
    unit_write(unit,
               Line().X(3).A("NRPRI = ").I(NRPRI, 10).A(" Limitation of NRPRI : >= 0. !").str());
    return 0;
  }
  // A count beyond the arrays given is not trusted to read past them.
  const std::size_t n = std::min({static_cast<std::size_t>(NRPRI), names.size(), levels.size()});
  const auto wanted = name_field(name);
  for (std::size_t k = 0; k < n; ++k) {
    if (name_field(names[k]) == wanted) return levels[k];
  }
  return 0;
}

void TRCENT(std::string_view name, int unit) {
  write_trace("--- ENTERING ROUTINE  - ", name, unit);
}

void TRCLEV(std::string_view name, int unit) {
  write_trace("--- LEAVING ROUTINE   - ", name, unit);
}

}  // namespace tendra
