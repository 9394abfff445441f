/*
 * Reads the control, restart and static-load groups of a dynamic run's input and sets up the
 * work-array stores that the groups write to. READA1 comes first: it checks the file version,
 * decodes the run code and either defines empty input stores or, for a restart, brings back those
 * of the basis run from its dump. READA3 and READA6 then put their items at the one-based
 * positions IPINT and IPREA in those stores. The readers report through the print unit and IERR,
 * and leave the card reader on a following card or skip ahead with SKPCRD. Two further functions
 * stamp a dump with its model and run, and compare those stamps when a restart uses it.
 */
#include "dynamic_module/input/control_groups.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/input/dynamic_input.h"
#include "fem/stored_system_check.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Lowest version value, as GTINVE returns it, that READA1 accepts. A file at 30100 is refused with
// the notes since 3.0 alone, while one at 20700 gets both lists of notes.
constexpr int kA1VersionAccepted = 30200;
constexpr int kA1VersionOldLayout = 20800;

// The integer and real input stores, then the two tables that give, for each group, the one-based
// position of its words in the matching store.
constexpr int kArrayIinp = 101;
constexpr int kArrayRinp = 102;
constexpr int kArrayGroupInt = 103;
constexpr int kArrayGroupReal = 104;

// The order carries the meaning: DECC2I numbers these codes from -1, so HUXL is -1, DATA 0, ANAL 1
// and REST 2. The texts are looked up with the code plus one, so both lists must stay in step.
constexpr std::array<std::string_view, 4> kRunCodes = {"HUXL", "DATA", "ANAL", "REST"};
constexpr std::array<std::string_view, 4> kRunTexts = {"HUXLAN INTERFACE", "DATA CHECK RUN",
                                                       "ANALYSIS RUN", "RESTART RUN"};
// Numbered from 1, so EIGE is 1, REGU 2 and IRRE 3, and the text index is the code minus one.
constexpr std::array<std::string_view, 3> kAnalysisCodes = {"EIGE", "REGU", "IRRE"};
constexpr std::array<std::string_view, 3> kAnalysisTexts = {
    "EIGENVALUE ANALYSIS", "REGULAR WAVE, TIME DOMAIN", "IRREGULAR WAVE, TIME DOMAIN"};

// Three blanks, the label, then the rest of the line.
Line control_label(std::string_view label) {
  return Line().X(3).A(label);
}

void dynamic_notes_since_27(int unit) {
  const std::string_view lines[] = {
      "Please note the following changes in the MURVAL input file since version 2.7:",
      "",
      "* Data group MURVal CONTrol INFOrmation:",
      "  the run code and the analysis type may be given as texts",
      "  (HUXL, DATA, ANAL, REST and EIGE, REGU, IRRE)",
      "",
      "* Data group IRREgular RESPonse ANALysis:",
      "  the wave and motion indicators take the values",
      "  NONE, OLD, NEW and FILE",
      "",
      "* Data group IRREgular WAVE PROCedure:",
      "  a diffraction option and the name of the transfer-function file are added",
      "",
      "* Data group IRREgular TIME PARAmeters:",
      "  the time increments of the pre-generated series are given in seconds",
      "",
      "* Data groups WAVE, WFMO and LFMO TIME SERIes are new",
      "",
      "* Data group STROke RESPonse STORage is new",
  };
  put(unit, Line().X(53).A("See the User Manual"));
  unit_write(unit, "");
  unit_write(unit, "   WARNING: Changed input file format may cause errors.");
  for (const std::string_view l : lines) unit_write(unit, l.empty() ? "" : "   " + std::string(l));
  unit_write(unit, "");
}

// Printed for every version READA1 refuses as too old. For the oldest ones it follows the list
// since 2.7, so the two lists add up rather than repeat each other.
void dynamic_notes_since_30(int unit) {
  const std::string_view lines[] = {
      "Please note the following changes in the MURVAL input file since version 3.0:",
      "",
      "* Data group IRREgular RESPonse ANALysis:",
      "  the start time of the simulation is given as its own item",
      "",
      "* Data group IRREgular WAVE PROCedure:",
      "  the kinematics procedure codes are renumbered",
      "",
      "* Data group STROke RESPonse STORage:",
      "  the number of lines for the stroke calculation is given",
      "  with the line numbers on the same card",
  };
  put(unit, Line().X(53).A("See the User Manual"));
  unit_write(unit, "");
  unit_write(unit, "   WARNING: Changed input file format may cause errors.");
  for (const std::string_view l : lines) unit_write(unit, l.empty() ? "" : "   " + std::string(l));
  unit_write(unit, "");
}

// The active-files list of a successful A1.
void active_files(std::span<const std::string> files, int name_length, int unit) {
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("ACTIVE FILES"));
  put(unit, Line().X(3).A(std::string(12, '-')));
  struct FileLine {
    std::string_view label;
    int unit;
    std::size_t slot;
  };
  // The slot is the one-based place of the file's name in the caller's list, which is not in the
  // order of the lines printed here. The dump, for example, is the tenth name.
  const FileLine lines[] = {
      {"DIRECT INPUT - UNIT ", INSPAR(1), 1},   {"PRINT FILE   - UNIT ", unit, 2},
      {"IFNINP       - UNIT ", INSPAR(21), 3},  {"IFNSYS       - UNIT ", INSPAR(26), 4},
      {"IFNDMP       - UNIT ", INSPAR(34), 10}, {"IFNIRR       - UNIT ", INSPAR(23), 6},
      {"IFNDYN       - UNIT ", INSPAR(24), 7}};
  for (const FileLine& f : lines) {
    // A list too short to hold the slot gives an empty name, so the unit is still printed.
    const std::string name =
        f.slot <= files.size()
            ? trim_trailing(fixed_width(files[f.slot - 1], static_cast<std::size_t>(name_length)))
            : std::string();
    put(unit, Line().X(3).A(f.label).I(f.unit, 2).A(" - : ").A(name));
  }
}

// Grows array n, shortened by the basis run to its data, back to `reserved`
// words with its data kept and the rest cleared, so that the groups of the
// restart run have the room a new run has. False when the basis run's data
// already fill the reserved words or a service fails.
bool grow_restored_store(std::span<std::int32_t> IWA, int n, int words_per_element, int reserved,
                         int label, int& IERR) {
  const int count = DMSINF(IWA, n, 1);
  // Returning false here leaves IERR at zero. The caller relies on that to tell a store without
  // room from a failed database service.
  if (count < 0 || count >= reserved) return false;
  int pos = 0;
  DMSADR(IWA, n, pos, label, IERR);
  if (IERR != 0) return false;
  const auto from = IWA.begin() + (pos - 1);
  // The data must be copied out before the release, because the array is defined anew under the
  // same number and may land elsewhere in the work array.
  const std::vector<std::int32_t> copy(from, from + count);
  DMSREL(IWA, n, label, IERR);
  if (IERR == 0) DEFAL1(IWA, n, reserved, words_per_element, pos, label, IERR);
  if (IERR != 0) return false;
  // Clearing comes before the copy back: the words past the old data must be zero, and the reverse
  // order would wipe the data just restored.
  clear_words(IWA, pos, reserved);
  std::copy(copy.begin(), copy.end(), IWA.begin() + (pos - 1));
  return true;
}

// Words of the basis run's groups that a restart reads at fixed places:
// the group, then its integer and real words.
struct RestoredGroupWords {
  int group, ints, reals;
};
// The counts are how far a restart reads from the group's start. A time-domain group at integer
// word 10 must have words 10 to 23 in the store.
constexpr RestoredGroupWords kRestoredGroupWords[] = {
    {kDynRegularPrint, 3, 0},  {kDynIrregularResponse, 7, 3}, {kDynIrregularTime, 3, 1},
    {kDynTimeDomain, 14, 14},  {kDynNonlinear, 8, 2},         {kDynEnvelope, 7, 2},
    {kDynStrokeStorage, 4, 3}};

// True when the input stores of the dump hold what a restart reads of
// them: a group table entry (103 integer, 104 real) for every group, each
// a position in its store (0 for a group not given) with the group's words
// after it, and the time-domain procedure of the basis run given.
// Otherwise the damage is reported on `unit` (file_damage_report).
bool restored_input_stores_fit(std::span<const std::int32_t> IWA, int unit) {
  // Positions come from a file and can be near the 32-bit limit, so the sums below are done in 64
  // bits to keep them from overflowing.
  const std::int64_t nint = DMSINF(IWA, kArrayIinp, 1), nreal = DMSINF(IWA, kArrayRinp, 1);
  for (const int n : {kArrayGroupInt, kArrayGroupReal}) {
    // Both tables must be long enough before group_fits runs, since it dereferences the entry of
    // each group without a further test.
    if (!file_array_word(IWA, n, kDynamicGroups, "INPUT GROUP TABLE", unit)) return false;
  }
  const auto group_fits = [&](int table, int g, std::int64_t words, std::int64_t store) {
    const std::int64_t at = *array_word(IWA, table, g);
    // A group of no words of this kind may start just after the store.
    const std::int64_t last = words > 0 ? at + words - 1 : at - 1;
    // With 3 words at position 5 the last word is 7, so a store of 7 words fits and one of 6 does
    // not. With no words, position 8 is still accepted in a store of 7. Zero means a group not
    // given, which is refused for the time-domain group alone.
    if (at >= 0 && last <= store && (at > 0 || g != kDynTimeDomain)) return true;
    file_damage_report(unit, "GROUP " + std::to_string(g) + " AT WORD " + std::to_string(at) +
                                 " OF ARRAY " + std::to_string(table == kArrayGroupInt ? kArrayIinp
                                                                                       : kArrayRinp) +
                                 " OF " + std::to_string(store) + " WORDS");
    return false;
  };
  // First pass: every entry must be a plausible position, whatever its group holds. The second
  // pass then checks the extents of the groups listed above.
  for (int g = 1; g <= kDynamicGroups; ++g) {
    if (!group_fits(kArrayGroupInt, g, 0, nint) || !group_fits(kArrayGroupReal, g, 0, nreal)) {
      return false;
    }
  }
  for (const RestoredGroupWords& w : kRestoredGroupWords) {
    // The integer table decides whether a group was given; one that was not has no words to check.
    if (*array_word(IWA, kArrayGroupInt, w.group) == 0 && w.group != kDynTimeDomain) continue;
    if (!group_fits(kArrayGroupInt, w.group, w.ints, nint) ||
        !group_fits(kArrayGroupReal, w.group, w.reals, nreal)) {
      return false;
    }
  }
  return true;
}

// The restart's database: the basis run's control data from its dump, its
// arrays 11 to 399 and the three highest in primary storage, arrays 101 and
// 102 grown to the reserved length. IPINT is the basis run's integer
// position (its array 101 ends two words after it).
bool restore_dynamic_basis_run(std::span<std::int32_t> IWA, int& IPINT, int& IPREA, int reserved,
                               int unit, int& IERR) {
  constexpr int label = 905;
  DMSRST(IWA, static_cast<int>(IWA.size()), INSPAR(34), INSPAR(3), unit, label, IERR);
  if (IERR != 0) {
    // A failed restore is reported as file damage only when the dump lacks its control data. Other
    // failures keep just the status from DMSRST.
    if (!dms_control_data_on_file(INSPAR(34), INSPAR(3))) {
      file_damage_report(unit, "NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START");
    }
    return false;
  }
  if (!dms_arrays_on_file(IWA, INSPAR(34))) {
    file_damage_report(unit, "ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)");
    IERR = -1;
    return false;
  }
  // The three highest arrays in use, within the restored table.
  const int na = std::min(INGET1(IWA, 6, 6), DMSHDR(IWA, 1));
  DMSFET(IWA, 11, -std::min(399, DMSHDR(IWA, 1)), 0, 0, 0, label, IERR);
  // Starting no lower than 400 avoids fetching again what the range above brought in. With na at
  // 450 this fetches 448 to 450, with 401 it fetches 400 and 401, and below 400 nothing.
  for (int n = std::max(400, na - 2); IERR == 0 && n <= na; ++n) {
    DMSFET(IWA, n, 0, 0, 0, 0, label, IERR);
  }
  if (IERR != 0) return false;
  // The basis run's system and input stores are checked whole before the
  // restart takes a count or position from them.
  if (!stored_system_fits(IWA, unit) || !restored_input_stores_fit(IWA, unit)) {
    IERR = -1;
    return false;
  }
  const int nint = DMSINF(IWA, kArrayIinp, 1);
  const int nreal = DMSINF(IWA, kArrayRinp, 1);
  // At least three integer words are needed because the position set below is the count minus two
  // and must be 1 or more.
  if (nint < 3 || nreal < 0 ||
      !grow_restored_store(IWA, kArrayIinp, INSPAR(5), reserved, label, IERR) ||
      !grow_restored_store(IWA, kArrayRinp, INSPAR(6), reserved, label, IERR)) {
    // IERR still zero means that a store was too short or had no room to grow, so the space
    // message is given. Otherwise a service failed and its own status stands.
    if (IERR == 0) {
      dynamic_input::reserved_space_message(nint, nreal + 1, unit);
      IERR = -1;
    }
    return false;
  }
  // The counts were taken before the stores grew, so they still mark the end of the basis run's
  // data. With 103 integer words IPINT becomes 101, the first of the last three; IPREA is the
  // first free real word.
  IPINT = nint - 2;
  IPREA = nreal + 1;
  // The first integer word is the run code. The dump holds the basis run's own, so it is set to 2,
  // the code for a restart.
  PUTIN1(IWA, kArrayIinp, 1, 2);
  return true;
}

// Items on the current card: runs of non-blank columns.
int card_item_count() {
  // An item is counted at its first column, when a non-blank follows a blank or the card's start.
  // "REST  IRRE AB" gives 3. It looks at the current card, so it has to run before the next one is
  // read.
  int items = 0;
  bool in_item = false;
  for (int col = 1; col <= kCardColumns; ++col) {
    const bool blank = card_char(col) == ' ';
    if (!blank && !in_item) ++items;
    in_item = !blank;
  }
  return items;
}

// A1's data card: run code, analysis type and five identifiers, echoed. The
// card reader's verdict and the legality of both codes come back.
struct A1Card {
  // The two flags are kept apart because READA1 treats them differently: an illegal code is passed
  // to ERRRTN with label 902, while an undecodable card only sets the status.
  int run_code = 0;
  int analysis = 0;
  int items = 0;
  bool undecodable = false;
  bool illegal = false;
};

A1Card read_a1_card(IdentificationList ids, int run_time, int run_date, int unit) {
  A1Card c;
  NXTCRD();
  std::string run_text(4, ' ');
  std::string analysis_text(4, ' ');
  DECC2I(c.run_code, run_text, kRunCodes, -1, 2);
  DECC2I(c.analysis, analysis_text, kAnalysisCodes, 1, 3);
  // The card fills identifiers 0, 1, 3, 4 and 5. Number 2 is not on the card and is blanked below,
  // and 8 and 9 take the date and time of the run.
  const std::size_t fields[] = {0, 1, 3, 4, 5};
  for (const std::size_t f : fields) {
    std::string id(6, ' ');
    DECC1(id, 6);
    ids[f] = id;
  }
  ids[2] = std::string(6, ' ');
  ids[8] = Line().I(run_date, 6).str();
  ids[9] = Line().I(run_time, 6).str();
  for (const std::size_t f : {std::size_t{8}, std::size_t{9}}) {
    // The integers are right-justified with leading blanks, which are turned into zeros to keep
    // six digits: a time of 93005 becomes "093005".
    std::replace(ids[f].begin(), ids[f].end(), ' ', '0');
  }
  c.undecodable = dynamic_input::card_failed();
  c.items = card_item_count();

  // These tests also guard the text look-ups below, since DECC2I hands back out-of-range codes: a
  // number as it was typed, or one below the range for an unknown text.
  const bool run_ok = c.run_code >= -1 && c.run_code <= 2;
  const bool analysis_ok = c.analysis >= 1 && c.analysis <= 3;
  c.illegal = !run_ok || !analysis_ok;
  unit_write(unit, "");
  put(unit,
      control_label("CODE FOR RUN TYPE ..................: ")
          .A(run_text)
          .X(2)
          .A(run_ok ? kRunTexts[static_cast<std::size_t>(c.run_code + 1)] : kDynamicErrorMark));
  put(unit, control_label("TYPE OF ANALYSIS ...................: ")
                .A(analysis_text)
                .X(2)
                .A(analysis_ok ? kAnalysisTexts[static_cast<std::size_t>(c.analysis - 1)]
                               : kDynamicErrorMark));
  put(unit, control_label("RISER IDENTIFIER ...................: ").X(2).A(ids[0]));
  put(unit, control_label("ENVIRONMENT IDENTIFIER..............: ").X(2).A(ids[1]));
  put(unit, control_label("STATIC CONDITION IDENTIFIER.........: ").X(2).A(ids[3]));
  put(unit, control_label("DATA SET IDENTIFIER FOR FILE IFNIRR : ").X(2).A(ids[4]));
  put(unit, control_label("DATA SET IDENTIFIER FOR THIS RUN....: ").X(2).A(ids[5]));
  put(unit, control_label("IDENTIFICATION DATE AND TIME .......: ").X(2).A(ids[8]).X(2).A(ids[9]));
  return c;
}

}  // namespace

// Decodes one item that may be either a number from first to last or one of the legal texts, where
// legal[k] stands for first + k. It peeks at the item to see which kind it is, then decodes it
// properly from the same position. A bad value lowers the reader's status by one and is reported
// if a message unit is set.
void DECC2I(int& code, std::string& text, std::span<const std::string_view> legal, int first,
            int last) {
  std::int32_t status = 0;
  std::int32_t message_unit = 0;
  std::int32_t position = 0;
  FRDGET(1, status);
  FRDGET(4, message_unit);
  FRDGET(6, position);
  // The look-ahead decodes a text item; it must neither report nor move on.
  FRDSET(4, 0);
  std::int32_t word = 0;
  int alpha = 0;
  NXTALF(word, alpha);
  // Status, message unit and position all go back to what they were, so the trial leaves no trace
  // and the real decoding starts at the same item.
  FRDSET(1, status);
  FRDSET(4, message_unit);
  FRDSET(6, position);
  text.resize(4, ' ');
  const auto lower_status = [] {
    std::int32_t s = 0;
    FRDGET(1, s);
    FRDSET(1, s - 1);
  };
  // The item could not be taken as text, so it is treated as a number.
  if (alpha != 0) {
    int value = code;
    int flag = 0;
    NXTITM(flag);
    FRDSET(6, position);
    // Without an item to read as a number, code and text keep what the caller passed in.
    if (flag != 1) return;
    FRDIN1(value);
    code = value;
    // The echo text is held to four characters, and a longer number keeps its last four.
    text = Line().I(value, 4).str();
    if (text.size() > 4) text = text.substr(text.size() - 4);
    // The illegal number has already been stored in code, so the caller can echo it and must check
    // the range itself.
    if (value < first || value > last) {
      lower_status();
      if (message_unit != 0) {
        // A negative message unit stands for the same unit number, so its sign is dropped before
        // writing.
        const int mu = message_unit < 0 ? -message_unit : message_unit;
        unit_write(mu, Line().A("*** ERROR in ").A("DECC2I").A(" ***").str());
        unit_write(mu, Line().A("    ILLEGAL input value ").I(value, 6).str());
        unit_write(mu, Line().A("    Legal range is ").I(first, 6).A(" - ").I(last, 6).str());
      }
    }
    return;
  }
  std::string item(4, ' ');
  DECC1(item, 4);
  text = item;
  for (std::size_t k = 0; k < legal.size(); ++k) {
    // The legal text is padded to the four characters of the item, so only a full match counts.
    // REST is at k = 3, which with first = -1 gives code 2.
    if (fixed_width(legal[k], 4) == item) {
      code = first + static_cast<int>(k);
      return;
    }
  }
  // One below the range marks an unknown text: -2 for the run code and 0 for the analysis type.
  code = first - 1;
  lower_status();
  if (message_unit != 0) {
    const int mu = message_unit < 0 ? -message_unit : message_unit;
    unit_write(mu, Line().A("*** ERROR in ").A("DECC2I").A(" ***").str());
    unit_write(
        mu, Line().A("    Input value ").A(item).A(" not found in array of legal values:").str());
    Line l;
    for (const std::string_view t : legal) l.A(fixed_width(t, 4)).A(" ");
    unit_write(mu, l.str());
  }
}

// Reads group A1, starting on the identifier card and going on to three title cards and the data
// card. On success IPINT and IPREA are the positions for the groups that follow. IERR is -6 for a
// version too old, and otherwise nonzero for a bad card or a failed store or restore.
void READA1(std::span<std::int32_t> IWA, int ngroups, int& IPINT, int& IPREA,
            IdentificationList ids, int reserved, int run_time, int run_date,
            std::span<const std::string> files, int name_length, int unit, int& IERR) {
  IERR = 0;
  // The version item follows the three keyword words of the identifier card.
  std::string version_text = "****    ";
  DECC1(version_text, 8);
  std::array<std::string, 3> titles;
  for (std::string& t : titles) {
    NXTCRD();
    t.assign(60, ' ');
    for (int c = 1; c <= 60; ++c) t[static_cast<std::size_t>(c - 1)] = card_char(c);
  }
  int ignored = 0;
  PRBOX3({titles[0], titles[1], titles[2]}, unit, ignored);
  dynamic_input::heading(unit, "MURVAL CONTROL INFORMATION", "DATA GROUP A1");

  const auto refuse = [&](int status, int label) {
    IERR = status;
    ERRRTN("READA1", label, unit, IERR);
  };
  int version = 0;
  int vstat = 0;
  GTINVE(trim_trailing(version_text), version, unit, vstat);
  if (vstat != 0) {
    refuse(-1, 902);
    // Each refusal ends with SKPCRD(0) and a return, whereas the accepted path moves on by one
    // card at the end.
    SKPCRD(0);
    return;
  }
  if (version < kA1VersionAccepted) {
    put(unit, control_label("INPUT FILE VERSION .................: ")
                  .A(version_text)
                  .X(2)
                  .A("PLEASE UPDATE YOUR INPUT"));
    unit_write(unit, "");
    if (version < kA1VersionOldLayout) dynamic_notes_since_27(unit);
    dynamic_notes_since_30(unit);
    refuse(-6, 906);
    SKPCRD(0);
    return;
  }
  put(unit, control_label("INPUT FILE VERSION .................: ").A(version_text));

  const A1Card card = read_a1_card(ids, run_time, run_date, unit);
  // The illegal codes are tested first, so a card that is both illegal and undecodable still gets
  // its error message.
  if (card.illegal) {
    refuse(-1, 902);
    SKPCRD(0);
    return;
  }
  if (card.undecodable) {
    IERR = -1;
    SKPCRD(0);
    return;
  }
  active_files(files, name_length, unit);

  if (card.run_code == 2) {
    // From here the run's arrays are the basis run's: damage found in them
    // is its dump's.
    if (files.size() >= 10) {
      // The tenth name is the dump's, the one listed as IFNDMP. The watch must be set before the
      // restore, so that damage met while restoring is put down to that file.
      file_damage_watch(trim_trailing(fixed_width(files[9], static_cast<std::size_t>(name_length))));
    }
    if (!restore_dynamic_basis_run(IWA, IPINT, IPREA, reserved, unit, IERR)) {
      // A false return must not reach the caller as success, so a status left at zero is turned
      // into -1.
      if (IERR == 0) IERR = -1;
      ERRRTN("READA1", 905, unit, IERR);
      SKPCRD(0);
      return;
    }
  } else {
    if (!define_input_stores(IWA, {kArrayGroupInt, kArrayGroupReal, kArrayIinp, kArrayRinp},
                             ngroups, reserved, IERR)) {
      ERRRTN("READA1", 903, unit, IERR);
      SKPCRD(0);
      return;
    }
    const ArrayViews views(IWA);
    // The control group's words are the first of the stores, where the
    // group table says they start (the readers of later modules look them
    // up there).
    views.ints(kArrayGroupInt)[0] = IPINT;
    views.ints(kArrayGroupReal)[0] = IPREA;
    const std::span<std::int32_t> iinp = views.ints(kArrayIinp);
    // Positions are one-based, hence the minus one. With IPINT at 1 the three items fill words 1
    // to 3 and IPINT becomes 4; IPREA stays, as this group has no real words.
    iinp[static_cast<std::size_t>(IPINT - 1)] = card.run_code;
    iinp[static_cast<std::size_t>(IPINT)] = card.analysis;
    iinp[static_cast<std::size_t>(IPINT + 1)] = card.items;
    IPINT += 3;
  }
  NXTCRD();
}

// Reads group A3 and checks that the basis run named on the card is the one in the identification
// record passed in. IPINT is taken by value, so the three words stored do not move the caller's
// position.
void READA3(std::span<std::int32_t> IINP, int IPINT, std::span<const std::string> record, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "RESTART PARAMETERS MURVAL", "DATA GROUP A3");
  NXTCRD();
  int steps = 1;
  int change = 0;
  int ratio = 1;
  std::string basis(6, ' ');
  FRDIN2(steps, change);
  DECC1(basis, 6);
  FRDIN1(ratio);
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(0);
    return;
  }
  put(unit, control_label("NO OF ADDITIONAL TIME STEPS ........: ").I(steps, 6));
  std::string_view change_text;
  // A ratio of 2 or more means a new time step, which forces the integration parameters to change:
  // change 0 with ratio 2 is stored as 1. A change other than 0 or 1 is an error.
  if (change == 0 && ratio < 2) {
    change_text = " - NO ";
  } else if (change == 0) {
    change = 1;
    change_text = " - YES DUE TO CHANGE IN TIME STEP";
  } else if (change == 1) {
    change_text = " - YES ";
  } else {
    change_text = kDynamicErrorMarkShort;
    IERR = -1;
  }
  put(unit,
      control_label("CHANGE IN INTEGRATION PARAMETERS ? .: ").I(change, 6).X(2).A(change_text));
  std::string_view ratio_text = " - NO CHANGE ";
  if (ratio > 1) ratio_text = " - CHANGE IN TIME STEP";
  if (ratio < 1) {
    ratio_text = kDynamicErrorMarkShort;
    IERR = -1;
  }
  put(unit, control_label("RATIO OF BASIS TO PRESENT TIME STEP : ").I(ratio, 6).X(2).A(ratio_text));
  put(unit, control_label("IDENTIFIER OF BASIS RUN ............: ").X(2).A(basis));
  // The sixth entry is the data set identifier that A1 stores for its own run. A shorter record
  // compares as blanks.
  const std::string on_file = record.size() > 5 ? fixed_width(record[5], 6) : std::string(6, ' ');
  if (on_file != basis) {
    put(unit, control_label("IDENTIFIER READ FROM FILE ..........: ").X(2).A(on_file));
    // The mismatch has its own status, -3, but does not replace an earlier error.
    if (IERR == 0) IERR = -3;
  }
  // Room is asked for only after all checks have passed, so a refused group writes nothing to the
  // store.
  if (IERR == 0 && !dynamic_input::store_room(IINP, IPINT, 3, {}, 1, 0, unit)) IERR = -1;
  if (IERR == 0) {
    IINP[static_cast<std::size_t>(IPINT - 1)] = steps;
    IINP[static_cast<std::size_t>(IPINT)] = change;
    IINP[static_cast<std::size_t>(IPINT + 1)] = ratio;
  } else {
    ERRRTN("READA3", 902, unit, IERR);
  }
  NXTCRD();
}

// Picks the run's identifier, date and time, the entries read_a1_card fills at 5, 8 and 9. Missing
// entries become six blanks, so stamping and comparing use the same form.
std::array<std::string, 3> dump_run_identification(std::span<const std::string> ids) {
  std::array<std::string, 3> run;
  const std::size_t fields[] = {5, 8, 9};
  for (std::size_t k = 0; k < 3; ++k) {
    run[k] = fields[k] < ids.size() ? fixed_width(ids[fields[k]], 6) : std::string(6, ' ');
  }
  return run;
}

// The model stamp goes first, and if it fails its status is returned and the run stamp is not
// attempted. Zero means that both were written.
int stamp_dynamic_dump(std::span<const std::string> ids) {
  const int st = dms_stamp_from_model(INSPAR(21), INSPAR(3), INSPAR(34), INSPAR(3));
  if (st != 0) return st;
  return dms_stamp_run(INSPAR(34), INSPAR(3), dump_run_identification(ids));
}

// Accepts the dump unless a stamp contradicts it, testing the model first and then the run. A
// stamp or fingerprint that cannot be had counts as no objection, so an unstamped dump passes.
bool restart_dump_of_basis_run(std::span<const std::string> basis, int unit) {
  const std::string dump = dynamic_run_file_name(10);
  const std::optional<std::uint64_t> stamp = dms_model_stamp(INSPAR(34), INSPAR(3));
  // The model database is read for its fingerprint only when the dump has a stamp to compare it
  // with.
  const std::optional<std::uint64_t> model =
      stamp ? dms_model_fingerprint(INSPAR(21), INSPAR(3)) : std::nullopt;
  if (stamp && model && *stamp != *model) {
    put(unit, Line()
                  .X(3)
                  .A("DUMP ")
                  .A(dump)
                  .A(" BELONGS TO ANOTHER MODEL THAN THE MODEL DATABASE ")
                  .A(dynamic_run_file_name(3)));
    put(unit, Line().X(3).A("MODEL FINGERPRINT OF THE DUMP ...........: ").A(dms_fingerprint_text(*stamp)));
    put(unit, Line().X(3).A("MODEL FINGERPRINT OF THE MODEL DATABASE .: ").A(dms_fingerprint_text(*model)));
    return false;
  }
  const std::optional<std::array<std::string, 3>> run = dms_run_stamp(INSPAR(34), INSPAR(3));
  const std::array<std::string, 3> wanted = dump_run_identification(basis);
  // All three fields must agree, so a rerun under the same identifier is told apart by its date or
  // time.
  if (!run || *run == wanted) return true;
  const auto text = [](const std::array<std::string, 3>& r) {
    return r[0] + "  DATE " + r[1] + "  TIME " + r[2];
  };
  put(unit, Line()
                .X(3)
                .A("DUMP ")
                .A(dump)
                .A(" IS NOT THE BASIS RUN'S OF THE DYNAMIC RESULT FILE ")
                .A(dynamic_run_file_name(7)));
  put(unit, Line().X(3).A("RUN OF THE DUMP ..........................: ").A(text(*run)));
  put(unit, Line().X(3).A("BASIS RUN OF GROUP A3 ON THE RESULT FILE .: ").A(text(wanted)));
  return false;
}

// Stores three scaling factors at IPREA and moves it on by three. Only a readflag of 1 reads a
// card; otherwise the factors stay 1 and the card reader is not moved.
void READA6(std::span<float> RINP, int& IPREA, int readflag, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "STATIC LOAD CONDITION", "DATA GROUP A6");
  float volume = 1.0F;
  float nodal = 1.0F;
  float current = 1.0F;
  if (readflag == 1) {
    NXTCRD();
    FRDRE3(volume, nodal, current);
    if (dynamic_input::card_failed()) {
      IERR = -1;
      SKPCRD(0);
      return;
    }
    const auto unused_factor = [&](std::string_view name, float value) {
      // The exact comparison works because 1 is represented exactly in a float, so the default and
      // a typed 1 both pass without a warning.
      if (value == 1.0F) return;
      put(unit, Line().A("*** Warning from ").A("READA6").A(" ***"));
      put(unit, Line().A("    Scaling factor ").A(name).A(" =").G(value, 12, 4));
      put(unit, Line().A("    is not applied in the present version"));
    };
    unused_factor("SCALVF", volume);
    unused_factor("SCALCF", current);
  }
  put(unit, control_label("SCALING FACTOR FOR VOLUME LOADS      (-) : ").F(volume, 12, 4));
  put(unit, control_label("SCALING FACTOR FOR NODAL FORCES      (-) : ").F(nodal, 12, 4));
  put(unit, control_label("SCALING FACTOR FOR CURRENT FORCES    (-) : ").F(current, 12, 4));
  // The check comes before any write and IPREA moves only after it, so on failure both the store
  // and the position are unchanged.
  if (!dynamic_input::store_room({}, 1, 0, RINP, IPREA, 3, unit)) {
    IERR = -1;
    if (readflag == 1) NXTCRD();
    return;
  }
  RINP[static_cast<std::size_t>(IPREA - 1)] = volume;
  RINP[static_cast<std::size_t>(IPREA)] = nodal;
  RINP[static_cast<std::size_t>(IPREA + 1)] = current;
  IPREA += 3;
  if (readflag == 1) NXTCRD();
}

}  // namespace tendra
