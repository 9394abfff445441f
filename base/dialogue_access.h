// Shorthands that the dialogue's own files (questions, answer input, macro
// commands) share for the switch block and the terminal: internal to those
// files, not for other subsystems.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/answer_input.h"
#include "base/dialogue_switches.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"

namespace tendra::dlg {

inline int ipar(int n) {
  return GET_IPAR(n);
}

inline void put(int n, int value) {
  SET_IPAR(n, value);
}

// Unit of macro-file level `level` (from 1).
inline int level_unit(int level) {
  return ipar(kSwitchMacroUnit) + level - 1;
}

// A line on the terminal output LUNOUT.
inline void say(std::string_view text) {
  MACWRT(" ", ipar(kSwitchTermOut), text);
}

// A prompt on LUNOUT: the text and one blank.
inline void prompt(std::string_view text) {
  MACWRT("$", ipar(kSwitchTermOut), text);
}

// Hands switches 3, 4 and the pair 5, 6 back to a caller of the dialogue.
inline void hand_back(int& IFILE, int& IRESU, std::array<int, 2>& pair56) {
  IFILE = ipar(kSwitchFile);
  IRESU = ipar(kSwitchResult);
  pair56 = {ipar(kSwitchMessageUnit), ipar(kSwitchPairSecond)};
}

// Outside batch mode 2: " ** <kind> <name> is closed **" for the macro file
// of level `level`, and for a replayed file asked for more than once the
// number of passes it made.
inline void say_closed(std::string_view kind, int level, bool recording) {
  if (ipar(kSwitchBatch) >= 2) return;
  const MacroLevel& entry = macro_level(level);
  say(" ** " + std::string(kind) + " " + trim_trailing(entry.name) + " is closed **");
  if (!recording && entry.requested > 1) {
    say(Line()
            .A("    Computations performed")
            .I(entry.requested - entry.remaining, 6)
            .A(" times")
            .str());
  }
}

}  // namespace tendra::dlg
