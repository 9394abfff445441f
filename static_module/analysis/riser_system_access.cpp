/*
 * Sums up a riser system by line and lays out its straight reference geometry. RISDAT adds up
 * weight, drag and length through CATDAT and leaves one row per additional line in TRAN10. REFGEO
 * passes its arguments to REFSRI, which reads those rows for the start height and for the
 * direction in which the lines hang, so TRAN10 has to be filled first. REFSRI places nodes one
 * after another, each from its neighbour, and writes them straight into COOR. ICONEQ is a separate
 * lookup from a super node to its constraint equation.
 */
#include "static_module/analysis/riser_system_access.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"
#include "static_module/analysis/riser_segment_data.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

// Word k (from 1) of an array, 0 outside it: generated data is read without
// trusting its pointers.
template <class T>
T at(std::span<const T> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : T{};
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

// Sums over one segment read by CATDAT with the checks on.
struct SegmentSums {
  float weight = 0.0F;  // submerged weight of the segment and its end components
  float drag = 0.0F;    // length times normal drag plus the components' drag factors
  float length = 0.0F;
};

// The CATDAT arguments that stay the same from segment to segment. RISDAT fills it by position, so
// the order of the members must match its initialiser.
struct SegmentTables {
  std::span<const std::int32_t> IASEDA;
  int NIDATS;
  std::span<const float> RASEDA;
  int NRDATS;
  std::span<const std::int32_t> IPSTFD, MPMNPC, MNPC;
  int NELTOT, NSEG, NNOD, NODCOM, NSTDAT;
  std::span<const float> RNOCOM;
  std::span<const std::int32_t> INOCOM;
  float RHOG;
};

// Adds to sum without clearing it, so one SegmentSums can collect several segments. A segment that
// CATDAT refuses leaves sum unchanged.
bool segment_sums(const SegmentTables& t, int iseg, int unit, SegmentSums& sum) {
  int nel = 0, iel1 = 0, iel2 = 0, iea = 0, ipelo = 0, ipeaf = 0, ibu1 = 0, ibu2 = 0;
  int icoo1 = 0, icoo2 = 0, ielcat = 0, iend1 = 0, inod2 = 0, iend2 = 0, ierr = 0;
  float slgth = 0.0F;
  float load[4] = {}, p1[4] = {}, p2[4] = {};
  CATDAT(t.IASEDA, t.NIDATS, t.RASEDA, t.NRDATS, t.IPSTFD, t.MPMNPC, t.MNPC, iseg, t.NELTOT, t.NSEG,
         t.NNOD, t.NODCOM, t.NSTDAT, 1, nel, iel1, iel2, slgth, iea, ipelo, ipeaf, ibu1, ibu2,
         icoo1, icoo2, ielcat, iend1, inod2, iend2, load, p1, p2, t.INOCOM, t.RNOCOM, t.RHOG,
         unit, ierr);
  if (ierr < 0) return false;
  sum.length += slgth;
  // Weight less buoyancy per unit length, times the length: 100 and 60 over a length of 50 add
  // 2000.
  sum.weight += (load[0] - load[1]) * slgth;
  sum.drag += slgth * load[2];
  // p[0] - p[1] takes the buoyancy out again and leaves the submerged weight. The coordinate
  // system picks the drag word: 1 takes RNOCOM word 6, 2 takes word 8, which also serves flex
  // joints because CATDAT reports them as 2.
  const auto component = [&](int ibu, int icoo, const float* p) {
    if (ibu <= 0) return;
    sum.weight += p[0] - p[1];
    if (icoo == 1) sum.drag += p[3];
    if (icoo == 2) sum.drag += p[2];
  };
  component(ibu1, icoo1, p1);
  component(ibu2, icoo2, p2);
  return true;
}

// Both ends are included. A range with last below first adds nothing and succeeds; a refusal
// midway leaves the earlier segments in sum.
bool range_sums(const SegmentTables& t, int first, int last, int unit, SegmentSums& sum) {
  for (int s = first; s <= last; ++s) {
    if (!segment_sums(t, s, unit, sum)) return false;
  }
  return true;
}

// Nodes of element e: (first, second).
std::pair<int, int> element_nodes(std::span<const std::int32_t> MPMNPC,
                                  std::span<const std::int32_t> MNPC, int e) {
  // An element outside MPMNPC gives p = 0 and so a first node of 0, while the second is then read
  // from MNPC(1). Judge such a pair by its first node.
  const int p = at(MPMNPC, e);
  return {at(MNPC, p), at(MNPC, p + 1L)};
}

}  // namespace

// Strain of segment s under the force f: a division for a constant stiffness, otherwise an
// interpolation with the table's forces as the argument and its strains as the values. eps is
// usable only when true is returned.
bool segment_strain(std::span<const std::int32_t> IASEDA, int NIDATS,
                    std::span<const std::int32_t> IPSTFD, std::span<const float> STFDAT, int s,
                    float f, float& eps, int unit) {
  const int iea = at(IASEDA, static_cast<long>(s - 1) * NIDATS + 4);
  const int ip = at(IPSTFD, s);
  if (iea <= 1) {
    const float ea = at(STFDAT, ip);
    // Also catches a pointer outside STFDAT, for which at() gives 0.
    if (ea == 0.0F) return false;
    eps = f / ea;
    return true;
  }
  // Strains and forces lie back to back, so 2 * iea words are needed: ip 11 with iea 5 ends at
  // word 20.
  if (ip < 1 || static_cast<std::size_t>(ip + 2 * iea - 1) > STFDAT.size()) return false;
  const auto strains = STFDAT.subspan(static_cast<std::size_t>(ip - 1),
                                      static_cast<std::size_t>(iea));
  const auto forces = STFDAT.subspan(static_cast<std::size_t>(ip - 1 + iea),
                                     static_cast<std::size_t>(iea));
  int check = 0, ierr = 0;
  const float fi[1] = {f};
  float ei[1] = {0.0F};
  LININT(strains, ei, forces, fi, iea, 1, check, unit, ierr);
  eps = ei[0];
  return ierr >= 0;
}

// The main line, listed in MRLINE, is summed first, then each additional line from its four IBRADA
// words, of which the first is the type and the last two the segment range. A refusal stops at
// once and leaves the totals and rows reached so far.
void RISDAT(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const std::int32_t> IPSTFD, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, int NELTOT, int NSEG, int NNOD, int NODCOM,
            int NSTDAT, std::span<const float> RNOCOM, std::span<const std::int32_t> INOCOM,
            std::span<const std::int32_t> MRLINE, int NMRSEG, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<float> TRAN10, float& WTOT,
            float& SMSLIN, float RHOG, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, int NTLIN, int unit, int& IERR) {
  IERR = 0;
  WTOT = 0.0F;
  SMSLIN = 0.0F;
  const SegmentTables t{IASEDA, NIDATS, RASEDA, NRDATS, IPSTFD, MPMNPC, MNPC,   NELTOT,
                        NSEG,   NNOD,   NODCOM, NSTDAT, RNOCOM, INOCOM, RHOG};
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("RISDAT", label, unit, IERR);
  };
  SegmentSums main;
  for (int k = 1; k <= NMRSEG; ++k) {
    if (!segment_sums(t, at(MRLINE, k), unit, main)) return fail(1100);
  }
  // The length covers the main line only, while WTOT goes on growing with the additional lines
  // below.
  SMSLIN = main.length;
  WTOT = main.weight;
  for (int b = 1; b <= NTBRAN; ++b) {
    const long r = 4L * (b - 1);
    const int type = at(IBRADA, r + 1);
    SegmentSums line;
    if (!range_sums(t, at(IBRADA, r + 3), at(IBRADA, r + 4), unit, line)) return fail(1400);
    // A line of type 3 counts by half in all three sums: weight 80 and length 30 are stored as 40
    // and 15.
    if (type == 3) {
      line.weight *= 0.5F;
      line.drag *= 0.5F;
      line.length *= 0.5F;
    } else if (type < 0) {
      int first = 0, last = 0, ierr = 0;
      LINSEG(LINFEM, IASNC, NTLIN, -type, first, last, unit, ierr);
      if (ierr < 0) return fail(1500);
      SegmentSums other;
      if (!range_sums(t, first, last, unit, other)) return fail(1600);
      line.weight += 0.5F * other.weight;
      line.drag += 0.5F * other.drag;
    }
    const auto w = static_cast<std::size_t>(3 * (b - 1));
    // A line with no room in TRAN10 is not stored, but its weight still counts in WTOT.
    if (w + 3 <= TRAN10.size()) {
      TRAN10[w] = line.weight;
      TRAN10[w + 1] = line.drag;
      TRAN10[w + 2] = line.length;
    }
    WTOT += line.weight;
  }
}

void REFGEO(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, int NELTOT, int NSEG, std::span<const std::int32_t> MRLINE, int NMRSEG,
            int IATYPS, int NTBRAN, std::span<const std::int32_t> IBRADA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const float> AXF, std::span<const float> TRAN10, float H,
            std::span<float> COOR, std::span<const std::int32_t> INOCOM, int NODCOM,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISHAPE,
            int unit, int& IERR) {
  IERR = 0;
  REFSRI(IASEDA, NIDATS, RASEDA, NRDATS, NELTOT, NSEG, MRLINE, NMRSEG, IATYPS, NTBRAN, IBRADA,
         STFDAT, IPSTFD, AXF, TRAN10, H, COOR, INOCOM, NODCOM, MNPC, MPMNPC, ISHAPE, unit, IERR);
  // Any non-zero code from REFSRI becomes -1 here, and REFGEO is added to the error stack.
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("REFGEO", 7000, unit, IERR);
  }
}

// IATYPS selects the layout: 1 and 2 run along x at constant height, 3 is built downwards from the
// top node and 4 upwards from the start node. ISHAPE 1 keeps the start point already in COOR.
// Nodes are overwritten as the walk proceeds, so a refusal can leave COOR partly changed.
void REFSRI(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, int NELTOT, int NSEG, std::span<const std::int32_t> MRLINE, int NMRSEG,
            int IATYPS, int NTBRAN, std::span<const std::int32_t> IBRADA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const float> AXF, std::span<const float> TRAN10, float H,
            std::span<float> COOR, std::span<const std::int32_t> INOCOM, int /*NODCOM*/,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISHAPE,
            int unit, int& IERR) {
  IERR = 0;
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("REFSRI", label, unit, IERR);
  };
  if (IATYPS < 1 || IATYPS > 4) {
    fail(7000);
    put(unit, Line().X(5).A("ILLEGAL SINGLE RISER SYSTEM : IATYPS =  ").I(IATYPS, 8));
    return;
  }
  const auto nnod = static_cast<long>(COOR.size() / 3);
  // Node and component count from 1, so node 2, component 3 is COOR[5]. The access is unchecked;
  // test the node with valid first.
  const auto x = [&](int n, int c) -> float& {
    return COOR[static_cast<std::size_t>(3L * (n - 1) + c - 1)];
  };
  const auto valid = [&](int n) { return n >= 1 && n <= nnod; };
  // Placing a node puts it in the plane y = 0; a node number outside COOR is skipped without an
  // error.
  const auto set = [&](int n, float px, float pz) {
    if (!valid(n)) return;
    x(n, 1) = px;
    x(n, 2) = 0.0F;
    x(n, 3) = pz;
  };
  const auto copy = [&](int to, int from) {
    if (valid(to) && valid(from)) set(to, x(from, 1), x(from, 3));
  };
  struct Range {
    int first = 0, last = 0, before = 0, after = 0;
    float length = 0.0F;  // nominal element length
  };
  // Gives the element range and, in before and after, the elements next to the segment's ends,
  // used only when positive. A length of 100 over 20 elements gives a nominal 5. The limit on
  // r.last also keeps the index into chord within its size.
  const auto segment = [&](int s, Range& r) {
    int ierr = 0;
    SEGEL(IASEDA, NIDATS, INOCOM, s, NSEG, r.first, r.last, r.before, r.after, unit, ierr);
    if (ierr < 0) return false;
    const int nel = r.last - r.first + 1;
    if (nel < 1 || r.first < 1 || r.last > NELTOT) return false;
    r.length = at(RASEDA, static_cast<long>(s - 1) * NRDATS + 1) / static_cast<float>(nel);
    return true;
  };
  // Strain of segment s under the axial force f.
  const auto strain = [&](int s, float f, float& eps) {
    return segment_strain(IASEDA, NIDATS, IPSTFD, STFDAT, s, f, eps, unit);
  };

  if (IATYPS <= 2) {
    Range r0;
    if (!segment(at(MRLINE, 1), r0)) return fail(7010);
    // With an element in front of the first segment, the line starts at that element's first node.
    const int start = r0.before > 0 ? element_nodes(MPMNPC, MNPC, r0.before).first
                                    : element_nodes(MPMNPC, MNPC, r0.first).first;
    // Element lengths of the shape switch from the chords as they stand,
    // before any node is moved.
    std::vector<float> chord;
    if (ISHAPE == 1) {
      chord.assign(static_cast<std::size_t>(std::max(NELTOT, 0)), 0.0F);
      for (int k = 1; k <= NMRSEG; ++k) {
        Range r;
        const int s = at(MRLINE, k);
        if (!segment(s, r)) return fail(7010);
        for (int e = r.first; e <= r.last; ++e) {
          const auto [a, b] = element_nodes(MPMNPC, MNPC, e);
          if (!valid(a) || !valid(b)) return fail(7010);
          float eps = 0.0F;
          // A strain of -1 or less would make the divisor below zero or negative.
          if (!strain(s, at(AXF, e), eps) || 1.0F + eps <= 0.0F) return fail(7010);
          const float dx = x(b, 1) - x(a, 1), dy = x(b, 2) - x(a, 2), dz = x(b, 3) - x(a, 3);
          // Dividing by 1 + eps takes the stretch out: a chord of 10.1 at strain 0.01 gives 10.
          chord[static_cast<std::size_t>(e - 1)] =
              std::sqrt(dx * dx + dy * dy + dz * dz) / (1.0F + eps);
        }
      }
    } else {
      // Type 1 starts at H. Type 2 starts at 0.9 H without additional lines, otherwise above H by
      // 1.01 times the length m found below.
      float z0 = H;
      if (IATYPS == 2) {
        if (NTBRAN <= 0) {
          z0 = 0.9F * H;
        } else {
          float m = 0.0F;
          for (int b = 1; b <= NTBRAN; ++b) {
            const float len = at(TRAN10, 3L * b);
            // A type 2 line replaces m even if it is shorter; other lines can only raise it.
            // Lengths 50, 30 (type 2) and 20 give m = 50, 30, 30 and a start at H + 30.3.
            if (at(IBRADA, 4L * (b - 1) + 1) == 2) {
              m = len;
            } else {
              m = std::max(m, len);
            }
          }
          z0 = H + 1.01F * m;
        }
      }
      set(start, 0.0F, z0);
    }
    // Each node takes its place from the one before it, so segments and elements must be walked in
    // line order.
    for (int k = 1; k <= NMRSEG; ++k) {
      Range r;
      if (!segment(at(MRLINE, k), r)) return fail(7010);
      // An element beside the segment gets no length: its second node is put on its first, and the
      // line goes on from there.
      if (r.before > 0) {
        const auto [a, b] = element_nodes(MPMNPC, MNPC, r.before);
        copy(b, a);
      }
      for (int e = r.first; e <= r.last; ++e) {
        const auto [a, b] = element_nodes(MPMNPC, MNPC, e);
        if (!valid(a) || !valid(b)) return fail(7010);
        // The shape switch uses the lengths saved before the walk, because the nodes they came
        // from are being overwritten.
        const float len = ISHAPE == 1 ? chord[static_cast<std::size_t>(e - 1)] : r.length;
        set(b, x(a, 1) + len, x(a, 3));
      }
      if (r.after > 0) {
        const auto [a, b] = element_nodes(MPMNPC, MNPC, r.after);
        copy(b, a);
      }
    }
    // Additional lines hang straight from the last node of their segment.
    for (int b = 1; b <= NTBRAN; ++b) {
      const long w = 4L * (b - 1);
      const int type = at(IBRADA, w + 1);
      // Types 3 and above get no positions here; negative types do.
      if (type >= 3) continue;
      Range host;
      if (!segment(at(IBRADA, w + 2), host)) return fail(7010);
      int node = element_nodes(MPMNPC, MNPC, host.last).second;
      // The first word of the line's TRAN10 row is its weight, word 4 for b = 2. A positive weight
      // hangs down and any other rises, except that type 2 always goes down.
      const float dir = (at(TRAN10, 3L * b - 2) > 0.0F || type == 2) ? -1.0F : 1.0F;
      bool first = true;
      for (int s = at(IBRADA, w + 3); s <= at(IBRADA, w + 4); ++s) {
        Range r;
        if (!segment(s, r)) return fail(7010);
        for (int e = r.first; e <= r.last; ++e) {
          const auto [p, q] = element_nodes(MPMNPC, MNPC, e);
          if (!valid(p) || !valid(q)) return fail(7010);
          // Only the line's first node is moved to the host; later elements start from the node
          // set just before.
          if (first) copy(p, node);
          first = false;
          set(q, x(p, 1), x(p, 3) + dir * r.length);
          // The nominal length is used here for ISHAPE 1 as well.
          node = q;
        }
      }
    }
    return;
  }

  if (IATYPS == 3) {
    // The walk starts at node NELTOT + 1, which gets height H; with ISHAPE 1 it stays where COOR
    // has it.
    if (ISHAPE != 1) set(NELTOT + 1, 0.0F, H);
    // Segments and elements run backwards because each first node is set from its second: from H =
    // 100, lengths 10 and then 40 give heights 90 and 50.
    for (int k = NMRSEG; k >= 1; --k) {
      Range r;
      if (!segment(at(MRLINE, k), r)) return fail(7010);
      if (r.after > 0) {
        const auto [a, b] = element_nodes(MPMNPC, MNPC, r.after);
        // The reverse of the copy used for types 1 and 2: the upper node is known here and the
        // lower one follows it.
        copy(a, b);
      }
      for (int e = r.last; e >= r.first; --e) {
        const auto [a, b] = element_nodes(MPMNPC, MNPC, e);
        if (!valid(a) || !valid(b)) return fail(7010);
        set(a, x(b, 1), x(b, 3) - r.length);
      }
      if (r.before > 0) {
        const auto [a, b] = element_nodes(MPMNPC, MNPC, r.before);
        copy(a, b);
      }
    }
    return;
  }

  // SD: standing up from its lower end.
  Range r0;
  // Read for ISHAPE 1 too, so a bad first segment is refused before any node moves.
  if (!segment(at(MRLINE, 1), r0)) return fail(7010);
  if (ISHAPE != 1) {
    const int start = r0.before > 0 ? element_nodes(MPMNPC, MNPC, r0.before).first
                                    : element_nodes(MPMNPC, MNPC, r0.first).first;
    set(start, 0.0F, H);
  }
  // H is the height of the lower end here: H = 5 with elements of 10 gives heights 5, 15 and 25.
  for (int k = 1; k <= NMRSEG; ++k) {
    Range r;
    if (!segment(at(MRLINE, k), r)) return fail(7010);
    if (r.before > 0) {
      const auto [a, b] = element_nodes(MPMNPC, MNPC, r.before);
      copy(b, a);
    }
    for (int e = r.first; e <= r.last; ++e) {
      const auto [a, b] = element_nodes(MPMNPC, MNPC, e);
      if (!valid(a) || !valid(b)) return fail(7010);
      set(b, x(a, 1), x(a, 3) + r.length);
    }
    if (r.after > 0) {
      const auto [a, b] = element_nodes(MPMNPC, MNPC, r.after);
      copy(b, a);
    }
  }
}

// Finds the constraint equation that holds the first dof of super node ISNOD, and the number of
// dofs of its node.
void ICONEQ(std::span<const std::int32_t> NODSUP, int NSNOD, int NCEQ,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MCEQ, int ISNOD,
            int& IEQ, int& NDOFN, int unit, int& IERR) {
  IERR = 0;
  IEQ = 0;
  NDOFN = 0;
  if (ISNOD < 1 || ISNOD > NSNOD) {
    IERR = -1;
    ERRRTN("ICONEQ", 7000, unit, IERR);
    put(unit, Line().X(5).A("IMPOSSIBLE SUPER NODE NUMBER : ISNOD = ").I(ISNOD, 5));
    return;
  }
  // The node is the second word of each NODSUP pair: super node 3 reads word 6.
  const int n = at(NODSUP, 2L * ISNOD);
  const int d = at(MADOF, n);
  // MADOF holds the first dof of each node, so the next entry gives the count: 13 followed by 19
  // means 6 dofs.
  NDOFN = at(MADOF, n + 1L) - d;
  // Without a match IEQ stays 0 and IERR stays 0, so the caller has to test IEQ itself.
  for (int i = 1; i <= NCEQ; ++i) {
    if (at(MCEQ, i) == d) {
      IEQ = i;
      return;
    }
  }
}

}  // namespace tendra
