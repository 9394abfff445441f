/*
 * Parses three groups of free-format cards into the integer and real input stores. Each reader
 * steps off the identifier card, reads its fields over preset values, echoes them with an error
 * mark where a check fails, and reserves room before it writes. The next free positions count from
 * 1 and pass from one reader to the next, so a reader must advance them by exactly what it stored.
 * FRDSTA gives a negative count or status for read errors, and the readers' own checks push it
 * further down.
 */
#include "static_module/static_condition_groups.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "static_module/static_input_support.h"

namespace tendra {

namespace {

using static_input::put;

constexpr std::string_view kNoMark = "";

// Both outcomes are set to the same width of 20, so the echoed lines keep their layout.
std::string mark20(bool ok) {
  return fixed_width(ok ? kNoMark : kStaticErrorMark, 20);
}

// Also moves to the next card, so the caller must return at once without another NXTCRD. The next
// free positions stay as they were.
bool refuse_overflow(std::string_view routine, int unit, int& IERR) {
  IERR = -2;
  ERRRTN(routine, 7900, unit, IERR);
  NXTCRD();
  return true;
}

}  // namespace

void LOSGB1(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            int& icurin, int unit, int& IERR) {
  IERR = 0;
  // One limit serves both stores, so the shorter one decides.
  const int limit = static_cast<int>(std::min(INTINP.size(), REAINP.size()));
  static_input::heading(unit, "STATIC CONDITION INPUT", "DATA GROUP B1");
  NXTCRD();
  int ncomp = 0;
  int indic = 0;
  float curfac = 1.0F;
  int lform = 1;
  int mform = 1;
  FRDIN2(ncomp, indic);
  FRDRE1(curfac);
  FRDIN2(lform, mform);
  // Taken after the whole card is read; the range checks below count downwards to match its sign.
  int errors = FRDSTA();

  put(unit, Line().X(3).A("External,static loads:"));
  unit_write(unit, "");
  put(unit, Line()
                .A("   Number of additional load components : ")
                .I(ncomp, 6)
                .X(2)
                .A(mark20(ncomp >= 0)));
  if (ncomp < 0) --errors;
  put(unit, Line()
                .A("   Current indicator ...................: ")
                .I(indic, 6)
                .X(2)
                .A(mark20(indic >= 0)));
  if (indic < 0) --errors;
  put(unit, Line().A("   Scaling factor for current profile...: ").G(curfac, 12, 5));
  const bool lform_ok = lform == 0 || lform == 1;
  if (!lform_ok) --errors;
  put(unit, Line()
                .A("   Load formulation ....................: ")
                .I(lform, 6)
                .X(2)
                .A(fixed_width(lform == 0   ? "LUMPED FORCES"
                               : lform == 1 ? "CONSISTENT FORCES"
                                            : kStaticErrorMark,
                               20)));
  // Any value other than 2 silently becomes 1 and is no error: 0 or 7 is echoed and stored as 1,
  // SKYLINE.
  if (mform != 2) mform = 1;
  put(unit, Line()
                .A("   Matrix formulation...................: ")
                .I(mform, 6)
                .X(2)
                .A(fixed_width(mform == 2 ? "SPARSE" : "SKYLINE", 20)));
  if (errors < 0) {
    IERR = -1;
    ERRRTN("LOSGB1", 7000, unit, IERR);
    NXTCRD();
    return;
  }
  // The room for all components is claimed before anything is written: ncomp = 3 needs 4 + 15 = 19
  // integers and 4 reals. The sum is formed in 64 bits because a large count from the card, such
  // as 500000000, would overflow an int when multiplied by 5.
  if (!static_input::store_room(ipint, 4 + 5 * std::int64_t{ncomp}, iprea, 1 + std::int64_t{ncomp},
                                limit, unit)) {
    refuse_overflow("LOSGB1", unit, IERR);
    return;
  }
  // INPSTA and INSDEF find the component count and the current indicator again by their place in
  // this block, first and second, so the order must not change. With ipint = 10 the block fills
  // elements 10 to 13, which are indices 9 to 12.
  INTINP[static_cast<std::size_t>(ipint - 1)] = ncomp;
  INTINP[static_cast<std::size_t>(ipint)] = indic;
  INTINP[static_cast<std::size_t>(ipint + 1)] = lform;
  INTINP[static_cast<std::size_t>(ipint + 2)] = mform;
  REAINP[static_cast<std::size_t>(iprea - 1)] = curfac;
  ipint += 4;
  iprea += 1;
  icurin = indic;
  if (ncomp == 0) {
    NXTCRD();
    return;
  }

  unit_write(unit, "");
  put(unit, Line().X(3).A("Additional, static load components:"));
  unit_write(unit, "");
  put(unit, Line().X(3).A("             LOCAL   Local    Local           Magnitude of"));
  put(unit, Line().X(3).A("ILCOMP Line segment node/el.  dof          load component"));
  put(unit, Line().X(3).A(std::string(60, '-')));
  int line = 0;
  int seg = 0;
  int node = 0;
  int dof = 0;
  float magn = 0.0F;
  int bad = 0;
  for (int k = 1; k <= ncomp; ++k) {
    NXTCRD();
    FRDIN4(line, seg, node, dof);
    FRDRE1(magn);
    // The system is reset to GLOBAL for every card, whereas the numeric variables enter each read
    // with the previous card's values.
    std::string sys = "GLOBAL";
    DECC1(sys, 6);
    int errs = FRDSTA();
    if (line < 0 || seg < 0 || node < 0) --errs;
    if (dof < 0) --errs;
    const bool global = sys == "GLOBAL";
    const bool local = sys.substr(0, 5) == "LOCAL";
    if (!global && !local) --errs;
    // The upper limit of the dof depends on the system: 7 is accepted with LOCAL but marked as an
    // error with GLOBAL. Zero passes in both.
    if (global && dof > 6) --errs;
    if (local && dof > 12) --errs;
    put(unit, Line()
                  .X(3)
                  .I(k, 6)
                  .I(line, 5)
                  .I(seg, 8)
                  .I(node, 9)
                  .I(dof, 5)
                  .G(magn, 16, 5)
                  .X(2)
                  .A(sys)
                  .X(2)
                  .A(mark20(errs >= 0)));
    // A faulty component is still stored and the loop goes on, so one run marks every bad card and
    // the positions stay in step with ncomp.
    if (errs < 0) ++bad;
    const std::size_t p = static_cast<std::size_t>(ipint - 1);
    INTINP[p] = line;
    INTINP[p + 1] = seg;
    INTINP[p + 2] = node;
    INTINP[p + 3] = dof;
    INTINP[p + 4] = local ? 1 : 0;
    REAINP[static_cast<std::size_t>(iprea - 1)] = magn;
    ipint += 5;
    iprea += 1;
  }
  if (bad > 0) {
    IERR = -2;
    ERRRTN("LOSGB1", 7010, unit, IERR);
  }
  NXTCRD();
}

void LOSGB2(std::span<std::int32_t> INTINP, int& ipint, int& iproc, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "COMPUTATIONAL PROCEDURE", "DATA GROUP B2");
  NXTCRD();
  std::string name(6, ' ');
  DECC1(name, 6);
  struct Proc {
    std::string_view name;
    int code;
    std::string_view line1;
    std::string_view line2;
  };
  // Names are padded to six characters because they are compared whole with the six-character
  // field read from the card.
  static constexpr Proc kProcs[] = {
      {"CAT   ", kProcCat, "(i.e. Catenary analysis)", ""},
      {"STCAT ", kProcStcat, "(i.e. Stiffened catenary analysis)", ""},
      {"CATFEM", kProcCatfem, "(i.e. Finite element analysis based on ",
       "      catenary start configuration )"},
      {"STAFEM", kProcStafem, "(i.e. Finite element analysis based on ",
       "      start configuration read from file)"},
      {"FEM   ", kProcFem, "(i.e. Finite element analysis based on stressfree",
       "      start configuration)"},
  };
  const Proc* found = nullptr;
  for (const Proc& p : kProcs) {
    if (p.name == name) found = &p;
  }
  // STCAT has no reader for its analysis parameters and no analysis behind
  // it: it is refused here, so that its parameter group never becomes
  // mandatory.
  const bool stcat = found != nullptr && found->code == kProcStcat;
  const bool ok = found != nullptr && !stcat;
  put(unit, Line()
                .X(3)
                .A("Method for static equilibrium computation : ")
                .A(name)
                .X(2)
                .A(fixed_width(ok ? kNoMark : kStaticErrorMark, 15)));
  // STCAT is in the table, so its description is echoed before the refusal.
  if (found != nullptr) {
    put(unit, Line().X(3).A(fixed_width(found->line1, 60)));
    put(unit, Line().X(3).A(fixed_width(found->line2, 60)));
  }
  if (stcat) {
    put(unit, Line().X(3).A("** STIFFENED CATENARY ANALYSIS (STCAT) IS NOT AVAILABLE **"));
  } else if (found == nullptr) {
    put(unit, Line().X(3).A("** THIS COMPUTATIONAL PROCEDURE IS UNKNOWN **"));
    put(unit, Line().X(3).A("** THE INPUT MUST BE CORRECTED **"));
  }
  // A refused name leaves iproc as the caller passed it, and that value is what gets stored below.
  if (ok) iproc = found->code;
  // The real store is not used here, so its position is given as 1 with no words needed.
  if (!static_input::store_room(ipint, 1, 1, 0, static_cast<int>(INTINP.size()), unit)) {
    refuse_overflow("LOSGB2", unit, IERR);
    return;
  }
  INTINP[static_cast<std::size_t>(ipint - 1)] = iproc;
  ipint += 1;
  if (FRDSTA() < 0 || !ok) {
    IERR = -1;
    ERRRTN("LOSGB2", 7000, unit, IERR);
  }
  NXTCRD();
}

void LOSGB3(std::span<float> REAINP, int& iprea, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "CATENARY ANALYSIS PARAMETERS", "DATA GROUP B3");
  NXTCRD();
  // Marks a parameter as not given; INSDEF writes the same value when the whole group is absent.
  float v[4] = {-1000.0F, -1000.0F, -1000.0F, -1000.0F};
  FRDRE4(v[0], v[1], v[2], v[3]);
  const std::array<std::string, 4> labels = static_input::catenary_parameter_labels(true);
  for (int k = 0; k < 4; ++k) {
    Line l;
    l.X(3).A(labels[k]).X(1);
    // A threshold avoids an exact comparison of reals; any input below -999, say -1500, is
    // therefore echoed as a default too.
    if (v[k] < -999.0F) {
      l.A("DEFAULT VALUE  ");
    } else {
      l.G(v[k], 12, 5);
    }
    put(unit, l);
  }
  if (!static_input::store_room(1, 0, iprea, 4, static_cast<int>(REAINP.size()), unit)) {
    refuse_overflow("LOSGB3", unit, IERR);
    return;
  }
  // The marker is stored unchanged, not replaced by a number. The values go in and iprea advances
  // even when the read status below turns out negative.
  for (int k = 0; k < 4; ++k) REAINP[static_cast<std::size_t>(iprea - 1 + k)] = v[k];
  iprea += 4;
  if (FRDSTA() < 0) {
    IERR = -1;
    ERRRTN("LOSGB3", 7000, unit, IERR);
  }
  NXTCRD();
}

}  // namespace tendra
