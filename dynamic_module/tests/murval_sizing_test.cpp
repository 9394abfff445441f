// The sizes that MURVAL takes from its environment, with the notes for the
// print file and the lines for the terminal, and the exit code of a run.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dynamic_module/murval.h"

namespace tendra::test::murval_sizing_test {
namespace {

// Feeds murval_sizes its three settings as plain arguments, in the order work array, ifnirr table
// and ifndyn table, and compares the sizes and the exact wording that come back. The tests set no
// environment variable: unset() stands for an absent one, so a test can vary one setting while the
// others keep their defaults. The table-driven tests append the input to each check, so a failure
// names its case and the loop goes on. The last test is separate and checks murval_exit_code from
// a status and a completion flag.
std::optional<std::string_view> unset() {
  return std::nullopt;
}

TEST(MurvalSizes, NothingSetGivesTheDefaultsWithOneTerminalLine) {
  const MurvalSizes s = murval_sizes(unset(), unset(), unset());
  EXPECT_EQ(s.words, 8'000'000);
  EXPECT_EQ(s.maxirr, 2000);
  EXPECT_EQ(s.maxdyn, 200'000);
  EXPECT_EQ(s.terminal, std::vector<std::string>{"Using default work array size:    8000000"});
  EXPECT_EQ(s.work_message, "Default work array size is   8000000");
  EXPECT_EQ(s.irr_message, "Maximum number of arrays on <>_ifnirr.ffi:      2000");
  EXPECT_EQ(s.dyn_message, "Maximum number of arrays on <>_ifndyn.ffi:    200000");
}

// One megabyte counts as 250000 words, so 100 gives 25000000; the result is then held between
// 1000000 and 400000000.
TEST(MurvalSizes, WorkArrayMegabytesAreConvertedAndClamped) {
  struct Case {
    const char* value;
    // 64 bits wide because the count before clamping can pass the 32-bit range: 40000 megabytes
    // make 10000000000 words.
    std::int64_t words;
    const char* note;
  };
  // 1600 lands exactly on the upper bound and keeps the ordinary note, while 1601 is the first
  // value to be clamped. 3 would give 750000 words and is raised. Unreadable text falls back to
  // the default size, and blanks around a number are dropped from the note as well.
  const Case cases[] = {
      {"100", 25'000'000, "TENDRA_MURVAL_MEM = 100 gives a work array size of  25000000"},
      {"1600", 400'000'000, "TENDRA_MURVAL_MEM = 1600 gives a work array size of 400000000"},
      {"1601", 400'000'000, "Maximum work array size:  400000000"},
      {"3", 1'000'000, "Minimum work array size:    1000000"},
      {"0", 1'000'000, "Minimum work array size:    1000000"},
      {"-5", 1'000'000, "Minimum work array size:    1000000"},
      {"40000", 400'000'000, "Maximum work array size:  400000000"},
      {"abc", 8'000'000, "TENDRA_MURVAL_MEM = abc - incorrect format ?"},
      {"  100  ", 25'000'000, "TENDRA_MURVAL_MEM = 100 gives a work array size of  25000000"},
  };
  for (const Case& c : cases) {
    const MurvalSizes s = murval_sizes(c.value, unset(), unset());
    EXPECT_EQ(s.words, c.words) << c.value;
    EXPECT_EQ(s.work_message, c.note) << c.value;
  }
  const MurvalSizes clamped = murval_sizes("1601", unset(), unset());
  // The terminal shows the unclamped product, 1601 * 250000 = 400250000, before the maximum used
  // instead. The extra parentheses keep the commas of the braced list from splitting the macro's
  // arguments.
  EXPECT_EQ(clamped.terminal, (std::vector<std::string>{
                                  "TENDRA_MURVAL_MEM = 1601", "giving work array size:  400250000",
                                  "Using maximum work array size:  400000000"}));
  const MurvalSizes unreadable = murval_sizes("abc", unset(), unset());
  EXPECT_EQ(unreadable.terminal, std::vector<std::string>{"TENDRA_MURVAL_MEM = abc"});
}

// The ifnirr size is held to 100 through 100000 and the ifndyn size to 50000 through 2000000. The
// texts are compared letter by letter, "arraya" included, and for a small ifndyn size the terminal
// and print file spellings differ.
TEST(MurvalSizes, FileTableSizesKeepTheirBoundsAndTheirSpelling) {
  struct Case {
    const char* irr;
    const char* dyn;
    int maxirr;
    int maxdyn;
    const char* irr_note;
    const char* dyn_note;
    // Lines in order, ifnirr before ifndyn: the setting is echoed first, and a bound adds a second
    // line only when it is applied.
    std::vector<std::string> terminal;
  };
  const Case cases[] = {
      {"50",
       "10",
       100,
       50'000,
       "Using smallest maximum number of arraya on <>_ifnirr:        100",
       "Using smallest maximum number of arrays on <>_ifndyn:      50000",
       {"Maximum number of arrays on <>_ifnirr.ffi: TENDRA_MAXIRR_IFNIRR = 50",
        "Using smallest maximum number of arraya on <>_ifnirr:        100",
        "Maximum number of arrays on <>_ifndyn.ffi: TENDRA_MAXDYN_IFNDYN = 10",
        "Using smallest maximum number of arraya on <>_ifndyn:      50000"}},
      {"200000",
       "3000000",
       100'000,
       2'000'000,
       "Using largest maximum number of arrays on <>_ifnirr:     100000",
       "Using largest maximum number of arrays on <>_ifndyn:    2000000",
       {"Maximum number of arrays on <>_ifnirr.ffi: TENDRA_MAXIRR_IFNIRR = 200000",
        "Using largest maximum number of arrays on <>_ifnirr:     100000",
        "Maximum number of arrays on <>_ifndyn.ffi: TENDRA_MAXDYN_IFNDYN = 3000000",
        "Using largest maximum number of arrays on <>_ifndyn:    2000000"}},
      {"2000",
       "x1",
       2000,
       200'000,
       "Maximum number of arrays on <>_ifnirr.ffi: TENDRA_MAXIRR_IFNIRR = 2000",
       "",
       {"Maximum number of arrays on <>_ifnirr.ffi: TENDRA_MAXIRR_IFNIRR = 2000",
        "Maximum number of arrays on <>_ifndyn.ffi: TENDRA_MAXDYN_IFNDYN = x1"}},
  };
  for (const Case& c : cases) {
    const MurvalSizes s = murval_sizes(unset(), c.irr, c.dyn);
    EXPECT_EQ(s.maxirr, c.maxirr) << c.irr;
    EXPECT_EQ(s.maxdyn, c.maxdyn) << c.dyn;
    EXPECT_EQ(s.irr_message, c.irr_note) << c.irr;
    EXPECT_EQ(s.dyn_message, c.dyn_note) << c.dyn;
    // With the work array unset, the first terminal line is the one on its default size, so it is
    // skipped here.
    std::vector<std::string> terminal(s.terminal.begin() + 1, s.terminal.end());
    EXPECT_EQ(terminal, c.terminal) << c.irr;
  }
}

TEST(MurvalExit, ZeroOnlyAfterTheCompletionMessageAndNeverWrapped) {
  struct Case {
    int status;
    bool completed;
    int code;
  };
  // Exit codes run from 0 to 255, and a plain cut to eight bits would turn -256 and -512 into 0, a
  // false success. Hence the sign is dropped and larger values stop at 255. Status 0 without the
  // completion message gives 1.
  const Case cases[] = {
      {0, true, 0},  {-2, false, 2}, {-255, false, 255}, {-256, false, 255}, {-999, false, 255},
      {1, false, 1}, {3, false, 3},  {0, false, 1},      {-512, false, 255}, {400, false, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(murval_exit_code(c.status, c.completed), c.code) << c.status;
  }
}

}  // namespace
}  // namespace tendra::test::murval_sizing_test
