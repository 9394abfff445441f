// Picture generation: one stored plot becomes a QDL picture of six segments
// (frame, picture text, coordinate systems, grid, main curve, additional
// information), laid out on the page of the display device. Boxes are six
// reals: x min, x max, y min, y max, z min, z max in page units. Messages go
// to LUNTO.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plotting/zindel_records.h"

namespace tendra::zindel {

// The data of the selected plot as the reader loaded it.
struct PlotData {
  std::span<const float> x, y, z;
  std::span<const std::int32_t> npts, isetno, mark, numb;
  std::span<std::int32_t> text;  // 384 words; the user titles are laid into it
};

// Builds the picture of the plot IPCOM and returns its QDL number in IDPIC.
// STATE (fields 3, 4, 5, 10, 12-15) and VIEW (axis range 1-4, cleared at
// the end; frame coordinates 6-13; model box 14-18; view angles 21-23) are
// the module's records; UNITS(2) is the message unit. IERR 1: the plot's
// control words are out of range (no picture); negative: the step that
// failed (segments recorded so far stay).
void PLTDPT(int& IDPIC, std::span<const float> PAGE, std::span<const float> AREA, int IROT,
            std::span<const std::int32_t> IPCOM, std::span<const int> ICOLOR, std::span<int> STATE,
            std::span<float> VIEW, const PlotData& DATA, std::span<const std::int32_t> IDTEXT,
            std::span<const std::int32_t> UTITLE, std::span<const TitleRow> ITITLE,
            std::span<const std::int32_t> UNITS, int& IERR);

// Centres the first NNOD points in place; VMAX and VMIN = +/- half the
// diagonal of their bounding box; XC = YC = ZC = 0. IERR -1: NNOD < 1.
void PMTXYZ(float& XC, float& YC, float& ZC, float& VMAX, float& VMIN, std::span<float> X,
            std::span<float> Y, std::span<float> Z, int NNOD, int LUNTO, int& IERR);

// Frame coordinates FRMC (8): PAGE(1..4), AREA(1..4). IERR -1: IROT not 0
// or 1, or LUNTO < 1.
void FRMCRD(int IROT, std::span<const float> PAGE, std::span<const float> AREA,
            std::span<float> FRMC, int LUNTO, int& IERR);

// IDIV / 10 chart boxes (1-3, numbered from the top) in AREA, into BOXES
// (6 reals each, x and y set). IERR 1 (warning, BOXES unchanged): IROT not
// 0 or 1, or a count outside 1-3.
void DIVVPT(int IDIV, int IROT, std::span<const float> AREA, std::span<float> BOXES, int LUNTO,
            int& IERR);

// The box covering the first N (at most 6) boxes of BOXES.
void UNIVPT(std::span<float> BOX, std::span<const float> BOXES, int N);

// Window and viewport of the 3-D axis cross of length L: a cube of 0.3 of
// the area's height at its lower left.
void CSBOX3(std::span<float> WIN3, std::span<float> VP3, std::span<const float> AREA, float L);

// Window (the model box of VIEW) and viewport (the first box's y extent on
// each axis) of the 3-D curves.
void MDBOX3(std::span<float> WIN3, std::span<float> VP3, std::span<const float> VIEW,
            std::span<const float> BOXES);

// Hands the view angles VIEW(21..23) to the kit (+/-90 exactly as +/-89.99).
void SETVEW(std::span<const float> VIEW);

// The layout code and grid styles that pictures hand on to the next, back
// to 0 (tests).
void reset_picture_generation();

}  // namespace tendra::zindel
