#include "dynamic_module/drivers/result_services.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

// What the first call of ONRESP found in the input file: -1 not looked yet,
// 0 no coupled-host group, 1 a group to process.
struct OnrespState {
  int group = -1;
};

OnrespState& onresp_state() {
  static OnrespState state;
  return state;
}

void result_service_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, "");
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
  ERRRTN(name, 100, unit, IERR);
}

// Export writers have work for a format above 0 (1 ASCII, 2 binary).
void result_export_pending(std::string_view name, int IFORM, int unit, int& IERR) {
  IERR = 0;
  if (IFORM > 0) result_service_pending(name, unit, IERR);
}

// True when a line of the input file on `unit`, left-adjusted and in upper
// case, is one of the two lines that start the coupled-host group.
bool onresp_group_in_input(int unit) {
  if (!unit_connected(unit) || unit_rewind(unit) != 0) return false;
  std::string line;
  while (unit_read(unit, line) == 0) {
    std::string text = line.substr(0, 80);
    const auto first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);
    const auto last = text.find_last_not_of(' ');
    text = last == std::string::npos ? std::string() : text.substr(0, last + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (text == "START VELKOR RESULT PROCESSING" || text == "VELKOR STANDARD RESULT PROCESSING") {
      return true;
    }
  }
  return false;
}

}  // namespace

int SELSTO(std::span<const std::int32_t> TRIPL, int NSPEC, int NODFLG,
           std::span<const std::int32_t> ICTL, std::span<const std::int32_t> LINFEM,
           std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC, int unit) {
  // Element numbers as IELFEM reads them: L(P(e)) and L(P(e) + 1) are both e,
  // so that the local number 0 gives the segment's last element.
  const auto nel = static_cast<std::int32_t>(IASNC.size());
  std::vector<std::int32_t> list(2 * IASNC.size()), pointer(IASNC.size());
  for (std::int32_t e = 1; e <= nel; ++e) {
    list[static_cast<std::size_t>(2 * e - 2)] = e;
    list[static_cast<std::size_t>(2 * e - 1)] = e;
    pointer[static_cast<std::size_t>(e - 1)] = 2 * e - 1;
  }
  int count = std::max(NSPEC, 0);
  int previous = 0;
  for (int k = 0; k < NSPEC; ++k) {
    const int line = TRIPL[static_cast<std::size_t>(3 * k)];
    const int seg = TRIPL[static_cast<std::size_t>(3 * k + 1)];
    const int number = TRIPL[static_cast<std::size_t>(3 * k + 2)];
    if (number < 0) {
      count += -number - previous - 1;
    } else if (number == 0) {
      const int first = IELFEM(line, seg, 1, ICTL, LINFEM, IASEDA, IASNC, list, pointer, 0, unit);
      const int last = IELFEM(line, seg, 0, ICTL, LINFEM, IASEDA, IASNC, list, pointer, 0, unit);
      if (first > 0 && last > 0) count += last - first + (NODFLG == 1 ? 1 : 0);
    }
    previous = number;
  }
  return count;
}

void STORDI(int, std::span<std::int32_t>, std::span<std::int32_t>, std::span<const double>,
            std::span<const double>, std::span<float>, std::span<const std::int32_t>, int,
            std::span<const std::int32_t>, int, int, int, int, int unit, int& IERR) {
  result_service_pending("STORDI", unit, IERR);
}

void STORFO(std::span<std::int32_t>, std::span<std::int32_t>, std::span<const double>,
            std::span<const double>, int, std::span<const double>, std::span<float>,
            std::span<const std::int32_t>, int, int, int, int, int, int unit, int& IERR) {
  result_service_pending("STORFO", unit, IERR);
}

void STORCU(std::span<std::int32_t>, std::span<std::int32_t>, std::span<const double>,
            std::span<const double>, int, std::span<float>, std::span<const std::int32_t>, int, int,
            int, int, int, int unit, int& IERR) {
  result_service_pending("STORCU", unit, IERR);
}

void STORCP(std::span<std::int32_t>, std::span<std::int32_t>, std::span<float>, std::span<float>,
            std::span<const float>, std::span<const float>, int, int, int, int, int, int, int unit,
            int& IERR) {
  result_service_pending("STORCP", unit, IERR);
}

void CALSTR(int, int, int, int, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const double>, int, std::span<const std::int32_t>,
            std::span<const std::int32_t>, std::span<const double>, std::span<const double>,
            std::span<const double>, std::span<const double>, int ISTORE, int ISTATE,
            std::span<float>, std::span<double>, int unit, int& IERR) {
  IERR = 0;
  if (ISTORE == 1 || ISTATE == 1) result_service_pending("CALSTR", unit, IERR);
}

void ASCDIS(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCDIS", IFORM, unit, IERR);
}

void ASCFOR(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCFOR", IFORM, unit, IERR);
}

void ASCCNT(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCCNT", IFORM, unit, IERR);
}

void ASCTRA(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCTRA", IFORM, unit, IERR);
}

void ASCCUR(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCCUR", IFORM, unit, IERR);
}

void ASCSST(int, int IFORM, double, std::span<const std::int32_t>, std::span<const float>, int, int,
            int unit, int& IERR) {
  result_export_pending("ASCSST", IFORM, unit, IERR);
}

void PRISTO(int, int, std::string_view, int, std::span<const std::int32_t>,
            std::span<const std::int32_t>, int unit, int& IERR) {
  result_service_pending("PRISTO", unit, IERR);
}

void TRANTS(int, std::span<std::int32_t>, std::span<std::int32_t>, int NNOD, int NSTEPD, int NELF,
            int NSTEPF, int NELC, int NSTEPC, int, int, int, int, int IDISP, int IFORC, int ICURV,
            std::span<float>, std::span<float>, std::span<float>, std::span<float>, int, int unit,
            int& IERR) {
  IERR = 0;
  // TENDRA_TRANTS beginning "NO" asks for no transformation: no work then.
  std::string value(255, ' ');
  int len = 0;
  ENVVAL("TENDRA_TRANTS", value, len);
  if (len >= 1) {
    const std::string text =
        value.substr(value.find_first_not_of(' '), static_cast<std::size_t>(len));
    const std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
    const int term = INSPAR(19);
    unit_write_empty(unit, 2);
    unit_write(unit, Line().X(3).A("Environment variable TENDRA_TRANTS = ").A(shown).str());
    unit_write(term, Line().X(1).A("TENDRA_TRANTS = ").A(shown).str());
    if (shown.rfind("NO", 0) == 0) {
      unit_write(unit, Line().X(3).A("Skipping time series transformation").str());
      unit_write_empty(unit, 2);
      unit_write(term, " Skipping time series transformation");
      FLUSTD();
      return;
    }
  }
  const bool series = (IDISP > 0 && NNOD > 0 && NSTEPD > 0) ||
                      (IFORC > 0 && NELF > 0 && NSTEPF > 0) ||
                      (ICURV > 0 && NELC > 0 && NSTEPC > 0);
  if (series) result_service_pending("TRANTS", unit, IERR);
}

void ENTOFI(std::span<std::int32_t>, std::span<std::int32_t>, std::span<std::int32_t>, int, int,
            int, int, int&, int IDISP, int IFORC, int ICURV, int, int, int, int NSAMP, int, int,
            int IVIV, int, int, int, int, int, int unit, int& IERR) {
  IERR = 0;
  // The counter holds N + 1 after N samples; statistics need two samples.
  const bool statistics = (IDISP > 0 || IFORC > 0 || ICURV > 0) && NSAMP - 1 > 1;
  if (statistics || IVIV == 1) result_service_pending("ENTOFI", unit, IERR);
}

void PRIEXT(int, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const float>, std::span<const std::int32_t>, std::span<const double>,
            std::span<const std::int32_t> LINFEM, float, float, double, std::span<const double>,
            int NCP, std::span<const float>, int unit, int& IERR) {
  IERR = 0;
  const bool pipe = LINFEM.size() >= 2 && LINFEM[0] >= 1 && LINFEM[1] >= LINFEM[0];
  if (pipe || NCP > 0) result_service_pending("PRIEXT", unit, IERR);
}

void PRIVIV(std::span<std::int32_t>, std::span<std::int32_t>, int unit, int& IERR) {
  result_service_pending("PRIVIV", unit, IERR);
}

void ONRESP(std::span<std::int32_t>, std::span<const std::int32_t>, float, float,
            std::span<const double>, std::span<const double>, std::span<const double>,
            std::span<const double>, int, int, int, int, std::span<const std::int32_t>,
            std::span<const std::int32_t>, int, std::span<const float>, int,
            std::span<const std::int32_t>, std::span<const std::int32_t>, int, int, int, int, int,
            int, int, int, int, int unit, int& IERR) {
  IERR = 0;
  OnrespState& s = onresp_state();
  if (s.group < 0) s.group = onresp_group_in_input(INSPAR(1)) ? 1 : 0;
  if (s.group == 1) result_service_pending("ONRESP", unit, IERR);
}

void onresp_reset() {
  onresp_state() = OnrespState{};
}

}  // namespace tendra
