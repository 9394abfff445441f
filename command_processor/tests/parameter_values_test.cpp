// Values of a command line or an answer: splitting, counts, syntax,
// decoding, defaults, ranges, case options and valid entries, checked
// through PARLIN over a small command set compiled by vokac.
#include "command_processor/parameter_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/definition_file.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"

namespace tendra::test::parameter_values_test {
namespace {

using namespace tendra::cmdproc;
using Lines = std::vector<std::string>;

// VOKA's settings and the reading state's output unit both name this unit, so the capture in
// parse() sees what PARLIN reports.
constexpr int kOut = 75;

// Command 1: TEXT of 20 then INTEGER of 3, no defaults; the others one
// parameter each.
constexpr std::string_view kSource = R"(TITLE VALUES
COMMAND TEXT-AND-NUMBERS
PARAM "LABEL" TEXT 4 20
PARAM "NUMBERS" INTEGER 1 3
COMMAND REAL-VALUE
PARAM "X" REAL 2 1
COMMAND NAME-VALUE
PARAM "N" NAME 4 12
COMMAND MODE-CHOICE
PARAM "MODE" NAME 5 1 VALID ON OFF AUTO
COMMAND RANGED
PARAM "K" INTEGER 1 1 RANGE 1 10
COMMAND POWERS
PARAM "P" INTEGER 1 3 VALID 2 4 8
COMMAND UNIT-REAL
PARAM "R" REAL 3 1 VALID 1.0
COMMAND ZERO-REAL
PARAM "Z" REAL 2 1 VALID 0.0
COMMAND SEVEN
PARAM "S" INTEGER 1 1 DEFAULT 7.0
COMMAND LOWER-TEXT
PARAM "T" TEXT 5 12 CASE LOWER
COMMAND KEEP-TEXT
PARAM "T" TEXT 4 12 CASE NOCONV
)";

// Holds the buffers and the bookkeeping of one PARLIN call, so that a test can look at all of it
// afterwards. The sizes are well above what the commands in kSource can store, which keeps lack of
// space out of the results.
struct Parsed {
  std::vector<std::int32_t> integers = std::vector<std::int32_t>(20, 0);
  std::vector<float> reals = std::vector<float>(20, 0.0F);
  std::vector<double> doubles = std::vector<double>(20, 0.0);
  std::string characters = std::string(60, ' ');
  std::vector<std::int32_t> hollerith = std::vector<std::int32_t>(20, 0);
  std::vector<int> positions = std::vector<int>(20, 0);
  std::vector<int> counts = std::vector<int>(20, 0);
  // 0 once a value is stored. Until then it is the parameter's type code from the tables, which in
  // these tests is 1 for TEXT, 2 for INTEGER, 3 for REAL and 4 for NAME.
  std::vector<int> states;
  // Next free place, counted from 1, in the integer, real, double, character and Hollerith
  // buffers, in that order.
  NextFree next_free{1, 1, 1, 1, 1};
  int current = 0;
  int status = 0;
  Lines messages;

  // The first number after the type in a PARAM line of kSource picks the buffer, in the order used
  // here: 1 integers, 2 reals, 3 doubles, 4 characters, 5 Hollerith words. PARLIN writes through
  // this view into the object itself, which must therefore outlive it.
  CommandValues view() {
    return {integers, reals, doubles, std::span<char>(characters), hollerith, positions, counts};
  }
  // k counts from 1, as in the messages. Position 0 means that no value is stored and gives an
  // empty string, so the subtraction below never starts from 0.
  std::string text(int k) const {
    const int p = positions[static_cast<std::size_t>(k - 1)];
    const int n = counts[static_cast<std::size_t>(k - 1)];
    return p > 0 ? characters.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(n))
                 : std::string();
  }
  std::vector<std::int32_t> ints(int k) const {
    const int p = positions[static_cast<std::size_t>(k - 1)];
    const int n = counts[static_cast<std::size_t>(k - 1)];
    if (p <= 0) return {};
    return {integers.begin() + (p - 1), integers.begin() + (p - 1 + n)};
  }
  // Gives just the first four characters of a Hollerith value, since counts of that buffer are in
  // words and one word holds four.
  std::string word(int k) const {
    const int p = positions[static_cast<std::size_t>(k - 1)];
    return p > 0 ? unpack4(hollerith[static_cast<std::size_t>(p - 1)]) : std::string();
  }
};

class VokaParameterValues : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    const std::string source = dir_.path("values.vokasrc");
    // The stream is a temporary that closes at the end of this statement, so the whole source is
    // on disk before vokac reads it.
    std::ofstream(source) << kSource;
    const std::string file = dir_.path("values.voka");
    const std::string command =
        std::string(TENDRA_VOKAC_EXE) + " '" + source + "' '" + file + "' 2>/dev/null";
    // A command set that does not compile ends the test here, before VOKA is given a missing or
    // stale file.
    ASSERT_EQ(std::system(command.c_str()), 0);
    UnitCapture out(kOut);
    int ierr = 0;
    VOKA(22, file, std::vector<int>{5, kOut, 3, kOut, 20, 21, 0, 0, 0}, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override { units_reset(); }

  // PARLIN on `line` for command `command` of `set`, as a command line
  // (current 0) or as the answer for `current`.
  static Parsed parse(int command, std::string_view line, int current = 0, int set = 0,
                      Parsed p = Parsed{}) {
    // Set 0 is the one compiled from kSource; set 1 holds the internal commands such as
    // OUTPUT-FILE and DEFINE-MACRO. The same command number means different commands in the two.
    CommandSet& s = command_set_of(set);
    // Row 5 gives the index of the command's first parameter and row 6 how many it has; together
    // they bound the slice of the parameter table handed to PARLIN.
    const int first = s.command_row(5, command);
    const int n = s.command_row(6, command);
    // With no states given, the parameters all start as pending, with their type code. States that
    // come in with p are kept, so a call can carry on from an earlier result.
    if (p.states.empty()) {
      for (int k = 0; k < n; ++k) p.states.push_back(s.parameter_row(1, first + k));
    }
    p.current = current;
    // The capture has to exist before PARLIN runs and still be alive when its lines are read
    // below.
    UnitCapture out(kOut);
    reading_state().output_unit = kOut;
    CommandValues v = p.view();
    std::string action(line);
    // PARLIN is given a line of fixed length, 240 characters filled with blanks, rather than one
    // that stops at the last character.
    action.resize(240, ' ');
    PARLIN(v, action, command, set, p.states, p.current, first, n, p.next_free, p.status);
    p.messages = out.lines();
    return p;
  }

  TempDir dir_{"vokavalues"};
};

// Builds the two lines of a report, with the number right-aligned in three columns. It must have
// at most three digits, because 3 - code.size() is unsigned and would wrap round.
Lines message(int number, const std::string& text) {
  std::string code = std::to_string(number);
  code.insert(0, 3 - code.size(), ' ');
  return {" ** VOKA ERROR " + code + " ** ", " " + text};
}

TEST_F(VokaParameterValues, TextAndIntegerLinesSplitAsTheUserMeans) {
  struct Case {
    std::string line;
    std::string text;                  // parameter 1
    std::vector<std::int32_t> numbers;  // parameter 2
    std::vector<int> states;
    Lines messages;
  };
  const Lines no_default_2 = message(133, "PARAMETER NUMBER  2 HAS NO DEFAULT VALUE");
  // An unclosed quote takes the rest of the line, so 'abc def 5 leaves nothing for NUMBERS. A
  // quote inside a word is an ordinary character, as in ab'cd', and what follows a closing quote
  // up to the separator is dropped, as in 'x'y. In 1 / 2 the blank ends the list after 1 and the
  // rest is ignored. A refused LABEL does not stop the 5 after it from being stored.
  const std::vector<Case> cases = {
      {"T abc 5", "ABC", {5}, {0, 0}, {}},
      {"T abc,5", "ABC", {5}, {0, 0}, {}},
      {"T abc , 5", "ABC", {5}, {0, 0}, {}},
      {"T,abc 5", "ABC", {5}, {0, 0}, {}},
      {"T abc,,", "ABC", {}, {0, 2}, no_default_2},
      {"T '' 5", "", {5}, {1, 0}, message(133, "PARAMETER NUMBER  1 HAS NO DEFAULT VALUE")},
      {"T 'abc def' 5", "ABC DEF", {5}, {0, 0}, {}},
      {"T ' ab c ' 5", "AB C", {5}, {0, 0}, {}},
      {"T 'abc,def' 5", "ABC,DEF", {5}, {0, 0}, {}},
      {"T 'abc def 5", "ABC DEF 5", {}, {0, 2}, {}},
      {"T ab'cd' 5", "AB'CD'", {5}, {0, 0}, {}},
      {"T 'x'y 5", "X", {5}, {0, 0}, {}},
      {"T a 1/2/3", "A", {1, 2, 3}, {0, 0}, {}},
      {"T a 1/2/3/4", "A", {}, {0, 2},
       message(130, "DESIRED LENGTH OF PARAMETER NO.:  2 IS TOO LONG, MAX IS :  3")},
      {"T a 1//3", "A", {}, {0, 2},
       message(131, "SYNTAX ERROR PARAMETER NO.:  2  CORRECT USER TYPE IS : \"INTEGER\"")},
      {"T a 1/", "A", {}, {0, 2},
       message(131, "SYNTAX ERROR PARAMETER NO.:  2  CORRECT USER TYPE IS : \"INTEGER\"")},
      {"T a 1 / 2", "A", {1}, {0, 0}, {}},
      {"T abcdefghijklmnopqrstuvwxyz 5", "", {5}, {1, 0},
       message(130, "DESIRED LENGTH OF PARAMETER NO.:  1 IS TOO LONG, MAX IS : 20")},
      {"T a 5 6 7", "A", {5}, {0, 0}, {}},
      {"T a 2147483648", "A", {}, {0, 2}, message(132, "DECODING ERROR PARAMETER NO.:  2")},
      {"T a -2147483648", "A", {-2147483648}, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(1, c.line);
    EXPECT_EQ(p.text(1), c.text) << c.line;
    EXPECT_EQ(p.ints(2), c.numbers) << c.line;
    EXPECT_EQ(p.states, c.states) << c.line;
    EXPECT_EQ(p.messages, c.messages) << c.line;
  }
  // Positions follow the order of storing; a refused value leaves none.
  const Parsed p = parse(1, "T abc 1/2");
  // Both parameters start at 1 because their values go to different buffers: the text to the
  // characters, the numbers to the integers.
  EXPECT_EQ(p.positions[0], 1);
  EXPECT_EQ(p.counts[0], 3);
  EXPECT_EQ(p.positions[1], 1);
  EXPECT_EQ(p.counts[1], 2);
  // From 1 everywhere, two integers move the first entry to 3 and three characters move the fourth
  // to 4.
  EXPECT_EQ(p.next_free, (NextFree{3, 1, 1, 4, 1}));
}

TEST_F(VokaParameterValues, RealAndNameSyntax) {
  struct Case {
    int command;
    std::string line;
    int state;
    float real;
    std::string text;
    int message;
  };
  // A sign must be followed by a digit: -0.5 passes and -.5 does not, though .5E-1 does. The
  // exponent letter must be a capital E with digits after it. 1E39 is well formed but too large
  // for a float, hence 132 in place of 131. A name keeps four characters, so abcdef becomes ABCD,
  // and ab/cd is a list of two where one is allowed.
  const std::vector<Case> cases = {
      {2, "R 1", 0, 1.0F, "", 0},        {2, "R 1.E2", 0, 100.0F, "", 0},
      {2, "R -.5", 3, 0, "", 131},       {2, "R -0.5", 0, -0.5F, "", 0},
      {2, "R .", 0, 0.0F, "", 0},        {2, "R .5E-1", 0, 0.05F, "", 0},
      {2, "R E5", 3, 0, "", 131},        {2, "R 1E", 3, 0, "", 131},
      {2, "R 1E+", 3, 0, "", 131},       {2, "R 1.5e2", 3, 0, "", 131},
      {2, "R 1D2", 3, 0, "", 131},       {2, "R 1.2.3", 3, 0, "", 131},
      {2, "R 1E2.5", 3, 0, "", 131},     {2, "R 1E39", 3, 0, "", 132},
      {2, "R 3.4E38", 0, 3.4E38F, "", 0}, {3, "N abcdef", 0, 0, "ABCD", 0},
      {3, "N x1", 0, 0, "X1", 0},        {3, "N 1ab", 4, 0, "", 131},
      {3, "N ab/cd", 4, 0, "", 130},     {3, "N a.b", 4, 0, "", 131},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.command, c.line);
    EXPECT_EQ(p.states[0], c.state) << c.line;
    // The value is compared just for accepted lines, since a refused one leaves nothing to read.
    if (c.state == 0 && c.command == 2) {
      EXPECT_EQ(p.reals[0], c.real) << c.line;
    }
    if (c.state == 0 && c.command == 3) {
      EXPECT_EQ(p.text(1), c.text) << c.line;
    }
    const std::string header = c.message == 0 ? "" : " ** VOKA ERROR " + std::to_string(c.message) + " ** ";
    EXPECT_EQ(p.messages.empty() ? "" : p.messages[0], header) << c.line;
    // Errors of syntax and decoding make the status negative; a list that is too long (130) is
    // reported without doing so.
    EXPECT_EQ(p.status < 0, c.message == 131 || c.message == 132) << c.line;
  }
  // A comma ends a real: the 5 goes to the next parameter, of which there
  // is none here.
  const Parsed p = parse(2, "R 1,5");
  EXPECT_EQ(p.reals[0], 1.0F);
  EXPECT_EQ(p.counts[0], 1);
}

TEST_F(VokaParameterValues, RangesAndValidEntries) {
  struct Case {
    int command;
    std::string line;
    bool accepted;
    Lines messages;
  };
  const Lines not_valid = message(136, "GIVEN VALUE FOR PARAMETER NUMBER  1 IS NOT VALID");
  // Range limits belong to the range: 1 and 10 pass. 5/7/8 is accepted with 8 as its one listed
  // entry, while 5/7/9 has none. A real may differ slightly from an entry: 1.0000099 passes for
  // 1.0 and 1.00001 does not. The allowance is no fixed amount, as the much smaller 0.0000001 is
  // refused against 0.0. A name is compared by four characters, so automatic matches AUTO, but of
  // does not match OFF.
  const std::vector<Case> cases = {
      {5, "K 10", true, {}},
      {5, "K 1", true, {}},
      {5, "K 0", false,
       message(135, "PARAMETER NUMBER  1 IS OUT OF RANGE. LEGAL RANGE IS:   1.00E+00/  1.00E+01")},
      {6, "P 5/7/8", true, {}},
      {6, "P 5/7/9", false, not_valid},
      {7, "U 1.0000099", true, {}},
      {7, "U 1.00001", false, not_valid},
      {7, "U -1.0", false, not_valid},
      {8, "Z 0.0", true, {}},
      {8, "Z 0.0000001", false, not_valid},
      {4, "M automatic", true, {}},
      {4, "M ON", true, {}},
      {4, "M of", false, not_valid},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.command, c.line);
    EXPECT_EQ(p.states[0] == 0, c.accepted) << c.line;
    EXPECT_EQ(p.messages, c.messages) << c.line;
    if (!c.accepted) {
      // The refused value is withdrawn: nothing stored, the space free.
      EXPECT_EQ(p.positions[0], 0) << c.line;
      EXPECT_EQ(p.counts[0], 0) << c.line;
      EXPECT_EQ(p.next_free, (NextFree{1, 1, 1, 1, 1})) << c.line;
      EXPECT_LT(p.status, 0) << c.line;
    }
  }
  EXPECT_EQ(parse(4, "M automatic").word(1), "AUTO");
  // A double-precision value carries the single precision it was read in.
  EXPECT_EQ(parse(7, "U 1.0").doubles[0], 1.0);
  // The expected value is rounded to float first; the double literal 1.0000099 would differ from
  // it in the later digits.
  EXPECT_EQ(parse(7, "U 1.0000099").doubles[0], static_cast<double>(1.0000099F));
}

TEST_F(VokaParameterValues, DefaultsAndCaseOptions) {
  // An empty answer takes the default: the integer nearest to 7.0.
  Parsed p = parse(9, "", 1);
  EXPECT_EQ(p.ints(1), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(p.states[0], 0);
  // An empty answer for OUTPUT-FILE stores TERMINAL; its value is
  // upper-cased, DEFINE-MACRO keeps the case of its names.
  p = parse(2, "", 1, 1);
  EXPECT_EQ(p.text(1), "TERMINAL");
  p = parse(2, "OUT My.txt", 0, 1);
  EXPECT_EQ(p.text(1), "MY.TXT");
  p = parse(12, "DEF Mac.dat Abc", 0, 1);
  EXPECT_EQ(p.text(1), "Mac.dat");
  EXPECT_EQ(p.text(2), "Abc");
  // The internal switches: ON, OF, OFF and on pass, Y does not.
  for (const char* v : {"ON", "OF", "OFF", "on"}) {
    p = parse(6, std::string("ECHO ") + v, 0, 1);
    EXPECT_EQ(p.states[0], 0) << v;
  }
  p = parse(6, "ECHO Y", 0, 1);
  EXPECT_EQ(p.messages, message(136, "GIVEN VALUE FOR PARAMETER NUMBER  1 IS NOT VALID"));
  // LOWER acts on Hollerith words too; NOCONV leaves the text.
  p = parse(10, "L MiXeD.Txt");
  // Nine characters take three words, and the last is filled with blanks to make twelve. The count
  // checked next is therefore 3 words, not 9 characters.
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(p.hollerith).first(3)), "mixed.txt   ");
  EXPECT_EQ(p.counts[0], 3);
  p = parse(11, "K MiXeD");
  EXPECT_EQ(p.text(1), "MiXeD");
  // A parameter without default answered empty stays wanted.
  p = parse(1, "", 1);
  // Only the parameter that was asked for is reported; NUMBERS stays pending with its code 2 and
  // no message of its own.
  EXPECT_EQ(p.states, (std::vector<int>{1, 2}));
  EXPECT_EQ(p.messages, message(133, "PARAMETER NUMBER  1 HAS NO DEFAULT VALUE"));
  // A command line without values leaves every parameter pending, silently.
  p = parse(1, "TEXT-AND-NUMBERS");
  EXPECT_EQ(p.states, (std::vector<int>{1, 2}));
  EXPECT_TRUE(p.messages.empty());
}

TEST(VokaDecoding, IntegersAndRealsBeyondTheirPrecisionFail) {
  EXPECT_EQ(DECINT("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit in an int before the minus sign is
  // applied.
  EXPECT_EQ(DECINT("-2147483648"), -2147483647 - 1);
  EXPECT_FALSE(DECINT("2147483648"));
  // Twenty nines overflow 64 bits as well, so a range check made after collecting the digits in a
  // wider integer would not be enough.
  EXPECT_FALSE(DECINT("99999999999999999999"));
  EXPECT_EQ(DECREA("0.1"), 0.1F);
  // A lone point counts as zero, in agreement with the accepted line "R ." above.
  EXPECT_EQ(DECREA("."), 0.0F);
  EXPECT_FALSE(DECREA("1E39"));
  EXPECT_FALSE(DECREA("-4E38"));
  std::vector<std::int32_t> words(3, 0);
  int next = 1;
  int count = 0;
  int ierr = 0;
  // Five characters need two words, so the next free word goes from 1 to 3 and the second word
  // holds E and three blanks.
  TXTHOL("ABCDE", words, next, count, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(unpack4(words[1]), "E   ");
  // An empty text is refused and takes no space: next is still 3 for the call that follows.
  TXTHOL("", words, next, count, ierr);
  EXPECT_EQ(ierr, -1);
  TXTHOL("FGHIJ", words, next, count, ierr);
  EXPECT_EQ(ierr, -2) << "no room for two words at word 3 of 3";
}

}  // namespace
}  // namespace tendra::test::parameter_values_test
