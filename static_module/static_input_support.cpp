#include "static_module/static_input_support.h"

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

}  // namespace tendra::static_input
