// The readers of the special-load groups of the dynamic input, called
// directly on small card inputs: slug force E6, dynamic current E8,
// time-domain loading E13 and water-kinematics conditions E14. What each
// stores and where, the refusals with their markers and statuses, and that
// each leaves the card reader on the next identifier card.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"

namespace tendra::test::special_load_groups_test {
namespace {

// The readers echo their cards and refusals to this unit, and print_ captures the same number, so
// the two must stay in step.
constexpr int kPrint = 77;
// The identifier card that follows every group of these inputs.
constexpr std::string_view kNext = "END";

using Stores = ReaderStores;

// Calls one reader on a few cards. run puts the cards and kNext in the input, then hands a fresh
// Stores to the reader. The tests check the stored words, the moved pointers, the captured print
// and the card reader's position. Stores are new for each run, but the captured print grows
// through a whole test.
class SpecialLoadGroups : public ::testing::Test {
 protected:
  SpecialLoadGroups() : dir_("special_loads"), print_(kPrint) {}
  // The body runs before the members are destroyed, so the input unit is closed while dir_ still
  // exists.
  ~SpecialLoadGroups() override { unit_close(INSPAR(1)); }

  // The reader is passed in as a function so that a test can set ipint and iprea to other starting
  // positions before it calls the group reader.
  Stores run(std::string_view cards, const std::function<void(Stores&)>& reader) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns Stores. A failure here is recorded and the reader still runs.
    EXPECT_TRUE(start_group_cards(dir_, inputs_, cards, kNext, kPrint));
    Stores s;
    reader(s);
    return s;
  }

  std::vector<std::string> printed() const { return print_.lines(); }
  // Compares whole lines, trailing blanks included, from index `from` on. A caller that runs
  // several inputs passes the line count taken before the run, so that output of an earlier run
  // cannot match.
  bool printed_line(std::string_view line, std::size_t from = 0) const {
    const std::vector<std::string> lines = printed();
    // The start is clamped to the number of lines, as an iterator past the end would be undefined
    // behaviour when nothing was printed since.
    return std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                     lines.end(), line) != lines.end();
  }
  // Counts lines that contain the text anywhere, unlike printed_line, so it can also show that a
  // text is absent.
  std::size_t count_lines_with(std::string_view text, std::size_t from) const {
    const std::vector<std::string> lines = printed();
    return static_cast<std::size_t>(
        std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                      lines.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // Looks at the first four characters of the current card. The three letters of END need a blank
  // after them, so a longer word beginning with END does not pass.
  static bool on_next_identifier() {
    std::string s;
    for (int c = 1; c <= 4; ++c) s += card_char(c);
    return s == "END ";
  }

  TempDir dir_;
  UnitCapture print_;
  int inputs_ = 0;
};

// These four adapters give the group readers the one signature that run takes. They pass the
// pointers and the status from the same Stores, so a test sees what the reader left there.
void e6(Stores& s) {
  READE6(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status);
}
// E8 gets the text store in place of the real store, and no real pointer.
void e8(Stores& s) {
  READE8(s.ints, s.text, s.ipint, kPrint, s.status);
}
void e13(Stores& s) {
  REDE13(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status);
}
void e14(Stores& s) {
  REDE14(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status);
}

// ---- E6 and E8 ----

TEST_F(SpecialLoadGroups, SlugForceStoresMassPerLengthAndTheVariationBlocks) {
  // Flags of 5 mean variable and are stored as 1; no cycles means one, and
  // the cycle time is then neither echoed nor checked.
  const Stores s = run("2.5 1 10.0 200.0 4.0 5 5 0 0.0\n-50.0 180.0 -100.0\n3.0 0.5\n", e6);
  // The pointers name the next free word and start at 1, so 4 integers and 10 reals leave 5 and
  // 11.
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.ipint, 5);
  EXPECT_EQ(s.iprea, 11);
  EXPECT_EQ(s.int_words(1, 4), (std::vector<std::int32_t>{1, 1, 1, 1}));
  // The third real is the mass per length, 200.0 / 10.0 = 20.0. The fifth is the unused cycle
  // time, and the values of the two variation cards follow in card order.
  EXPECT_EQ(s.real_words(1, 10),
            (std::vector<float>{2.5F, 10.0F, 20.0F, 4.0F, 0.0F, -50.0F, 180.0F, -100.0F, 3.0F,
                                0.5F}));
  EXPECT_TRUE(printed_line("   Interruption parameter ...............:        1  "
                           "Analysis termination controlled by NSTEP"));
  EXPECT_TRUE(printed_line("   Variable slug density"));
  EXPECT_TRUE(printed_line("   Number of slug cycles ................:        1"));
  EXPECT_EQ(count_lines_with("Slug cycle time", 0), 0U);
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(SpecialLoadGroups, SlugForceRefusesItsIllegalValuesAndStoresNothing) {
  struct Case {
    std::string_view cards;
    std::string_view line;  // the refused value's echo, marker included
  };
  // Each case has a single fault. Zero cycle time is refused here because 3 cycles are asked for,
  // while the test above accepts it with one cycle.
  const Case cases[] = {
      {"-1.0 0 10.0 200.0 4.0\n",
       "   Time when slug enters (T) ............:   -1.000  ** ERROR INPUT - EARLY SLUG RELEASE"},
      {"1.0 2 10.0 200.0 4.0\n",
       "   Interruption parameter ...............:        2  ** ERROR INPUT **"},
      {"1.0 0 0.0 200.0 4.0\n",
       "   Slug length (L) ......................:    0.000  ** ERROR INPUT **"},
      // The velocity has no marker: the status alone tells.
      {"1.0 0 10.0 200.0 0.0\n", "   Initial slug velocity (L/T) ..........:    0.000"},
      {"1.0 0 10.0 200.0 4.0 0 0 3 0.0\n",
       "   Slug cycle time (T) ..................:    0.000  ** ERROR INPUT **"},
      // The reference level must lie below the specified one.
      {"1.0 0 10.0 200.0 4.0 1 0\n-50.0 180.0 -50.0\n",
       "   Slug reference Z-position (L) ....... :  -50.000  ** ERROR INPUT **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    // The capture holds the earlier cases too. Without this mark the error-return line of the
    // first case would satisfy the later ones.
    const std::size_t before = printed().size();
    const Stores s = run(c.cards, e6);
    EXPECT_EQ(s.status, -1);
    // Pointers still at 1 mean that the next group would be stored as if this one had not been
    // given.
    EXPECT_EQ(s.ipint, 1);
    EXPECT_EQ(s.iprea, 1);
    EXPECT_TRUE(printed_line(c.line, before));
    EXPECT_TRUE(printed_line("   *** ERROR RETURN FROM ROUTINE - READE6 - ***", before));
    // Holds for the last case as well, where a second card belongs to the group and must not be
    // left for the next reader.
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(SpecialLoadGroups, CurrentVariationFileNameFillsItsEightyCharactersOrIsRefused) {
  // 12 characters of path and 68 letters make exactly 80, which fill the 20 words of four
  // characters that unpack_name reads back.
  const std::string fits = "/data/run&1/" + std::string(68, 'c');
  Stores s = run(fits + "\n", e8);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.ipint, 2);
  EXPECT_EQ(s.ints[0], 1);
  EXPECT_EQ(dynamic_input::unpack_name(s.text, 1, 20), fits);
  EXPECT_TRUE(printed_line("   " + fits));
  EXPECT_TRUE(on_next_identifier());

  // One character more would name another file when cut.
  const std::size_t before = printed().size();
  // 81 characters. The name is refused whole, and the first text word stays 0.
  s = run(fits + "x\n", e8);
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.ipint, 1);
  EXPECT_EQ(s.text[0], 0);
  EXPECT_TRUE(printed_line("   *** ERROR RETURN FROM ROUTINE - READE8 - ***", before));
  EXPECT_TRUE(on_next_identifier());
}

// ---- E13 ----

TEST_F(SpecialLoadGroups, TimeDomainLoadingBlockPlacesEachLoadEntryAfterTheLast) {
  // The pointers start at 11 and 21 instead of 1, so that positions counted from the start of the
  // block can be told from positions in the whole store.
  const Stores s = run(
      "SEGV 2\n"
      "1 2 0.0 10.0 0.5\n"
      "3 4 5.0 20.0 -0.25\n"
      "WINC 1\n"
      "7 1.0 9.0 0.8\n",
      [](Stores& s) {
        s.ipint = 11;
        s.iprea = 21;
        e13(s);
      });
  ASSERT_EQ(s.status, 0);
  // A head of 50 words, then for each load three words and its integers: two line and segment
  // pairs make 7, one winch makes 4. The integer pointer ends at 72.
  EXPECT_EQ(s.ipint, 11 + 50 + (3 + 4) + (3 + 1));
  EXPECT_EQ(s.iprea, 21 + 6 + 3);
  // Words 1 to 6 and 27 to 30 of the block; the slots after the second
  // load entry keep only the start of the next.
  EXPECT_EQ(s.int_words(11, 8), (std::vector<std::int32_t>{12, 2, 51, 7, 58, 4, 62, 0}));
  // The same bookkeeping for the reals: the first load has 6 from position 1, the second 3 from
  // position 7, and the next would start at 10. Added to the start at 21, position 7 is word 27 of
  // the store.
  EXPECT_EQ(s.int_words(11 + 26, 6), (std::vector<std::int32_t>{1, 6, 7, 3, 10, 0}));
  // A load entry opens with its type code, its number of specifications and a third word, 0 for
  // loads given on cards. The line and segment pairs, or the winch number, come next, and the
  // times and rates go to the reals.
  EXPECT_EQ(s.int_words(11 + 50, 11),
            (std::vector<std::int32_t>{7, 2, 0, 1, 2, 3, 4, 12, 1, 0, 7}));
  EXPECT_EQ(s.real_words(21, 9),
            (std::vector<float>{0.0F, 10.0F, 0.5F, 5.0F, 20.0F, -0.25F, 1.0F, 9.0F, 0.8F}));
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(SpecialLoadGroups, TimeDomainLoadingRefusalsCarryTheirStatusAndSkipTheGroup) {
  struct Case {
    std::string_view name;
    std::string cards;
    int status;
    std::string_view line;
  };
  // The statuses differ by kind of fault and by load type, so each case names its own. In the last
  // case the card has six of the seven codes, and the missing one is echoed as -1.
  const Case cases[] = {
      {"no load-type keyword", "", -3, "   Expected load type not found"},
      {"segment variation twice", "SEGV 1\n1 1 0.0 1.0 0.1\nSEGV 1\n1 1 0.0 1.0 0.1\n", -2,
       "   Multiple load type specified"},
      {"start equal to end", "SEGV 1\n1 1 5.0 5.0 0.1\n", -1,
       "   Start segment length variation at (T) :   5.000      ** ERROR INPUT **"},
      {"end time 0", "SEGV 1\n1 1 -1.0 0.0 0.1\n", -1,
       "   End segment length variation at (T)   :   0.000      ** ERROR INPUT **"},
      {"segment variation file name past its field",
       "SEGV 1 FILE " + std::string(61, 'f') + "\n1 1\n", -1, "   ** ERROR INPUT **"},
      {"flow variation on a file", "PRES 1 FILE\n1 0.0 1.0 2.0 3.0\n", -1,
       "   Input specification CINPUT . . . . .  : FILE  ** NOT YET IMPL. **"},
      {"VIV loads with NOFILE", "PELT 1 NOFILE\nDOMI\n", -2,
       "   Input specification CINPUT . . . . .  : NOFILE  ** ERROR INPUT **"},
      {"two VIV specifications", "PELT 2\nDOMI\n", -1,
       "   Number of specifications . . . . . .  :         2  ** ERROR INPUT **"},
      {"winch runs on a file", "WINC 1 FILE\n1 0.0 1.0 1.0\n", -10,
       "   Input specification CINPUT . . . . .  : FILE  ** ERROR INPUT **"},
      {"temperature word other than ALL", "TEMP 1\n1 NONE 1 0.0 1.0 20.0\n", -2,
       "   Temperature load input is illegal:"},
      {"negative first temperature element", "TEMP 1\n1 1 -3 0.0 1.0 20.0\n", -2,
       "   Temperature load input is illegal:"},
      {"boundary change option 1", "BOUN 1\n2.0\n1 1 1 1\n0 1 1 1 0 0 0\n", -1,
       "   Boundary change option . . . . :         1  ** ERROR INPUT **"},
      {"boundary change node left free", "BOUN 1\n2.0\n1 1 1 0\n0 1 1 1 0 0\n", -1,
       "   IRZ. . . . . . . . . . . . . . :        -1  ** ERROR INPUT **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = printed().size();
    const Stores s = run(c.cards, e13);
    EXPECT_EQ(s.status, c.status);
    // In the case of a load type given twice the first block is sound, yet the pointers are back
    // at 1: a refusal undoes the group as a whole.
    EXPECT_EQ(s.ipint, 1);
    EXPECT_EQ(s.iprea, 1);
    EXPECT_TRUE(printed_line(c.line, before));
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(SpecialLoadGroups, BoundaryChangeMasterCardWithAFourthNumberIsRefused) {
  // The first change is sound and the second has option -1, whose master card takes three numbers.
  // The fourth, 10, causes the refusal, and the card is echoed under its heading.
  const Stores s = run("BOUN 2\n1.0\n1 2 3 0\n0 1 1 1 0 0 0\n2.0\n4 5 6 -1\n7 8 9 10\n", e13);
  EXPECT_EQ(s.status, -1);
  EXPECT_TRUE(printed_line(" ILINM    ISEGM    INODM "));
  EXPECT_TRUE(printed_line("     7        8        9       10"));
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(SpecialLoadGroups, BoundaryChangesStoreTheSupportOrTheMasterAfterTheNode) {
  const Stores s = run("BOUN 2\n1.0\n1 2 3 0\n0 1 1 1 0 0 0\n2.0\n4 5 6 -1\n7 8 9\n", e13);
  ASSERT_EQ(s.status, 0);
  // Word 51 is the first after the 50-word head. The entries differ in length: option 0 stores
  // four words and seven codes, 11 in all, while option -1 stores four words and the three master
  // numbers, 7 in all. Code that walks the entries must read the option to find the next one.
  EXPECT_EQ(s.int_words(51, 3 + 11 + 7),
            (std::vector<std::int32_t>{10, 2, 0, 1, 2, 3, 0, 0, 1, 1, 1, 0, 0, 0, 4, 5, 6, -1, 7,
                                       8, 9}));
  EXPECT_EQ(s.real_words(1, 2), (std::vector<float>{1.0F, 2.0F}));
}

TEST_F(SpecialLoadGroups, TemperatureCardsTakeAllForZeroAndLinearVariationAfterTheFirst) {
  const Stores s = run("TEMP 3\n1 ALL 5 0.0 1.0 10.0\n2 3 ALL 0.0 1.0 20.0\n2 3 -4 0.0 1.0 30.0\n",
                       e13);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(51, 12),
            (std::vector<std::int32_t>{8, 3, 0, 1, 0, 5, 2, 3, 0, 2, 3, -4}));
  EXPECT_TRUE(printed_line("   Local segment no. for temp. variation :         0  Whole line"));
  EXPECT_TRUE(printed_line("   Local element no. for temp. variation :         5  Dummy"));
  EXPECT_TRUE(printed_line("   Local element no. for temp. variation :         0  Whole segment"));
  EXPECT_TRUE(printed_line("   Local element no. for temp. variation :        -4  Lin. variation"));
}

// Uses its own print unit rather than run, as the default file name is built from the name of the
// file open on the print unit: case1_run.res gives case1_ifnviv.ffi in the same folder.
TEST_F(SpecialLoadGroups, TimeDomainVivDefaultsItsFileFromThePrintFileAndCodesTheOption) {
  // The print file of this case is named case1_run.res.
  const std::string print = dir_.path("case1_run.res");
  constexpr int kVivPrint = 79;
  UnitOpen how;
  ASSERT_EQ(unit_open(kVivPrint, print, how), 0);
  struct Case {
    std::string_view card;
    float inclusion;
    float interval;
  };
  // The inclusion word codes the option: 0.0 for ALLRES, where the given 0.5 is a dummy, -1.0 for
  // DOMI, and the ratio itself for AMIN. A negative interval is a time, so -12.5 is echoed as
  // 12.50; a positive one counts periods, 2 if left out.
  const Case cases[] = {
      {"ALLRES 0.5 7 -12.5", 0.0F, -12.5F},
      {"DOMI 0.5", -1.0F, 2.0F},
      {"AMIN 0.25 280495 3.4", 0.25F, 3.4F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    ASSERT_TRUE(start_group_cards(dir_, inputs_, "PELT\n" + std::string(c.card) + "\n", kNext,
                                  kVivPrint));
    Stores s;
    REDE13(s.ints, s.reals, s.ipint, s.iprea, kVivPrint, s.status);
    ASSERT_EQ(s.status, 0);
    // PELT without a number means one specification. The third word is the length of the file name
    // in words, and the name follows from word 54.
    EXPECT_EQ(s.int_words(51, 3), (std::vector<std::int32_t>{11, 1, 20}));
    EXPECT_EQ(trim_trailing(dynamic_input::unpack_name(s.ints, 54, 20)),
              dir_.path("case1_ifnviv.ffi"));
    EXPECT_EQ(s.real_words(1, 2), (std::vector<float>{c.inclusion, c.interval}));
    EXPECT_TRUE(on_next_identifier());
  }
  // Closed before the file is read back, so that the echo of all three cases is complete in it.
  unit_close(kVivPrint);
  std::ifstream in(print);
  const std::string echo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The texts end with a line break, so a remark such as DEFAULT VALUE added after the value would
  // fail the comparison. The stored interval 3.4 is echoed as the whole number 3.
  for (const std::string_view line :
       {"   Option for frequency inclusion        : ALLRES  ALL RESPONSES\n",
        "   Min response to diameter rate (R/D)   :  0.5000      - DUMMY\n",
        "   Response plot interval (time)         :   12.50    \n",
        "   Response plot interval (no of periods):         2  - DEFAULT VALUE\n",
        "   Seed                                  :    280495  - DEFAULT VALUE\n",
        "   Response plot interval (no of periods):         3\n"}) {
    EXPECT_NE(echo.find(line), std::string::npos) << line;
  }
}

TEST_F(SpecialLoadGroups, WinchRunsReadAnyWordButFileAsCards) {
  // Only the word FILE is refused for a winch run, with status -10 in the table above. Here the
  // third word of the entry is 0, as when no word is given.
  const Stores s = run("WINC 1 XYZ\n2 0.0 4.0 1.5\n", e13);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(51, 4), (std::vector<std::int32_t>{12, 1, 0, 2}));
  EXPECT_EQ(s.real_words(1, 3), (std::vector<float>{0.0F, 4.0F, 1.5F}));
}

// ---- E14 ----

TEST_F(SpecialLoadGroups, MoonpoolColumnsStoreTheirLinesAndLevels) {
  // Both spellings must give the same store, so the first four letters of each word are enough.
  for (const std::string_view type : {"RIGID MOONPOOL COLUMN", "RIGI MOON COLU"}) {
    SCOPED_TRACE(type);
    const Stores s = run(std::string(type) +
                             "\n2\nVESSEL 1 -20.0 -5.0\n3 1 4 2 5\nFLOATER 2 -8.0 0.0\n6\n",
                         [](Stores& s) {
                           s.ipint = 4;
                           s.iprea = 3;
                           e14(s);
                         });
    ASSERT_EQ(s.status, 0);
    // Two head words, then for each column three words and its line numbers: five lines make 8 and
    // one line makes 4, so 14 in all.
    const int words = 2 + (3 + 5) + (3 + 1);
    EXPECT_EQ(s.ipint, 4 + 10 + words);
    EXPECT_EQ(s.iprea, 3 + 4);
    // The head has 10 words here, so the entry starts at 11, is 14 long, and the next would start
    // at 25. Its reals start at 1, number 4, and the next would start at 5.
    EXPECT_EQ(s.int_words(4, 10), (std::vector<std::int32_t>{2, 1, 11, words, 11 + words, 0, 1,
                                                            4, 5, 0}));
    // VESSEL 1 is stored as 1 1 and FLOATER 2 as 2 2, each followed by its count of lines and the
    // lines in the order given, not sorted.
    EXPECT_EQ(s.int_words(14, words),
              (std::vector<std::int32_t>{2, 2, 1, 1, 5, 3, 1, 4, 2, 5, 2, 2, 1, 6}));
    EXPECT_EQ(s.real_words(3, 4), (std::vector<float>{-20.0F, -5.0F, -8.0F, 0.0F}));
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(SpecialLoadGroups, MoonpoolRefusalsEchoEveryColumnFirst) {
  struct Case {
    std::string_view name;
    std::string_view cards;
    int status;
    std::vector<std::string_view> lines;
  };
  // Equal levels are refused, not just reversed ones. The case of two faulty columns expects a
  // message from both, so reading must go on past the first fault to find the empty line list of
  // the second column.
  const Case cases[] = {
      {"third word missing", "RIGID MOONPOOL\n1\nVESSEL 1 -20.0 -5.0\n3\n", -3,
       {"   Expected load type not found"}},
      {"upper level at the lower", "RIGI MOON COLU\n1\nVESSEL 1 -5.0 -5.0\n3\n", -1,
       {"   Upper local Z-coord. for moonpool (L) :  -5.000      "
        "** ERROR INPUT: ZLUP less than ZLLOW **"}},
      {"two faulty columns", "RIGI MOON COLU\n2\nBARGE 1 -20.0 -5.0\n3\nVESSEL 1 -20.0 -5.0\n\n",
       -1,
       {"   Support floater type . . . . . . . .  : BARGE    ** ERROR INPUT **",
        "     ** ERROR - No lines defined within moonpool **"}},
      {"condition given twice",
       "RIGI MOON COLU\n1\nVESSEL 1 -20.0 -5.0\n3\nRIGI MOON COLU\n1\nVESSEL 1 -20.0 -5.0\n3\n",
       -2, {"   Multiple condition type specified"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = printed().size();
    const Stores s = run(c.cards, e14);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.ipint, 1);
    for (const std::string_view l : c.lines) EXPECT_TRUE(printed_line(l, before)) << l;
    // All faults of the condition in one report.
    EXPECT_LE(count_lines_with("ERROR RETURN FROM ROUTINE - RWKC02", before), 1U);
    EXPECT_TRUE(on_next_identifier());
  }
}

}  // namespace
}  // namespace tendra::test::special_load_groups_test
