// Readers of the dynamic nodal forces E10 DYNANODAFORC, the tension
// variation E12 DYNATENSVARI and the frequency-domain parameters F1
// FREQDOMAPARA.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"
#include "dynamic_module/input/rayleigh_damping_echo.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Words 21-40 of array 197 hold the name of the nodal-force file.
constexpr int kNodalFileFirstWord = 21;
// Twenty words for an 80-character name means four characters to a 32-bit word, so these two
// constants have to change together.
constexpr int kNodalFileWords = 20;
constexpr int kNodalFileLength = 80;
// The conversions the nodal-force input has always used: 2 pi for the
// angular frequency, pi/4 per 45 degrees for the phase.
constexpr float kNodalTwoPi = 6.28319F;
constexpr float kNodalQuarterPi = 0.785398F;

// The codes run from 1 to 3 without a gap. The range check and the echo's name table, indexed by
// code minus one, both depend on that.
constexpr int kNodalForceConstant = 1;
constexpr int kNodalForceHarmonic = 2;
constexpr int kNodalForceRamp = 3;

constexpr std::string_view kNodalErrorLine = "*** ERROR INPUT ";

// A refused E10 ends at once: the error stack, and the rest of the group's
// cards passed over to the next identifier.
void refuse_nodal_forces(int unit, int& IERR) {
  // IERR is set here, so a caller only has to return after this call. Cards that fail to read do
  // not come this way: they set IERR themselves and call SKPCRD(1).
  IERR = -1;
  ERRRTN("REDE10", 7001, unit, IERR);
  SKPCRD(0);
}

void nodal_int_line(int unit, std::string_view label, int value, std::string_view unit_text = "") {
  put(unit, Line().X(3).A(label).I(value, 6).A(unit_text));
}

void nodal_real_line(int unit, std::string_view label, float value,
                     std::string_view unit_text = "") {
  put(unit, Line().X(3).A(label).G(value, 12, 5).A(unit_text));
}

// One component card. When the time series comes from a file, iforty and the five reals are not
// read and keep their zeros.
struct NodalComponent {
  int ilin = 0;
  int ilseg = 0;
  int ilnod = 0;
  int ildof = 0;
  std::string chicoo = std::string(6, ' ');
  int iforty = 0;
  std::array<float, 5> times_and_parameters{};  // TIMEON, TIMOFF, P1, P2, P3
};

// The first failing check of a component: the field's line, empty when the
// component is sound.
std::string nodal_component_fault(const NodalComponent& c, bool file) {
  // The name is compared at its full six characters, so LOCAL needs its trailing blank. The caller
  // upper-cases the field first.
  const bool local = c.chicoo == "LOCAL ";
  const bool global = c.chicoo == "GLOBAL";
  const auto int_field = [](std::string_view name, int v) {
    return Line().X(3).A(name).I(v, 6).str();
  };
  const auto real_field = [](std::string_view name, float v) {
    return Line().X(3).A(name).G(v, 12, 5).str();
  };
  if (c.ilin < 1) return int_field(" ILIN   = ", c.ilin);
  if (c.ilseg < 1) return int_field(" ILSEG  = ", c.ilseg);
  if (c.ilnod < 1) return int_field(" ILNOD  = ", c.ilnod);
  // The limit depends on the coordinate system: 6 for GLOBAL, 12 otherwise. ILDOF = 7 is refused
  // with GLOBAL but passes with LOCAL.
  if (c.ildof < 1 || (global && c.ildof > 6) || c.ildof > 12) {
    return int_field(" ILDOF  = ", c.ildof);
  }
  if (!local && !global) return Line().X(3).A(" CHICOO = ").A(c.chicoo).str();
  // A file component has iforty = 0, which the next check would refuse, so the checks of type and
  // times are left out for it.
  if (file) return {};
  const auto& t = c.times_and_parameters;
  if (c.iforty < kNodalForceConstant || c.iforty > kNodalForceRamp) {
    return int_field(" IFORTY = ", c.iforty);
  }
  if (t[0] < 0.0F) return real_field(" TIMEON = ", t[0]);
  // Equal times are refused too: on at 5.0 and off at 5.0 leaves no interval. Written as a
  // negation, the test also refuses a NaN in either time.
  if (!(t[0] < t[1])) return real_field(" TIMOFF = ", t[1]);
  // P2 is the period of a harmonic load and later becomes a divisor, so zero must not get through.
  // The other two types may have any P2.
  if (c.iforty == kNodalForceHarmonic && t[3] <= 0.0F) return real_field(" P2     = ", t[3]);
  return {};
}

void echo_nodal_component(int unit, int k, const NodalComponent& c, bool file) {
  unit_write(unit, "");
  nodal_int_line(unit, "Load component number :", k);
  nodal_int_line(unit, "Line number,                ILIN   = ", c.ilin);
  nodal_int_line(unit, "Local segment number,       ILSEG  = ", c.ilseg);
  nodal_int_line(unit,
                 c.chicoo == "LOCAL " ? "Element number within segm. ILIEL  = "
                                      : "Node number within segment, ILNOD  = ",
                 c.ilnod);
  nodal_int_line(unit, "Degree of freedom,          ILDOF  = ", c.ildof);
  put(unit, Line().X(3).A("Ref. coordinate system,     CHICOO = ").A(c.chicoo));
  // This return also protects the table lookup below, since iforty is 0 here and would give index
  // -1.
  if (file) return;
  static constexpr std::string_view kTypes[3] = {"Constant Load", "Harmonic load", "Ramp Load"};
  put(unit, Line()
                .X(3)
                .A("Foce component type,        IFORTY = ")
                .I(c.iforty, 6)
                .X(2)
                .A(kTypes[static_cast<std::size_t>(c.iforty - 1)]));
  // These are the values as typed, with P2 as a time and P3 in degrees. The echo therefore has to
  // run before the caller converts them.
  const auto& t = c.times_and_parameters;
  nodal_real_line(unit, "Time for switch on,         TIMEON = ", t[0], " (T)");
  nodal_real_line(unit, "Time for switch off,        TIMOFF = ", t[1], " (T)");
  nodal_real_line(unit, "Force parameter,            P1     = ", t[2], " (F, FL, F/T FL/T)");
  nodal_real_line(unit, "Force parameter,            P2     = ", t[3], " (T)");
  nodal_real_line(unit, "Force parameter,            P3     = ", t[4], " (deg)");
}

void tension_line(int unit, std::string_view label, int value, std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 10).X(3).A(note));
}

void frequency_int_line(int unit, std::string_view label, int value, std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 4).X(5).A(note));
}

}  // namespace

// Reads one header card and then one card per component. IPINT and IPREA are 1-based positions of
// the next free word. Converted values gather in local vectors and are copied to IINP and RINP
// only after every component has passed, so a refusal halfway stores no partial group and leaves
// both positions where they were.
void REDE10(std::span<std::int32_t> IINP, std::span<float> RINP, std::span<std::int32_t> TEXT,
            int& IPINT, int& IPREA, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "DYNAMIC NODAL FORCES", "DATA GROUP E10");
  int ncomp = 0;
  std::string cinput = "NOFILE";
  std::string name;
  NXTCRD();
  FRDIN1(ncomp);
  DECC1(cinput, 6);
  std::string upper = cinput;
  UPCASE(upper);
  // Only the first four characters decide for a file, while NOFILE has to match in full further
  // down.
  const bool file = upper.substr(0, 4) == "FILE";
  bool name_fits = true;
  // The name stands on the same card as the count, so it is read now, but a name that does not fit
  // is reported only after the count and keyword have been checked.
  if (file) name_fits = dynamic_input::read_file_name(kNodalFileLength, name);
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }
  if (ncomp < 1) {
    put(unit, Line().X(3).A(kNodalErrorLine));
    nodal_int_line(unit, "NUMBER OF COMPONENTS:", ncomp);
    refuse_nodal_forces(unit, IERR);
    return;
  }
  if (!file && upper != "NOFILE") {
    put(unit, Line().X(3).A("CINPUT = ").A(cinput));
    put(unit, Line().X(3).A(kNodalErrorLine));
    refuse_nodal_forces(unit, IERR);
    return;
  }
  nodal_int_line(unit, "NUMBER OF COMPONENTS:", ncomp);
  if (file) {
    if (!name_fits) {
      // A cut name would read the loads of another file.
      put(unit, Line().X(3).A("TIME SERIES ON FILE: ").A(kNodalErrorLine));
      refuse_nodal_forces(unit, IERR);
      return;
    }
    put(unit, Line().X(3).A("TIME SERIES ON FILE: ").A(trim_trailing(name)));
  }
  // These counts must match what the loop appends per component: six integers and the five values
  // of times_and_parameters.
  constexpr int kIntsPerComponent = 6;
  constexpr int kRealsPerComponent = 5;
  // Room for the whole group is asked for before any component card is read. Three components need
  // 2 + 6 * 3 = 20 integers and 5 * 3 = 15 reals. The 64-bit products keep a very large count from
  // overflowing.
  if (!dynamic_input::store_room(IINP, IPINT, 2 + std::int64_t{kIntsPerComponent} * ncomp, RINP,
                                 IPREA, std::int64_t{kRealsPerComponent} * ncomp, unit)) {
    refuse_nodal_forces(unit, IERR);
    return;
  }
  // Two leading words, the component count and the file flag, come before the six-word records.
  std::vector<std::int32_t> ints = {ncomp, file ? 1 : 0};
  std::vector<float> reals;
  for (int k = 1; k <= ncomp; ++k) {
    NodalComponent c;
    auto& t = c.times_and_parameters;
    NXTCRD();
    FRDIN4(c.ilin, c.ilseg, c.ilnod, c.ildof);
    DECC1(c.chicoo, 6);
    if (!file) {
      FRDIN1(c.iforty);
      FRDRE5(t[0], t[1], t[2], t[3], t[4]);
    }
    if (dynamic_input::card_failed()) {
      IERR = -1;
      SKPCRD(1);
      return;
    }
    UPCASE(c.chicoo);
    const std::string fault = nodal_component_fault(c, file);
    if (!fault.empty()) {
      put(unit, Line().X(3).A(kNodalErrorLine));
      nodal_int_line(unit, "Load component number :", k);
      unit_write(unit, fault);
      refuse_nodal_forces(unit, IERR);
      return;
    }
    echo_nodal_component(unit, k, c, file);
    const bool local = c.chicoo == "LOCAL ";
    // The coordinate system is stored as 1 for LOCAL and 0 for GLOBAL; the check above has already
    // ruled out other names.
    ints.insert(ints.end(), {c.ilin, c.ilseg, c.ilnod, c.ildof, local ? 1 : 0, c.iforty});
    // The period becomes an angular frequency: 10.0 is stored as 6.28319 / 10 = 0.628319.
    if (c.iforty == kNodalForceHarmonic) t[3] = kNodalTwoPi / t[3];
    // Degrees become radians for every type, harmonic or not: 90 gives 90 * 0.785398 / 45 =
    // 1.570796. For a file component the zero stays zero, and its five reals are still stored so
    // that the record length is constant.
    t[4] = t[4] * kNodalQuarterPi / 45.0F;
    reals.insert(reals.end(), t.begin(), t.end());
  }
  for (std::size_t k = 0; k < ints.size(); ++k)
    IINP[static_cast<std::size_t>(IPINT - 1) + k] = ints[k];
  for (std::size_t k = 0; k < reals.size(); ++k)
    RINP[static_cast<std::size_t>(IPREA - 1) + k] = reals[k];
  IPINT += static_cast<int>(ints.size());
  IPREA += static_cast<int>(reals.size());
  // The last word of the name is 21 + 20 - 1 = 40, so TEXT must reach that far before the name is
  // packed.
  const auto last_word = static_cast<std::size_t>(kNodalFileFirstWord + kNodalFileWords - 1);
  if (file && TEXT.size() >= last_word) {
    dynamic_input::pack_name(TEXT, kNodalFileFirstWord, kNodalFileWords, name);
  }
  NXTCRD();
}

// Reads a single card. A bad supernode or option only sets IERR at first, so both are echoed with
// their marks before the group is refused, and nothing is stored in that case.
void REDE12(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA, int unit,
            int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "DYNAMIC TENSION VARIATION", "DATA GROUP E12");
  int supernode = 0;
  std::array<float, 3> coef{};
  int option = 0;
  NXTCRD();
  FRDIN1(supernode);
  FRDRE3(coef[0], coef[1], coef[2]);
  FRDIN1(option);
  if (dynamic_input::card_failed()) {
    IERR = -1;
    SKPCRD(1);
    return;
  }
  if (supernode < 1) IERR = -1;
  tension_line(unit, "SUPERNODE FOR DYNAMIC TENSION VARIATION  :", supernode,
               supernode >= 1 ? "" : kDynamicErrorMark);
  static constexpr std::string_view kLabels[3] = {
      "TENSION VAR. FOR RELATIVE DISPL.    (F/L):", "TENSION VAR. FOR RELATIVE VELOCITY (FT/L):",
      "TENSION VAR. FOR RELATIVE ACC.   (FT^2/L):"};
  for (std::size_t k = 0; k < 3; ++k) put(unit, Line().X(3).A(kLabels[k]).F(coef[k], 14, 3));
  if (option != 0 && option != 1) IERR = -1;
  tension_line(unit, "OPTION FOR TENSION DURING NONL. TIME STEP:", option,
               option == 0   ? "CONSTANT"
               : option == 1 ? "UPDATED"
                             : kDynamicErrorMark);
  // Room is asked for only once the values are accepted: two integers and three reals, the same
  // amounts the positions advance by below.
  if (IERR == 0 && !dynamic_input::store_room(IINP, IPINT, 2, RINP, IPREA, 3, unit)) IERR = -1;
  if (IERR != 0) {
    ERRRTN("REDE12", 902, unit, IERR);
    NXTCRD();
    return;
  }
  const auto ip = static_cast<std::size_t>(IPINT - 1);
  IINP[ip] = supernode;
  IINP[ip + 1] = option;
  for (std::size_t k = 0; k < 3; ++k) RINP[static_cast<std::size_t>(IPREA - 1) + k] = coef[k];
  IPINT += 2;
  IPREA += 3;
  NXTCRD();
}

// With readflag 1 two cards are read; with any other value the defaults below are checked, echoed
// and stored in the same way.
void READF1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "FREQUENCY DOMAIN PARAMETERS", "DATA GROUP F1");
  // Integers: frequencies, integration points, load iterations, vessel
  // motion and wave force options. Reals: lowest and highest frequency, A1,
  // A2, the six separated factors, the convergence parameter.
  std::array<int, 5> iw = {50, 3, 10, 1, 1};
  std::array<float, 11> rw = {0.1F, 5.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.05F};
  if (readflag == 1) {
    NXTCRD();
    FRDIN1(iw[0]);
    FRDRE6(rw[0], rw[1], rw[2], rw[3], rw[4], rw[5]);
    FRDRE4(rw[6], rw[7], rw[8], rw[9]);
    // The second card is fetched only if the first was read without failure, so the test below
    // serves both cards.
    if (!dynamic_input::card_failed()) {
      NXTCRD();
      FRDIN2(iw[1], iw[2]);
      FRDRE1(rw[10]);
      FRDIN2(iw[3], iw[4]);
    }
    if (dynamic_input::card_failed()) {
      IERR = -1;
      SKPCRD(1);
      return;
    }
  }
  // Besides choosing the text, this sets IERR, so one bad value refuses the group while the
  // remaining lines are still echoed.
  const auto mark = [&](bool ok) {
    if (!ok) IERR = -1;
    return ok ? std::string_view{} : kDynamicErrorMarkShort;
  };
  frequency_int_line(unit, "NUMEBER OF FREQUENCIES .............: ", iw[0], mark(iw[0] >= 1));
  // The product test refuses an interval that starts at zero or spans it: 0.0 to 5.0 gives 0 and
  // fails, while the default 0.1 to 5.0 gives 0.5 and passes.
  const bool interval_ok = rw[1] > rw[0] && rw[0] * rw[1] > 0.0F;
  put(unit, Line()
                .X(3)
                .A("FREQUENCY INTERVAL .................: ")
                .F(rw[0], 7, 3)
                .A("-")
                .F(rw[1], 7, 3)
                .X(5)
                .A(mark(interval_ok)));
  echo_rayleigh_damping(unit, rw[2], rw[3], std::span<const float, 6>(rw.data() + 4, 6));
  frequency_int_line(unit, "NO OF INTEGRATION POINTS PER ELEMENT: ", iw[1], mark(iw[1] > 1));
  frequency_int_line(unit, "MAXIMUM NUMBER OF LOAD ITERATIONS ..: ", iw[2], mark(iw[2] > 1));
  put(unit, Line().X(3).A("CONVERGENCE CONTROL PARAMETER ......: ").F(rw[10], 7, 3));
  frequency_int_line(unit, "VESSEL MOTION OPTION ...............: ", iw[3],
                     iw[3] > 0 ? "VESSEL(S) MOTION INCLUDED" : "NO VESSEL MOTIONS");
  // The sign selects the wave case: positive is irregular, zero is none and negative is regular.
  frequency_int_line(unit, "WAVE FORCE OPTION ..................: ", iw[4],
                     iw[4] > 0    ? "IRREGULAR WAVE CASE NO"
                     : iw[4] == 0 ? "NO WAVE FORCES"
                                  : "- REGULAR WAVE CASE NO");
  if (IERR == 0 && !dynamic_input::store_room(IINP, IPINT, 5, RINP, IPREA, 11, unit)) IERR = -1;
  if (IERR != 0) {
    ERRRTN("READF1", 902, unit, IERR);
    // Without cards of its own the group must not advance the reader, or it would pass over a card
    // that belongs to the next one.
    if (readflag == 1) NXTCRD();
    return;
  }
  for (std::size_t k = 0; k < iw.size(); ++k) IINP[static_cast<std::size_t>(IPINT - 1) + k] = iw[k];
  for (std::size_t k = 0; k < rw.size(); ++k) RINP[static_cast<std::size_t>(IPREA - 1) + k] = rw[k];
  IPINT += 5;
  IPREA += 11;
  if (readflag == 1) NXTCRD();
}

}  // namespace tendra
