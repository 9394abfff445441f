// PELTOS's own build of the key-results writer: the state of the file lives
// in the caller's control block KVXCTL, kvx_open writes the two heading
// lines, kvx_prkvx can write only the first rows of a matrix, and kvx_close
// reports the closing. The lines are those of the shared writer of
// base/key_results.h, which LOSTEG and MURVAL keep using.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// The control block of the key-results file.
struct KVXCTL {
  int unit = 0;
  int opened = 0;    // -1 while the file is open (bit 0 tested), else 0
  std::string name;  // 256 characters, blank-padded
};

// Opens file `name` (trailing blanks ignored) on `unit` and writes the
// heading with `generator`. A call while the file is open is not refused.
// IERR = -1 when the file cannot be opened; unchanged on success.
void kvx_open(KVXCTL& ctl, std::string_view name, int unit, std::string_view generator, int lpri,
              int& IERR);

// Writes a matrix block: A holds NLIN rows and NCOL columns column by
// column; X, when given, is the first value of every row; NLIN_USE, when
// given, the number of rows written. IERR = -1 when the file is not open,
// -2 for NLIN < 1, a column count (NCOL, plus 1 with X) outside 2 to 21 or
// arrays shorter than the dimensions, -3 for NLIN_USE outside 1 to NLIN;
// nothing is written then. IERR is unchanged on success.
void kvx_prkvx(KVXCTL& ctl, std::optional<std::span<const float>> X, std::span<const float> A,
               int NLIN, std::optional<int> NLIN_USE, int NCOL, std::string_view matrix_name,
               std::string_view x_label, std::string_view y_label, std::string_view legends,
               std::optional<std::string_view> options, int lpri, int& IERR);

// Writes the END line and closes the file. IERR = -1 when the file is not
// open, or the status of a failed close; unchanged on success.
void kvx_close(KVXCTL& ctl, int lpri, int& IERR);

}  // namespace tendra
