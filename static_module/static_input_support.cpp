#include "static_module/static_input_support.h"

#include <string>
#include <utility>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra::static_input {

namespace {

// The group being read, for the reserved-space message.
struct GroupContext {
  int sequence = 0;
  int group = 0;
};
GroupContext& context() {
  static GroupContext c;
  return c;
}

int& system_type() {
  static int t = 0;
  return t;
}

}  // namespace

void heading(int unit, std::string_view title, std::string_view group, bool eject) {
  if (eject) unit_write(unit, "1");
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(3).A(title).T(60).A(group).str());
  unit_write(unit, Line().X(3).A(std::string(title.size(), '-')).str());
  unit_write(unit, "");
}

void set_group_context(int sequence, int group) {
  context() = {sequence, group};
}

void reserved_space_message(int ip, int rp, int unit) {
  unit_write_empty(unit, 3);
  unit_write(unit, "   ** TRYING TO EXCEED RESERVED SPACE FOR INPUT ARRAYS **");
  unit_write(unit, Line()
                       .X(3)
                       .A("IPINT = ")
                       .I(ip, 5)
                       .A(" , IPREA = ")
                       .I(rp, 5)
                       .A(" MAX RESERVED =")
                       .I(kStaticStoreWords, 5)
                       .str());
  unit_write(unit, Line()
                       .X(3)
                       .A("READ SEQUENCE NO ")
                       .I(context().sequence, 3)
                       .A(" - CARD GROUP ")
                       .I(context().group, 2)
                       .str());
}

bool store_room(std::int64_t ip, std::int64_t nint, std::int64_t rp, std::int64_t nreal, int limit,
                int unit) {
  const bool fits = nint >= 0 && nreal >= 0 && ip >= 1 && rp >= 1 && ip + nint - 1 <= limit &&
                    rp + nreal - 1 <= limit;
  if (!fits) reserved_space_message(static_cast<int>(ip), static_cast<int>(rp), unit);
  return fits;
}

std::string read_file_name(int length, bool item_only) {
  std::string name(static_cast<std::size_t>(length), ' ');
  FRDSPC("ALL", "OFF");
  if (item_only) {
    DECC1(name, length);
  } else {
    DECT1(name, length);
  }
  FRDSPC("ALL", "ON");
  return name;
}

bool card_failed() {
  return FRDSTA() < 0;
}

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

void set_system_type(int IATYPS) {
  system_type() = IATYPS;
}

std::array<std::string, 4> catenary_parameter_labels(bool capitals) {
  const bool aims_low = system_type() == 1 || system_type() == 2;
  const std::string_view start = aims_low ? "UPPER" : "LOWER", aim = aims_low ? "LOWER" : "UPPER";
  std::array<std::string, 4> l = {
      "INITIAL ESTIMATE OF ANGLE AT " + std::string(start) + " END (DEG) ........:",
      "INITIAL ESTIMATE OF HORIZONTAL FORCE AT " + std::string(start) + " END ...:",
      "TOLERANCE OF X1-COORDINATE AT " + std::string(aim) + " END .............:",
      "TOLERANCE OF X3-COORDINATE AT " + std::string(aim) + " END .............:"};
  if (capitals) return l;
  // The finite-element groups print the words in small letters after the
  // first, the unit and the coordinate names as they stand.
  for (std::string& t : l) {
    for (std::size_t i = 1; i < t.size(); ++i) {
      if (t[i] >= 'A' && t[i] <= 'Z') t[i] = static_cast<char>(t[i] - 'A' + 'a');
    }
    for (const auto& [from, to] : {std::pair{"(deg)", "(DEG)"}, std::pair{"x1-", "X1-"},
                                   std::pair{"x3-", "X3-"}}) {
      const std::size_t at = t.find(from);
      if (at != std::string::npos) t.replace(at, std::string_view(from).size(), to);
    }
  }
  return l;
}

}  // namespace tendra::static_input
