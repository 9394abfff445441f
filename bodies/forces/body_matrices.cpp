/*
 * Builds the double-precision force, stiffness and mass arrays of the coupled bodies inside the
 * work array. SYMATR first runs the body loop, where the summation fills a body's FRCBLK block and
 * a single-precision stiffness that is then widened into STFBDY. It goes on to the groups only if
 * no body failed, since BSMATR sums those FRCBLK blocks. The state of one call travels in a
 * Matrices record whose spans point into the caller's work array. The first failure ends the call
 * and leaves what was already written in place.
 */
#include "bodies/forces/body_matrices.h"

#include <algorithm>
#include <array>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/forces/body_force_arrays.h"
#include "bodies/forces/dynamic_force_sum.h"
#include "bodies/forces/static_force_sum.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// Turns a number counted from 1 into an offset. Zero wraps to the largest size, so a number that
// may be 0 has to be tested before it comes here.
std::size_t at(long long k) {
  return static_cast<std::size_t>(k - 1);
}

// Word (r, c) of a 6 x 6 matrix stored as four 3 x 3 blocks by columns
// (rows 1-3/columns 1-3, rows 4-6/columns 1-3, rows 1-3/columns 4-6, rows
// 4-6/columns 4-6); r, c from 1.
std::size_t block_word(int r, int c) {
  // Row 5, column 2 lies in block 1 and gives 9 + 3 * 1 + 1 = 13. Row 2, column 4 lies in block 2
  // and gives 18 + 0 + 1 = 19.
  const int blk = (c > 3 ? 2 : 0) + (r > 3 ? 1 : 0);
  return static_cast<std::size_t>(9 * blk + 3 * ((c - 1) % 3) + (r - 1) % 3);
}

// Double array n: its start table entry counts doubles.
std::span<double> doubles(const BodySystemView& v, int n) {
  // An array number outside the start table gives an empty span, which the size check in bodies()
  // then refuses for 709 and 710.
  if (n < 1 || n > static_cast<int>(v.ipdms.size())) return {};
  const std::span<double> all(reinterpret_cast<double*>(v.iwa.data()), v.iwa.size() / 2);
  return body_system_words(all, v.ipdms[static_cast<std::size_t>(n - 1)], DMSINF(v.iwa, n, 1));
}

// What the body loop of one call shares.
struct Matrices {
  const BodyMatrixStep& step;
  BodySystemView v;
  int NRPRI;
  std::span<const std::string> NAMES;
  std::span<const int> LEVELS;
  int LUNIT;
  int& IERR;
  // Starts at the static label so that groups() has one to report when there are no bodies and
  // bodies() returns early.
  int label = 1000;
  std::span<double> FRCBLK{}, STFBDY{};
  // Stiffness of the current body only; bodies() clears it before each summation so that no term
  // of the body before can reach STFBDY.
  std::array<float, 36> work{};

  bool fail(int lbl) {
    IERR = -1;
    ERRWAR("SYMATR", lbl, LUNIT, IERR);
    return false;
  }
};

// Step 2.2: the static summation of one body through its arrays.
bool static_body(Matrices& m, StaticForceArrays& A, int b) {
  StaticBody B;
  int st = 0;
  if (!static_force_body(m.v, b, A, B, m.LUNIT, st)) return m.fail(1000);
  StaticSumCall c;
  c.IDEBUG = m.step.IDEBUG;
  c.IBDY = b;
  c.TIME = m.step.TIME;
  c.DT = m.step.DT;
  c.ITER = m.step.ITER;
  c.MODE = 2;
  c.LECHO = m.LUNIT;
  FORESS(c, A.SYS, B, m.FRCBLK.subspan(18 * at(b), 18), m.work, m.NRPRI, m.NAMES, m.LEVELS, m.LUNIT,
         st);
  return st >= 0 || m.fail(1000);
}

// Step 1, dynamic path: the values FORES takes from the control arrays
// of the run (657 words 5, 8 and 15, 658 word 1; the drift's wave count
// and step from the coupling control 650 and 658 word 8, the step
// of the body's drift tables when the waves are not made by FFT).
void dynamic_values(Matrices& m, DynamicSumCall& c) {
  const BodySystemView& v = m.v;
  c.IDEBUG = m.step.IDEBUG;
  c.TIME = m.step.TIME;
  // The dynamic step length comes from the run's control array; STEP.DT serves the static path
  // only.
  c.DT = v.real(658, 1);
  c.IT = m.step.IT, c.ISTEP = m.step.ISTEP, c.ITER = m.step.ITER;
  c.KSUB = m.step.KSUB, c.NSUB = m.step.NSUB;
  c.NRAMP = v.word(657, 5), c.NCODES = v.word(657, 8);
  c.ISTORE = m.step.ISTORE;
  c.EXP1 = v.word(11, 138) == 1 ? 1 : 0;
  c.EXP2 = v.word(657, 15);
  const bool fft = v.word(650, 2) == 1;
  c.NWAVE = fft ? v.word(650, 4) : v.word(650, 6);
  c.DWAVE = fft ? v.real(658, 8) : 0.0F;
}

// The drift's frequency step when the waves are not made by FFT: the mean
// step of the body's drift-table frequencies, which resolves the table the
// spectrum is integrated against; 0 when the body has no drift table of two
// frequencies or more.
float drift_table_step(const StaticBody& B) {
  for (const DriftTable& t : B.DRIFT) {
    // Skips tables with a single frequency, which would divide by zero, and tables whose list is
    // shorter than its count. Five frequencies from 0.2 to 1.0 give (1.0 - 0.2) / 4 = 0.2.
    if (t.NFRQ < 2 || t.FREQ.size() < static_cast<std::size_t>(t.NFRQ)) continue;
    return (t.FREQ[static_cast<std::size_t>(t.NFRQ - 1)] - t.FREQ[0]) /
           static_cast<float>(t.NFRQ - 1);
  }
  return 0.0F;
}

// Step 2.3: the dynamic summation of one body with its pair of rotations.
bool dynamic_body(Matrices& m, StaticForceArrays& A, DynamicSumCall& c, int b) {
  StaticBody B;
  DynamicBody D;
  DynamicSystem dyn;
  int st = 0;
  // The order matters: dynamic_force_body provides the body's switch row in D, and
  // static_force_body needs that row to choose the models of the dynamic path.
  if (!dynamic_force_body(m.v, b, A, dyn, D, m.LUNIT, st) ||
      !static_force_body(m.v, b, A, B, m.LUNIT, st, D.SWITCH)) {
    return m.fail(960);
  }
  // c.T takes two rotations of nine words each, the first with the heading measured from HEAD0,
  // the second with roll and pitch only. A heading of 1.2 with HEAD0 = 0.5 enters the first as
  // 0.7. The sines and cosines in sc are not used afterwards.
  const std::array<float, 3> rel = {B.STATE[3], B.STATE[4], B.STATE[5] - D.HEAD0};
  const std::array<float, 3> flat = {B.STATE[3], B.STATE[4], 0.0F};
  std::array<float, 6> sc{};
  EULMTS(rel, sc, std::span<float>(c.T).first(9));
  EULMTS(flat, sc, std::span<float>(c.T).subspan(9));
  c.IBDY = b;
  // c is shared by the whole body loop, so the step is set again for each body; otherwise the step
  // of the body before would stay.
  if (m.v.word(650, 2) != 1) c.DWAVE = drift_table_step(B);
  FORES(c, A.SYS, dyn, B, D, m.FRCBLK.subspan(18 * at(b), 18), m.work, m.NRPRI, m.NAMES, m.LEVELS,
        m.LUNIT, st);
  return st >= 0 || m.fail(960);
}

// Runs the summation body by body and widens the stiffness. Having no bodies counts as success,
// before MODULE is looked at, so the groups are still tried.
bool bodies(Matrices& m) {
  const int nbdy = m.v.word(11, 26);
  if (nbdy <= 0) return true;
  if (m.step.MODULE != 2 && m.step.MODULE != 3) {
    unit_write(m.LUNIT,
               Line().A("     ERROR IN MODULE PARAMETER, MODULE = ").I(m.step.MODULE, 5).str());
    unit_write(m.LUNIT, "     MODULE = 2 OR = 3 ONLY");
    return m.fail(1000);
  }
  m.label = m.step.MODULE == 2 ? 1000 : 960;
  if (m.FRCBLK.size() < 18 * static_cast<std::size_t>(nbdy) ||
      m.STFBDY.size() < 36 * static_cast<std::size_t>(nbdy)) {
    unit_write(m.LUNIT, " *** SYMATR: BODY ARRAYS 709, 710 DO NOT HOLD THE BODIES");
    return m.fail(m.label);
  }
  StaticForceArrays A;
  int st = 0;
  if (!static_force_system(m.v, A, m.LUNIT, st)) return m.fail(m.label);
  DynamicSumCall dyn;
  if (m.step.MODULE == 3) dynamic_values(m, dyn);
  for (int b = 1; b <= nbdy; ++b) {
    m.work.fill(0.0F);
    if (!(m.step.MODULE == 2 ? static_body(m, A, b) : dynamic_body(m, A, dyn, b))) return false;
    for (std::size_t k = 0; k < 36; ++k) m.STFBDY[36 * at(b) + k] = static_cast<double>(m.work[k]);
  }
  return true;
}

// Step 3: the groups of hydrodynamically coupled bodies.
bool groups(Matrices& m) {
  const BodySystemView& v = m.v;
  const int ngrp = v.word(691, 2);
  if (ngrp <= 0) return true;
  const std::span<const std::int32_t> ptr = v.ints(692), list = v.ints(693), rec = v.ints(706);
  const std::span<double> masgrp = doubles(v, 707), frcgrp = doubles(v, 708);
  const int nbdy = v.word(11, 26), nik = v.word(11, 27);
  for (int g = 1; g <= ngrp; ++g) {
    if (ptr.size() < static_cast<std::size_t>(g) + 1 ||
        rec.size() < 3 * static_cast<std::size_t>(g))
      return m.fail(m.label);
    // A group's members run from its own pointer up to the next group's, so the pointer array
    // needs one entry more than there are groups. Pointers 1, 3, 6 give group 2 the three members
    // from entry 3, and its order n must be 18.
    const int first = ptr[at(g)], nb = ptr[at(g + 1)] - first;
    const int m707 = rec[3 * at(g)], m708 = rec[3 * at(g) + 1], n = rec[3 * at(g) + 2];
    const std::span<const std::int32_t> members = body_system_words(list, first, nb);
    // Without IMASS no mass words are asked for, and BSMATR does not touch M. The 1LL keeps the
    // square out of int arithmetic.
    const std::span<double> M = body_system_words(masgrp, m707, m.step.IMASS ? 1LL * n * n : 0);
    const std::span<double> F = body_system_words(frcgrp, m708, n);
    if (nb < 1 || n != 6 * nb || static_cast<int>(members.size()) != nb ||
        static_cast<int>(F.size()) != n) {
      unit_write(m.LUNIT,
                 " *** SYMATR: BODY ARRAYS 692, 693, 706, 707, 708 DO NOT HOLD THE GROUPS");
      return m.fail(m.label);
    }
    int st = 0;
    // Control word 129 is passed before word 128: the record length NWREC that BSMATR steps by is
    // word 128.
    BSMATR(m.step.IMASS, nb, n, members, nbdy, nik, v.ints(20), v.word(11, 129), v.word(11, 128),
           v.word(11, 130), v.ints(17), v.ints(79), v.reals(662), m.FRCBLK, v.reals(83), F, M,
           m.LUNIT, st);
    if (st < 0) return m.fail(m.label);
  }
  return true;
}

}  // namespace

void SYMATR(const BodyMatrixStep& STEP, std::span<std::int32_t> IWA,
            std::span<const std::int32_t> IPDMS, int NRPRI, std::span<const std::string> NAMES,
            std::span<const int> LEVELS, int LUNIT, int& IERR) {
  IERR = 0;
  // Nothing may be stored through v.ipdms, because the cast drops the const of the caller's start
  // table to fit the view.
  const BodySystemView v{IWA, {const_cast<std::int32_t*>(IPDMS.data()), IPDMS.size()}};
  Matrices m{STEP, v, NRPRI, NAMES, LEVELS, LUNIT, IERR};
  m.FRCBLK = doubles(v, 709);
  m.STFBDY = doubles(v, 710);
  if (bodies(m)) groups(m);
}

void BSMATR(bool IMASS, int NB, int N, std::span<const std::int32_t> LIST, int NBDY, int NIKBDY,
            std::span<const std::int32_t> IKBDY, int /*NREC*/, int NWREC, int /*W130*/,
            std::span<const std::int32_t> IHCPAR, std::span<const std::int32_t> KHCPL,
            std::span<const float> MASBDY, std::span<const double> FRCBLK,
            std::span<const float> RHCPL, std::span<double> FRCGRP, std::span<double> MASGRP,
            int LUNIT, int& IERR) {
  const auto ld = static_cast<std::size_t>(N);
  if (IMASS) std::fill_n(MASGRP.begin(), ld * ld, 0.0);
  std::fill_n(FRCGRP.begin(), ld, 0.0);
  const auto dof3 = [&](int b) { return IKBDY[static_cast<std::size_t>(NIKBDY) * at(b) + 4] == 3; };
  for (int k = 1; k <= NB; ++k) {
    const int b = LIST[at(k)];
    const std::size_t o = 18 * at(b);
    for (int j = 1; j <= 6; ++j) {
      if (j > 3 && dof3(b)) continue;
      // The three vectors of a body lie 6 words apart: body 2 with j = 1 adds the words at offsets
      // 18, 24 and 30.
      const std::size_t w = o + at(j);
      FRCGRP[6 * at(k) + at(j)] = FRCBLK[w] + FRCBLK[w + 6] + FRCBLK[w + 12];
    }
  }
  if (!IMASS) return;
  const auto mg = [&](int r, int c) -> double& { return MASGRP[at(c) * ld + at(r)]; };
  for (int k = 1; k <= NB; ++k) {
    const int bk = LIST[at(k)];
    // MASBDY has three 36-word matrices per body, of which the first two are added here. A
    // three-freedom body fills only its translation block; the rest of its diagonal block keeps
    // the zeros set above.
    const std::size_t o = 108 * at(bk);
    const int n = dof3(bk) ? 3 : 6;
    for (int c = 1; c <= n; ++c) {
      for (int r = 1; r <= n; ++r) {
        const std::size_t w = o + block_word(r, c);
        mg(6 * (k - 1) + r, 6 * (k - 1) + c) =
            static_cast<double>(MASBDY[w]) + static_cast<double>(MASBDY[w + 36]);
      }
    }
    for (int l = k + 1; l <= NB; ++l) {
      const int bl = LIST[at(l)];
      // Each pair is looked up once, with the body listed first as the column, so the record must
      // exist for that order of the list. NBDY = 4, bk = 2 and bl = 3 give offset 4 * 1 + 2 = 6.
      const std::size_t e = static_cast<std::size_t>(NBDY) * at(bk) + at(bl);
      const int rec = e < IHCPAR.size() ? IHCPAR[e] : 0;
      const std::size_t w16 = static_cast<std::size_t>(NWREC) * (rec >= 1 ? at(rec) : 0) + 15;
      // The matrix start is tested against 1 before at() is used on it: at(0) + 36 would wrap
      // round to 35 and pass the size test.
      if (rec < 1 || w16 >= KHCPL.size() || KHCPL[w16] < 1 || at(KHCPL[w16]) + 36 > RHCPL.size()) {
        unit_write_empty(LUNIT, 1);
        unit_write(LUNIT, " *** PROGRAMMING ERROR ");
        unit_write(LUNIT, " Assumed hydrodynamic coupling ");
        unit_write(LUNIT, Line().A(" between body number : ").I(bk, 6).str());
        unit_write(LUNIT, Line().A(" and     body number : ").I(bl, 6).str());
        unit_write(LUNIT, " NOT found");
        // At this point FRCGRP is complete, but MASGRP is filled only up to the pair before this
        // one.
        IERR = -1;
        ERRWAR("BSMATR", 7100, LUNIT, IERR);
        return;
      }
      const std::span<const float> C = RHCPL.subspan(at(KHCPL[w16]), 36);
      for (int j = 1; j <= 6; ++j) {
        for (int i = 1; i <= 6; ++i) {
          const double cij = static_cast<double>(C[6 * at(j) + at(i)]);
          // The block and its transpose are both written, which keeps the coupling symmetric. For
          // k = 1, l = 2, i = 1 and j = 3, C[12] goes to (1, 9) and (9, 1).
          mg(6 * (k - 1) + i, 6 * (l - 1) + j) = cij;
          mg(6 * (l - 1) + j, 6 * (k - 1) + i) = cij;
        }
      }
    }
  }
}

}  // namespace tendra
