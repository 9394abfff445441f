// Readers of the control-information, work-array, eigenvalue and print
// groups.
#include <array>
#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/input/group_readers.h"
#include "viv_module/input/reader_support.h"

namespace tendra {

namespace {

using namespace viv_input;

void control_int_line(int lpri, std::string_view label, int value, std::string_view rem) {
  value_line(lpri, label, Line().I(value, 8), rem);
}

void control_real_line(int lpri, std::string_view label, float value) {
  value_line(lpri, label, Line().F(value, 10, 3), "");
}

std::string_view print_switch_remark(int value, int& IERR) {
  if (value == 0) return "Print off.";
  if (value == 1) return "Print on.";
  --IERR;
  return kErrorInput;
}

void read_eigen_parameters(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  begin_group(table.eigen, kVivEigenParameters, warnings, lpri, IERR);
  int nval = 10, nvec = 10;
  NXTCRD();
  FRDIN2(nval, nvec);
  if (card_failed(IERR)) return;
  float eps1 = 0.0F, eps2 = 0.0F, eps3 = 0.0F, shift = 0.0F;
  int ksr = 1, maxit = 5, kex = 0, maxniv = 0;
  NXTCRD();
  FRDRE3(eps1, eps2, eps3);
  FRDIN3(ksr, maxit, kex);
  FRDRE1(shift);
  FRDIN1(maxniv);
  if (card_failed(IERR)) return;

  std::string_view nval_remark, nvec_remark, ksr_remark, maxit_remark;
  if (nval < 0) {
    nval = 0;
    nval_remark = modified(warnings);
  }
  if (nvec < 0) {
    nvec = 0;
    nvec_remark = modified(warnings);
  }
  switch (ksr < 0 ? -ksr : ksr) {
    case 1:
      ksr_remark = "Random start vector";
      break;
    case 2:
      ksr_remark = "DIAG(M) as start vector";
      break;
    case 3:
      ksr_remark = "Unit element as start vector";
      break;
    default:
      ksr_remark = kErrorInput;
      IERR = -1;
      break;
  }
  if (maxit < 0) maxit_remark = "Two-pass loop applied";
  if (maxniv <= 0) maxniv = 2 * nval + 8;

  control_int_line(lpri, "No. of eigenvalues to be calculated ...: ", nval, nval_remark);
  control_int_line(lpri, "No. of eigenvectors to be calculated ..: ", nvec, nvec_remark);
  control_int_line(lpri, "KSR     - Storage code for R ..........: ", ksr, ksr_remark);
  control_int_line(lpri, "MAXIT   - Max. no. of iterations ......: ", maxit, maxit_remark);
  control_int_line(lpri, "KEX     - Freq. of eigenvalue solv ....: ", kex, "");
  control_int_line(lpri, "MAXNIV  - Max. no. of LANCZOS vectors .: ", maxniv, "");
  control_real_line(lpri, "EPS1    - Relative tolerance value    1: ", eps1);
  control_real_line(lpri, "EPS2    - Relative tolerance value    2: ", eps2);
  control_real_line(lpri, "EPS3    - Relative tolerance value    3: ", eps3);
  control_real_line(lpri, "SHIFT   - Shift value .................: ", shift);
  if (IERR < 0) {
    ERRRTN("REIGPA", 7200, lpri, IERR);
  } else {
    VivEigenParameters& e = table.eigen;
    e.eigenvalues = nval;
    e.eigenvectors = nvec;
    e.EPS1 = eps1;
    e.EPS2 = eps2;
    e.EPS3 = eps3;
    e.KSR = ksr;
    e.MAXIT = maxit;
    e.KEX = kex;
    e.SHIFT = shift;
    e.MAXNIV = maxniv;
    e.given = true;
  }
  NXTCRD();
}

void read_eigen_print(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  begin_group(table.eigen_print, kVivEigenPrint, warnings, lpri, IERR);
  if (!table.eigen.given) {
    say(lpri, "The data group EIGENVALUE ANALYSIS PARAMETERS");
    say(lpri, "must be given prior to this data group !");
    say(lpri, "Please edit your input file.");
    IERR = -1;
    SKPCRD(1);
    return;
  }
  int nval = 0, nvec = 0;
  NXTCRD();
  FRDIN2(nval, nvec);
  if (card_failed(IERR)) return;
  std::string_view nval_remark, nvec_remark;
  if (nval > table.eigen.eigenvalues) {
    nval = table.eigen.eigenvalues;
    nval_remark = modified(warnings);
  }
  if (nvec > table.eigen.eigenvectors) {
    nvec = table.eigen.eigenvectors;
    nvec_remark = modified(warnings);
  } else if (nvec == 0) {
    nvec_remark = " All response freq.";
  } else if (nvec < 0) {
    nvec = 0;
    nvec_remark = modified(warnings);
  }
  control_int_line(lpri, "No. of eigenvalues to be printed ....: ", nval, nval_remark);
  control_int_line(lpri, "No. of eigenvectors to be printed ...: ", nvec, nvec_remark);
  table.eigen_print.eigenvalues = nval;
  table.eigen_print.eigenvectors = nvec;
  end_group(table.eigen_print);
}

}  // namespace

void RCONTI(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivControlInformation& c = table.control;
  begin_group(c, kVivControl, warnings, lpri, IERR);
  std::array<std::string, 3> text;
  for (std::string& line : text) {
    line.assign(60, ' ');
    NXTCRD();
    DECT1(line, 60);
  }
  std::string idris(6, ' '), idsta(6, ' '), idenv(6, ' ');
  float temperature = 4.0F;
  int response = 1;
  NXTCRD();
  DECC1(idris, 6);
  DECC1(idsta, 6);
  DECC1(idenv, 6);
  FRDRE1(temperature);
  FRDIN1(response);
  if (card_failed(IERR)) return;
  std::string_view kind = "Error input";
  if (response == 1) {
    kind = "Cross flow";
  } else if (response == 2) {
    kind = "In-line";
  } else {
    IERR = -1;
  }
  say(lpri, "PELTOS identification text :");
  unit_write(lpri, "");
  for (const std::string& line : text) say(lpri, line);
  unit_write(lpri, "");
  say(lpri, "Riser from KAVRIN to be used . . . : " + idris);
  say(lpri, "Run from LOSTEG to be used . . . . : " + idsta);
  say(lpri, "Environment from LOSTEG to be used : " + idenv);
  value_line(lpri, "Water temperature . . . . . . . . .: ", Line().F(temperature, 8, 1), "");
  value_line(lpri, "Indicator for response type . . . .: ", Line().I(response, 8), kind);
  c.text = text;
  c.IDRIS = idris;
  c.IDSTA = idsta;
  c.IDENV = idenv;
  c.water_temperature = temperature;
  c.response_type = response;
  end_group(c);
}

void GWADIM(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivWorkArrayDimension& w = table.work_array;
  begin_group(w, kVivWorkArray, warnings, lpri, IERR);
  int nwiwa = w.NWIWA;
  NXTCRD();
  FRDIN1(nwiwa);
  // A size that cannot be read as given (beyond 2147483647) is not cut to
  // its leading digits.
  if (card_failed(IERR)) return;
  if (nwiwa < 1'000'000) {
    say(lpri, "** WARNING FROM PELTOS **");
    say(lpri, "The work array dimension has been set to");
    say(lpri, "an unusually small value!");
    unit_write(lpri, "");
    ++warnings;
  }
  value_line(lpri, "PELTOS work array dimension ( NWIWA ) :", Line().I(nwiwa, 12), "");
  w.NWIWA = nwiwa;
  end_group(w);
}

void REIGPA(int mode, VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  if (mode == 1) {
    read_eigen_parameters(table, warnings, lpri, IERR);
  } else {
    read_eigen_print(table, warnings, lpri, IERR);
  }
}

void RVIVPR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivResultPrint& p = table.result_print;
  begin_group(p, kVivResultPrint, warnings, lpri, IERR);
  std::array<int, 5> s = {1, 1, 1, 1, 1};
  NXTCRD();
  FRDIN5(s[0], s[1], s[2], s[3], s[4]);
  if (card_failed(IERR)) return;
  static constexpr std::array<std::string_view, 5> kLabels = {
      "IPRELF  - Print of local element forces ..............:",
      "IPRSTR  - Print of local element stresses ............:",
      "IPRDRG  - Print of drag amplification factors ........:",
      "IPRRSP  - Print of VIV response.......................:",
      "IPRCNG  - Print of convergence during the analysis ...:"};
  for (std::size_t k = 0; k < s.size(); ++k) {
    control_int_line(lpri, kLabels[k], s[k], print_switch_remark(s[k], IERR));
  }
  p.IPRELF = s[0];
  p.IPRSTR = s[1];
  p.IPRDRG = s[2];
  p.IPRRSP = s[3];
  p.IPRCNG = s[4];
  end_group(p);
}

void RKVXPR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivRkvxPrint& p = table.rkvx_print;
  begin_group(p, kVivRkvxPrint, warnings, lpri, IERR);
  int s = 0;
  NXTCRD();
  FRDIN1(s);
  if (card_failed(IERR)) return;
  control_int_line(lpri, "IPRCRV  - Print of local curvature ..............:", s,
                   print_switch_remark(s, IERR));
  p.IPRCRV = s;
  end_group(p);
}

}  // namespace tendra
