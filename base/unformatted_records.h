// Unformatted sequential records on the units of base/units.h, as a Fortran
// run time frames them: the record's length in bytes as a 4-byte
// little-endian word before and after its data.
#pragma once

#include <cstddef>
#include <string>

namespace tendra {

// I/O status of an unformatted record whose length words differ or that the
// file ends inside.
inline constexpr int kIoBadFrame = 5014;

// Appends one record at the unit's position (the file ends after it); a
// record longer than 2^31 - 1 bytes is refused with kIoRecordLength. The
// unit is a sequential unit of a file, not a terminal.
int unit_write_unformatted(int unit, const void* data, std::size_t nbytes);

// Reads the next record into `data` (cleared first): kIoEnd at the end of
// the file, kIoBadFrame for a damaged frame. A write after the last record
// read ends the file there, so reading to the end appends.
int unit_read_unformatted(int unit, std::string& data);

}  // namespace tendra
