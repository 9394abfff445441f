// The stroke-letter font of the picture frame: hollow outline capitals A-Z,
// 6.6 letter units high on a base line at 0. Each letter is one to three
// closed strokes (the outline, then its holes); a stroke is a pen-up
// pre-move, a polyline of relative steps and a pen-up post-move.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tendra::zindel {

struct StrokePath {
  float pre_x = 0.0f, pre_y = 0.0f;
  std::vector<float> dx, dy;  // the steps, one per point
  float post_x = 0.0f, post_y = 0.0f;
};

struct StrokeLetter {
  std::vector<StrokePath> strokes;
  float advance = 0.0f;  // pen travel to the right over the whole letter
};

// The letter of upper-case C ('A'-'Z').
const StrokeLetter& stroke_letter(char C);

// Draws the first N characters of TEXT in stroke letters from the current
// pen position, HEIGHT page units high: up to the first blank, lower case as
// capitals, other characters skipped; a word wider than 38.7 letter units
// is shrunk to that width.
void STRKTX(std::string_view TEXT, int N, float HEIGHT);

// The page width that STRKTX(TEXT, N, HEIGHT) draws.
float stroke_text_width(std::string_view TEXT, int N, float HEIGHT);

// One stroke: pen-up move (XMOVES(1), YMOVES(1)), the N steps as one
// relative polyline, pen-up move (XMOVES(2), YMOVES(2)), all times SCALE.
void STKDRW(std::span<const float> XSTEPS, std::span<const float> YSTEPS, int N,
            std::span<const float> XMOVES, std::span<const float> YMOVES, float SCALE);

}  // namespace tendra::zindel
