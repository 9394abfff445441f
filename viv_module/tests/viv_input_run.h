// Test helper: RINPUT over a whole PELTOS input text, as the main program
// runs it, with the print lines kept.
#pragma once

#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/input/input_reader.h"
#include "viv_module/tests/viv_reader_fixture.h"

namespace tendra::test {

struct VivInputRun {
  VIV_GROUP_TABLE table;
  int ierr = 0;
  int nwiwa = -7;
  std::vector<std::string> lines;
};

inline VivInputRun viv_input_run(const std::string& text) {
  units_reset();
  VivInputRun r;
  UnitCapture out(kVivPrint);
  CardInput in(text, kVivPrint);
  INIGRT(r.table);
  RINPUT(r.table, r.nwiwa, "case.inp", kVivPrint, r.ierr);
  r.lines = out.lines();
  return r;
}

// The control information of a cross-flow (1) or in-line (2) run.
inline std::string viv_control(int response_type) {
  return "PELTOS CONTROL INFORMATION\ntext one\ntext two\ntext three\nRIS001 STA001 ENV001 4.0 " +
         std::to_string(response_type) + "\n";
}

}  // namespace tendra::test
