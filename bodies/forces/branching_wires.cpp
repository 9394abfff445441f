/*
 * Places the branch point where several wire segments meet so that their tensions balance, and
 * returns the force of one segment on its body. In FOCPL3 the segment marked as master does the
 * solving: a vertical search, a coordinate search and a final stiffness correction, each judging
 * trial points by the tension sum from BPFORC. It then stores tension and force in the real record
 * of each segment of the point. The other segments only read those stored values, so the master
 * has to be called before them for the forces to be current. Point position, damping history and
 * broken state live in the caller's arrays and carry over between calls.
 */
#include "bodies/forces/branching_wires.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/forces/coupling_elements.h"

namespace tendra {

using namespace coupling_geometry;

namespace {

// Unbalance below which a branch point is taken as in equilibrium, and the
// nominal weight that keeps an all-slack point from floating.
constexpr float kBalance = 1.0F;
// Marks a branch point that has no position yet, held in its z coordinate. The value is exact in a
// float, so it can be tested with equality.
constexpr float kUnplaced = -9999.0F;
constexpr int kSearchIterations = 500;
constexpr int kWarningsWritten = 1000;

struct WarningRecord {
  int count = 0;
};

// One record serves all branch points and lasts until it is reset.
WarningRecord& warnings() {
  static WarningRecord record;
  return record;
}

// Segment j's integer record and reals.
std::span<std::int32_t> segment_words(std::span<std::int32_t> KCPL, int NW, int j) {
  return KCPL.subspan(at(static_cast<long long>(j - 1) * NW), at(NW));
}
std::span<const std::int32_t> segment_words(std::span<const std::int32_t> KCPL, int NW, int j) {
  return KCPL.subspan(at(static_cast<long long>(j - 1) * NW), at(NW));
}
template <class T>
std::span<T> segment_reals(std::span<T> RCPL, std::span<const std::int32_t> words) {
  // Word 5 holds the one-based start of the segment's reals. The span runs on to the end of RCPL,
  // so it does not stop an index from entering the next segment's values.
  return RCPL.subspan(at(words[5] - 1));
}

// One force evaluation of the search with the unbalance including the
// nominal weight.
struct Evaluation {
  // F is the plain sum of the tensions; Fw also has the nominal weight and steers the search.
  Vec3 F{}, Fw{};
  float fabs = 0.0F, fwabs = 0.0F, tmax = 0.0F;
  // Number of segments that pull, which tells a balanced point from one where all are slack.
  int m = 0;
};

// The branch point search of the master segment: the evaluations and the
// best point seen.
struct BranchSearch {
  int n = 0;
  std::span<const std::int32_t> KJREC;
  int NW = 0;
  std::span<const std::int32_t> KCPL;
  std::span<const float> RCPL;
  std::span<float> SK, SL0, ST, SLEN, SA, SE, SU;
  float TIME = 0.0F;
  // Lowest unbalance seen, without the nominal weight; the start value is high so that the first
  // recorded point replaces it.
  float best = 1.0E10F;
  Vec3 best_point{};

  // Each call overwrites the shared SLEN, SU and ST, which therefore describe the last point
  // evaluated and not the best one.
  Evaluation evaluate(const Vec3& P, bool record) {
    Evaluation e;
    BPFORC(n, KJREC, NW, KCPL, RCPL, SA, P, SE, SK, SL0, TIME, e.F, e.tmax, e.m, SLEN, SU, ST,
           e.fabs);
    e.Fw = e.F;
    e.Fw[2] -= kBalance;
    e.fwabs = norm(e.Fw);
    // A point with all segments slack has zero force and would beat any real equilibrium, so it is
    // not recorded.
    if (record && e.m >= 1 && e.fabs < best) {
      best = e.fabs;
      best_point = P;
    }
    return e;
  }
};

void write_equilibrium_warning(std::span<const std::int32_t> KJREC, float TIME, float unbalance,
                               int LUNIT) {
  // Counting goes on past the limit; only the writing stops.
  if (++warnings().count > kWarningsWritten) return;
  std::string name(8, ' ');
  INT2CH(name, KJREC.first(2), 2);
  unit_write(LUNIT, "");
  unit_write(LUNIT,
             " " + padded("*** WARNING, EQUILIBRIUM OF BRANCH POINT <" + name + "> NOT FOUND", 70));
  unit_write(LUNIT, Line()
                        .A(" Time =")
                        .F(TIME, 11, 3)
                        .A(" Unbal. force =")
                        .E(unbalance, 12, 4)
                        .A(" Limit =")
                        .E(kBalance, 12, 4)
                        .str());
}

// Vertical search: from the start point straight up or down until the
// segments carry the point, or (placed before) until it is balanced.
// Returns true with P the result when it is balanced already.
bool vertical_search(BranchSearch& s, bool first, float dz, Vec3& P, Evaluation& ev) {
  float last_step = 0.0F;
  for (int i = 1;; ++i) {
    ev = s.evaluate(P, !first);
    // With all segments slack only the nominal weight is left, so the unbalance is exactly 1 and
    // passes this test: a point placed before may stay where it hangs slack.
    if (!first && ev.fwabs <= kBalance) return true;
    if (first && ev.m >= 1 && ev.fwabs <= kBalance && i > 1) {
      // Steps back to the point before balance and evaluates again, so that the force handed to
      // the coordinate search belongs to P.
      P[2] -= last_step;
      ev = s.evaluate(P, false);
      return false;
    }
    const float dir = ev.Fw[2] > 0.0F ? 1.0F : -1.0F;
    // Once the segments pull upward by more than the nominal weight the point is carried, and the
    // coordinate search takes over.
    if (ev.m >= 1 && ev.Fw[2] > 0.0F) return false;
    last_step = dir * dz;
    P[2] += last_step;
  }
}

// Coordinate search over x, y and z by probes and secant steps; the result
// point of the search.
Vec3 coordinate_search(BranchSearch& s, bool first, float dz, const Vec3& start,
                       const Evaluation& at_start, std::span<const std::int32_t> KJREC, int LUNIT) {
  float dx = 0.1F, dy = 0.1F;
  Vec3 A = start, B{};
  Evaluation eA = at_start, eB;
  for (int it = 1; it <= kSearchIterations; ++it) {
    B = A;
    // The probe goes the way the net force pulls, since equilibrium lies on that side.
    B[0] = A[0] + (eA.Fw[0] > 0.0F ? dx : -dx);
    eB = s.evaluate(B, true);
    // Secant steps in x wait until the fourth pass. The force difference must exceed 0.1, which
    // keeps the division away from zero.
    if (it >= 4 && std::fabs(eB.Fw[0] - eA.Fw[0]) > 0.1F) {
      float d = -eA.Fw[0] * (B[0] - A[0]) / (eB.Fw[0] - eA.Fw[0]);
      dx = std::min(dx, std::fabs(d));
      if (std::fabs(d) > dx) d *= dx / std::fabs(d);
      A[0] += d;
    }
    A[1] = B[1] + (eB.Fw[1] > 0.0F ? dy : -dy);
    eA = s.evaluate(A, true);
    if (std::fabs(eA.Fw[1] - eB.Fw[1]) > 0.1F) {
      // With forces of 3 and then 1 over a probe of 0.1, d is -3 * 0.1 / (1 - 3) = 0.15. From the
      // fourth pass on it is cut back to dy, here 0.1; before that the full step is taken. The
      // probe length can only shrink.
      float d = -eB.Fw[1] * (A[1] - B[1]) / (eA.Fw[1] - eB.Fw[1]);
      dy = std::min(dy, std::fabs(d));
      if (it >= 4 && std::fabs(d) > dy) d *= dy / std::fabs(d);
      B[1] += d;
    }
    B[2] = A[2];
    eB = s.evaluate(B, true);
    for (;;) {
      A = B;
      A[2] = B[2] + (eB.Fw[2] > 0.0F ? dz : -dz);
      eA = s.evaluate(A, true);
      // For a point placed before, tensions all below the balance limit count as slack, and the
      // search ends here.
      if (!first && eA.tmax < kBalance) return A;
      // On a first placement a probe that slackens every segment has gone too far, so it is
      // retried from B at a third of the length. From 0.2 this takes at most five cuts, down to
      // about 0.0008, and the shorter dz is kept for later passes.
      if (eA.m == 0 && dz > 0.001F) {
        dz /= 3.0F;
        continue;
      }
      break;
    }
    if (std::fabs(eA.Fw[2] - eB.Fw[2]) > 0.1F) {
      // Unlike x and y, the z step is not limited. Forces of 4 at z = 10 and 2 at z = 10.2 give 10
      // + 0.4 = 10.4, while dz stays at 0.2.
      const float z = B[2] - eB.Fw[2] * (A[2] - B[2]) / (eA.Fw[2] - eB.Fw[2]);
      dz = std::min(dz, std::fabs(z - B[2]));
      B[2] = z;
    }
    eB = s.evaluate(B, true);
    if (it == kSearchIterations) {
      write_equilibrium_warning(KJREC, s.TIME, eB.fwabs, LUNIT);
      return B;
    }
    if (eB.fwabs <= kBalance) return B;
    A = B;
    eA = eB;
  }
  return B;
}

}  // namespace

// Includes the warnings that were counted but not written.
int branch_point_warning_count() {
  return warnings().count;
}

// Also lets warnings be written again after the limit was reached.
void branch_point_warnings_reset() {
  warnings() = WarningRecord{};
}

// Sums the tensions at trial point P. Each unit vector runs from the segment's body end to the
// point, so a tension T acts on the point as -T * u. Only segments that are whole, not slack and
// of nonzero length count in M; a tension of exactly zero still counts. RCPL is read but not
// changed, so trial points leave the damping history alone.
void BPFORC(int N, std::span<const std::int32_t> KJREC, int NW, std::span<const std::int32_t> KCPL,
            std::span<const float> RCPL, std::span<const float> SA, std::span<const float> P,
            std::span<const float> SE, std::span<const float> SK, std::span<const float> SL0,
            float TIME, std::span<float> F, float& TMAX, int& M, std::span<float> SLEN,
            std::span<float> SU, std::span<float> ST, float& FABS) {
  Vec3 force{};
  TMAX = 0.0F;
  M = 0;
  const Vec3 p = load3(P);
  for (int i = 1; i <= N; ++i) {
    const std::size_t s = at(i - 1);
    const long long v = 3LL * (i - 1);
    // A broken segment gets a vertical unit vector and no tension; its SLEN is left untouched and
    // must not be relied on.
    if (SA[s] != 0.0F) {
      store3(SU, v, {0.0F, 0.0F, 1.0F});
      ST[s] = 0.0F;
      continue;
    }
    const Vec3 d = sub(p, load3(SE, v));
    if (dot(d, d) == 0.0F) {
      // A segment of no length is slack; the work vector would otherwise
      // keep a tension of an earlier evaluation, which the results store.
      store3(SU, v, {0.0F, 0.0F, 1.0F});
      SLEN[s] = 0.0F;
      ST[s] = 0.0F;
      continue;
    }
    const float len = norm(d);
    const float Te = (len - SL0[s]) * SK[s];
    ST[s] = Te;
    float D = 0.0F;
    if (Te > 1.0F) {
      const auto words = segment_words(KCPL, NW, KJREC[at(6 + i - 1)]);
      const auto R = segment_reals(RCPL, words);
      // Damping follows the strain rate since the stored time R[14]. With R[10] = 5, SL0 = 100,
      // and elongation going from 0.3 to 0.5 in 0.1 time units, D is 5 * 0.2 / (0.1 * 100) = 0.1.
      // When time has not advanced, the stored R[16] is used, which avoids dividing by zero and
      // gives repeated calls the same damping.
      if (TIME > R[14]) {
        D = SL0[s] == 0.0F ? 0.0F : R[10] * (len - SL0[s] - R[15]) / ((TIME - R[14]) * SL0[s]);
      } else {
        D = R[16];
      }
    }
    const Vec3 u = scale(1.0F / len, d);
    store3(SU, v, u);
    SLEN[s] = len;
    const float T = Te + D;
    if (T < 0.0F) {
      ST[s] = 0.0F;
    } else {
      ST[s] = T;
      ++M;
      TMAX = std::max(TMAX, T);
      force = sub(force, scale(T, u));
    }
  }
  store3(F, 0, force);
  FABS = norm(force);
}

// Moves P half a Newton step towards balance, using the summed stiffness of the unbroken segments.
// A vertical segment of length 10 at tension 50 has 50 / 10 = 5 across its direction, so a
// sideways force of 10 asks for 2 and the point moves 1. Each unbroken segment must have a nonzero
// SLEN. If the matrix cannot be inverted, IERR becomes -1 and P is unchanged.
void BPPOS(std::span<float> P, int N, std::span<const float> SA, std::span<const float> SK,
           std::span<const float> SU, std::span<const float> ST, std::span<const float> SLEN,
           std::span<const float> F, int LUNIT, int& IERR) {
  std::array<float, 9> K{};
  for (int i = 1; i <= N; ++i) {
    const std::size_t s = at(i - 1);
    if (SA[s] != 0.0F) continue;
    const Vec3 u = load3(SU, 3LL * (i - 1));
    for (std::size_t c = 0; c < 3; ++c)
      for (std::size_t r = 0; r < 3; ++r) K[3 * c + r] += SK[s] * u[r] * u[c];
    // The geometric stiffness of a tensioned segment across its direction.
    const float g = ST[s] / SLEN[s];
    for (std::size_t d = 0; d < 3; ++d) K[4 * d] += g;
  }
  std::array<float, 9> Kinv{};
  int status = 0;
  M3INV(K, Kinv, LUNIT, status);
  if (status < 0) {
    unit_write(LUNIT, "");
    unit_write(LUNIT, "     *** ERROR *** in routine BPPOS");
    unit_write(LUNIT, "     Call to routine M3INV");
    unit_write(LUNIT, "");
    IERR = -1;
    return;
  }
  std::array<float, 3> dP{};
  GMPROD(Kinv, F, dP, 3, 3, 1, 3, 3, 3);
  for (std::size_t k = 0; k < 3; ++k) P[k] += 0.5F * dP[k];
}

void FOCPL3(int ICPL, int IBODY, std::span<const float> STATE, std::span<std::int32_t> KCPL, int NW,
            std::span<float> RCPL, std::span<std::int32_t> KJREC, std::span<float> RJPOS,
            std::span<const float> GAMMA, float TIME, int EXP1, int EXP2, int LPT,
            std::span<const std::int32_t> KPNT, std::span<const float> RPNT, int MODULE,
            std::span<float> SK, std::span<float> SL0, std::span<float> ST, std::span<float> SLEN,
            std::span<float> SA, std::span<float> SE, std::span<float> SU, std::span<float> CPLFOR,
            int LUNIT, int& IERR) {
  auto fail = [&] {
    IERR = -1;
    ERRWAR("FOCPL3", 100, LUNIT, IERR);
  };
  const auto own = segment_words(KCPL, NW, ICPL);
  if (own[4] != 3) return fail();
  const int n = KJREC[4];
  auto segment = [&](int i) { return KJREC[at(6 + i - 1)]; };

  // Winch ends: the segment follows its point.
  for (int i = 1; i <= n; ++i) {
    const auto words = segment_words(KCPL, NW, segment(i));
    if (words[29] < 1) continue;
    const PointRecord pt = point_record(KPNT, LPT, words[29]);
    words[15] = pt.body();
    store3(segment_reals(RCPL, words), 2, load3(RPNT, pt.first_real - 1));
  }

  // A point switched off gives zero force. CPLFOR must hold at least ten values.
  if ((MODULE == 3 && own[22] == 1) || KJREC[5] == 0) {
    std::fill(CPLFOR.begin(), CPLFOR.begin() + 10, 0.0F);
    return;
  }

  if (own[19] != 0) {
    // The master places the branch point and stores every segment's force.
    int active = 0;
    for (int i = 1; i <= n; ++i) {
      const std::size_t s = at(i - 1);
      const auto words = segment_words(KCPL, NW, segment(i));
      const auto R = segment_reals(RCPL, words);
      // Word 17 marks a segment that may break and word 18 is cleared when it does, so this pair
      // means broken.
      SA[s] = words[17] == 1 && words[18] == 0 ? 1.0F : 0.0F;
      if (SA[s] != 0.0F) continue;
      ++active;
      const float L0 = R[11] + winch_end_length(KPNT, RPNT, LPT, words[29]);
      if (L0 == 0.0F && R[12] == 0.0F) {
        write_run_to_zero_length(segment(i), LUNIT);
        return fail();
      }
      // Wire and end flexibility act in series: R[9] = 100000, L0 = 90 and R[12] = 0.0001 give
      // 100000 / (90 + 10) = 1000. The check above rejects the case where both lengths in the
      // divisor vanish.
      SK[s] = R[9] / (L0 + R[9] * R[12]);
      SL0[s] = L0;
      store3(SE, 3LL * (i - 1), global_point(STATE, GAMMA, words[15], load3(R, 2)));
    }

    BranchSearch search{n, KJREC, NW, KCPL, RCPL, SK, SL0, ST, SLEN, SA, SE, SU, TIME};
    // A point never placed starts from the mean of the segment ends with a coarse vertical step;
    // otherwise the last position is the start and a fine step is enough.
    const bool first = RJPOS[2] == kUnplaced;
    Vec3 P = load3(RJPOS);
    if (first) {
      P = {};
      for (int i = 1; i <= n; ++i) P = add(P, load3(SE, 3LL * (i - 1)));
      P = scale(1.0F / static_cast<float>(n), P);
    }
    const float dz = first ? 0.2F : 0.01F;
    Evaluation ev;
    Vec3 result = P;
    if (!vertical_search(search, first, dz, P, ev)) {
      result = coordinate_search(search, first, dz, P, ev, KJREC, LUNIT);
    }

    // Evaluated again because the work vectors may belong to another trial point. If the search
    // passed a point with less unbalance, that one is used instead.
    ev = search.evaluate(result, false);
    if (ev.fabs > search.best) {
      result = search.best_point;
      ev = search.evaluate(result, false);
    }
    // The correction needs all unbroken segments in tension, which also ensures that none has zero
    // length, since BPPOS divides by it.
    if (ev.m == active && active >= 1) {
      int status = 0;
      BPPOS(result, n, SA, SK, SU, ST, SLEN, ev.F, LUNIT, status);
      if (status < 0) return fail();
      // Lengths, directions and tensions must match the moved point, because the loop below stores
      // them.
      ev = search.evaluate(result, false);
    }
    store3(RJPOS, 0, result);

    for (int i = 1; i <= n; ++i) {
      const std::size_t s = at(i - 1);
      const auto words = segment_words(KCPL, NW, segment(i));
      const auto R = segment_reals(RCPL, words);
      if (SA[s] == 0.0F) {
        const float e = SLEN[s] - SL0[s];
        // Without earlier history the present elongation becomes the reference, so the first
        // damping comes out as zero instead of a false jump from an old value.
        if (words[21] == 0) {
          R[14] = 0.0F;
          R[15] = e;
          R[16] = 0.0F;
        }
        const float t_old = R[14], e_old = R[15];
        // History moves on only when time does. Further calls at the same time then find R[14]
        // equal to TIME, and BPFORC reuses R[16].
        if (TIME > t_old) {
          R[16] = ST[s] >= 1.0F && SL0[s] != 0.0F ? R[10] * (e - e_old) / ((TIME - t_old) * SL0[s])
                                                  : 0.0F;
          R[15] = e;
          R[14] = TIME;
        }
      }
      R[5] = ST[s];
      // The force points from the body end towards the branch point, as the wire pulls on the
      // body.
      store3(R, 6, scale(ST[s], load3(SU, 3LL * (i - 1))));
      // Breaking can start only from time R[0] and above tension R[1]. The other segments keep the
      // forces solved with this one whole; the point is balanced without it at the next master
      // call.
      if (words[17] == 1 && TIME >= R[0] && ST[s] > R[1]) {
        words[18] = 0;
        std::fill(R.begin() + 5, R.begin() + 9, 0.0F);
        // The point is switched off once the unbroken segments no longer
        // tie two bodies together.
        int r = 0;
        for (int j = 1; j <= n && r == 0; ++j) {
          const auto wj = segment_words(KCPL, NW, segment(j));
          if (wj[17] == 0 || wj[18] == 1) r = j;
        }
        bool one_body = true;
        if (r != 0) {
          const int body = segment_words(KCPL, NW, segment(r))[15];
          for (int j = r + 1; j <= n; ++j)
            one_body = one_body && segment_words(KCPL, NW, segment(j))[15] == body;
        }
        if (r == 0 || one_body) KJREC[5] = 0;
      }
    }
  }

  // Master and other segments alike take their result from the stored record, so the stored
  // tension is what gets exported and returned.
  const auto R = segment_reals(RCPL, std::span<const std::int32_t>(own));
  if (exports_element(MODULE, own[23], EXP1, EXP2)) {
    const Vec3 attach = global_point(STATE, GAMMA, IBODY, load3(R, 2));
    const std::array<double, 6> nodes = {attach[0], attach[1], attach[2],
                                         RJPOS[0],  RJPOS[1],  RJPOS[2]};
    const std::array<float, 1> results = {R[5]};
    if (export_coupling_element(ICPL, nodes, results, LUNIT) != 0) return fail();
  }
  // Copies the tension and the three global force components, which body_axes_result then uses
  // with the body's rotation and the attachment point.
  std::copy(R.begin() + 5, R.begin() + 9, CPLFOR.begin());
  body_axes_result(CPLFOR, body_rotation(GAMMA, IBODY), load3(R, 2));
}

}  // namespace tendra
