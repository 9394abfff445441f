// The readers of the control, work-array, eigenvalue and print groups: the
// values stored, the remarks and the status of each edge case.
#include <gtest/gtest.h>

#include <string>

#include "viv_module/input/group_readers.h"
#include "viv_module/tests/viv_reader_fixture.h"

namespace tendra::test::control_groups_test {
namespace {

// REIGPA reads two groups, chosen by its first argument: 1 for the analysis parameters, 2 for the
// print options. The two lambdas fix that argument and put the table first, to match the signature
// viv_read expects. The other readers tested here already have it and are passed directly.
const VivReader kEigen = [](VIV_GROUP_TABLE& t, int& w, int u, int& e) { REIGPA(1, t, w, u, e); };
const VivReader kEigenPrint = [](VIV_GROUP_TABLE& t, int& w, int u, int& e) {
  REIGPA(2, t, w, u, e);
};

TEST(EigenvalueParameters, DefaultsRemarksAndRefusals) {
  struct Case {
    std::string what, cards;
    int ierr;
    bool stored;
    int eigenvalues, eigenvectors, ksr, maxit, maxniv;
    std::string remark;
  };
  // On the second card the fourth item is KSR, the fifth MAXIT and the eighth MAXNIV; a blank card
  // takes the defaults. The MAXNIV defaults expected here fit 2 * eigenvalues + 8: 20 gives 48, 10
  // gives 28 and 0 gives 8. A given 40 stands, and so does a negative MAXIT. Negative counts are
  // corrected with a warning and status 0, while a wrong KSR is refused.
  const Case cases[] = {
      {"only the number 20 and an empty second card", "EIGE ANAL PARA\n20\n\nEND\n", 0, true, 20,
       10, 1, 5, 48, "Random start vector"},
      {"KSR -2", "EIGE ANAL PARA\n10 10\n0 0 0 -2 5 0 0 0\nEND\n", 0, true, 10, 10, -2, 5, 28,
       "DIAG(M) as start vector"},
      {"KSR 3 and a given MAXNIV", "EIGE ANAL PARA\n6 4\n0 0 0 3 -2 0 0 40\nEND\n", 0, true, 6, 4,
       3, -2, 40, "Two-pass loop applied"},
      {"negative counts become 0", "EIGE ANAL PARA\n-3 -1\n\nEND\n", 0, true, 0, 0, 1, 5, 8,
       "** WARNING : Modified input **"},
      {"KSR 4 is refused and nothing stored", "EIGE ANAL PARA\n12 12\n0 0 0 4 5 0 0 0\nEND\n", -1,
       false, 0, 0, 0, 0, 0, "** ERROR INPUT **"},
      {"an undecodable item", "EIGE ANAL PARA\n1x 10\n\nEND\n", -1, false, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VIV_GROUP_TABLE t = fresh_viv_table();
    const VivRead r = viv_read(t, kEigen, c.cards);
    EXPECT_EQ(r.ierr, c.ierr);
    // Holds after a refusal too: the reader must leave the input at the card after its own group,
    // so that reading can go on.
    EXPECT_EQ(r.next, "END ");
    EXPECT_EQ(t.eigen.given, c.stored);
    EXPECT_EQ(t.eigen.eigenvalues, c.eigenvalues);
    EXPECT_EQ(t.eigen.eigenvectors, c.eigenvectors);
    EXPECT_EQ(t.eigen.KSR, c.ksr);
    EXPECT_EQ(t.eigen.MAXIT, c.maxit);
    EXPECT_EQ(t.eigen.MAXNIV, c.maxniv);
    // The undecodable item has no remark of its own, so just its status and the empty table are
    // checked.
    if (!c.remark.empty()) {
      EXPECT_TRUE(viv_printed(r.lines, c.remark));
    }
  }
}

TEST(EigenvalueParameters, EchoLinesCarryTheirRemarkInThirtyColumns) {
  VIV_GROUP_TABLE t = fresh_viv_table();
  // The single number on the first card leaves KSR and MAXNIV to their defaults, one with a remark
  // and one without. The line without a remark is filled with blanks to the same width.
  const VivRead r = viv_read(t, kEigen, "EIGE ANAL PARA\n20\n\nEND\n");
  EXPECT_EQ(
      viv_line(r.lines, "KSR "),
      "     KSR     - Storage code for R ..........:        1  Random start vector           ");
  EXPECT_EQ(
      viv_line(r.lines, "MAXNIV"),
      "     MAXNIV  - Max. no. of LANCZOS vectors .:       48                                ");
  EXPECT_EQ(r.lines[2], "   EIGENVALUE ANALYSIS PARAMETERS");
  EXPECT_EQ(r.lines[3], "   ------------------------------");
}

TEST(EigenvaluePrintOptions, LimitsToTheCalculatedNumbersAndNeedsGroupThree) {
  struct Case {
    std::string what, cards;
    int ierr, eigenvalues, eigenvectors;
    std::string remark;
    int warnings;
  };
  // The limits are the 10 eigenvalues and 10 eigenvectors read into the same table first. Above
  // them a number is cut to 10 and below 0 it is raised to 0, each with one warning. An
  // eigenvector count of 0 is valid input and gives no warning.
  const Case cases[] = {
      {"15 eigenvalues of 10", "EIGE PRIN OPTI\n15 3\nEND\n", 0, 10, 3,
       "** WARNING : Modified input **", 1},
      {"eigenvectors 0", "EIGE PRIN OPTI\n2 0\nEND\n", 0, 2, 0, " All response freq.", 0},
      {"eigenvectors above those calculated", "EIGE PRIN OPTI\n2 11\nEND\n", 0, 2, 10,
       "** WARNING : Modified input **", 1},
      {"eigenvectors below 0", "EIGE PRIN OPTI\n2 -4\nEND\n", 0, 2, 0,
       "** WARNING : Modified input **", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VIV_GROUP_TABLE t = fresh_viv_table();
    viv_read(t, kEigen, "EIGE ANAL PARA\n10 10\n\nEND\n");
    const VivRead r = viv_read(t, kEigenPrint, c.cards);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.next, "END ");
    EXPECT_TRUE(t.eigen_print.given);
    EXPECT_EQ(t.eigen_print.eigenvalues, c.eigenvalues);
    EXPECT_EQ(t.eigen_print.eigenvectors, c.eigenvectors);
    EXPECT_TRUE(viv_printed(r.lines, c.remark));
    EXPECT_EQ(r.warnings, c.warnings);
  }
  // A fresh table has no analysis parameters, so the print group is refused, yet its cards are
  // still consumed.
  VIV_GROUP_TABLE t = fresh_viv_table();
  const VivRead before = viv_read(t, kEigenPrint, "EIGE PRIN OPTI\n2 2\nEND\n");
  EXPECT_EQ(before.ierr, -1);
  EXPECT_FALSE(t.eigen_print.given);
  EXPECT_TRUE(viv_printed(before.lines, "must be given prior to this data group !"));
  EXPECT_EQ(before.next, "END ");
}

TEST(WorkArrayDimension, SmallValuesStandWithAWarning) {
  struct Case {
    std::string cards;
    int nwiwa, warnings;
  };
  // The value is stored and the status stays 0 even where the warning is printed. A blank card in
  // a fresh table gives 0, which also counts as small.
  const Case cases[] = {
      {"WORK ARRA DIME\n500000\nEND\n", 500000, 1},
      {"WORK ARRA DIME\n\nEND\n", 0, 1},
      {"WORK ARRA DIME\n12000000\nEND\n", 12000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    VIV_GROUP_TABLE t = fresh_viv_table();
    const VivRead r = viv_read(t, GWADIM, c.cards);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(t.work_array.NWIWA, c.nwiwa);
    EXPECT_EQ(r.warnings, c.warnings);
    EXPECT_EQ(viv_printed(r.lines, "an unusually small value!"), c.warnings == 1);
  }
  // A second reading without a value keeps the first one, with the repeat
  // warning.
  VIV_GROUP_TABLE t = fresh_viv_table();
  viv_read(t, GWADIM, "WORK ARRA DIME\n3000000\nEND\n");
  const VivRead again = viv_read(t, GWADIM, "WORK ARRA DIME\n\nEND\n");
  EXPECT_EQ(t.work_array.NWIWA, 3000000);
  EXPECT_TRUE(viv_printed(again.lines, "read previosly. Old data will be replaced by the"));
  // The one warning is for the repeat: 3000000 is not small enough to draw the other.
  EXPECT_EQ(again.warnings, 1);
}

TEST(PrintSwitches, OnlyZeroAndOneAreSwitches) {
  VIV_GROUP_TABLE t = fresh_viv_table();
  // The third switch, IPRDRG, is the wrong one. It is stored as read and the group counts as given
  // although the status is -1, unlike REIGPA, which stores nothing on an error. The three switches
  // set to 1 print their remark.
  const VivRead r = viv_read(t, RVIVPR, "PELT RESU PRIN\n1 0 2 1 1\nEND\n");
  EXPECT_EQ(r.ierr, -1);
  EXPECT_TRUE(t.result_print.given);
  EXPECT_EQ(t.result_print.IPRDRG, 2);
  EXPECT_EQ(t.result_print.IPRSTR, 0);
  EXPECT_EQ(viv_count(r.lines, "** ERROR INPUT **"), 1);
  EXPECT_EQ(viv_count(r.lines, "Print on."), 3);

  // Read into the same table, the blank card puts IPRDRG back to 1 instead of keeping the earlier
  // 2. GWADIM treats a blank repeat the other way and keeps its value.
  const VivRead defaults = viv_read(t, RVIVPR, "PELT RESU PRIN\n\nEND\n");
  EXPECT_EQ(defaults.ierr, 0);
  EXPECT_EQ(t.result_print.IPRDRG, 1);

  const VivRead curvature = viv_read(t, RKVXPR, "PELT RKVX PRIN\n1\nEND\n");
  EXPECT_EQ(curvature.ierr, 0);
  EXPECT_EQ(t.rkvx_print.IPRCRV, 1);
  EXPECT_EQ(viv_line(curvature.lines, "IPRCRV"),
            "     IPRCRV  - Print of local curvature ..............:       1  Print on.            "
            "         ");
}

TEST(ControlInformation, ResponseTypeOtherThanOneOrTwoIsAnError) {
  // Ends without a line break because each tail completes the same card with the water temperature
  // and the response type.
  const std::string head = "PELT CONT INFO\nline one\nline two\nline three\nRIS001 STA001 ENV001 ";
  struct Case {
    std::string tail;
    int ierr, type;
    float temperature;
    std::string text;
  };
  // An empty tail gives 4.0 degrees and type 1. Type 3 is stored and the group marked as given, so
  // a caller has to go by the status and not by the flag.
  const Case cases[] = {
      {"8.5 2\n", 0, 2, 8.5F, "In-line"},
      {"\n", 0, 1, 4.0F, "Cross flow"},
      {"4.0 3\n", -1, 3, 4.0F, "Error input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    VIV_GROUP_TABLE t = fresh_viv_table();
    const VivRead r = viv_read(t, RCONTI, head + c.tail + "END\n");
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_TRUE(t.control.given);
    EXPECT_EQ(t.control.response_type, c.type);
    EXPECT_FLOAT_EQ(t.control.water_temperature, c.temperature);
    EXPECT_EQ(t.control.IDSTA, "STA001");
    // The blank after "two" is part of the check: the text is stored padded beyond the end of the
    // card.
    EXPECT_EQ(t.control.text[1].substr(0, 9), "line two ");
    EXPECT_TRUE(viv_printed(r.lines, c.text));
    EXPECT_EQ(r.next, "END ");
  }
}

}  // namespace
}  // namespace tendra::test::control_groups_test
