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

// The segment record of CATDAT with its stiffness tables cut from STFDAT.
struct Segment {
  int nel = 0, iel1 = 0, iel2 = 0, iea = 0, ipelo = 0, ipeaf = 0, ibu1 = 0, ibu2 = 0;
  int icoo1 = 0, icoo2 = 0, ielcat = 0, iend1 = 0, inod2 = 0, iend2 = 0;
  float sseg = 0.0F, ea = 0.0F;
  float load[4] = {}, pload1[4] = {}, pload2[4] = {};
  std::span<const float> eps, ten;
};

// Reads segment ISEG; false (IERR < 0) when CATDAT refuses it or its
// stiffness pointers or nodes lie outside the arrays.
bool read_segment(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
                  int NRDATS, std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
                  std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
                  int NELTOT, int NSEG, int NNOD, int NODCOM, int NSTDAT,
                  std::span<const float> RNOCOM, std::span<const std::int32_t> INOCOM, int ISEG,
                  int ICHECK, float RHOG, int unit, Segment& sg, int& IERR) {
  CATDAT(IASEDA, NIDATS, RASEDA, NRDATS, IPSTFD, MPMNPC, MNPC, ISEG, NELTOT, NSEG, NNOD, NODCOM,
         NSTDAT, ICHECK, sg.nel, sg.iel1, sg.iel2, sg.sseg, sg.iea, sg.ipelo, sg.ipeaf, sg.ibu1,
         sg.ibu2, sg.icoo1, sg.icoo2, sg.ielcat, sg.iend1, sg.inod2, sg.iend2, sg.load, sg.pload1,
         sg.pload2, INOCOM, RNOCOM, RHOG, unit, IERR);
  if (IERR < 0) return false;
  const auto n = static_cast<long>(STFDAT.size());
  const long len = sg.iea >= 2 ? sg.iea : 1;
  if (sg.nel < 1 || sg.iel1 < 1 || sg.iel2 + 1 > NNOD || sg.ipelo < 1 || sg.ipeaf < 1 ||
      sg.ipelo + len - 1 > n || sg.ipeaf + len - 1 > n) {
    IERR = -1;
    return false;
  }
  sg.eps = STFDAT.subspan(static_cast<std::size_t>(sg.ipelo - 1), static_cast<std::size_t>(len));
  sg.ten = STFDAT.subspan(static_cast<std::size_t>(sg.ipeaf - 1), static_cast<std::size_t>(len));
  sg.ea = sg.eps[0];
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
  const f1view<float> coor(COOR), tens(TENS), phi(PHI), segt(SEGT), sega(SEGA);
  const f1view<const std::int32_t> icatco(ICATCO), mrline(MRLINE);
  const f1view<const float> rcatco(RCATCO);
  // Anchor-line records handed to CATRES: none for the SC system.
  const std::int32_t no_lines[4] = {0, 0, 0, 0};
  const float no_values[3] = {0.0F, 0.0F, 0.0F};

  const auto message = [&](std::string_view s) { put(unit, Line().X(5).A(s)); };
  if (WTOT <= 0.0F) {
    IERR = -1;
    ERRRTN("SCCAT ", 7015, unit, IERR);
    message("IMPOSSIBLE SYSTEM PARAMETER :");
    message("TOTAL SUBMERGED WEIGTH OF RISER SYSTEM IS NEGATIVE");
    put(unit, Line().X(5).A(" WTOT = ").G(WTOT, 12, 3));
    return;
  }
  if (SMSLIN <= 0.0F) {
    IERR = -1;
    ERRRTN("SCCAT ", 7005, unit, IERR);
    message("IMPOSSIBLE SYSTEM PARAMETER :");
    message("TOTAL RISER LENGTH IS NEGATIVE");
    put(unit, Line().X(5).A(" SMSLIN = ").G(SMSLIN, 12, 3));
    return;
  }
  const float ZTOP = BOUNCO[0];
  if (NCUR <= 0 && ZTOP - SMSLIN < -DEPTH) {
    IERR = -1;
    ERRRTN("SCCAT ", 7010, unit, IERR);
    message("TOO LONG RISER LENGTH");
    put(unit, Line().X(5).A("RISER LENGTH  = ").F(SMSLIN, 12, 3));
    put(unit, Line().X(5).A("UPPER Z-COORD = ").F(ZTOP, 12, 3));
    put(unit, Line().X(5).A("DEPTH         = ").F(DEPTH, 12, 3));
    return;
  }
  if (NMRSEG < 1) {
    IERR = -3;
    ERRRTN("SCCAT ", 7020, unit, IERR);
    message("ERROR BY DATA GENERATION");
    return;
  }
  // An upper end at or below the surface: the whole line counts as
  // submerged even where a shot lifts nodes above z = 0.
  const float ZSURF = ZTOP <= 0.001F * SMSLIN ? 0.1F * SMSLIN : rcatco(2);
  const float ALIM = rcatco(1);
  const float ZERLIM = std::fabs(rcatco(6));
  const int MAXINT = icatco(2);
  const int IEST = icatco(4);
  const int MODEL = icatco(5);
  const int NSHOTZ = icatco(6);
  if (IPRI == 1) message("Iteration on specified upper Z-coord :");

  Segment sg;
  const auto read = [&](int k, int check) {
    return read_segment(IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC, NELTOT, NSEG,
                        NNOD, NODCOM, NSTDAT, RNOCOM, INOCOM, mrline(k), check, RHOG, unit, sg,
                        IERR);
  };
  if (!read(1, 0)) {
    IERR = -3;
    ERRRTN("SCCAT ", 7020, unit, IERR);
    message("ERROR BY DATA GENERATION");
    return;
  }
  const int nbot = sg.iel1;
  if (!read(NMRSEG, 0)) {
    IERR = -3;
    ERRRTN("SCCAT ", 7020, unit, IERR);
    message("ERROR BY DATA GENERATION");
    return;
  }
  int ntop = sg.iel2 + 1;
  const auto sub = [](std::span<float> a, int node, int per) {
    return a.subspan(static_cast<std::size_t>(per) * static_cast<std::size_t>(node - 1));
  };

  float ZEND = ZTOP - SMSLIN;
  float zend1 = 0.0F, zerr1 = 0.0F, zend2 = 0.0F, zerr2 = 0.0F, best = 0.0F;
  bool converged = NSHOTZ <= 0;
  for (int itz = 1; itz <= NSHOTZ && !converged; ++itz) {
    tens(nbot) = 0.0F;
    coor(3 * nbot) = ZEND;
    float run = 0.0F;  // running direction
    int prev_last = 0;
    for (int k = 1; k <= NMRSEG; ++k) {
      if (!read(k, itz == 1 ? icatco(1) : 0)) {
        IERR = -3;
        ERRRTN("SCCAT ", 7020, unit, IERR);
        message("ERROR BY DATA GENERATION");
        return;
      }
      const int f = sg.iel1;
      const int last = sg.iel2 + 1;
      const int iseg = mrline(k);
      if (k > 1 && f != prev_last) {
        tens(f) = tens(prev_last);
        phi(f) = phi(prev_last);
        coor(3 * f - 2) = coor(3 * prev_last - 2);
        coor(3 * f) = coor(3 * prev_last);
      }
      int ierr = 0;
      const auto point_load_failed = [&](int label, int status, std::string_view end) {
        IERR = ierr;
        ERRRTN("SCCAT ", label, unit, IERR);
        message("ERROR BY ADDITION OF FORCES DUE TO");
        message(end);
        put(unit, Line().X(5).A("SEGMENT NUMBER = ").I(iseg, 8));
        IERR = status;
      };
      if (sg.ibu1 > 0) {
        ADDBUO(sg.pload1, VCUR, ZCUR, NCUR, coor(3 * f), sg.icoo1, tens(f), run, run, 1, unit,
               ierr);
        if (ierr < 0) return point_load_failed(7030, -4, "CLUMP WEIGTH TO 1. SEGMENT END");
      }
      const bool free_end = k == 1 && sg.ibu1 == 0;
      const int nsel = sg.nel;
      if (sg.ielcat == 1) {
        if (free_end) {
          ENDEL1(sg.load, sub(COOR, f, 3), sg.sseg, nsel, NCUR, 1, VCUR, ZCUR, sub(TENS, f, 1), run,
                 sg.ea, sg.eps, sg.ten, sg.iea, unit, ierr);
          if (ierr < 0) {
            IERR = -1;
            ERRRTN("SCCAT ", 7035, unit, IERR);
            put(unit, Line().X(5).A("ERROR IN EQULIBRIUM CALCULATIONS").A(" FOR RIGID END SEGMENT "));
            return;
          }
          for (int n = f; n <= last; ++n) phi(n) = run;
        } else {
          float alf = run, phi2 = 0.0F, dalf = 0.0F;
          int nit = 0;
          STIFEL(sg.load, sub(COOR, f, 3), sub(TENS, f, 1), run, sg.sseg, ALIM, MAXINT, NCUR, nsel,
                 VCUR, ZCUR, 1, alf, phi2, nit, dalf, 1, unit, ierr);
          if (ierr < 0) {
            IERR = ierr;
            ERRRTN("SCCAT ", 7040, unit, IERR);
            put(unit, Line().X(5).A("ERROR IN EQULIBRIUM CALCULATIONS").A(" FOR RIGID SEGMENT NO : ")
                          .I(iseg, 8));
            IERR = -5;
            return;
          }
          // A positive status (iteration limit) leaves the segment as it
          // stood and does not stop the march.
          if (ierr == 0) {
            phi(f) = run;
            for (int n = f + 1; n < last; ++n) phi(n) = alf;
            phi(last) = phi2;
            run = phi2;
          }
        }
      } else {
        int noint = icatco(3);
        int ifail = 0;
        float phi_end = run;
        const auto catenary_failed = [&]() {
          IERR = ierr;
          ERRRTN("SCCAT ", 7050, unit, IERR);
          put(unit, Line().X(5).A("ERROR IN CATENARY CALCULATIONS FOR SEGMENT NO : ").I(iseg, 8));
          IERR = -6;
        };
        if (free_end) {
          const float S = sg.sseg / static_cast<float>(nsel);
          ENDEL1(sg.load, sub(COOR, f, 3), S, 1, NCUR, 1, VCUR, ZCUR, sub(TENS, f, 1), run, sg.ea,
                 sg.eps, sg.ten, sg.iea, unit, ierr);
          if (ierr < 0) {
            IERR = -1;
            ERRRTN("SCCAT ", 7035, unit, IERR);
            put(unit, Line().X(5).A("ERROR IN EQULIBRIUM CALCULATIONS").A(" FOR RIGID END SEGMENT "));
            return;
          }
          phi(f) = run;
          phi(f + 1) = run;
          phi_end = run;
          if (nsel > 1) {
            CATSG2(sg.load, sg.iea, sg.ea, sg.ten, sg.eps, sg.sseg - S, nsel - 1, ZSURF, NCUR, VCUR,
                   ZCUR, run, 1, noint, IEST, MODEL, 1, sub(COOR, f + 1, 3), sub(TENS, f + 1, 1),
                   sub(PHI, f + 1, 1), phi_end, ifail, 0, unit, ierr);
          }
        } else {
          CATSG2(sg.load, sg.iea, sg.ea, sg.ten, sg.eps, sg.sseg, nsel, ZSURF, NCUR, VCUR, ZCUR, run,
                 1, noint, IEST, MODEL, 1, sub(COOR, f, 3), sub(TENS, f, 1), sub(PHI, f, 1),
                 phi_end, ifail, 0, unit, ierr);
        }
        if (ierr < 0) return catenary_failed();
        run = phi_end;
      }
      segt(k) = tens(last);
      sega(k) = phi(last);
      if (sg.ibu2 > 0) {
        ADDBUO(sg.pload2, VCUR, ZCUR, NCUR, coor(3 * last), sg.icoo2, tens(last), run, run, 1,
               unit, ierr);
        if (ierr < 0) return point_load_failed(7060, -7, "CLUMP WEIGTH TO 2. SEGMENT END");
      }
      prev_last = last;
      ntop = last;
    }

    const float ZERR = coor(3 * ntop) - ZTOP;
    if (IPRI == 1) {
      put(unit, Line().X(5).A("ITZ = ").I(itz, 3).A(" ZEND = ").F(ZEND, 10, 4).A(" ZTOP = ")
                    .F(coor(3 * ntop), 14, 6).A(" ZERR = ").F(ZERR, 14, 6));
    }
    const auto no_convergence = [&]() {
      IERR = -10;
      ERRRTN("SCCAT ", 7090, unit, IERR);
      put(unit, Line().X(5).A("NO LINE CONFIGURATION OBTAINED WITHIN").A(" SPECIFIED ERROR LIMIT"));
      put(unit, Line().X(5).A("NSHOTZ = ").I(NSHOTZ, 8));
      put(unit, Line().X(5).A("ZERR   = ").G(ZERR, 14, 6));
      put(unit, Line().X(5).A("ZERLIM = ").G(ZERLIM, 14, 6));
    };
    if (std::fabs(ZERR) <= ZERLIM) {
      converged = true;
    } else if (itz == 1) {
      zend1 = ZEND;
      zerr1 = ZERR;
      ZEND -= ZERR;
    } else if (itz == 2) {
      zend2 = ZEND;
      zerr2 = ZERR;
      best = std::fabs(ZERR);
      ZEND -= ZERR;
    } else if (std::fabs(ZERR) >= best && std::fabs(ZERR) <= SMSLIN * 1.0e-4F) {
      converged = true;  // stuck, but already small
    } else if (std::fabs(ZERR) == best || (itz >= 15 && std::fabs(ZERR) >= best)) {
      return no_convergence();
    } else {
      if (zerr1 * zerr2 >= 0.0F || zerr1 * ZERR >= 0.0F) {
        zend1 = zend2;
        zerr1 = zerr2;
      } else {
        zerr1 = zerr1 * zerr2 / (zerr2 + ZERR);
      }
      zend2 = ZEND;
      zerr2 = ZERR;
      best = std::fabs(ZERR);
      ZEND = (zend2 * zerr1 - zend1 * zerr2) / (zerr1 - zerr2);
      if (itz >= NSHOTZ) return no_convergence();
    }
    if (!converged && itz >= NSHOTZ) return no_convergence();
  }

  int ierr = 0;
  CATRES(IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC, NELTOT, NSEG, NNOD, NODCOM,
         NSTDAT, RNOCOM, INOCOM, MRLINE, NMRSEG, COOR, TENS, 0, no_lines, no_values, SEGT, 1, PHI,
         SEGA, 0, RHOG, unit, ierr);
  if (ierr != 0) {
    IERR = -1;
    ERRRTN("SCCAT ", 7000, unit, IERR);
    return;
  }
  if (NCUR > 0) {
    const float shift = coor(3 * ntop - 2);
    for (int n = 1; n <= ntop; ++n) coor(3 * n - 2) -= shift;
  }
}

void CATRES(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int NELTOT,
            int NSEG, int NNOD, int NODCOM, int NSTDAT, std::span<const float> RNOCOM,
            std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> MRLINE,
            int NMRSEG, std::span<float> COOR, std::span<float> TENS, int NADD,
            std::span<const std::int32_t> IADD, std::span<const float> RADD,
            std::span<const float> SEGT, int IDIR, std::span<float> PHI,
            std::span<const float> SEGA, int ICHK, float RHOG, int unit, int& IERR) {
  IERR = 0;
  const f1view<float> coor(COOR), tens(TENS), phi(PHI);
  const f1view<const float> segt(SEGT), sega(SEGA), radd(RADD);
  const f1view<const std::int32_t> mrline(MRLINE), iadd(IADD);
  const auto seg_last_element = [&](int s) {
    return IASEDA[static_cast<std::size_t>((s - 1) * NIDATS + 2)];
  };

  // 1. Upper-end tension of the additional anchor line: the drop of the
  // vertical force at its connection node, less the free branches hanging
  // there and a node component at that end of the main-line segment.
  int jb = 0;
  float anchor_tension = 0.0F;
  if (ICHK == 1 && NADD > 0) {
    if (NADD >= 2 && iadd(4 * 2 - 3) == 2) {
      jb = 2;
    } else if (iadd(1) == 2) {
      jb = 1;
    }
    const int k = jb > 0 ? iadd(4 * jb - 2) : 0;
    if (k < 1 || k >= NMRSEG) {
      IERR = -1;
      ERRRTN("CATRES", 4500, unit, IERR);
      put(unit, Line().X(7).A("IMPOSSIBLE CONNECTION OF THE ADDITIONAL ANCHOR LINE"));
      return;
    }
    const int nc = seg_last_element(mrline(k)) + 1;
    float t = tens(nc) * std::cos(phi(nc)) - segt(k + 1) * std::cos(sega(k + 1));
    for (int b = 1; b <= NADD; ++b) {
      if (iadd(4 * b - 3) == 1 && iadd(4 * b - 2) == k) t -= radd(3 * b - 2);
    }
    Segment sg;
    int ierr = 0;
    if (read_segment(IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC, NELTOT, NSEG,
                     NNOD, NODCOM, NSTDAT, RNOCOM, INOCOM, mrline(k), 0, RHOG, unit, sg, ierr) &&
        sg.ibu2 > 0) {
      t -= sg.pload2[0] - sg.pload2[1];
    }
    anchor_tension = t;
    const float weight = radd(3 * jb - 2);
    if (t < 0.0F) {
      IERR = -1;
      ERRRTN("CATRES", 4500, unit, IERR);
      put(unit, Line().X(7).A("NEGATIVE TENSION IN UPPER END OF THE ADDITIONAL").A(" ANCHOR LINE"));
      put(unit, Line().X(7).A("TENSION = ").G(t, 12, 4));
      put(unit, Line().X(7).A("THE TENSION HAS TO BE POSITIVE "));
      return;
    }
    if (t < weight) {
      IERR = -1;
      ERRRTN("CATRES", 4500, unit, IERR);
      put(unit, Line().X(7).A("TOO LOW TENSION IN UPPER END OF THE ADDITIONAL").A(" ANCHOR LINE"));
      put(unit, Line().X(7).A("TENSION          = ").G(t, 12, 4));
      put(unit, Line().X(7).A("SUBMERGED WEIGHT = ").G(weight, 12, 4));
      put(unit, Line().X(7).A("THE TENSION IN LOWER END OF THE ADDITIONAL ANCHOR LINE "));
      put(unit, Line().X(7).A("HAS TO BE POSITIVE "));
      return;
    }
  }

  const bool down = IDIR == -1;
  const auto conv = [&](float a) { return down ? ANGWRP(a + kHalfPi) : a; };
  const auto first_node = [&](int e) { return MNPC[static_cast<std::size_t>(MPMNPC[static_cast<std::size_t>(e - 1)] - 1)]; };
  const auto second_node = [&](int e) { return MNPC[static_cast<std::size_t>(MPMNPC[static_cast<std::size_t>(e - 1)])]; };
  const auto place = [&](int to, int from) {
    coor(3 * to - 2) = coor(3 * from - 2);
    coor(3 * to - 1) = 0.0F;
    coor(3 * to) = coor(3 * from);
  };

  int e1 = 0, e2 = 0, cb = 0, ca = 0;
  int ierr = 0;
  SEGEL(IASEDA, NIDATS, INOCOM, mrline(1), NSEG, e1, e2, cb, ca, unit, ierr);
  for (int k = 1; k <= NMRSEG; ++k) {
    if (ierr < 0) {
      IERR = -1;
      ERRRTN("CATRES", 7000, unit, IERR);
      return;
    }
    const int iseg = mrline(k);
    const int n1 = e1;      // first node of the segment
    const int nl = e2 + 1;  // last node
    // 1. Element forces.
    for (int e = e1; e <= e2; ++e) {
      const float t1 = (down && e == e1) ? segt(k) : tens(e);
      const float t2 = (!down && e == e2) ? segt(k) : tens(e + 1);
      tens(e) = 0.5F * (t1 + t2);
    }
    // 2. Connector elements at the segment ends.
    if (cb > 0) {
      tens(cb) = tens(e1);
      place(first_node(cb), n1);
    }
    if (ca > 0) {
      tens(ca) = tens(e2);
      place(second_node(ca), nl);
    }
    // 3. Angles. A stiff end segment takes the direction of its end element.
    const bool stiff = IASEDA[static_cast<std::size_t>((iseg - 1) * NIDATS + 9)] == 1;
    const auto end_angle = [&](int e) {
      const float dx = coor(3 * (e + 1) - 2) - coor(3 * e - 2);
      const float dz = coor(3 * (e + 1)) - coor(3 * e);
      return down ? -std::atan2(dz, dx) : std::atan2(dx, dz);
    };
    if (k == 1) {
      const float A = stiff ? end_angle(e1) : 0.0F;
      const float own = phi(n1);
      if (cb > 0) phi(first_node(cb)) = stiff ? A : (down ? conv(sega(1)) : own);
      if (stiff) {
        phi(n1) = A;
      } else if (down) {
        phi(n1) = conv(sega(1));
      }
    }
    int next_e1 = 0, next_e2 = 0, next_cb = 0, next_ca = 0;
    if (k < NMRSEG) {
      SEGEL(IASEDA, NIDATS, INOCOM, mrline(k + 1), NSEG, next_e1, next_e2, next_cb, next_ca, unit,
            ierr);
      if (ierr < 0) {
        IERR = -1;
        ERRRTN("CATRES", 7000, unit, IERR);
        return;
      }
    }
    if (k == NMRSEG) {
      const float A = stiff ? end_angle(e2) : 0.0F;
      const float own = phi(nl);
      if (ca > 0) phi(second_node(ca)) = stiff ? A : (down ? conv(own) : sega(k));
      phi(nl) = stiff ? A : (down ? conv(own) : sega(k));
    } else {
      const int nf_next = next_e1;  // first node of segment k+1
      if (ca == 0 && next_cb == 0) {
        float a = down ? sega(k + 1) : sega(k);
        float b = down ? phi(nl) : phi(nf_next);
        ANGPAR(a, b);
        const float mean = 0.5F * (a + b);
        phi(nl) = ANGWRP(down ? mean + kHalfPi : mean);
        if (nf_next != nl) phi(nf_next) = phi(nl);
      } else if (!down) {
        phi(nl) = sega(k);
        if (ca > 0) phi(second_node(ca)) = next_cb == 0 ? phi(nf_next) : 0.0F;
      } else {
        phi(nl) = conv(phi(nl));
        if (next_cb > 0) phi(nf_next) = conv(sega(k + 1));
        if (ca > 0) phi(second_node(ca)) = next_cb == 0 ? conv(sega(k + 1)) : 0.0F;
      }
    }
    // 4. Inner nodes of a segment marched downward.
    if (down) {
      for (int n = n1 + 1; n < nl; ++n) phi(n) = conv(phi(n));
    }
    e1 = next_e1;
    e2 = next_e2;
    cb = next_cb;
    ca = next_ca;
  }

  // 3. Additional lines hang straight from (or stand on) their connection
  // node, each element stretched by its own axial force.
  for (int b = 1; b <= NADD; ++b) {
    const int type = iadd(4 * b - 3);
    if (!(type < 0 || type == 1 || type == 2)) continue;
    const float T0 = type == 2 ? anchor_tension : radd(3 * b - 2);
    const auto place_failed = [&]() {
      IERR = -1;
      ERRRTN("CATRES", 4700, unit, IERR);
    };
    const int k = iadd(4 * b - 2);
    bool first = true;
    int start = 0;
    float acc = 0.0F;
    for (int s = iadd(4 * b - 1); s <= iadd(4 * b); ++s) {
      Segment sg;
      int ierr = 0;
      if (!read_segment(IASEDA, NIDATS, RASEDA, NRDATS, STFDAT, IPSTFD, MPMNPC, MNPC, NELTOT, NSEG,
                        NNOD, NODCOM, NSTDAT, RNOCOM, INOCOM, s, 0, RHOG, unit, sg, ierr)) {
        return place_failed();
      }
      if (first) {
        // The line's first node sits at the connection node.
        start = first_node(sg.iel1);
        if (k >= 1 && k <= NMRSEG) {
          const int nc = seg_last_element(mrline(k)) + 1;
          if (nc != start) place(start, nc);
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
        tens(e) = force;
        const int p = first_node(e), q = second_node(e);
        coor(3 * q - 2) = coor(3 * start - 2);
        coor(3 * q - 1) = 0.0F;
        coor(3 * q) = coor(3 * p) + (1.0F + eps) * S;
        phi(q) = 0.0F;
      }
      acc += 0.5F * dT;
    }
  }
}

}  // namespace tendra
