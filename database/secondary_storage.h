// Secondary storage of numbered arrays on direct-access files of 128-word
// records, and the dump and restore of the control data that make the array
// databases handed from module to module (model database, system file,
// dumps). Up to five files live in the slots MFU(1..5) (unit) and MRK(1..5)
// (next free record); array N is assigned to unit MFU(N) and stored from
// record MRK(N). Every routine requires a database opened with secondary
// storage. Errors go through DMSERR on MCM(4) and lower IERR and MCM(3) by 1.
// Array-number lists N1..N5: 0 skipped, a number, or -m after a number for
// the range up to m; ranges are walked from their lower end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tendra {

// Defines the file on IUNIT with next free record IADDR in the first free
// slot. Codes 17 (unit or record below 1), 28 (no slot free), 13 (corrupt
// slot); a unit already in a slot is warning 2 and changes nothing.
void DMSFIL(std::span<std::int32_t> MCM, int IUNIT, int IADDR, int LABEL, int& IERR);

// Assigns the arrays of the list to the file on IUNIT (code 18 when IUNIT has
// no slot); each loses its file address and will be stored anew.
void DMSASG(std::span<std::int32_t> MCM, int IUNIT, int N1, int N2, int N3, int N4, int N5,
            int LABEL, int& IERR);

// Stores the arrays of the list on their files: a stored array is rewritten in
// place, a new one goes to its file's next free record, which moves past it.
// Arrays without elements, storage or file are skipped. Code 19 on a failed
// transfer (also printed by DAERRP); the list stops at the first error.
void DMSSTO(std::span<std::int32_t> MCM, int N1, int N2, int N3, int N4, int N5, int LABEL,
            int& IERR);

// Fetches the arrays of the list from their files, placing those without
// primary storage first. Arrays without elements, file or file address are
// skipped. The list stops at the first error.
void DMSFET(std::span<std::int32_t> MCM, int N1, int N2, int N3, int N4, int N5, int LABEL,
            int& IERR);

// Writes the control data MCM(1..MCM(2)) to IUNIT from record IREC on; IREC
// returns the record after it. Code 19 (array 6) on a failed transfer.
void DMSDMP(std::span<std::int32_t> MCM, int IUNIT, int& IREC, int LABEL, int& IERR);

// Restores the control data stored on IUNIT at record IREC into a work array
// of NWIWA words (at most MCM.size()), with the print unit IPRINT; every user
// array is then defined without primary storage. A header that is not a valid
// layout (an error counter outside 0 down to kLowestErrorCounter included),
// or element tables out of range, give code 20; control data longer than the
// work array gives code 14; a failed or short read gives code 19. Reports go
// to IPRINT; the counter lowered is the one just read, or set to -1 when it
// is out of range.
void DMSRST(std::span<std::int32_t> MCM, int NWIWA, int IUNIT, int IREC, int IPRINT, int LABEL,
            int& IERR);

// True when the file of UNIT holds control data of an array database at
// record IREC that DMSRST can restore: a valid header, the control data
// whole on the file and valid element tables. A failed restore of a file
// for which this is false is damage of that file (not of the work array).
bool dms_control_data_on_file(int unit, int irec);

// True when every array that the control data in MCM place on the file of
// UNIT lies there whole (the file is not cut short); also true without
// secondary storage or when UNIT is no direct-access unit.
bool dms_arrays_on_file(std::span<const std::int32_t> mcm, int unit);

// The model fingerprint: a 64-bit checksum (FNV-1a) of a model database as
// it lies on its file, its control data and the words of every array they
// give a file address (a model database holds all its arrays on its own
// file). The databases a run writes from that model (system file, dumps)
// carry it as a stamp, so that a run given a dump or system file of another
// model can refuse it. The stamp sits in the unused end of the last record of
// the control data, which every reader of control data passes over (they
// read MCM(2) words): files with and without a stamp read alike, and control
// data that end on a record boundary, or within four words of one, leave no
// room and no stamp. DMSDMP clears the stamp; a writer stamps after it.

// Fingerprint of the database whose control data are at record IREC of
// UNIT; none when the file holds no valid control data, or an array lies
// beyond the end of the file or cannot be read.
std::optional<std::uint64_t> dms_model_fingerprint(int unit, int irec);

// The stamp of the database at record IREC of UNIT; none when the file holds
// no valid control data or they carry no stamp.
std::optional<std::uint64_t> dms_model_stamp(int unit, int irec);

// Stamps the database at record IREC of UNIT with the fingerprint of the
// model database at record MODEL_REC of MODEL_UNIT. Returns the I/O status
// of the stamp's record transfers; 0 also when nothing is stamped (no room,
// or either file holds no valid control data).
int dms_stamp_from_model(int model_unit, int model_rec, int unit, int irec);

// The run stamp of a dump: the identification of the run that wrote it,
// three six-character texts (MURVAL's result identifier, run date and run
// time), right after the model stamp's place in the same unused end of the
// control data's last record, so that a restart can tell its basis run's
// dump from another run's. Control data without room for both stamps carry
// no run stamp.

// Stamps the database at record IREC of UNIT with the texts RUN (three, each
// cut or blank-padded to six characters). Returns the I/O status of the
// stamp's record transfers; 0 also when nothing is stamped (no room, or no
// valid control data).
int dms_stamp_run(int unit, int irec, std::span<const std::string> run);

// The run stamp of the database at record IREC of UNIT; none when the file
// holds no valid control data or they carry no run stamp.
std::optional<std::array<std::string, 3>> dms_run_stamp(int unit, int irec);

// A fingerprint as 16 hexadecimal digits.
std::string dms_fingerprint_text(std::uint64_t fingerprint);

// Dumps the array database to the file on IUNIT: the control data at record 1,
// arrays 11..399 and the three highest arrays after it, and the control data
// again with their file addresses. IPRI > 0 prints progress lines on IPRINT,
// IPRI > 1 also the checkpoint listing. IDUM is not used. A failure reports
// "DADUMP" through the error stack on IPRINT.
void DADUMP(std::span<std::int32_t> MCM, int IUNIT, int IDUM, int IPRI, int IPRINT, int& IERR);

}  // namespace tendra
