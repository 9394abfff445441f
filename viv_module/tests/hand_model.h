// A model built by hand in an array database, in the layout of the static
// module's system file: lines of segments of consecutive elements between
// consecutive nodes, the arrays that the VIV module's model preparation
// reads, and nothing else.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/install_params.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test::hand_model {

inline constexpr int kNidats = 27;
inline constexpr int kNrdats = 41;
inline constexpr int kNredat = 13;

struct HandModel {
  explicit HandModel(int words = 200000) : wa(words) {
    int ierr = 0;
    DMSOPN(wa.words(), words, 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }

  template <class T>
  void define(int n, const std::vector<T>& v) {
    int ierr = 0, pos = 0;
    const int w = sizeof(T) == 8 ? 2 : 1;
    DEFAL1(wa.words(), n, static_cast<int>(v.size()), w, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << n;
    std::span<std::int32_t> words = ArrayViews(wa.words()).ints(n);
    std::memcpy(words.data(), v.data(), v.size() * sizeof(T));
  }

  std::span<std::int32_t> ints(int n) { return ArrayViews(wa.words()).ints(n); }
  std::span<float> reals(int n) { return ArrayViews(wa.words()).reals(n); }
  std::span<double> dbls(int n) { return ArrayViews(wa.words()).dbls(n); }

  // Lines of segments: segments[l] the element counts of line l's
  // segments, block[s] the cross-section words of segment s (all 12 when
  // empty). Element e runs from node e to node e + 1 of a vertical line
  // from z = -(elements) to 0; line l + 1 starts at the last node of line
  // l. MRLINE lists every segment; NSEGP of the input is the caller's.
  void build(const std::vector<std::vector<int>>& segments, std::vector<int> block = {}) {
    std::vector<int> nel;
    std::vector<std::int32_t> linfem;
    int e = 0;
    for (const auto& line : segments) {
      linfem.push_back(e + 1);
      for (const int n : line) {
        nel.push_back(n);
        e += n;
      }
      linfem.push_back(e);
    }
    NSEG = static_cast<int>(nel.size());
    NEL = e;
    if (block.empty()) block.assign(static_cast<std::size_t>(NSEG), 12);
    std::vector<std::int32_t> keypar(100, 0), mpar(20, 0), iaseda, ipstfd{1}, iasnc, mnpc, mpmnpc;
    std::vector<float> raseda, stfdat;
    std::vector<double> dpstfdat;
    int first = 1;
    for (int s = 1; s <= NSEG; ++s) {
      const int n = nel[static_cast<std::size_t>(s - 1)];
      std::vector<std::int32_t> rec(kNidats, 0);
      rec[0] = 2;  // beam
      rec[1] = first;
      rec[2] = first + n - 1;
      for (int w : {19, 20, 21, 22}) rec[static_cast<std::size_t>(w - 1)] = 100 * s + w;
      iaseda.insert(iaseda.end(), rec.begin(), rec.end());
      std::vector<float> rr(kNrdats, 0.0F);
      rr[0] = 10.0F * static_cast<float>(n);  // segment length
      rr[3] = 0.0314159265F;                 // area
      rr[36] = 0.5F;                         // hydrodynamic diameter
      rr[5] = static_cast<float>(s);
      raseda.insert(raseda.end(), rr.begin(), rr.end());
      const int L = block[static_cast<std::size_t>(s - 1)];
      for (int k = 1; k <= L; ++k) {
        stfdat.push_back(static_cast<float>(1000 * s + k));
        dpstfdat.push_back(1000.0 * s + k + 0.5);
      }
      ipstfd.push_back(ipstfd.back() + L);
      for (int k = 0; k < n; ++k) iasnc.push_back(s);
      first += n;
    }
    for (int k = 1; k <= NEL; ++k) {
      mpmnpc.push_back(2 * k - 1);
      mnpc.push_back(k);
      mnpc.push_back(k + 1);
    }
    NNOD = NEL + 1;
    keypar[0] = NSEG;
    keypar[1] = kNidats;
    keypar[2] = kNrdats;
    keypar[3] = static_cast<std::int32_t>(stfdat.size());
    keypar[5] = kNredat;
    keypar[13] = NSEG;
    keypar[14] = static_cast<std::int32_t>(segments.size());
    keypar[15] = 1;  // current levels
    keypar[17] = 1;  // a standard system
    keypar[45] = 1;  // LCONS
    keypar[68] = NEL;
    mpar[0] = NNOD;
    mpar[1] = NEL;
    mpar[10] = 6 * NNOD;
    mpar[11] = 60 * NNOD;
    std::vector<std::int32_t> mrline;
    for (int s = 1; s <= NSEG; ++s) mrline.push_back(s);
    std::vector<double> coodef, current(static_cast<std::size_t>(3 * NNOD), 0.0);
    for (int k = 1; k <= NNOD; ++k) {
      coodef.insert(coodef.end(), {0.0, 0.0, static_cast<double>(k - 1 - NEL) * 10.0});
      current[static_cast<std::size_t>(3 * (k - 1))] = 1.0;
    }
    std::vector<double> raelda(static_cast<std::size_t>(kNredat * NEL), 0.0);
    define(15, keypar);
    define(16, mpar);
    define(17, mnpc);
    define(18, mpmnpc);
    define(26, iaseda);
    define(27, raseda);
    define(28, stfdat);
    define(29, ipstfd);
    define(30, raelda);
    define(31, iasnc);
    define(34, std::vector<float>(21, 0.0F));
    define(40, coodef);
    define(49, mrline);
    define(51, linfem);
    define(53, std::vector<float>{0.0F});
    define(54, std::vector<float>{0.0F});
    define(58, std::vector<std::int32_t>(static_cast<std::size_t>(3 * NSEG), 0));
    define(61, current);
    define(68, std::vector<std::int32_t>(2 * segments.size(), 0));
    define(86, std::vector<double>(static_cast<std::size_t>(9 * NEL), 0.0));
    define(374, dpstfdat);
  }

  WorkArray wa;
  int NSEG = 0, NEL = 0, NNOD = 0;
};

}  // namespace tendra::test::hand_model
