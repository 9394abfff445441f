#include "static_module/topology_lookup.h"

#include <initializer_list>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

int at(std::span<const std::int32_t> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

void text(int unit, std::string_view s) { put(unit, Line().X(7).A(s)); }

void value(int unit, std::string_view s, int v, int w) { put(unit, Line().X(7).A(s).I(v, w)); }

constexpr std::string_view kErrorHead1 = "*** ERROR IN SPECIFICATION OF LINES TO BE CHECKED ***";
constexpr std::string_view kErrorHead2 = "*** FOR POSSIBLE CONTACT WITH CONTACT SURFACE     ***";

void error_heading(int unit) {
  unit_write(unit, "");
  text(unit, kErrorHead1);
  text(unit, kErrorHead2);
  unit_write(unit, "");
}

void warning_heading(int unit) {
  unit_write(unit, "");
  text(unit, "*** WARNING DUE TO                                ***");
  text(unit, "*** SPECIFICATION OF LINES TO BE CHECKED          ***");
  text(unit, kErrorHead2);
  unit_write(unit, "");
}

}  // namespace

void LINSEG(std::span<const std::int32_t> LINE, std::span<const std::int32_t> VALUES, int NLINES,
            int ILIN, int& FIRST, int& LAST, int unit, int& IERR) {
  IERR = 0;
  if (ILIN < 1 || ILIN > NLINES) {
    IERR = -1;
    ERRRTN("LINSEG", 7000, unit, IERR);
    unit_write(unit, "");
    value(unit, "IMPOSSIBLE LINE NUMBER : ILIN = ", ILIN, 5);
    return;
  }
  const int a = at(LINE, 2L * ILIN - 1);
  const int b = at(LINE, 2L * ILIN);
  FIRST = at(VALUES, a);
  if (FIRST <= 0) FIRST = at(VALUES, a + 1L);
  LAST = at(VALUES, b);
  if (LAST <= 0) LAST = at(VALUES, b - 1L);
}

void SEGEL(std::span<const std::int32_t> IASEDA, int NWSEG, std::span<const std::int32_t> INOCOM,
           int ISEG, int NSEG, int& IFIRST, int& ILAST, int& ICB, int& ICA, int unit, int& IERR) {
  IERR = 0;
  if (ISEG < 1 || ISEG > NSEG) {
    IERR = -1;
    ERRRTN("SEGEL", 7000, unit, IERR);
    unit_write(unit, "");
    put(unit, Line().X(5).A("IMPOSSIBLE SEGMENT NUMBER :"));
    unit_write(unit, "");
    put(unit, Line().X(5).A("NSEG =").I(NSEG, 8).A("ISEG = ").I(ISEG, 8));
    return;
  }
  const long base = static_cast<long>(ISEG - 1) * NWSEG;
  IFIRST = at(IASEDA, base + 2);
  ILAST = at(IASEDA, base + 3);
  const auto is_joint = [&](int comp) {
    if (comp <= 0) return false;
    const int type = at(INOCOM, 3L * (comp - 1) + 1);
    return type == 4 || type == 5;
  };
  ICB = is_joint(at(IASEDA, base + 11)) ? IFIRST - 1 : 0;
  ICA = is_joint(at(IASEDA, base + 12)) ? ILAST + 1 : 0;
}

void LSTOEL(int LINE, int FIRSTSEG, int FIRSTEL, int& LASTSEG, int& LASTEL,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, int NLINES, int NWSEG, int& IELF, int& IELL,
            int unit, int& IERR) {
  IERR = 0;
  const auto fail = [&](int status, int label) {
    IERR = status;
    ERRRTN("LSTOEL", label, unit, IERR);
  };
  if (LINE < 1) {
    error_heading(unit);
    text(unit, "SPECIFIED LINE NUMBER IS LESS OR EQUAL ZERO");
    return fail(-1, 7000);
  }
  if (LINE > NLINES) {
    error_heading(unit);
    value(unit, "SPECIFIED LINE NUMBER :", LINE, 6);
    value(unit, "TOTAL NUMBER OF LINES :", NLINES, 6);
    return fail(-1, 7000);
  }
  int fs = 0, ls = 0;
  LINSEG(LINFEM, IASNC, NLINES, LINE, fs, ls, unit, IERR);
  if (IERR < 0) return fail(-1, 7000);
  const int ns = ls - fs + 1;
  const auto elements = [&](int local) {
    const long base = static_cast<long>(fs + local - 2) * NWSEG;
    return at(IASEDA, base + 3) - at(IASEDA, base + 2) + 1;
  };
  const auto first_element = [&](int local) {
    return at(IASEDA, static_cast<long>(fs + local - 2) * NWSEG + 2);
  };

  if (FIRSTSEG > ns) {
    error_heading(unit);
    value(unit, "THE FIRST SPECIFIED SEGMENT TO BE CHECKED FOR CONTACT:", FIRSTSEG, 7);
    value(unit, "IS NOT DEFINED WITHIN LINE NUMBER  . . . . . . . . . :", LINE, 7);
    unit_write(unit, "");
    value(unit, "THE NUMBER OF SEGMENTS WITHIN THE LINE IS  . . . . . :", ns, 7);
    return fail(-2, 7020);
  }
  const int nfirst = elements(FIRSTSEG);
  if (FIRSTEL > nfirst) {
    error_heading(unit);
    value(unit, "THE FIRST SPECIFIED ELEMENT TO BE CHECKED FOR CONTACT:", FIRSTEL, 7);
    value(unit, "IS NOT DEFINED WITHIN LOCAL SEGMENT NUMBER . . . . . :", FIRSTSEG, 7);
    value(unit, "OF LINE NUMBER . . . . . . . . . . . . . . . . . . . :", LINE, 7);
    unit_write(unit, "");
    value(unit, "THE NUMBER OF ELEMENTS WITHIN THE SEGMENT IS . . . . :", nfirst, 7);
    return fail(-2, 7020);
  }
  IELF = first_element(FIRSTSEG) + FIRSTEL - 1;

  if (LASTSEG > ns) {
    warning_heading(unit);
    value(unit, "THE LAST SPECIFIED SEGMENT TO BE CHECKED FOR CONTACT:", LASTSEG, 7);
    value(unit, "WITHIN LINE NUMBER  . . . . . . . . . . . . . . . . :", LINE, 7);
    value(unit, "IS SET TO . . . . . . . . . . . . . . . . . . . . . :", ns, 7);
    LASTSEG = ns;
  } else if (LASTSEG <= 0) {
    LASTSEG = ns;
  }
  const int nlast = elements(LASTSEG);
  if (LASTEL > nlast) {
    warning_heading(unit);
    value(unit, "THE LAST SPECIFIED ELEMENT TO BE CHECKED FOR CONTACT:", LASTEL, 7);
    value(unit, "WITHIN LOCAL SEGMENT NUMBER . . . . . . . . . . . . :", LASTSEG, 7);
    value(unit, "OF LINE NUMBER . . .. . . . . . . . . . . . . . . . :", LINE, 7);
    value(unit, "IS SET TO . . . . . . . . . . . . . . . . . . . . . :", nlast, 7);
    LASTEL = nlast;
  } else if (LASTEL <= 0) {
    LASTEL = nlast;
  }
  IELL = first_element(LASTSEG) + LASTEL - 1;
  if (IELL < IELF) {
    error_heading(unit);
    value(unit, "LINE NUMBER : .. . . . . . . . . . :", LINE, 7);
    value(unit, "THE FIRST GLOBAL ELEMENT NUMBER IS :", IELF, 7);
    text(unit, "HAS TO BE LESS OR EQUAL TO THE LAST GLOBAL ELEMENT NUMBER");
    value(unit, "THE LAST GLOBAL ELEMENT NUMBER IS  :", IELL, 7);
    return fail(-3, 7020);
  }
}

}  // namespace tendra
