#include "database/raf_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "base/array_utils.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/record_transfer.h"
#include "base/units.h"
#include "database/raf_messages.h"
#include "database/raf_state.h"
#include "database/work_array.h"

namespace tendra {

namespace raf {

Library& library() {
  static Library lib;
  return lib;
}

Slot* current_slot() {
  Library& lib = library();
  if (lib.current < 1 || lib.current > kSlots) return nullptr;
  return &lib.slots[static_cast<std::size_t>(lib.current - 1)];
}

std::array<std::int32_t, 4> current_entry() {
  const Slot* s = current_slot();
  const CurrentArray& a = library().array;
  if (!s || a.buffer < 0 || a.position < 1) return {0, 0, 0, 0};
  const auto& buf = s->buffer[static_cast<std::size_t>(a.buffer)];
  const std::size_t at = 4 * static_cast<std::size_t>(a.position - 1);
  return {buf[at], buf[at + 1], buf[at + 2], buf[at + 3]};
}

}  // namespace raf

namespace {

using raf::kBlockWords;
using raf::kBuffers;
using raf::kEntriesPerBlock;
using raf::kKeyBytes;
using raf::kNoValue;
using raf::kOpAllocate;
using raf::kOpLocate;
using raf::kOpRead;
using raf::kOpWrite;
using raf::kSlots;
using raf::Library;
using raf::Slot;

constexpr int kRevision = 2;
constexpr int kSubRevision = 1;
constexpr int kHeaderRecord = 1;
constexpr int kRecordsPerBlock = 2;
constexpr int kMaxNameLength = 255;
constexpr std::string_view kSignature = "RAFLIB  ";
constexpr std::string_view kNeverTime = "  000000  000000";
constexpr std::string_view kDefaultText = "*DUMMY*";
// Status of a key-block field that is not a number.
constexpr int kBadField = 5101;

// Element sizes in bytes of the data types 1 to 5.
constexpr std::array<int, 5> kElementSize = {4, 4, 8, 4, 1};
constexpr std::array<std::string_view, 4> kConversionCode = {"IN", "RE", "DP", "CO"};

// Machine table, numbers 4 to 15; number 14 is the running platform.
constexpr std::array<std::string_view, 12> kMachineNames = {
    "Apollo / UNIX",          "DECstation / Ultrix", "VAXstation / Ultrix",
    "HP MC-68xxx / HP-UX",    "HP PA-Risc / HP-UX",  "CRAY / Unicos",
    "IBM Powerstation / AIX", "Sun SPARC / SunOS",   "Silicon Graphics / IRIX",
    "CRAY T3E / UnicosMk",    "PC x86-64 / Linux",   "LINUX i386"};
constexpr std::string_view kThisMachineText = "  14";

// Access-state transitions after a read and after a write or allocation.
constexpr std::array<int, 7> kAfterRead = {4, 4, 6, 6, 4, 6, 6};
constexpr std::array<int, 7> kAfterWrite = {5, 6, 5, 6, 6, 5, 6};

Library& lib() {
  return raf::library();
}

Slot& slot() {
  return *raf::current_slot();
}

// Name of machine `number`, 40 characters; blanks for numbers without one.
std::string machine_name(int number) {
  if (number < 4 || number > 15) return std::string(40, ' ');
  return fixed_width(kMachineNames[static_cast<std::size_t>(number - 4)], 40);
}

// Byte-order group of a machine: 1 for 5, 14, 15; 2 for 8, 12; 0 otherwise.
int byte_order_group(int machine) {
  if (machine == 5 || machine == 14 || machine == 15) return 1;
  if (machine == 8 || machine == 12) return 2;
  return 0;
}

int element_size(int type) {
  return type >= 1 && type <= 5 ? kElementSize[static_cast<std::size_t>(type - 1)] : 0;
}

// Words taken by n elements of `type`, -1 when they do not fit an int.
std::int64_t words_of(std::int64_t n, int type) {
  const std::int64_t w = (n * element_size(type) + 3) / 4;
  return w > std::numeric_limits<int>::max() ? -1 : w;
}

// --- key block fields ------------------------------------------------------

std::span<unsigned char> bytes_of(std::span<std::int32_t> w) {
  return {reinterpret_cast<unsigned char*>(w.data()), 4 * w.size()};
}

// First record after the file-pointer table of slot s.
std::int64_t table_end(const Slot& s) {
  return std::int64_t{s.mfpadr} +
         std::int64_t{kRecordsPerBlock} *
             ((std::int64_t{s.mfpmax} + kEntriesPerBlock - 1) / kEntriesPerBlock);
}

// First record of file-pointer block `block` (from 1) of slot s.
int block_record(const Slot& s, int block) {
  return s.mfpadr + kRecordsPerBlock * (block - 1);
}

// A file made on another computer type: it is read, never written.
bool foreign(const Slot& s) {
  return s.file_machine != 0 && s.file_machine != raf::kThisMachine;
}

void put_field(std::string& key, int first, std::string_view text) {
  key.replace(static_cast<std::size_t>(first - 1), text.size(), text);
}

std::string_view field(const std::string& key, int first, int width) {
  return std::string_view(key).substr(static_cast<std::size_t>(first - 1),
                                      static_cast<std::size_t>(width));
}

// Reads an integer field as a formatted Iw read does: blanks are ignored, an
// all-blank field is 0. Returns 0 or kBadField.
int decode_int(std::string_view f, int& value) {
  std::string digits;
  for (const char c : f) {
    if (c != ' ') digits.push_back(c);
  }
  value = 0;
  if (digits.empty()) return 0;
  std::size_t at = 0;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    at = 1;
  }
  if (at == digits.size()) return kBadField;
  std::int64_t v = 0;
  for (; at < digits.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(digits[at]))) return kBadField;
    v = 10 * v + (digits[at] - '0');
    if (v > std::numeric_limits<int>::max()) return kBadField;
  }
  value = static_cast<int>(negative ? -v : v);
  return 0;
}

// Writes the control values into bytes 117-168 (5I8, I4, I8).
void put_control(Slot& s) {
  put_field(s.key, 117,
            Line()
                .I(s.mfpadr, 8)
                .I(s.mfpmax, 8)
                .I(s.mfpcur, 8)
                .I(s.mfpnxt, 8)
                .I(s.reserved1, 8)
                .I(s.reserved2, 4)
                .I(s.table_records, 8)
                .str());
}

// Marks a key block as one of this library revision with 512-byte records.
void put_revision(std::string& key) {
  put_field(key, 9, Line().I(kRevision, 4).I(kSubRevision, 4).str());
  put_field(key, 169, fmt_i(512, 8));
}

std::array<std::int32_t, kBlockWords> key_words(const std::string& key) {
  std::array<std::int32_t, kBlockWords> w{};
  std::memcpy(w.data(), key.data(), kKeyBytes);
  return w;
}

// --- slots -----------------------------------------------------------------

// Slot (1..10) whose unit field equals `value`, 0 when none.
int find_slot(int value) {
  for (int k = 1; k <= kSlots; ++k) {
    if (lib().slots[static_cast<std::size_t>(k - 1)].unit == value) return k;
  }
  return 0;
}

void clear_current() {
  lib().current = 0;
  lib().array = raf::CurrentArray{};
}

void reset_buffers(Slot& s) {
  s.block.fill(0);
  s.changed.fill(false);
  s.age.fill(kBuffers);
}

// Frees the slot of a failed open on IUNIT and disconnects the unit, so that
// neither the slot nor the unit stays taken by a file the caller never got.
void release_failed_open(int IUNIT) {
  int k = find_slot(-IUNIT);
  if (k == 0) k = find_slot(IUNIT);
  if (k == 0) return;
  unit_close(IUNIT, kCloseKeep);
  lib().slots[static_cast<std::size_t>(k - 1)] = Slot{};
  clear_current();
}

// Makes the slot opened on IUNIT and not yet set up the current one. False,
// with no slot current and the message printed under `routine`, when IUNIT
// is already set up or was never opened.
bool take_opened_slot(int IUNIT, std::string_view routine, int& IERR) {
  if (find_slot(IUNIT) != 0) {
    IERR = 1039;
  } else if (const int k = find_slot(-IUNIT); k != 0) {
    lib().current = k;
    return true;
  } else {
    IERR = 1022;
  }
  clear_current();
  RFMESS(IERR, routine, 0, 0, kDefaultText);
  return false;
}

// Hands slot s to the callers on IUNIT with the given access (1 read, 2
// write, 3 both) and empty table buffers.
void make_ready(Slot& s, int access, int IUNIT) {
  s.access = access;
  reset_buffers(s);
  s.state = 0;
  s.unit = IUNIT;
}

// --- internal routines -----------------------------------------------------

void RFSTAT(int IOP) {
  Slot& s = slot();
  const auto st = static_cast<std::size_t>(std::clamp(s.state, 0, 6));
  s.state = IOP == kOpRead ? kAfterRead[st] : kAfterWrite[st];
}

void RFCHKW(int& IERR) {
  IERR = 0;
  const Slot& s = slot();
  if (foreign(s)) {
    IERR = 1071;
    RFMESS(IERR, "RFCHKW", 0, 0, machine_name(s.file_machine));
  }
}

void RFSWAP(std::span<unsigned char> DATA, int N, int SIZE, int& IERR) {
  IERR = 0;
  if (N < 0 ||
      static_cast<std::size_t>(N) * static_cast<std::size_t>(std::max(SIZE, 0)) > DATA.size()) {
    IERR = -1;
    return;
  }
  if (SIZE < 2 || SIZE > 8) {
    IERR = -2;
    return;
  }
  for (int k = 0; k < N; ++k) {
    unsigned char* e = DATA.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(SIZE);
    std::reverse(e, e + SIZE);
  }
}

// Checks that the current file's machine can be served and, for the data
// codes "IN", "RE", "DP", "CO", reverses the bytes of the N elements when the
// file comes from the other byte-order group; "CK" only checks.
void RFCNVD(std::string_view CODE, std::span<unsigned char> DATA, int N, int& IERR) {
  IERR = 0;
  const int f = slot().file_machine;
  const int c = raf::kThisMachine;
  if (f == c) return;
  const int gf = byte_order_group(f);
  const int gc = byte_order_group(c);
  if (gf != 0 && gf == gc) return;
  if (gf == 0) {
    IERR = 1070;
    RFMESS(IERR, "RFCNVD", 0, 0, machine_name(f));
    return;
  }
  for (std::size_t t = 0; t < kConversionCode.size(); ++t) {
    if (CODE == kConversionCode[t]) {
      RFSWAP(DATA, N, kElementSize[t], IERR);
      if (IERR != 0) RFTRAC("RFCNVD");
      return;
    }
  }
}

void RFFINO(int IUNIT, int& IERR) {
  IERR = 0;
  const int k = IUNIT > 0 ? find_slot(IUNIT) : 0;
  clear_current();
  if (k == 0) {
    lib().unit_in_hand = IUNIT;
    IERR = 1022;
    RFMESS(IERR, "RFFINO", 0, 0, kDefaultText);
    return;
  }
  lib().current = k;
}

void RFGKEY(int& IERR) {
  Slot& s = slot();
  std::array<std::int32_t, kBlockWords> w{};
  int rec = kHeaderRecord;
  DATRAN(s.unit > 0 ? s.unit : -s.unit, kOpRead, rec, w, kBlockWords, IERR);
  if (IERR != 0) {
    RFIOER(IERR, "RFGKEY", 0, kOpRead);
    return;
  }
  std::memcpy(s.key.data(), w.data(), kKeyBytes);
}

void RFPKEY(int& IERR) {
  Slot& s = slot();
  if (s.state == 5 || s.state == 6) put_field(s.key, 77, s.opened);
  if (s.state == 4 || s.state == 6) put_field(s.key, 93, s.opened);
  put_control(s);
  std::array<std::int32_t, kBlockWords> w = key_words(s.key);
  RFCHKW(IERR);
  if (raf_failed(IERR)) {
    RFTRAC("RFPKEY");
    return;
  }
  int rec = kHeaderRecord;
  DATRAN(s.unit > 0 ? s.unit : -s.unit, kOpWrite, rec, w, kBlockWords, IERR);
  if (IERR != 0) {
    RFIOER(IERR, "RFPKEY", 0, kOpWrite);
    return;
  }
  if (s.state >= 4) s.state -= 3;
  ++lib().write_count;
}

// Swaps buffer b of the current slot: a changed block goes to the file, then
// `block` is read into it.
void RFSMFP(int b, int block, int& IERR) {
  Slot& s = slot();
  auto& buf = s.buffer[static_cast<std::size_t>(b)];
  const int unit = s.unit;
  IERR = 0;
  if (s.block[static_cast<std::size_t>(b)] != 0 && s.changed[static_cast<std::size_t>(b)]) {
    RFCHKW(IERR);
    if (raf_failed(IERR)) {
      RFTRAC("RFSMFP");
      return;
    }
    int rec = block_record(s, s.block[static_cast<std::size_t>(b)]);
    DATRAN(unit, kOpWrite, rec, buf, kBlockWords, IERR);
    if (IERR != 0) {
      RFIOER(IERR, "RFSMFP", 0, kOpWrite);
      RFTRAC("RFSMFP");
      return;
    }
    ++lib().write_count;
  }
  s.block[static_cast<std::size_t>(b)] = 0;
  s.changed[static_cast<std::size_t>(b)] = false;
  int rec = block_record(s, block);
  DATRAN(unit, kOpRead, rec, buf, kBlockWords, IERR);
  if (IERR != 0) {
    RFIOER(IERR, "RFSMFP", 0, kOpRead);
    RFTRAC("RFSMFP");
    return;
  }
  RFCNVD("IN", bytes_of(std::span<std::int32_t>(buf)), kBlockWords, IERR);
  if (IERR != 0) return;
  s.block[static_cast<std::size_t>(b)] = block;
}

// Checks the entry of the current array against the file it describes: an
// entry read from a damaged table must not send data over other arrays.
void check_entry(int& IERR) {
  const std::array<std::int32_t, 4> e = raf::current_entry();
  const Slot& s = slot();
  IERR = 0;
  int ival = 0;
  if (e[0] < 0) {
    IERR = 1030;
  } else if (e[0] > 0) {
    const std::int64_t words = words_of(e[2], e[1]);
    if (e[1] < 1 || e[1] > 5) {
      IERR = 1032;
      ival = e[1];
    } else if (e[2] < 0 || e[3] < 0) {
      IERR = 1033;
      ival = std::min(e[2], e[3]);
    } else if (e[0] < table_end(s) || words < 0 ||
               e[0] + (words + kRecordWords - 1) / kRecordWords > s.mfpnxt) {
      IERR = 1031;
    }
  }
  if (IERR != 0) RFMESS(IERR, "RFMFPB", 0, ival, kDefaultText);
}

// Brings the block holding array IARR's entry into a buffer of the current
// slot (least recently used replacement) and makes the entry current.
void RFMFPB(int IARR, int& IERR) {
  Slot& s = slot();
  IERR = 0;
  lib().array = raf::CurrentArray{IARR, -1, 0};
  if (IARR < 1 || IARR > s.mfpmax) {
    IERR = 1069;
    RFMESS(IERR, "RFMFPB", 0, 0, kDefaultText);
    return;
  }
  const int block = (IARR - 1) / kEntriesPerBlock + 1;
  int b = -1;
  for (int k = 0; k < kBuffers; ++k) {
    if (s.block[static_cast<std::size_t>(k)] == block) b = k;
  }
  if (b >= 0) {
    const int old = s.age[static_cast<std::size_t>(b)];
    if (old != 1) {
      for (int& a : s.age) {
        if (a < old) ++a;
      }
      s.age[static_cast<std::size_t>(b)] = 1;
    }
  } else {
    b = static_cast<int>(std::max_element(s.age.begin(), s.age.end()) - s.age.begin());
    RFSMFP(b, block, IERR);
    if (IERR != 0) return;
    for (int& a : s.age) a = std::min(a + 1, kBuffers);
    s.age[static_cast<std::size_t>(b)] = 1;
  }
  lib().array = raf::CurrentArray{IARR, b, (IARR - 1) % kEntriesPerBlock + 1};
  check_entry(IERR);
}

// Word w (1..4) of the current array's entry in its buffer.
std::int32_t& entry_word(int w) {
  Slot& s = slot();
  const raf::CurrentArray& a = lib().array;
  return s.buffer[static_cast<std::size_t>(a.buffer)]
                 [4 * static_cast<std::size_t>(a.position - 1) + static_cast<std::size_t>(w - 1)];
}

void mark_changed() {
  slot().changed[static_cast<std::size_t>(lib().array.buffer)] = true;
}

void RFALL(int IARR, int ITYPE, int NRES, int NHELD, int& IERR) {
  Slot& s = slot();
  IERR = 0;
  const std::int64_t words = words_of(NRES, ITYPE);
  int rec = s.mfpnxt;
  DATRAN(0, kOpAllocate, rec, {}, words < 0 ? -1 : static_cast<int>(words), IERR);
  if (IERR != 0) {
    RFIOER(IERR, "RFALL ", 0, kOpAllocate);
    return;
  }
  entry_word(1) = s.mfpnxt;
  entry_word(2) = ITYPE;
  entry_word(3) = NRES;
  entry_word(4) = NHELD;
  mark_changed();
  s.mfpnxt = rec;
  s.mfpcur = std::max(s.mfpcur, IARR);
}

// Finds or allocates the file-pointer entry of array IARR on IUNIT for
// operation IOP and checks it against type ITYPE and element count N.
void RFFNFP(int IUNIT, int IARR, int ITYPE, int N, int IOP, int& IERR) {
  RFFINO(IUNIT, IERR);
  if (IERR != 0) {
    RFTRAC("RFFNFP");
    return;
  }
  RFMFPB(IARR, IERR);
  if (IERR != 0) {
    RFTRAC("RFFNFP");
    return;
  }
  if (IOP == kOpLocate) return;
  int code = 0;
  if (N < 0) {
    code = 1045;
  } else if (entry_word(1) > 0) {
    if (IOP == kOpAllocate) {
      code = 1047;
    } else if (IOP == kOpWrite) {
      // Type and size are checked before the held count moves, so that a
      // refused write leaves the entry as it was.
      if (N > entry_word(3)) {
        code = 1027;
      } else if (entry_word(2) != ITYPE) {
        code = 1025;
      } else if (N != entry_word(4)) {
        entry_word(4) = N;
        mark_changed();
      }
    }
  } else {
    if (IOP == kOpRead) {
      code = 1048;
    } else {
      RFALL(IARR, ITYPE, N, IOP == kOpWrite ? N : 0, IERR);
      if (IERR != 0) {
        RFTRAC("RFFNFP");
        return;
      }
    }
  }
  if (code == 0) {
    if (entry_word(2) != ITYPE) {
      code = 1025;
    } else if (N < entry_word(4)) {
      code = 1026;
    } else if (N > entry_word(3)) {
      code = 1027;
    }
  }
  if (code != 0) {
    IERR = code;
    RFMESS(IERR, "RFFNFP", 0, 0, kDefaultText);
  }
}

void RFPMFP(int& IERR) {
  Slot& s = slot();
  RFCHKW(IERR);
  if (raf_failed(IERR)) {
    RFTRAC("RFPMFP");
    return;
  }
  for (int b = 0; b < kBuffers; ++b) {
    const auto k = static_cast<std::size_t>(b);
    if (s.block[k] == 0 || !s.changed[k]) continue;
    int rec = block_record(s, s.block[k]);
    DATRAN(s.unit, kOpWrite, rec, s.buffer[k], kBlockWords, IERR);
    if (IERR != 0) {
      RFIOER(IERR, "RFPMFP", 0, kOpWrite);
      return;
    }
    s.changed[k] = false;
  }
  ++lib().write_count;
}

void RFCVER(int revision, int sub_revision, int& IERR) {
  static_cast<void>(sub_revision);
  IERR = 0;
  if (revision != 0) return;
  Slot& s = slot();
  const int m = s.mfpmax / kEntriesPerBlock - 1;
  if (m < 1) return;
  std::array<std::int32_t, 2 * kBlockWords> two{};
  for (int k = 1; k <= m; ++k) {
    int rec = block_record(s, k);
    const int first = rec;
    DATRAN(s.unit, kOpRead, rec, two, 2 * kBlockWords, IERR);
    if (IERR != 0) {
      RFIOER(IERR, "RFCVER", 0, kOpRead);
      return;
    }
    // Entry 64 of block k was kept in the next block by revision 0.
    std::copy_n(two.begin() + 2 * kBlockWords - 4, 4, two.begin() + kBlockWords - 4);
    rec = first;
    DATRAN(s.unit, kOpWrite, rec, two, kBlockWords, IERR);
    if (IERR != 0) {
      RFIOER(IERR, "RFCVER", 0, kOpWrite);
      return;
    }
  }
  put_revision(s.key);
  RFPKEY(IERR);
  if (IERR != 0) {
    RFTRAC("RFCVER");
    return;
  }
  ++lib().write_count;
}

std::string RFFNAM(std::string_view NAME, int IUNIT) {
  const std::size_t first = NAME.find_first_not_of(' ');
  if (first == std::string_view::npos) return "raf" + Line().I(IUNIT, 3, 3).str() + ".raf";
  const std::string_view rest = NAME.substr(first);
  return trim_trailing(rest);
}

void RFFIOP(const std::string& NAME, int IUNIT, int status, int& IERR) {
  IERR = 0;
  if (find_slot(IUNIT) != 0 && IUNIT > 0) {
    IERR = 1037;
    RFMESS(IERR, "RFFIOP", 0, 0, kDefaultText);
    return;
  }
  const int k = find_slot(0);
  if (k == 0) {
    IERR = 1038;
    RFMESS(IERR, "RFFIOP", 0, kNoValue, kDefaultText);
    return;
  }
  lib().current = k;
  int ios = 0;
  if (static_cast<int>(NAME.size()) > kMaxNameLength) {
    // A longer name cut to the field would open another file.
    ios = kIoNameTooLong;
  } else {
    int ierr = 0;
    OPNFIL(NAME, IUNIT, status, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, ierr);
    ios = ierr < 0 ? -ierr : ierr;
  }
  if (ios != 0) {
    clear_current();
    IERR = 1034;
    RFMESS(IERR, "RFFIOP", 0, ios, NAME);
    return;
  }
  Slot& s = slot();
  s = Slot{};
  s.unit = -IUNIT;
  RFTIME(s.opened, 1);
}

void RFIOLD(int IUNIT, int& IERR) {
  IERR = 0;
  if (!take_opened_slot(IUNIT, "RFIOLD", IERR)) return;
  RFGKEY(IERR);
  if (IERR != 0) {
    clear_current();
    RFTRAC("RFIOLD");
    return;
  }
  Slot& s = slot();
  int ival = 0;
  int revision = 0;
  int sub_revision = 0;
  bool convert = false;
  std::string text(kDefaultText);
  auto decode = [&](int first, int width, int& value) {
    if (IERR != 0) return;
    const int ios = decode_int(field(s.key, first, width), value);
    if (ios != 0) {
      IERR = 1064;
      ival = ios;
    }
  };
  if (field(s.key, 1, 8) != kSignature) IERR = 1020;
  decode(9, 4, revision);
  decode(13, 4, sub_revision);
  if (IERR == 0 && revision > kRevision) IERR = 1029;
  convert = revision < kRevision;
  int read_lock = 0;
  int write_lock = 0;
  decode(109, 4, read_lock);
  decode(113, 4, write_lock);
  decode(117, 8, s.mfpadr);
  decode(125, 8, s.mfpmax);
  decode(133, 8, s.mfpcur);
  decode(141, 8, s.mfpnxt);
  decode(149, 8, s.reserved1);
  decode(157, 4, s.reserved2);
  decode(161, 8, s.table_records);
  if (IERR == 0) {
    if (s.mfpadr <= 1) {
      IERR = 1060;
      ival = s.mfpadr;
    } else if (s.mfpmax <= 0) {
      IERR = 1061;
      ival = s.mfpmax;
    } else if (s.mfpcur < 0 || s.mfpcur > s.mfpmax) {
      IERR = 1062;
      ival = s.mfpcur;
    } else if (s.mfpnxt <= s.mfpadr || s.mfpnxt < table_end(s) ||
               s.mfpnxt > unit_record_count(IUNIT) + 1) {
      // Data records starting inside the table would overwrite it; a next
      // free record past the end of the file would leave a hole there.
      IERR = 1063;
      ival = s.mfpnxt;
    }
  }
  if (IERR != 0) {
    clear_current();
    RFMESS(IERR, "RFIOLD", 0, ival, text);
    return;
  }
  make_ready(s, (read_lock == 0 ? 1 : 0) + (write_lock == 0 ? 2 : 0), IUNIT);

  int file_machine = 0;
  int this_machine = 0;
  decode(57, 4, file_machine);
  decode_int(kThisMachineText, this_machine);
  if (IERR != 0) {
    clear_current();
    RFMESS(IERR, "RFIOLD", 0, ival, text);
    return;
  }
  s.file_machine = file_machine;
  if (file_machine != this_machine) {
    RFCNVD("CK", {}, 0, IERR);
    if (IERR != 0) {
      RFTRAC("RFIOLD");
      return;
    }
  }
  if (convert) {
    RFCVER(revision, sub_revision, IERR);
    if (IERR != 0) RFTRAC("RFIOLD");
  }
}

void RFINEW(int IUNIT, int MAXARR, int& IERR) {
  IERR = 0;
  if (!take_opened_slot(IUNIT, "RFINEW", IERR)) return;
  Slot& s = slot();
  int rec = kHeaderRecord;
  DATRAN(IUNIT, kOpAllocate, rec, {}, kBlockWords, IERR);
  if (IERR != 0) {
    RFIOER(IERR, "RFINEW", 0, kOpAllocate);
    return;
  }
  const int blocks = (MAXARR - 1) / kEntriesPerBlock + 1;
  s.mfpadr = rec;
  s.mfpnxt = s.mfpadr + kRecordsPerBlock * blocks;
  s.mfpmax = MAXARR;
  s.mfpcur = 0;
  s.reserved1 = 0;
  s.reserved2 = 0;
  s.table_records = s.mfpnxt - s.mfpadr;

  std::string key;
  key.reserve(kKeyBytes);
  key += kSignature;
  key += "   0   0";
  key += machine_name(raf::kThisMachine);
  key += kThisMachineText;
  key += s.opened;
  key += kNeverTime;
  key += kNeverTime;
  key += "   0   0";
  for (int k = 0; k < 5; ++k) key += "       0";
  key += "   0";
  key.resize(kKeyBytes, ' ');
  s.key = key;
  put_revision(s.key);
  put_control(s);
  s.file_machine = raf::kThisMachine;
  RFPKEY(IERR);
  if (IERR != 0) {
    RFTRAC("RFINEW");
    return;
  }

  std::array<std::int32_t, kBlockWords> zero{};
  rec = s.mfpadr;
  for (int k = 0; k < blocks; ++k) {
    DATRAN(IUNIT, kOpWrite, rec, zero, kBlockWords, IERR);
    if (IERR != 0) {
      RFIOER(IERR, "RFINEW", 0, kOpWrite);
      return;
    }
  }
  make_ready(s, 3, IUNIT);
  ++lib().write_count;
}

// Common part of the array writes: entry, checks, one transfer of whole
// records from the caller's array.
void write_array(std::string_view routine, int type, std::span<const std::int32_t> words, int N,
                 int IARR, int IUNIT, int& IERR) {
  lib().unit_in_hand = IUNIT;
  const std::int64_t nwords = words_of(std::max(N, 0), type);
  if (nwords < 0 || static_cast<std::size_t>(nwords) > words.size()) {
    // The caller's array is shorter than N elements: refused before the
    // table gives the array room that its data never fill.
    RFFINO(IUNIT, IERR);
    if (IERR == 0) {
      lib().array.number = IARR;
      IERR = 1045;
      RFMESS(IERR, routine, 0, 0, kDefaultText);
    } else {
      RFTRAC(routine);
    }
    return;
  }
  RFFNFP(IUNIT, IARR, type, N, kOpWrite, IERR);
  if (raf_failed(IERR)) {
    RFTRAC(routine);
    return;
  }
  RFCHKW(IERR);
  if (raf_failed(IERR)) {
    RFTRAC(routine);
    return;
  }
  if ((slot().access & 2) == 0) {
    IERR = 1024;
    RFMESS(IERR, routine, 0, 0, kDefaultText);
    return;
  }
  // The record transfer takes a writable span for both directions; a write
  // only reads it.
  const std::span<std::int32_t> out(const_cast<std::int32_t*>(words.data()), words.size());
  int rec = entry_word(1);
  DATRAN(IUNIT, kOpWrite, rec, out, static_cast<int>(nwords), IERR);
  if (IERR != 0) {
    RFIOER(IERR, routine, 0, kOpWrite);
    return;
  }
  ++lib().write_count;
  RFSTAT(kOpWrite);
}

void read_array(std::string_view routine, int type, std::span<std::int32_t> words, int N, int IARR,
                int IUNIT, int& IERR) {
  lib().unit_in_hand = IUNIT;
  RFFNFP(IUNIT, IARR, type, N, kOpRead, IERR);
  if (raf_failed(IERR)) {
    RFTRAC(routine);
    return;
  }
  if ((slot().access & 1) == 0) {
    IERR = 1023;
    RFMESS(IERR, routine, 0, 0, kDefaultText);
    return;
  }
  const int held = entry_word(4);
  const std::int64_t nwords = words_of(held, type);
  if (nwords < 0 || static_cast<std::size_t>(nwords) > words.size()) {
    IERR = 1045;
    RFMESS(IERR, routine, 0, 0, kDefaultText);
    return;
  }
  int rec = entry_word(1);
  DATRAN(IUNIT, kOpRead, rec, words, static_cast<int>(nwords), IERR);
  if (IERR != 0) {
    RFIOER(IERR, routine, 0, kOpRead);
    return;
  }
  RFCNVD(kConversionCode[static_cast<std::size_t>(type - 1)], bytes_of(words), held, IERR);
  if (IERR != 0) {
    RFTRAC(routine);
    return;
  }
  RFSTAT(kOpRead);
}

}  // namespace

void RAFINI(int LPRI) {
  Library& l = lib();
  l.units[0] = {0, 0};
  for (int sev = 2; sev <= 4; ++sev) l.units[static_cast<std::size_t>(sev - 1)] = {LPRI, 0};
  l.write_count = 0;
}

void RAFCLS(int IUNIT, int& IERR) {
  IERR = 0;
  lib().unit_in_hand = IUNIT;
  const int k = IUNIT > 0 ? find_slot(IUNIT) : 0;
  if (k == 0) return;
  Slot& s = lib().slots[static_cast<std::size_t>(k - 1)];
  // A file of another computer type is never written, so its close has
  // nothing to update.
  if (lib().write_count != 0 && !foreign(s)) {
    RAFUPD(IUNIT, IERR);
    if (raf_failed(IERR)) {
      RFTRAC("RAFCLS");
      return;
    }
  }
  unit_close(IUNIT, kCloseKeep);
  s = Slot{};
  if (lib().current == k) clear_current();
  IERR = 0;
}

void RAFOLD(int IUNIT, std::string_view CHFNAM, int& IERR) {
  lib().unit_in_hand = IUNIT;
  const std::string name = RFFNAM(CHFNAM, IUNIT);
  RFFIOP(name, IUNIT, kOpenOld, IERR);
  if (IERR != 0) {
    RFTRAC("RAFOLD");
    return;
  }
  RFIOLD(IUNIT, IERR);
  if (IERR != 0) {
    if (raf_failed(IERR)) release_failed_open(IUNIT);
    RFTRAC("RAFOLD");
  }
}

void RAFNEW(int IUNIT, std::string_view CHFNAM, std::string_view CHSTAT, int MAXARR, int& IERR) {
  IERR = 0;
  lib().unit_in_hand = IUNIT;
  const char c = CHSTAT.empty()
                     ? ' '
                     : static_cast<char>(std::toupper(static_cast<unsigned char>(CHSTAT.front())));
  int status = 0;
  if (c == 'N') {
    status = kOpenNew;
  } else if (c == 'U') {
    status = kOpenUnknown;
  } else if (c == 'O') {
    status = kOpenOld;
  } else {
    IERR = 1040;
    RFMESS(IERR, "RAFNEW", 0, 0, kDefaultText);
    return;
  }
  if (MAXARR < 1) {
    IERR = 1046;
    RFMESS(IERR, "RAFNEW", 0, 0, kDefaultText);
    return;
  }
  const std::string name = RFFNAM(CHFNAM, IUNIT);
  RFFIOP(name, IUNIT, status, IERR);
  if (IERR != 0) {
    RFTRAC("RAFNEW");
    return;
  }
  RFINEW(IUNIT, MAXARR, IERR);
  if (IERR != 0) {
    if (raf_failed(IERR)) release_failed_open(IUNIT);
    RFTRAC("RAFNEW");
  }
}

void INIRAF(std::string_view CHSTAT, std::string_view CHFNAM, int MAXARR, int IUNIT,
            std::span<std::int32_t> MSGARR, int LPRI, int& IERR) {
  const std::string name = trim_trailing(CHFNAM);
  std::string text;
  int code = 0;
  if (name.empty()) {
    text = "*** ERROR IN INIRAF ***\nNo File name Specified";
    code = -1;
  } else {
    RAFINI(LPRI);
    int status = 0;
    RAFCLS(IUNIT, status);
    if (!raf_failed(status)) {
      if (CHSTAT.substr(0, 3) == "OLD") {
        RAFOLD(IUNIT, name, status);
      } else {
        RAFNEW(IUNIT, name, "U", MAXARR, status);
      }
    }
    // An error that was not printed comes back positive; it is a failure
    // all the same.
    if (status == 1037 || status == 1038) {
      text = "*** ERROR IN INIRAF ***\nProblems with Raf Book Keeping System ";
      code = -1;
    } else if (raf_failed(status)) {
      text = "*** ERROR IN INIRAF ***\nError Opening raf_file   : " + name;
      code = -102;
    }
  }
  if (code == 0) return;
  IERR = -1;
  text.resize(std::max<std::size_t>(text.size(), 256), ' ');
  MSGBUF(MSGARR, code, text, "Store");
}

void RAFPIN(std::span<const std::int32_t> IA, int N, int IARR, int IUNIT, int& IERR) {
  write_array("RAFPIN", kRafInteger, IA, N, IARR, IUNIT, IERR);
}

void RAFPRE(std::span<const float> RA, int N, int IARR, int IUNIT, int& IERR) {
  write_array("RAFPRE", kRafReal, as_words(RA), N, IARR, IUNIT, IERR);
}

void RAFPDP(std::span<const double> DA, int N, int IARR, int IUNIT, int& IERR) {
  write_array("RAFPDP", kRafDouble, as_words(DA), N, IARR, IUNIT, IERR);
}

void RAFPDW(std::span<const double> DA, int N, std::span<float> RA, int IARR, int IUNIT,
            int& IERR) {
  const int n = std::clamp(N, 0, static_cast<int>(std::min(DA.size(), RA.size())));
  DBLSGL(DA, RA, n);
  RAFPRE(RA, N, IARR, IUNIT, IERR);
  if (raf_failed(IERR)) RFTRAC("RAFPDW");
}

void RAFUPD(int IUNIT, int& IERR) {
  lib().unit_in_hand = IUNIT;
  RFFINO(IUNIT, IERR);
  if (!raf_failed(IERR)) RFPMFP(IERR);
  if (!raf_failed(IERR)) RFPKEY(IERR);
  if (raf_failed(IERR)) RFTRAC("RAFUPD");
}

void raf_read_int(std::span<std::int32_t> IA, int N, int IARR, int IUNIT, int& IERR) {
  read_array("raf_read_int", kRafInteger, IA, N, IARR, IUNIT, IERR);
}

void raf_read_real(std::span<float> RA, int N, int IARR, int IUNIT, int& IERR) {
  read_array("raf_read_real", kRafReal, as_words(RA), N, IARR, IUNIT, IERR);
}

void raf_read_double(std::span<double> DA, int N, int IARR, int IUNIT, int& IERR) {
  read_array("raf_read_double", kRafDouble, as_words(DA), N, IARR, IUNIT, IERR);
}

void raf_entry(int IARR, int IUNIT, RafEntry& entry, int& IERR) {
  lib().unit_in_hand = IUNIT;
  entry = RafEntry{};
  RFFNFP(IUNIT, IARR, 0, 0, kOpLocate, IERR);
  if (raf_failed(IERR)) {
    RFTRAC("raf_entry");
    return;
  }
  entry = RafEntry{entry_word(1), entry_word(2), entry_word(3), entry_word(4)};
}

RafControl raf_control(int IUNIT) {
  const int k = IUNIT > 0 ? find_slot(IUNIT) : 0;
  if (k == 0) return {};
  const Slot& s = lib().slots[static_cast<std::size_t>(k - 1)];
  return {s.mfpadr, s.mfpmax, s.mfpcur, s.mfpnxt};
}

void raf_reset() {
  Library& l = lib();
  for (Slot& s : l.slots) {
    if (s.unit != 0) unit_close(s.unit > 0 ? s.unit : -s.unit, kCloseKeep);
  }
  l = Library{};
}

}  // namespace tendra
