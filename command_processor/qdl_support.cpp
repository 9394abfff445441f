/*
 * Starts and ends the graphics layer and prints its numbered messages. INIQDL clears the counters
 * and the file state, then STAQDL starts the kit and registers the stop clean-up. The cached
 * picture directory goes back to its file through ENDQDL, called directly or by that clean-up.
 * Errors are reported twice: IERR tells the caller, and QDLERR turns the same number into text on
 * the print unit. The message table ties each number to its wording and to the kind of values
 * shown with it.
 */
#include "command_processor/qdl_support.h"

#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/messages.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/pseudo_file.h"

namespace tendra::qdl {

namespace {

// What fills a message's value lines.
enum class QdlValues { kNone, kIval, kIarr2, kText, kTextInline, kIarrList };

// The number of lines must suit the kind, because QDLERR indexes them unchecked: kIval, kText and
// kTextInline need two, kIarr2 needs three. For kIarrList the first line is the heading and each
// further one labels a value.
struct QdlMessage {
  int number;
  std::vector<const char*> lines;
  QdlValues values = QdlValues::kNone;
};

const std::vector<QdlMessage>& qdl_message_table() {
  using V = QdlValues;
  static const std::vector<QdlMessage> table = {
      {1,
       {"Transfering parameters out of range", "Dimension of the array to transfer to  : ",
        "Dimension of the array to transfer from: ",
        "Start element of the array to transfer from: ",
        "Stop element of the array to transfer from : ",
        "Start element of the array to transfer to  : "},
       V::kIarrList},
      {2, {"List level out of range", "list level: "}, V::kIval},
      {3, {"Transfering of text failed"}},
      {4, {"Transfering of window and viewport failed"}},
      {5, {"Window setting out of range"}},
      {6, {"Device number out of range"}},
      {11, {"Logical file unit number out of range", "file unit number: "}, V::kIval},
      {12, {"Opening of QDL metafile failed", "metafile: "}, V::kText},
      {13, {"Storing QDL metafile label failed"}},
      {14, {"Fetching QDL metafile label failed"}},
      {15, {"Specified file is no QDL metafile", "specified file: "}, V::kText},
      {16, {"Closing of QDL metafile failed"}},
      {17, {"Specified QDL metafile is not opened"}},
      {18, {"Initializing of QDL metafile failed"}},
      {19, {"Initializing of new QDL metafile failed"}},
      {21, {"Reserving file space for a new segment failed"}},
      {22, {"Fetching new segment identifier failed", "segment identifier: "}, V::kIval},
      {23, {"Segment identifiers out of range", "segment identifier :"}, V::kIval},
      {24, {"Defining new segment in QDL failed", "segment identifier: "}, V::kIval},
      {25,
       {"Too many segments are defined", "Number of defined segments : ",
        "Maximum number of segments : "},
       V::kIarr2},
      {26, {"Storing administration segment failed"}},
      {27, {"Restoring administration segment failed"}},
      {28, {"Storing of a new segment failed"}},
      {29, {"Restoring of a segment failed"}},
      {30, {"Deleting of a segment failed"}},
      {31, {"Number of specified segments out of range", "number of specified segments: "},
       V::kIval},
      {32, {"Inserting of a new segment failed", "segment identifier pseudobuffer: "}, V::kIval},
      {33,
       {"Restoring pseudo segment failed", "segment identifier metafile:     ",
        "segment identifier pseudobuffer: "},
       V::kIarr2},
      {34,
       {"Storing pseudo segment failed", "segment identifier metafile:     ",
        "segment identifier pseudobuffer: "},
       V::kIarr2},
      {35, {"Restoring information segment failed"}},
      {36, {"Storing information segment failed"}},
      {37, {"Deviding information segment into ", " failed"}, V::kTextInline},
      {38, {"Insert ", " into information segment failed"}, V::kTextInline},
      {39, {"Segment position out of range", "segment position: "}, V::kIval},
      {51, {"No generated pictures"}},
      {52, {"No current picture is specified"}},
      {53,
       {"Too many pictures are defined", "Number of defined pictures : ",
        "Maximum number of pictures : "},
       V::kIarr2},
      {54, {"Picture identifier out of range", "picture identifier: "}, V::kIval},
      {55, {"Restoring picture from QDL metafile failed", "picture identifier: "}, V::kIval},
      {56, {"Storing current picture on QDL metafile failed", "picture identifier: "}, V::kIval},
      {57, {"Displaying current picture failed", "picture identifier: "}, V::kIval},
      {58, {"Deleting current picture failed", "picture identifier: "}, V::kIval},
      {101, {"Internal error situation has occurred inside routine -", "-"}, V::kTextInline},
  };
  return table;
}

// Gives the field width for kIval and kIarr2 values; the kIarrList branch of QDLERR uses 6
// instead.
int qdl_value_width(int number) {
  if (number == 2 || number == 11) return 2;
  if (number == 25 || number == 53) return 3;
  return 4;
}

const std::string kQdlIndent = "     ";

void qdl_write(int unit, const std::string& text) {
  unit_write(unit, text);
}

}  // namespace

// The sign of IERR picks only the heading; the text depends on the number alone. ENDQDL with IUNIT
// 0 passes -11 and label 902, which prints the error heading, the two lines of message 11 with the
// value 0, and a trailer naming ENDQDL and the label.
void QDLERR(std::string_view NAME, int IERR, int IVAL, std::span<const int> IARR,
            std::string_view CTEXT, int LABEL, int IPRI) {
  if (IPRI <= 0 || IERR == 0) return;
  qdl_write(IPRI, "");
  qdl_write(IPRI, IERR > 0 ? "  ** WARNING FROM THE  Q D L  SYSTEM **"
                           : " *** ERROR FROM THE  Q D L  SYSTEM ***");
  const int number = IERR < 0 ? -IERR : IERR;
  const QdlMessage* msg = nullptr;
  // The scan does not stop at a match, so if a number were entered twice the later entry would be
  // used. A number without an entry, such as 20, gets the notice below and no trailer naming the
  // routine.
  for (const QdlMessage& m : qdl_message_table())
    if (m.number == number) msg = &m;
  if (!msg) {
    qdl_write(IPRI, "");
    qdl_write(IPRI, kQdlIndent + "*** ERROR RETURN FROM  QDL  ERROR HANDLING ROUTINE -QDLERR- ***");
    qdl_write(IPRI, kQdlIndent + "Illegal warning/error number ... " + fmt_i(number, 6));
    return;
  }
  const int w = qdl_value_width(number);
  const std::string text = trim_trailing(CTEXT);
  // Values the caller did not supply print as 0, so a short or empty IARR is accepted.
  auto iarr = [&](std::size_t i) { return i < IARR.size() ? IARR[i] : 0; };
  switch (msg->values) {
    case QdlValues::kNone:
      for (const char* l : msg->lines) qdl_write(IPRI, kQdlIndent + l);
      break;
    case QdlValues::kIval:
      qdl_write(IPRI, kQdlIndent + msg->lines[0]);
      qdl_write(IPRI, kQdlIndent + msg->lines[1] + fmt_i(IVAL, w));
      break;
    case QdlValues::kText:
      qdl_write(IPRI, kQdlIndent + msg->lines[0]);
      qdl_write(IPRI, kQdlIndent + msg->lines[1] + text);
      break;
    case QdlValues::kTextInline:
      qdl_write(IPRI, kQdlIndent + msg->lines[0] + text + msg->lines[1]);
      break;
    case QdlValues::kIarr2:
      qdl_write(IPRI, kQdlIndent + msg->lines[0]);
      qdl_write(IPRI, kQdlIndent + msg->lines[1] + fmt_i(iarr(0), w));
      qdl_write(IPRI, kQdlIndent + msg->lines[2] + fmt_i(iarr(1), w));
      break;
    case QdlValues::kIarrList:
      qdl_write(IPRI, kQdlIndent + msg->lines[0]);
      // IVAL is here the number of values to show, not a value itself. With IVAL 2 only the two
      // dimension lines appear, filled from IARR[0] and IARR[1]; anything above 5 stops at the
      // last label.
      for (int k = 1; k <= IVAL && k < static_cast<int>(msg->lines.size()); ++k)
        qdl_write(IPRI, kQdlIndent + msg->lines[static_cast<std::size_t>(k)] +
                            fmt_i(iarr(static_cast<std::size_t>(k - 1)), 6));
      break;
  }
  std::string trailer = kQdlIndent + "Detected by routine -" + std::string(NAME) + "-";
  if (LABEL != 0) trailer += " called at or near label " + fmt_i(LABEL, 6);
  qdl_write(IPRI, trailer);
}

// A refused print unit returns before the resets, so the earlier counters and file state stay as
// they were.
void INIQDL(int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  reset_pseudo_buffer_counters();
  reset_pseudo_file_state();
  unit_write(IPRI, "");
  unit_write(IPRI, " QDL - Graphic Support Library VERSION 2.6");
}

// Expects INIQDL to have run. CLRPFD empties the directory but keeps the cached unit, so with a
// file still cached a later ENDQDL would store an empty directory over that file's own.
void STAQDL(std::span<std::int32_t> IWORK) {
  gkit::KSTART(IWORK);
  gkit::KDVON(0);
  RSTPSB(IWORK);
  CLRPFD();
  cmdproc::register_stop_function(qdl_stop_cleanup);
}

// A bad print unit is refused silently, as there is nowhere to report it; a bad IUNIT gives the
// same -11 but also prints message 11.
void ENDQDL(int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (IUNIT <= 0) {
    IERR = -11;
    QDLERR("ENDQDL", IERR, IUNIT, {}, "", 902, IPRI);
    return;
  }
  // Another file's directory (or none) is in the cache: writing it here
  // would give IUNIT a directory that is not its own.
  if (cached_pseudo_file_unit() != IUNIT) return;
  std::vector<std::int32_t> adm(kAdministrationWords, 0);
  PCKADM(1, adm);
  int jerr = 0;
  PUTADM(adm, kAdministrationWords, IUNIT, IPRI, jerr);
  // The status of PUTADM is not handed on: any nonzero value, a positive one included, becomes -26
  // for the caller.
  if (jerr != 0) {
    IERR = -26;
    QDLERR("ENDQDL", IERR, 0, {}, "", 903, IPRI);
  }
}

// Runs at the command processor's stop and has no print unit of its own, so messages from storing
// go to standard output.
void qdl_stop_cleanup(int /*exit_code*/) {
  // A file closed already has its directory stored, or lost on purpose.
  const int unit = cached_pseudo_file_unit();
  // Mode 1 means the file was opened for storing; a directory cached from a file in another mode
  // is not written back.
  if (unit > 0 && cached_pseudo_file_mode() == 1 && open_pseudo_file_mode(unit) != 0) {
    int ierr = 0;
    ENDQDL(unit, kUnitStdout, ierr);
  }
  // Devices are closed whether or not a directory was stored, and also after a failed store.
  for (const int idev : gkit::open_devices()) gkit::KDVOFF(idev);
}

}  // namespace tendra::qdl
