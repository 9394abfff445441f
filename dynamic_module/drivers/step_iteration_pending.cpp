#include "dynamic_module/drivers/step_iteration_pending.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

namespace {

void step_routine_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

// What ONRESP found in the input file: 0 not looked yet, 1 no group, 2 the
// group is given.
struct HostGroupSearch {
  int state = 0;
};

HostGroupSearch& host_group_search() {
  static HostGroupSearch s;
  return s;
}

// The group's start or standard line, compared left-adjusted and upper-cased.
bool host_group_line(std::string line) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  line.erase(0, first);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  if (line.size() > 80) line.resize(80);
  std::transform(line.begin(), line.end(), line.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return line == "START VELKOR RESULT PROCESSING" || line == "VELKOR STANDARD RESULT PROCESSING";
}

// The input file is read through a stream of its own, so that the card
// reader's position on the unit is left alone.
bool host_group_given() {
  HostGroupSearch& s = host_group_search();
  if (s.state == 0) {
    s.state = 1;
    const int input = INSPAR(1);
    if (unit_connected(input)) {
      std::ifstream in(unit_file_name(input), std::ios::binary);
      std::string line;
      while (std::getline(in, line)) {
        if (host_group_line(line)) {
          s.state = 2;
          break;
        }
      }
    }
  }
  return s.state == 2;
}

}  // namespace

void SLGEFF(int, std::span<std::int32_t>, std::span<double>, int unit, int& IERR) {
  step_routine_pending("SLGEFF", unit, IERR);
}

void TENUPD(int, std::span<std::int32_t>, int unit, int& IERR) {
  step_routine_pending("TENUPD", unit, IERR);
}

void ONRESP(std::span<std::int32_t>, std::span<const std::int32_t>, float, float, int unit,
            int& IERR) {
  if (host_group_given()) step_routine_pending("ONRESP", unit, IERR);
}

void reset_host_result_processing() {
  host_group_search() = HostGroupSearch{};
}

}  // namespace tendra
