// The readers of the irregular-sea groups D1, D2 and D4 to D9, called on
// small card inputs: the words they store where the pre-stochastic
// generation reads them, the refusals of their bad inputs with the lines
// that carry them, and the card they leave current.
#include "dynamic_module/input/irregular_sea_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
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
#include "dynamic_module/input/dynamic_input_support.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"

namespace tendra::test::irregular_sea_groups_test {
namespace {

// Feeds small card decks to the group readers and compares what they leave behind: stored words,
// advanced positions, status, printed lines and the current card. Each test hands the fixture a
// deck and a lambda; the fixture starts the deck, notes how much has been printed so far, calls
// the reader on zeroed stores and returns those stores. The print queries then cover that one run,
// so they must be made before the next run of the same test. Most checks end by confirming that
// the reader stopped on the identifier after its group, for accepted and refused input alike.
constexpr int kPrint = 78;
// Blanks count here, since the current card is compared with this text column by column; the D2
// keyword table holds the same identifier without them.
constexpr std::string_view kNext = "NEXT GROU PIDS";
// The keyword table of the D2 detail loop: the identifier that follows
// every input here.
constexpr std::array<std::string_view, 1> kTable = {"NEXTGROUPIDS"};

// The integer and real stores with their next free positions, which count from 1 as the readers
// do: word n is element n - 1 of the vector. A new object starts at zero with both positions at 1,
// so after a first group of seven integers ipint is 8.
struct Stores {
  std::vector<std::int32_t> ints = std::vector<std::int32_t>(kDynamicStoreWords, 0);
  std::vector<float> reals = std::vector<float>(kDynamicStoreWords, 0.0F);
  int ipint = 1;
  int iprea = 1;
  int status = 0;
  std::vector<std::int32_t> int_words(int n) const { return {ints.begin(), ints.begin() + n}; }
  // `from` is a position counted from 1: from = 21 and n = 8 give elements 20 to 27.
  std::vector<float> real_words(int from, int n) const {
    return {reals.begin() + from - 1, reals.begin() + from - 1 + n};
  }
};

// Shares one print capture and one directory among the runs of a test. The capture grows from run
// to run, and first_line_ separates the last run's lines from the earlier ones.
class IrregularGroups : public ::testing::Test {
 protected:
  IrregularGroups() : dir_("irregular_groups"), print_(kPrint) {}
  // The body runs before the members are destroyed, so the input unit is closed while dir_ still
  // exists.
  ~IrregularGroups() override { unit_close(INSPAR(1)); }

  // Returns the stores by value, so a test can keep them or assign the next run to the same
  // variable. A reader that must start at other positions sets them in its lambda before the call.
  template <class Reader>
  Stores run(std::string_view cards, Reader reader) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(start_group_cards(dir_, inputs_, cards, kNext, kPrint));
    // Taken after the deck is started and before the reader runs, so only the reader's own output
    // counts as this run's.
    first_line_ = print_.lines().size();
    Stores s;
    reader(s);
    return s;
  }

  // Lines printed by the last run.
  std::vector<std::string> printed() const {
    const std::vector<std::string> all = print_.lines();
    // The minimum keeps the start iterator within the vector if the capture holds fewer lines than
    // were counted before the run.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first_line_, all.size())),
            all.end()};
  }
  bool printed_text(std::string_view text) const {
    const std::vector<std::string> lines = printed();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // The printed line that contains `text`, empty when none does.
  std::string line_with(std::string_view text) const {
    for (const std::string& l : printed())
      if (l.find(text) != std::string::npos) return l;
    return {};
  }
  static bool on_next_identifier() {
    std::string s;
    // Card columns count from 1. The comparison stops at the identifier's length, so what follows
    // it on the card is not looked at.
    for (int c = 1; c <= static_cast<int>(kNext.size()); ++c) s += card_char(c);
    return s == kNext;
  }

  TempDir dir_;
  UnitCapture print_;
  int inputs_ = 0;
  std::size_t first_line_ = 0;
};

TEST_F(IrregularGroups, ResponseAnalysisStoresStepsStartAndScaling) {
  // Leaving `ints` empty switches off the checks of the reals and both positions too; such a case
  // tests the status, the printed line and the current card.
  struct Case {
    std::string_view cards;
    int status;
    std::vector<std::int32_t> ints;  // empty: not checked
    std::vector<float> reals;        // TIME, DT, TBEG, then the scaling factors
    std::string_view line;           // a printed line's text
  };
  // The codes stored for the sea and motion words are NONE 0, OLD 1 and NEW 2. A positive step
  // gives the step count, 100 / 0.5 = 200. A negative one is a subdivision factor: -3.6 is stored
  // as -4.0 and the count stays 0. The sixth integer is the start time in hundredths, rounded:
  // 12.345 gives 1235. The factors default to 1, six for each of the two vessels.
  const Case cases[] = {
      {"1 100. 0.5 NEW NEW NONE 0. 0\n",
       0,
       {1, 2, 2, 0, 200, 0, 0},
       {100.0F, 0.5F, 0.0F, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       "TOTAL NO OF STEPS"},
      {"3 100. -3.6 2 2 0 12.345\n",
       0,
       {3, 2, 2, 0, 0, 1235, 0},
       {100.0F, -4.0F, 12.345F},
       "TIME STEP SUBDIVISION FACTOR .......:      4"},
      {"2 50. 0.1 OLD OLD OLD 0. 1\n1 2 3 4 5 6\n0.5 0.5 0.5 2 2 2\n",
       0,
       {2, 1, 1, 1, 500, 0, 1},
       {50.0F, 0.1F, 0.0F, 1, 2, 3, 4, 5, 6, 0.5F, 0.5F, 0.5F, 2, 2, 2},
       "SCALING PARAMETERS FOR VESSEL NO   2"},
      // The words of the refused card are stored, the scaling is not.
      {"1 100. 0. 2 2 0\n",
       -1,
       {1, 2, 2, 0, 0, 0, 0},
       {100.0F, 0.0F, 0.0F, 0, 0},
       "TIME STEP SUBDIVISION FACTOR .......:      0   ** ERROR INPUT **"},
      {"1 -5. 0.1 2 2 0\n", -1, {}, {}, "SIMULATION LENGTH"},
      {"1 100. 0.1 2 2 0 -1.\n", -1, {}, {}, "START TIME"},
      {"1 100. 0.1 2 2 0 0. 3\n", -1, {}, {}, "SCALING OF PRESCRIBED MOTION"},
      {"1 100. 0.1 NONE NONE NONE\n",
       0,
       {},
       {},
       "** POSSIBLE ERROR : Either waves or motion must be present **"},
      {"1 100. 0.1 NEW OLD\n", 0, {}, {}, "Inconsistent values of IRWAV and IRMOT:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s = run(
        c.cards, [](Stores& s) { READD1(s.ints, s.reals, s.ipint, s.iprea, 2, kPrint, s.status); });
    EXPECT_EQ(s.status, c.status);
    if (!c.ints.empty()) {
      EXPECT_EQ(s.ipint, 8);
      EXPECT_EQ(s.int_words(7), c.ints);
      EXPECT_EQ(s.real_words(1, static_cast<int>(c.reals.size())), c.reals);
      // Three reals and 2 * 6 factors lead to position 16; a refused card advances past its three
      // reals only, to 4.
      EXPECT_EQ(s.iprea, c.status == 0 ? 16 : 4);
    }
    EXPECT_TRUE(printed_text(c.line)) << c.line;
    EXPECT_TRUE(on_next_identifier());
  }
}

TEST_F(IrregularGroups, TimeSeriesParametersBecomePowersOfTwo) {
  struct Case {
    std::string_view cards;  // empty: the defaults (read flag 0)
    int status;
    std::vector<std::int32_t> ints;
    bool fft_note;
    std::string_view line;
  };
  // The integers after the first are exponents. 3000 / 1 samples are raised to 4096 = 2 ** 12,
  // which lengthens the series to 4096. An LF increment of 4 then leaves 4096 / 4 = 1024 = 2 ** 10
  // samples; without one, the LF exponent equals the WF exponent.
  const Case cases[] = {
      {"", 0, {1, 11, 11}, false, "NO OF WF TIME STEPS ................:       2048 = 2 ** 11"},
      {"5 3000. 1.\n", 0, {5, 12, 12}, true, "LENGTH OF WAVE FREQ. TIME SERIES ...:      4096.000"},
      {"5 3000. 1. 4.\n",
       0,
       {5, 12, 10},
       true,
       "TIME INCREMENT OF LF TIME SERIES ...:         4.000"},
      // One sample is no series: MWF 0.
      {"1 1. 1.\n", -3, {}, false, "** ERROR INPUT, MIN 1"},
      // An LF increment longer than the series.
      {"1 64. 1. 200.\n", -3, {}, true, "** ERROR INPUT, MIN 1 - MAX 2**MWF"},
      // Lengths and increments not above 0 would take logarithms of 0 or
      // of negative numbers.
      {"1 0. 1.\n", -3, {}, false, "** ERROR INPUT, MIN 1"},
      {"1 2048. 0.\n", -3, {}, false, "** ERROR INPUT, MIN 1"},
      {"1 2048. -1.\n", -3, {}, false, "** ERROR INPUT, MIN 1"},
      {"1 2048. 1. -2.\n", -3, {}, false, "** ERROR INPUT, MIN 1 - MAX 2**MWF"},
      {"1 2048. 1. 0.\n", -3, {}, false, "** ERROR INPUT, MIN 1 - MAX 2**MWF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s = run(c.cards, [&](Stores& s) {
      READD4(s.ints, s.reals, s.ipint, s.iprea, c.cards.empty() ? 0 : 1, kPrint, s.status);
    });
    EXPECT_EQ(s.status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(s.int_words(3), c.ints);
      EXPECT_EQ(s.ipint, 4);
      EXPECT_EQ(s.iprea, 2);
    } else {
      // A refused group takes no room: both positions stay where they started.
      EXPECT_EQ(s.ipint, 1);
      EXPECT_EQ(s.iprea, 1);
    }
    // Compared with the flag, not just expected, so a note printed where none belongs fails as
    // well.
    EXPECT_EQ(printed_text("WAVE AND MOTION TIME SERIES WILL BE GENERATED BY FFT"), c.fft_note);
    EXPECT_TRUE(printed_text(c.line)) << c.line;
    // With read flag 0 the reader is tested for its defaults, and the current card is not checked.
    if (!c.cards.empty()) {
      EXPECT_TRUE(on_next_identifier());
    }
  }
}

TEST_F(IrregularGroups, LowFrequencySpectraRefuseDecreasingFrequencies) {
  // Two vessels; equal neighbours are accepted.
  Stores s = run("3\n0.01 1.\n0.02 2.\n0.02 3.\n1\n0.05 7.\n", [](Stores& s) {
    // Starting away from 1 shows that the stored positions are relative to the group. Vessel 2
    // gets 7 = 1 + 2 * 3, which is real word 21 + 7 - 1 = 27, where its 0.05 lies.
    s.ipint = 11;
    s.iprea = 21;
    const std::vector<std::string> ids(12, "VES   ");
    READD5(s.ints, s.reals, s.ipint, s.iprea, 2, ids, kPrint, s.status);
  });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(std::vector<std::int32_t>(s.ints.begin() + 10, s.ints.begin() + 14),
            (std::vector<std::int32_t>{3, 1, 1, 7}));
  // Each vessel's block holds all its frequencies first, then all its ordinates.
  EXPECT_EQ(s.real_words(21, 8),
            (std::vector<float>{0.01F, 0.02F, 0.02F, 1.0F, 2.0F, 3.0F, 0.05F, 7.0F}));
  EXPECT_EQ(s.ipint, 15);
  EXPECT_EQ(s.iprea, 29);
  EXPECT_TRUE(printed_text("LFMOTION SPECTRUM SURGE - VESSEL VES"));
  EXPECT_TRUE(on_next_identifier());

  // Decreasing order: the second line marked, the group refused, the first
  // vessel's block kept.
  s = run("1\n0.5 1.\n2\n0.02 1.\n0.01 2.\n", [](Stores& s) {
    const std::vector<std::string> ids(12, "VES   ");
    READD6(s.ints, s.reals, s.ipint, s.iprea, 2, ids, kPrint, s.status);
  });
  EXPECT_EQ(s.status, -1);
  // Only vessel 1 counts: its two integers and its single pair of reals move both positions from 1
  // to 3.
  EXPECT_EQ(s.ipint, 3);
  EXPECT_EQ(s.iprea, 3);
  // The search covers this run only; the 0.01 of the previous deck was printed before first_line_
  // and cannot match.
  EXPECT_EQ(line_with("0.010"), "           2              0.010**              2.000");
  EXPECT_EQ(line_with("0.020"), "           1              0.020                1.000");
  EXPECT_TRUE(printed_text("* : ERROR INPUT"));
  EXPECT_TRUE(printed_text("    NEGATIVE FREQ. OR DECREASING ORDER"));
  EXPECT_TRUE(on_next_identifier());

  // A negative count is refused before it moves the real position back.
  s = run("-2\n", [](Stores& s) {
    // Two reals a line would turn a count of -2 into a move from 9 to 5, over words already in
    // use.
    s.iprea = 9;
    const std::vector<std::string> ids(12, "VES   ");
    READD7(s.ints, s.reals, s.ipint, s.iprea, 1, ids, kPrint, s.status);
  });
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(s.ipint, 1);
  EXPECT_EQ(s.iprea, 9);
}

TEST_F(IrregularGroups, FourierPrintSwitches) {
  Stores s = run("1 0 2 0 0 1\n", [](Stores& s) { READD8(s.ints, s.ipint, 1, kPrint, s.status); });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(6), (std::vector<std::int32_t>{1, 0, 2, 0, 0, 1}));
  EXPECT_TRUE(on_next_identifier());
  s = run("", [](Stores& s) { READD8(s.ints, s.ipint, 0, kPrint, s.status); });
  // The six words are taken even when no card is read, so the groups after it find their place.
  EXPECT_EQ(s.ipint, 7);
  EXPECT_EQ(s.int_words(6), (std::vector<std::int32_t>(6, 0)));
}

TEST_F(IrregularGroups, WaveProcedureDetailCards) {
  struct Case {
    std::string_view cards;
    int status;
    int details;  // stored count, -1 not checked
    std::string_view line;
  };
  // One line may have a NODE and a DIFF record together, but not NODE and LENG. The record that
  // causes that refusal is still counted, hence 2 details with status -1.
  const Case cases[] = {
      {"1 1 0 NODE 2.\n", 0, 0, "NODAL STEP FOR COMPUTING KINEMATICS.:      2"},
      {"1 1 1 NODE\n4 NODE 2.\n4 DIFF 3. 5 1 11 12\n", 0, 2, "KINEMATIC POINT IDENTIFIER"},
      {"1 1 1 NODE\n", -1, 0, "NO SPECIFIED POINTS FOR IRREGULAR KINEMATICS"},
      {"1 1 1 NODE\n4 NODE 2.\n4 LENG 5.\n", -1, 2,
       "MULTIPLE KINEMATIC SPECIFICATION FOR LINE NO:     4"},
      {"0 2\n", -1, -1, "Code for kinematics in wave zone, ICOSIM = 1"},
      {"1 5\n", -2, -1, "WAVE FORCES CALCULATION SWITCH"},
      {"1 1 0 NODE 0.\n", -4, -1, "NODAL STEP"},
      {"1 1 1 NODE\n2 DIFF 1. 1 2\n", -7, -1, "NO KINEMATIC POINT IDENTIFIERS SPECIFIED!"},
      {"1 1 1 NODE\n2 LENG -1.\n", -4, -1, "LENGTH STEP FOR COMPUTING KINEMATICS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const Stores s = run(c.cards, [](Stores& s) {
      READD2(s.ints, s.reals, s.ipint, s.iprea, kTable, 1, kPrint, s.status);
    });
    EXPECT_EQ(s.status, c.status);
    if (c.details >= 0) {
      EXPECT_EQ(s.ints[6], c.details);
      // Three reals belong to the group itself, so the detail records begin at position 4.
      EXPECT_EQ(s.iprea, 4 + kKinematicsDetailReals * c.details);
    }
    EXPECT_TRUE(printed_text(c.line)) << c.line;
    EXPECT_TRUE(on_next_identifier());
  }
  // The detail records as the kinematics-point search reads them.
  const Stores s = run("2 1 1 LENG 3. -50. 10. 0\n4 DIFF 3. 5 1 11 12\n", [](Stores& s) {
    READD2(s.ints, s.reals, s.ipint, s.iprea, kTable, 1, kPrint, s.status);
  });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.int_words(7), (std::vector<std::int32_t>{2, 1, 1, 2, 0, 30, 1}));
  EXPECT_EQ(s.real_words(1, 11), (std::vector<float>{3.0F, -50.0F, 10.0F, 4.0F, 3.0F, 3.0F, 5.0F,
                                                     1.0F, 2.0F, 11.0F, 12.0F}));
}

TEST_F(IrregularGroups, TimeSeriesFileEntries) {
  // Vessel order: 1, 3 for two vessels.
  Stores s = run("1 a.asc ASCI POSI DEGR 1 2 3 4 5 6 7\n3 b.asc ASCI\n", [](Stores& s) {
    READD9("WFMO", s.ints, s.reals, s.ipint, s.iprea, 2, kPrint, s.status);
  });
  EXPECT_EQ(s.status, -1);
  // Both entries are stored although the second, numbered 3 where 2 is due, makes the group fail.
  EXPECT_EQ(s.ipint, 1 + 2 * kMotionSeriesEntryWords);
  // Cut after the vessel number, so the error text that follows is found but its column is not
  // fixed.
  EXPECT_EQ(line_with("** INCORRECT VESSEL ORDER").substr(0, 47),
            "   VESSEL NUMBER ......................:      3");
  EXPECT_TRUE(on_next_identifier());
  // The first entry as the motion-file reader takes it.
  EXPECT_EQ(s.ints[0], 15);
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(s.ints).subspan(1, 15)),
            "a.asc" + std::string(55, ' '));
  // File format, seven columns, then the codes of POSI and DEGR, each 1; DYND and RADI below give
  // 2.
  EXPECT_EQ(std::vector<std::int32_t>(s.ints.begin() + 16, s.ints.begin() + 26),
            (std::vector<std::int32_t>{1, 1, 2, 3, 4, 5, 6, 7, 1, 1}));

  // Vessel numbers left out take the entry's position; NONE is accepted
  // for motions; KOLV columns are rounded.
  s = run("1 x.kol KOLV DYND RADI 1 1.01 2.2 2.9\n2 y NONE\n", [](Stores& s) {
    READD9("LFMO", s.ints, s.reals, s.ipint, s.iprea, 2, kPrint, s.status);
  });
  EXPECT_EQ(s.status, 0);
  // 1.01, 2.2 and 2.9 become columns 1, 2 and 3, and the three columns left off the card are 0.
  EXPECT_EQ(std::vector<std::int32_t>(s.ints.begin() + 16, s.ints.begin() + 26),
            (std::vector<std::int32_t>{2, 1, 1, 2, 3, 0, 0, 0, 2, 2}));
  // The format word of the second entry: NONE is stored as 0.
  EXPECT_EQ(s.ints[kMotionSeriesEntryWords + 16], 0);
  EXPECT_TRUE(printed_text("TRANSFER FUNCTIONS USED"));
  EXPECT_TRUE(printed_text("LOCATION OF ZGROT ON FILE"));

  // The wave: NONE is illegal; the direction is stored in radians.
  s = run("w.asc NONE\n90. 0. 0.\n", [](Stores& s) {
    READD9("WAVE", s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status);
  });
  EXPECT_EQ(s.status, -1);
  s = run("w.asc ASCI 1 3\n90. 10. -5.\n", [](Stores& s) {
    READD9("WAVE", s.ints, s.reals, s.ipint, s.iprea, 1, kPrint, s.status);
  });
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.ipint, 1 + kWaveSeriesEntryWords);
  EXPECT_EQ(std::vector<std::int32_t>(s.ints.begin() + 16, s.ints.begin() + 19),
            (std::vector<std::int32_t>{1, 1, 3}));
  // Compared exactly, without a tolerance: 90 degrees must give this very float, and the other two
  // values pass unchanged.
  EXPECT_EQ(s.real_words(1, 3), (std::vector<float>{1.5707964F, 10.0F, -5.0F}));
  EXPECT_TRUE(on_next_identifier());
}

}  // namespace
}  // namespace tendra::test::irregular_sea_groups_test
