/*
 * Builds the tables of the coupled body equations in body arrays 691 to 711: groups of connected
 * bodies, eliminated degrees of freedom, the matrix structure and the storage for matrices and
 * vectors. GEN_EQAMS drives the rest. It first counts groups and eliminations, defines arrays of
 * those sizes and lets BUILD_EQAMS fill them after checking the counts again. Then either ALLFIX
 * or MPRASS numbers the degrees of freedom, and GRPPTR lays out the group matrices. The sizes must
 * be settled before the filling, since the tables are written without bounds tests.
 */
#include "bodies/coupled/body_equations.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "linalg/solver_dispatch.h"

namespace tendra {

namespace {

// Bodies are numbered from 1. `total` counts a body once for each group it is in, so it can exceed
// the number of bodies; `largest` is in degrees of freedom, 6 per body.
struct BodyGroups {
  std::vector<std::vector<int>> members;
  int total = 0;
  int largest = 0;
};

// Groups of interconnected bodies: an unmarked body opens a group, and every
// later body connected to it joins that group, marked or not.
BodyGroups group_bodies(int NBDY, std::span<const std::int32_t> CONN) {
  // Membership is decided by the connections of the opening body alone. If bodies 1 and 3 and
  // bodies 2 and 3 are connected, but not 1 and 2, the groups are {1, 3} and {2, 3}, with total 4
  // and largest 12.
  BodyGroups g;
  std::vector<bool> marked(static_cast<std::size_t>(std::max(NBDY, 0)), false);
  const auto connected = [&](int j, int i) {
    // Row j of column i of CONN, which is stored by columns. Only rows below the diagonal are
    // asked for, as j starts at i + 1; an entry beyond the table counts as no connection.
    const std::size_t k = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(NBDY) +
                          static_cast<std::size_t>(j - 1);
    return k < CONN.size() && CONN[k] != 0;
  };
  for (int i = 1; i <= NBDY; ++i) {
    if (marked[static_cast<std::size_t>(i - 1)]) continue;
    std::vector<int> group = {i};
    marked[static_cast<std::size_t>(i - 1)] = true;
    for (int j = i + 1; j <= NBDY; ++j) {
      if (!connected(j, i)) continue;
      group.push_back(j);
      marked[static_cast<std::size_t>(j - 1)] = true;
    }
    g.total += static_cast<int>(group.size());
    g.largest = std::max(g.largest, 6 * static_cast<int>(group.size()));
    g.members.push_back(std::move(group));
  }
  return g;
}

// The first body whose MOELIM record is out of range, 0 when none is.
int faulty_elimination(std::span<const std::int32_t> MOELIM, int NBDY) {
  // A record has 7 words: a count from 0 to 6, then that many directions from 1 to 6. A repeated
  // direction is refused as well, because BUILD_EQAMS writes one row per distinct direction while
  // S is the sum of the counts, and the two must agree.
  for (int i = 1; i <= NBDY; ++i) {
    const std::size_t r = 7 * static_cast<std::size_t>(i - 1);
    if (r + 7 > MOELIM.size()) return i;
    const int m = MOELIM[r];
    if (m < 0 || m > 6) return i;
    std::array<bool, 7> named{};
    for (int k = 1; k <= m; ++k) {
      const int d = MOELIM[r + static_cast<std::size_t>(k)];
      if (d < 1 || d > 6 || named[static_cast<std::size_t>(d)]) return i;
      named[static_cast<std::size_t>(d)] = true;
    }
  }
  return 0;
}

void mismatch_lines(int LPRINT, int mine, int previous) {
  unit_write(LPRINT, " *** PROGRAMMING ERROR ");
  unit_write(LPRINT, " Mismatch in determined number of body systems");
  unit_write(LPRINT, Line().A(" This routine           (MBDSYS) : ").I(mine, 5).str());
  unit_write(LPRINT, Line().A(" Previous determination (NBDSYS) : ").I(previous, 5).str());
}

// A defined body array: its words in the body-system work array.
class BodyArrays {
 public:
  BodyArrays(std::span<std::int32_t> iwa, std::span<std::int32_t> ipdms)
      : iwa_(iwa), ipdms_(ipdms) {}

  // Defines, places and zeroes array n of `count` elements of `nwpe` words;
  // false after a failure.
  bool define(int n, long long count, int nwpe, bool zero, int& IERR) {
    // The limit applies to words, not elements: an array of doubles may have only half as many
    // elements.
    if (count < 0 || count * nwpe > 2147483647LL) return false;
    int iadr = 0;
    DEFAL1(iwa_, n, static_cast<int>(count), nwpe, iadr, n, IERR);
    if (IERR != 0) return false;
    // An array number beyond the table gets no entry but is still defined, and `words` finds it
    // without the table.
    if (n <= static_cast<int>(ipdms_.size())) ipdms_[static_cast<std::size_t>(n - 1)] = iadr;
    if (zero) {
      const std::span<std::int32_t> w = words(n);
      std::fill(w.begin(), w.end(), 0);
    }
    return true;
  }
  std::span<std::int32_t> words(int n) const {
    // The stored place counts elements of `nwpe` words, so it is turned into a word: place 11 with
    // 2 words per element begins at word 21.
    const long long count = DMSINF(iwa_, n, 1), nwpe = DMSINF(iwa_, n, 2), at = DMSINF(iwa_, n, 3);
    if (count < 0 || at < 1) return {};
    const long long first = (at - 1) * nwpe + 1;
    return iwa_.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count * nwpe));
  }
  // Meant for arrays defined with 2 words per element. Such an array starts an even number of
  // words into IWA, so its doubles are aligned when IWA itself starts on a double boundary.
  std::span<double> dbls(int n) const {
    const std::span<std::int32_t> w = words(n);
    return {reinterpret_cast<double*>(w.data()), w.size() / 2};
  }

 private:
  std::span<std::int32_t> iwa_;
  std::span<std::int32_t> ipdms_;
};

}  // namespace

void GET_NNENOD(int NBDY, int IW129, std::span<const std::int32_t> CONN, int& E, int& G,
                int& LARGEST, int /*LPRINT*/, int& IERR) {
  IERR = 0;
  // CONN is not looked at here, but BUILD_EQAMS groups by it in any case. With IW129 zero, a
  // connection between two bodies therefore ends in its mismatch error.
  if (IW129 == 0) {
    // Every body a group of its own; the largest group is one body.
    E = G = NBDY;
    LARGEST = NBDY > 0 ? 6 : 0;
    return;
  }
  const BodyGroups g = group_bodies(NBDY, CONN);
  G = static_cast<int>(g.members.size());
  E = g.total;
  LARGEST = g.largest;
}

// Adds the first word of each 7-word record as it stands, skipping records beyond the table. The
// counts are not checked, so the sum means something only once faulty_elimination has passed them.
void MOESUM(std::span<const std::int32_t> MOELIM, int NBDY, int& S1, int& S2) {
  int s = 0;
  for (int i = 1; i <= NBDY; ++i) {
    const std::size_t r = 7 * static_cast<std::size_t>(i - 1);
    if (r < MOELIM.size()) s += MOELIM[r];
  }
  S1 = S2 = s;
}

// Both checks come before the group and elimination tables are filled. A692 and A693 were sized
// from G and E, so other numbers here would write past their ends; the elimination tables rely in
// the same way on S.
void BUILD_EQAMS(int NBDY, int /*NIKBDY*/, int G, std::span<const std::int32_t> CONN,
                 std::span<const std::int32_t> /*IKBDY*/, std::span<const std::int32_t> MOELIM,
                 int E, int S, std::span<std::int32_t> A691, std::span<std::int32_t> A692,
                 std::span<std::int32_t> A693, std::span<std::int32_t> A694,
                 std::span<std::int32_t> A695, std::span<std::int32_t> A696,
                 std::span<std::int32_t> A697, std::span<double> A698, int LPRINT, int& IERR) {
  IERR = 0;
  A691[0] = NBDY;
  A691[1] = G;
  A691[2] = 6 * NBDY;
  A691[6] = S;
  const BodyGroups g = group_bodies(NBDY, CONN);
  if (static_cast<int>(g.members.size()) != G || g.total != E) {
    // A wrong number of groups is reported before a wrong total, and the two values printed are
    // those of the count that failed.
    const bool groups = static_cast<int>(g.members.size()) != G;
    mismatch_lines(LPRINT, groups ? static_cast<int>(g.members.size()) : g.total, groups ? G : E);
    IERR = -1;
    ERRWAR("BUILD_EQAMS", groups ? 7100 : 7200, LPRINT, IERR);
    return;
  }
  if (const int bad = faulty_elimination(MOELIM, NBDY); bad != 0) {
    unit_write(LPRINT, Line().A(" *** ERROR in eliminated degrees of freedom (MOELIM) of body number").I(bad, 5).str());
    IERR = -1;
    ERRWAR("BUILD_EQAMS", 7300, LPRINT, IERR);
    return;
  }
  // Start of each group in A693, from 1, with a closing entry: groups of 2, 1 and 3 bodies give 1,
  // 3, 4, 7.
  A692[0] = 1;
  std::size_t k = 0;
  for (std::size_t grp = 0; grp < g.members.size(); ++grp) {
    A692[grp + 1] = A692[grp] + static_cast<std::int32_t>(g.members[grp].size());
    for (const int b : g.members[grp]) A693[k++] = b;
  }
  // 1 marks a degree of freedom that stays, 0 one that is eliminated.
  std::fill(A694.begin(), A694.begin() + 6 * NBDY, 1);
  int c = 0;
  for (int i = 1; i <= NBDY; ++i) {
    const std::size_t r = 7 * static_cast<std::size_t>(i - 1);
    const int m = MOELIM[r];
    if (m < 1) continue;
    // Going through the directions in order, not through the record, makes A697 ascend even if the
    // record names 5 before 2. Direction 3 of body 2 is degree of freedom 9.
    for (int d = 1; d <= 6; ++d) {
      const bool named = std::find(MOELIM.begin() + static_cast<long>(r) + 1,
                                   MOELIM.begin() + static_cast<long>(r) + 1 + m, d) !=
                         MOELIM.begin() + static_cast<long>(r) + 1 + m;
      if (!named) continue;
      const int dof = 6 * (i - 1) + d;
      A694[static_cast<std::size_t>(dof - 1)] = 0;
      ++c;
      A696[static_cast<std::size_t>(c - 1)] = c;
      A697[static_cast<std::size_t>(c - 1)] = dof;
      A698[static_cast<std::size_t>(c - 1)] = 0.0;
    }
  }
  for (int i = 1; i <= NBDY + 1; ++i) A695[static_cast<std::size_t>(i - 1)] = 6 * (i - 1) + 1;
  // Closes the row starts in A696: each elimination has one entry, so S = 2 gives 1, 2, 3. With S
  // = 0 the single word stays 0.
  if (S > 0) A696[static_cast<std::size_t>(S)] = S + 1;
}

// Numbers degree of freedom i as -i and enters the count in words 9 and 16 of A691. It takes the
// place of MPRASS when nothing is left free.
void ALLFIX(std::span<std::int32_t> A691, int N, std::span<std::int32_t> A699) {
  A691[8] = N;
  A691[15] = N;
  for (int i = 1; i <= N; ++i) A699[static_cast<std::size_t>(i - 1)] = -i;
}

// Gives each group three words: its start in array 707 (n * n values), its start in array 708 (n
// values) and n. Groups of 2 and 1 bodies give 1, 1, 12 and 145, 13, 6, with SUMSQ 180 and SUM 18.
void GRPPTR(std::span<const std::int32_t> A692, std::span<std::int32_t> A706, int G, int& SUMSQ,
            int& SUM) {
  SUMSQ = 0;
  SUM = 0;
  int at707 = 1, at708 = 1;
  for (int g = 1; g <= G; ++g) {
    const int n = 6 * (A692[static_cast<std::size_t>(g)] - A692[static_cast<std::size_t>(g - 1)]);
    const std::size_t r = 3 * static_cast<std::size_t>(g - 1);
    A706[r] = at707;
    A706[r + 1] = at708;
    A706[r + 2] = n;
    at707 += n * n;
    at708 += n;
    SUMSQ += n * n;
    SUM += n;
  }
}

void GEN_EQAMS(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int LPRINT, int& IERR) {
  IERR = 0;
  int label = 0;
  // `label` is captured by reference and set ahead of each step, so the report names the step that
  // failed. An error from BUILD_EQAMS is reported there under its own label and here again under
  // 699.
  const auto fail = [&]() {
    IERR = -1;
    ERRWAR("GEN_EQAMS", label, LPRINT, IERR);
  };
  BodyArrays a(IWA, IPDMS);
  const std::span<std::int32_t> ctl = a.words(11);
  // Word 217 is the last one written at the end.
  if (ctl.size() < 217) return (label = 11, fail());
  const int nbdy = ctl[25], nikbdy = ctl[26], w129 = ctl[128];
  const int option = w129 > 0 ? 2 : 1;
  const std::span<std::int32_t> conn = a.words(17);
  const std::span<std::int32_t> moelim = a.words(81);
  const std::span<std::int32_t> ikbdy = a.words(20);
  int e = 0, g = 0, largest = 0, s = 0, s2 = 0;
  label = 17;
  GET_NNENOD(nbdy, w129, conn, e, g, largest, LPRINT, IERR);
  if (IERR < 0) return fail();
  MOESUM(moelim, nbdy, s, s2);
  // A count out of range is refused by BUILD_EQAMS, naming the body; the
  // arrays are sized for what the records can hold meanwhile.
  const int sized = std::clamp(s, 0, 6 * std::max(nbdy, 0));
  const std::array<std::pair<int, long long>, 8> ints = {{{691, 50},
                                                          {692, g + 1LL},
                                                          {693, e},
                                                          {694, 6LL * nbdy},
                                                          {695, nbdy + 1LL},
                                                          {696, sized + 1LL},
                                                          {697, std::max(sized, 1)},
                                                          {699, 6LL * nbdy}}};
  for (const auto& [n, count] : ints) {
    label = n;
    if (!a.define(n, count, 1, true, IERR)) return fail();
  }
  label = 698;
  if (!a.define(698, std::max(sized, 1), 2, true, IERR)) return fail();
  label = 699;
  BUILD_EQAMS(nbdy, nikbdy, g, conn, ikbdy, moelim, e, s, a.words(691), a.words(692), a.words(693),
              a.words(694), a.words(695), a.words(696), a.words(697), a.dbls(698), LPRINT, IERR);
  if (IERR < 0) return fail();
  label = 700;
  if (!a.define(700, largest, 1, true, IERR)) return fail();
  label = 701;
  if (!a.define(701, nbdy, 1, true, IERR)) return fail();

  const std::span<std::int32_t> a691 = a.words(691);
  int lstruc = 0;
  // Word 3 of array 691 is 6 * NBDY, set by BUILD_EQAMS: every degree of freedom is eliminated, so
  // no structure is worked out and arrays 702 to 705 get one element each.
  if (s == a691[2]) {
    ALLFIX(a691, 6 * nbdy, a.words(699));
    label = 702;
    if (!a.define(702, 1, 1, true, IERR)) return fail();
    for (const int n : {703, 704, 705}) {
      label = n;
      if (!a.define(n, 1, 2, true, IERR)) return fail();
    }
    lstruc = 1;
  } else {
    label = 701;
    // The length of the structure is not known beforehand, so MPRASS writes straight into the free
    // words of IWA. No array may be defined between here and the definition of 702, or it would
    // take the same words.
    const int first = DMSHDR(IWA, 4), last = DMSHDR(IWA, 5);
    if (first < 1 || last < first) return fail();
    lstruc = last - first;
    const std::span<std::int32_t> space =
        IWA.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(lstruc));
    MPRASS(option, space, lstruc, a.words(701), a.words(695), a.words(692), a.words(693),
           a.words(694), a.words(696), a.words(697), a691, a.words(699), LPRINT, IERR);
    if (IERR < 0) return fail();
    // The structure was written at the first free word; array 702 must be
    // placed over it.
    label = 702;
    // Not zeroed, as that would wipe out the structure just written.
    if (!a.define(702, lstruc, 1, false, IERR) || DMSINF(IWA, 702, 3) != first) return fail();
    // BUILD_EQAMS leaves words 11 and 12 of array 691 at zero, so these lengths are valid only
    // after MPRASS.
    for (const auto& [n, count] : {std::pair<int, int>{703, a691[11]}, {704, a691[11]}, {705, a691[10]}}) {
      label = n;
      if (!a.define(n, count, 2, true, IERR)) return fail();
    }
  }
  label = 706;
  if (!a.define(706, 3LL * g, 1, true, IERR)) return fail();
  int sumsq = 0, sum = 0;
  // Must come before arrays 707 and 708 are defined, since its two sums are their lengths.
  GRPPTR(a.words(692), a.words(706), g, sumsq, sum);
  const std::array<std::pair<int, long long>, 5> dbl = {
      {{707, sumsq}, {708, sum}, {709, 18LL * nbdy}, {710, 36LL * nbdy}, {711, 6LL * nbdy}}};
  for (const auto& [n, count] : dbl) {
    label = n;
    if (!a.define(n, count, 2, true, IERR)) return fail();
  }
  const std::span<std::int32_t> c = a.words(11);
  // The results go into control words 211 to 217 only after every definition has succeeded; a
  // failed call leaves these words as they were.
  c[210] = sumsq;
  c[211] = sum;
  c[212] = e;
  c[213] = s;
  c[214] = largest;
  c[215] = lstruc;
  c[216] = option;
}

}  // namespace tendra
