// Axial stresses at NPCS points evenly spaced round the cross section, at
// both ends of every element of the line and every response frequency,
// from the end forces of the response.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// Point p (1..NPCS) lies at p 2 pi / NPCS round the section; stresses
// carry the model's force per area (RFACT scales printed values only).
//
// SIGCMP (out): two columns (element ends) of VIVCTL(13) = 4 NPCS NEL NFRQ
// values; element e at response frequency k has 4 NPCS values from
// 4 NPCS ((k - 1) NEL + e - 1) + 1, point p holding axial, y-bending,
// z-bending and their sum at 4 (p - 1) + 1..4. CSTRS (out): complex stress
// p + NPCS (j - 1 + 2 (e - 1 + NEL (k - 1))) of point p at end j.
// AMP and FRC are the amplitude array and the force records of the element
// forces; THICK (out) the wall thickness of each element in line order.
// A cross section is word IASNC(e) of RASEDA (keypar word 3 reals each):
// area word 32, section modulus 33, thickness 35, replaced by the fatigue
// group's ASI, WSTI and THI where those are positive. IERR = -1 (label
// 7000) for an area or section modulus that is not positive.
void CELSTR(std::span<double> SIGCMP, std::span<double> CSTRS, std::span<const double> AMP,
            std::span<const double> FRC, std::span<const std::int32_t> VIVCTL,
            std::span<const std::int32_t> keypar, std::span<float> THICK,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            const VIV_GROUP_TABLE& table, std::span<const std::int32_t> elements,
            std::span<const std::int32_t> IDX, std::span<const double> OMEGA, float RFACT,
            const std::array<std::string, 6>& units, int LPRI, int& IERR);

}  // namespace tendra
