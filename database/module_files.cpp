#include "database/module_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/key_results.h"
#include "base/units.h"
#include "database/raf_file.h"
#include "database/time_series.h"

namespace tendra {

namespace {

constexpr int kMaxTimeSeriesBase = 246;

// What a blank name does in a module's sequence.
enum class Blank {
  kOpen,         // handed to the opener like any other name
  kMessage,      // not opened; a message names the missing output
  kEndSequence,  // not opened; a message, and the sequence ends here
};

struct Step {
  int slot;
  int status;
  Blank blank = Blank::kOpen;
  std::string_view message = {};  // what stands after the blank-name heading on the terminal
};

struct Module {
  std::string_view name;
  std::vector<Step> steps;
  bool key_results = false;  // slot 12 made from the print-file name
  bool time_series = false;  // slot 13 likewise
};

constexpr std::string_view kNoIrr = "no output from IFNIRR available";

const std::vector<Module>& modules() {
  static const std::vector<Module> table = {
      {"KAVRIN", {{1, kOpenReadOnly}, {2, kOpenUnknown}, {3, kOpenUnknown}}},
      {"LOSTEG",
       {{1, kOpenReadOnly},
        {2, kOpenUnknown},
        {3, kOpenReadOnly},
        {4, kOpenUnknown},
        {9, kOpenUnknown},
        {5, kOpenUnknown}},
       true},
      {"MURVAL",
       {{1, kOpenReadOnly},
        {2, kOpenUnknown},
        {3, kOpenReadOnly},
        {4, kOpenReadOnly},
        {10, kOpenUnknown},
        {6, kOpenUnknown, Blank::kMessage, kNoIrr},
        {7, kOpenUnknown}},
       true},
      {"PELTOS",
       {{1, kOpenReadOnly},
        {2, kOpenUnknown},
        {4, kOpenReadOnly},
        {11, kOpenUnknown, Blank::kEndSequence, "no output from IFNVIV available"}}},
      {"PESKAR",
       {{1, kOpenReadOnly},
        {2, kOpenUnknown},
        {5, kOpenUnknown, Blank::kMessage, "no output from IFNSTA available"},
        {6, kOpenUnknown, Blank::kMessage, kNoIrr},
        {7, kOpenUnknown, Blank::kMessage, "no output from IFNDYN available"},
        {8, kOpenUnknown, Blank::kMessage, "no output from IFNFRE available"},
        {9, kOpenUnknown, Blank::kEndSequence, "no plots can be generated on IFNPLO"}},
       true,
       true},
      {"HUXLAN", {{1, kOpenReadOnly}, {2, kOpenUnknown}, {10, kOpenReadOnly}, {8, kOpenUnknown}}},
      {"DAVKET", {{1, kOpenReadOnly}, {2, kOpenUnknown}, {5, kOpenUnknown}, {7, kOpenUnknown}}},
  };
  return table;
}

// The sequence of module MODULE (compared on six characters); any other name
// reads the input and print files.
const Module& module_of(std::string_view MODULE) {
  static const Module kOther = {"", {{1, kOpenReadOnly}, {2, kOpenUnknown}}};
  const std::string key = fixed_width(MODULE, 6);
  for (const Module& m : modules()) {
    if (m.name == key) return m;
  }
  return kOther;
}

// Installation-parameter entry of the unit and the label of each slot.
struct SlotInfo {
  int entry;
  std::string_view label;
  bool database;  // unformatted direct access; else sequential formatted
};

SlotInfo slot_info(int slot, bool plot_file) {
  static constexpr std::array<SlotInfo, kModuleFileSlots> kSlots = {{
      {1, "", false},
      {2, "", false},
      {21, " ifninp.vekta - ", true},
      {26, " ifnsys.vekta - ", true},
      {22, " ifnsta.ffi - ", true},
      {23, " ifnirr.ffi - ", true},
      {24, " ifndyn.ffi - ", true},
      {38, " ifnfre.ffi - ", true},
      {33, " ifndmp.vekta - ", true},
      {34, " ifndmp.vekta - ", true},
      {66, " ifnviv.ffi - ", true},
      {64, "", false},
      {35, "", true},
  }};
  if (slot == 9 && plot_file) return {25, " ifnplo.ffi - ", true};
  return kSlots[static_cast<std::size_t>(slot - 1)];
}

// What each slot holds, for the message that refuses a file named twice.
std::string_view slot_title(int slot, bool plot_file) {
  static constexpr std::array<std::string_view, kModuleFileSlots> kTitles = {
      "INPUT FILE",          "PRINT FILE",         "MODEL DATABASE",       "SYSTEM FILE",
      "STATIC RESULTS FILE", "IRREGULAR SEA FILE", "DYNAMIC RESULTS FILE", "FREQUENCY RESULTS FILE",
      "STATIC DUMP FILE",    "DYNAMIC DUMP FILE",  "VIV RESULTS FILE",     "KEY-RESULTS FILE",
      "TIME-SERIES FILE"};
  if (slot == 9 && plot_file) return "PLOT FILE";
  return kTitles[static_cast<std::size_t>(slot - 1)];
}

// The file a name stands for: device and inode of an existing file (so that
// links and other spellings of one file agree), else the absolute path with
// the links of its existing part resolved.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;
};

FileIdentity module_file_identity(std::string_view name) {
  FileIdentity id;
  const std::string n = trim_trailing(name);
  struct stat st {};
  if (::stat(n.c_str(), &st) == 0) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
  }
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(n, ec);
  id.path = ec ? std::filesystem::absolute(n, ec).lexically_normal().string() : p.string();
  return id;
}

bool same_module_file(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists != b.exists) return false;
  if (a.exists) return a.device == b.device && a.inode == b.inode;
  return a.path == b.path;
}

// What each slot holds, as a prompt and the help list name it.
std::string_view slot_role(int slot, bool plot_file) {
  static constexpr std::array<std::string_view, kModuleFileSlots> kRoles = {
      "input file",
      "print file",
      "model database",
      "system file",
      "static results file",
      "irregular-sea file",
      "dynamic results file",
      "frequency-domain results file",
      "dump file",
      "dump file",
      "VIV results file",
      "key-results file",
      "time-series file"};
  if (slot == 9 && plot_file) return "plot file";
  return kRoles[static_cast<std::size_t>(slot - 1)];
}

constexpr std::string_view kRafRole = "random-access file of named arrays";

// The print file of the run and, while it is not open, the reason of a failed
// opening, for the report of a failed run on standard error.
struct RunFiles {
  std::string module;
  std::string print_file;
  std::vector<std::string> open_failure;
};

RunFiles& run_files() {
  static RunFiles files;
  return files;
}

void report_stopped_run(int code);

// One line of standard input without a line end; the I/O status. At a
// terminal the line is asked for with `role`.
int read_name(int unit, std::string& line, std::string_view role = {}) {
  if (!role.empty() && module_prompts_for_names()) {
    unit_write_prompt(INSPAR(19), std::string(role) + ": ");
  }
  const int ios = unit_read(unit, line);
  if (ios == 0 && !line.empty() && line.back() == '\r') line.pop_back();
  return ios;
}

// The terminal line of an open: `status` " -OK- " or " ERROR", then the name.
void status_line(int term, std::string_view status, std::string_view name) {
  unit_write(term, Line().X(3).A(" OPEN STATUS ").A(status).A(" for FILE ").A(name).str());
}

// A file that could not be opened: the error-stack entry of `routine` and the
// file on `report`, the status line on the terminal, and `reason` on both
// when there is one.
void open_failure(std::string_view routine, int report, int term, int unit, std::string_view name,
                  std::string_view reason, int& IERR) {
  ERRRTN(routine, 10, report, IERR);
  unit_write(report, Line().A("       ERROR OPENING FILE (UNIT").I(unit, 4).A(") :").A(name).str());
  std::vector<std::string>& failure = run_files().open_failure;
  failure = {Line().A("ERROR OPENING FILE (UNIT").I(unit, 4).A(") :").A(name).str()};
  if (!reason.empty()) failure.emplace_back(reason);
  if (!reason.empty()) unit_write(report, Line().A("       ").A(reason).str());
  status_line(term, " ERROR", name);
  if (!reason.empty()) unit_write(term, Line().X(3).A(" ").A(reason).str());
}

// The file opening of one module run: units, counts and the failure path.
class Opening {
 public:
  Opening(std::string_view module, std::span<std::string, kModuleFileSlots> names,
          std::span<std::int32_t, kModuleFileSlots> flags)
      : module_(module), names_(names), flags_(flags) {}

  int print_unit() const { return print_; }
  int terminal() const { return term_; }
  int stdin_unit() const { return stdin_; }

  // Counts a file of the sequence as handled; a blank one also as blank.
  void handled() { ++handled_; }
  void blank() { ++blanks_; }

  void end_line() const {
    unit_write(term_, "");
    unit_write(
        term_,
        Line().X(3).A(" - ").I(handled_ - blanks_, 1).A(" Files open for ").A(module_).str());
    unit_write(term_, "");
  }

  // Failure of the file just handled: the report goes to the print file, or
  // to the terminal while the print file is not open yet.
  void fail(int unit, std::string_view name, std::string_view reason, int& IERR) {
    const int report = flags_[1] == 1 ? print_ : term_;
    open_failure("FILOPN", report, term_, unit, trim_trailing(name), reason, IERR);
    flags_[static_cast<std::size_t>(handled_ - 1)] = -1;
    end_line();
  }

  // Opens slot `slot` on its unit; returns false after reporting a failure.
  bool open(int slot, int status, bool plot_file, int& IERR) {
    const SlotInfo info = slot_info(slot, plot_file);
    const int unit = INSPAR(info.entry);
    const std::string& name = names_[static_cast<std::size_t>(slot - 1)];
    if (info.database) {
      OPNFIL(name, unit, status, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, IERR);
    } else {
      OPNFIL(name, unit, status, kAccessSequential, kFormFormatted, 0, 0, 0, 0, IERR);
    }
    if (IERR != 0) {
      fail(unit, name, "", IERR);
      return false;
    }
    flags_[static_cast<std::size_t>(slot - 1)] = 1;
    if (slot == 2) run_files().print_file = unit_file_name(unit);
    status_line(term_, " -OK- ", trim_trailing(name));
    return true;
  }

 private:
  std::string_view module_;
  std::span<std::string, kModuleFileSlots> names_;
  std::span<std::int32_t, kModuleFileSlots> flags_;
  int print_ = INSPAR(2);
  int stdin_ = INSPAR(18);
  int term_ = INSPAR(19);
  int handled_ = 0;
  int blanks_ = 0;
};

}  // namespace

std::string time_series_file_name(std::string_view PRINT_NAME) {
  const std::size_t first = PRINT_NAME.find_first_not_of(' ');
  const std::string_view name =
      first == std::string_view::npos ? std::string_view() : PRINT_NAME.substr(first);
  const std::size_t sep = name.find_last_of("/\\");
  const std::size_t leaf = sep == std::string_view::npos ? 0 : sep + 1;
  const std::size_t cut = name.rfind('_');
  std::string base = cut != std::string_view::npos && cut >= leaf ? std::string(name.substr(0, cut))
                                                                  : trim_trailing(name);
  if (base.size() > kMaxTimeSeriesBase) base.resize(kMaxTimeSeriesBase);
  return base + "_peskar.ts";
}

void FILOPN(std::string_view MODULE, std::span<std::string, kModuleFileSlots> NAMES,
            std::span<std::int32_t, kModuleFileSlots> FLAGS, int& LPRI, int& IERR) {
  IERR = 0;
  run_files() = {};
  run_files().module = trim_trailing(MODULE);
  // A fatal stop deep in the run reports as the end of the run does.
  set_stop_report(report_stopped_run);
  std::fill(FLAGS.begin(), FLAGS.end(), 0);
  for (std::string& n : NAMES) n.clear();
  Opening op(MODULE, NAMES, FLAGS);
  LPRI = op.print_unit();
  const int term = op.terminal();

  unit_write(term, "");
  unit_write(term, "");
  unit_write(term, Line().X(3).A(" File opening sequence for TENDRA module ").A(MODULE).str());
  unit_write(term, "");

  const Module* module = &module_of(MODULE);
  const bool peskar = module->time_series;

  // Every name is read before anything is opened, so that an output named
  // like an input or another output of the run is refused before it is
  // written: a print file named like the model database would destroy it.
  std::size_t read_steps = 0;
  int read_ios = 0;
  bool too_long = false;
  bool ended = false;
  for (const Step& step : module->steps) {
    std::string& name = NAMES[static_cast<std::size_t>(step.slot - 1)];
    ++read_steps;
    const std::string role = std::string(slot_role(step.slot, peskar)) +
                             (step.blank == Blank::kOpen ? "" : " (may be blank)");
    read_ios = read_name(op.stdin_unit(), name, role);
    if (read_ios != 0) break;
    if (LENNBL(name) > kModuleFileNameLength) {
      too_long = true;
      break;
    }
    if (LENNBL(name) == 0 && step.blank == Blank::kEndSequence) {
      ended = true;
      break;
    }
  }
  const bool read_all = read_ios == 0 && !too_long;
  const bool made_files = read_all && !ended;
  if (made_files && module->key_results) NAMES[11] = kvx_file_name(NAMES[1]);
  if (made_files && module->time_series) NAMES[12] = time_series_file_name(NAMES[1]);

  struct Named {
    int slot;
    bool output;
    FileIdentity id;
  };
  std::vector<Named> named;
  for (std::size_t i = 0; i < read_steps - (read_all ? 0 : 1); ++i) {
    const Step& step = module->steps[i];
    const std::string& name = NAMES[static_cast<std::size_t>(step.slot - 1)];
    if (LENNBL(name) == 0) continue;
    const bool output = step.status != kOpenOld && step.status != kOpenReadOnly;
    named.push_back({step.slot, output, module_file_identity(name)});
  }
  if (made_files && module->key_results)
    named.push_back({12, true, module_file_identity(NAMES[11])});
  if (made_files && module->time_series)
    named.push_back({13, true, module_file_identity(NAMES[12])});
  // Refuses slot `slot` when its file is named by another slot of the run and
  // one of the two is written.
  const auto refused_as_twice_named = [&](int slot, int unit) {
    const auto self =
        std::find_if(named.begin(), named.end(), [&](const Named& n) { return n.slot == slot; });
    if (self == named.end()) return false;
    for (const Named& other : named) {
      if (other.slot == slot || !(self->output || other.output)) continue;
      if (!same_module_file(self->id, other.id)) continue;
      IERR = -kIoSameFile;
      op.fail(unit, NAMES[static_cast<std::size_t>(slot - 1)],
              "SAME FILE AS THE " + std::string(slot_title(other.slot, peskar)) + " - NOT OPENED",
              IERR);
      return true;
    }
    return false;
  };

  for (std::size_t i = 0; i < read_steps; ++i) {
    const Step& step = module->steps[i];
    const SlotInfo info = slot_info(step.slot, peskar);
    op.handled();
    if (!info.label.empty()) unit_write(term, Line().X(3).A(info.label).str());
    std::string& name = NAMES[static_cast<std::size_t>(step.slot - 1)];
    if (i + 1 == read_steps && read_ios != 0) {
      // Without a name nothing can be opened; an endless read or a name
      // made of nothing would be worse.
      IERR = read_ios == kIoEnd ? -1 : -std::abs(read_ios);
      op.fail(INSPAR(info.entry), "",
              read_ios == kIoEnd ? "NO FILE NAME: STANDARD INPUT ENDED"
                                 : "NO FILE NAME: STANDARD INPUT CANNOT BE READ",
              IERR);
      return;
    }
    if (i + 1 == read_steps && too_long) {
      // Cutting the name to its field would open another file.
      IERR = -kIoNameTooLong;
      op.fail(INSPAR(info.entry), name, "FILE NAME LONGER THAN 256 CHARACTERS", IERR);
      return;
    }
    if (LENNBL(name) == 0 && step.blank != Blank::kOpen) {
      op.blank();
      unit_write(term, Line().A(" Blank specification - ").A(step.message).str());
      if (step.blank == Blank::kEndSequence) break;
      continue;
    }
    if (refused_as_twice_named(step.slot, INSPAR(info.entry))) return;
    if (!op.open(step.slot, step.status, peskar, IERR)) return;
  }

  if (made_files && module->key_results) {
    unit_write(term, "");
    unit_write(term, Line().X(3).A(" Additional result files (Automatically opened)").str());
    op.handled();
    if (refused_as_twice_named(12, INSPAR(64))) return;
    if (!op.open(12, kOpenUnknown, false, IERR)) return;
  }
  if (made_files && module->time_series) {
    op.handled();
    const int unit = INSPAR(35);
    if (refused_as_twice_named(13, unit)) return;
    std::string field = fixed_width(NAMES[12], kModuleFileNameLength);
    OPNTSF(unit, field, kOpenUnknown, LPRI, IERR);
    NAMES[12] = trim_trailing(field);
    if (IERR != 0) {
      op.fail(unit, NAMES[12], "", IERR);
      return;
    }
    FLAGS[12] = 1;
    status_line(term, " -OK- ", NAMES[12]);
  }
  op.end_line();
}

void RAFOPN(int ISPARE, std::string_view MODULE, int ISTAT, int LPRI, int& IERR) {
  static_cast<void>(ISPARE);
  IERR = 0;
  if (fixed_width(MODULE, 6) != "MURVAL") return;
  const int in = INSPAR(18);
  const int term = INSPAR(19);
  const int unit = INSPAR(40);

  unit_write(term, "");
  unit_write(term, "");
  unit_write(
      term,
      Line().X(3).A(" Additional file opening sequence for TENDRA module").X(1).A(MODULE).str());
  unit_write(term, "");
  unit_write(term, Line().X(3).A(" ifrdyn.raf - ").str());

  std::string name;
  const int ios = read_name(in, name, kRafRole);
  const int length = LENNBL(name);
  if (ios != 0 || length > kRafFileNameLength) {
    const std::string_view reason =
        ios != 0 ? "NO FILE NAME: STANDARD INPUT ENDED" : "FILE NAME LONGER THAN 80 CHARACTERS";
    IERR = -1;
    open_failure("RAFOPN", LPRI, term, unit, trim_trailing(name), reason, IERR);
    return;
  }
  if (length == 0) {
    unit_write(term, Line().A(" Blank specification for RAF-file, file unit ").I(unit, 4).str());
    IERR = -1;
    ERRRTN("RAFOPN", 10, LPRI, IERR);
    unit_write(LPRI, Line()
                         .X(3)
                         .A(" OPEN STATUS ")
                         .A(" ERROR")
                         .A(" for file unit ")
                         .I(unit, 4)
                         .A(" RAF-FILE")
                         .str());
    return;
  }
  const std::string shown = fixed_width(name, kRafFileNameLength);
  const std::string_view status = ISTAT == 1 ? "NEW" : ISTAT == 2 ? "OLD" : "   ";
  std::array<std::int32_t, 1> msg = {term};
  INIRAF(status, name, 20000, unit, msg, LPRI, IERR);
  if (IERR != 0) {
    open_failure("RAFOPN", LPRI, term, unit, shown, "", IERR);
    return;
  }
  status_line(term, " -OK- ", shown);
  unit_write(term, "");
  unit_write(term, Line().X(3).A(" - ").A("1").A(" Additional file(s) open for ").A(MODULE).str());
  unit_write(term, "");
  unit_write(LPRI, "");
  unit_write(LPRI, "");
  unit_write(LPRI, Line().X(3).A("ADDITIONAL ACTIVE FILE").str());
  unit_write(LPRI, Line().X(3).A("----------------------").str());
  unit_write(LPRI, "");
  unit_write(LPRI, "");
  unit_write(LPRI, Line().X(3).A("IFNDYN       - UNIT ").I(unit, 2).A(" - : ").A(shown).str());
}

namespace {

// A line of the error stack's traceback rather than a message.
bool traceback_line(std::string_view line) {
  for (const std::string_view mark :
       {"ERROR RETURN FROM", "ERROR IN RETURN FROM", "AT OR NEAR LABEL", "NB - IERR DECREMENTED",
        "WARNING FROM ROUTINE"}) {
    if (line.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

bool blank_line(std::string_view line) {
  return line.find_first_not_of(" \r") == std::string_view::npos;
}

// The end-of-run lines that follow the last traceback: the CPU time log on
// a new page.
bool run_end_line(std::string_view line) {
  const std::string t = trim_trailing(line);
  return t == "1" || t.find("CPU TIME LOG") != std::string::npos;
}

// A line drawn under or around a heading.
bool rule_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos &&
         line.find_first_not_of("-=* \r", first) == std::string_view::npos;
}

// An echo of an input value or a setting ("LABEL ......: value", "NAME =
// 4.5", "COUNT :   15") rather than a sentence.
bool echo_line(std::string_view line) {
  if (line.find("..") != std::string_view::npos || line.find(". .") != std::string_view::npos) {
    return true;
  }
  const std::size_t mark = line.find_last_of(":=");
  if (mark == std::string_view::npos) return false;
  const std::size_t first = line.find_first_not_of(' ', mark + 1);
  if (first == std::string_view::npos) return false;
  const std::size_t last = line.find_last_not_of(" \r");
  const std::string_view value = line.substr(first, last - first + 1);
  return value.find_first_not_of("0123456789.+-E") == std::string_view::npos;
}

// How plainly a line says that something is wrong: 2 for a word such as
// ERROR or ILLEGAL, 1 for a NO or NOT in a sentence, 0 for none (words of
// their own, in any case).
int refusal_weight(std::string_view line) {
  static constexpr std::array<std::string_view, 20> kStrong = {
      "ERROR",      "ERRORS",   "ILLEGAL",   "INVALID",      "CANNOT",        "MUST", "FAILED",
      "WRONG",      "MISSING",  "EXCEEDED",  "EXCEEDS",      "EXCEED",        "CUT",  "DAMAGED",
      "IMPOSSIBLE", "MISMATCH", "UNDEFINED", "INCONSISTENT", "INCONSISTENCY", "SORRY"};
  static constexpr std::array<std::string_view, 9> kWeak = {
      "NO", "NOT", "TOO", "UNKNOWN", "ANOTHER", "TWICE", "INCREASE", "REQUIRED", "SHOULD"};
  const auto word_char = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  const bool echo = echo_line(line);
  int weight = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && !word_char(line[i])) ++i;
    std::string word;
    for (; i < line.size() && word_char(line[i]); ++i) {
      const char c = line[i];
      word += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (std::find(kStrong.begin(), kStrong.end(), word) != kStrong.end()) return 2;
    if (!echo && std::find(kWeak.begin(), kWeak.end(), word) != kWeak.end()) weight = 1;
  }
  return weight;
}

int refusal_weight(std::span<const std::string> paragraph) {
  int weight = 0;
  for (const std::string& l : paragraph) weight = std::max(weight, refusal_weight(l));
  return weight;
}

// The routine and label of an error-stack entry "*** ERROR RETURN FROM
// ROUTINE - name - ***" followed by "*** AT OR NEAR LABEL n, ...", for a
// failure that wrote no message.
std::string refusing_routine(std::span<const std::string> lines, std::size_t trace) {
  const std::string& head = lines[trace];
  std::string routine;
  const std::size_t dash = head.find(" - ");
  if (dash != std::string::npos) {
    const std::size_t end = head.find(" - ", dash + 3);
    routine = head.substr(dash + 3, end == std::string::npos ? std::string::npos : end - dash - 3);
  }
  std::string label;
  if (trace + 1 < lines.size()) {
    const std::string& next = lines[trace + 1];
    const std::size_t at = next.find("AT OR NEAR LABEL");
    if (at != std::string::npos) {
      const std::size_t comma = next.find(',', at);
      label = trim_trailing(
          next.substr(at + 16, comma == std::string::npos ? std::string::npos : comma - at - 16));
      label.erase(0, label.find_first_not_of(' '));
    }
  }
  routine = trim_trailing(routine);
  if (routine.empty()) return "THE FAILURE WAS REPORTED WITHOUT A MESSAGE";
  return "ROUTINE " + routine + (label.empty() ? "" : ", LABEL " + label) +
         ", REFUSED THE RUN WITHOUT A MESSAGE";
}

constexpr std::size_t kMessageLines = 6;

// The message that ends just before line `end`: of the last paragraphs
// before it (at most kBeforeLines lines, none across a traceback), the
// nearest one that says what is wrong (a plain word of refusal first), from
// its first such line to `end`.
constexpr std::size_t kBeforeLines = 12;

std::vector<std::string> message_before(std::span<const std::string> lines, std::size_t end) {
  std::vector<std::size_t> shown;  // non-blank lines, nearest first
  for (std::size_t i = end; i > 0 && shown.size() < kBeforeLines;) {
    --i;
    if (traceback_line(lines[i]) || run_end_line(lines[i])) break;
    if (!blank_line(lines[i])) shown.push_back(i);
  }
  for (const int wanted : {2, 1}) {
    for (std::size_t k = 0; k < shown.size(); ++k) {
      if (refusal_weight(lines[shown[k]]) < wanted) continue;
      // The message begins with the lines (at most two) of its paragraph
      // that lead to this line: sentences, and for a gentle message also
      // the values it speaks of.
      std::size_t first = k;
      while (first + 1 < shown.size() && first < k + 2 && shown[first + 1] + 1 == shown[first] &&
             (wanted == 1 || !echo_line(lines[shown[first + 1]])) &&
             !rule_line(lines[shown[first + 1]])) {
        ++first;
      }
      std::vector<std::string> text;
      for (std::size_t j = first + 1; j-- > 0 && text.size() < kMessageLines;) {
        text.push_back(lines[shown[j]]);
      }
      return text;
    }
  }
  return {};
}

// The paragraph of message lines that follows the traceback block at line
// `start`, unless the next thing written is another traceback, the end of
// the run or the heading of a further data group.
std::vector<std::string> paragraph_after(std::span<const std::string> lines, std::size_t start) {
  std::size_t i = start;
  while (i < lines.size() && traceback_line(lines[i])) ++i;
  while (i < lines.size() && blank_line(lines[i])) ++i;
  std::vector<std::string> paragraph;
  while (i < lines.size() && !blank_line(lines[i]) && !traceback_line(lines[i]) &&
         !run_end_line(lines[i]) && paragraph.size() < kMessageLines) {
    paragraph.push_back(lines[i++]);
  }
  // The heading of the next data group that a reader goes on with.
  if (paragraph.size() >= 2 && rule_line(paragraph[1])) return {};
  return paragraph;
}

// Lines without their trailing blanks and their common indentation.
std::vector<std::string> unindented(std::vector<std::string> text) {
  std::size_t indent = std::string::npos;
  for (std::string& l : text) {
    l = trim_trailing(l);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const std::size_t first = l.find_first_not_of(' ');
    if (first != std::string::npos) indent = std::min(indent, first);
  }
  for (std::string& l : text) l.erase(0, std::min(indent, l.size()));
  return text;
}

std::string lower_case(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool error_return_line(std::string_view line) {
  return line.find("ERROR RETURN FROM") != std::string_view::npos ||
         line.find("ERROR IN RETURN FROM") != std::string_view::npos;
}

// A line that opens an error message: "*** ERROR ..." or "** ERROR ...".
bool error_mark_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || line[first] != '*') return false;
  const std::size_t word = line.find_first_not_of("* ", first);
  return word != std::string_view::npos && line.substr(word, 5) == "ERROR";
}

// What a print file holds of its first errors: the lines around its first
// error report (the lines before it that a message may stand in, and those
// after it), and an error message written before that report, by a reader
// that went on after it.
struct PrintFileErrors {
  std::vector<std::string> excerpt;
  std::vector<std::string> earlier;
};

// The errors of print file PATH. Only a regular file is read (a print file
// may be a device), and only as far as needed.
PrintFileErrors print_file_errors(const std::string& path) {
  PrintFileErrors found;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return found;
  std::ifstream in(path, std::ios::binary);
  constexpr std::size_t kBefore = 4 * kBeforeLines;
  constexpr std::size_t kAfter = 4 * kMessageLines + 8;
  std::vector<std::string>& window = found.excerpt;
  std::vector<std::string>& earlier = found.earlier;
  std::vector<std::string> paragraph;    // the lines since the last empty one
  std::vector<std::string> last_strong;  // the last paragraph that names an error
  bool in_earlier = false;
  // The paragraph that ends: kept from its first line that names an error.
  const auto paragraph_ends = [&] {
    const auto named = std::find_if(paragraph.begin(), paragraph.end(), [](const std::string& p) {
      return !traceback_line(p) && refusal_weight(p) == 2;
    });
    if (named != paragraph.end()) {
      last_strong.assign(named, paragraph.end());
      if (last_strong.size() > kMessageLines) last_strong.resize(kMessageLines);
    }
    paragraph.clear();
  };
  for (std::string l; std::getline(in, l);) {
    if (error_return_line(l)) {
      window.push_back(std::move(l));
      for (std::size_t n = 0; n < kAfter && std::getline(in, l); ++n) window.push_back(l);
      return found;
    }
    if (earlier.empty() && error_mark_line(l)) in_earlier = true;
    if (in_earlier) {
      if (blank_line(l) || traceback_line(l) || earlier.size() == kMessageLines) {
        in_earlier = false;
      } else {
        earlier.push_back(l);
      }
    }
    if (blank_line(l)) {
      paragraph_ends();
    } else {
      paragraph.push_back(l);
    }
    window.push_back(std::move(l));
    if (window.size() > kBefore) window.erase(window.begin());
  }
  paragraph_ends();
  // No error report, as after a fatal stop: the last message, and an error
  // marked as such before it.
  window = std::move(last_strong);
  return found;
}

void write_stderr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

// The reason of a failed run and its print file on standard error.
void report_failed_run(std::string_view PROGRAM, int code) {
  const RunFiles& files = run_files();
  std::vector<std::string> text;
  if (!files.print_file.empty()) {
    const PrintFileErrors errors = print_file_errors(files.print_file);
    text = first_error_text(errors.excerpt);
    const std::vector<std::string> earlier = unindented(errors.earlier);
    if (!earlier.empty() && std::find(text.begin(), text.end(), earlier.front()) == text.end()) {
      text.insert(text.begin(), earlier.begin(), earlier.end());
    }
    if (text.empty()) text = {"NO ERROR MESSAGE IN THE PRINT FILE"};
  } else {
    text = files.open_failure;
    if (text.empty()) text = {"THE PRINT FILE WAS NOT OPENED"};
  }
  std::fflush(stdout);
  write_stderr(
      Line().A(" *** ").A(PROGRAM).A(" FAILED, EXIT CODE ").A(std::to_string(code)).A(":").str());
  for (const std::string& l : text) write_stderr("     " + l);
  if (!files.print_file.empty()) write_stderr(" *** SEE THE PRINT FILE " + files.print_file);
  std::fflush(stderr);
}

void report_stopped_run(int code) {
  if (code != 0) report_failed_run(run_files().module, code);
}

}  // namespace

std::vector<std::string> module_file_roles(std::string_view MODULE) {
  const Module& module = module_of(MODULE);
  std::vector<std::string> roles;
  for (const Step& step : module.steps) {
    std::string role(slot_role(step.slot, module.time_series));
    if (step.blank != Blank::kOpen) role += " (may be blank)";
    roles.push_back(role);
  }
  if (module.name == "MURVAL") roles.emplace_back(kRafRole);
  return roles;
}

bool module_prompts_for_names() {
  static const bool at_terminal = ::isatty(STDIN_FILENO) == 1;
  return at_terminal;
}

bool module_command_line(std::string_view PROGRAM, int argc, char** argv) {
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    help = help || arg == "--help" || arg == "-h";
  }
  if (help) {
    const std::vector<std::string> roles = module_file_roles(PROGRAM);
    std::string text = std::string(PROGRAM) +
                       " reads the names of its files from standard input, one per line, in this "
                       "order:\n";
    for (std::size_t i = 0; i < roles.size(); ++i) {
      text += Line().I(static_cast<int>(i + 1), 4).X(2).A(roles[i]).str() + "\n";
    }
    text +=
        "At a terminal it asks for each name. A file of names serves as well:\n"
        "  " +
        lower_case(PROGRAM) +
        " < names.txt\n"
        "The run's report goes to the print file; when the run fails, the first error\n"
        "message and the print file's path are also written to standard error, and the\n"
        "exit code is not 0.\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  if (argc > 1) {
    write_stderr(" *** " + std::string(PROGRAM) +
                 ": ARGUMENTS ARE NOT READ; THE FILE NAMES COME FROM STANDARD INPUT (SEE --help)");
  }
  return false;
}

std::vector<std::string> first_error_text(std::span<const std::string> lines) {
  std::size_t trace = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (error_return_line(lines[i])) {
      trace = i;
      break;
    }
  }
  if (trace == lines.size()) {
    // A message without a traceback: the first line that names an error.
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (traceback_line(lines[i]) || refusal_weight(lines[i]) < 2) continue;
      std::vector<std::string> text;
      for (std::size_t j = i; j < lines.size() && !blank_line(lines[j]) &&
                              !traceback_line(lines[j]) && text.size() < kMessageLines;
           ++j) {
        text.push_back(lines[j]);
      }
      return unindented(text);
    }
    return {};
  }
  // A routine writes its message just before or just after its entry of the
  // error stack; a message that plainly names an error wins, then the one
  // after, which the failing routine wrote.
  const std::vector<std::string> before = message_before(lines, trace);
  const std::vector<std::string> after = paragraph_after(lines, trace);
  const int after_weight = refusal_weight(after);
  const int before_weight = refusal_weight(before);
  if (after_weight == 2) return unindented(after);
  if (before_weight == 2) return unindented(before);
  if (!after.empty()) return unindented(after);
  if (!before.empty()) return unindented(before);
  return {refusing_routine(lines, trace)};
}

int module_finish_run(std::string_view PROGRAM, int exit_code, int failed_code) {
  const int code = units_finish_run(PROGRAM, exit_code, failed_code);
  if (code != 0) report_failed_run(PROGRAM, code);
  return code;
}

}  // namespace tendra
