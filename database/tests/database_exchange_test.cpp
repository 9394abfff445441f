// A model database written by one process and read by another, as the input
// module hands its database to the static module: the test re-executes its
// own binary with a filter that selects the reader and an environment
// variable that names the file.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/tests/dms_test_support.h"

extern char** environ;

namespace tendra::database_exchange_test {
namespace {

constexpr int kModelUnit = 10;  // the model database's unit in every module
constexpr int kNla = 600;
constexpr const char* kFileVar = "TENDRA_DB_EXCHANGE_FILE";
constexpr const char* kDoneVar = "TENDRA_DB_EXCHANGE_DONE";

// The arrays of the database: named ones by implicit numbering (11, 12, 13)
// and numbered ones, with 1, 2 and 3 words per element.
struct ArrayCase {
  const char* name;  // nullptr: numbered only
  int number;
  int nel;
  int nwpe;
};
const std::vector<ArrayCase> kArrays = {
    {"NODES", 11, 37, 3},   // mixed integer and real words per element
    {"coords", 12, 50, 2},  // double precision
    {"Flags", 13, 129, 1},  // crosses a record boundary
    {nullptr, 40, 300, 1},  //
    {nullptr, 41, 64, 2},   // exactly one record
    {nullptr, 599, 1, 3},   //
    {nullptr, kNla, 5, 2},  // the highest number
};

// Word k (from 1) of array n: integers, reals and doubles, so that every
// view's bit patterns travel.
void fill(std::span<std::int32_t> a, const ArrayCase& s) {
  if (s.nwpe == 2) {
    const f1view<double> d = dble_view(a);
    for (int i = 1; i <= s.nel; ++i) d(i) = s.number + std::ldexp(1.0, -i) - 1.0 / (3 * i);
  } else if (s.nwpe == 3) {
    const f1view<float> r = real_view(a);
    for (int i = 0; i < s.nel; ++i) {
      a[static_cast<std::size_t>(3 * i)] = -(s.number * 1000 + i);
      r(3 * i + 2) = static_cast<float>(i) / 7.0f;
      r(3 * i + 3) = -1.0e-38f * static_cast<float>(i + 1);
    }
  } else {
    for (int k = 0; k < s.nel; ++k)
      a[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(0x9E3779B9u * (k + s.number));
  }
}

std::span<std::int32_t> array_of(WorkArray& wa, int n) {
  const int start = INGET1(wa.words(), 8, n);
  const int len = DMSINF(wa.words(), n, 1) * DMSINF(wa.words(), n, 2);
  return wa.words().subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len));
}

void write_model_database(int unit) {
  WorkArray wa(100000);
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), -kNla, 1, 0, ierr);  // as the input module opens
  DMSANN(wa.words(), 1, 1, 1);
  for (const ArrayCase& s : kArrays) {
    if (s.name) {
      DMSDFN(wa.words(), s.name, 0, s.nel, s.nwpe, 1);
      ASSERT_EQ(DMSNUM(wa.words(), s.name, 1), s.number);
      ASSERT_GT(DMSPNM(wa.words(), s.name, 1), 0);
    } else {
      int pos = 0;
      DEFAL1(wa.words(), s.number, s.nel, s.nwpe, pos, 1, ierr);
    }
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(DMSSTA(wa.words()), 0);
    fill(array_of(wa, s.number), s);
  }
  const int room = (wa.word(2) + 127) / 128;
  DMSFIL(wa.words(), unit, room + 1, 1, ierr);
  DMSASG(wa.words(), unit, 11, -kNla, 0, 0, 0, 1, ierr);
  DMSSTO(wa.words(), 11, -kNla, 0, 0, 0, 1, ierr);
  int rec = 1;
  DMSDMP(wa.words(), unit, rec, 1, ierr);
  ASSERT_EQ(ierr, 0);
}

TEST(DatabaseExchange, SecondProcessRestoresEqualContents) {
  test::DaFile file(kModelUnit, "model");
  ASSERT_EQ(file.open_status(), 0);
  write_model_database(kModelUnit);
  if (HasFatalFailure()) return;
  file.close();
  const std::filesystem::path done = file.path().string() + ".done";
  std::filesystem::remove(done);

  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    // The reader must not overwrite this process's test report.
    if (std::string_view(*e).starts_with("GTEST_OUTPUT=")) continue;
    env_text.emplace_back(*e);
  }
  for (const auto& [name, value] : {std::pair{kFileVar, file.path().string()},
                                     std::pair{kDoneVar, done.string()}}) {
    std::string setting(name);
    setting.append("=").append(value);
    env_text.push_back(std::move(setting));
  }
  std::vector<char*> envp;
  for (std::string& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=DatabaseExchange.ReaderOfTheSecondProcess";
  std::vector<char*> argv = {exe.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(done)) << "the reader did not run";
  std::filesystem::remove(done);
}

TEST(DatabaseExchange, ReaderOfTheSecondProcess) {
  const char* path = std::getenv(kFileVar);
  if (!path) GTEST_SKIP() << "runs only as the second process of the exchange";
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  ASSERT_EQ(unit_open(kModelUnit, path, how), 0);

  WorkArray wa(70000);  // another size than the writer's
  for (int k = 1; k <= wa.size(); ++k) wa.word(k) = 0x5A5A5A5A;
  int ierr = 0;
  DMSRST(wa.words(), wa.size(), kModelUnit, 1, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(DMSMOD(wa.words()), 11);
  EXPECT_EQ(DMSHDR(wa.words(), 1), kNla);
  EXPECT_EQ(DMSHDR(wa.words(), 3), 1);  // zero flag "off" travels with the file
  for (const ArrayCase& s : kArrays) {
    SCOPED_TRACE(s.number);
    if (s.name) {
      EXPECT_EQ(DMSNUM(wa.words(), s.name, 1), s.number);
      std::string name;
      int nchar = 0;
      DMSGNM(wa.words(), s.number, 1, name, nchar);
      std::string upper(s.name);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(name.substr(0, static_cast<std::size_t>(nchar)), upper);
    }
    EXPECT_EQ(DMSINF(wa.words(), s.number, 3), 0);
    EXPECT_EQ(DMSINF(wa.words(), s.number, 4), kModelUnit);
    DMSFET(wa.words(), s.number, 0, 0, 0, 0, 1, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(DMSINF(wa.words(), s.number, 1), s.nel);
    ASSERT_EQ(DMSINF(wa.words(), s.number, 2), s.nwpe);
    const std::span<std::int32_t> got = array_of(wa, s.number);
    WorkArray expect(static_cast<int>(got.size()));
    fill(expect.words(), s);
    for (std::size_t k = 0; k < got.size(); ++k) {
      ASSERT_EQ(got[k], expect.words()[k]) << "word " << k + 1;
    }
  }
  EXPECT_EQ(DMSSTA(wa.words()), 0);
  unit_close(kModelUnit);
  std::ofstream(std::getenv(kDoneVar)) << "done\n";
}

}  // namespace
}  // namespace tendra::database_exchange_test
