/*
 * Computes fatigue damage per year at the cross-section points of a line and prints and plots it.
 * viv_fatigue drives the chain: the input check, stress amplitudes from CELSTR, step and length of
 * the series, choice of points and random phases, then for each chosen point a stress series from
 * CALTSS and its damage from FAT02. Stresses are stored by element number, while the damage, the
 * mask and the thicknesses are stored by position along the line, so the loops carry both. A
 * failing step sets IERR and ends the chain. VIVFAT runs it on an analysis record and hands the
 * phases and damages back to that record.
 */
#include "viv_module/fatigue/fatigue_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/random_numbers.h"
#include "base/units.h"
#include "database/array_views.h"
#include "environment/waves/uniform_draws.h"
#include "viv_module/fatigue/fatigue_steps.h"
#include "viv_module/fatigue/fatigue_plot.h"
#include "viv_module/fatigue/sn_damage.h"
#include "viv_module/fatigue/stress_series.h"
#include "viv_module/fatigue/stresses.h"

namespace tendra {

namespace {

constexpr double kFatigueTwoPi = 6.283185307179586;
constexpr double kSecondsPerYear = 31536000.0;

// Indices are formed in signed 64 bits and converted here at the last moment. A negative value
// would become a huge index, so the callers must test lower bounds first.
std::size_t fatigue_at(std::int64_t k) { return static_cast<std::size_t>(k); }

void fatigue_box(int unit, std::initializer_list<std::string_view> rows) {
  for (const std::string_view r : rows) unit_write(unit, std::string(18, ' ') + std::string(r));
}

// Index from 0 of point p at end j of position i in the per-point arrays.
std::size_t point_index(int p, int j, int i, int NPCS) {
  // With NPCS 8, point 3 at end 2 of position 5 gives 2 + 8 (1 + 8) = 74. The position along the
  // line goes in here, not the element number.
  return static_cast<std::size_t>(p - 1) +
         static_cast<std::size_t>(NPCS) * (static_cast<std::size_t>(j - 1) + 2 * static_cast<std::size_t>(i - 1));
}

// The point with the largest value at end j of position i; ties go to the
// lowest point.
int largest_point(std::span<const double> v, int j, int i, int NPCS) {
  int best = 1;
  for (int p = 2; p <= NPCS; ++p) {
    if (v[point_index(p, j, i, NPCS)] > v[point_index(best, j, i, NPCS)]) best = p;
  }
  return best;
}

double largest_value(std::span<const double> v, int j, int i, int NPCS) {
  return v[point_index(largest_point(v, j, i, NPCS), j, i, NPCS)];
}

// The fatigue analysis' arrays, released together on every return.
struct FatigueWork {
  // SIGCMP holds four values per point, element and frequency, with all of end 1 before end 2.
  // CSTRS holds (re, im) pairs in which the two ends alternate within each element.
  std::vector<double> SIGCMP, CSTRS;
  // THICK has one value per position; series and extremes have one per time step and are reused
  // for every analysed point.
  std::vector<float> THICK, series, extremes;
  std::vector<double> WF, WP, WA, SNPAR;
  // Flags: mask has one per cross-section point, uncorrected one per position along the line.
  std::vector<char> mask, uncorrected;
  SeriesTrig trig;
};

}  // namespace

bool fatigue_line_checked(const FatigueLine& line, int NPCS, std::string_view name, int LPRI,
                          int& IERR) {
  const std::int64_t nel = line.NEL, nf = line.NFRQ;
  std::string fault;
  // The counts come first because the sizes required below are computed from them; a negative
  // count would turn into a huge size.
  if (nel < 1 || nf < 1 || NPCS < 1) {
    fault = "no elements, response frequencies or cross-section points";
  } else if (line.elements.size() < fatigue_at(nel) || line.IDX.size() < fatigue_at(nf) ||
             line.element_arc.size() < fatigue_at(2 * nel)) {
    fault = "element, frequency or arc-length lists shorter than the line";
  } else if (line.amplitudes.size() < fatigue_at(6 * nel * nf) || line.force_records.size() < fatigue_at(24 * nel * nf)) {
    // For 100 elements and 10 frequencies this asks for 6000 amplitudes and 24000 record values.
    fault = "force amplitudes or force records shorter than the line";
  } else {
    for (std::int64_t i = 0; i < nel && fault.empty(); ++i) {
      const int e = line.elements[fatigue_at(i)];
      // The force arrays hold NEL entries per frequency and are indexed by element number, so a
      // number above NEL would reach into the next frequency. The test for e < 1 stands first,
      // which keeps the conversion to an unsigned size valid.
      if (e < 1 || e > nel || line.IASNC.size() < fatigue_at(e)) fault = "element number outside the line";
    }
    for (std::int64_t k = 0; k < nf && fault.empty(); ++k) {
      const int c = line.IDX[fatigue_at(k)];
      // IDX holds column numbers from 1, so column c needs at least c values in omega.
      if (c < 1 || line.omega.size() < fatigue_at(c)) fault = "response column without a frequency";
    }
  }
  if (fault.empty()) return true;
  IERR = -1;
  ERRRTN(name, 7000, LPRI, IERR);
  unit_write(LPRI, "");
  unit_write(LPRI, "  Fatigue analysis input: " + fault);
  return false;
}

void fatigue_allocation_failure(std::int64_t nt, int LPRI, int& IERR) {
  IERR = -2;
  ERRRTN("VIVFAT", 7200, LPRI, IERR);
  unit_write_empty(LPRI, 2);
  unit_write(LPRI, Line().X(2).A("Run time error no.: ").I(1, 4).str());
  unit_write(LPRI, "  Error during allocation/deallocation of arrays.");
  unit_write(LPRI, "");
  if (nt > 0) unit_write(LPRI, "  Time series of NT = " + std::to_string(nt) + " steps cannot be held");
}

bool series_length(const FatigueLine& line, const VivFatigueDamage& fatigue, int LPRI,
                   SeriesLength& out, int& IERR) {
  // Only the columns named in IDX count for the extremes; other frequencies in omega have no
  // influence.
  double wmax = 0.0, wmin = 100000.0;
  for (int k = 1; k <= line.NFRQ; ++k) {
    const double w = line.omega[fatigue_at(line.IDX[fatigue_at(k - 1)] - 1)];
    wmax = std::max(wmax, w);
    wmin = std::min(wmin, w);
  }
  // One thirtieth of the shortest response period: for wmax = 2 rad/s this is 6.2832 / 60 = 0.105
  // s.
  const float dtmax = static_cast<float>(kFatigueTwoPi / (30.0 * wmax));
  float DT = fatigue.DT, TSLEN = fatigue.TSLEN;
  if (DT == 0.0F || TSLEN == 0.0F) {
    unit_write_empty(LPRI, 2);
    fatigue_box(LPRI, {"+-----------------------------------+", "!    CALCULATED by Peltos           !",
                       "+-----------------------------------+"});
    unit_write_empty(LPRI, 2);
  }
  if (DT == 0.0F) {
    DT = dtmax;
    unit_write(LPRI, Line().X(6).A("Time step . . . . . . . .  :").X(1).F(DT, 10, 3).str());
  }
  if (TSLEN == 0.0F) {
    const double w1 = line.omega[fatigue_at(line.IDX[0] - 1)];
    // 200 periods of the first response frequency, stretched by the ratio of highest to lowest.
    // With w1 = 1, wmax = 2 and wmin = 0.5 rad/s the length is 200 x 4 x 6.2832 = 5027 s. Short
    // results are raised to 60 s.
    TSLEN = static_cast<float>(200.0 * (wmax / wmin) * kFatigueTwoPi / w1);
    if (TSLEN < 60.0F) TSLEN = 60.0F;
    unit_write(LPRI, Line().X(6).A("Time series length . . . . :").X(1).F(TSLEN, 10, 3).str());
  }
  // Only a warning: the given step is kept. A step computed above equals dtmax and cannot trigger
  // it.
  if (dtmax < DT) {
    unit_write(LPRI, "");
    unit_write(LPRI, "       ** WARNING **.");
    unit_write(LPRI, Line().X(6).A("User defined time step . . . . :").F(DT, 8, 3).str());
    unit_write(LPRI, Line().X(6).A("Maximum recommended time step  :").F(dtmax, 8, 3).str());
  }
  // DT is the divisor of the step count, so a value at or near zero has to stop here.
  if (std::fabs(DT) < 1.1754943508222875e-37) {
    IERR = -4;
    ERRRTN("VIVFAT", 7400, LPRI, IERR);
    unit_write(LPRI, "");
    unit_write(LPRI, "       ** ERROR **.");
    unit_write(LPRI, Line().X(6).A("User defined time step is too small. . . . :").F(DT, 8, 3).str());
    return false;
  }
  // The step count is formed in 64 bits: a long series or a small step
  // must fail as too large, not wrap round.
  const double q = static_cast<double>(TSLEN / DT);
  // Written as a negated comparison so that a quotient that is not a number fails too. The bound
  // lies just below the 64-bit limit of about 9.22e18, which keeps llround within its range.
  if (!(std::fabs(q) < 9.0e18)) {
    fatigue_allocation_failure(std::numeric_limits<std::int64_t>::max(), LPRI, IERR);
    return false;
  }
  const std::int64_t nt = std::llround(q);
  // NT is handed on as an int, so a count that fits 64 bits but not 32 is reported like a failed
  // allocation.
  if (nt > std::numeric_limits<std::int32_t>::max()) {
    fatigue_allocation_failure(nt, LPRI, IERR);
    return false;
  }
  out.DT = DT;
  out.TSLEN = TSLEN;
  // A negative quotient gives zero steps; otherwise the count would become a huge array size later
  // on.
  out.NT = static_cast<int>(std::max<std::int64_t>(nt, 0));
  return true;
}

void draw_fatigue_phases(int NFRQ, int IRSNO, std::span<float> phases) {
  // The generator restarts only from a negative seed: seed 0 would go on
  // from wherever an earlier draw left it, and the fatigue analysis and
  // the series file would not share their phases.
  if (IRSNO == 0) ranuni_reset();
  int seed = IRSNO;
  // The phases cover 0 to 2 pi. The third argument is 0 for the first frequency, where the
  // generator restarts from the seed, and counts up from there. `phases` must already hold NFRQ
  // values.
  for (int k = 1; k <= NFRQ; ++k) phases[fatigue_at(k - 1)] = UNIRAN(0.0F, 6.2831855F, k - 1, seed);
}

// Works in two passes: first each point gets a measure, the sum of its stress amplitudes over all
// frequencies, which is the peak it would reach with every component in phase. Then the mask is
// set from these measures, without generating any series. CSTRS and SIGCMP must therefore be
// filled before the call.
std::vector<char> fatigue_selection(const FatigueLine& line, const VivFatigueDamage& fatigue,
                                    std::span<const double> SIGCMP, std::int64_t sigcol,
                                    std::span<const double> CSTRS) {
  const int NEL = line.NEL, NFRQ = line.NFRQ, NPCS = fatigue.NPCS;
  const std::size_t npoints = static_cast<std::size_t>(NPCS) * 2 * static_cast<std::size_t>(NEL);
  std::vector<double> measure(npoints, 0.0);
  std::vector<char> mask(npoints, 0);
  const double rfact = fatigue.RFACT;
  for (int i = 1; i <= NEL; ++i) {
    const int e = line.elements[fatigue_at(i - 1)];
    for (int j = 1; j <= 2; ++j) {
      for (int p = 1; p <= NPCS; ++p) {
        double sum = 0.0;
        for (int k = 1; k <= NFRQ; ++k) {
          // The stress arrays go by element number e, the measure by position i. With NEL 100,
          // frequency 3 and element 7 give block 2 x 100 + 6 = 206.
          const std::int64_t block = (k - 1) * static_cast<std::int64_t>(NEL) + e - 1;
          if (fatigue.NSECT == 0) {
            // Number, from 1, of the complex stress. For NPCS 8, p = 3, j = 2 and block 206 it is
            // 3 + 8 (1 + 412) = 3307, read at 6612 (re) and 6613 (im).
            const std::int64_t c = p + static_cast<std::int64_t>(NPCS) * ((j - 1) + 2 * block);
            const double re = CSTRS[fatigue_at(2 * (c - 1))], im = CSTRS[fatigue_at(2 * (c - 1) + 1)];
            sum += rfact * std::sqrt(re * re + im * im);
          } else {
            // End 2 starts sigcol values after end 1, and the last of a point's four values is
            // summed. For NPCS 8, block 206 and p = 3 at end 1 the index is 6592 + 8 + 3 = 6603.
            sum += rfact * SIGCMP[fatigue_at((j - 1) * sigcol + 4LL * NPCS * block + 4LL * (p - 1) + 3)];
          }
        }
        measure[point_index(p, j, i, NPCS)] = sum;
      }
    }
  }
  // Marks either every point of an end or just the one with the largest measure.
  const auto mark_end = [&](int j, int i, bool all) {
    if (!all) {
      mask[point_index(largest_point(measure, j, i, NPCS), j, i, NPCS)] = 1;
      return;
    }
    for (int p = 1; p <= NPCS; ++p) mask[point_index(p, j, i, NPCS)] = 1;
  };
  const bool all = fatigue.IOPPR >= 1;
  // The two outer ends of the line have no neighbour and are marked directly; each node between
  // them gets one end. A line of 3 elements thus has 4 marked points, and a single element has
  // both its ends marked.
  if (fatigue.NSECT == 0 && !all) {
    mark_end(1, 1, false);
    for (int i = 2; i <= NEL; ++i) {
      // At a node the end with the larger stress is analysed; on a tie the
      // following element's end 1.
      if (largest_value(measure, 2, i - 1, NPCS) <= largest_value(measure, 1, i, NPCS)) {
        mark_end(1, i, false);
      } else {
        mark_end(2, i - 1, false);
      }
    }
    mark_end(2, NEL, false);
  } else if (fatigue.NSECT == 0) {
    std::fill(mask.begin(), mask.end(), 1);
  } else {
    // ISEL is stored by columns with one row per element number: column 1 selects the element,
    // columns 2 and 3 its ends 1 and 2.
    const std::size_t rows = line.ISEL.size() / 3;
    const auto flag = [&](int e, int c) {
      const std::size_t at = static_cast<std::size_t>(c - 1) * rows + static_cast<std::size_t>(e - 1);
      // The row test guards the read beside it: an element beyond the table counts as not flagged,
      // and with an empty table nothing is selected.
      return static_cast<std::size_t>(e) <= rows && line.ISEL[at] == 1;
    };
    for (int i = 1; i <= NEL; ++i) {
      const int e = line.elements[fatigue_at(i - 1)];
      if (!flag(e, 1)) continue;
      for (int j = 1; j <= 2; ++j) {
        // Flagged ends are taken one by one, so two elements meeting at a node can both be
        // analysed there, unlike the choice per node above.
        if (flag(e, 1 + j)) mark_end(j, i, all);
      }
    }
  }
  return mask;
}

namespace {

// The largest damage per year of the points of end j at position i.
double end_damage(std::span<const double> damage, int j, int i, int NPCS) {
  // Points without an analysis hold 0, so an end with none of its points chosen reports 0.
  double d = 0.0;
  for (int p = 1; p <= NPCS; ++p) d = std::max(d, damage[point_index(p, j, i, NPCS)]);
  return d;
}

// Prints NEL + 1 rows, one per node. An inner node takes the larger damage of the two ends that
// meet there, which also picks up the one end that was analysed when the other was left out.
void print_damage_table(const FatigueLine& line, std::span<const double> damage, int NPCS, int LPRI) {
  const int NEL = line.NEL;
  unit_write_empty(LPRI, 2);
  fatigue_box(LPRI, {"+-----------------------------------+", "!                                   !",
                     "!  ACCUMULATED FATIGUE DAMAGE       !", "!                                   !",
                     "+-----------------------------------+"});
  unit_write_empty(LPRI, 2);
  unit_write(LPRI, "      Arc.len   Acc. Dam.  ");
  unit_write(LPRI, "       (m)      (1/year)    ");
  unit_write(LPRI, "      " + std::string(23, '-'));
  const auto row = [&](float s, double d) {
    unit_write(LPRI, Line().X(3).F(s, 10, 3).E(d, 14, 5).str());
  };
  row(line.element_arc[0], end_damage(damage, 1, 1, NPCS));
  for (int i = 2; i <= NEL; ++i) {
    // The arc lengths alternate end 1, end 2 by position, so index 2 (i - 1) is end 1 of position
    // i.
    row(line.element_arc[fatigue_at(2 * (i - 1))],
        std::max(end_damage(damage, 2, i - 1, NPCS), end_damage(damage, 1, i, NPCS)));
  }
  row(line.element_arc[fatigue_at(2 * NEL - 1)], end_damage(damage, 2, NEL, NPCS));
}

// A damage of 0 means that no point with damage has been found. `element` is the element number,
// not the position along the line.
struct LargestDamage {
  double damage = 0.0;
  int element = 0, end = 0, point = 0;
};

// The damage must be above zero, since the life is its reciprocal: 0.02 per year gives 50 years.
void print_largest_damage(const LargestDamage& m, int unit) {
  const std::string dots = "      " + std::string(51, '.');
  unit_write(unit, "");
  unit_write(unit, "      Maximum fatigue damage.");
  unit_write(unit, "      " + std::string(23, '-'));
  unit_write(unit, Line().X(6).A("Element no. :").I(m.element, 4).str());
  unit_write(unit, Line().X(6).A("End no. ....:").I(m.end, 4).str());
  unit_write(unit, Line().X(6).A("Point no. ..:").I(m.point, 4).str());
  unit_write(unit, dots);
  unit_write(unit, Line().X(6).A("Accumulated damage                  :").E(m.damage, 14, 5).str());
  unit_write(unit, Line().X(6).A("Corresponding fatigue life ( years ):").E(1.0 / m.damage, 14, 5).str());
  unit_write(unit, dots);
}

// One warning per run of consecutive elements without thickness
// correction; the run ends before the element number of the next corrected
// element, or at NEL.
void print_thickness_warnings(const FatigueLine& line, std::span<const char> uncorrected, int LPRI) {
  const int NEL = line.NEL;
  // The loop has no increment of its own, because a run moves i straight to the position after its
  // end.
  for (int i = 1; i <= NEL;) {
    if (!uncorrected[fatigue_at(i - 1)]) {
      ++i;
      continue;
    }
    const int first = line.elements[fatigue_at(i - 1)];
    int k = i;
    while (k <= NEL && uncorrected[fatigue_at(k - 1)]) ++k;
    // With elements numbered 1 to 10 along the line and positions 4 to 6 uncorrected, k stops at 7
    // and the warning names 4 - 6.
    const int last = k <= NEL ? line.elements[fatigue_at(k - 1)] - 1 : NEL;
    unit_write(LPRI, "");
    unit_write(LPRI, Line().X(6).A("WARNING: Thickness correction omitted for elements").I(first, 8).A(" -").I(last, 8).str());
    i = k;
  }
}

}  // namespace

void viv_fatigue(const FatigueLine& line, const VIV_GROUP_TABLE& table,
                 std::span<std::int32_t> VIVCTL, const std::array<std::string, 6>& units,
                 KVXCTL& kvx, int LPRI, int LCON, FatigueResult& result, int& IERR) {
  const VivFatigueDamage& fat = table.fatigue;
  // Missing fatigue data is no error: IERR stays as it was and the result stays as the caller
  // passed it.
  if (!fat.given) {
    unit_write(LPRI, " No fatigue data given");
    unit_write(LPRI, " Fatigue calculations skipped!");
    return;
  }
  if (!fatigue_line_checked(line, fat.NPCS, "VIVFAT", LPRI, IERR)) return;
  const int NEL = line.NEL, NFRQ = line.NFRQ, NPCS = fat.NPCS;
  // Length of one end's part of SIGCMP, formed in 64 bits: 8 points, 100 elements and 10
  // frequencies give 32000.
  const std::int64_t sigcol = 4LL * NPCS * NEL * NFRQ;
  // The length is stored in 32-bit control words below, so a larger one is refused before anything
  // is allocated.
  if (sigcol > std::numeric_limits<std::int32_t>::max()) {
    fatigue_allocation_failure(0, LPRI, IERR);
    return;
  }
  // Both words have to be set before CELSTR receives VIVCTL, and PLTFAT later reads word 13 to
  // find the start of end 2 in SIGCMP.
  VIVCTL[12] = static_cast<std::int32_t>(sigcol);
  VIVCTL[14] = static_cast<std::int32_t>(sigcol);
  FatigueWork w;
  try {
    // SIGCMP needs sigcol values for each of the two ends. CSTRS needs 2 parts x 2 ends per point,
    // element and frequency, which comes to sigcol in total.
    w.SIGCMP.assign(fatigue_at(2 * sigcol), 0.0);
    w.CSTRS.assign(fatigue_at(sigcol), 0.0);
    w.THICK.assign(fatigue_at(NEL), 0.0F);
  } catch (const std::bad_alloc&) {
    fatigue_allocation_failure(0, LPRI, IERR);
    return;
  }
  unit_write(LCON, "");
  unit_write(LCON, "      Calculating stress and stress amplitudes .....");
  unit_write(LCON, "");
  CELSTR(w.SIGCMP, w.CSTRS, line.amplitudes, line.force_records, VIVCTL, line.keypar, w.THICK,
         line.RASEDA, line.IASNC, table, line.elements, line.IDX, line.omega, fat.RFACT, units, LPRI,
         IERR);
  // The caller sees -1 whatever status CELSTR returned.
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("VIVFAT", 7000, LPRI, IERR);
    return;
  }
  SeriesLength len;
  if (!series_length(line, fat, LPRI, len, IERR)) return;
  const std::size_t npoints = fatigue_at(2LL * NPCS * NEL);
  try {
    w.series.assign(fatigue_at(len.NT), 0.0F);
    w.extremes.assign(fatigue_at(len.NT), 0.0F);
    result.phases.assign(fatigue_at(NFRQ), 0.0F);
    w.WF.assign(fatigue_at(NFRQ), 0.0);
    w.WP.assign(fatigue_at(NFRQ), 0.0);
    w.WA.assign(fatigue_at(NFRQ), 0.0);
    result.damage.assign(npoints, 0.0);
    w.SNPAR.assign(fatigue_at(sn_vector_length(std::max(fat.NOSL, 0))), 0.0);
    w.uncorrected.assign(fatigue_at(NEL), 0);
    // Needs the stresses CELSTR has just written. It stands inside the try block because it
    // allocates arrays of its own.
    w.mask = fatigue_selection(line, fat, w.SIGCMP, sigcol, w.CSTRS);
    // Filled once for this step, length and set of frequencies, then passed to every CALTSS call;
    // DT and NT must not change afterwards.
    series_trig_fill(w.trig, len.NT, len.DT, line.omega, NFRQ, line.IDX);
  } catch (const std::bad_alloc&) {
    fatigue_allocation_failure(len.NT, LPRI, IERR);
    return;
  }
  // Drawn once, before the loop, so that all points share the same phases and their series belong
  // to one response.
  draw_fatigue_phases(NFRQ, fat.IRSNO, result.phases);

  LargestDamage largest;
  const std::int64_t total = static_cast<std::int64_t>(npoints);
  std::int64_t count = 0;
  float threshold = 0.0F;
  for (int i = 1; i <= NEL; ++i) {
    const int e = line.elements[fatigue_at(i - 1)];
    const float T = w.THICK[fatigue_at(i - 1)];
    double thk = 0.0;
    float rfac = 0.0F;
    // The S-N parameters are prepared anew for each position because the thickness T can differ
    // along the line.
    PRPFAT(w.SNPAR, thk, rfac, T, fat, LPRI, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("VIVFAT", 7000, LPRI, IERR);
      return;
    }
    // Without a usable wall or reference thickness the correction is left out and the position is
    // noted for the warnings. This has to follow PRPFAT, which is handed the same vector, and
    // precede FAT02, which reads it.
    if (T < 1.1754943508222875e-37 || fat.TREF < 2.2250738585072014e-307) {
      w.SNPAR[0] = 2.0;
      w.uncorrected[fatigue_at(i - 1)] = 1;
    }
    for (int j = 1; j <= 2; ++j) {
      for (int p = 1; p <= NPCS; ++p) {
        // Counted before the mask is tested, so the percentage refers to all points and reaches
        // 100 even when few are analysed.
        ++count;
        const float percent = static_cast<float>(100.0 * static_cast<double>(count) / static_cast<double>(total));
        // The threshold starts at 0, so the first point always reports. Of 1600 points, the next
        // message comes at point 160. On a very short line each step exceeds 10 percent and every
        // point reports once.
        if (percent >= threshold) {
          unit_write(LCON, Line()
                               .X(6)
                               .A("Calculated fatigue at ")
                               .I(count, 8)
                               .X(1)
                               .A("of ")
                               .I(total, 8)
                               .X(1)
                               .A("points. ")
                               .A("Percent finished : ")
                               .F(percent, 4, 0)
                               .str());
          threshold += 10.0F;
        }
        const std::size_t at = point_index(p, j, i, NPCS);
        if (!w.mask[at]) continue;
        // The series is built for element number e, as CSTRS is ordered, while the damage goes to
        // position i.
        CALTSS(w.series, len.NT, e, j, p, line.omega, NFRQ, line.IDX, w.CSTRS, NPCS, 2, NEL,
               result.phases, len.DT, w.WF, w.WP, w.WA, w.trig);
        double D = 0.0;
        FAT02(w.series, len.NT, w.extremes, w.SNPAR, thk, rfac, D, LPRI, IERR);
        // Damages of the points already done stay in the result, but the tables and plots are not
        // produced.
        if (IERR != 0) {
          IERR = -1;
          ERRRTN("VIVFAT", 7000, LPRI, IERR);
          return;
        }
        // Scales the damage of one series to a year of 365 days: 1e-6 over 3153.6 s becomes 0.01
        // per year.
        const double per_year = D * kSecondsPerYear / len.TSLEN;
        result.damage[at] = per_year;
        // The strict comparison keeps the first of equal damages and never records a damage of
        // zero.
        if (per_year > largest.damage) largest = {per_year, e, j, p};
      }
    }
  }
  print_damage_table(line, result.damage, NPCS, LPRI);
  // Guards the reciprocal in the printed fatigue life; without any damage the block is left out.
  if (largest.damage > 0.0) {
    print_largest_damage(largest, LCON);
    print_largest_damage(largest, LPRI);
  }
  print_thickness_warnings(line, w.uncorrected, LPRI);
  PLTFAT(line.amplitudes, line.omega, line.IDX, line.elements, line.element_arc, kvx, w.SIGCMP,
         VIVCTL, NPCS * NEL, table, result.damage, NPCS, fat.IOPPR, units, LPRI, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("VIVFAT", 7000, LPRI, IERR);
  }
}

// The line holds views, not copies, so the arrays of the run must stay in place and keep their
// size while it is in use. Only NEL and NFRQ are copied.
FatigueLine fatigue_line(const VivAnalysis& run) {
  const ArrayViews a(run.IWA);
  FatigueLine line;
  line.NEL = run.VIVCTL[1];
  line.NFRQ = run.VIVCTL[16];
  line.elements = run.elements;
  line.IDX = run.IDX;
  line.omega = run.omega;
  line.amplitudes = run.forces;
  line.force_records = run.force_records;
  line.series_blocks = run.force_series;
  line.element_arc = run.element_arc;
  line.ISEL = run.ISEL;
  line.keypar = a.ints(15);
  line.RASEDA = a.reals(27);
  line.IASNC = a.ints(31);
  return line;
}

void VIVFAT(VivAnalysis& run, int& IERR) {
  FatigueResult result;
  viv_fatigue(fatigue_line(run), run.table, run.VIVCTL, run.units, run.kvx, run.lpri, run.lcon,
              result, IERR);
  // The moves happen whatever IERR says: after a skipped or early failed analysis the record's
  // former phases and damages are replaced by empty arrays.
  run.fatigue_phases = std::move(result.phases);
  run.fatigue_damage = std::move(result.damage);
}

}  // namespace tendra
