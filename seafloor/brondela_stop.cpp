// BRONDELA's fatal stop: the message block of a non-converging iteration and
// the namelist dump of group IA in the run time's namelist layout.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/units.h"
#include "seafloor/brondela.h"

namespace tendra::brondela {

namespace {

int g_message_unit = kUnitStdout;

// Exit code of a run ended by the library.
constexpr int kStopCode = 1;

std::string right(const std::string& s, std::size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// List-directed REAL(8) value: 25 columns, 17 significant digits; fixed form
// for magnitudes from 0.1 up to 1e17 (then 5 blanks where the exponent
// would stand), otherwise 1P exponent form with a three-digit exponent.
std::string list_real(double v) {
  if (std::isnan(v)) return right("NaN", 25);
  if (std::isinf(v)) return right(v > 0 ? "Infinity" : "-Infinity", 25);
  char buf[64];
  if (v == 0) {
    std::snprintf(buf, sizeof buf, "%.16f", v);
    return right(std::signbit(v) ? std::string("-") + buf : std::string(buf), 20) + "     ";
  }
  std::snprintf(buf, sizeof buf, "%.16e", v);
  const std::string e(buf);
  const std::size_t epos = e.find('e');
  const int exp10 = std::stoi(e.substr(epos + 1));
  if (exp10 >= -1 && exp10 <= 16) {
    std::snprintf(buf, sizeof buf, "%.*f", 16 - exp10, v);
    return right(buf, 20) + "     ";
  }
  std::snprintf(buf, sizeof buf, "%c%03d", exp10 < 0 ? '-' : '+', std::abs(exp10));
  return right(e.substr(0, epos) + "E" + buf, 25);
}

}  // namespace

void set_message_unit(int unit) { g_message_unit = unit; }
int message_unit() { return g_message_unit; }

std::string namelist_real(const std::string& name, double v) {
  return " " + name + "=" + list_real(v) + ",";
}

std::string namelist_int(const std::string& name, std::int32_t v) {
  std::string t = std::to_string(v);
  if (t.size() < 11) t.append(11 - t.size(), ' ');
  return " " + name + "=" + t + ",";
}

void soilpa_items(std::span<std::string> out, const SOILPA& p) {
  const char* names[13] = {"WS", "WW", "NU", "GB", "ES", "IPX", "OCR",
                           "Z0", "PR", "KMX", "SU0", "SUG", "RA"};
  const double vals[13] = {p.WS, p.WW, p.NU, p.GB, p.ES, p.IPX, p.OCR,
                           p.Z0, p.PR, p.KMX, p.SU0, p.SUG, p.RA};
  std::size_t k = 0;
  for (int i = 0; i < 13; ++i) out[k++] = namelist_real(std::string("SOILPA%") + names[i], vals[i]);
  out[k++] = namelist_int("SOILPA%IVC", p.IVC);
  out[k++] = namelist_real("SOILPA%CC", p.CC);
  out[k++] = namelist_real("SOILPA%TC0", p.TC0);
  out[k++] = namelist_real("SOILPA%PF0", p.PF0);
  out[k++] = namelist_real("SOILPA%PFN", p.PFN);
  out[k++] = namelist_int("SOILPA%ISU", p.ISU);
}

void fatal_stop(const std::string& message, std::span<const std::string> dump) {
  const int u = g_message_unit;
  unit_write(u, "");
  unit_write(u, "*** Error in module BRONDELA ***");
  unit_write(u, "Unexpected error, consult program responsible!");
  unit_write(u, "Message: " + message);
  if (!dump.empty()) {
    unit_write(u, "&IA");
    for (const std::string& line : dump) unit_write(u, line);
    unit_write(u, " /");
  }
  // The run failed: end it with a non-zero exit code.
  stop_run(kStopCode);
}

}  // namespace tendra::brondela
