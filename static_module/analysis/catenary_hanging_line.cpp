#include "static_module/analysis/catenary_hanging_line.h"

#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "static_module/analysis/catenary_angles.h"
#include "static_module/analysis/catenary_elements.h"
#include "static_module/analysis/riser_segment_data.h"
#include "environment/waves/wave_utils.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

constexpr float kHalfPi = 1.57079633F;

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

// The segment data of the line model, from which every shot and the result
// transfer read their segments.
struct LineSegments {
  std::span<const std::int32_t> IASEDA;
  int NIDATS;
  std::span<const float> RASEDA;
  int NRDATS;
  std::span<const float> STFDAT;
  std::span<const std::int32_t> IPSTFD, MPMNPC, MNPC;
  int NELTOT, NSEG, NNOD, NODCOM, NSTDAT;
  std::span<const float> RNOCOM;
  std::span<const std::int32_t> INOCOM;
  float RHOG;
  int unit;

  bool read(int ISEG, int ICHECK, CatenarySegment& sg, int& IERR) const {
    return read_catenary_segment(IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC,
                                 NELTOT, NSEG, NNOD, NODCOM, NSTDAT, RNOCOM, INOCOM, ISEG, ICHECK,
                                 RHOG, unit, sg, IERR);
  }
};

// What the steps of the SC shooting share: the line, the node and segment
// arrays, the shot controls, the end nodes and the segment in hand.
struct HangingLine {
  const LineSegments& seg;
  std::span<const std::int32_t> MRLINE;
  const int NMRSEG;
  std::span<const float> VCUR, ZCUR;
  const int NCUR;
  std::span<float> COOR, TENS, SEGT;
  std::span<const std::int32_t> ICATCO;
  std::span<const float> RCATCO;
  const int IPRI;
  const float SMSLIN;
  std::span<float> PHI, SEGA;
  const int unit;
  int& IERR;
  const f1view<float> coor{COOR}, tens{TENS}, phi{PHI}, segt{SEGT}, sega{SEGA};
  const f1view<const std::int32_t> icatco{ICATCO}, mrline{MRLINE};
  const f1view<const float> rcatco{RCATCO};

  // The shot controls and the upper-end height.
  float ZTOP = 0.0F, ZSURF = 0.0F, ALIM = 0.0F, ZERLIM = 0.0F;
  int MAXINT = 0, IEST = 0, MODEL = 0, NSHOTZ = 0;
  // The free bottom node and the top node.
  int nbot = 0, ntop = 0;
  CatenarySegment sg{};

  void message(std::string_view s) const { put(unit, Line().X(5).A(s)); }
  // Reads listed segment k into sg.
  bool read(int k, int check) { return seg.read(mrline(k), check, sg, IERR); }
  // A segment that cannot be read; false.
  bool generation_failed() {
    IERR = -3;
    ERRRTN("SCCAT ", 7020, unit, IERR);
    message("ERROR BY DATA GENERATION");
    return false;
  }
};

// The two retained points and the best error of the lower-end search.
struct LowerEndSearch {
  float zend1 = 0.0F, zerr1 = 0.0F, zend2 = 0.0F, zerr2 = 0.0F, best = 0.0F;
};

std::span<float> line_from_node(std::span<float> a, int node, int per) {
  return a.subspan(static_cast<std::size_t>(per) * static_cast<std::size_t>(node - 1));
}

bool check_hanging_line(HangingLine& h, float WTOT, std::span<const float> BOUNCO, float DEPTH) {
  const int unit = h.unit;
  const float SMSLIN = h.SMSLIN;
  if (WTOT <= 0.0F) {
    h.IERR = -1;
    ERRRTN("SCCAT ", 7015, unit, h.IERR);
    h.message("IMPOSSIBLE SYSTEM PARAMETER :");
    h.message("TOTAL SUBMERGED WEIGTH OF RISER SYSTEM IS NEGATIVE");
    put(unit, Line().X(5).A(" WTOT = ").G(WTOT, 12, 3));
    return false;
  }
  if (SMSLIN <= 0.0F) {
    h.IERR = -1;
    ERRRTN("SCCAT ", 7005, unit, h.IERR);
    h.message("IMPOSSIBLE SYSTEM PARAMETER :");
    h.message("TOTAL RISER LENGTH IS NEGATIVE");
    put(unit, Line().X(5).A(" SMSLIN = ").G(SMSLIN, 12, 3));
    return false;
  }
  const float ZTOP = BOUNCO[0];
  h.ZTOP = ZTOP;
  if (h.NCUR <= 0 && ZTOP - SMSLIN < -DEPTH) {
    h.IERR = -1;
    ERRRTN("SCCAT ", 7010, unit, h.IERR);
    h.message("TOO LONG RISER LENGTH");
    put(unit, Line().X(5).A("RISER LENGTH  = ").F(SMSLIN, 12, 3));
    put(unit, Line().X(5).A("UPPER Z-COORD = ").F(ZTOP, 12, 3));
    put(unit, Line().X(5).A("DEPTH         = ").F(DEPTH, 12, 3));
    return false;
  }
  if (h.NMRSEG < 1) return h.generation_failed();
  return true;
}

void read_shot_controls(HangingLine& h) {
  // An upper end at or below the surface: the whole line counts as
  // submerged even where a shot lifts nodes above z = 0.
  h.ZSURF = h.ZTOP <= 0.001F * h.SMSLIN ? 0.1F * h.SMSLIN : h.rcatco(2);
  h.ALIM = h.rcatco(1);
  h.ZERLIM = std::fabs(h.rcatco(6));
  h.MAXINT = h.icatco(2);
  h.IEST = h.icatco(4);
  h.MODEL = h.icatco(5);
  h.NSHOTZ = h.icatco(6);
  if (h.IPRI == 1) h.message("Iteration on specified upper Z-coord :");
}

// The free bottom node and the top node of the listed segments.
bool find_line_ends(HangingLine& h) {
  if (!h.read(1, 0)) return h.generation_failed();
  h.nbot = h.sg.iel1;
  if (!h.read(h.NMRSEG, 0)) return h.generation_failed();
  h.ntop = h.sg.iel2 + 1;
  return true;
}

// A stiff segment: placed whole at the free end, else as one rigid body
// under the running direction; the running direction goes on from its far
// end.
bool place_stiff_segment(HangingLine& h, int k, bool free_end, float& run) {
  const CatenarySegment& sg = h.sg;
  const int unit = h.unit;
  const int f = sg.iel1;
  const int last = sg.iel2 + 1;
  const int iseg = h.mrline(k);
  const int nsel = sg.nel;
  int ierr = 0;
  if (free_end) {
    ENDEL1(sg.load, line_from_node(h.COOR, f, 3), sg.sseg, nsel, h.NCUR, 1, h.VCUR, h.ZCUR,
           line_from_node(h.TENS, f, 1), run, sg.ea, sg.eps, sg.ten, sg.iea, unit, ierr);
    if (ierr < 0) {
      h.IERR = -1;
      ERRRTN("SCCAT ", 7035, unit, h.IERR);
      put(unit, Line().X(5).A("ERROR IN EQULIBRIUM CALCULATIONS").A(" FOR RIGID END SEGMENT "));
      return false;
    }
    for (int n = f; n <= last; ++n) h.phi(n) = run;
    return true;
  }
  // Without results (its iteration-limit warning) STIFEL leaves the start
  // angle and the far-end direction as they came in: the running direction.
  float alf = run, phi2 = run, dalf = 0.0F;
  int nit = 0;
  STIFEL(sg.load, line_from_node(h.COOR, f, 3), line_from_node(h.TENS, f, 1), run, sg.sseg, h.ALIM,
         h.MAXINT, h.NCUR, nsel, h.VCUR, h.ZCUR, 1, alf, phi2, nit, dalf, 1, unit, ierr);
  if (ierr < 0) {
    h.IERR = ierr;
    ERRRTN("SCCAT ", 7040, unit, h.IERR);
    put(unit,
        Line().X(5).A("ERROR IN EQULIBRIUM CALCULATIONS").A(" FOR RIGID SEGMENT NO : ").I(iseg, 8));
    h.IERR = -5;
    return false;
  }
  // A positive status (iteration limit) does not stop the march: the
  // segment takes the angles of the last iterate, and the march goes on
  // from its far end.
  h.phi(f) = run;
  for (int n = f + 1; n < last; ++n) h.phi(n) = alf;
  h.phi(last) = phi2;
  run = phi2;
  return true;
}

// A catenary segment: at the free end its first element placed alone and
// the rest marched, else marched whole.
bool march_catenary_segment(HangingLine& h, int k, bool free_end, float& run) {
  const CatenarySegment& sg = h.sg;
  const int unit = h.unit;
  const int f = sg.iel1;
  const int iseg = h.mrline(k);
  const int nsel = sg.nel;
  int ierr = 0;
  int noint = h.icatco(3);
  int ifail = 0;
  float phi_end = run;
  const auto catenary_failed = [&]() {
    h.IERR = ierr;
    ERRRTN("SCCAT ", 7050, unit, h.IERR);
    put(unit, Line().X(5).A("ERROR IN CATENARY CALCULATIONS FOR SEGMENT NO : ").I(iseg, 8));
    h.IERR = -6;
    return false;
  };
  if (free_end) {
    const float S = sg.sseg / static_cast<float>(nsel);
    ENDEL1(sg.load, line_from_node(h.COOR, f, 3), S, 1, h.NCUR, 1, h.VCUR, h.ZCUR,
           line_from_node(h.TENS, f, 1), run, sg.ea, sg.eps, sg.ten, sg.iea, unit, ierr);
    if (ierr < 0) {
      h.IERR = -1;
      ERRRTN("SCCAT ", 7035, unit, h.IERR);
      put(unit, Line().X(5).A("ERROR IN EQULIBRIUM CALCULATIONS").A(" FOR RIGID END SEGMENT "));
      return false;
    }
    h.phi(f) = run;
    h.phi(f + 1) = run;
    phi_end = run;
    if (nsel > 1) {
      CATSG2(sg.load, sg.iea, sg.ea, sg.ten, sg.eps, sg.sseg - S, nsel - 1, h.ZSURF, h.NCUR, h.VCUR,
             h.ZCUR, run, 1, noint, h.IEST, h.MODEL, 1, line_from_node(h.COOR, f + 1, 3),
             line_from_node(h.TENS, f + 1, 1), line_from_node(h.PHI, f + 1, 1), phi_end, ifail, 0,
             unit, ierr);
    }
  } else {
    CATSG2(sg.load, sg.iea, sg.ea, sg.ten, sg.eps, sg.sseg, nsel, h.ZSURF, h.NCUR, h.VCUR, h.ZCUR,
           run, 1, noint, h.IEST, h.MODEL, 1, line_from_node(h.COOR, f, 3),
           line_from_node(h.TENS, f, 1), line_from_node(h.PHI, f, 1), phi_end, ifail, 0, unit,
           ierr);
  }
  if (ierr < 0) return catenary_failed();
  run = phi_end;
  return true;
}

// One shot from the free lower end at height ZEND up to the top node.
bool shoot_upward(HangingLine& h, int itz, float ZEND) {
  const int unit = h.unit;
  h.tens(h.nbot) = 0.0F;
  h.coor(3 * h.nbot) = ZEND;
  float run = 0.0F;  // running direction
  int prev_last = 0;
  for (int k = 1; k <= h.NMRSEG; ++k) {
    if (!h.read(k, itz == 1 ? h.icatco(1) : 0)) return h.generation_failed();
    const CatenarySegment& sg = h.sg;
    const int f = sg.iel1;
    const int last = sg.iel2 + 1;
    const int iseg = h.mrline(k);
    if (k > 1 && f != prev_last) {
      h.tens(f) = h.tens(prev_last);
      h.phi(f) = h.phi(prev_last);
      h.coor(3 * f - 2) = h.coor(3 * prev_last - 2);
      h.coor(3 * f) = h.coor(3 * prev_last);
    }
    int ierr = 0;
    const auto point_load_failed = [&](int label, int status, std::string_view end) {
      h.IERR = ierr;
      ERRRTN("SCCAT ", label, unit, h.IERR);
      h.message("ERROR BY ADDITION OF FORCES DUE TO");
      h.message(end);
      put(unit, Line().X(5).A("SEGMENT NUMBER = ").I(iseg, 8));
      h.IERR = status;
      return false;
    };
    if (sg.ibu1 > 0) {
      ADDBUO(sg.pload1, h.VCUR, h.ZCUR, h.NCUR, h.coor(3 * f), sg.icoo1, h.tens(f), run, run, 1,
             unit, ierr);
      if (ierr < 0) return point_load_failed(7030, -4, "CLUMP WEIGTH TO 1. SEGMENT END");
    }
    const bool free_end = k == 1 && sg.ibu1 == 0;
    if (sg.ielcat == 1) {
      if (!place_stiff_segment(h, k, free_end, run)) return false;
    } else if (!march_catenary_segment(h, k, free_end, run)) {
      return false;
    }
    h.segt(k) = h.tens(last);
    h.sega(k) = h.phi(last);
    if (sg.ibu2 > 0) {
      ADDBUO(sg.pload2, h.VCUR, h.ZCUR, h.NCUR, h.coor(3 * last), sg.icoo2, h.tens(last), run, run,
             1, unit, ierr);
      if (ierr < 0) return point_load_failed(7060, -7, "CLUMP WEIGTH TO 2. SEGMENT END");
    }
    prev_last = last;
    h.ntop = last;
  }
  return true;
}

enum class ShotOutcome { kConverged, kNext, kFailed };

// Moves the lower end by the error of shot itz at the top node: a secant
// step from the first two shots, then Pegasus steps on the retained pair.
ShotOutcome move_lower_end(HangingLine& h, int itz, float ZERR, float& ZEND, LowerEndSearch& p) {
  const int unit = h.unit;
  const auto no_convergence = [&]() {
    h.IERR = -10;
    ERRRTN("SCCAT ", 7090, unit, h.IERR);
    put(unit, Line().X(5).A("NO LINE CONFIGURATION OBTAINED WITHIN").A(" SPECIFIED ERROR LIMIT"));
    put(unit, Line().X(5).A("NSHOTZ = ").I(h.NSHOTZ, 8));
    put(unit, Line().X(5).A("ZERR   = ").G(ZERR, 14, 6));
    put(unit, Line().X(5).A("ZERLIM = ").G(h.ZERLIM, 14, 6));
    return ShotOutcome::kFailed;
  };
  if (std::fabs(ZERR) <= h.ZERLIM) {
    return ShotOutcome::kConverged;
  } else if (itz == 1) {
    p.zend1 = ZEND;
    p.zerr1 = ZERR;
    ZEND -= ZERR;
  } else if (itz == 2) {
    p.zend2 = ZEND;
    p.zerr2 = ZERR;
    p.best = std::fabs(ZERR);
    ZEND -= ZERR;
  } else if (std::fabs(ZERR) >= p.best && std::fabs(ZERR) <= h.SMSLIN * 1.0e-4F) {
    return ShotOutcome::kConverged;  // stuck, but already small
  } else if (std::fabs(ZERR) == p.best || (itz >= 15 && std::fabs(ZERR) >= p.best)) {
    return no_convergence();
  } else {
    if (p.zerr1 * p.zerr2 >= 0.0F || p.zerr1 * ZERR >= 0.0F) {
      p.zend1 = p.zend2;
      p.zerr1 = p.zerr2;
    } else {
      p.zerr1 = p.zerr1 * p.zerr2 / (p.zerr2 + ZERR);
    }
    p.zend2 = ZEND;
    p.zerr2 = ZERR;
    p.best = std::fabs(ZERR);
    ZEND = (p.zend2 * p.zerr1 - p.zend1 * p.zerr2) / (p.zerr1 - p.zerr2);
  }
  if (itz >= h.NSHOTZ) return no_convergence();
  return ShotOutcome::kNext;
}

// The element forces and angles of the converged line; with a current the
// top node is brought to x = 0.
bool finish_hanging_line(HangingLine& h) {
  // Anchor-line records handed to CATRES: none for the SC system.
  const std::int32_t no_lines[4] = {0, 0, 0, 0};
  const float no_values[3] = {0.0F, 0.0F, 0.0F};
  const LineSegments& s = h.seg;
  int ierr = 0;
  CATRES(s.IASEDA, s.NIDATS, s.RASEDA, s.NRDATS, s.STFDAT, s.IPSTFD, s.MPMNPC, s.MNPC, s.NELTOT,
         s.NSEG, s.NNOD, s.NODCOM, s.NSTDAT, s.RNOCOM, s.INOCOM, h.MRLINE, h.NMRSEG, h.COOR, h.TENS,
         0, no_lines, no_values, h.SEGT, 1, h.PHI, h.SEGA, 0, s.RHOG, h.unit, ierr);
  if (ierr != 0) {
    h.IERR = -1;
    ERRRTN("SCCAT ", 7000, h.unit, h.IERR);
    return false;
  }
  if (h.NCUR > 0) {
    const float shift = h.coor(3 * h.ntop - 2);
    for (int n = 1; n <= h.ntop; ++n) h.coor(3 * n - 2) -= shift;
  }
  return true;
}

}  // namespace

void SCCAT(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
           int NRDATS, std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NELTOT,
           int NSEG, int NNOD, int NODCOM, int NSTDAT, std::span<const float> RNOCOM,
           std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> MRLINE, int NMRSEG,
           std::span<const float> VCUR, std::span<const float> ZCUR, int NCUR,
           std::span<float> COOR, std::span<float> TENS, std::span<float> SEGT,
           std::span<const std::int32_t> ICATCO, std::span<const float> RCATCO, int IPRI,
           float SMSLIN, float WTOT, std::span<const float> BOUNCO, float DEPTH,
           std::span<float> PHI, std::span<float> SEGA, float RHOG, int unit, int& IERR) {
  IERR = 0;
  const LineSegments segments{IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC, NELTOT,
                              NSEG, NNOD, NODCOM, NSTDAT, RNOCOM, INOCOM, RHOG, unit};
  HangingLine h{segments, MRLINE, NMRSEG, VCUR, ZCUR, NCUR, COOR, TENS, SEGT, ICATCO, RCATCO, IPRI,
                SMSLIN, PHI, SEGA, unit, IERR};
  if (!check_hanging_line(h, WTOT, BOUNCO, DEPTH)) return;
  read_shot_controls(h);
  if (!find_line_ends(h)) return;
  // From the line hanging straight down, shots until the top node reaches
  // its height.
  float ZEND = h.ZTOP - SMSLIN;
  LowerEndSearch search;
  for (int itz = 1; itz <= h.NSHOTZ; ++itz) {
    if (!shoot_upward(h, itz, ZEND)) return;
    const float ZERR = h.coor(3 * h.ntop) - h.ZTOP;
    if (IPRI == 1) {
      put(unit, Line()
                    .X(5)
                    .A("ITZ = ")
                    .I(itz, 3)
                    .A(" ZEND = ")
                    .F(ZEND, 10, 4)
                    .A(" ZTOP = ")
                    .F(h.coor(3 * h.ntop), 14, 6)
                    .A(" ZERR = ")
                    .F(ZERR, 14, 6));
    }
    const ShotOutcome outcome = move_lower_end(h, itz, ZERR, ZEND, search);
    if (outcome == ShotOutcome::kFailed) return;
    if (outcome == ShotOutcome::kConverged) break;
  }
  finish_hanging_line(h);
}

namespace {

// The elements of a listed segment and the connector elements directly
// before and after it (0: none).
struct SegmentElements {
  int e1 = 0, e2 = 0, cb = 0, ca = 0;
};

// What the steps of the result transfer share: the line, the node and
// segment arrays, the marching direction and the additional lines.
struct ResultTransfer {
  const LineSegments& seg;
  std::span<const std::int32_t> MRLINE;
  const int NMRSEG;
  std::span<float> COOR, TENS;
  const int NADD;
  std::span<const std::int32_t> IADD;
  std::span<const float> RADD, SEGT;
  // Marched from the top node downward.
  const bool down;
  std::span<float> PHI;
  std::span<const float> SEGA;
  int& IERR;
  const f1view<const std::int32_t> mrline{MRLINE}, iadd{IADD};
  const f1view<float> coor{COOR}, tens{TENS}, phi{PHI};
  const f1view<const float> radd{RADD}, segt{SEGT}, sega{SEGA};
  // The upper-end tension of the anchor line that ICHK computes.
  float anchor_tension = 0.0F;

  int seg_last_element(int s) const {
    return seg.IASEDA[static_cast<std::size_t>((s - 1) * seg.NIDATS + 2)];
  }
  bool stiff(int s) const {
    return seg.IASEDA[static_cast<std::size_t>((s - 1) * seg.NIDATS + 9)] == 1;
  }
  int first_node(int e) const {
    return seg.MNPC[static_cast<std::size_t>(seg.MPMNPC[static_cast<std::size_t>(e - 1)] - 1)];
  }
  int second_node(int e) const {
    return seg.MNPC[static_cast<std::size_t>(seg.MPMNPC[static_cast<std::size_t>(e - 1)])];
  }
  void place(int to, int from) const {
    coor(3 * to - 2) = coor(3 * from - 2);
    coor(3 * to - 1) = 0.0F;
    coor(3 * to) = coor(3 * from);
  }
  float conv(float a) const { return down ? ANGWRP(a + kHalfPi) : a; }
  // The direction of element e from its coordinates.
  float end_angle(int e) const {
    const float dx = coor(3 * (e + 1) - 2) - coor(3 * e - 2);
    const float dz = coor(3 * (e + 1)) - coor(3 * e);
    return down ? -std::atan2(dz, dx) : std::atan2(dx, dz);
  }
  bool elements_of(int k, SegmentElements& s) const {
    int ierr = 0;
    SEGEL(seg.IASEDA, seg.NIDATS, seg.INOCOM, mrline(k), seg.NSEG, s.e1, s.e2, s.cb, s.ca, seg.unit,
          ierr);
    return ierr >= 0;
  }
};

// The upper-end tension of the anchor line: the drop of the vertical force
// at its connection node, less the free branches hanging there and a node
// component at that end of the main-line segment.
bool check_anchor_tension(ResultTransfer& t) {
  const int unit = t.seg.unit;
  int jb = 0;
  if (t.NADD >= 2 && t.iadd(4 * 2 - 3) == 2) {
    jb = 2;
  } else if (t.iadd(1) == 2) {
    jb = 1;
  }
  const int k = jb > 0 ? t.iadd(4 * jb - 2) : 0;
  if (k < 1 || k >= t.NMRSEG) {
    t.IERR = -1;
    ERRRTN("CATRES", 4500, unit, t.IERR);
    put(unit, Line().X(7).A("IMPOSSIBLE CONNECTION OF THE ADDITIONAL ANCHOR LINE"));
    return false;
  }
  const int nc = t.seg_last_element(t.mrline(k)) + 1;
  float T = t.tens(nc) * std::cos(t.phi(nc)) - t.segt(k + 1) * std::cos(t.sega(k + 1));
  for (int b = 1; b <= t.NADD; ++b) {
    if (t.iadd(4 * b - 3) == 1 && t.iadd(4 * b - 2) == k) T -= t.radd(3 * b - 2);
  }
  CatenarySegment sg{};
  int ierr = 0;
  if (t.seg.read(t.mrline(k), 0, sg, ierr) && sg.ibu2 > 0) T -= sg.pload2[0] - sg.pload2[1];
  t.anchor_tension = T;
  const float weight = t.radd(3 * jb - 2);
  if (T < 0.0F) {
    t.IERR = -1;
    ERRRTN("CATRES", 4500, unit, t.IERR);
    put(unit, Line().X(7).A("NEGATIVE TENSION IN UPPER END OF THE ADDITIONAL").A(" ANCHOR LINE"));
    put(unit, Line().X(7).A("TENSION = ").G(T, 12, 4));
    put(unit, Line().X(7).A("THE TENSION HAS TO BE POSITIVE "));
    return false;
  }
  if (T < weight) {
    t.IERR = -1;
    ERRRTN("CATRES", 4500, unit, t.IERR);
    put(unit, Line().X(7).A("TOO LOW TENSION IN UPPER END OF THE ADDITIONAL").A(" ANCHOR LINE"));
    put(unit, Line().X(7).A("TENSION          = ").G(T, 12, 4));
    put(unit, Line().X(7).A("SUBMERGED WEIGHT = ").G(weight, 12, 4));
    put(unit, Line().X(7).A("THE TENSION IN LOWER END OF THE ADDITIONAL ANCHOR LINE "));
    put(unit, Line().X(7).A("HAS TO BE POSITIVE "));
    return false;
  }
  return true;
}

// Element forces of segment k and the connector elements at its ends.
void set_element_forces(const ResultTransfer& t, int k, const SegmentElements& s) {
  const int n1 = s.e1;      // first node of the segment
  const int nl = s.e2 + 1;  // last node
  for (int e = s.e1; e <= s.e2; ++e) {
    const float t1 = (t.down && e == s.e1) ? t.segt(k) : t.tens(e);
    const float t2 = (!t.down && e == s.e2) ? t.segt(k) : t.tens(e + 1);
    t.tens(e) = 0.5F * (t1 + t2);
  }
  if (s.cb > 0) {
    t.tens(s.cb) = t.tens(s.e1);
    t.place(t.first_node(s.cb), n1);
  }
  if (s.ca > 0) {
    t.tens(s.ca) = t.tens(s.e2);
    t.place(t.second_node(s.ca), nl);
  }
}

// The angles at the free first node of the line. A stiff end segment takes
// the direction of its end element.
void set_first_end_angles(const ResultTransfer& t, const SegmentElements& s, bool stiff) {
  const int n1 = s.e1;
  const float A = stiff ? t.end_angle(s.e1) : 0.0F;
  const float own = t.phi(n1);
  if (s.cb > 0) t.phi(t.first_node(s.cb)) = stiff ? A : (t.down ? t.conv(t.sega(1)) : own);
  if (stiff) {
    t.phi(n1) = A;
  } else if (t.down) {
    t.phi(n1) = t.conv(t.sega(1));
  }
}

// The angles at the last node of segment k: the line's end, or the joint
// with segment k + 1 (next).
void set_joint_angles(const ResultTransfer& t, int k, const SegmentElements& s,
                      const SegmentElements& next, bool stiff) {
  const int nl = s.e2 + 1;
  const bool down = t.down;
  if (k == t.NMRSEG) {
    const float A = stiff ? t.end_angle(s.e2) : 0.0F;
    const float own = t.phi(nl);
    if (s.ca > 0) t.phi(t.second_node(s.ca)) = stiff ? A : (down ? t.conv(own) : t.sega(k));
    t.phi(nl) = stiff ? A : (down ? t.conv(own) : t.sega(k));
    return;
  }
  const int nf_next = next.e1;  // first node of segment k+1
  if (s.ca == 0 && next.cb == 0) {
    float a = down ? t.sega(k + 1) : t.sega(k);
    float b = down ? t.phi(nl) : t.phi(nf_next);
    ANGPAR(a, b);
    const float mean = 0.5F * (a + b);
    t.phi(nl) = ANGWRP(down ? mean + kHalfPi : mean);
    if (nf_next != nl) t.phi(nf_next) = t.phi(nl);
  } else if (!down) {
    t.phi(nl) = t.sega(k);
    if (s.ca > 0) t.phi(t.second_node(s.ca)) = next.cb == 0 ? t.phi(nf_next) : 0.0F;
  } else {
    t.phi(nl) = t.conv(t.phi(nl));
    if (next.cb > 0) t.phi(nf_next) = t.conv(t.sega(k + 1));
    if (s.ca > 0) t.phi(t.second_node(s.ca)) = next.cb == 0 ? t.conv(t.sega(k + 1)) : 0.0F;
  }
}

// Element forces, connector elements and node angles of every listed
// segment of the main line.
bool transfer_main_line(ResultTransfer& t) {
  const auto segment_failed = [&]() {
    t.IERR = -1;
    ERRRTN("CATRES", 7000, t.seg.unit, t.IERR);
    return false;
  };
  SegmentElements s;
  bool found = t.elements_of(1, s);
  for (int k = 1; k <= t.NMRSEG; ++k) {
    if (!found) return segment_failed();
    const bool stiff = t.stiff(t.mrline(k));
    set_element_forces(t, k, s);
    if (k == 1) set_first_end_angles(t, s, stiff);
    SegmentElements next;
    if (k < t.NMRSEG && !t.elements_of(k + 1, next)) return segment_failed();
    set_joint_angles(t, k, s, next, stiff);
    // Inner nodes of a segment marched downward.
    if (t.down) {
      for (int n = s.e1 + 1; n < s.e2 + 1; ++n) t.phi(n) = t.conv(t.phi(n));
    }
    s = next;
  }
  return true;
}

// Additional lines hang straight from (or stand on) their connection node,
// each element stretched by its own axial force.
bool place_additional_lines(const ResultTransfer& t) {
  const int unit = t.seg.unit;
  for (int b = 1; b <= t.NADD; ++b) {
    const int type = t.iadd(4 * b - 3);
    if (!(type < 0 || type == 1 || type == 2)) continue;
    const float T0 = type == 2 ? t.anchor_tension : t.radd(3 * b - 2);
    const auto place_failed = [&]() {
      t.IERR = -1;
      ERRRTN("CATRES", 4700, unit, t.IERR);
      return false;
    };
    const int k = t.iadd(4 * b - 2);
    bool first = true;
    int start = 0;
    float acc = 0.0F;
    for (int s = t.iadd(4 * b - 1); s <= t.iadd(4 * b); ++s) {
      CatenarySegment sg;
      int ierr = 0;
      if (!t.seg.read(s, 0, sg, ierr)) return place_failed();
      if (first) {
        // The line's first node sits at the connection node.
        start = t.first_node(sg.iel1);
        if (k >= 1 && k <= t.NMRSEG) {
          const int nc = t.seg_last_element(t.mrline(k)) + 1;
          if (nc != start) t.place(start, nc);
        }
        first = false;
      }
      float S = sg.sseg / static_cast<float>(sg.nel);
      float dT = (sg.load[0] - sg.load[1]) * S;
      if (T0 > 0.0F) {
        S = -S;
        dT = -dT;
      }
      if (sg.ibu1 > 0) {
        const float w = sg.pload1[0] - sg.pload1[1];
        acc += T0 < 0.0F ? w : -w;
      }
      for (int e = sg.iel1; e <= sg.iel2; ++e) {
        acc += e == sg.iel1 ? 0.5F * dT : dT;
        const float force = std::fabs(T0) + acc;
        float eps = 0.0F;
        if (sg.iea < 2) {
          eps = sg.ea != 0.0F ? force / sg.ea : 0.0F;
        } else {
          int check = 1;
          LININT(sg.eps, std::span<float>(&eps, 1), sg.ten, std::span<const float>(&force, 1),
                 sg.iea, 1, check, unit, ierr);
          if (ierr < 0) return place_failed();
        }
        t.tens(e) = force;
        const int p = t.first_node(e), q = t.second_node(e);
        t.coor(3 * q - 2) = t.coor(3 * start - 2);
        t.coor(3 * q - 1) = 0.0F;
        t.coor(3 * q) = t.coor(3 * p) + (1.0F + eps) * S;
        t.phi(q) = 0.0F;
      }
      acc += 0.5F * dT;
    }
  }
  return true;
}

}  // namespace

void CATRES(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NELTOT,
            int NSEG, int NNOD, int NODCOM, int NSTDAT, std::span<const float> RNOCOM,
            std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> MRLINE, int NMRSEG,
            std::span<float> COOR, std::span<float> TENS, int NADD,
            std::span<const std::int32_t> IADD, std::span<const float> RADD,
            std::span<const float> SEGT, int IDIR, std::span<float> PHI,
            std::span<const float> SEGA, int ICHK, float RHOG, int unit, int& IERR) {
  IERR = 0;
  const LineSegments segments{IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC, NELTOT,
                              NSEG, NNOD, NODCOM, NSTDAT, RNOCOM, INOCOM, RHOG, unit};
  ResultTransfer t{segments, MRLINE, NMRSEG, COOR, TENS, NADD, IADD, RADD, SEGT, IDIR == -1, PHI,
                   SEGA, IERR};
  if (ICHK == 1 && NADD > 0 && !check_anchor_tension(t)) return;
  if (!transfer_main_line(t)) return;
  place_additional_lines(t);
}

}  // namespace tendra
