// The system generation on the bundled example's model database, run in
// this process: the generated model against hand values of the example (one
// SB line of two CRS1 segments of 50 and 60 beam elements between an anchor
// and the vessel), and the system file read back by a second process, which
// finds every stored array equal word for word to what this process held
// before storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/tests/child_run.h"
#include "database/work_array.h"
#include "static_module/generation_driver.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test::system_file_test {
namespace {

constexpr int kUnit = 86;
constexpr int kBase = 600;
constexpr const char* kChildVariable = "TENDRA_SYSTEM_FILE_DIR";

// The example: 110 beam elements, 111 nodes of six degrees of freedom.
constexpr int kElements = 110, kNodes = 111, kDofs = 666;

// The input stores of a static input with groups 1 and 5 only: run type,
// analysis type, current indicator ICURIN, consistent mass, skyline storage.
void write_input_stores(std::span<std::int32_t> iwa, int run_type, int icurin) {
  int ierr = 0;
  int pos = 0;
  const std::vector<std::int32_t> ints = {run_type, 1, 1, 1, 1, 1, 1, 0, 0, 0, icurin, 1, 1};
  DEFAL1(iwa, 11, static_cast<int>(ints.size()), 1, pos, 1, ierr);
  std::copy(ints.begin(), ints.end(), iwa.begin() + (pos - 1));
  DEFAL1(iwa, 12, 1, 1, pos, 1, ierr);
  *real_view(iwa).at(pos) = 1.0F;
  DEFAL1(iwa, 13, 21, 1, pos, 1, ierr);
  clear_words(iwa, pos, 21);
  iwa[static_cast<std::size_t>(pos - 1)] = 1;
  iwa[static_cast<std::size_t>(pos + 3)] = 10;
  DEFAL1(iwa, 14, 21, 1, pos, 1, ierr);
  clear_words(iwa, pos, 21);
  iwa[static_cast<std::size_t>(pos + 3)] = 1;
  ASSERT_EQ(ierr, 0);
}

// The arrays the system file holds, as the work array has them: number ->
// words.
using ArrayImage = std::map<int, std::vector<std::int32_t>>;

ArrayImage stored_arrays(std::span<std::int32_t> iwa) {
  ArrayImage image;
  const int max = DMSHDR(iwa, 1);
  std::vector<int> numbers;
  for (int n = 11; n <= 89; ++n) numbers.push_back(n);
  for (int n = 300; n <= 399; ++n) numbers.push_back(n);
  for (int n = max - 2; n <= max; ++n) numbers.push_back(n);
  numbers.push_back(353);
  for (const int n : numbers) {
    const auto words = int_array(iwa, n);
    if (!words.empty()) image[n] = std::vector<std::int32_t>(words.begin(), words.end());
  }
  return image;
}

void write_image(const std::string& path, const ArrayImage& image) {
  std::ofstream f(path, std::ios::binary);
  for (const auto& [n, words] : image) {
    const std::int32_t head[2] = {n, static_cast<std::int32_t>(words.size())};
    f.write(reinterpret_cast<const char*>(head), sizeof head);
    f.write(reinterpret_cast<const char*>(words.data()),
            static_cast<std::streamsize>(words.size() * sizeof(std::int32_t)));
  }
}

ArrayImage read_image(const std::string& path) {
  ArrayImage image;
  std::ifstream f(path, std::ios::binary);
  std::int32_t head[2];
  while (f.read(reinterpret_cast<char*>(head), sizeof head)) {
    std::vector<std::int32_t> words(static_cast<std::size_t>(head[1]));
    f.read(reinterpret_cast<char*>(words.data()),
           static_cast<std::streamsize>(words.size() * sizeof(std::int32_t)));
    image[head[0]] = std::move(words);
  }
  return image;
}

UnitOpen direct(int status) {
  UnitOpen how;
  how.status = status;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  return how;
}

// A model database restored into a work array with the input stores of a
// data-check run of riser `riser` in environment `env`; by default the
// bundled example's.
class ExampleGeneration : public ::testing::Test {
 public:
  ExampleGeneration() : ExampleGeneration(ExampleDatabase::get().path(), "CATRIS", "STORM ") {
    EXPECT_EQ(ExampleDatabase::get().kavrin_exit(), 0);
  }
  ExampleGeneration(const std::string& database, const std::string& riser, const std::string& env)
      : dir_("system_file"), print_(kUnit), wa_(4'000'000) {
    unit_close(INSPAR(21));
    EXPECT_EQ(unit_open(INSPAR(21), database, direct(kOpenReadOnly)), 0);
    int ierr = 0;
    DMSRST(iwa(), static_cast<int>(wa_.size()), INSPAR(21), INSPAR(3), kUnit, 1, ierr);
    EXPECT_EQ(ierr, 0);
    ids_.fill(std::string(6, ' '));
    ids_[0] = riser;
    ids_[1] = "STAT01";
    ids_[2] = env;
    generated_.fill(std::string(6, ' '));
  }
  ~ExampleGeneration() override {
    unit_close(INSPAR(21));
    unit_close(INSPAR(26));
  }

  int generate(int icurin) {
    write_input_stores(iwa(), 0, icurin);
    int ierr = 0;
    generate_system(iwa(), ids_, generated_, 3, kBase, kUnit, ierr);
    return ierr;
  }
  std::span<std::int32_t> iwa() { return wa_.words(); }
  std::vector<std::int32_t> ints(int n) {
    const auto a = int_array(iwa(), n);
    return {a.begin(), a.end()};
  }

  TempDir dir_;
  UnitCapture print_;
  WorkArray wa_;
  std::array<std::string, 10> ids_;
  std::array<std::string, 10> generated_;
};

TEST_F(ExampleGeneration, ModelMatchesTheExample) {
  ASSERT_EQ(generate(0), 0) << print_.lines().size();
  const auto keypar = ints(15);
  const auto key = [&](int e) { return keypar[static_cast<std::size_t>(e - 1)]; };
  struct Expect {
    int element, value;
    const char* name;
  };
  const Expect keys[] = {{1, 2, "NSEG"},    {2, 27, "NIDATS"}, {3, 41, "NRDATS"},
                         {15, 1, "NTLIN"},  {18, 2, "IATYPS"}, {19, 2, "NSNOD"},
                         {36, 0, "ICURIN"}, {38, 1, "IBTANG"}, {40, 3, "ICMETH"},
                         {46, 1, "LCONS"},  {53, 1, "NVES"},   {69, kElements, "NELSTR"},
                         {70, 0, "NELART"}, {71, 0, "NSBODY"}, {75, 1, "ISOLVR"}};
  for (const Expect& k : keys) EXPECT_EQ(key(k.element), k.value) << k.name;
  // Identifiers and unit names packed as the system file carries them.
  EXPECT_EQ(unpack4(key(30)) + unpack4(key(31)), "CATRIS  ");
  EXPECT_EQ(unpack4(key(32)) + unpack4(key(33)), "STAT01  ");
  EXPECT_EQ(unpack4(key(34)) + unpack4(key(35)), "STORM   ");
  EXPECT_EQ(unpack4(key(24)) + unpack4(key(25)), "M       ");

  const auto mpar = ints(16);
  EXPECT_EQ(mpar[0], kNodes);
  EXPECT_EQ(mpar[1], kElements);
  EXPECT_EQ(mpar[2], kDofs);
  EXPECT_EQ(mpar[6], 12) << "one constraint equation per fixed dof";

  // Element e joins nodes e and e + 1; node i starts at dof 6 (i - 1) + 1.
  const auto mnpc = ints(17);
  ASSERT_EQ(mnpc.size(), 2u * kElements);
  for (int e = 1; e <= kElements; ++e) {
    ASSERT_EQ(mnpc[2 * static_cast<std::size_t>(e) - 2], e) << e;
    ASSERT_EQ(mnpc[2 * static_cast<std::size_t>(e) - 1], e + 1) << e;
  }
  const auto madof = ints(20);
  ASSERT_EQ(madof.size(), kNodes + 1u);
  for (int i = 1; i <= kNodes + 1; ++i)
    ASSERT_EQ(madof[static_cast<std::size_t>(i - 1)], 6 * (i - 1) + 1);

  // The anchor (super node 1, TSNFIX) and the vessel end (super node 2,
  // TSNPOS, moved with vessel 1) are fixed in all six dofs.
  const auto msc = ints(19);
  ASSERT_EQ(msc.size(), static_cast<std::size_t>(kDofs));
  for (int d = 1; d <= kDofs; ++d) {
    const bool fixed = d <= 6 || d > kDofs - 6;
    ASSERT_EQ(msc[static_cast<std::size_t>(d - 1)], fixed ? 0 : 1) << d;
  }
  const auto status = ints(379);
  ASSERT_EQ(status.size(), 10u * kNodes);
  const auto node = [&](int n) {
    return std::vector<std::int32_t>(status.begin() + 10 * (n - 1), status.begin() + 10 * n);
  };
  EXPECT_EQ(node(1), (std::vector<std::int32_t>{1, 0, 1, 6, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(node(2), (std::vector<std::int32_t>{4, 0, 0, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(node(kNodes), (std::vector<std::int32_t>{2, 1, 2, 6, 1, 1, 1, 1, 1, 1}));
  // NODSUP: the node of each super node is where its line ends.
  EXPECT_EQ(ints(57), (std::vector<std::int32_t>{1, 1, 2, kNodes}));
}

TEST_F(ExampleGeneration, CurrentProfileIsTabulated) {
  ASSERT_EQ(generate(1), 0);
  const auto keypar = ints(15);
  EXPECT_EQ(keypar[35], 1) << "ICURIN";
  EXPECT_EQ(keypar[15], 3) << "levels of the current";
  // The example's profile: (0, 0 deg, 1.0), (-100, 0, 0.5), (-300, 0, 0.1).
  const auto lev = real_array(iwa(), 53);
  const auto vel = real_array(iwa(), 55);
  ASSERT_GE(lev.size(), 3u);
  EXPECT_EQ(std::vector<float>(lev.begin(), lev.begin() + 3),
            (std::vector<float>{0.0F, -100.0F, -300.0F}));
  EXPECT_EQ(std::vector<float>(vel.begin(), vel.begin() + 3),
            (std::vector<float>{1.0F, 0.5F, 0.1F}));
  EXPECT_EQ(ints(363), (std::vector<std::int32_t>{1, 4}));
}

TEST_F(ExampleGeneration, SystemFileReadsBackInAnotherProcess) {
  ASSERT_EQ(generate(0), 0);
  const ArrayImage before = stored_arrays(iwa());
  ASSERT_TRUE(before.count(15) && before.count(379) && before.count(353));
  write_image(dir_.path("before.bin"), before);
  unit_close(INSPAR(26));
  ASSERT_EQ(unit_open(INSPAR(26), dir_.path("system.db"), direct(kOpenNew)), 0);
  int ierr = 0;
  store_system(iwa(), INSPAR(26), false, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(INSPAR(26));
  // The work array keeps the model: the arrays came back from the file.
  EXPECT_EQ(stored_arrays(iwa()), before);
  run_child(kChildVariable, dir_.dir().c_str(), "SystemFileChild.*");
}

// Three lines meeting at a free super node, the first line starting there:
// the element generation and the topology assembly number the super nodes
// alike, each where the walk over the lines first meets it.
class StarGeneration : public ExampleGeneration {
 public:
  StarGeneration()
      : ExampleGeneration(FixtureDatabase::get("generation_ar_lines").path(), "STAR3", "CALM  ") {}
};

TEST_F(StarGeneration, SuperNodesKeepTheNodesOfTheElementGeneration) {
  ASSERT_EQ(generate(0), 0);
  // Line 1 (3 -> 1): nodes 1..11; line 2 (2 -> 3): 12..21 and node 1;
  // line 3 (3 -> 4): node 1, 22..30, 31.
  EXPECT_EQ(ints(57), (std::vector<std::int32_t>{1, 11, 2, 12, 3, 1, 4, 31}));
  const auto mnpc = ints(17);
  ASSERT_EQ(mnpc.size(), 60u);
  const auto ends = [&](int e) { return std::pair{mnpc[2 * e - 2], mnpc[2 * e - 1]}; };
  EXPECT_EQ(ends(1), std::pair(1, 2));
  EXPECT_EQ(ends(10), std::pair(10, 11));
  EXPECT_EQ(ends(11), std::pair(12, 13));
  EXPECT_EQ(ends(20), std::pair(21, 1));
  EXPECT_EQ(ends(21), std::pair(1, 22));
  EXPECT_EQ(ends(30), std::pair(30, 31));
  // The free super node 3 is free; the others fixed in all six dofs.
  const auto status = ints(379);
  for (const auto& [node, code] :
       {std::pair{1, 4}, std::pair{11, 1}, std::pair{12, 1}, std::pair{31, 1}}) {
    EXPECT_EQ(status[10 * static_cast<std::size_t>(node - 1)], code) << node;
  }
}

// The second process: restores the control data of the system file and
// fetches its arrays.
TEST(SystemFileChild, ArraysEqualThoseBeforeStorage) {
  const char* dir = std::getenv(kChildVariable);
  if (dir == nullptr) GTEST_SKIP() << "runs as the second process of SystemFileReadsBack";
  const std::string root(dir);
  const ArrayImage before = read_image(root + "/before.bin");
  ASSERT_FALSE(before.empty());
  WorkArray wa(4'000'000);
  auto iwa = wa.words();
  ASSERT_EQ(unit_open(INSPAR(26), root + "/system.db", direct(kOpenReadOnly)), 0);
  int ierr = 0;
  DMSRST(iwa, static_cast<int>(wa.size()), INSPAR(26), INSPAR(3), kUnit, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const int max = DMSHDR(iwa, 1);
  DMSFET(iwa, 11, -89, 300, -399, 0, 1, ierr);
  DMSFET(iwa, max - 2, -max, 353, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  const ArrayImage after = stored_arrays(iwa);
  EXPECT_EQ(after.size(), before.size());
  // The example's model as this process finds it: MPAR, the connectivity
  // of the last element, the last node's dofs and its status record.
  ASSERT_TRUE(after.count(16) && after.count(17) && after.count(19) && after.count(20) &&
              after.count(379));
  EXPECT_EQ(std::vector<std::int32_t>(after.at(16).begin(), after.at(16).begin() + 3),
            (std::vector<std::int32_t>{kNodes, kElements, kDofs}));
  EXPECT_EQ(after.at(17)[2 * kElements - 1], kNodes);
  EXPECT_EQ(after.at(20)[kNodes], kDofs + 1);
  EXPECT_EQ(after.at(19)[kDofs - 1], 0);
  EXPECT_EQ(std::vector<std::int32_t>(after.at(379).end() - 10, after.at(379).end()),
            (std::vector<std::int32_t>{2, 1, 2, 6, 1, 1, 1, 1, 1, 1}));
  for (const auto& [n, words] : before) {
    ASSERT_TRUE(after.count(n)) << "array " << n;
    EXPECT_EQ(after.at(n), words) << "array " << n;
  }
  unit_close(INSPAR(26));
}

}  // namespace
}  // namespace tendra::test::system_file_test
