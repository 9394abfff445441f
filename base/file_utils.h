// Opening, closing and identifying the files of numbered units, environment
// variables, terminal flush, upper-casing, the length of a text without its
// trailing blanks and texts in fixed-width fields. Every module opens its
// files through OPNFIL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tendra {

// Open codes of OPNFIL (status: kOpen* of base/units.h, unlisted codes act
// as unknown).
inline constexpr int kAccessSequential = 10;  // and any unlisted code
inline constexpr int kAccessDirect = 20;      // record length from the argument, in words
inline constexpr int kAccessDatabase = 30;    // direct, 128 words per record
inline constexpr int kFormFormatted = 1;      // other codes: the form of the access code
inline constexpr int kFormUnformatted = 2;
inline constexpr int kBlankZero = 1;  // other codes: blanks in numeric fields are ignored

// Connects `unit` (1 to 99) to file `name` (unused for scratch files; trailing
// blanks are not part of the name) with the open codes above; `recl` counts
// 32-bit words and is used by access code 20 only. With print_switch > 0 and
// msg_unit > 0 the file characteristics are listed on msg_unit; errors are
// listed when msg_unit > 0. IERR: -901 illegal unit, -902 illegal record
// length, otherwise minus the I/O status of a failed open.
void OPNFIL(std::string_view name, int unit, int status, int access, int form, int blank, int recl,
            int print_switch, int msg_unit, int& IERR);

// Closes `unit`: code 1 keeps the file, 2 deletes it, others use the default
// disposition (scratch files go). A successful close is reported when
// print_switch > 0 and msg_unit >= 0, a failure when msg_unit > 0.
// IERR is minus the I/O status of a failed close.
void CLSFIL(int unit, int code, int print_switch, int msg_unit, int& IERR);

// Full name of the file on `unit` (1 to 127), or, when that unit is not
// connected or outside 1 to 127, the full name and unit of the file `name`.
// name.size() is the fixed field length: the full name is returned left-
// adjusted and blank-padded to it; a full name that does not fit is refused
// (name and unit unchanged, IOS = kIoNameTooLong). Reports go to |msg_unit|
// when msg_unit != 0; msg_unit >= 1 also lists the returned values.
// IERR: -1 neither unit nor name, -2 inquiry by unit failed, -3 named file
// absent or inquiry by name failed; IOS is the I/O status.
void GETFNM(int& unit, std::string& name, int msg_unit, int& IOS, int& IERR);

// Value of environment variable `name` (trailing blanks ignored). `value` is
// a field: the value is blank-padded to its incoming size and the field grows
// for a longer value, so nothing is cut. An unset variable gives all blanks.
// len is the position of the last non-blank character, 0 when there is none.
void ENVVAL(std::string_view name, std::string& value, int& len);

// The value of environment variable `name`, empty when it is unset or blank.
std::optional<std::string> environment_value(std::string_view name);

// A number of an environment value: optional blanks, an optional sign and
// digits, optional blanks; magnitudes beyond 10^12 saturate there. Empty
// when the text is not such a number.
std::optional<std::int64_t> environment_number(std::string_view text);

// Name of a side file of the run named after print file `print_name`: the
// last path component (after the last "/" or "\") up to its last "_", then
// "_" and `word`. Without an underscore (or with only a leading one) the part
// is the name before its last "." (the whole name when it has none). When the
// part is longer than `part_limit` characters the name is `word` alone.
std::string side_file_name(std::string_view print_name, std::string_view word,
                           std::size_t part_limit = 70);

// Whether the file `name` is connected to a unit of this process (an input
// or output that the run holds open), which an output must not replace.
bool file_held_by_run(std::string_view name);

// Whether `name` is an existing regular file whose first 512 bytes hold a
// NUL byte: binary data (a database, results, plot or pseudo-file) that a
// text output written in its place would destroy.
bool binary_file_exists(std::string_view name);

// `name` placed in the folder of print file `print_name` (the print name up
// to its last "/" or "\"), so that side files open beside the print file.
std::string beside_print_file(std::string_view print_name, std::string_view name);

// The static analysis's side file "_consta.asc" for the cross-section
// program Moskel, beside the print file; the part before the underscore is
// never cut.
std::string moskel_file_name(std::string_view print_name);

// Forces buffered output of the terminal units 0 and 6 out.
void FLUSTD();

// Replaces a to z by A to Z in place; every other byte is left as it is.
void UPCASE(std::string& text);

// Position (from 1) of the last character of `text` that is not a blank, 0 for
// an empty or all-blank text. The three give the same answer; they differ
// only in how they probe long, mostly blank fields before scanning.
int NAMLEN(std::string_view text);
int LENNBL(std::string_view text);
int LSTNBL(std::string_view text);

// Position of the last non-blank character at or before position n (from 1),
// 0 when there is none; n itself when n <= 0. Positions beyond the end of
// the text count as blanks.
int LASTNB(std::string_view text, int n);

// `text` in a field of exactly n characters: cut, or blank-padded on the right.
std::string fixed_width(std::string_view text, std::size_t n);

// `text` without its trailing blanks: its first LENNBL(text) characters.
std::string trim_trailing(std::string_view text);

}  // namespace tendra
