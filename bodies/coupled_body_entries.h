// Entries of the coupled vessel bodies (the QAVO body models) in the forms
// that the dynamic input calls until it calls the coupled set-up of
// bodies/coupled/ directly. These refuse a coupled model by
// name (IERR -1, reported), so that no coupled run is taken for a finished
// one; an uncoupled run never calls them. QAVOPN and the dynamic input's
// QAVWRK are the set-up's own (bodies/coupled/coupling_files.h).
#pragma once

#include <cstdint>
#include <span>

#include "bodies/coupled/coupling_files.h"

namespace tendra {

// The dynamic module's form: ICOMP is array 332, IWORK/RWORK/DWORK the views
// of array 331 (NWORK and NCOMP their lengths). The coupled program may change
// the simulation parameters passed by reference (step count, start word, DT,
// DTHF, TIME and real word 14 of group E1), which the caller stores back.
// Refused, IERR -1, parameters unchanged.
void QAVREA(std::span<std::int32_t> ICOMP, std::span<std::int32_t> IWORK, std::span<float> RWORK,
            std::span<double> DWORK, int NWORK, int NCOMP, int mode, int IANAL,
            std::span<std::int32_t> regular_words, int& NSTEP, int& start_word, float& DT,
            float& DTHF, float& TIME, float& E1_word14, int unit, int& IERR);

// Wave input of a run coupled with the body models, harmonised between the
// two programs in place of the environment lookup of the model database:
// IWA the work array, AUX the caller's auxiliary value, B the directory base
// of the model database, NWAVE and NDIFF two counts out, IWQAVO and IPSDMS
// the coupled program's arrays 331 and 332. Refused, IERR -1, counts 0.
void QAVWAV(std::span<std::int32_t> IWA, int AUX, int B, int& NWAVE, int& NDIFF,
            std::span<std::int32_t> IWQAVO, std::span<std::int32_t> IPSDMS, int unit, int& IERR);

}  // namespace tendra
