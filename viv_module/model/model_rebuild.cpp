/*
 * Turns the model of the static analysis into one whose segments hold one element each, marks the
 * elements picked for fatigue, and defines the work arrays of the eigenvalue analysis. MODTND
 * copies the old segment arrays into a ModelRebuild, counts the new sizes, releases and redefines
 * the numbered arrays in IWA and fills them from the copies; the copy has to come first, because
 * the release gives up the old storage. GETSECSPC and GTPOIN work on their own from IWA and the
 * group table. Failures go to the error stack and leave IERR nonzero, which a caller must test
 * before using the results.
 */
#include "viv_module/model/model_rebuild.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <new>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

void rebuild_put(int lpri, const Line& line) {
  unit_write(lpri, line.str());
}

// The error-stack report of `routine`, then its text after two empty lines.
void rebuild_fail(std::string_view routine, int label, int status, int lpri, int& IERR) {
  IERR = status;
  ERRRTN(routine, label, lpri, IERR);
  unit_write_empty(lpri, 2);
}

void allocation_text(int lpri) {
  // The run time's status of a failed allocation.
  rebuild_put(lpri, Line().X(2).A("Run time error no.: ").I(1, 4));
  rebuild_put(lpri, Line().X(2).A("Error during allocation/deallocation of arrays."));
}

void section_line_heading(int lpri) {
  rebuild_put(lpri, Line().X(2).A("Error in  datagroup VIVRESPONSE FATIGUE DAMAGE"));
  rebuild_put(lpri, Line().X(2).A("ILIN ISEG IEL IEND ...."));
  unit_write(lpri, "");
}

}  // namespace

// The lines are handled one by one, and the first refusal returns at once. ISEL and SCFSEL then
// still hold the entries of the lines before it, so they count only with IERR = 0. When two lines
// name the same element their flags add up, while the factors of the later line replace the
// earlier ones.
void GETSECSPC(std::span<std::int32_t> ISEL, std::span<float> SCFSEL, std::span<std::int32_t> IWA,
               int /*unused*/, int NELSTR, const VIV_GROUP_TABLE& table, int lpri, int& IERR) {
  IERR = 0;
  const ArrayViews a(IWA);
  if (!a.fetch({15, 51, 26, 31, 17, 18}, 7000)) {
    IERR = -1;
    ERRRTN("GETSECSPC", 7000, lpri, IERR);
    return;
  }
  const std::span<const std::int32_t> keypar = a.ints(15);
  const int NSEG = keypar[0];
  const int NTLIN = keypar[14];
  const int NIDATS = keypar[1];
  const VivFatigueDamage& f = table.fatigue;
  const int NSECT = f.NSECT;
  std::vector<std::int32_t> sections;
  std::vector<float> scf;
  try {
    sections.assign(f.sections.begin(), f.sections.end());
    scf.assign(f.scf.begin(), f.scf.end());
    // The copies get exactly four and three columns of NSECT rows. A shorter list in the group
    // table is filled up with zeros, so the indices below stay inside the vectors; a negative
    // NSECT gives empty copies and no pass of the loop.
    sections.resize(static_cast<std::size_t>(4 * std::max(NSECT, 0)), 0);
    scf.resize(static_cast<std::size_t>(3 * std::max(NSECT, 0)), 0.0F);
  } catch (const std::bad_alloc&) {
    rebuild_fail("GETSECSPC", 7200, -2, lpri, IERR);
    allocation_text(lpri);
    return;
  }
  const std::size_t rows = static_cast<std::size_t>(std::max(NELSTR, 0));
  std::fill_n(ISEL.begin(), std::min(ISEL.size(), 3 * rows), 0);
  std::fill_n(SCFSEL.begin(), std::min(SCFSEL.size(), 3 * rows), 0.0F);
  const auto sec = [&](int k, int c) { return sections[static_cast<std::size_t>((c - 1) * NSECT + k - 1)]; };
  const std::span<const std::int32_t> iaseda = a.ints(26);
  for (int k = 1; k <= NSECT; ++k) {
    const int ILIN = sec(k, 1), ISEG = sec(k, 2), IEL = sec(k, 3), IEND = sec(k, 4);
    if (ILIN > NTLIN) {
      rebuild_fail("GETSECSPC", 7300, -3, lpri, IERR);
      section_line_heading(lpri);
      rebuild_put(lpri, Line().X(2).A("Maximum numbers of lines    :").I(NTLIN, 5));
      return;
    }
    if (ISEG > NSEG) {
      rebuild_fail("GETSECSPC", 7400, -4, lpri, IERR);
      section_line_heading(lpri);
      rebuild_put(lpri, Line().X(2).A("Maximum numbers of segments :").I(NSEG, 5));
      return;
    }
    // The count stays 0 for a segment number below 1, so a positive IEL is then refused. A segment
    // with elements 11 to 14 gives 14 - 11 + 1 = 4, and IEL = 5 is refused without a call of
    // IELFEM.
    int count = 0;
    if (ISEG >= 1) {
      const std::size_t r = static_cast<std::size_t>((ISEG - 1) * NIDATS);
      count = iaseda[r + 2] - iaseda[r + 1] + 1;
    }
    // The segment is looked up within the line as well: an element that
    // lies outside the tables is refused as one the segment does not have.
    const int iel = IEL > count ? -3
                                : IELFEM(ILIN, ISEG, IEL, keypar, a.ints(51), iaseda, a.ints(31),
                                         a.ints(17), a.ints(18), 0, lpri);
    // The bound NELSTR protects the writes below: a larger element number would land in the next
    // column, or past the end from the last one.
    if (IEL > count || iel < 1 || iel > NELSTR) {
      rebuild_fail("GETSECSPC", 7500, -5, lpri, IERR);
      section_line_heading(lpri);
      rebuild_put(lpri, Line()
                            .X(2)
                            .A("Maximum numbers of element for segment :")
                            .I(ISEG, 5)
                            .A(" is ")
                            .I(count, 5));
      return;
    }
    const std::size_t row = static_cast<std::size_t>(iel - 1);
    // With NELSTR = 100, element 12 has row 11: entry 11 marks the element, entry 111 its end 1
    // and entry 211 its end 2. Another value of IEND marks the element alone.
    ISEL[row] = 1;
    if (IEND == 1) {
      ISEL[rows + row] = 1;
    } else if (IEND == 2) {
      ISEL[2 * rows + row] = 1;
    }
    for (int c = 0; c < 3; ++c) {
      SCFSEL[static_cast<std::size_t>(c) * rows + row] =
          scf[static_cast<std::size_t>(c * NSECT + k - 1)];
    }
  }
}

namespace {

// What the steps of MODTND share: the old model's copies and counts.
struct ModelRebuild {
  std::span<std::int32_t> IWA;
  int lpri = 0;
  int NSEG = 0, NIDATS = 0, NRDATS = 0, NSTDAT = 0, NMRSEG = 0, IATYPS = 0;
  std::vector<std::int32_t> iaseda, ipstfd, mrline;
  std::vector<float> raseda, stfdat;
  std::vector<double> dpstfdat;
  std::vector<int> nel;
  // Segments, cross-section values and main riser line entries of the new model, summed in 64 bits
  // so that redefine_segment_arrays can compare them with the int range before they are narrowed.
  std::int64_t N = 0, S = 0, M = 0;
};

// Copies `n` values of array `number` (words_per_value 1 or 2) into `to`.
template <class T>
void copy_numbered(const ArrayViews& a, int number, std::vector<T>& to, std::size_t n) {
  // Starting from n zeros, a shorter array leaves zeros at the end and a longer one is cut at n.
  to.assign(n, T{});
  std::span<const T> from;
  if constexpr (sizeof(T) == 8) {
    from = a.dbls(number);
  } else if constexpr (std::is_same_v<T, float>) {
    from = a.reals(number);
  } else {
    from = a.ints(number);
  }
  std::copy_n(from.begin(), std::min(n, from.size()), to.begin());
}

// Returns false so that a step can report and leave in one statement; MODTND then returns with
// IERR already set.
bool modtnd_service_failed(int lpri, int& IERR) {
  rebuild_fail("MODTND", 1, -1, lpri, IERR);
  return false;
}

// Step 4: the old model's segment arrays copied out of the work array.
bool copy_old_segments(ModelRebuild& m, int& IERR) {
  const ArrayViews a(m.IWA);
  // Array 49 may be without storage. The list is then all zeros, and as segments count from 1, no
  // segment matches such an entry later.
  const bool mrline = DMSINF(m.IWA, 49, 1) > 0;
  if (!a.fetch({26, 27, 28, 29, 31, 374}, 1) || (mrline && !a.fetch({49}, 1))) {
    return modtnd_service_failed(m.lpri, IERR);
  }
  const std::size_t nseg = static_cast<std::size_t>(m.NSEG);
  copy_numbered(a, 26, m.iaseda, static_cast<std::size_t>(m.NIDATS) * nseg);
  copy_numbered(a, 27, m.raseda, static_cast<std::size_t>(m.NRDATS) * nseg);
  copy_numbered(a, 28, m.stfdat, static_cast<std::size_t>(m.NSTDAT));
  unit_write(m.lpri, " Copying DPSTFDAT from DMS");
  copy_numbered(a, 374, m.dpstfdat, static_cast<std::size_t>(m.NSTDAT));
  // One entry more than there are segments: the last one closes the block of the last segment,
  // which old_block_length needs.
  copy_numbered(a, 29, m.ipstfd, nseg + 1);
  if (mrline) copy_numbered(a, 49, m.mrline, static_cast<std::size_t>(std::max(m.NMRSEG, 0)));
  m.mrline.resize(static_cast<std::size_t>(std::max(m.NMRSEG, 0)), 0);
  m.nel.assign(nseg, 0);
  return true;
}

// Both i and w count from 1: with NIDATS = 30, word 3 of segment 2 is at 30 + 3 - 1 = 32.
std::int32_t old_segment_word(const ModelRebuild& m, int i, int w) {
  return m.iaseda[static_cast<std::size_t>((i - 1) * m.NIDATS + w - 1)];
}

// The length is the distance between two start positions: starts 1, 13 and 21 mean blocks of 12
// and 8 values.
int old_block_length(const ModelRebuild& m, int i) {
  return m.ipstfd[static_cast<std::size_t>(i)] - m.ipstfd[static_cast<std::size_t>(i - 1)];
}

// Steps 9 and 10: the segment arrays given the sizes of the new model.
bool redefine_segment_arrays(ModelRebuild& m, int& IERR) {
  int ierr = 0;
  // From here on the old segment data exist only in the copies held by m. Array 58 is released as
  // well and is not among the definitions below.
  DMSRL5(m.IWA, 374, 58, 49, 29, 28, 1, ierr);
  if (ierr == 0) DMSRL5(m.IWA, 27, 26, 0, 0, 0, 1, ierr);
  if (ierr != 0) return modtnd_service_failed(m.lpri, IERR);
  struct Definition {
    int number;
    std::int64_t count;
    int words;
  };
  // INSPAR(5), (6) and (7) go with integer, real and double arrays. Arrays 28 and 374 share the
  // start positions in array 29, hence the same count S.
  const Definition defs[] = {{26, m.NIDATS * m.N, INSPAR(5)}, {27, m.NRDATS * m.N, INSPAR(6)},
                             {28, m.S, INSPAR(6)},           {29, m.N + 1, INSPAR(5)},
                             {49, m.M, INSPAR(5)},           {374, m.S, INSPAR(7)}};
  for (const Definition& d : defs) {
    int pos = 0;
    // DEFAL1 takes the count as an int, so a value above 2147483647 is refused before the cast
    // could change it.
    if (d.count > std::numeric_limits<int>::max()) return modtnd_service_failed(m.lpri, IERR);
    DEFAL1(m.IWA, d.number, static_cast<int>(d.count), d.words, pos, 1, ierr);
    if (ierr != 0) return modtnd_service_failed(m.lpri, IERR);
  }
  int pos = 0;
  // Array 31 keeps its size and is not redefined, but build_new_segments writes the new segment
  // numbers into it, so it must still be found.
  DMSADR(m.IWA, 31, pos, 1, ierr);
  if (ierr != 0) return modtnd_service_failed(m.lpri, IERR);
  return true;
}

// Steps 12 and 13: one segment per element, in old segment order.
bool build_new_segments(ModelRebuild& m, std::vector<int>& ISEGOR, int& IERR) {
  // The views are taken anew after the release and definition, since earlier ones would belong to
  // the old layout. Here the plain names are the new arrays and those reached through m the old
  // copies.
  const ArrayViews a(m.IWA);
  const std::span<std::int32_t> iaseda = a.ints(26), ipstfd = a.ints(29), mrline = a.ints(49);
  const std::span<std::int32_t> iasnc = a.ints(31);
  const std::span<float> raseda = a.reals(27), stfdat = a.reals(28);
  const std::span<double> dpstfdat = a.dbls(374);
  // P is the next position in STFDAT, counted from 1; k is the number of new segments so far and q
  // that of the main riser line entries written.
  std::int64_t P = 1;
  std::size_t k = 0, q = 0;
  const std::size_t ni = static_cast<std::size_t>(m.NIDATS), nr = static_cast<std::size_t>(m.NRDATS);
  for (int i = 1; i <= m.NSEG; ++i) {
    const int f = old_segment_word(m, i, 2), l = old_segment_word(m, i, 3);
    const int L = old_block_length(m, i);
    for (int e = f; e <= l; ++e) {
      // An element with an entry of 0 or less, such as a connector, gets no segment. S counts the
      // whole range f to l, so a gap in a segment with cross-section data leaves P short and is
      // refused at the end.
      if (e < 1 || static_cast<std::size_t>(e) > iasnc.size() || iasnc[static_cast<std::size_t>(e - 1)] <= 0) {
        continue;
      }
      if (k >= ISEGOR.size()) break;
      ++k;
      // IASNC leads from the element to its new segment and ISEGOR from there to the old one. If
      // old segment 2 holds elements 5 to 7 and four segments exist already, the elements get
      // segments 5, 6 and 7, each with ISEGOR = 2.
      iasnc[static_cast<std::size_t>(e - 1)] = static_cast<std::int32_t>(k);
      ISEGOR[k - 1] = i;
      const std::span<std::int32_t> rec = iaseda.subspan((k - 1) * ni, ni);
      std::copy_n(m.iaseda.begin() + static_cast<std::ptrdiff_t>((i - 1) * ni), ni, rec.begin());
      rec[1] = e;
      rec[2] = e;
      // Only the new segments at the old segment's ends keep its end data.
      if (e != f) rec[10] = rec[18] = rec[20] = 0;
      // Of elements 5 to 7, for instance, 5 keeps words 11, 19 and 21, 7 keeps words 12, 20 and
      // 22, and 6 keeps none of these. The record must therefore have at least 22 words.
      if (e != l) rec[11] = rec[19] = rec[21] = 0;
      ipstfd[k - 1] = static_cast<std::int32_t>(P);
      // An entry for the old segment turns into one for each of its new segments, written in
      // segment order. With IATYPS = 5 the list stays empty, and RMRINF goes through the segments
      // themselves.
      if (m.IATYPS != 5) {
        for (int j = 0; j < m.NMRSEG; ++j) {
          if (m.mrline[static_cast<std::size_t>(j)] == i && q < mrline.size()) {
            mrline[q++] = static_cast<std::int32_t>(k);
          }
        }
      }
      std::copy_n(m.raseda.begin() + static_cast<std::ptrdiff_t>((i - 1) * nr), nr,
                  raseda.begin() + static_cast<std::ptrdiff_t>((k - 1) * nr));
      // Word 1 is the segment's length, shared out evenly: 300 over three elements gives 100 each.
      // BSTROU divides by the element count again, which is 1 in the new model.
      raseda[(k - 1) * nr] /= static_cast<float>(m.nel[static_cast<std::size_t>(i - 1)]);
      // The test keeps the copy inside arrays of S values. P moves on even without a copy, so a
      // size that does not add up shows after the loops.
      if (L > 0 && P + L - 1 <= m.S) {
        const std::size_t from = static_cast<std::size_t>(m.ipstfd[static_cast<std::size_t>(i - 1)] - 1);
        std::copy_n(m.stfdat.begin() + static_cast<std::ptrdiff_t>(from), L,
                    stfdat.begin() + (P - 1));
        std::copy_n(m.dpstfdat.begin() + static_cast<std::ptrdiff_t>(from), L,
                    dpstfdat.begin() + (P - 1));
      }
      P += L;
    }
  }
  // The closing entry lets the last block's length be formed as a difference. Three elements with
  // 4 values each start at 1, 5 and 9 and close at 13, which is S + 1 for S = 12.
  if (k < ipstfd.size()) ipstfd[k] = static_cast<std::int32_t>(P);
  if (P == m.S + 1) return true;
  rebuild_fail("MODTND", 1, -2, m.lpri, IERR);
  rebuild_put(m.lpri, Line().X(2).A("Incompatable size of array STFDAT"));
  rebuild_put(m.lpri, Line().X(2).A("Preliminary estimate (NEW_STFDAT)  :").I(m.S, 12));
  rebuild_put(m.lpri, Line().X(2).A("Size used            (NEW_IPSTFD-1):").I(P - 1, 12));
  return false;
}

}  // namespace

// Soil data, a differing NSEGP and nodal components are refused before redefine_segment_arrays,
// while the old arrays are still in place. After a later failure IWA no longer holds a complete
// model, so the caller must stop on a nonzero IERR.
void MODTND(std::span<std::int32_t> IWA, const VIV_GROUP_TABLE& table, std::vector<int>& ISEGOR,
            int lpri, int& IERR) {
  IERR = 0;
  unit_write_empty(lpri, 2);
  for (const std::string_view text : {"The line - segment - element model given in KAVRIN",
                                      "is modified to allow load coefficients (e.g. added mass)",
                                      "to be modified by PELTOS for each element. A new model",
                                      "with one segment per ordinary (non-connector) element",
                                      "is therefore established."}) {
    rebuild_put(lpri, Line().X(2).A(text));
  }
  unit_write_empty(lpri, 2);
  ModelRebuild m;
  m.IWA = IWA;
  m.lpri = lpri;
  m.NSEG = INGET1(IWA, 15, 1);
  m.NIDATS = INGET1(IWA, 15, 2);
  m.NRDATS = INGET1(IWA, 15, 3);
  m.NSTDAT = INGET1(IWA, 15, 4);
  const int IBTANG = INGET1(IWA, 15, 38);
  const int NELTOT = INGET1(IWA, 16, 2);
  m.NMRSEG = INGET1(IWA, 15, 14);
  m.IATYPS = INGET1(IWA, 15, 18);
  const int NSEGP = table.sections.NSEGP;
  if (IBTANG >= 2) {
    rebuild_fail("MODTND", 1, -4, lpri, IERR);
    rebuild_put(lpri, Line().X(2).A("Soil data arrays are not modified for the new model!"));
    rebuild_put(lpri, Line().X(2).A("PELTOS routine ").A("MODTND").A(" must be updated!"));
    return;
  }
  if (m.NSEG != NSEGP) {
    rebuild_fail("MODTND", 1, -5, lpri, IERR);
    rebuild_put(lpri, Line().X(2).A("Number of segments used for specifying"));
    rebuild_put(lpri, Line().X(2).A("cross-section properties must be equal"));
    rebuild_put(lpri, Line().X(2).A("to the total number of segments in the riser."));
    rebuild_put(lpri, Line().X(2).A("NSEG  = ").I(m.NSEG, 4));
    rebuild_put(lpri, Line().X(2).A("NSEGP = ").I(NSEGP, 4));
    return;
  }
  try {
    if (!copy_old_segments(m, IERR)) return;
  } catch (const std::bad_alloc&) {
    rebuild_fail("MODTND", 1, -1, lpri, IERR);
    allocation_text(lpri);
    return;
  }
  int C = 0;
  for (int i = 1; i <= m.NSEG; ++i) {
    const int n = old_segment_word(m, i, 3) - old_segment_word(m, i, 2) + 1;
    m.nel[static_cast<std::size_t>(i - 1)] = n;
    m.N += n;
    // Each element gets its own copy of the block: a segment of 3 elements with 12 values adds 36.
    m.S += static_cast<std::int64_t>(old_block_length(m, i)) * n;
    C += (old_segment_word(m, i, 11) != 0 ? 1 : 0) + (old_segment_word(m, i, 12) != 0 ? 1 : 0);
  }
  rebuild_put(lpri, Line()
                        .X(2)
                        .A("Number of segments in original model .................")
                        .I(m.NSEG, 6));
  rebuild_put(lpri,
              Line().X(2).A("Number of elements (Incl. connectors and contact) ....").I(NELTOT, 6));
  rebuild_put(lpri,
              Line().X(2).A("Number of segments in new model ......................").I(m.N, 6));
  unit_write(lpri, "");
  if (C != 0) {
    rebuild_fail("MODTND", 1, -3, lpri, IERR);
    rebuild_put(lpri, Line().X(2).I(C, 3).A(" nodal components found in FEM model"));
    rebuild_put(lpri, Line().X(2).A("These are not supported in the present version"));
    return;
  }
  if (m.IATYPS != 5) {
    for (int j = 0; j < m.NMRSEG; ++j) {
      const int s = m.mrline[static_cast<std::size_t>(j)];
      // Entries outside 1 to NSEG add nothing, in step with build_new_segments, where they match
      // no segment.
      if (s >= 1 && s <= m.NSEG) m.M += m.nel[static_cast<std::size_t>(s - 1)];
    }
    rebuild_put(lpri, Line()
                          .X(2)
                          .A("Number of segments in original model Main Riser Line ..")
                          .I(m.NMRSEG, 6));
    rebuild_put(lpri, Line()
                          .X(2)
                          .A("Number of segments in new model Main Riser Line .......")
                          .I(m.M, 6));
    unit_write(lpri, "");
  }
  if (!redefine_segment_arrays(m, IERR)) return;
  if (!ISEGOR.empty()) {
    rebuild_fail("MODTND", 1, -1, lpri, IERR);
    allocation_text(lpri);
    return;
  }
  try {
    ISEGOR.assign(static_cast<std::size_t>(m.N), 0);
  } catch (const std::bad_alloc&) {
    rebuild_fail("MODTND", 1, -1, lpri, IERR);
    allocation_text(lpri);
    return;
  }
  if (!build_new_segments(m, ISEGOR, IERR)) return;
  // The counts are replaced last, once the arrays are filled. The casts keep their values, because
  // redefine_segment_arrays has refused sizes beyond the int range.
  PUTIN1(IWA, 15, 1, static_cast<std::int32_t>(m.N));
  PUTIN1(IWA, 15, 4, static_cast<std::int32_t>(m.S));
  PUTIN1(IWA, 15, 14, static_cast<std::int32_t>(m.M));
}

// CORADA fills the table first; the definitions that follow then set the entries of their own
// arrays. VIVPTR must have at least kVivPtrEntries entries, as subspan does not check this.
void GTPOIN(const VIV_GROUP_TABLE& table, std::span<std::int32_t> IWA,
            std::span<std::int32_t> VIVPTR, int lpri, int& IERR) {
  IERR = 0;
  const int LCONS = INGET1(IWA, 15, 46);
  const int NELTOT = INGET1(IWA, 16, 2);
  const int NEQ = INGET1(IWA, 16, 11);
  const int NSKY = INGET1(IWA, 16, 12);
  const int NELSTR = INGET1(IWA, 15, 69);
  const std::int64_t MAXNIV = table.eigen.MAXNIV;
  CORADA(IWA, VIVPTR.subspan(0, kVivPtrEntries), kVivPtrEntries, lpri, IERR);
  if (IERR != 0) {
    ERRRTN("GTPOIN", 1100, lpri, IERR);
    return;
  }
  const int dw = INSPAR(7);
  // Brings a 64-bit count into the int range without wrapping: MAXNIV = 100 and NEQ = 30000000
  // give 3000000000, which is passed on as 2147483647. Negative counts become -1.
  const auto sized = [](std::int64_t n) {
    return static_cast<int>(std::clamp<std::int64_t>(n, -1, std::numeric_limits<int>::max()));
  };
  struct Definition {
    int number;
    std::int64_t count;
    int words;
    int label;
  };
  // The table entry is set only after a successful definition, and false tells the caller to stop
  // with IERR and the report in place.
  const auto define = [&](const Definition& d) {
    int pos = 0;
    DEFAL1(IWA, d.number, sized(d.count), d.words, pos, d.label, IERR);
    if (IERR != 0) {
      ERRRTN("GTPOIN", d.label, lpri, IERR);
      return false;
    }
    VIVPTR[static_cast<std::size_t>(d.number - 1)] = pos;
    return true;
  };
  if (!define({105, LCONS == 1 ? NSKY : NEQ, dw, 1110}) ||
      !define({106, 2 * MAXNIV, INSPAR(5), 1111})) {
    return;
  }
  int label = 1112;
  int p107 = 0, p108 = 0, p109 = 0, p110 = 0, p111 = 0;
  // Five arrays are defined in one call and share one label. The floor of 336 applies up to NELTOT
  // = 28, where 12 * 28 = 336; 29 gives 348. With MAXNIV = 10, array 111 gets 10 * 14 = 140
  // values.
  DEFAL5(IWA, dw, 107, sized(MAXNIV), 108, sized(MAXNIV), 109, sized(MAXNIV * NEQ), 110,
         sized(std::max<std::int64_t>(12LL * NELTOT, 336)), 111, sized(MAXNIV * (MAXNIV + 4)),
         p107, p108, p109, p110, p111, label, IERR);
  if (IERR != 0) {
    ERRRTN("GTPOIN", 1112, lpri, IERR);
    return;
  }
  VIVPTR[106] = p107;
  VIVPTR[107] = p108;
  VIVPTR[108] = p109;
  VIVPTR[109] = p110;
  VIVPTR[110] = p111;
  // These share label 1113, so the label alone does not tell which of them failed. The LL factors
  // make the products 64-bit before sized() limits them.
  const Definition rest[] = {{141, 9LL * NELTOT, dw, 1113},     {132, 50, INSPAR(5), 1113},
                             {133, 30, INSPAR(5), 1113},        {134, 32, INSPAR(6), 1113},
                             {216, NEQ, dw, 1113},              {114, 144LL * NELSTR, dw, 1113},
                             {163, 144LL * NELTOT, dw, 1113}};
  for (const Definition& d : rest) {
    if (!define(d)) return;
  }
}

}  // namespace tendra
