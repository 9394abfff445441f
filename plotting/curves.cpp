/*
 * Draws a plot's curves and, apart from them, its marks and numbers, each into a kit segment of
 * its own. The four plot routines share one scheme: they decode the control block into
 * CurvePlotWords, lay out the curves or sets in a plan vector with start positions and point
 * counts, and open the segment only if the whole plan fits the stored values. The drawing loops
 * then walk the plan in order and index the arrays without further checks, so whatever they read
 * must have been checked while planning. In 2-D the chart axes are set before the curves of each
 * chart, since the kit draws through the axes in force.
 */
#include "plotting/curves.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"

namespace tendra::zindel {

namespace {

constexpr int kChartAxisX = 1;
constexpr int kChartAxisY = 2;
// Colours of an animated main curve: the group being shown and the one
// before it.
constexpr int kAnimationCurrentColour = 1;
constexpr int kAnimationPreviousColour = 4;
constexpr int kSetMarkSymbol = 2;
// The 2-D point marks go through KGSYMB with this symbol, the 3-D ones through KMARK with the
// next; set marks use the same number in both.
constexpr int kPointMarkSymbol = 7;
constexpr int kPointMarker3d = 4;
constexpr int kSetNumberStyle = 2;
constexpr int kPointNumberStyle = 3;
// Characters of a text block that the snapshot search looks at.
constexpr std::size_t kSnapshotTextMax = 1636;

// The control-block words the curve routines read.
struct CurvePlotWords {
  int plot_type, storage, x_sets, x_values, y_sets, y_values, z_sets, z_values, sets;
  int grouping;  // curves per group, at least 1
  int set_numbering, point_marking, numbering, numbering_code;
};

// Word numbers count from 1, and a word beyond the end of a short block reads as 0. The braces
// fill the structure by position, so the list must keep the order of its fields. Word 14 is raised
// to at least 1 because main_curves_plan divides by it.
CurvePlotWords curve_plot_words(std::span<const std::int32_t> ipcom) {
  auto word = [&](int n) {
    return static_cast<std::size_t>(n) <= ipcom.size() ? ipcom[static_cast<std::size_t>(n - 1)] : 0;
  };
  return {word(1),  word(2),  word(3),  word(4),  word(6),  word(7),  word(9),
          word(10), word(12), std::max(word(14), 1), word(22), word(23), word(24), word(25)};
}

// Values per set by whole-number division: 100 values in 3 sets give 33, and the odd one is not
// drawn. Zero sets give 0 instead of a division by zero.
int curve_share(int values, int sets) {
  return sets != 0 ? values / sets : 0;
}

// A unit below 1 writes nothing. The plot routines reject such a unit as well, so in that case
// their warning is silent.
void curve_line(int lunto, const std::string& text) {
  if (lunto >= 1) unit_write(lunto, text);
}

// The warning on runs out of range of one routine with its list of values.
void curve_warning(int lunto, const char* routine,
                   std::initializer_list<std::pair<const char*, int>> values) {
  curve_line(lunto, "");
  curve_line(lunto, std::string("*   WARNING IN RETURN FROM ROUTINE -") + routine + "- ");
  curve_line(lunto, "");
  curve_line(lunto, "    RUN SPECIFICATIONS OUT OF RANGE       ");
  curve_line(lunto, "");
  for (const auto& [name, value] : values) {
    std::string n(name);
    // Names are padded to six characters so that the values line up.
    n.resize(6, ' ');
    curve_line(lunto, "    VALUE OF -" + n + "- ........... =" + fmt_i(value, 3));
  }
}

// Whether points first .. first+n-1 (from 1) lie within the first `end`
// stored values.
bool curve_points_stored(int first, int n, std::int64_t end) {
  // An empty run fits anywhere, a negative count nowhere. The sum is taken in 64 bits so that a
  // large count cannot overflow. With 100 stored values, a run of 20 from 81 ends at 100 and fits;
  // from 82 it ends at 101 and does not.
  if (n < 0) return false;
  return n == 0 || (first >= 1 && static_cast<std::int64_t>(first) + n - 1 <= end);
}

// The control block may declare more values than the span holds, or fewer; the smaller of the two
// is the limit. A negative declaration leaves room for empty runs only.
std::int64_t curve_stored_end(int declared, std::size_t held) {
  return std::min<std::int64_t>(declared, static_cast<std::int64_t>(held));
}

// Chart and word both count from 1: chart 2, word 3 is index 6 + 3 - 1 = 8. A box missing from the
// array reads as zeros.
float chart_box_value(std::span<const float> boxes, int chart, int word) {
  const std::size_t i = static_cast<std::size_t>(6 * (chart - 1) + word - 1);
  return i < boxes.size() ? boxes[i] : 0.0f;
}

float chart_limit(std::span<const float> values, int chart) {
  const std::size_t i = static_cast<std::size_t>(chart - 1);
  return i < values.size() ? values[i] : 0.0f;
}

// Places both chart axes on chart window k and gives them its limits.
void chart_axes_set(int k, std::span<const float> wnc, std::span<const float> xmin,
                    std::span<const float> xmax, std::span<const float> xstep,
                    std::span<const float> ymin, std::span<const float> ymax,
                    std::span<const float> ystep) {
  // Only the first four reals of the box count here; the z pair is not used in a 2-D chart.
  gkit::KGAPOS(kChartAxisX, chart_box_value(wnc, k, 1), chart_box_value(wnc, k, 2));
  gkit::KGAPOS(kChartAxisY, chart_box_value(wnc, k, 3), chart_box_value(wnc, k, 4));
  gkit::KGARNG(kChartAxisX, chart_limit(xmin, k), chart_limit(xmax, k), chart_limit(xstep, k));
  gkit::KGARNG(kChartAxisY, chart_limit(ymin, k), chart_limit(ymax, k), chart_limit(ystep, k));
}

// One curve of a 2-D main curve: its chart, group, start positions (from 1),
// points and pen code.
struct MainCurve {
  int chart, group, ix, iy, n, pen;
};

// The curves of a 2-D plot in drawing order; false when one would run past
// the stored values or the points-per-set array.
bool main_curves_plan(const CurvePlotWords& w, int ncs, int nox, int noy,
                      std::span<const std::int32_t> npts, std::int64_t x_end, std::int64_t y_end,
                      std::vector<MainCurve>& plan) {
  const int g_count = w.grouping;
  // The positions and the curve counter s run on over the charts and are not reset at a new one,
  // so NPTS needs one entry per curve of the whole plot.
  int ix = 1, iy = 1, s = 0;
  for (int k = 1; k <= ncs; ++k) {
    // Only plot type 1 puts several groups in a chart. Sets left over after the division are not
    // drawn: 7 sets in groups of 2 make 3 groups.
    const int groups = w.plot_type == 1 ? w.sets / g_count : 1;
    for (int g = 1; g <= groups; ++g) {
      for (int c = 1; c <= g_count; ++c) {
        int nx = nox, ny = noy;
        if (w.storage == 2) {
          ++s;
          if (static_cast<std::size_t>(s) > npts.size()) return false;
          nx = ny = npts[static_cast<std::size_t>(s - 1)];
        }
        if (!curve_points_stored(ix, nx, x_end) || !curve_points_stored(iy, nx, y_end))
          return false;
        // A family of three Y sets shows its second group dashed.
        const int pen = w.plot_type == 1 && w.y_sets == 3 && w.storage == 1 && g == 2 ? 4 : 1;
        plan.push_back({k, g, ix, iy, nx, pen});
        // A single X set serves every curve, so its position stays at 1. With one X set and three
        // Y sets of 50 points, ix stays 1 while iy goes 1, 51, 101.
        if (w.x_sets != 1) ix += nx;
        if (w.y_sets != 1) iy += ny;
      }
    }
  }
  return true;
}

// One set of the additional information: its chart, set counter S, start
// positions and points.
struct InfoSet {
  int chart, s, ix, iy, iz, n;
};

// The sets of a plot in drawing order. False when a set would run past
// the stored values or any array it needs (points per set, set numbers,
// marks, stored numbers).
bool info_sets_plan(const CurvePlotWords& w, int ncs, int per_set, bool three_d,
                    std::span<const std::int32_t> npts, std::span<const std::int32_t> isetno,
                    std::span<const std::int32_t> mark, std::span<const std::int32_t> numb,
                    std::int64_t x_end, std::int64_t y_end, std::int64_t z_end,
                    std::vector<InfoSet>& plan) {
  int ix = 1, iy = 1, iz = 1, s = 0;
  std::int64_t points = 0;
  // With any other storage type every set starts at position 1, whatever the number of sets.
  const bool moves = w.storage == 1 || w.storage == 2;
  for (int k = 1; k <= ncs; ++k) {
    const int sets = three_d || w.plot_type == 1 ? w.sets : 1;
    for (int i = 1; i <= sets; ++i) {
      ++s;
      int n = per_set;
      if (w.storage == 2) {
        if (static_cast<std::size_t>(s) > npts.size()) return false;
        n = npts[static_cast<std::size_t>(s - 1)];
      }
      if (!curve_points_stored(ix, n, x_end) || !curve_points_stored(iy, n, y_end) ||
          (three_d && !curve_points_stored(iz, n, z_end)))
        return false;
      // Set numbers are taken from the array for codes 3 and -3 only; for 2 and -2 the counter s
      // itself is written. This check is what lets set_number_of index without one.
      if (std::abs(w.set_numbering) == 3 && static_cast<std::size_t>(s) > isetno.size())
        return false;
      points += n;
      if (w.point_marking == -1) {
        // 2-D counts points over the plot, 3-D takes their place in X.
        const std::int64_t last = three_d ? static_cast<std::int64_t>(ix) + n - 1 : points;
        if (n > 0 && last > static_cast<std::int64_t>(mark.size())) return false;
      }
      // Stored numbers are taken one per point over the whole plot, so the running total must fit,
      // not just the points of this set.
      if (w.numbering == 2 && w.numbering_code == 0 &&
          points > static_cast<std::int64_t>(numb.size()))
        return false;
      plan.push_back({k, s, ix, iy, iz, n});
      if (moves) {
        if (w.x_sets != 1) ix += n;
        if (w.y_sets != 1) iy += n;
        if (three_d && w.z_sets != 1) iz += n;
      }
    }
  }
  return true;
}

// Counters of the point and element numbers, running over the plot.
struct NumberCount {
  // The count carries over from one set to the next, so the spacing of the numbers does not start
  // afresh at a new set.
  int count = 0;        // C: points or elements since the last number written
  int plot_points = 0;  // P'
  int plot_elements = 0;
};

// Numbers at point j (from 1) of a set, the pen standing on the point.
// Element numbers stand at the midpoint of an element and the point before
// it; move_mid(j) puts the pen there.
template <class MoveMid>
void number_at_point(const CurvePlotWords& w, int j, std::span<const std::int32_t> numb,
                     NumberCount& c, MoveMid move_mid) {
  ++c.plot_points;
  // The size of the code is the spacing, its sign the way of counting: positive numbers within the
  // set, negative over the plot. With sets of 25 points and code 10, numbers fall on points 10 and
  // 20 and then on point 5 of the second set, written as 5; with code -10 that last one is written
  // as 30.
  const int every = std::abs(w.numbering_code);
  if (w.numbering == 1) {
    if (w.numbering_code == 0) {
      gkit::KGINTW(j, kPointNumberStyle);
      return;
    }
    if (++c.count < every) return;
    gkit::KGINTW(w.numbering_code > 0 ? j : c.plot_points, kPointNumberStyle);
    c.count = 0;
  } else if (w.numbering == 2) {
    if (w.numbering_code == 0) {
      gkit::KGINTW(numb[static_cast<std::size_t>(c.plot_points - 1)], kPointNumberStyle);
      return;
    }
    // Element j - 1 joins points j - 1 and j, so the first point of a set completes none. This
    // also guarantees that move_mid finds a point before j.
    if (j < 2) return;
    ++c.plot_elements;
    if (++c.count < every) return;
    // The pen is left at the midpoint; the callers move it to the next point before they call
    // again.
    move_mid(j);
    gkit::KGINTW(w.numbering_code > 0 ? j - 1 : c.plot_elements, kPointNumberStyle);
    c.count = 0;
  }
}

// For set numbering the value that asks for nothing is 1, not 0 as for the other two words. A
// block too short to hold word 22 therefore counts as asking.
bool info_asked(const CurvePlotWords& w) {
  return w.point_marking != 0 || w.numbering != 0 || w.set_numbering != 1;
}

int set_number_of(const CurvePlotWords& w, int s, std::span<const std::int32_t> isetno) {
  return std::abs(w.set_numbering) == 2 ? s : isetno[static_cast<std::size_t>(s - 1)];
}

// The function lives in a local static, so it is built on first use. While it is empty, PAUSEC
// really sleeps.
std::function<void(int)>& pause_function() {
  static std::function<void(int)> pause;
  return pause;
}

}  // namespace

void set_pause_function(std::function<void(int)> pause) {
  pause_function() = std::move(pause);
}

void reset_pause_function() {
  pause_function() = nullptr;
}

void PAUSEC(float T) {
  // T is in seconds, rounded to whole milliseconds: 0.25 gives 250. A pause function is called
  // even for zero or negative times, whereas the sleep is skipped for them.
  const long ms = std::lround(1000.0 * static_cast<double>(T));
  if (pause_function()) {
    pause_function()(static_cast<int>(ms));
    return;
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CRVRUN(std::span<const float> X, std::span<const float> Y, int N, int IPEN) {
  int most = 0;
  gkit::KGINQ("MXGPTS", most);
  // A limit of at least 1 keeps the loop below moving forward even if the inquiry yields 0. With a
  // limit of 100, 250 points go out as runs of 100, 100 and 50.
  most = std::max(most, 1);
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(N, 0)), X.size(), Y.size()});
  // Each run starts with a move: the kit's polyline begins that way.
  for (std::size_t first = 0; first < n; first += static_cast<std::size_t>(most)) {
    const std::size_t len = std::min(n - first, static_cast<std::size_t>(most));
    gkit::KGPLIN(static_cast<int>(len), X.subspan(first, len), Y.subspan(first, len), IPEN);
  }
}

void CRVCOL(std::span<const float> X, std::span<const float> Y, int ICOL, int N) {
  gkit::KCOLSL(ICOL);
  CRVRUN(X, Y, N, 1);
  gkit::KMODE(0);
}

float SNPSTP(std::span<const std::int32_t> TEXT, int NW) {
  // A negative NW counts as 0, and one larger than the block is cut to the words present.
  const std::size_t words = std::min<std::size_t>(static_cast<std::size_t>(std::max(NW, 0)), TEXT.size());
  std::string text = unpack_text(TEXT.first(words));
  if (text.size() > kSnapshotTextMax) text.resize(kSnapshotTextMax);
  std::size_t from = 0;
  while (true) {
    const std::size_t dt = text.find("DT", from);
    if (dt == std::string::npos) return 0.0f;
    const std::size_t colon = text.find(':', dt + 2);
    if (colon == std::string::npos) return 0.0f;
    from = colon + 1;
    // Only blanks may stand between DT and the colon: "DT  :" is taken, "DTMAX:" is passed over
    // and the search goes on behind that colon.
    if (text.find_first_not_of(' ', dt + 2) < colon) continue;
    const std::size_t start = text.find_first_not_of(' ', colon + 1);
    if (start == std::string::npos) return 0.0f;  // a blank field reads as 0
    std::string number = text.substr(start, text.find(' ', start) - start);
    // A closing "*." directly after the number is not part of it. A field with any other character
    // than digits and points, a sign or an exponent included, is passed over.
    if (number.ends_with("*.")) number.resize(number.size() - 2);
    if (number.find_first_not_of("0123456789.") != std::string::npos) continue;
    // F6.4: six characters; without a point the last four are decimals.
    number.resize(std::min<std::size_t>(number.size(), 6));
    if (number.empty()) return 0.0f;
    if (std::count(number.begin(), number.end(), '.') > 1) continue;
    const bool point = number.find('.') != std::string::npos;
    if (number == ".") return 0.0f;
    const double value = std::strtod(number.c_str(), nullptr);
    // "0.05" is read as 0.05, while "25" has no point and becomes 25 / 10000 = 0.0025. A longer
    // field such as "0.12345" has already been cut to "0.1234".
    return static_cast<float>(point ? value : value / 10000.0);
  }
}

void PLT2DC(int IDENT, int ICOLOR, int NCS, std::span<const float> X, std::span<const float> Y,
            std::span<const float> WNC, std::span<const float> XMIN, std::span<const float> XMAX,
            std::span<const float> XSTEP, std::span<const float> YMIN,
            std::span<const float> YMAX, std::span<const float> YSTEP,
            std::span<const std::int32_t> NPTS, float T, std::span<const std::int32_t> IPCOM,
            bool ANIM, int LUNTO, int& IERR) {
  IERR = 0;
  const CurvePlotWords w = curve_plot_words(IPCOM);
  int nox = 0, noy = 0;
  if (w.storage == 1) {
    // A curve of a grouped plot joins G sets.
    nox = curve_share(w.x_values, w.x_sets) * w.grouping;
    noy = curve_share(w.y_values, w.y_sets) * w.grouping;
  } else if (w.storage != 2) {
    // Outside storage types 1 and 2 a curve takes all the values declared for its axis.
    nox = w.x_values;
    noy = w.y_values;
  }
  std::vector<MainCurve> plan;
  // The X and Y counts must agree except for storage type 2, where NPTS gives one count for both.
  // The plan is complete before KSGOPN, so a refused plot leaves no segment open.
  const bool legal = w.plot_type <= 3 && IDENT >= 1 && NCS >= 1 && NCS <= 3 && LUNTO >= 1 &&
                     (w.storage == 2 || nox == noy);
  if (!legal || !main_curves_plan(w, NCS, nox, noy, NPTS, curve_stored_end(w.x_values, X.size()),
                                  curve_stored_end(w.y_values, Y.size()), plan)) {
    IERR = 1;
    curve_warning(LUNTO, "PLT2DC",
                  {{"IPLTTY", w.plot_type}, {"IDENT", IDENT}, {"NOCRV", NCS}, {"LUNTO", LUNTO},
                   {"NOXPS", nox}, {"NOYPS", noy}, {"MSTYPE", w.storage}, {"NOXSET", w.x_sets},
                   {"NOXVAL", w.x_values}, {"NOYSET", w.y_sets}, {"NOYVAL", w.y_values}});
    return;
  }
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  auto curve = [&](const MainCurve& c, int colour) {
    const auto xs = X.subspan(static_cast<std::size_t>(c.ix - 1), static_cast<std::size_t>(c.n));
    const auto ys = Y.subspan(static_cast<std::size_t>(c.iy - 1), static_cast<std::size_t>(c.n));
    // Colour 0 stands for the segment's own colour with the planned pen. A coloured curve goes
    // through CRVCOL, which always draws with pen 1, so the dashed group does not appear dashed in
    // an animation.
    colour == 0 ? CRVRUN(xs, ys, c.n, c.pen) : CRVCOL(xs, ys, colour, c.n);
  };
  std::size_t i = 0;
  std::size_t previous_group = 0;  // where the group before this one starts in the plan
  for (int k = 1; k <= NCS; ++k) {
    chart_axes_set(k, WNC, XMIN, XMAX, XSTEP, YMIN, YMAX, YSTEP);
    while (i < plan.size() && plan[i].chart == k) {
      const std::size_t group_start = i;
      const int g = plan[i].group;
      // The previous group is drawn over in its new colour before the current one, so the current
      // curves end up on top where they cross. Group 1 of a chart has no predecessor there, so the
      // last group of the chart before keeps the current colour.
      if (ANIM && g > 1)
        for (std::size_t p = previous_group; p < group_start; ++p)
          curve(plan[p], kAnimationPreviousColour);
      for (; i < plan.size() && plan[i].chart == k && plan[i].group == g; ++i)
        curve(plan[i], ANIM ? kAnimationCurrentColour : 0);
      if (ANIM) PAUSEC(T);
      previous_group = group_start;
    }
  }
  gkit::KSGCLS();
}

void PLT3DC(int IDENT, int ICOLOR, std::span<const float> X, std::span<const float> Y,
            std::span<const float> Z, std::span<const std::int32_t> NPTS,
            std::span<const std::int32_t> IPCOM, int LUNTO, int& IERR) {
  IERR = 0;
  const CurvePlotWords w = curve_plot_words(IPCOM);
  // One axis without sets makes the plot illegal; the shares are then 0 and serve only the
  // warning.
  const bool counted = w.x_sets != 0 && w.y_sets != 0 && w.z_sets != 0;
  const int nox = counted ? curve_share(w.x_values, w.x_sets) : 0;
  const int noy = counted ? curve_share(w.y_values, w.y_sets) : 0;
  const int noz = counted ? curve_share(w.z_values, w.z_sets) : 0;
  std::vector<InfoSet> plan;
  const bool legal = counted && IDENT >= 1 && nox == noy && noy == noz && LUNTO >= 1;
  // A copy of the control words with set numbers, marks and point numbers switched off. The
  // planner then asks nothing of those arrays, which are passed empty. The values go by position,
  // as in curve_plot_words.
  const CurvePlotWords walk = {4, w.storage, w.x_sets, w.x_values, w.y_sets, w.y_values, w.z_sets,
                               w.z_values, w.sets, 1, 1, 0, 0, 0};
  if (!legal ||
      !info_sets_plan(walk, 1, nox, true, NPTS, {}, {}, {}, curve_stored_end(w.x_values, X.size()),
                      curve_stored_end(w.y_values, Y.size()),
                      curve_stored_end(w.z_values, Z.size()), plan)) {
    IERR = 1;
    curve_warning(LUNTO, "PLT3DC",
                  {{"IDENT", IDENT}, {"LUNTO", LUNTO}, {"NOXPS", nox}, {"NOYPS", noy},
                   {"NOZPS", noz}, {"MSTYPE", w.storage}, {"NOXSET", w.x_sets},
                   {"NOXVAL", w.x_values}, {"NOYSET", w.y_sets}, {"NOYVAL", w.y_values},
                   {"NOZSET", w.z_sets}, {"NOZVAL", w.z_values}});
    return;
  }
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  // The first point of each set is reached with code 0, a move, and the rest with code 1, so that
  // the sets are not joined to each other. An empty set draws nothing.
  for (const InfoSet& s : plan)
    for (int j = 0; j < s.n; ++j)
      gkit::KMOV3(X[static_cast<std::size_t>(s.ix - 1 + j)], Y[static_cast<std::size_t>(s.iy - 1 + j)],
                  Z[static_cast<std::size_t>(s.iz - 1 + j)], j == 0 ? 0 : 1);
  gkit::KSGCLS();
}

void PLTINF(int IDENT, int ICOLOR, int NCS, std::span<const float> WNC, std::span<const float> X,
            std::span<const float> Y, std::span<const float> XMIN, std::span<const float> XMAX,
            std::span<const float> XSTEP, std::span<const float> YMIN,
            std::span<const float> YMAX, std::span<const float> YSTEP,
            std::span<const std::int32_t> ISETNO, std::span<const std::int32_t> MARK,
            std::span<const std::int32_t> NUMB, std::span<const std::int32_t> NPTS,
            std::span<const std::int32_t> IPCOM, int LUNTO, int& IERR) {
  IERR = 0;
  const CurvePlotWords w = curve_plot_words(IPCOM);
  // This test comes before the checks, so a plot that asks for nothing gets 9 without a warning
  // even when its counts are illegal.
  if (!info_asked(w) || NCS == 0) {
    IERR = 9;
    return;
  }
  const int nox = w.x_sets > 0 ? w.x_values / w.x_sets : 0;
  const int noy = w.y_sets > 0 ? w.y_values / w.y_sets : 0;
  std::vector<InfoSet> plan;
  const bool legal = w.x_sets > 0 && w.y_sets > 0 && w.plot_type <= 3 && IDENT >= 1 &&
                     nox == noy && LUNTO >= 1;
  if (!legal || !info_sets_plan(w, NCS, nox, false, NPTS, ISETNO, MARK, NUMB,
                                curve_stored_end(w.x_values, X.size()),
                                curve_stored_end(w.y_values, Y.size()), 0, plan)) {
    curve_warning(LUNTO, "PLTINF",
                  {{"IPLTTY", w.plot_type}, {"IDENT", IDENT}, {"LUNTO", LUNTO}, {"NOXPS", nox},
                   {"NOYPS", noy}, {"MSTYPE", w.storage}, {"NOXSET", w.x_sets},
                   {"NOXVAL", w.x_values}, {"NOYSET", w.y_sets}, {"NOYVAL", w.y_values}});
    return;
  }
  gkit::KMKSIZ(kInfoMarkerSize);
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  // The marking step is set on the two axes just once, before the first set that needs it; KGSYMB
  // is then given each whole set.
  bool attribute_given = false;
  int plot_point = 0;  // P
  NumberCount numbers;
  std::size_t i = 0;
  for (int k = 1; k <= NCS; ++k) {
    chart_axes_set(k, WNC, XMIN, XMAX, XSTEP, YMIN, YMAX, YSTEP);
    for (; i < plan.size() && plan[i].chart == k; ++i) {
      const InfoSet& s = plan[i];
      const auto xs = X.subspan(static_cast<std::size_t>(s.ix - 1), static_cast<std::size_t>(s.n));
      const auto ys = Y.subspan(static_cast<std::size_t>(s.iy - 1), static_cast<std::size_t>(s.n));
      // Zero and negative codes mark only the first point of the set, positive ones the last as
      // well. The pen then returns to the first point so that the number stands there. The test
      // for an empty set is needed because xs[0] and last(1) require a point.
      if (w.set_numbering != 1 && s.n > 0) {
        gkit::KGSYMB(1, xs, ys, kSetMarkSymbol);
        if (w.set_numbering > 0) gkit::KGSYMB(1, xs.last(1), ys.last(1), kSetMarkSymbol);
        gkit::KGPLOT(xs[0], ys[0], 0);
        const int code = std::abs(w.set_numbering);
        if (code == 2 || code == 3) gkit::KGINTW(set_number_of(w, s.s, ISETNO), kSetNumberStyle);
      }
      if (w.point_marking == -1) {
        for (int j = 0; j < s.n; ++j) {
          ++plot_point;
          // The flags are counted over the whole plot: with sets of 10 points, point 3 of the
          // second set uses the 13th flag.
          if (MARK[static_cast<std::size_t>(plot_point - 1)] == 1)
            gkit::KGSYMB(1, xs.subspan(static_cast<std::size_t>(j)),
                         ys.subspan(static_cast<std::size_t>(j)), kPointMarkSymbol);
        }
      } else if (w.point_marking > 0) {
        if (!attribute_given) {
          gkit::KGAXAT(kChartAxisX, w.point_marking);
          gkit::KGAXAT(kChartAxisY, w.point_marking);
          attribute_given = true;
        }
        gkit::KGSYMB(s.n, xs, ys, kPointMarkSymbol);
      }
      if (w.numbering == 1 || w.numbering == 2) {
        for (int j = 1; j <= s.n; ++j) {
          const auto at = static_cast<std::size_t>(j - 1);
          gkit::KGPLOT(xs[at], ys[at], 0);
          number_at_point(w, j, NUMB, numbers, [&](int e) {
            const auto b = static_cast<std::size_t>(e - 1);
            // Here b is the index of point e and b - 1 that of the point before; x values 2.0 and
            // 3.0 put the number at 2.5.
            gkit::KGPLOT(0.5f * (xs[b - 1] + xs[b]), 0.5f * (ys[b - 1] + ys[b]), 0);
          });
        }
      }
    }
  }
  gkit::KSGCLS();
}

void PLTIN3(int IDENT, int ICOLOR, std::span<const float> X, std::span<const float> Y,
            std::span<const float> Z, std::span<const std::int32_t> ISETNO,
            std::span<const std::int32_t> MARK, std::span<const std::int32_t> NUMB,
            std::span<const std::int32_t> NPTS, std::span<const std::int32_t> IPCOM, int LUNTO,
            int& IERR) {
  IERR = 0;
  const CurvePlotWords w = curve_plot_words(IPCOM);
  if (!info_asked(w)) {
    IERR = 9;
    return;
  }
  const bool counted = w.x_sets != 0 && w.y_sets != 0 && w.z_sets != 0;
  const int nox = counted ? curve_share(w.x_values, w.x_sets) : 0;
  const int noy = counted ? curve_share(w.y_values, w.y_sets) : 0;
  const int noz = counted ? curve_share(w.z_values, w.z_sets) : 0;
  std::vector<InfoSet> plan;
  const bool legal =
      w.plot_type == 4 && counted && IDENT >= 1 && nox == noy && noy == noz && LUNTO >= 1;
  if (!legal ||
      !info_sets_plan(w, 1, nox, true, NPTS, ISETNO, MARK, NUMB,
                      curve_stored_end(w.x_values, X.size()), curve_stored_end(w.y_values, Y.size()),
                      curve_stored_end(w.z_values, Z.size()), plan)) {
    IERR = 1;
    curve_warning(LUNTO, "PLTIN3",
                  {{"IPLTTY", w.plot_type}, {"IDENT", IDENT}, {"LUNTO", LUNTO}, {"NOXPS", nox},
                   {"NOYPS", noy}, {"NOZPS", noz}, {"MSTYPE", w.storage}, {"NOXSET", w.x_sets},
                   {"NOXVAL", w.x_values}, {"NOYSET", w.y_sets}, {"NOYVAL", w.y_values},
                   {"NOZSET", w.z_sets}, {"NOZVAL", w.z_values}});
    return;
  }
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  // Counts points over all sets. With a step of 4 and sets of 10 points, marks fall on points 4
  // and 8 and then on point 2 of the second set, the 12th.
  int marking_count = 0;
  NumberCount numbers;
  for (const InfoSet& s : plan) {
    auto move_to = [&](int j) {  // point j of the set, from 1
      const auto o = static_cast<std::size_t>(j - 1);
      gkit::KMOV3(X[static_cast<std::size_t>(s.ix - 1) + o], Y[static_cast<std::size_t>(s.iy - 1) + o],
                  Z[static_cast<std::size_t>(s.iz - 1) + o], 0);
    };
    if (w.set_numbering != 1 && s.n > 0) {
      move_to(1);
      gkit::KMARK(kSetMarkSymbol);
      if (w.set_numbering > 0) {
        move_to(s.n);
        gkit::KMARK(kSetMarkSymbol);
      }
      move_to(1);
      const int code = std::abs(w.set_numbering);
      if (code == 2 || code == 3) gkit::KGINTW(set_number_of(w, s.s, ISETNO), kSetNumberStyle);
    }
    for (int j = 1; j <= s.n; ++j) {
      move_to(j);
      if (w.point_marking > 0) {
        if (++marking_count % w.point_marking == 0) gkit::KMARK(kPointMarker3d);
      } else if (w.point_marking == -1) {
        // Unlike in 2-D, the flag is found by the point's position in X. Sets that share one X set
        // therefore share its flags too, and info_sets_plan checks the length of MARK in the same
        // way.
        if (MARK[static_cast<std::size_t>(s.ix - 1 + j - 1)] == 1) gkit::KMARK(kPointMarker3d);
      }
      number_at_point(w, j, NUMB, numbers, [&](int e) {
        const auto b = static_cast<std::size_t>(e - 1);
        const auto px = static_cast<std::size_t>(s.ix - 1) + b;
        const auto py = static_cast<std::size_t>(s.iy - 1) + b;
        const auto pz = static_cast<std::size_t>(s.iz - 1) + b;
        gkit::KMOV3(0.5f * (X[px - 1] + X[px]), 0.5f * (Y[py - 1] + Y[py]),
                    0.5f * (Z[pz - 1] + Z[pz]), 0);
      });
    }
  }
  gkit::KSGCLS();
}

}  // namespace tendra::zindel
