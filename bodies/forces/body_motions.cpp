/*
 * Adds first-order motion to the body states during time stepping and moves body motions in and
 * out of the component store. PREMO1 reads stored samples of a body, through INTBUF when they are
 * stored by heading, interpolates them in time with FOINT, scales them with RAMPVL and adds them
 * to the state. QAVMOT writes a body's motions to the store, and UPD_STATE reads code 29 back to
 * place certain bodies between stored rows. Rows, bodies, codes and identifiers count from 1;
 * store_values reads with a first argument of 2 and writes with 1.
 */
#include "bodies/forces/body_motions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/forces/body_kinematics.h"
#include "bodies/forces/sample_fetch.h"

namespace tendra {

namespace {

std::size_t at(long long i) { return static_cast<std::size_t>(i); }

constexpr float kTwoPi = 6.2831855F;
constexpr float kDegrees = 180.0F / 3.1415927F;

// The lines before the report of a failed read in INTBUF.
void write_body_code(int IBODY, int ICODE, int LPRINT) {
  for (int i = 0; i < 3; ++i) unit_write(LPRINT, "");
  unit_write(LPRINT, Line().X(5).A("Body").I(IBODY, 3).A("   IRESP =").I(ICODE, 3).str());
}

// The message of a heading that no pair of generated headings brackets.
void write_heading_outside(float psi, int NDIR, std::span<const float> DIRS, int IBODY, int ICODE,
                           int LPRINT) {
  for (int i = 0; i < 3; ++i) unit_write(LPRINT, "");
  unit_write(LPRINT, "     *** ERROR during time domain simulation, heading");
  unit_write(LPRINT, "               of body outside range defined when");
  unit_write(LPRINT, "               generating responses.");
  unit_write(LPRINT,
             Line().X(5).A("          BODY =").I(IBODY, 3).A("  IRESP =").I(ICODE, 3).str());
  int ignored = 0;
  // The heading printed is the one after INTBUF's whole-turn shifts, so it can be compared
  // directly with the list below it. The status of the print is ignored because the caller fails
  // in any case.
  PRNVAL("PSI   ", psi * kDegrees, LPRINT, ignored);
  unit_write(LPRINT, "");
  unit_write(LPRINT, "     Input directions to INTBUF");
  for (int d = 1; d <= NDIR; ++d) {
    unit_write(LPRINT, Line().X(5).A("Dir").I(d, 3).F(DIRS[at(d - 1)] * kDegrees, 8, 2).str());
  }
}

// Fails a routine of the body loop at `label`.
void fail(std::string_view name, int label, int LPRINT, int& IERR) {
  IERR = -1;
  ERRWAR(name, label, LPRINT, IERR);
}

}  // namespace

float RAMPVL(float TR, float T, int IORDER) {
  // These two tests come before the division, so a ramp of zero length never divides by zero: it
  // gives 0 up to time 0 and 1 after it.
  if (T <= 0.0F) return 0.0F;
  if (T >= TR) return 1.0F;
  const float e = T / TR, e2 = e * e, e3 = e2 * e;
  float v = 0.0F;
  // The polynomials of orders 1 to 8 rise from 0 to 1 with zero slope at both ends and differ in
  // how many further derivatives vanish there. Order 4 has the slope 30 e^2 (1 - e)^2, and at e =
  // 0.5 it gives 0.125 * (10 - 7.5 + 1.5) = 0.5.
  switch (IORDER) {
    case 1: v = e2 * (3.0F - 2.0F * e); break;
    case 2: v = e2 * (6.0F - 8.0F * e + 3.0F * e2); break;
    case 3: v = e2 * (10.0F - 20.0F * e + 15.0F * e2 - 4.0F * e3); break;
    case 4: v = e3 * (10.0F - 15.0F * e + 6.0F * e2); break;
    case 5: v = e3 * (20.0F - 45.0F * e + 36.0F * e2 - 10.0F * e3); break;
    case 6: v = e2 * e2 * (35.0F - 84.0F * e + 70.0F * e2 - 20.0F * e3); break;
    case 7: v = e2 * e3 * (21.0F - 35.0F * e + 15.0F * e2); break;
    case 8: v = e3 * e3 * (28.0F - 48.0F * e + 21.0F * e2); break;
    default: v = 0.0F; break;  // no caller passes another order
  }
  // Removes what rounding may add outside 0 to 1.
  return std::clamp(v, 0.0F, 1.0F);
}

void FOINT(float DT, float DTSUB, int K, int IPOS, std::span<const float> S1,
           std::span<const float> S2, std::span<const float> S3, std::span<float> X,
           std::span<float> V, int LPRINT, int& IERR) {
  IERR = 0;
  if (IPOS < 1 || IPOS > 3) {
    fail("FOINT ", 8000, LPRINT, IERR);
    return;
  }
  // Time since sample IPOS; at K = 1 it is 0 and X is that sample itself.
  const float tau = static_cast<float>(K - 1) * DTSUB;
  for (std::size_t i = 0; i < X.size(); ++i) {
    // o is the quadratic coefficient of the parabola through the three samples; g is its value and
    // h / (2 DT) its slope at sample IPOS. Samples 0, 1, 4 with DT = 1, IPOS = 2 and tau = 0.5
    // give o = 1, g = 1 and h = 4, so X = 1 + 1 + 0.25 = 2.25 and V = 2 + 1 = 3. DT must not be
    // zero.
    const float o = (S1[i] + S3[i] - 2.0F * S2[i]) / (2.0F * DT * DT);
    float g = 0.0F, h = 0.0F;
    if (IPOS == 1) {
      g = S1[i];
      h = 4.0F * S2[i] - 3.0F * S1[i] - S3[i];
    } else if (IPOS == 2) {
      g = S2[i];
      h = S3[i] - S1[i];
    } else {
      g = S3[i];
      h = S1[i] - 4.0F * S2[i] + 3.0F * S3[i];
    }
    X[i] = g + h * tau / (2.0F * DT) + o * tau * tau;
    V[i] = h / (2.0F * DT) + 2.0F * o * tau;
  }
}

void INTBUF(float PSI, std::span<float> VALUES, int NDIR, std::span<const float> DIRS, int ICODE,
            int IBODY, int IT, const ComponentStore& STORE, int LPRINT, int& IERR) {
  IERR = 0;
  // Code 28 carries nine values and the others six; VALUES must be at least that long.
  const int m = ICODE == 28 ? 9 : 6;
  const std::span<float> out = VALUES.first(at(m));
  std::fill(out.begin(), out.end(), 0.0F);
  if (NDIR < 1) {
    write_body_code(IBODY, ICODE, LPRINT);
    fail("INTBUF", 5000, LPRINT, IERR);
    return;
  }
  if (NDIR == 1) {
    // A single heading needs no interpolation. Identifier 11 is what 10 * j + 1 gives for the
    // first heading.
    store_values(2, STORE, ICODE, IBODY, IT, 11, out, LPRINT, IERR);
    if (IERR < 0) {
      write_body_code(IBODY, ICODE, LPRINT);
      fail("INTBUF", 5000, LPRINT, IERR);
    }
    return;
  }
  const f1view<const float> dirs(DIRS.data(), NDIR);
  float psi = ANGSYM(PSI);
  // ANGSYM gives an angle within half a turn of zero, but the list may cover another range, such
  // as 0 to 360 degrees. The heading is therefore moved by up to two turns towards the list: -30
  // degrees becomes 330.
  if (psi < dirs(1)) {
    psi += kTwoPi;
    if (psi < dirs(1)) psi += kTwoPi;
  } else if (psi > dirs(NDIR)) {
    psi -= kTwoPi;
    if (psi > dirs(NDIR)) psi -= kTwoPi;
  }
  int j = 0;
  // The search relies on a rising list. A heading equal to an inner entry takes the lower pair,
  // where the weight becomes 1 and selects that entry's values.
  for (int d = 1; d < NDIR; ++d) {
    if (dirs(d) <= psi && psi <= dirs(d + 1)) {
      j = d;
      break;
    }
  }
  // Neighbours closer than 0.001 rad are refused because the weight below divides by their
  // distance. VALUES stays zero under both labels.
  const int label = j == 0 ? 1000 : std::abs(dirs(j) - dirs(j + 1)) < 0.001F ? 1100 : 0;
  if (label != 0) {
    write_heading_outside(psi, NDIR, DIRS, IBODY, ICODE, LPRINT);
    fail("INTBUF", label, LPRINT, IERR);
    return;
  }
  std::array<float, 9> a{}, b{};
  int st = 0;
  store_values(2, STORE, ICODE, IBODY, IT, 10 * j + 1, std::span<float>(a).first(at(m)), LPRINT,
               st);
  if (st >= 0) {
    store_values(2, STORE, ICODE, IBODY, IT, 10 * (j + 1) + 1, std::span<float>(b).first(at(m)),
                 LPRINT, st);
  }
  if (st < 0) {
    write_body_code(IBODY, ICODE, LPRINT);
    fail("INTBUF", 5000, LPRINT, IERR);
    return;
  }
  // With headings of 0 and 90 degrees, a body at 30 degrees takes one third of the way from a to
  // b.
  const float w = (psi - dirs(j)) / (dirs(j + 1) - dirs(j));
  for (int i = 0; i < m; ++i) out[at(i)] = a[at(i)] + w * (b[at(i)] - a[at(i)]);
}

void PREMO1(float DT, int IT, int ISTEP, int K, int NSUB, int NRAMP, int NSTO, int NCODES,
            int LDDIR, std::span<const std::int32_t> NDIR, std::span<const float> DIRS, int NBDY,
            std::span<const std::int32_t> ISW, std::span<const std::int32_t> ISRC,
            std::span<const std::int32_t> DIRECTORY, std::span<const std::int32_t> IDS,
            std::span<const float> STATE, std::span<const float> GAMMA, std::span<float> GAMTOT,
            int ISTORE, std::span<float> STORE, std::span<float> STATOT, std::span<float> VELTOT,
            std::span<const float> VELLOC, std::span<const double> ACCLOC,
            std::span<float> ACCTOT, int LPRINT, int& IERR) {
  IERR = 0;
  constexpr int code = 31;
  const float sub = DT / static_cast<float>(NSUB);
  float fact = 1.0F;
  // The ramp lasts NRAMP steps and is followed down to the sub-step. With NRAMP = 10, ISTEP = 6
  // and K = 1 half of it has passed, and order 4 gives the factor 0.5.
  if (ISTEP <= NRAMP) {
    fact = RAMPVL(static_cast<float>(NRAMP) * DT,
                  static_cast<float>(ISTEP - 1) * DT + static_cast<float>(K - 1) * sub, 4);
  }
  // The totals start as copies of the state without first-order motion, so a body skipped in the
  // loop still has complete totals. ACCTOT receives nothing beyond this copy.
  std::copy_n(GAMMA.begin(), 9 * at(NBDY), GAMTOT.begin());
  std::copy_n(STATE.begin(), 12 * at(NBDY), STATOT.begin());
  std::copy_n(VELLOC.begin(), 6 * at(NBDY), VELTOT.begin());
  for (long long i = 0; i < 6LL * NBDY; ++i) ACCTOT[at(i)] = static_cast<float>(ACCLOC[at(i)]);

  const ComponentStore store{DIRECTORY, IDS, NCODES, NSTO, STORE};
  for (int b = 1; b <= NBDY; ++b) {
    const long long rec = static_cast<long long>(b - 1) * NCODES;
    // A run with fewer switch codes has no first-order motions.
    if (NCODES < code || ISW[at(rec + code - 1)] <= 0) continue;
    // ISRC has two words per code and body. The second decides here whether the six values are
    // stored directly (1) or heading by heading.
    const int s2 = ISRC[at(2 * rec + 2 * (code - 1) + 1)];
    SampleFetch fetch;
    if (!sample_fetch(IT, K, NSTO, fetch)) {
      write_short_window(NSTO, LPRINT);
      return fail("PREMO1", 520, LPRINT, IERR);
    }
    const std::span<const float> st = STATE.subspan(12 * at(b - 1), 12);
    std::array<float, 6> s1{}, s2v{}, s3{};
    const int failed = read_samples(fetch, s1, s2v, s3, [&](int row, std::span<float> v) {
      int rst = 0;
      if (s2 == 1) {
        store_values(2, store, code, b, row, 1, v, LPRINT, rst);
      } else {
        // Response set 2 of the body: its heading count and list.
        const int ndir = NDIR[at(5 * (b - 1) + 1)];
        const std::span<const float> dirs = DIRS.subspan(at((5LL * (b - 1) + 1) * LDDIR));
        // The responses are looked up at the heading of STATE, before any first-order rotation is
        // added.
        INTBUF(st[5], v, ndir, dirs, code, b, row, store, LPRINT, rst);
      }
      return rst >= 0;
    });
    if (failed >= 0) return fail("PREMO1", fetch.reads == 1 ? 520 : 521 + failed, LPRINT, IERR);

    std::array<float, 6> x{}, v{};
    FOINT(DT, sub, K, fetch.position, s1, s2v, s3, x, v, LPRINT, IERR);
    if (IERR < 0) return fail("PREMO1", 525, LPRINT, IERR);
    for (std::size_t i = 0; i < 6; ++i) {
      x[i] *= fact;
      v[i] *= fact;
    }
    // The lowest bit of ISTORE keeps the displacements after the ramp, with translations still in
    // body axes. All sub-steps of a step address the same row IT.
    if ((ISTORE & 1) != 0) {
      int wst = 0;
      store_values(1, store, code, b, IT, 1, x, LPRINT, wst);
      if (wst < 0) return fail("PREMO1", 530, LPRINT, IERR);
    }

    // Translations are in body axes, rotations add to the Euler angles.
    const std::span<const float> T = GAMMA.subspan(9 * at(b - 1), 9);
    const std::span<float> tot = STATOT.subspan(12 * at(b - 1), 12);
    std::array<float, 3> gx{}, gv{};
    MXVEC(T, std::span<const float>(x).first(3), gx);
    MXVEC(T, std::span<const float>(v).first(3), gv);
    for (std::size_t i = 0; i < 3; ++i) {
      tot[i] = st[i] + gx[i];
      tot[3 + i] = st[3 + i] + x[3 + i];
      tot[6 + i] = st[6 + i] + gv[i];
      tot[9 + i] = st[9 + i] + v[3 + i];
    }
    const std::span<float> gt = GAMTOT.subspan(9 * at(b - 1), 9);
    const std::span<float> vt = VELTOT.subspan(6 * at(b - 1), 6);
    std::array<float, 6> sc{};
    // The total angles must be complete before this call, and gt and sc must be formed before the
    // next two. The total velocities are expressed in the axes turned by the first-order motion,
    // not in those of GAMMA.
    EULMTS(tot.subspan(3, 3), sc, gt);
    MTXVEC(gt, tot.subspan(6, 3), vt.first(3));
    EULOMG(sc, tot.subspan(9, 3), vt.subspan(3, 3));
  }
}

// Sets position, angles and their rates for bodies with IKBDY word 5 equal to 4 and word 150 equal
// to 1; other bodies keep their STATE. A parabola goes through the rows j - 1, j and j + 1, and B
// is the distance from row j in steps.
void UPD_STATE(int NIKBDY, std::span<const std::int32_t> IKBDY, float DT, float DTSUB, int K,
               int ISTEP, int ILAST, int IT, int NSTO, std::span<const std::int32_t> DIRECTORY,
               std::span<const std::int32_t> IDS, int NCODES, int NBDY, std::span<float> STORE,
               std::span<float> STATE, int LPRINT, int& IERR) {
  IERR = 0;
  const ComponentStore store{DIRECTORY, IDS, NCODES, NSTO, STORE};
  const float tau = static_cast<float>(K - 1) * DTSUB / DT;
  for (int b = 1; b <= NBDY; ++b) {
    const long long rec = static_cast<long long>(b - 1) * NIKBDY;
    if (IKBDY[at(rec + 4)] != 4 || IKBDY[at(rec + 149)] != 1) continue;
    // Three rows around IT must lie in the window of one item.
    if (NSTO < 3) {
      write_short_window(NSTO, LPRINT);
      return fail("UPD_STATE", 1100, LPRINT, IERR);
    }
    // j and B change together so that j + B stays IT + tau. The middle row moves up at the start
    // of the window; at its end or at the last step it moves down, and the parabola is continued
    // past its third row. IT = 8 at the last step with tau = 0.5 gives j = 7 and B = 1.5.
    int j = IT;
    float B = tau;
    if (IT == 1) {
      j = 2;
      B = tau - 1.0F;
    } else if (IT == NSTO) {
      j = NSTO - 1;
      B = tau + 1.0F;
    } else if (ISTEP == ILAST) {
      j = IT - 1;
      B = tau + 1.0F;
    }
    // At the last step with IT = 2 the row before IT - 1 lies outside the
    // window and the row after IT is not stored: the motion continues
    // along the line through rows 1 and 2.
    const bool line = j == 1;
    if (line) {
      j = 2;
      B = tau;
    }
    std::array<std::array<float, 6>, 3> rows{};
    constexpr std::array<int, 3> labels{1100, 1110, 1120};
    for (int r = 0; r < (line ? 2 : 3); ++r) {
      int st = 0;
      store_values(2, store, 29, b, j - 1 + r, 1, rows[at(r)], LPRINT, st);
      if (st < 0) return fail("UPD_STATE", labels[at(r)], LPRINT, IERR);
    }
    if (line) {
      // A third value on the line makes the quadratic term vanish: rows 1.0 and 1.5 give 2.0, so c
      // = 0.5, q = 0, and B = 0.5 yields 1.75.
      for (std::size_t i = 0; i < 6; ++i) rows[2][i] = 2.0F * rows[1][i] - rows[0][i];
    }
    const std::span<float> s = STATE.subspan(12 * at(b - 1), 12);
    for (std::size_t i = 0; i < 6; ++i) {
      const float P = rows[0][i], M = rows[1][i], N = rows[2][i];
      // c is the slope at the middle row and q half the second difference, both per step, so the
      // rate below is divided by DT. P = 0, M = 1, N = 4 and B = 1.5 give c = 2, q = 1 and 1 + 1.5
      // * (2 + 1.5) = 6.25.
      const float c = (N - P) / 2.0F, q = (N + P) / 2.0F - M;
      s[i] = M + B * (c + q * B);
      s[6 + i] = (2.0F * q * B + c) / DT;
    }
  }
}

void QAVMOT(int IBODY, int IT, int NIKBDY, std::span<std::int32_t> IWORK, f1view<float> /*RWORK*/,
            std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> IKBDY,
            std::span<const float> STATE, std::span<const float> ACCSTA,
            std::span<const float> VELLOC, std::span<const float> STATOT, std::span<float> STORE,
            int LPRINT, int& IERR) {
  IERR = 0;
  const BodySystemView v{IWORK, std::span<std::int32_t>(const_cast<std::int32_t*>(IPDMS.data()),
                                                        IPDMS.size())};
  const ComponentStore store{v.ints(store_directory_array), v.ints(store_identifier_array),
                             v.word(657, 8), v.word(657, 10), STORE};
  // Bodies with IKBDY word 5 equal to 2 are stored from identifier 11 on, others from 1, which is
  // where UPD_STATE reads code 29. Code 33 uses 1 for both.
  const int first = IKBDY[at(static_cast<long long>(IBODY - 1) * NIKBDY + 4)] == 2 ? 11 : 1;
  std::array<float, 6> values{};
  struct Item {
    int code;
    std::span<const float> from;
    int first_id;
  };
  const std::array<Item, 4> items{{
      {29, STATE.subspan(12 * at(IBODY - 1), 6), first},
      {30, ACCSTA.subspan(6 * at(IBODY - 1), 6), first},
      {32, VELLOC.subspan(6 * at(IBODY - 1), 6), first},
      {33, STATOT.subspan(12 * at(IBODY - 1), 6), 1},
  }};
  for (const Item& item : items) {
    std::copy(item.from.begin(), item.from.end(), values.begin());
    int st = 0;
    store_values(1, store, item.code, IBODY, IT, item.first_id, values, LPRINT, st);
    // The label carries the code, so a failed write of code 32 is reported at 5032. Items written
    // before it stay in the store.
    if (st < 0) {
      IERR = -1;
      ERRRTN("QAVMOT", 5000 + item.code, LPRINT, IERR);
      return;
    }
  }
}

}  // namespace tendra
