/*
 * Brings the coupled bodies into the line model's system of equations. TNDQAV drives a step: it
 * finds the place in the body time series, lets QAVDAT pass the nodes' motion to the body arrays,
 * and lets QAVO_BODY run the force models. For each body, QAVTND then forms element-sized vectors
 * and matrices, which are turned, expanded where needed and added to the global arrays.
 * QAVO_STIFFNESS adds further body stiffness when K is 0 or 3. All of them share one
 * FeCouplingState record, both as scratch space and as memory between calls, so calls must not
 * overlap.
 */
#include "bodies/coupled/fe_coupling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/body_mass.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupled/integration_parameters.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "fem/kernels/line_tools.h"
#include "fem/time_step_contributions.h"
#include "linalg/assembly.h"

namespace tendra {

namespace {

// Values first .. first + n - 1 (from 1) of `a`; empty when they do not lie
// in it: positions come from records read from the body files.
template <class T>
std::span<T> coupling_slice(std::span<T> a, long long first, long long n) {
  // An empty span stands for both a refused range and n = 0, so callers that need values test for
  // emptiness before they index.
  if (first < 1 || n < 0 || first + n - 1 > static_cast<long long>(a.size())) return {};
  return a.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n));
}

// The body arrays of the body-system work array, located through IPDMS
// (entry N: position of body array N in units of its element size).
struct CouplingBodyArrays {
  // The three views cover the same storage, so a position is meaningful only together with the
  // element type of its array.
  std::span<std::int32_t> iwork;
  f1view<float> rwork;
  f1view<double> dwork;
  std::span<const std::int32_t> ipdms;

  // An array number outside the table gives position 0, which coupling_slice refuses; an unknown
  // array thus ends as an empty span.
  long long start(int n) const {
    return n >= 1 && n <= static_cast<int>(ipdms.size()) ? ipdms[static_cast<std::size_t>(n - 1)]
                                                         : 0;
  }
  long long count(int n) const { return DMSINF(iwork, n, 1); }
  std::span<std::int32_t> ints(int n) const { return coupling_slice(iwork, start(n), count(n)); }
  std::span<float> reals(int n) const {
    return coupling_slice(std::span<float>(rwork.data(), static_cast<std::size_t>(rwork.size())),
                          start(n), count(n));
  }
  std::span<double> dbls(int n) const {
    return coupling_slice(std::span<double>(dwork.data(), static_cast<std::size_t>(dwork.size())),
                          start(n), count(n));
  }
  // A real array of two words per body value seen as doubles (ACCLOC);
  // empty when it does not start on a double.
  std::span<double> reals_as_dbls(int n) const {
    const long long first = start(n), words = count(n);
    // Positions count single words from 1, so a double begins on an odd one: word 5 is the first
    // half of double (5 + 1) / 2 = 3. An even start would straddle two doubles.
    if (first < 1 || first % 2 == 0) return {};
    return coupling_slice(std::span<double>(dwork.data(), static_cast<std::size_t>(dwork.size())),
                          (first + 1) / 2, words / 2);
  }
};

// v := Q v on every group of three values of v(1..n); Q by columns.
void coupling_turn_vector(std::span<double> v, int n, const double (&Q)[9]) {
  // The three results go through `x` because each needs all three old values. All groups are
  // turned, not only those of the body's end, so the other end must have been cleared. One or two
  // values left over at the end stay as they are.
  for (int g = 0; g + 3 <= n; g += 3) {
    double x[3];
    for (int i = 0; i < 3; ++i) {
      x[i] = Q[i] * v[g] + Q[3 + i] * v[g + 1] + Q[6 + i] * v[g + 2];
    }
    std::copy(x, x + 3, v.begin() + g);
  }
}

// X := Q X Q^T on every 3 x 3 block of the n x n matrix X (by columns).
void coupling_turn_matrix(std::span<double> X, int n, const double (&Q)[9]) {
  // n must be a multiple of three. Each block depends only on its own old values, so the work can
  // be done in place: Q X is formed in `qx` first, and only then multiplied by the transpose of Q
  // and written back.
  for (int bj = 0; bj < n; bj += 3) {
    for (int bi = 0; bi < n; bi += 3) {
      double qx[3][3];
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          double s = 0.0;
          for (int k = 0; k < 3; ++k) s += Q[3 * k + i] * X[(bj + j) * n + bi + k];
          qx[i][j] = s;
        }
      }
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          double s = 0.0;
          for (int k = 0; k < 3; ++k) s += qx[i][k] * Q[3 * k + j];
          X[(bj + j) * n + bi + i] = s;
        }
      }
    }
  }
}

void coupling_lumped_mass_message(int LPRINT) {
  unit_write(LPRINT, "");
  unit_write(LPRINT, "   *** ERROR ***");
  unit_write(LPRINT, "   Not possible to use lumped mass formulation in ");
  unit_write(LPRINT, "   combination with QAVO load model !");
  unit_write(LPRINT, "");
}

void coupling_cable_message(int body, int LPRINT) {
  unit_write(LPRINT, "");
  unit_write(LPRINT, "   *** ERROR ***");
  unit_write(LPRINT, "   QAVO 6-dofs body cannot be connected to ");
  unit_write(LPRINT, "cable element ");
  unit_write(LPRINT, Line().X(3).A("ISBODY = ").I(body, 10).str());
  unit_write(LPRINT, "");
}

// The element of a coupling record in the line model: its two nodes, the
// first dof and the dof count of each; false when the record names no
// element of the model.
struct CouplingElement {
  // Nodes and first dofs count from 1, as in the model's tables; `d1` and `d2` are the numbers of
  // dofs the two nodes carry.
  int e = 0, n1 = 0, n2 = 0, dof1 = 0, dof2 = 0, d1 = 0, d2 = 0;
};

bool coupling_element(int e, std::span<const std::int32_t> MNPC,
                      std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                      CouplingElement& el) {
  if (e < 1 || e > static_cast<int>(MPMNPC.size())) return false;
  const long long p = MPMNPC[static_cast<std::size_t>(e - 1)];
  if (p < 1 || p + 1 > static_cast<long long>(MNPC.size())) return false;
  el.e = e;
  el.n1 = MNPC[static_cast<std::size_t>(p - 1)];
  el.n2 = MNPC[static_cast<std::size_t>(p)];
  // The upper test is strict because the entry after the node's own is read too: entries 13 and 19
  // mean first dof 13 and six dofs. MADOF therefore has to hold one entry more than there are
  // nodes.
  const auto node_ok = [&](int n) { return n >= 1 && n < static_cast<int>(MADOF.size()); };
  if (!node_ok(el.n1) || !node_ok(el.n2)) return false;
  el.dof1 = MADOF[static_cast<std::size_t>(el.n1 - 1)];
  el.dof2 = MADOF[static_cast<std::size_t>(el.n2 - 1)];
  el.d1 = MADOF[static_cast<std::size_t>(el.n1)] - el.dof1;
  el.d2 = MADOF[static_cast<std::size_t>(el.n2)] - el.dof2;
  return true;
}

void coupling_element_message(int body, int e, int LPRINT) {
  unit_write(LPRINT, Line()
                         .A(" *** TNDQAV: coupled body")
                         .I(body, 5)
                         .A(" names element")
                         .I(e, 8)
                         .A(" which the model does not hold")
                         .str());
}

// Static positions (body array 22, 6 per body) back from the body state
// (array 661, 12 per body).
bool coupling_positions_from_state(const CouplingBodyArrays& b, int nbdy, int LPRINT) {
  int status = 0;
  const std::span<float> state = b.reals(661);
  STAPOS(nbdy, b.reals(22), state, state, 2, LPRINT, status);
  // Any nonzero status counts as failure here, positive ones included.
  return status == 0;
}

// Each body's structural and added mass (body array 662) from the body-system
// description at its present position.
bool coupling_body_masses(const CouplingBodyArrays& b, int LPRINT, int& IERR) {
  const std::span<std::int32_t> control = b.ints(11);
  if (control.size() < 28) return false;
  const int nbdy = control[25], nikbdy = control[26], nirbdy = control[27];
  const std::span<std::int32_t> motmod = b.ints(80), ikbdy = b.ints(20), irbdy = b.ints(21);
  const std::span<float> rmas = b.reals(25), amas = b.reals(26), cog = b.reals(24);
  const std::span<float> rdhf = b.reals(52), rsml = b.reals(40), pos = b.reals(22);
  const std::span<float> a93 = b.reals(93), a94 = b.reals(94), a664 = b.reals(664);
  const std::span<std::int32_t> a92 = b.ints(92);
  const std::span<std::int32_t> kdhf = b.ints(51);
  const std::span<float> a662 = b.reals(662);
  // The rest of an array from a position counted from 1; a position outside the array gives an
  // empty span.
  const auto tail = [](auto a, long long first) {
    using S = decltype(a);
    if (first < 1 || first > static_cast<long long>(a.size())) return S();
    return a.subspan(static_cast<std::size_t>(first - 1));
  };
  for (int i = 1; i <= nbdy; ++i) {
    const long long k = i - 1;
    const auto ik = coupling_slice(std::span<const std::int32_t>(ikbdy), k * nikbdy + 1, nikbdy);
    const auto ir = coupling_slice(std::span<const std::int32_t>(irbdy), k * nirbdy + 1, nirbdy);
    const auto mass = coupling_slice(a662, 108 * k + 1, 108);
    const auto p = coupling_slice(std::span<const float>(pos), 6 * k + 1, 6);
    const auto rm = coupling_slice(std::span<const float>(rmas), 7 * k + 1, 7);
    const auto cg = coupling_slice(std::span<const float>(cog), 3 * k + 1, 3);
    // The record lengths follow from the highest words read below: 140 of the integer record and
    // 43 of the second one. A body that fails ends the whole routine, while the masses of the
    // bodies before it are already written.
    if (ik.size() < 140 || ir.size() < 43 || mass.empty() || p.empty() || rm.empty() ||
        cg.empty() || k >= static_cast<long long>(motmod.size())) {
      return false;
    }
    // Word n of the body's integer record, counted from 1. Many of these words are starting
    // positions of the body's data inside arrays shared by all bodies.
    const auto w = [&](int n) { return ik[static_cast<std::size_t>(n - 1)]; };
    // Sets the length of the slice of array 40 as 22 + 5n values, so n = 3 takes 37. A negative n
    // is treated as zero in that length only; MASMAT receives n unchanged.
    const int n = w(69);
    MASMAT(motmod[static_cast<std::size_t>(k)], rm,
           coupling_slice(std::span<const float>(amas), w(11), 36), ir[3], ir[42],
           tail(std::span<const float>(rdhf), w(84)),
           tail(std::span<const std::int32_t>(kdhf), w(83)), w(82),
           tail(std::span<const float>(a94), w(140)), cg, mass,
           tail(std::span<const std::int32_t>(a92), w(137)),
           tail(std::span<const float>(a93), w(138)), n,
           coupling_slice(std::span<const float>(rsml), w(70), 22 + 5LL * std::max(n, 0)), p,
           ir[34], coupling_slice(std::span<const float>(a664), 9 * k + 1, 9), i, LPRINT, IERR);
    if (IERR < 0) return false;
  }
  return true;
}

// Returns false so that a helper can report, set the status and leave in one statement.
bool qavdat_failed(int label, int status, int LPRINT, int& IERR) {
  IERR = status;
  ERRRTN("QAVDAT", label, LPRINT, IERR);
  return false;
}

// The static body system stored on the initial-condition file: the body
// state cleared, arrays 11 to 99 and 150 to 649 stored, then the control
// data.
bool coupling_store_static(const CouplingBodyArrays& b, int LPRINT, int& IERR) {
  const std::span<float> state = b.reals(661);
  std::fill(state.begin(), state.end(), 0.0F);
  int st = 0;
  // The three steps share status -3, so the labels 2001 to 2003 are what tells which one failed.
  DMSASG(b.iwork, INSPAR(41), 11, -99, 150, -649, 0, 2001, st);
  if (st != 0) return qavdat_failed(2001, -3, LPRINT, IERR);
  DMSSTO(b.iwork, 11, -99, 150, -649, 0, 2002, st);
  if (st != 0) return qavdat_failed(2002, -3, LPRINT, IERR);
  int rec = INSPAR(3);
  DMSDMP(b.iwork, INSPAR(41), rec, 2003, st);
  if (st != 0) return qavdat_failed(2003, -3, LPRINT, IERR);
  return true;
}

// The body time-series buffer of a time-domain formation.
bool coupling_time_series(const CouplingBodyArrays& b, int ISTORE, int IBLOCK, int IPOS, int LPRINT,
                          int& IERR) {
  FeCouplingState& s = fe_coupling_state();
  int st = 0;
  // The first GETKAR call passes no table and fills only the key, whose second word gives the
  // size: 50 means a table of 100 words for the second call.
  if (!s.buffer_known) {
    std::span<std::string> no_names;
    GETKAR(INSPAR(43), s.key, no_names, {}, 1, st);
    if (st < 0) return qavdat_failed(100, -4, LPRINT, IERR);
    s.table.assign(2 * static_cast<std::size_t>(std::max(s.key[1], 0)), 0);
    GETKAR(INSPAR(43), s.key, no_names, s.table, 3, st);
    if (st < 0) return qavdat_failed(110, -4, LPRINT, IERR);
    // Set only after both reads have succeeded, so a failed attempt is made again at the next
    // call.
    s.buffer_known = true;
  }
  BodyStepValues step;
  step.key = s.key, step.table = s.table, step.position = IPOS;
  // The storing call writes the block held in memory first, then the arrays, and the control data
  // last. No new block is read, since TNDQAV returns directly after this call.
  if (ISTORE == 1) {
    step.block = s.held_block;
    BUFTSF(b.iwork, b.rwork, b.dwork, b.ipdms, step, LPRINT, st);
    if (st < 0) return qavdat_failed(300, -4, LPRINT, IERR);
    DMSSTO(b.iwork, 11, 14, 0, 0, 0, 300, st);
    if (st != 0) return qavdat_failed(300, -4, LPRINT, IERR);
    DMSSTO(b.iwork, 650, -658, 661, -670, 0, 305, st);
    if (st != 0) return qavdat_failed(305, -4, LPRINT, IERR);
    DMSSTO(b.iwork, 685, -686, 0, 0, 0, 306, st);
    if (st != 0) return qavdat_failed(306, -4, LPRINT, IERR);
    int rec = INSPAR(3);
    DMSDMP(b.iwork, INSPAR(42), rec, 310, st);
    if (st != 0) return qavdat_failed(310, -4, LPRINT, IERR);
    return true;
  }
  // Old and new block use the same buffer, so the held one must be written out before the next is
  // read over it. With 100 steps per block, steps 1 to 100 cause no transfer after the first read,
  // and step 101 writes block 1 and reads block 2.
  if (IBLOCK != s.held_block) {
    // Nothing is held before the first block is read.
    if (s.held_block > 0) {
      step.block = s.held_block;
      BUFTSF(b.iwork, b.rwork, b.dwork, b.ipdms, step, LPRINT, st);
      if (st < 0) return qavdat_failed(400, -4, LPRINT, IERR);
    }
    step.block = IBLOCK;
    TSFBUF(b.iwork, b.rwork, b.dwork, b.ipdms, step, LPRINT, st);
    if (st < 0) return qavdat_failed(400, -4, LPRINT, IERR);
    // Updated only after a successful read, so the number matches what the buffer holds.
    s.held_block = IBLOCK;
  }
  return true;
}

}  // namespace

// One record for the whole process, built on first use. Every caller gets the same object, so a
// change made through one reference is seen by all.
FeCouplingState& fe_coupling_state() {
  static FeCouplingState state;
  return state;
}

void fe_coupling_reset() {
  fe_coupling_state() = FeCouplingState{};
}

void set_static_body_load_levels(double volume, double floater) {
  FeCouplingState& s = fe_coupling_state();
  // Zero and negative levels become full level, so they cannot be used to switch a stiffness off.
  // The first level scales array 710 in static steps, the second the result of BODY_STIFFNESS.
  s.volume_level = volume > 0.0 ? volume : 1.0;
  s.floater_level = floater > 0.0 ? floater : 1.0;
}

void PUT_BODY_BLOCK(std::span<double> EM, std::span<const double> BLK, int NEDOF, int NE,
                    int IPOS) {
  // Overwrites the target instead of adding. The source keeps its column length of 6 even when NE
  // is 3. With NEDOF = 12 and IPOS = 7, the first value lands at index 6 * 12 + 6 = 78.
  for (int j = 0; j < NE; ++j) {
    for (int i = 0; i < NE; ++i) {
      EM[static_cast<std::size_t>((IPOS - 1 + j) * NEDOF + IPOS - 1 + i)] =
          BLK[static_cast<std::size_t>(6 * j + i)];
    }
  }
}

void COPYDV(std::span<double> B, std::span<const double> A, int N) {
  std::copy_n(A.begin(), N, B.begin());
}

// Forms only what the flags ask for: an output whose flag is not 1 keeps its old contents. A
// requested output is cleared over the full element size first, so the end without a body
// contributes zeros.
void QAVTND(int K, int IFLGA, int IFLGB, int IFLGC, int IFLGM, int IFLGK, int NEDOF, int NE,
            int IEND, std::span<const float> STATE, std::span<const float> T,
            std::span<const double> FORCE, std::span<const double> STIFF,
            std::span<const double> MASS, std::span<double> A, std::span<double> B,
            std::span<double> C, std::span<double> EK, std::span<double> EM,
            std::span<const float> SISIK, int LPRINT, int& IERR) {
  IERR = 0;
  // Three or six dofs per node, and a body that uses no more than its node has. The test acts only
  // when an output is requested, with a separate label for each.
  const bool sized = (NEDOF == 6 || NEDOF == 12) && NE >= 1 && NE <= NEDOF / 2;
  const auto refuse = [&](int label) {
    int st = 0;
    ERRRTN("QAVTND", label, LPRINT, st);
    IERR = -1;
  };
  const std::size_t nv = static_cast<std::size_t>(std::clamp(NEDOF, 0, 12));
  const std::size_t nm = nv * nv;
  if (IFLGA == 1) std::fill_n(A.begin(), nv, 0.0);
  if (IFLGB == 1) std::fill_n(B.begin(), nv, 0.0);
  if (IFLGC == 1) std::fill_n(C.begin(), nv, 0.0);
  if (IFLGK == 1) std::fill_n(EK.begin(), nm, 0.0);
  if (IFLGM == 1) std::fill_n(EM.begin(), nm, 0.0);

  // D = T^T turns global into body axes: vectors go to global by T, the
  // mass by T M T^T; the stiffness is in axes turned by the yaw alone.
  double Tg[9];
  for (int k = 0; k < 9; ++k) Tg[k] = T[static_cast<std::size_t>(k)];
  const double psi = STATE[5];
  const double c = std::cos(psi), s = std::sin(psi);
  // Stored by columns, as the turning routines expect: at a yaw of 90 degrees the x axis (1, 0, 0)
  // becomes (0, 1, 0).
  const double Rz[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
  // First dof of the body's end, counted from 1: for the second end 7 of 12 or 4 of 6.
  const int p = IEND == 2 ? NEDOF / 2 + 1 : 1;

  const std::span<double> vectors[3] = {A, B, C};
  const int flags[3] = {IFLGA, IFLGB, IFLGC};
  for (int v = 0; v < 3; ++v) {
    if (flags[v] != 1) continue;
    if (!sized) return refuse(1001 + v);
    for (int i = 0; i < NE; ++i) {
      // FORCE holds three sets of six values, in the order A, B, C.
      vectors[v][static_cast<std::size_t>(p - 1 + i)] = FORCE[static_cast<std::size_t>(6 * v + i)];
    }
    coupling_turn_vector(vectors[v], NEDOF, Tg);
  }
  if (IFLGK == 1) {
    if (!sized) return refuse(1004);
    PUT_BODY_BLOCK(EK, STIFF, NEDOF, NE, p);
    coupling_turn_matrix(EK, NEDOF, Rz);
    if (K == 0) {
      // The additional static stiffness acts along the global axes.
      const int n = NE == 6 ? 6 : 3;
      // Has to follow the turn, or the yaw would rotate these terms as well. Only the diagonal is
      // touched.
      for (int i = 0; i < n; ++i) {
        EK[static_cast<std::size_t>((p - 1 + i) * NEDOF + p - 1 + i)] +=
            SISIK[static_cast<std::size_t>(i)];
      }
    }
  }
  if (IFLGM == 1) {
    if (!sized) return refuse(1005);
    PUT_BODY_BLOCK(EM, MASS, NEDOF, NE, p);
    coupling_turn_matrix(EM, NEDOF, Tg);
  }
}

// Passes the model's motion to the body arrays and does the storage work that goes with it. The
// order matters: array 661 is handed to call_qavcnd first, positions are derived from that array,
// and the masses need those positions.
void QAVDAT(int K, int ISTORE, int ND, int NCB, int IBLOCK, int /*NBUF*/, bool NEWBLK, int IPOS,
            float /*TIME*/, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> XNOD, std::span<const double> XCOR, std::span<const double> VEL,
            std::span<const double> ACC, std::span<const std::int32_t> IQAVBO,
            std::span<const double> TINBOD, std::span<std::int32_t> IWORK, f1view<float> RWORK,
            f1view<double> DWORK, std::span<const std::int32_t> IPDMS, int LPRINT, int& IERR) {
  IERR = 0;
  const CouplingBodyArrays b{IWORK, RWORK, DWORK, IPDMS};
  int st = 0;
  call_qavcnd(K, ND, NCB, MNPC, MPMNPC, MADOF, XNOD, XCOR, VEL, ACC, IQAVBO, TINBOD, b.reals(661),
              b.reals(666), b.reals_as_dbls(673), LPRINT, st);
  if (st < 0) return (void)qavdat_failed(2000, -2, LPRINT, IERR);
  if (K == 3 || K == 0) {
    if (!coupling_positions_from_state(b, NCB, LPRINT))
      return (void)qavdat_failed(2010, -2, LPRINT, IERR);
  }
  if (K == 3 && !coupling_body_masses(b, LPRINT, st)) {
    return (void)qavdat_failed(2020, -2, LPRINT, IERR);
  }
  // Must come after the positions have been taken, because coupling_store_static clears the state
  // array they are derived from.
  if (K == 0 && ISTORE == 1 && !coupling_store_static(b, LPRINT, IERR)) return;
  if (K == 1 || K == 2) {
    if (!coupling_time_series(b, ISTORE, IBLOCK, IPOS, LPRINT, IERR)) return;
    // The motion update runs once per body when a new body step begins, after the right block is
    // in the buffer, and not in a storing call.
    if (ISTORE != 1 && NEWBLK) {
      for (int body = 1; body <= NCB; ++body) {
        QAVMOT(body, IPOS, IWORK, RWORK, DWORK, IPDMS, LPRINT, st);
        if (st < 0) return (void)qavdat_failed(500, -1, LPRINT, IERR);
      }
    }
  }
}

// Runs the body force models in a fixed order and ends with SYMATR. ISKIP 1 leaves out everything
// before that last call. The position updates and the first-order motion call PREMO1 belong to
// mode 3 alone.
void QAVO_BODY(int MODE, bool NEWBLK, int /*IMASS*/, int ISKIP, std::span<std::int32_t> IWORK,
               f1view<float> RWORK, f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
               float TIME, int NSTORED, float DT, int ITER, int IPOS, int ICYCLE, int INTERVAL,
               int ISTORE, std::span<double> W1, std::span<double> W2, std::span<double> W3, int NW,
               int LPRINT, int& IERR) {
  IERR = 0;
  const CouplingBodyArrays b{IWORK, RWORK, DWORK, IPDMS};
  const std::span<std::int32_t> control = b.ints(11);
  // Words beyond a short control array read as zero, which leaves the options they select switched
  // off.
  const auto ctl = [&](int k) {
    return k <= static_cast<int>(control.size()) ? control[static_cast<std::size_t>(k - 1)] : 0;
  };
  BodyStepValues step;
  step.mode = MODE, step.time = TIME, step.dt = DT, step.count = NSTORED, step.cycle = ICYCLE;
  step.interval = INTERVAL, step.word9 = ITER, step.store = ISTORE, step.newblk = NEWBLK;
  step.position = IPOS;
  step.work1 = W1.first(static_cast<std::size_t>(NW));
  step.work2 = W2.first(static_cast<std::size_t>(NW));
  step.work3 = W3.first(static_cast<std::size_t>(NW));
  // Mode 3 works with the step of the pregenerated series, the same word that MOD_QAVPAR reads as
  // DTHF, and not with the line model's step. An absent array leaves DT in place.
  if (MODE == 3) {
    const std::span<float> a658 = b.reals(658);
    if (!a658.empty()) step.dt = a658[0];
  }
  int label = 0;
  if (ISKIP != 1) {
    if (MODE == 3) {
      label = 400;
      UPD_STATE(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
      // A positive status ends the routine here too, whereas the calls below stop it only on a
      // negative one.
      if (IERR != 0) return;
    }
    BODVEL(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
    if (IERR < 0) return;
    if (MODE == 3) {
      PREMO1(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
      if (IERR < 0) return;
    }
    STOR_COPY_BODIES(IWORK, f1view<const float>(RWORK.data(), RWORK.size()), IPDMS, TIME, NSTORED,
                     ICYCLE, NEWBLK, ITER);
    if (MODE == 3 && ctl(153) > 0) {
      label = 100;
      UPD_PRESC_POS(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
      if (IERR < 0) return;
      label = 110;
      RUNWI(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
      if (IERR < 0) return;
    }
    label = 1000;
    if (ctl(194) > 0) {
      GELIFO(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
      if (IERR < 0) {
        IERR = -1;
        ERRWAR("QAVO_BODY", label, LPRINT, IERR);
        return;
      }
    }
  }
  // A failure is reported under label 1000 after the full sequence, and under 0 when the steps
  // above were skipped.
  SYMATR(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRWAR("QAVO_BODY", label, LPRINT, IERR);
  }
}

// Adds one more stiffness per body directly to SM, in its own matrices KS and K6, so the element
// matrices formed by TNDQAV are not disturbed. For each body the order is scaling, placing,
// turning to node axes, expansion, assembly.
void QAVO_STIFFNESS(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
                    std::span<const std::int32_t> IPDMS, int NCB,
                    std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MNPC,
                    std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                    std::span<const double> TCEQ, std::span<const std::int32_t> MEQN,
                    std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQ,
                    std::span<std::int32_t> MSTRUC, std::span<double> SM, std::span<double> RHS,
                    std::span<const double> TSKEW, std::span<const std::int32_t> IASKEW,
                    std::span<const double> /*ACC*/, std::span<const std::int32_t> IQAVBO,
                    int NNSKEW, int IOPT, int ISOLVR, int LPRINT, int& IERR) {
  IERR = 0;
  FeCouplingState& s = fe_coupling_state();
  const CouplingBodyArrays b{IWORK, RWORK, DWORK, IPDMS};
  const std::span<std::int32_t> control = b.ints(11);
  const int ncomp = control.size() >= 220 ? control[219] : 0;
  for (int c = 1; c <= NCB; ++c) {
    // The label names the body: 2003 is a failure at body 3.
    const int label = 2000 + c;
    const auto fail = [&] {
      IERR = -1;
      ERRRTN("QAVO_STIFFNESS", label, LPRINT, IERR);
    };
    std::fill(s.KS.begin(), s.KS.end(), 0.0);
    // The vector stays a zero companion: the turning and expansion routines take one along with
    // the matrix.
    std::fill(s.VS.begin(), s.VS.end(), 0.0);
    const auto rec = coupling_slice(IQAVBO, 11LL * (c - 1) + 1, 11);
    CouplingElement el;
    if (rec.empty() || !coupling_element(rec[0], MNPC, MPMNPC, MADOF, el)) return fail();
    // Record words: 1 the element, 2 its type, 3 the end where the body sits, 4 the number of dofs
    // the body uses.
    const int type = rec[1], end = rec[2], ne = rec[3];
    int st = 0;
    BODY_STIFFNESS(IWORK, RWORK, DWORK, IPDMS, b.reals(22), b.reals(150), b.reals(664), NCB, c, ne,
                   s.K6, ncomp, LPRINT, st);
    if (st < 0) return fail();
    for (double& k : s.K6) k *= s.floater_level;
    int nedof = type == 1 ? 6 : 12;
    if (ne < 1 || ne > nedof / 2) return fail();
    const int p = end == 2 ? nedof / 2 + 1 : 1;
    PUT_BODY_BLOCK(s.KS, s.K6, nedof, ne, p);
    // Turned while the matrix still has its unexpanded size; the expansion below changes nedof.
    if (NNSKEW > 0) ADELMS(1, 1, nedof, el.n1, el.n2, 0, IASKEW, TSKEW, s.VS, s.KS);
    if (type == 1 && (el.d1 == 6 || el.d2 == 6)) {
      // Two six-dof nodes give 12, one six-dof and one three-dof node give 9.
      const int nexp = el.d1 == 6 && el.d2 == 6 ? 12 : 9;
      ELEXPA(0, 1, el.d1, el.d2, nexp, s.KS, s.VS, LPRINT, st);
      if (st != 0) return fail();
      nedof = nexp;
    }
    st = 0;
    MADDEM(ISOLVR, s.KS, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, MSTRUC, el.e, nedof,
           LPRINT, IOPT == 1 ? 1 : 0, SM, RHS, st);
    if (st != 0) return fail();
  }
}

namespace {

// Time and buffer position of the body quantities of a step.
struct StepPosition {
  // These defaults serve the steps outside the time domain, where no buffer position exists: time
  // zero, one line step per body step and no new body step.
  int count = 0, interval = 1;
  float dt = 1.0F, time = 0.0F;
  bool newblk = false;
};

// The step's position in the body time-series buffer (time-domain steps,
// ICTL word 1 = 2); false, reported, when the buffer has no length.
bool step_position(std::span<const std::int32_t> ICTL, std::span<const double> CONST,
                   const CouplingBodyArrays& b, FeCouplingState& s, StepPosition& at, int LPRINT) {
  const auto w = [&](int k) { return ICTL[static_cast<std::size_t>(k - 1)]; };
  s.block = 0, s.nbuf = 0, s.position = 0, s.cycle = 1;
  if (w(1) != 2) return true;
  at.interval = std::max(w(47), 1);
  at.count = w(46);
  // A line step inside an interval belongs to the body step that is still under way: with interval
  // 4, step 10 raises the count by one. Steps 1 to 4 leave it as given.
  if (at.interval != 1 && w(49) > at.interval && w(49) % at.interval != 0) ++at.count;
  const int interval = at.interval, count = at.count;
  const std::span<std::int32_t> a657 = b.ints(657);
  s.nbuf = a657.size() >= 10 ? a657[9] : 0;
  // Tested before the divisions below, which would otherwise divide by zero.
  if (s.nbuf <= 0) {
    unit_write(LPRINT,
               Line().A(" *** TNDQAV: body time-series buffer length NBUF =").I(s.nbuf, 10).str());
    return false;
  }
  // Rounds up: with 100 steps per block, count 250 is block 3 at position 50, and count 200 is
  // block 2 at position 100, not block 3 at position 0.
  s.block = (count + s.nbuf - 1) / s.nbuf;
  s.position = count <= s.nbuf ? count : (count % s.nbuf == 0 ? s.nbuf : count % s.nbuf);
  // Runs from 1 to the interval: with interval 4, line step 10 is cycle 2 and step 12 is cycle 4.
  s.cycle = w(49) % interval == 0 ? interval : w(49) % interval;
  at.dt = static_cast<float>(CONST[25]);
  at.time = static_cast<float>(w(49)) * at.dt;
  // True only in the first line step of a body step and at iteration zero, so later iterations do
  // not start the same body step again.
  at.newblk = s.cycle == 1 && w(9) == 0 && w(53) == 0;
  return true;
}

// The static forces are kept for the load ramp of the time domain, which
// takes the bodies smoothly from them to the dynamic forces; false,
// reported, when the store is missing.
bool keep_or_ramp_static_load(std::span<const std::int32_t> ICTL, std::span<double> stored,
                              FeCouplingState& s, int LPRINT) {
  const auto w = [&](int k) { return ICTL[static_cast<std::size_t>(k - 1)]; };
  // Keeping belongs to static steps that form C, ramping to time-domain steps before the one in
  // word 25. Other steps need no store, so a missing one is no error for them.
  const bool keep = w(50) == 1 && w(1) == 0, ramp = w(1) == 2 && w(49) < w(25);
  if (!keep && !ramp) return true;
  if (stored.empty()) {
    unit_write(LPRINT, " *** TNDQAV: the static body-load store is not in core");
    return false;
  }
  if (keep) std::copy_n(s.C.begin(), 12, stored.begin());
  if (ramp) {
    const double f = RAMPFA(w(25), w(49), 4);
    // Starts from the stored static value and adds a growing part of the difference: stored 100,
    // present 160 and factor 0.25 give 115. Both values are in global axes, since this runs before
    // the turn to node axes and before expansion.
    for (std::size_t i = 0; i < 12; ++i) s.C[i] = stored[i] + f * (s.C[i] - stored[i]);
  }
  return true;
}

// The element's inertia forces Ma = M a from the nodes' accelerations.
void inertia_forces(std::span<const double> ACC, const CouplingElement& el, int ndn,
                    FeCouplingState& s) {
  // Takes the first `ndn` accelerations of each node, so a bar uses three even where its node
  // carries six. Must run before the expansion, while M still has the size nedof was set to from
  // the element type.
  for (int i = 0; i < ndn; ++i) {
    s.acc[static_cast<std::size_t>(i)] = ACC[static_cast<std::size_t>(el.dof1 - 1 + i)];
    s.acc[static_cast<std::size_t>(ndn + i)] = ACC[static_cast<std::size_t>(el.dof2 - 1 + i)];
  }
  for (int i = 0; i < s.nedof; ++i) {
    double sum = 0.0;
    for (int j = 0; j < s.nedof; ++j) {
      sum += s.M[static_cast<std::size_t>(j * s.nedof + i)] * s.acc[static_cast<std::size_t>(j)];
    }
    s.Ma[static_cast<std::size_t>(i)] = sum;
  }
}

// Node axes: every vector is turned with the matrices, so that a vector
// formed without the matrix is assembled in the axes of its nodes too.
void turn_to_node_axes(int K, bool stiffness, bool mass_wanted, const CouplingElement& el,
                       std::span<const std::int32_t> IASKEW, std::span<const double> TSKEW,
                       FeCouplingState& s) {
  ADELMS(1, stiffness ? 1 : 0, s.nedof, el.n1, el.n2, 0, IASKEW, TSKEW, s.F, s.K);
  ADELMS(2, 0, s.nedof, el.n1, el.n2, 0, IASKEW, TSKEW, s.B, s.K);
  ADELMS(2, 0, s.nedof, el.n1, el.n2, 0, IASKEW, TSKEW, s.C, s.K);
  if (K > 0) ADELMS(1, mass_wanted ? 1 : 0, s.nedof, el.n1, el.n2, 0, IASKEW, TSKEW, s.Ma, s.M);
}

// A bar's matrices and vectors expanded to its nodes' dof counts; false
// when the expansion failed.
bool expand_bar(int K, bool stiffness, bool mass_wanted, const CouplingElement& el,
                FeCouplingState& s, int LPRINT) {
  const int nexp = el.d1 == 6 && el.d2 == 6 ? 12 : 9;
  int st = 0;
  ELEXPA(1, stiffness ? 1 : 0, el.d1, el.d2, nexp, s.K, s.F, LPRINT, st);
  for (std::array<double, 12>* v : {&s.A, &s.B, &s.C}) {
    // Once one expansion has failed the remaining ones are passed over, and the first status
    // decides the result.
    if (st == 0) ELEXPA(2, 0, el.d1, el.d2, nexp, s.K, *v, LPRINT, st);
  }
  if (st == 0 && K > 0) ELEXPA(1, mass_wanted ? 1 : 0, el.d1, el.d2, nexp, s.M, s.Ma, LPRINT, st);
  if (st != 0) return false;
  // Later assembly reads the size from here. It changes only on success, and the loop in TNDQAV
  // sets it again from the type for the next body.
  s.nedof = nexp;
  return true;
}

}  // namespace

// Adds the bodies' contributions to SM, RHS, V2, V3, BODYF and, where requested, MASS and MSLOT.
// Nothing here clears those arrays, so they must hold valid totals on entry. A failure in the body
// loop leaves the contributions of earlier bodies in place.
void TNDQAV(std::span<std::int32_t> ICTL, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> TCEQ, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQ,
            std::span<std::int32_t> MSTRUC, std::span<const double> XNOD,
            std::span<const double> XCOR, std::span<double> SM, std::span<double> BODYLOAD,
            std::span<double> V2, std::span<double> RHS, std::span<double> V3,
            std::span<const double> TSKEW, std::span<const std::int32_t> IASKEW,
            std::span<double> MASS, std::span<double> MSLOT, std::span<const double> CONST,
            std::span<const double> VEL, std::span<const double> ACC,
            std::span<const std::int32_t> IQAVBO, std::span<std::int32_t> IWORK,
            f1view<float> RWORK, f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
            std::span<const double> TINBOD, std::span<double> BODYF, std::span<const float> SISIK,
            int LPRINT, int& IERR) {
  IERR = 0;
  FeCouplingState& s = fe_coupling_state();
  const CouplingBodyArrays b{IWORK, RWORK, DWORK, IPDMS};
  const auto w = [&](int k) { return ICTL[static_cast<std::size_t>(k - 1)]; };
  const auto key = [&](int k) { return KEYPAR[static_cast<std::size_t>(k - 1)]; };
  const auto fail = [&](int label, int status) {
    IERR = status;
    ERRRTN("TNDQAV", label, LPRINT, IERR);
  };
  const int K = w(1);
  // With no coupled bodies the loop is empty, but QAVDAT and QAVO_BODY are still called.
  const int ncb = std::max(key(71), 0);

  StepPosition at;
  if (!step_position(ICTL, CONST, b, s, at, LPRINT)) return fail(7005, -5);
  const int count = at.count, interval = at.interval;
  const float dt = at.dt, time = at.time;
  const bool newblk = at.newblk;
  if (key(46) != 1) {
    coupling_lumped_mass_message(LPRINT);
    return fail(7100, -10);
  }
  // Values per element in the mass store: 144 for a 12 x 12 matrix, 36 for 6 x 6. Any other key
  // leaves the stride of an earlier call.
  if (key(7) == 12) s.stride = 144;
  if (key(7) == 3) s.stride = 36;

  if (IQAVBO.size() < 11 * static_cast<std::size_t>(ncb) ||
      TINBOD.size() < 9 * static_cast<std::size_t>(ncb)) {
    unit_write(LPRINT, " *** TNDQAV: the coupling records of the bodies are not in core");
    return fail(7005, -5);
  }
  int st = 0;
  // Must precede QAVO_BODY, whose force models work on the arrays that this call brings up to
  // date.
  QAVDAT(K, w(43), key(7), ncb, s.block, s.nbuf, newblk, s.position, time, MNPC, MPMNPC, MADOF,
         XNOD, XCOR, VEL, ACC, IQAVBO, TINBOD, IWORK, RWORK, DWORK, IPDMS, LPRINT, st);
  if (st < 0) return fail(7005, -5);
  // A storing call ends here: the body data have been written and nothing is assembled.
  if (w(43) == 1) return;

  // K = 1 matches neither line and keeps the mode already in the shared record.
  if (K == 0 || K == 3) s.mode = 2;
  if (K == 2) s.mode = 3;
  QAVO_BODY(s.mode, newblk, w(11), 0, IWORK, RWORK, DWORK, IPDMS, time, count, dt, w(9), s.position,
            s.cycle, interval, w(43), s.w1, s.w2, s.w3, 6, LPRINT, st);
  if (st < 0) return fail(7000, -1);

  const std::span<float> a661 = b.reals(661), a664 = b.reals(664);
  const std::span<double> a709 = b.dbls(709), a710 = b.dbls(710), a707 = b.dbls(707);
  const std::span<std::int32_t> a706 = b.ints(706);
  const std::array<float, 6> no_static_stiffness{};
  const bool mass_wanted = w(11) == 1;
  for (int c = 1; c <= ncb; ++c) {
    const std::span<const std::int32_t> rec =
        IQAVBO.subspan(11 * static_cast<std::size_t>(c - 1), 11);
    // The clearing of E is relied on further down, where K is added to it even if no mass was put
    // there first.
    if (w(3) == 1) std::fill(s.E.begin(), s.E.end(), 0.0);
    if (w(4) == 1) {
      std::fill(s.F.begin(), s.F.end(), 0.0);
      std::fill(s.Ma.begin(), s.Ma.end(), 0.0);
    }
    const int type = rec[1], end = rec[2], ne = rec[3];
    if (type == 1) s.nedof = 6;
    if (type == 2) s.nedof = 12;
    const int ndn = s.nedof / 2;
    // A body using six dofs cannot sit on an element with three per node, such as the six-dof bar
    // of type 1.
    if (ne > ndn) {
      coupling_cable_message(c, LPRINT);
      return fail(7110, -11);
    }
    CouplingElement el;
    if (!coupling_element(rec[0], MNPC, MPMNPC, MADOF, el)) {
      coupling_element_message(c, rec[0], LPRINT);
      return fail(7006, -6);
    }

    // The body's blocks of the state, transformation, forces, stiffness
    // and mass.
    const long long k = c - 1;
    const auto state = coupling_slice(std::span<const float>(a661), 12 * k + 1, 12);
    const auto T = coupling_slice(std::span<const float>(a664), 9 * k + 1, 9);
    const auto force = coupling_slice(std::span<const double>(a709), 18 * k + 1, 18);
    const auto stiff = coupling_slice(std::span<const double>(a710), 36 * k + 1, 36);
    // Array 706 has three words per body, the first being the start of its mass in array 707. A
    // missing word gives 0, which coupling_slice turns into an empty span; that is refused only
    // when the mass is wanted.
    const long long m0 =
        a706.size() >= 3 * static_cast<std::size_t>(c) ? a706[static_cast<std::size_t>(3 * k)] : 0;
    const auto mass = coupling_slice(std::span<const double>(a707), m0, 36);
    if (state.empty() || T.empty() || force.empty() || stiff.empty() ||
        (mass_wanted && mass.empty())) {
      unit_write(LPRINT, Line()
                             .A(" *** TNDQAV: body arrays 661, 664, 706, 707, 709, 710 do not"
                                " hold coupled body")
                             .I(c, 5)
                             .str());
      return fail(7006, -6);
    }
    // A store too short for this body stands for zero additional stiffness, not for an error.
    const auto sisik = SISIK.size() >= 6 * static_cast<std::size_t>(c)
                           ? SISIK.subspan(6 * static_cast<std::size_t>(k), 6)
                           : std::span<const float>(no_static_stiffness);
    // A static step applies the hydrostatic stiffness at the level of its
    // volume forces.
    std::array<double, 36> level_stiff{};
    // Scaled into a local copy so that array 710 keeps its full values. A level of 0.5 halves the
    // stiffness in a static step and has no effect when K is not 0.
    for (std::size_t i = 0; i < 36; ++i) level_stiff[i] = (K == 0 ? s.volume_level : 1.0) * stiff[i];
    // Control words 7, 6 and 50 ask for A, B and C, which end in V3, V2 and BODYF; word 11 asks
    // for the mass and word 3 for the stiffness.
    QAVTND(K, w(7), w(6), w(50), w(11), w(3), s.nedof, ne, end, state, T, force, level_stiff, mass,
           s.A, s.B, s.C, s.K, s.M, sisik, LPRINT, st);
    if (st < 0) return fail(7006, -6);

    // The static forces are kept for the load ramp of the time domain,
    // which takes the bodies smoothly from them to the dynamic forces.
    if (!keep_or_ramp_static_load(ICTL, coupling_slice(BODYLOAD, 12 * k + 1, 12), s, LPRINT)) {
      return fail(7006, -6);
    }
    if (K == 2 && w(4) == 1) inertia_forces(ACC, el, ndn, s);
    // Done at iteration zero only. EFFELM receives F, which is later joined with the inertia
    // forces and negated for the right-hand side. Inside this block `at` is a slicing helper and
    // hides the StepPosition of the same name.
    if (K == 2 && w(9) == 0) {
      const std::size_t nd = static_cast<std::size_t>(std::max(key(7), 0));
      const auto node = [&](int n) {
        // XNOD holds `nd` values per node; no more are taken than the element has dofs there.
        return coupling_slice(XNOD, static_cast<long long>(nd) * (n - 1) + 1,
                              std::min<long long>(static_cast<long long>(nd), ndn));
      };
      const auto at = [&](std::span<const double> v, int dof) {
        return coupling_slice(v, dof, ndn);
      };
      EFFELM(0, 0, 0, 1, 2, CONST, s.M, s.C0, node(el.n1), node(el.n2), at(VEL, el.dof1),
             at(VEL, el.dof2), at(ACC, el.dof1), at(ACC, el.dof2), ndn, ndn, s.F, LPRINT, st);
      if (st != 0) return fail(7000, -1);
    }

    // Node axes: every vector is turned with the matrices, so that a vector
    // formed without the matrix is assembled in the axes of its nodes too.
    if (key(41) > 0) turn_to_node_axes(K, w(3) == 1, mass_wanted, el, IASKEW, TSKEW, s);
    // A bar whose nodes carry six dofs assembles through the nodes' own
    // dof counts.
    if (type == 1 && (el.d1 == 6 || el.d2 == 6) &&
        !expand_bar(K, w(3) == 1, mass_wanted, el, s, LPRINT)) {
      return fail(7010, -2);
    }
    const int nedof = s.nedof;
    const std::size_t nm = static_cast<std::size_t>(nedof * nedof);

    // As the elements' mass matrices, the body's is kept only where the
    // caller gave an element mass store.
    if (K == 2 && w(18) >= 3) {
      // Element 3 with a stride of 144 starts at place 289. If the store does not reach that far
      // the span is empty and the loop does nothing.
      const auto block = coupling_slice(MSLOT, static_cast<long long>(el.e - 1) * s.stride + 1,
                                        static_cast<long long>(nm));
      for (std::size_t i = 0; i < block.size(); ++i) block[i] += s.M[i];
    }

    if (w(3) == 1) {
      // The effective matrix is CONST(2) * M + K. Without the mass it reduces to K, because E was
      // cleared at the top of the loop; for other K the stiffness is copied alone.
      if (K == 1 || K == 2) {
        if (mass_wanted) {
          for (std::size_t i = 0; i < nm; ++i) s.E[i] = CONST[1] * s.M[i];
        }
        for (std::size_t i = 0; i < nm; ++i) s.E[i] += s.K[i];
      } else {
        std::copy_n(s.K.begin(), nm, s.E.begin());
      }
      // Chooses whether prescribed displacements add to RHS: K = 1 takes the choice from MPAR word
      // 9, other values use 1, and a control word 5 other than 1 turns it off in every case.
      int option = K == 1 ? MPAR[8] : 1;
      if (w(5) != 1) option = 0;
      st = 0;
      MADDEM(key(75), s.E, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, MSTRUC, el.e, nedof,
             LPRINT, option, SM, RHS, st);
      if (st != 0) return fail(7020, -3);
      if (K == 3) {
        // The mass carries no prescribed-displacement terms to the load.
        st = 0;
        MADDEM(key(75), s.M, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, MSTRUC, el.e,
               nedof, LPRINT, 0, MASS, RHS, st);
        if (st != 0) return fail(7020, -3);
      }
    }

    const auto add_vector = [&](std::span<const double> v, std::span<double> global) {
      ADDEV7(v, TCEQ, MPAR, MADOF, MEQN, MPMNPC, MNPC, MPMCEQ, MCEQ, el.e, nedof, LPRINT, global,
             s.eq, st);
      return st == 0;
    };
    if (K == 2 && w(4) == 1) {
      for (int i = 0; i < nedof; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // The forces go to the right-hand side, hence the minus sign. The sum is formed only now
        // because F and Ma have both been turned and expanded, and so agree in axes and size.
        s.F[u] = -(s.F[u] + s.Ma[u]);
      }
      if (!add_vector(s.F, RHS)) return fail(6100, -4);
    }
    if (w(7) == 1 && !add_vector(s.A, V3)) return fail(6200, -4);
    if (w(6) == 1 && !add_vector(s.B, V2)) return fail(6300, -4);
    if (w(50) == 1 && !add_vector(s.C, BODYF)) return fail(6400, -4);
  }

  if (K == 0 || K == 3) {
    // Runs after the loop, for all bodies at once. Key 41 serves as the switch for node axes and
    // control word 5 as the one for prescribed displacements, so these terms are handled like the
    // element matrices above.
    QAVO_STIFFNESS(IWORK, RWORK, DWORK, IPDMS, ncb, MPAR, MNPC, MPMNPC, MADOF, TCEQ, MEQN, MPMCEQ,
                   MCEQ, MSTRUC, SM, RHS, TSKEW, IASKEW, ACC, IQAVBO, key(41), w(5), key(75),
                   LPRINT, st);
    if (st < 0) return fail(7000, -1);
  }
}

}  // namespace tendra
