// Reader of the lift coefficient group and the zero of a lift table.
#include <algorithm>
#include <string>
#include <vector>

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

// A failure that ends the lift group after its message lines.
void lift_failure(int label, int status, std::initializer_list<std::string> lines, int lpri,
                  int& IERR) {
  report("RPRLCC", label, lpri, IERR, status);
  for (const std::string& l : lines) say(lpri, l);
  NXTCRD();
}

// True when x is monotonic: not decreasing when its first value is below
// its last, otherwise not increasing.
bool lift_monotonic(const std::vector<float>& x) {
  if (x.empty()) return true;
  const bool up = x.front() < x.back();
  for (std::size_t k = 0; k + 1 < x.size(); ++k) {
    if (up ? x[k + 1] < x[k] : x[k + 1] > x[k]) return false;
  }
  return true;
}

void lift_order_failure(int label, std::string_view what, int curve, int lpri, int& IERR) {
  lift_failure(label, -4,
               {"** ERROR **", std::string(what), "either increasing or decreasing order.",
                Line().A(" Please check lift coefficient curve no. ").I(curve, 4).str()},
               lpri, IERR);
}

// The card of a lift curve: number, text and a count; false after a
// card-reader failure.
bool read_lift_card(std::int32_t& id, std::string& text, int& count, int& IERR) {
  id = 0;
  count = 0;
  text.assign(8, ' ');
  NXTCRD();
  FRDIN1(id);
  if (card_failed(IERR)) return false;
  DECC1(text, 8);
  if (card_failed(IERR)) return false;
  FRDIN1(count);
  return !card_failed(IERR);
}

void lift_property_lines(int lpri, std::string_view what, int number, std::int32_t id,
                         const std::string& text, int& IERR) {
  unit_write(lpri, "");
  put(lpri, Line().X(5).A(what).I(number, 8));
  std::string_view rem;
  if (id < 1) {
    --IERR;
    rem = kErrorInput;
  }
  value_line(lpri, "Property no. ................. :", Line().I(id, 8), rem);
  put(lpri, Line().X(5).A("Identification text. ......... : ").A(text));
  say(lpri, std::string(60, '-'));
}

// Reads the default-format curves into r; false when the group has ended.
bool read_default_lift_curves(VivLiftCoefficients& r, int lpri, int& IERR) {
  for (int i = 0; i < r.default_count; ++i) {
    const std::size_t c = static_cast<std::size_t>(i);
    int npts = 0;
    if (!read_lift_card(r.ids[c], r.texts[c], npts, IERR)) return false;
    if (npts < 2) {
      lift_failure(7500, -5,
                   {Line()
                        .A("Illegal number of points in lift coefficient curves (default format): ")
                        .I(npts, 8)
                        .str()},
                   lpri, IERR);
      return false;
    }
    r.default_points[c] = npts;
    VivDefaultLiftCurve& d = r.default_curves[c];
    if (!allocated({{"NPTS", npts}}, lpri, [&] {
          for (auto* v : {&d.fhat, &d.ad_zero, &d.ad_max, &d.cl_max, &d.cl_at_zero}) {
            v->assign(size_of_count(npts), 0.0F);
          }
        })) {
      report("RPRLCC", 7200, lpri, IERR, -2);
      allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
      NXTCRD();
      return false;
    }
    for (std::size_t k = 0; k < d.fhat.size(); ++k) {
      NXTCRD();
      FRDRE5(d.fhat[k], d.ad_zero[k], d.ad_max[k], d.cl_max[k], d.cl_at_zero[k]);
      if (card_failed(IERR)) return false;
      if (d.fhat[k] < 0.0F) {
        lift_failure(7600, -6, {Line().A("Illegal value for f_hat : ").F(d.fhat[k], 12, 4).str()},
                     lpri, IERR);
        return false;
      }
    }
  }
  return true;
}

// Reads the table-format curves into r; false when the group has ended.
bool read_table_lift_curves(VivLiftCoefficients& r, int lpri, int& IERR) {
  for (int j = 0; j < r.table_count; ++j) {
    const std::size_t c = static_cast<std::size_t>(r.default_count + j);
    VivTableLiftCurve& t = r.table_curves[static_cast<std::size_t>(j)];
    int nf = 0;
    if (!read_lift_card(r.ids[c], r.texts[c], nf, IERR)) return false;
    if (nf < 2) {
      lift_failure(7501, -5,
                   {Line()
                        .A("Illegal number of points in lift coefficient curves (table format): ")
                        .I(nf, 8)
                        .str()},
                   lpri, IERR);
      return false;
    }
    r.table_fhats[static_cast<std::size_t>(j)] = nf;
    if (!allocated({{"NF", nf}}, lpri, [&] {
          t.FHTYP2.assign(size_of_count(nf), 0.0F);
          t.points.assign(size_of_count(nf), 0);
          t.tables.assign(size_of_count(nf), VivLiftTable{});
        })) {
      report("RPRLCC", 7200, lpri, IERR, -2);
      allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
      NXTCRD();
      return false;
    }
    for (std::size_t f = 0; f < t.FHTYP2.size(); ++f) {
      float fh = 0.0F;
      int np = 0;
      NXTCRD();
      FRDRE1(fh);
      FRDIN1(np);
      if (card_failed(IERR)) return false;
      if (fh < 0.0F) {
        lift_failure(7601, -6, {Line().A("Illegal value for FHTYP2 : ").F(fh, 12, 4).str()}, lpri,
                     IERR);
        return false;
      }
      if (np <= 1) {
        lift_failure(7602, -6, {Line().A("Illegal value for NPOINT : ").I(np, 8).str()}, lpri,
                     IERR);
        return false;
      }
      t.FHTYP2[f] = fh;
      t.points[f] = np;
      VivLiftTable& s = t.tables[f];
      if (!allocated({{"NPOINT", np}}, lpri, [&] {
            s.AD.assign(size_of_count(np), 0.0F);
            s.CL.assign(size_of_count(np), 0.0F);
          })) {
        report("RPRLCC", 7200, lpri, IERR, -2);
        allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
        NXTCRD();
        return false;
      }
      for (std::size_t k = 0; k < s.AD.size(); ++k) {
        NXTCRD();
        FRDRE2(s.AD[k], s.CL[k]);
        if (card_failed(IERR)) return false;
      }
    }
  }
  return true;
}

void echo_default_lift_curves(const VivLiftCoefficients& r, int lpri, int& IERR) {
  for (int i = 0; i < r.default_count; ++i) {
    const std::size_t c = static_cast<std::size_t>(i);
    lift_property_lines(lpri, "Lift coefficient curve no. ... :", i + 1, r.ids[c], r.texts[c],
                        IERR);
    say(lpri, "  Non. dim.   A/D ratio   A/D ratio   Max. lift   Lift coef.");
    say(lpri, "  frequency   for Cl=0    for         coef.       for A/D");
    say(lpri, "                          Cl=Clmax                = 0.0");
    say(lpri, std::string(60, '-'));
    const VivDefaultLiftCurve& d = r.default_curves[c];
    for (std::size_t k = 0; k < d.fhat.size(); ++k) {
      put(lpri, Line()
                    .X(5)
                    .F(d.fhat[k], 11, 4)
                    .F(d.ad_zero[k], 12, 4)
                    .F(d.ad_max[k], 12, 4)
                    .F(d.cl_max[k], 12, 4)
                    .F(d.cl_at_zero[k], 12, 4));
    }
  }
}

// Echoes the table-format curves with their zeros of the lift coefficient;
// false when a table fails (the group has ended).
bool echo_table_lift_curves(VivLiftCoefficients& r, int lpri, int& IERR) {
  for (int j = 0; j < r.table_count; ++j) {
    const int number = r.default_count + j + 1;
    const std::size_t c = static_cast<std::size_t>(number - 1);
    VivTableLiftCurve& t = r.table_curves[static_cast<std::size_t>(j)];
    lift_property_lines(lpri, "Lift coefficient table no. ... :", number, r.ids[c], r.texts[c],
                        IERR);
    for (std::size_t f = 0; f < t.FHTYP2.size(); ++f) {
      VivLiftTable& s = t.tables[f];
      unit_write(lpri, "");
      put(lpri, Line().X(5).A("FHTYP2 = ").F(t.FHTYP2[f], 10, 4));
      put(lpri, Line().X(5).A("Number of points : ").I(t.points[f], 6));
      say(lpri, "         AD          CL");
      for (std::size_t k = 0; k < s.AD.size(); ++k) {
        put(lpri, Line().X(5).F(s.AD[k], 11, 4).F(s.CL[k], 12, 4));
      }
      int ierr = 0;
      GETACL0(s.ad_zero, s.CL, s.AD, static_cast<int>(s.AD.size()), lpri, ierr);
      if (ierr != 0) {
        lift_failure(7800, -8, {}, lpri, IERR);
        return false;
      }
      put(lpri, Line().X(5).A("A/D ratio when Cl=0 :").F(s.ad_zero, 10, 4));
      if (!lift_monotonic(s.AD)) {
        lift_order_failure(7400, "Amplitude to diameter ratio must be given in", number, lpri,
                           IERR);
        return false;
      }
    }
    if (!lift_monotonic(t.FHTYP2)) {
      lift_order_failure(7410, "Non-dimensional frequency must be given in", number, lpri, IERR);
      return false;
    }
  }
  return true;
}

}  // namespace

void RPRLCC(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivLiftCoefficients& g = table.lift;
  begin_group(g, kVivLift, warnings, lpri, IERR);
  int ndef = 0, ntab = 0;
  NXTCRD();
  FRDIN2(ndef, ntab);
  if (card_failed(IERR)) return;
  if (ndef < 0) {
    return lift_failure(
        7300, -3,
        {Line().A("Illegal number of default format lift coefficient curves : ").I(ndef, 8).str()},
        lpri, IERR);
  }
  if (ntab < 0) {
    return lift_failure(
        7301, -3,
        {Line().A("Illegal number of table format lift coefficient curves : ").I(ntab, 8).str()},
        lpri, IERR);
  }
  if (static_cast<long long>(ndef) + ntab < 1) {
    return lift_failure(
        7302, -3,
        {Line().A("Illegal number of lift coefficient curves : ").I(ndef, 8).I(ntab, 8).str()},
        lpri, IERR);
  }
  VivLiftCoefficients r;
  r.default_count = ndef;
  r.table_count = ntab;
  if (!allocated({{"NDEF + NTAB", static_cast<long long>(ndef) + ntab}}, lpri, [&] {
        const std::size_t n = size_of_count(static_cast<long long>(ndef) + ntab);
        r.texts.assign(n, std::string());
        r.ids.assign(n, 0);
        r.default_points.assign(size_of_count(ndef), 0);
        r.table_fhats.assign(size_of_count(ntab), 0);
        r.default_curves.assign(size_of_count(ndef), VivDefaultLiftCurve{});
        r.table_curves.assign(size_of_count(ntab), VivTableLiftCurve{});
      })) {
    report("RPRLCC", 7200, lpri, IERR, -2);
    allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
    NXTCRD();
    return;
  }
  if (!read_default_lift_curves(r, lpri, IERR)) return;
  if (!read_table_lift_curves(r, lpri, IERR)) return;
  echo_default_lift_curves(r, lpri, IERR);
  if (!echo_table_lift_curves(r, lpri, IERR)) return;
  check_duplicates(r.ids, ndef + ntab, "lift coefficient properties.", lpri, IERR);
  for (int i = 0; i < ndef; ++i) {
    const std::vector<float>& f = r.default_curves[static_cast<std::size_t>(i)].fhat;
    for (std::size_t k = 0; k + 1 < f.size(); ++k) {
      if (f[k] <= f[k + 1]) continue;
      report("RPRLCC", 7700, lpri, IERR, -7);
      say(lpri, "*** ERROR ***");
      say(lpri, "Non. dimensional frequencies must be given in");
      say(lpri, "increasing order. Please check");
      put(lpri, Line()
                    .X(5)
                    .A("Frequency no. ")
                    .I(static_cast<int>(k) + 1, 4)
                    .A(" in lift coefficient curve no. ")
                    .I(i + 1, 4));
      NXTCRD();
      return;
    }
  }
  r.keyword = g.keyword;
  r.status = g.status;
  g = std::move(r);
  end_group(g);
}

void GETACL0(float& ad_zero, std::span<const float> CL, std::span<const float> AD, int n, int lpri,
             int& IERR) {
  ad_zero = 0.0F;
  IERR = 0;
  const int m = std::min({n, static_cast<int>(CL.size()), static_cast<int>(AD.size())});
  const auto at = [](std::span<const float> v, int k) { return v[static_cast<std::size_t>(k)]; };
  int crossings = 0;
  float value = 0.0F;
  // Last point of a run of zeros that lies between two negative values:
  // the coefficient touches 0 there and goes back, no crossing.
  int touch_end = -1;
  for (int k = 0; k + 1 < m; ++k) {
    const float a = at(CL, k), b = at(CL, k + 1);
    if (!((a < 0.0F && b >= 0.0F) || (a >= 0.0F && b < 0.0F))) continue;
    if (k < touch_end) continue;
    if (a < 0.0F && b == 0.0F) {
      int next = k + 1;
      while (next < m && at(CL, next) == 0.0F) ++next;
      if (next < m && at(CL, next) < 0.0F) {
        touch_end = next;
        continue;
      }
    }
    ++crossings;
    value = at(AD, k) + (at(AD, k + 1) - at(AD, k)) / (b - a) * (0.0F - a);
  }
  if (crossings == 1) {
    ad_zero = value < 0.0F ? 0.0F : value;
  } else if (crossings >= 2) {
    IERR = -2;
    unit_write(lpri, "");
    say(lpri, "Error in GETACL0");
    say(lpri, "The lift coefficient CL is zero multiple times");
    say(lpri, "for the given data set");
    ERRRTN("GETACL0", 7010, lpri, IERR);
  }
}

}  // namespace tendra
