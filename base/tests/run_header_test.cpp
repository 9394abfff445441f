/*
 * Captures what the header, banner, completion, work-array and page routines write to their units
 * and compares it line by line, then checks the clock routines. RUNHDR is expected to print the
 * banner that HEAD1 chooses by module name, then the release and build lines, then the execution
 * time; a failure in the banner suppresses only the last of these. The block-letter banners are
 * checked by structure, that is letter order, slant and line count, and not against a stored
 * drawing. Units, page counter and time source are shared by the whole process, so the fixture
 * resets them around the tests.
 */
#include "base/run_header.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "base/clocks.h"
#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::run_header_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 77;
// RUNHDR receives only the print unit as an argument; its "Running" line is expected here.
constexpr int kTerminal = 6;
// Month, day and all time fields have one digit, so missing zero padding would show.
constexpr std::array<std::int32_t, 6> kMarch7 = {2026, 3, 7, 9, 5, 3};

std::string version_text() {
  return std::to_string(kRelease.major) + "." + std::to_string(kRelease.minor) + "." +
         std::to_string(kRelease.patch);
}

std::string release_line() {
  return "      RELEASE DATE / VERSION  " + std::string(kRelease.date) + " / " + version_text();
}

// Letters of a block-letter line read left to right, each run of one
// capital counted once: "MM  UU UU RRR" gives "MUR".
std::string letter_sequence(const std::string& line) {
  // Blanks are skipped without ending a run, so the two strokes of a U count once. Doubled letters
  // in a name would merge as well; the names compared through this function have none next to each
  // other.
  std::string seq;
  for (char c : line) {
    if (c == ' ') continue;
    if (seq.empty() || seq.back() != c) seq += c;
  }
  return seq;
}

std::size_t first_nonblank(const std::string& line) {
  // A line without any text gives npos, and substr then throws std::out_of_range, which fails the
  // test.
  return line.find_first_not_of(' ');
}

class RunHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    page_counter_reset();
  }
  void TearDown() override {
    units_reset();
    page_counter_reset();
    // A test may install a time source that captures its local variables by reference. It must be
    // dropped here, before anything asks for the time after the test body has ended.
    clocks_reset();
  }
};

TEST_F(RunHeaderTest, MurvalHeaderEndsWithReleaseBuildAndExecutionTime) {
  UnitCapture print(kPrint);
  UnitCapture terminal(kTerminal);
  int version = 0;
  int ierr = 0;
  // The trailing blanks of the host text and the all-blank build identifier are trimmed in the
  // output, which leaves two blanks before "version linked".
  RUNHDR("MURVAL", "Linux x86_64        ", "          ", "2026-12-01 10:00:00", kMarch7, version,
         kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // One decimal digit each is reserved for minor and patch: 4.2.7 would give 4207.
  EXPECT_EQ(version, kRelease.major * 1000 + kRelease.minor * 100 + kRelease.patch);

  const Lines out = print.lines();
  ASSERT_GE(out.size(), 6u);
  const Lines tail(out.end() - 6, out.end());
  EXPECT_EQ(tail, (Lines{release_line(), "      Linux x86_64  version linked 2026-12-01 10:00:00",
                         "", "", "      Execution date and time 2026-03-07 09:05:03", ""}));
  EXPECT_EQ(terminal.lines(), (Lines{"", " Running MURVAL " + version_text(), ""}));
}

TEST_F(RunHeaderTest, BuildIdentifierAndShortDateAreWrittenInTheirFields) {
  UnitCapture print(kPrint);
  UnitCapture terminal(kTerminal);
  int version = 0;
  int ierr = 0;
  RUNHDR("LOSTEG", "host", "b42", "2026-12-01", {{1999, 12, 31, 23, 59, 59}}, version, kPrint,
         ierr);
  const Lines out = print.lines();
  ASSERT_GE(out.size(), 6u);
  // The link date is right-justified in 19 columns: the 10 characters here get 9 blanks in front
  // besides the separating one, while a full date and time fills the field.
  EXPECT_EQ(out[out.size() - 5], "      host b42 version linked          2026-12-01");
  EXPECT_EQ(out[out.size() - 2], "      Execution date and time 1999-12-31 23:59:59");
}

TEST_F(RunHeaderTest, UnknownModuleGetsReleaseLinesButNoExecutionTime) {
  UnitCapture print(kPrint);
  UnitCapture terminal(kTerminal);
  int version = 0;
  int ierr = 0;
  // The error return does not end the header: release line, build line and terminal line still
  // follow, and ierr keeps the -1 from HEAD1. Only the execution time block is left out.
  RUNHDR("ABCDEF", "host", "", "2026-12-01 10:00:00", kMarch7, version, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(print.lines(),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - HEAD1  - ***",
                   "   *** AT OR NEAR LABEL  701, IERR =   -1   ***", "", release_line(),
                   "      host  version linked 2026-12-01 10:00:00"}));
  EXPECT_EQ(terminal.lines(), (Lines{"", " Running ABCDEF " + version_text(), ""}));
}

TEST_F(RunHeaderTest, Head1RefusesUnknownModuleWithOnlyTheErrorReport) {
  UnitCapture print(kPrint);
  int ierr = 0;
  // The name differs from KAVRIN in its last letter only, so a match on a shorter prefix would be
  // noticed.
  HEAD1("KAVRIX", kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(print.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - HEAD1  - ***",
                                  "   *** AT OR NEAR LABEL  701, IERR =   -1   ***", ""}));
}

TEST_F(RunHeaderTest, ZindelHeaderHasTailTextsAndNoTerminalLine) {
  UnitCapture print(kPrint);
  UnitCapture terminal(kTerminal);
  int version = 0;
  int ierr = 0;
  RUNHDR("ZINDEL", "host", "", "2026-12-01 10:00:00", kMarch7, version, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(terminal.lines().empty());

  const Lines out = print.lines();
  // Empty line, 11 letter lines, 8 tail lines, then the release lines at once.
  ASSERT_EQ(out.size(), 1u + 11 + 8 + 2 + 4);
  EXPECT_EQ(out[0], "");
  for (std::size_t k = 12; k < 20; ++k) {
    SCOPED_TRACE(out[k]);
    const std::size_t at = first_nonblank(out[k]);
    EXPECT_EQ(out[k].substr(at, 3), "TTT");
    EXPECT_GT(at, first_nonblank(out[k - 1]));
  }
  // The text follows the TTT stroke on the same line, so only the end of the line is compared,
  // including the blank that separates the two.
  EXPECT_EQ(out[13].substr(out[13].size() - 20), " PRESENTATION MODULE");
  EXPECT_EQ(out[14].substr(out[14].size() - 7), " ZINDEL");
  EXPECT_EQ(out[15].substr(first_nonblank(out[15])), "TTT");
  EXPECT_EQ(Lines(out.begin() + 20, out.end()),
            (Lines{release_line(), "      host  version linked 2026-12-01 10:00:00", "", "",
                   "      Execution date and time 2026-03-07 09:05:03", ""}));
}

// The batch modules' banner: product banner, package block and the chain of
// modules with the running one in block letters.
struct BannerCase {
  const char* module;
  std::vector<std::string> chain;  // top to bottom, running module included
  std::vector<std::string> roles;
};

// Names the case in test listings instead of a byte dump.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.module; }

class BatchBannerTest : public RunHeaderTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BatchBannerTest, BannerNamesProductAndModuleChain) {
  const BannerCase& c = GetParam();
  UnitCapture print(kPrint);
  int ierr = 0;
  HEAD1(c.module, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // The fixed positions used below reach up to index 36. The size is asserted rather than
  // expected, since indexing a vector past its end is undefined and the test must stop first.
  const Lines out = print.lines();

  // Product banner: the T alone on the first letter line, then TENDRA.
  ASSERT_GT(out.size(), 40u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(letter_sequence(out[1]), "T");
  for (std::size_t k = 2; k <= 11; ++k) EXPECT_EQ(letter_sequence(out[k]), "TENDRA") << out[k];
  // The lower half slants to the left.
  EXPECT_LT(first_nonblank(out[11]), first_nonblank(out[6]));
  // The tail: eleven lines running down to the right.
  for (std::size_t k = 12; k <= 22; ++k) {
    EXPECT_EQ(out[k].substr(first_nonblank(out[k])), "TTT") << out[k];
    EXPECT_GT(first_nonblank(out[k]), first_nonblank(out[k - 1]));
  }

  // Three empty lines, then the package block.
  const Lines package(out.begin() + 23, out.begin() + 35);
  EXPECT_EQ(package,
            (Lines{"", "", "", "",
                   "                PROGRAM SYSTEM FOR ANALYSIS OF SLENDER MARINE STRUCTURES", "",
                   "                             DEVELOPED BY", "",
                   "                          THE TENDRA PROJECT",
                   "                       TENDRA DEVELOPMENT GROUP", "", ""}));

  // Module banner: two empty lines, chain entries separated by one empty
  // line, two empty lines at the end.
  std::size_t at = 35;
  EXPECT_EQ(out[at], "");
  EXPECT_EQ(out[at + 1], "");
  at += 2;
  // The position moves past each line as it is checked, so one line too many or too few in an
  // entry also upsets the entries after it and the final comparison.
  for (std::size_t e = 0; e < c.chain.size(); ++e) {
    if (e > 0) {
      EXPECT_EQ(out[at++], "");
    }
    const std::string& name = c.chain[e];
    if (name != c.module) {
      // Modules other than the running one appear as spaced capitals after 29 blanks, such as "K A
      // V R I N". The loop adds a blank after each letter, and the last one is removed to match
      // the line.
      std::string spaced(29, ' ');
      for (char ch : name) (spaced += ch) += ' ';
      spaced.pop_back();
      EXPECT_EQ(out[at++], spaced);
      continue;
    }
    ASSERT_LE(at + 7, out.size());
    std::vector<std::string> roles_seen;
    for (std::size_t k = 0; k < 7; ++k, ++at) {
      std::string line = out[at];
      SCOPED_TRACE(line);
      if (k == 1) {
        ASSERT_EQ(line.substr(0, 6), "RUN OF");
        // The label is overwritten by as many blanks, which keeps the columns in place and keeps
        // its R, U and N out of the letter sequence.
        line.replace(0, 6, 6, ' ');
      }
      // A role word stands after the letters; each has a capital that the
      // module name lacks.
      const std::size_t start = line.rfind(' ') + 1;
      const std::string last = line.substr(start);
      // The last word is either a role or the final stroke of the block letters. For KAVRIN, "NN"
      // uses only letters of the name and stays, while "INPUT" has a P and is taken off. A new
      // role spelled entirely with the module's own letters would be mistaken for a stroke.
      if (last.find_first_not_of(name) != std::string::npos) {
        roles_seen.push_back(last);
        line.erase(start);
      }
      EXPECT_EQ(letter_sequence(line), name);
    }
    EXPECT_EQ(roles_seen, c.roles);
  }
  EXPECT_EQ(Lines(out.begin() + static_cast<std::ptrdiff_t>(at), out.end()), (Lines{"", ""}));
}

// Four modules stand in every chain; HUXLAN and DAVKET appear only in their own banner, between
// MURVAL and PESKAR.
INSTANTIATE_TEST_SUITE_P(
    Modules, BatchBannerTest,
    ::testing::Values(
        BannerCase{"KAVRIN", {"KAVRIN", "LOSTEG", "MURVAL", "PESKAR"}, {"INPUT", "MODULE"}},
        BannerCase{
            "LOSTEG", {"KAVRIN", "LOSTEG", "MURVAL", "PESKAR"}, {"STATIC", "ANALYSIS", "MODULE"}},
        BannerCase{
            "MURVAL", {"KAVRIN", "LOSTEG", "MURVAL", "PESKAR"}, {"DYNAMIC", "ANALYSIS", "MODULE"}},
        BannerCase{"HUXLAN",
                   {"KAVRIN", "LOSTEG", "MURVAL", "HUXLAN", "PESKAR"},
                   {"FREQUENCY", "DOMAIN", "ANALYSIS", "MODULE"}},
        BannerCase{"PESKAR", {"KAVRIN", "LOSTEG", "MURVAL", "PESKAR"}, {"OUTPUT", "MODULE"}},
        BannerCase{"DAVKET",
                   {"KAVRIN", "LOSTEG", "MURVAL", "DAVKET", "PESKAR"},
                   {"TIME", "SERIES", "TRANSF.", "MODULE"}}),
    [](const ::testing::TestParamInfo<BannerCase>& info) {
      return std::string(info.param.module);
    });

TEST_F(RunHeaderTest, PeltosHasItsOwnBanner) {
  UnitCapture print(kPrint);
  int ierr = 0;
  HEAD1("PELTOS", kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const Lines out = print.lines();
  // In order: an empty line, five letter lines, three empty, two of title, one empty, two of
  // origin, two empty.
  ASSERT_EQ(out.size(), 1u + 5 + 3 + 2 + 1 + 2 + 2);
  EXPECT_EQ(out[0], "");
  for (std::size_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(out[k].substr(0, 5), "     ");
    EXPECT_EQ(letter_sequence(out[k]), "PELTOS") << out[k];
  }
  EXPECT_EQ(
      Lines(out.begin() + 6, out.end()),
      (Lines{"", "", "", "     PROGRAM FOR EVALUATION AND ANALYSIS OF VORTEX-INDUCED VIBRATIONS",
             "     IN SLENDER MARINE STRUCTURES", "", "                          DEVELOPED BY ",
             "                    TENDRA DEVELOPMENT GROUP", "", ""}));
}

TEST_F(RunHeaderTest, CompletionMessagePerModule) {
  const std::string congratulations =
      "   ---                   C O N G R A T U L A T I O N S                   ---";
  // PELTOS has a banner of its own but no completion text, so it gets the general wording with its
  // name unspaced.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"KAVRIN", "   --- THE TENDRA INPUT MODULE   K A V R I N   IS SUCCESSFULLY COMPLETED ---"},
      {"LOSTEG", "   --- THE TENDRA STATIC MODULE  L O S T E G   IS SUCCESSFULLY COMPLETED ---"},
      {"MURVAL", "   --- THE TENDRA DYNAMIC MODULE  M U R V A L  IS SUCCESSFULLY COMPLETED ---"},
      {"PESKAR", "   --- THE TENDRA OUTPUT MODULE   P E S K A R  IS SUCCESSFULLY COMPLETED ---"},
      {"PELTOS", "   --- AN UNKNOWN TENDRA MODULE     PELTOS     IS SUCCESSFULLY COMPLETED ---"},
  };
  for (const auto& [module, line] : cases) {
    SCOPED_TRACE(module);
    UnitCapture print(kPrint);
    ENDMSG(module, kPrint);
    EXPECT_EQ(print.lines(), (Lines{"", "", congratulations, line, "", ""}));
  }
}

// Control data as the array database lays it out when it is opened with
// secondary storage: MCM(1) = 2*NLA, MCM(6) = NLA, MCP(k) at word 2*NLA+k.
std::vector<std::int32_t> opened_work_array(std::int32_t nla, std::int32_t nwiwa) {
  // The array must have at least 2 * nla + 3 words, otherwise the pointer writes below land
  // outside it.
  std::vector<std::int32_t> iwa(static_cast<std::size_t>(nwiwa), 0);
  auto word = [&](std::int64_t w) -> std::int32_t& { return iwa[static_cast<std::size_t>(w - 1)]; };
  // With nla = 10503 the control data fill 52515 words, and the pointers at words 21007 and 21009
  // hold 52516, the number of places the report then shows as used.
  const std::int32_t control = 5 * nla;
  word(1) = 2 * nla;
  word(2) = control;
  word(6) = nla;
  word(2 * nla + 1) = control + 1;  // MCP(1)
  word(2 * nla + 2) = nwiwa;        // MCP(2)
  word(2 * nla + 3) = control + 1;  // MCP(3)
  return iwa;
}

TEST_F(RunHeaderTest, WorkArrayUtilisationReadsTheCorePointers) {
  const std::vector<std::int32_t> iwa = opened_work_array(10503, 1000000);
  UnitCapture print(kPrint);
  IWAUSE(iwa, kPrint);
  EXPECT_EQ(print.lines(),
            (Lines{"", "", "   WORK ARRAY UTILIZATION (IWA)", "", "", "", "",
                   "        52516 PLACES USED OUT OF    1000000 AVAILABLE", "", ""}));
}

TEST_F(RunHeaderTest, WorkArrayUtilisationWithoutControlDataReadsNothingOutside) {
  // The three arrays fail in different ways. The first is empty. The second looks consistent,
  // since word 1 is twice word 6, but its pointers would lie at words 41 to 43 of an array of six.
  // The third has negative values throughout, which would lead to positions before its start.
  for (const std::vector<std::int32_t>& iwa :
       {std::vector<std::int32_t>{}, std::vector<std::int32_t>{40, 60, 0, 0, 0, 20},
        std::vector<std::int32_t>(30, -1)}) {
    UnitCapture print(kPrint);
    IWAUSE(iwa, kPrint);
    EXPECT_EQ(print.lines(), (Lines{"", "", "   WORK ARRAY UTILIZATION (IWA)", "", "", "", "",
                                    "   *** WORK ARRAY CONTROL DATA NOT AVAILABLE ***", "", ""}));
  }
}

TEST_F(RunHeaderTest, PageHeadingCountsPagesAndOverflowsItsField) {
  UnitCapture print(kPrint);
  PAGHDR(kPrint);
  PAGHDR(kPrint);
  EXPECT_EQ(print.lines(), (Lines{"1                            === TENDRA PAGE   1 ===", "",
                                  "1                            === TENDRA PAGE   2 ===", ""}));
  for (int k = 3; k <= 999; ++k) PAGHDR(kPrint);
  // Each heading is followed by an empty line, so the latest one is second from the end. The
  // capture keeps everything written so far, which makes before.size() the index of the next
  // heading.
  const Lines before = print.lines();
  EXPECT_EQ(before[before.size() - 2], "1                            === TENDRA PAGE 999 ===");
  PAGHDR(kPrint);
  EXPECT_EQ(print.lines().back(), "");
  EXPECT_EQ(print.lines()[before.size()], "1                            === TENDRA PAGE *** ===");
  // Only the three-column print field overflows; the counter itself goes on.
  EXPECT_EQ(page_count(), 1000);
  page_counter_reset();
  EXPECT_EQ(page_count(), 0);
}

TEST_F(RunHeaderTest, LinkNoteIsFramedAndFalse) {
  UnitCapture print(kPrint);
  EXPECT_FALSE(LNKMSG(kPrint));
  EXPECT_EQ(
      print.lines(),
      (Lines{"", "", "      (Response processing and animation-file code is linked in)", "", ""}));
}

// ---- Clocks

std::string cells_text(const std::array<std::int32_t, 8>& cells) {
  return unpack_text(std::span<const std::int32_t>(cells));
}

TEST_F(RunHeaderTest, DateAndTimeTextsAreOneCharacterCells) {
  struct Case {
    LocalDateTime when;
    const char* date;
    const char* time;
  };
  // Each of the eight cells holds one character and three blanks, 32 characters in all. The year
  // keeps its last two digits: 2005 gives 05 and 2100 gives 00.
  const Case cases[] = {
      {{2005, 1, 2, 0, 0, 0},
       "0   5   -   0   1   -   0   2   ",
       "0   0   :   0   0   :   0   0   "},
      {{2026, 3, 7, 9, 5, 3},
       "2   6   -   0   3   -   0   7   ",
       "0   9   :   0   5   :   0   3   "},
      {{2100, 12, 31, 23, 59, 58},
       "0   0   -   1   2   -   3   1   ",
       "2   3   :   5   9   :   5   8   "},
  };
  for (const Case& c : cases) {
    clocks_set_local_time_source([&] { return c.when; });
    std::array<std::int32_t, 8> date{};
    std::array<std::int32_t, 8> time{};
    DATTXT(date);
    TIMTXT(time);
    EXPECT_EQ(cells_text(date), c.date);
    EXPECT_EQ(cells_text(time), c.time);
  }
}

TEST_F(RunHeaderTest, DateTimeSourceIsInjectableAndResettable) {
  clocks_set_local_time_source([] { return LocalDateTime{2026, 3, 7, 9, 5, 3}; });
  std::array<int, 6> a{};
  std::array<int, 6> b{};
  DATTIM(a[0], a[1], a[2], a[3], a[4], a[5]);
  CLKTIM(b[0], b[1], b[2], b[3], b[4], b[5]);
  EXPECT_EQ(a, (std::array<int, 6>{2026, 3, 7, 9, 5, 3}));
  EXPECT_EQ(b, a);

  clocks_reset();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Only year and month are compared, because the clock is read twice and the finer fields may
  // have moved on in between. The tm structure counts years from 1900 and months from 0.
  DATTIM(a[0], a[1], a[2], a[3], a[4], a[5]);
  EXPECT_EQ(a[0], tm.tm_year + 1900);
  EXPECT_EQ(a[1], tm.tm_mon + 1);
}

TEST_F(RunHeaderTest, CpuTimeGrowsWithWorkAndSubtractsTheReference) {
  const float t0 = CPUTIM(0.0f);
  EXPECT_GE(t0, 0.0f);
  // Work until the process has used CPU time, not for a wall-clock span: on a
  // loaded machine a short span may get next to no CPU at all.
  volatile double sink = 0.0;
  // The wall-clock limit only ends the loop if CPU time fails to advance; the check for more than
  // 0.03 s then fails instead of the test hanging. The volatile sink keeps the additions from
  // being optimised away.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  float used = 0.0f;
  while (used <= 0.03f && std::chrono::steady_clock::now() < until) {
    for (int i = 0; i < 100000; ++i) sink = sink + 1.0;
    used = CPUTIM(t0);
  }
  EXPECT_GT(used, 0.03f);
  EXPECT_LT(used, 5.0f);
}

TEST_F(RunHeaderTest, ElapsedTimeFollowsTheWallClockAndWrapsNegativeDifferences) {
  const float t0 = ELAPSD(0.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const float dt = ELAPSD(t0);
  // The lower bound leaves 5 ms below the 50 ms slept; the upper one is wide because a busy
  // machine may wake the thread late.
  EXPECT_GE(dt, 0.045f);
  EXPECT_LT(dt, 5.0f);
  // A reference 100 s in the future: -100 + 1,000,000.
  EXPECT_NEAR(ELAPSD(ELAPSD(0.0f) + 100.0f), 999900.0f, 1.0f);
}

}  // namespace
}  // namespace tendra::run_header_test
