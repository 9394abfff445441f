// Data-group input conventions shared by every module input reader: an input
// file is a sequence of data groups, each opened by an identifier card whose
// first three items, cut to four characters, form a 12-character key looked
// up in the module's identifier table. A module input loop reads:
//   NXTCRD; then repeatedly FRDRST and READID:
//     -999 ends the loop, -1 skips the card with SKPCRD(1), otherwise the
//     group reader runs and leaves the next identifier card current;
//   after the loop CHKMDG reports the mandatory groups not given.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Identifier table of a module: entry k (1..n) is the key of group k, 12
// characters (shorter entries are compared blank-padded).
using IdTable = std::span<const std::string_view>;

// The three 4-character words of an identifier card.
using IdWords = std::array<std::string, 3>;

// Section letters and status text of one group, as CHKMDG reads them: the
// status text contains "MANDATORY" for a group that must be given.
struct GroupClass {
  std::string_view sections;
  std::string_view status;
};

// Decodes the identifier of the current card into words (DECC1, 4 characters
// each) and looks it up: number = its group number. IERR = -999 when the card
// holds no item or the reader is at end of file, -1 when the key is not in
// the table; each reported through ERRRTN when unit > 0.
void READID(IdTable table, IdWords& words, int n, int& number, int unit, int& IERR);

// The three words that would make the current card an identifier, read from
// its start; the card is left to be read from its start again.
IdWords card_identifier_words();

// Position 1..n of the first table entry equal to the three words in all 12
// characters; 0 when there is none or n <= 0.
int IFIND3(IdTable table, const IdWords& words, int n);

// name: two packed words; list: n entries of two packed words. first = the
// position of the first equal entry, second = the position of the next one
// after it (0 when there is none); when the name is absent second = -1 and
// first is unchanged.
void FNDID2(std::span<const std::int32_t> name, std::span<const std::int32_t> list, int n,
            int& first, int& second);

// Blanks the first count characters of text (nothing for count <= 0).
void FILBLK(std::string& text, int count);

// Packs the first count characters of text into ceil(count/4) words, four
// characters to a word, blank-filled; characters beyond the text count as
// blanks. At most 64 words; nothing for count <= 0.
void PACKA4(std::string_view text, std::span<std::int32_t> words, int count);

// array(1..k) = i1..ik, k = min(n, 5); nothing for n < 1.
void SETIV5(int n, std::span<std::int32_t> array, int i1, int i2, int i3, int i4, int i5);
void SETRV5(int n, std::span<float> array, float r1, float r2, float r3, float r4, float r5);

// True when a non-blank column ("/", "&" and "$" included) follows the item
// position on the current card.
bool CARDBL();

// Reads integers (FRDIN1) into array(1..n) while the rest of the card is not
// blank; elements not reached keep their values. RDREAS: the same for reals.
void RDINTS(std::span<std::int32_t> array, int n);
void RDREAS(std::span<float> array, int n);

// Echoes the current card on unit (>= 1): a blank, number in 6 columns, ": "
// and card columns 1 to 260.
void PRCARD(int number, int unit);

// Writes three texts framed as a 72-column box (for 60-character texts).
// IERR is not changed.
void PRBOX3(const std::array<std::string_view, 3>& texts, int unit, int& IERR);

// Converts a version text "a.b.c" (digits, points and minus signs) to
// 10000 a + 100 b + c. Any other character, a minus sign inside a number or
// a number beyond 32 bits: IERR = -1 with a message (label 7000), version 0.
void GTINVE(std::string_view text, int& version, int unit, int& IERR);

// Reports every group i (1..n) not given (given[i] == 0) that belongs to one
// of the active sections (letters up to the first blank) and whose status
// contains "MANDATORY". IERR = minus the number of groups reported.
void CHKMDG(int n, std::span<const std::int32_t> given, std::string_view active,
            std::span<const GroupClass> classes, IdTable table, int unit, int& IERR);

}  // namespace tendra
