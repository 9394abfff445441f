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

// What the steps of the renumbering share: the element structure, the
// scratch storage cut into the adjacency and the level work arrays, and
// the count of nodes numbered.
struct Renumbering {
  std::span<const std::int32_t> MPMNPC, MELNOD, MNODEX, MSC, MADOF;
  std::span<std::int32_t> IWORK, MNNN;
  int N, NEL, LW, LPU, IOPT;
  int& IERR;
  bool print = false, report = false;
  std::int32_t* xadj = nullptr;  // node i's neighbours: adj[xadj[i-1] .. xadj[i]-1]
  std::int32_t* adj = nullptr;
  long long bound = 0;  // room reserved for the adjacency
  int A = 0;            // length of the packed adjacency
  Levels ls{};
  std::int32_t* cand = nullptr;
  std::int32_t* prio = nullptr;
  std::int32_t* mnnn = nullptr;
  Graph g{};
  int nact = 0, numbered = 0;

  void scratch_exceeded(long long available, long long excess) {
    IERR = -1;
    if (!print) return;
    error_head(LPU);
    number_line(LPU, "Temporary scratch storage of", available, "  locations");
    number_line(LPU, "exceeded by", excess, "  locations");
  }
  bool corrupt_adjacency() {
    IERR = -1;
    if (print) {
      error_head(LPU);
      text_line(LPU, "Cannot assemble adjacency list");
      text_line(LPU, "Inconsistent (corrupt?) data");
    }
    return false;
  }
};

// Every element names nodes of the problem.
bool check_element_nodes(Renumbering& r) {
  for (int e = 1; e <= r.NEL; ++e) {
    for (int p = r.MPMNPC[e - 1]; p < r.MPMNPC[e]; ++p) {
      const int node = r.MELNOD[p - 1];
      if (node >= 1 && node <= r.N) continue;
      r.IERR = -1;
      if (r.print) {
        error_head(r.LPU);
        text_line(r.LPU, "Inconsistent (corrupt?) data");
        unit_write(r.LPU,
                   Line().X(5).A("Element").I(e, 8).A("  connected to node").I(node, 8).str());
        number_line(r.LPU, "in problem with only", r.N, "  nodes");
      }
    }
  }
  return r.IERR == 0;
}

// Room for each node's neighbours: an upper bound from its elements.
bool reserve_adjacency(Renumbering& r) {
  const int N = r.N, LW = r.LW;
  std::int32_t* w = r.IWORK.data();
  if (LW < N + 1) {
    r.scratch_exceeded(LW, static_cast<long long>(N) + 1 - LW);
    return false;
  }
  r.xadj = w;
  r.adj = w + N + 1;
  std::fill_n(r.xadj, N + 1, 0);
  for (int e = 1; e <= r.NEL; ++e) {
    const int nn = r.MPMNPC[e] - r.MPMNPC[e - 1];
    for (int p = r.MPMNPC[e - 1]; p < r.MPMNPC[e]; ++p) {
      r.xadj[r.MELNOD[p - 1]] += nn - 1;
      r.bound += nn - 1;
    }
  }
  const long long room = static_cast<long long>(LW) - N - 1;
  if (r.bound > room) {
    r.scratch_exceeded(room, r.bound - room);
    return false;
  }
  for (int i = 1; i <= N; ++i) r.xadj[i] += r.xadj[i - 1];
  std::fill_n(r.adj, r.bound, 0);
  return true;
}

// The adjacency lists, in the order in which the element lists first pair
// two nodes, then packed; every node must have a neighbour.
bool build_adjacency(Renumbering& r) {
  std::int32_t* xadj = r.xadj;
  std::int32_t* adj = r.adj;
  auto first_free_or = [&](int node, int wanted) -> int {
    for (int p = xadj[node - 1]; p < xadj[node]; ++p) {
      if (adj[p] == wanted || adj[p] == 0) return p;
    }
    return -1;
  };
  for (int e = 1; e <= r.NEL; ++e) {
    for (int k = r.MPMNPC[e - 1]; k < r.MPMNPC[e]; ++k) {
      for (int l = k + 1; l < r.MPMNPC[e]; ++l) {
        const int a = r.MELNOD[k - 1];
        const int b = r.MELNOD[l - 1];
        const int p = first_free_or(a, b);
        if (p < 0) return r.corrupt_adjacency();
        if (adj[p] == b) continue;
        adj[p] = b;
        const int q = first_free_or(b, 0);
        if (q < 0) return r.corrupt_adjacency();
        adj[q] = a;
      }
    }
  }
  int packed = 0;
  int old_start = 0;
  for (int i = 1; i <= r.N; ++i) {
    const int old_end = xadj[i];
    xadj[i - 1] = packed;
    for (int p = old_start; p < old_end; ++p) {
      if (adj[p] != 0) adj[packed++] = adj[p];
    }
    if (packed == xadj[i - 1]) {
      r.IERR = -1;
      if (r.print) {
        error_head(r.LPU);
        number_line(r.LPU, "No elements attached to node", r.MNODEX[i - 1]);
      }
      return false;
    }
    old_start = old_end;
  }
  xadj[r.N] = packed;
  r.A = packed;
  if (r.report) {
    unit_write_empty(r.LPU, 3);
    number_line(r.LPU, "Initial size of adjacency array =", r.bound);
    number_line(r.LPU, "Final size of adjacency array   =", r.A);
  }
  return true;
}

// The work arrays behind the adjacency: the level structure, the end-node
// candidates and the priorities.
bool place_level_work(Renumbering& r) {
  const int N = r.N;
  const long long needed = static_cast<long long>(r.A) + 4LL * N + 2;
  if (needed > r.LW) {
    r.scratch_exceeded(r.LW, needed - r.LW);
    return false;
  }
  r.ls.ptr = r.adj + r.A;
  r.ls.list = r.ls.ptr + N + 1;
  r.cand = r.ls.list + N;
  r.prio = r.ls.ptr;  // reused as the priorities while numbering
  r.mnnn = r.MNNN.data();
  r.g = Graph{N, r.xadj, r.adj};
  return true;
}

// The active nodes; with IOPT 1 the nodes with only condensed dofs are left
// out and numbered last.
void mark_active_nodes(Renumbering& r) {
  const int N = r.N;
  for (int i = 1; i <= N; ++i) {
    bool left_out = false;
    if (r.IOPT == 1) {
      bool has1 = false;
      bool has2 = false;
      for (int d = r.MADOF[i - 1]; d < r.MADOF[i]; ++d) {
        has1 = has1 || r.MSC[d - 1] == 1;
        has2 = has2 || r.MSC[d - 1] == 2;
      }
      left_out = has2 && !has1;
    }
    r.mnnn[i - 1] = left_out ? -3 : 0;
    if (!left_out) ++r.nact;
  }
  for (int i = 1, next = r.nact; i <= N; ++i) {
    if (r.mnnn[i - 1] == -3) r.mnnn[i - 1] = ++next;
  }
}

// Start and end node of the component: the given start node or one of
// least degree, moved to the far end of a deeper level structure while one
// is found; the end node of least width among the last level. The level
// structure of the end node is left built.
void find_start_and_end(Renumbering& r, bool first_component, int& ISTART, int& start, int& end) {
  const Graph& g = r.g;
  const int N = r.N;
  std::int32_t* mnnn = r.mnnn;
  std::int32_t* cand = r.cand;
  Levels& ls = r.ls;
  start = 0;
  if (first_component && ISTART != 0) {
    for (int i = 1; i <= N; ++i) {
      if (r.MNODEX[i - 1] == ISTART) {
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
  end = 0;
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
  if (r.report) {
    unit_write_empty(r.LPU, 3);
    number_line(r.LPU, "Start node for current comp. of graph =", r.MNODEX[start - 1]);
    number_line(r.LPU, "End node for current comp. of graph   =", r.MNODEX[end - 1]);
  }
  ISTART = r.MNODEX[start - 1];
}

// The component numbered from its start node by priority: distance from
// the end node, less twice the current degree.
void number_component(Renumbering& r, int start) {
  Levels& ls = r.ls;
  std::int32_t* mnnn = r.mnnn;
  std::int32_t* prio = r.prio;
  const std::int32_t* xadj = r.xadj;
  const std::int32_t* adj = r.adj;
  for (int d = 0; d < ls.depth; ++d) {
    for (int k = ls.ptr[d]; k < ls.ptr[d + 1]; ++k) mnnn[ls.list[k] - 1] = d;
  }
  const int count = ls.count;
  for (int k = 0; k < count; ++k) {
    const int node = ls.list[k];
    prio[node - 1] = mnnn[node - 1] - 2 * (r.g.degree(node) + 1);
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
    mnnn[node - 1] = ++r.numbered;
    for (int p = xadj[node - 1]; p < xadj[node]; ++p) {
      const int nb = adj[p];
      if (mnnn[nb - 1] != kPreactive) continue;
      mnnn[nb - 1] = kActive;
      prio[nb - 1] += 2;
      for (int q = xadj[nb - 1]; q < xadj[nb]; ++q) raise_and_queue(adj[q]);
    }
  }
}

// Profile and bandwidth of the old and the new numbering; PCT the new
// profile in percent of the old.
void compare_profiles(Renumbering& r, int& PCT) {
  const int N = r.N;
  long long profile[2] = {N, N};
  long long band[2] = {0, 0};
  for (int i = 1; i <= N; ++i) {
    long long d_old = std::numeric_limits<int>::min();
    long long d_new = std::numeric_limits<int>::min();
    for (int p = r.xadj[i - 1]; p < r.xadj[i]; ++p) {
      const int nb = r.adj[p];
      d_old = std::max<long long>(d_old, i - nb);
      d_new = std::max<long long>(d_new, r.mnnn[i - 1] - r.mnnn[nb - 1]);
    }
    profile[0] += std::max<long long>(d_old, 0);
    profile[1] += std::max<long long>(d_new, 0);
    band[0] = std::max(band[0], d_old + 1);
    band[1] = std::max(band[1], d_new + 1);
  }
  PCT = static_cast<int>(profile[1] * 100 / profile[0]);
  if (r.report) {
    const int LPU = r.LPU;
    unit_write_empty(LPU, 3);
    number_line(LPU, "Profile length for \"old\" numbering =", profile[0]);
    number_line(LPU, "Bandwidth for \"old\" numbering      =", band[0]);
    number_line(LPU, "Profile length for \"new\" numbering =", profile[1]);
    number_line(LPU, "Bandwidth for \"new\" numbering      =", band[1]);
  }
}

}  // namespace

void SWSNUM(std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MNODEX, std::span<const std::int32_t> MSC,
            std::span<const std::int32_t> MADOF, std::span<std::int32_t> IWORK,
            std::span<std::int32_t> MNNN, int NNODES, int NEL, int LW, int IPRINT, int LPU,
            int IOPT, int& ISTART, int& PCT, int& IERR) {
  IERR = 0;
  Renumbering r{MPMNPC, MELNOD, MNODEX, MSC, MADOF, IWORK, MNNN, NNODES, NEL, LW, LPU, IOPT, IERR};
  r.print = LPU > 0;
  r.report = IPRINT > 0 && r.print;
  if (r.report) {
    unit_write_empty(LPU, 3);
    text_line(LPU, "LOCAL PRINT FROM RENUMBERING ROUTINE SWSNUM:");
  }
  if (!check_element_nodes(r)) return;
  if (!reserve_adjacency(r)) return;
  if (!build_adjacency(r)) return;
  if (!place_level_work(r)) return;
  mark_active_nodes(r);
  // Each component of the graph from its own start node.
  for (bool first_component = true; r.numbered < r.nact; first_component = false) {
    int start = 0, end = 0;
    find_start_and_end(r, first_component, ISTART, start, end);
    number_component(r, start);
  }
  compare_profiles(r, PCT);
}

}  // namespace tendra
