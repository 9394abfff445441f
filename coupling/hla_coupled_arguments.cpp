// The coupled set-up's arguments of a dynamic run, taken from the module
// positions that INI_COUPLED_QAVO returned.
#include <algorithm>
#include <cstddef>

#include "coupling/hla_coupled_setup.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

// Slices of the module's work array at module positions, each as long as
// the nested database holds its array.
class NestedSlices {
 public:
  NestedSlices(std::span<std::int32_t> iwa, std::span<std::int32_t> nested)
      : iwa_(iwa), nested_(nested) {}

  // Words of nested array n (0 when the database does not hold it).
  std::size_t words(int n) const {
    const int elements = DMSINF(nested_, n, 1), per_element = DMSINF(nested_, n, 2);
    if (elements <= 0 || per_element <= 0) return 0;
    return static_cast<std::size_t>(elements) * static_cast<std::size_t>(per_element);
  }
  // Integer or single-precision slice at 4-byte position P.
  std::span<std::int32_t> ints(int P, int n) const { return at_word(P, words(n)); }
  std::span<float> reals(int P, int n) const {
    const std::span<std::int32_t> w = ints(P, n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // Double-precision slice at double position P, and the same storage in
  // its single-precision view.
  std::span<double> dbls(int P, int n) const {
    const std::span<std::int32_t> w = at_word(2LL * P - 1, words(n) / 2 * 2);
    return {reinterpret_cast<double*>(w.data()), w.size() / 2};
  }
  std::span<float> dbl_reals(int P, int n) const {
    const std::span<std::int32_t> w = at_word(2LL * P - 1, words(n));
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // LENGTH words from 4-byte position P, cut at the end of the work array.
  std::span<std::int32_t> at_word(long long P, std::size_t length) const {
    if (P < 1 || static_cast<std::size_t>(P) > iwa_.size() || length == 0) return {};
    const auto first = static_cast<std::size_t>(P - 1);
    return iwa_.subspan(first, std::min(length, iwa_.size() - first));
  }

 private:
  std::span<std::int32_t> iwa_;
  std::span<std::int32_t> nested_;
};

}  // namespace

CoupledSetupArguments coupled_setup_arguments(std::span<std::int32_t> IWA,
                                              const CoupledModelPositions& POS, int NSBODY,
                                              float TSTART, float TIME, int LUNIT) {
  CoupledSetupArguments a;
  a.LUNIT = LUNIT;
  int p = 0, st = 0;
  DMSADR(IWA, 331, p, 0, st);
  if (st != 0 || p < 1 || static_cast<std::size_t>(p) > IWA.size()) return a;
  const ArrayViews module(IWA);
  const std::span<std::int32_t> nested = module.ints(331);
  const NestedSlices s(IWA, nested);
  const auto& I = POS.I;

  a.IDB = nested;
  a.RDB = module.reals(331);
  // The double view of the database starts at double position p / 2 + 1.
  const std::span<std::int32_t> dwords = s.at_word(2LL * (p / 2 + 1) - 1, nested.size() / 2 * 2);
  a.DDB = {reinterpret_cast<double*>(dwords.data()), dwords.size() / 2};
  a.IA332 = module.ints(332);
  a.ICTRL = s.ints(I[15], 11);
  a.RCTRL = s.reals(I[52], 12);
  a.ITEXT = s.ints(I[16], 13);
  a.IWAVE = s.ints(I[51], 650);
  a.IWEXP = s.ints(I[43], 657);
  a.RWAVE = s.reals(I[44], 658);
  a.NIKBDY = I[9];
  a.NIRBDY = I[10];
  a.IKBDY = s.ints(I[17], 20);
  a.IRBDY = s.ints(I[18], 21);
  a.NB = NSBODY;
  a.BSTATE = s.reals(I[19], 22);
  a.IEXF = s.ints(I[20], 47);
  a.REXF = s.reals(I[21], 48);
  a.IDPS = s.ints(I[22], 43);
  a.RDPS = s.reals(I[23], 44);
  a.ICPL = s.ints(I[24], 53);
  a.RCPL = s.reals(I[25], 54);
  a.NDHF = I[14];
  a.IDHF = s.ints(I[26], 99);
  a.IDHSEG = s.ints(I[27], 51);
  a.RDHSEG = s.reals(I[28], 52);
  a.RPOINT = s.reals(I[29], 77);
  a.ISPF = s.ints(I[30], 45);
  a.RSPF = s.reals(I[31], 46);
  a.ITHR = s.ints(I[32], 49);
  a.RTHR = s.reals(I[33], 50);
  a.IPOS = s.ints(I[34], 41);
  a.RPOS = s.reals(I[35], 42);
  a.BTRANS = s.reals(I[36], 664);
  a.TSTART = TSTART;
  a.TIME = TIME;
  a.LSSYS = s.ints(I[37], 73);
  a.LSLINES = s.ints(I[38], 74);
  a.LSPROP = s.reals(I[39], 75);
  a.LSLINEREC = s.ints(I[40], 95);
  a.LSELMREC = s.ints(I[41], 96);
  a.LSCOORD = s.dbls(I[42], 98);
  a.IDIFF = s.ints(I[45], 155);
  a.RDIFF = s.reals(I[46], 156);
  a.NWCTL = I[53];
  a.ICTL = s.ints(I[54], 157);
  a.RCTL = s.reals(I[55], 158);
  a.NW204 = I[11];
  a.NW205 = I[12];
  a.RCAT = s.reals(I[47], 154);
  a.NLSYS = I[13];
  a.IQAVO49 = I[49];
  // A long-crested sea (kind 1) has no Fourier components: its position is
  // the database's start.
  const int kind = a.IWAVE.size() >= 2 ? a.IWAVE[1] : 0;
  if (kind != 1) a.FOURCOMP = s.dbl_reals(I[48], 785);
  a.RQAVO50 = POS.R50;
  a.IWIN = s.ints(I[56], 90);
  a.RWIN = s.reals(I[57], 91);
  const int waves = kind == 3 ? 765 : 763;
  a.LCAMP1 = s.dbl_reals(I[58], waves);
  a.LCAMP2 = s.dbl_reals(I[59], waves + 1);
  a.LCSCALE = POS.R67;
  a.R760 = s.reals(I[60], 760);
  a.R767 = s.reals(I[61], 767);
  a.N1 = I[62];
  a.N2 = I[63];
  a.R715 = s.reals(I[64], 715);
  a.I37 = s.ints(I[65], 37);
  return a;
}

}  // namespace tendra
