/*
 * Finds where the winch point lies on a line of elements and ties a winch node to whatever carries
 * it. WNCLOC brackets the paid-out length with BISRCH, then shares the cut element's length with a
 * neighbour so that the pair's total stays the same. ECC_WINCH and WNCBOD link a winch node to a
 * master node or a body, and FLXNOD scans elements for flex-joint ends. Node, element and table
 * numbers are one-based, so array accesses subtract one.
 */
#include "fem/kernels/winch_helpers.h"

#include <cmath>

#include "base/error_stack.h"
#include "base/units.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/node_status.h"

namespace tendra {

void BISRCH(std::span<const double> X, int N, double x, int& K) {
  const bool increasing = X[0] < X[N - 1];
  // The answer stays within lo .. hi - 1, with 0 and N + 1 as ends outside the table, so mid is
  // within 1 .. N and each read is in range. An x equal to an entry raises lo: 30 in {10, 30, 60,
  // 100} tries mid 2, then 3, and gives K = 2.
  int lo = 0, hi = N + 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    const bool below = increasing ? x < X[mid - 1] : x > X[mid - 1];
    if (below) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  K = lo;
}

void WNCLOC(double PAID, std::span<const double> ELNO, std::span<const double> X, int IDIR, int N,
            int NSTRIDE, int /*unused*/, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<double> ELDATA, double LOWER, int MODE,
            int& NODE, int& INDEX) {
  // Rounds rather than truncates, so an element number held as 4.9999999 is read as 5.
  const auto element = [&](int i) { return static_cast<int>(std::lround(ELNO[i - 1])); };
  const auto value = [&](int i, int k) -> double& {
    return ELDATA[static_cast<std::size_t>(NSTRIDE) * (element(i) - 1) + k - 1];
  };
  const auto reference = [&](int i) { return value(i, 11); };
  const auto set_length = [&](int i, double len) { value(i, 12) = len; };
  // Block 1 runs from the attached end, so the end of an element that faces
  // away from it is its second node for IDIR 1 (line end 1 attached) and its
  // first node for IDIR -1. The winch node joins the last element inside the
  // winch to the first one outside; with none inside it is the attached end.
  const auto end_node = [&](int i, bool outer) {
    const int p = MPMNPC[element(i) - 1];
    return MNPC[(outer == (IDIR == 1) ? p : p - 1)];
  };
  const auto winch_node = [&](int index) {
    return index < 1 ? end_node(1, false) : end_node(index > N ? N : index, true);
  };

  if (PAID <= LOWER) {
    set_length(1, reference(1));
    INDEX = 0;
    NODE = winch_node(INDEX);
    return;
  }
  // Leaving here for PAID at or beyond the last length keeps lo below N for an increasing X, so
  // X[lo] exists further down.
  if (PAID >= X[N - 1]) {
    set_length(N, reference(N));
    INDEX = MODE == 1 ? N + 1 : N;
    NODE = winch_node(INDEX);
    return;
  }
  int lo = 0;
  BISRCH(X, N, PAID, lo);
  // The part of element lo + 1 beyond the winch point: with X = {10, 30, 60, 100}, PAID 25 gives
  // lo 1 and d 5.
  const double d = X[lo] - PAID;
  if (MODE == -1) {
    if (lo == 0) {
      set_length(1, reference(1) - d);
      set_length(2, reference(2) + d);
      INDEX = 1;
    } else if (lo == N - 1) {
      set_length(N, d);
      set_length(N - 1, reference(N - 1) + (reference(N) - d));
      INDEX = N - 1;
    } else {
      const int a = lo + 1, b = lo + 2;
      // With full lengths 10, 20, 30, 40, PAID 12 gives d 18, above half of 20: element 2 gets 18
      // and element 1 grows to 12. PAID 25 gives d 5: element 2 shrinks to 15 and element 3 grows
      // to 35.
      if (d > 0.5 * reference(a) || d > 0.5 * reference(b)) {
        set_length(a, d);
        set_length(lo, reference(lo) + (reference(a) - d));
        INDEX = lo;
      } else {
        set_length(a, reference(a) - d);
        set_length(b, reference(b) + d);
        INDEX = lo + 1;
      }
    }
  } else {
    if (d == LOWER) --lo;
    INDEX = lo + 1;
  }
  NODE = winch_node(INDEX);
}

void ECC_WINCH(int IM, int IW, std::span<const std::int32_t> NODREC,
               std::span<const std::int32_t> MADOF, std::span<double> OFFSET,
               std::span<const double> XCUR, std::span<double> COEF,
               std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
               int /*unused*/, int unit, int& IERR) {
  IERR = 0;
  if (NodeStatusTable(NODREC).status(IM) != kNodeFree) {
    unit_write(unit, "*** The master node is not free! ***");
    unit_write(unit, "This is a requirement for all winch nodes (slaves) ");
    unit_write(unit, "when the winch is attached to a QAVO body and ");
    unit_write(unit, "eccentricities are to be updated ");
    unit_write(unit, "");
    unit_write(unit, "PROGRAMMING ERROR !");
    IERR = -1;
    ERRRTN("ECC_WINCH", 7100, unit, IERR);
    return;
  }
  // Points into OFFSET, so the loop stores the offset that the coefficient routine then reads.
  double* e = &OFFSET[3 * (IW - 1)];
  for (int k = 0; k < 3; ++k) e[k] = XCUR[3 * (IW - 1) + k] - XCUR[3 * (IM - 1) + k];
  const int dw = MADOF[IW] - MADOF[IW - 1];
  const int dm = MADOF[IM] - MADOF[IM - 1];
  store_rigid_link_coefficients(std::span<const double>(e, 3), MADOF[IW - 1], dw, dm, MEQN, MPMCEQ,
                                COEF);
}

void WNCBOD(int NODE, int IBODY, int IWINCH, int /*unused1*/, int /*unused2*/,
            std::span<const double> XCUR, std::span<const double> WREF,
            std::span<const double> BODY, std::span<double> MOTION) {
  const double* x = &XCUR[3 * (NODE - 1)];
  const double* ref = &WREF[kWinchReferenceLength * (IWINCH - 1)];
  const double* body = &BODY[18 * (IBODY - 1)];
  const double d[3] = {x[0] - ref[0], x[1] - ref[1], x[2] - ref[2]};
  double D[9];
  rotation_increment_matrix(std::span<const double>(body + 3, 3), D);
  double* out = &MOTION[6 * (NODE - 1)];
  for (int i = 0; i < 3; ++i) {
    // D is stored by columns, hence the steps of 3. An identity D cancels d and leaves the body
    // translation alone.
    out[i] = d[i] - (D[i] * d[0] + D[i + 3] * d[1] + D[i + 6] * d[2]) + body[i];
    out[3 + i] = body[3 + i];
  }
}

int FLXNOD(int NODE, int NEL, std::span<const std::int32_t> MNPC,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IPROP,
           std::span<const std::int32_t> ICONN) {
  for (int e = 1; e <= NEL; ++e) {
    const int c = -IPROP[e - 1];
    // The sign test comes first because c indexes ICONN; elements with a zero or positive
    // reference have no connector row.
    if (c <= 0 || ICONN[3 * (c - 1)] != 5) continue;
    const int p = MPMNPC[e - 1];
    if (MNPC[p - 1] == NODE || MNPC[p] == NODE) return -1;
  }
  return 0;
}

}  // namespace tendra
