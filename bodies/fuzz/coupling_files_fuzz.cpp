// Fuzz target: arbitrary bytes as the initial-condition file of the coupled
// bodies (ifnini), sized by QAVWRK from its control data and, when the size
// fits the reader's limit, restored and set up by QAVREA in the static
// module's mode: the body database, its identification print, the static
// body arrays, the body storage and masses and the body equation system.
// Seeds: the coupling file writer's one-body and two-body files and a file
// whose version triple is out of range.
// Built and run by scripts/fuzz.
// Libraries: linalg fem/kernels environment bodies
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/coupled_setup.h"
#include "bodies/coupled/coupling_files.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "environment/current/current_model.h"

namespace tendra {
namespace {

constexpr int kPrint = 22;
constexpr int kModuleWords = 1300000;
// The largest body-system work array a fuzz input may ask for.
constexpr int kLargestBodyWords = 2000000;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("qavfuzz");
}

void reset_coupled_state() {
  NSPFRE();
  body_storage_reset();
  force_model_entries_reset();
  current_model_reset();
  units_reset();
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  CouplingFixture one, two, version;
  two.two_bodies = true;
  version.version = {3, 6, 100};
  const std::pair<const char*, CouplingFixture*> seeds[] = {
      {"one_body.vekta", &one}, {"two_bodies.vekta", &two}, {"version.vekta", &version}};
  for (const auto& [name, fixture] : seeds) {
    const std::string path = dir().path(name);
    if (write_coupling_files(*fixture, path, "", "") == 0) fuzz::add_seed(corpus, name, path);
  }
  reset_coupled_state();
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  fuzz::open_print(kPrint);
  const std::string path = fuzz::stage_input(dir(), "ifnini.vekta", data, size, kPrint);
  if (fuzz::open_records(INSPAR(41), path, kOpenReadOnly) == 0) {
    WorkArray module(kModuleWords);
    int ierr = 0;
    DMSOPN(module.words(), module.size(), 900, 1, kPrint, ierr);
    int nwork = 0, npdms = 0;
    QAVWRK(0, 0, module.words(), nwork, npdms, kPrint, ierr);
    if (ierr == 0 && nwork <= kLargestBodyWords && npdms <= kLargestBodyWords) {
      WorkArray body(nwork);
      std::vector<std::int32_t> ipdms(static_cast<std::size_t>(npdms), 0);
      int nper = 0, nstper = 0, nstep = 0, start = 0;
      float dt = 0, dthf = 0, tsim = 0;
      QAVREA(body.words(), real_view(body.words()), dble_view(body.words()), ipdms, nwork, npdms,
             0, 0, nper, nstper, nstep, start, dt, dthf, tsim, kPrint, ierr);
    }
  }
  reset_coupled_state();
  return 0;
}
