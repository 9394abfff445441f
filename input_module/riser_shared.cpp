/*
 * Reads, checks and echoes card sequences: a reader fetches a card with NXTCRD, decodes it and
 * tests card_failed before it prints or stores anything from it. Two kinds of failure stay apart
 * in the line list: an undecodable card ends reading with false, while an out-of-range value is
 * marked in the echo and reading goes on. The line card items live in file-level state that
 * outlasts a call, so the meaning of a card can depend on the cards before it.
 */
#include "input_module/riser_shared.h"

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/group_reader_support.h"

namespace tendra::group_input {

namespace {

// Items without defaults keep their last values from card to card and from
// group to group.
struct LineCardMemory {
  int ilinty = 0;
  int isnod1 = 0;
  int isnod2 = 0;
};
LineCardMemory line_memory;

constexpr int kRemarkWidth = 30;

}  // namespace

void riser_shared_reset() {
  line_memory = {};
}

// The caller must clear `rejected` beforehand, because it is only ever set to true here. A true
// return therefore does not mean that the lines are usable.
bool read_line_cards(int unit, std::span<const std::string_view> titles, int nlin, int nsnod,
                     int maxlt, std::span<std::int32_t> iwa, int p2, int p3, int p4,
                     bool& rejected) {
  for (std::string_view t : titles) unit_write(unit, Line().X(5).A(t).str());
  LineCardMemory& m = line_memory;
  for (int k = 1; k <= nlin; ++k) {
    NXTCRD();
    FRDIN3(m.ilinty, m.isnod1, m.isnod2);
    if (card_failed()) return false;
    // With maxlt 10 and nsnod 4, the card 3 2 5 is refused for its second end and 3 2 2 for its
    // equal ends.
    const bool bad = m.ilinty < 1 || m.isnod1 < 1 || m.isnod2 < 1 || m.ilinty > maxlt ||
                     m.isnod1 > nsnod || m.isnod2 > nsnod || m.isnod1 == m.isnod2;
    if (bad) rejected = true;
    unit_write(unit, Line()
                         .X(5)
                         .I(m.ilinty, 6)
                         .I(m.isnod1, 9)
                         .I(m.isnod2, 10)
                         .X(3)
                         .A(remark(bad ? "** ERROR INPUT **" : "", kRemarkWidth))
                         .str());
    // Refused values are stored as well, so the arrays may hold numbers out of range whenever
    // `rejected` is set.
    iword(iwa, p2, k) = m.ilinty;
    iword(iwa, p3, k) = m.isnod1;
    iword(iwa, p4, k) = m.isnod2;
  }
  return true;
}

bool read_seafloor_definition(int unit, std::array<float, 5>& v) {
  // Cleared on every call, so an omitted item becomes 0.0 and not the value of an earlier card,
  // unlike the line cards.
  v = {0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
  NXTCRD();
  FRDRE5(v[0], v[1], v[2], v[3], v[4]);
  if (card_failed()) return false;
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("DEFINITION OF SEAFLOOR: ").str());
  static constexpr std::string_view labels[5] = {"Direction of seafloor gradient ..............:",
                                                 "Seafloor slope ..............................:",
                                                 "Cutoff level for tracing contact elements ...:",
                                                 "X position where depth is defined ...........:",
                                                 "Y position where depth is defined ...........:"};
  // The echo must come before the conversion below, so that the listing shows the angles in
  // degrees as they were entered.
  for (int i = 0; i < 5; ++i) echo_fix(unit, labels[i], v[i], 12, 4, "", 0);
  // Degrees on the card, radians in the database.
  const float to_rad = 3.1415927F / 180.0F;
  v[0] *= to_rad;
  v[1] *= to_rad;
  return true;
}

bool echo_seafloor_damping(int unit, std::string_view title, const std::array<float, 3>& damping,
                           const std::array<float, 3>& stiffness) {
  static constexpr std::string_view labels[3] = {
      "Vertical damping:", "Axial    damping:", "Lateral  damping:"};
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A(title).str());
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    Line ln;
    ln.X(5).A(labels[i]).PE(damping[i], 12, 4);
    // Damping 50 with stiffness 200 prints 0.250. The text in the other branch fills 12 columns,
    // the same as two blanks and a 10-column number, so a following remark stays aligned.
    if (stiffness[i] > 0.0F) {
      ln.X(2).E(damping[i] / stiffness[i], 10, 3);
    } else {
      ln.A(fixed(" inf", 12));
    }
    // No early return, so all three directions are printed even when the first is in error.
    if (damping[i] < 0.0F) {
      ok = false;
      ln.X(2).A("*** ERROR INPUT ***");
    }
    unit_write(unit, ln.str());
  }
  return ok;
}

void echo_vessel(int unit, int ives, std::string_view ives_remark, std::string_view chhftr,
                 float xg, float yg, float zg, float headng) {
  echo_int(unit, "Vessel no. . . . . . . . . . . . . . :", ives, ives_remark, kRemarkWidth);
  echo_text(unit, "Transferfunction . . . . . . . . . . :", fixed(chhftr, 6), "", 0);
  echo_fix(unit, "Global x-coordinate of vessel (L). . :", xg, 12, 2, "", 0);
  echo_fix(unit, "Global y-coordinate of vessel (L). . :", yg, 12, 2, "", 0);
  echo_fix(unit, "Global z-coordinate of vessel (L). . :", zg, 12, 2, "", 0);
  echo_fix(unit, "Global heading of vessel (DEG) . . . :", headng, 12, 2, "", 0);
}

}  // namespace tendra::group_input
