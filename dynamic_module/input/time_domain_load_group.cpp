// Reader of the time-domain loading group E13 TIMEDOMALOAD: the load-type
// cards and the readers of the six load types (segment length, temperature
// and flow variation, boundary changes, time-domain VIV loads, winch runs).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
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

// Words of the block before the load entries' integer data.
constexpr int kTdlHeaderWords = 50;
constexpr int kTdlSlots = 12;
// Load-type codes 7 to 12; the table's first six entries are blank.
constexpr std::array<std::string_view, kTdlSlots> kTdlKeywords = {
    "    ", "    ", "    ", "    ", "    ", "    ", "SEGV", "TEMP", "PRES", "BOUN", "PELT", "WINC"};
constexpr int kTdlFirstCode = 7;

// Characters of the file names of the variation files and of the VIV result
// file, and the words their packed names take.
constexpr int kTdlVariationNameLength = 60;
constexpr int kTdlVariationNameWords = 15;
constexpr int kTdlVivNameLength = 80;
constexpr int kTdlVivNameWords = 20;

constexpr std::string_view kTdlNotImplemented = "** NOT YET IMPL. **";

// One load type's entry as its reader collects it: the integer
// words (code first) and the real values, the echo with its marker column
// and whether a value of the current card failed its check.
class TdlSpec {
 public:
  // Starts the reader's outputs afresh (status and counts 0) and echoes the
  // load type's heading.
  TdlSpec(std::string_view routine, int code, std::string_view heading, int unit, int& IERR,
          int& NINT, int& NREAL)
      : routine_(routine), unit_(unit) {
    IERR = 0;
    NINT = 0;
    NREAL = 0;
    unit_write(unit_, "");
    put(unit_, Line().X(3).A(heading));
    ints.push_back(code);
  }

  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  bool card_ok = true;

  // The marker of a value: blank when accepted, else `bad` (the error
  // marker unless said otherwise), which also fails the card.
  std::string_view mark(bool accepted, std::string_view bad = kDynamicErrorMark) {
    if (accepted) return {};
    card_ok = false;
    return bad;
  }

  void int_line(std::string_view label, int value, std::string_view marker = {}) {
    finish(Line().X(3).A(label).I(value, 10), marker);
  }
  void real_line(std::string_view label, float value, std::string_view marker = {}) {
    finish(Line().X(3).A(label).G(value, 12, 4), marker);
  }
  void text_line(std::string_view label, std::string_view value, std::string_view marker = {}) {
    finish(Line().X(3).A(label).X(1).A(value), marker);
  }

  // Fails the reader with `status` and reports it under the reader's name.
  void fail(int status, int label, int& IERR) const {
    IERR = status;
    ERRRTN(routine_, label, unit_, IERR);
  }

  // A negative card-reader status after a card: -1, the rest of the group
  // passed over, reported with label 7000. True when it failed.
  bool card_failed(int& IERR) const {
    if (!dynamic_input::card_failed()) return false;
    dynamic_input::pass_to_identifier();
    fail(-1, 7000, IERR);
    return true;
  }

  // Copies the collected words into the entry's places; false,
  // with the reserved-space message, when they do not fit.
  bool store(std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
             int& IERR) const {
    if (ints.size() > IINP.size() || reals.size() > RINP.size()) {
      // The spans run to the end of arrays 101 and 102.
      dynamic_input::reserved_space_message(kDynamicStoreWords - static_cast<int>(IINP.size()) + 1,
                                            kDynamicStoreWords - static_cast<int>(RINP.size()) + 1,
                                            unit_);
      fail(-1, 7000, IERR);
      return false;
    }
    std::copy(ints.begin(), ints.end(), IINP.begin());
    std::copy(reals.begin(), reals.end(), RINP.begin());
    NINT = static_cast<int>(ints.size());
    NREAL = static_cast<int>(reals.size());
    return true;
  }

  int unit() const { return unit_; }

 private:
  void finish(Line l, std::string_view marker) {
    if (!marker.empty()) l.X(2).A(marker);
    put(unit_, l);
  }

  std::string_view routine_;
  int unit_;
};

// CINPUT of a keyword card, upper-cased.
std::string tdl_cinput(std::string_view preset) {
  std::string c(preset);
  c.resize(6, ' ');
  DECC1(c, 6);
  UPCASE(c);
  return trim_trailing(c);
}

void tdl_cinput_line(TdlSpec& s, std::string_view cinput, std::string_view marker) {
  s.text_line("Input specification CINPUT . . . . .  :", cinput, marker);
}

// A count that is negative cannot describe its data cards.
void tdl_count_line(TdlSpec& s, std::string_view label, int count) {
  s.int_line(label, count, s.mark(count >= 0));
}

// An integer item that is absent leaves this value: the reader decodes no
// magnitude beyond 2147483647.
constexpr int kTdlAbsent = std::numeric_limits<int>::min();

// The count, CINPUT and (with "FILE") the file name and format code of the
// keyword card of a segment-length or temperature variation, echoed and
// stored after the load-type code: the count, then 0 for "NOFILE" or the
// word count of the packed name, the name and the format code. False after
// a card-reader failure (reported). `file` tells which form was given; a
// CINPUT that is neither fails the card.
bool tdl_variation_header(TdlSpec& s, bool& file, int& count, int& IERR) {
  count = 0;
  FRDIN1(count);
  const std::string cinput = tdl_cinput("NOFILE");
  file = cinput == "FILE";
  std::string name;
  bool fits = true;
  int format = 1;
  if (file) {
    fits = dynamic_input::read_file_name(kTdlVariationNameLength, name, true);
    FRDIN1(format);
  }
  if (s.card_failed(IERR)) return false;
  tdl_count_line(s, "Number of specifications . . . . . .  :", count);
  tdl_cinput_line(s, cinput, s.mark(file || cinput == "NOFILE"));
  s.ints.push_back(count);
  if (!file) {
    s.ints.push_back(0);
    return true;
  }
  put(s.unit(), Line().X(3).A("Input on specified file:"));
  // A name longer than its field would name another file.
  put(s.unit(), Line().X(3).A(fits ? trim_trailing(name) : std::string(s.mark(false))));
  s.int_line("Format of file . . . . . . . . . . .  : Type", format, s.mark(format == 1));
  s.ints.push_back(kTdlVariationNameWords);
  std::vector<std::int32_t> packed(kTdlVariationNameWords);
  pack_text(fits ? name : std::string(), packed);
  s.ints.insert(s.ints.end(), packed.begin(), packed.end());
  s.ints.push_back(format);
  return true;
}

// The line, segment (and element) numbers of a data card of a variation
// given on a file, each at least 1.
bool tdl_file_card(TdlSpec& s, std::span<const std::string_view> labels, int& IERR) {
  NXTCRD();
  std::array<int, 3> v{};
  for (std::size_t i = 0; i < labels.size(); ++i) FRDIN1(v[i]);
  if (s.card_failed(IERR)) return false;
  unit_write(s.unit(), "");
  for (std::size_t i = 0; i < labels.size(); ++i) {
    s.int_line(labels[i], v[i], s.mark(v[i] >= 1));
    s.ints.push_back(v[i]);
  }
  return true;
}

// The start and end times of a variation: the start below the end, the
// end after the start of the run.
void tdl_time_lines(TdlSpec& s, std::string_view start_label, std::string_view end_label,
                    float start, float end) {
  s.real_line(start_label, start, s.mark(start < end));
  s.real_line(end_label, end, s.mark(end > 0.0F));
}

// "Temperature load input is illegal": status -2, the card shown.
void tdl_illegal_temperature(TdlSpec& s, int& IERR) {
  s.fail(-2, 7020, IERR);
  put(s.unit(), Line().A("   Temperature load input is illegal:"));
  PRCARD(0, s.unit());
}

// A segment or element item of a temperature card: a number, or the word
// ALL for 0. False for any other word.
bool tdl_temperature_item(int& value) {
  std::int32_t word = pack4("    ");
  int flag = -1;
  NXTALF(word, flag);
  if (flag != 0) {
    FRDIN1(value);
    return true;
  }
  std::string text = trim_trailing(unpack4(word));
  UPCASE(text);
  value = 0;
  return text == "ALL";
}

// The default VIV result file: beside the print file, named after it as the
// other side files of the run are, with "_ifnviv.ffi".
std::string tdl_viv_file_name(int unit) {
  const std::string print = unit_file_name(unit);
  return beside_print_file(print, side_file_name(print, "ifnviv.ffi", print.size()));
}

// The reader of each load-type code 7 to 12.
using TdlReader = void (*)(int, std::span<std::int32_t>, std::span<float>, int&, int&, int, int&);

void tdl_message(int unit, std::string_view text) {
  put(unit, Line().X(3).A(kDynamicErrorMark));
  put(unit, Line().X(3).A("TIME DOMAIN LOADING SPESIFICATIONS:"));
  put(unit, Line().X(3).A(text));
}

}  // namespace

void RTDL07(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  TdlSpec s("RTDL07", ICODE, "Segment length variation :", unit, IERR, NINT, NREAL);
  bool file = false;
  int count = 0;
  if (!tdl_variation_header(s, file, count, IERR)) return;
  if (!s.card_ok) return s.fail(-1, 7000, IERR);
  static constexpr std::array<std::string_view, 2> kLabels = {
      "Line no. for segment length variation :", "Local segment no. for length variation:"};
  for (int k = 1; k <= count; ++k) {
    if (file) {
      if (!tdl_file_card(s, kLabels, IERR)) return;
    } else {
      int line = 0, segment = 0;
      float start = 0.0F, end = 0.0F, rate = 0.0F;
      NXTCRD();
      FRDIN2(line, segment);
      FRDRE3(start, end, rate);
      if (s.card_failed(IERR)) return;
      unit_write(unit, "");
      s.int_line(kLabels[0], line, s.mark(line >= 1));
      s.int_line(kLabels[1], segment, s.mark(segment >= 1));
      tdl_time_lines(s, "Start segment length variation at (T) :",
                     "End segment length variation at (T)   :", start, end);
      s.real_line("Rate of segment length variation (L/T):", rate);
      s.ints.insert(s.ints.end(), {line, segment});
      s.reals.insert(s.reals.end(), {start, end, rate});
    }
    if (!s.card_ok) return s.fail(-1, 7010, IERR);
  }
  s.store(IINP, RINP, NINT, NREAL, IERR);
}

void RTDL08(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  TdlSpec s("RTDL08", ICODE, "Temperature variation :", unit, IERR, NINT, NREAL);
  bool file = false;
  int count = 0;
  if (!tdl_variation_header(s, file, count, IERR)) return;
  if (!s.card_ok) return s.fail(-1, 7010, IERR);
  static constexpr std::array<std::string_view, 3> kLabels = {
      "Line no. for temperature variation .  :", "Local segment no. for temp. variation :",
      "Local element no. for temp. variation :"};
  for (int k = 1; k <= count; ++k) {
    if (file) {
      if (!tdl_file_card(s, kLabels, IERR)) return;
    } else {
      int line = 0, segment = 0, element = 0;
      float start = 0.0F, end = 0.0F, temperature = 0.0F;
      NXTCRD();
      FRDIN1(line);
      const bool segment_ok = tdl_temperature_item(segment);
      const bool element_ok = segment_ok && tdl_temperature_item(element);
      if (segment_ok && element_ok) FRDRE3(start, end, temperature);
      if (s.card_failed(IERR)) return;
      // The first card cannot continue a linear variation.
      if (!segment_ok || !element_ok || (k == 1 && element < 0)) {
        return tdl_illegal_temperature(s, IERR);
      }
      unit_write(unit, "");
      s.int_line(kLabels[0], line, s.mark(line >= 1));
      s.int_line(kLabels[1], segment,
                 segment == 0 ? std::string_view("Whole line") : s.mark(segment > 0));
      s.int_line(kLabels[2], element,
                 segment == 0   ? "Dummy"
                 : element == 0 ? "Whole segment"
                 : element < 0  ? "Lin. variation"
                                : "");
      tdl_time_lines(s, "Start temperature variation at (T) .  :",
                     "End temperature variation at (T) . .  :", start, end);
      s.real_line("Temperature at end of variation  . .  :", temperature);
      s.ints.insert(s.ints.end(), {line, segment, element});
      s.reals.insert(s.reals.end(), {start, end, temperature});
    }
    if (!s.card_ok) return s.fail(-1, 7010, IERR);
  }
  s.store(IINP, RINP, NINT, NREAL, IERR);
}

void RTDL09(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  TdlSpec s("RTDL09", ICODE, "Flow variation :", unit, IERR, NINT, NREAL);
  int count = 0;
  FRDIN1(count);
  const std::string cinput = tdl_cinput("NOFILE");
  if (s.card_failed(IERR)) return;
  tdl_count_line(s, "Number of specifications . . . . . .  :", count);
  tdl_cinput_line(s, cinput,
                  cinput == "NOFILE" ? std::string_view{}
                  : cinput == "FILE" ? s.mark(false, kTdlNotImplemented)
                                     : s.mark(false));
  if (!s.card_ok) return s.fail(-1, 7010, IERR);
  s.ints.insert(s.ints.end(), {count, 0});
  for (int k = 1; k <= count; ++k) {
    int line = 0;
    float start = 0.0F, end = 0.0F, pressure = 0.0F, drop = 0.0F;
    NXTCRD();
    FRDIN1(line);
    FRDRE4(start, end, pressure, drop);
    if (s.card_failed(IERR)) return;
    unit_write(unit, "");
    s.int_line("Main riser line for flow variation .  :", line, s.mark(line >= 1));
    tdl_time_lines(s, "Start flow variation at (T)  . . . .  :",
                   "End flow variation at (T)  . . . . .  :", start, end);
    s.real_line("Pressure at end of variation . . . .  :", pressure);
    s.real_line("Pr. drop at end of variation . . . .  :", drop);
    if (!s.card_ok) return s.fail(-1, 7010, IERR);
    s.ints.push_back(line);
    s.reals.insert(s.reals.end(), {start, end, pressure, drop, 0.0F});
  }
  s.store(IINP, RINP, NINT, NREAL, IERR);
}

void RTDL10(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  TdlSpec s("RTDL10", ICODE, "Boundary condition changes :", unit, IERR, NINT, NREAL);
  int count = 0;
  FRDIN1(count);
  const std::string cinput = tdl_cinput("NOFILE");
  if (s.card_failed(IERR)) return;
  tdl_count_line(s, "Number of specifications . . . . . .  :", count);
  tdl_cinput_line(s, cinput, s.mark(cinput == "NOFILE"));
  if (!s.card_ok) return s.fail(-1, 7010, IERR);
  s.ints.insert(s.ints.end(), {count, 0});
  static constexpr std::array<std::string_view, 7> kSupportLabels = {
      "IPOS . . . . . . . . . . . . . :", "IX . . . . . . . . . . . . . . :",
      "IY . . . . . . . . . . . . . . :", "IZ . . . . . . . . . . . . . . :",
      "IRX. . . . . . . . . . . . . . :", "IRY. . . . . . . . . . . . . . :",
      "IRZ. . . . . . . . . . . . . . :"};
  for (int k = 1; k <= count; ++k) {
    float time = 0.0F;
    NXTCRD();
    FRDRE1(time);
    if (s.card_failed(IERR)) return;
    unit_write(unit, "");
    s.real_line("Time . . . . . . . . . . . . . :", time, s.mark(time >= 0.0F));
    s.reals.push_back(time);

    int line = 0, segment = 0, node = 0, option = 0;
    NXTCRD();
    FRDIN4(line, segment, node, option);
    if (s.card_failed(IERR)) return;
    s.int_line("Line no. . . . . . . . . . . . :", line, s.mark(line >= 1));
    s.int_line("Local segment no . . . . . . . :", segment, s.mark(segment >= 1));
    s.int_line("Local node no. . . . . . . . . :", node, s.mark(node >= 1));
    // A prescribed position (option 1) has no initialisation to apply it.
    s.int_line("Boundary change option . . . . :", option, s.mark(option == 0 || option == -1));
    if (!s.card_ok) return s.fail(-1, 7010, IERR);
    s.ints.insert(s.ints.end(), {line, segment, node, option});

    NXTCRD();
    if (option == 0) {
      // No defaults: all seven must be given.
      std::array<int, 7> v;
      v.fill(-1);
      FRDIN6(v[0], v[1], v[2], v[3], v[4], v[5]);
      FRDIN1(v[6]);
      if (s.card_failed(IERR)) return;
      s.int_line(kSupportLabels[0], v[0], s.mark(v[0] >= 0 && v[0] <= 10));
      for (std::size_t i = 1; i < v.size(); ++i) {
        s.int_line(kSupportLabels[i], v[i], s.mark(v[i] == 0 || v[i] == 1));
      }
      s.ints.insert(s.ints.end(), v.begin(), v.end());
    } else {
      int master_line = 0, master_segment = 0, master_node = 0, extra = kTdlAbsent;
      FRDIN3(master_line, master_segment, master_node);
      FRDIN1(extra);
      if (s.card_failed(IERR)) return;
      if (extra != kTdlAbsent) {
        put(unit, Line().A("ERROR INPUT"));
        put(unit, Line().A("   Please specify only line number, segment number"));
        put(unit, Line().A("   and local node number for the master node that"));
        put(unit, Line().A("   is to be assigned during boundary condition"));
        put(unit, Line().A("   changes. The input line contains at"));
        put(unit, Line().A("   least one too many numbers : "));
        put(unit, Line().A(" ILINM    ISEGM    INODM "));
        put(unit, Line().I(master_line, 6).I(master_segment, 9).I(master_node, 9).I(extra, 9));
        return s.fail(-1, 7010, IERR);
      }
      s.int_line("Master in line no. . . . . . . :", master_line, s.mark(master_line >= 1));
      s.int_line("Master in local segment no . . :", master_segment, s.mark(master_segment >= 1));
      s.int_line("Master in local node no. . . . :", master_node, s.mark(master_node >= 1));
      s.ints.insert(s.ints.end(), {master_line, master_segment, master_node});
    }
    if (!s.card_ok) return s.fail(-1, 7010, IERR);
  }
  s.store(IINP, RINP, NINT, NREAL, IERR);
}

void RTDL11(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  TdlSpec s("RTDL11", ICODE, "Time Domain VIV ...:", unit, IERR, NINT, NREAL);
  int count = 1;
  FRDIN1(count);
  if (count != 1) {
    if (s.card_failed(IERR)) return;
    s.int_line("Number of specifications . . . . . .  :", count, s.mark(false));
    dynamic_input::pass_to_identifier();
    return s.fail(-1, 7000, IERR);
  }
  const std::string cinput = tdl_cinput("FILE");
  std::string name = tdl_viv_file_name(unit);
  // The name made from the print file's must fit the field as well.
  const bool fits = dynamic_input::read_file_name(kTdlVivNameLength, name, true) &&
                    trim_trailing(name).size() <= static_cast<std::size_t>(kTdlVivNameLength);
  int format = 1;
  FRDIN1(format);
  if (s.card_failed(IERR)) return;
  if (cinput == "NOFILE") {
    tdl_cinput_line(s, cinput, s.mark(false));
    // Reported by the group's reader.
    IERR = -2;
    return;
  }
  tdl_cinput_line(s, cinput, s.mark(cinput == "FILE"));
  if (!s.card_ok) return s.fail(-1, 7000, IERR);
  put(unit, Line().X(3).A("Input on specified file:"));
  // A name longer than its field would name another file.
  put(unit, Line().X(3).A(fits ? trim_trailing(name) : std::string(s.mark(false))));
  s.int_line("Format of file . . . . . . . . . . .  : Type", format, s.mark(format == 1));

  std::string option = "DOMI  ";
  float ratio = 0.0F, interval = 2.0F;
  int seed = 280495;
  NXTCRD();
  DECC1(option, 6);
  FRDRE1(ratio);
  FRDIN1(seed);
  FRDRE1(interval);
  if (s.card_failed(IERR)) return;
  UPCASE(option);
  const bool all = option.substr(0, 3) == "ALL";
  const bool amin = option.substr(0, 4) == "AMIN";
  const bool domi = option.substr(0, 4) == "DOMI";
  unit_write(unit, "");
  s.text_line("Option for frequency inclusion        :", trim_trailing(option),
              all    ? "ALL RESPONSES"
              : amin ? "FRQS OVER AMIN INCL."
              : domi ? "DOMINATING MODE"
                     : s.mark(false));
  s.real_line("Min response to diameter rate (R/D)   :", ratio,
              !amin           ? "- DUMMY"
              : ratio == 0.0F ? "- DEFAULT VALUE"
                              : s.mark(ratio >= 0.0F && ratio < 1.0F));
  s.int_line("Seed                                  :", seed,
             seed == 280495 ? "- DEFAULT VALUE" : "");
  const std::string_view interval_note = interval == 2.0F ? "- DEFAULT VALUE" : "";
  if (interval >= 0.0F) {
    s.int_line("Response plot interval (no of periods):", static_cast<int>(std::lround(interval)),
               interval_note);
  } else {
    s.real_line("Response plot interval (time)         :", -interval, interval_note);
  }
  if (!s.card_ok) return s.fail(-1, 7000, IERR);
  s.ints.insert(s.ints.end(), {1, kTdlVivNameWords});
  std::vector<std::int32_t> packed(kTdlVivNameWords);
  pack_text(name, packed);
  s.ints.insert(s.ints.end(), packed.begin(), packed.end());
  s.ints.insert(s.ints.end(), {format, seed});
  s.reals.insert(s.reals.end(), {all ? 0.0F : domi ? -1.0F : ratio, interval});
  s.store(IINP, RINP, NINT, NREAL, IERR);
}

void RTDL12(int ICODE, std::span<std::int32_t> IINP, std::span<float> RINP, int& NINT, int& NREAL,
            int unit, int& IERR) {
  TdlSpec s("RTDL12", ICODE, "Winch run specification:", unit, IERR, NINT, NREAL);
  int count = 0;
  FRDIN1(count);
  const std::string cinput = tdl_cinput("NOFILE");
  if (s.card_failed(IERR)) return;
  tdl_count_line(s, "Number of specifications . . . . . .  :", count);
  // Winch runs are read from the cards only: any other word reads as NOFILE.
  tdl_cinput_line(s, cinput, s.mark(cinput != "FILE"));
  if (cinput == "FILE") return s.fail(-10, 7010, IERR);
  if (!s.card_ok) return s.fail(-1, 7000, IERR);
  s.ints.insert(s.ints.end(), {count, 0});
  for (int k = 1; k <= count; ++k) {
    int winch = 0;
    float start = 0.0F, end = 0.0F, speed = 0.0F;
    NXTCRD();
    FRDIN1(winch);
    FRDRE3(start, end, speed);
    if (s.card_failed(IERR)) return;
    unit_write(unit, "");
    s.int_line("Winch number                          :", winch, s.mark(winch >= 1));
    tdl_time_lines(s, "Start winch run at                (T) :",
                   "End winch run at                (T)   :", start, end);
    s.real_line("Winch speed                      (L/T):", speed);
    if (!s.card_ok) return s.fail(-1, 7000, IERR);
    s.ints.push_back(winch);
    s.reals.insert(s.reals.end(), {start, end, speed});
  }
  s.store(IINP, RINP, NINT, NREAL, IERR);
}

void REDE13(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "TIME DOMAIN LOADING", "DATA GROUP E13");
  if (!dynamic_input::store_room(IINP, IPINT, kTdlHeaderWords, RINP, IPREA, 0, unit)) {
    IERR = -1;
    ERRRTN("REDE13", 7000, unit, IERR);
    dynamic_input::pass_to_identifier();
    return;
  }
  static constexpr std::array<TdlReader, 6> kReaders = {RTDL07, RTDL08, RTDL09,
                                                        RTDL10, RTDL11, RTDL12};
  const std::span<std::int32_t> block = IINP.subspan(static_cast<std::size_t>(IPINT - 1));
  const std::span<float> values = RINP.subspan(static_cast<std::size_t>(IPREA - 1));
  dynamic_input::EntryBlock entries(block, kTdlSlots, kTdlHeaderWords);
  std::array<bool, 6> given{};
  const auto refuse = [&](int status, int label, std::string_view text) {
    IERR = status;
    ERRRTN("REDE13", label, unit, IERR);
    tdl_message(unit, text);
    // The rest of the group cannot be read as its load entries.
    dynamic_input::pass_to_identifier();
  };
  for (int k = 1; k <= kTdlSlots; ++k) {
    NXTCRD();
    std::string keyword(4, ' ');
    DECC1(keyword, 4);
    UPCASE(keyword);
    if (keyword == "    ") return refuse(-1, 7010, "Empty input file assumed");
    const auto* found =
        std::find(kTdlKeywords.begin() + kTdlFirstCode - 1, kTdlKeywords.end(), keyword);
    if (found == kTdlKeywords.end()) {
      // The card belongs to the next group.
      if (k == 1) return refuse(-3, 7030, "Expected load type not found");
      break;
    }
    const int code = static_cast<int>(found - kTdlKeywords.begin()) + 1;
    const auto type = static_cast<std::size_t>(code - kTdlFirstCode);
    if (given[type]) return refuse(-2, 7020, "Multiple load type specified");
    int nint = 0, nreal = 0, status = 0;
    kReaders[type](code, block.subspan(static_cast<std::size_t>(entries.next_int() - 1)),
                   values.subspan(static_cast<std::size_t>(entries.next_real() - 1)), nint,
                   nreal, unit, status);
    if (status != 0) return dynamic_input::entry_reader_failed("REDE13", status, unit, IERR);
    entries.add(nint, nreal);
    given[type] = true;
  }
  IPINT += entries.next_int() - 1;
  IPREA += entries.next_real() - 1;
}

}  // namespace tendra
