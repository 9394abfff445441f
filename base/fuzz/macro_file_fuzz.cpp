// Fuzz target: arbitrary bytes as a macro file replayed by "@ DO" through a
// fixed run of questions (YESNO, ASKVAL, ASKPAR), with what the user types
// at the terminal after a line "====" of the input. Commands in either part
// run as typed: they open, record, list and replay macro files in a
// directory private to the process, which is the working directory while an
// input runs and is emptied after it. Every file open of the run goes
// through unit_open, which inside this target refuses a name with a "/"
// (EACCES, as for a file without permission) unless it is /dev/null or lies
// in that directory: the commands reach no other file.
// The run's fatal stop (stop_run) throws inside this target only: a stop in
// batch mode or after the terminal input ended is what the dialogue is meant
// to do and ends the input; any other stop is a failure. Reads are counted,
// and a replay that reads without end (a DO repeated many times) ends the
// input too. A shell is never started: the terminal check says no terminal.
// Seeds: macro files that the dialogue itself recorded ("@ OPEN") from typed
// answers and commands.
// Built and run by scripts/fuzz.
// Link options: -Wl,--wrap=_ZN6tendra8stop_runEi -Wl,--wrap=_ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE -Wl,--wrap=_ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/answer_input.h"
#include "base/dialogue.h"
#include "base/dialogue_switches.h"
#include "base/fuzz/fuzz_support.h"
#include "base/macro_commands.h"
#include "base/units.h"

namespace tendra {
namespace {

constexpr int kMacroUnit = 40;
constexpr int kMessageFileUnit = 70;
constexpr int kReadBudget = 4000;
constexpr std::string_view kTerminalMark = "\n====\n";
constexpr std::string_view kMacroName = "FUZZ.MAC";

struct FatalStop {
  int code;
};
struct ReadBudgetSpent {};

int& reads() {
  static int n = 0;
  return n;
}

const fuzz::PrivateDir& dir() {
  static const fuzz::PrivateDir d("macfuzz");
  return d;
}

void set(int n, int value) {
  SET_IPAR(n, value);
}

// Fresh dialogue: terminal input from `terminal`, terminal output discarded,
// macro files from unit 40 on, four levels, interactive.
void reset_dialogue(const std::string& terminal) {
  units_reset();
  reset_dialogue_switches();
  set_terminal_check([] { return false; });
  unit_close(kUnitStdin);
  unit_close(kUnitStdout);
  UnitOpen read_only;
  read_only.status = kOpenReadOnly;
  unit_open(kUnitStdin, terminal, read_only);
  unit_open(kUnitStdout, "/dev/null", UnitOpen{});
  set(kSwitchTermIn, kUnitStdin);
  set(kSwitchTermOut, kUnitStdout);
  set(kSwitchMacroUnit, kMacroUnit);
  set(kSwitchMaxLevel, 4);
  set(kSwitchMsgFileUnit, kMessageFileUnit);
}

// The questions of a short run, asked twice.
void ask_questions() {
  int ifile = 0;
  int iresu = 0;
  std::array<int, 2> pair56{};
  int ierr = 0;
  const std::vector<std::string> names = {"Number of elements", "Water depth", "Riser name"};
  const std::vector<float> limits = {1.0f, 1000.0f, 0.0f, 3000.0f, 0.0f, 0.0f};
  for (int pass = 0; pass < 2; ++pass) {
    int def = 1;
    int answer = 0;
    YESNO(ifile, iresu, pair56, "Store results on file", def, answer, ierr);
    std::string question = "Title  of the   run";
    std::string values = "TITLE1RUN-2 ";
    ASKVAL(ifile, iresu, pair56, question, 2, 6, values, ierr);
    std::vector<int> iv = {10, 0, 0};
    std::vector<float> rv = {0.0f, 250.5f, 0.0f};
    std::vector<std::string> cv = {"", "", "RISER-A         "};
    ASKPAR(ifile, iresu, pair56, "Give the model parameters", 3, "IRC", names, limits, iv, rv, cv,
           ierr);
    def = 0;
    YESNO(ifile, iresu, pair56, "Plot the static configuration", def, answer, ierr);
    question = "Name of the plot file";
    values.assign(70, ' ');
    ASKVAL(ifile, iresu, pair56, question, 1, 70, values, ierr);
    ASKPAR(ifile, iresu, pair56, "Water depth", 1, "R", std::span(names).subspan(1),
           std::span(limits).subspan(2), std::span(iv).subspan(1), std::span(rv).subspan(1),
           std::span(cv).subspan(1), ierr);
  }
}

// Runs the questions; a stop or a spent read budget ends them. Returns false
// for a stop the dialogue had no reason to make.
bool run_dialogue(bool replay) {
  reads() = 0;
  try {
    if (replay) {
      int ifile = 0, iresu = 0, code = 0, ierr = 0;
      std::array<int, 2> pair56{};
      MACCMD(" DO " + std::string(kMacroName.substr(0, 4)), ifile, iresu, pair56, code, ierr);
    }
    ask_questions();
  } catch (const FatalStop& stop) {
    const bool batch = GET_IPAR(kSwitchBatch) >= 1;
    const bool input_ended = macro_state().end_of_input_count > 20;
    if (!batch && !input_ended) {
      std::fprintf(stderr, "macro_file_fuzz: fatal stop %d of an interactive dialogue with "
                           "terminal input left\n", stop.code);
      return false;
    }
  } catch (const ReadBudgetSpent&) {
  }
  return true;
}

// Runs `f` with the private directory as the working directory.
template <class F>
auto in_private_dir(F f) {
  return fuzz::in_private_dir(dir(), f, [] {
    units_reset();
    reset_dialogue_switches();
  });
}

void write_lines(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  fuzz::write_file(name, text.data(), text.size());
}

// A seed: the macro file recorded from `typed` (which opens it as REC),
// then the terminal part.
void record_seed(const std::filesystem::path& corpus, std::string_view leaf,
                 const std::vector<std::string>& typed, const std::vector<std::string>& terminal) {
  const std::string seed = in_private_dir([&] {
    write_lines("typed.input", typed);
    reset_dialogue("typed.input");
    run_dialogue(false);
    units_flush_all();
    units_reset();
    const std::vector<std::uint8_t> rec = fuzz::read_file("REC.MAC");
    std::string s(rec.begin(), rec.end());
    s += std::string(kTerminalMark.substr(1));
    for (const std::string& l : terminal) s += l + "\n";
    return s;
  });
  fuzz::add_seed_bytes(corpus, leaf, seed.data(), seed.size());
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  record_seed(corpus, "answers.mac",
              {"@ OPEN REC", "Y", "NEW TITLE", "12 88.5 RISER-B", "N", "plot.dat", "120.0", "N",
               "", "3", "4.5", "R2", "Y", "", "", "@ CLOSE"},
              {"", "I", "S", "Y"});
  record_seed(corpus, "commands.mac",
              {"@ OPEN REC", "@ DISPLAY ON", "@ IDENT 2", "' a comment line", "*", "Y",
               "@ STATUS", "A B", "/", "@ RANGE OFF", "5 -1 X", "N", "@ FILE 3", "name.out",
               "@ MSG_F messages.txt", "@ MSG the riser is set", "2000", "N", "@ RESULT +", "",
               "", "", "", "@ CLOSE"},
              {"N", "", "R", "7", "I"});
}

}  // namespace
}  // namespace tendra

// The run's fatal stop, inside this target only.
extern "C" [[noreturn]] void __wrap__ZN6tendra8stop_runEi(int code) {
  throw tendra::FatalStop{code};
}

extern "C" int __real__ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    int unit, std::string& line);

extern "C" int __wrap__ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    int unit, std::string& line) {
  if (++tendra::reads() > tendra::kReadBudget) throw tendra::ReadBudgetSpent{};
  return __real__ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(unit,
                                                                                            line);
}

// The wrappers and the real routines are named by their mangled names: a
// changed signature leaves a __real_ name undefined and the link fails.
extern "C" int __real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
    int unit, std::string_view name, const tendra::UnitOpen& how);

extern "C" int __wrap__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
    int unit, std::string_view name, const tendra::UnitOpen& how) {
  if (!tendra::fuzz::confined_name(tendra::dir(), name)) return EACCES;
  return __real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
      unit, name, how);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto mark = input.find(kTerminalMark);
  const std::string_view macro = input.substr(0, mark == std::string_view::npos ? size : mark + 1);
  const std::string_view terminal =
      mark == std::string_view::npos ? std::string_view() : input.substr(mark + kTerminalMark.size());
  const bool ok = in_private_dir([&] {
    fuzz::write_file(std::string(kMacroName), macro.data(), macro.size());
    fuzz::write_file("terminal.input", terminal.data(), terminal.size());
    reset_dialogue("terminal.input");
    return run_dialogue(true);
  });
  if (!ok) std::abort();
  return 0;
}
