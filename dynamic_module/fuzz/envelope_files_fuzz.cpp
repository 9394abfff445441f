// Fuzz target: arbitrary bytes as the two statistics files of an earlier
// run (the first byte sets where env_process.dat ends and env_maxima.dat
// begins, in sixteenths of the rest), read back by the first call of a
// continued ENVSTAT on a small model with listed nodes and elements, which
// then adds a step and writes the files anew.
// Seeds: the files of 3, 20 and 40 steps of the same model written by
// ENVSTAT itself, when the target starts.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment seafloor fem bodies coupling dynamic_module
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "dynamic_module/results/envelope_files.h"

namespace tendra {
namespace {

constexpr int kFileUnit = 41;
constexpr int kPrint = 42;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("envfuzz");
}

// Three nodes, two elements of kinds 2 and 1, both groups of lists.
int envelope_step(int n, int phase, int icont) {
  const std::vector<double> coost{0, 0, -100, 0, 0, -50, 0, 0, 0};
  std::vector<double> coord = coost, resst(32), res(32);
  for (int i = 0; i < 9; ++i) coord[i] += std::sin(0.37 * n + i);
  for (int i = 0; i < 32; ++i) {
    resst[i] = 100.0 + 7 * i;
    res[i] = resst[i] + 10 * std::cos(0.21 * n + 0.5 * i);
  }
  const std::vector<std::int32_t> L{1, 2, 2, 3}, P{1, 3}, kind{2, 1}, nodes{3}, elements{1, 2};
  int ierr = 0;
  ENVSTAT(coost, coord, resst, res, 3, 2, 16, 2, L, P, 20, 3, 1, 1, 1, 1, nodes, 2, elements, icont,
          phase, kind, 0.1f, kFileUnit, kPrint, ierr);
  return ierr;
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  fuzz::open_print(kPrint);
  for (const int steps : {3, 20, 40}) {
    fuzz::in_private_dir(
        dir(),
        [&] {
          for (int n = 1; n <= steps; ++n) envelope_step(n, n == steps ? 2 : 0, 0);
          const auto process = fuzz::read_file("env_process.dat");
          const auto maxima = fuzz::read_file("env_maxima.dat");
          // The split byte k puts the cut at k/16 of the rest: pick the one
          // nearest the true length.
          const std::size_t total = process.size() + maxima.size();
          std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(
              total == 0 ? 0 : (16 * process.size() + total / 2) / total)};
          seed.insert(seed.end(), process.begin(), process.end());
          seed.insert(seed.end(), maxima.begin(), maxima.end());
          fuzz::add_seed_bytes(corpus, "steps_" + std::to_string(steps), seed.data(), seed.size());
          return 0;
        },
        [] { envstat_reset(); });
  }
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  if (size < 1) return 0;
  fuzz::open_print(kPrint);
  const std::size_t rest = size - 1, cut = rest * (data[0] % 17) / 16;
  fuzz::in_private_dir(
      dir(),
      [&] {
        fuzz::write_file("env_process.dat", data + 1, cut);
        fuzz::write_file("env_maxima.dat", data + 1 + cut, rest - cut);
        envelope_step(1, 2, 1);
        return 0;
      },
      [] {
        envstat_reset();
        unit_close(kFileUnit);
      });
  return 0;
}
