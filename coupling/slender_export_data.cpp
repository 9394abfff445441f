/*
 * Prepares the export object of the line system and sends its first values. locate_line_system
 * fills the LineSystem with views and counts, and build_slender_export derives from it the arrays
 * of HLA_STATE and the set-up lists. slender_attribute_lengths and send_slender_initial_values
 * read what the build left there, so the build must come before both.
 */
#include "coupling/slender_export_data.h"

#include <algorithm>

#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/slender_export.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

std::size_t sz(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

// Word w (from 1) of an integer array; 0 outside it.
int at_or_zero(std::span<const std::int32_t> a, int w) {
  return w >= 1 && sz(w) <= a.size() ? a[sz(w - 1)] : 0;
}

}  // namespace

bool locate_line_system(std::span<std::int32_t> IWA, LineSystem& ls) {
  ArrayViews v(IWA);
  ls.a15 = v.required_ints(15);
  const std::span<std::int32_t> a16 = v.required_ints(16);
  ls.a17 = v.required_ints(17);
  ls.a18 = v.required_ints(18);
  ls.a26 = v.required_ints(26);
  ls.a27 = v.required_reals(27);
  ls.a30 = v.required_dbls(30);
  ls.a31 = v.required_ints(31);
  ls.a39 = v.required_dbls(39);
  ls.a40 = v.required_dbls(40);
  ls.a41 = v.required_dbls(41);
  ls.a51 = v.required_ints(51);
  ls.a86 = v.required_dbls(86);
  ls.a350 = v.required_dbls(350);
  // The arrays taken after this check do not decide the outcome; ELERES and NODRES read 0 for
  // words past their end. On a false return the counts below are not filled in.
  if (!v.ok()) return false;
  ls.a321 = v.reals(321);
  ls.a370 = v.dbls(370);
  ls.a375 = v.ints(375);
  ls.a377 = v.dbls(377);
  ls.a388 = v.ints(388);
  ls.a313 = v.dbls(313);
  const auto w15 = [&](int w) { return at_or_zero(ls.a15, w); };
  ls.NSEG = w15(1);
  ls.NIDATS = w15(2);
  ls.NRDATS = w15(3);
  ls.NREDAT = w15(6);
  ls.NNODIS = w15(7);
  ls.NRES = w15(12);
  ls.NTLIN = w15(15);
  ls.IBTANG = w15(38);
  ls.NVES = w15(53);
  ls.NELSTR = w15(69);
  ls.NELART = w15(70);
  ls.NSBODY = w15(71);
  ls.NCONT = w15(102);
  ls.NNOD = at_or_zero(a16, 1);
  return true;
}

void build_slender_export(const LineSystem& ls, SlenderSetupLists& lists) {
  HLA_STATE& s = hla_state();
  // Set first because it sizes the lists below: 1 gives 4 names in 60 characters and 3 values per
  // node, 0 gives 3 names in 45 characters and no node values.
  s.KNODRE = (ls.IBTANG == 1 || ls.IBTANG == -1 || ls.NCONT > 0) ? 1 : 0;
  int O = 0, E = 0, L = 0;
  // ELENUM's lists feed SEGINF, and both feed ELEMAP, so the three keep this order. DELORI and
  // DELRES can be sized once ELEMAP has given NORIEN and L.
  ELENUM(ls.NTLIN, ls.NSEG, ls.NELSTR, ls.NIDATS, ls.a26, ls.a31, ls.a51, O, E);
  s.NEXPEL = E;
  const int k = s.KNODRE;
  lists.diameters.assign(2 * sz(ls.NSEG), 0.0);
  lists.capacities.assign(3 * sz(ls.NSEG), 0.0);
  lists.lines.assign(2 * sz(ls.NTLIN), 0);
  lists.names.assign(sz(kHlaResultNameLength * (k + 3)), ' ');
  lists.types.assign(sz(k + 3), 0);
  s.DNODRE.assign(3 * sz(k * ls.NNOD), 0.0);
  RESNAM(lists.names, lists.types, kHlaResultNameLength);
  SEGINF(ls.NSEG, ls.NIDATS, ls.NRDATS, ls.a26, ls.a27, lists.diameters);
  ELEMAP(ls.NELSTR, ls.a18, ls.a17, ls.a31, L);
  // The orientation array takes the indices the element map gives (NORIEN);
  // the numbering's count O agrees with it for segments of kinds 1 and 2.
  s.DELORI.assign(6 * sz(s.NORIEN), 0.0);
  ELEORI(ls.NNOD, ls.NELSTR, ls.NNODIS, ls.NREDAT, ls.a39, ls.a30);
  s.NRESLN = L;
  s.DELRES.assign(sz(L), 0.0);
  s.ISYSIN = {ls.NNOD, E, ls.NSEG, ls.NTLIN, 3, k, 1, s.NORIEN, 0, L, 0, 0, kHlaResultNameLength};
}

std::vector<std::int32_t> slender_attribute_lengths(const LineSystem& ls) {
  const HLA_STATE& s = hla_state();
  const int k = s.KNODRE;
  // Ordered by attribute number from 1, with the sizes of the lists sent under the same numbers
  // below. Attributes 14 and 15 have length 0 and get no initial value.
  return {13,
          3 * ls.NNOD,
          s.NRESLN,
          2 * ls.NSEG,
          3 * ls.NSEG,
          6 * s.NEXPEL,
          4 * ls.NSEG,
          3 * ls.NSEG,
          2 * ls.NTLIN,
          6 * s.NORIEN,
          kHlaResultNameLength * (k + 3),
          k + 3,
          3 * k * ls.NNOD,
          0,
          0};
}

void send_slender_initial_values(const LineSystem& ls, SlenderSetupLists& lists, int unit,
                                 bool& results_failed, int& IERR) {
  HLA_STATE& s = hla_state();
  results_failed = false;
  IERR = 0;
  const int object = s.IOBSLS.empty() ? -1 : s.IOBSLS[0];
  const auto& a = s.IASLS;
  const auto ints = [&](int attr, std::span<const std::int32_t> values) {
    // After a failure the helpers send nothing more, and their false makes the routine return
    // before SEND_OBJ_UPDATES.
    if (IERR == 0) UPDATE_INT_ATTRIBUTE(object, a[sz(attr - 1)], values, IERR);
    return IERR == 0;
  };
  const auto dbls = [&](int attr, std::span<const double> values) {
    if (IERR == 0) UPDATE_DP_ATTRIBUTE(object, a[sz(attr - 1)], values, IERR);
    return IERR == 0;
  };
  const int F_nodes = 3 * ls.NNOD;
  if (!ints(1, s.ISYSIN)) return;
  if (!dbls(2, ls.a40.first(std::min(sz(F_nodes), ls.a40.size())))) return;
  if (!dbls(4, lists.diameters)) return;
  if (!ints(7, s.ISEGMP)) return;
  if (!ints(8, s.ISEGRI)) return;
  UPDATE_CHAR_ATTRIBUTE(object, a[10], lists.names, IERR);
  if (IERR != 0) return;
  if (!ints(12, lists.types)) return;
  if (!ints(6, s.IELMAP)) return;
  ELERES(ls.NELSTR, ls.NIDATS, ls.NRDATS, ls.NSEG, ls.NRES, ls.a26, ls.a31, ls.a41, ls.a27, ls.a375,
         ls.a377, ls.a321, unit, IERR);
  // The flag tells a failed stress computation from a failed attribute update, which also leaves
  // IERR nonzero.
  if (IERR != 0) {
    results_failed = true;
    return;
  }
  if (!dbls(3, s.DELRES)) return;
  for (int seg = 1; seg <= ls.NSEG; ++seg) {
    const auto r = [&](int w) {
      const std::size_t p = sz((seg - 1) * ls.NRDATS + w - 1);
      return p < ls.a27.size() ? static_cast<double>(ls.a27[p]) : 0.0;
    };
    double* c = &lists.capacities[3 * sz(seg - 1)];
    c[0] = s.FFACT * r(15);
    // The smaller of the two words, but not below 0: 0.4 and 0.25 give 0.25, while -1 and 0.25
    // give 0.
    c[1] = std::max(std::min(r(16), r(17)), 0.0);
    c[2] = 1.0;
  }
  if (!dbls(5, lists.capacities)) return;
  const auto exported = [&](int e) {
    return e >= 1 && sz(e) <= s.IELEXP.size() ? s.IELEXP[sz(e - 1)] : 0;
  };
  const auto segment = [&](int e) {
    return e >= 1 && sz(e) <= ls.a31.size() ? ls.a31[sz(e - 1)] : 0;
  };
  for (int l = 1; l <= ls.NTLIN; ++l) {
    int e1 = at_or_zero(ls.a51, 2 * l - 1), e2 = at_or_zero(ls.a51, 2 * l);
    // An end element with a negative segment number is passed over by one step inward: a line of
    // elements 5 to 12 whose element 5 has a negative segment starts at 6. An element that is
    // still not exported gives 0.
    if (segment(e1) < 0) e1 += 1;
    if (segment(e2) < 0) e2 -= 1;
    lists.lines[2 * sz(l - 1)] = exported(e1);
    lists.lines[2 * sz(l - 1) + 1] = exported(e2);
  }
  if (!ints(9, lists.lines)) return;
  if (!dbls(10, s.DELORI)) return;
  // When KNODRE is 0, DNODRE is empty and NODRES stores nothing.
  NODRES(ls.NELSTR, ls.NELART, ls.IBTANG, ls.NCONT, ls.a17, ls.a18, ls.a370, ls.a388, ls.a313);
  if (!dbls(13, s.DNODRE)) return;
  SEND_OBJ_UPDATES(object, IERR);
}

}  // namespace tendra
