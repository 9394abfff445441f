/*
 * Formats the array manager's numbered messages, some debugging prints and the store of model unit
 * names. DMSERR and DMSERN share one pattern: a heading chosen from the code, one or two lines
 * from a switch, then a line with the caller's label. Text is built in a Line and written by
 * put(). The unit names live in one static store that SAVUNI writes and reads and savuni_reset
 * clears, so they are shared by all callers in the process.
 */
#include "database/dms_messages.h"

#include <array>
#include <string>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Message lines begin with five blanks.
Line msg() {
  Line ln;
  ln.X(5);
  return ln;
}

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}
void put(int unit, std::string_view text) {
  unit_write(unit, text);
}

// Three empty lines set the message apart from the print around it.
void heading(int unit, std::string_view text) {
  for (int k = 0; k < 3; ++k) put(unit, "");
  put(unit, text);
}

constexpr std::string_view kWarningHeading = " *** WARNING from a  V E K T A  library routine";
constexpr std::string_view kErrorHeading = " *** ERROR return from a  V E K T A  library routine";

void label_line(int unit, int label) {
  put(unit, msg().A("Detected by a DMS-routine called with label").I(label, 6));
}

void not_defined_line(int unit, std::string_view name) {
  put(unit, msg().A("Array  ").A(name).A("  cannot be defined/redefined"));
}

// The listing of PRIIAR and PRIRAR: a heading, then `per_line` values a line,
// each put by field(line, value) after one blank.
template <class T, class Field>
void print_array(std::string_view NAME, int N, std::span<const T> a, int IPRINT, int per_line,
                 Field field) {
  put(IPRINT, "");
  put(IPRINT, Line().X(7).A("ARRAY ").A(NAME, 6).A("(1:").I(N, 7).A(")  "));
  put(IPRINT, "");
  // The shorter of N and the span length limits the values printed, while the title keeps N as
  // given. With N = 10, seven values and five to a line, the title says 10 and lines of 5 and 2
  // values follow. A zero or negative N prints the title only.
  const int n = N < static_cast<int>(a.size()) ? N : static_cast<int>(a.size());
  Line ln;
  for (int i = 0; i < n; ++i) {
    field(ln.X(1), a[static_cast<std::size_t>(i)]);
    // The line is written when full or at the last value, so a short last line is not lost.
    // Clearing it afterwards keeps its values from being repeated on the next one.
    if (i % per_line == per_line - 1 || i == n - 1) {
      put(IPRINT, ln);
      ln.clear();
    }
  }
}

}  // namespace

// The meaning of I1 to I3 depends on the code, so callers must pass them in the order the case
// prints them. Code 14, for example, takes the words available, the words in excess and the array
// number. The function only prints; dms::report does the counting for errors.
void DMSERR(int ICODE, int I1, int I2, int I3, int LABEL, int IPRINT) {
  if (IPRINT <= 0) return;
  const int u = IPRINT;
  // The split at 10 must agree with dms::report, which counts only codes above 10 as errors. A new
  // warning therefore needs a code of 10 or less.
  heading(u, ICODE <= 10 ? kWarningHeading : kErrorHeading);
  switch (ICODE) {
    case 1:
      put(u, msg().A("Primary storage requested for an array (no.").I(I1, 6).A(" )"));
      put(u, msg().A("already occupying storage  -  old storage used"));
      break;
    case 2:
      put(u, msg().A("File unit no.").I(I1, 4).A(" is already defined"));
      break;
    case 11:
      put(u, msg().A("Illegal data array number ( =").I(I1, 6).A(" ) specified"));
      break;
    case 12:
      put(u, msg().A("Illegal number of words per element ( =").I(I1, 4).A(" )"));
      put(u, msg().A("specified for array number").I(I2, 6));
      break;
    case 13:
      put(u, msg().A("The DMS \"book-keeping-system\" (MCM) is corrupt"));
      break;
    case 14:
      put(u, msg().A("Available primary (\"core\") storage (of").I(I1, 10).A(" words)"));
      put(u, msg().A("exceeded (by").I(I2, 10).A(" words) for array number").I(I3, 6));
      break;
    case 15:
      put(u, msg().A("Implicit data array specification is incorrect"));
      break;
    case 16:
      put(u, msg().A("Primary storage address requested for"));
      put(u, msg().A("an array ( no.").I(I1, 6).A(" ) having no storage"));
      break;
    case 17:
      put(u, msg().A("Zero or negative file unit or file address specified"));
      break;
    case 18:
      put(u, msg().A("An undefined file unit ( =").I(I1, 5).A(" ) is specified"));
      break;
    case 19:
      put(u, msg().A("Error during transfer of array number").I(I1, 6));
      break;
    case 20:
      put(u, msg().A("Incorrect control data (MCM) retrieved from file"));
      break;
    case 21:
      put(u, msg().A("Copying :  data array").I(I1, 6).A("  does not exist"));
      break;
    case 22:
      put(u, msg().A("Copying :  data array").I(I1, 6).A("  too small"));
      break;
    case 23:
      put(u, msg().A("Copying :  data array").I(I1, 6).A(" and").I(I2, 6).A(" of diff. type"));
      break;
    case 24:
      put(u, msg().A("Primary storage allocation attempted for"));
      put(u, msg().A("an undefined array  (no.").I(I1, 6).A(" )"));
      break;
    case 25:
      put(u, msg().A("Primary storage address requested for"));
      put(u, msg().A("an undefined array  (no.").I(I1, 6).A(" )"));
      break;
    case 26:
      put(u, msg().A("Negative dimension specified for array number").I(I1, 6));
      break;
    case 27:
      put(u, msg().A("Negative shrinking (i.e. expansion) attempted"));
      put(u, msg().A("for array number").I(I1, 6));
      break;
    case 28:
      put(u, msg().A("Maximum number of files (5) already defined"));
      break;
    case 30:
      put(u, msg().A("Attempt to redefine an array ( no.").I(I1, 6).A(" ) for which"));
      put(u, msg().A("primary storage is already reserved"));
      break;
    // A code without a case still gets its heading and, with a nonzero label, the label line, so
    // the event leaves a trace in the print.
    default:
      break;
  }
  if (LABEL != 0) label_line(u, LABEL);
}

void DMSERN(int ICODE, std::string_view NAME, int I1, int /*I2*/, int LABEL, int IPRINT,
            int& ICOUNT) {
  // The count is lowered before the unit is tested, so an error is recorded even when printing is
  // switched off. Callers must not lower it again for these codes.
  if (ICODE < 50) --ICOUNT;
  if (IPRINT <= 0) return;
  const int u = IPRINT;
  // Only codes 11 to 49 get the error heading. Code 51 adds the array name to a message, and so
  // comes without a heading of its own.
  if (ICODE >= 11 && ICODE <= 49) heading(u, kErrorHeading);
  switch (ICODE) {
    case 11:
      put(u, msg().A("Array name  ").A(NAME).A("  is too long"));
      break;
    case 12:
      put(u, msg().A("Illegal character encountered in array name  ").A(NAME));
      break;
    case 13:
      put(u, msg().A("Illegal \"character number\" ( =").I(I1, 10).A(" ) encountered"));
      put(u, msg().A("during conversion from numbers to name - corrupt data?"));
      break;
    case 14:
      put(u, msg().A("Subroutine DMSANN is called out of order"));
      put(u, msg().A("(or the DMS \"book-keeping-system\" is corrupt)"));
      break;
    case 15:
      put(u, msg().A("The DMS \"book-keeping-system\" exceeds available"));
      put(u, msg().A("storage space in work array by ").I(I1, 6).A(" words"));
      break;
    case 16:
      not_defined_line(u, NAME);
      put(u, msg().A("Implicit numbering is requested, but not specified"));
      break;
    case 17:
      not_defined_line(u, NAME);
      put(u, msg().A("The array name already exists (for array no.").I(I1, 5).A(")"));
      break;
    case 18:
      not_defined_line(u, NAME);
      put(u, msg().A("Maximum number of data arrays ( =").I(I1, 4).A(" ) has alreadybeen defined"));
      break;
    case 19:
      not_defined_line(u, NAME);
      put(u, msg().A("Explicit numbering is requested, but not specified"));
      break;
    case 20:
      not_defined_line(u, NAME);
      put(u, msg().A("The DMS \"book-keeping-system\" is corrupt"));
      break;
    case 21:
      not_defined_line(u, NAME);
      put(u, msg().A("Illegal array number ( =").I(I1, 5).A(" ) requested"));
      break;
    case 22:
      put(u, msg().A("Storage allocation/release attempted for a non-"));
      put(u, msg().A("existing array (").A(NAME).A(")"));
      break;
    case 23:
      put(u, msg().A("Name requested for an illegal array number (=").I(I1, 5).A(")"));
      break;
    case 24:
      put(u, msg().A("Pointer requested for an undefined array (").A(NAME).A(")"));
      break;
    case 25:
      put(u, msg().A("Inconsistent (corrupt) DMS-info for array ").A(NAME));
      break;
    // This line names the array concerned; the count stays as it was because the code is not below
    // 50.
    case 51:
      put(u, msg().A("Occured for array  ").A(NAME));
      break;
    default:
      break;
  }
  // Unlike DMSERR, a label of 0 is printed too. Codes 14 and 51 are the only ones without this
  // line.
  if (ICODE != 14 && ICODE != 51) label_line(u, LABEL);
}

void PRIIAR(std::string_view NAME, int N, std::span<const std::int32_t> IA, int IPRINT,
            int& /*IERR*/) {
  // Five fields of one blank and 12 columns give lines of 65 columns. IERR is left unnamed because
  // the print sets no status.
  print_array(NAME, N, IA, IPRINT, 5, [](Line& ln, std::int32_t v) { ln.I(v, 12); });
}

void PRIRAR(std::string_view NAME, int N, std::span<const float> RA, int IPRINT, int& /*IERR*/) {
  // Six fields of one blank and 11 columns give lines of 72 columns, with four decimals in the
  // exponent form.
  print_array(NAME, N, RA, IPRINT, 6, [](Line& ln, float v) { ln.E(v, 11, 4); });
}

void PRIIVA(std::string_view NAME, int IVAL, int IPRINT, int& /*IERR*/) {
  put(IPRINT, Line().X(7).A(NAME, 6).A(" : ").I(IVAL, 8));
}

namespace {

// The model's unit names (time, length, mass, force), kept for the run.
struct UnitNameStore {
  // Six blanks each, the same width as stored names, so a name asked for before any store still
  // fills its column.
  std::array<std::string, 4> names{"      ", "      ", "      ", "      "};
};

// The store is built on the first call and lives until the program ends; everything here reaches
// it through this function.
UnitNameStore& unit_names() {
  static UnitNameStore store;
  return store;
}

}  // namespace

void SAVUNI(std::span<std::string> UNAMES, int IOP, int IPRINT, int& IERR) {
  IERR = 0;
  UnitNameStore& st = unit_names();
  if (IOP == 0) {
    // A list shorter than four replaces only the names it has, and the others keep their earlier
    // values. Names are brought to six characters here so that reading needs no further
    // adjustment.
    for (std::size_t k = 0; k < 4 && k < UNAMES.size(); ++k) {
      st.names[k] = fixed_width(UNAMES[k], 6);
    }
    return;
  }
  if (IOP >= 1 && IOP <= 4) {
    // IOP counts from 1 and the store from 0: IOP = 2 returns names[1], the length unit. An empty
    // list receives nothing, and IERR stays 0.
    if (!UNAMES.empty()) UNAMES[0] = st.names[static_cast<std::size_t>(IOP - 1)];
    return;
  }
  // The status is set before ERRRTN is called because it is passed on to it. UNAMES and the stored
  // names stay unchanged.
  IERR = -1;
  ERRRTN("SAVUNI", 100, IPRINT, IERR);
  put(IPRINT, Line().X(7).A("ILLEGAL UNIT NUMBER ").I(IOP, 4).A(" REQUESTED"));
  put(IPRINT, "");
}

void savuni_reset() {
  // Assigning a fresh store brings back the blank defaults.
  unit_names() = UnitNameStore{};
}

}  // namespace tendra
