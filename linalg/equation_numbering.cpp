/*
 * Turns dof statuses and constraint equations into equation numbers, then into the skyline
 * pointers of the system matrix. Both entry points pack their arguments into one Model and run the
 * same stages: status scan, constraint check, numbering, profile. Each stage relies on what
 * earlier ones left in MPAR and MEQN, and a failing stage ends the run. Slaves carry negative
 * entries in MEQN, which the profile stage follows to their masters.
 */
#include "linalg/equation_numbering.h"

#include <algorithm>
#include <limits>

#include "linalg/equation_numbers.h"

namespace tendra {

namespace {

// PRASS accepts at most 299 masters per constraint, PRASSX at most 300.
constexpr int kMasterLimit = 300;

// Views of the caller's arrays, nothing is copied. The renumbered flag selects the node order, the
// master limit and the set of message codes.
struct Model {
  std::span<const std::int32_t> madof, mpmnpc, melnod, msc, mpmceq, mceqdf;
  std::span<const std::int32_t> mnodex, mnnn;  // empty for PRASS
  bool renumbered = false;
  int lpu = 0;
};

// Reports a failure naming a dof: PRASS passes the dof, PRASSX its local
// number and external node.
void report_dof(const Model& m, int nnodes, int code, int dof, int extra, int& ierr) {
  if (!m.renumbered) {
    ASMERR(code, dof, extra, m.lpu, ierr);
    return;
  }
  int local = 0;
  int node = 0;
  locate_dof(m.madof, m.mnodex, nnodes, dof, local, node);
  // Codes 1, 2, 4 and 6 become 21, 22, 24 and 26. The extra value has no place in these messages
  // and is dropped.
  ASMERR(code + 20, local, node, m.lpu, ierr);
}

// Checks every constraint before giving up, so one call can report several errors and lower IERR
// several times. MEQN entries of accepted slaves are written along the way, also when the result
// is false; the MPAR words are set only on success.
bool constraints_checked(const Model& m, std::span<std::int32_t> MPAR, std::span<std::int32_t> MEQN,
                         int& ierr) {
  const int nnodes = MPAR[0];
  const int ndof = MPAR[2];
  const int nceq = MPAR[6];
  const auto ldf = static_cast<int>(m.mceqdf.size());
  int without = 0;
  int with = 0;
  bool failed = false;
  const int limit = m.renumbered ? kMasterLimit : kMasterLimit - 1;
  for (int i = 1; i <= nceq; ++i) {
    const int p = m.mpmceq[i - 1];
    // The slave takes the first entry, hence the extra 1: pointers 4 and 7 mean a slave at 4 and
    // two masters at 5 and 6. Equal pointers give -1, which is reported further down.
    const int masters = m.mpmceq[i] - p - 1;
    // A pointer outside MCEQDF is a corrupt pointer array like a negative count.
    if (p < 1 || p > ldf || (masters > 0 && p + masters > ldf)) {
      ASMERR(m.renumbered ? 25 : 5, i, 0, m.lpu, ierr);
      failed = true;
      // The pointer cannot be used as an index, so the slave is not even read.
      continue;
    }
    const int s = m.mceqdf[p - 1];
    if (masters > limit) {
      if (m.renumbered) {
        report_dof(m, nnodes, 2, s, masters, ierr);
      } else {
        ASMERR(2, s, masters, m.lpu, ierr);
      }
      failed = true;
    } else if (s < 1 || s > ndof) {
      ASMERR(m.renumbered ? 23 : 3, s, 0, m.lpu, ierr);
      failed = true;
    } else if (m.msc[s - 1] != 0) {
      report_dof(m, nnodes, 4, s, 0, ierr);
      failed = true;
    } else {
      MEQN[s - 1] = -i;
      if (masters == 0) {
        ++without;
      } else if (masters > 0) {
        ++with;
        for (int k = 1; k <= masters; ++k) {
          const int md = m.mceqdf[p + k - 1];
          // The range test must come first because md indexes MSC. A master needs a status of 1 or
          // more, so later stages can count on it having a positive equation number. The message
          // names the slave, not the master.
          if (md < 1 || md > ndof || m.msc[md - 1] < 1) {
            report_dof(m, nnodes, 6, s, 0, ierr);
            failed = true;
          }
        }
      } else {
        ASMERR(m.renumbered ? 25 : 5, i, 0, m.lpu, ierr);
        failed = true;
      }
    }
  }
  if (failed) return false;
  // Replaces the 0 that the status scan stored; the last pointer is one past the end of MCEQDF.
  MPAR[15] = nceq > 0 ? m.mpmceq[nceq] - 1 : 0;
  MPAR[8] = without;
  MPAR[9] = with;
  return true;
}

// Inverts MNNN into IWORK, so that IWORK(k) is the node with new number k, then numbers the dofs
// node by node. MNNN = 3, 1, 2 gives IWORK = 2, 3, 1. A slot still 0 shows that MNNN is no
// permutation.
bool numbered_in_node_order(const Model& m, std::span<std::int32_t> MPAR,
                            std::span<std::int32_t> IWORK, std::span<std::int32_t> MEQN,
                            int& ierr) {
  const int nnodes = MPAR[0];
  std::fill_n(IWORK.begin(), nnodes, 0);
  for (int i = 1; i <= nnodes; ++i) {
    const int k = m.mnnn[i - 1];
    if (k > nnodes) {
      ASMERR(28, m.mnodex[i - 1], k, m.lpu, ierr);
      return false;
    }
    if (k < 1) {
      ASMERR(29, 0, 0, m.lpu, ierr);
      return false;
    }
    IWORK[k - 1] = i;
  }
  int next1 = 0;
  // Status-2 equations start after all status-1 equations, whose count the scan left in MPAR(4).
  int next2 = MPAR[3];
  for (int k = 1; k <= nnodes; ++k) {
    const int node = IWORK[k - 1];
    if (node == 0) {  // two nodes share a new number
      ASMERR(29, 0, 0, m.lpu, ierr);
      return false;
    }
    for (int d = m.madof[node - 1]; d < m.madof[node]; ++d) {
      const int s = m.msc[d - 1];
      if (s != 1 && s != 2) continue;
      // The scan cleared all of MEQN and slaves have status 0, so a nonzero entry here means that
      // two node ranges in MADOF share this dof.
      if (MEQN[d - 1] != 0) {
        ASMERR(29, 0, 0, m.lpu, ierr);
        return false;
      }
      MEQN[d - 1] = s == 1 ? ++next1 : ++next2;
    }
  }
  return true;
}

// Lowest equation among the masters of constraint q, or `d` if lower.
int lowest_master(const Model& m, std::span<const std::int32_t> MEQN, int q, int d) {
  // Starts one past the pointer to skip the slave itself, which has a negative entry and would win
  // the minimum.
  for (int p = m.mpmceq[q - 1] + 1; p < m.mpmceq[q]; ++p)
    d = std::min(d, MEQN[m.mceqdf[p - 1] - 1]);
  return d;
}

// MSKY serves twice: first it holds the top row of each column, then the running sum of column
// heights. An element couples all its equations, so each of their columns must reach up to the
// lowest one, and the masters of its slaves count as equations of the element.
bool profile_built(const Model& m, std::span<std::int32_t> MPAR, std::span<std::int32_t> IWORK,
                   std::span<const std::int32_t> MEQN, std::span<std::int32_t> MSKY, int& ierr) {
  const int nel = MPAR[1];
  const int neq = MPAR[10];
  for (int j = 1; j <= neq; ++j) MSKY[j - 1] = j;  // f(j), the top row of column j
  for (int e = 1; e <= nel; ++e) {
    const int first = m.mpmnpc[e - 1];
    const int nnod = m.mpmnpc[e] - first;
    int nedof = 0;
    int nmast = 0;
    int npres = 0;
    ELMEQN(m.madof, m.melnod.subspan(first - 1), m.mpmceq, MEQN, nnod, IWORK, nedof, nmast, npres);
    // ELMEQN counts past the end of IWORK without storing, so this test must precede any read of
    // the entries.
    if (nedof > static_cast<int>(IWORK.size())) {
      ASMERR(m.renumbered ? 27 : 7, nedof, 0, m.lpu, ierr);
      return false;
    }
    int d = std::numeric_limits<int>::max();
    for (int k = 0; k < nedof; ++k) {
      const int e = IWORK[k];
      if (e > 0) d = std::min(d, e);
      if (e < 0 && nmast > 0) d = lowest_master(m, MEQN, -e, d);
    }
    // An element with no free dof and no master adds nothing to the profile.
    if (d == std::numeric_limits<int>::max()) continue;
    for (int k = 0; k < nedof; ++k) {
      const int e = IWORK[k];
      if (e > 0) {
        MSKY[e - 1] = std::min(MSKY[e - 1], d);
      } else if (e < 0) {
        const int q = -e;
        for (int p = m.mpmceq[q - 1] + 1; p < m.mpmceq[q]; ++p) {
          const int r = MEQN[m.mceqdf[p - 1] - 1];
          MSKY[r - 1] = std::min(MSKY[r - 1], d);
        }
      }
    }
  }
  if (neq > 0) MSKY[0] = 1;
  // Ascending order matters: entry j-1 is already a pointer while entry j is still a top row. Top
  // rows 1, 1, 3, 2 have heights 1, 2, 1, 3 and become 1, 3, 4, 7.
  for (int j = 2; j <= neq; ++j) MSKY[j - 1] = MSKY[j - 2] + j - MSKY[j - 1] + 1;
  MPAR[11] = neq > 0 ? MSKY[neq - 1] : 0;

  const int nfirst = MPAR[3];
  MPAR[12] = 0;
  MPAR[13] = 0;
  if (nfirst > 0) {
    int best = 1;
    int column = 1;
    for (int j = 2; j <= nfirst; ++j) {
      const int h = MSKY[j - 1] - MSKY[j - 2];
      // Strictly greater, so the first of several equally high columns is kept.
      if (h > best) {
        best = h;
        column = j;
      }
    }
    const int ndof = MPAR[2];
    const int nnodes = MPAR[0];
    int node = 0;
    for (int d = 1; d <= ndof; ++d) {
      if (MEQN[d - 1] != column) continue;
      for (int i = 1; i <= nnodes; ++i) {
        // Keeps the last node that starts at or before d, which passes over nodes without dofs.
        // This is the internal node number.
        if (m.madof[i - 1] <= d) node = i;
      }
      break;
    }
    MPAR[12] = best;
    MPAR[13] = node;
  }
  return true;
}

void number_equations(const Model& m, std::span<std::int32_t> MPAR, std::span<std::int32_t> IWORK,
                      std::span<std::int32_t> MEQN, std::span<std::int32_t> MSKY, int& IERR) {
  IERR = 0;
  const int nnodes = MPAR[0];
  const int nel = MPAR[1];
  const int ndof = MPAR[2];
  if (m.madof[nnodes] != ndof + 1) {
    ASMERR(m.renumbered ? 27 : 7, m.madof[nnodes] - 1, 0, m.lpu, IERR);
    return;
  }
  MPAR[14] = m.mpmnpc[nel] - 1;
  const auto bad_status = [&](int dof, int) { report_dof(m, nnodes, 1, dof, 0, IERR); };
  // The second argument clears MEQN for every dof when nodes are renumbered, which the duplicate
  // test in numbered_in_node_order depends on.
  if (!scan_dof_statuses(m.msc, m.renumbered, MPAR, MEQN, bad_status)) return;
  if (!constraints_checked(m, MPAR, MEQN, IERR)) return;
  if (m.renumbered) {
    if (!numbered_in_node_order(m, MPAR, IWORK, MEQN, IERR)) return;
  } else {
    number_in_dof_order(m.msc, MPAR, MEQN);
  }
  // The result can be ignored, since a failure has already lowered IERR through ASMERR.
  profile_built(m, MPAR, IWORK, MEQN, MSKY, IERR);
}

}  // namespace

// Statuses 1, 2, 0, 1 with MPAR(4) = 2 give equations 1, 3, unchanged, 2. MPAR(4) must therefore
// be set by the scan beforehand.
void number_in_dof_order(std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPAR,
                         std::span<std::int32_t> MEQN) {
  const int ndof = MPAR[2];
  int next1 = 0;
  int next2 = MPAR[3];
  for (int d = 1; d <= ndof; ++d) {
    if (MSC[d - 1] == 1) MEQN[d - 1] = ++next1;
    if (MSC[d - 1] == 2) MEQN[d - 1] = ++next2;
  }
}

void locate_dof(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
                int NNODES, int DOF, int& LOCAL, int& NODE) {
  LOCAL = 0;
  NODE = 0;
  for (int i = 1; i <= NNODES; ++i) {
    // The half-open range means a node without dofs never matches.
    if (MADOF[i - 1] <= DOF && DOF < MADOF[i]) {
      LOCAL = DOF - MADOF[i - 1] + 1;
      NODE = i <= static_cast<int>(MNODEX.size()) ? MNODEX[i - 1] : 0;
      return;
    }
  }
}

int largest_element_dofs(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
                         std::span<const std::int32_t> MELNOD, int NEL) {
  int largest = 0;
  for (int e = 1; e <= NEL; ++e) {
    int sum = 0;
    for (int p = MPMNPC[e - 1]; p < MPMNPC[e]; ++p) {
      const int n = MELNOD[p - 1];
      // MADOF(n+1) - MADOF(n) is the dof count of node n, so only the pointers are needed, not the
      // statuses.
      sum += MADOF[n] - MADOF[n - 1];
    }
    largest = std::max(largest, sum);
  }
  return largest;
}

void PRASS(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
           std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MSC,
           std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF, int LPU,
           std::span<std::int32_t> MPAR, std::span<std::int32_t> IWORK,
           std::span<std::int32_t> MEQN, std::span<std::int32_t> MSKY, int& IERR) {
  Model m{MADOF, MPMNPC, MELNOD, MSC, MPMCEQ, MCEQDF, {}, {}, false, LPU};
  number_equations(m, MPAR, IWORK, MEQN, MSKY, IERR);
}

void PRASSX(std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MNODEX,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MELNOD,
            std::span<const std::int32_t> MSC, std::span<const std::int32_t> MPMCEQ,
            std::span<const std::int32_t> MCEQDF, std::span<const std::int32_t> MNNN, int LPU,
            std::span<std::int32_t> MPAR, std::span<std::int32_t> IWORK,
            std::span<std::int32_t> MEQN, std::span<std::int32_t> MSKY, int& IERR) {
  // The fields are filled by position and share one type, so a swapped pair would still compile;
  // MNODEX and MNNN come after the constraint arrays here, unlike in the parameter list.
  Model m{MADOF, MPMNPC, MELNOD, MSC, MPMCEQ, MCEQDF, MNODEX, MNNN, true, LPU};
  number_equations(m, MPAR, IWORK, MEQN, MSKY, IERR);
}

}  // namespace tendra
