// Fuzz target: arbitrary bytes as the integer image of the identifier tables
// (namespaces), rebuilt by NSPRST; every identifier and integer of the
// rebuilt store is then read and looked up, the store listed, grown and
// cut. A store that was rebuilt must give an image that rebuilds to the same
// image again: a difference ends the run as a failure.
// Seeds: images written by NSPIMG of stores built with NSPALC, NSPADD and
// NSPPTI.
// Built and run by scripts/fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "database/namespaces.h"

namespace tendra {
namespace {

constexpr int kList = 22;
// Identifiers and integers looked at per namespace at most: a bound of the
// target's own time.
constexpr int kLookups = 256;

std::vector<std::int32_t> image_of_store() {
  int length = 0;
  int ierr = 0;
  NSPSIZ(length, ierr);
  if (ierr != 0 || length < 0) return {};
  std::vector<std::int32_t> image(static_cast<std::size_t>(length), 0);
  NSPIMG(image, ierr);
  if (ierr != 0) return {};
  return image;
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  int ierr = 0;
  int index = 0;
  NSPFRE();
  NSPINI(5, ierr);
  NSPALC(1, 4, 2, 3, ierr);  // grows past its capacity below
  for (const char* id : {"RISER-1", "ANCHOR", "buoy 12", "CLUMP-WEIGHT", "X"}) {
    NSPADD(id, index, 1, ierr);
    NSPPTI(100 + index, 1, index, 1, ierr);
    NSPPTI(-index, 3, index, 1, ierr);
  }
  NSPALC(3, 2, 1, 0, ierr);
  NSPADD("NODE", index, 3, ierr);
  NSPALC(4, 1, 3, 1, ierr);  // allocated and left empty
  const std::vector<std::int32_t> full = image_of_store();
  fuzz::add_seed_bytes(corpus, "tables.img", full.data(), 4 * full.size());
  NSPFRE();
  NSPINI(1, ierr);
  NSPALC(1, 1, 1, 1, ierr);
  NSPADD("ONE", index, 1, ierr);
  const std::vector<std::int32_t> small = image_of_store();
  fuzz::add_seed_bytes(corpus, "one.img", small.data(), 4 * small.size());
  NSPFRE();
}

void look_up(int nmax) {
  for (int k = 0; k <= nmax + 1; ++k) {
    const int nid = NSPNID(k);
    for (int i = 0; i <= std::min(nid, kLookups) + 1; ++i) {
      int ierr = 0;
      std::string text(40, ' ');
      NSPGET(i, text, k, ierr);
      if (NSPVLD(i, k)) {
        NSPFND(text, k);
        NSPHAS(text.substr(0, 5), k);
      }
      for (int j = 0; j <= 4; ++j) {
        std::int32_t value = 0;
        ierr = 0;
        NSPGTI(value, j, i, k, ierr);
      }
    }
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
  std::vector<std::int32_t> image(size / 4);
  if (!image.empty()) std::memcpy(image.data(), data, 4 * image.size());
  NSPFRE();
  int ierr = 0;
  NSPRST(image, ierr);
  if (ierr == 0) {
    const std::vector<std::int32_t> first = image_of_store();
    NSPFRE();
    NSPRST(first, ierr);
    const std::vector<std::int32_t> second = image_of_store();
    if (ierr != 0 || first != second) {
      std::fprintf(stderr, "identifier_table_fuzz: the image of a rebuilt store does not rebuild "
                           "to itself (status %d)\n", ierr);
      std::abort();
    }
    const int nmax = image.size() >= 2 ? image[1] : 0;
    look_up(std::min(nmax, 1000));
    fuzz::open_print(kList);
    NSPLST(kList, ierr);
    int index = 0;
    for (int k = 1; k <= 3; ++k) {
      ierr = 0;
      NSPADD("ADDED-" + std::to_string(k), index, k, ierr);
      if (ierr == 0) NSPPTI(7, 1, index, k, ierr);
    }
    ierr = 0;
    NSPDEL(1, ierr);
    image_of_store();
  }
  NSPFRE();
  units_reset();
  return 0;
}
