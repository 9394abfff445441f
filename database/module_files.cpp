#include "database/module_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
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

// One line of standard input without a line end; the I/O status.
int read_name(int unit, std::string& line) {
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
  std::fill(FLAGS.begin(), FLAGS.end(), 0);
  for (std::string& n : NAMES) n.clear();
  Opening op(MODULE, NAMES, FLAGS);
  LPRI = op.print_unit();
  const int term = op.terminal();

  unit_write(term, "");
  unit_write(term, "");
  unit_write(term, Line().X(3).A(" File opening sequence for TENDRA module ").A(MODULE).str());
  unit_write(term, "");

  const std::string key = fixed_width(MODULE, 6);
  static const Module kOther = {"", {{1, kOpenReadOnly}, {2, kOpenUnknown}}};
  const Module* module = &kOther;
  for (const Module& m : modules()) {
    if (m.name == key) module = &m;
  }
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
    read_ios = read_name(op.stdin_unit(), name);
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
  const int ios = read_name(in, name);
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

}  // namespace tendra
