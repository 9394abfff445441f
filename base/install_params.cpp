#include "base/install_params.h"

#include <array>
#include <cstdint>

namespace tendra {

namespace {

// Entries 17 and 35 share unit 28; the further input file and the output
// module's time-series file never meet in one run.
// clang-format off
constexpr std::array<std::int32_t, 73> IPARTB = {
    3,  4,  1,  32, 1,  1,  2,  4,  2,  4,       // 1-10: input, print, first record, word sizes
    15, 2147483647, 38, 38, 128, 1, 28, 5, 6, 2,  // 11-20: digits, limits, record words, terminal
    10, 11, 12, 13, 14, 15, 20, 21, 22, 23,      // 21-30: database and result files, plotting
    24, 25, 26, 27, 28, 29, 30, 31, 32, 33,      // 31-40
    16, 17, 18, 19, 41, 42, 43, 44, 45, 46,      // 41-50: coupled-run files, current model
    3,  49, 50, 51, 52, 53, 54, 55, 56, 57,      // 51-60: ASCII result files
    63, 64, 65, 66, 67, 68, 69, 75, 76, 77,      // 61-70: key-results file at 64, VIV results at 66
    78, 79, 80};                                 // 71-73
// clang-format on

}  // namespace

int INSPAR(int N) {
  if (N < 1 || N > static_cast<int>(IPARTB.size())) return 0;
  return IPARTB[N - 1];
}

void NULSUB(std::string_view /*text*/, int /*value*/) {}

void NULSB2(int /*first*/, int /*second*/) {}

}  // namespace tendra
