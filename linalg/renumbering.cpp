#include "linalg/renumbering.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

constexpr int kUnlimited = std::numeric_limits<int>::max();

// Status values kept in MNNN while a component is numbered.
constexpr int kInactive = -2;
constexpr int kPreactive = -1;
constexpr int kActive = 0;

void text_line(int lpu, const char* text) {
  unit_write(lpu, std::string("     ") + text);
}

void number_line(int lpu, const char* text, long long value, const char* tail = "") {
  unit_write(lpu, Line().X(5).A(text).I(value, 8).A(tail).str());
}

void error_head(int lpu) {
  unit_write_empty(lpu, 3);
  unit_write(lpu, " *** ERROR RETURN DURING NODE RENUMBERING");
}

struct Graph {
  int n = 0;
  const std::int32_t* xadj = nullptr;  // node i's neighbours: adj[xadj[i-1] .. xadj[i]-1]
  const std::int32_t* adj = nullptr;
  int degree(int i) const { return xadj[i] - xadj[i - 1]; }
};

// Rooted level structure over the unnumbered nodes (MNNN = 0): `list` holds
// the nodes level by level, level d from ptr[d] to ptr[d+1]-1. Returns false
// when a level reaches `limit` nodes (the build is abandoned).
struct Levels {
  std::int32_t* ptr = nullptr;   // N+1 words
  std::int32_t* list = nullptr;  // N words
  int depth = 0;
  int width = 0;
  int count = 0;
};

bool build_levels(const Graph& g, std::int32_t* mnnn, int root, int limit, Levels& ls) {
  ls.list[0] = root;
  mnnn[root - 1] = -1;  // visited mark, cleared below
  int begin = 0;
  int end = 1;
  ls.depth = 0;
  ls.width = 0;
  bool complete = true;
  while (end > begin) {
    const int size = end - begin;
    if (size >= limit) {
      complete = false;
      break;
    }
    ls.width = std::max(ls.width, size);
    ls.ptr[ls.depth++] = begin;
    int next = end;
    for (int k = begin; k < end; ++k) {
      const int node = ls.list[k];
      for (int p = g.xadj[node - 1]; p < g.xadj[node]; ++p) {
        const int nb = g.adj[p];
        if (mnnn[nb - 1] == 0) {
          mnnn[nb - 1] = -1;
          ls.list[next++] = nb;
        }
      }
    }
    begin = end;
    end = next;
  }
  ls.ptr[ls.depth] = begin;
  ls.count = end;
  for (int k = 0; k < end; ++k) mnnn[ls.list[k] - 1] = 0;
  return complete;
}

}  // namespace

void SWSNUM(std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MNODEX, std::span<const std::int32_t> MSC,
            std::span<const std::int32_t> MADOF, std::span<std::int32_t> IWORK,
            std::span<std::int32_t> MNNN, int NNODES, int NEL, int LW, int IPRINT, int LPU,
            int IOPT, int& ISTART, int& PCT, int& IERR) {
  IERR = 0;
  const int N = NNODES;
  const bool print = LPU > 0;
  const bool report = IPRINT > 0 && print;
  if (report) {
    unit_write_empty(LPU, 3);
    text_line(LPU, "LOCAL PRINT FROM RENUMBERING ROUTINE SWSNUM:");
  }

  // 1. Node numbers of the elements.
  for (int e = 1; e <= NEL; ++e) {
    for (int p = MPMNPC[e - 1]; p < MPMNPC[e]; ++p) {
      const int node = MELNOD[p - 1];
      if (node >= 1 && node <= N) continue;
      IERR = -1;
      if (print) {
        error_head(LPU);
        text_line(LPU, "Inconsistent (corrupt?) data");
        unit_write(LPU, Line().X(5).A("Element").I(e, 8).A("  connected to node").I(node, 8).str());
        number_line(LPU, "in problem with only", N, "  nodes");
      }
    }
  }
  if (IERR != 0) return;

  auto scratch_exceeded = [&](long long available, long long excess) {
    IERR = -1;
    if (!print) return;
    error_head(LPU);
    number_line(LPU, "Temporary scratch storage of", available, "  locations");
    number_line(LPU, "exceeded by", excess, "  locations");
  };
  auto corrupt_adjacency = [&]() {
    IERR = -1;
    if (!print) return;
    error_head(LPU);
    text_line(LPU, "Cannot assemble adjacency list");
    text_line(LPU, "Inconsistent (corrupt?) data");
  };

  // 2. Room for each node's neighbours: an upper bound from its elements.
  std::int32_t* w = IWORK.data();
  if (LW < N + 1) {
    scratch_exceeded(LW, static_cast<long long>(N) + 1 - LW);
    return;
  }
  std::int32_t* xadj = w;
  std::int32_t* adj = w + N + 1;
  std::fill_n(xadj, N + 1, 0);
  long long bound = 0;
  for (int e = 1; e <= NEL; ++e) {
    const int nn = MPMNPC[e] - MPMNPC[e - 1];
    for (int p = MPMNPC[e - 1]; p < MPMNPC[e]; ++p) {
      xadj[MELNOD[p - 1]] += nn - 1;
      bound += nn - 1;
    }
  }
  const long long room = static_cast<long long>(LW) - N - 1;
  if (bound > room) {
    scratch_exceeded(room, bound - room);
    return;
  }
  for (int i = 1; i <= N; ++i) xadj[i] += xadj[i - 1];
  std::fill_n(adj, bound, 0);

  // 3. Adjacency lists, in the order in which the element lists first pair
  // two nodes.
  auto first_free_or = [&](int node, int wanted) -> int {
    for (int p = xadj[node - 1]; p < xadj[node]; ++p) {
      if (adj[p] == wanted || adj[p] == 0) return p;
    }
    return -1;
  };
  for (int e = 1; e <= NEL; ++e) {
    for (int k = MPMNPC[e - 1]; k < MPMNPC[e]; ++k) {
      for (int l = k + 1; l < MPMNPC[e]; ++l) {
        const int a = MELNOD[k - 1];
        const int b = MELNOD[l - 1];
        const int p = first_free_or(a, b);
        if (p < 0) {
          corrupt_adjacency();
          return;
        }
        if (adj[p] == b) continue;
        adj[p] = b;
        const int q = first_free_or(b, 0);
        if (q < 0) {
          corrupt_adjacency();
          return;
        }
        adj[q] = a;
      }
    }
  }
  int packed = 0;
  int old_start = 0;
  for (int i = 1; i <= N; ++i) {
    const int old_end = xadj[i];
    xadj[i - 1] = packed;
    for (int p = old_start; p < old_end; ++p) {
      if (adj[p] != 0) adj[packed++] = adj[p];
    }
    if (packed == xadj[i - 1]) {
      IERR = -1;
      if (print) {
        error_head(LPU);
        number_line(LPU, "No elements attached to node", MNODEX[i - 1]);
      }
      return;
    }
    old_start = old_end;
  }
  xadj[N] = packed;
  const int A = packed;
  if (report) {
    unit_write_empty(LPU, 3);
    number_line(LPU, "Initial size of adjacency array =", bound);
    number_line(LPU, "Final size of adjacency array   =", A);
  }

  // 4. Work arrays behind the adjacency.
  const long long needed = static_cast<long long>(A) + 4LL * N + 2;
  if (needed > LW) {
    scratch_exceeded(LW, needed - LW);
    return;
  }
  Levels ls;
  ls.ptr = adj + A;
  ls.list = ls.ptr + N + 1;
  std::int32_t* cand = ls.list + N;
  std::int32_t* prio = ls.ptr;  // reused as the priorities while numbering
  std::int32_t* mnnn = MNNN.data();
  const Graph g{N, xadj, adj};

  // 5. Active nodes.
  int nact = 0;
  for (int i = 1; i <= N; ++i) {
    bool left_out = false;
    if (IOPT == 1) {
      bool has1 = false;
      bool has2 = false;
      for (int d = MADOF[i - 1]; d < MADOF[i]; ++d) {
        has1 = has1 || MSC[d - 1] == 1;
        has2 = has2 || MSC[d - 1] == 2;
      }
      left_out = has2 && !has1;
    }
    mnnn[i - 1] = left_out ? -3 : 0;
    if (!left_out) ++nact;
  }
  for (int i = 1, next = nact; i <= N; ++i) {
    if (mnnn[i - 1] == -3) mnnn[i - 1] = ++next;
  }

  // 6. Components.
  int numbered = 0;
  bool first_component = true;
  while (numbered < nact) {
    // 7. Start and end node.
    int start = 0;
    if (first_component && ISTART != 0) {
      for (int i = 1; i <= N; ++i) {
        if (MNODEX[i - 1] == ISTART) {
          if (mnnn[i - 1] == 0) start = i;
          break;
        }
      }
    }
    if (start == 0) {
      for (int i = 1; i <= N; ++i) {
        if (mnnn[i - 1] == 0 && (start == 0 || g.degree(i) < g.degree(start))) start = i;
      }
    }
    int end = 0;
    int built_root = 0;
    for (bool restart = true; restart;) {
      restart = false;
      build_levels(g, mnnn, start, kUnlimited, ls);
      built_root = start;
      const int depth = ls.depth;
      const int size = ls.count;
      int ncand = 0;
      for (int k = ls.ptr[depth - 1]; k < ls.ptr[depth]; ++k) {
        const int node = ls.list[k];
        int pos = ncand++;
        while (pos > 0 && g.degree(cand[pos - 1]) > g.degree(node)) {
          cand[pos] = cand[pos - 1];
          --pos;
        }
        cand[pos] = node;
      }
      int kept = 0;
      for (int k = 0; k < ncand; ++k) {
        if (k == 0 || g.degree(cand[k]) != g.degree(cand[kept - 1])) cand[kept++] = cand[k];
      }
      int limit = size + 1;
      end = 0;
      for (int k = 0; k < kept; ++k) {
        const int c = cand[k];
        const bool complete = build_levels(g, mnnn, c, limit, ls);
        built_root = c;
        if (!complete) continue;
        if (ls.depth > depth) {
          start = c;
          restart = true;
          break;
        }
        end = c;
        limit = ls.width;
      }
    }
    if (built_root != end) build_levels(g, mnnn, end, kUnlimited, ls);
    if (report) {
      unit_write_empty(LPU, 3);
      number_line(LPU, "Start node for current comp. of graph =", MNODEX[start - 1]);
      number_line(LPU, "End node for current comp. of graph   =", MNODEX[end - 1]);
    }
    ISTART = MNODEX[start - 1];
    first_component = false;

    // 8. Numbering by priority: distance from the end node, less twice the
    // current degree.
    for (int d = 0; d < ls.depth; ++d) {
      for (int k = ls.ptr[d]; k < ls.ptr[d + 1]; ++k) mnnn[ls.list[k] - 1] = d;
    }
    const int count = ls.count;
    for (int k = 0; k < count; ++k) {
      const int node = ls.list[k];
      prio[node - 1] = mnnn[node - 1] - 2 * (g.degree(node) + 1);
      mnnn[node - 1] = kInactive;
    }
    std::int32_t* queue = ls.list;
    int qlen = 1;
    queue[0] = start;
    mnnn[start - 1] = kPreactive;
    auto raise_and_queue = [&](int node) {
      prio[node - 1] += 2;
      if (mnnn[node - 1] == kInactive) {
        mnnn[node - 1] = kPreactive;
        queue[qlen++] = node;
      }
    };
    while (qlen > 0) {
      int best = 0;
      for (int k = 1; k < qlen; ++k) {
        if (prio[queue[k] - 1] > prio[queue[best] - 1]) best = k;
      }
      const int node = queue[best];
      queue[best] = queue[--qlen];
      if (mnnn[node - 1] == kPreactive) {
        for (int p = xadj[node - 1]; p < xadj[node]; ++p) raise_and_queue(adj[p]);
      }
      mnnn[node - 1] = ++numbered;
      for (int p = xadj[node - 1]; p < xadj[node]; ++p) {
        const int nb = adj[p];
        if (mnnn[nb - 1] != kPreactive) continue;
        mnnn[nb - 1] = kActive;
        prio[nb - 1] += 2;
        for (int r = xadj[nb - 1]; r < xadj[nb]; ++r) raise_and_queue(adj[r]);
      }
    }
  }

  // 9. Profile and bandwidth of the old and the new numbering.
  long long profile[2] = {N, N};
  long long band[2] = {0, 0};
  for (int i = 1; i <= N; ++i) {
    long long d_old = std::numeric_limits<int>::min();
    long long d_new = std::numeric_limits<int>::min();
    for (int p = xadj[i - 1]; p < xadj[i]; ++p) {
      const int nb = adj[p];
      d_old = std::max<long long>(d_old, i - nb);
      d_new = std::max<long long>(d_new, mnnn[i - 1] - mnnn[nb - 1]);
    }
    profile[0] += std::max<long long>(d_old, 0);
    profile[1] += std::max<long long>(d_new, 0);
    band[0] = std::max(band[0], d_old + 1);
    band[1] = std::max(band[1], d_new + 1);
  }
  PCT = static_cast<int>(profile[1] * 100 / profile[0]);
  if (report) {
    unit_write_empty(LPU, 3);
    number_line(LPU, "Profile length for \"old\" numbering =", profile[0]);
    number_line(LPU, "Bandwidth for \"old\" numbering      =", band[0]);
    number_line(LPU, "Profile length for \"new\" numbering =", profile[1]);
    number_line(LPU, "Bandwidth for \"new\" numbering      =", band[1]);
  }
}

}  // namespace tendra
