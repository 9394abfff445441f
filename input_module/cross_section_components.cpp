/*
 * Reads one cross-section component from cards, echoes it with remarks and stores it in integer
 * and real arrays numbered from I0 and R0. An entry function pairs a short-lived reader with the
 * memory of its section type and starts one of three sequences: bending about one axis, bending
 * about two axes, or a pipe given by dimensions and material. In the first two, the classification
 * card comes before the stiffness cards, because its codes decide both the array lengths and which
 * cards follow. The pipe sequence has no such card and derives the codes and stiffnesses itself.
 * Steps run in card order and a failed step ends the group, so reordering them would misread the
 * input.
 */
#include "input_module/cross_section_components.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "input_module/component_reader.h"

namespace tendra {

using namespace component_input;

namespace {

constexpr int kRemarkWidth = 50;

// Items without defaults keep the last value read for them by the same
// reader in the run (0 at its start); a table entry starts from the
// previous entry read.
struct SectionMemory {
  // Kept for the two-axis readers; the other sequences read the temperature into a local that
  // starts at 0.
  float temperature = 0.0F;
  // Not used by CRS0, which calculates these four from the pipe dimensions.
  float mass = 0.0F, vext = 0.0F, vint = 0.0F, rgyr = 0.0F;
  float ea = 0.0F, eaf = 0.0F, elong = 0.0F;
  // The pressure is shared by the two-point linear layout and the pressure list of the table
  // layout.
  float eiy = 0.0F, eiz = 0.0F, jump = 0.0F, pressure = 0.0F;
  float curvature = 0.0F, moment_y = 0.0F, moment_z = 0.0F;
  float gt = 0.0F, gneg = 0.0F, gpos = 0.0F, tmoment = 0.0F, twist = 0.0F;
  // CRS1, CRS3 and CRS0 use the first 4, CRS5 the first 5, CRS6 the first 6, CRS2 and CRS4 all 8.
  // Linear drag coefficients are not remembered and start from 0 for each component.
  std::array<float, 8> hydro{};
  // The one-axis types and CRS0 use two of these, the two-axis types all three.
  std::array<float, 3> capacity{};
  // CRS5 geometric description.
  std::array<int, 4> geometry{};
  // Compared with the running count in offset_points, so a point number left out keeps the
  // previous number and is refused there.
  int point = 0;
  float yb = 0.0F, zb = 0.0F;
  // CRS0 material.
  int material = 0, given_points = 0;
  float strain = 0.0F, stress = 0.0F;
};
// One memory per section type, so that an item left out on a CRS3 card cannot pick up a value read
// for CRS1.
SectionMemory memory_crs1, memory_crs3, memory_crs2, memory_crs4, memory_crs5, memory_crs6,
    memory_crs0;

// Selects the differences inside the shared methods. It is separate from the number stored for the
// component: kCrs3, for example, goes with kind 8.
enum class Section { kCrs1, kCrs3, kCrs2, kCrs4, kCrs5, kCrs6, kCrs0 };

// What distinguishes one section type from another when they share a reading sequence. The memory
// is held by reference, so that what a reader changes in it outlasts that reader.
struct Variant {
  std::string_view name;
  std::string_view title;
  // Stored in word 1 of array I0 by the one-axis and two-axis sequences.
  int kind;
  Section section;
  SectionMemory& memory;
};

// The stiffness cards that the cross sections share: classification,
// axial, bending (about one axis with hysteresis, or about two axes) and
// torsion; the hydrodynamic card of CRS1 and the capacity card.
class SectionReader : public ComponentReader {
 public:
  // The variant is kept by reference and must outlive the reader; the entry functions hold it in a
  // local while the temporary reader runs.
  SectionReader(const Variant& v, int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA,
                int MAXCMP, int unit, int& IERR)
      : ComponentReader(v.name, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR, kRemarkWidth),
        v_(v),
        m_(v.memory),
        two_axis_(v.section == Section::kCrs2 || v.section == Section::kCrs4 ||
                  v.section == Section::kCrs5),
        define_label_(two_axis_ ? kLabelRejected : kLabelDefine) {}

  // Each run method may be called once on a fresh reader; the stiffness codes and array positions
  // it fills in are not cleared for a second component.
  void run_one_axis();
  void run_two_axis();
  void run_crs0();

 private:
  // The label differs between the two-axis types and the others, so both reading sequences report
  // a refused array through this method.
  void failed_definition() { define_failed(define_label_); }
  // Writes a value without a remark, for blocks where one remark after the last line covers all
  // values.
  void table_line(std::string_view text, float x) {
    unit_write(unit_, Line().X(5).A(text).PE(x, 12, 4).str());
  }

  // The card methods return false when the group must stop there. Some return true with a refusal
  // still pending, so that later cards are also echoed, and leave the stop to a later accepted().
  bool expansion_card();
  bool mass_card(float& diameter);
  bool classification();
  bool define_stiffness_arrays(int nhydro, int ncap);
  bool axial();
  bool bending();
  bool torsion();
  bool crs1_hydrodynamics(float default_diameter);
  bool two_axis_hydrodynamics();
  bool crs6_hydrodynamics();
  bool offset_points();
  void capacity();

  // CRS0.
  bool pipe_component_card(float& alpha, float& beta, bool& pipe_word);
  bool pipe_section_card(float& d, float& t, float& tc, float& rext, float& rint, float& rho,
                         float& rhoc);
  bool material_card(float& e, float& g, float& yield, float& gradient, float& hardening, int& nint,
                     int& np);
  bool material_curve(float e, float yield, int np, std::vector<float>& curve);

  const Variant& v_;
  SectionMemory& m_;
  // Must stay declared before define_label_: members are initialized in declaration order and the
  // label is chosen from this flag.
  bool two_axis_;
  int define_label_;

  // Array positions filled in by define. They must stay valid while further arrays are defined:
  // CRS5 defines its offset-point array after pca_ was obtained and writes through pca_
  // afterwards.
  int pi0_ = 0, pi1_ = 0, pi6_ = 0, pr0_ = 0, pr1_ = 0;
  int pax_ = 0, pbe_ = 0, pto_ = 0, phy_ = 0, pca_ = 0;
  // The five classification codes. They are set by classification, or directly by run_crs0, and
  // end up in words 1 to 5 of array I0+1.
  int iax_ = 1, iej_ = 0, igt_ = 0, ipres_ = 0, imf_ = 0;
  // Hardening parameter from the classification card; it becomes the last word of a bending table
  // with hysteresis.
  float hard_ = 0.0F;
  // bkind_ is the bending layout: 0 none, 1 constant, 2 linear in pressure, 3 moment table, 4
  // moment table per pressure, and negative with hysteresis. tkind_ is the torsion layout: 0 none,
  // 1 constant, -1 bi-linear, 2 symmetric pairs, -2 general pairs. The array lengths and the cards
  // read both follow from these two, so a new layout must be added in both places.
  int bkind_ = 0, tkind_ = 0;
};

// Turns the codes of one card into the layouts bkind_ and tkind_. Every test is echoed before the
// single accepted() at the end, so one run shows all errors of the card.
bool SectionReader::classification() {
  // These start from fixed defaults for each component instead of the memory: a blank card means
  // constant axial stiffness and no bending, torsion, pressure dependency or hysteresis.
  iax_ = 1;
  iej_ = igt_ = ipres_ = imf_ = 0;
  hard_ = 0.0F;
  NXTCRD();
  if (two_axis_) {
    FRDIN4(iax_, iej_, igt_, ipres_);
  } else {
    FRDIN5(iax_, iej_, igt_, ipres_, imf_);
    // Read whenever bending is about one axis, but tested further down only for a bending table
    // with hysteresis.
    FRDRE1(hard_);
  }
  if (!decoded()) return false;
  empty();
  line("STIFFNESS PROPERTIES CLASSIFICATION :");
  constexpr std::string_view kBend = "BENDING STIFFNESS CODE  . . . :";
  constexpr std::string_view kTors = "TORSION STIFFNESS CODE  . . . :";
  constexpr std::string_view kHyst = "HYSTERESIS OPTION CODE  . . . :";
  ivalue("AXIAL STIFFNESS CODE  . . . . :", iax_,
         iax_ == 1  ? "CONSTANT STIFFNESS"
         : iax_ > 1 ? "(PAIRS TO BE SPECIFIED)"
                    : check(false));
  // Set when an error branch has already printed the hysteresis code, so that the block near the
  // end does not print it again.
  bool imf_echoed = false;
  bkind_ = 0;
  // Bending and torsion must both be zero or both be given. IEJ 1 with IGT 0 is refused, and so is
  // IEJ 0 with IGT 1.
  if ((iej_ == 0) != (igt_ == 0)) {
    ivalue(kBend, iej_);
    ivalue(kTors, igt_);
    line(check(false, "*** ERROR IN COMBINATION OF IEJ AND IGT ***"));
  } else if (!two_axis_ && imf_ != 0 && iej_ == 0) {
    ivalue(kBend, iej_);
    ivalue(kHyst, imf_);
    line(check(false, "*** ERROR IN COMBINATION OF IEJ AND IMF ***"));
    imf_echoed = true;
  } else if (!two_axis_ && imf_ > 1) {
    ivalue(kHyst, imf_, check(false, "*** ERROR IN IMF ***"));
    line("Only IMF=0 or IMF=1 possible in present version");
    imf_echoed = true;
  } else {
    ivalue(kBend, iej_,
           iej_ == 0   ? "ZERO BENDING STIFFNESS"
           : iej_ == 1 ? "CONSTANT STIFFNESS"
           : iej_ > 1  ? "(PAIRS TO BE SPECIFIED)"
                       : check(false));
    std::string_view rem;
    // The sign of IGT selects the form and its size the number of pairs: 4 means 4 pairs on the
    // positive side, to be mirrored, while -4 means 4 pairs covering both sides. The values 1 and
    // -1 are taken by the constant and bi-linear forms, so a list has at least 2 pairs.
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
    ivalue(kTors, igt_, rem);
  }

  std::string_view rem;
  if (ipres_ == 0) {
    rem = "NO PRESSURE DEPENDENCY";
    // With IEJ 0 neither line applies and bkind_ stays 0, which makes bending() read no card.
    if (iej_ == 1) bkind_ = 1;
    if (iej_ > 1) bkind_ = 3;
  } else if (ipres_ == 1) {
    bkind_ = 2;
    // Linear pressure dependency is given by two points of constant stiffness, so it cannot go
    // with a moment table.
    rem = iej_ == 1 ? "LINEAR PRESSURE DEPENDENCY" : check(false);
  } else if (ipres_ > 1) {
    // Pressure pairs go with a bending table only; with a constant bending
    // stiffness no bending layout would fit the cards that follow.
    rem = iej_ != 1 ? "(PAIRS TO BE SPECIFIED)" : check(false);
    if (iej_ > 1) bkind_ = 4;
  } else {
    rem = check(false);
  }
  ivalue("PRESSURE DEPENDENCY PARAMETER :", ipres_, rem);

  if (!two_axis_ && !imf_echoed) {
    if (imf_ == 0) {
      rem = "NO HYSTERESIS";
    } else if (imf_ == 1 && iej_ >= 1) {
      rem = iej_ == 1 ? "MOMENT JUMP AT REVERSED LOADING" : "SYMMETRIC UN- AND RELOADING CURVES";
      // Negation marks hysteresis and has to follow the pressure block, which sets the magnitude.
      // IEJ 5, IPRES 3 and IMF 1 give 4 there and -4 here.
      bkind_ = -bkind_;
    } else {
      rem = check(false);
    }
    ivalue(kHyst, imf_, rem);
  }
  // The parameter has a meaning only for a table with hysteresis and must then lie from 0 to 1;
  // with a constant stiffness the moment jump is used instead.
  if (!two_axis_ && iej_ > 1 && imf_ == 1) {
    const bool ok = hard_ >= 0.0F && hard_ <= 1.0F;
    unit_write(unit_, Line()
                          .X(5)
                          .A("HARDENING PARAMETER  .  . . . :")
                          .F(hard_, 5, 2)
                          .X(2)
                          .A(padded(ok ? "HARDENING PARAMETER" : check(false)))
                          .str());
  }
  return accepted();
}

// Stores the classification codes and defines the five arrays from R0+2 to R0+6. The lengths must
// match word for word what axial(), bending(), torsion(), the hydrodynamic reader and capacity()
// write later. nhydro and ncap are the lengths of the last two.
bool SectionReader::define_stiffness_arrays(int nhydro, int ncap) {
  // The lengths are worked out in 64 bits, since the codes come straight from the input: IGT
  // 2000000000 would need 3999999999 pairs, which does not fit in 32 bits.
  const std::int64_t igt = igt_;
  // The number of stored pairs, not of pairs read. Symmetric input of 4 pairs is stored as 7, the
  // origin being shared; the bi-linear form always takes 3 and the general form -4 takes 4.
  const std::int64_t ntors = tkind_ == 0    ? 0
                             : tkind_ == 1  ? 1
                             : tkind_ == -1 ? 3
                             : tkind_ == 2  ? 2 * igt - 1
                                            : (igt < 0 ? -igt : igt);
  iw(pi1_, 1) = iax_;
  iw(pi1_, 2) = iej_;
  // Capped only to fit the word; the length asked for below is still the full one.
  iw(pi1_, 3) = static_cast<std::int32_t>(std::min<std::int64_t>(ntors, INT32_MAX));
  iw(pi1_, 4) = ipres_;
  iw(pi1_, 5) = imf_;
  // One word for a constant stiffness, two for each force and elongation pair.
  const std::int64_t nax = iax_ == 1 ? 1 : 2LL * iax_;
  const std::int64_t n = iej_;
  const std::int64_t p = ipres_;
  const std::int64_t axes = two_axis_ ? 2 : 1;
  std::int64_t nbend = 0;
  switch (std::abs(bkind_)) {
    case 1:
      // Two axes need one stiffness each. One axis needs a single word, or two when the moment
      // jump follows it.
      nbend = two_axis_ ? 2 : (bkind_ > 0 ? 1 : 2);
      break;
    case 2:
      // Two pressure points of 3 words for two axes, or of 2 words for one axis; hysteresis adds a
      // jump for each point, so 4 becomes 6.
      nbend = two_axis_ ? 6 : (bkind_ > 0 ? 4 : 6);
      break;
    case 3:
      // One column of curvatures and one of moments per axis, plus the hardening parameter with
      // hysteresis. Five curvatures take 15 words for two axes and 11 for one axis with
      // hysteresis.
      nbend = (1 + axes) * n + (bkind_ < 0 ? 1 : 0);
      break;
    case 4:
      // Curvatures, pressures, then a moment for each combination and axis. Four curvatures and
      // three pressures about one axis with hysteresis take 4 + 3 + 12 + 1 = 20 words.
      nbend = n + p + axes * n * p + (bkind_ < 0 ? 1 : 0);
      break;
    default:
      nbend = 0;
  }
  const std::int64_t ntlen = tkind_ == 1 ? 1 : 2 * ntors;
  // An absent bending or torsion stiffness still has its array requested, with length 0. The chain
  // stops at the first array that is refused.
  if (!define(R0_ + 2, nax, true, pax_) || !define(R0_ + 3, nbend, true, pbe_) ||
      !define(R0_ + 4, ntlen, true, pto_) || !define(R0_ + 5, nhydro, true, phy_) ||
      !define(R0_ + 6, ncap, true, pca_)) {
    failed_definition();
    return false;
  }
  return true;
}

// Reads either one stiffness or a list of IAX force and elongation pairs. A list is echoed in
// full, bad pairs included, and is written to the array only when nothing was refused.
bool SectionReader::axial() {
  empty();
  line("AXIAL STIFFNESS :");
  if (iax_ == 1) {
    NXTCRD();
    FRDRE1(m_.ea);
    if (!decoded()) return false;
    value("AXIAL STIFFNESS . . (F) :", m_.ea, check(m_.ea >= 0.0F));
    if (!accepted()) return false;
    rw(pax_, 1) = m_.ea;
    return true;
  }
  line("EAF : AXIAL FORCE (F)");
  line("ELONG : RELATIVE ELONGATION ( )");
  line("  NO         EAF       ELONG");
  std::vector<float> pairs;
  // One NXTCRD starts the whole list; the pairs are read on from there, unlike the offset points,
  // which start a card each.
  NXTCRD();
  for (int k = 1; k <= iax_; ++k) {
    FRDRE2(m_.eaf, m_.elong);
    if (!decoded()) return false;
    // Tested before the new pair is appended, so the last two elements are the force and
    // elongation of the previous pair. Both must rise strictly; no pair at the origin is asked
    // for.
    const bool ok = k == 1 || (m_.eaf > pairs[pairs.size() - 2] && m_.elong > pairs.back());
    pairs.push_back(m_.eaf);
    pairs.push_back(m_.elong);
    unit_write(
        unit_,
        Line().X(5).I(k, 4).PE(m_.eaf, 12, 4).PE(m_.elong, 12, 4).X(2).A(padded(check(ok))).str());
  }
  if (!accepted()) return false;
  for (std::size_t i = 0; i < pairs.size(); ++i) rw(pax_, static_cast<int>(i) + 1) = pairs[i];
  return true;
}

// Reads the bending cards for the layout in bkind_ and gathers all words in b in storage order, so
// that nothing reaches the array before the last check has passed.
bool SectionReader::bending() {
  if (bkind_ == 0) return true;
  const std::string_view kEiy = two_axis_ ? "BENDING STIFFNESS AROUND Y-AXIS   (FL2) :"
                                          : "BENDING STIFFNESS AROUND Y-AXIS  (FL2) :";
  constexpr std::string_view kEiz = "BENDING STIFFNESS AROUND Z-AXIS   (FL2) :";
  constexpr std::string_view kJump = "MOMENT JUMP AT UN- AND RELOADING (FL2) :";
  // n is above 1 in the table layouts 3 and 4, so the division by n in values_card cannot be by
  // zero.
  const int n = iej_;
  const int p = ipres_;
  std::vector<float> b;
  empty();
  // One card of n values, each checked as it is read; a failing value is
  // reported on a line of its own.
  const auto values_card = [&](std::vector<float>& out, float& item, int count,
                               std::string_view error_text, bool curvatures) {
    NXTCRD();
    for (int k = 0; k < count; ++k) {
      // item refers to a field of the memory, so a value left out repeats the one before it and
      // the last value carries over to the next component.
      FRDRE1(item);
      if (!decoded()) return false;
      out.push_back(item);
      // The value is already appended, so its predecessor is the second from the end. Curvatures
      // start at 0 and rise strictly. Moments must be 0 wherever the curvature is 0, at the start
      // of each block of n: with 4 curvatures and 3 pressures these are k = 0, 4 and 8.
      const bool ok = curvatures ? (k == 0 ? item == 0.0F : item > out[out.size() - 2])
                                 : (k % n != 0 || item == 0.0F);
      if (!ok) {
        check(false);
        unit_write(unit_, Line().X(5).A(error_text).PE(item, 12, 4).str());
      }
    }
    return true;
  };
  switch (std::abs(bkind_)) {
    case 1: {
      NXTCRD();
      FRDRE1(m_.eiy);
      if (two_axis_) FRDRE1(m_.eiz);
      // The jump follows the stiffnesses on the same card, so it must be read after the optional
      // second axis.
      if (bkind_ < 0) FRDRE1(m_.jump);
      if (!decoded()) return false;
      line("BENDING STIFFNESS :");
      value(kEiy, m_.eiy, check(m_.eiy >= 0.0F));
      b.push_back(m_.eiy);
      if (two_axis_) {
        value(kEiz, m_.eiz, check(m_.eiz >= 0.0F));
        b.push_back(m_.eiz);
      }
      if (bkind_ < 0) {
        value(kJump, m_.jump, check(m_.jump >= 0.0F));
        b.push_back(m_.jump);
      }
      break;
    }
    case 2: {
      // Per point: EI about y, (EI about z,) pressure; then the jumps.
      const int per_point = two_axis_ ? 3 : 2;
      std::vector<float> v;
      NXTCRD();
      // Both points use the same memory fields, so a stiffness or pressure left out for the second
      // point takes the value of the first.
      for (int i = 0; i < 2; ++i) {
        FRDRE1(m_.eiy);
        v.push_back(m_.eiy);
        if (two_axis_) {
          FRDRE1(m_.eiz);
          v.push_back(m_.eiz);
        }
        FRDRE1(m_.pressure);
        v.push_back(m_.pressure);
      }
      std::array<float, 2> jumps{};
      if (bkind_ < 0) {
        FRDRE1(m_.jump);
        jumps[0] = m_.jump;
        // A second jump left out takes the value of the first for the same reason.
        FRDRE1(m_.jump);
        jumps[1] = m_.jump;
      }
      if (!decoded()) return false;
      line("BENDING STIFFNESS :");
      // The pressure closes each point: elements 1 and 3 for one axis, 2 and 5 for two axes.
      const float p1 = v[static_cast<std::size_t>(per_point - 1)];
      const float p2 = v[static_cast<std::size_t>(2 * per_point - 1)];
      // The second pressure must exceed the first. The test is made once and its remark is
      // repeated on the stiffness and pressure lines of both points.
      const std::string_view prem = check(p2 > p1);
      for (int i = 0; i < 2; ++i) {
        const std::size_t at = static_cast<std::size_t>(i * per_point);
        line(i == 0 ? "POINT NO 1 :" : "POINT NO 2 :");
        value(kEiy, v[at], prem);
        if (two_axis_) value(kEiz, v[at + 1], prem);
        value(two_axis_ ? "CORRESPONDING PRESSURE . . . . . . (FL2) :"
                        : "CORRESPONDING PRESSURE . . . . . (FL2) :",
              v[at + static_cast<std::size_t>(per_point - 1)], prem);
        if (bkind_ < 0) value(kJump, jumps[static_cast<std::size_t>(i)], check(jumps[i] >= 0.0F));
      }
      b = v;
      if (bkind_ < 0) b.insert(b.end(), jumps.begin(), jumps.end());
      break;
    }
    case 3: {
      line(two_axis_ ? "BENDING STIFFNESS DESCRIPTION  :" : "BENDING STIFFNESS DESCRIPTION :");
      std::vector<float> curv, my, mz;
      // The columns come one after another: all curvatures, then all moments about y, then those
      // about z for two axes. The chain stops at a card that cannot be decoded.
      if (!values_card(curv, m_.curvature, n, "*** ERROR INPUT ***, CURV = ", true) ||
          !values_card(my, m_.moment_y, n, "*** ERROR INPUT ***, BMOMY = ", false) ||
          (two_axis_ && !values_card(mz, m_.moment_z, n, "*** ERROR INPUT ***, BMOMZ = ", false))) {
        return false;
      }
      if (two_axis_) {
        line("  NO   CURVATURE    MOMENT Y    MOMENT Z");
        line("        (1/L)         (FL)        (FL)");
      } else {
        line("  NO   CURVATURE      MOMENT");
        line("        (1/L)          (FL)");
      }
      for (int k = 0; k < n; ++k) {
        Line l;
        l.X(5)
            .I(k + 1, 4)
            .PE(curv[static_cast<std::size_t>(k)], 12, 4)
            .PE(my[static_cast<std::size_t>(k)], 12, 4);
        if (two_axis_) l.PE(mz[static_cast<std::size_t>(k)], 12, 4);
        unit_write(unit_, l.str());
      }
      b = curv;
      b.insert(b.end(), my.begin(), my.end());
      b.insert(b.end(), mz.begin(), mz.end());
      // The hardening parameter was read on the classification card and already tested there.
      if (bkind_ < 0) b.push_back(hard_);
      break;
    }
    case 4: {
      line("BENDING STIFFNESS SPECIFICATION :");
      line("CURVATURES :");
      std::vector<float> curv, pres, my, mz;
      NXTCRD();
      for (int k = 0; k < n; ++k) {
        FRDRE1(m_.curvature);
        if (!decoded()) return false;
        // Here the value is not yet appended, so back() is the previous curvature; the order of
        // test and append matters.
        const bool ok = k == 0 ? m_.curvature == 0.0F : m_.curvature > curv.back();
        curv.push_back(m_.curvature);
        unit_write(unit_,
                   Line().X(5).I(k + 1, 4).PE(m_.curvature, 12, 4).X(2).A(padded(check(ok))).str());
      }
      line("PRESSURES :");
      NXTCRD();
      for (int j = 0; j < p; ++j) {
        FRDRE1(m_.pressure);
        if (!decoded()) return false;
        // The first pressure is free, unlike the first curvature, which must be 0.
        const bool ok = j == 0 || m_.pressure > pres.back();
        pres.push_back(m_.pressure);
        unit_write(unit_,
                   Line().X(5).I(j + 1, 4).PE(m_.pressure, 12, 4).X(2).A(padded(check(ok))).str());
      }
      line("BENDING MOMENT :");
      // All moments about y for every pressure come before any about z.
      if (!values_card(my, m_.moment_y, n * p, "*** ERROR INPUT ***, BMOMY = ", false) ||
          (two_axis_ &&
           !values_card(mz, m_.moment_z, n * p, "*** ERROR INPUT ***, BMOMZ = ", false))) {
        return false;
      }
      line(two_axis_ ? "CURV. NO  PRES. NO   MOMENT Y    MOMENT Z"
                     : "CURV. NO  PRES. NO     MOMENT");
      for (int j = 0; j < p; ++j) {
        for (int k = 0; k < n; ++k) {
          // The curvature runs fastest. With 4 curvatures, the second curvature at the third
          // pressure is element 2 * 4 + 1 = 9.
          const std::size_t at = static_cast<std::size_t>(j * n + k);
          Line l;
          l.X(5).I(k + 1, 8).I(j + 1, 10).PE(my[at], 12, 4);
          if (two_axis_) l.PE(mz[at], 12, 4);
          unit_write(unit_, l.str());
        }
      }
      // Stored as curvatures, pressures, moments and hardening parameter. With 4 curvatures, 3
      // pressures and one axis these are words 1 to 4, 5 to 7, 8 to 19 and, with hysteresis, 20.
      b = curv;
      b.insert(b.end(), pres.begin(), pres.end());
      b.insert(b.end(), my.begin(), my.end());
      b.insert(b.end(), mz.begin(), mz.end());
      if (bkind_ < 0) b.push_back(hard_);
      break;
    }
    default:
      break;
  }
  // A refused value stops here, after the whole layout has been echoed.
  if (!accepted()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) rw(pbe_, static_cast<int>(i) + 1) = b[i];
  return true;
}

// Builds the torsion words for the form in tkind_. All forms other than the constant one end up as
// moment and twist pairs ordered by rising twist, so the bi-linear and symmetric forms are
// expanded here.
bool SectionReader::torsion() {
  if (tkind_ == 0) return true;
  empty();
  line("TORSION STIFFNESS :");
  std::vector<float> t;
  const auto pair_line = [&](int k, float mo, float tw, std::string_view rem) {
    unit_write(unit_, Line().X(5).I(k, 4).PE(mo, 12, 4).PE(tw, 12, 4).X(2).A(padded(rem)).str());
  };
  if (tkind_ == 1) {
    NXTCRD();
    FRDRE1(m_.gt);
    if (!decoded()) return false;
    const bool crs13 = v_.section == Section::kCrs1 || v_.section == Section::kCrs3;
    value(crs13 ? "CONSTANT STIFFNESS  (FL2/RAD):" : "CONSTANT STIFFNESS  (FL) . . :", m_.gt,
          check(m_.gt > 0.0F));
    t.push_back(m_.gt);
  } else if (tkind_ == -1) {
    NXTCRD();
    FRDRE2(m_.gneg, m_.gpos);
    if (!decoded()) return false;
    value("STIFFNESS NEGATIVE TWIST (FL):", m_.gneg, check(m_.gneg > 0.0F));
    value("STIFFNESS POSITIVE TWIST (FL):", m_.gpos, check(m_.gpos > 0.0F));
    // The two stiffnesses become three pairs at twists -1, 0 and 1. Given 200 and 300, the pairs
    // are (-200, -1), (0, 0) and (300, 1), the 6 words that define_stiffness_arrays allowed for.
    t = {-m_.gneg, -1.0F, 0.0F, 0.0F, m_.gpos, 1.0F};
  } else if (tkind_ == 2) {
    line("  NO  MOMENT (FL)  TWIST (RAD/L)");
    const int n = igt_;
    std::vector<float> mo, tw;
    NXTCRD();
    for (int k = 0; k < n; ++k) {
      FRDRE2(m_.tmoment, m_.twist);
      if (!decoded()) return false;
      mo.push_back(m_.tmoment);
      tw.push_back(m_.twist);
    }
    // The first pair must be the origin, because the mirrored half is joined to the given half
    // there.
    const bool origin = mo[0] == 0.0F && tw[0] == 0.0F;
    bool increasing = true;
    // Only the twists have to rise; the moments are not tested for order.
    for (int k = 1; k < n; ++k) increasing = increasing && tw[k] > tw[k - 1];
    // Pair k (from 1, the origin first) at position n+k-1, its mirror at n-k+1.
    t.assign(static_cast<std::size_t>(2 * (2 * n - 1)), 0.0F);
    for (int k = 1; k <= n; ++k) {
      // With 3 pairs, pair 3 goes to position 5 and its mirror to position 1, while pair 1 has
      // position 3 for both and is written twice, which changes nothing for an origin of zeros.
      const int up = n + k - 1;
      const int down = n - k + 1;
      t[2 * up - 2] = mo[k - 1];
      t[2 * up - 1] = tw[k - 1];
      t[2 * down - 2] = -mo[k - 1];
      t[2 * down - 1] = -tw[k - 1];
    }
    // The echo shows the expanded table, 2 n - 1 lines, ahead of the two remarks on it.
    for (int k = 1; k <= 2 * n - 1; ++k) pair_line(k, t[2 * k - 2], t[2 * k - 1], "");
    line(check(origin, "*** ERROR INPUT - NO ORIGO ***"));
    line(check(increasing, "*** ERROR INPUT - NOT INCREASING TWIST ***"));
  } else {
    line("  NO  MOMENT (FL)  TWIST (RAD/L)");
    // All pairs are given from negative to positive twist and stored as read.
    const int n = std::abs(igt_);
    bool origin = false;
    NXTCRD();
    for (int k = 1; k <= n; ++k) {
      FRDRE2(m_.tmoment, m_.twist);
      if (!decoded()) return false;
      // back() is the twist of the previous pair, since a pair is appended with its twist last.
      const bool ok = k == 1 || m_.twist > t.back();
      if (m_.tmoment == 0.0F && m_.twist == 0.0F) origin = true;
      t.push_back(m_.tmoment);
      t.push_back(m_.twist);
      pair_line(k, m_.tmoment, m_.twist, check(ok));
    }
    // The exact pair (0, 0) must occur somewhere in the list; a table that merely passes through
    // the origin between two pairs is refused.
    if (!origin) line(check(false, "*** ERROR INPUT - NO ORIGO (0.,0.) ***"));
  }
  if (!accepted()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) rw(pto_, static_cast<int>(i) + 1) = t[i];
  return true;
}

// Reads the hydrodynamic card of CRS1, CRS3 and CRS0. The checks stop in stages: quadratic drag
// and added mass first, then linear drag, then the diameter, so a later stage is not echoed after
// a refused one.
bool SectionReader::crs1_hydrodynamics(float default_diameter) {
  std::array<float, 8>& h = m_.hydro;
  // Unlike the four coefficients in the memory, these start from defaults for each component: no
  // linear drag, dimensional input and the diameter supplied by the caller.
  float lint = 0.0F, linn = 0.0F, hdiam = default_diameter;
  int icode = 1;
  NXTCRD();
  FRDRE4(h[0], h[1], h[2], h[3]);
  FRDRE2(lint, linn);
  FRDIN1(icode);
  FRDRE1(hdiam);
  if (!decoded()) return false;
  constexpr std::string_view kCode = "COEFFICIENT INPUT CODE, ICODE                   :";
  empty();
  if (icode != 1 && icode != 2) {
    ivalue(kCode, icode, check(false, "OUT OF RANGE, *** ERROR INPUT ***"));
    return accepted();
  }
  const bool dim = icode == 1;
  line(dim ? "DIMENSIONAL HYDRODYNAMIC FORCE COEFFICIENTS :"
           : "NON-DIMENSIONAL HYDRODYNAMIC FORCE COEFFICIENTS :");
  value(
      dim ? "DRAG COEFFICIENT TANGENTIAL  (F/L3/T2) :" : "DRAG COEFFICIENT TANGENTIAL        ( ) :",
      h[0], check(h[0] >= 0.0F));
  value(
      dim ? "DRAG COEFFICIENT NORMAL      (F/L3/T2) :" : "DRAG COEFFICIENT NORMAL            ( ) :",
      h[1], check(h[1] >= 0.0F));
  value(
      dim ? "ADDED MASS TANGENTIAL           (M/L) :" : "ADDED MASS TANGENTIAL              ( ) :",
      h[2], check(h[2] >= 0.0F));
  value(
      dim ? "ADDED MASS NORMAL               (M/L) :" : "ADDED MASS NORMAL                  ( ) :",
      h[3], check(h[3] >= 0.0F));
  if (!accepted()) return false;
  // Both exactly 0 counts as not given and replaces the two value lines by one message; the zeros
  // are still stored.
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
  if (!accepted()) return false;
  ivalue(kCode, icode, dim ? "DIMENSIONAL COEFF." : "NON-DIMENSIONAL COEFF.");
  // The diameter is needed to scale non-dimensional coefficients, so it is tested only then, but
  // it is stored in word 8 in either case.
  if (!dim) {
    value("HYDRODYNAMIC DIAMETER                     (L)   :", hdiam, check(hdiam > 0.0F));
    if (!accepted()) return false;
  }
  // The input code goes into a real array and is stored as 1.0 or 2.0 in word 7.
  const float v[8] = {h[0], h[1], h[2], h[3], lint, linn, static_cast<float>(icode), hdiam};
  for (int i = 0; i < 8; ++i) rw(phy_, i + 1) = v[i];
  return true;
}

// Reads drag and added-mass coefficients along the axes with one remark for the whole block, then
// three linear drag coefficients with a remark each.
bool SectionReader::two_axis_hydrodynamics() {
  const bool crs5 = v_.section == Section::kCrs5;
  // CRS5 gives only the first 5 of the labelled coefficients: four for drag and the added mass in
  // x.
  const int ncoef = crs5 ? 5 : 8;
  std::array<float, 8>& h = m_.hydro;
  float lin[3] = {};
  NXTCRD();
  for (int i = 0; i < ncoef; ++i) FRDRE1(h[static_cast<std::size_t>(i)]);
  FRDRE3(lin[0], lin[1], lin[2]);
  if (!decoded()) return false;
  static constexpr std::string_view labels[8] = {
      "DRAG FORCE COEFFICIENT, X-DIRECTION  (F/L3/T2)    :",
      "DRAG FORCE COEFFICIENT, Y-DIRECTION  (F/L3/T2)    :",
      "DRAG FORCE COEFFICIENT, Z-DIRECTION  (F/L3/T2)    :",
      "DRAG FORCE COEFFICIENT DUE TO ROTATION (F/L3/T2)  :",
      "ADDED MASS PER UNIT LENGTH, X-DIRECTION (M/L)  .  :",
      "ADDED MASS PER UNIT LENGTH, Y-DIRECTION (M/L)  .  :",
      "ADDED MASS PER UNIT LENGTH, Z-DIRECTION (M/L)  .  :",
      "ADDED MOMENT FOR ROTATION ABOUT X-AXIS (ML2/L)  . :"};
  empty();
  line("HYDRODYNAMIC FORCE COEFFICIENTS :");
  bool ok = true;
  for (int i = 0; i < ncoef; ++i) {
    table_line(labels[i], h[static_cast<std::size_t>(i)]);
    ok = ok && h[static_cast<std::size_t>(i)] >= 0.0F;
  }
  line(padded(check(ok)));
  if (lin[0] == 0.0F && lin[1] == 0.0F && lin[2] == 0.0F) {
    line("NO LINEAR DRAG COEFFICIENTS");
  } else {
    value("LINEAR DRAG COEFFICIENTS; X-DIRECTION  (F/L2/T)   :", lin[0], check(lin[0] >= 0.0F));
    value("                          Y-DIRECTION  (F/L2/T)   :", lin[1], check(lin[1] >= 0.0F));
    value("                          Z-DIRECTION  (F/L2/T)   :", lin[2], check(lin[2] >= 0.0F));
  }
  if (!accepted()) return false;
  for (int i = 0; i < ncoef; ++i) rw(phy_, i + 1) = h[static_cast<std::size_t>(i)];
  // The linear coefficients follow directly on the others, so they sit in words 6 to 8 for CRS5
  // and 9 to 11 for CRS2 and CRS4. Code that reads the array must know the section type.
  for (int i = 0; i < 3; ++i) rw(phy_, ncoef + i + 1) = lin[i];
  return true;
}

// Reads six parameters from two cards and judges them together, with one remark after the last
// line.
bool SectionReader::crs6_hydrodynamics() {
  std::array<float, 8>& h = m_.hydro;
  NXTCRD();
  FRDRE4(h[0], h[1], h[2], h[3]);
  if (!decoded()) return false;
  NXTCRD();
  FRDRE2(h[4], h[5]);
  if (!decoded()) return false;
  // Parameters 1 and 4 must lie from 0 to 1, parameter 2 must be above 0 and the others must not
  // be negative.
  const bool ok = h[0] >= 0.0F && h[0] <= 1.0F && h[1] > 0.0F && h[2] >= 0.0F && h[3] >= 0.0F &&
                  h[3] <= 1.0F && h[4] >= 0.0F && h[5] >= 0.0F;
  empty();
  line("DIMENSIONAL HYDRODYNAMIC FORCE COEFFICIENTS :");
  for (int i = 0; i < 6; ++i) {
    table_line("HYDRODYNAMIC PARAMETER NO " + fmt_i(i + 1, 1) + " . . . . . . :",
               h[static_cast<std::size_t>(i)]);
  }
  line(padded(check(ok)));
  if (!accepted()) return false;
  for (int i = 0; i < 6; ++i) rw(phy_, i + 1) = h[static_cast<std::size_t>(i)];
  return true;
}

// Reads the sizes of the CRS5 description and then one card per offset point. The point array is
// defined only here, because its length of two words per point is known first from this card.
bool SectionReader::offset_points() {
  std::array<int, 4>& g = m_.geometry;
  NXTCRD();
  FRDIN4(g[0], g[1], g[2], g[3]);
  if (!decoded()) return false;
  static constexpr std::string_view labels[4] = {
      "NUMBER OF OFFSET POINTS,    NOB   :", "NUMBER OF SUBDIVISIONS,     NSUB  :",
      "NUMBER OF ROLL ANGLES,      NROLL :", "NUMBER OF DISTANCES,        NDFS  :"};
  static constexpr int minima[4] = {0, 30, 6, 10};
  std::array<bool, 4> raised{};
  const auto block = [&](std::string_view rem0) {
    empty();
    line("GEOMETRIC DESCRIPTION OF CROSS SECTION :");
    for (int i = 0; i < 4; ++i) {
      ivalue(labels[i], g[static_cast<std::size_t>(i)],
             i == 0                                ? rem0
             : raised[static_cast<std::size_t>(i)] ? "*** DEFAULT CHANGES ***"
                                                   : "");
    }
  };
  // The number of points must be 3 to 20 and is refused otherwise; the other three sizes are
  // raised to a minimum instead.
  block(check(g[0] >= 3 && g[0] <= 20));
  if (!accepted()) return false;
  bool any = false;
  for (int i = 1; i < 4; ++i) {
    // Input 5, 20, 8, 5 becomes 5, 30, 8, 10 and the block is printed a second time with the
    // changes marked. Since g is the remembered geometry, the raised values are also what a later
    // CRS5 component starts from.
    if (g[static_cast<std::size_t>(i)] < minima[i]) {
      g[static_cast<std::size_t>(i)] = minima[i];
      raised[static_cast<std::size_t>(i)] = any = true;
    }
  }
  if (any) block("");
  for (int i = 0; i < 4; ++i) iw(pi6_, i + 1) = g[static_cast<std::size_t>(i)];
  const int nob = g[0];
  int pr8 = 0;
  if (!define(R0_ + 8, 2LL * nob, true, pr8)) {
    failed_definition();
    return false;
  }
  empty();
  line("OFFSET POINT NO:       YB(I):      ZB(I): ");
  for (int k = 1; k <= nob; ++k) {
    NXTCRD();
    FRDIN1(m_.point);
    // Saved before the read below overwrites the remembered value, which is needed for the order
    // test.
    const float previous_zb = m_.zb;
    FRDRE2(m_.yb, m_.zb);
    if (!decoded()) return false;
    // Points must be numbered 1, 2, 3 and so on, with zb falling strictly from point to point; the
    // first point has no predecessor to compare with.
    const bool ok = m_.point == k && (k == 1 || m_.zb < previous_zb);
    unit_write(unit_, Line()
                          .X(5)
                          .I(m_.point, 10)
                          .PE(m_.yb, 16, 4)
                          .PE(m_.zb, 12, 4)
                          .X(2)
                          .A(padded(check(ok, "** ERROR INPUT **")))
                          .str());
    // Points are stored as they are read, before the verdict on the list, which the return value
    // gives after all of them have been echoed.
    rw(pr8, 2 * k - 1) = m_.yb;
    rw(pr8, 2 * k) = m_.zb;
  }
  return accepted();
}

// Last step of every sequence, which is why it returns nothing: an error is left for the caller in
// ierr_.
void SectionReader::capacity() {
  const int n = two_axis_ ? 3 : 2;
  std::array<float, 3>& c = m_.capacity;
  NXTCRD();
  if (v_.section == Section::kCrs1 || v_.section == Section::kCrs3) {
    // One request for the pair: an undecodable card is reported once.
    FRDRE2(c[0], c[1]);
  } else {
    for (int i = 0; i < n; ++i) FRDRE1(c[static_cast<std::size_t>(i)]);
  }
  if (!decoded()) return;
  empty();
  line("CAPACITY PARAMETER :");
  if (two_axis_) {
    line("TENSION           MAXIMUM CURVATURE");
    line("CAPACITY   AROUND Y-AXIS     AROUND Z-AXIS");
    line(" (F)           (1/L)            (1/L)");
  } else {
    line("TENSION    MAXIMUM ");
    line("CAPACITY   OF CURVATURE");
    line(" (F)       (1/L)");
  }
  bool ok = true;
  Line l;
  l.X(5).PE(c[0], 10, 3);
  for (int i = 1; i < n; ++i) l.PE(c[static_cast<std::size_t>(i)], two_axis_ ? 16 : 12, 3);
  for (int i = 0; i < n; ++i) ok = ok && c[static_cast<std::size_t>(i)] >= 0.0F;
  unit_write(unit_, l.X(2).A(padded(ok ? "" : kInputError)).str());
  // The values are stored even when one is negative; the error code set below is what marks the
  // component as refused.
  for (int i = 0; i < n; ++i) rw(pca_, i + 1) = c[static_cast<std::size_t>(i)];
  // A rejected capacity is reported by the dispatcher.
  if (!ok) ierr_ = -1;
  // Leaves the reader on the card after the group, also when a capacity was refused. A card that
  // could not be decoded returns earlier, without this step.
  NXTCRD();
}

// Reads CRS2, CRS4 and CRS5. The arrays of fixed length are defined before the first card is read,
// so a refusal there costs no input.
void SectionReader::run_two_axis() {
  ierr_ = 0;
  heading(v_.title);
  const bool crs5 = v_.section == Section::kCrs5;
  if (!define(I0_, 1, false, pi0_) || !define(I0_ + 1, 5, false, pi1_) ||
      (crs5 && !define(I0_ + 6, 4, false, pi6_)) || !define(R0_, 3, true, pr0_) ||
      !define(R0_ + 1, 4, true, pr1_)) {
    return failed_definition();
  }
  NXTCRD();
  FRDIN1(icmpty_);
  FRDRE1(m_.temperature);
  if (!decoded()) return;
  ivalue("COMPONENT TYPE NUMBER . . . . . . . . .:", icmpty_,
         check(icmpty_ >= 1 && icmpty_ <= maxcmp_));
  unit_write(
      unit_,
      Line().X(5).A("TEMPERATURE AT WHICH THE SPEC. APPLIES :").F(m_.temperature, 6, 2).str());
  if (!accepted()) return;
  iw(pi0_, 1) = v_.kind;
  rw(pr0_, 1) = m_.temperature;

  NXTCRD();
  FRDRE4(m_.mass, m_.vext, m_.vint, m_.rgyr);
  if (!decoded()) return;
  empty();
  line("MASS AND VOLUME :");
  const float mass[4] = {m_.mass, m_.vext, m_.vint, m_.rgyr};
  static constexpr std::string_view labels[4] = {
      "MASS-UNIT LENGTH (M/L)  . . . . . . . .:", "EXTERNAL VOLUME/LENGTH (L2) . . . . . .:",
      "INTERNAL VOLUME/LENGTH (L2) . . . . . .:", "RADIUS OF GYRATION ABOUT X-AXIS (L) . .:"};
  for (int i = 0; i < 4; ++i) value(labels[i], mass[i], check(mass[i] >= 0.0F));
  if (!accepted()) return;
  for (int i = 0; i < 4; ++i) rw(pr1_, i + 1) = mass[i];

  // Evaluation stops at the first step that returns false. The 11 hydrodynamic words are 8
  // coefficients plus 3 linear ones, and the 3 capacity words are the tension and two curvatures.
  if (!classification() || !define_stiffness_arrays(11, 3) || !axial() || !bending() ||
      !torsion() || !two_axis_hydrodynamics() || (crs5 && !offset_points())) {
    return;
  }
  capacity();
}

// The component card of CRS1, CRS3 and CRS6: the temperature and the
// thermal and pressure expansion coefficients.
bool SectionReader::expansion_card() {
  const bool crs6 = v_.section == Section::kCrs6;
  // Locals, so an item left out means 0 here and not the value of the previous component.
  float temp = 0.0F, alpha = 0.0F, beta = 0.0F;
  NXTCRD();
  FRDIN1(icmpty_);
  FRDRE3(temp, alpha, beta);
  if (!decoded()) return false;
  ivalue("COMPONENT TYPE NUMBER . . . . . . . . .:", icmpty_,
         check(icmpty_ >= 1 && icmpty_ <= maxcmp_));
  // CRS1 and CRS3 echo the temperature with an empty remark after it.
  Line t;
  t.X(5).A("TEMPERATURE AT WHICH THE SPEC. APPLIES :").F(temp, 6, 2);
  if (!crs6) t.X(2).A("");
  unit_write(unit_, t.str());
  unit_write(unit_,
             Line().X(5).A("THERMAL EXPANSION COEFFICIENT . . . . .:").PE(alpha, 12, 3).str());
  unit_write(unit_, Line()
                        .X(5)
                        .A(crs6 ? "PRESSURE EXPANSION COEFFICIENT  . . . .:"
                                : "PRESSURE EXPANSION COEFFICIENT (1/F/L2):")
                        .PE(beta, 12, 3)
                        .str());
  if (!accepted()) return false;
  iw(pi0_, 1) = v_.kind;
  rw(pr0_, 1) = temp;
  rw(pr0_, 2) = alpha;
  rw(pr0_, 3) = beta;
  return true;
}

// The mass card of CRS1, CRS3 and CRS6: mass, volumes and radius of
// gyration, then the stress geometry (area and section modulus; CRS1 and
// CRS3 add the outer diameter, the wall thickness and the contact radii),
// which defaults to that of a pipe of the volumes read. diameter: that
// pipe's outer diameter.
bool SectionReader::mass_card(float& diameter) {
  const bool crs6 = v_.section == Section::kCrs6;
  NXTCRD();
  FRDRE4(m_.mass, m_.vext, m_.vint, m_.rgyr);
  // Stress geometry from the volumes just read, computed in single precision.
  const float d_out = std::sqrt(std::fabs(4.0F * m_.vext / kPi));
  // Diameter of the circle with the given area. Volumes 0.7854 and 0.5027 per length give
  // diameters 1.0 and 0.8, hence area 0.2827, thickness 0.1 and section modulus about 0.058. The
  // absolute value keeps the root defined for a negative volume, which is refused further down.
  const float d_in = std::sqrt(std::fabs(4.0F * m_.vint / kPi));
  // The limit on the diameter avoids dividing by zero when no external volume is given.
  const float modulus =
      d_out > 1.0E-9F
          ? kPi * (d_out * d_out * d_out * d_out - d_in * d_in * d_in * d_in) / (32.0F * d_out)
          : 0.0F;
  float area = 0.0F, wmod = 0.0F, dout = 0.0F, thick = 0.0F;
  // The defaults differ for an internal volume above the external one. CRS6 keeps the negative
  // area, which is refused unless the card gives another; CRS3 limits area and thickness to 0;
  // CRS1 leaves all four at 0.
  if (crs6) {
    area = m_.vext - m_.vint;
    wmod = modulus;
  } else if (v_.section == Section::kCrs3) {
    area = std::max(m_.vext - m_.vint, 0.0F);
    wmod = modulus;
    dout = d_out;
    thick = std::max((d_out - d_in) / 2.0F, 0.0F);
  } else if (d_out > 1.0E-9F && m_.vext > m_.vint) {
    area = m_.vext - m_.vint;
    wmod = modulus;
    dout = d_out;
    thick = (d_out - d_in) / 2.0F;
  }
  // Always the diameter from the volumes, even if the card gives another outer diameter for
  // stresses. It becomes the default hydrodynamic diameter for CRS1 and CRS3.
  diameter = d_out;
  if (crs6) {
    FRDRE2(area, wmod);
  } else {
    // Must follow the calculation above, since items left out keep the defaults just set.
    FRDRE4(area, wmod, dout, thick);
  }
  if (!decoded()) return false;
  empty();
  line("MASS AND VOLUME :");
  const int n = crs6 ? 6 : 8;
  const float first[8] = {m_.mass, m_.vext, m_.vint, m_.rgyr, area, wmod, dout, thick};
  static constexpr std::string_view labels[10] = {
      "MASS-UNIT LENGTH (M/L)  . . . . . . . .:", "EXTERNAL VOLUME/LENGTH (L2) . . . . . .:",
      "INTERNAL VOLUME/LENGTH (L2) . . . . . .:", "RADIUS OF GYRATION ABOUT X-AXIS (L) . .:",
      "AREA FOR STRESS CALCULATIONS (L2) . . .:", "SECTION MODULUS FOR STRESS CAL. (L3)  .:",
      "OUTER DIAMETER FOR STRESS CAL. (L)  . .:", "THICKNESS FOR STRESS CAL. (L) . . . . .:",
      "EXTERNAL RADIUS FOR CONTACT (L)  . .. .:", "INTERNAL RADIUS FOR CONTACT (L)  . .. .:"};
  for (int i = 0; i < n; ++i) value(labels[i], first[i], check(first[i] >= 0.0F));
  if (crs6) {
    // A rejected mass value stops the group after the classification card.
    for (int i = 0; i < n; ++i) rw(pr1_, i + 1) = first[i];
    return true;
  }
  if (!accepted()) return false;
  float rext = 0.0F, rint = 0.0F;
  // The contact radii continue the same card, as no NXTCRD precedes them.
  FRDRE2(rext, rint);
  if (!decoded()) return false;
  // A rejected contact radius stops the group after the classification card.
  value(labels[8], rext, check(rext >= 0.0F));
  value(labels[9], rint, check(rint >= 0.0F));
  for (int i = 0; i < n; ++i) rw(pr1_, i + 1) = first[i];
  rw(pr1_, 9) = rext;
  rw(pr1_, 10) = rint;
  return true;
}

// CRS1, CRS3 and CRS6: bending about one axis, with hysteresis.
void SectionReader::run_one_axis() {
  ierr_ = 0;
  heading(v_.title);
  const bool crs6 = v_.section == Section::kCrs6;
  // CRS6 has no contact radii, hence 8 words and not 10.
  if (!define(I0_, 1, false, pi0_) || !define(I0_ + 1, 5, false, pi1_) ||
      !define(R0_, 3, true, pr0_) || !define(R0_ + 1, crs6 ? 8 : 10, true, pr1_)) {
    return failed_definition();
  }
  float diameter = 0.0F;
  // mass_card must come before the hydrodynamic step, because it sets the diameter passed on
  // there.
  if (!expansion_card() || !mass_card(diameter) || !classification() ||
      !define_stiffness_arrays(8, 2) || !axial() || !bending() || !torsion() ||
      !(crs6 ? crs6_hydrodynamics() : crs1_hydrodynamics(diameter))) {
    return;
  }
  capacity();
}

// Reads the CRS0 component card, on which each expansion coefficient may be a number or a word.
// Only the temperature is stored here; run_crs0 stores the coefficients.
bool SectionReader::pipe_component_card(float& alpha, float& beta, bool& pipe_word) {
  float temp = 0.0F;
  std::int32_t w1 = 0, w2 = 0;
  int f1 = -1, f2 = -1;
  NXTCRD();
  FRDIN1(icmpty_);
  FRDRE1(temp);
  // A flag of 0 means that a word was found; otherwise the item is a number and is read as one by
  // the next request.
  NXTALF(w1, f1);
  if (f1 != 0) FRDRE1(alpha);
  NXTALF(w2, f2);
  if (f2 != 0) FRDRE1(beta);
  if (!decoded()) return false;
  ivalue("COMPONENT TYPE NUMBER . . . . . . . . .:", icmpty_,
         check(icmpty_ >= 1 && icmpty_ <= maxcmp_));
  unit_write(unit_, Line().X(5).A("TEMPERATURE AT WHICH THE SPEC. APPLIES :").F(temp, 6, 2).str());
  const auto word_line = [&](std::string_view label, const std::string& word,
                             std::string_view rem) {
    unit_write(unit_, Line().X(5).A(label).A(word).X(2).A(padded(rem)).str());
  };
  if (f1 == 0) {
    const std::string word = unpack4(w1);
    std::string_view rem;
    // The word arrives packed into four characters, so the comparison is with STEE for steel.
    if (word == "STEE") {
      alpha = 1.2E-5F;
      rem = "- Steel";
    } else if (word == "TI23") {
      alpha = 9.0E-6F;
      rem = "- Grade 23 Titanium";
    } else {
      rem = check(false);
    }
    word_line("THERMAL EXPANSION COEFFICIENT . . . . .: ", word, rem);
  }
  unit_write(unit_,
             Line().X(5).A("THERMAL EXPANSION COEFFICIENT . . . . .:").PE(alpha, 12, 3).str());
  if (f2 == 0) {
    const std::string word = unpack4(w2);
    // The coefficient cannot be worked out yet, as it needs the pipe dimensions and both moduli
    // from later cards. The flag tells run_crs0 to calculate it.
    pipe_word = word == "PIPE";
    word_line("PRESSURE EXPANSION COEFFICIENT  . . . .: ", word,
              pipe_word ? "- Thin wall theory" : check(false));
  } else {
    unit_write(unit_,
               Line().X(5).A("PRESSURE EXPANSION COEFFICIENT (1/F/L2):").PE(beta, 12, 3).str());
  }
  if (!accepted()) return false;
  rw(pr0_, 1) = temp;
  return true;
}

// Reads the pipe dimensions and returns the outer diameter in d and the usable thickness in t,
// whichever way the diameter was given.
bool SectionReader::pipe_section_card(float& d, float& t, float& tc, float& rext, float& rint,
                                      float& rho, float& rhoc) {
  float given = 0.0F;
  NXTCRD();
  FRDRE5(given, t, rho, tc, rhoc);
  FRDRE2(rext, rint);
  if (!decoded()) return false;
  empty();
  line("CROSS-SECTION PARAMETERS:");
  constexpr std::string_view kDiameter = " DIAMETER OF PIPE (L)  . . . . . .:";
  if (given < 0.0F) {
    value("INNER" + std::string(kDiameter), -given);
    // A negative diameter gives the inner one: -0.25 with thickness 0.02 means an outer diameter
    // of 0.25 + 0.04 = 0.29.
    d = -given + 2.0F * t;
    value("OUTER" + std::string(kDiameter), d);
  } else {
    d = given;
    value("OUTER" + std::string(kDiameter), d, check(d != 0.0F));
  }
  std::string_view rem;
  // A thickness up to 1 percent above the half diameter is taken as a solid bar. For diameter 0.3,
  // a thickness of 0.151 is set to 0.15, while 0.152 exceeds 0.1515 and is refused. The negated
  // comparison also refuses a value that is not a number.
  if (!(t > 0.0F) || t > 1.01F * (d / 2.0F)) {
    rem = check(false);
  } else if (t > d / 2.0F) {
    t = d / 2.0F;
    rem = "SET TO HALF DIAMETER";
  }
  value("THICKNESS OF PIPE (L) . . . . . . . . .:", t, rem);
  value("DENSITY OF PIPE MATERIAL (M/L3) . . . .:", rho, check(rho >= 0.0F));
  value("THICKNESS OF EXTERNAL COATING (L) . . .:", tc, check(tc >= 0.0F));
  value("DENSITY OF EXT. COATING (M/L3)  . . . .:", rhoc, check(rhoc >= 0.0F));
  value("EXTERNAL RADIUS FOR CONTACT (L)  . .. .:", rext, check(rext >= 0.0F));
  value("INTERNAL RADIUS FOR CONTACT (L)  . .. .:", rint, check(rint >= 0.0F));
  return accepted();
}

// The material code decides how many items follow on the card, so it has to be read first. Items
// left out keep the defaults set by run_crs0.
bool SectionReader::material_card(float& e, float& g, float& yield, float& gradient,
                                  float& hardening, int& nint, int& np) {
  NXTCRD();
  FRDIN1(m_.material);
  const int code = m_.material;
  if (code == 1) {
    FRDRE2(e, g);
  } else if (code == 2) {
    FRDRE5(e, g, yield, gradient, hardening);
    FRDIN1(nint);
  } else if (code == 3) {
    FRDRE3(e, g, yield);
    FRDIN1(m_.given_points);
    FRDRE1(hardening);
    FRDIN1(nint);
    // One more than the points given, for the yield point added by material_curve: 5 given points
    // make 6. The cap avoids overflow in the addition, and 1001 is refused by the range test
    // anyway.
    np = m_.given_points > 1000 ? 1001 : m_.given_points + 1;
  }
  if (!decoded()) return false;
  empty();
  if (code < 1 || code > 3) {
    line("*** ERROR ***");
    unit_write(unit_, Line().X(5).A("Illegal material model type:").I(code, 6).str());
    ierr_ = -1;
    return accepted();
  }
  static constexpr std::string_view names[3] = {
      "LINEAR MATERIAL . . . . . . . . . . . .:", "ELASTIC-PLASTIC . . . . . . . . . . . .:",
      "STRAIN-STRESS CURVE . . . . . . . . . .:"};
  ivalue(names[code - 1], code);
  constexpr std::string_view kModulus = "MODULUS OF ELASTISITY (F/L2)  . . . . .:";
  constexpr std::string_view kGradient = "GRADIENT FOR PLASTIC REGION (F/L2). . .:";
  value(kModulus, e, check(e > 0.0F));
  value("SHEAR MODULUS (F/L2)  . . . . . . . . .:", g, check(g > 0.0F));
  if (code == 1) return accepted();
  value("YIELD STRESS (F/L2) . . . . . . . . . .:", yield, check(yield > 0.0F));
  if (code == 2) {
    value(kGradient, gradient, check(gradient > 0.0F));
    // Yielding must soften the material, so the plastic gradient has to lie below the modulus of
    // elasticity.
    if (gradient > 0.0F && !(gradient < e)) {
      check(false);
      value(kGradient, gradient);
      line("has to be smaller then");
      value(kModulus, e);
    }
  } else {
    ivalue("No of stress-strain points (+1) . . .  :", np, check(np >= 3 && np <= 100));
  }
  value("Hardening parameter . . . . . . . . . .:", hardening,
        check(hardening >= 0.0F && hardening <= 1.0F));
  ivalue("No of circumference integration points :", nint, check(nint >= 8));
  // Returns true even after a refused value, so that run_crs0 still reads and echoes the
  // stress-strain points before it stops.
  return true;
}

// Reads the points beyond yield and builds curve as strain and stress pairs, the yield point
// first. Errors are left in ierr_; the return value is false only for a card that cannot be
// decoded.
bool SectionReader::material_curve(float e, float yield, int np, std::vector<float>& curve) {
  // A modulus already refused gives no yield strain.
  const float ey = e > 0.0F ? yield / e : 0.0F;
  curve = {ey, yield};
  // material_card has already refused such a count, so no points are read for it.
  if (np < 3 || np > 100) return true;
  empty();
  line(" STRAIN       STRESS");
  line("   (-)        (F/L2)");
  unit_write(
      unit_,
      Line().X(5).PE(ey, 12, 4).PE(yield, 12, 4).X(2).A(padded("(automatically deduced)")).str());
  // Starts at 2 because point 1 is the yield point; each further point has its own card.
  for (int k = 2; k <= np; ++k) {
    NXTCRD();
    FRDRE2(m_.strain, m_.stress);
    if (!decoded()) return false;
    const float prev_strain = curve[curve.size() - 2];
    const float prev_stress = curve.back();
    std::string_view rem;
    if (!(m_.stress > prev_stress) || !(m_.strain > prev_strain)) rem = check(false);
    // The plastic curve begins beyond the yield strain.
    if (k == 2 && !(m_.strain > 1.001F * ey)) {
      rem = kInputError;
      ierr_ = -2;
    }
    unit_write(unit_,
               Line().X(5).PE(m_.strain, 12, 4).PE(m_.stress, 12, 4).X(2).A(padded(rem)).str());
    curve.push_back(m_.strain);
    curve.push_back(m_.stress);
  }
  // The slope test below divides by the strain steps, so it is made only when no error has been
  // recorded.
  if (ierr_ != 0) return true;
  // Slopes must fall from segment to segment, starting below the elastic modulus. With modulus
  // 2.0E11 and yield at (0.002, 4.0E8), the points (0.01, 4.4E8) and (0.05, 4.6E8) give slopes
  // 5.0E9 and 5.0E8 and pass.
  float previous_slope = e;
  for (int k = 2; k <= np; ++k) {
    // Point k has its strain at element 2k - 2 and its stress at 2k - 1.
    const float ds = curve[2 * k - 1] - curve[2 * k - 3];
    const float de = curve[2 * k - 2] - curve[2 * k - 4];
    const float slope = ds / de;
    if (!(slope < previous_slope)) {
      unit_write(unit_, Line()
                            .X(5)
                            .A("ERROR IN GRADIENT (stress/strain)")
                            .PE(curve[2 * k - 2], 12, 4)
                            .PE(curve[2 * k - 1], 12, 4)
                            .str());
      ierr_ = -3;
    }
    previous_slope = slope;
  }
  return true;
}

// Derives a complete component from pipe dimensions and a material model, filling the same array
// numbers as a one-axis section. The layouts of I0 and of the bending array differ: I0 has a
// second word, and a nonlinear bending array holds the material curve.
void SectionReader::run_crs0() {
  ierr_ = 0;
  heading("CRS0");
  if (!define(I0_, 2, false, pi0_) || !define(I0_ + 1, 5, false, pi1_) ||
      !define(R0_, 3, true, pr0_) || !define(R0_ + 1, 10, true, pr1_)) {
    return failed_definition();
  }
  float alpha = 0.0F, beta = 0.0F;
  bool pipe_word = false;
  if (!pipe_component_card(alpha, beta, pipe_word)) return;

  float d = 0.0F, t = 0.0F, tc = 0.0F, rext = 0.0F, rint = 0.0F, rho = 0.0F, rhoc = 0.0F;
  if (!pipe_section_card(d, t, tc, rext, rint, rho, rhoc)) return;
  // The limit keeps rounding from giving a slightly negative inner diameter for a solid bar.
  const float di = std::max(d - 2.0F * t, 0.0F);
  // The external area includes the coating, while a_outer is that of the bare pipe. Their
  // difference is the coating's share of the mass.
  const float ae = kPi * (d + 2.0F * tc) * (d + 2.0F * tc) / 4.0F;
  const float ai = kPi * di * di / 4.0F;
  const float a_outer = kPi * d * d / 4.0F;
  const float as = a_outer - ai;
  const float mass = as * rho + (ae - a_outer) * rhoc;
  // Pipe wall only; the coating adds to the mass but not to the radius of gyration or the
  // stiffnesses.
  const float rgyr = std::sqrt(d * d + di * di) / 4.0F;
  const float d4 = d * d * d * d - di * di * di * di;
  const float wmod = d > 1.0E-9F ? kPi * d4 / (32.0F * d) : 0.0F;
  iw(pi0_, 1) = 14;
  rw(pr0_, 2) = alpha;
  rw(pr0_, 3) = beta;
  // The same word order as mass_card writes for CRS1 and CRS3, from mass to internal contact
  // radius.
  const float section[10] = {mass, ae, ai, rgyr, as, wmod, d, t, rext, rint};
  for (int i = 0; i < 10; ++i) rw(pr1_, i + 1) = section[i];
  empty();
  line("CALCULATED PARAMETERS:");
  value("MASS-UNIT LENGTH (M/L)  . . . . . . . .:", mass);
  value("EXTERNAL VOLUME/LENGTH (L2) . . . . . .:", ae);
  value("INTERNAL VOLUME/LENGTH (L2) . . . . . .:", ai);
  value("RADIUS OF GYRATION ABOUT X-AXIS (L) . .:", rgyr);
  value("AREA FOR STRESS CALCULATIONS (L2) . . .:", as);
  value("SECTION MODULUS FOR STRESS CAL. (L3)  .:", wmod);
  value("WALL THICKNES FOR STRESS CAL. (L)     .:", t);

  // Defaults for the material card: hardening 1.0 and 16 integration points.
  float e = 0.0F, g = 0.0F, yield = 0.0F, gradient = 0.0F, hardening = 1.0F;
  int nint = 16, np = 2;
  if (!material_card(e, g, yield, gradient, hardening, nint, np)) return;
  const int code = m_.material;
  std::vector<float> curve;
  if (code == 3) {
    if (!material_curve(e, yield, np, curve)) return;
  }
  // Stops for errors of both the material card and the curve. Beyond this point e, g and t are
  // above 0, which the divisions below rely on.
  if (!accepted()) return;
  if (code == 2) {
    const float ey = yield / e;
    // The elastic-plastic model becomes a curve of two points, yield and ten times the yield
    // strain. With modulus 2.0E11, yield stress 4.0E8 and gradient 2.0E9 they are (0.002, 4.0E8)
    // and (0.02, 4.36E8).
    curve = {ey, yield, 10.0F * ey, yield + 9.0F * ey * gradient};
  }
  // Poisson's ratio from the two moduli: 2.1E11 and 8.077E10 give 0.3.
  const float nu = e / (2.0F * g) - 1.0F;
  if (pipe_word) {
    // Thin-wall relation: ratio 0.3, diameter 0.3, thickness 0.02 and modulus 2.0E11 give 0.12 /
    // 1.6E10 = 7.5E-12.
    beta = (1.0F - 2.0F * nu) * d / (4.0F * t * e);
    rw(pr0_, 3) = beta;
    if (code == 1) {
      unit_write(unit_,
                 Line().X(5).A("PRESSURE EXPANSION COEFFICIENT (1/F/L2):").PE(beta, 12, 3).str());
    }
  }
  if (code != 1 && beta > 0.0F) {
    // The wall's material model accounts for the pressures itself.
    rw(pr0_, 3) = 0.0F;
    line("*** WARNING ***");
    line("For strain-stress element int/ext pressure is");
    line("accounted for in the material model");
    line("Given pressure expansion coefficient is neglected");
  }

  const bool linear = code == 1;
  np = linear ? 1 : static_cast<int>(curve.size() / 2);
  // Zero integration points mark a linear section; otherwise the count from the material card is
  // stored.
  iw(pi0_, 2) = linear ? 0 : nint;
  iax_ = 1;
  // For a nonlinear material word 2 holds the number of curve points, which is also what sizes the
  // bending array below.
  iej_ = linear ? 1 : np;
  igt_ = 1;
  ipres_ = 0;
  imf_ = linear ? 0 : 1;
  const int ints[5] = {1, iej_, 1, 0, imf_};
  for (int i = 0; i < 5; ++i) iw(pi1_, i + 1) = ints[i];
  // Nonlinear bending takes 6 material words and 2 for each curve point, so the two-point
  // elastic-plastic curve needs 10.
  if (!define(R0_ + 2, 1, true, pax_) || !define(R0_ + 3, linear ? 1 : 6 + 2LL * np, true, pbe_) ||
      !define(R0_ + 4, 1, true, pto_) || !define(R0_ + 5, 8, true, phy_) ||
      !define(R0_ + 6, 2, true, pca_)) {
    return failed_definition();
  }
  const float ea = e * as;
  const float ei = e * kPi * d4 / 64.0F;
  const float gt = g * kPi * d4 / 32.0F;
  rw(pax_, 1) = ea;
  if (linear) {
    rw(pbe_, 1) = ei;
  } else {
    // Words 4 and 6 are written as 0; the strain and stress pairs begin at word 7.
    const float head[6] = {e, nu, yield, 0.0F, hardening, 0.0F};
    for (int i = 0; i < 6; ++i) rw(pbe_, i + 1) = head[i];
    for (std::size_t i = 0; i < curve.size(); ++i) rw(pbe_, 7 + static_cast<int>(i)) = curve[i];
  }
  rw(pto_, 1) = gt;
  empty();
  value(linear ? "CONSTANT AXIAL STIFFNESS (F)  . . . . .:"
               : "ELASTIC AXIAL STIFFNESS (F) . . . . . .:",
        ea);
  value(linear ? "CONSTANT BENDING STIFFNESS (FL2)  . . .:"
               : "ELASTIC BENDING STIFFNESS (FL2) . . . .:",
        ei);
  value(linear ? "CONSTANT TORSIONAL STIFFNESS (FL2/RAD) :"
               : "ELASTIC TORSIONAL STIFFNESS (FL2/RAD) .:",
        gt);

  // The default hydrodynamic diameter includes the coating on both sides.
  if (!crs1_hydrodynamics(d + 2.0F * tc)) return;
  capacity();
}

}  // namespace

// Sets the remembered items of CRS1 and CRS3 back to their starting zeros; the other five memories
// are left to cross_section_components_reset, so both calls are needed to clear all seven.
void cross_section_groups_reset() {
  memory_crs1 = SectionMemory{};
  memory_crs3 = SectionMemory{};
}

void cross_section_components_reset() {
  memory_crs2 = SectionMemory{};
  memory_crs4 = SectionMemory{};
  memory_crs5 = SectionMemory{};
  memory_crs6 = SectionMemory{};
  memory_crs0 = SectionMemory{};
}

void CMPD01(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD01", "CRS1", 1, Section::kCrs1, memory_crs1};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_one_axis();
}

// Follows the same cards as CRS1; apart from title, kind and memory, the difference lies in the
// default stress geometry chosen by mass_card.
void CMPD08(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD08", "CRS3", 8, Section::kCrs3, memory_crs3};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_one_axis();
}

void CMPD02(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD02", "CRS2", 2, Section::kCrs2, memory_crs2};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_two_axis();
}

// Same cards and array layouts as CRS2; title, kind and memory tell the two apart.
void CMPD09(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD09", "CRS4", 9, Section::kCrs4, memory_crs4};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_two_axis();
}

// The two-axis sequence with an extra integer array, fewer hydrodynamic coefficients and the
// offset points before the capacity card.
void CMPD10(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD10", "CRS5", 10, Section::kCrs5, memory_crs5};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_two_axis();
}

// The one-axis sequence with a shorter mass card and its own hydrodynamic cards.
void CMPD11(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD11", "CRS6", 11, Section::kCrs6, memory_crs6};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_one_axis();
}

// run_crs0 writes its heading and the kind 14 itself, so changing the title or kind here alone
// would not alter the output.
void CMPD14(int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA, int MAXCMP, int unit,
            int& IERR) {
  const Variant v{"CMPD14", "CRS0", 14, Section::kCrs0, memory_crs0};
  SectionReader(v, I0, R0, ICMPTY, IWA, MAXCMP, unit, IERR).run_crs0();
}

}  // namespace tendra
