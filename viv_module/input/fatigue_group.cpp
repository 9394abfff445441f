// Reader of the fatigue damage group.
#include <array>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/input/group_readers.h"
#include "viv_module/input/reader_support.h"

namespace tendra {

namespace {

using namespace viv_input;

// The values of one reading, stored only at its end.
struct FatigueCards {
  int nsect = 0, npcs = 8, ioppr = 0, irsno = 31415, tsiopr = 0;
  float tslen = 0.0F, dt = 0.0F;
  std::string name = std::string(256, ' ');
  float dscfa = 1.0F, dscfy = 1.0F, dscfz = 1.0F, asi = 0.0F, wsti = 0.0F, thi = 0.0F;
  int nosl = 1, limind = 0;
  float fatlim = 0.0F, rfact = 0.001F, tref = 0.0F, kexp = 0.0F;
  std::vector<std::int32_t> sections;
  std::vector<float> scf, slopes, constants;
};

// Card 1 to 3; false after a card-reader failure (the group has ended).
bool read_fatigue_controls(FatigueCards& f, int& IERR) {
  NXTCRD();
  FRDIN3(f.nsect, f.npcs, f.ioppr);
  if (card_failed(IERR)) return false;
  FRDRE2(f.tslen, f.dt);
  if (card_failed(IERR)) return false;
  FRDIN2(f.irsno, f.tsiopr);
  if (card_failed(IERR)) return false;
  // A path begins with "/": the special characters are off for the name.
  FRDSPC("ALL", "OFF");
  DECC1(f.name, 256);
  FRDSPC("ALL", "ON");
  if (card_failed(IERR)) return false;
  NXTCRD();
  FRDRE6(f.dscfa, f.dscfy, f.dscfz, f.asi, f.wsti, f.thi);
  if (card_failed(IERR)) return false;
  NXTCRD();
  FRDIN2(f.nosl, f.limind);
  FRDRE4(f.fatlim, f.rfact, f.tref, f.kexp);
  return !card_failed(IERR);
}

// Card 4 and the section cards; false after a card-reader failure.
bool read_fatigue_tables(FatigueCards& f, int& IERR) {
  NXTCRD();
  for (std::size_t k = 0; k < f.slopes.size(); ++k) FRDRE2(f.slopes[k], f.constants[k]);
  if (card_failed(IERR)) return false;
  const std::size_t n = size_of_count(f.nsect);
  std::array<int, 4> ints = {0, 0, 0, 0};
  std::array<float, 3> scf = {1.0F, 1.0F, 1.0F};
  for (std::size_t i = 0; i < n; ++i) {
    NXTCRD();
    FRDIN4(ints[0], ints[1], ints[2], ints[3]);
    FRDRE3(scf[0], scf[1], scf[2]);
    if (card_failed(IERR)) return false;
    for (std::size_t c = 0; c < 4; ++c) f.sections[c * n + i] = ints[c];
    for (std::size_t c = 0; c < 3; ++c) f.scf[c * n + i] = scf[c];
  }
  return true;
}

void fatigue_int_line(int lpri, std::string_view label, int value, std::string_view rem) {
  value_line(lpri, label, Line().I(value, 10), rem);
}

// A line whose value the program calculates: the label, a blank field and
// the remark.
void calculated_line(int lpri, std::string_view label) {
  value_line(lpri, label, Line().A(std::string(10, ' ')), "Calculated by PELTOS");
}

void echo_fatigue(const FatigueCards& f, int lpri, int& IERR) {
  const auto error = [&] {
    --IERR;
    return kErrorInput;
  };
  std::string_view rem;
  if (f.nsect == 0) {
    rem = "All elements";
  } else if (f.nsect > 0) {
    rem = "Specified elements";
  } else {
    rem = kErrorInput;
    IERR = -1;
  }
  fatigue_int_line(lpri, "NSECT   - Number of sections for fatigue cal. ...:", f.nsect, rem);
  rem = f.npcs < 1 || f.npcs > 16 ? error() : "";
  fatigue_int_line(lpri, "NPCS    - Number of points around cross section .:", f.npcs, rem);
  rem = f.ioppr < 0 ? error() : "";
  fatigue_int_line(lpri, "IOPPR   - Print switch...........................:", f.ioppr, rem);

  constexpr std::string_view kTslen = "TSLEN   - Length of time series to be generated..:";
  if (f.tslen == 0.0F) {
    calculated_line(lpri, kTslen);
  } else {
    // A negative length is as unusable as a short one.
    rem = f.tslen < 60.0F ? error() : "";
    value_line(lpri, kTslen, Line().F(f.tslen, 10, 1), rem);
  }
  constexpr std::string_view kDt = "DT      - Time step..............................:";
  if (f.dt == 0.0F) {
    calculated_line(lpri, kDt);
  } else {
    rem = f.dt < 0.0F ? error() : "";
    value_line(lpri, kDt, Line().F(f.dt, 10, 3), rem);
  }
  rem = f.irsno < 0 ? error() : "";
  fatigue_int_line(lpri, "IRSNO   - Seed for random phase angles...........:", f.irsno, rem);
  rem = f.tsiopr < -1 || f.tsiopr > 1 ? error() : "";
  fatigue_int_line(lpri, "TSIOPR  - Curvature time series print switch.....:", f.tsiopr, rem);
  if (f.tsiopr == 1) {
    rem = LENNBL(f.name) == 0 ? error() : "";
    value_line(lpri, "CHTSPRN - Curvature time setries file ...........:",
               Line().X(1).A(fixed_width(f.name, 20)), rem);
  }
  const auto real_line = [&](std::string_view label, float v) {
    value_line(lpri, label, Line().F(v, 10, 3), "");
  };
  const auto exp_line = [&](std::string_view label, float v) {
    value_line(lpri, label, Line().PE(v, 12, 4), "");
  };
  real_line("DSCFA   - Default SCF for axial force ...........:", f.dscfa);
  real_line("DSCFY   - Default SCF for Y-moment ..............:", f.dscfy);
  real_line("DSCFZ   - Default SCF for Z-moment .. ...........:", f.dscfz);
  exp_line("ASI     - Optional cross section area ...........:", f.asi);
  exp_line("WSTI    - Optional section modulus ..............:", f.wsti);
  exp_line("THI     - Optional section wall thickness .......:", f.thi);
  // An S-N curve of no parts, or a stress unit of no size or the wrong
  // sign, would give a damage of zero: the worst answer of a fatigue run.
  rem = f.nosl <= 0 ? error() : "";
  fatigue_int_line(lpri, "NOSL    - Number of slopes in SN curve ..........:", f.nosl, rem);
  const std::string_view limit = f.limind < 0   ? "Log cycles"
                                 : f.limind > 0 ? "Stress range"
                                                : "No fatigue limit";
  fatigue_int_line(lpri, "LIMIND  - Fatigue limit indicator................:", f.limind, limit);
  value_line(lpri, "FATLIM  - Fatigue limit ....................... .:", Line().PE(f.fatlim, 12, 4),
             limit);
  constexpr std::string_view kRfact = "RFACT   - Stress unit factor ....................:";
  rem = f.rfact > 0.0F ? "" : error();
  if (f.rfact >= 0.001F && f.rfact <= 1000.0F) {
    value_line(lpri, kRfact, Line().F(f.rfact, 10, 3), rem);
  } else {
    value_line(lpri, kRfact, Line().PE(f.rfact, 12, 4), rem);
  }
  if (f.tref == 0.0F) {
    rem = "No thickness correction.";
  } else {
    rem = f.tref > 0.0F ? "Thickness correction." : error();
  }
  value_line(lpri, "TREF    - Reference thickness for thickness corr.:", Line().F(f.tref, 10, 3),
             rem);
  real_line("KEXP    - Exponent for thickness correction .....:", f.kexp);
  for (std::size_t k = 0; k < f.slopes.size(); ++k) {
    const int part = static_cast<int>(k) + 1;
    put(lpri, Line().X(5).A("RMI     - Slope,    part").I(part, 3).A(" :").F(f.slopes[k], 10, 3));
    put(lpri, Line()
                  .X(5)
                  .A(part == 1 ? "RCI     - Constant, part" : "RNCI    - Constant, part")
                  .I(part, 3)
                  .A(" :")
                  .PE(f.constants[k], 12, 4));
  }
  if (f.nsect < 1) return;
  unit_write(lpri, "");
  say(lpri, "ILIN    - Line number");
  say(lpri, "ISEG    - Segment number");
  say(lpri, "IEL     - Element number");
  say(lpri, "IEND    - Element end");
  say(lpri, "SCFA    - SCF for axial force   (not used in the present version)");
  say(lpri, "SCFY    - SCF for Y-moment      (not used in the present version)");
  say(lpri, "SCFZ    - SCF for Z-moment      (not used in the present version)");
  unit_write(lpri, "");
  say(lpri, " ILIN   ISEG    IEL   IEND      SCFA      SCFY      SCFZ");
  const std::size_t n = size_of_count(f.nsect);
  for (std::size_t i = 0; i < n; ++i) {
    const auto s = [&](std::size_t c) { return f.sections[c * n + i]; };
    const bool bad = s(0) < 1 || s(1) < 0 || s(2) < 0 || s(3) < 0 || s(3) > 2;
    Line row;
    row.X(5).I(s(0), 5).I(s(1), 7).I(s(2), 7).I(s(3), 7);
    for (std::size_t c = 0; c < 3; ++c) row.F(f.scf[c * n + i], 10, 3);
    row.X(2).A(remark(bad ? error() : ""));
    put(lpri, row);
  }
}

}  // namespace

void RFATSP(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivFatigueDamage& g = table.fatigue;
  begin_group(g, kVivFatigue, warnings, lpri, IERR);
  FatigueCards f;
  if (!read_fatigue_controls(f, IERR)) return;
  const std::size_t n = size_of_count(f.nsect);
  const std::size_t parts = size_of_count(f.nosl);
  if (!allocated({{"NSECT", f.nsect}, {"NOSL", f.nosl}}, lpri, [&] {
        f.sections.assign(4 * n, 0);
        f.scf.assign(3 * n, 0.0F);
        f.slopes.assign(parts, 0.0F);
        f.constants.assign(parts, 0.0F);
      })) {
    report("RFATSP", 7300, lpri, IERR, -3);
    allocation_message(lpri, -3,
                       Line().A("NSECT =").I(f.nsect, 10).A(" is not yet implemented").str());
    NXTCRD();
    return;
  }
  if (!read_fatigue_tables(f, IERR)) return;
  echo_fatigue(f, lpri, IERR);
  g.NSECT = f.nsect;
  g.sections = std::move(f.sections);
  g.scf = std::move(f.scf);
  g.NPCS = f.npcs;
  g.IOPPR = f.ioppr;
  g.TSLEN = f.tslen;
  g.DT = f.dt;
  g.IRSNO = f.irsno;
  g.TSIOPR = f.tsiopr;
  g.CHTSPRN = f.name;
  g.DSCFA = f.dscfa;
  g.DSCFY = f.dscfy;
  g.DSCFZ = f.dscfz;
  g.ASI = f.asi;
  g.WSTI = f.wsti;
  g.THI = f.thi;
  g.NOSL = f.nosl;
  g.LIMIND = f.limind;
  g.FATLIM = f.fatlim;
  g.RFACT = f.rfact;
  g.TREF = f.tref;
  g.KEXP = f.kexp;
  g.slopes = std::move(f.slopes);
  g.constants = std::move(f.constants);
  end_group(g);
}

}  // namespace tendra
