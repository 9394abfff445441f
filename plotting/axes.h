// Axis scales, coordinate systems and background grids of ZINDEL's pictures:
// segment 3 (two axes per chart, or the 3-D axis cross) and segment 4 (the
// grid, or an empty segment in 3-D). The kit's chart routines draw; these
// routines choose the values, steps, subdivisions and line styles they get
// and report bad ranges on the message unit LUNTO.
//
// A chart box is six reals (x min, x max, y min, y max, z min, z max) in
// page units; VPTS holds one box per chart, one after the other. Axis types
// are 0 linear, 1 logarithmic. Per-chart limits and steps are arrays with
// one entry per chart.
#pragma once

#include <span>

namespace tendra::zindel {

// Value range (DMIN, DMAX) of one axis of one chart over N values. RANGE is
// the axis's SET-AXIS-RANGE pair (equal values: none); when given it
// replaces the data range, and WEXT, the matching extent of the main
// window, is narrowed by WINSUB. A constant range v becomes v -/+ 0.1|v|
// (-0.1 to 0.1 for 0). IERR is always 0.
void AXSRNG(float& DMIN, float& DMAX, std::span<const float> RANGE, std::span<const float> VALUES,
            int N, std::span<float> WEXT, int LUNTO, int& IERR);

// Narrows the window extent WEXT (2 reals) to the part of it that the user's
// RANGE takes of the data range DMIN to DMAX; no change when either range is
// empty.
void WINSUB(std::span<float> WEXT, float DMIN, float DMAX, std::span<const float> RANGE);

// Axes of NCS charts into kit segment IDENT in colour ICOLOR. JERR -1: the
// input is illegal, nothing drawn; -2: some charts were refused by DRWCS
// (the others are drawn); the messages name how many.
void DRWCSS(int IDENT, int ICOLOR, int ITYPX, int ITYPY, int NCS, std::span<const float> VPTS,
            std::span<const float> XMIN, std::span<const float> XMAX, std::span<const float> XSTEP,
            int NSUBX, std::span<const float> YMIN, std::span<const float> YMAX,
            std::span<const float> YSTEP, int NSUBY, int LUNTO, int& JERR);

// The X and Y axes of one chart in chart box VP (6 reals), with NSUBX and
// NSUBY subdivisions per step, and a zero line across a linear Y axis whose
// range holds 0 above its lower limit. IERR -1: illegal range specifiers,
// nothing drawn.
void DRWCS(int ITYPX, int ITYPY, std::span<const float> VP, float XMIN, float XMAX, float XSTEP,
           int NSUBX, float YMIN, float YMAX, float YSTEP, int NSUBY, int LUNTO, int& IERR);

// Grids of NCS charts into kit segment IDENT. Line styles IVISX, IVISY are
// -1 or 1-5, 0 for no lines along that axis. IERR -1: illegal input,
// nothing drawn; -2: some charts were refused. The status comes before the
// unit here.
void DRWGRS(int IDENT, int ICOLOR, int ITYPX, int ITYPY, int NPARTX, int NPARTY, int IVISX,
            int IVISY, int NCS, std::span<const float> VPTS, std::span<const float> XMIN,
            std::span<const float> XMAX, std::span<const float> XSTEP,
            std::span<const float> YMIN, std::span<const float> YMAX,
            std::span<const float> YSTEP, int& IERR, int LUNTO);

// The grid of one chart in chart box VP: NPARTX lines per X step (linear) or
// 3 or 9 per decade (logarithmic), likewise for Y. IERR -1: illegal range
// specifiers, nothing drawn.
void DRWGRD(int ITYPX, int ITYPY, int NPARTX, int NPARTY, int IVISX, int IVISY,
            std::span<const float> VP, float XMIN, float XMAX, float XSTEP, float YMIN, float YMAX,
            float YSTEP, int LUNTO, int& IERR);

// The 3-D axis cross into kit segment IDENT: from (X0, Y0, Z0) a line of
// length L along each axis with its letter 0.2 L beyond the end. IERR is
// always 0.
void DRWAX3(int IDENT, int ICOLOR, float X0, float Y0, float Z0, float L, int LUNTO, int& IERR);

// An empty kit segment IDENT (a single move).
void DRWDUM(int IDENT);

// Smallest and largest of N values taken with stride INC, skipping the
// kit's undefined values; both stay 1.0E6 and -1.0E6 when none counts.
void VALRNG(std::span<const float> VALUES, int N, int INC, float& VMIN, float& VMAX);

}  // namespace tendra::zindel
