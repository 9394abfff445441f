// Test helper: a line of NEL elements (element number = position) with its
// response frequencies, end forces, cross sections and fatigue group filled
// by hand, as the force step leaves them to the fatigue steps.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "viv_module/fatigue/fatigue_analysis.h"
#include "viv_module/input/viv_group_table.h"

namespace tendra::test::fatigue_fixture {

using cplx = std::complex<double>;

inline constexpr int kSectionWords = 41;

struct FatigueFixture {
  FatigueFixture(int nel, std::vector<double> frequencies) : NEL(nel), omega(std::move(frequencies)) {
    NFRQ = static_cast<int>(omega.size());
    for (int e = 1; e <= NEL; ++e) {
      elements.push_back(e);
      IASNC.push_back(e);
      arc.push_back(10.0F * static_cast<float>(e - 1));
      arc.push_back(10.0F * static_cast<float>(e));
    }
    for (int k = 1; k <= NFRQ; ++k) IDX.push_back(k);
    const std::size_t per = static_cast<std::size_t>(NEL) * static_cast<std::size_t>(NFRQ);
    amplitudes.assign(6 * per, 0.0);
    force_records.assign(24 * per, 0.0);
    series_blocks.assign(12 * per, 0.0);
    RASEDA.assign(static_cast<std::size_t>(kSectionWords * NEL), 0.0F);
    for (int e = 1; e <= NEL; ++e) section(e, 0.01F, 0.001F, 0.02F);
    keypar = {0, 0, kSectionWords};
    VIVCTL[1] = NEL;
    VIVCTL[9] = 3;
    VIVCTL[11] = static_cast<std::int32_t>(3 * per);
    VIVCTL[16] = NFRQ;
    VIVCTL[17] = 1;
    VivFatigueDamage& f = table.fatigue;
    f.given = true;
    f.NPCS = 4;
    f.DSCFA = f.DSCFY = f.DSCFZ = 1.0F;
    f.NOSL = 1;
    f.slopes = {3.0F};
    f.constants = {12.0F};
    f.RFACT = 1.0F;
    f.TREF = 0.025F;
    f.KEXP = 0.2F;
    f.IRSNO = 7;
    table.response.IOPFRC = 1;
    table.response.IPRINT = 1;
    units = {"s", "m", "kg", "N", "Pa", "year"};
  }

  void section(int e, float area, float modulus, float thickness) {
    float* r = RASEDA.data() + static_cast<std::size_t>(kSectionWords * (e - 1));
    r[31] = area;
    r[32] = modulus;
    r[34] = thickness;
  }

  // End j of element e at response frequency k: complex axial force and
  // moments about local y and z into the force record and their moduli
  // into the amplitude array; the series blocks get the axial force and
  // the moments as they stand.
  void force(int e, int k, int j, cplx N, cplx My, cplx Mz) {
    const std::size_t block = static_cast<std::size_t>((k - 1) * NEL + e - 1);
    double* f = force_records.data() + 24 * block + 12 * static_cast<std::size_t>(j - 1);
    f[0] = N.real(), f[1] = N.imag(), f[8] = My.real(), f[9] = My.imag();
    f[10] = Mz.real(), f[11] = Mz.imag();
    double* a = amplitudes.data() + static_cast<std::size_t>(j - 1) * 3 * NEL * NFRQ + 3 * block;
    a[0] = std::abs(N), a[1] = std::abs(My), a[2] = std::abs(Mz);
    const std::size_t per = static_cast<std::size_t>(NEL * NFRQ);
    const cplx values[3] = {N, My, Mz};
    for (std::size_t b = 0; b < 3; ++b) {
      double* s = series_blocks.data() + b * 4 * per + 4 * block + 2 * static_cast<std::size_t>(j - 1);
      s[0] = values[b].real(), s[1] = values[b].imag();
    }
  }

  FatigueLine line() const {
    FatigueLine l;
    l.NEL = NEL;
    l.NFRQ = NFRQ;
    l.elements = elements;
    l.IDX = IDX;
    l.omega = omega;
    l.amplitudes = amplitudes;
    l.force_records = force_records;
    l.series_blocks = series_blocks;
    l.element_arc = arc;
    l.ISEL = ISEL;
    l.keypar = keypar;
    l.RASEDA = RASEDA;
    l.IASNC = IASNC;
    return l;
  }

  // Section flags of element e (element, end 1, end 2) for NSECT > 0.
  void flag(int e, int element, int end1, int end2) {
    if (ISEL.empty()) ISEL.assign(static_cast<std::size_t>(3 * NEL), 0);
    ISEL[static_cast<std::size_t>(e - 1)] = element;
    ISEL[static_cast<std::size_t>(NEL + e - 1)] = end1;
    ISEL[static_cast<std::size_t>(2 * NEL + e - 1)] = end2;
  }

  int NEL;
  int NFRQ = 0;
  std::vector<double> omega;
  std::vector<std::int32_t> elements, IDX, IASNC, keypar, ISEL;
  std::vector<double> amplitudes, force_records, series_blocks;
  std::vector<float> arc, RASEDA;
  std::array<std::int32_t, 20> VIVCTL{};
  VIV_GROUP_TABLE table;
  std::array<std::string, 6> units;
};

}  // namespace tendra::test::fatigue_fixture
