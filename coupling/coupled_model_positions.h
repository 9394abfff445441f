// The coupled body model's nested array database (inside array 331 of the
// module's work array) seen from the module: INI_COUPLED_QAVO reads a few
// control words, resets a few, and turns the start positions of the nested
// arrays that the coupled set-ups need into positions of the module's
// integer, single-precision and double-precision views.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// The outputs by argument number (9 to 67 of the set-ups' call): integers
// in I, the two single-precision values R50 and R67.
struct CoupledModelPositions {
  std::array<std::int32_t, 68> I{};
  float R50 = 0.0F;
  float R67 = 0.0F;
};

// NESTED is the work array from array 331 on (its array database), P the
// position of array 331 in the module's integer (and single-precision)
// view, Q in its double-precision view; MODE 2 static, 3 dynamic module.
// Resets word 146 of every body's integer record (nested array 20) and, in
// mode 2, the wave kind (word 2 of nested array 650). IERR -1 when a nested
// array cannot be located, reported under "INI_COUPLED_QAVO"; outputs not
// yet computed keep their values.
void INI_COUPLED_QAVO(int NSBODY, std::span<std::int32_t> NESTED, int P, int Q, int MODE,
                      CoupledModelPositions& OUT, int unit, int& IERR);

}  // namespace tendra

namespace tendra {

// The set-ups' use of it: locates arrays 331 and 332, calls
// INI_COUPLED_QAVO with P the position of 331 and Q = P / 2 + 1, then sets
// word 138 of the nested array 11 to WORD138 and word 15 of the nested
// array 657 to WORD15. 0; the number of a missing array (331 or 332,
// unreported: the caller reports); -1 when INI_COUPLED_QAVO failed
// (reported). IERR -1 after any failure.
int prepare_coupled_model(std::span<std::int32_t> IWA, int NSBODY, int MODE, int WORD138,
                          int WORD15, CoupledModelPositions& OUT, int unit, int& IERR);

}  // namespace tendra
