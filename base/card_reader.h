// The free-format card reader FREAD: one current card (a line of the input
// file, 260 columns) per process, its settings, the search for the next item
// and the skipping of illegal cards. The values of the items are decoded by
// the read entries of base/card_items.h.
//
// Messages go to the message unit (setting 4): a positive unit gets English
// texts, a negative unit the Norwegian texts on its absolute value, unit 0
// nothing. Settings are addressed by number:
//   1 status (0 clean, -1 per illegal character, -10000 at end of file)
//   2 end-of-data flag (1 after a "$")
//   3 input unit            4 message unit
//   5 packing limit (highest bit offset that still takes a character, 24)
//   6 item position (column the reader stands on; 0 before column 1)
#pragma once

#include <cstdint>
#include <string_view>

namespace tendra {

inline constexpr int kCardColumns = 260;
inline constexpr int kMarkerColumns = 80;
inline constexpr int kFreadEndOfFile = -10000;
// Exit code of the process when the end-of-file limit stops it.
inline constexpr int kFreadAbortExitCode = 3;

// Resets the reader: settings 0, 0, 5, 6, 24, 0; blank card and marker line;
// end-of-file limit 10, count 0, warning on; modes OFF, OFF, OFF, ENG; the
// special characters "$", "/" and "&" all on.
void FRDINI();

// Test hook: FRDINI, the whole reader state back to its start values.
void card_reader_reset();

// Sets setting k (1..6) to value; any other k is ignored.
void FRDSET(int k, int value);

// k = 1..6: value = setting k; k = 7..266: value = card word of column k - 6
// (the column's character in the lowest byte, blanks in the other three).
// Any other k leaves value unchanged.
void FRDGET(int k, std::int32_t& value);

// End-of-file warning on when sw > 0, otherwise off.
void FRDEOW(int sw);

// Sets the end-of-file limit (negative: no limit) and resets the count to 0.
void FRDLIM(int limit);

// Modes: m1..m3 "OFF"/"ON" (upper-casing of text words, DECC1, DECT1);
// m4 "ENG"/"NOR" (letter set of the upper-casing). Another text leaves that
// mode unchanged; compared blank-padded and case-sensitively.
void FRDMOD(std::string_view m1, std::string_view m2, std::string_view m3, std::string_view m4);

// Switches the special character c ("$", "/", "&" or "ALL") "ON" or "OFF".
// Any other text changes nothing.
void FRDSPC(std::string_view c, std::string_view state);

// Reads the next card from the input unit, passing over comment cards (an
// apostrophe in column 1); TAB and CR become blanks. Clears the marker line,
// status, end-of-data flag and item position. At end of file (or any read
// failure) the card is blank and the status -10000 (see FRDEND).
void NXTCRD();

// Restarts decoding of the current card: marker line, status, end-of-data
// flag and item position back to blank and 0; the card is kept.
void FRDRST();

// The status (setting 1).
int FRDSTA();

// True when the status is -10000 (end of file met).
bool FRDEOF();

// Lines read from the input unit (comment and continuation lines included)
// since setting 3 was last set: after NXTCRD, the line number of the card
// (or of its last continuation line) in a file read from its start.
long long frd_lines_read();

// True when a line of the current card, or a continuation line read since,
// held more than blanks past column 260: those characters are not on the
// card, so a reader that must see the whole line refuses it.
bool frd_card_cut();

// Positions the reader on the next item. flag in: 1 honours the switches of
// "/", "&" and "$"; any other value treats all three as special. flag out:
// 1 an item begins at the item position, 0 absent (a "/" or the card is
// exhausted), -1 a "$" ended the data. An "&" reads a continuation card.
void NXTITM(int& flag);

// Skips the current (illegal) card and the cards after it up to the next card
// whose first non-blank character is a letter, which becomes current. With
// p != 0 writes the illegal card and the count of skipped cards.
void SKPCRD(int p);

// True when the first non-blank character of the current card is a letter
// (upper-cased first when mode 1 or 2 is on); false at end of file. Sets the
// item position to 0.
bool CRDALF();

// Marker line: mode 1 marks the item position (status - 1; "*" in marker
// columns 1..80), mode 2 writes the illegal-character report of the card,
// any other mode clears the marker line.
void FRDMRK(int mode);

// End of file met: status -10000, count + 1, the warning when switched on.
// When the limit is not negative and the count exceeds it, writes the abort
// line, closes the units and ends the process with kFreadAbortExitCode.
void FRDEND();

// The character held in a card word (its first byte).
char CRDCHR(std::int32_t word);

// Upper-cases one character by mode 4: "a" to "z", and with "NOR" also the
// codes 123 to 125.
char UPCHAR(char c);

// ---- Access for the item decoders of base/card_items.cpp ----

// Character of card column 1..260; blank for any other column.
char card_char(int column);

// Mode k (1..4); 0 for any other k.
int frd_mode(int k);

// First card column after column `after` that is not blank; 0 when the rest
// of the card is blank.
int frd_next_nonblank(int after);

// True while the special character c ("$", "/" or "&") is switched on.
bool frd_switch_on(char c);

// Lowers the status by 1 (an illegal character or a bad length argument).
void frd_lower_status();

// Writes one message line to the message unit in its language.
void frd_message(std::string_view english, std::string_view norwegian);

// Reads a continuation card after "&": TAB and CR become blanks, no comment
// test; marker line, status and end-of-data flag are kept, the item position
// becomes 0. Returns false after running FRDEND at end of file.
bool frd_continuation_card();

}  // namespace tendra
