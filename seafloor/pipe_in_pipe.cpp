/*
 * Detects a slave pipe end entering a master pipe end, then assigns slave elements to the contact
 * elements along the master. CNTGEO compares committed with current end vectors and, on an entry,
 * raises ACTIVE and one of four flags. CNTSTA reads that flag to choose where its search starts,
 * so it belongs after CNTGEO; it drops ACTIVE again when no contact element finds a slave element,
 * which hands the pair back to the entry test. Node 3 of a contact element is the fixed reference
 * for both, while CNTSTA rewrites nodes 1 and 2.
 */
#include "seafloor/pipe_in_pipe.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "seafloor/contact_records.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

using V3 = std::array<double, 3>;

V3 at(std::span<const double> coord, int node) {
  const std::size_t p = 3 * static_cast<std::size_t>(node - 1);
  return {coord[p], coord[p + 1], coord[p + 2]};
}

int node_of(std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int e,
            int k) {
  // Both the start in MPMNPC and k count from 1, hence the 2: a start of 7 and k = 3 give MNPC[8].
  return MNPC[MPMNPC[e - 1] + k - 2];
}

// Search state of CNTSTA.
struct PairSearch {
  int start = 0, end = 0, step = 1;
};
// Set anew by each call with an active pair before it is read, so nothing has to survive between
// calls; as one shared object it rules out concurrent calls.
PairSearch g_search;

}  // namespace

void CNTGEO(int IFIRST, int ISTORE, bool& ACTIVE, int N, int M,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const double> TRACON, std::span<const double> COORD,
            std::span<const std::int32_t> CLIST, std::span<const std::int32_t> SLIST,
            std::span<double> VEC, std::span<std::int32_t> FLAGS, std::span<const double> RADII) {
  // Master ends: node 3 of the first and the last contact element, the
  // master element of the entry; slave ends: the outer nodes of the first
  // and the last slave element. A negative element runs against the list.
  int mnode[2], melem[2], snode[2], selem[2];
  double ms[2], ss[2];
  for (int c = 0; c < 2; ++c) {
    const std::int32_t* entry = &CLIST[7 * static_cast<std::size_t>(c == 0 ? 0 : N - 1)];
    mnode[c] = node_of(MNPC, MPMNPC, entry[0], 3);
    melem[c] = std::abs(entry[1]);
    // Makes the axial component positive from this end into the pipe: +1 at the first end, -1 at
    // the last, flipped for an element that runs against the list. A negative last entry gives -1
    // * -1 = +1.
    ms[c] = (c == 0 ? 1.0 : -1.0) * (entry[1] < 0 ? -1.0 : 1.0);
    const int se = SLIST[2 * static_cast<std::size_t>(c == 0 ? 0 : M - 1)];
    selem[c] = std::abs(se);
    const bool reversed = se < 0;
    snode[c] = node_of(MNPC, MPMNPC, selem[c], (c == 0) != reversed ? 1 : 2);
    ss[c] = (c == 0 ? 1.0 : -1.0) * (reversed ? -1.0 : 1.0);
  }
  const auto end_vector = [&](int c, int k) {
    const V3 xs = at(COORD, snode[k]), xm = at(COORD, mnode[c]);
    std::array<double, 3> v{xs[0] - xm[0], xs[1] - xm[1], xs[2] - xm[2]};
    TRVEC3(v, TRACON.subspan(9 * static_cast<std::size_t>(melem[c] - 1), 9));
    for (double& x : v) x *= ms[c];
    return v;
  };
  // Combination order (1,1), (2,1), (1,2), (2,2): master end fastest.
  const auto store_current = [&] {
    for (int idx = 0; idx < 4; ++idx) {
      const V3 v = end_vector(idx % 2, idx / 2);
      for (int i = 0; i < 3; ++i) VEC[12 + 3 * idx + i] = v[i];
    }
  };
  // The order matters for an inactive pair: the commit below copies the vectors left by the
  // previous call, and only then are new ones stored, so the entry test compares two different
  // states. The first call stores beforehand, as there is nothing earlier to commit.
  if (ACTIVE || IFIRST == 1) store_current();
  if (ISTORE == 0) {
    for (int i = 0; i < 12; ++i) VEC[i] = VEC[12 + i];
  }
  if (!ACTIVE) {
    store_current();
    for (int idx = 0; idx < 4; ++idx) {
      const int c = idx % 2, k = idx / 2;
      const double* o = &VEC[3 * idx];
      const double* q = &VEC[12 + 3 * idx];
      // An end that was already level with or inside the mouth at the last commit cannot enter
      // now; one still outside in both states stays a candidate with flag 0.
      if (o[0] >= 0.0) {
        FLAGS[idx] = -1;
      } else if (o[0] * q[0] > 0.0) {
        FLAGS[idx] = 0;
      } else {
        const std::size_t ts = 9 * static_cast<std::size_t>(selem[k] - 1);
        std::array<double, 3> axis{TRACON[ts] * ss[k], TRACON[ts + 3] * ss[k],
                                   TRACON[ts + 6] * ss[k]};
        TRVEC3(axis, TRACON.subspan(9 * static_cast<std::size_t>(melem[c] - 1), 9));
        // The slave's axis, pointing from its end into its own body, must lead back out of the
        // master; otherwise the end crossed the mouth with its body ahead of it.
        if (!(axis[0] * ms[c] < 0.0)) {
          FLAGS[idx] = -1;
        } else {
          // Interpolates to the point where the axial component is zero, leaving the radial
          // distance. From (-3,1,0) to (1,5,0), t = 3/4 and the point is (0,4,0): an entry if the
          // radius exceeds 4. The divisor is nonzero because o[0] is negative here.
          const double t = std::fabs(o[0]) / (std::fabs(o[0]) + std::fabs(q[0]));
          double p2 = 0.0;
          for (int i = 0; i < 3; ++i) {
            const double p = o[i] + t * (q[i] - o[i]);
            p2 += p * p;
          }
          if (std::sqrt(p2) < RADII[idx]) {
            FLAGS[idx] = 1;
            ACTIVE = true;
          } else {
            FLAGS[idx] = -1;
          }
        }
      }
    }
  }
  // Several combinations can pass in one call; the first in storage order wins, so CNTSTA finds a
  // single flag of 1.
  for (int idx = 0; idx < 4; ++idx) {
    if (FLAGS[idx] == 1) {
      for (int o = 0; o < 4; ++o) {
        if (o != idx) FLAGS[o] = -1;
      }
      break;
    }
  }
}

void CNTSTA(std::span<std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const double> COORD, std::span<double> REC,
            std::span<const std::int32_t> CLIST, std::span<const std::int32_t> SLIST, int N,
            int M, int NELSTR, int I, std::span<std::int32_t> FLAGS, int& ICHG, bool& ACTIVE,
            int IFIRST) {
  const auto contact_element = [&](int b) { return CLIST[7 * static_cast<std::size_t>(b - 1)]; };
  const auto record = [&](int b) {
    return REC.subspan(static_cast<std::size_t>(contact_element(b) - NELSTR - 1) * 20, 20);
  };
  const auto set_nodes = [&](int b, int n1, int n2) {
    const int p = MPMNPC[contact_element(b) - 1] - 1;
    // ICHG is only ever lowered here, never reset, so one change among many elements is enough to
    // report it.
    if (MNPC[p] != n1 || MNPC[p + 1] != n2) ICHG = -1;
    MNPC[p] = n1;
    MNPC[p + 1] = n2;
  };
  const auto collapse = [&](int b) {
    const int n3 = node_of(MNPC, MPMNPC, contact_element(b), 3);
    // Placing nodes 1 and 2 on node 3 leaves the element without a slave but with valid node
    // numbers.
    set_nodes(b, n3, n3);
    const std::span<double> r = record(b);
    r[0] = kKindPipNoSlave;
    if (IFIRST == 1) r[8] = 1.0;
  };
  if (!ACTIVE) {
    for (int b = 1; b <= N; ++b) collapse(b);
    return;
  }
  int combo = 0;
  while (combo < 4 && FLAGS[combo] != 1) ++combo;
  // Undoes the storage order: combination 2 is master end 1 with slave end 2, so the slave list is
  // searched from M down to 1.
  const bool master_end1 = combo % 2 == 0;
  const bool slave_end1 = combo < 2;
  PairSearch& sc = g_search;
  sc.start = slave_end1 ? 1 : M;
  sc.end = slave_end1 ? M : 1;
  sc.step = slave_end1 ? 1 : -1;
  const auto slave_nodes = [&](int k, int& a, int& b) {
    const int se = std::abs(SLIST[2 * static_cast<std::size_t>(k - 1)]);
    a = node_of(MNPC, MPMNPC, se, 1);
    b = node_of(MNPC, MPMNPC, se, 2);
  };
  const auto dist = [&](int n, const V3& x) {
    const V3 y = at(COORD, n);
    return std::sqrt((y[0] - x[0]) * (y[0] - x[0]) + (y[1] - x[1]) * (y[1] - x[1]) +
                     (y[2] - x[2]) * (y[2] - x[2]));
  };
  const auto projection = [&](int k, const V3& x) {
    int a = 0, b = 0;
    slave_nodes(k, a, b);
    const V3 xa = at(COORD, a), xb = at(COORD, b);
    double num = 0.0, den = 0.0;
    for (int i = 0; i < 3; ++i) {
      num += (xb[i] - xa[i]) * (x[i] - xa[i]);
      den += (xb[i] - xa[i]) * (xb[i] - xa[i]);
    }
    return num / den;
  };

  int matched = 0;
  bool stop_rest = false;
  for (int pos = 0; pos < N; ++pos) {
    // Walks from the entered master end inwards. After a first match, the first element without
    // one ends the walk and the rest are collapsed, so the matched elements form one unbroken run.
    const int b = master_end1 ? pos + 1 : N - pos;
    if (stop_rest) {
      collapse(b);
      continue;
    }
    const V3 xm = at(COORD, node_of(MNPC, MPMNPC, contact_element(b), 3));
    double best = std::numeric_limits<double>::max();
    int kbest = 0, nbest = 0;
    for (int k = sc.start;; k += sc.step) {
      int na = 0, nb = 0;
      slave_nodes(k, na, nb);
      const double da = dist(na, xm), db = dist(nb, xm);
      // Once a match exists the distance is taken to fall and then rise along the search, so the
      // first element with both nodes farther away ends it. Before that the whole range is
      // scanned.
      if (matched > 0 && da > best && db > best) break;
      if (da < best) best = da, kbest = k, nbest = na;
      if (db < best) best = db, kbest = k, nbest = nb;
      if (k == sc.end) break;
    }
    // A neighbour sharing the nearest node is the second candidate.
    int second = 0;
    // No neighbour shares the nearest node when that node is a free end of the slave pipe; second
    // then stays 0.
    for (const int nk : {kbest - 1, kbest + 1}) {
      if (nk < 1 || nk > M) continue;
      int na = 0, nb = 0;
      slave_nodes(nk, na, nb);
      if (na == nbest || nb == nbest) {
        second = nk;
        break;
      }
    }
    int accepted = 0;
    const double xi = projection(kbest, xm);
    if (second == 0) {
      // At a free end, a projection past the element means the slave does not reach this far; the
      // small margin absorbs rounding.
      if (xi >= -0.0001 && xi <= 1.0001) accepted = kbest;
    } else {
      const double xi2 = projection(second, xm);
      if (xi >= 0.0 && xi <= 1.0) {
        accepted = kbest;
      } else if (xi2 >= 0.0 && xi2 <= 1.0) {
        accepted = second;
      } else {
        // At a kink the point can project past both elements. The smaller overshoot beyond the
        // shared node, in element lengths, wins: 0.02 on kbest against 0.01 on second picks
        // second, and a tie keeps kbest.
        const auto overshoot = [&](int k, double x) {
          int na = 0, nb = 0;
          slave_nodes(k, na, nb);
          return na == nbest ? -x : x - 1.0;
        };
        accepted = overshoot(second, xi2) < overshoot(kbest, xi) ? second : kbest;
      }
    }
    if (accepted == 0) {
      collapse(b);
      if (matched > 0) stop_rest = true;
      continue;
    }
    int na = 0, nb = 0;
    slave_nodes(accepted, na, nb);
    set_nodes(b, na, nb);
    const std::span<double> r = record(b);
    r[0] = kKindPipActive;
    r[1] = I;
    r[2] = b;
    // Stores the position in the pair's slave list, not the element number.
    r[3] = accepted;
    if (IFIRST == 1) r[8] = 1.0;
    ++matched;
    if (IFIRST != 1 && FLAGS[2] != 0) {
      // Deeper in the master lie slave elements nearer the end that entered, so the next search
      // starts at this match and runs back towards that end.
      sc.start = accepted;
      sc.end = slave_end1 ? 1 : M;
      sc.step = slave_end1 ? -1 : 1;
      if (sc.start == sc.end) sc.step = 1;
    }
  }
  if (M > 1 && matched == 1) {
    int first = 0, last = 0;
    for (int b = 1; b <= N; ++b) {
      const std::span<double> r = record(b);
      if (record_int(r[0]) != kKindPipActive) continue;
      if (first == 0) first = record_int(r[3]);
      last = record_int(r[3]);
    }
    if (first < last) {
      FLAGS[0] = -1, FLAGS[1] = -1, FLAGS[2] = 1, FLAGS[3] = -1;
    } else if (first > last) {
      FLAGS[0] = 1, FLAGS[1] = -1, FLAGS[2] = -1, FLAGS[3] = -1;
    }
  }
  if (matched == 0) {
    // Clearing the flag along with ACTIVE leaves the pair as not entered, ready for CNTGEO to test
    // again.
    ACTIVE = false;
    for (int idx = 0; idx < 4; ++idx) {
      if (FLAGS[idx] == 1) FLAGS[idx] = 0;
    }
  }
}

}  // namespace tendra
