/*
 * Runs one dynamic job from opening its files to the CPU-time log, and turns environment values
 * into array sizes beforehand. MURVAL builds a MurvalRun over the caller's arrays and takes it
 * through start-up, input and dispatch, stopping at the first that fails; the closing follows
 * success and failure alike. Dispatch picks the eigenvalue, pre-stochastic, linear or nonlinear
 * analysis from integers read out of the work array after the input. A failure leaves a status and
 * a label, from which the closing makes the error report and the caller's IERR.
 */
#include "dynamic_module/murval.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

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
#include "database/checkpoint.h"
#include "database/file_damage.h"
#include "database/module_files.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/analysis_drivers.h"
#include "dynamic_module/input/dynamic_input.h"
#include "environment/current/current_setup.h"
#include "environment/prestochastic/prestochastic_driver.h"

namespace tendra {

namespace {

// First array number of the model-database arrays.
constexpr int kMurvalModelBase = 600;

// CPU-time slots of the log.
enum MurvalPhase {
  // The slots index both the times and kMurvalTimeLabels, so a new phase needs its label at the
  // same place; kMurvalPhases stays last because it is the array size.
  kMurvalInit,
  kMurvalInput,
  kMurvalEigen,
  kMurvalPrestochastic,
  kMurvalLinear,
  kMurvalNonlinear,
  kMurvalMisc,
  kMurvalTotal,
  kMurvalPhases
};

constexpr std::string_view kMurvalTimeLabels[kMurvalPhases] = {
    " VEKTA/DMS INITIALIZATION .......", " ORGANIZING INPUT DATA ..........",
    " EIGENVALUE ANALYSIS ............", " PRE-STOCHASTIC ANALYSIS ........",
    " LINEAR TIME INTEGRATION ........", " NONLINEAR TIME INTEGRATION .....",
    " MISCELLANEOUS ..................", " TOTAL SOLUTION TIME ............"};

// A value of blanks alone comes back empty, which the sizing below takes as unset.
std::string murval_trimmed(std::string_view v) {
  const std::size_t b = v.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return trim_trailing(v.substr(b));
}

// A number after its text, as the list-directed output of the sizes has it.
std::string murval_number(std::int64_t n) {
  return Line().I(n, 10).str();
}

// The system file goes on only with the model database it was generated
// from: a system file stamped with another model's fingerprint is refused,
// naming both files, before any analysis. A system file without a stamp
// cannot be told apart and is taken.
bool system_file_of_this_model(std::string_view system, std::string_view model, int unit) {
  // The stamp is read from the unit of the system file, the fingerprint from that of the model
  // database.
  const std::optional<std::uint64_t> stamp = dms_model_stamp(INSPAR(26), INSPAR(3));
  if (!stamp) return true;
  const std::optional<std::uint64_t> fingerprint = dms_model_fingerprint(INSPAR(21), INSPAR(3));
  // A model database that gives no fingerprint is also taken, since there is nothing to compare
  // the stamp with.
  if (!fingerprint || *fingerprint == *stamp) return true;
  unit_write(unit, "");
  unit_write(unit, Line()
                       .X(3)
                       .A("SYSTEM FILE ")
                       .A(system)
                       .A(" BELONGS TO ANOTHER MODEL THAN THE MODEL DATABASE ")
                       .A(model)
                       .str());
  unit_write(unit, Line()
                       .X(3)
                       .A("MODEL FINGERPRINT OF THE SYSTEM FILE ....: ")
                       .A(dms_fingerprint_text(*stamp))
                       .str());
  unit_write(unit, Line()
                       .X(3)
                       .A("MODEL FINGERPRINT OF THE MODEL DATABASE .: ")
                       .A(dms_fingerprint_text(*fingerprint))
                       .str());
  unit_write(
      unit,
      Line().X(3).A("RUN LOSTEG AGAIN ON THE MODEL DATABASE, OR GIVE ITS OWN SYSTEM FILE").str());
  unit_write(unit, "");
  return false;
}

void murval_cpu_log(int unit, const std::array<float, kMurvalPhases>& t) {
  unit_write_empty(unit, 2);
  const auto line = [&](MurvalPhase p) {
    unit_write(unit, Line().X(3).A(kMurvalTimeLabels[p]).F(t[p], 15, 2).str());
  };
  unit_write(unit, "    CPU TIME LOG SECONDS  - M U R V A L -   ");
  unit_write(unit, "    " + std::string(47, '-'));
  // The total is left out of the loop because it stands below the rule, as the sum of the lines
  // above.
  for (const MurvalPhase p : {kMurvalInit, kMurvalInput, kMurvalEigen, kMurvalPrestochastic,
                              kMurvalLinear, kMurvalNonlinear, kMurvalMisc}) {
    line(p);
  }
  unit_write(unit, "    " + std::string(47, '-'));
  line(kMurvalTotal);
  unit_write(unit, "    " + std::string(47, '='));
}

// One block of the sizing notes: the size with its label, then the note.
void sizing_note(int unit, std::string_view label, int value, std::string_view note) {
  unit_write(unit, "");
  unit_write(unit, Line().X(6).A(label).I(value, 10).str());
  unit_write(unit, Line().X(5).A(trim_trailing(note)).str());
  unit_write(unit, "");
}

// A file-pointer table size from its environment value: the default, the
// value when it reads as a number, then clamped with a note.
struct TableSize {
  // Environment name, quoted in the message when a value is set.
  std::string_view variable;
  // Ending of the file name in the messages; table_size also picks the wording of the low-limit
  // note by it.
  std::string_view file;
  int fallback;
  int low;
  int high;
};

// Returns a size within low and high, whatever the environment holds. For the irregular-sea table
// a value of 50 is raised to 100 and 500000 is cut to 100000, and the clamping note then replaces
// the one built from the value.
int table_size(const TableSize& s, std::optional<std::string_view> env, std::string& message,
               std::vector<std::string>& terminal) {
  const std::string value = env ? murval_trimmed(*env) : std::string();
  const std::string text = "Maximum number of arrays on <>_" + std::string(s.file) + ".ffi:";
  std::int64_t n = s.fallback;
  if (value.empty()) {
    message = text + murval_number(n);
  } else {
    const std::string set = text + " " + std::string(s.variable) + " = " + value;
    terminal.push_back(set);
    // Text that is no number keeps the fallback and builds no message. That does not leave an
    // empty note on the print file, as start_up prints a table's note only when its size differs
    // from the default.
    if (const auto v = environment_number(value)) {
      n = *v;
      message = set;
    }
  }
  // The limits are applied to the 64-bit number, so the cast to int at the end cannot cut off
  // digits.
  if (n > s.high) {
    n = s.high;
    message = "Using largest maximum number of arrays on <>_" + std::string(s.file) + ": " +
              murval_number(n);
    terminal.push_back(message);
  } else if (n < s.low) {
    n = s.low;
    // The terminal keeps the historical spelling "arraya".
    terminal.push_back("Using smallest maximum number of arraya on <>_" + std::string(s.file) +
                       ": " + murval_number(n));
    message = s.file == "ifnirr" ? terminal.back()
                                 : "Using smallest maximum number of arrays on <>_" +
                                       std::string(s.file) + ": " + murval_number(n);
  }
  return static_cast<int>(n);
}

// The module routine's state: files, clocks, key records and the
// identification lists that the phases share.
class MurvalRun {
 public:
  // The spans refer to the caller's storage, which must outlive this object. Both identification
  // lists start as entries of six blanks.
  MurvalRun(std::span<std::int32_t> IWA, int nwiwa, std::span<std::int32_t> MPFIRR, int maxirr,
            std::span<std::int32_t> MPFDYN, int maxdyn)
      : iwa_(IWA),
        nwiwa_(nwiwa),
        mpfirr_(MPFIRR),
        maxirr_(maxirr),
        mpfdyn_(MPFDYN),
        maxdyn_(maxdyn) {
    idlist_.assign(kIdentifierFields + kMaxIdentifiedVessels, std::string(6, ' '));
    idlirr_ = idlist_;
  }

  // Start-up up to the array database; false after a failure (label_ set).
  bool start_up(std::string_view work_message, std::string_view irr_message, int default_maxirr,
                std::string_view dyn_message, int default_maxdyn);
  // Needs the array database that start_up restores, and must succeed before dispatch, which works
  // on the integers it reads.
  bool input();
  bool dispatch();
  // Called once after the phases, whether they succeeded or not; it makes the pending error report
  // and writes the time log.
  void close(bool completed, bool& done, int& IERR);

 private:
  // Returns false so that a phase can store its failure and leave in one statement.
  bool failed(int status, int label) {
    status_ = status;
    label_ = label;
    return false;
  }
  // CPU time since the last booking. Moving t_ on by the same amount makes the next phase start
  // where this one ended, with no gap or overlap.
  float phase_time() {
    const float t = CPUTIM(t_);
    t_ += t;
    return t;
  }
  // Books the phase's CPU time in `slot`; false (with `label`) after a failure.
  bool end_phase(int slot, int ierr, int label) {
    // The time is booked before the status is looked at, so a phase that fails still shows its
    // time in the log. A non-zero status of either sign stops the run.
    cputab_[slot] = phase_time();
    timed_ += cputab_[slot];
    return ierr == 0 || failed(ierr, label);
  }
  bool run_prestochastic(int itdmet);
  bool run_eigenvalues();
  bool run_linear(int itdmet);
  bool run_nonlinear(int itdmet);

  std::span<std::int32_t> iwa_;
  int nwiwa_;
  std::span<std::int32_t> mpfirr_;
  int maxirr_;
  std::span<std::int32_t> mpfdyn_;
  int maxdyn_;
  int lpri_ = INSPAR(2);
  int status_ = 0;
  // Place of the failure for the error report; zero means that no report is due at the closing.
  int label_ = 0;
  // Read from the restored database; the release calls and the checkpoint take their array range
  // from it.
  int nla_ = 0;
  // Zero ends the run after the input, 2 marks a restart.
  int irunco_ = 0;
  // 1 selects the eigenvalue analysis; 3 lets a pre-stochastic analysis come before the time
  // integration.
  int ianal_ = 0;
  // Start of the run, start of the current phase, and the sum booked so far; the miscellaneous
  // time is the total less that sum.
  float t0_ = 0.0F;
  float t_ = 0.0F;
  float timed_ = 0.0F;
  std::array<float, kMurvalPhases> cputab_{};
  // Names by slot: index 2 is the model database and index 3 the system file, which the damage
  // checks compare and report.
  std::array<std::string, kModuleFileSlots> files_;
  std::array<std::int32_t, kModuleFileSlots> opened_{};
  std::array<std::int32_t, 10> keyirr_{};
  std::array<std::int32_t, 10> keydyn_{};
  std::vector<std::string> idlist_;
  std::vector<std::string> idlirr_;
  int run_date_ = 0;
  int run_time_ = 0;
};

bool MurvalRun::start_up(std::string_view work_message, std::string_view irr_message,
                         int default_maxirr, std::string_view dyn_message, int default_maxdyn) {
  t0_ = CPUTIM(0.0F);
  std::array<std::int32_t, 6> now{};
  DATTIM(now[0], now[1], now[2], now[3], now[4], now[5]);
  // Date and time are packed into decimal digits: 14 hours, 5 minutes and 30 seconds give 140000 +
  // 500 + 30 = 140530.
  run_date_ = (now[0] % 100) * 10000 + now[1] * 100 + now[2];
  run_time_ = now[3] * 10000 + now[4] * 100 + now[5];
  // Element 1 of each key record carries the capacity of its file-pointer table, so it must agree
  // with the storage the caller passed.
  keyirr_[1] = maxirr_;
  keyirr_[3] = 10;
  keyirr_[4] = 10;
  keydyn_[1] = maxdyn_;
  keydyn_[3] = 10;
  keydyn_[4] = 10;

  int ierr = 0;
  // The files come first: the header, the notes and the reports below are written to the print
  // unit, and files_ must hold the names before the damage watch uses them.
  FILOPN("MURVAL", files_, opened_, lpri_, ierr);
  if (ierr != 0) return failed(ierr, 10);
  RAFOPN(0, "MURVAL", 1, lpri_, ierr);
  if (ierr != 0) return failed(ierr, 10);
  FRDINI();
  FRDSET(3, INSPAR(1));
  FRDSET(4, lpri_);

  int version = 0;
  const std::string linked = std::string(kRelease.date) + " 00:00:00";
  RUNHDR("MURVAL", "TENDRA", release_version_text(), linked, now, version, lpri_, ierr);
  if (ierr != 0) return failed(ierr, 20);
  LNKMSG(lpri_);
  sizing_note(lpri_, "Work array size:", nwiwa_, work_message);
  if (maxirr_ != default_maxirr) {
    sizing_note(lpri_, "Maximum number of arrays on ifnirr:", maxirr_, irr_message);
  }
  if (maxdyn_ != default_maxdyn) {
    sizing_note(lpri_, "Maximum number of arrays on ifndyn:", maxdyn_, dyn_message);
  }
  kvx_head("TENDRA module MURVAL", INSPAR(64), lpri_, ierr);
  if (ierr != 0) return failed(ierr, 20);

  // The run's arrays come from the system file: damage found in them is
  // that file's until another file's arrays are read.
  file_damage_watch(trim_trailing(files_[3]));
  DMSRST(iwa_, nwiwa_, INSPAR(26), INSPAR(3), lpri_, 30, ierr);
  // A restore that fails for want of control data is also reported as file damage, which lets the
  // closing choose the exit status by file.
  if (ierr != 0) {
    if (!dms_control_data_on_file(INSPAR(26), INSPAR(3))) {
      file_damage_report(lpri_, "NO CONTROL DATA OF AN ARRAY DATABASE AT ITS START");
    }
    return failed(ierr, 30);
  }
  // Its arrays lie on the system file and on the model database: a file
  // cut short is found here, not by the phase that would first miss an
  // array.
  if (!dms_arrays_on_file(iwa_, INSPAR(26))) {
    file_damage_report(lpri_, "ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)");
    return failed(-1, 30);
  }
  if (!dms_arrays_on_file(iwa_, INSPAR(21))) {
    // The watch moves to the model database before the report. The closing compares the watched
    // name with files_[2], and so gives kMurvalModelDamage, -3, in place of the -1 stored here;
    // the process then exits with 3.
    file_damage_watch(trim_trailing(files_[2]));
    file_damage_report(lpri_, "ARRAYS BEYOND THE END OF THE FILE (CUT SHORT)");
    return failed(-1, 30);
  }
  // Must follow the restore, which brings in the array this is read from.
  nla_ = INGET1(iwa_, 6, 6);
  cputab_[kMurvalInit] = CPUTIM(t0_);
  // The first phase ends here; from now on phase_time measures from t_.
  t_ = t0_ + cputab_[kMurvalInit];
  return true;
}

bool MurvalRun::input() {
  int ierr = 0;
  INPDYN(iwa_, nla_, files_, kModuleFileNameLength, run_time_, run_date_, keyirr_, idlirr_, mpfirr_,
         keydyn_, idlist_, mpfdyn_, kMurvalModelBase, ierr);
  // Booked by hand because the sum of timed phases starts here, with the initialization included.
  // This comes before the status check, so a failed input is timed too.
  cputab_[kMurvalInput] = phase_time();
  timed_ = cputab_[kMurvalInit] + cputab_[kMurvalInput];
  if (ierr != 0) return failed(ierr, 80);
  // After the input, whose readers find a damaged model database as such.
  if (!system_file_of_this_model(trim_trailing(files_[3]), trim_trailing(files_[2]), lpri_)) {
    return failed(kMurvalSystemDamage, 80);
  }
  // The files read from here on belong to no data group.
  frd_stop_at_cut_lines();
  irunco_ = INGET1(iwa_, 101, 1);
  ianal_ = INGET1(iwa_, 101, 2);
  return true;
}

bool MurvalRun::dispatch() {
  // With no analysis asked for, the run counts as complete and ends with the completion message.
  if (irunco_ == 0) return true;
  if (ianal_ == 1) return run_eigenvalues();
  // Integer 17 of array 103 is a position in array 101. Zero means that there is nothing to read
  // there, and itdmet 0 means no time integration.
  const int p = INGET1(iwa_, 103, 17);
  const int itdmet = p > 0 ? INGET1(iwa_, 101, p) : 0;
  int ierr = 0;
  if (INGET1(iwa_, 15, 36) >= 1 && INGET1(iwa_, 15, 71) == 0) {
    ICDTND(iwa_, real_view(iwa_), lpri_, ierr);
    if (ierr != 0) return failed(ierr, 80);
  }
  if (ianal_ == 3) {
    // The three flags lie side by side after position q of array 101; without that block they
    // count as zero.
    const int q = INGET1(iwa_, 103, 9);
    int irwav = q > 0 ? INGET1(iwa_, 101, q + 1) : 0;
    int irmot = q > 0 ? INGET1(iwa_, 101, q + 2) : 0;
    int irlfm = q > 0 ? INGET1(iwa_, 101, q + 3) : 0;
    if (irunco_ == 2 && q > 0) {
      // A restart reuses the time series already on the irregular-sea file.
      if (irwav >= 2) PUTIN1(iwa_, 101, q + 1, irwav = 1);
      if (irmot >= 2) PUTIN1(iwa_, 101, q + 2, irmot = 1);
      if (irlfm >= 2) PUTIN1(iwa_, 101, q + 3, irlfm = 1);
    }
    // When the pre-stochastic analysis is not needed, control falls through to the time
    // integration below; otherwise run_prestochastic goes on to it itself.
    if (INGET1(iwa_, 15, 71) <= 0 && irwav < 2 && irmot < 2 && irlfm < 2) {
      int ignored = 0;
      DMSRL5(iwa_, kMurvalModelBase, -(nla_ - 3), 0, 0, 0, 200, ignored);
    } else {
      return run_prestochastic(itdmet);
    }
  }
  if (itdmet == 0) return true;
  return itdmet == 2 ? run_nonlinear(itdmet) : run_linear(itdmet);
}

bool MurvalRun::run_prestochastic(int itdmet) {
  int ierr = 0;
  PRESTO(iwa_, keyirr_, idlirr_, mpfirr_, kMurvalModelBase, maxirr_, lpri_, ierr);
  if (!end_phase(kMurvalPrestochastic, ierr, 200)) return false;
  // The linear and nonlinear branches call DMSCLR on entry; a run that ends here has to do it
  // itself.
  if (itdmet == 0) {
    DMSCLR(iwa_);
    return true;
  }
  return itdmet == 2 ? run_nonlinear(itdmet) : run_linear(itdmet);
}

bool MurvalRun::run_eigenvalues() {
  int ierr = 0;
  DMSRL5(iwa_, kMurvalModelBase, -(nla_ - 3), 0, 0, 0, 100, ierr);
  // Only a negative status stops the run here, unlike in end_phase. The report is made on the spot
  // because the checkpoint of arrays 1 to nla_ follows it.
  if (ierr < 0) {
    status_ = ierr;
    label_ = 100;
    int report = ierr;
    ERRRTN("MURVAL", 100, lpri_, report);
    int first = 1;
    int last = nla_;
    DMSCKP("MURVAL", iwa_, 100, first, last);
    // The report is made: the closing adds no second one.
    label_ = 0;
    return false;
  }
  NATFRE(iwa_, keydyn_, mpfdyn_, idlist_, maxdyn_, lpri_, ierr);
  return end_phase(kMurvalEigen, ierr, 100);
}

bool MurvalRun::run_linear(int itdmet) {
  // DMSCLR comes before the integration, whether the run arrives straight from dispatch or from
  // the pre-stochastic analysis.
  DMSCLR(iwa_);
  int ierr = 0;
  LINDYN(iwa_, keyirr_, idlirr_, mpfirr_, keydyn_, idlist_, mpfdyn_, maxdyn_, ianal_, itdmet,
         irunco_, lpri_, ierr);
  return end_phase(kMurvalLinear, ierr, 300);
}

bool MurvalRun::run_nonlinear(int itdmet) {
  DMSCLR(iwa_);
  int ierr = 0;
  NONDYN(iwa_, keyirr_, idlirr_, mpfirr_, keydyn_, idlist_, mpfdyn_, maxdyn_, ianal_, itdmet,
         irunco_, lpri_, ierr);
  return end_phase(kMurvalNonlinear, ierr, 400);
}

// Ends the run in a fixed order: completion message or error report, user libraries, the kvx
// output, then the clock and the log. The total is read late so that it covers the closing work as
// well.
void MurvalRun::close(bool completed, bool& done, int& IERR) {
  done = false;
  if (completed) {
    PAGHDR(lpri_);
    ENDMSG("MURVAL", lpri_);
    IWAUSE(iwa_, lpri_);
    done = true;
    IERR = 0;
  } else {
    // Damage of a file ends the run with that file's code, whichever phase
    // found it.
    if (file_damage_found()) {
      status_ = file_damage_watched() == trim_trailing(files_[2]) ? kMurvalModelDamage
                                                                   : kMurvalSystemDamage;
    }
    IERR = status_;
    if (label_ != 0) {
      // The report works on a copy, so IERR keeps the status whatever the call does with its
      // argument.
      int report = status_;
      ERRRTN("MURVAL", label_, lpri_, report);
    }
  }
  // The body force models' user libraries stay loaded for the whole
  // coupled run.
  const ArrayViews views(iwa_);
  close_coupled_user_libraries(views.ints(331), views.ints(332));
  int ignored = 0;
  kvx_close(lpri_, ignored);
  cputab_[kMurvalTotal] = CPUTIM(t0_);
  // What no phase has booked: a total of 12.50 with 12.10 booked leaves 0.40. The floor at zero
  // keeps rounding from printing a negative time. A run that fails in start_up has booked nothing,
  // and its whole time appears here.
  cputab_[kMurvalMisc] = std::max(0.0F, cputab_[kMurvalTotal] - timed_);
  murval_cpu_log(lpri_, cputab_);
}

}  // namespace

MurvalSizes murval_sizes(std::optional<std::string_view> mem,
                         std::optional<std::string_view> maxirr,
                         std::optional<std::string_view> maxdyn) {
  MurvalSizes s;
  const std::string mem_value = mem ? murval_trimmed(*mem) : std::string();
  if (mem_value.empty()) {
    s.terminal.push_back("Using default work array size: " + murval_number(s.words));
    s.work_message = "Default work array size is" + murval_number(s.words);
  } else {
    s.terminal.push_back("TENDRA_MURVAL_MEM = " + mem_value);
    // Stands only if the value is no number; the size then stays at the default of 8000000 words.
    s.work_message = "TENDRA_MURVAL_MEM = " + mem_value + " - incorrect format ?";
    if (const auto mb = environment_number(mem_value)) {
      // 40 megabytes give 40 x 250000 = 10000000 words.
      s.words = *mb * kMurvalWordsPerMegabyte;
      s.terminal.push_back("giving work array size: " + murval_number(s.words));
      s.work_message = "TENDRA_MURVAL_MEM = " + mem_value + " gives a work array size of" +
                       murval_number(s.words);
    }
  }
  // 2 megabytes give 500000 words and are raised to 1000000; 2000 megabytes give 500000000 and are
  // cut to 400000000. The upper limit also keeps the size within an int, to which the main program
  // casts it.
  if (s.words > kMurvalMaxWords) {
    s.words = kMurvalMaxWords;
    s.terminal.push_back("Using maximum work array size: " + murval_number(s.words));
    s.work_message = "Maximum work array size: " + murval_number(s.words);
  } else if (s.words < kMurvalMinWords) {
    s.words = kMurvalMinWords;
    s.terminal.push_back("Using minimum work array size: " + murval_number(s.words));
    s.work_message = "Minimum work array size: " + murval_number(s.words);
  }
  s.maxirr = table_size(
      {"TENDRA_MAXIRR_IFNIRR", "ifnirr", kMurvalDefaultMaxirr, kMurvalMinMaxirr, kMurvalMaxMaxirr},
      maxirr, s.irr_message, s.terminal);
  s.maxdyn = table_size(
      {"TENDRA_MAXDYN_IFNDYN", "ifndyn", kMurvalDefaultMaxdyn, kMurvalMinMaxdyn, kMurvalMaxMaxdyn},
      maxdyn, s.dyn_message, s.terminal);
  return s;
}

int murval_exit_code(int IERR, bool completed) {
  if (completed && IERR == 0) return 0;
  if (IERR == 0) return 1;
  // The range is tested before the sign is dropped, so the most negative int is never negated,
  // which would overflow. A status of -4 gives 4, and -300 gives 255.
  const int magnitude = IERR < -kMurvalLargestExit || IERR > kMurvalLargestExit
                            ? kMurvalLargestExit
                            : (IERR < 0 ? -IERR : IERR);
  return magnitude;
}

void MURVAL(std::span<std::int32_t> IWA, int nwiwa, std::string_view work_message,
            std::span<std::int32_t> MPFIRR, int maxirr, std::string_view irr_message,
            int default_maxirr, std::span<std::int32_t> MPFDYN, int maxdyn,
            std::string_view dyn_message, int default_maxdyn, bool& completed, int& IERR) {
  IERR = 0;
  completed = false;
  MurvalRun run(IWA, nwiwa, MPFIRR, maxirr, MPFDYN, maxdyn);
  // The && chain keeps the order and skips the phases after a failure; close still runs and sets
  // both results.
  const bool ok =
      run.start_up(work_message, irr_message, default_maxirr, dyn_message, default_maxdyn) &&
      run.input() && run.dispatch();
  run.close(ok, completed, IERR);
}

}  // namespace tendra
