/*
 * Performs the symbolic analysis of the sparse solver, working out the tree, sizes, row structure
 * and factor addresses before any numerical work. SPRTRS drives a SupernodalTree through the
 * elimination tree, postorder, column counts, supernodes and stack-saving child order, writes the
 * result to MTREES and gives MEQN its new numbers. SPRSMB then builds the sorted row list of the
 * supernodes in MSIFA from their children and elements, and SPRDG1 turns those addresses into
 * diagonal positions. The phases share MSPAR, which carries counts, area lengths and the phase
 * word, so they must run in that order; spr_equation_maps needs the results of SPRTRS.
 */
#include "linalg/sparse_symbolic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/one_based.h"
#include "linalg/sparse_assembly.h"
#include "linalg/sparse_control.h"
#include "linalg/sparse_setup.h"

namespace tendra {

namespace {

using IntView = f1view<std::int32_t>;
using ConstView = f1view<const std::int32_t>;

// Sizes are summed in 64 bits and compared with this limit before they are narrowed to the 32-bit
// words of MSPAR and MTREES.
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The offset counts from 0 but the resulting view is indexed from 1, so view(s, 0, n)(1) is s[0].
// The span's length is not consulted here; callers check sizes first.
IntView view(std::span<std::int32_t> s, std::int64_t first, std::int64_t count) {
  return IntView(s.data() + first, count);
}
ConstView cview(std::span<const std::int32_t> s, std::int64_t first, std::int64_t count) {
  return ConstView(s.data() + first, count);
}

// Number of entries in a packed triangle of order n, diagonal included: n = 4 gives 10.
std::int64_t triangle(std::int64_t n) {
  return n * (n + 1) / 2;
}

// Elimination tree, column counts and supernodes of the SPR nodes in the
// order held in MSICA, in the work arrays of SPRTRS. Positions (1..NSPAR)
// number the nodes in that order.
class SupernodalTree {
 public:
  // Lays views over the callers' arrays and copies nothing, so reordering through perm_ changes
  // MSICA directly. SPRTRS checks the lengths of MSICA, IWORK and MTREES before constructing the
  // object.
  SupernodalTree(std::span<std::int32_t> mspar, std::span<std::int32_t> msica,
                 std::span<std::int32_t> mtrees, std::span<std::int32_t> iwork)
      : nel_(mspar[mspar::kElements - 1]), ns_(mspar[mspar::kSprNodes - 1]), mtrees_(mtrees) {
    const MsicaLayout l = msica_layout(mspar);
    const int h = mspar[mspar::kElementEntries - 1];
    const int neq = mspar[mspar::kEquations - 1];
    eptr_ = view(msica, l.element_pointers, nel_ + 1);
    enodes_ = view(msica, l.element_nodes, h);
    nptr_ = view(msica, l.node_element_pointers, ns_ + 1);
    nelems_ = view(msica, l.node_elements, h);
    dptr_ = view(msica, l.node_dof_pointers, ns_ + 1);
    dofs_ = view(msica, l.dofs, neq);
    perm_ = view(msica, l.order, ns_);
    spare_ = view(msica, l.work, ns_);
    std::int64_t at = 0;
    // Eight parts of NSPAR words, followed by ef_, which is also indexed by element and so needs
    // the larger of the two counts. This must agree with the work length that SPRTRS demands.
    for (IntView* a : {&inv_, &par_, &anc_, &wa_, &wb_, &wc_, &cc_, &cce_}) {
      *a = view(iwork, at, ns_);
      at += ns_;
    }
    ef_ = view(iwork, at, std::max(ns_, nel_));
  }

  int nsuper() const { return nsuper_; }
  // Number of equations of the SPR node at a position, as the difference of its dof pointers.
  int weight(int pos) const { return dptr_(perm_(pos) + 1) - dptr_(perm_(pos)); }

  // Positions of the nodes in the current order and the first position of
  // each element (NSPAR + 1 for an element without SPR nodes).
  void positions() {
    for (int k = 1; k <= ns_; ++k) inv_(perm_(k)) = k;
    for (int e = 1; e <= nel_; ++e) {
      // The value NSPAR + 1 matches no position, so an element without SPR nodes is skipped both
      // by the tree climb and by the grouping of elements.
      int first = ns_ + 1;
      for (int p = eptr_(e); p < eptr_(e + 1); ++p) first = std::min(first, inv_(enodes_(p)));
      ef_(e) = first;
    }
  }

  // Parent of every position by Liu's algorithm with path compression. Every
  // earlier node of an element lies in the subtree of its first node, so one
  // climb per element suffices.
  void elimination_tree() {
    // Refreshes inv_ and ef_, which are stale if the order has changed or if plan_stack_order has
    // used inv_ for its peaks.
    positions();
    for (int k = 1; k <= ns_; ++k) {
      par_(k) = 0;
      anc_(k) = 0;
      const int node = perm_(k);
      for (int p = nptr_(node); p < nptr_(node + 1); ++p) {
        int r = ef_(nelems_(p));
        if (r >= k) continue;
        // The climb redirects the ancestors it passes to k, which shortens later climbs. With
        // elements {1,3}, {2,3} and {1,4}, k = 3 becomes the parent of 1 and 2; at k = 4 the climb
        // starts at 1, moves to 3, finds no ancestor there and makes 4 the parent of 3.
        while (anc_(r) != 0 && anc_(r) != k) {
          const int up = anc_(r);
          anc_(r) = k;
          r = up;
        }
        if (anc_(r) == 0) {
          anc_(r) = k;
          par_(r) = k;
        }
      }
    }
  }

  // Reorders the nodes into a postorder of the tree (children in ascending
  // order, roots in ascending order) and relabels the parents.
  void postorder() {
    const IntView son = wa_, brother = wb_, stack = wc_, post = anc_;
    for (int k = 1; k <= ns_; ++k) son(k) = 0;
    // Each child is pushed on the front of its parent's list, so going through k downwards leaves
    // the lists in ascending order.
    for (int k = ns_; k >= 1; --k) {
      if (par_(k) != 0) {
        brother(k) = son(par_(k));
        son(par_(k)) = k;
      }
    }
    int t = 0;
    for (int root = 1; root <= ns_; ++root) {
      if (par_(root) != 0) continue;
      int top = 0;
      stack(++top) = root;
      while (top > 0) {
        const int v = stack(top);
        const int child = son(v);
        if (child != 0) {
          // Taking the child off the list as it is visited lets the loop resume at the next
          // brother when v is on top of the stack again. A node is numbered once its list is
          // empty, hence after its children.
          son(v) = brother(child);
          stack(++top) = child;
        } else {
          --top;
          post(++t) = v;
        }
      }
    }
    // The stack and brother lists are finished with, so their storage is reused. post stays in
    // anc_ and must survive until the relabelling below is done.
    const IntView ipost = wc_, newpar = wb_;
    for (int k = 1; k <= ns_; ++k) ipost(post(k)) = k;
    for (int k = 1; k <= ns_; ++k) {
      // perm_ and par_ are read at scattered positions here, so the new values are collected aside
      // and copied back afterwards; writing in place would overwrite entries still to be read.
      spare_(k) = perm_(post(k));
      newpar(k) = par_(post(k)) != 0 ? ipost(par_(post(k))) : 0;
    }
    for (int k = 1; k <= ns_; ++k) {
      perm_(k) = spare_(k);
      par_(k) = newpar(k);
    }
    // The element first positions refer to the old numbering until this call, and column_counts
    // selects elements by them.
    positions();
  }

  // Column counts of the postordered tree in SPR nodes (cc) and in equations
  // (cce) by the method of Gilbert, Ng and Peyton. The rows below column j of
  // the element structure are, per element whose first node is j, its other
  // nodes: that star has the same filled graph as the element's clique.
  void column_counts() {
    // first(j) is the lowest position in the subtree of j, maxfirst(i) the largest first value
    // already seen for row i, and prevleaf(i) the last leaf found in the row subtree of i. anc_
    // becomes a union-find forest in which each node starts as its own root.
    const IntView first = wa_, maxfirst = wb_, prevleaf = wc_;
    for (int k = 1; k <= ns_; ++k) {
      first(k) = 0;
      maxfirst(k) = 0;
      prevleaf(k) = 0;
      anc_(k) = k;
    }
    for (int k = 1; k <= ns_; ++k) {
      // In a postorder the descendants come first, so a position whose first value is still 0 has
      // no children. The walk below stops at an ancestor already marked, which keeps the total
      // work linear.
      const bool leaf = first(k) == 0;
      cc_(k) = leaf ? 1 : 0;
      cce_(k) = leaf ? weight(k) : 0;
      for (int j = k; j != 0 && first(j) == 0; j = par_(j)) first(j) = k;
    }
    for (int j = 1; j <= ns_; ++j) {
      if (par_(j) != 0) {
        // Row j ends at column j, so its contribution is taken off at the parent. The counts hold
        // such differences for now; the last loop sums them up the tree.
        cc_(par_(j)) -= 1;
        cce_(par_(j)) -= weight(j);
      }
      const int node = perm_(j);
      for (int p = nptr_(node); p < nptr_(node + 1); ++p) {
        const int e = nelems_(p);
        // An element is handled once, at its first position. Its other nodes then supply the rows
        // below j.
        if (ef_(e) != j) continue;
        for (int q = eptr_(e); q < eptr_(e + 1); ++q) {
          const int i = inv_(enodes_(q));
          // Column j is a new leaf of the row subtree of i if its own subtree begins after
          // everything seen so far for row i. Otherwise an earlier leaf already accounts for the
          // path through j.
          if (i <= j || first(j) <= maxfirst(i)) continue;
          maxfirst(i) = first(j);
          const int jprev = prevleaf(i);
          prevleaf(i) = j;
          const int wi = weight(i);
          cc_(j) += 1;
          cce_(j) += wi;
          if (jprev != 0) {
            // The root found is the lowest common ancestor of the previous leaf and j, because
            // nodes before j are already linked to their parents while j and later ones are not.
            // The two paths meet there and would count row i twice from that point up, so one
            // contribution is removed.
            int r = jprev;
            while (r != anc_(r)) r = anc_(r);
            for (int s = jprev; s != r;) {
              const int up = anc_(s);
              anc_(s) = r;
              s = up;
            }
            cc_(r) -= 1;
            cce_(r) -= wi;
          }
        }
      }
      // Linking must wait until the rows of j are done, since the ancestor search relies on j
      // still being a root.
      if (par_(j) != 0) anc_(j) = par_(j);
    }
    // Children precede parents, so one ascending sweep turns the differences into full counts.
    for (int j = 1; j <= ns_; ++j) {
      if (par_(j) != 0) {
        cc_(par_(j)) += cc_(j);
        cce_(par_(j)) += cce_(j);
      }
    }
  }

  // Fundamental supernodes, with their first columns, row pointers and
  // children written to the first four parts of MTREES. False when a count
  // is inconsistent or too large.
  bool supernodes() {
    const IntView nchild = wa_, snode = wb_, sfirst = wc_;
    for (int j = 1; j <= ns_; ++j) nchild(j) = 0;
    for (int j = 1; j <= ns_; ++j) {
      if (par_(j) != 0) ++nchild(par_(j));
    }
    nsuper_ = 0;
    for (int j = 1; j <= ns_; ++j) {
      // Position j extends the current supernode if it is the sole child's parent and its column
      // is the previous one less the diagonal. For parents 3, 3, 4, 0 and counts 3, 3, 2, 1 the
      // supernodes are {1}, {2} and {3, 4}: position 3 has two children and starts afresh, while 4
      // joins it.
      const bool joins = j > 1 && par_(j - 1) == j && nchild(j) == 1 && cc_(j) == cc_(j - 1) - 1;
      if (!joins) sfirst(++nsuper_) = j;
      snode(j) = nsuper_;
    }
    // The first four parts lie at places that do not depend on the number of groups, so 0 can
    // stand in until groups() has counted them.
    const MtreesLayout l = mtrees_layout(nsuper_, 0);
    a1_ = view(mtrees_, l.first_columns, nsuper_ + 1);
    a2_ = view(mtrees_, l.child_pointers, nsuper_ + 1);
    a3_ = view(mtrees_, l.children, nsuper_ + 1);
    a4_ = view(mtrees_, l.row_pointers, nsuper_ + 1);
    std::int64_t col = 1;
    std::int64_t row = 1;
    for (int s = 1; s <= nsuper_; ++s) {
      a1_(s) = static_cast<int>(col);
      a4_(s) = static_cast<int>(row);
      int c = 0;
      for (int j = sfirst(s); j <= last(s); ++j) c += weight(j);
      // The front has as many rows as the first column has equations. These include the
      // supernode's own c columns, so a smaller count means the tree and the counts disagree.
      const int r = cce_(sfirst(s));
      if (r < c) return false;
      col += c;
      row += r;
      // The 64-bit sum is tested before the next pass or the closing pointer narrows it. As r is
      // at least c, col cannot pass row and needs no test of its own.
      if (row > kIntMax) return false;
    }
    a1_(nsuper_ + 1) = static_cast<int>(col);
    a4_(nsuper_ + 1) = static_cast<int>(row);
    // Children lists in ascending order; the counts go to a2 first.
    for (int s = 1; s <= nsuper_ + 1; ++s) a2_(s) = 0;
    for (int s = 1; s <= nsuper_; ++s) {
      const int p = parent(s);
      // Counts are stored one place up so that the running sum from a2(1) = 1 yields list starts:
      // child counts 0, 0, 2 give pointers 1, 1, 1, 3.
      if (p != 0) ++a2_(p + 1);
    }
    a2_(1) = 1;
    for (int s = 2; s <= nsuper_ + 1; ++s) a2_(s) += a2_(s - 1);
    const IntView cursor = wa_;
    for (int s = 1; s <= nsuper_; ++s) cursor(s) = a2_(s);
    for (int s = 1; s <= nsuper_; ++s) {
      const int p = parent(s);
      if (p != 0) a3_(cursor(p)++) = s;
    }
    return true;
  }

  // Like last() and parent(), this reads wb_ or wc_ as supernodes() left them, so it is valid
  // until postorder() or column_counts() takes those arrays back as work space.
  int first_position(int s) const { return wc_(s); }
  int last(int s) const { return s < nsuper_ ? wc_(s + 1) - 1 : ns_; }
  int parent(int s) const {
    // The last position of a supernode is the one whose parent lies outside it; 0 marks a root.
    const int p = par_(last(s));
    return p != 0 ? wb_(p) : 0;
  }
  int columns(int s) const { return a1_(s + 1) - a1_(s); }
  int rows(int s) const { return a4_(s + 1) - a4_(s); }
  std::int64_t front(int s) const { return triangle(rows(s)); }
  // Size of the triangle passed to the parent once the supernode's own columns are eliminated.
  // With 5 rows and 2 columns it is triangle(3) = 6.
  std::int64_t update(int s) const { return triangle(rows(s) - columns(s)); }

  // Orders each supernode's children by decreasing peak - update (stable)
  // and rewrites the node order as the postorder that visits the children
  // in that order; `changed` tells whether that order differs from the
  // current one. False on an inconsistent tree or a peak beyond the integer
  // range.
  bool plan_stack_order(bool& changed) {
    // peak(s) is the most stack space needed while the subtree of s is processed. It takes over
    // inv_, so positions() must run before inv_ is used as a position map again.
    const IntView peak = inv_;
    for (int s = 1; s <= nsuper_; ++s) {
      const int b = a2_(s);
      const int e = a2_(s + 1);
      auto key = [&](int k) { return static_cast<std::int64_t>(peak(k)) - update(k); };
      // Insertion sort; the strict comparison keeps equal keys in their present order. For child A
      // with peak 10 and update 6 and child B with peak 9 and update 1, the keys are 4 and 8, so B
      // goes first: the peak is max(9, 1 + 10) = 11 instead of max(10, 6 + 9) = 15.
      for (int i = b + 1; i < e; ++i) {
        const int k = a3_(i);
        int j = i - 1;
        while (j >= b && key(a3_(j)) < key(k)) {
          a3_(j + 1) = a3_(j);
          --j;
        }
        a3_(j + 1) = k;
      }
      std::int64_t below = 0;
      std::int64_t pk = 0;
      for (int i = b; i < e; ++i) {
        pk = std::max(pk, below + peak(a3_(i)));
        below += update(a3_(i));
      }
      // The front is counted on top of the children's updates because these are still on the stack
      // while it is assembled.
      pk = std::max(pk, below + front(s));
      if (pk > kIntMax) return false;
      peak(s) = static_cast<int>(pk);
    }
    // Postorder over the supernodes, roots ascending.
    // par_, wb_ and wc_ still describe the supernodes; cc_ is free.
    const IntView stack = cc_, cursor = anc_;
    std::int64_t placed = 0;
    int visited = 0;
    for (int root = 1; root <= nsuper_; ++root) {
      if (parent(root) != 0) continue;
      int top = 0;
      stack(++top) = root;
      cursor(root) = a2_(root);
      while (top > 0) {
        const int v = stack(top);
        if (cursor(v) < a2_(v + 1)) {
          const int child = a3_(cursor(v)++);
          // This test and the one on placed keep an inconsistent tree from writing past the work
          // arrays; the totals checked after the loop catch nodes that were left out.
          if (top >= nsuper_) return false;
          stack(++top) = child;
          cursor(child) = a2_(child);
        } else {
          --top;
          ++visited;
          for (int j = first_position(v); j <= last(v); ++j) {
            if (placed >= ns_) return false;
            spare_(++placed) = perm_(j);
          }
        }
      }
    }
    if (visited != nsuper_ || placed != ns_) return false;
    // If the order differs, the parents, supernodes and pointers still describe the old positions
    // and must be rebuilt by the caller.
    changed = false;
    for (int k = 1; k <= ns_; ++k) {
      changed = changed || perm_(k) != spare_(k);
      perm_(k) = spare_(k);
    }
    return true;
  }

  // Element-assembly groups: each element goes to the supernode of its first
  // node in the order. Writes the group and element parts of MTREES.
  struct Groups {
    int count = 0, placed = 0, max_equations = 0;
    std::int64_t fronts = 0;
    double element_entries = 0.0;
  };
  Groups groups() {
    Groups g;
    // The parents and peaks are no longer needed, so their storage holds the group data. parent()
    // is therefore unusable from here on, while rows() and columns() still work through MTREES.
    const IntView gstart = inv_, gsuper = par_;
    // The elements go behind room for the largest possible group arrays and
    // move down once the number of groups is known.
    const MtreesLayout room = mtrees_layout(nsuper_, nsuper_);
    for (int s = 1; s <= nsuper_; ++s) {
      bool opened = false;
      for (int j = first_position(s); j <= last(s); ++j) {
        const int node = perm_(j);
        for (int p = nptr_(node); p < nptr_(node + 1); ++p) {
          const int e = nelems_(p);
          if (ef_(e) != j) continue;
          // A group is opened at the first element found, so supernodes without elements get none
          // and the count cannot exceed the number of supernodes. Groups come out in ascending
          // supernode order, which SPRSMB relies on.
          if (!opened) {
            opened = true;
            ++g.count;
            gstart(g.count) = g.placed + 1;
            gsuper(g.count) = s;
            g.fronts += triangle(rows(s));
          }
          mtrees_[room.elements + g.placed] = e;
          ++g.placed;
        }
      }
    }
    for (int e = 1; e <= nel_; ++e) {
      std::int64_t m = 0;
      for (int p = eptr_(e); p < eptr_(e + 1); ++p) {
        const int node = enodes_(p);
        m += dptr_(node + 1) - dptr_(node);
      }
      g.max_equations = std::max<int>(g.max_equations, static_cast<int>(m));
      g.element_entries += static_cast<double>(triangle(m));
    }
    const MtreesLayout l = mtrees_layout(nsuper_, g.count);
    // The target never lies above the source, so a forward copy is right even where they overlap.
    // With 5 supernodes and 3 groups the elements move from offset 36 to offset 32.
    std::copy_n(mtrees_.begin() + room.elements, g.placed, mtrees_.begin() + l.elements);
    for (int i = 1; i <= g.count; ++i) {
      mtrees_[l.group_starts + i - 1] = gstart(i);
      mtrees_[l.group_supernodes + i - 1] = gsuper(i);
    }
    // The closing start lets the length of the last group be found as a difference, like that of
    // the others.
    mtrees_[l.group_starts + g.count] = g.placed + 1;
    mtrees_[l.group_supernodes + g.count] = 0;
    return g;
  }

  // New equation numbers in the solver's order.
  void renumber(std::span<std::int32_t> meqn) const {
    int eq = 0;
    for (int k = 1; k <= ns_; ++k) {
      const int node = perm_(k);
      // The dofs of one SPR node get consecutive numbers. SPRSMB depends on this when it derives a
      // node's equations from its first one, and the first-column pointers count equations in the
      // same order.
      for (int p = dptr_(node); p < dptr_(node + 1); ++p) meqn[dofs_(p) - 1] = ++eq;
    }
  }

 private:
  int nel_, ns_;
  int nsuper_ = 0;
  std::span<std::int32_t> mtrees_;
  IntView eptr_, enodes_, nptr_, nelems_, dptr_, dofs_, perm_, spare_;
  // These arrays change meaning between steps. From supernodes() on, wb_ maps a position to its
  // supernode and wc_ holds the first position of each supernode; a new step must not claim an
  // array that a later one still reads.
  IntView inv_, par_, anc_, wa_, wb_, wc_, cc_, cce_, ef_;
  // Views into MTREES, set by supernodes(): first columns, child pointers, children and row
  // pointers. The size queries and the child loops cannot be used before that.
  IntView a1_, a2_, a3_, a4_;
};

void trs_failure(std::span<std::int32_t> MSPAR, int mark, int ierr, int code, int LPU, int& IERR) {
  if (mark != 0) MSPAR[0] = mark;
  IERR = ierr;
  SPRERR(code, "SPRTRS", 0, 0, 0, LPU, IERR);
}

}  // namespace

MtreesLayout mtrees_layout(std::int64_t nsuper, std::int64_t ngroup) {
  MtreesLayout l;
  l.first_columns = 0;
  l.child_pointers = nsuper + 1;
  l.children = 2 * nsuper + 2;
  l.row_pointers = 3 * nsuper + 3;
  // The pointer parts and the children list take nsuper + 1 words apiece, and the two group parts
  // ngroup + 1 apiece, so the elements begin at 4 nsuper + 2 ngroup + 6.
  l.group_starts = 4 * nsuper + 4;
  l.group_supernodes = l.group_starts + ngroup + 1;
  l.elements = l.group_supernodes + ngroup + 1;
  return l;
}

void SPRTRS(std::span<std::int32_t> MSPAR, std::span<std::int32_t> MSICA,
            std::span<std::int32_t> MTREES, std::span<std::int32_t> MEQN, [[maybe_unused]] int NDOF,
            std::span<std::int32_t> IWORK, std::span<double> RINFO, int LPU, int& IERR) {
  if (MSPAR[0] < 0) {
    trs_failure(MSPAR, -3, -1, 30, LPU, IERR);
    return;
  }
  IERR = 0;
  const int nel = MSPAR[mspar::kElements - 1];
  const int ns = MSPAR[mspar::kSprNodes - 1];
  const int neq = MSPAR[mspar::kEquations - 1];
  const MsicaLayout ml = msica_layout(MSPAR);
  if (MSPAR[mspar::kMsicaLength - 1] < ml.end || static_cast<std::int64_t>(MSICA.size()) < ml.end) {
    trs_failure(MSPAR, -2, -2, 31, LPU, IERR);
    return;
  }
  // Matches the views laid out by SupernodalTree: eight node arrays and one indexed by node or
  // element.
  const std::int64_t work = 8LL * ns + std::max(ns, nel) + 1;
  if (static_cast<std::int64_t>(IWORK.size()) < work) {
    trs_failure(MSPAR, -3, -2, 31, LPU, IERR);
    return;
  }
  // Upper bound for MTREES before the supernodes are known: the layout with as many supernodes and
  // groups as SPR nodes, plus room for all elements. groups() uses this space while it collects
  // them.
  const std::int64_t room = 6LL * ns + nel + 6;
  if (static_cast<std::int64_t>(MTREES.size()) < room) {
    trs_failure(MSPAR, -3, -2, 33, LPU, IERR);
    return;
  }
  // Phase 1 means that the renumbering, which otherwise completes these lists, has not been run.
  // The tree and the grouping both read them.
  if (MSPAR[0] == 1) spr_node_elements(MSPAR, MSICA);
  MSPAR[0] = 3;

  // The calls depend on each other in this order: the counts need postordered positions, the
  // supernodes need the counts, and the stack order needs the supernodes with their children.
  SupernodalTree tree(MSPAR, MSICA, MTREES, IWORK);
  tree.elimination_tree();
  tree.postorder();
  tree.column_counts();
  bool changed = false;
  if (!tree.supernodes() || !tree.plan_stack_order(changed)) {
    trs_failure(MSPAR, 0, -3, 23, LPU, IERR);
    return;
  }
  // The planned order is another postorder of the same tree: the same
  // supernodes, numbered so that ascending children are the stacking order.
  // When it equals the current order the children already ascend.
  if (changed) {
    tree.elimination_tree();
    tree.column_counts();
    if (!tree.supernodes()) {
      trs_failure(MSPAR, 0, -3, 23, LPU, IERR);
      return;
    }
  }
  const int nsuper = tree.nsuper();
  const auto groups = tree.groups();

  // The loop below replays the factorization in supernode order to find its storage needs; stack
  // is the space held by waiting update matrices and pending their number.
  std::int64_t factor = 0, rowsum = 0, stack = 0, peak = 0, pending = 0, assembly = 0;
  int matrices = 0, maxc = 0, maxr = 0;
  double mults = 0.0;
  const MtreesLayout l = mtrees_layout(nsuper, groups.count);
  for (int s = 1; s <= nsuper; ++s) {
    const std::int64_t c = tree.columns(s);
    const std::int64_t r = tree.rows(s);
    maxc = std::max<int>(maxc, static_cast<int>(c));
    maxr = std::max<int>(maxr, static_cast<int>(r));
    rowsum += r;
    // Entries of a trapezoid of r rows and c columns without the part above the diagonal: r = 5
    // and c = 2 give 10 - 1 = 9, the column lengths 5 + 4.
    factor += r * c - c * (c - 1) / 2;
    // Both maxima are taken before the children are removed, since the new front exists together
    // with their update matrices.
    peak = std::max(peak, stack + tree.front(s));
    matrices = std::max<int>(matrices, static_cast<int>(pending + 1));
    for (int p = MTREES[l.child_pointers + s - 1]; p < MTREES[l.child_pointers + s]; ++p) {
      const int child = MTREES[l.children + p - 1];
      stack -= tree.update(child);
      assembly += tree.update(child);
      --pending;
    }
    // A supernode without rows below its columns, such as a root, passes nothing on. Its update
    // size is 0, so its parent, if there is one, is unaffected in the space count.
    if (r > c) {
      stack += tree.update(s);
      ++pending;
    }
    const double rc = static_cast<double>(r);
    const double cc = static_cast<double>(c);
    // Closed form of the sum of (r - k)(r - k + 2) over k = 1 to c. For r = 3 and c = 2 it gives
    // 30 - 24 + 5 = 11, the terms 8 and 3. Floating point is used because the total can pass the
    // integer range.
    mults +=
        rc * cc * (rc + 2) - (2 * rc + 2) * cc * (cc + 1) / 2 + cc * (cc + 1) * (2 * cc + 1) / 6;
  }
  const std::int64_t mtrees_length = 2LL * groups.count + 4LL * nsuper + groups.placed + 6;
  // Row lists, two parts of nsuper + 1 words, and NEQ words more; SPRSMB asks for the same length
  // and gives the NEQ words back when it is done.
  const std::int64_t msifa_room = 2LL * nsuper + rowsum + neq + 2;
  if (factor > kIntMax || peak > kIntMax || groups.fronts > kIntMax || msifa_room > kIntMax ||
      mtrees_length > room) {
    trs_failure(MSPAR, -3, -2, 33, LPU, IERR);
    return;
  }
  // Done after the last failure exit, so MEQN keeps its former numbering if the analysis is
  // refused.
  tree.renumber(MEQN);

  if (RINFO.size() >= 4) {
    RINFO[0] = groups.element_entries;
    RINFO[1] = static_cast<double>(assembly);
    RINFO[2] = mults;
    // Off-diagonal entries count twice and diagonal ones once: a full matrix of order 3 has 6
    // factor entries and gives 2 * 3 + 3 = 9.
    RINFO[3] = 2.0 * static_cast<double>(factor - neq) + neq;
  }
  MSPAR[mspar::kMsifaLength - 1] = static_cast<int>(msifa_room);
  MSPAR[mspar::kMtreesLength - 1] = static_cast<int>(mtrees_length);
  MSPAR[9] = 0;
  MSPAR[mspar::kSupernodes - 1] = nsuper;
  MSPAR[mspar::kGroups - 1] = groups.count;
  MSPAR[mspar::kMaxColumns - 1] = maxc;
  MSPAR[mspar::kMaxFront - 1] = maxr;
  MSPAR[mspar::kRowListLength - 1] = static_cast<int>(rowsum);
  MSPAR[mspar::kFactorReals - 1] = static_cast<int>(factor);
  MSPAR[mspar::kStackReals - 1] = static_cast<int>(peak);
  MSPAR[mspar::kStackMatrices - 1] = matrices;
  MSPAR[mspar::kPlacedElements - 1] = groups.placed;
  MSPAR[mspar::kGroupFronts - 1] = static_cast<int>(groups.fronts);
  MSPAR[mspar::kMaxElementEquations - 1] = groups.max_equations;
}

void SPRSMB(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MSICA,
            std::span<const std::int32_t> MTREES, std::span<std::int32_t> MSIFA,
            std::span<const std::int32_t> MEQN, std::span<std::int32_t> IWORK, int LPU, int& IERR) {
  if (!spr_phase_start(MSPAR, 4, "SPRSMB", LPU, IERR)) return;
  const std::int64_t nel = MSPAR[mspar::kElements - 1];
  const std::int64_t ns = MSPAR[mspar::kSprNodes - 1];
  const std::int64_t h = MSPAR[mspar::kElementEntries - 1];
  const std::int64_t neq = MSPAR[mspar::kEquations - 1];
  const std::int64_t nsuper = MSPAR[mspar::kSupernodes - 1];
  const std::int64_t ngroup = MSPAR[mspar::kGroups - 1];
  const std::int64_t placed = MSPAR[mspar::kPlacedElements - 1];
  const std::int64_t rowsum = MSPAR[mspar::kRowListLength - 1];

  // The usable length is the smaller of what MSPAR records and what the caller passed.
  auto given = [](std::int64_t word, std::size_t size) {
    return std::min<std::int64_t>(word, static_cast<std::int64_t>(size));
  };
  const std::int64_t msica_given = given(MSPAR[mspar::kMsicaLength - 1], MSICA.size());
  const std::int64_t mtrees_given = given(MSPAR[mspar::kMtreesLength - 1], MTREES.size());
  const std::int64_t msifa_given = given(MSPAR[mspar::kMsifaLength - 1], MSIFA.size());
  // Covers MSICA up to the end of the element-to-node lists, the last part read here; the
  // node-to-element lists and work words behind them are not required.
  const std::int64_t msica_needed = 3 * ns + nel + neq + h + 3;
  const std::int64_t mtrees_needed = 4 * nsuper + 5 + placed + 2 * ngroup + 1;
  const std::int64_t msifa_needed = neq + 2 * nsuper + rowsum + 2;
  bool short_area = false;
  if (msica_given < msica_needed) {
    spr_note_length(LPU, "MSICA too small", msica_given, msica_needed);
    short_area = true;
  }
  if (mtrees_given < mtrees_needed) {
    spr_note_length(LPU, "MTREES too small", mtrees_given, mtrees_needed);
    short_area = true;
  }
  if (msifa_given < msifa_needed) {
    spr_note_length(LPU, "MSIFA too small", msifa_given, msifa_needed);
    short_area = true;
  }
  // The three areas are tested before leaving, so one call reports each short length. IWORK holds
  // two arrays of NEQ words, the marker and the list.
  if (short_area || static_cast<std::int64_t>(IWORK.size()) < 2 * neq) {
    MSPAR[0] = -2;
    IERR = -2;
    SPRERR(35, "SPRSMB", 0, 0, 0, LPU, IERR);
    return;
  }

  const MsicaLayout ml = msica_layout(MSPAR);
  const ConstView eptr = cview(MSICA, ml.element_pointers, nel + 1);
  const ConstView enodes = cview(MSICA, ml.element_nodes, h);
  const ConstView dptr = cview(MSICA, ml.node_dof_pointers, ns + 1);
  const ConstView dofs = cview(MSICA, ml.dofs, neq);
  const MtreesLayout tl = mtrees_layout(nsuper, ngroup);
  const ConstView a1 = cview(MTREES, tl.first_columns, nsuper + 1);
  const ConstView a2 = cview(MTREES, tl.child_pointers, nsuper + 1);
  const ConstView a3 = cview(MTREES, tl.children, nsuper + 1);
  const ConstView a4 = cview(MTREES, tl.row_pointers, nsuper + 1);
  const ConstView gstart = cview(MTREES, tl.group_starts, ngroup + 1);
  const ConstView gsuper = cview(MTREES, tl.group_supernodes, ngroup + 1);
  const ConstView elements = cview(MTREES, tl.elements, placed);
  const IntView rows = view(MSIFA, 0, rowsum);
  const IntView starts = view(MSIFA, rowsum, nsuper + 1);
  const IntView marker = view(IWORK, 0, neq);
  const IntView list = view(IWORK, neq, neq);

  for (int q = 1; q <= neq; ++q) marker(q) = 0;
  // The report receives the flag, -1 or -2, while the caller gets -3 in both cases.
  auto inconsistent = [&](int flag) {
    IERR = flag;
    SPRERR(23, "SPRSMB", 0, 0, 0, LPU, IERR);
    IERR = -3;
  };
  // Carried across supernodes and not reset: groups are stored in ascending supernode order, so a
  // single pass consumes them.
  int g = 1;
  for (int s = 1; s <= nsuper; ++s) {
    const int own_first = a1(s);
    const int own_end = a1(s + 1);
    const int c = own_end - own_first;
    const int r = a4(s + 1) - a4(s);
    int n = 0;
    bool bad = false;
    // Collects rows below the supernode's own columns without duplicates. Marking with s avoids
    // clearing the marker for each supernode. For own columns 5 and 6, child rows 5, 6, 9 and
    // element equations 6, 9, 10, the list becomes 9, 10 and the row count must be 4.
    auto add = [&](int eq) {
      if (eq < own_first || eq > neq) {
        bad = true;
      } else if (eq >= own_end && marker(eq) != s) {
        marker(eq) = s;
        list(++n) = eq;
      }
    };
    for (int p = a2(s); p < a2(s + 1); ++p) {
      const int k = a3(p);
      const int ck = a1(k + 1) - a1(k);
      // Skips the child's own columns, which are eliminated in the child. Its row list is already
      // complete because children have lower numbers than their parent.
      for (int q = a4(k) + ck; q < a4(k + 1); ++q) add(rows(q));
    }
    for (; g <= ngroup && gsuper(g) == s; ++g) {
      for (int p = gstart(g); p < gstart(g + 1); ++p) {
        const int e = elements(p);
        for (int q = eptr(e); q < eptr(e + 1); ++q) {
          const int node = enodes(q);
          const int size = dptr(node + 1) - dptr(node);
          // The first dof's number is enough, as SPRTRS numbers the dofs of a node consecutively
          // in list order.
          const int first = MEQN[dofs(dptr(node)) - 1];
          for (int i = 0; i < size; ++i) add(first + i);
        }
      }
    }
    // Compares the rows found with the count predicted from the tree. It must come before the rows
    // are stored, since a longer list would run into the next supernode's part.
    if (bad || c + n != r) {
      inconsistent(bad || c + n > r ? -1 : -2);
      return;
    }
    int status = 0;
    spr_sort_ascending(std::span<std::int32_t>(list.data(), n), status);
    if (status != 0) {
      inconsistent(-1);
      return;
    }
    // Own columns come first, then the sorted remainder, so the list ascends throughout. The child
    // loop above relies on the own columns being in front.
    for (int i = 0; i < c; ++i) rows(a4(s) + i) = own_first + i;
    for (int i = 1; i <= n; ++i) rows(a4(s) + c + i - 1) = list(i);
  }
  // Position from 1 of each supernode's first factor entry. Supernodes with 3 rows and 2 columns,
  // then 1 row and 1 column, give starts 1, 6 and a closing 7.
  std::int64_t start = 1;
  for (int s = 1; s <= nsuper; ++s) {
    starts(s) = static_cast<int>(start);
    const std::int64_t c = a1(s + 1) - a1(s);
    const std::int64_t r = a4(s + 1) - a4(s);
    start += r * c - c * (c - 1) / 2;
  }
  starts(nsuper + 1) = static_cast<int>(start);
  // Leaves out the NEQ extra words requested earlier. The part behind the starts is set to zero,
  // nsuper + 1 words.
  const std::int64_t final_length = 2 * nsuper + rowsum + 2;
  std::fill(MSIFA.begin() + rowsum + nsuper + 1, MSIFA.begin() + final_length, 0);
  MSPAR[mspar::kColumnBlocks - 1] = 0;
  MSPAR[mspar::kMsifaLength - 1] = static_cast<int>(final_length);
}

void spr_equation_maps(std::span<const std::int32_t> MSICA, std::span<const std::int32_t> MTREES,
                       std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MPAR,
                       std::span<std::int32_t> MSPAR, std::span<std::int32_t> MAPS) {
  const std::int64_t nel = MSPAR[mspar::kElements - 1];
  const std::int64_t ns = MSPAR[mspar::kSprNodes - 1];
  const std::int64_t neq = MSPAR[mspar::kEquations - 1];
  const std::int64_t nsuper = MSPAR[mspar::kSupernodes - 1];
  const MsicaLayout ml = msica_layout(MSPAR);
  const ConstView dptr = cview(MSICA, ml.node_dof_pointers, ns + 1);
  const ConstView dofs = cview(MSICA, ml.dofs, neq);
  const ConstView a1 = cview(MTREES, 0, nsuper + 1);
  const IntView node_of = view(MAPS, 0, neq);
  const IntView super_of = view(MAPS, neq, neq);
  for (int s = 1; s <= ns; ++s) {
    // Indexed by the solver's equation numbers, so MEQN must already have been renumbered by
    // SPRTRS. The value stored is the SPR node's own number, not its position in the order.
    for (int p = dptr(s); p < dptr(s + 1); ++p) node_of(MEQN[dofs(p) - 1]) = s;
  }
  for (int s = 1; s <= nsuper; ++s) {
    for (int j = a1(s); j < a1(s + 1); ++j) super_of(j) = s;
  }
  const std::int64_t w24 = MSPAR[mspar::kMaxElementNodes - 1];
  const std::int64_t w25 = MSPAR[mspar::kMaxElementEquations - 1];
  const std::int64_t work =
      std::max<std::int64_t>(MPAR[19], w24) + neq + triangle(w24) + triangle(w25);
  MSPAR[mspar::kAssemblyWork - 1] = static_cast<int>(std::min(work, kIntMax));
  MSPAR[40] = 1;
  // These words hold the places, counted from 1, at which parts of MSICA, MTREES and MSIFA begin.
  // They repeat the layouts in closed form and must change with them: this one is the
  // element-to-node lists, and the word set from 3 nsuper + 4 the row pointers.
  MSPAR[41] = static_cast<int>(neq + nel + 3 * ns + 4);
  MSPAR[42] = static_cast<int>(nel + ns + 3);
  MSPAR[43] = static_cast<int>(nel + 2 * ns + 4);
  MSPAR[44] = 1;
  MSPAR[45] = static_cast<int>(3 * nsuper + 4);
  MSPAR[46] = 1;
  MSPAR[47] = MSPAR[mspar::kRowListLength - 1] + 1;
}

void SPRDG1(std::span<std::int32_t> MSPAR, std::span<const std::int32_t> MTREES,
            std::span<const std::int32_t> MSIFA, std::span<std::int32_t> MSPDG, int LPU,
            int& IERR) {
  if (!spr_phase_start(MSPAR, 66, "SPRDG1", LPU, IERR)) return;
  const std::int64_t neq = MSPAR[mspar::kEquations - 1];
  const std::int64_t nsuper = MSPAR[mspar::kSupernodes - 1];
  const std::int64_t rowsum = MSPAR[mspar::kRowListLength - 1];
  const std::int64_t mtrees_given =
      std::min<std::int64_t>(MSPAR[mspar::kMtreesLength - 1], MTREES.size());
  const std::int64_t msifa_given =
      std::min<std::int64_t>(MSPAR[mspar::kMsifaLength - 1], MSIFA.size());
  // Needs no more of MTREES than its first four parts, whose places do not depend on the number of
  // groups.
  const std::int64_t mtrees_needed = 4 * nsuper + 4;
  const std::int64_t msifa_needed = rowsum + nsuper + 2;
  if (mtrees_given < mtrees_needed || msifa_given < msifa_needed ||
      static_cast<std::int64_t>(MSPDG.size()) < neq) {
    spr_note_heading(LPU, " *** ERROR from SPRDG1");
    if (mtrees_given < mtrees_needed) {
      spr_note_length(LPU, "MTREES too small", mtrees_given, mtrees_needed);
    }
    if (msifa_given < msifa_needed) {
      spr_note_length(LPU, "MSIFA too small", msifa_given, msifa_needed);
    }
    MSPAR[0] = -2;
    IERR = -2;
    SPRERR(36, "SPRDG1", 0, 0, 0, LPU, IERR);
    return;
  }
  const MtreesLayout tl = mtrees_layout(nsuper, 0);
  const ConstView a1 = cview(MTREES, tl.first_columns, nsuper + 1);
  const ConstView a4 = cview(MTREES, tl.row_pointers, nsuper + 1);
  const ConstView starts = cview(MSIFA, rowsum, nsuper + 1);
  for (int s = 1; s <= nsuper; ++s) {
    const std::int64_t r = a4(s + 1) - a4(s);
    for (std::int64_t k = 0; k < a1(s + 1) - a1(s); ++k) {
      // Column k, counted from 0, begins after k columns of lengths r, r - 1 and so on. With r = 3
      // and start 1 the diagonals are at 1, 4 and 6, each then shifted by NEQ.
      MSPDG[a1(s) + k - 1] = static_cast<int>(neq + starts(s) + k * r - k * (k - 1) / 2);
    }
  }
}

}  // namespace tendra
