// The first two segments of a picture: the frame (page border, band lines,
// logo and product name in stroke letters) and the picture texts of the
// plot with the user's titles laid over them. Messages go to LUNTO.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "plotting/zindel_records.h"

namespace tendra::zindel {

// The frame into kit segment IDENT in colour ICOLOR. FRMC: page x min,
// x max, y min, y max, then the plot area's four. IERR -1: IDENT or LUNTO
// below 1, nothing drawn.
void DRWFRM(int IDENT, int ICOLOR, std::span<const float> FRMC, int LUNTO, int& IERR);

// TEXT (LEN characters) = the first line of the logo file, $(TENDRA_PLO_LOGO)
// or else $(TENDRA_HOME)/etc/logo.dat, up to 10 characters; "QUOLMERA" when
// there is none or it is empty. IERR -2: the file could not be closed.
void LOGO(std::string& TEXT, int LEN, int LUNTO, int& IERR);

// The picture texts of TEXT (384 words, changed in place: the defined user
// titles of UTITLE/ITITLE are copied in first) into kit segment IDENT. VPC
// holds the chart viewports (6 reals each), STATE the plot set-up state
// (fields 4 charts and 5 dimension are checked). IERR -1: bad input.
void PLTTXT(int IDENT, int ICOLOR, std::span<std::int32_t> TEXT,
            std::span<const std::int32_t> UTITLE, std::span<const TitleRow> ITITLE,
            std::span<const float> VPC, std::span<const float> PAGE, std::span<const float> AREA,
            std::span<const int> STATE, int LUNTO, int& IERR);

// Marks the end of the N-word text (its last word blank) with "*." after
// its last non-blank character; a blank text becomes "*." in word 1.
void TXTEND(std::span<std::int32_t> TEXT, int N);

}  // namespace tendra::zindel
