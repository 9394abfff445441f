/*
 * Brings a precomputed irregular sea into the time loop. INIIRR checks the file against its
 * control data, books the work arrays and fills them, with KINTAB preparing the node weights and
 * INIMOT the motion splines. In the steps IRRWAV keeps two blocks of wave kinematics in memory,
 * interpolates them in time and lets KINNOD spread them to the nodes, while IRROFF evaluates the
 * splines through LINACC and prescribes the vessel motions. The reading position in
 * IrregularSeaControl carries over from one IRRWAV call to the next, so the steps must come in
 * order; a restart takes it up again.
 */
#include "dynamic_module/drivers/irregular_sea_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/splines.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "dynamic_module/input/dynamic_input.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr int kIrrKeypar = 15, kIrrIinp = 101, kIrrRinp = 102, kIrrIgrp = 103, kIrrRgrp = 104,
              kIrrIpdyn = 132;
// Positions, counted from 1, in the pointer arrays 103 and 104, whose entries give the first word
// of a group in the input arrays 101 and 102.
constexpr int kIrrResponseGroup = 9, kIrrTimeGroup = 12;

// Index arithmetic is done signed, and in 64 bits where products may grow large. A negative value
// turns into a huge index here, so ranges are tested before it is used.
std::size_t irs(std::int64_t k) {
  return static_cast<std::size_t>(k);
}

// First record and stored length of array n of the file-pointer table; 0, 0
// outside the table.
std::pair<int, int> irr_table_entry(std::span<const std::int32_t> mpf, int n) {
  if (n < 1 || irs(2 * std::int64_t{n}) > mpf.size()) return {0, 0};
  // Two words per array, arrays counted from 1: array 3 has its first record in word 4 and its
  // length in word 5, counted from 0.
  return {mpf[irs(2 * n - 2)], mpf[irs(2 * n - 1)]};
}

// The array is on the file with exactly `length` elements.
bool irr_stored_as(std::span<const std::int32_t> mpf, int n, std::int64_t length) {
  const auto [first, stored] = irr_table_entry(mpf, n);
  return first >= 1 && stored == length;
}

// Samples held by kinematics block b (from 0) of a series of NT samples in
// blocks of LB.
int irr_block_samples(int NT, int LB, int b) {
  // The last block may be short: 100 samples in blocks of 30 give block 3 min(30, 100 - 90) = 10
  // samples.
  return std::min(LB, NT - b * LB);
}

// The line of a four-point table that gives its value at abscissa t, as
// LININT takes it: through points a and b (from 0), the end segments
// extrapolated, with t - X(a) and X(b) - X(a).
struct IrrSegment {
  int a, b;
  float offset, width;
};

IrrSegment irr_segment(std::span<const float, 4> X, float t) {
  if (t < X[0]) return {0, 1, t - X[0], X[1] - X[0]};
  // Here the line runs backwards from the last point, so width is negative and the signs cancel:
  // at abscissae 0 to 3 and t = 3.5, offset is 0.5 and width -1, which gives y3 + 0.5 (y3 - y2).
  if (t >= X[3]) return {3, 2, t - X[3], X[2] - X[3]};
  // Looks for the first point strictly above t, so that a t lying on an inner point starts the
  // segment to its right with offset 0.
  int h = 1;
  while (h < 3 && !(X[static_cast<std::size_t>(h)] > t)) ++h;
  return {h - 1, h, t - X[static_cast<std::size_t>(h - 1)],
          X[static_cast<std::size_t>(h)] - X[static_cast<std::size_t>(h - 1)]};
}

// Damage of the irregular-sea file, reported as that file's
// (file_damage_report) whichever phase finds it.
void irr_file_damage(int unit, std::string_view what) {
  const std::string name = dynamic_run_file_name(6);
  // The watch needs a file name; the report is made with or without one.
  if (!name.empty()) file_damage_watch(name);
  file_damage_report(unit, what);
}

// The values of array n as read from the file: none that is not a number,
// and, for a kinematics block of a sea with waves, not all of them zero
// (the series of a sea state hold no block of a still sea). Otherwise the
// damage is reported on `unit` and false returned.
bool irr_values_fit(std::span<const float> values, int n, bool waves, int unit) {
  const auto bad = std::ranges::find_if(values, [](float v) { return !std::isfinite(v); });
  if (bad != values.end()) {
    irr_file_damage(unit, "VALUE " + std::to_string(bad - values.begin() + 1) + " OF ARRAY " +
                              std::to_string(n) + " IS NOT A NUMBER");
    return false;
  }
  // One value different from zero is enough to pass, so a block with still points among moving
  // ones is accepted.
  if (waves && !values.empty() && std::ranges::all_of(values, [](float v) { return v == 0.0F; })) {
    irr_file_damage(unit, "ARRAY " + std::to_string(n) + " OF " + std::to_string(values.size()) +
                              " KINEMATICS VALUES HOLDS ONLY ZEROS");
    return false;
  }
  return true;
}

// The arguments that the steps of INIIRR share. IERR is a reference, so a failure noted here is at
// once the caller's status, and the false that the methods return lets calls be chained with &&
// and ||.
struct IrrSetup {
  std::span<std::int32_t> IWA;
  int unit;
  int& IERR;

  bool fail(int status, int label) {
    IERR = status;
    ERRRTN("INIIRR", label, unit, IERR);
    return false;
  }
  // A file that does not match its own control data: nothing of it is used.
  bool damaged(int label, std::string_view what) {
    irr_file_damage(unit, what);
    fail(-1, label);
    unit_write(
        unit,
        Line().A(" IRREGULAR-SEA FILE IFNIRR DOES NOT MATCH ITS CONTROL DATA: ").A(what).str());
    return false;
  }
  bool define(int n, std::int64_t nel, int nwpe, int label) {
    // Tested while the count is still 64 bits wide: the cast to int below would otherwise cut a
    // large buffer size to a wrong small one.
    if (nel > std::int64_t{0x7fffffff} / 2) return fail(-1, label);
    int pos = 0;
    int ierr = 0;
    DEFAL1(IWA, n, static_cast<int>(nel), nwpe, pos, label, ierr);
    // A positive status of DEFAL1 changes sign, so that a failed booking leaves INIIRR with a
    // negative IERR: 4 becomes -4.
    if (ierr != 0) return fail(ierr > 0 ? -ierr : ierr, label);
    return true;
  }
};

}  // namespace

// The caller sets C.nves beforehand; the other members used are filled here, first from the input
// arrays and then from the file's control array. After a failure C may be filled in part, so IERR
// has to be looked at before C is used.
void INIIRR(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFIRR,
            IrregularSeaControl& C, int NKIN, std::span<const double> COORD, int unit, int& IERR) {
  IERR = 0;
  IrrSetup s{IWA, unit, IERR};
  const ArrayViews a(IWA);
  const int file = INSPAR(23);
  const int wpi = INSPAR(5), wpr = INSPAR(6), wpd = INSPAR(7);
  if (!a.fetch({kIrrKeypar, kIrrIinp, kIrrRinp, kIrrIgrp, kIrrRgrp}, 1000))
    return (void)s.fail(-1, 1000);
  // A KEYPAR of fewer than 71 words counts as a run without coupled bodies.
  const int nsbody = a.ints(kIrrKeypar).size() > 70 ? a.ints(kIrrKeypar)[70] : 0;
  const int gi = a.ints(kIrrIgrp)[kIrrResponseGroup - 1];
  const int gr = a.ints(kIrrRgrp)[kIrrResponseGroup - 1];
  const int tr = a.ints(kIrrRgrp)[kIrrTimeGroup - 1];
  const std::span<std::int32_t> iinp = a.ints(kIrrIinp);
  const std::span<float> rinp = a.reals(kIrrRinp);
  // gi, gr and tr count from 1, so iinp[gi] is the second word of its group. The test keeps the
  // words read below, and the scale position gr + 3, inside the arrays.
  if (gi < 1 || gr < 1 || tr < 1 || irs(gi + 6) > iinp.size() || irs(gr + 3) > rinp.size() ||
      irs(tr) > rinp.size()) {
    return (void)s.fail(-1, 1000);
  }
  C.irwav = iinp[irs(gi)];
  C.irmot = iinp[irs(gi + 1)];
  const int irlfm = iinp[irs(gi + 2)];
  // A vessel that only drifts slowly moves by its total motions as one with
  // wave-frequency motions does: the sea's preparation gave it nil
  // wave-frequency series, so the slow motion's code stands for both.
  if (C.irmot == 0) C.irmot = irlfm;
  C.k0 = iinp[irs(gi + 4)];
  const float dt = rinp[irs(gr)];
  const float dts = rinp[irs(tr - 1)];
  C.scale_position = gr + 3;

  // The ratio of the single-precision input values, so that 0.25 over 0.1
  // is the 2.5 it was meant to be and goes to 3.
  const double ratio = dt != 0.0F ? std::round(static_cast<double>(dts / dt)) : 0.0;
  // Written as negated comparisons so that a ratio or increment that is not a number is refused
  // too. An increment of 0.04 with a step of 0.1 rounds to ratio 0 and ends here.
  if (!(ratio >= 1.0) || !(dts > 0.0F)) {
    // A series increment below half the step has no whole ratio to it.
    s.fail(-1, 1000);
    unit_write(unit, Line()
                         .A(" SERIES INCREMENT")
                         .G(dts, 14, 6)
                         .A(" AND TIME STEP")
                         .G(dt, 14, 6)
                         .A(" GIVE NO WHOLE STEP RATIO")
                         .str());
    return;
  }
  C.r = ratio;
  // The step is adjusted to the series, not the series to the step: an increment of 0.25 with
  // ratio 3 gives steps of 0.08333 in place of the 0.1 of the input. IRRWAV and IRROFF rely on
  // this whole ratio to find their samples.
  C.dt = static_cast<double>(dts) / ratio;
  // Word 31 of IPDYN takes the motion code after the slow-motion replacement above; a shorter or
  // absent IPDYN is passed over without an error.
  if (a.fetch({kIrrIpdyn}, 1000) && a.ints(kIrrIpdyn).size() >= 31) a.ints(kIrrIpdyn)[30] = C.irmot;
  // No block has been read and no four-sample table filled yet; IRRWAV reads its first two blocks
  // at step 1.
  C.block_counter = 0;
  C.last_filled = 0;
  C.iwave = C.irwav > 0 ? 2 : 0;

  // Without waves and vessel motions nothing of the sea reaches the run: no
  // irregular-sea file was written for it, and none is read.
  if (nsbody == 0 && C.irwav == 0 && C.irmot == 0) {
    C.nt = 0;
    C.npts = 0;
    C.lb = 0;
    C.icosim = 0;
    C.values = 0;
    // Both arrays are booked at a nominal size although there is no sea. The && leaves the second
    // out if the first fails, and IERR then holds the status.
    C.block = 15 * C.nves + 5;
    (void)(s.define(kIrrPointCoords, 1, wpd, 1003) &&
           s.define(kIrrNodeTableRead, 4 * std::int64_t{std::max(NKIN, 1)}, wpi, 1003));
    return;
  }
  // With wave and motion codes below 2 and no coupled bodies the control array is loaded from the
  // file here. In the other cases it must already stand in the work array, and the fetch below
  // merely finds it.
  if (nsbody == 0 && C.irwav < 2 && C.irmot < 2) {
    const auto [first, stored] = irr_table_entry(MPFIRR, irr_control_slot());
    if (first < 1 || stored < kIpKinPointsCopy) return (void)s.damaged(1001, "CONTROL ARRAY");
    if (!s.define(kWaIpirr, stored, wpi, 1001)) return;
    GETIAR(file, MPFIRR, a.ints(kWaIpirr), irr_control_slot(), unit, IERR);
    if (IERR != 0) return (void)s.fail(IERR, 1001);
    const auto [f4, s4] = irr_table_entry(MPFIRR, irr_wind_sea_slot());
    if (f4 < 1 || s4 < 0) return (void)s.damaged(1001, "FOURIER COMPONENTS");
    // Room for the swell's components too, which follow the wind sea's
    // when the visualisation storage copies them in.
    const auto [f5, s5] = irr_table_entry(MPFIRR, irr_swell_slot());
    // A swell that is not on the file, or has a negative length, adds no room.
    const int words = s4 + (f5 >= 1 ? std::max(s5, 0) : 0);
    std::array<std::int32_t, 1> msg{unit};
    int pos = 0;
    int st = 0;
    // Two words go into one DP element, rounded up: 9 wind-sea and 6 swell words are 15 and take 8
    // elements. At least one element is booked even for none.
    ARBOOK(IWA, "FOUCOM", pos, std::max((words + 1) / 2, 1), "SKIP", "DP", msg, st);
    if (st != 0) return (void)s.fail(st < 0 ? st : -1, 1001);
  } else if (!a.fetch({kWaIpirr}, 1001)) {
    return (void)s.fail(-1, 1001);
  }
  const std::span<std::int32_t> ipirr = a.ints(kWaIpirr);
  if (ipirr.size() < irs(kIpIcosim)) return (void)s.damaged(1002, "CONTROL ARRAY");
  const int nves_file = ipirr[kIpVessels - 1];
  C.nt = ipirr[kIpNwf - 1];
  C.npts = ipirr[kIpKinPoints - 1];
  C.lb = ipirr[kIpNarays - 1];
  C.icosim = ipirr[kIpIcosim - 1];
  // The vessel count matters for the motions, as the buffers are sized and the records numbered by
  // it. A run without vessel motions takes the count of the file instead, since the slots of the
  // kinematics arrays are found from it.
  if (C.irmot >= 1 && nves_file != C.nves) {
    s.fail(-3, 1002);
    unit_write(unit,
               Line().A(" INCONSISTENCY BETWEEN NO OF VESSELS ON FILE  =").I(nves_file, 5).str());
    unit_write(unit,
               Line().A(" AND NO OF VESSELS GIVEN FOR THIS RUN (INPUT) =").I(C.nves, 5).str());
    unit_write(unit, " RERUN WITH CONSISTENT VESSEL INPUT");
    return;
  }
  if (C.irmot <= 0) C.nves = nves_file;
  // The sizes below size every buffer and every read: a foreign or damaged
  // file must not get that far.
  if (nves_file < 0 || nves_file > kIrrMaxVessels)
    return (void)s.damaged(1002, "NUMBER OF VESSELS");
  if (C.nt < 1) return (void)s.damaged(1002, "NUMBER OF SAMPLES");
  if (C.npts < 0) return (void)s.damaged(1002, "NUMBER OF KINEMATICS POINTS");
  // IRRWAV copies four samples from place p of the first half on. At p = LB they reach the third
  // sample of the second half, so a block must hold at least three; with LB = 3 the last row read
  // is row 5 of rows 0 to 5.
  if (C.irwav != 0 && (C.lb < 3 || C.npts < 1))
    return (void)s.damaged(1002, "KINEMATICS BLOCK LENGTH");
  // The start sample has to lie in the series: the first block to read is found from it, and
  // IRROFF refuses one outside.
  if (C.k0 < 1 || C.k0 > C.nt) return (void)s.damaged(1002, "START SAMPLE");
  const int nves = C.nves;
  // Seven values per point, in the order KINNOD takes them apart: elevation, three velocities,
  // three accelerations.
  C.values = 7 * C.npts;
  C.block = 15 * nves + 5;
  // Room for at least one point and one node, so that the arrays exist also for a sea without
  // kinematics points or a model without such nodes.
  if (!s.define(kIrrPointCoords, 3 * std::max(C.npts, 1), wpd, 1003) ||
      !s.define(kIrrNodeTableRead, 4 * std::int64_t{std::max(NKIN, 1)}, wpi, 1003)) {
    return;
  }
  if (C.irwav != 0) {
    if (!irr_stored_as(MPFIRR, irr_kin_coordinates_slot(nves), 3 * std::int64_t{C.npts}))
      return (void)s.damaged(1004, "KINEMATICS POINTS");
    if (!irr_stored_as(MPFIRR, irr_kin_node_table_slot(nves), 4 * std::int64_t{NKIN}))
      return (void)s.damaged(1004, "KINEMATICS NODE TABLE");
    // Rounded up to whole blocks: 100 samples in blocks of 30 give 99 / 30 + 1 = 4. The lengths of
    // all of them are checked before the time loop, so a cut file is found here and not in the
    // middle of a run.
    const int nblocks = (C.nt - 1) / C.lb + 1;
    for (int b = 0; b < nblocks; ++b) {
      if (!irr_stored_as(MPFIRR, irr_kin_block_slot(nves, b),
                         std::int64_t{C.values} * irr_block_samples(C.nt, C.lb, b)))
        return (void)s.damaged(1004, "KINEMATICS BLOCK");
    }
    // KINTAB reads three coordinates for each kinematics node without a test of its own.
    if (COORD.size() < 3 * irs(NKIN)) return (void)s.fail(-1, 1004);
    GETDAR(file, MPFIRR, a.dbls(kIrrPointCoords), irr_kin_coordinates_slot(nves), 2, unit, IERR);
    if (IERR == 0)
      GETIAR(file, MPFIRR, a.ints(kIrrNodeTableRead), irr_kin_node_table_slot(nves), unit, IERR);
    if (IERR != 0) return (void)s.fail(IERR, 1004);
    // Reading starts with the block that holds the start sample: sample 45 in blocks of 30 gives
    // 44 / 30 = 1, the second block.
    C.block = irr_kin_block_slot(nves, (C.k0 - 1) / C.lb);
    // The two-block buffer holds 2 LB samples of all values and the table four samples of each
    // value; IRRWAV fills them during the run. The weights and the node table are filled at once
    // by KINTAB, which needs the coordinates and the table read above.
    if (!s.define(kIrrPointValues, C.values, wpr, 1005) ||
        !s.define(kIrrTwoBlocks, std::int64_t{C.values} * 2 * C.lb, wpr, 1005) ||
        !s.define(kIrrFourSamples, std::int64_t{C.values} * 4, wpr, 1005) ||
        !s.define(kIrrNodeWeights, std::max(NKIN, 1), wpr, 1005) ||
        !s.define(kIrrNodeTable, 4 * std::int64_t{std::max(NKIN, 1)}, wpi, 1005)) {
      return;
    }
    KINTAB(a.ints(kIrrNodeTableRead), COORD, a.reals(kIrrNodeWeights), a.ints(kIrrNodeTable),
           C.npts, NKIN, a.dbls(kIrrPointCoords));
  }
  if (C.irmot != 0) {
    // Each vessel's series has four extra places before and four after its samples, which INIMOT
    // fills for the splines.
    const std::int64_t len = std::int64_t{nves} * (C.nt + 8);
    for (int k = 0; k < 6; ++k)
      if (!s.define(kIrrMotionFirst + k, std::max<std::int64_t>(len, 1), wpr, 1006)) return;
    const bool rates = C.irmot >= 1 || irlfm >= 1;
    // Without splines the array is still booked, with a single element, so that it can be fetched
    // like the others.
    if (!s.define(kIrrSplineRates, rates ? 15 * std::max<std::int64_t>(len, 1) : 1, wpr, 1006))
      return;
    std::ranges::fill(a.reals(kIrrSplineRates), 0.0F);
    // Record per buffer: wave-frequency DOF (W + 1 + DOF) or, for x, y and
    // the rotation about z with low-frequency motion, the total motion.
    for (int iv = 1; iv <= nves; ++iv) {
      for (int k = 0; k < 6; ++k) {
        const bool horizontal = k == 0 || k == 1 || k == 5;
        if (!horizontal && C.irmot < 1) continue;
        // The total-motion records count x, y and the rotation about z as 1, 2 and 3, so k = 0, 1
        // and 5 become 1, 2 and 3. The wave-frequency records count all six directions, k + 1.
        const int slot = horizontal && irlfm != 0
                             ? irr_total_motion_slot(nves, iv, k == 5 ? 3 : k + 1)
                             : irr_wf_motion_slot(iv, k + 1);
        if (!irr_stored_as(MPFIRR, slot, C.nt)) return (void)s.damaged(1007, "MOTION SERIES");
        // Skips the earlier vessels and the four leading places: with 100 samples the second
        // vessel's series starts at index 108 + 4 = 112.
        const std::span<float> part =
            a.reals(kIrrMotionFirst + k)
                .subspan(irs(std::int64_t{iv - 1} * (C.nt + 8) + 4), irs(C.nt));
        GETRAR(file, MPFIRR, part, slot, 1, unit, IERR);
        if (IERR != 0) return (void)s.fail(IERR, 1007);
        // Zeros are accepted here, unlike in the kinematics blocks, because a vessel may have a
        // nil series in some direction.
        if (!irr_values_fit(part, slot, false, unit)) return (void)s.fail(-1, 1007);
      }
    }
    if (rates) {
      std::array<std::span<float>, 6> buffers;
      for (int k = 0; k < 6; ++k) buffers[irs(k)] = a.reals(kIrrMotionFirst + k);
      INIMOT(nves, C.nt, C.k0, C.irmot, irlfm, buffers, a.reals(kIrrSplineRates), unit, IERR);
      if (IERR != 0) return (void)s.fail(IERR, 1008);
    }
  }
}

// The control of a restarted run, taken from the values kept by the earlier one; DT and K0 come
// from the caller. With the block, its counter and the last filled place restored, IRRWAV goes on
// where it stopped. The numbers alone are restored here, not the buffered samples.
IrregularSeaControl restart_irregular_control(const RestartRun& run, double DT, int K0) {
  IrregularSeaControl c;
  c.irwav = run.IRWAV;
  c.irmot = run.IRMOT;
  c.r = run.Rw;
  c.dt = DT;
  c.icosim = run.IPIRR19;
  c.iwave = run.wave_flag;
  c.nt = run.NT;
  c.npts = run.NPTS;
  c.lb = run.LB;
  c.values = run.NVAL;
  c.k0 = K0;
  c.scale_position = run.scale_first;
  c.nves = run.NVES;
  c.block = run.block_array;
  c.block_counter = run.block_counter;
  c.last_filled = run.last_filled;
  return c;
}

// Stores what IRRWAV needs to read on after a restart in words 28 to 30 of IPDYN. Nothing is
// written for a run without waves or an IPDYN too short for the words.
void keep_irregular_reading_position(const IrregularSeaControl& C, std::span<std::int32_t> IPDYN) {
  if (C.irwav == 0 || IPDYN.size() < 30) return;
  IPDYN[27] = C.block;
  IPDYN[28] = C.block_counter;
  IPDYN[29] = C.last_filled;
}

// The same set-up with the control handed out in separate arguments. NVES goes in and comes back,
// the others of the control are results. They are copied after a failure as well and may then be
// incomplete, so IERR comes first.
void INIIRR(std::span<std::int32_t> IWA, std::span<std::int32_t> MPFIRR, int& IRWAV, int& IRMOT,
            double& R, double& DT, int& IWAVE, int& NT, int& NPTS, int& LB, int& K0, int& NVES,
            int NKIN, std::span<const double> COORD, std::span<const std::int32_t> /*IPTAB*/,
            int unit, int& IERR) {
  IrregularSeaControl c;
  c.nves = NVES;
  INIIRR(IWA, std::span<const std::int32_t>(MPFIRR), c, NKIN, COORD, unit, IERR);
  IRWAV = c.irwav;
  IRMOT = c.irmot;
  R = c.r;
  DT = c.dt;
  IWAVE = c.iwave;
  NT = c.nt;
  NPTS = c.npts;
  LB = c.lb;
  K0 = c.k0;
  NVES = c.nves;
}

// Completes the motion series that INIIRR has read into places 4 to NT + 3 of each vessel's part,
// then computes a spline for each vessel and direction. The padding must come before the splines,
// which run over all NT + 8 places.
void INIMOT(int NVES, int NT, int K0, int IRMOT, int IRLFM, std::span<std::span<float>, 6> BUFFERS,
            std::span<float> RATES, int unit, int& IERR) {
  IERR = 0;
  if (NVES > kIrrMaxVessels) {
    IERR = -2;
    ERRRTN("INIMOT", 100, unit, IERR);
    unit_write(unit, Line().A("Number of vessels specified:         NVES   = ").I(NVES, 5).str());
    unit_write(
        unit,
        Line().A("exceeds allowable number of vessels: MXNVES = ").I(kIrrMaxVessels, 5).str());
    return;
  }
  const int len = NT + 8;
  const bool from_file = IRMOT == 3 || IRLFM == 3;
  for (int iv = 1; iv <= NVES; ++iv) {
    for (std::span<float> b : BUFFERS) {
      const std::span<float> v = b.subspan(irs(std::int64_t{iv - 1} * len), irs(len));
      for (int j = 0; j < 4; ++j) {
        // A series of code 3 keeps its first and last value beyond its ends; the others are taken
        // as periodic. With NT = 100 places 0 to 3 then repeat places 100 to 103, and places 104
        // to 107 repeat 4 to 7.
        v[irs(j)] = from_file ? v[4] : v[irs(NT + j)];
        v[irs(NT + 4 + j)] = from_file ? v[irs(NT + 3)] : v[irs(4 + j)];
      }
    }
  }
  // The head of RATES holds the abscissae in sample intervals, with zero at the start sample:
  // sample K0 lies at index K0 + 3, which gives -3 - K0 + K0 + 3 = 0.
  for (int j = 0; j < len; ++j) RATES[irs(j)] = static_cast<float>(-3 - K0 + j);
  for (int iv = 1; iv <= NVES; ++iv) {
    for (int dof = 1; dof <= 6; ++dof) {
      const std::span<float> b = BUFFERS[irs(dof - 1)];
      const std::span<const float> v = b.subspan(irs(std::int64_t{iv - 1} * len), irs(len));
      // Two lengths per vessel and direction: LINACC reads the first rates from the first and the
      // second rates from the second.
      const std::span<float> w = RATES.subspan(irs(irr_rate_offset(NT, iv, dof)), irs(2 * len));
      int st = 0;
      SPLIN3A(len, len, 1.0F, v, w, 0.0F, 0.0F, unit, st);
      if (st != 0) {
        IERR = -1;
        ERRRTN("INIMOT", 200, unit, IERR);
        unit_write(unit, Line().A("Vessel number ").I(iv, 5).str());
        unit_write(unit, Line().A("Dof number    ").I(dof, 5).str());
        return;
      }
    }
  }
}

// Turns the node table round and gives each node the weight of its second kinematics point, which
// KINNOD applies in the steps. Nodes tied to one point keep weight 0 and so take that point's
// values unchanged.
void KINTAB(std::span<const std::int32_t> TABIN, std::span<const double> COORD,
            std::span<float> WEIGHTS, std::span<std::int32_t> TABOUT, int NPTS, int NKIN,
            std::span<const double> XKP) {
  std::fill_n(WEIGHTS.begin(), NKIN, 0.0F);
  // The stored table runs field by field, the new one node by node: with 5 nodes, field 1 of node
  // 2 (both from 0) moves from index 1 * 5 + 2 = 7 to 4 * 2 + 1 = 9.
  for (int i = 0; i < NKIN; ++i)
    for (int f = 0; f < 4; ++f)
      TABOUT[irs(4 * std::int64_t{i} + f)] = TABIN[irs(std::int64_t{f} * NKIN + i)];
  // Coordinate c of point p, with p from 1; the points are stored as all x, then all y, then all
  // z.
  const auto point = [&](int p, int c) { return XKP[irs(std::int64_t{c} * NPTS + p - 1)]; };
  for (int i = 0; i < NKIN; ++i) {
    const int p1 = TABOUT[irs(4 * i)];
    const int p2 = TABOUT[irs(4 * i + 1)];
    if (p1 == p2 || p1 < 1 || p2 < 1 || p1 > NPTS || p2 > NPTS) continue;
    double dx = 0.0;
    double dp = 0.0;
    for (int c = 0; c < 3; ++c) {
      const double x = COORD[irs(3 * std::int64_t{i} + c)] - point(p1, c);
      const double d = point(p2, c) - point(p1, c);
      dx += x * x;
      dp += d * d;
    }
    // The node's distance from the first point over the distance between the points: 2 from the
    // first of two points 8 apart gives 0.25. Two points at the same place leave the weight 0 and
    // avoid a division by zero.
    if (dp > 0.0) WEIGHTS[irs(i)] = static_cast<float>(std::sqrt(dx) / std::sqrt(dp));
  }
}

// Interpolates the wave kinematics to the present step. The file is read when the run enters a new
// block, the four-sample table is refilled when it reaches a new sample, and the steps between
// reuse both. TABLE, BLOCKS and C must therefore be kept unchanged between calls.
void IRRWAV(std::span<float> VALUES, std::span<float> BLOCKS, std::span<double> WAVVEL,
            std::span<double> WAVACC, std::span<double> ELEV, std::span<const float> WEIGHTS,
            std::span<const std::int32_t> NODTAB, std::span<float> TABLE,
            std::span<const std::int32_t> MPFIRR, IrregularSeaControl& C, int N,
            std::span<const double> CONSTC, int ISTEP, double RD, int NOREAD, int NKIN, int unit,
            int& IERR) {
  IERR = 0;
  const int file = INSPAR(23);
  const int lb = C.lb;
  const int nv = C.values;
  // The first sample of the four-sample table, counted from 1. With K0 = 5, RD = 3 and N = 7 it is
  // 5 + 2 - 1 = 6, at abscissa 1, so an abscissa of 7 / 3 falls between the second and third of
  // the table's points.
  const int i = std::max(1, C.k0 + static_cast<int>(std::floor(N / RD)) - 1);
  int p = i % lb;
  if (p == 0) p = lb;
  // Several steps in a row have p = 1 when RD is above 1. The counter is 1 at the first of them
  // alone, so that the blocks are read once per passage.
  C.block_counter = p == 1 ? C.block_counter + 1 : 0;
  const int first = irr_kin_block_slot(C.nves, 0);
  const int last = irr_kin_block_slot(C.nves, (C.nt - 1) / lb);
  // A block must be the one the series places there, whole: the buffer half
  // holds LB samples and the four-sample copy reads past the first half.
  const auto block_ok = [&](int n) {
    return n >= first && n <= last &&
           irr_stored_as(MPFIRR, n, std::int64_t{nv} * irr_block_samples(C.nt, lb, n - first)) &&
           nv >= 7;
  };
  const auto empty_block = [&](int label) {
    IERR = -2;
    ERRRTN("IRRWAV", label, unit, IERR);
    unit_write(unit, " EMPTY KINEMATICS ARRAY ON FILE IFNIRR -");
    unit_write(unit, Line().A(" REQUESTED ARRAY NUMBER      : ").I(C.block, 8).str());
    unit_write(unit, Line().A(" AT INTEGRATION TIME STEP NO : ").I(N, 8).str());
  };
  const std::size_t half = irs(std::int64_t{nv} * lb);
  if ((C.block_counter == 1 || N == 1) && NOREAD != 1) {
    // Forces the table below to be filled again from the new blocks, since p starts anew at 1.
    C.last_filled = 0;
    if (!block_ok(C.block)) return empty_block(1010);
    GETRAR(file, MPFIRR, BLOCKS.first(half), C.block, 1, unit, IERR);
    if (IERR == 0 && !irr_values_fit(BLOCKS.first(half), C.block, true, unit)) IERR = -2;
    if (IERR != 0) {
      ERRRTN("IRRWAV", 1010, unit, IERR);
      return;
    }
    // Moves on before the second half is read, so the next passage loads into the first half the
    // block that now goes into the second. After the last block the series starts again with its
    // first.
    C.block = C.block == last ? first : C.block + 1;
    if (!block_ok(C.block)) return empty_block(1020);
    GETRAR(file, MPFIRR, BLOCKS.subspan(half, half), C.block, 1, unit, IERR);
    if (IERR == 0 && !irr_values_fit(BLOCKS.subspan(half, half), C.block, true, unit)) IERR = -2;
    if (IERR != 0) {
      ERRRTN("IRRWAV", 1020, unit, IERR);
      return;
    }
  }
  const float x0 = static_cast<float>(i - C.k0);
  const std::array<float, 4> xs = {x0, x0 + 1.0F, x0 + 2.0F, x0 + 3.0F};
  const std::array<float, 1> xe = {static_cast<float>((ISTEP - 1 + CONSTC[22]) / RD)};
  // Within a block p grows, so a p not above the last one filled is still in the table. Near the
  // block's end the rows run over into the second half: p = 30 with LB = 30 takes rows 29 to 32,
  // counted from 0.
  if (p > C.last_filled) {
    for (int v = 0; v < nv; ++v)
      for (int j = 0; j < 4; ++j)
        TABLE[irs(4 * std::int64_t{v} + j)] = BLOCKS[irs(std::int64_t{p - 1 + j} * nv + v)];
  }
  // The values share their abscissae: the segment of the step's abscissa is
  // found once, and each value is interpolated on it as LININT does.
  const IrrSegment seg = irr_segment(xs, xe[0]);
  const float* table = TABLE.data();
  float* out = VALUES.data();
  for (std::int64_t v = 0; v < nv; ++v) {
    const float ya = table[4 * v + seg.a];
    const float yb = table[4 * v + seg.b];
    out[v] = ya + seg.offset * (yb - ya) / seg.width;
  }
  C.last_filled = p;
  KINNOD(NKIN, C.npts, NODTAB, ELEV, WAVVEL, WAVACC, VALUES, WEIGHTS);
}

// Interpolates the seven values of each node between its two points. A node without a valid first
// point gets zeros, and one without a valid second point takes the first point's values: the
// difference v2 - v1 is then zero whatever the weight.
void KINNOD(int NKIN, int NPTS, std::span<const std::int32_t> NODTAB, std::span<double> ELEV,
            std::span<double> WAVVEL, std::span<double> WAVACC, std::span<const float> VALUES,
            std::span<const float> WEIGHTS) {
  for (int n = 0; n < NKIN; ++n) {
    const int p1 = NODTAB[irs(4 * n)];
    const int p2 = NODTAB[irs(4 * n + 1)];
    std::array<double, 7> out{};
    if (p1 >= 1 && p1 <= NPTS) {
      const int q = p2 >= 1 && p2 <= NPTS ? p2 : p1;
      const double w = WEIGHTS[irs(n)];
      for (int c = 0; c < 7; ++c) {
        const double v1 = VALUES[irs(7 * (p1 - 1) + c)];
        const double v2 = VALUES[irs(7 * (q - 1) + c)];
        // Values 2.0 and 4.0 with weight 0.25 give 2.5.
        out[irs(c)] = v1 + w * (v2 - v1);
      }
    }
    ELEV[irs(n)] = out[0];
    for (int c = 0; c < 3; ++c) {
      WAVVEL[irs(3 * n + c)] = out[irs(1 + c)];
      WAVACC[irs(3 * n + c)] = out[irs(4 + c)];
    }
  }
}

namespace {

// The start-up ramp of type 4 over NSTART steps of DT at step ISTEP and its
// first and second time derivatives; (1, 0, 0) from step NSTART on.
std::array<double, 3> irr_ramp_rates(int NSTART, int ISTEP, double DT) {
  if (ISTEP >= NSTART || NSTART <= 0) return {1.0, 0.0, 0.0};
  // Without a step length there is no time to differentiate by; the ramp value is kept and its
  // rates are nil.
  if (DT <= 0.0) return {RAMPFA(NSTART, ISTEP, 4), 0.0, 0.0};
  const double d = static_cast<double>(ISTEP) / NSTART, T = NSTART * DT;
  const double d2 = d * d, d3 = d2 * d;
  // The rates are taken by d and divided by the ramp's duration T, once or twice. Halfway with T =
  // 10 they are 1.875 / 10 = 0.1875 and -3.75 / 100 = -0.0375. Both vanish at d = 1, so the ramp
  // joins the constant 1 without a jump.
  return {RAMPFA(NSTART, ISTEP, 4), (60.0 * d2 - 180.0 * d3 + 180.0 * d2 * d2 - 60.0 * d3 * d2) / T,
          (120.0 * d - 540.0 * d2 + 720.0 * d3 - 300.0 * d2 * d2) / (T * T)};
}

// The quintic through two samples h apart, each (value, rate, second rate)
// per unit time, at the fraction u of the way: value, rate, second rate.
std::array<double, 3> irr_quintic(double u, double h, const std::array<double, 3>& s0,
                                  const std::array<double, 3>& s1) {
  const double u2 = u * u, u3 = u2 * u, u4 = u3 * u, u5 = u4 * u;
  // The polynomials are in u, so the rates are first scaled to one interval, by h and h squared;
  // the return divides them out again. At u = 0 and u = 1 the curve meets value, rate and second
  // rate of the two samples.
  const double V0 = s0[1] * h, A0 = s0[2] * h * h, V1 = s1[1] * h, A1 = s1[2] * h * h;
  const double x = (1 - 10 * u3 + 15 * u4 - 6 * u5) * s0[0] + (u - 6 * u3 + 8 * u4 - 3 * u5) * V0 +
                   0.5 * (u2 - 3 * u3 + 3 * u4 - u5) * A0 + 0.5 * (u3 - 2 * u4 + u5) * A1 +
                   (-4 * u3 + 7 * u4 - 3 * u5) * V1 + (10 * u3 - 15 * u4 + 6 * u5) * s1[0];
  const double dx = 30 * (u4 - 2 * u3 + u2) * (s1[0] - s0[0]) +
                    (1 - 18 * u2 + 32 * u3 - 15 * u4) * V0 +
                    (u - 4.5 * u2 + 6 * u3 - 2.5 * u4) * A0 + (1.5 * u2 - 4 * u3 + 2.5 * u4) * A1 +
                    (-12 * u2 + 28 * u3 - 15 * u4) * V1;
  const double ddx = 60 * (2 * u3 - 3 * u2 + u) * (s1[0] - s0[0]) +
                     (-36 * u + 96 * u2 - 60 * u3) * V0 + (1 - 9 * u + 18 * u2 - 10 * u3) * A0 +
                     (3 * u - 12 * u2 + 10 * u3) * A1 + (-24 * u + 84 * u2 - 60 * u3) * V1;
  return {x, dx / h, ddx / (h * h)};
}

}  // namespace

// Gives each vessel its prescribed motion for the step from the splines of INIMOT. For an imported
// vessel the spline's displacement is replaced by a quintic that also honours the imported rates,
// and its velocity and acceleration go along. Scale factors and the start-up ramp apply to both.
void IRROFF(std::span<const std::span<const float>, 6> BUFFERS, std::span<const float> RATES,
            int NT, int K0, double RD, std::span<const double> CONSTC, VesselMotionModel& model,
            int ISTEP, int NSTART, int ITDMET, std::span<const float> SCALE, int NVES, int unit,
            int& IERR, const ImportedSampleRates* IMPORTED) {
  IERR = 0;
  if (!motion_vessel_count_allowed(NVES, "IRROFF", unit, IERR)) return;
  start_prescribed_step(model);
  const int nves = std::max(NVES, 0);
  const std::int64_t len = std::int64_t{NT} + 8;
  const double whole = std::round(RD);
  // The counts come from the irregular-sea file through INIIRR: buffers
  // that do not hold them are not read.
  bool sized = NT >= 1 && K0 >= 1 && K0 <= NT && whole >= 1.0 &&
               SCALE.size() >= 6 * irs(nves) &&
               (nves == 0 || RATES.size() >= irs(irr_rate_offset(NT, nves, 6) + 2 * len));
  for (const std::span<const float> b : BUFFERS) sized = sized && b.size() >= irs(nves * len);
  if (!sized) {
    IERR = -1;
    ERRRTN("IRROFF", 1000, unit, IERR);
    unit_write(unit, " MOTION BUFFERS DO NOT HOLD THE IRREGULAR-SEA SERIES");
    return;
  }
  const int r = static_cast<int>(whole);
  // Whole series increments passed, moved to the start sample. With r = 3, K0 = 1 and ISTEP = 7
  // this is 2 and place is 7, the third sample, as the samples begin at place 5 counted from 1.
  // The remainder by NT starts the series again after its last sample.
  const int i = ISTEP / r + K0 - 1;
  const int place = i % NT + 5;
  const std::array<double, 1> f = {(ISTEP - 1 - r * (ISTEP / r) + CONSTC[22]) / RD};
  const int j = place + static_cast<int>(f[0]);
  // LINACC passes over a time outside its samples without a status, which would leave a zero
  // displacement here, so the same index j is tested first.
  if (i < 0 || j < 1 || j + 1 > len) {
    IERR = -1;
    ERRRTN("IRROFF", 1010, unit, IERR);
    unit_write(unit, Line().A(" TIME STEP NO ").I(ISTEP, 8).str());
    return;
  }
  const double ramp = ISTEP < NSTART ? RAMPFA(NSTART, ISTEP, 4) : 1.0;
  std::array<double, 6 * kIrrMaxVessels> motions{};
  VesselRates imported_rates;
  const std::array<double, 3> ramped = irr_ramp_rates(NSTART, ISTEP, CONSTC[25]);
  for (int iv = 1; iv <= nves; ++iv) {
    // An import counts for a vessel that is listed and whose rates are all there: 12 numbers per
    // place, six first rates followed by six second rates.
    const bool imported = IMPORTED != nullptr &&
                          std::find(IMPORTED->vessels.begin(), IMPORTED->vessels.end(), iv) !=
                              IMPORTED->vessels.end() &&
                          IMPORTED->rates.size() >= irs(12 * iv * len);
    imported_rates.given[irs(iv - 1)] = imported;
    for (int dof = 1; dof <= 6; ++dof) {
      const std::span<const float> x =
          BUFFERS[irs(dof - 1)].subspan(irs((iv - 1) * len), irs(len));
      const std::span<const float> rates =
          RATES.subspan(irs(irr_rate_offset(NT, iv, dof)), irs(2 * len));
      std::array<double, 1> d{}, v{}, a{};
      LINACC(static_cast<int>(len), 1.0, x, rates, place, 1, f, d, v, a);
      const std::size_t k = irs(6 * (iv - 1) + dof - 1);
      motions[k] = d[0] * SCALE[k] * ramp;
      // A vessel without import keeps the spline's displacement, and its given flag stays false.
      if (!imported) continue;
      // Samples j and j + 1 about the step, one series increment of RD
      // steps apart, with their imported rates.
      const double* r0 = &IMPORTED->rates[irs(12 * ((iv - 1) * len + j - 1))];
      const double* r1 = r0 + 12;
      // The interval between the two samples in time; the imported rates are per unit time and not
      // per sample.
      const double h = RD * CONSTC[25];
      const std::array<double, 3> q =
          irr_quintic(f[0] - std::floor(f[0]), h, {x[irs(j - 1)], r0[dof - 1], r0[6 + dof - 1]},
                      {x[irs(j)], r1[dof - 1], r1[6 + dof - 1]});
      const double qu = q[0] * SCALE[k], qv = q[1] * SCALE[k], qa = q[2] * SCALE[k];
      motions[k] = qu * ramped[0];
      // Product rule: the ramp varies in time itself and adds to the velocity, and to the
      // acceleration below. With displacement 2, velocity 0.5, ramp 0.5 and ramp rate 0.1875 this
      // is 0.25 + 0.375 = 0.625.
      imported_rates.velocity[k] = qv * ramped[0] + qu * ramped[1];
      imported_rates.acceleration[k] = qa * ramped[0] + 2.0 * qv * ramped[1] + qu * ramped[2];
    }
  }
  prescribe_vessel_motions(std::span<const double>(motions.data(), 6 * irs(nves)), ITDMET, CONSTC,
                           model, NVES, "IRROFF", unit, IERR,
                           IMPORTED != nullptr ? &imported_rates : nullptr);
}

// Evaluates displacement, velocity and acceleration between samples with the second rate varying
// linearly from one to the next, as in a cubic spline. RATES holds N first rates and then N second
// rates.
void LINACC(int N, double H, std::span<const float> X, std::span<const float> RATES, int K0, int M,
            std::span<const double> F, std::span<double> D, std::span<double> V,
            std::span<double> A) {
  const std::span<const float> slope = RATES.first(irs(N));
  const std::span<const float> second = RATES.subspan(irs(N), irs(N));
  for (int k = 0; k < M; ++k) {
    const double f = F[irs(k)];
    const int j = K0 + static_cast<int>(f / H);
    // Outputs of a time outside the samples are left as they were, so the caller must preset them.
    if (j < 1 || j + 1 > N) continue;
    const double aj = second[irs(j - 1)];
    const double bj = slope[irs(j - 1)];
    // The change of the second rate per unit of f; the lines below integrate it. With H = 1, f =
    // 0.5, value 1, first rate 2 and second rates 0 and 6, s is 6, the acceleration 3, the
    // velocity 2.75 and the displacement 2.125.
    const double s = (second[irs(j)] - aj) / H;
    A[irs(k)] = aj + s * f;
    V[irs(k)] = bj + aj * f + s * f * f / 2.0;
    D[irs(k)] = X[irs(j - 1)] + bj * f + aj * f * f / 2.0 + s * f * f * f / 6.0;
  }
}

}  // namespace tendra
