#include "dynamic_module/results/step_results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "database/result_files.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

// Words of the element force record behind force component k (from 1):
// 1 to 6 as they are, then 13, 14, ...; words 7 to 12 are not stored.
int step_force_word(int k) {
  return k <= 6 ? k : k + 6;
}

// TRACON words (of the element's 9, column by column) of the six direction
// cosines: the first and second row, i.e. the local x and y axes.
constexpr std::array<int, 6> kStepCosineWord = {1, 4, 7, 2, 5, 8};

// Global node or element number of item k (from 1) of a selection list.
int step_item_number(std::span<const std::int32_t> list, int k) {
  return list[static_cast<std::size_t>(4 * (k - 1) + 3)];
}

// One new array of n values; a good write is counted in KEYDYN(1). A failed
// one is reported by `name` with the transfer lines, the status kept.
void step_put(std::string_view name, int label, int file_unit, std::span<std::int32_t> KEYDYN,
              std::span<std::int32_t> MPFDYN, std::span<const float> values, int NARR, int n,
              int unit, int& IERR) {
  PUTRAR(KEYDYN, MPFDYN, values, NARR, n, INSPAR(6), unit, IERR);
  if (IERR >= 0) {
    KEYDYN[0] += 1;
    return;
  }
  ERRRTN(name, label, unit, IERR);
  unit_write(unit, "");
  unit_write(unit, Line().X(7).A("FILE TRANSFER IN ERROR - FILE UNIT").I(file_unit, 3).str());
  unit_write(unit, Line().X(7).A("ARRAY NUMBER").I(NARR, 5).str());
  unit_write(unit, "");
}

// The record words `words` (from 1) of each listed element into the
// buffer, NV per item, minus the static record in a nonlinear analysis.
template <class WordOf>
void step_gather_records(std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
                         std::span<const std::int32_t> LIST, int NEL, int NV, int NC, WordOf word,
                         int ITDMET, std::span<float> BUF) {
  const f1view<const double> cur(ECUR, NRF), stat(ESTAT, NRF);
  const f1view<float> buf(BUF, NV);
  for (int k = 1; k <= NEL; ++k) {
    const int e = step_item_number(LIST, k);
    for (int j = 1; j <= NC; ++j) {
      const int w = word(j);
      const double v = ITDMET == 1 ? cur(w, e) : cur(w, e) - stat(w, e);
      buf(j, k) = static_cast<float>(v);
    }
  }
}

}  // namespace

int SELSTO(std::span<const std::int32_t> TRIPL, int NSPEC, int NODFLG,
           std::span<const std::int32_t> ICTL, std::span<const std::int32_t> LINFEM,
           std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC, int unit) {
  // Element numbers as IELFEM reads them: L(P(e)) and L(P(e) + 1) are both e,
  // so that the local number 0 gives the segment's last element.
  const auto nel = static_cast<std::int32_t>(IASNC.size());
  std::vector<std::int32_t> list(2 * IASNC.size()), pointer(IASNC.size());
  for (std::int32_t e = 1; e <= nel; ++e) {
    list[static_cast<std::size_t>(2 * e - 2)] = e;
    list[static_cast<std::size_t>(2 * e - 1)] = e;
    pointer[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
  }
  int count = std::max(NSPEC, 0);
  int previous = 0;
  for (int k = 0; k < NSPEC; ++k) {
    const int line = TRIPL[static_cast<std::size_t>(3 * k)];
    const int seg = TRIPL[static_cast<std::size_t>(3 * k + 1)];
    const int number = TRIPL[static_cast<std::size_t>(3 * k + 2)];
    if (number < 0) {
      count += -number - previous - 1;
    } else if (number == 0) {
      const int first = IELFEM(line, seg, 1, ICTL, LINFEM, IASEDA, IASNC, list, pointer, 0, unit);
      const int last = IELFEM(line, seg, 0, ICTL, LINFEM, IASEDA, IASNC, list, pointer, 0, unit);
      if (first > 0 && last > 0) count += last - first + (NODFLG == 1 ? 1 : 0);
    }
    previous = number;
  }
  return count;
}

void STORDI(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> XCUR, std::span<const double> XSTAT, std::span<float> BUF,
            std::span<const std::int32_t> LIST, int NDOF, std::span<const std::int32_t> IEQPTR,
            int NNOD, int /*ISTEP*/, int NARR, int ITDMET, int unit, int& IERR) {
  IERR = 0;
  const f1view<float> buf(BUF, NDOF);
  if (ITDMET != 1) {
    const f1view<const double> cur(XCUR, NDOF), stat(XSTAT, NDOF);
    for (int k = 1; k <= NNOD; ++k) {
      const int n = step_item_number(LIST, k);
      for (int j = 1; j <= NDOF; ++j) buf(j, k) = static_cast<float>(cur(j, n) - stat(j, n));
    }
  } else {
    const f1view<const double> cur(XCUR);
    const f1view<const std::int32_t> eqptr(IEQPTR);
    for (int k = 1; k <= NNOD; ++k) {
      const int n = step_item_number(LIST, k);
      const int first = eqptr(n);
      const int count = std::clamp(eqptr(n + 1) - first, 0, NDOF);
      for (int i = 1; i <= count; ++i) buf(i, k) = static_cast<float>(cur(first + i - 1));
      // A node with fewer degrees of freedom than the slot leaves no value of
      // an earlier step or node behind.
      for (int i = count + 1; i <= NDOF; ++i) buf(i, k) = 0.0f;
    }
  }
  step_put("STORDI", 2000, IUNIT, KEYDYN, MPFDYN, BUF, NARR, NNOD * NDOF, unit, IERR);
}

void STORFO(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
            std::span<const double> TRACON, std::span<float> BUF,
            std::span<const std::int32_t> LIST, int NVAL, int NEL, int NARR, int /*ISTEP*/,
            int ITDMET, int unit, int& IERR) {
  IERR = 0;
  const int nf = NVAL - 6;
  if (nf >= 1) {
    step_gather_records(ECUR, ESTAT, NRF, LIST, NEL, NVAL, nf, step_force_word, ITDMET, BUF);
  }
  const f1view<const double> tracon(TRACON, 9);
  const f1view<float> buf(BUF, NVAL);
  for (int k = 1; k <= NEL; ++k) {
    const int e = step_item_number(LIST, k);
    for (int j = 1; j <= 6; ++j) {
      const int w = kStepCosineWord[static_cast<std::size_t>(j - 1)];
      buf(nf + j, k) = static_cast<float>(tracon(w, e));
    }
  }
  step_put("STORFO", 2000, KEYDYN[9], KEYDYN, MPFDYN, BUF, NARR, NEL * NVAL, unit, IERR);
}

void STORCU(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
            std::span<float> BUF, std::span<const std::int32_t> LIST, int NCV, int NEL, int NARR,
            int /*ISTEP*/, int ITDMET, int unit, int& IERR) {
  IERR = 0;
  step_gather_records(
      ECUR, ESTAT, NRF, LIST, NEL, NCV, NCV, [](int j) { return 8 + j; }, ITDMET, BUF);
  step_put("STORCU", 2000, KEYDYN[9], KEYDYN, MPFDYN, BUF, NARR, NEL * NCV, unit, IERR);
}

void STORCP(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, std::span<float> ITEMS,
            std::span<float> POINTS, std::span<const float> ITEMS0, std::span<const float> POINTS0,
            int NARR1, int NARR2, int NITEM, int NPOINT, int /*ISTEP*/, int ITDMET, int unit,
            int& IERR) {
  IERR = 0;
  const auto nitem = static_cast<std::size_t>(std::max(NITEM, 0));
  const auto npoint = static_cast<std::size_t>(std::max(NPOINT, 0));
  if (ITDMET == 1) {
    // Totals: the static results are added in place; a point's first two
    // values are not forces and stay as they are.
    for (std::size_t i = 0; i < 6 * nitem; ++i) ITEMS[i] += ITEMS0[i];
    for (std::size_t p = 0; p < npoint; ++p) {
      POINTS[4 * p + 2] += POINTS0[4 * p + 2];
      POINTS[4 * p + 3] += POINTS0[4 * p + 3];
    }
  }
  // An empty kind still gets its array of one record's length, which the
  // readers expect at every stored step.
  const std::array<float, 6> none{};
  const std::span<const float> items =
      nitem > 0 ? std::span<const float>(ITEMS) : std::span<const float>(none);
  const std::span<const float> points =
      npoint > 0 ? std::span<const float>(POINTS) : std::span<const float>(none);
  step_put("STORCP", 2000, KEYDYN[9], KEYDYN, MPFDYN, items, NARR1, std::max(NITEM, 1) * 6, unit,
           IERR);
  if (IERR < 0) return;
  step_put("STORCP", 3000, KEYDYN[9], KEYDYN, MPFDYN, points, NARR2, std::max(NPOINT, 1) * 4, unit,
           IERR);
}

void CALSTR(int ITDMET, int ISTRND, int INDEX, int NLINST, std::span<const std::int32_t> LINST,
            std::span<const std::int32_t> LINTAB, std::span<const double> RAELDA, int NW,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> ELIST,
            std::span<const double> A, std::span<const double> B, std::span<const double> C,
            std::span<const double> CONSTC, int ISTORE, int ISTATE, std::span<float> STRBUF,
            std::span<double> STATE, int unit, int& IERR) {
  IERR = 0;
  const f1view<const double> a(A, 3), b(B, 3), c(C, 3);
  double d = 0.0;
  if (ITDMET != 1) {
    d = c(3, ISTRND) - a(3, ISTRND);
  } else {
    if (NLINST < 1) {
      IERR = -1;
      ERRRTN("CALSTR", 910, unit, IERR);
      unit_write(unit, Line().X(3).A("*** Illegal combination of stroke input for").str());
      unit_write(unit, Line().X(3).A("    linear analysis (ITDMET =").I(ITDMET, 4).A(")").str());
      unit_write(
          unit,
          Line().X(3).A("    Number of lines for stroke cal., ").A("NLINST =").I(NLINST, 6).str());
      return;
    }
    const f1view<const std::int32_t> linst(LINST), lintab(LINTAB, 2), elist(ELIST), mnpc(MNPC);
    const f1view<const double> raelda(RAELDA, NW);
    for (int l = 1; l <= NLINST; ++l) {
      const int line = linst(l);
      for (int w = lintab(1, line); w <= lintab(2, line); ++w) {
        const int e = elist(w);
        const int n1 = mnpc(e), n2 = mnpc(e + 1);
        const double dx = b(1, n2) - b(1, n1), dy = b(2, n2) - b(2, n1), dz = b(3, n2) - b(3, n1);
        const double px = a(1, n2) - a(1, n1), py = a(2, n2) - a(2, n1);
        // An element whose plan projection in A outgrows its chord in B has
        // no height left; its root would be NaN and spoil every stroke after.
        const double h2 = dx * dx + dy * dy + dz * dz - px * px - py * py;
        const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
        d += raelda(1, w) - h;
      }
    }
  }
  if (ISTORE == 1) {
    const f1view<float> strbuf(STRBUF);
    strbuf(INDEX) = static_cast<float>(-d);
  }
  if (ISTATE == 1) {
    const f1view<double> state(STATE);
    const double dt = f1view<const double>(CONSTC)(26);
    const double s = -(d + state(15));
    const double v = (s - state(12)) / dt;
    const double acc = (v - state(13)) / dt;
    state(12) = s;
    state(13) = v;
    state(14) = acc;
  }
}

}  // namespace tendra
