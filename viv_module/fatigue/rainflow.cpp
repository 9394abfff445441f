#include "viv_module/fatigue/rainflow.h"

#include <cmath>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

void TSEXTRM(std::span<const float> X, int N, std::span<float> EXT, int& NEXT) {
  NEXT = 0;
  const float* x = X.data();
  float* out = EXT.data();
  int n = 0;
  for (int i = 1; i + 1 < N; ++i) {
    const float prev = x[i - 1], here = x[i], next = x[i + 1];
    if ((here > next && here >= prev) || (here < next && here <= prev)) out[n++] = here;
  }
  NEXT = n;
}

namespace {

void rainflow_heading(int LPRI) {
  unit_write(LPRI, "");
  unit_write(LPRI, "  *** ERROR IN RAINFLW ***");
  unit_write(LPRI, "");
}

[[gnu::noinline, gnu::cold]] void rainflow_beyond_classes(float range, float DS, int NCLS, int LPRI) {
  rainflow_heading(LPRI);
  unit_write(LPRI, "      Stress-range larger than Smax ");
  unit_write(LPRI, Line().X(2).A("    Smax         = ").PE(NCLS * DS, 10, 3).str());
  unit_write(LPRI, Line().X(2).A("    Stress range = ").E(range, 10, 3).str());
}

// Adds `weight` cycles of range |a - b| to its class; false beyond NCLS.
inline bool rainflow_count(float a, float b, float DS, int NCLS, double weight, double* cycles,
                           int LPRI) {
  const float range = std::fabs(a - b);
  const float q = range / DS;
  // Truncation of a quotient beyond the int range is itself out of class.
  if (!(q < static_cast<float>(NCLS))) [[unlikely]] {
    rainflow_beyond_classes(range, DS, NCLS, LPRI);
    return false;
  }
  cycles[static_cast<int>(q)] += weight;
  return true;
}

}  // namespace

void TSRAIN2(std::span<float> EXT, int NEXT, int NCLS, float DS, std::span<double> CYCLES, int LPRI,
             int& IERR) {
  if (NEXT < 4) {
    rainflow_heading(LPRI);
    unit_write(LPRI, "      Too short time series");
    IERR = -1;
    return;
  }
  double* cycles = CYCLES.data();
  for (int c = 0; c < NCLS; ++c) cycles[c] = 0.0;
  // The stack grows in place over the turning points already read: its
  // top is at `top` (exclusive) and never passes the point being read.
  float* st = EXT.data();
  int top = 0;
  for (int i = 0; i < NEXT; ++i) {
    const float d = st[i];
    st[top++] = d;
    while (top >= 4) {
      const float a = st[top - 4], b = st[top - 3], c = st[top - 2];
      // Evaluated without branches: on a random series either outcome is
      // as likely as the other.
      const bool rising = (a <= c) & (c <= b) & (b <= d);
      const bool falling = (d <= b) & (b <= c) & (c <= a);
      if (!(a < d ? rising : falling)) break;
      if (!rainflow_count(b, c, DS, NCLS, 1.0, cycles, LPRI)) {
        IERR = -1;
        return;
      }
      st[top - 3] = d;
      top -= 2;
    }
  }
  for (int k = 0; k + 1 < top; ++k) {
    if (!rainflow_count(st[k], st[k + 1], DS, NCLS, 0.5, cycles, LPRI)) {
      IERR = -1;
      return;
    }
  }
}

}  // namespace tendra
