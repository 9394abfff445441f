// What the coupled vessel bodies exchange per step with an HLA federation
// and an external simulator, and the body model's wave responses: the
// object updates of the federation (UPD_HLA_*), the kind-2 pre-step
// quantity (WINTD), the message exchange (VORXCO) and the wave responses for
// export (WTDRES) and visualisation (WTDVIS). The time advance and the
// federation's error texts are the wrappers' (coupling/hla_wrappers.h).
// The object updates are coupling/per_step/hla_object_updates.cpp, over the
// handle tables of the coupled set-up; a failing bridge call prints the
// bridge's two texts (100 and 1000 characters) and leaves IERR -1. The wave
// responses are coupling/per_step/body_wave_responses.cpp, which finds the
// sea and the bodies in this work area for the stages of
// coupling/per_step/wave_responses.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// The coupled-body work area (numbered array 331 of the dynamic module) in
// its three views and its pointer table IPSDMS (array 332).
struct BodyModelArea {
  std::span<std::int32_t> ints;
  std::span<float> reals;
  std::span<double> dbls;
  std::span<const std::int32_t> pointers;
};

// Counts of the body model that the object updates are sized by: bodies
// 11(26) and the words of their records 11(27), the words of an item record
// 11(59) and of an object record 11(153), and 657(8), 657(10); with the
// step length DT that the exported bodies' estimates run ahead by.
struct HlaObjectCounts {
  int bodies = 0, body_words = 0, item_words = 0, object_words = 0, count8 = 0, count10 = 0;
  double DT = 0.0;
};

// Per-step object updates at the HLA time THLA; IWORD is the driver's step
// word for the diffracted waves. IERR not 0 on failure.
void UPD_HLA_DIFFWAVE(const BodyModelArea& area, const HlaObjectCounts& counts, int IWORD,
                      double THLA, int unit, int& IERR);
void UPD_HLA_BODY(const BodyModelArea& area, const HlaObjectCounts& counts, double THLA, int unit,
                  int& IERR);
void UPD_HLA_CONTROLLABLE(const BodyModelArea& area, const HlaObjectCounts& counts, double THLA,
                          int unit, int& IERR);
void UPD_HLA_CONNECTION(const BodyModelArea& area, const HlaObjectCounts& counts, double THLA,
                        int unit, int& IERR);
void UPD_HLA_LINEEND(const BodyModelArea& area, const HlaObjectCounts& counts, double THLA,
                     int unit, int& IERR);
void UPD_HLA_PIPEROUTE(const BodyModelArea& area, const HlaObjectCounts& counts, double THLA,
                       int unit, int& IERR);

// The wind gusts of the new step with filters of order FORM (2 or 3) into
// channel time slot SLOT; ISEED (array 650 word 11 of the caller) carries
// the random sequence from step to step. IERR not 0 on failure
// (coupling/per_step/wind_gusts.h).
void WINTD(const BodyModelArea& area, int FORM, int SLOT, int& ISEED, int unit, int& IERR);

// The message exchange of coupled step STEP with the external simulator,
// wind speeds from channel time slot SLOT. IERR not 0 on failure
// (coupling/per_step/vorx_exchange.h).
void VORXCO(const BodyModelArea& area, int STEP, int SLOT, int unit, int& IERR);

// Wave elevation, particle motion and wave-force responses of the body model
// at time T into channel time slot INDEX: for export (WTDRES) or for
// visualisation (WTDVIS). IERR negative on failure
// (coupling/per_step/body_wave_responses.h).
void WTDRES(const BodyModelArea& area, float T, int INDEX, int unit, int& IERR);
void WTDVIS(const BodyModelArea& area, float T, int INDEX, int unit, int& IERR);

}  // namespace tendra
