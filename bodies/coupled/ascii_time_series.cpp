/*
 * Reads time series from text files of rows and columns, scales arrays, and writes a series out in
 * blocks. RASCIIN checks its arguments, opens the file or goes on with an open unit, deals with
 * the head and then fills ARR; SeriesReader does its reading, counts the lines and prints the
 * messages. IREAD picks the path: below 0 stops after the head, 2 skips a head of known length,
 * and other values read the head and then the data. IERR is 1 after a warning and -1 on failure.
 * CONMUL and ARRTSF stand on their own.
 */
#include "bodies/coupled/ascii_time_series.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/line_splitting.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra {

namespace {

constexpr int kSeriesMaxValues = 100;  // NCMAX: values read from one row
constexpr float kSeriesUnread = -99999.0F;

// One item of a line as a number; false when it is not one.
bool series_item_number(std::string item, float& value) {
  if (item.empty() || item.size() > 50) return false;
  int i = 0, st = 0;
  DECNUM(value, i, item, static_cast<int>(item.size()), st);
  return st == 0;
}

// The items of a line's first 80 characters, as the head search sees them:
// at most 20 of 16 characters.
std::vector<std::string> series_head_items(const std::string& line) {
  // Numbers beyond column 80 are not seen here, whereas series_tokens takes the whole line.
  std::string l = line.substr(0, std::min<std::size_t>(line.size(), 80));
  l.resize(80, ' ');
  int n = 80, count = 0;
  std::array<std::string, 20> items;
  for (std::string& s : items) s.assign(16, ' ');
  SPLITC(l, n, items, 16, count, 20);
  return {items.begin(), items.begin() + std::clamp(count, 0, 20)};
}

// The numbers of a data line: blanks and commas separate them.
std::vector<std::string> series_tokens(std::string_view line) {
  // A run of separators counts as one, so "1,,2" gives two items and an empty field is no value.
  std::vector<std::string> out;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() &&
           (line[k] == ' ' || line[k] == ',' || line[k] == '\t' || line[k] == '\r'))
      ++k;
    const std::size_t b = k;
    while (k < line.size() && line[k] != ' ' && line[k] != ',' && line[k] != '\t' &&
           line[k] != '\r')
      ++k;
    if (k > b) out.emplace_back(line.substr(b, k - b));
  }
  return out;
}

enum class SeriesTail { kPlain, kNotAllowed, kChanged };

// Reads one unit for RASCIIN. Lines must be taken through next() and given back through back(),
// because the head length and the error reports rely on the line count kept here.
class SeriesReader {
 public:
  SeriesReader(int lun, std::string name, int ipri1, int ipri2, int lunp1, int lunp2)
      : lun_(lun),
        name_(std::move(name)),
        ipri1_(ipri1),
        ipri2_(ipri2),
        lunp1_(lunp1),
        lunp2_(lunp2) {}

  void say(std::string_view line) const {
    // The two print levels differ: the first unit is written from level 1 on, the second from
    // level 2 on.
    if (ipri1_ >= 1) unit_write(lunp1_, line);
    if (ipri2_ >= 2) unit_write(lunp2_, line);
  }
  void error_heading() const {
    say("");
    say(" *** ERROR in routine RASCIIN");
    say("");
  }
  void warning_heading() const {
    say("");
    say(" *** WARNING from routine RASCIIN");
    say("");
  }
  void parameter(std::string_view name, int value, SeriesTail tail = SeriesTail::kPlain,
                 int changed = 0) const {
    Line l;
    l.X(5).A(" Parameter ").A(fixed_width(name, 6)).A(" =").I(value, 4);
    if (tail == SeriesTail::kNotAllowed) l.A(" NOT allowed");
    if (tail == SeriesTail::kChanged) l.A(" is changed to").I(changed, 4);
    say(l.str());
    if (tail != SeriesTail::kPlain) say("");
  }
  void file_line() const { say(" *** ERROR in reading from file: " + name_); }
  void format_description() const {
    say("");
    say("     File format :");
    say("");
    say("       NCOL    Number of columns (series) at file");
    say("       NROW    Number of rows (number of samples in each series)");
    say("       SAMP    Time step");
    say("      Arbitrary number of comment lines");
    say("      (First significant character must be non-numeric)");
    say("      ----- Last line in file head ----------");
    say("           Arr(1,1)     Arr(1,2)     .    .   Arr(1,NCOL)");
    say("           Arr(2,1)     Arr(2,3)     .    .   Arr(2,NCOL)");
    say("             .            .          .    .     .     ");
    say("           Arr(NROW,1) Arr(NROW,3)   .    .  Arr(NROW,NCOL)");
    say("");
  }
  // The report of a head that could not be read, at the last line read.
  void read_error() const {
    error_heading();
    file_line();
    // The count and the text are those of the last line read with success; at the end of the file
    // that is its final line.
    say(Line().A(" *** ERROR reading line").I(lines_, 6).A(" from file").str());
    std::string text = last_.substr(0, std::min<std::size_t>(last_.size(), 80));
    text.resize(80, ' ');
    say(" " + text);
    say("");
    format_description();
  }

  bool next(std::string& line) {
    if (unit_read(lun_, line) != 0) return false;
    ++lines_;
    last_ = line;
    return true;
  }
  void back() {
    // The count falls only if the unit did step back, which keeps it in line with the position in
    // the file.
    if (unit_backspace(lun_) == 0) --lines_;
  }
  int lines() const { return lines_; }

  // The first item of the line as a number.
  static bool numeric(const std::string& line, float& value) {
    // Only the first item decides: "12 May" passes as numeric, "May 12" does not. A comment line
    // that begins with a number is therefore taken for head or data.
    const std::vector<std::string> items = series_head_items(line);
    return !items.empty() && series_item_number(items[0], value);
  }

  // Reads n values in free format from the next lines into `values`; false
  // at the end of the file or at an item that is not a number, with `got`
  // the values read.
  bool values(int n, std::vector<float>& out, int& got) {
    // Each call starts on a new line and drops what follows the last value it needs: n = 4 with
    // the lines "1,2,3" and "4 5" gives 1 to 4 and loses the 5.
    out.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0F);
    got = 0;
    std::string line;
    while (got < n) {
      if (!next(line)) return false;
      for (const std::string& t : series_tokens(line)) {
        if (got >= n) break;
        float v = 0.0F;
        if (!series_item_number(t, v)) return false;
        out[static_cast<std::size_t>(got++)] = v;
      }
    }
    return true;
  }

 private:
  int lun_;
  std::string name_;
  int ipri1_, ipri2_, lunp1_, lunp2_;
  int lines_ = 0;
  std::string last_;
};

// Closes the unit on every return when the reader opened it.
struct SeriesFileCloser {
  // opened stays false for a unit that the caller opened, which is thus left open for its next
  // read.
  int lun;
  bool opened = false;
  ~SeriesFileCloser() {
    if (opened) unit_close(lun);
  }
};

}  // namespace

// NSER above 1 stores that many leading columns, and NSER below 0 the single column |NSER| as
// series 1. Zero is accepted only with IREAD -2, which stores no data.
void RASCIIN(int IREAD, int IOP, int LUN, std::string& FILNAM, int ND1, int ND2, int& NSER,
             int& NSAMP, int& NHEAD, std::span<float> ARR, int& NCOL, int& NROW, float& SAMP,
             int IPRI1, int IPRI2, int LUNP1, int LUNP2, int& IERR) {
  // Shifts the name to the front of the caller's string and pads it back to its old length: "
  // run.dat" becomes "run.dat  ".
  const std::size_t lead = FILNAM.find_first_not_of(' ');
  const std::size_t length = FILNAM.size();
  FILNAM = lead == std::string::npos ? std::string() : FILNAM.substr(lead);
  FILNAM.resize(length, ' ');
  const std::string name = trim_trailing(FILNAM);
  IERR = 0;
  SeriesReader r(LUN, name, IPRI1, IPRI2, LUNP1, LUNP2);
  const auto fail = [&] { IERR = -1; };
  // ns counts the series to store, nv the values to read per row when NCOL is not used. For NSER =
  // -4 they are 1 and 4, since a row must be read up to its fourth column.
  int ns = NSER > 0 ? NSER : 1;
  const int nv = NSER > 0 ? NSER : std::abs(NSER);

  if (NSER == 0 && IREAD != -2) {
    r.error_heading();
    r.parameter("NSER", NSER, SeriesTail::kNotAllowed);
    return fail();
  }
  if (IREAD >= 1) {
    const auto refuse = [&](std::string_view plain, int pv, std::string_view bad, int bv) {
      r.error_heading();
      if (!plain.empty()) r.parameter(plain, pv);
      r.parameter(bad, bv, SeriesTail::kNotAllowed);
      fail();
    };
    // ARR holds ND1 samples by ND2 series, so the counts asked for must fit before the file is
    // touched.
    if (ND1 < 1) return refuse("", 0, "ND1", ND1);
    if (ND1 < NSAMP) return refuse("ND1", ND1, "NSAMP", NSAMP);
    if (ND2 < 1) return refuse("", 0, "ND2", ND2);
    if (ND2 < ns) return refuse("ND2", ND2, "NSER", NSER);
  } else {
    // Remains -1 if the call fails before the end of the head is found.
    NHEAD = -1;
  }

  SeriesFileCloser closer{LUN};
  // With another IOP the unit must be open already, and reading goes on from where it stands; this
  // needs IREAD above 0.
  if (IOP == 1) {
    UnitOpen how;
    how.status = kOpenOld;
    if (name.empty() || unit_open(LUN, name, how) != 0) {
      r.error_heading();
      r.say(" *** ERROR ** CANNOT OPEN FILE " + name);
      return fail();
    }
    closer.opened = true;
  } else if (IREAD < 1) {
    r.error_heading();
    r.say(Line().A(" *** ERROR. IOP =").I(IOP, 3).A(" => IREAD must be > 0").str());
    return fail();
  }

  std::string line;
  if (IREAD == 2) {
    // NHEAD is an input here, for instance from an earlier call that read the head. NCOL, NROW and
    // SAMP are left as they are.
    for (int k = 0; k < NHEAD; ++k) {
      if (!r.next(line)) {
        r.read_error();
        return fail();
      }
    }
  } else {
    // The head: the first items of the first three numeric lines.
    float head[3] = {0.0F, 0.0F, 0.0F};
    // The lines "3", "100" and "0.5", with comments between them, give NCOL 3, NROW 100 and SAMP
    // 0.5. Further numbers on these lines are ignored.
    for (int found = 0; found < 3;) {
      if (!r.next(line)) {
        r.read_error();
        return fail();
      }
      float v = 0.0F;
      if (SeriesReader::numeric(line, v)) head[found++] = v;
    }
    // Converting a float outside the range of int is undefined, hence the clamp.
    NCOL = static_cast<int>(std::clamp(head[0], -2.0E9F, 2.0E9F));
    NROW = static_cast<int>(std::clamp(head[1], -2.0E9F, 2.0E9F));
    SAMP = head[2];
    if (IREAD != -2 && SAMP <= 0.0F) {
      r.error_heading();
      r.file_line();
      r.say(" *** ERROR. Illegal input");
      r.say("");
      r.say(Line().X(5).A("  Time step         = ").F(SAMP, 8, 2).str());
      r.say("");
      r.format_description();
      return fail();
    }
    if (IREAD < 0) {
      // On to the first data row.
      float v = 0.0F;
      bool found = false;
      while (r.next(line)) {
        if (!SeriesReader::numeric(line, v)) continue;
        if (IREAD == -2) {
          const std::vector<std::string> items = series_tokens(line);
          const bool all = std::all_of(items.begin(), items.end(), [](const std::string& t) {
            float x = 0.0F;
            return series_item_number(t, x);
          });
          // IREAD -2 wants a row made up of numbers, so it passes over "5 knots", where IREAD -1
          // would stop.
          if (!all) continue;
          NCOL = std::min<int>(static_cast<int>(items.size()), kSeriesMaxValues);
        }
        found = true;
        break;
      }
      NHEAD = found ? r.lines() - 1 : r.lines();
      if (IREAD == -2 && found) {
        int rows = 1;
        while (r.next(line)) {
          // The count starts at 1 for the row already read. Later lines add to it if they hold
          // anything but blanks; their items are not tested.
          if (line.find_first_not_of(' ') != std::string::npos) ++rows;
        }
        NROW = rows;
        if (NSER >= 1) NCOL = NSER;
      }
      return;
    }
    // Asking for more samples than the head announces is no error: the count is cut, and IERR 1
    // tells the caller to look at NSAMP again.
    if (NROW < NSAMP) {
      r.warning_heading();
      r.parameter("NROW", NROW);
      r.parameter("NSAMP", NSAMP, SeriesTail::kChanged, NROW);
      NSAMP = NROW;
      IERR = 1;
    }
    if (NSER > 0 && NCOL < ns) {
      r.warning_heading();
      r.parameter("NCOL", NCOL);
      r.parameter("NSER", NSER, SeriesTail::kChanged, NCOL);
      ns = std::max(NCOL, 0);
      NSER = ns;
      IERR = 1;
    }
    // Comment lines up to the first data row.
    float v = 0.0F;
    while (r.next(line)) {
      if (SeriesReader::numeric(line, v)) {
        // The search has used up the first data row, so it is put back for values() to read; the
        // line count then equals the length of the head.
        r.back();
        break;
      }
    }
    NHEAD = r.lines();
  }

  // IREAD 1 reads full rows of NCOL values even if fewer are stored; the other modes read just the
  // columns that NSER calls for.
  const int nread = IREAD == 1 ? NCOL : nv;
  if (nread > kSeriesMaxValues) {
    r.error_heading();
    r.parameter("NCMAX", kSeriesMaxValues);
    r.parameter("NSREAD", nread, SeriesTail::kNotAllowed);
    return fail();
  }
  const long long ld = ND1;
  // Samples run fastest: with ND1 = 1000, sample 3 of series 2 lands at 1000 + 3 - 1 = 1002. A
  // position outside ARR is dropped here and read as 0 by get.
  const auto put = [&](int k, int s, float value) {
    const long long at = (static_cast<long long>(s) - 1) * ld + k - 1;
    if (at >= 0 && at < static_cast<long long>(ARR.size()))
      ARR[static_cast<std::size_t>(at)] = value;
  };
  const auto get = [&](int k, int s) {
    const long long at = (static_cast<long long>(s) - 1) * ld + k - 1;
    return at >= 0 && at < static_cast<long long>(ARR.size()) ? ARR[static_cast<std::size_t>(at)]
                                                              : 0.0F;
  };

  std::vector<float> row;
  int got = 0;
  if (NSER == 1) {
    for (int k = 1; k <= NSAMP; ++k) put(k, 1, kSeriesUnread);
    // A single series is read as one run of values, so several samples may share a line and row
    // boundaries play no part.
    r.values(NSAMP, row, got);
    for (int k = 1; k <= got; ++k) put(k, 1, row[static_cast<std::size_t>(k - 1)]);
    if (got < NSAMP) {
      r.warning_heading();
      r.say(Line().X(5).A("Number of samples read without error=").I(got, 7).str());
      r.say(Line()
                .X(5)
                .A("Last sample read =")
                .G(got > 0 ? get(got, 1) : kSeriesUnread, 16, 8)
                .str());
      r.parameter("NSAMP", NSAMP);
      // Must come before NSAMP is cut, since it clears the samples that were asked for but not
      // read.
      for (int k = got + 1; k <= NSAMP; ++k) put(k, 1, 0.0F);
      NSAMP = got;
      IERR = 1;
    }
    return;
  }
  // Can only be true with IREAD 1, because nread equals |NSER| in the other modes.
  if (NSER < 0 && nread < std::abs(NSER)) {
    r.error_heading();
    r.parameter("NSREAD", nread);
    r.parameter("NSER", NSER, SeriesTail::kNotAllowed);
    return fail();
  }
  for (int k = 1; k <= NSAMP; ++k) {
    if (!r.values(nread, row, got)) {
      const int rows = k - 1;
      // With IOP 0 a row that cannot be read simply ends the series: no message, IERR unchanged,
      // and NSAMP holding the rows stored. Stepping back lets the caller read the stopping line
      // itself.
      if (IOP == 0) {
        NSAMP = rows;
        r.back();
        return;
      }
      // Rows already stored are kept with a warning. A failure on the very first row is an error
      // and leaves NSAMP as it was.
      if (rows > 0) {
        r.warning_heading();
        r.file_line();
        r.say(Line().X(5).A("Not possible to decode line").I(r.lines(), 8).str());
        r.say(Line().X(5).A("First number read from previous line=").G(get(rows, 1), 14, 6).str());
        NSAMP = rows;
        IERR = 1;
      } else {
        r.error_heading();
        r.file_line();
        fail();
      }
      return;
    }
    if (NSER > 0) {
      for (int s = 1; s <= ns; ++s) put(k, s, row[static_cast<std::size_t>(s - 1)]);
    } else {
      put(k, 1, row[static_cast<std::size_t>(std::abs(NSER) - 1)]);
    }
  }
}

// Scales in place and writes IERR only on failure, so the caller sets it beforehand. N beyond the
// span is cut to its size.
void CONMUL(std::span<float> X, int N, float C, int LUNIT, int& IERR) {
  if (N < 1) {
    IERR = -1;
    ERRWAR("CONMUL", 500, LUNIT, IERR);
    return;
  }
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(N), X.size());
  for (std::size_t k = 0; k < n; ++k) X[k] *= C;
}

void ARRTSF(int IREC, std::span<const float> SERIES, std::span<const std::int32_t> TSCTRL,
            std::span<std::int32_t> MFP, std::span<std::int32_t> KEY, int LUNIT, int& IERR) {
  // Entries past the end of TSCTRL read as 0, so a control array too short to hold the block count
  // gives no blocks.
  const auto ctl = [&](int k) -> long long {
    return k <= static_cast<int>(TSCTRL.size()) ? TSCTRL[static_cast<std::size_t>(k - 1)] : 0;
  };
  // Blocks are of equal length except the last: 3 blocks of 100 ending in one of 40 need 240
  // values and go to records IREC, IREC + step and IREC + 2 * step.
  const long long step = ctl(9), length = ctl(10), blocks = ctl(11), last = ctl(12);
  // The blocks must lie in the series: a buffer length from a damaged file
  // would read beyond it.
  if (blocks > 0 && (length < 1 || last < 1 || last > length ||
                     (blocks - 1) * length + last > static_cast<long long>(SERIES.size()))) {
    IERR = -1;
    ERRWAR("ARRTSF", 100, LUNIT, IERR);
    return;
  }
  for (long long i = 1; i <= blocks; ++i) {
    // Raised before the write, so a block whose write fails is counted too.
    KEY[0] += 1;
    const long long n = i < blocks ? length : last;
    const long long rec = IREC + (i - 1) * step;
    PUTRAR(KEY, MFP,
           SERIES.subspan(static_cast<std::size_t>((i - 1) * length), static_cast<std::size_t>(n)),
           static_cast<int>(rec), static_cast<int>(n), INSPAR(6), LUNIT, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRWAR("ARRTSF", 200, LUNIT, IERR);
      return;
    }
  }
  const std::array<std::string, 1> blank = {"   "};
  // Reached once the blocks have gone in without error, or when there were none, so KEY is passed
  // on with its raised count. KEY needs at least ten entries.
  PUTKAR(static_cast<int>(KEY[9]), KEY, blank, MFP, 3, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRWAR("ARRTSF", 300, LUNIT, IERR);
  }
}

}  // namespace tendra
