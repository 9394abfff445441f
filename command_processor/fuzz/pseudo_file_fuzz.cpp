// Fuzz target: arbitrary bytes as a pseudo-file. QDL opens it for storing,
// caches and lists its directory, draws every stored segment on a LOG
// device, stores one more picture, writes the directory back and closes
// it. Every status must be one its routine documents; nothing may crash.
// Seeds: files written by WRIPSF (an empty labelled file, and files of one
// and of three pictures). The files live in a directory private to the
// process.
// Built and run by scripts/fuzz.
// Libraries: command_processor
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/messages.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/pseudo_file.h"
#include "command_processor/qdl_support.h"

namespace tendra {
namespace {

constexpr int kPrint = 71;
constexpr int kFileUnit = 23;
constexpr int kLogDevice = 1001;

std::vector<std::int32_t>& work() {
  static std::vector<std::int32_t> w(4096, 0);
  return w;
}

void expect_status(int status, std::initializer_list<int> allowed) {
  if (std::find(allowed.begin(), allowed.end(), status) == allowed.end()) std::abort();
}

void start_qdl() {
  units_reset();
  cmdproc::clear_stop_functions();
  gkit::KOPEN();
  gkit::set_kit_message_unit(0);
  fuzz::open_print(kPrint);
  int ierr = 0;
  qdl::INIQDL(kPrint, ierr);
  qdl::STAQDL(work());
  cmdproc::clear_stop_functions();
}

// A picture of n segments in the pseudo-buffer, each a line and a text.
void build_picture(int n) {
  qdl::RSTPSB(work());
  int ierr = 0, pic = 0;
  qdl::NEWPIC(pic, "FUZZ PICTURE", kPrint, ierr);
  for (int k = 1; k <= n; ++k) {
    const int id = qdl::NXTSID(ierr);
    gkit::KSGOPN(id);
    gkit::KCOLSL(k);
    gkit::KMOV2(0, 0, 0);
    gkit::KMOV2(static_cast<float>(k), 1, 1);
    gkit::KTEXT("SEGMENT");
    gkit::KMARK(2);
    gkit::KSGCLS();
    const std::array<float, 6> r{0, static_cast<float>(n), 0, 1, 0, 0};
    int position = 0;
    qdl::NEWSEG(id, position, r, r, "Segment", kPrint, ierr);
  }
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const fuzz::PrivateDir& d = fuzz::process_dir("qdlfuzz");
  int n = 0;
  for (const int pictures : {0, 1, 3}) {
    start_qdl();
    const std::string path = d.path("seed" + std::to_string(++n) + ".psf");
    int ierr = 0;
    qdl::LBLPSF(path, kFileUnit, kPrint, ierr);
    qdl::OPNPSF(path, kFileUnit, 1, kPrint, ierr);
    qdl::CLRPFD();
    qdl::CHSPSF(kFileUnit, kPrint, ierr);
    for (int p = 1; p <= pictures; ++p) {
      build_picture(p + 1);
      int ipicf = 0;
      qdl::WRIPSF(work(), ipicf, kFileUnit, kPrint, ierr);
    }
    qdl::ENDQDL(kFileUnit, kPrint, ierr);
    qdl::CLSPSF(kFileUnit, kPrint, ierr);
    fuzz::add_seed(corpus, "pictures" + std::to_string(pictures) + ".psf", path);
  }
  gkit::KOPEN();
  units_reset();
}

bool run_one(const std::uint8_t* data, std::size_t size) {
  const fuzz::PrivateDir& d = fuzz::process_dir("qdlfuzz");
  const std::string path = fuzz::stage_input(d, "input.psf", data, size, kPrint);
  start_qdl();
  int ierr = 0;
  qdl::OPNPSF(path, kFileUnit, 1, kPrint, ierr);
  expect_status(ierr, {0, -12, -14, -15});
  if (ierr != 0) return true;
  qdl::CHSPSF(kFileUnit, kPrint, ierr);
  expect_status(ierr, {0, -19});
  qdl::LSTPSF(0, kFileUnit, kPrint, kPrint, ierr);
  expect_status(ierr, {0, -18});
  qdl::PRIPSF(kPrint);

  // Every segment the directory names, drawn from the file.
  if (gkit::KDVNAM(kLogDevice, "/dev/null") > 0) gkit::KDVON(kLogDevice);
  int status = 0;
  gkit::KSFSEL(kFileUnit, status);
  const qdl::PseudoFileDirectory& dir = qdl::pseudo_file_directory();
  for (const int id : dir.ids) {
    if (id == 0) break;
    gkit::KSGDSP(id);
  }
  gkit::KDVOFF(kLogDevice);

  build_picture(2);
  int ipicf = 0;
  qdl::WRIPSF(work(), ipicf, kFileUnit, kPrint, ierr);
  expect_status(ierr, {0, -56});
  qdl::ENDQDL(kFileUnit, kPrint, ierr);
  expect_status(ierr, {0, -26});
  qdl::CLSPSF(kFileUnit, kPrint, ierr);
  expect_status(ierr, {0, -16});
  return true;
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const bool ok = fuzz::in_private_dir(fuzz::process_dir("qdlfuzz"), [&] { return run_one(data, size); },
                                       [] {
                                         gkit::KOPEN();
                                         units_reset();
                                       });
  if (!ok) std::abort();
  return 0;
}
