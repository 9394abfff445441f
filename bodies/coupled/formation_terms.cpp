#include "bodies/coupled/formation_terms.h"

#include "bodies/coupled/fe_coupling.h"
#include "database/work_array.h"
#include "fem/system_formation.h"

namespace tendra {

namespace {

// DYFORM's arrays and the coupled-run record onto TNDQAV: force vector B
// goes to system vector 2, A to system vector 3, C to the coupled-body
// force vector; the nodal displacement blocks are the node matrices.
int body_formation_terms(const FormationModel& m, int unit) {
  const CoupledRunArrays& c = m.coupled;
  int ierr = 0;
  TNDQAV(m.IFOCTL, m.ICTRL, m.MPAR, m.MNPC, m.MPMNPC, m.MADOF, m.TCEQ, m.MEQN, m.MPMCEQ, m.MCEQ,
         m.MSTRUC, m.DISP, m.XCUR, m.SM, c.BODYLOAD, m.V2, m.B, m.V3, m.TSKEW, m.IASKEW, m.MASS,
         m.MSLOT, m.CONST, m.VEL, m.ACC, c.IQAVBO, c.IWORK, real_view(c.IWORK),
         dble_view(c.IWORK), c.IPDMS, c.TINBOD, m.BODYF, c.SISIK, unit, ierr);
  return ierr;
}

}  // namespace

void register_body_formation_terms() { register_coupled_body_terms(body_formation_terms); }

}  // namespace tendra
