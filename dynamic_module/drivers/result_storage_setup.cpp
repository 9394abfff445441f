/*
 * Resolves which nodes and elements of the line model have their response stored, reserves work
 * arrays for them and lays out array numbers on the dynamic result file. STORES builds a
 * StorageModel over the work array, resolves each selection into four-word items, and hands the
 * counts and array-number bases back in a StorageLayout. start_dynamic_result_file empties the key
 * record and pointer table, and STOKEY writes the model description through them. KEYDYN and
 * MPFDYN are the state these steps share, with KEYDYN(1) going up by one after each successful
 * array transfer. After a run that ended early, shorten_storage_layout recomputes the layout with
 * the same base formulas and moves the pointer entries to match.
 */
#include "dynamic_module/drivers/result_storage_setup.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "dynamic_module/drivers/result_services.h"
#include "dynamic_module/input/dynamic_input.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

// Numbers of the arrays inside the work array IWA. They are not the numbers used on the result
// file: the node list is 160 here and goes to the file as array 6.
enum StorageArray : int {
  kStoKeypar = 15,
  kStoMpar = 16,
  kStoMnpc = 17,
  kStoMpmnpc = 18,
  kStoIaseda = 26,
  kStoRaseda = 27,
  kStoIasnc = 31,
  kStoLinfem = 51,
  kStoArray52 = 52,
  kStoSupernodes = 57,
  kStoNodeStatus = 379,
  kStoRkey = 60,
  kStoArray100 = 100,
  kStoIinp = 101,
  kStoRinp = 102,
  kStoIgrp = 103,
  kStoRgrp = 104,
  kStoIpdyn = 132,
  kStoNodeList = 160,
  kStoDispBuffer = 161,
  kStoForceList = 164,
  kStoForceBuffer = 165,
  kStoCurvList = 166,
  kStoCurvBuffer = 167,
  kStoStrokeBuffer = 196,
  kStoStressBuffer = 263,
  kStoMcntce = 300,
  kStoLcntce = 301,
  kStoLelcte = 302,
  kStoNrolcp = 316,
};

// IELFEM's messages are left out: a selection that does not resolve is
// skipped without a word.
constexpr int kStoSilent = -1;

// The line model as the selections are resolved against it.
struct StorageModel {
  std::span<const std::int32_t> keypar, linfem, iaseda, iasnc, mnpc, mpmnpc;
  // Element numbers as IELFEM reads them: L(P(e)) and L(P(e) + 1) are e.
  std::vector<std::int32_t> elem_list, elem_ptr;

  // IELFEM looks a result up through a list and a pointer table. For nodes these are MNPC and
  // MPMNPC; for elements this constructor builds a pair that leads each element back to itself.
  // Element 3, for example, has pointer 5, and list words 5 and 6 both hold 3.
  explicit StorageModel(const ArrayViews& a)
      : keypar(a.ints(kStoKeypar)),
        linfem(a.ints(kStoLinfem)),
        iaseda(a.ints(kStoIaseda)),
        iasnc(a.ints(kStoIasnc)),
        mnpc(a.ints(kStoMnpc)),
        mpmnpc(a.ints(kStoMpmnpc)) {
    const auto nel = static_cast<std::int32_t>(iasnc.size());
    elem_list.resize(2 * iasnc.size());
    elem_ptr.resize(iasnc.size());
    for (std::int32_t e = 1; e <= nel; ++e) {
      elem_list[static_cast<std::size_t>(2 * e - 2)] = e;
      elem_list[static_cast<std::size_t>(2 * e - 1)] = e;
      elem_ptr[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
    }
  }

  // Elements of segment `seg` of line `line`; -1 when there is no such
  // segment.
  int elements(int line, int seg) const {
    // Local number 1 asks for the first element of the segment and 0 for the last. The difference
    // gives the count because elements of a segment are numbered consecutively: first 11 and last
    // 14 make 4.
    const int first =
        IELFEM(line, seg, 1, keypar, linfem, iaseda, iasnc, elem_list, elem_ptr, 0, kStoSilent);
    const int last =
        IELFEM(line, seg, 0, keypar, linfem, iaseda, iasnc, elem_list, elem_ptr, 0, kStoSilent);
    return first > 0 && last >= first ? last - first + 1 : -1;
  }

  // Global node or element of local number `loc`; not above 0 when none.
  int global(int line, int seg, int loc, bool nodes) const {
    // The same lookup serves both kinds; the tables passed and the argument after them (1 or 0)
    // decide whether a node or an element number comes back.
    return nodes
               ? IELFEM(line, seg, loc, keypar, linfem, iaseda, iasnc, mnpc, mpmnpc, 1, kStoSilent)
               : IELFEM(line, seg, loc, keypar, linfem, iaseda, iasnc, elem_list, elem_ptr, 0,
                        kStoSilent);
  }
};

// A resolved selection: line, segment, local and global number per item.
struct StorageSelection {
  std::vector<std::int32_t> items;
  // Items left out because their global number was already in the list, for instance a node shared
  // by two adjoining segments.
  int duplicates = 0;
  int count() const { return static_cast<int>(items.size() / 4); }
};

// The items of the `nsel` selections of `sel` (three words each), at most
// `capacity` of them.
StorageSelection storage_resolve(const StorageModel& m, std::span<const std::int32_t> sel,
                                 int nsel, bool nodes, int capacity) {
  // The third word of a selection chooses its form. A positive number is one local item, 0 is the
  // whole segment, and a negative number extends the item before it up to that local number.
  StorageSelection s;
  for (int k = 0; k < nsel; ++k) {
    const int line = sel[static_cast<std::size_t>(3 * k)];
    const int seg = sel[static_cast<std::size_t>(3 * k + 1)];
    const int number = sel[static_cast<std::size_t>(3 * k + 2)];
    int from = number, to = number;
    if (number == 0) {
      const int ne = m.elements(line, seg);
      if (ne < 1) continue;
      from = 1;
      // A segment of 4 elements has 5 nodes, so 0 gives locals 1 to 4 for elements and 1 to 5 for
      // nodes.
      to = nodes ? ne + 1 : ne;
    } else if (number < 0) {
      // A range needs a start, which is the last item kept. It must lie on the same line and
      // segment, or the selection is skipped. Local 3 followed by -6 adds locals 4, 5 and 6.
      if (s.items.empty()) continue;
      const auto last = s.items.end() - 4;
      if (last[0] != line || last[1] != seg) continue;
      from = last[2] + 1;
      to = -number;
    }
    for (int loc = from; loc <= to; ++loc) {
      const int g = m.global(line, seg, loc, nodes);
      if (g <= 0) continue;
      bool known = false;
      // Global numbers sit at positions 3, 7, 11 and so on, one per item of four words. The search
      // compares those only, so the same node reached through another line or segment counts as a
      // duplicate.
      for (std::size_t i = 3; i < s.items.size(); i += 4) known = known || s.items[i] == g;
      if (known) {
        ++s.duplicates;
        continue;
      }
      // The list array was defined for `capacity` items, and the caller copies all items into it
      // without a further check. This limit keeps that copy inside the array.
      if (s.count() >= capacity) break;
      s.items.insert(s.items.end(), {line, seg, loc, g});
    }
  }
  return s;
}

// The steps of STORES with the state they share.
struct StorageSetupRun {
  // STORES fills this struct by position, so the order of the fields up to IERR must match its
  // brace list. IWA must also stay ahead of `a`, which is built from it. L and IERR refer to the
  // caller's variables, so results and errors set in a step are seen there directly.
  std::span<std::int32_t> IWA;
  std::span<std::int32_t> KEYDYN, MPFDYN;
  int NDOF, NFVAL, NSTEP, unit;
  StorageLayout& L;
  int& IERR;
  ArrayViews a{IWA};
  // Both labels move on after a step succeeds, so the label in an error report tells which step
  // failed. The three lists and their buffers take 1000 to 1005 in the order displacements,
  // forces, curvatures; 1003 is thus the force buffer.
  int define_label = 1000;
  int transfer_label = 2000;

  // Offset 0 is the first word of the time-domain group. The group must be present, since its
  // pointer is used here without the test for 0 that group_ints makes.
  int e1(int offset) const {
    return a.ints(
        kStoIinp)[static_cast<std::size_t>(a.ints(kStoIgrp)[kDynTimeDomain - 1] - 1 + offset)];
  }
  // The integer words of group g from its start (empty when not given).
  std::span<std::int32_t> group_ints(int g) const {
    // Pointers count from 1, and 0 or less means the group was not given. The span runs to the end
    // of the whole input array, so its size limits what may be read but does not tell the length
    // of the group.
    const int p = a.ints(kStoIgrp)[static_cast<std::size_t>(g - 1)];
    return p > 0 ? a.ints(kStoIinp).subspan(static_cast<std::size_t>(p - 1))
                 : std::span<std::int32_t>{};
  }
  std::span<float> group_reals(int g) const {
    const int p = a.ints(kStoRgrp)[static_cast<std::size_t>(g - 1)];
    return p > 0 ? a.reals(kStoRinp).subspan(static_cast<std::size_t>(p - 1)) : std::span<float>{};
  }
  // Word 0 of a storage group, its interval; 0 when the group is missing.
  int interval(int g) const {
    const std::span<const std::int32_t> words = group_ints(g);
    return words.empty() ? 0 : words[0];
  }
  int key(int w) const { return a.ints(kStoKeypar)[static_cast<std::size_t>(w - 1)]; }

  // Defines work array n with at least one element of `words` words, so that a response that is
  // not stored still has an array behind its number. On failure the report is made here and the
  // caller only has to return.
  bool define(int n, long long values, int words) {
    int pos = 0;
    const int nel = static_cast<int>(std::max(values, 1LL));
    DEFAL1(IWA, n, nel, words, pos, define_label, IERR);
    if (IERR != 0) {
      ERRRTN("STORES", define_label, unit, IERR);
      return false;
    }
    ++define_label;
    return true;
  }

  void put(const Line& l) { unit_write(unit, Line().X(5).A(l.str()).str()); }
};

// Steps 2 to 5 for one kind: the selection list `list` written as array
// `file_array`, printed, and the buffer defined. False after a failure.
bool storage_selection_kind(StorageSetupRun& r, const StorageModel& m, int group, bool nodes,
                            int list, int file_array, std::string_view title, std::string_view noun,
                            int& stored) {
  const std::span<const std::int32_t> g = r.group_ints(group);
  // Word 0 of the group is the interval, word 1 the number of selections, and the triples start at
  // word 2. A missing group or a negative count leaves an empty selection.
  const int nsel = g.size() >= 2 ? std::max(g[1], 0) : 0;
  const std::span<const std::int32_t> sel =
      nsel > 0 ? g.subspan(2, static_cast<std::size_t>(3 * nsel)) : g.first(0);
  // SELSTO gives the room to reserve before anything is resolved, because the list array must
  // exist before the items can be copied into it. A negative answer is taken as no room.
  const int capacity = std::max(
      SELSTO(sel, nsel, nodes ? 1 : 0, m.keypar, m.linfem, m.iaseda, m.iasnc, kStoSilent), 0);
  if (!r.define(list, capacity, 4)) return false;
  const StorageSelection s = storage_resolve(m, sel, nsel, nodes, capacity);
  stored = s.count();
  const std::span<std::int32_t> target = r.a.ints(list);
  std::copy(s.items.begin(), s.items.end(), target.begin());
  // An empty list is not written and not counted in KEYDYN(1). The transfer label below still
  // moves on, so later labels do not depend on whether this list was empty.
  if (stored > 0) {
    PUTIAR(r.KEYDYN, r.MPFDYN, s.items, file_array, 4 * stored, r.unit, r.IERR);
    if (r.IERR != 0) {
      r.put(Line().A("FILE HANDLING ERROR"));
      ERRRTN("STORES", r.transfer_label, r.unit, r.IERR);
      return false;
    }
    r.KEYDYN[0] += 1;
  }
  ++r.transfer_label;
  unit_write(r.unit, "");
  r.put(Line().A(title).I(stored, 5).A(noun));
  unit_write(r.unit, "");
  r.put(Line().A("   LINE     LOCAL    LOCAL     GLOBAL "));
  r.put(Line().A(nodes ? "    NO.    SEGMENT    NODE    FEM-NODE"
                       : "    NO.    SEGMENT    ELEM    FEM-ELEM"));
  for (int i = 0; i < stored; ++i) {
    const auto at = s.items.begin() + 4 * i;
    r.put(Line().I(at[0], 7).I(at[1], 9).I(at[2], 9).I(at[3], 10));
  }
  if (nodes) {
    unit_write(r.unit, "");
    r.put(Line().A("NUMBER OF DUPLICATE NODES ( SKIPPED ) : ").I(s.duplicates, 5));
  }
  return true;
}

// Whole intervals that fit in the run: 1000 steps at interval 7 give 142 stored steps. An interval
// of 0 or less means not stored and also avoids the division by zero.
int storage_steps(int nstep, int interval) {
  return interval > 0 ? nstep / interval : 0;
}

// Step 6: the stroke calculation of group E7. False after a failure.
bool storage_stroke(StorageSetupRun& r, const StorageModel& m) {
  StorageLayout& L = r.L;
  const std::span<const std::int32_t> g = r.group_ints(kDynStrokeStorage);
  const std::span<const float> f = r.group_reals(kDynStrokeStorage);
  if (g.size() < 4 || f.size() < 3) {
    r.IERR = -1;
    ERRRTN("STORES", 3000, r.unit, r.IERR);
    return false;
  }
  L.ISTRO = g[0];
  L.ISUPST = g[1];
  L.IOPSTR = g[2];
  L.NLINST = g[3];
  L.SETLEN = f[0];
  L.XREF = f[1];
  L.YREF = f[2];
  L.NSTEPS = storage_steps(r.NSTEP, L.ISTRO);
  unit_write(r.unit, "");
  r.put(Line().A("STROKE IS CALCULATED FOR SUPERNODE   ").I(L.ISUPST, 5));
  const std::span<const std::int32_t> supernodes = r.a.ints(kStoSupernodes);
  const auto s = static_cast<std::size_t>(L.ISUPST);
  // The table has two words per supernode, and the second is the global node: supernode 3 reads
  // index 5. A supernode below 1 or past the table gives 0, which is refused just below.
  L.ISTRND = L.ISUPST >= 1 && 2 * s <= supernodes.size() ? supernodes[2 * s - 1] : 0;
  if (L.ISTRND <= 0) {
    r.put(Line().A("ILLEGAL SUPERNODE FOR STROKE CALCULATION"));
    r.IERR = -1;
    ERRRTN("STORES", 3000, r.unit, r.IERR);
    return false;
  }
  // A node carried by a vessel, directly or through its master node, has
  // support kind 2 or 3 in its status record.
  const std::span<const std::int32_t> status = r.a.ints(kStoNodeStatus);
  // Status records are 10 words long with the kind in the first, so node 12 starts at index 110. A
  // node without a record counts as kind 0, which brings the warning but does not stop the run.
  const std::size_t record = 10 * static_cast<std::size_t>(L.ISTRND - 1);
  const int kind = record < status.size() ? status[record] : 0;
  if (kind != 2 && kind != 3) {
    r.put(Line().A("WARNING: STROKE NODE IS NOT ATTACHED TO VESSEL"));
    r.put(Line().A("HEAVE IS CALCULATED FROM NEXT ATTACHED VESSEL"));
  }
  r.put(Line().A("WHICH CORRESPONDS TO GLOBAL FEM NODE ").I(L.ISTRND, 6));
  r.put(Line().A(" STORES: IOPSTR = ").I(L.IOPSTR, 3));
  if (r.e1(0) == 1 && L.NLINST < 1) {
    r.put(Line().A("NLINST MUST BE LARGER THAN 0 FOR STROKE"));
    r.put(Line().A("CALCULATION IN LINEAR ANALYSIS"));
    r.IERR = -1;
    ERRRTN("STORES", 3000, r.unit, r.IERR);
    return false;
  }
  for (int l = 0; l < L.NLINST; ++l) {
    const std::size_t at = 4 + static_cast<std::size_t>(l);
    // Line numbers follow the four fixed words of the group. A number lying past the end of the
    // input reads as 0, and a line passes only if its first segment has a first element.
    const int line = at < g.size() ? g[at] : 0;
    if (m.global(line, 1, 1, false) <= 0) {
      r.put(Line().A("ILLEGAL LINE NUMBER FOR STROKE CALCULATION"));
      r.IERR = -1;
      ERRRTN("STORES", 3000, r.unit, r.IERR);
      return false;
    }
  }
  if (L.SETLEN > 0.0f) {
    r.put(Line().A("PLATFORM MOTIONS ARE CORRECTED FOR SURGE-INDUCED"));
    r.put(Line().A("HEAVE MOTIONS USING A TENDON LENGTH OF ").G(L.SETLEN, 12, 5));
    r.put(Line().A("AND REFERENCE POS. (").G(L.XREF, 12, 5).A(" , ").G(L.YREF, 12, 5).A(")"));
  }
  return true;
}

// Step 7: the contact description from its base: the contact-group table
// MCNTCE (7 words per group), the contact points LCNTCE and the examined
// lines LELCTE (2 words each) and NROLCP (one word per contact point). Words
// a model array lacks are written as 0.
void storage_contact_description(StorageSetupRun& r) {
  const std::array<std::pair<int, int>, 4> tables = {{{kStoMcntce, 7 * r.key(60)},
                                                      {kStoLcntce, 2 * r.key(61)},
                                                      {kStoLelcte, 2 * r.key(62)},
                                                      {kStoNrolcp, r.key(61)}}};
  std::vector<std::int32_t> buffer;
  int number = r.L.KCNTD;
  for (const auto& [array, words] : tables) {
    const std::span<const std::int32_t> src = r.a.ints(array);
    // The size comes from the KEYPAR counts and not from the work array, so 2 contact groups give
    // 14 words even if MCNTCE is shorter. At least one word is written, which keeps four arrays on
    // the file whatever the counts are.
    buffer.assign(static_cast<std::size_t>(std::max(words, 1)), 0);
    std::copy_n(src.begin(), std::min(src.size(), buffer.size()), buffer.begin());
    PUTIAR(r.KEYDYN, r.MPFDYN, buffer, number, static_cast<int>(buffer.size()), r.unit, r.IERR);
    if (r.IERR != 0) {
      r.put(Line().A("FILE HANDLING ERROR"));
      ERRRTN("STORES", r.transfer_label, r.unit, r.IERR);
      return;
    }
    r.KEYDYN[0] += 1;
    ++r.transfer_label;
    ++number;
  }
}

}  // namespace

// Handles displacements, forces, curvatures and the stroke in turn, then sets the bases, which
// need the counts from all the earlier steps. L is reset first, so a response that is switched off
// keeps interval, count and steps at 0. Each failure returns at once with IERR set, leaving the
// bases at 0 unless the failure came while writing the contact description.
void STORES(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int NDOF, int NFVAL, int NSTEP, StorageLayout& L,
            int unit, int& IERR) {
  IERR = 0;
  L = StorageLayout{};
  StorageSetupRun r{IWA, KEYDYN, MPFDYN, NDOF, NFVAL, NSTEP, unit, L, IERR};
  const StorageModel m(r.a);
  const bool disp_on = r.e1(2) == 1, force_on = r.e1(3) == 1, curv_on = r.e1(4) == 1,
             stroke_on = r.e1(13) == 1;

  if (disp_on) {
    L.IDISP = r.interval(kDynDisplacementStorage);
    if (!storage_selection_kind(r, m, kDynDisplacementStorage, true, kStoNodeList, 6,
                                "DISPLACEMENTS ARE STORED FOR ", " NODES", L.NNODD)) {
      return;
    }
  } else if (!r.define(kStoNodeList, 1, 4)) {
    return;
  }
  L.NSTEPD = storage_steps(NSTEP, L.IDISP);
  if (!r.define(kStoDispBuffer, static_cast<long long>(NDOF) * L.NNODD, 1)) return;

  if (force_on) {
    L.IFORC = r.interval(kDynForceStorage);
    if (!storage_selection_kind(r, m, kDynForceStorage, false, kStoForceList, 7,
                                "FORCES ARE STORED FOR ", " ELEMENTS", L.NELF)) {
      return;
    }
  } else if (!r.define(kStoForceList, 1, 4)) {
    return;
  }
  L.NSTEPF = storage_steps(NSTEP, L.IFORC);
  // The force buffer has at least 9 words per element even when NFVAL is smaller: 10 elements with
  // NFVAL 6 get 90 words.
  if (!r.define(kStoForceBuffer, static_cast<long long>(std::max(NFVAL, 9)) * L.NELF, 1)) return;

  const bool stress_strain = r.key(95) == 1;
  if (curv_on && NDOF == 3) {
    unit_write(unit, "");
    r.put(Line().A("CURVATURES ARE NOT STORED FOR CABLE ELEMENTS"));
    const std::span<std::int32_t> e5 = r.group_ints(kDynCurvatureStorage);
    // The interval is cleared in the input array itself, so later readers of the group also find
    // curvatures switched off. L.ICURV stays 0, which makes the step count 0 as well.
    if (!e5.empty()) e5[0] = 0;
    if (!r.define(kStoCurvList, 1, 4)) return;
  } else if (curv_on) {
    L.ICURV = r.interval(kDynCurvatureStorage);
    if (!storage_selection_kind(r, m, kDynCurvatureStorage, false, kStoCurvList, 8,
                                "CURVATURES ARE STORED FOR ", " ELEMENTS", L.NELC)) {
      return;
    }
  } else if (!r.define(kStoCurvList, 1, 4)) {
    return;
  }
  L.NSTEPC = storage_steps(NSTEP, L.ICURV);
  if (!r.define(kStoCurvBuffer, 4LL * L.NELC, 1)) return;
  if (stress_strain && !r.define(kStoStressBuffer, 24LL * L.NELC, 1)) return;

  // The stroke step must come before the buffer definition, as it sets L.NSTEPS. The buffer holds
  // two values per stored step, in two halves.
  if (stroke_on && !storage_stroke(r, m)) return;
  if (!r.define(kStoStrokeBuffer, 2LL * L.NSTEPS, 1)) return;

  L.KDISP = 15;
  // With 3 nodes, 2 force elements, no curvatures and 10 stored steps of displacements and forces,
  // KFORC is 28, KCURV 40, KCNTD 46, KCNT1 49 and KCNT2 59. shorten_storage_layout repeats these
  // sums, so a change here must be made there too.
  L.KFORC = L.KDISP + L.NNODD + L.NSTEPD;
  L.KCURV = L.KFORC + L.NELF + L.NSTEPF;
  L.KCNTD = L.KCURV + L.NELC + L.NSTEPC + 6;
  L.KCNT1 = L.KCNTD + 3;
  L.KCNT2 = L.KCNTD + 3 + L.NSTEPF;
  // The products are formed in 64 bits, since values per node times steps times nodes can pass the
  // int range in a long run.
  L.LTSARR = std::max({static_cast<long long>(NDOF) * L.NSTEPD * L.NNODD,
                       static_cast<long long>(NFVAL) * L.NSTEPF * L.NELF, 4LL * L.NSTEPC * L.NELC});

  if (r.key(60) >= 1 && L.NSTEPF >= 1) storage_contact_description(r);
}

// Writes the arrays in rising file number, leaving 6 to 8 to STORES. The first failed transfer
// ends the routine, and KEYDYN(1) then counts the arrays written before it. HEAD must have at
// least 20 words.
void STOKEY(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<std::int32_t> IWA, std::span<float> HEAD, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews a(IWA);
  const std::span<const std::int32_t> keypar = a.ints(kStoKeypar);
  const std::span<const std::int32_t> mpar = a.ints(kStoMpar);
  // Reads word w counted from 1 and gives 0 outside the array, so a short KEYPAR or MPAR leads to
  // a one-word or smaller array instead of a read past the end.
  const auto word = [](std::span<const std::int32_t> v, int w) {
    return w >= 1 && static_cast<std::size_t>(w) <= v.size() ? v[static_cast<std::size_t>(w - 1)]
                                                             : 0;
  };
  const std::span<const float> rkey = a.reals(kStoRkey);
  const auto rword = [&](int w) {
    return static_cast<std::size_t>(w) <= rkey.size() ? rkey[static_cast<std::size_t>(w - 1)]
                                                      : 0.0f;
  };
  HEAD[1] = rword(3);
  HEAD[2] = rword(1);
  HEAD[3] = rword(2);
  HEAD[5] = rword(6);

  // File array, work array and words; array 15, the reals, goes last.
  struct HeadArray {
    int file, array, words;
  };
  // The lengths come from the counts in KEYPAR and MPAR. The last entry must stay the one for file
  // array 15, because it is picked up after the loop with back().
  const std::array<HeadArray, 11> ints = {{
      {1, kStoIpdyn, 60},
      {2, kStoArray100, 45},
      {3, kStoArray52, 2 * word(keypar, 13) + 2},
      {4, kStoKeypar, 150},
      {5, kStoMpar, 25},
      {9, kStoLinfem, 2 * word(keypar, 15)},
      {10, kStoIasnc, word(keypar, 69)},
      {11, kStoMnpc, word(mpar, 15)},
      {12, kStoMpmnpc, word(mpar, 2) + 1},
      {14, kStoIaseda, word(keypar, 1) * word(keypar, 2)},
      {15, kStoRaseda, word(keypar, 1) * word(keypar, 3)},
  }};
  const auto failed = [&](int file) {
    unit_write(unit, "");
    unit_write(unit, Line().X(7).A("FILE TRANSFER IN ERROR - FILE UNIT").I(KEYDYN[9], 3).str());
    unit_write(unit, Line().X(7).A("ARRAY NUMBER").I(file, 5).str());
    unit_write(unit, "");
    ERRRTN("STOKEY", 1000 + file, unit, IERR);
  };
  std::vector<std::int32_t> buffer;
  for (const HeadArray& h : ints) {
    // Array 15 holds reals and goes through PUTRAR after the loop, so it is passed over here.
    if (h.file == 15) continue;
    const std::span<const std::int32_t> src = a.ints(h.array);
    buffer.assign(static_cast<std::size_t>(std::max(h.words, 1)), 0);
    std::copy_n(src.begin(), std::min(src.size(), buffer.size()), buffer.begin());
    if (h.file == 4) {
      // Indices 20 to 33 are words 21 to 34. They are cleared in the copy, which leaves KEYPAR in
      // the work array as it was.
      for (std::size_t w = 20; w < 34 && w < buffer.size(); ++w) buffer[w] = 0;
    }
    PUTIAR(KEYDYN, MPFDYN, buffer, h.file, static_cast<int>(buffer.size()), unit, IERR);
    if (IERR != 0) return failed(h.file);
    KEYDYN[0] += 1;
    // HEAD is written from inside the loop so that array 13 falls between 12 and 14.
    if (h.file == 12) {
      PUTRAR(KEYDYN, MPFDYN, HEAD.first(20), 13, 20, 1, unit, IERR);
      if (IERR != 0) return failed(13);
      KEYDYN[0] += 1;
    }
  }
  const HeadArray& raseda = ints.back();
  const std::span<const float> src = a.reals(raseda.array);
  std::vector<float> reals(static_cast<std::size_t>(std::max(raseda.words, 1)), 0.0f);
  std::copy_n(src.begin(), std::min(src.size(), reals.size()), reals.begin());
  PUTRAR(KEYDYN, MPFDYN, reals, 15, static_cast<int>(reals.size()), 1, unit, IERR);
  if (IERR != 0) return failed(15);
  KEYDYN[0] += 1;
}

// Must run before arrays are written to the file, since it sets the array count to 0 and clears
// the pointer table. MFP needs two words for each of the maxdyn arrays. PUTKAR comes last because
// it takes the key record and table as set here.
void start_dynamic_result_file(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
                               std::span<const std::string> IDLIST, int maxdyn, int& IERR) {
  KEY[0] = 0;
  KEY[1] = maxdyn;
  KEY[4] = 10;
  // A new set of arrays: the identifier record follows the key record, the
  // table is placed when it is written, and no table entry of an earlier
  // run stays.
  KEY[2] = 0;
  KEY[5] = 0;
  KEY[6] = INSPAR(3) + 1;
  std::fill(MFP.begin(), MFP.begin() + 2 * static_cast<std::ptrdiff_t>(maxdyn), 0);
  IERR = 0;
  PUTKAR(INSPAR(24), KEY, IDLIST, MFP, 2, IERR);
}

void shorten_storage_layout(std::span<std::int32_t> MPFDYN, int NDONE, int NCONT,
                            std::span<float> STROKE, StorageLayout& L, int& KCNT1, int& KCNT2) {
  // With NDONE 40 and interval 10, a count of 10 becomes 4. A count never grows, and a response
  // without an interval keeps its count.
  const auto shorter = [&](int count, int interval) {
    return interval > 0 ? std::min(count, NDONE / interval) : count;
  };
  // The old layout is kept because both sets of bases are needed to find how far each block moves.
  const StorageLayout o = L;
  L.NSTEPD = shorter(o.NSTEPD, o.IDISP);
  L.NSTEPF = shorter(o.NSTEPF, o.IFORC);
  L.NSTEPC = shorter(o.NSTEPC, o.ICURV);
  L.NSTEPS = shorter(o.NSTEPS, o.ISTRO);
  // The bases of both layouts: forces, curvatures, contact description.
  const auto bases = [](const StorageLayout& x) {
    const int f = 15 + x.NNODD + x.NSTEPD;
    const int c = f + x.NELF + x.NSTEPF;
    return std::array<int, 3>{f, c, c + x.NELC + x.NSTEPC + 6};
  };
  const std::array<int, 3> from = bases(o), to = bases(L);
  const std::size_t table = MPFDYN.size() / 2;
  const auto entry = [&](int n, int w) -> std::int32_t& {
    return MPFDYN[2 * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(w)];
  };
  // Blocks in rising order, each moved down no further than the one above
  // it, so that no entry is overwritten before it has moved.
  const auto move = [&](int a, int b, int count) {
    if (a == b || count < 1) return;
    for (int k = 0; k < count; ++k) {
      if (static_cast<std::size_t>(a + k) > table) return;
      entry(b + k, 0) = entry(a + k, 0);
      entry(b + k, 1) = entry(a + k, 1);
    }
    // Clears the old entries that the moved block does not cover. Moving 29 to 32 down to 27 to 30
    // clears 31 and 32; moving them to 23 to 26 clears all four old places.
    for (int n = std::max(a, b + count); n <= a + count - 1; ++n) entry(n, 0) = entry(n, 1) = 0;
  };
  // Displacement steps need no move, as their base does not depend on any step count. A step block
  // starts one above its base, and only the steps that were run are moved.
  move(from[0] + 1, to[0] + 1, L.NSTEPF);
  move(from[1] + 1, to[1] + 1, L.NSTEPC);
  if (NCONT >= 1 && o.NSTEPF >= 1) {
    // First the four description arrays, then the two contact result sets. The second set moves
    // further than the first because it also closes the gap left by the force steps that did not
    // run. In the example KCNT1 drops by 12 and KCNT2 by 18.
    move(from[2], to[2], 4);
    move(from[2] + 4, to[2] + 4, L.NSTEPF);
    move(from[2] + 4 + o.NSTEPF, to[2] + 4 + L.NSTEPF, L.NSTEPF);
    KCNT1 -= from[2] - to[2];
    KCNT2 -= from[2] + o.NSTEPF - to[2] - L.NSTEPF;
  }
  L.KFORC = to[0];
  L.KCURV = to[1];
  L.KCNTD = to[2];
  L.KCNT1 = L.KCNTD + 3;
  L.KCNT2 = L.KCNTD + 3 + L.NSTEPF;
  const std::size_t ns = static_cast<std::size_t>(std::max(L.NSTEPS, 0));
  const std::size_t nso = static_cast<std::size_t>(std::max(o.NSTEPS, 0));
  // The second half of the stroke samples moves down to follow the shortened first half: from 10
  // to 4 steps, samples 10 to 13 go to 4 to 7. Copying upwards is right because the target never
  // lies above the source.
  for (std::size_t k = 0; k < ns && nso + k < STROKE.size(); ++k) STROKE[ns + k] = STROKE[nso + k];
}

}  // namespace tendra
