// Contact, tensioner, tubular and pipe-in-pipe components measured by
// RECODA from a small database stored on file and not yet in core, so that
// every component has its first fetch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/system_data.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::contact_data_test {
namespace {

constexpr int kUnit = 83;
constexpr int kDbUnit = 31;

// Components c = 1, 2, 3: a roller contact (two rollers, the first of one
// point, the second of three), a tensioner and a tubular contact of four
// curve points; first integer array 100 + 30 (c - 1), first real array 10
// further on. Pipe-in-pipe entry arrays 200 to 202 (three curve
// points).
class ContactDatabase : public ::testing::Test {
 public:
  ContactDatabase() : dir_("contact_db"), print_(kUnit), wa_(200'000) {
    UnitOpen how;
    how.status = kOpenUnknown;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    EXPECT_EQ(unit_open(kDbUnit, dir_.path("contact.db"), how), 0);
    int ierr = 0;
    DMSOPN(wa_.words(), static_cast<int>(wa_.size()), 400, 1, 0, ierr);
    DMSFIL(wa_.words(), kDbUnit, 1, 1, ierr);
    ints(ci(1), {12});
    ints(ci(1) + 7, {2});
    ints(ci(1) + 8, {1, 0, 3, 0});
    reals(cr(1) + 9, 4);
    reals(cr(1) + 10, 4);
    ints(ci(2), {13});
    reals(cr(2) + 11, 5);
    ints(ci(3), {17});
    ints(ci(3) + 9, {0, 4});
    reals(cr(3) + 10, 4);
    reals(cr(3) + 12, 4);
    ints(200, {1, 1, 0, 0, 1, 2, 0, 0, 0, 3, 0, 0});
    reals(201, 12);
    reals(202, 2);
    EXPECT_EQ(ierr, 0);
    comp_int = {ci(1), ci(2), ci(3)};
    comp_real = {cr(1), cr(2), cr(3)};
  }
  ~ContactDatabase() override { unit_close(kDbUnit); }

  static int ci(int c) { return 100 + 30 * (c - 1); }
  static int cr(int c) { return ci(c) + 10; }

  int recoda(const std::vector<std::int32_t>& nodes, int npip) {
    const ModelLookup model{{}, {}, comp_int, comp_real};
    const std::vector<std::int32_t> pipi = {200}, pipr = {201}, pipx = {202};
    int ierr = 0;
    RECODA(1, static_cast<int>(nodes.size() / 6), nodes, model, npip, pipi, pipr, pipx,
           wa_.words(), counts, kUnit, ierr);
    return ierr;
  }
  std::vector<std::string> printed() const { return print_.lines(); }

  std::vector<std::int32_t> comp_int, comp_real;
  ContactCounts counts;

 private:
  // Array n with the given words, stored on file and released.
  void ints(int n, std::vector<std::int32_t> v) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, static_cast<int>(v.size()), 1, p, 1, ierr);
    std::copy(v.begin(), v.end(), wa_.words().begin() + (p - 1));
    store(n, ierr);
  }
  void reals(int n, int count) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, count, 1, p, 1, ierr);
    for (int i = 0; i < count; ++i) wa_.real(p + i) = 0.5F * (i + 1);
    store(n, ierr);
  }
  void store(int n, int& ierr) {
    DMSASG(wa_.words(), kDbUnit, n, 0, 0, 0, 0, 1, ierr);
    DMSSTO(wa_.words(), n, 0, 0, 0, 0, 1, ierr);
    DMSREL(wa_.words(), n, 1, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
  }

  TempDir dir_;
  UnitCapture print_;
  WorkArray wa_;
};

std::vector<std::int32_t> node(int roller, int tensioner, int tubular) {
  return {0, 0, 0, roller, tensioner, tubular};
}

std::vector<std::int32_t> join(std::initializer_list<std::vector<std::int32_t>> parts) {
  std::vector<std::int32_t> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// A roller component used by three contact nodes adds its sizes once and
// its rollers three times.
TEST_F(ContactDatabase, SharedRollerComponentIsSizedOnce) {
  ASSERT_EQ(recoda(join({node(1, 0, 0), node(1, 2, 0), node(1, 0, 3)}), 1), 0) << text(printed());
  EXPECT_EQ(counts.NNROLE, 6);
  EXPECT_EQ(counts.NICNT, 2 * 2 + 1);
  EXPECT_EQ(counts.NRCNT, 14 + (3 * 3 + 5));
  EXPECT_EQ(counts.NNCNTY, 1);
  EXPECT_EQ(counts.NTNTYP, 1);
  // The tubular component and the pipe-in-pipe entry.
  EXPECT_EQ(counts.tubular_items, 2);
  EXPECT_EQ(counts.tubular_size, (2 * 4 + 7) + (2 * 3 + 7));
}

TEST_F(ContactDatabase, EveryFaultyContactNodeIsListed) {
  EXPECT_EQ(recoda(join({node(0, 0, 0), node(2, 0, 0), node(0, 0, 9), node(0, 3, 0)}), 1), -3);
  const std::vector<std::string> p = printed();
  const std::string heading = "     **** Data check error message from routine RECODA ****";
  const std::vector<std::vector<std::string>> blocks = {
      {"", "", heading, "", "", "     No contact component is ",
       "     specified for contact node :     1", ""},
      {"", "", heading, "", "", "     Illegal contact component type ", "",
       "     Specified component type identifier :    13"},
      {"", "", heading, "", "", "     Specified tubular contact component is ",
       "     not defined on KAVRIN file", "",
       "     Tubular contact component identifier        :     9"},
      {"", "", heading, "", "", "     Illegal tensioner component type ", "",
       "     Specified component type identifier :    17"},
  };
  for (const auto& b : blocks) EXPECT_TRUE(contains_block(p, b)) << b[5] << "\n" << text(p);
  EXPECT_TRUE(contains_block(p, {"   *** ERROR RETURN FROM ROUTINE - RECODA - ***",
                                 "   *** AT OR NEAR LABEL 7020, IERR =   -3   ***"}));
  EXPECT_EQ(counts.tubular_items, 0) << "pipe-in-pipe is not counted after errors";
}

TEST_F(ContactDatabase, BadArrayNumberIsFatal) {
  comp_int[0] = 9999;
  EXPECT_EQ(recoda(node(1, 0, 0), 0), -1);
  const std::vector<std::string> p = printed();
  EXPECT_TRUE(contains_block(p, {"", "", "     Fatal array number error , IARR = :    9999"}))
      << text(p);
}

}  // namespace
}  // namespace tendra::test::contact_data_test
