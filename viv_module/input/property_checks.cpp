/*
 * Looks up the property numbers of each segment in the property groups, prints them as a summary
 * and judges whether they fit together. CHKPRP walks the segment rows in order and hands each to
 * check_segment, which returns false at the first failure, so later segments are then neither
 * printed nor checked. EXZLIM supplies the excitation limits, which are compared with the f_hat
 * range of the lift data once every number has been resolved. The table is only read, so the
 * groups must have been filled in beforehand.
 */
#include "viv_module/input/property_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/input/reader_support.h"

namespace tendra {

namespace {

using viv_input::put;
using viv_input::say;

// Built-in f_hat ranges by response type (1 cross flow, else in-line).
struct BuiltInRanges {
  // For cross flow the zone 0.125 to 0.2 lies inside the lift range 0.12 to 0.31. For in-line the
  // two ranges are equal, so the defaults pass the range check only through its tolerance.
  float zone_min, zone_max;
  std::string_view label;
  float lift_min, lift_max;
};

BuiltInRanges built_in_ranges(int response_type) {
  if (response_type == 1) return {0.125F, 0.2F, "(Gopalkrishnans range)", 0.12F, 0.31F};
  return {0.2F, 0.9F, "(Dezevev range)", 0.2F, 0.9F};
}

// A line of the summary: label (16 characters), property number, text or
// "default", and an f_hat range when given.
void summary_line(int lpri, std::string_view label, int number, std::string_view text,
                  const float* lo = nullptr, const float* hi = nullptr,
                  std::string_view tail = {}) {
  // The range is printed only when both pointers are given; one alone is ignored.
  Line l;
  l.X(2).A(label).I(number, 6).X(6).A(fixed_width(text, 8));
  if (lo != nullptr && hi != nullptr) l.X(3).F(*lo, 10, 6).A(" - ").F(*hi, 10, 6);
  if (!tail.empty()) l.X(1).A(tail);
  put(lpri, l);
}

// The failure of a property number that no property or more than one
// carries.
void not_unique(int label, int number, std::string_view what, int segment, int lpri, int& IERR) {
  IERR = -1;
  ERRRTN("CHKPRP", label, lpri, IERR);
  put(lpri, Line().X(5).A("Section property no. : ").I(number, 6));
  put(lpri, Line().X(5).A(what).I(segment, 6));
  unit_write(lpri, "");
  say(lpri, "but the section property has not been given on the input file (or is not unique).");
  say(lpri, "Please check your input file and the User Manual.");
}

void fail_at_once(int label, int lpri, int& IERR) {
  IERR = -1;
  ERRRTN("CHKPRP", label, lpri, IERR);
}

// Count of entries of ids (at most n) equal to id; each calls show(k).
template <class Show>
int matches(const std::vector<std::int32_t>& ids, int n, int id, Show&& show) {
  // All matching entries are shown before the caller tests the count, so a number used twice
  // appears twice in the summary ahead of its failure message.
  int found = 0;
  // Limiting the loop to the vector's size keeps a count larger than the stored ids from reading
  // past the end.
  const int m = std::min<int>(n, static_cast<int>(ids.size()));
  for (int k = 0; k < m; ++k) {
    if (ids[static_cast<std::size_t>(k)] != id) continue;
    ++found;
    show(static_cast<std::size_t>(k));
  }
  return found;
}

std::string text_at(const std::vector<std::string>& texts, std::size_t k) {
  return k < texts.size() ? texts[k] : std::string();
}

// Checks segment row i; false after a failure (reported).
bool check_segment(const VIV_GROUP_TABLE& t, int i, int lpri, int& IERR) {
  const VivSectionProperties& s = t.sections;
  // Columns 2 to 6 of the row hold property numbers; 0 selects the default and needs no lookup.
  const int zone = s.at(i, 2), mass = s.at(i, 3), lift = s.at(i, 4), damp = s.at(i, 5),
            strouhal = s.at(i, 6);
  const int rt = t.control.response_type;
  const BuiltInRanges b = built_in_ranges(rt);
  unit_write(lpri, "");
  put(lpri, Line().X(2).A("Segment ").I(i, 6).A(":"));
  put(lpri, "  Property        number      Ident.           fhat range");
  put(lpri, Line().X(2).A(std::string(76, '-')));

  if (mass == 0) {
    summary_line(lpri, "Added mass      ", 0, "default");
  } else {
    const VivAddedMassCurves& a = t.added_mass;
    const int n = matches(a.ids, a.count, mass, [&](std::size_t k) {
      summary_line(lpri, "Added mass      ", mass, text_at(a.texts, k));
    });
    if (n != 1) {
      not_unique(7250, mass, "is specified for added mass for segment no.", i, lpri, IERR);
      return false;
    }
  }

  float emin = 0.0F, emax = 0.0F;
  int ierr = 0;
  // A separate ierr is passed because EXZLIM resets its status argument. For a response type other
  // than 1 or 2 both limits stay 0, and the range check below then rejects the segment, since 0 is
  // not above 0.2 - 0.0001.
  EXZLIM(emin, t, i, "MIN", ierr);
  EXZLIM(emax, t, i, "MAX", ierr);
  if (zone == 0) {
    summary_line(lpri, "Excitation zone ", 0, "default", &b.zone_min, &b.zone_max, b.label);
  } else {
    const VivExcitationZones& z = t.excitation_zones;
    const int n = matches(z.ids, z.count, zone, [&](std::size_t k) {
      // With duplicate zone numbers each line shows the same limits, those of the last entry,
      // because EXZLIM works by number and not by position k.
      summary_line(lpri, "Excitation zone ", zone, text_at(z.texts, k), &emin, &emax);
    });
    if (n != 1) {
      not_unique(7300, zone, "is specified for excitation zone definition for segment no.", i, lpri,
                 IERR);
      return false;
    }
  }

  if (damp == 0) {
    summary_line(lpri, "Damping factors ", 0, "default");
  } else {
    const VivDampingFactors& d = t.damping;
    bool lift_damping = false;
    const int n = matches(d.ids, d.count, damp, [&](std::size_t k) {
      summary_line(lpri, "Damping factors ", damp, text_at(d.texts, k));
      if (k < d.kinds.size() && d.kinds[k] == "LFT") lift_damping = true;
    });
    // Damping of kind LFT needs a lift curve of the segment's own, so lift number 0 is refused.
    // This test comes before the uniqueness test, so 7340 is reported rather than 7310 when both
    // apply.
    if (lift_damping && lift == 0) {
      unit_write(lpri, "");
      say(lpri, "** Error **");
      put(lpri, Line().X(5).A("Damping from lift curves defined on segment. . :").I(i, 6));
      put(lpri, Line().X(5).A("Lift curve given is  . . . . . . . . . . . . . :").I(0, 6));
      fail_at_once(7340, lpri, IERR);
      return false;
    }
    if (n != 1) {
      not_unique(7310, damp, "is specified for damping factor definition for segment no.", i, lpri,
                 IERR);
      return false;
    }
  }

  if (strouhal == 0) {
    summary_line(lpri, "Strouhal numbers", 0, "default");
  } else {
    const VivStrouhalCurves& st = t.strouhal;
    const int n = matches(st.ids, st.count, strouhal, [&](std::size_t k) {
      summary_line(lpri, "Strouhal numbers", strouhal, text_at(st.texts, k));
    });
    if (n != 1) {
      not_unique(7320, strouhal, "is specified for Strouhal number definition for segment no.", i,
                 lpri, IERR);
      return false;
    }
  }

  // These start as the built-in range and are replaced only when a matching curve has f_hat
  // values, so a curve without values is judged by the built-in range.
  float lmin = b.lift_min, lmax = b.lift_max;
  if (lift == 0) {
    summary_line(lpri, "Lift coefficient", 0, "default", &lmin, &lmax);
  } else {
    const VivLiftCoefficients& l = t.lift;
    // The ids form one sequence, default curves first and table curves after them. With
    // default_count 2, k = 1 is default_curves[1] and k = 3 is table_curves[1].
    const int n = matches(l.ids, l.default_count + l.table_count, lift, [&](std::size_t k) {
      const std::vector<float>* f = nullptr;
      if (k < static_cast<std::size_t>(l.default_count)) {
        if (k < l.default_curves.size()) f = &l.default_curves[k].fhat;
      } else if (const std::size_t j = k - static_cast<std::size_t>(l.default_count);
                 j < l.table_curves.size()) {
        f = &l.table_curves[j].FHTYP2;
      }
      if (f != nullptr && !f->empty()) {
        // The extremes are searched for, so the values need not be sorted; the range must not be
        // empty, as tested above.
        const auto [lo, hi] = std::minmax_element(f->begin(), f->end());
        lmin = *lo;
        lmax = *hi;
      }
      summary_line(lpri, "Lift coefficient", lift, text_at(l.texts, k), &lmin, &lmax);
    });
    if (n != 1) {
      not_unique(7330, lift, "is specified for lift coefficient definition for segment no.", i,
                 lpri, IERR);
      return false;
    }
  }

  // In-line segments must use the defaults for both zone and lift. EXZLIM ignores the zone number
  // for in-line, so without this test a user's zone would be dropped silently.
  if (rt != 1 && zone != 0) {
    unit_write(lpri, "");
    say(lpri, "** Error **");
    say(lpri, "User-defined excitation zone specified for in-line VIV:");
    put(lpri, Line().X(5).A("Segment        : ").I(i, 6));
    put(lpri, Line().X(5).A("Excitation zone: ").I(zone, 6));
    say(lpri, "Default range must be used for in-line VIV");
    fail_at_once(7350, lpri, IERR);
    return false;
  }
  if (rt != 1 && lift != 0) {
    unit_write(lpri, "");
    say(lpri, "** Error **");
    say(lpri, "User-defined lift coefficient curve specified for in-line VIV:");
    put(lpri, Line().X(5).A("Segment               : ").I(i, 6));
    put(lpri, Line().X(5).A("Lift coefficient curve: ").I(lift, 6));
    say(lpri, "Default curve must be used for in-line VIV");
    fail_at_once(7360, lpri, IERR);
    return false;
  }

  const auto range_line = [&](std::string_view label, float lo, float hi) {
    put(lpri, Line().X(5).A(label).F(lo, 10, 6).A(" - ").F(hi, 10, 6));
  };
  // The tolerance lets a zone end exactly on the lift range: with lmin 0.12, emin 0.12 passes
  // because it exceeds 0.1199, while 0.11 fails. Writing the comparisons negated makes a NaN limit
  // fail as well.
  if (!(emin > lmin - 0.0001F) || !(emax < lmax + 0.0001F)) {
    unit_write(lpri, "");
    say(lpri, " ** ERROR in CHKPRP**");
    say(lpri, "The excitation zone for a segment may not be extended ");
    say(lpri, "beyond the f_hat range of the lift curves");
    put(lpri, Line().X(5).A("Segment no .................. :").I(i, 6));
    put(lpri, Line().X(5).A("Excitation zone property no. .:").I(zone, 6));
    range_line("Specified  f_hat range ...... :", emin, emax);
    put(lpri, Line().X(5).A("Lift coeff.     property no. .:").I(lift, 6));
    range_line("Lift curve f_hat range ...... :", lmin, lmax);
    fail_at_once(7100, lpri, IERR);
    return false;
  }
  // This only warns, and the segment still passes. A zone from 0.12 to 0.2 with the default lift
  // range gets here: it clears the check above but lies below 0.1249.
  if (rt == 1 && (emin <= 0.1249F || emax >= 0.2001F)) {
    unit_write(lpri, "");
    say(lpri, " ** Warning from CHKPRP **");
    say(lpri, "The cross-flow excitation zone has been increased");
    say(lpri, "beyond Gopalkrishnans values");
    range_line("Specified      f_hat range:", emin, emax);
    range_line("Gopalkrishnans f_hat range:", 0.125F, 0.2F);
  } else if (rt != 1 && (emin <= 0.1999F || emax >= 0.9001F)) {
    unit_write(lpri, "");
    say(lpri, " ** Warning from CHKPRP **");
    say(lpri, "The in-line excitation zone has been increased");
    say(lpri, "beyond Dezevevs values");
    range_line("Specified      f_hat range:", emin, emax);
    range_line("Dezevevs       f_hat range:", 0.2F, 0.9F);
  }
  return true;
}

}  // namespace

void CHKPRP(const VIV_GROUP_TABLE& table, int lpri, int& IERR) {
  IERR = 0;
  const std::string rule(76, '-');
  unit_write(lpri, "");
  put(lpri, Line().X(2).A(rule));
  put(lpri, "  Summary of cross section properties for all segments");
  put(lpri, Line().X(2).A(rule));
  const VivSectionProperties& s = table.sections;
  // A segment takes six table entries, so only rows that are completely present are visited. With
  // no rows the headings are still printed and IERR stays 0.
  const int rows = std::min<int>(s.NSEGP, static_cast<int>(s.table.size() / 6));
  for (int i = 1; i <= rows; ++i) {
    // IERR was already set by check_segment; the closing heading is left out after a failure.
    if (!check_segment(table, i, lpri, IERR)) return;
  }
  unit_write(lpri, "");
  put(lpri, Line().X(2).A(rule));
  put(lpri, "  End of cross section properties summary");
  put(lpri, Line().X(2).A(rule));
}

void EXZLIM(float& limit, const VIV_GROUP_TABLE& table, int iseg, std::string_view selector,
            int& IERR) {
  IERR = 0;
  const std::string sel = fixed_width(selector, 3);
  const bool low = sel == "MIN";
  if (!low && sel != "MAX") return;
  const int rt = table.control.response_type;
  if (rt == 2) {
    limit = low ? 0.2F : 0.9F;
    return;
  }
  if (rt != 1) return;
  const VivSectionProperties& s = table.sections;
  // The table must hold all NSEGP rows, for example 24 entries for 4 segments; otherwise the
  // number counts as 0 and the default range applies. Testing iseg against NSEGP first keeps a
  // negative NSEGP from reaching the unsigned cast.
  const bool row =
      iseg >= 1 && iseg <= s.NSEGP && static_cast<std::size_t>(6 * s.NSEGP) <= s.table.size();
  const int id = row ? s.at(iseg, 2) : 0;
  const VivExcitationZones& z = table.excitation_zones;
  // Returning for a count of 0 or less also keeps the conversion to size_t below from wrapping. A
  // non-zero number gets the default range here when there are no zones at all.
  if (id == 0 || z.count <= 0) {
    limit = low ? 0.125F : 0.2F;
    return;
  }
  const std::size_t n = std::min(
      {static_cast<std::size_t>(z.count), z.ids.size(), z.fhat_min.size(), z.fhat_max.size()});
  for (std::size_t k = 0; k < n; ++k) {
    // There is no break, so the last entry with the number wins.
    if (z.ids[k] == id) limit = low ? z.fhat_min[k] : z.fhat_max[k];
  }
}

}  // namespace tendra
