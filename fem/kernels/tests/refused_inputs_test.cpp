// Every refused input of the element kernels: the lines each writes, whole,
// and a negative status.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "fem/kernels/element_helpers.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/integration_constants.h"
#include "fem/kernels/plane_stress_plasticity.h"
#include "fem/kernels/tests/slave_model.h"
#include "fem/kernels/winch_helpers.h"

namespace tendra::refused_inputs_test {
namespace {

using Lines = std::vector<std::string>;
using V = std::vector<double>;
constexpr int kUnit = 52;

// The error-stack block of `name` at `label` with status -1.
Lines errrtn(const std::string& name, const std::string& label) {
  // Name and label are inserted as given, so callers supply the padding themselves, as in "UPROT "
  // and "   0".
  return {"", "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***",
          "   *** AT OR NEAR LABEL " + label + ", IERR =   -1   ***", ""};
}

Lines join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Only the four codes vary between cases. The result variables stay uninitialised because nothing
// reads them after a refusal; the status is all that is returned.
int crovar(int iea, int igt, int iej, int ipress) {
  const V table(20, 1.0);
  double n, m2, m3, t, ea, ei2, ei3, gt;
  int ierr = 0;
  CROVAR(0.1, 0.1, 0.1, 0.0, 0.1, table, iea, igt, iej, ipress, 0, n, m2, m3, t, ea, ei2, ei3, gt,
         1, 0, 0, kUnit, ierr);
  return ierr;
}

// The unit is a parameter so that the last test can pass the quiet one instead of kUnit.
int be_func(int type, int code, int unit = kUnit) {
  std::vector<V> a(10, V(16, 0.0));
  int ierr = 0;
  BE_FUNC(unit, type, code, 0.5, 1.0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
          0.0, ierr);
  return ierr;
}

// The stress starts at -7, a value that would reveal a routine clearing its output before it
// refuses; the history starts at zero and must still be zero.
int plane_stress(double E, double nu) {
  const V mat = {E, nu, 200.0, 0.0, 0.0, 0.0, 0.001, 200.0, 0.011, 300.0};
  V hist(kPlaneStressHistory, 0.0), strain = {1e-4, 0, 0}, stress(3, -7.0), tang(6, -7.0);
  double dp = 0, de0 = 0, nueff = 0;
  int ierr = 0;
  MA_EP2DSYT(1, 2, mat, strain, stress, tang, 1.0, 1.0, dp, de0, nueff, hist, 1.0, 1, 0.0, 0.0, 0.0,
             kUnit, ierr);
  // Nothing is written on refusal.
  EXPECT_EQ(stress, V(3, -7.0));
  EXPECT_EQ(hist, V(kPlaneStressHistory, 0.0));
  return ierr;
}

// ictl[16] = 5 is the 1-based position of gamma, so 1/beta, gamma and theta sit at rinp[3],
// rinp[4] and rinp[5]. Unlike the plane stress routine, CCOEFF does write when it refuses: the
// first 30 constants become zero and the last 8 keep their 3.
int ccoeff(int icase, float B, float theta, double dt) {
  std::vector<float> rinp(20, 0.0f);
  std::vector<std::int32_t> ictl(20, 0);
  ictl[16] = 5;
  rinp[3] = B;
  rinp[4] = 0.5f;
  rinp[5] = theta;
  V c(38, 3.0);
  int ierr = 0;
  CCOEFF(dt, rinp, ictl, c, icase, kUnit, ierr);
  EXPECT_EQ(V(c.begin(), c.begin() + 30), V(30, 0.0));
  EXPECT_EQ(V(c.begin() + 30, c.end()), V(8, 3.0));
  return ierr;
}

// Two nodes with ten status words each. madof gives each node six degrees of freedom, 1 to 6 and 7
// to 12, with 13 closing the list.
int ecc_winch() {
  std::vector<std::int32_t> nodrec(20, 0);
  nodrec[0] = 1;  // the master has boundary conditions
  const std::vector<std::int32_t> madof = {1, 7, 13}, meqn(12, 1), mpmceq = {1};
  V offset(6, 0.0), coef(4, 0.0);
  int ierr = 0;
  ECC_WINCH(1, 2, nodrec, madof, offset, V(6, 0.0), coef, mpmceq, meqn, 0, kUnit, ierr);
  return ierr;
}

// The matrix is stored by columns, so the zero row is spread over r[1], r[4] and r[7]. It must
// come back unchanged.
int ortnorm() {
  V r = {1, 0, 2, 2, 0, 4, 0, 0, 0};  // rows (1, 2, 0), (0, 0, 0), (2, 4, 0)
  const V r0 = r;
  int ierr = 0;
  ORTNORM(r, ierr, kUnit);
  EXPECT_EQ(r, r0);
  return ierr;
}

// The limit is 5 degrees: an increment of 0.1 rad is 5.73 degrees and is refused with either sign,
// while 0.01 rad is 0.57 degrees and passes, so that the singular skew axes are reached. In each
// case r must keep its old value.
int rotation(bool skew, double inc, const V& s = {1, 0, 0, 0, 1, 0, 0, 0, 1}) {
  V r = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const V r0 = r;
  const V rot = {0.0, inc, 0.0};
  int ierr = 0;
  if (skew) {
    UPROT_SKEW(rot, r, s, 5.0, 0, kUnit, ierr);
  } else {
    UPROT(rot, r, 5.0, 0, kUnit, ierr);
  }
  EXPECT_EQ(r, r0);
  return ierr;
}

// The 0.2 rad is 11.5 degrees and reappears as the second ROTINC value in the expected lines, so
// the slave takes over the master's rotation before UPROT refuses it.
int upslav() {
  test::SlaveModel m;
  m.dinc[4] = 0.2;  // master rotation above 5 degrees, passed on to the slave
  int ierr = 0;
  m.run(ierr, 5.0, 0, kUnit);
  return ierr;
}

TEST(RefusedInputs, EachWritesItsLinesAndReturnsANegativeStatus) {
  const Lines crovar_head = {"", "", ""};
  // Used for ORTNORM alone and for UPROT_SKEW, where these lines come before the caller's own
  // error block.
  const Lines ortnorm_lines = {"", "", "*** ERROR RETURN FROM ROUTINE ORTNORM ***",
                               "    Zero length of a base vector detected"};
  // One text covers both material values, so the four cases that use it differ only in their
  // input. A Poisson ratio of exactly 0.5 is already outside the range.
  const Lines plane = {" * ERROR FROM MA_EP2DSYT: *", " * YOUNGS MODULUS OR *",
                       " * POISSON RATIO OUT OF RANGE *"};
  struct Case {
    const char* what;
    std::function<int()> run;
    Lines lines;
  };
  // Where one kernel calls another, the inner routine's lines come first and each caller adds its
  // block below. The upslav case shows the whole chain: UPROT's block, the text naming node 2,
  // then UPSLAV's block.
  const std::vector<Case> cases = {
      {"CROVAR IEA 0", [] { return crovar(0, 1, 1, 0); },
       join(join(crovar_head, {"*** ERROR ***,IEA OUT OF RANGE, IEA =     0"}),
            errrtn("CROVAR", "1100"))},
      {"CROVAR IEJ 1 IPRESS 3", [] { return crovar(1, 1, 1, 3); },
       join(join(crovar_head,
                 {"*** ERROR ***,IEJ OR/AND IPRESS OUT OF RANGE,", "IEJ =     1 IPRESS =     3"}),
            errrtn("CROVAR", "1200"))},
      {"CROVAR IEJ -1", [] { return crovar(1, 1, -1, 0); },
       join(join(crovar_head,
                 {"*** ERROR ***,IEJ OR/AND IPRESS OUT OF RANGE,", "IEJ =    -1 IPRESS =     0"}),
            errrtn("CROVAR", "1200"))},
      {"CROVAR IGT -2", [] { return crovar(1, -2, 0, 0); },
       join(join(crovar_head, {"*** ERROR ***,IGT OUT OF RANGE, IGT =    -2"}),
            errrtn("CROVAR", "1300"))},
      {"BE_FUNC type 5", [] { return be_func(5, 31); }, {"* ERROR RETURN FROM BE_FUNC  *"}},
      {"BE_FUNC code 7", [] { return be_func(12, 7); }, {"* ERROR RETURN FROM BE_FUNC  *"}},
      {"BE_FUNC code 40", [] { return be_func(16, 40); }, {"* ERROR RETURN FROM BE_FUNC  *"}},
      {"MA_EP2DSYT nu 0.5", [] { return plane_stress(200e3, 0.5); }, plane},
      {"MA_EP2DSYT nu -0.1", [] { return plane_stress(200e3, -0.1); }, plane},
      {"MA_EP2DSYT E 0", [] { return plane_stress(0.0, 0.3); }, plane},
      {"MA_EP2DSYT E -1", [] { return plane_stress(-1.0, 0.3); }, plane},
      {"CCOEFF case 3", [] { return ccoeff(3, 4.0f, 1.0f, 0.1); }, errrtn("CCOEFF", "1000")},
      {"CCOEFF B 0", [] { return ccoeff(1, 0.0f, 1.0f, 0.1); }, errrtn("CCOEFF", "1000")},
      {"CCOEFF theta 0", [] { return ccoeff(2, 4.0f, 0.0f, 0.1); }, errrtn("CCOEFF", "1000")},
      {"CCOEFF dt 0", [] { return ccoeff(1, 4.0f, 1.0f, 0.0); }, errrtn("CCOEFF", "1000")},
      {"ECC_WINCH master not free", ecc_winch,
       join({"*** The master node is not free! ***",
             "This is a requirement for all winch nodes (slaves) ",
             "when the winch is attached to a QAVO body and ", "eccentricities are to be updated ",
             "", "PROGRAMMING ERROR !"},
            errrtn("ECC_WINCH", "7100"))},
      {"ORTNORM zero row", ortnorm, ortnorm_lines},
      {"UPROT over the limit", [] { return rotation(false, 0.1); }, errrtn("UPROT ", "7000")},
      {"UPROT_SKEW over the limit", [] { return rotation(true, -0.1); },
       errrtn("UPROT_SKEW", "7000")},
      {"UPROT_SKEW singular skew axes", [] { return rotation(true, 0.01, V(9, 0.0)); },
       join(ortnorm_lines, errrtn("UPROT_SKEW", "7001"))},
      {"UPSLAV slave rotation over the limit", upslav,
       join(join(errrtn("UPROT ", "7000"),
                 {"*** THE INCREMENTAL ROTATIONS FOR NODE NO.     2 ARE TOO LARGE.",
                  "THE LOAD STEP IS EITHER TOO BIG, OR THE ALGORITHM IS DIVERGING.", "",
                  "ROTINC(1:3) =     0.00000E+00    2.00000E-01    0.00000E+00"}),
            errrtn("UPSLAV", "   0"))},
  };
  for (const Case& c : cases) {
    UnitCapture out(kUnit);
    // Stops the test if the unit cannot be opened, since the comparison of lines would then say
    // nothing about the kernel.
    ASSERT_EQ(out.open_status(), 0);
    // The kernel has to run before the lines are read. Helpers also carry their own expectations
    // on untouched or cleared arrays, which are checked during this call.
    EXPECT_LT(c.run(), 0) << c.what;
    EXPECT_EQ(out.lines(), c.lines) << c.what;
  }
}

// A refusal on unit -321 still returns -1 but writes nothing. The capture watches kUnit, so a
// message sent there in spite of the quiet unit would show up.
TEST(RefusedInputs, ShapeFunctionsStaySilentOnTheQuietUnit) {
  UnitCapture out(kUnit);
  EXPECT_EQ(be_func(7, 31, -321), -1);
  EXPECT_TRUE(out.lines().empty());
}

}  // namespace
}  // namespace tendra::refused_inputs_test
