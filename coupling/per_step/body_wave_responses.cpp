#include "coupling/per_step/body_wave_responses.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "coupling/body_model_coupling.h"
#include "coupling/per_step/body_model_arrays.h"
#include "coupling/per_step/wave_responses.h"
#include "environment/channels/force_products.h"
#include "environment/channels/wave_channels.h"
#include "environment/waves/wave_utils.h"

namespace tendra {

namespace {

constexpr float kPi = 3.141593F;
// Words of the body control array the evaluators read (90 the regular
// condition, 91 the irregular one).
constexpr int kControlWords = 91;

std::size_t at(long long k) {
  return static_cast<std::size_t>(k);
}

std::span<std::complex<float>> complex_view(std::span<float> f, long long count) {
  const std::size_t n = std::min(f.size() / 2, at(std::max(count, 0LL)));
  return {reinterpret_cast<std::complex<float>*>(f.data()), n};
}

// Direction, sine and cosine blocks of the directions.
void direction_table(std::span<const float> dirs, std::vector<float>& table) {
  const std::size_t n = dirs.size();
  table.assign(3 * n, 0.0F);
  for (std::size_t k = 0; k < n; ++k) {
    table[k] = dirs[k];
    table[n + k] = std::sin(dirs[k]);
    table[2 * n + k] = std::cos(dirs[k]);
  }
}

// What one call builds from the arrays; kept from call to call so that a
// step allocates nothing once the sizes settle.
struct SeaScratch {
  std::vector<std::int32_t> control, regular_set;
  std::vector<float> regular_values, frequencies, periods;
  std::vector<float> dirs1, dirs2, table1, table2, k1, k2;
  std::vector<std::complex<float>> start1, tel, tva;
  std::vector<float> visual_dirs, sea;
  std::vector<float> regular_omegas;
};

SeaScratch& sea_scratch() {
  static SeaScratch s;
  return s;
}

// A body's transfer functions of one force group, in the arrays or the
// handed-over record.
struct TableView {
  int NDIRTF = 0, NFRQTF = 0;
  std::span<const std::int32_t> IMAP, FLAGS;
  std::span<const float> TDIR, TFREQ, STORE;
};

// The body model's view that both routines share.
struct BodyWaveCall {
  const BodyModelArea& area;
  std::string_view name;
  int unit;
  float T = 0.0F;
  int NBODY = 0;
  int NIKBDY = 0;
  float DEPTH = 0.0F;
  int ICUR = 0;
  std::span<const float> STATE;
  CouplingChannels channels;

  // Word w of body b's record; 0 past the record's length.
  int body_word(int b, int w) const {
    if (w > NIKBDY) return 0;
    return model_word(area, kBodyRecords, static_cast<long long>(b - 1) * NIKBDY + w);
  }
  // The body's velocity (state words 7-12) and position (1-6).
  std::span<const float> state(int b, int first) const {
    const std::size_t s = 12 * at(b - 1) + at(first - 1);
    return s + 6 <= STATE.size() ? STATE.subspan(s, 6) : std::span<const float>{};
  }
  ForceGather gather(int group, int body) const {
    ForceGather g;
    g.KIND = group;
    g.IBODY = body;
    g.IROW = channels.SLOT;
    g.ISTRIDE = channels.NSLOT;
    g.LT = channels.NGRP;
    g.T = channels.directory;
    g.IDS = channels.ids;
    g.ST = channels.values;
    return g;
  }
  // The table of a force group for a call in model KIND over the
  // identifiers IDS, from the body arrays or else the handed-over record;
  // reported when neither holds one, when the body's record lies outside
  // its arrays, or when the table lacks a response the call reads (the
  // evaluator would read past the store).
  bool table(int body, int group, int element, int kind, std::span<const std::int32_t> ids,
             TableView& t) const {
    const auto where = [&](Line& l) -> Line& {
      return l.I(body, 4).A(", group").I(group, 3).A(", element").I(element, 4);
    };
    const int found = array_table(body, group, element, t);
    if (found < 0) {
      Line l;
      l.X(5).A(name).A(": the wave-force transfer functions of body");
      unit_write(unit, where(l).A(" lie outside their arrays").str());
      return false;
    }
    bool have = found == 1;
    if (const WaveForceTable* r = wave_force_tables().find(body, group, element); !have && r) {
      t = {r->NDIRTF, r->NFRQTF, r->IMAP, r->FLAGS, r->TDIR, r->TFREQ, r->STORE};
      have = true;
    }
    if (!have || t.NFRQTF < 1 || t.NDIRTF < 1 || t.TFREQ.size() < at(t.NFRQTF) ||
        t.TDIR.size() < at(t.NDIRTF)) {
      Line l;
      l.X(5).A(name).A(": no wave-force transfer functions for body");
      unit_write(unit, where(l).str());
      return false;
    }
    const long long words = (kind == 1 ? 2LL : 1LL) * t.NDIRTF * t.NFRQTF;
    const auto holds = [&](int k) {
      if (k < 1 || k > 9 || at(k) > t.IMAP.size()) return false;
      const long long first = t.IMAP[at(k - 1)];
      return first >= 1 && first - 1 + words <= static_cast<long long>(t.STORE.size());
    };
    int missing = 0;
    if (kind == 3) {
      for (int e = 1; e <= 9 && missing == 0; ++e)
        if ((at(e) > t.FLAGS.size() || t.FLAGS[at(e - 1)] > 0) && !holds(e)) missing = e;
    } else {
      const std::size_t n = std::min<std::size_t>(ids.size(), kind == 1 ? 7 : 6);
      for (std::size_t m = 0; m < n && missing == 0; ++m) {
        const int k = ids[m] % 10;
        if (!holds(k)) missing = k == 0 ? 10 : k;
      }
    }
    if (missing == 0) return true;
    Line l;
    l.X(5).A(name).A(": no table of response").I(missing % 10, 2).A(" for body");
    unit_write(unit, where(l).str());
    return false;
  }
  // The body's table record for GROUP and ELEMENT in the body arrays: 1
  // found (T set), 0 none, -1 a record or its reals outside their arrays.
  int array_table(int body, int group, int element, TableView& t) const {
    const int n = std::max(body_word(body, kWaveForceTableCount), 0);
    const long long offset = body_word(body, kWaveForceTableOffset);
    for (int r = 0; r < n; ++r) {
      const std::span<const std::int32_t> rec =
          model_ints(area, kWaveForceRecords, offset + 1LL * kWaveForceRecordWords * r + 1,
                     kWaveForceRecordWords);
      if (rec.size() < at(kWaveForceRecordWords)) return -1;
      if (rec[0] != group || rec[1] != element) continue;
      const long long nd = std::max(rec[2], 0), nf = std::max(rec[3], 0), ns = std::max(rec[5], 0);
      const std::span<const float> v = model_reals(area, kWaveForceReals, rec[4] + 1LL, nd + nf + ns);
      if (static_cast<long long>(v.size()) < nd + nf + ns) return -1;
      t = {rec[2], rec[3], rec.subspan(6, 9), rec.subspan(15, 9), v.first(at(nd)),
           v.subspan(at(nd), at(nf)), v.subspan(at(nd + nf), at(ns))};
      return 1;
    }
    return 0;
  }
  static ForceTables tables(const TableView& t) {
    return {t.NDIRTF, t.NFRQTF, t.IMAP, t.TDIR, t.TFREQ, t.STORE};
  }
  ForceBody body(int b, const TableView& t) const { return {state(b, 7), state(b, 1), t.FLAGS}; }
};

BodyWaveCall body_wave_call(const BodyModelArea& area, std::string_view name, float T, int SLOT,
                            int unit) {
  BodyWaveCall c{area, name, unit, T, 0, 0, 0.0F, 0, {}, {}};
  c.NBODY = std::max(model_word(area, kBodyControl, 26), 0);
  c.NIKBDY = model_word(area, kBodyControl, 27);
  c.DEPTH = model_real(area, kEnvironmentReals, 4);
  c.ICUR = model_word(area, kBodyControl, 92);
  c.STATE = model_reals(area, kBodyStates, 1, 12LL * c.NBODY);
  c.channels = body_model_channels(area, SLOT);
  return c;
}

// The items and bodies of the model that both routines fill alike: the
// channels, the body states and each body's distributed elements as its
// sample points (reals from the element's end 1) and its group-5 elements.
void body_items(const BodyWaveCall& c, WaveResponseModel& M) {
  M.channels = c.channels;
  M.NBODY = c.NBODY;
  M.STATE = c.STATE;
  M.points.assign(at(c.NBODY), {});
  M.elements.assign(at(c.NBODY), 0);
  for (int b = 1; b <= c.NBODY; ++b) {
    const int n = std::max(c.body_word(b, 82), 0);
    BodyPointRecords& p = M.points[at(b - 1)];
    p.NPOINT = n;
    p.INTS = model_ints(c.area, kElementInts, c.body_word(b, 83), 8LL * n);
    p.REALS = model_reals(c.area, kElementReals, c.body_word(b, 84) + 2LL, 20LL * n);
    M.elements[at(b - 1)] = n;
  }
}

// The export's sea: the spectral set of the irregular condition or the
// explicit components of the regular one, with their wave numbers and
// direction tables.
struct ExportSea {
  bool spectral = false;
  int NWSTD1 = 0, NWSTD2 = 0, NDIR1 = 0, NDIR2 = 0, NC = 0;
};

bool fits(const WaveComponentSet& s, bool work) {
  const std::size_t n = at(std::max(s.NFREQ, 0)) * at(std::max(s.NDIR, 0));
  return s.START.size() >= n && (!work || (s.WORK.size() >= n && s.REFERENCE.size() >= n)) &&
         s.DIRECTIONS.size() >= at(std::max(s.NDIR, 0));
}

void wave_numbers(const WaveComponentSet& s, float g, float h, int unit, std::vector<float>& k) {
  k.resize(at(std::max(s.NFREQ, 0)));
  for (int j = 0; j < s.NFREQ; ++j) k[at(j)] = WAVNUM(kPi, s.omega(j), g, h, unit);
}

// The component sets of the sea, with the export's working and reference
// amplitudes when WORK; false when the arrays do not hold them (reported).
bool export_sets(BodyWaveCall& c, WaveResponseModel& M, ExportSea& sea, SeaScratch& x,
                 bool work) {
  const BodyModelArea& a = c.area;
  const int kind = model_word(a, kWindGeneration, 2);
  M.EXPLICIT_SET = model_word(a, kBodyControl, 90);
  M.SPECTRAL_SET = model_word(a, kBodyControl, 91);
  M.NWSTD1 = model_word(a, kWindGeneration, 6);
  sea.NWSTD1 = M.NWSTD1;
  sea.NWSTD2 = std::max(model_word(a, kWindGeneration, 7), 0);
  x.control.assign(at(kControlWords), 0);
  const std::span<const std::int32_t> ctl = model_ints(a, kBodyControl, 1, kControlWords);
  std::copy(ctl.begin(), ctl.end(), x.control.begin());
  // The frequency record goes to the evaluators with either sea (zeros
  // when the arrays hold none).
  const std::span<const float> f = model_reals(a, kSpectralFrequencies, 1, 6);
  x.frequencies.assign(6, 0.0F);
  std::copy(f.begin(), f.end(), x.frequencies.begin());
  M.sets.clear();
  if (M.SPECTRAL_SET > 0 || M.EXPLICIT_SET < 1) {
    sea.spectral = true;
    const long long rec = 14LL * (M.SPECTRAL_SET - 1);
    sea.NDIR1 = M.SPECTRAL_SET > 0 ? model_word(a, kIrregularConditions, rec + 13) : 0;
    sea.NDIR2 = M.SPECTRAL_SET > 0 ? model_word(a, kIrregularConditions, rec + 14) : 0;
    const int amplitudes = kind == 3 ? kSpectralAmplitudes + 2 : kSpectralAmplitudes;
    const auto system = [&](int s, int nf, int nd, std::vector<float>& dirs) {
      WaveComponentSet w;
      w.NFREQ = std::max(nf, 0);
      w.NDIR = std::max(nd, 0);
      w.OMEGA0 = x.frequencies[s == 0 ? 1 : 3];
      w.DOMEGA = x.frequencies[s == 0 ? 0 : 5];
      const long long n = static_cast<long long>(w.NFREQ) * w.NDIR;
      w.START = complex_view(model_reals(a, amplitudes + s, 1, 2 * n), n);
      w.WORK = complex_view(model_reals(a, kWorkAmplitudes + s, 1, 2 * n), n);
      w.REFERENCE = complex_view(model_reals(a, kReferenceAmplitudes + s, 1, 2 * n), n);
      const std::span<const float> d = model_reals(a, kWindSeaDirections + s, 1, w.NDIR);
      dirs.assign(d.begin(), d.end());
      w.DIRECTIONS = dirs;
      return w;
    };
    M.sets.push_back(system(0, sea.NWSTD1, sea.NDIR1, x.dirs1));
    M.sets.push_back(system(1, sea.NWSTD2, sea.NDIR2, x.dirs2));
  } else {
    // The regular condition's amplitudes, periods, phases and directions,
    // as one direction per component.
    const long long rec = 6LL * (M.EXPLICIT_SET - 1);
    sea.NC = std::max(model_word(a, kRegularConditions, rec + 5), 0);
    const long long s = model_word(a, kRegularConditions, rec + 6);
    const std::span<const float> v = model_reals(a, kRegularValues, s, 4LL * sea.NC);
    if (v.size() < 4 * at(sea.NC)) {
      unit_write(c.unit, Line()
                             .X(5)
                             .A(c.name)
                             .A(": the regular wave condition")
                             .I(M.EXPLICIT_SET, 5)
                             .A(" lies outside its values")
                             .str());
      return false;
    }
    const std::size_t nc = at(sea.NC);
    x.periods.assign(v.begin() + static_cast<long>(nc), v.begin() + static_cast<long>(2 * nc));
    x.start1.resize(nc);
    for (std::size_t j = 0; j < nc; ++j) x.start1[j] = std::polar(v[j], v[2 * nc + j]);
    x.dirs1.assign(v.begin() + static_cast<long>(3 * nc), v.begin() + static_cast<long>(4 * nc));
    // The evaluators' regular set: this condition as set 1, its values
    // from word 1.
    x.control[89] = 1;
    x.regular_set.assign(7, 0);
    x.regular_set[4] = sea.NC;
    x.regular_set[5] = 1;
    x.regular_values.assign(v.begin(), v.begin() + static_cast<long>(2 * nc));
    WaveComponentSet w;
    w.NFREQ = sea.NC;
    w.NDIR = 1;
    w.PERIODS = x.periods;
    w.START = x.start1;
    w.WORK = complex_view(model_reals(a, kWorkAmplitudes, 1, 2LL * sea.NC), sea.NC);
    w.REFERENCE = complex_view(model_reals(a, kReferenceAmplitudes, 1, 2LL * sea.NC), sea.NC);
    w.DIRECTIONS = x.dirs1;
    M.sets.push_back(w);
  }
  for (const WaveComponentSet& w : M.sets) {
    if (fits(w, work)) continue;
    unit_write(c.unit, Line()
                           .X(5)
                           .A(c.name)
                           .A(": the amplitude arrays hold fewer than")
                           .I(w.NFREQ * w.NDIR, 6)
                           .A(" components")
                           .str());
    return false;
  }
  return true;
}

// The export's wave numbers and direction tables. A regular set's
// directions belong to its components: NDIR 1 per frequency, NC directions
// in the table.
void export_tables(const BodyWaveCall& c, WaveResponseModel& M, const ExportSea& sea,
                   SeaScratch& x) {
  const float g = model_real(c.area, kEnvironmentReals, 1);
  wave_numbers(M.sets[0], g, c.DEPTH, c.unit, x.k1);
  direction_table(x.dirs1, x.table1);
  if (sea.spectral) {
    wave_numbers(M.sets[1], g, c.DEPTH, c.unit, x.k2);
    direction_table(x.dirs2, x.table2);
  }
}

void point_evaluator(BodyWaveCall& c, WaveResponseModel& M, const ExportSea& sea, SeaScratch& x) {
  M.evaluators.point = [&c, &M, sea, &x](
                           float X, float Y, float Z, std::span<const std::int32_t> EL,
                           std::span<const std::int32_t> VA, const std::array<bool, 4>& F,
                           std::span<float> VEL, std::span<float> VVA, int& IERR) {
    const int ld = std::max({sea.NWSTD1, sea.NWSTD2, sea.NC, 1});
    x.tel.resize(at(ld) * std::max<std::size_t>(EL.size(), 1));
    x.tva.resize(at(ld) * std::max<std::size_t>(VA.size(), 1));
    const WaveComponentSet& w1 = M.sets[0];
    const std::span<const std::complex<float>> c2 =
        sea.spectral ? std::span<const std::complex<float>>(M.sets[1].WORK) : w1.WORK;
    WTDEVA(c.DEPTH, X, Y, Z, x.control, x.regular_set, x.regular_values, x.k1,
           sea.spectral ? x.k2 : x.k1, ld, sea.NWSTD1, sea.NWSTD2, sea.spectral ? sea.NDIR1 : 1,
           sea.NDIR2, x.table1, sea.spectral ? x.table2 : x.table1, w1.WORK, c2, x.frequencies,
           static_cast<int>(EL.size()), static_cast<int>(VA.size()), F[1], F[0], F[3], F[2], EL, VA,
           x.tel, x.tva, VEL, VVA, c.unit, IERR);
  };
}

// The phase shift to the body: the spectral systems as wholes, the
// explicit components each with its own direction.
void shift_evaluator(BodyWaveCall& c, WaveResponseModel& M, const ExportSea& sea, SeaScratch& x) {
  M.evaluators.shift = [&c, &M, sea, &x](float X, float Y, int& IERR) {
    IERR = 0;
    if (sea.spectral) {
      TFPHAS(X, Y, sea.NWSTD1, sea.NDIR1, x.table1, M.sets[0].WORK, x.k1, c.unit, IERR);
      if (IERR == 0 && sea.NWSTD2 > 0)
        TFPHAS(X, Y, sea.NWSTD2, sea.NDIR2, x.table2, M.sets[1].WORK, x.k2, c.unit, IERR);
      return;
    }
    const std::size_t nc = at(sea.NC);
    for (std::size_t j = 0; j < nc && IERR == 0; ++j) {
      const float d[3] = {x.table1[j], x.table1[nc + j], x.table1[2 * nc + j]};
      TFPHAS(X, Y, 1, 1, d, M.sets[0].WORK.subspan(j, 1),
             std::span<const float>(x.k1).subspan(j, 1), c.unit, IERR);
    }
  };
}

// The codes of a force call: its COUNT identifiers, where a group-5 call
// of three carries its fourth in EXTRA.
std::span<const std::int32_t> call_codes(std::span<const std::int32_t> IDS, int COUNT, int EXTRA,
                                         std::array<std::int32_t, 4>& four) {
  const std::size_t n = at(std::max(COUNT, 0));
  if (n <= IDS.size()) return IDS.first(n);
  const std::size_t k = std::min<std::size_t>(IDS.size(), 3);
  std::copy_n(IDS.begin(), k, four.begin());
  four[k] = EXTRA;
  return std::span<const std::int32_t>(four).first(std::min(n, k + 1));
}

// The call's response codes and the body's table of them; false, IERR -1,
// when the body's tables lack them.
bool call_table(BodyWaveCall& c, int GROUP, int KIND, int BODY, int ELEMENT, int COUNT,
                std::span<const std::int32_t> IDS, int EXTRA, std::array<std::int32_t, 4>& four,
                std::span<const std::int32_t>& codes, TableView& t, int& IERR) {
  codes = call_codes(IDS, COUNT, EXTRA, four);
  if (c.table(BODY, GROUP, ELEMENT, KIND, codes, t)) return true;
  IERR = -1;
  return false;
}

void force_evaluator(BodyWaveCall& c, WaveResponseModel& M, const ExportSea& sea, SeaScratch& x) {
  M.evaluators.force = [&c, &M, sea, &x](int GROUP, int KIND, int BODY, int ELEMENT, int, int COUNT,
                                         std::span<const std::int32_t> IDS, int EXTRA, int& IERR) {
    std::array<std::int32_t, 4> four{};
    std::span<const std::int32_t> codes;
    TableView t;
    if (!call_table(c, GROUP, KIND, BODY, ELEMENT, COUNT, IDS, EXTRA, four, codes, t, IERR)) return;
    x.regular_omegas.resize(at(sea.NC));
    for (int j = 0; j < sea.NC; ++j) x.regular_omegas[at(j)] = M.sets[0].omega(j);
    const std::span<const std::complex<float>> c2 =
        sea.spectral ? std::span<const std::complex<float>>(M.sets[1].WORK) : M.sets[0].WORK;
    WTDFRC(KIND, x.control, c.gather(GROUP, BODY), c.T, c.ICUR, sea.NWSTD1, sea.NWSTD2,
           x.regular_set, sea.spectral ? sea.NDIR1 : 1, sea.NDIR2, M.sets[0].DIRECTIONS,
           sea.spectral ? M.sets[1].DIRECTIONS : M.sets[0].DIRECTIONS, M.sets[0].WORK, c2,
           x.frequencies, static_cast<int>(codes.size()), codes, c.tables(t), c.body(BODY, t),
           x.regular_omegas, c.unit, IERR);
  };
}

void visual_evaluators(BodyWaveCall& c, WaveResponseModel& M, VisualWaveComponents& v,
                       SeaScratch& x) {
  const int n = v.count();
  M.evaluators.point = [&c, &v, &x, n](float X, float Y, float Z, std::span<const std::int32_t> EL,
                                       std::span<const std::int32_t> VA,
                                       const std::array<bool, 4>& F, std::span<float> VEL,
                                       std::span<float> VVA, int& IERR) {
    x.tel.resize(at(n) * std::max<std::size_t>(EL.size(), 1));
    x.tva.resize(at(n) * std::max<std::size_t>(VA.size(), 1));
    WVIEVA(c.DEPTH, X, Y, Z, n, v.W, v.WORK, v.KX, v.KY, v.K, v.DIRT, static_cast<int>(EL.size()),
           static_cast<int>(VA.size()), F[1], F[0], F[3], F[2], EL, VA, x.tel, x.tva, VEL, VVA,
           c.unit, IERR);
  };
  M.evaluators.force = [&c, &M, &v, n](int GROUP, int KIND, int BODY, int ELEMENT, int, int COUNT,
                                       std::span<const std::int32_t> IDS, int EXTRA, int& IERR) {
    std::array<std::int32_t, 4> four{};
    std::span<const std::int32_t> codes;
    TableView t;
    if (!call_table(c, GROUP, KIND, BODY, ELEMENT, COUNT, IDS, EXTRA, four, codes, t, IERR)) return;
    WVIFRC(KIND, c.gather(GROUP, BODY), c.T, c.ICUR, n, v.W, M.sets[0].DIRECTIONS, v.WORK,
           static_cast<int>(codes.size()), codes, c.tables(t), c.body(BODY, t), c.unit, IERR);
  };
}

void fail_call(std::string_view name, int unit, int& IERR, int label = 8000) {
  IERR = -1;
  ERRWAR(name, label, unit, IERR);
}

// The sea as a list: gravity and depth, then per component its circular
// frequency, amplitude at t = 0 and direction, set by set, frequency by
// frequency, direction fastest.
void sea_list(const BodyWaveCall& c, const WaveResponseModel& S, const ExportSea& sea,
              std::vector<float>& list) {
  list.assign({model_real(c.area, kEnvironmentReals, 1), c.DEPTH});
  for (const WaveComponentSet& w : S.sets)
    for (int j = 0; j < w.NFREQ; ++j)
      for (int d = 0; d < w.NDIR; ++d) {
        const std::complex<float> a = w.START[at(j * w.NDIR + d)];
        const float beta = w.DIRECTIONS[at(sea.spectral ? d : j)];
        list.insert(list.end(), {w.omega(j), a.real(), a.imag(), beta});
      }
}

// The visualisation's components of the sea list, ascending in frequency
// (the force products cut the list at the highest tabulated frequency).
void visual_components(std::span<const float> list, int unit, VisualWaveComponents& v) {
  const float g = list[0], h = list[1];
  const std::size_t n = (list.size() - 2) / 4;
  const auto word = [&](std::size_t i, std::size_t q) { return list[2 + 4 * i + q]; };
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return word(a, 0) < word(b, 0); });
  v.reset();
  v.DIRT.resize(3 * n);
  for (std::size_t m = 0; m < n; ++m) {
    const std::size_t i = order[m];
    const float w = word(i, 0), beta = word(i, 3);
    const float k = WAVNUM(kPi, w, g, h, unit);
    v.W.push_back(w);
    v.A.emplace_back(word(i, 1), word(i, 2));
    v.K.push_back(k);
    v.KX.push_back(k * std::cos(beta));
    v.KY.push_back(k * std::sin(beta));
    v.DIRT[m] = beta;
    v.DIRT[n + m] = std::cos(beta);
    v.DIRT[2 * n + m] = std::sin(beta);
  }
  v.SEA.assign(list.begin(), list.end());
}

// The visualisation's components from the run's sea, unless a set-up
// handed them over; built again only when the sea is not the one they
// came from. False after a report (IERR -1).
bool visual_sea(BodyWaveCall& c, VisualWaveComponents& v, SeaScratch& x, int& IERR) {
  if (v.count() > 0 && v.SEA.empty()) return true;
  WaveResponseModel S;
  ExportSea sea;
  if (!export_sets(c, S, sea, x, false)) {
    fail_call(c.name, c.unit, IERR);
    return false;
  }
  if (S.EXPLICIT_SET > 0 && S.SPECTRAL_SET > 0) {
    // Which of the two is the run's sea is not settled.
    unit_write(c.unit, Line()
                           .X(5)
                           .A(c.name)
                           .A(": both the explicit wave component set")
                           .I(S.EXPLICIT_SET, 5)
                           .A(" and the spectral wave set")
                           .I(S.SPECTRAL_SET, 5)
                           .A(" are named")
                           .str());
    fail_call(c.name, c.unit, IERR, 8020);
    return false;
  }
  sea_list(c, S, sea, x.sea);
  if (x.sea != v.SEA) visual_components(x.sea, c.unit, v);
  return true;
}

}  // namespace

const WaveForceTable* WaveForceTables::find(int body, int group, int element) const {
  const auto it = tables.find({body, group, element});
  return it == tables.end() ? nullptr : &it->second;
}

WaveForceTables& wave_force_tables() {
  static WaveForceTables t;
  return t;
}

int VisualWaveComponents::count() const {
  const std::size_t n =
      std::min({W.size(), KX.size(), KY.size(), K.size(), A.size(), DIRT.size() / 3});
  return static_cast<int>(n);
}

VisualWaveComponents& visual_wave_components() {
  static VisualWaveComponents v;
  return v;
}

void WTDRES(const BodyModelArea& area, float T, int INDEX, int unit, int& IERR) {
  BodyWaveCall c = body_wave_call(area, "WTDRES", T, INDEX, unit);
  SeaScratch& x = sea_scratch();
  WaveResponseModel M;
  ExportSea sea;
  body_items(c, M);
  if (!export_sets(c, M, sea, x, true)) return fail_call("WTDRES", unit, IERR);
  export_tables(c, M, sea, x);
  point_evaluator(c, M, sea, x);
  shift_evaluator(c, M, sea, x);
  force_evaluator(c, M, sea, x);
  WTDRES(M, T, unit, IERR);
}

void WTDVIS(const BodyModelArea& area, float T, int INDEX, int unit, int& IERR) {
  BodyWaveCall c = body_wave_call(area, "WTDVIS", T, INDEX, unit);
  SeaScratch& x = sea_scratch();
  VisualWaveComponents& v = visual_wave_components();
  if (!visual_sea(c, v, x, IERR)) return;
  WaveResponseModel M;
  body_items(c, M);
  const int n = v.count();
  v.WORK.resize(at(n));
  v.REFERENCE.resize(at(n));
  x.visual_dirs.assign(v.DIRT.begin(), v.DIRT.begin() + n);
  WaveComponentSet w;
  w.NFREQ = n;
  w.NDIR = 1;
  w.OMEGAS = std::span<const float>(v.W).first(at(n));
  w.START = std::span<const std::complex<float>>(v.A).first(at(n));
  w.WORK = v.WORK;
  w.REFERENCE = v.REFERENCE;
  w.DIRECTIONS = x.visual_dirs;
  M.sets = {w};
  M.KX = v.KX;
  M.KY = v.KY;
  visual_evaluators(c, M, v, x);
  WTDVIS(M, T, unit, IERR);
}

}  // namespace tendra
