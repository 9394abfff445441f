/*
 * Evaluates mean wave drift at up to three shifts of the heading and forms the heading derivative
 * from their differences. WAVF2A checks the request, bundles its arguments in a DriftInput and
 * sends each shift to the regular, parametric or tabulated evaluator. The evaluators share the
 * caller's scratch arrays and overwrite them, so nothing in S survives from one shift to the next.
 * INWADD and FOWADD form a second chain: damping coefficients interpolated at a period, then
 * multiplied by the drift force and a relative velocity. FOWAD2 stands apart and works from a
 * damping matrix or from given forces.
 */
#include "bodies/forces/wave_drift.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/integration.h"
#include "base/interpolation.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/forces/body_current.h"
#include "bodies/forces/body_spectra.h"
#include "bodies/forces/directional_spreading.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

constexpr float kTwoPi = 6.2831855F;
constexpr float kDeg = 57.29578F;
constexpr float kTol = 1.0E-5F;
constexpr float kLargestStep = 0.7853982F;  // pi/4

// What one heading-shifted drift evaluation reads.
struct DriftInput {
  int IMETH, IREW, NREW, NFREQ, NDRDIR, NFRQ;
  std::span<const float> REGULAR;
  std::span<const std::int32_t> IRW;
  std::span<const float> PAR, SPREAD, DRDIR, FREQ, TABLE;
  // Scratch of the evaluators. The ordinates start at S[0] and the frequencies at S[NFREQ], even
  // when fewer than NFREQ points are in use.
  std::span<float> S, WORK, COEF;
  float DW, g;
  int LUNIT;
};

// Drift coefficient at the relative direction beta (checked against the
// table) and frequency w; false after a refusal, reported by `name` label.
bool coefficient_at(const DriftInput& in, float beta, float w, float& D, int label, int& IERR) {
  int status = 0;
  CHKDIR(in.NDRDIR, in.DRDIR, beta, kTol, kLargestStep, in.LUNIT, status);
  float d1 = 0.0F, d2 = 0.0F;
  // The table is interpolated only when the direction check left status at zero.
  if (status == 0) {
    LINT2(in.DRDIR, in.FREQ, in.TABLE, in.NDRDIR, in.NDRDIR, in.NFRQ, in.NFRQ, beta, w, D, d1, d2,
          in.LUNIT, status);
  }
  if (status < 0) {
    IERR = -1;
    ERRWAR("WAVF2A", label, in.LUNIT, IERR);
    return false;
  }
  return true;
}

// Drift of regular waves at the heading shift s: sum of a^2 D.
bool regular_drift(const DriftInput& in, float s, float& F, float& TP, int& IERR) {
  F = 0.0F;
  const float first = in.DRDIR[0], last = in.DRDIR[static_cast<std::size_t>(in.NDRDIR - 1)];
  float amax = 0.0F;
  // REGULAR is stored row after row: with NREW = 2, the second component has its amplitude at
  // index 1, period at 3 and direction at 7. The phases at 4 and 5 are not read, as they do not
  // enter a sum of a^2 D.
  for (int i = 0; i < in.NREW; ++i) {
    const float a = in.REGULAR[static_cast<std::size_t>(i)];
    const float period = in.REGULAR[static_cast<std::size_t>(in.NREW + i)];
    const float beta = ANGRED(s + in.REGULAR[static_cast<std::size_t>(3 * in.NREW + i)]);
    // Tested here, ahead of the table lookup, so that the message can give the angle and the
    // table's range in degrees; the comparison itself is in radians.
    if (beta < first - kTol || beta > last + kTol) {
      unit_write(in.LUNIT, Line()
                               .X(7)
                               .A("Relative wave direction ")
                               .E(beta * kDeg, 11, 4)
                               .A(" deg. outside the drift directions ")
                               .E(first * kDeg, 11, 4)
                               .A(" to ")
                               .E(last * kDeg, 11, 4)
                               .str());
      IERR = -1;
      ERRWAR("WAVF2A", 300, in.LUNIT, IERR);
      return false;
    }
    float D = 0.0F;
    if (!coefficient_at(in, beta, kTwoPi / period, D, 310, IERR)) return false;
    F += a * a * D;
    // TP follows the component of largest amplitude. The test on i sets it even when the first
    // amplitude is zero, and the strict comparison keeps the earlier of two equal ones.
    if (i == 0 || a > amax) {
      amax = a;
      TP = period;
    }
  }
  return true;
}

// Index of the largest of the n ordinates of S (the first of equal ones).
int peak_index(std::span<const float> S, int n) {
  // With n of one or less the loop does not run and index 0 is returned.
  int kmax = 0;
  for (int k = 1; k < n; ++k) {
    if (S[static_cast<std::size_t>(k)] > S[static_cast<std::size_t>(kmax)]) kmax = k;
  }
  return kmax;
}

// Integral over the n grid frequencies (second half of S) of the ordinates.
bool integrate_ordinates(const DriftInput& in, int n, float& result, int label, int& IERR) {
  int status = 0;
  const int counts[1] = {n};
  NUMINT(1, counts, in.S.subspan(static_cast<std::size_t>(in.NFREQ)), in.S, result, in.IMETH, 0,
         in.LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("WAVF2A", label, in.LUNIT, IERR);
    return false;
  }
  return true;
}

// Writes the grid from S[NFREQ] on: wmin = 0.5 and DW = 0.1 give 0.5, 0.6, 0.7. Each value is
// computed from wmin, so rounding does not build up along the grid.
void fill_frequencies(const DriftInput& in, int n, float wmin) {
  for (int k = 0; k < n; ++k) {
    in.S[static_cast<std::size_t>(in.NFREQ + k)] = wmin + static_cast<float>(k) * in.DW;
  }
}

// Drift in a parametric irregular sea: 2 c(w) S(w) integrated over w, with
// c the spreading-weighted coefficients.
bool parametric_drift(const DriftInput& in, float s, float& F, float& TP, int& IERR) {
  // These indices count from zero, so IRW[4] is the fifth word of the record.
  const int IWASP = in.IRW[4], ISPR = in.IRW[5], NDIR1 = in.IRW[12];
  // The heading shift enters this evaluation only through the main direction; the spreading
  // exponent is passed on unchanged.
  const std::array<float, 2> spread = {ANGRED(s + in.SPREAD[0]), in.SPREAD[1]};
  int status = 0;
  UNDIR(ISPR, NDIR1, spread, 1, in.NFRQ, in.NDRDIR, in.DRDIR, in.TABLE, 1, in.COEF, in.IMETH,
        in.WORK, in.LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("WAVF2A", 400, in.LUNIT, IERR);
    return false;
  }
  // n starts at the capacity NFREQ, and the steps below use the count that WAMSPC leaves in it.
  int n = in.NFREQ, code = 0;
  float dw = in.DW, wmin = 100.0F, wmax = 0.0F;
  std::array<float, 6> epar{};
  WAMSPC(IWASP, n, in.PAR, 1, code, in.g, in.S, dw, wmin, wmax, epar, in.LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("WAVF2A", 410, in.LUNIT, IERR);
    return false;
  }
  fill_frequencies(in, n, wmin);
  // The peak must be found before the loop below multiplies the ordinates by the drift
  // coefficient; afterwards it would be the peak of the drift and not of the spectrum. A peak at
  // 0.5 rad/s gives a TP of about 12.57 s.
  TP = kTwoPi / in.S[static_cast<std::size_t>(in.NFREQ + peak_index(in.S, n))];
  for (int k = 0; k < n; ++k) {
    const float w = in.S[static_cast<std::size_t>(in.NFREQ + k)];
    float D = 0.0F, slope = 0.0F;
    LINT1(in.FREQ, in.COEF, in.NFRQ, in.NFRQ, w, D, slope, in.LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("WAVF2A", 420, in.LUNIT, IERR);
      return false;
    }
    // A component's variance a^2 / 2 equals S dw, so a^2 D becomes 2 S D dw. The factor 2 thus
    // makes the integral agree with the sum used for regular waves.
    in.S[static_cast<std::size_t>(k)] *= 2.0F * D;
  }
  return integrate_ordinates(in, n, F, 430, IERR);
}

// Drift in a sea of tabulated spectra, one per direction: the integrals of
// 2 D(beta, w) S(w) summed over the directions.
bool tabulated_drift(const DriftInput& in, float s, float& F, float& TP, int& IERR) {
  // PAR holds NTAB values shared by the directions, then NDIR1 directions, then a column of NTAB
  // ordinates for each direction. With NTAB = 4 and NDIR1 = 2 the directions are at indices 4 and
  // 5 and the columns start at 6 and 10.
  const int NTAB = in.IRW[8], NDIR1 = in.IRW[12];
  F = 0.0F;
  for (int l = 0; l < NDIR1; ++l) {
    float beta = ANGRED(s + in.PAR[static_cast<std::size_t>(NTAB + l)]);
    // n restarts at NFREQ for each direction, so a count changed by one WANSPC call does not carry
    // over to the next.
    int n = in.NFREQ, status = 0;
    float wmin = 0.0F, wmax = 0.0F;
    const auto column = in.PAR.subspan(static_cast<std::size_t>(NTAB + NDIR1 + l * NTAB),
                                       static_cast<std::size_t>(NTAB));
    WANSPC(NTAB, 1, in.PAR, column, n, in.S, in.DW, wmin, wmax, in.LUNIT, status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("WAVF2A", 500, in.LUNIT, IERR);
      return false;
    }
    fill_frequencies(in, n, wmin);
    TP = kTwoPi / in.S[static_cast<std::size_t>(in.NFREQ + peak_index(in.S, n))];
    for (int k = 0; k < n; ++k) {
      float D = 0.0F;
      if (!coefficient_at(in, beta, in.S[static_cast<std::size_t>(in.NFREQ + k)], D, 510, IERR)) {
        return false;
      }
      in.S[static_cast<std::size_t>(k)] *= 2.0F * D;
    }
    float part = 0.0F;
    if (!integrate_ordinates(in, n, part, 520, IERR)) return false;
    F += part;
  }
  return true;
}

// Closes a chain of error messages with the name of the calculation. Each failing exit of WAVF2A
// calls it last.
void drift_trailer(int LUNIT) {
  unit_write(LUNIT, Line().X(7).A("Calculation of WAVE DRIFT FORCE").str());
}

}  // namespace

void WAVF2A(int ICODE, int IMETH, int IREW, int IIRW, int NREW, std::span<const float> REGULAR,
            std::span<const std::int32_t> IRW, std::span<const float> PAR,
            std::span<const float> SPREAD, int NFREQ, std::span<float> S, float DW,
            std::span<float> WORK, std::span<float> COEF, int NDRDIR, int NFRQ,
            std::span<const float> DRDIR, std::span<const float> FREQ, std::span<const float> TABLE,
            float g, float PSI, float DH, float& F, float& dF, float& TP, int LUNIT, int& IERR) {
  // Returns with F, dF, TP and IERR as the caller left them.
  if (ICODE == 0) return;
  if (ICODE < 0 || ICODE > 3) {
    unit_write(LUNIT, Line().X(7).A("ICODE = ").I(ICODE, 5).A(" Computation code ").str());
    unit_write(LUNIT, "");
    unit_write(LUNIT, Line().X(7).A("must  be : -1 < ICODE < 4 ").str());
    IERR = -1;
    ERRWAR("WAVF2A", 100, LUNIT, IERR);
    drift_trailer(LUNIT);
    return;
  }
  // Both difference formulas divide by DH. A negative DH is accepted.
  if (ICODE >= 2 && DH == 0.0F) {
    unit_write(LUNIT, Line().X(7).A("ICODE = ").I(ICODE, 5).A(" Derivation code ").str());
    unit_write(LUNIT, "");
    unit_write(LUNIT, Line().X(7).A("> 1 means derivation w.r. vessel heading").str());
    unit_write(LUNIT,
               Line().X(7).A(" direction increment = ").E(DH, 10, 5).A(" out of order").str());
    IERR = -1;
    ERRWAR("WAVF2A", 110, LUNIT, IERR);
    drift_trailer(LUNIT);
    return;
  }
  if (IREW > 0 && IIRW > 0) {
    wave_selection_refusal(IREW, IIRW, LUNIT);
    IERR = -1;
    ERRWAR("WAVF2A", 200, LUNIT, IERR);
    drift_trailer(LUNIT);
    return;
  }
  // No sea selected is not an error: force and derivative become zero, while TP keeps its old
  // value.
  if (IREW <= 0 && IIRW <= 0) {
    F = 0.0F;
    dF = 0.0F;
    return;
  }
  const bool regular = IREW > 0;
  // IRW is read only for an irregular sea, so a regular one may come with an empty record.
  const int IWASP = regular ? 0 : IRW[4];
  if (!regular && wave_record_refused(IRW[12], NFREQ, LUNIT)) {
    IERR = -1;
    ERRWAR("WAVF2A", 210, LUNIT, IERR);
    drift_trailer(LUNIT);
    return;
  }
  const DriftInput in{IMETH, IREW, NREW,  NFREQ, NDRDIR, NFRQ, REGULAR, IRW, PAR,  SPREAD,
                      DRDIR, FREQ, TABLE, S,     WORK,   COEF, DW,      g,   LUNIT};
  // Drift at the heading, a step DH above it and a step below it.
  const float shifts[3] = {-PSI, -(PSI + DH), DH - PSI};
  // ICODE is also the number of evaluations: 1 takes the heading alone, 2 adds the step above and
  // 3 the step below. The order of the shifts must therefore match the differences below.
  float Fk[3] = {0.0F, 0.0F, 0.0F};
  for (int k = 0; k < ICODE; ++k) {
    bool ok = true;
    if (regular) {
      ok = regular_drift(in, shifts[k], Fk[k], TP, IERR);
    } else if (IWASP < 100) {
      ok = parametric_drift(in, shifts[k], Fk[k], TP, IERR);
    } else if (IWASP == 100) {
      ok = tabulated_drift(in, shifts[k], Fk[k], TP, IERR);
    }
    if (!ok) {
      drift_trailer(LUNIT);
      return;
    }
  }
  // Reached only when each evaluation succeeded, so a failure leaves the caller's F and dF
  // untouched, though TP may already have changed.
  F = Fk[0];
  // With DH = 0.1 and forces 10, 12 and 9 (heading, above, below), the central difference gives
  // (12 - 9) / 0.2 = 15 and the forward one (12 - 10) / 0.1 = 20. ICODE 1 does not write dF.
  if (ICODE == 3) dF = (Fk[1] - Fk[2]) / (2.0F * DH);
  if (ICODE == 2) dF = (Fk[1] - Fk[0]) / DH;
}

void INWADD(int NPER, std::span<const float> TABLE, float TP, std::span<float> B, int LUNIT,
            int& IERR) {
  const float x[1] = {TP};
  for (int k = 0; k < 6; ++k) {
    // Column 0 of TABLE holds the periods, hence k + 1: with NPER = 5, B[0] comes from indices 5
    // to 9.
    int check = 0, status = 0;
    const auto column =
        TABLE.subspan(static_cast<std::size_t>((k + 1) * NPER), static_cast<std::size_t>(NPER));
    LININT(column, B.subspan(static_cast<std::size_t>(k), 1), TABLE, x, NPER, 1, check, LUNIT,
           status);
    if (status < 0) {
      IERR = -1;
      ERRWAR("INWADD", 100, LUNIT, IERR);
      return;
    }
  }
}

void FOWADD(int ICUR, float T, std::span<const float> FDRIF, std::span<const float> STATE,
            std::span<const float> SPREAD, std::span<const float> B, std::span<float> FWDD,
            int LUNIT, int& IERR) {
  // The current stays zero when ICUR is below 1, and the body's own velocity alone then gives the
  // relative velocity.
  float ucx = 0.0F, ucy = 0.0F, ucz = 0.0F;
  if (ICUR >= 1 && !body_current(STATE[0], STATE[1], 0.0F, T, ucx, ucy, ucz, 5, LUNIT)) {
    IERR = -1;
    ERRWAR("FOWADD", 100, LUNIT, IERR);
    return;
  }
  const float theta0 = SPREAD[0];
  // With theta0 = 0, a current of 1.5 and a body velocity of 0.5 along x, vw is 1.0. It turns
  // negative when the body outruns the water.
  const float vw = std::cos(theta0) * (ucx - STATE[6]) + std::sin(theta0) * (ucy - STATE[7]);
  // Heave, roll and pitch get no damping here and must not keep old values.
  for (int k = 0; k < 6; ++k) FWDD[static_cast<std::size_t>(k)] = 0.0F;
  for (int k : {0, 1, 5}) {
    FWDD[static_cast<std::size_t>(k)] =
        FDRIF[static_cast<std::size_t>(k)] * B[static_cast<std::size_t>(k)] * vw;
  }
}

void FOWAD2(int ICUR, float T, std::span<const float> STATE, int MODE, std::span<const float> VEL,
            std::span<const float> D, std::span<float> F, std::span<const float> R, int LUNIT,
            int& IERR) {
  // F is both input and output, so its values are read before the products at the end overwrite
  // all six.
  float fx = F[0], fy = F[1], mz = F[5];
  if (MODE == 1) {
    float ucx = 0.0F, ucy = 0.0F, ucz = 0.0F;
    if (ICUR >= 1 && !body_current(STATE[0], STATE[1], 0.0F, T, ucx, ucy, ucz, 5, LUNIT)) {
      IERR = -1;
      ERRWAR("FOWAD2", 100, LUNIT, IERR);
      return;
    }
    const float psi = STATE[5];
    const float c = std::cos(psi), s = std::sin(psi);
    // The current is given in global axes and is turned by the heading before it is subtracted. At
    // psi = pi/2 a current of 1 along global x is -1 along the body's y axis, so vr2 = VEL[1] + 1.
    const float vr1 = VEL[0] - (ucx * c + ucy * s);
    const float vr2 = VEL[1] - (ucy * c - ucx * s);
    const float r = VEL[5];
    // D is stored by columns and addressed from 1: d(1, 3) is D[6].
    auto d = [&](int i, int j) { return D[static_cast<std::size_t>((j - 1) * 3 + i - 1)]; };
    // The minus sign makes a positive diagonal term oppose the relative motion.
    fx = -(d(1, 1) * vr1 + d(1, 2) * vr2 + d(1, 3) * r);
    fy = -(d(2, 1) * vr1 + d(2, 2) * vr2 + d(2, 3) * r);
    mz = -(d(3, 1) * vr1 + d(3, 2) * vr2 + d(3, 3) * r);
  }
  const float force[3] = {fx, fy, 0.0F};
  const float moment[3] = {0.0F, 0.0F, mz};
  MTXVEC(R, force, F.first(3));
  MTXVEC(R, moment, F.subspan(3, 3));
}

}  // namespace tendra
