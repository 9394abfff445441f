/*
 * Reads the control groups at the head of the input: the file version and titles, the unit names
 * with the gravity values, and a print switch card. GENDES picks the reader by group number and
 * turns the failures that must stop the run into -10. For group 2 it first reserves two words of
 * the work array, so that GEND02 writes G and GCONS straight into array 603. The readers share the
 * position of one card reader, so an added or dropped NXTCRD would shift the reading of the groups
 * that follow.
 */
#include "input_module/general_groups.h"

#include <array>
#include <cctype>
#include <limits>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "input_module/group_reader_support.h"

namespace tendra {

namespace {

using group_input::put;

constexpr int kVersionLength = 8;
constexpr int kIdentLength = 60;
constexpr int kNoteLength = 40;

// Lines of a note, each indented 3 columns; an empty entry is a blank line.
void note(int unit, std::span<const std::string_view> lines) {
  unit_write(unit, "");
  for (const std::string_view l : lines) {
    if (l.empty()) {
      unit_write(unit, "");
    } else {
      put(unit, Line().X(3).A(l));
    }
  }
}

// Printed twice by note_27, once for the AR group and once for the Sx groups, so a change here
// shows in both places.
constexpr std::string_view kVesselLines[] = {
    "  IVES    CHHFTR  XG      YG      ZG      HEADNG",
    "     IVES  : Vessel number",
    "     CHHFTR: Transfer function identifier",
    "     XG    : Global x-coordinate of vessel origin",
    "     YG    : Global y-coordinate of vessel origin",
    "     ZG    : Global z-coordinate of vessel origin",
    "     HEADNF: Vessel heading (deg)",
};

void note_34(int unit) {
  constexpr std::string_view lines[] = {
      "Please note the following changes in the KAVRIN input file since version 3.4:",
      "",
      "* Coupled riser systems are not allowed.",
      "* Only one riser system per input file is allowed.",
  };
  note(unit, lines);
}

void note_32(int unit) {
  constexpr std::string_view lines[] = {
      "Please note the following changes in the KAVRIN input file since version 3.2:",
      "",
      "* Data group NEW COMPonent CRS0 has been changed",
  };
  note(unit, lines);
}

void note_27(int unit) {
  constexpr std::string_view head[] = {
      "Please note the following changes in the KAVRIN input file since version 2.7:",
      "",
      "* Data group ARBItrary SYSTem AR changed:",
      "  First two lines of control data:",
      "  NSNOD   NLIN    NSNFIX  NVES    NRICON  NSPR    NAKC",
      "  IBTANG  ZBOT    IBOT3D",
      "",
      "  Seabed support conditions must be given here if IBTANG > 0.",
      "",
      "  The following input line is repeated NLIN times:",
      "  ILINTY  ISNOD1  ISNOD2",
      "",
      "  The following two input lines are repeated NSNFIX times:",
      "  ISNOD   IPOS    IX      IY      IZ      IRX     IRY     IRZ     CHREF",
      "  X0      Y0      Z0      X1      Y1      Z1      ROT     DIR",
      "     IPOS  : Boundary condition type = 0 / IVES",
      "     CHREF : Reference system = GLOBAL / ...",
      "             See the User Manual for other options",
      "",
      "  The following input line is repeated NSNOD-NSNFIX times:",
      "  ISNOD   X0      Y0      Z0",
      "",
      "  The following input line is repeated NVES times:",
  };
  // The head ends by announcing the line repeated NVES times, so the vessel table has to follow it
  // directly.
  note(unit, head);
  for (const std::string_view l : kVesselLines) put(unit, Line().X(3).A(l));
  unit_write(unit, "");
  put(unit, Line().X(3).A("* Data groups SINGle RISEr Sx changed:"));
  unit_write(unit, "");
  put(unit, Line().X(3).A("  The following input line is given at the end of this group"));
  for (const std::string_view l : kVesselLines) put(unit, Line().X(3).A(l));
  unit_write(unit, "");
  put(unit, Line().X(3).A("* Data group HFTR REFErence POSItion changed:"));
  put(unit, Line().X(3).A("  ZG"));
  put(unit, Line().X(3).A("     ZG    : Global z-coordinate of vessel origin"));
  unit_write(unit, "");
}

// The remark gets a field of 40 columns even when it is empty, so the line has the same length
// with and without one.
void version_line(int unit, std::string_view version, std::string_view remark) {
  unit_write_empty(unit, 2);
  put(unit, Line()
                .X(7)
                .A("INPUT FILE VERSION .................: ")
                .A(version, kVersionLength)
                .X(2)
                .A(fixed_width(remark, kNoteLength)));
}

void format_lines(int unit, std::string_view first) {
  unit_write(unit, "");
  put(unit, Line().X(3).A(first));
  put(unit, Line().X(3).A("Please refer to the User Manual for details"));
  unit_write(unit, "");
}

// IDIM must hold at least 8 elements, since the rows below reach k = 8. FILES may be shorter than
// three; a missing name prints as blanks.
void files_block(int unit, std::span<const std::int32_t> IDIM, std::span<const std::string> FILES) {
  constexpr std::string_view labels[] = {
      "INPUT. . . . . :", "OUTPUT . . . . :", "INPFIL . . . . :"};
  unit_write_empty(unit, 2);
  put(unit, Line().X(7).A("FILES USED IN THIS RUN"));
  put(unit, Line().X(7).A("----------------------"));
  unit_write(unit, "");
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string_view name = k < FILES.size() ? std::string_view(FILES[k]) : "";
    put(unit, Line().X(7).A(labels[k]).A(fixed_width(name, 256)));
  }
  unit_write_empty(unit, 2);
  unit_write(unit, "");
  put(unit, Line().X(7).A("MAXIMUM NUMBER OF SOME PARAMETERS SET IN KAVRIN"));
  put(unit, Line().X(7).A("-----------------------------------------------"));
  unit_write(unit, "");
  // The number beside a text is a position in IDIM counted from 1, not the print order: the second
  // row carries 8 and so prints IDIM[7].
  constexpr std::pair<std::string_view, int> rows[] = {
      {"NUMBER LINE TYPES . . . . . . . . . . . . . . : ", 1},
      {"NUMBER OF PIPE-IN-PIPE PAIRS. . . . . . . . . : ", 8},
      {"NUMBER COMPONENT TYPES. . . . . . . . . . . . : ", 4},
      {"NUMBER ENVIRONMENTAL DESCRIPTIONS . . . . . . : ", 5},
      {"NUMBER TRANSFER FUNCTIONS . . . . . . . . . . : ", 6},
      {"NUMBER VESSELS. . . . . . . . . . . . . . . . : ", 7},
  };
  for (const auto& [text, k] : rows) {
    put(unit, Line().X(7).A(text).I(IDIM[static_cast<std::size_t>(k - 1)], 3));
  }
  unit_write_empty(unit, 3);
}

}  // namespace

// The version text stands on the identifier card, so it is decoded before the first NXTCRD. The
// three title cards are then read whatever the version proves to be, which keeps the card position
// the same for accepted and refused files.
void GEND01(std::span<const std::int32_t> IDIM, std::span<const std::string> FILES, int unit,
            int& IERR) {
  IERR = 0;
  // The asterisks remain when the card carries no version item, and GTINVE then judges them as it
  // would a typed text.
  std::string version = "****    ";
  DECC1(version, kVersionLength);

  std::array<std::string, 3> ident;
  for (std::string& line : ident) {
    line.assign(kIdentLength, ' ');
    FILBLK(line, kIdentLength);
    NXTCRD();
    DECT1(line, kIdentLength);
  }
  // The status of the box print is kept apart from IERR and so has no effect on the result of the
  // group.
  int ignored = 0;
  PRBOX3({ident[0], ident[1], ident[2]}, unit, ignored);

  int number = 0;
  // GTINVE yields the number that the two limits are compared with: 3.6 gives 30600 and is
  // accepted without a note, 3.2 gives 30200 and gets the warning with two notes, 2.7 gives 20700
  // and is refused.
  GTINVE(version, number, unit, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("GEND01", 7000, unit, IERR);
  } else if (number >= kCurrentInputVersion) {
    version_line(unit, version, "");
    files_block(unit, IDIM, FILES);
  } else if (number >= kOldestInputVersion) {
    version_line(unit, version, "");
    format_lines(unit, "WARNING: Changed input file format may cause problems");
    note_32(unit);
    note_34(unit);
    files_block(unit, IDIM, FILES);
  } else {
    version_line(unit, version, "PLEASE UPDATE YOUR INPUT TO 3.6");
    format_lines(unit, "ERROR: Changed input file format may cause problems");
    note_27(unit);
    note_32(unit);
    note_34(unit);
    // This value lets GENDES tell an outdated file, which stops the run, from an unreadable
    // version text, which gets -1 and lets the reading go on.
    IERR = kVersionTooOld;
    ERRRTN("GEND01", 7010, unit, IERR);
  }
  NXTCRD();
}

// Defaults are stored before the card is decoded, because an absent item leaves its variable as it
// was. Called from GENDES, G and GCONS refer to words of array 603, so those words hold values
// even if the group fails afterwards.
void GEND02(std::span<std::string> NAMES, float& G, float& GCONS, int unit, int& IERR) {
  IERR = 0;
  constexpr std::string_view defaults[] = {"S", "M", "KG", "KN"};
  for (std::size_t k = 0; k < 4; ++k) NAMES[k] = fixed_width(defaults[k], 6);
  G = 9.81F;
  // A mass of 1 KG weighs 9.81 N, that is 0.00981 KN, and 0.001 * 9.81 gives just that. For mass
  // in tonnes and force in KN the factor would be 1.
  GCONS = 0.001F;

  NXTCRD();
  for (std::size_t k = 0; k < 4; ++k) DECC1(NAMES[k], 6);
  FRDRE1(G);
  // The default GCONS holds for mass in KG and force in KN only: under other
  // units it would scale every weight wrongly.
  float gcons = std::numeric_limits<float>::max();
  FRDRE1(gcons);
  // The largest float marks an absent item. Comparing GCONS with its default would not do, since a
  // typed 0.001 must count as given.
  const bool gcons_given = gcons != std::numeric_limits<float>::max();
  if (gcons_given) GCONS = gcons;
  // Unit names compare without regard to case, so kg and kn also qualify for the default, while
  // NAMES keeps the spelling of the card. The cast to unsigned char is needed because toupper is
  // undefined for most negative values.
  const auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return fixed_width(s, 6);
  };
  const bool default_units = upper(NAMES[2]) == "KG    " && upper(NAMES[3]) == "KN    ";

  // The card status is tested first, since the values cannot be relied on when an item was not
  // decoded. A GCONS given on the card is accepted with any unit names.
  if (FRDSTA() != 0) {
    IERR = -1;
    ERRRTN("GEND02", 7000, unit, IERR);
  } else if (!gcons_given && !default_units) {
    IERR = -1;
    ERRRTN("GEND02", 7020, unit, IERR);
    unit_write_empty(unit, 2);
    put(unit, Line().X(7).A("*** ERROR INPUT *** GCONS NOT GIVEN: ITS DEFAULT 0.001 HOLDS"));
    put(unit, Line()
                  .X(7)
                  .A("    FOR MASS IN KG AND FORCE IN KN ONLY; GIVE IT FOR ")
                  .A(NAMES[2], 6)
                  .A(" AND ")
                  .A(NAMES[3], 6));
  } else if (G > 0.0F && GCONS > 0.0F) {
    constexpr std::string_view border =
        "+--------------------------------------------------------+";
    constexpr std::string_view labels[] = {
        "!     NAME FOR TIME   :  T = ", "!     NAME FOR LENGTH :  L = ",
        "!     NAME FOR MASS   :  M = ", "!     NAME FOR FORCE  :  F = "};
    unit_write_empty(unit, 3);
    put(unit, Line().X(7).A(border));
    put(unit, Line().X(7).A("!     CONSISTENT UNITS USED THROUGHOUT THE ANALYSES      !"));
    put(unit, Line().X(7).A("!--------------------------------------------------------!"));
    for (std::size_t k = 0; k < 4; ++k) {
      put(unit, Line().X(7).A(labels[k]).A(NAMES[k], 6).A("                      !"));
    }
    put(unit, Line().X(7).A("!                                                        !"));
    put(unit, Line().X(7).A("!     GRAVITATIONAL CONSTANT :                           !"));
    put(unit, Line().X(7).A("!     G     = ").G(G, 10, 4).A(" L/T**2                          !"));
    put(unit, Line().X(7).A("!     CONSISTENCY ACCELERATION PARAMETER :               !"));
    put(unit,
        Line().X(7).A("!     GCONS = ").G(GCONS, 10, 4).A(" (F/M)/(L/T**2)                  !"));
    put(unit, Line().X(7).A(border));
    unit_write_empty(unit, 3);
  } else {
    // Zero ends here too, as the test above asks for values greater than zero.
    IERR = -1;
    ERRRTN("GEND02", 7010, unit, IERR);
    unit_write_empty(unit, 2);
    put(unit, Line().X(7).A("GRAV = ").G(G, 10, 4).A(" GCONS = ").G(GCONS, 10, 4));
    put(unit, Line().X(7).A(" THE PARAMTERS CAN NOT BE NEGATIVE !"));
  }
  NXTCRD();
}

void GEND03(int unit, int& IERR) {
  IERR = 0;
  unit_write_empty(unit, 3);
  put(unit, Line().X(7).A("KAVRIN PRINT SWITCH"));
  put(unit, Line().X(7).A("-------------------"));
  unit_write(unit, "");
  NXTCRD();
  // The items of the card are not decoded; the status is tested right after NXTCRD and so tells
  // whether there was a card to read.
  if (FRDSTA() != 0) {
    IERR = -1;
    ERRRTN("GEND03", 7000, unit, IERR);
  }
  NXTCRD();
}

// A group number other than 1, 2 or 3 passes through with IERR 0 and without a card being read.
void GENDES(int group, std::span<std::string> NAMES, int NA0, std::span<std::int32_t> IWA,
            std::span<std::int32_t> IPTR, std::span<const std::int32_t> IDIM,
            std::span<const std::string> FILES, int unit, int& IERR) {
  IERR = 0;
  int label = 0;
  if (group == 1) {
    label = 1100;
    GEND01(IDIM, FILES, unit, IERR);
    if (IERR == kVersionTooOld) {
      IERR = -10;
      label = 7030;
    }
  } else if (group == 2) {
    label = 1200;
    // With NA0 = 600 this is array 603. SETDEF leaves the offset 3 out, so the array does not
    // exist until group 2 is met.
    const int n603 = NA0 + 3;
    int start = 0;
    DEFAL1(IWA, n603, 2, INSPAR(6), start, label, IERR);
    // Without the array there is no place for G and GCONS, hence -10 and no call of the reader.
    if (IERR != 0) {
      IERR = -10;
      label = 7020;
    } else {
      IPTR[3] = start;
      const f1view<float> rw = real_view(IWA);
      // start is counted from 1, as the view takes it: with start = 501, G is word 501 and GCONS
      // word 502.
      GEND02(NAMES, rw(start), rw(start + 1), unit, IERR);
    }
  } else if (group == 3) {
    label = 1300;
    GEND03(unit, IERR);
  }
  if (IERR != 0) ERRRTN("GENDES", label, unit, IERR);
}

}  // namespace tendra
