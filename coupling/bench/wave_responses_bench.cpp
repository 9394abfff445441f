// The export's wave responses per output sub-step for 2 bodies with 10 body
// points each and force groups 5 (two elements) and 12, over a spectral sea
// of <components> components (4 directions): WTDRES against its evaluator
// calls alone, the same calls with the same arguments replayed in a loop, so
// that the ratio is what the stages add (the amplitudes advanced to t, the
// shift and turn of the components per body and their restore, the sample
// points and the channel bookkeeping). The evaluators stand in for the
// sea's: each channel costs one pass over the components, the shift is
// TFPHAS. Run with
//   tendra_coupling_bench --benchmark_filter=WaveResponses
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

#include "coupling/per_step/wave_responses.h"
#include "environment/channels/wave_channels.h"

namespace tendra::bench::wave_responses_bench {
namespace {

constexpr int kGroups = 12;
constexpr int kSlots = 4;
constexpr int kDirections = 4;
constexpr int kBodies = 2;
constexpr int kPoints = 10;

// Component counts are rounded down to a multiple of four directions, with at least one frequency:
// a request for 10 gives nfreq 2 and 8 components, while 100 and 1000 come out exactly. Arrays
// over components are indexed j * kDirections + d, so the direction runs fastest.
struct Sea {
  explicit Sea(int components) : nfreq(std::max(components / kDirections, 1)) {
    const std::size_t n = static_cast<std::size_t>(nfreq * kDirections);
    start.resize(n);
    work.resize(n);
    reference.resize(n);
    for (std::size_t k = 0; k < n; ++k)
      start[k] = std::polar(0.1F / (1.0F + 0.01F * k), 0.37F * static_cast<float>(k));
    // dirt holds three blocks of four: the angles, their sines, then their cosines. at() reads
    // dirt[4 + d] as the x factor and dirt[8 + d] as the y factor, so the order of these loops is
    // part of the layout.
    for (int d = 0; d < kDirections; ++d) {
      const float b = 0.3F * static_cast<float>(d);
      directions.push_back(b);
      dirt.push_back(b);
    }
    for (int d = 0; d < kDirections; ++d)
      dirt.push_back(std::sin(directions[static_cast<std::size_t>(d)]));
    for (int d = 0; d < kDirections; ++d)
      dirt.push_back(std::cos(directions[static_cast<std::size_t>(d)]));
    for (int j = 0; j < nfreq; ++j) {
      const float w = 0.2F + 0.01F * static_cast<float>(j);
      // Deep-water dispersion, k = w * w / g: the first frequency, 0.2, gives about 0.0041 per
      // metre.
      wavenumber.push_back(w * w / 9.81F);
    }
  }
  WaveComponentSet set() {
    WaveComponentSet s;
    s.NFREQ = nfreq;
    s.NDIR = kDirections;
    // These two repeat the start and step of the frequencies that the constructor turns into
    // wavenumbers; a change in one place needs the same change in the other.
    s.OMEGA0 = 0.2F;
    s.DOMEGA = 0.01F;
    s.START = start;
    s.WORK = work;
    s.REFERENCE = reference;
    s.DIRECTIONS = directions;
    return s;
  }
  // One channel's value at (x, y) from the working amplitudes.
  float at(float x, float y) const {
    // Sums the real part of amplitude times exp(i * phase), which is why the imaginary part enters
    // with a minus sign. The visit to every component is the cost that one channel stands for.
    float sum = 0.0F;
    for (int j = 0; j < nfreq; ++j) {
      const float k = wavenumber[static_cast<std::size_t>(j)];
      for (int d = 0; d < kDirections; ++d) {
        const std::size_t i = static_cast<std::size_t>(j * kDirections + d);
        const float phase = k * (x * dirt[static_cast<std::size_t>(kDirections + d)] +
                                 y * dirt[static_cast<std::size_t>(2 * kDirections + d)]);
        sum += work[i].real() * std::cos(phase) - work[i].imag() * std::sin(phase);
      }
    }
    return sum;
  }
  // One force channel from the heading-relative amplitudes.
  float force() const {
    float sum = 0.0F;
    for (int j = 0; j < nfreq; ++j)
      for (int d = 0; d < kDirections; ++d)
        sum += work[static_cast<std::size_t>(j * kDirections + d)].real() *
               std::cos(directions[static_cast<std::size_t>(d)]);
    return sum;
  }

  int nfreq;
  std::vector<std::complex<float>> start, work, reference;
  std::vector<float> directions, dirt, wavenumber;
};

// The evaluators capture this and the point records view the model's own vectors, so a Model has
// to stay at the address where it was built; both benchmarks construct it in place and never move
// it.
struct Model {
  explicit Model(int components) : sea(components) {
    // One item more than there are bodies: add() is called for items 1 and 2, and the entries of
    // the third keep kind 0 and an empty directory.
    const int items = kBodies + 1;
    kinds.assign(static_cast<std::size_t>(kGroups * items), 0);
    modes.assign(static_cast<std::size_t>(2 * kGroups * items), 0);
    directory.assign(static_cast<std::size_t>(2 * kGroups * items), 0);
    // Item and group are 1-based, and the directory stores a count followed by a 1-based start in
    // ids. For body 1, group 4 has 40 ids from 1, group 5 has 12 from 41 and group 12 has 6 from
    // 53; body 2 then begins at 59. The start has to be taken before the insertion lengthens ids.
    const auto add = [&](int item, int group, const std::vector<std::int32_t>& list) {
      const std::size_t e = static_cast<std::size_t>((item - 1) * kGroups + group - 1);
      kinds[e] = 2;
      directory[2 * e] = static_cast<int>(list.size());
      directory[2 * e + 1] = static_cast<int>(ids.size()) + 1;
      ids.insert(ids.end(), list.begin(), list.end());
    };
    for (int b = 1; b <= kBodies; ++b) {
      std::vector<std::int32_t> g4;
      for (int p = 0; p < kPoints; ++p) g4.insert(g4.end(), {1, 2, 3, 0});
      add(b, 4, g4);
      add(b, 5, {11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26});
      add(b, 12, {1, 2, 3, 4, 5, 6});
      // A point takes 8 integers and 20 reals, the strides that the subspans below cut by. The
      // first coordinate runs from -20 to 16 in steps of 4.
      for (int p = 0; p < kPoints; ++p) {
        ints.insert(ints.end(), {1, 0, 0, 0, 0, 1, 0, 0});
        std::vector<float> r(20, 0.0F);
        r[0] = -20.0F + 4.0F * p;
        r[2] = -2.0F;
        r[3] = r[0] + 1.0F;
        r[5] = -2.0F;
        reals.insert(reals.end(), r.begin(), r.end());
      }
      // Twelve state words per body, the last six zero. The first and sixth words differ between
      // the bodies (100 and 0.4 against 200 and 0.8), so the two do not share one position and
      // heading.
      state.insert(state.end(), {100.0F * b, 20.0F, 0.0F, 0.01F, 0.02F, 0.4F * b});
      state.insert(state.end(), 6, 0.0F);
    }
    // Sized once ids is complete: 58 ids per body make 116 rows of four slots, 464 values.
    values.assign(ids.size() * kSlots, 0.0F);
    m.channels.NGRP = kGroups;
    m.channels.NSLOT = kSlots;
    m.channels.SLOT = 2;
    m.channels.kinds = kinds;
    m.channels.modes = modes;
    m.channels.directory = directory;
    m.channels.ids = ids;
    m.channels.values = values;
    m.NBODY = kBodies;
    m.STATE = state;
    const std::size_t per = static_cast<std::size_t>(kPoints);
    // The views are cut after both vectors have stopped growing, since an insertion could move
    // their storage. Body index 1 gets integers 80 to 159 and reals 200 to 399.
    for (int b = 0; b < kBodies; ++b)
      m.points.push_back(BodyPointRecords{
          kPoints, std::span<const std::int32_t>(ints).subspan(8 * per * b, 8 * per),
          std::span<const float>(reals).subspan(20 * per * b, 20 * per)});
    m.elements = {2, 2};
    m.sets = {sea.set()};
    m.SPECTRAL_SET = 1;
    m.NWSTD1 = sea.nfreq;
    m.evaluators = evaluators();
  }

  WaveEvaluators evaluators() {
    WaveEvaluators e;
    // Runs at() afresh for each requested output instead of reusing the sum, so the cost grows
    // with the number of channels. The height is ignored.
    e.point = [this](float x, float y, float, std::span<const std::int32_t>,
                     std::span<const std::int32_t>, const std::array<bool, 4>&,
                     std::span<float> vel, std::span<float> vva, int&) {
      for (float& v : vel) v = sea.at(x, y);
      for (float& v : vva) v = sea.at(x, y);
    };
    e.force = [this](int, int, int, int, int first, int count, std::span<const std::int32_t>, int,
                     int&) {
      // The offset 1 is slot 2 counted from zero, matching m.channels.SLOT. With first 41 and c 0
      // the value lands at index 40 * 4 + 1 = 161.
      for (int c = 0; c < count; ++c)
        values[static_cast<std::size_t>((first + c - 1) * kSlots + 1)] = sea.force();
    };
    e.shift = [this](float x, float y, int& ierr) {
      TFPHAS(x, y, sea.nfreq, kDirections, sea.dirt, sea.work, sea.wavenumber, 6, ierr);
    };
    return e;
  }

  // The evaluator calls of one WTDRES call, to be replayed alone.
  std::vector<std::function<void()>> calls() {
    // WTDRES runs once with recording evaluators that store a closure and then forward to the
    // plain ones, so it still gets real results and the recorded sequence is the one it really
    // makes.
    std::vector<std::function<void()>> out;
    const WaveEvaluators plain = evaluators();
    WaveEvaluators e;
    e.point = [&](float x, float y, float z, std::span<const std::int32_t> el,
                  std::span<const std::int32_t> va, const std::array<bool, 4>& f,
                  std::span<float> vel, std::span<float> vva, int& ierr) {
      // The closure outlives the call, so the id lists are copied into vectors and the output
      // spans are reduced to their lengths. The replay writes to local arrays of 8, which bounds
      // both lengths.
      out.push_back([=, this, el = std::vector<std::int32_t>(el.begin(), el.end()),
                     va = std::vector<std::int32_t>(va.begin(), va.end()), n = vel.size(),
                     nv = vva.size()] {
        std::array<float, 8> a{}, b{};
        int st = 0;
        plain.point(x, y, z, el, va, f, std::span<float>(a).first(n), std::span<float>(b).first(nv),
                    st);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
      });
      plain.point(x, y, z, el, va, f, vel, vva, ierr);
    };
    e.force = [&](int g, int k, int b, int el, int first, int count,
                  std::span<const std::int32_t> ids, int extra, int& ierr) {
      out.push_back([=, this] {
        int st = 0;
        plain.force(g, k, b, el, first, count, {}, extra, st);
      });
      plain.force(g, k, b, el, first, count, ids, extra, ierr);
    };
    e.shift = [&](float x, float y, int& ierr) {
      out.push_back([=, this] {
        int st = 0;
        plain.shift(x, y, st);
      });
      plain.shift(x, y, ierr);
    };
    m.evaluators = e;
    int ierr = 0;
    WTDRES(m, 1.0F, 6, ierr);
    // The recorders refer to locals of this method, so they have to be replaced before it returns.
    m.evaluators = plain;
    return out;
  }

  Sea sea;
  std::vector<std::int32_t> kinds, modes, directory, ids, ints;
  std::vector<float> values, reals, state;
  WaveResponseModel m;
};

void BM_WaveResponses(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  float t = 0.0F;
  for (auto _ : state) {
    int ierr = 0;
    WTDRES(model.m, t, 6, ierr);
    // Moves each iteration to a new time, so no call repeats the time of the one before.
    t += 0.1F;
    benchmark::DoNotOptimize(model.values.data());
  }
}

void BM_WaveResponsesEvaluatorsAlone(benchmark::State& state) {
  Model model(static_cast<int>(state.range(0)));
  // Recorded before the timed loop, so neither the recording nor the WTDRES call behind it is
  // measured.
  const std::vector<std::function<void()>> calls = model.calls();
  for (auto _ : state) {
    for (const auto& c : calls) c();
    benchmark::DoNotOptimize(model.values.data());
  }
}

// Both benchmarks take the arguments 10, 100 and 1000, so their times can be divided pair by pair.
BENCHMARK(BM_WaveResponses)->RangeMultiplier(10)->Range(10, 1000);
BENCHMARK(BM_WaveResponsesEvaluatorsAlone)->RangeMultiplier(10)->Range(10, 1000);

}  // namespace
}  // namespace tendra::bench::wave_responses_bench
