/*
 * Turns result arrays stored one per time step into arrays stored one per node or element. TRANTS
 * first consults the environment, then runs DYNTRA once for each kind that was asked for. DYNTRA
 * reads the step arrays into BUF, scatters them into WORK and writes the finished histories back
 * to the result file; it makes as many passes over the steps as the work space demands. KEYDYN and
 * MPFDYN carry the file's state from one kind to the next, and a nonzero IERR ends the chain.
 */
#include "dynamic_module/results/time_series.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/clocks.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra {

namespace {

// Progress lines begin once a transformation has run this long.
constexpr float kSeriesQuietSeconds = 60.0f;

// The kind's name in the notes: 13 characters, blank-padded.
std::string series_kind_name(std::string_view name) {
  std::string s(name.substr(0, std::min<std::size_t>(name.size(), 13)));
  s.resize(13, ' ');
  return s;
}

// The opening lines of a failed transfer of array `narr`.
void series_transfer_failure(int iunit, int narr, int iarr0, int unit, int& IERR) {
  ERRRTN("DYNTRA", 1000, unit, IERR);
  unit_write(unit, "");
  unit_write(unit, Line().X(7).A("FILE TRANSFER IN ERROR - FILE UNIT").I(iunit, 3).str());
  unit_write(
      unit,
      Line().X(7).A("ARRAY NUMBER ").I(narr, 5).A(" FIRST NUMBER (IARR0) ").I(iarr0, 5).str());
}

// True when TENDRA_TRANTS asks for no transformation; its value, when it
// has one, is noted on the print file and the terminal.
bool series_skipped_by_environment(int unit) {
  std::string value(255, ' ');
  int len = 0;
  ENVVAL("TENDRA_TRANTS", value, len);
  if (len < 1) return false;
  const std::size_t first = value.find_first_not_of(' ');
  // len counts from the start of the value, so the leading blanks are taken off it: "  NO" has len
  // 4 and first 2, which leaves the two characters NO.
  const std::string shown = value.substr(first, static_cast<std::size_t>(len) - first);
  const int term = INSPAR(19);
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(3).A("Environment variable TENDRA_TRANTS = ").A(shown).str());
  unit_write(term, Line().X(1).A("TENDRA_TRANTS = ").A(shown).str());
  // A prefix test that minds case: NO and NONE skip the transformation, while no or YES is noted
  // and the transformation goes on.
  if (shown.rfind("NO", 0) != 0) return false;
  unit_write(unit, Line().X(3).A("Skipping time series transformation").str());
  unit_write_empty(unit, 2);
  unit_write(term, " Skipping time series transformation");
  FLUSTD();
  return true;
}

}  // namespace

void DYNTRA(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NITEM,
            int NSTEP, std::span<float> WORK, int LWORK, std::span<float> BUF, int NV, int IARR0,
            int IRUNCO, std::string_view NAME, int unit, int& IERR) {
  IERR = 0;
  // No stored step (a run shorter than the storage interval) or no item:
  // there is no series to form.
  if (NITEM < 1 || NSTEP < 1 || NV < 1) return;
  const float t0 = ELAPSD(0.0f);
  // Formed in 64 bits because NV * NSTEP can exceed an int; once g is at least 1, a history fits
  // LWORK and its length can go back to int.
  const std::int64_t history = static_cast<std::int64_t>(NV) * NSTEP;
  const std::int64_t room = std::min<std::int64_t>(LWORK, static_cast<std::int64_t>(WORK.size()));
  // Whole histories that fit. With 10000 words, NV 6 and NSTEP 500 a history takes 3000 words and
  // g is 3; for NITEM 8 this gives ng = 7 / 3 + 1 = 3 groups, items 1-3, 4-6 and 7-8.
  const std::int64_t g = room / history;
  if (g < 1) {
    IERR = -1;
    ERRRTN("DYNTRA", 1000, unit, IERR);
    unit_write(unit, "");
    unit_write(unit, Line()
                         .X(7)
                         .A("WORK SPACE TOO SMALL FOR ONE HISTORY - LWORK =")
                         .I(LWORK, 11)
                         .A("  NV*NSTEP =")
                         .I(history, 11)
                         .str());
    unit_write_empty(unit, 2);
    return;
  }
  const int group = static_cast<int>(std::min<std::int64_t>(g, NITEM));
  const int ng = (NITEM - 1) / group + 1;
  const std::string name = series_kind_name(NAME);
  const int term = INSPAR(19);
  const int words = INSPAR(6);
  unit_write(unit, "");
  unit_write(unit, Line().X(3).A("Transforming ").A(name).A(" to time series in").str());
  unit_write(unit,
             Line().X(3).I(ng, 6).A(" groups of").I(group, 6).A(" nodes/elements each").str());

  const auto nv = static_cast<std::size_t>(NV);
  const auto nstep = static_cast<std::size_t>(NSTEP);
  const std::size_t len = nv * nstep;
  int interval = ng;
  float elapsed = 0.0f;
  for (int gi = 1; gi <= ng; ++gi) {
    const int i0 = (gi - 1) * group + 1;
    const int i1 = std::min(gi * group, NITEM);
    for (int s = 1; s <= NSTEP; ++s) {
      // Each group reads all NSTEP step arrays again, so a smaller work space costs more reading
      // but gives the same series.
      GETRAR(IUNIT, MPFDYN, BUF, IARR0 + s, words, unit, IERR);
      if (IERR != 0) {
        series_transfer_failure(IUNIT, IARR0 + s, IARR0, unit, IERR);
        unit_write(unit, Line().X(7).A("AT TIME STEP ").I(s, 5).A(" OUT OF ").I(NSTEP, 6).str());
        unit_write_empty(unit, 2);
        return;
      }
      const auto step = static_cast<std::size_t>(s - 1);
      for (int i = i0; i <= i1; ++i) {
        const float* from = BUF.data() + static_cast<std::size_t>(i - 1) * nv;
        float* to = WORK.data() + static_cast<std::size_t>(i - i0) * len + step;
        // Value k of a step lands nstep apart in WORK. With NV 2 and NSTEP 3, the second item of a
        // group, at step 2, puts its second component at 1 * 6 + 1 * 3 + 1 = 10, counted from 0.
        for (std::size_t k = 0; k < nv; ++k) to[k * nstep] = from[k];
      }
    }
    for (int i = i0; i <= i1; ++i) {
      const std::span<const float> series =
          std::span<const float>(WORK).subspan(static_cast<std::size_t>(i - i0) * len, len);
      const int narr = IARR0 + NSTEP + i;
      PUTRAR(KEYDYN, MPFDYN, series, narr, static_cast<int>(len), words, unit, IERR);
      if (IERR != 0) {
        series_transfer_failure(IUNIT, narr, IARR0, unit, IERR);
        unit_write(unit, Line().X(7).A("FOR NODE/ELEMENT NO. ").I(i, 5).str());
        unit_write_empty(unit, 2);
        return;
      }
      // A restart run's series replace arrays its first run counted.
      KEYDYN[0] += 2 - IRUNCO;
    }
    elapsed = ELAPSD(t0);
    // Past the quiet time the interval becomes the current group number, which divides itself, so
    // this group and each later one print. Before that it equals ng and just the last group does.
    if (elapsed > kSeriesQuietSeconds) interval = gi;
    if (gi == ng || gi % interval == 0) {
      unit_write(term, Line()
                           .I(i1, 6)
                           .A(" of")
                           .I(NITEM, 6)
                           .A(" stored ")
                           .A(name)
                           .A(" nodes/elements transformed (")
                           .I(std::lround(100.0 * gi / ng), 3)
                           .A("%)")
                           .str());
      FLUSTD();
    }
  }
  unit_write(unit, Line().X(3).A("took").F(elapsed, 10, 2).A(" s (wall clock time)").str());
  unit_write(unit, "");
}

void TRANTS(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NNOD,
            int NSTEPD, int NELF, int NSTEPF, int NELC, int NSTEPC, int NDOF, int NVAL, int NCV,
            int IRUNCO, int IDISP, int IFORC, int ICURV, std::span<float> DISBUF,
            std::span<float> FORBUF, std::span<float> CURBUF, std::span<float> WORK, int LWORK,
            int unit, int& IERR) {
  IERR = 0;
  if (series_skipped_by_environment(unit)) return;
  struct Kind {
    int flag, nitem, nstep, nv;
    std::span<float> buf;
    int iarr0;
    std::string_view name;
  };
  // Each first array number skips the blocks before it whether or not their kind is wanted: with
  // NNOD 10 and NSTEPD 100 the force steps start at array 126, even when IDISP is 0.
  const Kind kinds[] = {
      {IDISP, NNOD, NSTEPD, NDOF, DISBUF, 15, "displacements"},
      {IFORC, NELF, NSTEPF, NVAL, FORBUF, 15 + NNOD + NSTEPD, "forces"},
      {ICURV, NELC, NSTEPC, NCV, CURBUF, 15 + NNOD + NSTEPD + NELF + NSTEPF, "curvatures"},
  };
  for (const Kind& k : kinds) {
    if (k.flag < 1) continue;
    DYNTRA(IUNIT, KEYDYN, MPFDYN, k.nitem, k.nstep, WORK, LWORK, k.buf, k.nv, k.iarr0, IRUNCO,
           k.name, unit, IERR);
    if (IERR != 0) {
      ERRRTN("TRANTS", 1000, unit, IERR);
      return;
    }
  }
}

}  // namespace tendra
