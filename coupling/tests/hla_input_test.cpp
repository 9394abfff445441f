// The group HLA COMMSPEC as decks of cards: the echo under the group's
// heading, line for line, the status that counts the illegal values (or -1
// for an abandoned group), and what HLA_STATE holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"

namespace tendra::test::hla_input_test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kPrint = 65;
// The decks are written around these two numbers: vessel 3 and floater model 2 are one too many,
// and more than 2 + 1 = 3 exported bodies is an illegal count. Changing either constant changes
// the expected statuses.
constexpr int kVessels = 2;
constexpr int kFloaters = 1;

const Lines kHeading = {"", "", "   HLA  COMMUNICATION SPECIFICATION",
                        "   --------------------------------", ""};
// The four connection cards that most decks start with; the card with the counts must follow
// directly.
const std::string kConnection = "localhost\n8989\nfed\nme\n";
const Lines kConnectionEcho = {"   Host name       :  localhost", "   Port            :    8989",
                               "   Federation name :  fed", "   Federate name   :  me"};

// The argument carries the number, right-aligned in six columns, two blanks and then the status. A
// legal count above zero has no status word but keeps the two blanks, as in "     2  ", which
// matters wherever the echo is compared untrimmed.
std::string counts_line(std::string_view label, const std::string& value_and_status) {
  return "   " + std::string(label) + value_and_status;
}
std::string vis(const std::string& v) {
  return counts_line("Option for exporting visualization data:", v);
}
std::string imported(const std::string& v) {
  return counts_line("Number of imported bodies              :", v);
}
std::string forces(const std::string& v) {
  return counts_line("Number of exported forces              :", v);
}
std::string variations(const std::string& v) {
  return counts_line("Number of enabled segment length var.  :", v);
}
std::string exported(const std::string& v) {
  return counts_line("Number of exported bodies              :", v);
}

const std::string kNone = "     0  NONE";

// For a string of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
// is empty.
std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// Resets the reading of the current card first, so that the word comes from its start, and reads
// exactly four characters: "NEXT GROUP" gives "NEXT" and "HLA COMMUNICATION" gives "HLA " with its
// blank. The card is then partly read, so a caller that wants to decode it must call FRDRST again.
std::string current_word() {
  FRDRST();
  std::string w(4, ' ');
  DECC1(w, 4);
  return w;
}

// The reader, the units and HLA_STATE outlive a single test, so they are reset around each one.
// Lists left behind in HLA_STATE would make the next group be abandoned at its first list.
class HlaInput : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    hla_state_reset();
    // The process id in the name keeps test processes that run at the same time from sharing, or
    // removing, each other's file.
    motions_ = std::filesystem::temp_directory_path() /
               ("tendra_hla_motions_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(motions_) << "0.0 1.0 2.0 3.0 4.0 5.0 6.0\n";
  }
  // The units are reset before the file is removed, because a test may end with the motion file
  // still open on unit 57. The error_code form of remove reports a failure without throwing.
  void TearDown() override {
    card_reader_reset();
    units_reset();
    hla_state_reset();
    std::error_code ec;
    std::filesystem::remove(motions_, ec);
  }

  // Reads `deck` (after the identifier card) followed by "NEXT GROUP";
  // the echo, with the status in `ierr`.
  Lines read(const std::string& deck, int& ierr) {
    // The capture is set up before the input, so that it sees whatever the reader prints. NXTCRD
    // then makes the identifier card current, which is where INPHLA is called from.
    UnitCapture out(kPrint);
    CardInput in("HLA COMMUNICATION SPECIFICATION\n" + deck + "NEXT GROUP\n", kPrint);
    NXTCRD();
    ierr = 99;
    INPHLA(kVessels, kFloaters, kPrint, ierr);
    // Has to be taken here, while the card input still exists; once the function returns, the deck
    // is gone.
    next_ = current_word();
    return out.lines();
  }

  std::filesystem::path motions_;
  std::string next_;
};

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(HlaInput, DecksEchoAndCountTheirIllegalValues) {
  struct Case {
    const char* what;
    std::string deck;
    int ierr;
    Lines echo;  // after the heading and the connection lines
  };
  // The status is minus the number of illegal values. In the third deck the count 3 is above 2
  // vessels, vessels 3 and -1 are illegal and so is method 7, which stands on two cards but counts
  // once: -4. Vessel 0 and floater model 0 are legal. In the last deck 2, -1 and -4 are illegal,
  // and the negative counts bring no list, so no cards follow and the status is -3.
  const std::vector<Case> cases = {
      {"card 5 blank: export on, no lists",
       kConnection + "\n",
       0,
       {vis("     1  ON"), imported(kNone), forces(kNone), variations(kNone), exported(kNone)}},
      {"methods -1 then 3: no file",
       kConnection + "0 2\n1 Ship -1\n2 Barge\n",
       0,
       {vis("     0  OFF"), imported("     2  "), forces(kNone), variations(kNone), exported(kNone),
        "", "   Vessel   Body Object", "        1   Ship", "        2   Barge", "",
        "   Vessel motion interpolation method     :     3   3. order polynomial"}},
      {"illegal IVES, NIMPB above NVES, method 7",
       kConnection + "1 3\n3 Ship 7\n0 Barge 1\n-1 Tug 7\n",
       -4,
       {vis("     1  ON"), imported("     3  Illegal value (> NVES)"), forces(kNone),
        variations(kNone), exported(kNone), "", "   Vessel   Body Object",
        "        3   Ship    *** ERROR - illegal IVES ***", "        0   Barge",
        "       -1   Tug    *** ERROR - illegal IVES ***", "",
        "   Vessel motion interpolation method     :     7   *** ERROR INPUT ***"}},
      // A card with the name alone or with nothing keeps the location.
      {"forces keep the previous card's location",
       kConnection + "0 0 4\n3 4 5 -1 Winch/1 $A\n9 8\nhose/2\n\n",
       0,
       {vis("     0  OFF"), imported(kNone), forces("     4  "), variations(kNone), exported(kNone),
        "", "    Line Segment Element     End   External force object",
        "       3       4       5      -1   Winch/1", "       9       8       5      -1   ",
        "       9       8       5      -1   hose/2", "       9       8       5      -1   "}},
      {"variations",
       kConnection + "0 0 0 2\n7 Riser\n-2 Hose\n",
       -1,
       {vis("     0  OFF"), imported(kNone), forces(kNone), variations("     2  "), exported(kNone),
        "", "   Variarion  Object", "        7      Riser",
        "       -2   Hose    *** ERROR - illegal ISEGVA ***"}},
      {"exported bodies: VESSEL, VES, FLOA 0",
       kConnection + "0 0 0 0 3\nVESSEL 1 Hull\nVES 2 Stern\nFLOA 0 F0\n",
       -1,
       {vis("     0  OFF"), imported(kNone), forces(kNone), variations(kNone), exported("     3  "),
        "", "   Type          Number   Body Object", "   Vessel             1   Hull",
        "   *** VES  ***       2   Stern    *** ERROR - illegal TYPE ***",
        "   Floater model      0   F0"}},
      {"bodies above NVES+NSBODY, illegal vessel and floater numbers, a SHIP",
       kConnection + "0 0 0 0 4\nVESS 3 A\nFLOA 2 B\nSHIP 1 C\nVESS 0 D\n",
       -4,
       {vis("     0  OFF"), imported(kNone), forces(kNone), variations(kNone),
        exported("     4  Illegal value (> NVES+NSBODY)"), "",
        "   Type          Number   Body Object",
        "   Vessel             3   A    *** ERROR - illegal IVES ***",
        "   Floater model      2   B    *** ERROR - illegal IVES ***",
        "   *** SHIP ***       1   C    *** ERROR - illegal TYPE ***",
        "   Vessel             0   D"}},
      {"three illegal counts",
       kConnection + "2 -1 0 -4 0\n",
       -3,
       {vis("     2  Illegal value"), imported("    -1  Illegal value"), forces(kNone),
        variations("    -4  Illegal value"), exported(kNone)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test and not per deck, so the lists of the previous deck have
    // to be cleared here.
    hla_state_reset();
    int ierr = 0;
    const Lines echo = read(c.deck, ierr);
    EXPECT_EQ(ierr, c.ierr);
    // This comparison is exact, trailing blanks included, unlike the one for abandoned groups.
    EXPECT_EQ(echo, joined({kHeading, kConnectionEcho, c.echo}));
    // A group read to its end leaves the reader at the next identifier, even when values were
    // illegal. A deck with one card too many or too few would show up here.
    EXPECT_EQ(next_, "NEXT");
  }
}

TEST_F(HlaInput, TheStateHoldsTheCardsAsRead) {
  int ierr = 0;
  // The counts card "1 2 1 1 2" announces two imported bodies, one force, one variation and two
  // exported bodies, in that order. The blank cards are therefore entries of their lists and not
  // separators: one is the second imported body, the other the only variation.
  read("   file://rec/run.ldat  ignored\n-7\nvis-tendra\nmurval\n1 2 1 1 2\n"
       "2 Ship\n\n3 4 5 1\n\nVESSEL 2 Hull\nFLOA 1 Raft\n",
       ierr);
  EXPECT_EQ(ierr, 0);
  const HLA_STATE& s = hla_state();
  // Only the first word of the card is kept, 19 characters padded with blanks to 120, and its
  // slashes do not end the decoding.
  EXPECT_EQ(s.HOSTNM, "file://rec/run.ldat" + std::string(120 - 19, ' '));
  EXPECT_EQ(s.IPORT, -7);
  EXPECT_EQ(trimmed(s.FEDNAM), "vis-tendra");
  EXPECT_EQ(trimmed(s.FDRNAM), "murval");
  EXPECT_TRUE(s.LVISEX);
  // Neither imported body gives a method, so this 3 is the default.
  EXPECT_EQ(s.IVMINT, 3);
  // The lists are optionals that are dereferenced below, which is undefined for an empty one;
  // hence ASSERT and not EXPECT.
  ASSERT_TRUE(s.IMPNAM && s.IMPVES && s.FORNAM && s.IFORCE && s.SEGNAM && s.ISEGVA && s.EXPNAM &&
              s.IEXPB);
  // The second imported body gives no number: it is the card's own.
  EXPECT_EQ(*s.IMPVES, (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(trimmed((*s.IMPNAM)[0]), "Ship");
  EXPECT_EQ((*s.IMPNAM)[1], std::string(120, ' '));
  EXPECT_EQ(*s.IFORCE, (std::vector<std::array<std::int32_t, 6>>{{3, 4, 5, 1, 0, 0}}));
  // The variation's card is blank, so its number is its own position in the list, 1, as with the
  // second imported body.
  EXPECT_EQ(*s.ISEGVA, (std::vector<std::int32_t>{1}));
  // A vessel's body index comes after the floater models'.
  EXPECT_EQ(*s.IEXPB, (std::vector<std::int32_t>{kFloaters + 2, 1}));
  EXPECT_EQ(trimmed((*s.EXPNAM)[1]), "Raft");
}

TEST_F(HlaInput, ANegativeMethodReadsTheMotionFileOnUnit57) {
  int ierr = 0;
  // The first card asks for method 3 and the second for -4. The group holds a single method, and
  // the second card's value stands.
  const Lines echo = read(kConnection + "0 2\n1 Ship 3\n2 Barge -4 " + motions_.string() + "\n",
                          ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(hla_state().IVMINT, -4);
  ASSERT_GT(echo.size(), 19U);
  EXPECT_EQ(echo[19],
            "   Vessel motion interpolation method     :    -4   3. order polynomial with estimate");
  const Lines warning = {" *** WARNING *** ",
                         " *** Vessel motions will be read from file " + motions_.string(),
                         " *** WARNING *** "};
  EXPECT_EQ(Lines(echo.end() - 3, echo.end()), warning);
  EXPECT_EQ(next_, "NEXT");
  std::string line;
  // The file's first line is still there to be read: INPHLA opens the file on unit 57 but takes no
  // line from it.
  EXPECT_EQ(unit_read(57, line), 0);
  EXPECT_EQ(line, "0.0 1.0 2.0 3.0 4.0 5.0 6.0");
}

// Lines without their trailing blanks: the card reader writes its card
// images padded to their columns.
Lines trimmed_lines(const Lines& lines) {
  Lines out;
  for (const std::string& l : lines) out.push_back(trimmed(l));
  return out;
}

// The card reader's report of the card at which the group was abandoned and
// of the cards it skipped.
Lines skipped(const std::string& card, int more) {
  // Gives the report without its last line when no card was skipped after the illegal one.
  Lines l = {"", "", " *** ERROR - THIS CARD IMAGE IS ILLEGAL :", " " + card};
  if (more > 0) {
    // The number is right-aligned in five columns: four blanks and one digit, or three blanks and
    // two digits. From 100 on the padding would no longer fit.
    l.push_back(" THE" + std::string(more < 10 ? 4 : 3, ' ') + std::to_string(more) +
                " CARD IMAGES SUBSEQUENT TO THIS ARE SKIPPED");
  }
  return l;
}

// Abandoned groups: the status -1, the echo up to the failure followed by
// the card reader's reports, the next identifier current, and the lists
// read before the failure kept.
TEST_F(HlaInput, AbandonedGroupsReturnMinusOneAtTheNextIdentifier) {
  struct Case {
    const char* what;
    std::string deck;
    Lines echo;  // after the heading and the connection lines
    // Runs after the deck has been read and before the next reset, so it can look at what
    // HLA_STATE still holds.
    std::function<void()> after;
  };
  const std::string motions = motions_.string();
  // The first deck has three illegal counts, yet returns -1 and not -3: abandoning the group
  // replaces the count. Its list of exported names exists but is empty, since the list is made
  // before its first card is decoded. In the last deck one illegal vessel would give -1 anyway, so
  // there it is the reader's report of the skipped card that shows the group was abandoned.
  const std::vector<Case> cases = {
      {"an undecodable card after three illegal values",
       kConnection + "2 -1 0 -1 1\nVESS x Ship\n7 more\n",
       joined({{vis("     2  Illegal value"), imported("    -1  Illegal value"), forces(kNone),
                variations("    -1  Illegal value"), exported("     1"), "",
                "   Type          Number   Body Object", "",
                "  *** ERROR IN FREAD *** ILLEGAL CHARACTER", " VESS x Ship", "      *", ""},
               skipped("VESS x Ship", 1)}),
       [] {
         EXPECT_TRUE(hla_state().EXPNAM.has_value());
         EXPECT_EQ(hla_state().EXPNAM->size(), 0U);
       }},
      {"a missing motion file", kConnection + "0 1\n1 Ship -1 no_such_motions.txt\n",
       joined({{vis("     0  OFF"), imported("     1"), forces(kNone), variations(kNone),
                exported(kNone), "", "   Vessel   Body Object", "        1   Ship", "",
                "   Vessel motion interpolation method     :    -1   Linear interpolation", "", "",
                "", " *** ERROR DURING OPENING OF FILE UNIT   57",
                "     ERROR CODE =    2  (SYSTEM PARAMETER)"},
               skipped("1 Ship -1 no_such_motions.txt", 0)}),
       [] { EXPECT_EQ(hla_state().IMPNAM->size(), 1U); }},
      // The file opens, and is listed, but the group is in error already.
      {"a negative method after an illegal value",
       kConnection + "0 1 0 0 0\n5 Ship -1 " + motions + "\n",
       joined({{vis("     0  OFF"),
                imported("     1"),
                forces(kNone),
                variations(kNone),
                exported(kNone),
                "",
                "   Vessel   Body Object",
                "        5   Ship    *** ERROR - illegal IVES ***",
                "",
                "   Vessel motion interpolation method     :    -1   Linear interpolation",
                "",
                "",
                "",
                "     FILE  " + motions,
                "     IS OPENED ON UNIT NO.  57",
                "     FILE CHARACTERISTICS :",
                "          STATUS =OLD",
                "          ACCESS =SEQUENTIAL",
                "          FORM   =FORMATTED",
                "          LENGTH =    0 WORDS/BYTES PER RECORD (SECTOR)",
                "          BLANK  =NULL"},
               skipped("5 Ship -1 " + motions, 0)}),
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hla_state_reset();
    int ierr = 0;
    const Lines echo = read(c.deck, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(next_, "NEXT");
    // Both sides are trimmed, so the counts in these decks can be written without the two blanks
    // that follow a legal number.
    EXPECT_EQ(trimmed_lines(echo), trimmed_lines(joined({kHeading, kConnectionEcho, c.echo})));
    c.after();
  }
}

TEST_F(HlaInput, TheEndOfTheInputAbandonsTheGroup) {
  UnitCapture out(kPrint);
  // The deck is set up by hand because read() would append "NEXT GROUP". Two forces are announced
  // and one card is given, so the input ends while the second is wanted.
  CardInput in("HLA COMMUNICATION SPECIFICATION\n" + kConnection + "0 0 2\n1 1 1 1 F\n", kPrint);
  NXTCRD();
  int ierr = 0;
  INPHLA(kVessels, kFloaters, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(FRDEOF());
  const Lines end_of_file = {"", "", " *** WARNING FROM FREAD - END OF FILE",
                             "     NO DECODING OF THIS CARD IMAGE"};
  // The end-of-file warning is expected twice: once for the missing force card, and again after
  // the report, when the reader looks for the next identifier. The card reported as illegal is
  // empty, as there was none to read.
  EXPECT_EQ(trimmed_lines(out.lines()),
            trimmed_lines(joined(
                {kHeading,
                 kConnectionEcho,
                 {vis("     0  OFF"), imported(kNone), forces("     2"), variations(kNone),
                  exported(kNone), "", "    Line Segment Element     End   External force object",
                  "       1       1       1       1   F"},
                 end_of_file,
                 skipped("", 0),
                 end_of_file})));
}

// The group given twice in one input: the second finds the lists of the
// first still held and is abandoned at its first list, before that list's
// cards, which the reader then skips with the rest of the group.
TEST_F(HlaInput, ASecondGroupInTheSameInputIsAbandoned) {
  int ierr = 0;
  UnitCapture out(kPrint);
  // Both groups share one input and HLA_STATE is not reset between them, which read() in a loop
  // with resets could not show.
  CardInput in("HLA COMMUNICATION SPECIFICATION\n" + kConnection +
                   "0 1\n1 Ship 3\nHLA COMMUNICATION SPECIFICATION\n" + kConnection +
                   "0 1 1\n2 Tug 3\n1 1 1 1 F\nNEXT GROUP\n",
               kPrint);
  NXTCRD();
  INPHLA(kVessels, kFloaters, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(current_word(), "HLA ");
  // current_word has already read the first four characters of the identifier card, so the card is
  // reset before INPHLA starts on it.
  FRDRST();
  INPHLA(kVessels, kFloaters, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(current_word(), "NEXT");
  const Lines first = {vis("     0  OFF"),
                       imported("     1"),
                       forces(kNone),
                       variations(kNone),
                       exported(kNone),
                       "",
                       "   Vessel   Body Object",
                       "        1   Ship",
                       "",
                       "   Vessel motion interpolation method     :     3   3. order polynomial"};
  // The second echo stops after the heading of its first table, with no line for Tug. The last
  // card read is then the counts card "0 1 1", so that is the one reported as illegal, and the two
  // list cards after it are the ones skipped.
  const Lines second = {vis("     0  OFF"),       imported("     1"), forces("     1"),
                        variations(kNone),        exported(kNone),    "",
                        "   Vessel   Body Object"};
  EXPECT_EQ(trimmed_lines(out.lines()),
            trimmed_lines(joined({kHeading, kConnectionEcho, first, kHeading, kConnectionEcho,
                                  second, skipped("0 1 1", 2)})));
  const HLA_STATE& s = hla_state();
  // The first group's list must survive unchanged: Ship on vessel 1, with nothing of Tug on vessel
  // 2.
  ASSERT_TRUE(s.IMPNAM.has_value() && s.IMPVES.has_value());
  EXPECT_EQ(trimmed((*s.IMPNAM)[0]), "Ship");
  EXPECT_EQ(*s.IMPVES, (std::vector<std::int32_t>{1}));
  // The first group announced no forces and so made no such list, and the second was abandoned
  // before it reached its own.
  EXPECT_FALSE(s.FORNAM.has_value());
}

}  // namespace
}  // namespace tendra::test::hla_input_test
