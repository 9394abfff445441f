/*
 * Completes flat, 1-based model arrays once elements and segments exist. GEMRLA chains lines into
 * main riser lines and leaves their element ranges in array 365, from which GET_NELART later takes
 * the length of a pipe given as a main riser line. GEMRLA and ADDLIN both change the segment reals
 * RASEDA in place, so running either twice on the same data adds its contribution twice. INI_BEAM
 * drives the beam memory: SIZE_BEAM_MEM sets lengths and starts, the work arrays are defined and
 * cleared, then INI_BEAM_MEM fills one element's blocks at a time. Errors are reported through
 * IERR and a printed message, and work done before the error stays in the arrays.
 */
#include "static_module/main_riser_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra {

namespace {

// Value of segment word 13 that gives 75 instead of 15 values per block in array 377 and another
// layout of the stiffness table. SIZE_BEAM_MEM and INI_BEAM both test it.
constexpr int kCrs0 = 14;

// Reads word k counted from 1. An index outside the array gives 0, which the callers treat as "no
// entry", so a short table ends a list or skips an element instead of being read past its end.
int at(std::span<const std::int32_t> a, std::int64_t k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

// Writes word k counted from 1. A write outside the array is dropped without a message, so a
// caller that must know about a short array has to test the size itself.
template <class T>
void set(std::span<T> a, std::int64_t k, T v) {
  if (k >= 1 && static_cast<std::size_t>(k) <= a.size()) a[static_cast<std::size_t>(k - 1)] = v;
}

float rget(std::span<const float> a, std::int64_t k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0.0F;
}

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

}  // namespace

// Works in four passes: list the elements per MRL, give the segments their contents, print the
// table, look for elements listed twice. The later passes read only what the first one stored. The
// last check comes after the segment changes and the printing, so on IERR -4 RASEDA is already
// updated.
void GEMRLA(int NMRL, std::span<const std::int32_t> MRLI, std::span<const float> MRLR, int LIMIT,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINARS, std::span<float> RASEDA, int NRDATS, int NELSTR,
            float GW, std::span<std::int32_t> A365, std::span<float> A366,
            std::span<std::int32_t> A367, int unit, int& IERR) {
  IERR = 0;
  // Prints the heading and the given lines, then sets IERR before ERRRTN receives it. It returns
  // nothing, so "return fail(...)" both reports and leaves GEMRLA.
  const auto fail = [&](int status, int label, std::initializer_list<Line> lines) {
    unit_write(unit, "");
    put(unit, Line().X(3).A("*** Error in ").A("GEMRLA").A(" ***"));
    for (const Line& l : lines) put(unit, Line().X(3).A(l.str()));
    IERR = status;
    ERRRTN("GEMRLA", label, unit, IERR);
  };
  const int rec = LIMIT + 2;
  // T runs on over all MRLs, so array 367 is one unbroken list and each MRL owns the part from its
  // first to its last position.
  int T = 0;
  for (int m = 1; m <= NMRL; ++m) {
    const std::int64_t r = static_cast<std::int64_t>(rec) * (m - 1);
    const int number = at(MRLI, r + 1);
    set(A365, 4LL * (m - 1) + 1, number);
    set(A365, 4LL * (m - 1) + 2, at(MRLI, r + 2));
    for (int v = 1; v <= 4; ++v) set(A366, 4LL * (m - 1) + v, rget(MRLR, 4LL * (m - 1) + v));
    const int first = T + 1;
    int prev_line = 0, prev_end = 0;
    for (int j = 1; j <= LIMIT; ++j) {
      const int ref = at(MRLI, r + 2 + j);
      // The list of lines ends at the first 0 or after LIMIT entries, whichever comes first.
      if (ref == 0) break;
      const int line = std::abs(ref);
      const bool back = ref < 0;
      const int begin = back ? at(LINARS, 2LL * line) : at(LINARS, 2LL * line - 1);
      // The first line has no predecessor, so only from the second on must the beginning match the
      // end of the line before.
      if (j > 1 && begin != prev_end) {
        return fail(-5, 7050,
                    {Line().A("    Line").I(prev_line, 5).A(" ends   at supernode").I(prev_end, 5).A(" while"),
                     Line().A("    Line").I(line, 5).A(" begins at supernode").I(begin, 5),
                     Line().A("    Lines must be connected!")});
      }
      int e1 = at(LINFEM, 2LL * line - 1), e2 = at(LINFEM, 2LL * line);
      const int step = back ? -1 : 1;
      if (back) std::swap(e1, e2);
      // A reversed line is walked from its last element down: elements 11 to 14 are stored as -14,
      // -13, -12, -11. The tests on e1 and e2 keep a line without elements in LINFEM from entering
      // the loop.
      for (int e = e1; e1 > 0 && e2 > 0 && (back ? e >= e2 : e <= e2); e += step) {
        if (at(IASNC, e) <= 0) continue;
        // T is raised before the test, so it is already the position to be written. Both the
        // element count and the real length of array 367 limit it.
        if (++T > NELSTR || static_cast<std::size_t>(T) > A367.size()) {
          return fail(-1, 7000, {Line().A("    Too many elements defined in Main Riser Lines"),
                                 Line().A("    Maximum is").I(NELSTR, 5)});
        }
        A367[static_cast<std::size_t>(T - 1)] = back ? -e : e;
      }
      prev_line = line;
      prev_end = back ? at(LINARS, 2LL * line - 1) : at(LINARS, 2LL * line);
    }
    // Words 3 and 4 of the MRL are stored only after this test, so a stored range holds at least
    // one element. A chain made of connectors alone ends here.
    if (T < first) {
      return fail(-2, 7020,
                  {Line().A("    Main riser line").I(number, 5).A(" contains").I(0, 5).A(" elements")});
    }
    set(A365, 4LL * (m - 1) + 3, first);
    set(A365, 4LL * (m - 1) + 4, T);
  }

  // Contents of the segments along each MRL.
  for (int m = 1; m <= NMRL; ++m) {
    const float density = rget(A366, 4LL * (m - 1) + 1);
    // Starting at t >= 1 keeps a 0 read from a short array 365 from indexing in front of array
    // 367.
    for (int t = at(A365, 4LL * (m - 1) + 3); t >= 1 && t <= at(A365, 4LL * (m - 1) + 4); ++t) {
      const int e = std::abs(A367[static_cast<std::size_t>(t - 1)]);
      const int seg = at(IASNC, e);
      // w is the number of words before the segment's record, so w + 17 indexes word 18, w + 4
      // word 5 and w + 21 word 22. The size test covers word 22, the highest one used.
      const std::int64_t w = static_cast<std::int64_t>(NRDATS) * (seg - 1);
      if (seg < 1 || static_cast<std::size_t>(w + 22) > RASEDA.size()) continue;
      float& fluid = RASEDA[static_cast<std::size_t>(w + 17)];
      // A nonzero density was either given with the segment or set by an earlier element of it in
      // this pass. With elements 5 to 8 in one segment, element 5 sets the density and adds the
      // weight; 6 to 8 find the same value and go on, so the weight is not added four times. The
      // exact comparison holds because the value was copied, not computed.
      if (fluid != 0.0F) {
        if (fluid != density) {
          return fail(-3, 7030,
                      {Line().A("    Fluid content must be constant along MRL!"),
                       Line().A("    MRL    ").I(at(A365, 4LL * (m - 1) + 1), 5).A(" has contents with density").F(density, 12, 3),
                       Line().A("    Element").I(e, 5).A(" has contents with density").F(fluid, 12, 3)});
        }
        continue;
      }
      fluid = density;
      // Word 5 acts as the inner area: density times area times GW is weight per length. It is
      // added to what word 22 already holds.
      const float weight = density * RASEDA[static_cast<std::size_t>(w + 4)] * GW;
      RASEDA[static_cast<std::size_t>(w + 21)] += weight;
      unit_write_empty(unit, 2);
      put(unit, Line().X(3).A("Main Riser Line data used for segment").I(seg, 6));
      put(unit, Line().X(3).A("Density of contents (M/L3):").E(density, 14, 5));
      put(unit, Line().X(3).A("Weight  of contents (F/L) :").E(weight, 14, 5));
    }
  }

  unit_write_empty(unit, 3);
  put(unit, Line().X(3).A("Main Riser Line specification"));
  put(unit, Line().X(3).A(std::string(31, '-')));
  unit_write(unit, "");
  put(unit, Line().X(3).A("  MRL   Ref.       Fluid    Pressure     Presure").A("       Fluid       Global"));
  put(unit, Line().X(3).A("   no    end     density      at end        drop").A("    velocity     elements"));
  put(unit, Line().X(3).A("                    M/L3        F/L2        F/L3").A("         L/T"));
  for (int m = 1; m <= NMRL; ++m) {
    const int t1 = at(A365, 4LL * (m - 1) + 3), t2 = at(A365, 4LL * (m - 1) + 4);
    bool first_run = true;
    // Elements are printed as runs of neighbouring numbers. The list 5, 6, 7, 9 gives "5 - 7" and
    // then "9 - 9", since the step from 7 to 9 is not the step 1 the run began with. A reversed
    // line forms runs with step -1.
    for (int t = t1; t >= 1 && t <= t2;) {
      const int start = std::abs(A367[static_cast<std::size_t>(t - 1)]);
      int end = start;
      int u = t + 1;
      if (u <= t2) {
        const int step = std::abs(A367[static_cast<std::size_t>(u - 1)]) - start;
        if (step == 1 || step == -1) {
          while (u <= t2 && std::abs(A367[static_cast<std::size_t>(u - 1)]) - end == step) {
            end += step;
            ++u;
          }
        }
      }
      Line row;
      if (first_run) {
        row.X(3).I(at(A365, 4LL * (m - 1) + 1), 5).X(2).I(at(A365, 4LL * (m - 1) + 2), 5);
        for (int v = 1; v <= 4; ++v) row.F(rget(A366, 4LL * (m - 1) + v), 12, 3);
      } else {
        // Blanks as wide as the columns of the first row, 3 + 5 + 2 + 5 + 4 * 12 = 63, so that
        // further runs stand under the first one.
        row.X(63);
      }
      put(unit, row.I(start, 5).A("  -").I(end, 5));
      first_run = false;
      // u is at least t + 1, so the loop moves on even when a run is a single element.
      t = u;
    }
  }

  // One mark per element: a second listing is the fault.
  std::vector<char> listed(static_cast<std::size_t>(std::max(NELSTR, 0)) + 1, 0);
  for (int t = 1; t <= T; ++t) {
    const int e = std::abs(A367[static_cast<std::size_t>(t - 1)]);
    // The marks cover 1 to NELSTR; a number outside has no mark and is passed over. The sign was
    // dropped above, so an element listed once forward and once reversed also counts as double.
    if (e < 1 || e > NELSTR) continue;
    if (listed[static_cast<std::size_t>(e)]) {
      return fail(-4, 7040, {Line().A("    An element may only be in one MRL"),
                             Line().A("    Element").I(e, 5).A(" is in several")});
    }
    listed[static_cast<std::size_t>(e)] = 1;
  }
}

// Clears the counts, adds up the surface items, then takes the master and the slave side of each
// pipe-in-pipe pair. The first faulty definition ends the routine with NELART still 0, though the
// partial counts may be set. Array 365 must be filled before a pipe can refer to a main riser
// line.
void GET_NELART(std::span<std::int32_t> IWA, std::span<const std::int32_t> SURF,
                std::span<const std::int32_t> ITEMS, std::span<const std::int32_t> COMPI,
                std::span<const std::int32_t> PIP, int PIPLEN, std::span<const std::int32_t> IASEDA,
                std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM,
                std::span<const std::int32_t> A365, int NSEG, int NLINES, int NMRL, int NSURFE,
                int NPIP, int NIDATS, ArtificialCounts& out, int unit, int& IERR) {
  out = ArtificialCounts{};
  IERR = 0;
  // Word e of the k-th integer array of a component, or 0. The array number is tested against the
  // header before DMSINF is asked about it, and the length before INGET1 reads, so an absent
  // component adds nothing to the count.
  const auto comp_word = [&](int comp, int k, int e) {
    const int n = at(COMPI, comp) + k - 1;
    if (at(COMPI, comp) < 1 || n > DMSHDR(IWA, 1) || DMSINF(IWA, n, 3) <= 0 || DMSINF(IWA, n, 1) < e)
      return 0;
    return INGET1(IWA, n, e);
  };
  // Not reset per surface, because the items of all surfaces follow one another in ITEMS.
  std::int64_t item = 0;
  for (int c = 1; c <= NSURFE; ++c) {
    const int n = at(SURF, 4LL * (c - 1) + 1), m = at(SURF, 4LL * (c - 1) + 3);
    for (int i = 1; i <= n; ++i, ++item) {
      const int comp = at(ITEMS, 6 * item + 4);
      // m multiplies everything an item brings. With m = 3, a component count of 4 and words 5 and
      // 6 both positive, the item adds 3 * 4 + 3 + 3 = 18.
      if (comp > 0) out.surface_items += m * comp_word(comp, 8, 1);
      if (at(ITEMS, 6 * item + 5) > 0) out.surface_items += m;
      if (at(ITEMS, 6 * item + 6) > 0) out.surface_items += m;
    }
  }
  const auto fail = [&](int label, std::initializer_list<Line> lines) {
    for (const Line& l : lines) put(unit, Line().X(5).A(l.str()));
    IERR = -1;
    ERRRTN("GET_NELART", label, unit, IERR);
  };
  for (int p = 1; p <= NPIP; ++p) {
    const std::int64_t r = static_cast<std::int64_t>(PIPLEN) * (p - 1);
    for (int side = 0; side < 2; ++side) {
      const bool master = side == 0;
      const int type = at(PIP, r + 4 * side + 1), num = at(PIP, r + 4 * side + 2);
      int fs = at(PIP, r + 4 * side + 3), ls = at(PIP, r + 4 * side + 4);
      // Labels of the slave side lie 200 above those of the master side, so the label alone tells
      // which side was wrong.
      const int base = master ? 0 : 200;
      const std::string head = master ? "MASTER PIPE FOR PIPE-IN-PIPE NO        :"
                                      : "SLAVE PIPE FOR PIPE-IN-PIPE NO         :";
      if (type == 1) {
        if (num > NLINES || num < 1) {
          if (num > NLINES)
            return fail(7020 + base, {Line().A(head).I(p, 6),
                                      Line().A("DEFINED AS LINE NO                     :").I(num, 6),
                                      Line().A("NUMBER OF LINES IN SYSTEM IS           :").I(NLINES, 6)});
          return fail(7030 + base, {Line().A(head).I(p, 6),
                                    Line().A("DEFINED AS LINE NO                     :").I(num, 6)});
        }
        const int e1 = at(LINFEM, 2LL * num - 1), e2 = at(LINFEM, 2LL * num);
        // The end element of a line can be a connector, which has no segment number. Its neighbour
        // inside the line then gives the segment; only one step is taken.
        const int s1 = at(IASNC, e1) > 0 ? at(IASNC, e1) : at(IASNC, e1 + 1);
        const int s2 = at(IASNC, e2) > 0 ? at(IASNC, e2) : at(IASNC, e2 - 1);
        const int nsegs = s2 - s1 + 1;
        // 0 stands for "from the start" and "to the end", so 0 and 0 select the whole line.
        // Segment numbers count within the line, and s1 + k - 1 turns them into global ones.
        if (fs == 0) fs = 1;
        if (ls == 0) ls = nsegs;
        if (fs > nsegs || ls > nsegs || fs < 1 || ls < fs) {
          return fail(7040 + base,
                      {Line().A(head).I(p, 6),
                       Line().A("DEFINED AS LINE NO                     :").I(num, 6),
                       Line().A("WITH NUMBER OF SEGMENTS                :").I(nsegs, 6),
                       Line().A(master ? "MASTER PIPE DEFINED FROM SEGMENT NO    :"
                                       : "SLAVE PIPE DEFINED FROM SEGMENT NO     :")
                           .I(fs, 6),
                       Line().A("INCLUDING SEGMENT NO                   :").I(ls, 6)});
        }
        int count = 0;
        for (int k = fs; k <= ls; ++k) {
          const int s = s1 + k - 1;
          if (s < 1 || s > NSEG) continue;
          count += at(IASEDA, static_cast<std::int64_t>(NIDATS) * (s - 1) + 3) -
                   at(IASEDA, static_cast<std::int64_t>(NIDATS) * (s - 1) + 2) + 1;
        }
        // Masters are counted by nodes and slaves by elements. A chain of 10 elements adds 11 as
        // master and 10 as slave.
        if (master) out.master_nodes += count + 1;
        else out.slave_elements += count;
      } else if (type == 2) {
        if (num > NMRL || num < 1) {
          const std::string what = "DEFINED AS MAIN RISER LINE NO          :";
          if (num > NMRL)
            return fail(7110 + base, {Line().A(head).I(p, 6), Line().A(what).I(num, 6),
                                      Line().A("NUMBER OF MAIN RISER LINES IN SYSTEM IS:").I(NMRL, 6)});
          return fail(7120 + base, {Line().A(head).I(p, 6), Line().A(what).I(num, 6)});
        }
        // Last minus first position in array 367, one less than the number of elements. Positions
        // 11 to 20 give 9, hence 11 master nodes or 10 slave elements.
        const int span = at(A365, 4LL * (num - 1) + 4) - at(A365, 4LL * (num - 1) + 3);
        if (master) out.master_nodes += span + 2;
        else out.slave_elements += span + 1;
      } else {
        return fail(master ? 7000 : 7210,
                    {Line().A(master ? "UNKNOWN CONFIGURATION FOR MASTER PIPE: "
                                     : "UNKNOWN CONFIGURATION FOR SLAVE PIPE: ")
                         .A("PIPE-IN-PIPE NO:")
                         .I(p, 6)});
      }
    }
  }
  // Slave elements are reported separately and are not part of this sum.
  out.NELART = out.surface_items + out.master_nodes;
}

// Gives out consecutive 1-based stretches in two arrays at once. Elements without hysteresis keep
// 0 in array 375, and INI_BEAM relies on that 0 to pass them over.
void SIZE_BEAM_MEM(std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
                   std::span<std::int32_t> A375, int NIDATS, int NSEG, int NELSTR, int NPAIRS,
                   int& LEN376, int& LEN377) {
  std::fill_n(A375.begin(), std::min<std::size_t>(A375.size(), 2 * static_cast<std::size_t>(std::max(NPAIRS, 0))), 0);
  int p1 = 1, p2 = 1;
  for (int e = 1; e <= NELSTR && e <= NPAIRS; ++e) {
    const int s = at(IASNC, e);
    if (s < 1 || s > NSEG) continue;
    const std::int64_t w = static_cast<std::int64_t>(NIDATS) * (s - 1);
    // Memory is needed only when segment word 8 is 1 and word 6, the number of bending curve
    // points, is above 1.
    if (at(IASEDA, w + 8) != 1 || at(IASEDA, w + 6) <= 1) continue;
    const int k = at(IASEDA, w + 25);
    set(A375, 2LL * e - 1, p1);
    set(A375, 2LL * e, p2);
    // Each of the k blocks takes 5 values in array 376. With k = 16 in the first element the next
    // start there is 81; in array 377 it is 241, or 1201 for kCrs0.
    p2 += 5 * k;
    p1 += (at(IASEDA, w + 13) == kCrs0 ? 75 : 15) * k;
  }
  // The next free position less one is the total length, 0 when no element qualified.
  LEN376 = p2 - 1;
  LEN377 = p1 - 1;
}

// Spreads K points evenly round the circle, the first on the positive axis of b[0]. With r = 0.1,
// v = 2 and K = 4 the points are (0.1, 0), (0, 0.1), (-0.1, 0), (0, -0.1), each with 0.5. Sizes
// are not tested here: VALUES needs 2 values and BLOCK 5 K, which INI_BEAM ensures.
void INI_BEAM_MEM(std::span<const double> VALUES, std::span<double> BLOCK, int K) {
  const double r = VALUES[0], v = VALUES[1];
  for (int j = 0; j < K; ++j) {
    const double a = 2.0 * std::numbers::pi * j / K;
    double* b = &BLOCK[5 * static_cast<std::size_t>(j)];
    b[0] = r * std::cos(a);
    b[1] = r * std::sin(a);
    b[2] = v / K;
    b[3] = 0.0;
    b[4] = 0.0;
  }
}

// Defines the three arrays under either option; without option 1 they get a length of 5 and stay
// zero. IERR is written only on failure, so the caller must set it beforehand.
void INI_BEAM(std::span<std::int32_t> IWA, int OPTION, int NELSTR, int NSEG, int NIDATS, int unit,
              int& IERR) {
  const ArrayViews a(IWA);
  const std::span<std::int32_t> iaseda = a.ints(26), iasnc = a.ints(31), ipstfd = a.ints(29),
                                a375 = a.ints(375);
  int len376 = 5, len377 = 5;
  if (OPTION == 1)
    SIZE_BEAM_MEM(iaseda, iasnc, a375, NIDATS, NSEG, NELSTR, static_cast<int>(a375.size() / 2), len376, len377);
  for (const auto& [n, len] : {std::pair{376, len376}, std::pair{377, len377}, std::pair{378, len377}}) {
    int p = 0, ierr = 0;
    DEFAL1(IWA, n, len, 2, p, n, ierr);
    if (ierr != 0) {
      IERR = -1;
      unit_write(unit, "");
      put(unit, Line().X(3).A("*** ERROR RETURN FROM ROUTINE - INI_BEAM - ***"));
      put(unit, Line().X(3).A("*** AT OR NEAR LABEL ").I(n, 4).A(", IERR =").I(-1, 5).A("   ***"));
      return;
    }
    // p and len count doubles while IWA counts integers, hence the factor 2. With p = 101 and len
    // = 80, the 160 words from index 200 are cleared.
    std::fill_n(IWA.begin() + 2LL * (p - 1), 2LL * len, 0);
  }
  if (OPTION != 1) return;
  const std::span<double> a374 = a.dbls(374), a376 = a.dbls(376);
  for (int e = 1; e <= NELSTR && static_cast<std::size_t>(2 * e) <= a375.size(); ++e) {
    const int start = a375[static_cast<std::size_t>(2 * e - 1)];
    if (start == 0) continue;
    const int s = at(iasnc, e);
    const std::int64_t w = static_cast<std::int64_t>(NIDATS) * (s - 1);
    const int k = at(iaseda, w + 25), n = at(iaseda, w + 6), k1 = at(iaseda, w + 4);
    // Length of the axial part that precedes the bending part in the table: one value for a
    // constant, a pair for each of k1 points, otherwise nothing.
    const int axial = k1 == 1 ? 1 : (k1 > 1 ? 2 * k1 : 0);
    const int o = axial + (at(iaseda, w + 13) == kCrs0 ? 2 * n + 6 : 5 * n);
    // With 101 in ipstfd, k1 = 1, n = 10 and a section other than kCrs0, o is 1 + 50 = 51, so r is
    // value 152 and V value 153 of array 374.
    const std::int64_t pos = at(ipstfd, s) + o + 1;  // r, then V
    // An element whose table values or blocks would fall outside the arrays is passed over without
    // a message, and its blocks stay zero.
    if (k < 1 || pos < 1 || static_cast<std::size_t>(pos + 1) > a374.size() ||
        static_cast<std::size_t>(start - 1 + 5 * k) > a376.size())
      continue;
    INI_BEAM_MEM(a374.subspan(static_cast<std::size_t>(pos - 1), 2),
                 a376.subspan(static_cast<std::size_t>(start - 1), 5 * static_cast<std::size_t>(k)), k);
  }
}

// Each record is checked completely before it changes a segment. On an error the faulty record has
// changed nothing, but the records before it have already been added and stored. IERR is not set
// to 0 on success.
void ADDLIN(int NAKC, std::span<const std::int32_t> AKI, std::span<const float> AKR, int NTLIN,
            int NELSTR, int NRDATS, float GW, float WATDEN, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, std::span<float> RASEDA,
            std::span<std::int32_t> IAKCLI, std::span<float> RAKCLI, int unit, int& IERR) {
  const int rec = NTLIN + 2;
  for (int a = 1; a <= NAKC; ++a) {
    const std::int64_t r = static_cast<std::int64_t>(rec) * (a - 1);
    const int type = at(AKI, r + 1), count = at(AKI, r + 2);
    if (type != 1 && type != 2) {
      unit_write(unit, "");
      put(unit, Line().X(3).A("ERROR IN ADDLIN: ILLEGAL KILL & CHOKE LINE TYPE:").I(type, 5));
      IERR = -1;
      ERRRTN("ADDLIN", 7010, unit, IERR);
      return;
    }
    // A record has room for NTLIN line numbers, so a larger count is cut off there instead of
    // running into the next record.
    for (int j = 1; j <= count && j <= NTLIN; ++j) {
      const int line = at(AKI, r + 2 + j);
      if (line < 1 || line > NTLIN) {
        unit_write(unit, "");
        put(unit, Line().X(3).A("ERROR IN ADDLIN: ILLEGAL LINE NUMBER:").I(line, 5));
        IERR = -2;
        ERRRTN("ADDLIN", 7020, unit, IERR);
        return;
      }
    }
    const float D = rget(AKR, 4LL * (a - 1) + 1), m1 = rget(AKR, 4LL * (a - 1) + 2),
                m2 = rget(AKR, 4LL * (a - 1) + 3);
    const float A = D * D * std::numbers::pi_v<float> / 4.0F;
    for (int j = 1; j <= count && j <= NTLIN; ++j) {
      const int line = at(AKI, r + 2 + j);
      int previous = 0;
      for (int e = at(LINFEM, 2LL * line - 1); e >= 1 && e <= at(LINFEM, 2LL * line) && e <= NELSTR; ++e) {
        const int s = at(IASNC, e);
        // Remembering the last segment makes each segment of the line count once, not once per
        // element. Connectors are skipped without resetting it: segment numbers 3, 3, 0, 3, 4
        // change segment 3 once and segment 4 once.
        if (s <= 0 || s == previous) continue;
        previous = s;
        const std::int64_t w = static_cast<std::int64_t>(NRDATS) * (s - 1);
        if (static_cast<std::size_t>(w + 23) > RASEDA.size()) continue;
        const auto R = [&](int k) -> float& { return RASEDA[static_cast<std::size_t>(w + k - 1)]; };
        if (type == 2) {
          // An outside line displaces water and enlarges the outer area; an inside line takes its
          // area from the inner one.
          R(23) += A * WATDEN * GW;
          R(4) += A;
        } else {
          R(5) -= A;
        }
        R(22) += (m1 + m2) * GW;
        R(3) += m1 + m2;
        // An inside line pushes out contents of the density in word 18. If that is still 0,
        // nothing is taken off here, and GEMRLA, when run later, computes the contents from the
        // already reduced word 5.
        if (type == 1) R(22) -= A * GW * R(18);
      }
    }
    for (int k = 1; k <= rec; ++k) set(IAKCLI, r + k, at(AKI, r + k));
    for (int k = 1; k <= 4; ++k) set(RAKCLI, 4LL * (a - 1) + k, rget(AKR, 4LL * (a - 1) + k));
  }
}

}  // namespace tendra
