/*
 * Reads a sequence of load groups from input cards and packs it into one integer and one real
 * block that are appended to the caller's stores. LOSGB7 drives the work: it stores a short head
 * for two of the three analysis kinds, reads group after group into a LoadSequence, flattens that
 * with load_block_words, checks it against the basis block on a restart, echoes it and copies it
 * in. The readers share one card position, so each must leave the current card where the next
 * expects it. Below LOSGB7, failures are recorded in a Failure, and LOSGB7 reports them once
 * reading or comparison has stopped.
 */
#include "static_module/load_groups.h"

#include <algorithm>
#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "static_module/static_input_support.h"

namespace tendra {

namespace {

// Counts read from input are bounded before any sum or loop uses them: the
// results of a million load steps fill any static results table, and an
// iteration count near the integer range would overflow its counter.
constexpr int kMaxLoadSteps = 1'000'000;
constexpr int kMaxLoadIterations = 1'000'000;

using static_input::put;

// Each load type is four characters, and its position is its code from 1. The order is therefore
// part of the stored data: moving a keyword would change the meaning of blocks already written and
// break the constants below.
constexpr std::string_view kKeywords =
    "VOLUDISPSFORCURRTENSROLLISTRFLOAFRICSPRIBENDTEMPPRESFRITPIPEWINCMEMOBOUN";
// Indexed by load type code minus 1, so the order must follow kKeywords.
constexpr std::string_view kEchoTexts[kLoadTypes] = {
    "Volume forces",
    "Specified displacements",
    "Specified forces",
    "Current forces",
    "Tensioner forces",
    "Roller contact forces",
    "Pre-stressed segments",
    "Floater force models",
    "Bottom friction forces",
    "Linear spring forces",
    "Bending stiffness",
    "Temperature",
    "Internal pressure",
    "Bottom friction forces incl. contribution to torsion",
    "Pipe-in-pipe contact forces",
    "Run winch",
    "Material memory formulation",
    "Boundary changes",
};
// Codes of the types with special handling, as positions in kKeywords. TEMP starts at character
// 44, which gives 44 / 4 + 1 = 12.
constexpr int kTemp = 12;
constexpr int kPres = 13;
constexpr int kFric = 9;
constexpr int kFrit = 14;
constexpr int kPipe = 15;
constexpr int kWinc = 16;
constexpr int kBoun = 18;
// Four words for the node card (line, segment, node, IOPTIO) plus seven for the card that follows
// it.
constexpr int kBounWords = 11;
// One word for the name length in words, 15 words of four characters for the 60-character file
// name, and one for the format code.
constexpr int kStafemHead = 17;
// Four reals, the catenary parameters; this head takes no integer words.
constexpr int kCatfemHead = 4;

constexpr std::string_view kHeadingLine = "ERROR INPUT CONCERNING LOAD GROUP SPECIFICATIONS:";

std::string_view keyword(int k) {
  return kKeywords.substr(static_cast<std::size_t>(4 * (k - 1)), 4);
}

// Returns 0 for a word that is not a load type. read_entries takes that as the end of the group
// rather than as an error, because the card may be the next group's or the next data group's
// identifier.
int keyword_code(std::string_view word) {
  for (int k = 1; k <= kLoadTypes; ++k) {
    if (keyword(k) == word) return k;
  }
  return 0;
}

// A failure of the reader: its message is printed by the caller.
struct Failure {
  // A status of 0 means no failure, and LOSGB7 stops on anything else. The label is passed on to
  // ERRRTN with it.
  int label = 0;
  int status = 0;
};

// Only records the failure. The detailed message is printed where the fault is found, and the
// error stack entry follows later from report.
void fail(Failure& f, int label, int status) {
  f.label = label;
  f.status = status;
}

// Separates the end of the input (label 7010, status -999) from an unreadable item (label 7000,
// status -1). Callers test it before they store the values of the card, so a failed read adds no
// words for that card.
bool card_read_failed(Failure& f) {
  if (FRDSTA() < 0) {
    fail(f, FRDEOF() ? 7010 : 7000, FRDEOF() ? -999 : -1);
    return true;
  }
  return false;
}

void group_line(int unit, int g) {
  put(unit, Line().X(3).A(kHeadingLine));
  put(unit, Line().A("   Load group: ").I(g, 3));
}

void catenary_echo(int unit, const float* v) {
  put(unit, Line().X(3).A("PARAMETERS FOR CATENARY EQUILIBRIUM CALCULATION:"));
  unit_write(unit, "");
  const std::array<std::string, 4> labels = static_input::catenary_parameter_labels(false);
  for (int k = 0; k < 4; ++k) {
    Line l;
    l.X(3).A(labels[static_cast<std::size_t>(k)]).X(1);
    // LOSGB7 presets the parameters to -1000 before reading, so a value below -999 is one the user
    // left to its default.
    if (v[k] < -999.0F) {
      l.A("DEFAULT VALUE");
    } else {
      l.G(v[k], 12, 5);
    }
    put(unit, l);
  }
}

// What the steps of reading one load group's entries share: the group, the
// stores the entries go to and the entry being read.
struct LoadEntryReading {
  int g;
  LoadSequence& seq;
  LoadGroupData& data;
  int& pipe_status;
  int unit;
  Failure& f;
  std::string word = std::string(4, ' ');  // keyword of the entry
  int k = 0;                               // its load type
  int n = 0;                               // its count
  // An index and not a pointer, because appending to data.ints may move its storage before the
  // count is written.
  std::size_t count_at = 0;                // the word of data.ints that holds its data count
  int ioptio = 0;                          // kept from one boundary card to the next
};

// The entry's load type taken by the group; false after the refusal of a
// type the group names twice.
bool claim_load_type(LoadEntryReading& r) {
  // Every type but BOUN may be claimed once in the whole sequence, since its slot holds the number
  // of the group that applies it. BOUN has a flag for each group instead, so several groups may
  // change boundaries, but each only once.
  const int g = r.g, k = r.k;
  LoadSequence& seq = r.seq;
  bool multiple = false;
  if (k == kBoun) {
    auto& flag = seq.boundary[static_cast<std::size_t>(g - 1)];
    multiple = flag == 1;
    flag = 1;
  } else {
    auto& slot = seq.slots[static_cast<std::size_t>(k - 1)];
    multiple = slot != 0;
    if (!multiple) {
      slot = g;
      // FRIC and FRIT exclude each other. Claiming one puts the negative group number in the
      // other's slot: FRIC in group 2 gives FRIC 2 and FRIT -2. A later FRIT then finds a nonzero
      // slot and is refused, while the sign still shows that FRIT itself was not applied.
      if (k == kFrit && seq.slots[kFric - 1] == 0) seq.slots[kFric - 1] = -g;
      if (k == kFric && seq.slots[kFrit - 1] == 0) seq.slots[kFrit - 1] = -g;
    }
  }
  if (!multiple) return true;
  fail(r.f, 7110, -1);
  put(r.unit, Line().X(3).A(kHeadingLine));
  put(r.unit, Line().X(3).A("Multiple specification of load type"));
  put(r.unit, Line().A("   Load group: ").I(g, 3));
  put(r.unit, Line().A("   Load type : ").A(r.word));
  return false;
}

// Temperature cards (first element, segment and element or ALL, the
// temperature) or pressure cards (first element and three values).
bool read_temperature_or_pressure_cards(LoadEntryReading& r) {
  LoadGroupData& data = r.data;
  if (r.n < 0) r.n = 0;
  for (int i = 1; i <= r.n; ++i) {
    NXTCRD();
    int first = 0;
    FRDIN1(first);
    if (r.k == kPres) {
      float v[3] = {0.0F, 0.0F, 0.0F};
      FRDRE3(v[0], v[1], v[2]);
      if (card_read_failed(r.f)) return false;
      // Each card adds three integers and three reals, padded with zeros here and in the
      // temperature branch. Integer and real data of an entry thus run in step, and one count
      // serves both.
      data.ints.insert(data.ints.end(), {first, 0, 0});
      data.reals.insert(data.reals.end(), {v[0], v[1], v[2]});
      continue;
    }
    int seg_el[2] = {0, 0};
    bool legal = true;
    for (int& v : seg_el) {
      std::int32_t w = 0;
      int flag = 0;
      NXTALF(w, flag);
      // A flag of 0 from NXTALF is treated as a word, which must be ALL and is stored as 0.
      // Otherwise the item is read as a number. An illegal word is only noted here, so that a
      // reader failure on the same card is reported first.
      if (flag == 0 && !FRDEOF()) {
        legal = legal && unpack4(w) == "ALL ";
        v = 0;
      } else {
        FRDIN1(v);
      }
    }
    float temp = 0.0F;
    FRDRE1(temp);
    if (card_read_failed(r.f)) return false;
    // A negative element number is echoed as a linear variation. The first card has no earlier
    // card to vary from, so it may not carry one.
    if (!legal || (i == 1 && seg_el[1] < 0)) {
      fail(r.f, 7200, -1);
      group_line(r.unit, r.g);
      put(r.unit, Line().X(3).A("Temperature load input is illegal:"));
      PRCARD(i, r.unit);
      return false;
    }
    data.ints.insert(data.ints.end(), {first, seg_el[0], seg_el[1]});
    data.reals.insert(data.reals.end(), {temp, 0.0F, 0.0F});
  }
  // The count read from the card is in cards, but the stored count is in words: 2 cards become 6.
  // The echo uses it to step over the data.
  data.ints[r.count_at] = 3 * r.n;
  return true;
}

// The pipe-in-pipe contact status: ENTE or NOT on a card of its own for a
// count of 1, entered for 0.
bool read_pipe_contact_status(LoadEntryReading& r) {
  const int n = r.n, unit = r.unit;
  if (n == 1) {
    NXTCRD();
    std::string w(4, ' ');
    DECC1(w, 4);
    if (card_read_failed(r.f)) return false;
    if (w == "ENTE") {
      r.pipe_status = 1;
    } else if (w == "NOT ") {
      r.pipe_status = 0;
    } else {
      fail(r.f, 7300, -1);
      group_line(unit, r.g);
      put(unit, Line().X(3).A("Pipe-in-pipe contact input status is illegal: ").A(w));
      return false;
    }
  } else if (n == 0) {
    r.pipe_status = 1;
  } else if (n > 1) {
    fail(r.f, 7301, -1);
    group_line(unit, r.g);
    put(unit, Line()
                  .X(3)
                  .A("Pipe-in-pipe contact specfication is illegal: ")
                  .A("   ISPEC =")
                  .I(n, 5)
                  .X(2)
                  .A("** ERROR INPUT **"));
    return false;
  }
  // One status word is stored whatever count was given, so the stored count is set to 1. For a
  // negative count no card is read and the status stays as it was passed in, which is 0 from
  // LOSGB7 because PIPE can be claimed only once.
  r.data.ints[r.count_at] = 1;
  r.data.ints.push_back(r.pipe_status);
  r.data.reals.push_back(0.0F);
  return true;
}

// Winch cards: the winch and its new length.
bool read_winch_cards(LoadEntryReading& r) {
  if (r.n < 0) r.n = 0;
  // One integer and one real for each card, so here the number of cards is also the number of
  // words.
  r.data.ints[r.count_at] = r.n;
  for (int i = 1; i <= r.n; ++i) {
    NXTCRD();
    int winch = 0;
    float length = 0.0F;
    FRDIN1(winch);
    FRDRE1(length);
    if (card_read_failed(r.f)) return false;
    r.data.ints.push_back(winch);
    r.data.reals.push_back(length);
  }
  return true;
}

// Boundary changes: each a node card with IOPTIO, then its seven boundary
// codes (IOPTIO 0) or the master node it is assigned to (IOPTIO -1).
bool read_boundary_change_cards(LoadEntryReading& r) {
  LoadGroupData& data = r.data;
  const int unit = r.unit;
  if (r.n < 0) r.n = 0;
  data.ints[r.count_at] = kBounWords * r.n;
  for (int i = 1; i <= r.n; ++i) {
    NXTCRD();
    int line = 0;
    int seg = 0;
    int node = 0;
    FRDIN4(line, seg, node, r.ioptio);
    if (card_read_failed(r.f)) return false;
    // Checked before the second card is read, because IOPTIO decides how that card is interpreted.
    if (r.ioptio != 0 && r.ioptio != -1) {
      fail(r.f, 7600, -1);
      put(unit, Line().X(3).A("ERROR INPUT :"));
      put(unit, Line().A("   Illegal value of IOPTIO : ").I(r.ioptio, 5));
      return false;
    }
    data.ints.insert(data.ints.end(), {line, seg, node, r.ioptio});
    NXTCRD();
    if (r.ioptio == 0) {
      // The starting value -1 lies outside the ranges the echo accepts. A code that the reader
      // leaves untouched is therefore marked there as an input error instead of passing as a free
      // or fixed direction.
      int c[7] = {-1, -1, -1, -1, -1, -1, -1};
      FRDIN5(c[0], c[1], c[2], c[3], c[4]);
      FRDIN2(c[5], c[6]);
      if (card_read_failed(r.f)) return false;
      data.ints.insert(data.ints.end(), c, c + 7);
    } else {
      int m[3] = {0, 0, 0};
      FRDIN3(m[0], m[1], m[2]);
      if (card_read_failed(r.f)) return false;
      // A further item after the three master node numbers is refused. It is read into extra only
      // to show it in the message.
      if (CARDBL()) {
        int extra = 0;
        FRDIN1(extra);
        fail(r.f, 7000, -1);
        put(unit, Line().A("ERROR INPUT "));
        put(unit, Line().A("   Please specify only line number, segment number"));
        put(unit, Line().A("   and local node number for the master node that"));
        put(unit, Line().A("   is to be assigned during boundary condition,"));
        put(unit, Line().A("   changes. The input line contains at"));
        put(unit, Line().A("   least one too many numbers : "));
        put(unit, Line().A(" ILINM    ISEGM    INODM "));
        put(unit, Line().I(m[0], 9).I(m[1], 9).I(m[2], 9).I(extra, 9));
        return false;
      }
      // Four zeros fill the entry up to the 11 words of kBounWords, so that both forms of a
      // boundary change have the same length and can be stepped through without looking at IOPTIO.
      data.ints.insert(data.ints.end(), {m[0], m[1], m[2], 0, 0, 0, 0});
    }
    // Boundary changes have no real data, but zeros are stored so that the real position still
    // advances by the same count as the integer one.
    data.reals.insert(data.reals.end(), kBounWords, 0.0F);
  }
  return true;
}

// The analysis steps from an entry to the next by its count: a type without
// data words must have none.
bool check_load_type_without_data(LoadEntryReading& r) {
  if (r.n == 0) return true;
  fail(r.f, 7700, -1);
  group_line(r.unit, r.g);
  put(r.unit, Line().X(3).A("A load type without data must have no count"));
  put(r.unit, Line().A("   Load type : ").A(r.word));
  put(r.unit, Line().A("   Count     : ").I(r.n, 6));
  return false;
}

// The cards of the entry after its keyword card; false when reading stops.
bool read_load_type_data(LoadEntryReading& r) {
  switch (r.k) {
    case kTemp:
    case kPres:
      return read_temperature_or_pressure_cards(r);
    case kPipe:
      return read_pipe_contact_status(r);
    case kWinc:
      return read_winch_cards(r);
    case kBoun:
      return read_boundary_change_cards(r);
    default:
      return check_load_type_without_data(r);
  }
}

// Reads one load group's entries after its NSTEP card. The current card on
// return is the first card that is not an entry.
void read_entries(int g, LoadSequence& seq, LoadGroupData& data, int& pipe_status, int unit,
                  Failure& f) {
  LoadEntryReading r{g, seq, data, pipe_status, unit, f};
  int entries = 0;
  for (;;) {
    // Advances past the last card of the previous entry, or past the NSTEP card on the first pass.
    // It comes before the test on the number of entries, so the current card is the unread next
    // one on that return as well.
    NXTCRD();
    if (entries == kLoadTypes) return;
    FRDRST();
    r.word = std::string(4, ' ');
    DECC1(r.word, 4);
    if (FRDEOF() || r.word == "    ") {
      fail(f, 7010, -999);
      put(unit, Line().X(3).A(kHeadingLine));
      put(unit, Line().X(3).A("Empty input file assumed"));
      return;
    }
    r.k = keyword_code(r.word);
    // The card's first word has been consumed here, but the card stays current. LOSGB7 calls
    // FRDRST before it decodes the same card as a group identifier.
    if (r.k == 0) return;
    ++entries;
    if (!claim_load_type(r)) return;
    r.n = 0;
    FRDIN1(r.n);
    if (card_read_failed(f)) return;
    // Each entry is laid out as type code, word count and data. The count from the card is a
    // placeholder that the data readers overwrite with the number of words they stored.
    data.ints.push_back(r.k);
    r.count_at = data.ints.size();
    data.ints.push_back(r.n);
    if (!read_load_type_data(r)) return;
  }
}

// Compares the new loading sequence with the basis run's block. False
// after the failure's message.
bool compatible_with_basis(const std::vector<std::int32_t>& ints, const std::vector<float>& reals,
                           std::span<const std::int32_t> INTINP, std::span<const float> REAINP,
                           int ip_old, int rp_old, int restart_step, int unit, Failure& f) {
  // Takes word numbers from 1 within the old block, whose start ip_old also counts from 1; with
  // ip_old 101, word 3 is INTINP[102]. A word outside the store gives 0 and clears ok. Callers
  // must test ok as well as the value, since 0 could equal the new word.
  const auto old_int = [&](std::int64_t w, bool& ok) -> std::int32_t {
    const std::int64_t i = ip_old + w - 2;
    if (i < 0 || i >= static_cast<std::int64_t>(INTINP.size())) {
      ok = false;
      return 0;
    }
    return INTINP[static_cast<std::size_t>(i)];
  };
  const auto incompatible = [&](int g) {
    fail(f, 7400, -1);
    put(unit, Line().X(3).A(kHeadingLine));
    put(unit, Line().A("   Incompatible load group specifications compared "));
    put(unit, Line().A("   to previous analysis; Load group ").I(g, 3));
    return false;
  };
  bool ok = true;
  const int nlg = ints[2];
  const int nlg_old = old_int(3, ok);
  if (!ok) return incompatible(1);
  const auto count_message = [&]() {
    fail(f, 7410, -1);
    put(unit, Line().X(3).A(kHeadingLine));
    put(unit, Line().A("   Incompatible load group specifications compared "));
    put(unit, Line().A("   to previous analysis"));
    put(unit, Line().A("   Number of load groups previous analysis: ").I(nlg_old, 5));
    put(unit, Line().A("   Number of load groups present analysis : ").I(nlg, 5));
    return false;
  };
  // A restart may add load groups after those of the basis run but may not drop any.
  if (nlg_old > nlg || nlg_old < 0) return count_message();
  int total_old = 0;
  for (int g = 1; g <= nlg_old; ++g) {
    // The header holds a position and a length for each group: integer pairs from word 6 and real
    // pairs from word 42. Group 2 thus has words 8 and 9, and 44 and 45. Equal positions can be
    // required because both blocks count them from their own start.
    const int dint = 6 + 2 * (g - 1);
    const int dreal = 42 + 2 * (g - 1);
    for (const int w : {dint, dint + 1, dreal, dreal + 1}) {
      if (old_int(w, ok) != ints[static_cast<std::size_t>(w - 1)] || !ok) return incompatible(g);
    }
    const int at = ints[static_cast<std::size_t>(dint - 1)];
    const int len = ints[static_cast<std::size_t>(dint)];
    for (int w = at; w < at + len; ++w) {
      if (old_int(w, ok) != ints[static_cast<std::size_t>(w - 1)] || !ok) return incompatible(g);
    }
    // The first integer word of a group is its number of load steps, so this sums the steps of the
    // basis run's sequence.
    total_old += old_int(at, ok);
  }
  // New groups are accepted only when the restart begins at or after the end of the old sequence.
  // With old groups of 10 and 5 steps, a restart from step 15 may add a group, one from step 12
  // may not.
  if (nlg > nlg_old && restart_step < total_old) return count_message();
  for (int g = 1; g <= nlg_old; ++g) {
    const int rat = ints[static_cast<std::size_t>(42 + 2 * (g - 1) - 1)];
    const int rlen = ints[static_cast<std::size_t>(42 + 2 * (g - 1))];
    for (int w = rat; w < rat + rlen; ++w) {
      const std::int64_t i = rp_old + w - 2;
      // The reals are compared exactly, without a tolerance, so the restart input must give values
      // that read to the same numbers. This includes the required accuracy, the first real of each
      // group.
      if (i < 0 || i >= static_cast<std::int64_t>(REAINP.size()) ||
          REAINP[static_cast<std::size_t>(i)] != reals[static_cast<std::size_t>(w - 1)]) {
        return incompatible(g);
      }
    }
  }
  return true;
}

void report(Failure& f, int unit, int& IERR) {
  // IERR is set first because ERRRTN receives it as an argument.
  IERR = f.status;
  ERRRTN("LOSGB7", f.label, unit, IERR);
}

}  // namespace

// Builds a group without reading cards. The types must be ones without data words, because each
// gets a count of 0. The slots are set directly, without the duplicate check of claim_load_type,
// so the caller must not pass a type that is already claimed.
void LoadSequence::add_plain_group(int nstep, int maxit, float racu, std::span<const int> types) {
  const int g = static_cast<int>(groups.size()) + 1;
  LoadGroupData d;
  d.ints = {nstep, maxit};
  d.reals = {racu};
  for (const int k : types) {
    d.ints.push_back(k);
    d.ints.push_back(0);
    slots[static_cast<std::size_t>(k - 1)] = g;
  }
  groups.push_back(std::move(d));
  total_steps += nstep;
}

void load_block_words(const LoadSequence& seq, std::vector<std::int32_t>& ints,
                      std::vector<float>& reals) {
  // The header is reserved first so that group data starts right after it. Its words are filled by
  // index as the vector grows, which stays valid when the storage moves.
  ints.assign(kLoadBlockHeader, 0);
  reals.clear();
  ints[0] = kLoadTypes;
  ints[1] = kOnceOnlyLoadTypes;
  ints[2] = static_cast<std::int32_t>(seq.groups.size());
  ints[3] = kLoadSlotWord;
  ints[4] = kBoundaryFlagWord;
  for (std::size_t g = 0; g < seq.groups.size(); ++g) {
    const LoadGroupData& d = seq.groups[g];
    // Positions count from 1 within the block and are taken before the group's words are appended.
    // If the first group has one real and the second four, their real positions are 1 and 2.
    ints[5 + 2 * g] = static_cast<std::int32_t>(ints.size()) + 1;
    ints[6 + 2 * g] = static_cast<std::int32_t>(d.ints.size());
    ints[41 + 2 * g] = static_cast<std::int32_t>(reals.size()) + 1;
    ints[42 + 2 * g] = static_cast<std::int32_t>(d.reals.size());
    ints.insert(ints.end(), d.ints.begin(), d.ints.end());
    reals.insert(reals.end(), d.reals.begin(), d.reals.end());
  }
  std::copy(seq.slots.begin(), seq.slots.end(), ints.begin() + (kLoadSlotWord - 1));
  std::copy(seq.boundary.begin(), seq.boundary.end(), ints.begin() + (kBoundaryFlagWord - 1));
}

// Walks the stored words rather than the cards, so it shows what the block will hold. Illegal
// boundary data is marked and sets status to -2, but the echo continues so that one run shows all
// such marks. The status is not reset here, so the caller must clear it first.
void echo_loading_sequence(const LoadSequence& seq, int unit, int& status) {
  static_input::heading(unit, "FEM ANALYSIS PARAMETERS", "DATA GROUP B5", true);
  put(unit, Line().X(3).A("LOADING SEQUENCE:"));
  const auto mark = [](bool bad) { return bad ? "  ** ERROR INPUT **" : ""; };
  for (std::size_t gi = 0; gi < seq.groups.size(); ++gi) {
    const LoadGroupData& d = seq.groups[gi];
    unit_write(unit, "");
    put(unit, Line().A("   Load group data.  Load group ").I(static_cast<int>(gi) + 1, 3));
    put(unit, Line().A("   Number of load steps ...........:").I(d.ints[0], 6));
    put(unit, Line().A("   Maximum number of iterations ...:").I(d.ints[1], 6));
    put(unit, Line().A("   Required accuracy ..............:").E(d.reals[0], 12, 3));
    // Both positions start after the group's own data: i skips the step and iteration counts, r
    // skips the accuracy. They must advance together for every type with data, or later entries
    // would be printed with the wrong reals.
    std::size_t i = 2;
    std::size_t r = 1;
    bool first = true;
    while (i + 1 < d.ints.size()) {
      const int k = d.ints[i];
      const int n = d.ints[i + 1];
      put(unit, Line()
                    .A(first ? "   Application of..................: "
                             : "                                     ")
                    .A(kEchoTexts[k - 1]));
      first = false;
      const auto w = [&](std::size_t j) { return d.ints[i + 2 + j]; };
      const auto rv = [&](std::size_t j) { return d.reals[r + j]; };
      if (k == kTemp) {
        put(unit, Line().A("     Line   Seg   El.   Temp."));
        for (std::size_t t = 0; t + 2 < static_cast<std::size_t>(n); t += 3) {
          std::string_view note = "";
          // The tests are ordered so that the last match wins. ALL for both segment and element
          // stores 0 and 0, which first gives "Whole segment" and is then replaced by "Whole
          // line".
          if (w(t + 2) < 0) note = "Lin. variation";
          if (w(t + 2) == 0) note = "Whole segment";
          if (w(t + 1) == 0) note = "Whole line";
          put(unit,
              Line().X(2).I(w(t), 6).I(w(t + 1), 6).I(w(t + 2), 6).G(rv(t), 12, 4).X(2).A(note));
        }
        r += static_cast<std::size_t>(n);
      } else if (k == kPres) {
        put(unit, Line().A("      Mrl       Pressi     Dpress      Vveli"));
        for (std::size_t t = 0; t + 2 < static_cast<std::size_t>(n); t += 3) {
          put(unit, Line().X(3).I(w(t), 6).G(rv(t), 11, 4).G(rv(t + 1), 11, 4).G(rv(t + 2), 11, 4));
        }
        r += static_cast<std::size_t>(n);
      } else if (k == kPipe) {
        put(unit, Line().X(5).A(w(0) == 1 ? "(Initally entered)" : "(Initally not entered)"));
        r += 1;
      } else if (k == kWinc) {
        put(unit, Line().A("      Winch     Run length"));
        for (std::size_t t = 0; t < static_cast<std::size_t>(n); ++t) {
          put(unit, Line().X(3).I(w(t), 6).G(rv(t), 15, 5));
        }
        r += static_cast<std::size_t>(n);
      } else if (k == kBoun) {
        for (std::size_t t = 0; t + kBounWords - 1 < static_cast<std::size_t>(n); t += kBounWords) {
          const int opt = w(t + 3);
          const bool bad_node = w(t) < 1 || w(t + 1) < 1 || w(t + 2) < 1 || (opt != 0 && opt != -1);
          put(unit, Line().X(3).A("  Line  Segment   Node   IOPTIO ; Node no for boundary change"));
          put(unit,
              Line().X(3).I(w(t), 6).I(w(t + 1), 9).I(w(t + 2), 7).I(opt, 9).A(mark(bad_node)));
          if (bad_node) status = -2;
          if (opt == 0) {
            // The first code may be 0 to 10, the other six only 0 or 1.
            bool bad = w(t + 4) < 0 || w(t + 4) > 10;
            for (std::size_t c = 5; c <= 10; ++c) bad = bad || (w(t + c) != 0 && w(t + c) != 1);
            put(unit, Line().X(3).A("IPOS  IX  IY  IZ IRX IRY IRZ ; Boundary conditions"));
            Line l;
            l.X(3);
            for (std::size_t c = 4; c <= 10; ++c) l.I(w(t + c), 4);
            l.A(mark(bad));
            put(unit, l);
            if (bad) status = -2;
          } else if (opt == -1) {
            const bool bad = w(t + 4) < 1 || w(t + 5) < 1 || w(t + 6) < 1;
            put(unit, Line().X(3).A("  Line  Segment   Node          ; Master node "));
            put(unit, Line().X(3).I(w(t + 4), 6).I(w(t + 5), 9).I(w(t + 6), 7).A(mark(bad)));
            if (bad) status = -2;
          }
        }
        r += static_cast<std::size_t>(n);
      }
      i += 2 + static_cast<std::size_t>(std::max(n, 0));
    }
  }
  unit_write(unit, "");
  put(unit, Line().X(3).A("TOTAL NO OF LOAD STEPS :").I(seq.total_steps, 6));
}

void LOSGB7(int group, int run_type, std::span<std::int32_t> INTINP, std::span<float> REAINP,
            int& ipint, int& iprea, int& ip_old_int, int& ip_old_real, int /*nltyp*/, int /*nonce*/,
            int restart_step, int unit, int& IERR) {
  IERR = 0;
  // One limit serves both stores, so the smaller of the two decides whether there is room.
  const int limit = static_cast<int>(std::min(INTINP.size(), REAINP.size()));
  Failure f;
  constexpr int kCatfem = 9;
  constexpr int kStafem = 10;
  if (group == kCatfem) {
    static_input::heading(unit, "CATFEM ANALYSIS PARAMETERS", "DATA GROUP B5");
    NXTCRD();
    float v[4] = {-1000.0F, -1000.0F, -1000.0F, -1000.0F};
    FRDRE4(v[0], v[1], v[2], v[3]);
    if (!static_input::store_room(ipint, 0, iprea, kCatfemHead, limit, unit)) {
      IERR = -2;
      ERRRTN("LOSGB7", 7900, unit, IERR);
      NXTCRD();
      return;
    }
    // ipint and iprea are the next free words counted from 1, hence the offset of -1 at each
    // store. The head is stored and echoed before the reader status is tested, so the position has
    // already moved when a read failure is reported.
    std::copy(v, v + 4, REAINP.begin() + (iprea - 1));
    iprea += kCatfemHead;
    catenary_echo(unit, v);
    if (FRDSTA() < 0) {
      fail(f, 7000, -1);
      report(f, unit, IERR);
      NXTCRD();
      return;
    }
  } else if (group == kStafem) {
    static_input::heading(unit, "STAFEM ANALYSIS PARAMETERS", "DATA GROUP B5");
    NXTCRD();
    const std::string name = static_input::read_file_name(60, true);
    int format = 1;
    FRDIN1(format);
    put(unit, Line().X(3).A("Start configuration file : ").A(name));
    put(unit, Line().X(3).A("File format code ........: ").I(format, 4));
    if (!static_input::store_room(ipint, kStafemHead, iprea, 0, limit, unit)) {
      IERR = -2;
      ERRRTN("LOSGB7", 7900, unit, IERR);
      NXTCRD();
      return;
    }
    INTINP[static_cast<std::size_t>(ipint - 1)] = 15;
    PACKA4(name, INTINP.subspan(static_cast<std::size_t>(ipint), 15), 60);
    // With ipint still at the start of the head, this is its 17th word, directly after the 15
    // words of the name.
    INTINP[static_cast<std::size_t>(ipint + 15)] = format;
    ipint += kStafemHead;
    if (FRDSTA() < 0) {
      fail(f, 7000, -1);
      report(f, unit, IERR);
      NXTCRD();
      return;
    }
  } else {
    static_input::heading(unit, "FEM ANALYSIS ARBITRARY", "DATA GROUP B5");
  }

  LoadSequence seq;
  // Declared outside the group loop, so a value the reader leaves untouched on a later group's
  // card keeps that of the group before, and on the first card the value set here.
  int nstep = 0;
  int maxit = 10;
  float racu = 1.0E-6F;
  int pipe_status = 0;
  NXTCRD();
  for (int g = 1; g <= kMaxLoadGroups; ++g) {
    FRDRST();
    IdWords words;
    for (std::string& w : words) {
      w.assign(4, ' ');
      DECC1(w, 4);
    }
    if (FRDEOF() || words[0] == "    ") {
      fail(f, 7010, -999);
      put(unit, Line().X(3).A(kHeadingLine));
      put(unit, Line().X(3).A("Empty input file assumed"));
      break;
    }
    if (words[0] != "LOAD" || words[1] != "GROU" || words[2] != "DATA") {
      // A missing identifier is an error only for the first group. After that it ends the sequence
      // normally, and the card stays current for the caller to read as the next data group.
      if (g == 1) {
        fail(f, 7030, -997);
        put(unit, Line().X(3).A("EXPECTED DATA GROUP IDENTIFIER: LOAD GROU DATA"));
        put(unit, Line().X(3).A("NOT FOUND"));
      }
      break;
    }
    NXTCRD();
    FRDIN2(nstep, maxit);
    FRDRE1(racu);
    if (card_read_failed(f)) break;
    // The step limit is compared by subtraction so that the sum cannot overflow. With 999,990
    // steps already read, a group of 10 is accepted and one of 11 is refused.
    if (nstep < 1 || maxit < 0 || racu < 0.0F || nstep > kMaxLoadSteps - seq.total_steps ||
        maxit > kMaxLoadIterations) {
      fail(f, 7100, -1);
      put(unit, Line().X(3).A(kHeadingLine));
      put(unit, Line().A("   Load group ").I(g, 3));
      put(unit, Line().A("   Number of load steps ........: NSTEP =").I(nstep, 6));
      put(unit, Line().A("   Maximum number of iterations : MAXIT =").I(maxit, 6));
      put(unit, Line().A("   Required accuracy ...........: RACU  =").E(racu, 12, 3));
      break;
    }
    LoadGroupData data;
    data.ints = {nstep, maxit};
    data.reals = {racu};
    seq.total_steps += nstep;
    read_entries(g, seq, data, pipe_status, unit, f);
    if (f.status != 0) break;
    // Two words are the step and iteration counts alone, which means that no entry followed the
    // NSTEP card.
    if (data.ints.size() == 2) {
      fail(f, 7120, -1);
      group_line(unit, g);
      put(unit, Line().X(3).A("Empty load group specification detected"));
      break;
    }
    seq.groups.push_back(std::move(data));
  }
  if (f.status != 0) {
    report(f, unit, IERR);
    return;
  }

  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  load_block_words(seq, ints, reals);
  if (run_type == 2) {
    // The basis run's data begins with the same head, so it is skipped to reach the load block.
    // The moved positions are also returned to the caller, even when the comparison then fails.
    const int ip_old = ip_old_int + (group == kStafem ? kStafemHead : 0);
    const int rp_old = ip_old_real + (group == kCatfem ? kCatfemHead : 0);
    ip_old_int = ip_old;
    ip_old_real = rp_old;
    if (!compatible_with_basis(ints, reals, INTINP, REAINP, ip_old, rp_old, restart_step, unit,
                               f)) {
      report(f, unit, IERR);
      return;
    }
  }
  int echo_status = 0;
  echo_loading_sequence(seq, unit, echo_status);
  // The slot holds the number of the group that applies volume forces, so this refuses both a
  // later group and none at all (0). Analyses of group 11 have no such requirement.
  if (group != 11 && seq.slots[kLoadVolu - 1] != 1) {
    fail(f, 7500, -1);
    put(unit, Line().X(3).A(kHeadingLine));
    put(unit, Line().A("   CATFEM or STAFEM analysis require application of"));
    put(unit, Line().A("   volume forces in load group 1"));
    put(unit, Line().A("   Required : Load group 1"));
    put(unit, Line().A("   Specified: Load group").I(std::max(seq.slots[kLoadVolu - 1], 0), 3));
    report(f, unit, IERR);
    return;
  }
  // Room for both blocks is checked before either is copied, so a full store leaves no partial
  // load block and the positions unchanged.
  if (!static_input::store_room(ipint, static_cast<std::int64_t>(ints.size()), iprea,
                                static_cast<std::int64_t>(reals.size()), limit, unit)) {
    IERR = -2;
    ERRRTN("LOSGB7", 7900, unit, IERR);
    return;
  }
  std::copy(ints.begin(), ints.end(), INTINP.begin() + (ipint - 1));
  std::copy(reals.begin(), reals.end(), REAINP.begin() + (iprea - 1));
  ipint += static_cast<int>(ints.size());
  iprea += static_cast<int>(reals.size());
  // Errors marked in the echo are returned only now, after the block is stored and the positions
  // have advanced. The caller gets -2 without an ERRRTN entry.
  if (echo_status != 0) IERR = echo_status;
}

}  // namespace tendra
