/*
 * Sizes and places the numbered work arrays of the body time integration, then fills the ones that
 * need values before the first step. PREINT drives it: a size list is computed from the control
 * words, each array is placed and its start entered in the start table, and later steps find it by
 * number through one shared view. The order of steps matters, because the controller blocks read
 * the state that the position step has just stored, and the fills count on arrays zeroed at
 * placement. Failures leave -1 in IERR, which PREINT tests after each step.
 */
#include "bodies/coupled/integration_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/install_params.h"
#include "base/lowpass_filter.h"
#include "base/splines.h"
#include "bodies/coupled/body_mass.h"
#include "bodies/coupled/body_system_view.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// The enumerators index the table of word kinds in PREINT, so the order integer, real, complex
// must stay the same in both places.
enum class IntegrationWord { kInteger, kReal, kComplex };

// One array to place: its number, its element count and its element kind. The count is 64-bit so
// that a product too large for int is still seen by the limit test in PREINT instead of wrapping.
struct IntegrationArray {
  int n;
  long long count;
  IntegrationWord kind;
};

// Sets -1 before the message goes out, so ERRWAR receives the final code. It returns void, which
// lets a caller report and leave in one return statement.
void integration_failed(std::string_view name, int label, int LPRINT, int& IERR) {
  IERR = -1;
  ERRWAR(name, label, LPRINT, IERR);
}

// The arrays of the body time integration; wave arrays only for the wave
// models that use them.
std::vector<IntegrationArray> integration_arrays(const BodySystemView& v) {
  using K = IntegrationWord;
  const auto ctl = [&](int k) -> long long { return v.word(11, k); };
  // Gives an array one element when its control count is zero or less.
  const auto one = [](long long n) { return std::max(n, 1LL); };
  const long long nb = std::max(ctl(26), 0LL);
  const long long nik = ctl(27);
  long long sum71 = 0;
  // Word 71 is read from each body's record of nik words in array 20. With nik = 120, body 2's
  // value is word 191. The total sizes array 688 at 10 reals per unit, and PREINT hands out the
  // starts by the same rule.
  for (long long b = 1; b <= nb; ++b) sum71 += v.word(20, (b - 1) * nik + 71);
  // The sizes are read from arrays that are not in this list, so the whole list can be computed
  // before the first array is placed. The factors of nb are words per body and must match the
  // strides of the filling routines, such as 12 for the states of STAPOS and 2 for the pairs
  // INRETB writes to array 668.
  std::vector<IntegrationArray> list = {
      {660, static_cast<long long>(v.word(657, 9)) * v.word(657, 10), K::kReal},
      {661, 12 * nb, K::kReal},
      {662, 108 * nb, K::kReal},
      {664, 9 * nb, K::kReal},
      {665, 6 * nb, K::kReal},
      {666, 6 * nb, K::kReal},
      {667, 6 * nb, K::kReal},
      {668, 2 * nb, K::kInteger},
      {669, one(ctl(131)), K::kReal},
      {670, 2 * nb, K::kReal},
      {671, one(ctl(132)), K::kInteger},
      {672, one(ctl(133)), K::kReal},
      {673, 12 * nb, K::kReal},
      {674, 6 * nb, K::kReal},
      {675, nb, K::kInteger},
      {676, one(ctl(134)), K::kReal},
      {682, one(ctl(80)), K::kReal},
      {683, one(11 * ctl(57)), K::kReal},
      {684, 12 * nb, K::kReal},
      {687, nb, K::kInteger},
      {688, 10 * sum71, K::kReal},
      {689, one(ctl(31)), K::kInteger},
      {690, one(ctl(135)), K::kReal},
      {712, one(ctl(128) * ctl(129)), K::kInteger},
      {713, one(ctl(210)), K::kReal},
      {714, 9 * nb, K::kReal},
      {715, 6 * nb, K::kReal},
      {718, 6 * nb, K::kReal},
      {719, 4 * ctl(154), K::kInteger},
      {720, 4 * ctl(154), K::kReal},
  };
  const int w = v.word(650, 2);
  if (w < 2) return list;
  const long long n6 = v.word(650, 6), n7 = v.word(650, 7), n25 = v.word(650, 25);
  // Both are 1-based record numbers, with 0 for none. Records are 6 words long in array 65 and 14
  // words long in array 60, so record 3 of array 60 has its word 13 at position 41.
  const long long irew = ctl(90), iirw = ctl(91);
  // No condition selected: R = 0, so the component arrays get one element.
  const long long r = irew > 0 ? v.word(65, 6 * (irew - 1) + 5) : 0;
  const long long i13 = iirw > 0 ? v.word(60, 14 * (iirw - 1) + 13) : 0;
  const long long i14 = iirw > 0 ? v.word(60, 14 * (iirw - 1) + 14) : 0;
  const long long rec = 2LL * v.word(657, 8);
  long long h3 = 1, vv = 0;
  bool w7 = false;
  // Runs over nb + 1 records, from 0 to nb, and keeps the largest words 3 and 5. h3 starts at 1,
  // so it never falls below that.
  for (long long k = 0; k <= nb; ++k) {
    h3 = std::max<long long>(h3, v.word(655, k * rec + 3));
    vv = std::max<long long>(vv, v.word(655, k * rec + 5));
    w7 = w7 || v.word(655, k * rec + 7) > 0;
  }
  // One record with a positive word 7 is enough to raise the count to at least 6.
  if (w7) vv = std::max(vv, 6LL);
  const long long n67 = std::max(n6, n7);
  // A selection in array 60 takes precedence over one in array 65. With neither, r is 0 and the
  // product vanishes, which one() turns into a single element.
  const long long c771 = iirw > 0 ? i13 * n6 : r * n6;
  const long long c772 = iirw > 0 ? i14 * n7 : 1;
  if (w == 2 || w == 3) {
    list.push_back({771, one(c771), K::kComplex});
    list.push_back({772, one(c772), K::kComplex});
    list.push_back({773, one(c771), K::kComplex});
    list.push_back({774, one(iirw > 0 ? n67 * std::max(i13, i14) : n67 * r), K::kComplex});
    list.push_back({779, one(n6), K::kComplex});
  }
  // Model 4 sizes this array and the next by n25, the other models by the larger of n6 and n7.
  // PREINT leaves these two arrays unfilled after placing them.
  list.push_back({777, one(w == 4 ? h3 * n25 : n67 * h3), K::kComplex});
  list.push_back({778, one(w == 4 ? n25 * vv : n67 * vv), K::kComplex});
  list.push_back({768, one(h3 + 1), K::kReal});
  list.push_back({769, one(std::max(vv, 6LL) + 1), K::kReal});
  // Outside model 4 this array and the next have the same sizes as 771 and 772, so the four counts
  // have to change together.
  list.push_back({787, one(w == 4 ? n25 : c771), K::kComplex});
  list.push_back({788, one(w == 4 ? 1 : c772), K::kComplex});
  return list;
}

// Resamples m samples at interval dt to u values at interval DT by the
// not-a-knot spline with chord extrapolation; the first sample counts
// double in the fit (the retardation function's value at 0 carries half
// weight in the convolution). out(1) becomes minus the sum of the others,
// so that a constant velocity gives no retardation force.
void retardation_resample(std::span<const float> samples, float dt, float DT, std::span<float> out,
                          int LPRINT, int& status) {
  const int m = static_cast<int>(samples.size());
  const int u = static_cast<int>(out.size());
  std::vector<float> x(static_cast<std::size_t>(m)), y(samples.begin(), samples.end());
  std::vector<float> w(2 * static_cast<std::size_t>(std::max(m, 1)));
  std::vector<float> xo(static_cast<std::size_t>(u)),
      d(2 * static_cast<std::size_t>(std::max(u, 1)));
  for (int k = 0; k < m; ++k) x[static_cast<std::size_t>(k)] = static_cast<float>(k) * dt;
  for (int k = 0; k < u; ++k) xo[static_cast<std::size_t>(k)] = static_cast<float>(k) * DT;
  // y is a copy, so the doubling shapes the fitted curve and leaves the caller's samples
  // unchanged.
  if (m > 0) y[0] *= 2.0F;
  float s1 = 0.0F, sn = 0.0F;
  SPLIN3(m, m, x, y, w, s1, sn, 2, 0.0F, 0.0F, -1, u, u, xo, out, d, LPRINT, status);
  if (status < 0 || u < 1) return;
  float sum = 0.0F;
  for (int k = 1; k < u; ++k) sum += out[static_cast<std::size_t>(k)];
  // The spline's own value at time 0 is discarded here. If the later values are 3, 2 and 1, out[0]
  // becomes -6 and the whole row sums to zero.
  out[0] = -sum;
}

// trunc((m - 1) dt / DT + 1), in single precision as the body code counts;
// counts that no array could hold (a damaged file) come back as 0.
int resampled_count(int m, float dt, float DT) {
  const float u = static_cast<float>(m - 1) * dt / DT + 1.0F;
  // The range test also keeps the cast to int defined. A DT of 0 makes u infinite or not a number,
  // both of which fail the test and return 0.
  return u >= 1.0F && u < 1.0E9F ? static_cast<int>(u) : 0;
}

// The six coefficients of a second-order filter with pole damping 0.7 at
// omega: the transition matrix of its state over DT by columns (scaled so
// that the notch and the low-pass share one form) and the input weights.
std::array<float, 6> positioning_filter(float omega, float dt, bool notch, float zeta_zero) {
  const float a = 0.7F * omega;
  const float wd = std::sqrt(omega * omega - a * a);
  const float e = std::exp(-a * dt);
  const float c = std::cos(wd * dt);
  const float s = std::sin(wd * dt);
  const float q = e * (c - a * s / wd);
  float p = 0.0F, r = 0.0F;
  if (notch) {
    // g scales the second state: p gains the factor that r loses, so p * r has the same value as
    // in the low-pass branch.
    const float g = 2.0F * (a - omega * zeta_zero);
    p = e * s * g / wd;
    r = e * s * omega * omega / (g * wd);
  } else {
    p = e * s * omega * omega / wd;
    r = e * s / wd;
  }
  // Elements 0 and 1 are the first column, 2 and 3 the second, 4 and 5 the input weights. For a
  // constant input u the state (u, 0) reproduces itself, since q u + (1 - q) u = u and -p u + p u
  // = 0. INIDPC relies on this when it starts filter states as pairs of value and zero.
  return {q, -p, r, e * (c + a * s / wd), 1.0F - q, p};
}

// sign(v) sqrt(|v|)
float positioning_signed_root(float v) {
  // Keeps the direction of the argument: -9 gives -3.
  return std::copysign(std::sqrt(std::abs(v)), v);
}

}  // namespace

// IERR is written on failure alone, so the caller has to clear it first. Bodies ahead of one that
// does not fit have already been changed when the routine returns.
void STAPOS(int NBDY, std::span<float> POS, std::span<float> A, std::span<float> B, int MODE,
            int LPRINT, int& IERR) {
  if (MODE != 1 && MODE != 2) return integration_failed("STAPOS", 1050, LPRINT, IERR);
  for (int i = 0; i < NBDY; ++i) {
    const std::span<float> p = body_system_words(POS, 6LL * i + 1, 6);
    const std::span<float> a = body_system_words(A, 12LL * i + 1, 12);
    const std::span<float> b = body_system_words(B, 12LL * i + 1, 12);
    // B is required in mode 1 alone; mode 2 neither reads nor writes it.
    if (p.empty() || a.empty() || (MODE == 1 && b.empty()))
      return integration_failed("STAPOS", 1060, LPRINT, IERR);
    for (std::size_t j = 0; j < 6; ++j) {
      if (MODE == 1) {
        a[j] = b[j] = p[j];
        // Words 7 to 12 are the velocities. Mode 2 leaves them alone and copies back just the six
        // positions.
        a[j + 6] = b[j + 6] = 0.0F;
      } else {
        p[j] = a[j];
      }
    }
  }
}

// Three running positions are kept: k is the body's start in A690, s counts 6 words per resampled
// step over the bodies, and L is the position inside the body's block, counted from 1. Most
// failures set IERR and carry on, so a -1 on return can go with usable results for other bodies.
void INRETB(std::span<std::int32_t> A668, int NIKBDY, std::span<std::int32_t> IKBDY, int NBDY,
            std::span<const std::int32_t> KRETF, std::span<const float> RETF,
            std::span<std::int32_t> A689, std::span<float> A690, float DT, int LPRINT, int& IERR) {
  long long k = 1, s = 1;
  for (int i = 1; i <= NBDY; ++i) {
    const std::span<std::int32_t> ik =
        body_system_words(IKBDY, static_cast<long long>(i - 1) * NIKBDY + 1, NIKBDY);
    // Words 115 and 116 are written below, so a record shorter than that ends the routine for all
    // remaining bodies.
    if (ik.size() < 116) return integration_failed("INRETB", 100, LPRINT, IERR);
    const auto w = [&](int n) -> std::int32_t& { return ik[static_cast<std::size_t>(n - 1)]; };
    // Stored before the test for functions, so a body without any still gets a valid start, equal
    // to that of the next body that has some.
    w(115) = static_cast<std::int32_t>(k);
    const int q = w(12);
    if (q < 1) continue;
    const long long base = w(13);
    if (base < 1 || base > static_cast<long long>(RETF.size()) ||
        k > static_cast<long long>(A690.size()) || 2LL * i > static_cast<long long>(A668.size())) {
      integration_failed("INRETB", 200, LPRINT, IERR);
      continue;
    }
    const float dt = RETF[static_cast<std::size_t>(base - 1)];
    A690[static_cast<std::size_t>(k - 1)] = dt;
    const int n = resampled_count(q, dt, DT);
    // Takes the larger of the old and new counts, so a value already in word 116 is never lowered.
    w(116) = std::max(w(116), n);
    A668[static_cast<std::size_t>(2 * i - 2)] = static_cast<std::int32_t>(s);
    A668[static_cast<std::size_t>(2 * i - 1)] = n;
    s += 6LL * n;
    // Word 1 of the block holds the interval dt, so the first function begins at word 2.
    long long L = 2;
    for (int e = 0; e < w(78); ++e) {
      const long long P = w(79) + 4LL * e;
      const std::span<const std::int32_t> entry = body_system_words(KRETF, P, 4);
      const std::span<std::int32_t> out_entry = body_system_words(A689, P, 4);
      if (entry.empty() || out_entry.empty()) {
        integration_failed("INRETB", 300, LPRINT, IERR);
        break;
      }
      const int m = entry[2];
      const int u = resampled_count(m, dt, DT);
      out_entry[0] = entry[0];
      out_entry[1] = entry[1];
      out_entry[2] = u;
      out_entry[3] = static_cast<std::int32_t>(L);
      const std::span<const float> samples = body_system_words(RETF, base + entry[3], m);
      const std::span<float> out = body_system_words(A690, k + L - 1, u);
      if (samples.empty() || out.empty() || m < 1 || u < 1) {
        integration_failed("INRETB", 300, LPRINT, IERR);
      } else {
        // Each fit gets its own status. An earlier failure still standing in IERR is then neither
        // mistaken for this fit's result nor overwritten by it.
        int st = 0;
        retardation_resample(samples, dt, DT, out, LPRINT, st);
        if (st < 0) integration_failed("INRETB", 400, LPRINT, IERR);
      }
      // Leaves one spare word after each function, and moves on after a failed one too. With k = 1
      // and u = 26 the first function fills words 2 to 27 of A690 and the next starts at word 29.
      L += std::max(u, 0) + 1;
    }
    k += L - 1;
  }
}

// Unlike INRETB, this stops at the first failure. The records of A712 are copied first and then
// rewritten pair by pair, so after an error some pairs point into A713 and the rest still into
// A83.
void INRETH(int NWREC, int NREC, std::span<const std::int32_t> A79, std::span<const float> A83,
            std::span<std::int32_t> A712, std::span<float> A713, float DT, int LPRINT, int& IERR) {
  const long long words = static_cast<long long>(NWREC) * NREC;
  // The last of the 36 pairs ends at word 88 of the record, which sets the smallest record length.
  // The total has to fit both the source and the copy.
  if (NWREC < 88 || words > static_cast<long long>(std::min(A79.size(), A712.size())))
    return integration_failed("INRETH", 200, LPRINT, IERR);
  std::copy(A79.begin(), A79.begin() + words, A712.begin());
  long long G = 1;
  for (long long j = 0; j < NREC; ++j) {
    const std::span<std::int32_t> rec =
        A712.subspan(static_cast<std::size_t>(j * NWREC), static_cast<std::size_t>(NWREC));
    // Word 15 of the record gives a position in A83, and the sample interval shared by the
    // record's functions stands 36 words after it.
    const long long at = static_cast<long long>(rec[14]) + 36;
    if (at < 1 || at > static_cast<long long>(A83.size()))
      return integration_failed("INRETH", 200, LPRINT, IERR);
    const float dt = A83[static_cast<std::size_t>(at - 1)];
    for (int pair = 0; pair < 36; ++pair) {
      std::int32_t& m = rec[static_cast<std::size_t>(16 + 2 * pair)];
      std::int32_t& pos = rec[static_cast<std::size_t>(17 + 2 * pair)];
      // An empty function keeps its pair as copied and takes no room in A713.
      if (m <= 0) continue;
      const int u = resampled_count(m, dt, DT);
      const std::span<const float> samples = body_system_words(A83, pos, m);
      const std::span<float> out = body_system_words(A713, G, u);
      if (samples.empty() || out.empty()) return integration_failed("INRETH", 200, LPRINT, IERR);
      int st = 0;
      retardation_resample(samples, dt, DT, out, LPRINT, st);
      if (st < 0) return integration_failed("INRETH", 100, LPRINT, IERR);
      // m and pos are references into A712 and served as the source count and position until here,
      // so they may be replaced only after the fit.
      m = u;
      pos = static_cast<std::int32_t>(G);
      // Leaves two spare words between functions: with u = 26, G goes from 1 to 29.
      G += u + 2;
    }
  }
}

// Blocks are packed one after another in A676, with b as the running start. The accessors below
// return 0 for a word outside its array, so a short record reads as zeros. IERR is not cleared
// here, so the caller must do so.
void INIDPC(std::span<const std::int32_t> KCTRL, int NIKBDY, std::span<const std::int32_t> IKBDY,
            int NIRBDY, std::span<const std::int32_t> IRBDY, std::span<const float> A661,
            std::span<const float> RMAS, std::span<const float> AMAS, std::span<const float> COG,
            std::span<const std::int32_t> KDYN, std::span<const float> RDYN,
            std::span<const float> A658, int NBDY, std::span<const float> RTHR,
            std::span<std::int32_t> A675, std::span<float> A676, int LPRINT, int& IERR) {
  const auto ctl = [&](int k) -> long long {
    return k <= static_cast<int>(KCTRL.size()) ? KCTRL[static_cast<std::size_t>(k - 1)] : 0;
  };
  const float DT = A658.empty() ? 0.0F : A658[0];
  long long b = 1;
  for (int i = 1; i <= NBDY; ++i) {
    const std::span<const std::int32_t> ik =
        body_system_words(IKBDY, static_cast<long long>(i - 1) * NIKBDY + 1, NIKBDY);
    const std::span<const std::int32_t> ir =
        body_system_words(IRBDY, static_cast<long long>(i - 1) * NIRBDY + 1, NIRBDY);
    // A body without a positioning system uses no block, and its entry in A675 stays as it was,
    // which is 0 when PREINT has just placed the array.
    if (ir.size() < 37 || ir[36] != 1) continue;
    const auto ikw = [&](long long w) -> long long {
      return w >= 1 && w <= static_cast<long long>(ik.size()) ? ik[static_cast<std::size_t>(w - 1)]
                                                              : 0;
    };
    const long long kd = ikw(72), rd = ikw(73);
    const auto kdyn = [&](long long w) -> long long {
      const long long at = kd + w;
      return at >= 1 && at <= static_cast<long long>(KDYN.size())
                 ? KDYN[static_cast<std::size_t>(at - 1)]
                 : 0;
    };
    // Word 73 is the offset of the RDYN record, word 72 the position of the
    // KDYN record's first word: both records are read from the word after
    // it, so that word w here is record word w + 1 (the controller kind is
    // KDYN word 2, the static gains RDYN words 16-18, as the force models
    // read them).
    const auto rdyn = [&](long long w) -> float {
      const long long at = rd + 1 + w;
      return at >= 1 && at <= static_cast<long long>(RDYN.size())
                 ? RDYN[static_cast<std::size_t>(at - 1)]
                 : 0.0F;
    };
    const long long kind = kdyn(1);
    // The block length follows the highest word each kind can use. The last value serves the
    // model-based controllers, whose final word is 145, counted from 0. A new word at the end of a
    // block needs a larger length here.
    const long long reserved = kind == 3 ? 95 : kind == 4 ? 59 : kind == 2 ? 106 : 146;
    const std::span<float> blk = body_system_words(A676, b, reserved);
    const std::span<const float> state = body_system_words(A661, 12LL * (i - 1) + 1, 12);
    if (blk.empty() || state.empty() || static_cast<long long>(A675.size()) < i) {
      // b is not advanced on this path, so the next body tries the same start.
      integration_failed("INIDPC", 900, LPRINT, IERR);
      continue;
    }
    // Block word w is A676(b + w): words 0 .. reserved - 1.
    const auto bw = [&](int w) -> float& { return A676[static_cast<std::size_t>(b + w - 1)]; };
    const float x0 = state[0], y0 = state[1], psi0 = state[5];

    // Thruster capacity.
    const long long first = ctl(25) + 2 * ctl(45) + ctl(74);
    float fx = 0.0F, fy = 0.0F, mz = 0.0F;
    for (long long t = 1; t <= ikw(80); ++t) {
      const std::span<const float> th = body_system_words(RTHR, ikw(first + t) + 1, 5);
      if (th.empty()) continue;
      const float ct = std::cos(th[3]), st = std::sin(th[3]);
      fx += th[4] * ct;
      fy += th[4] * st;
      // Moment about the body origin from position th[0], th[1] and direction th[3]. A thruster at
      // (10, 0) pointing at 90 degrees with capacity 200 adds about 0 to fx, 200 to fy and 2000 to
      // mz.
      mz += th[4] * (th[0] * st - th[1] * ct);
    }
    bw(23) = fx;
    bw(24) = fy;
    bw(25) = mz;

    if (kdyn(4) == 3) {
      std::array<float, 3> xh{}, yh{}, num{};
      std::array<float, 2> den{};
      LPFCOF(DT, rdyn(11), 0, xh, yh, num, den);
      // Words 0 to 2 are cleared as the filter's start, and the two denominator coefficients
      // follow. The other results of LPFCOF are not kept.
      bw(0) = bw(1) = bw(2) = 0.0F;
      bw(3) = den[0];
      bw(4) = den[1];
    }

    if (kind == 2) {
      // Words 59, 63 and 67 are the diagonal of a 3 by 3 matrix starting at word 59, where the
      // model-based controllers put their first gain matrix.
      bw(59) = rdyn(21);
      bw(63) = rdyn(22);
      bw(67) = rdyn(23);
      bw(68) = x0;
      bw(69) = y0;
      bw(70) = psi0;
      if (kdyn(5) != 0) {
        bw(74) = rdyn(12);
        bw(75) = rdyn(13);
      } else {
        // Divides only by a gain clearly above zero and otherwise passes the value through. A
        // reference of -900 with gain 100 gives -9, and word 74 becomes -3.
        const auto ratio = [](float v, float d) { return d > 0.00001F ? v / d : v; };
        bw(74) = positioning_signed_root(ratio(rdyn(12), rdyn(15)));
        bw(75) = positioning_signed_root(ratio(rdyn(13), rdyn(16)));
      }
      bw(76) = rdyn(14);
      bw(83) = bw(84) = bw(85) = 2.0F * std::numbers::pi_v<float> / rdyn(19);
    } else if (kind != 3 && kind != 4) {
      // Horizontal mass (surge, sway, yaw) about the reference point.
      const std::span<const float> rm = body_system_words(RMAS, 7LL * (i - 1) + 1, 7);
      const std::span<const float> am = body_system_words(AMAS, 36LL * (i - 1) + 1, 36);
      const std::span<const float> cg = body_system_words(COG, 3LL * (i - 1) + 1, 3);
      if (rm.empty() || am.empty() || cg.empty()) {
        integration_failed("INIDPC", 900, LPRINT, IERR);
        continue;
      }
      const float m = rm[0], i33 = rm[6], xc = cg[0], yc = cg[1];
      const float a11 = am[0], a21 = am[1], a22 = am[4], a61 = am[11], a62 = am[14], a66 = am[35];
      const float xr = rdyn(3), yr = rdyn(4);
      // c1 and c2 are the surge-yaw and sway-yaw couplings about the body origin. The lines below
      // move them to (xr, yr) by replacing the surge velocity with u + yr r and the sway velocity
      // with v - xr r. With mass 1000 alone, centred at the origin, and a reference point at (2,
      // 0), m23 is -2000 and m33 grows by 4000.
      const float c1 = a61 - m * yc, c2 = a62 + m * xc;
      const float m11 = m + a11, m22 = m + a22;
      const float m13 = c1 + yr * m11 - xr * a21;
      const float m23 = c2 + yr * a21 - xr * m22;
      const float m33 = i33 + a66 + xr * xr * m22 + yr * yr * m11 - 2.0F * xr * yr * a21 +
                        2.0F * yr * c1 - 2.0F * xr * c2;
      // The matrix is symmetric, so it reads the same by rows and by columns.
      const std::array<float, 9> M = {m11, a21, m13, a21, m22, m23, m13, m23, m33};
      // Gains scaled by the diagonal mass: Kj = M diag(g / Mkk).
      for (int j = 0; j < 3; ++j) {
        std::array<float, 9> d{};
        d[0] = rdyn(15 + 3 * j) / m11;
        d[4] = rdyn(16 + 3 * j) / m22;
        d[8] = rdyn(17 + 3 * j) / m33;
        GMPROD(M, d, blk.subspan(static_cast<std::size_t>(59 + 9 * j), 9), 3, 3, 3, 3, 3, 3);
      }
      const std::span<float, 9> k3 = blk.subspan<77, 9>();
      std::array<float, 9> inv{};
      // A zero gain makes a whole column of the third matrix zero, so no inverse exists. The other
      // branch then inverts the nonzero diagonal terms alone: gains 4, 0 and 2 give 0.25, 0 and
      // 0.5, and the axis without gain contributes nothing.
      if (k3[0] * k3[4] * k3[8] != 0.0F) {
        int st = 0;
        M3INV(k3, inv, LPRINT, st);
        // The block is still completed after a failed inversion. IERR tells the caller, and no
        // message is printed here.
        if (st != 0) IERR = -1;
      } else {
        for (int d = 0; d < 3; ++d) {
          const float kdd = k3[static_cast<std::size_t>(4 * d)];
          if (kdd != 0.0F) inv[static_cast<std::size_t>(4 * d)] = 1.0F / kdd;
        }
      }
      const float ref[3] = {rdyn(12), rdyn(13), rdyn(14)};
      for (int r = 0; r < 3; ++r) {
        // Multiplies the inverse, stored by columns, with the reference values. With a full
        // inverse, the third gain times words 143-145 gives those references back.
        bw(143 + r) = inv[static_cast<std::size_t>(r)] * ref[0] +
                      inv[static_cast<std::size_t>(r + 3)] * ref[1] +
                      inv[static_cast<std::size_t>(r + 6)] * ref[2];
      }
      // Notch filters at the wave frequency and 1.5 times it, then three
      // low-pass filters.
      const float two_pi = 2.0F * std::numbers::pi_v<float>;
      const float w = two_pi * rdyn(24);
      // With word 28 at 0 this is 0.699, just under the pole damping of 0.7, which keeps the
      // divisor g of the notch at 0.002 omega instead of zero.
      const float zeta = 0.699F - 0.5F * rdyn(28);
      const std::array<std::array<float, 6>, 5> filters = {
          positioning_filter(w, DT, true, zeta), positioning_filter(1.5F * w, DT, true, zeta),
          positioning_filter(two_pi * rdyn(25), DT, false, 0.0F),
          positioning_filter(two_pi * rdyn(26), DT, false, 0.0F),
          positioning_filter(two_pi * rdyn(27), DT, false, 0.0F)};
      for (int f = 0; f < 5; ++f)
        for (int c = 0; c < 6; ++c)
          bw(86 + 6 * f + c) = filters[static_cast<std::size_t>(f)][static_cast<std::size_t>(c)];
      // Filter states start at rest at the initial position.
      const float P = x0 * std::cos(psi0) + y0 * std::sin(psi0);
      const float Q = y0 * std::cos(psi0) - x0 * std::sin(psi0);
      const float states[27] = {x0, y0, psi0, x0, 0, y0, 0, psi0, 0, x0, y0,   psi0, x0, 0,
                                y0, 0,  psi0, 0,  P, P,  0, Q,    Q, 0,  psi0, psi0, 0};
      for (int k = 0; k < 27; ++k) bw(116 + k) = states[k];
    }
    // Entered once the block is filled, so a body that left the loop early has no new start here.
    // A block of kind 3 followed by one of kind 2 gives the starts 1 and 96.
    A675[static_cast<std::size_t>(i - 1)] = static_cast<std::int32_t>(b);
    b += reserved;
  }
}

void PREINT(std::span<std::int32_t> IWA, f1view<float> /*RWA*/, std::span<std::int32_t> IPDMS,
            int& NIKBDY, int LPRINT, int& IERR) {
  // The steps called below set IERR on failure without clearing it on success, so it has to start
  // at 0 for the tests between them to work.
  IERR = 0;
  const BodySystemView v{IWA, IPDMS};
  NIKBDY = v.word(11, 27);
  const int words[3] = {INSPAR(5), INSPAR(6), INSPAR(9)};
  for (const IntegrationArray& a : integration_arrays(v)) {
    // DEFAL1 takes the count as an int, and the start is stored at entry a.n of IPDMS, so both
    // limits are tested before the cast and the write.
    if (a.count > 2147483647LL || a.n > static_cast<int>(IPDMS.size()))
      return integration_failed("PREINT", a.n, LPRINT, IERR);
    int iadr = 0;
    DEFAL1(IWA, a.n, static_cast<int>(std::max(a.count, 0LL)), words[static_cast<int>(a.kind)],
           iadr, a.n, IERR);
    if (IERR != 0) return integration_failed("PREINT", a.n, LPRINT, IERR);
    // The start has to be in the table before the view can find the array by its number for the
    // fill below.
    IPDMS[static_cast<std::size_t>(a.n - 1)] = iadr;
    if (a.n != 777 && a.n != 778) {
      const std::span<std::int32_t> w = v.ints(a.n);
      // Zero bits are also 0.0 for reals, so an integer fill serves both kinds. INRETB and INIDPC
      // leave gaps and skipped entries unwritten, and these read as zero thanks to this fill.
      std::fill(w.begin(), w.end(), 0);
    }
  }
  const auto ctl = [&](int k) { return v.word(11, k); };
  const int nb = ctl(26), nirbdy = ctl(28);
  {
    long long sum = 0;
    const std::span<std::int32_t> a687 = v.ints(687);
    for (int i = 1; i <= nb && i <= static_cast<int>(a687.size()); ++i) {
      // Start of the body's share at 10 words per unit of word 71. Values 3 and 2 give the starts
      // 1 and 31, and 50 words in all, the size given to array 688.
      a687[static_cast<std::size_t>(i - 1)] = static_cast<std::int32_t>(1 + 10 * sum);
      sum += v.word(20, static_cast<long long>(i - 1) * NIKBDY + 71);
    }
  }
  PRPEQM(nb, v.ints(80), NIKBDY, v.ints(20), nirbdy, v.ints(21), v.reals(25), v.reals(26),
         v.reals(24), v.ints(51), v.reals(52), v.reals(40), v.reals(22), v.reals(662), v.ints(92),
         v.reals(93), v.reals(664), v.reals(665), v.reals(94), LPRINT, IERR);
  if (IERR < 0) return integration_failed("PREINT", 300, LPRINT, IERR);
  // Has to run before INIDPC, which takes the starting position and heading of its filters from
  // array 661.
  STAPOS(nb, v.reals(22), v.reals(661), v.reals(684), 1, LPRINT, IERR);
  if (IERR < 0) return integration_failed("PREINT", 400, LPRINT, IERR);
  const float DT = v.real(658, 1);
  INRETB(v.ints(668), NIKBDY, v.ints(20), nb, v.ints(27), v.reals(28), v.ints(689), v.reals(690),
         DT, LPRINT, IERR);
  if (IERR < 0) return integration_failed("PREINT", 500, LPRINT, IERR);
  // Words 128 and 129 are the record length and the record count. Without records INRETH is
  // skipped, since its length test would otherwise reject the call.
  if (ctl(129) > 0) {
    INRETH(ctl(128), ctl(129), v.ints(79), v.reals(83), v.ints(712), v.reals(713), DT, LPRINT,
           IERR);
    if (IERR < 0) return integration_failed("PREINT", 550, LPRINT, IERR);
    const std::span<float> work = v.reals(672);
    std::fill_n(work.begin(),
                std::clamp<long long>(ctl(133), 0, static_cast<long long>(work.size())), 0.0F);
  }
  INIDPC(v.ints(11), NIKBDY, v.ints(20), nirbdy, v.ints(21), v.reals(661), v.reals(25), v.reals(26),
         v.reals(24), v.ints(43), v.reals(44), v.reals(658), nb, v.reals(50), v.ints(675),
         v.reals(676), LPRINT, IERR);
  if (IERR < 0) return integration_failed("PREINT", 600, LPRINT, IERR);
}

}  // namespace tendra
