// Diffracted-wave transfer-function input: the counting and reading passes
// over a two-block file, the directory and data they build, the echo, the
// acceleration blocks, and the refused files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "environment/waves/diffracted_input.h"

namespace tendra::diffracted_input_test {
namespace {

using Lines = std::vector<std::string>;
// RDDIFT takes its cards from the file on this unit and prints to kPrintUnit, where a UnitCapture
// collects the lines for comparison.
constexpr int kInputUnit = 31;
constexpr int kPrintUnit = 82;
// The file gives directions in degrees and the data array holds radians, so 90.0 is expected back
// as about 1.5708.
constexpr float kRad = 0.017453292f;

// After two title lines, 1 1 are the point and vessel numbers, then come the three coordinates,
// and 2 2 1 means two directions, two frequencies and format 1, the complex form. The x-velocity
// rows start with pair 2 2, so file order differs from stored order. The refused-file cases
// address these lines by 0-based index (3 is the point and vessel line, 17 the YVELOCITY heading),
// so adding or removing a line here means renumbering them.
const std::string kBlock1 =
    "FIRST ORDER DIFFRACTED\n"
    "Bow column\n"
    "computed by panel code\n"
    "1 1\n"
    "10.0 -2.0 -5.0\n"
    "2 2 1\n"
    "WAVE DIRECTION DIFF\n"
    "1 0.0\n"
    "2 90.0\n"
    "WAVE FREQUENCY DIFF\n"
    "1 0.5\n"
    "2 1.0\n"
    "XVELOCITY DIFFRACTED WAVE\n"
    "2 2 0.0 2.0\n"
    "1 1 1.0 0.0\n"
    "2 1 0.0 1.0\n"
    "1 2 2.0 0.0\n"
    "YVELOCITY DIFFRACTED WAVE\n"
    "1 1 3 0\n1 2 3 0\n2 1 3 0\n2 2 3 0\n"
    "ZVELOCITY DIFFRACTED WAVE\n"
    "1 1 0 -1\n1 2 0 -1\n2 1 0 -1\n2 2 0 -1\n";
// Point 4 of vessel 1, with an empty second title line, one direction, two frequencies and format
// 2, amplitude and phase in degrees. Its groups are out of the usual order: frequencies come
// before directions, and the elevation group comes before the directions are known.
const std::string kBlock2 =
    "FIRST ORDER DIFFRACTED\n"
    "Stern column\n"
    "\n"
    "4 1\n"
    "-20 0 -3\n"
    "1 2 2\n"
    "WAVE FREQUENCY DIFF\n"
    "1 0.4\n"
    "2 0.8\n"
    "WAVE ELEVATION DIFF\n"
    "1 1 1.0 90.0\n1 2 2.0 180.0\n"
    "WAVE DIRECTION DIFF\n"
    "1 45.0\n"
    "XVELOCITY DIFFRACTED WAVE\n1 1 1 0\n1 2 1 0\n"
    "YVELOCITY DIFFRACTED WAVE\n1 1 1 0\n1 2 1 0\n"
    "ZVELOCITY DIFFRACTED WAVE\n1 1 1 0\n1 2 1 0\n";

class DiffractedInput : public ::testing::Test {
 protected:
  // The card reader's state lives outside the fixture, so it is reset before and after each test
  // to keep one test's reading position out of the next.
  void SetUp() override { card_reader_reset(); }
  void TearDown() override {
    unit_close(kInputUnit);
    card_reader_reset();
  }
  // Points the card reader at the start of a file holding `text`.
  void start(const std::string& text) {
    // Both passes use the same path and unit, so the unit left open by the previous pass is
    // released before the file is rewritten and opened again.
    unit_close(kInputUnit);
    const std::string path = dir_.path("diff.inp");
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before OPNFIL opens it.
    std::ofstream(path) << text;
    int ierr = 0;
    OPNFIL(path, kInputUnit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, ierr);
    // ASSERT_EQ returns from the function it stands in, which therefore has to return void.
    ASSERT_EQ(ierr, 0);
    FRDSET(3, kInputUnit);
    FRDSET(4, 0);
  }
  // Both passes; returns the status of the reading pass (or the counting
  // pass when that fails).
  int read(const std::string& text, int nves = 2) {
    start(text);
    int ierr = 0;
    // The counting pass gets placeholder arrays, one 12-word directory record and a single float,
    // because the real sizes are what it is called to find.
    std::vector<std::int32_t> one(12);
    std::vector<float> f(1);
    RDDIFT(1, nves, ntf_, ndir_, ndat_, one, f, kPrintUnit, ierr);
    if (ierr != 0) return ierr;
    // The arrays get exactly the counted sizes. The fill of -7 is no valid position or number, so
    // a directory word that the reading pass skips shows up in a comparison.
    dir_words_.assign(static_cast<std::size_t>(ndir_), -7);
    data_.assign(static_cast<std::size_t>(ndat_), -7.0f);
    // The counting pass has consumed the cards, so the reading pass needs the file positioned at
    // its beginning again.
    start(text);
    RDDIFT(2, nves, ntf_, ndir_, ndat_, dir_words_, data_, kPrintUnit, ierr);
    return ierr;
  }

  TempDir dir_{"diffracted"};
  int ntf_ = 0, ndir_ = 0, ndat_ = 0;
  std::vector<std::int32_t> dir_words_;
  std::vector<float> data_;
};

TEST_F(DiffractedInput, TwoBlocksGiveTheirDirectoryAndData) {
  UnitCapture out(kPrintUnit);
  ASSERT_EQ(read(kBlock1 + kBlock2 + "END\n"), 0);
  EXPECT_EQ(ntf_, 2);
  // Two records of 12 words each.
  EXPECT_EQ(ndir_, 24);
  // Block 1 takes 3 coordinates, 2 frequencies, 2 directions and 6 tables of 4 complex values: 7 +
  // 48 = 55 floats. Block 2 takes 3 + 2 + 1 and 7 tables of 2 complex values: 6 + 28 = 34.
  EXPECT_EQ(ndat_, 55 + 34);
  // Each record holds the 1-based start of its data, the number of frequencies, the number of
  // directions, the starts of the x, y and z velocity tables, the start of the elevation table (0
  // when not given), the starts of the three acceleration tables, then point and vessel number. In
  // block 1 the tables begin at 1 + 7 = 8 and follow every 8 floats. Block 2 begins at 55 + 1 =
  // 56, its tables at 62, every 4 floats, with the elevation at 74 between velocities and
  // accelerations.
  EXPECT_EQ(dir_words_, (std::vector<std::int32_t>{1, 2, 2, 8, 16, 24, 0, 32, 40, 48, 1, 1,  //
                                                    56, 2, 1, 62, 66, 70, 74, 78, 82, 86, 4, 1}));
  // Directory positions count from 1, the vector from 0.
  auto at = [&](int pos) { return data_[static_cast<std::size_t>(pos - 1)]; };
  EXPECT_EQ(at(3), -5.0f);
  EXPECT_EQ(at(4), 0.5f);
  EXPECT_FLOAT_EQ(at(7), 90.0f * kRad);
  // x-velocity (d, f) pairs, direction fastest, then i*w times them.
  const std::vector<float> xvel = {1, 0, 0, 1, 2, 0, 0, 2};
  // Multiplying by i*w turns (a, b) into (-w*b, w*a): the pair (0, 1) at w = 0.5 gives (-0.5, 0),
  // and (2, 0) at w = 1 gives (0, 2).
  const std::vector<float> xacc = {0, 0.5f, -0.5f, 0, 0, 2, -2, 0};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(at(8 + k), xvel[k]) << k;
    EXPECT_FLOAT_EQ(at(32 + k), xacc[k]) << k;
  }
  // z-acceleration of (0, -1) at w = 0.5: (0.5, 0).
  EXPECT_FLOAT_EQ(at(48), 0.5f);
  EXPECT_FLOAT_EQ(at(49), 0.0f);
  // Amplitude and phase in degrees: 1 at 90 and 2 at 180.
  EXPECT_NEAR(at(74), 0.0f, 1e-6f);
  EXPECT_NEAR(at(75), 1.0f, 1e-6f);
  EXPECT_NEAR(at(76), -2.0f, 1e-6f);
  EXPECT_NEAR(at(77), 0.0f, 1e-5f);
  // From 56 on lie three coordinates, then two frequencies, so the single direction of block 2
  // sits at 61.
  EXPECT_FLOAT_EQ(at(56 + 3 + 2), 45.0f * kRad);
}

TEST_F(DiffractedInput, ReadingPassEchoesTheInput) {
  {
    UnitCapture out(kPrintUnit);
    start(kBlock1 + kBlock2 + "END\n");
    std::vector<std::int32_t> one(12);
    std::vector<float> f(1);
    int ierr = 0;
    RDDIFT(1, 2, ntf_, ndir_, ndat_, one, f, kPrintUnit, ierr);
    ASSERT_EQ(ierr, 0);
    // The heading appears once for the file, while the group lines appear once per block. They
    // follow the group numbers and not the file: block 2 gives its frequencies first and still
    // reports group 1 first. Block 1 has no elevation and gets no line for group 6, since that
    // group is optional.
    const Lines want1 = {
        "", "", "", "   FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION",
        "       DATA GROUP   1 (WAVE DIRE DIFF) SUCCESSFULLY GIVEN",
        "       DATA GROUP   2 (WAVE FREQ DIFF) SUCCESSFULLY GIVEN",
        "       DATA GROUP   3 (XVEL DIFF WAVE) SUCCESSFULLY GIVEN",
        "       DATA GROUP   4 (YVEL DIFF WAVE) SUCCESSFULLY GIVEN",
        "       DATA GROUP   5 (ZVEL DIFF WAVE) SUCCESSFULLY GIVEN",
        "       DATA GROUP   1 (WAVE DIRE DIFF) SUCCESSFULLY GIVEN",
        "       DATA GROUP   2 (WAVE FREQ DIFF) SUCCESSFULLY GIVEN",
        "       DATA GROUP   3 (XVEL DIFF WAVE) SUCCESSFULLY GIVEN",
        "       DATA GROUP   4 (YVEL DIFF WAVE) SUCCESSFULLY GIVEN",
        "       DATA GROUP   5 (ZVEL DIFF WAVE) SUCCESSFULLY GIVEN",
        "       DATA GROUP   6 (WAVE ELEV DIFF) SUCCESSFULLY GIVEN"};
    EXPECT_EQ(out.lines(), want1);
  }
  UnitCapture out(kPrintUnit);
  // Sizes for the same two blocks as in the directory test: 2 x 12 words and 55 + 34 floats.
  dir_words_.assign(24, 0);
  data_.assign(89, 0.0f);
  start(kBlock1 + kBlock2 + "END\n");
  int ierr = 0;
  RDDIFT(2, 2, ntf_, ndir_, ndat_, dir_words_, data_, kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
  const Lines lines = out.lines();
  // Titles are padded to 73 characters after the three-blank margin, 10 + 63 and 22 + 51. The
  // table rows are echoed in file order, so pair 2 2 comes first. The comparison stops after the
  // second x-velocity row.
  const Lines want_start = {
      "   FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION, Number:      1",
      "   -------------------------------------------------------------",
      "   Bow column" + std::string(63, ' '),
      "   computed by panel code" + std::string(51, ' '),
      "   WKTRANSFER REFERENCE POSITION",
      "   -----------------------------",
      "   POINT NUMBER  . . . . . . . . . . . . . . . . . :     1",
      "   VESSEL NUMBER . . . . . . . . . . . . . . . . . :     1",
      "   LOCAL X-COORD. OF WAVE KIN. REFERENCE POINT (L) : 10.00    ",
      "   LOCAL Y-COORD. OF WAVE KIN. REFERENCE POINT (L) :-2.000    ",
      "   LOCAL Z-COORD. OF WAVE KIN. REFERENCE POINT (L) :-5.000    ",
      "   NO OF DIRECTIONS  . . . . . . . . . . . . . . . :     2",
      "   NO OF FREQUENCIES . . . . . . . . . . . . . . .:     2",
      "   FORMAT CODE . . . . . . . . . . . . . . . . . .:     1  NON-DIMENSIONAL COMPLEX FORM",
      "   WKTR DIRECTIONS",
      "   ---------------",
      "   WAVE DIRECTIONS RELATIVE TO VESSEL FOR WHICH ",
      "   WAVE KINEMATIC TRANSFER FUNCTIONS ARE GIVEN",
      "   DIRECTION NO.      DIRECTION (DEG)",
      "      1               0.000",
      "      2              90.000",
      "   WKTR FREQUENCIES",
      "   ----------------",
      "   FREQUENCY NO.      FREQUENCY (RAD/T)",
      "      1               0.500",
      "      2               1.000",
      "   X-VELOCITY TRANSFER FUNCTION:",
      "   DIRECTION   FREQUENCY",
      "      NO.          NO.   ",
      "       2    2   0.000       2.000    ",
      "       1    1   1.000       0.000    "};
  ASSERT_GE(lines.size(), want_start.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(want_start.size())),
            want_start);
  // The second block: amplitude and phase, one direction.
  const auto find = [&](const std::string& s) {
    return std::find(lines.begin(), lines.end(), s) != lines.end();
  };
  EXPECT_TRUE(find("   FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION, Number:      2"));
  EXPECT_TRUE(find("   NO OF DIRECTIONS  . . . . . . . . . . . . . . . :     1  VALUES USED FOR ALL DIRECTIONS"));
  EXPECT_TRUE(find("   FORMAT CODE . . . . . . . . . . . . . . . . . .:     2  AMP. RATIO AND PHASE (DEG)"));
  EXPECT_TRUE(find("   WAVE ELEVATION TRANSFER FUNCTION:"));
}

TEST_F(DiffractedInput, FileEndingWithoutEndIsAccepted) {
  UnitCapture out(kPrintUnit);
  EXPECT_EQ(read(kBlock1), 0);
  EXPECT_EQ(ntf_, 1);
  // The counts equal those of block 1 followed by END, so the end of the file closes the last
  // block just as the card does.
  EXPECT_EQ(ndat_, 55);
}

// kBlock1 with line `from` (0-based) replaced by `with`.
std::string edited(const std::string& block, int from, int count, const std::string& with) {
  std::vector<std::string> l;
  std::string s;
  for (char c : block) {
    if (c == '\n') {
      l.push_back(s);
      s.clear();
    } else {
      s += c;
    }
  }
  // Replaces count lines starting at from. A count of 0 inserts before that line, and an empty
  // text deletes the lines. The replacement must bring its own newlines, because it is copied as
  // it stands.
  std::string out;
  for (int i = 0; i < static_cast<int>(l.size()); ++i) {
    if (i == from) out += with;
    if (i < from || i >= from + count) out += l[i] + "\n";
  }
  return out;
}

// The three velocity groups of nd directions and nf frequencies, all (1, 0).
std::string transfer_groups(int nd, int nf) {
  std::string t;
  for (const char* g : {"XVELOCITY DIFFRACTED WAVE\n", "YVELOCITY DIFFRACTED WAVE\n",
                        "ZVELOCITY DIFFRACTED WAVE\n"}) {
    t += g;
    // Rows run with direction fastest, and each pair occurs once, so the groups are complete for
    // the given grid.
    for (int f = 1; f <= nf; ++f)
      for (int d = 1; d <= nd; ++d) t += std::to_string(d) + " " + std::to_string(f) + " 1 0\n";
  }
  return t;
}

TEST_F(DiffractedInput, BadFilesAreRefusedWithTheirLinesAndStatus) {
  struct Case {
    const char* name;
    std::string text;
    int ierr;
    std::vector<std::string> lines;  // each must appear, in this order
  };
  const std::vector<Case> cases = {
      {"missing group", edited(kBlock1, 17, 5, "") + "END\n", -2,
       {"       DATA GROUP   4 (YVEL DIFF WAVE) NOT GIVEN",
        "   *** AT OR NEAR LABEL 7010, IERR =   -2   ***",
        "   Reading firsts order diffracted wave transfer", "    function number:      1",
        "   *** AT OR NEAR LABEL 7005, IERR =   -2   ***"}},
      {"repeated group", edited(kBlock1, 9, 0, "WAVE DIRECTION DIFF\n1 0.0\n2 90.0\n") + "END\n", -2,
       {"   *** AT OR NEAR LABEL 7020, IERR =   -2   ***", "   *** ERROR IN READWK ***",
        "       DATA GROUP WAVE DIRE DIFF", "       HAS ALREADY BEEN GIVEN"}},
      {"repeated pair", edited(kBlock1, 14, 1, "2 2 5 5\n") + "END\n", -4,
       {"   *** AT OR NEAR LABEL 7101, IERR =   -4   ***", "   *** ERROR, DIRECTION NO.      2",
        "              FREQUENCY NO.      2", "       HAS BEEN READ BEFORE"}},
      {"illegal direction number", edited(kBlock1, 14, 1, "0 1 1.0 0.0\n") + "END\n", -2,
       {"       0    1   1.000       0.000      *** ERROR - IDIR ILLEGAL ",
        "       DATA GROUP   3 (XVEL DIFF WAVE) IN ERROR",
        "   *** AT OR NEAR LABEL 7010, IERR =   -2   ***"}},
      {"non-monotonic directions",
       "FIRST ORDER DIFFRACTED\n\n\n1 1\n0 0 0\n3 2 1\nWAVE DIRECTION DIFF\n1 0\n2 10\n3 5\n"
       "WAVE FREQUENCY DIFF\n1 0.5\n2 1.0\n" + transfer_groups(3, 2) + "END\n", -2,
       {"   *** ERROR IN READWK ***", "   DIRECTIONS MUST BE GIVEN IN MONOTONIC ORDER",
        "       DATA GROUP   1 (WAVE DIRE DIFF) IN ERROR"}},
      {"no block", "END\n", -1,
       {"   NO FIRST ORDER DIFFRACTED WAVE TRANSFER FUNCTION", "   DETECTED ON FILE",
        "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***"}},
      {"points not unique", kBlock1 + kBlock1 + "END\n", -1,
       {"   POINTS FOR DIFFRACTED WAVE NOT UNIQUELY DEFINED", "   PTNOUS =      1",
        "   IVES   =      1", "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***"}},
      {"vessel number", edited(kBlock1, 3, 1, "1 3\n") + "END\n", -1,
       {"   VESSEL NUMBER . . . . . . . . . . . . . . . . . :     3  *** ERROR INPUT ***",
        "   *** AT OR NEAR LABEL 2000, IERR =   -1   ***"}},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the messages of one refused file from satisfying the
    // next.
    UnitCapture out(kPrintUnit);
    EXPECT_EQ(read(c.text), c.ierr) << c.name;
    const Lines lines = out.lines();
    auto it = lines.begin();
    for (const std::string& want : c.lines) {
      // The search resumes at the last match, so the wanted lines must come in order while other
      // lines may lie between them.
      it = std::find(it, lines.end(), want);
      EXPECT_NE(it, lines.end()) << c.name << ": " << want << "\n" << ::testing::PrintToString(lines);
      // After a miss the iterator is at the end, and each further search would fail for the same
      // reason.
      if (it == lines.end()) break;
    }
  }
}

}  // namespace
}  // namespace tendra::diffracted_input_test
