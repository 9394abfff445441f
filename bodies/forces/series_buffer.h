// Paging of the component store of the coupled run to and from its buffer
// file (unit INSPAR(43)): block u of item t is numbered array
// t + NITEM (u - 1) of the file, NW values, one word each. The directory
// (2 x NCODES x (NBDY + 1) words, see component_store.h) gives the items of
// each (code, owner); IFLAG the storage flag of each code.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Writes block IBLOCK of the items of every code whose flag is 2 or 3 over
// the arrays already booked on the file (KEY, its pointer table MFP),
// counting each in KEY(1), then the key record under "DUMMY2". IERR -1 at
// the first failed transfer (label 300) or key write (400).
void BUFTSF(int NW, int& IBLOCK, std::span<const std::int32_t> IFLAG,
            std::span<const std::int32_t> DIRECTORY, std::span<std::int32_t> KEY,
            std::span<std::int32_t> MFP, int NITEM, std::span<const float> STORE, int NBDY,
            int NCODES, int LPRINT, int& IERR);

// Reads block IBLOCK of the items of every code whose flag is 1 or 3 into
// STORE. IERR -1 on a failed transfer (label 300).
void TSFBUF(int NW, int IBLOCK, std::span<const std::int32_t> IFLAG,
            std::span<const std::int32_t> DIRECTORY, std::span<const std::int32_t> MFP,
            int NITEM, std::span<float> STORE, int NBDY, int NCODES, int LPRINT, int& IERR);

}  // namespace tendra
