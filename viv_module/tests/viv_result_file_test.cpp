// The VIV result file as another process reads it: every key with its
// length and values, the per-frequency blocks in the order of the index
// list, and the refusal of a run without response frequencies.
#include "viv_module/viv_result_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/result_files.h"
#include "database/tests/child_run.h"
#include "viv_module/tests/hand_model.h"

namespace tendra::test::viv_result_file_test {
namespace {

using hand_model::HandModel;

constexpr int kPrint = 51;
constexpr const char* kFileVariable = "TENDRA_VIV_RESULT_FILE";
constexpr int kNfreq = 5;
constexpr int kNresp = 2;
// Column numbers count from 1, so the run keeps the second and fourth of its five frequencies. The
// gaps make a writer that ignored the list and took the leading columns fail the comparison.
const std::array<std::int32_t, kNresp> kIdx{2, 4};

// Value i (1-based) of column j of per-frequency block b.
double block_value(int b, int j, int i) {
  // Block, column and position each leave their own share in the value: block 2, column 4, value 3
  // gives 20000 + 400 + 0.75 = 20400.75. Multiples of 0.25 are exact in binary, so the reader can
  // compare with strict equality.
  return 10000.0 * b + 100.0 * j + 0.25 * i;
}

// The model and data of one run, built the same way each time. The writing process passes them to
// WRIFNV; the reading process builds its own copy as the expected values, so nothing but the file
// has to travel between the two.
struct ResultRun {
  HandModel m;
  std::array<std::int32_t, 20> vivctl{};
  int NN = 0, NEL = 0, NEQ = 0, NSKY = 0;
  std::vector<double> blocks[5];
  std::vector<double> frequencies;

  ResultRun() {
    m.build({{3, 2}});
    m.define(100, std::vector<std::int32_t>{7, 8, 9});
    m.define(52, std::vector<std::int32_t>{5, 4});
    NN = m.NNOD;
    NEL = m.NEL;
    NEQ = INGET1(m.wa.words(), 16, 11);
    NSKY = INGET1(m.wa.words(), 16, 12);
    // Starts as 1, 4, 7 and so on, all different, so a shifted element shows. Elements 0, 1 and 16
    // are then replaced by the node, element and response frequency counts.
    for (int k = 0; k < 20; ++k) vivctl[static_cast<std::size_t>(k)] = 3 * k + 1;
    vivctl[0] = NN;
    vivctl[1] = NEL;
    vivctl[16] = kNresp;
    // Values per frequency in each block. The second and third hold two values per equation, hence
    // the doubled NEQ.
    const int lengths[5] = {NN, 2 * NEQ, 2 * NEQ, NSKY, NEL};
    for (int b = 0; b < 5; ++b) {
      for (int j = 1; j <= kNfreq; ++j) {
        // Columns lie one after another, so column j starts at (j - 1) * lengths[b]. All five
        // frequencies are filled, though only the two in kIdx are to reach the file.
        for (int i = 1; i <= lengths[b]; ++i) blocks[b].push_back(block_value(b + 1, j, i));
      }
    }
    for (int j = 1; j <= kNfreq; ++j) frequencies.push_back(0.5 * j + 0.125);
  }

  // Needs the result file already open on unit INSPAR(66). Only the count in vivctl[16] follows
  // nresp; the index list and the values keep their two entries.
  int write(int nresp) {
    vivctl[16] = nresp;
    std::array<std::int32_t, 10> fcb{};
    std::vector<std::int32_t> mpfviv(400000, 0);
    // The blank identifiers come back from the file as six spaces, which the reader expects.
    std::vector<std::string> ids{"RISER1", "ENVIR1", "", "STAT01", "", "", "", "", "", ""};
    const std::vector<float> values{3.5F, 1.25F};
    int ierr = 0;
    WRIFNV(m.wa.words(), fcb, mpfviv, ids, values, vivctl,
           {blocks[0], frequencies, blocks[1], blocks[2], blocks[3], blocks[4]}, kIdx, kPrint,
           ierr);
    // A successful write must report 13 + 5 * 2 = 23 keys; a refused one is judged by its return
    // code alone.
    if (ierr == 0) {
      EXPECT_EQ(fcb[0], 13 + 5 * kNresp);
    }
    return ierr;
  }
};

int open_result_file(const std::string& path, int status) {
  UnitOpen how;
  how.status = status;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 128;
  return unit_open(INSPAR(66), path, how);
}

TEST(VivResultFile, EveryKeyIsReadBackByAnotherProcess) {
  TempDir dir("vivres");
  const std::string path = dir.path("ifnviv.ffi");
  ASSERT_EQ(open_result_file(path, kOpenNew), 0);
  ResultRun r;
  UnitCapture print(kPrint);
  EXPECT_EQ(r.write(kNresp), 0);
  // The unit is closed before the child starts, so the child opens a finished file.
  unit_close(INSPAR(66));
  run_child(kFileVariable, path.c_str(), "VivResultFile.ReaderOfTheSecondProcess");
}

// Skips itself in an ordinary run, where the environment variable with the path is not set.
TEST(VivResultFile, ReaderOfTheSecondProcess) {
  const char* path = std::getenv(kFileVariable);
  if (!path) GTEST_SKIP() << "runs only as the second process of the writer test";
  UnitCapture print(kPrint);
  const int unit = INSPAR(66);
  ASSERT_EQ(open_result_file(path, kOpenReadOnly), 0);
  std::array<std::int32_t, 10> key{};
  // The table takes two integers per key, hence 400000 elements for 200000 keys.
  key[1] = 200000;
  std::vector<std::string> ids(10);
  std::vector<std::int32_t> mpf(400000, 0);
  int ierr = 0;
  GETKAR(unit, key, ids, mpf, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(key[0], 23);
  EXPECT_EQ(key[1], 200000);
  EXPECT_EQ(key[4], 10);
  EXPECT_EQ(key[9], unit);
  GETKAR(unit, key, ids, mpf, 2, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ids, (std::vector<std::string>{"RISER1", "ENVIR1", "      ", "STAT01", "      ",
                                           "      ", "      ", "      ", "      ", "      "}));
  GETKAR(unit, key, ids, mpf, 3, ierr);
  ASSERT_EQ(ierr, 0);
  // The second integer of a key's pair is its length: key 12 has it at index 23.
  const auto length = [&](int k) { return mpf[static_cast<std::size_t>(2 * k - 1)]; };
  EXPECT_EQ(mpf[2 * 24], 0) << "nothing beyond key 23";

  // The model arrays as the model left them, in the order of the keys.
  ResultRun expected;
  // Entry k - 1 is the model array stored under key k. The tenth, array 27, is real and is read
  // separately below.
  const int arrays[10] = {100, 52, 15, 16, 51, 31, 17, 18, 26, 27};
  for (int k = 1; k <= 9; ++k) {
    const auto want = expected.m.ints(arrays[k - 1]);
    std::vector<std::int32_t> got(want.size() + 3, -7);
    GETIAR(unit, mpf, got, k, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << k;
    EXPECT_EQ(length(k), static_cast<std::int32_t>(want.size())) << k;
    EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin())) << k;
  }
  const auto raseda = expected.m.reals(27);
  std::vector<float> rgot(raseda.size());
  GETRAR(unit, mpf, rgot, 10, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(std::equal(raseda.begin(), raseda.end(), rgot.begin()));
  std::array<std::int32_t, 20> vivctl{};
  GETIAR(unit, mpf, vivctl, 11, kPrint, ierr);
  EXPECT_EQ(length(11), 20);
  EXPECT_EQ(vivctl, expected.vivctl);
  std::vector<float> f(kNresp);
  GETRAR(unit, mpf, f, 12, 1, kPrint, ierr);
  EXPECT_EQ(length(12), kNresp);
  // Frequencies 2 and 4 of the run: 0.5 * 2 + 0.125 and 0.5 * 4 + 0.125.
  EXPECT_EQ(f, (std::vector<float>{1.125F, 2.125F}));
  GETRAR(unit, mpf, f, 13, 1, kPrint, ierr);
  EXPECT_EQ(length(13), kNresp);
  // These were passed in response order already, so they come back unselected.
  EXPECT_EQ(f, (std::vector<float>{3.5F, 1.25F}));
  // Keys 14 to 23: five blocks, each the columns 2 and 4.
  const int lengths[5] = {expected.NN, 2 * expected.NEQ, 2 * expected.NEQ, expected.NSKY,
                          expected.NEL};
  for (int b = 1; b <= 5; ++b) {
    for (int i = 1; i <= kNresp; ++i) {
      // The frequency runs fastest within a block: b = 3, i = 2 gives key 13 + 4 + 2 = 19, which
      // must hold column 4 of the third block.
      const int k = 13 + (b - 1) * kNresp + i;
      const int n = lengths[b - 1];
      std::vector<double> d(static_cast<std::size_t>(n));
      GETDAR(unit, mpf, d, k, 2, kPrint, ierr);
      ASSERT_EQ(ierr, 0) << k;
      EXPECT_EQ(length(k), n) << k;
      for (int v = 1; v <= n; ++v) {
        ASSERT_EQ(d[static_cast<std::size_t>(v - 1)],
                  block_value(b, kIdx[static_cast<std::size_t>(i - 1)], v))
            << "key " << k << " value " << v;
      }
    }
  }
}

// With a count of zero, keys 12 and 13 would have no values. The write must return a negative code
// and leave a print line naming WRIFNV.
TEST(VivResultFile, NoResponseFrequencyIsRefusedAtKeyTwelve) {
  TempDir dir("vivres0");
  ASSERT_EQ(open_result_file(dir.path("ifnviv.ffi"), kOpenNew), 0);
  ResultRun r;
  UnitCapture print(kPrint);
  EXPECT_LT(r.write(0), 0);
  unit_close(INSPAR(66));
  const std::vector<std::string> lines = print.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("WRIFNV") != std::string::npos;
  }));
}

}  // namespace
}  // namespace tendra::test::viv_result_file_test
