/*
 * Fits the exchanges of a co-simulation onto the time steps and brings the imported motions into
 * the vessel-motion series. hla_exchange_grid must come first: it refuses a run whose series
 * cannot carry the imports, and the grid it returns is needed by hla_import_motions, which finds
 * the buffers in the work array and hands them to HLAGET.
 */
#include "dynamic_module/drivers/hla_motion_import.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "coupling/hla_exchange.h"
#include "database/array_views.h"
#include "database/named_arrays.h"

namespace tendra {

namespace {

// The time-domain load input's segment-length variation records.
constexpr int kSegmentInts = 245, kSegmentDbls = 246;

void refuse(int label, int unit, int& IERR) {
  IERR = -1;
  ERRRTN("NONDYN", label, unit, IERR);
}

}  // namespace

HlaExchangeGrid hla_exchange_grid(const IrregularSeaControl& C, int IANAL, int NSTEP, int NIMPB,
                                  int LABEL, int unit, int& IERR) {
  IERR = 0;
  HlaExchangeGrid g;
  if (IANAL != 3) return g;
  g.NHLA = std::max(1, static_cast<int>(std::lround(C.r)));
  g.IOFF = std::max(C.k0, 1);
  g.NT = C.nt;
  // Without imported bodies the grid goes back filled, as neither check below concerns such a run.
  if (NIMPB <= 0) return g;
  if (C.irmot == 0) {
    unit_write(
        unit,
        Line().X(7).A("The HLA imported bodies move their vessels through the irregular").str());
    unit_write(unit, Line().X(7).A("vessel motions: IRMOT may not be NONE").str());
    refuse(LABEL, unit, IERR);
    return g;
  }
  // The import of the last interval writes the slot that IRROFF evaluates
  // then and the two after it; the series must hold them without wrapping.
  const int last = (NSTEP + 1) / g.NHLA + g.IOFF;
  // With 100 steps, 5 steps per exchange and offset 1, last is 101 / 5 + 1 = 21: a series of 20
  // samples is refused, one of 21 passes.
  if (last > g.NT) {
    unit_write(unit, Line()
                         .X(7)
                         .A("The last HLA exchange of the run needs sample")
                         .I(last, 8)
                         .A(" of the vessel")
                         .str());
    unit_write(unit, Line().X(7).A("motion series, which holds").I(g.NT, 8).A(" samples").str());
    refuse(LABEL, unit, IERR);
  }
  return g;
}

void hla_import_motions(std::span<std::int32_t> IWA, const HlaExchangeGrid& g, int NSBODY,
                        int ISTEP, double DT, int unit, int& IERR) {
  const ArrayViews v(IWA);
  const int tbody = DMSNUM(IWA, "TBODY", 0);
  // A work array without TBODY gives an empty span of reference rows, not an error here.
  const std::span<const double> refpos = tbody > 0 ? v.dbls(tbody) : std::span<double>();
  HLAGET(refpos, NSBODY, 0, g.NT, ISTEP * DT, ISTEP, g.NHLA, g.IOFF, DT, v.reals(kIrrMotionFirst),
         v.reals(kIrrMotionFirst + 1), v.reals(kIrrMotionFirst + 2), v.reals(kIrrMotionFirst + 3),
         v.reals(kIrrMotionFirst + 4), v.reals(kIrrMotionFirst + 5), v.reals(kIrrSplineRates),
         v.ints(kSegmentInts), v.dbls(kSegmentDbls), unit, IERR);
}

}  // namespace tendra
