/*
 * Prints a start configuration and fills the element table RAELDA. INIPRI walks the lines and
 * lists their nodes with coordinates, then asks ICONEQ for each super node's first constraint
 * equation and lists the prescribed values from there on. INITRA works in two passes: elements
 * with a segment get length and matrix through TRACOS, then connector elements borrow a matrix
 * from an element already done. The two functions share no state. Both report a failure through
 * ERRRTN and return at once, leaving what was printed or filled so far.
 */
#include "static_module/analysis/start_print.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/channels/coupled_sea.h"
#include "fem/bar_cable_element.h"
#include "static_module/analysis/riser_system_access.h"

namespace tendra {

namespace {

constexpr std::string_view kLineCodes[5] = {
    "Main riser line     ", "Free end branch     ", "Fixed end branch    ",
    "Connecting line     ", "Support column      ",
};

constexpr std::string_view kDofLabels[6] = {
    "X - translation (L)   :  ", "Y - translation (L)   :  ", "Z - translation (L)   :  ",
    "X - rotation    (DEG) :  ", "Y - rotation    (DEG) :  ", "Z - rotation    (DEG) :  ",
};

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

}  // namespace

void INIPRI(int NTLIN, int /*unused2*/, std::span<const std::int32_t> LINFEM,
            std::span<const float> X, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> NODSUP, int NSNOD, int nceq,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> /*MPMCEQ*/,
            std::span<const std::int32_t> MCEQ, std::span<const double> PRESC,
            std::span<const std::int32_t> line_codes, int ICMETH,
            std::span<const std::int32_t> ISCODE, int LUNPRI, int& IERR) {
  const f1view<const std::int32_t> linfem(LINFEM, 2), mnpc(MNPC, 2), nodsup(NODSUP, 2);
  const f1view<const std::int32_t> iscode(ISCODE, 6), codes(line_codes);
  const f1view<const float> x(X, 3);
  const f1view<const double> presc(PRESC);

  unit_write(LUNPRI, "1");
  unit_write_empty(LUNPRI, 2);
  put(LUNPRI, Line().X(7).A("STRESSFREE CONFIGURATION "));
  put(LUNPRI, Line().X(7).A(std::string(30, '-')));
  const auto row = [&](int n) {
    put(LUNPRI, Line().X(5).I(n, 4).X(3).G(x(1, n), 17, 8).G(x(2, n), 17, 8).G(x(3, n), 17, 8));
  };
  for (int l = 1; l <= NTLIN; ++l) {
    if (ICMETH == 5) {
      unit_write_empty(LUNPRI, 2);
      put(LUNPRI, Line().X(7).A("Line number : ").I(l, 3));
      unit_write(LUNPRI, "");
      put(LUNPRI, Line().X(7).A("Node                       Coordinates    "));
      put(LUNPRI, Line().X(7).A("number       x                y                z"));
    } else {
      unit_write_empty(LUNPRI, 2);
      put(LUNPRI, Line().X(7).A("Line number  . . . . . . . . . . . . . . : ").I(l, 3));
      // A line beyond the end of line_codes counts as code 0, and a code outside 1..5 prints an
      // empty text instead of indexing past the table.
      const int code = codes.size() >= l ? codes(l) : 0;
      const std::string_view text = code >= 1 && code <= 5 ? kLineCodes[code - 1] : "";
      put(LUNPRI, Line().X(7).A("Line code  . . . . . . . . . . . . . . . : ").A(text));
      put(LUNPRI, Line().X(7).A("Node                   Coordinates    "));
      put(LUNPRI, Line().X(7).A("number         x            y             z"));
    }
    const int e1 = linfem(1, l), e2 = linfem(2, l);
    if (e1 < 1 || e2 < e1) continue;
    // The first end of the first element, then the second end of each element, so elements 5 to 7
    // give four rows. The list is gapless only if neighbouring elements share a node in this
    // order.
    row(mnpc(1, e1));
    for (int e = e1; e <= e2; ++e) row(mnpc(2, e));
  }

  unit_write(LUNPRI, "1");
  unit_write_empty(LUNPRI, 2);
  put(LUNPRI, Line().X(7).A("PRESCRIBED DISPLACEMENTS "));
  put(LUNPRI, Line().X(7).A(std::string(24, '-')));
  for (int k = 1; k <= NSNOD; ++k) {
    int q = 0;
    int ndof = 0;
    int ierr = 0;
    ICONEQ(NODSUP, NSNOD, nceq, MADOF, MCEQ, k, q, ndof, LUNPRI, ierr);
    if (ierr != 0) {
      IERR = -1;
      ERRRTN("INIPRI", 7000, LUNPRI, IERR);
      return;
    }
    if (q <= 0) continue;
    unit_write_empty(LUNPRI, 2);
    put(LUNPRI, Line().X(7).A("Supernode : ").I(k, 4).A("  Global node : ").I(nodsup(2, k), 5));
    unit_write(LUNPRI, "");
    put(LUNPRI, Line().X(7).A("Degree of freedom            Prescribed displacement"));
    // q moves on only past a degree of freedom with code 1, so the equations of a super node must
    // lie one after another in the order of its degrees of freedom. With q = 7 and codes 1, 0, 1
    // the x value is PRESC(7) and the z value PRESC(8).
    for (int j = 1; j <= std::min(ndof, 6); ++j) {
      if (iscode(j, k) != 1) continue;
      float v = static_cast<float>(presc(q));
      if (j >= 4) v = RADDEG(v);
      put(LUNPRI, Line().X(7).A(kDofLabels[j - 1]).X(10).G(v, 12, 4));
      ++q;
    }
  }
  IERR = 0;
}

void INITRA(int NREDAT, int NEL, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA, int NIDATS,
            int NRDATS, std::span<const std::int32_t> LINFEM, int NTLIN, std::span<const double> X,
            int offset5, std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> conel,
            std::span<double> RAELDA, int LUNPRI, int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> mnpc(MNPC), mpmnpc(MPMNPC), iasnc(IASNC);
  const f1view<const std::int32_t> iaseda(IASEDA, NIDATS), linfem(LINFEM, 2);
  const f1view<const std::int32_t> inocom(INOCOM, 3), table(conel, 2);
  const f1view<const float> raseda(RASEDA, NRDATS);
  const f1view<double> raelda(RAELDA, NREDAT);
  // The cast stands outside the division, so an integer INSPAR value gives a truncated exponent:
  // 15 leads to 75 / 8 = 9 and a tolerance of 1e-9.
  const double tol = std::pow(10.0, -static_cast<double>((5 * INSPAR(11)) / 8));

  for (int e = 1; e <= NEL; ++e) {
    const int s = iasnc(e);
    std::span<double> row =
        RAELDA.subspan(static_cast<std::size_t>(e - 1) * NREDAT, static_cast<std::size_t>(NREDAT));
    if (s < 1) {
      std::fill(row.begin(), row.end(), 0.0);
      continue;
    }
    const double ref[3] = {raseda(24, s), raseda(25, s), raseda(26, s)};
    const int n1 = mnpc(mpmnpc(e)), n2 = mnpc(mpmnpc(e) + 1);
    double length = 0.0;
    int ierr = 0;
    TRACOS(row.subspan(1, 9), X.subspan(static_cast<std::size_t>(n1 - 1) * 3, 3),
           X.subspan(static_cast<std::size_t>(n2 - 1) * 3, 3), length, iaseda(18, s), ref, tol,
           LUNPRI, ierr);
    if (ierr != 0) {
      // Names the line that holds the failing element; an element outside all line ranges is
      // reported without a line number.
      for (int l = 1; l <= NTLIN; ++l) {
        if (e >= linfem(1, l) && e <= linfem(2, l)) {
          unit_write(LUNPRI, "");
          unit_write(LUNPRI, Line().X(7).A("Line number: ").I(l, 10).str());
          break;
        }
      }
      IERR = -1;
      ERRRTN("INITRA", 1100, LUNPRI, IERR);
      return;
    }
    raelda(1, e) = length;
    raelda(11, e) = length;
    raelda(12, e) = length;
    raelda(13, e) = raseda(2, s);
  }
  // This needs a pass of its own: the element j that lends its matrix may have a higher number
  // than e, and its row is filled only once the loop above has finished. Elements with segment 0
  // stay cleared.
  for (int e = 1; e <= NEL; ++e) {
    const int s = iasnc(e);
    if (s >= 0) continue;
    const int c = -s;
    const int k = inocom(3, c) + (inocom(1, c) == 5 ? offset5 : 0);
    // The second column wins when positive, otherwise the first: (12, 13) gives 13 and (12, 0)
    // gives 12. If the result is outside 1..NEL the matrix stays zero. Lengths and word 13 stay
    // zero in either case.
    const int j = table(2, k) > 0 ? table(2, k) : table(1, k);
    if (j < 1 || j > NEL) continue;
    for (int w = 2; w <= 10; ++w) raelda(w, e) = raelda(w, j);
  }
}

}  // namespace tendra
