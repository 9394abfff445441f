// Readers of the response-storage groups E3 DISPRESPSTOR, E4 FORCRESPSTOR,
// E5 CURVRESPSTOR, E7 STRORESPSTOR and E9 ENVECURVSPEC.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Characters of an export-file name and the words of array 197 it fills.
constexpr int kExportNameLength = 80;
constexpr int kExportNameWords = 20;

constexpr std::string_view kSelectionFormatMark = " ** ERROR INPUT ** ";

// What tells E3, E4 and E5 apart.
struct SelectionGroup {
  std::string_view routine;
  std::string_view title;
  std::string_view group;
  std::string_view word;  // of the default export-file name
  // With 20 words each, the three groups take words 41-60, 81-100 and 121-140, clear of one
  // another and of words 1-20 used by READE8. A further group needs a range of its own.
  int first_text_word;    // of the export-file name in array 197
  bool nodes;             // E3 selects nodes, E4 and E5 elements
  bool transformation;    // E4 adds IELTFM
  std::string_view interval_label;
  std::string_view count_label;
  std::string_view format_label;
};

// The values follow the order of the fields, so a field added to SelectionGroup must be added at
// the same place in all three constants.
constexpr SelectionGroup kDisplacementGroup = {
    "READE3",
    "DISPLACEMENT RESPONSE STORAGE",
    "DATA GROUP E3",
    "noddis",
    41,
    true,
    false,
    "CODE FOR NODAL DISPLACEMENT STORAGE : ",
    "NO OF NODES WHERE DISPL ARE STORED .: ",
    "FORMAT CODE FOR ADDITIONAL NODAL DISPL. STORAGE : "};
constexpr SelectionGroup kForceGroup = {"READE4",
                                        "FORCE RESPONSE STORAGE",
                                        "DATA GROUP E4",
                                        "elmfor",
                                        81,
                                        false,
                                        true,
                                        "CODE FOR ELEMENT FORCE STORAGE ........: ",
                                        "NO OF ELEMENTS WHERE FORCES ARE STORED : ",
                                        "FORMAT CODE FOR ADDITIONAL ELEMENT FORCE STORAGE : "};
constexpr SelectionGroup kCurvatureGroup = {
    "READE5",
    "CURVATURE RESPONSE STORAGE",
    "DATA GROUP E5",
    "elmcur",
    121,
    false,
    false,
    "CODE FOR ELEMENT CURVATURE STORAGE ....: ",
    "NO OF ELEMENTS WHERE CURVS. ARE STORED : ",
    "FORMAT CODE FOR ADDITIONAL ELEM. CURVATURE STORAGE : "};

void selection_line(int unit, std::string_view label, int value, std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 4).X(5).A(note));
}

// One node or element selection as read: line, segment and the node or
// element, or the text that stood in its place.
struct SelectionEntry {
  int line = 0;
  int segment = 0;
  int item = 0;
  // Decides which of item and text holds the input; item stays 0 when a text was read.
  bool is_text = false;
  std::string text;
};

// Reads a selection card; false after an undecodable card (skipped).
bool read_selection_entry(SelectionEntry& s) {
  // Each selection has a card of its own: line, segment, and then either a number or a word such
  // as ALL.
  NXTCRD();
  FRDIN2(s.line, s.segment);
  // The third item is tried as text first. iflag starts at -1, so only a 0 set by NXTALF counts as
  // text found; otherwise the item is read as an integer.
  std::int32_t word = pack4("    ");
  int iflag = -1;
  NXTALF(word, iflag);
  if (iflag == 0) {
    s.is_text = true;
    // The word has room for four characters, so the trailing blank has to go before the text can
    // be compared with ALL.
    s.text = trim_trailing(unpack4(word));
  } else {
    FRDIN1(s.item);
  }
  if (!dynamic_input::card_failed()) return true;
  SKPCRD(1);
  return false;
}

// The widths 7, 11 and 11 set the values under LINE, SEGMENT and the last column of the heading
// that read_selection_group prints.
void echo_selection_spec(int unit, const SelectionEntry& s, std::string_view note) {
  Line l;
  l.I(s.line, 7).I(s.segment, 11);
  if (s.is_text) {
    l.A(s.text, 11);
  } else {
    l.I(s.item, 11);
  }
  put(unit, l.X(3).A(note));
}

// Builds a block of interval, count, three integers per selection and format, with the
// transformation code last for E4: two selections give 9 words for E3 and E5 and 10 for E4. The
// block is local and reaches IINP only if IERR is still 0 after the last card, so a refused group
// leaves IINP and IPINT as they were.
void read_selection_group(const SelectionGroup& g, std::span<std::int32_t> IINP,
                          std::span<std::int32_t> TEXT, int& IPINT, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, g.title, g.group);
  // The default name is built from the name of the file on this unit and the word of the group. A
  // name on the card replaces it only when a format is asked for.
  std::string name = side_file_name(unit_file_name(unit), g.word);
  int interval = 1;
  int nspec = 1;
  int format = 0;
  int ieltfm = 0;
  NXTCRD();
  FRDIN3(interval, nspec, format);
  bool name_fits = true;
  // In E4 another item follows the name, so the name has to be read past even when format is 0,
  // and it is then dropped. E3 and E5 have nothing after it and can leave it unread.
  if (format > 0 || g.transformation) {
    std::string given = name;
    name_fits = dynamic_input::read_file_name(kExportNameLength, given, true);
    if (format > 0) name = given;
  }
  if (g.transformation) FRDIN1(ieltfm);
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }
  // IERR counts the mistakes as a negative number: an interval of 0 gives -1, and a count of 0 on
  // the same card makes it -2.
  if (interval <= 0) IERR = -1;
  selection_line(unit, g.interval_label, interval, interval > 0 ? "" : kDynamicErrorMark);
  if (nspec <= 0) --IERR;
  selection_line(unit, g.count_label, nspec, nspec > 0 ? "" : kDynamicErrorMark);
  const bool format_ok = format >= 0 && format <= 2;
  if (!format_ok) --IERR;
  selection_line(unit, g.format_label, format, format_ok ? "" : kSelectionFormatMark);
  // A code of 0 is accepted without an echo line; any other value is shown, and marked unless it
  // is 1 or 2.
  if (g.transformation && ieltfm != 0) {
    const bool ok = ieltfm >= 0 && ieltfm <= 2;
    if (!ok) --IERR;
    selection_line(unit, "FORMAT CODE FOR ELEMENT TRANSFORMATION MATRIX STORAGE : ", ieltfm,
                   ok ? "" : kSelectionFormatMark);
  }
  // An overlong name is an error only when the additional file is wanted; with format 0 it does
  // not matter.
  if (format > 0) {
    put(unit, Line().X(3).A("FILE NAME FOR ADDITIONAL OUTPUT FILE"));
    if (name_fits) {
      put(unit, Line().X(3).A(trim_trailing(name)));
    } else {
      // A cut name would open another file than the one asked for.
      put(unit, Line().X(3).A(kDynamicErrorMark));
      --IERR;
    }
  }

  const int tail = g.transformation ? 2 : 1;
  // Counted in 64 bits because three times a large nspec would not fit in 32. A negative count
  // adds no selections here and has already been marked above.
  const std::int64_t words = 2 + 3 * std::int64_t{nspec > 0 ? nspec : 0} + tail;
  // Room is asked for before the selection cards are read, so an absurd count is refused before
  // memory is reserved for it. The unread cards are then skipped.
  if (!dynamic_input::store_room(IINP, IPINT, words, {}, 1, 0, unit)) {
    IERR = -1;
    ERRRTN(g.routine, 902, unit, IERR);
    SKPCRD(0);
    return;
  }
  std::vector<std::int32_t> block;
  block.reserve(static_cast<std::size_t>(words));
  block.push_back(interval);
  block.push_back(nspec);
  int skipped = 0;
  if (nspec >= 1) {
    put(unit, Line().X(3).A(g.nodes ? "SELECTED NODES :" : "SELECTED ELEMENTS :"));
    put(unit,
        Line().A(g.nodes ? "   LINE    SEGMENT    NODE(S)" : "   LINE    SEGMENT   ELEMENT(S)"));
    // Null until a selection has been accepted. From then on it points at previous, which lives
    // outside the loop, whereas s is gone at the end of each pass.
    const SelectionEntry* last_stored = nullptr;
    SelectionEntry previous;
    for (int k = 1; k <= nspec; ++k) {
      SelectionEntry s;
      if (!read_selection_entry(s)) {
        IERR = -1;
        return;
      }
      // ALL is the only word accepted and is stored as item 0.
      const bool all = s.is_text && s.text == "ALL";
      std::string_view note;
      if ((s.is_text && !all) || (!s.is_text && s.item == 0)) {
        // A typed 0 is refused along with unknown words, because a stored 0 stands for ALL.
        note = "** ERROR INPUT - SKIPPED VALUE **";
      } else if (g.nodes && s.item < 0) {
        // A range continues the last stored node of its line and segment.
        if (last_stored == nullptr || last_stored->line != s.line ||
            last_stored->segment != s.segment) {
          note = "** ERROR - CHECK LINE OR SEGMENT NO **";
        } else if (last_stored->item == 0) {
          // The last stored item is 0 when it was ALL, and that leaves no node for a range to
          // start from.
          note = "** ERROR INPUT - CFR PREVIOUS NODE **";
        } else if (-std::int64_t{s.item} <= std::abs(std::int64_t{last_stored->item})) {
          // A range must end beyond the last stored node: after 5, -5 is refused and -9 accepted.
          // Magnitudes are compared, so after -9 a further range has to pass 9. The 64-bit values
          // let even the smallest integer be negated.
          note = "** ERROR INPUT - NODE IS SKIPPED **";
        }
      }
      echo_selection_spec(unit, s, note);
      if (!note.empty()) {
        // Bad nodes are counted apart so that their number can be printed at the end, where it is
        // taken off IERR; bad elements go into IERR directly. A refused entry does not become
        // last_stored, so after 5, a bad entry and -9 the range is still measured from 5.
        if (g.nodes) {
          ++skipped;
        } else {
          --IERR;
        }
        block.insert(block.end(), {0, 0, 0});
        continue;
      }
      block.insert(block.end(), {s.line, s.segment, all ? 0 : s.item});
      previous = s;
      previous.item = all ? 0 : s.item;
      last_stored = &previous;
    }
  }
  block.push_back(format);
  if (g.transformation) block.push_back(ieltfm);

  // Two bad nodes after a good first card bring IERR to -2, and with nspec = 5 the count is echoed
  // again as 3. For nodes this summary also appears when only the first card was wrong, with 0
  // skipped.
  if (g.nodes && (skipped > 0 || IERR != 0)) {
    IERR -= skipped;
    ERRRTN(g.routine, 902, unit, IERR);
    put(unit, Line().X(3).A("NO OF SKIPPED NODES :").I(skipped, 4));
    selection_line(unit, g.count_label, nspec - skipped, "");
  } else if (IERR != 0) {
    ERRRTN(g.routine, 902, unit, IERR);
  }
  // By now every selection card has been read, so the NXTCRD at the end serves a stored and a
  // refused group alike.
  if (IERR == 0) {
    for (std::size_t k = 0; k < block.size(); ++k) {
      IINP[static_cast<std::size_t>(IPINT - 1) + k] = block[k];
    }
    IPINT += static_cast<int>(block.size());
    // For E3 this is 41 + 20 - 1 = 60. The name is packed only if TEXT reaches that word and a
    // format was given.
    const auto last_word = static_cast<std::size_t>(g.first_text_word + kExportNameWords - 1);
    if (format > 0 && TEXT.size() >= last_word) {
      dynamic_input::pack_name(TEXT, g.first_text_word, kExportNameWords, name);
    }
  }
  NXTCRD();
}

void storage_int_line(int unit, std::string_view label, int value, std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 6).X(3).A(note));
}

void storage_real_line(int unit, std::string_view label, float value, int decimals,
                       std::string_view note) {
  put(unit, Line().X(3).A(label).F(value, 12, decimals).X(3).A(note));
}

}  // namespace

void READE3(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR) {
  read_selection_group(kDisplacementGroup, IINP, TEXT, IPINT, unit, IERR);
}

void READE4(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR) {
  read_selection_group(kForceGroup, IINP, TEXT, IPINT, unit, IERR);
}

void READE5(std::span<std::int32_t> IINP, std::span<std::int32_t> TEXT, int& IPINT, int unit,
            int& IERR) {
  read_selection_group(kCurvatureGroup, IINP, TEXT, IPINT, unit, IERR);
}

// Stores interval, supernode, reference option and line count, then the line numbers themselves,
// with the set-down length and the fixed point as three reals. All input is read into locals,
// echoed and judged before either array is written.
void READE7(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "STROKE RESPONSE STORAGE", "DATA GROUP E7");
  int interval = 1;
  int supernode = 2;
  int iopstr = 0;
  float setlen = 0.0F;
  float x = 0.0F;
  float y = 0.0F;
  int nlinst = 1;
  NXTCRD();
  FRDIN3(interval, supernode, iopstr);
  FRDRE3(setlen, x, y);
  FRDIN1(nlinst);
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }
  // A negative count is treated as no lines, which keeps the vector size valid until the count is
  // refused at its echo. Zero is allowed and stores no line numbers.
  const std::int64_t nlines = nlinst > 0 ? nlinst : 0;
  // The check comes before the vector is sized from the card, so a count too large for IINP is
  // refused before memory is taken for it.
  if (!dynamic_input::store_room(IINP, IPINT, 4 + nlines, RINP, IPREA, 3, unit)) {
    IERR = -1;
    ERRRTN("READE7", 902, unit, IERR);
    SKPCRD(0);
    return;
  }
  std::vector<std::int32_t> lines(static_cast<std::size_t>(nlines));
  // The numbers are read on from where the first items stopped, without a new NXTCRD. With a count
  // of 3 and only a 7 given, the lines are 7, 2 and 3.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // A line number not given is the line of its own place.
    int l = static_cast<int>(k) + 1;
    FRDIN1(l);
    lines[k] = l;
  }
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }

  // Mistakes are counted downwards as in E3 to E5: a bad interval and a bad supernode together
  // give -2, and every line number below 1 takes off one more.
  if (interval <= 0) IERR = -1;
  storage_int_line(unit, "CODE FOR STROKE STORAGE .........: ", interval,
                   interval > 0 ? "" : kDynamicErrorMark);
  if (supernode <= 0) --IERR;
  storage_int_line(unit, "SUPERNODE FOR STROKE CALCULATION : ", supernode,
                   supernode > 0 ? "" : kDynamicErrorMark);
  if (iopstr != 0 && iopstr != 1) --IERR;
  storage_int_line(unit, "OPTION FOR REFERENCE COORDINATES : ", iopstr,
                   iopstr == 0   ? "INITIAL stressfree coord."
                   : iopstr == 1 ? "** Not yet completed **"
                                 : kDynamicErrorMark);
  // A length of zero is valid and turns the set-down correction off; the fixed point is still
  // echoed and stored.
  if (setlen < 0.0F) --IERR;
  storage_real_line(unit, "TENDON LENGTH FOR SET-DOWN CAL. .: ", setlen, 3,
                    setlen < 0.0F    ? kDynamicErrorMark
                    : setlen == 0.0F ? "NO SET-DOWN CORRECTION"
                                     : "SET-DOWN CORRECTION INCLUDED");
  storage_real_line(unit, "FIXED POINT FOR SET-DOWN CAL., X : ", x, 3, "(DUMMY IF SETLEN IN ZERO)");
  storage_real_line(unit, "FIXED POINT FOR SET-DOWN CAL., Y : ", y, 3, "(DUMMY IF SETLEN IN ZERO)");
  if (nlinst < 0) --IERR;
  storage_int_line(unit, "NUMBER OF LINES FOR STROKE CAL. .: ", nlinst,
                   nlinst >= 0 ? "" : kDynamicErrorMark);
  if (!lines.empty()) {
    put(unit, Line().X(3).A("SELECTED LINES :"));
    for (const int l : lines) {
      if (l <= 0) --IERR;
      put(unit, Line().X(3).I(l, 6).X(3).A(l > 0 ? "" : kDynamicErrorMark));
    }
  }
  if (IERR != 0) {
    ERRRTN("READE7", 902, unit, IERR);
    NXTCRD();
    return;
  }
  // With IPINT = 10 and two lines, words 10 to 13 take the four parameters, words 14 and 15 the
  // line numbers, and IPINT becomes 16.
  auto ip = static_cast<std::size_t>(IPINT - 1);
  for (const int v : {interval, supernode, iopstr, nlinst}) IINP[ip++] = v;
  for (const int l : lines) IINP[ip++] = l;
  const auto rp = static_cast<std::size_t>(IPREA - 1);
  RINP[rp] = setlen;
  RINP[rp + 1] = x;
  RINP[rp + 2] = y;
  IPINT += 4 + static_cast<int>(lines.size());
  IPREA += 3;
  NXTCRD();
}

// Stores seven integers, namely three compute switches, three print options and the file format,
// and two reals, the start and end times. When readflag is not 1 no card is touched, and the
// presets go through the same checks and echo as read values.
void READE9(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int regular, int IPC4, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "ENVELOPE CURVE SPECIFICATION", "DATA GROUP E9");
  std::array<int, 7> iw = {1, 1, 1, 0, 0, 0, 2};
  // Without the group the start waits for the regular-wave set-up, which
  // puts it after the start-up periods.
  std::array<float, 2> rw = {readflag == 1 ? 0.0F : -1.0F, 1.0E6F};
  if (readflag == 1) {
    NXTCRD();
    // On the card the two times stand between the switches and the print options, so the integers
    // are read in two parts and meet again in iw.
    FRDIN3(iw[0], iw[1], iw[2]);
    FRDRE2(rw[0], rw[1]);
    FRDIN4(iw[3], iw[4], iw[5], iw[6]);
    if (dynamic_input::card_failed()) {
      IERR = -1;
      SKPCRD(1);
      return;
    }
  }
  // This comes after the card has been read so that it overrides the switches given there.
  if (regular == 1) {
    // A regular-wave run computes every envelope and prints them as C4 says.
    iw[0] = iw[1] = iw[2] = 1;
    // Words IPC4 to IPC4 + 2 must lie inside IINP: IPC4 = 8 needs at least 10 words. Otherwise, as
    // with IPC4 = 0, the print options stay as read or preset. Copied options pass the same check
    // below as read ones.
    if (IPC4 >= 1 && static_cast<std::size_t>(IPC4) + 2 <= IINP.size()) {
      for (std::size_t k = 0; k < 3; ++k) iw[3 + k] = IINP[static_cast<std::size_t>(IPC4 - 1) + k];
    }
  }
  static constexpr std::string_view kSwitchLabels[3] = {
      "DISPLACEMENT ENVELOPES .............: ", "FORCE ENVELOPES ....................: ",
      "CURVATURE ENVELOPES ................: "};
  static constexpr std::string_view kPrintLabels[3] = {
      "PRINT OPTION DISPLACEMENT ENVELOPE .: ", "PRINT OPTION FORCE ENVELOPE ........: ",
      "PRINT OPTION CURVATURE ENVELOPE ....: "};
  for (std::size_t k = 0; k < 3; ++k) {
    const int s = iw[k];
    if (s != 0 && s != 1) IERR = -1;
    storage_int_line(unit, kSwitchLabels[k], s,
                     s == 0   ? "NOT COMPUTED"
                     : s == 1 ? "WILL BE COMPUTED"
                              : kDynamicErrorMarkShort);
  }
  storage_real_line(unit, "START TIME FOR ENVELOPE COMPUTATION : ", rw[0], 2, "");
  storage_real_line(unit, "END TIME FOR ENVELOPE COMPUTATION ..: ", rw[1], 2, "");
  for (std::size_t k = 0; k < 3; ++k) {
    // An envelope that is not computed cannot be printed, so its option is cleared first. The
    // check then sees 0, and a 5 behind a switch of 0 is not refused.
    if (iw[k] == 0) iw[3 + k] = 0;
    const int p = iw[3 + k];
    if (p != 0 && p != 1) IERR = -1;
    storage_int_line(unit, kPrintLabels[k], p,
                     p == 0   ? "NO PRINT"
                     : p == 1 ? "WILL BE PRINTED"
                              : kDynamicErrorMarkShort);
  }
  std::string_view format_note = kDynamicErrorMark;
  switch (iw[6]) {
    case 0:
      format_note = "NO KUVREX. FILE";
      break;
    // Codes 1 and 2 share one text in the echo but are stored as the different values they are.
    case 1:
    case 2:
      format_note = "MIN/MAX AND STD.DEV.";
      break;
    case 3:
      format_note = "MIN/MAX AND STAT.";
      break;
    case 4:
      format_note = "MIN/MAX AND ALL STAT.";
      break;
    default:
      IERR = -1;
      break;
  }
  storage_int_line(unit, "FILE FORMAT FOR KURVEX FILE ....: ", iw[6], format_note);
  if (IERR != 0) {
    ERRRTN("READE9", 902, unit, IERR);
    // As in READC2, the reader moves on only if it has read a card of its own; on presets the
    // current card belongs to something else.
    if (readflag == 1) NXTCRD();
    return;
  }
  if (!dynamic_input::store_room(IINP, IPINT, 7, RINP, IPREA, 2, unit)) {
    IERR = -1;
    ERRRTN("READE9", 902, unit, IERR);
    if (readflag == 1) NXTCRD();
    return;
  }
  for (std::size_t k = 0; k < iw.size(); ++k) IINP[static_cast<std::size_t>(IPINT - 1) + k] = iw[k];
  // IPREA is 1-based, so IPREA - 1 indexes the start time and IPREA itself the end time after it.
  RINP[static_cast<std::size_t>(IPREA - 1)] = rw[0];
  RINP[static_cast<std::size_t>(IPREA)] = rw[1];
  IPINT += 7;
  IPREA += 2;
  if (readflag == 1) NXTCRD();
}

}  // namespace tendra
