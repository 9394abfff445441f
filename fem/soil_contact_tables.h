// Pipe-soil contact (bottom tangent option 2) in the static and the dynamic
// analyses: the soil tables of the generated system and the contact-point
// states of the run, handed to the formation, and the soil results of the
// points at a converged state.
#pragma once

#include <cstdint>
#include <span>

#include "fem/system_formation.h"

namespace tendra {

// Views of the soil arrays of the work array IWA in SOIL: the first point of
// each element IPSCP (347), the point records SOISTA (348, 65 values per
// point, kept from step to step), MSOPT (345), SOIPAR (346), BOTPAR (344),
// LINFEM (51), the point result blocks (370, 33 per point) and the contact
// counters (369, 3 per point). KEYPAR word 79 is the number of points.
// Returns 0, or the number of the array that is missing or too short for
// the points that IPSCP and MSOPT give the elements (SOIL is then cleared).
int soil_contact_tables(std::span<std::int32_t> IWA, SoilContactData& SOIL);

// Soil results of every element with soil contact points at the state of
// the formation M (its IFOCTL, XCUR, DISP, TRANS and soil tables): the point
// result blocks and the contact counters, as at the end of a step. Without
// bottom friction (IFOCTL word 41 below 1) the point states are initialised
// as every formation initialises them; otherwise they are left as stored.
// IERR 0, or the status of LINCOO or SEARES after their reports.
void soil_point_results(const FormationModel& M, int LUNPRI, int& IERR);

}  // namespace tendra
