// ZINDEL's main program: start-up, the defaults of the command-definition
// file, the command loop and the end of the run.
#include <cmath>
#include <string>

#include "base/clocks.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/run_header.h"
#include "base/units.h"
#include "command_processor/command_reading.h"
#include "command_processor/command_tables.h"
#include "command_processor/definition_file.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/messages.h"
#include "command_processor/name_expansion.h"
#include "command_processor/parameter_extraction.h"
#include "command_processor/pseudo_file.h"
#include "command_processor/qdl_devices.h"
#include "command_processor/qdl_support.h"
#include "command_processor/text_routines.h"
#include "plotting/plot_file_reader.h"
#include "plotting/zindel_commands.h"

namespace tendra::zindel {

namespace {

// Expanded file names get room for a long installation path.
constexpr std::size_t kExpandedNameLength = 256;
// STAQDL receives this many leading words of r.qdl_work. Taking the front of a span requires that
// many elements, so the array in the records must never be shorter than this.
constexpr int kQdlWorkWords = 400000;
constexpr int kExitCommandFailed = 4;

void program_line(const ZindelRecords& r, const std::string& text) {
  unit_write(zindel_terminal(r), text);
}

// The buffer is widened with blanks before the call so that EXPFNM has room to write the longer
// name, and the blanks left over are trimmed off again. The status is dropped, so callers judge
// the result by testing for an empty name and for a file that exists.
std::string program_expanded(std::string_view name) {
  std::string out(name);
  out.resize(kExpandedNameLength, ' ');
  int ierr = 0;
  cmdproc::EXPFNM(name, out, 0, ierr);
  return trim_trailing(out);
}

// The four characters of a driver name from its first non-blank.
std::string program_driver(const std::string& text) {
  // A text of blanks alone has no first non-blank, and substr would throw on that position, so it
  // is turned into an empty text first.
  const std::size_t first = text.find_first_not_of(' ');
  return fixed_width(first == std::string::npos ? std::string() : text.substr(first), 4);
}

// The name is resolved to its command number through the loaded definitions, so the answer means
// something only after VOKA has read them. The names asked for in program_apply_default also stand
// in kNamedCommands, which program_start checks before INITCD runs.
bool program_command(int i, std::string_view name) {
  return i == cmdproc::IGCOMN(name);
}

// Applies the default of parameter j of command i. Returns false when the
// remaining parameters of the command are to be skipped, and sets `stop`
// when INITCD must return (a negative remote line).
bool program_apply_default(ZindelRecords& r, int i, int j, const std::string& text, float value,
                           bool& stop) {
  const int lunto = zindel_terminal(r);
  // PRMDFL delivers integer defaults as floats too, so they are rounded to the nearest whole
  // number, halves away from zero: 2.5 gives 3. For a text default the value is 0.
  const int whole = static_cast<int>(std::lround(value));
  const bool blank = trim_trailing(text).empty();
  // Tests only how the text begins, so "OF" matches a blank-padded "OFF". The comparison is
  // case-sensitive and does not skip leading blanks.
  const auto head = [&](std::string_view h) { return text.compare(0, h.size(), h) == 0; };
  if (program_command(i, "OPEN-PRINT-FILE") || program_command(i, "OPEN-PLOT-FILE") ||
      program_command(i, "OPEN-GPGS-FILE")) {
    // The index is the slot in r.file_names. Slot 1 is the plot file that initcd_open opens, and
    // slot 2 is the one program_end looks at when it closes the pseudo-file.
    const int entry = program_command(i, "OPEN-PRINT-FILE")  ? 0
                      : program_command(i, "OPEN-PLOT-FILE") ? 1
                                                             : 2;
    // A blank default leaves the name already in the records, so a "NOT CONNECTED" entry there
    // stays as it is.
    if (!blank) r.file_names[static_cast<std::size_t>(entry)] = fixed_width(text, kFileNameLength);
  } else if (program_command(i, "LIST-FILE-CONTENT")) {
    // A text beginning with none of these three pairs of letters leaves r.state[6] unchanged.
    if (head("PR")) r.state[6] = 1;
    if (head("PL")) r.state[6] = 2;
    if (head("GP")) r.state[6] = 3;
  } else if (program_command(i, "SELECT-PICTURE")) {
    r.state[8] = whole;
  } else if (program_command(i, "SET-DISPLAY-DEVICE")) {
    if (!blank) r.device_names[0] = program_driver(text);
  } else if (program_command(i, "SET-REMOTE-DEVICE")) {
    // The first parameter is the driver name, and any later one is taken as the line number.
    if (j == 1) {
      if (!blank) r.device_names[1] = program_driver(text);
    } else if (whole < 0) {
      unit_write(lunto, "*   WARNING FROM ROUTINE -INITCD- ");
      unit_write(lunto, "    DRIVER NUMBER IS NOT VALID  ");
      unit_write(lunto, "");
      unit_write(lunto, "    VALUE OF -DRIVER NUMBER- .... =" + fmt_i(0, 3));
      unit_write(lunto, "    VALUE OF -LINE NUMBER- ...... =" + fmt_i(whole, 3));
      // INITCD turns this into IERR 1, which program_start reports as -8, so a negative default
      // line ends the run with exit code 8 before any command is read.
      stop = true;
    } else {
      r.devices[3] = whole;
      r.devices[5] = 1;
    }
  } else if (program_command(i, "SET-AXIS-RANGE")) {
    // Parameters 1 to 4 fill r.view[0] to r.view[3]. Further parameters are passed over without
    // error, and the bound keeps them from overwriting other view values.
    if (j <= 4) r.view[static_cast<std::size_t>(j - 1)] = value;
  } else if (program_command(i, "SELECT-GRID-TYPE")) {
    r.state[2] = whole;
  } else if (program_command(i, "SET-VIEW-PARAMETERS")) {
    // Parameters 1 to 3 land in r.view[20] to r.view[22], since 19 + 1 = 20.
    if (j <= 3) r.view[static_cast<std::size_t>(19 + j)] = value;
  } else if (program_command(i, "SET-AUTO-DISPLAY")) {
    if (head("OF")) r.state[0] = 0;
    if (head("ON")) r.state[0] = 1;
  } else if (program_command(i, "SET-AXIS-DEPENDANCY")) {
    // Parameters 1 and 2 set r.state[11] and r.state[12]. Unlike the automatic display above, any
    // text not beginning with "OF", a blank one included, switches the entry on.
    if (j <= 2) r.state[static_cast<std::size_t>(10 + j)] = head("OF") ? 0 : 1;
  } else if (program_command(i, "ASSIGN-PICTURE-PARTS")) {
    // The two tests are separate so that a text that is neither on nor off keeps the switch as it
    // was.
    if (j <= 6 && head("OF")) r.part_switches[static_cast<std::size_t>(j - 1)] = 0;
    if (j <= 6 && head("ON")) r.part_switches[static_cast<std::size_t>(j - 1)] = 1;
  } else if (program_command(i, "SELECT-COLOUR")) {
    if (j <= 6) r.part_colours[static_cast<std::size_t>(j - 1)] = whole;
  } else if (program_command(i, "PAGE")) {
    r.state[7] = whole;
  } else {
    // A command without settings here makes INITCD leave its parameter loop, since its other
    // parameters would end up at this same place.
    return false;
  }
  return true;
}

// The commands the program looks up by name, with the group of command
// numbers each must lie in: a command-definition file that lacks one is
// not ZINDEL's, and its commands would reach the wrong routines.
struct NamedCommand {
  std::string_view name;
  int first, last;
};
// The ranges mirror the groups EXECMD dispatches on, and the two must change together. A command
// is accepted anywhere inside its group, so its exact number may differ between definition files.
// Names looked up elsewhere with IGCOMN belong in this table too.
constexpr NamedCommand kNamedCommands[] = {
    {"OPEN-PRINT-FILE", 1, 8},      {"OPEN-PLOT-FILE", 1, 8},       {"OPEN-GPGS-FILE", 1, 8},
    {"LIST-FILE-CONTENT", 1, 8},    {"LIST-OPEN-FILES", 1, 8},      {"CLOSE-PRINT-FILE", 1, 8},
    {"CLOSE-PLOT-FILE", 1, 8},      {"CLOSE-GPGS-FILE", 1, 8},      {"SET-DISPLAY-DEVICE", 10, 23},
    {"SET-REMOTE-DEVICE", 10, 23},  {"CLOSE-REMOTE-DEVICE", 10, 23}, {"SET-LETTER-FORMAT", 10, 23},
    {"SET-AXIS-RANGE", 10, 23},     {"SELECT-GRID-TYPE", 10, 23},   {"PAGE", 10, 23},
    {"SET-VIEW-PARAMETERS", 10, 23}, {"SET-AUTO-DISPLAY", 10, 23},  {"SET-AXIS-DEPENDANCY", 10, 23},
    {"SET-ANIMATION", 10, 23},      {"DEFINE-PICTURE-TITLES", 10, 23},
    {"ASSIGN-PICTURE-PARTS", 10, 23}, {"SELECT-COLOUR", 10, 23},    {"SELECT-PICTURE", 24, 24},
    {"STORE-PLOT", 25, 27},         {"REMOTE-PLOT", 25, 27},        {"DISPLAY-PLOT", 25, 27},
};
// EXECMD compares with the same number, written out there, to stop the program, so both must be
// changed together.
constexpr int kEndCommand = 28;

// False, after a line naming the first command missing, when the loaded
// command definitions are not ZINDEL's.
bool program_definitions_fit(const ZindelRecords& r, const std::string& file) {
  const int lunto = zindel_terminal(r);
  // Only a smaller count is refused. A file with more than 28 commands passes here, and EXECMD
  // answers the extra numbers with -1.
  if (NUMCMD() < kEndCommand) {
    unit_write(lunto, "      " + file + " defines " + std::to_string(NUMCMD()) +
                          " commands, not the " + std::to_string(kEndCommand) +
                          " of ZINDEL");
    return false;
  }
  for (const NamedCommand& c : kNamedCommands) {
    const int n = cmdproc::IGCOMN(c.name);
    // Each range starts at 1 or above, so a lookup result of zero or less fails this test just as
    // a number from another group does.
    if (n >= c.first && n <= c.last) continue;
    unit_write(lunto, "      " + file + " defines no command " + std::string(c.name) +
                          " among its commands " + std::to_string(c.first) + " to " +
                          std::to_string(c.last));
    return false;
  }
  return true;
}

// Hands the code back after reporting it, so that initcd_open can report and return in one
// statement.
int initcd_failure(ZindelRecords& r, int ierr, std::string_view reason, int jerr) {
  zindel_failure(r, "INITCD", ierr, reason, jerr);
  return ierr;
}

// Steps 2 and 3 of INITCD: the default plot file and display device.
int initcd_open(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  int jerr = 0;
  // "NOT CONNECTED" marks a slot without a file. The default plot file is then optional, and the
  // display device below is still set up.
  if (trim_trailing(r.file_names[1]) != "NOT CONNECTED") {
    OPNFIL(trim_trailing(r.file_names[1]), r.units[11], kOpenReadOnly, kAccessDatabase,
           kFormUnformatted,
           0, kRecordWords, 0, lunto, jerr);
    if (jerr != 0) return initcd_failure(r, -4, "    OPENING OF PLOT FILE FAILED ", jerr);
    // The reader is reset before PIINPF starts on the newly opened file, and the identification is
    // read only once that has succeeded. Each step has its own code: -4 for opening, -5 for
    // initializing, -6 for reading.
    PIRSET();
    int mode = 2;
    PIINPF(mode, lunto, jerr);
    if (jerr != 0) return initcd_failure(r, -5, "    INITIALIZING PLOT FILE FAILED ", jerr);
    int nplot = 0;
    PIRECO(r.identification, nplot, lunto, jerr);
    if (jerr != 0) return initcd_failure(r, -6, "    READING IDENTIFICATION TEXT FAILED ", jerr);
    r.state[10] = nplot;
  }
  // Four blanks mean no default display driver. That is no failure, and the lines about the remote
  // device are then not written either.
  if (r.device_names[0] == "    ") return 0;
  int device = r.devices[0];
  qdl::INIDEV(device, r.device_names[0], 0, 1, "Tendra ZINDEL", lunto, jerr);
  if (jerr != 0) return initcd_failure(r, -2, "    SETTING DISPLAY-DEVICE FAILED ", jerr);
  // The number is stored only after INIDEV has succeeded. Because program_end closes a display
  // device when this entry is nonzero, a failed set-up does not add one to be closed.
  r.devices[0] = device;
  // PLTARE works from r.page, so DEVARE has to be called with it first.
  qdl::DEVARE(device, r.page);
  qdl::PLTARE(r.page, r.area);
  r.state[9] = 0;
  unit_write(lunto, "");
  // Nothing is opened for the remote device here; the lines only show the driver and channel that
  // the defaults left in the records.
  unit_write(lunto, " --- Remote device default, NOT initialized");
  unit_write(lunto, "  -- Driver chosen : " + r.device_names[1]);
  unit_write(lunto, "   - Output channel: " + fmt_i(r.devices[3], 2));
  unit_write(lunto, "");
  return 0;
}

// Start-up steps 2 to 7. Returns 0 or the start-up failure code.
int program_start(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  DATTIM(year, month, day, hour, minute, second);
  const std::array<std::int32_t, 6> now = {year, month, day, hour, minute, second};
  int version = 0, ierr = 0;
  RUNHDR("ZINDEL", fixed_width("TENDRA", 20), fixed_width(release_version_text(), 10),
         std::string(kRelease.date) + " 00:00:00", now, version, lunto, ierr);
  // The failure codes tell program_start_failure which step went wrong: -1 heading, -6 command
  // definitions, -7 prompt, -8 defaults. MAIN_ZINDEL makes their magnitude the exit code.
  if (ierr != 0) return -1;

  std::string name = program_expanded("$(TENDRA_PLO_VOKA)");
  // The file named by the environment has precedence, and the installed one is tried only when
  // that expands to nothing or does not exist.
  if (name.empty() || !unit_inquire_name(name).exists) {
    name = program_expanded("$(TENDRA_HOME)/etc/zindel.voka");
    if (name.empty() || !unit_inquire_name(name).exists) {
      unit_write(lunto, "");
      unit_write(lunto, "      VOKA command file not found on");
      unit_write(lunto, "      $(TENDRA_PLO_VOKA) or");
      unit_write(lunto, "      $(TENDRA_HOME)/etc/zindel.voka");
      // The start does not return here. VOKA is still called, with an empty name, and deals with
      // the file that cannot be opened.
      name.clear();
    }
  }
  unit_write(lunto, "");
  unit_write(lunto, "      Opening VOKA command file " + name);

  std::array<int, 9> parameters{};
  for (std::size_t k = 0; k < parameters.size(); ++k) parameters[k] = r.units[k];
  cmdproc::VOKA(INSPAR(29), name, parameters, ierr);
  // The definitions are inspected only when VOKA succeeded, and before INITCD and the command
  // loop, which both rely on the command numbers. Either failure gives -6.
  if (ierr != 0 || !program_definitions_fit(r, name)) return -6;
  cmdproc::SETHCH("Tendra-PM:", ierr);
  if (ierr != 0) return -7;
  // The graphics layers must be started before INITCD, because initcd_open may set up the default
  // display device through them.
  gkit::KOPEN();
  int ignored = 0;
  qdl::INIQDL(lunto, ignored);
  qdl::STAQDL(std::span<std::int32_t>(r.qdl_work).first(kQdlWorkWords));
  INITCD(r, ierr);
  // The separate INITCD codes, among them the positive 1 for a negative remote line, are folded
  // into one. Their details have already been written on the terminal.
  if (ierr != 0) return -8;
  return 0;
}

void program_start_failure(const ZindelRecords& r, int code) {
  program_line(r, "");
  program_line(r, "*** ERROR TERMINATION OF THE  T E N D R A  PRESENTATION MODULE, IERR =" +
                      fmt_i(code, 4) + " ***");
  program_line(r, "");
  switch (code) {
    case -1:
      program_line(r, "*** ERROR DETECTED WHEN WRITING HEADING");
      break;
    case -6:
      program_line(r, "*** ERROR DETECTED WHEN INITIATING THE VOKA COMMAND SYSTEM");
      break;
    case -7:
      program_line(r, "*** ERROR DETECTED WHEN DEFINING PROMPT STRING");
      break;
    // Of the codes program_start returns, -8 is the one that arrives here.
    default:
      program_line(r, "*** ERROR DETECTED WHEN INITIATING DEFAULT VALUES");
      break;
  }
}

// The end of the run: pseudo-file, remote and display devices closed.
void program_end(ZindelRecords& r) {
  // This also runs after a failed start, when little may have been opened, so each closing below
  // is guarded by what the records hold.
  const int lunto = zindel_terminal(r);
  int ignored = 0;
  if (trim_trailing(r.file_names[2]) != "NOT CONNECTED") {
    qdl::ENDQDL(r.units[12], lunto, ignored);
    qdl::CLSPSF(r.units[12], lunto, ignored);
  }
  if (r.devices[2] != 0) {
    gkit::KDVOFF(r.devices[2]);
    // A copy is lowered, so the driver name in the records keeps its case. A driver "ABC " is
    // shown as abc-meta.dat.
    std::string name = r.device_names[1];
    cmdproc::LOWCAS(name, 4);
    unit_write(lunto, "");
    unit_write(lunto, "     Use the unix command \"lp\" for a hardcopy");
    // A short driver name is not padded into the file name it stands for.
    unit_write(lunto, "     of your picture file " + trim_trailing(name) + "-meta.dat      ");
    unit_write(lunto, "");
  }
  if (r.devices[0] != 0) {
    gkit::KDVACT(r.devices[0], 0);
    gkit::KDVOFF(r.devices[0]);
  }
}

// The command loop. Returns false when a command failed, command reading
// refused a line (an error message of the command processor: no such or an
// ambiguous command, a value refused, a macro not defined or not found), or
// the input ended inside a command.
bool program_loop(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  bool clean = true;
  for (;;) {
    int ierr = 0;
    cmdproc::GETCOM(r.icom, r.int_values, r.real_values, r.double_values, r.char_values,
                    r.word_values, r.positions, r.counts, ierr);
    if (ierr == -13) break;  // the input ended between commands
    if (ierr != 0) {
      cmdproc::IIFEHR("GETCOM", ierr, lunto, 0, 0);
      unit_write(lunto, "*** ERROR DETECTED WHEN READING COMMAND");
      clean = false;
      // With the input ended inside a command there is nothing more to read, so the loop ends.
      // After other reading errors it goes on with the next command, and the run still ends with
      // exit code 4.
      if (ierr == -14) break;
      continue;
    }
    EXECMD(r, ierr);
    // Tested before the status, so the end command leaves the loop without being judged as a
    // failure.
    if (r.stop) break;
    if (ierr != 0) {
      unit_write(lunto, "*** ERROR DETECTED WHEN EXECUTING COMMAND");
      clean = false;
    }
  }
  // Both parts are needed: the flag covers failures returned to this loop, the count covers errors
  // the command processor reported itself. The warning that no print file is open sets neither
  // here, since EXECMD returns 0 for it.
  return clean && cmdproc::error_message_count() == 0;
}

}  // namespace

int zindel_terminal(const ZindelRecords& r) {
  // Index 1 is the second entry, because the table is counted from zero here. MAIN_ZINDEL fills
  // the table before anything is written.
  return r.units[1];
}

bool zindel_command_is(const ZindelRecords& r, std::string_view name) {
  return r.icom[0] == cmdproc::IGCOMN(name);
}

void zindel_failure(const ZindelRecords& r, std::string_view routine, int ierr,
                    std::string_view reason, int jerr) {
  const int lunto = zindel_terminal(r);
  unit_write(lunto, "");
  unit_write(lunto, "*** ERROR IN RETURN FROM ROUTINE -" + std::string(routine) +
                        "- IERR =" + fmt_i(ierr, 4));
  if (reason.empty()) return;
  unit_write(lunto, "");
  // The status text is joined directly to the reason, so a reason must end with a blank.
  unit_write(lunto, std::string(reason) + "JERR =" + fmt_i_legible(jerr, 4));
}

int zindel_text(ZindelRecords& r, std::string& value, int maximum, int k) {
  int jerr = 0;
  // The text goes straight into the caller's variable, whereas the integer and real versions below
  // write theirs only on success.
  cmdproc::EXTPC(value, maximum, r.icom[0], r.char_values, r.positions, r.counts, k, jerr);
  cmdproc::IIFEHR("EXTPC", jerr, zindel_terminal(r), maximum, k);
  return jerr;
}

int zindel_integer(ZindelRecords& r, int& value, int k) {
  std::array<std::int32_t, 1> v{};
  int jerr = 0;
  cmdproc::EXTPI(v, 1, r.icom[0], r.int_values, r.positions, r.counts, k, jerr);
  cmdproc::IIFEHR("EXTPI", jerr, zindel_terminal(r), 1, k);
  // On failure the caller's value stays untouched, so a value set beforehand survives as the
  // fallback.
  if (jerr == 0) value = v[0];
  return jerr;
}

int zindel_real(ZindelRecords& r, float& value, int k) {
  std::array<float, 1> v{};
  int jerr = 0;
  cmdproc::EXTPR(v, 1, r.icom[0], r.real_values, r.positions, r.counts, k, jerr);
  cmdproc::IIFEHR("EXTPR", jerr, zindel_terminal(r), 1, k);
  if (jerr == 0) value = v[0];
  return jerr;
}

int NUMCMD() {
  return cmdproc::command_tables().user.command_count;
}

int NUMPRM(int ICMD) {
  // The check keeps an invalid number from indexing the command table. INITCD and PRMDFL rely on
  // the -1 and on the range.
  if (ICMD < 1 || ICMD > NUMCMD()) return -1;
  return cmdproc::command_tables().user.command_row(6, ICMD);
}

void PRMDFL(int ICMD, int IPAR, std::string& TEXT, float& VALUE, int& ISTAT) {
  // The outputs are cleared before any check, so every failure leaves blanks and zero. The text is
  // overwritten in place because its length tells how much fits.
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  VALUE = 0.0f;
  ISTAT = 0;
  if (ICMD < 1 || ICMD > NUMCMD()) {
    ISTAT = -1;
    return;
  }
  if (IPAR < 1 || IPAR > NUMPRM(ICMD)) {
    ISTAT = -2;
    return;
  }
  cmdproc::CommandSet& set = cmdproc::command_tables().user;
  // The parameters of a command occupy consecutive rows: with a first row of 12, parameter 3 is in
  // row 12 + 3 - 1 = 14.
  const int row = set.command_row(5, ICMD) + IPAR - 1;
  const int first = set.parameter_row(2, row);
  // An index below 1 marks a parameter without a default, so nothing is looked up with it.
  if (first < 1) {
    ISTAT = -3;
    return;
  }
  const int type = set.parameter_type(1, row);
  if (type == cmdproc::kTypeInteger || type == cmdproc::kTypeReal) {
    VALUE = set.reals[static_cast<std::size_t>(first)];
    return;
  }
  const int count = set.parameter_row(3, row);
  // A text default is held in items of four characters. The 80 characters INITCD supplies take 20
  // items, and 21 would give -4 with the text left blank.
  if (count > static_cast<int>(TEXT.size()) / 4) {
    ISTAT = -4;
    return;
  }
  for (int k = 0; k < count; ++k)
    TEXT.replace(static_cast<std::size_t>(4 * k), 4,
                 fixed_width(set.items[static_cast<std::size_t>(first + k)], 4));
}

void INITCD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  const int lunto = zindel_terminal(r);
  for (int i = 1; i <= NUMCMD(); ++i) {
    const int p = NUMPRM(i);
    if (p == -1) {
      unit_write(lunto, "    ILLEGAL COMMAND NUMBER -" + fmt_i(i, 3));
      continue;
    }
    for (int j = 1; j <= p; ++j) {
      std::string text(80, ' ');
      float value = 0.0f;
      PRMDFL(i, j, text, value, IERR);
      // Having no default is normal: the setting keeps its value in the records and the next
      // parameter is tried.
      if (IERR == -3) {
        IERR = 0;
        continue;
      }
      if (IERR == -1) unit_write(lunto, "    INVALID COMMAND NUMBER ");
      if (IERR == -2) unit_write(lunto, "    INVALID PARAMETER NUMBER ");
      if (IERR == -4) unit_write(lunto, "    THE DEFAULT VALUE IS OUTSIDE RANGE");
      // Other failures are reported but do not end the start. The parameter is applied as blank
      // and zero, so names stay as they are while numeric settings become 0.
      if (IERR != 0) {
        text.assign(80, ' ');
        value = 0.0f;
      }
      bool stop = false;
      const bool known = program_apply_default(r, i, j, text, value, stop);
      if (stop) {
        IERR = 1;
        return;
      }
      if (!known) break;
    }
  }
  // Opening waits until the defaults have been gone through, because it uses the file and driver
  // names they put in the records. Its result replaces any IERR left by the loop.
  IERR = initcd_open(r);
}

void EXECMD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  const int n = r.icom[0];
  int jerr = 0;
  std::string reason;
  // Number 0 is also sent to the file handling group.
  if (n >= 0 && n <= 8) {
    FHDCMD(r, jerr);
    // Each branch sets its group's failure code in advance, and the test after the chain clears it
    // when the routine returned 0.
    IERR = -2;
    reason = "    FILE HANDLING COMMAND FAILED ";
  } else if (n == 9) {
    PRICMD(r, jerr);
    // A missing print file is only a warning, so IERR is still 0 on this return and the run is not
    // marked as failed.
    if (jerr == 1) {
      const int lunto = zindel_terminal(r);
      unit_write(lunto, "");
      unit_write(lunto, "*   WARNING IN RETURN FROM ROUTINE -EXECMD- ");
      unit_write(lunto, "");
      unit_write(lunto, "    NO PRINT FILE IS OPENED JERR =" + fmt_i_legible(jerr, 4));
      return;
    }
    IERR = -3;
    reason = "    PRINT COMMAND FAILED ";
  } else if (n >= 10 && n <= 23) {
    PSFCMD(r, jerr);
    IERR = -4;
    reason = "    PLOT SPECIFICATION COMMAND FAILED ";
  } else if (n == 24) {
    PLTCMD(r, jerr);
    IERR = -5;
    reason = "    MAIN PLOT COMMAND FAILED ";
  } else if (n >= 25 && n <= 27) {
    PSECMD(r, jerr);
    IERR = -6;
    reason = "    PSEUDO-PICTURE HANDLING COMMAND FAILED ";
  } else if (n == 28) {
    r.stop = true;
    return;
  } else {
    IERR = -1;
    jerr = 0;
    reason = "    COMMAND SEQUENCE NUMBER OUTSIDE LIMIT ";
  }
  // The number outside the groups has to be excepted, since no routine ran and its jerr is 0
  // although it is an error.
  if (IERR != -1 && jerr == 0) {
    IERR = 0;
    return;
  }
  zindel_failure(r, "EXECMD", IERR, reason, jerr);
}

int MAIN_ZINDEL() {
  ZindelRecords r;
  // This comes first because every message finds its output unit in the table.
  fill_unit_table(r);
  const int code = program_start(r);
  bool clean = true;
  if (code != 0) {
    program_start_failure(r, code);
  } else {
    clean = program_loop(r);
  }
  // The closing is done after a failed start as well, and the flush follows it so that its last
  // lines are written out too.
  program_end(r);
  units_flush_all();
  // Start-up codes are negative, so -6 becomes exit code 6.
  if (code != 0) return -code;
  return clean ? 0 : kExitCommandFailed;
}

}  // namespace tendra::zindel
