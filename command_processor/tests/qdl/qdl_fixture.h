// Test helper of the QDL tests: a started graphics kit and QDL with a work
// area, a captured print unit and a private directory, all back to their
// start at the end of each test; and the reading of a LOG device's display
// list.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/messages.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/pseudo_file.h"
#include "command_processor/qdl_devices.h"
#include "command_processor/qdl_support.h"

namespace tendra::test::qdl_fixture {

inline constexpr int kPrint = 71;

class QdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    card_reader_reset();
    cmdproc::clear_stop_functions();
    gkit::KOPEN();
    gkit::set_kit_message_unit(0);
    qdl::reset_device_records();
    print_ = std::make_unique<UnitCapture>(kPrint);
    int ierr = 0;
    qdl::INIQDL(kPrint, ierr);
    qdl::STAQDL(work_);
    print_.reset();
    print_ = std::make_unique<UnitCapture>(kPrint);
  }
  void TearDown() override {
    cmdproc::clear_stop_functions();
    gkit::KOPEN();
    print_.reset();
    units_reset();
    card_reader_reset();
  }

  std::vector<std::string> printed() const { return print_->lines(); }
  void forget_printed() {
    print_.reset();
    print_ = std::make_unique<UnitCapture>(kPrint);
  }

  // Opens a LOG device writing to `leaf` of the private directory; selected.
  int open_log(const std::string& leaf, int idev = 1001) {
    const int unit = gkit::KDVNAM(idev, dir_.path(leaf));
    EXPECT_GT(unit, 0);
    gkit::KDVON(idev);
    return idev;
  }

  // The primitive and frame lines of a finished LOG file.
  std::vector<std::string> log_lines(const std::string& leaf) const {
    std::vector<std::string> out;
    std::ifstream f(dir_.path(leaf));
    for (std::string s; std::getline(f, s);)
      if (s.starts_with("LINE") || s.starts_with("TEXT") || s.starts_with("MARK") ||
          s.starts_with("FRAME"))
        out.push_back(s);
    return out;
  }

  TempDir dir_{"qdl"};
  std::vector<std::int32_t> work_ = std::vector<std::int32_t>(4096, 0);
  std::unique_ptr<UnitCapture> print_;
};

}  // namespace tendra::test::qdl_fixture
