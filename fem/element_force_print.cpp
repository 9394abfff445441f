/*
 * Prints one load step's element results as a paged table and, separately, refills the element
 * step rows from the single-precision storage block. The table path gives heads and values the
 * same column widths, so that they line up. The storage path finds each element's values from a
 * start word and a fixed stride and widens them to double. The two paths share no data, but both
 * number elements from 1.
 */
#include "fem/element_force_print.h"

#include <initializer_list>
#include <string_view>

#include "base/fortran_format.h"
#include "base/run_header.h"
#include "base/units.h"
#include "fem/kernels/finite_rotations.h"

namespace tendra {

namespace {

constexpr int kBoxIndent = 20;
constexpr int kField = 13;  // value columns

void box_line(int unit, std::string_view text) {
  unit_write(unit, Line().X(kBoxIndent).A(text).str());
}

// One line of heads: ELEMENT column (10 wide) and value columns.
void heads(int unit, std::string_view first, std::initializer_list<std::string_view> rest) {
  Line ln;
  ln.A(first, 10);
  for (std::string_view s : rest) ln.A(s, kField);
  unit_write(unit, ln.str());
}

// An element number of 0 leaves the first 10 columns blank, which marks the second line of a pair.
// The pointer carries no length, so v must hold at least n values.
void values(int unit, const double* v, int n, int element) {
  Line ln;
  if (element > 0) {
    ln.I(element, 10);
  } else {
    ln.X(10);
  }
  for (int i = 0; i < n; ++i) ln.PE(v[i], kField, 4);
  unit_write(unit, ln.str());
}

}  // namespace

void PRELFD(int ISTEP, int NNODIS, int NRES, int NEL, std::span<const double> RES, int unit,
            int& IERR) {
  IERR = 0;
  PAGHDR(unit);
  box_line(unit, "+-----------------------------------+");
  box_line(unit, "!                                   !");
  box_line(unit, "!  ELEMENT FORCES AND DEFORMATIONS  !");
  box_line(unit, "!                                   !");
  // The text of 28 characters, the number field of 7 and the closing 2 make up the 37 characters
  // of the other box lines.
  unit_write(unit,
             Line().X(kBoxIndent).A("!  INCREMENTAL LOAD STEP NO.").I(ISTEP, 7).A(" !").str());
  box_line(unit, "!                                   !");
  box_line(unit, "+-----------------------------------+");
  unit_write_empty(unit, 2);
  // Only values 1 and 7 of each record are read here, so NRES must be at least 7; the six-column
  // layout further down reads 12.
  if (NNODIS == 3) {
    heads(unit, "ELEMENT", {"AXIAL", "AXIAL"});
    heads(unit, "NUMBER", {"FORCE", "ELONGATION"});
    unit_write_empty(unit, 1);
    for (int e = 1; e <= NEL; ++e) {
      const double* r = &RES[static_cast<std::size_t>(e - 1) * NRES];
      const double v[2] = {r[0], r[6]};
      values(unit, v, 2, e);
    }
    return;
  }
  unit_write(unit, Line()
                       .X(5)
                       .A("NOTE! THE FIRST LINE GIVES THE AXIAL FORCE, THE ")
                       .A("TORSIONAL MOMENT AND BENDING ")
                       .str());
  unit_write(
      unit,
      Line().X(5).A("MOMENTS ABOUT LOCAL Y- AND Z-AXES FOR THE TWO ").A("ELEMENT ENDS.").str());
  unit_write(unit, Line()
                       .X(5)
                       .A("THE SECOND LINE GIVES THE CORRESPONDING ")
                       .A("DEFORMATIONS, I.E. AXIAL ELONGATION,")
                       .str());
  unit_write(
      unit,
      Line().X(5).A("TORSIONAL DEFORMATION AND CURVATURES ABOUT LOCAL ").A("Y- AND Z-AXES").str());
  unit_write_empty(unit, 1);
  heads(unit, "ELEMENT", {"RNXX/", "RMOMX/", "RMOMY1/", "RMOMY2/", "RMOMZ1/", "RMOMZ2/"});
  heads(unit, "NUMBER", {"AXELON", "TORDEF", "CURVY1", "CURVY2", "CURVZ1", "CURVZ2"});
  unit_write_empty(unit, 1);
  for (int e = 1; e <= NEL; ++e) {
    const double* r = &RES[static_cast<std::size_t>(e - 1) * NRES];
    values(unit, r, 6, e);
    values(unit, r + 6, 6, 0);
  }
}

void STOELM(int MODE, int NEL, std::span<const float> RSTORE, std::span<const std::int32_t> ISTART,
            std::span<double> ROWS) {
  if (MODE != 1 && MODE != 2) return;
  // Values of entry `entry` of element e (from 1), n per element.
  const auto entry = [&](int id, int e, int n) {
    // Start words count from 1, hence the subtraction. With a start word of 101, element 3 and n =
    // 6 the view begins at index 100 + 12 = 112 and ends at 117.
    return RSTORE.subspan(
        static_cast<std::size_t>(ISTART[id - 1] - 1) + static_cast<std::size_t>(e - 1) * n, n);
  };
  for (int e = 1; e <= NEL; ++e) {
    double* row = &ROWS[static_cast<std::size_t>(e - 1) * 18];
    // This mode writes 6 of the row's 18 values; the other 12 keep what the caller had there.
    if (MODE == 1) {
      const auto v = entry(22, e, 6);
      for (int i = 0; i < 6; ++i) row[i] = v[i];
      continue;
    }
    const auto a = entry(661, e, 12);
    const auto m = entry(664, e, 9);
    const auto b = entry(666, e, 6);
    const auto c = entry(667, e, 6);
    // RSTORE is read-only and ROTV6B turns its argument in place, so entry 667 is copied first.
    // The turn is done in single precision.
    float turned[6];
    for (int i = 0; i < 6; ++i) turned[i] = c[i];
    ROTV6B(turned, m);
    for (int i = 0; i < 6; ++i) {
      row[i] = a[i];
      row[6 + i] = turned[i];
      row[12 + i] = b[i];
    }
  }
}

}  // namespace tendra
