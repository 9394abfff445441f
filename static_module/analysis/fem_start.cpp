/*
 * Fills the arrays a static analysis starts from: displacements and current coordinates, joint
 * skew systems, rigid-connection coefficients, prescribed end values and initial axial forces. The
 * routines keep no state of their own; they work through one-based views on the caller's arrays
 * and meet only in those arrays, so the layouts (12 words per node, element length before its
 * matrix, matrices by columns) must agree between them. Routines that can fail report on the print
 * unit and return IERR -1.
 */
#include "static_module/analysis/fem_start.h"

#include <array>
#include <cmath>
#include <numbers>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/one_based.h"
#include "base/units.h"
#include "environment/waves/wave_utils.h"
#include "fem/kernels/node_status.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

// Degrees to radians as the input data are converted everywhere.
constexpr double kDegToRad = 0.017453292;

// An angle reduced to [-pi, pi].
double reduce_angle(double a) {
  // fmod keeps the sign of a and leaves less than one full turn, so a single correction is enough:
  // 3.5 pi becomes 1.5 pi and then -0.5 pi. Both pi and -pi are returned as they are.
  constexpr double pi = std::numbers::pi;
  double r = std::fmod(a, 2.0 * pi);
  if (r > pi) r -= 2.0 * pi;
  if (r < -pi) r += 2.0 * pi;
  return r;
}

void write_iatyps(int unit, int IATYPS) {
  unit_write(unit, Line().X(8).A("IATYPS = ").I(IATYPS, 4).str());
}

}  // namespace

// ---------------------------------------------------------------------------
void DISINI(int ICMETH, int IATYPS, int NNOD, int NNODIS, std::span<const double> COOIN,
            std::span<const double> COOREF, std::span<const float> CATANG,
            std::span<double> DISTOT, std::span<double> COODEF, int LUNPRI, int& IERR) {
  IERR = 0;
  int label = 0;
  if (IATYPS == 0) {
    unit_write_empty(LUNPRI, 2);
    unit_write(LUNPRI, "    *** ILLEGAL VALUE OF RISER SYSTEM IDENTIFIERS "
                       "ENCOUNTERED DURING ANALYSIS ***");
    write_iatyps(LUNPRI, IATYPS);
    unit_write(LUNPRI, "");
    label = 1010;
  } else if (IATYPS < 0 || IATYPS > 5) {
    unit_write_empty(LUNPRI, 2);
    unit_write(LUNPRI, "    *** ILLEGAL VALUE OF SINGLE RISER SYSTEM "
                       "IDENTIFIER ENCOUNTERED DURING ANALYSIS ***");
    write_iatyps(LUNPRI, IATYPS);
    label = 1020;
  } else if (IATYPS == 5 && ICMETH < 4) {
    // System type 5 passes only with ICMETH 4 or higher; types 1 to 4 pass these checks with any
    // ICMETH.
    unit_write_empty(LUNPRI, 2);
    unit_write(LUNPRI, "    *** ILLEGAL COMPUTATIONAL PROCEDURE FOR ");
    unit_write(LUNPRI, "        ARBITRARY SYSTEM ***");
    write_iatyps(LUNPRI, IATYPS);
    unit_write(LUNPRI, "");
    label = 1040;
  }
  if (label != 0) {
    IERR = -1;
    ERRRTN("DISINI", label, LUNPRI, IERR);
    return;
  }

  const f1view<const double> xin(COOIN), xref(COOREF);
  const f1view<double> dis(DISTOT), xcur(COODEF);
  const auto copy_coordinates = [&](const f1view<const double>& from) {
    for (int i = 1; i <= 3 * NNOD; ++i) xcur(i) = from(i);
  };
  if (NNODIS == 3) {
    if (ICMETH == 5) {
      // Procedure 5 starts in the stressfree configuration. DISTOT is not written here, which is
      // why it has to be zero on entry.
      copy_coordinates(xref);
    } else {
      for (int i = 1; i <= 3 * NNOD; ++i) dis(i) = xin(i) - xref(i);
      copy_coordinates(xin);
    }
    return;
  }
  // The 12-word layout is filled only from procedure 3 up. Any other combination returns with IERR
  // 0 and leaves DISTOT and COODEF as they were.
  if (NNODIS != 12 || ICMETH < 3) return;
  for (int n = 1; n <= NNOD; ++n) {
    const int d = 12 * (n - 1);
    if (ICMETH == 5) {
      // Words 1 to 3 of a node are its translation and words 4 to 12 a rotation matrix by columns,
      // so these three are the diagonal. The other words stay at their zeros and the matrix is the
      // identity; for node 2 the ones land in words 16, 20 and 24.
      dis(d + 4) = dis(d + 8) = dis(d + 12) = 1.0;
      continue;
    }
    for (int k = 1; k <= 3; ++k) dis(d + k) = xin(3 * (n - 1) + k) - xref(3 * (n - 1) + k);
    if (ICMETH == 3) {
      // The force angle turns the node in the x-z plane. By columns, the x axis goes to (cos, 0,
      // sin) and the y axis stays, so an angle of pi/2 points the local x axis along global z.
      const double phi = CATANG[static_cast<std::size_t>(n - 1)];
      const double c = std::cos(phi), s = std::sin(phi);
      const std::array<double, 9> r = {c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c};
      for (int k = 0; k < 9; ++k) dis(d + 4 + k) = r[static_cast<std::size_t>(k)];
    }
  }
  copy_coordinates(ICMETH == 5 ? xref : xin);
}

// ---------------------------------------------------------------------------
void SKEW_FLEX(std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
               std::span<const double> RAELDA, std::span<const std::int32_t> IASNC,
               std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> ICONF2,
               std::span<std::int32_t> IASKEW, std::span<const double> VESCOS,
               std::span<std::int32_t> ISKREF, std::span<double> TSKREF,
               std::span<const std::int32_t> INODST, std::span<std::int32_t> KEYPAR, int NNOD,
               int NELSTR, int NREDAT, int /*NODCOM*/, int /*NCONF2*/, int LUNPRI, int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> mnpc(MNPC), mpmnpc(MPMNPC), iasnc(IASNC);
  const f1view<const std::int32_t> inocom(INOCOM, 3), iconf2(ICONF2, 6);
  const NodeStatusTable nodes(INODST);
  const f1view<const double> raelda(RAELDA, NREDAT), vescos(VESCOS, 9);
  const f1view<std::int32_t> iaskew(IASKEW), iskref(ISKREF, 3);
  const f1view<double> tskref(TSKREF, 9);
  // Word 41 is index 40 here. The count goes on from the value already there and is written back
  // only after the last element; on the error return IASKEW and the matrices of joints handled
  // before keep their changes.
  int n = KEYPAR[40];

  for (int e = 1; e <= NELSTR; ++e) {
    // A negative entry gives the connector number with its sign reversed; elements with zero or a
    // positive entry are passed over, as are connectors whose first word is not 5.
    if (iasnc(e) >= 0) continue;
    const int c = -iasnc(e);
    if (inocom(1, c) != 5) continue;
    const int j = inocom(3, c);
    const int opt = iconf2(5, j);
    const int na = mnpc(mpmnpc(e)), nb = mnpc(mpmnpc(e) + 1);
    const int s1 = nodes.status(na), s2 = nodes.status(nb);
    const auto independent = [](int s) { return s == 4 || s == 1 || s == 2; };
    int t = 0;
    // Status 3 marks a dependent node, and t is the node that carries the joint's system. With two
    // dependent ends it is the master of the first end; with one, it is the independent end
    // itself. Two independent ends give no carrier, and the element is skipped.
    if (s1 == 3 && s2 == 3) {
      t = nodes.vessel_or_master(na);
    } else if (s1 == 3 && independent(s2)) {
      t = nb;
    } else if (s2 == 3 && independent(s1)) {
      t = na;
    } else {
      continue;
    }

    if (opt == 1) {
      if (iaskew(t) == 1) {
        unit_write(LUNPRI, "");
        unit_write(LUNPRI, "       Error on initialization of flexjoints.");
        unit_write(LUNPRI, "       Multiple declaration of skew systems when initiating");
        unit_write(LUNPRI, "       local flexjoint system:");
        unit_write(LUNPRI, Line().X(7).A("   Master node:      ").I(t, 6).str());
        unit_write(LUNPRI, Line().X(7).A("   Flexjoint number: ").I(j, 6).str());
        unit_write(LUNPRI, Line().X(7).A("   Element number:   ").I(e, 6).str());
        IERR = -1;
        ERRRTN("SKEW_FLEX", 7000, LUNPRI, IERR);
        return;
      }
      iaskew(t) = 1;
      ++n;
      // The nodes that depend on the carrier must be flagged with it. The test for 0 keeps a node
      // that was flagged earlier from being counted a second time.
      for (int i = 1; i <= NNOD; ++i) {
        if (nodes.status(i) == 3 && nodes.vessel_or_master(i) == t && iaskew(i) == 0) {
          iaskew(i) = 1;
          ++n;
        }
      }
      // E: the element's transformation matrix, by columns.
      const auto E = [&](int r, int col) { return raelda(1 + r + 3 * (col - 1), e); };
      // The element matrix sits in RAELDA words 2 to 10, behind the length. It is stored as it is
      // unless the carrier has status 1 or 2 and a positive vessel number; then the vessel's
      // matrix is folded in first.
      const int st = nodes.status(t);
      const int v = nodes.vessel_or_master(t);
      for (int r = 1; r <= 3; ++r) {
        for (int col = 1; col <= 3; ++col) {
          double value = E(r, col);
          if (st <= 2 && v >= 1) {
            // (E VESCOS^T)(r, col) = sum_k E(r, k) VESCOS(col, k)
            value = 0.0;
            for (int k = 1; k <= 3; ++k) value += E(r, k) * vescos(col + 3 * (k - 1), v);
          }
          tskref(r + 3 * (col - 1), t) = value;
        }
      }
      if (st > 2) {
        // A carrier with status above 2 gets 1, 0, 0. One with status 1 or 2 gets 1, 1 and its
        // vessel number, with 0 in place of any number below 1.
        iskref(1, t) = 1, iskref(2, t) = 0, iskref(3, t) = 0;
      } else {
        iskref(1, t) = 1, iskref(2, t) = 1, iskref(3, t) = v < 1 ? 0 : v;
      }
    } else if (opt == 0) {
      // A joint without its own system writes no matrix. It only passes the flag on to its
      // dependent ends when the carrier already has one.
      if (iaskew(t) == 1) {
        if (s1 == 3 && s2 == 3) {
          iaskew(na) = iaskew(nb) = 1;
          n += 2;
        } else {
          iaskew(s1 == 3 ? na : nb) = 1;
          n += 1;
        }
      }
    }
  }
  KEYPAR[40] = n;
}

// ---------------------------------------------------------------------------
void RIGCON(int /*NNOD*/, int NRICON, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODRIC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<const double> XSTART, std::span<double> ECCDEP, std::span<double> COEFF) {
  // Row k lists the master dofs that enter the equation of slave dof k. It fixes how many words
  // each equation takes, whatever the lever arm is, so it has to match the space laid out through
  // MPMCEQ.
  static constexpr int kMask[6][6] = {{1, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 0, 1},
                                      {0, 0, 1, 1, 1, 0}, {0, 0, 0, 1, 0, 0},
                                      {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}};
  const f1view<const std::int32_t> nodric(NODRIC), madof(MADOF);
  const NodeStatusTable nodes(INODST);
  const f1view<const std::int32_t> mpmceq(MPMCEQ), meqn(MEQN);
  const f1view<const double> x(XSTART, 3);
  const f1view<double> ecc(ECCDEP, 3), coeff(COEFF);
  for (int i = 1; i <= NRICON; ++i) {
    const int s = nodric(i);
    const int m = nodes.vessel_or_master(s);
    const double dx = x(1, s) - x(1, m), dy = x(2, s) - x(2, m), dz = x(3, s) - x(3, m);
    // u_slave = u_master + theta_master x d, theta_slave = theta_master.
    const double T[6][6] = {{1, 0, 0, 0, dz, -dy}, {0, 1, 0, -dz, 0, dx}, {0, 0, 1, dy, -dx, 0},
                            {0, 0, 0, 1, 0, 0},    {0, 0, 0, 0, 1, 0},    {0, 0, 0, 0, 0, 1}};
    const int ns = nodes.dofs(s), nm = nodes.dofs(m);
    for (int k = 1; k <= ns; ++k) {
      const int dof = madof(s) + k - 1;
      // A negative entry is the constraint equation number with its sign reversed. The first dof
      // without one ends the loop for this node, but its lever arm is still stored below.
      if (meqn(dof) >= 0) break;
      const int p = mpmceq(-meqn(dof));
      coeff(p) = 0.0;
      int w = p;
      for (int l = 1; l <= nm; ++l) {
        // With a lever arm of (1, 3, 2) and a six-dof master, k = 1 stores 0, 1, 2, -3 from p on
        // and k = 2 stores 0, 1, -2, 1. A three-dof master ends the loop before the rotation
        // columns, which leaves 0, 1 for each of these.
        if (kMask[k - 1][l - 1] == 1) coeff(++w) = T[k - 1][l - 1];
      }
    }
    ecc(1, s) = dx, ecc(2, s) = dy, ecc(3, s) = dz;
  }
}

// ---------------------------------------------------------------------------
void INIBCS(std::span<const std::int32_t> IRIGEO, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> IARSN, std::span<const std::int32_t> NODSUP,
            std::span<const std::int32_t> MADOF, std::span<const float> TRAN10,
            std::span<const float> BOUNCO, int NCEQ, int IATYPS,
            std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW,
            std::span<float> TRAN09, std::span<double> COOBND, int NNOD,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            int NNPRES) {
  const f1view<const std::int32_t> irigeo(IRIGEO), linars(LINARS, 2), iarsn(IARSN);
  const f1view<const std::int32_t> nodsup(NODSUP, 2), madof(MADOF), iroskw(IROSKW);
  const f1view<const std::int32_t> nodpre(NODPRE);
  const NodeStatusTable nodes(INODST);
  const f1view<const float> x0(TRAN10, 3), b(BOUNCO);
  const f1view<const double> troskw(TROSKW, 9);
  const f1view<float> tran09(TRAN09);
  const f1view<double> coobnd(COOBND, 12);

  for (int i = 1; i <= NCEQ; ++i) tran09(i) = 0.0f;
  for (int i = 1; i <= 12 * NNOD; ++i) COOBND[static_cast<std::size_t>(i - 1)] = 0.0;

  // End values by system type; what a type does not set stays zero.
  double zlow = 0, xup = 0, zup = 0, alow = 0, aup = 0, xmid = 0, zmid = 0;
  // The position of a value in BOUNCO depends on the system type: the upper end's z is word 3 for
  // type 1, word 4 for type 2 and word 1 for type 3. The angles among them are in degrees until
  // the conversion below.
  switch (IATYPS) {
    case 1:
      zlow = b(1), xup = b(2), zup = b(3), alow = b(4), aup = b(5);
      break;
    case 2:
      zlow = b(1), zmid = b(2), xup = b(3), zup = b(4), alow = b(5), aup = b(6), xmid = b(7);
      break;
    case 3:
      zup = b(1), aup = b(2);
      break;
    case 4:
      zlow = b(1), alow = b(2);
      break;
    default:
      break;
  }
  alow = reduce_angle(alow * kDegToRad);
  aup = reduce_angle(aup * kDegToRad);
  const double xlow = 0.0;

  const auto skew_row2 = [&](int node, int k) { return troskw(2 + 3 * (k - 1), iroskw(node)); };
  int j = 0;
  // Translation and rotation values of an end at (xe, ze) with angle ae.
  const auto end_values = [&](int node, int ndof, double xe, double ze, double ae) {
    // The values are displacements from the stressfree position, not target coordinates. They are
    // written behind j, so j must stand just before this node's first slot; the y slot keeps its
    // zero.
    tran09(j + 1) = static_cast<float>(xe - x0(1, node));
    tran09(j + 3) = static_cast<float>(ze - x0(3, node));
    if (ndof == 6) {
      // Rotation counts from an angle of 90 degrees, which gives practically zero. The difference
      // needs reducing again: -180 degrees less 90 is -270 and becomes 90.
      const double r = reduce_angle(ae - std::numbers::pi / 2.0);
      if (iroskw(node) > 0) {
        for (int k = 1; k <= 3; ++k) tran09(j + 3 + k) = static_cast<float>(r * skew_row2(node, k));
      } else {
        tran09(j + 4) = 0.0f, tran09(j + 5) = static_cast<float>(r), tran09(j + 6) = 0.0f;
      }
    }
  };
  const int first = irigeo(2), last = irigeo(3);
  // Supported ends take their slots in line order, first end before second, and j moves on by the
  // end's dof count even where its values stay zero. One line with two supported six-dof ends
  // fills slots 1 to 6 and then 7 to 12.
  for (int k = first; k <= last; ++k) {
    const int s1 = linars(1, k), s2 = linars(2, k);
    const int n1 = nodsup(2, s1), n2 = nodsup(2, s2);
    const int d1 = madof(n1 + 1) - madof(n1), d2 = madof(n2 + 1) - madof(n2);
    if (iarsn(s1) <= 2) {
      if (IATYPS == 4 && d1 == 6) {
        // For this type a six-dof first end gets only the rotation about y, taken directly from
        // the angle with no quarter turn removed; its translations stay zero.
        tran09(j + 5) = static_cast<float>(alow);
      } else if (k == first) {
        end_values(n1, d1, xlow, zlow, alow);
      }
      j += d1;
    }
    if (iarsn(s2) <= 2) {
      if (IATYPS == 3 && d2 == 6) {
        tran09(j + 5) = static_cast<float>(aup);
      } else if (k == last) {
        end_values(n2, d2, xup, zup, aup);
      } else {
        // An inner support gets a translation only. Its position was read for type 2 alone, so
        // other types use 0, 0 here.
        tran09(j + 1) = static_cast<float>(xmid - x0(1, n2));
        tran09(j + 3) = static_cast<float>(zmid - x0(3, n2));
      }
      j += d2;
    }
  }

  for (int n = 1; n <= NNOD; ++n) {
    // Target equals start for every node at first, so nodes without prescribed values keep their
    // stressfree position as target.
    for (int k = 1; k <= 3; ++k) coobnd(k, n) = coobnd(6 + k, n) = x0(k, n);
  }
  // The slots are walked a second time from the start, now by NODPRE. Its nodes must therefore
  // stand in the order in which the loop over the lines filled the slots, and have the same dof
  // counts.
  j = 0;
  for (int i = 1; i <= NNPRES; ++i) {
    const int n = nodpre(i);
    for (int k = 1; k <= 3; ++k) coobnd(6 + k, n) = x0(k, n) + tran09(j + k);
    if (nodes.dofs(n) == 6) {
      if (iroskw(n) > 0) {
        const int m = iroskw(n);
        coobnd(11, n) = troskw(4, m) * tran09(j + 4) + troskw(5, m) * tran09(j + 5) +
                        troskw(6, m) * tran09(j + 6);
      } else {
        coobnd(11, n) = tran09(j + 5);
      }
      j += 6;
    } else {
      j += 3;
    }
  }
}

// ---------------------------------------------------------------------------
void INIAXF(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> STFDAT,
            std::span<const std::int32_t> IPSTFD, int NSEG, int /*NODCOM*/,
            std::span<const std::int32_t> INOCOM, std::span<double> AXFINI, int LUNPRI,
            int& IERR) {
  IERR = 0;
  const f1view<const std::int32_t> iaseda(IASEDA, NIDATS), ipstfd(IPSTFD);
  const f1view<double> axf(AXFINI);
  float force = 0.0f;
  for (int s = 1; s <= NSEG; ++s) {
    int first = 0, last = 0, before = 0, after = 0;
    SEGEL(IASEDA, NIDATS, INOCOM, s, NSEG, first, last, before, after, LUNPRI, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("INIAXF", 7000, LUNPRI, IERR);
      return;
    }
    // The range widens to take in the connectors at the segment's ends. Where two segments reach
    // the same element, the value of the later segment stands.
    if (before > 0) first = before;
    if (after > 0) last = after;
    const int nstf = iaseda(4, s);
    const int ipos = ipstfd(s);
    if (nstf == 1) {
      // A single stiffness word is EA, so the force is EA times the strain: 5.0e8 gives 5.0e5.
      force = 0.001f * STFDAT[static_cast<std::size_t>(ipos - 1)];
    } else if (nstf > 1) {
      // A table holds its nstf strains first and then its nstf forces. With ipos = 11 and nstf = 4
      // the strains are words 11 to 14 and the forces words 15 to 18.
      const auto table = STFDAT.subspan(static_cast<std::size_t>(ipos - 1));
      const std::array<float, 1> strain = {0.001f};
      std::array<float, 1> value = {0.0f};
      int icheck = 1;  // the table's order is the input's concern
      LININT(table.subspan(static_cast<std::size_t>(nstf)), value, table, strain, nstf, 1,
             icheck, LUNPRI, IERR);
      if (IERR != 0) {
        IERR = -1;
        ERRRTN("INIAXF", 7000, LUNPRI, IERR);
        return;
      }
      force = value[0];
    }
    for (int e = first; e <= last; ++e) axf(e) = force;
  }
}

// ---------------------------------------------------------------------------
void INIDMP(std::span<const double> RAELDA, std::span<const double> AXFINI, int NELSTR,
            int NREDAT, int LUNPRI) {
  const f1view<const double> raelda(RAELDA, NREDAT), axf(AXFINI);
  // In the Fortran print convention a 1 in the first column asks for a new page.
  unit_write(LUNPRI, "1");
  unit_write(LUNPRI, "       ********************************************");
  unit_write(LUNPRI, "       ***** DUMP OF LOSTEG INITIAL FEM-DATA  *****");
  unit_write(LUNPRI, "       ********************************************");
  unit_write(LUNPRI, "   AXFINI/RAELDA - Initial axial force,"
                     "element length and transf. matrix");
  Line head;
  head.X(3).A("ELEMENT");
  for (const char* h : {"AXFINI", "ELIN", "T(1,1)", "T(2,1)", "T(3,1)", "T(1,2)", "T(2,2)",
                        "T(3,2)", "T(1,3)", "T(2,3)", "T(3,3)"}) {
    head.X(1).A(h, 10);
  }
  unit_write(LUNPRI, head.str());
  for (int e = 1; e <= NELSTR; ++e) {
    Line ln;
    ln.X(3).I(e, 4).X(1).G(axf(e), 10, 4);
    // Word 1 is the length and words 2 to 10 the matrix by columns, the same order as the
    // headings.
    for (int k = 1; k <= 10; ++k) ln.X(1).G(raelda(k, e), 10, 4);
    unit_write(LUNPRI, ln.str());
  }
}

}  // namespace tendra
