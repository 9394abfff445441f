// voka_probe: a test program of the command processor. It starts VOKA on a
// command-definition file with the units ZINDEL uses (terminal 5 and 6,
// macro files on 20, OUTPUT-FILE on 21, the definition file on 22), then
// calls GETCOM until the terminal input ends, writing each command vector,
// status and the values of each parameter through the extraction routines.
//
//   voka_probe DEFINITION-FILE
//
// Exit code 0 at the end of the input, 1 when VOKA refuses to start; a
// fatal message stops it with 3, a confirmed ABORT with 2.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/command_reading.h"
#include "command_processor/command_tables.h"
#include "command_processor/definition_file.h"
#include "command_processor/messages.h"
#include "command_processor/parameter_extraction.h"

namespace {

using namespace tendra;
using namespace tendra::cmdproc;

constexpr int kTerminalIn = 5;
constexpr int kTerminalOut = 6;
constexpr int kValues = 200;

template <typename T>
std::string probe_number(T x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

struct ProbeValues {
  std::vector<std::int32_t> integers = std::vector<std::int32_t>(kValues, 0);
  std::vector<float> reals = std::vector<float>(kValues, 0.0F);
  std::vector<double> doubles = std::vector<double>(kValues, 0.0);
  std::string characters = std::string(kValues, ' ');
  std::vector<std::int32_t> hollerith = std::vector<std::int32_t>(kValues, 0);
  std::vector<int> positions = std::vector<int>(20, 0);
  std::vector<int> counts = std::vector<int>(20, 0);
};

// One line per parameter: its number, value kind and values, or the
// extraction status when it has none.
void probe_parameter(const ProbeValues& v, int command, int k) {
  CommandSet& user = command_tables().user;
  const int row = user.command_row(5, command) + k - 1;
  const int kind = user.parameter_type(2, row);
  std::string line = "   PARAMETER" + fmt_i(k, 3) + " KIND" + fmt_i(kind, 2) + ":";
  int ierr = 0;
  switch (kind) {
    case kKindInteger: {
      std::vector<std::int32_t> out(kValues, 0);
      EXTPI(out, kValues, command, v.integers, v.positions, v.counts, k, ierr);
      for (int i = 0; ierr >= 0 && i < v.counts[static_cast<std::size_t>(k - 1)]; ++i)
        line += " " + probe_number(out[static_cast<std::size_t>(i)]);
      break;
    }
    case kKindReal: {
      std::vector<float> out(kValues, 0.0F);
      EXTPR(out, kValues, command, v.reals, v.positions, v.counts, k, ierr);
      for (int i = 0; ierr >= 0 && i < v.counts[static_cast<std::size_t>(k - 1)]; ++i)
        line += " " + probe_number(out[static_cast<std::size_t>(i)]);
      break;
    }
    case kKindDouble: {
      const int p = v.positions[static_cast<std::size_t>(k - 1)];
      const int n = v.counts[static_cast<std::size_t>(k - 1)];
      if (p <= 0 || n <= 0) ierr = -1;
      for (int i = 0; ierr >= 0 && i < n; ++i)
        line += " " + probe_number(v.doubles[static_cast<std::size_t>(p - 1 + i)]);
      break;
    }
    case kKindCharacter: {
      std::string out(static_cast<std::size_t>(v.counts[static_cast<std::size_t>(k - 1)]), ' ');
      EXTPC(out, kValues, command, v.characters, v.positions, v.counts, k, ierr);
      if (ierr >= 0) line += " \"" + out + "\"";
      break;
    }
    default: {
      std::vector<std::int32_t> out(kValues, 0);
      EXTPIH(out, kValues, command, v.hollerith, v.positions, v.counts, k, ierr);
      std::string text;
      for (int i = 0; ierr >= 0 && i < v.counts[static_cast<std::size_t>(k - 1)]; ++i)
        text += unpack4(out[static_cast<std::size_t>(i)]);
      if (ierr >= 0) line += " \"" + text + "\"";
      break;
    }
  }
  if (ierr < 0) line += " none, status" + fmt_i(ierr, 3);
  unit_write(kTerminalOut, line);
}

int probe_run(const std::string& definition) {
  int ierr = 0;
  const std::vector<int> parameters = {kTerminalIn, kTerminalOut, 1, kTerminalOut, 20, 21,
                                       0,           0,            0};
  VOKA(22, definition, parameters, ierr);
  if (ierr != 0) {
    IIFEHR("VOKA", ierr, kTerminalOut, 9, parameters, definition);
    return 1;
  }
  SETHCH("Tendra-PM:", ierr);
  ProbeValues v;
  for (;;) {
    std::vector<int> icom(5, 0);
    GETCOM(icom, v.integers, v.reals, v.doubles, v.characters, v.hollerith, v.positions, v.counts,
           ierr);
    IIFEHR("GETCOM", ierr, kTerminalOut, 0, 0);
    std::string line = " PROBE ICOM =";
    for (int x : icom) line += fmt_i(x, 4);
    line += "  IERR =" + fmt_i(ierr, 4);
    unit_write(kTerminalOut, line);
    if (icom[0] <= 0) break;
    const int n = command_tables().user.command_row(6, icom[0]);
    for (int k = 1; k <= n; ++k) probe_parameter(v, icom[0], k);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: voka_probe DEFINITION-FILE\n");
    return 2;
  }
  try {
    const int code = probe_run(argv[1]);
    return tendra::units_finish_run("voka_probe", code, 1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voka_probe: %s\n", e.what());
    return 1;
  }
}
