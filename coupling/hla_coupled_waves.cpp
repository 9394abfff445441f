// Phase 3, the waves: the two incident-wave patches of a kind-4 sea, each
// body's diffracted wave with its z-attributes handed over, and the
// long-crested wave's components with their wave numbers.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_wrappers.h"
#include "environment/waves/wave_utils.h"

namespace tendra::coupled_hla {

namespace {

constexpr float kPi = 3.141593F;

float gravity(const Setup& s) {
  return Setup::word(s.a.RCTRL, 1);
}
float depth(const Setup& s) {
  return Setup::word(s.a.RCTRL, 4);
}

// Rows ROW to ROW + N - 1 of columns COL to COL + N - 1 of the component
// table of M + M2 rows, (re, im) pairs column by column.
bool patch_components(Setup& s, int ROW, int COL, int N, std::vector<float>& out) {
  // A zero or negative second grid size adds no rows, so a column then holds the M rows of the
  // large patch alone.
  const int mt = s.patch_grid(1) + std::max(s.patch_grid(2), 0);
  try {
    out.assign(static_cast<std::size_t>(2 * N * N), 0.0F);
  } catch (const std::bad_alloc&) {
    return s.allocation_failure();
  }
  for (int col = 0; col < N; ++col) {
    for (int row = 0; row < N; ++row) {
      // Each column holds mt pairs and the words count from 1. With M = 64 and M2 = 32, mt is 96,
      // and the first pair for ROW = COL = 65 starts after 2 * (64 * 96 + 64) = 12416 words, in
      // words 12417 and 12418. The column stride must be mt, not N, or rows of the other patch
      // would be picked up.
      const long long at = 2LL * ((COL - 1 + col) * static_cast<long long>(mt) + ROW - 1 + row);
      out[static_cast<std::size_t>(2 * (col * N + row))] = Setup::word(s.a.FOURCOMP, at + 1);
      out[static_cast<std::size_t>(2 * (col * N + row) + 1)] = Setup::word(s.a.FOURCOMP, at + 2);
    }
  }
  return true;
}

// The small patch (FIRST above 1) follows the large one in the table's
// rows: in its columns too for the co-simulation, from the first column on
// for the visualisation.
bool send_patch(Setup& s, int object, int FIRST, int N, float parameter) {
  std::vector<float>& comp = FIRST == 1 ? s.work.wave_a : s.work.wave_b;
  // With M = 64 and M2 = 32 the small patch takes rows 65 to 96, from columns 65 to 96 for the
  // co-simulation but from columns 1 to 32 for the visualisation.
  if (!patch_components(s, FIRST, s.visual ? 1 : FIRST, N, comp)) return false;
  const std::array<std::int32_t, 2> iinfo = {N, s.a.IQAVO49};
  const std::array<double, 6> rinfo = {parameter, depth(s), gravity(s), s.a.RQAVO50, 0.0, 0.0};
  // The chain stops at the first call that fails, so the object is sent only once its three
  // attributes are all updated.
  return update_int(s, object, attr(s, HlaClass::IncidentWave, 1), iinfo) &&
         update_dp(s, object, attr(s, HlaClass::IncidentWave, 2), rinfo) &&
         update_float(s, object, attr(s, HlaClass::IncidentWave, 3), comp) && send(s, object);
}

// A patch whose object handle is not positive is passed over without an error, and the small one
// also when its grid is empty. FIRST = m + 1 is what makes send_patch treat it as the small patch.
bool send_incident_waves(Setup& s) {
  const int m = s.patch_grid(1);
  const int m2 = s.patch_grid(2);
  if (s.t.HOBJ_WAVE_LARGE > 0 &&
      !send_patch(s, s.t.HOBJ_WAVE_LARGE, 1, m, Setup::word(s.a.RWAVE, 9)))
    return false;
  if (s.t.HOBJ_WAVE_SMALL > 0 && m2 > 0 &&
      !send_patch(s, s.t.HOBJ_WAVE_SMALL, m + 1, m2, Setup::word(s.a.RWAVE, 10)))
    return false;
  return true;
}

bool send_diffracted_waves(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    HobjArray& table = s.t.table(HobjTable::HOBJ_DIFFWAVE);
    // A body without an entry in the table gets -1, the same mark as an entry without an object,
    // and both are skipped below.
    const int object = table.contains(b, 1) ? table(b, 1) : -1;
    const int base = 7 * (b - 1);
    // The tables are packed per body: 7 words in IDIFF, 5 in RDIFF and 6 in BSTATE. Body 2
    // therefore has words 8 to 14, 6 to 10 and 7 to 12.
    if (object == -1 || Setup::word(s.a.IDIFF, base + 1) <= 0) continue;
    const auto w = [&](int k) { return Setup::word(s.a.IDIFF, base + k); };
    const auto r = [&](int k) { return Setup::word(s.a.RDIFF, 5 * (b - 1) + k); };
    // The visualisation's field is one part, z1; nothing is handed over.
    const int nz = s.visual ? 1 : w(2);
    const std::array<std::int32_t, 3> iinfo = {w(3), w(4), nz};
    const std::array<double, 2> rinfo = {r(1), r(2)};
    // The heading sent is the body's own angle plus the offset r(5), in radians, and this sum also
    // turns the offset r(3), r(4) below. With the body at (100, 50), an offset of (10, 0) and psi
    // a quarter turn, the position is (100, 60).
    const float psi = Setup::word(s.a.BSTATE, 6 * (b - 1) + 6) + r(5);
    const float xb = Setup::word(s.a.BSTATE, 6 * (b - 1) + 1);
    const float yb = Setup::word(s.a.BSTATE, 6 * (b - 1) + 2);
    const std::array<double, 3> position = {xb + r(3) * std::cos(psi) - r(4) * std::sin(psi),
                                            yb + r(3) * std::sin(psi) + r(4) * std::cos(psi), psi};
    if (!(update_int(s, object, attr(s, HlaClass::DiffractedWave, 1), iinfo) &&
          update_dp(s, object, attr(s, HlaClass::DiffractedWave, 2), rinfo) &&
          update_dp(s, object, attr(s, HlaClass::DiffractedWave, 3), position)))
      return false;
    // The z-attributes follow the three fixed ones: nz = 3 updates attributes 4, 5 and 6.
    for (int z = 1; z <= nz; ++z) {
      if (!update_float(s, object, attr(s, HlaClass::DiffractedWave, 3 + z), s.t.HLA_DIFFWAVE_BUF))
        return false;
    }
    if (!send(s, object)) return false;
    if (s.visual) continue;
    // The handover has to follow the send, because in HLA a federate may update only attributes
    // that it owns.
    for (int z = 1; z <= nz; ++z) {
      if (!divest(s, object, attr(s, HlaClass::DiffractedWave, 3 + z))) return false;
    }
  }
  return true;
}

// Component I (from 1) of an amplitude table: its (re, im) pair.
std::array<float, 2> amplitude(std::span<const float> table, int I) {
  // Component 3 is words 5 and 6 of the table.
  return {Setup::word(table, 2LL * I - 1), Setup::word(table, 2LL * I)};
}

// Builds two lists of nc pairs, frequency with wave number and scaled (re, im) amplitude, and
// sends them as attributes 3 and 4. The work buffers are those of the wave patches, so this must
// not run between filling a patch and sending it.
bool send_long_crested_wave(Setup& s) {
  const int object = s.t.HOBJ_LCWAVE;
  if (object <= 0) return true;
  const int nc = long_crested_count(s);
  std::vector<float>& info = s.work.wave_a;
  std::vector<float>& comp = s.work.wave_b;
  try {
    // Zeroed first, because the loops for kind 3 may fill fewer than nc components; the rest then
    // go out as zeros.
    info.assign(static_cast<std::size_t>(2 * nc), 0.0F);
    comp.assign(static_cast<std::size_t>(2 * nc), 0.0F);
  } catch (const std::bad_alloc&) {
    return s.allocation_failure();
  }
  const float scale = s.a.LCSCALE;
  const auto put = [&](int i, float w, std::array<float, 2> a) {
    info[static_cast<std::size_t>(2 * i - 2)] = w;
    info[static_cast<std::size_t>(2 * i - 1)] = WAVNUM(kPi, w, gravity(s), depth(s), s.a.LUNIT);
    comp[static_cast<std::size_t>(2 * i - 2)] = scale * a[0];
    comp[static_cast<std::size_t>(2 * i - 1)] = scale * a[1];
  };
  if (s.wave_kind() == 3) {
    const auto q = [&](int k) { return Setup::word(s.a.R767, k); };
    // For kind 3 the two wave systems stay apart, N1 components and then N2, each with its own
    // start and step. With N1 = 50, the first component of the second system is number 51, at
    // frequency q(4). The tests against nc keep both loops inside the buffers.
    for (int i = 1; i <= s.a.N1 && i <= nc; ++i)
      put(i, q(2) + static_cast<float>(i - 1) * q(1), amplitude(s.a.LCAMP1, i));
    for (int m = 1; m <= s.a.N2 && s.a.N1 + m <= nc; ++m)
      put(s.a.N1 + m, q(4) + static_cast<float>(m - 1) * q(6), amplitude(s.a.LCAMP2, m));
  } else {
    const auto r = [&](int k) { return Setup::word(s.a.R760, k); };
    // For the other kinds the two systems share one frequency grid, which starts at the lower of
    // their start frequencies, and their amplitudes are added index by index. With r(1) = 0.05,
    // r(2) = 0.4 and r(4) = 0.3, component 3 lies at 0.4.
    const float w1 = s.a.N2 > 0 ? std::min(r(2), r(4)) : r(2);
    for (int i = 1; i <= nc; ++i) {
      std::array<float, 2> a = amplitude(s.a.LCAMP1, i);
      if (s.a.N2 > 0) {
        const std::array<float, 2> b = amplitude(s.a.LCAMP2, i);
        a = {a[0] + b[0], a[1] + b[1]};
      }
      put(i, w1 + static_cast<float>(i - 1) * r(1), a);
    }
  }
  const std::array<std::int32_t, 1> iinfo = {nc};
  const std::array<double, 3> rinfo = {s.a.RQAVO50, 0.0, 0.0};
  return update_int(s, object, attr(s, HlaClass::LongCrestedWave, 1), iinfo) &&
         update_dp(s, object, attr(s, HlaClass::LongCrestedWave, 2), rinfo) &&
         update_float(s, object, attr(s, HlaClass::LongCrestedWave, 3), info) &&
         update_float(s, object, attr(s, HlaClass::LongCrestedWave, 4), comp) && send(s, object);
}

}  // namespace

// The first part that fails ends the sequence, and its false is the result.
bool send_wave_values(Setup& s) {
  return send_incident_waves(s) && send_diffracted_waves(s) && send_long_crested_wave(s);
}

}  // namespace tendra::coupled_hla
