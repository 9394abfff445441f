// Readers of the time-domain procedure groups E1 TIMEDOMAPROC and E2
// NONLINTEPROC, and the damping echo they share with F1.
#include <array>
#include <cstdint>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/dynamic_input_support.h"
#include "dynamic_module/input/rayleigh_damping_echo.h"

namespace tendra {

namespace {

using dynamic_input::put;

// Values of the first two words of E1. The method word may also be 0, which READE1 accepts as no
// time integration, while the procedure word must be one of its two constants.
constexpr int kProcedureLinear = 1;
constexpr int kProcedureNonlinear = 2;
constexpr int kProcedureNewmark = 1;
constexpr int kProcedureWilson = 2;
// The sub-step count 2^|IVARST| is formed in 32-bit integers.
constexpr int kMostSubdivisionLevels = 30;

// Echo line for an integer word of E1. The note column carries the meaning of the value, or the
// error mark when the caller found it out of range.
void procedure_int_line(int unit, std::string_view label, int value, std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 4).X(5).A(note));
}

// Three decimals suit most parameters. The damping factors pass 5, since a factor of 0.00025 would
// show as 0.000 with the default.
void procedure_real_line(int unit, std::string_view label, float value, std::string_view note,
                         int decimals = 3) {
  put(unit, Line().X(3).A(label).F(value, 7, decimals).X(5).A(note));
}

// The value is 64 bits wide because READE2 passes the magnitude of IVARST, which for the most
// negative 32-bit integer does not fit in an int.
void iteration_int_line(int unit, std::string_view label, std::int64_t value,
                        std::string_view note) {
  put(unit, Line().X(3).A(label).I(value, 7).X(2).A(note));
}

void iteration_real_line(int unit, std::string_view label, float value, std::string_view note) {
  put(unit, Line().X(3).A(label).E(value, 8, 2).X(2).A(note));
}

// A group that does not fit the control arrays stores nothing.
bool procedure_fits(std::string_view routine, std::span<std::int32_t> IINP, int IPINT, int nint,
                    std::span<float> RINP, int IPREA, int nreal, int readflag, int unit,
                    int& IERR) {
  // Called after the group is echoed and before its first word is written, so a group is stored
  // whole or not at all. On false the error is already reported and the card position handled, and
  // the caller has only to return.
  if (dynamic_input::store_room(IINP, IPINT, nint, RINP, IPREA, nreal, unit)) return true;
  IERR = -1;
  ERRRTN(routine, 902, unit, IERR);
  // Moves on to the next card just as the successful path does at its end. Without cards (readflag
  // other than 1) the card reader is left alone.
  if (readflag == 1) NXTCRD();
  return false;
}

}  // namespace

// The six separated coefficients come as three A1 values followed by three A2 values, each in the
// order tension, torsion, bending.
void echo_rayleigh_damping(int unit, float a1, float a2, std::span<const float, 6> separated) {
  procedure_real_line(unit, "MASS PROP. DAMPING FACTOR (A1)......: ", a1, "", 5);
  procedure_real_line(unit, "STIFFNESS PROP. DAMPING FACTOR (A2) : ", a2, "", 5);
  put(unit, Line().X(3).A("SEPARATED DAMPING COEFFICIENTS -         A1      A2"));
  static constexpr std::string_view kLabels[3] = {
      "DAMPING COEFFICIENTS FOR TENSION ...: ", "DAMPING COEFFICIENTS FOR TORSION ...: ",
      "DAMPING COEFFICIENTS FOR BENDING ...: "};
  for (std::size_t k = 0; k < 3; ++k) {
    // Pairs each A1 value with the A2 value three places on: the torsion line, k = 1, prints items
    // 1 and 4.
    put(unit, Line().X(3).A(kLabels[k]).F(separated[k], 7, 5).X(1).F(separated[k + 3], 7, 5));
  }
}

// Starts from defaults, lets three cards replace them when readflag is 1, and echoes the result
// either way. A bad value only sets IERR, so the echo runs to the end and shows all marks in one
// go; a refused card ends the reading at once. IPINT and IPREA move only when the group has been
// stored.
void READE1(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "TIME DOMAIN PROCEDURE", "DATA GROUP E1");
  constexpr int kWords = 14;
  // Defaults by word position, which is also the layout stored in IINP. Word 8 is read from no
  // card and is stored as 0.
  std::array<int, kWords> iw = {
      kProcedureLinear, kProcedureNewmark, 1, 1, 1, 1, 1, 5, 0, 0, 0, 0, 0, 0};
  std::array<float, kWords> rw = {4.0F, 0.5F, 1.0F, 0.0F, 0.001F, 0.01F, 0.0F,
                                  0.0F, 0.0F, 0.0F, 0.0F, 0.0F,   0.0F,  10.0F};
  // References into iw: a procedure replaced further down is thereby also the one that is stored.
  int& itdmet = iw[0];
  int& iproc = iw[1];
  // Tested after the reads of each card and before their values are used. When it returns true the
  // caller must leave directly, with nothing stored and both pointers unchanged.
  const auto card_refused = [&] {
    if (!dynamic_input::card_failed()) return false;
    IERR = -1;
    SKPCRD(1);
    return true;
  };
  if (readflag == 1) {
    NXTCRD();
    FRDIN5(iw[0], iw[1], iw[2], iw[3], iw[4]);
    // The sixth item of the first card goes to word 13, because words 5 to 12 are kept for other
    // data, mostly from the third card.
    FRDIN1(iw[13]);
    if (card_refused()) return;
  }
  const bool nonlinear = itdmet == kProcedureNonlinear;

  procedure_int_line(unit, "METHOD INDICATOR ...................: ", itdmet,
                     itdmet == 0                  ? "NO TIME INTEGRATON"
                     : itdmet == kProcedureLinear ? "LINEAR ANALYSIS"
                     : nonlinear                  ? "NONLINEAR ANALYSIS"
                                                  : kDynamicErrorMarkShort);
  if (itdmet < 0 || itdmet > kProcedureNonlinear) IERR = -1;

  std::string_view proc_note = kDynamicErrorMarkShort;
  // The defaults for inverse beta, theta and the stiffness damping factor depend on the procedure.
  // They must be set after the first card, which selects it, and before the second card, which may
  // replace them.
  if (iproc == kProcedureNewmark) {
    proc_note = "NEWMARK METHOD";
    rw[0] = 4.0F;
    rw[4] = 0.001F;
    rw[2] = 1.0F;
  } else if (iproc == kProcedureWilson) {
    proc_note = "WILSON METHOD";
    rw[0] = 6.0F;
    rw[4] = 0.0F;
    rw[2] = 1.4F;
    // A nonlinear run starts from theta 1 instead of 1.4, so the checks after the second card
    // switch to Newmark only if that card changes theta or the inverse beta.
    if (nonlinear) {
      rw[2] = 1.0F;
      proc_note = "WILSON - NOT VALID FOR NONLINEAR ANALYSIS ?";
    }
  } else {
    IERR = -1;
  }
  constexpr std::string_view kProcLabel = "PROCEDURE INDICATOR ................: ";
  procedure_int_line(unit, kProcLabel, iproc, proc_note);
  // Taken before the second card is read, so it holds the procedure's own lower limit and not the
  // user's theta.
  float theta_min = rw[2];

  static constexpr std::string_view kStoreLabels[4] = {
      "DISPLACEMENT STORAGE INDICATOR .....: ", "FORCE RESULT STORAGE INDICATOR .....: ",
      "CURVATURE STORAGE INDICATOR ........: ", "STROKE STORAGE INDICATOR ...........: "};
  static constexpr std::string_view kStoreNotes[4][2] = {
      {"NO DISPLACEMENT STORAGE", "DISPLACEMENTS STORED ON FILE"},
      {"NO FORCE STORAGE", "FORCES STORED ON FILE"},
      {"NO CURVATURE STORAGE", "CURVATURES STORED ON FILE"},
      {"NO STROKE STORAGE", "CAL. STROKE STORED ON FILE"}};
  // Positions in iw of the four storage flags; the stroke flag stands apart from the other three.
  static constexpr std::size_t kStoreWords[4] = {2, 3, 4, 13};
  for (std::size_t k = 0; k < 4; ++k) {
    const int v = iw[kStoreWords[k]];
    const bool ok = v == 0 || v == 1;
    if (!ok) IERR = -1;
    // The flag is used as an index into its pair of notes only once it is known to be 0 or 1.
    procedure_int_line(unit, kStoreLabels[k], v,
                       ok ? kStoreNotes[k][static_cast<std::size_t>(v)] : kDynamicErrorMarkShort);
  }

  if (readflag == 1) {
    NXTCRD();
    // The reads skip word 5, the convergence parameter, which comes with the third card.
    FRDRE5(rw[0], rw[1], rw[2], rw[3], rw[4]);
    FRDRE6(rw[6], rw[7], rw[8], rw[9], rw[10], rw[11]);
    if (card_refused()) return;
  }
  // The integration constants divide by beta and by 1/beta: it must be a
  // positive number.
  const bool beta_ok = rw[0] > 0.0F;
  procedure_real_line(unit, "INVERSE BETA PARAMETER..............: ", rw[0],
                      beta_ok ? "" : kDynamicErrorMarkShort);
  // The test is written as greater than zero, so a NaN is refused along with zero and negative
  // values.
  if (!beta_ok) IERR = -1;
  procedure_real_line(unit, "GAMMA PARAMETER ....................: ", rw[1], "");
  // Wilson's theta method has no nonlinear form here: Newmark takes over.
  if (nonlinear && rw[2] != 1.0F) {
    // Theta and its limit are reset together, so the minimum check below adds no warning. An
    // unknown procedure is replaced here too, but IERR keeps its earlier -1 and the group is still
    // refused.
    iproc = kProcedureNewmark;
    rw[2] = 1.0F;
    theta_min = 1.0F;
    procedure_int_line(unit, kProcLabel, iproc, "** NEWMARK METHOD ASSUMED");
  }
  // Wilson's method is kept only with inverse beta 6, that is beta 1/6. The lower limit for theta
  // then drops from 1.4 to 1.
  if (iproc == kProcedureWilson && rw[0] != 6.0F) {
    iproc = kProcedureNewmark;
    theta_min = 1.0F;
    procedure_int_line(unit, kProcLabel, iproc, "** NEWMARK METHOD ASSUMED");
  }
  std::string_view theta_note;
  // Has to follow the procedure changes above, which settle the limit. A linear Wilson run with
  // theta 1.2 gets 1.4, and a linear Newmark run with 0.8 gets 1.0.
  if (rw[2] < theta_min) {
    rw[2] = theta_min;
    theta_note = "** WARNING - MINIMUM VALUE INSERTED";
  }
  procedure_real_line(unit, "TETHA PARAMETER ....................: ", rw[2], theta_note);
  echo_rayleigh_damping(unit, rw[3], rw[4], std::span<const float, 6>(rw.data() + 6, 6));
  // Word 12 is derived, not read: the sum of the six separated coefficients. It must be formed
  // after the second card has replaced their defaults.
  rw[12] = rw[6] + rw[7] + rw[8] + rw[9] + rw[10] + rw[11];

  if (readflag == 1) {
    NXTCRD();
    FRDIN3(iw[5], iw[6], iw[7]);
    FRDRE2(rw[5], rw[13]);
    FRDIN4(iw[9], iw[10], iw[11], iw[12]);
    if (card_refused()) return;
  }
  int& indint = iw[5];
  int& model = iw[6];
  // Done after the third card, so that whatever the card gave for these two words is overridden in
  // a linear analysis.
  if (itdmet == kProcedureLinear) {
    indint = 1;
    iw[12] = 0;
  }
  procedure_int_line(unit, "INTERNAL FLUID FLOW FORCE INDICATOR : ", indint,
                     indint == 1   ? "NO LOADS CONSIDERED"
                     : indint == 2 ? "LOADS CONSIDERED"
                                   : kDynamicErrorMarkShort);
  if (indint != 1 && indint != 2) IERR = -1;
  // Load iteration belongs to the linear analysis only.
  if (nonlinear && model == 3) model = 1;
  procedure_int_line(unit, "HYDRODYNAMIC FORCE MODEL INDICATOR .: ", model,
                     model == 1   ? "NO LOAD ITERATION - ALT. 1"
                     : model == 2 ? "NO LOAD ITERATION - ALT. 2"
                     : model == 3 ? "LOAD ITER. (LINEAR ANALYSIS)"
                                  : kDynamicErrorMarkShort);
  if (model < 1 || model > 3) IERR = -1;
  // The iteration limit and the convergence parameter are stored for the other models as well;
  // only the note tells that they have no effect.
  const std::string_view iteration_note = model == 3 ? "" : "- DUMMY VARIABLE";
  procedure_int_line(unit, "MAXIMUM NUMBER OF LOAD ITERATIONS ..: ", iw[7], iteration_note);
  procedure_real_line(unit, "CONVERGENCE CONTROL PARAMETER ......: ", rw[5], iteration_note);
  procedure_real_line(unit, "DURATION OF START-UP PROCEDURE .....: ", rw[13],
                      rw[13] < 0.0F ? kDynamicErrorMarkShort : "");
  if (rw[13] < 0.0F) IERR = -1;
  // Only the value 1 turns the release on. With another value the connector and step numbers are
  // not echoed, though they are still stored.
  if (iw[9] == 1) {
    procedure_int_line(unit, "INDICATOR FOR RELEASE/RUPTURE ......: ", iw[9],
                       "- RELEASE/RUPTURE ANALYSIS");
    procedure_int_line(unit, "CONNECTOR NO. TO BE RELEASED .......: ", iw[10],
                       iw[10] == 0 ? "- ALL CONNECTORS RELEASED" : "");
    procedure_int_line(unit, "TIME STEP NO. FOR RELEASE/RUPTURE ..: ", iw[11], "");
  } else {
    procedure_int_line(unit, "INDICATOR FOR RELEASE/RUPTURE ......: ", iw[9],
                       "- NO RELEASE/RUPTURE");
  }
  procedure_int_line(unit, "DAMPING MATRIX COMPUTATION OPTION ..: ", iw[12],
                     !nonlinear    ? "- DUMMY VARIABLE"
                     : iw[12] == 0 ? "- LINEARIZED DAMPING MATRIX"
                     : iw[12] == 1 ? "- UPDATE OF DAMPING MATRIX"
                                   : "- ERROR INPUT");

  // The single exit for all value errors collected above. It comes before the store, so a refused
  // group leaves the control arrays as they were.
  if (IERR != 0) {
    ERRRTN("READE1", 902, unit, IERR);
    if (readflag == 1) NXTCRD();
    return;
  }
  if (!procedure_fits("READE1", IINP, IPINT, kWords, RINP, IPREA, kWords, readflag, unit, IERR)) {
    return;
  }
  // The pointers are 1-based positions of the first free word. With IPINT = 21 the words go to
  // indices 20 to 33, and IPINT becomes 35.
  for (std::size_t k = 0; k < kWords; ++k) {
    IINP[static_cast<std::size_t>(IPINT - 1) + k] = iw[k];
    RINP[static_cast<std::size_t>(IPREA - 1) + k] = rw[k];
  }
  IPINT += kWords;
  IPREA += kWords;
  if (readflag == 1) NXTCRD();
}

// Works as READE1 does, but with a single card and unequal lengths: eight integer words and two
// real words, so the two pointers advance by different amounts.
void READE2(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            int readflag, int unit, int& IERR) {
  IERR = 0;
  dynamic_input::heading(unit, "NONLINEAR INTEGRATION PROCEDURE", "DATA GROUP E2");
  // Defaults: iteration at every step, type 1, at most 10 iterations, continue without
  // convergence, IVARST 2, information printed, trace model off, 5 load points.
  std::array<int, 8> iw = {1, 1, 10, 1, 2, 1, 0, 5};
  std::array<float, 2> rw = {1.0E-6F, 0.0F};
  if (readflag == 1) {
    NXTCRD();
    // Integers and reals alternate on the card, so the calls must keep this order even though the
    // values end up in two separate arrays.
    FRDIN3(iw[0], iw[1], iw[2]);
    FRDRE1(rw[0]);
    FRDIN5(iw[3], iw[4], iw[5], iw[6], iw[7]);
    FRDRE1(rw[1]);
    if (dynamic_input::card_failed()) {
      IERR = -1;
      SKPCRD(1);
      return;
    }
  }
  const int itfreq = iw[0];
  // Zero or a negative frequency means equilibrium correction only. The next four items are then
  // echoed as dummies and stored unchecked, so an iteration type of 9 is refused only when
  // iteration is on.
  if (itfreq <= 0) {
    constexpr std::string_view kDummy = "- DUMMY VARIABLE";
    iteration_int_line(unit, "EQUILIBRIUM ITERATION FREQUENCY ....: ", itfreq,
                       "NO ITERATION - ONLY EQUILIBRIUM CORRECTION");
    iteration_int_line(unit, "TYPE OF ITERATION ..................: ", iw[1], kDummy);
    iteration_int_line(unit, "MAXIMUM NUMBER OF ITERATIONS .......: ", iw[2], kDummy);
    iteration_real_line(unit, "ACCURACY OF EQUILIBRIUM ITERATION ..: ", rw[0], kDummy);
    iteration_int_line(unit, "CONTINUE CODE ......................: ", iw[3], kDummy);
  } else {
    iteration_int_line(unit, "EQUILIBRIUM ITERATION FREQUENCY ....: ", itfreq,
                       "ITERATION EVERY ITFREQ STEP");
    static constexpr std::string_view kTypes[4] = {
        "TRUE N-R, UPDATED AXIAL FORCES DURING IT.", "TRUE N-R, CONSTANT AXIAL FORCE DURING IT.",
        "MODIFIED N-R", "MODIFIED N-R, K-UPDATE AT 1. ITERATION"};
    // Checked before the type is used as a 1-based index into the table; type 3 takes entry 2,
    // MODIFIED N-R.
    const bool type_ok = iw[1] >= 1 && iw[1] <= 4;
    if (!type_ok) IERR = -1;
    iteration_int_line(
        unit, "TYPE OF ITERATION ..................: ", iw[1],
        type_ok ? kTypes[static_cast<std::size_t>(iw[1] - 1)] : kDynamicErrorMarkShort);
    iteration_int_line(unit, "MAXIMUM NUMBER OF ITERATIONS .......: ", iw[2], "");
    iteration_real_line(unit, "ACCURACY OF EQUILIBRIUM ITERATION ..: ", rw[0], "");
    const bool continue_ok = iw[3] == 0 || iw[3] == 1;
    if (!continue_ok) IERR = -1;
    iteration_int_line(unit, "CONTINUE CODE ......................: ", iw[3],
                       iw[3] == 0   ? "COMPUTATIONS INTERRUPTED"
                       : iw[3] == 1 ? "COMPUTATIONS CONTINUE"
                                    : kDynamicErrorMarkShort);
  }
  const int ivarst = iw[4];
  // Widened before the sign is changed, since negating the most negative 32-bit integer would
  // overflow.
  const std::int64_t levels = ivarst < 0 ? -std::int64_t{ivarst} : std::int64_t{ivarst};
  std::string_view subdivision = ivarst == 0  ? "NO SUBDIVISION OF TIME STEP"
                                 : ivarst > 0 ? "UNTIL 2^IVARST SUBDIVISIONS OF TIME STEP"
                                              : "FORCED 2^IVARST SUBDIVISIONS OF TIME STEP";
  // More levels would overflow the sub-step count.
  if (levels > kMostSubdivisionLevels) {
    // 2^30 is 1073741824 and fits, while 2^31 is one more than the largest 32-bit integer. IVARST
    // values of 31 and -31 are therefore both refused.
    subdivision = kDynamicErrorMarkShort;
    IERR = -1;
  }
  // Prints the magnitude and leaves the sign to the note. For IVARST = -3 the line shows 3 with
  // the FORCED text, while the stored word keeps -3.
  iteration_int_line(unit, "SUBDIVISION CODE, IVARST ...........: ", levels, subdivision);
  iteration_int_line(unit, "TIME INTEGRATION INFORMATION CODE ..: ", iw[5],
                     iw[5] == 0  ? "NO TIME INTEGRATION INFORMATION"
                     : iw[5] > 0 ? "PRINT OF TIME INTEGRATION INFORMATION"
                                 : kDynamicErrorMarkShort);
  if (iw[5] < 0) IERR = -1;
  if (iw[6] == 1) {
    iteration_int_line(unit, "CODE FOR TRACE MODEL (Test version): ", iw[6],
                       "Trace & risere collision model active");
    put(unit, Line().X(3).A("********************"));
    put(unit, Line().X(3).A("*** Test version ***"));
    put(unit, Line().X(3).A("********************"));
    put(unit, Line().X(3).A("Hydro trace model and riser collision formulation active."));
    put(unit, Line().X(3).A("Note! The trace load will replace any other hydrodynamic force"));
    // At least two integration points are required, but the number is checked only while the trace
    // model is on.
    const bool points_ok = iw[7] > 1;
    if (!points_ok) IERR = -1;
    iteration_int_line(unit, "NO OF LOAD INTEGRATION POINTS ......: ", iw[7],
                       points_ok ? "" : kDynamicErrorMark);
    std::string_view stiffness_note;
    // Zero is the stored sign for a default stiffness, so negative input is brought to 0 and the
    // note tells the user.
    if (rw[1] <= 0.0F) {
      rw[1] = 0.0F;
      stiffness_note = "Default vales are used";
    }
    iteration_real_line(unit, "SURFACE STIFFNESS OF TRACE MODEL ...: ", rw[1], stiffness_note);
  } else if (rw[1] <= 0.0F) {
    // With the trace model off the same limit applies silently, so a negative stiffness is not
    // stored in this case either.
    rw[1] = 0.0F;
  }
  if (IERR != 0) {
    ERRRTN("READE2", 902, unit, IERR);
    if (readflag == 1) NXTCRD();
    return;
  }
  // The lengths given here must match the sizes of iw and rw and the pointer steps below; the
  // loops that follow write without a check of their own.
  if (!procedure_fits("READE2", IINP, IPINT, 8, RINP, IPREA, 2, readflag, unit, IERR)) return;
  for (std::size_t k = 0; k < iw.size(); ++k) IINP[static_cast<std::size_t>(IPINT - 1) + k] = iw[k];
  for (std::size_t k = 0; k < rw.size(); ++k) RINP[static_cast<std::size_t>(IPREA - 1) + k] = rw[k];
  IPINT += 8;
  IPREA += 2;
  if (readflag == 1) NXTCRD();
}

}  // namespace tendra
