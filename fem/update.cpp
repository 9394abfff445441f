/*
 * Carries the solution of the equation system over to the nodes of a line model. UPDIS moves nodes
 * first, lets UPSLAV move the slaves next, and then refreshes slave offsets from the new
 * coordinates; the other routines update skew matrices, spring values and nodal rates, or evaluate
 * and report on the equations. They share the codes in MEQN: a positive code is an equation number
 * that indexes the solution, while zero or a negative code marks a dof without its own equation.
 * Node, dof and equation numbers count from 1, hence the -1 and -2 in the indices. Increments are
 * added in place, so applying the same solution twice counts it twice.
 */
#include "fem/update.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/node_status.h"

namespace tendra {

namespace {

// The system control words read here (numbered from 1).
constexpr int kNnodis = 7, kNnskew = 41, kNricon = 74;

// Increment of a dof with code q: the solution for a free dof, the prescribed
// increment (constant term of its constraint equation) when IPRESC is 1.
inline double dof_increment(int q, int IPRESC, std::span<const double> SOL,
                            std::span<const std::int32_t> MPMCEQ, std::span<const double> COEF) {
  if (q > 0) return SOL[q - 1];
  // A negative code is the number of a constraint equation, and MPMCEQ gives the position of its
  // constant term. With q = -2 and MPMCEQ[1] = 5 the increment is COEF[4].
  if (q < 0 && IPRESC == 1) return COEF[MPMCEQ[-q - 1] - 1];
  return 0.0;
}

// v := T^T v, T by columns.
inline void skew_to_global(const double* t, double* v) {
  // T is stored by columns, so row i of its transpose is the run t[3i] to t[3i+2]. The products go
  // to r first because all three results need the old v.
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = t[3 * i] * v[0] + t[3 * i + 1] * v[1] + t[3 * i + 2] * v[2];
  for (int i = 0; i < 3; ++i) v[i] = r[i];
}

}  // namespace

// Translations are added before the rotation is tried, and nodes are handled in number order. When
// a rotation fails, the earlier nodes and the translation of the failing one have therefore
// already changed in DISP; a caller that repeats the step must restore the arrays itself.
void UPDIS(int IPRESC, int /*unused*/, std::span<const std::int32_t> ICTRL,
           std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MADOF,
           std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MNPC,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MPMCEQ,
           std::span<double> COEF, std::span<const double> XREF, std::span<const double> SOL,
           std::span<double> DISP, std::span<double> XCUR, std::span<const std::int32_t> IASKEW,
           std::span<const double> SKEW, std::span<const std::int32_t> ISTNOD,
           std::span<double> OFFSET, std::span<const std::int32_t> SLAVES, const SlaveItems& items,
           double ALIM, std::span<double> SINC, std::span<double> DINC, int IFLAG, int unit,
           int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  const int nnod = MPAR[0];
  const int nnodis = ICTRL[kNnodis - 1];
  for (int n = 1; n <= nnod; ++n) {
    const int first = MADOF[n - 1];
    const int ndof = MADOF[n] - first;
    // Both the first dof and k count from 1, which gives the offset of 2: with first = 7, k = 1
    // reads MEQN[6], the code of dof 7.
    const auto code = [&](int k) { return MEQN[first + k - 2]; };
    // Filled before the slave test below, so that UPSLAV also finds the increments of nodes
    // skipped here. Prescribed increments are not included: a dof without an equation gets 0
    // whatever IPRESC is.
    for (int k = 1; k <= ndof; ++k) DINC[first + k - 2] = code(k) > 0 ? SOL[code(k) - 1] : 0.0;

    // A slave of a free master follows its master in the slave update.
    if (nodes.status(n) == kNodeDependent && nodes.status(nodes.vessel_or_master(n)) == kNodeFree) {
      // One constrained dof is enough to leave the whole node, including its coordinates, to
      // UPSLAV. A slave without negative codes is updated here like other nodes.
      bool dependent = false;
      for (int k = 1; k <= ndof; ++k) dependent = dependent || code(k) < 0;
      if (dependent) continue;
    }

    const double* t = IASKEW[n - 1] > 0 ? &SKEW[9 * static_cast<std::size_t>(n - 1)] : nullptr;
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = dof_increment(code(k + 1), IPRESC, SOL, MPMCEQ, COEF);
    // The solution of a skew node is in skew components while DISP is global, so the turn must
    // come before the addition.
    if (t != nullptr) skew_to_global(t, d);
    double* u = &DISP[static_cast<std::size_t>(nnodis) * (n - 1)];
    for (int k = 0; k < 3; ++k) u[k] += d[k];

    if (ndof > 3) {
      double rotinc[3];
      for (int k = 0; k < 3; ++k) rotinc[k] = dof_increment(code(k + 4), IPRESC, SOL, MPMCEQ, COEF);
      // The rotation matrix follows the three translations in the displacement record, so a node
      // with rotations needs NNODIS of at least 12. Unlike the translations, the rotation
      // increments stay in skew components, and UPROT_SKEW gets the skew matrix along with them.
      const std::span<double> R(u + 3, 9);
      int ierr = 0;
      if (t != nullptr) {
        UPROT_SKEW(rotinc, R, std::span<const double>(t, 9), ALIM, IFLAG, unit, ierr);
      } else {
        UPROT(rotinc, R, ALIM, IFLAG, unit, ierr);
      }
      if (ierr != 0) {
        if (IFLAG == 1) {
          IERR = kRotationStepTooLarge;
          return;
        }
        IERR = -1;
        write_rotation_failure(n, rotinc, false, unit);
        ERRRTN("UPDIS ", 3000, unit, IERR);
        return;
      }
    }
    for (int k = 0; k < 3; ++k) {
      // Rebuilt from the reference position and the total displacement instead of being
      // incremented, so the coordinates cannot drift away from DISP over many iterations.
      XCUR[3 * static_cast<std::size_t>(n - 1) + k] =
          XREF[3 * static_cast<std::size_t>(n - 1) + k] + u[k];
    }
  }

  const int nricon = ICTRL[kNricon - 1];
  if (nricon > 0) {
    const std::int32_t ictl[2] = {nricon, nnodis};
    UPSLAV(ISTNOD, MADOF, ictl, OFFSET, DISP, DINC, XCUR, COEF, MEQN, MPMCEQ, ALIM, IFLAG, SLAVES,
           XREF, 0, items.NITEM, items.ITEMS, items.ITEMREC, MNPC, MPMNPC, items.ATTACH, 1, SINC,
           IASKEW, SKEW, unit, IERR);
    if (IERR != 0) return;
  }

  // This has to follow the slave update, because the offset is slave minus master in final
  // coordinates: a slave at x = 12 with its master at x = 10 gets 2. Slaves whose master has a
  // status other than 1 or 2 keep their OFFSET in this loop.
  for (int n = 1; n <= nnod; ++n) {
    if (nodes.status(n) != 3) continue;
    const int m = nodes.vessel_or_master(n);
    const int sm = nodes.status(m);
    if (sm != 1 && sm != 2) continue;
    for (int k = 0; k < 3; ++k) {
      OFFSET[3 * static_cast<std::size_t>(n - 1) + k] =
          XCUR[3 * static_cast<std::size_t>(n - 1) + k] -
          XCUR[3 * static_cast<std::size_t>(m - 1) + k];
    }
  }
}

// The flex joint's element leads to its two nodes, and these to the slave and master roles. The
// checks for a joint come before its matrices are touched, but joints handled earlier keep their
// new matrices when a later one fails.
void UPDATE_SKEWFLEX(int /*NNOD*/, int NCONB, int NCONF2, std::span<const std::int32_t> MNPC,
                     std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                     std::span<const std::int32_t> MEQN, std::span<const std::int32_t> IBCOEL,
                     std::span<const double> SOL, std::span<const std::int32_t> IASKEW,
                     std::span<double> SKEW, std::span<const std::int32_t> ISTNOD, double ALIM,
                     int IFLAG, int unit, int& IERR) {
  IERR = 0;
  const NodeStatusTable nodes(ISTNOD);
  const auto line = [&](const std::string& text) { unit_write(unit, Line().X(5).A(text).str()); };
  const auto value = [&](const std::string& label, int v) {
    unit_write(unit, Line().X(5).A(label).I(v, 8).str());
  };
  const auto fail = [&](int label, int status) {
    IERR = status;
    ERRRTN("UPDATE_SKEWFLEX", label, unit, IERR);
  };
  const auto heading = [&](int k) {
    unit_write(unit, Line().X(5).A("*** PROGRAMMING ERROR - FLEXJOINT NO:").I(k, 5).str());
  };

  for (int k = 1; k <= NCONF2; ++k) {
    // IBCOEL holds pairs of neighbouring elements, with the flex joints after the first NCONB
    // pairs. With NCONB = 3, joint 1 starts at index 6.
    const std::size_t entry = 2 * static_cast<std::size_t>(NCONB + k - 1);
    const int a = IBCOEL[entry], b = IBCOEL[entry + 1];
    int iel = 0;
    // The joint's element is numbered between its neighbours, so either one identifies it:
    // neighbours 7 and 9 both give 8. A value below 1 means no neighbour on that side.
    if (a >= 1) {
      iel = a + 1;
    } else if (b >= 1) {
      iel = b - 1;
    } else {
      heading(k);
      line("No neibouring elements identified!");
      line("Error in array: IBCOEL");
      fail(7100, -1);
      return;
    }
    const int p = MPMNPC[iel - 1];
    const int inod1 = MNPC[p - 1], inod2 = MNPC[p];
    int inodsl = 0, inodma = 0;
    if (nodes.status(inod1) == 3) {
      inodsl = inod1, inodma = inod2;
    } else if (nodes.status(inod2) == 3) {
      inodsl = inod2, inodma = inod1;
    } else {
      heading(k);
      line("No slave node identified!");
      value("IEL   =", iel);
      value("INOD1 =", inod1);
      value("INOD2 =", inod2);
      fail(7110, -1);
      return;
    }
    const int idepen = nodes.vessel_or_master(inodsl);
    if (idepen != inodma) {
      unit_write(unit, Line().X(5).A("*** ERROR - FLEXJOINT NO:").I(k, 5).str());
      line("Mismatch in master node!");
      value("IEL    =", iel);
      value("INOD1  =", inod1);
      value("INOD2  =", inod2);
      value("INODMA =", inodma);
      value("INODSL =", inodsl);
      line("The slave node is also part of");
      line("a master-slave connection and");
      value("is already a slave of node,      IDEPEN =", idepen);
      line("Please correct the model");
      fail(7120, -12);
      return;
    }
    const int master_status = nodes.status(inodma);
    const bool skew_ma = IASKEW[inodma - 1] > 0, skew_sl = IASKEW[inodsl - 1] > 0;
    // Joints without skew axes at either node have nothing to rotate, and those with a master of
    // status 1 or 2 are left as they are. This precedes the checks below, so such joints are not
    // tested for skew mismatch or dof count.
    if (master_status == 1 || master_status == 2 || (!skew_ma && !skew_sl)) continue;
    if (skew_ma != skew_sl) {
      heading(k);
      line("Mismatch in skew system!");
      value("IEL    =", iel);
      value("INODMA =", inodma);
      value("INODSL =", inodsl);
      value("IASKEW(inodma)=", IASKEW[inodma - 1]);
      value("IASKEW(inodsl)=", IASKEW[inodsl - 1]);
      fail(7130, -1);
      return;
    }
    const int dma = nodes.dofs(inodma), dsl = nodes.dofs(inodsl);
    if (dma != 6 || dsl != 6) {
      heading(k);
      line("Wrong number of dofs at nodes!");
      value("ISTNOD(4,inodma)=", dma);
      value("ISTNOD(4,inodsl)=", dsl);
      fail(7140, -1);
      return;
    }
    double rotinc[3];
    for (int i = 0; i < 3; ++i) {
      const int idof = MADOF[inodma - 1] + 3 + i;
      const int q = MEQN[idof - 1];
      // The increments are read straight from SOL, so all three rotation dofs need an equation
      // number; a code of 0 would index before the start of the array.
      if (q <= 0) {
        heading(k);
        line("Not all dofs at master node are free!");
        value("INODMA =", inodma);
        value("IDOF   =", idof);
        fail(7150, -1);
        return;
      }
      rotinc[i] = SOL[q - 1];
    }
    double* tm = &SKEW[9 * static_cast<std::size_t>(inodma - 1)];
    // The increments refer to the axes before the update. The copy keeps those axes intact while
    // UPROT_SKEW writes the new matrix over the old one.
    double t0[9];
    for (int i = 0; i < 9; ++i) t0[i] = tm[i];
    int ierr = 0;
    UPROT_SKEW(rotinc, std::span<double>(tm, 9), std::span<const double>(t0, 9), ALIM, IFLAG, unit,
               ierr);
    if (ierr != 0) {
      if (IFLAG == 1) {
        IERR = kRotationStepTooLarge;
        return;
      }
      write_rotation_failure(inodma, rotinc, false, unit);
      fail(7200, -1);
      return;
    }
    double* ts = &SKEW[9 * static_cast<std::size_t>(inodsl - 1)];
    // Copied rather than rotated separately, so master and slave share exactly the same axes.
    for (int i = 0; i < 9; ++i) ts[i] = tm[i];
  }
}

void UPDEND(int NSPR, std::span<const std::int32_t> ISPRIN, std::span<const double> SOL,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<double> RSPRIN) {
  for (int s = 0; s < NSPR; ++s) {
    const std::int32_t* rec = &ISPRIN[6 * static_cast<std::size_t>(s)];
    const int iel = rec[0], end = rec[1], dir = rec[2];
    const int node = MNPC[MPMNPC[iel - 1] - 1 + (end == 2 ? 1 : 0)];
    int c1 = 0, c2 = 0;
    switch (dir) {
      case 1: case 2: case 3: c1 = dir; break;
      // A two-digit direction names two components: 13 takes dofs 1 and 3. Other codes fall to the
      // default and leave the spring unchanged.
      case 12: c1 = 1, c2 = 2; break;
      case 13: c1 = 1, c2 = 3; break;
      case 23: c1 = 2, c2 = 3; break;
      default: continue;
    }
    // Offset of the spring's displacement values: rec[4] = 10 and rec[5] = 4 give w = 18, so the
    // components go to RSPRIN[19] and, for two directions, RSPRIN[20]. Dofs without an equation
    // add nothing.
    const int w = rec[4] + 2 * rec[5];
    const auto code = [&](int c) { return MEQN[MADOF[node - 1] + c - 2]; };
    if (const int q = code(c1); q > 0) RSPRIN[w + 1] += SOL[q - 1];
    if (c2 != 0) {
      if (const int q = code(c2); q > 0) RSPRIN[w + 2] += SOL[q - 1];
    }
  }
}

void ITRVEC(int ITER, int /*unused*/, int NLIST, int NDOF, std::span<const std::int32_t> LIST,
            std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MEQN,
            std::span<double> V, std::span<double> A, std::span<const double> V0,
            std::span<const double> A0, std::span<const double> CONST, std::span<const double> U) {
  if (NLIST <= 0) return;
  // The first iteration clears all NDOF values, including those of free dofs, which the loop below
  // then skips. An empty list returns earlier and leaves V and A unchanged.
  if (ITER == 0) {
    for (int i = 0; i < NDOF; ++i) V[i] = A[i] = 0.0;
  }
  const double c1 = CONST[0], c2 = CONST[1], c3 = CONST[2], c4 = CONST[3], c5 = CONST[4],
               c6 = CONST[5];
  for (int l = 0; l < NLIST; ++l) {
    const int n = LIST[l];
    const int first = MADOF[n - 1], count = MADOF[n] - first;
    for (int j = 1; j <= count; ++j) {
      const int i = first + j - 2;
      if (MEQN[i] > 0) continue;
      const double u = U[6 * static_cast<std::size_t>(n - 1) + (j - 1)];
      if (ITER == 0) {
        // Iteration 0 sets the full value from the step's start, and later ones add the change
        // alone, since the V0 and A0 terms must enter once. With c1 = 2, c5 = 1, c6 = 0 and V0 =
        // 0.3, u = 0.5 gives 0.7; a following u = 0.1 raises it to 0.9.
        V[i] = c1 * u - c5 * V0[i] - c6 * A0[i];
        A[i] = c2 * u - c3 * V0[i] - c4 * A0[i];
      } else {
        V[i] += c1 * u;
        A[i] += c2 * u;
      }
    }
  }
}

void SKWGLB(int NNSKEW, int NNOD, std::span<const std::int32_t> MADOF,
            std::span<const double> SKEW, std::span<const std::int32_t> IASKEW,
            std::span<double> V, int unit, int& IERR) {
  IERR = 0;
  if (NNSKEW == 0) return;
  for (int n = 1; n <= NNOD; ++n) {
    if (IASKEW[n - 1] <= 0) continue;
    const int d = MADOF[n - 1], m = MADOF[n] - d;
    if (m != 3 && m != 6) {
      IERR = -1;
      ERRRTN("SKWGLB", 2000, unit, IERR);
      unit_write(unit, Line().A("NUMBER OF NODE DOFS IS: ").I(m, 5).str());
      unit_write(unit, "HAS TO BE 3 OR 6 ");
      unit_write(unit, Line().A("GLOBAL NODE NUMBER ").I(n, 8).str());
      return;
    }
    const double* t = &SKEW[9 * static_cast<std::size_t>(n - 1)];
    // Translations and rotations are separate 3-vectors turned by the same matrix. The turn is in
    // place, so a second call would turn the values again.
    for (int g = 0; g < m; g += 3) skew_to_global(t, &V[d - 1 + g]);
  }
}

void DISNRM(std::span<const std::int32_t> ICTRL, int NNOD, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const double> X,
            std::span<const double> Y, std::span<const std::int32_t> IASKEW, double& RESULT) {
  const int nnodis = ICTRL[kNnodis - 1];
  const bool skip_skew = ICTRL[kNnskew - 1] > 0;
  double sum = 0.0;
  for (int n = 1; n <= NNOD; ++n) {
    // The equation codes of a skew node belong to skew directions and cannot select global
    // components, so these nodes are left out of the sum.
    if (skip_skew && IASKEW[n - 1] != 0) continue;
    for (int j = 1; j <= 3; ++j) {
      if (MEQN[MADOF[n - 1] + j - 2] <= 0) continue;
      const std::size_t k = static_cast<std::size_t>(n - 1) * nnodis + (j - 1);
      const double d = X[k] - Y[k];
      sum += d * d;
    }
  }
  // No root is taken: differences of 0.3 and 0.4 give 0.25, so a tolerance compared with this must
  // be squared too. Without free translations the result is 0.
  RESULT = sum;
}

void FNDIEQ(int IEQ, std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> SUPNOD, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA, int NEQ,
            int NDOF, int NNOD, int NSUPN, int NEL, int NELSTR, int NLIN, int NIDATS, int& INOD,
            int& ILDOF, int& ISUPN, int IPRINT, int unit, int& IERR) {
  IERR = 0;
  INOD = ILDOF = ISUPN = 0;
  const bool print = IPRINT > 0;
  const auto value = [&](std::string_view label, int v) {
    if (print) unit_write(unit, Line().X(7).A(label).I(v, 8).str());
  };
  if (print) unit_write_empty(unit, 3);
  value("Equation number      :", IEQ);
  if (IEQ < 1 || IEQ > NEQ) {
    IERR = 1;
    ERRRTN("FNDIEQ", 1000, unit, IERR);
    if (print) unit_write(unit, Line().X(7).A("Illegal equation number").I(IEQ, 8).str());
    return;
  }
  int d = 0;
  for (int i = 1; i <= NDOF; ++i) {
    if (MEQN[i - 1] == IEQ) {
      d = i;
      break;
    }
  }
  // If no dof carries the equation, d stays 0, the search is skipped and INOD remains 0. With
  // MADOF values 7 and 13 around d = 9, the local dof is 3.
  for (int n = 1; n <= NNOD && d > 0; ++n) {
    if (MADOF[n - 1] <= d && d < MADOF[n]) {
      INOD = n;
      ILDOF = d - MADOF[n - 1] + 1;
      break;
    }
  }
  value("Global node number   :", INOD);
  value("Local dof            :", ILDOF);
  // A node found in the supernode table ends the routine here, so attached elements are listed
  // just for the remaining nodes.
  for (int s = 1; s <= NSUPN; ++s) {
    if (INOD > 0 && SUPNOD[2 * static_cast<std::size_t>(s - 1) + 1] == INOD) {
      ISUPN = s;
      value("Supernode number     :", s);
      if (print) unit_write_empty(unit, 2);
      return;
    }
  }
  if (print) {
    unit_write(unit, Line().X(7).A("Attached elements").str());
    unit_write(unit, Line().X(7).A(std::string(53, '-')).str());
  }
  for (int e = 1; e <= NEL && INOD > 0; ++e) {
    const int p = MPMNPC[e - 1], q = MPMNPC[e];
    bool attached = false;
    for (int i = p; i < q; ++i) attached = attached || MNPC[i - 1] == INOD;
    if (!attached || !print) continue;
    if (e > NELSTR) {
      value("Contact element      :", e - NELSTR);
      continue;
    }
    const int c = IASNC[e - 1];
    if (c < 0) {
      value("Nodal component nr   :", -c);
      continue;
    }
    // Finds the first line whose second LINFEM value is not below e, stopping at the last line.
    // The line's first element then gives its first segment, which turns global numbers into local
    // ones: segment 6 with first segment 4 prints as 3, and element 25 in a segment starting at 21
    // prints as 5.
    int l = 1;
    while (l < NLIN && LINFEM[2 * static_cast<std::size_t>(l - 1) + 1] < e) ++l;
    const int first_seg = IASNC[LINFEM[2 * static_cast<std::size_t>(l - 1)] - 1];
    const int seg_first_el = IASEDA[static_cast<std::size_t>(c - 1) * NIDATS + 1];
    unit_write(unit, Line()
                         .X(7)
                         .A("Line/segment/element :")
                         .I(l, 8)
                         .I(c - first_seg + 1, 8)
                         .I(e - seg_first_el + 1, 8)
                         .str());
  }
  if (print) unit_write_empty(unit, 2);
}

}  // namespace tendra
