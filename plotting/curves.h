// Main curves and additional information of ZINDEL's pictures: segment 5
// (the curves of a plot in one to three charts, or 3-D polylines) and
// segment 6 (set marks, point marks and point or element numbers).
//
// IPCOM is the 128-word control block of the plot; X, Y, Z hold the values
// of one axis set after set; NPTS the points of each set (storage type 2),
// ISETNO the set numbers, MARK the marking flags and NUMB the stored numbers,
// as far as the plot carries them. WNC holds the chart windows, six reals
// (x min, x max, y min, y max, z min, z max) per chart; the limits and steps
// have one entry per chart. Warnings go to the message unit LUNTO.
//
// A plot whose curves or sets would run past the end of X, Y or Z (or of
// NPTS) draws nothing and gets the warning on runs out of range, so that no
// value beyond those stored is read.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tendra::zindel {

// The size of the marks of the additional information, in page units.
inline constexpr float kInfoMarkerSize = 0.005f;

// 2-D main curves into kit segment IDENT. ANIM draws the groups of a
// snapshot plot one after the other, T seconds apart, the previous group
// redrawn in colour 4. IERR 0, or 1 for the warning on runs out of range
// (nothing drawn).
void PLT2DC(int IDENT, int ICOLOR, int NCS, std::span<const float> X, std::span<const float> Y,
            std::span<const float> WNC, std::span<const float> XMIN, std::span<const float> XMAX,
            std::span<const float> XSTEP, std::span<const float> YMIN,
            std::span<const float> YMAX, std::span<const float> YSTEP,
            std::span<const std::int32_t> NPTS, float T, std::span<const std::int32_t> IPCOM,
            bool ANIM, int LUNTO, int& IERR);

// 3-D main curves, one polyline per set in model coordinates. IERR 0 or 1.
void PLT3DC(int IDENT, int ICOLOR, std::span<const float> X, std::span<const float> Y,
            std::span<const float> Z, std::span<const std::int32_t> NPTS,
            std::span<const std::int32_t> IPCOM, int LUNTO, int& IERR);

// 2-D additional information. IERR 9 when the plot asks for none (no
// segment); 0 otherwise, also after the warning on runs out of range, when
// nothing is drawn.
void PLTINF(int IDENT, int ICOLOR, int NCS, std::span<const float> WNC, std::span<const float> X,
            std::span<const float> Y, std::span<const float> XMIN, std::span<const float> XMAX,
            std::span<const float> XSTEP, std::span<const float> YMIN,
            std::span<const float> YMAX, std::span<const float> YSTEP,
            std::span<const std::int32_t> ISETNO, std::span<const std::int32_t> MARK,
            std::span<const std::int32_t> NUMB, std::span<const std::int32_t> NPTS,
            std::span<const std::int32_t> IPCOM, int LUNTO, int& IERR);

// 3-D additional information. IERR 9 when the plot asks for none, 1 for the
// warning on runs out of range (nothing drawn), else 0.
void PLTIN3(int IDENT, int ICOLOR, std::span<const float> X, std::span<const float> Y,
            std::span<const float> Z, std::span<const std::int32_t> ISETNO,
            std::span<const std::int32_t> MARK, std::span<const std::int32_t> NUMB,
            std::span<const std::int32_t> NPTS, std::span<const std::int32_t> IPCOM, int LUNTO,
            int& IERR);

// One curve of N points through the current chart axes, handed to the kit
// in runs of at most its chart limit; the runs are not joined.
void CRVRUN(std::span<const float> X, std::span<const float> Y, int N, int IPEN);

// One curve in colour ICOL; the curve mode is solid afterwards.
void CRVCOL(std::span<const float> X, std::span<const float> Y, int ICOL, int N);

// Waits NINT(1000 T) milliseconds (through the pause function in force).
void PAUSEC(float T);

// The time step of a snapshot plot: the number after "DT", blanks and ":"
// in the NW-word text block, read as F6.4; 0 when there is none.
float SNPSTP(std::span<const std::int32_t> TEXT, int NW);

// The pause function of PAUSEC (milliseconds); tests replace the real
// sleep. reset_pause_function puts the sleep back.
void set_pause_function(std::function<void(int)> pause);
void reset_pause_function();

}  // namespace tendra::zindel
