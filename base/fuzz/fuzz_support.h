// Helpers that the fuzz targets share: a private directory for the files of
// one fuzzing process, the input written there as a file, direct-access units
// of database records, and the seeds that each target writes with the
// project's own writers into its corpus directory before the corpus is read.
// Header-only, since scripts/fuzz compiles each target from its one source.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/units.h"

namespace tendra::fuzz {

// A directory of this process only, removed with everything in it when the
// process ends normally. It is made in $TENDRA_FUZZ_TMP when that is set (a
// run that ends in a crash leaves it there for its caller to remove), else in
// /dev/shm when that is writable, else in /tmp.
class PrivateDir {
 public:
  explicit PrivateDir(std::string_view tag) {
    const char* given = std::getenv("TENDRA_FUZZ_TMP");
    const char* base = given && *given                      ? given
                       : ::access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                         : "/tmp";
    std::string pattern = std::string(base) + "/tendra_" + std::string(tag) + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    // Absolute, since a target may change its working directory.
    dir_ = std::filesystem::absolute(pattern);
  }
  ~PrivateDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PrivateDir(const PrivateDir&) = delete;
  PrivateDir& operator=(const PrivateDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string path(std::string_view leaf) const { return (dir_ / leaf).string(); }

 private:
  std::filesystem::path dir_;
};

// Runs `run` with the private directory `d` as the working directory, then
// `reset` (the run's own state), and empties the directory for the next
// input; returns what `run` returned.
template <class Run, class Reset>
auto in_private_dir(const PrivateDir& d, Run run, Reset reset) {
  const int home = ::open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || ::chdir(d.dir().c_str()) != 0) std::abort();
  const auto result = run();
  reset();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(d.dir(), ec))
    std::filesystem::remove_all(e.path(), ec);
  if (::fchdir(home) != 0) std::abort();
  ::close(home);
  return result;
}

// True when a target may open `name`: a name in the working directory (no
// "/"), /dev/null, or a file directly inside the private directory `d`.
inline bool confined_name(const PrivateDir& d, std::string_view name) {
  const std::string inside = d.dir().string() + "/";
  return name.find('/') == std::string_view::npos || name == "/dev/null" ||
         (name.starts_with(inside) &&
          name.substr(inside.size()).find('/') == std::string_view::npos &&
          name.find("..") == std::string_view::npos);
}

inline void write_file(const std::string& path, const void* data, std::size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The private directory of this process, made at the first call (a target
// names one tag only).
inline const PrivateDir& process_dir(std::string_view tag) {
  static const PrivateDir d(tag);
  return d;
}

inline std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Connects `unit` to `path` for records of 128 words, as the database
// routines expect their files; returns the I/O status.
inline int open_records(int unit, const std::string& path, int status) {
  UnitOpen how;
  how.status = status;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  return unit_open(unit, path, how);
}

// Connects `unit` to /dev/null for the print lines of the routines under test,
// so that their report paths run without filling a disk.
inline void open_print(int unit) {
  if (!unit_connected(unit)) unit_open(unit, "/dev/null", UnitOpen{});
}

// Writes the input of one run as file `leaf` of `dir` and connects the print
// unit; returns the file's path.
inline std::string stage_input(const PrivateDir& dir, std::string_view leaf,
                               const std::uint8_t* data, std::size_t size, int print_unit) {
  std::string path = dir.path(leaf);
  write_file(path, data, size);
  open_print(print_unit);
  return path;
}

// The corpus directory that libFuzzer reads and writes: its first argument
// that is not a flag, when that is a directory; empty otherwise (a run on
// single files writes no seeds).
inline std::filesystem::path corpus_dir(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (a.empty() || a[0] == '-') continue;
    std::error_code ec;
    if (std::filesystem::is_directory(a, ec)) return std::filesystem::path(a);
    return {};
  }
  return {};
}

// Copies the file at `from` into the corpus directory as seed `name`.
inline void add_seed(const std::filesystem::path& corpus, std::string_view name,
                     const std::string& from) {
  if (corpus.empty()) return;
  std::error_code ec;
  std::filesystem::copy_file(from, corpus / ("seed_" + std::string(name)),
                             std::filesystem::copy_options::overwrite_existing, ec);
}

inline void add_seed_bytes(const std::filesystem::path& corpus, std::string_view name,
                           const void* data, std::size_t size) {
  if (corpus.empty()) return;
  write_file((corpus / ("seed_" + std::string(name))).string(), data, size);
}

}  // namespace tendra::fuzz
