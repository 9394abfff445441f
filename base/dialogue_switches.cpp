/*
 * Holds the switches and the macro state in one static block, built on first use, so no set-up
 * call is needed. The number check and the two locks sit in the accessors; macro_state and
 * macro_level hand out references into the same block.
 */
#include "base/dialogue_switches.h"

#include <algorithm>
#include <array>

namespace tendra {

namespace {

struct DialogueSwitches {
  std::array<int, kDialogueSwitches> ipar{};  // ipar[N - 1] is switch N
  MacroState macro;
};

DialogueSwitches& switches() {
  static DialogueSwitches block;
  return block;
}

bool in_block(int N) {
  return N >= 1 && N <= kDialogueSwitches;
}

}  // namespace

int GET_IPAR(int N) {
  return in_block(N) ? switches().ipar[N - 1] : 0;
}

void SET_IPAR(int N, int& VALUE) {
  if (!in_block(N)) return;
  auto& ipar = switches().ipar;
  // Silent runs must stay batch runs, and a message file in use keeps its unit.
  if (N == kSwitchBatch && ipar[kSwitchSilent - 1] != 0) return;
  if (N == kSwitchMsgFileUnit && ipar[kSwitchMsgFile - 1] != 0) return;
  if (N == kSwitchSilent) {
    VALUE = std::clamp(VALUE, 0, 1);
    // Stored directly, since the lock on switch 7 applies to calls from outside. Clearing switch
    // 17 later leaves switch 7 at 1.
    if (VALUE == 1) ipar[kSwitchBatch - 1] = 1;
  }
  ipar[N - 1] = VALUE;
}

MacroState& macro_state() {
  return switches().macro;
}

MacroLevel& macro_level(int L) {
  auto& levels = switches().macro.levels;
  const auto index = static_cast<std::size_t>(std::max(L, 1) - 1);
  // Growing the table can move its entries, so a reference from an earlier call may dangle after a
  // call for a higher level.
  if (levels.size() <= index) levels.resize(index + 1);
  return levels[index];
}

void reset_dialogue_switches() {
  switches() = DialogueSwitches{};
}

}  // namespace tendra
