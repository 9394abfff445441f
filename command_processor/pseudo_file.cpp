/*
 * Stores pictures of the pseudo-buffer in direct-access files, as kit segments plus keyed records,
 * and lists what a file holds. A file is labelled once, then opened, which checks the label and
 * notes the unit, and then chosen, which brings its directory into memory. Writing a picture
 * copies its segments to the file but changes the directory in memory; that reaches the file when
 * PUTADM runs, called directly or by CHKPSF on moving to another unit. One directory is held at a
 * time, so a file has to be chosen before it is written to.
 */
#include "command_processor/pseudo_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/pseudo_buffer.h"

namespace tendra::qdl {

namespace {

// Added to a record number to form the kit's key: the label, -1, gets 4097, the administration
// record, 0, gets 4098, and the information of file segment 1 gets 4099. Changing it would hide
// the records of existing files.
constexpr int kQdlKeyOffset = 4098;
constexpr int kLabelRecord = -1;
constexpr int kAdministrationRecord = 0;

// Unit 0 marks a free entry.
struct OpenPseudoFile {
  int unit = 0;
  int mode = 0;
};

// The directory belongs to the file named by directory.unit, 0 meaning none. adm is the packed
// work copy that CHKPSF overwrites when it changes files.
struct PseudoFileState {
  PseudoFileDirectory directory;
  std::array<OpenPseudoFile, kMaxOpenFiles> open{};
  std::vector<std::int32_t> adm = std::vector<std::int32_t>(kAdministrationWords, 0);
  PseudoFileState() { directory.texts.fill(std::string(kPictureTextLength, ' ')); }
};

PseudoFileState& pf() {
  static PseudoFileState s;
  return s;
}

// Unit 0 would match a free entry, so callers make sure that the unit is positive.
const OpenPseudoFile* open_entry(int unit) {
  for (const OpenPseudoFile& e : pf().open)
    if (e.unit == unit) return &e;
  return nullptr;
}

int open_pseudo_file_unit(std::string_view name, int unit, int status) {
  int ierr = 0;
  OPNFIL(name, unit, status, kAccessDirect, kFormUnformatted, 0, kPseudoFileRecordWords, 0, 0, ierr);
  return ierr;
}

void close_pseudo_file_unit(int unit) {
  gkit::KSFCLS(unit);
  int ierr = 0;
  CLSFIL(unit, kCloseKeep, 0, 0, ierr);
}

// Returns true after reporting the error, so that callers can return at once. It tests the sign
// alone, not whether the unit is open.
bool bad_unit(std::string_view name, int unit, int label, int IPRI, int& IERR) {
  if (unit > 0) return false;
  IERR = -11;
  QDLERR(name, IERR, unit, {}, "", label, IPRI);
  return true;
}

// Leading defined entries of the directory's identifier list.
int directory_segments() {
  // An identifier after a 0 would not be counted; WRIPSF keeps the list dense by adding from this
  // count + 1 on.
  const auto& ids = pf().directory.ids;
  return static_cast<int>(std::find(ids.begin(), ids.end(), 0) - ids.begin());
}

}  // namespace

const PseudoFileDirectory& pseudo_file_directory() {
  return pf().directory;
}

int cached_pseudo_file_unit() {
  return pf().directory.unit;
}

int cached_pseudo_file_mode() {
  return pf().directory.mode;
}

int open_pseudo_file_mode(int unit) {
  const OpenPseudoFile* e = unit > 0 ? open_entry(unit) : nullptr;
  return e ? e->mode : 0;
}

// Forgets the open units and the cached directory without closing or storing anything. The tables
// keep their contents; CLRPFD empties those.
void reset_pseudo_file_state() {
  PseudoFileState& s = pf();
  s.open.fill(OpenPseudoFile{});
  s.directory.unit = 0;
  s.directory.mode = 0;
  s.directory.pictures = 0;
}

void CHTHOL(std::string_view text, std::span<std::int32_t> words) {
  pack_text(text, words);
}

std::string CHFHOL(std::span<const std::int32_t> words) {
  return unpack_text(words);
}

// Callers let -2 pass like 0 and go on to write the record; other statuses end their work.
int DELSRC(int N) {
  int status = 0;
  gkit::KSRDEL(N + kQdlKeyOffset, status);
  return status;
}

int PUTSRC(int N, std::span<const std::int32_t> words) {
  int status = 0;
  gkit::KSRPUT(N + kQdlKeyOffset, 1, words, status);
  return status;
}

int GETSRC(int N, std::span<std::int32_t> words, int& nwords) {
  int status = 0;
  gkit::KSRGET(N + kQdlKeyOffset, words, nwords, status);
  return status;
}

// Empties the tables alone; unit, mode and pictures keep their values.
void CLRPFD() {
  PseudoFileDirectory& d = pf().directory;
  d.counts.fill(0);
  d.firsts.fill(0);
  d.texts.fill(std::string(kPictureTextLength, ' '));
  d.ids.fill(0);
}

// MODE 1 packs the directory into ADM, MODE 2 unpacks it, and other values change nothing, as does
// an ADM that is too short. Files hold this layout, so a change to it would make existing ones
// read wrongly.
void PCKADM(int MODE, std::span<std::int32_t> ADM) {
  if (ADM.size() < static_cast<std::size_t>(kAdministrationWords)) return;
  PseudoFileDirectory& d = pf().directory;
  // With P for kMaxFilePictures, the second picture (p = 1) has its count in word 1, its first
  // position in word P + 1 and its text in words 2P + 8 to 2P + 15. The segment identifiers start
  // at word 10P.
  constexpr std::size_t kFirsts = kMaxFilePictures, kTexts = 2 * kMaxFilePictures,
                        kIds = kTexts + 8 * kMaxFilePictures;
  for (std::size_t p = 0; p < kMaxFilePictures; ++p) {
    auto text_words = ADM.subspan(kTexts + 8 * p, 8);
    if (MODE == 1) {
      ADM[p] = d.counts[p];
      ADM[kFirsts + p] = d.firsts[p];
      CHTHOL(d.texts[p], text_words);
    } else if (MODE == 2) {
      d.counts[p] = ADM[p];
      d.firsts[p] = ADM[kFirsts + p];
      d.texts[p] = CHFHOL(text_words);
    }
  }
  for (std::size_t i = 0; i < kMaxFileSegments; ++i) {
    if (MODE == 1) ADM[kIds + i] = d.ids[i];
    if (MODE == 2) d.ids[i] = ADM[kIds + i];
  }
}

// Leaves the file closed and out of the open table, so OPNPSF has to follow before it can be used.
void LBLPSF(std::string_view FNAME, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("LBLPSF", IUNIT, 902, IPRI, IERR)) return;
  std::array<std::int32_t, kLabelWords> label{};
  CHTHOL(kPseudoFileLabel, label);
  if (open_pseudo_file_unit(FNAME, IUNIT, kOpenUnknown) != 0) {
    IERR = 12;
    QDLERR("LBLPSF", IERR, 0, {}, FNAME, 903, IPRI);
    return;
  }
  // Overwritten whatever it held, so that the kit finds no old store.
  unit_empty(IUNIT);
  int status = 0;
  gkit::KSFOPN(IUNIT, status);
  // Each step runs only when the one before gave 0, so the single test below covers all three.
  if (status == 0) gkit::KSFCLR(IUNIT, status);
  if (status == 0) status = DELSRC(kLabelRecord);
  if (status != 0 && status != -2) {
    IERR = 21;
    QDLERR("LBLPSF", IERR, 0, {}, "", 904, IPRI);
  } else if (PUTSRC(kLabelRecord, label) != 0) {
    IERR = 13;
    QDLERR("LBLPSF", IERR, 0, {}, "", 905, IPRI);
  }
  // Reached after the failures above as well, so that the unit does not stay open.
  close_pseudo_file_unit(IUNIT);
}

// Prints no message: a file that cannot be opened or has another label just gives false. The order
// of the tests matters, since nwords and label mean something only after GETSRC has succeeded.
bool pseudo_file_labelled(std::string_view FNAME, int IUNIT) {
  if (IUNIT <= 0 || open_pseudo_file_unit(FNAME, IUNIT, kOpenReadOnly) != 0) return false;
  int status = 0;
  gkit::KSFOPN(IUNIT, status);
  std::array<std::int32_t, kLabelWords> label{};
  int nwords = 0;
  const bool labelled = status == 0 && GETSRC(kLabelRecord, label, nwords) == 0 &&
                        nwords == kLabelWords && CHFHOL(label) == kPseudoFileLabel;
  close_pseudo_file_unit(IUNIT);
  return labelled;
}

// The unit enters the open table last, once the label is accepted, and a failure after the file
// was opened closes it again. IMODE is stored unchecked; CHKPSF writes a directory back when its
// mode is 1.
void OPNPSF(std::string_view FNAME, int IUNIT, int IMODE, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("OPNPSF", IUNIT, 902, IPRI, IERR)) return;
  PseudoFileState& s = pf();
  const auto entry = std::find_if(s.open.begin(), s.open.end(),
                                  [](const OpenPseudoFile& e) { return e.unit == 0; });
  // With every entry taken the file could be opened but never found again.
  if (entry == s.open.end() || open_pseudo_file_unit(FNAME, IUNIT, kOpenOld) != 0) {
    IERR = -12;
    QDLERR("OPNPSF", IERR, 0, {}, FNAME, 903, IPRI);
    return;
  }
  int status = 0;
  gkit::KSFOPN(IUNIT, status);
  std::array<std::int32_t, kLabelWords> label{};
  int nwords = 0;
  if (status != 0 || GETSRC(kLabelRecord, label, nwords) != 0) {
    IERR = -14;
    QDLERR("OPNPSF", IERR, 0, {}, "", 904, IPRI);
    close_pseudo_file_unit(IUNIT);
    return;
  }
  if (nwords != kLabelWords || CHFHOL(label) != kPseudoFileLabel) {
    IERR = -15;
    QDLERR("OPNPSF", IERR, 0, {}, FNAME, 905, IPRI);
    close_pseudo_file_unit(IUNIT);
    return;
  }
  *entry = {IUNIT, IMODE};
  // Marks the cached directory as no file's, so the next CHKPSF reads from the file even if the
  // same unit number was cached before.
  s.directory.unit = 0;
}

// Does not write the directory; changes to it must have been stored with PUTADM before.
void CLSPSF(int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("CLSPSF", IUNIT, 902, IPRI, IERR)) return;
  PseudoFileState& s = pf();
  std::fill(s.adm.begin(), s.adm.end(), 0);
  gkit::KSFCLS(IUNIT);
  // Freed before the close status is known, so the entry is gone even when -16 is returned.
  for (OpenPseudoFile& e : s.open)
    if (e.unit == IUNIT) e = OpenPseudoFile{};
  int ierr = 0;
  CLSFIL(IUNIT, kCloseKeep, 0, 0, ierr);
  if (ierr != 0) {
    IERR = -16;
    QDLERR("CLSPSF", IERR, 0, {}, "", 903, IPRI);
  }
}

// Uses the mode given to OPNPSF. For a unit that is not open, warning 17 is printed but IERR stays
// 0, so a zero status does not prove that the file was chosen.
void CHSPSF(int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("CHSPSF", IUNIT, 902, IPRI, IERR)) return;
  const OpenPseudoFile* e = open_entry(IUNIT);
  if (!e) {
    QDLERR("CHSPSF", 17, 0, {}, "", 801, IPRI);
    return;
  }
  int jerr = 0;
  CHKPSF(e->mode, IUNIT, IPRI, jerr);
  if (jerr != 0) {
    IERR = -19;
    QDLERR("CHSPSF", IERR, 0, {}, "", 903, IPRI);
  }
}

// Stores the old directory if it was held in mode 1, then reads the one of IUNIT. unit and mode
// change after both have succeeded, so a failure leaves the cache assigned to the former file.
void CHKPSF(int IMODE, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("CHKPSF", IUNIT, 902, IPRI, IERR)) return;
  PseudoFileState& s = pf();
  PseudoFileDirectory& d = s.directory;
  // For the unit already cached nothing is read and IMODE is ignored.
  if (d.unit == IUNIT) return;
  int jerr = 0;
  if (d.unit > 0 && d.mode == 1) {
    PCKADM(1, s.adm);
    PUTADM(s.adm, kAdministrationWords, d.unit, IPRI, jerr);
    if (jerr != 0) {
      IERR = -28;
      QDLERR("CHKPSF", IERR, 0, {}, "", 903, IPRI);
      return;
    }
  }
  // GETADM can return status 0 without filling the array, so the zeros must be there first; the
  // picture count below then becomes 0.
  std::fill(s.adm.begin(), s.adm.end(), 0);
  GETADM(s.adm, kAdministrationWords, IUNIT, IPRI, jerr);
  if (jerr != 0) {
    IERR = -27;
    QDLERR("CHKPSF", IERR, 0, {}, "", 904, IPRI);
    return;
  }
  if (s.adm[0] != 0) PCKADM(2, s.adm);
  d.unit = IUNIT;
  d.mode = IMODE;
  // adm begins with the segment counts of the pictures, and the leading nonzero ones are counted:
  // 3, 2, 0 gives 2 pictures.
  const auto zero = std::find(s.adm.begin(), s.adm.begin() + kMaxFilePictures, 0);
  d.pictures = static_cast<int>(zero - s.adm.begin());
}

// IPRI <= 0 returns status 0 here. On failure the message shows -27 but IERR gets the kit's
// status, so callers should test for nonzero and not for one code.
void GETADM(std::span<std::int32_t> ADM, int NW, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) return;
  if (bad_unit("GETADM", IUNIT, 902, IPRI, IERR)) return;
  int status = 0;
  // KSGINQ and GETSRC name no unit, so the file has to be selected before them.
  gkit::KSFSEL(IUNIT, status);
  if (status == 0) {
    std::array<int, 2> info{};
    gkit::KSGINQ(info);
    if (info[1] <= 1) return;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(NW, 0)), ADM.size());
    std::fill_n(ADM.begin(), n, 0);
    int nwords = 0;
    status = GETSRC(kAdministrationRecord, ADM.first(n), nwords);
  }
  if (status != 0) {
    QDLERR("GETADM", -27, 0, {}, "", 903, IPRI);
    IERR = status;
  }
}

void PUTADM(std::span<const std::int32_t> ADM, int NW, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("PUTADM", IUNIT, 902, IPRI, IERR)) return;
  int status = 0;
  gkit::KSFSEL(IUNIT, status);
  if (status == 0) status = DELSRC(kAdministrationRecord);
  if (status != 0 && status != -2) {
    IERR = -21;
    QDLERR("PUTADM", IERR, 0, {}, "", 903, IPRI);
    return;
  }
  // Holds NW between 0 and the size of the span: -1 gives 0 words, and a larger NW than the span
  // gives the span's size.
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(NW, 0)), ADM.size());
  if (PUTSRC(kAdministrationRecord, ADM.first(n)) != 0) {
    IERR = -26;
    QDLERR("PUTADM", IERR, 0, {}, "", 904, IPRI);
  }
}

// Identifiers start at info[2], with their number in info[1]. With 1 and 2 in use the result is 3;
// when none is free it is kMaxFileSegments + 1, which callers must not use as an identifier.
int NXFSID(int& IERR) {
  IERR = 0;
  std::vector<int> info(2 + gkit::kKitMaxIdentifier, 0);
  gkit::KSGINQ(info);
  std::vector<bool> used(kMaxFileSegments + 1, false);
  const int n = std::min(info[1], gkit::kKitMaxIdentifier);
  for (int i = 0; i < n; ++i) {
    const int id = info[static_cast<std::size_t>(i + 2)];
    if (id >= 1 && id <= kMaxFileSegments) used[static_cast<std::size_t>(id)] = true;
  }
  for (int id = 1; id <= kMaxFileSegments; ++id)
    if (!used[static_cast<std::size_t>(id)]) return id;
  return kMaxFileSegments + 1;
}

// The segment and its information record share the number IFILE, which ties them together in the
// file.
void PUTSEG(int IBUF, int IFILE, std::span<const float> WINDOW, std::span<const float> VIEWPT,
            std::string_view TEXT, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  int status = 0;
  // INVSBL makes the id of a hidden segment negative, while the kit knows it by the positive one.
  // The hidden state is not saved.
  gkit::KSGCPY(std::abs(IBUF), IUNIT, IFILE, status);
  // A segment that did not reach the file must not enter its directory.
  if (status != 0) {
    IERR = -28;
    QDLERR("PUTSEG", IERR, 0, {}, "", 903, IPRI);
    return;
  }
  status = DELSRC(IFILE);
  if (status != 0 && status != -2) {
    IERR = -21;
    QDLERR("PUTSEG", IERR, 0, {}, "", 901, IPRI);
    return;
  }
  std::array<std::int32_t, kInformationWords> info{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(kRecordReals); ++i) {
    const float w = i < WINDOW.size() ? WINDOW[i] : 0.0f;
    const float v = i < VIEWPT.size() ? VIEWPT[i] : 0.0f;
    // Copies the bits, not the value: 1.5 is stored as hexadecimal 3FC00000, where an assignment
    // would store 1. Words 0 to 5 take the window and 6 to 11 the viewport, which leaves the text
    // to start at 12.
    std::memcpy(&info[i], &w, sizeof w);
    std::memcpy(&info[i + kRecordReals], &v, sizeof v);
  }
  CHTHOL(fixed_width(TEXT, kSegmentTextLength), std::span<std::int32_t>(info).subspan(12, 6));
  if (PUTSRC(IFILE, info) != 0) {
    IERR = -36;
    QDLERR("PUTSEG", IERR, 0, {}, "", 902, IPRI);
  }
}

// Needs a current picture, since it indexes with current_picture - 1; WRIPSF checks this first. K0
// is the first directory position to fill, so K0 = 11 with three segments fills 11 to 13.
void PUTPIC(int K0, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  const PseudoBuffer& b = pseudo_buffer();
  PseudoFileDirectory& d = pf().directory;
  const BufferPicture& pic = b.pictures[static_cast<std::size_t>(b.current_picture - 1)];
  int k = K0;
  for (int j = 1; j <= pic.segments; ++j) {
    const int s = pic.first + j - 1;
    if (s < 1 || s > kMaxBufferSegments || k < 1 || k > kMaxFileSegments) break;
    const BufferSegment& seg = b.segments[static_cast<std::size_t>(s - 1)];
    int jerr = 0;
    const int f = NXFSID(jerr);
    // Passes the segment's own records, not the display records, so a change made by SETSGP is not
    // saved.
    PUTSEG(seg.id, f, seg.window, seg.viewport, seg.text, IUNIT, IPRI, jerr);
    if (jerr != 0) {
      IERR = -34;
      const int iarr[2] = {f, seg.id};
      QDLERR("PUTPIC", IERR, 0, iarr, "", 902, IPRI);
      return;
    }
    d.ids[static_cast<std::size_t>(k - 1)] = f;
    ++k;
  }
}

// Uses the cached directory without checking whose it is, so CHSPSF for IUNIT must come first.
// Without a current picture IERR stays 0 and IPICF is not set.
void WRIPSF(std::span<std::int32_t> IWORK, int& IPICF, int IUNIT, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("WRIPSF", IUNIT, 902, IPRI, IERR)) return;
  const PseudoBuffer& b = pseudo_buffer();
  if (b.current_picture == 0) {
    QDLERR("WRIPSF", 52, 0, {}, "", 801, IPRI);
    return;
  }
  PseudoFileDirectory& d = pf().directory;
  const BufferPicture& pic = b.pictures[static_cast<std::size_t>(b.current_picture - 1)];
  const auto free_pic = std::find(d.counts.begin(), d.counts.end(), 0);
  // With 10 identifiers listed k0 is 11, and a picture of 3 segments ends at 11 + 3 - 1 = 13,
  // which must still fit.
  const int k0 = directory_segments() + 1;
  // A full directory has no room for the picture: refuse before anything
  // reaches the file.
  if (free_pic == d.counts.end() || k0 + pic.segments - 1 > kMaxFileSegments) {
    if (free_pic == d.counts.end()) {
      const int iarr[2] = {kMaxFilePictures, kMaxFilePictures};
      QDLERR("WRIPSF", 53, 0, iarr, "", 801, IPRI);
    } else {
      const int iarr[2] = {k0 - 1, kMaxFileSegments};
      QDLERR("WRIPSF", 25, 0, iarr, "", 801, IPRI);
    }
    IERR = -56;
    QDLERR("WRIPSF", IERR, b.current_picture, {}, "", 903, IPRI);
    return;
  }
  int status = 0;
  gkit::KSFSEL(IUNIT, status);
  int saved = 0;
  gkit::KDVINQ(saved);
  gkit::KDVSEL(0);
  gkit::KSMSEL(IWORK);
  IPICF = static_cast<int>(free_pic - d.counts.begin()) + 1;
  // A failed selection is carried on instead of returned, so that the device is restored at the
  // end on this path too.
  int jerr = status;
  if (jerr == 0) PUTPIC(k0, IUNIT, IPRI, jerr);
  // A nonzero count marks the entry as taken, so it is set after the copying and a failed copy
  // leaves the entry free.
  if (jerr == 0) {
    const auto p = static_cast<std::size_t>(IPICF - 1);
    d.texts[p] = pic.text;
    d.counts[p] = pic.segments;
    d.firsts[p] = k0;
    // The free entry may lie below the highest picture in use, and the number must not shrink
    // then.
    d.pictures = std::max(d.pictures, IPICF);
  } else {
    IERR = -56;
    QDLERR("WRIPSF", IERR, b.current_picture, {}, "", 903, IPRI);
  }
  gkit::KDVSEL(saved);
}

void LSTPSF(int ILEVEL, int IUNIT, int LUN, int IPRI, int& IERR) {
  IERR = 0;
  if (IPRI <= 0) {
    IERR = -11;
    return;
  }
  if (bad_unit("LSTPSF", IUNIT, 902, IPRI, IERR)) return;
  if (bad_unit("LSTPSF", LUN, 903, IPRI, IERR)) return;
  if (ILEVEL < 0 || ILEVEL > 1) {
    IERR = 2;
    QDLERR("LSTPSF", IERR, ILEVEL, {}, "", 801, IPRI);
    return;
  }
  int jerr = 0;
  // IUNIT's directory stays cached after the listing, and a former one held in mode 1 is written
  // to its file on the way.
  CHKPSF(cached_pseudo_file_mode(), IUNIT, IPRI, jerr);
  if (jerr != 0) {
    IERR = -18;
    QDLERR("LSTPSF", IERR, 0, {}, "", 904, IPRI);
    return;
  }
  // No picture is ever marked as current here, so level 1 lists none.
  if (ILEVEL == 1) return;
  const PseudoFileDirectory& d = pf().directory;
  for (int p = 1; p <= d.pictures && p <= kMaxFilePictures; ++p) {
    unit_write(LUN, "");
    unit_write(LUN, Line().A(" PICTURE IDENTIFICATOR : ").I(p, 4).str());
    unit_write(LUN, " " + fixed_width(d.texts[static_cast<std::size_t>(p - 1)], kPictureTextLength));
  }
}

// Prints the directory as cached, whichever file it belongs to, and reads nothing from a file.
void PRIPSF(int IPRI) {
  if (IPRI <= 0) return;
  const PseudoFileDirectory& d = pf().directory;
  const std::string pad(22, ' ');
  unit_write(IPRI, pad + "=============================");
  unit_write(IPRI, pad + "Q D L    book-keeping system ");
  unit_write(IPRI, pad + "       content of pseudo-file");
  unit_write(IPRI, pad + "=============================");
  const auto n = static_cast<std::size_t>(std::clamp(d.pictures, 0, kMaxFilePictures));
  picture_table_lines(IPRI, std::span<const int>(d.counts).first(n),
                      std::span<const int>(d.firsts).first(n),
                      std::span<const std::string>(d.texts).first(n));
  const int nseg = directory_segments();
  unit_write(IPRI, "");
  unit_write(IPRI, Line().A(" Number of defined segments:").I(nseg, 3).str());
  unit_write(IPRI, "");
  unit_write(IPRI, " Defined segments given by segment identificator");
  unit_write(IPRI, " on pseudo-file:");
  // Ten identifiers on the first line, nine on each further one, which
  // starts one field in so that the columns stay aligned.
  std::string line = " ";
  // 25 identifiers print as lines of 10, 9 and 6. A blank, a three-wide number and its dash take 5
  // characters, which is the indent of the further lines.
  int on_line = 0, limit = 10;
  for (int i = 0; i < nseg; ++i) {
    if (on_line > 0) line += "-";
    line += fmt_i(d.ids[static_cast<std::size_t>(i)], 3);
    if (++on_line == limit || i + 1 == nseg) {
      unit_write(IPRI, line);
      line = "     ";
      on_line = 0;
      limit = 9;
    }
  }
}

}  // namespace tendra::qdl
