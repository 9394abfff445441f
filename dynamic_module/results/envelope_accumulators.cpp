#include "dynamic_module/results/envelope_accumulators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tendra {

namespace {

void envelope_map(std::vector<std::int32_t>& map, std::span<const std::int32_t> list, int n) {
  map.assign(n, 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] >= 1 && list[i] <= n) map[list[i] - 1] = static_cast<std::int32_t>(i + 1);
  }
}

// Adds the powers v .. v^N to the N sums starting at S.
void envelope_add_powers(double* s, int n, double v) {
  double p = v;
  for (int i = 0; i < n; ++i) {
    s[i] += p;
    p *= v;
  }
}

// ENVMOM for a step after the first: the same operations in the same order,
// without the start test.
inline void envelope_moment_add(double* r, double x) {
  r[4] = std::min(r[4], x);
  r[5] = std::max(r[5], x);
  double p = x;
  r[0] += p;
  p *= x;
  r[1] += p;
  p *= x;
  r[2] += p;
  p *= x;
  r[3] += p;
}

// The step's value V of stream I of the record array M (and of its peak
// record K of the array PK when K > 0, with the stream's running mean).
template <bool kFirst>
inline void envelope_add_value(EnvelopeState& st, double* m, std::size_t i, double* pk, int k,
                               double v) {
  double* rec = m + i * kMomentRecord;
  if constexpr (kFirst) {
    ENVMOM(std::span<double>(rec, kMomentRecord), st.nstep, v);
  } else {
    envelope_moment_add(rec, v);
  }
  if (k > 0) {
    ENVPEK(rec[0] / st.nstep,
           std::span<double>(pk + static_cast<std::size_t>(k - 1) * kPeakRecord, kPeakRecord),
           st.nstep, v, st.sizes.level_mode, 0.0, st.sizes.ramp);
  }
}

// Elements are taken in blocks: the block's values of every stream are
// formed first, each element's results read once, and then added array by
// array, so that each pass runs along one array of records.
constexpr std::size_t kEnvelopeStepBlock = 256;

// The values of one block: the elements that take part in the axial
// stream and in the group streams (six a group that is on), and their
// values. Each step fills what it reads, so nothing is cleared.
struct EnvelopeStepBlock {
  std::array<std::uint32_t, kEnvelopeStepBlock> axial_at, full_at;
  std::size_t naxial, nfull;
  std::array<double, kEnvelopeStepBlock> axial;
  std::array<std::array<double, kEnvelopeStepBlock>, 18> group;
};

// Adds the N values V of one stream to the records of the elements AT.
template <bool kFirst>
void envelope_add_stream(EnvelopeState& st, double* m, double* pk, const std::uint32_t* at,
                         const double* v, std::size_t n) {
  const std::int32_t* map = st.element_map.data();
  for (std::size_t j = 0; j < n; ++j) {
    envelope_add_value<kFirst>(st, m, at[j], pk, map[at[j]], v[j]);
  }
}

// The values of a group of element E (work vector C, static results S) for
// the arrays from stream Q on: the resultants of components (A1, B1) and
// (A2, B2), then the single components A1, A2, B1, B2 (one-based).
template <int A1, int B1, int A2, int B2>
inline void envelope_group_values(EnvelopeStepBlock& b, int q, std::size_t j, const double* C,
                                  const double* S) {
  auto resultant = [&](int x, int y) {
    return std::sqrt(C[x - 1] * C[x - 1] + C[y - 1] * C[y - 1]) -
           std::sqrt(S[x - 1] * S[x - 1] + S[y - 1] * S[y - 1]);
  };
  b.group[q][j] = resultant(A1, B1);
  b.group[q + 1][j] = resultant(A2, B2);
  b.group[q + 2][j] = C[A1 - 1] - S[A1 - 1];
  b.group[q + 3][j] = C[A2 - 1] - S[A2 - 1];
  b.group[q + 4][j] = C[B1 - 1] - S[B1 - 1];
  b.group[q + 5][j] = C[B2 - 1] - S[B2 - 1];
}

// One step over every node and element; the first step of the run starts
// each record afresh (KFIRST), later steps only add; KINCREMENTS when the
// current values are increments over the static state.
template <bool kFirst, bool kIncrements>
void envelope_step_pass(EnvelopeState& st, std::span<const double> static_coord,
                        std::span<const double> coord, std::span<const double> static_results,
                        std::span<const double> results, std::span<const std::int32_t> kind) {
  const std::size_t nnod = static_cast<std::size_t>(st.sizes.nnod);
  for (int c = 0; c < 3; ++c) {
    double* m = st.node_moments[c].data();
    double* pk = st.node_peaks[c].data();
    for (std::size_t n = 0; n < nnod; ++n) {
      const std::size_t i = 3 * n + c;
      const double v = kIncrements ? coord[i] : coord[i] - static_coord[i];
      envelope_add_value<kFirst>(st, m, n, pk, st.node_map[n], v);
    }
  }
  const std::size_t ncomp = static_cast<std::size_t>(st.sizes.ncomp);
  // The group arrays that are on, in the order of their values.
  std::array<double*, 18> gm{}, gp{};
  std::array<bool, 3> on{};
  int nstreams = 0;
  for (int g = 0; g < 3; ++g) {
    on[g] = st.sizes.groups[g] > 0;
    if (!on[g]) continue;
    for (int j = 0; j < 6; ++j, ++nstreams) {
      gm[nstreams] = st.group_moments[g][j].data();
      gp[nstreams] = st.group_peaks[g][j].data();
    }
  }
  const std::size_t nel = static_cast<std::size_t>(st.sizes.nel);
  const std::size_t used = std::min<std::size_t>(ncomp, 16);
  EnvelopeStepBlock b;
  for (std::size_t first = 0; first < nel; first += kEnvelopeStepBlock) {
    const std::size_t last = std::min(nel, first + kEnvelopeStepBlock);
    b.naxial = b.nfull = 0;
    for (std::size_t e = first; e < last; ++e) {
      if (kind[e] != 1 && kind[e] != 2) continue;
      const double* S = static_results.data() + e * ncomp;
      const double* R = results.data() + e * ncomp;
      const auto at = static_cast<std::uint32_t>(e);
      if (kind[e] == 1) {
        b.axial_at[b.naxial] = at;
        b.axial[b.naxial++] = kIncrements ? R[0] : R[0] - S[0];
        continue;
      }
      // The current values: the results as they are when they are totals,
      // else a work vector of static plus increment.
      std::array<double, 16> sum;
      if constexpr (kIncrements) {
        for (std::size_t i = 0; i < 16; ++i) sum[i] = i < used ? S[i] + R[i] : 0.0;
      }
      const double* C = kIncrements ? sum.data() : R;
      b.axial_at[b.naxial] = at;
      b.axial[b.naxial++] = C[0] - S[0];
      const std::size_t j = b.nfull++;
      b.full_at[j] = at;
      // Moments, curvatures, shear forces: the groups that are on, in turn.
      int q = 0;
      if (on[kEnvMomentGroup]) {
        envelope_group_values<3, 5, 4, 6>(b, q, j, C, S);
        q += 6;
      }
      if (on[kEnvCurvatureGroup]) {
        envelope_group_values<9, 11, 10, 12>(b, q, j, C, S);
        q += 6;
      }
      if (on[kEnvShearGroup]) envelope_group_values<13, 15, 14, 16>(b, q, j, C, S);
    }
    envelope_add_stream<kFirst>(st, st.axial_moments.data(), st.axial_peaks.data(),
                                b.axial_at.data(), b.axial.data(), b.naxial);
    for (int s = 0; s < nstreams; ++s) {
      envelope_add_stream<kFirst>(st, gm[s], gp[s], b.full_at.data(), b.group[s].data(), b.nfull);
    }
  }
}

}  // namespace

void ENVMOM(std::span<double> REC, int NSTEP, double X) {
  if (NSTEP == 1) {
    std::fill(REC.begin(), REC.begin() + 4, 0.0);
    REC[4] = REC[5] = X;
  } else {
    REC[4] = std::min(REC[4], X);
    REC[5] = std::max(REC[5], X);
  }
  envelope_add_powers(REC.data(), 4, X);
}

void ENVPEK(double MEAN, std::span<double> REC, int NSTEP, double V, int MODE, double LEVEL,
            int RAMP) {
  if (MODE == 0) return;
  if (NSTEP == 1) {
    std::fill(REC.begin(), REC.begin() + 14, 0.0);
    REC[14] = V;
    return;
  }
  double c;
  switch (MODE) {
    case 1:
      c = MEAN;
      break;
    case 2:
      c = LEVEL;
      break;
    case 3:
      if (NSTEP < RAMP) {
        const double e = static_cast<double>(NSTEP) / RAMP;
        c = e * MEAN + (1.0 - e) * LEVEL;
      } else {
        c = MEAN;
      }
      break;
    case 4:
      if (NSTEP < RAMP) return;
      c = MEAN;
      break;
    default:
      return;
  }
  const double p = REC[14], d = p - c;
  if ((V - c) * d < 0.0) {
    // The half-cycle of p has ended; the crossing value starts the next.
    if (d > 0.0) {
      envelope_add_powers(&REC[0], 6, p);
      REC[6] += 1.0;
    } else {
      envelope_add_powers(&REC[7], 6, p);
      REC[13] += 1.0;
    }
    REC[14] = V;
  } else if (d > 0.0 ? V > p : V < p) {
    REC[14] = V;
  }
}

void envelope_setup(EnvelopeState& st, const EnvelopeSizes& sizes,
                    std::span<const std::int32_t> node_list,
                    std::span<const std::int32_t> element_list) {
  st = EnvelopeState{};
  st.sizes = sizes;
  const int nnod = sizes.nnod, nel = sizes.nel;
  const int nstnod = static_cast<int>(node_list.size()),
            nstel = static_cast<int>(element_list.size());
  st.nstnod = nstnod;
  st.nstel = nstel;
  for (auto& m : st.node_moments) m.assign(static_cast<std::size_t>(nnod) * kMomentRecord, 0.0);
  for (auto& p : st.node_peaks) p.assign(std::max(1, nstnod) * std::size_t{kPeakRecord}, 0.0);
  st.axial_moments.assign(static_cast<std::size_t>(nel) * kMomentRecord, 0.0);
  st.axial_peaks.assign(std::max(1, nstel) * std::size_t{kPeakRecord}, 0.0);
  for (int g = 0; g < 3; ++g) {
    if (sizes.groups[g] <= 0) continue;
    for (auto& m : st.group_moments[g])
      m.assign(static_cast<std::size_t>(nel) * kMomentRecord, 0.0);
    for (auto& p : st.group_peaks[g]) p.assign(std::max(1, nstel) * std::size_t{kPeakRecord}, 0.0);
  }
  const bool peaks = sizes.level_mode > 0;
  envelope_map(st.element_map, peaks ? element_list : std::span<const std::int32_t>(), nel);
  envelope_map(st.node_map, peaks ? node_list : std::span<const std::int32_t>(), nnod);
  st.peak = peaks && (nstnod > 0 || nstel > 0) ? 1 : 0;
  st.set_up = true;
}

void envelope_step(EnvelopeState& st, std::span<const double> static_coord,
                   std::span<const double> coord, std::span<const double> static_results,
                   std::span<const double> results, int ITDMET,
                   std::span<const std::int32_t> kind) {
  ++st.nstep;
  const bool first = st.nstep == 1, increments = ITDMET == 1;
  if (first && increments) {
    envelope_step_pass<true, true>(st, static_coord, coord, static_results, results, kind);
  } else if (first) {
    envelope_step_pass<true, false>(st, static_coord, coord, static_results, results, kind);
  } else if (increments) {
    envelope_step_pass<false, true>(st, static_coord, coord, static_results, results, kind);
  } else {
    envelope_step_pass<false, false>(st, static_coord, coord, static_results, results, kind);
  }
}

void envelope_release(EnvelopeState& st) {
  st = EnvelopeState{};
}

}  // namespace tendra
