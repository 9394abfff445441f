// Test helper: a private directory for the files of one test, unique to the
// process and the object, made at construction (its path canonical, so that
// full names the system reports compare equal) and removed with everything
// in it at destruction. As a fixture member it outlives TearDown, so units
// closed there are closed before their files go.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tendra {

class TempDir {
 public:
  explicit TempDir(std::string_view tag) {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("tendra_" + std::string(tag) + "_" + std::to_string(::getpid()) + "_" +
            std::to_string(++serial));
    std::filesystem::create_directories(dir_);
    dir_ = std::filesystem::canonical(dir_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // Full name of `leaf` in the directory.
  std::string path(std::string_view leaf) const { return (dir_ / leaf).string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace tendra
