// Whole ZINDEL runs with a script on standard input: plots of every type
// selected and drawn on the PostScript remote device, which Ghostscript
// renders; and the bad runs, each ending with its messages and exit code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/units.h"
#include "command_processor/qdl_devices.h"
#include "database/result_files.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"

namespace tendra::test::zindel_run_test {
namespace {

// The unit on which the two helpers below open plot files in the test process. Each closes it
// again, so they can use the same number one after the other.
constexpr int kPlotUnit = 14;

// An exit_code of -1 means that the shell did not end normally, so it equals none of the codes the
// tests expect.
struct ZindelRun {
  int exit_code = -1;
  std::string transcript;
};

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, so a
// missing output shows up as a failed search and not as an exception.
std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// zindel in `dir` with `script` on standard input; TENDRA_HOME the build
// tree (or `home`), the kit's device file of the source tree.
ZindelRun run_zindel(const TempDir& dir, const std::string& script,
                     const std::string& home = TENDRA_ZINDEL_HOME) {
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the script before the shell opens it.
  std::ofstream(dir.path("script.in"), std::ios::binary) << script;
  // The variables are removed so that the caller's environment can't supply a definition file. The
  // test with a wrong `home` depends on this.
  const std::string command = "cd '" + dir.dir().string() +
                              "' && env -u TENDRA_PLO_VOKA -u TENDRA_PLO_LOGO TENDRA_HOME='" +
                              home +
                              "' GPGS_DEVICES='" TENDRA_GPGS_DEVICES "' '" TENDRA_ZINDEL_EXE
                              "' < script.in > transcript.out 2>&1";
  // The value is a wait status and not an exit code, so it is unpacked by the macros below before
  // it is compared.
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_whole(dir.path("transcript.out"))};
}

// One plot of each type 1-4 on a new plot file: a parabola in every chart,
// a helix for type 4.
void write_fixture(const std::string& path, bool flat_helix = false) {
  // Direct access with unformatted records of kRecordWords. patch_control_word opens the file with
  // the same layout; the two must agree, or records would be read from the wrong places.
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  // ASSERT returns from this helper only, which is why the helper is void; the calling test goes
  // on after the failure is recorded.
  ASSERT_EQ(unit_open(kPlotUnit, path, how), 0);
  // The writer calls below pass no handle to each other, so the state lies in the writer itself.
  // It is reset here and again at the end, so that one fixture does not lead into the next.
  PIRSET();
  int mode = 3, ierr = 0;
  PIINPF(mode, 6, ierr);
  ASSERT_EQ(ierr, 0);
  constexpr int n = 21;
  for (int type = 1; type <= 4; ++type) {
    // Types 1 to 3 get as many curves as their type number, type 4 a single one. Type 3 thus has 3
    // sets and 3 * 21 = 63 points.
    const int sets = type == 4 ? 1 : type;
    std::vector<float> x, y, z;
    for (int s = 0; s < sets; ++s)
      for (int i = 0; i < n; ++i) {
        // Runs from 0 to 1 with both ends included: at i = 10 it is 0.5, so the first set has the
        // point x = 5, y = 25. On the axes used here that is y = x * x, the curve the page test
        // looks for.
        const float t = static_cast<float>(i) / (n - 1);
        x.push_back(10.0f * t);
        y.push_back(static_cast<float>(s + 1) * 100.0f * t * t);
        z.push_back(flat_helix ? 0.0f : 5.0f * t);
      }
    PIINPL(type, 6, ierr);
    // The control words must agree with the vectors handed to PISTPL below: those given `sets`
    // count curves, and those given `n * sets` count points over the curves together.
    PLSIPC(2, sets > 1 ? 1 : 0, 6, ierr);
    PLSIPC(3, sets, 6, ierr);
    PLSIPC(4, n * sets, 6, ierr);
    PLSIPC(6, sets, 6, ierr);
    PLSIPC(7, n * sets, 6, ierr);
    PLSIPC(12, sets, 6, ierr);
    PLSIPC(13, n * sets, 6, ierr);
    // Only type 4 has z values, so only there is their number set.
    if (type == 4) PLSIPC(10, n, 6, ierr);
    PLSIPC(22, 1, 6, ierr);
    // Text 0 is the one the file listing shows, and the tests search for "FIXTURE TYPE n" in it.
    PITX01(0, "FIXTURE TYPE " + std::to_string(type), "", 6, ierr);
    PITX01(1, "PLOT OF TYPE " + std::to_string(type), "", 6, ierr);
    PITX01(29, "x", "", 6, ierr);
    // z is filled for every type but handed over only for type 4; the others pass an empty span,
    // in line with the control word left alone above.
    PISTPL(x, y, type == 4 ? std::span<const float>(z) : std::span<const float>{}, {}, {}, {}, {},
           6, ierr);
    ASSERT_EQ(ierr, 0) << type;
  }
  // The file must be closed before zindel, a separate process, opens it.
  unit_close(kPlotUnit);
  PIRSET();
}

// Sets control word `word` of plot `plot` on the plot file in place, past
// the writer's checks: a plot as a damaged or foreign writer leaves it.
void patch_control_word(const std::string& path, int plot, int word, int value) {
  // Unlike the fixture's open, this one asks for an existing file, so a wrong path fails here and
  // does not create an empty plot file.
  UnitOpen how;
  how.status = kOpenOld;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(kPlotUnit, path, how), 0);
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> names(8);
  std::vector<std::int32_t> mfp(2 * kPlotFileSlots);
  int ierr = 0;
  // Two reads: the first passes no room for the slot table, the second fills `mfp`. GETIAR and
  // PUTIAR below both need that table to find the array.
  GETKAR(kPlotUnit, key, names, {}, 1, ierr);
  GETKAR(kPlotUnit, key, names, mfp, 3, ierr);
  ASSERT_EQ(ierr, 0);
  // Arrays are numbered from 1 and each plot takes nine of them after the first two: plot 1 has
  // its control words in array 3, plot 4 in array 2 + 27 + 1 = 30.
  const int array = 2 + 9 * (plot - 1) + 1;
  std::vector<std::int32_t> ipcom(kPlotControlWords);
  GETIAR(kPlotUnit, mfp, ipcom, array, 6, ierr);
  ASSERT_EQ(ierr, 0);
  // Control words are numbered from 1, so word 9 is element 8. The whole block is read first and
  // written back with one value changed, which keeps the other words as the writer left them.
  ipcom[static_cast<std::size_t>(word - 1)] = value;
  PUTIAR(key, mfp, ipcom, array, 0, 6, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(kPlotUnit);
}

// Counts overlapping matches as well, since the search moves on by one character; the page and box
// counts below rely on exact numbers.
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ZindelRuns, EachPlotTypeIsDrawnOnThePostScriptDevice) {
  TempDir dir("zindel_run");
  write_fixture(dir.path("fixture.plo"));
  // Each REMOTE-PLOT adds the picture selected just before it, so four pairs must give four pages.
  // The view is set before picture 4 because that is the three-dimensional one.
  const ZindelRun run = run_zindel(dir,
                                   "OPEN-PLOT-FILE fixture.plo\n"
                                   "LIST-FILE-CONTENT PL\n"
                                   "SELECT-PICTURE 1\nREMOTE-PLOT\n"
                                   "SELECT-PICTURE 2\nREMOTE-PLOT\n"
                                   "SELECT-PICTURE 3\nREMOTE-PLOT\n"
                                   "SET-VIEW-PARAMETERS -60 0 30\n"
                                   "SELECT-PICTURE 4\nREMOTE-PLOT\n"
                                   "STOP\n");
  EXPECT_EQ(run.exit_code, 0) << run.transcript;
  EXPECT_EQ(count_of(run.transcript, "ERROR"), 0) << run.transcript;
  // Two plots a line: number, colon and the 32 characters of each text.
  EXPECT_NE(
      run.transcript.find("   1: FIXTURE TYPE 1" + std::string(18, ' ') + "     2: FIXTURE TYPE 2"),
      std::string::npos)
      << run.transcript;
  EXPECT_NE(run.transcript.find("of your picture file ps-meta.dat"), std::string::npos);
  const std::string ps = read_whole(dir.path("ps-meta.dat"));
  // The colon keeps a "%%Pages:" line out of the count.
  EXPECT_EQ(count_of(ps, "%%Page:"), 4);
  // The skip comes only here, so the exit code, the listing and the number of pages are checked
  // even on a machine without Ghostscript.
  if (std::string(TENDRA_GHOSTSCRIPT).empty()) GTEST_SKIP() << "no Ghostscript";
  // Every page has ink: Ghostscript's bounding box of each is not empty.
  const std::string bbox = "'" TENDRA_GHOSTSCRIPT "' -q -dNOPAUSE -dBATCH -sDEVICE=bbox '" +
                           dir.path("ps-meta.dat") + "' 2> '" + dir.path("bbox.txt") + "'";
  // The bbox device reports on standard error, hence the 2> in the command.
  ASSERT_EQ(std::system(bbox.c_str()), 0);
  const std::string boxes = read_whole(dir.path("bbox.txt"));
  // The leading percent signs matter: Ghostscript also writes a "%%HiResBoundingBox:" line for
  // each page, and this text does not match it.
  EXPECT_EQ(count_of(boxes, "%%BoundingBox:"), 4) << boxes;
  EXPECT_EQ(count_of(boxes, "%%BoundingBox: 0 0 0 0"), 0) << boxes;
}

// A gray page rendered by Ghostscript: width, height and one byte a pixel,
// rows from the top.
struct GrayPage {
  // `pixels` holds width * height bytes, row after row, so pixel (x, y) is at y * width + x.
  int width = 0, height = 0;
  std::string pixels;
  // Whether a pixel within `reach` of (x, y) is dark.
  bool dark_near(double x, double y, int reach = 2) const {
    // Searches a square of 2 * reach + 1 pixels a side, 5 by 5 by default, which absorbs rounding
    // and the thinness of a line.
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const long px = std::lround(x) + dx, py = std::lround(y) + dy;
        // Places off the page are passed over and not treated as an error, so a point on the very
        // edge can still be tested.
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        // Without the cast a signed char would turn light pixels negative: 200 would read as -56
        // and count as dark.
        if (static_cast<unsigned char>(pixels[static_cast<std::size_t>(py * width + px)]) < 128)
          return true;
      }
    return false;
  }
};

GrayPage read_pgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Header tokens: magic, width, height, largest value; "#" starts a
  // comment line.
  const auto token = [&in] {
    // Reads on past comment lines until it has a real token. At the end of the input it returns
    // what it has, and std::stoi then throws on an empty width or height.
    std::string t;
    while (in >> t && t.starts_with('#')) std::getline(in, t);
    return t;
  };
  GrayPage page;
  // The calls follow the order of the header, so the two results that are dropped here, the magic
  // and the largest value, must still be read.
  token();
  page.width = std::stoi(token());
  page.height = std::stoi(token());
  token();
  // Reading the last token leaves the single white-space byte after it in the stream. It must be
  // taken off, or each pixel would be shifted by one.
  in.get();
  page.pixels.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  in.read(page.pixels.data(), static_cast<std::streamsize>(page.pixels.size()));
  return page;
}

TEST(ZindelRuns, ThePostScriptPageShowsTheFrameAndTheCurveWhereTheLayoutPutsThem) {
  if (std::string(TENDRA_GHOSTSCRIPT).empty()) GTEST_SKIP() << "no Ghostscript";
  TempDir dir("zindel_pgm");
  write_fixture(dir.path("fixture.plo"));
  const ZindelRun run =
      run_zindel(dir, "OPEN-PLOT-FILE fixture.plo\nSELECT-PICTURE 1\nREMOTE-PLOT\nSTOP\n");
  ASSERT_EQ(run.exit_code, 0) << run.transcript;
  // Must be the resolution given to Ghostscript with -r72 below; the two belong together in the
  // scale from page units to pixels.
  constexpr double kDpi = 72.0;
  const std::string render = "'" TENDRA_GHOSTSCRIPT
                             "' -q -dNOPAUSE -dBATCH -sDEVICE=pgmraw -r72 "
                             "-sOutputFile='" +
                             dir.path("page.pgm") + "' '" + dir.path("ps-meta.dat") + "'";
  ASSERT_EQ(std::system(render.c_str()), 0);
  const GrayPage page = read_pgm(dir.path("page.pgm"));
  // A landscape page is a condition of the layout below, where the box is wider than its height of
  // 1, so a turned page stops the test here.
  ASSERT_GT(page.width, page.height);
  // Page units are heights of the page; y upwards from its bottom.
  const double unit = page.height * 72.0 / kDpi;
  const auto px = [&](double u) { return u * unit; };
  // Image rows count downwards, so v is turned over. On a page 600 pixels high v = 0.25 lands on
  // row 450. The bottom edge v = 0 gives row 600, just outside, and dark_near still finds the rows
  // above it.
  const auto py = [&](double v) { return page.height - v * unit; };
  const double aspect = static_cast<double>(page.width) / page.height;
  // The one chart of the plot area: 0.15-0.95 of its width, 0.15-0.85 of
  // its height; the parabola y = x^2 over axes of 0-10 and 0-100.
  std::array<float, 6> box = {0.0f, static_cast<float>(aspect), 0.0f, 1.0f, 0.0f, 0.0f};
  std::array<float, 6> area{};
  // Fills `area` and also changes `box`, so the corner checks and the chart limits must both come
  // after this call.
  qdl::PLTARE(box, area);
  // PLTARE leaves in `box` the page the frame is drawn round.
  for (const auto& [u, v] : {std::pair{box[0], box[2]}, std::pair{box[1], box[2]},
                             std::pair{box[0], box[3]}, std::pair{box[1], box[3]}})
    EXPECT_TRUE(page.dark_near(px(u), py(v))) << "frame corner " << u << " " << v;
  const double w = area[1] - area[0], h = area[3] - area[2];
  const double cx0 = area[0] + 0.15 * w, cx1 = area[0] + 0.95 * w;
  const double cy0 = area[2] + 0.15 * h, cy1 = area[2] + 0.85 * h;
  // The values avoid whole tens of y, except x = 5, which lies at half the chart's width and a
  // quarter of its height. The light spot tested after the loop is x = 1, where the curve is at 1,
  // but at the height of y = 60.
  for (const double x : {1.5, 3.5, 5.0, 6.5, 8.5}) {
    const double y = x * x;
    EXPECT_TRUE(page.dark_near(px(cx0 + x / 10.0 * (cx1 - cx0)), py(cy0 + y / 100.0 * (cy1 - cy0))))
        << "curve at x = " << x;
  }
  // A place inside the chart away from the curve and the grid stays light.
  EXPECT_FALSE(page.dark_near(px(cx0 + 0.1 * (cx1 - cx0)), py(cy0 + 0.6 * (cy1 - cy0))));
}

TEST(ZindelRuns, TheFileCommandsKeepThePrintFileAndStorePicturesOnAPseudoFile) {
  TempDir dir("zindel_files");
  write_fixture(dir.path("fixture.plo"));
  // The same file is named once with quotes and once without, and both forms must reach it.
  // PRINT-QDL-STATUS is given before and after CLOSE-PRINT-FILE, and the missing print file is
  // reported as a warning that leaves the exit code at 0.
  const ZindelRun run = run_zindel(dir,
                                   "OPEN-PRINT-FILE zindel.lis\n"
                                   "OPEN-PLOT-FILE fixture.plo\n"
                                   "OPEN-GPGS-FILE \"pictures.qdl\"\n"
                                   "ASSIGN-PICTURE-PARTS ON ON OFF ON ON ON\n"
                                   "SELECT-PICTURE 2\nSTORE-PLOT\n"
                                   "OPEN-GPGS-FILE pictures.qdl\n"
                                   "LIST-FILE-CONTENT GP\n"
                                   "LIST-FILE-CONTENT PL\n"
                                   "PRINT-QDL-STATUS\n"
                                   "LIST-OPEN-FILES\n"
                                   "CLOSE-PRINT-FILE\n"
                                   "PRINT-QDL-STATUS\n"
                                   "STOP\n");
  EXPECT_EQ(run.exit_code, 0) << run.transcript;
  for (const std::string line :
       {" Print file ............ ", " Plot file ............. ", " GPGS pseudo file ...... ",
        "*   WARNING IN RETURN FROM ROUTINE -PSFCMD- IERR =   2\n\n    NO CURRENT PICTURE "
        "SPECIFIED",
        "*   WARNING IN RETURN FROM ROUTINE -PRICMD- IERR =   1",
        "    NO PRINT FILE IS OPENED JERR =   1"})
    EXPECT_NE(run.transcript.find(line), std::string::npos) << line << "\n" << run.transcript;
  // The slash and the blank around each name show that it is listed as the end of a full path, not
  // merely echoed from the script.
  for (const std::string name : {"/zindel.lis ", "/fixture.plo ", "/pictures.qdl "})
    EXPECT_NE(run.transcript.find(name), std::string::npos) << name;
  // Opening the pseudo-file again ends and closes it first: the stored
  // picture is in its directory.
  EXPECT_NE(run.transcript.find("FIXTURE TYPE 2"), std::string::npos) << run.transcript;
  const std::string print = read_whole(dir.path("zindel.lis"));
  EXPECT_NE(print.find("     CONTENT OF   T E N D R A   PRINT FILE\n"), std::string::npos);
  // The plot listing went to the print file, the book-keeping after it.
  EXPECT_NE(print.find("   1: FIXTURE TYPE 1"), std::string::npos) << print;
  // The first and the last place differ only if the text occurs at least twice in the print file,
  // so one listing alone isn't enough.
  EXPECT_NE(print.find("FIXTURE TYPE 2"), print.rfind("FIXTURE TYPE 2")) << print;
  EXPECT_GT(std::filesystem::file_size(dir.path("pictures.qdl")), 0u);
}

TEST(ZindelRuns, WithAutoDisplayOffOnlyDisplayPlotShowsThePicture) {
  struct Case {
    std::string script;
    bool shown;
  };
  // The cases differ only in the auto-display commands. The second proves that a picture can be
  // selected without being drawn, and the third that the switch does not stop DISPLAY-PLOT.
  for (const Case& c :
       {Case{"SELECT-PICTURE 1\n", true}, Case{"SET-AUTO-DISPLAY OFF\nSELECT-PICTURE 1\n", false},
        Case{"SET-AUTO-DISPLAY OFF\nSELECT-PICTURE 1\nDISPLAY-PLOT\n", true}}) {
    TempDir dir("zindel_auto");
    write_fixture(dir.path("fixture.plo"));
    const ZindelRun run = run_zindel(dir, "OPEN-PLOT-FILE fixture.plo\n" + c.script + "STOP\n");
    EXPECT_EQ(run.exit_code, 0) << run.transcript;
    // The display device's list: the frame's lines once drawn.
    const std::string list = read_whole(dir.path("log-meta.dat"));
    // The leading line break ties the match to the start of an entry in the list, so other text
    // with "LINE " in it does not count.
    EXPECT_EQ(list.find("\nLINE ") != std::string::npos, c.shown) << c.script;
  }
}

TEST(ZindelRuns, BadRunsEndWithTheirMessagesAndExitCode) {
  struct Case {
    std::string what, script;
    int exit_code;
    std::vector<std::string> lines;
  };
  // The fixture holds four plots, so picture 5 is the first one out of range. Its case also
  // follows the error upwards: the failing routine, the command level above it, then the final
  // line.
  const std::vector<Case> cases = {
      {"input ending inside a command",
       "OPEN-PLOT-FILE fixture.plo\nSELECT-PICTURE\n",
       4,
       {"*** ERROR DETECTED WHEN READING COMMAND"}},
      {"a plot beyond those stored",
       "OPEN-PLOT-FILE fixture.plo\nSELECT-PICTURE 5\nSTOP\n",
       4,
       {"*** ERROR IN RETURN FROM ROUTINE -PLTCMD- IERR =  -2",
        "    PICTURE IDENTIFIER OUT OF RANGE JERR =   0",
        "*** ERROR IN RETURN FROM ROUTINE -EXECMD- IERR =  -5",
        "*** ERROR DETECTED WHEN EXECUTING COMMAND"}},
      {"a damaged plot file",
       "OPEN-PLOT-FILE damaged.plo\nSTOP\n",
       4,
       {"*** ERROR IN RETURN FROM ROUTINE -FHDCMD- IERR =  -5",
        "    FILE HANDLING COMMAND FAILED JERR =  -5"}},
      {"an unknown display driver",
       "OPEN-PLOT-FILE fixture.plo\nSET-DISPLAY-DEVICE XYZ\nSELECT-PICTURE 1\nSTOP\n",
       4,
       {"    SETTING DISPLAY-DEVICE FAILED JERR =  -2",
        "*   WARNING IN RETURN FROM ROUTINE -PLTCMD- ", "    DISPLAY DEVICE IS NOT GIVEN,      "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir("zindel_bad");
    write_fixture(dir.path("fixture.plo"));
    // Filler with no plot file structure. It is written for every case, though only one script
    // opens it.
    std::ofstream(dir.path("damaged.plo"), std::ios::binary) << std::string(2048, 'x');
    const ZindelRun run = run_zindel(dir, c.script);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.transcript;
    // The line breaks on both sides require a whole line, so blanks at the end of an expected text
    // are part of the check.
    for (const std::string& line : c.lines)
      EXPECT_NE(run.transcript.find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                            << run.transcript;
  }
}

TEST(ZindelRuns, AThreeDimensionalPlotWithoutZSetsIsRefused) {
  TempDir dir("zindel_noz");
  write_fixture(dir.path("fixture.plo"));
  // Sets word 9 of plot 4 to 0, which the refusal reports as NOZSET. The file is otherwise sound,
  // so it still opens and only this picture fails.
  patch_control_word(dir.path("fixture.plo"), 4, 9, 0);
  // Picture 1 is selected after the refused one to show that the run goes on. The exit code stays
  // 4 even though the last picture is good.
  const ZindelRun run =
      run_zindel(dir, "OPEN-PLOT-FILE fixture.plo\nSELECT-PICTURE 4\nSELECT-PICTURE 1\nSTOP\n");
  EXPECT_EQ(run.exit_code, 4) << run.transcript;
  for (const std::string line :
       {"*   WARNING IN RETURN FROM ROUTINE -PLTDPT- ", "    VALUE OF -NOZSET- ........... =  0",
        "*** ERROR IN RETURN FROM ROUTINE -PLTCMD- IERR =  -6",
        "    GENERATING OF PLOT TYPE 4 FAILED JERR =   1"})
    EXPECT_NE(run.transcript.find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                          << run.transcript;
  // The failure is the picture's alone: the next one is built.
  EXPECT_EQ(count_of(run.transcript, "*** ERROR DETECTED WHEN EXECUTING COMMAND"), 1);
}

TEST(PlotMaker, FilesWithoutAStaticStepAreRefusedWithALine) {
  TempDir dir("zindel_maker");
  write_fixture(dir.path("fixture.plo"));
  std::ofstream(dir.path("text.ffi")) << "not a result file\n";
  // Three ways to be unusable: no file at all, plain text, and a well-formed file of the wrong
  // kind.
  for (const std::string input : {"missing.ffi", "text.ffi", "fixture.plo"}) {
    const std::string command = "'" TENDRA_PLOT_MAKER_EXE "' '" + dir.path(input) + "' '" +
                                dir.path("out.plo") + "' > '" + dir.path("maker.out") + "' 2>&1";
    const int status = std::system(command.c_str());
    // Exactly 1 is required, so a crash or a code from the shell itself does not pass as a
    // refusal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << input;
    EXPECT_NE(read_whole(dir.path("maker.out")).find("zindel_plot_maker: "), std::string::npos)
        << input;
    // A refused input must not leave an output file behind that a later step could take for a plot
    // file.
    EXPECT_FALSE(std::filesystem::exists(dir.path("out.plo"))) << input;
  }
}

TEST(ZindelRuns, WithoutACommandDefinitionFileTheStartEnds) {
  TempDir dir("zindel_nodef");
  // The folder "nowhere" is never created, and run_zindel removes TENDRA_PLO_VOKA, so no
  // definition file can be found by either route. The script is empty because the start must end
  // before a command is read.
  const ZindelRun run = run_zindel(dir, "", dir.path("nowhere"));
  EXPECT_EQ(run.exit_code, 6) << run.transcript;
  EXPECT_NE(run.transcript.find("      VOKA command file not found on\n"), std::string::npos);
  EXPECT_NE(run.transcript.find("*** ERROR DETECTED WHEN INITIATING THE VOKA COMMAND SYSTEM"),
            std::string::npos)
      << run.transcript;
}

}  // namespace
}  // namespace tendra::test::zindel_run_test
