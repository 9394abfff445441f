// PostScript and EPS pages of the kit checked by Ghostscript: each page's
// bounding box lies inside the page, and a 50-dpi rendering is dark where
// the frame's corners and a diagonal line are predicted and blank where
// nothing was drawn. Skipped when Ghostscript is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command_processor/tests/qdl/qdl_fixture.h"

namespace tendra::test::postscript_test {
namespace {

using qdl_fixture::QdlTest;

// An A4 landscape page in points: 210 mm gives 595.28 and 297 mm gives 841.89.
constexpr double kPaperHeightPt = 210.0 * 72.0 / 25.4;
constexpr double kPaperWidthPt = 297.0 * 72.0 / 25.4;
constexpr double kAspect = 297.0 / 210.0;
// Has to agree with the -r50 that render() passes to Ghostscript, since page points are turned
// into pixels with it.
constexpr double kDpi = 50.0;

std::string ghostscript() {
  return TENDRA_GHOSTSCRIPT;
}

// Output of a command run through the shell; the names are the test's own.
std::string run(const std::string& command) {
  std::string out;
  // Standard error is joined to the output because the bbox device writes its boxes there.
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  // Without a pipe the text is empty, so bounding_boxes() finds no box and the count check in
  // expect_boxes_inside() fails.
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  return out;
}

struct Box {
  double llx, lly, urx, ury;
};

// One box per page in page order. With `eps` set, Ghostscript takes the page size from the file's
// own bounding box instead of its default page.
std::vector<Box> bounding_boxes(const std::string& file, bool eps) {
  const std::string out = run(ghostscript() + " -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=bbox " +
                              (eps ? "-dEPSCrop " : "") + "'" + file + "'");
  std::vector<Box> boxes;
  // The HiRes line carries fractions of a point; the whole-number %%BoundingBox line that the
  // device prints beside it does not match.
  const std::regex re(R"(%%HiResBoundingBox: ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+))");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
    boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  return boxes;
}

// A rendered page as one byte per pixel, 0 black to 255 white, rows stored from the top down.
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int at(int x, int y) const {
    // Outside the page counts as white, so a probe square that reaches over the edge neither reads
    // past the pixels nor finds a dark spot.
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  // Darkest pixel within `r` pixels of the page point (points from the
  // lower left corner).
  int darkest_near(double xpt, double ypt, int r = 2) const {
    const int cx = static_cast<int>(std::lround(xpt * kDpi / 72.0));
    // Points count upwards and rows downwards, hence the flip. On a page 413 pixels high, 29.76 pt
    // from the bottom is 20.67 pixels, rounded to 21, which gives row 413 - 1 - 21 = 391.
    const int cy = height - 1 - static_cast<int>(std::lround(ypt * kDpi / 72.0));
    int v = 255;
    // With r = 2 this searches 5 by 5 pixels, which absorbs the rounding of the point and of the
    // line's own position.
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) v = std::min(v, at(cx + dx, cy + dy));
    return v;
  }
  // Also true for a page without pixels, so a caller has to check the size first.
  bool blank() const {
    return std::all_of(pixels.begin(), pixels.end(), [](unsigned char c) { return c == 255; });
  }
};

// The next header token of a PGM file, comment lines passed over.
std::string pgm_token(std::istream& f) {
  std::string t;
  while (f >> t) {
    if (t[0] != '#') return t;
    // The word read may be only the start of the comment, so the rest of its line is dropped as
    // well.
    std::getline(f, t);
  }
  // At the end of the input the token is empty; read_pgm() then gets 0 from atoi and gives up the
  // page.
  return {};
}

Gray read_pgm(const std::string& path) {
  Gray g;
  std::ifstream f(path, std::ios::binary);
  const std::string magic = pgm_token(f);
  g.width = std::atoi(pgm_token(f).c_str());
  g.height = std::atoi(pgm_token(f).c_str());
  pgm_token(f);  // the largest value
  // Exactly one white-space byte separates the header from the pixels. Left unread, it would shift
  // every pixel by one.
  f.get();
  // An unreadable page comes back with width 0, which the size checks of the tests reject.
  if (magic != "P5" || g.width <= 0 || g.height <= 0) return Gray{};
  g.pixels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  f.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  return g;
}

// Writes stem-1.pgm, stem-2.pgm and so on, one per page, and reads them back. A failed run leaves
// no files and so an empty list, which the tests catch by the number of pages.
std::vector<Gray> render(const std::string& file, const std::string& stem, bool eps) {
  run(ghostscript() + " -dSAFER -dBATCH -dNOPAUSE -q -sDEVICE=pgmraw -r50 " +
      (eps ? "-dEPSCrop " : "") + "'-sOutputFile=" + stem + "-%d.pgm' '" + file + "'");
  std::vector<Gray> pages;
  for (int k = 1; std::filesystem::exists(stem + "-" + std::to_string(k) + ".pgm"); ++k)
    pages.push_back(read_pgm(stem + "-" + std::to_string(k) + ".pgm"));
  return pages;
}

class PostScriptPages : public QdlTest {
 protected:
  void SetUp() override {
    // Comes before the base set-up, since GTEST_SKIP returns from SetUp at once and nothing has to
    // be prepared for a skipped test.
    if (ghostscript().empty()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    QdlTest::SetUp();
  }

  // A frame inset 0.05 page units and the diagonal from (0.1, 0.1) to
  // (1.3, 0.9), drawn at once on the selected device.
  static void draw_frame_and_diagonal() {
    // Window and viewport are equal, so coordinates are page units, where 1 is the page height of
    // 595.28 pt.
    gkit::KWIN2(0, static_cast<float>(kAspect), 0, 1);
    gkit::KVPT2(0, static_cast<float>(kAspect), 0, 1);
    const float x0 = 0.05f, x1 = static_cast<float>(kAspect) - 0.05f, y0 = 0.05f, y1 = 0.95f;
    gkit::KMOV2(x0, y0, 0);
    gkit::KMOV2(x1, y0, 1);
    gkit::KMOV2(x1, y1, 1);
    gkit::KMOV2(x0, y1, 1);
    gkit::KMOV2(x0, y0, 1);
    gkit::KMOV2(0.1f, 0.1f, 0);
    gkit::KMOV2(1.3f, 0.9f, 1);
    gkit::KCHSIZ(0.02f, 0.04f);
    // The text stays clear of (1.0, 0.3), the point expected to be white; the diagonal passes x =
    // 1.0 at y = 0.7.
    gkit::KMOV2(0.2f, 0.8f, 0);
    gkit::KTEXT("TENDRA (kit)");
  }

  static void expect_frame_and_diagonal(const Gray& g, const std::string& what) {
    // 841.89 pt at 50 dpi is 584.65 pixels, and the formula rounds it to 585. With another width
    // the probes below would look at the wrong places, so the check ends here.
    ASSERT_EQ(g.width, static_cast<int>(std::ceil(kPaperWidthPt * kDpi / 72.0 - 0.5))) << what;
    const double h = kPaperHeightPt;
    const double x0 = 0.05 * h, x1 = (kAspect - 0.05) * h, y0 = 0.05 * h, y1 = 0.95 * h;
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
      EXPECT_LT(g.darkest_near(x, y), 128) << what << " frame corner " << x << " " << y;
    // Nine points from end to end; k = 4 gives t = 0.5 and the page point (0.7, 0.5), or (416.7,
    // 297.6) in points.
    for (int k = 0; k <= 8; ++k) {
      const double t = k / 8.0;
      const double x = (0.1 + 1.2 * t) * h, y = (0.1 + 0.8 * t) * h;
      EXPECT_LT(g.darkest_near(x, y), 128) << what << " diagonal at " << t;
    }
    // Away from every line the page stays white.
    EXPECT_EQ(g.darkest_near(1.0 * h, 0.3 * h), 255) << what;
  }

  static void expect_boxes_inside(const std::vector<Box>& boxes, std::size_t pages,
                                  const std::string& what) {
    ASSERT_EQ(boxes.size(), pages) << what;
    for (const Box& b : boxes) {
      EXPECT_GE(b.llx, 0.0) << what;
      EXPECT_GE(b.lly, 0.0) << what;
      // The half point allows for rounded page sizes such as the 842 by 595 of the EPS files.
      EXPECT_LE(b.urx, kPaperWidthPt + 0.5) << what;
      EXPECT_LE(b.ury, kPaperHeightPt + 0.5) << what;
    }
  }
};

TEST_F(PostScriptPages, EachFrameIsALandscapePageWithTheLinesWherePredicted) {
  const std::string ps = dir_.path("pages.ps");
  ASSERT_GT(gkit::KDVNAM(1201, ps), 0);
  gkit::KDVON(1201);
  draw_frame_and_diagonal();
  gkit::KDVACT(1201, 1);
  gkit::KDVACT(1201, 1);  // an empty frame gives no page
  draw_frame_and_diagonal();
  // Closing the device ends the frame still open, so the second drawing becomes a page without a
  // KDVACT of its own.
  gkit::KDVOFF(1201);

  const std::vector<Box> boxes = bounding_boxes(ps, false);
  expect_boxes_inside(boxes, 2, "PS");
  // The drawing reaches the frame, within the line width.
  EXPECT_NEAR(boxes[0].llx, 0.05 * kPaperHeightPt, 1.5);
  EXPECT_NEAR(boxes[0].ury, 0.95 * kPaperHeightPt, 1.5);
  const std::vector<Gray> pages = render(ps, dir_.path("pages"), false);
  ASSERT_EQ(pages.size(), 2u);
  for (const Gray& g : pages) expect_frame_and_diagonal(g, "PS page");
}

TEST_F(PostScriptPages, DeviceClosedWithoutDrawingGivesOneBlankPage) {
  const std::string ps = dir_.path("blank.ps");
  ASSERT_GT(gkit::KDVNAM(1201, ps), 0);
  gkit::KDVON(1201);
  gkit::KDVOFF(1201);
  const std::vector<Gray> pages = render(ps, dir_.path("blank"), false);
  ASSERT_EQ(pages.size(), 1u);
  // Landscape, and at the same time proof that the page was read, because blank() alone would
  // accept an empty one.
  EXPECT_GT(pages[0].width, pages[0].height);
  EXPECT_TRUE(pages[0].blank());
}

TEST_F(PostScriptPages, EpsWritesOneCroppedFilePerFrame) {
  const std::string channel = dir_.path("picture.eps");
  ASSERT_GT(gkit::KDVNAM(1301, channel), 0);
  gkit::KDVON(1301);
  draw_frame_and_diagonal();
  gkit::KDVACT(1301, 1);
  draw_frame_and_diagonal();
  gkit::KDVOFF(1301);
  // The given name serves as a pattern: the frame number goes before the extension, and no file of
  // the plain name is left.
  EXPECT_FALSE(std::filesystem::exists(channel));
  for (const char* leaf : {"picture-1.eps", "picture-2.eps"}) {
    const std::string eps = dir_.path(leaf);
    ASSERT_TRUE(std::filesystem::exists(eps)) << leaf;
    std::ifstream f(eps);
    const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(text.starts_with("%!PS-Adobe-3.0 EPSF-3.0\n")) << leaf;
    EXPECT_NE(text.find("\n%%BoundingBox: 0 0 842 595\n"), std::string::npos) << leaf;
    // EPS does not allow setpagedevice, as it would change the page of the document that embeds
    // the picture.
    EXPECT_EQ(text.find("setpagedevice"), std::string::npos) << leaf;
    expect_boxes_inside(bounding_boxes(eps, true), 1, leaf);
    const std::vector<Gray> pages = render(eps, eps + "-render", true);
    ASSERT_EQ(pages.size(), 1u) << leaf;
    expect_frame_and_diagonal(pages[0], leaf);
  }
}

}  // namespace
}  // namespace tendra::test::postscript_test
