// The model rebuild with one segment per element, the fatigue section lines
// as element flags and the array-start table, on hand-built models.
#include "viv_module/model/model_rebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "viv_module/tests/hand_model.h"

namespace tendra::test::model_rebuild_test {
namespace {

using hand_model::HandModel;
using hand_model::kNidats;
using hand_model::kNrdats;
using Lines = std::vector<std::string>;

// The routines under test get this number as their print unit. Tests that check messages hold a
// UnitCapture on the same number, set up before the call, so the printed text can be read from
// `out.lines()` afterwards.
constexpr int kPrint = 47;

// Sets NSEGP alone and leaves the rest of the table at its defaults. MODTND refuses an NSEGP that
// differs from the model's segment count, so a test that expects success passes the number of
// segments given to `build`: 2 for {{10, 2}}, 3 for {{2, 2, 2}}.
VIV_GROUP_TABLE table_with_segments(int nsegp) {
  VIV_GROUP_TABLE t;
  t.sections.NSEGP = nsegp;
  return t;
}

// Compares whole lines, so the blanks and dots inside the expected texts count.
bool has_line(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ModelRebuild, TenElementSegmentBecomesTenSegmentsWithTheirOwnDataAndEnds) {
  HandModel m;
  // One line with segments of 10 and 2 elements, whose stiffness records hold 12 and 5 values.
  // With unequal lengths, a wrong start in the pointer array shows up as wrong values.
  m.build({{10, 2}}, {12, 5});
  UnitCapture out(kPrint);
  std::vector<int> isegor;
  int ierr = 0;
  MODTND(m.wa.words(), table_with_segments(2), isegor, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(INGET1(m.wa.words(), 15, 1), 12);
  // Every new segment gets its own copy of the old stiffness record: 10 copies of 12 values and 2
  // copies of 5 make 130.
  EXPECT_EQ(INGET1(m.wa.words(), 15, 4), 10 * 12 + 2 * 5);
  EXPECT_EQ(INGET1(m.wa.words(), 15, 14), 12);
  EXPECT_EQ(isegor, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}));
  // These views are taken after MODTND because the rebuild changes the lengths of the arrays.
  const auto iaseda = m.ints(26);
  const auto raseda = m.reals(27);
  const auto stfdat = m.reals(28);
  const auto ipstfd = m.ints(29);
  const auto dp = m.dbls(374);
  ASSERT_EQ(iaseda.size(), static_cast<std::size_t>(12 * kNidats));
  // One entry more than there are segments, so that the length of each record, the last included,
  // is the difference of two neighbouring starts.
  ASSERT_EQ(ipstfd.size(), 13U);
  for (int k = 1; k <= 12; ++k) {
    const auto rec = iaseda.subspan(static_cast<std::size_t>((k - 1) * kNidats), kNidats);
    const int old = k <= 10 ? 1 : 2;
    // End data stay at the outer ends of the old segment: new segments 1 and 11 begin one, 10 and
    // 12 finish one. The markers are 100 times the old segment plus the position counted from 1,
    // so entry 19 of new segment 11 is 219; at the ends created by the split the entries are 0.
    const bool first = k == 1 || k == 11, last = k == 10 || k == 12;
    EXPECT_EQ(rec[1], k);
    EXPECT_EQ(rec[2], k);
    EXPECT_EQ(m.ints(31)[static_cast<std::size_t>(k - 1)], k);
    EXPECT_EQ(rec[18], first ? 100 * old + 19 : 0) << k;
    EXPECT_EQ(rec[20], first ? 100 * old + 21 : 0) << k;
    EXPECT_EQ(rec[19], last ? 100 * old + 20 : 0) << k;
    EXPECT_EQ(rec[21], last ? 100 * old + 22 : 0) << k;
    EXPECT_FLOAT_EQ(raseda[static_cast<std::size_t>((k - 1) * kNrdats)], 10.0F) << k;
    EXPECT_FLOAT_EQ(raseda[static_cast<std::size_t>((k - 1) * kNrdats + 5)], old);
    const int L = old == 1 ? 12 : 5;
    const int p = ipstfd[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(ipstfd[static_cast<std::size_t>(k)] - p, L) << k;
    // Both the start p and w count from 1, hence the minus 2. New segment 11 starts at p = 1 + 10
    // * 12 = 121, so its first value is at index 120 and is 2001, with 2001.5 in the double
    // precision array.
    for (int w = 1; w <= L; ++w) {
      EXPECT_EQ(stfdat[static_cast<std::size_t>(p + w - 2)], 1000.0F * old + w);
      EXPECT_EQ(dp[static_cast<std::size_t>(p + w - 2)], 1000.0 * old + w + 0.5);
    }
  }
  EXPECT_EQ(ipstfd[12], 131);
  EXPECT_EQ(DMSINF(m.wa.words(), 58, 3), 0);
  const Lines lines = out.lines();
  EXPECT_TRUE(has_line(lines, "  Number of segments in original model .................     2"));
  EXPECT_TRUE(has_line(lines, "  Number of segments in new model ......................    12"));
  EXPECT_TRUE(has_line(lines, "  Number of segments in new model Main Riser Line .......    12"));
  EXPECT_TRUE(has_line(lines, " Copying DPSTFDAT from DMS"));
}

TEST(ModelRebuild, MainRiserLineIsOrderedByOldSegment) {
  HandModel m;
  m.build({{2, 2, 2}});
  const std::vector<std::int32_t> listed{3, 1, 2};
  // Lists the old segments out of order, written through the view straight into array 49 of the
  // model.
  std::copy(listed.begin(), listed.end(), m.ints(49).begin());
  UnitCapture out(kPrint);
  std::vector<int> isegor;
  int ierr = 0;
  MODTND(m.wa.words(), table_with_segments(3), isegor, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The new numbers follow the old segment numbers, not the listed order 3, 1, 2, which would have
  // given 5, 6, 1, 2, 3, 4.
  const auto mrline = m.ints(49);
  EXPECT_EQ(std::vector<std::int32_t>(mrline.begin(), mrline.end()),
            (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST(ModelRebuild, ArbitrarySystemEndsWithAnEmptyMainRiserLine) {
  HandModel m;
  m.build({{3, 2}});
  // Entry 18 of array 15 selects the kind of system and has to be set before the rebuild. The
  // rebuild still succeeds with it, but the segment count in entry 14 and array 49 end up empty.
  PUTIN1(m.wa.words(), 15, 18, 5);
  UnitCapture out(kPrint);
  std::vector<int> isegor;
  int ierr = 0;
  MODTND(m.wa.words(), table_with_segments(2), isegor, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(INGET1(m.wa.words(), 15, 14), 0);
  EXPECT_EQ(DMSINF(m.wa.words(), 49, 1), 0);
  for (const std::string& l : out.lines()) EXPECT_EQ(l.find("Main Riser Line"), std::string::npos);
}

TEST(ModelRebuild, RefusalsNameTheirCause) {
  struct Case {
    const char* name;
    int ibtang, nsegp, component;
    int status;
    Lines text;
  };
  // Each row trips one check. The soil row keeps NSEGP at the model's 2 segments so that only the
  // indicator is at fault, and the last row shows that indicator 1 does not bring the soil
  // refusal.
  const Case cases[] = {
      {"soil data", 2, 2, 0, -4,
       {"  Soil data arrays are not modified for the new model!",
        "  PELTOS routine MODTND must be updated!"}},
      {"segment count", 0, 3, 0, -5,
       {"  Number of segments used for specifying", "  cross-section properties must be equal",
        "  to the total number of segments in the riser.", "  NSEG  =    2", "  NSEGP =    3"}},
      {"nodal component", 1, 2, 7, -3,
       {"    1 nodal components found in FEM model",
        "  These are not supported in the present version"}},
  };
  for (const Case& c : cases) {
    HandModel m;
    m.build({{3, 2}});
    PUTIN1(m.wa.words(), 15, 38, c.ibtang);
    // This is the twelfth integer in the record of the second segment; 0 in the table leaves the
    // model as built.
    if (c.component != 0) m.ints(26)[kNidats + 11] = c.component;
    // Read after the edits above and before the call, so that a difference can only come from
    // MODTND.
    const int free_before = DMSHDR(m.wa.words(), 4);
    UnitCapture out(kPrint);
    std::vector<int> isegor;
    int ierr = 0;
    MODTND(m.wa.words(), table_with_segments(c.nsegp), isegor, kPrint, ierr);
    EXPECT_EQ(ierr, c.status) << c.name;
    EXPECT_TRUE(isegor.empty());
    EXPECT_EQ(INGET1(m.wa.words(), 15, 1), 2) << c.name;
    EXPECT_EQ(DMSHDR(m.wa.words(), 4), free_before) << c.name;
    const Lines lines = out.lines();
    // Besides the cause, at least two more lines are expected ahead of it. The check also keeps
    // the iterator below from reaching before the start of `lines`.
    ASSERT_GE(lines.size(), c.text.size() + 2) << c.name;
    EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(c.text.size()), lines.end()), c.text)
        << c.name;
  }
}

TEST(SectionLines, EndsAddTheirFlagsAndFactorsFollowTheLastLine) {
  HandModel m;
  m.build({{3, 2}, {4}});
  VIV_GROUP_TABLE t;
  VivFatigueDamage& f = t.fatigue;
  f.NSECT = 4;
  // ILIN, ISEG, IEL, IEND column by column.
  f.sections = {1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 3, 1, 0, 1, 2, 1};
  f.scf = {1.0F, 2.0F, 3.0F, 4.0F, 1.5F, 2.5F, 3.5F, 4.5F, 1.7F, 2.7F, 3.7F, 4.7F};
  const int nelstr = m.NEL;
  // Filled with 9 so that the zeros expected for element 2, which no section names, must have been
  // written by GETSECSPC.
  std::vector<std::int32_t> isel(static_cast<std::size_t>(3 * nelstr), 9);
  std::vector<float> scf(static_cast<std::size_t>(3 * nelstr), 9.0F);
  int ierr = 0;
  GETSECSPC(isel, scf, m.wa.words(), 0, nelstr, t, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The tables are stored column by column with one row per element: element 4 in column 2 of 9
  // elements is at index 9 + 3 = 12.
  const auto at = [&](const auto& a, int e, int c) {
    return a[static_cast<std::size_t>((c - 1) * nelstr + e - 1)];
  };
  // Line 1 segment 1 element 1 (IEND 0, later IEND 1), segment 2 element 1
  // = element 4 (IEND 1), line 2 segment 1 element 3 = element 8 (IEND 2).
  EXPECT_EQ(at(isel, 1, 1), 1);
  EXPECT_EQ(at(isel, 1, 2), 1);
  EXPECT_EQ(at(isel, 1, 3), 0);
  EXPECT_EQ(at(isel, 4, 1), 1);
  EXPECT_EQ(at(isel, 4, 2), 1);
  EXPECT_EQ(at(isel, 8, 1), 1);
  EXPECT_EQ(at(isel, 8, 3), 1);
  EXPECT_EQ(at(isel, 2, 1), 0);
  // Sections 1 and 4 both name element 1. Their flags add up, but the factors of the later one
  // replace the earlier: 4.0 instead of 1.0, and 4.7 instead of 1.7.
  EXPECT_FLOAT_EQ(at(scf, 1, 1), 4.0F);
  EXPECT_FLOAT_EQ(at(scf, 1, 3), 4.7F);
  EXPECT_FLOAT_EQ(at(scf, 8, 2), 3.5F);
  EXPECT_FLOAT_EQ(at(scf, 2, 2), 0.0F);
}

TEST(SectionLines, LinesSegmentsAndElementsOutsideTheModelAreRefused) {
  struct Case {
    const char* name;
    std::int32_t ilin, iseg, iel;
    int status;
    std::string last;
  };
  // Segment 3 exists, but line 2 has only one segment: the element lookup
  // within the line fails and no flag is written outside the tables.
  const Case cases[] = {
      {"line", 3, 1, 1, -3, "  Maximum numbers of lines    :    2"},
      {"segment", 1, 4, 1, -4, "  Maximum numbers of segments :    3"},
      {"element", 1, 2, 3, -5, "  Maximum numbers of element for segment :    2 is     2"},
      {"segment of another line", 2, 3, 1, -5,
       "  Maximum numbers of element for segment :    3 is     4"},
  };
  for (const Case& c : cases) {
    HandModel m;
    m.build({{3, 2}, {4}});
    VIV_GROUP_TABLE t;
    t.fatigue.NSECT = 1;
    t.fatigue.sections = {c.ilin, c.iseg, c.iel, 0};
    t.fatigue.scf = {1.0F, 1.0F, 1.0F};
    std::vector<std::int32_t> isel(static_cast<std::size_t>(3 * m.NEL), 0);
    std::vector<float> scf(static_cast<std::size_t>(3 * m.NEL), 0.0F);
    UnitCapture out(kPrint);
    int ierr = 0;
    GETSECSPC(isel, scf, m.wa.words(), 0, m.NEL, t, kPrint, ierr);
    EXPECT_EQ(ierr, c.status) << c.name;
    const Lines lines = out.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last) << c.name;
    EXPECT_TRUE(has_line(lines, "  Error in  datagroup VIVRESPONSE FATIGUE DAMAGE")) << c.name;
    EXPECT_TRUE(std::all_of(isel.begin(), isel.end(), [](int v) { return v == 0; })) << c.name;
  }
}

TEST(ArrayStarts, EigenArraysAreSizedFromTheLanczosVectorsAndTheEquations) {
  HandModel m;
  m.build({{20}});
  // Entry 11 is the number of equations and entry 12 the size of the mass array when the model is
  // not lumped, hence 4000 for array 105 below and 600 for the lumped model.
  PUTIN1(m.wa.words(), 16, 11, 600);
  PUTIN1(m.wa.words(), 16, 12, 4000);
  VIV_GROUP_TABLE t;
  t.eigen.MAXNIV = 20;
  // Filled with -1 so that the 0 expected for the absent array 100 must come from GTPOIN.
  std::vector<std::int32_t> vivptr(kVivPtrEntries, -1);
  int ierr = 0;
  GTPOIN(t, m.wa.words(), vivptr, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  struct Size {
    int number, count, words;
  };
  // The last figure is the words per item, 2 for double precision. Array 106 has 2 * 20 = 40 items
  // and array 109 has 600 * 20 = 12000.
  for (const Size s : {Size{105, 4000, 2}, Size{106, 40, 1}, Size{107, 20, 2}, Size{109, 12000, 2},
                       Size{110, 336, 2}, Size{111, 480, 2}, Size{141, 180, 2}, Size{132, 50, 1},
                       Size{134, 32, 1}, Size{216, 600, 2}, Size{114, 2880, 2}, Size{163, 2880, 2}}) {
    EXPECT_EQ(DMSINF(m.wa.words(), s.number, 1), s.count) << s.number;
    EXPECT_EQ(DMSINF(m.wa.words(), s.number, 2), s.words) << s.number;
    int pos = 0;
    DMSADR(m.wa.words(), s.number, pos, 1, ierr);
    EXPECT_EQ(vivptr[static_cast<std::size_t>(s.number - 1)], pos) << s.number;
  }
  int pos = 0;
  DMSADR(m.wa.words(), 40, pos, 1, ierr);
  EXPECT_EQ(vivptr[39], pos);
  EXPECT_EQ(vivptr[99], 0);  // no array 100
  // A lumped model sizes the mass array by the equations.
  HandModel lumped;
  lumped.build({{20}});
  // A 0 in entry 46 of array 15 makes the model a lumped one.
  PUTIN1(lumped.wa.words(), 15, 46, 0);
  PUTIN1(lumped.wa.words(), 16, 11, 600);
  GTPOIN(t, lumped.wa.words(), vivptr, kPrint, ierr);
  EXPECT_EQ(DMSINF(lumped.wa.words(), 105, 1), 600);
}

}  // namespace
}  // namespace tendra::test::model_rebuild_test
