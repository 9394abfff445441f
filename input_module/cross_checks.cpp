/*
 * Checks and reports on input data once it is stored: one function condenses group status flags,
 * one compares z-coordinates of vessels, one prints the summary tables, and one packs names into
 * integer words. CHKZCO and SUMPRI receive tables of array numbers and follow them into the shared
 * work array IWA, so the arrays must be filled before either is called. Both take S, the first
 * entry of A605, as the base number and read the riser type code from element 1 of array S. CHKZCO
 * stops when an array cannot be located, whereas SUMPRI prints zeros or blanks for missing data
 * and stops only when a count disagrees with its table.
 */
#include "input_module/cross_checks.h"

#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "input_module/group_reader_support.h"

namespace tendra {

namespace {

using group_input::put;

constexpr std::string_view kBorder = "+---------------------------------------------------------+";

void border(int unit) {
  put(unit, Line().X(7).A(kBorder));
}
// The empty record separates a finished table from the text that follows it.
void closing_border(int unit) {
  border(unit);
  unit_write(unit, "");
}

// Position is the type code, so the order is fixed: code 1 prints SA and code 5 prints AR. The
// switch in CHKZCO depends on the same numbering.
constexpr std::string_view kRiserTypes[] = {"SA", "SB", "SC", "SD", "AR"};
// Also indexed by code: 12 gives CONT, 15 SOIL and 17 TUBU. Inserting a name in the middle would
// relabel every later kind in the summary.
constexpr std::string_view kComponentKinds[] = {"CRS1", "CRS2", "BODY", "CONB", "FLEX", "FLUID",
                                                "EXTW", "CRS3", "CRS4", "CRS5", "CRS6", "CONT",
                                                "TENS", "CRS0", "SOIL", "DRAG", "TUBU"};

// Name `code` (from 1) of a table, blank-filled to six characters as the
// summary prints it; blanks for a code outside the table.
template <std::size_t N>
std::string name_of(const std::string_view (&names)[N], int code) {
  // The range test comes before the subtraction that turns the code into an index. A 0 from
  // element_or_zero therefore gives six blanks, which keeps the table columns aligned.
  return fixed_width(code >= 1 && code <= static_cast<int>(N) ? names[code - 1] : "", 6);
}

// Lets the code keep 1-based indices on a zero-based span; k must lie between 1 and the size of
// the span.
std::int32_t at(std::span<const std::int32_t> a, int k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Element i of array n, or 0 when the array has no storage.
std::int32_t element_or_zero(std::span<std::int32_t> IWA, int n, int i) {
  // The number is tested first, so DMSINF is not asked about an array number below 6, such as the
  // 0 of an empty table entry. An index i beyond the value DMSINF reports for item 1 also yields
  // 0.
  if (n < 6 || DMSINF(IWA, n, 3) < 1 || DMSINF(IWA, n, 1) < i) return 0;
  return INGET1(IWA, n, i);
}

// A reference-list name that names a vessel: not blank and not "NONE".
bool names_vessel(std::string_view name) {
  const std::string s = fixed_width(name, 6);
  // Characters 5 and 6 are tested first: if either is filled, the name counts whatever the first
  // four hold. So "NONE" is rejected but "NONE1" is accepted as a vessel.
  return s.substr(4, 2) != "  " || (s.substr(0, 4) != "    " && s.substr(0, 4) != "NONE");
}

}  // namespace

// Returns 1 when all N groups are positive, 0 when all are zero, and otherwise minus the number
// that are not positive. With N = 5 and flags 1, 1, 0, -1, 1 the result is -2. For N = 0 the first
// test holds and the result is 1.
int GRPCHK(std::span<const std::int32_t> status, int N) {
  int positive = 0;
  int zero = 0;
  for (int k = 0; k < N; ++k) {
    // The flags sit in every second word, so status must reach at least index 2(N - 1); the words
    // between them are not looked at.
    const std::int32_t s = status[static_cast<std::size_t>(2 * k)];
    if (s > 0) ++positive;
    if (s == 0) ++zero;
  }
  if (positive == N) return 1;
  if (zero == N) return 0;
  return -(N - positive);
}

// Compares the z-coordinate stored with each vessel reference of the riser against the one stored
// with the transfer function of the same name. A difference only prints a warning and leaves IERR
// at 0; IERR becomes -1 for an array that cannot be located or an unknown riser type.
void CHKZCO(std::span<std::int32_t> IWA, std::span<const std::string> VESIDS,
            std::span<const std::string> VESREF, int NTF, int MAXVES,
            std::span<const std::int32_t> A615, std::span<const std::int32_t> A605, int unit,
            int& IERR) {
  IERR = 0;
  const int S = at(A605, 1);
  const auto fail = [&] {
    IERR = -1;
    ERRRTN("CHKZCO", 7000, unit, IERR);
  };
  int ps = 0;
  int ps1 = 0;
  if (!group_input::locate_array(IWA, S, ps, 7000) ||
      !group_input::locate_array(IWA, S + 1, ps1, 7000)) {
    return fail();
  }
  const f1view<std::int32_t> iw = int_view(IWA);
  int n = 0;
  // The type code decides how many vessel references to check: one for codes 1 to 3, none for code
  // 4, and for code 5 the count held in element 11 of array S+1.
  switch (iw(ps)) {
    case 1:
    case 2:
    case 3:
      n = 1;
      break;
    case 4:
      n = 0;
      break;
    case 5:
      n = iw(ps1 + 10);
      break;
    default:
      return fail();
  }
  // Leaving here means array S+28 is not required when there is nothing to compare.
  if (n < 1) return;
  int p28 = 0;
  if (!group_input::locate_array(IWA, S + 28, p28, 7000)) return fail();
  // Integer and real views cover the same storage, so a position found by locate_array serves for
  // either.
  const f1view<float> rw = real_view(IWA);
  for (int i = 1; i <= std::min(n, MAXVES); ++i) {
    const std::string& name = VESREF[static_cast<std::size_t>(i - 1)];
    if (!names_vessel(name)) continue;
    // Array S+28 holds four words per reference and z is the third. For i = 2 the offset is 4 + 2
    // = 6, the seventh word.
    const float zg = rw(p28 + 4 * (i - 1) + 2);
    for (int j = 1; j <= NTF; ++j) {
      const std::string& id = VESIDS[static_cast<std::size_t>(j - 1)];
      // Both names are padded to six characters before comparison, so trailing blanks don't
      // matter. Blank table entries are skipped, and the search goes on after a match, so a
      // repeated id is compared each time.
      if (trim_trailing(id).empty() || fixed_width(id, 6) != fixed_width(name, 6)) continue;
      int pv = 0;
      if (!group_input::locate_array(IWA, at(A615, j), pv, 7000)) return fail();
      const float ztf = rw(pv);
      // The difference must exceed 0.1 in either direction; smaller ones pass silently.
      if (std::fabs(ztf - zg) > 0.1F) {
        unit_write(unit, "");
        put(unit, Line().X(3).A("*** WARNING from ").A("CHKZCO").A(" ***"));
        put(unit, Line().X(7).A("A difference between the z-coordinate used"));
        put(unit, Line().X(7).A("for the transfer-function for vessel id.  : ").A(id, 6));
        put(unit, Line().X(7).A("and the specified z-coordinate was found."));
        put(unit, Line().X(7).A("Z-coordinate on transferfunction .........:").F(ztf, 7, 3));
        put(unit, Line().X(7).A("Z-coordinate on vessel specification .....:").F(zg, 7, 3));
      }
    }
  }
}

// Prints the riser, line, component, environment and vessel tables in that order, with counts from
// A601. An inconsistent line or component count sets IERR to -1 and returns at once, leaving the
// remaining tables unprinted.
void SUMPRI(std::span<const std::int32_t> A600, std::span<const std::int32_t> A601,
            std::span<const std::string> RISIDS, std::span<const std::int32_t> A605,
            std::span<const std::int32_t> A606, std::span<const std::int32_t> A608,
            std::span<const std::string> ENVIDS, std::span<const std::int32_t> A611,
            std::span<const std::string> VESIDS, std::span<const std::int32_t> A614,
            std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  // A "1" in the first column is the Fortran carriage control for a new page.
  unit_write(unit, "1");
  unit_write(unit, "");
  put(unit, Line().X(7).A("K A V R I N - S U M M A R Y"));
  put(unit, Line().X(7).A("---------------------------"));
  unit_write(unit, "");
  put(unit, Line().X(7).A("THE FOLLOWING DATA HAVE BEEN CREATED:"));
  unit_write(unit, "");

  const int S = at(A605, 1);
  border(unit);
  put(unit, Line().X(7).A("! IDENTIFICATION  !  TYPE   !  NO OF SUPERNODES           !"));
  border(unit);
  put(unit, Line()
                .X(7)
                .A("! ")
                .A(RISIDS[0], 6)
                .X(10)
                .A("!  ")
                .A(name_of(kRiserTypes, element_or_zero(IWA, S, 1)), 6)
                .A(" !  ")
                .I(element_or_zero(IWA, S + 1, 1), 4)
                .X(23)
                .A("!"));
  closing_border(unit);

  const int nlin = at(A601, 1);
  put(unit, Line().X(7).A("NUMBER OF LINES . . . . . . . . :").I(nlin, 4));
  unit_write(unit, "");
  if (nlin > 0) {
    border(unit);
    put(unit, Line().X(7).A("! LINE TYPE NO.   !  NO SEGMENTS                          !"));
    border(unit);
    int printed = 0;
    // Line type numbers may have gaps, so k walks the numbers while printed counts the rows. With
    // two lines numbered 3 and 7, the loop skips the zero entries and ends after k = 7.
    for (int k = 1; printed < nlin; ++k) {
      if (k > at(A600, 1)) {
        put(unit, Line().X(7).A("ERROR IN LINE TYPE NUMBER "));
        IERR = -1;
        ERRRTN("SUMPRI", 7010, unit, IERR);
        return;
      }
      if (at(A606, k) == 0) continue;
      ++printed;
      put(unit, Line()
                    .X(7)
                    .A("! ")
                    .I(k, 6)
                    .X(10)
                    .A("!  ")
                    .I(element_or_zero(IWA, at(A606, k), 1), 6)
                    .X(31)
                    .A("!"));
    }
    closing_border(unit);
  }

  const int ncmp = at(A601, 4);
  put(unit, Line().X(7).A("NUMBER OF COMPONENTS. . . . . . :").I(ncmp, 4));
  unit_write(unit, "");
  if (ncmp > 0) {
    border(unit);
    put(unit, Line().X(7).A("! COMPONENT TYPE NO !  TYPE                               !"));
    border(unit);
    int printed = 0;
    for (int k = 1; printed < ncmp; ++k) {
      // Reaching the limit in A600 means fewer entries are filled than A601 counts. Two components
      // sharing one number cause this: they count as two but fill one entry. The test must precede
      // the read of A608, which would otherwise run past the limit.
      if (k > at(A600, 4)) {
        unit_write(unit, "");
        put(unit, Line().X(7).A("ERROR IN COMPONENT TYPE NUMBER "));
        put(unit, Line().X(7).A("POSSUBLY SEVERAL COMPONENTS WITH THE SAME"));
        put(unit, Line().X(7).A("COMPONENT TYPE NUMBER?"));
        IERR = -1;
        ERRRTN("SUMPRI", 7020, unit, IERR);
        return;
      }
      if (at(A608, k) == 0) continue;
      ++printed;
      put(unit, Line()
                    .X(7)
                    .A("! ")
                    .I(k, 6)
                    .X(12)
                    .A("!  ")
                    .A(name_of(kComponentKinds, element_or_zero(IWA, at(A608, k), 1)), 6)
                    .X(29)
                    .A("!"));
    }
    closing_border(unit);
  }

  const int nenv = at(A601, 5);
  put(unit, Line().X(7).A("NUMBER OF ENVIRONMENT CASES . . :").I(nenv, 4));
  unit_write(unit, "");
  if (nenv > 0) {
    border(unit);
    put(unit, Line().X(7).A("! IDENTIFICATION  !  NO OF     !  NO OF     !  NO OF      !"));
    put(unit, Line().X(7).A("!                 !  IRREGULAR !  REGULAR   !  CURRENT    !"));
    put(unit, Line().X(7).A("!                 !  SEASTATES !  SEASTATES !  STATES     !"));
    border(unit);
    // Environment cases are stored without gaps, so entries 1 to nenv are read directly, with no
    // search for filled ones. The same holds for the vessels below.
    for (int e = 1; e <= nenv; ++e) {
      const int n0 = at(A611, e);
      put(unit, Line()
                    .X(7)
                    .A("! ")
                    .A(ENVIDS[static_cast<std::size_t>(e - 1)], 6)
                    .X(10)
                    .A("!  ")
                    .I(element_or_zero(IWA, n0, 1), 6)
                    .A("    !  ")
                    .I(element_or_zero(IWA, n0, 2), 6)
                    .A("    !  ")
                    .I(element_or_zero(IWA, n0, 3), 6)
                    .X(5)
                    .A("!"));
    }
    closing_border(unit);
  }

  const int nves = at(A601, 6);
  put(unit, Line().X(7).A("NUMBER OF TRANSFER FUNCTION OF "));
  put(unit, Line().X(7).A("THE SUPPORT VESSEL MOTIONS . . .:").I(nves, 4));
  unit_write(unit, "");
  if (nves > 0) {
    border(unit);
    put(unit, Line().X(7).A("! IDENTIFICATION  ! NO OF DIRECTIONS !  NO OF FREQUENCIES !"));
    put(unit, Line().X(7).A("!                 ! IN SECTOR        !                    !"));
    put(unit, Line().X(7).A("!                 ! 0 - 360 DEG      !                    !"));
    border(unit);
    for (int v = 1; v <= nves; ++v) {
      const int v0 = at(A614, v);
      put(unit, Line()
                    .X(7)
                    .A("! ")
                    .A(VESIDS[static_cast<std::size_t>(v - 1)], 6)
                    .X(10)
                    .A("!  ")
                    .I(element_or_zero(IWA, v0, 1), 6)
                    .A("          ! ")
                    .I(element_or_zero(IWA, v0, 2), 6)
                    .X(13)
                    .A("!"));
    }
    closing_border(unit);
  }
}

// Packs each name into two integer words, so IARR needs room for 2N words. When N is below 1 it
// reports the error and leaves IARR unchanged.
void HOLFCH(std::span<std::int32_t> IARR, std::span<const std::string> NAMES, int N, int unit,
            int& IERR) {
  if (N < 1) {
    IERR = -1;
    ERRRTN("HOLFCH", 7010, unit, IERR);
    unit_write(unit, "");
    put(unit, Line().X(7).A("*** ERROR IN CONVERTING FROM CHARCTER STRING"));
    put(unit, Line().X(7).A(" TO HOLLERTITH. NUMBER OF WORD = ").I(N, 2));
    return;
  }
  for (int k = 0; k < N; ++k) {
    // Padding to six characters guarantees that both substr calls have text to take: "VES12" is
    // split into "VES1" and "2 ".
    const std::string name = fixed_width(NAMES[static_cast<std::size_t>(k)], 6);
    IARR[static_cast<std::size_t>(2 * k)] = pack4(name.substr(0, 4));
    IARR[static_cast<std::size_t>(2 * k + 1)] = pack4(name.substr(4, 2));
  }
}

}  // namespace tendra
