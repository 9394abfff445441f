/*
 * Turns two environment values into array sizes, then runs a static run phase by phase over one
 * shared work array. The sizes are settled first, since the caller allocates the work array and
 * the file-pointer table from them. The driver opens the files, writes the headings and loads the
 * model database, and then input, generation and analysis follow, each using what earlier phases
 * left in the work array, the identifiers and the run controls. Each phase's status is checked
 * before the next starts. Every return of the driver goes through one closing step, which reports
 * the outcome, closes the key results and prints the CPU times.
 */
#include "static_module/losteg.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/card_reader.h"
#include "base/clocks.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/key_results.h"
#include "base/run_header.h"
#include "base/units.h"
#include "bodies/user_libraries.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/module_files.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "static_module/generation_driver.h"
#include "static_module/analysis/static_driver.h"
#include "static_module/static_input.h"

namespace tendra {

namespace {

constexpr int kModelBase = 600;

// The order must match kTimeLabels, which is indexed by these values. kPhases is the count, not a
// phase; a phase added without a label would print an empty one.
enum Phase { kInit, kInput, kGeneration, kAnalysis, kMisc, kTotal, kPhases };

constexpr std::string_view kTimeLabels[kPhases] = {
    " VEKTA/DMS INITIALIZATION ..................", " DIRECT INPUT FROM USER.....................",
    " DATA GENERATION FOR RISER SYSTEM...........", " STATIC ANALYSIS ...........................",
    " MISCELLANEOUS .............................", " TOTAL SOLUTION TIME .......................",
};

std::string trimmed_value(std::string_view v) {
  const std::size_t b = v.find_first_not_of(' ');
  // An all-blank value ends here as empty, which the callers treat as unset. Without this test
  // substr would be given npos and throw.
  if (b == std::string_view::npos) return {};
  return trim_trailing(v.substr(b));
}

std::string number_text(std::int64_t n) {
  // Right-justified in ten columns, so 4000000 gets three leading blanks. That is why some
  // messages join the number on without a space of their own.
  return Line().I(n, 10).str();
}

std::string cells_text(std::span<const std::int32_t> cells) {
  std::string s;
  // Each cell holds one character in its low byte; the mask drops the rest, so a cell of
  // 0x20202041 gives 'A'.
  for (const std::int32_t c : cells) s += static_cast<char>(c & 0xFF);
  return s;
}

// True when KAVRIN marked the model database unusable: the error flag, word
// 2 of the array after the model's base, is set (read only when placed).
bool model_marked_unusable(std::span<const std::int32_t> IWA) {
  // The position is one-based: with at = 500 the array's first word is IWA[499] and its second
  // IWA[500], hence the index without minus one. Zero or less means the array is not placed, and
  // the test for at least 2 keeps the read inside it.
  const int at = DMSINF(IWA, kModelBase + 1, 3);
  return at > 0 && DMSINF(IWA, kModelBase + 1, 1) >= 2 && IWA[static_cast<std::size_t>(at)] != 0;
}

void cpu_log(int unit, const std::array<float, kPhases>& t) {
  // A 1 in the first column is the Fortran carriage control for a new page.
  unit_write(unit, "1");
  unit_write(unit, "");
  const auto time_line = [&](Phase p) {
    unit_write(unit, Line().X(3).A(kTimeLabels[p]).F(t[p], 8, 2).str());
  };
  unit_write(unit, "    CPU TIME LOG SECONDS    - L O S T E G -           ");
  unit_write(unit, "    ---------------------------------------------------");
  for (const Phase p : {kInit, kInput, kGeneration, kAnalysis, kMisc}) time_line(p);
  unit_write(unit, "    ---------------------------------------------------");
  time_line(kTotal);
  unit_write(unit, "    ===================================================");
}

}  // namespace

// Each size starts from its default, takes a readable setting and is clamped last. The work
// message is overwritten at each step while the terminal lines add up: "2000" megabytes gives
// 500,000,000 words, is cut to 400,000,000, and leaves three terminal lines but just the maximum
// message.
LostegSizes losteg_sizes(std::optional<std::string_view> mem,
                         std::optional<std::string_view> maxsta) {
  LostegSizes s;
  const std::string mem_value = mem ? trimmed_value(*mem) : std::string();
  if (mem_value.empty()) {
    s.terminal.push_back("Using default work array size: " + number_text(s.words));
    s.work_message = "Default work array size is" + number_text(s.words);
  } else {
    s.terminal.push_back("TENDRA_LOSTEG_MEM = " + mem_value);
    // Stands only if the value cannot be read as a number; the default word count is then kept.
    s.work_message = "TENDRA_LOSTEG_MEM = " + mem_value + " - incorrect format ?";
    if (const auto mb = environment_number(mem_value)) {
      s.words = *mb * kLostegWordsPerMegabyte;
      s.terminal.push_back("giving work array size: " + number_text(s.words));
      s.work_message =
          "TENDRA_LOSTEG_MEM = " + mem_value + " gives a work array size of" + number_text(s.words);
    }
  }
  if (s.words > kLostegMaxWords) {
    s.words = kLostegMaxWords;
    s.terminal.push_back("Using maximum work array size: " + number_text(s.words));
    s.work_message = "Maximum work array size: " + number_text(s.words);
  } else if (s.words < kLostegMinWords) {
    s.words = kLostegMinWords;
    s.terminal.push_back("Using minimum work array size: " + number_text(s.words));
    s.work_message = "Minimum work array size: " + number_text(s.words);
  }

  const std::string sta_value = maxsta ? trimmed_value(*maxsta) : std::string();
  const std::string sta_text = "Maximum number of arrays on <>_ifnsta.ffi:";
  // Kept in 64 bits until the clamping below has brought it to between 2,000 and 2,000,000, so the
  // later cast to int loses nothing.
  std::int64_t n = kLostegDefaultMaxsta;
  if (sta_value.empty()) {
    s.results_message = sta_text + number_text(n);
  } else {
    s.terminal.push_back(sta_text + " TENDRA_MAXSTA_IFNSTA = " + sta_value);
    // An unreadable value keeps 20,000 and leaves the results message empty.
    if (const auto v = environment_number(sta_value)) {
      n = *v;
      s.results_message = sta_text + " TENDRA_MAXSTA_IFNSTA = " + sta_value;
    }
  }
  if (n > kLostegMaxMaxsta) {
    n = kLostegMaxMaxsta;
    s.results_message = "Using largest maximum number of arrays on <>_ifnsta: " + number_text(n);
    s.terminal.push_back(s.results_message);
  } else if (n < kLostegMinMaxsta) {
    n = kLostegMinMaxsta;
    s.results_message = "Using smallest maximum number of arrays on <>_ifnsta: " + number_text(n);
    s.terminal.push_back(s.results_message);
  }
  s.maxsta = static_cast<int>(n);
  return s;
}

void LOSTEG(std::span<std::int32_t> IWA, int nwiwa, std::string_view work_message,
            std::span<std::int32_t> MPFSTA, int maxsta, std::string_view results_message,
            int default_maxsta, int& IERR) {
  IERR = 0;
  const float start = CPUTIM(0.0F);
  float phase_start = start;
  // Zeroed so that phases never reached print as 0.00 and take nothing from the remainder computed
  // in finish.
  std::array<float, kPhases> t{};
  std::array<std::int32_t, 8> dcells{};
  std::array<std::int32_t, 8> tcells{};
  DATTXT(dcells);
  TIMTXT(tcells);
  const std::string date_text = cells_text(dcells);
  const std::string time_text = cells_text(tcells);
  std::array<std::int32_t, 6> now{};
  DATTIM(now[0], now[1], now[2], now[3], now[4], now[5]);

  int lpri = INSPAR(2);
  int label = 0;
  std::array<std::string, kModuleFileSlots> files;
  std::array<std::int32_t, kModuleFileSlots> opened{};
  std::array<std::int32_t, 10> key{};
  std::array<std::string, 10> ids;
  ids.fill(std::string(6, ' '));
  std::array<std::string, 10> generated;
  std::array<std::string, 3> titles;
  StaticRunControls controls;

  // Everything after a failure: the report, the key-results file closed and
  // the CPU-time log.
  const auto finish = [&](int status, int lab) {
    if (status == 0) {
      ENDMSG("LOSTEG", lpri);
      IWAUSE(IWA, lpri);
    } else {
      // The label tells the report which step failed, for example 7100 for input and 7150 for
      // generation.
      IERR = status;
      ERRRTN("LOSTEG", lab, lpri, IERR);
    }
    // The body force models' user libraries stay loaded for the whole
    // coupled run.
    const ArrayViews views(IWA);
    // This also runs when FILOPN fails, before DMSRST has touched the work array, so the lookups
    // may then meet the zeros it had at entry.
    close_coupled_user_libraries(views.ints(331), views.ints(332));
    // A failure to close the key-results file does not change the status of the run.
    int ignored = 0;
    kvx_close(lpri, ignored);
    t[kTotal] = CPUTIM(start);
    // Miscellaneous is what no phase claimed. If the run ends before the initialization time is
    // stored, that time is counted here too.
    t[kMisc] = t[kTotal] - t[kInit] - t[kInput] - t[kGeneration] - t[kAnalysis];
    cpu_log(lpri, t);
  };

  int ierr = 0;
  FILOPN("LOSTEG", files, opened, lpri, ierr);
  if (ierr != 0) return finish(-1, 7000);
  key[1] = maxsta;
  key[3] = 10;
  key[4] = 10;
  FRDINI();
  FRDSET(3, INSPAR(1));
  FRDSET(4, lpri);

  int version = 0;
  const std::string linked = std::string(kRelease.date) + " 00:00:00";
  RUNHDR("LOSTEG", "TENDRA", release_version_text(), linked, now, version, lpri, ierr);

  unit_write(lpri, "");
  unit_write(lpri, Line().X(6).A("Work array size:").I(nwiwa, 10).str());
  unit_write(lpri, Line().X(6).A(trim_trailing(work_message)).str());
  unit_write(lpri, "");
  // An unreadable setting keeps the default and so prints nothing here, nor does a setting equal
  // to the default.
  if (maxsta != default_maxsta) {
    unit_write(lpri, "");
    unit_write(lpri, Line().X(6).A("Maximum number of arrays on ifnsta:").I(maxsta, 10).str());
    unit_write(lpri, Line().X(5).A(trim_trailing(results_message)).str());
    unit_write(lpri, "");
  }
  // Clears whatever RUNHDR returned, so that the test below sees the status of kvx_head alone.
  ierr = 0;
  kvx_head("TENDRA module LOSTEG", INSPAR(64), lpri, ierr);
  if (ierr != 0) return finish(-1, 7000);

  label = 10;
  DMSRST(IWA, nwiwa, INSPAR(21), INSPAR(3), lpri, label, ierr);
  t[kInit] = CPUTIM(phase_start);
  phase_start = CPUTIM(0.0F);
  if (ierr == 0 && !dms_arrays_on_file(IWA, INSPAR(21))) {
    // Found here, a cut database is a fault of the model database, not of
    // the system generation that would first miss an array.
    unit_write(lpri, Line().X(7).A("MODEL DATABASE CUT SHORT: ").A(trim_trailing(files[2])).str());
    ierr = -1;
  }
  if (ierr != 0) return finish(-3, 7050);

  // Damage found in the model's arrays, by whichever phase reads them, ends
  // the run as a fault of the model database; a restart's arrays come from
  // its dump, a fault of the input.
  const std::string model_name = trim_trailing(files[2]);
  file_damage_watch(model_name);
  // Damage outranks the phase's own status. If the analysis fails with -6, the run ends with -3
  // when the damage was found under the model's name, -4 when another name was being watched, and
  // -6 when there was none.
  const auto damage_status = [&](int phase_status) {
    if (!file_damage_found()) return phase_status;
    return file_damage_watched() == model_name ? -3 : -4;
  };
  INPSTA(IWA, files, key, ids, MPFSTA, titles, controls, time_text, date_text, 18, 17, kModelBase,
         lpri, ierr);
  // The time is stored before the status is tested, so a failing phase still shows its time in the
  // log.
  t[kInput] = CPUTIM(phase_start);
  phase_start = CPUTIM(0.0F);
  if (ierr != 0) return finish(damage_status(-4), 7100);
  // The files read from here on belong to no data group.
  frd_stop_at_cut_lines();

  generated.fill(std::string(6, ' '));
  GENDAT(IWA, ids, generated, controls.procedure, kModelBase, lpri, ierr);
  t[kGeneration] = CPUTIM(phase_start);
  phase_start = CPUTIM(0.0F);
  // The generation is the first to read KAVRIN's mark on a database it
  // found unusable, a fault of the model database all the same.
  if (ierr != 0) return finish(model_marked_unusable(IWA) ? -3 : damage_status(-5), 7150);

  // Run type 0 stops after generation and still ends as a complete run, with no analysis time.
  if (controls.run_type != 0) {
    // A new run's results start from an empty file: results of an earlier
    // run under the same name would otherwise be continued, a mixed file.
    if (controls.run_type != 2 && unit_empty(INSPAR(22)) != 0) {
      unit_write(lpri, Line().X(7).A("STATIC RESULTS FILE CANNOT BE EMPTIED: ").A(files[4]).str());
      return finish(-1, 7000);
    }
    STAFIX(IWA, key, ids, MPFSTA, titles, controls.analysis_type, controls.procedure, generated,
           controls.run_type, lpri, ierr);
    t[kAnalysis] = CPUTIM(phase_start);
    if (ierr != 0) return finish(damage_status(-6), 7250);
  }
  finish(0, 0);
}

}  // namespace tendra
