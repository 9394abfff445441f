// The readers of the property groups and the zero of a lift table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "viv_module/input/group_readers.h"
#include "viv_module/tests/viv_reader_fixture.h"

namespace tendra::test::property_groups_test {
namespace {

// One run of a group reader on `cards`. `ierr` and `stored` are checked separately because an
// error does not always discard the group: in the cases below -1, for a bad zone range or a
// repeated number, still leaves the group marked as given, while the codes from -3 to -8 leave it
// unmarked.
struct GroupCase {
  std::string what, cards;
  int ierr;
  bool stored;
  std::vector<std::string> texts;  // printed somewhere
};

void expect_group(const VivReader& reader, const GroupCase& c) {
  // The checks below fail at the same lines for every case, so the trace is what names the case.
  SCOPED_TRACE(c.what);
  VIV_GROUP_TABLE t = fresh_viv_table();
  const VivRead r = viv_read(t, reader, c.cards);
  EXPECT_EQ(r.ierr, c.ierr);
  bool any = false;
  // Looks at the flags of all group codes from zone to lift, so one helper serves the five
  // readers. The table is fresh for each case, and a flag found set therefore comes from this
  // read.
  for (int g = kVivExcitationZone; g <= kVivLift; ++g) any = any || viv_group(t, g).given;
  EXPECT_EQ(any, c.stored);
  for (const std::string& s : c.texts) EXPECT_TRUE(viv_printed(r.lines, s)) << s;
}

TEST(ExcitationZones, RangesDefaultsAndRowErrors) {
  // A row with only a number and a name takes the default range 0.125 to 0.2. A given range must
  // have some width: 0.3 to 0.3 is an error.
  const GroupCase cases[] = {
      {"number and text only",
       "PROP EXCI ZONE\n1\n1 zoneA\nEND\n",
       0,
       true,
       {"            1   zoneA        0.1250      0.2000"}},
      {"minimum equal to maximum",
       "PROP EXCI ZONE\n1\n1 flat 0.3 0.3\nEND\n",
       -1,
       true,
       {"** ERROR INPUT **"}},
      {"two properties numbered 1",
       "PROP EXCI ZONE\n2\n1 a\n1 b\nEND\n",
       -1,
       true,
       {"given for at least one set of excitation zone properties."}},
      {"no properties",
       "PROP EXCI ZONE\n0\nEND\n",
       -3,
       false,
       {"Illegal number of properties :        0"}},
  };
  for (const GroupCase& c : cases) expect_group(RPREXZ, c);
  VIV_GROUP_TABLE t = fresh_viv_table();
  viv_read(t, RPREXZ, "PROP EXCI ZONE\n2\n1 zoneA\n2 zoneB 0.1 0.25\nEND\n");
  EXPECT_FLOAT_EQ(t.excitation_zones.fhat_min[0], 0.125F);
  EXPECT_FLOAT_EQ(t.excitation_zones.fhat_max[1], 0.25F);
  // Names are stored padded with blanks to eight characters.
  EXPECT_EQ(t.excitation_zones.texts[1], "zoneB   ");
}

TEST(AddedMassCurves, PointCountsValuesAndOrder) {
  // A curve needs at least two points, and f_hat may repeat but not fall: 0.2, 0.2, 0.3 is
  // accepted, 0.2, 0.4, 0.3 gives -7. The message names the point before the fall, here no. 2 with
  // 0.4. An f_hat of 0 is allowed, as the curves numbered 3 show: they fail with -1 for their
  // shared number, not with -6.
  const GroupCase cases[] = {
      {"one point",
       "PROP ADDE MASS\n1\n1 am 1\n0.2 1.0\nEND\n",
       -5,
       false,
       {"Illegal number of points in added mass curves :        1"}},
      {"f_hat 0.2, 0.4, 0.3",
       "PROP ADDE MASS\n1\n1 am 3\n0.2 1\n0.4 1\n0.3 1\nEND\n",
       -7,
       false,
       {"     Frequency no.    2 in added mass curve no.    1"}},
      {"equal f_hat values",
       "PROP ADDE MASS\n1\n1 am 3\n0.2 1\n0.2 1.2\n0.3 1\nEND\n",
       0,
       true,
       {"Non. dim.    Added mass"}},
      {"a negative f_hat",
       "PROP ADDE MASS\n1\n1 am 2\n-0.1 1\n0.3 1\nEND\n",
       -6,
       false,
       {"Illegal value for f_hat :"}},
      {"two curves numbered 3",
       "PROP ADDE MASS\n2\n3 a 2\n0 1\n1 1\n3 b 2\n0 1\n1 1\nEND\n",
       -1,
       true,
       {"given for at least one set of added mass properties."}},
  };
  for (const GroupCase& c : cases) expect_group(RPRAMC, c);
}

TEST(DampingFactors, VenugopalFirstThenLiftCurveDamping) {
  // The first count is for Venugopal rows, the second for lift-curve rows, and the second may be
  // left out. Two zero counts together are an error.
  const GroupCase cases[] = {
      {"counts 0 and 0",
       "PROP DAMP FACT\n0 0\nEND\n",
       -3,
       false,
       {"Illegal number of properties :        0"}},
      {"counts 1 and 2",
       "PROP DAMP FACT\n1 2\n1 ven\n2 lft1 0.5\n3 lft2\nEND\n",
       0,
       true,
       {"Venugopal Damping", "Damping from lift curves"}},
      {"two properties numbered 1",
       "PROP DAMP FACT\n2\n1 a\n1 b\nEND\n",
       -1,
       true,
       {"given for at least one set of damping factor properties."}},
  };
  for (const GroupCase& c : cases) expect_group(RPRDPF, c);
  VIV_GROUP_TABLE t = fresh_viv_table();
  viv_read(t, RPRDPF, "PROP DAMP FACT\n1 2\n1 ven\n2 lft1 0.5\n3 lft2\nEND\n");
  // The kind follows from a row's position and the counts 1 and 2, not from its name: row 1 is
  // VEN, rows 2 and 3 are LFT.
  EXPECT_EQ(t.damping.kinds, (std::vector<std::string>{"VEN", "LFT", "LFT"}));
  EXPECT_FLOAT_EQ(t.damping.still_water[1], 0.5F);
  // Row 3 gives no factors, so its high-velocity factor is the default 1.0.
  EXPECT_FLOAT_EQ(t.damping.high_velocity[2], 1.0F);
}

TEST(StrouhalCurves, KindsByNumberOfPoints) {
  // The point count selects the kind: -1 the default curve, 0 a constant and 2 a user curve with
  // one card per point. Reynolds numbers must not be negative or fall; for 1000, 100 the message
  // names point 1, the one before the fall.
  const GroupCase cases[] = {
      {"default curve",
       "PROP STRO SPEC\n1\n1 dflt -1\nEND\n",
       0,
       true,
       {"Default curve.", "Dummy input", "     1.0000E+07             0.240"}},
      {"constant", "PROP STRO SPEC\n1\n1 const 0 0.21\nEND\n", 0, true, {"Constant St."}},
      {"user curve",
       "PROP STRO SPEC\n1\n1 user 2\n1000 0.2\n1.0E5 0.21\nEND\n",
       0,
       true,
       {"User def. curve."}},
      {"two specifications numbered 1",
       "PROP STRO SPEC\n2\n1 a\n1 b\nEND\n",
       -1,
       true,
       {"given for at least one set of Strouhal number properties."}},
      {"a negative Reynolds number",
       "PROP STRO SPEC\n1\n1 user 2\n-10 0.2\n100 0.2\nEND\n",
       -6,
       false,
       {"Illegal value for a Reynolds number :"}},
      {"decreasing Reynolds numbers",
       "PROP STRO SPEC\n1\n1 user 2\n1000 0.2\n100 0.2\nEND\n",
       -7,
       false,
       {"     Reynolds number no.    1 in Strouhal specification no.    1"}},
      {"none",
       "PROP STRO SPEC\n0\nEND\n",
       -3,
       false,
       {"Illegal number of Strouhal number specifications :        0"}},
  };
  for (const GroupCase& c : cases) expect_group(RPRSTR, c);
  VIV_GROUP_TABLE t = fresh_viv_table();
  const VivRead r = viv_read(t, RPRSTR, "PROP STRO SPEC\n2\n1 dflt -1\n2 const 0\nEND\n");
  // The card after the group is handed back unread by the group, which shows that the reader took
  // exactly its own cards.
  EXPECT_EQ(r.next, "END ");
  EXPECT_EQ(viv_count(r.lines, "Dummy input"), 1);
  // The constant specification gives no value on its card and gets 0.19.
  EXPECT_FLOAT_EQ(t.strouhal.constant[1], 0.19F);
  EXPECT_EQ(t.strouhal.points, (std::vector<std::int32_t>{-1, 0}));
}

// A lift group with the table-format curve `table` (its f_hat cards) after
// two default-format curves.
std::string lift_cards(const std::string& table) {
  // The counts 2 1 announce two default-format curves and one table-format curve, so `table` must
  // hold exactly one curve and end in a newline. Numbers 1 and 2 are taken, which is why the
  // tables passed in are numbered 3.
  return "PROP LIFT COEF\n2 1\n"
         "1 dfa 2\n0.10 0.8 0.3 0.6 0.3\n0.20 0.9 0.35 0.7 0.4\n"
         "2 dfb 2\n0.12 0.8 0.3 0.6 0.3\n0.30 0.9 0.35 0.7 0.4\n" +
         table + "END\n";
}

TEST(LiftCoefficients, TablesTheirZerosAndOrderRules) {
  // Two f_hat values, 0.1 with four pairs of A/D and CL and 0.2 with three. In the first table CL
  // goes from 0.1 at 0.3 to -0.1 at 0.5, so its zero is halfway, at 0.4.
  const std::string good =
      "3 tab 2\n0.1 4\n0.1 0.2\n0.3 0.1\n0.5 -0.1\n0.7 -0.3\n0.2 3\n0.5 0.3\n0.3 0.1\n0.1 -0.1\n";
  // Each count is checked by itself: -1 and 2 add up to 1 and are still refused. Within a table
  // A/D may rise or fall but not turn, so 0.1, 0.3, 0.2 gives -4; its CL values cross zero once,
  // which keeps the -8 of the double crossing out of that case. The tables in the FHTYP2 case are
  // valid one by one, so its -4 comes from their order.
  const GroupCase cases[] = {
      {"counts 0 and 0",
       "PROP LIFT COEF\n0 0\nEND\n",
       -3,
       false,
       {"Illegal number of lift coefficient curves :        0       0"}},
      {"a negative count",
       "PROP LIFT COEF\n-1 2\nEND\n",
       -3,
       false,
       {"Illegal number of default format lift coefficient curves :"}},
      {"the zero interpolated and the table named curve no. 3",
       lift_cards(good),
       0,
       true,
       {"     Lift coefficient table no. ... :       3", "A/D ratio when Cl=0 :    0.4000"}},
      {"two crossings",
       lift_cards("3 tab 2\n0.1 3\n0.1 0.3\n0.3 -0.1\n0.5 0.2\n0.2 2\n0 1\n1 -1\n"),
       -8,
       false,
       {"The lift coefficient CL is zero multiple times"}},
      {"A/D 0.1, 0.3, 0.2",
       lift_cards("3 tab 2\n0.1 3\n0.1 0.3\n0.3 -0.1\n0.2 -0.2\n0.2 2\n0 1\n1 -1\n"),
       -4,
       false,
       {"Amplitude to diameter ratio must be given in",
        " Please check lift coefficient curve no.    3"}},
      {"FHTYP2 0.1, 0.3, 0.2",
       lift_cards("3 tab 3\n0.1 2\n0 1\n1 -1\n0.3 2\n0 1\n1 -1\n0.2 2\n0 1\n1 -1\n"),
       -4,
       false,
       {"Non-dimensional frequency must be given in"}},
      {"a table of one point",
       lift_cards("3 tab 2\n0.1 1\n0 1\n"),
       -6,
       false,
       {"Illegal value for NPOINT :"}},
      {"default-format f_hat 0.10, 0.20, 0.15",
       "PROP LIFT COEF\n1 0\n1 d 3\n0.10 1 1 1 1\n0.20 1 1 1 1\n0.15 1 1 1 1\nEND\n",
       -7,
       false,
       {"     Frequency no.    2 in lift coefficient curve no.    1"}},
      {"default-format f_hat 0.10, 0.15, 0.15, 0.20",
       "PROP LIFT COEF\n1 0\n1 d 4\n0.10 1 1 1 1\n0.15 1 1 1 1\n0.15 1 1 1 1\n0.20 1 1 1 1\nEND\n",
       0,
       true,
       {"Lift coefficient curve no. ... :"}},
      {"two curves numbered 1",
       "PROP LIFT COEF\n2 0\n1 a 2\n0.1 1 1 1 1\n0.2 1 1 1 1\n1 b 2\n0.1 1 1 1 1\n0.2 1 1 1 "
       "1\nEND\n",
       -1,
       true,
       {"given for at least one set of lift coefficient properties."}},
  };
  for (const GroupCase& c : cases) expect_group(RPRLCC, c);
  VIV_GROUP_TABLE t = fresh_viv_table();
  const VivRead r = viv_read(t, RPRLCC, lift_cards(good));
  EXPECT_EQ(r.next, "END ");
  ASSERT_EQ(t.lift.table_curves.size(), 1U);
  EXPECT_FLOAT_EQ(t.lift.table_curves[0].tables[0].ad_zero, 0.4F);
  // Decreasing A/D ratios are accepted: 0.5, 0.3, 0.1 with the zero between
  // 0.3 and 0.1.
  EXPECT_FLOAT_EQ(t.lift.table_curves[0].tables[1].ad_zero, 0.2F);
  // Both formats share one id list, default-format curves first, while table_curves holds the
  // table-format curve alone: ids[2] belongs to table_curves[0].
  EXPECT_EQ(t.lift.ids, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST(LiftCoefficientZero, CrossingsTouchesAndSigns) {
  struct Case {
    std::string what;
    std::vector<float> ad, cl;
    float zero;
    int ierr;
  };
  // A zero counts when CL changes sign, also through a point at exactly 0, or when it ends at 0
  // coming from below. Touching 0 and going back to the same side does not count, and without a
  // counted zero the result is 0.0 with ierr 0. The last case would interpolate to -0.3, halfway
  // between -0.4 and -0.2, but a negative ratio is returned as 0.0. Two crossings give -2.
  const Case cases[] = {
      {"one crossing, interpolated", {0.1F, 0.3F, 0.5F, 0.7F}, {0.2F, 0.1F, -0.1F, -0.3F}, 0.4F, 0},
      {"never negative", {0.1F, 0.3F, 0.5F}, {0.3F, 0.0F, 0.2F}, 0.0F, 0},
      {"touches 0 from above and returns", {0.1F, 0.3F, 0.5F}, {0.2F, 0.0F, 0.3F}, 0.0F, 0},
      {"touches 0 from below and returns", {0.1F, 0.3F, 0.5F}, {-0.2F, 0.0F, -0.3F}, 0.0F, 0},
      {"stays at 0 from below and returns",
       {0.1F, 0.3F, 0.5F, 0.7F},
       {-0.2F, 0.0F, 0.0F, -0.3F},
       0.0F,
       0},
      {"reaches 0 and becomes negative", {0.1F, 0.3F, 0.5F}, {0.2F, 0.0F, -0.3F}, 0.3F, 0},
      {"rises from below to 0 at the end", {0.1F, 0.3F}, {-0.2F, 0.0F}, 0.3F, 0},
      {"crosses twice", {0.1F, 0.3F, 0.5F}, {0.3F, -0.1F, 0.2F}, 0.0F, -2},
      {"a crossing at a negative ratio", {-0.4F, -0.2F}, {0.2F, -0.2F}, 0.0F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCapture out(kVivPrint);
    // No case expects -1 or 5, so GETACL0 has to write both results to pass, also when it finds no
    // zero.
    float zero = -1.0F;
    int ierr = 5;
    // The call takes CL before A/D, the reverse of the order in Case. Both are float vectors, so a
    // swap would still compile.
    GETACL0(zero, c.cl, c.ad, static_cast<int>(c.cl.size()), kVivPrint, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_NEAR(zero, c.zero, 1e-6F);
    EXPECT_EQ(viv_printed(out.lines(), "The lift coefficient CL is zero multiple times"),
              c.ierr != 0);
  }
}

}  // namespace
}  // namespace tendra::test::property_groups_test
