// Constants of the Newmark family of time-step formulas with the Wilson theta
// extension, formed once per analysis from the dynamic input and the step.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// C(1..38) from the step DT and the parameters of the real input RINP at
// IP = ICTL(17): B = 1/beta at IP-1, gamma at IP, theta at IP+1, and the
// values at IP+2, IP+3, IP+5 .. IP+10 copied to C(24), C(25), C(31 .. 38).
// C(1..30) are cleared first. ICASE is 1 or 2 (same constants). IERR 0, or
// -1 with a report under "CCOEFF" (label 1000) for another case or for B,
// theta or DT not above 0; nothing after C(30) is written then.
void CCOEFF(double DT, std::span<const float> RINP, std::span<const std::int32_t> ICTL,
            std::span<double> C, int ICASE, int unit, int& IERR);

}  // namespace tendra
