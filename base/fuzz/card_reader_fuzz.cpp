// Fuzz target: arbitrary bytes as a module input file, read through the card
// reader by a data-group loop over a small table whose group readers use
// every read entry, the shared group readers and the data-group helpers.
// Built and run by scripts/fuzz.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/line_splitting.h"
#include "base/shared_group_readers.h"
#include "base/units.h"

namespace tendra {
namespace {

constexpr int kInput = 61;
constexpr int kPrint = 62;

constexpr std::string_view kTable[] = {
    "TESTCONTINFO", "LOSTPRINSWIT", "MURVPRINSWIT", "STORVISURESP", "NUMBVALU", "TEXTVALU", "END"};
constexpr GroupClass kClasses[] = {{"A", "MANDATORY"},  {"A", "DEFAULT"},    {"B", "DEFAULT"},
                                   {"AB", "OPTIONAL"},  {"AC", "MANDATORY"}, {"C", "OPTIONAL"},
                                   {"ABC", "MANDATORY"}};
constexpr int kGroups = 7;
constexpr int kLines = 6;

// One input file per fuzzing process, removed when the process ends.
struct InputFile {
  std::string path;
  InputFile() {
    const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(dir) + "/tendra_card_fuzz_" + std::to_string(::getpid()) + ".inp";
  }
  ~InputFile() { ::unlink(path.c_str()); }
};

const std::string& input_path() {
  static const InputFile file;
  return file.path;
}

void read_control_group(int unit) {
  std::string version_text(8, ' ');
  DECC1(version_text, 8);
  int version = 0;
  int ierr = 0;
  GTINVE(version_text, version, unit, ierr);
  std::array<std::string, 3> titles;
  for (std::string& t : titles) {
    NXTCRD();
    t.assign(60, ' ');
    DECT1(t, 60);
  }
  PRBOX3({titles[0], titles[1], titles[2]}, unit, ierr);
  NXTCRD();
}

// Data cards of numbers up to the next card that begins with a letter.
void read_number_group(int unit) {
  NXTCRD();
  for (int card = 1; !FRDEOF() && !CRDALF(); ++card) {
    int i[6] = {};
    float r[3] = {};
    double d[3] = {};
    std::int32_t w[2] = {};
    FRDIN6(i[0], i[1], i[2], i[3], i[4], i[5]);
    FRDRE3(r[0], r[1], r[2]);
    FRDDP3(d[0], d[1], d[2]);
    FRDTX2(w[0], w[1]);
    FRDRST();
    std::int32_t ints[4] = {};
    float reals[4] = {};
    RDINTS(ints, 4);
    RDREAS(reals, 4);
    int iflag = 0;
    NXTALF(w[0], iflag);
    PRCARD(card, unit);
    NXTCRD();
  }
}

// One card of text settings and texts, then skipped as an illegal group.
void read_text_group() {
  NXTCRD();
  int modes[4] = {0, 0, 0, 1};
  int limit = 24;
  FRDIN5(modes[0], modes[1], modes[2], modes[3], limit);
  FRDRST();
  FRDMOD(modes[0] & 1 ? "ON" : "OFF", modes[1] & 1 ? "ON" : "OFF", modes[2] & 1 ? "ON" : "OFF",
         modes[3] & 1 ? "ENG" : "NOR");
  FRDSPC(limit & 1 ? "ALL" : "/", limit & 2 ? "ON" : "OFF");
  FRDSET(5, limit % 64 - 8);
  std::string ch((modes[0] & 7) + 1, ' ');
  std::string ct((modes[1] & 15), ' ');
  DECC1(ch, modes[2] % 300);
  DECT1(ct, modes[3] % 300);
  std::int32_t word = 0;
  FRDTX1(word);
  SKPCRD(1);
  FRDMOD("OFF", "OFF", "OFF", "ENG");
  FRDSPC("ALL", "ON");
  FRDSET(5, 24);
}

void input_loop(int unit, int vis_mode) {
  std::vector<std::int32_t> given(kGroups, 0);
  std::vector<std::int32_t> flags(3 * kLines, 0);
  std::vector<std::int32_t> ipar(2, 0);
  std::vector<float> rpar(4, 0.0f);
  int inext = 1;
  int rnext = 1;
  IdWords words;
  int number = 0;
  int ierr = 0;
  NXTCRD();
  for (;;) {
    FRDRST();
    READID(kTable, words, kGroups, number, unit, ierr);
    if (ierr == -999) break;
    if (ierr == -1) {
      SKPCRD(1);
      continue;
    }
    given[number - 1] = 1;
    if (number == 7) break;
    switch (number) {
      case 1:
        read_control_group(unit);
        break;
      case 2:
        READA2(PrintSwitchModule::kStatic, unit, ierr);
        break;
      case 3:
        READA2(PrintSwitchModule::kDynamic, unit, ierr);
        break;
      case 4:
        READ_STORE_VISRESP(vis_mode, ipar, rpar, inext, rnext, flags, kLines, unit, ierr);
        break;
      case 5:
        read_number_group(unit);
        break;
      case 6:
        read_text_group();
        break;
    }
  }
  CHKMDG(kGroups, given, "AB C", kClasses, kTable, unit, ierr);
}

// The answer-line routines on the first line of the input.
void split_first_line(const std::uint8_t* data, std::size_t size) {
  std::string line;
  for (std::size_t k = 0; k < size && k < 120 && data[k] != '\n'; ++k)
    line += static_cast<char>(data[k]);
  std::string squeezed = line;
  int n = static_cast<int>(line.size());
  int ns = 0;
  SQZBLK(squeezed, n, ns);
  std::vector<std::string> items(8);
  int count = 0;
  n = static_cast<int>(line.size());
  SPLITC(line, n, items, 12, count, 8);
  for (int k = 0; k < count; ++k) {
    float r = 0;
    int i = 0;
    int status = 0;
    DECNUM(r, i, items[k], 12, status);
  }
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  {
    std::ofstream f(input_path(), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  UnitOpen read_only;
  read_only.status = kOpenReadOnly;
  if (unit_open(kInput, input_path(), read_only) != 0) return 0;
  if (!unit_connected(kPrint)) unit_open(kPrint, "/dev/null", UnitOpen{});

  // The first byte chooses the message language: English, Norwegian or none.
  const int sign = size == 0 ? 1 : static_cast<int>(data[0] % 3) - 1;
  card_reader_reset();
  FRDSET(3, kInput);
  FRDSET(4, sign * kPrint);
  FRDLIM(-1);  // the fuzzer must outlive any number of ends of file
  input_loop(kPrint, size == 0 ? 0 : static_cast<int>(data[size - 1] % 3));
  split_first_line(data, size);

  unit_close(kInput);
  return 0;
}
