/*
 * Routes the calls of the body equation system and the finite-element coupling to the force-model
 * routines through one table of function pointers. Each wrapper reads its pointer at the time of
 * the call, so a fake put in through force_model_entries() takes effect from the next call on. A
 * set pointer receives the arguments unchanged and reports through the caller's IERR; an unset one
 * ends in a message on LPRINT and IERR -1. The table is shared by the whole program, so its
 * entries must not be changed while another thread calls through them.
 */
#include "bodies/coupled/force_model_entries.h"

#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/forces/body_step_entries.h"

namespace tendra {

namespace {

// The one table lives here as a function-local static, filled on first use; this avoids depending
// on the initialization order of other source files. Returning a reference matters: a copy would
// lose what a test writes into it.
ForceModelEntries& entries_record() {
  static ForceModelEntries entries = built_force_model_entries();
  return entries;
}

// Neither throws nor stops the run, so the caller learns of the failure from IERR alone and must
// test it before using any output array.
void entry_not_available(std::string_view name, int LPRINT, int& IERR) {
  unit_write(LPRINT, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
}

// Common path of the wrappers whose entries have the BodyStepEntry signature. Although step is
// const, its key, table and work spans point to writable data, so an entry can still hand results
// back through them.
void run_body_step(BodyStepEntry f, std::string_view name, std::span<std::int32_t> IWORK,
                   f1view<float> RWORK, f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                   const BodyStepValues& step, int LPRINT, int& IERR) {
  // IERR is not cleared here before the call; on this path its value afterwards is whatever the
  // entry leaves in it.
  if (f) return f(IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
  entry_not_available(name, LPRINT, IERR);
}

}  // namespace

ForceModelEntries& force_model_entries() { return entries_record(); }

// Assigns into the existing table instead of replacing it, so references obtained earlier from
// force_model_entries() stay valid and see the built routines again. Every fake is dropped at
// once.
void force_model_entries_reset() { entries_record() = built_force_model_entries(); }

// When the entry is unset, M keeps its former contents.
void call_masdhf(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, int LPRINT, int& IERR) {
  if (const auto f = entries_record().masdhf) return f(M, RDHF, KDHF, NDHF, LPRINT, IERR);
  entry_not_available("MASDHF", LPRINT, IERR);
}

// X1 and X2 have the same type, as do several other neighbouring spans, so a swapped pair would
// compile; the order here must match the maddhf member exactly.
void call_maddhf(std::span<float> A, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> TDHF, std::span<const float> R,
            const ComponentStore& STORE, int ROW, std::span<const std::int32_t> IDX,
            std::span<const float> TABLES, int IBODY, int MODE, int IKIN,
            std::span<const float> X1, std::span<const float> X2, int LPRINT, int& IERR) {
  if (const auto f = entries_record().maddhf)
    return f(A, RDHF, KDHF, NDHF, TDHF, R, STORE, ROW, IDX, TABLES, IBODY, MODE, IKIN, X1, X2,
             LPRINT, IERR);
  entry_not_available("MADDHF", LPRINT, IERR);
}

// C has a fixed extent of 4, one value for each of T1 to T4, so a span of another fixed size is
// rejected at compile time.
void call_calvmd(int N, std::span<const float> X, std::span<const float> T1, std::span<const float> T2,
            std::span<const float> T3, std::span<const float> T4, float P, int LPRINT,
            std::span<float, 4> C, int& IERR) {
  if (const auto f = entries_record().calvmd) return f(N, X, T1, T2, T3, T4, P, LPRINT, C, IERR);
  entry_not_available("CALVMD", LPRINT, IERR);
}

// The report names the entry QAVCND, without the call_ prefix of this wrapper.
void call_qavcnd(int KANAL, int ND, int NBDY, std::span<const std::int32_t> MNPC,
                 std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                 std::span<const double> XNOD, std::span<const double> XCOR,
                 std::span<const double> VEL, std::span<const double> ACC,
                 std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
                 std::span<float> STATE, std::span<float> ACCSTA, std::span<double> ACCLOC,
                 int LPRINT, int& IERR) {
  if (const auto f = entries_record().qavcnd)
    return f(KANAL, ND, NBDY, MNPC, MPMNPC, MADOF, XNOD, XCOR, VEL, ACC, IQAVBO, TINBOD, STATE,
             ACCSTA, ACCLOC, LPRINT, IERR);
  entry_not_available("QAVCND", LPRINT, IERR);
}

// Takes a body and a storage step instead of a BodyStepValues record, so it cannot go through
// run_body_step and tests its pointer itself.
void QAVMOT(int IBODY, int ISTEP, std::span<std::int32_t> IWORK, f1view<float> RWORK,
            f1view<double> DWORK, std::span<const std::int32_t> IPDMS, int LPRINT, int& IERR) {
  if (const auto f = entries_record().qavmot)
    return f(IBODY, ISTEP, IWORK, RWORK, DWORK, IPDMS, LPRINT, IERR);
  entry_not_available("QAVMOT", LPRINT, IERR);
}

// From here to SYMATR the wrappers differ only in the member and the name they pass. All these
// members share one pointer type, so the compiler accepts a mismatched pair; change the two
// together.
void BUFTSF(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().buftsf, "BUFTSF", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void TSFBUF(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().tsfbuf, "TSFBUF", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void UPD_STATE(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().upd_state, "UPD_STATE", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void BODVEL(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().bodvel, "BODVEL", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void PREMO1(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().premo1, "PREMO1", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void UPD_PRESC_POS(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().upd_presc_pos, "UPD_PRESC_POS", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void RUNWI(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().runwi, "RUNWI", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void GELIFO(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().gelifo, "GELIFO", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

void SYMATR(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR) {
  run_body_step(entries_record().symatr, "SYMATR", IWORK, RWORK, DWORK, IPDMS, step, LPRINT, IERR);
}

// K6 is written only by the entry; after an unset entry it still holds the values of an earlier
// body or call, which must not be assembled.
void BODY_STIFFNESS(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
                    std::span<const std::int32_t> IPDMS, std::span<float> POS,
                    std::span<float> A150, std::span<float> T, int NCB, int IBODY, int NE,
                    std::span<double> K6, int NCOMP, int LPRINT, int& IERR) {
  if (const auto f = entries_record().body_stiffness)
    return f(IWORK, RWORK, DWORK, IPDMS, POS, A150, T, NCB, IBODY, NE, K6, NCOMP, LPRINT, IERR);
  entry_not_available("BODY_STIFFNESS", LPRINT, IERR);
}

}  // namespace tendra
