// The system arrays: the fixture model's key records and array lengths from
// its counts, and the lengths, contents and checks of ALLSYS over a table of
// sizes on an empty array database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/system_arrays.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test::system_arrays_test {
namespace {

// A text takes two consecutive KEYPAR records of four characters each, so e is the first of the
// pair. The result keeps its trailing blanks, which is why the expected texts are padded to eight
// characters.
std::string key_text(SystemModel& m, int e) {
  return unpack4(m.word(kKeyparArray, e)) + unpack4(m.word(kKeyparArray, e + 1));
}

// The calls build on one another: ipsiri finds the riser, reasys counts the model, and only then
// are the sizes taken for allsys. IBTANG is raised to 2 so that the soil arrays get their full
// length per soil point; under the other options array 370 is shorter.
TEST(SystemArrays, SbFixtureKeyRecordsAndLengths) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.ipsiri(), 0);
  ASSERT_EQ(m.reasys(), 0);
  SystemSizes s = m.sizes();
  s.IBTANG = 2;
  int isolvr = 1;
  ASSERT_EQ(m.allsys(s, isolvr), 0) << text(m.printed());
  EXPECT_EQ(m.nidats, 27);
  EXPECT_EQ(m.nrdats, 41);
  EXPECT_EQ(m.ncmpsg, 3);

  const auto key = [&](int e) { return m.word(kKeyparArray, e); };
  EXPECT_EQ(m.length(kKeyparArray), 150);
  // Records 1 to 3 hold the same 3, 27 and 41 that allsys has just handed back as ncmpsg, nidats
  // and nrdats.
  EXPECT_EQ(key(1), 3);
  EXPECT_EQ(key(2), 27);
  EXPECT_EQ(key(3), 41);
  EXPECT_EQ(key(4), 15);
  EXPECT_EQ(key(6), 13);
  EXPECT_EQ(key(7), 12);
  EXPECT_EQ(key(8), 1);
  EXPECT_EQ(key(9), 1);
  EXPECT_EQ(key(12), 20);
  EXPECT_EQ(key(14), 3);
  EXPECT_EQ(key(15), 1);
  EXPECT_EQ(key(18), 2);
  EXPECT_EQ(key(19), 2);
  EXPECT_EQ(key(20), 3);
  EXPECT_EQ(key(38), 2);
  EXPECT_EQ(key(69), 16);
  EXPECT_EQ(key(75), 1);
  EXPECT_EQ(key(79), m.counts.soil_points);
  EXPECT_EQ(key(89), 50);
  EXPECT_EQ(key_text(m, 22), "S       ");
  EXPECT_EQ(key_text(m, 24), "M       ");
  EXPECT_EQ(key_text(m, 26), "MG      ");
  EXPECT_EQ(key_text(m, 28), "KN      ");
  EXPECT_EQ(key_text(m, 30), "SBFIX   ");
  EXPECT_EQ(key_text(m, 32), "RUN1    ");
  EXPECT_EQ(key_text(m, 34), "ENV1    ");

  EXPECT_EQ(m.word(kMparArray, 1), 17);
  EXPECT_EQ(m.word(kMparArray, 3), 90);
  EXPECT_EQ(m.length(kMparArray), 50);

  // Per-segment, per-element and stiffness arrays from the counts.
  const std::vector<std::pair<int, int>> lengths = {
      {26, 3 * 27}, {27, 3 * 41}, {28, 15}, {29, 4},    {31, 16},  {33, 3},    {34, 21},
      {35, 3},      {36, 1},      {343, 17}, {374, 15}, {390, 32}, {391, 2},   {392, 162},
      {345, 45},    {346, 1950},  {347, 16}, {321, 128}, {369, 3 * m.counts.soil_points},
      {370, 33 * m.counts.soil_points},      {371, 1},  {387, 1},  {340, 1},   {76, 6}};
  // The lengths follow from the counts: 3 segments of 27 integers give 81 for array 26, and 3 of
  // 41 reals give 123 for array 27. Array 29 has one entry more than the segments, 4 here, and so
  // is still 1 long in a model without segments.
  for (const auto& [n, len] : lengths) EXPECT_EQ(m.length(n), len) << "array " << n;
  // The nodes start out in their natural order: node i has number i, up to the 17 nodes of the
  // fixture.
  for (int i = 1; i <= 17; ++i) EXPECT_EQ(m.word(343, i), i);
  EXPECT_EQ(m.word(391, 1), 2);
  EXPECT_EQ(m.word(391, 2), 2);
  EXPECT_EQ(m.dble(392, 1), 2.0);
  // The second value of array 392 equals the length of the array itself, 162.
  EXPECT_EQ(m.dble(392, 2), 162.0);

  // RKEY and BOTPAR from the environment and seafloor values.
  const std::vector<float> rkey = {9.81F, 1.025F, 1.0F, 100, 300, 9.81F, -300,
                                   200,   300,    0.5F, 0.6F, 7, 8,     9};
  // The array routines count from 1 and the vector from 0, hence k - 1. Both sides are single
  // precision, so an exact comparison holds even for values such as 9.81 that have no exact binary
  // form.
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(m.real(60, k), rkey[static_cast<std::size_t>(k - 1)]);
  const std::vector<float> bot = {100, 200, 300, 0.5F, 0.6F, -300, 7, 8, 9, 10};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(m.real(344, k), bot[static_cast<std::size_t>(k - 1)]);

  // Each soil point starts with three zeros and nine triplets of 0 and the
  // extreme values.
  for (int b = 0; b < m.counts.soil_points; ++b) {
    // A soil point owns 33 consecutive values, and the first 30 are compared here: 3 zeros and 9
    // triplets. For the second point (b = 1) the zeros are values 34 to 36, and its first triplet
    // is 37 to 39 with 0, 1e38 and -1e38.
    for (int v = 1; v <= 3; ++v) EXPECT_EQ(m.dble(370, 33 * b + v), 0.0);
    for (int t = 0; t < 9; ++t) {
      EXPECT_EQ(m.dble(370, 33 * b + 4 + 3 * t), 0.0);
      EXPECT_EQ(m.dble(370, 33 * b + 5 + 3 * t), 1.0e38);
      EXPECT_EQ(m.dble(370, 33 * b + 6 + 3 * t), -1.0e38);
    }
  }
  // The pointer table holds the start of every array.
  int p = 0;
  int ierr = 0;
  DMSADR(m.iwa(), 370, p, 1, ierr);
  // The table counts from 0 while arrays are numbered from 1, so array n has its start in iptr[n -
  // 1]. DMSADR gives the same start independently of the table.
  EXPECT_EQ(m.iptr[369], p);
}

// ALLSYS on an empty database of 400 arrays.
class AllsysTest : public ::testing::Test {
 public:
  // The check of the opening is an EXPECT because the fatal ASSERT macros return from the function
  // and cannot be used in a constructor.
  AllsysTest() : print_(kSystemPrintUnit), wa_(600'000) {
    int ierr = 0;
    DMSOPN(wa_.words(), static_cast<int>(wa_.size()), 400, 0, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  // Texts and constants are fixed, so the outcome depends on the sizes and isolvr alone. ALLSYS
  // may change isolvr, and the caller sees the new value through the reference. The three lengths
  // it also gives back are dropped; the status is returned.
  int run(const SystemSizes& s, int& isolvr) {
    int ierr = 0;
    const SystemTexts texts{"SYS", "RUN", "ENV", "S", "M", "MG", "KN"};
    static constexpr float kEnv[3] = {100.0F, 0.0F, 1.0F};
    static constexpr float kBottom[10] = {};
    const SystemConstants constants{9.81F, 9.81F, 1.0F, kEnv, kBottom};
    int nidats = 0, nrdats = 0, ncmpsg = 0;
    ALLSYS(wa_.words(), texts, s, isolvr, constants, iptr_, nidats, nrdats, ncmpsg,
           kSystemPrintUnit, ierr);
    return ierr;
  }
  int length(int n) { return DMSINF(wa_.words(), n, 1); }
  // A start above 0 means that the array has been given room in the database. Tests of an early
  // stop or a left-out array ask this instead of the length.
  bool placed(int n) { return DMSINF(wa_.words(), n, 3) > 0; }
  std::int32_t word(int n, int i) { return INGET1(wa_.words(), n, i); }
  double dble(int n, int i) { return DPGET1(wa_.words(), dble_view(wa_.words()), n, i); }
  std::vector<std::string> printed() const { return print_.lines(); }
  int count(const std::string& line) const {
    const std::vector<std::string> p = printed();
    return static_cast<int>(std::count(p.begin(), p.end(), line));
  }

 protected:
  // Members are set up in the order of declaration, so the print unit is already captured when the
  // constructor body opens the database.
  UnitCapture print_;
  WorkArray wa_;
  std::array<std::int32_t, kSystemPointerSlots> iptr_{};
};

TEST_F(AllsysTest, ModelWithoutSegmentsKeepsMinimumLengths) {
  SystemSizes s;
  s.NNOD = 2;
  int isolvr = 1;
  ASSERT_EQ(run(s, isolvr), 0) << text(printed());
  for (const int n : {26, 27, 58, 345, 346}) EXPECT_EQ(length(n), 0) << "array " << n;
  EXPECT_EQ(length(29), 1);
  EXPECT_EQ(length(34), 21);
  EXPECT_EQ(length(33), 1);
  EXPECT_EQ(length(370), 1);
  EXPECT_EQ(dble(392, 1), 2.0);
  EXPECT_EQ(dble(392, 2), 2.0);
}

TEST_F(AllsysTest, GlobalSpringsForceSkylineStorage) {
  const std::vector<std::string> warning = {
      "    ***  WARNING ***", "",
      "    Impossible to combine global springs with Sparse matrix technology",
      "Skyline matrix technology will be applied!"};
  SystemSizes s;
  s.NSPR = 3;
  int isolvr = 2;
  ASSERT_EQ(run(s, isolvr), 0);
  // Sparse storage (2) was asked for and skyline (1) comes back. The key record must hold the
  // storage actually used, not the one requested.
  EXPECT_EQ(isolvr, 1);
  EXPECT_EQ(word(kKeyparArray, 75), 1);
  const std::vector<std::string> p = printed();
  // The search demands the four lines consecutively and in this order; the count after it makes
  // sure that the message is printed once.
  EXPECT_NE(std::search(p.begin(), p.end(), warning.begin(), warning.end()), p.end()) << text(p);
  EXPECT_EQ(count(warning[2]), 1);
}

TEST_F(AllsysTest, SparseStorageStaysWithoutSprings) {
  SystemSizes s;
  int isolvr = 2;
  ASSERT_EQ(run(s, isolvr), 0);
  EXPECT_EQ(isolvr, 2);
  EXPECT_EQ(word(kKeyparArray, 75), 2);
  EXPECT_TRUE(printed().empty()) << text(printed());
}

TEST_F(AllsysTest, ThreeDimensionalSeafloorWithoutItsFileFails) {
  SystemSizes s;
  s.NNOD = 4;
  s.IBOT3D = 1;
  int isolvr = 1;
  EXPECT_EQ(run(s, isolvr), -2);
  const std::vector<std::string> p = printed();
  const std::vector<std::string> block = {"", "   *** ERROR in ALLSYS: IBOT3D =     1",
                                          "       but 3D bottom geometry file has not been read"};
  EXPECT_NE(std::search(p.begin(), p.end(), block.begin(), block.end()), p.end()) << text(p);
  EXPECT_EQ(count("   *** ERROR RETURN FROM ROUTINE - ALLSYS - ***"), 1);
  // The run stops between defining array 343 and filling it: the array has its 4 entries, one per
  // node, but they are still 0, where a complete run numbers them 1, 2, 3 and so on. The arrays
  // from 344 on that are checked next have no place yet.
  EXPECT_EQ(length(343), 4);
  EXPECT_EQ(word(343, 1), 0) << "MNPEX is not numbered";
  for (const int n : {344, 345, 346, 347, 369, 370, 387, 340})
    EXPECT_FALSE(placed(n)) << "array " << n;
}

TEST_F(AllsysTest, CoupledModelStoresQavoAsThirdIdentifier) {
  SystemSizes s;
  s.NSBODY = 2;
  int isolvr = 1;
  ASSERT_EQ(run(s, isolvr), 0);
  // With NSBODY set, QAVO takes the records that otherwise hold the environment text, here ENV.
  EXPECT_EQ(unpack4(word(kKeyparArray, 34)) + unpack4(word(kKeyparArray, 35)), "QAVO    ");
  EXPECT_EQ(length(329), 22);
  EXPECT_EQ(length(330), 18);
}

TEST_F(AllsysTest, MainRiserLineArraysFollowTheirCount) {
  SystemSizes s;
  s.NELSTR = 7;
  // A key86 of -1 leaves arrays 365 to 367 out altogether, whereas the default in the next test
  // defines them with small lengths.
  s.key86 = -1;
  int isolvr = 1;
  ASSERT_EQ(run(s, isolvr), 0);
  for (const int n : {365, 366, 367}) EXPECT_FALSE(placed(n)) << "array " << n;
}

TEST_F(AllsysTest, MainRiserLineArraysWithoutLines) {
  SystemSizes s;
  s.NELSTR = 7;
  int isolvr = 1;
  ASSERT_EQ(run(s, isolvr), 0);
  EXPECT_EQ(length(365), 4);
  EXPECT_EQ(length(366), 4);
  EXPECT_EQ(length(367), 1);
  EXPECT_EQ(length(371), 1);
}

// Soil points under a seafloor option other than 2 get an array 370 of one
// value: its initial blocks stay inside it, and the arrays defined after it
// are untouched. The soil is not evaluated, which a warning says.
TEST_F(AllsysTest, SoilBlocksStayInsideArray370) {
  for (const int ibtang : {0, -1, 1}) {
    SCOPED_TRACE(ibtang);
    int ierr = 0;
    // Opening the database again on the same storage starts each option from an empty one, since
    // the arrays of the previous pass carry the same numbers.
    DMSOPN(wa_.words(), static_cast<int>(wa_.size()), 400, 0, 0, ierr);
    SystemSizes s;
    s.NELSTR = ibtang == 0 ? 0 : 1;
    s.IBTANG = ibtang;
    s.key79 = 5;
    int isolvr = 1;
    ASSERT_EQ(run(s, isolvr), 0);
    // Without elements the array has 1 value, and with one element it has 66, room for two blocks
    // of 33. The 5 soil points of key79 would need 165, so the initial values have to end at the
    // array's length.
    const int len = ibtang == 0 ? 1 : 66;
    EXPECT_EQ(length(370), len);
    // Values 1 to 4 are 0, 5 is 1e38, 6 is -1e38, and the triplet repeats from 7. The bound len
    // keeps the loop to the single value when there are no elements.
    for (int k = 1; k <= 12 && k <= len; ++k)
      EXPECT_EQ(dble(370, k), (k >= 4 && (k - 4) % 3 == 1) ? 1e38 : ((k >= 4 && (k - 4) % 3 == 2) ? -1e38 : 0.0));
    for (int k = 1; k <= length(387); ++k) EXPECT_EQ(word(387, k), 0);
    for (int k = 1; k <= length(340); ++k) EXPECT_EQ(dble(340, k), 0.0);
    EXPECT_GE(count("    ***  WARNING ***"), 1);
  }
}

TEST_F(AllsysTest, FailedDefinitionStopsWithStatusMinusOne) {
  // 3000 words cannot take the arrays of 100 segments, so a definition fails inside ALLSYS. The
  // call is written out because run() works on the large database of the fixture; the print
  // capture is still shared, and it receives the message of the definition routine as well as that
  // of ALLSYS.
  WorkArray small(3000);
  int ierr = 0;
  DMSOPN(small.words(), static_cast<int>(small.size()), 400, 0, 0, ierr);
  SystemSizes s;
  s.NSEG = 100;
  int isolvr = 1;
  const SystemTexts texts{"SYS", "RUN", "ENV", "S", "M", "MG", "KN"};
  static constexpr float kEnv[3] = {};
  static constexpr float kBottom[10] = {};
  const SystemConstants constants{9.81F, 9.81F, 1.0F, kEnv, kBottom};
  int a = 0, b = 0, c = 0;
  ALLSYS(small.words(), texts, s, isolvr, constants, iptr_, a, b, c, kSystemPrintUnit, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(count("     ERROR RETURN FROM ROUTINE DEFAL1/DEFAL5 "), 1) << text(printed());
  EXPECT_EQ(count("   *** ERROR RETURN FROM ROUTINE - ALLSYS - ***"), 1);
}

TEST(SystemArrays, Putdp1StoresIntoANumberedArray) {
  WorkArray wa(10'000);
  int ierr = 0;
  DMSOPN(wa.words(), static_cast<int>(wa.size()), 400, 0, 0, ierr);
  int p = 0;
  DEFAL1(wa.words(), 392, 4, 2, p, 1, ierr);
  ASSERT_EQ(ierr, 0);
  PUTDP1(wa.words(), 392, 3, 2.5);
  // Entry 3 of an array that starts at p lies at p + 2, as the entries count from 1.
  EXPECT_EQ(wa.dble(p + 2), 2.5);
  // PUTDP1 has no unit argument and reports on the unit given by INSPAR(2), so that one is
  // captured before the failing call.
  const UnitCapture print(INSPAR(2));
  PUTDP1(wa.words(), 393, 1, 1.0);  // defined nowhere: reported, nothing stored
  const std::vector<std::string> p2 = print.lines();
  EXPECT_NE(std::find(p2.begin(), p2.end(), "   *** ERROR RETURN FROM ROUTINE - PUTDP1 - ***"),
            p2.end())
      << text(p2);
}

}  // namespace
}  // namespace tendra::test::system_arrays_test
