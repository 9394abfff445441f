// Error reports and print reports of LANCZ1.
#include <cstdlib>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/lanczos_steps.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

// Prefixes the five-column margin of the message lines. The tables and the blank lines go to
// unit_write directly, because a table's first numeric field brings its own left padding.
void indented(int lpu, const Line& line) {
  unit_write(lpu, "     " + line.str());
}
void indented(int lpu, const char* text) {
  unit_write(lpu, std::string("     ") + text);
}

// The rules above and below are cut to the length of the finished title, so a title with a numeric
// field must be fully built before the call: "LEAVING LANCZ1" gets 14 stars.
void framed_title(int lpu, const std::string& title) {
  const std::string stars(title.size(), '*');
  indented(lpu, stars.c_str());
  indented(lpu, title.c_str());
  indented(lpu, stars.c_str());
}

// Table of Ritz values (or eigenvalues) with their changes and flags.
void value_table(int lpu, std::span<const double> values, std::span<const double> err,
                 std::span<const std::int32_t> flags, int n) {
  // The heading widths 7, 23, 15 and 9 repeat the field widths of the rows below, so a change to
  // one needs the same change to the other. All three spans must hold at least n entries; with n =
  // 0 only the headings appear.
  unit_write(lpu, "");
  unit_write(lpu, Line().X(7).A("COMPUTED", 23).A("RELATIVE", 15).A("ACCEPTED", 9).str());
  unit_write(lpu, Line().X(7).A("EIGENVALUES", 23).A("ERRORS", 15).A("AT STEP", 9).str());
  unit_write(lpu, "");
  // With flags as LANACC leaves them, a nonzero entry is the step at which the value's change
  // first fell below the tolerance, and 0 marks a value that does not meet it now.
  for (int i = 0; i < n; ++i) {
    unit_write(lpu,
               Line().I(i + 1, 7).PE(values[i], 23, 14).PE(err[i], 15, 4).I(flags[i], 9).str());
  }
}

// Maps the internal report code to the public IERR. The order is not monotonic: 21 (factorisation
// of A) gives -3, while 22 (factorisation of B) gives -2. A code without an entry, such as 25,
// falls through to -1, the same value as illegal input.
int ierr_of(int code) {
  if (code == 1) return 1;
  if (code >= 11 && code <= 19) return -1;
  switch (code) {
    case 21:
      return -3;
    case 22:
      return -2;
    case 23:
      return -4;
    case 24:
      return -5;
    case 26:
      return -6;
    case 27:
      return -7;
    case 30:
      return -8;
    case 32:
      return -9;
    default:
      return -1;
  }
}

// Heading for the outcomes with IERR = 1, where results are still returned; the negative codes get
// the library's error heading in LANERR instead.
void warning_head(int lpu) {
  unit_write_empty(lpu, 3);
  unit_write(lpu, " *** WARNING FROM  V E K T A  LIBRARY ROUTINE LANCZ1");
}

// The two lines that compare the eigenvalue count of the factorisations with
// the accepted eigenvalues.
void count_lines(int lpu, int counted, int accepted, double lower, double upper) {
  indented(lpu, Line()
                    .A("THE FACTORIZATIONS COUNT")
                    .I(counted, 5)
                    .A("  EIGENVALUES BETWEEN")
                    .PE(lower, 11, 3)
                    .A("  AND")
                    .PE(upper, 11, 3));
  indented(lpu, Line().A("WHERE").I(accepted, 5).A("  EIGENVALUES WERE ACCEPTED"));
}

}  // namespace

// Overwrites IERR before looking at LPU, so the caller receives the status even when printing is
// off.
void lanczos_count_warning(int COUNTED, int ACCEPTED, double LOWER, double UPPER, int MAXNIV,
                           int LPU, int& IERR) {
  IERR = 1;
  if (LPU <= 0) return;
  warning_head(LPU);
  count_lines(LPU, COUNTED, ACCEPTED, LOWER, UPPER);
  indented(LPU, Line().A("(MAXNIV =").I(MAXNIV, 5).A(" )"));
}

// Prints the same two count lines as the warning above but leaves no status behind: the missing
// eigenvalues are still to be looked for, with NLOCK vectors kept.
void lanczos_restart_report(int COUNTED, int ACCEPTED, double LOWER, double UPPER, int NLOCK,
                            int LPU) {
  if (LPU <= 0) return;
  unit_write(LPU, "");
  count_lines(LPU, COUNTED, ACCEPTED, LOWER, UPPER);
  indented(LPU, Line().A("RESTART WITH").I(NLOCK, 5).A("  LOCKED EIGENVECTORS"));
}

// The meaning of I1 to I3 depends on CODE, and several codes ignore some or all of them, so a
// caller must pass them in the order that the matching case prints.
void LANERR(int CODE, int I1, int I2, int I3, int LPU, int& IERR) {
  IERR = ierr_of(CODE);
  if (LPU <= 0) return;
  if (CODE == 1) {
    warning_head(LPU);
  } else {
    vekta_error_head(LPU, "LANCZ1");
  }
  // Common first line of the input errors; the case below then adds the offending values. Codes 16
  // to 19 have no case and end with this line alone.
  if (CODE >= 11 && CODE <= 19) indented(LPU, "ILLEGAL OR INCONSISTENT INPUT PARAMETERS");
  switch (CODE) {
    case 1:
      // Here I1 is the accepted count, I2 the steps taken and I3 the number asked for.
      indented(LPU, Line().A("ONLY").I(I1, 5).A("  EIGENVALUES ACCEPTED"));
      indented(LPU, Line().A("IN").I(I2, 5).A("  LANCZOS STEPS"));
      indented(LPU, Line().A("(THE REQUESTED NUMBER WAS").I(I3, 5).A("  )"));
      break;
    case 11:
      indented(LPU, Line().A("DIMENSION TOO SMALL ( N =").I(I1, 4).A(" )"));
      break;
    case 12:
      indented(LPU, Line().A("STORAGE CODES :  KSA =").I(I1, 5).X(5).A("KSB =").I(I2, 5));
      break;
    case 13:
      indented(LPU,
               Line().A("KSA =").I(I1, 5).A("  AND  NEVAL =").I(I2, 5).A("  ARE INCONSISTENT"));
      break;
    case 14:
      indented(LPU,
               Line().A("NEVAL =").I(I1, 5).X(5).A("NEVEC =").I(I2, 5).X(5).A("MAXNIV =").I(I3, 5));
      break;
    case 15:
      // One sentence split over two print lines: I1 is the limit passed in, I2 the number of
      // finite eigenvalues it exceeds.
      indented(LPU, Line().A("PARAMETER MAXNIV (=").I(I1, 5).A(" ) EXCEEDS THE NUMBER OF"));
      indented(LPU, Line().A("FINITE EIGENVALUES (=").I(I2, 5).A(" )"));
      break;
    case 21:
      indented(LPU, "ERROR DURING FACTORIZATION OF MATRIX A");
      break;
    case 22:
      indented(LPU, "MATRIX B CANNOT BE FACTORIZED");
      break;
    case 23:
      indented(LPU, "ERROR DURING PREMULTIPLICATION (BY MATRIX H)");
      indented(LPU, Line().A("LANCZOS STEP NO.").I(I1, 5));
      break;
    case 24:
      indented(LPU, Line().A("ERROR DURING REORTHOGONALIZATION OF LANCZOS VECTOR NO.").I(I1, 5));
      break;
    case 26:
      indented(LPU, "ERROR DURING SOLUTION OF SMALL, TRIDIAG. EIGENPROBLEM");
      indented(LPU, Line().A("(OF DIMENSION").I(I1, 4).A(" )"));
      break;
    case 27:
      indented(LPU, Line().A("ERROR DURING RECOVERY OF EIGENVECTOR NO.").I(I1, 5));
      break;
    case 30:
      indented(LPU, Line().A("BREAKDOWN OF ALGORITHM DURING LANCZOS STEP NO.").I(I1, 5));
      indented(LPU, Line().A("( KOUNT =").I(I2, 3).X(5).A("NREP =").I(I3, 3).A(" )"));
      break;
    case 32:
      indented(LPU, Line().A("NO EIGENVALUES ACCEPTED (AFTER").I(I1, 5).A("  LANCZOS STEPS"));
      break;
    // A code without a case still sets IERR and prints its heading, but no detail.
    default:
      break;
  }
}

void LANPRI(std::span<const std::int32_t> MSKY, std::span<const std::int32_t> LOPT, double SHIFT,
            int N, int NEVAL, int NEVEC, int MAXNIV, int LPU) {
  if (LPU <= 0) return;
  const std::string stars(43, '*');
  // A "1" in the first column is the Fortran carriage control for a new page, which is why it is
  // written without the margin.
  unit_write(LPU, "1");
  indented(LPU, stars.c_str());
  unit_write(LPU, "");
  indented(LPU, "PRINT FROM  V E K T A  LIBRARY ROUTINE LANCZ1");
  indented(LPU, "(GENERAL EIGENPROBLEM BY TRUNCATED LANCZOS)");
  unit_write(LPU, "");
  indented(LPU, stars.c_str());
  unit_write_empty(LPU, 2);
  indented(LPU, Line().A("MATRIX DIMENSION  :").I(N, 5));
  // The last entry of MSKY is the length of the skyline, so the quotient is the mean column
  // height, cut to an integer: column heights 1, 2, 3, 3 give MSKY(4) = 9 and print 9 / 4 = 2. The
  // test on N avoids both the division by zero and an index of -1.
  indented(LPU, Line().A("AVERAGE BANDWIDTH :").I(N > 0 ? MSKY[N - 1] / N : 0, 5));
  // The sign of KSB only tells whether B is already factorised, so the form is read from its
  // magnitude; any magnitude other than 1 prints as diagonal.
  indented(LPU, std::abs(LOPT[1]) == 1 ? "FORM OF B-MATRIX  :  SKYLINE"
                                       : "FORM OF B-MATRIX  :  DIAGONAL");
  indented(LPU, Line().A("START VECTOR CODE        :").I(LOPT[2], 5));
  indented(LPU, Line().A("REQUESTED EIGENVALUES    :").I(NEVAL, 5));
  indented(LPU, Line().A("REQUESTED EIGENVECTORS   :").I(NEVEC, 5));
  indented(LPU, Line().A("MAX. NUMBER OF STEPS     :").I(MAXNIV, 5));
  indented(LPU, Line().A("REORTHOGONALIZATION CODE :").I(LOPT[3], 5));
  unit_write(LPU, "");
  indented(LPU, Line().A("SHIFT VALUE              :").PE(SHIFT, 11, 3));
}

// Report of one check of the tridiagonal problem. LEVEL of 2 or more adds the tridiagonal matrix;
// the value table is printed at every level once LPU is positive.
void LANSTP(std::span<const double> ALPHA, std::span<const double> BETA, std::span<const double> MU,
            std::span<const double> ERR, std::span<const std::int32_t> FLAGS, double TOL1, int J,
            int NGOOD, int LEVEL, int LPU) {
  if (LPU <= 0) return;
  unit_write_empty(LPU, 4);
  framed_title(LPU, Line().A("LANCZOS STEP NO.").I(J, 5).str());
  if (LEVEL >= 2) {
    unit_write(LPU, "");
    indented(LPU, "TRIDIAGONAL FORM :");
    unit_write(LPU, "");
    unit_write(LPU, Line().X(7).A("SUBDIAGONAL", 16).A("DIAGONAL", 16).str());
    for (int i = 0; i < J; ++i) {
      // Row i pairs BETA(i) with ALPHA(i), so both spans need J entries.
      unit_write(LPU, Line().I(i + 1, 7).PE(BETA[i], 16, 5).PE(ALPHA[i], 16, 5).str());
    }
  }
  unit_write(LPU, "");
  indented(LPU, Line()
                    .A("NUMBER OF \"GOOD\" EIGENVALUES :")
                    .I(NGOOD, 5)
                    .A("   (TOL =")
                    .PE(TOL1, 11, 3)
                    .A(" )"));
  // Lists all J Ritz values, not just the NGOOD leading ones, so that values still settling can be
  // followed from check to check.
  value_table(LPU, MU, ERR, FLAGS, J);
}

// Closing report, driven by the final LINF and TOL.
void LANEND(std::span<const std::int32_t> LINF, std::span<const double> TOL,
            std::span<const double> EVL, std::span<const double> ERR,
            std::span<const std::int32_t> FLAGS, int LPU) {
  if (LPU <= 0) return;
  // The labels are matched to LINF(1..7) by position alone, so reordering either side would
  // mislabel the counts; LINF(8) is not printed.
  static constexpr const char* kLabels[7] = {
      "NO. OF \"GOOD\" EIGENVALUES             :", "NO. OF ACCEPTABLE EIGENVALUES         :",
      "NO. OF LANCZOS STEPS (VECTORS)        :",   "NO. OF EIGENVALUES SMALLER THAN SHIFT :",
      "NO. OF EIGENVECTORS RETURNED          :",   "NO. OF ZERO ELEMENTS IN DIAG.(B)      :",
      "NO. OF TRIDIAG. EGV.PROBLEMS SOLVED   :"};
  static constexpr const char* kTolerances[3] = {
      "RELATIVE EIGENVALUE TOLERANCE    :", "RELATIVE SINGULARITY TOLERANCE   :",
      "RELATIVE ORTHOGONALITY TOLERANCE :"};
  unit_write_empty(LPU, 4);
  framed_title(LPU, "LEAVING LANCZ1");
  unit_write(LPU, "");
  for (int k = 0; k < 7; ++k) indented(LPU, Line().A(kLabels[k]).I(LINF[k], 5));
  unit_write(LPU, "");
  // A tolerance given as zero or negative appears here as the default that replaced it, since
  // LANCZ1 writes defaults back into TOL.
  for (int k = 0; k < 3; ++k) indented(LPU, Line().A(kTolerances[k]).PE(TOL[k], 11, 3));
  // The length is LINF(3), the vectors held, rather than the accepted count, so the table can also
  // show values that were not accepted; EVL, ERR and FLAGS must reach that far.
  value_table(LPU, EVL, ERR, FLAGS, LINF[2]);
}

}  // namespace tendra
