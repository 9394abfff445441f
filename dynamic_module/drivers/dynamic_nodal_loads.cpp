/*
 * Counts a run's nodal-load records, fills the integer and real record tables from the static
 * components and the E10 input, attaches an optional time-series file and adds the loads at a
 * given time to a step vector. The functions share no object; they hand results on through the
 * numbered arrays of IWA. The counts come first because they size the tables. Preparation clears
 * the whole integer table, closing row included, so the file must be opened after it or its unit
 * number would be lost. The linear step then reads the finished tables.
 */
#include "dynamic_module/drivers/dynamic_nodal_loads.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "dynamic_module/input/dynamic_input_support.h"
#include "fem/nodal_loads.h"

namespace tendra {

namespace {

// Input groups and numbered arrays of the nodal loads.
constexpr int kNodalForceGroup = 25, kStaticLoadGroup = 27;
constexpr int kStaticInts = 11, kStaticGroupStarts = 13, kStaticLoadGroupNumber = 5;
constexpr int kStaticLoadInts = 372, kStaticLoadReals = 373;
constexpr int kLoadInts = 201, kLoadReals = 202, kLoadVector = 203, kStaticLoadVector = 44;
constexpr int kScratch = 156;
// Words 21 to 40 of array 197 hold the name of the E10 file.
constexpr int kLoadFileFirstWord = 21, kLoadFileWords = 20;
// Words of an E10 component in the input arrays.
constexpr int kE10Ints = 6, kE10Reals = 5;

// Word w (from 1) of a span, 0 outside it.
int nodal_word(std::span<const std::int32_t> s, int w) {
  return w >= 1 && static_cast<std::size_t>(w) <= s.size() ? s[static_cast<std::size_t>(w - 1)]
                                                           : 0;
}

// Integer word k (from 0) of input group g; 0 when the group was not given.
int nodal_group_int(const ArrayViews& v, int g, int k) {
  // Array 103 holds starts counted from 1, so a start of 7 with k = 1 reads word 8.
  const int p = nodal_word(v.ints(103), g);
  return p > 0 ? nodal_word(v.ints(101), p + k) : 0;
}

}  // namespace

NodalLoadRecords nodal_load_records(std::span<std::int32_t> IWA) {
  const ArrayViews v(IWA);
  NodalLoadRecords n;
  const int first = nodal_word(v.ints(kStaticGroupStarts), kStaticLoadGroupNumber);
  n.kill_choke = std::max(nodal_word(v.ints(15), 68), 0);
  n.static_condition = first > 0 ? std::max(nodal_word(v.ints(kStaticInts), first), 0) : 0;
  n.ndynamic = std::max(nodal_group_int(v, kNodalForceGroup, 0), 0);
  // The flag counts only together with E10 components, and a value other than 1 means no file.
  n.file = n.ndynamic > 0 && nodal_group_int(v, kNodalForceGroup, 1) == 1 ? 1 : 0;
  return n;
}

void prepare_dynamic_nodal_loads(std::span<std::int32_t> IWA, const NodalLoadRecords& n, int unit,
                                 int& IERR) {
  IERR = 0;
  const ArrayViews v(IWA);
  const std::span<std::int32_t> iload = v.ints(kLoadInts);
  const std::span<float> rload = v.reals(kLoadReals);
  // One row more than the records is needed for the closing row: 3 records take 8 * 4 = 32
  // integers but 5 * 3 = 15 reals.
  const auto ints_needed = static_cast<std::size_t>(kLoadComponentWords) * (n.total() + 1);
  const auto reals_needed = static_cast<std::size_t>(kLoadComponentValues) * n.total();
  if (iload.size() < ints_needed || rload.size() < reals_needed) {
    unit_write(unit, " *** the nodal-load records 201 and 202 are too short");
    IERR = -1;
    return;
  }
  std::fill(iload.begin(), iload.end(), 0);
  std::fill(rload.begin(), rload.end(), 0.0F);
  if (n.nstatic() > 0) {
    const std::span<const std::int32_t> si = v.ints(kStaticLoadInts);
    const std::span<const float> sr = v.reals(kStaticLoadReals);
    const auto ni = static_cast<std::size_t>(kLoadComponentWords) * n.nstatic();
    const auto nr = static_cast<std::size_t>(kLoadComponentValues) * n.nstatic();
    if (si.size() < ni || sr.size() < nr) {
      unit_write(unit, " *** the static nodal-load tables 372 and 373 are not in core");
      IERR = -1;
      return;
    }
    std::copy_n(si.begin(), ni, iload.begin());
    std::copy_n(sr.begin(), nr, rload.begin());
  }
  // The E10 components: 2 words (count, file flag), then 6 integers and 5
  // reals each.
  std::span<const std::int32_t> ispec;
  std::span<const float> rspec;
  if (n.ndynamic > 0) {
    const int p = nodal_word(v.ints(103), kNodalForceGroup);
    const int q = nodal_word(v.ints(104), kNodalForceGroup);
    const std::span<const std::int32_t> iinp = v.ints(101);
    const std::span<const float> rinp = v.reals(102);
    const auto ni = static_cast<std::size_t>(kE10Ints) * n.ndynamic;
    const auto nr = static_cast<std::size_t>(kE10Reals) * n.ndynamic;
    // The start p counts from 1 and two words precede the components, hence index p + 1. With p =
    // 10 and 2 components, 12 integers fill indices 11 to 22, so 23 words must exist. The reals
    // have no leading words and begin at q - 1.
    if (p < 1 || q < 1 || iinp.size() < static_cast<std::size_t>(p + 1) + ni ||
        rinp.size() < static_cast<std::size_t>(q - 1) + nr) {
      unit_write(unit, " *** the dynamic nodal-force input is not in core");
      IERR = -1;
      return;
    }
    ispec = iinp.subspan(static_cast<std::size_t>(p + 1), ni);
    rspec = rinp.subspan(static_cast<std::size_t>(q - 1), nr);
  }
  const std::span<const float> rinp = v.reals(102);
  const int s = nodal_word(v.ints(104), kStaticLoadGroup);
  // Index s is the second real of the group, since its first lies at s - 1. Without the group the
  // factor is 1.
  const double scale =
      s > 0 && static_cast<std::size_t>(s) < rinp.size() ? rinp[static_cast<std::size_t>(s)] : 1.0;
  ININLO(1, n.nstatic(), n.ndynamic, 0, scale, n.file, ispec, rspec, {}, {}, {}, v.ints(17),
         v.ints(18), v.ints(20), v.ints(24), v.ints(26), nodal_word(v.ints(15), 2), v.ints(31),
         v.ints(15), v.ints(51), iload, rload, unit, IERR);
}

void open_nodal_load_file(std::span<std::int32_t> IWA, int N, int note_unit,
                          std::string_view indent, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews v(IWA);
  const std::string name = trim_trailing(
      dynamic_input::unpack_name(v.ints(197), kLoadFileFirstWord, kLoadFileWords));
  const int file = INSPAR(37);
  OPNFIL(name, file, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, IERR);
  if (IERR != 0) {
    unit_write(unit, "*** ERROR OPENING DYNAMIC NODAL FORCE FILE " + name);
    return;
  }
  unit_write(note_unit, std::string(indent) + " OPEN STATUS -OK- for FILE " + name);
  // The row starts at index 8 N, 24 for 3 records. N must be the total used in the preparation,
  // whose size check covers this row. Word 0 of the row is left alone, and a failed open never
  // gets here.
  const std::span<std::int32_t> closing =
      v.ints(kLoadInts).subspan(static_cast<std::size_t>(kLoadComponentWords) * N, 4);
  closing[1] = file;
  closing[2] = 0;
  closing[3] = 0;
}

void add_linear_nodal_loads(std::span<std::int32_t> IWA, int N, double T, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews v(IWA);
  const std::span<double> rtonod = v.dbls(kLoadVector);
  const std::span<const double> syload = v.dbls(kStaticLoadVector);
  std::fill(rtonod.begin(), rtonod.end(), 0.0);
  // A static load of 100 that still acts unchanged ends as -100 + 100 = 0. Entries beyond the
  // shorter array stay 0.
  for (std::size_t i = 0; i < std::min(rtonod.size(), syload.size()); ++i) rtonod[i] = -syload[i];
  const std::span<const std::int32_t> keypar = v.ints(15), mpar = v.ints(16);
  ADDNLO(v.ints(kLoadInts), v.reals(kLoadReals), N, v.ints(24), 1, T, 0, v.dbls(141), keypar,
         mpar, v.ints(17), v.ints(18), v.ints(20), v.ints(21), v.dbls(22), v.ints(23), v.ints(26),
         v.ints(31), nodal_word(keypar, 2), rtonod, unit, IERR);
  // On failure array 203 is already overwritten, but array 156 has not been touched.
  if (IERR != 0) return;
  const std::span<double> scrtch = v.dbls(kScratch);
  const auto neq = static_cast<std::size_t>(std::max(nodal_word(mpar, 11), 0));
  for (std::size_t e = 0; e < std::min({neq, scrtch.size(), rtonod.size()}); ++e) {
    // Adds instead of assigning, so array 156 must already hold the other contributions of this
    // step.
    scrtch[e] += rtonod[e];
  }
}

}  // namespace tendra
