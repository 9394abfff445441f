// Building blocks shared by the readers of the dynamic input file: the sizes
// of the input control arrays, group headings, the reserved-space check that
// every reader makes before it stores, file names read with the special
// characters switched off, and the card reader's verdict.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/fortran_format.h"

namespace tendra {

// Number of data groups of the dynamic input.
inline constexpr int kDynamicGroups = 41;
// Words reserved for each of the input control arrays 101 and 102.
inline constexpr int kDynamicStoreWords = 100'000;
// Words of the text array 197 (file names, four characters a word).
inline constexpr int kDynamicTextWords = 160;
// Fields of the identification list before the vessel identifiers, and the
// most vessels it holds.
inline constexpr int kIdentifierFields = 10;
inline constexpr int kMaxIdentifiedVessels = 10;

// The identification list: fields 1 riser, 2 environment, 3 vessel of the
// run, 4 static condition, 5 irregular sea, 6 result, 7 and 8 spare, 9 run
// date, 10 run time, then one field per vessel; six characters each.
using IdentificationList = std::span<std::string>;

// Markers of a refused value in the echo of the dynamic readers.
inline constexpr std::string_view kDynamicErrorMark = "** ERROR INPUT **";
inline constexpr std::string_view kDynamicErrorMarkShort = "** ERROR INPUT**";

namespace dynamic_input {

// Two empty lines, the title after three blanks and the group label
// ("DATA GROUP A1") from column 60, a rule of dashes under the title, one
// empty line.
void heading(int unit, std::string_view title, std::string_view group);

// The read sequence number and the group number that the reserved-space
// message names; set by the input reader before each group.
void set_group_context(int sequence, int group);

// True when nint integers from integer position ip and nreal reals from real
// position rp fit into the control arrays IINP and RINP (their sizes are the
// reserved lengths). Otherwise prints the reserved-space message and returns
// false: the reader then refuses its group with status -1 and stores
// nothing.
bool store_room(std::span<const std::int32_t> IINP, std::int64_t ip, std::int64_t nint,
                std::span<const float> RINP, std::int64_t rp, std::int64_t nreal, int unit);

// The reserved-space message with the positions as they stand: "ATTEMPTING
// TO EXCEED RESERVED SPACE FOR INPUT ARRAYS", the positions and the group.
void reserved_space_message(int ip, int rp, int unit);

// Reads a file name of at most `length` characters into name, with the
// special characters switched off during the read so that "/", "$" and "&"
// belong to it: the columns from the next item on, blanks included, or with
// item_only only the item up to the next blank (for a card that holds a
// further item after the name). False, name unchanged, when the name is
// longer than its field: the caller refuses the group rather than open a
// file of a cut name. An absent item leaves name unchanged and gives true.
bool read_file_name(int length, std::string& name, bool item_only = false);

// Packs `name` (blank-padded or cut to words x 4 characters) into the words
// from `first` (1-based) of the text array 197.
void pack_name(std::span<std::int32_t> text_array, int first, int words, std::string_view name);

// The text of `words` words from `first` (1-based) of the text array 197.
std::string unpack_name(std::span<const std::int32_t> text_array, int first, int words);

// Leaves the card reader on the next identifier card of the dynamic input
// (or at the end of the input): the current card when it is one, else the
// first one after it. Data cards that begin with a letter, such as the
// load-type cards of a group, are passed over.
void pass_to_identifier();

// The card reader's status word is negative (an undecodable item or the end
// of the input).
bool card_failed();

// Writes one print line.
void put(int unit, const Line& line);

// The block of a group whose entries are stored by kind (E13 load types,
// E14 water-kinematics conditions): word 1 the number of slots S, word 2
// the number of entries; entry k (from 1) has the start and count of its
// integer words at words 2k + 1 and 2k + 2 and of its real values at words
// 2S + 2k + 1 and 2S + 2k + 2. The entries' words follow the header of
// HEADER_WORDS words; their reals start at the group's first real.
class EntryBlock {
 public:
  EntryBlock(std::span<std::int32_t> block, int slots, int header_words);
  // Where the next entry's words and reals go (from 1 in the block and in
  // the group's reals).
  int next_int() const { return next_int_; }
  int next_real() const { return next_real_; }
  // Records the entry just stored with its counts and the next one's starts.
  void add(int nint, int nreal);

 private:
  std::int32_t& word(int w) { return block_[static_cast<std::size_t>(w - 1)]; }
  std::span<std::int32_t> block_;
  int slots_, real_pairs_;
  int next_int_, next_real_ = 1;
};

// An entry's reader of group ROUTINE failed with STATUS: the rest of the
// group is passed over and the group reports at label 7000; IERR = STATUS.
void entry_reader_failed(std::string_view routine, int status, int unit, int& IERR);

}  // namespace dynamic_input
}  // namespace tendra
