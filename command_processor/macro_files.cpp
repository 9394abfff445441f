#include "command_processor/macro_files.h"

#include <cerrno>
#include <filesystem>
#include <vector>

#include "base/file_utils.h"
#include "base/units.h"
#include "command_processor/definition_file.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"
#include "command_processor/text_routines.h"

namespace tendra::cmdproc {

namespace {

constexpr int kMacroRecordLength = 80;
constexpr int kDefineMacro = 12;
constexpr int kEndMacro = 13;
constexpr int kDeleteMacro = 14;
constexpr int kExecuteMacro = 15;
constexpr int kListMacros = 16;

int macro_out() {
  return reading_state().output_unit;
}

int macro_unit() {
  return command_tables().system_parameters[5];
}

void macro_message(int number, int a = 0, int b = 0, std::string_view t1 = "",
                   std::string_view t2 = "") {
  INCERR(number, kSeverityError, a, b, 0.0F, 0.0F, t1, t2, macro_out());
}

std::string macro_upper(std::string_view text) {
  std::string s(text);
  UPCASE(s);
  return s;
}

// A record as the searches read it: 80 characters, upper-cased.
std::string macro_record80(std::string_view line) {
  std::string s(line.substr(0, kMacroRecordLength));
  s.resize(kMacroRecordLength, ' ');
  UPCASE(s);
  return s;
}

bool macro_is_end_of_file(std::string_view line) {
  return macro_record80(line).compare(0, 8, ">ENDFILE") == 0;
}

// The text parameter k of the command, without trailing blanks.
std::string macro_text(const CommandValues& v, int k) {
  const auto at = static_cast<std::size_t>(k - 1);
  const int p = at < v.positions.size() ? v.positions[at] : 0;
  const int n = at < v.counts.size() ? v.counts[at] : 0;
  if (p <= 0 || n <= 0 ||
      static_cast<std::size_t>(p) - 1 + static_cast<std::size_t>(n) > v.characters.size()) {
    return {};
  }
  return trim_trailing(std::string_view(v.characters.data() + (p - 1), static_cast<std::size_t>(n)));
}

// Reads every record of the open file from its start; false on a read
// error (ios holds it).
bool macro_read_all(int unit, std::vector<std::string>& records, int& ios) {
  records.clear();
  ios = unit_rewind(unit);
  if (ios != 0) return false;
  for (;;) {
    std::string line;
    ios = unit_read(unit, line);
    if (ios == kIoEnd) {
      ios = 0;
      return true;
    }
    if (ios != 0) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    records.push_back(line);
  }
}

// Rewrites the file with `records`: a sequential text file cannot change
// one record in place.
int macro_write_all(int unit, const std::vector<std::string>& records) {
  int ios = unit_empty(unit);
  for (std::size_t i = 0; i < records.size() && ios == 0; ++i) ios = unit_write(unit, records[i]);
  return ios;
}

// A header the search takes for macro `name` (upper case, d characters).
bool macro_header_matches(std::string_view line, std::string_view name) {
  const std::string record = macro_record80(line);
  return record.compare(0, 2, ">M") == 0 && name.size() + 3 <= record.size() &&
         record.compare(3, name.size(), name) == 0;
}

// Closes the macro unit after a failure already reported; the status of
// the close.
int macro_close() {
  int ierr = 0;
  int ios = 0;
  CLSUNT(macro_unit(), ierr, ios);
  if (ierr != 0) macro_message(-19, macro_unit(), ios);
  return ierr;
}

// Ends the macro running on the macro unit: lines come from the terminal.
void macro_stop_running() {
  ReadingState& s = reading_state();
  if (!s.macro_running) return;
  s.macro_running = false;
  s.from_macro = false;
  unit_close(macro_unit());
}

// Opens `file` on the macro unit; a macro still running there ends first,
// as macros do not nest. A name that is no regular file (a device or a
// pipe, whose lines never end) is refused as a file that cannot be opened,
// and so is binary data for a file to be written (negative kind).
// A file only read is opened read-only, so that macros of an installation
// the user cannot write still run.
bool macro_open(const std::string& file, int kind, int& IERR, bool read_only = false) {
  const int unit = macro_unit();
  macro_stop_running();
  int ierr = 0;
  int ios = 0;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    ierr = -10;
    ios = std::filesystem::is_directory(status) ? EISDIR : ENODEV;
  } else if (kind < 0 && binary_file_exists(file)) {
    // A definition rewrites the file as text: binary data there (a plot
    // or results file) is refused as a file that exists.
    ierr = -10;
    ios = kIoExists;
  } else if (read_only) {
    UnitOpen how;
    how.status = kOpenReadOnly;
    ios = unit_open(unit, trim_trailing(file), how);
    if (ios != 0) ierr = -10;
  } else {
    OPNUNT(file, unit, kind, 0, command_tables().terminal_output_unit, ierr, ios);
  }
  if (ierr != 0) {
    macro_message(-10, ios, 0, file);
    IERR = -1;
    return false;
  }
  return true;
}

// DEFINE-MACRO: the new macro takes the place of the end-of-file record,
// or follows the last record of a file without one; an older macro of the
// same name is marked deleted so that the search finds the new one.
void macro_define(const std::string& file, const std::string& name, int& IERR) {
  if (!macro_open(file, -1, IERR)) return;
  const int unit = macro_unit();
  std::vector<std::string> records;
  int ios = 0;
  if (!macro_read_all(unit, records, ios)) {
    macro_message(-11, unit, ios);
    IERR = macro_close();
    return;
  }
  const std::string wanted = macro_upper(name);
  std::vector<std::string> kept;
  for (const std::string& record : records) {
    if (macro_is_end_of_file(record)) break;
    const std::string upper = macro_upper(record);
    if (upper.compare(0, 3, ">M,") == 0 && trim_trailing(upper.substr(3)) == wanted) {
      kept.push_back(">D," + wanted);
    } else {
      kept.push_back(record);
    }
  }
  kept.push_back(">M," + name);
  ios = macro_write_all(unit, kept);
  if (ios != 0) {
    macro_message(-11, unit, ios);
    IERR = macro_close();
    return;
  }
  reading_state().recording = true;
}

// END-MACRO: the record of the END-MACRO line itself gives way to the ends
// of the macro and of the file.
void macro_end(int& IERR) {
  ReadingState& s = reading_state();
  const int unit = macro_unit();
  unit_backspace(unit);
  unit_write(unit, ">E");
  unit_write(unit, ">ENDFILE");
  int ierr = 0;
  int ios = 0;
  CLSUNT(unit, ierr, ios);
  s.recording = false;
  if (ierr != 0) {
    macro_message(-19, unit, ios);
    IERR = -3;
  }
}

void macro_delete(const std::string& file, const std::string& name, int& IERR) {
  if (!macro_open(file, 1, IERR)) return;
  const int unit = macro_unit();
  std::string buffer(kMacroRecordLength, ' ');
  int ierr = 0;
  FNDMAC(buffer, unit, name, 1, ierr);
  std::vector<std::string> records;
  int ios = 0;
  if (ierr != 0 || !macro_read_all(unit, records, ios)) {
    macro_message(-143, 0, 0, file, name);
    IERR = macro_close();
    return;
  }
  // The first header the search takes is the one to mark.
  const std::string wanted = macro_upper(trim_trailing(name));
  std::size_t header = records.size();
  for (std::size_t i = 0; i < records.size() && header == records.size(); ++i) {
    if (macro_header_matches(records[i], wanted)) header = i;
  }
  if (header == records.size()) {
    macro_message(-143, 0, 0, file, name);
    IERR = macro_close();
    return;
  }
  std::string marked = macro_upper(records[header]);
  marked[1] = 'D';
  records[header] = trim_trailing(marked);
  ios = macro_write_all(unit, records);
  bool end_found = false;
  for (std::size_t i = header + 1; i < records.size() && !end_found; ++i) {
    end_found = macro_is_end_of_file(records[i]);
  }
  if (ios != 0) {
    macro_message(-11, unit, ios);
  } else if (!end_found) {
    macro_message(-13, unit);
  }
  ierr = 0;
  CLSUNT(unit, ierr, ios);
  if (ierr != 0) {
    macro_message(-19, unit, ios);
    IERR = -3;
  }
}

void macro_execute(const std::string& file, const std::string& name, int& IERR) {
  ReadingState& s = reading_state();
  // Macros started by macros, one after the other without a terminal line
  // between them, are bounded: a macro that starts itself would run without
  // end.
  if (s.from_macro && ++s.macros_in_a_row > kMaxMacrosInARow) {
    macro_stop_running();
    macro_message(-159, s.macros_in_a_row, kMaxMacrosInARow, file, name);
    s.macros_in_a_row = 0;
    return;
  }
  if (!macro_open(file, 1, IERR, true)) return;
  std::string buffer(kMacroRecordLength, ' ');
  int ierr = 0;
  FNDMAC(buffer, macro_unit(), name, 0, ierr);
  if (ierr != 0) {
    macro_message(-143, 0, 0, file, name);
    IERR = macro_close();
    return;
  }
  s.from_macro = true;
  s.macro_running = true;
}

void macro_list(const std::string& file, int& IERR) {
  if (!macro_open(file, 1, IERR, true)) return;
  const int out = macro_out();
  unit_write(out, "    MACROS FOUND ON FILE: " + file);
  unit_write(out, "");
  for (;;) {
    std::string line(kMacroRecordLength, ' ');
    int ierr = 0;
    int ios = 0;
    ASKLIN(line, "", macro_unit(), out, ierr, ios);
    if (ierr != 0) break;
    const std::string head = macro_upper(line.substr(0, 2));
    if (macro_is_end_of_file(line)) break;
    const std::string rest = trim_trailing(line.substr(3));
    if (head == ">M") unit_write(out, "      " + rest);
    if (head == ">D") unit_write(out, "    * " + rest);
  }
  IERR = macro_close();
}

}  // namespace

void CLSUNT(int unit, int& IERR, int& IOS) {
  IERR = 0;
  IOS = 0;
  if (unit <= 0) {
    IERR = -1;
    return;
  }
  IOS = unit_close(unit);
  if (IOS != 0) IERR = -2;
}

void FNDMAC(std::string& buffer, int unit, std::string_view name, int backspace, int& IERR) {
  IERR = 0;
  const std::string wanted = macro_upper(trim_trailing(name));
  if (wanted.empty()) {
    IERR = -1;
    return;
  }
  if (buffer.size() != static_cast<std::size_t>(kMacroRecordLength)) {
    IERR = -2;
    return;
  }
  for (;;) {
    std::string line;
    const int ios = unit_read(unit, line);
    if (ios == kIoEnd) {
      IERR = -3;
      return;
    }
    if (ios != 0) {
      IERR = -4;
      return;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!macro_header_matches(line, wanted)) continue;
    buffer = macro_record80(line);
    if (backspace == 1 && unit_backspace(unit) != 0) IERR = -5;
    return;
  }
}

void SKPEND(std::string& buffer, int unit, int backspace, int& IERR) {
  IERR = 0;
  for (;;) {
    std::string line;
    const int ios = unit_read(unit, line);
    if (ios != 0) {
      IERR = -1;
      return;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!macro_is_end_of_file(line)) continue;
    buffer = macro_record80(line);
    if (backspace == 1 && unit_backspace(unit) != 0) IERR = -1;
    return;
  }
}

void MACCMD(std::span<const int> ICOM, const CommandValues& values, int& IERR) {
  IERR = 0;
  const int command = ICOM.empty() ? 0 : ICOM[0];
  const std::string file = macro_text(values, 1);
  const std::string name = macro_text(values, 2);
  switch (command) {
    case kDefineMacro:
      macro_define(file, name, IERR);
      return;
    case kEndMacro:
      macro_end(IERR);
      return;
    case kDeleteMacro:
      macro_delete(file, name, IERR);
      return;
    case kExecuteMacro:
      macro_execute(file, name, IERR);
      return;
    case kListMacros:
      macro_list(file, IERR);
      return;
    default:
      return;
  }
}

}  // namespace tendra::cmdproc
