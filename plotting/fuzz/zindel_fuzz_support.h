// What the ZINDEL fuzz targets share: the whole program (MAIN_ZINDEL) run in
// a directory private to the process, its standard input a file there and
// its terminal output discarded, on the command definitions compiled once
// from etc/zindel.vokasrc and a copy of the graphics kit's device file,
// both in a directory of their own. Every file open of the run goes through
// unit_open, which the target wraps: a name outside the two directories is
// refused (EACCES, as for a file without permission), so that the commands
// reach no other file. Sequential reads are counted, and past a budget the
// run is ended. The stop of the command processor throws: a confirmed
// ABORT ends the input; any other stop is a failure. A plot file of the
// four plot types, written by the plot writer, serves both targets.
// Header-only, as scripts/fuzz compiles each target from its one source.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/install_params.h"
#include "base/units.h"
#include "command_processor/messages.h"
#include "command_processor/vokac/source_compiler.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"
#include "plotting/zindel_commands.h"

namespace tendra::zindel_fuzz {

constexpr int kReadBudget = 20000;
constexpr int kPlotUnit = 14;

struct ProcessorStop {
  int code;
};
struct ReadBudgetSpent {};

inline int& reads() {
  static int n = 0;
  return n;
}

inline const fuzz::PrivateDir& run_dir() {
  static const fuzz::PrivateDir d("zindelfuzz");
  return d;
}

inline const fuzz::PrivateDir& definitions_dir() {
  static const fuzz::PrivateDir d("zindelfuzzdef");
  return d;
}

// Whether the run may open `name`: a file of either directory.
inline bool allowed_name(std::string_view name) {
  return fuzz::confined_name(run_dir(), name) || fuzz::confined_name(definitions_dir(), name);
}

// One plot of type `type` with `points` points a set on the open plot file.
inline void store_plot(int type, int sets, int points, int print, int& ierr) {
  PIINPL(type, print, ierr);
  const int n = sets * points;
  PLSIPC(2, sets > 1 ? 1 : 0, print, ierr);
  PLSIPC(3, sets, print, ierr);
  PLSIPC(4, n, print, ierr);
  PLSIPC(6, sets, print, ierr);
  PLSIPC(7, n, print, ierr);
  PLSIPC(12, sets, print, ierr);
  PLSIPC(13, n, print, ierr);
  if (type == 4) PLSIPC(10, points, print, ierr);
  PLSIPC(22, 2, print, ierr);
  PITX01(0, "SEED PLOT " + std::to_string(type), "", print, ierr);
  PITX01(1, "PLOT OF TYPE " + std::to_string(type), "", print, ierr);
  PITX01(29, "x (m)", "", print, ierr);
  PITX01(30, "y (kN)", "", print, ierr);
  std::vector<float> x, y, z;
  for (int s = 0; s < sets; ++s)
    for (int i = 0; i < points; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(points - 1);
      x.push_back(10.0F * t);
      y.push_back(static_cast<float>(s + 1) * 100.0F * t * t);
      z.push_back(5.0F * t);
    }
  PISTPL(x, y, type == 4 ? std::span<const float>(z) : std::span<const float>{}, {}, {}, {}, {},
         print, ierr);
}

// A plot file at `path` with one plot of each type 1-4; false when the
// writer refused it.
inline bool write_plot_file(const std::string& path) {
  fuzz::open_print(22);
  std::filesystem::remove(path);
  if (fuzz::open_records(kPlotUnit, path, kOpenUnknown) != 0) return false;
  PIRSET();
  int mode = 3;
  int ierr = 0;
  PIINPF(mode, 22, ierr);
  for (int type = 1; type <= 4 && ierr == 0; ++type)
    store_plot(type, type == 4 ? 1 : type, 11, 22, ierr);
  unit_close(kPlotUnit);
  PIRSET();
  units_reset();
  return ierr == 0;
}

// The command definitions and the device file, made once; the environment
// names them, and no logo or installation folder.
inline void prepare_program() {
  const fuzz::PrivateDir& d = definitions_dir();
  const int home = ::open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || ::chdir(d.dir().c_str()) != 0) std::abort();
  std::error_code ec;
  std::filesystem::copy_file(std::string(TENDRA_SOURCE_DIR) + "/etc/zindel.vokasrc",
                             "zindel.vokasrc", std::filesystem::copy_options::overwrite_existing,
                             ec);
  std::filesystem::copy_file(std::string(TENDRA_SOURCE_DIR) + "/etc/gpgs_devices", "gpgs_devices",
                             std::filesystem::copy_options::overwrite_existing, ec);
  std::string messages;
  if (ec || cmdproc::compile_definition_source("zindel.vokasrc", "zindel.voka", messages) != 0) {
    std::fprintf(stderr, "zindel fuzz: the command definitions are refused\n%s", messages.c_str());
    std::abort();
  }
  units_reset();
  if (::fchdir(home) != 0) std::abort();
  ::close(home);
  ::setenv("TENDRA_PLO_VOKA", d.path("zindel.voka").c_str(), 1);
  ::setenv("GPGS_DEVICES", d.path("gpgs_devices").c_str(), 1);
  ::setenv("TENDRA_PLO_LOGO", d.path("logo.dat").c_str(), 1);
  ::unsetenv("TENDRA_HOME");
}

inline void throw_stop(int code) {
  throw ProcessorStop{code};
}

// ZINDEL on the script `terminal` of the working directory. False for a
// stop that the program had no reason to make.
inline bool run_program(const std::string& terminal) {
  units_reset();
  unit_close(kUnitStdin);
  unit_close(kUnitStdout);
  UnitOpen read_only;
  read_only.status = kOpenReadOnly;
  unit_open(kUnitStdin, terminal, read_only);
  unit_open(kUnitStdout, "/dev/null", UnitOpen{});
  cmdproc::clear_stop_functions();
  cmdproc::register_stop_function(throw_stop);
  reads() = 0;
  try {
    zindel::MAIN_ZINDEL();
  } catch (const ProcessorStop& stop) {
    if (stop.code != cmdproc::kExitAbort) {
      std::fprintf(stderr, "zindel fuzz: stop with exit code %d\n", stop.code);
      return false;
    }
  } catch (const ReadBudgetSpent&) {
  }
  return true;
}

// Runs `f` in the run directory, which is emptied after it.
template <class F>
auto in_run_dir(F f) {
  return fuzz::in_private_dir(run_dir(), f, [] {
    cmdproc::clear_stop_functions();
    zindel::reset_picture_commands();
    PIRSET();
    units_reset();
  });
}

}  // namespace tendra::zindel_fuzz

// The wrappers and the real routines are named by their mangled names: a
// changed signature leaves a __real_ name undefined and the link fails.
extern "C" int __real__ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    int unit, std::string& line);

extern "C" int
__wrap__ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    int unit, std::string& line) {
  if (++tendra::zindel_fuzz::reads() > tendra::zindel_fuzz::kReadBudget)
    throw tendra::zindel_fuzz::ReadBudgetSpent{};
  return __real__ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(unit,
                                                                                            line);
}

extern "C" int
__real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
    int unit, std::string_view name, const tendra::UnitOpen& how);

extern "C" int
__wrap__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
    int unit, std::string_view name, const tendra::UnitOpen& how) {
  if (!tendra::zindel_fuzz::allowed_name(name)) return EACCES;
  return __real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
      unit, name, how);
}
