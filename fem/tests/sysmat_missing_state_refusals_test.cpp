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

namespace tendra::sysmat_missing_state_refusals_test {
namespace {

using V = std::vector<double>;
using Lines = std::vector<std::string>;
constexpr int kOut = 64;

// A vertical element of kind `kind` (1 bar, 2 beam) across the mean level,
// consistent loads, its gravity and buoyancy vector asked for.
struct Element {
  std::vector<std::int32_t> ifoctl = std::vector<std::int32_t>(60, 0), ident{3, 1, 0, 0, 1},
                            icomp = std::vector<std::int32_t>(30, 0), ipair{1, 1, 1, 1, 1, 1};
  std::vector<float> envf{8.0f, 1000.0f, 0, 0, 0, 8.0f}, hyd = std::vector<float>(30, 0.0f);
  V env = V(8, 0.0), cordat = V(4, 0.0), elrec = V(12, 0.0), coef = V(10, 0.0), cpar = V(38, 0.0);
  V x1{0, 0, -1}, x2{0, 0, 1}, zero = V(6, 0.0), eye{1, 0, 0, 0, 1, 0, 0, 0, 1};
  V ek = V(144, 0.0), ef = V(12, 0.0), t = V(9, 0.0), xm = V(144, 0.0), fi = V(12, 0.0),
    ce = V(144, 0.0), cs = V(144, 0.0), fd = V(12, 0.0), v3 = V(12, 0.0), v2 = V(12, 0.0),
    emom = V(6, 0.0);
  ElementSubmergence own;
  bool bind_own = true, eccentricities = false;
  FormationContext ctx;

  explicit Element(int kind) {
    ident[1] = kind;
    icomp[12] = kCrs1;
    elrec[0] = 2.0;
    elrec[11] = 1.0;
    ifoctl[kFoCopyTransform - 1] = 1;
    ifoctl[kFoLcons - 1] = 1;
    ifoctl[kFoGravityLoad - 1] = 1;
    // Element axis along global z.
    const V T{0, 0, 1, 1, 0, 0, 0, 1, 0};
    std::copy(T.begin(), T.end(), elrec.begin() + 1);
    hyd[22] = 3.0f;  // buoyancy per length
  }
  int run(int unit) {
    SysmatInput in;
    in.IFOCTL = ifoctl, in.IDENT = ident, in.ICOMP = icomp, in.ENV = env, in.ENVF = envf;
    in.HYD = hyd, in.CORDAT = cordat, in.ELREC = elrec;
    in.X1 = x1, in.X2 = x2, in.V1 = zero, in.V2 = zero, in.A1 = zero, in.A2 = zero;
    in.VREL1 = in.VREL2 = in.AW1 = in.AW2 = std::span<const double>(zero).first(3);
    in.X1REF = x1, in.X2REF = x2;
    in.R1 = eye, in.R2 = eye;
    if (eccentricities) in.ECC1 = zero, in.ECC2 = zero;
    in.IPAIR = ipair, in.COEF = coef, in.CPAR = cpar;
    in.own = bind_own ? &own : nullptr;
    auto formed = [](int& ierr) { ierr = 0; };
    in.formulations = {formed, [](std::span<const double>, int& e) { e = 0; }, formed, formed,
                       formed, formed};
    const ElementOutputs out{ek, ef, t, xm, fi, ce, cs, fd, v3, v2};
    int ierr = 5;
    SYSMAT(in, ctx, out, emom, unit, ierr);
    return ierr;
  }
};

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
    Element e(1);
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
    Element e(2);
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
  Element bar(1);
  bar.ifoctl[kFoEccentricity - 1] = 1;
  EXPECT_EQ(bar.run(0), 0);
}

}  // namespace
}  // namespace tendra::sysmat_missing_state_refusals_test
