/*
 * Computes and sends the first attribute values of the exported forces, the segment-length
 * variations and the exported bodies, object by object. The three public functions take the object
 * handles from the shared HLA state, so registration must be complete, and the model data from the
 * views in HlaInitialData. For a force, the helpers run in sequence: element and node, supporting
 * body, matching HLA body, then the attack point in that body's axes. Attribute updates are
 * followed by one SEND_OBJ_UPDATES per object. A function returns 0, kHlaBridgeFailed, or a
 * negative input status whose message it has already written.
 */
#include "coupling/hla_initial_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "coupling/hla_setup_support.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kTimeDomainLoadGroup = 37;
constexpr int kSegmentVariationLoad = 7;

std::size_t sz(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

// Word w of row r in a table with n words per row, both counted from 1: row 3, word 2 of a 10-word
// table is index 21. Positions outside the array read as 0, which callers treat as "not there".
// With n = 1 it reads a plain list. w is not compared with n, so a larger w runs into the next
// row.
int word(std::span<const std::int32_t> a, int r, int n, int w) {
  const long long k = static_cast<long long>(r - 1) * n + (w - 1);
  return r >= 1 && w >= 1 && k < static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(k)]
                                                                  : 0;
}

void both(int unit, const std::string& line) {
  hla_progress(unit, line);
}

// The force's location failure: the heading, the reason, the input's place.
void location_failure(int unit, const char* reason, const std::array<std::int32_t, 6>& f) {
  unit_write(unit, ListLine().t("*** ERROR in External Force specification ***").str());
  if (reason != nullptr) unit_write(unit, ListLine().t(reason).str());
  unit_write(unit, ListLine().t("    Line    ").i(f[0]).str());
  unit_write(unit, ListLine().t("    Segment ").i(f[1]).str());
  unit_write(unit, ListLine().t("    Element ").i(f[2]).str());
}

// The node, element and end of force i, kept in rows 4 to 6; the element
// the input names (before the move to a connector) in `named`.
int place_force(const HlaInitialData& d, std::array<std::int32_t, 6>& f, int& named, int unit) {
  const LineSystem& ls = *d.ls;
  // Translates the line, segment and element of the input into an element number of the whole
  // model; a result below 1 means not found.
  int e = IELFEM(f[0], f[1], f[2], ls.a15, ls.a51, ls.a26, ls.a31, ls.a17, ls.a18, 0, unit);
  if (e < 1) {
    location_failure(unit, nullptr, f);
    unit_write(unit, ListLine().t("    was not found ").str());
    return -4;
  }
  // Kept because a connector has a negative entry in `a31` and thus no segment data; the caller
  // reads those through the element the input names.
  named = e;
  // A negative end asks for the connector next to the element: the one before it for element 1 of
  // a segment, otherwise the one after. With element 1 located as 57 and end -2, the force moves
  // to element 56, end 2. The neighbour must exist and have a negative `a31` entry, or the result
  // is -5.
  if (f[3] < 0) {
    e = f[2] == 1 ? e - 1 : e + 1;
    if (e < 1 || e > ls.NELSTR || word(ls.a31, e, 1, 1) >= 0) {
      location_failure(unit, "    No connector found adjacent to ", f);
      return -5;
    }
    // The record belongs to the HLA state, so the sign is removed there too and the end number can
    // be used as an offset below.
    f[3] = -f[3];
  }
  f[4] = e;
  // `a18` gives the one-based place of the element's first node in `a17`: with 101 there, end 1
  // reads entry 101 and end 2 entry 102.
  f[5] = word(ls.a17, word(ls.a18, e, 1, 1) + f[3] - 1, 1, 1);
  return 0;
}

// The body index of the force's node (0 when free) and the vessel (0 unless
// the node is a vessel's), with the support lines.
int supporting_body(const HlaInitialData& d, int i, int n, int& vessel, int unit) {
  const LineSystem& ls = *d.ls;
  const int code = word(d.a379, n, 10, 1), w2 = word(d.a379, n, 10, 2);
  both(unit,
       ListLine().t("External force ").i(i).t(" is at supernode").i(word(d.a379, n, 10, 3)).str());
  vessel = 0;
  int b = 0;
  if (code == 2) {
    vessel = w2;
    // Body indices run over the floater force bodies first and then the vessels: with NSBODY = 2,
    // vessel 3 is body 5. `attack_point` uses the same numbering for the reference records.
    b = ls.NSBODY + vessel;
    both(unit, ListLine().t("attached to TENDRA vessel ").i(vessel).str());
    return b;
  }
  if (code == 3) {
    // Code 3 gives a node instead of a body, so the body is found by comparison: the first one
    // whose element end in `a329` lies at that node. Without a match b stays 0 and the force
    // counts as unattached.
    for (int k = 1; k <= ls.NSBODY; ++k) {
      const int e = word(d.a329, k, 11, 1), end = word(d.a329, k, 11, 3);
      if (word(ls.a17, word(ls.a18, e, 1, 1) + end - 1, 1, 1) == w2) {
        b = k;
        break;
      }
    }
  }
  if (b > 0) {
    both(unit, ListLine().t("attached to floater force body ").i(b).str());
  } else {
    both(unit, ListLine().t("NOT attached to vessel or floater force body ").str());
  }
  return b;
}

// The HLA body that carries the force's support: an exported match
// replaces an imported one.
std::string matching_body(int vessel, int b, int unit) {
  const HLA_STATE& s = hla_state();
  // Stays blank when no body matches, and the force is then sent with an empty body name.
  std::string T(kHlaNameLength, ' ');
  if (s.NIMPB > 0 && s.IMPVES && s.IMPNAM) {
    for (std::size_t j = 0; j < s.IMPVES->size(); ++j) {
      // A force without a vessel has vessel 0, which `locate_arrays` has already refused for the
      // imported bodies.
      if ((*s.IMPVES)[j] != vessel) continue;
      T = hla_padded((*s.IMPNAM)[j], kHlaNameLength);
      both(unit, ListLine().t("corresponding to imported HLA body ").t(hla_trimmed(T)).str());
      break;
    }
  }
  // Runs after the imported search and overwrites its result, which is what gives the exported
  // body precedence.
  if (s.NEXPB > 0 && s.IEXPB && s.EXPNAM) {
    for (std::size_t j = 0; j < s.IEXPB->size(); ++j) {
      if ((*s.IEXPB)[j] != b) continue;
      T = hla_padded((*s.EXPNAM)[j], kHlaNameLength);
      both(unit, ListLine().t("corresponding to exported HLA body ").t(hla_trimmed(T)).str());
      break;
    }
  }
  return T;
}

// The node's position in the axes of body b (global without a body).
std::array<double, 3> attack_point(const LineSystem& ls, int n, int b, int unit) {
  const auto x = [&](int k) {
    const std::size_t p = sz(3 * (n - 1) + k);
    return p < ls.a40.size() ? ls.a40[p] : 0.0;
  };
  const std::array<double, 3> node = {x(0), x(1), x(2)};
  // Without a body there are no axes to turn into, so the global position is the result.
  if (b < 1) return node;
  // Word w of the body's 18-word reference record: 1 to 3 hold the position, 4 to 6 the angles
  // about x, y and z used in the matrix below.
  const auto m = [&](int w) {
    const std::size_t p = sz(18 * (b - 1) + w - 1);
    return p < ls.a350.size() ? ls.a350[p] : 0.0;
  };
  both(unit, ListLine().t("Global coordinates of point:").str());
  both(unit, ListLine().d(node[0]).d(node[1]).d(node[2]).str());
  both(unit, ListLine().t("Global coordinates of vessel/body:").i(b).t(":").str());
  both(unit, ListLine().d(m(1)).d(m(2)).d(m(3)).str());
  const double cx = std::cos(m(4)), sx = std::sin(m(4)), cy = std::cos(m(5)), sy = std::sin(m(5));
  // The trailing underscore keeps the function `sz` usable in the rest of this scope.
  const double cz = std::cos(m(6)), sz_ = std::sin(m(6));
  // R = Rz Ry Rx by columns; the point is R^T d.
  const std::array<double, 9> R = {cz * cy,
                                   sz_ * cy,
                                   -sy,
                                   cz * sy * sx - sz_ * cx,
                                   cz * cx + sz_ * sy * sx,
                                   cy * sx,
                                   sz_ * sx + cz * sy * cx,
                                   sz_ * sy * cx - cz * sx,
                                   cy * cx};
  const std::array<double, 3> dvec = {node[0] - m(1), node[1] - m(2), node[2] - m(3)};
  std::array<double, 3> local{};
  // Entry r + 3c is row r, column c, so summing over r multiplies by the transpose and goes from
  // global to body axes. For a body turned 90 degrees about z and a node 2 units away along global
  // y, the result is (2, 0, 0).
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) local[sz(c)] += R[sz(r + 3 * c)] * dvec[sz(r)];
  }
  both(unit, ListLine().t("Local coordinates of point:").str());
  both(unit, ListLine().d(local[0]).d(local[1]).d(local[2]).str());
  both(unit, "");
  return local;
}

}  // namespace

int send_exported_forces(const HlaInitialData& d, int unit) {
  HLA_STATE& s = hla_state();
  if (s.NEXPF <= 0 || !s.IFORCE) return 0;
  const LineSystem& ls = *d.ls;
  unit_write(unit, ListLine().t("                      - exported forces").str());
  unit_write(INSPAR(19), ListLine().t("                      - exported Forces").str());
  for (int i = 1; i <= s.NEXPF && sz(i) <= s.IFORCE->size(); ++i) {
    std::array<std::int32_t, 6>& f = (*s.IFORCE)[sz(i - 1)];
    int named = 0;
    // Must precede the other steps, which use the element and node it stores in the record. An
    // error ends the function at this force; the forces before it have already been sent.
    if (const int st = place_force(d, f, named, unit); st != 0) return st;
    const int e = f[4], n = f[5];
    int vessel = 0;
    const int b = supporting_body(d, i, n, vessel, unit);
    const std::string T = matching_body(vessel, b, unit);
    const int object = s.IOBFOR[sz(i - 1)];
    int st = 0;
    const std::array<double, 3> point = attack_point(ls, n, b, unit);
    UPDATE_DP_ATTRIBUTE(object, s.IAFOR[0], point, st);
    if (st != 0) return kHlaBridgeFailed;
    const auto W = [&](int w) {
      const std::size_t p = sz((e - 1) * ls.NRES + w - 1);
      return p < ls.a41.size() ? ls.a41[p] : 0.0;
    };
    // The two ends use partly different result words, with opposite signs throughout: the second
    // component is W(13) at end 1 and -W(14) at the other end.
    std::array<double, 6> force =
        f[3] == 1 ? std::array<double, 6>{-W(1), W(13), W(15), -W(2), W(3), -W(5)}
                  : std::array<double, 6>{W(1), -W(14), -W(16), W(2), -W(4), W(6)};
    const std::size_t t = sz(9 * (e - 1));
    // Done on the element's components before scaling, and skipped when `a86` does not hold nine
    // full values for the element.
    if (t + 9 <= ls.a86.size()) TTVEC6(force, ls.a86.subspan(t, 9));
    // Applies the unit factor and reverses the sign. Leaving TTVEC6 aside, W(1) = 2 at end 1 with
    // FFACT = 1000 goes from -2 to 2000.
    for (double& v : force) v *= -s.FFACT;
    UPDATE_DP_ATTRIBUTE(object, s.IAFOR[1], force, st);
    if (st != 0) return kHlaBridgeFailed;
    // Uses the element before the move to a connector; a value below 1 makes the reads through `r`
    // return 0.
    const int seg = word(ls.a31, named, 1, 1);
    const auto r = [&](int w) {
      const long long p = static_cast<long long>(seg - 1) * ls.NRDATS + w - 1;
      return seg >= 1 && p < static_cast<long long>(ls.a27.size())
                 ? static_cast<double>(ls.a27[static_cast<std::size_t>(p)])
                 : 0.0;
    };
    double C = r(15) * s.FFACT;
    // The fallback is set after the scaling, so 1000 is sent as it stands, whatever FFACT is. With
    // r(4) = 0.1257 the second value becomes 1000 / 4 * 0.2 = 50.
    if (C <= 0.0) C = 1000.0;
    const std::array<double, 2> dinfo = {C, C / 4.0 * std::sqrt(r(4) / kPi)};
    UPDATE_DP_ATTRIBUTE(object, s.IAFOR[3], dinfo, st);
    if (st != 0) return kHlaBridgeFailed;
    // Equal to the length of the text sent below; the two must be changed together.
    const std::array<std::int32_t, 1> iinfo = {120};
    UPDATE_INT_ATTRIBUTE(object, s.IAFOR[2], iinfo, st);
    if (st != 0) return kHlaBridgeFailed;
    // Filled with null characters rather than blanks, so the name ends at its last letter. The
    // copy relies on the trimmed name fitting into 120 characters.
    std::string cinfo(120, '\0');
    const std::string name = hla_trimmed(T);
    std::copy(name.begin(), name.end(), cinfo.begin());
    UPDATE_CHAR_ATTRIBUTE(object, s.IAFOR[4], cinfo, st);
    if (st != 0) return kHlaBridgeFailed;
    SEND_OBJ_UPDATES(object, st);
    if (st != 0) return kHlaBridgeFailed;
  }
  return 0;
}

int send_segment_variations(const HlaInitialData& d, int unit) {
  HLA_STATE& s = hla_state();
  if (s.NSEGV <= 0 || !s.ISEGVA) return 0;
  both(unit, ListLine().t("                      - segment variation").str());
  const auto failure = [&]() {
    unit_write(unit, ListLine().t("*** ERROR FETCHING SEGMENT LENGTH INPUT DATA ***").str());
    return -3;
  };
  // The group's block: the entry count, then per entry the start (from the
  // block's first word) and count of its integer words; an entry begins
  // with its load type and, for a variation, the number of variations.
  const int q = word(d.a103, kTimeDomainLoadGroup, 1, 1);
  if (q < 1) return failure();
  const auto gw = [&](int w) { return word(d.a101, q + w - 1, 1, 1); };
  int NV = -1;
  // Word 2 holds the entry count, of which at most 12 are searched. Entry 2 has its start in word
  // 5 and its length in word 6; with a start of 27, the load type is word 27 and the number of
  // variations word 28. Entries shorter than two words are passed over, since both words are read.
  for (int j = 1; j <= std::min(gw(2), 12); ++j) {
    const int start = gw(3 + 2 * (j - 1)), count = gw(4 + 2 * (j - 1));
    if (start < 1 || count < 2) continue;
    if (gw(start) == kSegmentVariationLoad) {
      NV = gw(start + 1);
      break;
    }
  }
  if (NV < 0) return failure();
  for (int i = 1; i <= s.NSEGV && sz(i) <= s.ISEGVA->size(); ++i) {
    const int v = (*s.ISEGVA)[sz(i - 1)];
    // Numbers run from 1 to NV, so with NV = 0 the first requested variation already fails.
    if (v < 1 || v > NV) return failure();
    const int object = s.IOBSEG[sz(i - 1)];
    int st = 0;
    const std::array<double, 1> value = {0.0};
    UPDATE_DP_ATTRIBUTE(object, s.IASEG[0], value, st);
    const std::array<double, 3> dinfo = {-10.0, 10.0, 0.0};
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IASEG[2], dinfo, st);
    const std::string description = hla_padded("Sement length variation in TENDRA", 100);
    if (st == 0) UPDATE_CHAR_ATTRIBUTE(object, s.IASEG[1], description, st);
    const std::array<std::int32_t, 1> iinfo = {100};
    if (st == 0) UPDATE_INT_ATTRIBUTE(object, s.IASEG[3], iinfo, st);
    if (st == 0) SEND_OBJ_UPDATES(object, st);
    // Comes after the send because in HLA an attribute can be updated only by its owner: the
    // initial 0 has to go out first, and then another federate can take over the value.
    if (st == 0) DIVEST_ATTR_OWNERSHIP(object, s.IASEG[0], 1, st);
    if (st != 0) return kHlaBridgeFailed;
  }
  return 0;
}

int send_exported_bodies(const HlaInitialData& d, int unit) {
  HLA_STATE& s = hla_state();
  if (s.NEXPB <= 0 || !s.IEXPB) return 0;
  const LineSystem& ls = *d.ls;
  both(unit, ListLine().t("                      - exported bodies").str());
  for (int i = 1; i <= s.NEXPB && sz(i) <= s.IEXPB->size(); ++i) {
    // Same numbering as in `supporting_body`: floater force bodies first, then vessels.
    const int b = (*s.IEXPB)[sz(i - 1)];
    if (b == 0) {
      // Body index 0: a floater model 0, or a vessel 0 in a run without
      // floater models.
      const std::string name = s.EXPNAM && sz(i) <= s.EXPNAM->size() ? (*s.EXPNAM)[sz(i - 1)] : "";
      unit_write(unit, "");
      unit_write(unit, ListLine().t("*** ERROR in exported body specification ***").str());
      unit_write(unit, ListLine()
                           .t("    HLA body object " + hla_trimmed(name) +
                              " is neither a TENDRA vessel nor a floater model (body index 0)")
                           .str());
      return -6;
    }
    std::array<double, 18> m{};
    for (int k = 0; k < 18; ++k) {
      // Body 3 starts at index 36. Values beyond the end of `a350` are sent as 0.
      const std::size_t p = sz(18 * (b - 1) + k);
      m[sz(k)] = p < ls.a350.size() ? ls.a350[p] : 0.0;
    }
    const std::span<const double> motion(m);
    const std::array<double, 6> zeros{};
    const int object = s.IOBEXB[sz(i - 1)];
    int st = 0;
    // The record is split into three groups of six: position, velocity and acceleration. Attribute
    // 3 repeats the position group and attribute 4 starts at zero.
    UPDATE_DP_ATTRIBUTE(object, s.IABODY[0], motion.subspan(0, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[1], motion.subspan(6, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[2], motion.subspan(12, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[3], motion.subspan(0, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[4], zeros, st);
    if (st == 0) SEND_OBJ_UPDATES(object, st);
    if (st != 0) return kHlaBridgeFailed;
  }
  return 0;
}

}  // namespace tendra
