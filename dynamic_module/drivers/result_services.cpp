/*
 * Entry points for result services that the time-domain drivers call. PRIBOT and PRIVIV report the
 * service as pending and return IERR -1. ONRESP does so only if the input file holds a
 * coupled-host group; it searches once and keeps the answer until onresp_reset clears it.
 */
#include "dynamic_module/drivers/result_services.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

namespace {

// What the first call of ONRESP found in the input file: -1 not looked yet,
// 0 no coupled-host group, 1 a group to process.
struct OnrespState {
  int group = -1;
};

// A single state shared by all calls in the process, created on first use.
OnrespState& onresp_state() {
  static OnrespState state;
  return state;
}

void result_service_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  // Set before ERRRTN, which is handed the status along with the name.
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

// True when a line of the input file on `unit`, left-adjusted and in upper
// case, is one of the two lines that start the coupled-host group.
bool onresp_group_in_input(int unit) {
  // An input unit that is not connected or cannot be rewound counts as having no group. The search
  // moves the unit's read position and does not put it back.
  if (!unit_connected(unit) || unit_rewind(unit) != 0) return false;
  std::string line;
  while (unit_read(unit, line) == 0) {
    // Only the first 80 columns count, and the trimmed text must match in full: leading blanks and
    // lower case are accepted, further words are not.
    std::string text = line.substr(0, 80);
    const auto first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);
    const auto last = text.find_last_not_of(' ');
    text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text == "START VELKOR RESULT PROCESSING" || text == "VELKOR STANDARD RESULT PROCESSING") {
      return true;
    }
  }
  return false;
}

}  // namespace

void PRIBOT(std::span<std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const float>, int, std::span<const std::int32_t>, int, std::span<double>,
            int, std::span<const double>, int, int, int, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, int unit, int& IERR) {
  result_service_pending("PRIBOT", unit, IERR);
}

void PRIVIV(std::span<std::int32_t>, std::span<std::int32_t>, int unit, int& IERR) {
  result_service_pending("PRIVIV", unit, IERR);
}

void ONRESP(std::span<std::int32_t>, std::span<const std::int32_t>, float, float,
            std::span<const double>, std::span<const double>, std::span<const double>,
            std::span<const double>, int, int, int, int, std::span<const std::int32_t>,
            std::span<const std::int32_t>, int, std::span<const float>, int,
            std::span<const std::int32_t>, std::span<const std::int32_t>, int, int, int, int, int,
            int, int, int, int, int unit, int& IERR) {
  IERR = 0;
  OnrespState& s = onresp_state();
  // Only the first call reads the input. Without a group ONRESP returns with IERR 0 and prints
  // nothing.
  if (s.group < 0) s.group = onresp_group_in_input(INSPAR(1)) ? 1 : 0;
  if (s.group == 1) result_service_pending("ONRESP", unit, IERR);
}

void onresp_reset() {
  // Sets the group back to -1, so the next ONRESP searches again; otherwise a new input would get
  // the old answer.
  onresp_state() = OnrespState{};
}

}  // namespace tendra
