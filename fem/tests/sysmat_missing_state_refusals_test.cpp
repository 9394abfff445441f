// SYSMAT refuses what its caller did not hand it rather than reading
// around it: a kept submergence (word 19 <= 0 with word 20 nonzero) without
// the element's own last state, which would classify the element anew from
// its reference positions, and a beam's end eccentricities (word 8 = 1)
// that no input gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/unit_capture.h"
#include "fem/system_matrices.h"
#include "fem/tests/sysmat_element.h"

namespace tendra::sysmat_missing_state_refusals_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kOut = 64;

// A vertical element 3 of kind `kind` (1 bar, 2 beam) across the mean
// level, consistent loads, its gravity and buoyancy vector asked for,
// without end eccentricities.
test::SysmatElement vertical_element(int kind) {
  test::SysmatElement e;
  e.ident = {3, kind, 0, 0, 1};
  e.ipair = {1, 1, 1, 1, 1, 1};
  e.elrec[0] = 2.0;
  e.x1 = {0, 0, -1};
  e.x2 = {0, 0, 1};
  e.ifoctl[kFoLcons - 1] = 1;
  e.ifoctl[kFoGravityLoad - 1] = 1;
  // Element axis along global z.
  e.set_transform({0, 0, 1, 1, 0, 0, 0, 1, 0});
  e.hyd[22] = 3.0f;  // buoyancy per length
  e.eccentricities = false;
  return e;
}

Lines error_block(int label, int ierr) {
  return {"", "   *** ERROR RETURN FROM ROUTINE - SYSMAT - ***",
          "   *** AT OR NEAR LABEL" + fmt_i(label, 5) + ", IERR =" + fmt_i(ierr, 5) + "   ***", ""};
}

TEST(SysmatMissingState, AKeptSubmergenceWithoutTheElementsStateIsRefused) {
  // Rows: word 19, word 20, state bound; whether the formation goes on.
  struct Case {
    int w19, w20;
    bool bound, formed;
  };
  for (const Case c : {Case{0, 1, false, false}, Case{-1, 2, false, false},
                       Case{0, 1, true, true}, Case{1, 1, false, true}, Case{0, 0, false, true}}) {
    SCOPED_TRACE(std::to_string(c.w19) + " " + std::to_string(c.w20));
    test::SysmatElement e = vertical_element(1);
    e.ifoctl[kFoSubmergenceMode - 1] = c.w19;
    e.ifoctl[kFoSubmergenceSource - 1] = c.w20;
    e.bind_own = c.bound;
    UnitCapture out(kOut);
    const int ierr = e.run(kOut);
    if (c.formed) {
      EXPECT_EQ(ierr, 0);
      // Half of the element under the mean level: half its buoyancy.
      EXPECT_NEAR(e.v3[2] + e.v3[5], 3.0, 1e-6);
      continue;
    }
    EXPECT_EQ(ierr, -1);
    Lines want{" *** SYSMAT: the last submergence of element       3 is not kept (word 19 =" +
               fmt_i(c.w19, 4) + ")"};
    for (const std::string& l : error_block(1000, -1)) want.push_back(l);
    EXPECT_EQ(out.lines(), want);
    EXPECT_EQ(e.v3[2] + e.v3[5], 0.0);
  }
}

TEST(SysmatMissingState, ABeamAskedForEccentricitiesItWasNotGivenIsRefused) {
  for (const bool given : {false, true}) {
    SCOPED_TRACE(given);
    test::SysmatElement e = vertical_element(2);
    e.ifoctl[kFoEccentricity - 1] = 1;
    e.ifoctl[kFoAnalysisMode - 1] = 3;
    e.ifoctl[kFoMass - 1] = 1;
    e.eccentricities = given;
    UnitCapture out(kOut);
    const int ierr = e.run(kOut);
    if (given) {
      EXPECT_EQ(ierr, 0);
      continue;
    }
    EXPECT_EQ(ierr, -1);
    Lines want = error_block(1000, -1);
    want.push_back("");
    want.push_back("END ECCENTRICITIES OF BEAM ELEMENT       3 NOT GIVEN (WORD 8 = 1)");
    EXPECT_EQ(out.lines(), want);
  }
  // A bar has no eccentricities to ask for.
  test::SysmatElement bar = vertical_element(1);
  bar.ifoctl[kFoEccentricity - 1] = 1;
  EXPECT_EQ(bar.run(0), 0);
}

}  // namespace
}  // namespace tendra::sysmat_missing_state_refusals_test
