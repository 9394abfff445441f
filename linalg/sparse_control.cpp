/*
 * Cuts the integer array of the sparse solver into its areas and prints the messages its phases
 * share. sparse_areas turns the pointer words at the head of MSTRUC into spans over the same
 * storage, so what one phase writes there the next one reads. MSPAR(1) carries the failure state
 * between phases: spr_phase_start tests and sets it before a phase does any work and reports a
 * refusal through SPRERR. SPRERR writes the headline and leaves the message text to one of two
 * helpers chosen by the code.
 */
#include "linalg/sparse_control.h"

#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "linalg/report_lines.h"

namespace tendra {

namespace {

// Sub-span of words [first, last) (one-based), empty when out of range.
std::span<std::int32_t> words(std::span<std::int32_t> all, std::int64_t first, std::int64_t last) {
  // The test uses last - 1 because last is exclusive: with 100 words, first 11 and last 61 give
  // offset 10 and 50 words, and last may be as large as 101. A pointer word that is still zero
  // fails the test as first or as last, so an area not yet placed comes back empty.
  const auto size = static_cast<std::int64_t>(all.size());
  if (first < 1 || last < first || last - 1 > size) return {};
  return all.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first));
}

void numbering_body(int kode, int i1, int i2, int i3, int lpu) {
  const std::string_view lead = "     ";
  // The arguments that hold the dof and the node depend on the code: I2 and I3 for code 1, but I1
  // and I2 for codes 2, 4 and 6.
  auto dof_of_node = [&](int dof, int node) {
    unit_write(lpu, Line().A(lead).A("DOF number").I(dof, 4).A(" of node").I(node, 8).str());
  };
  switch (kode) {
    case 1:
      unit_write(lpu, Line().A(lead).A("Illegal status code encountered for").str());
      dof_of_node(i2, i3);
      break;
    case 2:
      dof_of_node(i1, i2);
      unit_write(lpu,
                 Line().A(lead).A("is coupled to too many (=").I(i3, 4).A(") master DOFs").str());
      break;
    case 3:
      unit_write(lpu, Line().A(lead).A("Illegal DOF (number").I(i1, 8).A(") is constrained").str());
      break;
    case 4:
      dof_of_node(i1, i2);
      unit_write(lpu, Line().A(lead).A("is constrained but not specified (in MSC)").str());
      break;
    case 5:
      unit_write(lpu, Line().A(lead).A("Control matrix MPMCEQ is in error (corrupt?)").str());
      break;
    case 6:
      dof_of_node(i1, i2);
      unit_write(lpu, Line().A(lead).A("is coupled to a specified DOF").str());
      break;
    case 7:
      unit_write(
          lpu, Line().A(lead).A("Illegal or inconsistent number of DOFs (=").I(i1, 8).A(")").str());
      break;
    default:
      break;
  }
}

void spr_body(int kode, int i2, int i3, int lpu) {
  const std::string_view lead = "    ";
  auto text = [&](std::string_view t) { unit_write(lpu, Line().A(lead).A(t).str()); };
  switch (kode) {
    case 21:
      text(" INCONSISTENCY IN CONTROL DATA, CHECK MPAR AND MSPAR");
      break;
    case 22:
      text(" INCONSISTENCY IN CONTROL DATA, CHECK VEKTA CONTROL STRUCTURES");
      break;
    case 23:
      text(" INCONSISTENCY IN CONTROL DATA, CHECK SPR CONTROL STRUCTURES");
      break;
    case 30:
      text(" ERROR FROM PRECEEDING  V E K T A / SPR  ROUTINE IS NOT CLEARED");
      break;
    case 31:
      text(" MSICA, AND/OR IWORK: NOT GREAT ENOUGH");
      break;
    case 32:
      text(" MSICA: NOT GREAT ENOUGH, PROBABLY CAUSED BY CORRUPTED VEKTA CONTROL STRUCTURES");
      break;
    case 33:
      text(" MTREES, AND/OR IWORK: NOT GREAT ENOUGH");
      break;
    case 34:
      text(" IWORK: NOT GREAT ENOUGH");
      break;
    case 35:
      text(" MSICA/MTREES/MSIFA, AND/OR IWORK: NOT GREAT ENOUGH");
      break;
    case 36:
      text(" MTREES/MSIFA/SM, AND/OR IWORK/RWORK: NOT GREAT ENOUGH");
      break;
    case 37:
      text(" MTREES/MSIFA/SM/B, AND/OR IWORK/RWORK: NOT GREAT ENOUGH");
      break;
    case 40:
      // The subcodes are the failure values SPRFC1 sets. An unlisted one prints no cause, but the
      // equation line below still appears.
      if (i3 == -10 || i3 == -40) {
        text(" INSUFFICIENT REAL WORKSPACE, CHECK SPR CONTROL STRUCTURES");
      } else if (i3 == -20) {
        text(" INSUFFICIENT SPACE FOR FACTORS, CHECK SPR CONTROL STRUCTURES");
      } else if (i3 == -30) {
        text(
            " ABSOLUTE PIVOT VALUE REDUCED TO SIZE LESS THAN OR EQUAL TO THE THRESHOLD VALUE "
            "GIVEN BY TOL(1)");
      }
      unit_write(lpu, Line().A(lead).A(" OCCURED IN EQUATION:").I(i2, 12).str());
      break;
    case 57:
      unit_write(lpu,
                 Line().A(lead).A(" INCORRECT VALUE OF ARGUMENT NSV (=").I(i3, 6).A(")").str());
      unit_write(lpu, Line().A(lead).A(" FOR ELEMENT ").I(i2, 12).str());
      break;
    default:
      break;
  }
}

}  // namespace

SparseAreas sparse_areas(std::span<std::int32_t> MSTRUC) {
  SparseAreas a;
  if (MSTRUC.size() < 10) return a;
  // Widened to 64 bits so that adding kMsparLength to a very large pointer cannot overflow. Apart
  // from MSPAR, each area ends where the next one starts, so moving one pointer word resizes the
  // areas on both sides of it.
  const std::int64_t w[8] = {MSTRUC[0], MSTRUC[1], MSTRUC[2], MSTRUC[3],
                             MSTRUC[4], MSTRUC[5], MSTRUC[6], MSTRUC[7]};
  a.mspar = words(MSTRUC, w[0], w[0] + kMsparLength);
  a.maps = words(MSTRUC, w[1], w[2]);
  a.msica = words(MSTRUC, w[2], w[3]);
  a.mtrees = words(MSTRUC, w[3], w[4]);
  a.msifa = words(MSTRUC, w[4], w[5]);
  a.iwork = words(MSTRUC, w[5], w[6]);
  a.diagonal = words(MSTRUC, w[6], w[7]);
  return a;
}

void SPRERR(int KODE, std::string_view NAME, int I1, int I2, int I3, int LPU, int IERR) {
  if (LPU <= 0 || IERR == 0) return;
  unit_write_empty(LPU, 3);
  // The numbering messages end here, so the status flag is printed for the SPR messages alone.
  if (KODE <= 20) {
    unit_write(LPU, Line().A(" *** ERROR return from VEKTA library routine ").A(NAME).str());
    numbering_body(KODE, I1, I2, I3, LPU);
    return;
  }
  unit_write(LPU,
             Line().A(" *** ERROR RETURN FROM  V E K T A / SPR  LIBRARY ROUTINE : ").A(NAME).str());
  unit_write(LPU, Line().X(4).A(" WITH ERROR FLAG : ").I(IERR, 4).str());
  unit_write(LPU, "");
  spr_body(KODE, I2, I3, LPU);
}

bool spr_phase_start(std::span<std::int32_t> MSPAR, int PHASE, std::string_view NAME, int LPU,
                     int& IERR) {
  // Storing -PHASE keeps the word negative, so one failure also blocks the phases that follow,
  // while the number shows which phase was refused last. PHASE must be positive for this, since 0
  // has no sign to carry the failure.
  if (MSPAR[0] < 0) {
    MSPAR[0] = -PHASE;
    IERR = -1;
    SPRERR(30, NAME, 0, 0, 0, LPU, IERR);
    return false;
  }
  MSPAR[0] = PHASE;
  IERR = 0;
  return true;
}

void spr_note_heading(int LPU, std::string_view heading) {
  if (LPU <= 0) return;
  unit_write(LPU, "");
  unit_write(LPU, heading);
}

void spr_note_length(int LPU, std::string_view text, std::int64_t given, std::int64_t needed) {
  if (LPU <= 0) return;
  unit_write(LPU, "");
  unit_write(LPU, Line().A(text).I(given, 8).I(needed, 8).str());
}

}  // namespace tendra
