// File names with an environment reference, and blank words.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra::cmdproc {

// OUT = IN (up to 256 characters) with its first "$(NAME)" replaced by the
// value of environment variable NAME, cut at 256 characters and blank-filled
// to OUT's length. Callers preset OUT = IN: it is left unchanged when IN
// holds no complete reference, and for an unset NAME under MODE 2, 3 and 6
// on. IERR 1 for a name without a reference under MODE 1, 3, 5 and 7; 4 for
// an unset NAME under MODE 4 and above; else 0.
void EXPFNM(std::string_view IN, std::string& OUT, int MODE, int& IERR);

// Sets the first N words to four blanks each (nothing for N <= 0).
void BLKWRD(std::span<std::int32_t> WORDS, int N);

}  // namespace tendra::cmdproc
