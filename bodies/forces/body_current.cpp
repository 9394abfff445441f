/*
 * Evaluates the current at one point and turns the model's return code into a bool, reporting
 * failures on the caller's unit.
 */
#include "bodies/forces/body_current.h"

#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/current/current_evaluation.h"

namespace tendra {

bool body_current(float X, float Y, float Z, float T, float& U, float& V, float& W, int indent,
                  int LUNIT) {
  int iret = 0;
  CUREVA(X, Y, Z, T, U, V, W, iret);
  // Only a negative code fails: 0 or 2 returns true and writes nothing.
  if (iret >= 0) return true;
  std::string msg1, msg2;
  CURMSG(msg1, msg2, iret);
  unit_write(LUNIT, "");
  unit_write(LUNIT, Line().X(indent).A(msg1).str());
  unit_write(LUNIT, Line().X(indent).A(msg2).str());
  return false;
}

}  // namespace tendra
