#include "command_processor/name_expansion.h"

#include <algorithm>

#include "base/file_utils.h"
#include "base/packed_text.h"

namespace tendra::cmdproc {

void EXPFNM(std::string_view IN, std::string& OUT, int MODE, int& IERR) {
  IERR = 0;
  constexpr std::size_t kNameLength = 256;
  const std::string w = fixed_width(IN, kNameLength);
  const std::size_t dollar = w.find('$');
  const std::size_t close =
      dollar == std::string::npos || dollar + 1 >= w.size() || w[dollar + 1] != '('
          ? std::string::npos
          : w.find(')', dollar + 2);
  if (close == std::string::npos) {
    if (MODE == 1 || MODE == 3 || MODE == 5 || MODE == 7) IERR = 1;
    return;
  }
  std::string value(kNameLength, ' ');
  int len = 0;
  ENVVAL(w.substr(dollar + 2, close - dollar - 2), value, len);
  const bool keep_unset = MODE == 2 || MODE == 3 || MODE >= 6;
  if (!(len == 0 && keep_unset)) {
    std::string out = w.substr(0, dollar) + value.substr(0, static_cast<std::size_t>(len)) +
                      w.substr(close + 1);
    OUT = fixed_width(std::string_view(out).substr(0, kNameLength), OUT.size());
  }
  if (len == 0 && MODE >= 4) IERR = 4;
}

void BLKWRD(std::span<std::int32_t> WORDS, int N) {
  const auto n = std::min<std::size_t>(N > 0 ? static_cast<std::size_t>(N) : 0, WORDS.size());
  std::fill_n(WORDS.begin(), n, pack4("    "));
}

}  // namespace tendra::cmdproc
