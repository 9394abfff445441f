/*
 * Reads the input groups for elastic contact surfaces, floater force models and stress joints from
 * cards, and files them in numbered arrays kept inside the work array IWA. A reader echoes what it
 * has read to the print unit with error marks beside bad values, checks it, and stores it with
 * define_array and the one-based accessors iword and rword. Items that a card may leave out come
 * from one shared memory object, so the order in which cards and groups are read affects the
 * result. The stress joint reader goes further: it turns conical segments into pipe cross-sections
 * and builds a line type from them. A reader that succeeds ends with NXTCRD, which leaves the card
 * after its group as the current one.
 */
#include "input_module/attachment_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "input_module/environment_groups.h"
#include "input_module/group_reader_support.h"

namespace tendra {

using namespace group_input;

namespace {

constexpr std::string_view kInputError = "** ERROR INPUT **";
constexpr float kDegree = 3.1415927F / 180.0F;
constexpr double kPi = 3.14159265358979;

// Items without defaults keep their values from card to card and from group
// to group in the run.
struct AttachmentMemory {
  // Bound directly to the card reads in RISD09, so a point card that leaves out its line, segment
  // or end takes those of the point read before it, even one of an earlier surface.
  std::array<int, 4> point{};  // contact point number, line, segment, end
  int checked_line = 0;
  std::array<int, 4> floater{};  // line, segment, element, end
  std::array<float, 3> rotation{};
  int sj_line = 0;
  float sj_cdn = 0.0F;
  float sj_cmn = 0.0F;
  int sj_nseg = 0;
  float sj_d1 = 0.0F;
  float sj_t1 = 0.0F;
  int iseg = 0;
  float desj2 = 0.0F;
  float thsj2 = 0.0F;
  float sjsl = 0.0F;
  int nelsj = 0;
  // Wall thickness at the middle of the element generated last. It stands in for an end 2
  // thickness that a segment card leaves out, and is zero until an element has been generated.
  float last_thickness = 0.0F;
};
AttachmentMemory memory;

// The array-limit message of group 19 when the records find no room.
void array_limit(std::span<std::int32_t> iwa, int npoint, int nline, int unit) {
  // Header words 4 and 5 are taken as the first and last free position, both included, hence the +
  // 1: 101 and 200 give 100 free words.
  const int nfree = DMSHDR(iwa, 5) - DMSHDR(iwa, 4) + 1;
  unit_write_empty(unit, 2);
  put(unit, Line().X(5).A("*** ERROR ***, ALLOCATED ARRAY LIMIT EXCEEDED"));
  put(unit, Line().X(5).A("NUMBER OF FREE SPACE, NFREE . . . . . . . . . .: ").I(nfree, 10));
  // The space asked for follows the record sizes in RISD09, six words per contact point here and
  // five per checked line below. A change in record length has to be made here too.
  put(unit,
      Line().X(5).A("ACCUMULATED SPACE FOR ELASTIC CONTACT SURFACE DATA .: ").I(6 * npoint, 10));
  put(unit,
      Line().X(5).A("ACCUMULATED SPACE FOR CHECKED LINE DATA. . . . . . .: ").I(5 * nline, 10));
}

}  // namespace

// Puts the carried-over items back to zero. Without it a second run in the same process would fill
// its omitted items from the last cards of the first.
void attachment_groups_reset() {
  memory = AttachmentMemory{};
}

// Array S + 10 gets four words per surface: number of points, start word of its points in array S
// + 11, number of checked lines, start word of these in array S + 12. NPOINT and NLINE are running
// totals over the surfaces, and the start words are derived from them, so a total must be raised
// before its start word is computed.
void RISD09(std::int32_t& NSURF, std::int32_t& NPOINT, std::int32_t& NLINE, int S,
            std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  constexpr int w = 20;
  heading(unit, "ELASTIC CONTACT SURFACE DEFINIATION");
  NPOINT = 0;
  NLINE = 0;
  if (!read_record_count("RISD09", "NUMBER OF ELASTIC CONTACT SURFACES:", unit, IERR, NSURF)) {
    return;
  }
  const int nsurf = NSURF;
  int p10 = 0;
  // The factor 4LL makes the product 64 bits wide, so a very large count reaches the size check in
  // define_array without overflowing an int.
  if (!define_array(IWA, S + 10, 4LL * nsurf, false, p10, 200)) {
    return fail("RISD09", 200, unit, IERR, -10);
  }
  // The records are collected first and the arrays defined at their exact
  // sizes, so that no unused space stays occupied.
  std::vector<std::int32_t> points;
  std::vector<std::int32_t> lines;
  // Both arrays are defined before either is filled, and a shortage in one is reported by
  // array_limit with the totals read so far. The positions from define_array count from 1, hence
  // the - 1 when copying.
  const auto file_records = [&]() {
    int p11 = 0;
    int p12 = 0;
    if (!define_array(IWA, S + 11, static_cast<std::int64_t>(points.size()), false, p11, 300) ||
        !define_array(IWA, S + 12, static_cast<std::int64_t>(lines.size()), false, p12, 300)) {
      array_limit(IWA, NPOINT, NLINE, unit);
      return false;
    }
    std::copy(points.begin(), points.end(), IWA.begin() + (p11 - 1));
    std::copy(lines.begin(), lines.end(), IWA.begin() + (p12 - 1));
    return true;
  };
  // An input error still files the records collected up to that point before it is reported. If
  // they find no room, the shortage status -10 replaces the status of the input error.
  const auto stop = [&](int label, int status) {
    if (!file_records() && status != -10) status = -10;
    fail("RISD09", label, unit, IERR, status);
  };

  for (int k = 1; k <= nsurf; ++k) {
    unit_write(unit, "");
    put(unit, Line().X(5).A("DATA FOR ELASTIC CONTACT SURFACE NUMBER").I(k, 5));
    NXTCRD();
    int np = 0;
    int nl = 0;
    FRDIN2(np, nl);
    if (card_failed()) return stop(400, -1);
    // Offset of the surface's record, to which the one-based word numbers 1 to 4 are added:
    // surface 3 has rec 8 and uses words 9 to 12.
    const int rec = 4 * (k - 1);
    iword(IWA, p10, rec + 1) = np;
    iword(IWA, p10, rec + 3) = nl;
    echo_int(unit, "NUMBER OF CONTACT POINTS . . . . . . . . . . :", np, np < 1 ? kInputError : "",
             w);
    // Tested after the echo, so that the refused count stands in the print with its error mark.
    // The same order is kept for the other items of the group.
    if (np < 1) return stop(400, -1);
    echo_int(unit, "NUMBER OF LINES TO BE CHECKED AGAINST CONTACT:", nl, nl < 1 ? kInputError : "",
             w);
    if (nl < 1) return stop(400, -1);

    put(unit, Line().X(5).A("LOCATION OF CONTACT POINTS"));
    for (int i = 1; i <= np; ++i) {
      NXTCRD();
      std::array<int, 4>& a = memory.point;
      // Unlike the location, the type numbers start at zero on each card, so an omitted type means
      // none and is not inherited from the point before.
      std::array<int, 3> types{};
      FRDIN4(a[0], a[1], a[2], a[3]);
      FRDIN3(types[0], types[1], types[2]);
      if (card_failed()) return stop(500, -1);
      ++NPOINT;
      // Start word of the surface's first point, at six words a point. If the first surface has 3
      // points, the second starts at NPOINT 4, which gives 6 * 4 - 5 = 19, just after words 1 to
      // 18.
      if (i == 1) iword(IWA, p10, rec + 2) = 6 * NPOINT - 5;
      // Points must be numbered 1, 2, 3 and so on within their surface, the end must be 1 or 2,
      // and at least one of the three types must be positive while none is negative.
      const bool bad = a[0] != i || a[1] < 1 || a[2] < 1 || (a[3] != 1 && a[3] != 2) ||
                       types[0] < 0 || types[1] < 0 || types[2] < 0 ||
                       (types[0] <= 0 && types[1] <= 0 && types[2] <= 0);
      // A bad point does not stop the loop: the remaining points of the surface are read and
      // echoed too, and the group stops after the last of them.
      if (bad) IERR = -1;
      echo_int(unit, "CONTACT POINT NUMBER . . . . . :", a[0], "", 0);
      echo_int(unit, "  GLOBAL LINE NUMBER . . . . . :", a[1], "", 0);
      echo_int(unit, "  LOCAL SEGMENT NUMBER . . . . :", a[2], "", 0);
      echo_int(unit, "  LOCAL SEGMENT END  . . . . . :", a[3], "", 0);
      echo_int(unit, "  CONTACT TYPE NUMBER (ROLLERS):", types[0], "", 0);
      echo_int(unit, "  TENSIONER TYPE NUMBER  . . . :", types[1], "", 0);
      echo_int(unit, "  TUBULAR CONTACT TYPE NUMBER. :", types[2], bad ? kInputError : "", w);
      // The point number is not stored. After the check it equals the position within the surface,
      // so the start word and the order of the records give it.
      points.insert(points.end(), {a[1], a[2], a[3], types[0], types[1], types[2]});
    }
    if (IERR != 0) return stop(500, -1);

    put(unit, Line().X(5).A("DATA FOR THE LINE(S) WHICH WILL BE CHECKED").A(" AGAINST CONTACT:"));
    for (int i = 1; i <= nl; ++i) {
      NXTCRD();
      // An omitted range means the whole line. The zeros for the last segment and element are
      // stored as they are, so whoever uses the records must read 0 as the last one.
      int first_seg = 1;
      int first_el = 1;
      int last_seg = 0;
      int last_el = 0;
      FRDIN1(memory.checked_line);
      FRDIN4(first_seg, first_el, last_seg, last_el);
      if (card_failed()) return stop(600, -1);
      ++NLINE;
      // Start word at five words a line: with two lines filed for earlier surfaces NLINE is 3
      // here, and 5 * 3 - 4 = 11.
      if (i == 1) iword(IWA, p10, rec + 4) = 5 * NLINE - 4;
      const int line = memory.checked_line;
      bool bad = line < 1 || first_seg < 1 || first_el < 1 || last_seg < 0 || last_el < 0;
      echo_int(unit, "GLOBAL LINE NUMBER . . :", line, "", 0);
      put(unit, Line().X(5).A("FIRST CHECKED ELEMENT "));
      echo_int(unit, "  LOCAL SEGMENT NUMBER :", first_seg, "", 0);
      echo_int(unit, "  LOCAL ELEMENT NUMBER :", first_el, "", 0);
      put(unit, Line().X(5).A("LAST CHECKED ELEMENT "));
      if (last_seg == 0) {
        echo_text(unit, "  LOCAL SEGMENT NUMBER :", "LAST SEGMENT", "", 0);
      } else {
        echo_int(unit, "  LOCAL SEGMENT NUMBER :", last_seg, "", 0);
      }
      // A last segment of 0 is the end of the line and cannot come before the first, so it is left
      // out of the order test.
      if (last_seg > 0 && last_seg < first_seg) {
        put(unit, Line().A(" ERROR: segments specified in descending order"));
        bad = true;
      }
      // Element numbers are local to a segment and can be compared only when both ends lie in the
      // same one. From segment 2 element 5, ending at segment 2 element 3 is refused, but segment
      // 3 element 3 is accepted.
      if (last_seg == first_seg && last_el > 0 && last_el < first_el) {
        put(unit, Line().A(" ERROR: elements specified in descending order"));
        bad = true;
      }
      if (last_el == 0) {
        echo_text(unit, "  LOCAL ELEMENT NUMBER :", "LAST ELEMENT", bad ? kInputError : "", w);
      } else {
        echo_int(unit, "  LOCAL ELEMENT NUMBER :", last_el, bad ? kInputError : "", w);
      }
      if (bad) IERR = -1;
      lines.insert(lines.end(), {line, first_seg, first_el, last_seg, last_el});
    }
    if (IERR != 0) return stop(600, -1);
  }
  if (!file_records()) return stop(700, -10);
  NXTCRD();
}

// Three arrays take the models: S + 15 four words each, of which the first two hold the
// identifier, S + 16 the four location words, and S22 + 5 nine reals, three rotations followed by
// six stiffnesses. A model is stored only after its own checks, so when a bad one ends the group,
// those before it are already filed.
void RISD10(std::int32_t& NFLOAT, int S, int S22, std::span<std::int32_t> IWA, int unit,
            int& IERR) {
  IERR = 0;
  constexpr int w = 20;
  heading(unit, "FLOATER FORCE MODEL");
  NFLOAT = 0;
  if (!read_record_count("RISD10", "Number of FLOATER FORCE MODELS :", unit, IERR, NFLOAT)) return;
  const int n = NFLOAT;
  int p15 = 0;
  int p16 = 0;
  int p27 = 0;
  if (!define_array(IWA, S + 15, 4LL * n, false, p15, 200) ||
      !define_array(IWA, S + 16, 4LL * n, false, p16, 200) ||
      !define_array(IWA, S22 + 5, 9LL * n, true, p27, 200)) {
    return fail("RISD10", 200, unit, IERR, -10);
  }
  for (int k = 1; k <= n; ++k) {
    NXTCRD();
    std::string ident(8, ' ');
    DECC1(ident, 8);
    if (card_failed()) return fail("RISD10", 300, unit, IERR, -1);
    NXTCRD();
    std::array<int, 4>& loc = memory.floater;
    std::array<float, 3>& rot = memory.rotation;
    int flag = 0;
    FRDIN4(loc[0], loc[1], loc[2], loc[3]);
    FRDRE3(rot[0], rot[1], rot[2]);
    FRDIN1(flag);
    if (card_failed()) return fail("RISD10", 300, unit, IERR, -1);
    // Fresh zeros for each model, so a zero flag, which means that no stiffness card follows,
    // files six zeros and not the values of the model before.
    std::array<float, 6> stiff{};
    if (flag != 0) {
      NXTCRD();
      FRDRE6(stiff[0], stiff[1], stiff[2], stiff[3], stiff[4], stiff[5]);
      if (card_failed()) return fail("RISD10", 300, unit, IERR, -1);
    }
    // The limits themselves are refused: 89.9 degrees about X or Y passes, 90 does not. The angle
    // tests are written as negated comparisons so that a NaN fails them as well.
    const bool bad = loc[0] < 1 || loc[1] < 1 || loc[2] < 1 || (loc[3] != 1 && loc[3] != 2) ||
                     !(std::fabs(rot[0]) < 90.0F) || !(std::fabs(rot[1]) < 90.0F) ||
                     !(std::fabs(rot[2]) < 360.0F) ||
                     std::any_of(stiff.begin(), stiff.end(), [](float s) { return s < 0.0F; });
    unit_write(unit, "");
    put(unit, Line()
                  .X(5)
                  .A("Location of FLOATER FORCE MODEL no:")
                  .I(k, 4)
                  .A(" with identifier ")
                  .A(ident));
    echo_int(unit, "  Global line number . . . . . :", loc[0], "", 0);
    echo_int(unit, "  Local segment number . . . . :", loc[1], "", 0);
    echo_int(unit, "  Local element number . . . . :", loc[2], "", 0);
    echo_int(unit, "  Local element end  . . . . . :", loc[3], "", 0);
    put(unit, Line().X(5).A("  Initial rotations (Z -> Y -> X) "));
    // The card gives the angles in the order X, Y, Z, while the print follows the order of
    // rotation Z, Y, X, so the indexes run backwards here.
    echo_fix(unit, "  Around global Z  . . . . . . :", rot[2], 10, 3, "", 0);
    echo_fix(unit, "  Around local  Y  . . . . . . :", rot[1], 10, 3, "", 0);
    echo_fix(unit, "  Around local  X  . . . . . . :", rot[0], 10, 3, "", 0);
    put(unit, Line().X(5).A("  Additional stiffness ( Static analysis only) "));
    constexpr std::string_view names[] = {
        "  X-translation  . . . . . . . :", "  Y-translation  . . . . . . . :",
        "  Z-translation  . . . . . . . :", "  X-rotation . . . . . . . . . :",
        "  Y-rotation . . . . . . . . . :", "  Z-rotation . . . . . . . . . :"};
    for (std::size_t j = 0; j < 6; ++j) {
      // One flag covers all the checks of the model, so the mark beside the last stiffness line
      // may refer to any item echoed above it.
      echo_exp(unit, names[j], stiff[j], j == 5 && bad ? kInputError : "", w);
    }
    if (bad) return fail("RISD10", 400, unit, IERR, -2);
    PACKA4(ident, IWA.subspan(static_cast<std::size_t>(p15 - 1 + 4 * (k - 1)), 2), 8);
    for (int j = 0; j < 4; ++j)
      iword(IWA, p16, 4 * (k - 1) + j + 1) = loc[static_cast<std::size_t>(j)];
    for (int j = 0; j < 3; ++j) {
      // Angles are checked and echoed in degrees but filed in radians: 45 becomes about 0.7854.
      // Stiffnesses follow unconverted from word 4 of the record.
      rword(IWA, p27, 9 * (k - 1) + j + 1) = rot[static_cast<std::size_t>(j)] * kDegree;
    }
    for (int j = 0; j < 6; ++j)
      rword(IWA, p27, 9 * (k - 1) + j + 4) = stiff[static_cast<std::size_t>(j)];
  }
  NXTCRD();
}

// Files a circular pipe section of outer diameter D and wall T as nine arrays, two of integers
// from number I0 and seven of reals from R0. Status -10 means that an array found no room, -1 that
// a force coefficient is negative or the diameter is not positive. The -1 case also moves the card
// reader on with SKPCRD, so the caller must not advance it again.
void MKCRS0(float D, float T, float E, float RHO, float CDN, float CMN, int I0, int R0,
            std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  std::array<int, 11> pos{};
  struct Def {
    int array;
    int words;
    bool real;
  };
  const Def defs[] = {{I0, 2, false},     {I0 + 1, 5, false}, {R0, 3, true},
                      {R0 + 1, 10, true}, {R0 + 2, 1, true},  {R0 + 3, 1, true},
                      {R0 + 4, 1, true},  {R0 + 5, 8, true},  {R0 + 6, 2, true}};
  for (std::size_t k = 0; k < std::size(defs); ++k) {
    if (!define_array(IWA, defs[k].array, defs[k].words, defs[k].real, pos[k], 7020)) {
      report("MKCRS0", 7020, unit, IERR, -10);
      return;
    }
  }
  const double d = D;
  // The section is computed in double and rounded to float only when stored, because the areas and
  // fourth powers of a thin pipe are close together and their differences would lose digits. D 0.5
  // and T 0.02 give an inner diameter of 0.46 and a wall area of about 0.03016.
  const double di = D - 2.0 * static_cast<double>(T);
  const double ext = kPi * d * d / 4.0;
  const double in = kPi * di * di / 4.0;
  const double area = ext - in;
  const double d4 = d * d * d * d - di * di * di * di;
  iword(IWA, pos[0], 1) = 14;
  iword(IWA, pos[0], 2) = 0;
  const std::int32_t codes[] = {1, 1, 1, 0, 0};
  for (int k = 0; k < 5; ++k) iword(IWA, pos[1], k + 1) = codes[k];
  rword(IWA, pos[2], 1) = 20.0F;
  // In order: mass per length, outer area, inner area, radius of gyration, wall area, section
  // modulus, outer diameter, wall thickness and two zeros. The section modulus divides by the
  // diameter, so a diameter near zero gets 0 instead.
  const double section[] = {RHO * area, ext,
                            in,         std::sqrt(d * d + di * di) / 4.0,
                            area,       d > 1.0E-9 ? kPi * d4 / (32.0 * d) : 0.0,
                            d,          T,
                            0.0,        0.0};
  for (int k = 0; k < 10; ++k) rword(IWA, pos[3], k + 1) = static_cast<float>(section[k]);
  // Axial stiffness, then bending and torsional stiffness. The polar moment is twice the bending
  // moment of area and E / 2.6 serves as shear modulus, so torsion comes out at 2 / 2.6, about
  // 0.77 times bending.
  rword(IWA, pos[4], 1) = static_cast<float>(E * area);
  rword(IWA, pos[5], 1) = static_cast<float>(E * kPi * d4 / 64.0);
  rword(IWA, pos[6], 1) = static_cast<float>(E / 2.6 * kPi * d4 / 32.0);
  // Diameter of the circle with the outer area, which for this section is the outer diameter
  // again. It doubles as the check that the section has a size, and the negated test below catches
  // a NaN too.
  const double hydro = std::sqrt(4.0 * ext / kPi);
  if (CDN < 0.0F || CMN < 0.0F || !(hydro > 0.0)) {
    put(unit, Line().X(5).A(remark("*** ERROR INPUT ***", 50)));
    report("MKCRS0", 7000, unit, IERR, -1);
    SKPCRD(0);
    return;
  }
  const float hydro_words[] = {0.0F, CDN, 0.0F, CMN, 0.0F, 0.0F, 2.0F, static_cast<float>(hydro)};
  for (int k = 0; k < 8; ++k) rword(IWA, pos[7], k + 1) = hydro_words[k];
}

namespace {

constexpr int kStressJointEchoWidth = 30;

// What the steps of the stress joint group share: the arguments, the
// cross-section count, the inner and outer diameter at the start of the
// conical segment being read, and the elements generated so far.
struct StressJointCall {
  std::int32_t& NLTYP;
  std::span<std::int32_t> IDIM;
  int& NEXT;
  std::span<std::int32_t> A606, A607;
  std::int32_t& NCOMP;
  std::span<std::int32_t> A608, A609;
  std::span<const std::string> UNITS;
  std::span<std::int32_t> IWA;
  const int unit;
  int& IERR;

  // The carried-over items are also the working values of the joint being read, so changing one
  // through this reference changes what later cards and joints inherit.
  AttachmentMemory& m = memory;
  int maxlt = 0, maxcmp = 0;
  int comp = 0;  // the last cross-section number used
  int fluid = 0;
  // End 2 of a segment becomes end 1 of the next through these two, which is why a segment card
  // gives only its end 2 dimensions.
  float d1 = 0.0F, di1 = 0.0F;
  // Set by checks that let the reading go on, so that one run shows the errors of several segment
  // cards. RISD11 acts on it after the last segment.
  bool input_error = false;
  // The three vectors grow together, one entry per generated element. Entry s - 1 belongs to local
  // segment s of the line type, so they must keep the same length and order.
  std::vector<int> components{};
  std::vector<float> lengths{};
  std::vector<std::pair<int, int>> numbering{};  // conical segment, element in it
};

// The line number, force coefficients, number of conical segments and
// internal fluid of the stress joint.
bool read_stress_joint_type(StressJointCall& c) {
  AttachmentMemory& m = c.m;
  const int unit = c.unit, maxlt = c.maxlt, maxcmp = c.maxcmp;
  constexpr int w = kStressJointEchoWidth;
  int& IERR = c.IERR;
  int& fluid = c.fluid;
  NXTCRD();
  FRDIN1(m.sj_line);
  FRDRE2(m.sj_cdn, m.sj_cmn);
  FRDIN2(m.sj_nseg, fluid);
  if (card_failed()) {
    fail("RISD11", 100, unit, IERR, -1);
    return false;
  }
  // Marks the call as failed while handing the text to the echo. The conditional expressions
  // evaluate only the branch they choose, so a good value leaves IERR alone, and all items are
  // echoed before the stop below.
  const auto err = [&](std::string_view text) {
    IERR = -1;
    return text;
  };
  put(unit, Line().X(5).A("STRESS JOINT TYPE DATA :"));
  echo_int(unit, "STRESS JOINT IDENTIFIER IS LINE NUMBER .   :", m.sj_line,
           m.sj_line > maxlt ? err(" ** ERROR, TOO LARGE NUMBER")
           : m.sj_line < 1   ? err(" ** ERROR, LESS THEN ONE")
                             : "",
           w);
  put(unit, Line().X(5).A("NON-DIMENSIONAL HYDRODYNAMIC FORCE COEFFICIENTS :"));
  echo_fix(unit, "NORMAL DRAG FORCE COEFFICIENT          (-) :", m.sj_cdn, 10, 3, "", 0);
  echo_fix(unit, "NORMAL ADDED MASS COEFFICIENT          (-) :", m.sj_cmn, 10, 3, "", 0);
  // The segment table holds at most ten conical segments.
  echo_int(unit, "NUMBER OF CONICAL SEGMENTS . . . . . . . . :", m.sj_nseg,
           m.sj_nseg < 1                     ? err(" ** ERROR, LESS THEN ONE")
           : m.sj_nseg > kMaxConicalSegments ? err(" ** ERROR, TOO LARGE NUMBER")
                                             : "",
           w);
  put(unit, Line().X(5).A("COMPONENT TYPE NUMBER OF INTERNAL FLUID"));
  echo_int(unit, "FLOW . . . . . . . . . . . . . . . . . . . :", fluid,
           fluid > maxcmp ? err("*** ERROR, TOO LARGE NUMBER")
           : fluid < 0    ? err(" ** ERROR, LESS THEN ZERO")
                          : "",
           w);
  if (IERR == 0) return true;
  fail("RISD11", 100, unit, IERR, -1);
  return false;
}

// The outer diameter and wall thickness at end 1 of the first conical
// segment.
bool read_stress_joint_first_end(StressJointCall& c) {
  AttachmentMemory& m = c.m;
  NXTCRD();
  FRDRE2(m.sj_d1, m.sj_t1);
  if (card_failed()) {
    fail("RISD11", 200, c.unit, c.IERR, -1);
    return false;
  }
  // A wall thicker than the radius would make the inner diameter negative: 0.5 with wall 0.3 gives
  // -0.1. A wall equal to the radius is accepted and gives a solid bar.
  if (m.sj_t1 > 0.5F * m.sj_d1 || !(m.sj_d1 > 0.0F)) {
    put(c.unit, Line().X(5).A(" ** ERROR, THICK G TH DIAMETER"));
    c.input_error = true;
  }
  c.d1 = m.sj_d1;
  c.di1 = m.sj_d1 - 2.0F * m.sj_t1;
  return true;
}

void print_stress_joint_legend(int unit) {
  constexpr std::string_view legend[] = {"ISEG   - CONICAL SEGMENT NUMBER",
                                         "DESJ1  - OUTER DIAMETER, END 1 (L)",
                                         "DESJ2  - OUTER DIAMETER, END 2 (L)",
                                         "THSJ1  - WALL THICKNESS, END 1 (L)",
                                         "THSJ2  - WALL THICKNESS, END 2 (L)",
                                         "SJSL   - CONICAL SEGMENT LENGTH (L)",
                                         "NELSJ  - NUMBER OF ELEMENTS IN CONICAL SEGMENT ",
                                         "EMOD   - ELASTIC MODULUS (F/L2)",
                                         "RHO    - MATERIAL DENSITY (M/L3)"};
  unit_write(unit, "");
  put(unit, Line().X(5).A("STRESS JOINT SPECIFICATION :"));
  for (std::string_view l : legend) put(unit, Line().X(5).A(l));
  unit_write(unit, "");
  put(unit, Line().X(5).A("ISEG    DESJ1   DESJ2   THSJ1   THSJ2   SJSL   NELSJ").A(" EMOD   RHO"));
}

// One conical segment's card, echo and checks; its modulus and density
// in emod and rho.
bool read_conical_segment(StressJointCall& c, int j, float& emod, float& rho) {
  AttachmentMemory& m = c.m;
  const int unit = c.unit;
  NXTCRD();
  // The largest float marks an item as not given, since the card reader leaves omitted items
  // unchanged. The value can then be told from a zero typed on the card.
  float thsj2 = std::numeric_limits<float>::max();
  emod = std::numeric_limits<float>::max();
  rho = std::numeric_limits<float>::max();
  FRDIN1(m.iseg);
  FRDRE2(m.desj2, thsj2);
  FRDRE1(m.sjsl);
  FRDIN1(m.nelsj);
  FRDRE2(emod, rho);
  if (card_failed()) {
    // The sections of earlier segments are already filed, so the highest number used is handed
    // back even though the group fails.
    c.IDIM[1] = c.comp;
    fail("RISD11", 300, unit, c.IERR, -1);
    return false;
  }
  m.thsj2 = thsj2 != std::numeric_limits<float>::max() ? thsj2 : m.last_thickness;
  // The default modulus is in kN/m**2 and the default density in t/m**3:
  // under other units they must be given.
  const bool emod_given = emod != std::numeric_limits<float>::max();
  const bool rho_given = rho != std::numeric_limits<float>::max();
  if (!emod_given) emod = 2.1E8F;
  if (!rho_given) rho = 7.85F;
  put(unit, Line()
                .X(5)
                .I(j, 4)
                .F(c.d1, 8, 3)
                .F(m.desj2, 8, 3)
                .F((c.d1 - c.di1) / 2.0F, 8, 4)
                .F(m.thsj2, 8, 4)
                .F(m.sjsl, 8, 2)
                .I(m.nelsj, 6)
                .PE(emod, 11, 3)
                .F(rho, 8, 3));
  const auto units = units_in_force(c.UNITS);
  bool& input_error = c.input_error;
  // A default is not converted to the units in force. If the force unit is not KN, or for the
  // density the mass unit not T, leaving the item out is an input error.
  if (!emod_given && units[3] != "KN") {
    put(unit,
        Line().X(5).A("*** ERROR INPUT *** EMOD NOT GIVEN: ITS DEFAULT 2.1E8 IS IN KN/M**2"));
    input_error = true;
  }
  if (!rho_given && units[2] != "T") {
    put(unit, Line().X(5).A("*** ERROR INPUT *** RHO NOT GIVEN: ITS DEFAULT 7.85 IS IN T/M**3"));
    input_error = true;
  }
  // This is still the last number used, not the next one. A value equal to maxcmp passes here and
  // is refused when the first element of the segment asks for the number after it.
  if (c.comp < 1 || c.comp > c.maxcmp) {
    put(unit, Line().X(5).A("*** ERROR INPUT OF ICMPTY"));
    input_error = true;
  }
  if (!(m.sjsl > 0.0F)) {
    put(unit, Line().X(5).A("*** ERROR INPUT *** SJSL =< 0."));
    input_error = true;
  }
  // The function still returns true, so the segment goes on to generation. With a count below one
  // that loop does not run, and only the end diameters move on to the next segment.
  if (m.nelsj < 1) {
    put(unit, Line().X(5).A(" ** ERROR, LESS THEN ONE"));
    input_error = true;
  }
  return true;
}

// A pipe cross-section for each element of conical segment j, its
// diameters interpolated at the element's middle.
bool generate_conical_elements(StressJointCall& c, int j, float emod, float rho) {
  AttachmentMemory& m = c.m;
  const int unit = c.unit;
  const float d1 = c.d1, di1 = c.di1;
  const float d2 = m.desj2;
  const float di2 = m.desj2 - 2.0F * m.thsj2;
  for (int i = 1; i <= m.nelsj; ++i) {
    ++c.comp;
    const int comp = c.comp;
    if (comp > c.maxcmp) {
      // The number just taken lies beyond the tables, so the count goes back to the last one that
      // fits before the group gives up.
      c.IDIM[1] = comp - 1;
      report("RISD11", 400, unit, c.IERR, -10);
      put(unit, Line().A("*** ERROR IN RISD11 ***"));
      put(unit, Line().A("    Attempt to generate too many cross-sections"));
      put(unit, Line().A("    during specification of stress joint").I(m.sj_line, 5));
      put(unit, Line().A("    Maximum total number of cross-sections is").I(c.maxcmp, 5));
      NXTCRD();
      return false;
    }
    // Position of the element's middle as a fraction of the segment. Four elements give 1/8, 3/8,
    // 5/8 and 7/8, so from 0.5 to 0.7 the first gets diameter 0.525.
    const float frac = static_cast<float>(2 * i - 1) / static_cast<float>(2 * m.nelsj);
    const float d = d1 + frac * (d2 - d1);
    const float di = di1 + frac * (di2 - di1);
    const float t = 0.5F * (d - di);
    const int I0 = c.NEXT;
    // Each section takes a block of 24 array numbers, integers from its start and reals from its
    // start + 10. The block is reserved before MKCRS0 runs, so its numbers are used up even if
    // that fails.
    c.NEXT += 24;
    int status = 0;
    MKCRS0(d, t, emod, rho, m.sj_cdn, m.sj_cmn, I0, I0 + 10, c.IWA, unit, status);
    if (status != 0) {
      c.IDIM[1] = comp;
      report("RISD11", 400, unit, c.IERR, status == -10 ? -10 : -1);
      // A coefficient error has skipped to the next identifier already.
      if (status == -10) NXTCRD();
      return false;
    }
    ++c.NCOMP;
    // These tables are indexed by cross-section number and hold the first integer and first real
    // array number of the section, which is how the line type finds it from the number alone.
    c.A608[static_cast<std::size_t>(comp - 1)] = I0;
    c.A609[static_cast<std::size_t>(comp - 1)] = I0 + 10;
    m.last_thickness = t;
    c.components.push_back(comp);
    // The elements of a segment are equally long: a segment of 3.0 with 4 elements gives 0.75
    // each.
    c.lengths.push_back(m.sjsl / static_cast<float>(m.nelsj));
    c.numbering.emplace_back(j, i);
  }
  c.d1 = d2;
  c.di1 = di2;
  return true;
}

// The line type: one segment per element.
bool define_stress_joint_line_type(StressJointCall& c) {
  const std::span<std::int32_t> IWA = c.IWA;
  const int nel = static_cast<int>(c.components.size());
  // Twelve consecutive array numbers: the first two hold reals for each element, the next three a
  // single integer, and the rest one integer for each element.
  const int T = c.NEXT;
  std::array<int, 12> p{};
  bool defined = true;
  for (int k = 0; k < 12 && defined; ++k) {
    const bool real = k < 2;
    const std::int64_t words = k >= 2 && k <= 4 ? 1 : nel;
    defined = define_array(IWA, T + k, words, real, p[static_cast<std::size_t>(k)], 600);
  }
  c.NEXT += 12;
  if (!defined) {
    fail("RISD11", 600, c.unit, c.IERR, -10);
    return false;
  }
  // The line number was checked against the table size when the type card was read, which these
  // two indexes rely on. One table points at the real arrays, the other at the integer arrays two
  // numbers further on.
  c.A607[static_cast<std::size_t>(c.m.sj_line - 1)] = T;
  c.A606[static_cast<std::size_t>(c.m.sj_line - 1)] = T + 2;
  ++c.NLTYP;
  iword(IWA, p[2], 1) = nel;
  iword(IWA, p[3], 1) = 0;
  iword(IWA, p[4], 1) = c.fluid;
  for (int s = 1; s <= nel; ++s) {
    // A segment holds just one element, so both real arrays get the same length.
    const float len = c.lengths[static_cast<std::size_t>(s - 1)];
    rword(IWA, p[0], s) = len;
    rword(IWA, p[1], s) = len;
    iword(IWA, p[5], s) = c.components[static_cast<std::size_t>(s - 1)];
    iword(IWA, p[8], s) = 1;
    iword(IWA, p[9], s) = 3;
    iword(IWA, p[10], s) = 5;
  }
  return true;
}

void print_stress_joint_numbering(const StressJointCall& c) {
  const int unit = c.unit;
  const int nel = static_cast<int>(c.components.size());
  unit_write(unit, "");
  put(unit,
      Line().X(5).A("LINE, SEGMENT AND ELEMENT NUMBERING FOR THE ").A("STRESSJOINT SPECIFICATION"));
  put(unit, Line().X(5).A(std::string(46, '-')));
  put(unit, Line().X(5).A(" CONICAL  CONICAL  LINE  LOCAL    LOCAL        "));
  put(unit, Line().X(5).A(" SEGMENT  ELEMENT  NO.   SEGMENT  ELEMENT  "));
  for (int s = 1; s <= nel; ++s) {
    // Relates the cones of the input to the numbers used in the model. With cones of 2 and 3
    // elements, cone 2 element 1 is local segment 3, and the local element is 1 on each row.
    const auto [cone, within] = c.numbering[static_cast<std::size_t>(s - 1)];
    put(unit, Line().X(5).I(cone, 8).I(within, 9).I(c.m.sj_line, 6).I(s, 9).I(1, 9));
  }
}

}  // namespace

// Reads one stress joint per call, in the fixed card order type, first end, segments. NEXT is the
// next free array number and IDIM[1] the highest cross-section number in use, and both are
// advanced for the caller. The line type is defined last, so a joint with input errors leaves
// NLTYP, A606 and A607 as they were, although its sections may already be filed.
void RISD11(std::int32_t& NLTYP, std::span<std::int32_t> IDIM, int& NEXT,
            std::span<std::int32_t> A606, std::span<std::int32_t> A607, std::int32_t& NCOMP,
            std::span<std::int32_t> A608, std::span<std::int32_t> A609,
            std::span<const std::string> UNITS, std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  StressJointCall c{NLTYP, IDIM, NEXT, A606, A607, NCOMP, A608, A609, UNITS, IWA, unit, IERR};
  c.maxlt = IDIM[0];
  c.maxcmp = IDIM[3];
  heading(unit, "STRESS JOINT DATA");
  // With no cross-section number in use yet, counting starts from 50, so the first generated
  // section is number 51.
  c.comp = IDIM[1] < 1 ? 50 : IDIM[1];
  if (!read_stress_joint_type(c)) return;
  if (!read_stress_joint_first_end(c)) return;
  print_stress_joint_legend(unit);
  const int nseg = c.m.sj_nseg;
  for (int j = 1; j <= nseg; ++j) {
    float emod = 0.0F, rho = 0.0F;
    if (!read_conical_segment(c, j, emod, rho)) return;
    if (!generate_conical_elements(c, j, emod, rho)) return;
  }
  // Written back before the error test, because the sections generated so far stay in the tables
  // whether or not the joint is accepted.
  IDIM[1] = c.comp;
  if (c.input_error) return fail("RISD11", 500, unit, IERR, -1);
  if (!define_stress_joint_line_type(c)) return;
  print_stress_joint_numbering(c);
  NXTCRD();
}

}  // namespace tendra
