/*
 * Turns the finite-element line model into the flat export arrays of HLA_STATE, the state these
 * routines share. ELENUM numbers the elements first, SEGINF then decides which results a segment
 * exports, and ELEMAP uses both to place the element ends in the result and orientation lists.
 * ELERES and ELEORI write through these maps, so DELRES and DELORI must be sized after ELEMAP and
 * before them; writes beyond their end are dropped. NODRES needs ELENUM's numbers and a sized
 * DNODRE. Element, segment, node and line numbers count from 1, and 0 stands for none.
 */
#include "coupling/slender_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/units.h"
#include "coupling/export_services.h"
#include "coupling/hla_state.h"
#include "linalg/kernels.h"

namespace tendra {

namespace {

constexpr double kPi = 3.141592653589793;

// Callers test i for 1 or more first, because 0 would wrap to a huge unsigned index.
std::size_t at(int i) {
  return static_cast<std::size_t>(i - 1);
}

// Word w of record r (both from 1) of records of n words; 0 outside the span.
template <class T>
T word(std::span<const T> a, int r, int n, int w) {
  // Formed in 64 bits so that large record numbers do not overflow. Word 2 of record 3 with 7
  // words per record gives index 15. w is not compared with n, so a larger w reads into the next
  // record.
  const long long k = static_cast<long long>(r - 1) * n + (w - 1);
  if (r < 1 || w < 1 || k >= static_cast<long long>(a.size())) return T{};
  return a[static_cast<std::size_t>(k)];
}

int segment_of(std::span<const std::int32_t> IASNC, int e) {
  return e >= 1 && at(e) < IASNC.size() ? IASNC[at(e)] : 0;
}

// Switch j (1 axial force, 2 curvature, 3 stress) of line l, 1 or 0.
int selected(const HLA_STATE& s, int l, int j) {
  if (l < 1 || l > s.VISLIN) return 0;
  const std::size_t k = static_cast<std::size_t>((j - 1) * s.VISLIN + (l - 1));
  return k < s.VISSEL.size() && s.VISSEL[k] == 1 ? 1 : 0;
}

// Words 1 and 2 are the end nodes, 3 and 4 the orientation indices, 5 and 6 the first result
// positions of end 1 and end 2. There is no bounds check, so x must be an exported number from 1
// to E.
int& imap(HLA_STATE& s, int w, int x) {
  return s.IELMAP[static_cast<std::size_t>(6 * (x - 1) + w - 1)];
}
// Words 1 and 2 are the exported numbers of the elements named by segment words 2 and 3, word 3 is
// the number of stress points and word 4 is 1.
int& segmap(HLA_STATE& s, int w, int seg) {
  return s.ISEGMP[static_cast<std::size_t>(4 * (seg - 1) + w - 1)];
}
// The place, from 1, of result j within the values of an element end, or 0 when the segment does
// not export it.
int& resinfo(HLA_STATE& s, int j, int seg) {
  return s.ISEGRI[static_cast<std::size_t>(3 * (seg - 1) + j - 1)];
}

int exported(const HLA_STATE& s, int e) {
  return e >= 1 && at(e) < s.IELEXP.size() ? s.IELEXP[at(e)] : 0;
}

// The values of an element end: c positions (fewer at the list's end) from p.
void put_result(HLA_STATE& s, int p, double v) {
  if (p >= 1 && at(p) < s.DELRES.size()) s.DELRES[at(p)] = v;
}

}  // namespace

void ELENUM(int NTLIN, int, int NELSTR, int NIDATS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM, int& O,
            int& E) {
  HLA_STATE& s = hla_state();
  O = 0;
  E = 0;
  s.IELEXP.assign(static_cast<std::size_t>(std::max(NELSTR, 0)), 0);
  s.IELLIN.assign(static_cast<std::size_t>(std::max(NELSTR, 0)), 0);
  for (int l = 1; l <= NTLIN; ++l) {
    const int e1 = word(LINFEM, l, 2, 1), e2 = word(LINFEM, l, 2, 2);
    // Where lines overlap the later line wins.
    for (int e = std::max(e1, 1); e <= std::min(e2, NELSTR); ++e) s.IELLIN[at(e)] = l;
  }
  int previous = 0;
  for (int e = 1; e <= NELSTR; ++e) {
    const int seg = segment_of(IASNC, e);
    if (seg <= 0) continue;
    // The first element of a run brings two orientation indices and a following one of the same
    // segment just its far end, so three elements give 2 + 1 + 1 = 4. Elements outside the export
    // leave previous as it is and do not break a run.
    if (word(IASEDA, seg, NIDATS, 1) == 2 && selected(s, s.IELLIN[at(e)], 3) == 1)
      O += previous == seg ? 1 : 2;
    previous = seg;
    ++E;
    s.IELEXP[at(e)] = E;
  }
}

void SEGINF(int NSEG, int NIDATS, int NRDATS, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<double> DIAM) {
  HLA_STATE& s = hla_state();
  s.ISEGMP.assign(static_cast<std::size_t>(4 * std::max(NSEG, 0)), 0);
  s.ISEGRI.assign(static_cast<std::size_t>(3 * std::max(NSEG, 0)), 0);
  for (int seg = 1; seg <= NSEG; ++seg) {
    const int w1 = word(IASEDA, seg, NIDATS, 1), w2 = word(IASEDA, seg, NIDATS, 2);
    const int w3 = word(IASEDA, seg, NIDATS, 3), w13 = word(IASEDA, seg, NIDATS, 13);
    const int w25 = word(IASEDA, seg, NIDATS, 25);
    // The whole segment follows the switches of the line that holds the element in its word 2.
    const int l = w2 >= 1 && at(w2) < s.IELLIN.size() ? s.IELLIN[at(w2)] : 0;
    segmap(s, 1, seg) = exported(s, w2);
    segmap(s, 2, seg) = exported(s, w3);
    segmap(s, 4, seg) = 1;
    const int sel1 = selected(s, l, 1), sel2 = selected(s, l, 2), sel3 = selected(s, l, 3);
    if (w1 == 1) {
      resinfo(s, 1, seg) = sel1;
      segmap(s, 3, seg) = 0;
    } else {
      resinfo(s, 1, seg) = sel1;
      // Places close up over results that are not selected: all three give 1, 2, 3, while
      // curvature and stress alone give 0, 1, 2.
      resinfo(s, 2, seg) = sel2 == 1 ? resinfo(s, 1, seg) + 1 : 0;
      resinfo(s, 3, seg) = sel3 == 1 ? sel1 + sel2 + 1 : 0;
      segmap(s, 3, seg) = sel3 != 1 ? 0 : (w13 == 14 && w25 > 0 ? w25 : 20);
    }
    // Without a positive radius the diameter is that of a circle of the same area: an area of
    // 0.7854 gives 2 sqrt(0.25) = 1.
    const auto diameter = [&](int radius_word, int area_word) {
      const double r = word(RASEDA, seg, NRDATS, radius_word);
      if (r > 0.0) return 2.0 * r;
      return 2.0 * std::sqrt(static_cast<double>(word(RASEDA, seg, NRDATS, area_word)) / kPi);
    };
    const std::size_t k = static_cast<std::size_t>(2 * (seg - 1));
    if (k < DIAM.size()) DIAM[k] = diameter(40, 4);
    if (k + 1 < DIAM.size()) DIAM[k + 1] = diameter(41, 5);
  }
}

void ELEMAP(int NELSTR, std::span<const std::int32_t> IPNOD, std::span<const std::int32_t> INOD,
            std::span<const std::int32_t> IASNC, int& L) {
  HLA_STATE& s = hla_state();
  int E = 0;
  for (int e = 1; e <= NELSTR; ++e) E = std::max(E, exported(s, e));
  s.IELMAP.assign(static_cast<std::size_t>(6 * E), 0);
  L = 0;
  // Values per element end: force, curvature and 20 stress points make 22.
  const auto values = [&](int seg) {
    return (resinfo(s, 1, seg) > 0 ? 1 : 0) + (resinfo(s, 2, seg) > 0 ? 1 : 0) +
           (resinfo(s, 3, seg) > 0 ? segmap(s, 3, seg) : 0);
  };
  const int nseg = static_cast<int>(s.ISEGRI.size() / 3);
  const auto known = [&](int seg) { return seg >= 1 && seg <= nseg; };
  for (int e = 1; e <= NELSTR; ++e) {
    const int x = exported(s, e), seg = segment_of(IASNC, e);
    if (x <= 0 || !known(seg)) continue;
    const int c = values(seg);
    if (c == 0) continue;
    // The segment's first element opens a fresh block for both ends; a later one puts its end 1 on
    // the end 2 kept in IPLAST. With 2 values per end, three elements get positions 1 and 3, 3 and
    // 5, 5 and 7, and L becomes 8.
    if (x == segmap(s, 1, seg)) {
      imap(s, 5, x) = L + 1;
      L += 2 * c;
    } else {
      imap(s, 5, x) = s.IPLAST;
      L += c;
    }
    imap(s, 6, x) = imap(s, 5, x) + c;
    s.IPLAST = imap(s, 6, x);
  }
  const auto node = [&](int position) {
    return position >= 1 && at(position) < INOD.size() ? INOD[at(position)] : 0;
  };
  int counter = 0, previous = 0;
  for (int e = 1; e <= NELSTR; ++e) {
    const int x = exported(s, e), seg = segment_of(IASNC, e);
    if (x <= 0) continue;
    const int first = e >= 1 && at(e) < IPNOD.size() ? IPNOD[at(e)] : 0;
    imap(s, 1, x) = node(first);
    imap(s, 2, x) = node(first + 1);
    if (known(seg) && resinfo(s, 3, seg) > 0) {
      // Orientation indices are shared at the common node too: three elements of a segment get 1
      // and 2, 2 and 3, 3 and 4, and the next segment with stresses starts at 5.
      if (seg == previous) {
        imap(s, 3, x) = counter;
        imap(s, 4, x) = counter + 1;
        counter += 1;
      } else {
        imap(s, 3, x) = counter + 1;
        imap(s, 4, x) = counter + 2;
        counter += 2;
      }
    }
    previous = seg;
  }
  s.NORIEN = counter;
}

void RESNAM(std::span<char> NAMES, std::span<std::int32_t> TYPES, int LN) {
  static constexpr std::array<std::string_view, 4> kNames = {"Eff. Tension   ", "Max. Curvature ",
                                                             "Long. Stress   ", "Contact force  "};
  static constexpr std::array<std::int32_t, 4> kTypes = {1, 1, 2, 13};
  // The length of TYPES decides whether the contact force is named; three entries leave it out.
  const std::size_t n = std::min<std::size_t>(TYPES.size(), 4);
  for (std::size_t k = 0; k < n; ++k) {
    TYPES[k] = kTypes[k];
    for (int c = 0; c < LN; ++c) {
      const std::size_t p = k * static_cast<std::size_t>(LN) + static_cast<std::size_t>(c);
      if (p >= NAMES.size()) break;
      NAMES[p] = static_cast<std::size_t>(c) < kNames[k].size()
                     ? kNames[k][static_cast<std::size_t>(c)]
                     : ' ';
    }
  }
}

void ELEORI(int, int NELSTR, int NNODIS, int NREDAT, std::span<const double> RNOD,
            std::span<const double> RELE) {
  HLA_STATE& s = hla_state();
  const auto orient = [&](int e, int n, int index) {
    std::array<double, 9> A{}, B{}, C{};
    for (int k = 0; k < 9; ++k) {
      // The element record holds its length first, then the direction cosines.
      A[static_cast<std::size_t>(k)] = word(RELE, e, NREDAT, 2 + k);
      B[static_cast<std::size_t>(k)] = word(RNOD, n, NNODIS, 4 + k);
    }
    MPRDAB(A, B, C, 3, 3, 3, 0);
    const std::size_t p = static_cast<std::size_t>(6 * (index - 1));
    if (index < 1 || p + 6 > s.DELORI.size()) return;
    // Rows 2 and 3, column by column: C(i, j) at (i - 1) + 3 (j - 1).
    s.DELORI[p] = C[1];
    s.DELORI[p + 1] = C[4];
    s.DELORI[p + 2] = C[7];
    s.DELORI[p + 3] = C[2];
    s.DELORI[p + 4] = C[5];
    s.DELORI[p + 5] = C[8];
  };
  int W = 0;
  for (int e = 1; e <= NELSTR; ++e) {
    const int x = exported(s, e);
    if (x <= 0) continue;
    const int oa = imap(s, 3, x), ob = imap(s, 4, x);
    // A shared index was already filled as end 2 of the element before, so that element's cosines
    // decide the orientation there.
    if (oa != 0 && oa != W) orient(e, imap(s, 1, x), oa);
    if (ob != 0) {
      orient(e, imap(s, 2, x), ob);
      W = ob;
    }
  }
}

void ELERES(int NELSTR, int NIDATS, int NRDATS, int, int NRES, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const double> FORCES,
            std::span<const float> RASEDA, std::span<const std::int32_t> ISTRES,
            std::span<const double> STRESS, std::span<const float> PRESS, int unit, int& IERR) {
  HLA_STATE& s = hla_state();
  IERR = 0;
  const double F = s.FFACT;
  const int nseg = static_cast<int>(s.ISEGRI.size() / 3);
  // 2 pi as a single-precision constant, as the stress points are placed.
  constexpr float kTwoPi = static_cast<float>(2.0 * kPi);
  int Q = 0;
  for (int e = 1; e <= NELSTR; ++e) {
    const int x = exported(s, e), seg = segment_of(IASNC, e);
    if (x <= 0 || seg < 1 || seg > nseg) continue;
    const auto R = [&](int w) { return word(FORCES, e, NRES, w); };
    const auto P = [&](int w) { return word(PRESS, e, 8, w); };
    const auto Wr = [&](int w) { return word(RASEDA, seg, NRDATS, w); };
    const int w13 = word(IASEDA, seg, NIDATS, 13), w25 = word(IASEDA, seg, NIDATS, 25);
    // Mode 1 computes the stresses with PIPER and mode 2 reads the stored ones; in mode 0 fill
    // writes no stress and DELRES keeps what it held.
    const int mode = (w13 == 1 || w13 == 8 || (w13 == 14 && w25 == 0)) ? 1
                     : (w13 == 14 && w25 > 0)                          ? 2
                                                                       : 0;
    const int n = segmap(s, 3, seg);
    const int J = word(ISTRES, e, 2, 1);
    const auto stress_at = [&](int end, int i, float& value) {
      value = 0.0F;
      // Without positive words 32 and 33 the stress is 0 and PIPER is not called; this does not
      // count as a failure.
      if (Wr(32) <= 0.0F || Wr(33) <= 0.0F) return true;
      const float t = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
      const bool one = end == 1;
      // D enters the stress alone; the force that fill exports is R(1) without it. Where the words
      // of PRESS match words 17 to 20 of the force record, D is just P(1) or P(2).
      const double D = one ? P(1) + Wr(4) * (P(4) - R(17)) + Wr(5) * (R(19) - P(3))
                           : P(2) + Wr(4) * (P(6) - R(18)) + Wr(5) * (R(20) - P(5));
      static constexpr std::array<int, 9> kLongitudinal = {0, 0, 0, 1, 0, 0, 0, 0, 0};
      std::array<float, 9> out{};
      int st = 0;
      PIPER(static_cast<float>(R(1) + D), static_cast<float>(one ? R(3) : R(4)),
            static_cast<float>(one ? R(5) : R(6)), static_cast<float>(one ? R(13) : R(14)),
            static_cast<float>(one ? R(15) : R(16)), static_cast<float>(R(2)), one ? P(3) : P(5),
            static_cast<float>(one ? R(17) : R(18)), Wr(32), Wr(33), Wr(34), Wr(35), t, 2, 0,
            kLongitudinal, out, st);
      if (st < 0) return false;
      value = out[3];
      return true;
    };
    const auto fill = [&](int kind, int p, int end) {
      if (kind == 1) {
        put_result(s, p, F * R(1));
      } else if (kind == 2) {
        // The same value goes to both ends: words 9 to 12 of 3, 0, 4, 1 give resultants 1 and 5,
        // and 5 is stored.
        put_result(s, p,
                   std::max(std::sqrt(R(10) * R(10) + R(12) * R(12)),
                            std::sqrt(R(9) * R(9) + R(11) * R(11))));
      } else if (mode == 1) {
        for (int i = 0; i < n; ++i) {
          float v = 0.0F;
          if (!stress_at(end, i, v)) return false;
          put_result(s, p + i, F * v);
        }
      } else if (mode == 2) {
        // A point takes 25 doubles and end 2 starts 50 n after end 1: J = 100 and n = 4 give end 1
        // at 103, 128, 153, 178 and end 2 from 303. Positions outside STRESS give 0.
        const int base = J + 3 + (end == 1 ? 0 : 50 * n);
        for (int i = 0; i < n; ++i) {
          const int k = base + 25 * i;
          put_result(s, p + i, F * (k >= 1 && at(k) < STRESS.size() ? STRESS[at(k)] : 0.0));
        }
      }
      return true;
    };
    for (int kind = 1; kind <= 3; ++kind) {
      const int r = resinfo(s, kind, seg);
      if (r <= 0) continue;
      const int p1 = imap(s, 5, x) + r - 1;
      bool ok = true;
      if (p1 != Q) ok = fill(kind, p1, 1);
      const int p2 = imap(s, 6, x) + r - 1;
      Q = p2;
      if (ok) ok = fill(kind, p2, 2);
      if (!ok) {
        IERR = -2;
        unit_write(unit, " *** ERROR  ***");
        unit_write(unit, "     Illegal stress calculation PIPER  ");
        ERRRTN("ELERES", 1000, unit, IERR);
        return;
      }
    }
  }
}

void NODRES(int NELSTR, int, int IBTANG, int NCONT, std::span<const std::int32_t> INOD,
            std::span<const std::int32_t> IPNOD, std::span<const double> CONTAC,
            std::span<const std::int32_t> ICONT, std::span<const double> CONELM) {
  HLA_STATE& s = hla_state();
  // The forces below are added up, so a node shared by two elements receives their sum; without
  // the clearing, the values of the previous call would stay in it.
  std::fill(s.DNODRE.begin(), s.DNODRE.end(), 0.0);
  const double F = s.FFACT;
  const auto node = [&](int position) {
    return position >= 1 && at(position) < INOD.size() ? INOD[at(position)] : 0;
  };
  const auto add = [&](int n, std::span<const double> rec, int r, int len, int w) {
    const std::size_t p = static_cast<std::size_t>(3 * (n - 1));
    if (n < 1 || p + 3 > s.DNODRE.size()) return;
    for (int k = 0; k < 3; ++k)
      s.DNODRE[p + static_cast<std::size_t>(k)] += F * word(rec, r, len, w + k);
  };
  const auto first_node = [&](int e) { return e >= 1 && at(e) < IPNOD.size() ? IPNOD[at(e)] : 0; };
  if (IBTANG == 1 || IBTANG == -1) {
    for (int e = 1; e <= NELSTR; ++e) {
      if (exported(s, e) <= 0) continue;
      add(node(first_node(e)), CONTAC, e, 66, 31);
      add(node(first_node(e) + 1), CONTAC, e, 66, 64);
    }
  }
  for (int i = 1; i <= NCONT; ++i) {
    const int c1 = word(ICONT, i, 7, 1), c2 = word(ICONT, i, 7, 2);
    if (exported(s, c2) <= 0) continue;
    // Contact elements are numbered after the NELSTR line elements: with NELSTR 100, element 103
    // has record 3 of CONELM.
    add(node(first_node(c1) + 2), CONELM, c1 - NELSTR, 12, 7);
  }
}

}  // namespace tendra
