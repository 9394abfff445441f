// Fuzz target: arbitrary bytes as an array-database file (model database,
// system file, dump), restored by DMSRST into a work array of another size
// than the writer's, every array fetched from the file (and compared with
// the file's words when the fetch reports no failure), then the listings
// and the queries of the restored control data. Seeds: a database of
// integer, real and double arrays with a name table written by DMSSTO and
// DMSDMP, and the same database dumped by DADUMP.
// Built and run by scripts/fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "database/checkpoint.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"

namespace tendra {
namespace {

constexpr int kDatabase = 21;
constexpr int kPrint = 22;
constexpr int kWriterNla = 40;
// DADUMP stores arrays 11 to 399 and the three highest.
constexpr int kDumpNla = 402;
constexpr int kReaderWords = 30000;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("dbfuzz");
}

// A database as the input module leaves it: named arrays under implicit
// numbering and numbered arrays of one and two words per element.
void fill_database(WorkArray& wa, int nla) {
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), -nla, 1, kPrint, ierr);
  DMSANN(wa.words(), 1, 1, 1);
  const struct {
    const char* name;
    int nel;
    int nwpe;
  } named[] = {{"COORD", 12, 2}, {"elmtop", 9, 1}, {"STIFF", 4, 2}};
  for (const auto& a : named) {
    DMSDFN(wa.words(), a.name, 0, a.nel, a.nwpe, 1);
    DMSPNM(wa.words(), a.name, 1);
  }
  int pos = 0;
  DEFAL1(wa.words(), 30, 7, 1, pos, 2, ierr);
  DEFAL1(wa.words(), 31, 0, 1, pos, 3, ierr);
  DEFAL1(wa.words(), nla, 3, 2, pos, 4, ierr);
  for (int n = 11; n <= nla; ++n) {
    const int first = DMSINF(wa.words(), n, 3);
    const int words = DMSINF(wa.words(), n, 1) * DMSINF(wa.words(), n, 2);
    if (first <= 0) continue;
    for (int k = 0; k < words; ++k) wa.word(first + k) = 1000 * n + k;
  }
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  fuzz::open_print(kPrint);
  {
    const std::string path = dir().path("stored.db");
    WorkArray wa(4000);
    fill_database(wa, kWriterNla);
    fuzz::open_records(kDatabase, path, kOpenUnknown);
    int ierr = 0;
    const int room = (wa.word(2) + 127) / 128;
    DMSFIL(wa.words(), kDatabase, room + 1, 1, ierr);
    DMSASG(wa.words(), kDatabase, 11, -kWriterNla, 0, 0, 0, 1, ierr);
    DMSSTO(wa.words(), 11, -kWriterNla, 0, 0, 0, 1, ierr);
    int rec = 1;
    DMSDMP(wa.words(), kDatabase, rec, 1, ierr);
    unit_close(kDatabase);
    if (ierr == 0) fuzz::add_seed(corpus, "stored.db", path);
  }
  {
    const std::string path = dir().path("dump.db");
    WorkArray wa(8000);
    fill_database(wa, kDumpNla);
    fuzz::open_records(kDatabase, path, kOpenUnknown);
    int ierr = 0;
    DADUMP(wa.words(), kDatabase, 0, 2, kPrint, ierr);
    unit_close(kDatabase);
    if (ierr == 0) fuzz::add_seed(corpus, "dump.db", path);
  }
  units_reset();
}

// An array fetched without a failure holds the words of the file from its
// file address on: anything else is data made up or taken from elsewhere.
void check_fetched(std::span<const std::int32_t> mcm, int n, const std::uint8_t* data,
                   std::size_t size) {
  const std::int64_t words = std::int64_t{DMSINF(mcm, n, 1)} * DMSINF(mcm, n, 2);
  const std::int64_t first = DMSINF(mcm, n, 3);
  const std::int64_t rec = DMSINF(mcm, n, 5);
  if (words <= 0 || first < 1 || rec < 1 || DMSINF(mcm, n, 4) != kDatabase) return;
  const std::uint64_t at = static_cast<std::uint64_t>(rec - 1) * kRecordBytes;
  const bool inside_file = at <= size && static_cast<std::uint64_t>(words) * 4 <= size - at;
  const bool same = inside_file && first + words - 1 <= static_cast<std::int64_t>(mcm.size()) &&
                    std::memcmp(mcm.data() + first - 1, data + at,
                                static_cast<std::size_t>(words) * 4) == 0;
  if (!same) {
    std::fprintf(stderr, "array_database_fuzz: array %d fetched without failure differs from "
                         "its %lld words at record %lld of the file\n",
                 n, static_cast<long long>(words), static_cast<long long>(rec));
    std::abort();
  }
}

void use_restored(WorkArray& wa, const std::uint8_t* data, std::size_t size) {
  const std::span<std::int32_t> mcm = wa.words();
  const int nla = DMSHDR(mcm, 1);
  int ierr = 0;
  DMSFET(mcm, 11, -nla, 0, 0, 0, 5, ierr);
  // A failed fetch ends the list: the arrays after it are fetched one by one.
  for (int n = 11; n <= nla; ++n) {
    int e = 0;
    DMSFET(mcm, n, 0, 0, 0, 0, 6, e);
    if (e == 0) check_fetched(mcm, n, data, size);
    std::string name;
    int nchar = 0;
    DMSGNM(mcm, n, 7, name, nchar);
    if (nchar > 0) {
      DMSNUM(mcm, name.substr(0, static_cast<std::size_t>(nchar)), 8);
      DMSINM(mcm, name.substr(0, static_cast<std::size_t>(nchar)), 1);
    }
    for (int item = 1; item <= 5; ++item) DMSINF(mcm, n, item);
    int iadr = 0;
    DMSADR(mcm, n, iadr, 9, e);
  }
  for (int item = 1; item <= 9; ++item) DMSHDR(mcm, item);
  DMSMOD(mcm);
  DMSLST(mcm, 10);
  int nfirst = 1;
  int nlast = nla;
  DMSCKP("FUZZ", mcm, 11, nfirst, nlast);
  std::vector<std::int32_t> iadr(static_cast<std::size_t>(std::max(nla, 6)), 0);
  CORADA(mcm, iadr, nla, kPrint, ierr);
  // A new array placed in the restored working space.
  int pos = 0;
  ierr = 0;
  DEFAL1(mcm, nla, 5, 1, pos, 12, ierr);
  DMSSTA(mcm);
  DMSFRE(mcm);
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string path = fuzz::stage_input(dir(), "input.db", data, size, kPrint);
  if (fuzz::open_records(kDatabase, path, kOpenReadOnly) == 0) {
    WorkArray wa(kReaderWords);
    int ierr = 0;
    DMSRST(wa.words(), wa.size(), kDatabase, 1, kPrint, 1, ierr);
    if (ierr == 0) use_restored(wa, data, size);
  }
  units_reset();
  return 0;
}
