// Fuzz target: arbitrary bytes as the terminal input of command reading.
// VOKA starts on a small command-definition file compiled once from a
// source of all four types, defaults, ranges, valid entries and case
// options; GETCOM is then called until the input ends, running whatever the
// lines ask for: help, switches, editing characters, OUTPUT-FILE and the
// macro commands. Files are made in a directory private to the process,
// which is the working directory while an input runs and is emptied after
// it. Every file open of the run goes through unit_open, which inside this
// target refuses a name with a "/" (EACCES, as for a file without
// permission) unless it is /dev/null, lies in that directory, or is the
// definition file opened on its own unit: the commands reach no other
// file. The stop of the command processor throws through a registered stop
// function: a confirmed ABORT ends the input; a fatal stop is a failure.
// Reads are counted, and a macro that runs itself without end ends the
// input too.
// Seeds: the lines of the edge cases of command reading.
// Built and run by scripts/fuzz.
// Libraries: command_processor
// Link options: -Wl,--wrap=_ZN6tendra9unit_readEiRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE -Wl,--wrap=_ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/units.h"
#include "command_processor/command_reading.h"
#include "command_processor/definition_file.h"
#include "command_processor/messages.h"
#include "command_processor/vokac/source_compiler.h"

namespace tendra {
namespace {

constexpr int kDefinitionUnit = 22;
constexpr int kReadBudget = 4000;
constexpr int kCommandBudget = 400;

constexpr std::string_view kDefinitionSource = R"(TITLE FUZZ COMMANDS
COMMAND OPEN-PLOT-FILE
HELP Opens the plot file.
PARAM "FILE NAME" TEXT 4 32 DEFAULT "plot.dat" CASE NOCONV
HELP Name of the file.
COMMAND SET-AXIS-RANGE
PARAM "AXIS" NAME 5 1 DEFAULT X VALID X Y Z
PARAM "RANGE" REAL 2 2 DEFAULT 0.0 1.0 RANGE -1.0E6 1.0E6
COMMAND SELECT-PICTURE SUBSET 1
PARAM "PICTURE NUMBERS" INTEGER 1 5 RANGE 1 99 VALID 1 2 3 4 5 6 7 8 9 10
COMMAND SCALE
PARAM "FACTOR" REAL 3 1 DEFAULT 1.5 VALID 1.5 2.0
COMMAND STORE-PLOT
PARAM "PLOT NAME" NAME 4 12 CASE UPPER
PARAM "TITLE" TEXT 5 40 CASE LOWER
COMMAND PAGE
PARAM "PAGE SIZE" INTEGER 1 1 DEFAULT 4 VALID 3 4 5
COMMAND PLOT
COMMAND P
)";

struct ProcessorStop {
  int code;
};
struct ReadBudgetSpent {};

int& reads() {
  static int n = 0;
  return n;
}

const fuzz::PrivateDir& dir() {
  static const fuzz::PrivateDir d("vokafuzz");
  return d;
}

// The definition file lies apart from the files the commands make.
const fuzz::PrivateDir& definition_dir() {
  static const fuzz::PrivateDir d("vokafuzzdef");
  return d;
}

std::string definition_path() {
  return definition_dir().path("fuzz.voka");
}

// Compiled in its own directory under plain names, which the confined open
// lets through.
void compile_definition() {
  const int home = ::open(".", O_RDONLY | O_DIRECTORY);
  if (home < 0 || ::chdir(definition_dir().dir().c_str()) != 0) std::abort();
  fuzz::write_file("fuzz.vokasrc", kDefinitionSource.data(), kDefinitionSource.size());
  std::string messages;
  if (cmdproc::compile_definition_source("fuzz.vokasrc", "fuzz.voka", messages) != 0) {
    std::fprintf(stderr, "command_line_fuzz: the definition source is refused\n%s",
                 messages.c_str());
    std::abort();
  }
  units_reset();
  if (::fchdir(home) != 0) std::abort();
  ::close(home);
}

void throw_stop(int code) {
  throw ProcessorStop{code};
}

// Terminal input from `terminal`, terminal output discarded, VOKA started.
void start_processor(const std::string& terminal) {
  units_reset();
  unit_close(kUnitStdin);
  unit_close(kUnitStdout);
  UnitOpen read_only;
  read_only.status = kOpenReadOnly;
  unit_open(kUnitStdin, terminal, read_only);
  unit_open(kUnitStdout, "/dev/null", UnitOpen{});
  cmdproc::clear_stop_functions();
  cmdproc::register_stop_function(throw_stop);
  int ierr = 0;
  const std::vector<int> parameters = {kUnitStdin, kUnitStdout, 1, kUnitStdout, 20, 21, 0, 0, 0};
  cmdproc::VOKA(kDefinitionUnit, definition_path(), parameters, ierr);
  if (ierr != 0) {
    std::fprintf(stderr, "command_line_fuzz: VOKA status %d\n", ierr);
    std::abort();
  }
}

// GETCOM until the input ends. False for a stop the processor had no reason
// to make.
bool read_commands() {
  reads() = 0;
  std::vector<std::int32_t> integers(100, 0);
  std::vector<float> reals(100, 0.0F);
  std::vector<double> doubles(100, 0.0);
  std::string characters(200, ' ');
  std::vector<std::int32_t> hollerith(100, 0);
  std::vector<int> positions(20, 0);
  std::vector<int> counts(20, 0);
  try {
    for (int n = 0; n < kCommandBudget; ++n) {
      std::vector<int> icom(5, 0);
      int ierr = 0;
      cmdproc::GETCOM(icom, integers, reals, doubles, characters, hollerith, positions, counts,
                      ierr);
      if (icom[0] <= 0) {
        if (ierr != -13 && ierr != -14) {
          std::fprintf(stderr, "command_line_fuzz: no command with status %d\n", ierr);
          return false;
        }
        break;
      }
    }
  } catch (const ProcessorStop& stop) {
    if (stop.code != cmdproc::kExitAbort) {
      std::fprintf(stderr, "command_line_fuzz: stop with exit code %d\n", stop.code);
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
    cmdproc::clear_stop_functions();
    units_reset();
  });
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const std::vector<std::pair<std::string_view, std::string_view>> seeds = {
      {"names.txt",
       "HE\nhelp\n\nOUT\nTER\nLIST-E\nCH-P-R\npage\nE-M\nL\nopen-plot-file,x.dat\nS-P\n"
       "A-B-C-D-E\n-PLOT\n----\nSET-AXIS-RANGE &\n1.0, 2.0\n@ ls\n"},
      {"values.txt",
       "STORE-PLOT abcdef 'Mixed Title'\nSTORE-PLOT 1ab\nx\n''\nSET-AXIS-R y 1.E2/-0.5\n"
       "SET-AXIS-R\n?\n\n-.5\n0/1\nSELECT-PICTURE 1/2/3$5/6\nSELECT 1//3\n0\n2147483648\n7\n"
       "SCALE 1.0000099\n2\nPAGE 3<4\nPAGE 9\n\n"},
      {"switches.txt",
       "ECHO-COMMANDS ON\n* comment\nCHECKOUT-MODE ON\nPAGE 3\nCHECKOUT-MODE\n\nPAGE 5\n"
       "REPEAT ON\n4\n!\nSWITCH-STATUS\nCHANGE-EDIT-CHARACTER 1 %\nPAGE 35%\nLIST-EDIT\n"
       "CHANGE-PARAMETER-RANGE\nPAGE\nABORT Y\nABORT\n\nOUTPUT-FILE out.lis\nNOSUCH\n"
       "OUTPUT-FILE TER\nHELP\n\n\nHELP OPEN-PLOT-FILE\nABORT NO\n"},
      {"macros.txt",
       "DEFINE-MACRO plot.mac A\nOPEN-PLOT-FILE ifnplo\n* recorded\nPLOT\nSET-AXIS-RANGE\n"
       "END-MACRO\nDEFINE-MACRO plot.mac B\nPAGE 3\nEXECUTE-MACRO plot.mac B\nEND-MACRO\n"
       "LIST-MACROS plot.mac\nEXECUTE-MACRO plot.mac a\nY\n0.5/1.5\nDELETE-MACRO plot.mac A\n"
       "LIST-MACROS plot.mac\nEXECUTE-MACRO plot.mac A\nEXECUTE-MACRO plot.mac B\n"
       "END-MACRO\nDEFINE-MACRO ../x.mac A\nDEFINE-MACRO open.mac M\nPLOT\n"},
  };
  for (const auto& [leaf, text] : seeds) fuzz::add_seed_bytes(corpus, leaf, text.data(), text.size());
}

}  // namespace
}  // namespace tendra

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
  const bool definition =
      unit == tendra::kDefinitionUnit && name == tendra::definition_path();
  if (!definition && !tendra::fuzz::confined_name(tendra::dir(), name)) return EACCES;
  return __real__ZN6tendra9unit_openEiSt17basic_string_viewIcSt11char_traitsIcEERKNS_8UnitOpenE(
      unit, name, how);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::compile_definition();
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const bool ok = in_private_dir([&] {
    fuzz::write_file("terminal.input", data, size);
    start_processor("terminal.input");
    return read_commands();
  });
  if (!ok) std::abort();
  return 0;
}
