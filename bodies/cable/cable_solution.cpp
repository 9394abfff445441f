/*
 * Finds the equilibrium shape of a line by nested iteration. QAVO_CASANA checks the input and
 * calls CABSOL, which splits the load case into increments and runs BCAFE3 on each; BCAFE3
 * reassembles K and r from the present coordinates, solves for a displacement and moves the nodes
 * until a norm is small enough. The increments share the coordinates in sys, so each starts from
 * the shape the previous one left, and they share one artificial-stiffness record.
 */
#include "bodies/cable/cable_solution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/cable/band_solver.h"
#include "bodies/incrementation.h"

namespace tendra::cable {

namespace {

// Pivot limit of the band solution, relative to the unreduced diagonal.
constexpr double kPivotLimit = 5.0E-10;

void write_indented(int unit, const std::string& text) { unit_write(unit, "     " + text); }

void report(int unit, const char* what) {
  if (unit <= 0) return;
  unit_write_empty(unit, 1);
  write_indented(unit, what);
}

// The bottom plane a x + b y + c z + d = 0 of the bottom record: point at
// values 1-3, normal at 4-6.
struct BottomPlane {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

BottomPlane bottom_plane(std::span<const float> rec) {
  BottomPlane p{rec[3], rec[4], rec[5], 0.0};
  // Chosen so that the record's point satisfies the plane equation. The normal is used as given,
  // because the distance and spring routines divide by its length.
  p.d = -(p.a * rec[0] + p.b * rec[1] + p.c * rec[2]);
  return p;
}

}  // namespace

// For V = (3, -4) the three norms are 7, 5 and 4. An empty V gives 0.
double cable_norm(std::span<const double> V, int type) {
  double s = 0.0;
  if (type == 1) {
    for (double v : V) s += std::abs(v);
  } else if (type == 2) {
    for (double v : V) s += v * v;
    s = std::sqrt(s);
  } else {
    for (double v : V) s = std::max(s, std::abs(v));
  }
  return s;
}

double ARTSTF(double A, double B, double X, int code, int IT, int MAXIT, double S) {
  double f = 1.0;
  // The first iteration keeps f = 1 for every code, so the coefficient starts at (A + B) S.
  if (IT != 1) {
    const double t = IT;
    const bool representable = std::log(X) * std::log(t) < 20.0;
    if (code == 1) {
      // The decay follows the iteration number here and the base X in the next case: for X = 2 at
      // IT = 3 they give 1 / 9 and 1 / 8.
      f = representable ? 1.0 / std::pow(t, X) : 0.0;
    } else if (code == 2) {
      f = representable ? 1.0 / std::pow(X, IT) : 0.0;
    } else {
      f = EXPINC(1.0 - static_cast<double>(IT) / MAXIT, 0.0, X);
    }
  }
  return (A + B * f) * S;
}

void BCAFE3(CableLineSystem& sys, const CableTransfer& transfer, const CableSettings& set,
            double TOL, bool artificial, ArtificialStiffness& art,
            std::span<const double> SCALED, std::span<double> R, int MAXIT, int& ITUSED,
            int& IERR, int LUNIT) {
  IERR = 0;
  ITUSED = 0;
  const std::size_t neq = static_cast<std::size_t>(sys.neq);
  const std::size_t nband = neq * static_cast<std::size_t>(sys.nbw);
  BottomPlane plane;
  double kb = 0.0;
  if (sys.ibot >= 1) {
    plane = bottom_plane(sys.botrec);
    kb = sys.botrec[6];
  }
  // bs.r, u and R are views of the same storage, so what one routine adds is seen by the others
  // and by the solver.
  BandSystem bs{sys.neq, sys.nbw, sys.band, R};
  const auto u = R.first(neq);
  double selected = 0.0;
  const int nit = std::max(MAXIT, 1);
  for (int it = 1; it <= nit; ++it) {
    // K and r are rebuilt from the moved nodes in each pass. Any scaled force has to be put back
    // as well, since the solution overwrites R.
    if (SCALED.empty()) {
      std::fill_n(R.begin(), neq, 0.0);
    } else {
      std::copy_n(SCALED.begin(), neq, R.begin());
    }
    std::fill_n(sys.band.begin(), nband, 0.0);
    cable_element_loads(sys.nel, sys.icrs, sys.coord, sys.current, sys.sections, sys.inod,
                        sys.qel);
    // Must stay between the load evaluation, which restores the full QEL, and CABSK3, which reads
    // the reduced one.
    if (transfer.on == 1 || sys.ibot >= 2) {
      cable_load_transfer(sys.nel, sys.inod, transfer.f, sys.iflag, sys.ieqn, sys.sel, R,
                          sys.qel);
    }
    int ierr = 0;
    CABSK3(1, 1, 1, 0, sys.nel, sys.sel, sys.icrs, sys.ea, bs, sys.qel, sys.inod, sys.coord,
           set.acc, sys.ieqn, sys.elfor, {}, LUNIT, ierr);
    if (ierr != 0) {
      report(LUNIT, "** Error in routine BCAFE3 **");
      ITUSED = it;
      IERR = -1;
      return;
    }
    // With no free freedoms there is nothing to solve, but the element end forces have been stored
    // by now.
    if (neq == 0) {
      ITUSED = it;
      return;
    }
    if (artificial) {
      if (it == 1 && art.S <= 0.0) {
        // The first NEQ values of the band are the main diagonal. The mean is taken before the
        // support springs go in, so it reflects the elements alone, and it stays in art for later
        // increments.
        double sum = 0.0;
        for (std::size_t i = 0; i < neq; ++i) sum += sys.band[i];
        art.S = sum / static_cast<double>(neq);
      }
      const double c = ARTSTF(art.A, art.B, art.X, art.code, it, MAXIT, art.S);
      for (std::size_t i = 0; i < neq; ++i) sys.band[i] += c;
    }
    if (sys.ibot >= 1) {
      cable_bottom_springs(sys.nnod, sys.ieqn, sys.coord, plane.a, plane.b, plane.c, plane.d, kb,
                           bs);
    }
    if (sys.nspr > 0) {
      cable_nodal_springs(sys.nspr, sys.ispr, sys.sprtyp, sys.sprval, sys.coord, sys.ieqn, bs);
    }
    if (sys.nspf > 0) cable_specified_forces(sys.ieqn, sys.ispf, sys.spf, sys.nspf, R);
    if (sys.nnb > 0) {
      cable_node_bodies(sys.nnb, sys.inb, sys.nbtyp, sys.coord, sys.current, sys.ieqn, R);
    }
    ITUSED = it;
    // CABSOL uses this exit to get the out-of-balance force: R must not reach BANDEC, which would
    // replace it.
    if (MAXIT < 1) return;
    // R still holds the out-of-balance force here; after BANDEC the same storage holds the
    // displacement. The force norm therefore belongs to the shape before this iteration's update.
    const double fnorm = cable_norm(u, set.normtype);
    int iop = 2;
    BANDEC(sys.band, R, kPivotLimit, sys.neq, sys.nbw, 1, LUNIT, iop, ierr);
    if (ierr != 0) {
      report(LUNIT, "** Error in routine BCAFE3 **");
      IERR = -1;
      return;
    }
    for (std::size_t g = 0; g < 3 * static_cast<std::size_t>(sys.nnod); ++g) {
      const int e = sys.ieqn[g];
      if (e > 0) sys.coord[g] += R[static_cast<std::size_t>(e) - 1];
    }
    const double dnorm = cable_norm(u, set.normtype);
    // The nodes have already moved when the test is made, so the last displacement is kept on
    // convergence too.
    selected = set.normcode == 1 ? dnorm : fnorm;
    if (selected <= TOL) return;
  }
  IERR = 1;
  if (LUNIT > 0) {
    report(LUNIT, "** Warning from routine BCAFE3 **");
    write_indented(LUNIT, "Number of iterations ........: " + fmt_i(ITUSED, 5));
    write_indented(LUNIT, "Specified tolerance..........: " + fmt_g(TOL, 10, 4));
    write_indented(LUNIT, "Obtained accuracy............: " + fmt_g(selected, 10, 4));
  }
}

void CABSOL(int IPRINT, CableLineSystem& sys, const CableTransfer& transfer,
            const CableLoadCase& lc, const CableSettings& set, int& ITER, int& IERR, int LUNIT) {
  (void)IPRINT;
  ITER = 0;
  IERR = 0;
  float ds = lc.ds;
  float dsmin = lc.dsmin;
  float dsmax = lc.dsmax;
  int n = 1;
  if (lc.icode == 1 || lc.icode == 2) {
    ds = std::clamp(ds, 1.0E-4F, 1.0F);
    if (lc.icode == 1) {
      // ds = 0.25 gives 4 increments. If 1 / ds is not whole, the last increment takes the rest:
      // ds = 0.3 gives 3, with steps of 0.3, 0.3 and 0.4.
      n = static_cast<int>(std::lround(1.0F / ds));
    } else {
      dsmin = std::min(dsmin, ds);
      dsmax = std::max(dsmax, ds);
      // For adaptive steps n is an upper bound based on the smallest step: dsmin = 0.05 allows 20
      // increments.
      n = static_cast<int>(std::lround(1.0F / dsmin));
    }
  }
  if (sys.neq == 0) n = 1;
  n = std::max(n, 1);
  BottomPlane plane;
  double dprox = 0.0;
  if (sys.ibot == 2) {
    plane = bottom_plane(sys.botrec);
    dprox = sys.botrec[7];
  }
  const auto fail = [&] {
    report(LUNIT, "** Error in routine CABSOL **");
    IERR = -1;
  };

  ArtificialStiffness art;
  bool scaling = n >= 2;
  double tol = set.tolnor;
  int used = 0;
  int status = 0;
  if (scaling) {
    // The out-of-balance force of the starting shape, which the increments
    // scale down to nothing.
    BCAFE3(sys, transfer, set, set.tolnor, lc.idiag == 1, art, {}, sys.r0, 0, used, status,
           LUNIT);
    if (status < 0) return fail();
    tol = lc.tolinc;
  }
  if (lc.idiag > 0) {
    // Set after the trial assembly, which ran with zero factors, so its mean diagonal is not
    // carried over into the increments.
    art = {lc.cofac, lc.vafac, lc.pred, static_cast<int>(std::lround(lc.redcode)), lc.astif};
  }
  float s = 1.0F;
  const std::size_t neq = static_cast<std::size_t>(sys.neq);
  for (int i = 1; i <= n; ++i) {
    if (lc.icode == 1 && set.linred == 1) {
      art.B = 0.0;
      // Falls linearly to zero at the last increment: n = 4 and cofac = 2 give 1.5, 1, 0.5 and 0.
      art.A = static_cast<double>(n - i) * lc.cofac / n;
    }
    s -= ds;
    bool last = false;
    if (s > 0.0F && i < n && scaling) {
      // At s = 1 this would cancel the starting force exactly. With s = 0.75 the first increment
      // sees r0 - 0.75 r0, a quarter of it, at the starting shape.
      for (std::size_t k = 0; k < neq; ++k) sys.scaled[k] = -static_cast<double>(s) * sys.r0[k];
    } else {
      // The final increment carries the full load and the final tolerance. The test on i forces it
      // even if rounding leaves s slightly above zero.
      scaling = false;
      tol = set.tolnor;
      s = 0.0F;
      last = true;
    }
    if (sys.ibot == 2) {
      // Flags are renewed once per increment and then stay fixed while BCAFE3 iterates.
      BOTFLG(sys.nnod, sys.nel, sys.inod, sys.coord, plane.a, plane.b, plane.c, plane.d, dprox,
             sys.iflag);
    }
    BCAFE3(sys, transfer, set, tol, i <= lc.idiag, art,
           scaling ? std::span<const double>(sys.scaled) : std::span<const double>(), sys.rhs,
           lc.maxit, used, status, LUNIT);
    // A status of 1 does not stop the loop: the next increment goes on from the shape reached, and
    // only the last increment's status is returned.
    if (status < 0) return fail();
    ITER += used;
    if (last) break;
    if (lc.icode == 2) {
      // The new step takes effect in the next increment: 2 iterations or fewer double it, more
      // than 7 halve it, and 3 to 7 leave it alone.
      if (used <= 2 && ds < dsmax) {
        ds = std::min(2.0F * ds, dsmax);
      } else if (used > 7 && ds > dsmin) {
        ds = std::max(0.5F * ds, dsmin);
      }
    }
  }
  IERR = status;
}

void QAVO_CASANA(int IPRINT, CableLineSystem& sys, const CableTransfer& transfer,
                 const CableLoadCase& lc, const CableSettings& set, int& ITTOT, int& IERR,
                 int LUNIT) {
  CableCurrent& cur = sys.current;
  if (cur.ncur < 1) cur.lcur = 0;
  if (cur.lcur == 0) cur.ncur = 0;
  // Per-node velocities are indexed by node number, so their count has to match the nodes. ITTOT
  // is left untouched on this return.
  if (cur.lcur == -1 && cur.ncur != sys.nnod) {
    if (LUNIT > 0) {
      report(LUNIT, "** Error in routine QAVO_CASANA **");
      write_indented(LUNIT, "Iconsistent current specification");
      write_indented(LUNIT, "LCUR=" + fmt_i(cur.lcur, 5) + " NCUR=" + fmt_i(cur.ncur, 5));
    }
    IERR = -2;
    return;
  }
  IERR = 0;
  ITTOT = 0;
  // Without iterations the increments would only assemble and the start
  // shape would pass for a solution.
  if (lc.maxit < 1) {
    if (LUNIT > 0) {
      report(LUNIT, "** Error in routine QAVO_CASANA **");
      write_indented(LUNIT, "Maximum number of iterations below 1: MAXIT =" + fmt_i(lc.maxit, 5));
    }
    IERR = -1;
    return;
  }
  int iter = 0;
  int status = 0;
  CABSOL(IPRINT, sys, transfer, lc, set, iter, status, LUNIT);
  ITTOT += iter;
  // An increment that merely did not converge, status 1 from CABSOL, is also reported as -1 here,
  // with its iterations already counted in ITTOT.
  if (status != 0) {
    report(LUNIT, "** Error in routine QAVO_CASANA **");
    IERR = -1;
  }
}

}  // namespace tendra::cable
