// Process-wide state of the soil contact results (SEARES is declared with
// the other seafloor contact routines in fem/seafloor_contact.h).
#pragma once

namespace tendra {

// Forgets the static soil force sums of the unit 89 record and the soil
// model iteration number they belong to, as at start-up.
void soil_sums_reset();

}  // namespace tendra
