// The VTF animation file: the header bytes, text fields, the block lengths
// of each kind, the part lists of the result descriptions, a whole file
// walked block by block (every number a description lists exists as a
// block of that kind), and reading a model back with its identifiers
// offset, damaged model files refused.
#include "dynamic_module/results/animation/vtf_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dynamic_module/tests/vtf_walker.h"

namespace tendra::test::vtf_file_test {
namespace {

// The process id keeps test programs running side by side apart, and the serial number separates
// repeated calls with one stem. Only a name is made here, no file.
std::string temp_path(const std::string& stem) {
  static int serial = 0;
  return (std::filesystem::temp_directory_path() /
          (stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".vtf"))
      .string();
}

// The vtf_ calls take no file handle, so what is open is state shared by the whole process.
// Resetting it before and after each test keeps one that stops at a failed ASSERT from passing its
// state to the next.
class VtfFile : public ::testing::Test {
 protected:
  void SetUp() override { vtf_reset(); }
  void TearDown() override {
    vtf_reset();
    // Removing a name whose file was never written is no error, so a test may register paths
    // before it knows that they will be created.
    for (const auto& p : paths_) std::filesystem::remove(p);
  }
  std::string path(const std::string& stem) {
    paths_.push_back(temp_path(stem));
    return paths_.back();
  }
  std::vector<std::string> paths_;
};

TEST_F(VtfFile, WithoutStepsHoldsHeaderVersionAndGeometryOnly) {
  const std::string p = path("vtf_empty");
  const std::vector<std::int32_t> classes{3, 0};
  // The three trailing blanks must be dropped from the name, because the file is read back below
  // under p without them.
  vtf_create_file(p + "   ", "Animation from Tendra", "Tendra 3.0-04", 2, classes, 0.0f, 0.1f, 1, 1,
                  0, 0);
  vtf_close_file();
  const auto b = vtf_file_bytes(p);
  const std::vector<unsigned char> header{0x68, 0x87, 0x03, 0x00, 0x99, 0x8B, 0xFD, 0xFF,
                                          0x87, 0xD5, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00};
  ASSERT_GE(b.size(), 16u);
  EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 16), header);
  const auto blocks = vtf_walk(b);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].kind, 1022);
  EXPECT_EQ(blocks[0].number, 30001);
  // The text is read up to its first zero byte, which works because a field shorter than 80 bytes
  // is filled with zeros.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[blocks[0].at + 16])), "Tendra 3.0-04");
  EXPECT_EQ(blocks[1].kind, 1008);
  EXPECT_EQ(blocks[1].D, 104 + 4 * 2);
  // Word 188 of the geometry block is the number of parts and their numbers follow from 204, four
  // bytes each; this is also why D grows by 4 a part.
  EXPECT_EQ(vtf_word(b, blocks[1].at + 188), 2);
  EXPECT_EQ(vtf_word(b, blocks[1].at + 204), 1);
  EXPECT_EQ(vtf_word(b, blocks[1].at + 208), 2);
}

TEST_F(VtfFile, TextFieldsAreEightyBytesZeroFilledOrCut) {
  // The lengths lie around the field width: 79 leaves one zero byte, 80 fills the field with no
  // terminator, 81 loses its last character.
  for (const int n : {79, 80, 81}) {
    vtf_reset();
    const std::string p = path("vtf_text" + std::to_string(n));
    ASSERT_EQ(vtf_open_write(p), 1);
    ASSERT_EQ(vtf_write_internal_string(std::string(n, 'x')), 1);
    vtf_close_write();
    const auto b = vtf_file_bytes(p);
    // File header 16, block start 12, H of 8 and D of 80 make 116 bytes. The text begins 16 bytes
    // into the block, at 32, and the end word takes the last four bytes, from 112.
    ASSERT_EQ(b.size(), 16u + 12 + 8 + 80);
    const std::string field(b.begin() + 32, b.begin() + 112);
    EXPECT_EQ(field.find('\0'), n < 80 ? std::size_t(n) : std::string::npos) << n;
    EXPECT_EQ(field.substr(0, std::min(n, 80)), std::string(std::min(n, 80), 'x'));
  }
}

TEST_F(VtfFile, DescriptionsListTheLinesTheSeaSurfaceAndNotTheSeafloor) {
  // Two lines, the sea surface, the seafloor.
  const std::string p = path("vtf_descriptions");
  const std::vector<std::int32_t> classes{3, 3, 2, 0};
  vtf_create_file(p, "t", "Tendra 3.0-04", 4, classes, 10.0f, 0.5f, 3, 2, 7, 3);
  vtf_close_file();
  const auto b = vtf_file_bytes(p);
  const auto blocks = vtf_walk(b);
  ASSERT_EQ(blocks.size(), 10u);
  std::map<int, std::vector<std::vector<int>>> by_kind;
  for (const VtfBlock& k : blocks) {
    if (k.kind != 1010 && k.kind != 1011) continue;
    by_kind[k.number] = vtf_listed(b, k);
    EXPECT_EQ(k.H, 92);
    // A step takes 23 words and one more for each number listed. The first step's count stands for
    // all three, so the steps must list equally many; the sea surface alone gives 4 * 3 * 24 =
    // 288.
    EXPECT_EQ(k.D, 4 * 3 * (23 + static_cast<int>(by_kind[k.number][0].size())));
    EXPECT_EQ(k.kind, vtf_kind_is_vector(k.number) ? 1011 : 1010);
  }
  // (part + (m - 1) P) 100 + kind with P = 4, increments 3, 5, 7.
  auto n = [](int part, int m, int kind) { return (part + (m - 1) * 4) * 100 + kind; };
  // Worked out, part 1 at increment 3 is (1 + 2 * 4) * 100 + 8 = 908 and part 2 is 1008.
  EXPECT_EQ(by_kind[8][0], (std::vector<int>{n(1, 3, 8), n(2, 3, 8)}));
  EXPECT_EQ(by_kind[13][2], (std::vector<int>{n(1, 7, 13), n(2, 7, 13)}));
  EXPECT_EQ(by_kind[7][1], (std::vector<int>{n(1, 5, 7), n(2, 5, 7)}));
  // Kind 2 belongs to the sea surface, part 3, giving (3 + 6 * 4) * 100 + 2 = 2702. Part 4, the
  // seafloor of class 0, is in none of the lists.
  EXPECT_EQ(by_kind[2][2], (std::vector<int>{n(3, 7, 2)}));
  EXPECT_EQ(by_kind[8].size(), 3u);
  // Step name and time of the second step of one description.
  const VtfBlock& first = blocks[2];
  // Steps start 100 bytes into the block; the first has 23 words and two numbers, so the second
  // lies another 100 bytes on. Its name is at 4 and, after the 80 bytes of text, its time at 84.
  const std::size_t step2 = first.at + 100 + 4 * (23 + 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[step2 + 4])), "Inc. Nr.: 5");
  float t;
  std::memcpy(&t, &b[step2 + 84], 4);
  // Time runs from the first increment, not from zero: 10.0 + (5 - 3) * 0.5 = 11.0.
  EXPECT_FLOAT_EQ(t, 11.0f);
  // s = 3, r = 2: 300 bytes.
  EXPECT_EQ(first.D, 300);
}

TEST_F(VtfFile, WholeFileWalksAndEveryListedNumberExists) {
  const std::string p = path("vtf_whole");
  // A line of two elements (part 1), a 2 x 3 sea-surface grid (part 2), one
  // body (part 3, transformed); two stored steps.
  const std::vector<std::int32_t> classes{3, 2, 0};
  vtf_create_file(p, "Animation from Tendra", "Tendra 3.0-04", 3, classes, 0.0f, 1.0f, 1, 1, 2, 2);
  // The body has class 0 and so gets no scalar or vector lists; its motion needs this description
  // of its own, with the same two steps as the file.
  vtf_put_transformation_description(3, 1, 0, 0.0f, 1.0f, 1, 1, 2, 2);
  vtf_put_cross_section(0.5f, 0.25f, 1);
  // An element record is its identifier and then its nodes, three words for a line element and
  // five for a quadrilateral. Node and element numbers run on from part to part, so none occurs
  // twice in the file.
  vtf_put_part(1, 1, 3, std::vector<std::int32_t>{1, 2, 3},
               std::vector<float>{0, 0, 0, 1, 0, 0, 2, 0, 0}, 1, 2, std::vector<std::int32_t>{1, 1},
               std::vector<std::int32_t>{1, 1, 2, 2, 2, 3});
  vtf_put_part(2, 1, 6, std::vector<std::int32_t>{4, 5, 6, 7, 8, 9}, std::vector<float>(18, 0.0f),
               5, 2, std::vector<std::int32_t>{-1, 7},
               std::vector<std::int32_t>{3, 4, 5, 8, 7, 4, 5, 6, 9, 8});
  vtf_put_part(3, 1, 4, std::vector<std::int32_t>{10, 11, 12, 13}, std::vector<float>(12, 1.0f), 5,
               1, std::vector<std::int32_t>{-1}, std::vector<std::int32_t>{5, 10, 11, 12, 13});
  for (int m = 1; m <= 2; ++m) {
    // Part, increment and kind must give the number the description already lists: with three
    // parts, kind 8 of part 1 at increment 2 is (1 + 3) * 100 + 8 = 408.
    for (int kind = 8; kind <= 13; ++kind) vtf_put_scalar(std::vector<float>{1, 2}, 2, 1, m, kind);
    vtf_put_vector(std::vector<float>(9, 0.5f), 3, 1, m, 7);
    vtf_put_vector(std::vector<float>(18, 0.1f), 6, 2, m, 2);
    vtf_put_transformation(std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0, double(m)}, 3, m);
  }
  vtf_close_file();
  const auto b = vtf_file_bytes(p);
  const auto blocks = vtf_walk(b);
  std::set<std::pair<int, int>> present;
  // All blocks are gathered before any list is checked, since the descriptions stand ahead of the
  // data blocks they name.
  for (const VtfBlock& k : blocks) present.insert({k.kind, k.number});
  for (const VtfBlock& k : blocks) {
    if (k.kind == 1010 || k.kind == 1011 || k.kind == 1027) {
      const int data_kind = k.kind == 1027 ? 1026 : 1009;
      for (const auto& step : vtf_listed(b, k)) {
        for (const int n : step) {
          EXPECT_TRUE(present.count({data_kind, n})) << k.kind << " lists " << n;
        }
      }
    }
    if (k.kind == 1008) {
      for (int i = 0; i < vtf_word(b, k.at + 188); ++i) {
        EXPECT_TRUE(present.count({1007, vtf_word(b, k.at + 204 + 4 * i)}));
      }
    }
    if (k.kind == 1007) {
      const int flag = vtf_word(b, k.at + 112), count = vtf_word(b, k.at + 116);
      const int nodes = vtf_word(b, k.at + 128) == 1 ? 2 : 4;
      // The flag word adds one identifier word to each element when it is 1: 20 + 4 * (1 + 2) = 32
      // bytes for a line element, 40 for a quadrilateral.
      EXPECT_EQ(k.D, count * (20 + 4 * (flag + nodes)));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[k.at + 20])),
                "Part" + std::to_string(k.number));
    }
    if (k.kind == 1009) {
      // Four bytes a value: the values per entry times the number of entries.
      EXPECT_EQ(k.D, 4 * vtf_word(b, k.at + 16) * vtf_word(b, k.at + 32));
    }
  }
  // Part 2's first property -1: every element is written with -1.
  for (const VtfBlock& k : blocks) {
    if (k.kind != 1007 || k.number != 2) continue;
    EXPECT_EQ(vtf_word(b, k.at + 124 + 12), -1);
    // The second element starts 40 bytes after the first. Its own property was given as 7, so -1
    // here shows that the first one decided for the part.
    EXPECT_EQ(vtf_word(b, k.at + 124 + 40 + 12), -1);
  }
}

TEST_F(VtfFile, ModelReadBackWithIdentifiersOffset) {
  const std::string p = path("vtf_model");
  const std::vector<std::int32_t> classes{0};
  vtf_create_file(p, "m", "Tendra 3.0-04", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  vtf_put_part(1, 1, 4, std::vector<std::int32_t>{1, 2, 3, 4},
               std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 5, 1,
               std::vector<std::int32_t>{-1}, std::vector<std::int32_t>{7, 1, 2, 3, 4});
  vtf_close_file();
  int status = 1;
  vtf_open_model(p, status);
  ASSERT_EQ(status, 0);
  // maxnod and maxel go in as the offsets for the identifiers and come back as the highest ones in
  // use.
  int maxnod = 100, maxel = 20, nnod = 0, type = 0, nel = 0;
  vtf_read_model(1, maxnod, maxel, nnod, type, nel);
  EXPECT_EQ(nnod, 4);
  EXPECT_EQ(nel, 1);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(maxnod, 104);
  // The element's identifier 7 is added to 20; counting elements would have given 21.
  EXPECT_EQ(maxel, 27);
  std::vector<std::int32_t> ids(4), records(5);
  std::vector<float> xyz(12);
  // The arrays are sized by the counts from vtf_read_model, which must come first: the offsets are
  // not passed again here, yet they appear in the result.
  vtf_fetch_model(1, nnod, type, nel, ids, xyz, records);
  vtf_close_model();
  EXPECT_EQ(ids, (std::vector<std::int32_t>{101, 102, 103, 104}));
  // Both the element's identifier and its node references are shifted, by 20 and by 100, so the
  // record still points at the shifted nodes.
  EXPECT_EQ(records, (std::vector<std::int32_t>{27, 101, 102, 103, 104}));
  EXPECT_FLOAT_EQ(xyz[7], 1.0f);
}

TEST_F(VtfFile, DamagedOrForeignModelsAreRefusedWithTheirLine) {
  const std::string good = path("vtf_good");
  const std::vector<std::int32_t> classes{0};
  vtf_create_file(good, "m", "v", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  vtf_put_part(1, 1, 4, std::vector<std::int32_t>{1, 2, 3, 4}, std::vector<float>(12, 0.0f), 5, 1,
               std::vector<std::int32_t>{-1}, std::vector<std::int32_t>{1, 1, 2, 3, 4});
  vtf_close_file();
  const auto bytes = vtf_file_bytes(good);
  const auto blocks = vtf_walk(bytes);
  // Version, geometry, nodes and elements, in this order; the offsets of the cases below rest on
  // it.
  ASSERT_EQ(blocks.size(), 4u);
  const std::size_t nodes = blocks[2].at, elements = blocks[3].at;
  struct Case {
    const char* what;
    std::size_t at;  // word to change
    std::int32_t value;
    const char* line;
  };
  // Each case changes one word of a good file. The largest identifier, 0x7fffffff, overflows only
  // once the offset of 5 is added; type 1 makes the element one of two nodes, where the model
  // needs four.
  const std::vector<Case> cases{
      {"cross section first", 0, 0, "Error reading nodes"},
      {"node count beyond the data", nodes + 20, 1000000, "Error reading nodes"},
      {"node data length beyond the file", nodes + 12, 1 << 30, "Error reading nodes"},
      {"element count beyond the data", elements + 116, 7, "Error reading elements"},
      {"element of two nodes", elements + 128, 1, "Error reading elements"},
      {"node identifier beyond 32 bits with the offset", nodes + 24, 0x7fffffff,
       "Error reading nodes"},
      {"element identifier 0", elements + 144, 0, "Error reading elements"},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> b = bytes;
    if (c.at == 0) {
      b[nodes] = 0xEC;  // 1004: not a nodes block
      b[nodes + 1] = 0x03;
    } else {
      std::memcpy(&b[c.at], &c.value, 4);
    }
    const std::string p = path("vtf_bad");
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    // The counts start at -1 so that the zeros expected below must come from the call.
    int status = 1, maxnod = 5, maxel = 0, nnod = -1, type = 0, nel = -1;
    vtf_open_model(p, status);
    // Opening succeeds even for a damaged file; the damage shows only when the model is read.
    ASSERT_EQ(status, 0) << c.what;
    ::testing::internal::CaptureStderr();
    vtf_read_model(1, maxnod, maxel, nnod, type, nel);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(c.line) + "\n") << c.what;
    // Both counts must be zero in every case, also where the nodes were intact and only the
    // elements failed, so a caller never gets half a model.
    EXPECT_EQ(nnod, 0) << c.what;
    EXPECT_EQ(nel, 0) << c.what;
    vtf_close_model();
  }
}

TEST_F(VtfFile, SecondOutputFileAndMissingModelAreReported) {
  const std::string first = path("vtf_first"), second = path("vtf_second");
  const std::vector<std::int32_t> classes{0};
  vtf_create_file(first, "m", "v", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  ::testing::internal::CaptureStderr();
  // Only one output file can be open at a time. The refusal prints the reason and then the name,
  // and the first file is still closed normally afterwards.
  vtf_create_file(second, "m", "v", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "File already open!\nError creating VTF file:\n" + second + "\n");
  vtf_close_file();
  int status = 0;
  ::testing::internal::CaptureStderr();
  // The message must show the name without its trailing blanks, and status, set to 0 before, must
  // become -1.
  vtf_open_model("/nonexistent/model.vtf  ", status);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error opening VTF file:\n/nonexistent/model.vtf\n");
  EXPECT_EQ(status, -1);
}

TEST(VtfNames, TrimmedOfTrailingBlanks) {
  EXPECT_EQ(vtf_trim_name("abc   ", 6), "abc");
  // The second argument limits how much of the name is used, here five characters, before blanks
  // are trimmed.
  EXPECT_EQ(vtf_trim_name("abc def", 5), "abc d");
  // A name of blanks alone keeps one blank; only length 0 gives an empty name.
  EXPECT_EQ(vtf_trim_name("    ", 4), " ");
  EXPECT_EQ(vtf_trim_name("abc", 0), "");
}

}  // namespace
}  // namespace tendra::test::vtf_file_test
