// Picture generation on the kit's LOG device: the chart layouts, the box
// helpers, the centring of 3-D models, the frame with its logo, the end
// markers of picture texts, and the pictures PLTDPT builds or refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/qdl_support.h"
#include "plotting/picture_frame.h"
#include "plotting/picture_generation.h"
#include "plotting/tests/chart_log_fixture.h"

namespace tendra::test::picture_test {
namespace {

using chart_log_fixture::ChartLogTest;
using chart_log_fixture::kMessages;
using chart_log_fixture::lines_of;
using chart_log_fixture::text_places;
using Lines = std::vector<std::string>;
using Reals = std::vector<float>;

// Each area and chart box is laid out as x low, x high, y low, y high and two further reals, and
// charts are numbered from the top down. For the codes used here the tens digit of the division
// code equals the number of charts.
TEST(ChartLayout, OneToThreeChartsTakeTheirShareOfTheArea) {
  const std::array<float, 6> area = {1.0f, 3.0f, 0.0f, 10.0f, 0.0f, 0.0f};
  struct Case {
    int idiv;
    std::vector<std::array<float, 4>> boxes;
  };
  // The area is 2 wide and 10 high, so each box starts 0.15 of the width in (1 + 0.3) and ends at
  // 0.95 of it (1 + 1.9). One chart spans y 1.5 to 8.5. Two charts are 2.75 high and three are 1.5
  // high, with a gap of 1.0 between neighbours: 8.5 - 1.5 = 7.0, then 7.0 - 1.0 = 6.0 for the next
  // top.
  for (const Case& c :
       {Case{11, {{1.3f, 2.9f, 1.5f, 8.5f}}},
        Case{21, {{1.3f, 2.9f, 5.75f, 8.5f}, {1.3f, 2.9f, 2.0f, 4.75f}}},
        Case{31, {{1.3f, 2.9f, 7.0f, 8.5f}, {1.3f, 2.9f, 4.5f, 6.0f}, {1.3f, 2.9f, 2.0f, 3.5f}}}}) {
    std::array<float, 18> boxes{};
    // The status starts at a value the routine should not return, so a routine that forgot to set
    // it would fail the check. The other tests do the same with 9 or 99.
    int ierr = 9;
    zindel::DIVVPT(c.idiv, 0, area, boxes, kMessages, ierr);
    EXPECT_EQ(ierr, 0);
    // Boxes are six reals apart, hence 6 * k. The last two reals of a box are not checked.
    for (std::size_t k = 0; k < c.boxes.size(); ++k)
      for (std::size_t w = 0; w < 4; ++w)
        EXPECT_NEAR(boxes[6 * k + w], c.boxes[k][w], 1e-5) << c.idiv << " chart " << k + 1;
    // The covering box takes its lower edge from the last chart and its upper edge from the first,
    // because the charts run downwards. For three charts that is y 2.0 to 8.5.
    std::array<float, 6> cover{};
    zindel::UNIVPT(cover, boxes, static_cast<int>(c.boxes.size()));
    EXPECT_NEAR(cover[0], 1.3f, 1e-5);
    EXPECT_NEAR(cover[1], 2.9f, 1e-5);
    EXPECT_NEAR(cover[2], c.boxes.back()[2], 1e-5);
    EXPECT_NEAR(cover[3], c.boxes.front()[3], 1e-5);
  }
}

TEST(ModelCentring, TheBoundingBoxIsCentredAndItsDiagonalHalvedEachWay) {
  // The two points span a 3 by 4 box, whose diagonal is 5. Moving the centre (1.5, 2, 0) to the
  // origin gives x of -1.5 and 1.5 and y of -2 and 2, and half the diagonal gives the limits 2.5
  // and -2.5.
  Reals x = {0, 3}, y = {0, 4}, z = {0, 0};
  // The centre starts at 9 in each direction so that the later check on the sum shows it was
  // overwritten.
  float xc = 9, yc = 9, zc = 9, vmax = 0, vmin = 0;
  int ierr = 9;
  zindel::PMTXYZ(xc, yc, zc, vmax, vmin, x, y, z, 2, -kMessages, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(x, (Reals{-1.5f, 1.5f}));
  EXPECT_EQ(y, (Reals{-2.0f, 2.0f}));
  EXPECT_EQ(z, (Reals{0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(vmax, 2.5f);
  EXPECT_FLOAT_EQ(vmin, -2.5f);
  EXPECT_EQ(xc + yc + zc, 0.0f);
  // A model of zero points is refused with -1. The arrays still hold two values, so it is the
  // count that decides.
  zindel::PMTXYZ(xc, yc, zc, vmax, vmin, x, y, z, 0, -kMessages, ierr);
  EXPECT_EQ(ierr, -1);
}

TEST(PictureTextEnd, TheMarkerFollowsTheLastNonBlankCharacter) {
  struct Case {
    std::string text, marked;
  };
  // Texts are packed four characters to a word, and the cases place the marker at different
  // positions in a word. After ABC the star fills the first word and the full stop opens the
  // second; after ABCD both fall in the second word. A blank text is marked at its very start, and
  // blanks between characters do not end a text.
  for (const Case& c : {Case{"        ", "*.      "}, Case{"AB      ", "AB*.    "},
                        Case{"ABC     ", "ABC*.   "}, Case{"ABCD    ", "ABCD*.  "},
                        Case{"ABCDE   ", "ABCDE*. "}, Case{"A   B       ", "A   B*.     "}}) {
    std::vector<std::int32_t> words(c.text.size() / 4);
    pack_text(c.text, words);
    zindel::TXTEND(words, static_cast<int>(words.size()));
    EXPECT_EQ(unpack_text(words), c.marked) << c.text;
  }
}

// The logo lookup depends on two environment variables, so the fixture removes them before each
// test and puts the user's values back afterwards. The tests can then set them freely.
class FrameTest : public ChartLogTest {
 protected:
  void SetUp() override {
    ChartLogTest::SetUp();
    for (const char* v : {"TENDRA_PLO_LOGO", "TENDRA_HOME"}) {
      // The value is copied into a string before unsetenv, since the pointer from getenv need not
      // stay valid after the variable is removed.
      if (const char* s = std::getenv(v)) saved_.emplace_back(v, s);
      unsetenv(v);
    }
  }
  void TearDown() override {
    // Both variables are removed first, because a test may have set one that was absent at the
    // start and therefore has no saved value to overwrite it.
    unsetenv("TENDRA_PLO_LOGO");
    unsetenv("TENDRA_HOME");
    for (const auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    ChartLogTest::TearDown();
  }
  std::string logo() {
    // The caller supplies the full width of ten characters. A shorter logo comes back padded with
    // blanks and a longer one is cut.
    std::string text(10, ' ');
    int ierr = 9;
    zindel::LOGO(text, 10, kMessages, ierr);
    EXPECT_EQ(ierr, 0);
    return text;
  }
  void write_file(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the next logo lookup. Opening it also discards the old content, which lets a test rewrite
    // the same file.
    std::ofstream(dir_.path(name)) << content;
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(FrameTest, TheLogoComesFromTheLogoFileOrTheInstallationOrTheDefault) {
  EXPECT_EQ(logo(), "QUOLMERA  ");
  setenv("TENDRA_HOME", dir_.path("").c_str(), 1);
  // The directory has to exist first, because an output stream does not create it and the write
  // would fail silently.
  std::filesystem::create_directories(dir_.path("etc"));
  write_file("etc/logo.dat", "marintek ocean\n");
  EXPECT_EQ(logo(), "marintek o");
  // A logo file named but missing falls back on the installation's.
  setenv("TENDRA_PLO_LOGO", dir_.path("missing.dat").c_str(), 1);
  EXPECT_EQ(logo(), "marintek o");
  write_file("own.dat", "ABCDEFGHIJKLMN\n");
  setenv("TENDRA_PLO_LOGO", dir_.path("own.dat").c_str(), 1);
  EXPECT_EQ(logo(), "ABCDEFGHIJ");
  write_file("own.dat", "");
  // The named file exists this time, so the lookup does not go on to etc/logo.dat as it did for
  // the missing file, although TENDRA_HOME still leads there. The default is returned instead.
  EXPECT_EQ(logo(), "QUOLMERA  ");
}

TEST_F(FrameTest, TheFrameDrawsTheBorderTheBandLinesAndBothWords) {
  // The first four reals are the page, x 0 to 1.4 and y 0 to 1; the last four are the drawing
  // area, x 0 to 1.2 and y 0.1 to 0.9.
  const std::array<float, 8> frame = {0.0f, 1.4f, 0.0f, 1.0f, 0.0f, 1.2f, 0.1f, 0.9f};
  int ierr = 9;
  zindel::DRWFRM(1, 3, frame, kMessages, ierr);
  EXPECT_EQ(ierr, 0);
  const Lines lines = lines_of(display_list(), "LINE");
  ASSERT_GE(lines.size(), 7u);
  // Only the coordinates are compared; the pen and style that follow them on a log line are cut
  // off.
  const auto head = [](const std::string& s) { return s.substr(0, s.find(" PEN")); };
  // The order of drawing matters here: the four border lines start up the left side and end along
  // the bottom, then come the two band lines at 0.1 and 0.9, then the upright at 1.2. Everything
  // from the eighth line on belongs to the words.
  EXPECT_EQ(head(lines[0]), "LINE 0.0000 0.0000 0.0000 1.0000");
  EXPECT_EQ(head(lines[3]), "LINE 1.4000 0.0000 0.0000 0.0000");
  EXPECT_EQ(head(lines[4]), "LINE 0.0000 0.1000 1.4000 0.1000");
  EXPECT_EQ(head(lines[5]), "LINE 1.4000 0.9000 0.0000 0.9000");
  EXPECT_EQ(head(lines[6]), "LINE 1.2000 0.1000 1.2000 0.9000");
  // QUOLMERA (8 letters, 12 strokes) and TENDRA (6 letters, 9 strokes).
  const std::size_t quolmera = 37 + 18 + 30 + 38 + 18 + 6 + 12 + 12 + 16 + 7 + 8 + 3;
  const std::size_t tendra = 8 + 12 + 10 + 14 + 9 + 16 + 7 + 8 + 3;
  // The terms of each sum are line segments per stroke, 205 for the first word and 87 for the
  // second, so 299 lines are expected with the seven of the frame.
  EXPECT_EQ(lines.size(), 7 + quolmera + tendra);
  // Both words stay inside the border: the product name's letters need
  // more than the 0.22 left for it at the right.
  for (const std::string& line : lines) {
    std::istringstream in(line.substr(5));
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    in >> x0 >> y0 >> x1 >> y1;
    for (float x : {x0, x1}) EXPECT_TRUE(x >= 0.0f && x <= 1.4f) << line;
  }
  EXPECT_TRUE(messages().empty());
  reopen_device();
  // An identification of 0 is refused, and the report prints it together with the number of the
  // message unit.
  zindel::DRWFRM(0, 1, frame, kMessages, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(messages(), (Lines{"", "*** ERROR IN RETURN FROM ROUTINE -DRWFRM- IERR =  -1", "",
                               "    INPUT PARAMETERS OUT OF RANGE         ", "",
                               "    VALUE OF -IDENT- ............ =  0",
                               "    VALUE OF -LUNTO- ............ = 71"}));
}

TEST_F(FrameTest, PictureTextsTakeTheUserTitlesAndOneCaptionPairPerChart) {
  // The block holds four characters to a word. Title rows are 20 words apart, so row 2 begins at
  // index 20, while the captions are 15 words apart and are numbered from 1, hence caption - 1
  // below.
  std::vector<std::int32_t> text(384, pack4("    "));
  pack_text("STORED TITLE", std::span<std::int32_t>(text).subspan(0, 3));
  pack_text("STORED TWO", std::span<std::int32_t>(text).subspan(20, 3));
  for (const int caption : {206, 221, 236, 251})
    pack_text("CAPTION " + std::to_string(caption),
              std::span<std::int32_t>(text).subspan(static_cast<std::size_t>(caption - 1), 3));
  std::array<std::int32_t, 310> utitle{};
  utitle.fill(pack4("    "));
  pack_text("USER TITLE", std::span<std::int32_t>(utitle).subspan(0, 3));
  // Row 2 has a user text but is not marked as defined in the title table, so this text must not
  // appear.
  pack_text("NOT USED", std::span<std::int32_t>(utitle).subspan(20, 2));
  auto titles = zindel::title_table();
  titles[0].defined = 1;  // row 2 keeps its stored text
  const std::array<float, 6> page = {0.0f, 1.4f, 0.0f, 1.0f, 0.0f, 0.0f};
  const std::array<float, 6> area = {0.0f, 1.2f, 0.1f, 0.9f, 0.0f, 0.0f};
  const std::array<float, 12> charts = {0.2f, 1.1f, 0.5f, 0.8f, 0, 0, 0.2f, 1.1f, 0.2f, 0.4f, 0, 0};
  const std::array<int, 15> state = {0, 35, 0, 1, 2};
  int ierr = 9;
  zindel::PLTTXT(1, 1, text, utitle, titles, charts, page, area, state, kMessages, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::string> drawn;
  for (const std::string& t : lines_of(display_list(), "TEXT")) {
    const std::string quoted = t.substr(t.find('\'') + 1);
    // The rest of the line still ends in its closing quote. A text with nothing but that quote was
    // drawn empty and is skipped; otherwise the quote is dropped.
    if (quoted != "'") drawn.push_back(quoted.substr(0, quoted.size() - 1));
  }
  // A one-chart picture: the captions under and over chart 1 only.
  EXPECT_EQ(drawn, (Lines{"USER TITLE", "STORED TWO", "CAPTION 206", "CAPTION 221"}));
  // The block holds the user's title now, without end markers.
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(text).subspan(0, 4)), "USER TITLE      ");
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(text).subspan(20, 4)), "STORED TWO      ");
}

// A plot of one set of n points on a line, its control words and data.
struct TestPlot {
  std::array<std::int32_t, 128> ipcom{};
  Reals x, y, z;
  std::vector<std::int32_t> text = std::vector<std::int32_t>(384, pack4("    "));
  TestPlot(int type, int n) {
    // Control words are numbered from 1, the array from 0.
    const auto set = [&](int w, int v) { ipcom[static_cast<std::size_t>(w - 1)] = v; };
    set(1, type);
    set(3, 1);
    set(4, n);
    set(5, 1);
    set(6, 1);
    set(7, n);
    set(8, 1);
    set(12, 1);
    set(13, n);
    set(21, 30);
    set(22, 1);
    // Only type 4 gets counts for Z. In other types words 9 to 11 stay 0, though the Z values are
    // filled in all the same.
    if (type == 4) {
      set(9, 1);
      set(10, n);
      set(11, 1);
    }
    for (int i = 0; i < n; ++i) {
      x.push_back(static_cast<float>(i));
      y.push_back(static_cast<float>(2 * i));
      z.push_back(0.0f);
    }
  }
  zindel::PlotData data() { return {x, y, z, {}, {}, {}, {}, text}; }
};

class PictureTest : public ChartLogTest {
 protected:
  // The pseudo buffer and the picture generation keep state between calls, so both are reset here
  // and again in TearDown; otherwise picture numbers and the stored frame would carry over into
  // the next test.
  void SetUp() override {
    ChartLogTest::SetUp();
    qdl::reset_pseudo_buffer_counters();
    qdl::CLRPSB();
    zindel::reset_picture_generation();
    units[1] = kMessages;
    state[1] = 35;
    state[2] = 1;
    state[3] = 1;
    state[4] = 2;
  }
  void TearDown() override {
    qdl::CLRPSB();
    zindel::reset_picture_generation();
    ChartLogTest::TearDown();
  }
  // The view, state and area arrays are members, so what one build changes in them is seen by the
  // next build of the same test. Several tests rely on this.
  int build(TestPlot& p, int& picture) {
    int ierr = 99;
    const std::array<std::int32_t, 8> id{};
    zindel::PLTDPT(picture, page, area, 0, p.ipcom, colours, state, view, p.data(), id, title_text,
                   titles, units, ierr);
    return ierr;
  }
  std::array<float, 6> page = {0.0f, 1.4f, 0.0f, 1.0f, 0.0f, 0.0f};
  std::array<float, 6> area = {0.0f, 1.2f, 0.1f, 0.9f, 0.0f, 0.0f};
  std::array<int, 6> colours{};
  std::array<int, 15> state{};
  std::array<float, 25> view{};
  std::array<std::int32_t, 310> title_text{};
  std::array<zindel::TitleRow, 35> titles = zindel::title_table();
  std::array<std::int32_t, 20> units{};
};

TEST_F(PictureTest, AOneChartPlotBecomesFiveSegmentsAndKeepsItsFrame) {
  TestPlot p(1, 11);
  int picture = 0;
  EXPECT_EQ(build(p, picture), 0);
  EXPECT_EQ(picture, 1);
  // No additional information: five segments.
  EXPECT_EQ(qdl::NSEGPC(picture), 5);
  EXPECT_EQ(state[9], 1);
  // After a build, view indices 5 to 8 hold the page and 9 to 12 the area, so index 10 is the
  // area's right edge. It must stay 1.2 below even though the area is then narrowed to 1.0.
  EXPECT_EQ((std::vector<float>(view.begin() + 5, view.begin() + 13)),
            (std::vector<float>{0.0f, 1.4f, 0.0f, 1.0f, 0.0f, 1.2f, 0.1f, 0.9f}));
  // A second picture reuses the stored frame, whatever the area says now.
  area[1] = 1.0f;
  qdl::CLRPSB();
  EXPECT_EQ(build(p, picture), 0);
  EXPECT_FLOAT_EQ(view[10], 1.2f);
  EXPECT_TRUE(messages().empty());
}

TEST_F(PictureTest, ControlWordsOutOfRangeGiveTheWarningAndNoPicture) {
  struct Case {
    int type, word, value, dimension;
  };
  // The cases are a value too large in word 23, a 3-D plot with no Z sets and a value of 3 in word
  // 2. Each must return the warning status 1 before a picture is defined.
  for (const Case& c : {Case{1, 23, 12, 2}, Case{4, 9, 0, 3}, Case{1, 2, 3, 2}}) {
    TestPlot p(c.type, 11);
    p.ipcom[static_cast<std::size_t>(c.word - 1)] = c.value;
    state[4] = c.dimension;
    int picture = 0;
    EXPECT_EQ(build(p, picture), 1) << c.word;
    EXPECT_EQ(messages().at(1), "*   WARNING IN RETURN FROM ROUTINE -PLTDPT- ");
    EXPECT_EQ(qdl::pseudo_buffer().pictures_defined, 0);
  }
  // A 2-D plot without Z sets, ISETNC -3 and NUMPOL 2 are accepted.
  TestPlot p(1, 11);
  p.ipcom[21] = -3;
  p.ipcom[23] = 2;
  p.ipcom[8] = 0;
  state[4] = 2;
  int picture = 0;
  // Only the out-of-range status is ruled out here; another status would still pass.
  EXPECT_NE(build(p, picture), 1);
}

TEST_F(PictureTest, AnAxisRangeServesTheNextPictureOnly) {
  TestPlot p(1, 11);
  view[0] = 2.0f;
  view[1] = 4.0f;
  int picture = 0;
  ASSERT_EQ(build(p, picture), 0);
  // The range 2 to 4 is set back to zeros by the build that used it, so a caller who wants it
  // again must set it again.
  EXPECT_EQ(view[0], 0.0f);
  EXPECT_EQ(view[1], 0.0f);
}

TEST_F(PictureTest, AGridTypeOtherThanOneOrTwoLeavesTheFirstPictureWithoutGridStyles) {
  TestPlot p(1, 11);
  state[2] = 0;
  int picture = 0;
  // The failure comes partway through the build: the picture keeps three segments instead of the
  // usual five, so an error status does not mean that the buffer is empty.
  EXPECT_EQ(build(p, picture), -17);
  const Lines m = messages();
  EXPECT_NE(std::find(m.begin(), m.end(), "*** ERROR IN RETURN FROM ROUTINE -PLTDPT- IERR = -17"),
            m.end());
  // The segments built before the grid stay.
  EXPECT_EQ(qdl::NSEGPC(picture), 3);
}

TEST_F(PictureTest, AnimationOfAPictureWithoutATimeStepIsTurnedOff) {
  TestPlot p(1, 11);
  state[13] = 1;
  state[14] = 1;
  int picture = 0;
  // The request is not treated as an error. The picture is built with status 0 and the user gets a
  // notice.
  EXPECT_EQ(build(p, picture), 0);
  const Lines m = messages();
  EXPECT_NE(std::find(m.begin(), m.end(), " The animation switch is ON, but the selected picture"),
            m.end());
}

TEST_F(PictureTest, AThreeDimensionalPlotHasItsAxisCrossAndDummyGrid) {
  TestPlot p(4, 5);
  state[4] = 3;
  view[16] = -5.0f;
  view[17] = 5.0f;
  int picture = 0;
  EXPECT_EQ(build(p, picture), 0);
  EXPECT_EQ(qdl::NSEGPC(picture), 5);
  const auto& b = qdl::pseudo_buffer();
  // Picture 1 is entry 0, and its first segment index plus 1 and plus 2 gives its second and third
  // segments.
  const auto& axes = b.segments[static_cast<std::size_t>(b.pictures[0].first + 1)];
  EXPECT_EQ(axes.text.substr(0, 18), "Coordinate systems");
  EXPECT_FLOAT_EQ(axes.window[0], -0.8f);
  // The expected value is 0.34; the factor 0.8 equals the height of the drawing area, 0.9 - 0.1.
  EXPECT_FLOAT_EQ(axes.viewport[1], 0.1f + 0.3f * 0.8f);
  const auto& grid = b.segments[static_cast<std::size_t>(b.pictures[0].first + 2)];
  EXPECT_EQ(grid.text.substr(0, 18), "Dummy grid segment");
}

}  // namespace
}  // namespace tendra::test::picture_test
