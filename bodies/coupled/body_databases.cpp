/*
 * Brings a stored body database into the integer work array IWA and adds the arrays that a static
 * or eigenvalue analysis needs. Both restores follow one chain: DMSRST on the unit, DMSFET for
 * chosen ranges of arrays, the start table IPDMS, then the identifier tables. The order matters,
 * because body_array finds an array only through its entry in IPDMS. DMSDYNSTA takes its lengths
 * from control words and body records, defines the arrays and enters their starts in the same
 * table. A failed step ends the routine at once and leaves what was done before it in place.
 */
#include "bodies/coupled/body_databases.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/print_switches.h"
#include "base/units.h"
#include "bodies/coupled/identification_texts.h"
#include "bodies/hla_error_print.h"
#include "database/checkpoint.h"
#include "database/dms_messages.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"

namespace tendra {

namespace {

// The words of body array n, found through its start in IPDMS; empty when it
// has no start or does not lie in IWA.
std::span<std::int32_t> body_array(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPDMS,
                                   int n) {
  if (n < 1 || n > static_cast<int>(IPDMS.size())) return {};
  // The sum below is formed in 64 bits, so a damaged start or length cannot wrap round and pass
  // the range test.
  const long long first = IPDMS[static_cast<std::size_t>(n - 1)];
  const long long count = DMSINF(IWA, n, 1);
  if (first < 1 || count < 1 || first + count - 1 > static_cast<long long>(IWA.size())) return {};
  return IWA.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count));
}

// Replaces the code of the failed step by -1 before the report, so ERRWAR is called with the same
// value whatever the step returned. The result lets a caller report and leave in one statement.
bool body_database_failed(std::string_view name, int label, int LPRINT, int& IERR) {
  IERR = -1;
  ERRWAR(name, label, LPRINT, IERR);
  return false;
}

// Starts of the arrays 6 to `last` with storage into IPDMS.
bool fill_start_table(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int last,
                      int LPRINT, int& IERR) {
  // The table may be shorter than `last`; the limit keeps CORADA within its entries.
  CORADA(IWA, IPDMS, std::min<int>(last, static_cast<int>(IPDMS.size())), LPRINT, IERR);
  return IERR == 0;
}

// The identifier tables from their image in body array 15.
bool rebuild_identifiers(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPDMS,
                         int& IERR) {
  // The image is located through entry 15 of IPDMS, so fill_start_table must have run first.
  const std::span<std::int32_t> image = body_array(IWA, IPDMS, 15);
  NSPRST(image, IERR);
  return IERR == 0;
}

// Three 60-character lines of packed text from word `first` of `words`.
void print_text_lines(std::span<const std::int32_t> words, int first, int LPRINT) {
  // A line takes 15 words of 4 characters. With `first` 46 the lines start at words 46, 61 and 76;
  // a line that does not fit wholly in `words` is printed from an empty string.
  for (int line = 0; line < 3; ++line) {
    const std::size_t at = static_cast<std::size_t>(first - 1 + 15 * line);
    const std::string text =
        at + 15 <= words.size() ? unpack_text(words.subspan(at, 15)) : std::string();
    PRINT_HLA_ERROR(text, 60, LPRINT);
  }
}

void print_identification(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPDMS,
                          std::span<std::int32_t> control, int LPRINT, int& IERR) {
  const std::span<std::int32_t> txt = body_array(IWA, IPDMS, 13);
  WRBLNK(2, LPRINT);
  PRINT_HLA_ERROR("SYSTEM DESCRIPTION TEXT - TXSYS", 31, LPRINT);
  PRINT_HLA_ERROR(std::string(31, '-'), 31, LPRINT);
  WRBLNK(1, LPRINT);
  print_text_lines(txt, 1, LPRINT);
  WRBLNK(2, LPRINT);
  PRINT_HLA_ERROR("INITIAL CONDITION TEXT - TXINI", 30, LPRINT);
  PRINT_HLA_ERROR(std::string(30, '-'), 30, LPRINT);
  WRBLNK(1, LPRINT);
  print_text_lines(txt, 46, LPRINT);

  // Control words by their number from 1; a word beyond the end of the array reads as 0.
  const auto word = [&](int k) {
    return k <= static_cast<int>(control.size()) ? control[static_cast<std::size_t>(k - 1)] : 0;
  };
  std::string version(8, ' ');
  // IERR is 0 on entry here, and no later call in this function sets it, so the test after the box
  // still sees the result of VERTXT.
  VERTXT(word(186), word(187), word(188), version, IERR);
  std::string run, linked;
  int year = word(105);
  DATMON(year, word(106), word(107), word(108), word(109), run);
  year = word(164);
  DATMON(year, word(165), word(166), word(167), word(168), linked);
  std::string name(60, ' ');
  const std::span<std::int32_t> names = body_array(IWA, IPDMS, 14);
  // The fourth name of 15 words starts after 3 * 15 = 45 words. Without 60 words in array 14 the
  // name stays 60 blanks, which keeps the width of the box.
  if (names.size() >= 60) name = unpack_text(names.subspan(45, 15));

  const std::string dashes =
      std::string("+-----------------------------------") + "------------------------------------+";
  WRBLNK(2, LPRINT);
  PRINT_HLA_ERROR(dashes, static_cast<int>(dashes.size()), LPRINT);
  const std::string lines[] = {
      std::string("!   Initial condition is successfully read from : ") +
          "                      !",
      "!   " + name + "        !",
      "!   run " + run + "  by LOSTEG V" + version + " linked " + linked + " !",
  };
  for (const std::string& l : lines) PRINT_HLA_ERROR(l, static_cast<int>(l.size()), LPRINT);
  PRINT_HLA_ERROR(dashes, static_cast<int>(dashes.size()), LPRINT);
  if (IERR < 0) {
    // The program that wrote the file put its version there: words that
    // are no version come from another kind of file or a damaged one.
    const std::string file = trim_trailing(unit_file_name(INSPAR(41)));
    const std::string refused[] = {
        "*** ERROR - THE INITIAL CONDITION FILE " + file + " HOLDS NO PROGRAM VERSION",
        "    VERSION WORDS 186-188: " + std::to_string(word(186)) + " " +
            std::to_string(word(187)) + " " + std::to_string(word(188)) +
            " (0 TO 99, 0 TO 99, -9 TO 99)"};
    WRBLNK(1, LPRINT);
    for (const std::string& l : refused) PRINT_HLA_ERROR(l, static_cast<int>(l.size()), LPRINT);
  }
}

}  // namespace

// Works in two stages: array 11 alone is located first, so that the error flag of the file can be
// tested before the full start table is built. Unlike REA_INIPRE it does not reset IERR, and
// NSPFRE has already run when a negative IERR makes it return.
void REAINI(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int NWORK, int LPRINT,
            int& IERR) {
  NSPFRE();
  if (IERR < 0) return;
  const int nwork = std::min<int>(NWORK, static_cast<int>(IWA.size()));
  DMSRST(IWA, nwork, INSPAR(41), INSPAR(3), LPRINT, 200, IERR);
  if (IERR != 0) return (void)body_database_failed("REAINI", 200, LPRINT, IERR);
  // A negative number closes the range that the number before it opens: 11, -99 stands for arrays
  // 11 to 99.
  DMSFET(IWA, 11, -99, 150, -649, 0, 210, IERR);
  if (IERR != 0) return (void)body_database_failed("REAINI", 210, LPRINT, IERR);
  int a11 = 0;
  DMSADR(IWA, 11, a11, 250, IERR);
  // print_identification reads control words up to 188, so a shorter array 11 is refused here. The
  // size of IPDMS is tested before entry 11 is written below.
  if (IERR != 0 || IPDMS.size() < 11 || DMSINF(IWA, 11, 1) < 188)
    return (void)body_database_failed("REAINI", 250, LPRINT, IERR);
  IPDMS[10] = a11;
  std::span<std::int32_t> control = body_array(IWA, IPDMS, 11);
  // A negative control word 16 is the error flag of the run that wrote the file.
  if (control[15] < 0) {
    WRBLNK(2, LPRINT);
    PRINT_HLA_ERROR("*** ERROR FLAG ON INIFIL, JOB ABORTED ***", 41, LPRINT);
    WRBLNK(1, LPRINT);
    PRINT_HLA_ERROR("    FOR IDENTIFICATION OF ERROR :", 33, LPRINT);
    PRINT_HLA_ERROR("    CHECK OUTPUT FILE FROM THE LOSTEG ", 38, LPRINT);
    PRINT_HLA_ERROR("    RUN WHERE THIS DATA WHERE GENERATED", 39, LPRINT);
    // Set here and not through body_database_failed, which would turn it into -1 and hide the
    // flagged file among the ordinary failures.
    IERR = -10;
    ERRWAR("REAINI", 250, LPRINT, IERR);
    return;
  }
  if (!fill_start_table(IWA, IPDMS, 649, LPRINT, IERR))
    return (void)body_database_failed("REAINI", 300, LPRINT, IERR);
  if (!rebuild_identifiers(IWA, IPDMS, IERR))
    return (void)body_database_failed("REAINI", 416, LPRINT, IERR);
  // No name of the initial-condition file is at hand here: the fourth name
  // of the file-name array is left blank.
  const std::span<std::int32_t> names = body_array(IWA, IPDMS, 14);
  if (names.size() >= 60) pack_text("", names.subspan(45, 15));
  // A bad version triple comes back as a negative IERR without an ERRWAR report; by then IWA,
  // IPDMS and the identifier tables are already complete.
  print_identification(IWA, IPDMS, control, LPRINT, IERR);
}

void REA_INIPRE(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int NWORK,
                std::span<std::int32_t, 10> KEY, int LPRINT, int& IERR) {
  IERR = 0;
  const int nwork = std::min<int>(NWORK, static_cast<int>(IWA.size()));
  DMSRST(IWA, nwork, INSPAR(42), INSPAR(3), LPRINT, 1000, IERR);
  if (IERR != 0) return (void)body_database_failed("REA_INIPRE", 1000, LPRINT, IERR);
  // The body states 661 to 670 and 685, 686 are defined by the run itself
  // (INTPRP) and stored back at its end: the copies an earlier run of the
  // job left on the file are not read, so that the run can be repeated.
  DMSFET(IWA, 11, -660, 671, -684, 0, 1010, IERR);
  // Two ranges fit in one call, so the third needs a second one, made only if the first succeeded.
  // Together they leave out just 661 to 670, 685 and 686.
  if (IERR == 0) DMSFET(IWA, 687, -899, 0, 0, 0, 1010, IERR);
  if (IERR != 0) return (void)body_database_failed("REA_INIPRE", 1010, LPRINT, IERR);
  if (!fill_start_table(IWA, IPDMS, 899, LPRINT, IERR))
    return (void)body_database_failed("REA_INIPRE", 1020, LPRINT, IERR);
  if (!rebuild_identifiers(IWA, IPDMS, IERR))
    return (void)body_database_failed("REA_INIPRE", 416, LPRINT, IERR);
  std::array<std::string, 1> names;
  std::array<std::int32_t, 2> table{};
  // `names` and `table` only receive what GETKAR delivers beside the key and are dropped. A
  // positive IERR is no failure here and goes back to the caller as it is.
  GETKAR(INSPAR(43), KEY, names, table, 1, IERR);
  if (IERR < 0) body_database_failed("REA_INIPRE", 1030, LPRINT, IERR);
}

// Scans the body records for the largest lengths, settles the length for array 672, then defines
// the arrays one by one. A failure part of the way leaves the earlier arrays defined and entered
// in IPDMS.
void DMSDYNSTA(std::span<std::int32_t> IWA, std::span<std::int32_t> IPDMS, int NRPRI,
               std::span<const std::string> NAMES, std::span<const int> LEVELS,
               std::span<std::int32_t> KCTRL, int NIKBDY, std::span<const std::int32_t> IKBDY,
               int NIRBDY, std::span<const std::int32_t> IRBDY,
               std::span<const std::int32_t> IIRWAV, int LPRINT, int& IERR) {
  IERR = 0;
  int ip = 0;
  const int level = std::max(IPRINT(NRPRI, NAMES, LEVELS, "DMSDYNSTA", LPRINT, ip), 0);
  if (level >= 1) TRCENT("DMSDYNSTA", LPRINT);
  if (level >= 2) PRIIAR("IKEY  ", std::min<int>(100, static_cast<int>(KCTRL.size())), KCTRL, LPRINT, ip);
  // Returns a reference, so the assignments to words 87 and 133 below change KCTRL itself. KCTRL
  // must hold at least 133 words, as no index is tested here.
  const auto ctl = [&](int k) -> std::int32_t& { return KCTRL[static_cast<std::size_t>(k - 1)]; };
  const int nbdy = ctl(26);
  const auto ik = [&](int body, int w) {
    return IKBDY[static_cast<std::size_t>(static_cast<long long>(body - 1) * NIKBDY + w - 1)];
  };
  const auto ir = [&](int body, int w) {
    return IRBDY[static_cast<std::size_t>(static_cast<long long>(body - 1) * NIRBDY + w - 1)];
  };
  // The body records come from the file: they must hold NBDY bodies.
  if (nbdy > 0 && (NIKBDY < 60 || static_cast<long long>(nbdy) * NIKBDY > static_cast<long long>(IKBDY.size())))
    return (void)body_database_failed("DMSDYNSTA", 20, LPRINT, IERR);
  // 27 is the highest word read from these records, as 60 is for IKBDY; the product is formed in
  // 64 bits so that a damaged count cannot pass by overflow.
  if (nbdy > 0 && (NIRBDY < 27 || static_cast<long long>(nbdy) * NIRBDY > static_cast<long long>(IRBDY.size())))
    return (void)body_database_failed("DMSDYNSTA", 21, LPRINT, IERR);

  int m1 = 0, m59 = 0, m60 = 0, flag = 0;
  for (int b = 1; b <= nbdy; ++b) {
    // Words 52, 54 and 56 count for every body, words 59 and 60 only for bodies whose word 27 is
    // positive. The maxima start at 0, so negative entries have no effect.
    m1 = std::max({m1, ik(b, 52), ik(b, 54), ik(b, 56)});
    if (ir(b, 27) > 0) {
      flag = 1;
      m59 = std::max(m59, ik(b, 59));
      m60 = std::max(m60, ik(b, 60));
    }
  }
  const int l0 = std::max(2 * m1, 1);
  ctl(87) = flag;
  int length = l0;
  // Control word 90 goes before word 91, and the length from the body records is used only when
  // neither is positive.
  if (ctl(90) > 0) {
    length = 2000;
  } else if (ctl(91) > 0) {
    length = 2000;
    if (flag == 1) {
      const long long c = ctl(91);
      // Record c takes 14 words and must lie wholly in IIRWAV. For c = 2 the two words read are
      // words 19 and 27 of the table, the 5th and 13th of the record.
      if (14 * c > static_cast<long long>(IIRWAV.size()))
        return (void)body_database_failed("DMSDYNSTA", 60, LPRINT, IERR);
      const int w5 = IIRWAV[static_cast<std::size_t>(14 * (c - 1) + 4)];
      const int w13 = IIRWAV[static_cast<std::size_t>(14 * (c - 1) + 12)];
      // With m59 = 300, w13 = 200, m60 = 40 and w5 = 50 this gives 5 * 300 + 2000 + 40 = 3540;
      // with w5 = 100 the 40 is left out.
      length = std::max(5 * std::max(m59, w13) + 2000 + (w5 < 100 ? m60 : 0), 1);
    }
  }
  ctl(133) = length;
  // Array 672 may become longer than word 133 says: with length 2000 and control word 74 at 100 it
  // gets 3000 words, while word 133 stays 2000.
  const int l672 = std::max({length, 30 * ctl(74), 15 * ctl(45)});

  const std::array<std::pair<int, long long>, 18> arrays = {{
      {661, 12LL * nbdy},
      {662, 108LL * nbdy},
      {664, 9LL * nbdy},
      {665, 6LL * nbdy},
      {666, 6LL * nbdy},
      {667, 6LL * nbdy},
      {715, 6LL * nbdy},
      {672, l672},
      {673, 12LL * nbdy},
      {677, flag == 1 ? 18LL * nbdy : 18},
      {86, 6LL * nbdy},
      {682, ctl(80)},
      {683, 11LL * ctl(57)},
      {684, 12LL * nbdy},
      {650, 25},
      {657, 20},
      {785, 1},
      {100, 18LL * nbdy + 108LL * nbdy * nbdy},
  }};
  for (const auto& [n, count] : arrays) {
    int iadr = 0;
    // The count of array 100 grows with the square of NBDY: 10 bodies need 180 + 10800 = 10980
    // words, and above 4459 bodies it no longer fits an int.
    if (count > 2147483647LL) return (void)body_database_failed("DMSDYNSTA", n, LPRINT, IERR);
    DEFAL1(IWA, n, static_cast<int>(count), 1, iadr, n, IERR);
    if (IERR != 0 || n > static_cast<int>(IPDMS.size()))
      return (void)body_database_failed("DMSDYNSTA", n, LPRINT, IERR);
    IPDMS[static_cast<std::size_t>(n - 1)] = iadr;
  }
  if (level >= 2) PRIIAR("IPDMS ", std::min<int>(100, static_cast<int>(IPDMS.size())), IPDMS, LPRINT, ip);
  if (level >= 3) DMSLST(IWA, 0);
  if (level >= 1) TRCLEV("DMSDYNSTA", LPRINT);
}

}  // namespace tendra
