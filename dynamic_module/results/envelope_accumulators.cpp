#include "dynamic_module/results/envelope_accumulators.h"

#include <algorithm>
#include <cmath>

namespace tendra {

namespace {

std::span<double> envelope_record(std::vector<double>& a, int index, int words) {
  return std::span<double>(a).subspan(static_cast<std::size_t>(index) * words, words);
}

// Adds the powers v .. v^N to the N sums starting at S.
void envelope_add_powers(double* s, int n, double v) {
  double p = v;
  for (int i = 0; i < n; ++i) {
    s[i] += p;
    p *= v;
  }
}

// The step's value of one stream: its moment record and, for a listed
// entry (K > 0), its peak record with the running mean of the stream.
void envelope_add(EnvelopeState& st, std::vector<double>& moments, int index,
                  std::vector<double>& peaks, int k, double v) {
  const auto rec = envelope_record(moments, index, kMomentRecord);
  ENVMOM(rec, st.nstep, v);
  if (k > 0) {
    ENVPEK(rec[0] / st.nstep, envelope_record(peaks, k - 1, kPeakRecord), st.nstep, v,
           st.sizes.level_mode, 0.0, st.sizes.ramp);
  }
}

void envelope_map(std::vector<std::int32_t>& map, std::span<const std::int32_t> list, int n) {
  map.assign(n, 0);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] >= 1 && list[i] <= n) map[list[i] - 1] = static_cast<std::int32_t>(i + 1);
  }
}

// Components (one-based) of the group values: two resultants, then four
// single components.
struct EnvelopeGroupComponents {
  int a1, b1, a2, b2;
  std::array<int, 4> single;
};
constexpr std::array<EnvelopeGroupComponents, 3> kEnvelopeComponents{{
    {3, 5, 4, 6, {3, 4, 5, 6}},          // moments
    {9, 11, 10, 12, {9, 10, 11, 12}},    // curvatures
    {13, 15, 14, 16, {13, 14, 15, 16}},  // shear forces
}};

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
  const bool increments = ITDMET == 1;
  ++st.nstep;
  // Array by array rather than element by element: each pass streams
  // through one array of records.
  for (int c = 0; c < 3; ++c) {
    for (int n = 0; n < st.sizes.nnod; ++n) {
      const std::size_t i = 3 * static_cast<std::size_t>(n) + c;
      const double v = increments ? coord[i] : coord[i] - static_coord[i];
      envelope_add(st, st.node_moments[c], n, st.node_peaks[c], st.node_map[n], v);
    }
  }
  const std::size_t ncomp = static_cast<std::size_t>(st.sizes.ncomp);
  // Component i (one-based) of element e: current C and static S.
  auto S = [&](int e, int i) { return static_results[e * ncomp + i - 1]; };
  auto C = [&](int e, int i) {
    return increments ? S(e, i) + results[e * ncomp + i - 1] : results[e * ncomp + i - 1];
  };
  for (int e = 0; e < st.sizes.nel; ++e) {
    if (kind[e] != 1 && kind[e] != 2) continue;
    envelope_add(st, st.axial_moments, e, st.axial_peaks, st.element_map[e], C(e, 1) - S(e, 1));
  }
  for (int g = 0; g < 3; ++g) {
    if (st.sizes.groups[g] <= 0) continue;
    const EnvelopeGroupComponents& gc = kEnvelopeComponents[g];
    for (int j = 0; j < 6; ++j) {
      for (int e = 0; e < st.sizes.nel; ++e) {
        if (kind[e] != 2) continue;
        double v;
        if (j < 2) {
          const int a = j == 0 ? gc.a1 : gc.a2, b = j == 0 ? gc.b1 : gc.b2;
          v = std::sqrt(C(e, a) * C(e, a) + C(e, b) * C(e, b)) -
              std::sqrt(S(e, a) * S(e, a) + S(e, b) * S(e, b));
        } else {
          const int i = gc.single[j - 2];
          v = C(e, i) - S(e, i);
        }
        envelope_add(st, st.group_moments[g][j], e, st.group_peaks[g][j], st.element_map[e], v);
      }
    }
  }
}

void envelope_release(EnvelopeState& st) {
  st = EnvelopeState{};
}

}  // namespace tendra
