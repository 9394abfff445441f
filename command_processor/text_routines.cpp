#include "command_processor/text_routines.h"

#include "base/file_utils.h"
#include "base/units.h"
#include "command_processor/reading_state.h"

namespace tendra::cmdproc {

void WRPROM(std::string_view text, int unit) {
  unit_write_prompt(unit, text);
  FLUSTD();
}

char CHRNRM(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 32 && code <= 126 ? c : ' ';
}

void REDLIN(int unit, std::string& line, int& IERR, int& IOS) {
  IERR = 0;
  IOS = unit_read(unit, line);
  if (IOS == kIoEnd) {
    IERR = -13;
    line.clear();
    return;
  }
  if (IOS != 0) {
    IERR = -11;
    line.clear();
    return;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<std::size_t>(kInputLineLength)) line.resize(kInputLineLength);
}

}  // namespace tendra::cmdproc
