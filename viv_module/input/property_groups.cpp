// Readers of the property groups excitation zone, added mass, damping
// factors and Strouhal numbers.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/input/group_readers.h"
#include "viv_module/input/reader_support.h"

namespace tendra {

// Pairs of Reynolds and Strouhal number with Reynolds ascending, the order that first_decrease
// demands of user curves. The Strouhal values are not monotonic: they fall from 0.20 at 4000 to
// 0.19 at 40000 and then rise again. RPRSTR prints this curve when a property has a negative point
// count.
const std::array<StrouhalPoint, 16> DEFAULT_STROUHAL_CURVE = {{
    {40.0F, 0.10F},
    {100.0F, 0.18F},
    {200.0F, 0.19F},
    {400.0F, 0.195F},
    {1000.0F, 0.20F},
    {4000.0F, 0.20F},
    {10000.0F, 0.195F},
    {40000.0F, 0.19F},
    {100000.0F, 0.19F},
    {200000.0F, 0.195F},
    {300000.0F, 0.197F},
    {500000.0F, 0.20F},
    {800000.0F, 0.205F},
    {1000000.0F, 0.21F},
    {2000000.0F, 0.22F},
    {10000000.0F, 0.24F},
}};

namespace {

using namespace viv_input;

// The count card of a property group: false when the group has ended (a
// card-reader failure, or a count below 1 with its message and -3).
bool read_property_count(std::string_view routine, std::string_view message, int& count, int lpri,
                         int& IERR) {
  // count arrives holding the group's present count. Callers return at once on false, so the
  // reader has to be moved on here: card_failed does so after a read failure, and the NXTCRD below
  // does so after an illegal count.
  NXTCRD();
  FRDIN1(count);
  if (card_failed(IERR)) return false;
  if (count >= 1) return true;
  report(routine, 7300, lpri, IERR, -3);
  put(lpri, Line().X(5).A(message).I(count, 8));
  NXTCRD();
  return false;
}

// The allocation failure of a property group: -2, and the group ends.
void property_allocation_failure(std::string_view routine, int lpri, int& IERR) {
  report(routine, 7200, lpri, IERR, -2);
  allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
  NXTCRD();
}

// The card of one property: number, identification text and, through
// `rest`, its further items. False after a card-reader failure.
template <class Rest>
bool read_property_card(std::int32_t& id, std::string& text, Rest&& rest, int& IERR) {
  // Number and text are preset for every card, so nothing carries over from the property before. A
  // number left at 0 is caught later, when the listing marks values below 1.
  id = 0;
  text.assign(8, ' ');
  NXTCRD();
  FRDIN1(id);
  if (card_failed(IERR)) return false;
  DECC1(text, 8);
  if (card_failed(IERR)) return false;
  // The further items stand on the same card after the text, so they can be read only once number
  // and text have been taken. The status test afterwards covers whatever rest read.
  rest();
  return !card_failed(IERR);
}

// A value that ends the group: its message with the value and the status.
void property_value_failure(std::string_view routine, int label, int status,
                            std::string_view message, float value, int decimals, int lpri,
                            int& IERR) {
  report(routine, label, lpri, IERR, status);
  put(lpri, Line().X(5).A(message).F(value, 14, decimals));
  NXTCRD();
}

// First point k (from 1) of x at which the next value is smaller, 0 when
// the values never decrease.
int first_decrease(const std::vector<float>& x) {
  // Comparing k + 1 with the size, not k with size - 1, keeps an empty curve from wrapping the
  // unsigned value. Equal neighbours are accepted. For 0.1, 0.3, 0.2 the drop follows the second
  // value, so the result is 2.
  for (std::size_t k = 0; k + 1 < x.size(); ++k) {
    if (x[k] > x[k + 1]) return static_cast<int>(k) + 1;
  }
  return 0;
}

// The order failure of a curve: -7 with its message, and the group ends.
void order_failure(std::string_view routine, std::string_view what, int k, std::string_view where,
                   int position, int lpri, int& IERR) {
  // report assigns -7, which replaces whatever the listing and the duplicate check had subtracted
  // from IERR.
  report(routine, 7700, lpri, IERR, -7);
  say(lpri, "*** ERROR ***");
  say(lpri, "Non. dimensional frequencies must be given in");
  say(lpri, "increasing order. Please check");
  put(lpri, Line().X(5).A(what).I(k, 4).A(where).I(position, 4));
  NXTCRD();
}

// Besides choosing the remark this lowers IERR by one for a number below 1, so it must be called
// exactly once per property. Two properties numbered 0 give -2 here and -3 after check_duplicates
// has found the pair.
std::string_view id_remark(std::int32_t id, int& IERR) {
  if (id >= 1) return "";
  --IERR;
  return kErrorInput;
}

// The points of a curve under its two heading lines.
void curve_points(int lpri, const VivCurve& c, int w1, int d1, int w2, int d2, bool exp1) {
  // The loop runs over x and reads y at the same index, so both must have equal length. exp1
  // selects the exponent form for x, which suits Reynolds numbers running from 40 to 10000000.
  for (std::size_t k = 0; k < c.x.size(); ++k) {
    Line row;
    row.X(5);
    if (exp1) {
      row.PE(c.x[k], w1, d1);
    } else {
      row.F(c.x[k], w1, d1);
    }
    put(lpri, row.F(c.y[k], w2, d2));
  }
}

}  // namespace

void RPREXZ(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivExcitationZones& g = table.excitation_zones;
  begin_group(g, kVivExcitationZone, warnings, lpri, IERR);
  // A local copy is read into, so a refused count leaves the stored group unchanged.
  int count = g.count;
  if (!read_property_count("RPREXZ", "Illegal number of properties : ", count, lpri, IERR)) return;
  // Everything is collected in r and moved into the group at the end. An early return therefore
  // keeps the previous data whole instead of leaving a mixture of old and new.
  VivExcitationZones r;
  // The arrays are sized inside the callback so that a failure comes back as false and can be
  // reported as -2.
  if (!allocated({{"Number of properties", count}}, lpri, [&] {
        const std::size_t n = size_of_count(count);
        r.texts.assign(n, std::string());
        r.ids.assign(n, 0);
        r.fhat_min.assign(n, 0.0F);
        r.fhat_max.assign(n, 0.0F);
      })) {
    return property_allocation_failure("RPREXZ", lpri, IERR);
  }
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    // Preset for every card to the same limits that EXZLIM uses as the cross-flow default.
    float lo = 0.125F, hi = 0.2F;
    if (!read_property_card(
            r.ids[i], r.texts[i], [&] { FRDRE2(lo, hi); }, IERR))
      return;
    r.fhat_min[i] = lo;
    r.fhat_max[i] = hi;
  }
  unit_write(lpri, "");
  say(lpri, "Property   Property    Minimum     Maximum ");
  say(lpri, "  no.      id. text    value of    value of");
  say(lpri, "                       f_hat       f_hat   ");
  say(lpri, std::string(43, '-'));
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    // The negated comparison rejects equal limits, such as 0.2 and 0.2, and also NaN. A row lowers
    // IERR by one however many of its conditions fail.
    const bool bad = r.ids[i] < 1 || r.fhat_min[i] < 0.0F || r.fhat_max[i] < 0.0F ||
                     !(r.fhat_min[i] < r.fhat_max[i]);
    if (bad) --IERR;
    put(lpri, Line()
                  .X(5)
                  .I(r.ids[i], 8)
                  .X(3)
                  .A(r.texts[i])
                  .F(r.fhat_min[i], 11, 4)
                  .F(r.fhat_max[i], 12, 4)
                  .X(2)
                  .A(remark(bad ? kErrorInput : "")));
  }
  check_duplicates(r.ids, count, "excitation zone properties.", lpri, IERR);
  // The data are stored even when rows were marked or numbers repeated; the negative IERR is what
  // tells the caller. Only the early returns above leave the old group in place.
  g.count = count;
  g.texts = std::move(r.texts);
  g.ids = std::move(r.ids);
  g.fhat_min = std::move(r.fhat_min);
  g.fhat_max = std::move(r.fhat_max);
  end_group(g);
}

// Each property is one card with number, text and point count, followed by one card per point with
// f_hat and added mass. Reading ends at the first bad point count or negative f_hat, and the
// curves read so far are then discarded. Numbering errors are only counted, so that the whole
// listing still appears.
void RPRAMC(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivAddedMassCurves& g = table.added_mass;
  begin_group(g, kVivAddedMass, warnings, lpri, IERR);
  int count = g.count;
  if (!read_property_count("RPRAMC", "Illegal number of added mass curves : ", count, lpri, IERR)) {
    return;
  }
  VivAddedMassCurves r;
  if (!allocated({{"Number of added mass curves", count}}, lpri, [&] {
        const std::size_t n = size_of_count(count);
        r.texts.assign(n, std::string());
        r.ids.assign(n, 0);
        r.points.assign(n, 0);
        r.curves.assign(n, VivCurve{});
      })) {
    return property_allocation_failure("RPRAMC", lpri, IERR);
  }
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    int npts = 0;
    if (!read_property_card(
            r.ids[i], r.texts[i], [&] { FRDIN1(npts); }, IERR))
      return;
    // A curve needs at least two points. The test also keeps zero and negative counts from being
    // used as an array size.
    if (npts < 2) {
      report("RPRAMC", 7500, lpri, IERR, -5);
      put(lpri, Line().X(5).A("Illegal number of points in added mass curves : ").I(npts, 8));
      NXTCRD();
      return;
    }
    r.points[i] = npts;
    VivCurve& c = r.curves[i];
    if (!allocated({{"NPTS", npts}}, lpri, [&] {
          c.x.assign(size_of_count(npts), 0.0F);
          c.y.assign(size_of_count(npts), 0.0F);
        })) {
      return property_allocation_failure("RPRAMC", lpri, IERR);
    }
    for (std::size_t k = 0; k < c.x.size(); ++k) {
      float fhat = 0.0F, ca = 0.0F;
      NXTCRD();
      FRDRE2(fhat, ca);
      if (card_failed(IERR)) return;
      // Only f_hat is restricted; the added mass coefficient may be negative.
      if (fhat < 0.0F) {
        return property_value_failure("RPRAMC", 7600, -6, "Illegal value for f_hat : ", fhat, 4,
                                      lpri, IERR);
      }
      c.x[k] = fhat;
      c.y[k] = ca;
    }
  }
  // The listing comes before the order check, so the user can see the curve that the message
  // refers to.
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    unit_write(lpri, "");
    put(lpri, Line().X(5).A("Added mass curve no. ... :").I(static_cast<int>(i) + 1, 8));
    value_line(lpri, "Property no. ........... :", Line().I(r.ids[i], 8),
               id_remark(r.ids[i], IERR));
    put(lpri, Line().X(5).A("Identification text. ... : ").A(r.texts[i]));
    say(lpri, std::string(24, '-'));
    say(lpri, "Non. dim.    Added mass");
    say(lpri, "frequency    coefficent");
    say(lpri, "  (-)           (-)    ");
    say(lpri, std::string(24, '-'));
    curve_points(lpri, r.curves[i], 9, 4, 14, 4, false);
  }
  check_duplicates(r.ids, count, "added mass properties.", lpri, IERR);
  // A decreasing frequency ends the group without storing anything, unlike a numbering error,
  // which lets the data through with a negative IERR.
  for (std::size_t i = 0; i < r.curves.size(); ++i) {
    if (const int k = first_decrease(r.curves[i].x); k > 0) {
      return order_failure("RPRAMC", "Frequency no. ", k, " in added mass curve no. ",
                           static_cast<int>(i) + 1, lpri, IERR);
    }
  }
  g.count = count;
  g.texts = std::move(r.texts);
  g.ids = std::move(r.ids);
  g.points = std::move(r.points);
  g.curves = std::move(r.curves);
  end_group(g);
}

void RPRDPF(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivDampingFactors& g = table.damping;
  begin_group(g, kVivDamping, warnings, lpri, IERR);
  int nven = static_cast<int>(std::count(g.kinds.begin(), g.kinds.end(), "VEN"));
  int nlft = 0;
  NXTCRD();
  FRDIN2(nven, nlft);
  if (card_failed(IERR)) return;
  // Added in 64 bits because two large int counts could overflow: 2000000000 twice gives
  // 4000000000.
  const long long sum = static_cast<long long>(nven) + nlft;
  // Testing the sum alone would let 3 and -1 through as 2, and the split by nven below would then
  // not match the cards.
  if (sum < 1 || nven < 0 || nlft < 0) {
    // A negative count cannot be read either, whatever the sum.
    report("RPRDPF", 7300, lpri, IERR, -3);
    put(lpri, Line().X(5).A("Illegal number of properties : ").I(sum, 8));
    NXTCRD();
    return;
  }
  VivDampingFactors r;
  if (!allocated({{"Number of properties", sum}}, lpri, [&] {
        const std::size_t n = size_of_count(sum);
        r.texts.assign(n, std::string());
        r.kinds.assign(n, std::string());
        r.ids.assign(n, 0);
        r.still_water.assign(n, 0.0F);
        r.low_velocity.assign(n, 0.0F);
        r.high_velocity.assign(n, 0.0F);
      })) {
    return property_allocation_failure("RPRDPF", lpri, IERR);
  }
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    float still = 1.0F, low = 1.0F, high = 1.0F;
    if (!read_property_card(
            r.ids[i], r.texts[i], [&] { FRDRE3(still, low, high); }, IERR)) {
      return;
    }
    // The kind follows from the position and not from the card: with nven 2 and nlft 1, entries 0
    // and 1 are VEN and entry 2 is LFT. CHKPRP relies on the LFT mark to demand a lift curve.
    r.kinds[i] = static_cast<long long>(i) < nven ? "VEN" : "LFT";
    r.still_water[i] = still;
    r.low_velocity[i] = low;
    r.high_velocity[i] = high;
  }
  // Printing a row also counts an illegal number through id_remark, so each entry must be printed
  // once only. The two loops below ensure this by splitting the entries at nven.
  const auto row = [&](std::size_t i, bool venugopal) {
    Line l;
    l.X(5).I(r.ids[i], 8).X(3).A(r.texts[i]).F(r.still_water[i], 14, 4);
    // For LFT entries the two velocity factors are read and stored but not listed.
    if (venugopal) l.F(r.low_velocity[i], 16, 4).F(r.high_velocity[i], 16, 4);
    put(lpri, l.X(2).A(remark(id_remark(r.ids[i], IERR))));
  };
  if (nven > 0) {
    unit_write(lpri, "");
    say(lpri, "Venugopal Damping");
    say(lpri, "Property   Property    Factor for      Factor for      Factor for");
    say(lpri, "  no.      id. text    still water     low velocity    high velocity");
    say(lpri, "                       damping         damping         damping");
    say(lpri, std::string(69, '-'));
    for (std::size_t i = 0; i < static_cast<std::size_t>(nven); ++i) row(i, true);
  }
  if (nlft > 0) {
    unit_write(lpri, "");
    say(lpri, "Damping from lift curves");
    say(lpri, "Property   Property    Factor for     ");
    say(lpri, "  no.      id. text    still water    ");
    say(lpri, "                       damping        ");
    say(lpri, std::string(38, '-'));
    for (std::size_t i = static_cast<std::size_t>(nven); i < r.ids.size(); ++i) row(i, false);
  }
  // Both kinds share one numbering, so a VEN and an LFT property with the same number count as
  // duplicates.
  check_duplicates(r.ids, static_cast<int>(sum), "damping factor properties.", lpri, IERR);
  g.count = static_cast<int>(sum);
  g.texts = std::move(r.texts);
  g.kinds = std::move(r.kinds);
  g.ids = std::move(r.ids);
  g.still_water = std::move(r.still_water);
  g.low_velocity = std::move(r.low_velocity);
  g.high_velocity = std::move(r.high_velocity);
  end_group(g);
}

// The sign of the point count selects the form of a property: negative for the default curve, zero
// for a constant Strouhal number, positive for a user curve with one card per point. As in the
// other readers, the group is replaced only after all cards have been read and the order of the
// points has been accepted.
void RPRSTR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivStrouhalCurves& g = table.strouhal;
  begin_group(g, kVivStrouhal, warnings, lpri, IERR);
  int count = g.count;
  if (!read_property_count("RPRSTR", "Illegal number of Strouhal number specifications : ", count,
                           lpri, IERR)) {
    return;
  }
  VivStrouhalCurves r;
  if (!allocated({{"Number of Strouhal number specifications", count}}, lpri, [&] {
        const std::size_t n = size_of_count(count);
        r.texts.assign(n, std::string());
        r.ids.assign(n, 0);
        r.points.assign(n, 0);
        r.constant.assign(n, 0.0F);
        r.curves.assign(n, VivCurve{});
      })) {
    return property_allocation_failure("RPRSTR", lpri, IERR);
  }
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    int npts = 0;
    float st = 0.19F;
    const auto rest = [&] {
      FRDIN1(npts);
      // The constant is read only while the status is good, so that a failure on the point count
      // is still there for read_property_card to find.
      if (FRDSTA() >= 0) FRDRE1(st);
    };
    if (!read_property_card(r.ids[i], r.texts[i], rest, IERR)) return;
    r.points[i] = npts;
    r.constant[i] = st;
    // Without a user curve no point cards follow, so reading on would consume the next property's
    // card. The curve stays empty, which first_decrease accepts.
    if (npts <= 0) continue;
    VivCurve& c = r.curves[i];
    if (!allocated({{"NPTS", npts}}, lpri, [&] {
          c.x.assign(size_of_count(npts), 0.0F);
          c.y.assign(size_of_count(npts), 0.0F);
        })) {
      return property_allocation_failure("RPRSTR", lpri, IERR);
    }
    for (std::size_t k = 0; k < c.x.size(); ++k) {
      float re = 0.0F, s = 0.0F;
      NXTCRD();
      FRDRE2(re, s);
      if (card_failed(IERR)) return;
      // Zero is allowed. A negative Reynolds number ends the group with -6 and drops the
      // properties already read.
      if (re < 0.0F) {
        return property_value_failure("RPRSTR", 7600, -6,
                                      "Illegal value for a Reynolds number : ", re, 2, lpri, IERR);
      }
      c.x[k] = re;
      c.y[k] = s;
    }
  }
  for (std::size_t i = 0; i < r.ids.size(); ++i) {
    const int npts = r.points[i];
    unit_write(lpri, "");
    put(lpri,
        Line().X(5).A("Strouhal number specification no. ... :").I(static_cast<int>(i) + 1, 8));
    value_line(lpri, "Property no. ........................ :", Line().I(r.ids[i], 8),
               id_remark(r.ids[i], IERR));
    put(lpri, Line().X(5).A("Identification text.................. : ").A(r.texts[i]));
    value_line(lpri, "Number of points in curve............ :", Line().I(npts, 8),
               npts < 0    ? "Default curve."
               : npts == 0 ? "Constant St."
                           : "User def. curve.");
    // The constant is kept and printed for every form, but is marked as dummy input when a curve
    // takes its place.
    value_line(lpri, "Strouhal number ..................... :", Line().F(r.constant[i], 8, 3),
               npts != 0 ? "Dummy input" : "");
    if (npts != 0) {
      unit_write(lpri, "");
      say(lpri, "       Reynolds            Strouhal    ");
      say(lpri, "        number              number     ");
      say(lpri, std::string(38, '-'));
      if (npts < 0) {
        // The default curve is copied only for printing. The stored entry keeps an empty curve, so
        // its negative point count is the sole sign that the default applies.
        VivCurve d;
        for (const StrouhalPoint& p : DEFAULT_STROUHAL_CURVE) {
          d.x.push_back(p.reynolds);
          d.y.push_back(p.strouhal);
        }
        curve_points(lpri, d, 15, 4, 18, 3, true);
      } else {
        curve_points(lpri, r.curves[i], 15, 4, 18, 3, true);
      }
    }
    say(lpri, std::string(38, '-'));
  }
  check_duplicates(r.ids, count, "Strouhal number properties.", lpri, IERR);
  // Curves of the default and constant forms are empty and pass; only user curves can fail here.
  for (std::size_t i = 0; i < r.curves.size(); ++i) {
    if (const int k = first_decrease(r.curves[i].x); k > 0) {
      return order_failure("RPRSTR", "Reynolds number no. ", k, " in Strouhal specification no. ",
                           static_cast<int>(i) + 1, lpri, IERR);
    }
  }
  g.count = count;
  g.texts = std::move(r.texts);
  g.ids = std::move(r.ids);
  g.points = std::move(r.points);
  g.constant = std::move(r.constant);
  g.curves = std::move(r.curves);
  end_group(g);
}

}  // namespace tendra
