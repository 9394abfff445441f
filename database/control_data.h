// Layout of the control data MCM at the head of the work array, shared by the
// routines of the array manager. Header words MCM(1..6); the control arrays
// MAD, MEL, MCP, MFU and MRK of NLA words each follow one another from word 1
// (MAD overlays the header), so element N of control array c (0 = MAD to
// 4 = MRK) is word c*NLA + N. The name table of the named-array layer
// follows them when MCP(5) is set.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

namespace tendra::dms {

using Words = std::span<std::int32_t>;
using CWords = std::span<const std::int32_t>;

inline constexpr int kMad = 0;
inline constexpr int kMel = 1;
inline constexpr int kMcp = 2;
inline constexpr int kMfu = 3;
inline constexpr int kMrk = 4;

// Smallest control length the restore accepts (ten arrays of three tables).
inline constexpr int kMinControlLength = 30;

// The error counter MCM(3) starts at 0 and goes down by one per error, so a
// counter read from a file is legal only from 0 down to this bound, which
// leaves the restoring run room to go on counting without overflow.
inline constexpr std::int32_t kLowestErrorCounter = -(1 << 30);

inline bool error_counter_valid(std::int32_t counter) {
  return counter <= 0 && counter >= kLowestErrorCounter;
}

inline std::int64_t size_of(CWords w) {
  return static_cast<std::int64_t>(w.size());
}

// Word k (from 1).
inline std::int32_t& word(Words w, std::int64_t k) {
  assert(k >= 1 && k <= size_of(w));
  return w[static_cast<std::size_t>(k - 1)];
}
inline std::int32_t word(CWords w, std::int64_t k) {
  assert(k >= 1 && k <= size_of(w));
  return w[static_cast<std::size_t>(k - 1)];
}

// Word k, or 0 when k lies outside the array: for listings and reports that
// must not fail on damaged control data.
inline std::int32_t word_or_zero(CWords w, std::int64_t k) {
  return k >= 1 && k <= size_of(w) ? w[static_cast<std::size_t>(k - 1)] : 0;
}

inline int nla(CWords mcm) {
  return word(mcm, 6);
}

// Word number of element n of control array c.
inline std::int64_t ctl(CWords mcm, int c, std::int64_t n) {
  return static_cast<std::int64_t>(c) * nla(mcm) + n;
}

inline std::int32_t& mad(Words m, std::int64_t n) {
  return word(m, n);
}
inline std::int32_t& mel(Words m, std::int64_t n) {
  return word(m, ctl(m, kMel, n));
}
inline std::int32_t& mcp(Words m, std::int64_t n) {
  return word(m, ctl(m, kMcp, n));
}
inline std::int32_t& mfu(Words m, std::int64_t n) {
  return word(m, ctl(m, kMfu, n));
}
inline std::int32_t& mrk(Words m, std::int64_t n) {
  return word(m, ctl(m, kMrk, n));
}
inline std::int32_t mad(CWords m, std::int64_t n) {
  return word(m, n);
}
inline std::int32_t mel(CWords m, std::int64_t n) {
  return word(m, ctl(m, kMel, n));
}
inline std::int32_t mcp(CWords m, std::int64_t n) {
  return word(m, ctl(m, kMcp, n));
}
inline std::int32_t mfu(CWords m, std::int64_t n) {
  return word(m, ctl(m, kMfu, n));
}
inline std::int32_t mrk(CWords m, std::int64_t n) {
  return word(m, ctl(m, kMrk, n));
}

// Free words of the working space, MCP(2) - MCP(1) + 1.
inline std::int64_t free_words(CWords m) {
  return static_cast<std::int64_t>(mcp(m, 2)) - mcp(m, 1) + 1;
}

// True when the database was opened with secondary storage.
inline bool has_secondary(CWords m) {
  return word(m, 9) == nla(m) && word(m, 10) == nla(m);
}

// True when words first .. first + n - 1 lie inside the work array.
inline bool inside(CWords m, std::int64_t first, std::int64_t n) {
  return first >= 1 && n >= 0 && first + n - 1 <= size_of(m);
}

// Reports array-manager code `code` through DMSERR on the print unit MCM(4);
// an error (code above 10) lowers IERR and the error counter MCM(3) by 1.
void report(Words mcm, int code, std::int64_t i1, std::int64_t i2, std::int64_t i3, int label,
            int& IERR);

// One entry of an array-number list N1..N5: entry k (0..4) names nothing
// (skip), one array (lo = hi), or the range lo..hi; `bad` marks a range
// whose end is below its start.
struct ListItem {
  bool skip = true;
  bool bad = false;
  std::int64_t lo = 0;
  std::int64_t hi = 0;
};
ListItem list_item(std::span<const int, 5> n, int k);

// Calls act(j) for every array number j that the list N1..N5 names, entry by
// entry, each range upward (from its end down when `downward`). A reversed
// range is reported (code 15) and ends the walk; so does an act that returns
// false, after reporting its own failure.
template <class Act>
void walk_list(Words mcm, std::span<const int, 5> list, bool downward, int label, int& IERR,
               Act act) {
  for (int k = 0; k < 5; ++k) {
    const ListItem it = list_item(list, k);
    if (it.skip) continue;
    if (it.bad) {
      report(mcm, 15, 0, 0, 0, label, IERR);
      return;
    }
    for (std::int64_t n = 0; n <= it.hi - it.lo; ++n) {
      if (!act(downward ? it.hi - n : it.lo + n)) return;
    }
  }
}

}  // namespace tendra::dms
