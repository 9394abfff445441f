// Test fixture of the data-group readers: an array database opened over a
// work array whose storage beyond the control data holds leftover words (as
// storage that earlier arrays used would), the reader's cards fed through
// the card reader with the identifier card current, and the print unit of
// the installation captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/card_input.h"
#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "input_module/cross_section_components.h"
#include "input_module/line_groups.h"
#include "input_module/riser_groups.h"
#include "input_module/topology_groups.h"

namespace tendra::test {

class GroupReaderTest : public ::testing::Test {
 protected:
  // The installation's print unit: the array database reports there too.
  static inline const int kUnit = INSPAR(2);
  static constexpr int kNla = 3000;
  static constexpr std::int32_t kLeftover = 0x5A5A5A5A;

  void SetUp() override {
    ASSERT_EQ(out_.open_status(), 0);
    WorkArrayReset();
    riser_groups_reset();
    topology_groups_reset();
    line_groups_reset();
    cross_section_groups_reset();
  }

  // A fresh array database: no array defined, storage full of leftovers.
  void WorkArrayReset() {
    std::fill(wa_.words().begin(), wa_.words().end(), kLeftover);
    int ierr = 0;
    // A negative NLA clears only the control data: the rest keeps its words.
    DMSOPN(wa_.words(), wa_.size(), -kNla, 1, kUnit, ierr);
    ASSERT_EQ(ierr, 0);
  }

  // Feeds the cards; the first (the identifier card) becomes current.
  void cards(std::string_view text) {
    mark_ = out_.lines().size();
    input_.reset();  // its unit is the one the next input takes
    input_ = std::make_unique<CardInput>(text, kUnit);
    NXTCRD();
  }

  std::span<std::int32_t> iwa() { return wa_.words(); }

  bool defined(int n) { return DMSINF(iwa(), n, 3) > 0; }
  int count(int n) { return DMSINF(iwa(), n, 1); }

  std::vector<std::int32_t> ints(int n) {
    const int p = DMSINF(iwa(), n, 3);
    if (p <= 0) return {};
    return {iwa().begin() + (p - 1), iwa().begin() + (p - 1) + count(n)};
  }
  std::vector<float> reals(int n) {
    const int p = DMSINF(iwa(), n, 3);
    std::vector<float> v;
    for (int k = 0; p > 0 && k < count(n); ++k) v.push_back(wa_.real(p + k));
    return v;
  }

  // The first columns of the current card, up to its last non-blank.
  static std::string current_card() {
    std::string s;
    for (int c = 1; c <= 80; ++c) {
      std::int32_t w = 0;
      FRDGET(c + 6, w);
      s.push_back(CRDCHR(w));
    }
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  // The lines printed since the last cards were fed.
  std::vector<std::string> lines() const {
    std::vector<std::string> all = out_.lines();
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())));
    return all;
  }

  // Index of the first printed line equal to `line` after its trailing
  // blanks are cut; -1 when there is none.
  int find_line(std::string_view line) const {
    const std::vector<std::string> all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
      std::string s = all[i];
      s.erase(s.find_last_not_of(' ') + 1);
      if (s == line) return static_cast<int>(i);
    }
    return -1;
  }
  // True when some printed line contains `text`.
  bool printed(std::string_view text) const {
    for (const std::string& s : lines()) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Number of printed lines that contain `text`.
  int times_printed(std::string_view text) const {
    int n = 0;
    for (const std::string& s : lines()) n += s.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  UnitCapture out_{INSPAR(2)};
  WorkArray wa_{400000};
  std::unique_ptr<CardInput> input_;
  std::size_t mark_ = 0;
};

}  // namespace tendra::test
