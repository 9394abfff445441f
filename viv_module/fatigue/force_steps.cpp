// The curvature and element-force steps of the analysis driver over the
// rebuilt model in the work array, and the element stiffness matrices of
// the static state that the stiffness route needs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "base/error_stack.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "fem/material_memory.h"
#include "fem/system_formation.h"
#include "viv_module/fatigue/curvature.h"
#include "viv_module/fatigue/element_forces.h"
#include "viv_module/fatigue/fatigue_steps.h"

namespace tendra {

namespace {

// Word w of the system parameters (array 15).
int force_step_key(std::span<std::int32_t> IWA, int w) {
  // The word number w counts from 1, as in the span reads of this array further down, where word
  // 72 is keypar[71].
  return INGET1(IWA, 15, w);
}

// Slots of the force arrays: their layout indexes by element number, so
// room is made for the largest element number on the line.
std::size_t force_step_slots(const VivAnalysis& r) {
  const std::size_t nel = static_cast<std::size_t>(std::max(r.NEL, 0));
  const std::size_t nresp = static_cast<std::size_t>(std::max(r.NRESP, 0));
  // Starting from nel keeps the result at NEL * NRESP slots or more, even when the element numbers
  // are small or the list is empty.
  std::size_t largest = nel;
  for (std::size_t i = 0; i < nel && i < r.elements.size(); ++i) {
    largest = std::max(largest, static_cast<std::size_t>(std::max(r.elements[i], 0)));
  }
  // A slot is the element number plus NEL for each earlier response, so only the last response
  // needs room up to the largest number. With NEL = 3, NRESP = 2 and elements 4, 7 and 9 this
  // gives 3 * 1 + 9 = 12 slots for 6 element-response pairs.
  return nresp == 0 ? 0 : nel * (nresp - 1) + largest;
}

// Both force routes call this first. It replaces the contents with zeros, so the results of an
// earlier route are gone afterwards.
void size_force_arrays(VivAnalysis& r) {
  const std::size_t slots = force_step_slots(r);
  const std::size_t per =
      static_cast<std::size_t>(std::max(r.NEL, 0)) * static_cast<std::size_t>(std::max(r.NRESP, 0));
  // Three values for each element-response pair are followed by three for each slot: 6 pairs and
  // 12 slots give 18 + 36 = 54 values, and 288 in the records below.
  r.forces.assign(3 * per + 3 * slots, 0.0);
  r.force_records.assign(24 * slots, 0.0);
}

ElementForceModel element_force_model(const VivAnalysis& r, const ArrayViews& a) {
  ElementForceModel m;
  m.NIDATS = force_step_key(r.IWA, 2);
  m.NRDATS = force_step_key(r.IWA, 3);
  m.NREDAT = force_step_key(r.IWA, 6);
  m.MNPC = a.ints(17), m.MPMNPC = a.ints(18), m.MADOF = a.ints(20), m.MEQN = a.ints(24);
  m.IASNC = a.ints(31), m.ISEGD = a.ints(26), m.RSEGD = a.reals(27);
  m.RAELDA = a.dbls(30), m.TRANS = a.dbls(86), m.XYZ = a.dbls(40);
  return m;
}

// The formation request of the element stiffness matrices at the static
// state: the frequency-domain mode, which keeps each element's matrix, with
// the full computation (a beam that is not co-rotational forms its
// stiffness only then).
std::vector<std::int32_t> element_stiffness_request(std::span<std::int32_t> IWA) {
  std::vector<std::int32_t> q = formation_record();
  // Words count from 1, so set(41, 1) writes q[40]. Words not set here keep what formation_record
  // gave them.
  const auto set = [&](int w, int v) { q[static_cast<std::size_t>(w - 1)] = v; };
  set(1, 4);
  set(3, 1);
  set(4, 1);
  set(14, force_step_key(IWA, 46));
  set(17, force_step_key(IWA, 48));
  set(18, 1);
  set(41, 1);
  set(42, 1);
  set(44, 1);
  set(58, force_step_key(IWA, 101) >= 1 ? 1 : 0);
  return q;
}

}  // namespace

// Lays a formation model over the work array, with copies where the formation writes element
// states, and runs DYFORM once; the matrices arrive in SK through SKSLOT. IERR is written only on
// failure, so the caller must pass it in as 0 to tell the outcomes apart.
void viv_element_stiffness(VivAnalysis& r, std::vector<double>& SK, int& IERR) {
  const ArrayViews a(r.IWA);
  const std::span<std::int32_t> keypar = a.ints(15), mpar = a.ints(16);
  const int nel = INGET1(r.IWA, 16, 2), neq = INGET1(r.IWA, 16, 11);
  const int nsky = INGET1(r.IWA, 16, 12), ndof = INGET1(r.IWA, 16, 3);
  // Twelve times word 7 values for each element: with word 7 at 12 and 100 elements that is 14400.
  // The sizing has to come before SKSLOT is set below, because a later reallocation would leave
  // the model with a stale view.
  SK.assign(12 * static_cast<std::size_t>(std::max(force_step_key(r.IWA, 7), 1)) *
                static_cast<std::size_t>(std::max(nel, 0)),
            0.0);
  std::vector<std::int32_t> request = element_stiffness_request(r.IWA);
  // The state is static, so one constant zero vector serves as both velocity and acceleration.
  const std::vector<double> rest(static_cast<std::size_t>(std::max(12, ndof)), 0.0);
  std::vector<double> constants(64, 0.0);
  // The system matrix and the right-hand side are scratch for the formation and are dropped on
  // return; only SK reaches the caller.
  std::vector<double> sm(static_cast<std::size_t>(std::max(nsky, 1)), 0.0);
  std::vector<double> b(static_cast<std::size_t>(std::max(neq, 1)), 0.0);
  std::vector<double> trans(9 * static_cast<std::size_t>(std::max(nel, 1)), 0.0);
  std::array<std::int32_t, 6> hyst_flags{};
  std::array<double, 12> hyst_a{}, hyst_b{};
  // The formation updates element states as it goes; the analysis keeps
  // the static state, so the formation works on copies.
  const auto copy_of = [](auto view) { return std::vector(view.begin(), view.end()); };
  std::vector<double> eldat = copy_of(a.dbls(30)), elres = copy_of(a.dbls(41)),
                      fstate = copy_of(a.dbls(75)), contact = copy_of(a.dbls(370)),
                      drag = copy_of(a.dbls(371));
  std::vector<std::int32_t> isthor = copy_of(a.ints(79));
  std::vector<float> elong = copy_of(a.reals(80));

  FormationModel m;
  m.IFOCTL = request, m.ICTRL = keypar, m.MPAR = mpar;
  m.MNPC = a.ints(17), m.MPMNPC = a.ints(18), m.MADOF = a.ints(20);
  m.MEQN = a.ints(24), m.MPMCEQ = a.ints(23), m.MCEQ = a.ints(21);
  m.IASNC = a.ints(31), m.INOCOM = a.ints(33), m.MSTRUC = a.ints(25);
  m.RNOCOM = a.reals(34);
  m.TCEQ = a.dbls(22), m.ISEGD = a.ints(26), m.RSEGD = a.reals(27);
  m.MPCRS = a.ints(29), m.CRSDAT = a.dbls(374);
  m.ICONAT = a.ints(70), m.IROT = a.ints(35), m.IFLX = a.ints(36), m.FDATA = a.dbls(37);
  m.FSTATE = fstate;
  m.ELDAT = eldat, m.XREF = a.dbls(65), m.DISP = a.dbls(39), m.XCUR = a.dbls(40);
  m.VEL = rest, m.ACC = rest;
  m.RKEY = a.reals(60), m.ISTHOR = isthor, m.ELONG = elong, m.DISPREF = a.dbls(81);
  m.CONTACT = contact;
  m.AXF = a.dbls(42), m.TRANS = trans;
  m.ELRES = elres;
  m.IHFLAG = hyst_flags, m.STA = hyst_a, m.STB = hyst_b;
  // The beams' hysteresis at the states the statics committed.
  HysteresisCopies hysteresis;
  if (force_step_key(r.IWA, 48) > 0) {
    bind_hysteresis_copies(a.ints(kHysteresisFlags), a.dbls(kHysteresisStateA),
                           a.dbls(kHysteresisStateB), nel, hysteresis, m);
  }
  // Sections with material memory at the states the statics committed.
  std::vector<double> memory_states, memory_wall;
  // Declared outside the branch, like the two vectors above, so that the storage bound to the
  // model is still alive when DYFORM runs.
  Crs0Memory memory;
  if (force_step_key(r.IWA, 95) == 1) {
    memory_states = copy_of(a.dbls(378)), memory_wall = copy_of(a.dbls(376));
    bind_material_memory(a.ints(375), memory_wall, memory_states, a.dbls(374), a.ints(31),
                         force_step_key(r.IWA, 1), memory, m);
  }
  std::vector<std::int32_t> no_index;
  std::vector<double> no_coefficients;
  m.IPAIR = a.ints(390), m.COEF = a.dbls(392);
  // The stored tables serve only if there is an index pair for every element and the coefficients
  // are not empty. Otherwise both are replaced together, since the indices point into the
  // coefficients.
  if (m.IPAIR.size() < 2 * static_cast<std::size_t>(std::max(nel, 0)) || m.COEF.empty()) {
    no_index.assign(2 * static_cast<std::size_t>(std::max(nel, 0)), 0);
    // Each element gets its own block of ten zero coefficients, addressed from 1: the third
    // element (e = 2) gets the pair 0 and 21, and its block starts at no_coefficients[20].
    for (int e = 0; e < nel; ++e) no_index[2 * static_cast<std::size_t>(e) + 1] = 10 * e + 1;
    no_coefficients.assign(10 * static_cast<std::size_t>(std::max(nel, 1)), 0.0);
    m.IPAIR = no_index, m.COEF = no_coefficients;
  }
  m.SKSLOT = SK;
  m.SM = sm, m.B = b;
  m.CONST = constants;
  m.IASKEW = a.ints(72), m.TSKEW = a.dbls(71);
  m.ISPRIN = a.ints(317), m.RSPRIN = a.dbls(318), m.DRAG = drag;
  const std::span<std::int32_t> grid_head = a.ints(335);
  // The grid is bound only when word 72 asks for it and the head holds the two sizes read here.
  // The length test comes first because a shorter parameter array has no such word.
  if (keypar.size() >= 72 && keypar[71] != 0 && grid_head.size() >= 2) {
    m.grid = SeafloorGrid{a.ints(337), a.reals(336), grid_head, grid_head[0], grid_head[1]};
  }
  if (keypar.size() >= 86 && keypar[85] > 0) {
    m.LINI = a.ints(365), m.LINR = a.reals(366), m.LELEM = a.ints(367), m.NLIN = keypar[85];
  }
  int st = 0;
  DYFORM(m, r.lpri, st);
  // A positive status becomes -1 and a negative one passes through: 3 gives -1, while -2 stays -2.
  if (st != 0) IERR = st < 0 ? st : -1;
}

// Sizes the curvature array and hands the run's fields to the overload of the same name, which the
// longer argument list selects. ELFCRV takes r.curvature as input, so this step has to run before
// it.
void CRVTRE(VivAnalysis& r, int& IERR) {
  const ArrayViews a(r.IWA);
  const std::size_t per =
      static_cast<std::size_t>(std::max(r.NEL, 0)) * static_cast<std::size_t>(std::max(r.NRESP, 0));
  // Twelve values for each element-response pair, or VIVCTL(14) if that is larger: 50 elements and
  // 4 responses need 2400, so a VIVCTL(14) of 3000 would decide. Negative counts are taken as 0.
  r.curvature.assign(
      std::max<std::size_t>(12 * per, static_cast<std::size_t>(std::max(r.VIVCTL[13], 0))), 0.0);
  const CurvatureModel m{r.elements, r.nodes,    a.ints(20), a.ints(24), a.ints(31),
                         a.ints(26), a.ints(15), a.dbls(30), a.dbls(86)};
  CRVTRE(r.curvature, r.kvx, r.NRESP, r.responses, r.omega, r.NEQ, r.NEL, r.NEL + 1, m, r.IDX,
         r.VIVCTL, r.units, r.table.rkvx_print.IPRCRV, r.element_arc, r.lpri, IERR);
}

// The curvature route to the element forces, which works from r.curvature and the section tables
// and needs no stiffness matrices. It fills the same force arrays as VIVELF, so the route that
// runs last decides what they hold.
void ELFCRV(VivAnalysis& r, int& IERR) {
  const ArrayViews a(r.IWA);
  size_force_arrays(r);
  r.force_series.assign(
      3 * static_cast<std::size_t>(std::max(r.VIVCTL[19], 0)) + 4 * force_step_slots(r), 0.0);
  const CrossSections s{force_step_key(r.IWA, 2), a.ints(31), a.ints(26), a.ints(29), a.dbls(374)};
  ELFCRV(r.forces, r.force_records, r.force_series, r.curvature, r.VIVCTL, r.elements, r.IDX,
         r.omega, s, r.table.result_print.IPRELF, r.lpri, IERR);
}

// The stiffness route: it forms the element matrices first and combines them with the responses,
// without using r.curvature. IERR must be 0 on entry, because any other value is taken below as a
// failed formation.
void VIVELF(VivAnalysis& r, int& IERR) {
  size_force_arrays(r);
  std::vector<double> sk;
  viv_element_stiffness(r, sk, IERR);
  if (IERR != 0) {
    // Every formation failure leaves this step as -1, reported under label 7000. The force arrays
    // were already cleared and stay zero.
    IERR = -1;
    ERRRTN("VIVELF", 7000, r.lpri, IERR);
    return;
  }
  const ArrayViews a(r.IWA);
  // The element count and word 7 are read from the same places as in viv_element_stiffness,
  // because they describe the shape SK was given there.
  element_forces_by_stiffness(r.forces, r.force_records, r.responses, r.NEQ, sk,
                              INGET1(r.IWA, 16, 2), force_step_key(r.IWA, 7), r.VIVCTL, r.elements,
                              r.IDX, r.omega, element_force_model(r, a),
                              r.table.result_print.IPRELF, r.lpri, IERR);
}

}  // namespace tendra
