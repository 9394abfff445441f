// Test helper: the boxes that the texts of a LOG display list cover on the
// page. A text stands in character cells of its width and height, placed by
// its justification and turned by its angle; its box is that of its
// characters without the blanks around them, as the drivers draw it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tendra::test::log_text_boxes {

struct TextBox {
  double x0, y0, x1, y1;
  std::string text;  // without its outer blanks
};

// The box of one "TEXT ..." line; nothing for a line of blanks or another
// kind.
inline std::optional<TextBox> text_box(const std::string& line) {
  double x = 0, y = 0, h = 0, w = 0, angle = 0, jx = 0, jy = 0;
  if (std::sscanf(line.c_str(), "TEXT %lf %lf HEIGHT %lf WIDTH %lf ANGLE %lf JUST %lf %lf", &x, &y,
                  &h, &w, &angle, &jx, &jy) != 7)
    return std::nullopt;
  const auto quote = line.find('\'');
  if (quote == std::string::npos || line.size() < quote + 2) return std::nullopt;
  const std::string text = line.substr(quote + 1, line.size() - quote - 2);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(' ');
  const double n = static_cast<double>(text.size());
  const double s0 = static_cast<double>(first) * w - jx * n * w;
  const double s1 = s0 + static_cast<double>(last - first + 1) * w;
  const double t0 = -jy * h, t1 = t0 + h;
  const double a = angle * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
  TextBox b{1e9, 1e9, -1e9, -1e9, text.substr(first, last - first + 1)};
  for (const double u : {s0, s1})
    for (const double v : {t0, t1}) {
      const double px = x + u * c - v * s, py = y + u * s + v * c;
      b.x0 = std::min(b.x0, px);
      b.x1 = std::max(b.x1, px);
      b.y0 = std::min(b.y0, py);
      b.y1 = std::max(b.y1, py);
    }
  return b;
}

inline std::vector<TextBox> text_boxes(const std::vector<std::string>& list) {
  std::vector<TextBox> out;
  for (const auto& s : list)
    if (auto b = text_box(s)) out.push_back(*b);
  return out;
}

// Whether two boxes share more than a sliver (touching edges do not count).
inline bool overlap(const TextBox& a, const TextBox& b) {
  constexpr double kSliver = 2e-4;
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSliver &&
         std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSliver;
}

// "'a' over 'b'" for each pair of overlapping texts.
inline std::vector<std::string> overlapping(const std::vector<TextBox>& boxes) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (overlap(boxes[i], boxes[j])) out.push_back("'" + boxes[i].text + "' over '" + boxes[j].text + "'");
  return out;
}

}  // namespace tendra::test::log_text_boxes
