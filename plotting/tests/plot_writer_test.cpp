// The plot writer in memory: control words, picture texts with their
// justification and merged values (against gfortran's own run time), and the
// checks of the control block before a plot is stored.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"

namespace tendra::test::plot_writer_test {
namespace {

using Lines = std::vector<std::string>;

// The unit handed to the plot routines and the one the fixture captures; the two must be the same
// number, or the message comparisons would find nothing printed.
constexpr int kPrint = 47;

// Builds the four lines a routine prints on a nonzero status: blank, heading, place, blank. A
// positive ierr is a warning, anything else an error. The number widths count in the comparisons:
// label 5 with ierr -1 gives "LABEL    5, IERR =   -1".
Lines error_block(const std::string& name, int label, int ierr) {
  char where[80];
  std::snprintf(where, sizeof where, "   *** AT OR NEAR LABEL %4d, IERR =%5d   ***", label, ierr);
  // The extra blanks in the warning heading make up for its shorter wording, so for one name both
  // headings have the same width and the closing stars line up.
  const std::string head = ierr > 0 ? "   *** WARNING FROM ROUTINE - " + name + " -      ***"
                                    : "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***";
  return {"", head, where, ""};
}

// Joins expected line lists. The left operand is taken by value, so it is a copy that can be
// extended and the caller's list stays as it was.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Closes the message when the current plot is dropped. The truncation warning and the format error
// further down are expected without it.
const std::string kAbort = "   *** CURRENT PLOT ABORTED!";

// The routines share one global interface state, so the fixture resets it on both sides of each
// test. Expected output is compared through fresh(), which hands out each captured line once, and
// stored text through stored().
class PlotWriter : public ::testing::Test {
 protected:
  UnitCapture print{kPrint};
  // A value no test expects, so a first call that leaves the status untouched cannot pass for a
  // success or for one of the refusals.
  int ierr = -99;
  std::size_t seen = 0;

  // The key is written after the reset, so the test's values hold whatever the reset leaves there.
  // key[7] is the count the next plot number follows from: 6 there makes the next plot number 7.
  void SetUp() override {
    PIRSET();
    plot_interface_state().key.fill(0);
    plot_interface_state().key[8] = 100;
  }
  // Leaves no initiated plot or changed key behind for a later test in the same process.
  void TearDown() override { PIRSET(); }
  // The lines printed since the last call.
  Lines fresh() {
    // The capture returns everything printed so far; `seen` marks how much was already handed out,
    // and only the tail after it is returned. Calls that ignore the result serve to drop the
    // output of a preparing step.
    const Lines all = print.lines();
    Lines out(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return out;
  }
  // Characters of picture-text string `start` (word) over `words` words.
  static std::string stored(int start, int words) {
    // `start` counts from 1 and a word holds four characters, so stored(21, 10) reads elements 20
    // to 29 and returns 40 characters, trailing blanks included.
    const auto& t = plot_interface_state().text;
    return unpack_text(
        std::span(t).subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(words)));
  }
};

TEST_F(PlotWriter, ControlWordsOutsideTheBlockOrThePlotTypeAreRefused) {
  struct Case {
    int index, status, label;
    Lines message;
  };
  // 129 and 0 lie just outside the block's 1 to 128. Index 1 lies inside it but holds the plot
  // type, hence its own status and label.
  for (const Case& c :
       {Case{129,
             -1,
             101,
             {"       Plot control data (IPCOM) has dimension 128",
              "       Attempt to change IPCOM(00129)"}},
        Case{0,
             -1,
             101,
             {"       Plot control data (IPCOM) has dimension 128",
              "       Attempt to change IPCOM(00000)"}},
        Case{1, -2, 102, {"       IPCOM(1) (plot type) can only be set by routine PIINPL"}}}) {
    // Each refusal ends the current plot, so every case has to initiate a new one; the output of
    // doing so is dropped before the call under test.
    PIINPL(1, kPrint, ierr);
    fresh();
    PLSIPC(c.index, 5, kPrint, ierr);
    EXPECT_EQ(ierr, c.status);
    // The error block already ends in a blank line, so three blanks precede the message. The outer
    // parentheses are needed because the preprocessor would take the comma inside the braces for a
    // macro argument separator.
    EXPECT_EQ(fresh(), (error_block("PLSIPC", c.label, c.status) + Lines{"", ""} + c.message +
                        Lines{kAbort}));
    // The plot is no longer initiated.
    PLSIPC(2, 1, kPrint, ierr);
    // Index 2 is valid here, so the failure comes from the missing plot alone. The check reports
    // first as PIINCH and the caller last as PLSIPC; lines between the two blocks are not
    // compared.
    EXPECT_EQ(ierr, -1);
    const Lines after = fresh();
    EXPECT_EQ(Lines(after.begin(), after.begin() + 4), error_block("PIINCH", 101, -1));
    EXPECT_EQ(Lines(after.end() - 4, after.end()), error_block("PLSIPC", 990, -1));
  }
}

TEST_F(PlotWriter, InitiatingSetsTheDefaultControlWordsOfTheType) {
  // Words 1, 3, 5, 6, 8, 9, 11, 12, 21 and 22 of types 1-4.
  const std::vector<std::array<int, 10>> expected = {{1, 1, 1, 1, 1, 0, 0, 1, 30, -1},
                                                     {2, 1, 1, 1, 1, 0, 0, 1, 32, -1},
                                                     {3, 1, 1, 1, 1, 0, 0, 1, 34, -1},
                                                     {4, 1, 1, 1, 1, 1, 1, 1, 35, -1}};
  // Six plots counted so far make the current one number 7. It stays 7 for all four types, since
  // initiating a plot does not raise the count.
  plot_interface_state().key[7] = 6;
  for (int type = 1; type <= 4; ++type) {
    PIINPL(type, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    const auto& w = plot_interface_state().ipcom;
    std::array<int, 10> got{};
    int k = 0;
    // Control words are numbered from 1 but stored from 0, so word 22 is read from w[21].
    for (int i : {1, 3, 5, 6, 8, 9, 11, 12, 21, 22})
      got[static_cast<std::size_t>(k++)] = w[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(got, expected[static_cast<std::size_t>(type - 1)]) << type;
    EXPECT_EQ(plot_interface_state().current_plot, 7);
  }
}

// Where a text lands in its string: justification by the first character of
// JUST in either case, the string's default otherwise, and the string table
// of the plot type (string 35 of a 3-D plot over strings 23-25).
TEST_F(PlotWriter, TextsAreJustifiedWithinTheirStrings) {
  struct Case {
    int type, itxtno;
    std::string text, just;
    int start, words;
    std::string expect;
  };
  const std::string ten = "ABCDEFGHIJ";
  // Ten characters in a 40-character string leave 30 blanks: all in front for right, 15 for
  // centred, none for left. An odd remainder rounds down: "ODD" in 80 gets 77 / 2 = 38. An unknown
  // letter such as "x" falls back to the string's default. Leading blanks of a text are kept.
  // String 35 starts at word 176, which is where string 23 falls when strings of five words are
  // counted from string 9 at word 106: 106 + 14 x 5.
  const std::vector<Case> cases = {
      {1, 2, ten, "R", 21, 10, std::string(30, ' ') + ten},
      {1, 2, ten, "centre", 21, 10, std::string(15, ' ') + ten},
      {1, 2, ten, "l", 21, 10, ten},
      {1, 2, ten, "", 21, 10, ten},
      {1, 3, ten, "x", 31, 10, std::string(30, ' ') + ten},
      {1, 1, "ODD", " ", 1, 20, std::string(38, ' ') + "ODD"},
      {2, 31, "T", "", 236, 15, std::string(59, ' ') + "T"},
      {3, 34, "M", "", 281, 15, "M"},
      {4, 35, "DEPTH", "", 176, 15, "DEPTH"},
      {1, 9, "  LEAD  ", "L", 106, 5, "  LEAD"},
  };
  for (const Case& c : cases) {
    PIINPL(c.type, kPrint, ierr);
    PITX01(c.itxtno, c.text, c.just, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << c.itxtno;
    // Padding to the full string, four characters a word, makes the comparison cover the blanks
    // after the text too.
    std::string want = c.expect;
    want.resize(static_cast<std::size_t>(4 * c.words), ' ');
    EXPECT_EQ(stored(c.start, c.words), want) << c.type << " " << c.itxtno << " " << c.just;
  }
  // The identification text is 32 characters, left-justified by default.
  PITX01(0, "RISER PLOT", "", kPrint, ierr);
  EXPECT_EQ(unpack_text(plot_interface_state().id_text), "RISER PLOT" + std::string(22, ' '));
}

TEST_F(PlotWriter, TooLongTextsAreCutAndUnusedStringsAbortThePlot) {
  PIINPL(1, kPrint, ierr);
  fresh();
  // Two different halves show which end is lost: the first 80 characters are 45 A and 35 B. The
  // cut text fills the string, so centring has nothing left to move.
  const std::string ninety = std::string(45, 'A') + std::string(45, 'B');
  PITX01(1, ninety, "C", kPrint, ierr);
  // Truncation is a warning: the status is positive and the text is stored. The row of 80 dashes
  // printed under the full text marks the part that was kept.
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(fresh(),
            (error_block("PITX01", 102, 2) +
             Lines{"       Too long text for string no    1, plot type    1 - string truncated",
                   "       " + ninety, "       " + std::string(80, '-')}));
  EXPECT_EQ(stored(1, 20), ninety.substr(0, 80));

  struct Case {
    int type, itxtno;
    std::string message;
  };
  // The numbers sit on both sides of what each type uses. The message gives the number three
  // places, so 101 follows "no" without a blank.
  for (const Case& c : {Case{1, 31, "       Text string no 31 is not used for plot type 1"},
                        Case{4, 33, "       Text string no 33 is not used for plot type 4"},
                        Case{3, 35, "       Text string no 35 is not used for plot type 3"},
                        Case{1, 36, "       Text string no 36 is not used for plot type 1"},
                        Case{1, 101, "       Text string no101 is not used for plot type 1"},
                        Case{1, -1, "       Text string no -1 is not used for plot type 1"}}) {
    PIINPL(c.type, kPrint, ierr);
    PITX01(c.itxtno, "T", "", kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(fresh(), (error_block("PITX01", 101, -1) + Lines{c.message, kAbort}));
    EXPECT_FALSE(plot_interface_state().plot_initiated);
  }
}

TEST_F(PlotWriter, MergedTextsAndFormatErrors) {
  PIINPL(1, kPrint, ierr);
  // Merged as 8 characters, the value in 4 places (" 150") and 2 more, 14 in all; the other 26 of
  // the string's 40 stay blank.
  PITX02(2, "ABCDEFG ", 150, "XY", "I4", "", kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(stored(21, 10), "ABCDEFG  150XY" + std::string(26, ' '));
  fresh();
  // A real descriptor for an integer value fails in the format itself. The status is the Fortran
  // run-time status with its sign turned, and the line prints it as returned.
  PITX02(2, "A", 1, "B", "F8.2", "", kPrint, ierr);
  EXPECT_EQ(ierr, -5006);
  EXPECT_EQ(fresh(), (error_block("PITX02", 200, -5006) +
                      Lines{"       Error in variable format used for merging plot text",
                            "       Format specification   : (A,F8.2,A)  ",
                            "       Fortran run time status: -5006"}));
  // A merged text for a string the plot type does not use.
  PITX03(31, "A", 1.0F, "B", "F4.1", "", kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines out = fresh();
  EXPECT_EQ(Lines(out.end() - 4, out.end()), error_block("PITX03", 300, -1));
}

#ifdef TENDRA_PLOT_TEXT_ORACLE
// Every descriptor and value merged here and by gfortran's run time with the
// same run-time format: the same line, or the same failing status.
TEST_F(PlotWriter, MergedValuesAgreeWithGfortran) {
  struct Case {
    bool real;
    double value;
    std::string fmt, text1, text2;
  };
  // Besides ordinary values, the list holds results too wide for their field, descriptors of the
  // wrong kind, malformed ones, and two merges of 103 and 104 characters, longer than the 100 read
  // back below. No outcome is written here: the oracle decides each.
  const std::vector<Case> cases = {
      {false, 150, "I4", "ABCDEFG ", "XY"},
      {false, -42, "I6", "N=", " units"},
      {false, 123456, "I3", "wide ", "!"},
      {false, 0, "I1", "", ""},
      {false, -7, "i5", "lower ", ""},
      {false, 12, "I 4", "blank ", ""},
      {false, 3, "I0", "min ", "."},
      {true, 1.5, "1PE12.4", "V= ", "m"},
      {true, -0.000123, "E10.3", "E ", ""},
      {true, 2.0 / 3.0, "F8.5", "F ", "s"},
      {true, 1234.5, "F4.1", "over ", ""},
      {true, 1e-30, "1PE9.2", "tiny ", ""},
      {true, 7.25, "F0.2", "min ", ""},
      {true, 99999.0, "E8.2", "", ""},
      {true, -3.75, "f6.2", "", ""},
      {true, 1.5, "I5", "A", "B"},
      {false, 5, "F8.2", "A", "B"},
      {false, 5, "X4", "A", "B"},
      {false, 5, "I", "A", "B"},
      {true, 1.5, "F10", "A", "B"},
      {true, 1.5, "Q3", "A", "B"},
      {false, 5, "I200", "A", "B"},
      {false, 5, "I4", std::string(98, 'L'), "B"},
      {false, 5, "I4", "TEN CHARS ", std::string(90, 'B')},
  };
  std::string input;
  for (const Case& c : cases) {
    char head[64];
    if (c.real) {
      // The real goes over as the bits of its float, 1.5 as 3FC00000, so both sides format exactly
      // the same value with no decimal conversion between.
      std::snprintf(head, sizeof head, "R %08X %s",
                    std::bit_cast<std::uint32_t>(static_cast<float>(c.value)), c.fmt.c_str());
    } else {
      std::snprintf(head, sizeof head, "I %d %s", static_cast<int>(c.value), c.fmt.c_str());
    }
    // Three lines a case. Each text follows its length, so empty texts and trailing blanks
    // survive: "ABCDEFG " is sent as "8 ABCDEFG ".
    input += std::string(head) + "\n" + std::to_string(c.text1.size()) + " " + c.text1 + "\n" +
             std::to_string(c.text2.size()) + " " + c.text2 + "\n";
  }
  const std::string in_path = ::testing::TempDir() + "plot_text_oracle_in.txt";
  {
    std::FILE* f = std::fopen(in_path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(input.c_str(), f);
    std::fclose(f);
  }
  std::FILE* p = ::popen((std::string(TENDRA_PLOT_TEXT_ORACLE) + " < " + in_path).c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<std::string> answers;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) answers.emplace_back(buf);
  ::pclose(p);
  std::remove(in_path.c_str());
  // Answers are matched to cases by position, so a missing or extra line has to stop the test
  // before the indexing below.
  ASSERT_EQ(answers.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const std::string& a = answers[k];
    // An answer is the status, a bar, then the merged line. Only the first bar separates, so a bar
    // within the text would do no harm.
    const std::size_t bar = a.find('|');
    const int status = std::stoi(a.substr(0, bar));
    const std::string line = a.substr(bar + 1, 100);
    PIINPL(1, kPrint, ierr);
    // String 1 holds the first 80 characters, left-justified as merged.
    if (c.real) {
      // "L" is given because string 1 centres by default, which would shift the text away from the
      // oracle's first column.
      PITX03(1, c.text1, static_cast<float>(c.value), c.text2, c.fmt, "L", kPrint, ierr);
    } else {
      PITX02(1, c.text1, static_cast<int>(c.value), c.text2, c.fmt, "L", kPrint, ierr);
    }
    if (status > 0) {
      EXPECT_EQ(ierr, -status) << c.fmt;
    } else {
      // Not simply zero: a merged line longer than the 80 characters of string 1 may bring the
      // truncation warning, which is positive.
      EXPECT_GE(ierr, 0) << c.fmt;
      EXPECT_EQ(stored(1, 20), line.substr(0, 80)) << c.fmt << " " << c.value;
    }
  }
}
#endif

// The control-block checks, each with its label and lines.
TEST_F(PlotWriter, ControlBlockChecksStopAtTheFirstFailure) {
  const std::string H = "   *** ERROR IN MAIN CONTROL DATA FOR CURRENT PLOT";
  const std::string I = "       Inconsistent combination of parameters:";
  const std::string Z = "       Zero or negative value not legal:";
  struct Case {
    const char* what;
    int type;
    std::vector<std::pair<int, int>> words;
    std::vector<std::int32_t> npts;
    int label;
    Lines lines;
  };
  // Words are pairs of word number, from 1, and value; npts gives the points per set for storage
  // type 2. Apart from the first case, a label starts with the number of the word it concerns: 72
  // for word 7, 221 for word 22. In the first case the counts are 3 and 0, so set 2 is the one
  // named.
  const std::vector<Case> cases = {
      {"a set without points",
       2,
       {{2, 2}, {3, 2}, {6, 2}, {4, 4}, {7, 4}},
       {3, 0},
       5,
       {I, "       No of points in X/Y/(Z) set no    2:       0",
        "       (Total no of sets:    2)"}},
      {"plot type", 5, {}, {}, 11, {H, "       Plot type =    5 - Legal range is 1-4"}},
      {"storage set type",
       1,
       {{2, 3}},
       {},
       21,
       {H, "       Multi storage set type =    3 - Legal range is 0-2"}},
      {"no X sets", 1, {{3, 0}}, {}, 31, {H, Z, "       No of X-sets:    0"}},
      {"no X points", 1, {{4, 0}}, {}, 41, {Z, "       No of points in X-array:       0"}},
      {"fewer Y points than sets",
       2,
       {{2, 1}, {6, 2}, {4, 2}, {7, 1}},
       {},
       72,
       {"       Total no of Y-points is less than no of Y-sets",
        "       No of points in Y-array:       1", "       No of Y-sets           :    2"}},
      {"Y storage type",
       1,
       {{8, 3}},
       {},
       81,
       {H, "       Storage type for Y:    3 - Legal range is 1-2"}},
      {"Z sets on a 2-D plot",
       1,
       {{9, 1}},
       {},
       91,
       {H, I, "       Plot type   :    1 (2D)", "       No of Z-sets:    1"}},
      {"no Z sets on a 3-D plot",
       4,
       {{9, 0}},
       {},
       92,
       {H, Z, "       Plot type   :    4 (3D)", "       No of Z-sets:    0"}},
      {"Z storage type",
       4,
       {{11, 0}},
       {},
       111,
       {H, "       Storage type for Z:    0 - Legal range is 1-2"}},
      {"set counts",
       3,
       {{2, 1}, {3, 2}, {6, 3}, {4, 3}, {7, 3}},
       {},
       121,
       {H, I, "       No of X-sets:    2", "       No of Y-sets:    3"}},
      {"one set only",
       1,
       {{6, 2}, {7, 2}},
       {},
       123,
       {H, I, "       Multi-set storage type:    0 (One set only)",
        "       Number of sets        :    2"}},
      {"more than one set",
       1,
       {{2, 1}},
       {},
       124,
       {H, I, "       Multi-set storage type:    1 (More than one set)",
        "       Number of sets        :    1"}},
      {"three sets on a type-2 plot",
       2,
       {{2, 1}, {3, 3}, {6, 3}, {4, 6}, {7, 6}},
       {},
       125,
       {H, "       Number of X- and/or Y-sets:    3",
        "       Legal range is 1 or 2 for plot type 2"}},
      {"two sets on a type-3 plot",
       3,
       {{2, 1}, {3, 2}, {6, 2}, {4, 6}, {7, 6}},
       {},
       125,
       {H, "       Number of X- and/or Y-sets:    2",
        "       Legal range is 1 or 3 for plot type 3"}},
      {"varying points need as many X as Y sets",
       4,
       {{2, 2}, {3, 1}, {6, 2}, {9, 2}, {4, 4}, {7, 4}, {10, 4}},
       {2, 2},
       126,
       {"       Multi-set storage type: 2 (Varying no of points)",
        "       requires same no of X-, Y- and Z-sets", "       No of X-sets:    1",
        "       No of Y-sets:    2", "       No of Z-sets:    2"}},
      {"set numbering",
       1,
       {{22, 4}},
       {},
       221,
       {H, "       Set numbering code:    4 - Legal range is 1-3"}},
      {"dot marking",
       1,
       {{23, -2}},
       {},
       231,
       {H, "       Code for dot marking of points:   -2 - Legal range is -1, 0 or positive"}},
      {"numbering selection",
       1,
       {{24, 3}},
       {},
       241,
       {H, "       Point/element numbering selection:    3 - Legal range is 0-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Type 5 also passes through here unchecked by the test; its refusal is expected from PICHCD,
    // and anything printed at this point is dropped by fresh() below.
    PIINPL(c.type, kPrint, ierr);
    auto& w = plot_interface_state().ipcom;
    // One point per axis unless the case says otherwise.
    w[3] = w[6] = 1;
    // Only type 4 has a Z set by default, so only it needs a Z point, in word 10.
    if (c.type == 4) w[9] = 1;
    for (auto [i, v] : c.words) w[static_cast<std::size_t>(i - 1)] = v;
    // Words 12 and 13 are the largest set and point counts over the axes, so they must be worked
    // out after the case's own changes. Two Y sets in word 6 make word 12 equal 2, the number of
    // sets that case's message reports.
    w[11] = std::max({w[2], w[5], w[8]});
    w[12] = std::max({w[3], w[6], w[9]});
    fresh();
    PICHCD(w, c.npts, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    // The whole output is compared, so a second failed check reported after the first would show
    // up as extra lines.
    EXPECT_EQ(fresh(), error_block("PICHCD", c.label, -1) + c.lines + Lines{kAbort});
    EXPECT_FALSE(plot_interface_state().plot_initiated);
  }
}

TEST_F(PlotWriter, NoMoreThanOneHundredPlots) {
  // With 100 plots counted, initiating is still let through; the refusal is expected only when the
  // plot is to be stored.
  plot_interface_state().key[7] = 100;
  PIINPL(1, kPrint, ierr);
  // One X and one Y point, to agree with the one-element arrays passed below.
  PLSIPC(4, 1, kPrint, ierr);
  PLSIPC(7, 1, kPrint, ierr);
  fresh();
  const std::vector<float> v = {1.0F};
  PISTPL(v, v, {}, {}, {}, {}, {}, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(fresh(), (error_block("PISTPL", 90, -1) +
                      Lines{"       Attempt to store more than  100 arrays in plot file", kAbort}));
}

}  // namespace
}  // namespace tendra::test::plot_writer_test
