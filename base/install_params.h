// Installation parameters: the constant table IPARTB of 73 entries, the same
// in every module, that fixes the units of all standard files and a few
// machine constants. Modules read units here rather than writing numbers.
#pragma once

#include <string_view>

namespace tendra {

// Entry N of the table for 1 <= N <= 73, otherwise 0 (callers read 0 as
// "no unit"). No message, no failure.
int INSPAR(int N);

// Stand-ins for services that no longer do anything; their call sites
// remain in the array database and its key handling. They change nothing.
void NULSUB(std::string_view text, int value);
void NULSB2(int first, int second);

}  // namespace tendra
