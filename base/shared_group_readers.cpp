/*
 * Echoes and decodes two groups of input cards through the card reader's shared current card:
 * NXTCRD moves to a card, the item readers take its items in order, and FRDSTA is tested before
 * the values are used. READA2 passes over one card and reports it as ignored. READ_STORE_VISRESP
 * takes a time-window card in mode 1, then loops over storage cards, each changing a running set
 * of three store flags that is copied to the lines named on that card. A non-blank word other than
 * the storage words ends the loop with its card still current.
 */
#include "base/shared_group_readers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"

namespace tendra {

namespace {

// Blank verdict, so an accepted item is echoed through the same code as a rejected one.
constexpr std::string_view kOk = "                 ";
constexpr std::string_view kInputError = "** ERROR INPUT **";

// Error labels of READ_STORE_VISRESP: the time window, and the storage cards.
constexpr int kLabelTimeWindow = 1000;
constexpr int kLabelStorage = 2000;

std::string_view verdict(bool ok) {
  return ok ? kOk : kInputError;
}

// The line-number loop asks this after a read without error; a non-zero item 2 ends the list, and
// the value just read is not used.
bool end_of_data_set() {
  std::int32_t v = 0;
  FRDGET(2, v);
  return v != 0;
}

}  // namespace

void READA2(PrintSwitchModule module, int unit, int& IERR) {
  IERR = 0;
  const std::string_view title =
      module == PrintSwitchModule::kDynamic ? "MURVAL PRINT SWITCHES" : "LOSTEG PRINT SWITCHES";
  unit_write(unit, "");
  unit_write(unit, "");
  unit_write(unit, Line().X(3).A(title).X(35).A("DATA GROUP A2").str());
  unit_write(unit, "   ---------------------");
  unit_write(unit, "");
  unit_write(unit, "");
  NXTCRD();
  if (FRDSTA() < 0) {
    IERR = -1;
    SKPCRD(1);
  } else {
    unit_write(unit, "   WARNING - PRINT SWITCHes IGNORED");
    unit_write(unit, "");
    unit_write(unit, "");
  }
  NXTCRD();
}

void READ_STORE_VISRESP(int mode, std::span<std::int32_t> ipar, std::span<float> rpar, int& inext,
                        int& rnext, std::span<std::int32_t> flags, int ntline, int unit,
                        int& IERR) {
  IERR = 0;
  // IERR is set before ERRRTN receives it. Flags stored by earlier items stay in the table after a
  // failure.
  const auto error_exit = [&](int label) {
    IERR = -1;
    ERRRTN("READ_STORE_VISRESP", label, unit, IERR);
  };
  const auto echo = [&](const std::string& line) { unit_write(unit, line); };
  // Lines beyond the caller's table do not exist.
  const int nlines = std::clamp<int>(
      ntline, 0, static_cast<int>(std::min<std::size_t>(flags.size() / 3, INT32_MAX)));
  const auto set_line = [&](int line, const std::array<int, 3>& current) {
    for (int k = 0; k < 3; ++k) flags[static_cast<std::size_t>(k) * nlines + line - 1] = current[k];
  };

  echo("");
  echo("");
  echo("   STORE VISUALIZATION RESPONSE");
  echo("   ----------------------------");

  // This set lives across the storage cards. In mode 0 STORE RES-CURV turns {1, 0, 0} into {1, 1,
  // 0} and writes all three to its lines; a later NOSTORE EFF-AX-FORCE then writes {0, 1, 0}.
  // Lines that no card names keep what the caller had in flags.
  std::array<int, 3> current =
      mode == 0 ? std::array<int, 3>{1, 0, 0} : std::array<int, 3>{1, 1, 1};

  if (mode == 1) {
    float start = 0.0f;
    float finish = 1.0e6f;
    float step = 0.0f;
    std::string kind = "VIS";
    NXTCRD();
    FRDRE2(start, finish);
    FRDRE1(step);
    DECC1(kind, 3);
    if (FRDSTA() < 0) return error_exit(kLabelTimeWindow);
    // The four items are judged and echoed before any is rejected, so one run shows each wrong
    // item. Finish may equal start, and a step of 0 passes.
    const bool start_ok = start >= 0.0f;
    const bool finish_ok = finish >= start;
    const bool step_ok = step >= 0.0f;
    const bool kind_ok = kind == "VIS" || kind == "RAF";
    const auto echo_time = [&](std::string_view label, float value, bool ok) {
      echo(Line().X(3).A(label).F(value, 16, 3).X(2).A(verdict(ok)).str());
    };
    echo_time("Start time for response storage. . . : ", start, start_ok);
    echo_time("Finishing time for response storage. : ", finish, finish_ok);
    echo_time("Time step for response storage . . . : ", step, step_ok);
    echo("   Responses for visualization stored on: " + kind + "-FILE  " +
         std::string(verdict(kind_ok)));
    if (!(start_ok && finish_ok && step_ok && kind_ok)) return error_exit(kLabelTimeWindow);
    // Checked before the first write, so a lack of room leaves both arrays and both indices
    // unchanged. Three reals are needed: with 10 elements rnext = 8 fits and 9 does not.
    const bool room = inext >= 1 && static_cast<std::size_t>(inext) <= ipar.size() && rnext >= 1 &&
                      static_cast<std::size_t>(rnext) + 2 <= rpar.size();
    if (!room) return error_exit(kLabelTimeWindow);
    ipar[inext - 1] = kind == "VIS" ? 1 : 2;
    ++inext;
    rpar[rnext - 1] = start;
    rpar[rnext] = finish;
    rpar[rnext + 1] = step;
    rnext += 3;
  }

  for (;;) {
    // Storage card: STORE or NOSTORE, a response keyword, then lines.
    NXTCRD();
    std::string word(7, ' ');
    DECC1(word, 7);
    if (FRDSTA() < 0) return error_exit(kLabelStorage);
    int store = 0;
    if (word.compare(0, 5, "STORE") == 0) {
      store = 1;
    } else if (word == "NOSTORE") {
      store = 0;
    } else if (word[0] != ' ') {
      // IERR is still 0 here; this is the only way out of the loop without an error.
      return;  // the next identifier card
    } else {
      IERR = -1;
    }
    echo("");
    echo("   Specification of storage: " + word + "   " + std::string(verdict(IERR == 0)));
    if (IERR != 0) return error_exit(kLabelStorage);

    std::string keyword(12, ' ');
    DECC1(keyword, 12);
    if (FRDSTA() < 0) return error_exit(kLabelStorage);
    bool keyword_ok = true;
    if (keyword.compare(0, 3, "ALL") == 0) {
      current = {store, store, store};
    } else if (keyword == "EFF-AX-FORCE") {
      current[0] = store;
    } else if (keyword.compare(0, 8, "RES-CURV") == 0) {
      current[1] = store;
    } else if (keyword.compare(0, 11, "LONG-STRESS") == 0) {
      current[2] = store;
    } else {
      keyword_ok = false;
    }
    echo("   Response specification  : " + keyword + "   " + std::string(verdict(keyword_ok)));
    if (!keyword_ok) return error_exit(kLabelStorage);

    std::int32_t text = pack4("");
    int iflag = 0;
    NXTALF(text, iflag);
    if (FRDSTA() < 0) return error_exit(kLabelStorage);
    // With iflag 0 text holds a word, and only ALL is accepted; otherwise the rest of the card is
    // read as line numbers.
    if (iflag == 0) {
      const std::string name = unpack4(text);
      const bool all = name.compare(0, 3, "ALL") == 0;
      echo("   Line specification. . . : " + name + "   " + std::string(verdict(all)));
      if (!all) return error_exit(kLabelStorage);
      for (int line = 1; line <= nlines; ++line) set_line(line, current);
      continue;
    }

    echo("   Line specification. . . :");
    int last = 0;
    bool any_line = false;
    while (CARDBL()) {
      int line = 0;
      FRDIN1(line);
      if (FRDSTA() < 0) return error_exit(kLabelStorage);
      if (end_of_data_set()) break;
      const std::string number = fmt_i(line, 7);
      if (line > nlines) {
        echo("      Line number  . . . . : " + number + "   " + std::string(kInputError));
        echo("      Exceeds maximum number of lines: NTLINE =" + fmt_i(nlines, 7));
        return error_exit(kLabelStorage);
      }
      if (line == 0) {
        echo("      Line number .  . . . : " + number + "   " + std::string(kInputError));
        return error_exit(kLabelStorage);
      }
      if (line > 0) {
        set_line(line, current);
        echo("      Line number .  . . . : " + number + "   " + std::string(kOk));
        last = line;
        any_line = true;
        continue;
      }
      // A range end -L: lines last + 1 to L, after a single line number.
      const std::int64_t to = -static_cast<std::int64_t>(line);
      if (last == 0) {
        echo("      To line number . . . : " + number + "   " + std::string(kInputError));
        return error_exit(kLabelStorage);
      }
      if (to > nlines) {
        echo("      To line number . . . : " + fmt_i(to, 7) + "   " + std::string(kInputError));
        echo("      Exceeds maximum number of lines: NTLINE =" + fmt_i(nlines, 7));
        return error_exit(kLabelStorage);
      }
      for (int l = last + 1; l <= to; ++l) set_line(l, current);
      echo("      To line number . . . : " + fmt_i(to, 7) + "   " + std::string(kOk));
      last = 0;
    }
    if (!any_line) {
      IERR = -1;
      echo("      No lines specified!");
      return error_exit(kLabelStorage);
    }
  }
}

}  // namespace tendra
