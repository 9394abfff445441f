/*
 * Reads the cards of one cross-section component, echoes each item with a remark, checks it and
 * stores it in nine arrays of the work array. Each entry function picks a variant and hands it to
 * a reader object, whose run() defines the four arrays of fixed length and then takes the cards in
 * a fixed order. The classification card turns the stiffness codes into a bending kind and a
 * torsion kind, and these decide the lengths of the later arrays and which cards follow. The
 * external volume on the mass card also supplies the default hydrodynamic diameter much later. A
 * step that returns false has already reported and moved the card position, so run() just returns.
 * Values last read are kept per group between calls.
 */
#include "input_module/cross_section_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "input_module/group_reader_support.h"

namespace tendra {

using namespace group_input;

namespace {

constexpr int kRemarkWidth = 50;
constexpr std::string_view kInputError = "*** ERROR INPUT ***";

// Labels handed to ERRRTN, one per reason for giving up: a rejected value, an undecodable card, an
// array that could not be defined.
constexpr int kLabelRejected = 7000;
constexpr int kLabelUndecodable = 7010;
constexpr int kLabelDefine = 7020;

constexpr float kPi = 3.1415927F;

// Items without defaults keep the last value read for them by the same
// reader in the run; a table entry starts from the previous entry read.
struct CrossSectionMemory {
  // Temperature, expansion coefficients, stiffness codes, contact radii, linear drag and
  // hydrodynamic diameter are absent here because each call starts them from a fixed or computed
  // default.
  float mass = 0.0F, vext = 0.0F, vint = 0.0F, rgyr = 0.0F;
  float ea = 0.0F, eaf = 0.0F, elong = 0.0F;
  float ei = 0.0F, jump = 0.0F, pressure = 0.0F;
  float curvature = 0.0F, moment = 0.0F;
  float gt = 0.0F, gneg = 0.0F, gpos = 0.0F, tmoment = 0.0F, twist = 0.0F;
  float cdt = 0.0F, cdn = 0.0F, cat = 0.0F, can = 0.0F;
  float tcap = 0.0F, cmax = 0.0F;
};
// One memory per group, so an item omitted for CRS3 never picks up a value read for CRS1.
CrossSectionMemory memory_crs1;
CrossSectionMemory memory_crs3;

// Which of the two groups is read: the kind code and the stress-geometry
// defaults differ.
struct Variant {
  std::string_view name;   // reader name for the error stack
  std::string_view title;  // four-letter component name
  // Stored as the first integer word of the component.
  int kind;
  // Selects how the stress-geometry defaults in mass_card() treat an internal volume that is not
  // below the external one.
  bool crs3;
  CrossSectionMemory& memory;
};

// The reading state of one call.
class CrossSectionReader {
 public:
  // Holds references to the variant, the component number and the error code, so the caller's
  // variables change while the cards are read and the reader must not outlive the call that made
  // it.
  CrossSectionReader(const Variant& v, int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA,
                     int MAXCMP, int unit, int& IERR)
      : v_(v),
        m_(v.memory),
        I0_(I0),
        R0_(R0),
        icmpty_(ICMPTY),
        iwa_(IWA),
        maxcmp_(MAXCMP),
        unit_(unit),
        ierr_(IERR) {}

  void run();

 private:
  // Report and skip to the next identifier card; the reader then returns.
  void stop(int label) {
    // The code is set before ERRRTN because it is passed on to it. Callers must return at once
    // after stop(), since the card they were reading is no longer current.
    ierr_ = -1;
    ERRRTN(v_.name, label, unit_, ierr_);
    SKPCRD(0);
  }
  // Tested after a batch of reads and before the values go into an array. On false the report and
  // the skip are already done.
  bool decoded() {
    if (!card_failed()) return true;
    stop(kLabelUndecodable);
    return false;
  }
  // Marks the error but does not stop, so the remaining items of a card are still echoed with
  // their own remarks before the caller tests ierr_. A later good value does not clear the code.
  // The empty result on success lets a caller put its own remark in place.
  std::string_view check(bool ok, std::string_view text = kInputError) {
    if (ok) return "";
    ierr_ = -1;
    return text;
  }
  void line(std::string_view text) { unit_write(unit_, Line().X(5).A(text).str()); }
  void value(std::string_view label, float x, std::string_view rem = "") {
    echo_exp(unit_, label, x, rem, kRemarkWidth);
  }

  bool component_card();
  bool mass_card();
  bool classification_card();
  bool axial();
  bool bending();
  bool torsion();
  bool hydrodynamics();
  void capacity();

  const Variant& v_;
  CrossSectionMemory& m_;
  int I0_, R0_;
  int& icmpty_;
  std::span<std::int32_t> iwa_;
  int maxcmp_;
  int unit_;
  int& ierr_;

  // Positions of the arrays in the work array, filled when each is defined; iword and rword count
  // the words of an array from 1.
  int pi0_ = 0, pi1_ = 0, pr0_ = 0, pr1_ = 0;
  int pax_ = 0, pbe_ = 0, pto_ = 0, phy_ = 0, pca_ = 0;
  // Set by mass_card() and read by hydrodynamics(), which therefore has to come later.
  float hdiam_default_ = 0.0F;
  // These initial values stand for codes omitted from the classification card: constant axial
  // stiffness, and no bending, torsion, pressure dependency or hysteresis.
  int iax_ = 1, iej_ = 0, igt_ = 0, ipres_ = 0, imf_ = 0;
  float hard_ = 0.0F;
  // Bending kind: 0 none, 1 constant, 2 linear in pressure, 3 moment against curvature, 4 moment
  // against curvature and pressure; a negative sign adds hysteresis data. Torsion kind: 0 none, 1
  // constant, -1 bi-linear, 2 symmetric pairs, -2 general pairs; here the sign has nothing to do
  // with hysteresis.
  int bkind_ = 0, tkind_ = 0;
};

bool CrossSectionReader::component_card() {
  float temp = 0.0F, alpha = 0.0F, beta = 0.0F;
  NXTCRD();
  // The proposed number is the default for the item, and the caller's variable is overwritten even
  // if the number is then rejected.
  FRDIN1(icmpty_);
  FRDRE3(temp, alpha, beta);
  if (!decoded()) return false;
  echo_int(unit_, "COMPONENT TYPE NUMBER . . . . . . . . .:", icmpty_,
           check(icmpty_ >= 1 && icmpty_ <= maxcmp_), kRemarkWidth);
  echo_fix(unit_, "TEMPERATURE AT WHICH THE SPEC. APPLIES :", temp, 6, 2, "", 0);
  unit_write(unit_,
             Line().X(5).A("THERMAL EXPANSION COEFFICIENT . . . . .:").PE(alpha, 12, 3).str());
  unit_write(unit_,
             Line().X(5).A("PRESSURE EXPANSION COEFFICIENT (1/F/L2):").PE(beta, 12, 3).str());
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  // Nothing is stored until the number has passed its range test.
  iword(iwa_, pi0_, 1) = v_.kind;
  rword(iwa_, pr0_, 1) = temp;
  rword(iwa_, pr0_, 2) = alpha;
  rword(iwa_, pr0_, 3) = beta;
  return true;
}

// The items are read in three batches because the defaults of the second depend on the volumes in
// the first. For example, vext 0.0314159 and vint 0.0201062 give diameters 0.2 and 0.16, hence
// area 0.0113097, thickness 0.02 and section modulus 4.637E-4. Items present on the card then
// replace these defaults.
bool CrossSectionReader::mass_card() {
  NXTCRD();
  FRDRE4(m_.mass, m_.vext, m_.vint, m_.rgyr);
  // Stress geometry from the volumes just read, computed in single precision.
  const float d_out = std::sqrt(std::fabs(4.0F * m_.vext / kPi));
  const float d_in = std::sqrt(std::fabs(4.0F * m_.vint / kPi));
  // Divides by the outer diameter, so the result is meaningless for a zero external volume; both
  // branches below use it only when d_out exceeds 1.0E-9.
  const float modulus =
      kPi * (d_out * d_out * d_out * d_out - d_in * d_in * d_in * d_in) / (32.0F * d_out);
  float area = 0.0F, wmod = 0.0F, dout = 0.0F, thick = 0.0F;
  // CRS3 sets each default by itself, while CRS1 sets the four together or leaves them at zero.
  // With vint above vext, CRS3 still gets the outer diameter, with area and thickness clamped to
  // 0, and CRS1 gets 0 for all four.
  if (v_.crs3) {
    area = std::max(m_.vext - m_.vint, 0.0F);
    wmod = d_out > 1.0E-9F ? modulus : 0.0F;
    dout = d_out;
    thick = std::max((d_out - d_in) / 2.0F, 0.0F);
  } else if (d_out > 1.0E-9F && m_.vext > m_.vint) {
    area = m_.vext - m_.vint;
    wmod = modulus;
    dout = d_out;
    thick = (d_out - d_in) / 2.0F;
  }
  // Taken from the external volume and not from dout, so a stress diameter given on the card does
  // not alter the hydrodynamic default.
  hdiam_default_ = d_out;
  FRDRE4(area, wmod, dout, thick);
  if (!decoded()) return false;
  unit_write(unit_, "");
  line("MASS AND VOLUME :");
  const float first[8] = {m_.mass, m_.vext, m_.vint, m_.rgyr, area, wmod, dout, thick};
  static constexpr std::string_view labels[10] = {
      "MASS-UNIT LENGTH (M/L)  . . . . . . . .:", "EXTERNAL VOLUME/LENGTH (L2) . . . . . .:",
      "INTERNAL VOLUME/LENGTH (L2) . . . . . .:", "RADIUS OF GYRATION ABOUT X-AXIS (L) . .:",
      "AREA FOR STRESS CALCULATIONS (L2) . . .:", "SECTION MODULUS FOR STRESS CAL. (L3)  .:",
      "OUTER DIAMETER FOR STRESS CAL. (L)  . .:", "THICKNESS FOR STRESS CAL. (L) . . . . .:",
      "EXTERNAL RADIUS FOR CONTACT (L)  . .. .:", "INTERNAL RADIUS FOR CONTACT (L)  . .. .:"};
  // The last two labels belong to the contact radii, which are read only if these eight values
  // pass.
  for (int i = 0; i < 8; ++i) value(labels[i], first[i], check(first[i] >= 0.0F));
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  float rext = 0.0F, rint = 0.0F;
  FRDRE2(rext, rint);
  if (!decoded()) return false;
  // A rejected contact radius stops the group after the classification card.
  value(labels[8], rext, check(rext >= 0.0F));
  value(labels[9], rint, check(rint >= 0.0F));
  // Reached with ierr_ at -1 too if a contact radius was rejected; the code stays set, and
  // classification_card() ends the group when it tests it.
  for (int i = 0; i < 8; ++i) rword(iwa_, pr1_, i + 1) = first[i];
  rword(iwa_, pr1_, 9) = rext;
  rword(iwa_, pr1_, 10) = rint;
  return true;
}

// Works in three stages: judge the combination of codes and derive the two kinds, stop if a code
// was rejected, then size and define the five arrays the later steps fill. Those steps rely on the
// kinds and lengths agreeing with what they write.
bool CrossSectionReader::classification_card() {
  NXTCRD();
  FRDIN5(iax_, iej_, igt_, ipres_, imf_);
  FRDRE1(hard_);
  if (!decoded()) return false;
  unit_write(unit_, "");
  line("STIFFNESS PROPERTIES CLASSIFICATION :");
  const auto echo = [&](std::string_view label, int x, std::string_view rem) {
    echo_int(unit_, label, x, rem, kRemarkWidth);
  };
  constexpr std::string_view kBend = "BENDING STIFFNESS CODE  . . . :";
  constexpr std::string_view kTors = "TORSION STIFFNESS CODE  . . . :";
  constexpr std::string_view kHyst = "HYSTERESIS OPTION CODE  . . . :";
  std::string_view rem;
  // A code above 1 is itself the number of force and elongation pairs; zero and negative codes are
  // rejected.
  if (iax_ == 1) {
    rem = "CONSTANT STIFFNESS";
  } else if (iax_ > 1) {
    rem = "(PAIRS TO BE SPECIFIED)";
  } else {
    rem = check(false);
  }
  echo("AXIAL STIFFNESS CODE  . . . . :", iax_, rem);

  bool imf_echoed = false;
  // Bending and torsion must both be zero or both be non-zero. This and the next two branches
  // leave the kinds unset, which does no harm because the error code ends the group before they
  // are used.
  if ((iej_ == 0) != (igt_ == 0)) {
    echo(kBend, iej_, "");
    echo(kTors, igt_, "");
    line(check(false, "*** ERROR IN COMBINATION OF IEJ AND IGT ***"));
  } else if (imf_ != 0 && iej_ == 0) {
    echo(kBend, iej_, "");
    echo(kHyst, imf_, "");
    line(check(false, "*** ERROR IN COMBINATION OF IEJ AND IMF ***"));
    imf_echoed = true;
  } else if (imf_ > 1) {
    echo(kHyst, imf_, check(false, "*** ERROR IN IMF ***"));
    line("Only IMF=0 or IMF=1 possible in present version");
    imf_echoed = true;
  } else {
    if (iej_ == 0) {
      bkind_ = 0;
      rem = "ZERO BENDING STIFFNESS";
    } else if (iej_ == 1) {
      rem = "CONSTANT STIFFNESS";
    } else if (iej_ > 1) {
      rem = "(PAIRS TO BE SPECIFIED)";
    } else {
      rem = check(false);
    }
    echo(kBend, iej_, rem);
    if (igt_ == 0) {
      tkind_ = 0;
      rem = "ZERO STIFFNESS";
    } else if (igt_ == 1) {
      tkind_ = 1;
      rem = "CONSTANT STIFFNESS";
    } else if (igt_ == -1) {
      tkind_ = -1;
      rem = "BI-LINEAR RELATION";
    } else if (igt_ > 1) {
      tkind_ = 2;
      rem = "SYMMETRIC - POSITIVE PAIRS SPECIFIED";
    } else {
      tkind_ = -2;
      rem = "GENERAL  - ALL PAIRS SPECIFIED";
    }
    echo(kTors, igt_, rem);
  }

  // The size of the bending kind comes from the bending and pressure codes together. It must be
  // settled before the hysteresis test below, which only flips its sign.
  if (ipres_ == 0) {
    rem = "NO PRESSURE DEPENDENCY";
    if (iej_ == 1) bkind_ = 1;
    if (iej_ > 1) bkind_ = 3;
  } else if (ipres_ == 1) {
    bkind_ = 2;
    // Linear pressure dependency interpolates between two constant stiffnesses, so it is accepted
    // with bending code 1 alone.
    rem = check(iej_ == 1);
    if (rem.empty()) rem = "LINEAR PRESSURE DEPENDENCY";
  } else if (ipres_ > 1) {
    // Pressure pairs go with a bending table only; with a constant bending
    // stiffness no bending kind would fit the card that follows.
    rem = check(iej_ != 1);
    if (rem.empty()) rem = "(PAIRS TO BE SPECIFIED)";
    if (iej_ > 1) bkind_ = 4;
  } else {
    rem = check(false);
  }
  echo("PRESSURE DEPENDENCY PARAMETER :", ipres_, rem);

  if (!imf_echoed) {
    if (imf_ == 0) {
      rem = "NO HYSTERESIS";
    } else if (imf_ == 1 && iej_ >= 1) {
      rem = iej_ == 1 ? "MOMENT JUMP AT REVERSED LOADING" : "SYMMETRIC UN- AND RELOADING CURVES";
      bkind_ = -bkind_;
    } else {
      rem = check(false);
    }
    echo(kHyst, imf_, rem);
  }

  // The parameter is tested and stored only for a bending table with hysteresis; in other cases a
  // value on the card is ignored.
  if (iej_ > 1 && imf_ == 1) {
    const bool ok = hard_ >= 0.0F && hard_ <= 1.0F;
    unit_write(unit_, Line()
                          .X(5)
                          .A("HARDENING PARAMETER  .  . . . :")
                          .F(hard_, 5, 2)
                          .X(2)
                          .A(remark(ok ? "HARDENING PARAMETER" : check(false), kRemarkWidth))
                          .str());
  }
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }

  // Lengths in 64 bits: codes too large for the work array fail its definition.
  const std::int64_t igt = igt_;
  // Number of stored pairs, not of pairs read. Symmetric code 4 gives 7: the origin, three
  // positive pairs and their three mirrors. The bi-linear relation is held as 3 pairs.
  const std::int64_t ntors = tkind_ == 0    ? 0
                             : tkind_ == 1  ? 1
                             : tkind_ == -1 ? 3
                             : tkind_ == 2  ? 2 * igt - 1
                                            : (igt < 0 ? -igt : igt);
  iword(iwa_, pi1_, 1) = iax_;
  iword(iwa_, pi1_, 2) = iej_;
  // Clamped because twice a large code does not fit the 32-bit word.
  iword(iwa_, pi1_, 3) = static_cast<std::int32_t>(std::min<std::int64_t>(ntors, INT32_MAX));
  iword(iwa_, pi1_, 4) = ipres_;
  iword(iwa_, pi1_, 5) = imf_;
  const std::int64_t nax = iax_ == 1 ? 1 : 2LL * iax_;
  const std::int64_t n = iej_;
  const std::int64_t p = ipres_;
  std::int64_t nbend = 0;
  // Each length must equal the number of words bending() collects for the same kind. With 5
  // curvatures and 3 pressures, kind 4 needs 15 moments, 5 curvatures and 3 pressures, 23 words,
  // and kind -4 needs 24.
  switch (std::abs(bkind_)) {
    case 1:
      nbend = bkind_ > 0 ? 1 : 2;
      break;
    case 2:
      nbend = bkind_ > 0 ? 4 : 6;
      break;
    case 3:
      nbend = 2 * n + (bkind_ < 0 ? 1 : 0);
      break;
    case 4:
      nbend = n * p + n + p + (bkind_ < 0 ? 1 : 0);
      break;
    default:
      nbend = 0;
  }
  const std::int64_t ntlen = tkind_ == 1 ? 1 : 2 * ntors;
  // Defined only now because the lengths depend on the accepted codes. The chain ends at the first
  // array that fails, and the positions of the later ones are then not to be used.
  if (!define_array(iwa_, R0_ + 2, nax, true, pax_, kLabelDefine) ||
      !define_array(iwa_, R0_ + 3, nbend, true, pbe_, kLabelDefine) ||
      !define_array(iwa_, R0_ + 4, ntlen, true, pto_, kLabelDefine) ||
      !define_array(iwa_, R0_ + 5, 8, true, phy_, kLabelDefine) ||
      !define_array(iwa_, R0_ + 6, 2, true, pca_, kLabelDefine)) {
    ierr_ = -10;
    ERRRTN(v_.name, kLabelDefine, unit_, ierr_);
    NXTCRD();
    return false;
  }
  return true;
}

// Fills the array with either the one stiffness or the pairs in card order, force before
// elongation. The pairs are held back in a vector so that a rejected table is echoed to its end
// but not stored.
bool CrossSectionReader::axial() {
  unit_write(unit_, "");
  line("AXIAL STIFFNESS :");
  if (iax_ == 1) {
    NXTCRD();
    FRDRE1(m_.ea);
    if (!decoded()) return false;
    value("AXIAL STIFFNESS . . (F) :", m_.ea, check(m_.ea >= 0.0F));
    if (ierr_ != 0) {
      stop(kLabelRejected);
      return false;
    }
    rword(iwa_, pax_, 1) = m_.ea;
    return true;
  }
  line("EAF : AXIAL FORCE (F)");
  line("ELONG : RELATIVE ELONGATION ( )");
  line("  NO         EAF       ELONG");
  std::vector<float> pairs(static_cast<std::size_t>(2 * iax_));
  NXTCRD();
  for (int k = 1; k <= iax_; ++k) {
    FRDRE2(m_.eaf, m_.elong);
    if (!decoded()) return false;
    pairs[2 * k - 2] = m_.eaf;
    pairs[2 * k - 1] = m_.elong;
    // Force and elongation must both rise strictly; the first pair is free. For k = 3 the
    // comparison is with elements 2 and 3, the second pair.
    const bool ok = k == 1 || (m_.eaf > pairs[2 * k - 4] && m_.elong > pairs[2 * k - 3]);
    unit_write(unit_, Line()
                          .X(5)
                          .I(k, 4)
                          .PE(m_.eaf, 12, 4)
                          .PE(m_.elong, 12, 4)
                          .X(2)
                          .A(remark(check(ok), kRemarkWidth))
                          .str());
  }
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  for (int i = 0; i < 2 * iax_; ++i) rword(iwa_, pax_, i + 1) = pairs[i];
  return true;
}

// Reads no card at all when the bending kind is 0. Otherwise each case gathers its words in b in
// storage order, and the common end writes them once no value has been rejected.
bool CrossSectionReader::bending() {
  if (bkind_ == 0) return true;
  constexpr std::string_view kEi = "BENDING STIFFNESS AROUND Y-AXIS  (FL2) :";
  constexpr std::string_view kJump = "MOMENT JUMP AT UN- AND RELOADING (FL2) :";
  std::vector<float> b;
  const int n = iej_;
  const int p = ipres_;
  unit_write(unit_, "");
  switch (std::abs(bkind_)) {
    case 1: {
      NXTCRD();
      FRDRE1(m_.ei);
      // The moment jump is asked for only with hysteresis, and it becomes the second stored word.
      if (bkind_ < 0) FRDRE1(m_.jump);
      if (!decoded()) return false;
      line("BENDING STIFFNESS :");
      value(kEi, m_.ei, check(m_.ei >= 0.0F));
      b.push_back(m_.ei);
      if (bkind_ < 0) {
        value(kJump, m_.jump, check(m_.jump >= 0.0F));
        b.push_back(m_.jump);
      }
      break;
    }
    case 2: {
      // Layout: stiffness and pressure of point 1, the same for point 2, then the two moment jumps
      // if there is hysteresis.
      float v[6] = {};
      NXTCRD();
      for (int i = 0; i < 2; ++i) {
        FRDRE1(m_.ei);
        FRDRE1(m_.pressure);
        v[2 * i] = m_.ei;
        v[2 * i + 1] = m_.pressure;
      }
      if (bkind_ < 0) {
        FRDRE1(m_.jump);
        v[4] = m_.jump;
        FRDRE1(m_.jump);
        v[5] = m_.jump;
      }
      if (!decoded()) return false;
      line("BENDING STIFFNESS :");
      // The second pressure must exceed the first. The fault lies in the pair of points, so the
      // one remark is shown beside both.
      const std::string_view prem = check(v[3] > v[1]);
      for (int i = 0; i < 2; ++i) {
        line(i == 0 ? "POINT NO 1 :" : "POINT NO 2 :");
        value(kEi, v[2 * i], prem);
        value("CORRESPONDING PRESSURE . . . . . (FL2) :", v[2 * i + 1], prem);
        if (bkind_ < 0) value(kJump, v[4 + i], check(v[4 + i] >= 0.0F));
      }
      b.assign(v, v + (bkind_ < 0 ? 6 : 4));
      break;
    }
    case 3: {
      line("BENDING STIFFNESS DESCRIPTION :");
      std::vector<float> curv(static_cast<std::size_t>(n)), mom(static_cast<std::size_t>(n));
      NXTCRD();
      for (int k = 0; k < n; ++k) {
        FRDRE1(m_.curvature);
        curv[k] = m_.curvature;
        if (!decoded()) return false;
        // Curvatures start at exactly zero and rise strictly. The negated comparison also rejects
        // a value that is not a number.
        if (k == 0 ? curv[0] != 0.0F : !(curv[k] > curv[k - 1])) {
          check(false);
          unit_write(unit_, Line().X(5).A("*** ERROR INPUT ***, CURV = ").PE(curv[k], 12, 4).str());
        }
      }
      NXTCRD();
      for (int k = 0; k < n; ++k) {
        FRDRE1(m_.moment);
        mom[k] = m_.moment;
        if (!decoded()) return false;
        // Only the first moment is tested, as the curve must pass through the origin; later
        // moments may rise or fall.
        if (k == 0 && mom[0] != 0.0F) {
          check(false);
          unit_write(unit_, Line().X(5).A("*** ERROR INPUT ***, BMOMY = ").PE(mom[k], 12, 4).str());
        }
      }
      line("  NO   CURVATURE      MOMENT");
      line("        (1/L)          (FL)");
      for (int k = 0; k < n; ++k) {
        unit_write(unit_, Line().X(5).I(k + 1, 4).PE(curv[k], 12, 4).PE(mom[k], 12, 4).str());
      }
      // Stored as the curvatures, then the moments, then the hardening parameter. With 3 points
      // the moments take words 4 to 6 and the parameter word 7.
      b = curv;
      b.insert(b.end(), mom.begin(), mom.end());
      if (bkind_ < 0) b.push_back(hard_);
      break;
    }
    case 4: {
      line("BENDING STIFFNESS SPECIFICATION :");
      line("CURVATURES :");
      std::vector<float> curv(static_cast<std::size_t>(n)), pres(static_cast<std::size_t>(p)),
          mom(static_cast<std::size_t>(n * p));
      NXTCRD();
      for (int k = 0; k < n; ++k) {
        FRDRE1(m_.curvature);
        curv[k] = m_.curvature;
        if (!decoded()) return false;
        const bool ok = k == 0 ? curv[0] == 0.0F : curv[k] > curv[k - 1];
        unit_write(unit_, Line()
                              .X(5)
                              .I(k + 1, 4)
                              .PE(curv[k], 12, 4)
                              .X(2)
                              .A(remark(check(ok), kRemarkWidth))
                              .str());
      }
      line("PRESSURES :");
      NXTCRD();
      for (int j = 0; j < p; ++j) {
        FRDRE1(m_.pressure);
        pres[j] = m_.pressure;
        if (!decoded()) return false;
        const bool ok = j == 0 || pres[j] > pres[j - 1];
        unit_write(unit_, Line()
                              .X(5)
                              .I(j + 1, 4)
                              .PE(pres[j], 12, 4)
                              .X(2)
                              .A(remark(check(ok), kRemarkWidth))
                              .str());
      }
      line("BENDING MOMENT :");
      NXTCRD();
      for (int j = 0; j < p; ++j) {
        for (int k = 0; k < n; ++k) {
          FRDRE1(m_.moment);
          // Curvature runs fastest. With 3 curvatures and 2 pressures, the moment at the last
          // curvature and second pressure is element 5 here and word 3 + 2 + 6 = 11 of the array.
          mom[j * n + k] = m_.moment;
          if (!decoded()) return false;
          // The curve for each pressure has to start from zero moment, matching the first
          // curvature, which must be zero.
          if (k == 0 && m_.moment != 0.0F) {
            check(false);
            unit_write(unit_,
                       Line().X(5).A("*** ERROR INPUT ***, BMOMY = ").PE(m_.moment, 12, 4).str());
          }
        }
      }
      line("CURV. NO  PRES. NO     MOMENT");
      for (int j = 0; j < p; ++j) {
        for (int k = 0; k < n; ++k) {
          unit_write(unit_, Line().X(5).I(k + 1, 8).I(j + 1, 10).PE(mom[j * n + k], 12, 4).str());
        }
      }
      b = curv;
      b.insert(b.end(), pres.begin(), pres.end());
      b.insert(b.end(), mom.begin(), mom.end());
      if (bkind_ < 0) b.push_back(hard_);
      break;
    }
    default:
      break;
  }
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  // The vector counts from 0 and the array words from 1.
  for (std::size_t i = 0; i < b.size(); ++i) rword(iwa_, pbe_, static_cast<int>(i) + 1) = b[i];
  return true;
}

// Brings each kind except the constant one to the same form, moment and twist pairs in order of
// rising twist, and stores them after the checks.
bool CrossSectionReader::torsion() {
  if (tkind_ == 0) return true;
  unit_write(unit_, "");
  line("TORSION STIFFNESS :");
  std::vector<float> t;
  const auto pair_line = [&](int k, float mo, float tw, std::string_view rem) {
    unit_write(
        unit_,
        Line().X(5).I(k, 4).PE(mo, 12, 4).PE(tw, 12, 4).X(2).A(remark(rem, kRemarkWidth)).str());
  };
  if (tkind_ == 1) {
    NXTCRD();
    FRDRE1(m_.gt);
    if (!decoded()) return false;
    // Zero is rejected here, unlike for axial and bending stiffness, because zero torsion is
    // expressed by its own code.
    value("CONSTANT STIFFNESS  (FL2/RAD):", m_.gt, check(m_.gt > 0.0F));
    t.push_back(m_.gt);
  } else if (tkind_ == -1) {
    NXTCRD();
    FRDRE2(m_.gneg, m_.gpos);
    if (!decoded()) return false;
    value("STIFFNESS NEGATIVE TWIST (FL):", m_.gneg, check(m_.gneg > 0.0F));
    value("STIFFNESS POSITIVE TWIST (FL):", m_.gpos, check(m_.gpos > 0.0F));
    // The two stiffnesses become a curve through the origin with end points at twist -1 and 1.
    // Values 2 and 3 give the pairs (-2, -1), (0, 0), (3, 1).
    t = {-m_.gneg, -1.0F, 0.0F, 0.0F, m_.gpos, 1.0F};
  } else if (tkind_ == 2) {
    line("  NO  MOMENT (FL)  TWIST (RAD/L)");
    const int n = igt_;
    std::vector<float> mo(static_cast<std::size_t>(n)), tw(static_cast<std::size_t>(n));
    NXTCRD();
    for (int k = 0; k < n; ++k) {
      FRDRE2(m_.tmoment, m_.twist);
      if (!decoded()) return false;
      mo[k] = m_.tmoment;
      tw[k] = m_.twist;
    }
    // The origin must be the first pair read, since the curve is mirrored about it.
    const bool origin = mo[0] == 0.0F && tw[0] == 0.0F;
    bool increasing = true;
    for (int k = 1; k < n; ++k) increasing = increasing && tw[k] > tw[k - 1];
    // Pair k (from 1, the origin first) at position n+k-1, its mirror at n-k+1.
    t.assign(static_cast<std::size_t>(2 * (2 * n - 1)), 0.0F);
    // With n = 3, pair 2 goes to position 4 and its mirror to position 2, and pair 3 to positions
    // 5 and 1. For the origin both positions are 3, and the second write leaves a negative zero,
    // which still compares equal to zero.
    for (int k = 1; k <= n; ++k) {
      const int up = n + k - 1;
      const int down = n - k + 1;
      t[2 * up - 2] = mo[k - 1];
      t[2 * up - 1] = tw[k - 1];
      t[2 * down - 2] = -mo[k - 1];
      t[2 * down - 1] = -tw[k - 1];
    }
    for (int k = 1; k <= 2 * n - 1; ++k) pair_line(k, t[2 * k - 2], t[2 * k - 1], "");
    // A line is written even when the test passes, then with an empty text.
    line(check(origin, "*** ERROR INPUT - NO ORIGO ***"));
    line(check(increasing, "*** ERROR INPUT - NOT INCREASING TWIST ***"));
  } else {
    line("  NO  MOMENT (FL)  TWIST (RAD/L)");
    const int n = std::abs(igt_);
    bool origin = false;
    NXTCRD();
    for (int k = 1; k <= n; ++k) {
      FRDRE2(m_.tmoment, m_.twist);
      if (!decoded()) return false;
      // The last element of t is the twist of the previous pair; the test on k keeps it from being
      // read while t is still empty.
      const bool ok = k == 1 || m_.twist > t[t.size() - 1];
      // Unlike in the symmetric case the origin may stand anywhere in the table, but it must be
      // present exactly.
      if (m_.tmoment == 0.0F && m_.twist == 0.0F) origin = true;
      t.push_back(m_.tmoment);
      t.push_back(m_.twist);
      pair_line(k, m_.tmoment, m_.twist, check(ok));
    }
    if (!origin) line(check(false, "*** ERROR INPUT - NO ORIGO (0.,0.) ***"));
  }
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  for (std::size_t i = 0; i < t.size(); ++i) rword(iwa_, pto_, static_cast<int>(i) + 1) = t[i];
  return true;
}

// Reads the whole card before judging it, because the input code near its end decides the labels
// and units in the echo of the items before it.
bool CrossSectionReader::hydrodynamics() {
  // Omitted linear drag counts as zero, and an omitted diameter is the one derived from the
  // external volume: 0.2 for a volume of 0.0314159.
  float lint = 0.0F, linn = 0.0F, hdiam = hdiam_default_;
  int icode = 1;
  NXTCRD();
  FRDRE4(m_.cdt, m_.cdn, m_.cat, m_.can);
  FRDRE2(lint, linn);
  FRDIN1(icode);
  FRDRE1(hdiam);
  if (!decoded()) return false;
  constexpr std::string_view kCode = "COEFFICIENT INPUT CODE, ICODE                   :";
  unit_write(unit_, "");
  if (icode != 1 && icode != 2) {
    echo_int(unit_, kCode, icode, check(false, "OUT OF RANGE, *** ERROR INPUT ***"), kRemarkWidth);
    stop(kLabelRejected);
    return false;
  }
  const bool dim = icode == 1;
  line(dim ? "DIMENSIONAL HYDRODYNAMIC FORCE COEFFICIENTS :"
           : "NON-DIMENSIONAL HYDRODYNAMIC FORCE COEFFICIENTS :");
  value(
      dim ? "DRAG COEFFICIENT TANGENTIAL  (F/L3/T2) :" : "DRAG COEFFICIENT TANGENTIAL        ( ) :",
      m_.cdt, check(m_.cdt >= 0.0F));
  value(
      dim ? "DRAG COEFFICIENT NORMAL      (F/L3/T2) :" : "DRAG COEFFICIENT NORMAL            ( ) :",
      m_.cdn, check(m_.cdn >= 0.0F));
  value(
      dim ? "ADDED MASS TANGENTIAL           (M/L) :" : "ADDED MASS TANGENTIAL              ( ) :",
      m_.cat, check(m_.cat >= 0.0F));
  value(
      dim ? "ADDED MASS NORMAL               (M/L) :" : "ADDED MASS NORMAL                  ( ) :",
      m_.can, check(m_.can >= 0.0F));
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  if (lint == 0.0F && linn == 0.0F) {
    line("NO LINEAR DRAG COEFFICIENTS");
  } else {
    value(dim ? "LINEAR DRAG COEFFICIENTS; TANGENTIAL (F/L2/T) :"
              : "LINEAR DRAG COEFFICIENTS; TANGENTIAL         :",
          lint, check(lint >= 0.0F));
    value(dim ? "                          NORMAL     (F/L2/T) :"
              : "                          NORMAL               :",
          linn, check(linn >= 0.0F));
  }
  if (ierr_ != 0) {
    stop(kLabelRejected);
    return false;
  }
  echo_int(unit_, kCode, icode, dim ? "DIMENSIONAL COEFF." : "NON-DIMENSIONAL COEFF.",
           kRemarkWidth);
  // The diameter scales non-dimensional coefficients, so it is tested only for code 2; for code 1
  // it is stored as it stands, without a test or an echo.
  if (!dim) {
    value("HYDRODYNAMIC DIAMETER                     (L)   :", hdiam, check(hdiam > 0.0F));
    if (ierr_ != 0) {
      stop(kLabelRejected);
      return false;
    }
  }
  // The input code is kept as a real number because the array is real.
  const float h[8] = {m_.cdt, m_.cdn, m_.cat, m_.can, lint, linn, static_cast<float>(icode), hdiam};
  for (int i = 0; i < 8; ++i) rword(iwa_, phy_, i + 1) = h[i];
  return true;
}

// Unlike the earlier steps this one does not call stop() for a rejected value. The two values are
// stored in either case, and the next card is read so that it is current for the caller.
void CrossSectionReader::capacity() {
  NXTCRD();
  FRDRE2(m_.tcap, m_.cmax);
  if (!decoded()) return;
  unit_write(unit_, "");
  line("CAPACITY PARAMETER :");
  line("TENSION    MAXIMUM ");
  line("CAPACITY   OF CURVATURE");
  line(" (F)       (1/L)");
  const bool ok = m_.tcap >= 0.0F && m_.cmax >= 0.0F;
  unit_write(unit_, Line()
                        .X(5)
                        .PE(m_.tcap, 10, 3)
                        .PE(m_.cmax, 12, 3)
                        .X(2)
                        .A(remark(ok ? "" : kInputError, kRemarkWidth))
                        .str());
  rword(iwa_, pca_, 1) = m_.tcap;
  rword(iwa_, pca_, 2) = m_.cmax;
  // A rejected capacity is reported by the dispatcher.
  if (!ok) ierr_ = -1;
  NXTCRD();
}

void CrossSectionReader::run() {
  // Cleared first, as the checks only ever set the code and each step tests it for zero.
  ierr_ = 0;
  heading(unit_, "NEW COMPONENT " + std::string(v_.title), 18);
  // These four lengths do not depend on the cards, so the arrays exist before the first card is
  // read. The flag is false for integer arrays and true for real ones.
  if (!define_array(iwa_, I0_, 1, false, pi0_, kLabelDefine) ||
      !define_array(iwa_, I0_ + 1, 5, false, pi1_, kLabelDefine) ||
      !define_array(iwa_, R0_, 3, true, pr0_, kLabelDefine) ||
      !define_array(iwa_, R0_ + 1, 10, true, pr1_, kLabelDefine)) {
    ierr_ = -10;
    ERRRTN(v_.name, kLabelDefine, unit_, ierr_);
    NXTCRD();
    return;
  }
  // The order is that of the cards and of the data: the mass card sets the default diameter, and
  // the classification card sets the kinds and arrays for the steps after it. The chain ends at
  // the first step that fails.
  if (!component_card() || !mass_card() || !classification_card() || !axial() || !bending() ||
      !torsion() || !hydrodynamics()) {
    return;
  }
  capacity();
}

}  // namespace

void cross_section_groups_reset() {
  memory_crs1 = CrossSectionMemory{};
  memory_crs3 = CrossSectionMemory{};
}

void CMPD01(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  // The variant is a named local so that it outlives the reader, which keeps a reference to it.
  const Variant v{"CMPD01", "CRS1", 1, false, memory_crs1};
  CrossSectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

void CMPD08(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD08", "CRS3", 8, true, memory_crs3};
  CrossSectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run();
}

}  // namespace tendra
