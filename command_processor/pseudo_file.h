// Pseudo-files: pictures of the pseudo-buffer kept in a direct-access file
// whose records the kit's segment storage manages. QDL's own records are the
// kit's keyed records: the label (key 4097), the administration record with
// the picture directory (key 4098) and one information record per stored
// segment F (key F + 4098). Only one file's directory is held in memory, the
// cached one; it reaches its file through ENDQDL.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "command_processor/qdl_support.h"

namespace tendra::qdl {

// 512 counts, 512 first indexes, 512 texts of 8 words, 4096 identifiers.
inline constexpr int kAdministrationWords = 9216;
inline constexpr int kInformationWords = 18;
inline constexpr int kLabelWords = 5;
inline constexpr std::string_view kPseudoFileLabel = "Q D L  PSEUDO-FILE  ";
inline constexpr int kPseudoFileRecordWords = 256;

struct PseudoFileDirectory {
  std::array<int, kMaxFilePictures> counts{};
  std::array<int, kMaxFilePictures> firsts{};
  std::array<std::string, kMaxFilePictures> texts;  // 32 characters each
  std::array<int, kMaxFileSegments> ids{};
  int unit = 0;  // unit whose directory this is, 0 none
  int mode = 0;
  int pictures = 0;
};

// The cached directory (read only).
const PseudoFileDirectory& pseudo_file_directory();
int cached_pseudo_file_unit();
int cached_pseudo_file_mode();

// Open mode of the pseudo-file on `unit` in the open-file table, 0 when it
// is not open.
int open_pseudo_file_mode(int unit);

// The open-file table emptied and no directory cached (INIQDL).
void reset_pseudo_file_state();

// Creates or overwrites FNAME on IUNIT as an empty labelled pseudo-file and
// closes it. Warnings 12 (not opened), 21, 13 (label not written).
void LBLPSF(std::string_view FNAME, int IUNIT, int IPRI, int& IERR);

// True when FNAME, opened read-only on the free unit IUNIT and closed again,
// carries the pseudo-file label.
bool pseudo_file_labelled(std::string_view FNAME, int IUNIT);

// Opens the pseudo-file FNAME on IUNIT with open mode IMODE (1 for storing).
// -12 not opened (or no free entry in the table of 10 open files), -14 no
// label, -15 not a pseudo-file; the file is then closed again.
void OPNPSF(std::string_view FNAME, int IUNIT, int IMODE, int IPRI, int& IERR);

// Detaches and closes IUNIT (-16 when the close fails). Does not store the
// directory.
void CLSPSF(int IUNIT, int IPRI, int& IERR);

// Makes the open pseudo-file IUNIT the cached one (warning 17 printed,
// status 0, when it is not open; -19 when its directory cannot be loaded).
void CHSPSF(int IUNIT, int IPRI, int& IERR);

// Loads IUNIT's directory unless cached, first storing the cached directory
// of a file opened with mode 1. -28 storing, -27 loading failed.
void CHKPSF(int IMODE, int IUNIT, int IPRI, int& IERR);

// Clears the directory cache (the cached unit stays).
void CLRPFD();

// Appends the current picture of the pseudo-buffer to the cached directory
// and copies its segments to IUNIT; IPICF is the stored picture's number.
// Warning 52 printed (status 0) without a current picture; -56 when it
// cannot be stored (after warning 53 or 25 when the file is full).
void WRIPSF(std::span<std::int32_t> IWORK, int& IPICF, int IUNIT, int IPRI, int& IERR);

// Writes or reads the administration record (NW = 9216 words) of IUNIT.
// GETADM leaves ADM unchanged when the file holds no record beyond its label.
void PUTADM(std::span<const std::int32_t> ADM, int NW, int IUNIT, int IPRI, int& IERR);
void GETADM(std::span<std::int32_t> ADM, int NW, int IUNIT, int IPRI, int& IERR);

// The per-picture and per-segment steps of WRIPSF.
void PUTPIC(int K0, int IUNIT, int IPRI, int& IERR);
void PUTSEG(int IBUF, int IFILE, std::span<const float> WINDOW, std::span<const float> VIEWPT,
            std::string_view TEXT, int IUNIT, int IPRI, int& IERR);

// Lists the pictures of IUNIT on LUN (level 0 all, 1 the marked one).
void LSTPSF(int ILEVEL, int IUNIT, int LUN, int IPRI, int& IERR);

// Prints the cached directory.
void PRIPSF(int IPRI);

// The lowest segment identifier (1-4096) not in the file store selected by
// KSFSEL.
int NXFSID(int& IERR);

// MODE 1 packs the cached directory into ADM, MODE 2 unpacks ADM into it.
void PCKADM(int MODE, std::span<std::int32_t> ADM);

// Characters to words (four a word) and back.
void CHTHOL(std::string_view text, std::span<std::int32_t> words);
std::string CHFHOL(std::span<const std::int32_t> words);

// QDL record N as kit key N + 4098 of the selected file store; the kit's
// status (0, -2 no such record, other negative values failures).
int DELSRC(int N);
int PUTSRC(int N, std::span<const std::int32_t> words);
int GETSRC(int N, std::span<std::int32_t> words, int& nwords);

}  // namespace tendra::qdl
