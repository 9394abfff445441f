// Readers of the eigenvalue groups B1 FREEVIBROPTI and B2 EIGEPRINOPTI.
#include <string>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

namespace {

using dynamic_input::put;

constexpr std::string_view kEigenModified = "** WARNING : MODIFIED INPUT **";

// Three blanks, the label, the value in four columns, then the note (or
// blanks) in a 40-character field after `gap` blanks.
void eigen_line(int unit, std::string_view label, int value, int gap, std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 4).X(gap).A(fixed_width(note, 40)));
}

void eigen_heading(int unit, std::string_view title, std::string_view group) {
  dynamic_input::heading(unit, title, group);
  unit_write(unit, "");
}

}  // namespace

// Reads two cards, echoes the values and only then decides whether to store them. IERR is 0, 1
// when a count was corrected and the group still stored, or -1 when it is refused; IPINT and IPREA
// move only on storing.
void READB1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR) {
  IERR = 0;
  eigen_heading(unit, "FREE VIBRATION OPTIONS", "DATA GROUP B1");
  int neval = 0;
  int nevec = 0;
  float eps1 = 0.0F;
  float eps2 = 0.0F;
  float eps3 = 0.0F;
  int ksr = 1;
  int maxit = 5;
  int kex = 0;
  float shift = 0.0F;
  int maxniv = 0;
  NXTCRD();
  FRDIN2(neval, nevec);
  // The second card is read only when the first decoded, so the one test after this block covers
  // both.
  if (!dynamic_input::card_failed()) {
    NXTCRD();
    FRDRE3(eps1, eps2, eps3);
    FRDIN3(ksr, maxit, kex);
    FRDRE1(shift);
    FRDIN1(maxniv);
  }
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }

  // A negative count becomes 0 and sets IERR to 1, a warning that does not stop the store. This
  // has to run before the KSR check, whose -1 would otherwise be overwritten by 1.
  const auto corrected = [&](int& n) {
    if (n >= 0) return std::string_view{};
    n = 0;
    IERR = 1;
    return kEigenModified;
  };
  const std::string_view neval_note = corrected(neval);
  const std::string_view nevec_note = corrected(nevec);
  eigen_line(unit, "NO OF EIGENVALUES TO BE CALCULATED .: ", neval, 4, neval_note);
  eigen_line(unit, "NO OF EIGENVECTORS TO BE CALCULATED : ", nevec, 4, nevec_note);
  unit_write(unit, "");
  std::string_view start = kDynamicErrorMark;
  // The sign of KSR is ignored here but kept in the stored value: -2 is taken as case 2 and stored
  // as -2. A value such as 0 or 4 is refused, after the rest of the echo is printed.
  switch (ksr < 0 ? -ksr : ksr) {
    case 1:
      start = "RANDOM START VECTOR";
      break;
    case 2:
      start = "DIAG(M) AS START VECTOR";
      break;
    case 3:
      start = "UNIT ELEMENT AS START VECTOR";
      break;
    default:
      IERR = -1;
      break;
  }
  eigen_line(unit, "KSR    - STORAGE CODE FOR R ........: ", ksr, 4, start);
  eigen_line(unit, "MAXIT  - MAX NO OF ITERATIONS ......: ", maxit, 4,
             maxit < 0 ? "TWO-PASS LOOP APPLIED" : "");
  put(unit, Line().X(3).A("KEX    - FREQ. OF EIGENVALUE SOLV...: ").I(kex, 4));
  // The solver needs room beyond the eigenpairs asked for.
  if (maxniv <= 0) maxniv = 2 * neval + 8;
  put(unit, Line().X(3).A("MAXNIV - MAX NO OF LANCZOS VECTORS .: ").I(maxniv, 4));
  put(unit, Line().X(3).A("EPS1   - RELATIVE TOLERANCE VALUE  1: ").F(eps1, 7, 3));
  put(unit, Line().X(3).A("EPS2   - RELATIVE TOLERANCE VALUE  2: ").F(eps2, 7, 3));
  put(unit, Line().X(3).A("EPS3   - RELATIVE TOLERANCE VALUE  3: ").F(eps3, 7, 3));
  put(unit, Line().X(3).A("SHIFT  - SHIFT VALUE ...............: ").F(shift, 7, 3));

  if (IERR < 0) {
    ERRRTN("READB1", 902, unit, IERR);
    NXTCRD();
    return;
  }
  // The counts 6 and 4 have to match the stores and the position steps below; a field added to one
  // needs the others changed.
  if (!dynamic_input::store_room(IINP, IPINT, 6, RINP, IPREA, 4, unit)) {
    IERR = -1;
    ERRRTN("READB1", 902, unit, IERR);
    NXTCRD();
    return;
  }
  // IPINT is 1-based: at 11 the six words go to indexes 10 to 15 and IPINT becomes 17.
  const auto ip = static_cast<std::size_t>(IPINT - 1);
  IINP[ip] = neval;
  IINP[ip + 1] = nevec;
  IINP[ip + 2] = ksr;
  IINP[ip + 3] = maxit;
  IINP[ip + 4] = kex;
  IINP[ip + 5] = maxniv;
  const auto rp = static_cast<std::size_t>(IPREA - 1);
  RINP[rp] = eps1;
  RINP[rp + 1] = eps2;
  RINP[rp + 2] = eps3;
  RINP[rp + 3] = shift;
  IPINT += 6;
  IPREA += 4;
  NXTCRD();
}

// NEVAL and NEVEC are the upper limits of the two print counts; a larger request is cut and the
// group is still stored, with IERR 1.
void READB2(std::span<std::int32_t> IINP, int& IPINT, int NEVAL, int NEVEC, int unit, int& IERR) {
  IERR = 0;
  eigen_heading(unit, "EIGENVALUE PRINT OPTIONS", "DATA GROUP B2");
  int nvalpr = 0;
  int nvecpr = 0;
  int level = 0;
  NXTCRD();
  FRDIN3(nvalpr, nvecpr, level);
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }
  // With NEVAL 10 a request for 12 becomes 10 and is marked in the echo, while 10 itself passes
  // unmarked.
  const auto limited = [&](int& n, int most) {
    if (n <= most) return std::string_view{};
    n = most;
    IERR = 1;
    return kEigenModified;
  };
  const std::string_view value_note = limited(nvalpr, NEVAL);
  const std::string_view vector_note = limited(nvecpr, NEVEC);
  eigen_line(unit, "NO OF EIGENVALUES TO BE PRINTED ....: ", nvalpr, 0, value_note);
  eigen_line(unit, "NO OF EIGENVECTORS TO BE PRINTED ...: ", nvecpr, 0, vector_note);
  // The group has no reals: a count of 0 passes store_room even with an empty span, so only the
  // three integers decide.
  if (!dynamic_input::store_room(IINP, IPINT, 3, {}, 1, 0, unit)) {
    IERR = -1;
    ERRRTN("READB2", 902, unit, IERR);
    NXTCRD();
    return;
  }
  const auto ip = static_cast<std::size_t>(IPINT - 1);
  IINP[ip] = nvalpr;
  IINP[ip + 1] = nvecpr;
  IINP[ip + 2] = level;
  IPINT += 3;
  NXTCRD();
}

}  // namespace tendra
