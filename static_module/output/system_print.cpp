/*
 * Writes the summary of a riser system's input data to one print unit, section by section, from
 * units and boundary conditions through lines, segments and components to environment and current.
 * The long STAPRI bundles its arrays into one SystemPrint record, which the print steps read with
 * element numbers starting at 1; the short STAPRI fetches the arrays by number from the work array
 * and calls the long one. The steps append to the same unit, so their call order is the order of
 * the printout. Only the segment and nodal component steps can stop it: they return false with
 * IERR at -1, and the later sections are then not written.
 */
#include "static_module/output/system_print.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "environment/current/current_print.h"
#include "static_module/output/component_tables.h"
#include "static_module/output/print_helpers.h"
#include "static_module/output/segment_tables.h"

namespace tendra {

namespace {

using namespace print_helpers;

// One line of the units box: the text padded to the closing "!".
void framed(int unit, std::string_view text) {
  // The 57 text columns and the closing mark make 58, the width of the frame line with its 56
  // dashes between two plus signs. Changing one width without the other breaks the right edge of
  // the box.
  put(unit, ind(7).A(fixed_width(text, 57)).A("!"));
}

// Word numbers start at 1: first = 22 with n = 2 takes the zero-based elements 21 and 22. subspan
// does not check its range, so first must be at least 1 and the span must reach word first + n -
// 1.
std::string text_of(std::span<const std::int32_t> words, int first, int n) {
  return unpack_text(words.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n)));
}

// The arrays and counts the steps of the system-data print share, and the
// label under which a failure is reported.
struct SystemPrint {
  // The long STAPRI fills this record by position, so the fields down to IERR must keep the order
  // of its initialiser list. Many neighbours share an element type, and swapping two of those
  // would still compile.
  int ICMETH;
  std::span<const float> RKEY;
  std::span<const std::int32_t> KEYPAR, IASEDA;
  std::span<const float> RASEDA, STFDAT;
  std::span<const std::int32_t> IPSTFD, IASNC, INOCOM;
  std::span<const float> RNOCOM;
  std::span<const std::int32_t> ICONB, ICONF2;
  std::span<const double> STDACO;
  std::span<const std::int32_t> MARIGO, LINFEM, IDRIS, ICMPSG, ICMPNO;
  std::span<const float> BOUNCO;
  std::span<const double> VESDAT;
  std::span<const std::int32_t> IARSN, ISCODE, ICMPCO, IPCNTY;
  std::span<const float> RCNTCT;
  std::span<const std::int32_t> ICNTCT;
  std::span<const float> TENSIO;
  std::span<const std::int32_t> ICMPTN, ISPRIN;
  std::span<const double> RSPRIN;
  std::span<const std::int32_t> IAKCLI;
  std::span<const float> RAKCLI;
  std::span<const std::int32_t> IQAVBO;
  std::span<const double> TINBOD;
  std::span<const float> SISIK;
  std::span<const std::int32_t> LINARS, MNPC, MPMNPC, INODST, MPAR, MRLTAB, MRLELS;
  int u;       // print unit
  // Refers to the caller's variable, so a step that fails sets the caller's error code directly.
  int& IERR;
  // print_segments raises this to 2000 for the detailed layout, and the component step to 3000 or
  // 4000. Nothing sets it back, so a failure is reported under the last stage reached.
  int label = 1000;

  int key(int k) const { return at(KEYPAR, k); }
  float rkey(int k) const { return at(RKEY, k); }
  int nidats() const { return key(2); }
  int nrdats() const { return key(3); }
  int ntlin() const { return key(15); }
  int iatyps() const { return key(18); }
  int ncmpsg() const { return key(20); }
  // Type 5 is the AR entry of the type table in print_riser_system. The spring and the kill and
  // choke sections are printed for this type only, and the topology table changes its last column
  // for it.
  bool ar() const { return iatyps() == 5; }
  // Word k of segment j's integer and real records.
  int iw(int j, int k) const { return at(IASEDA, static_cast<std::int64_t>(nidats()) * (j - 1) + k); }
  // Segment records lie end to end, so with 40 reals per segment word 5 of segment 3 is element 40
  // * 2 + 5 = 85. The product is formed in 64 bits so that a large model does not overflow an int.
  float rw(int j, int k) const { return at(RASEDA, static_cast<std::int64_t>(nrdats()) * (j - 1) + k); }
  void gline(int n, std::string_view label_text, double v) const {
    put(u, ind(n).A(label_text).G(v, 10, 4));
  }
  // The 16-character text of line L's line code.
  std::string_view code_text(int L) const {
    // Each text is padded to 16 characters because the topology table puts its right border
    // directly after it.
    static constexpr std::string_view kCodes[6] = {"MAIN RISER LINE ", "FREE END BRANCH ",
                                                    "FIXED END BRANCH", "CONNECTING LINE ",
                                                    "SUPPORT COLUMN  ", "                "};
    const int c = at(MARIGO, L);
    // Code 3 gives FIXED END BRANCH. Code 6 and codes outside 1 to 6 give the blank entry, so an
    // unexpected code cannot index outside the table.
    return c >= 1 && c <= 6 ? kCodes[c - 1] : kCodes[5];
  }
  // Ends the print with IERR = -1, reported under the current label; false.
  bool fail() {
    // Set before the call because ERRRTN is given IERR as an argument. Returning false lets a step
    // end with "return s.fail()".
    IERR = -1;
    ERRRTN("STAPRI", label, u, IERR);
    return false;
  }
};

// Page mark, summary heading and the box of units and gravity.
void print_summary_heading(const SystemPrint& s) {
  const int u = s.u;
  // A "1" in the first column is the Fortran carriage-control character for a new page.
  put(u, "1");
  put(u, ind(7).A(std::string(58, '=')));
  put(u, ind(7).A(" **  SUMMARY OF SYSTEM DATA GIVEN AS INPUT TO KAVRIN   ** "));
  put(u, ind(7).A(std::string(58, '=')));
  blank(u, 3);
  const std::string frame = "+" + std::string(56, '-') + "+";
  put(u, ind(7).A(frame));
  framed(u, "!           UNITS USED THROUGHOUT THE ANALYSES");
  framed(u, "!");
  // The four unit names take two packed words each, in KEYPAR words 22 to 29.
  framed(u, "!     NAME FOR TIME   :  T = " + text_of(s.KEYPAR, 22, 2));
  framed(u, "!     NAME FOR LENGTH :  L = " + text_of(s.KEYPAR, 24, 2));
  framed(u, "!     NAME FOR MASS   :  M = " + text_of(s.KEYPAR, 26, 2));
  framed(u, "!     NAME FOR FORCE  :  F = " + text_of(s.KEYPAR, 28, 2));
  framed(u, "!");
  framed(u, "!     GRAVITATIONAL CONSTANT :");
  framed(u, Line().A("!     G = ").G(s.rkey(1), 10, 4).A(" L/T**2").str());
  framed(u, "!");
  framed(u, "!     CONSISTENCY ACCELERATION PARAMETER :");
  // This value is not stored as such but derived as real parameter 1 divided by parameter 6, so
  // parameter 6 must be nonzero for a finite result.
  framed(u, Line().A("!     GCONS = ").G(s.rkey(1) / s.rkey(6), 10, 4).str());
  put(u, ind(7).A(frame));
}

// Riser identifier, system type and, for SB and AR systems, the seafloor.
void print_riser_system(const SystemPrint& s) {
  const int u = s.u;
  const int IATYPS = s.iatyps(), IBTANG = s.key(38);
  blank(u, 3);
  underlined(u, 3, "RISER SYSTEM DESCRIPTION");
  blank(u);
  put(u, ind(3).A("Riser identifier . . . . . . . . . . . . : ").A(text_of(s.IDRIS, 1, 2), 8));
  blank(u, 2);
  underlined(u, 3, "SINGLE RISER SYSTEM");
  blank(u);
  static constexpr std::string_view kTypes[5] = {"SA    ", "SB    ", "SC    ", "SD    ", "AR    "};
  // A type code outside 1 to 5 prints as blanks instead of indexing past the table.
  put(u, ind(3).A("Type of system . . . . . . . . . . . . . : ")
             .A(IATYPS >= 1 && IATYPS <= 5 ? kTypes[IATYPS - 1] : "      "));
  if (IATYPS != 2 && IATYPS != 5) return;
  // The option number is always printed beside this text, so a value other than 0, 1 and -1 still
  // shows although its text is blank.
  std::string_view t = IBTANG == 0                      ? " NO TANGENT         "
                       : (IBTANG == 1 || IBTANG == -1) ? " TANGENT            "
                                                        : "                    ";
  put(u, ind(3).A("Bottom tangent option. . . . . . . . . . : ").I(IBTANG, 2).A(t));
  if (IBTANG == 1 || IBTANG == -1) {
    // The parameters are not in consecutive order: vertical stiffness is word 4, the seafloor
    // level word 7, and the axial and lateral values words 8 to 11.
    s.gline(3, "Vertical stiffness for seafloor (F/L**2) : ", s.rkey(4));
    s.gline(3, "Axial    stiffness for seafloor (F/L**2) : ", s.rkey(8));
    s.gline(3, "Lateral  stiffness for seafloor (F/L**2) : ", s.rkey(9));
    s.gline(3, "Axial    friction  for seafloor ( - )  . : ", s.rkey(10));
    s.gline(3, "Lateral  friction  for seafloor ( - )  . : ", s.rkey(11));
    s.gline(3, "Z-coordinate of seafloor (L) . . . . . . : ", s.rkey(7));
  }
  // Damping needs both a switch (KEYPAR word 72 equal to 1, or tangent option -1) and at least one
  // nonzero value. All three lines are then printed, zeros included.
  if ((s.key(72) == 1 || IBTANG == -1) &&
      (s.rkey(12) != 0 || s.rkey(13) != 0 || s.rkey(14) != 0)) {
    s.gline(3, "Vertical damping for seafloor  (FT/L**2) : ", s.rkey(12));
    s.gline(3, "Axial    damping for seafloor  (FT/L**2) : ", s.rkey(13));
    s.gline(3, "Lateral  damping for seafloor  (FT/L**2) : ", s.rkey(14));
  }
}

// Boundary conditions by system type; the super nodes of an AR system.
void print_boundary_conditions(const SystemPrint& s) {
  const int u = s.u;
  const int NBOUN = s.key(21);
  const auto bc_heading = [&](int before) {
    blank(u, before);
    underlined(u, 3, "BOUNDARY CONDITIONS");
    blank(u);
  };
  // Pairs each label with a word of BOUNCO and stops after NBOUN rows, or earlier when either list
  // runs out. With NBOUN = 3 and the five labels of type 1, only the first three values are
  // printed.
  const auto fill = [&](std::initializer_list<std::string_view> labels, std::initializer_list<int> words) {
    auto w = words.begin();
    int n = 0;
    for (std::string_view l : labels) {
      if (n >= NBOUN || w == words.end()) break;
      s.gline(3, l, at(s.BOUNCO, *w));
      ++w;
      ++n;
    }
  };
  const std::initializer_list<std::string_view> kFive = {
      "Z-coordinate of lower end (L). . . . . . : ", "X-coordinate of the upper end (L). . . . : ",
      "Z-coordinate of the upper end (L). . . . : ", "Angle of lower end from vertical (DEG) . : ",
      "Angle of upper end from vertical (DEG) . : "};
  switch (s.iatyps()) {
    case 1:
      bc_heading(2);
      fill(kFive, {1, 2, 3, 4, 5});
      break;
    case 2:
      bc_heading(2);
      // For this type word 2 of BOUNCO holds the anchor's Z-coordinate, so from the second label
      // on the words are shifted by one: label index 1 goes with word 3, index 4 with word 6.
      // Label indices start at 0, words at 1. NBOUN is not consulted here.
      for (auto [l, w] : {std::pair{0, 1}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}) {
        s.gline(3, *(kFive.begin() + l), at(s.BOUNCO, w));
      }
      // The anchor lines appear only when KEYPAR word 37 exceeds 1. BOUNCO word 7 is read only
      // under procedure code 5; for other codes a text takes the place of the X-coordinate.
      if (s.key(37) > 1) {
        s.gline(3, "Z-coordinate of anchor point (L) . . . . : ", at(s.BOUNCO, 2));
        if (s.ICMETH == 5) {
          s.gline(3, "X-coordinate of anchor point (L) . . . . : ", at(s.BOUNCO, 7));
        } else {
          blank(u);
          put(u, "   X-coordinate of anchor point is calculated automatically");
          put(u, "   so that the anchor line is vertical");
          blank(u);
        }
      }
      break;
    case 3:
      bc_heading(2);
      fill({"Z-coordinate of upper end (L). . . . . . : ", "angle of upper end from vertical (DEG) . : "}, {1, 2});
      break;
    case 4:
      bc_heading(0);
      fill({"Z-coordinate of lower end (L). . . . . . : ", "Angle of lower end from vertical (DEG) . : "}, {1, 2});
      break;
    case 5:
      // The AR system is described by its super nodes instead of a fixed set of end values, so
      // SNOPRI does this print and no heading is written here.
      SNOPRI(s.IARSN, s.ISCODE, s.key(19), s.BOUNCO, s.INODST, s.key(74), at(s.MPAR, 1), u);
      break;
    default:
      break;
  }
}

// The global springs of an AR system: a table of the linear ones and one of
// the nonlinear ones, rotational values per degree.
void print_global_springs(const SystemPrint& s) {
  const int u = s.u;
  const int NSPR = s.key(67);
  if (!s.ar() || NSPR <= 0) return;
  // Six words per spring: 1 to 3 are the node, element end and degree of freedom, 5 is where its
  // values start in RSPRIN, and 6 is 1 for a linear spring or the number of curve points for a
  // nonlinear one. Word 5 of spring 3 is element 6 * 2 + 5 = 17.
  const auto sp = [&](int k, int w) { return at(s.ISPRIN, 6LL * (k - 1) + w); };
  bool any_linear = false, any_nonlinear = false;
  for (int k = 1; k <= NSPR; ++k) {
    any_linear = any_linear || sp(k, 6) <= 1;
    any_nonlinear = any_nonlinear || sp(k, 6) >= 2;
  }
  // The constant is pi / 180, applied to the rotational degrees of freedom 4 to 6. Stiffness and
  // damping are multiplied by it, so 1000 per radian prints as 17.45 per degree. The nonlinear
  // table divides displacements by it, which turns radians into degrees.
  const auto factor = [&](int k) {
    const int dof = sp(k, 3);
    return dof >= 4 && dof <= 6 ? 0.017453292384743690 : 1.0;
  };
  const auto ints = [&](Line& ln, int k) {
    ln.X(3).I(k, 4).X(3).I(sp(k, 1), 6).X(4).I(sp(k, 2), 2).X(4).I(sp(k, 3), 2).X(2);
  };
  const std::span<const double> RSPRIN = s.RSPRIN;
  if (any_linear) {
    blank(u, 2);
    underlined(u, 3, "BOUNDARY CONDITIONS: Linear springs to fixed global system");
    blank(u);
    put(u, "   Spring   Global  El.   El.    Stiffness    Damper         A2");
    put(u, "     nr.     node   end   dof                                (-)");
    for (int k = 1; k <= NSPR; ++k) {
      if (sp(k, 6) != 1) continue;
      const std::int64_t p = sp(k, 5);
      const double f = factor(k);
      Line ln;
      ints(ln, k);
      // RSPRIN holds the damper at p, A2 at p + 1 and the stiffness at p + 2, while the columns
      // start with the stiffness. A2 is dimensionless and is therefore not converted.
      ln.X(2).G(f * at(RSPRIN, p + 2), 11, 4).X(2).G(f * at(RSPRIN, p), 11, 4).X(2).G(at(RSPRIN, p + 1), 11, 4);
      put(u, ln);
    }
    blank(u);
    put(u, "   Unit for spring stiffness is (F/L)  or (FL/deg)");
    put(u, "   Unit for damper           is (FT/L) or (FLT/deg)");
  }
  if (any_nonlinear) {
    blank(u, 2);
    underlined(u, 3, "BOUNDARY CONDITIONS: Nonlinear springs to fixed global system");
    blank(u);
    put(u, "   Spring   Global  El.   El.    Damper         A2               Spring");
    put(u, "     nr.     node   end   dof                   (-)         Displ.       Force");
    for (int k = 1; k <= NSPR; ++k) {
      const int n = sp(k, 6);
      if (n < 2) continue;
      const std::int64_t p = sp(k, 5);
      const double f = factor(k);
      Line ln;
      ints(ln, k);
      // For n points RSPRIN holds the damper, A2, then n forces, then n displacements. With p = 11
      // and n = 3 the forces are elements 13 to 15 and the displacements 16 to 18, so the first
      // printed pair is elements 16 and 13.
      ln.X(2).G(f * at(RSPRIN, p), 11, 4).X(2).G(at(RSPRIN, p + 1), 11, 4).X(2)
          .G(at(RSPRIN, p + n + 2) / f, 11, 4).X(2).G(at(RSPRIN, p + 2), 11, 4);
      put(u, ln);
      for (int i = 2; i <= n; ++i) {
        // The 58 blanks cover the 30 columns written by ints and the 28 taken by damper, A2 and
        // gaps, so the remaining pairs line up under the first. Changing a width in the first row
        // means changing this number too.
        put(u, Line().X(58).G(at(RSPRIN, p + n + 1 + i) / f, 11, 4).X(2).G(at(RSPRIN, p + 1 + i), 11, 4));
      }
    }
    blank(u);
    put(u, "   Unit for damper is (FT/L) or (FLT/deg)");
    put(u, "   Nonlinear trans. springs are defined as pairs of (L)   and (F),");
    put(u, "   Nonlinear rot.   springs are defined as pairs of (deg) and (FL)");
  }
}

// The kill and choke lines of an AR system with the riser lines they follow.
void print_kill_choke_lines(const SystemPrint& s) {
  const int u = s.u;
  const int NAKC = s.key(68);
  if (!s.ar() || NAKC <= 0) return;
  blank(u, 2);
  underlined(u, 3, "KILL AND CHOKE LINES");
  blank(u);
  put(u, "   LINE TYPE = 1 :  INTERNAL LINE");
  put(u, "   LINE TYPE = 2 :  EXTERNAL LINE");
  blank(u);
  put(u, "   LINE   OUTER    MASS PER      MASS PER     TENSION   RISER LINES");
  put(u, "   TYPE   DIAM.   UNIT LENGTH   UNIT LENGTH");
  put(u, "                    OF LINE     OF CONTENTS");
  put(u, "           (L)       (M/L)         (M/L)        (F)");
  // Each integer record holds the line type, the number of riser lines followed, and room for one
  // entry per line of the system. With 4 lines a record is 6 words long and the second one starts
  // at element 7.
  const std::int64_t nw = s.ntlin() + 2;
  for (int k = 1; k <= NAKC; ++k) {
    const auto ik = [&](int w) { return at(s.IAKCLI, nw * (k - 1) + w); };
    // Four reals per line, in the column order of the heading: outer diameter, mass of the line,
    // mass of its contents, tension.
    const auto rk = [&](int w) { return at(s.RAKCLI, 4LL * (k - 1) + w); };
    blank(u);
    put(u, Line().X(3).I(ik(1), 3).X(1).G(rk(1), 11, 4).X(1).G(rk(2), 11, 4).X(2).G(rk(3), 11, 4)
               .X(2).G(rk(4), 11, 4).X(1).I(ik(2), 3).A(" LINE(S):"));
    // The riser lines go one to a row. The 60 blanks match the columns before the text "LINE(S):",
    // so the numbers stand beneath it; a count of zero leaves only the row above.
    for (int i = 1; i <= ik(2); ++i) put(u, Line().X(60).I(ik(i + 2), 4));
  }
}

// The topology table: length, segments, super nodes, fluid and line code of
// every line.
void print_line_topology(const SystemPrint& s) {
  const int u = s.u;
  const bool ar = s.ar();
  blank(u, 2);
  underlined(u, 3, "LINE DESCRIPTION");
  blank(u);
  put(u, "   Topology");
  blank(u);
  const std::string rule = "   +------+-------------+----------+-------------+-------+------------------+";
  put(u, rule);
  put(u, std::string("   ! Line ! Line length ! No. of   ! Super       !") +
             (ar ? " Fluid ! Comment          !" : " Fluid ! Line code        !"));
  put(u, "   ! no   !     L       ! segments ! node no     !       !                  !");
  put(u, "   !      !             !          !  end1  end2 !       !                  !");
  put(u, rule);
  for (int L = 1; L <= s.ntlin(); ++L) {
    int j1 = 0, j2 = 0;
    // Gives the first and last global segment number of the line; the segments of a line are
    // therefore consecutive.
    line_segments(s.LINFEM, s.IASNC, L, j1, j2);
    float length = 0.0f;
    // The line length is the sum of real word 1 over the segments: two segments of 100 and 250
    // print as 350.
    for (int j = j1; j <= j2; ++j) length += s.rw(j, 1);
    Line ln;
    ln.A("   !").I(L, 5).A(" ! ").G(length, 10, 4).A("  ! ").I(j2 - j1 + 1, 6).A("   !")
        .I(at(s.LINARS, 2 * L - 1), 6).I(at(s.LINARS, 2 * L), 6).A(" ! ");
    // The fluid is taken from the line's first segment alone. A positive integer word 9 means
    // there is one, and its number is then word 2 of that segment's ICMPSG record; otherwise a
    // dash is printed in the same four columns.
    if (s.iw(j1, 9) > 0) ln.I(at(s.ICMPSG, static_cast<std::int64_t>(s.ncmpsg()) * (j1 - 1) + 2), 4);
    else ln.A("  - ");
    ln.A("  ! ").A(ar ? std::string_view("                ") : s.code_text(L)).A(" !");
    put(u, ln);
    if (!ar) put(u, "   !      !             !          !             !       !                  ! ");
  }
  put(u, rule);
  blank(u);
}

// The elements of each main riser line with their ends, length and inner
// diameter.
void print_main_riser_lines(const SystemPrint& s) {
  const int u = s.u;
  for (int k = 1; k <= s.key(86); ++k) {
    blank(u, 2);
    put(u, Line().X(3).A("Elements in main riser line").I(k, 5).A(":"));
    blank(u);
    put(u, "   Flow el.  Glob. el.  Global node  Global node");
    put(u, "      No.       No.         end 1         end 2        Length   Inner diam.");
    put(u, "   " + std::string(75, '-'));
    int n = 0;
    // MRLTAB has four words per main riser line, and words 3 and 4 are the first and last
    // positions of its elements in MRLELS, both included. If the last is below the first, only the
    // headings appear.
    for (int i = at(s.MRLTAB, 4LL * (k - 1) + 3); i <= at(s.MRLTAB, 4LL * (k - 1) + 4); ++i) {
      // Entries of MRLELS may carry a sign, which is dropped here because the number is used as an
      // index: -12 and 12 both mean element 12.
      const int e = std::abs(at(s.MRLELS, i));
      const int j = at(s.IASNC, e);
      // Integer words 2 and 3 of a segment are its first and last element, so this is the mean
      // element length. A segment length of 120 over elements 11 to 20 gives 12 for each of the
      // ten.
      const float len = s.rw(j, 36) / static_cast<float>(s.iw(j, 3) - s.iw(j, 2) + 1);
      // Solves area = pi * d * d / 4 for the diameter, with the inner area in real word 5. An area
      // of 0.0314159 gives 0.2.
      const float diam = std::sqrt(4.0f * s.rw(j, 5) / 3.1415927f);
      // MPMNPC points to the element's first node in MNPC; the node of end 2 follows directly
      // after it.
      put(u, Line().X(4).I(++n, 5).X(2).I(e, 8).X(6).I(at(s.MNPC, at(s.MPMNPC, e)), 8).X(6)
                 .I(at(s.MNPC, at(s.MPMNPC, e) + 1), 8).X(5).G(len, 12, 4).G(diam, 12, 4));
    }
  }
}

// The segments: one description block per segment in the detailed layout,
// tables otherwise.
bool print_segments(SystemPrint& s, int P) {
  const int u = s.u;
  const int NIDATS = s.nidats(), NRDATS = s.nrdats(), NCMPSG = s.ncmpsg();
  // The sub-prints report into this local status, and IERR changes only when fail() turns a
  // nonzero status into -1.
  int status = 0;
  if (P != 5) {
    SEGTAB(s.ntlin(), s.key(1), NIDATS, NRDATS, NCMPSG, s.MNPC, s.MPMNPC, s.IASEDA, s.RASEDA,
           s.STFDAT, s.IPSTFD, s.IASNC, s.INOCOM, s.LINFEM, s.ICMPSG, s.ICMPNO, u, status);
    return status == 0 || s.fail();
  }
  // Set only for the detailed layout; the table print above reports a failure under the label it
  // found, 1000.
  s.label = 2000;
  blank(u, 2);
  underlined(u, 7, "SEGMENT DESCRIPTION");
  for (int L = 1; L <= s.ntlin(); ++L) {
    int j1 = 0, j2 = 0;
    line_segments(s.LINFEM, s.IASNC, L, j1, j2);
    for (int j = j1; j <= j2; ++j) {
      blank(u, 3);
      underlined(u, 7, "SEGMENT IDENTIFICATION");
      blank(u);
      put(u, ind(7).A("LINE NUMBER. . . . . . . . . . . . . . . : ").I(L, 5));
      put(u, ind(7).A("GLOBAL SEGMENT NUMBER. . . . . . . . . . : ").I(j, 5));
      // Numbering within the line starts at 1: in a line of segments 4 to 6, global segment 5 is
      // local segment 2.
      put(u, ind(7).A("LOCAL SEGMENT NUMBER . . . . . . . . . . : ").I(j - j1 + 1, 5));
      if (!s.ar()) put(u, ind(7).A("LOCATION . . . . . . . . . . . . . . . . : ").A(s.code_text(L)));
      // The stiffness data of segment j runs from its pointer up to the element before the next
      // segment's pointer, so IPSTFD needs one entry more than there are segments. Pointers 7 and
      // 12 give five values, elements 7 to 11.
      const int p = at(s.IPSTFD, j), q = at(s.IPSTFD, j + 1);
      // Without the lower limit of zero, a next pointer below the current one would become a huge
      // unsigned count in the subspan call. The pointer p itself must be at least 1 even when the
      // range is empty.
      const int nstf = std::max(0, q - p);
      // SEGPRI gets slices that hold this segment's records only, so it can count words from 1
      // without knowing the segment number.
      SEGPRI(NIDATS, NRDATS, nstf, NCMPSG,
             s.IASEDA.subspan(static_cast<std::size_t>(NIDATS) * (j - 1), static_cast<std::size_t>(NIDATS)),
             s.RASEDA.subspan(static_cast<std::size_t>(NRDATS) * (j - 1), static_cast<std::size_t>(NRDATS)),
             s.STFDAT.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(nstf)),
             s.ICMPSG.subspan(static_cast<std::size_t>(NCMPSG) * (j - 1), static_cast<std::size_t>(NCMPSG)), u,
             status);
      if (status != 0) return s.fail();
    }
  }
  return true;
}

// The detailed block of nodal component c: its identification, then by type
// the drag-chain data, the body, or the joint with the elements it joins.
// S is where the search for a connector's segment goes on.
bool print_nodal_component(SystemPrint& s, int c, int& S) {
  const int u = s.u;
  const int NSEG = s.key(1);
  // Three words per component: the type, a code passed on to COMPRI, and the component's number in
  // the connector table of its type. Component 4 uses elements 10 to 12.
  const int t = at(s.INOCOM, 3LL * (c - 1) + 1);
  // Tested before anything of the block is printed and before the type indexes kCompTypes, so
  // another type ends the print here.
  if (t != 3 && t != 4 && t != 5 && t != 16) {
    s.IERR = -1;
    ERRRTN("STAPRI", s.label, u, s.IERR);
    blank(u, 3);
    put(u, ind(7).A("*** ERROR ***,WRONG TYPE OF COMPONENT"));
    put(u, ind(7).A("ICOTYP = ").I(t, 5).A(" HAS TO BE :  3, 4 OR 5 "));
    return false;
  }
  blank(u, 3);
  underlined(u, 7, "NODAL POINT COMPONENT IDENTIFICATION");
  blank(u);
  put(u, ind(7).A("COMPONENT NUMBER . . . . . . . . . . . . : ").I(c, 5));
  put(u, ind(7).A("COMPONENT IDENTIFIER . . . . . . . . . . : ").I(at(s.ICMPNO, c), 5));
  static constexpr std::string_view kCompTypes[4] = {"BODY                ", "BALL-JOINT CONNECTOR",
                                                     "FLEX-JOINT CONNECTOR", "DRAG CHAIN          "};
  // Types 3, 4 and 5 map to entries 0, 1 and 2; type 16 does not follow on from them and is given
  // entry 3 explicitly.
  put(u, ind(7).A("COMPONENT TYPE . . . . . . . . . . . . . : ").A(kCompTypes[t == 16 ? 3 : t - 3]));
  // Every component owns 21 reals whatever its type; a drag chain prints just the first five.
  const std::span<const float> rec = s.RNOCOM.subspan(21 * static_cast<std::size_t>(c - 1), 21);
  const int k = at(s.INOCOM, 3LL * (c - 1) + 3);
  const int system = at(s.INOCOM, 3LL * (c - 1) + 2);
  const auto element_line = [&](int e) { put(u, ind(7).A("FEM ELEMENT NUMBER . . . . . . . . . . . : ").I(e, 5)); };
  if (t == 16) {
    // A drag chain: the five values of its table row.
    static constexpr std::string_view kDrag[5] = {
        "LENGTH (L) . . . . . . . . . . . . . . . : ", "WEIGHT IN WATER (F/L) . . . . . . . . . : ",
        "FRICTION COEFFICIENT ( - ) . . . . . . . : ", "CABLE LENGTH (L) . . . . . . . . . . . . : ",
        "CABLE WEIGHT (F/L) . . . . . . . . . . . : "};
    blank(u);
    put(u, ind(7).A("DRAG CHAIN DATA :"));
    blank(u);
    for (int w = 1; w <= 5; ++w) s.gline(7, kDrag[w - 1], at(rec, w));
    return true;
  }
  if (t == 3) {
    s.label = 3000;
    COMPRI(t, system, 3, 21, 0, {}, rec, {}, u);
    return true;
  }
  s.label = 4000;
  if (t == 4) {
    // Finds the first segment from S on that names c at its first end (word 11) or last end (word
    // 12). The joint element lies just outside the segment: for elements 11 to 20 it is 10 at the
    // first end and 21 at the last.
    int g = S;
    for (; g <= NSEG; ++g) {
      if (s.iw(g, 11) == c) {
        element_line(s.iw(g, 2) - 1);
        break;
      }
      if (s.iw(g, 12) == c) {
        element_line(s.iw(g, 3) + 1);
        break;
      }
    }
    // The next search resumes at this same segment if c sits at its first end, because another
    // joint may sit at its last end, and one segment further if c sits at the last end. Without a
    // match the position moves past the last segment.
    S = g > NSEG ? NSEG + 1 : s.iw(g, 12) == c ? g + 1 : g;
    put(u, ind(7).A("CONNECTOR NUMBER . . . . . . . . . . . . : ").I(k, 5));
    put(u, ind(7).A("(Reference number for possible MURVAL release analysis)"));
    COMPRI(t, system, 3, 21, 0, s.ICONB.subspan(3 * static_cast<std::size_t>(k - 1), 3), rec, {}, u);
    return true;
  }
  int last_other = S;
  // Unlike the ball-joint search this one does not stop at a match: each segment from S on is
  // tested at both ends, since a flex joint prints an element line for every segment end that
  // names it.
  for (int g = S; g <= NSEG; ++g) {
    bool refers = false;
    if (s.iw(g, 11) == c) {
      element_line(s.iw(g, 2) - 1);
      refers = true;
    }
    if (s.iw(g, 12) == c) {
      element_line(s.iw(g, 3) + 1);
      refers = true;
    }
    if (!refers) last_other = g;
  }
  S = last_other;
  if (NSEG >= 1 && s.iw(NSEG, 12) == c) S += 1;
  // Word 6 of the six-word flex-joint record is the 1-based start of its data in STDACO. COMPRI
  // receives everything from there to the end of the array, without a length, so it must find the
  // extent itself.
  const std::int64_t p = at(s.ICONF2, 6LL * (k - 1) + 6);
  COMPRI(t, system, 3, 21, 0, s.ICONF2.subspan(6 * static_cast<std::size_t>(k - 1), 3), rec,
         s.STDACO.subspan(static_cast<std::size_t>(p - 1)), u);
  return true;
}

// The nodal components: one block each in the detailed layout, a table
// otherwise.
bool print_nodal_components(SystemPrint& s, int P) {
  const int NODCOM = s.key(8);
  if (NODCOM <= 0) return true;
  if (P != 5) {
    COMTAB(NODCOM, s.key(9), s.key(10), s.INOCOM, s.RNOCOM, s.ICONB, s.ICMPNO, s.ICONF2, s.STDACO, s.u);
    return true;
  }
  blank(s.u, 3);
  underlined(s.u, 7, "NODAL POINT COMPONENTS");
  // Declared outside the loop because print_nodal_component carries it from one component to the
  // next.
  int S = 1;  // where the search for a connector's segment goes on
  for (int c = 1; c <= NODCOM; ++c) {
    if (!print_nodal_component(s, c, S)) return false;
  }
  return true;
}

// Contact and tensioner components, support vessels and floater bodies.
void print_attached_components(const SystemPrint& s) {
  const int NSURFE = s.key(60), NVES = s.key(53), NSBODY = s.key(71);
  // Each count switches its own print, so the arrays of a kind that is absent are not read and may
  // be empty.
  if (NSURFE > 0) {
    CONPRI(NSURFE, s.key(57), s.ICMPCO, s.IPCNTY, s.RCNTCT, s.ICNTCT, s.key(65), s.TENSIO, s.ICMPTN, s.u);
  }
  if (NVES > 0) VESPRI(NVES, s.VESDAT, s.u);
  if (NSBODY > 0) QAVPRI(s.IQAVBO, s.TINBOD, s.SISIK, NSBODY, s.u);
}

// Environment identifier, water density and depth.
void print_environment(const SystemPrint& s) {
  const int u = s.u;
  blank(u, 2);
  // With coupled bodies present the heading names the source of the data; the identifier comes
  // from KEYPAR words 34 and 35 in both cases. The dash counts 57 and 25 are the lengths of the
  // two headings and must change with their texts.
  if (s.key(71) > 0) {
    put(u, "   ENVIRONMENTAL DESCRIPTION (from QAVO input specification)");
    put(u, "   " + std::string(57, '-'));
    blank(u);
    put(u, ind(3).A("Environmental identifier . . . . . . . . : ").A(text_of(s.KEYPAR, 34, 2), 8));
  } else {
    put(u, "   ENVIRONMENTAL DESCRIPTION");
    put(u, "   " + std::string(25, '-'));
    put(u, ind(3).A("Environmental identifier . . . . . . . . : ").A(text_of(s.KEYPAR, 34, 2), 8));
    blank(u);
  }
  s.gline(3, "Density of water (M/L**3). . . . . . . . : ", s.rkey(2));
  s.gline(3, "Water depth (L). . . . . . . . . . . . . : ", s.rkey(5));
}

// The current identifier and, when there is a current, its description.
void print_current(const SystemPrint& s) {
  const int u = s.u;
  const int ICURIN = s.key(36);
  blank(u, 2);
  underlined(u, 3, "CURRENT DESCRIPTION");
  blank(u);
  put(u, ind(3).A("Current identifier . . . . . . . . . . . : ").I(ICURIN, 3).X(1)
             .A(ICURIN == 0 ? "NO CURRENT          " : "                    "));
  // The scaling factor and the CURPRI description are printed for a positive identifier only; 0
  // shows the text for no current.
  if (ICURIN > 0) {
    s.gline(3, "Scaling factor . . . . . . . . . . . . . :  ", s.rkey(3));
    int status = 0;
    CURPRI(u, 1, fixed_width("3X", 80), status);
  }
}

}  // namespace

void STAPRI(int ICMETH, std::span<const float> RKEY, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> INOCOM,
            std::span<const float> RNOCOM, std::span<const std::int32_t> ICONB,
            std::span<const std::int32_t> ICONF2, std::span<const double> STDACO,
            std::span<const std::int32_t> MARIGO, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IDRIS, std::span<const std::int32_t> ICMPSG,
            std::span<const std::int32_t> ICMPNO, std::span<const float> BOUNCO,
            std::span<const double> VESDAT, std::span<const std::int32_t> IARSN,
            std::span<const std::int32_t> ISCODE, std::span<const std::int32_t> ICMPCO,
            std::span<const std::int32_t> IPCNTY, std::span<const float> RCNTCT,
            std::span<const std::int32_t> ICNTCT, std::span<const float> TENSIO,
            std::span<const std::int32_t> ICMPTN, std::span<const std::int32_t> ISPRIN,
            std::span<const double> RSPRIN, std::span<const std::int32_t> IAKCLI,
            std::span<const float> RAKCLI, std::span<const std::int32_t> IQAVBO,
            std::span<const double> TINBOD, std::span<const float> SISIK,
            std::span<const std::int32_t> LINARS, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MRLTAB,
            std::span<const std::int32_t> MRLELS, int IPRDAT, int LUNPRI, int& IERR) {
  SystemPrint s{ICMETH, RKEY,   KEYPAR, IASEDA, RASEDA, STFDAT, IPSTFD, IASNC,  INOCOM,
                RNOCOM, ICONB,  ICONF2, STDACO, MARIGO, LINFEM, IDRIS,  ICMPSG, ICMPNO,
                BOUNCO, VESDAT, IARSN,  ISCODE, ICMPCO, IPCNTY, RCNTCT, ICNTCT, TENSIO,
                ICMPTN, ISPRIN, RSPRIN, IAKCLI, RAKCLI, IQAVBO, TINBOD, SISIK,  LINARS,
                MNPC,   MPMNPC, INODST, MPAR,   MRLTAB, MRLELS, LUNPRI, IERR};
  // The sign of the switch is dropped, so -5 selects the same detailed layout as 5. Values 0 and 1
  // skip the segment and component steps below.
  const int P = std::abs(IPRDAT);
  print_summary_heading(s);
  print_riser_system(s);
  print_boundary_conditions(s);
  print_global_springs(s);
  print_kill_choke_lines(s);
  print_line_topology(s);
  print_main_riser_lines(s);
  if (P > 1 && !print_segments(s, P)) return;
  if (P > 1 && !print_nodal_components(s, P)) return;
  print_attached_components(s);
  print_environment(s);
  print_current(s);
}

void STAPRI(std::span<std::int32_t> IWA, int unit, int& IERR) {
  const ArrayViews v(IWA);
  // These lambdas state their return types so that the views arrive as read-only spans, as the
  // long STAPRI expects.
  const auto words = [&](int n) -> std::span<const std::int32_t> { return v.ints(n); };
  const auto reals = [&](int n) -> std::span<const float> { return v.reals(n); };
  const auto dbls = [&](int n) -> std::span<const double> { return v.dbls(n); };
  const auto KEYPAR = words(15);
  const auto INTINP = words(11);
  const auto IDGINT = words(13);
  // Word 86, the number of main riser lines, is the highest KEYPAR word the print reads, hence the
  // size test. INTINP may be empty: the print switch then becomes 0.
  if (v.unreachable(15) || v.unreachable(11) || v.unreachable(13) || KEYPAR.size() < 86 ||
      IDGINT.empty()) {
    IERR = -1;
    ERRRTN("STAPRI", 100, unit, IERR);
    return;
  }
  // The data-generation print switch: third integer of the control group.
  const int first = at(IDGINT, 1);
  // IDGINT gives the 1-based start of the group in INTINP. A start of 5 makes the switch element
  // 7, so INTINP must have at least 7 elements. A group that is absent or too short gives 0, the
  // summary without segments and components.
  const int P = first >= 1 && first + 2 <= static_cast<int>(INTINP.size()) ? at(INTINP, first + 2) : 0;
  // The numbers are array numbers in the work array, matched to the parameters by position alone,
  // so a new parameter needs its number at the same place in this list.
  STAPRI(at(KEYPAR, 40), reals(60), KEYPAR, words(26), reals(27), reals(28), words(29), words(31),
         words(33), reals(34), words(35), words(36), dbls(37), words(69), words(51), words(52), words(58),
         words(59), reals(56), dbls(76), words(67), words(82), words(314), words(303), reals(305),
         words(304), reals(308), words(309), words(317), dbls(318), words(319), reals(320),
         words(329), dbls(330), reals(339), words(68), words(17), words(18), words(379), words(16),
         words(365), words(367), P, unit, IERR);
}

}  // namespace tendra
