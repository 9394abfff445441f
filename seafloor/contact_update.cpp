/*
 * Finds which line element each roller, tensioner and tubular contact point touches, and writes
 * this into the contact-element records and node lists that CNTADD reads. CNTUPD walks surfaces,
 * contact points and lines in a fixed order and numbers the contact elements as it goes, giving a
 * number also to those without contact, so numbers do not depend on the contact state. Rollers are
 * tested by ELROCT, tensioners by FOTENS and tubular points by the projection in NODPRJ. ICHG
 * becomes -1 when a compared node changes.
 */
#include "seafloor/contact_update.h"

#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "seafloor/contact_records.h"
#include "seafloor/line_contact.h"
#include "seafloor/roller_contact.h"
#include "seafloor/tensioner_contact.h"

namespace tendra {

// Shifts N table values by the radius R. ELROCT uses it to build the third roller column from the
// second, so the input column stays unchanged for the next line radius.
void ADDRAD(std::span<const float> B, std::span<float> XTAB, int N, float R) {
  for (int i = 0; i < N; ++i) XTAB[i] = B[i] + R;
}

// Projects P on the line N1 to N2 and accepts t = (b - a).(p - a) / |b - a|^2 in (0, 1]; the
// distance from the line is not looked at. The open lower end gives a shared node to one element:
// with ends at x = 0, 10 and 20 and P at x = 10, the first element has t = 1 and is accepted, the
// second has t = 0 and is not. Coincident ends give 0 / 0, which fails the comparison, so the flag
// is 0.
void NODPRJ(int N1, int N2, int P, std::span<const double> COORD, int& IFLAG) {
  const double* a = &COORD[3 * static_cast<std::size_t>(N1 - 1)];
  const double* b = &COORD[3 * static_cast<std::size_t>(N2 - 1)];
  const double* p = &COORD[3 * static_cast<std::size_t>(P - 1)];
  double num = 0.0, den = 0.0;
  for (int i = 0; i < 3; ++i) {
    num += (b[i] - a[i]) * (p[i] - a[i]);
    den += (b[i] - a[i]) * (b[i] - a[i]);
  }
  const double t = num / den;
  IFLAG = (t > 0.0 && t <= 1.0) ? 1 : 0;
}

bool ELROCT(std::span<float> ROLLER, std::span<const std::int32_t> PAIR,
            std::span<const double> COORD, int NCP, int N1, int N2, float R,
            std::span<const double> TRIAD, std::span<const double> EMAT, int& IERR, int unit) {
  const int ifin = PAIR[0], n = PAIR[1];
  const std::span<const double> x = COORD.subspan(3 * static_cast<std::size_t>(NCP - 1), 3);
  std::array<double, 3> r1{}, r2{}, g{};
  // A negative IERR on entry skips the geometry and goes straight to the error return, so callers
  // pass in 0.
  if (IERR >= 0) {
    ROLEND(ROLLER[0], ROLLER[1], ROLLER[2], ROLLER[3], ifin, x, TRIAD, EMAT, r1, r2, g, unit,
           IERR);
  }
  if (IERR < 0) {
    unit_write(unit, " *** ERROR RETURN FROM ELROCT ***");
    return false;
  }
  const std::span<float> tab = ROLLER.subspan(5, 3 * static_cast<std::size_t>(n));
  // The columns have n values each after the five leading reals. This writes into the caller's
  // roller table, where form_roller_contact later reads the third column.
  ADDRAD(tab.subspan(n, n), tab.subspan(2 * n, n), n, R);
  std::array<double, 3> fn{}, pr{}, pe{};
  std::array<double, 6> fr{}, fe{};
  std::array<double, 36> km{};
  std::array<double, 3> zero{};
  double te = 0.0, tr = 0.0, delta = 0.0, dref = 0.0;
  int istat = 0;
  // Only the contact state is wanted: the velocities are zero, and one scratch matrix serves for
  // the six matrix arguments because none of them is read afterwards.
  ELROCO(fn, fr, fe, te, tr, delta, dref, km, km, km, km, km, km, pr, pe, istat, r1, r2,
         COORD.subspan(3 * static_cast<std::size_t>(N1 - 1), 3),
         COORD.subspan(3 * static_cast<std::size_t>(N2 - 1), 3), g, zero, zero, zero, zero,
         ROLLER[4], tab.subspan(0, n), tab.subspan(2 * n, n), n, 0, 2, 0, unit, IERR);
  if (IERR < 0) {
    unit_write(unit, " *** ERROR RETURN FROM ELROCT ***");
    return false;
  }
  return istat == kContact;
}

void CNTUPD(int ISEL, int NSURF, const ContactTables& t, std::span<double> REC, int& NC,
            int& ICHG, int unit, int& IERR) {
  IERR = 0;
  const int nredat = t.KEYPAR[5];
  const int nnodis = t.KEYPAR[6];
  const int nelstr = t.KEYPAR[68];
  const auto iaseda = [&](int word, int seg) {
    return t.IASEDA[static_cast<std::size_t>(seg - 1) * t.NIDATS + word - 1];
  };
  // Both pointer and k count from 1, hence the - 2: a pointer of 7 and k = 2 give MNPC[7], the
  // eighth entry.
  const auto node_of = [&](int e, int k) { return t.MNPC[t.MPMNPC[e - 1] + k - 2]; };
  const auto record = [&](int k) { return REC.subspan(static_cast<std::size_t>(k - 1) * 20, 20); };
  // Writes the topology of contact element k; nodes first..first+1 (from 1)
  // are compared with the old ones.
  const auto topology = [&](int k, int a, int b, int c, int first) {
    const int p = t.MPMNPC[nelstr + k - 1] - 1;
    const int nodes[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      // Compared before the overwrite, and only for the two nodes on the line; the contact point's
      // own slot is left out. ICHG is never set back here, so the caller must initialise it.
      if (i + 1 >= first && i + 1 <= first + 1 && t.MNPC[p + i] != nodes[i]) ICHG = -1;
      t.MNPC[p + i] = nodes[i];
    }
  };
  constexpr float kPi = 3.14159265f;

  // k is the last contact element number given out, rho the number of rollers at the contact
  // points already passed.
  int k = 0, rho = 0;
  for (int sigma = 1; sigma <= NSURF; ++sigma) {
    const std::int32_t* surf = &t.MCNTCE[static_cast<std::size_t>(sigma - 1) * 7];
    const int npts = surf[0], nlines = surf[1], pstart = surf[2], lstart = surf[3];
    for (int c = 1; c <= npts; ++c) {
      const int s = t.LCNTCE[2 * static_cast<std::size_t>(pstart + c - 2)];
      const int j = t.LCNTCE[2 * static_cast<std::size_t>(pstart + c - 2) + 1];
      const int eend = iaseda(1 + j, s);
      // At segment end 1 the contact point is the element's first node, at end 2 its second; nb is
      // the opposite node.
      const int ncp = node_of(eend, j == 1 ? 1 : 2);
      const int nb = node_of(eend, j == 1 ? 2 : 1);
      const int rcomp = iaseda(18 + j, s);
      int m = 0, istart = 0, rstart = 0;
      if (rcomp != 0) {
        istart = t.IPCNTY[2 * static_cast<std::size_t>(rcomp - 1)];
        rstart = t.IPCNTY[2 * static_cast<std::size_t>(rcomp - 1) + 1];
        m = t.ICNTCT[istart - 1];
      }
      const std::span<const double> triad =
          t.POS.subspan(static_cast<std::size_t>(ncp - 1) * nnodis + 3, 9);
      const std::span<const double> emat =
          t.REDATA.subspan(static_cast<std::size_t>(eend - 1) * nredat + 1, 9);
      for (int q = 1; q <= nlines; ++q) {
        const int f = t.LELCTE[2 * static_cast<std::size_t>(lstart + q - 2)];
        const int l = t.LELCTE[2 * static_cast<std::size_t>(lstart + q - 2) + 1];
        if (m > 0) {
          // The rollers of this point and line own records b + 1 to b + m, fixed before the
          // search, so each roller finds its record again for each element e.
          const int b = k;
          for (int e = f; e <= l; ++e) {
            // A connector element has no segment and no contact radius.
            const int seg = t.IASNC[e - 1];
            if (seg < 1) continue;
            // The roller touches the line's outer surface: the radius of the
            // external area (word 4; word 5 is the bore's area).
            const float r =
                std::sqrt(t.RASEDA[static_cast<std::size_t>(seg - 1) * t.NRDATS + 3] / kPi);
            bool all = true;
            // Starts over for each element, since the loop below steps through the reals of all m
            // rollers.
            int rpos = rstart;
            for (int i = 1; i <= m; ++i) {
              // ICNTCT holds m at istart, then two words per roller. With istart = 10 and i = 2
              // the pair is at position 13, counted from 1, and its table length is ICNTCT[13].
              const int pair = istart + 1 + 2 * (i - 1);
              const int n = t.ICNTCT[pair];
              const std::span<double> rec = record(b + i);
              // Word 8 marks a roller that has its element: the first touching element wins and
              // later ones are not tested. It is not cleared here, so a record that enters with 1
              // keeps its element and nodes.
              if (record_int(rec[7]) == 0) {
                int status = 0;
                const bool touch =
                    ELROCT(t.RCNTCT.subspan(rpos - 1), t.ICNTCT.subspan(pair - 1, 2), t.COORD,
                           ncp, node_of(e, 1), node_of(e, 2), r, triad, emat, status, unit);
                if (status != 0) {
                  IERR = -3;
                  unit_write(unit, Line().A(" ").A("       Global element number   : ").I(e, 12).str());
                  unit_write(unit, Line().A(" ").A("       Contact surface         : ").I(sigma, 12).str());
                  unit_write(unit, Line().A(" ").A("       Contact point on surface: ").I(c, 12).str());
                  unit_write(unit, Line().A(" ").A("       Roller number           : ").I(i, 12).str());
                  ERRRTN("CNTUPD", 7668, unit, IERR);
                  return;
                }
                if (touch) {
                  // The position of the roller's reals doubles as the kind code; it is at least 1
                  // and so cannot clash with the codes of the other kinds.
                  rec[0] = rpos;
                  rec[1] = pair;
                  rec[2] = eend;
                  rec[3] = rho + i;
                  rec[7] = 1.0;
                  topology(b + i, ncp, node_of(e, 1), node_of(e, 2), 2);
                }
              }
              if (record_int(rec[7]) == 0) all = false;
              // Advances for skipped rollers too: a table length of 4 moves on by 5 + 12 = 17
              // reals.
              rpos += 5 + 3 * n;
            }
            if (all) break;
          }
          for (int i = 1; i <= m; ++i) {
            const std::span<double> rec = record(b + i);
            if (record_int(rec[7]) == 0) {
              rec[0] = kKindRollerFree;
              // Without contact the element is collapsed onto the contact point, so it refers to
              // no line node.
              topology(b + i, ncp, ncp, ncp, 2);
            }
          }
          k = b + m;
        }
        if (iaseda(20 + j, s) != 0) {
          // The number is taken before the search, so a tensioner that finds no element still
          // keeps its place.
          ++k;
          const std::span<double> rec = record(k);
          std::array<double, 18> ev{};
          std::array<double, 324> ek{};
          double tt = 0.0, xi = 0.0;
          int kel = 0, found = 0, status = 0;
          // Called with 0 where the assembly passes 1, and with zero state and limits; just the
          // element kel, the found flag and the status are used.
          FOTENS(ev, ek, tt, kel, xi, found, 0, t.COORD, t.MPMNPC, t.MNPC, f, l,
                 t.COORD.subspan(3 * static_cast<std::size_t>(ncp - 1), 3),
                 t.COORD.subspan(3 * static_cast<std::size_t>(nb - 1), 3), 0.0, 0, 0.0, 0.0f,
                 0.0f, 0.0f, 0.0f, 0.0f, unit, status);
          if (status < 0) {
            IERR = -6;
            ERRRTN("CNTUPD", 7671, unit, IERR);
            return;
          }
          if (found == 1) {
            rec[0] = kKindTensioner;
            rec[1] = nb;
            rec[2] = eend;
            rec[3] = j;
            rec[4] = q;
            rec[5] = s;
            rec[6] = sigma;
            // Seeds the element word of the tensioner state, which form_tensioner_contact commits
            // to word 10 when store is 0.
            if (ISEL == 1) rec[12] = kel;
            topology(k, ncp, node_of(kel, 1), node_of(kel, 2), 2);
          } else {
            rec[0] = kKindTensionerOff;
            topology(k, ncp, ncp, ncp, 2);
          }
        }
        if (iaseda(25 + j, s) != 0) {
          ++k;
          const std::span<double> rec = record(k);
          // The line's element numbers may run downwards, so the search steps from f towards l in
          // either direction.
          const int step = l < f ? -1 : 1;
          int hit = 0;
          for (int e = f;; e += step) {
            int flag = 0;
            NODPRJ(node_of(e, 1), node_of(e, 2), ncp, t.COORD, flag);
            if (flag == 1) {
              hit = e;
              break;
            }
            // Tested after the projection, so the last element is examined too and a line of one
            // element works.
            if (e == l) break;
          }
          if (hit != 0) {
            rec[0] = kKindTubular;
            rec[1] = eend;
            rec[2] = s;
            rec[3] = j;
            rec[4] = hit;
            rec[5] = t.IASNC[hit - 1];
            rec[6] = sigma;
            // Line nodes first and contact point third, unlike the other kinds, so nodes 1 and 2
            // are compared. form_tubular_contact relies on this when it takes the third block as
            // the result.
            topology(k, node_of(hit, 1), node_of(hit, 2), ncp, 1);
          } else {
            rec[0] = kKindTubularOff;
            topology(k, ncp, ncp, ncp, 1);
          }
        }
      }
      // Only after the lines of this point, so that its rollers keep the same numbers for each
      // line.
      rho += m;
    }
  }
  // Set only on success; an error return leaves the caller's NC as it was.
  NC = k;
}

}  // namespace tendra
