/*
 * Advances a linear dynamic analysis through time on one effective system matrix that the steps
 * reuse. INLTI1 prepares waves, current, integration constants and control words, and INLTI2 forms
 * the effective matrix in SYSTIF and passes it to MSOLVE. Within a step, LINRHS leaves the basic
 * right side in SCRTCH, LINDY1 adds the motion-dependent loads and solves, LINDY2 turns the result
 * into the starting state of the next step, and LINFOR recovers element forces from the
 * displacements. Data passes between them through numbered arrays in the work array and through
 * LinearStepState, so each routine relies on what the earlier ones left there. Failures travel
 * back as a nonzero IERR, with an entry on the error stack.
 */
#include "dynamic_module/drivers/linear_step_routines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "database/array_views.h"
#include "dynamic_module/drivers/water_kinematics_setup.h"
#include "environment/current/current_evaluation.h"
#include "environment/waves/regular_waves.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/integration_constants.h"
#include "fem/linear_step_loads.h"
#include "fem/material_memory.h"
#include "fem/system_formation.h"
#include "fem/update.h"
#include "linalg/block_transform.h"
#include "linalg/kernels.h"
#include "linalg/solver_dispatch.h"
#include "linalg/sparse_dispatch.h"

namespace tendra {

namespace {

// Words of the step control record (numbered from 1).
enum LinearStepWord : int {
  // LINDY1 writes this word itself, counting passes from 0, while the other words named here are
  // only read through their names in this code.
  kLsPass = 9,
  // INLTI2 tests this word after the formation: at -1 it keeps the element stiffnesses and returns
  // without calling the solver.
  kLsRunCode = 16,
  kLsGravity = 7,
  kLsSeparated = 15,
  kLsSurface = 19,
  kLsPosition = 20,
  kLsHydroModel = 21,
  kLsWaves = 24,
  kLsRampSteps = 25,
  // The sign carries a second meaning: the magnitude limits the load iterations, and a negative
  // value also asks for the convergence history.
  kLsMaxIterations = 26,
  kLsGlobalRayleigh = 36
};

// Input groups of the dynamic input read here.
constexpr int kLinearE1Group = 17, kLinearD1Group = 9;

template <class T>
T linstep_word(std::span<T> a, int k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Value `offset` (counted from 0) of group g in the integer input store
// (101); 0 when the group was not given.
int linstep_input_int(std::span<std::int32_t> IWA, int g, int offset) {
  // Array 103 holds the start of each group in the store, numbered from 1, with zero or less for a
  // group that is not given. A start of 40 and an offset of 4 read store[43], the 44th word.
  const ArrayViews v(IWA);
  const auto starts = v.ints(103), store = v.ints(101);
  if (starts.size() < static_cast<std::size_t>(g)) return 0;
  const int p = starts[static_cast<std::size_t>(g - 1)];
  return p > 0 ? store[static_cast<std::size_t>(p - 1 + offset)] : 0;
}

// A span of at least n values: the array itself, or `own` zeros.
std::span<double> linstep_at_least(std::span<double> a, std::size_t n, std::vector<double>& own) {
  // The result may point into `own`, so the caller must keep that vector alive and unresized for
  // as long as the span is used.
  if (a.size() >= n) return a;
  own.assign(std::max<std::size_t>(n, 1), 0.0);
  return own;
}

// ---------------------------------------------------------------------------
// INLTI1

bool linstep_regular_wave(std::span<const float> RKEY, std::span<const float> CONST,
                          std::span<std::int32_t> IPAREG, std::span<float> RPAREG, int& NSTEP,
                          int unit, int& IERR) {
  // The f1view wrappers count from 1, so ip(4) is IPAREG[3], whereas the subspans passed to STOKE5
  // count from 0.
  const f1view<std::int32_t> ip(IPAREG);
  const f1view<float> rp(RPAREG);
  const f1view<const float> c(CONST);
  const int irwcn = ip(4), imotd = ip(5);
  const float T = rp(1), omega = rp(2), beta = rp(4);
  const float depth = RKEY[4];
  // Keeps a negative status and turns zero or a positive one into -1, so the caller sees a
  // negative IERR after every failure in this routine.
  const auto fail = [&](int status) {
    IERR = status < 0 ? status : -1;
    ERRRTN("INLTI1", 7010, unit, IERR);
    return false;
  };
  if (ip(6) == 2) {
    int ideep = ip(9), status = 0;
    // The five result blocks land in rp(6) to rp(30), five values each. The fifth block is
    // therefore rp(26) to rp(30), from which rp(5) is taken below.
    STOKE5(depth, T, rp(3), 0.5F * c(6), c(5), c(6), RPAREG.subspan(5, 5), RPAREG.subspan(10, 5),
           RPAREG.subspan(15, 5), RPAREG.subspan(20, 5), RPAREG.subspan(25, 5), ideep, unit,
           status);
    // STOKE5 works on a local copy of this flag, so it has to be stored back even when the call
    // reports a failure.
    ip(9) = ideep;
    if (status != 0) return fail(status);
    rp(5) = rp(26) / rp(30);
  } else if (ip(6) == 1) {
    rp(5) = WAVNUM(c(6), omega, c(5), depth, unit);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(rp(5) > 0.0F)) return fail(-1);
  }
  // The direction is stored once as cosine and sine, in rp(31) and rp(32), next to the wave
  // coefficients.
  rp(31) = std::cos(beta);
  rp(32) = std::sin(beta);
  // This replaces rp(2) only after WAVNUM has used the value read at the top, so the order of the
  // two steps affects rp(5). The sign of ip(5) is dropped at the same time, so -2 becomes 2.
  if (std::abs(imotd) == 2 && irwcn == 0) {
    rp(2) = 2.0F * c(6) / T;
    ip(5) = std::abs(imotd);
  }
  NSTEP = ip(3);
  return true;
}

// ---------------------------------------------------------------------------
// INLTI2

// The arrays of the formation, looked up in the work array.
struct LinearFormationArrays {
  // The members are views and own nothing: writing to DCOEFF, PDLSTF or SYSTIF through this struct
  // changes the arrays in the work array, which is how the later routines see the results.
  std::span<std::int32_t> MNPC, MPMNPC, MADOF, MCEQ, MPMCEQ, MEQN, MSOL, IASEDA, IPSTFD, IASNC;
  std::span<std::int32_t> INOCOM, ICONB, ICONF2, IASKEW, ISTHOR, ISPRIN, GRIDDEP, GRIDHEAD;
  std::span<std::int32_t> HYDINDEX, MRLI, MRLE;
  std::span<float> RASEDA, RKEY, DREF, GRIDFRAME, MRLR, RNOCOM;
  std::span<double> COEFF, DCOEFF, SYSTIF, SYLINC, PDLSTF, VDISST, EMT, ECT, EKT, DISTOT, COOREF;
  std::span<double> COORD, DISLAS, RAELDA, CRSDAT, STDACO, FLXROT, AXFCAT, AXFITE, TRAMAT, DELRES;
  std::span<double> CONTACT, TSKEW, RSPRIN, DRAG, RQAVO, SPARSE, HYDCOEF;
  std::span<std::int32_t> IBCOEL;
};

// The numbers are the array numbers of the work array and must agree with those in
// linstep_step_arrays for arrays both use, such as 43 for SYSTIF and 113 for ECT.
LinearFormationArrays linstep_formation_arrays(std::span<std::int32_t> IWA) {
  const ArrayViews v(IWA);
  LinearFormationArrays a;
  a.MNPC = v.ints(17), a.MPMNPC = v.ints(18), a.MADOF = v.ints(20), a.MCEQ = v.ints(21);
  a.COEFF = v.dbls(22), a.MPMCEQ = v.ints(23), a.MEQN = v.ints(24), a.MSOL = v.ints(25);
  a.IASEDA = v.ints(26), a.RASEDA = v.reals(27), a.IPSTFD = v.ints(29), a.RAELDA = v.dbls(30);
  a.IASNC = v.ints(31), a.INOCOM = v.ints(33), a.ICONB = v.ints(35), a.ICONF2 = v.ints(36);
  a.STDACO = v.dbls(37), a.DISTOT = v.dbls(39), a.AXFCAT = v.dbls(42), a.SYSTIF = v.dbls(43);
  a.IBCOEL = v.ints(70);
  a.SYLINC = v.dbls(45), a.RKEY = v.reals(60), a.COOREF = v.dbls(65), a.TSKEW = v.dbls(71);
  a.IASKEW = v.ints(72), a.FLXROT = v.dbls(75), a.ISTHOR = v.ints(79), a.DREF = v.reals(80);
  a.DISLAS = v.dbls(81), a.EMT = v.dbls(112), a.ECT = v.dbls(113), a.EKT = v.dbls(114);
  a.COORD = v.dbls(138), a.TRAMAT = v.dbls(141), a.DELRES = v.dbls(157), a.DCOEFF = v.dbls(158);
  a.PDLSTF = v.dbls(162), a.VDISST = v.dbls(163), a.AXFITE = v.dbls(182);
  a.ISPRIN = v.ints(317), a.RSPRIN = v.dbls(318), a.SPARSE = v.dbls(323), a.RQAVO = v.dbls(333);
  a.GRIDHEAD = v.ints(335), a.GRIDFRAME = v.reals(336), a.GRIDDEP = v.ints(337);
  a.MRLI = v.ints(365), a.MRLR = v.reals(366), a.MRLE = v.ints(367);
  a.CONTACT = v.dbls(370), a.DRAG = v.dbls(371), a.CRSDAT = v.dbls(374);
  a.HYDINDEX = v.ints(390), a.HYDCOEF = v.dbls(392);
  a.RNOCOM = v.reals(34);
  return a;
}

// The prescribed values that the load columns are formed from: 1 for each
// constraint without masters, 0 for the constant of a constraint with
// masters, whose coefficients keep their values.
void linstep_unit_prescribed_values(std::span<const std::int32_t> MPAR,
                                    const LinearFormationArrays& a) {
  const int nceq = MPAR[6];
  // The count is limited by the length of DCOEFF as well as by MPAR[15], so that neither the copy
  // nor the loop below writes past its end.
  const std::size_t ncoef = std::min(a.DCOEFF.size(), static_cast<std::size_t>(MPAR[15]));
  std::copy_n(a.COEFF.begin(), std::min(a.COEFF.size(), ncoef), a.DCOEFF.begin());
  for (int q = 1; q <= nceq; ++q) {
    // MPMCEQ needs one entry more than there are constraints, since the extent of a constraint is
    // the distance to the next start. Starts 1, 2, 5 mean that constraint 1 has its constant alone
    // and gets DCOEFF[0] = 1, while constraint 2 has two masters: DCOEFF[1] becomes 0 and
    // DCOEFF[2] and DCOEFF[3] keep their coefficients.
    const int first = a.MPMCEQ[static_cast<std::size_t>(q - 1)];
    const int next = a.MPMCEQ[static_cast<std::size_t>(q)];
    if (first >= 1 && static_cast<std::size_t>(first) <= ncoef) {
      a.DCOEFF[static_cast<std::size_t>(first - 1)] = next - first == 1 ? 1.0 : 0.0;
    }
  }
}

bool linstep_form_effective_system(std::span<std::int32_t> ISTCTL, std::span<std::int32_t> IWA,
                                   std::span<const std::int32_t> MPAR,
                                   std::span<const std::int32_t> KEYPAR,
                                   std::span<const double> CONSTC, const LinearFormationArrays& a,
                                   int unit, int& IERR) {
  const int ndof = MPAR[2], neq = MPAR[10], nel = MPAR[1];
  // Serves as both velocity and acceleration of the model, so the matrix is formed for a structure
  // at rest. The length is at least 12 even for a model with fewer dofs.
  const std::vector<double> rest(static_cast<std::size_t>(std::max(12, ndof)), 0.0);
  std::vector<double> v2(static_cast<std::size_t>(std::max(neq, 1)), 0.0), v3 = v2, saved = v2;
  std::vector<double> own_trans;
  // The beams' hysteresis states, per element where the model holds them
  // (the hysteresis switch), as the nonlinear step keeps them.
  const std::size_t elements = static_cast<std::size_t>(std::max(nel, 1));
  std::vector<std::int32_t> hyst_flags(6 * elements, 0);
  std::vector<double> hyst_a(12 * elements, 0.0), hyst_b(12 * elements, 0.0);
  // Clearing first means that a column DYFORM does not write holds zeros and nothing from an
  // earlier formation.
  std::fill(a.PDLSTF.begin(), a.PDLSTF.end(), 0.0);

  FormationModel m;
  m.IFOCTL = ISTCTL, m.ICTRL = KEYPAR, m.MPAR = MPAR;
  m.MNPC = a.MNPC, m.MPMNPC = a.MPMNPC, m.MADOF = a.MADOF, m.MEQN = a.MEQN;
  m.MPMCEQ = a.MPMCEQ, m.MCEQ = a.MCEQ, m.IASNC = a.IASNC, m.INOCOM = a.INOCOM;
  // The constraint coefficients come from DCOEFF, not COEFF. INLTI2 therefore sets the unit values
  // before this call and clears them after it.
  m.MSTRUC = a.MSOL, m.TCEQ = a.DCOEFF, m.ISEGD = a.IASEDA, m.RSEGD = a.RASEDA;
  m.MPCRS = a.IPSTFD, m.CRSDAT = a.CRSDAT, m.ICONAT = a.IBCOEL, m.IROT = a.ICONB;
  m.IFLX = a.ICONF2, m.FDATA = a.STDACO, m.FSTATE = a.FLXROT;
  m.ELDAT = a.RAELDA, m.XREF = a.COOREF;
  m.DISP = a.DISTOT, m.XCUR = a.COORD, m.VEL = rest, m.ACC = rest, m.RKEY = a.RKEY;
  m.current_factor = a.RKEY[2];
  m.ISTHOR = a.ISTHOR, m.ELONG = a.DREF, m.DISPREF = a.DISLAS, m.CONTACT = a.CONTACT;
  // AXFITE takes the place of AXFCAT when array 42 is empty.
  m.AXF = a.AXFCAT.empty() ? std::span<const double>(a.AXFITE) : a.AXFCAT;
  m.TRANS = a.TRAMAT, m.ELRES = a.DELRES;
  // Clump weights, buoys and connector bodies at the segment ends.
  m.RNOCOM = a.RNOCOM;
  m.IHFLAG = hyst_flags, m.STA = hyst_a, m.STB = hyst_b;
  // At the states the statics committed, on copies that nothing commits.
  HysteresisCopies hysteresis;
  const ArrayViews views(IWA);
  bind_hysteresis_copies(views.ints(kHysteresisFlags), views.dbls(kHysteresisStateA),
                         views.dbls(kHysteresisStateB), nel, hysteresis, m);
  std::vector<std::int32_t> no_index;
  std::vector<double> no_coefficients;
  m.IPAIR = a.HYDINDEX, m.COEF = a.HYDCOEF;
  // Without a usable coefficient table each element is given ten zero coefficients of its own. The
  // second word of a pair is the start of its block, counted from 1: the third element (e = 2)
  // gets 21 in no_index[5], which points to coefficients 21 to 30.
  if (m.IPAIR.size() < 2 * static_cast<std::size_t>(nel) || m.COEF.empty()) {
    no_index.assign(2 * static_cast<std::size_t>(std::max(nel, 1)), 0);
    for (int e = 0; e < nel; ++e) no_index[2 * static_cast<std::size_t>(e) + 1] = 10 * e + 1;
    no_coefficients.assign(10 * static_cast<std::size_t>(std::max(nel, 1)), 0.0);
    m.IPAIR = no_index, m.COEF = no_coefficients;
  }
  // The element matrices stay: stiffness (end displacements to end
  // forces), mass and damping, one block per element.
  m.SKSLOT = a.VDISST, m.MSLOT = a.EMT, m.CSLOT = a.ECT;
  m.SM = a.SYSTIF, m.B = a.PDLSTF, m.V2 = v2, m.V3 = v3, m.BODYF = a.RQAVO, m.SAVED = saved;
  m.CONST = CONSTC;
  m.IASKEW = a.IASKEW, m.TSKEW = a.TSKEW;
  m.ISPRIN = a.ISPRIN, m.RSPRIN = a.RSPRIN, m.DRAG = a.DRAG;
  // The grid is bound only when its switch is on and the header holds at least the two words read
  // here as its sizes.
  if (KEYPAR[71] != 0 && a.GRIDHEAD.size() >= 2) {
    m.grid = SeafloorGrid{a.GRIDDEP, a.GRIDFRAME, a.GRIDHEAD, a.GRIDHEAD[0], a.GRIDHEAD[1]};
  }
  if (KEYPAR[85] > 0) {
    m.LINI = a.MRLI, m.LINR = a.MRLR, m.LELEM = a.MRLE, m.NLIN = KEYPAR[85];
  }
  // Sections with material memory: the system is formed at the committed
  // states of the static analysis, on a working copy that nothing commits.
  Crs0Memory memory;
  std::vector<double> states;
  if (KEYPAR[94] == 1) {
    const ArrayViews v(IWA);
    const std::span<const double> committed = v.dbls(378);
    // The states are copied because binding the committed array itself would let the formation
    // alter the result of the static analysis.
    states.assign(committed.begin(), committed.end());
    bind_material_memory(v.ints(375), v.dbls(376), states, a.CRSDAT, a.IASNC, KEYPAR[0], memory,
                         m);
  }
  DYFORM(m, unit, IERR);
  return IERR == 0;
}

// ---------------------------------------------------------------------------
// LINDY1

// The arrays of a step, looked up in the work array.
struct LinearStepArrays {
  // These are views into the work array, as in LinearFormationArrays. The passes of a step
  // communicate through them: VELOC feeds the loads, DYNLOA the solver and SYLINC the end motions.
  std::span<std::int32_t> MNPC, MPMNPC, MADOF, MCEQ, MPMCEQ, MEQN, MSOL, IASEDA, IASNC, IASKEW;
  std::span<std::int32_t> IPAREG, INOCOM, HYDINDEX;
  std::span<float> RASEDA, RPAREG, RNOCOM;
  std::span<double> COEFF, RAELDA, SYSTIF, SYLINC, CURNOD, RVOL, COODEF, TSKEW, EMT, ECT;
  std::span<double> COORD, SURFEL, RVACCD, VVELST, VVELEN, VACCST, VACCEN, VELOC, DYNDIS;
  std::span<double> CVPVEL, RELVEL, SCRTCH, DYNLOA, WAVVEL, WAVACC, ACCEL, SPARSE, SMOM;
  std::span<double> HYDCOEF;
  std::span<std::int32_t> IBCOEL;  // connector attachment table, two elements a connector
};

LinearStepArrays linstep_step_arrays(std::span<std::int32_t> IWA) {
  const ArrayViews v(IWA);
  LinearStepArrays a;
  a.MNPC = v.ints(17), a.MPMNPC = v.ints(18), a.MADOF = v.ints(20), a.MCEQ = v.ints(21);
  a.COEFF = v.dbls(22), a.MPMCEQ = v.ints(23), a.MEQN = v.ints(24), a.MSOL = v.ints(25);
  a.IASEDA = v.ints(26), a.RASEDA = v.reals(27), a.RAELDA = v.dbls(30), a.IASNC = v.ints(31);
  a.SYSTIF = v.dbls(43), a.SYLINC = v.dbls(45), a.CURNOD = v.dbls(61), a.RVOL = v.dbls(64);
  a.COODEF = v.dbls(40), a.TSKEW = v.dbls(71), a.IASKEW = v.ints(72), a.EMT = v.dbls(112);
  a.ECT = v.dbls(113), a.IPAREG = v.ints(133), a.RPAREG = v.reals(134);
  a.COORD = v.dbls(138), a.SURFEL = v.dbls(139), a.RVACCD = v.dbls(140);
  a.IBCOEL = v.ints(70);
  a.VVELST = v.dbls(142), a.VVELEN = v.dbls(143), a.VACCST = v.dbls(144);
  a.VACCEN = v.dbls(145), a.VELOC = v.dbls(146), a.DYNDIS = v.dbls(147);
  a.CVPVEL = v.dbls(152), a.RELVEL = v.dbls(155), a.SCRTCH = v.dbls(156);
  a.DYNLOA = v.dbls(159), a.WAVVEL = v.dbls(180), a.WAVACC = v.dbls(181);
  a.ACCEL = v.dbls(191), a.SMOM = v.dbls(192), a.SPARSE = v.dbls(323);
  a.INOCOM = v.ints(33), a.RNOCOM = v.reals(34);
  a.HYDINDEX = v.ints(390), a.HYDCOEF = v.dbls(392);
  return a;
}

// What the passes of one step share.
struct LinearPasses {
  std::span<std::int32_t> IWA, ISTCTL;
  std::span<const double> CONSTC;
  std::span<const std::int32_t> KEYPAR, MPAR;
  std::span<const float> RKEY;
  // TIME is what the messages print and tload is when the loads are evaluated. LINDY1 lets the two
  // differ when the step constants ask for loads at another instant.
  double TIME = 0.0, tload = 0.0, TOLSOL = 0.0;
  int ISTEP = 0, unit = 0, pass = 0;
  // Must be set before linstep_enter is called, which writes through it without a test.
  LinearStepState* S = nullptr;
  LinearStepArrays a;
  MoonpoolColumns moonpool;
  int nnod = 0, ndof = 0, neq = 0;

  // Both accessors count from 1, so key(41) is the same word that other routines here address as
  // KEYPAR[40].
  int word(int w) const { return ISTCTL[static_cast<std::size_t>(w - 1)]; }
  int key(int w) const { return KEYPAR[static_cast<std::size_t>(w - 1)]; }
};

// The report of a failed pass: the step block after the error stack.
bool linstep_pass_failed(const LinearPasses& r, int& IERR) {
  // A failure found without a status still has to be visible to the caller, so zero becomes -1
  // while an existing code is kept. The constant false result lets callers report and leave in one
  // statement.
  if (IERR == 0) IERR = -1;
  ERRRTN("LINDY1", 1000, r.unit, IERR);
  unit_write(r.unit, "");
  unit_write(r.unit, Line()
                         .X(7)
                         .A("DURING TIME STEP NO ")
                         .I(r.ISTEP, 5)
                         .A(" LOAD ITERATION NO ")
                         .I(r.pass, 3)
                         .str());
  unit_write(r.unit, Line().X(7).A("TIME ").F(r.TIME, 9, 2).A(" SEC").str());
  unit_write_empty(r.unit, 2);
  return false;
}

// The per-segment property records of the load formation: kind, first and
// last element, the node components at the segment's ends (their rows and
// records in INOCOM and RNOCOM), load model.
bool linstep_property_table(LinearPasses& r, int& IERR) {
  const int nseg = r.key(1), nw = r.key(2);
  // A component number of zero or less means that the end has none. Otherwise the tables must
  // reach its last word: component 4 needs 12 integers and 84 reals.
  const auto held = [&](int c) {
    return c <= 0 || (3 * static_cast<std::size_t>(c) <= r.a.INOCOM.size() &&
                      21 * static_cast<std::size_t>(c) <= r.a.RNOCOM.size());
  };
  // Six words per segment, the stride that linstep_form_loads announces as pstride. One record is
  // kept even when there are no segments, so the data pointer stays usable.
  r.S->prop.assign(static_cast<std::size_t>(6 * std::max(nseg, 1)), 0);
  for (int s = 0; s < nseg; ++s) {
    const auto rec = r.a.IASEDA.subspan(static_cast<std::size_t>(nw) * s, nw);
    if (!held(rec[10]) || !held(rec[11])) {
      unit_write(r.unit, Line()
                             .A(" *** LINDY1: node component of segment")
                             .I(s + 1, 5)
                             .A(" is not in arrays 33 and 34")
                             .str());
      IERR = -1;
      return linstep_pass_failed(r, IERR);
    }
    std::int32_t* p = r.S->prop.data() + 6 * s;
    p[0] = rec[0], p[1] = rec[1], p[2] = rec[2], p[3] = rec[10], p[4] = rec[11];
    // The load model: the two-axis CRS2 loads its normal directions apart,
    // every other cross section across the flow.
    p[5] = rec[12] == 2 ? 2 : 1;
  }
  // A connector's loads find its attached element in the attachment table.
  const std::size_t slots =
      static_cast<std::size_t>(std::max(r.key(9), 0) + std::max(r.key(10), 0));
  // A negative segment number marks a connector element. The table is required only if such an
  // element occurs, and must hold two words for each connector counted by keys 9 and 10.
  for (int e = 0; e < r.key(69); ++e) {
    if (r.a.IASNC[static_cast<std::size_t>(e)] < 0 && r.a.IBCOEL.size() < 2 * slots) {
      unit_write(r.unit, Line()
                             .A(" *** LINDY1: connector element")
                             .I(e + 1, 8)
                             .A(" without the attachment table (array 70)")
                             .str());
      IERR = -1;
      return linstep_pass_failed(r, IERR);
    }
  }
  return true;
}

// Prepares what all passes of a step share, and checks the arrays before anything is written to
// them. It has to run before the first linstep_form_loads, which needs the property table, the
// start velocity and the sized work vectors.
bool linstep_enter(LinearPasses& r, int& IERR) {
  r.nnod = r.MPAR[0], r.ndof = r.MPAR[2], r.neq = r.MPAR[10];
  r.a = linstep_step_arrays(r.IWA);
  const LinearStepArrays& a = r.a;
  // An empty view means that the array is not there. Catching it here allows a message with the
  // array number, before the loops below index these arrays without any test of their own.
  for (const auto& [s, n] : {std::pair{a.SYSTIF.size(), 43}, std::pair{a.SYLINC.size(), 45},
                             std::pair{a.RVACCD.size(), 140}, std::pair{a.VVELST.size(), 142},
                             std::pair{a.VELOC.size(), 146}, std::pair{a.DYNDIS.size(), 147},
                             std::pair{a.SCRTCH.size(), 156}, std::pair{a.DYNLOA.size(), 159},
                             std::pair{a.WAVVEL.size(), 180}, std::pair{a.ACCEL.size(), 191}}) {
    if (s == 0) {
      unit_write(r.unit, Line().A(" *** LINDY1: array").I(n, 5).A(" is not in core").str());
      IERR = -1;
      return linstep_pass_failed(r, IERR);
    }
  }
  if (r.key(90) >= 1 && !bind_moonpool_columns(r.IWA, r.moonpool, r.unit)) {
    IERR = -1;
    return linstep_pass_failed(r, IERR);
  }
  if (!linstep_property_table(r, IERR)) return false;
  // Saved now because every pass of LINDY1 overwrites VELOC, while the effective load needs the
  // velocity at the start of the step in all of them.
  r.S->vstart.assign(a.VELOC.begin(), a.VELOC.begin() + r.ndof);
  r.S->g.assign(static_cast<std::size_t>(std::max(r.neq, 1)), 0.0);
  r.S->e = r.S->g;
  // Stands in as zero current when the node velocities do not cover three components per node.
  // linstep_form_loads chooses between the two by whether this vector is empty.
  if (a.CURNOD.size() < 3 * static_cast<std::size_t>(r.nnod)) {
    r.S->still.assign(3 * static_cast<std::size_t>(r.nnod), 0.0);
  }
  const int sparse = r.key(75) == 2 ? std::max(sparse_real_work(a.MSOL), 1) : 1;
  if (a.SPARSE.size() < static_cast<std::size_t>(sparse)) r.S->sparse_work.assign(sparse, 0.0);
  LinearStepState& S = *r.S;
  // Grown but not cleared, so what is recorded for an element carries over from one step to the
  // next.
  if (S.submergence.size() < static_cast<std::size_t>(r.key(69))) {
    S.submergence.resize(static_cast<std::size_t>(r.key(69)));
  }
  // The same count as P in LINDY1, so every pass has a place for its ratio. A limit of 10 or of
  // -10 gives 11 places.
  const std::size_t passes = static_cast<std::size_t>(std::abs(r.word(kLsMaxIterations))) + 1;
  if (S.ratio.size() < passes) S.ratio.resize(passes, 0.0F);
  return true;
}

// VELOC from the dof vector `free` and the prescribed velocities, in
// global axes.
bool linstep_velocities(LinearPasses& r, std::span<const double> free, int& IERR) {
  const LinearStepArrays& a = r.a;
  for (int i = 0; i < r.ndof; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    // Free dofs take the given vector and all others the prescribed velocity. The rotation below
    // works on VELOC in place, so the vector has to be refilled completely before each rotation;
    // rotating it twice would leave wrong axes.
    a.VELOC[u] = a.MEQN[u] < 1 ? a.CVPVEL[u] : free[u];
  }
  if (r.key(41) > 0) {
    SKWGLB(r.key(41), r.nnod, a.MADOF, a.TSKEW, a.IASKEW, a.VELOC, r.unit, IERR);
    if (IERR != 0) return linstep_pass_failed(r, IERR);
  }
  return true;
}

// The static equilibrium balanced the Morison load of the still current on
// the structure at rest without end moments: its end moments, from the same
// formation at the static positions with neither wave nor motion, into the
// step state.
bool linstep_static_moments(LinearPasses& r, const DyforcInput& step, int& IERR) {
  // Reuses the input of the running step and replaces the motion, wave and position terms, while
  // the current and the element data stay. linstep_form_loads calls it once and subtracts nothing
  // here, as EMOM0 is empty during the call.
  const std::size_t nn = static_cast<std::size_t>(r.nnod), ne = static_cast<std::size_t>(step.nel);
  const std::size_t nd = static_cast<std::size_t>(std::max(r.ndof, 1));
  std::vector<double> rest(nd, 0.0), vw(3 * nn, 0.0), aw(3 * nn, 0.0), eta(nn, 0.0);
  // A copy of the static positions is used as the current ones, so the coordinates of the running
  // step are neither read nor changed.
  std::vector<double> x(step.XSTAT.begin(), step.XSTAT.begin() + 3 * nn), vrel(3 * nn, 0.0);
  std::vector<double> h(static_cast<std::size_t>(std::max(r.neq, 1)), 0.0), none(1, 0.0);
  std::vector<ElementSubmergence> own(ne);
  // At least six values even without elements: linstep_form_loads takes an empty vector to mean
  // that the moments have not been formed yet.
  r.S->static_moments.assign(6 * std::max<std::size_t>(ne, 1), 0.0);
  DyforcInput in = step;
  in.gravity = 0, in.effective = 0, in.wave = 0;
  in.U = rest, in.V = rest, in.A = rest, in.VE = {};
  in.VW = vw, in.AW = aw, in.ETA = eta, in.XCUR = x;
  // Separate submergence records keep this extra formation from disturbing those that the step
  // state carries between steps.
  in.own = own;
  in.EMOM = r.S->static_moments, in.EMOM0 = {};
  // Only the end moments are wanted. The loads and the other results go to local vectors that are
  // dropped on return.
  DYFORC(in, vrel, h, none, none, r.unit, IERR);
  if (IERR != 0) return linstep_pass_failed(r, IERR);
  return true;
}

// Builds the load of one pass in DYNLOA from the state at the start of the step, the waves at
// tload and the velocity now in VELOC. As VELOC is the input that changes between passes, the load
// iteration in LINDY1 works entirely through it.
bool linstep_form_loads(LinearPasses& r, int& IERR) {
  const LinearStepArrays& a = r.a;
  DyforcInput in;
  in.gravity = r.word(kLsGravity);
  in.surface = r.word(kLsSurface);
  in.position = r.word(kLsPosition);
  in.wave = r.word(kLsWaves);
  in.ramp_steps = r.word(kLsRampSteps);
  in.step = r.ISTEP;
  in.damp_a = r.word(kLsGlobalRayleigh);
  in.damp_b = r.word(kLsSeparated);
  in.consistent = r.key(46) == 1 ? 1 : 0;
  in.dof_control = r.key(7);
  in.nel = r.key(69);
  in.nskew = r.key(41);
  in.effective = 1;
  in.pstride = 6, in.hstride = r.key(3), in.estride = r.key(6);
  in.time = r.tload;
  in.nnode = r.nnod;
  in.IEQ = a.MADOF;
  in.tab = {a.COEFF, r.MPAR, a.MADOF, a.MEQN, a.MPMNPC, a.MNPC, a.MPMCEQ, a.MCEQ};
  in.IPROP = a.IASNC, in.PROP = r.S->prop;
  in.BODYROW = a.INOCOM, in.BODYREC = a.RNOCOM;
  in.HYD = a.RASEDA, in.ELDAT = a.RAELDA, in.XSTAT = a.COODEF, in.XCUR = a.COORD;
  in.IPAIR = a.HYDINDEX, in.COEF = a.HYDCOEF;
  // The effective load takes the state at the start of the step, the flow
  // the velocity of the pass.
  in.U = a.DYNDIS, in.V = a.VELOC, in.A = a.ACCEL, in.VE = r.S->vstart;
  in.VW = a.WAVVEL, in.AW = a.WAVACC, in.ETA = a.SURFEL;
  in.VC =
      r.S->still.empty() ? std::span<const double>(a.CURNOD) : std::span<const double>(r.S->still);
  in.WCTRL = a.IPAREG, in.WPAR = a.RPAREG;
  in.ATTACH = a.IBCOEL, in.nball = r.key(9);
  in.depth = r.RKEY[4];
  in.moonpool = r.moonpool;
  // A zero in RKEY[5] gives a scale of 1, which also avoids dividing by zero.
  in.g = r.RKEY[0], in.rho = r.RKEY[1], in.s = r.RKEY[5] != 0.0F ? r.RKEY[0] / r.RKEY[5] : 1.0F;
  // The same six integration constants that linstep_end_motions uses. The effective load and the
  // recovered motions must agree on them, or the solution would not satisfy the step's own
  // equations.
  in.K = r.CONSTC.first(6);
  in.XM = a.EMT, in.DAMP = a.ECT;
  std::vector<double> emom;
  // Where array 192 is too short, the moments go to a local vector and end with this call, so they
  // do not reach LINFOR through SMOM.
  in.EMOM = linstep_at_least(a.SMOM, 6 * static_cast<std::size_t>(std::max(r.key(69), 1)), emom);
  in.own = r.S->submergence;
  in.MARK = a.IASKEW, in.AXES = a.TSKEW;
  in.S = a.RVOL;
  // Array 64 is tested here and not in linstep_enter because it is needed only when the gravity
  // word is 1, the value INLTI2 sets.
  if (in.gravity == 1 && a.RVOL.size() < static_cast<std::size_t>(r.neq)) {
    unit_write(r.unit, " *** LINDY1: array   64 is not in core");
    IERR = -1;
    return linstep_pass_failed(r, IERR);
  }
  // Formed in the first pass that needs them and kept in the step state, so later passes and steps
  // skip the extra formation. The call comes after the rest of the input is filled because it
  // starts from a copy of that input.
  if (in.consistent == 1 && r.S->static_moments.empty() && !linstep_static_moments(r, in, IERR)) {
    return false;
  }
  if (in.consistent == 1) in.EMOM0 = r.S->static_moments;
  // H carries the hydrodynamic loads and the change of weight; E the
  // effective load of the mass and damping.
  std::fill(r.S->e.begin(), r.S->e.end(), 0.0);
  DYFORC(in, a.RELVEL, a.DYNLOA, r.S->g, r.S->e, r.unit, IERR);
  if (IERR != 0) return linstep_pass_failed(r, IERR);
  // From here on DYNLOA is the total of both parts. It is this sum that the solver receives and
  // that linstep_load_change compares between passes.
  for (int k = 0; k < r.neq; ++k) a.DYNLOA[static_cast<std::size_t>(k)] += r.S->e[k];
  return true;
}

bool linstep_solve(LinearPasses& r, int& IERR) {
  const LinearStepArrays& a = r.a;
  for (int k = 0; k < r.neq; ++k) {
    const std::size_t u = static_cast<std::size_t>(k);
    // The right side is rebuilt from SCRTCH in every pass because the solver returns its solution
    // in SYLINC. SCRTCH must therefore keep its first neq values unchanged throughout the step.
    a.SYLINC[u] = a.SCRTCH[u] + a.DYNLOA[u];
  }
  const std::span<double> work =
      r.S->sparse_work.empty() ? a.SPARSE : std::span<double>(r.S->sparse_work);
  int neqerr = 0, nneg = 0;
  double ratio = 0.0, detlog = 0.0;
  // SYSTIF is used as the MSOLVE call in INLTI2 left it; nothing in a step forms it again, so
  // INLTI2 must have completed before. The solver choice in key 75 and the work space have to
  // match that earlier call.
  MSOLVE(r.key(75), 4, a.MSOL, neqerr, a.SYSTIF, a.SYLINC, work, r.TOLSOL, r.neq, r.neq, 1, nneg,
         ratio, detlog, r.unit, IERR);
  return IERR == 0 || linstep_pass_failed(r, IERR);
}

// End-of-step velocities and accelerations from the solution.
void linstep_end_motions(LinearPasses& r) {
  const LinearStepArrays& a = r.a;
  const std::span<const double> c = r.CONSTC;
  for (int i = 0; i < r.ndof; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    const int e = a.MEQN[u];
    if (e <= 0) continue;
    // Both vectors are numbered by equation, and RVACCD still holds the displacement at the start
    // of the step, so D is the displacement change over the interval. From rest, with c[0] = 20
    // and c[1] = 400, a D of 0.01 gives a velocity of 0.2 and an acceleration of 4.
    const double D =
        a.SYLINC[static_cast<std::size_t>(e - 1)] - a.RVACCD[static_cast<std::size_t>(e - 1)];
    a.VVELEN[u] = c[0] * D - c[4] * a.VVELST[u] - c[5] * a.VACCST[u];
    a.VACCEN[u] = c[1] * D - c[2] * a.VVELST[u] - c[3] * a.VACCST[u];
  }
}

// The relative change of the loads at the nodes' translations since the
// previous pass; the loads are remembered for the next pass.
float linstep_load_change(LinearPasses& r) {
  const LinearStepArrays& a = r.a;
  float largest = 0.0F, largest_load = 0.0F;
  for (int n = 1; n <= r.nnod; ++n) {
    const int first = a.MADOF[static_cast<std::size_t>(n - 1)];
    // MADOF has one entry more than there are nodes, so the difference is the node's dof count.
    // The limit of 3 leaves out rotations, whose moments could not be compared with forces.
    const int count = std::min(3, a.MADOF[static_cast<std::size_t>(n)] - first);
    for (int k = 0; k < count; ++k) {
      const int e = a.MEQN[static_cast<std::size_t>(first - 1 + k)];
      if (e <= 0) continue;
      const double x = a.DYNLOA[static_cast<std::size_t>(e - 1)];
      // The remembered loads sit behind the neq values of the basic right side. LINRHS clears this
      // part, so in the first pass after it any nonzero load gives a ratio of exactly 1, and a
      // tolerance below 1 then needs at least a second pass.
      double& kept = a.SCRTCH[static_cast<std::size_t>(r.neq + e - 1)];
      const float change = static_cast<float>(std::abs(kept - x));
      // The strict comparison keeps the first node and direction among equal changes; these are
      // what the warning prints.
      if (change > largest) {
        largest = change;
        r.S->node = n;
        r.S->dof = k + 1;
      }
      kept = x;
      largest_load = std::max(largest_load, static_cast<float>(std::abs(x)));
    }
  }
  // The largest change is divided by the largest load, even if they belong to different nodes.
  // Loads going from 9 and -4 to 10 and -4 give 1 / 10 = 0.1. With no load at all the result is 0,
  // which counts as converged and avoids the division.
  return largest_load == 0.0F ? 0.0F : largest / largest_load;
}

void linstep_no_convergence(const LinearPasses& r, int P, float TOLLI) {
  const int u = r.unit;
  const LinearStepState& S = *r.S;
  unit_write_empty(u, 2);
  unit_write(u, "   *** WARNING FROM LINDY1 - LOAD ITERATION HAS NOT CONVERGED");
  // Passes are printed counting from 0, as in the history, so the last of 11 passes appears as
  // iteration 10. The ratio printed next is the one of that same pass.
  unit_write(
      u, Line().A("       FOR STEP NO").I(r.ISTEP, 5).A(" LOAD ITERATION NO").I(P - 1, 5).str());
  unit_write(u, Line()
                    .A("       MAX RELATIVE CHANGE IN AXIAL FORCE : ")
                    .F(S.ratio[static_cast<std::size_t>(P - 1)], 12, 7)
                    .str());
  unit_write(u, Line().A("       REQUIRED ACCURACY                  : ").F(TOLLI, 12, 7).str());
  unit_write(u, Line().A("       NODE NO.                           : ").I(S.node, 4).str());
  unit_write(u, Line().A("       DOF NO.                            : ").I(S.dof, 4).str());
  unit_write(u, "");
  unit_write(u, "       COMPUTATION WILL, HOWEVER, CONTINUE");
  unit_write(u, "");
}

void linstep_history(const LinearPasses& r) {
  const int u = r.unit;
  unit_write_empty(u, 2);
  unit_write(u, Line()
                    .X(5)
                    .A(" CONVERGENCE OF LOAD ITERATION")
                    .A(" LOAD STEP ")
                    .I(r.ISTEP, 5)
                    .A(" ELAPSED TIME ")
                    .F(r.TIME, 9, 2)
                    .A(" SEC")
                    .str());
  unit_write(u, "");
  unit_write(u, Line().X(5).A("   ITER. NO     NORM VALUE   ").str());
  // Prints just the passes that were run, not the whole vector, which may be longer and hold
  // ratios of earlier steps.
  for (int k = 0; k < r.S->passes; ++k) {
    unit_write(u, Line().I(k, 12).E(r.S->ratio[static_cast<std::size_t>(k)], 19, 6).str());
  }
}

// ---------------------------------------------------------------------------
// LINFOR

bool linstep_force_failed(int unit, int& IERR) {
  // Gives every failure in LINFOR a nonzero status and one entry on the error stack, whatever call
  // it came from.
  if (IERR == 0) IERR = -1;
  ERRRTN("LINFOR", 1000, unit, IERR);
  return false;
}

}  // namespace

void INLTI1(int IANAL, int /*IRUNCO*/, std::span<std::int32_t> IWA, std::span<std::int32_t> IPDYN,
            std::span<const std::int32_t> MPAR, std::span<std::int32_t> KEYPAR,
            std::span<const float> RKEY, std::span<const double> COORD, std::span<double> CURNOD,
            std::span<std::int32_t> IPAREG, std::span<float> RPAREG, std::span<const float> CONST,
            std::span<double> CONSTC, int NNODD, int NELF, int NELC, int& NSTEP, int IDISP,
            int IFORC, int ICURV, int IDAMP, double DT, int NVES, int NDOF, int NFVAL, int NCVAL,
            int ISTRO, int NLOADR, int IE10FL, int unit, int& IERR) {
  IERR = 0;
  // Stays 0 for other analysis types, and is later stored in the control words.
  int wave_case = 0;
  if (IANAL == 2) {
    // NSTEP is settled in this branch or the next one, before the output counts below are derived
    // from it.
    if (!linstep_regular_wave(RKEY, CONST, IPAREG, RPAREG, NSTEP, unit, IERR)) return;
    wave_case = IPAREG[3];
  } else if (IANAL == 3) {
    wave_case = linstep_input_int(IWA, kLinearD1Group, 0);
    // linstep_input_int gives 0 for a group that is absent, so the number of steps is then 0 as
    // well.
    NSTEP = linstep_input_int(IWA, kLinearD1Group, 4);
  }
  if (KEYPAR[35] > 0 && KEYPAR[15] > 0) {
    CUVELO(KEYPAR[84], 0.0, COORD, MPAR[0], KEYPAR[84], RKEY[2], CURNOD, unit, IERR);
    // Only a negative status stops the run. A positive one is accepted and reset, so it is not
    // taken for a failure by the tests that follow.
    if (IERR < 0) {
      ERRRTN("INLTI1", 7010, unit, IERR);
      return;
    }
    IERR = 0;
  }
  const ArrayViews v(IWA);
  // CCOEFF finds 1/beta just before the position it is given.
  std::array<std::int32_t, 17> position{};
  const auto starts = v.ints(104);
  position[16] = (starts.size() >= kLinearE1Group ? starts[kLinearE1Group - 1] : 0) + 1;
  CCOEFF(DT, v.reals(102), position, CONSTC, 1, unit, IERR);
  if (IERR != 0) {
    ERRRTN("INLTI1", 7010, unit, IERR);
    return;
  }
  // Words not assigned below are thereby zero, whatever the caller left in the array.
  std::fill(IPDYN.begin(), IPDYN.begin() + kLinearControlWords, 0);
  // Number of outputs that fit in the run, rounded down: 1000 steps at an interval of 3 give 333.
  // An interval of zero or less means no output and is kept out of the division.
  const auto per = [&](int interval) { return interval > 0 ? NSTEP / interval : 0; };
  IPDYN[0] = IDISP, IPDYN[1] = per(IDISP), IPDYN[2] = NNODD;
  IPDYN[3] = IFORC, IPDYN[4] = per(IFORC), IPDYN[5] = NELF;
  IPDYN[6] = ICURV, IPDYN[7] = per(ICURV), IPDYN[8] = NELC;
  IPDYN[9] = NSTEP;
  IPDYN[10] = KEYPAR[14];
  IPDYN[11] = NDOF, IPDYN[12] = NFVAL, IPDYN[13] = 2 * NDOF, IPDYN[14] = NCVAL;
  IPDYN[15] = IANAL;
  IPDYN[16] = 1;
  IPDYN[17] = wave_case;
  IPDYN[18] = KEYPAR[35];
  IPDYN[19] = 1;
  IPDYN[22] = KEYPAR[1], IPDYN[23] = KEYPAR[0], IPDYN[24] = KEYPAR[45];
  IPDYN[25] = IDAMP;
  IPDYN[31] = ISTRO;
  IPDYN[33] = NLOADR;
  IPDYN[34] = IE10FL;
  IPDYN[50] = NVES;
  // The same count goes to two places, IPDYN[50] and this word, and both have to change together.
  KEYPAR[52] = NVES;
}

// Sets the control words for a linear formation, forms the effective system and hands it to the
// solver for the steps to use. DYFORM reads the words through ISTCTL, so they must be complete
// before the formation starts.
void INLTI2(std::span<std::int32_t> ISTCTL, std::span<std::int32_t> IWA,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> KEYPAR,
            std::span<const double> CONSTC, double& TOLSOL, int unit, int& IERR) {
  IERR = 0;
  const LinearFormationArrays a = linstep_formation_arrays(IWA);
  const auto set = [&](int w, int value) { ISTCTL[static_cast<std::size_t>(w - 1)] = value; };
  // The tenth word of the group is a switch, and only when it is 1 is the eleventh read; otherwise
  // control word 10 is -1.
  const int release = linstep_input_int(IWA, kLinearE1Group, 9);
  set(1, 1), set(2, 0), set(3, 1), set(4, 1), set(5, MPAR[8] > 0 ? 1 : 0);
  set(6, KEYPAR[15] > 1 ? 1 : 0), set(7, 1), set(8, 0), set(9, 0);
  set(10, release == 1 ? linstep_input_int(IWA, kLinearE1Group, 10) : -1);
  set(11, 1), set(14, KEYPAR[45]), set(17, KEYPAR[47]), set(18, 1), set(19, 0), set(20, 0);
  set(40, 1);
  // With unit prescribed values each load column is the effect of a displacement of 1. LINRHS can
  // then scale the columns by the actual values without forming the system again.
  if (MPAR[8] > 0) linstep_unit_prescribed_values(MPAR, a);
  const bool formed =
      linstep_form_effective_system(ISTCTL, IWA, MPAR, KEYPAR, CONSTC, a, unit, IERR);
  // Cleared before the result is tested, so the unit values do not remain after a failed formation
  // either. LINRHS reads DCOEFF as the actual prescribed values, and a leftover 1 would act as a
  // real displacement.
  if (MPAR[8] > 0) {
    std::fill_n(a.DCOEFF.begin(), std::min(a.DCOEFF.size(), static_cast<std::size_t>(MPAR[15])),
                0.0);
  }
  if (!formed) {
    if (IERR == 0) IERR = -1;
    ERRRTN("INLTI2", 1000, unit, IERR);
    return;
  }
  // Keeps the element stiffnesses in EKT, with the same block size of KEYPAR[6] * 12 per element
  // that LINFOR uses. This return comes before TOLSOL is assigned, so the caller's value stands.
  if (ISTCTL[kLsRunCode - 1] == -1) {
    const std::size_t n = static_cast<std::size_t>(KEYPAR[6]) * 12 * KEYPAR[68];
    std::copy_n(a.VDISST.begin(), std::min({n, a.VDISST.size(), a.EKT.size()}), a.EKT.begin());
    return;
  }
  // Ties the solver tolerance to an installation parameter: INSPAR(11) = 16 gives 5 * 16 / 8 = 10
  // and a tolerance of 1e-10. The value goes back to the caller, who passes it to LINDY1.
  TOLSOL = std::pow(10.0, -((5 * INSPAR(11)) / 8));
  const int neq = MPAR[10];
  std::vector<double> sparse_work;
  std::span<double> work = a.SPARSE;
  const int sparse = KEYPAR[74] == 2 ? std::max(sparse_real_work(a.MSOL), 1) : 1;
  // A local buffer takes over when array 323 is too short. One word is enough unless KEYPAR[74] is
  // 2, the choice for which sparse_real_work states the need.
  if (work.size() < static_cast<std::size_t>(sparse)) {
    sparse_work.assign(sparse, 0.0);
    work = sparse_work;
  }
  int neqerr = 0, nneg = 0;
  double ratio = 0.0, detlog = 0.0;
  // SYSTIF is changed in place for the later solutions in LINDY1, so the matrix as formed is no
  // longer available after this call.
  MSOLVE(KEYPAR[74], 1, a.MSOL, neqerr, a.SYSTIF, a.SYLINC, work, TOLSOL, neq, neq, 1, nneg, ratio,
         detlog, unit, IERR);
  if (IERR != 0) {
    ERRRTN("INLTI2", 2000, unit, IERR);
    unit_write(unit, Line().X(7).A("NUMBER OF NEGATIVE ELEMENTS ON DIAGONAL :").I(nneg, 5).str());
  }
}

void LINRHS(std::span<const double> CURFOR, std::span<const double> DCOEFF,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MPMCEQ,
            std::span<double> SCRTCH, std::span<double> SYLINC, std::span<const double> PDLSTF,
            int /*unit*/, int& IERR) {
  IERR = 0;
  const std::size_t neq = static_cast<std::size_t>(MPAR[10]);
  const std::size_t ndof = static_cast<std::size_t>(MPAR[2]);
  // SCRTCH has two parts: neq values of the right side, then ndof places for the loads of the
  // previous pass. Clearing the second part gives the load iteration a defined start.
  std::fill(SCRTCH.begin() + neq, SCRTCH.begin() + neq + ndof, 0.0);
  for (std::size_t i = 0; i < neq; ++i) SYLINC[i] = -CURFOR[i];
  if (MPAR[8] != 0) {
    // One column per constraint without masters, in constraint order.
    int column = 0;
    // The column count must run exactly as the columns were formed. With 1, 3 and 1 terms in three
    // constraints, columns 1 and 2 belong to constraints 1 and 3.
    for (int k = 1; k <= MPAR[6]; ++k) {
      const int first = MPMCEQ[static_cast<std::size_t>(k - 1)];
      if (MPMCEQ[static_cast<std::size_t>(k)] - first != 1) continue;
      ++column;
      const double v = DCOEFF[static_cast<std::size_t>(first - 1)];
      // Tested after the count is raised: a constraint with a zero value still owns its column,
      // and skipping the count would shift all later ones.
      if (v == 0.0 || column > MPAR[8]) continue;
      // The columns are stored one after the other with neq values each, so column 2 starts at
      // PDLSTF[neq].
      const double* p = PDLSTF.data() + neq * static_cast<std::size_t>(column - 1);
      for (std::size_t i = 0; i < neq; ++i) SYLINC[i] += v * p[i];
    }
  }
  // Second copy of the right side, from which linstep_solve starts every pass after SYLINC has
  // been overwritten.
  std::copy_n(SYLINC.begin(), neq, SCRTCH.begin());
}

// Repeats load formation, solution and velocity update until the loads settle, or does them once
// for models other than 3. It leaves the motions at the end of the interval in VVELEN and VACCEN,
// which LINDY2 then takes over.
void LINDY1(std::span<std::int32_t> IWA, std::span<std::int32_t> ISTCTL,
            std::span<const double> CONSTC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY, double TIME, int ISTEP,
            double TOLSOL, float TOLLI, LinearStepState& S, int unit, int& IERR) {
  IERR = 0;
  LinearPasses r;
  r.IWA = IWA, r.ISTCTL = ISTCTL, r.CONSTC = CONSTC, r.KEYPAR = KEYPAR, r.MPAR = MPAR;
  r.RKEY = RKEY, r.TIME = TIME, r.ISTEP = ISTEP, r.TOLSOL = TOLSOL, r.unit = unit, r.S = &S;
  if (!linstep_enter(r, IERR)) return;
  const int model = r.word(kLsHydroModel);
  // The first pass is not counted as an iteration, so a limit of 10 allows 11 passes and a limit
  // of 0 exactly one.
  const int P = model == 3 ? std::abs(r.word(kLsMaxIterations)) + 1 : 1;
  r.tload = TIME;
  // Moves the load time from the end of the step to its start plus CONSTC[26]. With TIME 10.0,
  // CONSTC[25] = 0.1 and CONSTC[26] = 0.14 the loads are taken at 10.04. LINDY2 makes the same
  // test to bring the solution back to the end of the step, so the two conditions must stay alike.
  if (static_cast<float>(CONSTC[22]) > 1.36F) r.tload = TIME - CONSTC[25] + CONSTC[26];
  S.passes = 0;
  S.node = S.dof = 0;
  const LinearStepArrays& a = r.a;
  // A single permitted pass has nothing to be compared with, so it does not lead to the warning.
  bool converged = P == 1;
  for (int k = 1; k <= P; ++k) {
    r.pass = k;
    ISTCTL[kLsPass - 1] = k - 1;
    // Model 2 makes its one load evaluation at a velocity extrapolated with the acceleration at
    // the start of the step: 2 + 0.1 * 3 = 2.3 for a CONSTC[26] of 0.1. Other models begin with
    // VELOC as the previous step left it.
    if (model == 2 && k == 1) {
      for (int i = 0; i < r.ndof; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        a.VVELEN[u] = a.VVELST[u] + CONSTC[26] * a.VACCST[u];
      }
      if (!linstep_velocities(r, a.VVELEN, IERR)) return;
    }
    // The order is fixed by the data: loads from VELOC, solution from the loads, end motions from
    // the solution, and then a new VELOC for the next pass.
    if (!linstep_form_loads(r, IERR)) return;
    if (!linstep_solve(r, IERR)) return;
    linstep_end_motions(r);
    std::fill(a.VELOC.begin(), a.VELOC.begin() + r.ndof, 0.0);
    if (!linstep_velocities(r, a.VVELEN, IERR)) return;
    // Models without iteration end here, with S.passes still 0 and neither a warning nor a
    // history.
    if (model != 3) return;
    S.ratio[static_cast<std::size_t>(k - 1)] = linstep_load_change(r);
    S.passes = k;
    // The test comes after the velocities are updated, so on leaving the loop VELOC belongs to the
    // last solution.
    if (S.ratio[static_cast<std::size_t>(k - 1)] <= TOLLI) {
      converged = true;
      break;
    }
  }
  // Failing to converge is reported but is not an error: IERR stays 0 and the last solution is
  // used.
  if (!converged) linstep_no_convergence(r, P, TOLLI);
  if (r.word(kLsMaxIterations) < 0) linstep_history(r);
}

void linear_step_loads(std::span<std::int32_t> IWA, std::span<std::int32_t> ISTCTL,
                       std::span<const double> CONSTC, std::span<const std::int32_t> KEYPAR,
                       std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
                       double TLOAD, int ISTEP, LinearStepState& S, int unit, int& IERR) {
  // Performs the first half of a LINDY1 pass at a given time and leaves the result in DYNLOA.
  // There is no solution, so no tolerance is needed, and VELOC has to hold the wanted velocity on
  // entry.
  IERR = 0;
  LinearPasses r;
  r.IWA = IWA, r.ISTCTL = ISTCTL, r.CONSTC = CONSTC, r.KEYPAR = KEYPAR, r.MPAR = MPAR;
  r.RKEY = RKEY, r.TIME = TLOAD, r.tload = TLOAD, r.ISTEP = ISTEP, r.unit = unit, r.S = &S;
  r.pass = 1;
  if (linstep_enter(r, IERR)) linstep_form_loads(r, IERR);
}

void LINDY2(std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> KEYPAR,
            std::span<const double> COEFF, std::span<const double> CONSTC, std::span<double> COORD,
            std::span<const double> COODEF, std::span<double> VVELST, std::span<double> VVELEN,
            std::span<double> VACCST, std::span<double> VACCEN, std::span<const double> PVPVEL,
            std::span<double> CVPVEL, std::span<const double> PVPACC,
            std::span<const double> CVPACC, std::span<double> DYNDIS, std::span<double> RVACCD,
            std::span<double> ACCEL, std::span<double> VELOC, std::span<const std::int32_t> IASKEW,
            std::span<const double> TSKEW, int unit, int& IERR) {
  IERR = 0;
  const int nnod = MPAR[0], ndof = MPAR[2], nskew = KEYPAR[40];
  // Counts the constants from 1, so c(23) is the CONSTC[22] tested in LINDY1.
  const auto c = [&](int k) { return CONSTC[static_cast<std::size_t>(k - 1)]; };
  const auto fail = [&] {
    if (IERR == 0) IERR = -1;
    ERRRTN("LINDY2", 1000, unit, IERR);
  };
  // In this case the solution belongs to the instant used for the loads and not to the end of the
  // step. Otherwise the motions and VELOC from LINDY1 already stand for the end of the step and
  // this block is skipped.
  if (static_cast<float>(c(23)) > 1.36F) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(ndof); ++i) {
      if (MEQN[i] >= 1) {
        // Interpolates between the start and the solved acceleration: with c(14) = 0.7, values 1
        // and 3 give 0.3 + 2.1 = 2.4. The velocity below uses this result, so the two lines cannot
        // be exchanged.
        VACCEN[i] = (1.0 - c(14)) * VACCST[i] + c(14) * VACCEN[i];
        VVELEN[i] = c(11) * VACCST[i] + VVELST[i] + c(10) * VACCEN[i];
        VELOC[i] = VVELEN[i];
      } else {
        // Negative equation numbers mark dofs with prescribed motion, whose velocity follows from
        // their accelerations by the same formula. At zero CVPVEL is used as it is.
        if (MEQN[i] < 0) CVPVEL[i] = c(11) * PVPACC[i] + PVPVEL[i] + c(10) * CVPACC[i];
        VELOC[i] = CVPVEL[i];
      }
    }
    if (nskew > 0) {
      SKWGLB(nskew, nnod, MADOF, TSKEW, IASKEW, VELOC, unit, IERR);
      if (IERR != 0) return fail();
    }
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(ndof); ++i) {
    const int e = MEQN[i];
    if (e <= 0) continue;
    ACCEL[i] = VACCEN[i];
    // Advances the displacement from the start values of velocity and acceleration plus the new
    // acceleration. VVELST and VACCST must therefore still hold the old state, which is why they
    // are replaced only further down.
    RVACCD[static_cast<std::size_t>(e - 1)] +=
        c(26) * VVELST[i] + c(13) * VACCST[i] + c(12) * VACCEN[i];
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(ndof); ++i) {
    const int e = MEQN[i];
    if (e > 0) {
      // DYNDIS is refilled from RVACCD in every step because it is rotated below while RVACCD is
      // not. Adding increments to the rotated vector would mix axes.
      DYNDIS[i] = RVACCD[static_cast<std::size_t>(e - 1)];
    } else {
      ACCEL[i] = CVPACC[i];
      // A negative number is also the position of the constraint's constant in COEFF: -3 reads
      // COEFF[2]. A dof numbered zero does not move.
      DYNDIS[i] = e == 0 ? 0.0 : COEFF[static_cast<std::size_t>(-e - 1)];
    }
  }
  if (nskew > 0) {
    SKWGLB(nskew, nnod, MADOF, TSKEW, IASKEW, DYNDIS, unit, IERR);
    if (IERR == 0) SKWGLB(nskew, nnod, MADOF, TSKEW, IASKEW, ACCEL, unit, IERR);
    if (IERR != 0) return fail();
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(ndof); ++i) {
    // The new state becomes the start of the next step. Dofs without an equation are left out, as
    // their motion comes from the prescribed vectors.
    if (MEQN[i] > 0) VVELST[i] = VVELEN[i], VACCST[i] = VACCEN[i];
  }
  std::fill(VVELEN.begin(), VVELEN.begin() + ndof, 0.0);
  std::fill(VACCEN.begin(), VACCEN.begin() + ndof, 0.0);
  // Has to come after the rotation, since the coordinates are updated from DYNDIS in global axes.
  UPDCOO(COORD, COODEF, DYNDIS, nnod, MADOF, unit, IERR);
  if (IERR != 0) fail();
}

void LINFOR(std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> DYNDIS, std::span<const double> ELRES, std::span<double> DELRES,
            std::span<const std::int32_t> NELFOR, int NELF, int IALL, int ISTEP,
            std::span<double> VDISST, std::span<const double> TRAMAT, std::span<double> AXFITE,
            std::span<const double> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const double> SMOM, int unit, int& IERR) {
  IERR = 0;
  const int nodis = KEYPAR[6], nw = KEYPAR[1], nres = KEYPAR[11];
  // Either all elements are treated or those in NELFOR, whose records have four words with the
  // element number last: the second entry is read from NELFOR[7].
  const int count = IALL >= 1 ? KEYPAR[68] : NELF;
  const std::size_t block = static_cast<std::size_t>(nodis) * 12;
  std::array<double, 12> u{}, f{}, work{};
  int n = 12;
  for (int j = 1; j <= count; ++j) {
    const int e = IALL >= 1 ? j : NELFOR[static_cast<std::size_t>(4 * (j - 1) + 3)];
    const std::span<double> res = DELRES.subspan(static_cast<std::size_t>(nres) * (e - 1), nres);
    const int seg = IASNC[static_cast<std::size_t>(e - 1)];
    // Connector elements have no segment record to look up, so the axial force is set to zero and
    // the rest of the record is left alone.
    if (seg < 0) {
      res[0] = 0.0;
      continue;
    }
    const std::span<const std::int32_t> rec =
        IASEDA.subspan(static_cast<std::size_t>(nw) * (seg - 1), nw);
    // The order of the matrix follows the element kind: 12 for beams with six dofs at each end, 6
    // for bars with three.
    if (rec[0] == 2) n = 12;
    if (rec[0] == 1) n = 6;
    const int h = n / 2;
    const int p = MPMNPC[static_cast<std::size_t>(e - 1)];
    // The two end nodes stand next to each other in MNPC, at the place MPMNPC gives for the
    // element, counted from 1.
    const int n1 = MNPC[static_cast<std::size_t>(p - 1)], n2 = MNPC[static_cast<std::size_t>(p)];
    // The retained matrix of a bar holds the translations of its ends
    // only, also between nodes of six dofs.
    const int f1 = MADOF[static_cast<std::size_t>(n1 - 1)];
    const int f2 = MADOF[static_cast<std::size_t>(n2 - 1)];
    const int d1 = h, d2 = h, order = n;
    const std::span<double> K = VDISST.subspan(block * (e - 1), block);
    // A call with ISTEP below 1 prepares the retained matrices and computes no forces. It changes
    // VDISST in place, so it must come once after each formation and before the first real step;
    // repeating it would transform the matrices twice.
    if (ISTEP < 1) {
      const std::span<const double> T = TRAMAT.subspan(9 * static_cast<std::size_t>(e - 1), 9);
      for (int col = 0; col < order; ++col) {
        const std::span<double> column = K.subspan(static_cast<std::size_t>(order) * col, order);
        // Transforms the rows in groups of three, two for a bar and four for a beam. The columns
        // remain in global axes, so the displacements can be taken straight from DYNDIS later.
        for (int g = 0; g + 3 <= order; g += 3) {
          VECTRA(T, column, work, order, 3, g + 1, 1, unit, IERR);
          if (IERR != 0) return static_cast<void>(linstep_force_failed(unit, IERR));
        }
      }
      const int pos = IPSTFD[static_cast<std::size_t>(seg - 1)];
      CURFLX(res.subspan(8, 4), 0.0, STFDAT.subspan(static_cast<std::size_t>(pos - 1)), rec[3],
             rec[5], rec[6], AXFITE.subspan(4 * static_cast<std::size_t>(e - 1), 4), unit, IERR);
      if (IERR != 0) return static_cast<void>(linstep_force_failed(unit, IERR));
      continue;
    }
    // DYNDIS must be in global axes here, as LINDY2 leaves it. The two ends are packed one after
    // the other to match the layout of the matrix.
    std::copy_n(DYNDIS.begin() + (f1 - 1), d1, u.begin());
    std::copy_n(DYNDIS.begin() + (f2 - 1), d2, u.begin() + d1);
    MPRDAB(K, u, f, order, order, 1, 0);
    // The first force component at the second end, f[3] for a bar and f[6] for a beam, so that
    // tension counts as positive.
    res[0] = f[static_cast<std::size_t>(d1)];
    // Bars carry no moments or shear, so the other result words are not written for them.
    if (h <= 3) continue;
    const auto F = [&](int i) -> double& { return f[static_cast<std::size_t>(i - 1)]; };
    const auto U = [&](int i) { return u[static_cast<std::size_t>(i - 1)]; };
    // Without load along the element the two end torques are opposite, so the larger one gives the
    // magnitude: -5 and 5 give 5.
    res[1] = std::max(F(4), F(10));
    // The change of the consistent Morison load from the static state
    // reaches the nodes with its fixed-end moments: the element's own end
    // moments are those of its displacements less these.
    if (KEYPAR[45] == 1) {
      const std::span<const double> s = SMOM.subspan(6 * static_cast<std::size_t>(e - 1), 6);
      F(5) -= s[1], F(6) -= s[2], F(11) -= s[4], F(12) -= s[5];
    }
    // The signs are turned at the second end so that uniform bending shows the same moment at both
    // ends: F(5) = 8 and F(11) = -8 both become 8.
    const std::array<double, 4> m = {F(5), -F(11), F(6), -F(12)};
    const std::span<const double> ax = AXFITE.subspan(4 * static_cast<std::size_t>(e - 1), 4);
    for (int k = 0; k < 4; ++k) {
      res[static_cast<std::size_t>(2 + k)] = m[static_cast<std::size_t>(k)];
      // Uses the four factors per element in AXFITE, the array handed to CURFLX in the preparing
      // call, which must therefore have covered this element.
      res[static_cast<std::size_t>(8 + k)] =
          m[static_cast<std::size_t>(k)] * ax[static_cast<std::size_t>(k)];
    }
    // The axial force of the static solution, taken from ELRES and not from the dynamic record
    // written above.
    const double T = ELRES[static_cast<std::size_t>(nres) * (e - 1)];
    // An end rotation tilts the static axial force and adds to the shear: a rotation of 0.01 with
    // a force of 1000 and F(2) = 5 gives 15. The end forces change sign at the second end, as the
    // moments do, while the rotation terms keep theirs between the ends.
    res[12] = U(6) * T + F(2);
    res[13] = U(12) * T - F(8);
    res[14] = F(3) - U(5) * T;
    res[15] = -(U(11) * T + F(9));
  }
}

void VESNOD(int NNOD, std::span<const std::int32_t> TABLE, std::span<std::int32_t> LIST,
            int& IERR) {
  IERR = 0;
  for (int n = 0; n < NNOD; ++n) {
    // Each node has a record of ten words, so node 3 starts at TABLE[20]. The second word is
    // passed on only if the first is 2; other nodes get 0, so LIST has an entry for every node.
    const std::size_t w = 10 * static_cast<std::size_t>(n);
    LIST[static_cast<std::size_t>(n)] = TABLE[w] == 2 ? TABLE[w + 1] : 0;
  }
}

}  // namespace tendra
