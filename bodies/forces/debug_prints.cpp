#include "bodies/forces/debug_prints.h"

#include <algorithm>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void DBGARR(std::string_view NAME, int N, std::span<const double> A, int UNIT, int& /*IERR*/) {
  unit_write(UNIT, "");
  unit_write(UNIT, Line().X(7).A("ARRAY ").A(NAME, 6).A("(1:").I(N, 7).A(")  ").str());
  unit_write(UNIT, "");
  // The values stop at the end of the array whatever length is announced.
  const int n = std::min(N, static_cast<int>(A.size()));
  Line ln;
  for (int i = 0; i < n; ++i) {
    ln.X(1).E(A[static_cast<std::size_t>(i)], 11, 4);
    if (i % 6 == 5 || i == n - 1) {
      unit_write(UNIT, ln.str());
      ln.clear();
    }
  }
}

void DBGINT(std::span<const NamedInt, 5> VALUES, int UNIT, int& /*IERR*/) {
  for (const NamedInt& v : VALUES) {
    unit_write(UNIT, Line().X(7).A(v.name, 6).A(" : ").I(v.value, 8).str());
  }
}

}  // namespace tendra
