// Test helpers of the array database: direct-access files on numbered units
// in a private temporary directory, raw word access to those files, and an
// opened array database in a work array with placed arrays of known words.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/units.h"
#include "database/control_data.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test {

// A direct-access file of 128-word records connected to `unit`, removed at
// the end of the test. The name carries the process id, so parallel test
// processes never share a file.
class DaFile {
 public:
  explicit DaFile(int unit, std::string tag = "db") : unit_(unit) {
    static int serial = 0;
    path_ =
        std::filesystem::temp_directory_path() / ("tendra_db_" + std::to_string(::getpid()) + "_" +
                                                  std::to_string(++serial) + "_" + tag + ".da");
    std::filesystem::remove(path_);
    status_ = open(kOpenUnknown);
  }
  ~DaFile() {
    unit_close(unit_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  DaFile(const DaFile&) = delete;
  DaFile& operator=(const DaFile&) = delete;

  int open(int status) {
    UnitOpen how;
    how.status = status;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    return unit_open(unit_, path_.string(), how);
  }
  void close() { unit_close(unit_); }
  int open_status() const { return status_; }
  int unit() const { return unit_; }
  const std::filesystem::path& path() const { return path_; }

  // The whole file as little-endian words.
  std::vector<std::int32_t> words() const {
    unit_flush(unit_);
    std::ifstream f(path_, std::ios::binary);
    std::vector<std::int32_t> w(std::filesystem::file_size(path_) / 4);
    f.read(reinterpret_cast<char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
    return w;
  }
  // Words of record `rec` (from 1).
  std::vector<std::int32_t> record(int rec) const {
    const std::vector<std::int32_t> all = words();
    const auto first = static_cast<std::size_t>(rec - 1) * kRecordWords;
    if (first + kRecordWords > all.size()) return {};
    return {all.begin() + static_cast<std::ptrdiff_t>(first),
            all.begin() + static_cast<std::ptrdiff_t>(first + kRecordWords)};
  }
  // Replaces the file's contents (the unit is closed and reopened around it).
  void replace(const std::vector<std::int32_t>& w) {
    close();
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
    f.close();
    status_ = open(kOpenOld);
  }
  // Overwrites word k (from 1) of the file.
  void poke(std::size_t k, std::int32_t v) {
    std::vector<std::int32_t> w = words();
    w.at(k - 1) = v;
    replace(w);
  }
  // Cuts the file to `nwords` words.
  void truncate_words(std::size_t nwords) {
    std::vector<std::int32_t> w = words();
    w.resize(nwords);
    replace(w);
  }

 private:
  int unit_;
  int status_ = 0;
  std::filesystem::path path_;
};

// Array numbers 11..NLA of a database opened over `wa` with the signed NLA of
// DMSOPN (negative: zero flag off), secondary storage when `sec`.
inline int open_db(WorkArray& wa, int nla, bool sec, int print) {
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), nla, sec ? 1 : 0, print, ierr);
  return ierr;
}

// Places array n with nel elements of nwpe words and fills word k of it with
// 1000*n + k.
inline void place_filled(WorkArray& wa, int n, int nel, int nwpe) {
  int ierr = 0, pos = 0;
  DEFAL1(wa.words(), n, nel, nwpe, pos, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const int first = dms::mcp(wa.words(), n);
  for (int k = 1; k <= nel * nwpe; ++k) wa.word(first + k - 1) = 1000 * n + k;
}

}  // namespace tendra::test
