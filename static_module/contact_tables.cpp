/*
 * Fills the numbered contact tables by lookup and copying; no contact forces are computed here.
 * For the surfaces, the roller, tensioner and tubular components are listed first, because the
 * later step that writes IASEDA stores positions in those lists. The ranges of examined elements
 * follow, then the roller element count and the check that no contact node sits on a segment its
 * own surface examines. The pipe-in-pipe pairs come last and append to arrays 394 and 395 where
 * the tubular components stopped, so the item count and the next free index pass from one stage to
 * the other. Data errors are counted while the walk goes on, and IERR is set at the end of a
 * stage.
 */
#include "static_module/contact_tables.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

// Reads entry k counted from 1. An index outside the array gives 0, which the callers mostly take
// as "none", so a short or empty input array does not stop the walk.
int at(std::span<const std::int32_t> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

// Writes entry k counted from 1. An index beyond the table is dropped without a report, so a table
// that is too small loses entries silently; the caller's sizes must be right.
template <class T>
void set(std::span<T> a, long k, T v) {
  if (k >= 1 && static_cast<std::size_t>(k) <= a.size()) a[static_cast<std::size_t>(k - 1)] = v;
}

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

struct DataLine {
  std::string_view label;
  int value;
};

// Only prints: the caller must count the error itself, and IERR stays unchanged here.
void data_check(int unit, std::string_view headline, std::initializer_list<DataLine> data) {
  unit_write_empty(unit, 2);
  put(unit, Line().X(5).A("**** Data check error message from routine GECODA ****"));
  unit_write(unit, "");
  put(unit, Line().X(5).A("Error in elastic contact definition"));
  unit_write(unit, "");
  put(unit, Line().X(5).A(headline));
  unit_write(unit, "");
  for (const DataLine& d : data) put(unit, Line().X(5).A(d.label).I(d.value, 5));
}

// What the steps of the contact-surface tables share: the input, the
// tables written, and the components listed so far.
struct ContactSurfaceRun {
  // The members up to start395 are references, so a change made by a step reaches the caller's
  // tables, IERR, item count and array 395 index directly. The counters below them live only as
  // long as the run.
  const ContactInput& in;
  const ContactComponents& comps;
  ContactTopology& topo;
  ContactTables& out;
  int unit;
  int& IERR;
  int& ntub;
  long& start395;
  int nnodes = 0;        // contact nodes of all surfaces
  int nroller_comp = 0;  // roller contact components listed in ICMPCO
  int ntens = 0;         // tensioners listed in ICMPTN
  int errors = 0;        // data-check errors found

  // Word w of contact node c: 1 line, 2 segment within the line, 3 segment end, 4 roller
  // component, 5 tensioner, 6 tubular component. A component word of 0 or less means none.
  int node_word(int c, int w) const { return at(in.NODES, 6L * (c - 1) + w); }
  // Position of a component in the list built so far, 0 when it is not listed. The listing step
  // uses it to skip repeats, and the attaching step stores the same position in IASEDA.
  int roller_item(int comp) const {
    for (int i = 1; i <= nroller_comp; ++i)
      if (at(out.ICMPCO, i) == comp) return i;
    return 0;
  }
  int tensioner_item(int comp) const {
    for (int i = 1; i <= ntens; ++i)
      if (at(out.ICMPTN, i) == comp) return i;
    return 0;
  }
  // The component number is word 1 of a six-word item, so item 3 is looked up at entry 13.
  int tubular_item(int comp) const {
    for (int i = 1; i <= ntub; ++i)
      if (at(out.A394, 6L * i - 5) == comp) return i;
    return 0;
  }
};

// Roller contact components, in order of first use, with their rollers.
void list_contact_rollers(ContactSurfaceRun& r) {
  const ContactInput& in = r.in;
  ContactTables& out = r.out;
  // SURF gives the number of contact nodes and the first one, so 3 nodes from node 5 end at node
  // 7. The highest such end becomes nnodes, which the tensioner and tubular steps also loop over;
  // this step must therefore run before them.
  for (int s = 1; s <= in.NSURFE; ++s)
    r.nnodes = std::max(r.nnodes, at(in.SURF, 4L * s - 3) + at(in.SURF, 4L * s - 2) - 1);
  // Next free positions in ICNTCT and RCNTCT. IPCNTY keeps both as they stand when a component
  // begins, since components differ in length: 1 + 2m integers, and a number of reals that depends
  // on the curves.
  int int_pos = 1, real_pos = 1;
  for (int c = 1; c <= r.nnodes; ++c) {
    const int comp = r.node_word(c, 4);
    if (comp <= 0) continue;
    const RollerComponent* rc = r.comps.roller ? r.comps.roller(comp) : nullptr;
    if (rc == nullptr) continue;
    set(out.NROLCP, c, rc->m);
    // The test comes after NROLCP is set: a component shared by several nodes is listed once, but
    // the roller count is needed at each of those nodes.
    if (r.roller_item(comp) > 0) continue;
    ++r.nroller_comp;
    set(out.ICMPCO, r.nroller_comp, comp);
    set(out.IPCNTY, 2L * r.nroller_comp - 1, int_pos);
    set(out.IPCNTY, 2L * r.nroller_comp, real_pos);
    set(out.ICNTCT, int_pos++, rc->m);
    // Offset from 0 into the component's curve values. It runs on from roller to roller, because
    // the curves lie one after the other without an index.
    std::size_t curve = 0;
    const auto curve_value = [&](std::size_t k) {
      return k < rc->curve.size() ? rc->curve[k] : 0.0F;
    };
    for (int i = 0; i < rc->m; ++i) {
      const std::size_t ui = static_cast<std::size_t>(i);
      const int w = 2 * ui < rc->pairs.size() ? rc->pairs[2 * ui] : 0;
      const float length = 5 * ui + 3 < rc->reals.size() ? rc->reals[5 * ui + 3] : 0.0F;
      set(out.ICNTCT, int_pos++, length > 0.0F ? 1 : 0);
      set(out.ICNTCT, int_pos++, w == 1 ? 3 : w);
      for (std::size_t k = 0; k < 5; ++k)
        set(out.RCNTCT, real_pos + static_cast<long>(k),
            5 * ui + k < rc->reals.size() ? rc->reals[5 * ui + k] : 0.0F);
      // Points stored for the roller. A single input point (w = 1) is expanded to three, and
      // ICNTCT receives 3 as well, so a reader of the tables sees an ordinary curve.
      const int n = w == 1 ? 3 : w;
      // Three reals are reserved per point but only two are filled below, so the last n stay 0.
      // With w = 4 the roller takes 5 + 12 = 17 reals: 5 properties, 8 curve values and 4 zeros.
      for (long k = 0; k < 3L * n; ++k) set(out.RCNTCT, real_pos + 5 + k, 0.0F);
      if (w == 1) {
        const float c1 = curve_value(curve), c2 = curve_value(curve + 1);
        // Three first values followed by three second values. With c1 = 100 and c2 = 0.5 the curve
        // becomes -100, 0, 0 and -0.5, 0.5, 1.5: zero from c2 onwards, and a slope of c1 per unit
        // below it.
        const float v[6] = {-c1, 0.0F, 0.0F, c2 - 1.0F, c2, c2 + 1.0F};
        for (long k = 0; k < 6; ++k) set(out.RCNTCT, real_pos + 5 + k, v[k]);
      } else {
        for (long k = 0; k < 2L * w; ++k)
          set(out.RCNTCT, real_pos + 5 + k, curve_value(curve + static_cast<std::size_t>(k)));
      }
      // The input advances by 2w values, not by the expanded size: a roller with w = 1 consumes
      // two values although six are written.
      curve += 2u * static_cast<std::size_t>(std::max(w, 0));
      real_pos += 3 * n + 5;
    }
  }
}

// Lists the tensioners in order of first use, five reals each in TENSIO. A number for which the
// lookup returns nullptr is passed over and takes no position.
void list_contact_tensioners(ContactSurfaceRun& r) {
  for (int c = 1; c <= r.nnodes; ++c) {
    const int comp = r.node_word(c, 5);
    if (comp <= 0 || r.tensioner_item(comp) > 0) continue;
    const std::array<float, 5>* e = r.comps.tensioner ? r.comps.tensioner(comp) : nullptr;
    if (e == nullptr) continue;
    ++r.ntens;
    set(r.out.ICMPTN, r.ntens, comp);
    // The fourth value is replaced by the difference of the second and third divided by it: 500,
    // 200 and 2 give 150. A zero divisor gives 0 instead of a division by zero.
    const float rec[5] = {(*e)[0], (*e)[1], (*e)[2],
                          (*e)[3] != 0.0F ? ((*e)[1] - (*e)[2]) / (*e)[3] : 0.0F, (*e)[4]};
    for (long k = 0; k < 5; ++k) set(r.out.TENSIO, 5L * (r.ntens - 1) + 1 + k, rec[k]);
  }
}

// Tubular contact components: an item of array 394 each, its values in
// array 395.
void list_contact_tubulars(ContactSurfaceRun& r) {
  // Without tubular items ntub stays 0 and start395 stays 1, so the pipe-in-pipe pairs then begin
  // at the first entries of arrays 394 and 395.
  if (r.in.tubular_items <= 0) return;
  ContactTables& out = r.out;
  for (int c = 1; c <= r.nnodes; ++c) {
    const int comp = r.node_word(c, 6);
    if (comp <= 0 || r.tubular_item(comp) > 0) continue;
    const TubularComponent* u = r.comps.tubular ? r.comps.tubular(comp) : nullptr;
    if (u == nullptr) continue;
    ++r.ntub;
    const int n = u->t[1];
    // Word 4 is the index in array 395 where this item's values begin. It must be taken before
    // start395 is advanced at the end of the loop.
    const std::int32_t item[6] = {comp,    u->t[0], n, static_cast<std::int32_t>(r.start395),
                                  u->t[2], u->t[3]};
    for (long k = 0; k < 6; ++k) set(out.A394, 6L * (r.ntub - 1) + 1 + k, item[k]);
    // The second input real moves to the last place and the others close up. The pipe-in-pipe
    // items keep the same seven-value layout ahead of their curve.
    const float seven[7] = {u->u[0], u->u[2], u->u[3], u->u[4], u->u[5], u->u[6], u->u[1]};
    for (long k = 0; k < 7; ++k) set(out.A395, r.start395 + k, static_cast<double>(seven[k]));
    for (long k = 0; k < 2L * n; ++k) {
      double v = static_cast<std::size_t>(k) < u->curve.size()
                     ? u->curve[static_cast<std::size_t>(k)]
                     : 0.0;
      // With a single curve point only the first value counts; the second is stored as 0 whatever
      // the input holds.
      if (n == 1 && k == 1) v = 0.0;
      set(out.A395, r.start395 + 7 + k, v);
    }
    // Seven reals plus two per curve point: an item with n = 3 that starts at 1 is followed by one
    // at 14.
    r.start395 += 2L * n + 7;
  }
}

// The contact nodes of surface s at their segment ends, each component
// claiming its word of the segment.
void attach_surface_contact_nodes(ContactSurfaceRun& r, int s) {
  const ContactInput& in = r.in;
  ContactTopology& topo = r.topo;
  ContactTables& out = r.out;
  const int unit = r.unit;
  const int np = at(in.SURF, 4L * s - 3), first_node = at(in.SURF, 4L * s - 2);
  const int nq = at(in.SURF, 4L * s - 1), first_line = at(in.SURF, 4L * s);
  // Offset of the surface's seven-word record. Word 6 is left for count_surface_roller_elements,
  // which needs words 2 and 5 of the preceding record.
  const long m = 7L * (s - 1);
  set(out.MCNTCE, m + 1, np);
  set(out.MCNTCE, m + 2, nq);
  set(out.MCNTCE, m + 3, first_node);
  set(out.MCNTCE, m + 4, first_line);
  int with_tensioner = 0, with_tubular = 0;
  for (int c = first_node; c < first_node + np; ++c) {
    const int line = r.node_word(c, 1), seg = r.node_word(c, 2), end = r.node_word(c, 3);
    int fs = 0, ls = 0, ierr = 0;
    LINSEG(topo.LINFEM, topo.IASNC, topo.NLINES, line, fs, ls, unit, ierr);
    const int nseg = ls - fs + 1;
    // A failed line lookup and a segment number outside the line are handled alike: the node is
    // reported and skipped, and the remaining nodes are still examined.
    if (ierr < 0 || seg < 1 || seg > nseg) {
      ++r.errors;
      data_check(unit, "Segment specification out of range",
                 {{"Line number...........: ", line},
                  {"Number of segments....: ", ierr < 0 ? 0 : nseg},
                  {"Specified segment.....: ", seg}});
      continue;
    }
    // From the segment number within the line to the global one: segment 3 of a line whose first
    // segment is 10 is segment 12.
    const int g = fs + seg - 1;
    set(out.LCNTCE, 2L * c - 1, g);
    set(out.LCNTCE, 2L * c, end);
    const long base = static_cast<long>(g - 1) * topo.NWSEG;
    const auto claim = [&](int word, int value, std::string_view headline) {
      // A nonzero word means that this segment end is already taken, by this surface or an earlier
      // one. The first claim stays in place and the later one is reported. The words must
      // therefore be 0 before the first surface is attached.
      if (at(topo.IASEDA, base + word) != 0) {
        ++r.errors;
        data_check(unit, headline,
                   {{"Line number...........: ", line},
                    {"Segment number........: ", seg},
                    {"Segment end number....: ", end}});
        return;
      }
      set(topo.IASEDA, base + word, value);
    };
    // The two ends of a segment use neighbouring words: a tensioner goes to word 21 at end 1 and
    // to word 22 at end 2.
    const int two = end == 1 ? 0 : 1;
    if (r.node_word(c, 4) > 0)
      claim(19 + two, r.roller_item(r.node_word(c, 4)),
            "Two or more contact components specified atsame nodal point");
    if (r.node_word(c, 5) > 0) {
      ++with_tensioner;
      claim(21 + two, r.tensioner_item(r.node_word(c, 5)),
            "Two or more tensioners specified atsame nodal point");
    }
    if (r.node_word(c, 6) > 0) {
      ++with_tubular;
      claim(26 + two, r.tubular_item(r.node_word(c, 6)),
            "Two or more contact components specified atsame nodal point");
    }
  }
  set(out.MCNTCE, m + 5, with_tensioner);
  set(out.MCNTCE, m + 7, with_tubular);
}

// The element ranges of the lines examined by surface s.
void set_examined_line_ranges(ContactSurfaceRun& r, int s) {
  const ContactInput& in = r.in;
  ContactTopology& topo = r.topo;
  const int nq = at(in.SURF, 4L * s - 1), first_line = at(in.SURF, 4L * s);
  for (int q = first_line; q < first_line + nq; ++q) {
    const long l = 5L * (q - 1);
    int last_seg = at(in.LINES, l + 4), last_el = at(in.LINES, l + 5);
    int elf = 0, ell = 0, ierr = 0;
    LSTOEL(at(in.LINES, l + 1), at(in.LINES, l + 2), at(in.LINES, l + 3), last_seg, last_el,
           topo.LINFEM, topo.IASNC, topo.IASEDA, topo.NLINES, topo.NWSEG, elf, ell, r.unit, ierr);
    // A line whose range cannot be found leaves its LELCTE pair unwritten and counts as an error,
    // so the run ends with a negative IERR.
    if (ierr < 0) {
      ++r.errors;
      continue;
    }
    set(r.out.LELCTE, 2L * q - 1, elf);
    set(r.out.LELCTE, 2L * q, ell);
  }
}

// Each surface's first roller contact element (MCNTCE word 6) and the
// roller contact elements of all surfaces.
void count_surface_roller_elements(ContactSurfaceRun& r) {
  const ContactInput& in = r.in;
  ContactTables& out = r.out;
  for (int s = 1; s <= in.NSURFE; ++s) {
    const long m = 7L * (s - 1);
    // The first surface has no preceding record. For the others, m - 1, m - 2 and m - 5 are words
    // 6, 5 and 2 of the previous surface: its start, its nodes with a tensioner and its examined
    // lines. A start of 1 with 2 such nodes and 4 lines gives 9. The surfaces must be taken in
    // ascending order.
    if (s == 1) {
      set(out.MCNTCE, m + 6, 1);
    } else {
      set(out.MCNTCE, m + 6, at(out.MCNTCE, m - 1) + at(out.MCNTCE, m - 2) * at(out.MCNTCE, m - 5));
    }
    int rollers = 0;
    const int np = at(in.SURF, 4L * s - 3), first_node = at(in.SURF, 4L * s - 2);
    for (int c = first_node; c < first_node + np; ++c) rollers += at(out.NROLCP, c);
    // One element per pair of roller and examined line: 5 rollers and 4 lines add 20. The sum
    // builds on the value in NNROLE, which GECODA sets to 0 beforehand.
    out.NNROLE += at(in.SURF, 4L * s - 1) * rollers;
  }
}

// A line may not both carry a contact node of a surface and be examined by
// it. False after the refusal.
bool surface_lines_apart(ContactSurfaceRun& r) {
  // The comparison is by segment: a node conflicts when an element in an examined range belongs to
  // the node's own segment. A line examined only over other segments passes. LCNTCE and LELCTE
  // must be filled for the surfaces first. The walk ends at the first conflict.
  const ContactInput& in = r.in;
  const ContactTables& out = r.out;
  const int unit = r.unit;
  for (int s = 1; s <= in.NSURFE; ++s) {
    const int np = at(in.SURF, 4L * s - 3), first_node = at(in.SURF, 4L * s - 2);
    const int nq = at(in.SURF, 4L * s - 1), first_line = at(in.SURF, 4L * s);
    for (int c = first_node; c < first_node + np; ++c) {
      const int g = at(out.LCNTCE, 2L * c - 1);
      for (int q = first_line; q < first_line + nq && g > 0; ++q) {
        for (int e = at(out.LELCTE, 2L * q - 1); e >= 1 && e <= at(out.LELCTE, 2L * q); ++e) {
          if (at(r.topo.IASNC, e) != g) continue;
          unit_write(unit, "");
          put(unit, Line().X(7).A("*** ERROR IN SPECIFICATION OF CONTACT SURFACE ***"));
          unit_write(unit, "");
          put(unit, Line().X(7).A("Contact surface number  :").I(s, 7));
          put(unit, Line().X(7).A("Line number . . . . . . :").I(r.node_word(c, 1), 7));
          unit_write(unit, "");
          put(unit, Line().X(7).A("The line is specified both as part of the contact surface "));
          put(unit, Line().X(7).A("and as a line with possible contact with the surface"));
          unit_write(unit, "");
          r.IERR = -2;
          ERRRTN("GECODA", 5800, unit, r.IERR);
          return false;
        }
      }
    }
  }
  return true;
}

// The tables of the contact surfaces; `ntub` and `start395` return the
// tubular items written and the next free index of array 395.
void contact_surfaces(const ContactInput& in, const ContactComponents& comps, ContactTopology& topo,
                      ContactTables& out, int unit, int& IERR, int& ntub, long& start395) {
  // Nodes without a roller component are never written to NROLCP, yet their counts are summed
  // later, so the zeros must be in place.
  std::fill(out.ICMPCO.begin(), out.ICMPCO.end(), 0);
  std::fill(out.ICMPTN.begin(), out.ICMPTN.end(), 0);
  std::fill(out.NROLCP.begin(), out.NROLCP.end(), 0);
  ContactSurfaceRun r{in, comps, topo, out, unit, IERR, ntub, start395};
  list_contact_rollers(r);
  list_contact_tensioners(r);
  list_contact_tubulars(r);
  for (int s = 1; s <= in.NSURFE; ++s) {
    attach_surface_contact_nodes(r, s);
    set_examined_line_ranges(r, s);
  }
  count_surface_roller_elements(r);
  // This refusal returns with its own IERR of -2, ahead of the -1 for counted data-check errors,
  // even when there are some.
  if (!surface_lines_apart(r)) return;
  if (r.errors > 0) {
    IERR = -1;
    ERRRTN("GECODA", 5800, unit, IERR);
  }
}

// One element of a pipe of a pair, in the pipe's list order: the element
// (negative when a main riser line runs against it), its global segment and,
// for a line pipe, the segment within the line and the element within that
// segment (0 for a main riser line).
struct PipeElement {
  int element = 0, segment = 0, local_segment = 0, local_element = 0;
};

// The elements of a pipe from its four words: kind (1 line, 2 main riser
// line), number, first and last segment (0: the line's first and last).
std::vector<PipeElement> pipe_elements(int kind, int number, int first, int last,
                                       const ContactTopology& topo) {
  std::vector<PipeElement> list;
  if (kind == 1) {
    // A connector at a line end has no segment: its neighbour gives it.
    const int e1 = at(topo.LINFEM, 2L * number - 1), e2 = at(topo.LINFEM, 2L * number);
    // The line's first and last elements give its first and last segments through IASNC; the step
    // to the neighbour goes inwards, forward at the first end and back at the last.
    const int s1 = at(topo.IASNC, e1) > 0 ? at(topo.IASNC, e1) : at(topo.IASNC, e1 + 1);
    const int s2 = at(topo.IASNC, e2) > 0 ? at(topo.IASNC, e2) : at(topo.IASNC, e2 - 1);
    // Segment numbers here count within the line. For a line over global segments 5 to 8, a last
    // segment of 0 becomes 8 - 5 + 1 = 4.
    const int fs = first == 0 ? 1 : first, ls = last == 0 ? s2 - s1 + 1 : last;
    for (int k = fs; k <= ls; ++k) {
      const int g = s1 + k - 1;
      if (g < 1 || g > topo.NSEG) continue;
      const long base = static_cast<long>(g - 1) * topo.NWSEG;
      // Words 2 and 3 of a segment are its first and last element. If the first is 0 the loop
      // below adds nothing.
      const int ef = at(topo.IASEDA, base + 2), el = at(topo.IASEDA, base + 3);
      for (int e = ef; e >= 1 && e <= el; ++e) list.push_back({e, g, k, e - ef + 1});
    }
  } else if (kind == 2 && number >= 1) {
    // A main riser line is taken whole: the first and last segment given for the pipe have no
    // effect for kind 2.
    const int i3 = at(topo.A365, 4L * (number - 1) + 3), i4 = at(topo.A365, 4L * (number - 1) + 4);
    for (int i = i3; i >= 1 && i <= i4; ++i) {
      const int e = at(topo.A367, i);
      if (e == 0) continue;
      // The sign stays in the element number to keep the direction, but the segment must be looked
      // up by the absolute value.
      list.push_back({e, at(topo.IASNC, e < 0 ? -e : e), 0, 0});
    }
  }
  return list;
}

// The pipe-in-pipe pairs: a tubular item each after the `ntub` component
// items (array 395 from `start395`), the pair record of array 387, the master
// records of array 388 (one per element and a closing one at end 2 of the
// last), the slave records of array 389 and the contact radii of array 340.
void pipe_in_pipe(const ContactInput& in, const ContactTopology& topo, ContactTables& out, int ntub,
                  long start395, int unit, int& IERR) {
  std::fill(out.A388.begin(), out.A388.end(), 0);
  // Records written so far over all the pairs. They give the position of the next record and are
  // compared with P and S at the end.
  long masters = 0, slaves = 0;
  for (int p = 1; p <= in.NPIP; ++p) {
    const PipeInPipeSpec pip = static_cast<std::size_t>(p) <= in.PIP.size()
                                    ? in.PIP[static_cast<std::size_t>(p - 1)]
                                    : PipeInPipeSpec{};
    const auto iw = [&](int k) { return at(pip.ints, k); };
    const auto rw = [&](long k) {
      return k >= 1 && static_cast<std::size_t>(k) <= pip.reals.size()
                 ? static_cast<double>(pip.reals[static_cast<std::size_t>(k - 1)])
                 : 0.0;
    };

    const int item = ntub + p, n = iw(10);
    const std::int32_t rec394[6] = {in.K + p, iw(9), n, static_cast<std::int32_t>(start395),
                                    iw(11),   iw(12)};
    for (long k = 0; k < 6; ++k) set(out.A394, 6L * (item - 1) + 1 + k, rec394[k]);
    // Same places as for a tubular component: the first input real goes last. The first place is
    // 0, as a pair has no input for it.
    const double seven[7] = {0.0, rw(2), rw(3), rw(4), rw(5), rw(6), rw(1)};
    for (long k = 0; k < 7; ++k) set(out.A395, start395 + k, seven[k]);
    for (long k = 0; k < 2L * n; ++k)
      set(out.A395, start395 + 7 + k, n == 1 && k == 1 ? 0.0 : rw(7 + k));
    // start395 moves on to the next pair before the pair record is written, so this pair's own
    // start is kept here.
    const long first395 = start395;
    start395 += 2L * n + 7;

    const std::vector<PipeElement> master = pipe_elements(iw(1), iw(2), iw(3), iw(4), topo);
    const std::vector<PipeElement> slave = pipe_elements(iw(5), iw(6), iw(7), iw(8), topo);
    const bool line = iw(1) == 1;
    // Ten master elements give 11 records because of the closing one; an empty pipe gives none.
    const long nmaster = master.empty() ? 0 : static_cast<long>(master.size()) + 1;
    // Words 5 and 6 are where the pair's master and slave records will begin, so this must be
    // built before the loops below raise the counters. Records are 12 words apart; only the first
    // six are set here.
    const std::int32_t rec387[6] = {item,
                                    static_cast<std::int32_t>(first395),
                                    static_cast<std::int32_t>(nmaster),
                                    static_cast<std::int32_t>(slave.size()),
                                    static_cast<std::int32_t>(masters + 1),
                                    static_cast<std::int32_t>(slaves + 1)};
    for (long k = 0; k < 6; ++k) set(out.A387, 12L * (p - 1) + 1 + k, rec387[k]);

    const auto master_record = [&](const PipeElement& m, int end) {
      ++masters;
      // Contact elements are numbered after the structural elements and the contact-surface
      // entries: with NEL = 200 and R = 10 the first master record is element 211.
      const std::int32_t rec[7] = {static_cast<std::int32_t>(in.NEL + in.R + masters),
                                   m.element,
                                   m.segment,
                                   end,
                                   line ? iw(2) : 0,
                                   m.local_segment,
                                   m.local_element + (end == 2 && line ? 1 : 0)};
      for (long k = 0; k < 7; ++k) set(out.A388, 7L * (masters - 1) + 1 + k, rec[k]);
    };
    for (const PipeElement& m : master) master_record(m, 1);
    if (!master.empty()) master_record(master.back(), 2);
    for (const PipeElement& s : slave) {
      ++slaves;
      set(out.A389, 2L * slaves - 1, s.element);
      set(out.A389, 2L * slaves, s.segment);
    }

    // The internal contact radius of the outer pipe at its ends (t1 = 1: the
    // master is the inner pipe, so the slave's).
    const std::vector<PipeElement>& outer = iw(9) == 1 ? slave : master;
    if (!outer.empty()) {
      const auto radius = [&](const PipeElement& e) {
        const long k = static_cast<long>(e.segment - 1) * topo.NWRSEG + 41;
        return k >= 1 && static_cast<std::size_t>(k) <= topo.RASEDA.size()
                   ? static_cast<double>(topo.RASEDA[static_cast<std::size_t>(k - 1)])
                   : 0.0;
      };
      // The radii at the first and last element are stored twice in succession, in the first four
      // words of the pair's 28-word record.
      const double d[4] = {radius(outer.front()), radius(outer.back()), radius(outer.front()),
                           radius(outer.back())};
      for (long k = 0; k < 4; ++k) set(out.A340, 28L * (p - 1) + 1 + k, d[k]);
    }
  }

  // The node topology and the element count were sized from the same
  // definitions; a difference would leave contact elements without nodes.
  if (masters != in.P || slaves != in.S) {
    IERR = -1;
    ERRRTN("GECODA", 5000, unit, IERR);
    unit_write(unit, "");
    put(unit, Line().X(5).A("Pipe-in-pipe records do not match the element counts"));
    put(unit, Line()
                  .X(5)
                  .A("Master records........: ")
                  .I(static_cast<int>(masters), 8)
                  .A("  expected:")
                  .I(in.P, 8));
    put(unit, Line()
                  .X(5)
                  .A("Slave records.........: ")
                  .I(static_cast<int>(slaves), 8)
                  .A("  expected:")
                  .I(in.S, 8));
  }
}
}  // namespace

void GECODA(const ContactInput& in, const ContactComponents& comps, ContactTopology& topo,
            ContactTables& out, int unit, int& IERR) {
  IERR = 0;
  out.NNROLE = 0;
  // Shared by the two stages: contact_surfaces advances them, and pipe_in_pipe continues from
  // there. Without surfaces the pairs start at item 1 and index 1.
  int ntub = 0;
  long start395 = 1;
  if (in.NSURFE > 0) {
    contact_surfaces(in, comps, topo, out, unit, IERR, ntub, start395);
    // After an error in the surfaces the pair tables are not touched at all.
    if (IERR < 0) return;
  }
  if (in.NPIP > 0) pipe_in_pipe(in, topo, out, ntub, start395, unit, IERR);
}

}  // namespace tendra
