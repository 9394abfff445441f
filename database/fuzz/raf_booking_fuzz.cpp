// Fuzz target: arbitrary bytes as an array database that holds the booking
// of the random-access file (NUMRAF, KEYRAF, IARRNM and the booked arrays),
// restored by DMSRST and fetched, then every named array looked up by
// ARPOIN, arrays booked again and anew by ARBOOK, and every store
// instruction of ARSTOR run on a fresh random-access file.
// Seeds: databases that ARINIT and ARBOOK prepared under implicit and
// explicit numbering, after a first store, written by DMSSTO and DMSDMP.
// Built and run by scripts/fuzz.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/raf_file.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"

namespace tendra {
namespace {

constexpr int kDatabase = 21;
constexpr int kMsg = 22;
constexpr int kRaf = 33;
// Arrays run from 11 to 60; kNamed ends the first part, 11 to 40, which ARINIT is given and for
// which the explicit seed supplies names.
constexpr int kNla = 60;
constexpr int kNamed = 40;
// Ten times the 4000 words of the seed writer, so a restore always meets a work array of another
// size.
constexpr int kReaderWords = 40000;
constexpr int kRafArrays = 400;

struct Booking {
  const char* name;
  int length;
  const char* cls;
  const char* type;
};
// WORK has to stay in this table: use_booking frees it by name at its end.
constexpr Booking kBookings[] = {
    {"TCOORD", 5, "STRU", "DP"}, {"UCOORD", 4, "POST", "DP"}, {"UELRES", 3, "POST", "RE"},
    {"RSTART", 2, "REST", "IN"}, {"SCSPAR", 3, "CTRL", "IN"}, {"GLOBDT", 2, "GLOB", "SP"},
    {"EXCLUS", 2, "EXCL", "IN"}, {"STRRES", 3, "S+RS", "DP"}, {"WORK", 10, "SCRA", "IN"},
};
// Each text is exactly 25 characters long, blanks and asterisks making up the length; keep that
// when adding one.
constexpr const char* kInstructions[] = {
    "**Store structure data **", "**Overwrite control data*", "**Overwrite global data**",
    "**Store exclusive data  *", "**Store result data    **", "**Store restart data   **",
    "**Override NUMRAF backup*",
};

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("bookfuzz");
}

// Position and status start at zero for each entry and the status is dropped, so one refused
// booking does not stop the others. On a restored database the same names are booked a second
// time.
void book_all(std::span<std::int32_t> mcm) {
  std::array<std::int32_t, 1> msg = {kMsg};
  for (const Booking& b : kBookings) {
    int pos = 0;
    int ierr = 0;
    ARBOOK(mcm, b.name, pos, b.length, b.cls, b.type, msg, ierr);
  }
}

void write_seed(const std::filesystem::path& corpus, std::string_view leaf, bool implicit) {
  WorkArray wa(4000);
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), -kNla, 1, kMsg, ierr);
  std::vector<std::string> dict;
  if (!implicit) {
    // Entry 0 stands for array 11. Multiples of 3 get a blank name: 11 gives ARR11, 12 a blank, 13
    // ARR13, so 20 of the 30 entries are named.
    for (int k = 11; k <= kNamed; ++k) dict.push_back(k % 3 ? "ARR" + std::to_string(k) : " ");
  }
  arbook_reset();
  ARINIT(wa.words(), dict, 6, kNamed, implicit ? 1 : 0, kMsg, ierr);
  book_all(wa.words());
  const std::string raf = dir().path("seed.raf");
  std::array<std::int32_t, 1> msg = {kMsg};
  INIRAF("NEW", raf, kRafArrays, kRaf, msg, kMsg, ierr);
  // The store is run for what it leaves in the work array, which is dumped below; the
  // random-access file itself is no seed and is removed, its path being used again by the next
  // seed.
  ARSTOR(wa.words(), dble_view(wa.words()), kInstructions[0], 1, kRaf, kMsg, ierr);
  RAFCLS(kRaf, ierr);
  std::filesystem::remove(raf);

  const std::string path = dir().path(leaf);
  fuzz::open_records(kDatabase, path, kOpenUnknown);
  // Rounds word 2 up to whole blocks of 128 words: 300 gives 427 / 128 = 3, and DMSFIL is then
  // passed 4.
  const int room = (wa.word(2) + 127) / 128;
  DMSFIL(wa.words(), kDatabase, room + 1, 1, ierr);
  DMSASG(wa.words(), kDatabase, 11, -kNla, 0, 0, 0, 1, ierr);
  DMSSTO(wa.words(), 11, -kNla, 0, 0, 0, 1, ierr);
  int rec = 1;
  DMSDMP(wa.words(), kDatabase, rec, 1, ierr);
  unit_close(kDatabase);
  // The unit is closed first, so that the file copied is complete.
  if (ierr == 0) fuzz::add_seed(corpus, leaf, path);
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  fuzz::open_print(kMsg);
  raf_reset();
  // A fixed clock keeps the seeds independent of the time they are written; clocks_reset below
  // ends it before any input runs.
  clocks_set_local_time_source([] { return LocalDateTime{2024, 5, 1, 9, 5, 3}; });
  write_seed(corpus, "implicit.db", true);
  write_seed(corpus, "explicit.db", false);
  raf_reset();
  arbook_reset();
  clocks_reset();
  units_reset();
}

void use_booking(std::span<std::int32_t> mcm) {
  const int nla = DMSHDR(mcm, 1);
  int ierr = 0;
  // All arrays are fetched before the first lookup, because the booking that ARPOIN consults is
  // itself held in arrays of the database.
  for (int n = 11; n <= nla; ++n) DMSFET(mcm, n, 0, 0, 0, 0, 2, ierr);
  for (int n = 11; n <= nla; ++n) {
    std::string name;
    int nchar = 0;
    DMSGNM(mcm, n, 3, name, nchar);
    // A count of zero or less must not reach substr, where a negative one would turn into a huge
    // length.
    if (nchar <= 0) continue;
    int pos = 0;
    ierr = 0;
    ARPOIN(mcm, name.substr(0, static_cast<std::size_t>(nchar)), pos, kMsg, ierr);
  }
  book_all(mcm);
  std::array<std::int32_t, 1> msg = {kMsg};
  int pos = 0;
  ierr = 0;
  ARBOOK(mcm, "NEWARR", pos, 7, "POST", "DP", msg, ierr);

  const std::string raf = dir().path("store.raf");
  ierr = 0;
  INIRAF("NEW", raf, kRafArrays, kRaf, msg, kMsg, ierr);
  if (ierr != 0) return;
  const f1view<double> dwa = dble_view(mcm);
  // Three steps times seven instructions make 21 stores; the seeds used step 1 only. The status is
  // cleared before each, so a refused store does not affect the next.
  for (int step = 0; step <= 2; ++step) {
    for (const char* instr : kInstructions) {
      ierr = 0;
      ARSTOR(mcm, dwa, instr, step, kRaf, kMsg, ierr);
    }
  }
  ierr = 0;
  ARFREE(mcm, "WORK", "CLEAN", kMsg, ierr);
  RAFCLS(kRaf, ierr);
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string path = fuzz::stage_input(dir(), "input.db", data, size, kMsg);
  // Booking and file state outlive a call, so both are cleared before the restore; otherwise a
  // result could depend on the previous input.
  raf_reset();
  arbook_reset();
  RAFINI(kMsg);
  if (fuzz::open_records(kDatabase, path, kOpenReadOnly) == 0) {
    WorkArray wa(kReaderWords);
    int ierr = 0;
    DMSRST(wa.words(), wa.size(), kDatabase, 1, kMsg, 1, ierr);
    if (ierr == 0) use_booking(wa.words());
  }
  raf_reset();
  units_reset();
  return 0;
}
