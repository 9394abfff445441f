// Test helper of the picture-drawing tests: an opened graphics kit with a
// LOG device selected, whose window and viewport are both the unit square so
// that page units equal window units; a captured message unit; and the
// reading of the device's display list. Everything is back at its start
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "plotting/curves.h"

namespace tendra::test::chart_log_fixture {

inline constexpr int kMessages = 71;
inline constexpr int kLogDevice = 1001;

class ChartLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    gkit::KOPEN();
    gkit::set_kit_message_unit(0);
    gkit::KSTART(work_);
    messages_ = std::make_unique<UnitCapture>(kMessages);
    ASSERT_GT(gkit::KDVNAM(kLogDevice, dir_.path("picture.log")), 0);
    gkit::KDVON(kLogDevice);
  }
  void TearDown() override {
    zindel::reset_pause_function();
    gkit::KOPEN();
    messages_.reset();
    units_reset();
  }

  std::vector<std::string> messages() const { return messages_->lines(); }

  // Closes the device and returns its primitive lines, with the frame
  // lines when `frames` (closing the device ends a frame of its own).
  std::vector<std::string> display_list(bool frames = false) {
    gkit::KDVOFF(kLogDevice);
    std::vector<std::string> out;
    std::ifstream f(dir_.path("picture.log"));
    for (std::string s; std::getline(f, s);)
      if (s.starts_with("LINE") || s.starts_with("TEXT") || s.starts_with("MARK") ||
          (frames && s.starts_with("FRAME")))
        out.push_back(s);
    return out;
  }

  // Opens the device again on an emptied display list.
  void reopen_device() {
    ASSERT_GT(gkit::KDVNAM(kLogDevice, dir_.path("picture.log")), 0);
    gkit::KDVON(kLogDevice);
  }

  TempDir dir_{"zindel_chart"};
  std::vector<std::int32_t> work_ = std::vector<std::int32_t>(4096, 0);
  std::unique_ptr<UnitCapture> messages_;
};

// The lines of a display list that begin with `kind` ("LINE", "TEXT", ...).
inline std::vector<std::string> lines_of(const std::vector<std::string>& list,
                                         const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& s : list)
    if (s.starts_with(kind)) out.push_back(s);
  return out;
}

// "x y 'text'" of each TEXT line: where a number or letter stands.
inline std::vector<std::string> text_places(const std::vector<std::string>& list) {
  std::vector<std::string> out;
  for (const auto& s : lines_of(list, "TEXT ")) {
    const auto height = s.find(" HEIGHT");
    const auto quote = s.find('\'');
    out.push_back(s.substr(5, height - 5) + " " + s.substr(quote));
  }
  return out;
}

// "x y TYPE t" of each MARK line.
inline std::vector<std::string> mark_places(const std::vector<std::string>& list) {
  std::vector<std::string> out;
  for (const auto& s : lines_of(list, "MARK ")) out.push_back(s.substr(5, s.find(" SIZE") - 5));
  return out;
}

}  // namespace tendra::test::chart_log_fixture
