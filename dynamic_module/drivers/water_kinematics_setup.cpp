/*
 * Turns the rigid moonpool columns of group E14 into three numbered arrays of the work array, and
 * later hands them back as checked spans. INIWKC finds the condition blocks, copies them, defines
 * the arrays and lets INIRMC fill them. INIRMC resolves each support to a body number and packs
 * the columns as records of varying length, found through a position list. bind_moonpool_columns
 * reads the same arrays through the column count in KEYPAR word 90, so it has to run after the
 * set-up. Positions, element numbers and line numbers are stored counted from 1.
 */
#include "dynamic_module/drivers/water_kinematics_setup.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "dynamic_module/drivers/time_loop_services.h"

namespace tendra {

namespace {

constexpr int kWkcKeypar = 15;
constexpr int kWkcPositions = kMoonpoolPositions, kWkcRecords = kMoonpoolRecords,
              kWkcLevels = kMoonpoolLevels;
// Values of a body's motion row.
constexpr std::size_t kWkcBodyRow = 18;
// First word of a condition's integer block; INIWKC passes over blocks that carry another code.
constexpr int kWkcMoonpoolCode = 2;
constexpr int kWkcVessel = 1, kWkcFloater = 2;

// A column on a support or with a line that the system does not have: the
// heading, the two lines naming what was asked and what there is.
void moonpool_refused(std::string_view asked, int number, std::string_view have, int count,
                      int unit, int& IERR) {
  IERR = -1;
  ERRRTN("INIRMC", 1000, unit, IERR);
  unit_write(unit, Line().X(3).A("** ERROR: Water kinematics condition DG 14").str());
  unit_write(unit, Line().X(3).A(asked).I(number, 6).str());
  unit_write(unit, Line().X(3).A(have).I(count, 6).str());
}

// Whether column c (from 1) of m stays inside its arrays: its record, its
// lines and their elements, and its body's rows.
bool moonpool_column_in_range(const MoonpoolColumns& m, int c) {
  // p counts from 1, so M[p - 1] is the support type, M[p + 1] the body, M[p + 2] the line count
  // and M[p + 3] the first line. The four header words must fit before the line count can be read.
  const std::int64_t p = m.ICOL[static_cast<std::size_t>(c - 1)];
  if (p < 1 || p + 3 > static_cast<std::int64_t>(m.M.size())) return false;
  const int body = m.M[static_cast<std::size_t>(p + 1)];
  const int lines = m.M[static_cast<std::size_t>(p + 2)];
  if (body < 1 || lines < 0 || p + 3 + lines > static_cast<std::int64_t>(m.M.size())) return false;
  // A body needs its row in both arrays, so the shorter one sets the limit.
  const std::size_t rows = std::min(m.VSTAT.size(), m.VCURR.size()) / kWkcBodyRow;
  if (static_cast<std::size_t>(body) > rows) return false;
  // IELPOS has one entry more than there are elements: the entry after an element's own start
  // marks where its nodes end.
  const std::int64_t nel = static_cast<std::int64_t>(m.IELPOS.size()) - 1;
  for (int l = 0; l < lines; ++l) {
    const int line = m.M[static_cast<std::size_t>(p + 3 + l)];
    if (line < 1 || 2 * static_cast<std::size_t>(line) > m.LINES.size()) return false;
    const int e1 = m.LINES[2 * static_cast<std::size_t>(line - 1)];
    const int e2 = m.LINES[2 * static_cast<std::size_t>(line - 1) + 1];
    if (e1 < 1 || e2 < e1 || e2 > nel) return false;
    // Last node word of element e2. With IELPOS 1, 3, 5 and e2 = 2 this is 5 - 1 = 4, so NODES
    // must hold at least 4 values.
    const std::int64_t last = m.IELPOS[static_cast<std::size_t>(e2)] - 1;
    if (m.IELPOS[static_cast<std::size_t>(e1 - 1)] < 1 ||
        last > static_cast<std::int64_t>(m.NODES.size())) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool bind_moonpool_columns(std::span<std::int32_t> IWA, MoonpoolColumns& m, int unit) {
  const ArrayViews v(IWA);
  const std::span<const std::int32_t> keypar = v.ints(kWkcKeypar);
  m = MoonpoolColumns{};
  // A KEYPAR too short to have word 90 counts as a model without columns.
  m.count = keypar.size() >= 90 ? keypar[90 - 1] : 0;
  m.ICOL = v.ints(kWkcPositions), m.M = v.ints(kWkcRecords), m.LEVELS = v.dbls(kWkcLevels);
  m.NODES = v.ints(17), m.IELPOS = v.ints(18), m.LINES = v.ints(51);
  m.VSTAT = v.dbls(DMSNUM(IWA, "TBODY", 0)), m.VCURR = v.dbls(226);
  const std::size_t n = static_cast<std::size_t>(std::max(m.count, 0));
  // The sizes come first because moonpool_column_in_range indexes ICOL without a check and takes
  // IELPOS.size() - 1 as the element count.
  bool ok = m.ICOL.size() >= n && m.LEVELS.size() >= 2 * n && !m.IELPOS.empty();
  for (int c = 1; ok && c <= m.count; ++c) ok = moonpool_column_in_range(m, c);
  if (ok) return true;
  unit_write(unit,
             " *** Rigid moonpool columns: the column arrays or the model's lines and"
             " vessel rows are not in core");
  // With the count at 0, a caller that loops over the columns finds none, although the spans stay
  // set.
  m.count = 0;
  return false;
}

void INIRMC(int NCOL, std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> COLI,
            std::span<const float> COLR, std::span<std::int32_t> IPOS,
            std::span<std::int32_t> IREC, std::span<double> ZLEV, int unit, int& IERR) {
  IERR = 0;
  KEYPAR[90 - 1] = NCOL;
  const int lines = KEYPAR[15 - 1], floaters = KEYPAR[71 - 1], vessels = KEYPAR[77 - 1];
  // The columns differ in length with their line counts, so both places are carried along instead
  // of being computed from c.
  std::size_t in = 0;   // next word of COLI
  std::size_t rec = 0;  // next word of IREC
  for (int c = 1; c <= NCOL; ++c) {
    // The group's reader wrote three words and the lines per column.
    if (in + 3 > COLI.size() || static_cast<std::size_t>(2 * c) > COLR.size()) {
      IERR = -1;
      ERRRTN("INIRMC", 1000, unit, IERR);
      return;
    }
    const int type = COLI[in], number = COLI[in + 1], count = COLI[in + 2];
    int body = 0;
    if (type == kWkcVessel) {
      if (number > vessels) {
        return moonpool_refused("Rigid MoonPool Colomn specified for Vessel no :", number,
                                "Number of vessels in the system . . . . . . . :", vessels, unit,
                                IERR);
      }
      // With 3 floaters, vessel 1 becomes body 4.
      body = floaters + number;
    } else {
      if (number > floaters) {
        return moonpool_refused("Rigid MoonPool Colomn specified for Floater no :", number,
                                "Number of floaters in the system . . . . . . . :", floaters,
                                unit, IERR);
      }
      body = number;
    }
    // Tests the header and the whole line list at once, so the copying below needs no bounds
    // checks of its own. The record takes 4 words plus the lines, against 3 plus the lines in the
    // input, as the body number is added.
    if (count < 0 || in + 3 + static_cast<std::size_t>(count) > COLI.size() ||
        rec + 4 + static_cast<std::size_t>(count) > IREC.size()) {
      IERR = -1;
      ERRRTN("INIRMC", 1000, unit, IERR);
      return;
    }
    // Counted from 1: if the first column has 2 lines, its record fills words 1 to 6 and the
    // second column starts at 7.
    IPOS[static_cast<std::size_t>(c - 1)] = static_cast<std::int32_t>(rec + 1);
    IREC[rec] = type;
    IREC[rec + 1] = number;
    IREC[rec + 2] = body;
    IREC[rec + 3] = count;
    rec += 4;
    in += 3;
    for (int k = 0; k < count; ++k, ++in, ++rec) {
      const int line = COLI[in];
      if (line > lines) {
        return moonpool_refused("Rigid MoonPool Colomn specified for line no :", line,
                                "Number of lines in the system . . . . . . . :", lines, unit,
                                IERR);
      }
      IREC[rec] = line;
    }
    ZLEV[static_cast<std::size_t>(2 * c - 2)] = COLR[static_cast<std::size_t>(2 * c - 2)];
    ZLEV[static_cast<std::size_t>(2 * c - 1)] = COLR[static_cast<std::size_t>(2 * c - 1)];
  }
}

// E14I word 2 is the number of conditions, of which at most two are handled. Condition c has the
// start and length of its integers at indices 2c and 2c + 1, and those of its reals at 2c + 4 and
// 2c + 5. For c = 2 the last index is 9, hence the minimum of 10 words.
void INIWKC(std::span<std::int32_t> IWA, std::span<const std::int32_t>,
            std::span<const std::int32_t> E14I, std::span<const float> E14R, int unit,
            int& IERR) {
  IERR = 0;
  const int wi = INSPAR(5), wd = INSPAR(7);
  const auto fail = [&] {
    IERR = -1;
    ERRRTN("INIWKC", 2002, unit, IERR);
  };
  if (E14I.size() < 10) return fail();
  const int conditions = E14I[1];
  for (int c = 1; c <= conditions && c <= 2; ++c) {
    const int istart = E14I[static_cast<std::size_t>(2 * c)];
    const int nint = E14I[static_cast<std::size_t>(2 * c + 1)];
    const int rstart = E14I[static_cast<std::size_t>(2 * c + 4)];
    const int nreal = E14I[static_cast<std::size_t>(2 * c + 5)];
    // The starts count from 1. A block needs at least two integers, the condition code and the
    // number of columns, since both are read below.
    if (istart < 1 || nint < 2 || rstart < 1 || nreal < 0 ||
        static_cast<std::size_t>(istart - 1 + nint) > E14I.size() ||
        static_cast<std::size_t>(rstart - 1 + nreal) > E14R.size()) {
      return fail();
    }
    // Copies: the definitions below place arrays in the same work array.
    const std::vector<std::int32_t> ints(E14I.begin() + (istart - 1),
                                         E14I.begin() + (istart - 1 + nint));
    const std::vector<float> reals(E14R.begin() + (rstart - 1),
                                   E14R.begin() + (rstart - 1 + nreal));
    if (ints[0] != kWkcMoonpoolCode) continue;
    const int columns = ints[1];
    int pos = 0, st = 0;
    DEFAL1(IWA, kWkcPositions, columns, wi, pos, 2002, st);
    // The block less its first two words holds 3 words a column plus the lines; one more word a
    // column makes room for the body number. Two columns with 3 and 1 lines give nint = 12 and 2 +
    // 12 - 2 = 12 words, which is 2 x 4 + 4.
    if (st == 0) DEFAL1(IWA, kWkcRecords, columns + nint - 2, wi, pos, 2002, st);
    if (st == 0) DEFAL1(IWA, kWkcLevels, nreal, wd, pos, 2002, st);
    if (st != 0) return fail();
    // Taken only after the three definitions, so that the views find the new arrays.
    const ArrayViews v(IWA);
    INIRMC(columns, v.ints(kWkcKeypar), std::span<const std::int32_t>(ints).subspan(2), reals,
           v.ints(kWkcPositions), v.ints(kWkcRecords), v.dbls(kWkcLevels), unit, st);
    if (st != 0) return fail();
  }
}

}  // namespace tendra
