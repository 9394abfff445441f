/*
 * Finds data ranges and draws axes and grids for charts through the graphics kit. DRWCS and DRWGRD
 * handle one chart: they check the ranges, place the axes on the box, then draw. DRWCSS and DRWGRS
 * check the shared arguments, open one segment, run the single-chart routine for each chart and
 * close the segment, counting failures instead of stopping at them. The kit keeps the selected
 * axis, character angle and font between calls, so the order of calls matters.
 */
#include "plotting/axes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"

namespace tendra::zindel {

namespace {

constexpr int kAxesAxisX = 1;
constexpr int kAxesAxisY = 2;

// Chart and word both count from 1, with six words to a chart: chart 2, word 3 is element 8. A
// word past the end reads as 0.
float axes_box_value(std::span<const float> boxes, int chart, int word) {
  const std::size_t i = static_cast<std::size_t>(6 * (chart - 1) + word - 1);
  return i < boxes.size() ? boxes[i] : 0.0f;
}

// The six viewport values of a chart (fewer where VPTS ends).
std::span<const float> axes_chart_viewport(std::span<const float> VPTS, int chart) {
  // With 10 values, chart 2 starts at 6 and gets the remaining four; its missing words then read
  // as 0 in axes_box_value.
  const std::size_t at = static_cast<std::size_t>(6 * (chart - 1));
  return at < VPTS.size() ? VPTS.subspan(at, std::min<std::size_t>(6, VPTS.size() - at))
                          : std::span<const float>{};
}

// An array shorter than the chart count yields 0 for the charts beyond it. If both limits are
// missing, minimum and maximum are equal and the range check rejects that chart.
float axes_chart_value(std::span<const float> values, int chart) {
  const std::size_t i = static_cast<std::size_t>(chart - 1);
  return i < values.size() ? values[i] : 0.0f;
}

void axes_line(int lunto, const std::string& text) {
  unit_write(lunto, text);
}

void axes_error_head(int lunto, const char* routine, const char* status, int code) {
  axes_line(lunto, "");
  axes_line(lunto, std::string("*** ERROR IN RETURN FROM ROUTINE -") + routine + "- " + status +
                       fmt_i(code, 4));
}

void axes_legal_line(int lunto, const char* text, int value) {
  axes_line(lunto, std::string(text) + fmt_i(value, 8));
}

// The header and value lines of one axis's range specifiers.
void axes_range_lines(int lunto, char axis, int type, float vmin, float vmax, float step) {
  const std::string a(1, axis);
  axes_line(lunto, " ITYP" + a + "        " + a + "MIN        " + a + "MAX       " + a + "STEP");
  axes_line(lunto,
            " " + fmt_i(type, 5) + fmt_e(vmin, 12, 4) + fmt_e(vmax, 12, 4) + fmt_e(step, 12, 4));
}

// Only a zero step is refused, so a negative one passes. A logarithmic axis (type 1) also needs a
// minimum above zero, since the logarithm does not exist at or below it.
bool axes_range_illegal(int itypx, int itypy, float xmin, float xmax, float xstep, float ymin,
                        float ymax, float ystep) {
  return ymax <= ymin || ystep == 0.0f || xstep == 0.0f || xmax <= xmin ||
         (itypx == 1 && xmin <= 0.0f) || (itypy == 1 && ymin <= 0.0f);
}

void axes_range_report(int lunto, const char* routine, const char* reason, int itypx, int itypy,
                       float xmin, float xmax, float xstep, float ymin, float ymax, float ystep) {
  axes_error_head(lunto, routine, "IERR =", -1);
  axes_line(lunto, reason);
  axes_range_lines(lunto, 'X', itypx, xmin, xmax, xstep);
  axes_line(lunto, "");
  axes_range_lines(lunto, 'Y', itypy, ymin, ymax, ystep);
}

bool axes_type_legal(int type) {
  return type == 0 || type == 1;
}

// 0 is not a legal style, so passing it leaves that axis without a grid.
bool grid_style_legal(int style) {
  return style == -1 || (style >= 1 && style <= 5);
}

// Both axes of a chart placed on its box and given their value ranges.
void axes_place(std::span<const float> vp, float xmin, float xmax, float xstep, float ymin,
                float ymax, float ystep) {
  // Words 1 and 2 of the box place the X axis, words 3 and 4 the Y axis.
  gkit::KGAPOS(kAxesAxisX, axes_box_value(vp, 1, 1), axes_box_value(vp, 1, 2));
  gkit::KGAPOS(kAxesAxisY, axes_box_value(vp, 1, 3), axes_box_value(vp, 1, 4));
  gkit::KGARNG(kAxesAxisX, xmin, xmax, xstep);
  gkit::KGARNG(kAxesAxisY, ymin, ymax, ystep);
}

// The selected axis drawn with ticks and numbers.
void axes_draw_one(int type, float vmin, float vmax, float step, int subdivisions) {
  if (type == 0) {
    int exponent = 0, decimals = 0;
    // The exponent and decimals written back are not used here.
    gkit::KGNUMF(exponent, decimals, step);
    if (subdivisions > 0) gkit::KGSUBT(subdivisions);
    gkit::KGLINA();
  } else {
    // KGLOGR gets copies, so whatever it writes back does not reach the caller's limits.
    float lo = vmin, hi = vmax;
    gkit::KGLOGR(lo, hi);
    gkit::KGLOGA();
  }
}

// Sets the range and selects the axis itself, so the caller only has to position it. A logarithmic
// grid reduces parts to two cases: 4 to 8 pass 3, anything else passes 9, so 5 gives 3 while 2 and
// 10 give 9.
void grid_draw_one(int axis, int type, int parts, int style, float vmin, float vmax, float step) {
  gkit::KGARNG(axis, vmin, vmax, step);
  gkit::KGASEL(axis, 1);
  if (type == 0)
    gkit::KGLING(parts, style);
  else
    gkit::KGLOGG(parts >= 4 && parts <= 8 ? 3 : 9, style);
}

}  // namespace

// Splits the values into runs no longer than the kit's limit and merges the extremes of the runs.
// If no value counts, VMIN stays at 1.0E6 above VMAX at -1.0E6, a reversed range that DRWCS and
// DRWGRD refuse.
void VALRNG(std::span<const float> VALUES, int N, int INC, float& VMIN, float& VMAX) {
  VMIN = 1.0e6f;
  VMAX = -1.0e6f;
  int most = 0;
  gkit::KGINQ("MXGPTS", most);
  // A limit of 0 or less would keep the loop below from advancing.
  most = std::max(most, 1);
  const std::size_t size = VALUES.size();
  std::vector<float> strided;
  bool counted = false;
  // The 64-bit counter keeps first + most from overflowing when N is near the largest int.
  for (std::int64_t first = 0; first < N; first += most) {
    const int n = static_cast<int>(std::min<std::int64_t>(most, N - first));
    std::span<const float> run;
    if (INC == 1) {
      const std::size_t from = static_cast<std::size_t>(first);
      // N may exceed the array; the run is cut at its end and the loop stops once nothing is left.
      if (from >= size) break;
      run = VALUES.subspan(from, std::min<std::size_t>(static_cast<std::size_t>(n), size - from));
    } else {
      // Values outside the array handed over are not read.
      strided.clear();
      // Gathers every INC-th value into a contiguous run, since the kit call takes no stride. With
      // INC 3 and 10 values, the elements read are 0, 3, 6 and 9.
      for (int i = 0; i < n; ++i) {
        const std::int64_t at = (first + i) * static_cast<std::int64_t>(INC);
        if (at < 0 || at >= static_cast<std::int64_t>(size)) break;
        strided.push_back(VALUES[static_cast<std::size_t>(at)]);
      }
      run = strided;
    }
    if (run.empty()) break;
    // The reversed infinities let a run without a usable value be recognised afterwards by lo >
    // hi. Such a run is skipped, not treated as the end of the data.
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    gkit::KGMNMX(static_cast<int>(run.size()), run, lo, hi);
    if (lo > hi) continue;  // every value of the run undefined
    // The first counted value seeds the result, so values beyond the
    // start values of +/-1.0E6 come back as they are.
    VMIN = counted ? std::min(VMIN, lo) : lo;
    VMAX = counted ? std::max(VMAX, hi) : hi;
    counted = true;
  }
}

void WINSUB(std::span<float> WEXT, float DMIN, float DMAX, std::span<const float> RANGE) {
  // Equal RANGE limits mean that no range was asked for, and equal data limits would divide by
  // zero; WEXT is left alone in both cases.
  if (RANGE[0] == RANGE[1] || DMIN == DMAX) return;
  const float span = DMAX - DMIN;
  // The fraction of the data span that lies below the requested start. For data 0 to 10, RANGE 2
  // to 10 and a window of 0 to 1, f1 is 0.2 and the window then starts at 0.2.
  const float f1 = (RANGE[0] - DMIN) / span;
  const float f2 = (DMAX - RANGE[1]) / span;
  WEXT[0] = WEXT[0] + (WEXT[1] - WEXT[0]) * f1;
  WEXT[1] = WEXT[1] - (WEXT[1] - WEXT[0]) * f2;
}

void AXSRNG(float& DMIN, float& DMAX, std::span<const float> RANGE, std::span<const float> VALUES,
            int N, std::span<float> WEXT, int /*LUNTO*/, int& IERR) {
  IERR = 0;
  VALRNG(VALUES, N, 1, DMIN, DMAX);
  if (RANGE[0] != RANGE[1]) {
    // The window must be narrowed while DMIN and DMAX still hold the data range; the next two
    // lines replace them with the requested one.
    WINSUB(WEXT, DMIN, DMAX, RANGE);
    DMIN = RANGE[0];
    DMAX = RANGE[1];
  }
  // Constant data would give an axis of no length, so it is widened by a tenth each way: 5 becomes
  // 4.5 to 5.5. The absolute value keeps DMIN the smaller for negative data, -5 giving -5.5 to
  // -4.5, and zero becomes -0.1 to 0.1.
  if (DMIN == DMAX) {
    const float v = DMIN;
    DMIN = v == 0.0f ? -0.1f : v - 0.1f * std::fabs(v);
    DMAX = v == 0.0f ? 0.1f : v + 0.1f * std::fabs(v);
  }
}

void DRWCS(int ITYPX, int ITYPY, std::span<const float> VP, float XMIN, float XMAX, float XSTEP,
           int NSUBX, float YMIN, float YMAX, float YSTEP, int NSUBY, int LUNTO, int& IERR) {
  IERR = 0;
  // The check precedes every kit call, so a rejected chart leaves no partial drawing behind.
  if (axes_range_illegal(ITYPX, ITYPY, XMIN, XMAX, XSTEP, YMIN, YMAX, YSTEP)) {
    IERR = -1;
    axes_range_report(LUNTO, "DRWCS ", " ILLEGAL VALUE OF AXIS RANGE SPECIFIERS", ITYPX, ITYPY,
                      XMIN, XMAX, XSTEP, YMIN, YMAX, YSTEP);
    return;
  }
  axes_place(VP, XMIN, XMAX, XSTEP, YMIN, YMAX, YSTEP);
  gkit::KGASEL(kAxesAxisX, 1);
  axes_draw_one(ITYPX, XMIN, XMAX, XSTEP, NSUBX);
  gkit::KGASEL(kAxesAxisY, 1);
  // The character angle stays in force until changed, so it is set back to 0 as soon as the Y axis
  // is drawn.
  gkit::KCHANG(-90.0f);
  axes_draw_one(ITYPY, YMIN, YMAX, YSTEP, NSUBY);
  gkit::KCHANG(0.0f);
  // Marks y = 0 across the chart when a linear Y axis reaches below it, as for -2 to 3. With YMIN
  // equal to 0 no line is added, since it would lie on the lower edge of the range.
  if (ITYPY == 0 && YMIN < 0.0f && 0.0f <= YMAX) {
    gkit::KGPLOT(XMIN, 0.0f, 0);
    gkit::KGPLOT(XMAX, 0.0f, 1);
  }
}

void DRWCSS(int IDENT, int ICOLOR, int ITYPX, int ITYPY, int NCS, std::span<const float> VPTS,
            std::span<const float> XMIN, std::span<const float> XMAX, std::span<const float> XSTEP,
            int NSUBX, std::span<const float> YMIN, std::span<const float> YMAX,
            std::span<const float> YSTEP, int NSUBY, int LUNTO, int& JERR) {
  JERR = 0;
  // These checks come before the segment is opened, so this return has nothing to close. The axis
  // types are checked here because DRWCS does not check them.
  if (NCS < 1 || !axes_type_legal(ITYPX) || !axes_type_legal(ITYPY)) {
    JERR = -1;
    axes_error_head(LUNTO, "DRWCSS", "JERR =", JERR);
    axes_line(LUNTO, " ILLEGAL VALUE OF INPUT DATA");
    axes_legal_line(LUNTO, " ITYPX..: legal values (0,1)........., value=", ITYPX);
    axes_legal_line(LUNTO, " ITYPY..: legal values (0,1)........., value=", ITYPY);
    axes_legal_line(LUNTO, " NCS....: legal range  (1:->)........, value=", NCS);
    return;
  }
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  int failed = 0;
  for (int k = 1; k <= NCS; ++k) {
    int ierr = 0;
    const std::span<const float> vp = axes_chart_viewport(VPTS, k);
    DRWCS(ITYPX, ITYPY, vp, axes_chart_value(XMIN, k), axes_chart_value(XMAX, k),
          axes_chart_value(XSTEP, k), NSUBX, axes_chart_value(YMIN, k), axes_chart_value(YMAX, k),
          axes_chart_value(YSTEP, k), NSUBY, LUNTO, ierr);
    // A bad chart has already been reported by DRWCS; the remaining charts are still drawn, and
    // the count leads to JERR = -2 after the segment is closed.
    if (ierr != 0) ++failed;
  }
  gkit::KSGCLS();
  if (failed > 0) {
    JERR = -2;
    axes_error_head(LUNTO, "DRWCSS", "JERR =", JERR);
    axes_line(LUNTO, " ILLEGAL VALUE OF AXIS RANGE SPECIFIERS FOR" + fmt_i(failed, 5) + " CHARTS");
  }
}

void DRWGRD(int ITYPX, int ITYPY, int NPARTX, int NPARTY, int IVISX, int IVISY,
            std::span<const float> VP, float XMIN, float XMAX, float XSTEP, float YMIN, float YMAX,
            float YSTEP, int LUNTO, int& IERR) {
  IERR = 0;
  if (axes_range_illegal(ITYPX, ITYPY, XMIN, XMAX, XSTEP, YMIN, YMAX, YSTEP)) {
    IERR = -1;
    axes_range_report(LUNTO, "DRWGRD", " ILLEGAL AXIS RANGE SPECIFIERS", ITYPX, ITYPY, XMIN, XMAX,
                      XSTEP, YMIN, YMAX, YSTEP);
    return;
  }
  gkit::KGAPOS(kAxesAxisX, axes_box_value(VP, 1, 1), axes_box_value(VP, 1, 2));
  gkit::KGAPOS(kAxesAxisY, axes_box_value(VP, 1, 3), axes_box_value(VP, 1, 4));
  // An axis with an illegal style or fewer than one part is skipped without an error, so a grid in
  // one direction alone is possible.
  if (grid_style_legal(IVISX) && NPARTX >= 1)
    grid_draw_one(kAxesAxisX, ITYPX, NPARTX, IVISX, XMIN, XMAX, XSTEP);
  if (grid_style_legal(IVISY) && NPARTY >= 1)
    grid_draw_one(kAxesAxisY, ITYPY, NPARTY, IVISY, YMIN, YMAX, YSTEP);
}

void DRWGRS(int IDENT, int ICOLOR, int ITYPX, int ITYPY, int NPARTX, int NPARTY, int IVISX,
            int IVISY, int NCS, std::span<const float> VPTS, std::span<const float> XMIN,
            std::span<const float> XMAX, std::span<const float> XSTEP, std::span<const float> YMIN,
            std::span<const float> YMAX, std::span<const float> YSTEP, int& IERR, int LUNTO) {
  IERR = 0;
  // One positive part count and one legal style are enough here; the pairing for each axis is left
  // to DRWGRD, which skips an axis that lacks either.
  if (NCS < 1 || (NPARTX < 1 && NPARTY < 1) ||
      (!grid_style_legal(IVISX) && !grid_style_legal(IVISY)) || !axes_type_legal(ITYPX) ||
      !axes_type_legal(ITYPY)) {
    IERR = -1;
    axes_error_head(LUNTO, "DRWGRS", "IERR =", IERR);
    axes_line(LUNTO, " ILLEGAL VALUE OF INPUT DATA");
    axes_legal_line(LUNTO, " ITYPX..: legal values (0,1)........., value=", ITYPX);
    axes_legal_line(LUNTO, " ITYPY..: legal values (0,1)........., value=", ITYPY);
    axes_legal_line(LUNTO, " NPARTX.: legal range  (1:->)........, value=", NPARTX);
    axes_legal_line(LUNTO, " NPARTY.: legal range  (1:->)........, value=", NPARTY);
    axes_legal_line(LUNTO, " IVISX..: legal values (-1,1,2,3,4,5), value=", IVISX);
    axes_legal_line(LUNTO, " IVISY..: legal values (-1,1,2,3,4,5), value=", IVISY);
    axes_legal_line(LUNTO, " NCS....: legal range  (1:->)........, value=", NCS);
    return;
  }
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  int failed = 0;
  for (int k = 1; k <= NCS; ++k) {
    int ierr = 0;
    const std::span<const float> vp = axes_chart_viewport(VPTS, k);
    DRWGRD(ITYPX, ITYPY, NPARTX, NPARTY, IVISX, IVISY, vp, axes_chart_value(XMIN, k),
           axes_chart_value(XMAX, k), axes_chart_value(XSTEP, k), axes_chart_value(YMIN, k),
           axes_chart_value(YMAX, k), axes_chart_value(YSTEP, k), LUNTO, ierr);
    if (ierr < 0) ++failed;
  }
  gkit::KSGCLS();
  if (failed > 0) {
    // -2 tells the caller that the arguments were accepted but some charts were refused; the grids
    // of the others are in the segment.
    IERR = -2;
    axes_error_head(LUNTO, "DRWGRS", "IERR =", IERR);
    axes_line(LUNTO, " ILLEGAL AXIS RANGE SPECIFIERS FOR" + fmt_i(failed, 5) + " CHARTS");
  }
}

void DRWAX3(int IDENT, int ICOLOR, float X0, float Y0, float Z0, float L, int /*LUNTO*/,
            int& IERR) {
  IERR = 0;
  gkit::KFONT(0);
  gkit::KSGOPN(IDENT);
  gkit::KCOLSL(ICOLOR);
  static constexpr std::array<const char*, 3> letters = {"X", "Y", "Z"};
  for (int axis = 0; axis < 3; ++axis) {
    std::array<float, 3> along{};
    // A unit vector along the current axis, so the same steps serve X, Y and Z.
    along[static_cast<std::size_t>(axis)] = 1.0f;
    // Each axis starts again from the common origin, because the steps after it are relative.
    gkit::KMOV3(X0, Y0, Z0, 0);
    gkit::KREL3(L * along[0], L * along[1], L * along[2], 1);
    // Steps a further fifth of L past the tip before the letter is written: with L = 10 it goes 12
    // from the origin.
    gkit::KREL3(0.2f * L * along[0], 0.2f * L * along[1], 0.2f * L * along[2], 0);
    gkit::KTEXT(letters[static_cast<std::size_t>(axis)]);
  }
  gkit::KSGCLS();
  // Font 1 is set on leaving, whatever font was in use before the call.
  gkit::KFONT(1);
}

// Leaves a segment under IDENT that holds only a position at the origin.
void DRWDUM(int IDENT) {
  gkit::KSGOPN(IDENT);
  gkit::KMOV2(0.0f, 0.0f, 0);
  gkit::KSGCLS();
}

}  // namespace tendra::zindel
