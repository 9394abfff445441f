// Test fixture of the question-answer dialogue: the terminal is a file read
// on unit 5, the transcript is what unit 6 receives, macro files live in a
// private working directory. Switches: LUNIN 5, LUNOUT 6, LUMAC 40,
// MAXLEV 4, everything else 0 (interactive).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/dialogue_switches.h"
#include "base/macro_commands.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra {

using Lines = std::vector<std::string>;

class DialogueTest : public ::testing::Test {
 protected:
  static constexpr int kMacroUnit = 40;

  void SetUp() override {
    reset_dialogue_switches();
    units_reset();
    set_terminal_check(nullptr);
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(tmp_.dir());
    set(kSwitchTermIn, kUnitStdin);
    set(kSwitchTermOut, kUnitStdout);
    set(kSwitchMacroUnit, kMacroUnit);
    set(kSwitchMaxLevel, 4);
    out_.emplace(kUnitStdout);
    ASSERT_EQ(out_->open_status(), 0);
  }

  void TearDown() override {
    out_.reset();
    units_reset();
    reset_dialogue_switches();
    set_terminal_check(nullptr);
    std::filesystem::current_path(home_);
  }

  static void set(int n, int value) { SET_IPAR(n, value); }

  static void write_file(const std::string& name, const Lines& lines) {
    std::ofstream f(name, std::ios::trunc);
    for (const auto& l : lines) f << l << '\n';
  }

  static Lines read_file(const std::string& name) {
    units_flush_all();
    Lines out;
    std::ifstream f(name);
    for (std::string s; std::getline(f, s);) out.push_back(s);
    return out;
  }

  // What the user types, one line per answer; the end of the list is the
  // end of the terminal input.
  void terminal(const Lines& lines) {
    unit_close(kUnitStdin);  // a new file, not the connection to the old one
    write_file("terminal.input", lines);
    UnitOpen how;
    how.status = kOpenReadOnly;
    ASSERT_EQ(unit_open(kUnitStdin, "terminal.input", how), 0);
  }

  // Before a death test whose child writes to the transcript: the child
  // shares the file descriptor, and after a line written here it appends
  // instead of starting the file anew.
  void prepare_child() {
    unit_write(kUnitStdout, "-- child --");
    units_flush_all();
    transcript();
  }

  // Lines written on the terminal since the last call.
  Lines transcript() {
    Lines all = out_->lines();
    Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen_, all.size())), all.end());
    seen_ = all.size();
    return fresh;
  }

  TempDir tmp_{"dialogue"};
  std::filesystem::path home_;
  std::optional<UnitCapture> out_;
  std::size_t seen_ = 0;
};

}  // namespace tendra
