/*
 * Prints the results of one load step from the arrays held in IWA. The arrays it cannot do without
 * are fetched first and end the routine when one is missing; the others may come back empty. The
 * print format then chooses between the old layout and the results print with its added tables,
 * after which body forces, rollers and the side file follow. The prints share one status: a
 * warning is kept while printing goes on, and a negative status checked through note ends the
 * step.
 */
#include "static_module/analysis/static_step_prints.h"

#include <vector>

#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "dynamic_module/drivers/seafloor_status_report.h"
#include "fem/element_force_print.h"
#include "fem/flow_variation.h"
#include "fem/system_matrices.h"
#include "seafloor/drag_chain_print.h"
#include "static_module/output/body_forces.h"
#include "static_module/output/moskel_result_file.h"
#include "static_module/output/result_blocks.h"
#include "static_module/output/static_detail_prints.h"
#include "static_module/output/static_results_print.h"

namespace tendra {

void print_static_step(int ISTEP, std::span<std::int32_t> IWA, std::span<std::int32_t> IADR,
                       const StepPrintControl& control, int LUNPRI, int& IERR) {
  IERR = 0;
  ArrayViews v(IWA);
  // A second view, so that asking for an absent optional array stays apart from the v.ok() test on
  // the required ones.
  const ArrayViews opt(IWA);  // arrays that a model may lack
  const auto KEYPAR = v.required_ints(15), MPAR = v.required_ints(16), MNPC = v.required_ints(17);
  const auto MPMNPC = v.required_ints(18);
  const auto IASEDA = v.required_ints(26), IASNC = v.required_ints(31);
  const auto LINFEM = v.required_ints(51);
  const auto RASEDA = v.required_reals(27), RKEY = v.required_reals(60);
  const auto RAELDA = v.required_dbls(30), DISTOT = v.required_dbls(39);
  const auto COODEF = v.required_dbls(40);
  const auto ELRES = v.required_dbls(41);
  if (!v.ok()) {
    report_array_not_in_core(LUNPRI, "NONSTA", v.failed_array());
    IERR = -1;
    return;
  }
  // Takes KEYPAR word numbers counted from 1, so key(69) reads KEYPAR[68].
  const auto key = [&](int w) { return KEYPAR[static_cast<std::size_t>(w - 1)]; };
  const int NIDATS = key(2), NRDATS = key(3), NNODIS = key(7), NREDAT = key(6);
  const int NRES = key(12), NELSTR = key(69);
  // Roller contact tables, present with contact surfaces only.
  const auto MCNTCE = opt.ints(300), LCNTCE = opt.ints(301);
  const auto IPCNTY = opt.ints(303);
  const auto ICNTCT = opt.ints(304);
  const auto CNTRES = opt.reals(306);
  int st = 0;
  // Keeps the first warning: statuses 2 and then 3 leave IERR at 2. False means a negative status,
  // which the caller stores in IERR over any earlier warning.
  const auto note = [&](int status) {
    if (status > 0 && IERR == 0) IERR = status;
    return status >= 0;
  };

  // Temperatures and pressures: their records exist once a load group
  // applies them.
  if ((control.temperature != 0 || control.pressure != 0) && DMSINF(IWA, 368, 3) > 0 &&
      ELRES.size() >= static_cast<std::size_t>(NRES) * static_cast<std::size_t>(NELSTR)) {
    PRITAP(control.temperature, control.pressure, NELSTR, RAELDA, NREDAT, ELRES, NRES, LUNPRI);
  }

  if (control.print_format < 0) {
    PRDICO(ISTEP, NNODIS, MPAR, DISTOT, COODEF, LUNPRI, st);
    PRELFD(ISTEP, NNODIS, NRES, NELSTR, ELRES, LUNPRI, st);
  } else {
    // The seafloor under the lines for a sloping or three-dimensional
    // seafloor.
    const int IBOT3D = key(72), IBTANG = key(38);
    // For IBOT3D = 0 the three spans stay empty and the grid sizes become 0, so FEMPRI is called
    // the same way with or without a seafloor grid.
    const auto HEADER = IBOT3D != 0 ? opt.ints(335) : std::span<std::int32_t>();
    const auto FRAME = IBOT3D != 0 ? opt.reals(336) : std::span<float>();
    const auto GRID = IBOT3D != 0 ? opt.ints(337) : std::span<std::int32_t>();
    const int NGX = HEADER.size() >= 2 ? HEADER[0] : 0, NGY = HEADER.size() >= 2 ? HEADER[1] : 0;
    FEMPRI(ISTEP, NIDATS, NRES, opt.ints(69), MNPC, KEYPAR, opt.ints(68), IASEDA, IASNC, COODEF,
           ELRES, LINFEM, control.print_format, control.key_results, RAELDA, NREDAT, IBOT3D,
           IBTANG, GRID, FRAME, HEADER, NGX, NGY, RKEY, opt.reals(344), LUNPRI, st);
    if (!note(st)) return void(IERR = st);

    const int npipe = key(101);
    if (npipe > 0) {
      PRPIPC(NELSTR, 0, 0, npipe, opt.ints(387), opt.ints(388), opt.dbls(313), LUNPRI);
    }

    const int nchain = key(88), npoint = key(89);
    const auto records = opt.dbls(371);
    if (nchain > 0) {
      int lrec = 0;
      DRCLEN(npoint, lrec);
      // Drag chains are printed only when array 371 holds a full record of lrec values for each of
      // the nchain chains.
      if (lrec > 0 && records.size() >= static_cast<std::size_t>(lrec) * nchain) {
        DCEPRI(0, ISTEP, 1, 1, control.key_results, records, lrec, nchain, npoint, COODEF, LUNPRI,
               st);
      }
    }

    if (IBTANG != 0 && control.key_results != 0) {
      // Both seafloor prints below read this one contact array.
      const auto contact = opt.dbls(370);
      PRBOTS(IBTANG, ISTEP, contact, key(79), opt.ints(347), LINFEM, KEYPAR, IASNC,
             opt.ints(345), RAELDA, NREDAT, LUNPRI, st);
      if (!note(st)) return void(IERR = st);
      PRBSTA(0, 1, 0, control.friction, opt.ints(79), opt.reals(80), contact, KEYPAR, MPMNPC,
             MNPC, LINFEM, COODEF, RAELDA, NREDAT, LUNPRI, st);
      if (!note(st)) return void(IERR = st);
    }

    if (control.key_results != 0 && key(95) == 1) {
      PRSSST(ISTEP, KEYPAR, IASEDA, NIDATS, IASNC, LINFEM, RAELDA, NREDAT, opt.ints(375),
             opt.dbls(378), INSPAR(64), LUNPRI, st);
      if (!note(st)) return void(IERR = st);
    }
  }

  if (key(71) > 0) {
    // The body forces find their arrays through the address table.
    CORADA(IWA, IADR, 399, LUNPRI, st);
    // Any non-zero status stops here, a positive one too, because the body forces depend on the
    // refreshed addresses.
    if (st != 0) return void(IERR = st);
    const auto IWQAVO = opt.ints(331);
    const auto IPSDMS = opt.ints(332);
    // With bodies in the model these two arrays are needed, so their absence is an error and not a
    // print left out.
    if (IWQAVO.empty() || IPSDMS.empty()) {
      unit_write(LUNPRI, " *** NONSTA: the body store is not in core");
      IERR = -1;
      return;
    }
    PRI_NSBODY(IWA, IADR, IWQAVO, IPSDMS, control.nloads, control.fv, control.fs, control.fc,
               control.fb, st);
    if (!note(st)) return void(IERR = st);
  }

  // Reached with either layout; without contact surfaces the contact tables passed are empty.
  PRROLC(ISTEP, KEYPAR, IASEDA, MCNTCE, LCNTCE, IPCNTY, ICNTCT, CNTRES, LUNPRI, st);

  if (control.fem_print < 0) {
    // ENRICO works on its own count, starting from 0, and the constant NRES stays as read from
    // KEYPAR.
    int nres = 0;
    ENRICO(ISTEP, NIDATS, NRDATS, nres, KEYPAR, IWA, MNPC, MPMNPC, IASEDA, RASEDA, IASNC, COODEF,
           ELRES, LINFEM, RKEY, MCNTCE, LCNTCE, IPCNTY, ICNTCT, CNTRES, LUNPRI, st);
    if (!note(st)) return void(IERR = st);
  }
}

}  // namespace tendra
