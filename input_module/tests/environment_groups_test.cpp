// The environment readers (groups 31 to 40): the ranges of the water and
// wave control data, the default densities under other mass units, the sea
// state codes, the spectrum words with their checks and the JONSWAP
// peakedness formula, the regular waves and the current profiles and lines.
#include "input_module/environment_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test::environment_groups_test {
namespace {

// Feeds short card texts to the environment readers and checks the returned code, the stored
// values, the printed messages and the group's status word. A test goes through one path: `cards`
// makes the identifier card current, the reader takes the cards that follow, and `current_card`
// then shows where it stopped. The status words in `stat` are shared by the groups, since one
// reader can satisfy or block another, so their contents before a call are part of a test's
// set-up. The spectrum reader stores in numbered arrays of the work array; the other readers here
// return their values through their arguments.
class EnvironmentGroupsTest : public GroupReaderTest {
 protected:
  // Returns a reference, so a test can preset the status of an earlier group as well as read the
  // outcome. In the checks below 1 means accepted, -1 refused and 0 not given.
  std::int32_t& st(int g) { return environment_status(stat, g); }
  // Time, length, mass and force unit, in that order and blank-padded to six characters. Tests
  // overwrite single entries by index, so the order matters.
  std::vector<std::string> units = {"S     ", "M     ", "KG    ", "KN    "};
  std::array<std::int32_t, 18> stat{};
};

TEST_F(EnvironmentGroupsTest, WaterAndWaveCountsAndTheGroupsTheyMakeUnnecessary) {
  struct Case {
    std::string_view card;
    int ierr;
    // Left empty when no message is expected; the search is then skipped.
    std::string_view remark;
  };
  // Each count may run from 0 to 10, and both ends are accepted here. The two remarks tell the
  // causes apart: the text for a bad count is not contained in the out-of-range text for a
  // negative depth.
  const Case cases[] = {
      {"0.0 0 0 0", 0, ""},
      {"300.0 10 10 10", 0, ""},
      {"-0.1 1 1 1", -1, "*** ERROR INPUT, OUT OF RANGE ***"},
      {"300.0 11 0 0", -1, "*** ERROR INPUT ***"},
      {"300.0 0 -1 0", -1, "*** ERROR INPUT ***"},
      {"300.0 0 0 11", -1, "*** ERROR INPUT ***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    stat.fill(0);
    cards("WATER AND WAVE\n" + std::string(c.card) + "\nNEXT GROUP\n");
    float depth = 0.0F;
    std::int32_t nirr = -5;
    std::int32_t nreg = -5;
    std::int32_t ncur = -5;
    int ierr = 0;
    ENVD02(depth, nirr, nreg, ncur, stat, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(st(32), c.ierr == 0 ? 1 : -1);
    if (!c.remark.empty()) {
      EXPECT_TRUE(printed(c.remark));
    }
    // Holds for refused cards too: the group is read to its end, so the next identifier card is
    // the one met next.
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
  // The last accepted case: no sea states, waves or currents, so groups 34
  // to 39 are satisfied; group 33 stays required.
  stat.fill(0);
  cards("WATER AND WAVE\n0.0 0 0 0\nNEXT GROUP\n");
  float depth = 0.0F;
  std::int32_t nirr = 0, nreg = 0, ncur = 0;
  int ierr = 0;
  ENVD02(depth, nirr, nreg, ncur, stat, kUnit, ierr);
  // The status words were cleared just before, so these ones come from ENVD02 itself and not from
  // the readers of those groups.
  for (int g = 34; g <= 39; ++g) EXPECT_EQ(st(g), 1) << g;
  EXPECT_EQ(st(33), 0);
}

// An omitted density is filled with its default and then refused if the mass unit is not KG,
// because the default number would be wrong in that unit. The third constant may be left off under
// any of the mass units tried here.
TEST_F(EnvironmentGroupsTest, OmittedDensitiesAreRefusedUnderOtherMassUnits) {
  struct Case {
    std::string_view mass;
    std::string_view card;
    int ierr;
    // Expected on failure as well. With MG and the card "1.3E-3" the water density is still set to
    // 1025.0, although the group returns -1 for it.
    std::array<float, 3> stored;
    std::vector<std::string_view> named;
  };
  // In the last case a typed 0.0 is stored as 0.0 and refused. It is not taken for an omitted
  // value, which would have become 1.3.
  const Case cases[] = {
      // Defaults hold in kg/m**3; "kg" compares upper-cased.
      {"KG    ", "1.2", 0, {1.2F, 1025.0F, 1.188E-6F}, {}},
      {"kg    ", "/ / 1.0E-6", 0, {1.3F, 1025.0F, 1.0E-6F}, {}},
      // Group 2 not read yet: the default KG is in force.
      {"      ", "", 0, {1.3F, 1025.0F, 1.188E-6F}, {}},
      {"MG    ", "1.3E-3 1.025", 0, {1.3E-3F, 1.025F, 1.188E-6F}, {}},
      {"MG    ", "1.3E-3", -1, {1.3E-3F, 1025.0F, 1.188E-6F}, {"WATER DENSITY NOT GIVEN"}},
      {"T     ",
       "",
       -1,
       {1.3F, 1025.0F, 1.188E-6F},
       {"AIR DENSITY NOT GIVEN", "WATER DENSITY NOT GIVEN"}},
      {"KG    ", "0.0", -1, {0.0F, 1025.0F, 1.188E-6F}, {"*** ERROR INPUT *** "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mass) + "|" + std::string(c.card));
    stat.fill(0);
    units[2] = std::string(c.mass);
    // An empty card text still gives one blank card, which the reader takes as a card with all
    // values omitted.
    cards("ENVIRONMENT CONSTANTS\n" + std::string(c.card) + "\nNEXT GROUP\n");
    std::array<float, 3> v{};
    int ierr = 0;
    ENVD03(v[0], v[1], v[2], units, stat, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(st(33), c.ierr == 0 ? 1 : -1);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(v[k], c.stored[k]) << k;
    for (std::string_view text : c.named) EXPECT_TRUE(printed(text)) << text;
    if (c.ierr == 0) {
      EXPECT_FALSE(printed("ERROR"));
    }
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(EnvironmentGroupsTest, SeaStateCodes) {
  struct Case {
    int noirw;
    // Number of sea states read before the call. The card's own number has to be one higher.
    int seas_before;
    std::string_view card;
    int ierr;
    std::array<std::int32_t, 4> codes;
    // Looked at for accepted cards only. It is 1 when the swell code is 0, as no swell group is
    // then due, and 0 when a swell spectrum still has to follow.
    int swell_status;
  };
  // The card holds the state number, then code and direction code for the wind sea and for the
  // swell. "1 3 1 0 5" gives {3, 11, 0, 0}: direction code 1 becomes 11, and the swell's 5 is
  // dropped to 0 because there is no swell. "1 10 17 2 1" keeps 17 and turns the swell's 1 into
  // 11.
  const Case cases[] = {
      // Direction code 1 stands for 11 directions; 17 is the most.
      {1, 0, "1 3 1 0 5", 0, {3, 11, 0, 0}, 1},
      {1, 0, "1 10 17 2 1", 0, {10, 17, 2, 11}, 0},
      {1, 0, "1 3 18 0 0", -1, {3, 18, 0, 0}, 0},
      {1, 0, "1 0 0 0 0", -1, {0, 0, 0, 0}, 0},
      {1, 0, "1 3 0 11 0", -1, {3, 0, 11, 0}, 0},
      {1, 0, "1 3 0 -1 0", -1, {3, 0, -1, 0}, 0},
      // The first sea state is number 1.
      {2, 0, "2 3 0 0 0", -1, {3, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    stat.fill(0);
    cards("NEW IRREGULAR SEASTATE\n" + std::string(c.card) + "\nNEXT GROUP\n");
    int nsea = c.seas_before;
    std::array<std::int32_t, 4> codes{};
    int ierr = 0;
    ENVD04(nsea, c.noirw, codes, stat, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    // The count goes up for a refused sea state too, so the numbering expected of the next one
    // moves on.
    EXPECT_EQ(nsea, c.seas_before + 1);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(st(34), c.ierr == 0 ? 1 : -1);
    if (c.ierr == 0) {
      EXPECT_EQ(st(36), c.swell_status);
    }
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(EnvironmentGroupsTest, SeaStateBeyondThoseAnnouncedIsRefused) {
  // Marks all groups as complete, so an unfinished earlier sea state cannot be the reason for the
  // refusal.
  stat.fill(1);
  cards("NEW IRREGULAR SEASTATE\n2 3 0 0 0\nNEXT GROUP\n");
  int nsea = 1;
  std::array<std::int32_t, 4> codes{};
  int ierr = 0;
  ENVD04(nsea, 1, codes, stat, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  // Nothing is stored here, unlike for a sea state with a bad code, whose codes are kept. The
  // outer parentheses keep the macro from splitting its argument at the comma in the template
  // list.
  EXPECT_EQ(codes, (std::array<std::int32_t, 4>{}));
}

// A sea state left unfinished is noticed when the next one begins: the new group gets the error,
// although its own card is good.
TEST_F(EnvironmentGroupsTest, IncompletePreviousSeaStateFailsTheNextOne) {
  stat.fill(0);
  st(35) = 1;
  st(36) = 1;  // group 37 missing
  cards("NEW IRREGULAR SEASTATE\n2 3 0 0 0\nNEXT GROUP\n");
  int nsea = 1;
  std::array<std::int32_t, 4> codes{};
  int ierr = 0;
  ENVD04(nsea, 2, codes, stat, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(printed("*** ERROR *** PREVIOUS IRREGULAR SEA STATE WAS NOT COMPLETE "));
  EXPECT_EQ(codes[0], 3) << "its own values are stored";
}

// Runs ENVD05 and reads its result back from the work array, where the wind and the swell
// parameters have separate arrays. A test that reads more than once resets the work array between
// reads, so no array from an earlier read is left defined.
class SpectrumTest : public EnvironmentGroupsTest {
 protected:
  static constexpr int kN05 = 705;  // the parameter arrays are 706 and 708
  // The cards in `text` must each end with a newline, since the closing card is appended directly;
  // an empty text means a group without data cards. The status words are not cleared here, that is
  // up to the caller.
  int read(bool swell, int code, std::string_view text, int nsea = 1, int noirw = 1) {
    cards(std::string(swell ? "WAVE SPECTRUM SWELL\n" : "WAVE SPECTRUM WIND\n") +
          std::string(text) + "NEXT GROUP\n");
    int ierr = 0;
    ENVD05(swell, noirw, nsea, nfreq, code, kN05, iwa(), stat, units, kUnit, ierr);
    return ierr;
  }
  std::int32_t nfreq = 0;
};

TEST_F(SpectrumTest, StoredWordsByCode) {
  struct Case {
    int code;
    bool swell;
    std::string_view card;
    std::vector<float> words;
  };
  // A "/" leaves a value at its default, as in the card for code 4, where only the last two of
  // five values are typed. Code 10 fills words 3 to 6 for swell but leaves them 0 for wind, so the
  // same code is tried both ways.
  const Case cases[] = {
      // The average period is stored multiplied by 1.0864: 8 x 1.0864.
      {1, false, "4.0 8.0", {4.0F, 8.6912F, 0, 0, 0, 0, 0}},
      {2, false, "3.0", {3.0F, 0, 0, 0, 0, 0, 0}},
      // JONSWAP by peak frequency: the default peakedness is 3.38.
      {3, false, "0.6", {0.6F, 0.008F, 1.25F, 3.38F, 0.07F, 0.09F, 0}},
      // Derbyshire-Scott: the cuts default to the band about the peak.
      {4, false, "/ / / 5.0 9.0", {0.214F, 0.065F, 0.26F, 5.0F, 9.0F, -0.26F, 1.65F}},
      {6, false, "2.5", {2.5F, 0, 0, 0, 0, 0, 0}},
      // Bretschneider I: fetch, then wind speed on the card; wind speed is
      // word 1 and fetch word 2.
      {7, false, "100000.0 20.0", {20.0F, 100000.0F, 0, 0, 0, 0, 0}},
      {8, false, "4.0 9.0", {4.0F, 9.0F, 0, 0, 0, 0, 0}},
      {10, false, "6.0 12.0", {6.0F, 12.0F, 0, 0, 0, 0, 0}},
      {10, true, "2.0 16.0", {2.0F, 16.0F, 0.7F, 0.5F, 0.6F, 0.3F, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    WorkArrayReset();
    stat.fill(0);
    ASSERT_EQ(read(c.swell, c.code, std::string(c.card) + "\n"), 0);
    EXPECT_EQ(environment_status(stat, c.swell ? 36 : 35), 1);
    const std::vector<float> got = reals(kN05 + (c.swell ? 3 : 1));
    ASSERT_EQ(got.size(), 7U);
    // The zeros are a real check: the storage starts out full of leftover words, so an unused word
    // that nobody cleared would show up here.
    for (std::size_t k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(got[k], c.words[k]) << "word " << k + 1;
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(SpectrumTest, JonswapPeakednessFromHeightAndPeriod) {
  // gamma = exp(5.75 - 1.15 Tp / sqrt(Hs)), limited to 1 .. 5, when the
  // given value is 0.999 or less.
  struct Case {
    std::string_view card;
    float gamma;
    std::string_view how;
  };
  // For "4.0 10.0" the exponent is 5.75 - 1.15 x 10 / 2 = 0, so gamma is 1. For "9.0 12.0" it is
  // 5.75 - 4.6 = 1.15, which gives about 3.16, inside the limits. The upper limit of 5 applies to
  // the calculated value: a typed 20.0 is kept.
  const Case cases[] = {
      {"4.0 10.0", 1.0F, " (CALCULATED)"},
      {"9.0 4.0", 5.0F, " (CALCULATED)"},  // exp(4.2167) = 67.8, limited
      {"9.0 12.0", static_cast<float>(std::exp(5.75 - 1.15 * 12.0 / 3.0)), " (CALCULATED)"},
      {"4.0 10.0 0.999", 1.0F, " (CALCULATED)"},
      {"4.0 10.0 1.0", 1.0F, " (INPUT)"},
      {"4.0 10.0 20.0", 20.0F, " (INPUT)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    WorkArrayReset();
    stat.fill(0);
    ASSERT_EQ(read(false, 9, std::string(c.card) + "\n"), 0);
    EXPECT_NEAR(reals(706).at(2), c.gamma, 1e-5 * c.gamma);
    // Needed next to the number: with 4.0 and 10.0 a typed 1.0 and the formula both give 1, and
    // only this label tells which one was used.
    EXPECT_TRUE(printed(c.how));
  }
}

TEST_F(SpectrumTest, ChecksFailTheGroupAsNotGiven) {
  struct Case {
    int code;
    std::string_view card;
    int ierr;
    std::string_view message;
  };
  // The return code names the kind of value: -4 gamma, -5 period or peak frequency, -6 wave
  // height, -7 the remaining parameters. Gamma is refused above 20, so 21.0 fails while the 20.0
  // of the test above passes.
  const Case cases[] = {
      {1, "4.0 0.0", -5, "*** ERROR: ILLEGAL VALUE OF AVERAGE WAVE PERIOD (T)"},
      {2, "0.0", -6, "*** ERROR: ILLEGAL VALUE OF SIGNIFICANT WAVE HEIGHT (L)"},
      {3, "0.0", -5, "*** ERROR: ILLEGAL VALUE OF PEAK FREQUENCY (RADIANS/T)"},
      {3, "0.6 / / 21.0", -4, "*** ERROR: ILLEGAL VALUE OF GAMMA (> 20.)"},
      {3, "0.6 / / / 0.0", -7, "*** ERROR: ILLEGAL WAVE SPECTRUM PARAMETERS"},
      {4, "/ 0.0 / 5.0 9.0", -7, "*** ERROR: ILLEGAL WAVE SPECTRUM PARAMETERS"},
      {8, "4.0 -1.0", -5, "*** ERROR: ILLEGAL VALUE OF AVERAGE WAVE PERIOD (T)"},
      {9, "4.0 10.0 25.0", -4, "*** ERROR: ILLEGAL VALUE OF GAMMA (> 20.)"},
      {9, "0.0 10.0", -6, "*** ERROR: ILLEGAL VALUE OF SIGNIFICANT WAVE HEIGHT (L)"},
      {10, "4.0 0.0", -5, "*** ERROR: ILLEGAL VALUE OF PEAK PERIOD (T)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::string(c.card));
    WorkArrayReset();
    stat.fill(0);
    EXPECT_EQ(read(false, c.code, std::string(c.card) + "\n"), c.ierr);
    EXPECT_TRUE(printed(c.message));
    // A failed check leaves the status at 0 and not at -1, so the group counts as missing.
    EXPECT_EQ(st(35), 0);
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
  // Code 9 keeps its words until every check has passed.
  WorkArrayReset();
  EXPECT_EQ(read(false, 9, "4.0 10.0 25.0\n"), -4);
  // Seven zeros, not an empty list: the array has been defined and cleared although the read
  // failed, but 4.0 and 10.0 were not put into it.
  EXPECT_EQ(reals(706), std::vector<float>(7, 0.0F));
}

TEST_F(SpectrumTest, JonswapAndTorsethaugenNeedSecondsAndMetres) {
  struct Case {
    std::string_view time;
    std::string_view length;
    int ierr;
  };
  // Case does not matter in the unit names, and one unsuitable unit, be it time or length, is
  // enough for the refusal.
  const Case cases[] = {{"S     ", "M     ", 0},
                        {"s     ", "m     ", 0},
                        {"SEC   ", "MM    ", 0},
                        {"S     ", "FT    ", -3},
                        {"H     ", "M     ", -3}};
  for (const int code : {9, 10}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(code) + " " + std::string(c.time) + std::string(c.length));
      WorkArrayReset();
      units[0] = std::string(c.time);
      units[1] = std::string(c.length);
      EXPECT_EQ(read(false, code, "4.0 10.0\n"), c.ierr);
      if (c.ierr != 0) {
        EXPECT_TRUE(printed(" IS NOT AVAIL. FOR"));
        // The length unit is printed as it was given, even when the time unit is the one at fault.
        EXPECT_TRUE(printed("    LENGTH UNIT " + std::string(c.length)));
      }
    }
  }
}

// The first card gives the number of frequencies, then one card follows for each. A bad count
// stops the reader at once, while a bad order is found only after the cards are read, so the two
// failures leave different cards current.
TEST_F(SpectrumTest, TabulatedSpectrum) {
  // At least four frequencies, ascending.
  EXPECT_EQ(read(false, 5, "3\n0.2 1.0\n0.4 2.0\n0.6 1.0\n"), -1);
  EXPECT_TRUE(printed("*** ERROR INPUT *** "));
  EXPECT_EQ(current_card(), "0.2 1.0") << "the frequency cards are left to the main loop";
  EXPECT_FALSE(defined(706));

  WorkArrayReset();
  stat.fill(0);
  EXPECT_EQ(read(false, 5, "4\n0.2 1.0\n0.4 2.0\n0.6 1.5\n0.8 0.5\n"), 0);
  EXPECT_EQ(nfreq, 4);
  // Stored as the four frequencies followed by the four ordinates, not as pairs: 2 x 4 = 8 words.
  EXPECT_EQ(reals(706), (std::vector<float>{0.2F, 0.4F, 0.6F, 0.8F, 1.0F, 2.0F, 1.5F, 0.5F}));
  EXPECT_EQ(st(35), 1);

  WorkArrayReset();
  stat.fill(0);
  EXPECT_EQ(read(false, 5, "4\n0.2 1.0\n0.6 2.0\n0.4 1.5\n0.8 0.5\n"), -1);
  EXPECT_EQ(st(35), -1);
  EXPECT_EQ(current_card(), "NEXT GROUP");

  // Only in the first sea state.
  WorkArrayReset();
  // A table of good length is asked for in sea state 2 of 2, so the sea state number is what gets
  // it refused.
  EXPECT_EQ(read(false, 5, "4\n", 2, 2), -1);
  EXPECT_TRUE(printed("*** ERROR INPUT ***, ILLEGAL DATA GROUP GIVEN"));
}

TEST_F(SpectrumTest, SwellOfALaterSeaStateDefinesItsArray) {
  // Sea state 1 without swell; sea state 2 with a swell of code 2.
  EXPECT_EQ(read(true, 2, "1.5\n", 2, 2), 0);
  const std::vector<float> swell = reals(708);
  // Seven words for each of the two sea states. The words of state 2 begin at index 7, and those
  // of state 1, which has no swell, have to read 0.
  ASSERT_EQ(swell.size(), 14U);
  EXPECT_EQ(swell[0], 0.0F);
  EXPECT_EQ(swell[7], 1.5F);
  // No swell: nothing to read, the group is accepted.
  stat.fill(0);
  EXPECT_EQ(read(true, 0, "", 1, 2), 0);
  EXPECT_EQ(st(36), 1);
}

TEST_F(EnvironmentGroupsTest, RegularWaves) {
  struct Case {
    int nregw;
    std::string_view cards;
    int ierr;
    std::string_view message;
  };
  // The waves must be numbered 1, 2, ... in turn. With three waves announced, a 3 in second place
  // is a valid number at the wrong place and the message names the expected 2; with two announced,
  // 3 and 0 lie outside the range and give the other message.
  const Case cases[] = {
      // A negative amplitude is accepted.
      {2, "1 2.0 10.0 0.0\n2 -1.0 8.0 45.0\n", 0, ""},
      {3, "1 2.0 10.0 0.0\n3 1.0 8.0 45.0\n", -1, " EXPECTED :    2"},
      {2, "1 2.0 10.0 0.0\n3 1.0 8.0 45.0\n", -1, " OUT OF ORDER"},
      {2, "1 2.0 10.0 0.0\n0 1.0 8.0 45.0\n", -1, " OUT OF ORDER"},
      {2, "1 2.0 0.0 0.0\n2 1.0 8.0 45.0\n", -1, "    MUST BE POSITIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    stat.fill(0);
    cards("REGULAR WAVE DATA\n" + std::string(c.cards) + "NEXT GROUP\n");
    // Room for three waves of three values. Two are read, so the last three words must stay 0.
    std::vector<float> waves(9, 0.0F);
    int ierr = 0;
    ENVD08(c.nregw, waves, stat, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(st(38), c.ierr == 0 ? 1 : -1);
    if (!c.message.empty()) {
      EXPECT_TRUE(printed(c.message));
    }
    if (c.ierr == 0) {
      EXPECT_EQ(waves, (std::vector<float>{2.0F, 10.0F, 0.0F, -1.0F, 8.0F, 45.0F, 0, 0, 0}));
    }
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

TEST_F(EnvironmentGroupsTest, CurrentStateProfiles) {
  struct Case {
    std::string_view cards;
    int ierr;
    std::string_view message;
  };
  // The largest profile accepted: 30 levels going down in steps of 10, from 0.0 to -290.0.
  const std::string thirty = [] {
    std::string s = "1 30 0\n";
    for (int j = 0; j < 30; ++j) s += std::to_string(-10 * j) + ".0 0.0 1.0\n";
    return s;
  }();
  // Levels must go strictly down, so -10.0 twice is refused. The number of levels may be 2 to 30,
  // and both 1 and 31 fail. The state number must follow the count so far, which is 0 here, so 2
  // is refused where 1 is expected.
  const Case cases[] = {
      // The first level below 0.01: 0 is accepted.
      {"1 2 0\n0.0 0.0 1.0\n-100.0 10.0 0.5\n", 0, ""},
      {thirty, 0, ""},
      {"1 2 0\n0.01 0.0 1.0\n-100.0 10.0 0.5\n", -1, "PREVIOUS Z-COORDINATE :"},
      {"1 2 0\n-10.0 0.0 1.0\n-10.0 10.0 0.5\n", -1, "LAST Z-COORDINATES :"},
      {"1 1 0\n0.0 0.0 1.0\n", -1, "*** ERROR INPUT ***, OUT OF RANGE"},
      {"1 31 0\n0.0 0.0 1.0\n", -1, "*** ERROR INPUT ***, OUT OF RANGE"},
      {"2 2 0\n0.0 0.0 1.0\n-100.0 10.0 0.5\n", -1, " EXPECTED STATE :    1"},
      {"1 2 2\n", -1, "Legal values for LEXT are 0 and 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    stat.fill(0);
    cards("NEW CURRENT STATE\n" + std::string(c.cards) + "NEXT GROUP\n");
    int ncur = 0;
    std::vector<std::int32_t> nlev(1, 0), lext(1, 0), names(30, 0);
    // Three values for each of 30 levels, the full room of one current state whatever number of
    // levels is given.
    std::vector<float> prof(90, 0.0F);
    int ierr = 0;
    ENVD09(ncur, 1, nlev, lext, names, prof, stat, kUnit, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(ncur, 1);
    EXPECT_EQ(st(39), c.ierr == 0 ? 1 : -1);
    if (!c.message.empty()) {
      EXPECT_TRUE(printed(c.message));
    }
    if (c.ierr == 0) {
      EXPECT_EQ(prof[2], 1.0F);
    }
    // The one exception: an undecodable card or a range error leaves the
    // remaining cards to the main loop.
    if (c.message != "*** ERROR INPUT ***, OUT OF RANGE") {
      EXPECT_EQ(current_card(), "NEXT GROUP");
    }
  }
}

TEST_F(EnvironmentGroupsTest, ExternalCurrentModelKeepsItsFileName) {
  // The name has 15 + 90 + 4 = 109 characters, more than 80 columns but within the 30 words of
  // four characters that a state has for it.
  const std::string name = "currents/field_" + std::string(90, 'x') + ".dat";
  cards("NEW CURRENT STATE\n1 0 1\n" + name + "\nNEXT GROUP\n");
  int ncur = 0;
  std::vector<std::int32_t> nlev(1, 0), lext(1, 0), names(30, 0);
  std::vector<float> prof(90, 0.0F);
  int ierr = 0;
  ENVD09(ncur, 1, nlev, lext, names, prof, stat, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(lext[0], 1);
  EXPECT_EQ(nlev[0], 0) << "not tested for an external model";
  std::string unpacked;
  for (const std::int32_t w : names) unpacked += unpack4(w);
  // Compares only the length of the name, since 30 words unpack to 120 characters and the name
  // fills 109 of them.
  EXPECT_EQ(unpacked.substr(0, name.size()), name);
}

TEST_F(EnvironmentGroupsTest, CurrentLinesShareTheCurrentStateCount) {
  // NCUSTA 3: a state of group 39, then a line of two points.
  cards(
      "NEW CURRENT LINE\n2 2\n1 2 100.0 0.0\n0.0 0.0 1.0\n-50.0 0.0 0.5\n"
      "2 2 200.0 50.0\n0.0 90.0 0.8\n-50.0 90.0 0.4\nNEXT GROUP\n");
  // One state is already counted, so the line has to start at state 2 and its two points become
  // states 2 and 3.
  int ncur = 1;
  std::vector<std::int32_t> nlev = {2, 0, 0};
  std::vector<float> points(9, 0.0F), prof(270, 0.0F);
  int ierr = 0;
  ENVD10(ncur, 3, nlev, points, prof, stat, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ncur, 3);
  EXPECT_EQ(nlev, (std::vector<std::int32_t>{2, 2, 2}));
  // Three words per state: main riser line number and position of the point. The first three stay
  // 0 because state 1 did not come from a line.
  EXPECT_EQ(points, (std::vector<float>{0, 0, 0, 2.0F, 100.0F, 0.0F, 2.0F, 200.0F, 50.0F}));
  // State 3 starts at 2 x 90 = 180, and offset 4 is the direction in its second level.
  EXPECT_EQ(prof[180 + 4], 90.0F);
  EXPECT_EQ(st(39), 1);
  EXPECT_EQ(current_card(), "NEXT GROUP");

  struct Case {
    int before;
    std::string_view cards;
    int ierr;
    std::string_view message;
  };
  // The first card gives the first state number and the number of points. With one state counted,
  // "2 3" would reach 1 + 3 = 4 of 3 allowed, and "3 1" skips state 2. With three counted there is
  // no room left for "4 1". In the last case the first point is numbered 2 instead of 1.
  const Case cases[] = {
      {1, "2 3\n", -6, "   ACCUMULATED NUMBER OF CURRENT STATES:    4"},
      {1, "3 1\n", -3, "** ERROR, INCORRECT CURRENT STATE SPECIFIED"},
      {3, "4 1\n", -2, "** ERROR, TOO MANY CURRENTS GIVEN"},
      {0, "1 1\n2 2 0.0 0.0\n", -5, "** ERROR, POINT SPECIFIED IS:    2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    stat.fill(0);
    cards("NEW CURRENT LINE\n" + std::string(c.cards) + "NEXT GROUP\n");
    int n = c.before;
    // The comma expression calls the reader and then yields its return code, so call and check
    // stay in one statement. The extra parentheses keep the macro from taking the comma as the end
    // of its first argument.
    EXPECT_EQ((ENVD10(n, 3, nlev, points, prof, stat, kUnit, ierr), ierr), c.ierr);
    EXPECT_TRUE(printed(c.message));
    EXPECT_EQ(st(39), -1);
    EXPECT_EQ(current_card(), "NEXT GROUP");
  }
}

}  // namespace
}  // namespace tendra::test::environment_groups_test
