// The dynamic module MURVAL: sizing of the work array and of the file-pointer
// tables of the irregular-sea file and the dynamic result file from the
// environment, and the module routine that runs a dynamic job (files, run
// header, array database from the system file, dynamic input, analysis
// dispatch, closing) with its CPU-time log.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tendra {

inline constexpr std::int64_t kMurvalDefaultWords = 8'000'000;
// Words of the work array per megabyte of TENDRA_MURVAL_MEM.
inline constexpr std::int64_t kMurvalWordsPerMegabyte = 250'000;
inline constexpr std::int64_t kMurvalMinWords = 1'000'000;
inline constexpr std::int64_t kMurvalMaxWords = 400'000'000;
inline constexpr int kMurvalDefaultMaxirr = 2'000;
inline constexpr int kMurvalMinMaxirr = 100;
inline constexpr int kMurvalMaxMaxirr = 100'000;
inline constexpr int kMurvalDefaultMaxdyn = 200'000;
inline constexpr int kMurvalMinMaxdyn = 50'000;
inline constexpr int kMurvalMaxMaxdyn = 2'000'000;

// Exit codes of a failed allocation; a failed run exits with min(|IERR|,
// 255), so that no failure wraps to 0.
inline constexpr int kMurvalWorkAllocation = 1;
inline constexpr int kMurvalIrrTableAllocation = 2;
inline constexpr int kMurvalDynTableAllocation = 3;
inline constexpr int kMurvalLargestExit = 255;
// Statuses of a run that found damage in a file it reads: its model
// database, or its system file (a restart's dump).
inline constexpr int kMurvalModelDamage = -3;
inline constexpr int kMurvalSystemDamage = -4;

// What the environment gives: the three sizes, the note for the print file
// of each (blank when no note was built) and the lines for standard output.
struct MurvalSizes {
  std::int64_t words = kMurvalDefaultWords;
  std::string work_message;
  int maxirr = kMurvalDefaultMaxirr;
  std::string irr_message;
  int maxdyn = kMurvalDefaultMaxdyn;
  std::string dyn_message;
  std::vector<std::string> terminal;
};

// Sizes from the values of TENDRA_MURVAL_MEM (megabytes),
// TENDRA_MAXIRR_IFNIRR and TENDRA_MAXDYN_IFNDYN; an absent or blank value
// counts as unset. A value is a number only as an optional sign and digits;
// anything else keeps the default. Sizes are clamped to their bounds with a
// message.
MurvalSizes murval_sizes(std::optional<std::string_view> mem,
                         std::optional<std::string_view> maxirr,
                         std::optional<std::string_view> maxdyn);

// The process exit code of a finished MURVAL call: 0 only after the
// completion message (completed), else min(|IERR|, 255) and never 0.
int murval_exit_code(int IERR, bool completed);

// The module routine over the work array IWA (nwiwa words, zero at entry)
// and the file-pointer tables of the irregular-sea file (MPFIRR, 2 x maxirr)
// and the dynamic result file (MPFDYN, 2 x maxdyn). IERR 0 after a complete
// run, negative after a failure (reported by the error stack), positive as a
// warning of the last phase; completed is true only when the completion
// message was printed.
void MURVAL(std::span<std::int32_t> IWA, int nwiwa, std::string_view work_message,
            std::span<std::int32_t> MPFIRR, int maxirr, std::string_view irr_message,
            int default_maxirr, std::span<std::int32_t> MPFDYN, int maxdyn,
            std::string_view dyn_message, int default_maxdyn, bool& completed, int& IERR);

}  // namespace tendra
