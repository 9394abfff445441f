// The commands of group 10-23: devices, axes, grid, view, display switches,
// titles, picture parts, colours and page colours.
#include <array>
#include <string>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/messages.h"
#include "command_processor/parameter_extraction.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/qdl_devices.h"
#include "plotting/zindel_commands.h"

namespace tendra::zindel {

namespace {

// Counted in packed words of four characters, so a title is taken in with at most 80 characters.
constexpr int kTitleBufferWords = 20;

// The extraction code goes into the message; the command itself ends with -1 whatever that code
// was.
int definition_extraction_failed(ZindelRecords& r, int jerr) {
  zindel_failure(r, "PSFCMD", -1, "    EXTRACTING OF PARAMETER FROM VOKA FAILED ", jerr);
  return -1;
}

bool begins_with(const std::string& text, std::string_view head) {
  return text.compare(0, head.size(), head) == 0;
}

// The set-up works on a local copy of the device number, and number and name enter the records
// just when it succeeds. A failed extraction therefore leaves the former device in place, while a
// failed set-up clears it and returns -5.
int set_display_device(ZindelRecords& r) {
  std::string name(4, ' ');
  if (const int e = zindel_text(r, name, 4, 1); e != 0) return definition_extraction_failed(r, e);
  const int lunto = zindel_terminal(r);
  int device = r.devices[0];
  int jerr = 0;
  if (name == "XWDW") {
    static constexpr std::array<int, 7> kWindow = {0, 0, 20, 130, 5, 75, 0};
    qdl::INIDVW(device, name, 0, 1, "Tendra ZINDEL", kWindow, 7, lunto, jerr);
  } else {
    qdl::INIDEV(device, name, 0, 1, "Tendra ZINDEL", lunto, jerr);
  }
  if (jerr != 0) {
    // The set-up closed the old display device: it must not stay named.
    r.devices[0] = 0;
    r.device_names[0] = std::string(4, ' ');
    zindel_failure(r, "PSFCMD", -5, "    SETTING DISPLAY-DEVICE FAILED ", jerr);
    return -5;
  }
  r.devices[0] = device;
  r.device_names[0] = name;
  r.devices[1] = 0;
  // The page comes from the new device and the area from that page, so the two calls must stay in
  // this order and follow the set-up.
  qdl::DEVARE(device, r.page);
  qdl::PLTARE(r.page, r.area);
  r.state[9] = 0;
  return 0;
}

// Nothing is opened here: name and line are just noted, and devices[5] is raised to mark the
// change. Repeating the values already held returns early and leaves that mark as it is.
int set_remote_device(ZindelRecords& r) {
  std::string name(4, ' ');
  int line = 0;
  if (const int e = zindel_text(r, name, 4, 1); e != 0) return definition_extraction_failed(r, e);
  if (const int e = zindel_integer(r, line, 2); e != 0) return definition_extraction_failed(r, e);
  if (name == r.device_names[1] && line == r.devices[3]) return 0;
  r.devices[3] = line;
  r.device_names[1] = name;
  r.devices[5] = 1;
  return 0;
}

int define_picture_title(ZindelRecords& r) {
  int row = 0;
  if (const int e = zindel_integer(r, row, 1); e != 0) return definition_extraction_failed(r, e);
  std::array<std::int32_t, kTitleBufferWords> buffer{};
  // Words that the extraction does not fill go into the title as blanks, not as zero words.
  buffer.fill(pack4("    "));
  int jerr = 0;
  cmdproc::EXTPIH(buffer, 4 * kTitleBufferWords, r.icom[0], r.word_values, r.positions, r.counts, 2,
                  jerr);
  cmdproc::IIFEHR("EXTPIH", jerr, zindel_terminal(r), 4 * kTitleBufferWords, 2);
  if (jerr != 0) return definition_extraction_failed(r, jerr);
  // A row outside the title table would write past the title text area.
  if (row < 1 || row > kTitleRows) {
    zindel_failure(r, "PSFCMD", -1, "    TITLE NUMBER OUT OF RANGE ", row);
    return -1;
  }
  TitleRow& t = r.titles[static_cast<std::size_t>(row - 1)];
  // FIRST_WORD counts from 1: a row with first word 21 and 10 words fills title_text[20] to
  // title_text[29]. The copy ends at the row's width or at the end of the buffer, whichever comes
  // first.
  for (int w = 0; w < t.words && w < kTitleBufferWords; ++w)
    r.title_text[static_cast<std::size_t>(t.first_word - 1 + w)] =
        buffer[static_cast<std::size_t>(w)];
  t.defined = 1;
  return 0;
}

// All six switches are gathered before any is stored, so a bad parameter leaves the old set whole.
// They are stored even without a current picture, which is a mere warning and returns 0.
int assign_picture_parts(ZindelRecords& r) {
  std::array<int, 6> on{};
  for (int j = 1; j <= 6; ++j) {
    std::string v(3, ' ');
    if (const int e = zindel_text(r, v, 3, j); e != 0) return definition_extraction_failed(r, e);
    // The text is three characters wide, hence the trailing blank; any other text switches the
    // part off.
    on[static_cast<std::size_t>(j - 1)] = v == "ON " ? 1 : 0;
  }
  r.part_switches = on;
  int jerr = 0;
  const int picture = qdl::CURPIC(jerr);
  const int lunto = zindel_terminal(r);
  if (picture == 0) {
    unit_write(lunto, "");
    unit_write(lunto, "*   WARNING IN RETURN FROM ROUTINE -PSFCMD- IERR =" + fmt_i(2, 4));
    unit_write(lunto, "");
    unit_write(lunto, "    NO CURRENT PICTURE SPECIFIED");
    return 0;
  }
  qdl::INVSBL(r.part_switches, qdl::NSEGPC(picture), lunto, jerr);
  return 0;
}

int select_colour(ZindelRecords& r) {
  std::array<int, 6> colours{};
  for (int j = 1; j <= 6; ++j) {
    if (const int e = zindel_integer(r, colours[static_cast<std::size_t>(j - 1)], j); e != 0)
      return definition_extraction_failed(r, e);
  }
  r.part_colours = colours;
  return 0;
}

int page_colours(ZindelRecords& r) {
  int value = 0;
  if (const int e = zindel_integer(r, value, 1); e != 0) return definition_extraction_failed(r, e);
  // Any other value is passed over without a message, and the command still counts as done.
  if (value != 0 && value != 1) return 0;
  // Colour 1 is the complement of colour 0: value 1 gives background 1.0 and foreground 0.0, value
  // 0 the reverse.
  const float background = value == 1 ? 1.0f : 0.0f;
  gkit::KCOLR(0, background, background, background, 1);
  gkit::KCOLR(1, 1.0f - background, 1.0f - background, 1.0f - background, 1);
  gkit::KDVACT(r.devices[0], value);
  r.state[7] = value;
  return 0;
}

}  // namespace

// Runs the one command whose name matches. Parameters are extracted into locals and stored after
// the last one is good, so a failed extraction (-1) changes no record. A command matching none of
// the names is handled as the setting of the display device, so a new command needs its own branch
// ahead of the final else.
void PSFCMD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  if (zindel_command_is(r, "SET-REMOTE-DEVICE")) {
    IERR = set_remote_device(r);
  } else if (zindel_command_is(r, "CLOSE-REMOTE-DEVICE")) {
    if (r.devices[2] != 0) gkit::KDVOFF(r.devices[2]);
    r.devices[2] = 0;
    // Raised even if no remote device was open.
    r.devices[5] = 1;
  } else if (zindel_command_is(r, "SET-AXIS-RANGE")) {
    std::array<float, 4> range{};
    for (int j = 1; j <= 4; ++j) {
      if (const int e = zindel_real(r, range[static_cast<std::size_t>(j - 1)], j); e != 0) {
        IERR = definition_extraction_failed(r, e);
        return;
      }
    }
    // These are fields 1-4 of VIEW, which PLTDPT clears at its end, so a range serves one picture
    // and must be given again for the next.
    std::copy(range.begin(), range.end(), r.view.begin());
  } else if (zindel_command_is(r, "SELECT-GRID-TYPE")) {
    int grid = 0;
    if (const int e = zindel_integer(r, grid, 1); e != 0) {
      IERR = definition_extraction_failed(r, e);
      return;
    }
    r.state[2] = grid;
  } else if (zindel_command_is(r, "SET-VIEW-PARAMETERS")) {
    std::array<float, 3> angles{};
    for (int j = 1; j <= 3; ++j) {
      if (const int e = zindel_real(r, angles[static_cast<std::size_t>(j - 1)], j); e != 0) {
        IERR = definition_extraction_failed(r, e);
        return;
      }
    }
    // Offset 20 is field 21: the angles fill fields 21-23, which SETVEW hands to the kit.
    std::copy(angles.begin(), angles.end(), r.view.begin() + 20);
  } else if (zindel_command_is(r, "SET-AUTO-DISPLAY")) {
    std::string v(3, ' ');
    if (const int e = zindel_text(r, v, 3, 1); e != 0) {
      IERR = definition_extraction_failed(r, e);
      return;
    }
    // Two letters decide, and a text starting with neither OF nor ON leaves the switch alone. The
    // axis and animation switches below differ: there, whatever does not start with ON means off.
    if (begins_with(v, "OF")) r.state[0] = 0;
    if (begins_with(v, "ON")) r.state[0] = 1;
  } else if (zindel_command_is(r, "SET-AXIS-DEPENDANCY")) {
    std::string x(3, ' '), y(3, ' ');
    if (const int e = zindel_text(r, x, 3, 1); e != 0) {
      IERR = definition_extraction_failed(r, e);
      return;
    }
    if (const int e = zindel_text(r, y, 3, 2); e != 0) {
      IERR = definition_extraction_failed(r, e);
      return;
    }
    r.state[11] = begins_with(x, "ON") ? 1 : 0;
    r.state[12] = begins_with(y, "ON") ? 1 : 0;
  } else if (zindel_command_is(r, "SET-ANIMATION")) {
    std::string v(3, ' ');
    int speed = 0;
    if (const int e = zindel_text(r, v, 3, 1); e != 0) {
      IERR = definition_extraction_failed(r, e);
      return;
    }
    if (const int e = zindel_integer(r, speed, 2); e != 0) {
      IERR = definition_extraction_failed(r, e);
      return;
    }
    r.state[13] = begins_with(v, "ON") ? 1 : 0;
    // A speed of 0 is stored as 1; other values are kept as given.
    r.state[14] = speed == 0 ? 1 : speed;
  } else if (zindel_command_is(r, "SET-LETTER-FORMAT")) {
    const int width[1] = {279}, height[1] = {215};
    gkit::KDVPAR(6, 1, width, 0, {}, " ");
    gkit::KDVPAR(7, 1, height, 0, {}, " ");
  } else if (zindel_command_is(r, "DEFINE-PICTURE-TITLES")) {
    IERR = define_picture_title(r);
  } else if (zindel_command_is(r, "ASSIGN-PICTURE-PARTS")) {
    IERR = assign_picture_parts(r);
  } else if (zindel_command_is(r, "SELECT-COLOUR")) {
    IERR = select_colour(r);
  } else if (zindel_command_is(r, "PAGE")) {
    IERR = page_colours(r);
  } else {
    IERR = set_display_device(r);
  }
}

}  // namespace tendra::zindel
