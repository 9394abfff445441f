/*
 * Reconciles the data of a coupled program with the static model and then pins each vessel body to
 * one element end. QAVGEN drives the sequence: QAVCHK must pass before GESIBO runs, because the
 * placement relies on the body count and record layout that the checks compare. Failures travel
 * back through IERR as negative values, after messages on the print unit and a report through
 * ERRRTN. Input tables are addressed by one-based word numbers through small readers that give
 * zero outside the array, so a short array shows up as a failed comparison and not as a stray
 * read.
 */
#include "static_module/coupled_checks.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/namespaces.h"
#include "fem/kernels/finite_rotations.h"
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

// Word k counted from 1. A position outside the array reads 0, so callers can form record offsets
// first and validate them afterwards.
int at(std::span<const std::int32_t> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

float atf(std::span<const float> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0.0F;
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }
void text(int unit, std::string_view s) { put(unit, Line().X(7).A(s)); }

// Two packed words of a, from word k, as 8 characters.
std::string name8(std::span<const std::int32_t> a, long k) {
  return unpack4(at(a, k)) + unpack4(at(a, k + 1));
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

void QAVCHK(int IRUNFL, std::span<const std::int32_t> KEYPAR, std::span<const float> RKEY,
            std::span<const std::int32_t> INTINP, std::span<const float> REAINP,
            std::span<const std::int32_t> BODIES, int NWBODY,
            std::span<const std::int32_t> FLOATERS, int unit, int& IERR) {
  IERR = 0;
  const auto report = [&](int label) { ERRRTN("QAVCHK", label, unit, IERR); };

  // The release pair is the word v and the one after it. A non-zero IRUNFL moves the pair from 186
  // to 189.
  const long v = IRUNFL == 0 ? 186 : 189;
  // Each wrong word counts one: 3 and 5 give -1, two wrong words give -2. The words after these
  // are only read once the release matches, since their positions depend on it.
  IERR = -((at(INTINP, v) != 3 ? 1 : 0) + (at(INTINP, v + 1) != 6 ? 1 : 0));
  if (IERR < 0) {
    unit_write(unit, "");
    text(unit, "Inconsistency between QAVO and TENDRA release versions");
    return report(1000);
  }
  const int nbdy = at(INTINP, 26);
  const int nsbody = at(KEYPAR, 71);
  // Stops at once, because the loops below and in GESIBO walk one body record per counted body.
  if (nbdy != nsbody) {
    IERR = -1;
    unit_write(unit, "");
    text(unit, "Mismatch in number of bodies");
    unit_write(unit, "");
    put(unit, Line().X(7).A("QAVO   : NBDY   = ").I(nbdy, 4));
    put(unit, Line().X(7).A("TENDRA : NSBODY = ").I(nsbody, 4));
    return report(1100);
  }
  if (at(INTINP, 129) > 0) {
    IERR = -1;
    unit_write(unit, "");
    text(unit, " *** ERROR ***");
    text(unit, " Hydrodynamic coupling data specified");
    text(unit, " Not implemented in present version");
    return report(1200);
  }
  // Body records are NWBODY words long and floater records 7. For i = 3 and NWBODY = 10 the type
  // is word 25 of BODIES and the elimination code word 15 of FLOATERS. From here on failures are
  // summed without returning, so one run lists all of them.
  for (int i = 1; i <= nbdy; ++i) {
    const int type = at(BODIES, static_cast<long>(i - 1) * NWBODY + 5);
    const int elim = at(FLOATERS, 7L * (i - 1) + 1);
    if (type == 2 || type == 4) {
      --IERR;
      unit_write(unit, "");
      text(unit, "Illegal body model type in QAVO");
      unit_write(unit, "");
      put(unit, Line().X(7).A("Body number                  : IBDY   = ").I(i, 4));
      put(unit, Line().X(7).A("Body model type              : IBDTYP = ").I(type, 4));
      text(unit, "Integrated analysis requires : IBDTYP =    1 or 3");
    } else if ((type == 1 && elim != 0) || (type == 3 && elim != 3)) {
      unit_write(unit, "");
      put(unit, Line().X(3).A("*** WARNING - FLOATER FORCE MODEL:               ***"));
      put(unit, Line().X(3).A("*** Elimination of motion dofs will be overrided ***"));
    }
  }
  struct Unit {
    long key, inp;
    std::string_view what, tendra, qavo;
  };
  // The numbers are the first of two packed words, so key 22 reads words 22 and 23 of KEYPAR.
  // Names are compared in upper case but printed as they were given.
  for (const Unit& u : {Unit{22, 5, "time", "TENDRA name for time   :  T = ",
                             "QAVO   name for time   :  T = "},
                        Unit{24, 1, "length", "TENDRA name for length :  L = ",
                             "QAVO   name for length :  L = "},
                        Unit{26, 9, "mass", "TENDRA name for mass   :  M = ",
                             "QAVO   name for mass   :  M = "}}) {
    const std::string t = name8(KEYPAR, u.key);
    const std::string q = name8(INTINP, u.inp);
    if (upper(t) == upper(q)) continue;
    --IERR;
    unit_write(unit, "");
    text(unit, "*** ERROR ***");
    text(unit, std::string("Consistency check error on ") + std::string(u.what) + " unit code");
    unit_write(unit, "");
    put(unit, Line().X(7).A(u.tendra).A(t));
    put(unit, Line().X(7).A(u.qavo).A(q));
  }
  const float gravfm = atf(RKEY, 1);
  const float gravac = atf(RKEY, 6);
  const float g = atf(REAINP, 1);
  // Testing g first keeps a zero out of the division, and the negated form makes a NaN ratio fail
  // as well. With 9.81 against 9.80665 the ratio is about 1.0003 and passes; 32.2 against 9.81
  // gives 3.28 and fails.
  if (!(g > 0.0F && gravfm / g >= 0.99F && gravfm / g <= 1.01F)) {
    --IERR;
    unit_write(unit, "");
    text(unit, "*** ERROR ***");
    text(unit, "Consistency check error on gravitation constant");
    unit_write(unit, "");
    put(unit, Line().X(7).A("TENDRA : G = ").E(gravfm, 10, 4).A(" L/T**2 "));
    put(unit, Line().X(7).A("QAVO   : G = ").E(g, 10, 4).A(" L/T**2 "));
  }
  // No tolerance here, unlike the test above: both values come from the same RKEY array and are
  // expected to be equal to the last bit.
  if (gravfm != gravac) {
    --IERR;
    unit_write(unit, "");
    text(unit, "*** ERROR ***");
    text(unit, "Not consistent key parameter in TENDRA");
    unit_write(unit, "");
    put(unit, Line().X(7).A("GRAVFM  = ").E(gravfm, 10, 4).A(" F/M "));
    put(unit, Line().X(7).A("GRAVAC  = ").E(gravac, 10, 4).A(" L/T**2 "));
  }
  if (IERR < 0) report(1300);
}

// Handles the bodies one by one: finds the floater definition with the same name, checks its line,
// segment and element, turns them into global numbers and writes the body's output records. Output
// is indexed by body i and floater input by definition f, and the two orders may differ. The first
// failure ends the routine, leaving the records of earlier bodies filled.
void GESIBO(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC, int NTLIN,
            int /*NELSTR*/, std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> FLOC, std::span<const std::int32_t> FID,
            std::span<const float> FREAL, std::span<std::int32_t> IQAVBO,
            std::span<double> TINBOD, int NSBODY, int NWBODY,
            std::span<const std::int32_t> BODIES, std::span<float> SISIK, int unit, int& IERR) {
  IERR = 0;
  // Zeros mark bodies that have no place yet; the last loop of the routine tests for them.
  std::fill(IQAVBO.begin(), IQAVBO.end(), 0);
  const int nfloat = static_cast<int>(FID.size() / 2);
  const auto fail = [&](int label, std::string_view head) {
    IERR = -1;
    ERRRTN("GESIBO", label, unit, IERR);
    unit_write(unit, "");
    text(unit, head);
    unit_write(unit, "");
  };
  const auto mismatch = [&] {
    fail(7000, "TENDRA/FLOATER identifier mismatch or inconsistency ");
    text(unit, "TENDRA identifiers : ");
    for (int f = 1; f <= nfloat; ++f) put(unit, Line().X(7).A(name8(FID, 2L * f - 1)));
    text(unit, "QAVO identifiers : ");
    for (int i = 1; i <= NSBODY; ++i)
      put(unit, Line().X(7).A(name8(BODIES, static_cast<long>(i - 1) * NWBODY + 1)));
  };
  const auto number = [&](std::string_view s, int v) { put(unit, Line().X(7).A(s).I(v, 5)); };

  for (int i = 1; i <= NSBODY; ++i) {
    std::string id(8, ' ');
    int ierr = 0;
    NSPGET(i, id, 1, ierr);
    if (ierr < 0) return mismatch();
    int f = 0;
    // The first definition with the name wins, so a later duplicate is ignored. All 8 characters
    // must agree, including case and trailing blanks.
    for (int k = 1; k <= nfloat && f == 0; ++k)
      if (name8(FID, 2L * k - 1) == id) f = k;
    if (f == 0) return mismatch();

    const int line = at(FLOC, 4L * f - 3);
    const int lseg = at(FLOC, 4L * f - 2);
    const int lel = at(FLOC, 4L * f - 1);
    const int end = at(FLOC, 4L * f);
    // The line number is checked before LINSEG is called with it; the segment and element limits
    // are known only after that call.
    bool valid = line >= 1 && line <= NTLIN && (end == 1 || end == 2);
    int gseg = 0, nel = 0;
    if (valid) {
      int fs = 0, ls = 0;
      LINSEG(LINFEM, IASNC, NTLIN, line, fs, ls, unit, ierr);
      // Local to global segment: with fs = 5 and local segment 3 the result is 7.
      gseg = fs + lseg - 1;
      const long base = static_cast<long>(gseg - 1) * NIDATS;
      // Words 2 and 3 of a segment record are its first and last global element, so 11 and 20 give
      // 10 elements. If lseg was out of range this may read zeros, and the lseg test on the next
      // line rejects the location.
      nel = at(IASEDA, base + 3) - at(IASEDA, base + 2) + 1;
      valid = ierr == 0 && lseg >= 1 && lseg <= ls - fs + 1 && lel >= 1 && lel <= nel;
    }
    if (!valid) {
      fail(7020, "Impossible floater model location specification ");
      number("Body number ............: ", i);
      number("Line number ............: ", line);
      number("Local segment number ...: ", lseg);
      number("Local element number ...: ", lel);
      number("Element end number .....: ", end);
      return;
    }
    const long rec = static_cast<long>(i - 1) * NWBODY;
    const int type = at(BODIES, rec + 5);
    if (type != 1 && type != 3) {
      fail(7030, "Impossible floater model type specification ");
      number("Body number ............: ", i);
      put(unit, Line().X(7).A("Body identifier.........: ").A(id));
      number("Body type...............: ", type);
      return;
    }
    const long base = static_cast<long>(gseg - 1) * NIDATS;
    const int kind = at(IASEDA, base + 1);
    // Word 1 of the segment record is 1 for a segment without bending stiffness. Its nodes have no
    // rotations to carry a 6-dof body, whereas a type 3 body fits either kind.
    if (type == 1 && kind == 1) {
      fail(7040, "6-dof floater model specified at 3-dof element node ");
      number("Body number ............: ", i);
      put(unit, Line().X(7).A("Body identifier.........: ").A(id));
      return;
    }
    // Zero-based start of the 11-word record; body 3 starts at 22. An output array too short for
    // it ends in the mismatch report before anything is written.
    const std::size_t q = 11u * static_cast<std::size_t>(i - 1);
    if (q + 11 > IQAVBO.size()) return mismatch();
    // Global element: first element 11 and local element 4 give 14.
    IQAVBO[q] = at(IASEDA, base + 2) + lel - 1;
    IQAVBO[q + 1] = kind;
    IQAVBO[q + 2] = end;
    IQAVBO[q + 3] = type == 1 ? 6 : 3;
    IQAVBO[q + 4] = line;
    IQAVBO[q + 5] = lseg;
    IQAVBO[q + 6] = lel;
    for (int w = 0; w < 4; ++w) IQAVBO[q + 7 + static_cast<std::size_t>(w)] = at(BODIES, rec + 1 + w);
    const std::size_t r = 9u * static_cast<std::size_t>(f - 1);
    if (r + 9 <= FREAL.size() && 9u * static_cast<std::size_t>(i) <= TINBOD.size() &&
        6u * static_cast<std::size_t>(i) <= SISIK.size()) {
      // The first three reals of the definition are angles turned into the body's 9-value matrix;
      // the other six go to SISIK unchanged. Both are skipped if one of the three arrays cannot
      // hold the full record.
      ROTM3S(FREAL[r], FREAL[r + 1], FREAL[r + 2],
             TINBOD.subspan(9u * static_cast<std::size_t>(i - 1), 9));
      for (std::size_t w = 0; w < 6; ++w) SISIK[6u * static_cast<std::size_t>(i - 1) + w] = FREAL[r + 3 + w];
    }
  }
  // Catches a body whose global element came out below 1, for instance from a segment record with
  // first element 0.
  for (int i = 1; i <= NSBODY; ++i)
    if (IQAVBO[11u * static_cast<std::size_t>(i - 1)] < 1) return mismatch();
}

void QAVGEN(int IRUNFL, std::span<const std::int32_t> FID, std::span<const std::int32_t> FLOC,
            std::span<const float> FREAL, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, std::span<const float> RKEY,
            const CoupledRun& run, std::span<std::int32_t> IQAVBO, std::span<double> TINBOD,
            std::span<float> SISIK, int unit, int& IERR) {
  IERR = 0;
  const int nwbody = at(run.INTINP, 27);
  int ierr = 0;
  QAVCHK(IRUNFL, KEYPAR, RKEY, run.INTINP, run.REAINP, run.BODIES, nwbody, run.FLOATERS, unit,
         ierr);
  // The failure count of QAVCHK is reduced to -1 here; the details are already printed.
  if (ierr < 0) {
    IERR = -1;
    ERRRTN("QAVGEN", 1100, unit, IERR);
    return;
  }
  GESIBO(LINFEM, IASNC, at(KEYPAR, 15), at(KEYPAR, 69), IASEDA, 27, FLOC, FID, FREAL, IQAVBO,
         TINBOD, at(KEYPAR, 71), nwbody, run.BODIES, SISIK, unit, ierr);
  if (ierr < 0) {
    IERR = -1;
    ERRRTN("QAVGEN", 1200, unit, IERR);
  }
}

}  // namespace tendra
