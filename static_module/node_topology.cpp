/*
 * Builds the node numbering, the element connectivity and the node status of the finite-element
 * model. ASMNSC is the driver: it defines and clears the arrays, ASMSTR numbers nodes and dofs
 * line by line, ASMFLX lets RCFLEX tie the nodes of each flex joint, and CEQUPD then works from
 * the finished status table. The contact and pipe-in-pipe entries come last, because they copy
 * nodes out of the structural part of MNPC. All tables are flat and counted from 1, and a failure
 * at any stage ends the chain with IERR -1.
 */
#include "static_module/node_topology.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "fem/boundary_changes.h"
#include "fem/kernels/node_status.h"
#include "static_module/riser_generation.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

// Component type, the first of the three INOCOM words, that marks a flex joint.
constexpr int kFlexJoint = 5;

// Word k counted from 1, 0 outside the array. Failed lookups therefore show up as node, element or
// component 0, which the callers test for.
int at(std::span<const std::int32_t> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

void text(int unit, std::string_view s) { unit_write(unit, Line().X(7).A(s).str()); }
void value(int unit, std::string_view s, int v) { unit_write(unit, Line().X(7).A(s).I(v, 5).str()); }

// pairs holds slave and master supernodes alternately. The first match wins, and 0 means the slave
// is not listed.
int master_of(std::span<const std::int32_t> pairs, int slave) {
  for (std::size_t p = 0; p + 1 < pairs.size(); p += 2)
    if (pairs[p] == slave) return pairs[p + 1];
  return 0;
}

// Node a (1 or 2) of structural element e (of NELSTR), 0 when there is none.
int node_of_element(std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
                    int NELSTR, int e, int a) {
  if (e < 1 || e > NELSTR) return 0;
  const int p = at(MPMNPC, e);
  return p < 1 ? 0 : at(MNPC, p + a - 1L);
}

// Entry e of MNPC (a three-node entry) gets node in all three slots.
bool fill_entry(std::span<std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int e,
                int node) {
  const int p = at(MPMNPC, e);
  // The three slots end at word p + 2, so the size is tested for all of them before the first is
  // written.
  if (node < 1 || p < 1 || static_cast<std::size_t>(p) + 2 > MNPC.size()) return false;
  for (std::size_t k = 0; k < 3; ++k) MNPC[static_cast<std::size_t>(p - 1) + k] = node;
  return true;
}

// The contact entries of the contact surfaces (KEYPAR(104) of them, right
// after the structural elements), in the order the contact update assigns
// them: per surface, contact point and examined line, one per roller of the
// point's roller contact component, one for its tensioner and one for its
// tubular contact component. Until the update finds what they touch, every
// slot holds the contact node, the segment's node at the point's end.
bool contact_entries(std::span<std::int32_t> IWA, const TopologyInput& in,
                     std::span<const std::int32_t> KEYPAR, std::span<std::int32_t> MNPC,
                     std::span<const std::int32_t> MPMNPC) {
  const int NELSTR = at(KEYPAR, 69);
  const int R = at(KEYPAR, 104);
  const int NSURFE = at(KEYPAR, 60);
  // No entries is a valid model; a negative count is an error.
  if (R <= 0) return R == 0;
  const std::span<const std::int32_t> MCNTCE = int_array(IWA, 300), LCNTCE = int_array(IWA, 301),
                                      IPCNTY = int_array(IWA, 303), ICNTCT = int_array(IWA, 304);
  const auto seg = [&](int s, int w) {
    return at(in.IASEDA, static_cast<long>(s - 1) * in.NWSEG + w);
  };
  // Counts entries over all surfaces, so the order of the nested loops fixes which entry belongs
  // to which contact.
  int k = 0;
  for (int c = 1; c <= NSURFE; ++c) {
    const int points = at(MCNTCE, 7L * (c - 1) + 1);
    const int lines = at(MCNTCE, 7L * (c - 1) + 2);
    const int first = at(MCNTCE, 7L * (c - 1) + 3);
    for (int i = 0; i < points; ++i) {
      // Each contact point is a pair of segment and segment end. With first = 4, the first point
      // reads words 7 and 8.
      const int s = at(LCNTCE, 2L * (first + i) - 1);
      const int j = at(LCNTCE, 2L * (first + i));
      if (s < 1 || s > in.NSEG || (j != 1 && j != 2)) return false;
      // The roller contact component's index leads through IPCNTY to its
      // roller count, the first word of its block in ICNTCT.
      const int roller = seg(s, 18 + j);
      const int rollers = roller > 0 ? at(ICNTCT, at(IPCNTY, 2L * roller - 1)) : 0;
      // Words 18 + j, 20 + j and 25 + j hold the components at end j. Four rollers, a tensioner
      // and no tubular contact make 5; with 3 examined lines the point takes 15 entries.
      const int count = rollers + (seg(s, 20 + j) > 0 ? 1 : 0) + (seg(s, 25 + j) > 0 ? 1 : 0);
      // Segment words 2 and 3 are its first and last element, so end 1 takes node 1 of the first
      // and end 2 takes node 2 of the last.
      const int node = node_of_element(MNPC, MPMNPC, NELSTR, seg(s, 1 + j), j);
      for (int q = 0; q < lines; ++q) {
        for (int n = 0; n < count; ++n) {
          // Stopping at R keeps surplus contacts out of the pipe-in-pipe entries that follow. The
          // final test k == R catches the opposite case, entries left unfilled.
          if (++k > R || !fill_entry(MNPC, MPMNPC, NELSTR + k, node)) return false;
        }
      }
    }
  }
  return k == R;
}

// The entries of the pipe-in-pipe pairs (KEYPAR(102) of them, after the
// contact entries): one per master-pipe node, listed in array 388 (7 words:
// its element number, the master element, negative when it runs against the
// list, ...) from the pair's start (word 5 of its 12 words in array 387) for
// its count (word 3). Every slot holds the master node: the element's node
// at the start of the list direction, the other one for the closing record.
bool pipe_in_pipe_entries(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
                          std::span<std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC) {
  const int NELSTR = at(KEYPAR, 69);
  // Entry numbers come from array 388 and are not counted here, so each must be shown to lie in
  // the pipe-in-pipe range before it is written.
  const int first = NELSTR + at(KEYPAR, 104) + 1;
  const int last = NELSTR + at(KEYPAR, 70);
  const int P = at(KEYPAR, 102);
  const int NPIP = at(KEYPAR, 101);
  if (P <= 0) return P == 0;
  const std::span<const std::int32_t> A387 = int_array(IWA, 387), A388 = int_array(IWA, 388);
  int filled = 0;
  for (int p = 1; p <= NPIP; ++p) {
    const int points = at(A387, 12L * (p - 1) + 3);
    const int start = at(A387, 12L * (p - 1) + 5);
    for (int t = 0; t < points; ++t) {
      const long r = 7L * (start + t - 1);
      const int entry = at(A388, r + 1);
      const int element = at(A388, r + 2);
      const bool closing = t == points - 1;
      // A reversed element meets the list at its second node.
      const int a = (closing != (element < 0)) ? 2 : 1;
      // For a forward element a is 1, and 2 in the closing record; for a reversed one it is 2, and
      // 1 when closing. Four records over three forward elements thus give three starting nodes
      // and the last element's end.
      const int node =
          node_of_element(MNPC, MPMNPC, NELSTR, element < 0 ? -element : element, a);
      if (entry < first || entry > last || !fill_entry(MNPC, MPMNPC, entry, node)) return false;
      ++filled;
    }
  }
  return filled == P;
}

}  // namespace

// Numbers nodes in the order the lines are walked. NNOD and NDOF are counts made beforehand, and
// the numbering must reproduce both exactly. MPMNPC must already hold the entry starts, because
// connect writes through them. Slaves are resolved in a second pass at the end.
void ASMSTR(const TopologyInput& in, int NNOD, int NDOF, TopologyTables& out, int unit, int& IERR) {
  IERR = 0;
  const auto internal = [&](std::string_view name, int label) {
    IERR = -1;
    ERRRTN(name, label, unit, IERR);
  };
  const NodeStatusTable nodes(out.ISTNOD);
  if (nodes.nodes() < NNOD || out.MADOF.size() < static_cast<std::size_t>(NNOD) + 1 ||
      out.NODSUP.size() < 2u * static_cast<std::size_t>(std::max(in.NSNOD, 0))) {
    // Everything below writes with direct indices, so tables that are too short are turned away
    // before anything is cleared.
    return internal("ASMSTR", 7000);
  }
  for (int k = 1; k <= NNOD; ++k) {
    const std::span<std::int32_t> record = nodes.record(k);
    std::fill(record.begin(), record.end(), 0);
    nodes.status(k) = kNodeFree;
  }
  // Word 2 of each super node's NODSUP pair is its node; word 1 is not ours.
  const auto node_of = [&](int sn) { return at(out.NODSUP, 2L * sn); };
  for (int j = 1; j <= in.NSNOD; ++j) out.NODSUP[2u * static_cast<std::size_t>(j) - 1] = 0;
  // Degrees of freedom still to number at each super node; 0 once numbered.
  std::vector<std::int32_t> remaining(in.ISNT.begin(), in.ISNT.end());
  // This is a copy, so the caller's ISNT is untouched. A supernode missing from ISNT gets 0 and
  // looks already numbered; its node is then 0, which stops the run.
  remaining.resize(static_cast<std::size_t>(std::max(in.NSNOD, 0)), 0);

  int counter = 0;
  // MADOF holds the first dof of each node plus one closing word. Nodes with 3, 3 and 6 dofs give
  // 1, 4, 7, 13, and a node's dof count is the difference of two neighbours.
  out.MADOF[0] = 1;
  const auto ndof_of = [&](int n) { return out.MADOF[static_cast<std::size_t>(n)] - out.MADOF[static_cast<std::size_t>(n - 1)]; };
  const auto number_node = [&](int ndofs) {
    // Returning 0 instead of going on keeps the write below inside MADOF when the model has more
    // nodes than NNOD.
    if (counter >= NNOD) return 0;
    ++counter;
    out.MADOF[static_cast<std::size_t>(counter)] = out.MADOF[static_cast<std::size_t>(counter - 1)] + ndofs;
    return counter;
  };
  const auto connect = [&](int j, int a, int b) {
    const int p = at(out.MPMNPC, j);
    if (p < 1 || static_cast<std::size_t>(p) + 1 > out.MNPC.size()) return false;
    out.MNPC[static_cast<std::size_t>(p - 1)] = a;
    out.MNPC[static_cast<std::size_t>(p)] = b;
    return true;
  };
  // ASM_01's numbering of a super node when first met; its node.
  const auto number_super = [&](int sn) {
    if (sn < 1 || sn > in.NSNOD) return 0;
    const std::size_t su = static_cast<std::size_t>(sn - 1);
    // Lines meeting at a supernode share it: the first one numbers the node, the later ones get
    // the same number back.
    if (remaining[su] <= 0) return node_of(sn);
    const int node = number_node(remaining[su]);
    if (node == 0) return 0;
    for (int i = 0; i < remaining[su] && 6 * su + static_cast<std::size_t>(i) < out.ISNDOF.size(); ++i)
      out.ISNDOF[6 * su + static_cast<std::size_t>(i)] = out.MADOF[static_cast<std::size_t>(node - 1)] + i;
    int code = at(in.IARSN, sn);
    int depend = 0;
    // Turns the supernode type into a node status. The type TSNFX2 becomes 3 or 1 depending on
    // whether its first boundary code is 2. TSNPOS keeps its own code and records a vessel number,
    // 1 unless IATYPS is 5. Types not listed also keep their code.
    switch (code) {
      case TSNFRE: code = 4; break;
      case TSNFX2: code = at(in.IBOUN, 6L * (sn - 1) + 1) == 2 ? 3 : 1; break;
      case TSNPOS: depend = in.IATYPS == 5 ? at(in.ISNVES, sn) : 1; break;
      default: break;
    }
    nodes.status(node) = code;
    nodes.vessel_or_master(node) = depend;
    nodes.super_node(node) = sn;
    for (int k = 1; k <= 6; ++k) nodes.dof_code(node, k) = at(in.IBOUN, 6L * (sn - 1) + k);
    // Set last, because the dof loop above still needs the count.
    remaining[su] = 0;
    out.NODSUP[2 * su + 1] = node;
    return node;
  };

  for (int l = 1; l <= in.NTLIN; ++l) {
    const int lf = at(in.LINFEM, 2L * l - 1);
    const int ll = at(in.LINFEM, 2L * l);
    int fs = 0, ls = 0, ierr = 0;
    LINSEG(in.LINFEM, in.IASNC, in.NTLIN, l, fs, ls, unit, ierr);
    if (ierr < 0) return internal("ASMSTR", 7000);
    // Reset for each line. The line's first element must then fetch its start from the supernode,
    // since a start node of 0 is refused below.
    int cur = 0;
    for (int s = fs; s <= ls; ++s) {
      int f = 0, la = 0, cb = 0, ca = 0;
      SEGEL(in.IASEDA, in.NWSEG, in.INOCOM, s, in.NSEG, f, la, cb, ca, unit, ierr);
      if (ierr < 0) return internal("ASMSTR", 7000);
      // The connectors before and after a segment are walked with it and get the segment's dofs
      // per node.
      const int r1 = cb > 0 ? cb : f;
      const int r2 = ca > 0 ? ca : la;
      const int nd = 3 * at(in.IASEDA, static_cast<long>(s - 1) * in.NWSEG + 1);
      for (int j = r1; j <= r2; ++j) {
        // A segment with more degrees of freedom per node than the one
        // before raises the inner node they share.
        if (j == r1 && j != lf && cur == counter && cur > 0 && nodes.super_node(cur) == 0 &&
            ndof_of(cur) < nd) {
          // Only the node numbered last can be widened, since later nodes would have to shift, and
          // a supernode keeps the dofs given in ISNT. Going from 3 to 6 dofs, a closing word of 10
          // becomes 13. From 6 to 3 nothing happens: the shared node keeps 6.
          out.MADOF[static_cast<std::size_t>(cur)] += 3;
        }
        int a = cur;
        if (j == lf) {
          a = number_super(at(in.LINARS, 2L * l - 1));
          if (a == 0) return internal("ASMSTR", 7000);
        }
        // The start node is fetched before this one, which fixes the numbering order. In a line of
        // one element both nodes are supernodes.
        const int b = j == ll ? number_super(at(in.LINARS, 2L * l)) : number_node(nd);
        if (b == 0 || a == 0 || !connect(j, a, b)) return internal("ASMSTR", 7000);
        cur = b;
      }
    }
  }
  // Either difference means that the line tables and the counts made earlier do not describe the
  // same model.
  if (counter != NNOD || out.MADOF[static_cast<std::size_t>(NNOD)] != NDOF + 1) {
    return internal("ASMSTR", 7000);
  }

  // Slaves name their master's node, known once every super node has one.
  for (int k = 1; k <= NNOD; ++k) {
    if (nodes.status(k) != kNodeDependent) continue;
    const int sn = nodes.super_node(k);
    const int master = master_of(in.masters, sn);
    if (master < 1 || master > in.NSNOD || node_of(master) < 1) {
      IERR = -1;
      ERRRTN("ASM_01", 7020, unit, IERR);
      unit_write(unit, "");
      value(unit, "Supernode: ISN = ", sn);
      text(unit, "Mismatch within system arrays:");
      text(unit, "ISNVES,IARSN,NODSUP and/or IPRICO");
      text(unit, "Internal system error");
      ERRRTN("ASMSTR", 7000, unit, IERR);
      return;
    }
    // Replaces whatever was stored at numbering time by the node of the master. A master can lie
    // on a later line than its slave, so this could not be done during the walk.
    nodes.vessel_or_master(k) = node_of(master);
  }
  // Dof counts are copied last, after segments could no longer raise a shared node.
  for (int k = 1; k <= NNOD; ++k) nodes.dofs(k) = ndof_of(k);
}

// Decides which of the joint's two nodes is master and which is slave, then writes the dependence
// into the slave's status record. Status and connectivity must come from ASMSTR, with slaves
// already naming their master's node.
void RCFLEX(int IEND, int JEL, int ICOMP, std::span<const std::int32_t> INOCOM,
            std::span<std::int32_t> ICONF2, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<std::int32_t> ISTNOD, int unit,
            int& IERR) {
  IERR = 0;
  const int n = at(INOCOM, 3L * (ICOMP - 1) + 3);
  const int p = at(MPMNPC, JEL);
  const int A = at(MNPC, p);
  const int B = at(MNPC, p + 1L);
  const std::size_t rec = 6u * static_cast<std::size_t>(n - 1);
  const NodeStatusTable nodes(ISTNOD);
  const int nnod = nodes.nodes();
  // n < 1 is tested first, because rec is unsigned and wraps round for n = 0.
  if (n < 1 || rec + 6 > ICONF2.size() || A < 1 || B < 1 || A > nnod || B > nnod) {
    IERR = -1;
    ERRRTN("RCFLEX", 7030, unit, IERR);
    return;
  }
  const int ist[3] = {ICONF2[rec], ICONF2[rec + 1], ICONF2[rec + 2]};
  const int rigid = static_cast<int>(std::count(ist, ist + 3, -1));
  // Set only when the joint is partly rigid, with one or two of its three rotations fixed (-1).
  // None or all three fixed gives 0.
  ICONF2[rec + 4] = (rigid == 1 || rigid == 2) ? 1 : 0;

  const int sa = nodes.status(A);
  const int sb = nodes.status(B);
  int m = 0, s = 0;
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("RCFLEX", label, unit, IERR);
    unit_write(unit, "");
  };
  if (sa == 4 && sb == 4) {
    // With both nodes free, the master is the node the joint shares with its segment. A joint at
    // end 1 lies before the segment, so that is its second node; at end 2 it is the first.
    m = IEND == 1 ? B : A;
    s = IEND == 1 ? A : B;
  } else if ((sa < 3 && sb == 4) || (sb < 3 && sa == 4)) {
    // A fixed or prescribed node cannot follow another one, so it becomes the master and the free
    // node the slave.
    m = sa < 3 ? A : B;
    s = sa < 3 ? B : A;
  } else if ((sa == 3 && sb == 4) || (sb == 3 && sa == 4)) {
    // A node that is already a slave cannot be a master as well. The free node is tied to that
    // slave's own master instead, so m may be a node outside the joint. This is allowed only with
    // no rotation fixed in the joint.
    m = nodes.vessel_or_master(sa == 3 ? A : B);
    s = sa == 3 ? B : A;
    if (rigid > 0) {
      fail(7040);
      text(unit, "Illegal specification of boundary conditions ");
      text(unit, "for flex joint. When a node at one end of the");
      text(unit, "flex-joint is a slave node, then there can be ");
      text(unit, "no fixed DOFs locally in the flex-joint.");
      value(unit, "Flex-joint no. :  ", n);
      value(unit, "ISTX  :  ", ICONF2[rec]);
      value(unit, "ISTY  :  ", ICONF2[rec + 1]);
      value(unit, "ISTZ  :  ", ICONF2[rec + 2]);
      value(unit, "ISTYZ :  ", ICONF2[rec + 3]);
      return;
    }
  } else {
    fail(7030);
    text(unit, "Illegal status codes for nodes ");
    text(unit, "connected to flex joint.");
    text(unit, "At least one node must be free.");
    value(unit, "Flex-joint no. :  ", n);
    value(unit, "ISCODE end 1 :  ", sa);
    value(unit, "ISCODE end 2 :  ", sb);
    return;
  }
  if (m < 1 || m > nnod) {
    IERR = -1;
    ERRRTN("RCFLEX", 7030, unit, IERR);
    return;
  }
  // The slave takes its motion from the master, so a master that is not free must have all six
  // dofs fixed or prescribed; a single code 0 is an error.
  if (nodes.status(m) < 3) {
    for (int k = 1; k <= 6; ++k) {
      if (nodes.dof_code(m, k) != 0) continue;
      fail(7050);
      text(unit, "Illegal specification of boundary conditions ");
      text(unit, "for flex joint. When a node at one end of the");
      text(unit, "flex-joint is fixed/prescribed all dofs has to ");
      text(unit, "be fixed/prescribed.");
      value(unit, "Flex-joint no. :  ", n);
      return;
    }
  }
  nodes.status(s) = kNodeDependent;
  nodes.vessel_or_master(s) = m;
  // The three translations always follow the master; a rotation follows only where the joint is
  // rigid. Settings -1, 0, 0 give the codes 2, 2, 2, 2, 0, 0.
  for (int k = 1; k <= 3; ++k) nodes.dof_code(s, k) = 2;
  for (int r = 0; r < 3; ++r) nodes.dof_code(s, 4 + r) = ist[r] == -1 ? 2 : 0;
}

// Visits the connectors at both ends of each segment and passes the flex joints to RCFLEX. Each
// joint sees the status changes of those before it, so the order of lines and segments can matter.
void ASMFLX(const TopologyInput& in, std::span<std::int32_t> ICONF2, TopologyTables& out,
            int unit, int& IERR) {
  IERR = 0;
  const auto failed = [&] {
    IERR = -1;
    ERRRTN("ASMFLX", 7000, unit, IERR);
  };
  for (int l = 1; l <= in.NTLIN; ++l) {
    int fs = 0, ls = 0, ierr = 0;
    LINSEG(in.LINFEM, in.IASNC, in.NTLIN, l, fs, ls, unit, ierr);
    if (ierr < 0) return failed();
    for (int s = fs; s <= ls; ++s) {
      int f = 0, la = 0, cb = 0, ca = 0;
      SEGEL(in.IASEDA, in.NWSEG, in.INOCOM, s, in.NSEG, f, la, cb, ca, unit, ierr);
      if (ierr < 0) return failed();
      const long base = static_cast<long>(s - 1) * in.NWSEG;
      for (const int end : {1, 2}) {
        const int jel = end == 1 ? cb : ca;
        const int comp = at(in.IASEDA, base + (end == 1 ? 11 : 12));
        // A segment end without a connector has element number 0. Component 0 would read in front
        // of INOCOM, where at gives 0, so it is never taken for a flex joint.
        if (jel <= 0 || at(in.INOCOM, 3L * (comp - 1) + 1) != kFlexJoint) continue;
        RCFLEX(end, jel, comp, in.INOCOM, ICONF2, out.MNPC, out.MPMNPC, out.ISTNOD, unit, ierr);
        if (ierr < 0) return failed();
      }
    }
  }
}

void ASMNSC(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR, const TopologyInput& in,
            std::span<std::int32_t> ICONF2, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> MPAR, std::span<std::int32_t> NODSUP,
            std::span<std::int32_t> ISNDOF, int unit, int& IERR) {
  IERR = 0;
  const auto failed = [&] {
    IERR = -1;
    ERRRTN("ASMNSC", 7000, unit, IERR);
  };
  const int NNOD = at(MPAR, 1);
  const int NDOF = at(MPAR, 3);
  const int NCONF2 = at(KEYPAR, 10);
  const int NELSTR = at(KEYPAR, 69);
  const int T = at(KEYPAR, 70);
  if (NNOD < 1 || NDOF < 1 || NELSTR < 1 || T < 0) return failed();

  struct Def {
    int n;
    long count;
  };
  // With 100 structural elements and T = 20, array 17 needs 2 * 100 + 3 * 20 = 260 words, and
  // array 18 needs 121, the last one closing the final entry.
  const Def defs[] = {{17, 2L * NELSTR + 3L * T}, {18, static_cast<long>(NELSTR) + T + 1},
                      {19, NDOF},      {20, NNOD + 1L},
                      {21, 4L * NDOF}, {23, NDOF + 1L},
                      {24, NDOF},      {379, static_cast<long>(kNodeStatusWords) * NNOD}};
  const ArrayViews views(IWA);
  std::span<std::int32_t> view[8];
  for (std::size_t d = 0; d < 8; ++d) {
    int pos = 0, ierr = 0;
    DEFAL1(IWA, defs[d].n, static_cast<int>(defs[d].count), 1, pos, 7000, ierr);
    if (ierr != 0 || pos < 1) return failed();
    if (static_cast<std::size_t>(defs[d].n) <= IPTR.size())
      IPTR[static_cast<std::size_t>(defs[d].n - 1)] = pos;
    view[d] = views.ints(defs[d].n);
    // Cleared at once, since ASMSTR and the entry routines rely on 0 for anything not yet set.
    std::fill(view[d].begin(), view[d].end(), 0);
  }
  // The definitions may move arrays placed before; take the views again.
  for (std::size_t d = 0; d < 8; ++d) {
    int pos = 0, ierr = 0;
    DMSADR(IWA, defs[d].n, pos, 7000, ierr);
    if (ierr != 0 || pos < 1) return failed();
    IPTR[static_cast<std::size_t>(defs[d].n - 1)] = pos;
    view[d] = views.ints(defs[d].n);
  }
  // The view order is that of defs. Array 24 at view[6] is only defined and cleared here, so it
  // gets no name.
  const std::span<std::int32_t> MNPC = view[0], MPMNPC = view[1], MSC = view[2], MADOF = view[3],
                                MCEQ = view[4], MPMCEQ = view[5], ISTNOD = view[7];
  // Two words per structural element. The loop runs one further, so that word NELSTR + 1 holds
  // both the end of the structural part and the start of the first added entry.
  for (int e = 1; e <= NELSTR + 1; ++e) MPMNPC[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
  std::fill(MSC.begin(), MSC.end(), 1);
  MADOF[0] = 1;

  TopologyTables out{MNPC, MPMNPC, MADOF, ISTNOD, NODSUP, ISNDOF};
  int ierr = 0;
  ASMSTR(in, NNOD, NDOF, out, unit, ierr);
  if (ierr < 0) return failed();
  if (NCONF2 > 0) {
    // Must follow ASMSTR, whose node status it reads, and come before CEQUPD, which would
    // otherwise miss the slaves made by flex joints.
    ASMFLX(in, ICONF2, out, unit, ierr);
    if (ierr < 0) return failed();
  }
  CEQUPD(NNOD, NDOF, MSC, MADOF, MCEQ, MPMCEQ, MPAR, ISTNOD, unit, ierr);
  if (ierr < 0) return failed();
  if (T == 0) return;
  // The entries are the contact entries followed by the pipe-in-pipe ones.
  if (at(KEYPAR, 104) + at(KEYPAR, 102) != T) return failed();
  // Continues the pointers with three words per entry: after 100 structural elements they run 201,
  // 204, 207.
  for (int e = NELSTR + 2; e <= NELSTR + T + 1; ++e)
    MPMNPC[static_cast<std::size_t>(e - 1)] = MPMNPC[static_cast<std::size_t>(e - 2)] + 3;
  // Both read the structural nodes that ASMSTR stored in the front part of MNPC. The contact
  // entries come first, and a failure there leaves the others unfilled.
  if (!contact_entries(IWA, in, KEYPAR, MNPC, MPMNPC) ||
      !pipe_in_pipe_entries(IWA, KEYPAR, MNPC, MPMNPC)) {
    return failed();
  }
}

}  // namespace tendra
