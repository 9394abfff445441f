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

// The step constants C(1..14), C(26) = DT and C(27) = theta·DT of step DT
// for B = 1/beta, gamma G and theta T (all above 0); the rest of C stays.
// A step subdivided into shorter ones takes its constants from here too, so
// that they equal CCOEFF's for the shorter step to the last bit.
void step_constants(double B, double G, double T, double DT, std::span<double> C);

}  // namespace tendra
