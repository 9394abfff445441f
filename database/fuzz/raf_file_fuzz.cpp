// Fuzz target: arbitrary bytes as a random-access file of named arrays,
// opened by RAFOLD, every file-pointer entry looked at and every array it
// locates read as its own type and as the two others, then a new array
// written at the first entry never written and an old one rewritten, RAFUPD
// and RAFCLS.
// A file that was accepted may grow by the array written and the blocks of
// its table, never more: a larger growth means a record number from the
// file was trusted, and ends the run as a failure.
// Seeds: files written by RAFNEW and the array writes of every type.
// Built and run by scripts/fuzz.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "database/raf_file.h"
#include "database/raf_messages.h"

namespace tendra {
namespace {

constexpr int kRaf = 33;
constexpr int kMsg = 34;
// Entries looked at and elements read per array at most: bounds of the
// target's own time and memory, not of the library.
constexpr int kEntries = 1024;
constexpr int kElements = 1 << 16;
constexpr int kNewElements = 40;
// The new array's records, a rounding of a cut last record and room for the
// key and table blocks to spare.
constexpr std::uintmax_t kGrowthBytes =
    std::uintmax_t{kRecordBytes} * ((kNewElements + kRecordWords - 1) / kRecordWords + 5);

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("raffuzz");
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  raf_reset();
  clocks_set_local_time_source([] { return LocalDateTime{2024, 5, 1, 9, 5, 3}; });
  int ierr = 0;
  {
    const std::string path = dir().path("arrays.raf");
    RAFNEW(kRaf, path, "UNKNOWN", 70, ierr);  // two blocks of the table
    std::vector<std::int32_t> ia(300);
    for (std::size_t k = 0; k < ia.size(); ++k) ia[k] = static_cast<std::int32_t>(k * 7 - 100);
    std::vector<float> ra = {1.5f, -2.0f, 3.25f, 1e30f};
    std::vector<double> da = {3.141592653589793, -1e300, 0.5};
    std::vector<float> scratch(3);
    RAFPIN(ia, 300, 1, kRaf, ierr);
    RAFPRE(ra, 4, 2, kRaf, ierr);
    RAFPDP(da, 3, 65, kRaf, ierr);
    RAFPDW(da, 3, scratch, 70, kRaf, ierr);
    RAFPIN(ia, 5, 1, kRaf, ierr);  // fewer elements than reserved
    RAFCLS(kRaf, ierr);
    if (ierr == 0) fuzz::add_seed(corpus, "arrays.raf", path);
  }
  {
    const std::string path = dir().path("empty.raf");
    RAFNEW(kRaf, path, "NEW", 1, ierr);
    RAFCLS(kRaf, ierr);
    if (ierr == 0) fuzz::add_seed(corpus, "empty.raf", path);
  }
  raf_reset();
  clocks_reset();
  units_reset();
}

// Reads the arrays of entries 0 to count + 1; returns the first entry never
// written (0 when there is none), where a new array goes.
int read_entries(int count) {
  int unused = 0;
  std::vector<std::int32_t> ia;
  std::vector<float> ra;
  std::vector<double> da;
  for (int iarr = 0; iarr <= count + 1; ++iarr) {
    RafEntry e;
    int ierr = 0;
    raf_entry(iarr, kRaf, e, ierr);
    if (ierr == 0 && e.address == 0 && unused == 0 && iarr >= 1 && iarr <= count) unused = iarr;
    if (ierr != 0 || e.address <= 0) continue;
    const int n = std::clamp(e.held, 1, kElements);
    ia.assign(static_cast<std::size_t>(n), 0);
    ra.assign(static_cast<std::size_t>(n), 0.0f);
    da.assign(static_cast<std::size_t>(n), 0.0);
    ierr = 0;
    raf_read_int(ia, n, iarr, kRaf, ierr);
    ierr = 0;
    raf_read_real(ra, n, iarr, kRaf, ierr);
    ierr = 0;
    raf_read_double(da, n, iarr, kRaf, ierr);
    // Room beyond what is reserved is refused.
    if (e.reserved >= 0 && e.reserved < kElements) {
      const int more = e.reserved + 1;
      ia.assign(static_cast<std::size_t>(more), 0);
      ierr = 0;
      raf_read_int(ia, more, iarr, kRaf, ierr);
    }
  }
  return unused;
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string path = fuzz::stage_input(dir(), "input.raf", data, size, kMsg);
  raf_reset();
  RAFINI(kMsg);
  int ierr = 0;
  RAFOLD(kRaf, path, ierr);
  if (!raf_failed(ierr)) {
    const RafControl c = raf_control(kRaf);
    const int unused = read_entries(std::min(c.mfpmax, kEntries));
    std::vector<std::int32_t> ia(kNewElements);
    for (int k = 0; k < kNewElements; ++k) ia[static_cast<std::size_t>(k)] = k;
    ierr = 0;
    if (unused > 0) RAFPIN(ia, kNewElements, unused, kRaf, ierr);
    ierr = 0;
    if (c.mfpcur >= 1) RAFPIN(ia, 1, 1, kRaf, ierr);
    ierr = 0;
    RAFUPD(kRaf, ierr);
    ierr = 0;
    RAFCLS(kRaf, ierr);
    std::error_code ec;
    const std::uintmax_t after = std::filesystem::file_size(path, ec);
    if (!ec && after > size + kGrowthBytes) {
      std::fprintf(stderr, "raf_file_fuzz: a file of %zu bytes grew to %ju bytes\n", size, after);
      std::abort();
    }
  }
  raf_reset();
  units_reset();
  return 0;
}
