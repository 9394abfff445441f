// INIFEM: the start configuration of the STAFEM and FEM procedures.
#include <algorithm>
#include <string>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "static_module/analysis/fem_start.h"
#include "static_module/analysis/pending_fem_statics.h"
#include "static_module/analysis/riser_system_access.h"
#include "static_module/analysis/start_print.h"
#include "static_module/analysis/stressfree_geometry.h"

namespace tendra {

namespace {

// Static data groups read here: the stressfree-configuration file and the
// cable-solver coordinate file.
constexpr int kStressfreeGroup = 17;
constexpr int kCableSolverGroup = 10;

}  // namespace

void INIFEM(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY, int IPRINT,
            int LUNPRI, int& IERR) {
  IERR = 0;
  // Releasing scratch slots below moves the arrays placed after them, these
  // three among them: keep copies of what is read.
  const std::vector<std::int32_t> keypar(KEYPAR.begin(), KEYPAR.end());
  const std::vector<std::int32_t> mpar_copy(MPAR.begin(), MPAR.end());
  const f1view<const std::int32_t> key(keypar), mpar(mpar_copy);
  const int NSEG = key(1), NIDATS = key(2), NRDATS = key(3), NSTDAT = key(4), NTBRAN = key(5);
  const int NREDAT = key(6), NODCOM = key(8), NCONB = key(9), NMRSEG = key(14);
  const int NTLIN = key(15), IATYPS = key(18), NSNOD = key(19), NELSTR = key(69);
  const int NRICON = key(74), NNPRES = key(96);
  const int NNOD = mpar(1), NDOF = mpar(3), NCEQ = mpar(7), NEMCEQ = mpar(16);
  const float rhog = RKEY[0] * RKEY[1];
  const int wsgl = INSPAR(6), wdbl = INSPAR(7);

  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("INIFEM", label, LUNPRI, IERR);
  };

  // The scratch slots 91..99 may still hold what an earlier phase left
  // there (the system generation keeps its line tables in 97 and 98);
  // nothing reads them past that phase, and a slot with storage cannot be
  // defined anew.
  for (int n = 91; n <= 99; ++n) {
    if (DMSINF(IWA, n, 3) <= 0) continue;
    int ierr = 0;
    DMSREL(IWA, n, 0, ierr);
    if (ierr != 0) return fail(1000 + n);
  }

  // The input arrays must all be in core.
  static constexpr int kInputs[] = {11, 13, 17, 18, 20, 21, 23, 24, 26, 27, 28, 29, 31, 33, 34, 39,
                                    48, 49, 50, 51, 56, 57, 67, 68, 69, 70, 82, 341, 354, 355,
                                    379, 380, 382};
  const ArrayViews v(IWA);
  for (int n : kInputs) {
    if (!v.fetch({n}, 0)) return fail(n >= 355 ? 1355 : 1000 + n);
  }

  struct Definition {
    int number, count, words, label;
  };
  const Definition defs[] = {
      {22, 4 * NDOF, wdbl, 1122},           {30, NREDAT * NELSTR, wdbl, 1130},
      {32, 3 * NNOD, wdbl, 1132},           {42, 1, wdbl, 1142},
      {65, 3 * NNOD, wdbl, 1165},           {66, 1, 1, 1166},
      {73, std::max(NELSTR, 1), wdbl, 1173}, {383, 12 * NNOD, wdbl, 1383},
      {99, 3 * NNOD, wsgl, 1299},           {98, std::max(4 * NDOF, NEMCEQ), wsgl, 1298},
      {97, std::max(NNOD, NSNOD), 1, 1297}, {96, std::max(1, NTBRAN), 1, 1296},
      {95, 3 * NNOD, wsgl, 1295},
  };
  for (const Definition& d : defs) {
    int pos = 0, ierr = 0;
    DEFAL1(IWA, d.number, d.count, d.words, pos, d.label, ierr);
    if (ierr != 0) return fail(d.label);
    // Fresh storage of the work array may hold older values.
    const auto fresh = v.ints(d.number);
    std::fill(fresh.begin(), fresh.end(), 0);
  }

  // Every array is taken after the last definition above, which may move
  // the arrays placed before.
  static constexpr int kViewed[] = {11,  13, 17, 18, 20, 21, 23, 24, 26, 27, 28, 29, 31, 33,
                                    34,  39, 48, 49, 50, 51, 56, 57, 67, 68, 69, 70, 82, 341,
                                    354, 355, 379, 380, 382, 30, 32, 65, 73, 383, 99, 98, 95, 97};
  for (int n : kViewed) {
    if (!v.fetch({n}, 0)) return fail(1000 + std::min(n, 355));
  }
  const auto intinp = v.ints(11), idgint = v.ints(13);
  const auto mnpc = v.ints(17), mpmnpc = v.ints(18), madof = v.ints(20), mceq = v.ints(21);
  const auto mpmceq = v.ints(23), meqn = v.ints(24), iaseda = v.ints(26);
  const auto raseda = v.reals(27), stfdat = v.reals(28);
  const auto ipstfd = v.ints(29), iasnc = v.ints(31), inocom = v.ints(33);
  const auto rnocom = v.reals(34);
  const auto distot = v.dbls(39);
  const auto irigeo = v.ints(48), mrline = v.ints(49), ibrada = v.ints(50), linfem = v.ints(51);
  const auto bounco = v.reals(56);
  const auto nodsup = v.ints(57), iarsn = v.ints(67), linars = v.ints(68), marigo = v.ints(69);
  const auto ibcoel = v.ints(70), iscode = v.ints(82), isndof = v.ints(341);
  const auto iroskw = v.ints(354);
  const auto troskw = v.dbls(355);
  const auto inodst = v.ints(379), nodpre = v.ints(380), nodric = v.ints(382);
  const auto raelda = v.dbls(30), cooin = v.dbls(32), cooref = v.dbls(65);
  const auto axfini = v.dbls(73), coobnd = v.dbls(383);
  const auto tran10 = v.reals(99), tran09 = v.reals(98), tran06 = v.reals(95);
  const auto tran08 = v.ints(97);
  const f1view<const std::int32_t> ii(intinp), ig(idgint);

  bool from_file = false;
  if (IATYPS == 5) {
    const int P = ig(kStressfreeGroup);
    if (P < 1) {
      ARGEO(iaseda, linfem, iasnc, linars, iarsn, raseda, NRDATS, madof, tran08, NIDATS, NSEG,
            NTLIN, NSNOD, NODCOM, NNOD, inocom, nodsup, bounco, NEMCEQ, NRICON, mceq, meqn,
            mpmceq, isndof, nodric, mnpc, mpmnpc, iscode, iroskw, troskw, tran10, tran09,
            coobnd, inodst, nodpre, NNPRES, LUNPRI, IERR);
      if (IERR != 0) return fail(2000);
    } else {
      const int NW = ii(P);
      // The whole stored name: a name cut short would open another file.
      const std::string name = trim_trailing(
          unpack_text(std::span<const std::int32_t>(intinp).subspan(static_cast<std::size_t>(P),
                                                                     static_cast<std::size_t>(NW))));
      const int IFORM = ii(P + NW + 1);
      if (IFORM != 1) {
        fail(2100);
        unit_write(LUNPRI, "Stressfree configuration definition error");
        unit_write(LUNPRI, Line().A("Impossible File format specification : IFORM = ")
                               .I(IFORM, 6).str());
        return;
      }
      DEFSCO(iaseda, iasnc, iarsn, raseda, NRDATS, madof, tran08, NIDATS, NSEG, NELSTR, NSNOD,
             nodsup, NNOD, bounco, NEMCEQ, NRICON, mceq, meqn, mpmceq, isndof, mnpc, iscode,
             iroskw, troskw, IFORM, name, tran10, tran09, coobnd, inodst, nodpre, NNPRES, LUNPRI,
             IERR);
      if (IERR != 0) return fail(2200);
      from_file = true;
    }
    const int Q = ig(kCableSolverGroup);
    if (Q > 0) {
      const int NW = ii(Q);
      const std::string name = trim_trailing(
          unpack_text(std::span<const std::int32_t>(intinp).subspan(static_cast<std::size_t>(Q),
                                                                     static_cast<std::size_t>(NW))));
      const int IOPT = ii(Q + NW + 1);
      RCBLSO(iarsn, madof, tran08, NSNOD, nodsup, NNOD, bounco, NEMCEQ, NRICON, mceq, isndof,
             iscode, iroskw, troskw, IOPT, name, tran06, tran09, distot, key(7), coobnd, inodst,
             nodpre, NNPRES, LUNPRI, IERR);
      if (IERR != 0) return fail(2300);
    }
  } else {
    std::vector<float> branches(static_cast<std::size_t>(3 * std::max(1, NTBRAN)), 0.0f);
    float wtot = 0.0f, smslin = 0.0f;
    RISDAT(iaseda, NIDATS, raseda, NRDATS, ipstfd, mpmnpc, mnpc, NELSTR, NSEG, NNOD, NODCOM,
           NSTDAT, rnocom, inocom, mrline, NMRSEG, NTBRAN, ibrada, branches, wtot, smslin, rhog,
           linfem, iasnc, NTLIN, LUNPRI, IERR);
    if (IERR != 0) return fail(2400);
    std::vector<float> axf(static_cast<std::size_t>(std::max(NELSTR, 1)), 0.0f);
    // An SC line hangs from its upper end and an SD line stands on its lower
    // end: that end is laid at its given level (word 1 of BOUNCO), since a
    // beam end there gets only its angle prescribed. SA and SB lines are
    // laid at z = 0 and moved to both their ends.
    const float H = (IATYPS == 3 || IATYPS == 4) && !bounco.empty() ? bounco[0] : 0.0f;
    REFGEO(iaseda, NIDATS, raseda, NRDATS, NELSTR, NSEG, mrline, NMRSEG, IATYPS, NTBRAN, ibrada,
           stfdat, ipstfd, axf, branches, H, tran10, inocom, NODCOM, mnpc, mpmnpc, 0, LUNPRI, IERR);
    if (IERR != 0) return fail(2500);
    INIBCS(irigeo, linars, iarsn, nodsup, madof, tran10, bounco, NCEQ, IATYPS, iroskw, troskw,
           tran09, coobnd, NNOD, inodst, nodpre, NNPRES);
  }

  SGLDBL(tran10, cooref, 3 * NNOD);
  SGLDBL(tran06, cooin, 3 * NNOD);

  if ((IATYPS == 5 && from_file) || std::abs(IPRINT) >= 5) {
    std::vector<double> presc(tran09.begin(), tran09.end());
    INIPRI(NTLIN, 0, linfem, tran10, mnpc, nodsup, NSNOD, NCEQ, madof, mpmceq, mceq, presc,
           marigo, key(40), iscode, LUNPRI, IERR);
    if (IERR != 0) return fail(3000);
  }
  INITRA(NREDAT, NELSTR, mnpc, mpmnpc, iasnc, iaseda, raseda, NIDATS, NRDATS, linfem, NTLIN,
         cooref, NCONB, inocom, ibcoel, raelda, LUNPRI, IERR);
  if (IERR != 0) return fail(3100);
  INIAXF(iaseda, NIDATS, stfdat, ipstfd, NSEG, NODCOM, inocom, axfini, LUNPRI, IERR);
  if (IERR != 0) return fail(3200);
  if (IPRINT < 0) INIDMP(raelda, axfini, NELSTR, NREDAT, LUNPRI);

  const int releases[] = {95, 96, 97, 98, 99};
  for (int k = 0; k < 5; ++k) {
    int ierr = 0;
    DMSREL(IWA, releases[k], 0, ierr);
    if (ierr != 0) return fail(6996 + (k < 4 ? k : 3));
  }
}

}  // namespace tendra
