#include "dynamic_module/drivers/step_storage.h"

#include "base/error_stack.h"
#include "dynamic_module/drivers/envelope_statistics.h"

namespace tendra {

namespace {

StepWriters& step_writer_table() {
  static StepWriters writers;
  return writers;
}

bool step_due(int step, int interval) {
  return interval > 0 && step % interval == 0;
}

int step_key(const StepResponses& r, int w) {
  return static_cast<std::size_t>(w) <= r.KEYPAR.size() ? r.KEYPAR[static_cast<std::size_t>(w - 1)]
                                                        : 0;
}

}  // namespace

void set_step_writers(const StepWriters& writers) {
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
  const int idisp = IPDYN[0], iforc = IPDYN[3], icurv = IPDYN[6], istro = IPDYN[31];
  const int nnod = IPDYN[2], nelf = IPDYN[5], nelc = IPDYN[8];
  // Every writer reports itself; STORAL adds its own report and stops.
  const auto failed = [&] {
    if (IERR == 0) return false;
    ERRRTN("STORAL", 0, unit, IERR);
    return true;
  };

  if (T1 <= TIME && TIME <= T2) {
    const int cross = TIME >= T1 + 0.25 * (T2 - T1) ? 1 : 0;
    STAWIN(R.XSTAT, R.SNOD, R.XCUR, R.ESTAT, R.SELE, R.ECUR, R.NNODS, R.NELS, R.NVN, R.NRF, ISTAT,
           ITDMET, cross, R.IEQPTR, unit, IERR);
    if (failed()) return;
  }

  if (step_due(ISTEP, idisp)) {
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
      if (ITDMET == 2 && step_key(R, 102) > 0 && X.ICNTX <= 1) {
        w.asccnt(R.CONREC, R.CONLST, R.ICOFF, 0, R.NCP, R.FORCE, X.IFORF, TIME, unit, IERR);
        if (failed()) return;
      }
    }
    if (X.IELTFM > 0) {
      w.asctra(R.TRACON, 0, LISTF, nelf, R.FORCE, X.IELTFM, TIME, unit, IERR);
      if (failed()) return;
    }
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
  if (store || S.ASK == 1) {
    const int index = istro > 0 ? ISTEP / istro : ISTEP;
    w.calstr(ITDMET, S.ISTRND, index, S.NLINST, S.LINST, S.LINTAB, S.RAELDA, S.NW, S.MNPC, S.ELIST,
             S.A, S.B, S.C, S.CONSTC, store ? 1 : 0, S.ASK, S.STRBUF, S.STATE, unit, IERR);
    if (failed()) return;
  }
}

}  // namespace tendra
