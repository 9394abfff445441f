// Device set-up from the device description file, the drawing and plot
// areas, and the expansion of environment references in file names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/packed_text.h"
#include "command_processor/name_expansion.h"
#include "command_processor/tests/qdl/qdl_fixture.h"

namespace tendra::test::qdl_devices_test {
namespace {

using qdl_fixture::kPrint;
using qdl_fixture::QdlTest;
using Lines = std::vector<std::string>;

// Saves the GPGS_DEVICES setting and the working directory and puts both back after each test.
// Both belong to the whole process, so a change left behind would reach the tests that run later.
class DeviceSetup : public QdlTest {
 protected:
  void SetUp() override {
    QdlTest::SetUp();
    const char* old = std::getenv("GPGS_DEVICES");
    // The text is copied because the pointer from getenv may become invalid once setenv changes
    // the variable. had_ is kept beside it, since an empty saved_ alone could not tell a variable
    // set to nothing from one that was not set.
    if (old) saved_ = old;
    had_ = old != nullptr;
    // Devices opened without a channel write their default file here.
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.dir());
  }
  void TearDown() override {
    // The process leaves the private directory before dir_ is destroyed with the fixture.
    std::filesystem::current_path(home_);
    if (had_)
      ::setenv("GPGS_DEVICES", saved_.c_str(), 1);
    else
      ::unsetenv("GPGS_DEVICES");
    QdlTest::TearDown();
  }
  // Writes a device file and points GPGS_DEVICES at it.
  std::string device_file(const std::string& text) {
    const std::string path = dir_.path("devices");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before a set-up reads it. A second call in the same test overwrites the first file.
    std::ofstream(path) << text;
    ::setenv("GPGS_DEVICES", path.c_str(), 1);
    return path;
  }

  std::string saved_;
  bool had_ = false;
  std::filesystem::path home_;
};

// One failing set-up and what it must leave behind. idev separates the two stages: it is -1 when
// no line was accepted, but keeps the line's device number, 1001, when the line was found and only
// its output channel failed.
struct DeviceFailure {
  const char* name;
  std::string file;  // empty: no file
  const char* driver;
  int line;
  int ierr;
  int idev;
  // The whole printed report; an empty list means that just its last two lines are checked.
  Lines lines;
};

TEST_F(DeviceSetup, FailuresReportTheirLinesAndLeaveNoDeviceOpen) {
  const std::string channel_dir = dir_.path("no/such/dir/out.log");
  const std::vector<DeviceFailure> cases = {
      {"no file", "", "LOG", 0, -1, -1,
       {" *** Error in opening device description file: " + dir_.path("absent"),
        "  -- IOstatus =   -2"}},
      {"driver absent", "LOG 1001 0 1 0 0 0 0 out.log\n", "PS", 0, -2, -1,
       {" *** Error initializing device: PS", "                       on line:   0",
        "  -- Device and/or line not found in device file !"}},
      {"line absent", "LOG 1001 0 1 0 0 0 0 out.log\n", "LOG", 3, -2, -1,
       {" *** Error initializing device: LOG", "                       on line:   3",
        "  -- Device and/or line not found in device file !"}},
      {"bad integer", "LOG 10x1 0 1 0 0 0 0 out.log\n", "LOG", 0, -2, -1, {}},
      {"refused channel", "LOG 1001 0 1 0 0 0 0 " + channel_dir + "\n", "LOG", 0, -1, 1001,
       {" *** Error in opening UNIX-device output file: " + channel_dir, "  -- IOstatus =   -2"}},
      {"pipe channel", "LOG 1001 0 1 0 0 0 0 |lp\n", "LOG", 0, -1, 1001,
       {" *** Error in opening UNIX-device output file: |lp", "  -- IOstatus =   -1"}},
  };
  for (const DeviceFailure& c : cases) {
    if (c.file.empty())
      ::setenv("GPGS_DEVICES", dir_.path("absent").c_str(), 1);
    else
      device_file(c.file);
    // A new capture for each case, so that the report compared below holds no lines of the case
    // before.
    forget_printed();
    // Starting from 0 shows that INIDEV itself stores the -1 in idev and ierr.
    int idev = 0, ierr = 0;
    qdl::INIDEV(idev, c.driver, c.line, 2, "Tendra ZINDEL", kPrint, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.name;
    EXPECT_EQ(idev, c.idev) << c.name;
    EXPECT_TRUE(gkit::open_devices().empty()) << c.name;
    // A failure must also release the unit of the device file, even when the error comes in the
    // middle of reading it.
    EXPECT_FALSE(unit_connected(qdl::kDeviceFileUnit)) << c.name;
    const Lines got = printed();
    if (c.lines.empty()) {
      // The card reader reports the illegal character first; the set-up's
      // own two lines close the report.
      ASSERT_GE(got.size(), 2u) << c.name;
      EXPECT_EQ(got[got.size() - 2], " *** Error in FREAD during decoding of device file");
      EXPECT_TRUE(got.back().starts_with("  -- Error flag: ")) << got.back();
      // The prefix is 17 characters long, so offset 16 is its last blank; stoi skips that blank
      // and reads the sign and digits.
      EXPECT_LT(std::stoi(got.back().substr(16)), 0);
    } else {
      EXPECT_EQ(got, c.lines) << c.name;
    }
  }
  // The pipe channel must be refused, not taken as the name of an ordinary file in the working
  // directory.
  EXPECT_FALSE(std::filesystem::exists(dir_.path("|lp")));
}

TEST_F(DeviceSetup, LineSelectionParametersChannelAndKinds) {
  const std::string log0 = dir_.path("zero.log"), log1 = dir_.path("one.log");
  // In the last line "LOG 1004 3 0 4 5" takes 16 columns and 66 blanks follow, so the 6 stands in
  // column 83, past the limit of 80.
  device_file("' driver  device line  parameters  channel\n"
              "LOG 1001 0 1 0 0 0 0 " + log0 + "\n"
              "LOG 1002 1 1 0 0 0 0 " + log1 + "\n"
              "LOG 1003 2 0 7 0 0 0 " + dir_.path("ignored.log") + "\n"
              "LOG 1004 3 0 4 5" + std::string(66, ' ') + "6 7\n");
  int idev = 0, ierr = 0;
  qdl::INIDEV(idev, "LOG", 1, 5, "Tendra ZINDEL", kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(idev, 1002);
  EXPECT_GT(qdl::device_record(2)[0], 0);  // the kit's unit for the channel
  EXPECT_EQ(printed(), (Lines{"", " --- Remote device initialized", "  -- Driver chosen : LOG",
                              "   - Output channel: " + log1, ""}));
  EXPECT_EQ(gkit::open_devices(), (std::vector<int>{1002}));
  EXPECT_TRUE(std::filesystem::exists(log1));

  // A second set-up of the kind closes the first device.
  forget_printed();
  qdl::INIDEV(idev, "LOG", 0, 2, "Tendra ZINDEL", kPrint, ierr);
  EXPECT_EQ(idev, 1001);
  // Only 1001 may remain: had 1002 stayed open, the list would hold two devices.
  EXPECT_EQ(gkit::open_devices(), (std::vector<int>{1001}));

  // First parameter 0: the channel stays with QDL, parameter 1 is 0.
  int display = 0;
  forget_printed();
  qdl::INIDEV(display, "LOG", 2, 0, "Tendra ZINDEL", kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(display, 1003);
  // The record holds the five parameters of the line as they stand, 0 7 0 0 0, as no unit was
  // opened to take the first place.
  EXPECT_EQ(qdl::device_record(1), (std::array<int, 5>{0, 7, 0, 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(dir_.path("ignored.log")));
  EXPECT_EQ(printed(), (Lines{"", " --- Display device initialized", "  -- Driver chosen : LOG", ""}));

  // Items beyond column 80 are not part of the line.
  qdl::INIDEV(display, "LOG", 3, 1, "Tendra ZINDEL", kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // 4 and 5 are read from columns 14 and 16; the 6 and 7 are dropped and the parameters without a
  // value become 0.
  EXPECT_EQ(qdl::device_record(1), (std::array<int, 5>{0, 4, 5, 0, 0}));
  EXPECT_EQ(trim_trailing(qdl::device_channel()), "");
  gkit::KDVOFF(display);
  gkit::KDVOFF(idev);
}

// The line gives zeros for its parameters, so the letter format can only come from the window
// array.
TEST_F(DeviceSetup, WindowParametersReplaceTheLinesParameters) {
  device_file("LOG 1001 0 0 0 0 0 0\n");
  // Parameters 6 and 7 give the kit letter paper.
  const int window[7] = {0, 0, 0, 0, 0, 279, 215};
  int idev = 0, ierr = 0;
  qdl::INIDVW(idev, "LOG", 0, 1, "Tendra ZINDEL", window, 7, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  std::array<float, 6> area{};
  qdl::DEVARE(idev, area);
  // The area is scaled to a height of 1, so its right edge is width over height: 279 / 215 is
  // about 1.298, where A4 would give 297 / 210, about 1.414.
  EXPECT_FLOAT_EQ(area[1], 279.0f / 215.0f);
  gkit::KDVOFF(idev);
}

// INIDEV reads the device file through the card reader, whose settings are shared with its other
// users. Three of them are set here first, and all six must read the same after the set-up.
TEST_F(DeviceSetup, CardReaderSettingsAreTheSameAfterTheSetUp) {
  device_file("LOG 1001 0 0 0 0 0 0\n");
  FRDSET(3, 44);
  FRDSET(4, 45);
  FRDSET(5, 16);
  std::array<std::int32_t, 6> before{}, after{};
  // Settings count from 1, the array from 0.
  for (int k = 1; k <= 6; ++k) FRDGET(k, before[static_cast<std::size_t>(k - 1)]);
  int idev = 0, ierr = 0;
  qdl::INIDEV(idev, "LOG", 0, 1, "Tendra ZINDEL", kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  for (int k = 1; k <= 6; ++k) FRDGET(k, after[static_cast<std::size_t>(k - 1)]);
  EXPECT_EQ(after, before);
  gkit::KDVOFF(idev);
}

TEST_F(DeviceSetup, EveryLineOfTheShippedDeviceFileOpensItsDevice) {
  ::setenv("GPGS_DEVICES", TENDRA_GPGS_DEVICES, 1);
  for (const char* driver : {"LOG", "PS", "EPS"}) {
    int idev = 0, ierr = 0;
    qdl::INIDEV(idev, driver, 0, 2, "Tendra ZINDEL", kPrint, ierr);
    EXPECT_EQ(ierr, 0) << driver;
    EXPECT_GT(qdl::device_record(2)[0], 0) << driver;
    gkit::KDVOFF(idev);
  }
  // These names are relative and appear in the private directory only because SetUp made it the
  // working directory.
  EXPECT_TRUE(std::filesystem::exists(dir_.path("ps-meta.dat")));
  EXPECT_TRUE(std::filesystem::exists(dir_.path("eps-meta-1.eps")));
}

TEST_F(DeviceSetup, DrawingAreaOfTheDeviceAndThePlotAreaInsideIt) {
  // Filled with 9 so that an element DEVARE leaves unwritten shows up in the comparison.
  std::array<float, 6> area{9, 9, 9, 9, 9, 9};
  // A character size unlike the expected one, to prove that asking for device 0 sets it to 0.0125
  // by 0.025.
  gkit::KCHSIZ(1.0f, 1.0f);
  qdl::DEVARE(0, area);
  EXPECT_EQ(area, (std::array<float, 6>{0, 1, 0, 1, 0, 0}));
  std::array<float, 2> size{};
  gkit::KTXINQ({}, size);
  EXPECT_EQ(size, (std::array<float, 2>{0.0125f, 0.025f}));

  // A4 landscape, and letter paper when set for the next device; the
  // selection is left as it was.
  const int a4 = open_log("a4.log", 1001);
  const int letter_format[2] = {279, 215};
  // Sets two parameters from number 6 on. The A4 device is already open and must keep its format;
  // the one opened next takes the letter format.
  gkit::KDVPAR(6, 2, letter_format, 0, {}, " ");
  const int letter = open_log("letter.log", 1002);
  qdl::DEVARE(a4, area);
  EXPECT_FLOAT_EQ(area[1], 297.0f / 210.0f);
  int selected = 0;
  // The letter device was opened last and is selected; asking for the area of the other device
  // must not change that.
  gkit::KDVINQ(selected);
  EXPECT_EQ(selected, letter);
  qdl::DEVARE(letter, area);
  EXPECT_FLOAT_EQ(area[1], 279.0f / 215.0f);
  EXPECT_EQ(area[3], 1.0f);
  gkit::KDVOFF(a4);
  gkit::KDVOFF(letter);

  std::array<float, 6> page{0, 1, 0, 1, 0, 0}, plot{};
  // PLTARE also changes its first argument: the page's vertical range shrinks from 0..1 to
  // 0.005..0.96, and the plot area lies within it.
  qdl::PLTARE(page, plot);
  const std::array<float, 6> page_after{0, 1, 0.005f, 0.96f, 0, 0};
  const std::array<float, 6> plot_expected{0, 0.72f, 0.09f, 0.875f, 0, 0};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(page[i], page_after[i], 1e-6) << i;
    EXPECT_NEAR(plot[i], plot_expected[i], 1e-6) << i;
  }
}

struct ExpandCase {
  const char* in;
  int mode;
  const char* out;  // after OUT = IN
  int ierr;
};

// The cases show mode as a sum of independent bits. 1 reports a name without a reference as ierr
// 1, 2 keeps a reference to an unset variable instead of removing it, and 4 reports such a
// variable as ierr 4. Mode 6 therefore keeps the text and returns 4, and mode 3 on "$ (X)" returns
// 1, as the blank after the dollar sign means there is no reference.
TEST(NameExpansion, FirstEnvironmentReferenceIsReplacedAsTheModeSays) {
  ::setenv("TENDRA_QDL_DIR", "/data/plots", 1);
  ::unsetenv("TENDRA_QDL_UNSET");
  const std::vector<ExpandCase> cases = {
      {"$(TENDRA_QDL_DIR)/a.psf", 0, "/data/plots/a.psf", 0},
      {"x$(TENDRA_QDL_DIR)y$(TENDRA_QDL_DIR)", 0, "x/data/plotsy$(TENDRA_QDL_DIR)", 0},
      {"$(TENDRA_QDL_DIR", 0, "$(TENDRA_QDL_DIR", 0},
      {"plain.psf", 0, "plain.psf", 0},
      {"plain.psf", 1, "plain.psf", 1},
      {"$ (X)", 3, "$ (X)", 1},
      {"a$(TENDRA_QDL_UNSET)b", 0, "ab", 0},
      {"a$(TENDRA_QDL_UNSET)b", 2, "a$(TENDRA_QDL_UNSET)b", 0},
      {"a$(TENDRA_QDL_UNSET)b", 4, "ab", 4},
      {"a$(TENDRA_QDL_UNSET)b", 6, "a$(TENDRA_QDL_UNSET)b", 4},
  };
  for (const ExpandCase& c : cases) {
    // The output starts as the padded input, which is what the expected texts assume for names
    // that stay unchanged.
    std::string out = fixed_width(c.in, 64);
    // No case expects -9, so a status that EXPFNM does not set fails the test.
    int ierr = -9;
    cmdproc::EXPFNM(c.in, out, c.mode, ierr);
    EXPECT_EQ(out, fixed_width(c.out, 64)) << c.in << " mode " << c.mode;
    EXPECT_EQ(ierr, c.ierr) << c.in << " mode " << c.mode;
  }
  ::unsetenv("TENDRA_QDL_DIR");
}

// Each word holds four characters, so two words unpack to eight blanks, and the third word must
// stay as it was.
TEST(NameExpansion, BlankWordsOnlyWithAPositiveCount) {
  std::array<std::int32_t, 3> words{1, 2, 3};
  cmdproc::BLKWRD(words, 0);
  EXPECT_EQ(words, (std::array<std::int32_t, 3>{1, 2, 3}));
  cmdproc::BLKWRD(words, 2);
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(words).first(2)), "        ");
  EXPECT_EQ(words[2], 3);
}

}  // namespace
}  // namespace tendra::test::qdl_devices_test
