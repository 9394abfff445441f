// Helpers of the LOSTEG fuzz targets: the bundled example's model database,
// written by KAVRIN in the target's own process when it starts, the example's
// basis run (its dump and static results file) written by LOSTEG there too,
// and the static input read as LOSTEG reads it, with its files opened from
// names on standard input and the model database restored first.
// Header-only, since scripts/fuzz compiles each target from its one source.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/fuzz/fuzz_support.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/module_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "input_module/kavrin.h"
#include "input_module/kavrin_tables.h"
#include "static_module/losteg.h"
#include "static_module/static_input.h"

namespace tendra::fuzz {

// The run's fatal stop (stop_run, as the card reader makes it at an end of
// input inside a data group) throws inside these targets: a stop in the
// real program ends the process with its code, which ends a fuzzing process
// too. Each target wraps stop_run to throw this.
struct FatalStop {
  int code;
};

// File `leaf` of the source tree.
inline std::string source_file(std::string_view leaf) {
  return std::string(TENDRA_SOURCE_DIR) + "/" + std::string(leaf);
}

inline std::string file_text(const std::string& path) {
  const std::vector<std::uint8_t> b = read_file(path);
  return {b.begin(), b.end()};
}

// `text` with its first `from` replaced by `to` (unchanged when absent).
inline std::string with_replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The example's static input as a restart of its own run STAT01.
inline std::string example_restart_statics() {
  const std::string s = with_replaced(file_text(source_file("examples/catenary_riser_static.inp")),
                                      "  1       CATRIS  1", "  2       CATRIS  1");
  return with_replaced(s, "RUN IDENTIFICATION\n' idres\n  STAT01\n",
                       "  STAT01\nRUN IDENTIFICATION\n' idres\n  STAT02\n");
}

// Runs `body` with standard input reading `names`, one a line, and a fresh
// unit table before and after; terminal output goes nowhere. Returns what
// `body` returns.
template <class Body>
int with_names(const PrivateDir& dir, const std::vector<std::string>& names, Body body) {
  std::string text;
  for (const std::string& n : names) text += n + "\n";
  const std::string list = dir.path("names.txt");
  write_file(list, text.data(), text.size());
  const int saved_in = ::dup(0);
  const int saved_out = ::dup(1);
  const int in = ::open(list.c_str(), O_RDONLY);
  const int null = ::open("/dev/null", O_WRONLY);
  if (saved_in < 0 || saved_out < 0 || in < 0 || null < 0) std::abort();
  ::dup2(in, 0);
  ::dup2(null, 1);
  ::close(in);
  ::close(null);
  units_reset();
  const int result = body();
  units_reset();
  ::dup2(saved_in, 0);
  ::dup2(saved_out, 1);
  ::close(saved_in);
  ::close(saved_out);
  return result;
}

// The files of the example, made once per process in `dir`: model.db
// (KAVRIN on the example's model), and the basis run of the example's static
// input on it, whose dump (basis_dump.db) and static results file
// (basis_sta.ffi) a restart reads. Aborts when a program fails: a target
// without its model tests nothing.
inline void make_example_files(const PrivateDir& dir) {
  const int kavrin = with_names(
      dir,
      {source_file("examples/catenary_riser.inp"), dir.path("kavrin.prt"), dir.path("model.db")},
      [] {
        WorkArray iwa(kKavrinWorkWords);
        return KAVRIN(iwa.words());
      });
  if (kavrin != 0) std::abort();
  const int losteg =
      with_names(dir,
                 {source_file("examples/catenary_riser_static.inp"), dir.path("basis.prt"),
                  dir.path("model.db"), dir.path("basis_sys.db"), dir.path("basis_dump.db"),
                  dir.path("basis_sta.ffi")},
                 [] {
                   const LostegSizes sizes = losteg_sizes(std::nullopt, std::nullopt);
                   WorkArray iwa(static_cast<int>(sizes.words));
                   std::vector<std::int32_t> mpfsta(2 * static_cast<std::size_t>(sizes.maxsta), 0);
                   int status = 0;
                   LOSTEG(iwa.words(), iwa.size(), sizes.work_message, mpfsta, sizes.maxsta,
                          sizes.results_message, kLostegDefaultMaxsta, status);
                   return status;
                 });
  if (losteg != 0) std::abort();
}

// The words of a database file (word k at index k - 1) that a change
// should hit: the header, the control words of every defined array, the
// words of the arrays on file, and of the two highest arrays (the name
// table) only the first `name_words`. Returns their indices.
inline std::vector<std::uint32_t> database_words_that_matter(const std::vector<std::int32_t>& file,
                                                             std::int64_t name_words) {
  std::vector<std::uint32_t> chosen;
  const auto at = [&](std::int64_t k) {  // word k, from 1
    return k >= 1 && static_cast<std::size_t>(k) <= file.size()
               ? file[static_cast<std::size_t>(k - 1)]
               : 0;
  };
  const auto take = [&](std::int64_t k) {
    if (k >= 1 && static_cast<std::size_t>(k) <= file.size()) {
      chosen.push_back(static_cast<std::uint32_t>(k - 1));
    }
  };
  for (int k = 1; k <= 10; ++k) take(k);
  const std::int64_t nla = at(6);
  for (std::int64_t n = 11; n <= nla; ++n) {
    if (at(n) <= 0) continue;
    for (int c = 0; c < 5; ++c) take(c * nla + n);
    const std::int64_t words = static_cast<std::int64_t>(at(n)) * at(nla + n);
    const std::int64_t first = (static_cast<std::int64_t>(at(4 * nla + n)) - 1) * kRecordWords + 1;
    const std::int64_t count = n >= nla - 1 ? std::min<std::int64_t>(words, name_words) : words;
    for (std::int64_t k = 0; k < count; ++k) take(first + k);
  }
  return chosen;
}

// LOSTEG up to the end of its input: the files opened from their names (the
// model database given, the dump and static results file copies of the
// given ones, so that no run changes what the next one reads), the model
// database restored into `wa`, then the static input read. Returns INPSTA's
// status (1 when the files or the model database failed).
inline int read_static_input(const PrivateDir& dir, WorkArray& wa, const std::string& input,
                             const std::string& model, const std::string& dump,
                             const std::string& results) {
  const auto copy = [&](const std::string& from, std::string_view leaf) {
    std::error_code ec;
    std::filesystem::copy_file(from, dir.path(leaf),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return dir.path(leaf);
  };
  const std::vector<std::string> names = {input,
                                          dir.path("job.prt"),
                                          model,
                                          dir.path("job_sys.db"),
                                          copy(dump, "job_dump.db"),
                                          copy(results, "job_sta.ffi")};
  return with_names(dir, names, [&] {
    std::array<std::string, kModuleFileSlots> files;
    std::array<std::int32_t, kModuleFileSlots> opened{};
    int lpri = INSPAR(2);
    int ierr = 0;
    FILOPN("LOSTEG", files, opened, lpri, ierr);
    if (ierr != 0) return 1;
    FRDINI();
    FRDSET(3, INSPAR(1));
    FRDSET(4, lpri);
    DMSRST(wa.words(), wa.size(), INSPAR(21), INSPAR(3), lpri, 10, ierr);
    if (ierr != 0) return 1;
    std::array<std::int32_t, 10> key{};
    key[1] = kLostegDefaultMaxsta;
    key[3] = 10;
    key[4] = 10;
    std::array<std::string, 10> ids;
    ids.fill(std::string(6, ' '));
    static std::vector<std::int32_t> mpfsta;
    mpfsta.assign(2 * static_cast<std::size_t>(kLostegDefaultMaxsta), 0);
    std::array<std::string, 3> titles;
    StaticRunControls controls;
    try {
      INPSTA(wa.words(), files, key, ids, mpfsta, titles, controls, "12:00:00", "26-12-17", 18, 17,
             600, lpri, ierr);
    } catch (const FatalStop& stop) {
      return stop.code;
    }
    return ierr;
  });
}

}  // namespace tendra::fuzz
