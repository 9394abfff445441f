// The tables of the command processor: the internal and the user command
// set (one layout, smaller limits for the internal set), the character
// table with its class boundaries, and the system parameters. VOKA fills
// them once; afterwards they are read.
//
// Arrays keep the one-based numbering of the definition file: element 0 of
// every vector is unused, and the integer tables are column-major blocks
// (column, row) as they lie in the file, reached through the accessors.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tendra::cmdproc {

inline constexpr int kWordLength = 12;
inline constexpr int kLeadingTextLength = 32;
inline constexpr int kItemLength = 4;
inline constexpr int kCommandRowColumns = 8;
inline constexpr int kTreeColumns = 5;
inline constexpr int kParameterRowColumns = 11;
inline constexpr int kParameterTypeColumns = 2;

// Data types and value kinds of parameters.
inline constexpr int kTypeInteger = 1;
inline constexpr int kTypeReal = 2;
inline constexpr int kTypeName = 3;
inline constexpr int kTypeText = 4;
inline constexpr int kKindInteger = 1;
inline constexpr int kKindReal = 2;
inline constexpr int kKindDouble = 3;
inline constexpr int kKindCharacter = 4;
inline constexpr int kKindHollerith = 5;

struct CommandSetLimits {
  int words = 0;
  int parameters = 0;
  int items = 0;
  int reals = 0;
  int commands = 0;
};

inline constexpr CommandSetLimits kInternalLimits = {25, 17, 21, 3, 16};
inline constexpr CommandSetLimits kUserLimits = {900, 900, 900, 900, 256};

struct CommandSet {
  CommandSetLimits limits;
  std::vector<std::string> words;             // COMMAND_WORDS, 12 characters
  std::array<std::int32_t, 6> group_start{};  // WORD_GROUP_START(1..5)
  std::vector<std::int32_t> command_rows;     // COMMAND_ROWS(8, command)
  std::vector<std::int32_t> tree;             // COMMAND_TREE(5, command)
  std::vector<std::int32_t> parameter_rows;   // PARAMETER_ROWS(11, parameter)
  std::vector<std::int32_t> parameter_types;  // PARAMETER_TYPES(2, parameter)
  std::vector<std::string> parameter_texts;   // PARAMETER_TEXTS, 32 characters
  std::vector<std::string> items;             // VALUE_ITEMS, 4 characters
  std::vector<float> reals;                   // VALUE_REALS
  // Counts in use: commands, parameters, words, items, reals.
  int command_count = 0;
  int parameter_count = 0;
  int word_count = 0;
  int item_count = 0;
  int real_count = 0;

  std::int32_t& command_row(int column, int command) {
    return command_rows[static_cast<std::size_t>(kCommandRowColumns * (command - 1) + column)];
  }
  std::int32_t& tree_code(int column, int command) {
    return tree[static_cast<std::size_t>(kTreeColumns * (command - 1) + column)];
  }
  std::int32_t& parameter_row(int column, int parameter) {
    return parameter_rows[static_cast<std::size_t>(kParameterRowColumns * (parameter - 1) +
                                                   column)];
  }
  std::int32_t& parameter_type(int column, int parameter) {
    return parameter_types[static_cast<std::size_t>(kParameterTypeColumns * (parameter - 1) +
                                                    column)];
  }
};

inline constexpr int kCharacterTableLength = 91;
inline constexpr int kActiveSubsets = 128;

// CHARACTER_CLASSES(1..5): first positions of the letters, lower-case
// letters, digits and special characters, and the end; the table positions
// of the editing characters are in the reading state.
inline constexpr std::array<int, 5> kCharacterClasses = {1, 30, 59, 69, 92};

struct CommandTables {
  CommandSet internal;
  CommandSet user;
  std::string character_table;              // CHARACTER_TABLE, 91 characters
  std::array<int, 11> system_parameters{};  // (1..10)
  std::array<int, kActiveSubsets + 1> active_subsets{};
  int terminal_output_unit = 0;
  std::string definition_header;  // the 80-character header record
};

// The one table record of the process.
CommandTables& command_tables();

// Blanks and clears both command sets, sets their limits, builds the
// internal command set, the character table, the prompt ">" and the reading
// state with output on the terminal unit currently remembered.
void INITBL();

}  // namespace tendra::cmdproc
