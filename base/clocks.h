// Clock services of the modules: CPU time and wall-clock time for the phase
// timings, and the local date and time that date the print file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tendra {

// Local calendar date and time, year with four digits, month and day from 1.
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Current local date and time. DATTIM serves the run start, CLKTIM the time
// texts and the random-access file library; both read the same source.
void DATTIM(int& year, int& month, int& day, int& hour, int& minute, int& second);
void CLKTIM(int& year, int& month, int& day, int& hour, int& minute, int& second);

// Current date as eight one-character words (the character in the lowest
// byte, three blanks): yy-mm-dd with the year modulo 100. Fills the first
// eight words of `cells` (fewer when the span is shorter).
void DATTXT(std::span<std::int32_t> cells);

// Current time as eight one-character words, hh:mm:ss; as DATTXT.
void TIMTXT(std::span<std::int32_t> cells);

// CPU seconds used by the process so far minus T0.
float CPUTIM(float T0);

// Wall-clock seconds of the system clock minus T0; a negative difference has
// 1,000,000 added. The clock counts from the first clock use of the process,
// so readings keep single-precision resolution in long runs.
float ELAPSD(float T0);

// Replaces the local-time source of DATTIM, CLKTIM, DATTXT and TIMTXT (for
// tests); an empty function restores the operating-system clock.
void clocks_set_local_time_source(std::function<LocalDateTime()> source);

// Restores the operating-system local time as the source.
void clocks_reset();

}  // namespace tendra
