// The riser system of the fixture models measured from kavrin's model
// database: positions of the single-riser arrays, counts of nodes, elements
// and degrees of freedom against hand values from the fixture input, and the
// data-check messages of damaged databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_model_fixture.h"

namespace tendra::test::system_data_test {
namespace {

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// system_sb.inp: line 1 of three segments, 4 bar elements (CRS1 1, no
// bending), 5 and 6 beam elements (CRS1 2, two axial pairs, one bending and
// one torsion value), the ball joint 3 at the start of segment 3 and the
// soil 4 under segment 3.
TEST(SystemData, SbFixtureCountsMatchTheInput) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.ipsiri(), 0) << text(m.printed());
  EXPECT_EQ(m.iatyps, 2);
  EXPECT_EQ(m.nlines, 1);
  EXPECT_EQ(m.nsnod, 2);
  ASSERT_EQ(m.reasys(), 0) << text(m.printed());
  const SystemCounts& c = m.counts;
  EXPECT_EQ(c.NSEG, 3);
  EXPECT_EQ(c.NMRSEG, 3);
  EXPECT_EQ(c.NELSTR, 4 + 5 + 6 + 1) << "one connector element";
  EXPECT_EQ(c.NODCOM, 1);
  EXPECT_EQ(c.NCONB, 1);
  EXPECT_EQ(c.NCONF2, 0);
  // 15 elements in a row have 16 nodes, the ball joint doubles one.
  EXPECT_EQ(c.NNOD, 17);
  // Super node 1 (3) + 4 bar nodes (3) + 3 at the bar-to-beam junction + 5
  // beam nodes (6) + the connector (6) + 5 beam nodes (6) + super node 2 (6).
  EXPECT_EQ(c.NDOF, 3 + 12 + 3 + 30 + 6 + 30 + 6);
  EXPECT_EQ(m.isnt, (std::vector<std::int32_t>{3, 6}));
  // CRS1 1: one axial value; CRS1 2 twice: 2 axial pairs (4), one bending
  // value about both axes (2), one torsion value (1).
  EXPECT_EQ(c.NSTDAT, 1 + 2 * (4 + 2 + 1));
  EXPECT_EQ(c.NNODIS, 12);
  EXPECT_EQ(c.IMFT, 0);
  EXPECT_EQ(c.beam_memory, 0);
  EXPECT_EQ(c.drag_chains, 0);
  EXPECT_EQ(c.soil_points, 6 * m.word(m.lookup().comp_int[3] + 1, 1));
  EXPECT_GT(c.soil_points, 0);
}

// Brings arrays n..m of the model database into core, so that a test can
// damage them before the routines read them.
void in_core(SystemModel& m, int n, int last) {
  int ierr = 0;
  DMSFET(m.iwa(), n, last > n ? -last : 0, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
}

// The data-check block of REASYS: heading, headline and data lines.
std::vector<std::string> reasys_block(std::vector<std::string> head,
                                      std::vector<std::string> data) {
  std::vector<std::string> b = {"", "", "     **** DATA CHECK ERROR MESSAGE FROM ROUTINE REASYS ****",
                                "", ""};
  b.insert(b.end(), head.begin(), head.end());
  b.push_back("");
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

struct BadDatabase {
  const char* name;
  void (*damage)(SystemModel&);
  int ipsiri_status;
  int reasys_status;
  std::vector<std::string> block;
};

TEST(SystemData, DamagedDatabasesGiveEachMessageAndStatus) {
  const std::vector<BadDatabase> cases = {
      {"line type missing", [](SystemModel& m) { m.line_int()[0] = 0; }, 0, -3,
       reasys_block({"     SPECIFIED LINE IS NOT DEFINED ON KAVRIN FILE"},
                    {"     LINE NUMBER       :     1", "     LINE IDENTIFIER   :     1"})},
      {"cross section of an illegal type",
       [](SystemModel& m) {
         const int ci = m.comp_int()[1];
         in_core(m, ci, ci);
         PUTIN1(m.iwa(), ci, 1, 7);
       },
       0, -3,
       reasys_block({"     ILLEGAL CROSS SECTION COMPONENT TYPE "},
                    {"     LINE NUMBER     :     1", "     LINE IDENTIFIER :     1",
                     "     SEGMENT NUMBER  :     3", "     COMPONENT TYPE  :     7"})},
      {"connector on a bar segment",
       [](SystemModel& m) {
         const int ni = m.line_int()[0];
         in_core(m, ni, ni + 9);
         PUTIN1(m.iwa(), ni + 4, 1, 3);
       },
       0, -3,
       reasys_block({"     CONNECTOR SPECIFIED FOR SEGMENT WITH NO BENDING STIFFNESS"},
                    {"     LINE NUMBER               :     1",
                     "     LINE IDENTIFIER           :     1",
                     "     SEGMENT NUMBER            :     1",
                     "     NODE COMPONENT IDENTIFIER :     3"})},
      {"node component of an illegal type",
       [](SystemModel& m) {
         const int ci = m.comp_int()[2];
         in_core(m, ci, ci);
         PUTIN1(m.iwa(), ci, 1, 1);
       },
       0, -3,
       {"", "", "     **** DATA CHECK ERROR MESSAGE FROM ROUTINE REASYS ****", "", "",
        "ILLEGAL NODE COMPONENT TYPE ", "", "     LINE NUMBER      :     1",
        "     LINE IDENTIFIER  :     1", "     SEGMENT NUMBER   :     3",
        "     COMPONENT TYPE   :     1"}},
      {"soil component missing", [](SystemModel& m) { m.comp_int()[3] = 0; }, 0, -3,
       reasys_block({"     SPECIFIED SOIL IS ", "     NOT DEFINED ON KAVRIN FILE"},
                    {"     LINE NUMBER                        :     1",
                     "     LINE IDENTIFIER                    :     1",
                     "     SEGMENT NUMBER                     :     3",
                     "     SOIL IDENTIFIER ...................:     4"})},
      {"pipe-in-pipe on a standard system",
       [](SystemModel& m) { PUTIN1(m.iwa(), SystemModel::kModelBase + 1, 8, 1); }, -1, 0,
       {"       PIPE-IN-PIPE OPTION SPECIFICATION ILLEGAL FOR STANDARD SYSTEM"}},
  };
  for (const BadDatabase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemModel m("system_sb");
    c.damage(m);
    ASSERT_EQ(m.ipsiri(), c.ipsiri_status) << text(m.printed());
    if (c.ipsiri_status == 0) {
      EXPECT_EQ(m.reasys(), c.reasys_status);
      EXPECT_TRUE(has_line(m.printed(), "   *** AT OR NEAR LABEL 7020, IERR =   -3   ***"))
          << text(m.printed());
    }
    EXPECT_TRUE(contains_block(m.printed(), c.block)) << text(m.printed());
  }
}

// The check goes on after an error: a damaged line type and a damaged
// component are both listed before the status.
TEST(SystemData, EveryFaultIsListedBeforeTheStatus) {
  SystemModel m("system_sb");
  const int ci = m.comp_int()[0];
  in_core(m, ci, ci);
  PUTIN1(m.iwa(), ci, 1, 16);  // a drag chain named as cross section of segment 1
  const int ni = m.line_int()[0];
  in_core(m, ni, ni + 9);
  PUTIN1(m.iwa(), ni + 3, 2, 99);  // segment 2: an undefined cross section
  ASSERT_EQ(m.ipsiri(), 0);
  EXPECT_EQ(m.reasys(), -3);
  const std::vector<std::string> p = m.printed();
  EXPECT_TRUE(contains_block(p, reasys_block({"     ILLEGAL CROSS SECTION COMPONENT TYPE "},
                                             {"     LINE NUMBER     :     1",
                                              "     LINE IDENTIFIER :     1",
                                              "     SEGMENT NUMBER  :     1",
                                              "     COMPONENT TYPE  :    16"})))
      << text(p);
  EXPECT_TRUE(contains_block(
      p, reasys_block({"     SPECIFIED CROSS SECTION COMPONENT IS ", "     NOT DEFINED ON KAVRIN FILE"},
                      {"     LINE NUMBER                        :     1",
                       "     LINE IDENTIFIER                    :     1",
                       "     SEGMENT NUMBER                     :     2",
                       "     CROSS SECTION COMPONENT IDENTIFIER :    99"})))
      << text(p);
  // The counts of the sound segment stay complete.
  EXPECT_EQ(m.counts.NSEG, 3);
  EXPECT_EQ(m.counts.NELSTR, 6 + 1);
}

// A component shared by two segments is fetched and sized once; a CRS1
// already in core before REASYS adds no first-fetch sizes, but its
// stiffness size counts with every segment.
TEST(SystemData, SharedComponentIsFetchedOnce) {
  SystemModel m("system_sb");
  ASSERT_EQ(m.ipsiri(), 0);
  const int ci = m.comp_int()[1];
  EXPECT_EQ(TOCORE(m.iwa(), ci), 0) << "not in core before REASYS";
  ASSERT_EQ(m.reasys(), 0);
  EXPECT_GT(TOCORE(m.iwa(), ci), 0);
  EXPECT_GT(TOCORE(m.iwa(), ci + 1), 0);
  EXPECT_EQ(TOCORE(m.iwa(), 10), -1);
  EXPECT_EQ(TOCORE(m.iwa(), DMSHDR(m.iwa(), 1) + 1), -1);
}

TEST(SystemData, MissingSingleRiserStopsIpsiri) {
  SystemModel m("system_sb");
  PUTIN1(m.iwa(), SystemModel::kModelBase + 5, 1, 0);
  EXPECT_EQ(m.ipsiri(), -1);
  const std::vector<std::string> p = m.printed();
  const std::vector<std::string> block = {"       SINGLE RISER DATA IS NOT DEFINED ON INPFIL ", "",
                                          "       RISER IDENTIFIER : SBFIX   "};
  EXPECT_TRUE(contains_block(p, block)) << text(p);
}

}  // namespace
}  // namespace tendra::test::system_data_test
