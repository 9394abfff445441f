// The numbers of the kit's chart axes read back from the LOG display list:
// scaled numbers carry their factor, so that a number times the factor is
// the value at its tick; crowded axes are thinned so that ticks keep their
// room and numbers never run into each other; and the PostScript driver
// never writes a font of no size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_processor/tests/qdl/log_text_boxes.h"
#include "command_processor/tests/qdl/qdl_fixture.h"

namespace tendra::test::kit_axis_numbers_test {
namespace {

using log_text_boxes::overlapping;
using log_text_boxes::text_boxes;
using qdl_fixture::QdlTest;
using Lines = std::vector<std::string>;

class KitAxisNumbers : public QdlTest {
 protected:
  // One axis of a chart on (0.2..0.8) x (y0..y1) drawn with its numbers;
  // the display list's lines.
  Lines axis(int which, float v0, float v1, float step, float y0 = 0.3f, float y1 = 0.7f,
             float angle = 0.0f, bool grid = false) {
    const int dev = open_log("axis.log");
    gkit::KWIN2(0, 1.5f, 0, 1);
    gkit::KVPT2(0, 1.5f, 0, 1);
    gkit::KGAPOS(1, 0.2f, 0.8f);
    gkit::KGAPOS(2, y0, y1);
    gkit::KGARNG(1, which == 1 ? v0 : 0.0f, which == 1 ? v1 : 1.0f, which == 1 ? step : 0.5f);
    gkit::KGARNG(2, which == 2 ? v0 : 0.0f, which == 2 ? v1 : 1.0f, which == 2 ? step : 0.5f);
    gkit::KGASEL(which, 1);
    int exponent = 0, decimals = 0;
    gkit::KGNUMF(exponent, decimals, step);
    gkit::KCHANG(angle);
    gkit::KGLINA();
    gkit::KCHANG(0.0f);
    if (grid) gkit::KGLING(1, 2);  // dashed
    gkit::KDVOFF(dev);
    return log_lines("axis.log");
  }
};

// The text of each TEXT line.
Lines texts_of(const Lines& list) {
  Lines out;
  for (const auto& b : text_boxes(list)) out.push_back(b.text);
  return out;
}

TEST_F(KitAxisNumbers, ScaledNumbersCarryTheirFactorAndGiveTheValuesInFull) {
  struct Case {
    int axis;
    float v0, v1, step;
    Lines numbers;
    std::string power;  // "" for numbers written in full
    double value;       // a tick value, found as a number times the factor
  };
  const std::vector<Case> cases = {
      // A tension of 0.8 to 1.6 MN.
      {2, 0.8e6f, 1.6e6f, 0.2e6f, {"0.8", "1.0", "1.2", "1.4", "1.6"}, "6", 1.2e6},
      {1, 0.8e6f, 1.6e6f, 0.2e6f, {"0.8", "1.0", "1.2", "1.4", "1.6"}, "6", 1.2e6},
      // A curvature of -7.5e-4 to 5e-4 per metre.
      {2, -7.5e-4f, 5e-4f, 2.5e-4f, {"-7.5", "-5.0", "-2.5", "0.0", "2.5", "5.0"}, "-4", -5e-4},
      {1, 0.0f, 600.0f, 100.0f, {"0", "100", "200", "300", "400", "500", "600"}, "", 300.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers.front());
    const Lines t = texts_of(axis(c.axis, c.v0, c.v1, c.step));
    Lines numbers(t.begin(), t.begin() + static_cast<long>(std::min(t.size(), c.numbers.size())));
    EXPECT_EQ(numbers, c.numbers);
    if (c.power.empty()) {
      EXPECT_EQ(t.size(), c.numbers.size());
      EXPECT_NE(std::find(t.begin(), t.end(), "300"), t.end());
      continue;
    }
    ASSERT_EQ(t.size(), c.numbers.size() + 2);
    EXPECT_EQ(t[t.size() - 2], "x10");
    EXPECT_EQ(t.back(), c.power);
    const double factor = std::pow(10.0, std::stod(t.back()));
    bool found = false;
    for (const auto& n : c.numbers) found = found || std::fabs(std::stod(n) * factor - c.value) < 1e-9 * std::fabs(c.value);
    EXPECT_TRUE(found) << c.value;
  }
}

TEST_F(KitAxisNumbers, TheFactorStandsClearOfTheNumbersAndRaisesItsPower) {
  for (const int which : {1, 2}) {
    const Lines list = axis(which, 0.8e6f, 1.6e6f, 0.1e6f, 0.3f, 0.7f, which == 2 ? -90.0f : 0.0f);
    const auto boxes = text_boxes(list);
    EXPECT_EQ(overlapping(boxes), Lines{}) << which;
    ASSERT_GE(boxes.size(), 2u);
    const auto& x10 = boxes[boxes.size() - 2];
    const auto& power = boxes.back();
    EXPECT_GT(power.y0, x10.y0 + 0.25 * (x10.y1 - x10.y0)) << which;
    EXPECT_NEAR(power.x0, x10.x1, 1e-3) << which;
    // Outside the chart's box, beside the axis's end.
    if (which == 1) {
      EXPECT_GT(x10.x0, 0.8);
    } else {
      EXPECT_LT(x10.x1, 0.2);
    }
  }
}

TEST_F(KitAxisNumbers, CrowdedAxesAreThinnedToAMultipleOfTheirStep) {
  struct Case {
    const char* what;
    float v0, v1, step, y0, y1;
    int ticks;  // major ticks drawn
  };
  // A chart 0.12 high: four steps have room; thirty (a range common to
  // several charts, with this chart's own step) become six of five steps.
  const std::vector<Case> cases = {{"four steps", 0.0f, 1.0f, 0.25f, 0.3f, 0.42f, 5},
                                   {"thirty steps", 0.0f, 3000.0f, 100.0f, 0.3f, 0.42f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Lines list = axis(2, c.v0, c.v1, c.step, c.y0, c.y1, -90.0f, true);
    int ticks = 0, grid = 0;
    for (const auto& l : list) {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      int style = 0;
      if (std::sscanf(l.c_str(), "LINE %lf %lf %lf %lf PEN %*d STYLE %d", &x0, &y0, &x1, &y1,
                      &style) != 5)
        continue;
      if (style == 1) ++grid;
      if (style == 0 && y0 == y1 && std::fabs(x1 - x0 - 0.008) < 1e-6) ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(grid, c.ticks);
    EXPECT_EQ(overlapping(text_boxes(list)), Lines{});
    EXPECT_GE(text_boxes(list).size(), 2u);
  }
}

TEST_F(KitAxisNumbers, RotatedNumbersOfALowChartSkipTicksRatherThanRunTogether) {
  // Four steps of 250 on 0.1: "1000" and a number's height between
  // numbers take more than two tick spacings.
  Lines list = axis(2, 0.0f, 1000.0f, 250.0f, 0.3f, 0.4f, -90.0f);
  EXPECT_EQ(overlapping(text_boxes(list)), Lines{});
  EXPECT_EQ(texts_of(list), (Lines{"0", "1000"}));
  // On 0.15 every second number has room.
  list = axis(2, 0.0f, 1000.0f, 250.0f, 0.3f, 0.45f, -90.0f);
  EXPECT_EQ(texts_of(list), (Lines{"0", "500", "1000"}));
}

TEST_F(KitAxisNumbers, PostScriptNeverWritesAFontOfNoSize) {
  const int unit = gkit::KDVNAM(1201, dir_.path("tiny.ps"));
  ASSERT_GT(unit, 0);
  gkit::KDVON(1201);
  gkit::KWIN2(0, 1, 0, 1);
  gkit::KVPT2(0, 1, 0, 1);
  gkit::KCHSIZ(0.0f, 0.0f);
  gkit::KMOV2(0.5f, 0.5f, 0);
  gkit::KTEXT("12");
  gkit::KDVOFF(1201);
  std::ifstream f(dir_.path("tiny.ps"));
  std::string line, text;
  while (std::getline(f, line))
    if (line.ends_with("TK_T")) text = line;
  ASSERT_FALSE(text.empty());
  double x = 0, y = 0, angle = 0, size = 0, width = 0;
  ASSERT_EQ(std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf", &x, &y, &angle, &size, &width), 5)
      << text;
  EXPECT_GE(size, 1.0) << text;
  EXPECT_GT(width, 0.0) << text;
}

}  // namespace
}  // namespace tendra::test::kit_axis_numbers_test
