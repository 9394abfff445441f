/*
 * Turns line-model input into the flat lists that the load set-up routines read. Kill-and-choke
 * records are checked and repacked as fixed-width entries, which the nodal load set-up hands to
 * ININLO. Temperature and pressure take a second path: init_temperature_pressure has
 * load_group_specifications flatten a load type's entry into integer and real lists, then passes
 * these to INITAP, first for temperature and then for pressure. Nothing is kept between calls;
 * results go out through the caller's vectors, the record arrays and KEYPAR.
 */
#include "static_module/analysis/static_line_loads.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/flow_variation.h"
#include "fem/nodal_loads.h"
#include "static_module/analysis/load_group_records.h"

namespace tendra {

namespace {

// k is a one-based word number. A word outside the block reads as 0, so a short block yields zeros
// instead of a read past its end.
int control_word(std::span<const std::int32_t> c, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= c.size() ? c[static_cast<std::size_t>(k - 1)]
                                                            : 0;
}

float real_word(std::span<const float> r, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= r.size() ? r[static_cast<std::size_t>(k - 1)]
                                                            : 0.0f;
}

// Word of the first real of group g's record (its required accuracy); the
// reals of the entries follow, as many per entry as it has integers.
int real_record(std::span<const std::int32_t> c, int g) {
  // With 6 in word 1, group 2 finds its pointer in word 4 + 2 * (6 + 2) = 20.
  return control_word(c, 4 + 2 * (control_word(c, 1) + g));
}

// Words of a kill-and-choke record and of a load-group entry.
constexpr int kKillChokeReals = 4;
constexpr int kSpecWords = 3;

// Control words of the record counts and the number of main riser lines.
constexpr int kCwTemperatures = 84, kCwFlows = 87, kCwMainRiserLines = 86;

}  // namespace

bool kill_choke_entries(int NAKC, int NTLIN, std::span<const std::int32_t> IAKCLI,
                        std::span<const float> RAKCLI, std::vector<std::int32_t>& IKC,
                        std::vector<float>& RKC, int LUNPRI) {
  const auto stride = static_cast<std::size_t>(NTLIN + 2);
  // A negative NAKC counts as no lines, so nothing is appended and the result is true.
  const auto lines = static_cast<std::size_t>(std::max(NAKC, 0));
  if (IAKCLI.size() < stride * lines || RAKCLI.size() < kKillChokeReals * lines) {
    unit_write(LUNPRI, " *** NONSTA: the kill-and-choke line records are not complete");
    return false;
  }
  for (std::size_t k = 0; k < lines; ++k) {
    const std::int32_t* rec = &IAKCLI[stride * k];
    // The count limits the copy below on both sides: NTLIN keeps its source inside the record, the
    // entry width its target. A refused line leaves the entries of the lines before it in IKC and
    // RKC.
    const int count = rec[1];
    // An entry names at most kKillChokeWords - 1 riser lines.
    if (count < 1 || count > std::min(kKillChokeWords - 1, NTLIN)) {
      unit_write(LUNPRI, Line().A(" *** NONSTA: kill-and-choke line").I(static_cast<int>(k) + 1, 5)
                             .A(" follows").I(count, 5).A(" riser lines").str());
      unit_write(LUNPRI, Line().A("     a line may follow 1 to").I(std::min(kKillChokeWords - 1,
                                                                              NTLIN), 5)
                             .A(" riser lines").str());
      return false;
    }
    // Unused places stay 0 and each entry keeps its full width, because the caller finds the
    // number of entries by dividing the size of IKC by kKillChokeWords.
    std::array<std::int32_t, kKillChokeWords> entry{};
    entry[0] = count;
    std::copy_n(rec + 2, count, entry.begin() + 1);
    IKC.insert(IKC.end(), entry.begin(), entry.end());
    RKC.insert(RKC.end(), RAKCLI.begin() + static_cast<std::ptrdiff_t>(kKillChokeReals * k),
               RAKCLI.begin() + static_cast<std::ptrdiff_t>(kKillChokeReals * (k + 1)));
  }
  return true;
}

int load_group_specifications(std::span<const std::int32_t> ILGCTL,
                              std::span<const float> RLGCTL, int type,
                              std::vector<std::int32_t>& ISPEC, std::vector<float>& RSPEC) {
  // Cleared ahead of the early returns, since the caller reuses the same vectors for both load
  // types.
  ISPEC.clear();
  RSPEC.clear();
  const int g = load_type_group(ILGCTL, type);
  if (g < 1) return 0;
  const LoadEntry e = load_group_entry(ILGCTL, g, type);
  if (!e.found) return 0;
  const int n = e.count / kSpecWords;
  // The stored reals of an entry: TEMP, 0, 0 for a temperature;
  // pressure, pressure drop, flow velocity for a pressure.
  const int reals = real_record(ILGCTL, g) + e.value_index;
  for (int i = 0; i < n; ++i) {
    const int w = e.first_value + kSpecWords * i;
    // k counts from 1 because the base word holds the accuracy. With reals = 20, the second entry
    // (i = 1) has its values in words 24 to 26.
    const auto real = [&](int k) { return real_word(RLGCTL, reals + kSpecWords * i + k); };
    if (type == kLoadTemp) {
      ISPEC.insert(ISPEC.end(), {control_word(ILGCTL, w), control_word(ILGCTL, w + 1),
                                 control_word(ILGCTL, w + 2)});
      RSPEC.insert(RSPEC.end(), {0.0f, 0.0f, real(1)});
    } else {
      // A pressure entry also occupies three integers, but only its first is passed on.
      ISPEC.push_back(control_word(ILGCTL, w));
      RSPEC.insert(RSPEC.end(), {0.0f, 0.0f, real(1), real(2), real(3)});
    }
  }
  return n;
}

void init_temperature_pressure(std::span<const std::int32_t> ILGCTL,
                               std::span<const float> RLGCTL, std::span<std::int32_t> KEYPAR,
                               std::span<const std::int32_t> LINFEM,
                               std::span<const std::int32_t> IASEDA,
                               std::span<const std::int32_t> IASNC,
                               std::span<const float> RASEDA, std::span<const double> RAELDA,
                               std::span<const std::int32_t> IMRL, std::span<const float> RMRL,
                               std::span<float> RATEMP, std::span<float> RAFLOW, int& NTEMP,
                               int LUNPRI, int& IERR) {
  IERR = 0;
  NTEMP = 0;
  const auto key = [&](int w) { return KEYPAR[static_cast<std::size_t>(w - 1)]; };
  // Both counts are reset before the loop, which skips a type without a group and may return
  // early.
  KEYPAR[kCwTemperatures - 1] = 0;
  KEYPAR[kCwFlows - 1] = 0;
  // IELFEM in element mode reads the element list through the pointer list:
  // both are the element numbers themselves.
  std::vector<std::int32_t> elements(IASNC.size());
  for (std::size_t e = 0; e < elements.size(); ++e) elements[e] = static_cast<std::int32_t>(e + 1);
  // Only whole records count: room for 10 reals gives 3 temperature records.
  const int netemp = static_cast<int>(RATEMP.size()) / kStaticTemperatureValues;
  const int nmflow = std::min(static_cast<int>(RAFLOW.size()) / kStaticFlowValues,
                              kStaticFlowRecords);
  std::vector<std::int32_t> ispec;
  std::vector<float> rspec;
  for (const int type : {kLoadTemp, kLoadPres}) {
    const int n = load_group_specifications(ILGCTL, RLGCTL, type, ispec, rspec);
    // The test is on the group, not on n: a group whose entry yields no specifications still
    // reaches INITAP.
    if (load_type_group(ILGCTL, type) < 1) continue;
    const std::array<std::int32_t, 2> sect = {type == kLoadTemp ? kTemperatureInput : kFlowInput,
                                              n};
    int nrec = 0;
    INITAP(0, ispec, rspec, sect, KEYPAR, LINFEM, IASEDA, key(2), IASNC, elements, elements,
           RASEDA, key(3), RAELDA, key(6), IMRL, RMRL, key(kCwMainRiserLines), RATEMP,
           kStaticTemperatureValues, netemp, RAFLOW, kStaticFlowValues, nmflow, nrec, LUNPRI,
           IERR);
    // A failure in the temperature pass leaves NTEMP at 0 and the pressure pass undone.
    if (IERR != 0) return;
    if (type == kLoadTemp) NTEMP = nrec;
  }
}

}  // namespace tendra
