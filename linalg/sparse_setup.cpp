/*
 * Checks dof statuses and constraint equations, groups the free dofs into SPR nodes, lists the
 * nodes each finite element touches and finds an elimination order by minimum degree. SPSPRP comes
 * first: it calls SPRSEQ and stores sizes in MSPAR; SPRSAS then fills MSICA through SPRSA1, and
 * SPRRNM inverts the element lists and reorders the nodes. MSPAR carries the sizes and the phase
 * state from one call to the next, and msica_layout turns those sizes into offsets in MSICA, so
 * the calls cannot be swapped. The sizing pass and the filling pass both number nodes with
 * number_spr_nodes, which keeps their counts in agreement.
 */
#include "linalg/sparse_setup.h"

#include <algorithm>
#include <cstdint>

#include "base/one_based.h"
#include "linalg/equation_numbering.h"
#include "linalg/sparse_control.h"

namespace tendra {

namespace {

// SPRSEQ accepts up to this many masters per constraint.
constexpr int kSparseMasterLimit = 300;

using IntView = f1view<std::int32_t>;
using ConstView = f1view<const std::int32_t>;

// The offset is zero-based while the returned view is indexed from 1, so element 1 of the view is
// s[first]. No length is checked here; the callers compare array sizes beforehand.
IntView view(std::span<std::int32_t> s, std::int64_t first, std::int64_t count) {
  return IntView(s.data() + first, count);
}

// Number of constraint equations in which each dof is a master.
void count_master_roles(std::span<const std::int32_t> mpmceq, std::span<const std::int32_t> mceqdf,
                        int nceq, int ndof, std::span<std::int32_t> count) {
  std::fill_n(count.begin(), ndof, 0);
  for (int q = 1; q <= nceq; ++q) {
    // The first word of an equation's range is its dependent dof, so the masters start one word
    // later.
    for (int p = mpmceq[q - 1] + 1; p < mpmceq[q]; ++p) {
      const int md = mceqdf[p - 1];
      if (md >= 1 && md <= ndof) ++count[md - 1];
    }
  }
}

// Status 0 marks a dof that is fixed or dependent on a constraint; only statuses 1 and 2 enter the
// system.
bool is_free(int status) {
  return status == 1 || status == 2;
}

// Calls emit(dof, spr) for every dof of model node `node` that belongs to an
// SPR node, the SPR nodes numbered from last + 1 in their order (masters, then
// the status-1 group, then the status-2 group), each node's dofs in dof
// order. Returns the last SPR node number used.
template <class Emit>
int number_spr_nodes(std::span<const std::int32_t> madof, std::span<const std::int32_t> msc,
                     std::span<const std::int32_t> masters, int node, int last, Emit emit) {
  const int first_dof = madof[node - 1];
  const int end_dof = madof[node];
  for (int d = first_dof; d < end_dof; ++d) {
    // A free dof that is a master gets a node of its own, because an element may reach it through
    // a constraint without touching the rest of its model node.
    if (is_free(msc[d - 1]) && masters[d - 1] > 0) emit(d, ++last);
  }
  for (int status = 1; status <= 2; ++status) {
    bool opened = false;
    for (int d = first_dof; d < end_dof; ++d) {
      if (msc[d - 1] != status || masters[d - 1] > 0) continue;
      // The number is taken only when the first dof of the group turns up, so an empty group uses
      // none. With last = 4 and three dofs of status 1, 2, 1 of which the second is a master, the
      // second dof becomes node 5 and the other two share node 6.
      if (!opened) {
        ++last;
        opened = true;
      }
      emit(d, last);
    }
  }
  return last;
}

// One word of the range belongs to the dependent dof: pointers 1 and 4 give 4 - 1 - 1 = 2 masters.
int master_count(std::span<const std::int32_t> mpmceq, int q) {
  return mpmceq[q] - mpmceq[q - 1] - 1;
}

// Multiple minimum degree on the quotient graph whose initial elements are
// the finite elements. Every node is a variable until it is eliminated; then
// the same index is an element whose node list is the union of the elements
// it absorbed. Element ids in node lists: 1..NEL finite elements, NEL + v
// the element of eliminated node v.
class MinimumDegree {
 public:
  // Carves the work array into 2h words of list storage, three arrays of length nel and eight of
  // length ns, which is exactly the length SPRRNM demands. The scratch array is separate and needs
  // ns words.
  MinimumDegree(int ns, int nel, std::span<const std::int32_t> msica, const MsicaLayout& layout,
                std::span<std::int32_t> work, std::span<std::int32_t> scratch)
      : ns_(ns), nel_(nel), limit_(std::max(ns, nel) + 1) {
    const std::int64_t h = layout.node_elements - layout.element_nodes;
    capacity_ = 2 * h;
    std::int64_t at = 0;
    adj_ = view(work, at, capacity_);
    at += capacity_;
    for (IntView* a : {&fe_start_, &fe_len_, &fe_mark_}) {
      *a = view(work, at, nel);
      at += nel;
    }
    for (IntView* a : {&start_, &len_, &deg_, &next_, &prev_, &head_, &size_, &mark_}) {
      *a = view(work, at, ns);
      at += ns;
    }
    scratch_ = view(scratch, 0, ns);

    // Initial storage: the node lists of the finite elements, then the
    // element lists of the nodes.
    ConstView eptr(msica.data() + layout.element_pointers, nel + 1);
    ConstView enod(msica.data() + layout.element_nodes, h);
    ConstView nptr(msica.data() + layout.node_element_pointers, ns + 1);
    ConstView nel_list(msica.data() + layout.node_elements, h);
    std::int64_t pos = 1;
    for (int e = 1; e <= nel; ++e) {
      const int l = eptr(e + 1) - eptr(e);
      fe_start_(e) = l > 0 ? static_cast<int>(pos) : 0;
      fe_len_(e) = l;
      fe_mark_(e) = 0;
      for (int k = 0; k < l; ++k) adj_(pos++) = enod(eptr(e) + k);
    }
    for (int v = 1; v <= ns; ++v) {
      const int l = nptr(v + 1) - nptr(v);
      start_(v) = l > 0 ? static_cast<int>(pos) : 0;
      len_(v) = l;
      for (int k = 0; k < l; ++k) adj_(pos++) = nel_list(nptr(v) + k);
      size_(v) = 1;
      mark_(v) = 0;
      head_(v) = 0;
      next_(v) = 0;
      prev_(v) = 0;
    }
    // The element lists and the node lists hold h words each, so the storage starts full. New
    // lists must reuse freed space or wait for compact() to recover some.
    free_ = pos;
  }

  // order(k) = the node placed at position k. False on an internal
  // inconsistency.
  bool run(IntView order) {
    // A degree includes the node itself, so 1 means no neighbours and ns_ is the largest possible
    // value. That lets the degree index head_ directly.
    for (int v = 1; v <= ns_; ++v) deg_(v) = initial_degree(v);
    int pending = 0;
    // Nodes without neighbours first, in ascending order.
    for (int v = 1; v <= ns_; ++v) {
      if (deg_(v) == 1) {
        eliminate(v, pending);
      }
    }
    for (int v = 1; v <= ns_; ++v) {
      if (deg_(v) > 0) insert(v, deg_(v));
    }
    int mindeg = 1;
    while (numbered_ < ns_) {
      int d = mindeg;
      while (d <= ns_ && head_(d) == 0) ++d;
      // Nodes are still unnumbered but every degree list from mindeg up is empty, so the lists and
      // the count disagree.
      if (d > ns_) return false;
      pending = 0;
      // A whole batch of degree d is eliminated before any degree is recomputed. eliminate() takes
      // the neighbours of v out of the lists, so no two nodes of one batch are adjacent and the
      // degree of each is still correct when it is picked.
      while (head_(d) != 0) {
        const int v = head_(d);
        remove(v);
        if (!eliminate(v, pending)) return false;
      }
      // The lists below d are empty at this point, so the next search may start at d unless
      // update() finds a smaller degree and lowers it.
      mindeg = d;
      update(pending, mindeg);
    }
    return number(order);
  }

 private:
  bool variable(int v) const { return size_(v) > 0 && deg_(v) >= 0; }
  // An absorbed element has length -1. An element without nodes has length 0 and does not count as
  // absorbed.
  bool absorbed(int x) const { return x <= nel_ ? fe_len_(x) < 0 : len_(x - nel_) < 0; }

  int element_start(int x) const { return x <= nel_ ? fe_start_(x) : start_(x - nel_); }
  int element_length(int x) const { return x <= nel_ ? fe_len_(x) : len_(x - nel_); }

  // A fresh tag makes all earlier marks stale without clearing them. With ns = 5 and nel = 3 the
  // limit is 6: tags run from 1 to 5, then both mark arrays are zeroed and counting restarts at 1,
  // since 0 must stay the unmarked value. A tag is valid only until the next call.
  int new_tag() {
    if (++tag_ >= limit_) {
      for (int v = 1; v <= ns_; ++v) mark_(v) = 0;
      for (int e = 1; e <= nel_; ++e) fe_mark_(e) = 0;
      tag_ = 1;
    }
    return tag_;
  }

  void insert(int v, int d) {
    deg_(v) = d;
    prev_(v) = 0;
    next_(v) = head_(d);
    if (head_(d) != 0) prev_(head_(d)) = v;
    head_(d) = v;
  }

  void remove(int v) {
    // The list is found from deg_(v), so the degree must not be changed before v has been removed.
    const int d = deg_(v);
    if (prev_(v) != 0) {
      next_(prev_(v)) = next_(v);
    } else {
      head_(d) = next_(v);
    }
    if (next_(v) != 0) prev_(next_(v)) = prev_(v);
  }

  // Used before any elimination, when node lists name finite elements only and every node has size
  // 1. A node in elements {1,2,3} and {1,3,4} as node 1 gets degree 4, as node 3 is counted once.
  int initial_degree(int v) {
    const int t = new_tag();
    mark_(v) = t;
    int d = 1;
    for (int p = start_(v); p < start_(v) + len_(v); ++p) {
      const int e = adj_(p);
      for (int q = fe_start_(e); q < fe_start_(e) + fe_len_(e); ++q) {
        const int w = adj_(q);
        if (mark_(w) != t) {
          mark_(w) = t;
          ++d;
        }
      }
    }
    return d;
  }

  // 1 + the sizes of the other variables reachable through v's elements.
  int external_degree(int v) {
    // Nodes merged into v are left out, while a neighbour counts with all nodes merged into it:
    // neighbours of sizes 3 and 1 give 1 + 3 + 1 = 5.
    const int t = new_tag();
    mark_(v) = t;
    int d = 1;
    for (int p = start_(v); p < start_(v) + len_(v); ++p) {
      const int x = adj_(p);
      const int s = element_start(x);
      for (int q = s; q < s + element_length(x); ++q) {
        const int w = adj_(q);
        if (variable(w) && mark_(w) != t) {
          mark_(w) = t;
          d += size_(w);
        }
      }
    }
    return d;
  }

  // Eliminates v: its elements and v become one element; its neighbours
  // leave the degree lists and join the pending list; a neighbour left with
  // the new element only goes with v.
  bool eliminate(int v, int& pending) {
    // Stores the first position of v as a negative number, which also makes variable(v) false so
    // that v is not collected as its own neighbour. With 4 nodes numbered, deg_ becomes -5; if v
    // ends with size 3 it takes positions 5 to 7.
    deg_(v) = -(numbered_ + 1);
    const int t = new_tag();
    mark_(v) = t;
    int k = 0;
    // The largest list freed here (an absorbed element or v's own element
    // list) takes the new element when it is long enough.
    int reuse_start = start_(v);
    int reuse_length = len_(v);
    for (int p = start_(v); p < start_(v) + len_(v); ++p) {
      const int x = adj_(p);
      const int s = element_start(x);
      if (element_length(x) > reuse_length) {
        reuse_start = s;
        reuse_length = element_length(x);
      }
      for (int q = s; q < s + element_length(x); ++q) {
        const int w = adj_(q);
        if (variable(w) && mark_(w) != t) {
          mark_(w) = t;
          scratch_(++k) = w;
        }
      }
      // The old elements are marked before the neighbour lists are pruned below, since absorbed()
      // relies on this mark.
      if (x <= nel_) {
        fe_len_(x) = -1;
      } else {
        len_(x - nel_) = -1;
      }
    }
    len_(v) = 0;  // its variable list is free from here on
    start_(v) = 0;
    int kept = 0;
    for (int i = 1; i <= k; ++i) {
      const int w = scratch_(i);
      // A degree of 0 means pending, so a node reached by several eliminations of one batch is
      // queued once. It has to leave its degree list first, because the pending chain reuses
      // next_.
      if (deg_(w) > 0) {
        remove(w);
        deg_(w) = 0;
        next_(w) = pending;
        pending = w;
      }
      // Prunes the list in place. Each neighbour shares at least one element with v, and that
      // element has just been absorbed, so a slot is free for the new one: {2, 5, 7} with 2 and 5
      // absorbed becomes {7, nel_ + v}.
      const int s = start_(w);
      int q = s;
      for (int p = s; p < s + len_(w); ++p) {
        const int x = adj_(p);
        if (!absorbed(x)) adj_(q++) = x;
      }
      adj_(q++) = nel_ + v;
      len_(w) = q - s;
      // All neighbours of such a node lie in the new element, so it can be numbered right after v
      // without extra fill. Size 0 marks it as merged and start_ now holds the negated node it
      // went into. It may remain in the pending chain, where update() skips it.
      if (len_(w) == 1) {
        size_(v) += size_(w);
        size_(w) = 0;
        start_(w) = -v;
        len_(w) = 0;
      } else {
        scratch_(++kept) = w;
      }
    }
    if (kept > 0) {
      // The neighbours were gathered in scratch_ first, so overwriting an old list loses nothing.
      if (kept <= reuse_length) {
        start_(v) = reuse_start;
      } else {
        // The last word needed is free_ + kept - 1. Compaction may run here because len_(v) is 0
        // and the new list still sits in scratch_, so neither is disturbed.
        if (free_ + kept - 1 > capacity_) compact();
        if (free_ + kept - 1 > capacity_) return false;
        start_(v) = static_cast<int>(free_);
        free_ += kept;
      }
      for (int i = 1; i <= kept; ++i) adj_(start_(v) + i - 1) = scratch_(i);
      len_(v) = kept;
    }
    // This must follow the merging above, since size_(v) now includes the nodes that go with v.
    numbered_ += size_(v);
    return true;
  }

  // Merges the pending variables with equal element lists and puts every
  // remaining one back into the degree list of its new degree.
  void update(int pending, int& mindeg) {
    int k = 0;
    // The chain is copied out before anything else because insert() below overwrites next_.
    for (int w = pending; w != 0; w = next_(w)) {
      if (size_(w) > 0 && deg_(w) == 0) scratch_(++k) = w;
    }
    for (int i = 1; i <= k; ++i) {
      const int w = scratch_(i);
      // The hash is a plain sum, so the order of the elements in a list does not matter. It is
      // kept in prev_, which is unused while a node is outside the degree lists.
      std::uint32_t hash = 0;
      for (int p = start_(w); p < start_(w) + len_(w); ++p)
        hash += static_cast<std::uint32_t>(adj_(p));
      prev_(w) = static_cast<int>(hash & 0x7fffffffu);
    }
    std::int32_t* s = scratch_.data();
    // Sorting brings nodes with equal hash and length together, so the inner loop can stop at the
    // first difference. The node number breaks ties, which makes the lowest node the
    // representative and the result repeatable.
    std::sort(s, s + k, [this](int a, int b) {
      if (prev_(a) != prev_(b)) return prev_(a) < prev_(b);
      if (len_(a) != len_(b)) return len_(a) < len_(b);
      return a < b;
    });
    for (int i = 1; i <= k; ++i) {
      const int a = scratch_(i);
      if (size_(a) == 0) continue;
      int t = 0;
      for (int j = i + 1; j <= k; ++j) {
        const int b = scratch_(j);
        if (prev_(b) != prev_(a) || len_(b) != len_(a)) break;
        if (size_(b) == 0) continue;
        if (t == 0) {
          t = new_tag();
          for (int p = start_(a); p < start_(a) + len_(a); ++p) set_element_mark(adj_(p), t);
        }
        bool same = true;
        // Equal hashes can still come from different lists, so the elements are compared. Both
        // lists have the same length and name no element twice, so finding every element of b in a
        // proves them equal.
        for (int p = start_(b); p < start_(b) + len_(b) && same; ++p) {
          same = element_mark(adj_(p)) == t;
        }
        if (same) {
          size_(a) += size_(b);
          size_(b) = 0;
          start_(b) = -a;
          len_(b) = 0;
        }
      }
    }
    // Degrees are computed only after all merging, so that each merged group is counted once,
    // through the size of its representative.
    for (int i = 1; i <= k; ++i) {
      const int w = scratch_(i);
      if (size_(w) == 0) continue;
      const int d = external_degree(w);
      insert(w, d);
      mindeg = std::min(mindeg, d);
    }
  }

  // An eliminated node no longer needs its mark as a variable, so its mark_ slot serves the
  // element that replaced it.
  void set_element_mark(int x, int t) {
    if (x <= nel_) {
      fe_mark_(x) = t;
    } else {
      mark_(x - nel_) = t;
    }
  }
  int element_mark(int x) const { return x <= nel_ ? fe_mark_(x) : mark_(x - nel_); }

  // Moves every live list to the front of the storage. The first word of a
  // live list is parked in its owner's start field and replaced by the
  // owner's code (-v for node v, -(NSPAR + e) for element e), so one sweep
  // in storage order finds every list.
  void compact() {
    for (int v = 1; v <= ns_; ++v) {
      // Covers both uses of the arrays: the element list of a remaining node and the node list of
      // an eliminated one. Merged nodes have length 0 and absorbed elements -1, so neither is
      // moved.
      const bool live = len_(v) > 0 && (deg_(v) < 0 || size_(v) > 0);
      if (!live) continue;
      const int p = start_(v);
      start_(v) = adj_(p);
      adj_(p) = -v;
    }
    for (int e = 1; e <= nel_; ++e) {
      if (fe_len_(e) <= 0) continue;
      const int p = fe_start_(e);
      fe_start_(e) = adj_(p);
      adj_(p) = -(ns_ + e);
    }
    std::int64_t q = 1;
    for (std::int64_t p = 1; p < free_;) {
      const int code = adj_(p);
      // List entries are positive, so a non-negative word here belongs to a dead list and is
      // skipped. A negative one starts a live list: with ns_ = 10, -4 is node 4 and -13 is finite
      // element 3.
      if (code >= 0) {
        ++p;
        continue;
      }
      const int owner = -code;
      int l = 0;
      if (owner <= ns_) {
        l = len_(owner);
        adj_(q) = start_(owner);
        start_(owner) = static_cast<int>(q);
      } else {
        l = fe_len_(owner - ns_);
        adj_(q) = fe_start_(owner - ns_);
        fe_start_(owner - ns_) = static_cast<int>(q);
      }
      // q never passes p, so copying upwards does not overwrite words still to be read.
      for (int i = 1; i < l; ++i) adj_(q + i) = adj_(p + i);
      q += l;
      p += l;
    }
    // Words from here on may still hold old codes. They do no harm, as the sweep stops at free_
    // and eliminate() fills each word it claims before another compaction.
    free_ = q;
  }

  // Positions from the elimination numbers: each eliminated node first, the
  // nodes merged into it after it.
  bool number(IntView order) {
    for (int k = 1; k <= ns_; ++k) order(k) = 0;
    for (int v = 1; v <= ns_; ++v) {
      if (size_(v) > 0) {
        if (deg_(v) >= 0) return false;
        const int first = -deg_(v);
        order(first) = v;
        // next_ is no longer a list link; it now holds the next open position in the group of v.
        next_(v) = first + 1;
      }
    }
    for (int v = 1; v <= ns_; ++v) {
      if (size_(v) > 0) continue;
      // Follows the merge links to the eliminated node, the only one in the chain with a nonzero
      // size. The loop after it points the whole path straight at that node, which keeps later
      // walks short.
      int r = v;
      while (size_(r) == 0) r = -start_(r);
      for (int x = v; x != r;) {
        const int up = -start_(x);
        start_(x) = -r;
        x = up;
      }
      // Merged nodes follow in ascending order: if node 7 starts at position 5 and nodes 2 and 9
      // went into it, positions 5, 6 and 7 receive 7, 2 and 9. A position that is taken or beyond
      // ns_ means the sizes do not add up.
      const int k = next_(r)++;
      if (k > ns_ || order(k) != 0) return false;
      order(k) = v;
    }
    for (int k = 1; k <= ns_; ++k) {
      if (order(k) == 0) return false;
    }
    return true;
  }

  int ns_, nel_, limit_;
  int tag_ = 0;
  // Counts positions given out, including those of merged nodes, so the elimination ends when it
  // reaches ns_.
  int numbered_ = 0;
  std::int64_t capacity_ = 0, free_ = 1;
  IntView adj_;
  IntView fe_start_, fe_len_, fe_mark_;
  // deg_ is positive in a degree list, 0 while pending and negative once eliminated. size_ is the
  // number of nodes a variable stands for, 0 once merged; start_ is then the negated node it was
  // merged into instead of a storage index.
  IntView start_, len_, deg_, next_, prev_, head_, size_, mark_;
  IntView scratch_;
};

}  // namespace

// Offsets are zero-based. For nel = 2, ns = 3, h = 5 and neq = 6 the areas start at 0, 3, 7, 11,
// 17, 20 and 25, with the work area at 30 and the end at 33. Only the areas after the element
// lists depend on h, so replacing a bound on h by the exact count leaves the earlier ones in
// place.
MsicaLayout msica_layout(std::span<const std::int32_t> MSPAR) {
  const std::int64_t nel = MSPAR[mspar::kElements - 1];
  const std::int64_t ns = MSPAR[mspar::kSprNodes - 1];
  const std::int64_t h = MSPAR[mspar::kElementEntries - 1];
  const std::int64_t neq = MSPAR[mspar::kEquations - 1];
  MsicaLayout l;
  l.element_pointers = 0;
  l.node_element_pointers = nel + 1;
  l.node_dof_pointers = nel + ns + 2;
  l.dofs = nel + 2 * ns + 3;
  l.order = l.dofs + neq;
  l.element_nodes = l.order + ns;
  l.node_elements = l.element_nodes + h;
  l.work = l.node_elements + h;
  l.end = l.work + ns;
  return l;
}

void SPRSEQ(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MSC, int LPU, std::span<std::int32_t> MPAR,
            std::span<std::int32_t> MEQN, int& IERR) {
  const int nnodes = MPAR[0];
  const int ndof = MPAR[2];
  const int nceq = MPAR[6];
  // Errors are counted down from the value at entry, so the test near the end detects new ones
  // even when the caller passes a nonzero IERR. Constraint errors do not stop the loop; all
  // equations are checked and reported.
  const int entry = IERR;
  auto report = [&](int code, int i1, int i2, int i3) {
    --IERR;
    SPRERR(code, "SPRSEQ", i1, i2, i3, LPU, IERR);
  };
  auto report_dof = [&](int code, int dof, int extra) {
    int local = 0;
    int node = 0;
    locate_dof(MADOF, MNODEX, nnodes, dof, local, node);
    if (code == 1) {
      report(code, extra, local, node);
    } else {
      report(code, local, node, extra);
    }
  };

  const auto bad_status = [&](int dof, int status) { report_dof(1, dof, status); };
  if (!scan_dof_statuses(MSC, false, MPAR, MEQN, bad_status)) return;

  const auto ldf = static_cast<int>(MCEQDF.size());
  int without = 0;
  int with = 0;
  for (int i = 1; i <= nceq; ++i) {
    const int p = MPMCEQ[i - 1];
    const int masters = MPMCEQ[i] - p - 1;
    // A pointer outside MCEQDF is a corrupt pointer array like a negative count.
    if (masters < 0 || p < 1 || p > ldf || p + masters > ldf) {
      report(5, i, 0, 0);
      continue;
    }
    const int s = MCEQDF[p - 1];
    if (masters > kSparseMasterLimit) {
      report_dof(2, s, masters);
    } else if (s < 1 || s > ndof) {
      report(3, s, 0, 0);
    } else if (MSC[s - 1] != 0) {
      report_dof(4, s, 0);
    } else {
      // The negative equation index is how SPSPRP and SPRSA1 later find the constraint of a
      // dependent dof.
      MEQN[s - 1] = -i;
      if (masters == 0) {
        ++without;
      } else {
        ++with;
        for (int k = 1; k <= masters; ++k) {
          const int md = MCEQDF[p + k - 1];
          // Dependent dofs have status 0, so this also rejects a master that is itself dependent.
          // Constraints therefore never chain, and one level of expansion is enough in the later
          // passes.
          if (md < 1 || md > ndof || MSC[md - 1] < 1) report_dof(6, s, 0);
        }
      }
    }
  }
  if (IERR < entry) return;
  MPAR[15] = nceq > 0 ? MPMCEQ[nceq] - 1 : 0;
  MPAR[8] = without;
  MPAR[9] = with;
  number_in_dof_order(MSC, MPAR, MEQN);
}

void SPSPRP(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
            std::span<const std::int32_t> MSC, int LPU, std::span<std::int32_t> MPAR,
            std::span<std::int32_t> MSPAR, std::span<std::int32_t> MEQN,
            std::span<std::int32_t> IWORK, int& IERR) {
  IERR = 0;
  const int nnodes = MPAR[0];
  const int nel = MPAR[1];
  const int ndof = MPAR[2];
  const int nceq = MPAR[6];
  // The last pointer must be one past the last dof, since the loops below take each node's dof
  // range from these pointers.
  if (MADOF[nnodes] != ndof + 1) {
    IERR = -1;
    SPRERR(7, "SPSPRP", MADOF[nnodes] - 1, 0, 0, LPU, IERR);
    return;
  }
  MPAR[14] = MPMNPC[nel] - 1;
  SPRSEQ(MADOF, MNODEX, MPMCEQ, MCEQDF, MSC, LPU, MPAR, MEQN, IERR);
  if (IERR < 0) {
    MSPAR[0] = -1;
    return;
  }
  if (static_cast<std::int64_t>(IWORK.size()) < 3LL * ndof) {
    MSPAR[0] = -1;
    IERR = -2;
    SPRERR(34, "SPSPRP", 0, 0, 0, LPU, IERR);
    return;
  }
  std::fill_n(MSPAR.begin(), kMsparLength, 0);
  // IWORK is split in three: how often each dof is a master, the SPR node of each dof (0 for
  // none), and the last element that touched each SPR node.
  const auto masters = IWORK.subspan(0, ndof);
  const auto dof_spr = IWORK.subspan(ndof, ndof);
  const auto marker = IWORK.subspan(2 * static_cast<std::size_t>(ndof), ndof);
  count_master_roles(MPMCEQ, MCEQDF, nceq, ndof, masters);
  std::fill(dof_spr.begin(), dof_spr.end(), 0);
  int nspar = 0;
  for (int n = 1; n <= nnodes; ++n) {
    nspar =
        number_spr_nodes(MADOF, MSC, masters, n, nspar, [&](int d, int s) { dof_spr[d - 1] = s; });
  }

  std::int64_t h = 0;
  if (MPAR[9] == 0) {
    // The SPR nodes of one model node have consecutive numbers.
    for (int e = 1; e <= nel; ++e) {
      for (int p = MPMNPC[e - 1]; p < MPMNPC[e]; ++p) {
        const int n = MELNOD[p - 1];
        int low = nspar + 1, high = 0;
        for (int d = MADOF[n - 1]; d < MADOF[n]; ++d) {
          const int s = dof_spr[d - 1];
          if (s > 0) {
            low = std::min(low, s);
            high = std::max(high, s);
          }
        }
        // No duplicates are looked for here, so h is an upper bound if an element lists a node
        // twice. Numbers 4, 4 and 5 on one model node give 5 - 4 + 1 = 2 entries.
        if (high > 0) h += high - low + 1;
      }
    }
  } else {
    std::fill_n(marker.begin(), nspar, 0);
    // Element numbers start at 1, so a marker of 0 means untouched. Markers are needed in this
    // branch because several dependent dofs of an element can lead to the same master.
    auto add = [&](int s, int e) {
      if (s > 0 && marker[s - 1] != e) {
        marker[s - 1] = e;
        ++h;
      }
    };
    for (int e = 1; e <= nel; ++e) {
      for (int p = MPMNPC[e - 1]; p < MPMNPC[e]; ++p) {
        const int n = MELNOD[p - 1];
        for (int d = MADOF[n - 1]; d < MADOF[n]; ++d) {
          add(dof_spr[d - 1], e);
          const int q = -MEQN[d - 1];
          if (q > 0 && master_count(MPMCEQ, q) > 0) {
            for (int m = MPMCEQ[q - 1] + 1; m < MPMCEQ[q]; ++m) add(dof_spr[MCEQDF[m - 1] - 1], e);
          }
        }
      }
    }
  }
  const int neq = MPAR[10];
  MSPAR[mspar::kElements - 1] = nel;
  MSPAR[mspar::kSprNodes - 1] = nspar;
  MSPAR[mspar::kElementEntries - 1] = static_cast<int>(h);
  MSPAR[mspar::kEquations - 1] = neq;
  // The same length as the end offset of msica_layout, summed in 64 bits before it is narrowed: 2
  // + 12 + 10 + 6 + 3 = 33 for nel = 2, nspar = 3, h = 5, neq = 6.
  MSPAR[mspar::kMsicaRequest - 1] = static_cast<int>(nel + 4LL * nspar + 2 * h + neq + 3);
  MSPAR[mspar::kTreeRoom - 1] = 6 * nspar + nel + 6;
}

// Fills the lists whose sizes SPSPRP has set and prints no message. IERR is -1 when the number of
// SPR nodes differs from MSPAR, -2 when there are more free dofs than equations and -3 when the
// element lists outgrow their bound; SPRSAS turns these into reports.
void SPRSA1(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> IWORK, int& NENT, int& MAXNOD, int& IERR) {
  IERR = 0;
  NENT = 0;
  MAXNOD = 0;
  const int nnodes = MPAR[0];
  const int nel = MPAR[1];
  const int ndof = MPAR[2];
  const int nceq = MPAR[6];
  const int nspar = MSPAR[mspar::kSprNodes - 1];
  const int bound = MSPAR[mspar::kElementEntries - 1];
  const int neq = MSPAR[mspar::kEquations - 1];
  const MsicaLayout l = msica_layout(MSPAR);
  const IntView eptr = view(MSICA, l.element_pointers, nel + 1);
  const IntView dptr = view(MSICA, l.node_dof_pointers, nspar + 1);
  const IntView dofs = view(MSICA, l.dofs, neq);
  const IntView order = view(MSICA, l.order, nspar);
  const IntView enodes = view(MSICA, l.element_nodes, bound);

  const auto masters = IWORK.subspan(0, ndof);
  const auto dof_spr = IWORK.subspan(ndof, ndof);
  const auto marker = IWORK.subspan(2 * static_cast<std::size_t>(ndof), ndof);
  count_master_roles(MPMCEQ, MCEQDF, nceq, ndof, masters);
  std::fill(dof_spr.begin(), dof_spr.end(), 0);
  // Dependent dofs with masters get -1, so the element loop can tell them from fixed dofs, which
  // stay 0. The numbering below does not overwrite the mark because it visits free dofs only.
  for (int d = 1; d <= ndof; ++d) {
    const int q = -MEQN[d - 1];
    if (q > 0 && master_count(MPMCEQ, q) > 0) dof_spr[d - 1] = -1;
  }

  int ns = 0;
  int listed = 0;
  for (int n = 1; n <= nnodes && IERR == 0; ++n) {
    // ns is passed by value, so raising it inside the callback does not disturb the numbering in
    // progress. The numbering cannot be stopped from the callback either, hence the early return
    // once an error is set.
    number_spr_nodes(MADOF, MSC, masters, n, ns, [&](int d, int s) {
      if (IERR != 0) return;
      if (s > ns) {
        if (s > nspar) {
          IERR = -1;
          return;
        }
        ns = s;
        dptr(s) = listed + 1;
      }
      if (listed >= neq) {
        IERR = -2;
        return;
      }
      dofs(++listed) = d;
      dof_spr[d - 1] = s;
    });
  }
  if (IERR != 0) return;
  if (ns != nspar) {
    IERR = -1;
    return;
  }
  dptr(nspar + 1) = listed + 1;

  std::fill_n(marker.begin(), nspar, 0);
  int entries = 0;
  eptr(1) = 1;
  for (int e = 1; e <= nel; ++e) {
    int count = 0;
    auto add = [&](int s) {
      // Skips dofs without an SPR node and nodes this element already has, which is why no node
      // appears twice in an element's list.
      if (s <= 0 || marker[s - 1] == e) return;
      marker[s - 1] = e;
      if (entries >= bound) {
        IERR = -3;
        return;
      }
      enodes(++entries) = s;
      ++count;
    };
    for (int p = MPMNPC[e - 1]; p < MPMNPC[e] && IERR == 0; ++p) {
      const int n = MELNOD[p - 1];
      for (int d = MADOF[n - 1]; d < MADOF[n]; ++d) {
        const int s = dof_spr[d - 1];
        if (s > 0) {
          add(s);
        } else if (s == -1) {
          // The element acts on the masters in place of the dependent dof, so their nodes join its
          // list.
          const int q = -MEQN[d - 1];
          for (int m = MPMCEQ[q - 1] + 1; m < MPMCEQ[q]; ++m) add(dof_spr[MCEQDF[m - 1] - 1]);
        }
      }
    }
    if (IERR != 0) return;
    eptr(e + 1) = entries + 1;
    MAXNOD = std::max(MAXNOD, count);
  }
  // The identity is a valid order in itself; SPRRNM replaces it.
  for (int k = 1; k <= nspar; ++k) order(k) = k;
  NENT = entries;
}

void SPRSAS(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MEQN,
            std::span<std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> IWORK, int LPU, int& IERR) {
  IERR = 0;
  // The model must still have the element and equation counts for which SPSPRP computed the sizes.
  if (MPAR[1] != MSPAR[mspar::kElements - 1] || MPAR[10] != MSPAR[mspar::kEquations - 1]) {
    MSPAR[0] = -1;
    IERR = -4;
    SPRERR(21, "SPRSAS", 0, 0, 0, LPU, IERR);
    return;
  }
  const int nel = MPAR[1];
  const int ndof = MPAR[2];
  const int nspar = MSPAR[mspar::kSprNodes - 1];
  const int neq = MSPAR[mspar::kEquations - 1];
  if (static_cast<std::int64_t>(IWORK.size()) < 3LL * ndof) {
    MSPAR[0] = -1;
    IERR = -2;
    SPRERR(34, "SPRSAS", 0, 0, 0, LPU, IERR);
    return;
  }
  // Areas 1 to 6 are written here; areas 7 and 8 follow the element lists.
  const MsicaLayout l = msica_layout(MSPAR);
  if (static_cast<std::int64_t>(MSICA.size()) < l.node_elements) {
    MSPAR[0] = -1;
    IERR = -3;
    SPRERR(32, "SPRSAS", 0, 0, 0, LPU, IERR);
    return;
  }
  int nent = 0;
  int maxnod = 0;
  SPRSA1(MPAR, MPMNPC, MELNOD, MADOF, MSC, MPMCEQ, MCEQDF, MEQN, MSPAR, MSICA, IWORK, nent, maxnod,
         IERR);
  if (IERR != 0) {
    MSPAR[0] = -1;
    SPRERR(IERR == -1 ? 22 : 32, "SPRSAS", 0, 0, 0, LPU, IERR);
    return;
  }
  MSPAR[0] = 1;
  MSPAR[1] = 0;
  MSPAR[2] = 0;
  MSPAR[3] = 0;
  // Replaces the upper bound by the exact count. From here on msica_layout places the node element
  // lists directly after the entries actually stored.
  MSPAR[mspar::kElementEntries - 1] = nent;
  MSPAR[mspar::kMaxElementNodes - 1] = maxnod;
  MSPAR[mspar::kMsicaLength - 1] = 4 * nspar + 2 * nent + nel + neq + 3;
  // Equals the 2h + 3 nel + 8 ns words that SPRRNM checks for, so a caller can size IWORK from it.
  MSPAR[mspar::kOrderWork - 1] = 2 * (nent + 4 * nspar) + 3 * nel;
  MSPAR[mspar::kTreeWork - 1] = std::max(nspar, nel) + 8 * nspar + 1;
}

// Inverts the element lists by a counting sort. Counts are stored one place ahead so that the
// running sum turns them into start positions: elements {1,2} and {2,3} give counts 0, 1, 2, 1,
// then pointers 1, 2, 4, 5 and element lists 1 | 1, 2 | 2. Elements are visited in order, so each
// node's list is ascending.
void spr_node_elements(std::span<const std::int32_t> MSPAR, std::span<std::int32_t> MSICA) {
  const int nel = MSPAR[mspar::kElements - 1];
  const int ns = MSPAR[mspar::kSprNodes - 1];
  const int h = MSPAR[mspar::kElementEntries - 1];
  const MsicaLayout l = msica_layout(MSPAR);
  const IntView eptr = view(MSICA, l.element_pointers, nel + 1);
  const IntView enodes = view(MSICA, l.element_nodes, h);
  const IntView nptr = view(MSICA, l.node_element_pointers, ns + 1);
  const IntView nelems = view(MSICA, l.node_elements, h);
  const IntView cursor = view(MSICA, l.work, ns);
  for (int s = 1; s <= ns + 1; ++s) nptr(s) = 0;
  for (int p = 1; p < eptr(nel + 1); ++p) ++nptr(enodes(p) + 1);
  nptr(1) = 1;
  for (int s = 2; s <= ns + 1; ++s) nptr(s) += nptr(s - 1);
  for (int s = 1; s <= ns; ++s) cursor(s) = nptr(s);
  for (int e = 1; e <= nel; ++e) {
    for (int p = eptr(e); p < eptr(e + 1); ++p) nelems(cursor(enodes(p))++) = e;
  }
}

void SPRRNM(std::span<std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> IWORK, int LPU, int& IERR) {
  if (!spr_phase_start(MSPAR, 2, "SPRRNM", LPU, IERR)) return;
  const int nel = MSPAR[mspar::kElements - 1];
  const int ns = MSPAR[mspar::kSprNodes - 1];
  const std::int64_t h = MSPAR[mspar::kElementEntries - 1];
  const MsicaLayout l = msica_layout(MSPAR);
  const std::int64_t needed = 2 * h + 3LL * nel + 8LL * ns;
  // Both arrays are checked before anything is written, because neither the inversion nor the
  // ordering checks their lengths.
  if (static_cast<std::int64_t>(MSICA.size()) < l.end ||
      static_cast<std::int64_t>(IWORK.size()) < needed) {
    MSPAR[0] = -2;
    IERR = -2;
    SPRERR(34, "SPRRNM", 0, 0, 0, LPU, IERR);
    return;
  }
  spr_node_elements(MSPAR, MSICA);
  // The scratch array is the same work area that spr_node_elements used for its cursors, which are
  // no longer needed. The constructor copies the lists into IWORK, so the ones in MSICA stay
  // intact.
  MinimumDegree mmd(ns, nel, MSICA, l, IWORK, MSICA.subspan(l.work, ns));
  // On failure the order area may be partly overwritten; the negative MSPAR(1) records that this
  // phase did not complete.
  if (!mmd.run(view(MSICA, l.order, ns))) {
    MSPAR[0] = -2;
    IERR = -3;
    SPRERR(23, "SPRRNM", 0, 0, 0, LPU, IERR);
  }
}

}  // namespace tendra
