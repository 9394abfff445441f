/*
 * Recomputes the end forces of each element at a converged state and then, for cable and beam
 * elements, the seafloor or soil contact results. NONFOR clears the element results, calls HYDPRE
 * and makes one StepEndPass, which takes the elements in order through the sign of their IASNC
 * entry. The element step runs before the contact step, because contact reads the transformation
 * that the element step leaves in TRANS. Results go straight into the model's arrays through
 * spans. A nonzero status from a step ends the pass.
 */
#include "fem/step_end_forces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/stress_strain_beam.h"
#include "seafloor/seafloor_soil.h"
#include "fem/bar_cable_element.h"
#include "fem/beam_element.h"
#include "fem/connector_elements.h"

namespace tendra {

namespace {

// Formation words (numbered from 1).
constexpr int kMode = 1, kReference = 2, kFull = 4, kEccentricity = 8, kSelector = 10,
              kDampingFlag = 15, kHysteresis = 17, kIsolit = 18, kDampingSwitch = 40,
              kFriction = 41;
// System control words.
constexpr int kNseg = 1, kIbtang = 38, kNel = 69, kIbot3d = 72, kPairs = 95;
// Segment record words.
constexpr int kKind = 1, kCrsType = 13, kAxisOption = 18, kCorotational = 23, kDirections = 25;
// Segment real record words.
constexpr int kPressure = 20, kReferenceVector = 24, kRadius = 40;

// One step-end pass over the elements: the run's constants, the element
// scratch matrices, and a step per element kind and per contact kind. Each
// step returns the failing routine's status (0 when it succeeds).
class StepEndPass {
 public:
  StepEndPass(const StepEndModel& m, int unit);

  // The element's own end forces into its results, and its transformation.
  int element(int e);

 private:
  // The element's seafloor contact (3-D seafloor) or soil contact forces.
  int seafloor_contact(int e, int seg, int kind);
  int soil_contact(int e, int seg, int kind);
  int segment_element(int e, int seg, int& kind);
  int connector_element(int e, int seg, int& kind);
  // An element's end nodes, its results, its transformation and its data.
  struct ElementView {
    // The spans are windows on the model's arrays, so writing to res or T changes ELRES or TRANS
    // directly. MPMNPC is one-based: a pointer of 5 takes the node numbers from zero-based entries
    // 4 and 5 of MNPC. Element 3 has its T at offset 18.
    int n1, n2;
    std::span<double> res, T, eld;
  };
  ElementView view(int e) const {
    const int p = m_.MPMNPC[e - 1];
    const std::size_t i = static_cast<std::size_t>(e - 1);
    return {m_.MNPC[p - 1], m_.MNPC[p], m_.ELRES.subspan(static_cast<std::size_t>(m_.NRES) * i, m_.NRES),
            m_.TRANS.subspan(9 * i, 9), m_.ELDAT.subspan(static_cast<std::size_t>(m_.NR) * i, m_.NR)};
  }
  int fo(int w) const { return m_.IFOCTL[w - 1]; }
  int cw(int w) const { return m_.ICTRL[w - 1]; }
  std::span<const double> node3(std::span<const double> a, int n) const {
    return a.subspan(3 * static_cast<std::size_t>(n - 1), 3);
  }
  // Each node has NRD values. Callers take the first three as translations and, for elements with
  // rotations, the next nine as a 3x3 rotation matrix, so those elements need NRD of at least 12.
  std::span<const double> disp(int n) const {
    return m_.DISP.subspan(static_cast<std::size_t>(m_.NRD) * (n - 1), m_.NRD);
  }
  // Writes its own message and returns -1, which travels up as the element's status, so NONFOR
  // adds its report and stops as for a failing routine.
  int missing(const char* what, int e) {
    unit_write(unit_, Line().A(" *** NONFOR: ").A(what).I(e, 8).str());
    return -1;
  }

  const StepEndModel& m_;
  const int unit_;
  // Members are initialised in the order declared here: damping_ is computed from mode_, and
  // cdamp_ from damping_. Moving one of them up would read an unset value.
  const int mode_;
  const double tol_;
  const double damping_;
  const std::array<double, 3> cdamp_;
  // The element routines need these matrices as arguments, but nothing here assembles them; the
  // pass keeps only the results, transformations and contact data.
  std::array<double, 144> ek_{}, ec_{};
  std::array<double, 12> ef_{};
  std::array<double, 9> tj_{};
  // Handed to SEARES by reference and kept for the whole pass, so a trench heading written for one
  // element is remembered for the next. A new pass starts again at 0.
  int trench_head_ = 0;
};

// The tolerance exponent is five eighths of INSPAR(11): a value of 16 gives 1e-10. CONST word 36
// is read only when the mode is nonzero, so a static pass runs with zero damping.
StepEndPass::StepEndPass(const StepEndModel& m, int unit)
    : m_(m),
      unit_(unit),
      mode_(m.IFOCTL[kMode - 1]),
      tol_(std::pow(10.0, -((5 * INSPAR(11)) / 8))),
      damping_(mode_ != 0 ? m.CONST[36 - 1] : 0.0),
      cdamp_{damping_, 0.0, 0.0} {}

// A positive IASNC entry is a segment number, a negative one is a connector number with its sign
// changed, and zero leaves the element without a step. Only segment elements of kind 1 or 2 go on
// to contact, where control word 38 selects the seafloor (-1) or the soil points (2).
int StepEndPass::element(int e) {
  const int seg = m_.IASNC[e - 1];
  int kind = 0;
  if (seg > 0) {
    if (const int ierr = segment_element(e, seg, kind); ierr != 0) return ierr;
  } else if (seg < 0) {
    if (const int ierr = connector_element(e, seg, kind); ierr != 0) return ierr;
  }
  if (seg <= 0 || (kind != 1 && kind != 2)) return 0;
  if (cw(kIbtang) == -1) return seafloor_contact(e, seg, kind);
  if (cw(kIbtang) == 2) return soil_contact(e, seg, kind);
  return 0;
}

int StepEndPass::segment_element(int e, int seg, int& kind) {
  const StepEndModel& m = m_;
  int IERR = 0;
  const auto [n1, n2, res, T, eld] = view(e);
  const double L0 = eld[0];
  const std::array<double, 3> no_offset{};
  const std::span<const std::int32_t> rec =
      m.ISEGD.subspan(static_cast<std::size_t>(m.NSI) * (seg - 1), m.NSI);
  const std::span<const float> rrec =
      m.RSEGD.subspan(static_cast<std::size_t>(m.NSR) * (seg - 1), m.NSR);
  kind = rec[kKind - 1];
  // MPCRS holds one-based starts and needs one entry beyond the last segment. Starts of 41 and 61
  // give this segment 20 values from offset 40.
  const std::span<const double> table =
      m.CRSDAT.subspan(m.MPCRS[seg - 1] - 1, m.MPCRS[seg] - m.MPCRS[seg - 1]);
  // Just one of these two axial terms can be nonzero: AXFORC is read in the nonzero modes and
  // AXCORR in mode 0.
  const double faxg = mode_ != 0 ? m.AXFORC[e - 1] : 0.0;
  const double fcorr = mode_ == 0 ? m.AXCORR[e - 1] : 0.0;
  const float press = rrec[kPressure - 1];
  const std::span<const double> t0(eld.data() + 1, 9);
  if (kind == 1) {
    CABLE(fo(kReference), 0, fo(kIsolit), faxg, L0, fcorr, rec, table, 0, press,
          node3(m.XREF, n1), node3(m.XREF, n2), disp(n1).first(3), disp(n2).first(3), res, 0, ek_,
          ef_, ec_, fo(kDampingFlag), damping_, unit_, IERR);
    if (IERR != 0) return IERR;
    const std::array<double, 3> ref = {rrec[kReferenceVector - 1], rrec[kReferenceVector],
                                       rrec[kReferenceVector + 1]};
    double el = 0.0;
    TRACOS(T, node3(m.XCUR, n1), node3(m.XCUR, n2), el, rec[kAxisOption - 1], ref, tol_, unit_,
           IERR);
  } else if (kind == 2 && rec[kCorotational - 1] == 1) {
    // Tested before the cross-section type, so a corotational beam comes here even when its type
    // is 14. CORTRA is given no status argument, and this branch therefore returns 0.
    CORTRA(table[1], table[2], table[0], table[3], L0, t0, fo(kIsolit) == 2 ? 1 : 0, faxg, fcorr,
           fo(kFull), 0, 0, node3(m.XCUR, n1), node3(m.XCUR, n2), disp(n2).subspan(3, 9),
           disp(n1).subspan(3, 9), T, ek_, ec_, ef_, res);
  } else if (kind == 2 && rec[kCrsType - 1] == 14) {
    Crs0Element c;
    if (!crs0_element(m.crs0, m.MPCRS, seg, e, rec[kDirections - 1], c))
      return missing("no wall points or material states for the stress-strain beam element", e);
    SSBEAM(fo(kReference), 0, fo(kFull), fo(kEccentricity), 0, 0, L0, eld[11], t0, c.crs,
           rec[6 - 1], disp(n1).subspan(3, 9), disp(n2).subspan(3, 9), node3(m.XREF, n1),
           node3(m.XREF, n2), disp(n1).first(3), disp(n2).first(3), no_offset, no_offset, res,
           0.0, T, ek_, ef_, ec_, fo(kDampingFlag), cdamp_, c.wall, c.state, c.nc, unit_, IERR);
  } else if (kind == 2) {
    // With hysteresis on and a mode below 3, each element has its own history: element 4 uses
    // IHFLAG from offset 18 and STA and STB from 36. Otherwise every beam is given the first
    // element's entries.
    const bool own = mode_ < 3 && fo(kHysteresis) > 0;
    const std::size_t h = own ? static_cast<std::size_t>(e - 1) : 0;
    std::size_t hd = 0, hs = 0;
    if (cw(kPairs) == 1) {
      // IPAIR holds two one-based starts per element, HSTATE first and HDIR second. A start of 25
      // becomes offset 24, and a zero entry is held at offset 0 instead of going negative.
      hs = static_cast<std::size_t>(std::max(m.IPAIR[2 * (e - 1)] - 1, 0));
      hd = static_cast<std::size_t>(std::max(m.IPAIR[2 * (e - 1) + 1] - 1, 0));
    }
    BEAM(fo(kReference), 0, fo(kFull), fo(kEccentricity), 0, fo(kIsolit), faxg, 0, L0, t0, table,
         rec, press, disp(n1).subspan(3, 9), disp(n2).subspan(3, 9), node3(m.XREF, n1),
         node3(m.XREF, n2), disp(n1).first(3), disp(n2).first(3), no_offset, no_offset, fcorr,
         res, 0.0, T, ek_, ef_, m.IHFLAG.subspan(6 * h, 6), m.STA.subspan(12 * h, 12),
         m.STB.subspan(12 * h, 12), 0.0, fo(kHysteresis), 1.0, ec_, fo(kDampingFlag), cdamp_,
         m.HDIR.subspan(hd), m.HSTATE.subspan(hs), rec[kDirections - 1], unit_, IERR);
  }
  return IERR;
}

int StepEndPass::connector_element(int e, int seg, int& kind) {
  const StepEndModel& m = m_;
  int IERR = 0;
  const auto [n1, n2, res, T, eld] = view(e);
  const int r = -seg;
  const int type = m.INOCOM[3 * (r - 1)];
  int icon = m.INOCOM[3 * (r - 1) + 2];
  kind = type == 4 ? 3 : (type == 5 ? 4 : 0);
  if (kind == 0) return 0;
  // The sign is a signal to CONPAR only; the joint number is recovered below with abs. With a
  // selector of 0, joint 3 is passed as -3 but still uses IROT from offset 6.
  if (kind == 3 && (fo(kSelector) == icon || fo(kSelector) == 0)) icon = -icon;
  double s = 0.0;
  int iside = 0, ield = 0;
  CONPAR(fo(kReference), fo(kEccentricity), icon, m.NSI, m.NR, m.NRD, m.MPMNPC, m.MNPC, m.IASNC,
         m.ICONAT, m.ISEGD, m.MPCRS, m.CRSDAT, m.ELDAT, m.XREF, m.DISP, s, tj_, m.ICTRL, type,
         m.INOCOM.subspan(3 * (r - 1), 3), iside, ield, r, unit_, IERR);
  if (IERR != 0) return IERR;
  const int joint = std::abs(icon);
  const std::span<const double> flex =
      kind == 4 ? flex_joint_data(m.IFLX, m.FDATA, joint) : std::span<const double>();
  if (kind == 3 ? m.IROT.size() < 3 * static_cast<std::size_t>(joint)
                : flex.empty() || m.FSTATE.size() < 4 * static_cast<std::size_t>(joint))
    return missing("no joint data for connector element", e);
  if (kind == 3) {
    const std::span<const double> a(m.ELDAT.data() + ield, 9);
    CONECT(m.INOCOM.subspan(3 * (r - 1), 3), m.IROT.subspan(3 * (joint - 1), 3), s, a, T,
           disp(n1).first(3), disp(n1).subspan(3, 9), disp(n2).first(3), disp(n2).subspan(3, 9),
           res, m.NRES, ek_, ef_, ec_, fo(kDampingFlag), cdamp_, unit_, IERR);
    if (IERR != 0) return IERR;
    // The transformation CONPAR returned in tj_ replaces whatever T holds after CONECT, so this
    // copy has to stay after the call.
    std::copy(tj_.begin(), tj_.end(), T.begin());
    return 0;
  }
  // The step end reports the joint's forces without committing its state.
  const std::span<double> state = m.FSTATE.subspan(4 * (joint - 1), 4);
  const std::array<double, 4> saved = {state[0], state[1], state[2], state[3]};
  FLXELM(0, m.IFLX.subspan(6 * (joint - 1), 6), flex, std::span<const double>(eld.data() + 1, 9),
         disp(n1).subspan(3, 9), disp(n2).subspan(3, 9), state, T, ek_, ec_, ef_, res, m.NRES,
         unit_, IERR);
  // The state is put back before the status is returned, so a failed FLXELM call leaves it
  // unchanged too.
  std::copy(saved.begin(), saved.end(), state.begin());
  return IERR;
}

int StepEndPass::seafloor_contact(int e, int seg, int kind) {
  const StepEndModel& m = m_;
  if (m.SEARES_BLOCKS.size() < static_cast<std::size_t>(kContactResultValues) * e ||
      m.ISTHOR.size() < 4 * static_cast<std::size_t>(e) ||
      m.ELONG.size() < 4 * static_cast<std::size_t>(e))
    return missing("no seafloor contact arrays for element", e);
  int IERR = 0;
  const auto [n1, n2, res, T, eld] = view(e);
  const double L0 = eld[0];
  const int dn = kind == 2 ? 6 : 3;
  // In modes 1 and 2 the array covers the whole system and MADOF gives the node's one-based first
  // freedom: 13 for a beam node selects offsets 12 to 17. In other modes both nodes get the
  // leading values. An array that is too short gives an empty view.
  const auto motion = [&](std::span<const double> a, int n) {
    if (a.size() < static_cast<std::size_t>(dn)) return std::span<const double>{};
    if (mode_ != 1 && mode_ != 2) return a.first(dn);
    return a.subspan(m.MADOF[n - 1] - 1, dn);
  };
  const ContactSwitches sw{mode_, -2, 1, 1, fo(kFriction), fo(kDampingSwitch), 0, 0};
  const float radius = m.RSEGD[static_cast<std::size_t>(m.NSR) * (seg - 1) + (kRadius - 1)];
  BOT_3D(sw, cw(kIbot3d), m.RKEY, m.grid, n1, n2, m.NRD, m.ISTHOR.subspan(4 * (e - 1), 4), m.XCUR,
         m.DISP, m.DISPREF, motion(m.VEL, n1), motion(m.VEL, n2), motion(m.ACC, n1),
         motion(m.ACC, n2), m.CONST, m.ELONG.subspan(4 * (e - 1), 4), e, kind, radius, 0.0, 0, {},
         {}, 0, SeafloorAssembly{},
         m.SEARES_BLOCKS.subspan(static_cast<std::size_t>(kContactResultValues) * (e - 1),
                                 kContactResultValues),
         T, L0, unit_, IERR);
  return IERR;
}

// The tables are checked only when the element has contact points, so a model may omit them if no
// element has a positive ISCP entry. ISCP itself must still reach element e.
int StepEndPass::soil_contact(int e, int seg, int kind) {
  const StepEndModel& m = m_;
  if (m.ISCP.size() < static_cast<std::size_t>(e) ||
      (m.ISCP[e - 1] > 0 &&
       (m.soil.MSOPT.size() < static_cast<std::size_t>(15) * seg ||
        m.soil.SOIPAR.size() < static_cast<std::size_t>(650) * seg ||
        m.soil.POINTS.size() <=
            static_cast<std::size_t>(m.ISCP[e - 1] - 1) * kContactPointWords)))
    return missing("no soil contact tables for element", e);
  const int iscp = m.ISCP[e - 1];
  if (iscp <= 0) return 0;
  int IERR = 0;
  const auto [n1, n2, res, T, eld] = view(e);
  float s1 = 0.0f, s2 = 0.0f;
  LINCOO(s1, s2, e, m.ISEGD, m.NSI, m.soil.LINFEM, m.IASNC, m.RSEGD, m.NSR, m.ICTRL, unit_, IERR);
  if (IERR != 0) return IERR;
  // Successive MADOF entries differ by the node's number of freedoms: 13 and 19 give 6. SEARES
  // takes the smaller of the two ends and uses the cubic beam shape from 4 upwards unless the
  // element is lumped.
  const int d1 = m.MADOF[n1] - m.MADOF[n1 - 1], d2 = m.MADOF[n2] - m.MADOF[n2 - 1];
  const auto motion = [&](std::span<const double> a, int n, int d) {
    if (a.empty()) return a;
    if (mode_ != 1 && mode_ != 2) return a.first(std::min<std::size_t>(a.size(), d));
    return a.subspan(m.MADOF[n - 1] - 1, d);
  };
  SoilElement el;
  el.IFOCTL = m.IFOCTL, el.ICTRL = m.ICTRL, el.IEL = e, el.ISEG = seg, el.KIND = kind;
  el.ISCP = iscp, el.X1 = node3(m.XCUR, n1), el.X2 = node3(m.XCUR, n2);
  el.ISOIL = m.soil.MSOPT.subspan(static_cast<std::size_t>(15) * (seg - 1), 15);
  el.SEAREF = m.soil.BOTPAR, el.COUNTERS = m.soil.COUNTERS;
  if (m.NRD > 3) el.R1 = disp(n1).subspan(3, 9), el.R2 = disp(n2).subspan(3, 9);
  el.TEL = T, el.TREF = std::span<const double>(eld.data() + 1, 9);
  el.V1 = motion(m.VEL, n1, d1), el.V2 = motion(m.VEL, n2, d2);
  el.NDOF1 = d1, el.NDOF2 = d2;
  el.SOIPAR = m.soil.SOIPAR.subspan(static_cast<std::size_t>(650) * (seg - 1), 650);
  el.grid = m.grid;
  el.RSEG = m.RSEGD.subspan(static_cast<std::size_t>(m.NSR) * (seg - 1), m.NSR);
  el.S1 = s1, el.S2 = s2, el.CONST = m.CONST, el.RKEY = m.RKEY;
  // POINTS is cut to begin at the element's first point, since SEARES counts its records from
  // there. RESULTS and COUNTERS are passed whole because SEARES offsets those by ISCP itself;
  // cutting them as well would apply the offset twice.
  el.POINTS = m.soil.POINTS.subspan(static_cast<std::size_t>(iscp - 1) * kContactPointWords);
  el.time = m.time;
  // SEARES adds to the contact counters and updates the running extremes in mode 2, so a second
  // pass over the same state counts its points again.
  SEARES(el, m.soil.RESULTS, trench_head_, unit_, IERR);
  return IERR;
}

}  // namespace

void NONFOR(const StepEndModel& m, int unit, int& IERR) {
  IERR = 0;
  // The failing routine has reported; NONFOR adds its own report and hands
  // the status back unchanged.
  const auto fail = [&]() { ERRRTN("NONFOR", 0, unit, IERR); };
  const int nel = m.ICTRL[kNel - 1];
  // Clearing comes before HYDPRE, which is handed the same array; done later it would erase
  // anything stored there. Elements that no step handles keep what these two calls leave.
  std::fill(m.ELRES.begin(), m.ELRES.begin() + static_cast<std::size_t>(m.NRES) * nel, 0.0);
  HYDPRE(m.ICTRL[kNseg - 1], m.ISEGD, m.NSI, m.RSEGD, m.NSR, m.RKEY, m.MNPC, m.MPMNPC, m.XCUR, nel,
         m.LINI, m.LINR, m.LELEM, m.NLIN, m.ELRES, m.NRES, m.ELDAT, m.NR, 0, IERR);
  if (IERR != 0) return fail();
  StepEndPass pass(m, unit);
  for (int e = 1; e <= nel; ++e) {
    IERR = pass.element(e);
    if (IERR != 0) return fail();
  }
}

}  // namespace tendra
