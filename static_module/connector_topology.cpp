/*
 * Gives the connectors of a riser model the elements they join and, for ball joints, a stiffness
 * taken from the adjoining segment. For a main riser with branches, CARIDA first sorts the
 * segments into the two groups, and RICONN then walks the main list it leaves. For lines meeting
 * at super nodes, ARCONN takes the joins inside each line and then the nodes. Both walks end in
 * the same helper, which writes into the caller's arrays through ConnectorSegments.
 */
#include "static_module/connector_topology.h"

#include <algorithm>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/element_helpers.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

constexpr int kBallJoint = 4;

// Reads word k counted from 1 and gives 0 outside the array. That zero then works as "none": a
// connector number read as 0 makes connect return at once.
int at(std::span<const std::int32_t> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }
void text(int unit, std::string_view s) { put(unit, Line().X(7).A(s)); }
void value(int unit, std::string_view s, int v) { put(unit, Line().X(7).A(s).I(v, 5)); }

// Segment records lie one after another, NWSEG words each: with NWSEG = 20, word 2 of segment 3 is
// word 42. The words used here include 1 (2 means bending stiffness), 2 and 3 (first and last
// element), and 11 and 12 (connectors at the two ends).
int seg_word(const ConnectorSegments& seg, int s, int word) {
  return at(seg.IASEDA, static_cast<long>(s - 1) * seg.NWSEG + word);
}

// The connector at end `end` (1 or 2) of segment s: stiffness for a ball
// joint from segment s, and the IBCOEL pair (before, after).
void connect(const ConnectorSegments& seg, int s, int end, int before, int after, int unit) {
  const int comp = seg_word(seg, s, end == 1 ? 11 : 12);
  if (comp <= 0) return;
  const int type = at(seg.INOCOM, 3L * (comp - 1) + 1);
  int number = at(seg.INOCOM, 3L * (comp - 1) + 3);
  if (type == kBallJoint) {
    const int first = seg_word(seg, s, 2);
    const int last = seg_word(seg, s, 3);
    const int start = at(seg.IPSTFD, s);
    double S = 0.0;
    int ierr = 0;
    if (start >= 1 && static_cast<std::size_t>(start) <= seg.stiffness.size()) {
      FSTPOS(seg_word(seg, s, 4), seg.stiffness.subspan(static_cast<std::size_t>(start - 1)), S,
             unit, ierr);
    }
    const std::size_t rs = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(seg.NWRSEG);
    const double length = rs < seg.RASEDA.size() ? seg.RASEDA[rs] : 0.0;
    // The segment length is shared evenly over its elements. A length of 50 on elements 11 to 20
    // gives L = 5; S = 1000 then gives K = 200, stored as 200, 20 and 2 in the last three of the
    // connector's 21 reals.
    const double L = length / (last - first + 1);
    const double K = L != 0.0 ? S / L : 0.0;
    const std::size_t r = static_cast<std::size_t>(comp - 1) * 21;
    if (r + 21 <= seg.RNOCOM.size()) {
      seg.RNOCOM[r + 18] = static_cast<float>(K);
      seg.RNOCOM[r + 19] = static_cast<float>(0.1 * K);
      seg.RNOCOM[r + 20] = static_cast<float>(0.01 * K);
    }
  } else {
    // Ball joints have the first NCONB pairs of IBCOEL and the other connectors follow: with NCONB
    // = 4, number 2 becomes 6 and fills words 11 and 12.
    number += seg.NCONB;
  }
  const std::size_t p = static_cast<std::size_t>(number - 1) * 2;
  if (number >= 1 && p + 2 <= seg.IBCOEL.size()) {
    seg.IBCOEL[p] = before;
    seg.IBCOEL[p + 1] = after;
  }
}

void no_bending_message(int unit, int s, int c) {
  unit_write(unit, "");
  text(unit, "ELEMENT WITH NO BENDING STIFFNESS IN MAIN RISER ");
  text(unit, "LINE CONNECTED TO CONNECTOR");
  unit_write(unit, "");
  value(unit, "GLOBAL SEGMENT NO               :", s);
  value(unit, "BALL JOINT CONNECTOR ELEMENT NO :", c);
}

}  // namespace

// Takes the lines in ascending order, because a branch is tied to the last main segment entered so
// far. A line of kind 3 with segments 5 and 6, met after main segments 1 to 4, gives the row 2, 4,
// 5, 6 in IBRADA; with no main segment before it, the second word is 0.
void CARIDA(std::span<const std::int32_t> KINDS, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINE97,
            std::span<std::int32_t> IRIGEO, std::span<std::int32_t> IBRADA,
            std::span<std::int32_t> MRLINE, int /*unit*/, int& IERR) {
  IERR = 0;
  const int first_line = at(LINE97, 1);
  const int last_line = at(LINE97, 2);
  std::size_t entries = 0;
  std::size_t branches = 0;
  for (int l = first_line; l <= last_line; ++l) {
    const int e1 = at(LINFEM, 2L * l - 1);
    const int e2 = at(LINFEM, 2L * l);
    int fs = at(IASNC, e1);
    if (fs <= 0) fs = at(IASNC, e1 + 1L);
    int ls = at(IASNC, e2);
    if (ls <= 0) ls = at(IASNC, e2 - 1L);
    const int kind = at(KINDS, l);
    if (kind == 2 || kind == 3) {
      if (4 * branches + 4 <= IBRADA.size()) {
        IBRADA[4 * branches] = kind - 1;
        IBRADA[4 * branches + 1] = entries > 0 ? MRLINE[entries - 1] : 0;
        IBRADA[4 * branches + 2] = fs;
        IBRADA[4 * branches + 3] = ls;
      }
      ++branches;
    } else if (kind == 1) {
      for (int s = fs; s <= ls && entries < MRLINE.size(); ++s) MRLINE[entries++] = s;
    }
  }
  if (IRIGEO.size() >= 3) {
    IRIGEO[0] = static_cast<std::int32_t>(entries);
    IRIGEO[1] = first_line;
    IRIGEO[2] = last_line;
  }
}

// Carries the last element, kind and end connector of the previous segment along. With elements 1
// to 10 and 11 to 30 in neighbouring segments, a connector at their common node gets the pair 10,
// 11, whether it belongs to the end of the first or the start of the second.
void RICONN(std::span<const std::int32_t> MRLINE, const ConnectorSegments& seg, int IATYPS,
            std::span<const std::int32_t> IRIGEO, std::span<const std::int32_t> /*IASNC*/,
            int unit, int& IERR) {
  IERR = 0;
  // A flex joint needs its pair as much as a ball joint does: the joint
  // update of the iterations refuses a flex joint without one.
  if (IATYPS == 5 || seg.NCONB + seg.NCONF2 <= 0) return;
  const int n = std::min<int>(at(IRIGEO, 1), static_cast<int>(MRLINE.size()));
  int prev_element = 0;
  // Starting as kind 2 lets a connector at the very start of the riser pass the bending test; its
  // element before is 0.
  int prev_kind = 2;
  int prev_c2 = 0;
  bool warned = false;
  for (int k = 1; k <= n; ++k) {
    const int s = MRLINE[static_cast<std::size_t>(k - 1)];
    int e1 = 0, e2 = 0, c1 = 0, c2 = 0, ierr = 0;
    SEGEL(seg.IASEDA, seg.NWSEG, seg.INOCOM, s, seg.NSEG, e1, e2, c1, c2, unit, ierr);
    if (ierr < 0) {
      IERR = -1;
      ERRRTN("RICONN", 7000, unit, IERR);
      return;
    }
    if (c1 > 0) {
      if (prev_kind != 2) {
        IERR = -1;
        ERRRTN("RICONN", 7020, unit, IERR);
        no_bending_message(unit, s, c1);
        return;
      }
      if (prev_c2 > 0) {
        // Two connectors at one node may leave the system singular; the
        // warning says so, and both connectors still get their data so that
        // the model stays whole.
        int warn = 1;
        ERRRTN("RICONN", 7030, unit, warn);
        warned = true;
        unit_write(unit, "");
        put(unit, Line()
                      .X(7)
                      .A("2 CONNECTORS SPECIFIED AT SAME NODE IN MAIN RISER ")
                      .X(7)
                      .A("GLOBAL SEGMENT NO               :")
                      .I(s, 5));
        value(unit, "BALL JOINT CONNECTOR ELEMENT NO :", c1);
        unit_write(unit, "");
        text(unit, "This situation may lead to a singular system ");
        text(unit, "of equations indicated by \" zero pivot element\"");
      }
      connect(seg, s, 1, prev_element, e1, unit);
    }
    if (c2 > 0) {
      const int next = k < n ? MRLINE[static_cast<std::size_t>(k)] : 0;
      if (next > 0 && seg_word(seg, next, 1) != 2) {
        IERR = -1;
        ERRRTN("RICONN", 7021, unit, IERR);
        no_bending_message(unit, s, c2);
        return;
      }
      connect(seg, s, 2, e2, next > 0 ? seg_word(seg, next, 2) : 0, unit);
    }
    prev_element = e2;
    prev_kind = seg_word(seg, s, 1);
    prev_c2 = c2;
  }
  // Set last, so that the walk runs on after a warning, and an error found later returns -1
  // instead of 1.
  if (warned) IERR = 1;
}

void ARCONN(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC, int NLINES,
            const ConnectorSegments& seg, int NSNOD, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> IARSN, int unit, int& IERR) {
  IERR = 0;
  if (seg.NCONB + seg.NCONF2 <= 0) return;
  std::fill(seg.IBCOEL.begin(), seg.IBCOEL.end(), 0);
  const auto lookup_failed = [&] {
    IERR = -1;
    ERRRTN("ARCONN", 7000, unit, IERR);
  };
  int e1 = 0, e2 = 0, c1 = 0, c2 = 0, ierr = 0;

  for (int l = 1; l <= NLINES; ++l) {
    int fs = 0, ls = 0;
    LINSEG(LINFEM, IASNC, NLINES, l, fs, ls, unit, ierr);
    if (ierr < 0) return lookup_failed();
    // Starts at the second segment, whose first end lies inside the line; the outer ends of the
    // line are left to the super node pass below.
    for (int s = fs + 1; s <= ls; ++s) {
      SEGEL(seg.IASEDA, seg.NWSEG, seg.INOCOM, s, seg.NSEG, e1, e2, c1, c2, unit, ierr);
      if (ierr < 0) return lookup_failed();
      if (c1 <= 0) continue;
      if (seg_word(seg, s - 1, 1) != 2) {
        IERR = -1;
        ERRRTN("ARCONN", 7010, unit, IERR);
        unit_write(unit, "");
        text(unit, "ELEMENT WITH NO BENDING STIFFNESS CONNECTED TO CONNECTOR");
        unit_write(unit, "");
        value(unit, "GLOBAL LINE NO                  :", l);
        value(unit, "GLOBAL SEGMENT NO               :", s);
        value(unit, "BALL JOINT CONNECTOR ELEMENT NO :", c1);
        return;
      }
      connect(seg, s, 1, seg_word(seg, s - 1, 3), e1, unit);
    }
  }

  for (int j = 1; j <= NSNOD; ++j) {
    int connectors = 0;
    int beams = 0;
    for (int l = 1; l <= NLINES; ++l) {
      int fs = 0, ls = 0;
      const bool at_start = at(LINARS, 2L * l - 1) == j;
      if (!at_start && at(LINARS, 2L * l) != j) continue;
      LINSEG(LINFEM, IASNC, NLINES, l, fs, ls, unit, ierr);
      if (ierr < 0) return lookup_failed();
      const int s = at_start ? fs : ls;
      SEGEL(seg.IASEDA, seg.NWSEG, seg.INOCOM, s, seg.NSEG, e1, e2, c1, c2, unit, ierr);
      if (ierr < 0) return lookup_failed();
      if (seg_word(seg, s, 1) == 2) ++beams;
      if (at_start && c1 > 0) {
        ++connectors;
        // The pair names only this line's own element, after the connector at a line start and
        // before it at a line end; the other side is 0.
        connect(seg, s, 1, 0, e1, unit);
      } else if (!at_start && c2 > 0) {
        ++connectors;
        connect(seg, s, 2, e2, 0, unit);
      }
    }
    // beams counts end segments with bending stiffness, with or without a connector, and must
    // exceed the connectors: two beams with two connectors are refused, three with two pass. The
    // test applies only where IARSN is above 3.
    if (connectors > 0 && at(IARSN, j) > 3 && beams <= connectors) {
      IERR = -1;
      ERRRTN("ARCONN", 7020, unit, IERR);
      unit_write(unit, "");
      text(unit, "TOO MANY CONNECTORS SPECIFIED AT SAME SUPER NODE");
      unit_write(unit, "");
      value(unit, "GLOBAL SUPER NODE NO                        :", j);
      value(unit, "NO OF CONNECTORS                            :", connectors);
      value(unit, "NO OF BEAM ELEMENTS CONNECTED TO SUPER NODE :", beams);
      return;
    }
  }
}

}  // namespace tendra
