/*
 * Places the areas of the sparse solver one behind the other in MSTRUC and drives its phases.
 * During set-up a phase leaves lengths in MSPAR that fix where the next area starts, so the order
 * of the calls matters; phases get the unused tail of MSTRUC as work, and later areas overwrite
 * it. Some areas start with a provisional length and are cut to the real one after the phase that
 * fills them. The solve step finds the areas again through the stored pointers, and the RWORK
 * length is read from the same MSPAR.
 */
#include "linalg/sparse_dispatch.h"

#include <algorithm>
#include <array>
#include <limits>

#include "linalg/sparse_control.h"
#include "linalg/sparse_numeric.h"
#include "linalg/sparse_setup.h"
#include "linalg/sparse_symbolic.h"

namespace tendra {

namespace {

constexpr int kMsparWord = 11;
constexpr int kMapsWord = 61;

}  // namespace

int prepare_sparse_structure(
    std::span<std::int32_t> MSTRUC, int& LSTRUC, std::span<const std::int32_t> MNODEX,
    std::span<const std::int32_t> MADOF, std::span<const std::int32_t> MPMNPC,
    std::span<const std::int32_t> MELNOD, std::span<const std::int32_t> MSC,
    std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MCEQDF,
    std::span<std::int32_t> MPAR, std::span<std::int32_t> MEQN, int LPU) {
  // The smaller of the two lengths bounds every later check, so a too large LSTRUC cannot lead
  // past the end of MSTRUC.
  const std::int64_t lstruc =
      std::min<std::int64_t>(LSTRUC, static_cast<std::int64_t>(MSTRUC.size()));
  const std::int64_t ndof = MPAR[2];
  // The first test covers the pointer words and MSPAR, which lie below word 61. With 100 dofs the
  // second one asks for LSTRUC of at least 361.
  if (lstruc < kMapsWord || 3 * ndof > lstruc - kMapsWord) return kSparseSpaceShort;
  // Words first..last (one-based, inclusive of first, exclusive of end).
  auto words = [&](std::int64_t first, std::int64_t end) {
    // No bounds are tested here, so each span must be covered by a space check made before it is
    // cut.
    return MSTRUC.subspan(static_cast<std::size_t>(first - 1),
                          static_cast<std::size_t>(end - first));
  };
  auto rest = [&](std::int64_t first) { return words(first, lstruc + 1); };
  auto set_word = [&](int word, std::int64_t value) {
    MSTRUC[word - 1] = static_cast<std::int32_t>(value);
  };
  set_word(1, kMsparWord);
  set_word(2, kMapsWord);
  const auto mspar = words(kMsparWord, kMsparWord + kMsparLength);
  // Reads MSPAR anew at each call, so the same word can give a different length after a phase has
  // updated it.
  auto w = [&](int word) { return static_cast<std::int64_t>(mspar[word - 1]); };
  int ierr = 0;

  SPSPRP(MADOF, MNODEX, MPMNPC, MELNOD, MPMCEQ, MCEQDF, MSC, LPU, MPAR, mspar, MEQN,
         rest(kMapsWord), ierr);
  if (ierr != 0) return kSparseStepFailed;
  const std::int64_t w3 = kMapsWord + 2 * w(mspar::kEquations);
  std::int64_t w4 = w3 + w(mspar::kMsicaRequest);
  set_word(3, w3);
  set_word(4, w4);

  if (3 * ndof > lstruc - w4) return kSparseSpaceShort;
  SPRSAS(MPAR, MPMNPC, MELNOD, MADOF, MSC, MPMCEQ, MCEQDF, MEQN, mspar, words(w3, w4), rest(w4),
         LPU, ierr);
  if (ierr != 0) return kSparseStepFailed;
  // SPRSAS ran with the requested room; MSICA now shrinks to its real length and MTREES starts
  // right behind it, over the former work space.
  w4 = w3 + w(mspar::kMsicaLength);
  set_word(4, w4);
  const auto msica = words(w3, w4);

  if (std::max(w(mspar::kOrderWork), w(mspar::kTreeWork)) > lstruc - w4) return kSparseSpaceShort;
  SPRRNM(mspar, msica, rest(w4), LPU, ierr);
  if (ierr != 0) return kSparseStepFailed;
  // Provisional end of MTREES. SPRTRS sets the final length, after which both w5 and w6 are
  // computed again.
  std::int64_t w5 = w4 + w(mspar::kTreeRoom);
  set_word(5, w5);

  if (w(mspar::kTreeWork) > lstruc - w5) return kSparseSpaceShort;
  std::array<double, 4> statistics{};
  SPRTRS(mspar, msica, words(w4, w5), MEQN, static_cast<int>(ndof), rest(w5), statistics, LPU,
         ierr);
  if (ierr != 0) return kSparseStepFailed;
  w5 = w4 + w(mspar::kMtreesLength);
  std::int64_t w6 = w5 + w(mspar::kMsifaLength);
  set_word(5, w5);
  set_word(6, w6);

  const std::int64_t neq = w(mspar::kEquations);
  if (2 * neq + 3 * w(mspar::kSprNodes) + 1 > lstruc - w6) return kSparseSpaceShort;
  const auto mtrees = words(w4, w5);
  SPRSMB(mspar, msica, mtrees, words(w5, w6), MEQN, rest(w6), LPU, ierr);
  if (ierr != 0) return kSparseStepFailed;
  w6 = w5 + w(mspar::kMsifaLength);
  set_word(6, w6);
  const auto msifa = words(w5, w6);

  spr_equation_maps(msica, mtrees, MEQN, MPAR, mspar, words(kMapsWord, w3));

  // One integer work area serves the assembly and the numeric phases, so it takes the largest need
  // of the three.
  const std::int64_t l =
      std::max({w(mspar::kMaxFront) + 1, w(mspar::kAssemblyWork), w(mspar::kMaxColumns)});
  const std::int64_t w7 = w6 + l;
  set_word(7, w7);
  // Word 8 stays zero until the space checks pass, which makes sparse_areas return an empty
  // diagonal area after a shortage.
  set_word(8, 0);
  set_word(9, 0);
  set_word(10, 0);
  const std::int64_t sm_length = neq + w(mspar::kFactorReals);
  if (l > lstruc - w6 || w7 + neq - 1 > lstruc ||
      sm_length > std::numeric_limits<std::int32_t>::max()) {
    return kSparseSpaceShort;
  }
  MPAR[10] = static_cast<std::int32_t>(neq);
  MPAR[11] = static_cast<std::int32_t>(sm_length);
  set_word(8, w7 + neq);

  SPRDG1(mspar, mtrees, msifa, words(w7, w7 + neq), LPU, ierr);
  if (ierr != 0) return kSparseStepFailed;
  // LSTRUC changes here alone; every earlier return leaves the caller's value.
  LSTRUC = static_cast<int>(w7 + neq);
  return kSparseSetupDone;
}

int solve_sparse_system(int IFLAG, std::span<std::int32_t> MSTRUC, std::span<double> SM,
                        std::span<double> B, std::span<double> RWORK, std::span<double> TOL,
                        int NEQ, int NRHS, int& NNEG, double& RATIO, double& DETLOG, int LPU,
                        int& FAILED_COLUMN) {
  const SparseAreas a = sparse_areas(MSTRUC);
  int status = 0;
  if (a.mspar.empty() || static_cast<int>(SM.size()) < NEQ) {
    status = -2;
    SPRERR(36, "MSOLVE", 0, 0, 0, LPU, status);
    return status;
  }
  // IFLAG 3 runs all three steps. IFLAG 4 skips this one and substitutes with the factors already
  // in SM, leaving NNEG as the caller had it.
  if (IFLAG <= 3) {
    SPRFC1(a.mspar, a.mtrees, a.msifa, SM, TOL, a.iwork, RWORK, LPU, status);
    if (status != 0) {
      FAILED_COLUMN = a.mspar[mspar::kFailedColumn - 1];
      return status;
    }
    NNEG = a.mspar[mspar::kNegativePivots - 1];
  }
  if (IFLAG >= 2 && IFLAG <= 5) {
    SPRFS1(a.mspar, a.mtrees, a.msifa, SM, B, NEQ, NRHS, a.iwork, RWORK, LPU, status);
    if (status != 0) return status;
  }
  if (IFLAG == 3 || IFLAG == 4 || IFLAG == 6) {
    SPRBS1(a.mspar, a.mtrees, a.msifa, SM, B, NEQ, NRHS, a.iwork, RWORK, LPU, status);
    if (status != 0) return status;
  }
  // Runs for each IFLAG, since the first NEQ words of SM hold the pivots. B is already solved by
  // then, even when this step returns an error.
  SPRDET(RATIO, DETLOG, SM.first(static_cast<std::size_t>(NEQ)), NEQ, LPU, status);
  return status;
}

int sparse_real_work(std::span<const std::int32_t> MSTRUC) {
  // Sixty words cover the pointers and MSPAR. Any other first word means that this is not a sparse
  // layout, and the answer is 0.
  if (MSTRUC.size() < 60 || MSTRUC[0] != kMsparWord) return 0;
  const auto mspar = MSTRUC.subspan(kMsparWord - 1, kMsparLength);
  // After SPRFC1 has failed for lack of stack, the first word holds the raised request, so asking
  // again gives the larger length.
  return std::max(mspar[mspar::kStackReals - 1], mspar[mspar::kMaxFront - 1]);
}

}  // namespace tendra
