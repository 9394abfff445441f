/*
 * Advances the wind filters of the bodies by one step and passes the results to their group-1
 * channels. The outer WINTD takes counts and storage from the model area and hands them to the
 * inner one, which goes through the bodies in ascending order and calls wind_step for those of
 * kind 2. ISEED is carried from body to body, so the order of the bodies decides which random
 * numbers a body gets. The first failing body ends the loop.
 */
#include "coupling/per_step/wind_gusts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/error_stack.h"
#include "environment/channels/wind.h"

namespace tendra {

namespace {

// The two wind channels of a body take these identifiers.
constexpr std::array<std::int32_t, 2> kWindIds = {1, 2};

bool wind_step(const CouplingChannels& C, int body, int& ISEED, int NORDMX, int N,
               std::span<const float> FILTERS, std::span<float> STATES, int LUNIT, int& IERR) {
  const std::size_t m = static_cast<std::size_t>(NORDMX);
  // The blocks are laid out by NORDMX even when N is smaller: with NORDMX 3 a body takes 36 filter
  // and 8 state reals, and the gain starts at index 18 for N = 2 as well.
  const std::size_t fblock = 4 * m * m, sblock = 2 * m + 2;
  const std::size_t b = static_cast<std::size_t>(body - 1);
  // An order beyond the laid-out storage, or storage short of the body's
  // block, would read the next body's filter.
  if (N < 1 || N > NORDMX || FILTERS.size() < (b + 1) * fblock ||
      STATES.size() < (b + 1) * sblock) {
    IERR = 1;
  } else {
    const std::span<const float> filter = FILTERS.subspan(b * fblock, fblock);
    const std::span<float> x = STATES.subspan(b * sblock, sblock);
    WINGEN(N, filter.first(static_cast<std::size_t>(N * N)), filter.subspan(2 * m * m, m), x, ISEED,
           LUNIT, IERR);
    if (C.mode(body, 1, 2) != 2) x[m + 1] = 0.0F;
  }
  if (IERR != 0) {
    IERR = -1;
    ERRWAR("WINTD ", 8000, LUNIT, IERR);
    return false;
  }
  const std::span<float> x = STATES.subspan(b * sblock, sblock);
  std::array<float, 2> values = {x[0], x[m + 1]};
  const int n = std::min(C.count(body, 1), 2);
  channel_values(C, 1, values, n, kWindIds, 1, body, LUNIT);
  return true;
}

}  // namespace

void WINTD(const CouplingChannels& C, int& ISEED, int NBODY, int NORDMX, int N,
           std::span<const float> FILTERS, std::span<float> STATES, int LUNIT, int& IERR) {
  for (int i = 1; i <= NBODY; ++i) {
    if (C.kind(i, 1) != 2) continue;
    if (!wind_step(C, i, ISEED, NORDMX, N, FILTERS, STATES, LUNIT, IERR)) return;
  }
}

void WINTD(const BodyModelArea& area, int FORM, int SLOT, int& ISEED, int unit, int& IERR) {
  const int nbody = model_word(area, kBodyControl, 26);
  // Held as long long so that the storage lengths below are multiplied in 64 bits.
  const long long nordmx = model_word(area, kWindGeneration, 28);
  const long long bodies = std::max(nbody, 0);
  const std::span<float> filters = model_reals(area, kWindFilters, 1, bodies * 4 * nordmx * nordmx);
  const std::span<float> states = model_reals(area, kWindStates, 1, bodies * (2 * nordmx + 2));
  WINTD(body_model_channels(area, SLOT), ISEED, nbody, static_cast<int>(nordmx), FORM, filters,
        states, unit, IERR);
}

}  // namespace tendra
