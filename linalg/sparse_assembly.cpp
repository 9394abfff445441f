/*
 * Adds element matrices into a factor stored supernode by supernode, each a trapezoid of columns
 * that shorten by one entry. For each element it first works out where every pair of its equations
 * lies in that storage, node block by node block, and keeps the positions in a packed triangle in
 * the integer work array. The element rules then deliver single contributions, which are looked up
 * there and added. The entry routine cuts the index arrays out of the sparse structure beforehand.
 * Positions and equation numbers are one-based throughout, while loop counters start at zero.
 */
#include "linalg/sparse_assembly.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "linalg/constraint_elimination.h"
#include "linalg/equation_numbers.h"
#include "linalg/sparse_control.h"

namespace tendra {

namespace {

// Explicit quicksort stack: 50 words, two per pending part.
constexpr int kSortStackWords = 50;
// Parts of up to nine values are left unsorted by the partitioning and finished by the insertion
// sort at the end.
constexpr int kShortPart = 9;

// Entries in a packed triangle of order n, 6 for n = 3. The 64-bit type matters: n = 65536 already
// gives more than an int holds.
std::int64_t triangle(std::int64_t n) {
  return n * (n + 1) / 2;
}

}  // namespace

void spr_sort_ascending(std::span<std::int32_t> LIST, int& STATUS) {
  STATUS = 0;
  const int n = static_cast<int>(LIST.size());
  std::int32_t* a = LIST.data();
  if (n >= kShortPart + 1) {
    int stack[kSortStackWords];
    int top = 0;
    int l = 0;
    int r = n - 1;
    for (;;) {
      if (r - l + 1 > kShortPart) {
        // Taking the middle value as a pivot candidate keeps lists that are already sorted from
        // splitting into very uneven parts.
        std::swap(a[(l + r) / 2], a[l]);
        // Median of three: a[l+1] <= a[l] <= a[r], pivot a[l]; the two
        // outer values stop the scans.
        if (a[l + 1] > a[r]) std::swap(a[l + 1], a[r]);
        // If l, l+1 and r hold 7, 9, 3, the first swap gives 7, 3, 9 and the other two change
        // nothing: pivot 7, with 3 and 9 as guards.
        if (a[l] > a[r]) std::swap(a[l], a[r]);
        if (a[l + 1] > a[l]) std::swap(a[l + 1], a[l]);
        const std::int32_t pivot = a[l];
        int i = l + 1;
        int j = r;
        for (;;) {
          // Both scans also stop on values equal to the pivot, which keeps the split balanced when
          // there are many duplicates.
          do ++i;
          while (a[i] < pivot);
          do --j;
          while (a[j] > pivot);
          if (j < i) break;
          std::swap(a[i], a[j]);
        }
        // a[j] is not above the pivot, so it may go to the left end; the pivot is then in its
        // final place and belongs to neither part.
        a[l] = a[j];
        a[j] = pivot;
        const int left = j - l;
        const int right = r - j;
        if (std::max(left, right) > kShortPart) {
          const bool left_larger = left >= right;
          if (std::min(left, right) > kShortPart) {
            if (top + 2 > kSortStackWords) {
              STATUS = -1;
              return;
            }
            // The larger part waits on the stack and the smaller is split next. Each nested part
            // is thus at most half its parent, and the stack depth grows only with the logarithm
            // of n.
            if (left_larger) {
              stack[top++] = l;
              stack[top++] = j - 1;
              l = j + 1;
            } else {
              stack[top++] = j + 1;
              stack[top++] = r;
              r = j - 1;
            }
          } else if (left_larger) {
            r = j - 1;
          } else {
            l = j + 1;
          }
          continue;
        }
      }
      if (top == 0) break;
      // Popped in the reverse order of pushing, upper end first.
      r = stack[--top];
      l = stack[--top];
    }
  }
  // Each value is already inside its final part of at most nine, so it moves eight places at most.
  // Lists shorter than ten are sorted here alone.
  for (int i = 1; i < n; ++i) {
    const std::int32_t v = a[i];
    int j = i - 1;
    while (j >= 0 && a[j] > v) {
      a[j + 1] = a[j];
      --j;
    }
    a[j + 1] = v;
  }
}

void SPRADM(std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, int IEL, int NEDOF, int LPU, int NSV,
            std::span<double> SMF, std::span<double> SV, const SparseAssemblyStructure& STRUCT,
            [[maybe_unused]] int NDOF, int NEL, int NEQ, [[maybe_unused]] int NSUPER,
            [[maybe_unused]] int NSPAR, [[maybe_unused]] int NELENT, [[maybe_unused]] int NROWS,
            int NFACTOR, std::span<std::int32_t> IWORK, int LIWORK, int& IERR) {
  IERR = 0;
  auto fail = [&](int ierr, int code, int i2, int i3) {
    IERR = ierr;
    SPRERR(code, "SPRADM", 0, i2, i3, LPU, IERR);
  };
  if (IEL < 1 || IEL > NEL) {
    fail(-1, 22, IEL, 0);
    return;
  }
  const std::int64_t lw = std::min<std::int64_t>(LIWORK, static_cast<std::int64_t>(IWORK.size()));
  std::int32_t* work = IWORK.data();
  const auto& st = STRUCT;
  const int p0 = st.element_pointers[IEL - 1];
  const int n = st.element_pointers[IEL] - p0;
  // Both helpers take a one-based node number. The code below relies on the equations of a node
  // being consecutive, starting at node_first.
  auto node_size = [&](int s) { return st.node_dof_pointers[s] - st.node_dof_pointers[s - 1]; };
  auto node_first = [&](int s) { return MEQN[st.node_dofs[st.node_dof_pointers[s - 1] - 1] - 1]; };
  const std::int64_t head = std::max(NEDOF, n);  // words 1..head: first equations, then MELEQ
  std::int32_t* local = work + head;             // local number of each equation (NEQ words)
  std::int32_t* packed = nullptr;                // SM positions of the local pairs
  int m = 0;

  if (NSV >= 0) {
    // The first equations are written before m is known, so this much room is checked ahead of the
    // full test below.
    if (lw < head) {
      fail(-1, 34, 0, 0);
      return;
    }
    for (int i = 0; i < n; ++i) {
      const int s = st.element_nodes[p0 + i - 1];
      work[i] = node_first(s);
      m += node_size(s);
    }
    // Sorted first equations make the row of every pair i <= j lie at or after its column, so only
    // the stored lower triangle is addressed.
    if (n > 1) {
      int status = 0;
      spr_sort_ascending(std::span<std::int32_t>(work, n), status);
      if (status != 0) {
        fail(-2, 23, 0, 0);
        return;
      }
    }
    // Two nodes of 3 dofs with NEDOF = 6 and NEQ = 100 need 100 + 6 + 21 + 3 = 130 words.
    if (lw < NEQ + head + triangle(m) + triangle(n)) {
      fail(-1, 34, 0, 0);
      return;
    }
    packed = local + NEQ;
    std::int32_t* pair = packed + triangle(m);  // SM position of each node pair's first entry
    int next = 0;
    // First equations 4 and 10 with 3 dofs each map 4..6 to 1..3 and 10..12 to 4..6. Words of
    // other equations are not cleared, so local may be read only for equations of this element.
    for (int i = 0; i < n; ++i) {
      const int e0 = work[i];
      const int size = node_size(st.equation_nodes[e0 - 1]);
      for (int t = 0; t < size; ++t) local[e0 + t - 1] = ++next;
    }
    // Node pairs (i <= j in sorted order): position of (row first(j), column
    // first(i)) in the trapezoid of the supernode holding column first(i).
    for (int i = 0; i < n; ++i) {
      const int c = work[i];
      const int s = st.column_supernodes[c - 1];
      const std::int64_t k = c - st.first_columns[s - 1];
      const std::int64_t rs = st.row_pointers[s] - st.row_pointers[s - 1];
      // Column k (from 0) of a trapezoid with rs rows holds rs - k entries. With start 1, rs = 5
      // and k = 2 the columns before it take 5 + 4 words, so the diagonal is at 10.
      const std::int64_t diag = st.trapezoid_starts[s - 1] + k * rs - k * (k - 1) / 2;
      const int own_end = st.first_columns[s];
      // The row list begins with the supernode's own columns; p starts just behind them. It is not
      // reset between values of j, because e rises with j and one sweep down the list finds them
      // all.
      int p = st.row_pointers[s - 1] + (own_end - st.first_columns[s - 1]);
      const int row_end = st.row_pointers[s];
      const std::int64_t base = triangle(n) - triangle(n - i);  // pairs of earlier columns
      for (int j = i; j < n; ++j) {
        const int e = work[j];
        std::int64_t pos = 0;
        if (e < own_end) {
          pos = diag + (e - c);
        } else {
          while (p < row_end && st.row_lists[p - 1] != e) {
            // Steps over a whole node at a time, which requires the list to hold complete nodes.
            p += node_size(st.equation_nodes[st.row_lists[p - 1] - 1]);
          }
          if (p >= row_end) {
            fail(-3, 23, 0, 0);
            return;
          }
          pos = diag + (p - st.row_pointers[s - 1] - k);
        }
        pair[base + (j - i)] = static_cast<std::int32_t>(pos);
      }
    }
    // Every local pair, node-pair block by block: entry (row e_j + b, column
    // c + a) lies at pair(i, j) + b + shift(a), where shift(a) moves from the
    // column of c to the column of c + a.
    for (int i = 0; i < n; ++i) {
      const int c = work[i];
      const int si = node_size(st.equation_nodes[c - 1]);
      const int s = st.column_supernodes[c - 1];
      const std::int64_t k = c - st.first_columns[s - 1];
      const std::int64_t rs = st.row_pointers[s] - st.row_pointers[s - 1];
      const std::int64_t base = triangle(n) - triangle(n - i);
      for (int j = i; j < n; ++j) {
        const int e = work[j];
        const int sj = node_size(st.equation_nodes[e - 1]);
        const std::int64_t start = pair[base + (j - i)];
        for (int a = 0; a < si; ++a) {
          // Going a columns right adds their lengths, and the same row then lies a places nearer
          // the diagonal. With rs = 5, k = 0, a = 1 the shift is 4: row 2 of column 1 at position
          // 2 leads to the diagonal of column 2 at 6.
          const std::int64_t shift = a * rs - a * (2 * k + a - 1) / 2 - a;
          const std::int64_t lc = local[c + a - 1];
          // A node paired with itself needs only the entries from its diagonal down.
          for (int b = (i == j ? a : 0); b < sj; ++b) {
            const std::int64_t lr = local[e + b - 1];
            // Lower triangle packed by columns, counted from 0: for m = 6, row 4 of column 2 is at
            // 6 + 2 = 8.
            packed[(lc - 1) * m - (lc - 1) * (lc - 2) / 2 + (lr - lc)] =
                static_cast<std::int32_t>(start + b + shift);
          }
        }
      }
    }
  } else if (lw < NEDOF) {
    fail(-1, 34, 0, 0);
    return;
  }

  if (std::abs(NSV) >= 2 && std::abs(NSV) != MPAR[8]) {
    fail(-2, 57, IEL, NSV);
    return;
  }
  int nmast = 0;
  int npres = 0;
  // Overwrites the first equations at the start of the work array. This has to wait until the map
  // is built; the map itself lies behind head and survives.
  const std::span<std::int32_t> meleq(work,
                                      static_cast<std::size_t>(std::max<std::int64_t>(NEDOF, 0)));
  if (!element_equations(MADOF, MPMNPC, MELNOD, MPMCEQ, MEQN, IEL, NEDOF, meleq, nmast, npres)) {
    fail(-3, 22, IEL, 0);
    return;
  }
  // Takes a pair of equations in either order. It needs the map, which exists only for NSV >= 0; a
  // position outside the factor part is skipped.
  auto add = [&](int r, int c, double v) {
    std::int64_t lr = local[r - 1];
    std::int64_t lc = local[c - 1];
    if (lr < lc) std::swap(lr, lc);
    const std::int64_t pos = packed[(lc - 1) * m - (lc - 1) * (lc - 2) / 2 + (lr - lc)];
    if (pos >= 1 && pos <= NFACTOR) SMF[pos - 1] += v;
  };
  add_element_matrix(EM, work, NEDOF, nmast, npres, NSV,
                     ConstraintEquations{TCEQ, MPMCEQ, MCEQDF, MEQN}, SV, NEQ, add);
}

void SPRADE(std::span<const double> EM, std::span<const double> TCEQ,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MSPAR,
            std::span<const std::int32_t> MAPS, std::span<const std::int32_t> MSICA,
            std::span<const std::int32_t> MTREES, std::span<const std::int32_t> MSIFA,
            std::span<std::int32_t> IWORK, int IEL, int NEDOF, int LPU, int NSV,
            std::span<double> SM, std::span<double> SV, int& IERR) {
  const int nel = MPAR[1];
  const int ndof = MPAR[2];
  const int neq = MPAR[10];
  const int nspar = MSPAR[mspar::kSprNodes - 1];
  const int nent = MSPAR[mspar::kElementEntries - 1];
  const int nsuper = MSPAR[mspar::kSupernodes - 1];
  const int nrows = MSPAR[mspar::kRowListLength - 1];
  const int nfactor = MSPAR[mspar::kFactorReals - 1];
  // Cuts count words from a one-based position; a part that does not fit comes back empty and is
  // caught by the completeness test where that is made.
  auto part = [](std::span<const std::int32_t> a, int pos, std::int64_t count) {
    if (pos < 1 || pos - 1 + count > static_cast<std::int64_t>(a.size())) {
      return std::span<const std::int32_t>();
    }
    return a.subspan(pos - 1, static_cast<std::size_t>(count));
  };
  SparseAssemblyStructure st;
  st.element_pointers = part(MSICA, MSPAR[40], nel + 1);
  st.element_nodes = part(MSICA, MSPAR[41], nent);
  st.node_dof_pointers = part(MSICA, MSPAR[42], nspar + 1);
  st.node_dofs = part(MSICA, MSPAR[43], neq);
  st.first_columns = part(MTREES, MSPAR[44], nsuper + 1);
  st.row_pointers = part(MTREES, MSPAR[45], nsuper + 1);
  st.row_lists = part(MSIFA, MSPAR[46], nrows);
  st.trapezoid_starts = part(MSIFA, MSPAR[47], nsuper + 1);
  // MAPS holds two tables of NEQ words one after the other: the node of each equation, then the
  // supernode of each column.
  st.equation_nodes = part(MAPS, 1, neq);
  st.column_supernodes = part(MAPS, neq + 1, neq);
  const bool complete = !st.element_pointers.empty() && !st.node_dof_pointers.empty() &&
                        !st.first_columns.empty() && !st.row_pointers.empty() &&
                        !st.trapezoid_starts.empty() &&
                        static_cast<std::int64_t>(SM.size()) >= static_cast<std::int64_t>(neq);
  if (!complete) {
    IERR = -3;
    SPRERR(23, "SPRADM", 0, 0, 0, LPU, IERR);
    return;
  }
  // The first NEQ words of SM are not part of the trapezoids. The test above keeps the subtraction
  // from wrapping, and the trimmed length goes on as NFACTOR, so the range test on positions
  // follows the real storage.
  const std::span<double> smf = SM.subspan(neq, std::min<std::size_t>(SM.size() - neq, nfactor));
  SPRADM(EM, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MELNOD, MPMCEQ, MCEQDF, IEL, NEDOF, LPU, NSV, smf, SV,
         st, ndof, nel, neq, nsuper, nspar, nent, nrows, static_cast<int>(smf.size()), IWORK,
         MSPAR[mspar::kAssemblyWork - 1], IERR);
}

}  // namespace tendra
