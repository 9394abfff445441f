// Building blocks shared by the readers of the static input file: group
// headings, the reserved-space check of the input stores, text items read
// with the special characters switched off, and the card reader's verdict.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/fortran_format.h"

namespace tendra {

// Number of data groups of the static input and size of each input store.
inline constexpr int kStaticGroups = 21;
inline constexpr int kStaticStoreWords = 50'000;

// Marker of a refused value in the echo of the static readers.
inline constexpr std::string_view kStaticErrorMark = "** ERROR **";

namespace static_input {

// Two empty lines (after a page-eject record "1" when eject is set), the
// title after three blanks and the group label from column 60, a rule of
// dashes under the title, one empty line.
void heading(int unit, std::string_view title, std::string_view group, bool eject = false);

// The read sequence number and the group number that the reserved-space
// message names; set by the input reader before each group.
void set_group_context(int sequence, int group);

// True when nint integers from integer position ip and nreal reals from real
// position rp fit into stores of `limit` elements. Otherwise prints the
// reserved-space message of the input reader and returns false: the reader
// then refuses its group with status -2 and stores nothing.
bool store_room(std::int64_t ip, std::int64_t nint, std::int64_t rp, std::int64_t nreal, int limit,
                int unit);

// The reserved-space message with the positions as they stand.
void reserved_space_message(int ip, int rp, int unit);

// Reads a file name of `length` characters with the special characters
// switched off during the read and on again afterwards, so that "/" and "$"
// belong to the name: the columns from the next item on, blanks included
// (DECT1), or with item_only only the item up to the next blank (DECC1), for
// a card that holds a further item after the name.
std::string read_file_name(int length, bool item_only = false);

// The card reader's status word is negative (an undecodable item or the end
// of the input).
bool card_failed();

// Writes one print line.
void put(int unit, const Line& line);

// The system type of the riser the static input is read for (1 SA ... 5 AR,
// 0 when the model database does not tell it); set by the input reader
// before the groups are read.
void set_system_type(int IATYPS);

// The labels of the four catenary parameters in their echo, in capitals or
// as the finite-element groups print them. The start values belong to the
// end the shot starts from and the tolerances to the end it aims at: the
// lower end for the SA and SB systems, the upper end for the others.
std::array<std::string, 4> catenary_parameter_labels(bool capitals);

}  // namespace static_input
}  // namespace tendra
