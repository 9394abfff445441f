#include "fem/stored_system_check.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "fem/kernels/node_status.h"

namespace tendra {

namespace {

constexpr int kStoredSystemKeypar = 15, kStoredSystemMpar = 16, kStoredSystemRkey = 60;

// A word of the key records: KEYPAR word k as k, MPAR word k as -k.
constexpr int K(int k) {
  return k;
}
constexpr int M(int k) {
  return -k;
}

// coeff x word [x second word]; an unused term has coeff 0.
struct KeyTerm {
  std::int64_t coeff = 0;
  int word = 0;
  int times = 0;
};

// Array `array`, when defined, holds at least c0 + the terms elements.
struct KeyRule {
  int array;
  std::int64_t c0;
  KeyTerm a;
  KeyTerm b = {};
};

// The arrays of the system that its counts size, as the generation and the
// static analysis define them.
constexpr KeyRule kKeyRules[] = {
    // Per segment: NSEG (1) with the record lengths NIDATS (2), NRDATS (3)
    // and NCMPSG (20).
    {26, 0, {1, K(1), K(2)}},
    {27, 0, {1, K(1), K(3)}},
    {29, 1, {1, K(1)}},
    {58, 0, {1, K(1), K(20)}},
    {345, 0, {15, K(1)}},
    {346, 0, {650, K(1)}},
    // Per element: NELSTR (69), NREDAT (6), NRES (12), and the three-node
    // entries (70).
    {31, 0, {1, K(69)}},
    {347, 0, {1, K(69)}},
    {321, 0, {8, K(69)}},
    {390, 0, {2, K(69)}},
    {392, 2, {10, K(69)}},
    {30, 0, {1, K(6), K(69)}},
    {41, 0, {1, K(12), K(69)}},
    {17, 0, {2, K(69)}, {3, K(70)}},
    {18, 1, {1, K(69)}, {1, K(70)}},
    // The topology's own counts: elements (MPAR 2) and node entries (MPAR
    // 15); and the system identifiers (13).
    {17, 0, {1, M(15)}},
    {18, 1, {1, M(2)}},
    {52, 2, {2, K(13)}},
    {313, 0, {12, K(70)}},
    // Per node: NNOD (MPAR 1) with NNODIS (7) values of a node's record.
    {343, 0, {1, M(1)}},
    {20, 1, {1, M(1)}},
    {32, 0, {3, M(1)}},
    {40, 0, {3, M(1)}},
    {61, 0, {3, M(1)}},
    {65, 0, {3, M(1)}},
    {39, 0, {1, K(7), M(1)}},
    {81, 0, {1, K(7), M(1)}},
    {361, 0, {1, K(7), M(1)}},
    {379, 0, {kNodeStatusWords, M(1)}},
    // Per degree of freedom: NDOF (MPAR 3).
    {19, 0, {1, M(3)}},
    {21, 0, {4, M(3)}},
    {22, 0, {4, M(3)}},
    {23, 1, {1, M(3)}},
    {24, 0, {1, M(3)}},
    {38, 0, {1, M(3)}},
    {44, 0, {1, M(3)}},
    {45, 0, {1, M(3)}},
    {62, 0, {1, M(3)}},
    {63, 0, {1, M(3)}},
    {64, 0, {1, M(3)}},
    {333, 0, {1, M(3)}},
    {360, 0, {1, M(3)}},
    // Lines, super nodes and components.
    {51, 0, {2, K(15)}},
    {57, 0, {2, K(19)}},
    {341, 0, {6, K(19)}},
    {356, 0, {2, K(19)}},
    {28, 0, {1, K(4)}},
    {374, 0, {1, K(4)}},
    {50, 0, {4, K(5)}},
    {33, 0, {3, K(8)}},
    {59, 0, {1, K(8)}},
    {34, 0, {21, K(8)}},
    {35, 0, {3, K(9)}},
    {36, 0, {6, K(10)}},
    {75, 0, {4, K(10)}},
    {70, 0, {2, K(9)}, {2, K(10)}},
    {37, 0, {1, K(11)}, {4, K(10)}},
    {49, 0, {1, K(14)}},
    // The static current profile: NCUR (16) levels, directions, speeds.
    {53, 0, {1, K(16)}},
    {54, 0, {1, K(16)}},
    {55, 0, {1, K(16)}},
    // The skew systems of NNSKEW (41) nodes, and the slave nodes of the
    // NRICON (74) rigid connections.
    {71, 0, {9, K(41)}},
    {382, 0, {1, K(74)}},
    {83, 0, {2, K(49)}},
    {84, 0, {4, K(49)}},
    {85, 0, {1, K(54)}},
    {76, 0, {6, K(53)}},
    {310, 0, {24, K(55)}},
    {311, 0, {66, K(55)}},
    {303, 0, {2, K(57)}},
    {314, 0, {1, K(57)}},
    {304, 0, {1, K(58)}},
    {305, 0, {1, K(59)}},
    {300, 0, {7, K(60)}},
    {301, 0, {2, K(61)}},
    {316, 0, {1, K(61)}},
    {302, 0, {2, K(62)}},
    {306, 0, {6, K(63)}},
    {307, 0, {1, K(63)}},
    {315, 0, {4, K(64)}},
    {309, 0, {1, K(65)}},
    {308, 0, {5, K(65)}},
    {317, 0, {6, K(67)}},
    {319, 0, {1, K(15), K(68)}, {2, K(68)}},
    {320, 0, {4, K(68)}},
    {329, 0, {11, K(71)}},
    {330, 0, {9, K(71)}},
    {339, 0, {6, K(71)}},
    {369, 0, {3, K(79)}},
    {348, 0, {65, K(79)}},
    {371, 0, {3, K(89), K(88)}, {16, K(88)}},
    {394, 0, {6, K(99)}},
    {395, 0, {1, K(100)}},
    {387, 0, {12, K(101)}},
    {340, 0, {28, K(101)}},
};

// Arrays that the static analysis lays out when it starts: a system stored
// before (a dump of the generation) holds them without elements.
constexpr int kAnalysisArrays[] = {22,  30,  32,  38,  39,  40,  41,  44,  45,  61,  62,  63, 64,
                                   65,  75,  81,  306, 307, 313, 315, 333, 348, 356, 360, 361};

// Record lengths that every system has: words of a segment's integer and
// real records, of an element's real data and results, of a segment's
// component words and of a drag-chain record's points.
struct KeyLength {
  int word;
  std::int32_t value;
};
constexpr KeyLength kKeyLengths[] = {{2, 27}, {3, 41}, {6, 13}, {12, 20}, {20, 3}, {89, 50}};

constexpr int kGridHeader = 335, kGridFrame = 336, kGridDepths = 337;

std::string key_word_name(int w) {
  return (w > 0 ? "KEYPAR WORD " : "MPAR WORD ") + std::to_string(w > 0 ? w : -w);
}

// The numbers of one stored table that the analyses use as indices: word i
// of array n, read only when the array is in core.
class IndexTable {
 public:
  IndexTable(std::span<const std::int32_t> IWA, int n, int unit) : iwa_(IWA), n_(n), unit_(unit) {}

  bool in_core() const { return DMSINF(iwa_, n_, 2) > 0 && DMSINF(iwa_, n_, 3) > 0; }
  std::int64_t size() const { return DMSINF(iwa_, n_, 1); }
  std::int64_t at(std::int64_t i) const { return array_word(iwa_, n_, i).value_or(0); }
  // Word i must lie in lo..hi; otherwise the damage is reported.
  bool within(std::int64_t i, std::int64_t lo, std::int64_t hi) const {
    const std::int64_t v = at(i);
    if (i >= 1 && i <= size() && v >= lo && v <= hi) return true;
    file_damage_report(unit_, "WORD " + std::to_string(i) + " OF ARRAY " + std::to_string(n_) +
                                  " IS " + std::to_string(v) + ", OUTSIDE " + std::to_string(lo) +
                                  " TO " + std::to_string(hi));
    return false;
  }

 private:
  std::span<const std::int32_t> iwa_;
  int n_, unit_;
};

// First and last element of each of `count` ranges in a table, `stride`
// words apart from word `first`: a range that is not empty lies within
// elements 1 to nel.
bool element_ranges_fit(const IndexTable& t, std::int64_t count, std::int64_t stride,
                        std::int64_t first, std::int64_t nel) {
  if (!t.in_core()) return true;
  for (std::int64_t r = 0; r < count; ++r) {
    const std::int64_t at = r * stride + first;
    if (t.at(at + 1) < t.at(at)) continue;
    if (!t.within(at, 1, nel) || !t.within(at + 1, 1, nel)) return false;
  }
  return true;
}

// The equations of the system: each degree of freedom's equation (24, a
// free equation 1 to NEQ, or minus its constraint equation 1 to NCEQ), the
// constraint equations (23 the first position of each in 21, its dofs, and
// in 22, its terms), and with skyline storage (KEYPAR word 75 1) the
// position of each column's diagonal (25, columns of 1 to j terms, NSKY
// terms in all).
bool equation_tables_fit(std::span<const std::int32_t> IWA, std::int64_t ndof, std::int64_t nceq,
                         std::int64_t neq, std::int64_t nsky, bool skyline, int unit) {
  const IndexTable meqn(IWA, 24, unit);
  if (meqn.in_core()) {
    for (std::int64_t d = 1; d <= ndof; ++d) {
      if (!meqn.within(d, -nceq, neq)) return false;
      if (meqn.at(d) == 0 && !meqn.within(d, 1, neq)) return false;
    }
  }
  const IndexTable mceqdf(IWA, 21, unit), tceq(IWA, 22, unit), mpmceq(IWA, 23, unit);
  if (nceq > 0 && mpmceq.in_core() && mceqdf.in_core()) {
    const std::int64_t terms = tceq.in_core() ? std::min(mceqdf.size(), tceq.size()) : mceqdf.size();
    if (!mpmceq.within(1, 1, terms)) return false;
    for (std::int64_t q = 1; q <= nceq; ++q) {
      if (!mpmceq.within(q + 1, mpmceq.at(q) + 1, terms + 1)) return false;
    }
    for (std::int64_t k = 1; k < mpmceq.at(nceq + 1); ++k) {
      if (!mceqdf.within(k, 1, ndof)) return false;
    }
  }
  const IndexTable msky(IWA, 25, unit);
  if (skyline && neq > 0 && msky.in_core()) {
    if (!msky.within(1, 1, 1)) return false;
    for (std::int64_t j = 2; j <= neq; ++j) {
      if (!msky.within(j, msky.at(j - 1) + 1, msky.at(j - 1) + j)) return false;
    }
    if (!msky.within(neq, nsky, nsky)) return false;
  }
  return true;
}

// Words at..at+count-1 of a table: ascending from `first` to `last` (each
// word within the previous and `last`).
bool ascending_run_fits(const IndexTable& t, std::int64_t at, std::int64_t count,
                        std::int64_t first, std::int64_t last) {
  if (count <= 0) return true;
  if (!t.within(at, first, first)) return false;
  for (std::int64_t k = 1; k < count; ++k) {
    if (!t.within(at + k, t.at(at + k - 1), last)) return false;
  }
  return t.within(at + count - 1, last, last);
}

// Words at..at+count-1 of a table within lo..hi.
bool value_run_fits(const IndexTable& t, std::int64_t at, std::int64_t count, std::int64_t lo,
                    std::int64_t hi) {
  for (std::int64_t k = 0; k < count; ++k) {
    if (!t.within(at + k, lo, hi)) return false;
  }
  return true;
}

// The sparse storage of the equations (KEYPAR word 75 2): array 25 holds
// the solver's structure, its words 1 to 8 the starts of MSPAR (word 11),
// the equation maps (2 NEQ words), MSICA, MTREES, MSIFA, the integer work
// and the NEQ diagonal positions, ascending. MSPAR gives NEQ (8), the
// counts of elements (5), SPR nodes (6), element entries (7), supernodes
// (11), row-list entries (15) and factor reals (16), the area lengths (2,
// 3, 4, 39) and in words 41 to 48 where the parts of the areas start: the
// element pointers, element nodes and node dof pointers and dofs of MSICA,
// the first columns and row pointers of MTREES, the row lists and
// trapezoid starts of MSIFA. Pointers ascend over what they point into,
// and numbers lie within what they number; SM holds NEQ + MSPAR(16) reals
// (MPAR word 12) and its diagonal positions lie behind the NEQ first.
bool sparse_tables_fit(std::span<const std::int32_t> IWA, std::int64_t ndof, std::int64_t neq,
                       std::int64_t nsm, int unit) {
  const IndexTable t(IWA, 25, unit);
  if (!t.in_core()) return true;
  if (!t.within(1, 11, 11)) return false;
  if (!t.within(2, t.at(1) + 50, t.size() + 1)) return false;
  for (std::int64_t k = 3; k <= 8; ++k) {
    if (!t.within(k, t.at(k - 1), t.size() + 1)) return false;
  }
  const auto mspar = [&](std::int64_t k) { return t.at(t.at(1) + k - 1); };
  const auto mspar_is = [&](std::int64_t k, std::int64_t lo, std::int64_t hi) {
    return t.within(t.at(1) + k - 1, lo, hi);
  };
  const std::int64_t msica = t.at(4) - t.at(3), mtrees = t.at(5) - t.at(4);
  const std::int64_t msifa = t.at(6) - t.at(5), iwork = t.at(7) - t.at(6);
  if (!mspar_is(8, neq, neq) || !t.within(3, t.at(2) + 2 * neq, t.at(2) + 2 * neq) ||
      !t.within(8, t.at(7) + neq, t.at(7) + neq) || !mspar_is(2, 0, msica) ||
      !mspar_is(4, 0, mtrees) || !mspar_is(3, 0, msifa) || !mspar_is(39, 0, iwork) ||
      !mspar_is(16, nsm - neq, nsm - neq)) {
    return false;
  }
  for (const int k : {5, 6, 7, 11, 15}) {
    if (!mspar_is(k, 0, t.size())) return false;
  }
  const std::int64_t nel = mspar(5), nspar = mspar(6), nent = mspar(7), nsuper = mspar(11);
  const std::int64_t nrows = mspar(15), nfactor = mspar(16);
  // A part of `count` words from the position MSPAR word k gives in the
  // area from word `area` of `length` words: its first word in array 25.
  std::int64_t at = 0;
  const auto part = [&](int k, std::int64_t area, std::int64_t length, std::int64_t count) {
    if (!mspar_is(k, 1, length - count + 1)) return false;
    at = area + mspar(k) - 1;
    return true;
  };
  if (!value_run_fits(t, t.at(2), neq, 1, nspar) ||
      !value_run_fits(t, t.at(2) + neq, neq, 1, nsuper) ||
      !ascending_run_fits(t, t.at(7), neq, neq + 1, nsm) ||
      !part(41, t.at(3), msica, nel + 1) || !ascending_run_fits(t, at, nel + 1, 1, nent + 1) ||
      !part(42, t.at(3), msica, nent) || !value_run_fits(t, at, nent, 1, nspar) ||
      !part(43, t.at(3), msica, nspar + 1) ||
      !ascending_run_fits(t, at, nspar + 1, 1, neq + 1) || !part(44, t.at(3), msica, neq) ||
      !value_run_fits(t, at, neq, 1, ndof) || !part(45, t.at(4), mtrees, nsuper + 1) ||
      !ascending_run_fits(t, at, nsuper + 1, 1, neq + 1) ||
      !part(46, t.at(4), mtrees, nsuper + 1) ||
      !ascending_run_fits(t, at, nsuper + 1, 1, nrows + 1) || !part(47, t.at(5), msifa, nrows) ||
      !value_run_fits(t, at, nrows, 1, neq) || !part(48, t.at(5), msifa, nsuper + 1) ||
      !ascending_run_fits(t, at, nsuper + 1, 1, nfactor + 1)) {
    return false;
  }
  return true;
}

// The tables whose numbers index the system's arrays: the element topology
// (18 the first position of each element's nodes in 17, two nodes at
// least, 17 node numbers), the first degree of freedom of each node (20),
// the elements of each segment (26 words 2 and 3) and line (51), the
// element coefficients (390, 392), and the main riser lines (365 words 3
// and 4 positions in 367, which holds signed element numbers).
bool system_tables_fit(std::span<const std::int32_t> IWA, std::int64_t nel_all,
                       std::int64_t nelstr, std::int64_t nnod, std::int64_t ndof,
                       std::int64_t nseg, std::int64_t nlines, std::int64_t main_lines,
                       std::int64_t rigid, int unit) {
  const IndexTable mnpc(IWA, 17, unit), mpmnpc(IWA, 18, unit), madof(IWA, 20, unit);
  if (mpmnpc.in_core() && mnpc.in_core()) {
    if (!mpmnpc.within(1, 1, mnpc.size())) return false;
    for (std::int64_t e = 1; e <= nel_all; ++e) {
      if (!mpmnpc.within(e + 1, mpmnpc.at(e) + 2, mnpc.size() + 1)) return false;
    }
    for (std::int64_t k = 1; k < mpmnpc.at(nel_all + 1); ++k) {
      if (!mnpc.within(k, 1, nnod)) return false;
    }
  }
  if (madof.in_core()) {
    if (!madof.within(1, 1, 1)) return false;
    for (std::int64_t n = 1; n <= nnod; ++n) {
      if (!madof.within(n + 1, madof.at(n), ndof + 1)) return false;
    }
    if (!madof.within(nnod + 1, ndof + 1, ndof + 1)) return false;
  }
  if (!element_ranges_fit(IndexTable(IWA, 26, unit), nseg, 27, 2, nelstr) ||
      !element_ranges_fit(IndexTable(IWA, 51, unit), nlines, 2, 1, nelstr)) {
    return false;
  }
  // Each element's ten hydrodynamic coefficients start at word 2 of its pair
  // in 390, a position in 392; the elements of a CRS6 segment have none (0).
  const IndexTable pairs(IWA, 390, unit), coefficients(IWA, 392, unit);
  if (pairs.in_core() && coefficients.in_core()) {
    for (std::int64_t e = 1; e <= nelstr; ++e) {
      if (pairs.at(2 * e) == 0 && 2 * e <= pairs.size()) continue;
      if (!pairs.within(2 * e, 1, coefficients.size() - 9)) return false;
    }
  }
  // The slave node of each rigid connection (382), and the master its node
  // record (379, word 2) names.
  const IndexTable slaves(IWA, 382, unit), status(IWA, 379, unit);
  if (slaves.in_core()) {
    for (std::int64_t k = 1; k <= rigid; ++k) {
      if (!slaves.within(k, 1, nnod)) return false;
      if (status.in_core() &&
          !status.within((slaves.at(k) - 1) * kNodeStatusWords + 2, 1, nnod)) {
        return false;
      }
    }
  }
  const IndexTable lines(IWA, 365, unit), elements(IWA, 367, unit);
  if (main_lines > 0 && lines.in_core() && elements.in_core()) {
    for (std::int64_t l = 0; l < main_lines; ++l) {
      const std::int64_t at = 4 * l + 3;
      if (!lines.within(at, 1, elements.size()) ||
          !lines.within(at + 1, lines.at(at), elements.size())) {
        return false;
      }
      for (std::int64_t k = lines.at(at); k <= lines.at(at + 1); ++k) {
        // The sign gives the element's direction along the line.
        const std::int64_t e = elements.at(k);
        if (e == 0 && !elements.within(k, 1, nelstr)) return false;
        if (e < 0 ? !elements.within(k, -nelstr, -1) : !elements.within(k, 1, nelstr)) {
          return false;
        }
      }
    }
  }
  return true;
}

// Word `w` of each of `count` records of `stride` words in a table lies in
// lo..hi.
bool record_words_fit(const IndexTable& t, std::int64_t count, std::int64_t stride,
                      std::int64_t w, std::int64_t lo, std::int64_t hi) {
  if (!t.in_core()) return true;
  for (std::int64_t r = 0; r < count; ++r) {
    if (!t.within(r * stride + w, lo, hi)) return false;
  }
  return true;
}

// Records of `count` in a table whose word `first` starts a run of as many
// entries as word `many` gives (times `scale`, plus `extra`) within 1..n.
bool record_runs_fit(const IndexTable& t, std::int64_t count, std::int64_t stride,
                     std::int64_t first, std::int64_t many, std::int64_t scale, std::int64_t extra,
                     std::int64_t n) {
  if (!t.in_core()) return true;
  for (std::int64_t r = 0; r < count; ++r) {
    const std::int64_t at = r * stride;
    if (!t.within(at + many, 0, n >= extra ? (n - extra) / scale : -1)) return false;
    const std::int64_t length = scale * t.at(at + many) + extra;
    if (length > 0 && !t.within(at + first, 1, n - length + 1)) return false;
  }
  return true;
}

// The contact tables: each surface's contact nodes and examined lines
// (300: counts in words 1 and 2, first entries in 3 and 4) in the node
// (301: segment, end) and line (302: element range) tables, each roller
// component's first integer and real word (303) in 304 and 305; the
// global springs (317: carrier element, its end, a block of 2N + 4 values
// in 318 from word 5, N in word 6); the tubular and pipe-in-pipe items
// (394: curve points in word 3, their block of 2n + 7 in 395 from word 4)
// and pipe-in-pipe pairs (387: item, block in 395, master and slave
// counts, their first records in 388 and 389), and the master (388:
// element, segment, end) and slave (389: element, segment) records.
bool contact_tables_fit(std::span<const std::int32_t> IWA, std::int64_t surfaces,
                        std::int64_t nodes, std::int64_t lines, std::int64_t rollers,
                        std::int64_t springs, std::int64_t items, std::int64_t pairs,
                        std::int64_t nelstr, std::int64_t nseg, int unit) {
  const IndexTable mcntce(IWA, 300, unit), lcntce(IWA, 301, unit), lelcte(IWA, 302, unit);
  const IndexTable ipcnty(IWA, 303, unit), icntct(IWA, 304, unit), rcntct(IWA, 305, unit);
  if (!record_runs_fit(mcntce, surfaces, 7, 3, 1, 1, 0, nodes) ||
      !record_runs_fit(mcntce, surfaces, 7, 4, 2, 1, 0, lines) ||
      !record_words_fit(lcntce, nodes, 2, 1, 1, nseg) ||
      !record_words_fit(lcntce, nodes, 2, 2, 1, 2) ||
      !element_ranges_fit(lelcte, lines, 2, 1, nelstr) ||
      (icntct.in_core() && !record_words_fit(ipcnty, rollers, 2, 1, 1, icntct.size())) ||
      (rcntct.in_core() && !record_words_fit(ipcnty, rollers, 2, 2, 1, rcntct.size()))) {
    return false;
  }
  const IndexTable isprin(IWA, 317, unit), rsprin(IWA, 318, unit);
  if (!record_words_fit(isprin, springs, 6, 1, 1, nelstr) ||
      !record_words_fit(isprin, springs, 6, 2, 1, 2) ||
      (rsprin.in_core() && !record_runs_fit(isprin, springs, 6, 5, 6, 2, 4, rsprin.size()))) {
    return false;
  }
  const IndexTable a394(IWA, 394, unit), a395(IWA, 395, unit), a387(IWA, 387, unit);
  const IndexTable a388(IWA, 388, unit), a389(IWA, 389, unit);
  if (a395.in_core() && !record_runs_fit(a394, items, 6, 4, 3, 2, 7, a395.size())) return false;
  if (!record_words_fit(a387, pairs, 12, 1, 1, items)) return false;
  if (a395.in_core() && !record_words_fit(a387, pairs, 12, 2, 1, a395.size())) return false;
  const std::int64_t masters = a388.size() / 7, slaves = a389.size() / 2;
  if ((a388.in_core() && !record_runs_fit(a387, pairs, 12, 5, 3, 1, 0, masters)) ||
      (a389.in_core() && !record_runs_fit(a387, pairs, 12, 6, 4, 1, 0, slaves)) ||
      !record_words_fit(a388, masters, 7, 2, 1, nelstr) ||
      !record_words_fit(a388, masters, 7, 3, 1, nseg) ||
      !record_words_fit(a388, masters, 7, 4, 1, 2) ||
      !record_words_fit(a389, slaves, 2, 1, 1, nelstr) ||
      !record_words_fit(a389, slaves, 2, 2, 1, nseg)) {
    return false;
  }
  return true;
}

// The current profile of the static state (KEYPAR word 36, 0 for none) is
// one of the environment's profiles, whose arrays start at KEYPAR word 93:
// a flag each in the fourth, a name of 120 characters each in the fifth.
bool current_profile_fits(std::span<const std::int32_t> IWA, std::int64_t profile,
                          std::int64_t first, int unit) {
  if (profile < 0) {
    file_damage_report(unit, "KEYPAR WORD 36 IS NEGATIVE (" + std::to_string(profile) + ")");
    return false;
  }
  if (profile == 0 || first < 1 || first > DMSHDR(IWA, 1) - 4) return true;
  const int flags = static_cast<int>(first) + 3, names = flags + 1;
  const std::int64_t name_words = 120 / std::max(INSPAR(8), 1);
  for (const auto& [n, each] : {std::pair{flags, std::int64_t{1}}, std::pair{names, name_words}}) {
    if (DMSINF(IWA, n, 2) <= 0 || DMSINF(IWA, n, 1) >= each * profile) continue;
    file_damage_report(unit, "KEYPAR WORD 36: ARRAY " + std::to_string(n) + " OF " +
                                 std::to_string(DMSINF(IWA, n, 1)) + " ELEMENTS, NOT " +
                                 std::to_string(each * profile));
    return false;
  }
  return true;
}

}  // namespace

bool stored_system_fits(std::span<const std::int32_t> IWA, int unit) {
  const auto keypar = file_array_word(IWA, kStoredSystemKeypar, kSystemKeyparWords, "KEYPAR", unit);
  const auto mpar = keypar ? file_array_word(IWA, kStoredSystemMpar, kSystemMparWords, "MPAR", unit)
                           : keypar;
  const auto rkey = mpar ? file_array_word(IWA, kStoredSystemRkey, kSystemRkeyWords, "RKEY", unit)
                         : mpar;
  if (!rkey) return false;
  const auto word = [&](int w) -> std::int64_t {
    return w > 0 ? *array_word(IWA, kStoredSystemKeypar, w) : *array_word(IWA, kStoredSystemMpar, -w);
  };
  for (const KeyLength& l : kKeyLengths) {
    if (word(l.word) != l.value) {
      file_damage_report(unit, key_word_name(l.word) + " IS " + std::to_string(word(l.word)) +
                                   ", NOT " + std::to_string(l.value));
      return false;
    }
  }
  // A node's record holds its three coordinates, and its rotations too
  // when the system has beams; the mass is lumped (0) or consistent (1).
  for (const auto& [w, first, second] : {std::tuple{7, 3, 12}, std::tuple{46, 0, 1}}) {
    if (word(w) != first && word(w) != second) {
      file_damage_report(unit, "KEYPAR WORD " + std::to_string(w) + " IS " +
                                   std::to_string(word(w)) + ", NOT " + std::to_string(first) +
                                   " OR " + std::to_string(second));
      return false;
    }
  }
  // Every equation belongs to a degree of freedom.
  if (word(-11) > word(-3)) {
    file_damage_report(unit, "MPAR WORD 11 IS " + std::to_string(word(-11)) + ", BEYOND MPAR WORD 3 (" +
                                 std::to_string(word(-3)) + ")");
    return false;
  }
  // Once the equations are numbered, every constraint equation is one of
  // the prescribed ones (MPAR 9) or one with masters (MPAR 10); the
  // prescribed count sizes the right-hand sides of the assembly.
  if (word(-9) < 0 || word(-10) < 0 ||
      (word(-9) + word(-10) != 0 && word(-9) + word(-10) != word(-7))) {
    file_damage_report(unit, "MPAR WORDS 9 AND 10 (" + std::to_string(word(-9)) + ", " +
                                 std::to_string(word(-10)) + ") DO NOT SUM TO MPAR WORD 7 (" +
                                 std::to_string(word(-7)) + ")");
    return false;
  }
  for (const KeyRule& r : kKeyRules) {
    std::int64_t needed = r.c0;
    std::string words;
    for (const KeyTerm& t : {r.a, r.b}) {
      if (t.coeff == 0) continue;
      for (const int w : {t.word, t.times}) {
        if (w == 0) continue;
        if (word(w) < 0) {
          file_damage_report(unit, key_word_name(w) + " IS NEGATIVE (" +
                                       std::to_string(word(w)) + ")");
          return false;
        }
        words += (words.empty() ? "" : ", ") + key_word_name(w);
      }
      // Words are 32-bit, and the one product of three factors has a record
      // length checked above: the sum stays inside 64 bits.
      needed += t.coeff * word(t.word) * (t.times != 0 ? word(t.times) : 1);
    }
    if (DMSINF(IWA, r.array, 2) <= 0) continue;  // not defined in this system
    const std::int64_t held = DMSINF(IWA, r.array, 1);
    if (held == 0 && std::ranges::find(kAnalysisArrays, r.array) != std::end(kAnalysisArrays)) {
      continue;
    }
    if (needed > held) {
      file_damage_report(unit, words + ": ARRAY " + std::to_string(r.array) + " OF " +
                                   std::to_string(held) + " ELEMENTS, NOT " +
                                   std::to_string(needed));
      return false;
    }
  }
  // The seafloor results hold 66 values per element for the flat and
  // sloping seafloor with soil, 33 per pipe-soil point otherwise.
  const std::int64_t ibtang = word(38);
  const std::int64_t soil = ibtang == 1 || ibtang == -1 ? 66 * word(69)
                            : ibtang == 2              ? 33 * word(79)
                                                       : 0;
  if (DMSINF(IWA, 370, 2) > 0 && soil > DMSINF(IWA, 370, 1)) {
    file_damage_report(unit, "KEYPAR WORDS 38, 69, 79: ARRAY 370 OF " +
                                 std::to_string(DMSINF(IWA, 370, 1)) + " ELEMENTS, NOT " +
                                 std::to_string(soil));
    return false;
  }
  // The 3-D seafloor (KEYPAR word 72) is read from its grid.
  if (word(72) != 0) {
    bool defined = true, in_core = true;
    for (const int n : {kGridHeader, kGridFrame, kGridDepths}) {
      defined = defined && DMSINF(IWA, n, 2) > 0;
      in_core = in_core && IndexTable(IWA, n, unit).in_core();
    }
    if (!defined) {
      file_damage_report(unit, "KEYPAR WORD 72 IS " + std::to_string(word(72)) +
                                   ", BUT ARRAYS 335 TO 337 HOLD NO 3-D SEAFLOOR GRID");
      return false;
    }
    if (in_core && !stored_seafloor_grid(IWA, unit)) return false;
  }
  if (!current_profile_fits(IWA, word(36), word(93), unit)) return false;
  return system_tables_fit(IWA, word(69) + word(70), word(69), word(-1), word(-3), word(1),
                           word(15), word(86), word(74), unit) &&
         contact_tables_fit(IWA, word(60), word(61), word(62), word(57), word(67), word(99),
                            word(101), word(69), word(1), unit) &&
         equation_tables_fit(IWA, word(-3), word(-7), word(-11), word(-12), word(75) == 1, unit) &&
         (word(75) != 2 || sparse_tables_fit(IWA, word(-3), word(-11), word(-12), unit));
}

bool static_state_stored(std::span<const std::int32_t> IWA, std::string_view routine, int unit) {
  const auto word = [&](int k) -> std::int64_t {
    return k > 0 ? array_word(IWA, kStoredSystemKeypar, k).value_or(0)
                 : array_word(IWA, kStoredSystemMpar, -k).value_or(0);
  };
  struct StateArray {
    int number;
    const char* name;
    std::int64_t needed;
  };
  const std::int64_t nnod = word(M(1)), nelstr = word(K(69));
  const StateArray state[] = {
      {39, "DISTOT", word(K(7)) * nnod},
      {40, "COODEF", 3 * nnod},
      {41, "ELRES", word(K(12)) * nelstr},
  };
  for (const StateArray& a : state) {
    const std::int64_t held = std::max(DMSINF(IWA, a.number, 1), 0);
    if (held >= std::max<std::int64_t>(a.needed, 1)) continue;
    unit_write(unit, "");
    unit_write(unit, Line()
                         .A(" *** ")
                         .A(routine)
                         .A(": NO STATIC STATE ON THE SYSTEM FILE - ARRAY")
                         .I(a.number, 5)
                         .X(1)
                         .A(a.name)
                         .A(" HOLDS")
                         .I(held, 10)
                         .A(" OF")
                         .I(a.needed, 10)
                         .A(" VALUES")
                         .str());
    unit_write(unit, "     A DATA CHECK OR A FAILED RUN OF  L O S T E G  STORES NO STATIC STATE:");
    unit_write(unit, "     RUN  L O S T E G  TO THE END OF ITS STATIC ANALYSIS FIRST");
    return false;
  }
  return true;
}

std::optional<SeafloorGridShape> stored_seafloor_grid(std::span<const std::int32_t> IWA,
                                                      int unit) {
  // The header: NGX, NGY, then the spacings DGX and DGY in hundredths; the
  // lookup reads up to word 9.
  if (!file_array_word(IWA, kGridHeader, 9, "3-D SEAFLOOR GRID HEADER", unit) ||
      !file_array_word(IWA, kGridFrame, 8, "3-D SEAFLOOR GRID FRAME", unit)) {
    return std::nullopt;
  }
  const std::int64_t ngx = *array_word(IWA, kGridHeader, 1), ngy = *array_word(IWA, kGridHeader, 2);
  const std::int64_t dgx = *array_word(IWA, kGridHeader, 3), dgy = *array_word(IWA, kGridHeader, 4);
  // A cell needs two points along each axis.
  if (ngx < 2 || ngy < 2 || dgx == 0 || dgy == 0) {
    file_damage_report(unit, "3-D SEAFLOOR GRID OF " + std::to_string(ngx) + " BY " +
                                 std::to_string(ngy) + " POINTS, SPACINGS " +
                                 std::to_string(dgx) + " AND " + std::to_string(dgy) +
                                 " (ARRAY 335)");
    return std::nullopt;
  }
  if (!file_array_word(IWA, kGridDepths, ngx * ngy, "3-D SEAFLOOR GRID DEPTHS", unit)) {
    return std::nullopt;
  }
  return SeafloorGridShape{static_cast<int>(ngx), static_cast<int>(ngy)};
}

}  // namespace tendra
