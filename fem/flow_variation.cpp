/*
 * Turns specified changes of temperature, or of pressure and flow in the main riser lines, into
 * records with a start and an end value, and interpolates those records into the model tables.
 * INITAP checks the specifications, builds the records and links repeated ones; UPTAPV relies on
 * that record layout, and PRITAP prints the resulting values. With KIND 2 the records carry time
 * intervals and the fraction follows from T; otherwise the caller supplies the fraction. Errors
 * leave through fail, which sets a negative IERR.
 */
#include "fem/flow_variation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr int kTemperatureRecord = 5;

// Control words of the record counts and the line count (numbered from 1).
constexpr int kCwTemperatures = 84, kCwFlows = 87, kCwLines = 15;

void text(int unit, std::string_view s) { unit_write(unit, s); }
void ival(int unit, std::string_view label, int v) {
  unit_write(unit, Line().A(label).I(v, 8).str());
}
void rval(int unit, std::string_view label, double v) {
  unit_write(unit, Line().A(label).G(v, 14, 6).str());
}

// The callers return right after this. IERR is set first because ERRRTN is handed the same
// variable.
void fail(std::string_view name, int label, int status, int unit, int& IERR) {
  IERR = status;
  ERRRTN(name, label, unit, IERR);
}

// Index of MRL number `mrl` in the MRL table (0 when missing).
int find_mrl(int mrl, std::span<const std::int32_t> IMRL, int NMRL) {
  for (int i = 1; i <= NMRL; ++i) {
    // Each table row has 4 words with the number in the first. The result counts from 1, which
    // leaves 0 free to mean missing; subtract 1 before indexing a row of RMRL.
    if (IMRL[4 * static_cast<std::size_t>(i - 1)] == mrl) return i;
  }
  return 0;
}

void missing_mrl(int mrl, std::span<const std::int32_t> IMRL, int NMRL, int unit) {
  text(unit, "*** Flow specification error ***");
  ival(unit, "    Specified Main Riser Line no", mrl);
  text(unit, "    is not found. Legal MRLs are:");
  for (int i = 1; i <= NMRL; ++i) {
    unit_write(unit, Line().X(4).I(IMRL[4 * static_cast<std::size_t>(i - 1)], 8).str());
  }
}

// Echo of a temperature entry for the illegal-element message.
void echo_temperature(bool dynamic, int k, const std::int32_t* is, const float* rs, int unit) {
  ival(unit, "Temperature specification number . .  :", k);
  ival(unit, "Line no. for temperature variation .  :", is[0]);
  ival(unit, "Local segment no. for temp. variation :", is[1]);
  ival(unit, "Local element no. for temp. variation :", is[2]);
  if (dynamic) {
    rval(unit, "Start temperature variation at (T) .  :", rs[0]);
    rval(unit, "End temperature variation at (T) . .  :", rs[1]);
  }
  rval(unit, "Temperature at end of variation  . .  :", rs[2]);
}

// Expands the specifications into one record per element: 1 the element, 2 and 3 the start and end
// temperature and, for KIND 2, 4 and 5 the times. The first pass resolves each entry to a range of
// global elements and writes its records; the second links records of the same element. NDTEMP
// must be at least 3, or 5 for KIND 2. NREC and the control word are set only when both passes
// succeed, though RATEMP may be partly filled on failure.
void initap_temperature(int KIND, std::span<const std::int32_t> ISPEC,
                        std::span<const float> RSPEC, int nspec, std::span<std::int32_t> ICTRL,
                        std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
                        int NIDATS, std::span<const std::int32_t> IASNC,
                        std::span<const std::int32_t> L, std::span<const std::int32_t> P,
                        std::span<const float> RASEDA, int NRDATS, std::span<const double> ELDATA,
                        int NREDAT, std::span<float> RATEMP, int NDTEMP, int NETEMP, int& NREC,
                        int unit, int& IERR) {
  const bool dynamic = KIND == 2;
  const auto eldata = [&](int e, int w) {
    return ELDATA[static_cast<std::size_t>(NREDAT) * (e - 1) + (w - 1)];
  };
  const auto rec = [&](int r, int v) -> float& {
    return RATEMP[static_cast<std::size_t>(NDTEMP) * (r - 1) + (v - 1)];
  };
  if (nspec <= 0) {
    text(unit, "*** No temperatute loading data found! ***");
    return fail("INITAP", 7010, -1, unit, IERR);
  }
  const int nlin = ICTRL[kCwLines - 1];
  int n = 0, prev_last = 0;
  for (int k = 1; k <= nspec; ++k) {
    const std::int32_t* is = &ISPEC[kTemperatureSpecWords * static_cast<std::size_t>(k - 1)];
    const float* rs = &RSPEC[kTemperatureSpecValues * static_cast<std::size_t>(k - 1)];
    const int line = is[0], seg = is[1], el = is[2];
    // Equal times are refused too, since UPTAPV divides by TEND - TBEG.
    if (dynamic && rs[1] <= rs[0]) {
      text(unit, "*** Temperature specification error ***");
      text(unit, "    TEND <= TBEG");
      ival(unit, "    ILIN   =", line);
      ival(unit, "    ISEG   =", seg);
      ival(unit, "    IEL    =", el);
      rval(unit, "    TBEG   =", rs[0]);
      rval(unit, "    TEND   =", rs[1]);
      return fail("INITAP", 7060, -6, unit, IERR);
    }
    if (line < 1 || line > nlin) {
      text(unit, "*** Illegal line specification! ***");
      ival(unit, "Line no. for temperature variation .  :", line);
      ival(unit, "Legal line numbers are between 1 and", nlin);
      return fail("INITAP", 7025, -2, unit, IERR);
    }
    const auto illegal = [&]() {
      text(unit, "*** Illegal element specification! ***");
      echo_temperature(dynamic, k, is, rs, unit);
      // An interpolated entry depends on the one before it, so both are echoed.
      if (el < 0 && k > 1) {
        echo_temperature(dynamic, k - 1, is - kTemperatureSpecWords, rs - kTemperatureSpecValues,
                         unit);
      }
      fail("INITAP", 7020, -2, unit, IERR);
    };
    int first = 0, last = 0;
    double S = 0.0, tprev = 0.0;
    // Segment 0 takes the whole line and element 0 the whole segment. A positive element number
    // takes that element alone; a negative one interpolates from the previous entry's last element
    // up to element -el.
    if (seg == 0) {
      first = LINFEM[2 * static_cast<std::size_t>(line - 1)];
      last = LINFEM[2 * static_cast<std::size_t>(line - 1) + 1];
    } else if (el == 0) {
      first = IELFEM(line, seg, 1, ICTRL, LINFEM, IASEDA, IASNC, L, P, 0, unit);
      if (first <= 0) return illegal();
      // A negative IASNC marks a connector, which gives no segment record to look up. The next
      // element's record is used instead, and its word 3 holds the segment's last element.
      if (IASNC[first - 1] < 0) ++first;
      last = IASEDA[static_cast<std::size_t>(IASNC[first - 1] - 1) * NIDATS + 2];
    } else if (el > 0) {
      first = last = IELFEM(line, seg, el, ICTRL, LINFEM, IASEDA, IASNC, L, P, 0, unit);
      if (first <= 0) return illegal();
      if (IASNC[first - 1] < 0) {
        text(unit, "*** Connector is specified! ***");
        return fail("INITAP", 7030, -3, unit, IERR);
      }
    } else {
      if (k == 1 || prev_last <= 0) return illegal();
      const float* rp = rs - kTemperatureSpecValues;
      // The previous entry must cover the same time interval, because its end temperature is where
      // the interpolation along the line begins.
      if (dynamic && (rp[0] != rs[0] || rp[1] != rs[1])) return illegal();
      const int ek = IELFEM(line, seg, -el, ICTRL, LINFEM, IASEDA, IASNC, L, P, 0, unit);
      // At least one element must lie between the two ends: with prev_last 10, element 11 is
      // refused and 12 is accepted.
      if (ek <= 0 || ek <= prev_last + 1) return illegal();
      // S becomes the distance between the centres of the two end elements. With prev_last 10, ek
      // 13 and lengths of 2, the sum is 8 and S is 8 - 2 = 6.
      for (int e = prev_last; e <= ek; ++e) S += eldata(e, kElementNominalLength);
      S -= 0.5 * (eldata(prev_last, kElementNominalLength) + eldata(ek, kElementNominalLength));
      if (S <= 0.0) return illegal();
      first = prev_last + 1;
      last = ek;
      tprev = rp[2];
    }
    // For an interpolated entry s is measured from the centre of the previous entry's last
    // element. Half of each length is added before the record is made and half after, so s reaches
    // the element's own centre. In the example with S = 6, elements 11, 12 and 13 get s = 2, 4 and
    // 6; from 20 to 50 degrees that gives 30, 40 and 50.
    double s = 0.5 * (el < 0 ? eldata(prev_last, kElementNominalLength) : 0.0);
    for (int e = first; e <= last; ++e) {
      const double len = eldata(e, kElementNominalLength);
      if (el < 0) s += 0.5 * len;
      // Connectors get no record, but their length still counts in s, as it does in S.
      if (IASNC[e - 1] > 0) {
        // One entry can give many records, so the room is tested before each record is written.
        if (n + 1 > NETEMP) {
          text(unit, "*** Dimension of RATEMP exceeded ***");
          unit_write(unit, Line()
                               .A("    Allocated as NDTEMP*NETEMP =")
                               .I(NDTEMP, 8)
                               .A(" * ")
                               .I(NETEMP, 8)
                               .str());
          ival(unit, "    IETEMP =", n + 1);
          ival(unit, "    ILIN   =", line);
          ival(unit, "    ISEG   =", seg);
          ival(unit, "    IEL    =", el);
          ival(unit, "    IGIEL  =", e);
          return fail("INITAP", 7050, -5, unit, IERR);
        }
        ++n;
        // The static records are shorter (NDTEMP 3): clear only the record's own values.
        for (int v = 1; v <= std::min(NDTEMP, kTemperatureRecord); ++v) rec(n, v) = 0.0f;
        // The element number is stored as a float, which is exact up to 16777216; later steps
        // compare it for equality and cast it back.
        rec(n, 1) = static_cast<float>(e);
        // A time-dependent record starts at the element's present temperature, a static one at
        // value 2 of its segment record.
        rec(n, 2) = dynamic ? static_cast<float>(eldata(e, kElementTemperature))
                            : RASEDA[static_cast<std::size_t>(IASNC[e - 1] - 1) * NRDATS + 1];
        rec(n, 3) = el < 0 ? static_cast<float>(tprev + (rs[2] - tprev) * s / S) : rs[2];
        if (dynamic) rec(n, 4) = rs[0], rec(n, 5) = rs[1];
      }
      if (el < 0) s += 0.5 * len;
    }
    prev_last = last;
  }

  // Each record looks back for the nearest earlier one of the same element. The nearest is enough,
  // because it was itself checked against its own predecessor, so the intervals of an element
  // follow one another in record order. An interval may begin exactly where the earlier one ends.
  for (int j = 2; j <= n; ++j) {
    for (int i = j - 1; i >= 1; --i) {
      if (rec(i, 1) != rec(j, 1)) continue;
      if (!dynamic) {
        text(unit, "*** Temperature specification error ***");
        text(unit, "    Multiple spec. for the same element");
        text(unit, "    (static analysis)");
        unit_write(unit, Line().A("    IETEMP/JETEMP =").I(i, 8).I(j, 8).str());
        ival(unit, "    IGIEL  =", static_cast<int>(rec(j, 1)));
        unit_write(unit, Line().A("    TEMP   =").G(rec(i, 3), 14, 6).G(rec(j, 3), 14, 6).str());
        return fail("INITAP", 7070, -7, unit, IERR);
      }
      if (rec(j, 4) < rec(i, 5)) {
        text(unit, "*** Temperature specification error ***");
        text(unit, "    Overlapping or non-consecutive spec. for the");
        text(unit, "    same element (time domain analysis)");
        unit_write(unit, Line().A("    IETEMP/JETEMP =").I(i, 8).I(j, 8).str());
        ival(unit, "    IGIEL  =", static_cast<int>(rec(j, 1)));
        unit_write(unit, Line().A("    TBEG   =").G(rec(i, 4), 14, 6).G(rec(j, 4), 14, 6).str());
        unit_write(unit, Line().A("    TEND   =").G(rec(i, 5), 14, 6).G(rec(j, 5), 14, 6).str());
        unit_write(unit, Line().A("    TEMP   =").G(rec(i, 3), 14, 6).G(rec(j, 3), 14, 6).str());
        return fail("INITAP", 7080, -8, unit, IERR);
      }
      // If the earlier record ends at 60, this one starts at 60 instead of at the temperature the
      // element has now, so the linked history has no jump.
      rec(j, 2) = rec(i, 3);
      break;
    }
  }

  text(unit, "Specified temperature variation");
  text(unit, "-------------------------------");
  text(unit, std::string("Element          Start         End") +
                 (dynamic ? "       Start         End" : ""));
  text(unit, std::string("     no           temp        temp") +
                 (dynamic ? "        time        time" : ""));
  for (int r = 1; r <= n; ++r) {
    Line ln;
    ln.I(static_cast<int>(rec(r, 1)), 7).F(rec(r, 2), 12, 3).F(rec(r, 3), 12, 3);
    if (dynamic) ln.F(rec(r, 4), 12, 3).F(rec(r, 5), 12, 3);
    unit_write(unit, ln.str());
  }
  NREC = n;
  ICTRL[kCwTemperatures - 1] = n;
}

// Makes one record per specification: 1 the line number, then start and end pairs of pressure (2,
// 3), pressure drop (4, 5) and flow velocity (6, 7), and for KIND 2 the times (8, 9). The room can
// therefore be tested once, before anything is written. NDFLOW must be at least 7, or 9 for KIND
// 2. Zero specifications are accepted and give NREC 0, unlike for temperatures.
void initap_flow(int KIND, std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
                 int nspec, std::span<std::int32_t> ICTRL, std::span<const std::int32_t> IMRL,
                 std::span<const float> RMRL, int NMRL, std::span<float> RAFLOW, int NDFLOW,
                 int NMFLOW, int& NREC, int unit, int& IERR) {
  const bool dynamic = KIND == 2;
  const auto rec = [&](int r, int v) -> float& {
    return RAFLOW[static_cast<std::size_t>(NDFLOW) * (r - 1) + (v - 1)];
  };
  if (nspec > NMFLOW) {
    ival(unit, "    Too many flow specifications specified  ", nspec);
    ival(unit, "    Maximum number of flow specifications is", NMFLOW);
    return fail("INITAP", 7090, -9, unit, IERR);
  }
  for (int k = 1; k <= nspec; ++k) {
    const int mrl = ISPEC[static_cast<std::size_t>(k - 1) * kFlowSpecWords];
    const float* rs = &RSPEC[kFlowSpecValues * static_cast<std::size_t>(k - 1)];
    const int m = find_mrl(mrl, IMRL, NMRL);
    if (m == 0) {
      missing_mrl(mrl, IMRL, NMRL, unit);
      return fail("INITAP", 7130, -13, unit, IERR);
    }
    if (dynamic && rs[1] <= rs[0]) {
      text(unit, "*** Flow specification error ***");
      text(unit, "    TEND <= TBEG");
      ival(unit, "    IMRL   =", mrl);
      rval(unit, "    TBEG   =", rs[0]);
      rval(unit, "    TEND   =", rs[1]);
      return fail("INITAP", 7100, -10, unit, IERR);
    }
    const float* cur = &RMRL[4 * static_cast<std::size_t>(m - 1)];
    for (int v = 1; v <= NDFLOW; ++v) rec(k, v) = 0.0f;
    rec(k, 1) = static_cast<float>(mrl);
    rec(k, 2) = cur[1], rec(k, 3) = rs[2];
    rec(k, 4) = cur[2], rec(k, 5) = rs[3];
    rec(k, 6) = cur[3], rec(k, 7) = dynamic ? 0.0f : rs[4];
    if (dynamic) rec(k, 8) = rs[0], rec(k, 9) = rs[1];
  }
  // The linking works as for temperatures, with the line number as the key: a static analysis
  // allows one record per line, a time-dependent one needs the intervals in order.
  for (int j = 2; j <= nspec; ++j) {
    for (int i = j - 1; i >= 1; --i) {
      if (rec(i, 1) != rec(j, 1)) continue;
      const auto pair = [&](std::string_view label, int v) {
        unit_write(unit, Line().A(label).G(rec(i, v), 14, 6).G(rec(j, v), 14, 6).str());
      };
      if (!dynamic) {
        text(unit, "*** Flow specification error ***");
        text(unit, "    Multiple spec. for the same element");
        text(unit, "    (static analysis)");
        unit_write(unit, Line().A("    ILSPEC/JLSPEC =").I(i, 8).I(j, 8).str());
        unit_write(unit, Line()
                             .A("    IMRLL/IMRL    =")
                             .I(static_cast<int>(rec(i, 1)), 8)
                             .I(static_cast<int>(rec(j, 1)), 8)
                             .str());
        pair("    PRESSI =", 3);
        pair("    DPRESS =", 5);
        pair("    VVELII/VVELI =", 7);
        return fail("INITAP", 7110, -11, unit, IERR);
      }
      if (rec(j, 8) < rec(i, 9)) {
        text(unit, "*** Flow specification error ***");
        text(unit, "    Overlapping or non-consecutive spec. for the");
        text(unit, "    same element (time domain analysis)");
        unit_write(unit, Line().A("    ILSPEC/JLSPEC =").I(i, 8).I(j, 8).str());
        pair("    PRESSI =", 3);
        pair("    DPRESS =", 5);
        pair("    VVELII =", 7);
        pair("    TBEG   =", 8);
        pair("    TEND   =", 9);
        return fail("INITAP", 7120, -12, unit, IERR);
      }
      rec(j, 2) = rec(i, 3), rec(j, 4) = rec(i, 5), rec(j, 6) = rec(i, 7);
      break;
    }
  }
  text(unit, "Specified flow variation");
  text(unit, std::string("    MRL          Start       Start") +
                 (dynamic ? "       Start       Start" : "       Start"));
  text(unit, std::string("     no           /End        /End") +
                 (dynamic ? "        /End        /End" : "        /End"));
  text(unit, std::string("              pressure    pr. drop") +
                 (dynamic ? "   flow vel.        time" : "   flow vel."));
  for (int r = 1; r <= nspec; ++r) {
    // Each record takes two printed lines: the start values from places 2, 4, 6 and, for KIND 2,
    // 8, then the end values one place further on.
    for (int end = 0; end < 2; ++end) {
      Line ln;
      if (end == 0) {
        ln.I(static_cast<int>(rec(r, 1)), 7);
      } else {
        ln.X(7);
      }
      ln.G(rec(r, 2 + end), 12, 4).G(rec(r, 4 + end), 12, 4).G(rec(r, 6 + end), 12, 4);
      if (dynamic) ln.G(rec(r, 8 + end), 12, 4);
      unit_write(unit, ln.str());
    }
  }
  NREC = nspec;
  ICTRL[kCwFlows - 1] = nspec;
}

}  // namespace

// Chooses the branch by the kind in ISECT[0] and takes the number of entries from ISECT[1]. A kind
// that is neither flow nor temperature goes on with a count of 0 and so ends in the no-data error,
// IERR -1. NREC stays 0 on failure.
void INITAP(int KIND, std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
            std::span<const std::int32_t> ISECT, std::span<std::int32_t> ICTRL,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
            int NIDATS, std::span<const std::int32_t> IASNC, std::span<const std::int32_t> L,
            std::span<const std::int32_t> P, std::span<const float> RASEDA, int NRDATS,
            std::span<const double> ELDATA, int NREDAT, std::span<const std::int32_t> IMRL,
            std::span<const float> RMRL, int NMRL, std::span<float> RATEMP, int NDTEMP,
            int NETEMP, std::span<float> RAFLOW, int NDFLOW, int NMFLOW, int& NREC, int unit,
            int& IERR) {
  IERR = 0;
  NREC = 0;
  if (ISECT[0] == kFlowInput) {
    initap_flow(KIND, ISPEC, RSPEC, ISECT[1], ICTRL, IMRL, RMRL, NMRL, RAFLOW, NDFLOW, NMFLOW,
                NREC, unit, IERR);
  } else {
    initap_temperature(KIND, ISPEC, RSPEC, ISECT[0] == kTemperatureInput ? ISECT[1] : 0, ICTRL,
                       LINFEM, IASEDA, NIDATS, IASNC, L, P, RASEDA, NRDATS, ELDATA, NREDAT, RATEMP,
                       NDTEMP, NETEMP, NREC, unit, IERR);
  }
}

// Interpolates from the start value held in the record, not from the value now in ELDATA or RMRL,
// so a repeated call with the same T gives the same result and does not add up. A line number
// missing from IMRL stops the call with the temperatures and the earlier flow records already
// applied.
void UPTAPV(int KIND, std::span<const float> RATEMP, int NDTEMP, int NTEMP,
            std::span<const float> RAFLOW, int NDFLOW, int NFLOW,
            std::span<const std::int32_t> IMRL, std::span<float> RMRL, int NMRL, int ITEMP,
            double FTEMP, int IFLOW, double FFLOW, double T, std::span<double> ELDATA, int NREDAT,
            int unit, int& IERR) {
  IERR = 0;
  const bool dynamic = KIND == 2;
  // Fraction of a record at T, or a negative value outside its interval.
  const auto fraction = [&](double tbeg, double tend, double fstatic) {
    if (!dynamic) return fstatic;
    // Both ends belong to the interval. Where two linked records meet, both apply and the later
    // one is written last, but its start value equals the other's end value. Outside the interval
    // the record is skipped and the table keeps its value.
    if (T < tbeg || T > tend) return -1.0;
    return (T - tbeg) / (tend - tbeg);
  };
  if (ITEMP != 0) {
    for (int r = 0; r < NTEMP; ++r) {
      const float* rec = &RATEMP[static_cast<std::size_t>(NDTEMP) * r];
      const double f = fraction(rec[3], rec[4], FTEMP);
      if (f < 0.0) continue;
      const int e = static_cast<int>(rec[0]);
      // For times 10 to 30 and temperatures 20 to 60, T = 15 gives f = 0.25 and 20 + 40 * 0.25 =
      // 30.
      ELDATA[static_cast<std::size_t>(NREDAT) * (e - 1) + (kElementTemperature - 1)] =
          rec[1] + (static_cast<double>(rec[2]) - rec[1]) * f;
    }
  }
  if (IFLOW != 0) {
    for (int r = 0; r < NFLOW; ++r) {
      const float* rec = &RAFLOW[static_cast<std::size_t>(NDFLOW) * r];
      const int mrl = static_cast<int>(rec[0]);
      const int m = find_mrl(mrl, IMRL, NMRL);
      if (m == 0) {
        missing_mrl(mrl, IMRL, NMRL, unit);
        return fail("UPTAPV", 7010, -1, unit, IERR);
      }
      const double f = fraction(dynamic ? rec[7] : 0.0, dynamic ? rec[8] : 0.0, FFLOW);
      if (f < 0.0) continue;
      float* cur = &RMRL[4 * static_cast<std::size_t>(m - 1)];
      cur[1] = static_cast<float>(rec[1] + (static_cast<double>(rec[2]) - rec[1]) * f);
      cur[2] = static_cast<float>(rec[3] + (static_cast<double>(rec[4]) - rec[3]) * f);
    }
  }
}

// UPTAPV does not write ELRES, so the pressures printed here are the ones the caller has already
// stored; they must be brought up to date before this call to show the new flow values.
void PRITAP(int ITEMP, int IFLOW, int NEL, std::span<const double> ELDATA, int NREDAT,
            std::span<const double> ELRES, int NRES, int unit) {
  if (ITEMP != 0) {
    text(unit, "Resulting temperature values");
    text(unit, "----------------------------");
    text(unit, "Element      Resulting");
    text(unit, "     no           temp");
    for (int e = 1; e <= NEL; ++e) {
      unit_write(unit, Line()
                           .I(e, 7)
                           .F(ELDATA[static_cast<std::size_t>(NREDAT) * (e - 1) +
                                     (kElementTemperature - 1)],
                              15, 3)
                           .str());
    }
  }
  if (IFLOW != 0) {
    text(unit, "Resulting external and internal pressure values");
    text(unit, "-----------------------------------------------");
    text(unit, "Element        External pressure       Internal pressure");
    text(unit, "     no        End1        End2        End1        End2");
    for (int e = 1; e <= NEL; ++e) {
      Line ln;
      ln.I(e, 7);
      // Values 17 and 18 are the external pressures at ends 1 and 2, 19 and 20 the internal ones,
      // so NRES must be at least 20.
      for (int v = 17; v <= 20; ++v) {
        ln.G(ELRES[static_cast<std::size_t>(NRES) * (e - 1) + (v - 1)], 12, 4);
      }
      unit_write(unit, ln.str());
    }
  }
}

}  // namespace tendra
