/*
 * Expands line types, components and line topology into the global segment, element, node and
 * stiffness arrays of the static system. One pass over the lines hands out segment, element,
 * component and table positions from running counters, so the order of lines and segments decides
 * the numbering. Work that needs the finished numbering follows: drag chain elements, drag
 * amplification, general section tables and the stress-strain curves of hysteretic bending. Most
 * access goes through bounds-checked one-based views, where a missing word reads as zero and a
 * write outside is dropped. Negative status stops the run, while a positive one is a warning
 * carried to the end.
 */
#include "static_module/element_generation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "static_module/section_tables.h"
#include "static_module/system_arrays.h"

namespace tendra {

namespace {

// Component type codes of the model database.
constexpr int kCrs1 = 1, kCrs2 = 2, kConb = 4, kFlex = 5, kCrs3 = 8, kCrs4 = 9, kCrs5 = 10,
              kCrs6 = 11, kCrs0 = 14, kDrag = 16;

// Reference ring of a bending curve with hysteresis: radius and area.
constexpr float kRingRadius = 1.0F;
constexpr float kRingArea = 0.0006283185F;

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

int at(std::span<const std::int32_t> a, int k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

// One numbered array of the work array in its own element view, with its
// length; elements outside it read 0 and are not written.
template <class T>
class Arr {
 public:
  Arr() = default;
  // The element type selects the view: 8-byte types read the array as doubles, float as reals and
  // anything else as integers. The view stays valid only while the array keeps its place in the
  // work array.
  Arr(std::span<std::int32_t> iwa, int n) {
    const ArrayViews a(iwa);
    std::span<T> s;
    if constexpr (sizeof(T) == 8) {
      s = a.dbls(n);
    } else if constexpr (std::is_same_v<T, float>) {
      s = a.reals(n);
    } else {
      s = a.ints(n);
    }
    p_ = s.data();
    len_ = static_cast<std::int64_t>(s.size());
  }
  // Absent or short arrays read as zero, which the generator uses to mean "not given" for optional
  // component data.
  T get(std::int64_t i) const { return (i >= 1 && i <= len_) ? p_[i - 1] : T{}; }
  void set(std::int64_t i, T v) {
    if (i >= 1 && i <= len_) p_[i - 1] = v;
  }
  T& ref(std::int64_t i) { return p_[i - 1]; }  // caller has checked the bound
  std::int64_t size() const { return len_; }
  bool ok() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
  std::int64_t len_ = 0;
};

using IArr = Arr<std::int32_t>;
using SArr = Arr<float>;
using DArr = Arr<double>;

// Words taken by a stiffness table: one for a constant, two per point for a curve, none if absent,
// so 4 points take 8. It must agree with what Generator::stiffness stores, because stress_strain
// uses it to step over the first table.
int table_size(int v) {
  return v == 1 ? 1 : (v > 1 ? 2 * v : 0);
}

// Section types with the same properties about both bending axes. The list has to match the one
// that sets sym_class_ to 1 in segment.
bool class_one(int type) {
  return type == kCrs0 || type == kCrs1 || type == kCrs3 || type == kCrs6;
}

// Holds views of the system arrays and the counters of the single generation pass. The views are
// taken once in the constructor, so the arrays must be defined before and must not move while run
// is working. Counters only go forward, which makes an object good for one run.
class Generator {
 public:
  Generator(std::span<std::int32_t> iwa, const GensysInput& in, int unit)
      : iwa_(iwa), in_(in), unit_(unit) {
    keypar_ = IArr(iwa, kKeyparArray);
    iaseda_ = IArr(iwa, 26);
    raseda_ = SArr(iwa, 27);
    stfdat_ = SArr(iwa, 28);
    ipstfd_ = IArr(iwa, 29);
    iasnc_ = IArr(iwa, 31);
    inocom_ = IArr(iwa, 33);
    rnocom_ = SArr(iwa, 34);
    iconb_ = IArr(iwa, 35);
    iconf2_ = IArr(iwa, 36);
    stdaco_ = DArr(iwa, 37);
    linfem_ = IArr(iwa, 51);
    nodsup_ = IArr(iwa, 57);
    icmpsg_ = IArr(iwa, 58);
    icmpno_ = IArr(iwa, 59);
    ippofl_ = IArr(iwa, 83);
    ipoflo_ = IArr(iwa, 84);
    rpoflo_ = SArr(iwa, 85);
    msopt_ = IArr(iwa, 345);
    soipar_ = SArr(iwa, 346);
    ipscp_ = IArr(iwa, 347);
    a369_ = IArr(iwa, 369);
    a374_ = DArr(iwa, 374);
    a390_ = IArr(iwa, 390);
    a392_ = DArr(iwa, 392);
  }

  int run();

 private:
  // Model-database access: element e of integer (real) array n, 0 when the
  // array is not in core or shorter.
  int mi(int n, int e) const { return IArr(iwa_, n).get(e); }
  float mr(int n, int e) const { return SArr(iwa_, n).get(e); }
  int ci(int c) const { return at(in_.model.comp_int, c); }
  int cr(int c) const { return at(in_.model.comp_real, c); }

  // Segment records are 41 reals and 27 integers. Word 2 of segment 3 is real 84 and integer 56.
  // The real form returns an unchecked reference, so seg must lie within the defined array; the
  // integer forms are checked.
  float& rs(int seg, int w) { return raseda_.ref(41LL * (seg - 1) + w); }
  void is(int seg, int w, int v) { iaseda_.set(27LL * (seg - 1) + w, v); }
  int is(int seg, int w) const { return iaseda_.get(27LL * (seg - 1) + w); }

  int register_node_component(int N, int seg, bool line_end);
  bool segment(int line, int k, int NI, int NR, int fluid, int flow, const float fvals[4],
               const float* extra);
  void stiffness(int seg, int type, int CI, int CR);
  void soil(int line, int k, int seg, int S, int nel, int first_el);
  bool drag_blocks(int seg, int first, int nel);
  bool amplify();
  bool general_sections();
  bool stress_strain();
  // Passes the status through ERRRTN, which gets ierr_ by reference, so callers return the member
  // and not the argument they gave.
  int fail(int status, int label) {
    ierr_ = status;
    ERRRTN("GENSYS", label, unit_, ierr_);
    return ierr_;
  }

  std::span<std::int32_t> iwa_;
  const GensysInput& in_;
  int unit_;
  int ierr_ = 0;
  IArr keypar_, iaseda_, ipstfd_, iasnc_, inocom_, iconb_, iconf2_, linfem_, nodsup_, icmpsg_,
      icmpno_, ippofl_, ipoflo_, msopt_, ipscp_, a369_, a390_;
  SArr raseda_, stfdat_, rnocom_, rpoflo_, soipar_;
  DArr stdaco_, a374_, a392_;

  int iseg_ = 0;       // global segment
  int iel_ = 0;        // last global element
  int nodcom_ = 0;     // node components registered
  int nball_ = 0, nflex_ = 0;
  // These positions are one-based and point at the next free word; each store has to advance them
  // by exactly what it wrote.
  int stdaco_pos_ = 1;
  int stf_pos_ = 1;
  int ngen_ = 0, ipoflo_pos_ = 1, rpoflo_pos_ = 1;
  int soil_point_ = 1;
  int sym_class_ = 1;
  int crs0_memory_ = 20;
  int pending_connector_ = 0;  // node component of a connector before the next segment
};

// Gives a node component the next number m and fills its 3 integer and 21 real words, clearing
// them first so that types which set fewer words leave zeros. Components that are elements
// themselves also take the next element number. Returns m for the segment record.
int Generator::register_node_component(int N, int seg, bool line_end) {
  const int m = ++nodcom_;
  const int CI = ci(N), CR = cr(N);
  const int type = mi(CI, 1);
  const std::int64_t w = 3LL * (m - 1);
  const std::int64_t r = 21LL * (m - 1);
  for (int k = 1; k <= 3; ++k) inocom_.set(w + k, 0);
  for (int k = 1; k <= 21; ++k) rnocom_.set(r + k, 0.0F);
  icmpno_.set(m, N);
  inocom_.set(w + 1, type);
  const float gw = in_.GW, rho = in_.WATDEN;
  if (type == kDrag) {
    // The element is not known yet, so the segment number is kept with a minus sign. At the end of
    // run it is replaced by the segment's last element for code 2 or its first for code 1.
    inocom_.set(w + 2, -seg);
    inocom_.set(w + 3, line_end ? 2 : 1);
    for (int k = 1; k <= 5; ++k) rnocom_.set(r + k, mr(CR + 1, k));
  } else if (type == kFlex) {
    const int f = ++nflex_;
    inocom_.set(w + 3, f);
    // Mass, volume and the three radii of gyration in words 1 to 5; drag,
    // added mass and rotational added inertia in 6 to 14, where the mass
    // and load routines and the component print read them.
    for (int k = 1; k <= 5; ++k) rnocom_.set(r + k, mr(CR + 1, k));
    // Submerged weight: mass less displaced water, times gw. Mass 1.5, volume 1.0, water density
    // 1.025 and gw 9.81 give about 4.66.
    rnocom_.set(r + 15, (mr(CR + 1, 1) - mr(CR + 1, 2) * rho) * gw);
    for (int k = 1; k <= 9; ++k) rnocom_.set(r + 5 + k, mr(CR + 5, k));
    // Words 5 to 10 of this array land in 16 to 21; its words 1 to 4 go to the double array below,
    // ahead of the tables.
    for (int k = 5; k <= 10; ++k) rnocom_.set(r + 11 + k, mr(CR + 13, k));
    const std::int64_t q = 6LL * (f - 1);
    iconf2_.set(q + 6, stdaco_pos_);
    for (int k = 1; k <= 4; ++k) stdaco_.set(stdaco_pos_ + k - 1, mr(CR + 13, k));
    stdaco_pos_ += 4;
    int src = 1;  // position in the fourth real array, two words per point
    // Four tables share one source array. A constant uses two source words but stores one; a curve
    // of c points stores all first members and then all second members. Counts 1 and 3 move src
    // from 1 to 3 to 9 and store 1 + 6 words.
    for (int d = 1; d <= 4; ++d) {
      const int c = mi(CI + 4, d);
      iconf2_.set(q + d, c);
      if (c == 1) {
        stdaco_.set(stdaco_pos_, mr(CR + 3, src));
        stdaco_pos_ += 1;
        src += 2;
      } else if (c > 1) {
        for (int i = 0; i < c; ++i) {
          stdaco_.set(stdaco_pos_ + i, mr(CR + 3, src + 2 * i));
          stdaco_.set(stdaco_pos_ + c + i, mr(CR + 3, src + 2 * i + 1));
        }
        stdaco_pos_ += 2 * c;
        src += 2 * c;
      }
    }
  } else {
    inocom_.set(w + 2, mi(CI + 2, 1));
    const float mass = mr(CR + 1, 1), volume = mr(CR + 1, 2);
    rnocom_.set(r + 1, mass);
    rnocom_.set(r + 2, volume);
    rnocom_.set(r + 15, (mass - volume * rho) * gw);
    // Drag in words 6 to 8, added mass in 9 to 11.
    for (int k = 1; k <= 6; ++k) rnocom_.set(r + 5 + k, mr(CR + 5, k));
    if (type == kConb) {
      const int b = ++nball_;
      inocom_.set(w + 3, b);
      for (int k = 1; k <= 3; ++k) iconb_.set(3LL * (b - 1) + k, mi(CI + 3, k));
    }
  }
  // A ball or flex joint is an element of its own at its node.
  if (type == kConb || type == kFlex) {
    ++iel_;
    // The minus sign separates joint elements from those of a segment, which hold a positive
    // segment number. amplify relies on it to pass over joints.
    iasnc_.set(iel_, -m);
  }
  return m;
}

// Appends one segment's stiffness data at stf_pos_ in a fixed order: first table, bending data,
// torsion table. The start goes to ipstfd_ and later readers find each part by counting words, so
// sizes and order must stay in step with table_size and stress_strain. sym_class_ must already be
// set for this segment.
void Generator::stiffness(int seg, int type, int CI, int CR) {
  ipstfd_.set(seg, stf_pos_);
  const auto store = [&](int offset, float v) { stfdat_.set(stf_pos_ + offset, v); };
  const auto table = [&](int count, int n) {
    if (count == 1) {
      store(0, mr(n, 1));
      stf_pos_ += 1;
    } else if (count > 1) {
      // Source pairs are interleaved and get separated here: f1 s1 f2 s2 is stored as s1 s2 f1 f2.
      for (int i = 0; i < count; ++i) {
        store(i, mr(n, 2 * i + 2));          // second members
        store(count + i, mr(n, 2 * i + 1));  // first members
      }
      stf_pos_ += 2 * count;
    }
  };
  table(mi(CI + 1, 1), CR + 2);

  const int N = mi(CI + 1, 2), opt = mi(CI + 1, 4), o8 = mi(CI + 1, 5);
  const bool c1 = sym_class_ == 1;
  const auto b = [&](int i) { return mr(CR + 3, i); };
  // Constant bending stiffness. A class 1 section gives one value that is stored for both axes, a
  // class 2 section gives one per axis.
  if (N == 1) {
    if (opt == 0) {
      if (c1) {
        store(0, b(1));
        store(1, b(1));
        stf_pos_ += 2;
        if (o8 == 1) {
          store(0, b(2));
          store(1, b(2));
          stf_pos_ += 2;
        }
      } else {
        store(0, b(1));
        store(1, b(2));
        stf_pos_ += 2;
      }
    } else {
      const float A = b(1), B = c1 ? b(3) : b(4), C = c1 ? b(1) : b(2), D = c1 ? b(3) : b(5),
                  E = c1 ? b(2) : b(3), F = c1 ? b(4) : b(6);
      // Two values given at the ends E and F of a range become a start value and a slope. A = 100
      // at E = 10 and B = 140 at F = 30 give the slope 2. Both axes are stored, followed by E and
      // F.
      const float span = F - E;
      const float values[6] = {A, (B - A) / span, C, (D - C) / span, E, F};
      for (int i = 0; i < 6; ++i) store(i, values[i]);
      stf_pos_ += 6;
      if (c1 && o8 == 1) {
        const float G = b(5), H = b(6);
        const float more[4] = {G, (H - G) / span, G, (H - G) / span};
        for (int i = 0; i < 4; ++i) store(i, more[i]);
        stf_pos_ += 4;
      }
    }
  } else if (N > 1) {
    if (opt == 0 && type != kCrs0) {
      // Three blocks of N: curvature, moment about one axis and moment about the other. Class 1
      // repeats the same moments in the third block.
      for (int i = 1; i <= N; ++i) {
        store(i - 1, b(i));
        store(N + i - 1, b(N + i));
        store(2 * N + i - 1, c1 ? b(N + i) : b(2 * N + i));
      }
      // Hysteresis widens the layout from 3N to 5N + 3 words. Blocks four and five are left for
      // strain and stress, which stress_strain fills in the double copy; the last three words are
      // the b value, ring radius and ring area. With N = 10 the data take 53 words.
      if (o8 == 1 && c1) {
        store(5 * N, b(2 * N + 1));
        store(5 * N + 1, kRingRadius);
        store(5 * N + 2, kRingArea);
        stf_pos_ += 5 * N + 3;
      } else {
        stf_pos_ += 3 * N;
      }
    } else if (opt == 0) {  // CRS0
      const int given = 2 * N + 7;
      for (int i = 1; i <= given; ++i) store(i - 1, b(i));
      if (o8 == 1) {
        store(2 * N + 6, b(5));
        store(2 * N + 7, (mr(CR + 1, 7) - mr(CR + 1, 8)) / 2.0F);
        store(2 * N + 8, mr(CR + 1, 5));
        store(2 * N + 9, mr(CR + 1, 8));
        for (int i = 0; i < 6; ++i) store(2 * N + 10 + i, 0.0F);
        stf_pos_ += 2 * N + 16;
      } else {
        // The torsion data and the next segment start after what was stored.
        stf_pos_ += given;
      }
    } else if (opt > 1) {
      for (int i = 1; i <= 2 * N; ++i) store(i - 1, b(i));
      // Each axis has opt values for every one of N points, after 2N leading words. N = 4 and opt
      // = 3 take 8 + 12 + 12 = 32 words.
      const int block = opt * N;
      for (int i = 1; i <= block; ++i) {
        store(2 * N + i - 1, b(2 * N + i));
        store(2 * N + block + i - 1, c1 ? b(2 * N + i) : b(2 * N + block + i));
      }
      stf_pos_ += 2 * N + 2 * block;
    }
  }
  table(mi(CI + 1, 3), CR + 4);
}

// Copies the soil component to the segment, numbers the soil points of its elements and marks the
// points chosen for detailed print. It runs before iel_ is advanced, so the first element is
// passed in.
void Generator::soil(int line, int k, int seg, int S, int nel, int first_el) {
  const int SI = ci(S), SR = cr(S);
  for (int e = 1; e <= 15; ++e) msopt_.set(15LL * (seg - 1) + e, mi(SI + 1, e));
  for (int e = 1; e <= 650; ++e) soipar_.set(650LL * (seg - 1) + e, mr(SR, e));
  const int np = mi(SI + 1, 1);
  const int first_point = soil_point_;
  // Each element gets np consecutive points and remembers its first, so the points of a segment
  // form one unbroken run.
  for (int e = 0; e < nel; ++e) {
    ipscp_.set(first_el + e, soil_point_);
    soil_point_ += np;
  }
  // Global number of point p in element e: with first_point = 21 and np = 8, element 3 point 2 is
  // 21 + 16 + 1 = 38.
  const auto global = [&](int e, int p) { return first_point + (e - 1) * np + p - 1; };
  int prev_e = 0, prev_p = 0;
  // Ten sets of line, segment, element and point start at word 16, so the second set is at word
  // 20. Negative numbers continue a range from the set before, which is why the previous values
  // are updated before sets for other segments are skipped.
  for (int s = 1; s <= 10; ++s) {
    const int base = 16 + 4 * (s - 1);
    const int sl = mi(SI + 1, base), ss = mi(SI + 1, base + 1);
    const int e = mi(SI + 1, base + 2), p = mi(SI + 1, base + 3);
    const int last_e = prev_e, last_p = prev_p;
    prev_e = e;
    prev_p = p;
    if (sl != line || ss != k) continue;
    if (s == 1) {
      put(unit_, Line().X(7).A("Specified points for print of ").A("detailed BRONDELA results"));
      put(unit_, Line().X(7).A(std::string(55, '-')));
      put(unit_, Line().X(7).A("               Local     Local     Local    Global"));
      put(unit_, Line().X(7).A("      Line   segment   element     point     point"));
    }
    // The first set has no predecessor, so negative numbers are refused there.
    if (std::abs(e) > nel || std::abs(p) > np || (s == 1 && (e < 0 || p < 0))) {
      put(unit_, Line().X(7).I(line, 10).I(k, 10).I(e, 10).I(p, 10).A(
                     "       --- nonexistent point, skipped"));
      continue;
    }
    // Zero selects all elements, and a negative number runs on from the preceding set: 3 followed
    // by -7 means elements 3 to 7.
    int e_from = e, e_to = e;
    if (e == 0) {
      e_from = 1;
      e_to = nel;
    } else if (e < 0) {
      e_from = std::abs(last_e);
      e_to = -e;
    }
    // A step of np visits the same local point in successive elements; a step of 1 visits every
    // point on the way.
    int p_from = p, p_to = p, step = np;
    if (p == 0) {
      p_from = 1;
      p_to = np;
      step = 1;
    } else if (p < 0) {
      p_from = std::abs(last_p);
      p_to = -p;
      step = 1;
    }
    if (step < 1 || e_from < 1 || p_from < 1) continue;
    int g = global(e_from, p_from);
    // The start of a continued range was covered by the previous set, so it begins one step later.
    // With np = 8, element 2 point 4 followed by element -5 point 4 adds elements 3, 4 and 5.
    if (e < 0 || p < 0) g += step;
    for (const int g_to = global(e_to, p_to); g <= g_to; g += step) {
      // Inverse of global: an offset of 11 with np = 8 is element 2, point 4.
      const int local = g - first_point;
      put(unit_, Line().X(7).I(line, 10).I(k, 10).I(local / np + 1, 10).I(local % np + 1, 10).I(g, 10));
      a369_.set(3LL * (g - 1) + 1, 1);
    }
  }
}

// Gives each element its own 10-word block of hydrodynamic coefficients, so that amplify can
// change one element without touching its neighbours. The array keeps its own bookkeeping: word 1
// is the last word used and word 2 the capacity, both rounded back from double.
bool Generator::drag_blocks(int seg, int first, int nel) {
  const int next = static_cast<int>(std::lround(a392_.get(1)));
  const int capacity = static_cast<int>(std::lround(a392_.get(2)));
  const std::int64_t needed = next + 10LL * nel;
  if (needed > capacity || capacity > a392_.size()) {
    fail(-2, 7010);
    unit_write_empty(unit_, 2);
    put(unit_, Line().X(5).A("Insufficient space in array DALOCO"));
    put(unit_, Line().X(5).A("Currently needed:").I(needed, 8));
    put(unit_, Line().X(5).A("Available       :").I(capacity, 8));
    unit_write_empty(unit_, 2);
    return false;
  }
  // Source words in the segment record. The second and third, 8 and 9, are the transverse drag
  // terms that amplify scales.
  static constexpr int kWords[10] = {7, 8, 9, 27, 28, 29, 11, 12, 13, 14};
  int pos = next;
  for (int e = 0; e < nel; ++e) {
    a390_.set(2LL * (first + e - 1) + 1, 0);
    // Start of the element's block. With 2 words used and 3 elements the blocks start at 3, 13 and
    // 23, and word 1 becomes 32.
    a390_.set(2LL * (first + e - 1) + 2, pos + 1);
    for (int v = 0; v < 10; ++v) a392_.set(pos + 1 + v, rs(seg, kWords[v]));
    pos += 10;
  }
  a392_.set(1, pos);
  return true;
}

// Fills the records of the next global segment from its component, then its stiffness, wrapping,
// soil and elements. Order matters: the stiffness needs the symmetry class, and the drag blocks
// must be copied after wrapping has added its share. False means that an error has been reported.
bool Generator::segment(int line, int k, int NI, int NR, int fluid, int flow,
                        const float fvals[4], const float* extra) {
  const int s = ++iseg_;
  const int C = mi(NI + 3, k);
  const int CI = ci(C), CR = cr(C);
  const int type = mi(CI, 1);
  if (keypar_.get(46) == 0 && (type == kCrs3 || type == kCrs4 || type == kCrs5 || type == kCrs6)) {
    const char* names[4] = {" CRS3 ", " CRS4 ", " CRS5 ", " CRS6 "};
    const int idx = type == kCrs3 ? 0 : (type == kCrs4 ? 1 : (type == kCrs5 ? 2 : 3));
    unit_write_empty(unit_, 2);
    put(unit_, Line().X(5).A("*** ERROR ***"));
    put(unit_, Line().X(5).A("LCONS =").I(keypar_.get(46), 3));
    put(unit_, Line().X(5).A("CONSISTENT FORMULATION (LCONS =  1) IS ").A("REQUIRED WHEN"));
    put(unit_, Line().X(5).A("CROSS SECTION TYPE:").A(names[idx]).A("IS SPECIFIED !"));
    fail(-1, 7000);
    return false;
  }
  const int K1 = mi(CI + 1, 1), BS = mi(CI + 1, 2), K3 = mi(CI + 1, 3), K4 = mi(CI + 1, 4),
            K5 = mi(CI + 1, 5);
  is(s, 4, K1);
  is(s, 5, K3);
  is(s, 6, BS);
  is(s, 7, K4);
  is(s, 8, K5);
  is(s, 9, flow);
  is(s, 11, 0);
  is(s, 12, 0);
  is(s, 13, type);
  is(s, 14, mi(NI + 7, k));
  is(s, 15, mi(NI + 8, k));
  is(s, 18, extra != nullptr ? 1 : 0);
  // 1 marks a segment whose stiffness data are all constant, 2 one with a curve or a dependent
  // option.
  is(s, 23, (K1 == 1 && K3 <= 1 && BS <= 1 && K4 == 0 && K5 == 0) ? 1 : 2);
  for (int w = 1; w <= 41; ++w) rs(s, w) = 0.0F;
  const float len1 = mr(NR, k), len2 = mr(NR + 1, k);
  rs(s, 1) = len1;
  rs(s, 36) = len2;
  rs(s, 2) = mr(CR, 1);
  rs(s, 38) = mr(CR, 2);
  rs(s, 39) = mr(CR, 3);
  for (int v = 1; v <= 4; ++v) rs(s, 2 + v) = mr(CR + 1, v);
  // Relative tolerance, so rounding in the two lengths is not taken for a difference: 100 and
  // 100.001 set the flag, as 0.001 exceeds 0.00001.
  is(s, 24, std::abs(len2 - len1) > 1.0e-7F * std::abs(len1) ? 1 : 0);
  const bool hysteresis = BS > 1 && K4 == 0 && K5 == 1 && class_one(type);
  if (hysteresis) {
    if (type == kCrs0) crs0_memory_ = mi(CI, 2);
    is(s, 25, crs0_memory_);
  }

  const auto H = [&](int v) { return mr(CR + 5, v); };
  const float gw = in_.GW, rho = in_.WATDEN, g = in_.GRAVAC;
  if (type == kCrs2 || type == kCrs4) {
    for (int v = 1; v <= 8; ++v) rs(s, 6 + v) = H(v);
    for (int v = 9; v <= 11; ++v) rs(s, 18 + v) = H(v);
    for (int v = 1; v <= 3; ++v) rs(s, 14 + v) = mr(CR + 6, v);
  } else if (type == kCrs5) {
    for (int v = 1; v <= 5; ++v) rs(s, 6 + v) = H(v);
    // The linear drag in x, y and z, where the other sections keep theirs.
    for (int v = 6; v <= 8; ++v) rs(s, 21 + v) = H(v);
    for (int v = 1; v <= 3; ++v) rs(s, 14 + v) = mr(CR + 6, v);
    int unused = 0;
    // Table number kept per component, so segments that share a general section share one set of
    // tables. Zero means not numbered yet; a component outside IGENCR falls on the local variable
    // and gets its own set each time.
    int& gnum = (C >= 1 && static_cast<std::size_t>(C) <= in_.IGENCR.size())
                    ? in_.IGENCR[static_cast<std::size_t>(C - 1)]
                    : unused;
    if (gnum == 0) {
      gnum = ++ngen_;
      ippofl_.set(2LL * (gnum - 1) + 1, ipoflo_pos_);
      ippofl_.set(2LL * (gnum - 1) + 2, rpoflo_pos_);
      const int n1 = mi(CI + 6, 1), n2 = mi(CI + 6, 2), na = mi(CI + 6, 3), n4 = mi(CI + 6, 4);
      for (int v = 1; v <= 4; ++v) ipoflo_.set(ipoflo_pos_ + v - 1, mi(CI + 6, v));
      ipoflo_pos_ += 4;
      for (int i = 0; i < n1; ++i) {
        rpoflo_.set(rpoflo_pos_ + i, mr(CR + 8, 2 * i + 1));
        rpoflo_.set(rpoflo_pos_ + n1 + i, mr(CR + 8, 2 * i + 2));
      }
      // Reserves the whole table area although only the 2 * n1 coordinates are filled here; the
      // angle tables are left to general_sections. With n1 = 10, n2 = 2, na = 5 and n4 = 0 it
      // takes 20 + 3 + 2 + 5 + 30 = 60 words.
      rpoflo_pos_ += 2 * n1 + 3 + n2 + na + 3 * n2 * na + 9 * n4;
    }
    is(s, 16, gnum);
  } else if (type == kCrs6) {
    for (int v = 1; v <= 6; ++v) rs(s, 6 + v) = H(v);
    rs(s, 13) = H(6);
    const float F = gw * 0.5F * rho / g;
    const float x = H(1);
    rs(s, 27) = 0.04F * F;
    rs(s, 28) = F * (13.7F * x * x * x + x - 0.04F - 1.24F * x * x);
    rs(s, 29) = F * (0.57F * x - 3.54F * x * x + 10.1F * x * x * x);
  } else {  // CRS0, CRS1, CRS3
    for (int v = 5; v <= 8; ++v) rs(s, 27 + v) = mr(CR + 1, v);
    rs(s, 40) = mr(CR + 1, 9);
    rs(s, 41) = mr(CR + 1, 10);
    const float D = H(8);
    // Above 1.5 the inputs are dimensionless and get scaled by water density and diameter D;
    // otherwise they are used as given. A drag input of 1.0 with density 1.025, D = 0.5 and gw
    // equal to g gives 0.25625.
    if (H(7) > 1.5F) {
      const float pi = std::numbers::pi_v<float>;
      rs(s, 7) = H(1) * 0.5F * rho * pi * D * gw / g;
      rs(s, 8) = H(2) * 0.5F * rho * D * gw / g;
      rs(s, 11) = H(3) * rho * pi * D * D / 4.0F;
      rs(s, 12) = H(4) * rho * pi * D * D / 4.0F;
      rs(s, 27) = H(5) * rho * std::sqrt(pi * g * D) * (pi * D) * (pi * D) * gw / g;
      rs(s, 28) = H(6) * rho * std::sqrt(g * D) * D * D * gw / g;
    } else {
      for (int j = 1; j <= 2; ++j) {
        rs(s, 6 + j) = H(j);
        rs(s, 10 + j) = H(j + 2);
        rs(s, 26 + j) = H(j + 4);
      }
    }
    rs(s, 37) = D;
    // A symmetric section has one transverse value, copied here to the second axis for drag, added
    // mass and linear drag.
    rs(s, 9) = rs(s, 8);
    rs(s, 13) = rs(s, 12);
    rs(s, 29) = rs(s, 28);
    rs(s, 10) = 0.0F;
    rs(s, 14) = 0.0F;
    rs(s, 15) = mr(CR + 6, 1);
    rs(s, 16) = mr(CR + 6, 2);
    rs(s, 17) = rs(s, 16);
  }

  for (int v = 0; v < 4; ++v) rs(s, 18 + v) = fvals[v];
  // Weight of the section with its contents, and buoyancy. It is a lambda because wrapping changes
  // words 3 and 4, after which both results have to be formed again. Mass 0.2 with contents 0.8 *
  // 0.05 and gw 9.81 gives a weight of 2.354.
  const auto weights = [&] {
    rs(s, 22) = gw * (rs(s, 3) + rs(s, 18) * rs(s, 5));
    rs(s, 23) = gw * rho * rs(s, 4);
  };
  weights();
  for (int v = 0; v < 3; ++v) rs(s, 24 + v) = extra != nullptr ? extra[v] : 0.0F;

  if (type == kCrs0 || type == kCrs1 || type == kCrs3 || type == kCrs6) sym_class_ = 1;
  if (type == kCrs2 || type == kCrs4 || type == kCrs5) sym_class_ = 2;
  stiffness(s, type, CI, CR);

  const int W = mi(NI + 5, k);
  if (W > 0) {
    if (type == kCrs5 || type == kCrs6) {
      unit_write_empty(unit_, 2);
      put(unit_, Line().X(5).A("*** WARNING ***"));
      put(unit_, Line().X(5).A("EXTERNAL WRAPPING IS SPECIFIED FOR CRS5 OR CRS6"));
      put(unit_, Line().X(5).A("EXTERNAL WRAPPING WILL BE DISREGARDED"));
      // Status 1 is a warning: the segment is completed without wrapping, and run reports it at
      // the end if nothing worse happened.
      if (ierr_ == 0) ierr_ = 1;
    } else {
      const int WR = cr(W);
      const float W1 = mr(WR + 1, 1), W2 = mr(WR + 1, 2), W3 = mr(WR + 1, 3), W4 = mr(WR + 1, 4);
      const float m = rs(s, 3), mw = W1 * W4;
      rs(s, 3) += mw;
      rs(s, 4) += W2 * W4;
      if (m + mw != 0.0F) rs(s, 6) = (rs(s, 6) * rs(s, 6) * m + W3 * W3 * mw) / (m + mw);
      weights();
      const auto h = [&](int v) { return W4 * mr(WR + 5, v); };
      rs(s, 7) += h(1);
      rs(s, 11) += h(3);
      rs(s, 27) += h(5);
      for (const int w : {8, 9}) rs(s, w) += h(2);
      for (const int w : {12, 13}) rs(s, w) += h(4);
      for (const int w : {28, 29}) rs(s, w) += h(6);
    }
  }
  // 2 if the section has bending stiffness and 1 if not. GESIBO reads this word to decide whether
  // a 6-dof body can be attached.
  is(s, 1, BS >= 1 ? 2 : 1);
  const float submerged = rs(s, 22) - rs(s, 23);
  is(s, 10, (BS == 1 && K4 == 0 && mr(CR + 3, 1) > 1.0e8F * submerged * rs(s, 1)) ? 1 : 0);
  icmpsg_.set(3LL * (s - 1) + 1, C);
  icmpsg_.set(3LL * (s - 1) + 2, fluid);
  icmpsg_.set(3LL * (s - 1) + 3, W);

  const int nel = mi(NI + 6, k);
  const int first = iel_ + 1;
  if (const int S = mi(NI + 9, k); S > 0) soil(line, k, s, S, nel, first);
  for (int e = 0; e < nel; ++e) iasnc_.set(first + e, s);
  iel_ += nel;
  if (type != kCrs6 && !drag_blocks(s, first, nel)) return false;
  is(s, 2, first);
  is(s, 3, iel_);
  return true;
}

// Multiplies the transverse drag of each segment element by its factor, in place in the drag
// blocks. It has to run once, after all blocks exist; a second call would apply the factors twice.
bool Generator::amplify() {
  // Factor k belongs to element k: the array must hold one per element.
  const int nelstr = keypar_.get(69);
  int pos = 0;
  int ierr = 0;
  if (DMSHDR(iwa_, 1) < kDragFactorArray || DMSINF(iwa_, kDragFactorArray, 3) <= 0) {
    fail(-3, 7030);
    return false;
  }
  DMSADR(iwa_, kDragFactorArray, pos, 7030, ierr);
  if (ierr != 0) {
    fail(-3, 7030);
    return false;
  }
  const SArr factors(iwa_, kDragFactorArray);
  if (factors.size() < nelstr) {
    fail(-3, 7030);
    unit_write_empty(unit_, 2);
    put(unit_, Line().X(5).A("Too few drag amplification factors:"));
    put(unit_, Line().X(5).A("Factors given     :").I(factors.size(), 8));
    put(unit_, Line().X(5).A("Number of elements:").I(nelstr, 8));
    return false;
  }
  unit_write_empty(unit_, 2);
  put(unit_, Line().X(7).A("DRAG AMPLIFICATION INPUT"));
  put(unit_, Line().X(7).A("The dragcoeffisients to are modified to: "));
  unit_write(unit_, "");
  put(unit_, Line().X(7).A(std::string(55, '-')));
  put(unit_, Line().X(7).A("Element number    Cdy                 Cdz"));
  put(unit_, Line().X(25).A("Old").X(7).A("Modified").X(2).A("Old").X(7).A("Modified"));
  for (int e = 1; e <= nelstr; ++e) {
    // Joint elements carry a negative component number and have no drag block.
    if (iasnc_.get(e) <= 0) continue;
    const int p = a390_.get(2LL * (e - 1) + 2);
    // Elements without a drag block (CRS6) have nothing to amplify.
    if (p < 1) continue;
    const double f = factors.get(e);
    const double y = a392_.get(p + 1), z = a392_.get(p + 2);
    a392_.set(p + 1, y * f);
    a392_.set(p + 2, z * f);
    put(unit_, Line().X(7).I(e, 10).X(4).F(y, 10, 4).F(y * f, 10, 4).F(z, 10, 4).F(z * f, 10, 4));
  }
  return true;
}

// Completes the tables of the general sections numbered during the pass, using the coordinates
// stored by segment. It works on the distinct sections, so one shared by several segments is
// computed once.
bool Generator::general_sections() {
  for (int g = 1; g <= keypar_.get(49) && g <= ngen_; ++g) {
    const int ip = ippofl_.get(2LL * (g - 1) + 1), rp = ippofl_.get(2LL * (g - 1) + 2);
    const int n1 = ipoflo_.get(ip), n2 = ipoflo_.get(ip + 1), na = ipoflo_.get(ip + 2);
    const std::int64_t need = 2LL * n1 + 3 + n2 + na + 3LL * n2 * na;
    // The limits are checked before ref, which does not check, and before slices of raw storage
    // are passed to SECARG.
    if (n1 < 2 || n2 < 1 || na < 1 || rp < 1 || rp - 1 + need > rpoflo_.size()) {
      unit_write(unit_, "*** ERROR RETURN FROM SECARG ***");
      fail(-1, 7000);
      return false;
    }
    float* base = &rpoflo_.ref(rp);
    const auto slice = [&](std::int64_t off, std::int64_t n) {
      return std::span<float>(base + off, static_cast<std::size_t>(n));
    };
    std::vector<float> w1(static_cast<std::size_t>(n1)), w2(static_cast<std::size_t>(n1));
    int ierr = 0;
    // Offset of the first of three tables of n2 * na values. With n1 = 10, n2 = 2 and na = 5 they
    // start at offsets 30, 40 and 50.
    const std::int64_t t = 2LL * n1 + 3 + n2 + na;
    SECARG(n1, n2, na, slice(0, n1), slice(n1, n1), slice(2LL * n1, 3), slice(2LL * n1 + 3, n2),
           slice(2LL * n1 + 3 + n2, na), slice(t, 1LL * n2 * na), slice(t + 1LL * n2 * na, 1LL * n2 * na),
           slice(t + 2LL * n2 * na, 1LL * n2 * na), w1, w2, unit_, ierr);
    if (ierr != 0) {
      fail(-1, 7000);
      return false;
    }
  }
  return true;
}

// Derives a stress-strain curve from the moment-curvature curve of each hysteretic segment and
// requires it to rise. It works on the double array, so run must have copied the stiffness data
// first.
bool Generator::stress_strain() {
  for (int s = 1; s <= iseg_; ++s) {
    const int N = is(s, 6);
    // Selects the segments that stiffness gave the 5N + 3 layout. CRS0 is left out because its
    // hysteresis data are arranged differently.
    if (!(N > 1 && is(s, 8) == 1 && is(s, 7) == 0 && is(s, 13) != kCrs0 && class_one(is(s, 13))))
      continue;
    const int K1 = is(s, 4);
    const std::int64_t b = ipstfd_.get(s) + table_size(K1);  // offset 0 of the bending data
    if (b < 1 || b - 1 + 5LL * N + 3 > a374_.size()) continue;
    double* d = &a374_.ref(b);
    const std::span<double> all(d, static_cast<std::size_t>(5 * N + 3));
    int ierr = 0;
    // Area and radius are the last two words of the layout. Curvature and moment are in blocks one
    // and two, and strain and stress go to blocks four and five.
    MOM2STR(N, is(s, 25), all[static_cast<std::size_t>(5 * N + 2)],
            all[static_cast<std::size_t>(5 * N + 1)], all.subspan(0, static_cast<std::size_t>(N)),
            all.subspan(static_cast<std::size_t>(N), static_cast<std::size_t>(N)),
            all.subspan(3 * static_cast<std::size_t>(N), static_cast<std::size_t>(N)),
            all.subspan(4 * static_cast<std::size_t>(N), static_cast<std::size_t>(N)), unit_, ierr);
    if (ierr != 0) {
      ierr_ = ierr;
      return false;
    }
    // Stress must grow strictly from point to point; two equal values already count as an error.
    bool rising = true;
    for (int i = 1; i < N; ++i)
      rising = rising && all[static_cast<std::size_t>(4 * N + i)] > all[static_cast<std::size_t>(4 * N + i - 1)];
    if (!rising) {
      put(unit_, Line().X(5).A("*** ERROR INPUT ***"));
      unit_write(unit_, "");
      put(unit_, Line().X(5).A("Artificial stress-strain relation NOT monotonic inceasing"));
      put(unit_, Line().X(5).A("Global Segment number (ISEG):").I(s, 6));
      put(unit_, Line().X(5).A("Specified curvature/moment   Deduced stress/strain"));
      put(unit_, Line().X(5).A("      CURV        MOMENT      STRESS      STRAIN "));
      for (int i = 0; i < N; ++i) {
        const auto v = [&](int off) { return all[static_cast<std::size_t>(off + i)]; };
        put(unit_, Line().X(5).E(v(0), 12, 4).E(v(N), 12, 4).E(v(4 * N), 12, 4).E(v(3 * N), 12, 4));
      }
      fail(-1, 7000);
      return false;
    }
  }
  return true;
}

// Runs the whole generation: the pass over the lines, then the steps that need final numbers.
// Returns 0, a positive warning or a negative error, stopping at the first error.
int Generator::run() {
  const int ntlin = keypar_.get(15), nsnod = keypar_.get(19);
  for (int k = 1; k <= 2 * nsnod; ++k) nodsup_.set(k, 0);
  int next_node = 0;
  for (int l = 1; l <= ntlin; ++l) {
    const int LT = at(in_.LINTYP, l);
    const int NI = at(in_.model.line_int, LT), NR = at(in_.model.line_real, LT);
    const int nsegl = mi(NI, 1);
    const int F = mi(NI + 2, 1);
    int flow = 0;
    float fvals[4] = {0, 0, 0, 0};
    if (F > 0) {
      flow = mi(ci(F) + 5, 1);
      for (int v = 0; v < 4; ++v) fvals[v] = mr(cr(F) + 7, v + 1);
    }
    const float* extra = nullptr;
    // Additional values for this line, three per list entry. The search does not stop at a hit, so
    // the last entry for a line counts.
    for (int i = 1; i <= in_.NLIST; ++i)
      if (at(in_.LISTLN, i) == l && static_cast<std::size_t>(3 * i) <= in_.LISTVAL.size())
        extra = &in_.LISTVAL[static_cast<std::size_t>(3 * (i - 1))];
    const int first_el = iel_ + 1;
    // One turn more than there are segments: the extra one handles only the component at the line
    // end.
    for (int k = 1; k <= nsegl + 1; ++k) {
      const bool line_end = k == nsegl + 1;
      const int N = line_end ? mi(NI + 1, 1) : mi(NI + 4, k);
      if (N > 0) {
        // A component ahead of a segment belongs to the segment about to be created; the one at
        // the line end belongs to the last segment made.
        const int seg = line_end ? iseg_ : iseg_ + 1;
        const int m = register_node_component(N, seg, line_end);
        if (line_end) is(seg, 12, m);
        else pending_connector_ = m;
      }
      if (line_end) break;
      if (!segment(l, k, NI, NR, F, flow, fvals, extra)) return ierr_;
      // Set after the call, because segment creates the record and clears word 11.
      if (N > 0) is(iseg_, 11, pending_connector_);
    }
    linfem_.set(2LL * l - 1, first_el);
    linfem_.set(2LL * l, iel_);
    // Nodes line by line: the end super nodes keep a number once given.
    const int sn1 = at(in_.LINARS, 2 * l - 1), sn2 = at(in_.LINARS, 2 * l);
    const auto node_of = [&](int sn) -> std::int64_t { return 2LL * (sn - 1) + 2; };
    if (sn1 >= 1 && nodsup_.get(node_of(sn1)) == 0) {
      nodsup_.set(node_of(sn1) - 1, sn1);
      nodsup_.set(node_of(sn1), ++next_node);
    }
    // A line of 10 elements has 9 nodes between its ends. On a first line the ends are nodes 1 and
    // 11; a second line starting at that end keeps 11 and continues from 12.
    next_node += std::max(iel_ - first_el, 0);  // interior nodes
    if (sn2 >= 1 && nodsup_.get(node_of(sn2)) == 0) {
      nodsup_.set(node_of(sn2) - 1, sn2);
      nodsup_.set(node_of(sn2), ++next_node);
    }
  }
  // Drag chains: the segment becomes its first or last element.
  for (int m = 1; m <= nodcom_; ++m) {
    const std::int64_t w = 3LL * (m - 1);
    if (inocom_.get(w + 1) != kDrag) continue;
    const int seg = -inocom_.get(w + 2);
    inocom_.set(w + 2, inocom_.get(w + 3) == 2 ? is(seg, 3) : is(seg, 2));
  }
  // Closing entry one past the last segment, so the length of a segment's data is the difference
  // of two starts.
  ipstfd_.set(iseg_ + 1, stf_pos_);
  if (in_.drag_amplification && !amplify()) return ierr_;
  if (!general_sections()) return ierr_;
  // Copies the single precision stiffness data to the double array; stress and strain are added
  // only there.
  for (std::int64_t i = 1; i <= std::min(stfdat_.size(), a374_.size()); ++i)
    a374_.set(i, stfdat_.get(i));
  if (!stress_strain()) return ierr_;
  if (ierr_ > 0) ERRRTN("GENSYS", 7040, unit_, ierr_);
  return ierr_;
}

}  // namespace

// Entry point: builds the generator on arrays already defined in IWA and hands its final status to
// IERR.
void GENSYS(std::span<std::int32_t> IWA, const GensysInput& in, int unit, int& IERR) {
  Generator g(IWA, in, unit);
  IERR = g.run();
}

}  // namespace tendra
