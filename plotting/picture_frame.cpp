/*
 * Draws the parts of a picture that do not depend on its curves: border, band lines, logo, product
 * name and texts. DRWFRM gets the logo text from LOGO, which falls back on a fixed word, so a
 * missing logo file never stops a picture. PLTTXT first copies the user's titles over the plot's
 * own texts, then draws each piece through frame_draw_text, where TXTEND marks its end. DRWFRM and
 * PLTTXT check their input before they open a segment, so a refused call leaves none open.
 */
#include "plotting/picture_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/name_expansion.h"
#include "plotting/plot_file_reader.h"
#include "plotting/stroke_letters.h"

namespace tendra::zindel {

namespace {

constexpr float kFrameLetterHeight = 0.205f;
// LOGO opens and closes its file on this unit within one call, so the unit must be free whenever a
// frame is drawn.
constexpr int kLogoUnit = 99;
// Expanded file names get room for a long installation path.
constexpr std::size_t kExpandedNameLength = 256;

// A unit below 1 silences the message, so the routines can report a bad LUNTO without writing to
// it.
void frame_line(int lunto, const std::string& text) {
  if (lunto >= 1) unit_write(lunto, text);
}

void frame_value(int lunto, const char* label, int value) {
  frame_line(lunto, std::string("    VALUE OF -") + label + fmt_i(value, 3));
}

// A file name with its environment reference expanded into 256 characters,
// without trailing blanks.
std::string frame_expanded(std::string_view name) {
  // The text starts as the unexpanded name, padded so that a longer one fits in. The status is not
  // looked at, because the caller tests whether the resulting file exists.
  std::string out(name);
  out.resize(kExpandedNameLength, ' ');
  int ierr = 0;
  cmdproc::EXPFNM(name, out, 0, ierr);
  return trim_trailing(out);
}

bool frame_file_exists(const std::string& name) {
  return !name.empty() && unit_inquire_name(name).exists;
}

// One picture text of `words` words from word `first`, drawn at (x, y) up
// to its end marker. The marker goes into a copy, so that the block keeps
// its texts for the snapshot step search.
void frame_draw_text(std::span<const std::int32_t> text, int first, int words, float x, float y) {
  gkit::KMOV2(x, y, 0);
  // The copy is one blank word longer than the text, which leaves room for the marker when the
  // text is full: 5 words with 20 characters get their marker in word 6.
  std::vector<std::int32_t> run(static_cast<std::size_t>(words + 1), pack4("    "));
  std::copy_n(text.begin() + first - 1, words, run.begin());
  TXTEND(run, words + 1);
  gkit::KTEXTH(run);
}

}  // namespace

void DRWFRM(int IDENT, int ICOLOR, std::span<const float> FRMC, int LUNTO, int& IERR) {
  IERR = 0;
  if (IDENT < 1 || LUNTO < 1) {
    IERR = -1;
    frame_line(LUNTO, "");
    frame_line(LUNTO, "*** ERROR IN RETURN FROM ROUTINE -DRWFRM- IERR =" + fmt_i(IERR, 4));
    frame_line(LUNTO, "");
    frame_line(LUNTO, "    INPUT PARAMETERS OUT OF RANGE         ");
    frame_line(LUNTO, "");
    frame_value(LUNTO, "IDENT- ............ =", IDENT);
    frame_value(LUNTO, "LUNTO- ............ =", LUNTO);
    return;
  }
  const float px1 = FRMC[0], px2 = FRMC[1], py1 = FRMC[2], py2 = FRMC[3];
  const float ax2 = FRMC[5], ay1 = FRMC[6], ay2 = FRMC[7];
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  // The last argument is 0 for a move and 1 for a line. The first five calls close the page
  // border, the next four draw lines across the page at the plot area's lower and upper edges, and
  // the last two join these at its right edge.
  gkit::KMOV2(px1, py1, 0);
  gkit::KMOV2(px1, py2, 1);
  gkit::KMOV2(px2, py2, 1);
  gkit::KMOV2(px2, py1, 1);
  gkit::KMOV2(px1, py1, 1);
  gkit::KMOV2(px1, ay1, 0);
  gkit::KMOV2(px2, ay1, 1);
  gkit::KMOV2(px2, ay2, 0);
  gkit::KMOV2(px1, ay2, 1);
  gkit::KMOV2(ax2, ay1, 0);
  gkit::KMOV2(ax2, ay2, 1);
  gkit::KMOV2(px1 + 0.01f, py1 + 0.01f, 0);
  std::string logo(10, ' ');
  int ignored = 0;  // a missing logo still gets its frame
  LOGO(logo, 10, LUNTO, ignored);
  STRKTX(logo, ILSTNB(logo), kFrameLetterHeight);
  // The name's letters are wider than the corner left for it: it is moved
  // left so that it ends inside the border instead of being cut off.
  const float name_x =
      std::min(px2 - 0.22f, px2 - 0.01f - stroke_text_width("TENDRA", 6, kFrameLetterHeight));
  gkit::KMOV2(name_x, py1 + 0.01f, 0);
  STRKTX("TENDRA", 6, kFrameLetterHeight);
  gkit::KSGCLS();
}

void LOGO(std::string& TEXT, int LEN, int LUNTO, int& IERR) {
  IERR = 0;
  // The default is set before anything can fail, so every return below leaves a usable text.
  TEXT = fixed_width("QUOLMERA", static_cast<std::size_t>(std::max(LEN, 0)));
  std::string name = frame_expanded("$(TENDRA_PLO_LOGO)");
  if (!frame_file_exists(name)) {
    name = frame_expanded("$(TENDRA_HOME)/etc/logo.dat");
    if (!frame_file_exists(name)) return;
  }
  int ierr = 0;
  OPNFIL(name, kLogoUnit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, LUNTO, ierr);
  if (ierr != 0) return;
  unit_rewind(kLogoUnit);
  std::string line;
  // An empty file or an unreadable first line keeps the default text.
  if (unit_read(kLogoUnit, line) == 0) {
    // A file with CR LF line ends leaves the CR on the line, where it would count as a character
    // of the logo.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!trim_trailing(line).empty()) {
      // The inner call limits the logo to 10 characters whatever LEN is; the outer one brings it
      // to LEN, so LEN = 20 gives ten characters and ten blanks.
      TEXT = fixed_width(fixed_width(line, 10), static_cast<std::size_t>(std::max(LEN, 0)));
    }
  }
  int jerr = 0;
  CLSFIL(kLogoUnit, 1, 0, 0, jerr);
  if (jerr != 0) {
    IERR = -2;
    frame_line(LUNTO, "");
    frame_line(LUNTO, "*** ERROR IN RETURN FROM ROUTINE -LOGO- ,IERR =" + fmt_i(IERR, 4));
    frame_line(LUNTO, "    CLOSING OF LOGO FILE FAILED ,JERR =" + fmt_i_legible(jerr, 4));
  }
}

void PLTTXT(int IDENT, int ICOLOR, std::span<std::int32_t> TEXT,
            std::span<const std::int32_t> UTITLE, std::span<const TitleRow> ITITLE,
            std::span<const float> VPC, std::span<const float> PAGE, std::span<const float> AREA,
            std::span<const int> STATE, int LUNTO, int& IERR) {
  IERR = 0;
  const int nocrv = STATE[3];
  const int nodim = STATE[4];
  if (IDENT < 1 || nocrv < 1 || nocrv > 3 || nodim < 2 || nodim > 3 || LUNTO < 1) {
    IERR = -1;
    frame_line(LUNTO, "");
    frame_line(LUNTO, "*** ERROR IN RETURN FROM ROUTINE -PLTTXT- IERR =" + fmt_i(IERR, 4));
    frame_line(LUNTO, "");
    frame_line(LUNTO, "    INPUT PARAMETERS OUT OF RANGE         ");
    frame_line(LUNTO, "");
    frame_value(LUNTO, "IDENT - ........... =", IDENT);
    frame_value(LUNTO, "NOCRV - ........... =", nocrv);
    frame_value(LUNTO, "NODIM - ........... =", nodim);
    frame_value(LUNTO, "LUNTO - ........... =", LUNTO);
    return;
  }
  const int rows = std::min<int>(STATE[1], static_cast<int>(ITITLE.size()));
  for (int i = 0; i < rows; ++i) {
    const TitleRow& t = ITITLE[static_cast<std::size_t>(i)];
    // A row the user has not defined leaves the plot's own text in place.
    if (t.defined == 0) continue;
    for (int w = 0; w < t.words; ++w) {
      // first_word counts from 1 and means the same place in both blocks: 31 with 10 words
      // replaces the words 31 to 40. Words outside either block are skipped.
      const std::size_t at = static_cast<std::size_t>(t.first_word - 1 + w);
      if (at < TEXT.size() && at < UTITLE.size()) TEXT[at] = UTITLE[at];
    }
  }
  float reals[2] = {0.0f, 0.0f};
  gkit::KTXINQ({}, reals);
  // Lines are spaced by the kit's current character height, so the layout follows a change of
  // letter size.
  const float ch = reals[1];
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  const float px1 = PAGE[0], px2 = PAGE[1], py2 = PAGE[3];
  const float ax1 = AREA[0], ax2 = AREA[1], ay1 = AREA[2], ay2 = AREA[3];
  frame_draw_text(TEXT, 1, 20, px1 + 0.18f, py2 - ch);
  frame_draw_text(TEXT, 21, 10, px1 + 0.03f, py2 - 2.0f * ch);
  frame_draw_text(TEXT, 41, 10, px1 + 0.03f, py2 - 3.0f * ch);
  frame_draw_text(TEXT, 31, 10, px2 - 0.53f, py2 - 2.0f * ch);
  frame_draw_text(TEXT, 51, 10, px2 - 0.53f, py2 - 3.0f * ch);
  for (int k = 0; k < 3; ++k)
    frame_draw_text(TEXT, 61 + 15 * k, 15, ax1 + 0.37f, ay1 - (k + 1) * ch);
  // Twenty short texts in a column right of the plot area, 1.5 letter heights apart: text 1 uses
  // the words 106 to 110, text 20 the words 201 to 205.
  for (int i = 1; i <= 20; ++i)
    frame_draw_text(TEXT, 106 + 5 * (i - 1), 5, ax2 + 0.015f, ay2 - 1.5f * ch * i);
  // Each chart has 30 words, 15 for the text below its right end and 15 for the one above its left
  // end. Chart 2 uses 236 to 250 and 251 to 265.
  for (int k = 0; k < nocrv; ++k) {
    const std::size_t b = static_cast<std::size_t>(6 * k);
    gkit::KTXJUS(1.0f, 0.0f);
    frame_draw_text(TEXT, 206 + 30 * k, 15, VPC[b + 1], VPC[b + 2] - 0.05f);
    gkit::KTXJUS(0.0f, 1.0f);
    frame_draw_text(TEXT, 221 + 30 * k, 15, VPC[b], VPC[b + 3] + 0.04f);
  }
  // Justification is kit state that outlasts the segment, so it is set back for later texts.
  gkit::KTXJUS(0.0f, 0.0f);
  gkit::KSGCLS();
}

void TXTEND(std::span<std::int32_t> TEXT, int N) {
  const std::int32_t blank = pack4("    ");
  int last = 0;
  for (int i = N; i >= 1; --i) {
    if (TEXT[static_cast<std::size_t>(i - 1)] != blank) {
      last = i;
      break;
    }
  }
  if (last == 0) {
    if (N >= 1) TEXT[0] = pack4("*.  ");
    return;
  }
  std::string word = unpack4(TEXT[static_cast<std::size_t>(last - 1)]);
  const int c = static_cast<int>(word.find_last_not_of(' ')) + 1;  // 1-4
  // The marker may straddle two words, so both are edited as one run of eight characters: "ABC "
  // becomes "ABC*" and ".   ", while "ABCD" stays and the next word becomes "*.  ". With the last
  // word in use there is no second word to take the rest.
  std::string run = word + (last < N ? unpack4(TEXT[static_cast<std::size_t>(last)]) : "    ");
  run.replace(static_cast<std::size_t>(c), 2, "*.");
  TEXT[static_cast<std::size_t>(last - 1)] = pack4(run.substr(0, 4));
  if (last < N) TEXT[static_cast<std::size_t>(last)] = pack4(run.substr(4, 4));
}

}  // namespace tendra::zindel
