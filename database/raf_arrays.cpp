/*
 * Books named arrays of the work array for storage in a file of numbered arrays, and writes them
 * there by class of data. ARINIT has to run first: it creates the counters NUMRAF, the array
 * records KEYRAF and the name codes IARRNM, which live in the work array themselves. ARBOOK then
 * defines and places an array and gives it running numbers, ARPOIN, ARZERO and ARFREE work on it
 * by name, and ARSTOR goes through the records and writes the selected arrays.
 * raf_file_array_number turns running numbers into file numbers, which hold only while the
 * counters stay as they were at the first store.
 */
#include "database/raf_arrays.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_file.h"
#include "database/raf_messages.h"
#include "database/work_array.h"

namespace tendra {

namespace {

// Words of a key record, counted from 1: data code, words per element, element count, class code,
// the structure, result and restart numbers, the RE flag and, in word 10, the position.
constexpr int kKeyLength = 10;
// Added to each file number, so the first structure array goes to number 101.
constexpr int kFileOffset = 100;
constexpr int kMessageLength = 256;
constexpr std::string_view kNumraf = "NUMRAF";
constexpr std::string_view kKeyraf = "KEYRAF";
constexpr std::string_view kIarrnm = "IARRNM";
constexpr std::string_view kScratch = "MSCRA";

// Process-wide state of the booking: the element size of the last ARBOOK,
// used again for a type argument it does not know.
struct BookingState {
  // Stays 0 until a booking names a known type.
  int last_w = 0;
};

BookingState& booking() {
  static BookingState s;
  return s;
}

// Store class code of the first four characters of CLASS; -1 when unknown.
int class_code(std::string_view CLASS) {
  // Only four characters count: a longer word is cut, so "STRUCT" is taken as "STRU", and a
  // shorter one is padded with blanks.
  const std::string c = fixed_width(CLASS, 4);
  struct Entry {
    std::string_view name;
    int code;
  };
  // SCRA and SKIP share code 0, which raises no counter and is selected by no store instruction.
  static constexpr std::array<Entry, 13> kClasses = {{{"STRU", 1},
                                                      {"REST", 2},
                                                      {"POST", 3},
                                                      {"S+RS", 4},
                                                      {"RS+S", 4},
                                                      {"S+PO", 5},
                                                      {"PO+S", 5},
                                                      {"CTRL", 11},
                                                      {"GLOB", 13},
                                                      {"EXCL", 50},
                                                      {"-AR-", 51},
                                                      {"SCRA", 0},
                                                      {"SKIP", 0}}};
  for (const Entry& e : kClasses) {
    if (e.name == c) return e.code;
  }
  return -1;
}

// Data code of the first two characters of TYPE; 0 when unknown.
int data_code(std::string_view TYPE) {
  const std::string t = fixed_width(TYPE, 2);
  if (t == "IN") return 1;
  if (t == "SP") return 2;
  // Both types are doubles in the work array. Word 8 of the key record tells them apart, and
  // ARSTOR writes RE arrays by way of a float scratch area.
  if (t == "DP" || t == "RE") return 3;
  return 0;
}

// Which NUMRAF counters (words 1, 2, 3) a class code raises.
std::array<bool, 3> counted_in(int code) {
  // Word 1 counts structure data, word 2 results and word 3 restart data. Classes 4 and 5 raise
  // two counters, because such an array has one place in the structure part of the file and
  // another within each step.
  switch (code) {
    case 1:
    case 11:
    case 13:
    case 50:
    case 51:
      return {true, false, false};
    case 2:
      return {false, false, true};
    case 3:
      return {false, true, false};
    case 4:
      return {true, false, true};
    case 5:
      return {true, true, false};
    default:
      return {false, false, false};
  }
}

void write_lines(std::span<const std::int32_t> MSGARR, std::initializer_list<std::string> lines) {
  // An empty MSGARR or a unit of 0 or less silences the text; callers still lower their status.
  if (MSGARR.empty() || MSGARR[0] <= 0) return;
  for (const std::string& l : lines) unit_write(MSGARR[0], l);
}

// Key record n (from 1) of KEYRAF, or an empty span when it lies outside.
std::span<std::int32_t> key_record(std::span<std::int32_t> KEYRAF, int n, int LKEY) {
  // With ten words per record, record 12 covers words 111 to 120. Shorter record lengths are
  // refused because callers index up to word 10 without a test of their own.
  if (n < 1 || LKEY < kKeyLength) return {};
  const std::size_t first = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(LKEY);
  if (first + static_cast<std::size_t>(LKEY) > KEYRAF.size()) return {};
  return KEYRAF.subspan(first, static_cast<std::size_t>(LKEY));
}

// Words of the array with core pointer cp, nel elements of nw words.
std::span<std::int32_t> array_words(std::span<std::int32_t> MCM, int cp, int nel, int nw) {
  const std::int64_t n = std::int64_t{nel} * nw;
  // cp counts from 1. The sum is formed in 64 bits, so a large count cannot wrap around and pass
  // the length test.
  if (cp < 1 || nel < 0 || nw < 1 || cp - 1 + n > static_cast<std::int64_t>(MCM.size())) return {};
  return MCM.subspan(static_cast<std::size_t>(cp - 1), static_cast<std::size_t>(n));
}

// An integer named array of the work array: its words, or an empty span when
// it is missing or has no storage. The layer's reports stay suppressed.
std::span<std::int32_t> named_words(std::span<std::int32_t> MCM, std::string_view name) {
  const int nw = DMSINM(MCM, name, 2);
  // Ten words per element is the mark ARINIT gives to a name that has a number but no data yet.
  if (nw == 10) return {};
  return array_words(MCM, DMSINM(MCM, name, 3), DMSINM(MCM, name, 1), nw);
}

// Stores the name code of `name` as array `number` of IARRNM, when it has room.
void store_name_code(std::span<std::int32_t> MCM, std::span<std::int32_t> iarrnm, int number,
                     std::string_view name) {
  std::int32_t c1 = 0;
  std::int32_t c2 = 0;
  DMSNCD(MCM, name, 0, c1, c2);
  // Array 11 owns words 21 and 22. For number 0 this index wraps to a huge value, and the first
  // test below keeps it from being used.
  const std::size_t at = 2 * static_cast<std::size_t>(number - 1);
  if (number >= 1 && at + 1 < iarrnm.size()) {
    iarrnm[at] = c1;
    iarrnm[at + 1] = c2;
  }
}

// The three bookkeeping arrays.
struct Books {
  // These are views into the work array, so writing through them changes the stored books even
  // when the Books object is const.
  std::span<std::int32_t> numraf;
  std::span<std::int32_t> keyraf;
  std::span<std::int32_t> iarrnm;
  int lkey = 0;
  bool ok() const {
    // The order of the tests matters: counts_valid divides by lkey and reads the tenth word of
    // numraf, so the checks before it have to hold first.
    return numraf.size() >= 10 && !keyraf.empty() && lkey >= kKeyLength && counts_valid();
  }
  // Each counted array has a key record of its own, so the counts and their
  // backups (NUMRAF words 1-6) lie between 0 and the number of key records,
  // and the file-number offset (word 10) is not negative: values restored
  // from a damaged database must not go into the file-number sums.
  bool counts_valid() const {
    const std::int64_t records = static_cast<std::int64_t>(keyraf.size()) / lkey;
    for (std::size_t k = 0; k < 6; ++k) {
      if (numraf[k] < 0 || numraf[k] > records) return false;
    }
    return numraf[9] >= 0;
  }
};

Books books(std::span<std::int32_t> MCM) {
  Books b{named_words(MCM, kNumraf), named_words(MCM, kKeyraf), named_words(MCM, kIarrnm), 0};
  // With a NUMRAF that is too short lkey stays 0, and both ok() and key_record then refuse.
  if (b.numraf.size() >= 10) b.lkey = b.numraf[6];
  return b;
}

// The refusal of `routine` on the message unit: its error line, `why` when
// given, and the leaving line; one off IERR.
void refuse(std::string_view routine, std::span<const std::int32_t> MSGARR, const std::string& why,
            int& IERR) {
  const std::string name(routine);
  if (why.empty()) {
    write_lines(MSGARR, {"*** ERROR IN " + name + " ***", "LEAVING " + name});
  } else {
    write_lines(MSGARR, {"*** ERROR IN " + name + " ***", why, "LEAVING " + name});
  }
  --IERR;
}

// Data code dc of TYPE and class code cc of CLASS for `routine`; false after
// the refusal when either is unknown.
bool known_codes(std::string_view routine, std::string_view TYPE, std::string_view CLASS,
                 std::span<const std::int32_t> MSGARR, int& IERR, int& dc, int& cc) {
  // Both codes are set before either is tested; when both are unknown, only the type is reported.
  dc = data_code(TYPE);
  cc = class_code(CLASS);
  if (dc == 0) {
    refuse(routine, MSGARR, "UNKNOWN ARRAY-TYPE:" + fixed_width(TYPE, 2), IERR);
    return false;
  }
  if (cc < 0) {
    refuse(routine, MSGARR, "UNKNOWN STORE-INFO:" + fixed_width(CLASS, 4), IERR);
    return false;
  }
  return true;
}

void store_message(std::span<std::int32_t> MSGARR, int code, const std::string& text) {
  // Pads the text to 256 characters but does not cut it: a longer text keeps its full length.
  std::string t = fixed_width(text, std::max<std::size_t>(text.size(), kMessageLength));
  MSGBUF(MSGARR, code, t, "Store");
}

}  // namespace

void arbook_reset() {
  booking() = BookingState{};
}

int raf_file_array_number(int ICLASS, int K5, int K6, int K7, int ISTEP, int NS, int NR, int NT,
                          int IOFF) {
  // In 64 bits: a number past the file's 32-bit array numbers becomes 0,
  // which the file refuses like any number outside its table.
  const std::int64_t ns = NS, nr = NR, nt = NT, off = IOFF;
  if (ns + nr + nt < 1) return 0;
  const std::int64_t step = ISTEP;
  const bool once = ICLASS == 1 || ICLASS == 11 || ICLASS == 13 || ICLASS == 50 || ICLASS == 51;
  std::int64_t number = 0;
  // Without a step (ISTEP below 1) classes 4 and 5 use their place in the structure part; the
  // once-only classes ignore ISTEP altogether.
  if (once || ((ICLASS == 4 || ICLASS == 5) && ISTEP < 1)) {
    number = off + K5;
  } else if ((ICLASS == 3 || ICLASS == 5) && ISTEP >= 1) {
    // Each step takes NR + NT places after the structure part, results first. With offset 100, NS
    // = 20, NR = 5 and NT = 3, result 2 of step 3 gets 100 + 20 + 8*2 + 2 = 138 and restart array
    // 1 of that step gets 142.
    number = off + ns + (nr + nt) * (step - 1) + K6;
  } else if ((ICLASS == 2 || ICLASS == 4) && ISTEP >= 1) {
    number = off + ns + nr + (nr + nt) * (step - 1) + K7;
  }
  // Class 0, and classes 2 and 3 without a step, matched no branch and give 0 as well.
  return number >= 1 && number <= INT32_MAX ? static_cast<int>(number) : 0;
}

// Writes the record of a newly booked array. The caller has to raise NUMRAF first, because the
// counters are copied as they stand and become the array's running numbers.
void ARINFO(std::span<std::int32_t> KEYRAF, int INUM, std::string_view CLASS, std::string_view TYPE,
            int NLEN, int W, int LKEY, std::span<const std::int32_t> NUMRAF, int IPOS,
            std::span<const std::int32_t> MSGARR, int& IERR) {
  int dc = 0;
  int cc = 0;
  if (!known_codes("ARINFO", TYPE, CLASS, MSGARR, IERR, dc, cc)) return;
  const std::span<std::int32_t> r = key_record(KEYRAF, INUM, LKEY);
  if (r.empty() || NUMRAF.size() < 3) {
    refuse("ARINFO", MSGARR, "", IERR);
    return;
  }
  r[0] = dc;
  r[1] = W;
  r[2] = NLEN;
  r[3] = cc;
  // All three counters are copied, although the class decides which of them is used later. Class 0
  // leaves these words alone, and ARFREE expects to find 0 in them.
  if (cc != 0) {
    r[4] = NUMRAF[0];
    r[5] = NUMRAF[1];
    r[6] = NUMRAF[2];
  }
  r[7] = fixed_width(TYPE, 2) == "RE" ? 1 : 0;
  if (fixed_width(CLASS, 4) != "SCRA") r[9] = IPOS;
}

void ARUPDA(std::span<std::int32_t> KEYRAF, int INUM, std::string_view CLASS, std::string_view TYPE,
            int NLEN, int W, int LKEY, int IPOS, std::span<const std::int32_t> MSGARR, int& IERR) {
  int dc = 0;
  int cc = 0;
  if (!known_codes("ARUPDA", TYPE, CLASS, MSGARR, IERR, dc, cc)) return;
  const std::span<std::int32_t> r = key_record(KEYRAF, INUM, LKEY);
  if (r.empty()) {
    refuse("ARUPDA", MSGARR, "", IERR);
    return;
  }
  const bool scra = fixed_width(CLASS, 4) == "SCRA";
  // A counted array keeps its type, class and running numbers, so its file number does not move;
  // only length and position follow the new booking.
  if (cc != 0) {
    r[2] = NLEN;
    r[9] = IPOS;
    return;
  }
  // ARFREE clears the records of class 0 arrays, so their description is written again here.
  r[0] = dc;
  r[1] = W;
  r[2] = NLEN;
  r[3] = 0;
  r[7] = fixed_width(TYPE, 2) == "RE" ? 1 : 0;
  if (!scra) r[9] = IPOS;
}

void ARZERO(std::span<std::int32_t> MCM, std::string_view NAME, int LPRI, int& IERR) {
  const std::string name = trim_trailing(NAME);
  // Errors from the name lookup show up in the error counter; comparing it with this value leaves
  // older errors out of account.
  const int before = DMSSTA(MCM);
  const int n = DMSNUM(MCM, name, 0);
  const int nel = DMSINF(MCM, n, 1);
  const int nw = DMSINF(MCM, n, 2);
  const int cp = DMSINF(MCM, n, 3);
  if (DMSSTA(MCM) < before || n == 0) {
    if (LPRI > 0) unit_write(LPRI, "*** ERROR IN ARZERO ***");
    --IERR;
    return;
  }
  // An array that is defined but has no storage is not an error: there is nothing to clear.
  if (cp < 1) return;
  const std::span<std::int32_t> w = array_words(MCM, cp, nel, nw);
  std::fill(w.begin(), w.end(), 0);
}

void ARPOIN(std::span<std::int32_t> MCM, std::string_view NAME, int& IPOS, int LPRI, int& IERR) {
  const std::string name = trim_trailing(NAME);
  // IPOS changes only on success. Each failure lowers IERR by 1, also when LPRI suppresses the
  // text.
  const int nel = DMSINM(MCM, name, 1);
  const int nw = DMSINM(MCM, name, 2);
  const int cp = DMSINM(MCM, name, 3);
  auto report = [&](std::string_view second) {
    --IERR;
    if (LPRI <= 0) return;
    unit_write(LPRI, "");
    unit_write(LPRI, "  *** ERROR IN ARPOIN ***");
    if (second.empty()) return;
    unit_write(LPRI, "");
    unit_write(LPRI, Line().A("  ").A(second).A(NAME).str());
    unit_write(LPRI, "");
    unit_write(LPRI, "");
  };
  // No elements of ten words each is the placeholder from ARINIT: the name is known but has not
  // been booked.
  if (nw == 10 && nel == 0) {
    report("*** Array not allocated : ");
    return;
  }
  if (cp == 0) {
    report("*** Array is released   : ");
    return;
  }
  const int before = DMSSTA(MCM);
  const int pos = DMSPNM(MCM, name, 0);
  if (DMSSTA(MCM) < before) {
    report("");
    return;
  }
  IPOS = pos;
}

void ARBOOK(std::span<std::int32_t> MCM, std::string_view NAME, int& IPOS, int NLEN,
            std::string_view CLASS, std::string_view TYPE, std::span<std::int32_t> MSGARR,
            int& IERR) {
  std::string text;
  int code = 0;
  const std::string name = trim_trailing(NAME);
  const std::string head = "*** ERROR IN ARBOOK ***";
  // A failure only notes its text and code; the message is stored once, at the end of the routine.
  auto fail = [&](const std::string& t, int c) {
    text = t;
    code = c;
    --IERR;
  };

  // Wrapped in a lambda so that each early return still reaches the message step after it.
  [&] {
    const Books b = books(MCM);
    const std::string type = fixed_width(TYPE, 2);
    int& W = booking().last_w;
    if (type == "IN" || type == "SP") W = 1;
    if (type == "DP" || type == "RE") W = 2;

    // In modes 1 and 11 the name layer picks the array numbers; in modes 2 and 12 they come from
    // the dictionary given to ARINIT.
    const int mode = DMSMOD(MCM);
    const bool implicit = mode == 1 || mode == 11;
    const bool explicit_numbering = mode == 2 || mode == 12;
    if (!implicit && !explicit_numbering) {
      fail(head + "\nDMS not prepared for Name Option  \nOccured during booking of: " +
               std::string(NAME),
           -1);
      return;
    }
    if (!b.ok()) {
      fail(head, -1);
      return;
    }
    int nel = DMSINM(MCM, name, 1);
    int nw = DMSINM(MCM, name, 2);
    const int cp = DMSINM(MCM, name, 3);
    // Both forms of an array not booked yet are brought to nw = 0: the ten-word placeholder under
    // explicit numbering, and the -1 answers for an unknown name under implicit numbering.
    if (explicit_numbering && nel == 0 && cp == 0 && nw == 10) nw = 0;
    if (implicit && nel == -1 && nw == -1) {
      nel = 0;
      nw = 0;
    }
    const int before = DMSSTA(MCM);
    // An array that has storage is not booked again. With the same element size and length the
    // call just returns its position and leaves contents, class and counters alone; any other
    // shape is refused.
    if (nw > 0 && cp > 0) {
      if (nw == W && nel == NLEN) {
        const int pos = DMSPNM(MCM, name, 0);
        if (DMSSTA(MCM) < before) {
          fail(head, -1);
        } else {
          IPOS = pos;
        }
      } else if (nw == W) {
        fail(head + "\nRe-allocatng with new lengthfor array: " + std::string(NAME), -1);
      } else {
        fail(head + "\nRe-allocatng with new data-type for array: " + std::string(NAME), -1);
      }
      return;
    }
    if (nw > 0) {
      // The array is defined but has no storage, for instance after a release: its length may
      // change, its element size may not.
      if (W * nw > 0 && nw != W) {
        fail(head + "\nRe-allocatng with new data-type for array: " + std::string(NAME), -1);
        return;
      }
      code = 1;
    }
    // Tested ahead of the definition, so a refusal leaves the array's entry as it was. 5000
    // elements of 2 words need 10000 words; with 4000 free out of 50000, the size suggested is
    // 56000.
    if (std::int64_t{NLEN} * W > DMSFRE(MCM)) {
      // What the array needs, what is left, and the work-array size (and
      // its setting) that would hold it.
      const std::int64_t need = std::int64_t{NLEN} * W, left = DMSFRE(MCM);
      const std::int64_t total = DMSHDR(MCM, 5);
      std::string t = head + "\nInsufficient space for array " + std::string(NAME) + "\nIt needs " +
                      std::to_string(need) + " words; " + std::to_string(left) +
                      " are free of the work array's " + std::to_string(total);
      const std::string setting = work_array_setting_text(total + need - left);
      if (!setting.empty()) t += "\n" + setting;
      fail(t, -101);
      return;
    }
    int inum = DMSNUM(MCM, name, 0);
    if (explicit_numbering || inum != 0) {
      DMSDFN(MCM, name, inum, NLEN, W, 0);
    } else {
      // Number 0 asks the name layer to choose, so the number has to be looked up again after the
      // definition.
      DMSDFN(MCM, name, 0, NLEN, W, 0);
      inum = DMSNUM(MCM, name, 0);
    }
    // `before` was taken ahead of DMSDFN, so a failed definition is noticed here and DMSPNM is not
    // called for it.
    const int pos = DMSSTA(MCM) < before ? 0 : DMSPNM(MCM, name, 0);
    if (DMSSTA(MCM) < before) {
      fail(head, -1);
      return;
    }
    IPOS = pos;

    const std::span<std::int32_t> record = key_record(b.keyraf, inum, b.lkey);
    if (record.empty()) {
      // An array number beyond the key records would write past KEYRAF.
      fail(head, -1);
      return;
    }
    int status = 0;
    // This counts as a first booking only when the record is blank and the array had no definition
    // on entry.
    if (record[0] == 0 && nw == 0) {
      const int cc = class_code(CLASS);
      if (implicit) store_name_code(MCM, b.iarrnm, inum, name);
      const std::array<bool, 3> raise = counted_in(cc);
      // The counters go up before ARINFO copies them. With NUMRAF at 4, 2, 1, an array of class
      // S+RS raises them to 5, 2, 2 and becomes structure array 5 and restart array 2.
      for (std::size_t k = 0; k < 3; ++k) {
        if (raise[k]) ++b.numraf[k];
      }
      ARINFO(b.keyraf, inum, CLASS, TYPE, NLEN, W, b.lkey, b.numraf, IPOS, MSGARR, status);
      // DMSOPN sets this word to 1 for a negative NLA, and new arrays then keep whatever their
      // words held.
      if (status == 0 && MCM[4] == 0) {
        ARZERO(MCM, name, MSGARR.empty() ? 0 : MSGARR[0], status);
      }
    } else {
      // No counter goes up for an array met before, so the file numbers of the others stay put.
      ARUPDA(b.keyraf, inum, CLASS, TYPE, NLEN, W, b.lkey, IPOS, MSGARR, status);
    }
    if (status != 0) fail(head, -1);
  }();

  // The test is on IERR itself and not on a change made by this call, so it takes IERR to be 0 on
  // entry.
  if (IERR < 0) store_message(MSGARR, code, text);
}

// Books an array that got its storage without ARBOOK. Length and element size are read from the
// work array, and the contents are left as they are.
void book_held_array(std::span<std::int32_t> MCM, std::string_view NAME, std::string_view CLASS,
                     std::string_view TYPE, std::span<std::int32_t> MSGARR, int& IERR) {
  const std::string name = trim_trailing(NAME);
  const Books b = books(MCM);
  const int nel = DMSINM(MCM, name, 1), nw = DMSINM(MCM, name, 2), cp = DMSINM(MCM, name, 3);
  const int inum = DMSNUM(MCM, name, 0);
  const std::span<std::int32_t> record =
      b.ok() && inum > 0 ? key_record(b.keyraf, inum, b.lkey) : std::span<std::int32_t>();
  if (nel < 1 || nw < 1 || cp < 1 || record.empty()) {
    store_message(MSGARR, -1, "*** ERROR IN ARBOOK ***\nNo array to book: " + std::string(NAME));
    --IERR;
    return;
  }
  // A filled record means the array is booked already; returning here keeps a repeated call from
  // raising the counters twice.
  if (record[0] != 0) return;
  const int before = DMSSTA(MCM);
  const int pos = DMSPNM(MCM, name, 0);
  if (DMSSTA(MCM) < before) {
    store_message(MSGARR, -1, "*** ERROR IN ARBOOK ***");
    --IERR;
    return;
  }
  const int cc = class_code(CLASS);
  if (DMSMOD(MCM) == 1 || DMSMOD(MCM) == 11) store_name_code(MCM, b.iarrnm, inum, name);
  const std::array<bool, 3> raise = counted_in(cc);
  // As in ARBOOK, the counters have to be raised before ARINFO copies them.
  for (std::size_t k = 0; k < 3; ++k) {
    if (raise[k]) ++b.numraf[k];
  }
  int status = 0;
  ARINFO(b.keyraf, inum, CLASS, TYPE, nel, nw, b.lkey, b.numraf, pos, MSGARR, status);
  if (status != 0) --IERR;
}

void ARFREE(std::span<std::int32_t> MCM, std::string_view NAME, std::string_view CHOPT, int LPRI,
            int& IERR) {
  const std::string name = trim_trailing(NAME);
  auto report = [&](const std::string& line) {
    // Messages need a unit above 5 here, while ARZERO and ARPOIN print on any positive unit.
    if (LPRI <= 5) return;
    unit_write(LPRI, "*** ERROR IN ARFREE ***");
    if (!line.empty()) unit_write(LPRI, line);
  };
  const Books b = books(MCM);
  bool clean = false;
  // Only the start of CHOPT is compared, and an unknown option is refused before anything is
  // changed.
  if (CHOPT.substr(0, 5) == "CLEAN") {
    clean = true;
  } else if (CHOPT.substr(0, 7) != "NOCLEAN") {
    report("Illegal release message for array :" + std::string(NAME));
    --IERR;
    return;
  }
  const int inum = DMSNUM(MCM, name, 0);
  const std::span<std::int32_t> record = key_record(b.keyraf, inum, b.lkey);
  // Clearing comes before the release, while the core pointer still leads to the words.
  if (clean) ARZERO(MCM, name, LPRI, IERR);
  // Only class 0 records are erased. A counted array keeps its record, so a later booking finds
  // its old running numbers and thus its file number.
  if (!record.empty() && record[3] == 0) {
    // Running numbers in a class 0 record are reported and the record is kept, but the storage is
    // still released below.
    if (record[4] != 0 || record[5] != 0 || record[6] != 0) {
      report("Illegal raf - number for array :" + std::string(NAME));
      --IERR;
    } else {
      std::fill(record.begin(), record.end(), 0);
    }
  }
  const int before = DMSSTA(MCM);
  DMSRLN(MCM, name, 0);
  if (DMSSTA(MCM) < before) {
    --IERR;
    report("");
  }
}

void ARSTOR(std::span<std::int32_t> MCM, f1view<double> DWA, std::string_view INSTR, int ISTEP,
            int IUNIT, int LPRI, int& IERR) {
  auto say = [&](std::string_view line) {
    if (LPRI > 0) unit_write(LPRI, line);
  };
  int st = 0;
  int pos = 0;
  // ARPOIN is called for its checks and messages; the positions it returns are not used.
  ARPOIN(MCM, kNumraf, pos, LPRI, st);
  ARPOIN(MCM, kKeyraf, pos, LPRI, st);
  const Books b = books(MCM);
  if (st != 0 || !b.ok()) {
    say("**** ERROR IN ARSTOR *****");
    IERR = -1;
    return;
  }
  const std::span<std::int32_t> numraf = b.numraf;
  const std::string instr = fixed_width(INSTR, 25);
  // Takes the present counts as the new base for file numbers and stores nothing.
  if (instr == "**Override NUMRAF backup*") {
    std::copy_n(numraf.begin(), 3, numraf.begin() + 3);
    return;
  }
  // The first store fixes the counts in words 4 to 6. Later stores demand the same counts, since
  // file numbers are computed from them: if NS grew from 20 to 21 with offset 100, result 2 of
  // step 1 would move from 122 to 123.
  if (numraf[3] + numraf[4] + numraf[5] == 0) std::copy_n(numraf.begin(), 3, numraf.begin() + 3);
  if (!std::equal(numraf.begin(), numraf.begin() + 3, numraf.begin() + 3)) {
    say("**** ERROR IN ARSTOR        ****");
    say("**** ERROR IN *NUMRAF* data ****");
    IERR = -1;
    return;
  }
  struct Instruction {
    std::string_view text;
    std::array<int, 2> classes;
  };
  // The instruction has to match one of these texts exactly over 25 characters, case and blanks
  // included. The structure entry has to stay first, because the selection below recognises it by
  // its place.
  static constexpr std::array<Instruction, 6> kInstructions = {{
      {"**Store structure data **", {1, 4}},
      {"**Overwrite control data*", {11, 11}},
      {"**Overwrite global data**", {13, 13}},
      {"**Store exclusive data  *", {50, 50}},
      {"**Store result data    **", {3, 5}},
      {"**Store restart data   **", {2, 4}},
  }};
  const Instruction* chosen = nullptr;
  for (const Instruction& i : kInstructions) {
    if (i.text == instr) chosen = &i;
  }
  if (!chosen) {
    say("**** UNKNOWN INSTRUCTON **");
    say(INSTR);
    IERR = -1;
    return;
  }
  auto selected = [&](int cc) {
    // Class 51, which ARINIT gives to the bookkeeping arrays, goes out with each instruction, so
    // the file also gets the books that describe its data.
    if (cc == 51) return true;
    // Structure data takes in classes 1, 4 and 5, one more than its table entry lists.
    if (chosen->text == kInstructions[0].text) return cc == 1 || cc == 4 || cc == 5;
    return cc == chosen->classes[0] || cc == chosen->classes[1];
  };

  bool failed = false;
  bool scratch_booked = false;
  std::span<float> scratch;
  // The highest array number with a key record, which ARINIT set to N + 3.
  const int last = numraf[7];
  for (int k = 11; k <= last && !failed; ++k) {
    const std::span<std::int32_t> r = key_record(b.keyraf, k, b.lkey);
    if (r.empty()) break;
    const int nw = DMSINF(MCM, k, 2);
    // Passes over arrays that were not booked, have no definition, are still placeholders or
    // belong to a class not asked for.
    if (r[0] == 0 || nw <= 0 || nw == 10 || !selected(r[3])) continue;
    const int dc = r[0];
    const int n = r[2];
    // Key words from a restored database: the element count within the
    // array, and the structure, result and restart numbers within the counts
    // fixed by the first store.
    const bool keys_valid = n >= 0 && n <= DMSINF(MCM, k, 1) && r[4] >= 0 && r[4] <= numraf[3] &&
                            r[5] >= 0 && r[5] <= numraf[4] && r[6] >= 0 && r[6] <= numraf[5];
    // For classes 4 and 5 it is ISTEP and not the instruction that picks the place: below 1 the
    // one in the structure part, from 1 on the one within that step.
    const int file_number = raf_file_array_number(r[3], r[4], r[5], r[6], ISTEP, numraf[3],
                                                  numraf[4], numraf[5], numraf[9]);
    int p = 0;
    int ierr = 0;
    const int before = DMSSTA(MCM);
    // A selected array whose storage has been released makes DMSADR fail with code 16, which ends
    // the store.
    DMSADR(MCM, k, p, 0, ierr);
    if (ierr != 0 || DMSSTA(MCM) < before) {
      say("**** ERROR IN ARSTOR *****");
      IERR = -1;
      failed = true;
      break;
    }
    int status = 0;
    // p counts elements from 1. For the one-word types this is also the offset in words, which is
    // why only they use it.
    const std::size_t from = static_cast<std::size_t>(p - 1);
    if (!keys_valid) {
      failed = true;
    } else if (dc == 1 || dc == 2) {
      if (from + static_cast<std::size_t>(std::max(n, 0)) > MCM.size()) {
        failed = true;
      } else if (dc == 1) {
        RAFPIN(MCM.subspan(from, static_cast<std::size_t>(n)), n, file_number, IUNIT, status);
      } else {
        RAFPRE(std::span<const float>(real_view(MCM).at(p), static_cast<std::size_t>(n)), n,
               file_number, IUNIT, status);
      }
    } else if (dc == 3) {
      // p counts doubles here, so the limit is the size of the double view and not that of MCM.
      if (p - 1 + std::int64_t{std::max(n, 0)} > DWA.size()) {
        failed = true;
      } else {
        const std::span<const double> da(DWA.at(p), static_cast<std::size_t>(n));
        if (r[7] == 0) {
          RAFPDP(da, n, file_number, IUNIT, status);
        } else {
          // The scratch array is booked when the first RE array turns up, takes all free words and
          // serves the later ones too. Its class SKIP raises no counter, so NUMRAF still agrees
          // with its backup.
          if (!scratch_booked) {
            const int free_words = DMSFRE(MCM);
            int spos = 0;
            int sst = 0;
            std::array<std::int32_t, 1> msg = {LPRI};
            if (free_words >= n) ARBOOK(MCM, kScratch, spos, free_words, "SKIP", "IN", msg, sst);
            if (free_words < n || sst != 0) {
              failed = true;
            } else {
              scratch_booked = true;
              scratch =
                  std::span<float>(real_view(MCM).at(spos), static_cast<std::size_t>(free_words));
            }
          }
          // A later RE array may be longer than the one the scratch array was booked for.
          if (!failed && static_cast<std::size_t>(n) > scratch.size()) failed = true;
          if (!failed) RAFPDW(da, n, scratch, file_number, IUNIT, status);
        }
      }
    }
    if (raf_failed(status)) failed = true;
    // The first failure names its array and ends the loop; the arrays before it have already been
    // passed to the file routines.
    if (failed) {
      std::string nm;
      int nchar = 0;
      DMSGNM(MCM, k, 0, nm, nchar);
      say("**** ERROR IN ARSTOR *****");
      say(" ERROR DURING STORING OF ARRAY: ");
      say(fixed_width(nm, 8));
      IERR = -1;
    }
  }
  int st2 = 0;
  // The scratch array is released and the file update called after a failed array as well. st is
  // still 0 from the checks at the top, so the test below sees the outcome of RAFUPD alone.
  if (scratch_booked) ARFREE(MCM, kScratch, "NOCLEAN", LPRI, st2);
  RAFUPD(IUNIT, st);
  if (st2 != 0 || raf_failed(st)) {
    say("**** ERROR IN ARSTOR *****");
    IERR = -1;
  }
}

void ARINIT(std::span<std::int32_t> IWA, std::span<const std::string> DICT, int NCHAR, int N,
            int IFLAG, int IPRINT, int& IERR) {
  std::array<std::int32_t, 1> msg = {IPRINT};
  const std::string head = "*** ERROR IN ARINIT ***";
  // The three bookkeeping arrays come on top of the N numbers. For N = 50 there are 53 arrays, so
  // KEYRAF gets 530 words and IARRNM 106.
  const int r = N + 3;
  const bool implicit = IFLAG == 1;
  // Numbers up to 10 belong to the work array itself, so N = 10 is the least allowed and leaves no
  // slots for names.
  bool failed = NCHAR > 8 || NCHAR < 1 || N < 10;

  auto slot_name = [&](int k) -> std::string {
    // Entry k of DICT belongs to array k, so entries 1 to 10 go unused. A blank or absent entry
    // gives an empty name, and its number is left undefined.
    const std::size_t s = static_cast<std::size_t>(k - 1);
    if (s >= DICT.size()) return {};
    const std::string_view field = std::string_view(DICT[s]).substr(
        0, std::min<std::size_t>(DICT[s].size(), static_cast<std::size_t>(NCHAR)));
    const std::size_t first = field.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : trim_trailing(field);
  };

  // The name layer is prepared only when its mode ends in 3; any other mode is kept as it is.
  if (!failed && DMSMOD(IWA) % 10 == 3) DMSANN(IWA, implicit ? 1 : 2, 0, 0);
  // Looks at the whole counter, so an error from before this call stops the set-up too.
  if (!failed && DMSSTA(IWA) < 0) failed = true;
  if (!failed && DMSHDR(IWA, 1) < r) {
    if (IPRINT > 0) {
      unit_write(IPRINT, "");
      unit_write(IPRINT, "  " + head);
      unit_write(IPRINT, " DMS initiated with too few array_numbers ");
      unit_write(IPRINT, Line().X(6).A("Required : ").I(r, 8).str());
      unit_write(IPRINT, Line().X(6).A("Available: ").I(DMSHDR(IWA, 1), 8).str());
    }
    --IERR;
    return;
  }
  const std::array<std::string_view, 3> names = {kNumraf, kKeyraf, kIarrnm};
  const std::array<int, 3> lengths = {20, 10 * r, 2 * r};
  if (!failed) {
    if (!implicit) {
      for (int k = 11; k <= N; ++k) {
        const std::string nm = slot_name(k);
        // Gives the name its number with no elements of ten words, the placeholder that ARBOOK and
        // ARPOIN recognise.
        if (!nm.empty()) DMSDFN(IWA, nm, k, 0, 10, 0);
      }
    }
    // Under implicit numbering number 0 lets the name layer choose; otherwise the books take N + 1
    // to N + 3.
    for (int k = 0; k < 3; ++k) DMSDFN(IWA, names[k], implicit ? 0 : N + 1 + k, lengths[k], 1, 0);
    failed = DMSSTA(IWA) < 0;
  }
  if (!failed) {
    std::array<int, 3> pos{};
    for (int k = 0; k < 3; ++k) pos[k] = DMSPNM(IWA, names[k], 0);
    failed = DMSSTA(IWA) < 0;
    // NUMRAF has not been filled at this point, so the lkey read here has no meaning; the calls
    // below pass kKeyLength instead.
    const Books b = failed ? Books{} : books(IWA);
    if (!failed) {
      // Cleared here whatever the zero flag says, because ARBOOK takes a data code of 0 as the
      // sign of an array without a booking.
      std::fill(b.numraf.begin(), b.numraf.end(), 0);
      std::fill(b.keyraf.begin(), b.keyraf.end(), 0);
      std::fill(b.iarrnm.begin(), b.iarrnm.end(), 0);
      b.numraf[6] = kKeyLength;
      b.numraf[7] = r;
      b.numraf[8] = NCHAR;
      b.numraf[9] = kFileOffset;
      int st = 0;
      for (int k = 0; k < 3; ++k) {
        // Raising the counter before each ARINFO gives the books running numbers 1 to 3, hence
        // file numbers 101 to 103. The first structure array booked later gets number 4.
        b.numraf[0] = k + 1;
        ARINFO(b.keyraf, DMSNUM(IWA, names[k], 0), "-AR-", "IN", lengths[k], 1, kKeyLength,
               b.numraf, pos[k], msg, st);
      }
      failed = st != 0;
      if (!failed) {
        // The dictionary names are known in advance and are entered at once; under implicit
        // numbering ARBOOK enters each name at its first booking.
        if (!implicit) {
          for (int k = 11; k <= N; ++k) {
            const std::string nm = slot_name(k);
            if (!nm.empty()) store_name_code(IWA, b.iarrnm, k, nm);
          }
        }
        for (int k = 0; k < 3; ++k) {
          store_name_code(IWA, b.iarrnm, DMSNUM(IWA, names[k], 0), names[k]);
        }
      }
    }
  }
  // The counter is read once more to catch errors from the name calls made since the last test.
  if (!failed && DMSSTA(IWA) >= 0) return;
  // Set outright, whatever IERR was before, unlike the step down by 1 for too few array numbers.
  IERR = -1;
  std::string text = fixed_width(head, kMessageLength);
  MSGBUF(msg, -1, text, "Store");
}

}  // namespace tendra
