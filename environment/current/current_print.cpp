/*
 * Prints the current model returned by selvik_model() as a title, heading lines and rows of
 * 8-character columns. CURPRI checks the kind, writes the title, then chooses the tables by kind
 * and, for kind 3, by igenmet. A Printer carries the unit and the indentation read from PFX and
 * puts that indentation before titles, headings and values. Most values come through the model's
 * one-based accessors, while the harmonic tables are read directly with a stride. Apart from
 * resetting PI, printing leaves the model unchanged.
 */
#include "environment/current/current_print.h"

#include <initializer_list>
#include <string>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "environment/current/current_model.h"

namespace tendra {

namespace {

class Printer {
 public:
  Printer(int unit, int indent) : unit_(unit), indent_(indent) {}

  void blank() { unit_write(unit_, " "); }
  void title(std::string_view t) { unit_write(unit_, start().A(fixed_width(t, 50)).str()); }
  // A first heading fills all 8 characters, as in "'     Ux", so that its apostrophe stands at the
  // left edge and its name still ends where the numbers below end.
  void headings(std::initializer_list<std::string_view> h) {
    Line ln = start();
    for (std::string_view s : h) ln.A(s, 8);
    unit_write(unit_, ln.str());
  }
  void integers(std::initializer_list<int> v) {
    Line ln = start();
    for (int x : v) ln.I(x, 8);
    unit_write(unit_, ln.str());
  }
  void reals(std::initializer_list<float> v) {
    Line ln = start();
    for (float x : v) ln.F(x, 8, 2);
    unit_write(unit_, ln.str());
  }
  // n values a(first), a(first + stride), ... times f on one line.
  void row(const std::vector<float>& a, std::size_t first, std::size_t stride, int n, float f) {
    Line ln = start();
    // For the harmonic tables first is the point and stride the point count: with 3 points, first
    // = 1 picks elements 1, 4, 7, the second point's value in each period.
    for (int k = 0; k < n; ++k) ln.F(a[first + k * stride] * f, 8, 2);
    unit_write(unit_, ln.str());
  }
  void step_line(float t, int ip, float ux, float uy, float uz) {
    unit_write(unit_, start().F(t, 8, 2).I(ip, 8).F(ux, 8, 2).F(uy, 8, 2).F(uz, 8, 2).str());
  }

 private:
  Line start() const {
    Line ln;
    ln.X(indent_);
    return ln;
  }
  int unit_;
  int indent_;
};

// The column count of an indentation such as "3X".
int indentation(std::string_view pfx) {
  // Reading stops at the first character that is not a digit, so "3X" gives 3 and text without a
  // leading digit gives 0.
  int n = 0;
  std::size_t i = 0;
  while (i < pfx.size() && pfx[i] >= '0' && pfx[i] <= '9') n = 10 * n + (pfx[i++] - '0');
  return n;
}

// Indexed by KIND - 1, so the order must follow the kind numbers.
constexpr std::string_view kTitles[] = {"STATIONARY UNIFORM CURRENT", "STATIONARY SHEAR CURRENT",
                                        "FLUCTUATING CURRENT SPECIFICATION",
                                        "EKMAN VEERING CURRENT", "STATIONARY SPATIALLY VARYING"};

}  // namespace

void CURPRI(int LUNIT, int IMODE, std::string_view PFX, int& IERR) {
  CurrentModel& m = selvik_model();
  m.PI = 3.1415927f;
  // This test must come before the title lookup, since KIND 0 would index before the start of
  // kTitles.
  if (m.KIND < 1 || m.KIND > 5) {
    IERR = -1;
    return;
  }
  Printer p(LUNIT, indentation(PFX.substr(0, 2)));
  p.blank();
  p.title(kTitles[m.KIND - 1]);
  p.blank();
  if (IMODE >= 3) return;
  const int n = m.npoints;
  // Directions and phases are held in radians; the factor turns them into degrees in print only.
  const float deg = 180.0f / m.PI;
  switch (m.KIND) {
    case 1:
      p.headings({"'     Ux", "Uy"});
      p.reals({m.up(1, 1), m.up(1, 2)});
      break;
    case 2:
      p.headings({"'npoints"});
      p.integers({n});
      p.headings({"'      z", "Ux", "Uy", "Uz"});
      for (int i = 1; i <= n; ++i) p.reals({m.xp(i, 3), m.up(i, 1), m.up(i, 2), m.up(i, 3)});
      break;
    case 3:
      if (m.igenmet == 1) {
        p.headings({"'   nper", "npoints"});
        p.integers({m.nper, n});
        p.headings({"'      z"});
        for (int i = 1; i <= n; ++i) p.reals({m.xp(i, 3)});
        p.headings({"'      T"});
        p.row(m.PER, 0, 1, m.nper, 1.0f);
        const std::size_t sn = static_cast<std::size_t>(n);
        for (std::size_t i = 0; i < sn; ++i) {
          p.headings({"'      U"});
          p.row(m.UMEAN, i, sn, m.nper, 1.0f);
          p.headings({"'  theta"});
          p.row(m.THETA, i, sn, m.nper, deg);
          p.headings({"'      u"});
          p.row(m.UAMP, i, sn, m.nper, 1.0f);
          p.headings({"'    phi"});
          p.row(m.PHI, i, sn, m.nper, deg);
        }
      } else if (m.igenmet == 2) {
        p.headings({"'ntsteps", "npoints"});
        p.integers({m.ntsteps, n});
        p.headings({"'      z"});
        for (int i = 1; i <= n; ++i) p.reals({m.xp(i, 3)});
        if (IMODE < 2) {
          p.headings({"'      t", "ptno", "Ux", "Uy", "Uz"});
          for (int it = 1; it <= m.ntsteps; ++it) {
            for (int i = 1; i <= n; ++i) {
              p.step_line(m.TT[it - 1], i, m.ut(i, 1, it), m.ut(i, 2, it), m.ut(i, 3, it));
            }
          }
        }
      } else if (m.igenmet != 3) {
        // igenmet 3 has no data and ends normally after the title; another unknown value is an
        // error.
        IERR = -3;
      }
      break;
    case 5:
      p.headings({"'npoints"});
      p.integers({n});
      p.headings({"'      x", "y", "z", "Ux", "Uy", "Uz"});
      for (int i = 1; i <= n; ++i) {
        p.reals({m.xp(i, 1), m.xp(i, 2), m.xp(i, 3), m.up(i, 1), m.up(i, 2), m.up(i, 3)});
      }
      break;
    // Kind 4 arrives here: it passes the range check but prints its title alone.
    default:
      break;
  }
}

}  // namespace tendra
