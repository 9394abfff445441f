/*
 * Each winch's input record is spread over the wider integer and real table rows, and the
 * placement is then checked on the copied rows. The span sizes are tested first, the line numbers
 * next, and double use of a line end last, so the tables are already filled when a placement error
 * returns.
 */
#include "static_module/winch_tables.h"

#include <algorithm>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Record lengths per winch, in integers or reals; winch w, counted from 0, starts at length * w in
// each span.
constexpr std::size_t kIntIn = 14, kRealIn = 9, kIntOut = 24, kRealOut = 66;

void value(int unit, std::string_view s, int v, int w) {
  unit_write(unit, Line().X(7).A(s).I(v, w).str());
}

}  // namespace

void GWINCH(int NWINCH, std::span<const std::int32_t> input_int, std::span<const float> input_real,
            std::span<std::int32_t> IWINCH, std::span<double> RWINCH, int NLINES, int unit,
            int& IERR) {
  IERR = 0;
  const std::size_t n = static_cast<std::size_t>(std::max(NWINCH, 0));
  // A negative NWINCH counts as zero and passes; otherwise nothing is copied unless all four spans
  // hold n full records.
  if (input_int.size() < kIntIn * n || input_real.size() < kRealIn * n ||
      IWINCH.size() < kIntOut * n || RWINCH.size() < kRealOut * n) {
    IERR = -1;
    ERRRTN("GWINCH", 1000, unit, IERR);
    return;
  }
  for (std::size_t w = 0; w < n; ++w) {
    const auto in = input_int.subspan(kIntIn * w, kIntIn);
    const auto out = IWINCH.subspan(kIntOut * w, kIntOut);
    std::fill(out.begin(), out.end(), 0);
    std::copy(in.begin(), in.begin() + 10, out.begin());
    // Input words 11 to 14 land in words 21 to 24, leaving words 11 to 20 zero from the fill.
    std::copy(in.begin() + 10, in.end(), out.begin() + 20);
    const auto rin = input_real.subspan(kRealIn * w, kRealIn);
    const auto rout = RWINCH.subspan(kRealOut * w, kRealOut);
    std::fill(rout.begin(), rout.end(), 0.0);
    std::copy(rin.begin(), rin.end(), rout.begin());
  }
  const auto line = [&](std::size_t w) { return IWINCH[kIntOut * w + 2]; };
  const auto end = [&](std::size_t w) { return IWINCH[kIntOut * w + 4]; };

  bool bad_line = false;
  for (std::size_t w = 0; w < n; ++w) {
    if (line(w) <= NLINES) continue;
    bad_line = true;
    unit_write_empty(unit, 2);
    value(unit, "Line number  . . . . . . . . . . . . :", line(w), 6);
    value(unit, "associated with winch number   . . . :", static_cast<int>(w + 1), 6);
    value(unit, "exceeds number of lines in the system:", NLINES, 6);
  }
  // The return waits until the loop has listed all the offending winches.
  if (bad_line) {
    IERR = -1;
    ERRRTN("GWINCH", 1000, unit, IERR);
    return;
  }
  // Each pair is compared once, with a before b, and the first clash ends the check; winches on
  // different ends of one line pass.
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) {
      if (line(a) != line(b) || end(a) != end(b)) continue;
      IERR = -2;
      unit_write_empty(unit, 2);
      unit_write(unit, Line().X(7).A("*** ERROR in specification of Winch ").str());
      unit_write(unit, Line().X(7).A("Multiple winch declarations:").str());
      for (const std::size_t w : {a, b}) {
        value(unit, "  Winch number . . . . . . . . . . . . :", static_cast<int>(w + 1), 10);
        value(unit, "  is specified attached to line number :", line(w), 10);
        value(unit, "  line end . . . . . . . . . . . . . . :", end(w), 10);
      }
      ERRRTN("GWINCH", 2000, unit, IERR);
      return;
    }
  }
}

}  // namespace tendra
