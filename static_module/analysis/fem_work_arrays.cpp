/*
 * Prepares the arrays that the nonlinear static step loop works on and updates small parts of them
 * as the steps go on. ALLFEM reads the sizes from the parameter arrays inside IWA and books the
 * named arrays one after the other, stopping at the first failure. The other routines work on the
 * spans they are given and keep no state of their own. What one step leaves for the next lies in
 * those spans: the load magnitudes that NODLOA writes to RLCOMP are the starting values of its
 * later calls in a variation step.
 */
#include "static_module/analysis/fem_work_arrays.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/work_array.h"
#include "fem/nodal_loads.h"
#include "static_module/analysis/load_group_records.h"

namespace tendra {

namespace {

// Static data group of the specified nodal loads.
constexpr int kNodalLoadGroup = 5;

}  // namespace

// ---------------------------------------------------------------------------
void ALLFEM(std::span<std::int32_t> IWA, int LUNPRI, int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> iw(IWA);
  int pos = 0;
  int ierr = 0;
  DMSADR(IWA, 15, pos, 0, ierr);
  int pm = 0;
  DMSADR(IWA, 16, pm, 0, ierr);
  if (ierr != 0) {
    IERR = -1;
    ERRRTN("ALLFEM", 1000, LUNPRI, IERR);
    return;
  }
  // pos and pm are the words of IWA where arrays 15 and 16 begin, counted from 1, so key(1) is the
  // word at pos itself.
  const auto key = [&](int k) { return iw(pos + k - 1); };
  const auto mpar = [&](int k) { return iw(pm + k - 1); };
  const int NNOD = mpar(1), NDOF = mpar(3);
  const int nres = key(69), nnodis = key(7), ncur = key(16);
  const bool curvature = key(52) >= 1;
  // Number of specified nodal loads: first integer of its data group.
  int nloads = 0;
  int pint = 0, pgrp = 0, gerr = 0;
  DMSADR(IWA, 11, pint, 0, gerr);
  DMSADR(IWA, 13, pgrp, 0, gerr);
  // Entry 5 of array 13 is the place in array 11, counted from 1, where the group starts; 0 or
  // less leaves nloads at 0. With pint = 1000 and an entry of 21 the number of loads is read from
  // iw(1020). A failed lookup is not an error here.
  if (gerr == 0 && iw(pgrp + kNodalLoadGroup - 1) > 0) {
    nloads = iw(pint + iw(pgrp + kNodalLoadGroup - 1) - 1);
  }

  // The number serves the STRU choice and the error label below; ARBOOK itself is given the name.
  struct Booking {
    const char* name;
    int number;
    const char* type;
    int count;
  };
  // The counts are all worked out before the first booking, so key and mpar are not read again
  // once IWA starts to change. The std::max floors keep a count positive when the model has none
  // of an item: key(63) = 0 still gives 6 for CNTRES and 1 for LOGCNT.
  const Booking table[] = {
      {"DISINC", 38, "DP", NDOF},
      {"ELRES", 41, "DP", key(12) * nres},
      {"SYLOAD", 44, "DP", NDOF},
      {"SYLINC", 45, "DP", NDOF},
      {"CURNOD", 61, "DP", 3 * NNOD},
      {"CURFOR", 62, "DP", NDOF},
      {"RINT", 63, "DP", NDOF},
      {"RVOL", 64, "DP", NDOF},
      {"TSKEW", 71, "DP", key(41) > 0 ? 9 * NNOD : 9},
      {"RCUINF", 74, "DP", nres},
      {"FLXROT", 75, "DP", std::max(4 * key(10), 4)},
      {"CUVMOD", 77, "SP", std::max(2 * ncur, 1)},
      {"CUDMOD", 78, "SP", std::max(ncur, 1)},
      {"ISTHOR", 79, "IN", 4 * nres},
      {"DREF", 80, "SP", 4 * nres},
      {"DISLAS", 81, "DP", nnodis * NNOD},
      {"TRACON", 86, "DP", 9 * nres},
      {"ICUCOD", 87, "IN", curvature ? 6 * nres : 6},
      {"BRCURV", 88, "DP", curvature ? 12 * nres : 12},
      {"EQCURV", 89, "DP", curvature ? 12 * nres : 12},
      {"CNTRES", 306, "SP", std::max(6 * key(63), 6)},
      {"LOGCNT", 307, "IN", std::max(key(63), 1)},
      {"AELRES", 313, "DP", std::max(12 * key(70), 12)},
      {"TUBRES", 315, "SP", std::max(4 * key(64), 4)},
      {"RQAVO", 333, "DP", NDOF},
      {"SOISTA", 348, "DP", std::max(65 * key(79), 1)},
      // NODLOA keeps the magnitude of every nodal load, the kill-and-choke
      // lines' after the specified ones.
      {"RLCOMP", 349, "SP", std::max(nloads + key(68), 1)},
      {"DPROTY", 356, "DP", 2 * key(19)},
      {"RESIDU", 360, "DP", NDOF},
      {"DISREF", 361, "DP", nnodis * NNOD},
  };
  std::array<std::int32_t, 1> msg = {LUNPRI};
  for (const Booking& b : table) {
    int ipos = 0;
    // Arrays booked before a failure stay booked. The label names the array that failed, for
    // example 1038 for DISINC.
    ARBOOK(IWA, b.name, ipos, b.count, b.number == 71 ? "STRU" : "SKIP", b.type, msg, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("ALLFEM", 1000 + b.number, LUNPRI, IERR);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
void DCEINI(int INOD, std::span<const double, 2> X, double CHLEN, double CHWGT, double CBLEN,
            double CBWGT, double FRIC, double R1, double R2, double R3, double R4, int NP,
            std::span<double> RECORD, int LUNPRI, int& IERR) {
  IERR = 0;
  if (NP < 2) {
    // The lay points are spaced by the chain length over NP - 1.
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, Line().X(7).A("*** Drag chain at node").I(INOD, 6)
                           .A(" needs at least 2 points, number of points:").I(NP, 6).str());
    IERR = -11;
    ERRRTN("DCEINI", 7000, LUNPRI, IERR);
    return;
  }
  const f1view<double> r(RECORD);
  r(1) = CHLEN, r(2) = CBLEN, r(3) = CHWGT, r(4) = CBWGT, r(5) = FRIC;
  r(6) = R1, r(7) = R2, r(8) = R3, r(9) = R4;
  // The half keeps the number of points exact when the word is cut back to an integer.
  r(10) = NP + 0.5;
  // NP points bound NP - 1 equal parts of chain and cable together. A chain of 30 and a cable of
  // 10 with NP = 5 give s = 10 and the lay lengths 0, 10, 20, 30, 40 in words 27 to 31.
  const double s = (CHLEN + CBLEN) / (NP - 1);
  r(11) = s;
  r(12) = INOD;
  r(14) = X[0], r(15) = X[1];
  r(16) = s / 2.0;
  // Three blocks of NP words follow word 16: both coordinates, then the length along the line. All
  // points start at the node's reference position.
  for (int i = 1; i <= NP; ++i) {
    r(16 + i) = X[0];
    r(16 + NP + i) = X[1];
    r(16 + 2 * NP + i) = (i - 1) * s;
  }
}

// ---------------------------------------------------------------------------
void set_pipe_in_pipe_state(std::span<const std::int32_t> ILGCTL, std::span<std::int32_t> IPIP,
                            int NPIP, int MODE) {
  constexpr int kPipeType = 15;
  const int g = load_type_group(ILGCTL, kPipeType);
  int state = 0;
  if (g >= 1) {
    const auto entry = load_group_entry(ILGCTL, g, kPipeType);
    // A group that applies the type but has no entry for it leaves IPIP untouched, in either mode.
    // A type that no group applies gives state 0 instead, and so does an entry without values.
    if (!entry.found) return;
    state = entry.count >= 1 ? ILGCTL[static_cast<std::size_t>(entry.first_value - 1)] : 0;
  }
  if (MODE == 1 && state == 0) return;
  const f1view<std::int32_t> ip(IPIP, 12);
  for (int e = 1; e <= NPIP; ++e) {
    ip(8, e) = state;
    // State 1 also restarts words 9 to 12; another state changes word 8 alone.
    if (state == 1) ip(9, e) = 1, ip(10, e) = ip(11, e) = ip(12, e) = 0;
  }
}

// ---------------------------------------------------------------------------
void prestress_segments(int NSEG, int NIDATS, int NRDATS, int NREDAT,
                        std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA,
                        std::span<double> RAELDA, std::span<const std::int32_t> IASNC, double F,
                        int /*LUNPRI*/, int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> iaseda(IASEDA, NIDATS), iasnc(IASNC);
  const f1view<const float> raseda(RASEDA, NRDATS);
  const f1view<double> raelda(RAELDA, NREDAT);
  for (int s = 1; s <= NSEG; ++s) {
    if (iaseda(24, s) != 1) continue;
    int first = iaseda(2, s), last = iaseda(3, s);
    // A negative IASNC at an end takes that end element out of the share, so the segment length is
    // spread over the elements that remain.
    if (iasnc(first) < 0) ++first;
    if (iasnc(last) < 0) --last;
    // Nothing may be left, as for a single element with a negative IASNC; going on would divide by
    // zero below.
    if (first > last) continue;
    const double r1 = raseda(1, s), r36 = raseda(36, s);
    // The length runs linearly from word 1 at F = 0 to word 36 at F = 1. With 100 and 96, F = 0.5
    // and ten elements, each one gets 98 / 10 = 9.8.
    const double v = (r1 + (r36 - r1) * F) / (last - first + 1);
    // The element's share of the segment length is its nominal length (word
    // 12, from which the pressure and temperature give the stress-free length
    // of word 1); words 2 to 10 hold its transformation and word 13 its
    // temperature.
    for (int e = first; e <= last; ++e) raelda(1, e) = raelda(12, e) = v;
  }
}

// ---------------------------------------------------------------------------
void NODLOA(int IVSTEP, int IFVAR, int ITER, std::span<std::int32_t> ILOAD,
            std::span<float> RLOAD, int NLOAD, std::span<const double> TRACON,
            std::span<const float> FINC, int NEQ, std::span<float> RLCOMP,
            const NodalLoadModel& model, std::span<double> SYLOAD, int LUNPRI, int& IERR) {
  IERR = 0;
  std::fill_n(SYLOAD.begin(), NEQ, 0.0);
  const f1view<float> rload(RLOAD, 5), rlcomp(RLCOMP);
  for (int i = 1; i <= NLOAD; ++i) {
    float p = rload(3, i);
    if (IVSTEP == 1 && IFVAR == 1) {
      // The increment enters once per step, at iteration 0, because the sum is stored in RLCOMP
      // below. With RLCOMP 100 and FINC 5, iteration 0 gives 105 and the later iterations read 105
      // again. A load beyond the end of FINC gets no increment.
      const bool increment = ITER == 0 && FINC.size() >= static_cast<std::size_t>(i);
      p = rlcomp(i) + (increment ? FINC[static_cast<std::size_t>(i - 1)] : 0.0f);
    }
    rload(3, i) = p;
    // Written outside the variation steps too, so that the variation starts from the magnitudes
    // applied last.
    rlcomp(i) = p;
  }
  const int nidats = model.KEYPAR.size() >= 2 ? model.KEYPAR[1] : 0;
  // ADDNLO takes the magnitudes from RLOAD, so the loop above has to be finished first.
  ADDNLO(ILOAD, RLOAD, NLOAD, model.MEQN, 0, 0.0, 1, TRACON, model.KEYPAR, model.MPAR,
         model.MNPC, model.MPMNPC, model.MADOF, model.MCEQ, model.COEFF, model.MPMCEQ,
         model.IASEDA, model.IASNC, nidats, SYLOAD, LUNPRI, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("NODLOA", 7000, LUNPRI, IERR);
  }
}

// ---------------------------------------------------------------------------
void print_norm_line(int ISTEP, int ITER, double TOTAL, double INCR, double EQUIL, int LUNPRI,
                     int& IERR) {
  // The heading depends on ITER alone, so a step's table must begin with a call at iteration 0.
  if (ITER == 0) {
    unit_write(LUNPRI, "");
    unit_write(LUNPRI,
               Line().X(4).A("Displacement norms at incremental load step number : ")
                   .I(ISTEP, 4).str());
    unit_write(LUNPRI, Line().X(4).A(std::string(52, '-')).str());
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, Line().T(5).A("Iteration").T(20).A("Total norm").T(40)
                           .A("Incremental norm").T(65).A("Equilibrium norm").str());
    unit_write(LUNPRI, Line().T(6).A("number").str());
  }
  unit_write(LUNPRI, Line().T(6).I(ITER, 4).T(16).E(TOTAL, 15, 5).T(39).E(INCR, 15, 5).T(64)
                         .E(EQUIL, 15, 5).str());
  IERR = 0;
}

}  // namespace tendra
