// The pseudo-buffer: QDL's book-keeping of the pictures being built, each a
// run of kit segments at consecutive positions of the segment table, with
// their windows, viewports, texts and visibility, and the drawing of the
// current picture. Pictures and positions count from 1. Window and viewport
// records are 6 reals: x min, x max, y min, y max, z min, z max (equal z
// values make a record two-dimensional).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "command_processor/qdl_support.h"

namespace tendra::qdl {

using QdlRecord = std::array<float, kRecordReals>;

struct BufferPicture {
  int segments = 0;  // 0 marks a free entry
  int first = 0;     // position of the first segment
  std::string text = std::string(kPictureTextLength, ' ');
};

struct BufferSegment {
  int id = 0;  // kit identifier; negative hidden, 0 a free position
  QdlRecord window{}, viewport{};
  std::string text = std::string(kSegmentTextLength, ' ');
};

struct DisplayRecord {
  QdlRecord window{}, viewport{};
};

struct PseudoBuffer {
  std::array<BufferPicture, kMaxBufferPictures> pictures;   // index picture - 1
  std::array<BufferSegment, kMaxBufferSegments> segments;   // index position - 1
  std::array<DisplayRecord, kMaxBufferSegments> display;    // index segment of picture - 1
  std::array<int, kMaxBufferSegments> ids{};                // in order of definition
  int current_picture = 0;
  int current_position = 0;
  int pictures_defined = 0;
  int segments_defined = 0;
};

// The buffer as it stands (read only).
const PseudoBuffer& pseudo_buffer();

// The counters back to 0 (INIQDL).
void reset_pseudo_buffer_counters();

// Clears every table and counter.
void CLRPSB();

// Selects no device, deletes the buffer's segments from the in-memory store
// IWORK, then CLRPSB.
void RSTPSB(std::span<std::int32_t> IWORK);

// Defines a picture (text cut or blank-padded to 32 characters), makes it
// current and returns it in IPIC. Warning 53 when 32 are defined; -11 only
// for IPRI = 0.
void NEWPIC(int& IPIC, std::string_view TEXT, int IPRI, int& IERR);

// Defines segment ISID of the current picture at position ISEG counted from
// the current segment position (ISEG = 0: the first free position, returned
// in ISEG). Warning 25 when 256 are defined; -39 for a position outside the
// table; warning 52 and nothing recorded without a current picture.
void NEWSEG(int ISID, int& ISEG, std::span<const float> WINDOW, std::span<const float> VIEWPT,
            std::string_view TEXT, int IPRI, int& IERR);

// The lowest identifier (from 1) not in the identifier list.
int NXTSID(int& IERR);

int CURPIC(int& IERR);
// Segments of picture IPIC; -52 for IPIC = 0.
int NSEGPC(int IPIC);

// Makes ISEG the current segment position (-23 for ISEG <= 0, warning 52
// without a current picture).
void CURSGB(int ISEG, int IPRI, int& IERR);

// Words IFIRST..ILAST of the display viewport of the segment numbered by the
// current segment position, for the next display only.
void SETSGP(std::span<const float> VALUES, int IFIRST, int ILAST);

// One switch per segment of the current picture: 0 hides it, others show it.
// -31 when NSEG is not the picture's number of segments.
void INVSBL(std::span<const int> ISWTCH, int NSEG, int IPRI, int& IERR);

// Draws the current picture's visible segments on the selected device (-6
// when none is selected; warning 52 printed, status 0, without a picture).
void DSPPCB(std::span<std::int32_t> IWORK, int IPRI, int& IERR);

// Prints the book-keeping on IPRI.
void PRIPSB(int IPRI);

// The picture table of the book-keeping listings, one picture per element:
// its number of segments, first segment index and text.
void picture_table_lines(int unit, std::span<const int> segments, std::span<const int> firsts,
                         std::span<const std::string> texts);

}  // namespace tendra::qdl
