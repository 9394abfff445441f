// The coupling files as the body program leaves them: a second process
// restores each body database from its file and finds every array word for
// word as the writer built it, and the time-series file's key names its unit.
#include "bodies/coupling_file_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"

namespace tendra::test::coupling_file_writer_test {
namespace {

// In the child: restore the database on `unit` from `path`, fetch every
// array and compare it with `want`. The exit status says what differed.
int restore_and_compare(const std::string& path, int unit, const std::vector<std::int32_t>& want) {
  UnitOpen how;
  how.status = kOpenOld;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  if (unit_open(unit, path, how) != 0) return 10;
  std::vector<std::int32_t> iwa(want.size(), 0);
  int ierr = 0;
  DMSRST(iwa, static_cast<int>(iwa.size()), unit, 1, 0, 100, ierr);
  if (ierr != 0) return 11;
  DMSFET(iwa, 11, -889, 0, 0, 0, 100, ierr);
  if (ierr != 0) return 12;
  std::vector<std::int32_t> w = want;
  for (int n = 11; n <= 889; ++n) {
    const int count = DMSINF(w, n, 1);
    if (DMSINF(iwa, n, 1) != count) return 13;
    if (count < 1 || DMSINF(w, n, 3) < 1) continue;
    int a = 0, b = 0;
    DMSADR(iwa, n, a, 100, ierr);
    DMSADR(w, n, b, 100, ierr);
    if (ierr != 0) return 14;
    // The address counts elements; an element may take several words.
    const int nwpe = DMSINF(w, n, 2);
    if (DMSINF(iwa, n, 2) != nwpe) return 13;
    const std::size_t first_a = static_cast<std::size_t>(a - 1) * nwpe;
    const std::size_t first_b = static_cast<std::size_t>(b - 1) * nwpe;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count) * nwpe; ++k)
      if (iwa[first_a + k] != w[first_b + k]) return 15;
  }
  return 0;
}

int in_second_process(const std::function<int()>& work) {
  units_flush_all();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(CouplingFileWriter, BodyDatabasesAreRestoredWordForWordByASecondProcess) {
  TempDir dir("coupling_files");
  for (const bool two : {false, true}) {
    CouplingFixture c;
    c.two_bodies = two;
    c.current_file = dir.path("current.cur");
    const std::string ini = dir.path("ifnini.vekta"), pre = dir.path("ifnpre.vekta"),
                      tsf = dir.path("ifntsf.ffi");
    ASSERT_EQ(write_coupling_files(c, ini, pre, tsf), 0);
    EXPECT_EQ(in_second_process([&] {
                return restore_and_compare(ini, INSPAR(41), coupling_database(c, false));
              }),
              0)
        << "ifnini, two bodies " << two;
    EXPECT_EQ(in_second_process([&] {
                return restore_and_compare(pre, INSPAR(42), coupling_database(c, true));
              }),
              0)
        << "ifnpre, two bodies " << two;
    EXPECT_EQ(in_second_process([&] {
                UnitOpen how;
                how.status = kOpenOld;
                how.direct = true;
                how.formatted = false;
                how.recl_words = kRecordWords;
                const int unit = INSPAR(43);
                if (unit_open(unit, tsf, how) != 0) return 10;
                std::array<std::int32_t, 10> key{};
                std::array<std::string, 1> names;
                std::array<std::int32_t, 20> mfp{};
                int ierr = 0;
                GETKAR(unit, key, names, mfp, 1, ierr);
                return ierr == 0 && key[9] == unit ? 0 : 20;
              }),
              0);
  }
}

}  // namespace
}  // namespace tendra::test::coupling_file_writer_test
