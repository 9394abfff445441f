/*
 * Supplies the local date and time as numbers or as packed one-character words, and CPU and
 * elapsed seconds as floats. The date and time entries take their reading from a replaceable
 * source held in one process-wide state, falling back to the system's local time. The CPU and
 * elapsed timers bypass that source, so replacing or resetting it leaves them unchanged.
 */
#include "base/clocks.h"

#include <time.h>

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "base/fortran_format.h"
#include "base/packed_text.h"

namespace tendra {
namespace {

LocalDateTime system_local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Process-wide clock state: where the local date and time come from.
struct ClockState {
  std::function<LocalDateTime()> local_time;
};

ClockState& clock_state() {
  static ClockState state;
  return state;
}

LocalDateTime local_now() {
  const ClockState& s = clock_state();
  return s.local_time ? s.local_time() : system_local_time();
}

int two_digits(int v) {
  // The second remainder keeps negative input in 0..99: 2024 gives 24, -1 gives 99.
  return ((v % 100) + 100) % 100;
}

// Writes "ab?cd?ef" as one-character words, ? being the separator; each
// number gives its last two digits.
void fill_cells(std::span<std::int32_t> cells, int a, int b, int c, char sep) {
  const std::string_view s(&sep, 1);
  const std::string text =
      Line().I(two_digits(a), 2, 2).A(s).I(two_digits(b), 2, 2).A(s).I(two_digits(c), 2, 2).str();
  // A shorter span gets only the leading characters; cells past the eighth keep their values.
  const std::size_t n = cells.size() < 8 ? cells.size() : 8;
  for (std::size_t k = 0; k < n; ++k) cells[k] = pack4(std::string_view(&text[k], 1));
}

// The steady clock counts from its first reading in the process.
double steady_seconds() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point origin = clock::now();
  return std::chrono::duration<double>(clock::now() - origin).count();
}

// Fixes the origin at start-up rather than at the first ELAPSD call.
[[maybe_unused]] const double kOriginTaken = steady_seconds();

}  // namespace

void DATTIM(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  const LocalDateTime t = local_now();
  year = t.year;
  month = t.month;
  day = t.day;
  hour = t.hour;
  minute = t.minute;
  second = t.second;
}

void CLKTIM(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  DATTIM(year, month, day, hour, minute, second);
}

void DATTXT(std::span<std::int32_t> cells) {
  // One reading supplies all three fields, but TIMTXT takes its own, so a pair of calls across
  // midnight can disagree; DATTIM returns both from one reading.
  const LocalDateTime t = local_now();
  fill_cells(cells, t.year, t.month, t.day, '-');
}

void TIMTXT(std::span<std::int32_t> cells) {
  const LocalDateTime t = local_now();
  fill_cells(cells, t.hour, t.minute, t.second, ':');
}

float CPUTIM(float T0) {
  timespec ts{};
  double cpu = 0.0;
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) == 0) {
    cpu = static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
  } else {
    cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
  }
  // Subtracts in double and narrows only the difference, which keeps short intervals more precise.
  return static_cast<float>(cpu - static_cast<double>(T0));
}

float ELAPSD(float T0) {
  double d = steady_seconds() - static_cast<double>(T0);
  if (d < 0.0) d += 1.0e6;
  return static_cast<float>(d);
}

void clocks_set_local_time_source(std::function<LocalDateTime()> source) {
  // An empty function brings back the system clock.
  clock_state().local_time = std::move(source);
}

void clocks_reset() {
  clock_state() = ClockState{};
}

}  // namespace tendra
