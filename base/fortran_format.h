// Field writers for print lines, in the Fortran edit-descriptor notation the
// print layouts are written in. Output agrees with gfortran character for
// character: a value too wide for its field gives w asterisks, exponents
// beyond +-99 drop the letter E.
//
//   Line ln;
//   ln.X(3).A("*** AT OR NEAR LABEL ").I(label, 4).A(", IERR =").I(ierr, 5);
//   unit_write(6, ln.str());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tendra {

class Line {
 public:
  Line() { buf_.reserve(136); }

  Line& I(std::int64_t v, int w);          // Iw
  Line& I(std::int64_t v, int w, int m);   // Iw.m (at least m digits)
  Line& F(double x, int w, int d);         // Fw.d
  Line& E(double x, int w, int d);         // Ew.d   (0.ddddE+xx)
  Line& E(double x, int w, int d, int e);  // Ew.dEe
  Line& PE(double x, int w, int d);        // 1PEw.d (d.ddddE+xx)
  Line& G(double x, int w, int d);         // Gw.d
  Line& PG(double x, int w, int d);        // 1PGw.d
  Line& L(bool v, int w);                  // Lw
  Line& A(std::string_view s);             // A: the text with its full length
  Line& A(std::string_view s, int w);      // Aw: right-justified if shorter, leftmost w if longer
  Line& X(int n);                          // nX
  Line& T(int column);                     // Tc: next field starts in column c (from 1)

  // X and T move the position as in Fortran: the blanks appear when a later
  // field is written (a trailing X adds nothing), and a T to the left of the
  // end makes later fields overwrite what is there. A width of 0 in I, F and L
  // gives the minimal width; E and G need w >= 1. Descriptors that gfortran
  // rejects (Ew.0 and Gw.0 without 1P, Iw.m with m > w) give w asterisks.

  const std::string& str() const { return buf_; }
  std::size_t size() const { return buf_.size(); }
  void clear() {
    buf_.clear();
    pos_ = 0;
    aside_ = false;
  }

 private:
  std::string& begin_field();
  void end_field();

  std::string buf_;
  std::size_t pos_ = 0;  // where the next field starts (0-based)
  std::string scratch_;  // a field written left of the end, before it overwrites
  bool aside_ = false;   // the field being written goes to scratch_
};

// The same writers as single fields, for callers that build texts.
std::string fmt_i(std::int64_t v, int w);
std::string fmt_f(double x, int w, int d);
std::string fmt_e(double x, int w, int d);
std::string fmt_pe(double x, int w, int d);
std::string fmt_g(double x, int w, int d);
// Iw for a status, widened to the number's own width where w is too narrow
// for it (as I0 prints it), so that a large status stays legible instead of
// w asterisks.
std::string fmt_i_legible(std::int64_t v, int w);

}  // namespace tendra
