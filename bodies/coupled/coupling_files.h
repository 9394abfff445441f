// The front door of a run coupled with the QAVO body models: the opening of
// the coupling files named on standard input after the module's own files,
// and the size of the body-system work array read from the control data of
// the body database. Set-up modes: 0 static module, 1 linear time domain,
// 2 nonlinear time domain, 3 eigenvalue analysis.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Opens the coupling files of `mode` in order (ifnini on unit 16 always;
// ifnpre and ifntsf on units 17 and 18 in modes 1 to 3), each an existing
// direct-access file of 128-word records, logging on the terminal. A file
// that cannot be opened stops the sequence: IERR is the open's status, with
// the report at the file's label (1000, 2000, 3000) and the file named on
// LPRINT.
void QAVOPN(int mode, int LPRINT, int& IERR);

// Sizes of the body-system work array (NWORK: the larger of the stored first
// free word and high-water mark, with room for the irregular wave
// components of analysis type 3 in modes 1 and 2) and of its array start
// table (NPDMS, the body database's highest array number), from the control
// data on the initial-condition file (modes 0, 3) or the pregenerated-data
// file (modes 1, 2). MCM is the module's work array; array 331 is defined
// there while the control data are read and released again. IERR 0, or -1
// after a report of "QAVWRK" at the label of the step; control data whose
// first free word lies outside them, or sizes that are not positive, are
// refused.
void QAVWRK(int mode, int IANAL, std::span<std::int32_t> MCM, int& NWORK, int& NPDMS, int LPRINT,
            int& IERR);

}  // namespace tendra
