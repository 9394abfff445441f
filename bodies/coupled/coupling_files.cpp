/*
 * Opens the files of a coupled run and finds how large the body system's work array must be.
 * QAVOPN walks a fixed table, reads one file name per entry from the input unit and stops at the
 * first file that does not open. QAVWRK relies on those files being open, because it reads control
 * data through the same unit numbers. It reads twice: first into a generous array 331 to learn the
 * true length, then into one of exactly that length. On success the array is released again, so
 * that only the two sizes remain.
 */
#include "bodies/coupled/coupling_files.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/record_transfer.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"

namespace tendra {

namespace {

// `unit_entry` is a position in the INSPAR table, not a unit number; `label` goes to the error
// stack when this file fails to open.
struct CouplingFile {
  std::string_view prompt;
  int unit_entry;
  int label;
};

constexpr std::array<CouplingFile, 3> kCouplingFiles = {{
    {" ifnini.vekta - ", 41, 1000},
    {" ifnpre.vekta - ", 42, 2000},
    {" ifntsf.ffi - ", 43, 3000},
}};

constexpr int kNameLength = 80;
// Room offered to the first read, whose true length is not yet known; word 2 of the data then
// gives the length for the second.
constexpr int kControlReadWords = 1000000;

// One line of standard input, cut to the name field, without a line end.
std::string read_coupling_name(int unit) {
  // A read error gives the same empty name as a blank line. The carriage return goes before the
  // cut, so a name of exactly 80 characters keeps its last one.
  std::string line;
  if (unit_read(unit, line) != 0) return std::string();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kNameLength) line.resize(kNameLength);
  return trim_trailing(line);
}

void coupling_status_line(int term, std::string_view status, std::string_view name) {
  unit_write(term, Line().A(" OPEN STATUS ").A(status).A(" for FILE ").A(name).str());
}

// The words of array 331 of the module's work array; empty when it has no
// storage.
std::span<std::int32_t> body_words(std::span<std::int32_t> MCM) {
  // DMSINF item 3 counts from 1, hence the minus one. The span must be fetched anew whenever array
  // 331 is redefined.
  const int count = DMSINF(MCM, 331, 1);
  const int first = DMSINF(MCM, 331, 3);
  if (count < 1 || first < 1) return {};
  return MCM.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
}

// Replaces the status of the failed step by -1; the label is what tells the steps apart.
void qavwrk_failure(int label, int LPRINT, int& IERR) {
  IERR = -1;
  ERRRTN("QAVWRK", label, LPRINT, IERR);
}

}  // namespace

void QAVOPN(int mode, int LPRINT, int& IERR) {
  const std::string_view module = mode >= 1 ? "MURVAL" : "LOSTEG";
  const int term = INSPAR(19);
  const int input = INSPAR(18);
  unit_write(term, "");
  unit_write(term, "");
  unit_write(term, " File opening sequence for QAVO-TENDRA coupling");
  unit_write(term, "");
  unit_write(term, Line().A(" TENDRA module ").A(module).str());
  unit_write(term, "");
  // A mode outside 1 to 3 opens the first table entry only.
  const int files = mode >= 1 && mode <= 3 ? 3 : 1;
  int attempted = 0;
  IERR = 0;
  for (int f = 0; f < files; ++f) {
    const CouplingFile& file = kCouplingFiles[static_cast<std::size_t>(f)];
    const int unit = INSPAR(file.unit_entry);
    unit_write(term, file.prompt);
    const std::string name = read_coupling_name(input);
    ++attempted;
    OPNFIL(name, unit, kOpenOld, kAccessDatabase, kFormUnformatted, 0, 0, 0, term, IERR);
    if (IERR != 0) {
      // Gives every failed open a negative status, whatever sign the open returned.
      if (IERR > 0) IERR = -IERR;
      ERRRTN("QAVOPN", file.label, LPRINT, IERR);
      unit_write(LPRINT, Line().A("ERROR OPENING FILE (UNIT").I(unit, 4).A(") :").A(name).str());
      coupling_status_line(term, " ERROR", name);
      break;
    }
    coupling_status_line(term, " -OK- ", name);
  }
  unit_write(term, "");
  unit_write(term, Line().A(" - ").I(attempted, 1).A(" Files open for ").A(module).str());
  unit_write(term, "");
}

void QAVWRK(int mode, int IANAL, std::span<std::int32_t> MCM, int& NWORK, int& NPDMS, int LPRINT,
            int& IERR) {
  NWORK = 0;
  NPDMS = 0;
  IERR = 0;
  int iadr = 0;
  DEFAL1(MCM, 331, kControlReadWords, INSPAR(5), iadr, 100, IERR);
  if (IERR != 0) return qavwrk_failure(100, LPRINT, IERR);
  const bool pregenerated = mode == 1 || mode == 2;
  if (!pregenerated && mode != 0 && mode != 3) return qavwrk_failure(100, LPRINT, IERR);
  // INSPAR entries 41 and 42 are those of the first two rows of kCouplingFiles.
  const int unit = INSPAR(pregenerated ? 42 : 41);
  std::span<std::int32_t> body = body_words(MCM);
  DMSRST(body, static_cast<int>(body.size()), unit, INSPAR(3), LPRINT, 100, IERR);
  if (IERR != 0) return qavwrk_failure(100, LPRINT, IERR);
  // Both words are copied now because array 331 is released before the second read.
  NPDMS = body[5];
  const int length = body[1];

  // Room for the irregular-wave components of the selected condition: one
  // word per real value of each wave system's components.
  long long extra = 0;
  if (pregenerated && IANAL == 3) {
    DMSFET(body, 11, 60, 650, 0, 0, 100, IERR);
    if (IERR != 0) return qavwrk_failure(100, LPRINT, IERR);
    int a11 = 0, a60 = 0;
    DMSADR(body, 11, a11, 100, IERR);
    DMSADR(body, 60, a60, 100, IERR);
    if (IERR != 0 || DMSINF(body, 11, 1) < 91) return qavwrk_failure(100, LPRINT, IERR);
    const int c = body[static_cast<std::size_t>(a11 + 90 - 1)];
    if (c < 1) {
      unit_write(LPRINT, "No irregular wave condition is selected");
      unit_write(LPRINT, Line().A("QAVO   : IIRW   = ").I(c, 4).str());
      return qavwrk_failure(100, LPRINT, IERR);
    }
    // Each condition takes 14 words, so condition 3 needs 42. The product is formed in 64 bits
    // because c comes from the file.
    if (static_cast<long long>(c) * 14 > DMSINF(body, 60, 1)) {
      unit_write(LPRINT, "The selected irregular wave condition is not defined by QAVO");
      unit_write(LPRINT, Line().A("QAVO   : IIRW   = ").I(c, 4).str());
      return qavwrk_failure(100, LPRINT, IERR);
    }
    const std::size_t rec = static_cast<std::size_t>(a60 - 1) + 14 * static_cast<std::size_t>(c - 1);
    // Counts below one are taken as one: 40 and 0 give (40 + 1) times INSPAR(6).
    extra = (std::max(body[rec + 12], 1) + std::max(body[rec + 13], 1)) *
            static_cast<long long>(INSPAR(6));
  }

  DMSREL(MCM, 331, 101, IERR);
  if (IERR != 0) return qavwrk_failure(101, LPRINT, IERR);
  DEFAL1(MCM, 331, length, INSPAR(5), iadr, 102, IERR);
  if (IERR != 0) return qavwrk_failure(102, LPRINT, IERR);
  body = body_words(MCM);
  int rec = INSPAR(3);
  DAREAD(unit, rec, body, length, IERR);
  if (IERR != 0) return qavwrk_failure(103, LPRINT, IERR);

  // The first free word of the body database as it was written: word P + 1,
  // P being word 1. Both come from the file and are checked before use.
  const long long p = body[0];
  // p also serves as a zero-based index: with 500 words read, 499 is the largest value accepted.
  if (p < 0 || p + 1 > length) {
    unit_write(LPRINT, Line().A("QAVO control data: first free word at").I(p + 1, 12).A(" outside the").I(length, 12).A(" words read").str());
    return qavwrk_failure(103, LPRINT, IERR);
  }
  // A dynamic run that wrote its body arrays back kept, after the arrays it
  // had released at the top, a first free word below the room it used; its
  // high-water mark (word P + 3) keeps that room for the next run.
  long long used = body[static_cast<std::size_t>(p)];
  if (used >= 1 && p + 3 <= length) {
    used = std::max<long long>(used, body[static_cast<std::size_t>(p + 2)]);
  }
  const long long size = used + extra;
  // The sum is kept in 64 bits so that a size beyond the range of NWORK is refused, not wrapped.
  if (size < 1 || size > 2147483647LL || NPDMS < 1) {
    unit_write(LPRINT, Line().A("QAVO control data: work array size").I(size, 12).A(", array count").I(NPDMS, 8).str());
    return qavwrk_failure(103, LPRINT, IERR);
  }
  NWORK = static_cast<int>(size);
  DMSREL(MCM, 331, 104, IERR);
  if (IERR != 0) {
    NWORK = 0;
    return qavwrk_failure(104, LPRINT, IERR);
  }
}

}  // namespace tendra
