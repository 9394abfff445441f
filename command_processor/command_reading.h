// Command reading: GETCOM reads lines from the terminal or a running macro,
// joins continuation lines, checks and edits them, identifies the command
// among the internal and the user set, has its values assigned, prompts for
// the missing ones and runs internal commands itself. Only complete user
// commands reach the caller.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_processor/command_tables.h"

namespace tendra::cmdproc {

// Reads the next user command: ICOM (5 integers) receives its number and
// tree code, the value arrays its values (one-based views; `characters`
// keeps its length). IERR is what PARLIN left for the last action line (0
// when every value was accepted). When the terminal input ends, message 13
// is written once and ICOM is all 0 with IERR -13 (a new command was
// awaited) or -14 (a command was incomplete and is dropped); a terminal
// read error that recurs counts as that end, and so do 100 terminal lines in
// a row that cannot be taken (message 160). Lines the reading refuses are
// reported by error messages only (error_message_count, messages.h).
void GETCOM(std::span<int> ICOM, std::span<std::int32_t> integers, std::span<float> reals,
            std::span<double> doubles, std::string& characters,
            std::span<std::int32_t> hollerith, std::span<int> positions, std::span<int> counts,
            int& IERR);

// Reads one action line (an input line and its continuation lines) into
// `action_line` (240 characters) from the source the reading state gives;
// `first_wanted` is 0 for a command line, else the parameter asked for.
// IERR -1 to -4 terminal read failures (new command, user parameter,
// internal parameter, continuation), -5 macro read failure (macro ended),
// -6 inconsistent state, -7 illegal character (message 27), -9 action line
// too long (message 81), -10 macro unit not closed at its end.
void GETACT(std::string& action_line, int first_wanted, int& IERR);

// Appends `input` (its first to last non-blank character, a final "&"
// removed and setting `continuation` to 1) to `action_line`. IERR -9 and
// message 81 when the action line would pass 240 characters.
void ADDACT(std::string& action_line, std::string_view input, int& continuation, int& IERR);

// IERR -7 and message 27 with the first character of `line` (up to its last
// non-blank) that the character table lacks.
void CHKCHR(std::string_view line, std::string_view table, int& IERR);

// Identifies the command named at the start of `action_line` (the name is
// upper-cased there): ICOM and the command class of the reading state are
// set. IERR -1 more than 4 parts (126), -2 a part over 16 characters (127),
// -3 no such command (128), -4 ambiguous (129), -5 subset out of range or
// not available (149, 150).
void IDTCOM(std::string& action_line, std::span<int> ICOM, int& IERR);

// Starts the last user command again for REPEAT. IERR -1 none (152), -2 it
// has no parameters (153), -3 too many (144); REPEAT is then switched off.
void RPTCOM(std::span<int> ICOM, int& IERR);

// Availability of subset s: 0 available, an index in the active-subset
// list, -1 out of range, -2 not active.
int CHKSUB(int s);

// Name parts of a command name: text (1..4) and state 1 given, -1 empty,
// 0 absent.
struct CommandNameParts {
  std::array<std::string, 5> text;
  std::array<int, 5> state{};
  int count = 0;
};

// Splits `token` at hyphens. IERR -1 more than 4 parts, -2 a part longer
// than `longest`; `failing` then holds the count or the part number.
void split_command_name(std::string_view token, int longest, CommandNameParts& parts,
                        int& failing, int& IERR);

// The commands of `set` that the parts name, in the order found, and the
// first exact match (0 none). With empty parts only, every command that has
// a word at the position of the last part.
struct CommandNameMatch {
  std::vector<int> commands;
  int exact = 0;
};
CommandNameMatch match_command_name(CommandSet& set, const CommandNameParts& parts);

}  // namespace tendra::cmdproc
