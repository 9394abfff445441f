/*
 * Looks up the equation numbers of an element or of a constraint's masters, and writes the error
 * messages of the numbering and assembly routines. The lookups store no more than the output span
 * holds but return the full count, so callers can detect a span that is too short. ASMERR builds
 * its message from two helpers, one for the text and one for the routine named as detector.
 */
#include "linalg/equation_numbers.h"

#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/report_lines.h"

namespace tendra {

// Entries follow the node order in NODES, and a repeated node contributes its dofs again. Fixed
// dofs keep their 0 entry, so the position in MELEQ is also the row in the element matrix.
void ELMEQN(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> NODES,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN, int NNOD,
            std::span<std::int32_t> MELEQ, int& NEDOF, int& NMAST, int& NPRES) {
  NEDOF = 0;
  NMAST = 0;
  NPRES = 0;
  const auto capacity = static_cast<int>(MELEQ.size());
  for (int k = 0; k < NNOD; ++k) {
    const int node = NODES[k];
    for (int dof = MADOF[node - 1]; dof < MADOF[node]; ++dof) {
      const int e = MEQN[dof - 1];
      if (NEDOF < capacity) MELEQ[NEDOF] = e;
      // Counted even when not stored, so NEDOF may exceed the size of MELEQ and must be checked
      // before the entries are read.
      ++NEDOF;
      if (e < 0) {
        // For e = -2 this compares the pointers of constraints 2 and 3. A difference of 1 leaves
        // room for the slave only, so it has no masters.
        if (MPMCEQ[-e] - MPMCEQ[-e - 1] > 1) {
          ++NMAST;
        } else {
          ++NPRES;
        }
      }
    }
  }
}

bool element_equations(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
                       std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
                       std::span<const std::int32_t> MEQN, int IEL, int NEDOF,
                       std::span<std::int32_t> MELEQ, int& NMAST, int& NPRES) {
  const int first = MPMNPC[IEL - 1];
  int nedof = 0;
  ELMEQN(MADOF, MELNOD.subspan(first - 1), MPMCEQ, MEQN, MPMNPC[IEL] - first, MELEQ, nedof, NMAST,
         NPRES);
  // Two separate conditions: the count can agree with the caller's NEDOF while MELEQ is still too
  // short to hold all entries.
  return nedof == NEDOF && nedof <= static_cast<int>(MELEQ.size());
}

void MASTEQ(std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MEQN, int I, std::span<std::int32_t> LIST, int& COUNT) {
  const int first = MPMCEQ[I - 1];
  COUNT = MPMCEQ[I] - first - 1;
  // Equal pointers would give -1; they are treated as a constraint without masters.
  if (COUNT < 0) COUNT = 0;
  for (int k = 1; k <= COUNT && k <= static_cast<int>(LIST.size()); ++k) {
    // Pointers are one-based, so with first = 4 the slave sits at index 3 and master k = 1 at
    // index 4. COUNT stays the full number even if LIST is shorter.
    LIST[k - 1] = MEQN[MCEQDF[first + k - 1] - 1];
  }
}

namespace {

std::string n8(int v) {
  return fmt_i(v, 8);
}
std::string n4(int v) {
  return fmt_i(v, 4);
}
std::string n3(int v) {
  return fmt_i(v, 3);
}

// The text lines of a code ("" stands for an empty line).
std::vector<std::string> code_text(int code, int ia, int ib) {
  // What ia and ib mean depends on the code. For 21, 22, 24 and 26 they are the dof number within
  // its node and the external node, while 1, 2, 4 and 6 take the global dof in ia.
  switch (code) {
    case 1:
      return {"Illegal status code encountered for  d o f  no." + n8(ia)};
    case 2:
      return {"D o f  no." + n8(ia) + " is coupled to too many (=" + n4(ib) + " master  d o f s"};
    case 3:
      return {"Illegal  d o f  (no.=" + n8(ia) + " ) is constrained"};
    case 4:
      return {"D o f  no." + n8(ia) + " is constrained but not specified (in MSC)"};
    case 5:
      return {"Control matrix  MPMCEQ  in error"};
    case 6:
      return {"D o f  no." + n8(ia) + " is coupled to a specified  d o f"};
    case 7:
      return {"Illegal or inconsistent no. of  d o f s (=" + n8(ia) + " )"};
    case 11:
    case 12:
      return {"Inconsistent control information encountered",
              "during assembly of element no." + n8(ia)};
    case 13:
      return {"Incorrect superelement dimension  (=" + n8(ia) + " )", "",
              "Detected by subroutine  EXSEM, EXSEV or INSEV"};
    case 14:
      return {"Incorrect dimension (NEQ =" + n8(ia) + "  or  NDOF2 =" + n8(ib) + ")", "",
              "Detected by subroutine GETS22"};
    case 15:
      return {"Incorrect profile definition  (MSKY in error)", "",
              "Detected by subroutine GETS22 OR GETS12"};
    case 16:
      return {"Incorrect dimension parameter(s)",
              "NEQ  and/or  NDOF1 =" + n8(ia) + "  and/or  NDOF2 =" + n8(ib), "",
              "Detected by subroutine GETS12"};
    case 17:
      return {"Incorrect value of argument NSV (=" + n8(ib) + ")",
              "when calling  ADDEM  for element " + n8(ia)};
    case 18:
      return {"Illegal node number (=" + n8(ia) + " ) or inconsistent",
              "control information encountered during assembly"};
    case 21:
      return {"Illegal status code encontered for  d o f  no." + n3(ia) + " of node" + n8(ib)};
    case 22:
      return {"D o f  no." + n3(ia) + " of node" + n8(ib) +
              " is coupled to too many master  d o f s"};
    case 23:
      return {"Nonexisting  d o f (no." + n8(ia) + ") is constrained"};
    case 24:
      return {"D o f  no." + n3(ia) + " of node" + n8(ib) + " is constrained,",
              "but not specified (in MSC)"};
    case 25:
      return {"Control matrix MPMCEQ appears to be in error"};
    case 26:
      return {"D o f  no." + n3(ia) + " of node" + n8(ib) + " is coupled to a specified  d o f"};
    case 27:
      return {"Illegal or inconsistent number of  d o f s (=" + n8(ia) + ")"};
    case 28:
      return {"Active node" + n8(ia) + " has been assigned to an internal",
              "number (=" + n8(ib) + " ) which is too large"};
    case 29:
      return {"Control matrix MNNN (new node numbers) appears", "to be incorrect/corrupt"};
    // An unknown code has no text, but ASMERR still prints its heading and counts the error.
    default:
      return {};
  }
}

// Null means that no closing line is printed. Codes 13 to 16 get null because their own text
// already names the detecting routine.
const char* detector(int code) {
  if (code <= 10) return "Detected by subroutine PRASS, directly or indirectly";
  if (code >= 21 && code <= 30) return "Detected by subroutine PRASSX, directly or indirectly";
  if (code == 11) return "Detected by subroutine ADDEM";
  if (code == 12) return "Detected by subroutine ADDEV";
  if (code == 18) return "Detected by subroutine ADDNV";
  return nullptr;
}

}  // namespace

void ASMERR(int CODE, int IA, int IB, int LPU, int& IERR) {
  // Counts down before the unit is tested, so errors register even with printing off. IERR is
  // never reset here: the caller must start it at 0, and three reports then leave -3.
  --IERR;
  if (LPU <= 0) return;
  unit_write_empty(LPU, 3);
  unit_write(LPU, " *** ERROR return from a VEKTA library routine");
  const std::vector<std::string> text = code_text(CODE, IA, IB);
  if (!text.empty()) {
    unit_write(LPU, "");
    // Empty entries are written without the indent, so they stay truly empty lines.
    for (const std::string& line : text) unit_write(LPU, line.empty() ? line : "     " + line);
  }
  if (const char* who = detector(CODE)) {
    unit_write(LPU, "");
    unit_write(LPU, std::string("     ") + who);
  }
}

}  // namespace tendra
