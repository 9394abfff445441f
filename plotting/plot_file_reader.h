// The plot file IFNPLO and its reader: an array file on the plot-file unit
// (14) whose key, file-pointer table, plot directory (array 1) and
// identification texts (array 2) stay in memory once opened, and whose plots
// (nine array numbers each: control block IPCOM, X, Y, Z, points per set,
// set numbers, dot marks, point numbers, picture texts) are loaded one at a
// time into the caller's work array. All routines set IERR to 0 on entry,
// report failures through ERRRTN on IPRI and then their message lines (none
// when IPRI < 1); IERR > 0 is a warning.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

inline constexpr int kPlotFileSlots = 902;  // 2 + 100 plots of 9 arrays
inline constexpr int kPlotFileMaxPlots = 100;
inline constexpr int kPlotIdWords = 8;         // 32 characters per plot
inline constexpr int kPlotTextWords = 384;     // picture-text block
inline constexpr int kPlotControlWords = 128;  // IPCOM
inline constexpr int kPlotTextStrings = 100;

// The plot-interface state shared by the reader and the writer. One instance
// per process, reached through plot_interface_state().
struct PlotInterfaceState {
  std::array<std::int32_t, 10> key{};
  std::array<std::int32_t, 2 * kPlotFileSlots> mfp{};
  std::array<std::int32_t, kPlotFileMaxPlots> directory{};
  std::array<std::int32_t, kPlotFileMaxPlots * kPlotIdWords> id_texts{};
  int current_plot = 0;
  std::array<std::int32_t, kPlotControlWords> ipcom{};
  std::array<std::int32_t, kPlotTextWords> text{};
  // Start word, signed length (words) and default justification ('L', 'R',
  // 'C') of text strings 1-100; index string - 1.
  std::array<int, kPlotTextStrings> text_start{};
  std::array<int, kPlotTextStrings> text_length{};
  std::array<char, kPlotTextStrings> text_just{};
  std::array<std::int32_t, kPlotIdWords> id_text{};  // the current plot's, writer side
  bool keys_read = false;
  bool plot_initiated = false;
};

PlotInterfaceState& plot_interface_state();

// Clears both flags of the plot interface (before every opening of a file).
void PIRSET();

// MODE 2 reads the key, the table, the directory and the identification
// texts of the file open on unit 14; another MODE creates a new, empty plot
// file there and is set to 3. IERR 10: keys already read (nothing done); 11:
// not a plot file (the key names another unit, does not read, or counts
// plots outside 0-100); negative: an array-file failure.
void PIINPF(int& MODE, int IPRI, int& IERR);

// NPLOT = the number of plots stored; their identification texts (8 words
// each) into IDTXT, as many as fit. IERR -1: no file open.
void PIRECO(std::span<std::int32_t> IDTXT, int& NPLOT, int IPRI, int& IERR);

// Reads the control block of plot IPLOT, makes it the current plot and
// copies it to IPCOMO (128 words). IERR -1: no file open; 2: IPLOT outside
// the plots stored; 3: nothing stored for IPLOT; negative from the file.
void PIRIPC(int IPLOT, std::span<std::int32_t> IPCOMO, int IPRI, int& IERR);

// Lays out the current plot's arrays in a work array of LWA words from IFREE
// on (one-based); IFREE becomes the next free word. A pointer stays 0 for an
// array the plot does not have. IERR -1: no file open; -2: IPLOT not the
// current plot; -3: the work array is too small or a count is negative
// (pointers 0, IFREE unchanged).
void PISEPO(int IPLOT, int& LX, int& LY, int& LZ, int& LNP, int& LSN, int& LMK, int& LNUM,
            int& LTXT, int& IFREE, int LWA, int IPRI, int& IERR);

// Reads the current plot's data into the given places, each used up to the
// size PISEPO lays out for it, expands single-set axes of storage type 2 and
// stamps the reading date and time into text string 4. An array on the file
// that does not fit its place is refused (-4), as are points per set below 1
// or summing past an axis's point count (-4, label -104). IERR -1: no file
// open or IPLOT not the current plot.
void PIREPL(int IPLOT, std::span<float> X, std::span<float> Y, std::span<float> Z,
            std::span<std::int32_t> NPTS, std::span<std::int32_t> ISETNO,
            std::span<std::int32_t> MARK, std::span<std::int32_t> NUMB,
            std::span<std::int32_t> TEXT, int IPRI, int& IERR);

// Words of a picture-text block: 384.
int PINTXW();

// Position (from 1) of the first or last non-blank character; 0 when blank.
int IFSTNB(std::string_view STRING);
int ILSTNB(std::string_view STRING);

// Sets the text-string table (start words, lengths, default justifications)
// for plot type IPLTTY.
void plot_text_layout(PlotInterfaceState& s, int IPLTTY);

}  // namespace tendra
