/*
 * Handles the results of a coupled run step by step, through ONRESP. Its first call reads the
 * keyword group from the input, opens the vessel motion files and computes the sea surface for the
 * animation; set-up is not tried again, so the caller has to heed IERR. After that a call updates
 * the response statistics, then the vessel motion files, then the animation, as far as the
 * settings and time windows ask for them. Settings, counters and the sea surface grid stay in one
 * process-wide state between calls, and onresp_reset clears it for another run.
 */
#include "dynamic_module/results/coupled_host_results.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "dynamic_module/results/animation/animation_output.h"
#include "dynamic_module/results/envelope_files.h"
#include "dynamic_module/results/result_text_utils.h"
#include "dynamic_module/results/sea_surface_grid.h"
#include "dynamic_module/results/vessel_motion_export.h"

namespace tendra {

namespace {

// The driver's storage for the run.
struct OnrespState {
  CoupledHostSettings s;
  // Zero marks the call that does the set-up.
  int calls = 0;
  int m = 1;  // in-window step counter, the animation's increment number
  // The sea surface for the animation frames, filled at set-up and released once the last frame
  // has been stored.
  std::vector<float> grid;
  float depth = 0.0f;
  int vessels = 0, bodies = 0;
  bool finished = false;  // the last step has been processed
};

OnrespState& onresp_state() {
  static OnrespState state;
  return state;
}

constexpr std::string_view kInputError = "Input read error";
constexpr std::string_view kAnimationError = "Error in vtf-animation input data";
constexpr std::string_view kMemoryError = "Memory allocation error";

// An empty text leaves just the banner; it is used when the routine that failed has its own
// report.
void onresp_message(int unit, std::string_view text) {
  unit_write_empty(unit, 2);
  unit_write(unit, "     ** Error in Routine ONRESP **");
  if (!text.empty()) unit_write(unit, Line().X(5).A(text).str());
}

// One free-format item to decode into a real or an integer.
struct OnrespItem {
  // Exactly one of the two pointers is set: {&x} asks for a real, {nullptr, &k} for an integer.
  // The decoder looks at the integer pointer first.
  float* r = nullptr;
  int* i = nullptr;
};

// Decodes the items of LINE (separated by blanks or commas) into ITEMS in
// order; items the line leaves out keep their values. False when an item
// is not a number of its kind.
bool onresp_decode(std::string_view line, std::initializer_list<OnrespItem> items) {
  auto item = items.begin();
  std::size_t at = 0;
  while (item != items.end()) {
    at = line.find_first_not_of(" ,", at);
    // Running out of text is no error: the remaining targets keep the values they had, which is
    // how defaults get through. Adjacent separators count as one, so "5,,7" fills the first two
    // items and cannot skip one.
    if (at == std::string_view::npos) return true;
    const std::size_t end = std::min(line.find_first_of(" ,", at), line.size());
    std::string token(line.substr(at, end - at));
    at = end;
    // from_chars does not accept a leading plus sign, so it is removed for both kinds.
    if (token.front() == '+') token.erase(0, 1);
    if (item->i != nullptr) {
      int v = 0;
      const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
      // The whole token has to be used up; "12.5" is refused for an integer instead of being read
      // as 12.
      if (ec != std::errc() || p != token.data() + token.size()) return false;
      *item->i = v;
    } else {
      // strtof does not know the Fortran exponent letter D: 1.5D3 becomes 1.5E3 and reads as 1500.
      std::replace_if(
          token.begin(), token.end(), [](char c) { return c == 'd' || c == 'D'; }, 'E');
      char* p = nullptr;
      const float v = std::strtof(token.c_str(), &p);
      // The token is empty when the item was a lone plus sign.
      if (token.empty() || p != token.c_str() + token.size()) return false;
      *item->r = v;
    }
    ++item;
  }
  return true;
}

std::string onresp_trimmed(const std::string& line) {
  const std::size_t last = line.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : line.substr(0, last + 1);
}

// The group being read: the input, the settings and the first failure.
struct OnrespGroupRead {
  // A reference, so what was read before a failure stays in the caller's settings.
  CoupledHostSettings& s;
  const CoupledHostModel& model;
  float t, dt;
  int in, unit;
  std::string line;

  // Replaces the current line; a reader must decode what it needs before asking for the next one.
  bool next() {
    int ierr = 0;
    RECOLIN(line, s.line_counter, in, ierr, unit);
    return ierr == 0;
  }
  // Returns false in every case, so a reader can report and leave in one statement.
  bool fail(std::string_view text) {
    onresp_message(unit, text);
    return false;
  }
};

// A statistical list: ranges of elements (nodes) of segments of lines.
bool onresp_statistical_list(OnrespGroupRead& g, bool nodes) {
  std::vector<std::int32_t>& list = nodes ? g.s.stat_nodes : g.s.stat_elements;
  int count = 0;
  if (!g.next() || !onresp_decode(g.line, {{nullptr, &count}})) return g.fail(kInputError);
  if (count <= 0) return true;
  // A second non-empty list of the same kind is refused, not appended to the first.
  if (!list.empty()) return g.fail(kMemoryError);
  int iline = 0, iseg = 0, first = 0, last = 0;
  std::vector<std::int32_t> selected;
  for (int k = 0; k < count; ++k) {
    if (!g.next() ||
        !onresp_decode(
            g.line, {{nullptr, &iline}, {nullptr, &iseg}, {nullptr, &first}, {nullptr, &last}})) {
      return g.fail(kInputError);
    }
    int F = 0, L = 0, ierr = 0;
    ELSEG(g.model.LINFEM, g.model.IASEDA, g.model.IASNC, g.model.NI, iline, iseg, g.s.nlines, F, L,
          ierr, g.unit);
    if (ierr != 0) return g.fail("");
    // Elements F to L have one more node than elements: 11 to 20 are 10 elements with 11 nodes.
    const int m = L - F + (nodes ? 2 : 1);
    const int a = std::clamp(first, 1, m);
    // A last number of zero, or one past the end, means up to the end of the segment. When b falls
    // below a the range selects nothing.
    const int b = last <= 0 || last > m ? m : last;
    for (int i = a; i <= b; ++i) {
      if (!nodes) {
        selected.push_back(F + i - 1);
      } else if (i < m) {
        // Node i is the first node of the segment's element i. MPMNPC holds positions from 1,
        // hence the second subtraction.
        selected.push_back(g.model.MNPC[g.model.MPMNPC[F + i - 2] - 1]);
      } else {
        // The end node has no element starting at it, so it is taken as the second node of the
        // last element: the position from 1 of the first node, used as an index from 0, points one
        // further.
        selected.push_back(g.model.MNPC[g.model.MPMNPC[L - 1]]);
      }
    }
  }
  // Stored only after all ranges have been read, so a failure halfway leaves the settings' list
  // empty.
  list = std::move(selected);
  return true;
}

bool onresp_time_window(OnrespGroupRead& g) {
  CoupledHostSettings& s = g.s;
  s.window = true;
  if (!g.next() || !onresp_decode(g.line, {{&s.t1}, {&s.t2}, {nullptr, &s.n}})) {
    return g.fail(kAnimationError);
  }
  const float end = static_cast<float>(s.last_step) * g.dt;
  // The window is cut to the time span of the run before the frames are counted.
  if (s.t1 < g.t) s.t1 = g.t;
  if (s.t2 > end) s.t2 = end;
  // Has to come before the divisions by n below.
  if (s.n <= 0) return g.fail(kAnimationError);
  // An empty or reversed window is replaced by one of n steps from the start time, which gives
  // exactly one frame.
  if (s.t2 <= s.t1) {
    s.t1 = g.t;
    s.t2 = g.t + static_cast<float>(s.n) * g.dt;
  }
  // Rounds to the nearest whole number, since the quotient in single precision can fall just below
  // it. A window from 10 to 20 with step 0.1 and n 5 gives 10 / 0.5 = 20 frames. A quotient under
  // one half gives 0, and no frame is stored.
  s.frames = static_cast<int>(std::floor((s.t2 - s.t1) / (static_cast<float>(s.n) * g.dt) + 0.5f));
  // Starts one short of a full interval, so that the first step inside the window already yields a
  // frame.
  s.in_interval = s.n - 1;
  s.frame = 1;
  return true;
}

bool onresp_animation_file(OnrespGroupRead& g) {
  if (!g.next()) return g.fail(kAnimationError);
  g.s.anim_file = onresp_trimmed(g.line);
  if (!g.next()) return g.fail(kAnimationError);
  g.s.anim_title = onresp_trimmed(g.line);
  // Keeps onresp_derive_settings from putting the default name and title in place of these.
  g.s.file_named = true;
  return true;
}

bool onresp_extent(OnrespGroupRead& g) {
  CoupledHostSettings& s = g.s;
  if (!g.next()) return g.fail(kAnimationError);
  if (!onresp_decode(
          g.line,
          {{&s.xmin}, {&s.xmax}, {&s.ymin}, {&s.ymax}, {nullptr, &s.nx}, {nullptr, &s.ny}})) {
    return g.fail(kInputError);
  }
  // Two points are the least that span an extent in either direction.
  if (s.nx < 2 || s.ny < 2 || s.xmax <= s.xmin || s.ymax <= s.ymin) return g.fail(kAnimationError);
  return true;
}

bool onresp_vessel_geometry(OnrespGroupRead& g) {
  CoupledHostSettings& s = g.s;
  int nb = 0, nv = 0;
  if (!g.next() || !onresp_decode(g.line, {{nullptr, &nb}, {nullptr, &nv}})) {
    return g.fail(kAnimationError);
  }
  if (nb + nv <= 0) return true;
  if (!s.model_files.empty()) return g.fail(kMemoryError);
  for (int k = 0; k < nb + nv; ++k) {
    if (!g.next()) return g.fail(kAnimationError);
    // Body and vessel names share one list in input order; the two counts are set only after all
    // names have been read.
    s.model_files.push_back(onresp_trimmed(g.line));
  }
  s.body_files = nb;
  s.vessel_files = nv;
  return true;
}

bool onresp_vessel_storage(OnrespGroupRead& g) {
  CoupledHostSettings& s = g.s;
  s.vessel_storage = true;
  int form = 0;
  if (!g.next() || !onresp_decode(g.line, {{nullptr, &form}})) return g.fail(kInputError);
  // Codes other than 1 fall back to 0.
  s.series_form = form == 1 ? 1 : 0;
  if (!g.next()) return g.fail(kInputError);
  s.prefix = onresp_trimmed(g.line);
  return true;
}

// The keywords of the group up to its END line; false after a message.
bool onresp_keywords(OnrespGroupRead& g) {
  for (;;) {
    if (!g.next()) return g.fail(kInputError);
    std::string key = g.line;
    // Keywords match in either case because the copy is put in capitals; g.line keeps its
    // spelling.
    UPCASN(key, static_cast<int>(key.size()));
    key = onresp_trimmed(key);
    bool ok = true;
    // Each branch also consumes the data lines of its keyword, so the next pass starts at a new
    // keyword. A line that matches none is passed over, and input that ends before the END line is
    // an error.
    if (key == "STATISTICAL RESULT ELEMENTS") {
      ok = onresp_statistical_list(g, false);
    } else if (key == "STATISTICAL RESULT NODES") {
      ok = onresp_statistical_list(g, true);
    } else if (key == "STATISTICAL RESULT PARAMETERS") {
      ok = g.next() && onresp_decode(g.line, {{nullptr, &g.s.stat_parameter}});
      if (!ok) g.fail(kInputError);
    } else if (key == "VESSEL MOTION STORAGE") {
      ok = onresp_vessel_storage(g);
    } else if (key == "ANIMATION TIME WINDOW") {
      ok = onresp_time_window(g);
    } else if (key == "ANIMATION FILE") {
      ok = onresp_animation_file(g);
    } else if (key == "ANIMATION EXTENT") {
      ok = onresp_extent(g);
    } else if (key == "VESSEL GEOMETRY") {
      ok = onresp_vessel_geometry(g);
    } else if (key == "END VELKOR RESULT PROCESSING") {
      return true;
    }
    if (!ok) return false;
  }
}

// What follows from the group for the lists and the animation names.
void onresp_derive_settings(CoupledHostSettings& s, const CoupledHostModel& model) {
  s.element_kinds.assign(std::max(model.NEL, 0), 0);
  // An element outside any segment keeps kind 0; the others take the first word of their segment's
  // record of NI words.
  for (int e = 0; e < model.NEL; ++e) {
    const int seg = model.IASNC[e];
    if (seg > 0) s.element_kinds[e] = model.IASEDA[static_cast<std::size_t>(seg - 1) * model.NI];
  }
  if (!s.stat_elements.empty() || !s.stat_nodes.empty()) {
    s.level_mode = 3;
    // Without a positive parameter from the input the ramp is 100.
    s.ramp = s.stat_parameter > 0 ? s.stat_parameter : 100;
  } else {
    s.level_mode = 0;
  }
  if (s.window && !s.file_named) {
    s.anim_file = "animation.vtf";
    s.anim_title = "Animation from Tendra";
  }
}

// The wave records of the work array for the sea surface.
SeaSurfaceData onresp_sea(const ArrayViews& v) {
  SeaSurfaceData sea;
  sea.regular = v.reals(134);
  sea.depth60 = v.reals(60);
  sea.systems = v.ints(116);
  sea.series = v.ints(117);
  sea.angles = v.reals(119);
  sea.spectrum = v.reals(120);
  const auto amp = v.reals(125);
  // The array holds real and imaginary parts in turn, the layout the standard guarantees for
  // std::complex, so 200 reals are seen as 100 amplitudes without a copy.
  sea.amplitudes = std::span<const std::complex<float>>(
      reinterpret_cast<const std::complex<float>*>(amp.data()), amp.size() / 2);
  const auto constants = v.reals(130);
  // A shorter array leaves g at its default.
  if (constants.size() >= 5) sea.g = constants[4];
  return sea;
}

// Words count from 1; an array too short for the word gives 0.
int onresp_word(const ArrayViews& v, int array, int word) {
  const auto a = v.ints(array);
  return static_cast<int>(a.size()) >= word ? a[word - 1] : 0;
}

// The first call: the group, the series files and the sea surface; false
// after a failure.
bool onresp_first_call(OnrespState& st, const ArrayViews& v, const CoupledHostModel& model, float T,
                       float DT, int IKEYU, int ISERU, int unit, int& IERR) {
  onresp_read_group(st.s, model, onresp_word(v, 15, 15), onresp_word(v, 132, 10), T, DT, INSPAR(1),
                    unit, IERR);
  // State 1 means that the input has no such group: this is a success, and nothing is opened.
  if (IERR != 0 || st.s.group_state == 1) return IERR == 0;
  st.vessels = onresp_word(v, 15, 77);
  st.bodies = onresp_word(v, 15, 71);
  // Vessel storage that was asked for is dropped when the model has neither vessels nor bodies, so
  // no files are opened for it.
  if (st.vessels <= 0 && st.bodies <= 0) st.s.vessel_storage = false;
  if (st.s.vessel_storage) {
    vmt_open_files(st.s.prefix, st.s.series_form, std::max(st.vessels, 0), std::max(st.bodies, 0),
                   IKEYU, ISERU);
  }
  // Done after the whole group has been read, since window and extent may come in either order and
  // the grid needs both.
  if (st.s.window) {
    sea_surface_grid(onresp_sea(v), st.s.xmin, st.s.xmax, st.s.nx, st.s.ymin, st.s.ymax, st.s.ny,
                     st.s.t1, st.s.t2, DT, st.s.n, st.s.frames, st.grid, st.depth, unit);
  }
  return true;
}

}  // namespace

void ELSEG(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
           std::span<const std::int32_t> IASNC, int NI, int ILINE, int ISEG, int NLINES, int& FIRST,
           int& LAST, int& IERR, int MUNIT) {
  if (ILINE < 1 || ILINE > NLINES) {
    IERR = -1;
    ERRRTN("ELSEG", 7000, MUNIT, IERR);
    unit_write_empty(MUNIT, 1);
    unit_write(MUNIT, "       Impossible line number specification");
    unit_write(MUNIT, Line().X(7).A("Number of lines       : ").I(NLINES, 5).str());
    unit_write(MUNIT, Line().X(7).A("Specified Line number : ").I(ILINE, 5).str());
    return;
  }
  const int e1 = LINFEM[2 * (ILINE - 1)], e2 = LINFEM[2 * (ILINE - 1) + 1];
  // The end elements of a line can lie outside any segment, with a number of 0 or less; the
  // neighbour towards the middle of the line then supplies the segment.
  int a = IASNC[e1 - 1], b = IASNC[e2 - 1];
  if (a <= 0) a = IASNC[e1];
  if (b <= 0) b = IASNC[e2 - 2];
  const int nseg = b - a + 1;
  if (ISEG < 1 || ISEG > nseg) {
    IERR = -1;
    ERRRTN("ELSEG", 7010, MUNIT, IERR);
    unit_write_empty(MUNIT, 1);
    unit_write(MUNIT, "       Impossible segment number specification");
    unit_write(MUNIT, Line().X(7).A("Line number                 : ").I(ILINE, 5).str());
    unit_write(MUNIT, Line().X(7).A("Number of segments  in line : ").I(nseg, 5).str());
    unit_write(MUNIT, Line().X(7).A("Specified segment number    : ").I(ISEG, 5).str());
    return;
  }
  // Segments count from 1 both in the table and within the line: with a = 4, segment 2 of the line
  // is record 5, starting at word 4 * NI. Its second and third words are the first and last
  // element.
  const std::size_t at = static_cast<std::size_t>(a + ISEG - 2) * NI;
  FIRST = IASEDA[at + 1];
  LAST = IASEDA[at + 2];
  IERR = 0;
}

void onresp_read_group(CoupledHostSettings& S, const CoupledHostModel& model, int NLINES,
                       int LAST_STEP, float T, float DT, int IUNIT, int unit, int& IERR) {
  S = CoupledHostSettings{};
  IERR = 0;
  // The search starts at the top of the input, wherever earlier readers left it.
  unit_rewind(IUNIT);
  std::string line;
  for (;;) {
    int ierr = 0;
    RECOLIN(line, S.line_counter, IUNIT, ierr, -1);
    if (ierr != 0) {
      // No group is not an error: IERR stays 0 and ONRESP leaves early from then on.
      S.group_state = 1;
      return;
    }
    std::string key = line;
    UPCASN(key, static_cast<int>(key.size()));
    key = onresp_trimmed(key);
    if (key == "START VELKOR RESULT PROCESSING") {
      // From here the counter runs from the start of the group.
      S.line_counter = 0;
      // Must be set before the keywords are read, because the statistical lists check their line
      // numbers against it through ELSEG.
      S.nlines = NLINES;
      S.last_step = LAST_STEP;
      OnrespGroupRead g{S, model, T, DT, IUNIT, unit, {}};
      if (!onresp_keywords(g)) {
        IERR = -1;
        return;
      }
      break;
    }
    // The standard form has no data lines; the defaults go straight on to the derived settings.
    if (key == "VELKOR STANDARD RESULT PROCESSING") break;
  }
  onresp_derive_settings(S, model);
}

void ONRESP(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB, float DT, float T,
            std::span<const double> COODEF, std::span<const double> COORD,
            std::span<const double> ELRES, std::span<const double> DELRES, int NNOD, int NEL,
            int NCOMP, int ITDMET, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, int NI, std::span<const float> RASEDA, int NR,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISTWIN,
            int ISEWIN, int IMOM, int ISHEAR, int ICURV, int ICONT, int ILAST, int IKEYU, int ISERU,
            int unit, int& IERR) {
  (void)IPTAB;
  OnrespState& st = onresp_state();
  CoupledHostSettings& s = st.s;
  const ArrayViews v(IWA);
  const int first_call = st.calls++;
  if (first_call == 0) {
    // Views of the caller's arrays, needed only while the group is read; what later calls use is
    // copied into the settings.
    const CoupledHostModel model{v.ints(51), IASNC, IASEDA, MNPC, MPMNPC, NI, NEL};
    if (!onresp_first_call(st, v, model, T, DT, IKEYU, ISERU, unit, IERR)) return;
  }
  // Nothing is left to do after the run's last step (the time loop's
  // closing pass comes after it).
  if (s.group_state == 1 || st.finished) return;
  // A statistics window that closed before the last step still leaves its
  // two files, without a step added.
  const bool statistics = ISTWIN == 1 || static_cast<float>(s.last_step) * DT < T;
  if (statistics) {
    // A group reads result components up to 6 (moments), 12 (curvatures)
    // or 16 (shear forces): one the element results do not hold stays off.
    const std::size_t values = static_cast<std::size_t>(std::max(NCOMP, 0)) * std::max(NEL, 0);
    if (ELRES.size() < values || DELRES.size() < values || NCOMP < 1 ||
        COODEF.size() < 3 * static_cast<std::size_t>(std::max(NNOD, 0))) {
      IERR = -1;
      return onresp_message(unit, "Static or current results missing for the statistics");
    }
    ENVSTAT(COODEF, COORD, ELRES, DELRES, NNOD, NEL, NCOMP, ITDMET, MNPC, MPMNPC, s.ramp,
            s.level_mode, NCOMP >= 6 ? IMOM : 0, NCOMP >= 16 ? ISHEAR : 0, NCOMP >= 12 ? ICURV : 0,
            static_cast<int>(s.stat_nodes.size()), s.stat_nodes,
            static_cast<int>(s.stat_elements.size()), s.stat_elements, ICONT, ILAST,
            s.element_kinds, DT, IKEYU, unit, IERR);
    if (IERR != 0) return onresp_message(unit, "");
  } else if (ILAST >= 2) {
    envstat_finish(DT, IKEYU);
  }
  // Set after the statistics have used the lists. The rest of this call still handles the vessel
  // motion and the animation of the last step; later calls return near the top.
  if (ILAST >= 2) {
    s.element_kinds = {};
    s.stat_nodes = {};
    s.stat_elements = {};
    st.finished = true;
  }
  if (s.vessel_storage && ISEWIN == 1) {
    VMTOFILE(v.dbls(226), T, std::max(st.bodies, 0), std::max(st.vessels, 0), s.series_form, ISERU,
             unit, IERR);
    if (IERR != 0) return onresp_message(unit, "");
  }
  if (s.window && s.t1 <= T && T <= s.t2) {
    ++s.in_interval;
    // With n = 5 frames fall on the in-window steps 1, 6, 11 and so on, until the planned number
    // is reached.
    if (s.in_interval == s.n && s.frame <= s.frames) {
      AnimationInput in;
      in.file = s.anim_file;
      in.title = s.anim_title;
      in.m = st.m, in.t = T, in.dt = DT, in.s = s.frames, in.interval = s.n;
      in.L = onresp_word(v, 15, 15), in.NS = onresp_word(v, 15, 1);
      in.LINFEM = v.ints(51), in.UBODY = v.dbls(226);
      in.IASNC = IASNC, in.IASEDA = IASEDA, in.NI = NI, in.RASEDA = RASEDA, in.NR = NR;
      in.X0 = COODEF, in.X = COORD, in.F = DELRES, in.NRF = NCOMP;
      in.MNPC = MNPC, in.MPMNPC = MPMNPC;
      in.Nv = std::max(st.vessels, 0), in.Nb = std::max(st.bodies, 0);
      in.Fv = s.vessel_files, in.Fb = s.body_files, in.files = s.model_files;
      in.x0 = s.xmin, in.x1 = s.xmax, in.y0 = s.ymin, in.y1 = s.ymax, in.nx = s.nx, in.ny = s.ny;
      in.E = st.grid, in.depth = st.depth;
      RESTOANF(in, unit, IERR);
      // RESTOANF may change the two counts in its input, so they are carried over to the next
      // frame.
      s.vessel_files = in.Fv, s.body_files = in.Fb;
      if (IERR != 0) return onresp_message(unit, "");
      ++s.frame;
      s.in_interval = 0;
      // The model file names go along with the first frame only; later frames get an empty list.
      s.model_files = {};
    }
    // Counts every step inside the window, not just the stored ones, so the frames carry the
    // increment numbers 1, 1 + n, 1 + 2n and so on.
    ++st.m;
  }
  if (s.window && s.frame > s.frames) st.grid = {};
  IERR = 0;
}

void onresp_reset() {
  // The statistics and animation modules are reset along with this state, so the three start a new
  // run together.
  onresp_state() = OnrespState{};
  envstat_reset();
  animation_reset();
}

// Refers to the live state: later calls of ONRESP and onresp_reset change what the caller sees.
const CoupledHostSettings& onresp_settings() {
  return onresp_state().s;
}

}  // namespace tendra
