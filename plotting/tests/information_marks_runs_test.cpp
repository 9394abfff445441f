// Whole ZINDEL runs whose plots ask for set marks and set and point
// numbers, drawn on the PostScript and the EPS device: the marks and the
// set numbers of a 2-D plot stand on the ends of their curves on either
// device, and a 3-D plot's numbers are of a readable size, so that
// Ghostscript draws its page and the pages after it without an error. And
// three charts of very different ranges with common Y axes keep room
// between their grid lines and numbers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "command_processor/tests/qdl/log_text_boxes.h"
#include "base/units.h"
#include "database/result_files.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"

namespace tendra::test::information_marks_runs_test {
namespace {

constexpr int kPlotUnit = 14;

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int run_in(const TempDir& dir, const std::string& command) {
  const int status = std::system(("cd '" + dir.dir().string() + "' && " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plot 1: two curves in one chart, marked at both ends and numbered; plot
// 2: a helix in 3-D, marked, numbered and every fifth point numbered.
void write_plots(const std::string& path) {
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(kPlotUnit, path, how), 0);
  PIRSET();
  int mode = 3, ierr = 0;
  PIINPF(mode, 6, ierr);
  ASSERT_EQ(ierr, 0);
  constexpr int n = 21;
  std::vector<float> x, y, z;
  for (int i = 0; i < n; ++i) x.push_back(1.0f + 9.0f * static_cast<float>(i) / (n - 1));
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / (n - 1);
      y.push_back(s == 0 ? 20.0f + 100.0f * t * t : 40.0f + 50.0f * t);
    }
  PIINPL(1, 6, ierr);
  for (const auto& [word, value] :
       std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, n}, {6, 2}, {7, 2 * n}, {12, 2},
                                        {13, 2 * n}, {22, 2}})
    PLSIPC(word, value, 6, ierr);
  PITX01(0, "TWO MARKED CURVES", "", 6, ierr);
  PISTPL(x, y, {}, {}, {}, {}, {}, 6, ierr);
  ASSERT_EQ(ierr, 0);
  x.clear();
  y.clear();
  for (int i = 0; i < n; ++i) {
    const float a = 0.5f * static_cast<float>(i);
    x.push_back(10.0f * std::cos(a));
    y.push_back(10.0f * std::sin(a));
    z.push_back(static_cast<float>(i));
  }
  PIINPL(4, 6, ierr);
  for (const auto& [word, value] : std::vector<std::pair<int, int>>{
           {3, 1}, {4, n}, {6, 1}, {7, n}, {9, 1}, {10, n}, {12, 1}, {13, n}, {22, 2}, {24, 1}, {25, 5}})
    PLSIPC(word, value, 6, ierr);
  PITX01(0, "MARKED HELIX", "", 6, ierr);
  PISTPL(x, y, z, {}, {}, {}, {}, 6, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(kPlotUnit);
  PIRSET();
}

struct Segment {
  double x0, y0, x1, y1;
};
struct Text {
  double x, y, size;
  std::string text;
};

// The lines and texts of one page of a PostScript file (from 1).
void page_of(const std::string& ps, int page, std::vector<Segment>& lines, std::vector<Text>& texts) {
  std::istringstream in(ps);
  int at = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with("%%Page:") || l.starts_with("%!PS-Adobe-3.0 EPSF")) ++at;
    if (at != page) continue;
    Segment s{};
    if (l.ends_with(" TK_L") &&
        std::sscanf(l.c_str(), "%lf %lf %lf %lf", &s.x1, &s.y1, &s.x0, &s.y0) == 4)
      lines.push_back(s);
    Text t{};
    char body[64] = {};
    if (l.ends_with(" TK_T") &&
        std::sscanf(l.c_str(), "%lf %lf %*f %lf %*f %*f %*f (%63[^)])", &t.x, &t.y, &t.size, body) == 4) {
      t.text = body;
      texts.push_back(t);
    }
  }
}

// The centres of the cross marks of a page: a horizontal stroke followed by
// a vertical one of the same length through its middle.
std::vector<std::pair<double, double>> crosses(const std::vector<Segment>& lines) {
  std::vector<std::pair<double, double>> out;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const Segment& h = lines[i];
    const Segment& v = lines[i + 1];
    const double cx = 0.5 * (h.x0 + h.x1), cy = 0.5 * (v.y0 + v.y1);
    // Coordinates are written to 0.001 pt.
    if (h.y0 == h.y1 && v.x0 == v.x1 && std::fabs(v.x0 - cx) < 0.01 && std::fabs(h.y0 - cy) < 0.01 &&
        std::fabs(std::fabs(h.x1 - h.x0) - std::fabs(v.y1 - v.y0)) < 0.01 && std::fabs(h.x1 - h.x0) < 10.0)
      out.emplace_back(cx, cy);
  }
  return out;
}

// Whether (x, y) is the end of a line that is not part of a cross there.
bool ends_a_line(const std::vector<Segment>& lines, double x, double y) {
  for (const Segment& s : lines)
    for (const auto& [px, py] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
      if (std::hypot(px - x, py - y) < 0.01 && std::hypot(s.x1 - s.x0, s.y1 - s.y0) > 0.0 &&
          !(std::fabs(0.5 * (s.x0 + s.x1) - x) < 0.01 && std::fabs(0.5 * (s.y0 + s.y1) - y) < 0.01))
        return true;
  return false;
}

std::string ghostscript_errors(const TempDir& dir, const std::string& file, bool eps) {
  run_in(dir, "'" TENDRA_GHOSTSCRIPT "' -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " +
                  std::string(eps ? "-dEPSCrop " : "") + "'" + file + "' > gs.out 2>&1");
  return read_whole(dir.path("gs.out"));
}

TEST(InformationMarks, SetMarksAndNumbersStandOnTheirCurvesAndThreeDNumbersAreReadable) {
  TempDir dir("zindel_marks");
  write_plots(dir.path("marks.plo"));
  std::ofstream(dir.path("script.in"))
      << "OPEN-PLOT-FILE marks.plo\n"
         "SELECT-PICTURE 1\nREMOTE-PLOT\n"
         "SET-VIEW-PARAMETERS -60 0 30\nSELECT-PICTURE 2\nREMOTE-PLOT\n"
         "SELECT-PICTURE 1\nREMOTE-PLOT\n"
         "SET-REMOTE-DEVICE EPS 0\n"
         "SELECT-PICTURE 1\nREMOTE-PLOT\nSELECT-PICTURE 2\nREMOTE-PLOT\n"
         "STOP\n";
  ASSERT_EQ(run_in(dir, "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
                        "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
                        "' < script.in > transcript.out 2>&1"),
            0)
      << read_whole(dir.path("transcript.out"));
  const std::string ps = read_whole(dir.path("ps-meta.dat"));
  struct Page {
    std::string what, text;
    int page;
  };
  const std::vector<Page> two_d = {{"PS page 1", ps, 1},
                                   {"PS page 3", ps, 3},
                                   {"EPS file 1", read_whole(dir.path("eps-meta-1.eps")), 1}};
  for (const Page& p : two_d) {
    SCOPED_TRACE(p.what);
    std::vector<Segment> lines;
    std::vector<Text> texts;
    page_of(p.text, p.page, lines, texts);
    const auto marks = crosses(lines);
    ASSERT_EQ(marks.size(), 4u);  // both ends of both curves
    for (const auto& [x, y] : marks) EXPECT_TRUE(ends_a_line(lines, x, y)) << x << " " << y;
    // The set numbers 1 and 2 at the first marks of their sets.
    for (const auto& [number, mark] : {std::pair{"1", marks[0]}, std::pair{"2", marks[2]}}) {
      bool found = false;
      for (const Text& t : texts)
        found = found || (t.text == number && std::hypot(t.x - mark.first, t.y - mark.second) < 0.01);
      EXPECT_TRUE(found) << number;
    }
  }
  // The 3-D pages: set numbers 1 and point numbers 5, 10, 15, 20 at a
  // size near the kit's default text size (0.025 of the page height).
  for (const Page& p : {Page{"PS page 2", ps, 2}, Page{"EPS file 2", read_whole(dir.path("eps-meta-2.eps")), 1}}) {
    SCOPED_TRACE(p.what);
    std::vector<Segment> lines;
    std::vector<Text> texts;
    page_of(p.text, p.page, lines, texts);
    int numbers = 0;
    for (const Text& t : texts)
      if (t.text == "1" || t.text == "5" || t.text == "10" || t.text == "20") {
        EXPECT_GT(t.size, 5.0) << t.text;
        ++numbers;
      }
    EXPECT_GE(numbers, 4);
  }
  if (std::string(TENDRA_GHOSTSCRIPT).empty()) GTEST_SKIP() << "no Ghostscript";
  const std::string out = ghostscript_errors(dir, dir.path("ps-meta.dat"), false);
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  std::size_t pages = 0;
  for (auto at = out.find("%%BoundingBox:"); at != std::string::npos; at = out.find("%%BoundingBox:", at + 1))
    ++pages;
  EXPECT_EQ(pages, 3u) << out;
  for (const char* eps : {"eps-meta-1.eps", "eps-meta-2.eps"}) {
    const std::string e = ghostscript_errors(dir, dir.path(eps), true);
    EXPECT_EQ(e.find("Error"), std::string::npos) << eps << "\n" << e;
    EXPECT_NE(e.find("%%BoundingBox:"), std::string::npos) << eps << "\n" << e;
  }
}

// Plot 1: three charts, y = 100 t, 1000 t and 3000 t over x in 0..10.
void write_three_charts(const std::string& path) {
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(kPlotUnit, path, how), 0);
  PIRSET();
  int mode = 3, ierr = 0;
  PIINPF(mode, 6, ierr);
  ASSERT_EQ(ierr, 0);
  constexpr int n = 11;
  std::vector<float> x, y;
  for (int i = 0; i < n; ++i) x.push_back(static_cast<float>(i));
  for (const float top : {100.0f, 1000.0f, 3000.0f})
    for (int i = 0; i < n; ++i) y.push_back(top * static_cast<float>(i) / (n - 1));
  PIINPL(3, 6, ierr);
  for (const auto& [word, value] : std::vector<std::pair<int, int>>{
           {2, 1}, {3, 1}, {4, n}, {6, 3}, {7, 3 * n}, {12, 3}, {13, 3 * n}, {22, 1}})
    PLSIPC(word, value, 6, ierr);
  PITX01(0, "THREE CHARTS", "", 6, ierr);
  PISTPL(x, y, {}, {}, {}, {}, {}, 6, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(kPlotUnit);
  PIRSET();
}

TEST(InformationMarks, ChartsOfCommonAxesKeepRoomBetweenGridLinesAndNumbers) {
  TempDir dir("zindel_common");
  write_three_charts(dir.path("charts.plo"));
  for (const char* dependency : {"OFF OFF", "OFF ON"}) {
    SCOPED_TRACE(dependency);
    std::ofstream(dir.path("script.in")) << "OPEN-PLOT-FILE charts.plo\nSELECT-GRID-TYPE 2\nSET-AXIS-DEPENDANCY "
                                         << dependency << "\nSELECT-PICTURE 1\nSTOP\n";
    ASSERT_EQ(run_in(dir, "env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" TENDRA_ZINDEL_HOME
                          "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
                          "' < script.in > transcript.out 2>&1"),
              0)
        << read_whole(dir.path("transcript.out"));
    std::ifstream in(dir.path("log-meta.dat"));
    std::vector<std::string> texts;
    std::vector<double> grid;  // heights of the horizontal grid lines (dotted)
    for (std::string l; std::getline(in, l);) {
      if (l.starts_with("TEXT")) texts.push_back(l);
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      int style = 0;
      if (std::sscanf(l.c_str(), "LINE %lf %lf %lf %lf PEN %*d STYLE %d", &x0, &y0, &x1, &y1, &style) == 5 &&
          style == 2 && y0 == y1)
        grid.push_back(y0);
    }
    EXPECT_EQ(log_text_boxes::overlapping(log_text_boxes::text_boxes(texts)), std::vector<std::string>{});
    // Each chart is 0.15 of the plot area high: no two of its grid lines
    // closer than 0.02, and at most eight of them.
    std::sort(grid.begin(), grid.end());
    ASSERT_FALSE(grid.empty());
    for (std::size_t i = 1; i < grid.size(); ++i) {
      if (grid[i] - grid[i - 1] < 0.05) {
        EXPECT_GE(grid[i] - grid[i - 1], 0.0199) << grid[i];
      }
    }
    EXPECT_LE(grid.size(), 3u * 8u);
  }
}

}  // namespace
}  // namespace tendra::test::information_marks_runs_test
