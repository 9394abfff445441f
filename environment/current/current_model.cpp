/*
 * Owns the single current model of the process and prepares it for evaluation. CURPRO builds a
 * model from tables in memory, as CURFIL does from cards, and both release the old arrays first.
 * For a spatially varying current, current_prepare_columns groups the points into columns and
 * derives the directions, speeds and column geometry that curesv reads. It has to run again after
 * any change to the points or velocities.
 */
#include "environment/current/current_model.h"

#include <cmath>

#include "base/angles.h"

namespace tendra {

namespace {
CurrentModel model;

void allocate_points(CurrentModel& m, int n) {
  m.XP.assign(3 * static_cast<std::size_t>(n), 0.0f);
  m.UP.assign(3 * static_cast<std::size_t>(n), 0.0f);
  m.uv.assign(static_cast<std::size_t>(n), {});
  m.uv2.assign(static_cast<std::size_t>(n), {});
}
}  // namespace

CurrentModel& selvik_model() { return model; }

void current_model_reset() { model = CurrentModel{}; }

void CURREL() {
  CurrentModel& m = model;
  for (auto* a : {&m.EKM, &m.TT, &m.PHI, &m.UAMP, &m.THETA, &m.UMEAN, &m.PER, &m.XP, &m.UT, &m.UP2,
                  &m.UP, &m.col_x, &m.col_y, &m.col_nx, &m.col_ny, &m.seg_nx, &m.seg_ny, &m.pz,
                  &m.pdir, &m.pspeed}) {
    // clear alone would keep the memory; shrink_to_fit asks for it to be given back. KIND, npoints
    // and the other scalars are left alone, so the caller has to set them anew.
    a->clear();
    a->shrink_to_fit();
  }
  m.col_first.clear();
  m.col_count.clear();
  m.uv.clear();
  m.uv2.clear();
}

bool current_prepare_columns(CurrentModel& m) {
  m.ipolmet = 2;
  const int n = m.npoints;
  m.col_first.clear();
  m.col_count.clear();
  m.col_x.clear();
  m.col_y.clear();
  for (int i = 1; i <= n; ++i) {
    // A new column starts where x or y differs from the previous point, compared exactly. The
    // points of a column must therefore be neighbours: x = 0, 0, 5, 5, 5 with equal y gives first
    // points 0 and 2 and counts 2 and 3.
    if (i == 1 || m.xp(i, 1) != m.xp(i - 1, 1) || m.xp(i, 2) != m.xp(i - 1, 2)) {
      m.col_first.push_back(i - 1);
      m.col_count.push_back(0);
      m.col_x.push_back(m.xp(i, 1));
      m.col_y.push_back(m.xp(i, 2));
    }
    ++m.col_count.back();
  }
  // The level search between two levels of a column needs both.
  for (int c : m.col_count) {
    if (c < 2) return false;
  }
  const int nc = static_cast<int>(m.col_first.size());
  m.seg_nx.assign(static_cast<std::size_t>(std::max(nc - 1, 0)), 0.0f);
  m.seg_ny.assign(m.seg_nx.size(), 0.0f);
  for (int s = 0; s + 1 < nc; ++s) {
    const float dx = m.col_x[s + 1] - m.col_x[s];
    const float dy = m.col_y[s + 1] - m.col_y[s];
    const float L = std::sqrt(dx * dx + dy * dy);
    // The segment's unit vector turned a quarter turn to the left: from (0, 0) to (100, 0) the
    // normal is (0, 1). A segment without length keeps a zero normal instead of dividing by zero.
    m.seg_nx[s] = L != 0.0f ? -dy / L : -dy;
    m.seg_ny[s] = L != 0.0f ? dx / L : dx;
  }
  m.col_nx.assign(static_cast<std::size_t>(nc), 0.0f);
  m.col_ny.assign(static_cast<std::size_t>(nc), 0.0f);
  if (nc > 1) {
    // The end columns have one segment each and take its normal.
    m.col_nx[0] = m.seg_nx[0];
    m.col_ny[0] = m.seg_ny[0];
    m.col_nx[nc - 1] = m.seg_nx[nc - 2];
    m.col_ny[nc - 1] = m.seg_ny[nc - 2];
    for (int c = 1; c + 1 < nc; ++c) {
      // An inner column points midway between the normals of its two segments: (0, 1) and (-1, 0)
      // give about (-0.71, 0.71).
      const float sx = m.seg_nx[c - 1] + m.seg_nx[c];
      const float sy = m.seg_ny[c - 1] + m.seg_ny[c];
      const float L = std::sqrt(sx * sx + sy * sy);
      m.col_nx[c] = L != 0.0f ? sx / L : sx;
      m.col_ny[c] = L != 0.0f ? sy / L : sy;
    }
  }
  m.pz.resize(static_cast<std::size_t>(n));
  m.pdir.resize(static_cast<std::size_t>(n));
  m.pspeed.resize(2 * static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const float ux = m.up(i, 1);
    const float uy = m.up(i, 2);
    m.pz[i - 1] = m.xp(i, 3);
    // The interpolation between columns takes direction and speed, not ux and uy. The vertical
    // component follows in the second half of pspeed.
    m.pdir[i - 1] = ANGXY(ux, uy);
    m.pspeed[i - 1] = std::sqrt(ux * ux + uy * uy);
    m.pspeed[n + i - 1] = m.up(i, 3);
  }
  return true;
}

void CURPRO(int ICASE, int N, std::span<const float> TAB, int NPROF,
            std::span<const std::int32_t> IPOS, std::span<const float> DIR,
            std::span<const float> SPEED, std::span<const float> Z, std::span<const float> XY,
            int& IERR) {
  CurrentModel& m = model;
  m.PI = 3.1415927f;
  CURREL();
  if (ICASE == 1) {
    m.KIND = 2;
    m.npoints = N;
    if (N < 1) {
      IERR = -13;
      return;
    }
    allocate_points(m, N);
    // As for a model file, the highest level must come first; a table given from the bottom up is
    // read backwards, so with N = 3 row 3 becomes level 1.
    const bool reversed = TAB[static_cast<std::size_t>(N - 1)] > TAB[0];
    for (int i = 1; i <= N; ++i) {
      const int row = reversed ? N + 1 - i : i;
      auto tab = [&](int c) { return TAB[static_cast<std::size_t>((c - 1) * N + row - 1)]; };
      m.xp(i, 3) = tab(1);
      m.up(i, 1) = tab(2);
      m.up(i, 2) = tab(3);
      m.up(i, 3) = 0.0f;
    }
    return;
  }
  if (ICASE == 2) {
    m.KIND = 5;
    m.ipolmet = 2;
    m.npoints = N;
    if (NPROF < 1) {
      IERR = -13;
      return;
    }
    allocate_points(m, std::max(N, 0));
    int k = 0;
    for (int p = 1; p <= NPROF; ++p) {
      // IPOS holds running start positions: 1, 4, 6 means three levels in the first profile and
      // two in the second.
      const int levels = IPOS[p] - IPOS[p - 1];
      for (int l = 0; l < levels; ++l) {
        // Callers pass N = P(NPROF+1) - P(1); more points would overrun.
        if (k == N) {
          IERR = -13;
          return;
        }
        ++k;
        m.xp(k, 1) = XY[2 * static_cast<std::size_t>(p - 1)];
        m.xp(k, 2) = XY[2 * static_cast<std::size_t>(p - 1) + 1];
      }
    }
    const int n = N;
    m.npoints = k;
    // The arrays keep the leading dimension N while npoints may be smaller.
    if (k != n) {
      // Repacks from stride N to stride k. UP is only resized, since its values are written below.
      std::vector<float> xp(3 * static_cast<std::size_t>(k)), up(3 * static_cast<std::size_t>(k));
      for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < k; ++i) xp[c * k + i] = m.XP[c * n + i];
      }
      m.XP.swap(xp);
      m.UP.swap(up);
    }
    for (int i = 1; i <= k; ++i) {
      const float s = SPEED[i - 1];
      const float d = DIR[i - 1];
      m.up(i, 1) = s * std::cos(d);
      m.up(i, 2) = s * std::sin(d);
      // The vertical components in SPEED start after the caller's N values, even when fewer points
      // are in use, so the offset is n and not k.
      m.up(i, 3) = SPEED[static_cast<std::size_t>(n + i - 1)];
      m.xp(i, 3) = Z[i - 1];
    }
    // Comes last because it reads the positions and velocities of all k points.
    if (k < 1 || !current_prepare_columns(m)) IERR = -13;
    return;
  }
  // With KIND 0, a later CUREVA reports -1 rather than using the emptied arrays.
  m.KIND = 0;
  IERR = -7;
}

}  // namespace tendra
