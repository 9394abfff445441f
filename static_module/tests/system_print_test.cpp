// The print of the generated system data: layouts by print switch, the
// segment and component tables and their sub-prints, and the dump listing
// of the array database.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/output/component_tables.h"
#include "static_module/output/segment_tables.h"
#include "static_module/output/system_print.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::system_print_test {
namespace {

// Feeds hand-built arrays straight to the print routines and compares the captured lines with
// expected blocks, without a model database. Tests of the whole print go through SaSystem, whose
// run() passes a small consistent riser to STAPRI. The others call a single sub-print such as
// SEGPRI, COMTAB or SNOPRI with just the arrays it needs. A UnitCapture on this unit has to exist
// before the print call, since the assertions read only what it collected.
constexpr int kPrint = 77;

// The argument `first` is a one-based word number, as in the key lists: 22 with two words fills
// a[21] and a[22], room for eight characters. The array must already reach that far.
void pack_into(std::vector<std::int32_t>& a, int first, std::string_view s, int nwords) {
  pack_text(s, std::span<std::int32_t>(a).subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(nwords)));
}

// An SA riser of one line: a ball-joint connector element (1), segment 1
// (elements 2-3, a linear beam of cross section 11) and segment 2 (element
// 4, a cable with a tabled axial stiffness, cross section 12). Components:
// 1 the ball joint (identifier 7), 2 a drag chain (identifier 3).
struct SaSystem {
  // Row lengths of the per-segment tables: iaseda has 26 words per segment, raseda 40 and icmpsg
  // 3. Segment 2 therefore starts at index 26, 40 and 3, the offsets used by the tests that slice
  // these arrays.
  static constexpr int kNidats = 26, kNrdats = 40, kNcmpsg = 3;
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(100, 0);
  std::vector<float> rkey = std::vector<float>(15, 0.0f);
  std::vector<std::int32_t> iaseda = std::vector<std::int32_t>(2 * kNidats, 0);
  std::vector<float> raseda = std::vector<float>(2 * kNrdats, 0.0f);
  // Stiffness values of both segments, one behind the other. Segment 1 owns words 1 to 4, with the
  // axial value first. Segment 2 owns words 5 to 10: three elongations, then the three forces that
  // belong to them.
  std::vector<float> stfdat{1.0e6f, 2.0e4f, 2.0e4f, 5.0e3f, 0.0f, 0.01f, 0.02f, 0.0f, 1.0e4f, 3.0e4f};
  // One-based start of each segment's stiffness words, with a closing entry one past the end:
  // segment 2 has 11 - 5 = 6 words.
  std::vector<std::int32_t> ipstfd{1, 5, 11};
  // Segment number of each element. The negative entry marks the connector element, which belongs
  // to no segment.
  std::vector<std::int32_t> iasnc{-1, 1, 1, 2};
  // Three words per component, the first being its type: 4 is the ball joint and 16 the drag
  // chain. The matching real records in rnocom are 21 words each.
  std::vector<std::int32_t> inocom{4, 1, 1, 16, 1, 0};
  std::vector<float> rnocom = std::vector<float>(42, 0.0f);
  // Rotation codes of the ball joint about x, y and z: 0 is free, 1 a constant stiffness, 2 fixed.
  std::vector<std::int32_t> iconb{0, 1, 2};
  std::vector<std::int32_t> marigo{1};
  std::vector<std::int32_t> linfem{1, 4};
  std::vector<std::int32_t> idris = std::vector<std::int32_t>(4, 0);
  // The cross-section identifier comes first in each group of three; the third word is the
  // external wrapping identifier, 5 for segment 2.
  std::vector<std::int32_t> icmpsg{11, 0, 0, 12, 0, 5};
  std::vector<std::int32_t> icmpno{7, 3};
  std::vector<float> bounco{-300.0f, 150.0f, 10.0f, 5.0f, 80.0f};
  std::vector<std::int32_t> linars{1, 2};
  std::vector<std::int32_t> mnpc{1, 2, 2, 3, 3, 4, 4, 5};
  // One-based start of each element's nodes in mnpc. Element 3 starts at word 5 and so joins nodes
  // 3 and 4; the last entry, 9, closes element 4.
  std::vector<std::int32_t> mpmnpc{1, 3, 5, 7, 9};
  std::vector<std::int32_t> mpar = std::vector<std::int32_t>(25, 0);

  SaSystem() {
    keypar[0] = 2;  // NSEG
    keypar[1] = kNidats;
    keypar[2] = kNrdats;
    keypar[7] = 2;   // NODCOM
    keypar[8] = 1;   // NCONB
    keypar[14] = 1;  // NTLIN
    keypar[17] = 1;  // SA
    keypar[19] = kNcmpsg;
    keypar[20] = 5;  // NBOUN
    pack_into(keypar, 22, "s", 2);
    pack_into(keypar, 24, "m", 2);
    pack_into(keypar, 26, "Mg", 2);
    pack_into(keypar, 28, "kN", 2);
    pack_into(keypar, 34, "SEA1", 2);
    pack_into(idris, 1, "RISER1", 2);
    rkey[0] = 9.81f;
    rkey[1] = 1.025f;
    rkey[4] = 300.0f;
    rkey[5] = 9.81f;
    mpar[0] = 5;
    // Addresses word k of segment j, both counted from one: seg(2, 12) is iaseda[37].
    auto seg = [&](int j, int k) -> std::int32_t& { return iaseda[static_cast<std::size_t>(kNidats * (j - 1) + k - 1)]; };
    // Word 1 is the segment type, 2 for the beam and 1 for the cable, and words 2 and 3 are the
    // first and last element. Words 11 and 12 name the component at end 1 and end 2, which puts
    // the ball joint before segment 1 and the drag chain behind segment 2.
    seg(1, 1) = 2;
    seg(1, 2) = 2;
    seg(1, 3) = 3;
    seg(1, 4) = 1;
    seg(1, 5) = 1;
    seg(1, 6) = 1;
    seg(1, 11) = 1;
    seg(1, 13) = 1;
    seg(2, 1) = 1;
    seg(2, 2) = 4;
    seg(2, 3) = 4;
    seg(2, 4) = 3;
    seg(2, 12) = 2;
    seg(2, 13) = 1;
    // The segment length is the first word of each raseda row; the topology row adds the two to
    // 150.5.
    raseda[0] = 120.0f;
    raseda[kNrdats] = 30.5f;
    // The drag chain's record starts at index 21 and counts 1, 2, 3 and so on, so a printed value
    // shows which word it was taken from.
    for (int k = 1; k <= 5; ++k) rnocom[static_cast<std::size_t>(21 + k - 1)] = static_cast<float>(k);
    rnocom[18] = 2.0e5f;
    // Rotation stiffness per radian. It equals 180 / pi, so it prints as exactly 1 per degree.
    rnocom[19] = 57.2957763671875f;
  }

  // P is the print switch. The empty arguments are the tables this riser has no entries for, among
  // them springs and contacts.
  void run(int P, int& ierr) {
    const std::vector<std::int32_t> none;
    STAPRI(5, rkey, keypar, iaseda, raseda, stfdat, ipstfd, iasnc, inocom, rnocom, iconb, none, {}, marigo,
           linfem, idris, icmpsg, icmpno, bounco, {}, none, none, none, none, {}, none, {}, none, none, {}, none,
           {}, none, {}, {}, linars, mnpc, mpmnpc, none, mpar, none, none, P, kPrint, ierr);
  }
};

// Compares the opening lines in full, blanks included. The heading is the third line, behind the
// page mark and a rule, and the golden-print helper depends on this when it cuts the print two
// lines before the heading.
TEST(SystemPrint, SummaryHeadingAndUnitsBox) {
  SaSystem s;
  UnitCapture out(kPrint);
  int ierr = 0;
  s.run(1, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  const std::vector<std::string> head{
      "1",
      "       ==========================================================",
      "        **  SUMMARY OF SYSTEM DATA GIVEN AS INPUT TO KAVRIN   ** ",
      "       ==========================================================",
      "",
      "",
      "",
      "       +--------------------------------------------------------+",
      "       !           UNITS USED THROUGHOUT THE ANALYSES           !",
      "       !                                                        !",
      "       !     NAME FOR TIME   :  T = s                           !",
      "       !     NAME FOR LENGTH :  L = m                           !",
      "       !     NAME FOR MASS   :  M = Mg                          !",
      "       !     NAME FOR FORCE  :  F = kN                          !",
      "       !                                                        !",
      "       !     GRAVITATIONAL CONSTANT :                           !",
      "       !     G =  9.810     L/T**2                              !",
      "       !                                                        !",
      "       !     CONSISTENCY ACCELERATION PARAMETER :               !",
      "       !     GCONS =  1.000                                     !",
      "       +--------------------------------------------------------+",
  };
  // Has to stop the test on failure: the slice below would run past the end of a shorter print.
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  EXPECT_TRUE(contains_block(lines, {"   Riser identifier . . . . . . . . . . . . : RISER1  "})) << text(lines);
  EXPECT_TRUE(contains_block(lines, {"   Type of system . . . . . . . . . . . . . : SA    "}));
  EXPECT_TRUE(contains_block(lines, {"   Z-coordinate of lower end (L). . . . . . : -300.0    ",
                                     "   X-coordinate of the upper end (L). . . . :  150.0    "}));
}

// The line begins at element 1, whose entry in iasnc is -1. The first segment number therefore has
// to come from element 2, and the row must still name segments 1 to 2.
TEST(SystemPrint, TopologyRowTakesTheFirstSegmentBehindAConnector) {
  SaSystem s;
  UnitCapture out(kPrint);
  int ierr = 0;
  s.run(1, ierr);
  const auto lines = out.lines();
  // Two segments (the connector element belongs to none); length 120 + 30.5.
  EXPECT_TRUE(contains_block(
      lines, {"   !    1 !  150.5      !      2   !     1     2 !   -   ! MAIN RISER LINE  !",
              "   !      !             !          !             !       !                  ! "}))
      << text(lines);
}

// The size of the switch selects the layout and its sign makes no difference here: 1 prints
// neither part, 2 and 3 print the tables, 5 prints the detailed description. The component heading
// belongs to both layouts, while the environment section is expected at each switch.
TEST(SystemPrint, PrintSwitchSelectsTheSegmentAndComponentParts) {
  struct Case {
    int P;
    bool detailed, tables;
  };
  for (const Case c : {Case{1, false, false}, Case{-1, false, false}, Case{2, false, true},
                       Case{-3, false, true}, Case{5, true, false}, Case{-5, true, false}}) {
    // Each case gets its own system and capture, so no lines of an earlier switch can satisfy a
    // search.
    SaSystem s;
    UnitCapture out(kPrint);
    int ierr = 0;
    s.run(c.P, ierr);
    EXPECT_EQ(ierr, 0) << c.P;
    const std::string t = text(out.lines());
    EXPECT_EQ(t.find("SEGMENT DESCRIPTION") != std::string::npos, c.detailed) << c.P;
    EXPECT_EQ(t.find("   Main FEM-data") != std::string::npos, c.tables) << c.P;
    EXPECT_EQ(t.find("NODAL POINT COMPONENTS") != std::string::npos, c.detailed || c.tables) << c.P;
    EXPECT_NE(t.find("   ENVIRONMENTAL DESCRIPTION"), std::string::npos);
    EXPECT_NE(t.find("   Current identifier . . . . . . . . . . . :   0 NO CURRENT          "), std::string::npos);
  }
}

TEST(SystemPrint, DetailedLayoutDescribesADragChain) {
  SaSystem s;
  UnitCapture out(kPrint);
  int ierr = 0;
  s.run(5, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"       COMPONENT NUMBER . . . . . . . . . . . . :     2",
                                     "       COMPONENT IDENTIFIER . . . . . . . . . . :     3",
                                     "       COMPONENT TYPE . . . . . . . . . . . . . : DRAG CHAIN          "}))
      << text(lines);
  // These are the first two words of the second component record, rnocom[21] and rnocom[22].
  // Reading the record of component 1 instead would print zeros.
  EXPECT_TRUE(contains_block(lines, {"       LENGTH (L) . . . . . . . . . . . . . . . :  1.000    ",
                                     "       WEIGHT IN WATER (F/L) . . . . . . . . . :  2.000    "}));
  // The ball joint sits on the connector element in front of segment 1.
  EXPECT_TRUE(contains_block(lines, {"       FEM ELEMENT NUMBER . . . . . . . . . . . :     1",
                                     "       CONNECTOR NUMBER . . . . . . . . . . . . :     1",
                                     "       (Reference number for possible MURVAL release analysis)"}));
}

TEST(SystemPrint, DetailedLayoutRefusesAnUnknownComponentType) {
  SaSystem s;
  // Index 3 is the type word of the second component, so the print is already under way when the
  // error appears.
  s.inocom[3] = 7;
  UnitCapture out(kPrint);
  int ierr = 0;
  s.run(5, ierr);
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  // Guards the index below, since size() - 2 is unsigned and would wrap round for a print of fewer
  // than two lines.
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[lines.size() - 2], "       *** ERROR ***,WRONG TYPE OF COMPONENT");
  EXPECT_EQ(lines.back(), "       ICOTYP =     7 HAS TO BE :  3, 4 OR 5 ");
  EXPECT_NE(text(lines).find("STAPRI"), std::string::npos);
}

TEST(SegmentPrint, CableSegmentHasNoBendingOrTorsion) {
  SaSystem s;
  UnitCapture out(kPrint);
  // Starts at a nonzero value so that the check for 0 shows that SEGPRI sets the status itself on
  // success.
  int ierr = -4;
  // Passes only segment 2's share of each table. The stiffness slice begins at index 4 because
  // ipstfd gives word 5 as its start, and its six words are the two three-point columns.
  SEGPRI(26, 40, 6, 3, std::span<const std::int32_t>(s.iaseda).subspan(26, 26),
         std::span<const float>(s.raseda).subspan(40, 40), std::span<const float>(s.stfdat).subspan(4, 6),
         std::span<const std::int32_t>(s.icmpsg).subspan(3, 3), kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"       AXIAL STIFFNESS ",
                                     "       AXIAL ELONGATION     AXIAL FORCE",
                                     "            ( )                 (F)    ",
                                     "           0.000               0.000    ",
                                     "          0.1000E-01          0.1000E+05",
                                     "          0.2000E-01          0.3000E+05",
                                     "",
                                     "       BENDING STIFFNESS. . . . . . . . . . . . : NONE",
                                     "       TORSIONAL STIFFNESS (FL**2). . . . . . . : NONE"}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {"       EXTERNAL WRAPPING IDENTIFIER . . . . . . :     5"}));
}

TEST(SegmentPrint, StiffnessOutsideTheStoredFormsPrintsNonLinear) {
  // Bending count 1 with two pressure levels: nothing behind the axial value
  // can be located; the segment holds only its own three words.
  std::vector<std::int32_t> iseda(26, 0);
  // The counts stand in words 4 to 7 of the segment row. The pressure level count of 2 is what
  // takes this segment out of the forms whose bending and torsion words can be found.
  iseda[0] = 2;
  iseda[3] = 1;  // NA
  iseda[4] = 1;  // NT
  iseda[5] = 1;  // NB
  iseda[6] = 2;  // NP
  iseda[12] = 1;
  const std::vector<float> raseda(40, 0.0f), stf{5.0e5f, 1.0f, 2.0f};
  const std::vector<std::int32_t> cmpsg{1, 0, 0};
  UnitCapture out(kPrint);
  int ierr = 0;
  SEGPRI(26, 40, 3, 3, iseda, raseda, stf, cmpsg, kPrint, ierr);
  const auto lines = out.lines();
  // The axial stiffness is the first word and can be printed whatever follows it. The 1.0 and 2.0
  // behind it must not be taken for bending or torsion, so both print as non-linear.
  EXPECT_TRUE(contains_block(lines, {"       AXIAL STIFFNESS (F)  . . . . . . . . . . : 0.5000E+06",
                                     "       BENDING STIFFNESS ",
                                     "       BENDING STIFFNESS. . . . . . . . . . . . : non-linear"}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {"       TORSIONAL STIFFNESS (FL**2). . . . . . . : non-linear"}));
}

TEST(SegmentTables, TorsionOfHysteresisSectionsStandsBehindTheMemoryData) {
  // Axisymmetric section with NB = 2, NP = 0, NH = 1: axial value, then
  // 5 NB + 3 = 13 bending words, then the torsional stiffness.
  std::vector<std::int32_t> iaseda(26, 0);
  iaseda[0] = 2;
  iaseda[1] = 1;
  iaseda[2] = 1;
  iaseda[3] = 1;
  iaseda[4] = 1;
  iaseda[5] = 2;
  iaseda[7] = 1;
  iaseda[12] = 1;
  std::vector<float> stfdat(15, 0.0f);
  stfdat[0] = 1.0e6f;
  // Index 14 follows from 1 axial word and 13 bending words. The remaining bending words are zero,
  // so a wrong offset would show 0 in the torsion column instead of 777.
  stfdat[14] = 777.0f;
  const std::vector<float> raseda(40, 0.0f);
  const std::vector<std::int32_t> ipstfd{1, 16}, iasnc{1}, inocom, linfem{1, 1}, icmpsg{9, 0, 0}, icmpno,
      mnpc{1, 2}, mpmnpc{1, 3};
  UnitCapture out(kPrint);
  // A nonzero start again shows that the routine itself clears the status.
  int ierr = -2;
  SEGTAB(1, 1, 26, 40, 3, mnpc, mpmnpc, iaseda, raseda, stfdat, ipstfd, iasnc, inocom, linfem, icmpsg, icmpno,
         kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"   !   1      1  ! 0.1000E+07 ! non-linear !  777.0     !"})) << text(lines);
  EXPECT_TRUE(contains_block(lines, {"   Cross section Id.    9 ,CRS1"}));
}

// The identifier 1000000000 makes sure that rows come from the identifiers present and not from a
// range counted up to the largest. It is too wide for its column and prints as asterisks, yet
// still sorts last.
TEST(ComponentTables, RowsOnlyForIdentifiersInUse) {
  // Bodies with identifiers 3, 1000000000 and 7 (and a second 7): one row
  // each, in rising order, the first component of an identifier only.
  const std::vector<std::int32_t> inocom{3, 1, 0, 3, 2, 0, 3, 1, 0, 3, 1, 0};
  std::vector<float> rnocom(84, 0.0f);
  // Gives each component its own first value, 1 to 4, so a row reveals its source. The row for
  // identifier 7 must show 3, from the third component; a 4 would mean that the duplicate had
  // replaced it.
  for (int c = 0; c < 4; ++c) rnocom[static_cast<std::size_t>(21 * c)] = static_cast<float>(c + 1);
  const std::vector<std::int32_t> icmpno{3, 1000000000, 7, 7}, none;
  UnitCapture out(kPrint);
  COMTAB(4, 0, 0, inocom, rnocom, none, icmpno, none, {}, kPrint);
  const auto lines = out.lines();
  std::vector<std::string> mass_rows;
  for (const std::string& l : lines) {
    // Keeps lines that begin with the BODY label and drops those that mention GLOBAL or LOCAL,
    // which leaves the mass rows alone for the exact comparison.
    if (l.rfind("   ! BODY", 0) == 0 && l.find("GLOBAL") == std::string::npos &&
        l.find("LOCAL") == std::string::npos) {
      mass_rows.push_back(l);
    }
  }
  const std::vector<std::string> expected{
      "   ! BODY        3   !  1.000      0.000      0.000      !",
      "   ! BODY        7   !  3.000      0.000      0.000      !",
      "   ! BODY    *****   !  2.000      0.000      0.000      !",
  };
  EXPECT_EQ(mass_rows, expected) << text(lines);
}

TEST(ComponentTables, BallJointStiffnessColumns) {
  SaSystem s;
  // Gives each of the three codes to a different axis than the default system does, so the
  // stiffness in word 20 becomes visible under x.
  s.iconb = {1, 0, 2};
  UnitCapture out(kPrint);
  // The counts ask for one component with one ball joint, so the drag chain in the second record
  // is left out.
  COMTAB(1, 1, 0, s.inocom, s.rnocom, s.iconb, s.icmpno, {}, {}, kPrint);
  const auto lines = out.lines();
  // x-rot code 1: the stiffness per degree; y-rot code 0: FREE; z-rot
  // code 2: blank.
  EXPECT_TRUE(contains_block(lines, {"   ! CONB        7        1 !  2.000E+05    1.000E+00   FREE                     !"}))
      << text(lines);
}

TEST(ComponentTables, FlexJointDataAxisByAxis) {
  // Codes x 1, y 3, z -1, yz 0: after the four damping values one linear
  // value for x, then three moments and three angles for y.
  const std::vector<std::int32_t> codes{1, 3, -1};
  std::vector<float> rec(21, 0.0f);
  // Moments come before angles, so the first printed pair joins data[5] = 10 with data[8] = 0.01.
  const std::vector<double> data{0.1, 0.2, 0.3, 0.4, 1000.0, 10.0, 20.0, 30.0, 0.01, 0.02, 0.03};
  UnitCapture out(kPrint);
  COMPRI(5, 2, 3, 21, 11, codes, rec, data, kPrint);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"       ROTATION STIFFNESS CODE ABOUT  X-AXIS . . : CONSTANT STIFFNESS              ",
                                     "       ROTATION STIFFNESS (FL/RAD). . . . . . . .:  1000.    ",
                                     "       ROTATION STIFFNESS CODE ABOUT  Y-AXIS . . : NON LINEAR STIFFNESS            ",
                                     "       ROTATION STIFFNESS ",
                                     "       BENDING MOMENT    ANGULAR DEFORMATION",
                                     "        (FL)              (RAD) ",
                                     "",
                                     "        10.00            0.1000E-01",
                                     "        20.00            0.2000E-01",
                                     "        30.00            0.3000E-01",
                                     "       ROTATION STIFFNESS CODE ABOUT  Z-AXIS . . : FIXED, NO DEFORMATION           "}))
      << text(lines);
}

TEST(SystemPrint, RotationalSpringsPrintPerDegree) {
  SaSystem s;
  s.keypar[17] = 5;  // AR
  s.keypar[66] = 2;  // NSPR
  // Spring 1: linear, dof 5, stiffness 1 per radian. Spring 2: nonlinear,
  // dof 4, pairs (0.1 rad, 5), (0.2 rad, 9).
  const std::vector<std::int32_t> isprin{3, 1, 5, 0, 1, 1, 4, 2, 4, 0, 4, 2};
  const std::vector<double> rsprin{0.0, 0.0, 1.0, 0.0, 0.0, 5.0, 9.0, 0.1, 0.2};
  const std::vector<std::int32_t> none, iarsn{1, 4}, iscode(12, 1), inodst(50, 0);
  std::vector<float> bounco(18, 0.0f);
  UnitCapture out(kPrint);
  int ierr = 0;
  STAPRI(5, s.rkey, s.keypar, s.iaseda, s.raseda, s.stfdat, s.ipstfd, s.iasnc, s.inocom, s.rnocom, s.iconb, none,
         {}, s.marigo, s.linfem, s.idris, s.icmpsg, s.icmpno, bounco, {}, iarsn, iscode, none, none, {}, none, {},
         none, isprin, rsprin, none, {}, none, {}, {}, s.linars, s.mnpc, s.mpmnpc, inodst, s.mpar, none, none, 1,
         kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  // A stiffness of 1 per radian is pi / 180 = 0.01745 per degree.
  EXPECT_TRUE(contains_block(lines, {"      1        3     1     5     0.1745E-01    0.000        0.000    "})) << text(lines);
  // Only the angles are converted: 0.1 rad becomes 5.730 degrees and 0.2 rad becomes 11.46, while
  // the moments 5 and 9 stay as stored.
  EXPECT_TRUE(contains_block(lines, {"      2        4     2     4      0.000        0.000        5.730        5.000    ",
                                     "                                                            11.46        9.000    "}));
  // An AR system lists no line codes.
  EXPECT_NE(text(lines).find(" Fluid ! Comment          !"), std::string::npos);
}

// Two different tables are checked. The final positions list only the supported node without a
// dependent translation, whereas the stress-free positions list all three nodes.
TEST(ComponentTables, SuperNodesOfDependentOrFreeStatusHaveNoFinalPosition) {
  // Super node 1 supported, 2 with a dependent x, 3 free (status 4).
  const std::vector<std::int32_t> iarsn{1, 2, 4};
  // Six codes per super node: 0 is free, 1 fixed and 2 dependent. Node 3 has only fixed codes, so
  // it is its status 4 alone that keeps it out of the final positions.
  const std::vector<std::int32_t> iscode{1, 0, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Nine words per super node. The stress-free X, Y and Z come first and the final position starts
  // at the fourth word, so bounco[3] is the final X of node 1.
  std::vector<float> bounco(27, 0.0f);
  bounco[3] = 5.0f;  // final X of node 1
  bounco[9 + 1] = -7.0f;  // stress-free Y of node 2
  UnitCapture out(kPrint);
  SNOPRI(iarsn, iscode, 3, bounco, {}, 0, 0, kPrint);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"      1    fixed      free     fixed     fixed   dependent   fixed  ",
                                     "      2  dependent   fixed     fixed     fixed     fixed     fixed  ",
                                     "      3    fixed     fixed     fixed     fixed     fixed     fixed  "}))
      << text(lines);
  // Node 1 only: Y free prints dashes, ROT dependent prints dashes.
  EXPECT_TRUE(contains_block(lines, {"   node      X (L)     Y (L)     Z (L)      ROT (DEG)  DIR (DEG)", "",
                                     "      1   5.000         --      0.000         --      0.000    ", "", ""}));
  EXPECT_TRUE(contains_block(lines, {"      1   0.000      0.000      0.000    ",
                                     "      2   0.000     -7.000      0.000    ",
                                     "      3   0.000      0.000      0.000    "}));
}

TEST(ComponentTables, RollerOfInfiniteLength) {
  // One contact type (identifier 21) with one roller of length flag 0 and a
  // two-point force table: forces 10, 20 and compressions 0.1, 0.2.
  const std::vector<std::int32_t> icmpco{21}, ipcnty{1, 1}, icntct{1, 0, 2}, none;
  // The damping is the fifth word and the table follows it, forces first. The print turns the
  // columns round, so 0.1 stands before its force 10.
  const std::vector<float> rcntct{90.0f, 1.0f, 2.0f, 0.0f, 0.5f, 10.0f, 20.0f, 0.1f, 0.2f, 0.0f, 0.0f};
  UnitCapture out(kPrint);
  CONPRI(1, 1, icmpco, ipcnty, rcntct, icntct, 0, {}, none, kPrint);
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"       LENGTH (L) . . . . . . . . . . . . . . . :  INFINITE ",
                                     "       VISCOUS DAMPING (FT/L) . . . . . . . . . :  0.5000    "}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {"           0.1000                10.00    ",
                                     "           0.2000                20.00    "}));
}

TEST(ComponentTables, FloaterBodiesListTheirStiffnessByDegreesOfFreedom) {
  // The name space is state shared by the whole process. It is freed here and again after the
  // print, so the test neither inherits names nor leaves its own behind.
  NSPFRE();
  int ierr = 0;
  NSPINI(1, ierr);
  NSPALC(1, 2, 2, 0, ierr);
  int index = 0;
  NSPADD("FLOAT3  ", index, 1, ierr);
  NSPADD("FLOAT6  ", index, 1, ierr);
  // Eleven words per body, with the number of degrees of freedom in the fourth: 3 for the first
  // body and 6 for the second.
  std::vector<std::int32_t> iqavbo(22, 0);
  iqavbo[3] = 3;
  iqavbo[11 + 3] = 6;
  std::vector<double> tinbod(18, 0.0);
  for (int b = 0; b < 2; ++b) {
    // Writes a 3 by 3 unit matrix for each body at offsets 0, 4 and 8, which makes the printed
    // rotation angles zero.
    for (int k = 0; k < 3; ++k) tinbod[static_cast<std::size_t>(9 * b + 4 * k)] = 1.0;
  }
  // Numbered 1 to 12 to show that each body owns six places, even one with three degrees of
  // freedom. The last Z-rotation must be 12; closely packed data would end at 9.
  std::vector<float> sisik(12);
  for (int k = 0; k < 12; ++k) sisik[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  UnitCapture out(kPrint);
  QAVPRI(iqavbo, tinbod, sisik, 2, kPrint);
  NSPFRE();
  const auto lines = out.lines();
  EXPECT_TRUE(contains_block(lines, {"   Body type . .  . . . . . . . . . . . . . :  3-dof body         "}))
      << text(lines);
  // The first body stops after its third stiffness, and the next body's heading follows at once.
  EXPECT_TRUE(contains_block(lines, {"      Z-translation  . . . . . . . . . . . .:  3.000    ", "", "", "",
                                     "   FLOATER FORCE MODEL IDENTIFICATION"}));
  EXPECT_TRUE(contains_block(lines, {"      X-rotation (DEG) . . . . . . . . . . .:     0.0000"}));
  EXPECT_EQ(lines.back(), "      Z-rotation . . . . . . . . . . . . . .:  12.00    ");
}

TEST(SystemPrint, DetailedLayoutListsEveryElementOfAFlexJoint) {
  // Component 1 a flex joint at end 1 of segment 1 and end 2 of segment 2.
  SaSystem s;
  s.inocom = {5, 2, 1, 16, 1, 0};
  // Word 12 of segment 2, its component at end 2, now names the flex joint in place of the drag
  // chain. The same component thus sits at two places and has to list an element for each.
  s.iaseda[26 + 11] = 1;
  s.keypar[8] = 0;
  s.keypar[9] = 1;  // NCONF2
  const std::vector<std::int32_t> iconf2{1, 0, -1, 0, 0, 1}, none;
  // Four damping values, then the single x stiffness; the free y-axis and the fixed z-axis need no
  // data.
  const std::vector<double> stdaco{0.1, 0.2, 0.3, 0.4, 2500.0};
  UnitCapture out(kPrint);
  int ierr = 0;
  STAPRI(5, s.rkey, s.keypar, s.iaseda, s.raseda, s.stfdat, s.ipstfd, s.iasnc, s.inocom, s.rnocom, none, iconf2,
         stdaco, s.marigo, s.linfem, s.idris, s.icmpsg, s.icmpno, s.bounco, {}, none, none, none, none, {}, none, {},
         none, none, {}, none, {}, none, {}, {}, s.linars, s.mnpc, s.mpmnpc, none, s.mpar, none, none, 5, kPrint,
         ierr);
  EXPECT_EQ(ierr, 0);
  const auto lines = out.lines();
  // Element 1 lies before segment 1, which starts at element 2, and element 5 lies behind segment
  // 2, which ends at element 4.
  EXPECT_TRUE(contains_block(lines, {"       COMPONENT TYPE . . . . . . . . . . . . . : FLEX-JOINT CONNECTOR",
                                     "       FEM ELEMENT NUMBER . . . . . . . . . . . :     1",
                                     "       FEM ELEMENT NUMBER . . . . . . . . . . . :     5", ""}))
      << text(lines);
  EXPECT_TRUE(contains_block(lines, {"       COORDINATE SYSTEM    . . . . . . . . . . : LOCAL                           "}));
  EXPECT_TRUE(contains_block(lines, {"       ROTATION STIFFNESS CODE ABOUT  X-AXIS . . : CONSTANT STIFFNESS              ",
                                     "       ROTATION STIFFNESS (FL/RAD). . . . . . . .:  2500.    ",
                                     "       ROTATION STIFFNESS CODE ABOUT  Y-AXIS . . : FREE, NO MOMENT                 ",
                                     "       ROTATION STIFFNESS CODE ABOUT  Z-AXIS . . : FIXED, NO DEFORMATION           "}));
  // The connector number belongs to the ball-joint description and must not appear for a flex
  // joint.
  EXPECT_EQ(text(lines).find("CONNECTOR NUMBER"), std::string::npos);
}

}  // namespace
}  // namespace tendra::test::system_print_test
