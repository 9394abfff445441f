// Fuzz target: arbitrary bytes as LOSTEG's static results file, read by the
// plot maker's reader (plotting/tools/static_results_reader.h) for the last
// static step. A read that reports no failure must give what the plot maker
// indexes by: three coordinates a node, whole rows of element results and
// elements joining nodes that the coordinates hold; a damaged file may not
// make it allocate by counts its records cannot hold.
// Seeds: static results files of one and of three load steps, written by
// the result-file writer with LOSTEG's layout (control record, KEYPAR with
// the model's unit names, connectivity, and per step displacements,
// coordinates and element results).
// Libraries: command_processor plotting
// Built and run by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/result_files.h"
#include "plotting/tools/static_results_reader.h"

namespace tendra {
namespace {

constexpr int kStatic = 21;
constexpr int kPrint = 22;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("stafuzz");
}

// A line of `elements` two-node elements and `steps` load steps.
void write_seed(const std::filesystem::path& corpus, std::string_view leaf, int elements,
                int steps) {
  const std::string path = dir().path(leaf);
  std::filesystem::remove(path);
  fuzz::open_records(kStatic, path, kOpenUnknown);
  const int nodes = elements + 1, nres = 4, table = 3 * steps + 20;
  std::vector<std::int32_t> key(10, 0);
  std::vector<std::int32_t> mfp(2 * static_cast<std::size_t>(table), 0);
  std::vector<std::string> names = {"STATIC", "RESULT"};
  key[1] = table;
  key[4] = static_cast<std::int32_t>(names.size());
  int ierr = 0;
  PUTKAR(kStatic, key, names, mfp, 4, ierr);
  std::vector<std::int32_t> control(20, 0);
  control[0] = 1;
  control[3] = nodes;
  control[9] = steps;
  PUTIAR(key, mfp, control, 1, 20, kPrint, ierr);
  std::vector<std::int32_t> keypar(150, 0);
  keypar[6] = 6;
  keypar[11] = nres;
  keypar[68] = elements;
  pack_text("S       M       KG      KN      ", std::span<std::int32_t>(keypar).subspan(21, 8));
  PUTIAR(key, mfp, keypar, 2, 150, kPrint, ierr);
  std::vector<std::int32_t> mnpc;
  for (int e = 1; e <= elements; ++e) {
    mnpc.push_back(e);
    mnpc.push_back(e + 1);
  }
  PUTIAR(key, mfp, mnpc, 6, 2 * elements, kPrint, ierr);
  for (int k = 1; k <= steps; ++k) {
    std::vector<double> displacements(6 * static_cast<std::size_t>(nodes), 0.01 * k);
    std::vector<double> coordinates;
    for (int n = 0; n < nodes; ++n) {
      coordinates.push_back(10.0 * n);
      coordinates.push_back(0.0);
      coordinates.push_back(-0.5 * n * k);
    }
    std::vector<double> results(static_cast<std::size_t>(nres * elements));
    for (std::size_t r = 0; r < results.size(); ++r) results[r] = 100.0 + static_cast<double>(r);
    PUTDAR(key, mfp, displacements, 3 * k + 12, static_cast<int>(displacements.size()), 2, kPrint,
           ierr);
    PUTDAR(key, mfp, coordinates, 3 * k + 13, static_cast<int>(coordinates.size()), 2, kPrint,
           ierr);
    PUTDAR(key, mfp, results, 3 * k + 14, static_cast<int>(results.size()), 2, kPrint, ierr);
  }
  PUTKAR(kStatic, key, names, mfp, 4, ierr);
  unit_close(kStatic);
  if (ierr == 0) fuzz::add_seed(corpus, leaf, path);
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  fuzz::open_print(kPrint);
  write_seed(corpus, "one_step.ffi", 4, 1);
  write_seed(corpus, "three_steps.ffi", 12, 3);
  units_reset();
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  // The reader's reports go to standard output, unit 6: discarded.
  unit_close(kUnitStdout);
  unit_open(kUnitStdout, "/dev/null", UnitOpen{});
  const std::string path = fuzz::stage_input(dir(), "input.ffi", data, size, kPrint);
  plot_maker::StaticState s;
  if (plot_maker::read_static_state(path, s).empty()) {
    const std::size_t nodes = s.coordinates.size() / 3;
    bool sound = s.coordinates.size() % 3 == 0 && s.nres >= 1 &&
                 s.results.size() % static_cast<std::size_t>(s.nres) == 0 && s.mnpc.size() >= 2;
    for (const std::int32_t n : s.mnpc)
      sound = sound && n >= 1 && static_cast<std::size_t>(n) <= nodes;
    if (!sound) {
      std::fprintf(stderr,
                   "static_results_fuzz: a read without failure gave %zu coordinates, %zu "
                   "results of %d a row and %zu element nodes beyond them\n",
                   s.coordinates.size(), s.results.size(), s.nres, s.mnpc.size());
      std::abort();
    }
  }
  units_reset();
  return 0;
}
