// Kinematics series of many points and the export channels at one instant.
//   BM_KinematicsSeries/<code>/<points>: TSVEAC (NWF = 2^14, 10 directions,
//   series in memory) against BM_KinematicsReference/<code>/<points>: the
//   same coefficient sums in a plain loop and FFTW estimate-plan inverse
//   transforms; the reference reports the split between sums and transforms
//   (counters sums_s and fft_s).
//   BM_WaveChannels/<points> against BM_WaveChannelsReference/<points>:
//   WTDEVA at one instant against a plain direct sum over the components.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "environment/channels/wave_channels.h"
#include "environment/prestochastic/kinematics_series.h"
#include "environment/prestochastic/wave_kinematics.h"
#include "environment/waves/wave_utils.h"

namespace {

using namespace tendra;
using cf = std::complex<float>;

// Fixes dw at 2 pi / 4096 s = 0.001534 rad/s for the 0.25 s time step, which makes every series
// 4096 s long.
constexpr int kNwf = 1 << 14;
// Number of bins of a real transform of kNwf values, here 8193. The coefficient columns below are
// laid out with this stride.
constexpr int kNf = kNwf / 2 + 1;
constexpr int kDirections = 10;
constexpr float kDepth = 300.0f;
constexpr float kPi = 3.1415927f;

// A wind sea over 0.2 .. 2.5 rad/s and points spread over the field.
struct Sea {
  float dw = 2.0f * kPi / (kNwf * 0.25f);
  int first = 0, lines = 0;
  std::vector<float> dirs, k, wwasp, envcon = {kDepth, 0, 0, 0, 9.81f, kPi};
  std::vector<cf> comps;  // direction fastest, as stored
  std::vector<double> xkp;
  int nkp = 0;
  // The generator seed is fixed, so the components are the same on every construction, and a
  // benchmark and its reference work on equal data for equal point counts.
  explicit Sea(int points) : nkp(points) {
    first = static_cast<int>(0.2f / dw);
    lines = static_cast<int>(2.3f / dw);
    for (int d = 0; d < kDirections; ++d) dirs.push_back(0.2f + 0.15f * d);
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    comps.resize(static_cast<std::size_t>(lines * kDirections));
    for (cf& c : comps) c = {0.01f * u(gen), 0.01f * u(gen)};
    k.resize(kNf);
    // Wave numbers are held for every bin from zero, not just the band, so k is indexed by the bin
    // number while comps is indexed from the first line of the band.
    for (int i = 0; i < kNf; ++i) k[i] = WAVNUM(kPi, i * dw, 9.81f, kDepth, 0);
    wwasp = {dw, (first - 1) * dw, (first + lines - 2) * dw, 0.0f, 0.0f, kDepth};
    // Coordinates are stored as all x, then all y, then all z. Point p is therefore read at p,
    // points + p and 2 * points + p.
    xkp.resize(3 * static_cast<std::size_t>(points));
    for (int p = 0; p < points; ++p) {
      // The division by points leaves the upper end out: 100 points run from -200 to 196 in steps
      // of 4. The depth goes the same way from -1 towards -100, so every point stays below the
      // surface.
      xkp[p] = -200.0 + 400.0 * p / points;
      xkp[points + p] = 30.0 * std::sin(0.1 * p);
      xkp[2 * points + p] = -1.0 - 99.0 * p / points;
    }
  }
};

void BM_KinematicsSeries(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0)), points = static_cast<int>(state.range(1));
  const Sea s(points);
  // The cast comes first so that the product is formed in std::size_t. With 1000 points this is
  // 114,688,000 floats, about 459 MB, and it is allocated outside the timed loop.
  std::vector<float> series(static_cast<std::size_t>(7) * kNwf * points);
  const std::vector<std::int32_t> ipref(2 * points, 0);
  for (auto _ : state) {
    int ierr = 0;
    TSVEAC(s.xkp, kNf, s.first, s.first + s.lines - 1, s.lines, 1, 0, 0, code, s.wwasp,
           kDirections, 0, s.dirs, s.comps, {}, points, series, s.envcon, kNwf, 0, s.first - 1, 0,
           s.wwasp[1], 0.0f, ipref, {}, {}, {}, 0, {}, 1.0f, 0, ierr);
    benchmark::DoNotOptimize(series.data());
  }
}

// Sums of one point at depth z into the seven coefficient columns.
void plain_sums(const Sea& s, float x, float y, float z, std::vector<cf>& c) {
  // The loop adds into the columns, so they must start at zero. The bins outside the band are
  // never written afterwards and have to reach the transform as zeros.
  std::fill(c.begin(), c.end(), cf{});
  for (int n = s.first; n < s.first + s.lines; ++n) {
    const float w = n * s.dw, kk = s.k[n];
    // Deep water is taken when half a wave length, pi / k, is less than the depth. The branch is
    // also needed for the numbers: at 2.5 rad/s k * depth is about 191, where cosh and sinh
    // overflow a float and their quotient would be no number.
    const bool deep = kPi / kk < kDepth;
    const float fh = deep ? w * std::exp(kk * z) : w * std::cosh(kk * (z + kDepth)) / std::sinh(kk * kDepth);
    const float fv = deep ? fh : w * std::sinh(kk * (z + kDepth)) / std::sinh(kk * kDepth);
    for (int d = 0; d < kDirections; ++d) {
      // The phase falls along the wave direction, so a component at the origin keeps its stored
      // phase and elsewhere is turned by -k times the distance travelled.
      const float ph = -kk * (x * std::cos(s.dirs[d]) + y * std::sin(s.dirs[d]));
      const cf p = s.comps[(n - s.first) * kDirections + d] * cf(std::cos(ph), std::sin(ph));
      c[n] += p;
      c[kNf + n] += fh * std::cos(s.dirs[d]) * p;
      c[2 * kNf + n] += fh * std::sin(s.dirs[d]) * p;
      // The factor i puts the vertical velocity a quarter period away from the elevation and the
      // horizontal velocities.
      c[3 * kNf + n] += cf(0, fv) * p;
    }
    // Differentiation in time is a product with i * w, so each acceleration follows from its
    // velocity column. This must come after the direction loop, when the three velocity sums of
    // this line are complete.
    for (int q = 1; q <= 3; ++q) c[(3 + q) * kNf + n] = cf(0, w) * c[q * kNf + n];
  }
}

void BM_KinematicsReference(benchmark::State& state) {
  const int code = static_cast<int>(state.range(0)), points = static_cast<int>(state.range(1));
  const Sea s(points);
  std::vector<cf> coef(7 * static_cast<std::size_t>(kNf)), work(kNf);
  std::vector<float> series(static_cast<std::size_t>(7) * kNwf * points), level(kNwf);
  // The plan is made once, outside the timing. FFTW_ESTIMATE plans without running trial
  // transforms.
  fftwf_plan plan = fftwf_plan_dft_c2r_1d(kNwf, reinterpret_cast<fftwf_complex*>(work.data()),
                                          level.data(), FFTW_ESTIMATE);
  double sums = 0, ffts = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int p = 0; p < points; ++p) {
      const float x = static_cast<float>(s.xkp[p]), y = static_cast<float>(s.xkp[points + p]);
      const float z = static_cast<float>(s.xkp[2 * points + p]);
      // Code 2: the elevation once and the six motions on nine levels.
      const int levels = code == 1 ? 1 : 9;
      // Level l lies at z * l / 8, from the surface at l = 0 down to the point at l = 8. For z =
      // -40 the levels are 0, -5, -10 and so on to -40.
      for (int l = 0; l < levels; ++l) {
        const auto t0 = clock::now();
        plain_sums(s, x, y, levels == 1 ? z : z * l / 8.0f, coef);
        const auto t1 = clock::now();
        // The elevation is transformed at the first level only. Code 1 thus takes 7 transforms per
        // point and code 2 takes 7 + 8 * 6 = 55.
        for (int q = (l == 0 ? 0 : 1); q < 7; ++q) {
          // A complex-to-real transform may destroy its input, so it runs on a copy and the
          // coefficient columns stay intact.
          std::copy_n(coef.begin() + q * kNf, kNf, work.begin());
          fftwf_execute_dft_c2r(plan, reinterpret_cast<fftwf_complex*>(work.data()), level.data());
          // Series q of point p starts at (7 * p + q) * kNwf. With nine levels nothing is stored,
          // and the time covers the sums and transforms alone.
          if (levels == 1) std::copy(level.begin(), level.end(), series.begin() + (7 * p + q) * kNwf);
        }
        const auto t2 = clock::now();
        sums += std::chrono::duration<double>(t1 - t0).count();
        ffts += std::chrono::duration<double>(t2 - t1).count();
      }
    }
    benchmark::DoNotOptimize(series.data());
  }
  fftwf_destroy_plan(plan);
  // kAvgIterations divides the accumulated seconds by the iteration count, so both counters are
  // per pass over all points.
  state.counters["sums_s"] = benchmark::Counter(sums, benchmark::Counter::kAvgIterations);
  state.counters["fft_s"] = benchmark::Counter(ffts, benchmark::Counter::kAvgIterations);
}

// Arguments are the code and the number of points. The two registrations need the same list for
// each row to have its counterpart.
BENCHMARK(BM_KinematicsSeries)->Args({1, 10})->Args({1, 100})->Args({1, 1000})->Args({2, 10})->Args({2, 100})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KinematicsReference)->Args({1, 10})->Args({1, 100})->Args({1, 1000})->Args({2, 10})->Args({2, 100})->Unit(benchmark::kMillisecond)->Iterations(1);

// Channels: wind sea of the same sea at one instant, all points in turn.
void BM_WaveChannels(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const Sea s(points);
  std::vector<std::int32_t> envctl(100, 0), el = {0}, va = {1, 2, 3, 4, 5, 6};
  envctl[90] = 1;
  // The table holds the 10 directions, then their 10 sines, then their 10 cosines. The order of
  // the two loops fixes these positions.
  std::vector<float> table = s.dirs;
  for (float d : s.dirs) table.push_back(std::sin(d));
  for (float d : s.dirs) table.push_back(std::cos(d));
  // Cut to the band, so that entry 0 belongs to the first row of comps.
  const std::vector<float> k1(s.k.begin() + s.first, s.k.begin() + s.first + s.lines);
  const std::vector<float> freq = {s.dw, s.first * s.dw, 0, 0, 0, s.dw};
  std::vector<cf> tel(s.lines), tva(6 * static_cast<std::size_t>(s.lines));
  std::vector<float> vel(1), vva(6);
  for (auto _ : state) {
    for (int p = 0; p < points; ++p) {
      int ierr = 0;
      WTDEVA(kDepth, static_cast<float>(s.xkp[p]), static_cast<float>(s.xkp[points + p]),
             static_cast<float>(s.xkp[2 * points + p]), envctl, {}, {}, k1, {}, s.lines, s.lines, 0,
             kDirections, 0, table, {}, s.comps, {}, freq, 1, 6, 1, 1, 1, 1, el, va, tel, tva, vel,
             vva, 0, ierr);
      benchmark::DoNotOptimize(vva.data());
    }
  }
}

void BM_WaveChannelsReference(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const Sea s(points);
  std::array<float, 7> out{};
  for (auto _ : state) {
    for (int p = 0; p < points; ++p) {
      const float x = static_cast<float>(s.xkp[p]), y = static_cast<float>(s.xkp[points + p]);
      const float z = static_cast<float>(s.xkp[2 * points + p]);
      out.fill(0.0f);
      for (int i = 0; i < s.lines; ++i) {
        const int n = s.first + i;
        const float w = n * s.dw, kk = s.k[n];
        // Here the deep-water form needs a depth of more than a full wave length, a stricter limit
        // than in plain_sums. Below it k * depth is at most about 6.3, so cosh and sinh stay
        // finite.
        const float f1 = kDepth > 2 * kPi / kk ? std::exp(kk * z) : std::cosh(kk * (z + kDepth)) / std::sinh(kk * kDepth);
        const float f2 = kDepth > 2 * kPi / kk ? f1 : std::sinh(kk * (z + kDepth)) / std::sinh(kk * kDepth);
        for (int d = 0; d < kDirections; ++d) {
          const float cb = std::cos(s.dirs[d]), sb = std::sin(s.dirs[d]);
          const float ph = -kk * (x * cb + y * sb);
          const cf e = s.comps[i * kDirections + d] * cf(std::cos(ph), std::sin(ph));
          // Only real parts are summed, because at one instant no transform is needed. The time
          // factor is 1, which leaves just the phase from the position.
          out[0] += e.real();
          out[1] += (w * f1 * cb * e).real();
          out[2] += (w * f1 * sb * e).real();
          out[3] += (cf(0, w * f2) * e).real();
          out[4] += (cf(0, w * w * f1 * cb) * e).real();
          out[5] += (cf(0, w * w * f1 * sb) * e).real();
          // Two factors i * w turn into -w * w, hence a real factor here where the horizontal
          // accelerations keep an imaginary one.
          out[6] += (-w * w * f2 * e).real();
        }
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}

// The range gives 100, 1000 and 10000 points, the same for both functions.
BENCHMARK(BM_WaveChannels)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveChannelsReference)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
