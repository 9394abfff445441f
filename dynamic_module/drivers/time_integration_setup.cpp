/*
 * Prepares a time-domain run by turning input groups and numbered arrays into the step length,
 * constants and control words of the time loop. INIREG stores the motion code in word 31 of array
 * 132, and INNTIM carries that word over when it clears the control array, so INIREG has to come
 * first in a regular-wave run. Within INNTIM the wave step precedes the floating sections because
 * it may set the frequency they are evaluated at. Failures go through ERRRTN and end the routine
 * at once, leaving later outputs unset.
 */
#include "dynamic_module/drivers/time_integration_setup.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "bodies/floating_sections.h"
#include "database/array_views.h"
#include "dynamic_module/input/dynamic_input.h"
#include "environment/current/current_evaluation.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/integration_constants.h"

namespace tendra {

namespace {

constexpr int kTimesetIpdynWords = 60;

// Word `offset` (counted from 0) of group g in the input array `store`,
// located through its group start table; the group must be given.
template <class T>
T timeset_group_word(std::span<const T> store, std::span<const std::int32_t> starts, int g,
                     int offset) {
  // Both the start table and the starts in it are one-based while offset counts from 0: a group
  // starting at word 41 with offset 6 gives index 46, its seventh word.
  return store[static_cast<std::size_t>(starts[static_cast<std::size_t>(g - 1)] - 1 + offset)];
}

void timeset_put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

// The heading of a refusal of the time-integration set-up; its lines follow.
void timeset_message(int unit) {
  unit_write_empty(unit, 2);
  timeset_put(unit, Line().X(3).A("*** ERROR IN INNTIM ***"));
}

// Wave number, direction cosines and the frequency of a motion without a wave
// (INNTIM step 2). False after a reported failure.
bool timeset_regular_wave(std::span<const float> RKEY, std::span<const float> CONST,
                          std::span<std::int32_t> IPAREG, std::span<float> RPAREG, int unit,
                          int& IERR) {
  // The views are one-based, whereas the subspans passed to STOKE5 below count from 0. RPAREG
  // needs at least 32 words, because the direction cosines go into words 31 and 32.
  const f1view<std::int32_t> ip(IPAREG);
  const f1view<float> rp(RPAREG);
  const f1view<const float> c(CONST);
  const int irwcn = ip(4);
  const int m = ip(5);
  const float T = rp(1);
  const float depth = RKEY[4];
  float k = rp(5);
  bool has_k = true;
  switch (ip(6)) {
    // STOKE5 gets five blocks of five words, RPAREG(6) to RPAREG(30). The wave number is the first
    // word of the last block divided by its fifth, so it can be formed only after the status is
    // known to be 0.
    case 2: {
      int ideep = ip(9);
      int status = 0;
      STOKE5(depth, T, rp(3), 0.5f * c(6), c(5), c(6), RPAREG.subspan(5, 5), RPAREG.subspan(10, 5),
             RPAREG.subspan(15, 5), RPAREG.subspan(20, 5), RPAREG.subspan(25, 5), ideep, unit,
             status);
      // Written back before the status test, so the caller sees the returned value after a failure
      // too.
      ip(9) = ideep;
      if (status != 0) {
        IERR = status;
        ERRRTN("INNTIM", 7010, unit, IERR);
        return false;
      }
      k = rp(26) / rp(30);
      break;
    }
    case 1:
      k = WAVNUM(c(6), rp(2), c(5), depth, unit);
      // The error stack turns the status 0 into -1.
      if (!(k > 0.0f)) {
        timeset_message(unit);
        if (irwcn == 0) {
          // Without a wave there is no frequency to load the riser with.
          timeset_put(unit,
                      Line().X(3).A("REGULAR WAVE LOADING ASKS FOR AIRY WAVE LOADS, BUT THE RUN"));
          timeset_put(unit,
                      Line().X(3).A("HAS NO WAVE: WAVE CASE IRWCN = 0 IN REGULAR WAVE ANALYSIS"));
          timeset_put(
              unit, Line().X(3).A("GIVE A WAVE CASE, OR LEAVE OUT THE REGULAR WAVE LOADING GROUP"));
        } else {
          timeset_put(unit, Line()
                                .X(3)
                                .A("NO WAVE NUMBER FOR THE REGULAR WAVE OF CIRCULAR FREQUENCY")
                                .F(rp(2), 10, 4));
          timeset_put(unit, Line().X(3).A("IN WATER DEPTH").F(depth, 10, 2));
        }
        ERRRTN("INNTIM", 7010, unit, IERR);
        return false;
      }
      break;
    // Any other wave type leaves RPAREG(5) as it was; the direction cosines below are still set.
    default:
      has_k = false;
      break;
  }
  if (has_k) rp(5) = k;
  rp(31) = std::cos(rp(4));
  rp(32) = std::sin(rp(4));
  // A motion code of 2 or -2 without a wave takes its frequency from the period in RPAREG(1) and
  // is stored as plain 2. With c(6) as pi, a period of 10 gives 0.628. INNTIM later reads this
  // RPAREG(2) as the frequency of the floating sections.
  if (std::abs(m) == 2 && irwcn == 0) {
    rp(2) = 2.0f * c(6) / T;
    ip(5) = std::abs(m);
  }
  return true;
}

// The floating cross sections of arrays 83 (index pairs), 84 (sizes) and 85
// (real data) through CROSGEN (INNTIM step 7). A section whose blocks lie
// outside array 85 is refused rather than read past its end.
bool timeset_floating_sections(int nsec, float omega, std::span<const float> CONST,
                               std::span<const std::int32_t> CRSIDX,
                               std::span<const std::int32_t> CRSINT, std::span<float> CRSREA,
                               int unit, int& IERR) {
  const f1view<const float> c(CONST);
  // Each section has a pair in CRSIDX: the one-based position of its four sizes in CRSINT and of
  // its data in CRSREA. With no sections the loop is skipped and the result is true.
  for (int s = 1; s <= nsec; ++s) {
    const auto pair = static_cast<std::size_t>(2 * (s - 1));
    const long long j = CRSIDX[pair];
    const long long o = CRSIDX[pair + 1];
    // A position outside CRSINT yields -1, which the size checks below turn into a refusal instead
    // of a read out of range.
    const auto size_at = [&](long long i) {
      return i >= 1 && i <= static_cast<long long>(CRSINT.size())
                 ? static_cast<long long>(CRSINT[static_cast<std::size_t>(i - 1)])
                 : -1LL;
    };
    const long long k1 = size_at(j), k2 = size_at(j + 1), k3 = size_at(j + 2), k4 = size_at(j + 3);
    // Start of the nine blocks of k4 values, behind two blocks of k1 and the tables sized by k2
    // and k3. With o = 1, k1 = 4, k2 = 2 and k3 = 3 it is 1 + 8 + 2 + 3 + 18 + 3 = 35; k4 = 10
    // then fills words 35 to 124, so CRSREA must hold at least 124.
    const long long p1 = o + 2 * k1 + k2 + k3 + 3 * k2 * k3 + 3;
    const bool fits = k1 >= 0 && k2 >= 0 && k3 >= 0 && k4 >= 0 && o >= 1 &&
                      o - 1 + 2 * k1 <= static_cast<long long>(CRSREA.size()) &&
                      p1 - 1 + 9 * k4 <= static_cast<long long>(CRSREA.size());
    if (!fits) {
      timeset_message(unit);
      timeset_put(unit,
                  Line().X(3).A("THE DATA OF FLOATING CROSS SECTION").I(s, 4).A(" DO NOT FIT"));
      timeset_put(unit, Line().X(3).A("IN THE CROSS-SECTION ARRAYS OF THE SYSTEM FILE"));
      IERR = -1;
      ERRRTN("INNTIM", 7010, unit, IERR);
      return false;
    }
    // Cuts n values from a one-based position. It does no checking of its own and relies on the
    // fit test above.
    const auto block = [&](long long first, long long n) {
      return CRSREA.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n));
    };
    int status = 0;
    CROSGEN(omega, block(o, k1), block(o + k1, k1), static_cast<int>(k1), block(p1, k4),
            static_cast<int>(k4), block(p1 + k4, k4), block(p1 + 2 * k4, k4),
            block(p1 + 3 * k4, k4), block(p1 + 4 * k4, k4), block(p1 + 5 * k4, k4),
            block(p1 + 6 * k4, k4), block(p1 + 7 * k4, k4), block(p1 + 8 * k4, k4), c(5), c(3),
            c(7), unit, status);
    // Only a negative status stops the loop; a positive one lets the remaining sections go on.
    // Sections handled before a failure keep what was written to CRSREA.
    if (status < 0) {
      IERR = status;
      ERRRTN("INNTIM", 7010, unit, IERR);
      return false;
    }
  }
  return true;
}

}  // namespace

void INIREG(std::span<std::int32_t> IWA, int& NPER, int& NSTPPR, int& IWAVE, int& IMOTD,
            double& STPWAV, int& ILAST, double& DT, int /*unit*/, int& IERR) {
  IERR = 0;
  const ArrayViews a(IWA);
  const f1view<std::int32_t> ipareg(a.ints(133));
  const f1view<float> rpareg(a.reals(134));
  NPER = ipareg(1);
  NSTPPR = ipareg(2);
  IWAVE = ipareg(4) > 0 ? 1 : ipareg(4);
  IMOTD = ipareg(5);
  STPWAV = 1.0;
  // The last period starts one step after the earlier ones end: 5 periods of 80 steps give 4 * 80
  // + 1 = 321.
  ILAST = (NPER - 1) * NSTPPR + 1;
  // This has to happen before DT is formed, since DT is taken from RPAREG(1). The regular motion
  // group must be present in a run without a wave.
  if (IWAVE == 0) {
    rpareg(1) = timeset_group_word<float>(a.reals(102), a.ints(104), kDynRegularMotion, 6);
  }
  // The cast makes the division double: a period of 10 in 80 steps gives 0.125. NSTPPR must not be
  // 0.
  DT = static_cast<double>(rpareg(1)) / NSTPPR;
  f1view<std::int32_t>(a.ints(132))(31) = IMOTD;
}

void ZERCEQ(int NCEQ, std::span<const std::int32_t> MPMCEQ, std::span<double> COEFF) {
  const f1view<const std::int32_t> p(MPMCEQ);
  const f1view<double> c(COEFF);
  // MPMCEQ needs NCEQ + 1 entries, because an equation's size is the distance to the next start.
  // With starts 1, 2, 4 the first equation has one entry and COEFF(1) is cleared; the second has
  // two and is left alone.
  for (int i = 1; i <= NCEQ; ++i) {
    if (p(i + 1) - p(i) == 1) c(p(i)) = 0.0;
  }
}

void INNTIM(int IANAL, std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> MPAR,
            std::span<const float> RKEY, std::span<double> CURNOD,
            std::span<const std::int32_t> IINP, std::span<const float> RINP,
            std::span<const std::int32_t> IGRP, std::span<const std::int32_t> RGRP,
            std::span<const float> CONST, std::span<double> CONSTC, std::span<std::int32_t> IPDYN,
            std::span<std::int32_t> IPAREG, std::span<float> RPAREG, std::span<const double> COORD,
            std::span<double> WAVACC, double DT, int NNODD, int NELF, int NELC, int NSTEP,
            int IDISP, int IFORC, int ICURV, double& TOLSOL, int& ICUUPD, int IRAYL, int IDAMOP,
            int NVES, int /*NDOF*/, int /*NFVAL*/, int /*NCVAL*/,
            std::span<const std::int32_t> CRSIDX, std::span<const std::int32_t> CRSINT,
            std::span<float> CRSREA, int ISTRO, int IDCURV, int NLOADR, int IE10FL, int NW36,
            int ISEGL, int ITEMP, int IFLOW, int IBOUN, int IWINCH, int unit, int& IERR) {
  IERR = 0;
  const f1view<std::int32_t> key(KEYPAR);
  const f1view<const std::int32_t> mpar(MPAR);
  const int nnod = mpar(1);
  for (int i = 0; i < 3 * nnod; ++i) WAVACC[static_cast<std::size_t>(i)] = 0.0;
  const int digits = INSPAR(11);

  // Wave.
  int wave_case = 0;
  if (IANAL == 2) {
    if (!timeset_regular_wave(RKEY, CONST, IPAREG, RPAREG, unit, IERR)) return;
    wave_case = IPAREG[3];
  } else if (IANAL == 3) {
    wave_case = timeset_group_word<std::int32_t>(IINP, IGRP, kDynIrregularResponse, 0);
  }

  // Constants. CCOEFF finds 1/beta one word before its position, which is
  // therefore one past the first real word of group E1.
  std::array<std::int32_t, kDynTimeDomain> e1_start{};
  // CCOEFF looks its group up by number, so only the last entry of this table is filled. A group
  // starting at word 41 is entered as 42, and one word before that is 41 again.
  e1_start[kDynTimeDomain - 1] = RGRP[kDynTimeDomain - 1] + 1;
  CCOEFF(DT, RINP, e1_start, CONSTC, 2, unit, IERR);
  if (IERR != 0) {
    ERRRTN("INNTIM", 7010, unit, IERR);
    return;
  }

  // Control words; word 31, the vessel-motion code of the wave set-up, stays.
  const f1view<std::int32_t> ipdyn(IPDYN);
  // Must be read before the loop below clears all 60 words.
  const int motion_code = ipdyn(31);
  for (int i = 1; i <= kTimesetIpdynWords; ++i) ipdyn(i) = 0;
  const int per_node = key(7);
  ipdyn(1) = IDISP;
  // An interval of 0 means no output and also guards the division. The quotient is cut to a whole
  // number: 1000 steps at every 30th give 33.
  ipdyn(2) = IDISP > 0 ? NSTEP / IDISP : 0;
  ipdyn(3) = NNODD;
  ipdyn(4) = IFORC;
  ipdyn(5) = IFORC > 0 ? NSTEP / IFORC : 0;
  ipdyn(6) = NELF;
  ipdyn(7) = ICURV;
  ipdyn(8) = ICURV > 0 ? NSTEP / ICURV : 0;
  ipdyn(9) = NELC;
  ipdyn(10) = NSTEP;
  ipdyn(11) = key(15);
  ipdyn(12) = per_node;
  // Words 13 to 15 depend on KEYPAR(7): the value 3 gives 7, 6 and 0, while 6 gives 20, 12 and 4.
  ipdyn(13) = per_node == 3 ? 7 : 20;
  ipdyn(14) = 2 * per_node;
  ipdyn(15) = per_node == 3 ? 0 : 4;
  ipdyn(16) = IANAL;
  ipdyn(17) = 2;
  ipdyn(18) = wave_case;
  ipdyn(19) = key(36);
  ipdyn(20) = 1;
  ipdyn(23) = key(2);
  ipdyn(24) = key(1);
  ipdyn(25) = key(46);
  // Without IRAYL the word is 0 whatever IDAMOP says. Otherwise IDAMOP 1 gives 1, 0 gives -1 and
  // other values give 0.
  ipdyn(26) = IRAYL == 0 ? 0 : (IDAMOP == 1 ? 1 : (IDAMOP == 0 ? -1 : 0));
  ipdyn(31) = motion_code;
  ipdyn(32) = ISTRO;
  ipdyn(33) = IDCURV;
  ipdyn(34) = NLOADR;
  ipdyn(35) = IE10FL;
  ipdyn(36) = NW36;
  ipdyn(37) = ISEGL;
  ipdyn(38) = ITEMP;
  ipdyn(39) = IFLOW;
  ipdyn(40) = IBOUN;
  ipdyn(51) = NVES;
  ipdyn(52) = IWINCH;
  key(53) = NVES;

  // A current that does not follow the structure is evaluated once.
  ICUUPD = key(16) > 0 && key(36) > 0 ? 1 : 0;
  // Word 8 of IPAREG equal to 1 selects the single evaluation at time 0. The size test comes first
  // so that a shorter array is not read past its end; the update flag then stays on.
  if (ICUUPD == 1 && IPAREG.size() >= 8 && IPAREG[7] == 1) {
    int status = 0;
    CUVELO(key(85), 0.0, COORD, nnod, 0, RKEY[2], CURNOD, unit, status);
    if (status < 0) {
      IERR = status;
      ERRRTN("INNTIM", 7010, unit, IERR);
      return;
    }
    // Cleared only after CURNOD has been filled, since the loop is then told not to update it.
    ICUUPD = 0;
  }

  // The exponent uses integer division: 15 digits give 75 / 8 = 9 and a tolerance of 1e-9, 7
  // digits give 35 / 8 = 4 and 1e-4.
  TOLSOL = std::pow(10.0, -((5 * digits) / 8));

  const float omega = IANAL == 2 ? RPAREG[1] : 0.0f;
  // The result can be dropped because this is the last step and IERR already carries a failure.
  timeset_floating_sections(key(49), omega, CONST, CRSIDX, CRSINT, CRSREA, unit, IERR);
}

void INIDTV(std::span<const std::int32_t> IE12, std::span<const float> RE12,
            std::span<const std::int32_t> SUPNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, int ISTRND, int IOPSTR, int ITDMET,
            std::span<const std::int32_t> LINST, int NLINST, std::span<const std::int32_t> LINTAB,
            std::span<const double> RAELDA, int NW, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const double> COODEF,
            std::span<double> TVAR, int unit, int& IERR) {
  IERR = 0;
  const f1view<double> tv(TVAR);
  // Clearing first means that a refused variation leaves TVAR all zero, and that words not
  // assigned below read as zero.
  for (int i = 1; i <= 16; ++i) tv(i) = 0.0;
  const auto message = [unit](std::initializer_list<Line> lines) {
    unit_write(unit, "");
    unit_write(unit, "");
    unit_write(unit, Line().X(3).A("*** ERROR IN INIDTV ***").str());
    for (const Line& l : lines) unit_write(unit, Line().X(3).A(l.str()).str());
  };

  const int s = IE12[0];
  // The table must be ordered by supernode number, as supernode s is looked for only in the s-th
  // pair: for s = 3 words 5 and 6, of which word 5 must itself be 3.
  const bool known = s >= 1 && 2 * static_cast<std::size_t>(s) <= SUPNOD.size() &&
                     SUPNOD[static_cast<std::size_t>(2 * s - 2)] == s;
  if (!known) {
    message({Line().A("    SUPERNODE").I(s, 4).A(" IS ILLEGAL")});
    ERRRTN("INIDTV", 7010, unit, IERR);
    return;
  }
  const int g = SUPNOD[static_cast<std::size_t>(2 * s - 1)];
  const bool node_known = g >= 1 && static_cast<std::size_t>(g) <= MADOF.size();
  // The third degree of freedom of the node: a first one at 13 gives 15. A node or degree of
  // freedom out of range ends up with equation 0 and is refused together with a fixed one.
  const int dof = node_known ? MADOF[static_cast<std::size_t>(g - 1)] + 2 : 0;
  const int eq = dof >= 1 && static_cast<std::size_t>(dof) <= MEQN.size()
                     ? MEQN[static_cast<std::size_t>(dof - 1)]
                     : 0;
  if (eq <= 0) {
    message({Line().A("    ILLEGAL DOF FOR DYNAMIC TENSION:"),
             Line().A("    SUPERNODE NUMBER   =").I(s, 4),
             Line().A("    GLOBAL NODE NUMBER =").I(g, 4),
             Line().A("    EQUATION NUMBER    =").I(eq, 4)});
    ERRRTN("INIDTV", 7020, unit, IERR);
    return;
  }
  // Skipped when ISTRND is 0, so the nodes are compared only if a stroke node exists.
  if (ISTRND != 0 && ISTRND != g) {
    message({Line().A("    NODE FOR TENSION VARIATION =").I(g, 4),
             Line().A("    AND SPEC. STROKE NODE      =").I(ISTRND, 4),
             Line().A("    MUST BE EQUAL")});
    ERRRTN("INIDTV", 7030, unit, IERR);
    return;
  }

  if (ITDMET == 1) {
    double sum = 0.0;
    const f1view<const double> z(COODEF, 3);
    for (int l = 1; l <= NLINST; ++l) {
      const int line = LINST[static_cast<std::size_t>(l - 1)];
      const int first = LINTAB[static_cast<std::size_t>(2 * line - 2)];
      const int last = LINTAB[static_cast<std::size_t>(2 * line - 1)];
      for (int e = first; e <= last; ++e) {
        const double length = RAELDA[static_cast<std::size_t>((e - 1) * NW)];
        const int at = MPMNPC[static_cast<std::size_t>(e - 1)];
        const int n1 = MNPC[static_cast<std::size_t>(at - 1)];
        const int n2 = MNPC[static_cast<std::size_t>(at)];
        // Option 0 adds the element length, option 1 the length less its vertical extent: length
        // 10 between z = -50 and z = -42 adds 2. Any other option leaves the sum at 0.
        if (IOPSTR == 0) sum += length;
        if (IOPSTR == 1) sum += length - std::abs(z(3, n2) - z(3, n1));
      }
    }
    tv(15) = -sum;
  }
  tv(1) = g;
  tv(2) = IE12[1];
  tv(3) = RE12[0];
  tv(4) = RE12[1];
  tv(5) = RE12[2];
  tv(16) = IOPSTR;
}

void BODSTP(int IP, int IEXCH, int IR, std::span<const std::int32_t> IPSDMS,
            std::span<const std::int32_t> IWQAVO, std::span<const float> RWQAVO, int& IS, int& M,
            int& N, float& VAL, int& IPOS) {
  const f1view<const std::int32_t> ptr(IPSDMS);
  // A line step inside a body interval belongs to the next body step: with IEXCH = 4 and IR = 1,
  // IP = 7 gives 2 but IP = 8 gives 1. IEXCH must not be 0, as it is a divisor.
  IS = IEXCH != 1 && IP > IEXCH && IP % IEXCH != 0 ? IR + 1 : IR;
  N = IWQAVO[static_cast<std::size_t>(ptr(657) + 9 - 1)];
  // A cycle without entries would divide by zero; its step stands for itself.
  if (IS <= N || N < 1) {
    M = IS;
  } else {
    // Wraps into 1..N, never 0: with N = 6, step 14 falls on slot 2 and step 12 on slot 6.
    M = IS % N == 0 ? N : IS % N;
  }
  VAL = RWQAVO[static_cast<std::size_t>(ptr(658) - 1)];
  IPOS = ptr(37);
}

}  // namespace tendra
