// The static module LOSTEG: sizing of the work array and of the file-pointer
// table of the static results file from the environment, and the driver
// that runs the phases of a static run (files, run header, array database,
// input, system generation, static analysis) with their CPU-time log.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tendra {

inline constexpr std::int64_t kLostegDefaultWords = 4'000'000;
// Words of the work array per megabyte of TENDRA_LOSTEG_MEM.
inline constexpr std::int64_t kLostegWordsPerMegabyte = 250'000;
inline constexpr std::int64_t kLostegMinWords = 1'000'000;
inline constexpr std::int64_t kLostegMaxWords = 400'000'000;
inline constexpr int kLostegDefaultMaxsta = 20'000;
inline constexpr int kLostegMinMaxsta = 2'000;
inline constexpr int kLostegMaxMaxsta = 2'000'000;

// Exit codes of the program beyond the negated driver status; a file that
// could not be written ends the run as a file failure.
inline constexpr int kLostegFiles = 1;
inline constexpr int kLostegWorkAllocation = 1;
inline constexpr int kLostegTableAllocation = 2;

// What the environment gives: the work-array size and its message, the
// maximum number of arrays on the static results file and its message
// (blank when no text was built), and the lines for standard output.
struct LostegSizes {
  std::int64_t words = kLostegDefaultWords;
  std::string work_message;
  int maxsta = kLostegDefaultMaxsta;
  std::string results_message;
  std::vector<std::string> terminal;
};

// Sizes from the values of TENDRA_LOSTEG_MEM (megabytes) and
// TENDRA_MAXSTA_IFNSTA; an absent or blank value counts as unset. A value
// is a number only as an optional sign and digits; anything else keeps the
// default. Sizes are clamped to their bounds with a message.
LostegSizes losteg_sizes(std::optional<std::string_view> mem,
                         std::optional<std::string_view> maxsta);

// The driver: runs the phases over the work array IWA (nwiwa words, zero at
// entry) and returns through IERR 0 after a complete run, or the negative
// status of the failing phase: -1 files or key-results heading, -3 array
// database, -4 input, -5 system generation, -6 static analysis.
void LOSTEG(std::span<std::int32_t> IWA, int nwiwa, std::string_view work_message,
            std::span<std::int32_t> MPFSTA, int maxsta, std::string_view results_message,
            int default_maxsta, int& IERR);

}  // namespace tendra
