/*
 * Fetches one answer at a time and sorts it into plain answers, empty lines, comments and
 * commands, which the caller tells apart by a code. MACANS leads: it picks the unit from the
 * switches, reads through MACRLN, passes commands to MACCMD and refreshes the caller's switch
 * copy. IDCHK and MACERR serve replayed answers, the first comparing identifiers and the second
 * asking the user what to do after a mismatch. The switch block and the macro state are shared by
 * all of them, so a command can change what the next call reads from.
 */
#include "base/answer_input.h"

#include <algorithm>
#include <array>

#include "base/dialogue_access.h"
#include "base/dialogue_switches.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/line_splitting.h"
#include "base/macro_commands.h"
#include "base/units.h"

namespace tendra {

using namespace dlg;

namespace {

constexpr int kMaxEndsInARow = 20;

std::string_view head(std::string_view text, int n) {
  // Without the lower clamp a negative n would convert to a huge size and return the whole text
  // instead of none.
  return text.substr(0, static_cast<std::size_t>(std::clamp<int>(n, 0, text.size())));
}

}  // namespace

int dialogue_read_unit(int unit) {
  return unit == 0 ? kUnitStdin : unit;
}

int dialogue_write_unit(int unit) {
  return unit == 0 ? kUnitStdout : unit;
}

// The copy is a snapshot: it goes stale as soon as a switch changes, so it is taken after the
// commands and closings that change them.
void MACSWT(SwitchCopy& sw) {
  sw.IWAIT = ipar(kSwitchWait);
  sw.IDISP = ipar(kSwitchDisplay);
  sw.IFILE = ipar(kSwitchFile);
  sw.IRESU = ipar(kSwitchResult);
  sw.pair56 = {ipar(kSwitchMessageUnit), ipar(kSwitchPairSecond)};
  sw.IBATCH = ipar(kSwitchBatch);
  sw.MACLEV = ipar(kSwitchMacroLevel);
  sw.IMACIN = ipar(kSwitchMacroIn);
  sw.IMACOUT = ipar(kSwitchMacroOut);
  sw.LUNIN = ipar(kSwitchTermIn);
  sw.LUNOUT = ipar(kSwitchTermOut);
}

void MACRLN(int unit, std::string& line, int& end_flag) {
  if (ipar(kSwitchSilent) == 1) return;
  end_flag = 0;
  std::fill(line.begin(), line.end(), ' ');
  std::string record;
  const int ios = unit_read(dialogue_read_unit(unit), record);
  // One counter serves every unit, so a good read anywhere starts the count again.
  int& ends = macro_state().end_of_input_count;
  if (ios == 0) {
    ends = 0;
    if (!record.empty() && record.back() == '\r') record.pop_back();
    record.copy(line.data(), std::min(record.size(), line.size()));
    return;
  }
  end_flag = ios == kIoEnd ? 1 : -ios;
  // A read error repeats as surely as an end of file does, so both count:
  // otherwise a broken terminal would be asked forever.
  if (++ends > kMaxEndsInARow) {
    unit_write(kUnitStdout, "");
    unit_write(kUnitStdout, "");
    unit_write(kUnitStdout, "     Program terminated by routine MACRLN");
    unit_write(kUnitStdout, "");
    stop_run(kDialogueStopExit);
  }
}

void MACWRT(std::string_view identifier, int unit, std::string_view text) {
  const int lunout = ipar(kSwitchTermOut);
  if (ipar(kSwitchSilent) == 1 && (unit == ipar(kSwitchTermIn) || unit == lunout)) return;
  std::size_t last = text.size();
  while (last > 0 && (text[last - 1] == ' ' || text[last - 1] == '\0')) --last;
  std::string out = last == 0 ? std::string(" ") : std::string(text.substr(0, last));
  // Trimming lets a blank-padded identifier such as "CLEAR   " compare equal to the short literals
  // below.
  const std::string id = trim_trailing(identifier);
  if (id == "CLEAR") return;
  if (unit == lunout && id == "$") out.push_back(' ');
  // The console mapping comes last: the tests above compare raw switch numbers, where 0 is still
  // 0.
  unit_write(dialogue_write_unit(unit), out);
}

// Loops until a record arrives, then tests it in a fixed order: command first, then empty line,
// plain answer or comment. The unit is chosen once at entry, so a command that opens or closes a
// macro file affects the next call and not this one.
void MACANS(int terminal, std::string& question, std::string& line, int N, int& code,
            SwitchCopy& sw, int& recording_unit, int& IERR) {
  IERR = 0;
  code = kAnswerRead;
  const int lunin = ipar(kSwitchTermIn);
  const int reading =
      (terminal != 1 && ipar(kSwitchMacroIn) == 1) ? level_unit(ipar(kSwitchMacroLevel)) : lunin;
  const char prompt_char = reading == lunin ? ':' : '>';
  int nq = std::min<int>(75, question.size());
  int nsq = 0;
  SQZBLK(question, nq, nsq);
  // Later steps use N as a length within line, so it must not exceed the buffer or be negative.
  N = std::clamp<int>(N, 0, line.size());

  // Runs one command line; its source unit lets BACK recognise its own line.
  const auto command = [&](std::string_view text) {
    macro_state().command_unit = reading;
    // These outputs of MACCMD are dropped; the caller gets the switches from finish instead.
    int ifile = 0, iresu = 0;
    std::array<int, 2> pair{};
    MACCMD(text, ifile, iresu, pair, code, IERR);
    macro_state().command_unit = 0;
  };

  // Must run after a command, since that may have opened or closed the recording file and so
  // changed the unit to report.
  const auto finish = [&] {
    MACSWT(sw);
    recording_unit =
        ipar(kSwitchMacroOut) == 1 ? level_unit(ipar(kSwitchMacroLevel)) : ipar(kSwitchTermOut);
  };

  for (;;) {
    // Starts at 0 because MACRLN leaves it alone in the silent state; the loop then ends and the
    // old content of line is taken as the answer.
    int end = 0;
    MACRLN(reading, line, end);
    if (end == 0 && reading != lunin) {
      const std::string_view look = head(line, N);
      const auto amp = look.find('&');
      const auto apo = look.find('\'');
      const int i = amp == std::string_view::npos ? 0 : static_cast<int>(amp) + 1;
      const int j = apo == std::string_view::npos ? 0 : static_cast<int>(apo) + 1;
      // An "&" counts when no apostrophe comes before it or when it follows the first one. For "12
      // &", i is 4 and j is 0, so the next record overwrites the line from column 4, the "&"
      // included. Only one record is joined: an "&" in it stays as text.
      if (i > j) {
        std::string rest(line.size() - static_cast<std::size_t>(i - 1), ' ');
        MACRLN(reading, rest, end);
        line.replace(static_cast<std::size_t>(i - 1), rest.size(), rest);
      }
    }
    if (end == 0) break;

    if (ipar(kSwitchMacroLevel) >= 1 && ipar(kSwitchMacroIn) == 1) {
      // The end of a replayed file acts as CLOSE: repeat it or leave it.
      command("CLOSE");
      finish();
      return;
    }
    if (ipar(kSwitchMacroLevel) == 0 && ipar(kSwitchBatch) >= 1) {
      // code still says kAnswerRead here and sw is not refreshed, so the caller has to test IERR
      // first.
      IERR = -1;
      if (ipar(kSwitchBatch) > 1) MACSTP();
      return;
    }
    std::fill(line.begin(), line.end(), ' ');
    // An interactive user is asked again without limit here; it is the counter in MACRLN that
    // finally ends the run.
    dlg::prompt(" " + question.substr(0, nsq) + " " + prompt_char);
  }

  // A command is recognised and read on the whole line: the caller's answer
  // width N (six characters at some prompts) must not cut its file name.
  const std::size_t first = line.find_first_not_of(' ');
  if (first != std::string::npos && line[first] == '@') {
    int n = static_cast<int>(line.size());
    int ns = 0;
    SQZBLK(line, n, ns);
    // After the squeeze the "@" is expected in the first column and is blanked, so MACCMD gets the
    // command words alone.
    line[0] = ' ';
    command(line);
    finish();
    return;
  }
  if (head(line, N).find('@') != std::string_view::npos) {
    // An answer holding "@" is squeezed all the same.
    int n = N;
    int ns = 0;
    SQZBLK(line, n, ns);
  }

  std::array<std::string, 4> items;
  int n = N;
  int nitems = 0;
  SPLITC(line, n, items, 50, nitems, 4);
  // The count is tested first, so items[0] is looked at only when there is an item.
  if (nitems == 0 || items[0][0] != '\'') {
    code = nitems == 0 ? kAnswerEmpty : kAnswerRead;
    finish();
    return;
  }

  // A comment line.
  code = 1;
  const int m = std::min(N, 77);
  if (ipar(kSwitchMacroOut) == 1) {
    MACWRT(" ", level_unit(ipar(kSwitchMacroLevel)), " " + std::string(head(line, m)));
  } else if (ipar(kSwitchMacroIn) != 0) {
    // A comment starting with two apostrophes, or whose second item starts with one, is replayed
    // without being shown.
    const bool hidden = items[0][1] == '\'' || (nitems >= 2 && items[1][0] == '\'');
    if (!hidden) {
      int p1 = 0, p2 = 0;
      FNDCHR(line, N, '\'', p1, p2);
      say(" " + std::string(head(line, p2 > 0 ? p2 - 1 : m - 1)));
    }
  }
  finish();
}

void IDCHK(int split, std::string_view macro_ident, std::string_view question, int& match) {
  const int k = ipar(kSwitchIdentWords);
  if (k <= 0) {
    match = 1;
    return;
  }
  match = 0;
  MacroState& st = macro_state();
  if (split == 1) {
    int n = static_cast<int>(macro_ident.size());
    SPLITC(macro_ident, n, st.ident_words, 8, st.ident_word_count, 5);
  }
  // Neither side is compared beyond the words it has. An identifier without words leaves match at
  // 0, and so does a question with fewer than w words.
  const int w = std::min(st.ident_word_count, k);
  if (w <= 0) return;
  std::array<std::string, 5> qwords;
  int nq = 0;
  int n = static_cast<int>(question.size());
  SPLITC(question, n, qwords, 8, nq, 5);
  if (nq < w) return;

  // Numbers written without their leading zero still match: ".5" and "0.5",
  // "-.5" and "-0.5".
  const auto normalise = [](std::string& word, const std::string& other) {
    if (word[0] == '.' && other[0] == '0') {
      word = "0" + word;
    } else if (word.compare(0, 2, "-.") == 0 && other.compare(0, 2, "-0") == 0) {
      word = "-0." + word.substr(2);
    }
    word.resize(8, ' ');
  };
  match = 1;
  for (int i = 0; i < w; ++i) {
    std::string mw = st.ident_words[i];
    std::string qw = qwords[i];
    mw.resize(8, ' ');
    qw.resize(8, ' ');
    if (trim_trailing(mw) == "*") continue;
    // A missing zero shows within the first two characters (".5" against "0."), so equal starts
    // need no repair. The repair runs in both directions because either word may be the one
    // without the zero.
    if (mw.compare(0, 2, qw, 0, 2) != 0) {
      normalise(mw, qw);
      normalise(qw, mw);
    }
    UPCSTR(mw, 8);
    UPCSTR(qw, 8);
    // Stopping at the first blank of the macro word is what permits abbreviations: "LOA" matches
    // "LOAD", while "LOADS" fails on its fifth character against a blank.
    for (int c = 0; c < 8 && mw[c] != ' '; ++c) {
      if (mw[c] != qw[c]) {
        match = 0;
        return;
      }
    }
  }
}

void MACERR(int kind, std::string& line, std::string_view question, int& code, SwitchCopy& sw,
            int& IERR) {
  IERR = 0;
  int n = static_cast<int>(line.size());
  int ns = 0;
  SQZBLK(line, n, ns);
  for (;;) {
    const int level = ipar(kSwitchMacroLevel);
    say("");
    if (level > 0) say(" *** MACRO file error              ***");
    say(kind == 1 ? " *** Identifiers are not identical ***"
                  : " *** Wrong input                   ***");
    say("");
    if (level > 0) say(" Input is read from file : " + trim_trailing(macro_level(level).name));
    say("");
    if (kind == 1) {
      const int last = LASTNB(question, static_cast<int>(question.size()));
      say(" Expected identifier   : " + std::string(head(question, last)));
    }
    if (level > 0) say(" Read from macro file  : " + line.substr(0, static_cast<std::size_t>(ns)));

    if (ipar(kSwitchBatch) == 1) {
      IERR = -1;
      MACEND();
      // Copied after MACEND, so the caller sees level 0 and both macro switches off.
      MACSWT(sw);
      return;
    }
    if (ipar(kSwitchBatch) >= 2) {
      IERR = -1;
      MACSTP();
    }
    say("");
    say("I->   Alternatives");
    say("I");
    say("I       R = Read this parameter from keyboard");
    say("I       I = Ignore this line from macro file");
    say("I       S = Stop reading from macro file");
    if (kind == 1) say("I       A = Accept this input");
    say("I");
    prompt("I->  Select option :");
    std::string reply(80, ' ');
    int end = 0;
    MACRLN(ipar(kSwitchTermIn), reply, end);
    UPCSTR(reply, 80);
    // The reply is always 80 characters, padded by MACRLN, so an empty line gives a blank here. A
    // letter that is not offered, such as A when kind is not 1, matches no case and the whole
    // message is shown again.
    const char c = reply[0];
    if (c == 'A' && kind == 1) {
      code = kErrorAccept;
      break;
    }
    if (c == 'I') {
      code = kErrorIgnore;
      break;
    }
    if (c == 'S') {
      code = kErrorStopped;
      MACEND();
      break;
    }
    if (c == 'R') {
      code = kErrorTerminal;
      // Only a replayed file is stepped back: the file being recorded would
      // lose its last record at the next write.
      if (level > 0 && ipar(kSwitchMacroIn) == 1) unit_backspace(level_unit(level));
      break;
    }
  }
  // Comes last because the S choice has changed the switches through MACEND.
  MACSWT(sw);
}

void MACEND() {
  const bool recording = ipar(kSwitchMacroOut) == 1;
  for (int level = ipar(kSwitchMacroLevel); level >= 1; --level) {
    const int unit = level_unit(level);
    // A level without a valid unit has nothing to close but is still reported and counted down, so
    // the loop ends at level 0.
    if (unit >= 1) unit_close(unit);
    say_closed("File", level, recording);
    put(kSwitchMacroLevel, level - 1);
  }
  put(kSwitchMacroIn, 0);
  put(kSwitchMacroOut, 0);
}

void MACSTP() {
  stop_run(kDialogueStopExit);
}

}  // namespace tendra
