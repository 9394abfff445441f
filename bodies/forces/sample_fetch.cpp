/*
 * Chooses the stored rows a sub-step interpolates between, shifting the three rows inward at
 * either end of the window.
 */
#include "bodies/forces/sample_fetch.h"

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

bool sample_fetch(int IT, int k, int NSTO, SampleFetch& fetch) {
  if (k <= 1) {
    fetch.rows = {IT, IT, IT};
    fetch.reads = 1;
    fetch.position = 1;
    return true;
  }
  if (NSTO < 3) return false;
  fetch.reads = 3;
  if (IT == 1) {
    fetch.rows = {1, 2, 3};
    fetch.position = 1;
  } else if (IT == NSTO) {
    // With NSTO = 10, IT = 10 gives rows 8, 9, 10, evaluated at the third sample.
    fetch.rows = {NSTO - 2, NSTO - 1, NSTO};
    fetch.position = 3;
  } else {
    fetch.rows = {IT - 1, IT, IT + 1};
    fetch.position = 2;
  }
  return true;
}

void write_short_window(int NSTO, int unit) {
  unit_write(unit, Line().X(5).A("*** TOO FEW STORED STEPS FOR THREE SAMPLES, NSTO =").I(NSTO, 6).str());
}

}  // namespace tendra
