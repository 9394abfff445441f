// The reader of the fatigue damage group.
#include <gtest/gtest.h>

#include <string>

#include "viv_module/input/group_readers.h"
#include "viv_module/tests/viv_reader_fixture.h"

namespace tendra::test::fatigue_group_test {
namespace {

TEST(FatigueDamage, EmptyCardsGiveTheDefaults) {
  VIV_GROUP_TABLE t = fresh_viv_table();
  // The three blank cards leave their values to the defaults, while the S-N card gives one slope
  // and its constant. The reader must stop at END and hand it back as the next card, padded to
  // four characters.
  const VivRead r = viv_read(t, RFATSP, "VIVR FATI DAMA\n\n\n\n3.0 12.0\nEND\n");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.next, "END ");
  const VivFatigueDamage& f = t.fatigue;
  EXPECT_TRUE(f.given);
  EXPECT_EQ(f.NSECT, 0);
  EXPECT_EQ(f.NPCS, 8);
  EXPECT_EQ(f.IRSNO, 31415);
  EXPECT_FLOAT_EQ(f.DSCFY, 1.0F);
  EXPECT_FLOAT_EQ(f.RFACT, 0.001F);
  ASSERT_EQ(f.slopes.size(), 1U);
  EXPECT_FLOAT_EQ(f.slopes[0], 3.0F);
  EXPECT_FLOAT_EQ(f.constants[0], 12.0F);
  EXPECT_TRUE(viv_printed(r.lines, "All elements"));
  EXPECT_EQ(viv_count(r.lines, "Calculated by PELTOS"), 2);
  EXPECT_EQ(viv_line(r.lines, "RFACT"),
            "     RFACT   - Stress unit factor ....................:     0.001                     "
            "           ");
  EXPECT_EQ(viv_line(r.lines, "TSLEN"),
            "     TSLEN   - Length of time series to be generated..:            Calculated by "
            "PELTOS          ");
}

TEST(FatigueDamage, ValueChecks) {
  struct Case {
    std::string what, card1, card3, card4, sections;
    int ierr;
    std::string line;  // a whole echo line, or a text it holds
  };
  // The limits are tried on both sides: a length of 60 passes where 30 fails, and 16 points pass
  // where 17 fail. A written 0 for NPCS is refused, although a blank card gives 8. A file name is
  // required with TSIOPR 1 but not with -1.
  const Case cases[] = {
      {"TSLEN 30", "0 8 0 30.0", "", "3 12", "", -1,
       "     TSLEN   - Length of time series to be generated..:      30.0  ** ERROR INPUT **       "
       "      "},
      {"TSLEN 60", "0 8 0 60.0", "", "3 12", "", 0,
       "     TSLEN   - Length of time series to be generated..:      60.0                          "
       "      "},
      {"TSLEN -5", "0 8 0 -5.0", "", "3 12", "", -1,
       "     TSLEN   - Length of time series to be generated..:      -5.0  ** ERROR INPUT **       "
       "      "},
      {"NPCS 0", "0 0", "", "3 12", "", -1, "NPCS    - Number of points around cross section .:"},
      {"NPCS 16", "0 16", "", "3 12", "", 0, ""},
      {"NPCS 17", "0 17", "", "3 12", "", -1, ""},
      {"TSIOPR 1 without a file name", "0 8 0 0 0 31415 1", "", "3 12", "", -1,
       "CHTSPRN - Curvature time setries file ...........:"},
      {"TSIOPR 1 with an absolute file name", "0 8 0 0 0 31415 1 /tmp/curv.ts", "", "3 12", "", 0,
       "     CHTSPRN - Curvature time setries file ...........: /tmp/curv.ts          "},
      {"TSIOPR -1", "0 8 0 0 0 31415 -1", "", "3 12", "", 0, ""},
      {"RFACT 1.0E6", "", "1 0 0.0 1.0E6", "3 12", "", 0,
       "     RFACT   - Stress unit factor ....................:  1.0000E+06                        "
       "        "},
      {"two S-N parts", "", "2 1 1.0E7", "3 12.1 5 15.6", "", 0,
       "     RNCI    - Constant, part  2 :  1.5600E+01"},
      {"IEND 3 on the first of two sections", "2", "", "3 12", "1 1 5 3\n1 2 7 1\n", -1,
       "    1      1      5      3     1.000     1.000     1.000  ** ERROR INPUT **"},
      {"NSECT -1", "-1", "", "3 12", "", -1, "NSECT   - Number of sections for fatigue cal. ...:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VIV_GROUP_TABLE t = fresh_viv_table();
    // An empty string becomes a blank card, so the order of cards holds in each case; the second
    // card is always blank. The section text brings its own line ends, so that without sections
    // END follows the S-N card directly.
    const VivRead r = viv_read(t, RFATSP,
                               "VIVR FATI DAMA\n" + c.card1 + "\n\n" + c.card3 + "\n" + c.card4 +
                                   "\n" + c.sections + "END\n");
    EXPECT_EQ(r.ierr, c.ierr);
    // Even after an error the reader has taken all cards of its group, so what follows can still
    // be read.
    EXPECT_EQ(r.next, "END ");
    EXPECT_TRUE(t.fatigue.given);
    if (!c.line.empty()) {
      // In a whole echo line, characters 5 to 12 hold the parameter name; on a failure the line
      // printed for that parameter is shown.
      EXPECT_TRUE(viv_printed(r.lines, c.line)) << viv_line(r.lines, c.line.substr(5, 8));
    }
  }
  // Only the row with IEND 3 carries the error remark; a negative section
  // count reads no section cards and echoes no table.
  VIV_GROUP_TABLE t = fresh_viv_table();
  const VivRead two = viv_read(t, RFATSP, "VIVR FATI DAMA\n2\n\n\n3 12\n1 1 5 3\n1 2 7 1\nEND\n");
  EXPECT_EQ(viv_count(two.lines, "** ERROR INPUT **"), 1);
  // The sections are stored by column, not by card: cards 1 1 5 3 and 1 2 7 1 become 1,1 then 1,2
  // then 5,7 then 3,1. The refused row is stored as well.
  EXPECT_EQ(t.fatigue.sections, (std::vector<std::int32_t>{1, 1, 1, 2, 5, 7, 3, 1}));
  // The same table is read into again, so the last check also shows that the sections of the
  // earlier read are dropped.
  const VivRead none = viv_read(t, RFATSP, "VIVR FATI DAMA\n-1\n\n\n3 12\nEND\n");
  EXPECT_FALSE(viv_printed(none.lines, " ILIN   ISEG"));
  EXPECT_TRUE(t.fatigue.sections.empty());
}

}  // namespace
}  // namespace tendra::test::fatigue_group_test
