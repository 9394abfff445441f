#include "static_module/analysis/catenary_shooting.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_elements.h"
#include "static_module/analysis/catenary_hanging_line.h"
#include "static_module/analysis/riser_segment_data.h"

namespace tendra {

namespace {

constexpr float kPi = 3.14159265F;
constexpr float kHalfPi = 1.57079633F;
constexpr float kDeg = 57.29578F;
constexpr float kTouchLimit = 8.726646e-5F;  // 0.005 degree
constexpr float kOneDegree = 0.017453292F;

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

// A segment of the line model through the one segment reader.
bool read_seg(const CatenarySystem& s, int iseg, int check, int unit, CatenarySegment& g,
              int& IERR) {
  return read_catenary_segment(s.IASEDA, s.NIDATS, s.RASEDA, s.NRDATS, s.STFDAT, s.IPSTFD,
                               s.MPMNPC, s.MNPC, s.NELSTR, s.NSEG, s.NNOD, s.NODCOM, s.NSTDAT,
                               s.RNOCOM, s.INOCOM, iseg, check, s.RHOG, unit, g, IERR);
}

std::span<float> from_node(std::span<float> a, int node, int per) {
  return a.subspan(static_cast<std::size_t>(per) * static_cast<std::size_t>(node - 1));
}

int seg_word(const CatenarySystem& s, int iseg, int word) {
  return s.IASEDA[static_cast<std::size_t>((iseg - 1) * s.NIDATS + word - 1)];
}

}  // namespace

namespace {

// What the steps of the touchdown search share: the arguments, the segment
// the search starts in, the element found with its segment, and the
// touchdown point within it.
struct TouchdownSearch {
  const CatenarySystem& sys;
  int NTOP;
  std::span<const std::int32_t> MRLINE;
  int NMRSEG;
  std::span<const float> VCUR, ZCUR;
  int NCUR;
  float& PIHALF;
  std::span<float> PHI, COOR, TENS, SEGT, SEGA;
  std::span<const std::int32_t> ICATCO;
  std::span<const float> CTRL;
  int IMSG, INOST;
  int& INODT;
  float& BOTL;
  int ITEST, unit;
  int& ISTAT;

  f1view<float> coor{COOR}, tens{TENS}, phi{PHI}, segt{SEGT}, sega{SEGA};
  f1view<const std::int32_t> mrline{MRLINE};
  bool above_top = false;  // the start node is not below the top node
  int k0 = 0;              // main-line position of the start node's segment
  int e = 0, kfound = 0, sfound = 0;  // element found, its main-line position and segment
  int candidate = 0;  // status the search ends with once the line is laid
  CatenarySegment g{};  // the segment in hand
  int ierr = 0;
  float S = 0.0F;      // element length of the segment found
  float sdist = 0.0F;  // distance from the upper node of element e down to the touchdown point

  void fail(int status, int label) {
    ISTAT = status;
    ERRRTN("BOTTAN", label, unit, ISTAT);
  }
};

// The main line must have segments and the start node a number.
bool check_touchdown_input(TouchdownSearch& t) {
  const int unit = t.unit;
  if (t.NMRSEG <= 0) {
    t.fail(-1, 7010);
    put(unit, Line().X(5).A("IMPOSSIBLE INPUT PARAMETERS :"));
    put(unit, Line().X(5).A("NMLSEG =").I(t.NMRSEG, 8));
    return false;
  }
  t.PIHALF = kHalfPi;
  t.BOTL = 0.0F;
  if (t.INOST <= 0) {
    t.fail(-1, 7060);
    put(unit, Line().X(5).A("LOWEST NODE NUMBER TO START LOOKING FOR BOTTOM"));
    put(unit, Line().X(5).A("TANGENT, INOSTR=").I(t.INOST, 8).A(" IS NEGATIVE "));
    return false;
  }
  return true;
}

// No touchdown when the line does not run toward the top from node 1 or the
// start node points up or down beyond the horizontal.
bool touchdown_may_be_needed(TouchdownSearch& t) {
  if (t.coor(1) >= t.coor(3 * t.NTOP - 2) || t.phi(t.INOST) >= kHalfPi ||
      t.phi(t.INOST) <= -kHalfPi) {
    return false;
  }
  // A start node at or above the top node still needs a touchdown when the
  // marched line passed its lowest point on the way: a free catenary whose
  // laid length exceeds its hanging length climbs back past the height of
  // the top before the line ends, and without the touchdown the depth
  // reached would jump there from the lowest point to the line's end.
  t.above_top = t.coor(3 * t.INOST) >= t.coor(3 * t.NTOP);
  return true;
}

// The main-line position of the start node's segment.
bool find_start_segment(TouchdownSearch& t) {
  const int segst = t.INOST <= static_cast<int>(t.sys.IASNC.size())
                        ? t.sys.IASNC[static_cast<std::size_t>(t.INOST - 1)]
                        : 0;
  for (int k = 1; k <= t.NMRSEG && t.k0 == 0; ++k) {
    if (t.mrline(k) == segst) t.k0 = k;
  }
  if (t.k0 != 0) return true;
  if (t.above_top) return false;
  t.fail(-1, 7070);
  put(t.unit, Line().X(5).A("LOWEST SEGMENT NUMBER TO START LOOKING FOR BOTTOM"));
  put(t.unit, Line().X(5).A("TANGENT, ISGSTR =").I(t.INOST, 8).A(" IS NOT IN MAIN RISER LINE "));
  return false;
}

// The element whose upper node is the first, going up from the start node,
// that points below the horizontal.
bool find_touchdown_element(TouchdownSearch& t) {
  for (int k = t.k0; k <= t.NMRSEG && t.e == 0; ++k) {
    const int s = t.mrline(k);
    const int f = seg_word(t.sys, s, 2), l = seg_word(t.sys, s, 3);
    for (int i = std::max(f + 1, t.INOST); i <= l + 1; ++i) {
      if (t.phi(i) < -kHalfPi) {
        t.e = i - 1;
        t.kfound = k;
        break;
      }
    }
  }
  if (t.e != 0) return true;
  if (t.above_top) return false;
  if (t.INOST > seg_word(t.sys, t.mrline(1), 2)) {
    t.ISTAT = -3;
    if (t.IMSG == 1) {
      ERRRTN("BOTTAN", 7030, t.unit, t.ISTAT);
      put(t.unit, Line().X(5).A("NO TANGENT NODE FOUND, INOSTR = ").I(t.INOST, 6));
    }
  }
  return false;
}

// The segment found: stiff, or out of main-line order (a branch between),
// sets the status the search ends with.
bool read_touchdown_segment(TouchdownSearch& t) {
  t.INODT = t.e;
  t.sfound = t.mrline(t.kfound);
  if (seg_word(t.sys, t.sfound, 10) == 1) {
    t.candidate = -2;
  } else if (t.sfound != t.kfound) {
    t.candidate = -4;
  }
  if (!read_seg(t.sys, t.sfound, 0, t.unit, t.g, t.ierr)) {
    t.fail(-1, 7000);
    return false;
  }
  t.S = t.g.sseg / static_cast<float>(t.g.nel);
  t.sdist = t.S;
  return true;
}

void report_touchdown_not_found(TouchdownSearch& t, int n, float f1, float f2) {
  const int unit = t.unit;
  t.fail(-1, 7050);
  put(unit, Line().X(5).A("THE TANGENT POINT IS CALCULATED TO BE IN GLOBAL"));
  put(unit, Line().X(5).A("ELEMENT NO : ").I(t.e, 5).A(" IN GLOBAL SEGMENT NO : ").I(t.sfound, 5)
                .A(" , "));
  put(unit, Line().X(5).A("BUT NO TANGENT POINT OBTAINED IN THE ITERATION WITHIN"));
  put(unit, Line().X(5).A("SPECIFIED ERROR LIMIT"));
  put(unit, Line().X(5).A("ISHOTT = ").I(n, 8));
  put(unit, Line().X(5).A("ALFER1 = ").G(f1, 14, 6));
  put(unit, Line().X(5).A("ALFER2 = ").G(f2, 14, 6));
  put(unit, Line().X(5).A("ALFLIM = ").G(kTouchLimit, 14, 6));
  if (t.e == t.g.iel1 && t.g.ibu1 > 0) {
    put(unit, Line().X(5).A("ERROR IS MOST PROBABLY CAUSED BY NODE COMPONENT").A(" AT 1. SEGMENT END"));
  }
  if (t.e == t.g.iel2 && t.g.ibu2 > 0) {
    put(unit, Line().X(5).A("ERROR IS MOST PROBABLY CAUSED BY NODE COMPONENT").A(" AT 2. SEGMENT END"));
  }
}

// The touchdown point within element e (not in a stiff segment): the
// distance s down from its upper node i where the direction is horizontal,
// by false position with the Pegasus correction, node e marched to it.
bool locate_touchdown_point(TouchdownSearch& t) {
  if (t.candidate == -2) return true;
  const int e = t.e, i = e + 1, unit = t.unit;
  const float S = t.S;
  const CatenarySegment& g = t.g;
  auto& coor = t.coor;
  auto& tens = t.tens;
  auto& phi = t.phi;
  float s1 = 0.0F, s2 = S;
  float f1 = phi(i) + kHalfPi, f2 = phi(e) + kHalfPi;
  if (t.ITEST != 0) {
    put(unit, Line().X(5).A("  ALFER1 = ").F(f2 * kDeg, 12, 8).A("   ALFER2 = ").F(f1 * kDeg, 12, 8));
  }
  if (std::fabs(f2) <= kTouchLimit) {
    t.sdist = S;
    return true;
  }
  if (std::fabs(f1) <= kTouchLimit) {
    // The upper node is the touchdown point: node e takes its state, so
    // the laid element keeps its full length and the tension of node i.
    t.sdist = 0.0F;
    coor(3 * e - 2) = coor(3 * i - 2);
    coor(3 * e) = coor(3 * i);
    tens(e) = tens(i);
    phi(e) = phi(i);
    return true;
  }
  float fprev = f1;
  const float zsurf = t.CTRL[1];
  for (int n = 1;; ++n) {
    const float s = (s2 * f1 - s1 * f2) / (f1 - f2);
    bool bad = s < 0.0F || s > S;
    float f = 0.0F;
    if (!bad) {
      int noint = t.ICATCO[2], ifail = 0;
      float phi_end = 0.0F;
      CATSG2(g.load, g.iea, g.ea, g.ten, g.eps, s, 1, zsurf, t.NCUR, t.VCUR, t.ZCUR, phi(i), -1,
             noint, t.ICATCO[3], t.ICATCO[4], 1, from_node(t.COOR, e, 3), from_node(t.TENS, e, 1),
             from_node(t.PHI, e, 1), phi_end, ifail, 0, unit, t.ierr);
      if (t.ierr < 0) {
        t.fail(-1, 7000);
        return false;
      }
      f = phi_end + kHalfPi;
      t.sdist = s;
      if (t.ITEST != 0) {
        put(unit, Line().X(5).A("  ITT  = ").I(n, 4).A(" ALFER = ").F(f * kDeg, 12, 8)
                      .A("   SET/SEL = ").F(s / S, 12, 8));
      }
      if (std::fabs(f) <= kTouchLimit ||
          (f * fprev >= 0.0F && std::fabs(f) <= kOneDegree && std::fabs(f) >= std::fabs(fprev))) {
        return true;
      }
      bad = n == 40 || f == fprev;
    }
    if (bad) {
      report_touchdown_not_found(t, n, f1, f2);
      return false;
    }
    if (f * f2 < 0.0F) {
      f2 = f2 * f1 / (f1 + f);
      s1 = s;
      f1 = f;
    } else {
      s2 = s1;
      f2 = f1;
      s1 = s;
      f1 = f;
    }
    fprev = f;
  }
}

// Every node below the touchdown point laid on the bottom, one stretched
// element length apart, with the touchdown tension.
bool lay_line_on_bottom(TouchdownSearch& t) {
  auto& coor = t.coor;
  auto& tens = t.tens;
  auto& phi = t.phi;
  CatenarySegment& g = t.g;
  const int e = t.e;
  const float Tb = tens(e);
  int upper_first = 0;  // first element of the segment laid before
  for (int k = t.kfound; k >= 1; --k) {
    const int s = t.mrline(k);
    if (!read_seg(t.sys, s, 0, t.unit, g, t.ierr)) {
      t.fail(-1, 7000);
      return false;
    }
    int icheck = 1;
    float eps = 0.0F;
    if (g.iea < 2) {
      eps = Tb / g.ea;
    } else {
      LININT(g.eps, std::span<float>(&eps, 1), g.ten, std::span<const float>(&Tb, 1), g.iea, 1,
             icheck, t.unit, t.ierr);
      if (t.ierr < 0) {
        t.fail(-1, 7000);
        return false;
      }
    }
    const float dL = (1.0F + eps) * g.sseg / static_cast<float>(g.nel);
    int top_laid = 0;
    if (k == t.kfound) {
      if (t.candidate != -2) {
        const float step = (t.S - t.sdist) * (1.0F + eps);
        coor(3 * e - 2) -= step;
        t.BOTL += step;
        phi(e) = -kHalfPi;
        tens(e) = Tb;
        top_laid = e - 1;
      } else {
        top_laid = e;
      }
    } else {
      const int last = g.iel2 + 1;
      if (g.iel2 + 1 != upper_first) {
        coor(3 * last - 2) = coor(3 * upper_first - 2);
        coor(3 * last) = coor(3 * upper_first);
        phi(last) = phi(upper_first);
        tens(last) = tens(upper_first);
      }
      top_laid = g.iel2;
    }
    for (int m = top_laid; m >= g.iel1; --m) {
      phi(m) = -kHalfPi;
      tens(m) = Tb;
      coor(3 * m - 2) = coor(3 * (m + 1) - 2) - dL;
      coor(3 * m) = coor(3 * (m + 1));
      t.BOTL += dL;
    }
    t.segt(k) = Tb;
    t.sega(k) = -kHalfPi;
    upper_first = g.iel1;
  }
  return true;
}

// The test print, and the status of a touchdown in a stiff segment or out
// of main-line order.
void report_touchdown(TouchdownSearch& t) {
  const int unit = t.unit;
  if (t.ITEST != 0) {
    put(unit, Line().X(5).A("  INOST= ").I(t.INOST, 4).A(" INODT = ").I(t.INODT, 4)
                  .A("   BOTL    = ").F(t.BOTL, 10, 4).A(" IERR      = ").I(t.candidate, 2));
  }
  if (t.candidate == -2) {
    t.ISTAT = -2;
    if (t.IMSG == 1) {
      ERRRTN("BOTTAN", 7020, unit, t.ISTAT);
      put(unit, Line().X(5).A("BOTTOM NODE WITHIN A STIFF SEGMENT"));
      put(unit, Line().X(5).A("GLOBAL SEGMENT NO: ").I(t.sfound, 8));
    }
  } else if (t.candidate == -4) {
    t.ISTAT = -4;
    if (t.IMSG == 1) {
      ERRRTN("BOTTAN", 7080, unit, t.ISTAT);
      put(unit, Line().X(5).A("BRANCH AT BOTTOM"));
    }
  }
}

}  // namespace

void BOTTAN(const CatenarySystem& sys, int NTOP, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCUR, float& PIHALF,
            std::span<float> PHI, std::span<float> COOR, std::span<float> TENS,
            std::span<float> SEGT, std::span<float> SEGA, std::span<const std::int32_t> ICATCO,
            std::span<const float> CTRL, int IMSG, int INOST, int& INODT, float& BOTL, int ITEST,
            int unit, int& ISTAT) {
  ISTAT = 0;
  INODT = 0;
  TouchdownSearch t{sys,  NTOP, MRLINE, NMRSEG, VCUR, ZCUR,  NCUR,  PIHALF, PHI,   COOR, TENS,
                    SEGT, SEGA, ICATCO, CTRL,   IMSG, INOST, INODT, BOTL,   ITEST, unit, ISTAT};
  if (!check_touchdown_input(t) || !touchdown_may_be_needed(t) || !find_start_segment(t) ||
      !find_touchdown_element(t) || !read_touchdown_segment(t) || !locate_touchdown_point(t) ||
      !lay_line_on_bottom(t)) {
    return;
  }
  report_touchdown(t);
}

namespace {

// What the steps of shooting a line from its top share: the arguments, the
// end nodes, the node from which the touchdown search starts and the
// search for the top angle.
struct TopShooting {
  const CatenarySystem& sys;
  std::span<const std::int32_t> MRLINE;
  int NMRSEG;
  std::span<const float> VCUR, ZCUR;
  int NCURL;
  float SMSLIN;
  int IBTANG;
  float& PIHALF;
  std::span<float> PHI, COOR, TENS, SEGT;
  std::span<const std::int32_t> ICATCO;
  std::span<float> SEGA;
  std::span<const float> CTRL;
  int NTBRAN;
  std::span<const std::int32_t> IBRADA;
  std::span<const float> TRAN10;
  int IMSG;
  float X2, Z2, TTOP;
  float& ATOP;
  int IAT2;
  float Z1;
  int& INODT;
  int ITEST;
  int& IFAILE;
  int& IFAILS;
  int unit;
  int& IERR;

  f1view<float> coor{COOR}, tens{TENS}, phi{PHI}, segt{SEGT}, sega{SEGA};
  f1view<const std::int32_t> mrline{MRLINE}, ibrada{IBRADA};
  f1view<const float> tran10{TRAN10};
  int ntop = 0, nbot = 0;
  int NSHOTZ = 0;
  float ztol = 0.0F;
  int inost = 0;
  // The search for the top angle: the last error and angle, and the
  // bracketing pair once the error has changed sign.
  float zprev = 0.0F, aprev = 0.0F;
  bool bracket = false;
  float a1 = 0.0F, zb1 = 0.0F, a2 = 0.0F, zb2 = 0.0F;
  float ZERR = 0.0F;

  void msg(std::string_view s) const { put(unit, Line().X(5).A(s)); }
};

bool check_top_shooting_input(TopShooting& s) {
  const int unit = s.unit;
  if (s.NMRSEG < 1 || s.SMSLIN <= 0.0F || s.TTOP <= 0.0F) {
    s.IERR = -1;
    ERRRTN("SABLIN", 7005, unit, s.IERR);
    s.msg("IMPOSSIBLE INPUT PARAMETERS :");
    put(unit, Line()
                  .X(5)
                  .A("NMLSEG =")
                  .I(s.NMRSEG, 8)
                  .A(" SMSLIN = ")
                  .G(s.SMSLIN, 10, 4)
                  .A("  T2= ")
                  .G(s.TTOP, 10, 4));
    return false;
  }
  if (s.SMSLIN < std::fabs(s.Z2 - s.Z1)) {
    s.IERR = -1;
    ERRRTN("SABLIN", 7010, unit, s.IERR);
    s.msg("TOO SHORT LINE");
    put(unit, Line().X(5).A("SMSLIN =").F(s.SMSLIN, 12, 3).A(" Z2-Z1 =").F(s.Z2 - s.Z1, 12, 3));
    return false;
  }
  return true;
}

// The top node at its place with its tension; without a given top angle
// the line starts along the chord of a straight line down to Z1.
void set_top_end(TopShooting& s) {
  s.ntop = seg_word(s.sys, s.mrline(s.NMRSEG), 3) + 1;
  s.nbot = seg_word(s.sys, s.mrline(1), 2);
  s.coor(3 * s.ntop - 2) = s.X2;
  s.coor(3 * s.ntop) = s.Z2;
  s.tens(s.ntop) = s.TTOP;
  if (s.IAT2 != 1) s.ATOP = -std::acos(std::clamp((s.Z1 - s.Z2) / s.SMSLIN, -1.0F, 1.0F));
  s.NSHOTZ = s.ICATCO[5];
  s.ztol = std::fabs(s.CTRL[2]);
  s.inost = s.nbot;
  s.aprev = s.ATOP;
}

// One march from the top down; returns its status and leaves the node from
// which the touchdown search starts.
int march_from_top(TopShooting& s, float ph) {
  const CatenarySystem& sys = s.sys;
  const int unit = s.unit;
  const int IMSG = s.IMSG;
  const auto& VCUR = s.VCUR;
  const auto& ZCUR = s.ZCUR;
  const int NCURL = s.NCURL;
  const auto& coor = s.coor;
  const auto& tens = s.tens;
  const auto& phi = s.phi;
  int prev_first = 0;
  CatenarySegment g;
  for (int k = s.NMRSEG; k >= 1; --k) {
    const int seg = s.mrline(k);
    int ierr = 0;
    if (!read_seg(sys, seg, s.ICATCO[0], unit, g, ierr)) {
      ierr = -1;
      ERRRTN("SABLIN", 7020, unit, ierr);
      s.msg("ERROR BY DATA GENERATION");
      return -1;
    }
    const int f = g.iel1, last = g.iel2 + 1;
    if (k < s.NMRSEG && last != prev_first) {
      tens(last) = tens(prev_first);
      coor(3 * last - 2) = coor(3 * prev_first - 2);
      coor(3 * last) = coor(3 * prev_first);
    }
    const auto load_failed = [&](int label, std::string_view what) {
      if (IMSG == 1 || ierr > -10) {
        ERRRTN("SABLIN", label, unit, ierr);
        s.msg("ERROR BY ADDITION OF FORCES DUE TO");
        s.msg(what);
        put(unit, Line().X(5).A("SEGMENT NUMBER = ").I(seg, 8));
      }
      return ierr;
    };
    if (g.ibu2 > 0) {
      ADDBUO(g.pload2, VCUR, ZCUR, NCURL, coor(3 * last), g.icoo2, tens(last), ph, ph, IMSG, unit,
             ierr);
      if (ierr < 0) return load_failed(7060, "CLUMP WEIGTH TO 2. SEGMENT END");
    }
    for (int b = 1; b <= s.NTBRAN; ++b) {
      if (s.ibrada(4 * b - 2) != seg || s.ibrada(4 * b - 3) == 2) continue;
      const float rec[4] = {s.tran10(3 * b - 2), 0.0F, 0.0F, s.tran10(3 * b - 1)};
      float z = coor(3 * last);
      if (s.ibrada(4 * b - 3) == 1) {
        const float half = 0.5F * s.tran10(3 * b);
        z += s.tran10(3 * b - 2) <= 0.0F ? half : -half;
      }
      ADDBUO(rec, VCUR, ZCUR, NCURL, z, 1, tens(last), ph, ph, IMSG, unit, ierr);
      if (ierr < 0) return load_failed(7070, "BRANCH TO 2. SEGMENT END");
    }
    if (g.ielcat == 1) {
      float alf = ph, phi2 = 0.0F, dalf = 0.0F;
      int nit = 0;
      STIFEL(g.load, from_node(s.COOR, f, 3), from_node(s.TENS, f, 1), ph, g.sseg, s.CTRL[0], 100,
             NCURL, g.nel, VCUR, ZCUR, -1, alf, phi2, nit, dalf, IMSG, unit, ierr);
      if (ierr < 0) {
        s.IFAILE = g.nel;
        s.IFAILS = seg;
        if (std::abs(s.IBTANG) == 1 && ierr <= -10) {
          s.inost = last;
          return ierr;
        }
        if (IMSG == 1 || ierr > -10) {
          ERRRTN("SABLIN", 7080, unit, ierr);
          put(unit, Line()
                        .X(5)
                        .A("ERROR IN EQULIBRIUM CALCULATIONS")
                        .A(" FOR RIGID SEGMENT NO : ")
                        .I(seg, 8));
        }
        return ierr;
      }
      if (ierr == 0) {
        phi(last) = ph;
        for (int n = f + 1; n < last; ++n) phi(n) = alf;
        phi(f) = phi2;
        ph = phi2;
      }
    } else {
      int noint = s.ICATCO[2], ifail = 0;
      float phi_end = ph;
      CATSG2(g.load, g.iea, g.ea, g.ten, g.eps, g.sseg, g.nel, s.CTRL[1], NCURL, VCUR, ZCUR, ph, -1,
             noint, s.ICATCO[3], s.ICATCO[4], 1, from_node(s.COOR, f, 3), from_node(s.TENS, f, 1),
             from_node(s.PHI, f, 1), phi_end, ifail, IMSG, unit, ierr);
      if (ierr < 0) {
        s.IFAILE = ifail;
        s.IFAILS = seg;
        if (std::abs(s.IBTANG) == 1 && ierr <= -10) {
          s.inost = f + std::max(ifail, 1) - 1;  // the last node the march reached
          return ierr;
        }
        if (IMSG == 1 || ierr > -10) {
          ERRRTN("SABLIN", 7080, unit, ierr);
          put(unit, Line().X(5).A("ERROR IN CATENARY CALCULATIONS FOR SEGMENT NO : ").I(seg, 8));
        }
        return ierr;
      }
      ph = phi_end;
    }
    s.segt(k) = tens(f);
    s.sega(k) = phi(f);
    if (g.ibu1 > 0) {
      ADDBUO(g.pload1, VCUR, ZCUR, NCURL, coor(3 * f), g.icoo1, tens(f), ph, ph, IMSG, unit, ierr);
      if (ierr < 0) {
        if (ierr > -10) ierr = -1;
        return load_failed(7030, "CLUMP WEIGTH TO 1. SEGMENT END");
      }
      if (k == 1) phi(f) = ph;
    }
    prev_first = f;
  }
  s.inost = s.nbot;
  return 0;
}

// The touchdown of a line that reaches the bottom (BOTTAN); false, with
// IERR, when none is found from where the march ended.
bool find_touchdown(TopShooting& s, int status, int& bstat) {
  int bst = 0;
  float botl = 0.0F;
  BOTTAN(s.sys, s.ntop, s.MRLINE, s.NMRSEG, s.VCUR, s.ZCUR, s.NCURL, s.PIHALF, s.PHI, s.COOR,
         s.TENS, s.SEGT, s.SEGA, s.ICATCO, s.CTRL, s.IMSG, s.inost, s.INODT, botl, s.ITEST, s.unit,
         bst);
  if (bst == -1) {
    s.IERR = -1;
    ERRRTN("SABLIN", 7000, s.unit, s.IERR);
    return false;
  }
  if (s.inost > s.nbot && s.INODT == 0) {
    s.IERR = status != 0 ? status : -1;
    if (s.IMSG == 1 || s.IERR > -10) ERRRTN("SABLIN", 7080, s.unit, s.IERR);
    return false;
  }
  s.IFAILE = 0;
  s.IFAILS = 0;
  bstat = bst;
  return true;
}

enum class TopAngleNext { kShoot, kDone, kFailed };

// The next top angle from the height error at the bottom node of shot j:
// a step along the chord, then secants until the error changes sign, then
// Pegasus steps on the bracketing pair.
TopAngleNext next_top_angle(TopShooting& s, int j) {
  const int unit = s.unit;
  float& ATOP = s.ATOP;
  const float ZERR = s.ZERR;
  const auto z_failure = [&]() {
    s.IERR = -12;
    if (s.IMSG == 1) {
      ERRRTN("SABLIN", 7090, unit, s.IERR);
      put(unit, Line().X(5).A("NO LINE CONFIGURATION OBTAINED WITHIN").A(" SPECIFIED ERROR LIMIT"));
      put(unit, Line().X(5).A("NSHOTZ = ").I(s.NSHOTZ, 8));
      put(unit, Line().X(5).A("INODT  = ").I(s.INODT, 8));
      put(unit, Line().X(5).A("ZERR   = ").G(ZERR, 14, 6));
      put(unit, Line().X(5).A("ZERLIM = ").G(s.ztol, 14, 6));
    }
    return TopAngleNext::kFailed;
  };
  const auto false_position = [&]() {
    float p = s.a1, q = s.a2;
    ANGPAR(p, q);
    ATOP = ANGWRP((p * s.zb2 - q * s.zb1) / (s.zb2 - s.zb1));
  };
  const float dx = s.coor(3 * s.nbot - 2) - s.coor(3 * s.ntop - 2);
  if (j == 1 || (j == 2 && ZERR * s.zprev >= 0.0F)) {
    s.aprev = ATOP;
    ATOP = ANGWRP(ATOP + std::atan(ZERR / dx));
  } else if (j == 2) {
    s.bracket = true;
    s.a1 = s.aprev;
    s.zb1 = s.zprev;
    s.a2 = ATOP;
    s.zb2 = ZERR;
    float p = s.aprev, q = ATOP;
    ANGPAR(p, q);
    ATOP = ANGWRP(0.5F * (p + q));
  } else {
    if (std::fabs(ZERR) <= s.SMSLIN / 10000.0F && std::fabs(s.zprev) <= std::fabs(ZERR)) {
      return TopAngleNext::kDone;
    }
    if (ZERR == s.zprev) return z_failure();
    if (!s.bracket) {
      if (j >= 5 && std::fabs(s.zprev) <= std::fabs(ZERR)) return z_failure();
      if (ZERR * s.zprev >= 0.0F) {
        float p = ATOP, q = s.aprev;
        ANGPAR(p, q);
        const float next = ANGWRP((p * s.zprev - q * ZERR) / (s.zprev - ZERR));
        s.aprev = ATOP;
        ATOP = next;
      } else {
        s.bracket = true;
        s.a1 = s.aprev;
        s.zb1 = s.zprev;
        s.a2 = ATOP;
        s.zb2 = ZERR;
        false_position();
      }
    } else {
      if (j >= 20 && std::fabs(s.zprev) <= std::fabs(ZERR)) return z_failure();
      if (s.zb1 * ZERR >= 0.0F) {
        s.a1 = s.a2;
        s.zb1 = s.zb2;
      } else {
        s.zb1 = s.zb1 * s.zb2 / (s.zb2 + ZERR);
      }
      s.a2 = ATOP;
      s.zb2 = ZERR;
      false_position();
    }
  }
  if (j == s.NSHOTZ) return z_failure();
  s.zprev = ZERR;
  return TopAngleNext::kShoot;
}

// A touchdown inside a stiff segment, none at all, or at a branch.
void report_touchdown_state(TopShooting& s, int bstat) {
  const int unit = s.unit;
  if (bstat == -2) {
    s.IERR = -22;
    if (s.IMSG == 1) {
      ERRRTN("SABLIN", 7085, unit, s.IERR);
      s.msg("*** ERROR *** BOTTOM NODE WITHIN A STIFF SEGMENT");
      put(unit, Line().X(5).A("BOTTOM NODE NUMBER : ").I(s.INODT, 8));
    }
  } else if (bstat == -3) {
    s.IERR = -1;
    ERRRTN("SABLIN", 7095, unit, s.IERR);
    s.msg("*** ERROR *** NO TANGENT POINT FOUND");
  } else if (bstat == -4) {
    s.IERR = -24;
    if (s.IMSG == 1) {
      ERRRTN("SABLIN", 7075, unit, s.IERR);
      s.msg("*** ERROR *** BRANCH AT BOTTOM");
    }
  }
}

}  // namespace

void SABLIN(const CatenarySystem& sys, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCURL, float SMSLIN,
            int IBTANG, float& PIHALF, std::span<float> PHI, std::span<float> COOR,
            std::span<float> TENS, std::span<float> SEGT, std::span<const std::int32_t> ICATCO,
            std::span<float> SEGA, std::span<const float> CTRL, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<const float> TRAN10, int IMSG, float X2,
            float Z2, float TTOP, float& ATOP, int IAT2, float Z1, float& XBOT, int& INODT,
            int ITEST, int& IFAILE, int& IFAILS, int unit, int& IERR) {
  IERR = 0;
  INODT = 0;
  TopShooting s{sys, MRLINE, NMRSEG, VCUR, ZCUR, NCURL, SMSLIN, IBTANG, PIHALF, PHI, COOR, TENS,
                SEGT, ICATCO, SEGA, CTRL, NTBRAN, IBRADA, TRAN10, IMSG, X2, Z2, TTOP, ATOP, IAT2,
                Z1, INODT, ITEST, IFAILE, IFAILS, unit, IERR};
  if (!check_top_shooting_input(s)) return;
  set_top_end(s);
  // Shots from the top until the bottom node reaches its height.
  int bstat = 0;
  for (int j = 1; j <= s.NSHOTZ; ++j) {
    IFAILE = 0;
    IFAILS = 0;
    if (NCURL == 0) {
      const int quadrant = ANGQUA(ATOP);
      if (quadrant == 1) ATOP = -1.0e-6F;
      if (quadrant == 2) ATOP = -3.1415918F;
    }
    const int status = march_from_top(s, ATOP);
    if (status != 0 && (IBTANG == 0 || status > -10)) {
      IERR = status;
      return;
    }
    if (std::abs(IBTANG) == 1 && !find_touchdown(s, status, bstat)) return;
    if (s.NSHOTZ == 1) break;
    s.ZERR = s.coor(3 * s.nbot) - Z1;
    if (ITEST != 0) {
      put(unit, Line()
                    .X(5)
                    .A("ITZ    = ")
                    .I(j, 4)
                    .A(" Z  = ")
                    .F(s.coor(3 * s.nbot), 10, 4)
                    .A(" ZERR = ")
                    .F(s.ZERR, 14, 6)
                    .A("  AT2 = ")
                    .F(ATOP * kDeg, 14, 6));
    }
    if (std::fabs(s.ZERR) <= s.ztol) break;
    const TopAngleNext next = next_top_angle(s, j);
    if (next == TopAngleNext::kFailed) return;
    if (next == TopAngleNext::kDone) break;
  }
  XBOT = s.coor(3 * s.nbot - 2);
  report_touchdown_state(s, bstat);
}

void ANCLIN(const CatenarySystem& sys, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCURL, float SMSLIN,
            int IBTANG, float& PIHALF, std::span<float> PHI, std::span<float> COOR,
            std::span<float> TENS, std::span<float> SEGT, std::span<const std::int32_t> ICATCO,
            std::span<float> SEGA, std::span<const float> CTRL, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<const float> TRAN10, int IMSG,
            float X2, float Z2, float TTOP, float& ATOP, int IAT2, float Z1, float& XBOT,
            float B2, int& INODT, int ITEST, int& IFAILE, int& IFAILS, int unit, int& IERR) {
  IERR = 0;
  INODT = 0;
  const auto msg = [&](std::string_view s) { put(unit, Line().X(5).A(s)); };
  const auto bad_input = [&]() {
    IERR = -1;
    ERRRTN("ANCLIN", 7040, unit, IERR);
    msg("IMPOSSIBLE INPUT PARAMETERS :");
    put(unit, Line().X(5).A("NMLSEG =").I(NMRSEG, 8).A(" SMSLIN = ").F(SMSLIN, 12, 3));
  };
  if (NMRSEG < 1 || SMSLIN <= 0.0F) return bad_input();
  if (SMSLIN < std::fabs(Z2 - Z1)) {
    IERR = -1;
    ERRRTN("ANCLIN", 7050, unit, IERR);
    msg("TOO SHORT LINE");
    put(unit, Line().X(5).A("SMSLIN =").F(SMSLIN, 12, 3).A(" Z2-Z1 =").F(Z2 - Z1, 12, 3));
    return;
  }
  const f1view<float> coor(COOR), tens(TENS), phi(PHI);
  const f1view<const std::int32_t> mrline(MRLINE), ibrada(IBRADA);
  const f1view<const float> tran10(TRAN10);
  // The anchor line is branch 2 or branch 1 (type 2); the main line is cut
  // at the upper end of the segment it hangs from.
  int jb = 0;
  if (NTBRAN >= 2 && ibrada(4 * 2 - 3) == 2) {
    jb = 2;
  } else if (NTBRAN >= 1 && ibrada(1) == 2) {
    jb = 1;
  }
  const int n = jb > 0 ? ibrada(4 * jb - 2) : 0;
  if (n < 1 || n >= NMRSEG) return bad_input();
  float Llow = 0.0F;
  for (int k = 1; k <= n; ++k) {
    Llow += sys.RASEDA[static_cast<std::size_t>((mrline(k) - 1) * sys.NRDATS)];
  }
  const int nc = seg_word(sys, mrline(n + 1), 2);
  const float zc = B2 + tran10(3 * jb);
  const auto lower = MRLINE.subspan(0, static_cast<std::size_t>(n));
  const auto upper = MRLINE.subspan(static_cast<std::size_t>(n));
  const float ztol = std::fabs(CTRL[2]);
  std::int32_t one_shot[7];
  std::copy(ICATCO.begin(), ICATCO.begin() + 7, one_shot);
  one_shot[5] = 1;
  const int NSHOTZ = ICATCO[5];

  const auto stage2_failure = [&](float zerr) {
    IERR = -12;
    if (IMSG == 1) {
      ERRRTN("ANCLIN", 7030, unit, IERR);
      msg("NO LINE CONFIGURATION OBTAINED WITHIN SPECIFIED ");
      msg("ERROR LIMIT IN THE MAIN RISER LINE FROM BOTTOM ");
      msg("TO THE ADDITIONAL ANCHOR LINE ");
      put(unit, Line().X(5).A("NSHOTZ = ").I(NSHOTZ, 8));
      put(unit, Line().X(5).A("INODT  = ").I(INODT, 8));
      put(unit, Line().X(5).A("ZERR   = ").G(zerr, 14, 6));
      put(unit, Line().X(5).A("ZERLIM = ").G(ztol, 14, 6));
    }
  };
  // A failed shot: hard statuses are reported, soft ones only with the
  // message switch, and then as the failure of the whole iteration.
  const auto shot_failed = [&](int status) {
    IERR = status;
    if (status > -10) {
      ERRRTN("ANCLIN", 7000, unit, IERR);
      return;
    }
    if (IMSG == 1) {
      ERRRTN("ANCLIN", 7010, unit, IERR);
      stage2_failure(0.0F);
    }
  };

  // Stage 1: the part above the connection node, its lower end at zc.
  if (ITEST != 0) msg("Z-ITERATION FROM UPPER END TO ADDITIONAL ANCHOR LINE");
  float xc = 0.0F;
  int status = 0;
  SABLIN(sys, upper, NMRSEG - n, VCUR, ZCUR, NCURL, SMSLIN - Llow, 0, PIHALF, PHI, COOR, TENS,
         SEGT.subspan(static_cast<std::size_t>(n)), ICATCO, SEGA.subspan(static_cast<std::size_t>(n)),
         CTRL, NTBRAN, IBRADA, TRAN10, IMSG, X2, Z2, TTOP, ATOP, IAT2, zc, xc, INODT, ITEST, IFAILE,
         IFAILS, unit, status);
  if (status != 0) return shot_failed(status);

  // The branches at the connection node, the anchor line last.
  float T = tens(nc), ph = phi(nc);
  for (int b = 1; b <= NTBRAN; ++b) {
    const int type = ibrada(4 * b - 3);
    if (ibrada(4 * b - 2) != n || (type != 1 && type != 2)) continue;
    const float rec[4] = {tran10(3 * b - 2), 0.0F, 0.0F, tran10(3 * b - 1)};
    const float half = 0.5F * tran10(3 * b);
    const float z = coor(3 * nc) + ((tran10(3 * b - 2) > 0.0F || type == 2) ? -half : half);
    ADDBUO(rec, VCUR, ZCUR, NCURL, z, 1, T, ph, ph, IMSG, unit, status);
    if (status < 0) {
      IERR = status > -10 ? status : -1;
      ERRRTN("ANCLIN", 7000, unit, IERR);
      return;
    }
    if (type == 2) break;
  }
  const float H = T * std::sin(ph);
  if (ITEST != 0) {
    msg("Z-ITERATION FROM ADDITIONAL ANCHOR LINE TO LOWER END");
    put(unit, Line().X(5).A("TH = ").G(H, 10, 4).A("X2 = ").G(xc, 10, 4).A("Z2 = ").G(zc, 10, 4));
  }

  // Stage 2: the vertical tension below the node until the lower end
  // reaches its depth.
  float TV = T * std::cos(ph), TVa = 0.0F, Za = 0.0F, TVb = 0.0F, Zb = 0.0F;
  for (int j = 1; j <= NSHOTZ; ++j) {
    int iat2 = 0;
    if (j >= 2) {
      T = std::sqrt(TV * TV + H * H);
      ph = std::atan2(H, TV);
      iat2 = 1;
    }
    SABLIN(sys, lower, n, VCUR, ZCUR, NCURL, Llow, IBTANG, PIHALF, PHI, COOR, TENS, SEGT,
           one_shot, SEGA, CTRL, 0, IBRADA, TRAN10, IMSG, xc, zc, T, ph, iat2, Z1, XBOT, INODT, 0,
           IFAILE, IFAILS, unit, status);
    if (status != 0) return shot_failed(status);
    const int nbot = seg_word(sys, mrline(1), 2);
    const float ZERR = coor(3 * nbot) - Z1;
    TV = H / std::tan(ph);
    if (ITEST != 0) {
      put(unit, Line().X(5).A("ITZ  = ").I(j, 4).A(" Z  = ").F(coor(3 * nbot), 10, 4).A(" ZERR = ")
                    .F(ZERR, 12, 4).A(" TV = ").G(TV, 10, 4).A(" AT2 = ").G(ph * kDeg, 10, 4)
                    .A(" TL2=").G(T, 10, 4));
    }
    bool done = std::fabs(ZERR) <= ztol;
    if (!done && j <= 2) {
      if (j == 1) {
        TVa = TV;
        Za = ZERR;
      } else {
        TVb = TV;
        Zb = ZERR;
      }
      ph += std::atan(ZERR / (coor(3 * nbot - 2) - xc));
      TV = H / std::tan(ph);
    } else if (!done) {
      const bool stalled = std::fabs(ZERR) >= std::fabs(Zb);
      if (stalled && std::fabs(ZERR) <= Llow / 10000.0F) {
        done = true;
      } else if ((j >= 15 && stalled) || std::fabs(ZERR) == std::fabs(Zb)) {
        return stage2_failure(ZERR);
      } else {
        if (Za * Zb >= 0.0F || Za * ZERR >= 0.0F) {
          TVa = TVb;
          Za = Zb;
        } else {
          Za = Za * Zb / (Zb + ZERR);
        }
        TVb = TV;
        Zb = ZERR;
        TV = (TVb * Za - TVa * Zb) / (Za - Zb);
      }
    }
    if (done) {
      // The connection node keeps the direction of the line below it, after
      // a node component at the end of the lower part, for the check of the
      // anchor line's tension.
      CatenarySegment g;
      int ierr = 0;
      float t = T, a = ph;
      if (read_seg(sys, mrline(n), 0, unit, g, ierr) && g.ibu2 > 0) {
        ADDBUO(g.pload2, VCUR, ZCUR, NCURL, coor(3 * nc), g.icoo2, t, a, a, 0, unit, ierr);
      }
      phi(nc) = a;
      return;
    }
    if (j == NSHOTZ) return stage2_failure(ZERR);
  }
}

namespace {

// A solution record: tension and direction at the upper end, and the x of
// the lower end that a shot with them gave.
struct ShotSolution {
  float T = 0.0F, A = 0.0F, X = 0.0F;
};

// Where a phase of the tension iteration leaves the run.
enum class ShootingNext { kPhaseI, kFinal, kDone };

// What the steps of the tension iteration share: the arguments, the line's
// geometry and controls, the start solutions and the last soft failure.
struct TensionShooting {
  const CatenarySystem& sys;
  std::span<const std::int32_t> MRLINE;
  int NMRSEG;
  std::span<const float> VCUR, ZCUR;
  int NCURL;
  std::span<float> COOR, TENS;
  std::span<const std::int32_t> ICATCO;
  std::span<const float> RCATCO;
  int NTBRAN;
  std::span<const std::int32_t> IBRADA;
  std::span<const float> TRAN10, BOUNCO;
  std::span<float> SEGT, SEGA;
  int& IBTANG;
  int IBRASB;
  std::span<float> PHI;
  int IATYPS;
  float SMSLIN;
  int ITEST, unit;
  int& IERR;

  // Geometry: lower end (X1, Z1), upper end (X2, Z2), anchor-line height B2.
  const float X1 = 0.0F;
  float Z1 = 0.0F, X2 = 0.0F, Z2 = 0.0F, B2 = 0.0F;
  bool anchor = false;
  // Controls and the running start values.
  float T0 = 0.0F, A0 = 0.0F, xtol = 0.0F, ztol = 0.0F;
  float ctrl[3] = {};
  int NFIN = 0, iat2 = 0;
  float T = 0.0F, A = 0.0F;
  // Start solutions and the failures met.
  ShotSolution sol1{}, sol2{}, prev{}, last{};
  int nsol = 0;
  float tnosol = 0.0F;
  int soft_code = 0, soft_seg = 0, soft_el = 0;
  float pihalf = 0.0F;

  void msg(std::string_view s) const { put(unit, Line().X(5).A(s)); }
  // Ends the iteration with `status`, reported at `label`.
  ShootingNext fail(int status, int label) {
    IERR = status;
    ERRRTN("SABCAT", label, unit, IERR);
    return ShootingNext::kDone;
  }
};

// The geometry by system type and the anchor-line switch.
void set_shooting_geometry(TensionShooting& s, int IAT2) {
  s.Z1 = s.BOUNCO[0];
  if (s.IATYPS == 1) {
    s.X2 = s.BOUNCO[1];
    s.Z2 = s.BOUNCO[2];
    s.IBTANG = 0;
  } else {
    s.X2 = s.BOUNCO[2];
    s.Z2 = s.BOUNCO[3];
  }
  s.anchor = s.IATYPS == 2 && s.IBRASB > 0;
  s.B2 = s.IATYPS == 2 ? s.BOUNCO[1] : 0.0F;
  s.iat2 = IAT2;
}

// A line that cannot span its ends, or that is longer than the way down
// and along the bottom: the run goes on after the warning.
void warn_line_length(const TensionShooting& s) {
  const int unit = s.unit;
  const float dist = std::hypot(s.X2 - s.X1, s.Z2 - s.Z1);
  if (dist > s.SMSLIN) {
    s.msg("*** WARNING ***");
    s.msg("THE TOTAL LENGTH OF MAIN RISER MIGHT BE TOO SHORT");
    unit_write(unit, "");
    put(unit, Line().X(5).A("THE DISTANCE FROM LOWER TO UPPER END ( = ").G(dist, 10, 4).A(" )"));
    s.msg("IS GREATER THAN THE TOTAL LENGTH OF UNDEFORMED");
    put(unit, Line().X(5).A("MAIN RISER ( = ").G(s.SMSLIN, 10, 4).A(" )"));
  }
  const float sum = std::fabs(s.X2 - s.X1) + std::fabs(s.Z2 - s.Z1);
  if (!s.anchor && std::abs(s.IBTANG) == 1 && sum < s.SMSLIN) {
    s.msg("*** WARNING ***");
    s.msg("THE TOTAL LENGTH OF MAIN RISER MIGHT BE TOO LONG");
    unit_write(unit, "");
    s.msg("THE DISTANCE AT BOTTOM BETWEEN THE RISERS LOWER AND");
    s.msg("UPPER X-COORDINATE PLUSS THE VERTICAL DISTANCE FROM");
    put(unit, Line().X(5).A("UPPER END TO BOTTOM ( = ").G(sum, 10, 4).A(" ) IS LESS THAN"));
    put(unit,
        Line().X(5).A("TOTAL LENGTH OF UNDEFORMED MAIN RISER ( = ").G(s.SMSLIN, 10, 4).A(" )"));
  }
}

// The start values and tolerances, and their test print.
void set_shooting_controls(TensionShooting& s) {
  const int unit = s.unit;
  s.T0 = std::fabs(s.RCATCO[3]);
  s.A0 = s.RCATCO[2];
  s.xtol = std::fabs(s.RCATCO[4]);
  s.ztol = std::fabs(s.RCATCO[5]);
  s.ctrl[0] = s.RCATCO[0];
  s.ctrl[1] = s.RCATCO[1];
  s.ctrl[2] = s.ztol;
  s.NFIN = s.ICATCO[6];
  s.T = 1.25F * s.T0;
  s.A = s.A0;
  if (s.ITEST == 0) return;
  s.msg("KEY PARAMETERS FOR GENERATION OF CATENARY CONFIGURATION :");
  put(unit, Line().X(5).A("X1     = ").F(s.X1, 14, 4));
  put(unit, Line().X(5).A("Z1     = ").F(s.Z1, 14, 4));
  put(unit, Line().X(5).A("X2     = ").F(s.X2, 14, 4));
  put(unit, Line().X(5).A("Z2     = ").F(s.Z2, 14, 4));
  put(unit, Line().X(5).A("XERLIM = ").F(s.xtol, 14, 8));
  put(unit, Line().X(5).A("ZERLIM = ").F(s.ztol, 14, 8));
  put(unit, Line().X(5).A("TTOP0  = ").F(s.T0, 14, 4));
  put(unit, Line().X(5).A("ATOP0  = ").F(s.A0 * kDeg, 14, 4));
  put(unit, Line().X(5).A("IAT2   = ").I(s.iat2, 8));
}

// One shot with (t, a): a is updated by the shot, x is where the lower end
// arrives. A soft failure is recorded for the cause line.
int shoot_line(TensionShooting& s, float t, float& a, int imsg, float& x) {
  int inodt = 0, fe = 0, fs = 0, st = 0;
  if (s.anchor) {
    ANCLIN(s.sys, s.MRLINE, s.NMRSEG, s.VCUR, s.ZCUR, s.NCURL, s.SMSLIN, s.IBTANG, s.pihalf, s.PHI,
           s.COOR, s.TENS, s.SEGT, s.ICATCO, s.SEGA, s.ctrl, s.NTBRAN, s.IBRADA, s.TRAN10, imsg,
           s.X2, s.Z2, t, a, s.iat2, s.Z1, x, s.B2, inodt, s.ITEST, fe, fs, s.unit, st);
  } else {
    SABLIN(s.sys, s.MRLINE, s.NMRSEG, s.VCUR, s.ZCUR, s.NCURL, s.SMSLIN, s.IBTANG, s.pihalf, s.PHI,
           s.COOR, s.TENS, s.SEGT, s.ICATCO, s.SEGA, s.ctrl, s.NTBRAN, s.IBRADA, s.TRAN10, imsg,
           s.X2, s.Z2, t, a, s.iat2, s.Z1, x, inodt, s.ITEST, fe, fs, s.unit, st);
  }
  if (st <= -10) {
    s.soft_code = st;
    s.soft_seg = fs;
    s.soft_el = fe;
  }
  if (s.ITEST != 0) {
    put(s.unit, Line().X(5).A("TTOP  = ").F(t, 14, 4).A("  ATOP  = ").F(a * kDeg, 14, 4)
                    .A(" IERR = ").I(st, 4));
  }
  return st;
}

// The cause line of the last soft failure, after a failure message.
void print_shooting_cause(const TensionShooting& s) {
  const int unit = s.unit;
  switch (s.soft_code) {
    case -10:
    case -11:
      if (s.soft_code == -10) {
        s.msg("LAST ERROR CAUSED BY TOO LOW TENSION ");
      } else {
        put(unit,
            Line().X(5).A("LAST ERROR CAUSED BY EXCEEDANCE OF ELEMENT ").A("DEFORMATION LIMIT "));
      }
      put(unit, Line().X(5).A("GLOBAL SEGMENT NUMBER : ").I(s.soft_seg, 8));
      put(unit, Line().X(5).A("LOCAL ELEMENT NUMBER  : ").I(s.soft_el, 8));
      break;
    case -12:
      s.msg("LAST ERROR CAUSED BY NO CONVERGENCE IN Z-ITERATION");
      break;
    case -22:
      s.msg("LAST ERROR CAUSED BY CALCULATION OF BOTTOM TANGENT");
      s.msg("TANGENT NODE IS WITHIN A STIFF SEGMENT");
      break;
    case -24:
      s.msg("LAST ERROR CAUSED BY CALCULATION OF BOTTOM TANGENT");
      s.msg("BRANCHING NODE IS AT BOTTOM");
      break;
    default:
      break;
  }
}

// The lower end at x = 0: the result arrays are completed.
ShootingNext transfer_shooting_results(TensionShooting& s) {
  const CatenarySystem& sys = s.sys;
  int ierr = 0;
  CATRES(sys.IASEDA, sys.NIDATS, sys.RASEDA, sys.NRDATS, sys.STFDAT, sys.IPSTFD, sys.MPMNPC,
         sys.MNPC, sys.NELSTR, sys.NSEG, sys.NNOD, sys.NODCOM, sys.NSTDAT, sys.RNOCOM, sys.INOCOM,
         s.MRLINE, s.NMRSEG, s.COOR, s.TENS, s.NTBRAN, s.IBRADA, s.TRAN10, s.SEGT, -1, s.PHI,
         s.SEGA, s.anchor ? 1 : 0, sys.RHOG, s.unit, ierr);
  if (ierr != 0) s.fail(-1, 3100);
  return ShootingNext::kDone;
}

// Start solutions with decreasing tension: T0, 0.75 T0, 0.5 T0, 0.25 T0,
// then halving, until the lower end passes x = 0 or a shot fails softly.
ShootingNext search_decreasing_tension(TensionShooting& s) {
  for (int i = 1; i <= 20; ++i) {
    s.T = i <= 4 ? s.T - 0.25F * s.T0 : 0.5F * s.T;
    if (i == 2) s.iat2 = 1;
    float X = 0.0F;
    const int st = shoot_line(s, s.T, s.A, 0, X);
    const ShotSolution cur{s.T, s.A, X};
    if (st == 0 && std::fabs(X) <= s.xtol) return transfer_shooting_results(s);
    if (st != 0 && st > -10) return s.fail(-1, 2000);
    if (st <= -10) {
      s.tnosol = s.T;
      if (i == 1) {
        s.nsol = 0;
        return ShootingNext::kPhaseI;
      }
      s.sol2 = s.prev;
      s.nsol = 1;
      return ShootingNext::kFinal;
    }
    if (X > 0.0F || i == 20) {
      if (i == 1) {
        s.sol1 = cur;
        s.nsol = 1;
        return ShootingNext::kPhaseI;
      }
      if (i < 20) {
        s.sol1 = s.prev;
        s.sol2 = cur;
        s.nsol = 2;
      } else {
        s.sol2 = cur;
        s.nsol = 1;
      }
      return ShootingNext::kFinal;
    }
    s.prev = cur;
  }
  return ShootingNext::kFinal;
}

// Start solutions with increasing tension, from the first solution found
// or, when none was, from T0 with doubling after four trials.
ShootingNext search_increasing_tension(TensionShooting& s) {
  const int unit = s.unit;
  float step = s.T0;
  if (s.nsol == 1) {
    s.A = s.sol1.A;
    step = s.sol1.T;
    s.iat2 = 1;
  }
  for (int i = 1; i <= 20; ++i) {
    s.T = (i <= 4 || s.nsol == 1) ? s.T + step : 2.0F * s.T;
    if (s.nsol == 0) s.A = s.A0;
    float X = 0.0F;
    const int st = shoot_line(s, s.T, s.A, 0, X);
    const ShotSolution cur{s.T, s.A, X};
    if (st == 0) {
      if (std::fabs(X) <= s.xtol) return transfer_shooting_results(s);
      if (s.nsol == 0) {
        s.nsol = 1;
        if (X <= 0.0F) {
          s.sol2 = cur;
          return ShootingNext::kFinal;
        }
        s.sol1 = cur;
        s.iat2 = 1;
        continue;
      }
      s.sol2 = cur;
      s.nsol = 2;
      return ShootingNext::kFinal;
    }
    if (st > -10) return s.fail(-1, 2500);
    s.tnosol = s.T;
    if (i == 20) {
      s.fail(-2, 2500);
      put(unit, Line().X(7).A("START SOLUTION NOT FOUND FOR GIVEN BOUNDARY").A("CONDITIONS"));
      put(unit, Line().X(7).A("XL =").F(s.X1, 10, 3));
      put(unit, Line().X(7).A("ZL =").F(s.Z1, 10, 3));
      put(unit, Line().X(7).A("XU =").F(s.X2, 10, 3));
      put(unit, Line().X(7).A("ZU =").F(s.Z2, 10, 3));
      print_shooting_cause(s);
      return ShootingNext::kDone;
    }
  }
  return ShootingNext::kFinal;
}

// The final iteration failed: the last accepted solution and the cause.
void report_configuration_not_found(TensionShooting& s, int label) {
  const int unit = s.unit;
  s.fail(-3, label);
  put(unit, Line().X(7).A("INITIAL CONFIGURATION NOT FOUND FOR GIVEN ").A("BOUNDARY CONDITIONS"));
  put(unit, Line().X(7).A("XL = ").F(s.X1, 10, 3));
  put(unit, Line().X(7).A("ZL = ").F(s.Z1, 10, 3));
  put(unit, Line().X(7).A("XU = ").F(s.X2, 10, 3));
  put(unit, Line().X(7).A("ZU = ").F(s.Z2, 10, 3));
  put(unit, Line().X(7).A("LAST ACCEPTED SOLUTION :"));
  put(unit, Line().X(7).A("TENSION AT UPPER END  : ").G(s.last.T, 14, 4));
  put(unit, Line().X(7).A("ANGLE   AT UPPER END  : ").G(s.last.A * kDeg, 14, 4));
  put(unit, Line().X(7).A("X-COORD OF LOWER END  : ").G(s.last.X, 14, 4));
  print_shooting_cause(s);
}

// NFIN final iterations without convergence: a warning, no results.
void warn_accuracy_not_obtained(TensionShooting& s, float X) {
  const int unit = s.unit;
  s.fail(1, 7020);
  s.msg("SPECIFIED ACCURACY LIMIT IS NOT OBTAINED ");
  s.msg("FOR X-COORDINATE AT UPPER RISER END");
  put(unit, Line().X(5).A("SPECIFIED ERROR LIMIT : ").F(s.xtol, 12, 3));
  put(unit, Line().X(5).A("ERROR                 : ").F(std::fabs(X), 12, 3));
  put(unit, Line().X(5).A("NO OF ITERATIONS      : ").I(s.NFIN, 12));
}

// The final iteration: false position with the Pegasus correction between
// two start solutions, or bisection above the highest failed tension with
// one, until the lower end arrives at x = 0.
void iterate_final_tension(TensionShooting& s) {
  ShotSolution& sol1 = s.sol1;
  ShotSolution& sol2 = s.sol2;
  if (s.nsol == 2 && ((sol1.X > 0.0F && sol2.X > 0.0F && sol1.X < sol2.X) ||
                      (sol1.X * sol2.X < 0.0F && sol2.X < sol1.X))) {
    std::swap(sol1, sol2);
  }
  s.last = sol2;
  float xprev = std::fabs(sol2.X);
  const float stag = s.SMSLIN / 10000.0F;
  if (s.ITEST != 0) s.msg(" FINAL ITERATION ");
  for (int k = 1; k <= s.NFIN; ++k) {
    float a = 0.0F;
    if (s.nsol == 2) {
      float p = sol1.A, q = sol2.A;
      ANGPAR(p, q);
      s.T = (sol2.T * sol1.X - sol1.T * sol2.X) / (sol1.X - sol2.X);
      a = ANGWRP((q * sol1.X - p * sol2.X) / (sol1.X - sol2.X));
      if (s.T <= s.tnosol) return report_configuration_not_found(s, 3000);
    } else {
      s.T = 0.5F * (s.tnosol + sol2.T);
      a = sol2.A;
    }
    float X = 0.0F;
    const int st = shoot_line(s, s.T, a, s.nsol == 2 ? 1 : 0, X);
    if (s.nsol == 1 && st <= -10) {
      s.tnosol = s.T;
    } else if (st != 0) {
      return report_configuration_not_found(s, 3100);
    } else {
      s.last = {s.T, a, X};
      if (s.ITEST != 0) {
        put(s.unit, Line().X(5).A("ITX = ").I(k, 3).A(" X = ").F(X, 10, 4).A(" XERR = ")
                        .F(std::fabs(X), 14, 6));
      }
      if (std::fabs(X) <= s.xtol || (xprev <= std::fabs(X) && std::fabs(X) <= stag)) {
        transfer_shooting_results(s);
        return;
      }
      if (k == s.NFIN) return warn_accuracy_not_obtained(s, X);
      if (s.nsol == 2) {
        if (sol1.X * sol2.X >= 0.0F || sol1.X * X >= 0.0F) {
          sol1 = sol2;
        } else {
          sol1.X = sol1.X * sol2.X / (sol2.X + X);
        }
        sol2 = s.last;
      } else if (X <= 0.0F) {
        sol2 = s.last;
      } else {
        sol1 = s.last;
        s.nsol = 2;
      }
    }
    if (s.nsol == 1 && (sol2.T - s.tnosol <= 5.0e-5F * (sol2.T + s.tnosol) || k == s.NFIN)) {
      return report_configuration_not_found(s, 3200);
    }
    xprev = std::fabs(X);
  }
}

}  // namespace

void SABCAT(const CatenarySystem& sys, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<const float> VCUR, std::span<const float> ZCUR, int NCURL,
            std::span<float> COOR, std::span<float> TENS, std::span<const std::int32_t> ICATCO,
            std::span<const float> RCATCO, int IAT2, int NTBRAN,
            std::span<const std::int32_t> IBRADA, std::span<const float> TRAN10,
            std::span<const float> BOUNCO, std::span<float> SEGT, std::span<float> SEGA,
            int& IBTANG, int IBRASB, std::span<float> PHI, int IATYPS, float SMSLIN, int ITEST,
            int unit, int& IERR) {
  IERR = 0;
  TensionShooting s{sys,    MRLINE, NMRSEG, VCUR,   ZCUR, NCURL,  COOR,   TENS,
                    ICATCO, RCATCO, NTBRAN, IBRADA, TRAN10, BOUNCO, SEGT, SEGA,
                    IBTANG, IBRASB, PHI,    IATYPS, SMSLIN, ITEST,  unit, IERR};
  set_shooting_geometry(s, IAT2);
  warn_line_length(s);
  set_shooting_controls(s);
  ShootingNext next = search_decreasing_tension(s);
  if (next == ShootingNext::kPhaseI) next = search_increasing_tension(s);
  if (next == ShootingNext::kFinal) iterate_final_tension(s);
}

}  // namespace tendra
