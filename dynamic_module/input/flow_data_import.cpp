/*
 * Supplies density and velocity of flow elements over time from a separate flow-data file. REASLG
 * reads the file name and contents option into one static state; GETSLG opens the file at its
 * first call, keeps three sets as a window that moves forward with time, and interpolates for the
 * time asked; GETFLO then derives the quantities of one element from the result. GETSLG therefore
 * has to run for a time before GETFLO is called for it, and its times should not go back, as sets
 * that have left the window are gone.
 */
#include "dynamic_module/input/flow_data_import.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Characters of the flow-data file name.
constexpr int kFlowNameLength = 70;
// Columns of the title card that are printed.
constexpr int kFlowTitleColumns = 78;
constexpr std::string_view kFlowError = "** ERROR **";

// The group's values and the run-time store of the sets read: set 0 at T0,
// set 1 at T1, set 2 (the newest) at T2, and the values interpolated for
// the current time.
struct FlowDataState {
  FlowDataInput input;
  bool opened = false;
  int eof = 0;
  int nflow = 0;
  std::array<double, 3> times{};
  // One flag per flow element, 1 where a card gave values. Each GETONE call refills it, so it
  // belongs to set 2.
  std::vector<std::int32_t> flags;
  std::array<std::vector<float>, 3> density;
  std::array<std::vector<float>, 3> velocity;
  std::vector<float> density_now;
  std::vector<float> velocity_now;
};
FlowDataState& flow_state() {
  static FlowDataState s;
  return s;
}

void flow_terminal(std::string_view text) {
  unit_write(INSPAR(19), text);
  FLUSTD();
}

// The card reader reads the flow-data file for the life of this object and
// returns to the unit it read before.
class FlowFileInput {
 public:
  FlowFileInput() {
    FRDGET(3, previous_);
    FRDSET(3, INSPAR(37));
    FRDEOW(0);
  }
  ~FlowFileInput() { FRDSET(3, previous_); }
  FlowFileInput(const FlowFileInput&) = delete;
  FlowFileInput& operator=(const FlowFileInput&) = delete;

 private:
  std::int32_t previous_ = 0;
};

void flow_order_error(double t1, double t2, int unit, int& IERR) {
  IERR = -3;
  ERRRTN("GETSLG", 930, unit, IERR);
  put(unit, Line().A(" ERROR: Slug data given in incorrect order"));
  put(unit, Line().A("        Data for time            ").G(t2, 12, 4));
  put(unit, Line().A("        found after data for time").G(t1, 12, 4));
}

// Reads the next set into set 2 (the newest).
bool flow_read_newest(FlowDataState& s, double T, int unit, int& IERR) {
  int status = 0;
  GETONE(s.times[2], s.nflow, T, s.flags, s.density[2], s.velocity[2], s.eof, 1, unit, status);
  if (status == 0) return true;
  IERR = -1;
  ERRRTN("GETSLG", 900, unit, IERR);
  return false;
}

// First call: the file opened, its title printed, the store allocated and
// sets 1 and 2 read; set 0 is set 1 at time 0.
bool flow_start(FlowDataState& s, int NFLOW, double T, int unit, int& IERR) {
  const std::string& name = s.input.file_name;
  put(unit, Line().X(3).A("Reading flow data from file ").A(trim_trailing(name)));
  flow_terminal("Opening flow data file " + trim_trailing(name));
  UnitOpen how;
  how.status = kOpenReadOnly;
  if (unit_open(INSPAR(37), trim_trailing(name), how) != 0) {
    IERR = -1;
    ERRRTN("GETSLG", 910, unit, IERR);
    put(unit, Line().X(3).A("ERROR: Cannot open flow data file ").A(trim_trailing(name)));
    return false;
  }
  // Set as soon as the file is open, so that flow_data_reset closes it even when a later step of
  // the start fails.
  s.opened = true;
  NXTCRD();
  std::string title;
  for (int c = 1; c <= kFlowTitleColumns; ++c) title += card_char(c);
  put(unit, Line().X(3).A(trim_trailing(title)));
  try {
    const auto n = static_cast<std::size_t>(std::max(NFLOW, 0));
    s.flags.assign(n, 0);
    for (int k = 0; k < 3; ++k) {
      s.density[static_cast<std::size_t>(k)].assign(n, 0.0F);
      s.velocity[static_cast<std::size_t>(k)].assign(n, 0.0F);
    }
    s.density_now.assign(n, 0.0F);
    s.velocity_now.assign(n, 0.0F);
  } catch (const std::bad_alloc&) {
    IERR = -1;
    ERRRTN("GETSLG", 900, unit, IERR);
    return false;
  }
  s.nflow = std::max(NFLOW, 0);
  if (!flow_read_newest(s, T, unit, IERR)) return false;
  if (s.eof != 0) {
    IERR = -1;
    ERRRTN("GETSLG", 920, unit, IERR);
    put(unit, Line().A(" ERROR: Only one set of flow data found"));
    put(unit, Line().A("        (For TIME =").G(s.times[2], 12, 4).A(")"));
    return false;
  }
  s.times[1] = s.times[2];
  s.density[1] = s.density[2];
  s.velocity[1] = s.velocity[2];
  if (!flow_read_newest(s, T, unit, IERR)) return false;
  // Equal times are refused as well, as no value can be interpolated between them.
  if (s.times[2] <= s.times[1]) {
    flow_order_error(s.times[1], s.times[2], unit, IERR);
    return false;
  }
  // Between time 0 and the first set the values are constant, since both ends hold the same ones.
  // A first set at time 0 makes T0 equal T1, but GETSLG then passes over the pair 0 and 1.
  s.times[0] = 0.0;
  s.density[0] = s.density[1];
  s.velocity[0] = s.velocity[1];
  return true;
}

// The interpolated values between sets a and b (weights from their times),
// or set a alone when b < 0.
void flow_interpolate(FlowDataState& s, double T, int a, int b) {
  const auto ia = static_cast<std::size_t>(a);
  if (b < 0) {
    s.density_now = s.density[ia];
    s.velocity_now = s.velocity[ia];
    return;
  }
  const auto ib = static_cast<std::size_t>(b);
  // With sets at 10 and 20 and T = 14 the weights are 0.6 and 0.4, so densities 800 and 900 give
  // 840. The branches in GETSLG put T above set a and not beyond set b, which keeps the span
  // positive.
  const double span = s.times[ib] - s.times[ia];
  const double wa = (s.times[ib] - T) / span;
  const double wb = (T - s.times[ia]) / span;
  for (std::size_t k = 0; k < s.density_now.size(); ++k) {
    s.density_now[k] = static_cast<float>(wa * s.density[ia][k] + wb * s.density[ib][k]);
    s.velocity_now[k] = static_cast<float>(wa * s.velocity[ia][k] + wb * s.velocity[ib][k]);
  }
}

// The ranges of flow elements that a set leaves without data.
void flow_list_missing(std::span<const std::int32_t> flags, int unit) {
  const int n = static_cast<int>(flags.size());
  for (int k = 1; k <= n;) {
    if (flags[static_cast<std::size_t>(k - 1)] != 0) {
      ++k;
      continue;
    }
    // Flags 1 0 0 1 0 print the ranges 2 - 3 and 5 - 5. The test of last against n comes first, so
    // no flag past the end is read.
    int last = k;
    while (last < n && flags[static_cast<std::size_t>(last)] == 0) ++last;
    put(unit, Line().I(k, 6).A(" -").I(last, 6).A("    - No data given -"));
    k = last + 1;
  }
}

}  // namespace

const FlowDataInput& flow_data_input() {
  return flow_state().input;
}

// Closes the unit before the state is replaced, because the opened flag is lost with it. The file
// name goes too, so REASLG has to run again before GETSLG.
void flow_data_reset() {
  FlowDataState& s = flow_state();
  if (s.opened) unit_close(INSPAR(37));
  s = FlowDataState{};
}

// Echoes all three values before refusing, so one run shows each bad one; the state is changed
// only when they all pass. A card that fails to decode is refused without the echo.
void REASLG(int unit, int& IERR) {
  IERR = 0;
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("IMPORT FLOW DATA"));
  put(unit, Line().X(3).A("----------------"));
  int mrl = 0;
  std::string option = "REPL";
  std::string name;
  NXTCRD();
  FRDIN1(mrl);
  DECC1(option, 4);
  const bool fits = dynamic_input::read_file_name(kFlowNameLength, name, true);
  const auto refuse = [&] {
    IERR = -1;
    ERRRTN("REASLG", 900, unit, IERR);
    dynamic_input::pass_to_identifier();
  };
  if (dynamic_input::card_failed()) return refuse();
  UPCASE(option);
  const int contents = option == "REPL" ? 0 : option == "ADDI" ? 1 : -1;
  put(unit, Line()
                .X(3)
                .A("Main riser line      :")
                .I(mrl, 4)
                .X(2)
                .A(mrl == 0 ? "All MRLs" : kFlowError));
  put(unit, Line()
                .X(3)
                .A("Fluid contents option:")
                .X(1)
                .A(option)
                .X(2)
                .A(contents == 0   ? "Replace contents"
                   : contents == 1 ? "Additional contents"
                                   : kFlowError));
  // A name longer than its field would open another file.
  put(unit, Line()
                .X(3)
                .A("Flow data file       :")
                .X(1)
                .A(fits ? trim_trailing(name) : std::string(kFlowError)));
  if (mrl != 0 || contents < 0 || !fits) return refuse();
  FlowDataState& s = flow_state();
  s.input.main_riser_line = mrl;
  s.input.contents_option = contents;
  s.input.file_name = trim_trailing(name);
  NXTCRD();
}

void GETSLG(double T, int NFLOW, int unit, int& IERR) {
  IERR = 0;
  FlowDataState& s = flow_state();
  // Made before flow_start, whose NXTCRD has to read the flow-data file and not the unit read
  // before. The return paths below all restore the reader.
  const FlowFileInput file_input;
  if (!s.opened && !flow_start(s, NFLOW, T, unit, IERR)) return;
  // With sets at 0, 10 and 20, T = 21 moves the window to 10, 20 and the next one read. After END
  // nothing more is read.
  if (s.eof == 0 && T > s.times[2]) {
    s.times[0] = s.times[1];
    // The swaps save a copy: set 1 then holds the old set 0, which the assignments from set 2
    // overwrite.
    s.density[0].swap(s.density[1]);
    s.velocity[0].swap(s.velocity[1]);
    s.times[1] = s.times[2];
    s.density[1] = s.density[2];
    s.velocity[1] = s.velocity[2];
    if (!flow_read_newest(s, T, unit, IERR)) return;
    if (s.times[2] <= s.times[1]) return flow_order_error(s.times[1], s.times[2], unit, IERR);
  }
  if (T > s.times[2]) {
    flow_interpolate(s, T, 2, -1);
  } else if (T > s.times[1]) {
    flow_interpolate(s, T, 1, 2);
  } else if (T > s.times[0]) {
    flow_interpolate(s, T, 0, 1);
  } else {
    // T equal to T0 takes set 0 without a warning; an earlier T takes it too, but is reported,
    // since older sets are no longer kept.
    flow_interpolate(s, T, 0, -1);
    if (T < s.times[0]) {
      put(unit, Line().X(3).A("WARNING: Using flow data read from file for ").G(s.times[0], 12, 4));
      put(unit, Line().X(3).A("         for simulation time                ").G(T, 12, 4));
    }
  }
}

void GETONE(double& TSET, int NFLOW, double T, std::span<std::int32_t> FLAGS,
            std::span<float> DENS, std::span<float> VEL, int& IEOF, int LIST, int unit,
            int& IERR) {
  IERR = 0;
  IEOF = 0;
  const auto fail = [&] {
    IERR = -1;
    ERRRTN("GETONE", 900, unit, IERR);
  };
  const int n = std::min({std::max(NFLOW, 0), static_cast<int>(FLAGS.size()),
                          static_cast<int>(DENS.size()), static_cast<int>(VEL.size())});
  NXTCRD();
  std::string word(4, ' ');
  DECC1(word, 4);
  UPCASE(word);
  double time = 0.0;
  FRDDP1(time);
  if (dynamic_input::card_failed() || word == "END ") {
    // The end of the file, a faulty header, or no set before END.
    put(unit, Line().X(3).A("ERROR: No set of flow data found after time ").G(TSET, 12, 4));
    return fail();
  }
  TSET = time;
  (void)T;
  put(unit, Line().X(3).A("Flow data for time ").G(time, 12, 4));
  put(unit, Line().X(3).A("Flow elements   Density      Velocity"));
  flow_terminal(Line().A("Reading flow data from file for time ").G(time, 12, 4).str());
  std::fill(FLAGS.begin(), FLAGS.end(), 0);
  std::fill(DENS.begin(), DENS.end(), 0.0F);
  std::fill(VEL.begin(), VEL.end(), 0.0F);
  int lowered = 0;
  for (;;) {
    NXTCRD();
    if (FRDEOF()) {
      put(unit, Line().X(3).A("ERROR: END missing on the flow data file"));
      return fail();
    }
    // A card that begins with a word is the next set's header.
    if (CRDALF()) break;
    int first = 0, last = 0;
    float density = 0.0F, velocity = 0.0F;
    FRDIN2(first, last);
    FRDRE2(density, velocity);
    if (dynamic_input::card_failed()) return fail();
    std::string_view text;
    // Counts each failed check but keeps only the first reason as text. With NFLOW 10, the range 0
    // - 12 lowers the count by 2 and prints the IFE1 text. Reading goes on, so later cards are
    // still checked, and the set fails at the end.
    const auto check = [&](bool ok, std::string_view why) {
      if (ok) return;
      --lowered;
      if (text.empty()) text = why;
    };
    check(first >= 1 && first <= NFLOW, "Illegal value of IFE1");
    check(last >= 1 && last <= NFLOW, "Illegal value of IFE2");
    check(last >= first, "Error: IFE2 < IFE1");
    if (LIST == 1) {
      put(unit, Line()
                    .I(first, 6)
                    .A(" -")
                    .I(last, 6)
                    .X(2)
                    .G(density, 12, 4)
                    .X(2)
                    .G(velocity, 12, 4)
                    .X(2)
                    .A(text));
    }
    // Past this test first is at least 1 and last at most n, so the indexes below stay within the
    // spans.
    if (!text.empty() || last > n) continue;
    for (int k = first; k <= last; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      // Ranges may not overlap: 1 - 5 followed by 5 - 8 fails at element 5 and ends the read.
      if (FLAGS[i] != 0) {
        put(unit, Line().X(3).A("ERROR: Multiple specification for IFE =").I(k, 6));
        return fail();
      }
      FLAGS[i] = 1;
      DENS[i] = density;
      VEL[i] = velocity;
    }
  }
  flow_list_missing(FLAGS.first(static_cast<std::size_t>(n)), unit);
  // The card that ended the loop is decoded from its first item: END closes the data, another word
  // heads the next set.
  FRDRST();
  DECC1(word, 4);
  UPCASE(word);
  if (word == "END ") {
    IEOF = 1;
    put(unit, Line().X(3).A("End of file found after time ").G(TSET, 12, 4));
    flow_terminal(Line().A("End of file found after time         ").G(TSET, 12, 4).str());
  } else {
    // The header is read again, from its start, with the next set.
    std::int32_t input = 0;
    FRDGET(3, input);
    unit_backspace(input);
  }
  FRDRST();
  if (lowered < 0) fail();
}

// Uses the values of the last GETSLG call. An illegal K is an error, but an element without data,
// or an IEL with no segment, gives three zeros and IERR 0.
void GETFLO(int K, int NFLOW, int IEL, std::span<const std::int32_t> IASNC,
            std::span<const float> RASEDA, int NWSEG, double& AMASS, double& VEL, double& CMASS,
            int unit, int& IERR) {
  IERR = 0;
  AMASS = 0.0;
  VEL = 0.0;
  CMASS = 0.0;
  if (K < 1 || K > NFLOW) {
    put(unit, Line().X(3).A("ERROR: Illegal flow element ").I(K, 6));
    IERR = -1;
    ERRRTN("GETONE", 900, unit, IERR);
    return;
  }
  const FlowDataState& s = flow_state();
  const auto k = static_cast<std::size_t>(K - 1);
  if (k >= s.flags.size() || s.flags[k] == 0) return;
  if (IEL < 1 || static_cast<std::size_t>(IEL) > IASNC.size()) return;
  const int segment = IASNC[static_cast<std::size_t>(IEL - 1)];
  if (segment <= 0) return;
  // Words 5 and 18 of the segment's column.
  const std::size_t column = static_cast<std::size_t>(segment - 1) * static_cast<std::size_t>(NWSEG);
  // For segment 3 with NWSEG 20 the column starts at 40, so words 5 and 18 are indexes 44 and 57.
  // With fewer than 18 words a segment, word 18 would fall in the next column.
  if (NWSEG < 18 || column + 18 > RASEDA.size()) return;
  const double area = RASEDA[column + 4];
  AMASS = area * s.density_now[k];
  VEL = s.velocity_now[k];
  // With additional contents CMASS stays 0; only replacement gives word 5 times word 18.
  if (s.input.contents_option == 0) CMASS = area * RASEDA[column + 17];
}

}  // namespace tendra
