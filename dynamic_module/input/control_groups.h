// Readers of the control groups of the dynamic input: A1 (MURVCONTINFO, the
// first group: version, titles, run code, analysis type, identifiers; it
// creates the input control arrays or restores a restart's basis run), A3
// (the restart parameters that follow A1 in a restart run), A6
// (STATLOADCOND, static load scaling factors), and the decoder of items
// given as a code number or as a four-character text.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

// Decodes the next item as an integer code first..last, given either as the
// number or as one of the texts of `legal` (legal[k] stands for code first +
// k). text gets the item's four characters (a number written in them). An
// unknown text gives code first - 1; an illegal value or text lowers the
// card reader's status by one and writes the reason to its message unit. An
// absent item leaves code and text unchanged.
void DECC2I(int& code, std::string& text, std::span<const std::string_view> legal, int first,
            int last);

// Group A1, with its identifier card current. Reads the version item, the
// three title cards and the data card; fills fields 1, 2, 4, 5, 6, 9 and 10
// of ids (field 3 blank). A new run defines arrays 103 and 104 (ngroups
// words, cleared) and 101 and 102 (reserved words each) and stores IRUNCO,
// IANAL and the item count at IPINT (1), IPINT + 3; IPREA stays 1. A
// restart restores the basis run's database from its dump, grows its arrays
// 101 and 102 back to `reserved` words with their data kept, and sets IPINT
// to the basis run's integer position (the basis run's array 101 ends two
// words after it) and IPREA after the basis run's last real word. run_time and run_date are hhmmss
// and yymmdd. IERR 0, -1 (an input error, reported at 902 or, for an undecodable card, not at all),
// -6 version refused (906), the restore's status (905) or the definition's
// (903). Leaves the card after A1 current.
void READA1(std::span<std::int32_t> IWA, int ngroups, int& IPINT, int& IPREA,
            IdentificationList ids, int reserved, int run_time, int run_date,
            std::span<const std::string> files, int name_length, int unit, int& IERR);

// Group A3 of a restart run: stores the number of additional time steps, the
// change indicator (1 when the time-step ratio is 2 or more) and the ratio at
// IINP(IPINT..IPINT+2) without advancing IPINT. record is the basis run's
// identification list (key 4 of its dynamic result file); its result
// identifier (field 6) must equal the card's. IERR 0, -1 input error, -3
// identifier differs (both 902). Reads the card after the group.
void READA3(std::span<std::int32_t> IINP, int IPINT, std::span<const std::string> record, int unit,
            int& IERR);

// The identification of a run that the dump of a later restart must carry
// (fields 6, 9 and 10 of the identification list: result identifier, run
// date and run time).
std::array<std::string, 3> dump_run_identification(std::span<const std::string> ids);

// Stamps MURVAL's dump (unit INSPAR(34)) with the fingerprint of the model
// database (unit INSPAR(21)) and the identification of the run in `ids`,
// as a restart checks them. Returns the I/O status (0 also when the dump
// has no room for the stamps).
int stamp_dynamic_dump(std::span<const std::string> ids);

// True when the dump of a restart (unit INSPAR(34)) was written from this
// model and by its basis run: a model stamp equal to the model database's
// fingerprint and a run stamp equal to the identification `basis` that the
// dynamic result file gives the run group A3 names. A dump without a stamp
// cannot be told apart and is taken. Otherwise lines naming the dump, the
// file it does not belong to and both identifications are printed on
// `unit`.
bool restart_dump_of_basis_run(std::span<const std::string> basis, int unit);

// Group A6: the three static load scaling factors (default 1.0) at
// RINP(IPREA..IPREA+2); IPREA + 3. readflag 0 stores the defaults without
// reading. IERR 0, or -1 for an undecodable card or no room.
void READA6(std::span<float> RINP, int& IPREA, int readflag, int unit, int& IERR);

}  // namespace tendra
