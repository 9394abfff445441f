/*
 * Builds each report as text lines and sends them to a numbered unit, with an empty line before
 * and after so that successive reports stay apart. The sign of the status picks the wording, and a
 * status of 0 is where the two reporters part ways.
 */
#include "base/error_stack.h"

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void ERRRTN(std::string_view name, int label, int unit, int& IERR) {
  // A report asked for without a recorded error still has to stop the
  // caller's chain of returns, hence the error form and the decrement.
  const bool unset = IERR == 0;
  unit_write(unit, "");
  if (IERR > 0) {
    unit_write(unit, Line().X(3).A("*** WARNING FROM ROUTINE - ").A(name).A(" -      ***").str());
  } else {
    unit_write(unit, Line().X(3).A("*** ERROR RETURN FROM ROUTINE - ").A(name).A(" - ***").str());
  }
  // Written before IERR is replaced, so a status that was never set shows as 0 followed by "?",
  // and the note about -1 comes after it.
  unit_write(unit, Line()
                       .X(3)
                       .A("*** AT OR NEAR LABEL ")
                       .I(label, 4)
                       .A(", IERR =")
                       .I(IERR, 5)
                       .A(unset ? "?  ***" : "   ***")
                       .str());
  if (unset) {
    unit_write(unit, "   *** NB - IERR DECREMENTED TO -1          ***");
    IERR = -1;
  }
  unit_write(unit, "");
}

void ERRWAR(std::string_view name, int label, int unit, int IERR) {
  // Lets a caller report unconditionally after a call: success prints nothing.
  if (IERR == 0) return;
  unit_write(unit, "");
  unit_write(unit,
             Line()
                 .A(IERR < 0 ? " *** ERROR RETURN FROM ROUTINE - " : " *** WARNING FROM ROUTINE - ")
                 .A(name)
                 .str());
  unit_write(
      unit,
      Line().A(" *** AT OR NEAR LABEL ").I(label, 4).A(", IERR =").I(IERR, 5).A("   ***").str());
  unit_write(unit, "");
}

}  // namespace tendra
