/*
 * Pins the text that the sparse solver's error reporter writes to a unit, character by character,
 * blank lines and number widths included. SPRERR picks a message from a code and fills it with up
 * to three integers whose meaning changes with the code. Each test runs it under a UnitCapture and
 * compares the captured lines. The two note helpers, which print array lengths, are checked on
 * their own.
 */
#include "linalg/sparse_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::sparse_control_test {
namespace {

constexpr int kUnit = 71;
using Lines = std::vector<std::string>;

// The capture has to exist before SPRERR writes. Each call makes a new one, so the lines returned
// belong to this message alone.
Lines report(int kode, const char* name, int i1, int i2, int i3, int ierr) {
  UnitCapture out(kUnit);
  SPRERR(kode, name, i1, i2, i3, kUnit, ierr);
  return out.lines();
}

// Six lines precede the body of these messages, so the flag is at index 4 and the body starts at
// index 6. The routine name and the flag are fixed here, so with_head() fits only reports for
// SPRFC1 with flag -3.
const Lines kSprHead = {"",
                        "",
                        "",
                        " *** ERROR RETURN FROM  V E K T A / SPR  LIBRARY ROUTINE : SPRFC1",
                        "     WITH ERROR FLAG :   -3",
                        ""};

Lines with_head(Lines body) {
  Lines all = kSprHead;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

TEST(Sprerr, NumberingMessagesNameDofAndNode) {
  const Lines head = {"", "", "", " *** ERROR return from VEKTA library routine SPRSEQ"};
  struct Case {
    int kode, i1, i2, i3;
    Lines body;
  };
  // The integers change roles between codes. Code 1 prints i2 as the dof and i3 as the node and
  // leaves out i1 = 5, while code 2 prints i1 as the dof, i2 as the node and i3 as the number of
  // masters. The heading for these codes has no error flag.
  const Case cases[] = {
      {1,
       5,
       3,
       1017,
       {"     Illegal status code encountered for", "     DOF number   3 of node    1017"}},
      {2,
       4,
       22,
       301,
       {"     DOF number   4 of node      22", "     is coupled to too many (= 301) master DOFs"}},
      {3, 99, 0, 0, {"     Illegal DOF (number      99) is constrained"}},
      {4,
       6,
       8,
       0,
       {"     DOF number   6 of node       8", "     is constrained but not specified (in MSC)"}},
      {5, 2, 0, 0, {"     Control matrix MPMCEQ is in error (corrupt?)"}},
      {6, 1, 7, 0, {"     DOF number   1 of node       7", "     is coupled to a specified DOF"}},
  };
  for (const Case& c : cases) {
    Lines expected = head;
    expected.insert(expected.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(report(c.kode, "SPRSEQ", c.i1, c.i2, c.i3, -1), expected) << c.kode;
  }
  // Code 7 shares the short heading, and the routine named in it comes from the argument.
  EXPECT_EQ(report(7, "SPSPRP", 41, 0, 0, -1),
            (Lines{"", "", "", " *** ERROR return from VEKTA library routine SPSPRP",
                   "     Illegal or inconsistent number of DOFs (=      41)"}));
}

TEST(Sprerr, SprMessagesCarryTheErrorFlag) {
  // Under code 40 the third integer selects the reason: -30 a vanishing pivot, -10 too little real
  // work space, -20 too little room for the factor. The second is the equation in all three.
  EXPECT_EQ(report(40, "SPRFC1", 0, 17, -30, -3),
            with_head({"     ABSOLUTE PIVOT VALUE REDUCED TO SIZE LESS THAN OR EQUAL TO THE "
                       "THRESHOLD VALUE GIVEN BY TOL(1)",
                       "     OCCURED IN EQUATION:          17"}));
  EXPECT_EQ(report(40, "SPRFC1", 0, 1, -10, -3),
            with_head({"     INSUFFICIENT REAL WORKSPACE, CHECK SPR CONTROL STRUCTURES",
                       "     OCCURED IN EQUATION:           1"}));
  EXPECT_EQ(report(40, "SPRFC1", 0, 250, -20, -3),
            with_head({"     INSUFFICIENT SPACE FOR FACTORS, CHECK SPR CONTROL STRUCTURES",
                       "     OCCURED IN EQUATION:         250"}));
  // Under code 57 the second integer is the element and the third the refused NSV. The head is cut
  // off by index because it names another routine and flag than kSprHead.
  Lines nsv = report(57, "SPRADM", 0, 12, -3, -2);
  EXPECT_EQ(nsv[4], "     WITH ERROR FLAG :   -2");
  EXPECT_EQ(
      Lines(nsv.begin() + 6, nsv.end()),
      (Lines{"     INCORRECT VALUE OF ARGUMENT NSV (=    -3)", "     FOR ELEMENT           12"}));
  EXPECT_EQ(report(32, "SPRSAS", 0, 0, 0, -2).back(),
            "     MSICA: NOT GREAT ENOUGH, PROBABLY CAUSED BY CORRUPTED VEKTA CONTROL STRUCTURES");
  EXPECT_EQ(report(30, "SPRFC1", 0, 0, 0, -1).back(),
            "     ERROR FROM PRECEEDING  V E K T A / SPR  ROUTINE IS NOT CLEARED");
  EXPECT_EQ(report(21, "SPRSAS", 0, 0, 0, -4).back(),
            "     INCONSISTENCY IN CONTROL DATA, CHECK MPAR AND MSPAR");
}

TEST(Sprerr, SilentWithoutUnitOrError) {
  // A zero error flag prints nothing, even with a valid unit.
  EXPECT_TRUE(report(40, "SPRFC1", 0, 3, -30, 0).empty());
  UnitCapture out(kUnit);
  // Unit 0 and a negative unit both suppress the message although the flag reports an error.
  SPRERR(40, "SPRFC1", 0, 3, -30, 0, -3);
  SPRERR(40, "SPRFC1", 0, 3, -30, -5, -3);
  EXPECT_TRUE(out.lines().empty());
}

TEST(Sprerr, LengthNotes) {
  UnitCapture out(kUnit);
  spr_note_heading(kUnit, " *** ERROR from SPRDG1");
  spr_note_length(kUnit, "MTREES too small", 12, 40);
  spr_note_length(kUnit, "LDB < NEQ ", 9, 10);
  // Both helpers put a blank line first. The two lengths follow the text in fields of eight
  // characters, so the blank that ends "LDB < NEQ " adds to the padding.
  EXPECT_EQ(out.lines(),
            (Lines{"", " *** ERROR from SPRDG1", "", "MTREES too small      12      40", "",
                   "LDB < NEQ        9      10"}));
}

}  // namespace
}  // namespace tendra::sparse_control_test
