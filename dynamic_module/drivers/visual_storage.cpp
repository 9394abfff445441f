#include "dynamic_module/drivers/visual_storage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/named_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/vessel_motions.h"
#include "dynamic_module/input/dynamic_input.h"

namespace tendra {

namespace {

enum VisualArray : int {
  kVisKeypar = 15,
  kVisMpar = 16,
  kVisCoodef = 40,
  kVisElres = 41,
  kVisIinp = 101,
  kVisRinp = 102,
  kVisIgrp = 103,
  kVisRgrp = 104,
  kVisIpirr = 116,
  kVisFoucom = 125,
  kVisIpdyn = 132,
  kVisCoord = 138,
  kVisDelres = 157,
};

constexpr std::string_view kVisStructure = "**Store structure data **";
constexpr std::string_view kVisControl = "**Overwrite control data*";
constexpr std::string_view kVisResult = "**Store result data    **";

// The sizes of the visualisation arrays of the model in IWA.
struct VisualSizes {
  int nnod = 0, ncoord = 0, nres = 0, nbody = 0;
  VisualSizes(const ArrayViews& a, int IOPT) {
    const auto key = [&](int w) { return a.ints(kVisKeypar)[static_cast<std::size_t>(w - 1)]; };
    nnod = a.ints(kVisMpar)[0];
    ncoord = IOPT == 2 ? 3 * nnod : 3;
    nres = std::max(IOPT == 2 ? key(12) * key(69) : key(12), 1);
    nbody = key(71) + key(77);
  }
};

std::span<double> visual_doubles(std::span<std::int32_t> IWA, int pos, int n) {
  return {dble_view(IWA).at(pos), static_cast<std::size_t>(std::max(n, 0))};
}

std::span<float> visual_reals(std::span<std::int32_t> IWA, int pos, int n) {
  return {real_view(IWA).at(pos), static_cast<std::size_t>(std::max(n, 0))};
}

// The bodies' data at the start: the position and orientation (values 1-6)
// of each of the NBODY rows of TBODY (at TPOS) into the row of UBODY (at
// UPOS), which the time loop then keeps as the bodies move.
void visual_start_bodies(std::span<std::int32_t> IWA, int tpos, int upos, int NBODY) {
  const std::span<const double> tbody = visual_doubles(IWA, tpos, 18 * NBODY);
  const std::span<double> ubody = visual_doubles(IWA, upos, 18 * NBODY);
  for (std::size_t b = 0; b < static_cast<std::size_t>(NBODY); ++b) {
    std::copy_n(tbody.begin() + static_cast<std::ptrdiff_t>(18 * b), 6,
                ubody.begin() + static_cast<std::ptrdiff_t>(18 * b));
  }
}

// Fourier components of the irregular sea from the irregular-sea file into
// FOUCOM.
bool visual_fourier_components(const ArrayViews& a, std::span<const std::int32_t> MPFIRR, int unit,
                               int& IERR) {
  const std::span<const std::int32_t> ipirr = a.ints(kVisIpirr);
  const std::span<double> foucom = a.dbls(kVisFoucom);
  if (ipirr.size() < 14) {
    IERR = -1;
    return false;
  }
  const int first = 2 * ipirr[13] + 2;
  const int last = ipirr[4] >= 1 ? first + 1 : first;
  // The file holds the complex amplitudes as pairs of single-precision
  // words, FOUCOM one amplitude per double: the words are copied as they
  // stand.
  std::size_t at = 0;
  for (int n = first; n <= last; ++n) {
    const auto entry = static_cast<std::size_t>(2 * n - 1);
    const std::size_t words =
        entry < MPFIRR.size() ? static_cast<std::size_t>(std::max(MPFIRR[entry], 0)) : 0;
    const std::size_t len = (words + 1) / 2;
    if (len == 0 || at + len > foucom.size()) {
      IERR = -1;
      return false;
    }
    GETDAR(INSPAR(23), MPFIRR, foucom.subspan(at, len), n, 1, unit, IERR);
    if (IERR != 0) return false;
    at += len;
  }
  return true;
}

}  // namespace

void SCSINI(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFIRR, double DT,
            double DTIRR, int ISTFLG, VisualStorage& V, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews a(IWA);
  const auto fail = [&] { ERRRTN("SCSINI", 2000, unit, IERR); };
  const int ianal = a.ints(kVisIpdyn)[15];
  // An irregular run without waves and motions has no sea, no control array
  // IPIRR and no components to store.
  const bool sea = ianal == 3 && !a.ints(kVisIpirr).empty();
  if (sea && !visual_fourier_components(a, MPFIRR, unit, IERR)) return fail();

  V = VisualStorage{};
  double interval = 0.0;
  const int g = a.ints(kVisIgrp)[kDynVisualisation - 1];
  const int rg = a.ints(kVisRgrp)[kDynVisualisation - 1];
  if (g > 0 && rg > 0) {
    V.IOPT = a.ints(kVisIinp)[static_cast<std::size_t>(g - 1)];
    const std::span<const float> r = a.reals(kVisRinp).subspan(static_cast<std::size_t>(rg - 1), 3);
    V.TSTART = r[0];
    V.TEND = r[1];
    interval = r[2];
  }
  const double step = ianal == 3 ? DTIRR : DT;
  if (interval == 0.0) interval = step;
  V.NVSTEP = step > 0.0 ? std::max(1L, std::lround(interval / step)) : 1;
  const double between = V.NVSTEP * step;
  // The first positive multiple of the interval not before the start; a
  // start on a multiple is that multiple, whatever the rounding of the ratio.
  const double multiple = between > 0.0 ? std::ceil(V.TSTART / between - 1.0e-9) : 1.0;
  const double first = std::max(multiple, 1.0) * between;

  const VisualSizes s(a, V.IOPT);
  std::array<std::int32_t, 1> messages{unit};
  int tcoord = 0, ucoord = 0, telres = 0, uelres = 0, scspar = 0, ubody = 0;
  ARBOOK(IWA, "TCOORD", tcoord, s.ncoord, "STRU", "DP", messages, IERR);
  if (IERR == 0) ARBOOK(IWA, "UCOORD", ucoord, s.ncoord, "POST", "DP", messages, IERR);
  if (IERR == 0) ARBOOK(IWA, "TELRES", telres, s.nres, "STRU", "DP", messages, IERR);
  if (IERR == 0) ARBOOK(IWA, "UELRES", uelres, s.nres, "POST", "DP", messages, IERR);
  if (IERR == 0) ARBOOK(IWA, "SCSPAR", scspar, 4, "CTRL", "SP", messages, IERR);
  if (IERR == 0) {
    ARBOOK(IWA, "UBODY", ubody, body_output_words(a.ints(kVisKeypar)), "POST", "DP", messages,
           IERR);
  }
  int tbody = 0;
  if (IERR == 0 && s.nbody > 0) ARPOIN(IWA, "TBODY", tbody, unit, IERR);
  // The body rows are the time loop's own arrays, held before this booking:
  // the body table goes with the structure, the bodies' positions with
  // every storage step.
  if (IERR == 0 && s.nbody > 0) {
    book_held_array(IWA, "TBODY", "STRU", "DP", messages, IERR);
    if (IERR == 0) book_held_array(IWA, "UBODY", "POST", "DP", messages, IERR);
  }
  if (IERR != 0) return fail();
  const std::span<float> par = visual_reals(IWA, scspar, 4);
  par[0] = static_cast<float>(V.NVSTEP);
  par[1] = 0.0f;
  par[2] = static_cast<float>(between);
  par[3] = static_cast<float>(first);

  if (V.IOPT != 2 || (ISTFLG != 1 && ISTFLG != 2)) return;
  const std::span<const double> coodef = a.dbls(kVisCoodef);
  const std::span<const double> elres = a.dbls(kVisElres);
  if (coodef.size() < static_cast<std::size_t>(s.ncoord) ||
      elres.size() < static_cast<std::size_t>(s.nres)) {
    IERR = -1;
    return fail();
  }
  std::copy_n(coodef.begin(), s.ncoord, visual_doubles(IWA, tcoord, s.ncoord).begin());
  std::copy_n(elres.begin(), s.nres, visual_doubles(IWA, telres, s.nres).begin());
  if (s.nbody > 0) {
    if (DMSINM(IWA, "TBODY", 1) < 18 * s.nbody) {
      unit_write(unit, Line().A(" SCSINI: TBODY holds fewer than ").I(s.nbody, 4).A(" body rows").str());
      IERR = -1;
      return fail();
    }
    visual_start_bodies(IWA, tbody, ubody, s.nbody);
  }
  ARSTOR(IWA, dble_view(IWA), kVisStructure, 1, INSPAR(40), unit, IERR);
  if (IERR == 0) ARSTOR(IWA, dble_view(IWA), kVisControl, 1, INSPAR(40), unit, IERR);
  if (IERR != 0) return fail();
}

void SCSTOR(std::span<std::int32_t> IWA, int IOPT, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews a(IWA);
  const auto fail = [&] { ERRRTN("SCSTOR", 2000, unit, IERR); };
  const VisualSizes s(a, IOPT);
  int ucoord = 0, uelres = 0, scspar = 0, ubody = 0;
  ARPOIN(IWA, "UCOORD", ucoord, unit, IERR);
  if (IERR == 0) ARPOIN(IWA, "UELRES", uelres, unit, IERR);
  if (IERR == 0) ARPOIN(IWA, "SCSPAR", scspar, unit, IERR);
  if (IERR == 0) ARPOIN(IWA, "UBODY", ubody, unit, IERR);
  if (IERR != 0) return fail();
  const std::span<const double> coord = a.dbls(kVisCoord);
  const std::span<const double> delres = a.dbls(kVisDelres);
  if (coord.size() < static_cast<std::size_t>(s.ncoord) ||
      delres.size() < static_cast<std::size_t>(s.nres)) {
    IERR = -1;
    return fail();
  }
  std::copy_n(coord.begin(), s.ncoord, visual_doubles(IWA, ucoord, s.ncoord).begin());
  std::copy_n(delres.begin(), s.nres, visual_doubles(IWA, uelres, s.nres).begin());
  const std::span<float> par = visual_reals(IWA, scspar, 4);
  par[1] += 1.0f;
  const int count = static_cast<int>(par[1]);
  ARSTOR(IWA, dble_view(IWA), kVisResult, count, INSPAR(40), unit, IERR);
  if (IERR == 0) ARSTOR(IWA, dble_view(IWA), kVisControl, count, INSPAR(40), unit, IERR);
  if (IERR != 0) return fail();
}

}  // namespace tendra
