// The power-of-two transform against FFTW's single-precision plans made with
// FFTW_MEASURE once, before the timing (in place, as FOUR2 works), as a user
// who cares for speed makes them, and the regular-wave kinematics
// of REGWAV against a plain loop of the same formulas. Pairs of rows of one
// size give the ratio:
//   tendra_environment_bench --benchmark_filter=BM_Fft
//   tendra_environment_bench --benchmark_filter=BM_Kinematics
// Every iteration starts from the same input, copied in on both sides into a
// buffer from fftwf_alloc_real: the copy costs the same on both sides only
// when source and target lie alike in their pages (a copy to a target a few
// bytes past the source's page offset runs up to 20 times slower on some
// processors).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "environment/waves/fft.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"

namespace {

using namespace tendra;

// The fixed seed gives both benchmarks of a pair the same values at each size, so their times
// differ by the transform and not by the data.
std::vector<float> random_data(std::size_t n) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = u(gen);
  return v;
}

// Steps the exponent by two: 256, 1024, 4096 and so on up to 262144 points. As complex data, at 8
// bytes a point, the buffer grows from 2 KiB to 2 MiB.
void fft_sizes(benchmark::internal::Benchmark* b) {
  for (int m = 8; m <= 18; m += 2) b->Arg(1 << m);
}

void BM_Fft_Complex_FOUR2(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  // The n complex points lie as 2n floats, real and imaginary parts in turn, which is also how
  // fftwf_complex views the buffer on the FFTW side.
  const std::vector<float> input = random_data(2 * static_cast<std::size_t>(n));
  float* data = fftwf_alloc_real(input.size());
  for (auto _ : st) {
    std::memcpy(data, input.data(), input.size() * sizeof(float));
    int ierr = 0;
    FOUR2(std::span<float>(data, input.size()), std::span<const int>(&n, 1), 1, 1, 1, 6,
          ierr);
    benchmark::DoNotOptimize(data);
  }
  fftwf_free(data);
  st.SetItemsProcessed(st.iterations() * n);
}

void BM_Fft_Complex_FFTW(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const std::vector<float> input = random_data(2 * static_cast<std::size_t>(n));
  float* data = fftwf_alloc_real(input.size());
  // Planning with FFTW_MEASURE overwrites the buffer, so the input is copied in only afterwards,
  // inside the loop. Passing the same pointer for input and output makes the plan an in-place one.
  fftwf_plan p = fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(data),
                                   reinterpret_cast<fftwf_complex*>(data), FFTW_BACKWARD,
                                   FFTW_MEASURE);
  for (auto _ : st) {
    // FFTW does not scale its results, so repeated runs on their own output would grow until they
    // overflow. The fresh copy keeps the numbers the same in every iteration.
    std::memcpy(data, input.data(), input.size() * sizeof(float));
    fftwf_execute(p);
    benchmark::DoNotOptimize(data);
  }
  fftwf_destroy_plan(p);
  fftwf_free(data);
  st.SetItemsProcessed(st.iterations() * n);
}

void BM_Fft_RealBackward_FOUR2(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  // The half spectrum of n real values has n / 2 + 1 complex bins, which takes n + 2 floats: 258
  // for n = 256. After the in-place transform the n real results fill the front and the last two
  // floats are padding.
  const std::vector<float> input = random_data(static_cast<std::size_t>(n) + 2);
  float* data = fftwf_alloc_real(input.size());
  for (auto _ : st) {
    std::memcpy(data, input.data(), input.size() * sizeof(float));
    int ierr = 0;
    FOUR2(std::span<float>(data, input.size()), std::span<const int>(&n, 1), 1, 1, -1, 6,
          ierr);
    benchmark::DoNotOptimize(data);
  }
  fftwf_free(data);
  st.SetItemsProcessed(st.iterations() * n);
}

void BM_Fft_RealBackward_FFTW(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const std::vector<float> input = random_data(static_cast<std::size_t>(n) + 2);
  float* data = fftwf_alloc_real(input.size());
  fftwf_plan p = fftwf_plan_dft_c2r_1d(n, reinterpret_cast<fftwf_complex*>(data), data,
                                       FFTW_MEASURE);
  for (auto _ : st) {
    std::memcpy(data, input.data(), input.size() * sizeof(float));
    fftwf_execute(p);
    benchmark::DoNotOptimize(data);
  }
  fftwf_destroy_plan(p);
  fftwf_free(data);
  st.SetItemsProcessed(st.iterations() * n);
}

BENCHMARK(BM_Fft_Complex_FOUR2)->Apply(fft_sizes);
BENCHMARK(BM_Fft_Complex_FFTW)->Apply(fft_sizes);
BENCHMARK(BM_Fft_RealBackward_FOUR2)->Apply(fft_sizes);
BENCHMARK(BM_Fft_RealBackward_FFTW)->Apply(fft_sizes);

// A regular wave of period 9 s, amplitude 2 m, direction 30 degrees in 150 m
// of water, and nodes along a riser from the surface to the sea bed.
struct Wave {
  std::int32_t ctrl[9] = {};
  float par[32] = {};
  float h = 150.0f;
  explicit Wave(int theory) {
    constexpr float pi = 3.1415927f;
    ctrl[5] = theory;
    // The slots of `par` are shared with REGWAV and the plain loops: period, angular frequency,
    // amplitude, direction in radians and wave number in 0 to 4, five blocks of five from STOKE5
    // in 5 to 29, then the direction's cosine and sine. The wave number needs par[1], and the last
    // two need par[3], to be set first.
    ctrl[6] = 1;
    par[0] = 9.0f;
    par[1] = 2.0f * pi / 9.0f;
    par[2] = 2.0f;
    par[3] = 0.5235988f;
    par[4] = WAVNUM(pi, par[1], 9.81f, h, 6);
    par[30] = std::cos(par[3]);
    par[31] = std::sin(par[3]);
    int ideep = 0, ierr = 0;
    STOKE5(h, par[0], par[2], pi / 2, 9.81f, pi, std::span<float>(par + 5, 5),
           std::span<float>(par + 10, 5), std::span<float>(par + 15, 5),
           std::span<float>(par + 20, 5), std::span<float>(par + 25, 5), ideep, 6, ierr);
    ctrl[8] = ideep;
  }
};

std::vector<double> riser_nodes(int n) {
  std::vector<double> xyz(3 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    xyz[3 * i] = 0.01 * i;
    xyz[3 * i + 1] = 0.005 * i;
    // The product with the double comes first, so there is no integer division. The first node is
    // at the surface and the last one step above the bed: -148.5 m for n = 100.
    xyz[3 * i + 2] = -150.0 * i / n;
  }
  return xyz;
}

// Times `step(t)` at t = 0, 0.1, 0.2, ... s, n nodes an iteration.
template <class Step>
void time_steps(benchmark::State& st, int n, const std::vector<double>& vel, Step step) {
  // Time moves on in every iteration, so each one has new phases to evaluate.
  double t = 0.0;
  for (auto _ : st) {
    step(t);
    benchmark::DoNotOptimize(vel.data());
    t += 0.1;
  }
  st.SetItemsProcessed(st.iterations() * n);
}

void node_counts(benchmark::internal::Benchmark* b) {
  // Coordinates, velocities, accelerations and elevation take ten doubles a node, so the data grow
  // from 8 kB at 100 nodes to 8 MB at 100000.
  for (int n : {100, 1000, 10000, 100000}) b->Arg(n);
}

// `Theory` goes through Wave into ctrl[5]: 1 for Airy, 2 for Stokes. The arrays are allocated
// before the timed loop.
template <int Theory>
void BM_Kinematics_REGWAV(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const Wave w(Theory);
  const std::vector<double> xyz = riser_nodes(n);
  std::vector<double> vel(3 * static_cast<std::size_t>(n)), acc(vel.size()), eta(n);
  time_steps(st, n, vel, [&](double t) {
    int ierr = 0;
    REGWAV(xyz, t, w.ctrl, w.par, vel, acc, eta, w.h, n, 6, ierr);
  });
}

// The same Airy formulas (stretching code 1, finite depth) in one loop.
void BM_Kinematics_PlainAiry(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const Wave w(1);
  const std::vector<double> xyz = riser_nodes(n);
  std::vector<double> vel(3 * static_cast<std::size_t>(n)), acc(vel.size()), eta(n);
  const float k = w.par[4], om = w.par[1], A = w.par[2], cb = w.par[30], sb = w.par[31];
  const float h = w.h;
  const float L = 2.0f * 3.1415927f / k;
  // In water deeper than half a wavelength the motion is cut off one wavelength down, otherwise at
  // the bed. This wave is about 126 m long, so with 100 nodes those from z = -127.5 m down are
  // zeroed.
  const float zc = 0.5f * L < h ? -L : -h;
  // Since om times the period is 2 pi, this tests k h > pi. Here k is about 0.050 against a limit
  // of 0.021, so the exponentials are used.
  const bool deep = k > om * w.par[0] / (2.0f * h);
  time_steps(st, n, vel, [&](double t) {
    const float tf = static_cast<float>(t);
    for (int p = 0; p < n; ++p) {
      const float x = static_cast<float>(xyz[3 * p]), y = static_cast<float>(xyz[3 * p + 1]);
      const float z = static_cast<float>(xyz[3 * p + 2]);
      const float th = k * (x * cb + y * sb) - om * tf;
      const float s = std::sin(th), c = std::cos(th);
      // Set before the depth test, so that nodes below the cut-off get their elevation too.
      eta[p] = -A * s;
      if (z < zc) {
        for (int j = 0; j < 3; ++j) vel[3 * p + j] = acc[3 * p + j] = 0.0;
        continue;
      }
      const float zp = z < 0.0f ? z : 0.0f;
      const float fc = deep ? std::exp(k * zp) : std::cosh(k * (zp + h)) / std::sinh(k * h);
      const float fs = deep ? std::exp(k * zp) : std::sinh(k * (zp + h)) / std::sinh(k * h);
      // Velocities and accelerations share one phase: each acceleration is the time derivative of
      // its velocity at a fixed point, where d(th)/dt = -om.
      vel[3 * p] = -om * A * fc * s * cb;
      vel[3 * p + 1] = -om * A * fc * s * sb;
      vel[3 * p + 2] = om * A * fs * c;
      acc[3 * p] = om * om * A * fc * c * cb;
      acc[3 * p + 1] = om * om * A * fc * c * sb;
      acc[3 * p + 2] = om * om * A * fs * s;
    }
  });
}

// The same fifth-order series (finite depth) in one loop.
void BM_Kinematics_PlainStokes(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  const Wave w(2);
  const std::vector<double> xyz = riser_nodes(n);
  std::vector<double> vel(3 * static_cast<std::size_t>(n)), acc(vel.size()), eta(n);
  const float* KN = w.par + 5;
  const float* OMN = w.par + 10;
  const float* ETA = w.par + 15;
  const float* PHI = w.par + 20;
  const float* WP = w.par + 25;
  const float cb = w.par[30], sb = w.par[31];
  time_steps(st, n, vel, [&](double t) {
    const float tau = static_cast<float>(t) - WP[1];
    for (int p = 0; p < n; ++p) {
      const float xp = static_cast<float>(xyz[3 * p]) * cb + static_cast<float>(xyz[3 * p + 1]) * sb;
      // The series works with the height above the bed, so sinh, and with it the vertical motion,
      // vanishes there. Lengths are divided by WP[4] and the sums multiplied by it again below.
      const float hp = static_cast<float>(xyz[3 * p + 2]) + w.h;
      const float x1 = xp / WP[4], z1 = hp / WP[4];
      float e = 0, u = 0, ww = 0, du = 0, dw = 0;
      for (int m = 0; m < 5; ++m) {
        const float th = KN[m] * x1 - OMN[m] * tau;
        const float c = std::cos(th), s = std::sin(th);
        e += ETA[m] * c;
        const float nk = (m + 1) * WP[0];
        const float ch = std::cosh(nk * z1), sh = std::sinh(nk * z1);
        u += KN[m] * PHI[m] * ch * c;
        du += OMN[m] * KN[m] * PHI[m] * ch * s;
        // The vertical sums are built with the opposite sign, and both are turned round when
        // stored.
        ww -= nk * PHI[m] * sh * s;
        dw += nk * OMN[m] * PHI[m] * sh * c;
      }
      eta[p] = WP[4] * e;
      vel[3 * p] = WP[4] * u * cb;
      vel[3 * p + 1] = WP[4] * u * sb;
      vel[3 * p + 2] = -WP[4] * ww;
      acc[3 * p] = WP[4] * du * cb;
      acc[3 * p + 1] = WP[4] * du * sb;
      acc[3 * p + 2] = -WP[4] * dw;
    }
  });
}

// The template argument must match the theory that the plain partner passes to Wave, or the pair
// would compare different waves.
BENCHMARK(BM_Kinematics_REGWAV<1>)->Name("BM_Kinematics_Airy_REGWAV")->Apply(node_counts);
BENCHMARK(BM_Kinematics_PlainAiry)->Name("BM_Kinematics_Airy_Plain")->Apply(node_counts);
BENCHMARK(BM_Kinematics_REGWAV<2>)->Name("BM_Kinematics_Stokes_REGWAV")->Apply(node_counts);
BENCHMARK(BM_Kinematics_PlainStokes)->Name("BM_Kinematics_Stokes_Plain")->Apply(node_counts);

}  // namespace

// Stands outside the unnamed namespace because the main it defines must be the program's global
// one.
BENCHMARK_MAIN();
