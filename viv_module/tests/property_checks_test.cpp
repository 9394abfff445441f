// The section property checks after END and the excitation range of a
// segment.
#include "viv_module/input/property_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/unit_capture.h"
#include "viv_module/tests/viv_input_run.h"

namespace tendra::test::property_checks_test {
namespace {

// An input of one segment with property numbers `row` (five numbers) and
// the property groups `groups`.
std::string one_segment(int response_type, const std::string& row, const std::string& groups) {
  // The five numbers of `row` pick, in order, the zone, added mass, lift, damping and Strouhal
  // property; 0 asks for the default. The row "1 0 0 0 0" becomes the card "1 1 0 0 0 0": segment
  // 1 with zone property 1. `groups` must be empty or end in a newline, because END is appended
  // straight after it.
  return viv_control(response_type) + "SECT PROP SPEC\n1\n1 " + row + "\n" + groups + "END\n";
}

// The property is numbered 1, so a segment row has to begin with 1 to use it.
std::string zone(const std::string& lo, const std::string& hi) {
  return "PROP EXCI ZONE\n1\n1 zone " + lo + " " + hi + "\n";
}

TEST(PropertyChecks, ExcitationZoneAgainstTheLiftRange) {
  const std::string gopal = " ** Warning from CHKPRP **";
  const std::string beyond = "The excitation zone for a segment may not be extended ";
  struct Case {
    std::string what, text;
    int ierr;
    std::string printed;
  };
  // The zone is judged against the f_hat range of the lift curve, with a small tolerance at the
  // lower end. The default curve starts at 0.12: 0.11995 is 0.00005 below and passes, 0.1198 is
  // 0.0002 below and gives -3. At the upper end 0.25 passes with a warning and 0.35 is refused,
  // yet 0.45 is accepted once a user curve reaches 0.5.
  const Case cases[] = {
      {"all defaults, cross flow", one_segment(1, "0 0 0 0 0", ""), 0,
       "  Excitation zone      0      default      0.125000 -   0.200000 (Gopalkrishnans range)"},
      {"all defaults, in-line", one_segment(2, "0 0 0 0 0", ""), 0,
       "  Excitation zone      0      default      0.200000 -   0.900000 (Dezevev range)"},
      {"0.12 to 0.25", one_segment(1, "1 0 0 0 0", zone("0.12", "0.25")), 0, gopal},
      {"0.12 to 0.35", one_segment(1, "1 0 0 0 0", zone("0.12", "0.35")), -3, beyond},
      {"0.10 to 0.25", one_segment(1, "1 0 0 0 0", zone("0.10", "0.25")), -3, beyond},
      {"starting at the lift curve's first f_hat", one_segment(1, "1 0 0 0 0", zone("0.12", "0.2")),
       0, "beyond Gopalkrishnans values"},
      {"0.00005 below it", one_segment(1, "1 0 0 0 0", zone("0.11995", "0.2")), 0,
       "Specified      f_hat range:  0.119950 -   0.200000"},
      {"0.0002 below it", one_segment(1, "1 0 0 0 0", zone("0.1198", "0.2")), -3,
       "     Specified  f_hat range ...... :  0.119800 -   0.200000"},
      {"a user lift curve's range",
       one_segment(
           1, "1 0 1 0 0",
           zone("0.15", "0.45") + "PROP LIFT COEF\n1 0\n1 lc 2\n0.1 1 1 1 1\n0.5 1 1 1 1\n"),
       0, "  Lift coefficient     1      lc           0.100000 -   0.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VivInputRun r = viv_input_run(c.text);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_TRUE(viv_printed(r.lines, c.printed)) << c.printed;
  }
}

TEST(PropertyChecks, PropertyNumbersAndInLineRules) {
  // Both curves carry the number 4, so a segment that asks for 4 has no unique curve.
  const std::string two_curves = "PROP ADDE MASS\n2\n4 a 2\n0 1\n1 1\n4 b 2\n0 1\n1 1\n";
  struct Case {
    std::string what, text;
    std::string printed;
  };
  // The in-line zone case gives 0.2 to 0.9, the same limits as the default in-line range, and is
  // still refused: what counts is that the segment names a zone property, not its values.
  const Case cases[] = {
      {"a property number not given", one_segment(1, "0 0 0 0 2", "PROP STRO SPEC\n1\n1 st 0\n"),
       "is specified for Strouhal number definition for segment no.     1"},
      {"two added-mass curves with one number", one_segment(1, "0 4 0 0 0", two_curves),
       "is specified for added mass for segment no.     1"},
      {"lift damping without a lift curve",
       one_segment(1, "0 0 0 1 0", "PROP DAMP FACT\n0 1\n1 lft\n"),
       "     Damping from lift curves defined on segment. . :     1"},
      {"an in-line segment with an excitation zone",
       one_segment(2, "1 0 0 0 0", zone("0.2", "0.9")),
       "Default range must be used for in-line VIV"},
      {"an in-line segment with a lift curve",
       one_segment(2, "0 0 1 0 0", "PROP LIFT COEF\n1 0\n1 lc 2\n0.2 1 1 1 1\n0.9 1 1 1 1\n"),
       "Default curve must be used for in-line VIV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VivInputRun r = viv_input_run(c.text);
    EXPECT_EQ(r.ierr, -3);
    EXPECT_TRUE(viv_printed(r.lines, c.printed)) << c.printed;
    // An error has to keep the summary from reaching its closing line.
    EXPECT_FALSE(viv_printed(r.lines, "End of cross section properties summary"));
  }
  // A property number that no group gives is a missing mandatory group.
  const VivInputRun missing = viv_input_run(one_segment(1, "0 4 0 0 0", ""));
  EXPECT_EQ(missing.ierr, -3);
  EXPECT_TRUE(
      viv_printed(missing.lines, "     Mandatory data group :  PROP ADDE MASS is not given."));
}

TEST(ExcitationRange, ByResponseTypeSegmentAndSelector) {
  // Segment 1 has property number 0 and so the default zone; segment 2 points at property 7. No
  // segment uses property 8 until the ids are edited below.
  VivInputRun r = viv_input_run(viv_control(1) +
                                "SECT PROP SPEC\n2\n1 0\n2 7\n"
                                "PROP EXCI ZONE\n2\n7 first 0.13 0.2\n8 other 0.14 0.19\nEND\n");
  ASSERT_EQ(r.ierr, 0);
  VIV_GROUP_TABLE& t = r.table;
  struct Case {
    int response_type, segment;
    std::string selector;
    float want;
  };
  // Response type 2 gives 0.2 and 0.9 even for segment 2, whose own zone is 0.13 to 0.2. MAXIMUM
  // works like MAX, while MID and response type 3 leave the limit untouched without an error.
  const Case cases[] = {
      {1, 1, "MIN", 0.125F}, {1, 1, "MAX", 0.2F}, {1, 2, "MIN", 0.13F}, {1, 2, "MAXIMUM", 0.2F},
      {2, 2, "MIN", 0.2F},   {2, 2, "MAX", 0.9F}, {1, 2, "MID", -1.0F}, {3, 2, "MIN", -1.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.response_type) + " " + std::to_string(c.segment) + " " +
                 c.selector);
    t.control.response_type = c.response_type;
    float limit = -1.0F;
    // Starting at 9 shows that EXZLIM itself sets ierr to 0, also when it finds no limit.
    int ierr = 9;
    EXZLIM(limit, t, c.segment, c.selector, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(limit, c.want);
  }
  // The last of two properties with one number wins; a number that no
  // property has leaves the limit as it was.
  t.control.response_type = 1;
  t.excitation_zones.ids[1] = 7;
  float limit = -1.0F;
  int ierr = 0;
  EXZLIM(limit, t, 2, "MIN", ierr);
  EXPECT_FLOAT_EQ(limit, 0.14F);
  t.excitation_zones.ids = {5, 6};
  // The reset is needed because the call before left 0.14 here.
  limit = -1.0F;
  EXZLIM(limit, t, 2, "MAX", ierr);
  EXPECT_FLOAT_EQ(limit, -1.0F);
}

}  // namespace
}  // namespace tendra::test::property_checks_test
