// The fastest and slowest repetition as aggregates of a benchmark, for the
// spread that fair_main.cpp prints beside each ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace tendra::test {

inline void with_spread(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
  b->ComputeStatistics("max", [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
  });
}

}  // namespace tendra::test
