// INPHLA: the reader of the group HLA COMMSPEC into HLA_STATE.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"

namespace tendra {

namespace {

constexpr int kVesselMotionUnit = 57;
constexpr int kHostLength = 78;
constexpr int kObjectNameLength = 60;
constexpr int kTypeLength = 4;

// Thrown when the group is abandoned: a card that does not decode, the end
// of the input, a list that cannot be had, a vessel-motion file that does
// not open.
struct AbandonGroup {};

std::string trimmed(std::string_view text) { return trim_trailing(text); }

// Cuts a text longer than kHlaNameLength and fills a shorter one with blanks, so that stored names
// share one fixed length. The echo lines trim it again.
std::string padded(std::string_view text) {
  std::string s(text.substr(0, std::min<std::size_t>(text.size(), kHlaNameLength)));
  s.resize(kHlaNameLength, ' ');
  return s;
}

// One object serves one occurrence of the group. read() runs the sections in card order, and
// counts() must come before the lists because the counts it stores in HLA_STATE decide how many
// cards each list takes.
class HlaGroupReader {
 public:
  HlaGroupReader(int nves, int nsbody, int unit, int& ierr)
      : nves_(nves), nsbody_(nsbody), unit_(unit), ierr_(ierr) {}

  void read() {
    // ierr_ refers to the caller's variable, so a status left there earlier has to be cleared
    // before error() counts down from it.
    ierr_ = 0;
    heading();
    // This setting is switched back on both ways out, the normal end and the catch. A new exit has
    // to do the same.
    FRDSPC("ALL", "OFF");
    try {
      connection();
      counts();
      imported_bodies();
      exported_forces();
      segment_variations();
      exported_bodies();
    } catch (const AbandonGroup&) {
      // Replaces the count of illegal values: three of them followed by an abandoned group give -1
      // and not -4.
      ierr_ = -1;
      FRDSPC("ALL", "ON");
      // The skip leaves the next group's identifier current.
      SKPCRD(1);
      return;
    }
    FRDSPC("ALL", "ON");
    NXTCRD();
  }

 private:
  void put(const std::string& line) { unit_write(unit_, line); }
  void put(Line& line) { unit_write(unit_, line.str()); }
  // Inside the body the named parameter is an lvalue, so this calls the Line& overload and not
  // itself.
  void put(Line&& line) { put(line); }
  // Counts an illegal value without stopping, so that one run marks them all: two illegal values
  // leave -2.
  void error() { --ierr_; }

  void heading() {
    put("");
    put("");
    put(Line().X(3).A("HLA  COMMUNICATION SPECIFICATION"));
    put(Line().X(3).A(std::string(32, '-')));
    put("");
  }

  void next_card() { NXTCRD(); }

  // After a card's items: a negative reader status abandons the group.
  void card_read() {
    // Called once after the items of a card have been decoded and before they are stored, so a bad
    // card does not reach HLA_STATE.
    if (FRDSTA() < 0) throw AbandonGroup{};
  }

  // The current card's first non-blank character is a letter of either case.
  static bool begins_with_letter() {
    // Column 0 means that no non-blank character was found, and the card then counts as not
    // beginning with a letter.
    const int col = frd_next_nonblank(0);
    if (col == 0) return false;
    const char c = UPCHAR(card_char(col));
    return c >= 'A' && c <= 'Z';
  }

  // The buffer is filled with blanks to its full length beforehand. The result has that length
  // too, which is why callers trim or pad it.
  std::string text_item(int length) {
    std::string t(static_cast<std::size_t>(length), ' ');
    DECC1(t, length);
    return t;
  }

  template <class T>
  void allocate(std::optional<std::vector<T>>& list, int count) {
    // A list still held from an earlier occurrence of the group cannot be
    // had again.
    if (list.has_value()) throw AbandonGroup{};
    try {
      list.emplace();
      // Callers return early for counts of zero or less, so the cast sees a positive number. A
      // count of 5000 reserves 1024 entries and the rest come by growth in append().
      list->reserve(static_cast<std::size_t>(std::min(count, kReserveLimit)));
    } catch (const std::bad_alloc&) {
      throw AbandonGroup{};
    }
  }

  template <class T>
  void append(std::optional<std::vector<T>>& list, T value) {
    // The list must have been through allocate() first, since an empty optional may not be
    // dereferenced. Growth past the reservation can run out of memory too and abandons the group
    // in the same way.
    try {
      list->push_back(std::move(value));
    } catch (const std::bad_alloc&) {
      throw AbandonGroup{};
    }
  }

  void connection() {
    HLA_STATE& s = hla_state();
    next_card();
    const std::string host = text_item(kHostLength);
    card_read();
    // The echo below prints the stored field and not the card's text, so a host name that was cut
    // shows up as cut.
    s.HOSTNM = padded(host);
    put(Line().X(3).A("Host name       :").X(2).A(trimmed(s.HOSTNM)));
    next_card();
    int port = 0;
    FRDIN1(port);
    card_read();
    s.IPORT = port;
    put(Line().X(3).A("Port            :").I(port, 8));
    next_card();
    const std::string federation = text_item(kHostLength);
    card_read();
    s.FEDNAM = padded(federation);
    put(Line().X(3).A("Federation name :").X(2).A(trimmed(s.FEDNAM)));
    next_card();
    const std::string federate = text_item(kHostLength);
    card_read();
    s.FDRNAM = padded(federate);
    put(Line().X(3).A("Federate name   :").X(2).A(trimmed(s.FDRNAM)));
  }

  void count_line(std::string_view label, int value, std::string_view status) {
    put(Line().X(3).A(label).I(value, 6).X(2).A(status));
  }

  // "NONE" for 0, an error for a negative count or one above `limit`.
  void count_status(std::string_view label, int value, int limit, std::string_view above) {
    // Zero is tested first, so it is reported as NONE whatever the limit is. With a limit of 4,
    // the value 4 passes, while 5 and -1 are each marked and counted.
    if (value == 0) return count_line(label, value, "NONE");
    if (value < 0) {
      error();
      return count_line(label, value, "Illegal value");
    }
    if (value > limit) {
      error();
      return count_line(label, value, above);
    }
    count_line(label, value, "");
  }

  void counts() {
    HLA_STATE& s = hla_state();
    next_card();
    // These starting values stand for items left off the card: visualization export on and no
    // objects of any kind.
    int ivis = 1, nimpb = 0, nexpf = 0, nsegv = 0, nexpb = 0;
    FRDIN5(ivis, nimpb, nexpf, nsegv, nexpb);
    card_read();
    // Only 1 switches the export on. A value such as 2 leaves it off and is counted as an error
    // below.
    s.LVISEX = ivis == 1;
    // Counts are stored before they are checked. A negative one makes its section return at once,
    // while one above its limit still has its cards read.
    s.NIMPB = nimpb;
    s.NEXPF = nexpf;
    s.NSEGV = nsegv;
    s.NEXPB = nexpb;
    constexpr std::string_view kVis = "Option for exporting visualization data:";
    if (ivis == 1) {
      count_line(kVis, ivis, "ON");
    } else if (ivis == 0) {
      count_line(kVis, ivis, "OFF");
    } else {
      error();
      count_line(kVis, ivis, "Illegal value");
    }
    // The largest 32-bit int: no value can exceed it, so the counts given this limit are checked
    // for a negative sign only.
    constexpr int kUnbounded = 2147483647;
    count_status("Number of imported bodies              :", nimpb, nves_,
                 "Illegal value (> NVES)");
    count_status("Number of exported forces              :", nexpf, kUnbounded, "");
    count_status("Number of enabled segment length var.  :", nsegv, kUnbounded, "");
    // Added in 64 bits, because the sum of two large ints could overflow. The result is then
    // capped to fit the int limit.
    const long long bodies = static_cast<long long>(nves_) + nsbody_;
    count_status("Number of exported bodies              :", nexpb,
                 static_cast<int>(std::min<long long>(bodies, kUnbounded)),
                 "Illegal value (> NVES+NSBODY)");
  }

  static std::string_view method_text(int m) {
    switch (m) {
      case 1: return " Linear interpolation";
      case 2: return " 2. order polynomial";
      case 3: return " 3. order polynomial";
      case 4: return " 3. order polynomial with estimate";
      case 5: return " 2. order polynomial with estimate";
      default: return {};
    }
  }

  void imported_bodies() {
    HLA_STATE& s = hla_state();
    if (s.NIMPB <= 0) return;
    put("");
    put(Line().X(3).A("Vessel   Body Object"));
    allocate(s.IMPNAM, s.NIMPB);
    allocate(s.IMPVES, s.NIMPB);
    // Declared outside the loop because the value is used after it. Each card resets it to 3, so
    // the last card alone decides the method: 2 on the first card and nothing on the last gives 3.
    int method = 3;
    for (int i = 1; i <= s.NIMPB; ++i) {
      next_card();
      int ives = i;
      method = 3;
      FRDIN1(ives);
      const std::string name = text_item(kObjectNameLength);
      FRDIN1(method);
      card_read();
      Line echo;
      echo.X(3).I(ives, 6).X(3).A(trimmed(name));
      // Zero is accepted here. An illegal number is marked but still stored, which keeps IMPNAM
      // and IMPVES the same length.
      if (ives < 0 || ives > nves_) {
        error();
        echo.X(3).A(" *** ERROR - illegal IVES ***");
      }
      put(echo);
      append(s.IMPNAM, padded(name));
      append(s.IMPVES, ives);
    }
    // The sign is a separate switch: -2 is echoed with the text of method 2, stored as -2 in
    // IVMINT, and makes the reader go on to the vessel-motion file.
    const int m = method < 0 ? -method : method;
    put("");
    const std::string_view text = method_text(m);
    Line line;
    line.X(3).A("Vessel motion interpolation method     :").I(method, 6).X(2);
    if (text.empty()) {
      error();
      line.A(" *** ERROR INPUT ***");
    } else {
      line.A(text);
    }
    put(line);
    s.IVMINT = method;
    if (method < 0) vessel_motion_file();
  }

  // The last imported-body card names the file the per-step import reads
  // the vessel motions from.
  void vessel_motion_file() {
    // There is no next_card() before this, because the file name follows the method on the card
    // that is still current.
    const std::string file = trimmed(text_item(kHostLength));
    card_read();
    int ierr = 0;
    OPNFIL(file, kVesselMotionUnit, kOpenOld, kAccessSequential, kFormFormatted, 0, 0, 1, unit_,
           ierr);
    // Illegal values counted so far also end the group here, even when the file opened.
    if (ierr != 0 || ierr_ != 0) throw AbandonGroup{};
    const int term = INSPAR(19);
    for (const int unit : {unit_, term}) {
      unit_write(unit, " *** WARNING *** ");
      unit_write(unit, " *** Vessel motions will be read from file " + file);
      unit_write(unit, " *** WARNING *** ");
    }
    FLUSTD();
  }

  void exported_forces() {
    HLA_STATE& s = hla_state();
    if (s.NEXPF <= 0) return;
    put("");
    put(Line().X(3).A(" Line Segment Element     End   External force object"));
    allocate(s.FORNAM, s.NEXPF);
    allocate(s.IFORCE, s.NEXPF);
    // Each location item keeps the previous card's value when left off.
    int line = 0, segment = 0, element = 0, end = 0;
    // If card 1 gives 1 2 3 1 and a name, and card 2 only a name, both forces get location 1 2 3
    // 1. A first card with a name alone leaves the location at zeros.
    for (int i = 1; i <= s.NEXPF; ++i) {
      next_card();
      // A card that begins with a letter gives the name alone.
      if (!begins_with_letter()) FRDIN4(line, segment, element, end);
      const std::string name = text_item(kObjectNameLength);
      card_read();
      put(Line().I(line, 8).I(segment, 8).I(element, 8).I(end, 8).X(3).A(trimmed(name)));
      append(s.FORNAM, padded(name));
      // The location is stored as read, with no range check in this reader. The last two places do
      // not come from the card and start at 0.
      append(s.IFORCE, std::array<std::int32_t, 6>{line, segment, element, end, 0, 0});
    }
  }

  void segment_variations() {
    HLA_STATE& s = hla_state();
    if (s.NSEGV <= 0) return;
    put("");
    put(Line().X(3).A("Variarion  Object"));
    allocate(s.SEGNAM, s.NSEGV);
    allocate(s.ISEGVA, s.NSEGV);
    for (int i = 1; i <= s.NSEGV; ++i) {
      next_card();
      // A number left off defaults to the card's position, so the third card means variation 3.
      int variation = i;
      FRDIN1(variation);
      const std::string name = text_item(kObjectNameLength);
      card_read();
      // Only negative numbers are refused, as this reader has no upper bound to compare with.
      if (variation < 0) {
        error();
        put(Line().X(3).I(variation, 6).X(3).A(trimmed(name)).X(3).A(
            " *** ERROR - illegal ISEGVA ***"));
      } else {
        put(Line().X(3).I(variation, 6).X(6).A(trimmed(name)));
      }
      append(s.SEGNAM, padded(name));
      append(s.ISEGVA, variation);
    }
  }

  void exported_bodies() {
    HLA_STATE& s = hla_state();
    if (s.NEXPB <= 0) return;
    put("");
    put(Line().X(3).A("Type          Number   Body Object"));
    allocate(s.EXPNAM, s.NEXPB);
    allocate(s.IEXPB, s.NEXPB);
    for (int i = 1; i <= s.NEXPB; ++i) {
      next_card();
      const std::string type = text_item(kTypeLength);
      int number = i;
      FRDIN1(number);
      const std::string name = text_item(kObjectNameLength);
      card_read();
      // Stays 0 for an illegal type or number, so that the entry is still appended and IEXPB keeps
      // step with EXPNAM.
      std::int32_t index = 0;
      Line echo;
      if (type == "VESS" || type == "FLOA") {
        const bool vessel = type == "VESS";
        const int limit = vessel ? nves_ : nsbody_;
        echo.X(3).A(vessel ? "Vessel        " : "Floater model ").I(number, 6).X(3).A(
            trimmed(name));
        if (number < 0 || number > limit) {
          error();
          echo.X(3).A(" *** ERROR - illegal IVES ***");
        } else {
          // Floater bodies and vessels share one index range, floaters first: with NSBODY = 2,
          // floater 2 becomes 2 and vessel 1 becomes 3.
          index = vessel ? nsbody_ + number : number;
        }
      } else {
        error();
        echo.X(3).A("*** ").A(type).A(" ***  ").I(number, 6).X(3).A(trimmed(name)).X(3).A(
            " *** ERROR - illegal TYPE ***");
      }
      put(echo);
      append(s.EXPNAM, padded(name));
      append(s.IEXPB, index);
    }
  }

  // Entries come with their cards; the first reservation stays small, so
  // that a count no input could fill costs nothing before its cards run out.
  static constexpr int kReserveLimit = 1024;

  int nves_;
  int nsbody_;
  int unit_;
  int& ierr_;
};

}  // namespace

// The reader object lives for this call only. What remains afterwards is in HLA_STATE and IERR.
void INPHLA(int NVES, int NSBODY, int unit, int& IERR) {
  HlaGroupReader(NVES, NSBODY, unit, IERR).read();
}

}  // namespace tendra
