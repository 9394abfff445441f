/*
 * Gives words of the work array MCM back by sliding the arrays above a gap down and lowering the
 * free pointer MCP(1). DMSSHR and ARSHRK share one compaction; DMSREL shortens to nothing and then
 * restores the count, and DMSRL5 repeats that over a list. DMSZRO drops everything from a mark
 * upwards without moving anything. Routines that call others take a drop of IERR below its earlier
 * value as the failure, since it need not be zero on entry.
 */
#include "database/release_compact.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "database/control_data.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra {

using namespace dms;

namespace {

// Shortens array N; `paired` keeps the moved starts and the free pointer on
// odd words, as ARRPLC places them under the paired placement.
void shorten_numbered_array(std::span<std::int32_t> MCM, int N, int NEW, int LABEL, int& IERR,
                            bool paired) {
  const int n = nla(MCM);
  if (N < 11 || N > n) {
    report(MCM, 11, N, 0, 0, LABEL, IERR);
    return;
  }
  if (NEW < 0) {
    report(MCM, 26, N, 0, 0, LABEL, IERR);
    return;
  }
  if (NEW > mad(MCM, N)) {
    report(MCM, 27, N, 0, 0, LABEL, IERR);
    return;
  }
  if (NEW == mad(MCM, N)) return;
  const std::int64_t p = mcp(MCM, N);
  if (p == 0) {
    mad(MCM, N) = NEW;
    return;
  }
  const std::int64_t w = mel(MCM, N);
  if (w <= 0 || p < 0) {
    report(MCM, 13, 0, 0, 0, LABEL, IERR);
    return;
  }
  const std::int64_t f = mcp(MCM, 1);
  int h = 0;
  for (int k = n; k >= 11; --k) {
    if (mel(MCM, k) > 0) {
      h = k;
      break;
    }
  }
  if (h == 0) {
    report(MCM, 13, 0, 0, 0, LABEL, IERR);
    return;
  }
  std::int64_t b = p + w * NEW;
  // Each round moves the next array down towards b, and then b becomes the end of that array,
  // until no array is left above or one already stands where it belongs.
  for (;;) {
    // The next array up: the lowest core pointer above b, lowest number on a tie.
    int k = 0;
    std::int64_t m = std::numeric_limits<std::int64_t>::max();
    for (int j = 11; j <= h; ++j) {
      const std::int64_t c = mcp(MCM, j);
      if (c > b && c <= f && c < m) {
        m = c;
        k = j;
      }
    }
    if (k == 0) {
      if (word(MCM, 5) == 0 && inside(MCM, b, f - b)) clear_words(MCM, b, f - b);
      mcp(MCM, 1) = static_cast<std::int32_t>(paired && b % 2 == 0 ? b + 1 : b);
      mad(MCM, N) = NEW;
      return;
    }
    const std::int64_t wk = mel(MCM, k);
    if (wk <= 0) {
      report(MCM, 13, 0, 0, 0, LABEL, IERR);
      return;
    }
    // A start is one more than a multiple of the element size. With wk = 4 and b = 24, unpaired, c
    // is 23 and t is 25; with wk = 1 the unpaired start is 24, while pairing makes c 24 and t 25.
    const std::int64_t c = paired && b % 2 == 0 ? b : b - 1;
    const std::int64_t t = (c + wk - 1) / wk * wk + 1;
    // An array that stays put keeps those above it in place too, so the free pointer is not
    // touched.
    if (t == m) {
      mad(MCM, N) = NEW;
      return;
    }
    const std::int64_t l = static_cast<std::int64_t>(mad(MCM, k)) * wk;
    // A start above the present one would move words up instead of down, so it counts as corrupt
    // data. N keeps its old count on this exit.
    if (t > m || l < 0 || !inside(MCM, m, l)) {
      report(MCM, 13, 0, 0, 0, LABEL, IERR);
      return;
    }
    mcp(MCM, k) = static_cast<std::int32_t>(t);
    move_words(MCM, m, t, l);
    b = t + l;
  }
}

}  // namespace

void DMSSHR(std::span<std::int32_t> MCM, int N, int NEW, int LABEL, int& IERR) {
  shorten_numbered_array(MCM, N, NEW, LABEL, IERR,
                         array_placement() == ArrayPlacement::kPaired);
}

void ARSHRK(std::span<std::int32_t> MCM, int N, int NEW, int LABEL, int& IERR) {
  shorten_numbered_array(MCM, N, NEW, LABEL, IERR, false);
}

void DMSREL(std::span<std::int32_t> MCM, int N, int LABEL, int& IERR) {
  const bool valid = N >= 11 && N <= nla(MCM);
  // Saved because the shortening sets the count to 0. An invalid N is not looked up, and DMSSHR
  // reports it, so the writes below are not reached.
  const std::int32_t count = valid ? mad(MCM, N) : 0;
  const int before = IERR;
  DMSSHR(MCM, N, 0, LABEL, IERR);
  if (IERR < before) return;
  mad(MCM, N) = count;
  mcp(MCM, N) = 0;
}

void DMSRL5(std::span<std::int32_t> MCM, int N1, int N2, int N3, int N4, int N5, int LABEL,
            int& IERR) {
  const std::array<int, 5> list{N1, N2, N3, N4, N5};
  walk_list(MCM, list, true, LABEL, IERR, [&](std::int64_t j) {
    const int before = IERR;
    DMSREL(MCM, static_cast<int>(j), LABEL, IERR);
    return IERR >= before;
  });
}

void DMSZRO(std::span<std::int32_t> MCM, int N) {
  const int n = nla(MCM);
  const std::int64_t old = mcp(MCM, 1);
  std::int64_t c = 0;
  if (N < 0) {
    for (int k = 11; k <= n; ++k) mcp(MCM, k) = 0;
    c = static_cast<std::int64_t>(word(MCM, 2)) + 1;
  } else {
    if (N < 11 || N > n || mcp(MCM, N) < 1) return;
    c = mcp(MCM, N);
    // The mark is a place, not a number: releasing array 12 at word 500 also frees array 11 at 700
    // but leaves array 15 at 300.
    for (int k = 11; k <= n; ++k) {
      if (mcp(MCM, k) >= c) mcp(MCM, k) = 0;
    }
  }
  mcp(MCM, 1) = static_cast<std::int32_t>(c);
  if (word(MCM, 5) == 0 && inside(MCM, c, old - c)) clear_words(MCM, c, old - c);
}

void DMSCLR(std::span<std::int32_t> MCM) {
  const std::int64_t first = mcp(MCM, 1);
  const std::int64_t last = mcp(MCM, 3);
  if (last >= first && inside(MCM, first, last - first + 1)) {
    clear_words(MCM, first, last - first + 1);
  }
}

void DMSCPY(std::span<std::int32_t> MCM, int P, int Q, int LABEL, int& IERR) {
  const int n = nla(MCM);
  if (P < 6 || P > n) {
    report(MCM, 11, P, 0, 0, LABEL, IERR);
    return;
  }
  if (Q < 11 || Q > n) {
    report(MCM, 11, Q, 0, 0, LABEL, IERR);
    return;
  }
  const std::int32_t w = mel(MCM, P);
  const std::int64_t l = static_cast<std::int64_t>(w) * mad(MCM, P);
  const std::int64_t s = mcp(MCM, P);
  if (s < 1 || l < 1) {
    report(MCM, 21, P, 0, 0, LABEL, IERR);
    return;
  }
  auto copy = [&] {
    // Looked up here, not earlier, because Q may get its start only from ARRPLC just before.
    const std::int64_t to = mcp(MCM, Q);
    if (!inside(MCM, s, l) || !inside(MCM, to, l)) {
      report(MCM, 13, 0, 0, 0, LABEL, IERR);
      return;
    }
    move_words(MCM, s, to, l);
  };
  auto place_and_copy = [&] {
    const int before = IERR;
    int iadr = 0;
    ARRPLC(MCM, Q, iadr, LABEL, IERR);
    if (IERR < before) return;
    copy();
  };
  if (mad(MCM, Q) == 0) {
    // An empty target may hold a word or two of storage, too small for the
    // copy: it is released and placed anew.
    if (mcp(MCM, Q) > 0) {
      // Q has no elements, so DMSSHR returns before any compaction and the release only zeroes the
      // pointer; P does not move and s stays right.
      const int before = IERR;
      DMSREL(MCM, Q, LABEL, IERR);
      if (IERR < before) return;
    }
    mad(MCM, Q) = mad(MCM, P);
    mel(MCM, Q) = w;
    place_and_copy();
    return;
  }
  if (mad(MCM, Q) < mad(MCM, P)) {
    report(MCM, 22, Q, 0, 0, LABEL, IERR);
    return;
  }
  if (mel(MCM, Q) != w) {
    report(MCM, 23, P, Q, 0, LABEL, IERR);
    return;
  }
  if (mcp(MCM, Q) > 0) {
    copy();
  } else {
    place_and_copy();
  }
}

void CPYWRD(std::span<const std::int32_t> FROM, std::span<std::int32_t> TO, int N) {
  if (N < 1) return;
  assert(static_cast<std::size_t>(N) <= FROM.size() && static_cast<std::size_t>(N) <= TO.size());
  // With assert compiled out the count is still held to the shorter span.
  const std::size_t n = std::min({static_cast<std::size_t>(N), FROM.size(), TO.size()});
  std::memmove(TO.data(), FROM.data(), n * sizeof(std::int32_t));
}

}  // namespace tendra
