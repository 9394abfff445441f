// The macro switch block of the question-answer dialogue: 19 integer
// switches, numbered 1 to 19, all 0 at program start. One block per process;
// the dialogue, its macro commands and other subsystems read and set it by
// number.
#pragma once

namespace tendra {

// Switch numbers of the block.
inline constexpr int kSwitchWait = 1;          // IWAIT
inline constexpr int kSwitchDisplay = 2;       // IDISP
inline constexpr int kSwitchFile = 3;          // IFILE
inline constexpr int kSwitchResult = 4;        // IRESU
inline constexpr int kSwitchMessageUnit = 5;   // LUMSG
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

// Puts every switch back to its start value 0; for tests.
void reset_dialogue_switches();

}  // namespace tendra
