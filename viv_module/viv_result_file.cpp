#include "viv_module/viv_result_file.h"

#include <algorithm>
#include <vector>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"

namespace tendra {

namespace {

// Column `j` (1-based) of `n` values of a column-major array; empty when
// the array does not hold it.
std::span<const double> result_column(std::span<const double> a, std::int64_t n, int j) {
  const std::int64_t start = n * (j - 1);
  if (j < 1 || n < 0 || start + n > static_cast<std::int64_t>(a.size())) return {};
  return a.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
}

}  // namespace

void WRIFNV(std::span<std::int32_t> IWA, std::span<std::int32_t> fcb,
            std::span<std::int32_t> MPFVIV, std::span<const std::string> ids,
            std::span<const float> values, std::span<const std::int32_t, 20> VIVCTL,
            const VivFrequencyResults& results, std::span<const std::int32_t> IDX, int lpri,
            int& IERR) {
  IERR = 0;
  const int unit = INSPAR(66);
  fcb[0] = 0;
  fcb[1] = 200000;
  fcb[4] = 10;
  fcb[9] = unit;
  const int NRESP = VIVCTL[16];
  const int NN = VIVCTL[0];
  const int NEL = VIVCTL[1];
  const int NEQ = INGET1(IWA, 16, 11);
  const int NSKY = INGET1(IWA, 16, 12);
  const int rw = INSPAR(6), dw = INSPAR(7);
  const auto failed = [&](int label) {
    if (IERR >= 0) return false;
    ERRRTN("WRIFNV", label, lpri, IERR);
    return true;
  };
  std::vector<std::string> names(ids.begin(), ids.end());
  names.resize(10, std::string(6, ' '));
  PUTKAR(unit, fcb, names, MPFVIV, 2, IERR);
  if (failed(100)) return;
  const ArrayViews a(IWA);
  int key = 0;
  const auto count = [&] {
    ++fcb[0];
  };
  for (const int n : {100, 52, 15, 16, 51, 31, 17, 18, 26}) {
    PUTIAR(fcb, MPFVIV, a.ints(n), ++key, DMSINF(IWA, n, 1), lpri, IERR);
    if (failed(200)) return;
    count();
  }
  PUTRAR(fcb, MPFVIV, a.reals(27), ++key, DMSINF(IWA, 27, 1), rw, lpri, IERR);
  if (failed(200)) return;
  count();
  PUTIAR(fcb, MPFVIV, VIVCTL, ++key, 20, lpri, IERR);
  if (failed(300)) return;
  count();
  const int nfreq = static_cast<int>(results.frequencies.size());
  std::vector<float> frequencies(static_cast<std::size_t>(std::max(nfreq, NRESP)), 0.0F);
  for (int i = 1; i <= NRESP && i <= static_cast<int>(IDX.size()); ++i) {
    const int j = IDX[static_cast<std::size_t>(i - 1)];
    if (j >= 1 && j <= nfreq) {
      frequencies[static_cast<std::size_t>(i - 1)] =
          static_cast<float>(results.frequencies[static_cast<std::size_t>(j - 1)]);
    }
  }
  PUTRAR(fcb, MPFVIV, frequencies, ++key, NRESP, rw, lpri, IERR);
  if (failed(400)) return;
  count();
  PUTRAR(fcb, MPFVIV, values, ++key, NRESP, rw, lpri, IERR);
  if (failed(400)) return;
  count();
  const struct {
    std::span<const double> data;
    std::int64_t length;
  } blocks[] = {{results.mode_shapes, NN},
                {results.loads, 2LL * NEQ},
                {results.responses, 2LL * NEQ},
                {results.damping, NSKY},
                {results.added_mass, NEL}};
  int label = 500;
  for (const auto& b : blocks) {
    for (int i = 1; i <= NRESP; ++i) {
      const int j = i <= static_cast<int>(IDX.size()) ? IDX[static_cast<std::size_t>(i - 1)] : 0;
      const std::span<const double> column = result_column(b.data, b.length, j);
      if (column.size() != static_cast<std::size_t>(std::max<std::int64_t>(b.length, 0))) {
        // A frequency outside the iteration's columns: nothing to write.
        IERR = -1;
        failed(label + 50);
        return;
      }
      PUTDAR(fcb, MPFVIV, column, ++key, static_cast<int>(b.length), dw, lpri, IERR);
      if (failed(label)) return;
      count();
    }
    label += 100;
  }
  PUTKAR(unit, fcb, names, MPFVIV, 3, IERR);
  failed(1000);
}

}  // namespace tendra
