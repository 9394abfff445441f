// Phase 3, the slender systems: the first geometry, forces, diameters and
// capacities of the positioning elements, the coupling elements, the FODHF
// lines and the cable line systems, each kind drawn by its own rule.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/coupled/line_system_export.h"
#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_wrappers.h"

namespace tendra::coupled_hla {

namespace {

// Seven digits only, while area_capacity carries a longer literal of its own; the last digits of
// every diameter derived here depend on which of the two is used.
constexpr double kPi = 3.141593;

using Vec3 = std::array<double, 3>;

// One object under construction: the counts, and the buffers of the tables
// (nodes and results) and of the set-up (segment values and maps), zeroed
// for the object so that what a rule leaves unset goes out as zeros.
struct Slender {
  // Every Slender writes into the same buffers behind this reference, so one object has to be sent
  // before the next is constructed: the constructor wipes whatever the previous one left.
  Setup& s;
  SlenderCounts n;

  // The buffers are cleared over their whole length rather than up to the counts, so neither a
  // smaller object nor a setter that skips its write can send values of the object before it.
  Slender(Setup& setup, const SlenderCounts& counts) : s(setup), n(counts) {
    std::fill(s.t.HLA_NODE_BUF.begin(), s.t.HLA_NODE_BUF.end(), 0.0);
    std::fill(s.t.HLA_ELEM_BUF.begin(), s.t.HLA_ELEM_BUF.end(), 0.0);
    for (auto* v : {&s.work.diameter, &s.work.capacity}) std::fill(v->begin(), v->end(), 0.0);
    for (auto* v : {&s.work.node_map, &s.work.segment_map, &s.work.line_map})
      std::fill(v->begin(), v->end(), 0);
  }

  // The counts fit the buffers sized from the registered maxima.
  bool fits() const {
    // Has to be asked before any value is written, because CATPRO and HLA_LINESYS_PACK fill the
    // buffers directly. One buffer is tested per count; capacity and the node and segment maps
    // rely on being sized along with the tested ones. Four nodes, for instance, need 12 values in
    // HLA_NODE_BUF.
    return n.NN >= 0 && n.NE >= 0 && n.NS >= 0 && n.NL >= 0 &&
           3 * static_cast<std::size_t>(n.NN) <= s.t.HLA_NODE_BUF.size() &&
           static_cast<std::size_t>(n.NE) <= s.t.HLA_ELEM_BUF.size() &&
           static_cast<std::size_t>(n.NS) <= s.work.diameter.size() &&
           2 * static_cast<std::size_t>(n.NL) <= s.work.line_map.size();
  }

  // Node numbers are one-based: node 3 fills offsets 6 to 8. A number outside 1 to NN is ignored,
  // so the write cannot leave the object's share of the buffer.
  void node(int k, const Vec3& x) {
    if (k < 1 || k > n.NN) return;
    std::copy(x.begin(), x.end(), s.t.HLA_NODE_BUF.begin() + 3 * (k - 1));
  }
  // Reads back what node() or CATPRO stored, and gives the origin for a number outside the object.
  // The wire of coupling_values uses it to repeat a node, list_profile to print one.
  Vec3 node(int k) const {
    if (k < 1 || k > n.NN) return {};
    const auto at = s.t.HLA_NODE_BUF.begin() + 3 * (k - 1);
    return {at[0], at[1], at[2]};
  }
  void result(int k, double v) {
    if (k >= 1 && k <= n.NE) s.t.HLA_ELEM_BUF[static_cast<std::size_t>(k - 1)] = v;
  }
  void segment(int k, double diameter, double capacity) {
    if (k < 1 || k > n.NS) return;
    s.work.diameter[static_cast<std::size_t>(k - 1)] = diameter;
    s.work.capacity[static_cast<std::size_t>(k - 1)] = capacity;
  }
  // Pair k lies at offsets 2k-2 and 2k-1, so pair 3 fills 4 and 5. The stored numbers stay
  // one-based, and a k beyond the limit is dropped.
  static void pair(std::vector<std::int32_t>& map, int k, int limit, int a, int b) {
    if (k < 1 || k > limit) return;
    map[static_cast<std::size_t>(2 * k - 2)] = a;
    map[static_cast<std::size_t>(2 * k - 1)] = b;
  }
  void element_nodes(int k, int a, int b) { pair(s.work.node_map, k, n.NE, a, b); }
  // Here and in line_elements, a and b are the first and last element, both included; in
  // element_nodes they are the two end nodes.
  void segment_elements(int k, int a, int b) { pair(s.work.segment_map, k, n.NS, a, b); }
  void line_elements(int k, int a, int b) { pair(s.work.line_map, k, n.NL, a, b); }

  // One line of one element from node 1 to node 2.
  void one_line_maps() {
    element_nodes(1, 1, 2);
    segment_elements(1, 1, 1);
    line_elements(1, 1, 1);
  }
  // Two lines: element 1 = (1, 2), element 2 = (3, 4).
  void two_line_maps() {
    element_nodes(1, 1, 2);
    element_nodes(2, 3, 4);
    for (int k = 1; k <= 2; ++k) {
      segment_elements(k, k, k);
      line_elements(k, k, k);
    }
  }

  // The lengths of the attribute buffers follow n, whatever the info words say. The chain stops at
  // the first update that fails, and the closing send runs only after all eight updates succeeded;
  // it is qualified because this member hides the namespace function of the same name.
  bool send(int object, const std::array<std::int32_t, 5>& info) {
    const auto first = [](const auto& v, int count) {
      // A negative count becomes an empty span, since a cast to size_t would turn it into a huge
      // length.
      return std::span(v).first(static_cast<std::size_t>(std::max(count, 0)));
    };
    const auto a = [&](int p) { return attr(s, HlaClass::SlenderSystem, p); };
    return update_int(s, object, a(1), info) &&
           update_dp(s, object, a(2), first(s.t.HLA_NODE_BUF, 3 * n.NN)) &&
           update_dp(s, object, a(3), first(s.t.HLA_ELEM_BUF, n.NE)) &&
           update_dp(s, object, a(4), first(s.work.diameter, n.NS)) &&
           update_dp(s, object, a(5), first(s.work.capacity, n.NS)) &&
           update_int(s, object, a(6), first(s.work.node_map, 2 * n.NE)) &&
           update_int(s, object, a(7), first(s.work.segment_map, 2 * n.NS)) &&
           update_int(s, object, a(8), first(s.work.line_map, 2 * n.NL)) &&
           coupled_hla::send(s, object);
  }
  bool send(int object) { return send(object, {n.NN, n.NE, n.NS, n.NL, 1}); }
};

double ff(const Setup& s) {
  return s.t.HLA_FORCE_FACTOR;
}
double modulus(const Setup& s) {
  return s.t.HLA_REF_MODULUS;
}

// Diameter and capacity (times ff) of a line of breaking strength K.
std::pair<double, double> line_diameter(const Setup& s, double K) {
  const double E = modulus(s);
  // Both branches rest on capacity = 0.014 * E * area, 71.42857 being 1 / 0.014. Without a
  // strength the diameter is set to 0.03, whose area is 0.000706858, and the capacity follows;
  // otherwise the diameter is solved from K. With E = 2.0e8 and K = 1000 the area is 0.000357 and
  // the diameter about 0.0213.
  if (K <= 1.0e-6) return {0.03, ff(s) * E * 0.014 * 0.000706858};
  return {std::sqrt(4.0 * K * 71.42857 / (kPi * E)), ff(s) * K};
}

// The capacity (times ff) of a breaking strength K, from the diameter D and
// the modulus M when K is not given; K keeps the replacement.
double area_capacity(const Setup& s, double& K, double D, double M) {
  // The same 0.014 rule with a given diameter: D = 0.1 and M = 2.0e8 give K of about 21991. K is a
  // reference, so callers pass a local copy of the model's value.
  if (K < 1.0e-6) K = 0.014 * M * (3.1415927 * D * D / 4.0);
  return K * ff(s);
}

Vec3 reals3(std::span<const float> v, long long w) {
  return {Setup::word(v, w), Setup::word(v, w + 1), Setup::word(v, w + 2)};
}

Vec3 on_body(const Setup& s, int B, const Vec3& x) {
  // body_point takes single precision, so the offset is narrowed first; the result comes back in
  // double.
  const std::array<float, 3> xf = {static_cast<float>(x[0]), static_cast<float>(x[1]),
                                   static_cast<float>(x[2])};
  Vec3 out{};
  body_point(s, B, xf.data(), out.data());
  return out;
}

// For directions, not points: subtracting the image of the body's origin removes the translation
// and leaves the turned vector.
Vec3 rotated(const Setup& s, int B, const Vec3& x) {
  const Vec3 origin = on_body(s, B, {0.0, 0.0, 0.0});
  const Vec3 p = on_body(s, B, x);
  return {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
}

Vec3 add(const Vec3& a, const Vec3& b, double f = 1.0) {
  return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]};
}

// ---- positioning elements ----

void kind_1(Slender& o, const Setup& s, int b, int e, int r) {
  const auto R = [&](long long w) { return static_cast<double>(Setup::word(s.a.RPOS, w)); };
  // Value 4 selects the form with two separate lines; any other value is drawn as a single line
  // between the body point and the fixed point.
  if (Setup::word(s.a.IPOS, e + 5) != 4) {
    // The visualisation draws the elongation from its body point to its
    // fixed point.
    const Vec3 fixed = reals3(s.a.RPOS, r + 11);
    const Vec3 attached = on_body(s, b, reals3(s.a.RPOS, r + 8));
    o.node(s.visual ? 2 : 1, fixed);
    o.node(s.visual ? 1 : 2, attached);
    o.result(1, ff(s) * R(r + 3));
    const auto [d, c] = line_diameter(s, R(r + 1));
    o.segment(1, d, c);
    o.one_line_maps();
    return;
  }
  const int w = Setup::word(s.a.IPOS, e + 3), v = Setup::word(s.a.IPOS, e + 4);
  // The two table dimensions w and v push the later words back. With r = 1, w = 3 and v = 2, p is
  // 30 and q is 36, so the capacity is read at word 29, the diameter base at 37 and the direction
  // at 38 to 40; L lies at 23.
  const int p = r + v + 2 * w * v + 15, q = p + w * v;
  const Vec3 d = reals3(s.a.RPOS, q + 2);
  const double L = R(r + v + w * v + 14);
  const Vec3 F = on_body(s, b, reals3(s.a.RPOS, r + 8));
  const Vec3 a = reals3(s.a.RPOS, r + 11);
  o.node(1, F);
  o.node(2, add(F, d, -1.0));
  o.node(3, a);
  o.node(4, add(a, d, L + 1.0));
  o.result(1, ff(s) * R(r + 3));
  o.result(2, ff(s) * R(r + 3));
  // Both lines take their diameter from the same word, so the second is drawn twelve times as
  // thick as the first.
  o.segment(1, 0.2 * R(q + 1), ff(s) * R(p - 1));
  o.segment(2, 2.4 * R(q + 1), ff(s) * R(p - 1));
  o.two_line_maps();
}

void kind_2(Slender& o, const Setup& s, int b, int e, int r) {
  const auto R = [&](long long w) { return static_cast<double>(Setup::word(s.a.RPOS, w)); };
  const int w = Setup::word(s.a.IPOS, e + 3);
  // Last entry minus first of the w values that start at word r + 38; with w = 4 that is word r +
  // 41 minus word r + 38.
  const double len = R(r + w + 37) - R(r + 38);
  const int mode = Setup::word(s.a.IPOS, e + 7);
  if (mode == 0) {
    const Vec3 P0 = reals3(s.a.RPOS, r + 8);
    const Vec3 U = on_body(s, b, reals3(s.a.RPOS, r + 11));
    const Vec3 t = rotated(s, b, reals3(s.a.RPOS, r + 15));
    o.node(1, P0);
    o.node(2, add(P0, t, len));
    o.node(3, U);
    o.node(4, add(U, t, -len));
  } else if (mode == 1) {
    const Vec3 F = on_body(s, b, reals3(s.a.RPOS, r + 8));
    const Vec3 G = reals3(s.a.RPOS, r + 11);
    const Vec3 t = reals3(s.a.RPOS, r + 15);
    o.node(1, F);
    o.node(2, add(F, t, len));
    o.node(3, G);
    o.node(4, add(G, t, -len));
  }
  o.result(1, ff(s) * R(r + 3));
  o.result(2, ff(s) * R(r + 3));
  // len serves twice, as the length of both lines and as the diameter of the first; the second has
  // a constant diameter.
  o.segment(1, len, ff(s) * R(r + w + 30));
  o.segment(2, 20.0, ff(s) * R(r + w + 30));
  o.two_line_maps();
}

void kind_7(Slender& o, const Setup& s, int b, int e, int r) {
  const auto R = [&](long long w) { return static_cast<double>(Setup::word(s.a.RPOS, w)); };
  const int w = Setup::word(s.a.IPOS, e + 3);
  // Nodes 1 and 2 move with the body and nodes 3 and 4 are fixed points, so under the two-line
  // maps element 1 is the body's line and element 2 the fixed one.
  o.node(1, on_body(s, b, reals3(s.a.RPOS, r + 3)));
  o.node(2, on_body(s, b, reals3(s.a.RPOS, r + 6)));
  o.node(3, reals3(s.a.RPOS, r + 10));
  o.node(4, reals3(s.a.RPOS, r + 13));
  for (int k = 1; k <= 2; ++k) {
    o.result(k, ff(s) * R(r + 16));
    o.segment(k, R(r + w + 16), ff(s) * R(r + w + 17));
  }
  o.two_line_maps();
}

// The profile of catenary line ELEMENT of body B on the listing: NP points
// from node N on with the catenary work lists' distances and tensions, when
// switch 4 of a visualisation asks for it.
void list_profile(const Slender& o, const Setup& s, int B, int ELEMENT, int N, int NP) {
  if (!s.visual || s.IPAR4 != 5) return;
  // The work lists hold the line CATPRO computed last, so the listing has to be written before the
  // next catenary line is evaluated.
  const std::vector<float>& x = s.t.HLA_CAT_WORK[0];
  const std::vector<float>& tension = s.t.HLA_CAT_WORK[2];
  const int unit = s.a.LUNIT;
  unit_write_empty(unit, 1);
  unit_write(unit, Line()
                       .X(5)
                       .A("Body")
                       .I(B, 3)
                       .A("  Line profile for positioning element")
                       .I(ELEMENT, 3)
                       .str());
  unit_write(
      unit, Line().A("    Hdist  ").X(9).A("Xg").X(12).A("Yg").X(12).A("Zg").X(10).A("Tens").str());
  // The distances run from the anchor; the listing measures them from the
  // fairlead. Tensions belong to the points that end their segments.
  const auto at = [](const std::vector<float>& v, int i) {
    return i >= 1 && i <= static_cast<int>(v.size())
               ? static_cast<double>(v[static_cast<std::size_t>(i - 1)])
               : 0.0;
  };
  // With distances 0, 50 and 120 the first column reads 120, 70 and 0. Points 1 and 2 both show
  // tension 1 and point 3 shows tension 2, because the first point ends no segment and borrows the
  // first tension.
  for (int p = 1; p <= NP; ++p) {
    const Vec3 g = o.node(N + p - 1);
    unit_write(unit, Line()
                         .F(at(x, NP) - at(x, p), 14, 5)
                         .F(g[0], 14, 5)
                         .F(g[1], 14, 5)
                         .F(g[2], 14, 5)
                         .F(ff(s) * at(tension, std::max(p - 1, 1)), 14, 5)
                         .str());
  }
}

// One catenary line of a group, from node n, element k and segment m on.
bool catenary_line(Slender& o, Setup& s, int b, int element, int l, int el, int rl, int& n, int& k,
                   int& m) {
  // n, k and m are the next free node, element and segment of the whole group, one-based. Each
  // line advances them past what it used, so the lines of a group must be built in order. el and
  // rl are the one-based starts of the line's integer and real records.
  const auto I = [&](long long w) { return Setup::word(s.a.IPOS, w); };
  const auto R = [&](long long w) { return static_cast<double>(Setup::word(s.a.RPOS, w)); };
  const int a3 = I(el + 3), a4 = I(el + 4), nseg = I(el + 9), s0 = I(el + 11);
  const long long h = rl + a3 + a4 + 4LL * a3 * a4 + 14;
  // Row a, column seg of a table stored row by row with nseg columns: for nseg = 3, S(3, 2) reads
  // word h + 13.
  const auto S = [&](int a, int seg) { return R(h + 6 + (a - 1) * nseg + (seg - 1)); };
  double kl = R(rl + 1);
  const Vec3 F = on_body(s, b, reals3(s.a.RPOS, rl + 8));
  // A line whose first word is 3 is never drawn in detail; for the others a flag word behind the
  // segment tables decides.
  const bool detailed = I(el) != 3 && I(el + s0 + 4 * nseg + 15) != 0;
  if (!detailed) {
    // The fixed end comes first and the body point second, the direction in which the detailed
    // profile also runs.
    o.node(n, reals3(s.a.RPOS, rl + 11));
    o.node(n + 1, F);
    o.result(k, ff(s) * R(rl + 3));
    if (I(el) == 3) {
      // The floor of 1000 applies to diameter and capacity alike, so a line with a small or zero
      // strength is drawn with sqrt(1000) / 832, about 0.038.
      const double C = std::max(kl, 1000.0);
      o.segment(m, std::sqrt(C) / 832.0, ff(s) * C);
    } else {
      // The single drawn segment stands for the whole line and takes its diameter and modulus from
      // the last segment's columns.
      const double D = S(3, nseg) * S(5, nseg);
      o.segment(m, D, area_capacity(s, kl, D, S(4, nseg) * S(5, nseg)));
    }
    o.element_nodes(k, n, n + 1);
    o.segment_elements(m, k, k);
    o.line_elements(l, k, k);
    // Two nodes are used up for one element, so the next line starts on a node of its own and
    // shares none with this one.
    n += 2;
    ++k;
    ++m;
    return true;
  }
  // The profile writes NP points from node n and NP - 1 results from
  // element k: both must fit, and NP the catenary work lists.
  const int np = I(el + s0 + 4 * nseg + 14) + 1;
  const auto ncatp = static_cast<int>(s.t.HLA_CAT_WORK[0].size());
  // The last node written is n + np - 1 and the last result k + np - 2: from n = k = 1, 11 points
  // use nodes 1 to 11 and elements 1 to 10. The size tests on rl and el come first because subspan
  // past the end is undefined.
  if (np < 2 || np > ncatp || n + np - 1 > o.n.NN || k + np - 2 > o.n.NE ||
      static_cast<std::size_t>(rl) > s.a.RPOS.size() ||
      static_cast<std::size_t>(el) > s.a.IPOS.size())
    return s.model_failure("catenary line " + std::to_string(l) + " of body " + std::to_string(b) +
                           " has " + std::to_string(np) + " profile points, beyond its " +
                           std::to_string(ncatp) +
                           " catenary points or its object's nodes and elements");
  const std::array<float, 3> fair = {static_cast<float>(F[0]), static_cast<float>(F[1]),
                                     static_cast<float>(F[2])};
  int got = 0;
  // The records are passed from their own first word on. Nodes and results land in the object's
  // buffers without passing through node() and result(), which is why the bounds are tested
  // beforehand and why the force factor is handed over: nothing here scales the results
  // afterwards.
  CATPRO(s.a.IPOS.subspan(static_cast<std::size_t>(el - 1)),
         s.a.RPOS.subspan(static_cast<std::size_t>(rl - 1)), fair, s.a.RCAT, s.t.HLA_CAT_WORK[0],
         s.t.HLA_CAT_WORK[1], s.t.HLA_CAT_WORK[2],
         std::span<double>(s.t.HLA_NODE_BUF).subspan(static_cast<std::size_t>(3 * (n - 1))),
         std::span<double>(s.t.HLA_ELEM_BUF).subspan(static_cast<std::size_t>(k - 1)), got, ff(s));
  list_profile(o, s, b, element, n, got);
  const int first = k;
  // Neighbouring segments share their joint node, since n advances by cs and not cs + 1. With 4
  // and 6 elements from n = k = 1, segment 1 has elements 1 to 4 on nodes 1 to 5, segment 2 has
  // elements 5 to 10 on nodes 5 to 11.
  for (int seg = 1; seg <= nseg; ++seg) {
    const int cs = I(el + nseg + 11 + seg);
    o.segment_elements(m + seg - 1, k, k + cs - 1);
    for (int i = 0; i < cs; ++i) o.element_nodes(k + i, n + i, n + i + 1);
    n += cs;
    k += cs;
  }
  // A separate pass because it covers at least one segment even when nseg is 0. kl lives across
  // the passes: if the line gives no strength, the value derived from segment 1 is kept and serves
  // the later segments once it reaches 1.0e-6.
  for (int seg = 1; seg <= std::max(nseg, 1); ++seg) {
    const double D = S(3, seg) * S(5, seg);
    o.segment(m + seg - 1, D, area_capacity(s, kl, D, S(4, seg) * S(5, seg)));
  }
  m += std::max(nseg, 1);
  // Steps over the line's closing node, which the segment loop left as the current one; otherwise
  // the next line would overwrite it.
  n += 1;
  o.line_elements(l, first, k - 1);
  return true;
}

bool send_positioning_elements(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    for (const PosElement& p : positioning_elements(s, b)) {
      HobjArray& table = s.t.table(HobjTable::HOBJ_POSELEM);
      const int object = table.contains(p.j, b) ? table(p.j, b) : -1;
      // Elements without a registered object, and those that positioning_elements marks as having
      // none of their own, are passed over without an error.
      if (object == -1 || !p.has_object) continue;
      Slender o(s, p.n);
      if (!o.fits())
        return s.model_failure("positioning element " + std::to_string(p.j) + " of body " +
                               std::to_string(b) + " outgrows its registered sizes");
      switch (p.kind) {
        case 1:
          kind_1(o, s, b, p.e, p.r);
          break;
        case 2:
          kind_2(o, s, b, p.e, p.r);
          break;
        case 7:
          kind_7(o, s, b, p.e, p.r);
          break;
        default: {
          // Kinds other than 1, 2 and 7 are catenary groups: one object holds NL lines, and these
          // counters run through all of them.
          int n = 1, k = 1, m = 1;
          for (int l = 1; l <= p.n.NL; ++l) {
            // The line l of a group is element p.j + l - 1, whose record positions stand in the
            // slots for p.j + l. For p.j = 4 and three lines these are elements 4 to 6. The real
            // positions follow the integer ones at a distance of control word 45.
            const int el = s.kb(b, s.ctrl(25) + p.j + l);
            const int rl = s.kb(b, s.ctrl(25) + s.ctrl(45) + p.j + l);
            if (!catenary_line(o, s, b, p.j + l - 1, l, el, rl, n, k, m)) return false;
          }
        }
      }
      if (!o.send(object)) return false;
    }
  }
  return true;
}

// ---- coupling elements ----

// End END (1 or 2) of coupling element I: the point at real offset X on its
// body, or the point of its controllable item.
Vec3 coupling_end(const Setup& s, int I, int END, int X) {
  const int c = s.cpl(I, 6);
  // Word 29 or 30 names the controllable item at end 1 or 2, and 0 means none. With an item, both
  // the body and the point come from the item and X is not used.
  const int u = s.cpl(I, 28 + END);
  if (u == 0) return on_body(s, s.cpl(I, 14 + END), reals3(s.a.RCPL, c + X));
  const int q = s.item(u, controllable::kReals);
  return on_body(s, s.item(u, controllable::kBody), reals3(s.a.RCTL, q));
}

bool ends_engaged(const Setup& s, int I) {
  // Both words must be something other than 0 and 1: 2 and 3 count as engaged, 2 and 1 do not.
  const int c27 = s.cpl(I, 27), c28 = s.cpl(I, 28);
  return c27 != 0 && c27 != 1 && c28 != 0 && c28 != 1;
}

void coupling_values(Slender& o, Setup& s, int I) {
  const int c = s.cpl(I, 6);
  const int t = s.cpl(I, 5);
  const int b1 = s.cpl(I, 15), b2 = s.cpl(I, 16);
  const int w17 = s.cpl(I, 17), w22 = s.cpl(I, 22), w31 = s.cpl(I, 31);
  const auto R = [&](long long w) { return static_cast<double>(Setup::word(s.a.RCPL, w)); };
  const double E = modulus(s);
  // Nodes, results or segment values that a case leaves out stay at the constructor's zeros, and a
  // type outside 1 to 7 sends nothing but zeros besides its counts.
  switch (t) {
    case 1:
      if (s.cpl(I, 21) != 4) {
        o.node(1, coupling_end(s, I, 1, 3));
        o.node(2, coupling_end(s, I, 2, 6));
        o.result(1, ff(s) * R(c + 9));
        const auto [d, cap] = line_diameter(s, R(c + 1));
        o.segment(1, d, cap);
        o.one_line_maps();
      } else {
        // The layout of kind_1's two-line form, one word shorter: c = 1, w17 = 3 and w22 = 2 give
        // p = 29 and q = 35.
        const int p = c + w22 + 2 * w17 * w22 + 14, q = p + w17 * w22;
        const Vec3 d = reals3(s.a.RCPL, q + 2);
        const double L = R(c + w22 + w17 * w22 + 13);
        const Vec3 x1 = reals3(s.a.RCPL, c + 3), x2 = reals3(s.a.RCPL, c + 6);
        o.node(1, on_body(s, b1, x1));
        // d is added before the transformation, so each line turns with its own body; kind_1 adds
        // it in global axes instead.
        o.node(2, on_body(s, b1, add(x1, d, -1.0)));
        o.node(3, on_body(s, b2, x2));
        o.node(4, on_body(s, b2, add(x2, d, L + 1.0)));
        o.result(1, ff(s) * R(c + 9));
        o.result(2, ff(s) * R(c + 9));
        o.segment(1, 0.2 * R(q + 1), ff(s) * R(p - 1));
        o.segment(2, 2.4 * R(q + 1), ff(s) * R(p - 1));
        o.two_line_maps();
      }
      break;
    case 2: {
      if (ends_engaged(s, I)) {
        o.node(1, coupling_end(s, I, 1, 2));
        for (int i = 1; i <= w31; ++i) {
          // Each intermediate point has a pair of reals, the item number and a state, starting at
          // c + 20 and c + 21 for i = 1.
          const int item = static_cast<int>(R(c + 18 + 2 * i));
          if (static_cast<int>(R(c + 19 + 2 * i)) >= 2) {
            o.node(i + 1, reals3(s.a.RCTL, s.item(item, controllable::kReals) + 16));
          } else {
            // A point that is not in use repeats the node before it. That gives an element of zero
            // length and keeps the node and element counts as registered. The loop has to run
            // upwards for this, starting from end 1.
            o.node(i + 1, o.node(i));
          }
        }
        o.node(o.n.NN, coupling_end(s, I, 2, 5));
        for (int k = 1; k <= o.n.NE; ++k) o.result(k, ff(s) * R(c + 8));
      }
      // The visualisation takes its diameters and capacities from this
      // first send alone: a slack wire gets them too.
      if (s.visual || ends_engaged(s, I)) {
        // The diameter of a round section whose area times E equals word c + 12: for 1.0e6 and E =
        // 2.0e8 it is about 0.0798.
        const double D = std::sqrt(4.0 * R(c + 12) / (kPi * E));
        double k1 = R(c + 1);
        o.segment(1, D, area_capacity(s, k1, D, E));
      }
      // The maps depend only on the counts, so they are sent even while the wire is slack and its
      // nodes and forces are zero.
      for (int k = 1; k <= o.n.NE; ++k) o.element_nodes(k, k, k + 1);
      o.segment_elements(1, 1, o.n.NE);
      o.line_elements(1, 1, o.n.NE);
      break;
    }
    case 3: {
      // For this type word 15 is a point number and not a body: point 4 takes words 10 to 12 of
      // RPOINT as global coordinates.
      const int point = s.cpl(I, 15);
      o.node(1, reals3(s.a.RPOINT, 3LL * (point - 1) + 1));
      o.node(2, coupling_end(s, I, 2, 2));
      o.result(1, ff(s) * R(c + 5));
      const double D = std::sqrt(4.0 * R(c + 12) / (kPi * E));
      double k1 = R(c + 1);
      o.segment(1, D, area_capacity(s, k1, D, E));
      o.one_line_maps();
      break;
    }
    case 4:
    case 7: {
      if (t == 4 || ends_engaged(s, I)) {
        const Vec3 x1 = coupling_end(s, I, 1, 2), x3 = coupling_end(s, I, 2, 5);
        o.node(1, x1);
        // The midpoint splits the element in two so that each half can carry its own force, from
        // words c + 8 and c + 12; both halves belong to one segment.
        o.node(2, {(x1[0] + x3[0]) / 2.0, (x1[1] + x3[1]) / 2.0, (x1[2] + x3[2]) / 2.0});
        o.node(3, x3);
        o.result(1, ff(s) * R(c + 8));
        o.result(2, ff(s) * R(c + 12));
      }
      if (t == 4 || s.visual || ends_engaged(s, I)) {
        double D = R(c + 16);
        // Type 4 gives its modulus directly, type 7 as a product of two words. The replacements
        // below concern type 4 alone, and a visualisation gets them whatever the model holds.
        double M = t == 4 ? R(c + 17) : R(c + 17) * R(c + 18);
        if (t == 4 && (s.visual || D < 1.0e-6)) D = 0.1;
        if (t == 4 && (s.visual || M < 1.0e-6)) M = E;
        double k1 = R(c + 1);
        o.segment(1, D, area_capacity(s, k1, D, M));
      }
      o.element_nodes(1, 1, 2);
      o.element_nodes(2, 2, 3);
      o.segment_elements(1, 1, 2);
      o.line_elements(1, 1, 2);
      break;
    }
    case 5: {
      const Vec3 X1 = on_body(s, b1, reals3(s.a.RCPL, c + 3));
      const Vec3 X2 = on_body(s, b2, reals3(s.a.RCPL, c + 6));
      // The direction belongs to body 2 and is used for both lines, so the line at body 1 also
      // turns with body 2.
      const Vec3 t2 = rotated(s, b2, reals3(s.a.RCPL, c + 3 * w17 + 25));
      const double len = R(c + w17 + 21) - R(c + 22);
      o.node(1, X1);
      o.node(2, add(X1, t2, len));
      o.node(3, X2);
      o.node(4, add(X2, t2, -len));
      o.result(1, ff(s) * R(c + 9));
      o.result(2, ff(s) * R(c + 9));
      o.segment(1, len, ff(s) * R(c + 2 * w17 + 21));
      o.segment(2, 20.0, ff(s) * R(c + 2 * w17 + 21));
      o.two_line_maps();
      break;
    }
    case 6:
      o.node(1, on_body(s, b1, reals3(s.a.RCPL, c + 3)));
      o.node(2, on_body(s, b1, reals3(s.a.RCPL, c + 6)));
      o.node(3, on_body(s, b2, reals3(s.a.RCPL, c + 9)));
      o.node(4, on_body(s, b2, reals3(s.a.RCPL, c + 12)));
      for (int k = 1; k <= 2; ++k) {
        o.result(k, ff(s) * R(c + 15));
        o.segment(k, R(c + w17 + 27), ff(s) * R(c + w17 + 28));
      }
      o.two_line_maps();
      break;
    default:
      break;
  }
}

bool send_coupling_elements(Setup& s) {
  for (int i = 1; i <= s.NCPL(); ++i) {
    HobjArray& table = s.t.table(HobjTable::HOBJ_COUPLING);
    const int object = table.contains(i, 1) ? table(i, 1) : -1;
    bool has_object = false;
    const SlenderCounts n = coupling_counts(s, i, has_object);
    if (object == -1 || !has_object) continue;
    Slender o(s, n);
    if (!o.fits())
      return s.model_failure("coupling element " + std::to_string(i) +
                             " outgrows its registered sizes");
    coupling_values(o, s, i);
    if (!o.send(object)) return false;
  }
  return true;
}

// ---- FODHF lines ----

bool send_fodhf_lines(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    // Number of the current segment within the body, running on from line to line, because the
    // segment tables are stored per body and not per line.
    int first = 1;
    for (int j = 1; j <= s.kb(b, 150); ++j) {
      const int pair = 2 * (s.a.NDHF * (b - 1) + j - 1);
      const int ns = Setup::word(s.a.IDHF, pair + 1);
      if (Setup::word(s.a.IDHF, pair + 2) != 1) continue;
      HobjArray& table = s.t.table(HobjTable::HOBJ_FODHF);
      const int object = table.contains(j, b) ? table(j, b) : -1;
      const SlenderCounts counts = fodhf_counts(s, b, j, first);
      if (object == -1) {
        // The unsent line still owns ns segments, which have to be stepped over so that the next
        // line reads its own.
        first += ns;
        continue;
      }
      Slender o(s, counts);
      if (!o.fits())
        return s.model_failure("FODHF line " + std::to_string(j) + " of body " + std::to_string(b) +
                               " outgrows its registered sizes");
      // Unlike the catenary counters these hold the nodes and elements already used, hence the + 1
      // in the numbers below.
      int n = 0, k = 0;
      for (int seg = 1; seg <= ns; ++seg, ++first) {
        const int nel = Setup::word(s.a.IDHSEG, s.kb(b, 84) + 8 * (first - 1));
        const long long at = s.kb(b, 85) + 20LL * (first - 1);
        const double Q = Setup::word(s.a.RDHSEG, at);
        Vec3 A = reals3(s.a.RDHSEG, at + 2), B = reals3(s.a.RDHSEG, at + 5);
        double D = 0.0;
        if (nel == 0) {
          // Q is taken as the volume of a cylinder as long as it is thick, so D is the cube root
          // of 4Q / pi. Below 0.0007854, the volume for D = 0.1, that diameter is the floor.
          D = Q < 0.0007854 ? 0.1 : std::pow(4.0 * Q / kPi, 0.333333);
          const Vec3 ab = add(B, A, -1.0);
          const double len = std::sqrt(ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]);
          // Coinciding ends give a zero direction instead of a division by zero; both drawn ends
          // then fall on A.
          const Vec3 u = len > 0.0 ? Vec3{ab[0] / len, ab[1] / len, ab[2] / len} : Vec3{};
          // The piece is centred on A with length D. B must be set first, since the next statement
          // overwrites A.
          B = add(A, u, D / 2.0);
          A = add(A, u, -D / 2.0);
        } else {
          // Here Q is a cross-section area, and 0.007854 is the area of the same minimum diameter
          // 0.1.
          D = Q < 0.007854 ? 0.1 : 2.0 * std::sqrt(Q / kPi);
        }
        const int ne = std::max(nel, 1);
        const Vec3 GA = on_body(s, b, A), GB = on_body(s, b, B);
        const Vec3 step = {(GB[0] - GA[0]) / ne, (GB[1] - GA[1]) / ne, (GB[2] - GA[2]) / ne};
        for (int i = 0; i < ne; ++i) o.node(n + 1 + i, add(GA, step, i));
        // The last node is set from GB itself, free of the rounding in the steps. Segments do not
        // share nodes: one with ne = 4 uses five, and the next starts on a sixth.
        o.node(n + 1 + ne, GB);
        for (int i = 1; i <= ne; ++i) {
          o.element_nodes(k + i, n + i, n + i + 1);
          o.result(k + i, 0.0);
        }
        o.segment_elements(seg, k + 1, k + ne);
        o.segment(seg, D, 100.0 * ff(s));
        n += ne + 1;
        k += ne;
      }
      o.line_elements(1, 1, k);
      // The info words carry the totals reached by the loop, whereas the buffer lengths come from
      // fodhf_counts.
      if (!o.send(object, {n, k, ns, 1, 1})) return false;
    }
  }
  return true;
}

// ---- cable line systems ----

// Positions in the line index record (integer words, then the real words
// behind NR of them), and the pool rows of the cable solver's index table.
constexpr int kCrossSectionWords = 1, kSystemRecords = 2, kLineList = 3, kLineRecords = 4,
              kSegmentRecords = 5, kSegmentSections = 6, kLineElementRanges = 9;
// Counted behind the NR integer positions: with NR = 20 the cross sections' position is word 23 of
// the record.
constexpr int kCrossSections = 3;
constexpr int kElementNodesRow = 6, kCoordinatesRow = 1, kEndForcesRow = 2;
constexpr int kLineSystemWords = 22, kStrengthValue = 7;

// V from one-based position P on; empty when P lies outside V.
template <class T>
std::span<const T> from(std::span<const T> v, long long P) {
  if (P < 1 || P > static_cast<long long>(v.size())) return {};
  return v.subspan(static_cast<std::size_t>(P - 1));
}

// Whether words FIRST to LAST (one-based) lie in V.
template <class T>
bool holds(std::span<const T> v, long long first, long long last) {
  // An empty range holds wherever it lies, so a system without lines, elements or nodes passes
  // even if its position is meaningless.
  return last < first || (first >= 1 && last <= static_cast<long long>(v.size()));
}

// Cable line system S: HLA_LINESYS_DIMS gives its counts again and
// HLA_LINESYS_PACK fills the nodes, the mean end forces times ff, the
// segment diameters and capacities and the three maps from the line tables
// and the cable solver's pools.
bool send_line_system(Setup& s, int S, int object) {
  LineSystemTables T;
  if (!line_system_tables(s, S, true, T)) return false;
  int type = 0, nlines = 0, nseg = 0, nel = 0, nnod = 0, aout = 0;
  HLA_LINESYS_DIMS(0, T.sysrec, T.lines, T.linerec, T.elmrec, S, 0, type, nlines, nseg, nel, nnod,
                   aout);
  // The braces list the counts from lines to nodes, the reverse of the order in which send writes
  // them.
  Slender o(s, {nlines, nseg, nel, nnod});
  if (!o.fits())
    return s.model_failure("cable line system " + std::to_string(S) +
                           " outgrows its registered sizes");
  // Writes straight into the shared buffers, so it relies on fits() and on the ranges that
  // line_system_tables tested with POOLS set.
  HLA_LINESYS_PACK(T.sysrec, T.lines, T.linecopy, T.linerec, T.elmrec, T.elmprop, T.prop,
                   T.noderec, T.coord, T.elforce, S, nlines, nel, nnod, 1, T.nprop, ff(s),
                   s.work.line_map, s.work.segment_map, s.work.node_map, s.work.diameter,
                   s.work.capacity, s.t.HLA_NODE_BUF, s.t.HLA_ELEM_BUF);
  return o.send(object);
}

bool send_line_systems(Setup& s) {
  for (int i = 1; i <= s.a.NLSYS; ++i) {
    HobjArray& table = s.t.table(HobjTable::HOBJ_LINESYS);
    const int object = table.contains(i, 1) ? table(i, 1) : -1;
    if (object != -1 && !send_line_system(s, i, object)) return false;
  }
  return true;
}

}  // namespace

// Tests each range before it reads from it, in the order in which one table points into the next.
// T is filled step by step: without POOLS only the tables needed for counting are set, and after a
// refusal it is incomplete.
bool line_system_tables(Setup& s, int S, bool POOLS, LineSystemTables& T) {
  const auto refuse = [&](const std::string& what) {
    return s.model_failure("cable line system " + std::to_string(S) + ": " + what);
  };
  const int nr = s.a.NW204;
  const auto table = [&](int w) {
    return w <= nr ? from(std::span<const std::int32_t>(s.a.LSLINES), Setup::word(s.a.LSSYS, w))
                   : std::span<const std::int32_t>{};
  };
  T.sysrec = table(kSystemRecords);
  if (S < 1 || !holds(T.sysrec, 1, static_cast<long long>(S) * kLineSystemWords))
    return s.model_failure("cable line system " + std::to_string(S) +
                           " lies outside its system records");
  const auto rec = [&](int w) {
    return T.sysrec[static_cast<std::size_t>((S - 1) * kLineSystemWords + w - 1)];
  };
  // A system whose word 12 is not 1 succeeds with only sysrec filled; the other tables stay empty
  // and are not tested.
  if (rec(12) != 1) return true;
  T.lines = table(kLineList);
  T.linerec = table(kLineRecords);
  T.elmrec = table(kSegmentRecords);
  const int first = rec(1), nlines = rec(2), nel = rec(4), nnod = rec(6);
  // Must come before the range tests, which would accept a negative count as an empty range.
  if (nlines < 0 || nel < 0 || nnod < 0) return refuse("negative counts in its record");
  if (!holds(T.lines, first, static_cast<long long>(first) + nlines - 1))
    return refuse("its lines lie outside the line list");
  std::vector<std::int32_t> segments;  // the published segments' records
  for (int l = 0; l < nlines; ++l) {
    const int line = T.lines[static_cast<std::size_t>(first + l - 1)];
    if (!holds(T.linerec, 2LL * line - 1, 2LL * line))
      return refuse("line " + std::to_string(line) + " lies outside the line records");
    const int e1 = T.linerec[static_cast<std::size_t>(2 * line - 2)];
    const int count = T.linerec[static_cast<std::size_t>(2 * line - 1)];
    if (count > 0 && !holds(T.elmrec, 2LL * e1 - 1, 2LL * (static_cast<long long>(e1) + count - 1)))
      return refuse("the segments of line " + std::to_string(line) +
                    " lie outside the segment records");
    for (int e = e1; e < e1 + count; ++e)
      if (T.elmrec[static_cast<std::size_t>(2 * e - 2)] == 1) segments.push_back(e);
  }
  if (!POOLS) return true;

  T.linecopy = table(kLineElementRanges);
  // Ranges go by place in the line list, not by line number: first = 5 with three lines needs
  // words 9 to 14.
  if (!holds(T.linecopy, 2LL * first - 1, 2LL * (first + nlines - 1)))
    return refuse("its element ranges lie outside the line integer table");
  T.elmprop = table(kSegmentSections);
  T.nprop = Setup::word(table(kCrossSectionWords), 1);
  T.prop = nr >= 1 ? from(std::span<const float>(s.a.LSPROP),
                          Setup::word(s.a.LSSYS, nr + kCrossSections))
                   : std::span<const float>{};
  for (const int e : segments) {
    const int type = Setup::word(T.elmprop, e);
    // The row of each published segment must reach its strength value: type 2 with 10 words a row
    // needs word 17 to exist.
    if (T.nprop < kStrengthValue || type < 1 ||
        !holds(T.prop, 1, static_cast<long long>(type - 1) * T.nprop + kStrengthValue))
      return refuse("segment " + std::to_string(e) +
                    " has no diameter and strength in the cross sections");
  }
  const int ld = s.a.NW205;
  if (ld < kElementNodesRow || !holds(s.a.LSLINEREC, 1, 3LL * ld * S))
    return refuse("it lies outside the cable index table");
  const auto pos = [&](int row, int kind) {
    // The table has ld rows, three pool kinds and one block per system: ld = 8, system 2, row 6
    // and kind 3 give word 46.
    return Setup::word(s.a.LSLINEREC, row + ld * (kind - 1) + 3LL * ld * (S - 1));
  };
  const long long pn = pos(kElementNodesRow, 1), pc = pos(kCoordinatesRow, 3),
                  pf = pos(kEndForcesRow, 3);
  // Two node numbers and six end forces per element, three coordinates per node.
  if (!holds(s.a.LSELMREC, pn, pn + 2LL * nel - 1) ||
      !holds(s.a.LSCOORD, pc, pc + 3LL * nnod - 1) || !holds(s.a.LSCOORD, pf, pf + 6LL * nel - 1))
    return refuse("its nodes or elements lie outside the cable solver's pools");
  T.noderec = nel > 0 ? from(s.a.LSELMREC, pn) : std::span<const std::int32_t>{};
  T.coord = nnod > 0 ? from(s.a.LSCOORD, pc) : std::span<const double>{};
  T.elforce = nel > 0 ? from(s.a.LSCOORD, pf) : std::span<const double>{};
  return true;
}

// The kinds share the value buffers and go out one after the other; the first failure ends the
// phase, with the objects before it already sent.
bool send_slender_values(Setup& s) {
  return send_positioning_elements(s) && send_coupling_elements(s) && send_fodhf_lines(s) &&
         send_line_systems(s);
}

}  // namespace tendra::coupled_hla
