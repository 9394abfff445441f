// Chart routines of the kit: round scales, axes with ticks and numbers,
// grids and curves given in axis values. Axis 1 is X, axis 2 Y; each has a
// place in window units (KGAPOS) and a value range (KGARNG).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command_processor/kit/graphics_kit.h"
#include "command_processor/kit/kit_internal.h"

namespace tendra::gkit {

namespace {

using namespace detail;

constexpr double kTickLength = 0.008;  // window units, pointing into the chart
constexpr double kNumberGap = 0.004;   // between the axis and its numbers
constexpr float kNumberSize = 0.7f;    // tick numbers, relative to the text size
constexpr float kExponentSize = 0.7f;  // the power of the factor, relative to the numbers
// Ticks and grid lines closer than this are thinned to a multiple of the
// step: a chart whose range is common to several keeps its own step, which
// may be far too fine for it.
constexpr double kLeastTickSpacing = 0.02;

struct ChartAxis {
  double p0 = 0.0, p1 = 1.0;
  double v0 = 0.0, v1 = 1.0, step = 1.0;
  int subdivisions = 0;
  int attribute = 0;
  int decimals = 1;
  int exponent = 0;
};

struct ChartState {
  std::array<ChartAxis, 2> axes;
  int selected = 0;
};

ChartState& charts() {
  static ChartState s;
  return s;
}

ChartAxis& axis_of(int axis) {
  return charts().axes[static_cast<std::size_t>(axis == 2 ? 1 : 0)];
}

double to_window(const ChartAxis& a, double v) {
  const double span = a.v1 - a.v0;
  return span == 0.0 ? a.p0 : a.p0 + (v - a.v0) / span * (a.p1 - a.p0);
}

double chart_x(double v) {
  return to_window(axis_of(1), v);
}
double chart_y(double v) {
  return to_window(axis_of(2), v);
}

// Values from v0 to v1 in steps, the ends included within the rounding of
// single-precision ranges.
template <class F>
void for_each_step(double v0, double v1, double step, F f) {
  if (!(step > 0.0) || !std::isfinite(v0) || !std::isfinite(v1) || v1 < v0) return;
  const double n = std::floor((v1 - v0) / step + 1e-4);
  if (n > 1000.0) return;
  for (int i = 0; i <= static_cast<int>(n); ++i) f(v0 + i * step);
}

// The smallest of 1, 2, 5, 10, 20, 50, ... (with `fours` also 4, 40, ...)
// that makes `spacing` times it at least `least`.
int stride_for(double spacing, double least, bool fours = false) {
  spacing = std::fabs(spacing);
  if (!(spacing > 0.0) || !std::isfinite(spacing)) return 1;
  for (int m = 1; m < 1000000; m *= 10)
    for (const int k : {1, 2, 4, 5})
      if ((fours || k != 4) && spacing * k * m >= least * (1.0 - 1e-4)) return k * m;
  return 1000000;
}

// The step between the ticks and grid lines of an axis: its own step, or a
// multiple of it where that would crowd the axis.
double tick_step(const ChartAxis& a) {
  if (!(a.step > 0.0) || a.v1 == a.v0) return a.step;
  const double spacing = a.step / (a.v1 - a.v0) * (a.p1 - a.p0);
  return a.step * stride_for(spacing, kLeastTickSpacing);
}

// The multiples of `step` from v0 to v1; the axis's start itself when its
// step is not thinned, so that a range off the step keeps its ticks.
template <class F>
void for_each_tick(const ChartAxis& a, double step, F f) {
  if (step == a.step) return for_each_step(a.v0, a.v1, step, f);
  if (!(step > 0.0)) return;
  const double first = std::ceil(a.v0 / step - 1e-4) * step;
  for_each_step(first, a.v1, step, f);
}

std::string axis_number(const ChartAxis& a, double v) {
  const double scaled = v / std::pow(10.0, a.exponent);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(a.decimals, 0, 9),
                std::fabs(scaled) < 1e-9 ? 0.0 : scaled);
  return buf;
}

int grid_style(int style) {
  switch (style) {
    case -1:
    case 3:
      return kStyleDotted;
    case 2:
      return kStyleDashed;
    case 4:
      return kStyleDashDot;
    case 5:
      return kStyleLongDash;
    default:
      return kStyleSolid;
  }
}

}  // namespace

namespace detail {

void charts_reset() {
  charts() = ChartState{};
}

}  // namespace detail

void KGSCAL(float dmin, float dmax, int intervals, float& vmin, float& vmax, float& step) {
  double lo = std::min(dmin, dmax), hi = std::max(dmin, dmax);
  if (hi == lo) {
    const double pad = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const double raw = (hi - lo) / std::max(intervals, 1);
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  double s = 10.0 * decade;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * decade >= raw * (1.0 - 1e-6)) {
      s = m * decade;
      break;
    }
  vmin = static_cast<float>(std::floor(lo / s + 1e-6) * s);
  vmax = static_cast<float>(std::ceil(hi / s - 1e-6) * s);
  step = static_cast<float>(s);
}

void KGMNMX(int n, std::span<const float> values, float& vmin, float& vmax) {
  bool any = false;
  float lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < n && i < static_cast<int>(values.size()); ++i) {
    const float v = values[static_cast<std::size_t>(i)];
    if (v >= kUndefined || std::isnan(v)) continue;
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
  }
  if (any) {
    vmin = lo;
    vmax = hi;
  }
}

void KGINQ(std::string_view keyword, int& value) {
  value = keyword.substr(0, 6) == "MXGPTS" ? kMaxChartPoints : 0;
}

void KGAPOS(int axis, float pmin, float pmax) {
  ChartAxis& a = axis_of(axis);
  a.p0 = pmin;
  a.p1 = pmax;
}

void KGARNG(int axis, float vmin, float vmax, float step) {
  ChartAxis& a = axis_of(axis);
  a.v0 = vmin;
  a.v1 = vmax;
  a.step = step;
}

void KGASEL(int axis, int /*mode*/) {
  charts().selected = axis == 2 ? 2 : 1;
}

void KGAXAT(int axis, int attribute) {
  axis_of(axis).attribute = attribute;
}

void KGNUMF(int& exponent, int& decimals, float step) {
  const double s = std::fabs(step);
  ChartAxis& a = axis_of(charts().selected);
  exponent = 0;
  // Large and small values are written as numbers of a few digits times the
  // power of ten of the largest, which the axis draws at its end.
  const double big = std::max(std::fabs(a.v0), std::fabs(a.v1));
  if (s > 0.0 && (big >= 1.0e5 || s < 1.0e-3))
    exponent = static_cast<int>(std::floor(std::log10(big > 0.0 ? big : s) + 1e-9));
  const double scaled = s / std::pow(10.0, exponent);
  decimals = 0;
  if (scaled > 0.0) {
    while (decimals < 6 && std::fabs(scaled * std::pow(10.0, decimals) -
                                     std::round(scaled * std::pow(10.0, decimals))) > 1e-4)
      ++decimals;
  }
  a.exponent = exponent;
  a.decimals = decimals;
}

void KGSUBT(int subdivisions) {
  axis_of(charts().selected).subdivisions = std::max(subdivisions, 0);
}

void KGLINA() {
  const int sel = charts().selected == 2 ? 2 : 1;
  const ChartAxis& a = axis_of(sel);
  const ChartAxis& other = axis_of(sel == 1 ? 2 : 1);
  const double base = other.p0;  // X along the chart bottom, Y along its left
  auto at = [&](double along, double across) {
    return sel == 1 ? std::array<double, 2>{along, across} : std::array<double, 2>{across, along};
  };
  const int style = current_style();
  if (style != kStyleSolid) emit_style(kStyleSolid);
  // Ticks point into the chart and the numbers hang centred from the axis:
  // below the X axis, and left of the Y axis when its texts run downwards.
  // They are smaller than the texts, so that a caption placed under the
  // chart's end clears them.
  std::array<float, 5> text{};
  KTXINQ({}, text);
  const double nw = kNumberSize * text[0], nh = kNumberSize * text[1];
  KTXJUS(0.5f, 1.0f);
  KCHSIZ(static_cast<float>(nw), static_cast<float>(nh));
  auto p = at(a.p0, base);
  emit_move(p[0], p[1]);
  p = at(a.p1, base);
  emit_draw(p[0], p[1]);
  const double step = tick_step(a);
  const int thinned = a.step > 0.0 ? static_cast<int>(std::lround(step / a.step)) : 1;
  // Minor ticks divide the step; a thinned axis keeps one at each of its
  // own steps instead.
  const int parts = thinned > 1 ? thinned : a.subdivisions;
  const double sub = parts > 1 ? step / parts : 0.0;
  std::vector<double> ticks;
  for_each_tick(a, step, [&](double v) { ticks.push_back(v); });
  // Numbers are written at every tick whose number has room beside its
  // neighbours' along the axis, a number's height apart, else at every
  // second, fourth, fifth, ... tick.
  const double turn = (text[2] - (sel == 1 ? 0.0 : 90.0)) * std::acos(-1.0) / 180.0;
  double widest = 0.0;
  for (const double v : ticks) {
    const double len = nw * static_cast<double>(axis_number(a, v).size());
    widest = std::max(widest, std::fabs(std::cos(turn)) * len + std::fabs(std::sin(turn)) * nh);
  }
  const double spacing = a.v1 != a.v0 ? step / (a.v1 - a.v0) * (a.p1 - a.p0) : 0.0;
  const int every = ticks.size() > 1 ? stride_for(spacing, widest + nh, true) : 1;
  for (const double v : ticks) {
    const double w = to_window(a, v);
    auto q = at(w, base);
    emit_move(q[0], q[1]);
    q = at(w, base + kTickLength);
    emit_draw(q[0], q[1]);
    if ((std::llround(v / step) % every + every) % every == 0) {
      q = at(w, base - kNumberGap);
      emit_move(q[0], q[1]);
      // The Y axis's numbers at its ends stay within it, clear of the X
      // axis's numbers at the corner.
      const bool first = v == ticks.front() && std::fabs(w - a.p0) < 1e-4;
      const bool last = v == ticks.back() && std::fabs(w - a.p1) < 1e-4;
      if (sel == 2 && (first || last) && std::fabs(std::cos(turn)) > 0.5) {
        const bool forward = std::cos(turn) > 0.0;
        KTXJUS(first == forward ? 0.0f : 1.0f, 1.0f);
      }
      emit_text_at_current(axis_number(a, v));
      KTXJUS(0.5f, 1.0f);
    }
    if (sub > 0.0)
      for (int k = 1; k < parts && v + k * sub <= a.v1 + 1e-4 * a.step; ++k) {
        const double ws = to_window(a, v + k * sub);
        auto r = at(ws, base);
        emit_move(r[0], r[1]);
        r = at(ws, base + 0.5 * kTickLength);
        emit_draw(r[0], r[1]);
      }
  }
  // The factor of scaled numbers, "x10" and its power raised after it,
  // upright: right of the X axis's end beside its numbers, above the Y
  // axis's end left of the chart.
  if (a.exponent != 0) {
    const std::string power = std::to_string(a.exponent);
    const double ew = kExponentSize * nw, eh = kExponentSize * nh;
    const double length = 3.0 * nw + ew * static_cast<double>(power.size());
    double x = 0.0, y = 0.0;  // the lower left of "x10"
    if (sel == 1) {
      x = a.p1 + 0.5 * nw * static_cast<double>(axis_number(a, a.v1).size()) + nw;
      y = base - kNumberGap - nh;
    } else {
      x = base - kNumberGap - nh - length;
      y = a.p1 + 0.5 * nh;
    }
    KCHANG(0.0f);
    KTXJUS(0.0f, 0.0f);
    emit_move(x, y);
    emit_text_at_current("x10");
    KCHSIZ(static_cast<float>(ew), static_cast<float>(eh));
    emit_move(x + 3.0 * nw, y + 0.6 * nh);
    emit_text_at_current(power);
    KCHANG(text[2]);
  }
  KTXJUS(text[3], text[4]);
  KCHSIZ(text[0], text[1]);
  if (style != kStyleSolid) emit_style(style);
}

void KGLOGR(float& vmin, float& vmax) {
  vmin = vmin > 0.0f ? std::pow(10.0f, std::floor(std::log10(vmin))) : 1.0f;
  vmax = vmax > vmin ? std::pow(10.0f, std::ceil(std::log10(vmax))) : vmin * 10.0f;
}

void KGLOGA() {
  // Its numbers are drawn as they are, without a factor of an earlier axis.
  axis_of(charts().selected).exponent = 0;
  KGLINA();
}

void KGLING(int parts, int style) {
  const int sel = charts().selected == 2 ? 2 : 1;
  const ChartAxis& a = axis_of(sel);
  const ChartAxis& other = axis_of(sel == 1 ? 2 : 1);
  const int before = current_style();
  emit_style(grid_style(style));
  const double major = tick_step(a);
  const double step = major / std::max(parts, 1);
  const auto lines = [&](double v) {
    const double w = to_window(a, v);
    if (sel == 1) {
      emit_move(w, other.p0);
      emit_draw(w, other.p1);
    } else {
      emit_move(other.p0, w);
      emit_draw(other.p1, w);
    }
  };
  if (major == a.step)
    for_each_step(a.v0, a.v1, step, lines);
  else
    for_each_tick(a, step, lines);
  emit_style(before);
}

void KGLOGG(int per_decade, int style) {
  KGLING(per_decade, style);
}

void KGPLOT(float x, float y, int pen) {
  if (x >= kUndefined || y >= kUndefined) return;
  pen > 0 ? emit_draw(chart_x(x), chart_y(y)) : emit_move(chart_x(x), chart_y(y));
}

void KGPLIN(int n, std::span<const float> x, std::span<const float> y, int pen) {
  const int m = std::min<int>(n, static_cast<int>(std::min(x.size(), y.size())));
  const int before = current_style();
  const int style = pen == 4 ? kStyleDashed : before;
  if (style != before) emit_style(style);
  bool lifted = true;
  for (int i = 0; i < m; ++i) {
    const float xv = x[static_cast<std::size_t>(i)], yv = y[static_cast<std::size_t>(i)];
    if (xv >= kUndefined || yv >= kUndefined) {
      lifted = true;
      continue;
    }
    lifted ? emit_move(chart_x(xv), chart_y(yv)) : emit_draw(chart_x(xv), chart_y(yv));
    lifted = false;
  }
  if (style != before) emit_style(before);
}

void KGSYMB(int n, std::span<const float> x, std::span<const float> y, int symbol) {
  const int m = std::min<int>(n, static_cast<int>(std::min(x.size(), y.size())));
  for (int i = 0; i < m; ++i) {
    const float xv = x[static_cast<std::size_t>(i)], yv = y[static_cast<std::size_t>(i)];
    if (xv >= kUndefined || yv >= kUndefined) continue;
    emit_move(chart_x(xv), chart_y(yv));
    emit_mark_at_current(symbol);
  }
}

void KGINTW(int value, int /*style*/) {
  emit_text_at_current(std::to_string(value));
}

}  // namespace tendra::gkit
