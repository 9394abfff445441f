// The key-results file: a text file of named matrices in KURVEX format, read
// by a separate plotting tool. One writer per process; its file is opened
// once, filled with blocks and closed with the END line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Longest file name that kvx_open accepts (the name field of the writer state).
inline constexpr int kKvxNameLength = 256;

// Opens file `name` (trailing blanks ignored) as a formatted sequential file
// on `unit` and writes the heading with `generator`. Messages go to msg_unit.
// IERR is always set: 0, or -1 when the writer is already open, the name is
// longer than kKvxNameLength, the open fails or the heading fails.
void kvx_open(std::string_view name, int unit, std::string_view generator, int msg_unit, int& IERR);

// Takes `unit` as the key-results unit and, when a file is connected to it,
// marks the writer open and writes the two heading lines. IERR = -1 when no
// file is connected; unchanged on success.
void kvx_head(std::string_view generator, int unit, int msg_unit, int& IERR);

// Writes one matrix block: A holds NLIN rows and NCOL columns column by
// column (leading dimension NLIN); X, when given, is the first column of
// every row. Texts are written with their full length. IERR = -1 when the
// writer is not open, -2 for NLIN < 1 or a column count (NCOL, plus 1 with
// X) outside 2 to 21, or arrays shorter than the dimensions; the file is then
// left as it was. IERR is unchanged on success.
void kvx_prkvx(std::optional<std::span<const float>> X, std::span<const float> A, int NLIN,
               int NCOL, std::string_view matrix_name, std::string_view x_label,
               std::string_view y_label, std::string_view legends,
               std::optional<std::string_view> options, int msg_unit, int& IERR);

// Writes the END line and closes the file, keeping it. IERR = -1 when the
// writer is not open, or the status of a failed close; unchanged on success.
void kvx_close(int msg_unit, int& IERR);

// Name of the key-results file belonging to print file `print_name`: leading
// blanks dropped, cut before the last "." of the last path component ("/" or
// "\" separate components) or after the last non-blank character when that
// component has no ".", at most 252 characters, then ".kvx".
std::string kvx_file_name(std::string_view print_name);

// Closes the writer state without touching any unit (for tests).
void kvx_reset();

}  // namespace tendra
