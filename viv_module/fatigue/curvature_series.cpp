/*
 * Turns the line's complex amplitudes into time series of three channels, the ones ELFCRV stores,
 * and writes them to a text file for the element ends picked by the fatigue selection. Input
 * checks come first, so a skipped print opens no file. Stresses from CELSTR then feed the
 * selection mask, the series length sizes the work arrays, and one set of phases drives the
 * synthesis. Once the file is open, an error return passes through finish(), which closes the
 * unit.
 */
#include <iostream>
#include <limits>
#include <new>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/fatigue/fatigue_analysis.h"
#include "viv_module/fatigue/fatigue_steps.h"
#include "viv_module/fatigue/stress_series.h"
#include "viv_module/fatigue/stresses.h"

namespace tendra {

namespace {

std::size_t series_at(std::int64_t k) { return static_cast<std::size_t>(k); }

void series_file_warning(int LPRI, std::string_view text) {
  unit_write(LPRI, "");
  unit_write(LPRI, "       ** WARNING **");
  unit_write(LPRI, "      " + std::string(text));
}

// The file of the run's series is its own output: when it cannot be opened
// the run cannot deliver what was asked for.
[[noreturn]] void series_file_not_opened(const std::string& name, int status, int LPRI) {
  const std::string text = "  Curvature time series file " + name +
                           " cannot be opened (I/O status " + std::to_string(status) + ")";
  unit_write(LPRI, "");
  unit_write(LPRI, text);
  std::cerr << text << '\n';
  stop_run(6);
}

// Filled in two stages: the stress arrays ahead of CELSTR, the rest once series_length has given
// NT.
struct SeriesFileWork {
  std::vector<double> SIGCMP, CSTRS;
  std::vector<float> THICK, phases, series;
  std::vector<double> WF, WP, WA;
  std::vector<char> mask;
  SeriesTrig trig;
};

}  // namespace

void curvature_series_file(const FatigueLine& line, const VIV_GROUP_TABLE& table,
                           std::span<std::int32_t> VIVCTL,
                           const std::array<std::string, 6>& units, int UNIT, int LPRI, int& IERR) {
  const VivFatigueDamage& fat = table.fatigue;
  if (!fat.given) {
    unit_write(LPRI, " No fatigue data given");
    unit_write(LPRI, " Print skipped!");
    return;
  }
  // Only the curvature-based forces fill the series blocks.
  if (table.response.IOPFRC != 1) {
    // This return and the blank-name one leave IERR alone, so the caller sees a skipped print and
    // not a failure.
    series_file_warning(LPRI, "Curvature time series need IOPFRC = 1: no file written");
    return;
  }
  const std::string name = trim_trailing(fat.CHTSPRN);
  if (name.find_first_not_of(' ') == std::string::npos) {
    series_file_warning(LPRI, "Curvature time series file name is blank: no file written");
    return;
  }
  if (!fatigue_line_checked(line, fat.NPCS, "VIVFAT", LPRI, IERR)) return;
  const int NEL = line.NEL, NFRQ = line.NFRQ, NPCS = fat.NPCS;
  // Four values per element and frequency: real and imaginary part at two ends. With NEL = 100 and
  // NFRQ = 5 a block has 2000 values, and the three blocks need 6000.
  const std::int64_t block = 4LL * NEL * NFRQ;
  if (line.series_blocks.size() < series_at(3 * block)) {
    IERR = -1;
    ERRRTN("VIVFAT", 7000, LPRI, IERR);
    unit_write(LPRI, "");
    unit_write(LPRI, "  Fatigue analysis input: curvature series blocks shorter than the line");
    return;
  }
  UnitOpen how;
  how.status = kOpenUnknown;
  if (const int status = unit_open(UNIT, name, how); status != 0) {
    series_file_not_opened(name, status, LPRI);
  }
  const std::int64_t sigcol = 4LL * NPCS * NEL * NFRQ;
  SeriesFileWork w;
  const auto finish = [&] { unit_close(UNIT); };
  // The count goes into 32-bit control words below, so it is formed in 64 bits and tested first;
  // 2147483647 is the largest that fits.
  if (sigcol > std::numeric_limits<std::int32_t>::max()) {
    fatigue_allocation_failure(0, LPRI, IERR);
    finish();
    return;
  }
  VIVCTL[12] = static_cast<std::int32_t>(sigcol);
  VIVCTL[14] = static_cast<std::int32_t>(sigcol);
  try {
    w.SIGCMP.assign(series_at(2 * sigcol), 0.0);
    w.CSTRS.assign(series_at(sigcol), 0.0);
    w.THICK.assign(series_at(NEL), 0.0F);
  } catch (const std::bad_alloc&) {
    fatigue_allocation_failure(0, LPRI, IERR);
    finish();
    return;
  }
  CELSTR(w.SIGCMP, w.CSTRS, line.amplitudes, line.force_records, VIVCTL, line.keypar, w.THICK,
         line.RASEDA, line.IASNC, table, line.elements, line.IDX, line.omega, fat.RFACT, units, LPRI,
         IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("VIVFAT", 7000, LPRI, IERR);
    finish();
    return;
  }
  SeriesLength len;
  if (!series_length(line, fat, LPRI, len, IERR)) {
    finish();
    return;
  }
  try {
    w.phases.assign(series_at(NFRQ), 0.0F);
    w.series.assign(3 * series_at(len.NT), 0.0F);
    w.WF.assign(series_at(NFRQ), 0.0);
    w.WP.assign(series_at(NFRQ), 0.0);
    w.WA.assign(series_at(NFRQ), 0.0);
    // The mask is built from SIGCMP and CSTRS, so this has to follow CELSTR.
    w.mask = fatigue_selection(line, fat, w.SIGCMP, sigcol, w.CSTRS);
    series_trig_fill(w.trig, len.NT, len.DT, line.omega, NFRQ, line.IDX);
  } catch (const std::bad_alloc&) {
    fatigue_allocation_failure(len.NT, LPRI, IERR);
    finish();
    return;
  }
  // Drawn once, ahead of the loops: the three channels and the marked ends then share one phase
  // per frequency and keep their relation in time. A new draw per end would destroy it.
  draw_fatigue_phases(NFRQ, fat.IRSNO, w.phases);

  unit_write(UNIT, Line().F(len.DT, 15, 5).I(len.NT, 15).str());
  const std::span<float> all(w.series);
  for (int i = 1; i <= NEL; ++i) {
    const int e = line.elements[series_at(i - 1)];
    for (int j = 1; j <= 2; ++j) {
      bool marked = false;
      for (int p = 1; p <= NPCS; ++p) {
        // An end is written when at least one of its NPCS points is marked. The index goes by
        // position i: NPCS = 8, i = 3, j = 2, p = 1 gives 0 + 8 * (1 + 4) = 40.
        marked = marked || w.mask[series_at(p - 1 + static_cast<std::int64_t>(NPCS) * ((j - 1) + 2LL * (i - 1)))];
      }
      if (!marked) continue;
      unit_write(UNIT, Line().I(e, 15).I(j, 15).F(line.element_arc[series_at(2 * (i - 1) + (j - 1))], 15, 5).str());
      for (int b = 0; b < 3; ++b) {
        // The series blocks are addressed by element number e, while the mask and the arc lengths
        // go by position i; swapping the two would mix up elements.
        CALTSS(all.subspan(series_at(b) * series_at(len.NT), series_at(len.NT)), len.NT, e, j, 1, line.omega, NFRQ,
               line.IDX, line.series_blocks.subspan(series_at(b * block), series_at(block)), 1, 2, NEL, w.phases,
               len.DT, w.WF, w.WP, w.WA, w.trig);
      }
      const std::size_t nt = series_at(len.NT);
      for (std::size_t t = 0; t < nt; ++t) {
        unit_write(UNIT, Line().E(all[t], 15, 5).E(all[nt + t], 15, 5).E(all[2 * nt + t], 15, 5).str());
      }
    }
  }
  finish();
}

void crvtsprn(VivAnalysis& run, int& IERR) {
  curvature_series_file(fatigue_line(run), run.table, run.VIVCTL, run.units, 98, run.lpri, IERR);
}

}  // namespace tendra
