/*
 * Builds print lines in the column layout of Fortran list-directed output and uses them to report
 * on the run's units and the HLA library path. A ListLine grows by chained calls, with one flag
 * that decides whether the next text needs a blank before it. The unit check reads the four names,
 * prints them with a verdict and lowers the caller's IERR for each name it does not know, so the
 * caller sets IERR beforehand. The padding and trimming helpers convert between fixed-length
 * blank-padded texts and plain strings.
 */
#include "coupling/hla_setup_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

// One double-precision item: 25 columns, 17 significant digits, fixed form
// from 0.1 up to 1e17, else d.dddE+ddd.
std::string list_double(double v) {
  const auto right = [](const std::string& s, std::size_t w) {
    return s.size() < w ? std::string(w - s.size(), ' ') + s : s;
  };
  if (std::isnan(v)) return right("NaN", 25);
  if (std::isinf(v)) return right(v > 0 ? "Infinity" : "-Infinity", 25);
  char buf[64];
  // The exponent is read back from the rounded text, so a value that rounds up to the next power
  // of ten is laid out by the digits it will show.
  std::snprintf(buf, sizeof buf, "%.16e", v);
  const std::string e(buf);
  const std::size_t epos = e.find('e');
  const int exp10 = v == 0 ? 0 : std::atoi(e.c_str() + epos + 1);
  if (exp10 >= -1 && exp10 <= 16) {
    // The decimals shrink as the exponent grows to keep 17 digits: 1000 has exponent 3 and gets 13
    // decimals. At exponent 16 none are left, and the # flag still keeps the decimal point.
    std::snprintf(buf, sizeof buf, "%#.*f", 16 - exp10, v);
    return right(buf, 20) + std::string(5, ' ');
  }
  std::snprintf(buf, sizeof buf, "E%c%03d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  return right(e.substr(0, epos) + buf, 25);
}

}  // namespace

ListLine& ListLine::t(std::string_view text) {
  // The flag starts false, so a record that opens with a text also gets its leading blank.
  if (!after_text_) line_ += ' ';
  line_ += text;
  after_text_ = true;
  return *this;
}

ListLine& ListLine::i(std::int64_t value) {
  line_ += ' ';
  line_ += fmt_i(value, 11);
  after_text_ = false;
  return *this;
}

ListLine& ListLine::d(double value) {
  line_ += ' ';
  line_ += list_double(value);
  after_text_ = false;
  return *this;
}

void hla_progress(int unit, const std::string& line) {
  unit_write(unit, line);
  unit_write(INSPAR(19), line);
  FLUSTD();
}

std::string hla_trimmed(std::string_view text) {
  // Leading blanks stay; a text of blanks alone gives an empty string.
  const std::size_t e = text.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string hla_padded(std::string_view text, int n) {
  // n must not be negative, because the cast would turn it into a huge length.
  std::string s(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(n))));
  s.resize(static_cast<std::size_t>(n), ' ');
  return s;
}

double check_hla_units(int unit, int& IERR) {
  std::array<std::string, 4> names;
  for (int k = 0; k < 4; ++k) {
    std::string name[1] = {std::string(6, ' ')};
    int st = 0;
    SAVUNI(name, k + 1, unit, st);
    names[static_cast<std::size_t>(k)] = hla_padded(name[0], 6);
  }
  const auto upper = [](std::string s) {
    for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return hla_trimmed(s);
  };
  const auto verdict = [&](bool ok) {
    if (!ok) --IERR;
    return ok ? "OK" : "Unit not recognized";
  };
  // The names were cut to 6 characters, which is why KNEWTON and MNEWTON are compared as KNEWTO
  // and MNEWTO. Upper case serves the comparison alone; the lines below print the names as given.
  const std::string ut = upper(names[0]), ul = upper(names[1]), uf = upper(names[3]);
  double factor = 1.0;
  bool force_ok = true;
  if (uf == "N" || uf == "NEWTON") {
    factor = 1.0;
  } else if (uf == "KN" || uf == "KNEWTO") {
    factor = 1000.0;
  } else if (uf == "MN" || uf == "MNEWTO") {
    factor = 1000000.0;
  } else {
    force_ok = false;
  }
  // Each verdict call may lower IERR, so it is made once per unit and its text kept. The mass has
  // no verdict and cannot fail the check.
  const char* vt = verdict(ut == "S" || ut == "SEC");
  const char* vl = verdict(ul == "M" || ul == "METER");
  const char* vf = verdict(force_ok);
  unit_write(unit, ListLine().t("Unit name for time   (UT) = ").t(names[0]).t(" - ").t(vt).str());
  unit_write(unit, ListLine().t("Unit name for length (UL) = ").t(names[1]).t(" - ").t(vl).str());
  unit_write(unit, ListLine().t("Unit name for mass   (UM) = ").t(names[2]).str());
  unit_write(unit, ListLine().t("Unit name for force  (UF) = ").t(names[3]).t(" - ").t(vf).str());
  unit_write(unit, ListLine().t("Conversion factor to N    = ").d(factor).str());
  return factor;
}

void write_hla_units_failure(int unit) {
  for (const char* line :
       {"*** ERROR in TENDRA units ***", "    The TENDRA units given on the _kavrin.inp file",
        "    are not compatible with HLA", "    Unit name for time   (UT) must be S or SEC",
        "    Unit name for length (UL) must be M or METER",
        "    Unit name for force  (UF) must be N, KN, MN,", "    NEWTON, KNEWTON or MNEWTON"}) {
    unit_write(unit, ListLine().t(line).str());
  }
}

std::string quenbar_path() {
  std::string value(255, ' ');
  int len = 0;
  ENVVAL("QUENBAR_PATH", value, len);
  // A length below 1 counts as not set.
  if (len < 1) return {};
  return hla_trimmed(value.substr(0, std::min<std::size_t>(value.size(), 255)));
}

}  // namespace tendra
