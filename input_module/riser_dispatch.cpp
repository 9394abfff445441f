/*
 * Routes one riser-system data group to its reader and enforces the order of the groups. Group 11
 * reserves 32 array numbers from NEXT and files the riser type, the matching group of 12 to 16
 * defines control array S+1, and groups 18 to 20, 22 and 24 then reach their words through that
 * block. RiserState carries the progress between calls, while the type is read back from array S
 * on each call. A group that breaks the order is refused and its cards are skipped; a reader's own
 * failure is reported with a label that tells the step.
 */
#include "input_module/riser_dispatch.h"

#include <string_view>

#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "input_module/attachment_groups.h"
#include "input_module/group_reader_support.h"
#include "input_module/line_groups.h"
#include "input_module/main_line_groups.h"
#include "input_module/riser_groups.h"
#include "input_module/topology_groups.h"

namespace tendra {

namespace {

using group_input::put;

// The type code that RISD01 files for the text AR; the other four riser types get 1 to 4.
constexpr int kTypeAR = 5;
// Covers S to S+31. The winch group uses S+31, so an array at S+32 would collide with the next
// number handed out from NEXT.
constexpr int kSystemBlock = 32;

// A refused group: its lines between three blank lines, then its cards are
// skipped up to the next identifier card.
void refuse(int unit, std::initializer_list<Line> lines) {
  unit_write_empty(unit, 3);
  for (const Line& l : lines) put(unit, l);
  unit_write_empty(unit, 3);
  SKPCRD(0);
}

// A refusal that fails the group: reported under RISDES with its label first.
void refuse_with_status(int label, int unit, int& IERR, std::initializer_list<Line> lines) {
  // Set before the call, because ERRRTN is handed IERR as the status to report.
  IERR = -1;
  ERRRTN("RISDES", label, unit, IERR);
  refuse(unit, lines);
}

std::string_view group_title(int group) {
  switch (group) {
    case 18:
      return " (LOCAL LINE AXIS DEFINITION)";
    case 19:
      return " (ELASTIC CONTACT SURFACE)";
    case 20:
      return " (VESSEL CONTACT SURFACE)";
    case 22:
      return " (MAIN RISER LINE)";
    case 23:
      return " (PIPE-IN-PIPE )";
    case 24:
      return " (WINCH SPECIFICATION)";
    default:
      return "";
  }
}

// Groups 18 to 20 and 22 to 24 also end here when no system block exists, because the type is then
// 0.
void refuse_not_ar(int group, int label, int unit, int& IERR) {
  // Groups 19 and 20 carry the title of group 18 and groups 18 to 20 and 23
  // end their last line without a full stop.
  const std::string_view title = group <= 20 ? group_title(18) : group_title(group);
  const std::string_view stop = group <= 20 || group == 23 ? "" : ".";
  refuse_with_status(label, unit, IERR,
                     {Line().X(3).A("THE CARD GROUP").I(group, 3).A(title),
                      Line().X(3).A("IS ONLY DEFINED FOR AR-SYSTEMS"),
                      Line().X(3).A("CARD GROUP").I(group, 3).A(" IS THEREFORE SKIPPED").A(stop)});
}

void refuse_repeated(int group, int label, int unit, int& IERR) {
  refuse_with_status(
      label, unit, IERR,
      {Line().X(3).A("THE CARD GROUP").I(group, 3).A(group_title(group)),
       Line().X(3).A("IS READ BEFORE FOR THE RISER"),
       Line().X(3).A("THE LAST CARD GROUP").I(group, 3).A(" IS THEREFORE SKIPPED.")});
}

// A group that needs the AR control array, read before group 16. The user's
// data would be missing from the database, so the group fails.
void refuse_before_type_group(int group, int label, int unit, int& IERR) {
  refuse(unit, {Line().X(3).A(" CARD GROUP").I(group, 3).A(" IS TRIED READ BEFORE CARD"),
                Line().A(" GROUP 16, (SINGLE RISER AR)"),
                Line().A(" CARD GROUP").I(group, 3).A(" IS THEREFORE SKIPPED.")});
  IERR = -1;
  ERRRTN("RISDES", label, unit, IERR);
}

}  // namespace

void RISDES(int group, std::span<std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::string> RISIDS, int MAXVES, std::span<std::string> VESREF,
            RiserState& state, std::span<std::int32_t> A605, std::span<std::int32_t> A606,
            std::span<std::int32_t> A607, std::span<std::int32_t> A608,
            std::span<std::int32_t> A609, std::span<std::int32_t> A617,
            std::span<std::int32_t> A618, std::span<std::int32_t> A619, int& NEXT,
            std::span<const std::string> UNITS, std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  const int NWI = INSPAR(5);
  const int NWR = INSPAR(6);
  const int S = A605[0];
  const int S22 = A605[1];
  const f1view<std::int32_t> iw = int_view(IWA);
  // Type 0 stands for no system block or an undefined array S. It matches no wanted type below, so
  // groups that depend on the type are refused.
  const int type = S > 0 && DMSINF(IWA, S, 3) > 0 ? INGET1(IWA, S, 1) : 0;
  const auto too_many = [&] {
    refuse_with_status(7100, unit, IERR,
                       {Line().X(3).A(" Too many riser systems given."),
                        Line().X(3).A(" Only one system is allowed per input file.")});
  };

  if (group == 11) {
    if (state.complete) return too_many();
    // With NEXT at 100, S becomes 100, S22 becomes 122 and the next free number is 132.
    const int s = NEXT;
    NEXT += kSystemBlock;
    A605[0] = s;
    A605[1] = s + 22;
    // Opens the way for one type group and lets groups 18, 19, 20 and 24 be given once for the new
    // system.
    state.type_flag = 0;
    state.once = {};
    int p = 0;
    DEFAL1(IWA, s, 1, NWI, p, 1100, IERR);
    if (IERR != 0) {
      IERR = -10;
      ERRRTN("RISDES", 1100, unit, IERR);
      return;
    }
    RISD01(iw(p), RISIDS[0], RISIDS[1], unit, IERR);
    if (IERR != 0) ERRRTN("RISDES", 1100, unit, IERR);
    return;
  }

  if (group >= 12 && group <= 16) {
    int label = 100 * group;
    if (state.complete) return too_many();
    // Flag 1 means that no group 11 came first, as 1 is also the initial value, or that a type
    // group was already tried after it.
    if (state.type_flag == 1) {
      refuse(unit, {Line().X(3).A(" CARD GROUP").I(group, 2).A(" IS TRIED READ BEFORE CARD"),
                    Line().X(3).A(" GROUP 11, (NEW SINGLE RISER)"),
                    Line().X(3).A(" CARD GROUP ").I(group, 2).A(" IS THEREFORE SKIPPED.")});
      // The user's system data would be missing from a database marked usable.
      IERR = -1;
      ERRRTN("RISDES", label, unit, IERR);
      return;
    }
    // Set before the type check, so a type group that fails below still uses up its one try;
    // another one needs a new group 11.
    state.type_flag = 1;
    // Groups 12 to 15 ask for types 1 to 4, for example group 14 for type 3.
    const int wanted = group == 16 ? kTypeAR : group - 11;
    if (type != wanted) {
      refuse_with_status(7200, unit, IERR,
                         {Line().X(3).A(" THE CARD GROUP IDENTIFIER IS NOT CONSISTENT TO THE"),
                          Line().X(3).A(" RISER TYPE DEFINED IN CARD GROUP 11, (NEW SINGLE RISER)"),
                          Line().X(3).A(" CARD GROUP ").I(group, 2).A(" IS THEREFORE SKIPPED.")});
      return;
    }
    int p = 0;
    // The AR array is longer because later groups use it: word 12 receives the count of main riser
    // lines and word 13 the count of winches.
    DEFAL1(IWA, S + 1, group == 16 ? 13 : 2, NWI, p, label, IERR);
    if (IERR != 0) {
      IERR = -10;
      ERRRTN("RISDES", label, unit, IERR);
      return;
    }
    // Tells a reader's failure from a definition failure: for group 13 the labels are 1310 and
    // 1300.
    label += 10;
    switch (group) {
      case 12:
        RISD02(iw(p), iw(p + 1), IDIM, S, S22, VESREF, IWA, unit, IERR);
        break;
      case 13:
        RISD03(iw(p), iw(p + 1), IDIM, S, S22, VESREF, IWA, unit, IERR);
        break;
      case 14:
        RISD04(iw(p), iw(p + 1), IDIM, S, S22, VESREF, IWA, unit, IERR);
        break;
      case 15:
        RISD05(iw(p), iw(p + 1), IDIM, S, S22, IWA, unit, IERR);
        break;
      default:
        RISD06(iw(p), iw(p + 1), iw(p + 6), iw(p + 7), iw(p + 9), IDIM, iw(p + 10), MAXVES, VESREF,
               S, S22, IWA, unit, IERR);
        break;
    }
    if (IERR != 0) {
      ERRRTN("RISDES", label, unit, IERR);
      return;
    }
    // Reached only without an error. From here on, groups 11 to 16 are refused with label 7100.
    state.complete = true;
    return;
  }

  // Groups 17 and 21 are read without a look at the system's type or state, so they may come
  // before group 11.
  if (group == 17) {
    RISD07(A601[0], IDIM, IDIM[3], NEXT, A606, A607, IWA, unit, IERR);
    if (IERR != 0) ERRRTN("RISDES", 1700, unit, IERR);
    return;
  }

  if (group == 18 || group == 19 || group == 20 || group == 24) {
    // Index into both the once flags and the label table: a repeated group 19 has slot 1 and is
    // reported with label 7400.
    const int slot = group == 24 ? 3 : group - 18;
    const int label = 100 * group;
    // After group 11 the type may already be AR while S+1 is still undefined, so the type test
    // alone would let the group through too early.
    if (state.type_flag == 0) return refuse_before_type_group(group, label, unit, IERR);
    if (type != kTypeAR) {
      return refuse_not_ar(group, group == 24 ? 7650 : 7300, unit, IERR);
    }
    if (state.once[static_cast<std::size_t>(slot)] != 0) {
      constexpr int labels[] = {7350, 7400, 7450, 7651};
      return refuse_repeated(group, labels[slot], unit, IERR);
    }
    // Marked before the reader runs, so a group that fails in its reader still counts as read for
    // this system.
    state.once[static_cast<std::size_t>(slot)] = 1;
    int p = 0;
    // p is the position of word 1 of S+1, hence p + 2 is word 3. Each reader is handed its own
    // words of the control array by reference.
    if (!group_input::locate_array(IWA, S + 1, p, label)) {
      IERR = -1;
    } else if (group == 18) {
      RISD08(iw(p + 2), S, S22, IWA, unit, IERR);
    } else if (group == 19) {
      RISD09(iw(p + 3), iw(p + 4), iw(p + 5), S, IWA, unit, IERR);
    } else if (group == 20) {
      RISD10(iw(p + 8), S, S22, IWA, unit, IERR);
    } else {
      RISD14(iw(p + 12), S, S22, IWA, unit, IERR);
    }
    if (IERR != 0) ERRRTN("RISDES", label, unit, IERR);
    return;
  }

  if (group == 21) {
    RISD11(A601[0], IDIM, NEXT, A606, A607, A601[3], A608, A609, UNITS, IWA, unit, IERR);
    if (IERR != 0) ERRRTN("RISDES", 2100, unit, IERR);
    return;
  }

  if (group == 22) {
    if (type != kTypeAR) return refuse_not_ar(group, 7550, unit, IERR);
    // The count of main riser lines goes to the AR control array, which
    // group 16 defines.
    if (state.type_flag == 0) return refuse_before_type_group(group, 2200, unit, IERR);
    int p20 = 0;
    int p30 = 0;
    int label = 100;
    // Group 22 may be repeated. The first one defines both arrays and clears them; later ones must
    // find them uncleared, since they hold the main riser lines read so far.
    if (DMSINF(IWA, S + 20, 3) < 1) {
      DEFAL1(IWA, S + 20, 1010, NWI, p20, label, IERR);
      if (IERR == 0) {
        clear_words(IWA, p20, 1010);
        label = 200;
        DEFAL1(IWA, S + 30, 20, NWR, p30, label, IERR);
        if (IERR == 0) clear_words(IWA, p30, 20);
      }
    } else {
      label = 400;
      if (!group_input::locate_array(IWA, S + 20, p20, 300) ||
          !group_input::locate_array(IWA, S + 30, p30, 400)) {
        IERR = -1;
      }
    }
    if (IERR != 0) {
      IERR = -10;
      ERRRTN("RISDES", label, unit, IERR);
      return;
    }
    std::int32_t nmrl = 0;
    // p20 is one-based, hence the - 1. The lengths must agree with the limits 5 and 200 passed on:
    // 5 x 202 = 1010 integers and 5 x 4 = 20 reals.
    RISD12(IWA.subspan(static_cast<std::size_t>(p20 - 1), 1010),
           std::span<float>(&real_view(IWA)(p30), 20), 5, 200, nmrl, unit, IERR);
    if (IERR != 0) {
      ERRRTN("RISDES", 2200, unit, IERR);
      return;
    }
    // Word 12 is updated only after RISD12 succeeds, so a refused main riser line leaves the
    // earlier count in place.
    int p1 = 0;
    if (!group_input::locate_array(IWA, S + 1, p1, 2200)) {
      IERR = -10;
      ERRRTN("RISDES", 2200, unit, IERR);
      return;
    }
    iw(p1 + 11) = nmrl;
    return;
  }

  if (group == 23) {
    if (type != kTypeAR) return refuse_not_ar(group, 7652, unit, IERR);
    // Entries are filed in arrays 617 to 619 rather than in the system block, so S+1 is not needed
    // and the group may stand between groups 11 and 16.
    RISD13(A601[7], IDIM[7], NEXT, A617, A618, A619, IWA, unit, IERR);
    if (IERR != 0) ERRRTN("RISDES", 2300, unit, IERR);
    return;
  }

  // Numbers 25 to 30 bear no group; the table never yields them.
}

}  // namespace tendra
