/*
 * Once per time step, responses whose storage interval divides the step number are sent to the
 * result file and, where asked for, to export files. Before the time loop, step_stroke and
 * set_up_step_exports turn the work array and the storage layout into the two records that STORAL
 * reads. STORAL reaches its writers, apart from the statistics, through one replaceable table
 * shared by the whole program. The stroke buffer that STORAL hands to calstr is the array
 * put_stroke_array later writes out as a whole.
 */
#include "dynamic_module/drivers/step_storage.h"

#include <algorithm>
#include <array>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "database/array_views.h"
#include "database/result_files.h"
#include "dynamic_module/drivers/envelope_statistics.h"
#include "dynamic_module/drivers/export_files.h"

namespace tendra {

namespace {

// The function-local static is built with the default writers on first use, and later calls return
// the same object, so a replacement holds for the next STORAL call.
StepWriters& step_writer_table() {
  static StepWriters writers;
  return writers;
}

// An interval of zero or below switches the response off, and testing it first keeps the remainder
// from dividing by zero. With interval 5, steps 0, 5 and 10 are due.
bool step_due(int step, int interval) {
  return interval > 0 && step % interval == 0;
}

// w counts from 1 and must not be lower; a word beyond KEYPAR reads as 0, which leaves its option
// off.
int step_key(const StepResponses& r, int w) {
  return static_cast<std::size_t>(w) <= r.KEYPAR.size() ? r.KEYPAR[static_cast<std::size_t>(w - 1)]
                                                        : 0;
}

// Storage groups of the dynamic input: displacements, forces, curvatures.
constexpr int kStorageGroupE3 = 19, kStorageGroupE4 = 20, kStorageGroupE5 = 21;

// Word k (from 0) after the selections of storage group g: the group holds
// its interval, the number of selections, three words per selection, the
// export format and (forces) the format of the element orientation. 0 when
// the group is not given.
int storage_export_word(const ArrayViews& a, int g, int k) {
  const std::span<const std::int32_t> groups = a.ints(103), iinp = a.ints(101);
  const std::size_t gi = static_cast<std::size_t>(g - 1);
  const int p = gi < groups.size() ? groups[gi] : 0;
  // p is the group's start counted from 1, so used as a zero-based index it lands on the second
  // word, the number of selections.
  const std::size_t nsel = static_cast<std::size_t>(p);
  if (p < 1 || nsel >= iinp.size()) return 0;
  // With p = 10 and two selections, the interval is at index 9, the count at 10, the selections at
  // 11 to 16, and k = 0 gives 9 + 2 + 6 = 17. A negative count is taken as 0.
  const std::size_t at = nsel - 1 + 2 + 3 * static_cast<std::size_t>(std::max(iinp[nsel], 0)) +
                         static_cast<std::size_t>(k);
  return at < iinp.size() ? iinp[at] : 0;
}

// Arrays of the stroke calculation.
constexpr int kStrokeGroupE7 = 30, kStrokeNodeList = 17, kStrokeElementList = 18,
              kStrokeElementRecords = 30, kStrokeLineTable = 51, kStrokeStaticCoordinates = 40,
              kStrokeTimeConstants = 131, kStrokeStepCoordinates = 138, kStrokeBuffer = 196;

// The stroke's array number on the dynamic result file of layout L: the one
// after the last second contact array.
int stroke_array_number(const StorageLayout& L) {
  return L.NSTEPD + 3 * L.NSTEPF + L.NSTEPC + L.NNODD + L.NELF + L.NELC + 25;
}

}  // namespace

// The result holds spans, not copies, so the work array must outlive it and stay in place.
StepStroke step_stroke(std::span<std::int32_t> IWA, const StorageLayout& L) {
  const ArrayViews a(IWA);
  StepStroke s;
  if (L.ISTRO < 1) return s;
  s.ISTIND = 1;
  s.ISTRND = L.ISTRND;
  const std::span<const std::int32_t> keypar = a.ints(15);
  s.NW = keypar.size() >= 6 ? keypar[5] : 0;
  s.RAELDA = a.dbls(kStrokeElementRecords);
  s.MNPC = a.ints(kStrokeNodeList);
  s.ELIST = a.ints(kStrokeElementList);
  s.LINTAB = a.ints(kStrokeLineTable);
  s.CONSTC = a.dbls(kStrokeTimeConstants);
  s.A = a.dbls(kStrokeStepCoordinates);
  s.B = s.C = a.dbls(kStrokeStaticCoordinates);
  s.STRBUF = a.reals(kStrokeBuffer);
  // E7: interval, supernode, IOPSTR, NLINST, then the NLINST lines.
  const std::span<const std::int32_t> groups = a.ints(103), iinp = a.ints(101);
  const int p = groups.size() >= kStrokeGroupE7 ? groups[kStrokeGroupE7 - 1] : 0;
  // The four leading words must fit before the count is read. With p = 5 they are indices 4 to 7,
  // so first is 8 and the count is iinp[7].
  if (p >= 1 && static_cast<std::size_t>(p - 1 + 4) <= iinp.size()) {
    const std::size_t first = static_cast<std::size_t>(p - 1 + 4);
    // The count is held between 0 and the words left, so NLINST always equals the size of LINST: a
    // count of 5 with two words left gives 2.
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(iinp[first - 1], 0)), iinp.size() - first);
    s.NLINST = static_cast<int>(n);
    s.LINST = iinp.subspan(first, n);
  }
  return s;
}

void put_stroke_array(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
                      std::span<std::int32_t> MPFDYN, const StorageLayout& L, int NSTEPS, int unit,
                      int& IERR) {
  IERR = 0;
  if (L.ISTRO < 1 || NSTEPS < 1) return;
  const std::span<const float> stroke = ArrayViews(IWA).reals(kStrokeBuffer);
  // NSTEPS = 100 asks for 200 values, but a buffer of 150 limits the write to 150.
  const std::size_t n = std::min(2 * static_cast<std::size_t>(NSTEPS), stroke.size());
  PUTRAR(KEYDYN, MPFDYN, stroke.first(n), stroke_array_number(L), static_cast<int>(n), INSPAR(6),
         unit, IERR);
}

StepExports set_up_step_exports(std::span<std::int32_t> IWA, const StorageLayout& L, int IRUNCO,
                                int IANAL, int unit, int& IERR) {
  const ArrayViews a(IWA);
  const int idisf = storage_export_word(a, kStorageGroupE3, 0);
  const int iforf = storage_export_word(a, kStorageGroupE4, 0);
  const int icurf = storage_export_word(a, kStorageGroupE5, 0);
  int ieltfm = storage_export_word(a, kStorageGroupE4, 1);
  const std::array<std::int32_t, 3> counts = {L.NNODD, L.NELF, L.NELC};
  PREPF(IWA, idisf, iforf, ieltfm, icurf, IRUNCO, IANAL, counts, a.ints(15), a.ints(132), unit,
        IERR);
  StepExports x;
  // On failure all format codes stay 0, so the caller has to look at IERR to tell this from a run
  // without exports.
  if (IERR != 0) return x;
  // The step writers export what PREPF opened files for.
  x.IDISF = L.IDISP >= 1 ? idisf : 0;
  x.IFORF = L.IFORC >= 1 ? iforf : 0;
  x.ICURF = L.ICURV >= 1 ? icurf : 0;
  // No interval test is needed here, since STORAL looks at this code only on steps where forces
  // are due.
  x.IELTFM = ieltfm;
  // ICNTX is left at 0, which permits the contact export; a caller that wants it suppressed sets
  // it above 1 afterwards.
  return x;
}

void set_step_writers(const StepWriters& writers) {
  // The whole record is copied, and STORAL calls its members without a null test, so each one it
  // reaches must be set.
  step_writer_table() = writers;
}

void reset_step_writers() {
  step_writer_table() = StepWriters{};
}

void STORAL(int ISTEP, double TIME, int ITDMET, std::span<const std::int32_t> LISTD,
            std::span<const std::int32_t> LISTF, std::span<const std::int32_t> LISTC, int NDOF,
            int NF, int NK, double T1, double T2, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int& KDISP, int& KFORC, int& KCNT1, int& KCNT2,
            int& KCURV, StepResponses& R, int& ISTAT, std::span<const std::int32_t> IPDYN,
            const StepExports& X, StepStroke& S, int unit, int& IERR) {
  IERR = 0;
  const StepWriters& w = step_writer_table();
  // Indices here are the control words less one; word 32 is read on every call, so IPDYN needs at
  // least 32 entries.
  const int idisp = IPDYN[0], iforc = IPDYN[3], icurv = IPDYN[6], istro = IPDYN[31];
  const int nnod = IPDYN[2], nelf = IPDYN[5], nelc = IPDYN[8];
  // Every writer reports itself; STORAL adds its own report and stops.
  const auto failed = [&] {
    if (IERR == 0) return false;
    ERRRTN("STORAL", 0, unit, IERR);
    return true;
  };

  if (T1 <= TIME && TIME <= T2) {
    // Both window ends count as inside, but cross turns 1 only after the first quarter: for a
    // window from 100 to 500, from time 200 on.
    const int cross = TIME >= T1 + 0.25 * (T2 - T1) ? 1 : 0;
    STAWIN(R.XSTAT, R.SNOD, R.XCUR, R.ESTAT, R.SELE, R.ECUR, R.NNODS, R.NELS, R.NVN, R.NRF, ISTAT,
           ITDMET, cross, R.IEQPTR, unit, IERR);
    if (failed()) return;
  }

  if (step_due(ISTEP, idisp)) {
    // The counter moves before the write, so after a failure it already includes the array that
    // was not completed.
    ++KDISP;
    w.stordi(KEYDYN[9], KEYDYN, MPFDYN, R.XCUR, R.XSTAT, R.DISP, LISTD, NDOF, R.IEQPTR, nnod, ISTEP,
             KDISP, ITDMET, unit, IERR);
    if (failed()) return;
    if (X.IDISF > 0) {
      w.ascdis(X.IDISF, R.COORD, LISTD, nnod, NDOF, R.DISP, TIME, unit, IERR);
      if (failed()) return;
    }
  }

  if (step_due(ISTEP, iforc)) {
    ++KFORC;
    w.storfo(KEYDYN, MPFDYN, R.ECUR, R.ESTAT, R.NRF, R.TRACON, R.FORCE, LISTF, NF, nelf, KFORC,
             ISTEP, ITDMET, unit, IERR);
    if (failed()) return;
    if (X.IFORF > 0) {
      w.ascfor(R.ESTAT, R.ECUR, R.NRF, NF, LISTF, ITDMET, nelf, R.PROP, R.FORCE, R.NWP, X.IFORF,
               TIME, R.IPROP, unit, IERR);
      if (failed()) return;
      // Contact export needs a nonlinear analysis and shares the format code of the force export,
      // hence its place inside that branch.
      if (ITDMET == 2 && step_key(R, 102) > 0 && X.ICNTX <= 1) {
        w.asccnt(R.CONREC, R.CONLST, R.ICOFF, 0, R.NCP, R.FORCE, X.IFORF, TIME, unit, IERR);
        if (failed()) return;
      }
    }
    if (X.IELTFM > 0) {
      w.asctra(R.TRACON, 0, LISTF, nelf, R.FORCE, X.IELTFM, TIME, unit, IERR);
      if (failed()) return;
    }
    // Contact results follow the force interval but do not depend on any export being on.
    if (step_key(R, 60) > 0) {
      ++KCNT1;
      ++KCNT2;
      w.storcp(KEYDYN, MPFDYN, R.ITEMS, R.POINTS, R.ITEMS0, R.POINTS0, KCNT1, KCNT2, R.NITEM,
               R.NPOINT, ISTEP, ITDMET, unit, IERR);
      if (failed()) return;
    }
  }

  if (step_due(ISTEP, icurv)) {
    ++KCURV;
    w.storcu(KEYDYN, MPFDYN, R.ECUR, R.ESTAT, R.NRF, R.CURVE, LISTC, NK, nelc, KCURV, ISTEP, ITDMET,
             unit, IERR);
    if (failed()) return;
    if (X.ICURF > 0) {
      w.asccur(R.ESTAT, R.ECUR, R.NRF, NK, LISTC, ITDMET, nelc, R.PROP, R.CURVE, R.NWP, X.ICURF,
               TIME, R.IPROP, unit, IERR);
      if (failed()) return;
      // Strains and stresses go with the curvature export.
      if (step_key(R, 95) == 1) {
        w.ascsst(LISTC, nelc, 1, R.PROP, R.NWP, R.IPROP, R.IPPT, R.PTREC, TIME, R.CURVE, unit,
                 IERR);
        if (failed()) return;
      }
    }
  }

  const bool store = S.ISTIND == 1 && step_due(ISTEP, istro);
  // A request through ASK runs the calculation even on a step that is not due, or when no stroke
  // is stored.
  if (store || S.ASK == 1) {
    // With istro = 10, step 40 gives index 4, and so does a requested step 43. Without an interval
    // the step number itself serves, which also avoids a division by zero.
    const int index = istro > 0 ? ISTEP / istro : ISTEP;
    w.calstr(ITDMET, S.ISTRND, index, S.NLINST, S.LINST, S.LINTAB, S.RAELDA, S.NW, S.MNPC, S.ELIST,
             S.A, S.B, S.C, S.CONSTC, store ? 1 : 0, S.ASK, S.STRBUF, S.STATE, unit, IERR);
    if (failed()) return;
  }
}

}  // namespace tendra
