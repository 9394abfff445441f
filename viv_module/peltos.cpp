/*
 * Runs one job from opening the files to the end report and turns its outcome into an exit code.
 * The stages are chained through a label: it stays 0 while things go well, the first failure sets
 * it, and later stages are then skipped. Control still reaches the end report, and the label
 * finally selects the exit code. The CPU slots are filled with the start value, handed to the
 * analysis driver and turned into phase times by WRTEND.
 */
#include "viv_module/peltos.h"

#include <array>
#include <new>
#include <optional>
#include <string>

#include "base/card_reader.h"
#include "base/clocks.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/run_header.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/module_files.h"
#include "database/work_array.h"
#include "viv_module/analysis_driver.h"
#include "viv_module/input/input_reader.h"

namespace tendra {

namespace {

// WRTEND pairs these labels with slots 1 to 6 by index, so their order must follow the slots.
constexpr std::string_view kPeltosPhases[6] = {
    "Initialization etc",
    "Initial eigenvalue calculation and evaluation",
    "Eigenvalue iteration",
    "Response calculation",
    "Force, stress and fatigue calculation",
    "Drag coefficient calculation",
};

void put_indented(int lpri, const Line& l) {
  unit_write(lpri, l.str());
}

void time_line(int lpri, std::string_view label, float seconds) {
  put_indented(lpri, Line().X(2).A(fixed_width(label, 46)).F(seconds, 10, 3));
}

// The allocation message of the work array.
void allocation_lines(int lpri, int nwiwa) {
  unit_write_empty(lpri, 2);
  // The run time's allocation status of a failed ALLOCATE.
  put_indented(lpri, Line().X(2).A("Run time error no.: ").I(1, 4));
  put_indented(lpri, Line().X(2).A("Error during allocation of work arrays."));
  put_indented(lpri, Line().X(2).A("Work array dimension : ").I(nwiwa, 10));
  put_indented(lpri, Line().X(2).A("This number may be too large."));
}

// Label 10 has no case of its own and falls to the default, the files code.
int exit_code_of_label(int label) {
  switch (label) {
    case 0:
      return 0;
    case 40:
      return kPeltosInput;
    case 50:
      return kPeltosAnalysis;
    case 7010:
      return kPeltosAllocation;
    default:
      return kPeltosFiles;
  }
}

}  // namespace

int MAIN_PELTOS() {
  const int lin = INSPAR(1);
  int lpri = INSPAR(2);
  const int lcon = INSPAR(19);
  const float t0 = CPUTIM(0.0F);
  std::array<float, 10> slots;
  // The common start value marks a slot as not written; WRTEND depends on this fill.
  slots.fill(t0);
  std::array<std::int32_t, 6> start{};
  DATTIM(start[0], start[1], start[2], start[3], start[4], start[5]);

  int IERR = 0;
  int label = 0;
  std::array<std::string, kModuleFileSlots> files;
  std::array<std::int32_t, kModuleFileSlots> opened{};
  FILOPN("PELTOS", files, opened, lpri, IERR);
  if (IERR != 0) label = 10;
  if (label == 0) {
    int version = 0;
    RUNHDR("PELTOS", fixed_width("TENDRA", 20), std::string(10, ' '), kPeltosBuildDate, start,
           version, lpri, IERR);
    if (IERR != 0) label = 10;
  }
  VIV_GROUP_TABLE table;
  int nwiwa = 0;
  if (label == 0) {
    FRDINI();
    FRDSET(3, lin);
    FRDSET(4, lpri);
    INIGRT(table);
    unit_write(lcon, "");
    unit_write(lcon, "    Reading user defined input .....");
    FLUSTD();
    // The input determines nwiwa, so the work array cannot be allocated before this call.
    RINPUT(table, nwiwa, files[0], lpri, IERR);
    if (IERR != 0) label = 40;
  }
  if (label == 0) {
    // The optional lets the array be built inside the try block and still live through the driver
    // call. If the allocation throws, it stays empty and the driver is skipped.
    std::optional<WorkArray> iwa;
    try {
      iwa.emplace(nwiwa);
    } catch (const std::bad_alloc&) {
      IERR = -1;
      label = 7010;
      ERRRTN("PELTOS", label, lpri, IERR);
      allocation_lines(lpri, nwiwa);
    }
    if (iwa) {
      // The run's arrays come from the system file: damage found in them is
      // that file's.
      file_damage_watch(trim_trailing(files[3]));
      VIVADM(iwa->words(), table, nwiwa, slots, lpri, IERR);
      if (IERR != 0) label = 50;
    }
  }
  // Label 7010 was already reported in the handler above, ahead of the allocation lines, and must
  // not be reported twice.
  if (label != 0 && label != 7010) ERRRTN("PELTOS", label, lpri, IERR);

  std::array<int, 6> end{};
  DATTIM(end[0], end[1], end[2], end[3], end[4], end[5]);
  const float total = CPUTIM(t0);
  WRTEND("PELTOS", end, total, slots, lpri, IERR);
  // Damage is looked at only after a failed analysis; it changes the exit code from 6 to 4.
  if (label == 50 && file_damage_found()) return kPeltosDamagedFile;
  return exit_code_of_label(label);
}

void WRTEND(std::string_view /*program*/, std::span<const int, 6> end, float total,
            std::span<float, 10> slots, int lpri, int IERR) {
  const std::string rule(27, '-');
  unit_write(lpri, "");
  put_indented(lpri, Line().X(2).A(rule));
  put_indented(lpri, Line().X(2).A("P E L T O S  end message : "));
  put_indented(lpri, Line().X(2).A(rule));
  unit_write(lpri, "");
  if (IERR != 0) {
    put_indented(lpri, Line().X(2).A("Error(s) occurred during execution of the program. "));
    put_indented(lpri, Line().X(2).A("No results are available ! "));
    put_indented(lpri, Line().X(2).A("Error flag IERR = ").I(IERR, 4));
  } else {
    put_indented(lpri, Line().X(2).A("The program has completed the analysis successfully. "));
  }
  unit_write(lpri, "");
  // The second 2 in the formats is a minimum digit count, so month 9 prints as 09.
  put_indented(lpri, Line()
                         .X(2)
                         .A("Finished date and time ")
                         .I(end[0], 4)
                         .A("-")
                         .I(end[1], 2, 2)
                         .A("-")
                         .I(end[2], 2, 2)
                         .A(" ")
                         .I(end[3], 2, 2)
                         .A(":")
                         .I(end[4], 2, 2)
                         .A(":")
                         .I(end[5], 2, 2));
  unit_write(lpri, "");

  // Slots 7 to 10 keep the start value: a phase slot equal to it was never
  // written, its phase did not run.
  const float not_run = slots[9];
  float last = 0.0F;
  float phases = 0.0F;
  for (std::size_t k = 0; k < 6; ++k) {
    if (slots[k] == not_run) {
      slots[k] = 0.0F;
      continue;
    }
    // With a start value of 0.01, slots of 2, 5, 0.01 and 9 become 2, 3, 0 and 4. The skipped
    // phase leaves last at 5, and phases sums to 9; a total of 10 then leaves 1 for Miscellaneous.
    const float cumulative = slots[k];
    slots[k] = cumulative - last;
    last = cumulative;
    phases += slots[k];
  }
  unit_write(lpri, "");
  put_indented(lpri, Line().X(2).A("CPU time (s)"));
  put_indented(lpri, Line().X(2).A(std::string(56, '-')));
  for (std::size_t k = 0; k < 6; ++k) time_line(lpri, kPeltosPhases[k], slots[k]);
  time_line(lpri, "Miscellaneous", total - phases);
  unit_write(lpri, "");
  time_line(lpri, "Total CPU time", total);
}

}  // namespace tendra
