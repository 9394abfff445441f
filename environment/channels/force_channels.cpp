// Wave force response channels of a body: first-order, slow-drift and
// drift-damping forces at one instant from the body's transfer tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "environment/channels/force_products.h"
#include "environment/current/current_evaluation.h"
#include "environment/prestochastic/wave_kinematics.h"

namespace tendra {

namespace {

using cfloat = std::complex<float>;

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

constexpr float kDeg = 57.295776f;

// Table k counts from one, and IMAP holds its one-based start in STORE measured in floats. The
// result is a view, not a copy, and covers twice as many floats as a real table of the same grid.
std::span<const cfloat> complex_table(const ForceTables& TF, int k) {
  const float* p = TF.STORE.data() + (TF.IMAP[sz(k - 1)] - 1);
  return {reinterpret_cast<const cfloat*>(p), sz(TF.NDIRTF * TF.NFRQTF)};
}
std::span<const float> real_table(const ForceTables& TF, int k) {
  return TF.STORE.subspan(sz(TF.IMAP[sz(k - 1)] - 1), sz(TF.NDIRTF * TF.NFRQTF));
}

void text7(int unit, const Line& ln) { unit_write(unit, Line().X(7).A(ln.str()).str()); }

// The products of a sea: the first-order sum of response k, and the drift
// sum of response k over a cosine or sine list. Each returns its status.
struct Products {
  // The functions capture the buffers and directions of the calling routine by reference, so a
  // Products object must not outlive that call.
  std::function<int(int, cfloat&)> first;
  std::function<int(int, const std::vector<cfloat>&, cfloat&)> drift;
};

// Modes 1 to 3 on the channels and the hand-over to GATHRV.
void force_values(const char* name, int MODE, const ForceGather& G, float TIME, int ICUR,
                  int NCHAN, std::span<const std::int32_t> ICODES, const ForceBody& B,
                  const Products& P, const std::vector<cfloat>& C, const std::vector<cfloat>& S,
                  int mode3_gather_label, int LUNIT, int& IERR) {
  // All seven entries go to GATHRV; those that a mode does not compute stay zero.
  std::array<float, 7> val{};
  auto fail = [&](int label) {
    IERR = -1;
    ERRWAR(name, label, LUNIT, IERR);
  };
  // Adds the real parts of the squares of the cosine and the sine sum. With pc = 3 + 2i and ps = 1
  // the value is 9 - 4 + 1 = 6. An imaginary part therefore counts negative, which lets a drift
  // value take either sign. If either sum fails, v is left alone.
  auto drift_value = [&](int k, float& v) {
    cfloat pc, ps;
    if (P.drift(k, C, pc) != 0 || P.drift(k, S, ps) != 0) return false;
    v = pc.real() * pc.real() - pc.imag() * pc.imag() + ps.real() * ps.real() -
        ps.imag() * ps.imag();
    return true;
  };
  int gather_label = 1600;
  if (MODE == 1) {
    for (int m = 0; m < std::min(NCHAN, 7); ++m) {
      cfloat s;
      // The last digit of the channel code selects the response, so codes 2 and 12 read the same
      // table.
      if (P.first(ICODES[sz(m)] % 10, s) != 0) return fail(1000);
      val[sz(m)] = s.real();
    }
    // The first two channels are turned by the heading as one horizontal vector. Both originals
    // are saved first because each result needs both. With psi = 90 degrees, (1, 0) becomes (0,
    // 1).
    if (G.KIND == 5) {
      const float psi = B.POS[5], a = val[0], b = val[1];
      val[0] = a * std::cos(psi) - b * std::sin(psi);
      val[1] = a * std::sin(psi) + b * std::cos(psi);
    }
  } else if (MODE == 2) {
    gather_label = 2600;
    for (int m = 0; m < std::min(NCHAN, 6); ++m)
      if (!drift_value(ICODES[sz(m)] % 10, val[sz(m)])) return fail(2000);
  } else if (MODE == 3) {
    gather_label = mode3_gather_label;
    // Nine damping coefficients, of which only those with a positive flag are evaluated. The
    // others stay zero and drop out of the sum below.
    std::array<float, 9> bm{};
    for (int e = 1; e <= 9; ++e)
      if (B.FLAGS[sz(e - 1)] > 0 && !drift_value(e, bm[sz(e - 1)])) return fail(3000);
    std::array<float, 6> v{};
    std::copy(B.VEL.begin(), B.VEL.begin() + 6, v.begin());
    std::array<float, 6> sc{};
    std::array<float, 9> r{};
    // The third angle is zero, so the heading takes no part in this rotation. It is applied
    // separately to the current below.
    EULMTS(std::array<float, 3>{B.POS[3], B.POS[4], 0.0f}, sc, r);
    ROTV6(v, r);
    // Without a current these stay zero and the relative velocity is the body's own.
    float uc = 0.0f, vc = 0.0f, wc = 0.0f;
    if (ICUR > 0) {
      int iret = 0;
      CUREVA(B.POS[0], B.POS[1], 0.0f, TIME, uc, vc, wc, iret);
      // Only negative codes stop the calculation; a positive one lets the current values be used.
      if (iret < 0) {
        std::string m1, m2;
        CURMSG(m1, m2, iret);
        unit_write(LUNIT, " ");
        unit_write(LUNIT, m1);
        unit_write(LUNIT, m2);
        return fail(3700);
      }
    }
    const float psi = B.POS[5];
    // The current is turned into the heading of the body. For psi = 90 degrees a current (1, 0)
    // becomes (0, -1).
    const float uh = uc * std::cos(psi) + vc * std::sin(psi);
    const float vh = vc * std::cos(psi) - uc * std::sin(psi);
    const float ur = v[0] - uh, vr = v[1] - vh, rr = v[5];
    // Coefficients 1 to 3 belong to the first relative velocity, 4 to 6 to the second and 7 to 9
    // to the yaw rate. The minus sign makes the force oppose the motion: a coefficient of 2 and a
    // velocity of 0.5 give -1.
    for (int i = 0; i < 3; ++i)
      val[sz(i)] = -(bm[sz(i)] * ur + bm[sz(3 + i)] * vr + bm[sz(6 + i)] * rr);
  } else {
    return fail(std::string_view(name) == "WVIFRC" ? 110 : 400);
  }
  // IERR is written only through fail, so after success it still holds the caller's value. The
  // label tells the modes apart in the report.
  int st = 0;
  GATHRV(1, val, NCHAN, ICODES, G.KIND, G.IBODY, G.IROW, G.ISTRIDE, G.T, G.IDS, G.LT, G.ST, LUNIT,
         st);
  if (st != 0) fail(gather_label);
}

// Having no channels is a warning, marked by IERR = 1 rather than -1. The true result tells the
// caller to return before any table is read.
bool no_channel(const char* name, int NCHAN, int LUNIT, int& IERR) {
  if (NCHAN >= 1) return false;
  IERR = 1;
  unit_write_empty(LUNIT, 1);
  text7(LUNIT, Line().A("*** WARNING ***: NCHAN = ").I(NCHAN, 3));
  text7(LUNIT, Line().A("IE. NO WAVE RESPONSE WILL BE CALCULATED"));
  ERRWAR(name, 110, LUNIT, IERR);
  return true;
}

// Real and imaginary parts become two lists of real amplitudes, so that drift_value can square the
// sum of each separately. The component 3 - 2i gives 3 in c and -2 in s. The input must hold at
// least n values.
void split(std::span<const cfloat> a, std::size_t n, std::vector<cfloat>& c, std::vector<cfloat>& s) {
  c.resize(n);
  s.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    c[i] = cfloat(a[i].real(), 0.0f);
    s[i] = cfloat(a[i].imag(), 0.0f);
  }
}

}  // namespace

// Validates the sea, finds how many frequencies the transfer tables cover, brings the directions
// into the table range and then builds the two sums for the kind of sea at hand. The work per mode
// is left to force_values, which does not know whether the sea is irregular or a set of regular
// waves.
void WTDFRC(int MODE, std::span<const std::int32_t> ENVCTL, const ForceGather& G, float TIME,
            int ICUR, int NWSTD1, int NWSTD2, std::span<const std::int32_t> IRSET, int NDIR1,
            int NDIR2, std::span<const float> DIR1, std::span<const float> DIR2,
            std::span<const std::complex<float>> COMP1, std::span<const std::complex<float>> COMP2,
            std::span<const float> FREQ, int NCHAN, std::span<const std::int32_t> ICODES,
            const ForceTables& TF, const ForceBody& B, std::span<const float> WREG, int LUNIT,
            int& IERR) {
  if (no_channel("WTDFRC", NCHAN, LUNIT, IERR)) return;
  auto message = [&](const Line& first, const char* closing, int label) {
    IERR = -1;
    unit_write_empty(LUNIT, 1);
    text7(LUNIT, first);
    unit_write_empty(LUNIT, 1);
    unit_write(LUNIT, closing);
    ERRWAR("WTDFRC", label, LUNIT, IERR);
  };
  if (NDIR1 < 1)
    return message(Line().A("NDIR1 =").I(NDIR1, 6).A(" WAVE COMPONENTS OF WIND SEA MUST "), " BE > 0 ", 110);
  // An irregular sea takes precedence; the number of the regular set matters only without one.
  const bool irregular = ENVCTL[90] > 0;
  const int set = ENVCTL[89];
  if (!irregular && set <= 0) {
    IERR = -1;
    ERRWAR("WTDFRC", 110, LUNIT, IERR);
    return;
  }
  const float wmax = TF.TFREQ[sz(TF.NFRQTF - 1)];
  int nf1 = 0, nf2 = 0, nc = 0, ndir2 = 0;
  if (irregular) {
    if (NWSTD1 <= 0)
      return message(Line().A("NWSTD1=").I(NWSTD1, 6).A(" NUMBER OF FREQUENCIES - WIND SEA "), "MUST  BE > 0 ", 8005);
    if (NWSTD2 < 0)
      return message(Line().A("NWSTD2=").I(NWSTD2, 6).A(" NUMBER OF FREQUENCIES - SWELL "), "MUST  BE > 0 ", 110);
    // Counts the lines up to the last tabulated frequency. With wmax = 2.005, a lowest line of 0.2
    // and a step of 0.01, the quotient 180.5 gives 181 lines. The clamp keeps at least one line
    // and no more than exist.
    nf1 = std::clamp(static_cast<int>((wmax - FREQ[1]) / FREQ[0]) + 1, 1, NWSTD1);
    if (NWSTD2 > 0) {
      // The swell has its own lowest frequency and step, in FREQ[3] and FREQ[5]. Without swell nf2
      // and ndir2 stay 0 and its directions are neither copied nor checked.
      nf2 = std::clamp(static_cast<int>((wmax - FREQ[3]) / FREQ[5]) + 1, 1, NWSTD2);
      ndir2 = NDIR2;
    }
  } else {
    // Each regular set has a record of seven integers whose fifth is the number of components. The
    // count that follows stops at the first frequency above wmax, so WREG has to be in ascending
    // order, and here nf1 may be 0.
    nc = IRSET[sz(7 * (set - 1) + 4)];
    while (nf1 < nc && WREG[sz(nf1)] <= wmax) ++nf1;
  }
  // Directions as the check leaves them (a table starting below 0 may turn
  // one by a full circle); the products use the checked values.
  const int nd1 = irregular ? NDIR1 : nc;
  std::vector<float> d1(DIR1.begin(), DIR1.begin() + nd1), d2(DIR2.begin(), DIR2.begin() + std::max(ndir2, 0));
  auto check = [&](std::vector<float>& dirs, int count) {
    for (int d = 0; d < count; ++d) {
      // Kept for the message, since CHKDIR may already have changed the entry.
      const float before = dirs[sz(d)];
      int st = 0;
      CHKDIR(TF.NDIRTF, TF.TDIR, dirs[sz(d)], 0.00001f, 0.7853982f, LUNIT, st);
      if (st != 0) {
        IERR = -1;
        unit_write(LUNIT, Line().X(5).A("ENVIRONMENT DIR(").I(d + 1, 3).A(")  = ").G(before * kDeg, 10, 4).A(" (DEG)").str());
        unit_write(LUNIT, Line().X(5).A("MUST BE >= TDIR(1)       = ").G(TF.TDIR[0] * kDeg, 10, 4).A(" (DEG) AND").str());
        unit_write(LUNIT, Line().X(5).A("        <= TDIR(NR)      = ").G(TF.TDIR[sz(TF.NDIRTF - 1)] * kDeg, 10, 4).A(" (DEG)").str());
        ERRWAR("WTDFRC", 8050, LUNIT, IERR);
        return false;
      }
    }
    return true;
  };
  if (!check(d1, std::min(NDIR1, nd1)) || !check(d2, ndir2)) return;
  // One scratch row shared by all products, sized for the longest of them. Every product
  // overwrites it, so its sum has to be taken before the next call.
  std::vector<cfloat> r(sz(std::max({NWSTD1, NWSTD2, nc, 1})));
  // Step first, then lowest frequency; the positions in FREQ differ between wind sea and swell.
  const float dww1[2] = {FREQ[0], FREQ[1]}, dww2[2] = {FREQ[5], FREQ[3]};
  auto sum = [&](int n) {
    cfloat s{};
    for (int i = 0; i < n; ++i) s += r[sz(i)];
    return s;
  };
  Products P;
  if (irregular) {
    P.first = [&](int k, cfloat& out) {
      int st = 0;
      UNDIRC(3, NDIR1, d1, nf1, dww1, COMP1, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ,
             complex_table(TF, k), {}, r, LUNIT, st);
      if (st != 0) return st;
      // The wind-sea sum is secured before the swell call reuses r.
      out = sum(nf1);
      if (nf2 > 0) {
        UNDIRC(3, NDIR2, d2, nf2, dww2, COMP2, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ,
               complex_table(TF, k), {}, r, LUNIT, st);
        out += sum(nf2);
      }
      return st;
    };
    P.drift = [&](int k, const std::vector<cfloat>& list, cfloat& out) {
      int st = 0;
      // DRTAIL supplies the starting value of out with the part of the lines beyond nf1, and the
      // sum over the tabulated lines is added to it. Reversing the two would lose a part. Only the
      // wind sea enters here; the swell contributes to the first-order sum alone.
      DRTAIL(NDIR1, d1, nf1, NWSTD1, list, TF.NDIRTF, TF.TDIR, TF.NFRQTF, real_table(TF, k), out);
      UNDIRC(7, NDIR1, d1, nf1, dww1, list, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ, {},
             real_table(TF, k), r, LUNIT, st);
      out += sum(nf1);
      return st;
    };
  } else {
    P.first = [&](int k, cfloat& out) {
      int st = 0;
      MUCOVI(3, nf1, WREG, d1, COMP1, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ,
             complex_table(TF, k), {}, r, LUNIT, st);
      out = sum(nf1);
      return st;
    };
    P.drift = [&](int k, const std::vector<cfloat>& list, cfloat& out) {
      int st = 0;
      // Each tail component is a direction of its own with one frequency.
      DRTAIL(nc - nf1, std::span<const float>(d1).subspan(sz(nf1)), 0, 1,
             std::span<const cfloat>(list).subspan(sz(nf1)), TF.NDIRTF, TF.TDIR, TF.NFRQTF,
             real_table(TF, k), out);
      // Covers the first nf1 components, while the tail above starts at component nf1. With nc = 5
      // and nf1 = 3 the last two go to DRTAIL.
      MUCOVI(7, nf1, WREG, d1, list, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ, {},
             real_table(TF, k), r, LUNIT, st);
      out += sum(nf1);
      return st;
    };
  }
  std::vector<cfloat> C, S;
  // Mode 1 uses the components directly, so the lists stay empty. The split covers all lines, not
  // just nf1, because the tail needs the rest.
  if (MODE == 2 || MODE == 3) split(COMP1, sz(irregular ? NWSTD1 * NDIR1 : nc), C, S);
  force_values("WTDFRC", MODE, G, TIME, ICUR, NCHAN, ICODES, B, P, C, S, 3800, LUNIT, IERR);
}

// Works on a list of single components with one frequency and direction each. The directions are
// handed on as given, without the check and adjustment of WTDFRC, so they must already suit the
// table.
void WVIFRC(int MODE, const ForceGather& G, float TIME, int ICUR, int N, std::span<const float> W,
            std::span<const float> DIR, std::span<const std::complex<float>> A, int NCHAN,
            std::span<const std::int32_t> ICODES, const ForceTables& TF, const ForceBody& B,
            int LUNIT, int& IERR) {
  if (no_channel("WVIFRC", NCHAN, LUNIT, IERR)) return;
  // Limits the sums to the part of W that the tables reach, with at least one component.
  const int nf = std::clamp(BRACKT(W, N, TF.TFREQ[sz(TF.NFRQTF - 1)]), 1, std::max(N, 1));
  std::vector<cfloat> r(sz(std::max(N, 1)));
  auto sum = [&] {
    cfloat s{};
    for (int i = 0; i < nf; ++i) s += r[sz(i)];
    return s;
  };
  Products P;
  P.first = [&](int k, cfloat& out) {
    int st = 0;
    MUCOVI(3, nf, W, DIR, A, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ, complex_table(TF, k), {},
           r, LUNIT, st);
    out = sum();
    return st;
  };
  // There is no tail term here, so components past nf add nothing to the drift force.
  P.drift = [&](int k, const std::vector<cfloat>& list, cfloat& out) {
    int st = 0;
    MUCOVI(7, nf, W, DIR, list, TF.NDIRTF, TF.TDIR, TF.NFRQTF, TF.TFREQ, {}, real_table(TF, k),
           r, LUNIT, st);
    out = sum();
    return st;
  };
  std::vector<cfloat> C, S;
  if (MODE == 2 || MODE == 3) split(A, sz(std::max(N, 0)), C, S);
  // Gathering in mode 3 is reported with label 3700, the label that a failing current also has;
  // WTDFRC uses 3800 for it.
  force_values("WVIFRC", MODE, G, TIME, ICUR, NCHAN, ICODES, B, P, C, S, 3700, LUNIT, IERR);
}

}  // namespace tendra
