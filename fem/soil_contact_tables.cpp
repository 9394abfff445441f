/*
 * Checks the stored soil contact arrays, exposes them as views and runs the soil contact results
 * element by element. soil_contact_tables returns 0 or the number of the array that failed a
 * presence, size or index check. soil_point_results slices such views without bounds checks, so
 * the relations tested there must already hold. Each element gets its arc-length coordinates from
 * LINCOO before SEARES computes its points, and the first failure ends the loop.
 */
#include "fem/soil_contact_tables.h"

#include <cstddef>

#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "fem/seafloor_contact.h"
#include "seafloor/seafloor_soil.h"

namespace tendra {

namespace {

constexpr int kSoilTabIntegers = 15, kSoilTabReals = 650, kSoilTabCounters = 3;

// System control words read here.
constexpr int kSoilTabNseg = 1, kSoilTabNidats = 2, kSoilTabNrdats = 3, kSoilTabNredat = 6,
              kSoilTabNnodis = 7, kSoilTabNelstr = 69,
              kSoilTabNscpt = 79;

}  // namespace

// SOIL is emptied first and filled only just before the return of 0, so after a failure the caller
// holds empty views, not partly checked ones.
int soil_contact_tables(std::span<std::int32_t> IWA, SoilContactData& SOIL) {
  SOIL = SoilContactData{};
  for (const int n : {15, 31, 51, 344, 345, 346, 347, 348, 369, 370}) {
    if (DMSINF(IWA, n, 3) <= 0) return n;
  }
  ArrayViews v(IWA);
  const std::span<const std::int32_t> keypar = v.required_ints(15), iasnc = v.required_ints(31);
  SoilContactData s;
  s.IPSCP = v.required_ints(347), s.POINTS = v.required_dbls(348), s.MSOPT = v.required_ints(345);
  s.SOIPAR = v.required_reals(346), s.BOTPAR = v.required_reals(344);
  s.LINFEM = v.required_ints(51);
  s.RESULTS = v.required_dbls(370), s.COUNTERS = v.required_ints(369);
  if (!v.ok()) return v.failed_array();
  // The highest word read is 79, so this test must precede the first use of key, which indexes
  // without a check.
  if (keypar.size() < static_cast<std::size_t>(kSoilTabNscpt)) return 15;
  const auto key = [&](int w) { return keypar[static_cast<std::size_t>(w - 1)]; };
  // Negative counts become zero before the conversion to size_t, where -1 would wrap to a huge
  // value.
  const auto npts = static_cast<std::size_t>(key(kSoilTabNscpt) > 0 ? key(kSoilTabNscpt) : 0);
  const auto nel = static_cast<std::size_t>(key(kSoilTabNelstr) > 0 ? key(kSoilTabNelstr) : 0);
  const auto nseg = static_cast<std::size_t>(key(kSoilTabNseg) > 0 ? key(kSoilTabNseg) : 0);
  // Every point has its record, result block and counters; the seafloor
  // reference words 3 to 6 are read for every soil element.
  if (s.POINTS.size() < kContactPointWords * npts) return 348;
  if (s.RESULTS.size() < kSoilResultWords * npts) return 370;
  if (s.COUNTERS.size() < kSoilTabCounters * npts) return 369;
  if (s.IPSCP.size() < nel) return 347;
  if (iasnc.size() < nel) return 31;
  if (s.MSOPT.size() < kSoilTabIntegers * nseg) return 345;
  if (s.SOIPAR.size() < kSoilTabReals * nseg) return 346;
  if (s.BOTPAR.size() < 6) return 344;
  // The points of every element must lie within the point tables: the
  // element routines take the next NC records from the element's first.
  for (std::size_t e = 0; e < nel; ++e) {
    const int first = s.IPSCP[e], seg = iasnc[e];
    // Connectors (no segment) are not soil contact elements.
    if (first <= 0 || seg < 1) continue;
    // Must precede the read of MSOPT, whose checked size covers nseg segments only.
    if (static_cast<std::size_t>(seg) > nseg) return 31;
    const int nc = s.MSOPT[kSoilTabIntegers * static_cast<std::size_t>(seg - 1)];
    // Points count from 1: with first 10 and nc 3 the element uses records 10 to 12, and 9 + 3 =
    // 12 must not exceed npts. The sign of nc is tested first because the cast would wrap a
    // negative value.
    if (nc < 0 || static_cast<std::size_t>(first - 1) + static_cast<std::size_t>(nc) > npts) {
      return 347;
    }
  }
  SOIL = s;
  return 0;
}

void soil_point_results(const FormationModel& M, int LUNPRI, int& IERR) {
  IERR = 0;
  const auto cw = [&](int w) { return M.ICTRL[static_cast<std::size_t>(w - 1)]; };
  const int nel = cw(kSoilTabNelstr), nidats = cw(kSoilTabNidats), nrdats = cw(kSoilTabNrdats);
  const int nredat = cw(kSoilTabNredat), nnodis = cw(kSoilTabNnodis);
  const auto node3 = [&](int n) { return M.XCUR.subspan(3 * static_cast<std::size_t>(n - 1), 3); };
  const auto rotation = [&](int n) {
    return M.DISP.subspan(static_cast<std::size_t>(nnodis) * (n - 1) + 3, 9);
  };
  // Kept outside the loop so that the flag carries over from one SEARES call to the next.
  int trench_head = 0;
  for (int e = 1; e <= nel; ++e) {
    const auto ue = static_cast<std::size_t>(e - 1);
    const int seg = M.IASNC[ue];
    if (seg <= 0 || M.soil.IPSCP[ue] <= 0) continue;
    float s1 = 0.0F, s2 = 0.0F;
    LINCOO(s1, s2, e, M.ISEGD, nidats, M.soil.LINFEM, M.IASNC, M.RSEGD, nrdats, M.ICTRL, LUNPRI,
           IERR);
    if (IERR != 0) return;
    const int p = M.MPMNPC[ue];
    // MPMNPC holds positions in MNPC counted from 1: p = 7 gives the nodes at indices 6 and 7.
    const int n1 = M.MNPC[static_cast<std::size_t>(p - 1)], n2 = M.MNPC[static_cast<std::size_t>(p)];
    const auto useg = static_cast<std::size_t>(seg - 1);
    const int iscp = M.soil.IPSCP[ue];
    const std::span<const double> eld =
        M.ELDAT.subspan(static_cast<std::size_t>(nredat) * ue, static_cast<std::size_t>(nredat));
    SoilElement el;
    el.IFOCTL = M.IFOCTL, el.ICTRL = M.ICTRL, el.IEL = e, el.ISEG = seg;
    el.KIND = M.ISEGD[static_cast<std::size_t>(nidats) * useg], el.ISCP = iscp;
    el.X1 = node3(n1), el.X2 = node3(n2);
    el.ISOIL = M.soil.MSOPT.subspan(kSoilTabIntegers * useg, kSoilTabIntegers);
    el.SEAREF = M.soil.BOTPAR, el.COUNTERS = M.soil.COUNTERS;
    // rotation skips a node's first three values and takes the next nine; with three values per
    // node R1 and R2 stay empty.
    if (nnodis > 3) el.R1 = rotation(n1), el.R2 = rotation(n2);
    el.TEL = M.TRANS.subspan(9 * ue, 9), el.TREF = eld.subspan(1, 9);
    // The difference of successive MADOF entries is the node's number of degrees of freedom: 7 and
    // 13 give 6. The last node therefore needs an entry after it.
    el.NDOF1 = M.MADOF[static_cast<std::size_t>(n1)] - M.MADOF[static_cast<std::size_t>(n1 - 1)];
    el.NDOF2 = M.MADOF[static_cast<std::size_t>(n2)] - M.MADOF[static_cast<std::size_t>(n2 - 1)];
    // A time step's points move with the nodes' velocities.
    const int mode = M.IFOCTL[0];
    if ((mode == 1 || mode == 2) && !M.VEL.empty()) {
      const auto velocity = [&](int n, int d) {
        return M.VEL.subspan(static_cast<std::size_t>(M.MADOF[static_cast<std::size_t>(n - 1)] - 1),
                             static_cast<std::size_t>(d));
      };
      el.V1 = velocity(n1, el.NDOF1), el.V2 = velocity(n2, el.NDOF2);
    }
    el.SOIPAR = M.soil.SOIPAR.subspan(kSoilTabReals * useg, kSoilTabReals);
    el.grid = M.grid;
    el.RSEG = M.RSEGD.subspan(static_cast<std::size_t>(nrdats) * useg,
                              static_cast<std::size_t>(nrdats));
    el.S1 = s1, el.S2 = s2, el.CONST = M.CONST, el.RKEY = M.RKEY;
    // This view starts at the element's first point, whereas COUNTERS and RESULTS are passed
    // whole, with ISCP as the first point.
    el.POINTS = M.soil.POINTS.subspan(static_cast<std::size_t>(iscp - 1) * kContactPointWords);
    el.time = M.time;
    SEARES(el, M.soil.RESULTS, trench_head, LUNPRI, IERR);
    if (IERR != 0) return;
  }
}

}  // namespace tendra
