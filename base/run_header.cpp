#include "base/run_header.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {
namespace {

// Process-wide page counter of the print file.
struct PageState {
  int page = 0;
};

PageState& page_state() {
  static PageState state;
  return state;
}

// Module names count on exactly six characters, blank-padded.
std::string name6(std::string_view module) {
  return fixed_width(module, 6);
}

void write_line(int unit, std::string_view line) {
  unit_write(unit, trim_trailing(line));
}

using Glyph = std::vector<std::string_view>;

std::size_t glyph_width(const Glyph& g) {
  std::size_t w = 0;
  for (std::string_view row : g) w = row.size() > w ? row.size() : w;
  return w;
}

// Row `row` of the glyphs of `word` side by side, each padded to its own
// width and followed by `gap` blanks.
std::string glyph_row(const std::vector<const Glyph*>& word, std::size_t row, std::size_t gap) {
  std::string line;
  for (const Glyph* g : word) {
    std::string cell(row < g->size() ? (*g)[row] : std::string_view());
    cell.resize(glyph_width(*g), ' ');
    line += cell;
    line.append(gap, ' ');
  }
  return line;
}

// ---- Product banner: TENDRA, strokes three wide. The T stands one line
// above the other letters and runs out in a tail below them.

const Glyph kBigT = {"TTTTTTTTTTTT", "TTTTTTTTTTTT", "    TTT", "    TTT", "    TTT", "    TTT",
                     "    TTT",      "    TTT",      "    TTT", "    TTT", "    TTT"};
const Glyph kBigE = {"EEEEEEEEEE", "EEEEEEEEEE", "EEE", "EEE",        "EEEEEEEE",
                     "EEEEEEEE",   "EEE",        "EEE", "EEEEEEEEEE", "EEEEEEEEEE"};
const Glyph kBigN = {"NNN      NNN", "NNNN     NNN", "NNNNN    NNN", "NNNNNN   NNN",
                     "NNN NNN  NNN", "NNN  NNN NNN", "NNN   NNNNNN", "NNN    NNNNN",
                     "NNN     NNNN", "NNN      NNN"};
const Glyph kBigD = {"DDDDDDDD",   "DDDDDDDDD",  "DDD   DDDD", "DDD    DDD", "DDD    DDD",
                     "DDD    DDD", "DDD    DDD", "DDD   DDDD", "DDDDDDDDD",  "DDDDDDDD"};
const Glyph kBigR = {"RRRRRRRR",  "RRRRRRRRR", "RRR   RRRR", "RRR    RRR", "RRR   RRRR",
                     "RRRRRRRRR", "RRRRRRRR",  "RRR  RRR",   "RRR   RRR",  "RRR    RRR"};
const Glyph kBigA = {"    AAAA",    "   AAAAAA",    "  AAA  AAA",   "  AAA  AAA",   " AAA    AAA",
                     " AAAAAAAAAA", "AAAAAAAAAAAA", "AAA      AAA", "AAA      AAA", "AAA      AAA"};

constexpr int kProductLines = 11;
constexpr int kProductIndent = 20;   // columns before the T in the upper half
constexpr int kStemOffset = 4;       // columns from the T's left edge to its stem
constexpr int kTailStep = 2;         // columns the tail moves right per line
constexpr int kTailTextColumn = 40;  // where the ZINDEL role texts begin

// Indent of banner line `line` (0-based): the lower half slants to the left.
int product_indent(int line) {
  const int slant = line > kProductLines / 2 ? line - kProductLines / 2 : 0;
  return kProductIndent - slant;
}

void write_product_banner(int unit, int tail_lines, bool zindel_texts) {
  unit_write(unit, "");
  const std::vector<const Glyph*> rest = {&kBigE, &kBigN, &kBigD, &kBigR, &kBigA};
  const std::size_t t_width = glyph_width(kBigT) + 2;
  for (int line = 0; line < kProductLines; ++line) {
    std::string text(static_cast<std::size_t>(product_indent(line)), ' ');
    std::string t_row(kBigT[static_cast<std::size_t>(line)]);
    t_row.resize(t_width, ' ');
    text += t_row;
    // The other letters start one line below the top of the T.
    if (line >= 1) text += glyph_row(rest, static_cast<std::size_t>(line - 1), 2);
    write_line(unit, text);
  }
  const int stem = product_indent(kProductLines - 1) + kStemOffset;
  for (int k = 1; k <= tail_lines; ++k) {
    std::string text(static_cast<std::size_t>(stem + kTailStep * k - 1), ' ');
    text += "TTT";
    if (zindel_texts && (k == 2 || k == 3)) {
      text.resize(kTailTextColumn - 1, ' ');
      text += k == 2 ? "PRESENTATION MODULE" : "ZINDEL";
    }
    write_line(unit, text);
  }
}

void write_package_block(int unit) {
  unit_write(unit, "");
  unit_write(unit,
             Line().X(16).A("PROGRAM SYSTEM FOR ANALYSIS OF SLENDER MARINE STRUCTURES").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(29).A("DEVELOPED BY").str());
  unit_write(unit, "");
  unit_write(unit, Line().X(26).A("THE TENDRA PROJECT").str());
  unit_write(unit, Line().X(23).A("TENDRA DEVELOPMENT GROUP").str());
  unit_write_empty(unit, 2);
}

// ---- Module banner: the running module in letters seven lines tall,
// strokes two wide; the rest of the batch chain in spaced capitals.

const Glyph& module_glyph(char c) {
  static const Glyph kA = {"  AAAAA",   " AA   AA",  "AA     AA", "AA     AA",
                           "AAAAAAAAA", "AA     AA", "AA     AA"};
  static const Glyph kD = {"DDDDDDD",   "DD    DD", "DD     DD", "DD     DD",
                           "DD     DD", "DD    DD", "DDDDDDD"};
  static const Glyph kE = {"EEEEEEEE", "EE", "EE", "EEEEEE", "EE", "EE", "EEEEEEEE"};
  static const Glyph kG = {" GGGGGGG",  "GG     GG", "GG",      "GG  GGGGG",
                           "GG     GG", "GG     GG", " GGGGGGG"};
  static const Glyph kH = {"HH     HH", "HH     HH", "HH     HH", "HHHHHHHHH",
                           "HH     HH", "HH     HH", "HH     HH"};
  static const Glyph kI = {"IIIIII", "  II", "  II", "  II", "  II", "  II", "IIIIII"};
  static const Glyph kK = {"KK    KK", "KK   KK", "KK  KK",  "KKKKK",
                           "KK  KK",   "KK   KK", "KK    KK"};
  static const Glyph kL = {"LL", "LL", "LL", "LL", "LL", "LL", "LLLLLLLL"};
  static const Glyph kM = {"MM      MM", "MMM    MMM", "MMMM  MMMM", "MM MMMM MM",
                           "MM  MM  MM", "MM      MM", "MM      MM"};
  static const Glyph kN = {"NN     NN", "NNN    NN", "NNNN   NN", "NN NN  NN",
                           "NN  NN NN", "NN   NNNN", "NN    NNN"};
  static const Glyph kO = {" OOOOOOO",  "OO     OO", "OO     OO", "OO     OO",
                           "OO     OO", "OO     OO", " OOOOOOO"};
  static const Glyph kP = {"PPPPPPPP", "PP     PP", "PP     PP", "PPPPPPPP", "PP", "PP", "PP"};
  static const Glyph kR = {"RRRRRRR", "RR    RR", "RR    RR", "RRRRRRR",
                           "RR  RR",  "RR   RR",  "RR    RR"};
  static const Glyph kS = {" SSSSSSS",  "SS     SS", "SS",      " SSSSSSS",
                           "       SS", "SS     SS", " SSSSSSS"};
  static const Glyph kT = {"TTTTTTTT", "   TT", "   TT", "   TT", "   TT", "   TT", "   TT"};
  static const Glyph kU = {"UU     UU", "UU     UU", "UU     UU", "UU     UU",
                           "UU     UU", "UU     UU", " UUUUUUU"};
  static const Glyph kV = {"VV      VV", "VV      VV", " VV    VV", " VV    VV",
                           "  VV  VV",   "   VVVV",    "    VV"};
  static const Glyph kX = {"XX     XX", " XX   XX", "  XX XX",  "   XXX",
                           "  XX XX",   " XX   XX", "XX     XX"};
  static const Glyph kNone = {};
  switch (c) {
    case 'A':
      return kA;
    case 'D':
      return kD;
    case 'E':
      return kE;
    case 'G':
      return kG;
    case 'H':
      return kH;
    case 'I':
      return kI;
    case 'K':
      return kK;
    case 'L':
      return kL;
    case 'M':
      return kM;
    case 'N':
      return kN;
    case 'O':
      return kO;
    case 'P':
      return kP;
    case 'R':
      return kR;
    case 'S':
      return kS;
    case 'T':
      return kT;
    case 'U':
      return kU;
    case 'V':
      return kV;
    case 'X':
      return kX;
    default:
      return kNone;
  }
}

struct ModuleRole {
  std::string_view name;
  std::array<std::string_view, 4> words;
};

constexpr std::array<ModuleRole, 6> kRoles = {{
    {"KAVRIN", {"INPUT", "MODULE"}},
    {"LOSTEG", {"STATIC", "ANALYSIS", "MODULE"}},
    {"MURVAL", {"DYNAMIC", "ANALYSIS", "MODULE"}},
    {"HUXLAN", {"FREQUENCY", "DOMAIN", "ANALYSIS", "MODULE"}},
    {"PESKAR", {"OUTPUT", "MODULE"}},
    {"DAVKET", {"TIME", "SERIES", "TRANSF.", "MODULE"}},
}};

constexpr int kModuleLines = 7;
constexpr std::size_t kRunOfWidth = 9;  // "RUN OF" and blanks before the letters
constexpr std::size_t kLetterGap = 2;
constexpr std::size_t kRoleGap = 2;  // blanks between the letters and the role words

void write_running_module(int unit, const ModuleRole& role) {
  std::vector<const Glyph*> word;
  for (char c : role.name) word.push_back(&module_glyph(c));
  std::size_t letters_width = 0;
  for (const Glyph* g : word) letters_width += glyph_width(*g) + kLetterGap;
  for (int line = 0; line < kModuleLines; ++line) {
    std::string text(line == 1 ? "RUN OF" : "");
    text.resize(kRunOfWidth, ' ');
    text += glyph_row(word, static_cast<std::size_t>(line), kLetterGap);
    const int w = line - 1;  // role words stand beside lines 2 onwards
    if (w >= 0 && w < 4 && !role.words[static_cast<std::size_t>(w)].empty()) {
      text.resize(kRunOfWidth + letters_width + kRoleGap, ' ');
      text += role.words[static_cast<std::size_t>(w)];
    }
    write_line(unit, text);
  }
}

void write_module_banner(int unit, const std::string& module) {
  std::vector<std::string_view> chain = {"KAVRIN", "LOSTEG", "MURVAL"};
  if (module == "HUXLAN" || module == "DAVKET") chain.push_back(module);
  chain.push_back("PESKAR");
  unit_write_empty(unit, 2);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    if (k > 0) unit_write(unit, "");
    if (chain[k] == module) {
      for (const ModuleRole& role : kRoles)
        if (role.name == module) write_running_module(unit, role);
    } else {
      std::string spaced;
      for (char c : chain[k]) {
        if (!spaced.empty()) spaced += ' ';
        spaced += c;
      }
      unit_write(unit, Line().X(29).A(spaced).str());
    }
  }
  unit_write_empty(unit, 2);
}

// ---- The VIV module's own banner: letters five lines tall.

void write_peltos_banner(int unit) {
  static const std::array<std::string_view, 5> kLetters = {
      "     PPPPPPP    EEEEEEE   LL        TTTTTTTT    OOOOOO     SSSSSS",
      "     PP    PP   EE        LL           TT      OO    OO   SS",
      "     PPPPPPP    EEEEE     LL           TT      OO    OO    SSSSSS",
      "     PP         EE        LL           TT      OO    OO         SS",
      "     PP         EEEEEEE   LLLLLLL      TT       OOOOOO    SSSSSSS",
  };
  unit_write(unit, "");
  for (std::string_view row : kLetters) unit_write(unit, row);
  unit_write_empty(unit, 3);
  unit_write(unit, "     PROGRAM FOR EVALUATION AND ANALYSIS OF VORTEX-INDUCED VIBRATIONS");
  unit_write(unit, "     IN SLENDER MARINE STRUCTURES");
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("                     DEVELOPED BY ").str());
  unit_write(unit, Line().X(5).A("               TENDRA DEVELOPMENT GROUP").str());
  unit_write_empty(unit, 2);
}

bool is_batch_chain_module(const std::string& m) {
  return m == "KAVRIN" || m == "LOSTEG" || m == "MURVAL" || m == "HUXLAN" || m == "PESKAR" ||
         m == "DAVKET";
}

void write_release_lines(int unit, std::string_view build_system, std::string_view build_id,
                         std::string_view build_datetime) {
  unit_write(unit, Line()
                       .X(6)
                       .A("RELEASE DATE / VERSION  ")
                       .A(kRelease.date, 10)
                       .A(" / ")
                       .A(release_version_text())
                       .str());
  unit_write(unit, Line()
                       .X(6)
                       .A(trim_trailing(build_system))
                       .X(1)
                       .A(trim_trailing(build_id))
                       .A(" version linked ")
                       .A(build_datetime, 19)
                       .str());
}

void write_execution_time(int unit, std::span<const std::int32_t, 6> t) {
  unit_write_empty(unit, 2);
  unit_write(unit, Line()
                       .X(6)
                       .A("Execution date and time ")
                       .I(t[0], 4)
                       .A("-")
                       .I(t[1], 2, 2)
                       .A("-")
                       .I(t[2], 2, 2)
                       .X(1)
                       .I(t[3], 2, 2)
                       .A(":")
                       .I(t[4], 2, 2)
                       .A(":")
                       .I(t[5], 2, 2)
                       .str());
  unit_write(unit, "");
}

}  // namespace

int release_version_number() {
  return kRelease.major * 1000 + kRelease.minor * 100 + kRelease.patch;
}

std::string release_version_text() {
  return Line().I(kRelease.major, 0).A(".").I(kRelease.minor, 0).A(".").I(kRelease.patch, 0).str();
}

void RUNHDR(std::string_view module, std::string_view build_system, std::string_view build_id,
            std::string_view build_datetime, std::span<const std::int32_t, 6> exec_datetime,
            int& version_number, int print_unit, int& IERR) {
  version_number = release_version_number();
  const std::string version = release_version_text();
  int banner_status = 0;
  HEAD1(module, print_unit, banner_status);
  if (name6(module) == "ZINDEL") {
    if (banner_status < 0) {
      IERR = -1;
      return;
    }
    write_release_lines(print_unit, build_system, build_id, build_datetime);
    write_execution_time(print_unit, exec_datetime);
    return;
  }
  write_release_lines(print_unit, build_system, build_id, build_datetime);
  const int terminal = INSPAR(19);
  unit_write(terminal, "");
  unit_write(terminal, Line().A(" Running ").A(module).X(1).A(version).str());
  unit_write(terminal, "");
  FLUSTD();
  if (banner_status < 0) {
    IERR = -1;
    return;
  }
  write_execution_time(print_unit, exec_datetime);
}

void HEAD1(std::string_view module, int print_unit, int& IERR) {
  const std::string m = name6(module);
  if (is_batch_chain_module(m)) {
    write_product_banner(print_unit, 11, false);
    unit_write_empty(print_unit, 3);
    write_package_block(print_unit);
    write_module_banner(print_unit, m);
  } else if (m == "PELTOS") {
    write_peltos_banner(print_unit);
  } else if (m == "ZINDEL") {
    write_product_banner(print_unit, 8, true);
  } else {
    IERR = -1;
    ERRRTN("HEAD1 ", 701, print_unit, IERR);
  }
}

void ENDMSG(std::string_view module, int print_unit) {
  static constexpr std::string_view kDone = " IS SUCCESSFULLY COMPLETED ---";
  unit_write_empty(print_unit, 2);
  unit_write(print_unit,
             Line().X(3).A("---").T(25).A(" C O N G R A T U L A T I O N S ").X(18).A("---").str());
  const std::string m = name6(module);
  Line line;
  line.X(3);
  if (m == "KAVRIN") {
    line.A("--- THE TENDRA INPUT MODULE   K A V R I N  ").A(kDone);
  } else if (m == "LOSTEG") {
    line.A("--- THE TENDRA STATIC MODULE  L O S T E G  ").A(kDone);
  } else if (m == "MURVAL") {
    line.A("--- THE TENDRA DYNAMIC MODULE  M U R V A L ").A(kDone);
  } else if (m == "PESKAR") {
    line.A("--- THE TENDRA OUTPUT MODULE   P E S K A R ").A(kDone);
  } else {
    line.A("--- AN UNKNOWN TENDRA MODULE     ").A(m, 6).X(4).A(kDone);
  }
  unit_write(print_unit, line.str());
  unit_write_empty(print_unit, 2);
}

void IWAUSE(std::span<const std::int32_t> IWA, int print_unit) {
  unit_write_empty(print_unit, 2);
  unit_write(print_unit, "   WORK ARRAY UTILIZATION (IWA)");
  unit_write_empty(print_unit, 4);
  // MCP(2) and MCP(3) are words 2*NLA+2 and 2*NLA+3, NLA = MCM(6) = word 6.
  const std::int64_t nla = IWA.size() >= 6 ? IWA[5] : 0;
  const std::int64_t high_water_word = 2 * nla + 3;
  if (nla < 1 || high_water_word > static_cast<std::int64_t>(IWA.size())) {
    unit_write(print_unit, "   *** WORK ARRAY CONTROL DATA NOT AVAILABLE ***");
  } else {
    const std::int32_t last_word = IWA[static_cast<std::size_t>(high_water_word - 2)];
    const std::int32_t high_water = IWA[static_cast<std::size_t>(high_water_word - 1)];
    unit_write(print_unit, Line()
                               .X(3)
                               .I(high_water, 10)
                               .A(" PLACES USED OUT OF ")
                               .I(last_word, 10)
                               .A(" AVAILABLE")
                               .str());
  }
  unit_write_empty(print_unit, 2);
}

void PAGHDR(int print_unit) {
  const int page = ++page_state().page;
  unit_write(print_unit,
             Line().A("1").T(30).A("===").A(" TENDRA PAGE ").I(page, 3).A(" ===").str());
  unit_write(print_unit, "");
}

int page_count() {
  return page_state().page;
}

void page_counter_reset() {
  page_state() = PageState{};
}

bool LNKMSG(int print_unit) {
  unit_write_empty(print_unit, 2);
  unit_write(print_unit, "      (Response processing and animation-file code is linked in)");
  unit_write_empty(print_unit, 2);
  return false;
}

}  // namespace tendra
