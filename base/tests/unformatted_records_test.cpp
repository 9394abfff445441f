// Unformatted sequential records of the unit layer against gfortran's run
// time: the same records written by both are the same bytes, each reads
// what the other wrote, and damaged frames are refused.
#include "base/unformatted_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/units.h"

#ifndef TENDRA_UNFORMATTED_ORACLE
#error "TENDRA_UNFORMATTED_ORACLE must name the gfortran oracle executable"
#endif

namespace tendra::test::unformatted_records_test {
namespace {

constexpr int kUnit = 61;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard output of the oracle run with `args`.
std::string oracle(const std::string& args) {
  std::string cmd = TENDRA_UNFORMATTED_ORACLE;
  cmd += ' ';
  cmd += args;
  FILE* p = ::popen(cmd.c_str(), "r");
  // A process that could not be started looks like one that printed nothing, which is what a
  // successful "write" gives. The caller therefore also compares the written file.
  if (p == nullptr) return {};
  std::string out;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) out += buf.data();
  ::pclose(p);
  return out;
}

// The oracle's three records with the unit layer.
void write_records(const std::string& path) {
  // Must stay in step with the records the oracle writes and expects: three reals, an empty record
  // and the integers 1 to 1000. The function returns void because the ASSERT macros need that; a
  // failure ends this function but not the calling test.
  UnitOpen how;
  how.status = kOpenUnknown;
  how.formatted = false;
  ASSERT_EQ(unit_open(kUnit, path, how), 0);
  const std::array<float, 3> r = {1.5F, -2.25F, 0.001F};
  std::vector<std::int32_t> iv(1000);
  for (int i = 0; i < 1000; ++i) iv[static_cast<std::size_t>(i)] = i + 1;
  ASSERT_EQ(unit_write_unformatted(kUnit, r.data(), sizeof r), 0);
  ASSERT_EQ(unit_write_unformatted(kUnit, nullptr, 0), 0);
  ASSERT_EQ(unit_write_unformatted(kUnit, iv.data(), 4 * iv.size()), 0);
  ASSERT_EQ(unit_close(kUnit, kCloseKeep), 0);
}

TEST(UnformattedRecords, SameBytesAsGfortranAndReadBothWays) {
  TempDir dir("unformatted");
  const std::string ours = dir.path("ours.bin"), theirs = dir.path("theirs.bin");
  write_records(ours);
  ASSERT_EQ(oracle("write " + theirs), "");
  const std::string b = file_bytes(ours);
  EXPECT_EQ(b, file_bytes(theirs));
  // The framing spelled out: 12 bytes of three reals between two length
  // words, an empty record, 4000 bytes.
  ASSERT_EQ(b.size(), 20U + 8U + 4008U);
  // Length words are four bytes, low byte first: 0c is 12 and a0 0f is 0x0fa0 = 4000. The first
  // record ends with its second length word at 4 + 12 = 16, the empty one fills bytes 20 to 27
  // with two zero words, and the third starts at 28.
  EXPECT_EQ(b.substr(0, 4), std::string("\x0c\x00\x00\x00", 4));
  EXPECT_EQ(b.substr(16, 4), std::string("\x0c\x00\x00\x00", 4));
  EXPECT_EQ(b.substr(20, 8), std::string(8, '\0'));
  EXPECT_EQ(b.substr(28, 4), std::string("\xa0\x0f\x00\x00", 4));
  EXPECT_EQ(oracle("read " + ours), "OK\n");

  UnitOpen how;
  how.status = kOpenOld;
  how.formatted = false;
  ASSERT_EQ(unit_open(kUnit, theirs, how), 0);
  std::string rec;
  ASSERT_EQ(unit_read_unformatted(kUnit, rec), 0);
  ASSERT_EQ(rec.size(), 12U);
  std::array<float, 3> r{};
  std::memcpy(r.data(), rec.data(), 12);
  EXPECT_EQ(r, (std::array<float, 3>{1.5F, -2.25F, 0.001F}));
  ASSERT_EQ(unit_read_unformatted(kUnit, rec), 0);
  EXPECT_TRUE(rec.empty());
  ASSERT_EQ(unit_read_unformatted(kUnit, rec), 0);
  ASSERT_EQ(rec.size(), 4000U);
  std::int32_t last = 0;
  // The last of 1000 four-byte integers starts at byte 3996.
  std::memcpy(&last, rec.data() + 3996, 4);
  EXPECT_EQ(last, 1000);
  EXPECT_EQ(unit_read_unformatted(kUnit, rec), kIoEnd);
  // Records written after reading to the end follow the old ones.
  const float more = 7.0F;
  ASSERT_EQ(unit_write_unformatted(kUnit, &more, 4), 0);
  ASSERT_EQ(unit_close(kUnit, kCloseKeep), 0);
  // One real adds 4 bytes of data and two length words, 12 bytes in all.
  EXPECT_EQ(file_bytes(theirs).size(), b.size() + 12U);
  EXPECT_EQ(oracle("read " + theirs), "OK\n");
}

TEST(UnformattedRecords, DamagedFramesAreRefused) {
  TempDir dir("unformatted_bad");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The lengths are given because a zero byte would otherwise end the string. The literals are
  // split before "abcd" since those letters are hexadecimal digits and would be taken into the
  // escape \x00.
  const Case cases[] = {
      {"tail differs", std::string("\x04\x00\x00\x00"
                                   "abcd"
                                   "\x05\x00\x00\x00",
                                   12)},
      {"cut inside the data", std::string("\x08\x00\x00\x00"
                                          "abcd",
                                          8)},
      {"length beyond the file", std::string("\xff\xff\xff\x7f"
                                             "abcd",
                                             8)},
      {"cut length word", std::string("\x04\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.path("bad.bin");
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the unit opens it. All cases use the same name, hence the truncation.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    UnitOpen how;
    how.status = kOpenOld;
    how.formatted = false;
    ASSERT_EQ(unit_open(kUnit, path, how), 0);
    // Starts non-empty to show that a refused read clears the record instead of leaving old data
    // in it.
    std::string rec = "x";
    EXPECT_EQ(unit_read_unformatted(kUnit, rec), kIoBadFrame);
    EXPECT_TRUE(rec.empty());
    // Frees kUnit for the next case.
    unit_close(kUnit, kCloseKeep);
  }
}

}  // namespace
}  // namespace tendra::test::unformatted_records_test
