/*
 * Writes two listings of the control data to the print unit held in MCM(4). DMSCKP dumps the table
 * words as they stand, row by row through ckp_row, so damaged entries can still be printed. DMSLST
 * interprets the same words: it finds the highest array worth listing, then prints a line per
 * array with its name decoded from the name table. Both need at least header words 4 and 6, the
 * unit and the table length, to be readable.
 */
#include "database/checkpoint.h"

#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/control_data.h"
#include "database/named_arrays.h"

namespace tendra {

using namespace dms;

namespace {

// One row of the control-array table: index and the words of MAD, MEL, MCP,
// MFU and MRK at their places in the layout with secondary storage.
std::string ckp_row(std::span<const std::int32_t> mcm, std::int64_t i) {
  // The five words of a row lie NLA apart: with NLA = 20, row 12 shows words 12, 32, 52, 72 and
  // 92. word_or_zero prints 0 for a place beyond the work array. In a database without secondary
  // storage the last two columns show whatever words occupy those places.
  const std::int64_t n = nla(mcm);
  return Line()
      .I(i, 13)
      .I(word_or_zero(mcm, i), 13)
      .I(word_or_zero(mcm, i + n), 11)
      .I(word_or_zero(mcm, i + 2 * n), 14)
      .I(word_or_zero(mcm, i + 3 * n), 11)
      .I(word_or_zero(mcm, i + 4 * n), 12)
      .str();
}

void ckp_array_heading(int u) {
  unit_write_empty(u, 3);
  unit_write(u, Line()
                    .X(9)
                    .A("ARRAY")
                    .X(7)
                    .A("NO. OF")
                    .X(5)
                    .A("WORDS PER")
                    .X(5)
                    .A("CORE")
                    .X(9)
                    .A("FILE")
                    .X(7)
                    .A("RECORD")
                    .str());
  unit_write(u, Line()
                    .X(9)
                    .A("  NO.      ELEMENTS     ELEMENT")
                    .X(5)
                    .A("POINTER       UNIT         KEY ")
                    .str());
  unit_write(u, "");
}

}  // namespace

void DMSCKP(std::string_view ROUTINE, std::span<const std::int32_t> MCM, int ICKP, int& NFIRST,
            int& NLAST) {
  const int u = word(MCM, 4);
  const std::string stars = std::string(16, ' ') + std::string(53, '*');
  unit_write(u, "1");
  unit_write(u, "");
  unit_write(u, "");
  unit_write(u, stars);
  unit_write(u, "");
  unit_write(u, Line().X(16).A("     D A T A   M A N A G E M E N T   S Y S T E M     ").str());
  unit_write(u, "");
  unit_write(u, Line()
                    .X(16)
                    .A("   - CONTENT AT CHECKPOINT ")
                    .I(ICKP, 4)
                    .A(" - ROUTINE ")
                    .A(ROUTINE, 6)
                    .A(" - ")
                    .str());
  unit_write(u, "");
  unit_write(u, stars);
  unit_write(u, "");

  unit_write_empty(u, 3);
  unit_write(
      u,
      Line().X(9).A("INDEX").X(9).A("MAD").X(9).A("MEL         MCP         MFU         MRK").str());
  unit_write(u, "");
  // Rows 1 to 5 are header words, since MAD overlays the header, so they get the plain INDEX
  // heading and not the array heading used below.
  for (int i = 1; i <= 5; ++i) unit_write(u, ckp_row(MCM, i));
  unit_write(u, "1");

  const int n = nla(MCM);
  // Raising comes before lowering, so with NLA below 6 the first limit ends at NLA. Limits that
  // both lie beyond the table meet at its last row: 40 to 50 with NLA = 30 prints row 30 alone.
  // The caller sees the changed limits even when nothing is printed after this.
  if (NFIRST < 6) NFIRST = 6;
  if (NFIRST > n) NFIRST = n;
  if (NLAST > n) NLAST = n;
  if (NLAST < NFIRST) return;
  ckp_array_heading(u);
  // Starting at 20 makes the first block shorter, as the header rows have already been written.
  // From row 6 it holds 30 rows, 6 to 35; the heading then returns before row 36 and after that
  // every 51 rows, next before row 87.
  int count = 20;
  for (int j = NFIRST; j <= NLAST; ++j) {
    if (++count > 50) {
      ckp_array_heading(u);
      count = 0;
    }
    unit_write(u, ckp_row(MCM, j));
  }
}

namespace {

void lst_heading(int u) {
  const std::string dashes = std::string(6, ' ') + std::string(68, '-');
  unit_write(u, dashes);
  unit_write(u, Line()
                    .X(6)
                    .A("Array")
                    .X(4)
                    .A("Array")
                    .X(5)
                    .A("Number of")
                    .X(3)
                    .A("Words per")
                    .X(2)
                    .A("\"Core\"")
                    .X(5)
                    .A("File")
                    .X(4)
                    .A("File")
                    .str());
  unit_write(u, Line()
                    .X(6)
                    .A("number")
                    .X(3)
                    .A("name")
                    .X(6)
                    .A("elements")
                    .X(4)
                    .A("element")
                    .X(4)
                    .A("pointer")
                    .X(4)
                    .A("unit")
                    .X(4)
                    .A("address")
                    .str());
  unit_write(u, dashes);
}

}  // namespace

// MCM is not const because decoding a name may lower the error counter in it. The listing
// otherwise leaves the control data alone.
void DMSLST(std::span<std::int32_t> MCM, int LABEL) {
  const int u = word(MCM, 4);
  if (u <= 0) return;
  const int n = nla(MCM);
  const std::string equals = std::string(13, ' ') + std::string(53, '=');
  unit_write(u, "1");
  unit_write_empty(u, 3);
  unit_write(u, equals);
  unit_write(u, "");
  unit_write(u, Line().X(18).A("D A T A   M A N A G E M E N T   S Y S T E M ").str());
  unit_write(u, "");
  unit_write(u, Line().X(23).A(" - content at checkpoint ").I(LABEL, 5).A(" -").str());
  unit_write(u, "");
  unit_write(u, equals);
  unit_write(u, "");
  unit_write(u, "");

  const std::int64_t end = mcp(MCM, 2);
  // Numbers 1 to 10 belong to the header, so user arrays start at 11 and the capacity is NLA - 10.
  unit_write(u, Line()
                    .X(6)
                    .A("DMS has been \"opened\" to handle a maximum of   :")
                    .I(n - 10, 10)
                    .A(" data arrays")
                    .str());
  unit_write(u, Line()
                    .X(6)
                    .A("Total size of primary storage working space    :")
                    .I(end, 10)
                    .A(" words")
                    .str());
  unit_write(u, Line()
                    .X(6)
                    .A("Largest amount of working space used till now  :")
                    .I(mcp(MCM, 3), 10)
                    .A(" words")
                    .str());
  unit_write(u, Line()
                    .X(6)
                    .A("Currently available working space              :")
                    .I(free_words(MCM), 10)
                    .A(" words")
                    .str());
  unit_write(u, Line()
                    .X(6)
                    .A("Zero flag (if \"on\", released storage is zeroed):")
                    .X(11)
                    .A(word(MCM, 5) == 1 ? "\"off\"" : "\"on\" ")
                    .str());

  const std::span<std::int32_t> t = name_table(MCM);
  // With 10 as the last number the loop below, which starts at 11, lists nothing.
  int last = 10;
  if (!t.empty()) {
    unit_write(u, Line()
                      .X(6)
                      .A("Letter conversion flag (lower to upper)        :")
                      .X(11)
                      .A(t[1] == 1 ? "\"on\" " : "\"off\"")
                      .str());
    // The highest number comes from the name table, capped at NLA so that the loop does not index
    // past the control arrays.
    last = t[2] < n ? t[2] : n;
  } else {
    unit_write(u, " ");
    // Without a name table the highest number in use is found by scanning down to the first
    // nonzero MEL.
    for (int i = n; i >= 11; --i) {
      if (mel(MCM, i) != 0) {
        last = i;
        break;
      }
    }
  }
  unit_write(u, "");
  unit_write(u, "");
  unit_write(u, Line().X(6).A("CURRENTLY DEFINED DATA ARRAYS :").str());
  unit_write(u, "");
  lst_heading(u);

  // MFU and MRK exist only with secondary storage. Without it their values are left out, though
  // the heading keeps the two file columns.
  const bool files = word(MCM, 9) == n;
  for (int i = 11; i <= last; ++i) {
    // Arrays are grouped in tens, with a blank line before 11, 21, 31 and so on.
    if ((i - 1) % 10 == 0) unit_write(u, " ");
    // New pages start at arrays 41, 91, 141 and so on: 30 arrays on the first page, which also
    // carries the summary, and 50 on each later one.
    if (i >= 41 && (i - 41) % 50 == 0) {
      unit_write(u, "1");
      lst_heading(u);
    }
    // An array with no words per element is undefined, so its number stands alone and its other
    // control words are not shown.
    if (mel(MCM, i) < 1) {
      unit_write(u, Line().I(i, 10).str());
      continue;
    }
    std::string name(8, ' ');
    if (!t.empty()) {
      std::int32_t c1 = 0;
      std::int32_t c2 = 0;
      DMSGCD(t, i, c1, c2);
      // Two zero code words mean that no name is stored. They are shown as question marks without
      // calling DMSDCD, so an unnamed array does not count as an error.
      if (c1 == 0 && c2 == 0) {
        name = "   ??   ";
      } else {
        int nchar = 0;
        DMSDCD(MCM, c1, c2, 888, name, nchar);
      }
    }
    Line ln;
    // The column order follows the heading: number of elements (MAD), words per element (MEL),
    // then the position in the work array (MCP).
    ln.I(i, 10).X(5).A(name, 8).I(mad(MCM, i), 10).I(mel(MCM, i), 9).I(mcp(MCM, i), 13);
    if (files) ln.I(mfu(MCM, i), 7).I(mrk(MCM, i), 10);
    unit_write(u, ln.str());
  }
  unit_write(u, std::string(6, ' ') + std::string(68, '-'));
  unit_write_empty(u, 3);
}

}  // namespace tendra
