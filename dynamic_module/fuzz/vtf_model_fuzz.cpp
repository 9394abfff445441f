// Fuzz target: arbitrary bytes as the VTF model file of a body or vessel,
// opened by vtf_open_model, read by vtf_read_model with and without
// element identifiers, its counts sizing the buffers of vtf_fetch_model,
// then closed.
// Seeds: model files made by the animation writer (one four-node element;
// a 3 by 4 grid), written when the target starts.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment seafloor fem bodies coupling dynamic_module
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "dynamic_module/results/animation/animation_output.h"
#include "dynamic_module/results/animation/vtf_file.h"

namespace tendra {
namespace {

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("vtffuzz");
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const std::vector<std::int32_t> classes{0};
  const std::string one = dir().path("one.vtf");
  vtf_reset();
  vtf_create_file(one, "m", "Tendra 3.0-04", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  vtf_put_part(1, 1, 4, std::vector<std::int32_t>{1, 2, 3, 4},
               std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 5, 1,
               std::vector<std::int32_t>{-1}, std::vector<std::int32_t>{1, 1, 2, 3, 4});
  vtf_close_file();
  fuzz::add_seed(corpus, "one_element", one);
  int maxnod = 0, maxel = 0, ierr = 0;
  std::vector<std::int32_t> ids, records;
  std::vector<float> xyz;
  vtf_make_grid(maxnod, maxel, -5.0f, 0.0f, 20.0f, 0.0f, 30.0f, 3, 4, ids, xyz, records, ierr);
  const std::string grid = dir().path("grid.vtf");
  vtf_create_file(grid, "grid", "Tendra 3.0-04", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  vtf_put_part(1, 1, 12, ids, xyz, 5, 6, std::vector<std::int32_t>{-1}, records);
  vtf_close_file();
  fuzz::add_seed(corpus, "grid", grid);
  vtf_reset();
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string path = dir().path("model.vtf");
  fuzz::write_file(path, data, size);
  for (const int flag : {1, 0}) {
    vtf_reset();
    int status = 0;
    vtf_open_model(path, status);
    if (status != 0) continue;
    int maxnod = 7, maxel = 3, nnod = 0, type = 0, nel = 0;
    vtf_read_model(flag, maxnod, maxel, nnod, type, nel);
    std::vector<std::int32_t> ids(static_cast<std::size_t>(nnod)),
        records(static_cast<std::size_t>(nel) * (flag + 8));
    std::vector<float> xyz(3 * static_cast<std::size_t>(nnod));
    vtf_fetch_model(flag, nnod, type, nel, ids, xyz, records);
    vtf_close_model();
  }
  vtf_reset();
  return 0;
}
