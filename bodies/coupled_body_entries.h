// Entries of the coupled vessel bodies (the QAVO body models) in the forms
// that the system generation calls until it calls the coupled set-up of
// bodies/coupled/ directly. These refuse a coupled model by
// name (IERR -1, reported), so that no coupled run is taken for a finished
// one; an uncoupled run never calls them. QAVOPN is the set-up's own
// (bodies/coupled/coupling_files.h).
#pragma once

#include <cstdint>
#include <span>

#include "bodies/coupled/coupling_files.h"

namespace tendra {

// Work-array and companion sizes of the coupled program: refused, IERR -1,
// both sizes 0.
void QAVWRK(int& NWORK, int& NCOMP, std::span<std::int32_t> IWA, int unit, int& IERR);

// Initial data of the coupled run: refused, IERR -1.
void QAVREA(std::span<std::int32_t> IWORK, std::span<std::int32_t> ICOMP, int unit, int& IERR);

// Current model of the coupled run: refused, IERR -1.
void INICM(std::span<const std::int32_t> CURINT, std::span<const float> CURREA,
           std::span<const std::int32_t> CURPTR, std::span<const std::int32_t> ENVINT, int ICUR,
           int unit, int& IERR);

}  // namespace tendra
