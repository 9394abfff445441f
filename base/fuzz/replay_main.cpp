// A driver for the fuzz targets without libFuzzer: the sanitizer build links
// each target with it, so that every test run replays the target's seeds
// (those it writes itself into the corpus directory, and the committed ones)
// and a bounded number of mutants of each, made by a fixed-seed generator so
// that a failure comes back the same in every run.
//   <target> CORPUS_DIR [SEED_DIR | FILE]... [-mutants=N]
// Exits 0 when every input ran; a crash, leak or undefined behaviour ends
// the process through the sanitizers with their report and the input saved
// as crash-input in the working directory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_bytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The input is written before it runs, so that a crash leaves it behind.
void run_one(const Bytes& input) {
  std::ofstream("crash-input", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(input.data()),
             static_cast<std::streamsize>(input.size()));
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

struct Generator {
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
};

// One to four edits of the kinds a fuzzer makes most: a flipped bit, a byte
// set to a boundary value, a cut tail, a repeated or dropped piece.
Bytes mutant(const Bytes& seed, Generator& g) {
  Bytes b = seed;
  const int edits = 1 + static_cast<int>(g.below(4));
  for (int e = 0; e < edits; ++e) {
    if (b.empty()) {
      b.push_back(static_cast<std::uint8_t>(g.next()));
      continue;
    }
    const std::size_t at = g.below(b.size());
    switch (g.below(5)) {
      case 0:
        b[at] ^= static_cast<std::uint8_t>(1U << g.below(8));
        break;
      case 1: {
        static constexpr std::uint8_t kBoundary[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, ' ', '-', '9'};
        b[at] = kBoundary[g.below(std::size(kBoundary))];
        break;
      }
      case 2:
        b.resize(at);
        break;
      case 3: {
        const std::size_t len = std::min<std::size_t>(1 + g.below(64), b.size() - at);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + len));
        break;
      }
      default: {
        const std::size_t len = std::min<std::size_t>(1 + g.below(64), b.size() - at);
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                b.begin() + static_cast<std::ptrdiff_t>(at + len));
        break;
      }
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  int mutants = 20;
  std::vector<std::string> places;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a.starts_with("-mutants=")) {
      mutants = std::max(0, std::atoi(argv[k] + 9));
    } else if (!a.empty() && a[0] != '-') {
      places.emplace_back(a);
    }
  }
  // The target writes its own seeds into the first directory it is given.
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> files;
  for (const std::string& p : places) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      for (const auto& e : std::filesystem::directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.emplace_back(p);
    }
  }
  std::sort(files.begin(), files.end());
  Generator g;
  std::size_t runs = 0;
  for (const auto& f : files) {
    const Bytes seed = read_bytes(f);
    run_one(seed);
    ++runs;
    for (int m = 0; m < mutants; ++m, ++runs) run_one(mutant(seed, g));
  }
  std::remove("crash-input");
  std::printf("%zu inputs from %zu seeds\n", runs, files.size());
  return files.empty() ? 1 : 0;
}
