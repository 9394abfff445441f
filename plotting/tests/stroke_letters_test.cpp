// The stroke-letter font and the frame's words in it: the stroke and point
// counts and advance widths of the capitals, their closed outlines, the
// four letters given in full, and how a word is cut, skipped and shrunk.
#include "plotting/stroke_letters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "command_processor/kit/graphics_kit.h"
#include "plotting/tests/chart_log_fixture.h"

namespace tendra::test::stroke_letters_test {
namespace {

using chart_log_fixture::ChartLogTest;
using chart_log_fixture::lines_of;
using zindel::stroke_letter;
using zindel::StrokeLetter;

struct LetterShape {
  char letter;
  std::vector<int> points;  // per stroke
  float advance;
};

// Strokes, points per stroke and advance widths of the font.
const std::vector<LetterShape> kShapes = {
    {'A', {8, 3}, 5.7f},   {'B', {22, 5, 5}, 5.0f}, {'C', {48}, 5.0f},     {'D', {14, 9}, 5.0f},
    {'E', {12}, 3.8f},     {'F', {10}, 3.8f},       {'G', {51}, 5.0f},     {'H', {12}, 6.0f},
    {'I', {4}, 2.4f},      {'J', {27}, 5.1f},       {'K', {11}, 6.0f},     {'L', {6}, 4.7f},
    {'M', {12}, 6.0f},     {'N', {10}, 5.0f},       {'O', {38, 18}, 5.3f}, {'P', {14, 7}, 4.7f},
    {'Q', {37, 18}, 7.8f}, {'R', {16, 7}, 5.1f},    {'S', {52}, 4.2f},     {'T', {8}, 4.7f},
    {'U', {30}, 5.4f},     {'V', {7}, 5.8f},        {'W', {13}, 8.8f},     {'X', {12}, 4.7f},
    {'Y', {9}, 5.0f},      {'Z', {10}, 5.0f}};

TEST(StrokeFont, CountsAdvancesAndClosedOutlinesOfEveryCapital) {
  for (const LetterShape& s : kShapes) {
    SCOPED_TRACE(std::string(1, s.letter));
    const StrokeLetter& l = stroke_letter(s.letter);
    ASSERT_EQ(l.strokes.size(), s.points.size());
    double travel_x = 0.0, travel_y = 0.0;
    double x = 0.0, y = 0.0, low = 0.0, high = 0.0, left = 0.0, right = 0.0;
    for (std::size_t k = 0; k < l.strokes.size(); ++k) {
      const auto& st = l.strokes[k];
      EXPECT_EQ(st.dx.size(), static_cast<std::size_t>(s.points[k]));
      EXPECT_LE(st.dx.size(), 60u);
      x += st.pre_x;
      y += st.pre_y;
      double sx = 0.0, sy = 0.0;
      for (std::size_t i = 0; i < st.dx.size(); ++i) {
        sx += st.dx[i];
        sy += st.dy[i];
        low = std::min(low, y + sy), high = std::max(high, y + sy);
        left = std::min(left, x + sx), right = std::max(right, x + sx);
      }
      // Every outline closes, except D's first (0.1 above its start) and
      // U's (0.2 below).
      const double miss = k == 0 && s.letter == 'D' ? 0.1 : k == 0 && s.letter == 'U' ? -0.2 : 0.0;
      EXPECT_NEAR(sx, 0.0, 1e-5);
      EXPECT_NEAR(sy, miss, 1e-5);
      x += sx + st.post_x;
      y += sy + st.post_y;
      travel_x += st.pre_x + sx + st.post_x;
      travel_y += st.pre_y + sy + st.post_y;
    }
    EXPECT_NEAR(travel_x, s.advance, 1e-5);
    EXPECT_NEAR(l.advance, s.advance, 1e-6);
    EXPECT_NEAR(travel_y, s.letter == 'D' ? 0.1 : 0.0, 1e-5);
    // Outline capitals 6.6 high on the base line, within their advance.
    EXPECT_NEAR(low, 0.0, 1e-5);
    EXPECT_NEAR(high, 6.6, 0.05);
    EXPECT_GE(left, -1e-5);
    EXPECT_LE(right, s.advance + 1e-5);
  }
}

TEST(StrokeFont, TheLettersGivenInFullHaveTheirSteps) {
  struct Full {
    char letter;
    float pre_x;
    std::vector<float> steps;  // dx, dy pairs
    float post_x;
  };
  const std::vector<Full> full = {
      {'I', 0, {0, 6.6f, 2.0f, 0, 0, -6.6f, -2.0f, 0}, 2.4f},
      {'L', 0, {0, 6.6f, 1.5f, 0, 0, -5.1f, 2.8f, 0, 0, -1.5f, -4.3f, 0}, 4.7f},
      {'T',
       1.2f,
       {0, 4.9f, -1.2f, 0, 0, 1.7f, 4.3f, 0, 0, -1.7f, -1.2f, 0, 0, -4.9f, -1.9f, 0},
       3.5f},
      {'E',
       0,
       {0, 6.6f,  3.4f,  0, 0, -1.7f, -1.5f, 0, 0, -0.8f, 1.3f,  0,
        0, -1.6f, -1.3f, 0, 0, -0.8f, 1.5f,  0, 0, -1.7f, -3.4f, 0},
       3.8f}};
  for (const Full& f : full) {
    SCOPED_TRACE(std::string(1, f.letter));
    const auto& st = stroke_letter(f.letter).strokes.at(0);
    EXPECT_NEAR(st.pre_x, f.pre_x, 1e-6);
    EXPECT_NEAR(st.pre_y, 0.0, 1e-6);
    ASSERT_EQ(2 * st.dx.size(), f.steps.size());
    for (std::size_t i = 0; i < st.dx.size(); ++i) {
      EXPECT_NEAR(st.dx[i], f.steps[2 * i], 1e-5) << i;
      EXPECT_NEAR(st.dy[i], f.steps[2 * i + 1], 1e-5) << i;
    }
    EXPECT_NEAR(st.post_x, f.post_x, 1e-5);
    EXPECT_NEAR(st.post_y, 0.0, 1e-6);
  }
}

class StrokeTextTest : public ChartLogTest {
 protected:
  // The lines a word draws from (0, 0).
  std::vector<std::string> drawn(const std::string& text, int n, float height) {
    gkit::KMOV2(0.0f, 0.0f, 0);
    zindel::STRKTX(text, n, height);
    std::vector<std::string> out = lines_of(display_list(), "LINE");
    reopen_device();
    return out;
  }
  // The largest x any line reaches.
  static double right_end(const std::vector<std::string>& lines) {
    double r = 0.0;
    for (const std::string& s : lines) {
      std::istringstream in(s.substr(5));
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      in >> x0 >> y0 >> x1 >> y1;
      r = std::max({r, x0, x1});
    }
    return r;
  }
};

TEST_F(StrokeTextTest, AWordIsDrawnUpToItsFirstBlankInCapitals) {
  const auto word = drawn("TENDRA", 6, 0.205f);
  // One line per step of the six letters.
  EXPECT_EQ(word.size(), 8u + 12 + 10 + 14 + 9 + 16 + 7 + 8 + 3);
  EXPECT_EQ(drawn("tendra", 6, 0.205f), word);
  EXPECT_EQ(drawn("TENDRA DRAWN", 12, 0.205f), word);
  // Characters other than letters neither draw nor advance.
  EXPECT_EQ(drawn("TEN-D4RA", 8, 0.205f), word);
  // Only the first N characters take part.
  EXPECT_EQ(drawn("TENDRAWN", 6, 0.205f), word);
  // The pen ends each letter at its advance: the word is as wide as the
  // sum of the advances, less the right side bearing of its last letter.
  EXPECT_NEAR(right_end(word), (4.7 + 3.8 + 5.0 + 5.0 + 5.1 + 5.3) * 0.043 * 0.205, 0.002);
}

TEST_F(StrokeTextTest, AWordWiderThanTheCapIsShrunkToIt) {
  // QUOLMERA is 43.8 letter units wide: at most 38.7 at the nominal scale.
  const double cap = 38.7 * 0.043 * 0.205;
  const double r = right_end(drawn("QUOLMERA", 8, 0.205f));
  EXPECT_LE(r, cap + 1e-3);
  EXPECT_NEAR(r, (43.8 - 0.4) * 0.043 * 0.205 * 38.7 / 43.8, 0.002);
}

}  // namespace
}  // namespace tendra::test::stroke_letters_test
