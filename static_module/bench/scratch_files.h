// Scratch files of the static analysis benchmarks: a direct-access database
// file on a unit, in the temporary directory for the object's lifetime.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/units.h"

namespace tendra::bench {

class ScratchDirectFile {
 public:
  explicit ScratchDirectFile(int unit) : unit_(unit) {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("tendra_bench_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + "_u" +
             std::to_string(unit) + ".da");
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    UnitOpen how;
    how.status = kOpenUnknown;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    status_ = unit_open(unit_, path_.string(), how);
  }
  ~ScratchDirectFile() {
    unit_close(unit_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  ScratchDirectFile(const ScratchDirectFile&) = delete;
  ScratchDirectFile& operator=(const ScratchDirectFile&) = delete;

  bool ready() const { return status_ == 0; }

 private:
  int unit_;
  int status_ = 0;
  std::filesystem::path path_;
};

}  // namespace tendra::bench
