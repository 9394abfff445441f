/*
 * Applies scheduled changes of node boundary conditions and rebuilds the equation system to match.
 * CHGBOU finds the entries that are due, and UPDBC1 writes each of them into the node status table
 * ISTNOD. After the last one, rebuild_equation_system checks the table, sorts the nodes into
 * lists, writes the constraint equations, allocates the matrix arrays anew and fills in the
 * constraint coefficients. The steps talk through ISTNOD and the control arrays ICTRL and MPAR, so
 * their order is fixed. A nonzero IERR ends the sequence.
 */
#include "fem/boundary_changes.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "fem/kernels/node_status.h"
#include "fem/kernels/winch_helpers.h"
#include "linalg/solver_dispatch.h"

namespace tendra {

namespace {

// Rigid-link dependence: slave dof k (row) on master dof j (column).
constexpr bool kDepends[6][6] = {{true, false, false, false, true, true},
                                 {false, true, false, true, false, true},
                                 {false, false, true, true, true, false},
                                 {false, false, false, true, false, false},
                                 {false, false, false, false, true, false},
                                 {false, false, false, false, false, true}};

// System control words (numbered from 1).
constexpr int kCw53Vessels = 53, kCw69Elements = 69, kCw71VesselRow = 71, kCw74 = 74, kCw75 = 75,
              kCw76 = 76, kCw78 = 78, kCw91Changes = 91, kCw96 = 96;

// The arrays of the equation system that a change rebuilds.
constexpr int kArrayMsky = 25, kArrayMatrix = 43, kArrayScratch = 323;

// Label w belongs to status word w + 1, since the words are numbered from 1; the order of kNames
// must follow the table.
void print_status_fault(std::span<const std::int32_t> ISTNOD, int n, int unit) {
  const NodeStatusTable nodes(ISTNOD);
  unit_write(unit, "*** Programming error: ");
  unit_write(unit, Line().A("Error in node dofs status, node no:").I(n, 8).str());
  static constexpr const char* kNames[10] = {"  ISTATU = ", "  IDEPEN = ", "  ISNOD  = ",
                                             "  NDOF   = ", "  IX     = ", "  IY     = ",
                                             "  IZ     = ", "  IRX    = ", "  IRY    = ",
                                             "  IRZ    = "};
  for (int w = 0; w < 10; ++w) {
    unit_write(unit, Line().A(kNames[w]).I(nodes.word(n, w + 1), 8).str());
  }
}

}  // namespace

// Writes the six attachment values of a node on vessel IVES: three displacements, then the
// vessel's three angles. They are the motion that carries the node from its place on the unturned,
// unmoved vessel to its present position XCUR.
void VESATT(int NODE, int IVES, int ICW71, std::span<const double> XCUR,
            std::span<const double> POSVES, std::span<const double> VESDAT,
            std::span<double> ATTREC) {
  // ICW71 counts the rows of 18 that precede the vessel rows, so with ICW71 = 2 vessel 1 is at row
  // index 2. VESDAT has no such lead.
  const double* p = &POSVES[18 * static_cast<std::size_t>(ICW71 + IVES - 1)];
  const double* v = &VESDAT[18 * static_cast<std::size_t>(IVES - 1)];
  const double* x = &XCUR[3 * static_cast<std::size_t>(NODE - 1)];
  const double d[3] = {x[0] - p[0], x[1] - p[1], x[2] - p[2]};
  const double c1 = std::cos(v[3]), s1 = std::sin(v[3]);
  const double c2 = std::cos(v[4]), s2 = std::sin(v[4]);
  const double c3 = std::cos(v[5]), s3 = std::sin(v[5]);
  // R = Rx(a1) Ry(a2) Rz(a3), rows.
  const double R[3][3] = {{c2 * c3, -c2 * s3, s2},
                          {s1 * s2 * c3 + c1 * s3, -s1 * s2 * s3 + c1 * c3, -s1 * c2},
                          {-c1 * s2 * c3 + s1 * s3, c1 * s2 * s3 + s1 * c3, c1 * c2}};
  double* a = &ATTREC[6 * static_cast<std::size_t>(NODE - 1)];
  for (int i = 0; i < 3; ++i) {
    // The transposed R turns the present offset d back into the vessel's own axes. The difference
    // d - rtd is then what the rotation alone has moved the node. With a third angle of 90 degrees
    // and d = (0, 2, 0), rtd is (2, 0, 0) and the rotation adds (-2, 2, 0) to the vessel's
    // translation. With zero angles the node gets just the translation.
    const double rtd = R[0][i] * d[0] + R[1][i] * d[1] + R[2][i] * d[2];
    a[i] = d[i] - rtd + v[i];
  }
  for (int i = 0; i < 3; ++i) a[3 + i] = v[3 + i];
}

void UPDBC1(int MODE, int ICW71, std::span<const std::int32_t> IBOUND, int /*NCHG*/, int I,
            int& IREL, int NNOD, std::span<std::int32_t> ISTNOD, int /*NVES*/,
            std::span<double> OFFSET, std::span<const double> XCUR,
            std::span<const double> POSVES, std::span<const double> VESDAT,
            std::span<double> ATTREC, int NEL, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> INOCOM, int unit, int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  IREL = 0;
  const std::int32_t* chg = &IBOUND[kBoundaryChangeWords * static_cast<std::size_t>(I - 1)];
  const int n = chg[1], status = chg[2], ref = chg[3];
  // Refused before anything is written, so a rejected entry leaves the node's status, offset and
  // attachment as they were.
  if (FJNODE(n, NEL, MNPC, MPMNPC, IASNC, INOCOM)) {
    unit_write(unit, "*** ERROR IN BOUNDARY CHANGE SPECIFICATION ***");
    unit_write(unit, "Illegal boundary change specification: Attempt to change boundaries for ");
    unit_write(unit, Line().A("node attached to flex-joint! Global FE-node:").I(n, 8).str());
    IERR = -1;
    ERRRTN("UPDBC1", 7001, unit, IERR);
    return;
  }
  for (int k = 0; k < 6; ++k) {
    // A dof that was prescribed or dependent and now becomes free counts as a release, reported as
    // IREL = 2.
    if (chg[4 + k] == 0 && nodes.dof_code(n, 1 + k) >= 1) IREL = 2;
  }
  // A node that already sits on the same vessel keeps its attachment values; they are formed only
  // for a new attachment or a change of vessel.
  if (MODE == 2 && status == 2 && !(nodes.status(n) == 2 && nodes.vessel_or_master(n) == ref)) {
    VESATT(n, ref, ICW71, XCUR, POSVES, VESDAT, ATTREC);
    // Slaves of the node ride on the same vessel, so their attachment values are formed along with
    // it.
    for (int s = 1; s <= NNOD; ++s) {
      if (nodes.status(s) == 3 && nodes.vessel_or_master(s) == n) {
        VESATT(s, ref, ICW71, XCUR, POSVES, VESDAT, ATTREC);
      }
    }
  }
  // A slave whose master sits on a vessel is attached to the master's vessel, not to the node
  // number in ref.
  if (MODE == 2 && status == 3 && nodes.status(ref) == 2) {
    VESATT(n, nodes.vessel_or_master(ref), ICW71, XCUR, POSVES, VESDAT, ATTREC);
  }
  nodes.status(n) = status;
  nodes.vessel_or_master(n) = ref;
  for (int k = 0; k < 6; ++k) nodes.dof_code(n, 1 + k) = chg[4 + k];
  // The rigid arm from master to slave is frozen at the present coordinates. UPDBC3 takes its
  // rotation coefficients from it.
  if (status == 3) {
    for (int k = 0; k < 3; ++k) {
      OFFSET[3 * static_cast<std::size_t>(n - 1) + k] =
          XCUR[3 * static_cast<std::size_t>(n - 1) + k] -
          XCUR[3 * static_cast<std::size_t>(ref - 1) + k];
    }
  }
}

// Enforces two rules that the later steps rely on: a vessel number may not exceed NVES, and a
// slave may not itself be a master. Vessel number 0 passes. It stops at the first violation.
void CHKBC1(std::span<const std::int32_t> ISTNOD, std::span<const std::int32_t> /*ICTRL*/,
            int NVES, int NNOD, int unit, int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("CHKBC1", label, unit, IERR);
  };
  for (int n = 1; n <= NNOD; ++n) {
    const int st = nodes.status(n), dep = nodes.vessel_or_master(n);
    if (st == 2 && dep > NVES) {
      fail(7010);
      unit_write(unit, Line().A("FEM node number ").I(n, 8).str());
      unit_write(unit, Line().A("is attached to vessel number").I(dep, 8).A(".").str());
      unit_write(unit, "This vessel does not exist.");
      unit_write(unit, Line().A("The largest vessel number present is :").I(NVES, 8).str());
      return;
    }
    if (st != 3) continue;
    // Looks for a slave that names n as its master. If 5 depends on 2 and 2 depends on 9, this
    // fails at n = 2 with j = 5.
    for (int j = 1; j <= NNOD; ++j) {
      if (nodes.status(j) == 3 && nodes.vessel_or_master(j) == n) {
        fail(7020);
        unit_write(unit, Line().A("FEM node number ").I(n, 8).A("is a slave node.").str());
        unit_write(unit, Line().A("It is also master of FEM node ").I(j, 8).str());
        unit_write(unit, "A node can not be master AND slave.");
        return;
      }
    }
    // Catches the same chain when the lower number is at its end: if 2 depends on 5 and 5 depends
    // on 9, node 2 has no slaves, but its master 5 has status 3.
    if (nodes.status(dep) == 3) {
      fail(7030);
      unit_write(unit, Line().A("FEM node number ").I(dep, 8).A("is a master node.").str());
      unit_write(unit,
                 Line().A("It is also slave of FEM node ").I(nodes.vessel_or_master(dep), 8).str());
      unit_write(unit, "A node can not be master AND slave.");
      return;
    }
  }
}

// Sorts the nodes into three lists and stores their lengths in ICTRL; entries past a length are
// zero. The lists overlap: a node on vessel 1 and its slave appear in both LIST1 and LIST2, while
// a slave of a status 4 master goes to LIST3 alone.
void BNDLST(std::span<const std::int32_t> ISTNOD, std::span<std::int32_t> ICTRL,
            std::span<std::int32_t> LIST1, std::span<std::int32_t> LIST2,
            std::span<std::int32_t> LIST3, int NNOD, int /*unit*/, int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  for (int n = 0; n < NNOD; ++n) LIST1[n] = LIST2[n] = LIST3[n] = 0;
  int c1 = 0, c2 = 0, c3 = 0;
  for (int n = 1; n <= NNOD; ++n) {
    const int st = nodes.status(n), dep = nodes.vessel_or_master(n);
    const int mst = st == 3 ? nodes.status(dep) : 0;
    if (st < 3 || (st == 3 && mst < 3)) LIST1[c1++] = n;
    // Status 2 with vessel number 0 is left out here, though the line above puts it in LIST1.
    if ((st == 2 && dep > 0) || (st == 3 && mst == 2)) LIST2[c2++] = n;
    if (st == 3 && mst == 4) LIST3[c3++] = n;
  }
  ICTRL[kCw96 - 1] = c1;
  ICTRL[kCw78 - 1] = c2;
  ICTRL[kCw74 - 1] = c3;
}

// Writes one constraint equation per constrained dof. Equation c starts at MPMCEQ[c - 1] in MCEQ,
// with the constrained dof first and any master dofs after it; MSC is 0 for constrained dofs and 1
// for the rest. Pointers and dof numbers count from 1.
void CEQUPD(int NNOD, int NDOF, std::span<std::int32_t> MSC, std::span<const std::int32_t> MADOF,
            std::span<std::int32_t> MCEQ, std::span<std::int32_t> MPMCEQ,
            std::span<std::int32_t> MPAR, std::span<const std::int32_t> ISTNOD, int unit,
            int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  for (int d = 0; d < NDOF; ++d) MSC[d] = 1;
  // One more entry than there are dofs, because each dof can have an equation and a closing
  // pointer follows the last.
  for (int d = 0; d <= NDOF; ++d) MPMCEQ[d] = 0;
  int c = 1, q = 1;
  // Opens equation c but does not advance c, since a slave's master dofs may still have to be
  // appended. The caller advances it.
  const auto constrain = [&](int d) {
    MSC[d - 1] = 0;
    MPMCEQ[c - 1] = q;
    MCEQ[q - 1] = d;
    ++q;
  };
  const auto fault = [&](int n) {
    print_status_fault(ISTNOD, n, unit);
    IERR = -1;
    ERRRTN("CEQUPD", 7030, unit, IERR);
  };
  for (int n = 1; n <= NNOD; ++n) {
    const int st = nodes.status(n), m = nodes.vessel_or_master(n), nd = nodes.dofs(n);
    if (st == 4) continue;
    const int first = MADOF[n - 1];
    if (st < 3) {
      for (int k = 0; k < nd; ++k) {
        const int code = nodes.dof_code(n, 1 + k);
        if (code == 1) {
          constrain(first + k);
          ++c;
        } else if (code != 0) {
          fault(n);
          return;
        }
      }
      continue;
    }
    const int mst = nodes.status(m), md = nodes.dofs(m);
    // A slave dof is tied to the master's dof of the same index, so the master must have at least
    // as many.
    if (md < nd) {
      IERR = -1;
      ERRRTN("CEQUPD", 7020, unit, IERR);
      unit_write(unit, Line().A("Number of dofs at a master node    ").I(m, 8).str());
      unit_write(unit, "must be larger than (or equal to)");
      unit_write(unit, Line().A("the number of dofs at a slave node ").I(n, 8).str());
      return;
    }
    if (mst == 3) {
      IERR = -1;
      ERRRTN("CEQUPD", 7020, unit, IERR);
      unit_write(unit, Line().A("A master node ").I(m, 8).str());
      unit_write(unit, "cannot be dependent of another master node");
      return;
    }
    for (int k = 0; k < nd; ++k) {
      const int code = nodes.dof_code(n, 1 + k);
      if (code == 0) continue;
      if (code != 2) {
        fault(n);
        return;
      }
      constrain(first + k);
      // Only a status 4 master contributes terms; under other masters the slave's equation holds
      // just its own dof. With the slave's dofs from 13 and the master's from 7, the first
      // equation is 13, 7, 11, 12 and the second 14, 8, 10, 12, so they start at 1 and 5.
      if (mst == 4) {
        for (int j = 0; j < md; ++j) {
          if (kDepends[k][j]) MCEQ[(q++) - 1] = MADOF[m - 1] + j;
        }
      }
      ++c;
    }
  }
  // The closing pointer gives the last equation its end, and MPAR[6] receives the number of
  // equations.
  MPMCEQ[c - 1] = q;
  MPAR[6] = c - 1;
}

// Fills the constraint coefficients for the slaves in LIST3. In MODE 2 it first splits velocities
// and accelerations into free, prescribed and dependent copies. It needs MEQN from MPRASS, and
// LIST3 with its count from BNDLST.
void UPDBC3(int MODE, int NDOF, int NNOD, int LCOEF, std::span<const std::int32_t> ISTNOD,
            std::span<const std::int32_t> LIST3, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<const double> OFFSET, std::span<double> COEF,
            std::span<const std::int32_t> ICTRL, std::span<const double> VEL,
            std::span<const double> ACC, const DofCopies& copies, int unit, int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  for (int i = 0; i < LCOEF; ++i) COEF[i] = 0.0;
  if (MODE == 2) {
    for (std::span<double> s : {copies.vel_prescribed, copies.acc_prescribed, copies.vel_free,
                                copies.acc_free, copies.vel_dependent, copies.acc_dependent}) {
      for (int i = 0; i < NDOF; ++i) s[i] = 0.0;
    }
    for (int n = 1; n <= NNOD; ++n) {
      const int first = MADOF[n - 1], nd = MADOF[n] - first;
      for (int k = 0; k < nd; ++k) {
        const int d = first + k - 1;
        const int code = nodes.dof_code(n, 1 + k);
        // A positive MEQN is an equation number and a negative one a constraint number with its
        // sign turned. Zero means neither and is an error.
        if (MEQN[d] >= 1) {
          copies.vel_free[d] = VEL[d], copies.acc_free[d] = ACC[d];
        } else if (MEQN[d] < 0) {
          if (code == 1) {
            copies.vel_prescribed[d] = VEL[d], copies.acc_prescribed[d] = ACC[d];
          } else if (code == 2) {
            copies.vel_dependent[d] = VEL[d], copies.acc_dependent[d] = ACC[d];
          }
        } else {
          IERR = -1;
          ERRRTN("UPDBC3", 7010, unit, IERR);
          unit_write(unit,
                     Line().A("FEM node number ").I(n, 8).A(" is neither free nor prescribed.").str());
          return;
        }
      }
    }
  }
  const int nlist = ICTRL[kCw74 - 1];
  for (int l = 0; l < nlist; ++l) {
    const int n = LIST3[l], m = nodes.vessel_or_master(n);
    const double* e = &OFFSET[3 * static_cast<std::size_t>(n - 1)];
    // Rigid-body relation with the master dof as row and the slave dof as column: the slave moves
    // with the master plus the master's rotation crossed with the arm e.
    double G[6][6] = {};
    for (int i = 0; i < 6; ++i) G[i][i] = 1.0;
    G[4][0] = e[2], G[5][0] = -e[1];
    G[3][1] = -e[2], G[5][1] = e[0];
    G[3][2] = e[1], G[4][2] = -e[0];
    const int first = MADOF[n - 1], nd = MADOF[n] - first, md = nodes.dofs(m);
    for (int k = 0; k < nd; ++k) {
      const int code = MEQN[first + k - 1];
      if (code >= 1) continue;
      // A code of -3 leads to constraint 3 and its start at MPMCEQ[2]. The first coefficient is
      // the constant term, here zero.
      int p = MPMCEQ[-code - 1];
      COEF[p - 1] = 0.0;
      for (int j = 0; j < md; ++j) {
        // Must visit the master dofs in the order CEQUPD used, because COEF runs parallel to MCEQ.
        // For e = (1, 2, 3) the first slave dof gets 0, 1, 3, -2.
        if (kDepends[k][j]) COEF[(++p) - 1] = G[j][k];
      }
    }
  }
}

void rebuild_equation_system(std::span<std::int32_t> IWA, int MODE, const BoundaryModel& m,
                             int unit, int& IERR) {
  IERR = 0;
  const int nnod = m.MPAR[0], ndof = m.MPAR[2];
  CHKBC1(m.ISTNOD, m.ICTRL, m.ICTRL[kCw53Vessels - 1], nnod, unit, IERR);
  if (IERR != 0) return;
  BNDLST(m.ISTNOD, m.ICTRL, m.LIST1, m.LIST2, m.LIST3, nnod, unit, IERR);
  if (IERR != 0) return;
  CEQUPD(nnod, ndof, m.MSC, m.MADOF, m.MCEQ, m.MPMCEQ, m.MPAR, m.ISTNOD, unit, IERR);
  if (IERR != 0) return;
  // Released in the reverse of the order in which they are allocated below. A positive code from
  // DMSREL is cleared and only a negative one stops the rebuild.
  for (int n : {kArrayScratch, kArrayMatrix, kArrayMsky}) {
    DMSREL(IWA, n, 7000, IERR);
    if (IERR < 0) return;
    IERR = 0;
  }
  const int start = DMSHDR(IWA, 4);
  int length = DMSFRE(IWA);
  if (length <= 0) {
    IERR = -1;
    return;
  }
  m.ICTRL[kCw76 - 1] = length;
  // The profile is built directly in the free part of the work array, because its length is not
  // known beforehand. The length goes in as the space available and is then used as the size to
  // allocate.
  MPRASS(m.ICTRL[kCw75 - 1], IWA.subspan(static_cast<std::size_t>(start - 1), length), length,
         m.MNODEX, m.MADOF, m.MPMNPC, m.MNPC, m.MSC, m.MPMCEQ, m.MCEQ, m.MPAR, m.MEQN, unit, IERR);
  if (IERR != 0) return;
  m.ICTRL[kCw76 - 1] = length;
  int iadr = 0;
  DEFAL1(IWA, kArrayMsky, length, 1, iadr, 7000, IERR);
  if (IERR != 0) return;
  // The array must be allocated exactly where the profile was written, or its header would point
  // at other data.
  if (iadr != start) {
    IERR = kMisplacedProfile;
    return;
  }
  DEFAL1(IWA, kArrayMatrix, m.MPAR[11], 2, iadr, 7000, IERR);
  if (IERR != 0) return;
  DEFAL1(IWA, kArrayScratch, m.MPAR[11], 2, iadr, 7000, IERR);
  if (IERR != 0) return;
  UPDBC3(MODE, ndof, nnod, m.MPAR[15], m.ISTNOD, m.LIST3, m.MADOF, m.MPMCEQ, m.MEQN, m.OFFSET,
         m.COEF, m.ICTRL, m.VEL, m.ACC, m.copies, unit, IERR);
}

// Applies the due changes in list order, so a later entry for the same node overrides an earlier
// one, and rebuilds the system once at the end. MODE 1 selects by group number, other modes by
// time. IREL becomes 2 only in MODE 1.
void CHGBOU(std::span<std::int32_t> IWA, int& IREL, int MODE, int& NNOD, int IGROUP,
            const BoundaryModel& m, double T, double DT, int unit, int& IERR) {
  IERR = 0;
  IREL = 0;
  NNOD = m.MPAR[0];
  const auto fail = [&]() {
    // Callers see a negative IERR on failure, even where a called routine returned a positive
    // code.
    if (IERR >= 0) IERR = -1;
    ERRRTN("CHGBOU", 7000, unit, IERR);
  };
  const int nchg = m.ICTRL[kCw91Changes - 1];
  bool any = false;
  for (int i = 1; i <= nchg; ++i) {
    const std::int32_t* chg = &m.IBOUND[kBoundaryChangeWords * static_cast<std::size_t>(i - 1)];
    bool due = false;
    if (MODE == 1) {
      due = chg[0] == IGROUP;
    } else {
      const double u = m.RBOUND[7 * static_cast<std::size_t>(i - 1)];
      // A change is due in the step whose interval, open at its start and closed at its end,
      // contains its time. With DT = 0.5, a time of 0.5 is due at T = 0.5 and not again at T =
      // 1.0. The second clause lets the first step also take times at or before zero.
      due = (T - DT < u && u <= T) || (T == DT && u < DT);
    }
    if (!due) continue;
    any = true;
    int irel = 0;
    UPDBC1(MODE, m.ICTRL[kCw71VesselRow - 1], m.IBOUND, nchg, i, irel, NNOD, m.ISTNOD,
           m.ICTRL[kCw53Vessels - 1], m.OFFSET, m.XCUR, m.POSVES, m.VESDAT, m.ATTREC,
           m.ICTRL[kCw69Elements - 1], m.MNPC, m.MPMNPC, m.IASNC, m.INOCOM, unit, IERR);
    if (IERR != 0) return fail();
    if (MODE == 1 && irel == 2) IREL = 2;
  }
  // With nothing due, the equation system and its arrays stay untouched.
  if (!any) return;

  rebuild_equation_system(IWA, MODE, m, unit, IERR);
  if (IERR == kMisplacedProfile) IERR = -1;
  if (IERR != 0) return fail();
}

}  // namespace tendra
