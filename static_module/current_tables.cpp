/*
 * Unpacks a range of current profiles into consecutive level tables and derives unit normals along
 * the polyline through their positions. Positions are stored first, segment normals follow from
 * them, and node normals from the segments.
 */
#include "static_module/current_tables.h"

#include <cmath>

#include "base/angles.h"
#include "base/one_based.h"

namespace tendra {

void GECUDA(int IFIRST, int NBLOCK, int OFFSET, int NP, std::span<const std::int32_t> NLEV,
            std::span<const float> LEVELS, std::span<const float> PROFILES,
            std::span<float> CURLEV, std::span<float> CURDIR, std::span<float> CURVEL,
            std::span<std::int32_t> IPOINT, std::span<float> POS, std::span<float> SEGNRM,
            std::span<float> NODNRM, int& IERR) {
  IERR = 0;
  const f1view<const float> level(LEVELS);
  const f1view<const float> profile(PROFILES);
  const f1view<float> lev(CURLEV), dir(CURDIR), vel(CURVEL), pos(POS), seg(SEGNRM), nod(NODNRM);
  const f1view<std::int32_t> ptr(IPOINT);
  int count = 0;
  for (int i = 1; i <= NP; ++i) {
    const int p = IFIRST + i - 1;
    ptr(i) = count + 1;
    pos(2 * i - 1) = profile(3 * p - 1);
    pos(2 * i) = profile(3 * p);
    const int n = NLEV[static_cast<std::size_t>(p - 1)];
    for (int k = 1; k <= n; ++k) {
      // Each profile occupies a full block however few levels it uses. With NBLOCK = 10, level 3
      // of profile 2 starts after word 36.
      const std::ptrdiff_t at = 3L * (static_cast<std::ptrdiff_t>(p - 1) * NBLOCK + k - 1);
      ++count;
      lev(count) = level(at + 1);
      dir(count) = DTORAD(level(at + 2));
      vel(count) = level(at + 3);
      vel(OFFSET + count) = 0.0F;
    }
  }
  // Closing entry, so profile i has ptr(i + 1) - ptr(i) levels: 3 and 4 levels give 1, 4, 8.
  ptr(NP + 1) = count + 1;
  if (NP <= 1) return;
  for (int i = 1; i < NP; ++i) {
    const float dx = pos(2 * i + 1) - pos(2 * i - 1);
    const float dy = pos(2 * i + 2) - pos(2 * i);
    const float L = std::sqrt(dx * dx + dy * dy);
    // Coincident positions keep a zero normal and avoid a division by zero.
    const float scale = L > 0.0F ? 1.0F / L : 1.0F;
    seg(2 * i - 1) = -dy * scale;
    seg(2 * i) = dx * scale;
  }
  nod(1) = seg(1);
  nod(2) = seg(2);
  nod(2 * NP - 1) = seg(2 * NP - 3);
  nod(2 * NP) = seg(2 * NP - 2);
  // Interior nodes take the normalised sum of both neighbouring normals.
  for (int i = 2; i < NP; ++i) {
    const float sx = seg(2 * i - 3) + seg(2 * i - 1);
    const float sy = seg(2 * i - 2) + seg(2 * i);
    const float L = std::sqrt(sx * sx + sy * sy);
    const float scale = L > 0.0F ? 1.0F / L : 1.0F;
    nod(2 * i - 1) = sx * scale;
    nod(2 * i) = sy * scale;
  }
}

}  // namespace tendra
