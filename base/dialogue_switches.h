// The macro switch block of the question-answer dialogue: 19 integer
// switches, numbered 1 to 19, all 0 at program start. One block per process;
// the dialogue, its macro commands and other subsystems read and set it by
// number.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tendra {

// Switch numbers of the block.
inline constexpr int kSwitchWait = 1;          // IWAIT
inline constexpr int kSwitchDisplay = 2;       // IDISP
inline constexpr int kSwitchFile = 3;          // IFILE
inline constexpr int kSwitchResult = 4;        // IRESU
inline constexpr int kSwitchMessageUnit = 5;   // LUMSG
inline constexpr int kSwitchPairSecond = 6;    // handed back with switch 5
inline constexpr int kSwitchBatch = 7;         // IBATCH
inline constexpr int kSwitchMacroLevel = 8;    // MACLEV
inline constexpr int kSwitchMaxLevel = 9;      // MAXLEV
inline constexpr int kSwitchMacroUnit = 10;    // LUMAC
inline constexpr int kSwitchMacroIn = 11;      // IMACIN
inline constexpr int kSwitchMacroOut = 12;     // IMACOUT
inline constexpr int kSwitchTermIn = 13;       // LUNIN
inline constexpr int kSwitchTermOut = 14;      // LUNOUT
inline constexpr int kSwitchRangeCheck = 15;   // IRCK
inline constexpr int kSwitchIdentWords = 16;   // NWCK
inline constexpr int kSwitchSilent = 17;       // ISILNT
inline constexpr int kSwitchMsgFileUnit = 18;  // LUMSGF
inline constexpr int kSwitchMsgFile = 19;      // IMSGF
inline constexpr int kDialogueSwitches = 19;

// Current value of switch N (1 to 19); 0 for any other N. No other effect.
int GET_IPAR(int N);

// Stores VALUE in switch N; N outside 1 to 19 does nothing. Switch 7 is left
// alone while switch 17 is set, switch 18 while switch 19 is set. Switch 17
// (silent) is clamped to 0..1 in VALUE itself, and setting it to 1 forces
// batch mode (switch 7 = 1).
void SET_IPAR(int N, int& VALUE);

// One entry of the macro-file level table: level L is read from or written
// to unit LUMAC + L - 1.
struct MacroLevel {
  std::string name;   // file name, default extension added
  int requested = 0;  // repeat count asked for by DO
  int remaining = 0;  // passes still to run, DO only
};

// The rest of the dialogue's process-wide state, kept beside the switches so
// that one reset clears everything.
struct MacroState {
  std::vector<MacroLevel> levels;  // levels[L - 1] is level L
  int end_of_input_count = 0;      // ends of input met in a row by MACRLN, any unit
  // Set by a "*" answer or by the error dialogue's R: the question being
  // asked is answered on the terminal. One flag for all question routines,
  // since only one question is asked at a time; cleared when the answer is
  // settled and when recording starts.
  bool forced_terminal = false;
  // Words of the macro identifier last split by IDCHK, kept for calls that
  // do not split again.
  std::array<std::string, 5> ident_words;
  int ident_word_count = 0;
  // Unit the command line being executed was read from; 0 when the command
  // did not come through the answer reader.
  int command_unit = 0;
};

// The dialogue's state record beyond the switches.
MacroState& macro_state();

// Entry L (1 and up) of the macro-file level table; the table grows on demand.
MacroLevel& macro_level(int L);

// Puts every switch back to its start value 0 and clears the level table,
// the end-of-input count and the question state; for tests.
void reset_dialogue_switches();

}  // namespace tendra
