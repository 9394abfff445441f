// The co-simulation's import in the nonlinear time loop: the exchange
// interval, and the motions of the imported bodies put into the vessel-motion
// series of the irregular sea, where IRROFF moves the vessels by them.
#pragma once

#include <cstdint>
#include <span>

#include "dynamic_module/drivers/irregular_sea_steps.h"

namespace tendra {

// How the exchanges of a co-simulation lie on the time steps. One exchange
// interval is one increment of the irregular-sea series, so that each import
// gives the sample at which IRROFF evaluates the series in the interval's
// steps.
struct HlaExchangeGrid {
  int NHLA = 1;  // time steps per exchange interval
  int IOFF = 1;  // slot offset: the series' start sample
  int NT = 0;    // samples of each vessel's series
};

// The grid of a run of NSTEP steps (IANAL 3 irregular sea, set up by
// INIIRR into C) whose federation imports NIMPB bodies. IERR -1, reported
// under "NONDYN" at LABEL, with its lines: imported bodies without the
// vessel motions of the irregular sea (nothing else carries the vessels'
// nodes), or a run whose last exchange lies past the end of the series.
HlaExchangeGrid hla_exchange_grid(const IrregularSeaControl& C, int IANAL, int NSTEP, int NIMPB,
                                  int LABEL, int unit, int& IERR);

// Whether step ISTEP begins an exchange interval (the import) or ends one
// (the export).
inline bool hla_import_step(const HlaExchangeGrid& g, int ISTEP) {
  return (ISTEP - 1) % g.NHLA == 0;
}
inline bool hla_export_step(const HlaExchangeGrid& g, int ISTEP) {
  return ISTEP % g.NHLA == 0;
}

// HLAGET at step ISTEP (time ISTEP DT) on the work array IWA: the reference
// rows of TBODY (NSBODY coupled bodies first), the motion buffers 172 to 177
// and the coefficients 179, the segment-length variation records 245 and
// 246. IERR that of HLAGET (-99 a stop request).
void hla_import_motions(std::span<std::int32_t> IWA, const HlaExchangeGrid& g, int NSBODY,
                        int ISTEP, double DT, int unit, int& IERR);

}  // namespace tendra
