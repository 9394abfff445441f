// Wave-frequency motion synthesis of one vessel: HFTS (six degrees of
// freedom, 10 wave directions, a 36 x 60 transfer-function table, components
// read from and series written to the irregular-sea file) against a plain
// reference: a bilinear transfer-function lookup per component and FFTW's
// estimate-plan inverse real transform. Pairs of rows of one NWF give the
// ratio:
//   tendra_environment_bench --benchmark_filter=BM_MotionSynthesis
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/units.h"
#include "database/result_files.h"
#include "environment/prestochastic/hf_motions.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/waves/wave_utils.h"

namespace {

using namespace tendra;
using cf = std::complex<float>;

constexpr int kDirections = 10;
constexpr int kTfDirections = 36;
constexpr int kTfFrequencies = 60;
constexpr float kPi = 3.1415927f;
constexpr float kDtwf = 0.25f;

// One sea, one vessel and its transfer functions.
struct Case {
  // The frequency step depends on nwf, so the number of lines in the fixed band grows with it: 374
  // lines for nwf = 4096 and 5997 for 65536.
  int nwf;
  int first, lines;
  float dw;
  std::vector<float> dirs, tfdirs, tffreqs, wwasp;
  std::vector<cf> comps, tf;
  explicit Case(int n) : nwf(n) {
    dw = 2.0f * kPi / (static_cast<float>(nwf) * kDtwf);
    // The wind sea: lines 0.2 .. 2.5 rad/s.
    first = static_cast<int>(0.2f / dw);
    lines = static_cast<int>(2.3f / dw);
    // Directions run from -0.8 to 0.55 rad, well inside the transfer-function grid of -175 to 175
    // degrees, so no lookup has to wrap around the circle.
    for (int d = 0; d < kDirections; ++d) dirs.push_back(-0.8f + 0.15f * static_cast<float>(d));
    for (int d = 0; d < kTfDirections; ++d) tfdirs.push_back((-175.0f + 10.0f * d) * kPi / 180.0f);
    // The grid spans 0.05 to 3.0 rad/s and encloses the whole band of the sea, so the frequency
    // lookup always interpolates.
    for (int f = 0; f < kTfFrequencies; ++f) tffreqs.push_back(0.05f + 0.05f * static_cast<float>(f));
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    comps.resize(static_cast<std::size_t>(lines * kDirections));
    for (cf& c : comps) c = {u(gen), u(gen)};
    // Direction runs fastest, then frequency, then degree of freedom: 6 blocks of 36 * 60 = 2160
    // values.
    tf.resize(static_cast<std::size_t>(6 * kTfDirections * kTfFrequencies));
    for (cf& c : tf) c = {u(gen), u(gen)};
    wwasp = {dw, first * dw, (first + lines - 1) * dw, 100.0f, 0.0f, 500.0f};
  }
};

void motion_sizes(benchmark::internal::Benchmark* b) {
  // Sizes are the powers of two from 4096 to 65536. HFTS is given the exponent, so a size that is
  // no power of two would not fit.
  for (int m = 12; m <= 16; ++m) b->Arg(1 << m);
}

void BM_MotionSynthesis_HFTS(benchmark::State& st) {
  const Case c(static_cast<int>(st.range(0)));
  const std::string path =
      (std::filesystem::temp_directory_path() / "tendra_motion_bench.ifnirr").string();
  int ierr = 0;
  OPNFIL(path, kIrrFileUnit, kOpenUnknown, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0, ierr);
  std::vector<std::int32_t> key(10), mpfirr(2 * 100, 0);
  irr_new_key(key, kIrrFileUnit, 100, 1);
  // The components go to the file as pairs of floats, which the layout of std::complex permits.
  // For nwf = 4096 that is 2 * 3740 = 7480 values.
  PUTRAR(key, mpfirr,
         std::span<const float>(reinterpret_cast<const float*>(c.comps.data()), 2 * c.comps.size()),
         irr_wind_sea_slot(), static_cast<int>(2 * c.comps.size()), 1, 6, ierr);
  // Taken after the components are written, so that restoring them in the loop starts every HFTS
  // call from the same key and map.
  const std::vector<std::int32_t> key0 = key, mpfirr0 = mpfirr;
  std::vector<std::int32_t> ipirr(kIpirrLength, 0), ifftpr(kIfftprLength);
  std::vector<float> rfftpr(kRfftprLength);
  irr_fft_parameters(1, static_cast<int>(std::log2(c.nwf)), 0, kDtwf, ifftpr, rfftpr);
  // The first six entries follow the order that QAVIRR uses: directions, lines and lowest index of
  // the wind sea, then the same of the swell. The swell has one direction and no lines.
  ipirr[0] = kDirections;
  ipirr[1] = c.lines;
  ipirr[2] = c.first;
  ipirr[3] = 1;
  ipirr[6] = 1;
  ipirr[7] = c.nwf / 2 + 1;
  std::vector<float> dwasp = c.dirs;
  // The extra zero is the direction of the swell, which ipirr[3] counts even though it has no
  // components.
  dwasp.push_back(0.0f);
  std::vector<float> work(3 * static_cast<std::size_t>(c.nwf) + 2);
  std::vector<cf> foucom(c.comps.size());
  const VesselTransfer tf{kTfDirections, kTfFrequencies, c.tfdirs, c.tffreqs, c.tf};
  // Position, depth and gravity must equal the constants in the reference, or the two rows would
  // time different phase shifts.
  const double ref[6] = {40.0, -25.0, 0, 0, 0, 0};
  const float env[6] = {500.0f, 0, 0, 0, 9.81f, kPi};
  for (auto _ : st) {
    std::copy(key0.begin(), key0.end(), key.begin());
    std::copy(mpfirr0.begin(), mpfirr0.end(), mpfirr.begin());
    int iarr = irr_wf_counter(1);
    HFTS(key, mpfirr, ipirr, ifftpr, rfftpr, 0, dwasp, c.wwasp, tf, work, foucom, 0, iarr, ref,
         env, 1, 6, ierr);
    benchmark::DoNotOptimize(work.data());
  }
  if (ierr != 0) st.SkipWithError("HFTS failed");
  // The file has a fixed name in the temporary directory and is deleted on closing, also after a
  // failure.
  unit_close(kIrrFileUnit, kCloseDelete);
  // Items are time steps; the six degrees of freedom together count as one.
  st.SetItemsProcessed(st.iterations() * c.nwf);
}

// Bilinear lookup in an increasing grid: interval index and weight.
std::pair<int, float> locate(const std::vector<float>& g, float v) {
  const auto it = std::upper_bound(g.begin(), g.end(), v);
  int i = static_cast<int>(it - g.begin()) - 1;
  i = std::clamp(i, 0, static_cast<int>(g.size()) - 2);
  return {i, (v - g[i]) / (g[i + 1] - g[i])};
}

void BM_MotionSynthesis_Reference(benchmark::State& st) {
  const Case c(static_cast<int>(st.range(0)));
  const int nh = c.nwf / 2 + 1;
  // The transform works in place, so the buffer has to hold nwf / 2 + 1 complex values, two floats
  // more than the nwf results.
  float* data = fftwf_alloc_real(2 * static_cast<std::size_t>(nh));
  fftwf_plan plan = fftwf_plan_dft_c2r_1d(c.nwf, reinterpret_cast<fftwf_complex*>(data), data,
                                          FFTW_ESTIMATE);
  std::vector<std::vector<float>> out(6, std::vector<float>(static_cast<std::size_t>(c.nwf)));
  const double x = 40.0, y = -25.0;
  std::vector<cf> moved(c.comps.size());
  for (auto _ : st) {
    // The shift to the vessel position does not depend on the degree of freedom, so it is done
    // once per pass and its result serves all six sums.
    for (int i = 0; i < c.lines; ++i) {
      const float w = (c.first + i) * c.dw;
      const float k = WAVNUM(kPi, w, 9.81f, 500.0f, 6);
      for (int d = 0; d < kDirections; ++d) {
        const float ph = static_cast<float>(-k * (x * std::cos(c.dirs[d]) + y * std::sin(c.dirs[d])));
        moved[i * kDirections + d] = c.comps[i * kDirections + d] * cf(std::cos(ph), std::sin(ph));
      }
    }
    for (int j = 0; j < 6; ++j) {
      const cf* t = c.tf.data() + static_cast<std::size_t>(j) * kTfDirections * kTfFrequencies;
      // The previous transform left its series in this buffer. Without clearing, the bins outside
      // the band would feed those values into the next one.
      std::fill(data, data + 2 * nh, 0.0f);
      cf* z = reinterpret_cast<cf*>(data);
      for (int i = 0; i < c.lines; ++i) {
        const auto [fi, fw] = locate(c.tffreqs, (c.first + i) * c.dw);
        cf s{0.0f, 0.0f};
        for (int d = 0; d < kDirections; ++d) {
          const auto [di, dwt] = locate(c.tfdirs, c.dirs[d]);
          // Neighbours in direction are one entry apart and neighbours in frequency kTfDirections
          // apart. The direction is interpolated on both frequency rows before the rows are
          // blended.
          const cf r = (1 - fw) * ((1 - dwt) * t[fi * kTfDirections + di] + dwt * t[fi * kTfDirections + di + 1]) +
                       fw * ((1 - dwt) * t[(fi + 1) * kTfDirections + di] +
                             dwt * t[(fi + 1) * kTfDirections + di + 1]);
          s += moved[i * kDirections + d] * r;
        }
        z[c.first + i] = s;
      }
      fftwf_execute(plan);
      // Only nwf values are taken; the last two floats of the buffer are padding of the in-place
      // layout.
      std::copy(data, data + c.nwf, out[j].begin());
      benchmark::DoNotOptimize(out[j].data());
    }
  }
  fftwf_destroy_plan(plan);
  fftwf_free(data);
  st.SetItemsProcessed(st.iterations() * c.nwf);
}

}  // namespace

// Both rows use motion_sizes, which keeps the pairs of equal nwf complete.
BENCHMARK(BM_MotionSynthesis_HFTS)->Name("BM_MotionSynthesis/HFTS")->Apply(motion_sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionSynthesis_Reference)->Name("BM_MotionSynthesis/Reference")->Apply(motion_sizes)->Unit(benchmark::kMillisecond);
