// Per-step drivers of a run with coupled vessel bodies: QAVO_HLA_UPDATES
// exchanges the body model's objects with the HLA federation, QAVO_PRE_STEP
// prepares the body model for the new time (current velocities at its
// current-force points, the kind-2 pre-step quantity, the message exchange
// with an external simulator, the wave responses for export or
// visualisation). Both only sequence the services of the coupled bodies,
// the current model and the coupling; the body model's control words are
// read from its work area IWQAVO (integers, reals RWQAVO, doubles DWQAVO),
// element w of its array N at IWQAVO(IPSDMS(N) + w - 1).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "coupling/body_model_coupling.h"

namespace tendra {

// The services the two drivers call; coupled_step_services() gives the
// coupling library's entries, CUREVA and CURMSG.
struct CoupledStepServices {
  using ObjectUpdate = std::function<void(const BodyModelArea&, const HlaObjectCounts&, double,
                                          int, int&)>;
  std::function<void(const BodyModelArea&, const HlaObjectCounts&, int, double, int, int&)>
      diffwave;
  ObjectUpdate body, controllable, connection, lineend, piperoute;
  std::function<void(double, int&)> time_advance;
  std::function<void(std::string&, int, int&)> error_text, detailed_error_text;
  std::function<void(float, float, float, float, float&, float&, float&, int&)> current;
  std::function<void(std::string&, std::string&, int)> current_message;
  std::function<void(const BodyModelArea&, int, int, int&, int, int&)> pre_step_quantity;  // WINTD
  std::function<void(const BodyModelArea&, int, int, int, int&)> message_exchange;  // VORXCO
  std::function<void(const BodyModelArea&, float, int, int, int&)> export_responses,  // WTDRES
      visual_responses;                                                               // WTDVIS
};
CoupledStepServices coupled_step_services();

// HLA time of step N with the single-precision step DT: N nint(10000 DT) /
// 10000, the step in whole tenths of milliseconds.
double coupled_hla_time(int N, float DT);

// Mode 2 (after the step's storage), when the body model takes part in the
// federation (11(138) = 1) or asks for it (657(15) = 1): the diffracted
// waves with the step word IWORD, then, when 11(223) = 0, the bodies and a
// time advance to the HLA time. Mode 1 (start of a step), with 11(138) = 1:
// controllables, controllable connections, line ends, pipe routes. IERR -1
// after a failing call, reported "QAVO_HLA_UPDATES" with the phase's label
// and followed by the HLA time and the federation's error texts.
void QAVO_HLA_UPDATES(int N, float DT, std::span<std::int32_t> IWQAVO, std::span<float> RWQAVO,
                      std::span<double> DWQAVO, std::span<const std::int32_t> IPSDMS, int IWORD,
                      int MODE, int unit, int& IERR);

// The body model at the new time T of step N (step interval K, step counter
// C1 of C2 in the interval, single-precision step DT): the current velocity
// of each point of the five point groups (point table POINTS: the points of
// entry e are POINTS(e) to POINTS(e + 1) - 1) from its position, zero when
// 11(92) < 1; WINTD when 650(8) = 2 in the form that code 5 11(93) of array
// 69 gives (1, 2: form 2, 5: form 3), at time slot C1 with the random seed
// of 650(11), which takes the advanced seed when WINTD succeeds; VORXCO of
// step N at slot C1 when 11(156) = 1; with 650(2) of 2 to 4 the wave
// responses at each time point
// of the step (WTDRES for 2 and 3, WTDVIS for 4). IERR -1 after a failing
// call or another code of array 69, reported "QAVO_PRE_STEP" with the
// phase's label (a failing current after its two message lines).
void QAVO_PRE_STEP(int N, int K, int C1, int C2, float DT, float T,
                   std::span<const std::int32_t> POINTS, std::span<const std::int32_t> IPSDMS,
                   std::span<std::int32_t> IWQAVO, std::span<float> RWQAVO,
                   std::span<double> DWQAVO, int unit, int& IERR);

// The two drivers with the services of `s`.
void coupled_hla_updates(int N, float DT, const BodyModelArea& area, int IWORD, int MODE,
                         const CoupledStepServices& s, int unit, int& IERR);
void coupled_pre_step(int N, int K, int C1, int C2, float DT, float T,
                      std::span<const std::int32_t> POINTS, const BodyModelArea& area,
                      const CoupledStepServices& s, int unit, int& IERR);

}  // namespace tendra
