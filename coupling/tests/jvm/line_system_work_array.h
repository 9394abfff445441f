// Test helper of the HLA set-up tests: a work array with a small line
// system as the analysis modules lay it out (one line of one segment of
// kind 1, three elements, four nodes, one vessel), with the dynamic input's
// stores and the node records of the co-simulation set-up.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "database/array_views.h"
#include "database/numbered_arrays.h"

namespace tendra::test::jvm {

inline constexpr int kNidats = 25, kNrdats = 41, kNres = 20, kNredat = 12, kNnodis = 12;

// One line of one segment of kind 1 (three elements, four nodes) and one
// vessel, in a work array of WORDS words as the static module lays it out.
class LineSystemWorkArray {
 public:
  explicit LineSystemWorkArray(int print, std::size_t words = 20000) : iwa_(words, 0) {
    int ierr = 0;
    DMSOPN(iwa_, static_cast<int>(iwa_.size()), 400, 0, print, ierr);
    const std::vector<std::array<int, 3>> arrays = {
        {15, 110, 1},         {16, 10, 1},      {17, 6, 1},           {18, 3, 1},
        {26, kNidats, 1},     {27, kNrdats, 1}, {30, 3 * kNredat, 2}, {31, 3, 1},
        {39, 4 * kNnodis, 2}, {40, 12, 2},      {41, 3 * kNres, 2},   {51, 2, 1},
        {86, 27, 2},          {350, 18, 2},     {101, 80, 1},         {102, 50, 1},
        {103, 40, 1},         {104, 40, 1},     {329, 11, 1},         {379, 40, 1},
        {133, 10, 1},         {134, 10, 1},     {226, 18, 2}};
    for (const auto& [n, count, words] : arrays) {
      int iadr = 0;
      DEFAL1(iwa_, n, count, words, iadr, n, ierr);
    }
    EXPECT_EQ(ierr, 0);
    const ArrayViews v(iwa_);
    const std::span<std::int32_t> a15 = v.ints(15);
    a15[0] = 1;        // NSEG
    a15[1] = kNidats;  // NIDATS
    a15[2] = kNrdats;
    a15[5] = kNredat;
    a15[6] = kNnodis;
    a15[11] = kNres;
    a15[14] = 1;  // NTLIN
    a15[52] = 1;  // NVES
    a15[68] = 3;  // NELSTR
    v.ints(16)[0] = 4;
    const std::vector<std::int32_t> nodes = {1, 2, 2, 3, 3, 4};
    std::copy(nodes.begin(), nodes.end(), v.ints(17).begin());
    const std::vector<std::int32_t> first = {1, 3, 5};
    std::copy(first.begin(), first.end(), v.ints(18).begin());
    v.ints(26)[0] = 1;
    v.ints(26)[1] = 1;
    v.ints(26)[2] = 3;
    v.reals(27)[3] = 0.01F;
    v.reals(27)[14] = 250.0F;  // capacity word 15
    v.reals(27)[15] = 0.3F;
    v.reals(27)[16] = -0.2F;
    v.reals(27)[39] = 0.1F;  // radius
    v.reals(27)[40] = 0.12F;
    const std::vector<std::int32_t> segments = {1, 1, 1};
    std::copy(segments.begin(), segments.end(), v.ints(31).begin());
    v.ints(51)[0] = 1;
    v.ints(51)[1] = 3;
    for (int k = 0; k < 12; ++k) v.dbls(40)[static_cast<std::size_t>(k)] = 10.0 * (k / 3) + k % 3;
    for (int e = 0; e < 3; ++e) v.dbls(41)[static_cast<std::size_t>(e * kNres)] = 100.0 * (e + 1);
    for (int k = 0; k < 18; ++k) v.dbls(350)[static_cast<std::size_t>(k)] = 0.5 * (k + 1);
    // The vessel's motion rows of the dynamic module's step: position and
    // angles, velocity, acceleration.
    for (int k = 0; k < 18; ++k) v.dbls(226)[static_cast<std::size_t>(k)] = 2.0 + k;
    // Identity direction cosines; the dynamic input's time step of the
    // irregular time series (group 12), 0.25; node 4, the top, on vessel 1
    // at supernode 2.
    for (int e = 0; e < 3; ++e) {
      for (int k = 0; k < 3; ++k) v.dbls(86)[static_cast<std::size_t>(9 * e + 4 * k)] = 1.0;
    }
    v.ints(104)[11] = 1;
    v.reals(102)[0] = 0.25F;
    v.ints(379)[30] = 2;
    v.ints(379)[31] = 1;
    v.ints(379)[32] = 2;
  }
  std::span<std::int32_t> words() { return iwa_; }

  // The dynamic module's state arrays as its time-domain driver starts them:
  // copies of the static coordinates (138 of 40), transformation matrices
  // (141 of 86), node records (147 of 39) and element results (157 of 41).
  void start_dynamic_state() {
    const ArrayViews v(iwa_);
    for (const auto& [from, to] : {std::pair{40, 138}, {86, 141}, {39, 147}, {41, 157}}) {
      const std::span<double> a = v.dbls(from);
      int iadr = 0, ierr = 0;
      DEFAL1(iwa_, to, static_cast<int>(a.size()), 2, iadr, to, ierr);
      EXPECT_EQ(ierr, 0) << to;
      std::copy(a.begin(), a.end(), v.dbls(to).begin());
    }
  }

 private:
  std::vector<std::int32_t> iwa_;
};

}  // namespace tendra::test::jvm
