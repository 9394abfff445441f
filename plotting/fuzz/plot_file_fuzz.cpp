// Fuzz target: arbitrary bytes as a plot file on the plot unit, opened for
// reading, its identification texts listed, and every plot's control block
// read, laid out in a work array and its data read into the places laid
// out. A read that reports no failure must leave every word at and after the
// layout's end untouched: a damaged file may not write past the places its
// control block sizes. Seeds: files of plots of all four types written by
// the plot writer.
// Libraries: command_processor plotting
// Built and run by scripts/fuzz.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/install_params.h"
#include "base/units.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"

namespace tendra {
namespace {

constexpr int kPrint = 22;
constexpr int kWork = 20000;
constexpr std::int32_t kUntouched = 0x5A5A5A5A;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("plotfuzz");
}

void store_plot(int type, std::span<const std::pair<int, int>> words, int nvals) {
  int ierr = 0;
  PIINPL(type, kPrint, ierr);
  for (auto [i, v] : words) PLSIPC(i, v, kPrint, ierr);
  PITX01(1, "SEED PLOT", "C", kPrint, ierr);
  PITX03(4, "X = ", 1.5F, " m", "1PE10.3", "", kPrint, ierr);
  PITX02(0, "PLOT ", type, "", "I3", "", kPrint, ierr);
  std::vector<float> v(static_cast<std::size_t>(nvals));
  for (int k = 0; k < nvals; ++k) v[static_cast<std::size_t>(k)] = 0.5F * static_cast<float>(k);
  const std::vector<std::int32_t> n(static_cast<std::size_t>(nvals), 2);
  PISTPL(v, v, v, n, n, n, n, kPrint, ierr);
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  fuzz::open_print(kPrint);
  const std::string path = dir().path("plots.plo");
  std::filesystem::remove(path);
  fuzz::open_records(INSPAR(25), path, kOpenUnknown);
  PIRSET();
  int mode = 1;
  int ierr = 0;
  PIINPF(mode, kPrint, ierr);
  const std::pair<int, int> one[] = {{4, 5}, {5, 2}, {7, 5}};
  const std::pair<int, int> two[] = {{2, 1}, {4, 6}, {6, 2}, {7, 6}, {22, 3}};
  const std::pair<int, int> three[] = {{2, 2}, {3, 3}, {4, 6}, {6, 3}, {7, 6}, {23, -1}};
  const std::pair<int, int> four[] = {{4, 4}, {7, 4}, {10, 4}, {11, 2}, {24, 2}};
  store_plot(1, one, 5);
  store_plot(2, two, 6);
  store_plot(3, three, 6);
  store_plot(4, four, 4);
  unit_close(INSPAR(25));
  PIRSET();
  if (ierr == 0) fuzz::add_seed(corpus, "plots.plo", path);
  units_reset();
}

template <class T>
std::span<T> place(std::vector<T>& v, int at) {
  return at > 0 ? std::span<T>(v).subspan(static_cast<std::size_t>(at - 1)) : std::span<T>();
}

void read_plot(int plot) {
  int ierr = 0;
  std::vector<std::int32_t> ipcom(128);
  PIRIPC(plot, ipcom, kPrint, ierr);
  if (ierr != 0) return;
  int lx = 0, ly = 0, lz = 0, lnp = 0, lsn = 0, lmk = 0, lnum = 0, ltxt = 0;
  int ifree = 1;
  PISEPO(plot, lx, ly, lz, lnp, lsn, lmk, lnum, ltxt, ifree, kWork, kPrint, ierr);
  if (ierr != 0) return;
  // Real and integer places in stores of their own, both of the full size.
  std::vector<float> rwork(kWork, std::bit_cast<float>(kUntouched));
  std::vector<std::int32_t> iwork(kWork, kUntouched);
  PIREPL(plot, place(rwork, lx), place(rwork, ly), place(rwork, lz), place(iwork, lnp),
         place(iwork, lsn), place(iwork, lmk), place(iwork, lnum), place(iwork, ltxt), kPrint,
         ierr);
  for (std::size_t k = static_cast<std::size_t>(ifree - 1); k < kWork; ++k) {
    if (iwork[k] != kUntouched || std::bit_cast<std::int32_t>(rwork[k]) != kUntouched) {
      std::fprintf(stderr, "plot_file_fuzz: plot %d wrote word %zu past its layout (%d words)\n",
                   plot, k + 1, ifree - 1);
      std::abort();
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
  const std::string path = fuzz::stage_input(dir(), "input.plo", data, size, kPrint);
  if (fuzz::open_records(INSPAR(25), path, kOpenReadOnly) == 0) {
    PIRSET();
    int mode = 2;
    int ierr = 0;
    PIINPF(mode, kPrint, ierr);
    std::vector<std::int32_t> ids(800);
    int nplot = 0;
    PIRECO(ids, nplot, kPrint, ierr);
    if (ierr == 0) {
      for (int plot = 0; plot <= nplot + 1; ++plot) read_plot(plot);
    }
    PIRSET();
  }
  units_reset();
  return 0;
}
