// The readers of the regular-wave, eigenvalue, time-domain, storage, nodal
// force, tension and frequency-domain groups of the dynamic input, called
// directly on small card inputs: what each stores, the corrections and
// refusals of their edge cases, the echo lines that carry them, and that
// each leaves the card reader on the next identifier card.
#include "dynamic_module/input/dynamic_group_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra::test::dynamic_group_readers_test {
namespace {

// The fixture captures this unit, so a reader must be given the same number for printed() to hold
// its lines.
constexpr int kPrint = 77;
// The identifier card that follows every group of these inputs.
constexpr std::string_view kNext = "NEXTGROUPIDS";

using Stores = ReaderStores;

// Fixture of the group readers. Within one test the captured print grows from run to run, while
// run() gives each reader new stores, so a check on the print of a single case has to leave out
// the lines that came before it.
class GroupReaders : public ::testing::Test {
 protected:
  GroupReaders() : dir_("dynamic_groups"), print_(kPrint) {}
  // A destructor's body runs before the members are destroyed, so unit INSPAR(1) is closed while
  // dir_ still exists.
  ~GroupReaders() override { unit_close(INSPAR(1)); }

  // Starts the card reader on the group's cards (identifier card current)
  // followed by the next identifier.
  void input(std::string_view cards) {
    // gtest's ASSERT macros need a function returning void; run(), which returns the stores, could
    // not hold this check itself.
    ASSERT_TRUE(start_group_cards(dir_, inputs_, cards, kNext, kPrint));
  }

  // Runs `reader` on `cards` with fresh stores.
  Stores run(std::string_view cards, const std::function<void(Stores&)>& reader) {
    // The cards must be started before the reader is called, since it begins at the current
    // identifier card. New stores have both pointers at 1: they are 1-based and name the next free
    // word, so word p is at index p - 1.
    input(cards);
    Stores s;
    reader(s);
    return s;
  }

  std::vector<std::string> printed() const { return print_.lines(); }
  // With `from`, only the lines printed after the first `from` count.
  bool printed_line(std::string_view line, std::size_t from = 0) const {
    // The comparison is of whole lines, with trailing blanks counting. The start is clamped to the
    // number of lines, so a `from` past the end searches nothing instead of forming an iterator
    // out of range.
    const std::vector<std::string> lines = printed();
    return std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())),
                     lines.end(), line) != lines.end();
  }
  // Looks for the text anywhere within a line, for messages whose other columns don't matter to
  // the test.
  bool printed_text(std::string_view text) const {
    for (const std::string& l : printed()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Compares the current card with kNext from column 1 on, columns being 1-based. A reader that
  // stops one card early, or reads one too many, has another card current and fails here; refused
  // groups are held to the same rule as accepted ones.
  static bool on_next_identifier() {
    std::string s;
    for (int c = 1; c <= static_cast<int>(kNext.size()); ++c) s += card_char(c);
    return s == kNext;
  }

  // Declared first and so destroyed last, after the capture.
  TempDir dir_;
  UnitCapture print_;
  int inputs_ = 0;
};

// ---- C1 to C4 ----

TEST_F(GroupReaders, RegularWaveAnalysisWarnsBelowFiftyStepsAndRefusesIllegalCodes) {
  // `stored` is compared only where status is 0; the two flags are compared for refused cards as
  // well.
  struct Case {
    std::string_view card;
    int status;
    std::vector<std::int32_t> stored;
    bool few_steps_warning;
    bool possible_error;
  };
  // 50 steps pass without a warning and 49 bring it, but are still stored. The card with a single
  // value shows the defaults 80, 1 and 0. Each illegal field has a status of its own, -1 to -4
  // from left to right, and the last one wins: "0 0 -1 5", wrong in all four, gives -4.
  const Case cases[] = {
      {"5 50 1 1\n", 0, {5, 50, 1, 1}, false, false},
      {"5 49 1 1\n", 0, {5, 49, 1, 1}, true, false},
      {"5\n", 0, {5, 80, 1, 0}, false, false},
      // |IMOTD| 2 gives motions without a wave: no possible-error lines.
      {"3 60 0 -2\n", 0, {3, 60, 0, -2}, false, false},
      {"3 60 0 1\n", 0, {3, 60, 0, 1}, false, true},
      {"0 60 1 1\n", -1, {}, false, false},
      {"2 0 1 1\n", -2, {}, false, false},
      {"2 60 -1 1\n", -3, {}, false, false},
      {"2 60 1 3\n", -4, {}, false, false},
      {"0 0 -1 5\n", -4, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    // The print of the earlier cases is still in the capture. Without this count the warning of "5
    // 49 1 1" would be found again for the cases after it, which expect none.
    const std::size_t before = printed().size();
    const Stores s = run(c.card, [](Stores& s) {
      s.ints[0] = 1;  // analysis run
      // Pointer 4 means that the next free word is ints[3], so the four values go to ints[3] to
      // ints[6] and the pointer ends at 8.
      s.ipint = 4;
      READC1(s.ints, s.ipint, kPrint, s.status);
    });
    EXPECT_EQ(s.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(s.ipint, 8);
      EXPECT_EQ(std::vector<std::int32_t>(s.ints.begin() + 3, s.ints.begin() + 7), c.stored);
    } else {
      // A refused card moves no pointer and writes no word: ints[3], the first word it would have
      // filled, is still zero.
      EXPECT_EQ(s.ipint, 4);
      EXPECT_EQ(s.ints[3], 0);
    }
    EXPECT_EQ(printed_line("   WARNING: Very few time steps per period, ", before),
              c.few_steps_warning);
    EXPECT_EQ(printed_line("   ** EITHER WAVES OR MOTION MUST BE SPECIFIED **", before),
              c.possible_error);
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, RegularWaveLoadingForStokesWavesStoresTheWaveSurface) {
  Stores s = run("2 3 2\n", [](Stores& s) { READC2(s.ints, s.ipint, 1, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  // The card's second value is 3 but 2 is stored: with a first value of 2 the sea surface field is
  // a dummy and the wave surface is put in its place.
  EXPECT_EQ(s.int_words(3), (std::vector<std::int32_t>{2, 2, 2}));
  EXPECT_TRUE(printed_line(
      "   SEA SURFACE DEFINITION .............:      2   WAVE SURFACE (INPUT IS DUMMY)"));
  EXPECT_TRUE(on_next_identifier());

  // The last three cards each differ in one field from the default 1 1 2, so the refusal can come
  // from that field alone: 3 in the first, 5 in the second, 3 in the third.
  struct Case {
    std::string_view card;
    int status;
  };
  // Fixed coordinates need Airy waves integrated to the mean water level.
  for (const Case& c : {Case{"1 1 0\n", 0}, Case{"1 2 0\n", -1}, Case{"2 1 0\n", -1},
                        Case{"3 1 2\n", -1}, Case{"1 5 2\n", -1}, Case{"1 1 3\n", -1}}) {
    SCOPED_TRACE(c.card);
    s = run(c.card, [](Stores& s) { READC2(s.ints, s.ipint, 1, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    // Three words are stored on success, 1 + 3 = 4; a refusal leaves the pointer where it was.
    EXPECT_EQ(s.ipint, c.status == 0 ? 4 : 1);
  }

  // The default pass reads nothing: the identifier card stays current.
  s = run("", [](Stores& s) { READC2(s.ints, s.ipint, 0, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(3), (std::vector<std::int32_t>{1, 1, 2}));
  // The group's own identifier begins with G and kNext with N, so one column tells that the
  // default pass did not move the card reader.
  EXPECT_EQ(card_char(1), 'G');
}

TEST_F(GroupReaders, RegularVesselMotionStoresAnglesInRadians) {
  const Stores s = run("0.5 0 1.2 1.0 2.0 0 12.0\n0 0 90 180 0 -45\n",
                       [](Stores& s) { READC3(s.reals, s.iprea, 1, 1, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  // One vessel takes 13 real words, seven from its first card and six from its second, so the
  // pointer goes from 1 to 14.
  EXPECT_EQ(s.iprea, 14);
  // One degree in radians, in single precision. The vectors are compared exactly, so the expected
  // angles have to be formed as float products too; a double factor could differ in the last bit.
  const float d = 0.017453292F;
  // On the first card values four to six are angles and the seventh, 12.0, is the period, kept as
  // given. The angles of the second card follow from index 7 on, its 90 landing at index 9.
  const std::vector<float> expected = {0.5F,       0.0F,  1.2F,      1.0F * d, 2.0F * d,
                                       0.0F,       12.0F, 0.0F,      0.0F,     90.0F * d,
                                       180.0F * d, 0.0F,  -45.0F * d};
  EXPECT_EQ(s.real_words(13), expected);
  EXPECT_FLOAT_EQ(s.reals[3], 0.017453292F);
  EXPECT_TRUE(printed_text("TRANSFER FUNCTIONS DIRECTLY GIVEN IN KAVRIN.  "));
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(GroupReaders, RegularVesselMotionNeedsAVesselAndAPeriodWithoutWaves) {
  // The last number before the print unit is the count of vessels, here 0. The group is refused,
  // yet both its cards must be passed over to reach the next identifier.
  Stores s = run("1 0 0 0 0 0 10\n0 0 0 0 0 0\n",
                 [](Stores& s) { READC3(s.reals, s.iprea, 1, 0, kPrint, s.status); });
  EXPECT_EQ(s.status, -1);
  EXPECT_TRUE(printed_line("   REGULAR VESSEL MOTION is not read as NVES =   0"));
  EXPECT_TRUE(printed_line("   Please check your input!"));
  EXPECT_TRUE(on_next_identifier());

  // Two vessels; the first has no period: a wave supplies it, else refused.
  const std::string_view cards = "1 0 0 0 0 0 0\n0 0 0 0 0 0\n1 0 0 0 0 0 8\n0 0 0 0 0 0\n";
  // With a wave present the zero period of the first vessel is only a dummy. Both vessels are
  // stored at 13 words each, 1 + 2 * 13 = 27.
  s = run(cards, [](Stores& s) { READC3(s.reals, s.iprea, 2, 2, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.iprea, 27);
  EXPECT_TRUE(printed_text("- DUMMY VARIABLE"));
  EXPECT_TRUE(printed_line("   SPECIFIED MOTION FOR VESSEL NO   2"));
  // The same cards without a wave: the missing period of the first vessel refuses the whole group,
  // although the second vessel gives 8, and the pointer stays at 1.
  s = run(cards, [](Stores& s) { READC3(s.reals, s.iprea, 0, 2, kPrint, s.status); });
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.iprea, 1);
  EXPECT_TRUE(printed_text("- ERROR: PERIOD MUST BE GIVEN"));
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(GroupReaders, RegularPrintOptionsAreZeroOrOne) {
  Stores s = run("1 0 1\n", [](Stores& s) { READC4(s.ints, s.ipint, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(3), (std::vector<std::int32_t>{1, 0, 1}));
  // Only the middle value is out of range, and that is enough to keep the other two from being
  // stored.
  s = run("1 2 1\n", [](Stores& s) { READC4(s.ints, s.ipint, kPrint, s.status); });
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.ipint, 1);
  EXPECT_TRUE(on_next_identifier());
}

// ---- B1, B2 ----

TEST_F(GroupReaders, FreeVibrationOptionsDefaultsAndCorrections) {
  struct Case {
    std::string_view cards;
    int status;
    std::vector<std::int32_t> ints;  // NEVAL NEVEC KSR MAXIT KEX MAXNIV
  };
  // Status 0 is input taken as given, 1 input corrected and stored, -1 input refused. A negative
  // NEVAL or NEVEC is corrected to 0, whereas KSR 4 has no correction. The default MAXNIV changes
  // with the number of eigenvalues: 20 for six, 8 once -4 has become 0.
  const Case cases[] = {
      {"6 3\n0.0 0.0 0.0\n", 0, {6, 3, 1, 5, 0, 20}},
      {"-4 2\n0.0 0.0 0.0\n", 1, {0, 2, 1, 5, 0, 8}},
      {"6 -1\n0.0 0.0 0.0 -2 -1 3 0.5 40\n", 1, {6, 0, -2, -1, 3, 40}},
      {"6 3\n0.0 0.0 0.0 4\n", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s = run(
        c.cards, [](Stores& s) { READB1(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    // Corrected groups count as stored: six integer and four real words, so the pointers end at 7
    // and 5. The corrected values are the ones in the store, not those of the card.
    if (c.status >= 0) {
      EXPECT_EQ(s.int_words(6), c.ints);
      EXPECT_EQ(s.ipint, 7);
      EXPECT_EQ(s.iprea, 5);
    } else {
      EXPECT_EQ(s.ipint, 1);
      EXPECT_EQ(s.iprea, 1);
    }
    EXPECT_TRUE(on_next_identifier());
  }
  // The note field is 40 characters wide, blank when nothing was corrected.
  EXPECT_TRUE(
      printed_line("   NO OF EIGENVALUES TO BE CALCULATED .:    0    "
                   "** WARNING : MODIFIED INPUT **          "));
  // Four blanks separate the number from the note, and the blank note is 40 more, which makes 44.
  // They have to be spelled out because printed_line compares trailing blanks.
  EXPECT_TRUE(printed_line("   NO OF EIGENVECTORS TO BE CALCULATED :    2" + std::string(44, ' ')));
  EXPECT_TRUE(
      printed_line("   KSR    - STORAGE CODE FOR R ........:   -2    "
                   "DIAG(M) AS START VECTOR                 "));
  EXPECT_TRUE(
      printed_line("   MAXIT  - MAX NO OF ITERATIONS ......:   -1    "
                   "TWO-PASS LOOP APPLIED                   "));
  EXPECT_TRUE(
      printed_line("   KSR    - STORAGE CODE FOR R ........:    4    "
                   "** ERROR INPUT **                       "));
  EXPECT_TRUE(printed_line("   SHIFT  - SHIFT VALUE ...............:   0.500"));
}

TEST_F(GroupReaders, EigenvaluePrintOptionsAreLimitedToTheComputedNumbers) {
  struct Case {
    std::string_view card;
    int status;
    std::vector<std::int32_t> ints;
  };
  // The readers' limits are 6 eigenvalues and 3 eigenvectors. A 10 is cut to 6 and a 4 to 3, each
  // with status 1; 6 and 3 themselves are within the limits. The -1 is kept as it is, and a third
  // value left out becomes 0.
  for (const Case& c : {Case{"10 2 1\n", 1, {6, 2, 1}}, Case{"6 3\n", 0, {6, 3, 0}},
                        Case{"-1 4\n", 1, {-1, 3, 0}}}) {
    SCOPED_TRACE(c.card);
    const Stores s =
        run(c.card, [](Stores& s) { READB2(s.ints, s.ipint, 6, 3, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.int_words(3), c.ints);
    EXPECT_TRUE(on_next_identifier());
  }
  // Unlike in the free vibration group, the note follows the number here without blanks between
  // them.
  EXPECT_TRUE(
      printed_line("   NO OF EIGENVALUES TO BE PRINTED ....:    6"
                   "** WARNING : MODIFIED INPUT **          "));
}

// ---- E1, E2 ----

TEST_F(GroupReaders, TimeDomainProcedureDefaultsToLinearNewmark) {
  input("");
  Stores s;
  READE1(s.ints, s.reals, s.ipint, s.iprea, 0, kPrint, s.status);
  EXPECT_EQ(s.status, 0);
  // The leading 1 1 stands for a linear analysis by Newmark's method. The first real word is the
  // inverse of beta, so 4.0 means beta = 0.25, followed by 0.5 for gamma and 1.0 for theta.
  EXPECT_EQ(s.int_words(14), (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 5, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.real_words(14), (std::vector<float>{4.0F, 0.5F, 1.0F, 0.0F, 0.001F, 0.01F, 0.0F, 0.0F,
                                                  0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 10.0F}));
  EXPECT_EQ(s.ipint, 15);
  EXPECT_EQ(s.iprea, 15);
  EXPECT_EQ(card_char(1), 'G');
}

TEST_F(GroupReaders, TimeDomainProcedureWilsonCases) {
  struct Case {
    std::string_view cards;
    int procedure;
    float inverse_beta;
    float theta;
    int model;
    std::string_view line;  // printed among the group's lines
  };
  // The first card's second value asks for Wilson (2) or Newmark (1), but the second card can
  // change it. A linear analysis with inverse beta 6 stays Wilson and its theta of 1.2 is raised
  // to 1.4. With inverse beta 4 it becomes Newmark, where 1.2 is kept and 0.8 is raised to 1.0. A
  // nonlinear analysis given 6.0 0.5 1.4 becomes Newmark with theta 1.0. The third card's model 3
  // is stored in the Newmark case but replaced by 1 in the Wilson one.
  const Case cases[] = {
      {"2 2 1 1 1\n\n1 3\n", 2, 6.0F, 1.0F, 1,
       "   PROCEDURE INDICATOR ................:    2     "
       "WILSON - NOT VALID FOR NONLINEAR ANALYSIS ?"},
      {"2 2 1 1 1\n6.0 0.5 1.4\n\n", 1, 6.0F, 1.0F, 1,
       "   PROCEDURE INDICATOR ................:    1     ** NEWMARK METHOD ASSUMED"},
      {"1 2 1 1 1\n6.0 0.5 1.2\n\n", 2, 6.0F, 1.4F, 1,
       "   TETHA PARAMETER ....................:   1.400     "
       "** WARNING - MINIMUM VALUE INSERTED"},
      {"1 2 1 1 1\n4.0 0.5 1.2\n1 3\n", 1, 4.0F, 1.2F, 3,
       "   PROCEDURE INDICATOR ................:    1     ** NEWMARK METHOD ASSUMED"},
      {"1 2 1 1 1\n4.0 0.5 0.8\n\n", 1, 4.0F, 1.0F, 1,
       "   TETHA PARAMETER ....................:   1.000     "
       "** WARNING - MINIMUM VALUE INSERTED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s = run(
        c.cards, [](Stores& s) { READE1(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.ints[1], c.procedure);
    // 4 and 6 are exact in binary and can be compared exactly; theta values such as 1.4 are not,
    // hence the float comparison below.
    EXPECT_EQ(s.reals[0], c.inverse_beta);
    EXPECT_FLOAT_EQ(s.reals[2], c.theta);
    EXPECT_EQ(s.ints[6], c.model);
    EXPECT_TRUE(printed_line(c.line));
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, TimeDomainProcedureSumsSeparatedDampingAndRefusesIllegalValues) {
  Stores s = run("2 1 0 1 0 1\n4 0.5 1 0.1 0.2 1 2 3 4 5 6\n2 2 7 0.5 20.0 1 3 100 1\n",
                 [](Stores& s) { READE1(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(14),
            (std::vector<std::int32_t>{2, 1, 0, 1, 0, 2, 2, 7, 0, 1, 3, 100, 1, 1}));
  // The six separated damping values 1 to 6 on the second card are stored as their sum, 1 + 2 + 3
  // + 4 + 5 + 6 = 21.
  EXPECT_FLOAT_EQ(s.reals[12], 21.0F);
  EXPECT_FLOAT_EQ(s.reals[13], 20.0F);
  // A linear analysis takes no internal flow loads and no damping update.
  s = run("1 1\n\n2 1 5 0.01 10.0 0 0 0 1\n",
          [](Stores& s) { READE1(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
  // The third card asks for 2 here and ends with a 1 for the word checked next; both are replaced,
  // by 1 and 0, because the first card's leading 1 makes the analysis linear.
  EXPECT_EQ(s.ints[5], 1);
  EXPECT_EQ(s.ints[12], 0);
  // Each group has one illegal field, at a different place: the first, second, third and sixth
  // values of the first card, then the first, second and fifth of the third card. The blank cards
  // stand for defaults and must be there to keep the later cards in their places.
  for (const std::string_view cards : {"3 1\n\n\n", "1 3\n\n\n", "1 1 2\n\n\n", "1 1 1 1 1 2\n\n\n",
                                       "2 1\n\n3\n", "1 1\n\n1 4\n", "1 1\n\n1 1 5 0.01 -1.0\n"}) {
    SCOPED_TRACE(cards);
    s = run(cards,
            [](Stores& s) { READE1(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.ipint, 1);
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, NonlinearIterationSubdivisionLevelsFitThirtyTwoBits) {
  struct Case {
    std::string_view card;
    int status;
    int ivarst;
  };
  // The sixth value is an exponent of two and its sign doesn't count towards the limit. 2^30 =
  // 1073741824 fits a signed 32-bit integer, while 2^31 = 2147483648 is one more than its largest
  // value, so 30 passes and 31 is refused.
  const Case cases[] = {
      {"1 1 10 1.0E-6 1 -3\n", 0, -3},   {"1 1 10 1.0E-6 1 30\n", 0, 30},
      {"1 1 10 1.0E-6 1 -30\n", 0, -30}, {"1 1 10 1.0E-6 1 31\n", -1, 0},
      {"1 1 10 1.0E-6 1 -31\n", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const Stores s = run(
        c.card, [](Stores& s) { READE2(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    // ints[4] holds the code with its sign; after a refusal it is still the zero of the new
    // stores.
    EXPECT_EQ(s.ints[4], c.ivarst);
    EXPECT_TRUE(on_next_identifier());
  }
  // This line belongs to the case -3: the code is printed without its sign, and the text tells
  // that the subdivisions are forced, 2^3 = 8 of them.
  EXPECT_TRUE(
      printed_line("   SUBDIVISION CODE, IVARST ...........:       3  "
                   "FORCED 2^IVARST SUBDIVISIONS OF TIME STEP"));
  EXPECT_TRUE(printed_line("   SUBDIVISION CODE, IVARST ...........:      31  ** ERROR INPUT**"));
}

TEST_F(GroupReaders, NonlinearIterationChecksOnlyWhatIsUsed) {
  struct Case {
    std::string_view card;
    int status;
  };
  // The 9 in the second field passes when the first is 0 and is refused when it is 1; likewise the
  // 7 in the fifth field passes in the first row while a 2 is refused in the third.
  const Case cases[] = {
      // Without iteration the iteration fields are dummies.
      {"0 9 10 1.0E-6 7\n", 0},
      {"1 9\n", -1},
      {"1 1 10 1.0E-6 2\n", -1},
      {"1 1 10 1.0E-6 1 2 -1\n", -1},
      // One load integration point is refused only with the trace model on.
      {"1 1 10 1.0E-6 1 2 1 1 1\n", -1},
      {"1 1 10 1.0E-6 1 2 1 0 1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const Stores s = run(
        c.card, [](Stores& s) { READE2(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    // Nine values on a card give eight integer words, since the fourth, 1.0E-6, goes to the real
    // store. The pointer then ends at 1 + 8 = 9.
    EXPECT_EQ(s.ipint, c.status == 0 ? 9 : 1);
    EXPECT_TRUE(on_next_identifier());
  }
  input("");
  Stores s;
  READE2(s.ints, s.reals, s.ipint, s.iprea, 0, kPrint, s.status);
  EXPECT_EQ(s.int_words(8), (std::vector<std::int32_t>{1, 1, 10, 1, 2, 1, 0, 5}));
  EXPECT_EQ(s.real_words(2), (std::vector<float>{1.0E-6F, 0.0F}));
}

// ---- E3, E4, E5, E7, E9 ----

TEST_F(GroupReaders, DisplacementStorageNodeRangesAndAll) {
  struct Case {
    std::string_view cards;
    int status;
    std::vector<std::int32_t> stored;
    std::string_view note;
  };
  // A negative node ends the range begun by the card before, so 3 and -5 mean nodes 3 to 5. Such
  // an end is refused when its line or segment differs from the start, when the start was ALL, or
  // when it lies before the start, as -5 after 6. ALL is stored as node 0, but a 0 typed on the
  // card is refused, as is a word other than ALL such as FIRST. The word after the ranges is the
  // first card's third value, 0 when left out.
  const Case cases[] = {
      {"2 2\n1 2 3\n1 2 -5\n", 0, {2, 2, 1, 2, 3, 1, 2, -5, 0}, ""},
      {"1 2\n1 2 3\n1 3 -5\n", -1, {}, "** ERROR - CHECK LINE OR SEGMENT NO **"},
      {"1 2\n1 2 ALL\n1 2 -5\n", -1, {}, "** ERROR INPUT - CFR PREVIOUS NODE **"},
      {"1 2\n1 2 6\n1 2 -5\n", -1, {}, "** ERROR INPUT - NODE IS SKIPPED **"},
      {"1 1\n4 1 ALL\n", 0, {1, 1, 4, 1, 0, 0}, ""},
      {"1 2\n4 1 FIRST\n4 1 0\n", -2, {}, "** ERROR INPUT - SKIPPED VALUE **"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s =
        run(c.cards, [](Stores& s) { READE3(s.ints, s.text, s.ipint, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(s.int_words(static_cast<int>(c.stored.size())), c.stored);
      // Two leading words, three per range and one closing word: two ranges make 2 + 6 + 1 = 9
      // words and a pointer of 10.
      EXPECT_EQ(s.ipint, static_cast<int>(c.stored.size()) + 1);
    } else {
      EXPECT_EQ(s.ipint, 1);
      EXPECT_TRUE(printed_text(c.note));
      EXPECT_TRUE(printed_text("NO OF SKIPPED NODES :"));
    }
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, StorageExportNamesDefaultFromThePrintFile) {
  struct Case {
    std::string print_leaf;
    std::string_view card;
    std::string name;  // in words 41-60 of array 197
  };
  // Without a name on the card the print file's leaf name supplies it: the extension and a
  // trailing number such as _12 are dropped and _noddis is added. The 71-character stem gives
  // noddis alone. A name on the card is taken unchanged, with its slash, dollar sign and
  // extension.
  const Case cases[] = {
      {"case_12.prt", "1 1 1\n", "case_noddis"},
      {"plain.prt", "1 1 2\n", "plain_noddis"},
      {std::string(71, 'a') + "_1.prt", "1 1 1\n", "noddis"},
      {"case_12.prt", "1 1 1 out/disp$1.asc\n", "out/disp$1.asc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.print_leaf);
    // The default name comes from the file open on the print unit, so these cases need a real file
    // with the wanted name on a unit other than the captured one.
    constexpr int kNamedPrint = 78;
    const std::string path = dir_.path(c.print_leaf);
    UnitOpen how;
    ASSERT_EQ(unit_open(kNamedPrint, path, how), 0);
    input(std::string(c.card) + "1 1 1\n");
    Stores s;
    READE3(s.ints, s.text, s.ipint, kNamedPrint, s.status);
    // Closed in each round so that the next case can open the same unit on a file of another name.
    unit_close(kNamedPrint);
    EXPECT_EQ(s.status, 0);
    // The fifth character of each card is its third value, a single digit, which is stored after
    // the three words of the one range.
    EXPECT_EQ(s.ints[5], c.card[4] - '0');
    // Twenty words hold 80 characters, four to a word, and a shorter name is filled up with
    // blanks.
    EXPECT_EQ(dynamic_input::unpack_name(s.text, 41, 20),
              c.name + std::string(80 - c.name.size(), ' '));
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, StorageRefusesAnExportNameLongerThanItsField) {
  // One character more than the 80 of the name field. A name that is too long refuses the group
  // instead of being cut, which would point the export at another file.
  const std::string card = "1 1 1 " + std::string(81, 'n') + "\n1 1 1\n";
  const std::function<void(Stores&)> readers[] = {
      [](Stores& s) { READE3(s.ints, s.text, s.ipint, kPrint, s.status); },
      [](Stores& s) { READE4(s.ints, s.text, s.ipint, kPrint, s.status); },
      [](Stores& s) { READE5(s.ints, s.text, s.ipint, kPrint, s.status); },
  };
  for (const auto& reader : readers) {
    Stores s = run(card, reader);
    EXPECT_LT(s.status, 0);
    EXPECT_EQ(s.ipint, 1);
    EXPECT_TRUE(on_next_identifier());
  }
  // Eighty characters fit.
  const std::string fits(80, 'n');
  // The second reader keeps its name in words 81 to 100, apart from words 41 to 60 of the
  // displacement reader, so the groups can share one text array.
  const Stores s = run("1 1 1 " + fits + "\n1 1 1\n", readers[1]);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(dynamic_input::unpack_name(s.text, 81, 20), fits);
}

TEST_F(GroupReaders, ForceStorageTakesItsTransformationCodeAfterAPlaceholder) {
  // The dash holds the place of the export name, so that the 1 after it is read as the
  // transformation code and not as a file name.
  Stores s = run("2 2 0 - 1\n1 1 3\n1 1 -6\n",
                 [](Stores& s) { READE4(s.ints, s.text, s.ipint, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  // The two codes come after the ranges: the 0 of the third field, then the transformation code,
  // which makes ten words. The name takes no word in this store.
  EXPECT_EQ(s.int_words(10), (std::vector<std::int32_t>{2, 2, 1, 1, 3, 1, 1, -6, 0, 1}));
  EXPECT_EQ(s.ipint, 11);
  EXPECT_TRUE(on_next_identifier());
  // One bad value in each: transformation code 3, node 0, third field 3, and a leading 0.
  for (const std::string_view cards :
       {"1 1 0 - 3\n1 1 1\n", "1 1 0\n1 1 0\n", "1 1 3\n1 1 1\n", "0 1 0\n1 1 1\n"}) {
    SCOPED_TRACE(cards);
    s = run(cards, [](Stores& s) { READE4(s.ints, s.text, s.ipint, kPrint, s.status); });
    EXPECT_LT(s.status, 0);
    EXPECT_EQ(s.ipint, 1);
    EXPECT_TRUE(on_next_identifier());
  }
  s = run("1 1\n2 1 ALL\n", [](Stores& s) { READE5(s.ints, s.text, s.ipint, kPrint, s.status); });
  // The third storage group has no transformation code, so a single range ends with its one code
  // word and fills 2 + 3 + 1 = 6 words.
  EXPECT_EQ(s.int_words(6), (std::vector<std::int32_t>{1, 1, 2, 1, 0, 0}));
}

TEST_F(GroupReaders, StrokeStorageLineNumbersDefaultToTheirPlaces) {
  struct Case {
    std::string_view card;
    int status;
    std::vector<std::int32_t> ints;
  };
  // The seventh value is the number of lines, stored fourth, and the line numbers follow. With 2
  // and no numbers the lines are 1 and 2. With 3 and the numbers 4 and 7, the second read from the
  // continuation card after &, the third line takes its place number 3. A 0 written on the card is
  // not taken as left out but refused.
  const Case cases[] = {
      {"1 2 0 0.0 0.0 0.0 2\n", 0, {1, 2, 0, 2, 1, 2}},
      {"1 2 0 0.0 0.0 0.0 3 4 &\n 7\n", 0, {1, 2, 0, 3, 4, 7, 3}},
      {"1 2 0 0.0 0.0 0.0 2 0\n", -1, {}},
      {"1 2 2\n", -1, {}},
      {"1 0 0 -1.0\n", -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const Stores s =
        run(c.card, [](Stores& s) { READE7(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(s.int_words(static_cast<int>(c.ints.size())), c.ints);
    }
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, EnvelopeCurveDefaultsAndRegularPrintOptionsFromC4) {
  input("");
  Stores s;
  READE9(s.ints, s.reals, s.ipint, s.iprea, 0, 0, 0, kPrint, s.status);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(7), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 2}));
  EXPECT_EQ(s.real_words(2), (std::vector<float>{-1.0F, 1.0E6F}));
  EXPECT_EQ(card_char(1), 'G');

  // A regular run computes every envelope and prints as C4 (words 4-6) says.
  s = run("0 0 1 5.0 50.0 0 0 0 3\n", [](Stores& s) {
    s.ints[3] = 1;
    s.ints[4] = 0;
    s.ints[5] = 1;
    s.ipint = 7;
    READE9(s.ints, s.reals, s.ipint, s.iprea, 1, 1, 4, kPrint, s.status);
  });
  EXPECT_EQ(s.status, 0);
  // The card's first three values 0 0 1 become 1 1 1, and the print options are copied from words
  // 4 to 6 as 1, 0, 1 in place of the card's zeros. Only the range 5 to 50 and the final 3 are the
  // card's own.
  EXPECT_EQ(std::vector<std::int32_t>(s.ints.begin() + 6, s.ints.begin() + 13),
            (std::vector<std::int32_t>{1, 1, 1, 1, 0, 1, 3}));
  EXPECT_EQ(s.real_words(2), (std::vector<float>{5.0F, 50.0F}));
  EXPECT_TRUE(on_next_identifier());

  // Elsewhere a print option follows its envelope.
  s = run("0 1 1 0.0 100.0 1 1 2 2\n",
          [](Stores& s) { READE9(s.ints, s.reals, s.ipint, s.iprea, 1, 0, 0, kPrint, s.status); });
  EXPECT_EQ(s.status, -1);
  s = run("0 1 1 0.0 100.0 1 1 1 5\n",
          [](Stores& s) { READE9(s.ints, s.reals, s.ipint, s.iprea, 1, 0, 0, kPrint, s.status); });
  EXPECT_EQ(s.status, -1);
  s = run("0 1 1 0.0 100.0 1 1 1 4\n",
          [](Stores& s) { READE9(s.ints, s.reals, s.ipint, s.iprea, 1, 0, 0, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  // The card asks to print the first envelope without computing it; its print option is stored as
  // 0, without an error.
  EXPECT_EQ(s.int_words(7), (std::vector<std::int32_t>{0, 1, 1, 0, 1, 1, 4}));
}

// ---- E10, E12, F1 ----

TEST_F(GroupReaders, NodalForcesConvertHarmonicPeriodAndPhase) {
  const Stores s =
      run("2 NOFILE\n1 1 3 2 GLOBAL 2 0.0 100.0 5.0 10.0 90\n"
          "1 2 1 9 LOCAL 3 1.0 2.0 4.0 0.0 45\n",
          [](Stores& s) { REDE10(s.ints, s.reals, s.text, s.ipint, s.iprea, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  // Two leading words, the count and 0 for no file, then six for each component: GLOBAL is stored
  // as 0 and LOCAL as 1, followed by the type of the time function. With five real words each, the
  // pointers end at 15 and 11.
  EXPECT_EQ(s.int_words(14), (std::vector<std::int32_t>{2, 0, 1, 1, 3, 2, 0, 2, 1, 2, 1, 9, 1, 3}));
  EXPECT_EQ(s.ipint, 15);
  EXPECT_EQ(s.iprea, 11);
  // 2 pi / 10 and 90 degrees, to the digits of the conversion constants.
  EXPECT_NEAR(s.reals[3], 0.628319F, 1.0E-6F);
  EXPECT_NEAR(s.reals[4], 1.570796F, 1.0E-6F);
  // The second component has type 3 and a period of 0, which stays 0 instead of being divided into
  // 2 pi. Type 2 does not allow a zero period.
  EXPECT_FLOAT_EQ(s.reals[8], 0.0F);
  EXPECT_NEAR(s.reals[9], 0.785398F, 1.0E-6F);
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(GroupReaders, NodalForcesFromAFileStoreItsName) {
  const Stores s = run("1 FILE /data/loads$a.ts\n2 1 4 3 GLOBAL\n", [](Stores& s) {
    REDE10(s.ints, s.reals, s.text, s.ipint, s.iprea, kPrint, s.status);
  });
  EXPECT_EQ(s.status, 0);
  // The second word is 1 for a file. Each component still has its six words, but without a time
  // function on the card the last of them is 0.
  EXPECT_EQ(s.int_words(8), (std::vector<std::int32_t>{1, 1, 2, 1, 4, 3, 0, 0}));
  EXPECT_EQ(trim_trailing(dynamic_input::unpack_name(s.text, 21, 20)), "/data/loads$a.ts");
  EXPECT_TRUE(printed_line("   TIME SERIES ON FILE: /data/loads$a.ts"));
  EXPECT_TRUE(on_next_identifier());
}

TEST_F(GroupReaders, NodalForcesRefuseTheFirstBadField) {
  struct Case {
    std::string cards;
    std::string_view field;
  };
  // Each group has one bad field. Degree of freedom 9 is refused with GLOBAL, though it is
  // accepted with LOCAL. The end time must lie after the start, so 5.0 to 5.0 fails, and a
  // harmonic force needs a period other than zero.
  const Case cases[] = {
      {"1 NOFILE\n1 1 3 9 GLOBAL 1 0.0 10.0 1.0\n", " ILDOF  = "},
      {"1 NOFILE\n0 1 3 1 GLOBAL 1 0.0 10.0 1.0\n", " ILIN   = "},
      {"1 NOFILE\n1 1 3 1 SKEW 1 0.0 10.0 1.0\n", " CHICOO = "},
      {"1 NOFILE\n1 1 3 1 LOCAL 4 0.0 10.0 1.0\n", " IFORTY = "},
      {"1 NOFILE\n1 1 3 1 LOCAL 1 5.0 5.0 1.0\n", " TIMOFF = "},
      {"1 NOFILE\n1 1 3 1 LOCAL 2 0.0 5.0 1.0 0.0\n", " P2     = "},
      {"0 NOFILE\n", "NUMBER OF COMPONENTS:"},
      {"1 TABLES\n1 1 3 1 LOCAL 1 0.0 5.0 1.0\n", "CINPUT = TABLES"},
      {"1 FILE " + std::string(81, 'f') + "\n1 1 3 1 LOCAL\n", "TIME SERIES ON FILE: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s = run(c.cards, [](Stores& s) {
      REDE10(s.ints, s.reals, s.text, s.ipint, s.iprea, kPrint, s.status);
    });
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.ipint, 1);
    // The message must name the field: the status is -1 for every one of these faults and can't
    // tell them apart.
    EXPECT_TRUE(printed_text(c.field));
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, TensionVariationAndFrequencyDomainChecks) {
  Stores s = run("5 1.0 2.0 3.0 1\n",
                 [](Stores& s) { REDE12(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(2), (std::vector<std::int32_t>{5, 1}));
  EXPECT_EQ(s.real_words(3), (std::vector<float>{1.0F, 2.0F, 3.0F}));
  // The last value may be 0 or 1, so 2 is refused; the other card fails on its leading 0.
  for (const std::string_view card : {"5 1.0 2.0 3.0 2\n", "0 1.0 2.0 3.0 0\n"}) {
    s = run(card, [](Stores& s) { REDE12(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); });
    EXPECT_EQ(s.status, -1);
    EXPECT_TRUE(on_next_identifier());
  }

  input("");
  // The default pass is called directly and not through run(), so the words of the tension group
  // have to be cleared here, and the pointers set back to 1.
  s = Stores{};
  READF1(s.ints, s.reals, s.ipint, s.iprea, 0, kPrint, s.status);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(5), (std::vector<std::int32_t>{50, 3, 10, 1, 1}));
  EXPECT_EQ(s.real_words(2), (std::vector<float>{0.1F, 5.0F}));
  EXPECT_FLOAT_EQ(s.reals[10], 0.05F);
  // The refused values are, in turn, a lower limit of 2.0 above the upper 1.0, a negative lower
  // limit, a count of 0, and a 1 in the first and in the second field of the second card, where 3
  // and 10 are accepted.
  for (const std::string_view cards :
       {"20 2.0 1.0\n3 10\n", "20 -1.0 1.0\n3 10\n", "0\n3 10\n", "20\n1 10\n", "20\n3 1\n"}) {
    SCOPED_TRACE(cards);
    s = run(cards,
            [](Stores& s) { READF1(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); });
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.ipint, 1);
    EXPECT_TRUE(on_next_identifier());
  }
}

// ---- every reader ----

TEST_F(GroupReaders, AGroupThatDoesNotFitTheStoresIsRefusedWhole) {
  struct Case {
    std::string_view name;
    std::string_view cards;
    std::function<void(Stores&)> reader;
  };
  // The groups from E3 on announce a count far larger than the cards that follow, so the space has
  // to be checked against the count as well as against the words of a small group.
  const Case cases[] = {
      {"C1", "5 50 1 1\n", [](Stores& s) { READC1(s.ints, s.ipint, kPrint, s.status); }},
      {"B1", "6 3\n0 0 0\n",
       [](Stores& s) { READB1(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); }},
      {"E1", "1 1\n\n\n",
       [](Stores& s) { READE1(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); }},
      {"E3", "1 50000\n1 1 1\n",
       [](Stores& s) { READE3(s.ints, s.text, s.ipint, kPrint, s.status); }},
      {"E7", "1 2 0 0 0 0 99999\n",
       [](Stores& s) { READE7(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); }},
      {"E10", "40000 NOFILE\n1 1 1 1 GLOBAL 1 0 1 1\n",
       [](Stores& s) { REDE10(s.ints, s.reals, s.text, s.ipint, s.iprea, kPrint, s.status); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Stores s = run(c.cards, [&](Stores& s) {
      // Pointers are 1-based, so three words are left in each store, one fewer than the four
      // integers of C1, the smallest group here.
      s.ipint = kDynamicStoreWords - 2;
      s.iprea = kDynamicStoreWords - 2;
      c.reader(s);
    });
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.ipint, kDynamicStoreWords - 2);
    EXPECT_EQ(s.iprea, kDynamicStoreWords - 2);
    // All integer words must still be zero: a reader that filled the three free words before
    // noticing the lack of space would fail here, although its pointer was put back.
    EXPECT_TRUE(std::all_of(s.ints.begin(), s.ints.end(), [](std::int32_t w) { return w == 0; }));
    EXPECT_TRUE(printed_line("ATTEMPTING TO EXCEED RESERVED SPACE FOR INPUT ARRAYS"));
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(GroupReaders, AnUndecodableCardSkipsToTheNextIdentifier) {
  const std::function<void(Stores&)> readers[] = {
      [](Stores& s) { READC1(s.ints, s.ipint, kPrint, s.status); },
      [](Stores& s) { READC4(s.ints, s.ipint, kPrint, s.status); },
      [](Stores& s) { READB2(s.ints, s.ipint, 1, 1, kPrint, s.status); },
      [](Stores& s) { READE2(s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status); },
      [](Stores& s) { READE9(s.ints, s.reals, s.ipint, s.iprea, 1, 0, 0, kPrint, s.status); },
      [](Stores& s) { REDE12(s.ints, s.reals, s.ipint, s.iprea, kPrint, s.status); },
  };
  for (const auto& reader : readers) {
    // 2x can't be read as a number. The second card is there to show that a reader passes over all
    // that is left of the group, even if it takes just one card itself, before it returns.
    const Stores s = run("1 2x 3\n4 5 6\n", reader);
    EXPECT_EQ(s.status, -1);
    EXPECT_EQ(s.ipint, 1);
    EXPECT_TRUE(on_next_identifier());
  }
  EXPECT_TRUE(printed_text("THIS CARD IMAGE IS ILLEGAL"));
}

}  // namespace
}  // namespace tendra::test::dynamic_group_readers_test
