#include "base/macro_commands.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/answer_input.h"
#include "base/dialogue_access.h"
#include "base/dialogue_switches.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/line_splitting.h"
#include "base/units.h"

extern char** environ;

namespace tendra {

using namespace dlg;

namespace {

constexpr int kItems = 5;
constexpr int kItemLength = 50;
constexpr int kListPage = 20;
constexpr int kMessageUnitsTried = 20;

struct ShellHooks {
  TerminalCheck terminal_check = nullptr;  // nullptr: isatty(0)
};

ShellHooks& hooks() {
  static ShellHooks h;
  return h;
}

const char* const kHelpLines[] = {
    " @ HELP              Writes a list of all macro system commands",
    " @ CREATE file   or",
    " @ OPEN file",
    "        Opens the given file for writing. All questions and answers",
    "        until @ CLOSE is given will be written to",
    "        the macro file. If the command is given a second time before",
    "        @ CLOSE, \" @ DO file\" is stored in the macro file.",
    " @ CLOSE             The command closes the macro file.",
    " @ DO  file  <n>     Input is read from given file n times. n may be omitted.",
    " @ LIST  file        The contents of the file is listed.",
    " @ SPAWN or PAUSE    The program is set in a \"waiting condition\". A new process",
    "        is created. This means that all operating system commands can be given.",
    " @ WAIT ON/OFF       Changes the program switch IWAIT to 1/0 respectively.",
    " @ DISPLAY ON/OFF    Changes the program switch IDISP to 1/0 respectively.",
    " @ RANGE   ON/OFF    Changes the program switch IRCK to 1/0 respectively.",
    " @ BATCH   ON/OFF    Changes the program switch IBATCH to 1/0 respectively.",
    " @ FILE <ifile>      Changes the program switch IFILE. Allowable range is 0-5.",
    " @ RESULT <iresu>    Changes the program switch IRESU. Allowable range is 0-5.",
    " @ IDENT  <nwck>     Max. number of ident. words in use. Allowa. range is 0-5.",
    " @ STATUS            Lists the values of the macro parameters.",
    " @ BACK              Backspace macro file",
    " @ MSG_F file        Set file for printing message. @MSG_F close  will close file",
    " @ MSG   message     Print message to file (defined by MSG_F)",
    " *                   Marks that this parameter shall be read from terminal.",
};

enum class Command {
  kHelp,
  kOpen,
  kClose,
  kDo,
  kList,
  kIdent,
  kSpawn,
  kWait,
  kDisplay,
  kFile,
  kResult,
  kRange,
  kBatch,
  kStatus,
  kBack,
  kMsgFile,
  kMsg
};

std::string upper(std::string text) {
  UPCSTR(text, static_cast<int>(text.size()));
  return text;
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

Command select(const std::string& word) {
  const auto starts = [&](std::string_view p) { return word.starts_with(p); };
  if (starts("H")) return Command::kHelp;
  if (starts("O") || starts("CR")) return Command::kOpen;
  if (starts("CL")) return Command::kClose;
  if (starts("DO")) return Command::kDo;
  if (starts("L")) return Command::kList;
  if (starts("I")) return Command::kIdent;
  if (starts("SP") || starts("PA")) return Command::kSpawn;
  if (starts("W")) return Command::kWait;
  if (starts("DI")) return Command::kDisplay;
  if (starts("F")) return Command::kFile;
  if (starts("RE")) return Command::kResult;
  if (starts("RA")) return Command::kRange;
  if (starts("BAT")) return Command::kBatch;
  if (starts("ST")) return Command::kStatus;
  if (starts("BAC")) return Command::kBack;
  if (word == "MSG_F") return Command::kMsgFile;
  if (word == "MSG") return Command::kMsg;
  return Command::kHelp;
}

// Name of a macro file from a command item: without "." it is upper-cased
// and gets the default extension.
std::string macro_file_name(std::string item, bool upper_case) {
  int n = static_cast<int>(item.size());
  int ns = 0;
  SQZBLK(item, n, ns);
  std::string name = item.substr(0, static_cast<std::size_t>(ns));
  if (name.find('.') == std::string::npos) return upper(name) + ".MAC";
  return upper_case ? upper(name) : name;
}

enum class FileKind { kAbsent, kOrdinary, kOther };

// Devices, pipes and directories are never read or written as macro or
// message files: reading one could block or never end.
FileKind file_kind(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return errno == ENOENT ? FileKind::kAbsent : FileKind::kOther;
  return S_ISREG(st.st_mode) ? FileKind::kOrdinary : FileKind::kOther;
}

// Opens a macro-file unit; a unit that is a console unit or already holds a
// file is not taken over.
int open_macro_unit(int unit, const std::string& name, int status) {
  if (unit < 1 || unit_connected(unit)) return kIoAlreadyConnected;
  UnitOpen how;
  how.status = status;
  return unit_open(unit, name, how);
}

// "Press <return>" pause of LIST and HELP; only an empty line ends it.
void pause_for_return() {
  for (;;) {
    prompt(" Press <return> to continue :");
    std::string reply(80, ' ');
    int end = 1;
    MACRLN(ipar(kSwitchTermIn), reply, end);
    int n = 80;
    int ns = 0;
    SQZBLK(reply, n, ns);
    if (ns == 0) return;
    say(" ** Not possible to give macro command here ***");
  }
}

void run_status() {
  const std::string rule = " " + std::string(78, '-');
  const auto on_off = [](bool on) { return on ? "ON" : "OFF"; };
  say(rule);
  say(std::string(" WAIT    is ") + on_off(ipar(kSwitchWait) == 1));
  say(std::string(" DISPLAY is ") + on_off(ipar(kSwitchDisplay) == 1));
  say(std::string(" RANGE   is ") + on_off(ipar(kSwitchRangeCheck) == 1));
  say(std::string(" BATCH   is ") + on_off(ipar(kSwitchBatch) > 0));
  say(Line().A(" IFILE  =").I(ipar(kSwitchFile), 3).str());
  say(Line().A(" IRESU  =").I(ipar(kSwitchResult), 3).str());
  say(Line().A(" IDENT  =").I(ipar(kSwitchIdentWords), 3).str());
  const int level = ipar(kSwitchMacroLevel);
  const auto level_line = [&] {
    say(Line()
            .A(" The program operates at macro level :")
            .I(level, 3)
            .A("  unit :")
            .I(level_unit(level), 3)
            .str());
  };
  if (ipar(kSwitchMacroIn) == 1) {
    level_line();
    say(" Input is read from file : " + trim_trailing(macro_level(level).name));
  }
  if (ipar(kSwitchMacroOut) == 1) {
    level_line();
    say(" Output is written to file : " + trim_trailing(macro_level(level).name));
  }
  say(rule);
}

void run_help() {
  MACWRT("CLEAR", ipar(kSwitchTermOut), "");
  for (const char* text : kHelpLines) say(std::string(" ") + text);
  if (ipar(kSwitchBatch) == 0) pause_for_return();
  MACWRT("CLEAR", ipar(kSwitchTermOut), "");
}

void run_list(const std::string& item, int& code, int& IERR) {
  if (ipar(kSwitchMacroIn) == 1 || ipar(kSwitchMacroOut) == 1) return;
  if (trim_trailing(item).empty()) {
    say(" Command has no meaning. See @ HELP");
    return;
  }
  const std::string name = macro_file_name(item, false);
  const int unit = ipar(kSwitchMacroUnit);
  const int ios =
      file_kind(name) == FileKind::kOrdinary ? open_macro_unit(unit, name, kOpenReadOnly) : ENOENT;
  if (ios != 0) {
    IERR = -1;
    say(" Not possible to open file : " + padded(name, 50));
    return;
  }
  MACWRT("CLEAR", ipar(kSwitchTermOut), "");
  say(" " + std::string(78, '-'));
  int shown = 0;
  bool stopped = false;
  for (;;) {
    std::string record(80, ' ');
    int end = 1;  // stays set when nothing can be read (silent state)
    MACRLN(unit, record, end);
    if (end != 0) break;
    say(" " + record);
    if (++shown < kListPage) continue;
    shown = 0;
    if (ipar(kSwitchBatch) > 0) continue;
    prompt(" S to stop listing :");
    std::string reply(80, ' ');
    int reply_end = 1;
    MACRLN(ipar(kSwitchTermIn), reply, reply_end);
    if (reply[0] == 'S' || reply[0] == 's') {
      stopped = true;
      break;
    }
  }
  if (!stopped && shown > 4 && ipar(kSwitchBatch) == 0) pause_for_return();
  unit_close(unit);
  code = 2;
}

void run_do(std::string item, bool has_count, const std::string& count_item, int& IERR) {
  UPCSTR(item, static_cast<int>(item.size()));
  const int level = ipar(kSwitchMacroLevel);
  if (level >= ipar(kSwitchMaxLevel) || ipar(kSwitchMacroOut) == 1) return;
  if (trim_trailing(item).empty()) {
    say(" Command has no meaning. See @ HELP");
    return;
  }
  // An unreadable count (decoder status 1) leaves the start value: one pass.
  int count = 1;
  if (has_count) {
    std::string text = count_item;
    float r = 0.0f;
    int status = 0;
    DECNUM(r, count, text, kItemLength, status);
    if (status < 0) return;
  }
  if (count <= 0) return;
  const std::string name = macro_file_name(item, true);
  const int unit = level_unit(level + 1);
  const int ios =
      file_kind(name) == FileKind::kOrdinary ? open_macro_unit(unit, name, kOpenReadOnly) : ENOENT;
  if (ios == 0) {
    put(kSwitchMacroLevel, level + 1);
    MacroLevel& entry = macro_level(level + 1);
    entry.name = name;
    entry.requested = count;
    entry.remaining = count;
    put(kSwitchMacroIn, 1);
    return;
  }
  IERR = -1;
  say(" Not possible to open file : " + name);
  MACEND();
  if (ipar(kSwitchBatch) == 1) MACSTP();
}

void run_close(int& code) {
  const int level = ipar(kSwitchMacroLevel);
  if (level == 0) return;
  const int unit = level_unit(level);
  const bool recording = ipar(kSwitchMacroOut) == 1;
  MacroLevel& entry = macro_level(level);
  if (!recording) {
    if (--entry.remaining > 0) {
      unit_rewind(unit);
      return;
    }
  } else {
    MACWRT(" ", unit, " @ CLOSE");
  }
  unit_close(unit);
  say_closed("Macro file", level, recording);
  put(kSwitchMacroLevel, level - 1);
  if (level - 1 == 0) {
    put(kSwitchMacroOut, 0);
    put(kSwitchMacroIn, 0);
    code = ipar(kSwitchDisplay) != 0 ? 1 : 2;
  }
}

void run_open(std::string item, int& IERR) {
  UPCSTR(item, static_cast<int>(item.size()));
  const int level = ipar(kSwitchMacroLevel);
  const bool blank = trim_trailing(item).empty();
  const std::string name = blank ? std::string() : macro_file_name(item, true);
  if (blank || ipar(kSwitchMacroIn) == 1 || level >= ipar(kSwitchMaxLevel)) {
    say(" Not possible to open file : " + name);
    IERR = -1;
    return;
  }
  if (ipar(kSwitchMacroOut) == 1) MACWRT(" ", level_unit(level), " @ DO " + padded(name, 50));
  int status = kOpenNew;
  const FileKind kind = file_kind(name);
  if (kind == FileKind::kOrdinary) {
    for (;;) {
      say(" ");
      say(" Warning, macro file " + name + " exists");
      prompt(" OK to overwrite? (N) : ");
      std::string reply(1, ' ');
      int end = 1;
      MACRLN(ipar(kSwitchTermIn), reply, end);
      say(" ");
      const char c = reply[0];
      if (c == 'Y' || c == 'y') {
        status = kOpenOld;
        break;
      }
      if (c == ' ' || c == 'N' || c == 'n') {
        say(" Macro file " + name + " has NOT been opened");
        say(" ");
        return;
      }
    }
  }
  const int ios =
      kind == FileKind::kOther ? ENOENT : open_macro_unit(level_unit(level + 1), name, status);
  if (ios != 0) {
    IERR = -1;
    say(" Not possible to open macro file : " + name);
    return;
  }
  put(kSwitchMacroLevel, level + 1);
  put(kSwitchMacroOut, 1);
  MacroLevel& entry = macro_level(level + 1);
  entry.name = name;
  entry.requested = 0;
  entry.remaining = 0;
  // The answers that follow are typed for the recording, not for a "*".
  macro_state().forced_terminal = false;
}

void run_back() {
  const int level = ipar(kSwitchMacroLevel);
  if (level <= 0 || ipar(kSwitchMacroOut) == 1) return;
  const int unit = ipar(kSwitchMacroIn) == 1 ? level_unit(level) : ipar(kSwitchTermIn);
  // A BACK read from the replayed file itself would step back onto its own
  // line and read it again for ever; there it does nothing.
  if (macro_state().command_unit == unit) return;
  unit_backspace(dialogue_read_unit(unit));
}

void run_msg(std::string_view line) {
  std::string text(line.substr(0, std::min<std::size_t>(line.size(), 80)));
  text.resize(80, ' ');
  int n = 80;
  int ns = 0;
  SQZBLK(text, n, ns);
  const std::string message = text.substr(4, static_cast<std::size_t>(std::max(ns, 5) - 4));
  int unit = ipar(kSwitchTermOut);
  if (ipar(kSwitchMsgFile) > 0) {
    unit = ipar(kSwitchMsgFileUnit);
  } else if (ipar(kSwitchMessageUnit) > 0 && unit_connected(ipar(kSwitchMessageUnit))) {
    unit = ipar(kSwitchMessageUnit);
  }
  unit_write(dialogue_write_unit(unit), " " + message);
}

void run_msg_file(const std::string& item, const std::string& mode_item) {
  const std::string name = trim_trailing(item);
  if (upper(name) == "CLOSE") {
    if (ipar(kSwitchMsgFile) == 2) unit_close(ipar(kSwitchMsgFileUnit));
    put(kSwitchMsgFile, 0);
    return;
  }
  if (ipar(kSwitchMsgFile) != 0 || name.empty()) return;
  const NameInquiry q = unit_inquire_name(name);
  if (q.exists && q.unit != 0) {
    put(kSwitchMsgFileUnit, q.unit);
    put(kSwitchMsgFile, 1);
    return;
  }
  const FileKind kind = file_kind(name);
  if (kind == FileKind::kOther) {
    say(" ** MSG_F: not an ordinary file : " + name);
    return;
  }
  const bool replace = upper(trim_trailing(mode_item)) == "REPLACE";
  const int first = ipar(kSwitchMsgFileUnit);
  for (int unit = first; unit < first + kMessageUnitsTried; ++unit) {
    if (unit_connected(unit)) continue;
    UnitOpen how;
    how.status = kOpenUnknown;
    if (unit < 1 || unit_open(unit, name, how) != 0) return;
    // An existing message file is continued, not overwritten, unless the
    // command says REPLACE.
    if (kind == FileKind::kOrdinary && !replace) {
      for (std::string skipped; unit_read(unit, skipped) == 0;) {
      }
    }
    put(kSwitchMsgFileUnit, unit);
    put(kSwitchMsgFile, 2);
    return;
  }
}

bool default_terminal_check() {
  return ::isatty(0) == 1;
}

// Starts "ksh" directly (no command interpreter between) and waits for it.
// Interrupts typed at the terminal are meant for the shell, so the program
// ignores them while it waits; the shell gets the default handling back.
int run_shell() {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  char shell[] = "ksh";
  char* argv[] = {shell, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, shell, nullptr, &attr, argv, environ);
  if (rc == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  posix_spawnattr_destroy(&attr);
  return rc;
}

}  // namespace

void set_terminal_check(TerminalCheck check) {
  hooks().terminal_check = check;
}

bool input_is_terminal() {
  const TerminalCheck check = hooks().terminal_check;
  return check ? check() : default_terminal_check();
}

void MACSPN(int unit) {
  const int out = dialogue_write_unit(unit);
  if (ipar(kSwitchBatch) > 0 || !input_is_terminal()) {
    MACWRT(" ", unit, " ** SPAWN/PAUSE: no shell in batch mode or without a terminal **");
    return;
  }
  unit_write(out, "");
  unit_write(out, " Return to the program by typing  \"exit\"");
  unit_write(out, "");
  units_flush_all();
  if (run_shell() != 0) {
    unit_write(out, " ** SPAWN/PAUSE: the shell ksh could not be started **");
    return;
  }
  unit_write(out, "");
  unit_write(out, "   W E L C O M E   B A C K !");
  unit_write(out, "");
}

void MACCMD(std::string_view line, int& IFILE, int& IRESU, std::array<int, 2>& pair56, int& code,
            int& IERR) {
  const auto apo = line.find('\'');
  const std::string_view part = apo != std::string_view::npos
                                    ? line.substr(0, apo)
                                    : line.substr(0, std::min<std::size_t>(line.size(), 70));
  const std::string shown(part.substr(0, std::min<std::size_t>(part.size(), 77)));
  std::array<std::string, kItems> items;
  int n = static_cast<int>(part.size());
  int nitems = 0;
  SPLITC(part, n, items, kItemLength, nitems, kItems);
  for (int i = nitems; i < kItems; ++i) items[i].assign(kItemLength, ' ');

  if (ipar(kSwitchMacroIn) == 1 && ipar(kSwitchDisplay) == 1 && ipar(kSwitchBatch) == 0) {
    say(" @ " + shown);
  }
  const auto record = [&] {
    if (ipar(kSwitchMacroOut) == 1) {
      MACWRT(" ", level_unit(ipar(kSwitchMacroLevel)), " @ " + shown);
    }
  };
  const auto on_off = [&](int number) {
    put(number, upper(trim_trailing(items[1])) == "OFF" ? 0 : 1);
    record();
  };
  const auto counted = [&](int number) {
    const std::string value = trim_trailing(items[1]);
    int v = ipar(number);
    if (value == "+") {
      ++v;
    } else if (value == "-") {
      --v;
    } else {
      std::string text = items[1];
      float r = 0.0f;
      int status = 0;
      DECNUM(r, v, text, kItemLength, status);
      if (status != 0) {
        IERR = status;
        record();
        return;
      }
    }
    put(number, std::clamp(v, 0, 5));
    record();
  };

  code = 1;
  UPCSTR(items[0], kItemLength);
  switch (select(trim_trailing(items[0]))) {
    case Command::kHelp:
      run_help();
      break;
    case Command::kOpen:
      run_open(items[1], IERR);
      break;
    case Command::kClose:
      run_close(code);
      break;
    case Command::kDo:
      run_do(items[1], nitems >= 3, items[2], IERR);
      break;
    case Command::kList:
      run_list(items[1], code, IERR);
      break;
    case Command::kIdent:
      counted(kSwitchIdentWords);
      break;
    case Command::kSpawn:
      MACSPN(ipar(kSwitchTermOut));
      code = 2;
      break;
    case Command::kWait:
      on_off(kSwitchWait);
      break;
    case Command::kDisplay:
      on_off(kSwitchDisplay);
      break;
    case Command::kFile:
      counted(kSwitchFile);
      break;
    case Command::kResult:
      counted(kSwitchResult);
      break;
    case Command::kRange:
      on_off(kSwitchRangeCheck);
      break;
    case Command::kBatch:
      on_off(kSwitchBatch);
      break;
    case Command::kStatus:
      run_status();
      break;
    case Command::kBack:
      run_back();
      break;
    case Command::kMsgFile:
      record();
      run_msg_file(items[1], items[2]);
      break;
    case Command::kMsg:
      record();
      run_msg(line);
      break;
  }

  if (ipar(kSwitchBatch) == 2 && IERR < 0) MACSTP();
  hand_back(IFILE, IRESU, pair56);
}

}  // namespace tendra
