// Test helper: connects a unit to a temporary file for the lifetime of the
// object and hands back the lines written to it, so print layouts can be
// compared line by line.
//
//   UnitCapture out(77);
//   ERRRTN("FILOPN", 10, 77, ierr);
//   EXPECT_EQ(out.lines(), (std::vector<std::string>{"", "   *** ...", ...}));
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/units.h"

namespace tendra {

class UnitCapture {
 public:
  explicit UnitCapture(int unit) : unit_(unit) {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("tendra_capture_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) +
             "_u" + std::to_string(unit) + ".txt");
    UnitOpen how;
    how.status = kOpenUnknown;
    status_ = unit_open(unit_, path_.string(), how);
  }
  ~UnitCapture() {
    unit_close(unit_, kCloseDelete);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  UnitCapture(const UnitCapture&) = delete;
  UnitCapture& operator=(const UnitCapture&) = delete;

  // I/O status of the open; 0 when the unit is ready.
  int open_status() const { return status_; }
  int unit() const { return unit_; }

  // Every line written so far, without line ends.
  std::vector<std::string> lines() const {
    unit_flush(unit_);
    std::vector<std::string> out;
    std::ifstream f(path_);
    for (std::string s; std::getline(f, s);) out.push_back(s);
    return out;
  }

 private:
  int unit_;
  int status_ = 0;
  std::filesystem::path path_;
};

}  // namespace tendra
