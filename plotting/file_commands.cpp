// The file-handling commands (group 1-8) and the print command (9).
#include <filesystem>
#include <string>
#include <system_error>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/run_header.h"
#include "base/units.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/pseudo_file.h"
#include "command_processor/qdl_support.h"
#include "plotting/plot_file_reader.h"
#include "plotting/zindel_commands.h"

namespace tendra::zindel {

namespace {

// Carries out the commands that open, close and list the print file, the plot file and the GPGS
// pseudo-file, and the command that writes a report to the print file. The state lies in the
// shared record: units[10] to units[12] belong to the three files, file_names[0] to file_names[2]
// hold their names, and units[3] is where print output goes. FHDCMD picks the command and hands
// the work to a helper or a listing routine; a helper that fails passes its negative code to
// zindel_failure and returns it. Later commands test the recorded names, so a name has to change
// together with the connection it describes.
constexpr std::string_view kNotConnected = "NOT CONNECTED";
// Stands in file_names[0] while no print file is open; the plot and pseudo-file entries use
// kNotConnected for the same state. PRICMD, LSTPRF and file_open_pseudo compare against these
// words, so storing another text would change their decisions.
constexpr std::string_view kTerminal = "TERMINAL";
// Lines written between two pauses of a listing. For the plot list, with two plots a line, that is
// 40 plots.
constexpr int kListingPause = 20;

// A unit below 1 means no output: the line is dropped without an error.
void file_line(int unit, const std::string& text) {
  if (unit >= 1) unit_write(unit, text);
}

// Name entries are padded with blanks to a fixed width, so the trailing blanks must go before an
// exact comparison.
bool file_name_is(const std::string& entry, std::string_view text) {
  return trim_trailing(entry) == text;
}

// True when a file of the name exists and holds at least one byte.
bool file_holds_data(const std::string& name) {
  // The error_code overload keeps a missing or unreadable file from throwing; it then counts as
  // holding no data.
  std::error_code ec;
  const auto size = std::filesystem::file_size(name, ec);
  return !ec && size > 0;
}

// A pause of a listing: the prompt, then one line of the terminal; the end
// of the input counts as the RETURN key.
void file_pause(const ZindelRecords& r, std::string_view prompt) {
  unit_write_prompt(zindel_terminal(r), prompt);
  std::string ignored;
  unit_read(r.units[0], ignored);
}

int file_open_print(ZindelRecords& r, const std::string& name) {
  const int lunto = zindel_terminal(r);
  if (file_name_is(name, kTerminal)) {
    r.units[3] = r.units[1];
    return 0;
  }
  // The print file replaces the file of its name: binary data there (the
  // plot file, a pseudo-file, analysis results) is refused.
  if (binary_file_exists(name)) {
    file_line(lunto, "");
    file_line(lunto, "    " + trim_trailing(name) +
                         " HOLDS BINARY DATA: IT IS NOT REPLACED BY THE PRINT FILE");
    // No routine has failed here, so -1 takes the place of the status that a failed OPNFIL would
    // give.
    zindel_failure(r, "FHDCMD", -2, "    OPENING OF PRINT FILE FAILED ", -1);
    return -2;
  }
  int jerr = 0;
  OPNFIL(trim_trailing(name), r.units[10], kOpenUnknown, kAccessSequential, kFormFormatted, 0, 0, 0,
         lunto, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -2, "    OPENING OF PRINT FILE FAILED ", jerr);
    return -2;
  }
  // Print output is switched only after the open has succeeded; a failed open returns above with
  // units[3] and the recorded name as they were.
  r.units[3] = r.units[10];
  r.file_names[0] = fixed_width(name, kFileNameLength);
  file_line(r.units[10], "");
  file_line(r.units[10], "     CONTENT OF   T E N D R A   PRINT FILE");
  file_line(r.units[10], "     -------------------------------------");
  return 0;
}

int file_open_plot(ZindelRecords& r, const std::string& name) {
  const int lunto = zindel_terminal(r);
  const int unit = r.units[11];
  int jerr = 0;
  // The one plot unit serves every plot file, so the previous file is closed before the next is
  // opened.
  CLSFIL(unit, 1, 0, 0, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -12, "", jerr);
    return -12;
  }
  // Entered before the open, so that a failure in any step below leaves the entry at NOT
  // CONNECTED. The new name is stored only after the identification texts have been read.
  r.file_names[1] = fixed_width(kNotConnected, kFileNameLength);
  // Only read: a plot file may lie where the user cannot write.
  OPNFIL(trim_trailing(name), unit, kOpenReadOnly, kAccessDatabase, kFormUnformatted, 0,
         kRecordWords, 0, lunto, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -4, "    OPENING OF PLOT FILE FAILED ", jerr);
    return -4;
  }
  // The reader is reset before the new file is initialized, and the identification texts are read
  // last. Those texts and the plot count are what LSTPLF prints later.
  PIRSET();
  int mode = 2;
  PIINPF(mode, lunto, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -5, "    INITIALIZING PLOT FILE FAILED ", jerr);
    return -5;
  }
  int nplot = 0;
  PIRECO(r.identification, nplot, lunto, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -6, "    READING IDENTIFICATION TEXT FAILED ", jerr);
    return -6;
  }
  r.state[10] = nplot;
  r.file_names[1] = fixed_width(name, kFileNameLength);
  return 0;
}

// Ends the pseudo-file (its directory stored) and closes it.
int file_close_pseudo(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  int ignored = 0;
  // The status of storing the directory is not used; the result depends on CLSPSF alone. When that
  // fails the recorded name stays, so the next open tries the close again.
  qdl::ENDQDL(r.units[12], lunto, ignored);
  int jerr = 0;
  qdl::CLSPSF(r.units[12], lunto, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -13, "    CLOSING OF GPGS PSEUDO-FILE FAILED ", jerr);
    return -13;
  }
  r.file_names[2] = fixed_width(kNotConnected, kFileNameLength);
  return 0;
}

// The name is taken by value because QUONAM rewrites it. Quotes ask for a new pseudo-file:
// "pictures.qdl" in quotes is labelled and then opened, while the same name without quotes is only
// opened.
int file_open_pseudo(ZindelRecords& r, std::string name) {
  const int lunto = zindel_terminal(r);
  // A pseudo-file still open would keep its unit and lose its directory.
  if (!file_name_is(r.file_names[2], kNotConnected)) {
    if (const int e = file_close_pseudo(r); e != 0) return e;
  }
  int quoted = 0;
  QUONAM(name, quoted);
  const std::string file = trim_trailing(name);
  int jerr = 0;
  if (quoted == 1) {
    // A new pseudo-file replaces only a pseudo-file of its name: any other
    // file there (the plot file, a print file, analysis results) is kept.
    if (file_holds_data(file) && !qdl::pseudo_file_labelled(file, r.units[12])) {
      file_line(lunto, "");
      file_line(lunto, "    " + file + " IS NO GPGS PSEUDO-FILE: IT IS NOT REPLACED BY A NEW ONE");
      zindel_failure(r, "FHDCMD", -7, "    LABELING PSEUDO-FILE FAILED ", -1);
      return -7;
    }
    qdl::LBLPSF(file, r.units[12], lunto, jerr);
    if (jerr != 0) {
      zindel_failure(r, "FHDCMD", -7, "    LABELING PSEUDO-FILE FAILED ", jerr);
      return -7;
    }
  }
  qdl::OPNPSF(file, r.units[12], 1, lunto, jerr);
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -8, "", jerr);
    return -8;
  }
  r.file_names[2] = fixed_width(file, kFileNameLength);
  qdl::CLRPFD();
  return 0;
}

int file_list_content(ZindelRecords& r) {
  std::string choice(4, ' ');
  if (const int e = zindel_text(r, choice, 4, 1); e != 0) {
    zindel_failure(r, "FHDCMD", -1, "    EXTRACTING PARAMETER FROM VOKA FAILED ", e);
    return -1;
  }
  // The word must match exactly: PLOT or PL lists the plots, while PLO matches no branch, lists
  // nothing and returns 0.
  const std::string c = trim_trailing(choice);
  int jerr = 0;
  if (c == "PRIN" || c == "PR") {
    LSTPRF(r, jerr);
  } else if (c == "PLOT" || c == "PL") {
    LSTPLF(r, r.state[10], jerr);
  } else if (c == "GPGS" || c == "GP") {
    qdl::LSTPSF(0, r.units[12], zindel_terminal(r), zindel_terminal(r), jerr);
  }
  if (jerr != 0) {
    zindel_failure(r, "FHDCMD", -10, "    LISTING OF FILE CONTENT FAILED ", jerr);
    return -10;
  }
  return 0;
}

}  // namespace

// Commands that need no file name are handled first, as the name is extracted only after them. A
// new command without a name must be placed before that extraction.
void FHDCMD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  int jerr = 0;
  if (zindel_command_is(r, "LIST-OPEN-FILES")) {
    LSTOPN(r, jerr);
    if (jerr != 0) {
      zindel_failure(r, "FHDCMD", -9, "    LISTING OF OPENED FILES FAILED ", jerr);
      IERR = -9;
    }
    return;
  }
  if (zindel_command_is(r, "LIST-FILE-CONTENT")) {
    IERR = file_list_content(r);
    return;
  }
  if (zindel_command_is(r, "CLOSE-PRINT-FILE")) {
    // Print output already goes to the terminal, so there is nothing to close and IERR stays 0.
    if (r.units[3] == r.units[1]) return;
    CLSFIL(r.units[10], 1, 0, 0, jerr);
    if (jerr != 0) {
      zindel_failure(r, "FHDCMD", -11, "", jerr);
      IERR = -11;
      return;
    }
    r.file_names[0] = fixed_width(kTerminal, kFileNameLength);
    r.units[3] = r.units[1];
    return;
  }
  if (zindel_command_is(r, "CLOSE-PLOT-FILE")) {
    CLSFIL(r.units[11], 1, 0, 0, jerr);
    if (jerr != 0) {
      zindel_failure(r, "FHDCMD", -12, "", jerr);
      IERR = -12;
      return;
    }
    r.file_names[1] = fixed_width(kNotConnected, kFileNameLength);
    return;
  }
  if (zindel_command_is(r, "CLOSE-GPGS-FILE")) {
    IERR = file_close_pseudo(r);
    return;
  }
  std::string name(kFileNameLength, ' ');
  if (const int e = zindel_text(r, name, kFileNameLength, 1); e != 0) {
    zindel_failure(r, "FHDCMD", -1, "    EXTRACTING PARAMETER FROM VOKA FAILED ", e);
    IERR = -1;
    return;
  }
  // A blank name ends the command without opening anything and without an error.
  if (trim_trailing(name).empty()) return;
  if (zindel_command_is(r, "OPEN-PLOT-FILE")) {
    IERR = file_open_plot(r, name);
  } else if (zindel_command_is(r, "OPEN-GPGS-FILE")) {
    IERR = file_open_pseudo(r, name);
  } else {
    // Any command not matched above is taken as opening the print file, so a new command needs its
    // own test before this branch.
    IERR = file_open_print(r, name);
  }
}

void PRICMD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  const std::string name = trim_trailing(r.file_names[0]);
  if (name.empty() || name == kTerminal) {
    // A positive code marks a warning: no print file is open, nothing is written to one, and
    // zindel_failure is not called.
    IERR = 1;
    file_line(zindel_terminal(r), "");
    file_line(zindel_terminal(r),
              "*   WARNING IN RETURN FROM ROUTINE -PRICMD- IERR =" + fmt_i(IERR, 4));
    return;
  }
  const int unit = r.units[10];
  int ignored = 0;
  HEAD1("ZINDEL", unit, ignored);
  qdl::PRIPSB(unit);
  qdl::PRIPSF(unit);
}

void LSTOPN(ZindelRecords& r, int& IERR) {
  IERR = 0;
  // Three labels of exactly 23 characters each, cut out by position: the plot file's label (i = 1)
  // starts at offset 23. A changed label must keep its length.
  static constexpr std::string_view kLabels =
      "Print file ............Plot file .............GPGS pseudo file ......";
  const int lunto = zindel_terminal(r);
  for (int i = 0; i < 3; ++i) {
    // Name and unit are copies because GETFNM may change both; the record itself stays as it is.
    // For a unit that is not connected the recorded text, such as NOT CONNECTED, is what gets
    // listed.
    std::string name = r.file_names[static_cast<std::size_t>(i)];
    int unit = r.units[static_cast<std::size_t>(10 + i)];
    int ios = 0, jerr = 0;
    // The negative unit makes GETFNM report errors there but leave out its list of return
    // parameters.
    GETFNM(unit, name, -lunto, ios, jerr);
    if (jerr != 0) {
      IERR = -1;
      file_line(lunto, "");
      file_line(lunto, "*** ERROR IN RETURN FROM ROUTINE -LSTOPN- IERR =" + fmt_i(IERR, 4));
      return;
    }
    file_line(lunto, " " + std::string(kLabels.substr(static_cast<std::size_t>(23 * i), 23)) + " " +
                         fixed_width(name, kFileNameLength));
  }
}

void LSTPRF(ZindelRecords& r, int& IERR) {
  IERR = 0;
  const int lunto = zindel_terminal(r);
  const std::string name = trim_trailing(r.file_names[0]);
  if (name.empty() || name == kTerminal) {
    file_line(lunto, "*** ERROR IN RETURN FROM ROUTINE -LSTPRF- IOSTAT =");
    file_line(lunto, "    PRINT FILE IS NOT OPENED ");
    // IERR is still 0 here, so file_list_content adds no failure of its own to these two lines.
    return;
  }
  const int unit = r.units[10];
  // Lines still buffered are written out before the rewind, so that the listing includes the
  // latest output.
  unit_flush(unit);
  unit_rewind(unit);
  int lines = 0;
  for (;;) {
    std::string line;
    const int ios = unit_read(unit, line);
    if (ios == kIoEnd) break;
    if (ios != 0) {
      IERR = -1;
      file_line(lunto, "*** ERROR IN RETURN FROM ROUTINE -LSTPRF- IOSTAT =" + fmt_i(ios, 6));
      file_line(lunto, "    LISTING PRINT FILE FAILED ");
      return;
    }
    // Shows the first 80 columns after a leading blank: a line of 100 characters loses its last
    // 20, a shorter one is padded with blanks.
    file_line(lunto, " " + fixed_width(line.substr(0, 132), 132).substr(0, 80));
    if (++lines % kListingPause == 0) file_pause(r, "Press CR to continue: ");
  }
}

void LSTPLF(ZindelRecords& r, int NPLOT, int& IERR) {
  IERR = 0;
  const int unit = r.units[3];
  if (NPLOT == 0) {
    file_line(unit, "");
    file_line(unit, " The plot file is emty or an error is detected");
    return;
  }
  // Each plot's text takes 8 packed words and plots count from 1, so plot 3 begins at word 16. The
  // loop's limit of kPlotFileMaxPlots bounds the plot numbers used here.
  const auto text = [&](int plot) {
    return unpack_text(std::span<const std::int32_t>(r.identification)
                           .subspan(static_cast<std::size_t>(8 * (plot - 1)), 8));
  };
  // The list goes to units[3], so it pauses only when the recorded print name is the terminal; a
  // list written to a file runs through.
  const bool pausing = trim_trailing(r.file_names[0]).starts_with("TERM");
  int lines = 0;
  // Two plots share a line: with NPLOT = 5 the lines hold 1 and 2, 3 and 4, then 5 alone.
  for (int p = 1; p <= std::min(NPLOT, kPlotFileMaxPlots); p += 2) {
    std::string line = " " + fmt_i(p, 3) + ": " + text(p);
    if (p + 1 <= std::min(NPLOT, kPlotFileMaxPlots)) line += fmt_i(p + 1, 6) + ": " + text(p + 1);
    file_line(unit, line);
    if (pausing && ++lines % kListingPause == 0) file_pause(r, "Press CR to continue");
  }
}

// Looks up a name from a unit or a unit from a name. A unit from 1 to 127 takes precedence;
// otherwise a name that is not blank is used, and with neither IERR is -1. IPRI = 0 prints
// nothing, a negative value only errors, a positive one the results too, on the unit of its
// absolute value.
void GETFNM(int& IUNIT, std::string& CHFNAM, int IPRI, int& IOS, int& IERR) {
  IOS = 0;
  IERR = 0;
  const int out = IPRI < 0 ? -IPRI : IPRI;
  const std::size_t field = CHFNAM.size();
  if (IUNIT >= 1 && IUNIT <= 127) {
    if (unit_connected(IUNIT))
      CHFNAM = fixed_width(unit_file_name(IUNIT).substr(0, 80).substr(0, kFileNameLength), field);
  } else if (!trim_trailing(CHFNAM).empty()) {
    const NameInquiry q = unit_inquire_name(trim_trailing(CHFNAM));
    // When no unit has the file, both arguments return unchanged and IERR stays 0.
    if (q.unit != 0) {
      IUNIT = q.unit;
      // The caller's width is kept unless the full name is longer; then the string grows rather
      // than cutting the name.
      CHFNAM = fixed_width(q.full_name, std::max(field, q.full_name.size()));
    }
  } else {
    IERR = -1;
    if (out != 0) {
      file_line(out, "");
      file_line(out, "*** ERROR RETURN FROM ROUTINE -GETFNM-, IERR =" + fmt_i(IERR, 4) + " ***");
      file_line(out, "     ILLEGAL INQUIRE TYPE SPECIFICATION:");
      file_line(out, "     UNIT NUMBER ... IUNIT  =" + fmt_i(IUNIT, 5));
      file_line(out, "     FILE NAME ..... CHFNAM =" + CHFNAM);
    }
    return;
  }
  if (IPRI > 0) {
    file_line(out, "     RETURN PARAMETERS FROM ROUTINE -GETFNM-");
    file_line(out, "     " + std::string(39, '-'));
    file_line(out, "     UNIT NUMBER ... IUNIT  =" + fmt_i(IUNIT, 5));
    file_line(out, "     FILE NAME ..... CHFNAM =" + CHFNAM);
  }
}

// Takes the text between the first two quotes and pads it to the old width. With a quote at
// positions 0 and 6, the 5 characters between them remain and anything outside is dropped. With
// fewer than two quotes NAME is unchanged and IFLAG is 0.
void QUONAM(std::string& NAME, int& IFLAG) {
  IFLAG = 0;
  const std::size_t open = NAME.find('"');
  if (open == std::string::npos) return;
  const std::size_t close = NAME.find('"', open + 1);
  if (close == std::string::npos) return;
  NAME = fixed_width(NAME.substr(open + 1, close - open - 1), NAME.size());
  IFLAG = 1;
}

}  // namespace tendra::zindel
