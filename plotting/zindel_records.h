// The records of the plotting module ZINDEL: owned by its main program for
// the whole run and handed by reference to the command groups. A record
// built by default holds the values of the start, before the main program
// fills the unit table; nothing is allocated afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tendra::zindel {

inline constexpr int kUnitTableSize = 20;
inline constexpr int kFileNameLength = 54;
inline constexpr int kTitleRows = 35;
inline constexpr int kTitleWords = 310;
inline constexpr int kWorkWords = 400000;

// A row of the title table: first word in the title text area (from 1),
// number of words, defined flag (0/1).
struct TitleRow {
  int first_word = 0;
  int words = 0;
  int defined = 0;
};

// The fixed title table: row 1 80 characters, rows 2-5 40, rows 6-8 60,
// rows 9-28 20 and rows 29-35 60, laid end to end from word 1.
std::array<TitleRow, kTitleRows> title_table();

struct ZindelRecords {
  // Unit table (entries 1-9 are also the command processor's system
  // parameters 1-9); index entry - 1.
  std::array<std::int32_t, kUnitTableSize> units{};
  // File names of the print file, plot file and pseudo-file (entries 4 and 5
  // unused), 54 characters each.
  std::array<std::string, 5> file_names{};
  // Device table: display device, cleared by SET-DISPLAY-DEVICE, remote
  // device, remote line, unused, remote-changed flag.
  std::array<int, 6> devices{};
  std::array<std::string, 2> device_names{std::string(4, ' '), std::string(4, ' ')};
  // Plot set-up state; field 2 is the number of title-table rows.
  std::array<int, 15> state{};
  std::array<float, 25> view{};
  std::array<int, 6> part_switches{};
  std::array<int, 6> part_colours{};
  std::array<float, 6> page{};
  std::array<float, 6> area{};
  std::array<std::int32_t, 800> identification{};  // 100 plots of 8 words
  std::array<std::int32_t, kTitleWords> title_text{};
  std::array<TitleRow, kTitleRows> titles = title_table();
  std::array<std::int32_t, 128> ipcom{};
  std::vector<std::int32_t> work = std::vector<std::int32_t>(kWorkWords, 0);
  std::vector<std::int32_t> qdl_work = std::vector<std::int32_t>(kWorkWords, 0);
  // Command buffers of GETCOM.
  std::array<int, 5> icom{};
  std::array<int, 300> int_values{};
  std::array<float, 300> real_values{};
  std::array<double, 3> double_values{};
  std::string char_values = std::string(200, ' ');
  std::array<std::int32_t, 300> word_values{};
  std::array<int, 30> positions{};
  std::array<int, 30> counts{};
  bool stop = false;

  ZindelRecords();
};

// Fills the unit table as the start does: all 20 entries four blanks, then
// the entries the module uses from the installation parameters.
void fill_unit_table(ZindelRecords& r);

}  // namespace tendra::zindel
