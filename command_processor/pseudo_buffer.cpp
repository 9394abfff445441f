/*
 * Keeps one pseudo-buffer for the whole program and hands out picture entries and segment
 * positions in it. NEWPIC fixes where a picture starts; NEWSEG then fills positions, and drawing,
 * hiding and listing find the picture's segments again by counting up from that start. Each
 * position holds a segment's lasting window and viewport, while a separate display table holds the
 * values for the next drawing. NEWPIC must therefore precede NEWSEG, and SETSGP has its effect
 * between NEWSEG and DSPPCB.
 */
#include "command_processor/pseudo_buffer.h"

#include <algorithm>
#include <string>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"

namespace tendra::qdl {

namespace {

// The one instance is built on first use. CLRPSB assigns over it, so references taken earlier stay
// valid and see the cleared values.
PseudoBuffer& buffer() {
  static PseudoBuffer b;
  return b;
}

// Values beyond the record are dropped and missing ones become 0. Four values thus give z min = z
// max = 0, which DSPPCB draws as two-dimensional.
QdlRecord record_of(std::span<const float> values) {
  QdlRecord r{};
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), r.size()), r.begin());
  return r;
}

// Returns 0 when the table is full, so the result must be tested before it is used as an index.
// Hidden segments have a negative id and still count as taken.
int first_free_position() {
  const PseudoBuffer& b = buffer();
  for (int s = 1; s <= kMaxBufferSegments; ++s)
    if (b.segments[static_cast<std::size_t>(s - 1)].id == 0) return s;
  return 0;
}

const std::string kBookRule = " " + std::string(70, '-');

void book_title(int unit, std::string_view third_line) {
  const std::string pad(22, ' ');
  unit_write(unit, pad + "===============================");
  unit_write(unit, pad + "Q D L    book-keeping system   ");
  unit_write(unit, pad + std::string(third_line));
  unit_write(unit, pad + "===============================");
}

void segment_heading(int unit) {
  unit_write(unit, " Segment            Window    Viewport    Segment text");
  unit_write(unit, " identificator");
  unit_write(unit, kBookRule);
}

// Six lines: the identifier, both records' values and the text.
void segment_lines(int unit, int id, const QdlRecord& window, const QdlRecord& viewport,
                   const std::string& text) {
  unit_write(unit, Line().X(1).I(id, 3).T(17).PE(window[0], 10, 2).T(29).PE(viewport[0], 10, 2)
                       .T(43).A(text).str());
  // Starts at 1 because the first pair of values shares its line with the identifier and the text.
  for (std::size_t i = 1; i < window.size(); ++i)
    unit_write(unit, Line().T(17).PE(window[i], 10, 2).T(29).PE(viewport[i], 10, 2).str());
}

}  // namespace

const PseudoBuffer& pseudo_buffer() {
  return buffer();
}

// The tables keep their contents. RSTPSB called directly after this would see segments_defined = 0
// and delete nothing from the kit.
void reset_pseudo_buffer_counters() {
  PseudoBuffer& b = buffer();
  b.current_picture = 0;
  b.current_position = 0;
  b.pictures_defined = 0;
  b.segments_defined = 0;
}

void CLRPSB() {
  buffer() = PseudoBuffer{};
}

void RSTPSB(std::span<std::int32_t> IWORK) {
  gkit::KDVSEL(0);
  gkit::KSMSEL(IWORK);
  const PseudoBuffer& b = buffer();
  // Walks the identifier list, not the segment table: INVSBL negates ids in the table, while the
  // list keeps them as NEWSEG received them. CLRPSB wipes the list, so it has to come last.
  for (int i = 0; i < b.segments_defined && i < kMaxBufferSegments; ++i) {
    const int id = b.ids[static_cast<std::size_t>(i)];
    if (id == 0) break;
    gkit::KSGDEL(id);
  }
  CLRPSB();
}

// The current position moves to the picture's start, so NEWSEG with ISEG = 1 fills that position
// and ISEG = 2 the next. The position is not reserved; it stays free until NEWSEG stores a segment
// there.
void NEWPIC(int& IPIC, std::string_view TEXT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI == 0) {
    IERR = -11;
    return;
  }
  PseudoBuffer& b = buffer();
  if (b.pictures_defined >= kMaxBufferPictures) {
    IERR = 53;
    const int iarr[2] = {b.pictures_defined, kMaxBufferPictures};
    QDLERR("NEWPIC", IERR, 0, iarr, "", 801, IPRI);
    return;
  }
  int k = 0;
  // Testing k == 0 stops the search at the lowest entry without segments. An entry counts as free
  // until NEWSEG adds its first segment.
  for (int p = 1; p <= kMaxBufferPictures && k == 0; ++p)
    if (b.pictures[static_cast<std::size_t>(p - 1)].segments == 0) k = p;
  if (k < 1 || k > kMaxBufferPictures) {
    IERR = -54;
    QDLERR("NEWPIC", IERR, k, {}, "", 902, IPRI);
    return;
  }
  const int s = first_free_position();
  BufferPicture& pic = b.pictures[static_cast<std::size_t>(k - 1)];
  b.current_picture = k;
  pic.first = s;
  b.current_position = s;
  pic.segments = 0;
  pic.text = fixed_width(TEXT, kPictureTextLength);
  ++b.pictures_defined;
  IPIC = k;
}

// All tests come before the first write, so a refused call leaves the buffer and ISEG as they
// were. Later lookups use the picture's first position plus the segment number minus 1, so a
// picture's segments have to be stored in order and without gaps.
void NEWSEG(int ISID, int& ISEG, std::span<const float> WINDOW, std::span<const float> VIEWPT,
            std::string_view TEXT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (ISEG < 0) {
    IERR = -39;
    QDLERR("NEWSEG", IERR, ISEG, {}, "", 902, IPRI);
    return;
  }
  PseudoBuffer& b = buffer();
  // A nonzero ISEG is relative: with current position 5, ISEG = 3 gives 3 + 5 - 1 = 7.
  const int s = ISEG == 0 ? first_free_position() : ISEG + b.current_position - 1;
  if (b.segments_defined >= kMaxBufferSegments) {
    IERR = 25;
    const int iarr[2] = {b.segments_defined, kMaxBufferSegments};
    QDLERR("NEWSEG", IERR, 0, iarr, "", 801, IPRI);
    return;
  }
  // Positions beyond the table would be written outside it.
  if (s < 1 || s > kMaxBufferSegments) {
    IERR = -39;
    QDLERR("NEWSEG", IERR, ISEG, {}, "", 902, IPRI);
    return;
  }
  // The segment count belongs to a picture; without one there is nowhere
  // to count it.
  if (b.current_picture == 0) {
    IERR = 52;
    QDLERR("NEWSEG", IERR, 0, {}, "", 801, IPRI);
    return;
  }
  if (ISEG == 0) ISEG = s;
  // NXTSID and RSTPSB stop at the first 0 in this list, so a new identifier goes exactly there and
  // leaves no gap.
  const auto slot = std::find(b.ids.begin(), b.ids.end(), 0);
  if (slot != b.ids.end()) *slot = ISID;
  BufferSegment& seg = b.segments[static_cast<std::size_t>(s - 1)];
  seg.id = ISID;
  ++b.segments_defined;
  BufferPicture& pic = b.pictures[static_cast<std::size_t>(b.current_picture - 1)];
  const int j = ++pic.segments;
  seg.window = record_of(WINDOW);
  seg.viewport = record_of(VIEWPT);
  // Indexed by the segment's number j in the picture, not by its position s: the second segment of
  // a picture starting at position 5 lies at position 6 but uses display entry 2. Pictures share
  // these entries, so a new picture overwrites those of the one before.
  if (j >= 1 && j <= kMaxBufferSegments) b.display[static_cast<std::size_t>(j - 1)] = {seg.window, seg.viewport};
  seg.text = fixed_width(TEXT, kSegmentTextLength);
}

// With 1, 2 and 4 listed the result is 3. Identifiers above the table size are ignored because
// used has no element for them, and with all taken the result is kMaxBufferSegments + 1. Hidden
// segments are positive in this list, so their identifiers are not given out again.
int NXTSID(int& IERR) {
  IERR = 0;
  std::array<bool, kMaxBufferSegments + 1> used{};
  for (const int id : buffer().ids) {
    if (id == 0) break;
    if (id >= 1 && id <= kMaxBufferSegments) used[static_cast<std::size_t>(id)] = true;
  }
  for (int i = 1; i <= kMaxBufferSegments; ++i)
    if (!used[static_cast<std::size_t>(i)]) return i;
  return kMaxBufferSegments + 1;
}

int CURPIC(int& IERR) {
  IERR = 0;
  return buffer().current_picture;
}

// Any number outside the table gives -52, so the sign must be tested before the result is used as
// a count. A free entry gives 0.
int NSEGPC(int IPIC) {
  if (IPIC < 1 || IPIC > kMaxBufferPictures) return -52;
  return buffer().pictures[static_cast<std::size_t>(IPIC - 1)].segments;
}

// There is no upper limit here; NEWSEG and SETSGP check the position before they index with it.
void CURSGB(int ISEG, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (ISEG <= 0) {
    IERR = -23;
    QDLERR("CURSGB", IERR, ISEG, {}, "", 902, IPRI);
    return;
  }
  if (buffer().current_picture == 0) {
    IERR = 52;
    QDLERR("CURSGB", IERR, 0, {}, "", 801, IPRI);
    return;
  }
  buffer().current_position = ISEG;
}

// VALUES[0] belongs to word IFIRST: IFIRST = 3 and ILAST = 4 put VALUES[0] and VALUES[1] into y
// min and y max. Words outside the record or missing from VALUES are skipped, and unusable
// arguments return silently, as there is no status. The segment's own viewport is untouched, which
// lets DSPPCB restore it.
void SETSGP(std::span<const float> VALUES, int IFIRST, int ILAST) {
  PseudoBuffer& b = buffer();
  const int k = b.current_position;
  if (ILAST < IFIRST || k < 1 || k > kMaxBufferSegments || b.current_picture == 0) return;
  QdlRecord& vp = b.display[static_cast<std::size_t>(k - 1)].viewport;
  for (int w = std::max(IFIRST, 1); w <= std::min(ILAST, kRecordReals); ++w) {
    const auto v = static_cast<std::size_t>(w - IFIRST);
    if (v < VALUES.size()) vp[static_cast<std::size_t>(w - 1)] = VALUES[v];
  }
}

void INVSBL(std::span<const int> ISWTCH, int NSEG, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  PseudoBuffer& b = buffer();
  if (b.current_picture == 0) return;
  const BufferPicture& pic = b.pictures[static_cast<std::size_t>(b.current_picture - 1)];
  const int n = pic.segments;
  // A picture without segments accepts any NSEG; the loop below then does nothing.
  if (n != 0 && n != NSEG) {
    IERR = -31;
    QDLERR("INVSBL", IERR, NSEG, {}, "", 902, IPRI);
    return;
  }
  for (int k = 1; k <= n; ++k) {
    const int s = pic.first + k - 1;
    if (s < 1 || s > kMaxBufferSegments) continue;
    int& id = b.segments[static_cast<std::size_t>(s - 1)].id;
    // A switch missing from a short ISWTCH counts as 0 and hides its segment.
    const bool on = static_cast<std::size_t>(k - 1) < ISWTCH.size() && ISWTCH[static_cast<std::size_t>(k - 1)] != 0;
    // Taking the absolute value first lets calls be repeated: 7 hidden twice is -7, not 7 again. A
    // nonzero id stays nonzero, so the position remains taken.
    id = on ? std::abs(id) : -std::abs(id);
  }
}

void DSPPCB(std::span<std::int32_t> IWORK, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  PseudoBuffer& b = buffer();
  if (b.current_picture == 0) {
    QDLERR("DSPPCB", 52, 0, {}, "", 801, IPRI);
    return;
  }
  int idev = 0;
  gkit::KDVINQ(idev);
  if (idev <= 0) {
    IERR = -6;
    QDLERR("DSPPCB", IERR, 0, {}, "", 802, IPRI);
    return;
  }
  gkit::KSMSEL(IWORK);
  const BufferPicture& pic = b.pictures[static_cast<std::size_t>(b.current_picture - 1)];
  for (int k = 1; k <= pic.segments; ++k) {
    const int s = pic.first + k - 1;
    if (s < 1 || s > kMaxBufferSegments || k > kMaxBufferSegments) break;
    const BufferSegment& seg = b.segments[static_cast<std::size_t>(s - 1)];
    // Hidden segments skip the reset at the end of the loop, so viewport words set for one by
    // SETSGP wait until it is shown and drawn.
    if (seg.id <= 0) continue;
    DisplayRecord& d = b.display[static_cast<std::size_t>(k - 1)];
    const QdlRecord& w = d.window;
    const QdlRecord& v = d.viewport;
    // The viewport alone decides: when its z values are equal, the z range of the window is
    // ignored as well.
    if (v[4] == v[5]) {
      gkit::KWIN2(w[0], w[1], w[2], w[3]);
      gkit::KVPT2(v[0], v[1], v[2], v[3]);
    } else {
      gkit::KWIN3(w[0], w[1], w[2], w[3], w[4], w[5]);
      gkit::KVPT3(v[0], v[1], v[2], v[3], v[4], v[5]);
    }
    gkit::KCLIP(1);
    gkit::KSGOPN(seg.id);
    gkit::KSGDSP(seg.id);
    gkit::KSGCLS();
    // Ends the effect of SETSGP by restoring the segment's own records. w and v refer into d, so
    // this must follow their last use.
    d = {seg.window, seg.viewport};
  }
  gkit::KCLIP(0);
}

void PRIPSB(int IPRI) {
  if (IPRI <= 0) return;
  const PseudoBuffer& b = buffer();
  book_title(IPRI, "       content of pseudo-buffer");
  // Both tables are listed up to their first free entry, so the printed numbers are the lengths of
  // these runs and not the buffer's counters.
  int npic = 0;
  while (npic < kMaxBufferPictures && b.pictures[static_cast<std::size_t>(npic)].segments != 0) ++npic;
  std::array<int, kMaxBufferPictures> counts{}, firsts{};
  std::array<std::string, kMaxBufferPictures> texts;
  for (int p = 0; p < npic; ++p) {
    counts[static_cast<std::size_t>(p)] = b.pictures[static_cast<std::size_t>(p)].segments;
    firsts[static_cast<std::size_t>(p)] = b.pictures[static_cast<std::size_t>(p)].first;
    texts[static_cast<std::size_t>(p)] = b.pictures[static_cast<std::size_t>(p)].text;
  }
  const auto n = static_cast<std::size_t>(npic);
  picture_table_lines(IPRI, std::span<const int>(counts).first(n), std::span<const int>(firsts).first(n),
                      std::span<const std::string>(texts).first(n));
  int nseg = 0;
  while (nseg < kMaxBufferSegments && b.segments[static_cast<std::size_t>(nseg)].id != 0) ++nseg;
  unit_write(IPRI, "");
  unit_write(IPRI, Line().A(" Number of defined segments:").I(nseg, 3).str());
  unit_write(IPRI, "");
  unit_write(IPRI, " Defined segments");
  segment_heading(IPRI);
  for (int s = 0; s < nseg; ++s) {
    const BufferSegment& seg = b.segments[static_cast<std::size_t>(s)];
    segment_lines(IPRI, seg.id, seg.window, seg.viewport, seg.text);
  }
  unit_write(IPRI, "");
  unit_write(IPRI, " Current picture");
  segment_heading(IPRI);
  if (b.current_picture == 0) return;
  const BufferPicture& pic = b.pictures[static_cast<std::size_t>(b.current_picture - 1)];
  // Prints the display records, so viewport words changed by SETSGP show here while the list above
  // still has the segment's own values.
  for (int k = 1; k <= pic.segments && k <= kMaxBufferSegments; ++k) {
    const int s = pic.first + k - 1;
    if (s < 1 || s > kMaxBufferSegments) break;
    const BufferSegment& seg = b.segments[static_cast<std::size_t>(s - 1)];
    const DisplayRecord& d = b.display[static_cast<std::size_t>(k - 1)];
    segment_lines(IPRI, seg.id, d.window, d.viewport, seg.text);
  }
}

// The length of segments sets the number of rows, so firsts and texts must be at least as long.
// With empty spans the headings are printed alone.
void picture_table_lines(int unit, std::span<const int> segments, std::span<const int> firsts,
                         std::span<const std::string> texts) {
  const int count = static_cast<int>(segments.size());
  unit_write(unit, "");
  unit_write(unit, Line().A(" Number of defined pictures:").I(count, 3).str());
  unit_write(unit, "");
  unit_write(unit, " Defined pictures");
  unit_write(unit, kBookRule);
  unit_write(unit, " Picture        Number of  Pointer to     Picture");
  unit_write(unit, " identificator  segments   first segment  text");
  unit_write(unit, kBookRule);
  for (int p = 0; p < count; ++p)
    unit_write(unit, Line().T(7).I(p + 1, 3).T(20).I(segments[static_cast<std::size_t>(p)], 3)
                         .T(33).I(firsts[static_cast<std::size_t>(p)], 3).T(43)
                         .A(fixed_width(texts[static_cast<std::size_t>(p)], kPictureTextLength))
                         .str());
}

}  // namespace tendra::qdl
