/*
 * Decodes the packed unit names of the model, derives the stress unit and the fatigue life unit
 * from them, and prints the result. GETUNI keeps two forms of each name: the given spelling goes
 * into the output and the texts, an upper-case copy is only compared. The power of ten in the
 * stress factor then picks a named unit such as MPa, or a text carrying the factor itself.
 */
#include "viv_module/model/viv_units.h"

#include <cmath>
#include <string_view>

#include "base/array_utils.h"
#include "base/fortran_format.h"
#include "base/line_splitting.h"
#include "base/units.h"

namespace tendra {

namespace {

// Drops trailing blanks only; an all-blank name becomes an empty string.
std::string viv_unit_trimmed(std::string_view s) {
  const std::size_t n = s.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string() : std::string(s.substr(0, n + 1));
}

// Pads but never cuts, so a text longer than the length passes whole.
std::string viv_unit_padded(std::string s, std::size_t length) {
  if (s.size() < length) s.resize(length, ' ');
  return s;
}

// The exponent of the stress unit factor: -6, -3 or 0 when RFACT is that
// power of ten, -1 for any other factor.
int stress_factor_exponent(float RFACT) {
  // The tolerance is on the exponent, about 0.2 percent of the factor, because 0.001 has no exact
  // single-precision form. A zero or negative RFACT gives minus infinity or NaN, fails the three
  // tests and returns -1.
  const float e = std::log10(RFACT);
  if (std::fabs(e + 6.0F) <= 0.001F) return -6;
  if (std::fabs(e + 3.0F) <= 0.001F) return -3;
  if (std::fabs(e) <= 0.001F) return 0;
  return -1;
}

}  // namespace

std::string list_directed_real(float value) {
  // Nine significant digits in either form, as the Fortran run time writes.
  const std::string g = Line().PG(value, 16, 9).str();
  return " " + (g.find('E') == std::string::npos ? g : Line().PE(value, 16, 8).str());
}

void GETUNI(std::span<const std::int32_t> keypar, const VIV_GROUP_TABLE& table,
            std::span<std::string, 6> names, int length, int lpri, int& IERR) {
  IERR = 0;
  const std::size_t len = static_cast<std::size_t>(length > 0 ? length : 20);
  std::string upper[4];
  for (int k = 0; k < 4; ++k) {
    std::string name(8, ' ');
    // Each name takes two words: k = 0 reads words 22 and 23, k = 3 words 28 and 29.
    INT2CH(name, keypar.subspan(static_cast<std::size_t>(21 + 2 * k), 2), 2);
    names[static_cast<std::size_t>(k)] = viv_unit_padded(name, len);
    upper[k] = name;
    UPCSTR(upper[k], 8);
  }
  const bool fatigue = table.fatigue.given;
  const float RFACT = table.fatigue.RFACT;
  // Without the fatigue group e stays 0, so the named units below never use the empty factor text.
  const int e = fatigue ? stress_factor_exponent(RFACT) : 0;
  const std::string time = viv_unit_trimmed(names[0]);
  const std::string life_text = " 365*24*60*60*" + time;
  if (fatigue) {
    const std::string t = viv_unit_trimmed(upper[0]);
    // 365*24*60*60 seconds make a year, so only a time unit of seconds can be called Years.
    names[5] = viv_unit_padded(t == "S" || t == "SEC" ? "Years" : life_text, len);
  }
  const std::string F = viv_unit_trimmed(upper[3]);
  const std::string L = viv_unit_trimmed(upper[1]);
  const std::string force = viv_unit_trimmed(names[3]);
  const std::string lengthu = viv_unit_trimmed(names[1]);
  const bool metre = L == "METER" || L == "M";
  // The factor as a list-directed write of 1/RFACT gives it.
  const std::string factor = fatigue ? list_directed_real(1.0F / RFACT) : std::string();
  const std::string general = factor + (fatigue ? " *" : "") + force + "/" + lengthu + "**2";
  std::string stress;
  if (metre && (F == "NEWTON" || F == "N")) {
    stress = e == 0 ? "Pa" : e == -3 ? "kPa" : e == -6 ? "MPa" : factor + " * Pa";
  } else if (metre && (F == "KNEWTON" || F == "KN")) {
    // With RFACT = 0.001 the unit is 1000 kN/m**2, which is 1 MPa.
    stress = e == 0 ? "kPa" : e == -3 ? "MPa" : factor + " * kPa";
  } else if (metre && (F == "MNEWTON" || F == "MN")) {
    stress = e == 0 ? "MPa" : factor + " * MPa";
  } else {
    stress = general;
  }
  names[4] = viv_unit_padded(stress, len);

  unit_write(lpri, "  ");
  unit_write(lpri, "  Given and derived units:");
  unit_write(lpri, "  ------------------------");
  unit_write(lpri, "  Time   unit (UT) = " + names[0]);
  unit_write(lpri, "  Lenth  unit (UL) = " + names[1]);
  unit_write(lpri, "  Mass   unit (UM) = " + names[2]);
  unit_write(lpri, "  Force  unit (UF) = " + names[3]);
  unit_write(lpri, "  Stress unit (US) = " + (fatigue ? factor + " *" : std::string()) + force +
                       "/" + lengthu + "**2");
  unit_write(lpri, "                   = " + names[4]);
  if (fatigue) {
    unit_write(lpri, "  Fat. life unit   = 365*24*60*60*" + time);
    unit_write(lpri, "                   = " + names[5]);
  }
}

}  // namespace tendra
