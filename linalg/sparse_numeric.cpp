/*
 * Factorises the assembled matrix supernode by supernode, solves with the factors and condenses
 * the pivots into a ratio and a logarithm. SPRFC1 builds a dense front for each supernode, adds
 * the update matrices its children left on a stack in RWORK, eliminates its columns and stacks
 * what remains for the parent. L and the pivots overwrite K in SM, where SPRFS1 and then SPRBS1
 * read them; the forward pass also divides by the pivots, so the backward pass must follow it.
 * SPRDET needs the pivots alone.
 */
#include "linalg/sparse_numeric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/sparse_control.h"
#include "linalg/sparse_symbolic.h"

namespace tendra {

namespace {

using Index = std::ptrdiff_t;

// Offset of column j (0-based) in a packed lower triangle of order r stored
// column after column from the diagonal down.
inline Index column_offset(Index j, Index r) {
  // Column j holds r - j entries, so for r = 4 the columns start at 0, 4, 7 and 9.
  return j * r - j * (j - 1) / 2;
}

// Entries of a packed triangle of order n. The first c columns of a front of order r take
// triangle(r) - triangle(r - c) words: for r = 4 and c = 2 that is 10 - 3 = 7, which is also the
// offset of column 2.
inline Index triangle(Index n) {
  return n * (n + 1) / 2;
}

// Reduces column `col` (rows col..r-1) of the packed front F by its first nk
// columns, already factorised (L below, d on the diagonal):
// F(i, col) -= sum_k L(col, k) d_k L(i, k). The columns go in groups of
// eight after the nk mod 8 leading ones (taken four, two and one at a time),
// so each target value is loaded and stored once per group.
[[gnu::always_inline]] inline void reduce_column(double* F, Index r, Index col, Index nk) {
  // The __restrict promise holds because the source columns lie before the target; nk must
  // therefore not exceed col.
  double* __restrict y = F + column_offset(col, r);
  const Index len = r - col;
  auto source = [&](Index k) { return F + column_offset(k, r) + (col - k); };
  // x[0] is L(col, k), and the diagonal word of column k must already hold d_k, not the unit
  // diagonal of L.
  auto factor = [&](Index k, const double* x) { return -(x[0] * F[column_offset(k, r)]); };
  Index k = 0;
  // For nk = 13 the remainder is 5: one column, then four, and the loop below takes the last
  // eight. Each bit of the remainder selects one of the leading groups.
  const Index lead = nk % 8;
  if (lead & 1) {
    const double* __restrict x = source(k);
    const double t = factor(k, x);
    for (Index i = 0; i < len; ++i) y[i] += t * x[i];
    k += 1;
  }
  if (lead & 2) {
    const double* __restrict x0 = source(k);
    const double* __restrict x1 = source(k + 1);
    const double t0 = factor(k, x0), t1 = factor(k + 1, x1);
    for (Index i = 0; i < len; ++i) y[i] += t0 * x0[i] + t1 * x1[i];
    k += 2;
  }
  if (lead & 4) {
    const double* __restrict x0 = source(k);
    const double* __restrict x1 = source(k + 1);
    const double* __restrict x2 = source(k + 2);
    const double* __restrict x3 = source(k + 3);
    const double t0 = factor(k, x0), t1 = factor(k + 1, x1), t2 = factor(k + 2, x2),
                 t3 = factor(k + 3, x3);
    for (Index i = 0; i < len; ++i) y[i] += (t0 * x0[i] + t1 * x1[i]) + (t2 * x2[i] + t3 * x3[i]);
    k += 4;
  }
  for (; k < nk; k += 8) {
    const double* __restrict x0 = source(k);
    const double* __restrict x1 = source(k + 1);
    const double* __restrict x2 = source(k + 2);
    const double* __restrict x3 = source(k + 3);
    const double* __restrict x4 = source(k + 4);
    const double* __restrict x5 = source(k + 5);
    const double* __restrict x6 = source(k + 6);
    const double* __restrict x7 = source(k + 7);
    const double t0 = factor(k, x0), t1 = factor(k + 1, x1), t2 = factor(k + 2, x2),
                 t3 = factor(k + 3, x3), t4 = factor(k + 4, x4), t5 = factor(k + 5, x5),
                 t6 = factor(k + 6, x6), t7 = factor(k + 7, x7);
    for (Index i = 0; i < len; ++i) {
      // The brackets fix the order of the additions; grouping them differently would change the
      // rounding of the factors.
      y[i] += ((t0 * x0[i] + t1 * x1[i]) + (t2 * x2[i] + t3 * x3[i])) +
              ((t4 * x4[i] + t5 * x5[i]) + (t6 * x6[i] + t7 * x7[i]));
    }
  }
}

// The supernodal structure the numeric routines read.
struct Supernodes {
  int neq = 0, nsuper = 0;
  const std::int32_t* first_column = nullptr;  // NSUPER+1
  const std::int32_t* children_ptr = nullptr;  // NSUPER+1
  const std::int32_t* children = nullptr;
  const std::int32_t* row_ptr = nullptr;  // NSUPER+1
  const std::int32_t* rows = nullptr;     // row lists
  const std::int32_t* start = nullptr;    // trapezoid starts (from 1)

  // Keeps bare pointers into MTREES and MSIFA and tests no lengths, so the arrays must outlive the
  // object and the callers check them first.
  Supernodes(std::span<const std::int32_t> mspar, std::span<const std::int32_t> mtrees,
             std::span<const std::int32_t> msifa)
      : neq(mspar[mspar::kEquations - 1]), nsuper(mspar[mspar::kSupernodes - 1]) {
    const MtreesLayout l = mtrees_layout(nsuper, 0);
    first_column = mtrees.data() + l.first_columns;
    children_ptr = mtrees.data() + l.child_pointers;
    children = mtrees.data() + l.children;
    row_ptr = mtrees.data() + l.row_pointers;
    rows = msifa.data();
    // The trapezoid starts follow the row lists in MSIFA.
    start = msifa.data() + mspar[mspar::kRowListLength - 1];
  }
  // One-based supernode s.
  Index columns(int s) const { return first_column[s] - first_column[s - 1]; }
  // The rows of a supernode include its own columns, which come first in the list; the rest are
  // the rows of its update matrix.
  Index row_count(int s) const { return row_ptr[s] - row_ptr[s - 1]; }
  const std::int32_t* row_list(int s) const { return rows + row_ptr[s - 1] - 1; }
  Index trapezoid(int s) const { return start[s - 1] - 1; }  // 0-based in the factor part
};

// Lengths of MTREES and MSIFA as given (the smaller of the MSPAR word and
// the array) and the MTREES length every numeric routine needs.
void given_lengths(std::span<const std::int32_t> mspar, std::span<const std::int32_t> mtrees,
                   std::span<const std::int32_t> msifa, std::int64_t& mtrees_given,
                   std::int64_t& mtrees_needed, std::int64_t& msifa_given) {
  const std::int64_t nsuper = mspar[mspar::kSupernodes - 1];
  mtrees_given = std::min<std::int64_t>(mspar[mspar::kMtreesLength - 1], mtrees.size());
  msifa_given = std::min<std::int64_t>(mspar[mspar::kMsifaLength - 1], msifa.size());
  mtrees_needed = 4 * nsuper + 4;
}

// Shared checks of SPRFS1 and SPRBS1; false after the report.
bool substitution_ready(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
                        std::span<const std::int32_t> MSIFA, std::span<const double> SM,
                        std::span<double> B, int LDB, int NRHS, std::span<double> RWORK, int LPU,
                        int& IERR, const char* routine, const char* heading, bool upper) {
  if (!spr_phase_start(MSPAR, 7, routine, LPU, IERR)) return false;
  const std::int64_t neq = MSPAR[mspar::kEquations - 1];
  const std::int64_t rowsum = MSPAR[mspar::kRowListLength - 1];
  std::int64_t mtrees_given = 0, mtrees_needed = 0, msifa_given = 0;
  given_lengths(MSPAR, MTREES, MSIFA, mtrees_given, mtrees_needed, msifa_given);
  const bool short_mtrees = mtrees_given < mtrees_needed;
  const bool short_msifa = msifa_given < rowsum;
  const bool short_ldb = LDB < neq;
  // The last right-hand side needs NEQ words, not a full LDB: with LDB 100, NEQ 80 and three
  // columns, 280 words are enough.
  const std::int64_t b_needed = NRHS > 0 ? static_cast<std::int64_t>(LDB) * (NRHS - 1) + neq : 0;
  // These shortages print no note of their own, just the code-37 report.
  const bool short_other =
      static_cast<std::int64_t>(RWORK.size()) < MSPAR[mspar::kMaxFront - 1] ||
      static_cast<std::int64_t>(B.size()) < b_needed ||
      static_cast<std::int64_t>(SM.size()) < neq + MSPAR[mspar::kFactorReals - 1] ||
      msifa_given < rowsum + MSPAR[mspar::kSupernodes - 1] + 1;
  if (short_mtrees || short_msifa || short_ldb || short_other) {
    // The negative status makes spr_phase_start refuse the phases that come after.
    MSPAR[0] = -2;
    if (short_mtrees || short_msifa || short_ldb) spr_note_heading(LPU, heading);
    if (short_mtrees) {
      spr_note_length(LPU, upper ? "MTREES TOO SHORT" : "MTREES too small", mtrees_given,
                      mtrees_needed);
    }
    if (short_msifa) {
      spr_note_length(LPU, upper ? "MSIFA TOO SHORT" : "MSIFA too small", msifa_given, rowsum);
    }
    if (short_ldb) spr_note_length(LPU, "LDB < NEQ ", LDB, neq);
    IERR = -2;
    SPRERR(37, routine, 0, 0, 0, LPU, IERR);
    return false;
  }
  return true;
}

}  // namespace

void SPRFC1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<double> SM, std::span<double> TOL,
            std::span<std::int32_t> IWORK, std::span<double> RWORK, int LPU, int& IERR) {
  if (!spr_phase_start(MSPAR, 6, "SPRFC1", LPU, IERR)) return;
  const std::int64_t nsuper = MSPAR[mspar::kSupernodes - 1];
  const std::int64_t rowsum = MSPAR[mspar::kRowListLength - 1];
  std::int64_t mtrees_given = 0, mtrees_needed = 0, msifa_given = 0;
  const std::int64_t msifa_needed = rowsum + 2 * nsuper + 2 + MSPAR[mspar::kColumnBlocks - 1];
  given_lengths(MSPAR, MTREES, MSIFA, mtrees_given, mtrees_needed, msifa_given);
  const bool short_mtrees = mtrees_given < mtrees_needed;
  const bool short_msifa = msifa_given < msifa_needed;
  const bool short_other = static_cast<std::int64_t>(IWORK.size()) < MSPAR[mspar::kMaxFront - 1] ||
                           TOL.size() < 3 ||
                           static_cast<std::int64_t>(SM.size()) < MSPAR[mspar::kEquations - 1];
  if (short_mtrees || short_msifa || short_other) {
    MSPAR[0] = -2;
    if (short_mtrees || short_msifa) spr_note_heading(LPU, " *** ERROR from SPRFC1");
    if (short_mtrees) spr_note_length(LPU, "MTREES too small", mtrees_given, mtrees_needed);
    if (short_msifa) spr_note_length(LPU, "MSIFA too small", msifa_given, msifa_needed);
    IERR = -2;
    SPRERR(36, "SPRFC1", 0, 0, 0, LPU, IERR);
    return;
  }
  const Supernodes sn(MSPAR, MTREES, MSIFA);
  const Index neq = sn.neq;
  double* d = SM.data();
  double* factor = SM.data() + neq;
  const Index factor_length =
      std::min<Index>(MSPAR[mspar::kFactorReals - 1], static_cast<Index>(SM.size()) - neq);
  int negative = 0;
  TOL[1] = 0.0;
  TOL[2] = 0.0;

  // Saves the diagonal of K before the elimination overwrites it, because the pivot test compares
  // each pivot with its original value. TOL(3) gathers the trace on the way. A trapezoid that does
  // not fit ends the loop without a report; the main loop stops at that supernode at the latest,
  // since it makes the same test.
  for (int s = 1; s <= sn.nsuper; ++s) {
    const Index c = sn.columns(s);
    const Index r = sn.row_count(s);
    if (sn.trapezoid(s) + triangle(r) - triangle(r - c) > factor_length) break;
    for (Index k = 0; k < c; ++k) {
      const double a = factor[sn.trapezoid(s) + column_offset(k, r)];
      d[sn.first_column[s - 1] + k - 1] = a;
      TOL[2] += a;
    }
  }

  const Index capacity = std::min<Index>(MSPAR[mspar::kStackReals - 1], RWORK.size());
  double* stack = RWORK.data();
  std::int32_t* relative = IWORK.data();
  // The stack grows downwards, so a smaller top means more words in use.
  Index top = capacity;  // stack occupies [top, capacity)
  int failure = 0;
  int column = 0;
  for (int s = 1; s <= sn.nsuper && failure == 0; ++s) {
    const Index c = sn.columns(s);
    const Index r = sn.row_count(s);
    const Index f = triangle(r);
    const Index u = triangle(r - c);
    const int first_col = sn.first_column[s - 1];
    // The front goes right below the stacked update matrices, which must survive until they have
    // been added to it.
    const Index p = top - f;
    if (p < 0) {
      // capacity - p is the total this front would have needed. With capacity 100, top at 30 and a
      // front of 45 words, p is -15 and the request becomes 115.
      MSPAR[mspar::kStackReals - 1] =
          static_cast<int>(std::max<Index>(MSPAR[mspar::kStackReals - 1], capacity - p));
      failure = -10;
      column = first_col;
      break;
    }
    if (sn.trapezoid(s) + (f - u) > factor_length) {
      failure = -20;
      column = first_col;
      break;
    }
    double* front = stack + p;
    // The trapezoid in SM has the same packed layout as the first c columns of the front, so one
    // block copy brings in K. The remaining u words belong to the update matrix and start from
    // zero.
    std::memcpy(front, factor + sn.trapezoid(s), sizeof(double) * (f - u));
    std::fill(front + (f - u), front + f, 0.0);

    // Children, the one whose update matrix lies on top first.
    const std::int32_t* parent_rows = sn.row_list(s);
    // The order must mirror the one in which the children were stacked, because each step reads at
    // top and then releases that matrix. Another order would pair a child's row list with the
    // numbers of its sibling.
    for (int q = sn.children_ptr[s] - 1; q >= sn.children_ptr[s - 1]; --q) {
      const int child = sn.children[q - 1];
      const Index cq = sn.row_count(child) - sn.columns(child);
      const Index uq = triangle(cq);
      const double* update = stack + top;
      // The rows of a child's update matrix must all occur in the parent's list, so equal counts
      // mean equal lists and the triangles can be added word by word.
      if (cq == r) {
        for (Index i = 0; i < f; ++i) front[i] += update[i];
      } else {
        const std::int32_t* child_rows = sn.row_list(child) + sn.columns(child);
        // pos is not reset between child rows, so both lists must be in the same order. Parent
        // rows 3, 5, 8, 9 and child rows 5, 9 give positions 1 and 3.
        Index pos = 0;
        for (Index a = 0; a < cq; ++a) {
          while (pos < r && parent_rows[pos] != child_rows[a]) ++pos;
          relative[a] = static_cast<std::int32_t>(pos);
        }
        // A row that is not found drives pos to r, where it stays for the rest of the list, so one
        // test after the loop catches a miss at any place.
        if (pos >= r) {
          failure = -40;
          column = first_col;
          break;
        }
        const double* v = update;
        for (Index a = 0; a < cq; ++a) {
          const Index pa = relative[a];
          // Shifted back by pa so that it can be indexed by the row position in the front instead
          // of the distance from the diagonal.
          double* target = front + column_offset(pa, r) - pa;
          for (Index b = a; b < cq; ++b) target[relative[b]] += v[b - a];
          v += cq - a;
        }
      }
      top += uq;
    }
    if (failure != 0) break;

    // Pivot columns, left-looking inside the front.
    for (Index j = 0; j < c; ++j) {
      // Column j receives the effect of the j columns before it just before its own pivot is read.
      reduce_column(front, r, j, j);
      double* col = front + column_offset(j, r);
      const double piv = col[0];
      const Index eq = first_col + j;
      // d still holds the original diagonal here and is replaced by the pivot below, so it must be
      // read first.
      const double a = d[eq - 1];
      // Stops when elimination has cancelled the pivot down to a fraction TOL(1) of its original
      // size. Because of the <=, a zero pivot is refused even when TOL(1) is zero, which keeps the
      // division below defined.
      if (std::abs(piv) <= std::abs(a) * TOL[0]) {
        failure = -30;
        column = static_cast<int>(eq);
        break;
      }
      if (piv < 0.0) ++negative;
      d[eq - 1] = piv;
      const double inv = 1.0 / piv;
      // Keeps the largest ratio of original diagonal to pivot; its reciprocal at the end is the
      // strongest reduction seen. A diagonal of 10 reduced to 0.1 gives 100 here and 0.01 in the
      // result.
      TOL[1] = std::max(TOL[1], a * inv);
      // The entries below the pivot become L, while the diagonal word keeps d for reduce_column
      // and SPRFS1.
      for (Index i = 1; i < r - j; ++i) col[i] *= inv;
    }
    if (failure != 0) break;
    // With all c columns final, the trailing columns are reduced by them at once; the result is
    // the update matrix for the parent.
    for (Index i = c; i < r; ++i) reduce_column(front, r, i, c);

    std::memcpy(factor + sn.trapezoid(s), front, sizeof(double) * (f - u));
    if (u > 0) {
      const Index from = p + (f - u);
      const Index to = top - u;
      if (to < from) {
        failure = -40;
        column = first_col;
        break;
      }
      // The children have been released, so the update matrix moves up to close the gap they left.
      // Source and target can overlap, which rules out memcpy. A supernode without further rows
      // leaves nothing behind.
      std::memmove(stack + to, stack + from, sizeof(double) * u);
      top = to;
    }
  }

  // By now the supernodes before the failing one have overwritten their part of K in SM.
  if (failure != 0) {
    IERR = -3;
    MSPAR[mspar::kFailedColumn - 1] = column;
    SPRERR(40, "SPRFC1", 0, column, failure, LPU, IERR);
    return;
  }
  if (TOL[1] != 0.0) TOL[1] = 1.0 / TOL[1];
  if (neq > 0) {
    // The smallest pivot is taken with its sign, so one negative pivot makes TOL(3) zero or
    // negative when the trace is not negative. A trace of 30 and a smallest pivot of 0.5 give 60.
    const double smallest = *std::min_element(d, d + neq);
    TOL[2] = smallest != 0.0 ? TOL[2] / smallest : 0.0;
  } else {
    TOL[2] = 0.0;
  }
  MSPAR[mspar::kNegativePivots - 1] = negative;
}

void SPRFS1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<const double> SM, std::span<double> B,
            int LDB, int NRHS, [[maybe_unused]] std::span<std::int32_t> IWORK,
            std::span<double> RWORK, int LPU, int& IERR) {
  if (!substitution_ready(MSPAR, MTREES, MSIFA, SM, B, LDB, NRHS, RWORK, LPU, IERR, "SPRFS1",
                          " *** ERROR from SPRFS1", false)) {
    return;
  }
  const Supernodes sn(MSPAR, MTREES, MSIFA);
  const double* factor = SM.data() + sn.neq;
  double* y = RWORK.data();
  for (int rhs = 0; rhs < NRHS; ++rhs) {
    double* b = B.data() + static_cast<Index>(rhs) * LDB;
    for (int s = 1; s <= sn.nsuper; ++s) {
      const Index c = sn.columns(s);
      const Index r = sn.row_count(s);
      const std::int32_t* rows = sn.row_list(s);
      const double* l = factor + sn.trapezoid(s);
      // Gathers the entries of this supernode into y so that the loops below run over contiguous
      // words; RWORK therefore needs room for the largest front.
      for (Index i = 0; i < r; ++i) y[i] = b[rows[i] - 1];
      for (Index j = 0; j < c; ++j) {
        const double* col = l + column_offset(j, r) - j;
        const double yj = y[j];
        // A zero entry changes nothing below it, which saves work for sparse right-hand sides.
        if (yj != 0.0) {
          for (Index i = j + 1; i < r; ++i) y[i] -= yj * col[i];
        }
      }
      // The division by D waits until the elimination is done, because the updates above need the
      // undivided values. Rows from c on are not divided; they belong to later supernodes.
      for (Index j = 0; j < c; ++j) y[j] /= l[column_offset(j, r)];
      for (Index i = 0; i < r; ++i) b[rows[i] - 1] = y[i];
    }
  }
}

void SPRBS1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<const double> SM, std::span<double> B,
            int LDB, int NRHS, [[maybe_unused]] std::span<std::int32_t> IWORK,
            std::span<double> RWORK, int LPU, int& IERR) {
  if (!substitution_ready(MSPAR, MTREES, MSIFA, SM, B, LDB, NRHS, RWORK, LPU, IERR, "SPRBS1",
                          " *** ERROR FROM SPRBS1", true)) {
    return;
  }
  const Supernodes sn(MSPAR, MTREES, MSIFA);
  const double* factor = SM.data() + sn.neq;
  double* y = RWORK.data();
  for (int rhs = 0; rhs < NRHS; ++rhs) {
    double* b = B.data() + static_cast<Index>(rhs) * LDB;
    // Runs from the last supernode down, so the rows below its own columns already hold final
    // values when they are gathered.
    for (int s = sn.nsuper; s >= 1; --s) {
      const Index c = sn.columns(s);
      const Index r = sn.row_count(s);
      const std::int32_t* rows = sn.row_list(s);
      const double* l = factor + sn.trapezoid(s);
      for (Index i = 0; i < r; ++i) y[i] = b[rows[i] - 1];
      for (Index j = c - 1; j >= 0; --j) {
        const double* col = l + column_offset(j, r) - j;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
        Index i = j + 1;
        // Eight separate sums are used for long columns. With r - j = 20 there are 19 entries
        // below the diagonal: two rounds of eight and three for the loop after it, which also
        // handles short columns whole.
        for (; i + 8 <= r && r - j > 16; i += 8) {
          s0 += col[i] * y[i];
          s1 += col[i + 1] * y[i + 1];
          s2 += col[i + 2] * y[i + 2];
          s3 += col[i + 3] * y[i + 3];
          s4 += col[i + 4] * y[i + 4];
          s5 += col[i + 5] * y[i + 5];
          s6 += col[i + 6] * y[i + 6];
          s7 += col[i + 7] * y[i + 7];
        }
        for (; i < r; ++i) s0 += col[i] * y[i];
        y[j] -= ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7));
      }
      // The rows from c on were just read, so the supernode's own columns are all there is to
      // store.
      for (Index i = 0; i < c; ++i) b[rows[i] - 1] = y[i];
    }
  }
}

void SPRDET(double& RATIO, double& DETLOG, std::span<const double> D, int N, int LPU, int& IERR) {
  IERR = 0;
  // The product of the |d| kept as a mantissa and a power of two, so that
  // one logarithm serves all pivots.
  double mantissa = 1.0;
  long long exponent = 0;
  double special = 1.0;  // a zero, infinite or NaN pivot decides the logarithm alone
  bool has_special = false;
  double largest = 0.0;
  double smallest = 0.0;
  for (int j = 0; j < N; ++j) {
    const double m = std::abs(D[j]);
    if (j == 0) {
      largest = smallest = m;
    } else {
      largest = std::max(largest, m);
      smallest = std::min(smallest, m);
    }
    if (m == 0.0 || !std::isfinite(m)) {
      // The first special value is kept unless a NaN turns up later, which replaces it. A zero
      // pivot gives a logarithm of minus infinity.
      if (!has_special || std::isnan(m)) special = m;
      has_special = true;
      continue;
    }
    int e = 0;
    // frexp returns a fraction from 0.5 up to, but not including, 1. Pivots 12 and 0.5 give 0.75
    // times 2^4 and 0.5, so the mantissa is 0.375, the exponent 4 and the product 6.
    mantissa *= std::frexp(m, &e);
    exponent += e;
    // The mantissa shrinks by at most half per pivot, so rescaling it at this bound keeps it far
    // from underflow.
    if (mantissa < 1e-200) {
      mantissa = std::frexp(mantissa, &e);
      exponent += e;
    }
  }
  DETLOG = has_special ? std::log10(special)
                       : std::log10(mantissa) + static_cast<double>(exponent) * std::log10(2.0);
  // DETLOG is already set at this point, while RATIO keeps the caller's value. N = 0 also ends
  // here, since largest is still zero.
  if (largest < 1.0e-38) {
    IERR = -1;
    if (LPU > 0) {
      unit_write(LPU, "");
      unit_write(LPU, "");
      unit_write(LPU, Line()
                          .A("***ERROR IN SUBROUTINE SPRDET")
                          .A("DIAGONAL TERMS IN STIFFNESS MATRIX IS UNREASONABLE LOW")
                          .E(largest, 12, 5)
                          .str());
    }
    return;
  }
  RATIO = smallest / largest;
}

}  // namespace tendra
