/*
 * Reports the state of the seafloor contact as a printed table and as curves of applied soil
 * stiffness along each line. PRBSTA returns at once when KEYPAR(38) is 0, and otherwise fetches
 * the unit names that the curve labels need. The table requires IPRINT and a KEYPAR(38) of 1 or
 * -1, while the curves depend on IKVX alone. Both read STATE by element end, two records per
 * element.
 */
#include "dynamic_module/drivers/seafloor_status_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

template <class T>
T status_at(std::span<const T> a, std::int64_t k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Unit name of kind `kind` (2 length, 4 force) without trailing blanks.
std::string status_unit_name(int kind, int unit, int& status) {
  std::array<std::string, 4> names;
  SAVUNI(names, kind, unit, status);
  // A name of blanks only gives an empty string, since the length is held at 0 or more.
  return names[0].substr(0, static_cast<std::size_t>(std::max(0, LSTNBL(names[0]))));
}

// Only the first row of a line's data carries the keyword; the blanks are equally long, so the
// columns stay aligned.
std::string_view status_row_label(bool first) { return first ? "VALUES    " : "          "; }

}  // namespace

void PRBSTA(int IANA, int IPRINT, int IKVX, int LFRIC, std::span<const std::int32_t> /*ISTHOR*/,
            std::span<const float> DREF, std::span<const double> STATE,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> LINFEM,
            std::span<const double> COODEF, std::span<const double> RAELDA, int NREDAT,
            int LUNPRI, int& IERR) {
  IERR = 0;
  const int ibot = status_at(KEYPAR, 38);
  if (ibot == 0) return;
  static constexpr std::string_view kNames[6] = {
      "Nonlinear static",   "Linear dynamic",           "Nonlinear dynamic",
      "Eigenvalue analysis", "Frequency domain analysis", "VIV freq. domain analysis"};
  const std::string_view name = IANA >= 0 && IANA <= 5 ? kNames[IANA] : "Unknown";
  // Two separate statuses, so that a success for the force unit cannot hide a failure for the
  // length unit.
  int s2 = 0, s4 = 0;
  const std::string L = status_unit_name(2, LUNPRI, s2);
  const std::string F = status_unit_name(4, LUNPRI, s4);
  if (s2 != 0 || s4 != 0) {
    IERR = 1;
    ERRRTN("PRBSTA", 1000, LUNPRI, IERR);
    return;
  }
  // A record has 33 words. End 2 of element 3 is record 6, and its word 2 is STATE(167).
  const auto st = [&](std::int64_t rec, int w) { return status_at(STATE, 33 * (rec - 1) + w); };
  const auto indented = [&](std::string_view t) { unit_write(LUNPRI, "   " + std::string(t)); };

  if (IPRINT != 0 && (ibot == 1 || ibot == -1)) {
    unit_write_empty(LUNPRI, 3);
    indented("Seafloor spring / friction status");
    indented("---------------------------------");
    unit_write(LUNPRI, "");
    if (LFRIC == 0) {
      unit_write(LUNPRI, Line().X(3).A("LFRIC = ").I(LFRIC, 4).str());
      indented("Axial / lateral contact has not been activated");
      unit_write(LUNPRI, "");
    } else {
      indented("Status 'Z': Spring is applied");
      indented("Status '|': Sliding, friction forces applied");
      indented("Status ' ': No contact");
      indented("and spring reference distances.");
      indented("Nodes without seafloor contact are skipped.");
      unit_write(LUNPRI, "");
      indented("Element End            Nodal coordinates          Contact status and ref. distance");
      indented("     no            X           Y           Z      .... Axial ...   .. Lateral ...");
      indented("    (-)           (L)         (L)         (L)              (L)              (L)");
      const auto status_text = [](int s) -> std::string_view {
        return s == 1 ? " Z " : s == 2 ? " | " : "   ";
      };
      // Remembers that ends without contact were passed over, so that a whole run of them shows as
      // one blank line in the table.
      bool skipped = false;
      const int nel = status_at(KEYPAR, 69);
      for (int e = 1; e <= nel; ++e) {
        for (int j = 1; j <= 2; ++j) {
          const std::int64_t rec = 2LL * (e - 1) + j;
          // The status codes are kept as reals, and rounding keeps a value just below 1 from being
          // cut to 0.
          const int sa = static_cast<int>(std::lround(st(rec, 2)));
          const int sl = static_cast<int>(std::lround(st(rec, 3)));
          if (sa == 0 && sl == 0) {
            skipped = true;
            continue;
          }
          if (skipped) unit_write(LUNPRI, "");
          skipped = false;
          // MPMNPC points to the element's first node in MNPC, and j - 1 steps on to the node of
          // the end at hand.
          const int node = status_at(MNPC, status_at(MPMNPC, e) + j - 1);
          Line ln;
          ln.X(3).I(e, 7).I(j, 4);
          for (int k = 1; k <= 3; ++k) ln.F(status_at(COODEF, 3LL * (node - 1) + k), 12, 3);
          // DREF has two words per record, axial then lateral: record 6 uses words 11 and 12.
          ln.X(2).A(status_text(sa)).F(status_at(DREF, rec * 2 - 1), 12, 3);
          ln.X(2).A(status_text(sl)).F(status_at(DREF, rec * 2), 12, 3);
          unit_write(LUNPRI, ln.str());
        }
      }
      if (skipped) unit_write(LUNPRI, "");
      unit_write(LUNPRI, "");
    }
  }

  if (IKVX == 0) return;
  const int kvx = INSPAR(64);
  double s = 0.0;
  for (int l = 1; l <= status_at(KEYPAR, 15); ++l) {
    unit_write(kvx, Line().A("MATRIX    Applied soil stiffness, line").I(l, 4).A(" / ").A(name).str());
    unit_write(kvx, Line().A("TITLE     Applied soil stiffness, line").I(l, 4).str());
    unit_write(kvx, "SUBTITLE  " + std::string(name) + " analysis");
    unit_write(kvx, "XLABEL    Line length [" + L + "]");
    unit_write(kvx, "YLABEL    Stiffness [" + F + "/" + L + "^2]");
    unit_write(kvx, "LEGENDS   'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ");
    bool first = true;
    for (int e = status_at(LINFEM, 2 * l - 1); e <= status_at(LINFEM, 2 * l); ++e) {
      for (int j = 1; j <= 2; ++j) {
        const std::int64_t rec = 2LL * (e - 1) + j;
        Line ln;
        ln.A(status_row_label(first)).PE(s, 14, 6).X(1);
        first = false;
        // These words must stay in the order of the LEGENDS line: axial, lateral, vertical.
        for (int w : {13, 16, 19}) ln.PE(st(rec, w), 14, 6).X(1);
        unit_write(kvx, ln.str());
        // The element length is added after its first end, so the second row lies at the far end.
        // The next element starts at that same coordinate, which lets the curve show a jump in
        // stiffness between elements.
        if (j == 1) s += status_at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 1);
      }
    }
  }
}

}  // namespace tendra
