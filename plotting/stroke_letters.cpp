/*
 * Draws words in hollow outline capitals through relative pen commands to the graphics kit.
 * stroke_design holds each letter as absolute corner tables, which stroke_build turns into
 * relative steps; stroke_font does this for the whole alphabet at first use and keeps the result.
 * STRKTX and stroke_text_width take the word and its scale from the same helpers, so the measured
 * width agrees with the pen travel drawn. No absolute page position is used: each stroke starts
 * where the one before it left the pen, so the moves and strokes must be issued in order.
 */
#include "plotting/stroke_letters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "command_processor/kit/graphics_kit.h"

namespace tendra::zindel {

namespace {

// Page units per letter unit at height 1.
constexpr float kStrokeScalePerHeight = 0.043f;
// The widest word, in letter units, at the nominal scale.
constexpr float kStrokeWidestWord = 38.7f;

// A corner in letter units, measured from the letter's own origin on the base line. Positions stay
// absolute and in double until stroke_build takes the differences, so rounding to float does not
// add up from corner to corner.
struct StrokePoint {
  double x, y;
};
using StrokeOutline = std::vector<StrokePoint>;

// n points of an elliptic arc from angle a0 to a1 (degrees), both ends in.
StrokeOutline stroke_arc(double cx, double cy, double rx, double ry, double a0, double a1, int n) {
  StrokeOutline out;
  for (int i = 0; i < n; ++i) {
    // Both ends are included, so n points make n - 1 intervals and n must be at least 2. The
    // product with i is already a double, so the division keeps its fraction. An a1 below a0 runs
    // the arc clockwise.
    const double a = (a0 + (a1 - a0) * i / (n - 1)) * std::numbers::pi / 180.0;
    out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return out;
}

// Parts are strung together in the order given, and a corner shared by two neighbouring parts
// appears twice here; stroke_fit drops the repeat.
StrokeOutline stroke_join(std::initializer_list<StrokeOutline> parts) {
  StrokeOutline out;
  for (const StrokeOutline& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The outline with exactly n corners: repeated corners dropped, then the
// longest side (the closing one included) halved until there are n. Corner
// values are rounded to 0.01 letter units so that the table is exact.
StrokeOutline stroke_fit(StrokeOutline p, int n) {
  // Rounding comes before the comparison below, so that a corner typed in a table and the same
  // corner computed by an arc become equal and count as repeats.
  for (StrokePoint& q : p) {
    q.x = std::round(q.x * 100.0) / 100.0;
    q.y = std::round(q.y * 100.0) / 100.0;
  }
  StrokeOutline d;
  for (const StrokePoint& q : p) {
    if (d.empty() || std::abs(q.x - d.back().x) > 1e-9 || std::abs(q.y - d.back().y) > 1e-9)
      d.push_back(q);
  }
  // The closing side is implied, so a last corner equal to the first would give a step of no
  // length. The size test keeps one corner of an outline that is a single point.
  while (d.size() > 1 && std::abs(d.back().x - d.front().x) < 1e-9 &&
         std::abs(d.back().y - d.front().y) < 1e-9)
    d.pop_back();
  // Corners can be added but not taken away, so a count in the letter table must be at least the
  // number of distinct corners of its outline.
  if (static_cast<int>(d.size()) > n) throw std::logic_error("stroke outline has too many corners");
  // Each pass adds one corner. For the outer outline of B, 17 corners become 22: the left side of
  // 6.6 is halved, then both its halves of 3.3, then the top and bottom sides of 3.0.
  while (static_cast<int>(d.size()) < n) {
    std::size_t longest = 0;
    double length = -1.0;
    for (std::size_t i = 0; i < d.size(); ++i) {
      const StrokePoint& a = d[i];
      const StrokePoint& b = d[(i + 1) % d.size()];
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      // The margin gives a tie to the earliest side, so that tiny rounding differences between
      // equal sides do not decide where the corner goes.
      if (l > length + 1e-9) {
        length = l;
        longest = i;
      }
    }
    const StrokePoint& a = d[longest];
    const StrokePoint& b = d[(longest + 1) % d.size()];
    // The sum times 50, rounded and divided by 100, is the midpoint on the 0.01 grid: 0 and 6.6
    // give 330 / 100 = 3.3.
    const StrokePoint mid{std::round((a.x + b.x) * 50.0) / 100.0,
                          std::round((a.y + b.y) * 50.0) / 100.0};
    // The midpoint is a copy made before the insertion, which may move the corners that a and b
    // refer to. For the closing side the new corner lands at the end of the list.
    d.insert(d.begin() + static_cast<std::ptrdiff_t>(longest + 1), mid);
  }
  return d;
}

// A letter from its closed outlines (corner counts as given): each stroke
// starts with a pen-up move to its first corner and steps round back to
// it; the last post-move takes the pen to (advance, end_y). `miss` is how
// far above its start the first stroke's steps end.
StrokeLetter stroke_build(std::vector<StrokeOutline> outlines, std::vector<int> counts,
                          double advance, double miss = 0.0, double end_y = 0.0) {
  StrokeLetter letter;
  letter.advance = static_cast<float>(advance);
  // Tracks where the pen stands relative to the letter's origin, so that each pre-move can be
  // taken from the end of the previous stroke.
  double pen_x = 0.0, pen_y = 0.0;
  for (std::size_t k = 0; k < outlines.size(); ++k) {
    const StrokeOutline p = stroke_fit(outlines[k], counts[k]);
    StrokePath s;
    s.pre_x = static_cast<float>(p[0].x - pen_x);
    s.pre_y = static_cast<float>(p[0].y - pen_y);
    for (std::size_t i = 0; i < p.size(); ++i) {
      const StrokePoint& a = p[i];
      // The wrap to corner 0 makes the closing side the last step, so a stroke has as many steps
      // as corners.
      const StrokePoint& b = p[(i + 1) % p.size()];
      s.dx.push_back(static_cast<float>(b.x - a.x));
      s.dy.push_back(static_cast<float>(b.y - a.y));
    }
    pen_x = p[0].x;
    pen_y = p[0].y;
    // The pen position takes the miss too, so the following move makes up for it. D has a miss of
    // 0.1: its outline ends at y 0.1, and the hole starting at (1.5, 1.5) gets a pre-move of (1.5,
    // 1.4).
    if (k == 0 && miss != 0.0) {
      s.dy.back() = static_cast<float>(s.dy.back() + miss);
      pen_y += miss;
    }
    // Earlier strokes keep a post-move of zero, because the next pre-move covers the whole gap.
    // For D the last one is (5.0 - 1.5, 0.1 - 1.5) = (3.5, -1.4).
    if (k + 1 == outlines.size()) {
      s.post_x = static_cast<float>(advance - pen_x);
      s.post_y = static_cast<float>(end_y - pen_y);
    }
    letter.strokes.push_back(std::move(s));
  }
  return letter;
}

// The outlines read best as tables of corners, one letter to a block.
// clang-format off
StrokeLetter stroke_design(char c) {
  // Starts at the bottom and runs clockwise, stopping one step short of the full turn so that the
  // first corner is not repeated. With n = 18 the step is 20 degrees and the last point lies at
  // -70.
  const auto ellipse = [](double cx, double cy, double rx, double ry, int n) {
    return stroke_arc(cx, cy, rx, ry, 270.0, 270.0 - 360.0 * (n - 1) / n, n);
  };
  switch (c) {
    case 'A':
      return stroke_build({{{0, 0}, {2.0, 6.6}, {3.3, 6.6}, {5.3, 0}, {3.9, 0}, {3.5, 1.4},
                            {1.8, 1.4}, {1.4, 0}},
                           {{2.2, 2.7}, {2.65, 4.6}, {3.1, 2.7}}},
                          {8, 3}, 5.7);
    case 'B':
      return stroke_build(
          {stroke_join({{{0, 0}, {0, 6.6}}, stroke_arc(3.0, 5.05, 1.3, 1.55, 90, -80, 7),
                        stroke_arc(3.0, 1.75, 1.6, 1.75, 70, -90, 8)}),
           {{1.5, 4.1}, {1.5, 5.3}, {2.6, 5.3}, {2.9, 4.7}, {2.6, 4.1}},
           {{1.5, 1.3}, {1.5, 2.7}, {2.8, 2.7}, {3.1, 2.0}, {2.8, 1.3}}},
          {22, 5, 5}, 5.0);
    case 'C':
      return stroke_build({stroke_join({stroke_arc(2.3, 3.3, 2.3, 3.3, 45, 315, 24),
                                        stroke_arc(2.3, 3.3, 0.8, 1.8, 315, 45, 24)})},
                          {48}, 5.0);
    case 'D':
      // The end height of 0.1 leaves the pen above the base line, so letters following a D in a
      // word stand 0.1 units higher.
      return stroke_build(
          {stroke_join({{{0, 0}, {0, 6.6}}, stroke_arc(2.0, 3.3, 2.6, 3.3, 90, -90, 12)}),
           stroke_join({{{1.5, 1.5}, {1.5, 5.1}}, stroke_arc(2.0, 3.3, 1.1, 1.8, 90, -90, 7)})},
          {14, 9}, 5.0, 0.1, 0.1);
    case 'E':
      return stroke_build({{{0, 0}, {0, 6.6}, {3.4, 6.6}, {3.4, 4.9}, {1.9, 4.9}, {1.9, 4.1},
                            {3.2, 4.1}, {3.2, 2.5}, {1.9, 2.5}, {1.9, 1.7}, {3.4, 1.7}, {3.4, 0}}},
                          {12}, 3.8);
    case 'F':
      return stroke_build({{{0, 0}, {0, 6.6}, {3.4, 6.6}, {3.4, 5.0}, {1.5, 5.0}, {1.5, 4.1},
                            {2.9, 4.1}, {2.9, 2.5}, {1.5, 2.5}, {1.5, 0}}},
                          {10}, 3.8);
    case 'G':
      return stroke_build({stroke_join({stroke_arc(2.3, 3.3, 2.3, 3.3, 45, 360, 24),
                                        {{2.6, 3.3}, {2.6, 2.4}},
                                        stroke_arc(2.3, 3.3, 0.8, 1.8, 330, 45, 24)})},
                          {51}, 5.0);
    case 'H':
      return stroke_build({{{0, 0}, {0, 6.6}, {1.5, 6.6}, {1.5, 4.1}, {4.1, 4.1}, {4.1, 6.6},
                            {5.6, 6.6}, {5.6, 0}, {4.1, 0}, {4.1, 2.6}, {1.5, 2.6}, {1.5, 0}}},
                          {12}, 6.0);
    case 'I':
      return stroke_build({{{0, 0}, {0, 6.6}, {2.0, 6.6}, {2.0, 0}}}, {4}, 2.4);
    case 'J':
      // The single corner (1.5, 2.2) is also the start of the inner arc, so 24 distinct corners
      // remain of 25 and three midpoints bring them to 27.
      return stroke_build({stroke_join({{{1.6, 6.6}, {4.7, 6.6}},
                                        stroke_arc(2.35, 2.2, 2.35, 2.2, 0, -180, 11),
                                        {{1.5, 2.2}},
                                        stroke_arc(2.35, 2.2, 0.85, 0.8, 180, 360, 9),
                                        {{3.2, 5.1}, {1.6, 5.1}}})},
                          {27}, 5.1);
    case 'K':
      return stroke_build({{{0, 0}, {0, 6.6}, {1.5, 6.6}, {1.5, 3.8}, {3.9, 6.6}, {5.6, 6.6},
                            {2.9, 3.5}, {5.6, 0}, {3.8, 0}, {1.5, 2.9}, {1.5, 0}}},
                          {11}, 6.0);
    case 'L':
      return stroke_build({{{0, 0}, {0, 6.6}, {1.5, 6.6}, {1.5, 1.5}, {4.3, 1.5}, {4.3, 0}}}, {6},
                          4.7);
    case 'M':
      return stroke_build({{{0, 0}, {0, 6.6}, {1.6, 6.6}, {2.8, 3.4}, {4.0, 6.6}, {5.6, 6.6},
                            {5.6, 0}, {4.2, 0}, {4.2, 4.2}, {2.8, 1.2}, {1.4, 4.2}, {1.4, 0}}},
                          {12}, 6.0);
    case 'N':
      return stroke_build({{{0, 0}, {0, 6.6}, {1.4, 6.6}, {3.3, 2.8}, {3.3, 6.6}, {4.6, 6.6},
                            {4.6, 0}, {3.2, 0}, {1.3, 3.8}, {1.3, 0}}},
                          {10}, 5.0);
    case 'O':
      return stroke_build({ellipse(2.45, 3.3, 2.45, 3.3, 38), ellipse(2.45, 3.3, 0.95, 1.8, 18)},
                          {38, 18}, 5.3);
    case 'P':
      return stroke_build(
          {stroke_join({{{0, 0}, {0, 6.6}}, stroke_arc(2.6, 4.5, 1.7, 2.1, 90, -90, 9),
                        {{1.5, 2.4}, {1.5, 0}}}),
           stroke_join({{{1.5, 3.6}, {1.5, 5.4}}, stroke_arc(2.5, 4.5, 0.7, 0.9, 90, -90, 5)})},
          {14, 7}, 4.7);
    case 'Q':
      // The arc leaves a gap at the lower right which the three tail corners bridge. The three
      // corners missing from 37 all fall on the long lower edge of the tail, cutting it into four.
      return stroke_build({stroke_join({stroke_arc(3.2, 3.3, 3.2, 3.3, -20, 290, 31),
                                        {{7.4, 0}, {7.4, 0.9}, {5.9, 1.0}}}),
                           ellipse(3.2, 3.3, 1.7, 1.8, 18)},
                          {37, 18}, 7.8);
    case 'R':
      return stroke_build(
          {stroke_join({{{0, 0}, {0, 6.6}}, stroke_arc(2.6, 4.7, 1.8, 1.9, 90, -90, 9),
                        {{4.7, 0}, {3.1, 0}, {1.5, 2.8}, {1.5, 0}}}),
           stroke_join({{{1.5, 3.9}, {1.5, 5.5}}, stroke_arc(2.5, 4.7, 0.8, 0.8, 90, -90, 5)})},
          {16, 7}, 5.1);
    case 'S': {
      // A thick path along two bowls, the outline its two sides.
      const double t = 0.45, rx = 1.45, ry = 1.425, uy = 4.725, ly = 1.875;
      return stroke_build({stroke_join({stroke_arc(1.9, uy, rx + t, ry + t, 30, 270, 13),
                                        stroke_arc(1.9, ly, rx - t, ry - t, 90, -150, 13),
                                        stroke_arc(1.9, ly, rx + t, ry + t, -150, 90, 13),
                                        stroke_arc(1.9, uy, rx - t, ry - t, 270, 30, 13)})},
                          {52}, 4.2);
    }
    case 'T':
      return stroke_build({{{1.2, 0}, {1.2, 4.9}, {0, 4.9}, {0, 6.6}, {4.3, 6.6}, {4.3, 4.9},
                            {3.1, 4.9}, {3.1, 0}}},
                          {8}, 4.7);
    case 'U':
      // The miss of -0.2 ends the outline at y 6.4 instead of 6.6, so the post-move is (5.4, -6.4)
      // and the pen still returns to the base line.
      return stroke_build({stroke_join({{{0, 6.6}, {0, 2.2}},
                                        stroke_arc(2.5, 2.2, 2.5, 2.2, 180, 360, 13),
                                        {{5.0, 6.6}, {3.5, 6.6}, {3.5, 2.2}},
                                        stroke_arc(2.5, 2.2, 1.0, 0.9, 360, 180, 9),
                                        {{1.5, 6.6}}})},
                          {30}, 5.4, -0.2);
    case 'V':
      return stroke_build(
          {{{0, 6.6}, {1.5, 6.6}, {2.7, 1.9}, {3.9, 6.6}, {5.4, 6.6}, {3.5, 0}, {1.9, 0}}}, {7},
          5.8);
    case 'W':
      return stroke_build({{{0, 6.6}, {1.4, 6.6}, {2.3, 2.2}, {3.5, 6.6}, {4.9, 6.6}, {6.1, 2.2},
                            {7.0, 6.6}, {8.4, 6.6}, {6.9, 0}, {5.4, 0}, {4.2, 4.0}, {3.0, 0},
                            {1.5, 0}}},
                          {13}, 8.8);
    case 'X':
      return stroke_build({{{0, 6.6}, {1.5, 6.6}, {2.15, 4.6}, {2.8, 6.6}, {4.3, 6.6},
                            {2.95, 3.3}, {4.3, 0}, {2.8, 0}, {2.15, 2.0}, {1.5, 0}, {0, 0},
                            {1.35, 3.3}}},
                          {12}, 4.7);
    case 'Y':
      return stroke_build({{{0, 6.6}, {1.5, 6.6}, {2.3, 4.5}, {3.1, 6.6}, {4.6, 6.6}, {3.05, 3.2},
                            {3.05, 0}, {1.55, 0}, {1.55, 3.2}}},
                          {9}, 5.0);
    default:  // 'Z'
      return stroke_build({{{0, 6.6}, {4.6, 6.6}, {4.6, 5.2}, {1.8, 1.4}, {4.6, 1.4}, {4.6, 0},
                            {0, 0}, {0, 1.4}, {2.8, 5.2}, {0, 5.2}}},
                          {10}, 5.0);
  }
}

// clang-format on

const std::array<StrokeLetter, 26>& stroke_font() {
  // Built once, on the first call, and kept until the program ends, so references to its letters
  // stay valid. An exception from stroke_fit would surface at that first call, and the table would
  // be tried again at the next.
  static const std::array<StrokeLetter, 26> font = [] {
    std::array<StrokeLetter, 26> f;
    for (int i = 0; i < 26; ++i)
      f[static_cast<std::size_t>(i)] = stroke_design(static_cast<char>('A' + i));
    return f;
  }();
  return font;
}

// The capital of a letter, 0 for any other character.
char stroke_capital(char c) {
  if (c >= 'A' && c <= 'Z') return c;
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return 0;
}

}  // namespace

// C is used as an index without a check, so it must already be a capital; the callers here pass it
// through stroke_capital first.
const StrokeLetter& stroke_letter(char C) {
  return stroke_font()[static_cast<std::size_t>(C - 'A')];
}

namespace {

// The part of TEXT(1:N) that is drawn: up to the first blank.
std::string_view stroke_word(std::string_view TEXT, int N) {
  // A negative N counts as 0 and an N beyond the text as its length, so the result can be empty
  // but does not reach outside TEXT.
  const int n = std::clamp(N, 0, static_cast<int>(TEXT.size()));
  const std::string_view head = TEXT.substr(0, static_cast<std::size_t>(n));
  const std::size_t blank = head.find(' ');
  // The blank itself stays in the word: "AR CABLE" with N 8 gives "AR " of 3 characters. This does
  // no harm, since a blank has no advance and no strokes. A leading blank leaves nothing to draw.
  const int count = blank != std::string_view::npos && static_cast<int>(blank) + 1 < n
                        ? static_cast<int>(blank) + 1
                        : static_cast<int>(head.size());
  return head.substr(0, static_cast<std::size_t>(count));
}

// Skipped characters add no width, matching STRKTX, which does not move the pen for them.
float stroke_advance(std::string_view word) {
  float width = 0.0f;
  for (char c : word) {
    if (const char cap = stroke_capital(c)) width += stroke_letter(cap).advance;
  }
  return width;
}

// Page units per letter unit for WORD at HEIGHT.
float stroke_scale(std::string_view word, float HEIGHT) {
  const float scale = HEIGHT * kStrokeScalePerHeight;
  const float width = stroke_advance(word);
  // One factor serves both directions, so a word that is too wide also gets lower. "WWWWW" is 5 *
  // 8.8 = 44 units wide and is drawn at 38.7 / 44, about 0.88 of its nominal size. An empty word
  // has width 0 and takes the first scale, so there is no division by zero.
  return width > kStrokeWidestWord ? scale * kStrokeWidestWord / width : scale;
}

}  // namespace

// Measures pen travel, not ink: the gap after the last letter is included. "I" at height 1 gives
// 2.4 * 0.043 = 0.1032, though its outline ends at 2.0 units.
float stroke_text_width(std::string_view TEXT, int N, float HEIGHT) {
  const std::string_view word = stroke_word(TEXT, N);
  return stroke_advance(word) * stroke_scale(word, HEIGHT);
}

void STRKTX(std::string_view TEXT, int N, float HEIGHT) {
  const std::string_view word = stroke_word(TEXT, N);
  // The scale depends on the whole word, so it is settled before the first letter is drawn.
  const float scale = stroke_scale(word, HEIGHT);
  for (char c : word) {
    const char cap = stroke_capital(c);
    if (cap == 0) continue;
    for (const StrokePath& s : stroke_letter(cap).strokes) {
      // Entry 0 is the move before the steps and entry 1 the move after them, the order STKDRW
      // reads.
      const float xm[2] = {s.pre_x, s.post_x};
      const float ym[2] = {s.pre_y, s.post_y};
      STKDRW(s.dx, s.dy, static_cast<int>(s.dx.size()), xm, ym, scale);
    }
  }
}

void STKDRW(std::span<const float> XSTEPS, std::span<const float> YSTEPS, int N,
            std::span<const float> XMOVES, std::span<const float> YMOVES, float SCALE) {
  // The three kit calls build on each other's end position. XMOVES and YMOVES need two entries
  // each, and the step spans at least N; N must not be negative, as it sizes the buffers below.
  gkit::KREL2(XMOVES[0] * SCALE, YMOVES[0] * SCALE, 0);
  std::vector<float> dx(static_cast<std::size_t>(N)), dy(static_cast<std::size_t>(N));
  for (std::size_t i = 0; i < dx.size(); ++i) {
    dx[i] = XSTEPS[i] * SCALE;
    dy[i] = YSTEPS[i] * SCALE;
  }
  gkit::KRPOLY(N, dx, dy);
  gkit::KREL2(XMOVES[1] * SCALE, YMOVES[1] * SCALE, 0);
}

}  // namespace tendra::zindel
