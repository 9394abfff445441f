// Which stored rows a sub-step reads from a series of the component store,
// and at which sample FOINT evaluates its parabola. Shared by the
// first-order motions and by the stored forces of the dynamic summation.
#pragma once

#include <algorithm>
#include <array>
#include <span>

namespace tendra {

struct SampleFetch {
  std::array<int, 3> rows{};  // storage steps of the samples S1, S2, S3
  int reads = 1;              // 1: only rows[0] is read and stands for all three
  int position = 1;           // P of FOINT
};

// The rows of sub-step k (from 1) of storage step IT in a window of NSTO
// stored steps. k = 1 reads row IT alone (motion = sample, rate = 0); k > 1
// reads three neighbouring rows: 1-3 at IT = 1 (P = 1), NSTO-2..NSTO at IT =
// NSTO (P = 3), else IT-1..IT+1 (P = 2). Returns false when k > 1 and the
// window holds fewer than 3 rows, where the three rows would run into the
// next item's values.
bool sample_fetch(int IT, int k, int NSTO, SampleFetch& fetch);

// The refusal line of a window too short for three samples, naming NSTO.
void write_short_window(int NSTO, int unit);

// Reads S1, S2, S3 (n values each) by `read(row, values)`, which returns
// false on a failed read; a single read is copied into all three samples.
// Returns the index (0..2) of the failed read, or -1 when all succeeded.
template <class Read>
int read_samples(const SampleFetch& fetch, std::span<float> S1, std::span<float> S2,
                 std::span<float> S3, Read&& read) {
  const std::array<std::span<float>, 3> samples{S1, S2, S3};
  for (int i = 0; i < fetch.reads; ++i) {
    if (!read(fetch.rows[static_cast<std::size_t>(i)], samples[static_cast<std::size_t>(i)])) {
      return i;
    }
  }
  if (fetch.reads == 1) {
    std::copy(S1.begin(), S1.end(), S2.begin());
    std::copy(S1.begin(), S1.end(), S3.begin());
  }
  return -1;
}

}  // namespace tendra
