/*
 * Finds riser system arrays in the numbered-array database and counts what the finite-element
 * model will need, so that storage can be sized before anything is built. IPSIRI turns the array
 * numbers of one riser into positions, REASYS walks its lines segment by segment and adds up
 * elements, nodes, degrees of freedom and table sizes, and RECODA does the same for contact
 * components. All three rest on TOCORE, which tells whether an array is in the work array IWA. In
 * REASYS and RECODA a Checker fetches arrays on demand and collects messages: a data error lets
 * the walk go on so that more can be reported, while a failed array access ends it.
 */
#include "static_module/system_data.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"

namespace tendra {

namespace {

// Largest element, node or equation count of a system: a work array holds at
// most 400 million words, and every degree of freedom takes several.
constexpr std::int64_t kMaxSystemCount = 100'000'000;

// System type codes compared with IATYPS. They decide which optional arrays IPSIRI wants, whether
// a line can count as a branch, and at which line ends a joint is refused.
constexpr int kSA = 1, kSB = 2, kSC = 3, kSD = 4, kAR = 5;

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

// One-based read that gives 0 outside the span. Callers lean on this: an identifier of 0 or beyond
// a lookup table yields array number 0, which they report as a component that is not defined.
int at(std::span<const std::int32_t> a, int k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

// Fetches arrays N1..N5 (0 none, -m after a number closes a range) with the
// array database's status kept out of the caller's.
bool fetch(std::span<std::int32_t> IWA, int label, int n1, int n2 = 0, int n3 = 0, int n4 = 0,
           int n5 = 0) {
  int ierr = 0;
  DMSFET(IWA, n1, n2, n3, n4, n5, label, ierr);
  return ierr == 0;
}

// A data-check message: the heading of the routine, the headline lines and
// the data lines (label and a value in a field of `width`). `indent` applies
// to the headline only.
struct CheckLine {
  std::string_view label;
  int value;
};

void check_message(int unit, std::string_view heading, std::initializer_list<std::string_view> head,
                   std::initializer_list<CheckLine> data, int indent = 5, int width = 5) {
  unit_write_empty(unit, 2);
  put(unit, Line().X(5).A(heading));
  unit_write_empty(unit, 2);
  for (const std::string_view h : head) put(unit, Line().X(indent).A(h));
  unit_write(unit, "");
  for (const CheckLine& d : data) put(unit, Line().X(5).A(d.label).I(d.value, width));
}

}  // namespace

// Three-way answer that callers must keep apart: -1 for a number outside 11 to the header's limit,
// 0 for a valid number without a usable position, and otherwise the position in IWA. The range
// test comes first, so the array's information is looked up for valid numbers alone.
int TOCORE(std::span<std::int32_t> IWA, int N) {
  const int nla = DMSHDR(IWA, 1);
  if (N <= 10 || N > nla) return -1;
  if (DMSINF(IWA, N, 3) <= 0) return 0;
  int pos = 0;
  int ierr = 0;
  DMSADR(IWA, N, pos, 0, ierr);
  return ierr == 0 ? pos : 0;
}

// Reads the first integer array number and the first real array number of the riser from array
// IRSBAS + 5, and checks that the whole run behind each can be addressed. An empty result means
// the words or the runs could not be accepted.
std::optional<RiserArrayBases> riser_array_bases(std::span<std::int32_t> IWA, int IRSBAS,
                                                 int unit) {
  // The single-riser arrays that the generation reads past each base.
  constexpr int kIntegerArrays = 22, kRealArrays = 10;
  // The sum is made in 64 bits so that a large IRSBAS cannot overflow it.
  const std::int64_t base = static_cast<std::int64_t>(IRSBAS) + 5;
  // The status of this fetch is not looked at; the two word reads below decide whether the bases
  // can be had.
  if (TOCORE(IWA, static_cast<int>(base)) == 0) {
    int ierr = 0;
    DMSFET(IWA, static_cast<int>(base), 0, 0, 0, 0, 0, ierr);
  }
  const auto ib = file_array_word(IWA, base, 1, "SINGLE-RISER INTEGER ARRAYS", unit);
  const auto rb = ib ? file_array_word(IWA, base, 2, "SINGLE-RISER REAL ARRAYS", unit) : ib;
  if (!ib || !rb) return std::nullopt;
  // A base below 1 is handed back without range checks, so that IPSIRI can report a riser that is
  // not defined instead of a damaged database.
  if (*ib < 1) return RiserArrayBases{*ib, *rb};
  // The run lengths match the highest offsets IPSIRI uses: 21 past IB and 9 past RB, hence 22 and
  // 10 arrays.
  if (!file_array_range(IWA, *ib, kIntegerArrays, "SINGLE-RISER INTEGER ARRAYS", unit) ||
      !file_array_range(IWA, *rb, kRealArrays, "SINGLE-RISER REAL ARRAYS", unit)) {
    return std::nullopt;
  }
  return RiserArrayBases{*ib, *rb};
}

// Works in three passes: find the bases, list the arrays that the system type and its counts call
// for, then store their positions in KPI and KPR. With FETCH equal to 1 missing arrays are brought
// in; otherwise most of them must already be in core. IERR is -2 when arrays cannot be had and -1
// for an undefined riser, a bad array number or a refused option.
void IPSIRI(std::span<const std::int32_t, 2> RISID, int FETCH, int IRSBAS,
            std::span<std::int32_t> KPI, std::span<std::int32_t> KPR, int& NLINES, int& NSNOD,
            int& IATYPS, std::span<std::int32_t> IWA, RiserCounts& counts, int unit, int& IERR) {
  std::fill(KPI.begin(), KPI.end(), 0);
  std::fill(KPR.begin(), KPR.end(), 0);
  IERR = 0;
  counts = RiserCounts{};
  int label = 1200;
  // Sets the error state and prints; the caller still has to return, which is why it is used as
  // the operand of a return statement.
  const auto fatal_fetch = [&](int lab) {
    IERR = -2;
    ERRRTN("IPSIRI", lab, unit, IERR);
    unit_write_empty(unit, 2);
    put(unit, Line().X(5).A("ERROR RETURN FROM ROUTINE TOCORE"));
  };
  if (TOCORE(IWA, IRSBAS + 5) <= 0 && !fetch(IWA, label, IRSBAS + 5)) return fatal_fetch(label);
  const std::optional<RiserArrayBases> bases = riser_array_bases(IWA, IRSBAS, unit);
  if (!bases) return fatal_fetch(label);
  const int IB = bases->IB;
  const int RB = bases->RB;
  if (IB < 1) {
    IERR = -1;
    ERRRTN("IPSIRI", label, unit, IERR);
    put(unit, Line().X(7).A("SINGLE RISER DATA IS NOT DEFINED ON INPFIL "));
    unit_write(unit, "");
    put(unit, Line().X(7).A("RISER IDENTIFIER : ").A(unpack4(RISID[0])).A(unpack4(RISID[1])));
    return;
  }

  // The first integer array stands for the whole set: if it is in core nothing further is fetched
  // from the list, and if it is absent the complete list is.
  bool fetch_all = false;
  if (FETCH == 1) {
    label = 1210;
    const int state = TOCORE(IWA, IB);
    if (state < 0) {
      IERR = -1;
      ERRRTN("IPSIRI", label, unit, IERR);
      unit_write_empty(unit, 2);
      put(unit, Line().X(5).A("FATAL ARRAY NUMBER ERROR , IARR = :").I(IB, 8));
      return;
    }
    fetch_all = state == 0;
  }
  if (fetch_all) {
    label = 1220;
    // The negative second number closes a range, so with IB = 40 this asks for arrays 40 to 46 and
    // for RB.
    if (!fetch(IWA, label, IB, -(IB + 6), RB)) return fatal_fetch(label);
  }
  // Without FETCH equal to 1 this is where an absent first array ends the routine. It has to
  // precede the read of the system type from that array.
  if (TOCORE(IWA, IB) <= 0) return fatal_fetch(label);
  IATYPS = INGET1(IWA, IB, 1);
  const int nla = DMSHDR(IWA, 1);
  const int IRSB1 = IRSBAS + 1;
  if (TOCORE(IWA, IB + 1) <= 0 && !fetch(IWA, label, IB + 1)) return fatal_fetch(label);
  // The counts of the riser system, which size what follows: each must be
  // a word of the counts array.
  bool damaged = false;
  // A count that cannot be read becomes 0 and raises the flag instead of returning at once. The
  // flag must therefore be tested after each group of reads and before the results are relied on.
  const auto count = [&](int e) {
    const auto v = file_array_word(IWA, IB + 1, e, "SINGLE-RISER COUNTS", unit);
    damaged = damaged || !v;
    return v.value_or(0);
  };

  // The arrays of the system type: (integer offset k, or real offset -1 - k,
  // label), each only when its count is positive.
  std::vector<std::pair<int, int>> wanted;
  // Integer offsets are stored as they are and real offsets as -1 - k, which keeps real offset 0
  // apart from integer offset 0. Real offset 1, for example, is stored as -2.
  const auto ivec = [&](int k, int lab) { wanted.emplace_back(k, lab); };
  const auto rvec = [&](int k, int lab) { wanted.emplace_back(-1 - k, lab); };
  switch (IATYPS) {
    case kSA:
      ivec(18, 1231);
      break;
    case kSB:
      ivec(7, 1232);
      ivec(18, 1232);
      rvec(1, 1232);
      break;
    case kSC:
      ivec(18, 1233);
      break;
    case kAR: {
      ivec(7, 1234);
      ivec(8, 1234);
      rvec(1, 1234);
      const auto c = count;
      // The counts kept here go back to the caller; elements 9 and 11 of the counts array are not
      // read, and element 12 serves to select arrays without being returned.
      counts.lines_with_values = c(3);
      counts.NSURFE = c(4);
      counts.NNCNOE = c(5);
      counts.NNCLIE = c(6);
      counts.NSPR = c(7);
      counts.NAKC = c(8);
      counts.NRICON = c(10);
      counts.winches = c(13);
      if (c(3) > 0) {
        ivec(9, 1235);
        rvec(2, 1236);
      }
      if (c(4) > 0) ivec(10, 1237);
      if (c(5) > 0) ivec(11, 1238);
      if (c(6) > 0) ivec(12, 1239);
      if (c(7) > 0) {
        ivec(13, 1240);
        rvec(3, 1240);
      }
      if (c(8) > 0) {
        ivec(14, 1241);
        rvec(4, 1241);
      }
      if (c(10) > 0) ivec(17, 1242);
      ivec(18, 1243);
      ivec(19, 1244);
      rvec(7, 1245);
      if (c(12) > 0) {
        ivec(20, 1246);
        rvec(8, 1246);
      }
      if (c(13) > 0) {
        ivec(21, 1247);
        rvec(9, 1247);
      }
      break;
    }
    default:
      break;
  }
  // Tested before any fetch, because a damaged count has been read as 0 and its arrays would
  // silently be left out of the list.
  if (damaged) return fatal_fetch(label);
  // Undoes the coding of the list: code 18 gives IB + 18, and code -2 gives RB + 1.
  const auto number = [&](int code) { return code >= 0 ? IB + code : RB + (-1 - code); };
  if (fetch_all) {
    for (const auto& [code, lab] : wanted) {
      const int n = number(code);
      // An array number of 10 or less makes TOCORE return -1, so it is not fetched here; the
      // position step below refuses it.
      if (n > nla || (TOCORE(IWA, n) == 0 && !fetch(IWA, lab, n))) return fatal_fetch(lab);
    }
  }

  // Positions; arrays the system type does not have read 1.
  label = 2010;
  // Fails for an invalid array number only. An array without a position leaves its table entry as
  // it was, so whatever was put there beforehand is what the caller sees.
  const auto pos = [&](int n, std::int32_t& out) {
    const int p = TOCORE(IWA, n);
    // An array without elements is never placed; it keeps the placeholder.
    if (p > 0) out = p;
    return p >= 0;
  };
  // The seven leading integer arrays and the first real array belong to every system type. They
  // get no placeholder, so one without a position keeps the 0 of the initial fill.
  for (int k = 1; k <= 7; ++k)
    if (!pos(IB + k - 1, KPI[static_cast<std::size_t>(k - 1)])) return fatal_fetch(label);
  if (!pos(RB, KPR[0])) return fatal_fetch(label);
  // The placeholders must be set before the loop over the list, which replaces them with real
  // positions. Entries that are in neither these lists nor the wanted list keep 0.
  for (const int k : {8, 9, 10, 11, 12, 13, 15, 18, 19, 20}) KPI[static_cast<std::size_t>(k - 1)] = 1;
  for (const int k : {2, 3, 5, 8}) KPR[static_cast<std::size_t>(k - 1)] = 1;
  label = 2042;
  for (const auto& [code, lab] : wanted) {
    // Table entries are one-based: code 18 goes to entry 19 of KPI, and code -2, real offset 1, to
    // entry 2 of KPR.
    const int k = code >= 0 ? code + 1 : -code;  // table entry of IB+k-1 or RB+k-1
    std::int32_t& slot = code >= 0 ? KPI[static_cast<std::size_t>(k - 1)]
                                   : KPR[static_cast<std::size_t>(k - 1)];
    if (!pos(number(code), slot)) return fatal_fetch(label);
  }

  NSNOD = count(1);
  NLINES = count(2);
  if (damaged) return fatal_fetch(label);
  if (TOCORE(IWA, IRSB1) <= 0 && !fetch(IWA, label, IRSB1)) return fatal_fetch(label);
  // The option is element 8 of its array; an array with fewer elements counts as the option being
  // off.
  counts.pipe_in_pipe = DMSINF(IWA, IRSB1, 1) >= 8 ? INGET1(IWA, IRSB1, 8) : 0;
  // The option is accepted for system type kAR alone. The refusal comes last, so the positions and
  // counts are already filled when IERR becomes -1.
  if (IATYPS != kAR && counts.pipe_in_pipe > 0) {
    IERR = -1;
    ERRRTN("IPSIRI", label, unit, IERR);
    put(unit, Line().X(7).A("PIPE-IN-PIPE OPTION SPECIFICATION ILLEGAL FOR ").A("STANDARD SYSTEM"));
    unit_write_empty(unit, 2);
  }
}

namespace {

// State shared by the checks of one REASYS or RECODA call.
class Checker {
 public:
  Checker(std::span<std::int32_t> iwa, std::string_view routine, int unit)
      : iwa_(iwa), routine_(routine), unit_(unit) {}

  // Makes array n present: 1 fetched just now, 0 already in core, -1 a bad
  // array number, -2 a failed fetch (both reported; the routine ends).
  int present(int n, int label) {
    // The difference between 1 and 0 matters to callers: they fetch a component's further arrays,
    // and in several places add its size, on a return of 1. A component met a second time returns
    // 0 and is not added again.
    const int state = TOCORE(iwa_, n);
    if (state < 0) {
      status_ = -1;
      ERRRTN(routine_, label, unit_, status_);
      unit_write_empty(unit_, 2);
      put(unit_, Line().X(5).A(fatal_number_text()).I(n, 8));
      return -1;
    }
    if (state > 0) return 0;
    if (!fetch(iwa_, label, n)) return fail_fetch(label);
    return 1;
  }

  // Fetches the listed arrays that are not in core yet.
  bool more(int label, std::initializer_list<int> arrays) {
    // An array that is absent but has no elements is passed over, since there is nothing to fetch.
    // The first array that fails ends the loop, and the failure has been reported by then.
    for (const int n : arrays) {
      const int state = TOCORE(iwa_, n);
      if (state < 0 || (state == 0 && DMSINF(iwa_, n, 1) > 0 && !fetch(iwa_, label, n))) {
        fail_fetch(label);
        return false;
      }
    }
    return true;
  }

  // Ends the routine after damage of the database was reported.
  bool fail_damaged(int label) {
    // Returns false so that a measuring step can report the failure and pass it up in one
    // statement.
    status_ = -1;
    ERRRTN(routine_, label, unit_, status_);
    return false;
  }

  int fail_fetch(int label) {
    // Returns -2 so that present can hand the value straight on; more ignores it and returns
    // false.
    status_ = -2;
    ERRRTN(routine_, label, unit_, status_);
    unit_write_empty(unit_, 2);
    put(unit_, Line().X(5).A(routine_ == "RECODA" ? "Error return from routine TOCORE"
                                                  : "ERROR RETURN FROM ROUTINE TOCORE"));
    return -2;
  }

  // Element e of array n when the array has it, else 0.
  int get(int n, int e) const {
    // The tests run from left to right, so the element count is asked for after the array is known
    // to be in core. A result of 0 can mean a stored zero, an absent array or an element out of
    // range; callers treat them alike, as nothing specified.
    if (n <= 10 || TOCORE(iwa_, n) <= 0 || DMSINF(iwa_, n, 1) < e || e < 1) return 0;
    return INGET1(iwa_, n, e);
  }

  void error(std::initializer_list<std::string_view> head, std::initializer_list<CheckLine> data,
             int indent = 5) {
    // Counting an error does not stop the walk. REASYS and RECODA look at the count at the end and
    // return -3.
    ++errors_;
    check_message(unit_, error_heading(), head, data, indent);
  }
  void warning(std::initializer_list<std::string_view> head, std::initializer_list<CheckLine> data,
               int indent, int width) {
    // Warnings matter to the result only when there are no errors; REASYS then returns 1.
    ++warnings_;
    check_message(unit_, std::string("**** DATA CHECK WARNING") + " FROM ROUTINE " +
                             std::string(routine_) + " ****",
                  head, data, indent, width);
  }

  int status() const { return status_; }
  int unit() const { return unit_; }
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

 private:
  std::string error_heading() const {
    if (routine_ == "RECODA") return "**** Data check error message from routine RECODA ****";
    return std::string("**** DATA CHECK ERROR MESSAGE") + " FROM ROUTINE " + std::string(routine_) +
           " ****";
  }
  std::string_view fatal_number_text() const {
    return routine_ == "RECODA" ? "Fatal array number error , IARR = :"
                                : "FATAL ARRAY NUMBER ERROR , IARR = :";
  }

  // The span and the routine name are borrowed, so the work array and the text must outlive the
  // checker. The name also selects the wording of the messages.
  std::span<std::int32_t> iwa_;
  std::string_view routine_;
  int unit_;
  // Set by the fatal failures alone, -1 or -2; data errors leave it at 0 and show up in the error
  // count.
  int status_ = 0;
  int errors_ = 0;
  int warnings_ = 0;
};

// Size of a stiffness table of v values: one position for a single value,
// v pairs otherwise. Sizes are reckoned in 64 bits from counts no larger
// than a system can hold, so that counts of a damaged database cannot wrap.
std::int64_t table_size(std::int64_t v) {
  // Three values take 6 positions, one value takes 1, and zero or a negative count takes none. The
  // cap lies one above the limit, so an oversized count still gives a size that add_data_size
  // refuses.
  return v == 1 ? 1 : (v > 1 ? 2 * std::min(v, kMaxSystemCount + 1) : 0);
}

// Size of the bending data of a cross section (type `type`).
std::int64_t bending_size(std::int64_t BS, std::int64_t K4, int K5, int type, bool& memory) {
  // With both factors capped near 100 million, the product 2 * K4 * BS stays near 2 * 10^16 and
  // fits in 64 bits.
  BS = std::min(BS, kMaxSystemCount + 1);
  K4 = std::min(K4, kMaxSystemCount + 1);
  if (BS == 1) {
    if (K4 == 0) return K5 == 1 ? 4 : 2;
    return K5 == 1 ? 10 : 6;
  }
  if (BS > 1) {
    if (K4 == 0) {
      // Five values with K4 and K5 at 0 take 15 words, or 17 for type 14. With K5 at 1 they take
      // 28, or 26 for type 14.
      if (K5 == 0) return type == 14 ? 2 * BS + 7 : 3 * BS;
      if (K5 == 1) {
        // Set to true here and not cleared anywhere in the function, so the caller must start it
        // at false.
        memory = true;
        return type == 14 ? 2 * BS + 16 : 5 * BS + 3;
      }
      return 0;
    }
    // With K4 = 3 and BS = 4 this gives 3 + 4 + 24 = 31 words.
    return K4 + BS + 2 * K4 * BS;
  }
  return 0;
}

// Adds `size` words of component data to `total`: false, and nothing added,
// when the size is negative or the sum passes what a system can hold.
bool add_data_size(int& total, std::int64_t size) {
  // The sum is formed in 64 bits and compared before the narrowing cast, so the total stays within
  // an int. A total of exactly the limit is accepted.
  if (size < 0 || total + size > kMaxSystemCount) return false;
  total += static_cast<int>(size);
  return true;
}

// Codes left out belong to other uses or are illegal here: the checks in this code take 3, 4, 5
// and 16 as node components, 6 as fluid, 7 as wrapping and 15 as soil.
bool is_cross_section(int type) {
  return type == 1 || type == 2 || type == 8 || type == 9 || type == 10 || type == 11 ||
         type == 14;
}

// What the steps of the measurement of the lines share: the system, the
// model lookup, the counts and the checker that collects the messages.
struct LineMeasure {
  // Holds references and spans into the caller's data, so it must not outlive the REASYS call that
  // builds it. Every step adds to the same counts and the same checker, which makes the totals
  // cover all lines.
  int IATYPS;
  std::span<const std::int32_t> KINDS, LINARS;
  const ModelLookup& model;
  std::span<std::int32_t> IWA, ISNT;
  SystemCounts& counts;
  Checker& ck;
};

// The line in hand.
struct MeasuredLine {
  // Made afresh for each line, so the last two fields do not carry a segment of one line over to
  // the next.
  int l = 0, LT = 0;
  bool branch = false;
  int NI = 0, NR = 0, NSEGL = 0;
  int last_bs = 0;         // bending stiffness option of the last segment
  int previous_nodes = 0;  // dofs per node of the previous segment of the line
};

constexpr std::string_view kLineNotDefined = "NOT DEFINED ON KAVRIN FILE";

// The super node's count of dofs per node raised to n.
void raise_super_node_dofs(LineMeasure& r, int snode, int n) {
  // Takes the maximum, so the order of the lines does not matter: a super node shared by a line
  // with 3 dofs per node and one with 6 ends at 6. A number outside the table is ignored.
  if (snode >= 1 && static_cast<std::size_t>(snode) <= r.ISNT.size()) {
    auto& v = r.ISNT[static_cast<std::size_t>(snode - 1)];
    v = std::max(v, n);
  }
}

// The internal fluid of the line: present and of the fluid type.
bool check_internal_fluid(LineMeasure& r, const MeasuredLine& ln) {
  Checker& ck = r.ck;
  // An identifier of 0 means that no fluid is given. Here and in the steps below, false is kept
  // for fatal array failures; a data error returns true so that the rest of the line is still
  // checked.
  const int F = ck.get(ln.NI + 2, 1);
  if (F <= 0) return true;
  const int l = ln.l, LT = ln.LT;
  const int CI = at(r.model.comp_int, F);
  const int CR = at(r.model.comp_real, F);
  if (CI == 0) {
    ck.error({std::string("SPECIFIED FLUID COMPONENT") + " IS NOT DEFINED ON KAVRIN FILE"},
             {{"LINE NUMBER      : ", l}, {"LINE IDENTIFIER  : ", LT}, {"FLUID IDENTIFIER : ", F}});
    return true;
  }
  const int got = ck.present(CI, 2010);
  if (got < 0) return false;
  const int type = ck.get(CI, 1);
  if (type == 6) {
    if (ln.branch) ck.warning({"FLUID IS SPECIFIED FOR BRANCH"}, {{"LINE NUMBER   : ", l}}, 0, 6);
    return got != 1 || ck.more(2020, {CI + 5, CR + 7});
  }
  ck.error({"ILLEGAL FLUID COMPONENT "}, {{" LINE NUMBER    : ", l}, {" COMPONENT TYPE : ", type}});
  return true;
}

// The node component at position k of the line (k = NSEGL + 1: end 2),
// counted and fetched; `connector` tells whether it is a joint.
bool count_node_component(LineMeasure& r, const MeasuredLine& ln, int k, int N, bool& connector) {
  Checker& ck = r.ck;
  SystemCounts& counts = r.counts;
  const int l = ln.l, LT = ln.LT;
  const bool line_end = k == ln.NSEGL + 1;
  // Counted for every specified component before its definition is looked up, so an undefined one
  // is included.
  ++counts.NODCOM;
  const int CI = at(r.model.comp_int, N);
  const int CR = at(r.model.comp_real, N);
  if (CI == 0) {
    if (line_end) {
      ck.error({"NODE COMPONENT SPECIFIED AT 2. LINE END", " IS NOT DEFINED ON KAVRIN FILE"},
               {{"LINE NUMBER               : ", l},
                {"LINE IDENTIFIER           : ", LT},
                {"NODE COMPONENT IDENTIFIER : ", N}});
    } else {
      ck.error({std::string("SPECIFIED NODE COMPONENT IS ") + std::string(kLineNotDefined)},
               {{"LINE NUMBER               : ", l},
                {"LINE LINE IDENTIFIER      : ", LT},
                {"SEGMENT NUMBER            : ", k},
                {"NODE COMPONENT IDENTIFIER : ", N}});
    }
    return true;
  }
  const int got = ck.present(CI, 3000);
  if (got < 0) return false;
  const int type = ck.get(CI, 1);
  switch (type) {
    case 3:
      // The further arrays are asked for when the first array was fetched just now; if it was in
      // core already they are not requested again.
      return got == 0 || ck.more(3010, {CI + 2, CR + 1, CR + 5});
    case 4:
      // The flag is raised here, but the joint's element is counted later in check_connector, when
      // the bending option of the segment is known.
      connector = true;
      ++counts.NCONB;
      return got == 0 || ck.more(3020, {CI + 2, CI + 3, CR + 1, CR + 5});
    case 5: {
      connector = true;
      ++counts.NCONF2;
      const bool ok = got == 0 || ck.more(3030, {CI + 4, CR + 1, CR + 3, CR + 5, CR + 13});
      if (ok) {
        // Adds the four table sizes for each use of the component, not once per component. The
        // first size that does not fit ends the loop, so one message is printed per use.
        for (int e = 1; e <= 4; ++e) {
          if (!add_data_size(counts.NSTIF, table_size(ck.get(CI + 4, e)))) {
            ck.error({"STIFFNESS TABLE OF NODE COMPONENT ", "OUTSIDE THE WORK ARRAY'S ROOM"},
                     {{"LINE NUMBER      : ", l}, {"NUMBER OF VALUES : ", ck.get(CI + 4, e)}});
            break;
          }
        }
      }
      return ok;
    }
    case 16:
      ++counts.drag_chains;
      return got == 0 || ck.more(3040, {CR + 1});
    default:
      ck.error({"ILLEGAL NODE COMPONENT TYPE "},
               {{"LINE NUMBER      : ", l},
                {"LINE IDENTIFIER  : ", LT},
                {"SEGMENT NUMBER   : ", k},
                {"COMPONENT TYPE   : ", type}},
               0);
      return true;
  }
}

// A joint at the start of segment k, or at end 2 of the line (at_end), on
// a segment whose bending option is bs: refused without bending stiffness,
// at a free line end and in a branch; otherwise its element, dofs and node
// counted.
void check_connector(LineMeasure& r, const MeasuredLine& ln, int k, int N, int bs, bool at_end) {
  // Lets each refusal differ in its headline while the data lines stay the same.
  const auto connector_error = [&](std::string_view head) {
    r.ck.error({head},
               {{"LINE NUMBER               : ", ln.l},
                {"LINE IDENTIFIER           : ", ln.LT},
                {"SEGMENT NUMBER            : ", k},
                {"NODE COMPONENT IDENTIFIER : ", N}});
  };
  const std::string no_bending =
      std::string("CONNECTOR SPECIFIED FOR SEGMENT WITH NO BENDING") + " STIFFNESS";
  // Tested first, so a joint on a segment without bending stiffness gets this message even in a
  // branch or at a free end.
  if (bs < 1) {
    connector_error(no_bending);
  } else if (at_end) {
    // Line end 2: a branch is named before a free end.
    if (ln.branch) {
      connector_error("CONNECTOR SPECIFIED IN BRANCH");
    } else if (ln.l == 1 && r.IATYPS == kSD) {
      connector_error("CONNECTOR SPECIFIED AT FREE LINE END");
    } else {
      // An accepted joint adds one element, one node and 6 dofs, at either end of a segment.
      ++r.counts.NELSTR, r.counts.NDOF += 6, ++r.counts.NNOD;
    }
  } else if (k == 1 && r.IATYPS == kSC) {
    connector_error("CONNECTOR SPECIFIED AT FREE LINE END");
  } else if (ln.branch) {
    connector_error("CONNECTOR SPECIFIED IN BRANCH");
  } else {
    ++r.counts.NELSTR, r.counts.NDOF += 6, ++r.counts.NNOD;
  }
}

// The external wrapping and the soil of segment k.
bool check_wrapping_and_soil(LineMeasure& r, const MeasuredLine& ln, int k, int nel) {
  Checker& ck = r.ck;
  const int l = ln.l, LT = ln.LT;
  // Wrapping is optional. When one is given but proves undefined or of the wrong type, the
  // function returns before the soil, which then goes unchecked for this segment.
  if (const int W = ck.get(ln.NI + 5, k); W > 0) {
    const int WI = at(r.model.comp_int, W);
    const int WR = at(r.model.comp_real, W);
    if (WI == 0) {
      ck.error({"SPECIFIED EXTERNAL WRAPPING COMPONENT IS ", kLineNotDefined},
               {{"LINE NUMBER                            : ", l},
                {"LINE IDENTIFIER                        : ", LT},
                {"SEGMENT NUMBER                         : ", k},
                {"EXTERNAL WRAPPING COMPONENT IDENTIFIER : ", W}});
      return true;
    }
    const int wgot = ck.present(WI, 3120);
    if (wgot < 0) return false;
    const int wtype = ck.get(WI, 1);
    if (wtype != 7) {
      ck.error({"ILLEGAL EXTERNAL WRAPPING COMPONENT TYPE "},
               {{"LINE NUMBER          : ", l},
                {"LINE IDENTIFIER      : ", LT},
                {"SEGMENT NUMBER       : ", k},
                {"COMPONENT TYPE       : ", wtype}});
      return true;
    }
    if (wgot == 1 && !ck.more(3130, {WR + 1, WR + 5})) return false;
  }
  const int S = ck.get(ln.NI + 9, k);
  if (S <= 0) return true;
  const int SI = at(r.model.comp_int, S);
  const int SR = at(r.model.comp_real, S);
  if (SI == 0) {
    ck.error({"SPECIFIED SOIL IS ", kLineNotDefined},
             {{"LINE NUMBER                        : ", l},
              {"LINE IDENTIFIER                    : ", LT},
              {"SEGMENT NUMBER                     : ", k},
              {"SOIL IDENTIFIER ...................: ", S}});
    return true;
  }
  const int sgot = ck.present(SI, 7100);
  if (sgot < 0) return false;
  const int stype = ck.get(SI, 1);
  if (stype != 15) {
    ck.error({"ILLEGAL CROSS SECTION COMPONENT TYPE "},
             {{"LINE NUMBER     : ", l},
              {"LINE IDENTIFIER : ", LT},
              {"SEGMENT NUMBER  : ", k},
              {"COMPONENT TYPE  : ", stype}});
    return true;
  }
  if (sgot == 1 && !ck.more(7110, {SI + 1, SR})) return false;
  // Points are counted per element: 20 elements on a soil with 5 points add 100.
  r.counts.soil_points += nel * ck.get(SI + 1, 1);
  return true;
}

// Segment k of the line: its cross section fetched and sized, its
// elements, nodes and dofs counted, a joint at its start, its wrapping and
// soil.
bool measure_segment(LineMeasure& r, MeasuredLine& ln, int k, int N, bool connector) {
  Checker& ck = r.ck;
  SystemCounts& counts = r.counts;
  const int l = ln.l, LT = ln.LT;
  const int C = ck.get(ln.NI + 3, k);
  const int CI = at(r.model.comp_int, C);
  const int CR = at(r.model.comp_real, C);
  if (CI == 0) {
    ck.error({"SPECIFIED CROSS SECTION COMPONENT IS ", kLineNotDefined},
             {{"LINE NUMBER                        : ", l},
              {"LINE IDENTIFIER                    : ", LT},
              {"SEGMENT NUMBER                     : ", k},
              {"CROSS SECTION COMPONENT IDENTIFIER : ", C}});
    return true;
  }
  const int got = ck.present(CI, 3100);
  if (got < 0) return false;
  const int type = ck.get(CI, 1);
  if (!is_cross_section(type)) {
    ck.error({"ILLEGAL CROSS SECTION COMPONENT TYPE "},
             {{"LINE NUMBER     : ", l},
              {"LINE IDENTIFIER : ", LT},
              {"SEGMENT NUMBER  : ", k},
              {"COMPONENT TYPE  : ", type}});
    return true;
  }
  // Runs when the cross section has just been fetched, so the data of a general cross section
  // (type 10) is added on its first use and not again for later segments.
  if (got == 1) {
    if (!ck.more(3110, {CI + 1, CR, CR + 1, CR + 2, CR + 3, CR + 4, CR + 5, CR + 6})) return false;
    if (type == 10) {
      if (!ck.more(3111, {CI + 6}) || !ck.more(3112, {CR + 8})) return false;
      const std::int64_t a = ck.get(CI + 6, 1), b = ck.get(CI + 6, 2), c = ck.get(CI + 6, 3),
                         d = ck.get(CI + 6, 4);
      ++counts.NGENCR;
      // Checking the four counts before the formula keeps the product 3 * b * c within 64 bits.
      const bool counted = a >= 0 && b >= 0 && c >= 0 && d >= 0 && a <= kMaxSystemCount &&
                           b <= kMaxSystemCount && c <= kMaxSystemCount && d <= kMaxSystemCount;
      // With a = 2, b = 3, c = 4 and d = 1 the size is 3 + 4 + 4 + 36 + 9 + 3 = 59 words.
      if (!counted || !add_data_size(counts.NGSDAT, b + 2 * a + c + 3 * b * c + 9 * d + 3)) {
        ck.error({"DATA OF GENERAL CROSS SECTION ", "OUTSIDE THE WORK ARRAY'S ROOM"},
                 {{"LINE NUMBER     : ", l}, {"SEGMENT NUMBER  : ", k}});
        return true;
      }
    }
  }
  const int K1 = ck.get(CI + 1, 1), BS = ck.get(CI + 1, 2), K3 = ck.get(CI + 1, 3),
            K4 = ck.get(CI + 1, 4), K5 = ck.get(CI + 1, 5);
  // Keeps the largest K5 met in any segment, not a sum.
  counts.IMFT = std::max(counts.IMFT, K5);
  bool memory = false;
  // Unlike the general cross-section data, this is added for every segment, even when segments
  // share a cross section. With K1, BS and K3 at 1 and K4 and K5 at 0 the segment adds 1 + 2 + 1 =
  // 4.
  if (!add_data_size(counts.NSTDAT,
                     table_size(K1) + bending_size(BS, K4, K5, type, memory) + table_size(K3))) {
    ck.error({"STIFFNESS DATA OF CROSS SECTION ", "OUTSIDE THE WORK ARRAY'S ROOM"},
             {{"LINE NUMBER     : ", l}, {"SEGMENT NUMBER  : ", k}});
    return true;
  }
  if (memory) counts.beam_memory = 1;
  // A segment with bending stiffness has 6 dofs per node, one without has 3. A single such segment
  // raises NNODIS from the 3 set by REASYS to 12 for the whole system.
  const int nodes = BS >= 1 ? 6 : 3;
  if (BS >= 1) counts.NNODIS = 12;
  // Kept for a joint at end 2 of the line, which has no segment of its own and is judged by the
  // last segment measured.
  ln.last_bs = BS;
  const int nel = ck.get(ln.NI + 6, k);
  // A model database from another source may hold any count: the sums are
  // checked in 64 bits before they are made.
  if (nel < 1 || counts.NELSTR + std::int64_t{nel} > kMaxSystemCount ||
      counts.NDOF + 6 * (std::int64_t{nel} + 1) > kMaxSystemCount) {
    ck.error({"NUMBER OF ELEMENTS IN SEGMENT ", "OUTSIDE 1 TO THE WORK ARRAY'S ROOM"},
             {{"LINE NUMBER                            : ", ln.l},
              {"SEGMENT NUMBER                         : ", k},
              {"NUMBER OF ELEMENTS                     : ", nel}});
    return true;
  }
  counts.NELSTR += nel;

  if (connector) check_connector(r, ln, k, N, BS, false);

  if (k == 1) raise_super_node_dofs(r, at(r.LINARS, 2 * l - 1), nodes);
  if (k == ln.NSEGL) raise_super_node_dofs(r, at(r.LINARS, 2 * l), nodes);
  // The node between two segments was counted with the previous segment's 3 dofs; it needs 6 once
  // a bending segment joins it. Ten elements without bending followed by five with bending give 30
  // + 3 + 24 = 57 dofs. In the reverse order the node already has 6.
  if (ln.previous_nodes == 3 && nodes == 6) counts.NDOF += 3;
  ln.previous_nodes = nodes;
  // Each segment counts its inner nodes and the node it shares with the next one. The last segment
  // leaves out its end node, because line ends are super nodes that REASYS adds afterwards.
  const int interior = k < ln.NSEGL ? nel : nel - 1;
  counts.NDOF += nodes * interior;
  counts.NNOD += interior;
  return check_wrapping_and_soil(r, ln, k, nel);
}

// Line l: its arrays fetched, its fluid, segments and node components
// measured. False after a fatal array failure.
bool measure_line(LineMeasure& r, int l, std::span<const std::int32_t> LINTYP) {
  Checker& ck = r.ck;
  MeasuredLine ln;
  ln.l = l;
  ln.LT = at(LINTYP, l);
  // Kinds 2 to 4 mark a branch, except in a system of type kAR, where no line is treated as one.
  ln.branch = r.IATYPS != kAR && at(r.KINDS, l) >= 2 && at(r.KINDS, l) <= 4;
  ln.NI = at(r.model.line_int, ln.LT);
  ln.NR = at(r.model.line_real, ln.LT);
  const int NI = ln.NI, NR = ln.NR;
  // An undefined line is a data error: it is reported, adds nothing to the counts, and the next
  // line is measured.
  if (NI == 0) {
    ck.error({"SPECIFIED LINE IS NOT DEFINED ON KAVRIN FILE"},
             {{"LINE NUMBER       : ", l}, {"LINE IDENTIFIER   : ", ln.LT}});
    return true;
  }
  // The line's arrays follow its array numbers, which the database gives.
  if (!file_array_range(r.IWA, NI, 10, "LINE INTEGER ARRAYS", ck.unit()) ||
      !file_array_range(r.IWA, NR, 2, "LINE REAL ARRAYS", ck.unit())) {
    return ck.fail_damaged(2000);
  }
  const int state = TOCORE(r.IWA, NI);
  // The call to present is made for its report of the bad array number; the result is known to be
  // a failure.
  if (state < 0) {
    ck.present(NI, 2000);
    return false;
  }
  // The state of the first array speaks for the group: when it is absent all twelve arrays of the
  // line are requested.
  if (state == 0 && !ck.more(2000, {NR, NR + 1, NI, NI + 1, NI + 2, NI + 3, NI + 4, NI + 5,
                                    NI + 6, NI + 7, NI + 8, NI + 9})) {
    return false;
  }
  ln.NSEGL = ck.get(NI, 1);
  // A segment count beyond the line's table of elements per segment cannot
  // be the line's.
  const std::int64_t segment_words =
      static_cast<std::int64_t>(DMSINF(r.IWA, NI + 6, 1)) * DMSINF(r.IWA, NI + 6, 2);
  // The segment count drives the loop below, so it is held against the size of the line's element
  // table, whose two dimensions are multiplied in 64 bits. A value out of range ends the routine
  // as database damage.
  if (ln.NSEGL < 0 || ln.NSEGL > segment_words) {
    file_damage_report(ck.unit(), "NUMBER OF SEGMENTS " + std::to_string(ln.NSEGL) + " (ARRAY " +
                                      std::to_string(NI) + ") BEYOND THE LINE'S ARRAYS");
    return ck.fail_damaged(2000);
  }
  if (!check_internal_fluid(r, ln)) return false;
  r.counts.NSEG += ln.NSEGL;
  if (r.IATYPS != kAR && at(r.KINDS, l) == 1) r.counts.NMRSEG += ln.NSEGL;
  // Runs one step past the last segment to handle the node component at end 2. A line of two
  // segments looks at the starts of segments 1 and 2 and, at k = 3, at end 2.
  for (int k = 1; k <= ln.NSEGL + 1; ++k) {
    bool connector = false;
    const bool line_end = k == ln.NSEGL + 1;
    const int N = line_end ? ck.get(NI + 1, 1) : ck.get(NI + 4, k);
    if (N > 0 && !count_node_component(r, ln, k, N, connector)) return false;
    if (line_end) {
      if (connector) check_connector(r, ln, k, N, ln.last_bs, true);
      break;
    }
    if (!measure_segment(r, ln, k, N, connector)) return false;
  }
  return true;
}

}  // namespace

// Measures all lines first and adds the super nodes last, since their dofs are known only when
// every line meeting them has been seen. IERR is 0, 1 for warnings, -3 for data errors, or the
// checker's fatal status, in which case the counts are partial.
void REASYS(int IATYPS, std::span<const std::int32_t> KINDS, int NLINES,
            std::span<const std::int32_t> LINTYP, const ModelLookup& model,
            std::span<std::int32_t> IWA, int NSNOD, std::span<const std::int32_t> LINARS,
            std::span<std::int32_t> ISNT, SystemCounts& counts, int unit, int& IERR) {
  IERR = 0;
  counts = SystemCounts{};
  counts.NNODIS = 3;
  // The table must start at zero because the lines raise its entries by maximum; an old value
  // would survive and enlarge the dof count.
  for (int s = 0; s < NSNOD && static_cast<std::size_t>(s) < ISNT.size(); ++s)
    ISNT[static_cast<std::size_t>(s)] = 0;
  Checker ck(IWA, "REASYS", unit);
  LineMeasure r{IATYPS, KINDS, LINARS, model, IWA, ISNT, counts, ck};
  bool fatal = false;
  for (int l = 1; l <= NLINES && !fatal; ++l) fatal = !measure_line(r, l, LINTYP);
  if (fatal) {
    IERR = ck.status();
  } else {
    counts.NNOD += NSNOD;
    for (int s = 0; s < NSNOD && static_cast<std::size_t>(s) < ISNT.size(); ++s)
      counts.NDOF += ISNT[static_cast<std::size_t>(s)];
    if (ck.errors() > 0) {
      IERR = -3;
      ERRRTN("REASYS", 7020, unit, IERR);
    } else if (ck.warnings() > 0) {
      IERR = 1;
      ERRRTN("REASYS", 7030, unit, IERR);
    }
  }
  if (counts.drag_chains > 0)
    put(unit, Line().X(7).I(counts.drag_chains, 6).A(" drag chain elements found"));
}

// The contact node part runs when NSURF is positive, the pipe part for NPIP entries. Data errors
// are gathered over all contact nodes and then end the routine with -3 before the pipes are looked
// at.
void RECODA(int NSURF, int NNODES, std::span<const std::int32_t> NODES, const ModelLookup& model,
            int NPIP, std::span<const std::int32_t> PIPI, std::span<const std::int32_t> PIPR,
            std::span<const std::int32_t> PIPX, std::span<std::int32_t> IWA,
            ContactCounts& counts, int unit, int& IERR) {
  IERR = 0;
  counts = ContactCounts{};
  Checker ck(IWA, "RECODA", unit);
  const auto fatal = [&] { IERR = ck.status(); };
  constexpr std::string_view kNotDefined = "not defined on KAVRIN file";
  constexpr std::string_view kType = "Specified component type identifier : ";
  if (NSURF > 0) {
    for (int j = 1; j <= NNODES; ++j) {
      // Each contact node takes six words of NODES, the last three being its component
      // identifiers: node 2 has them in words 10, 11 and 12. At least one must be positive.
      const int R = at(NODES, 6 * (j - 1) + 4);
      const int T = at(NODES, 6 * (j - 1) + 5);
      const int U = at(NODES, 6 * (j - 1) + 6);
      if (R < 1 && T < 1 && U < 1) {
        ck.error({"No contact component is ",
                  std::string("specified for contact node : ") + fmt_i(j, 5)},
                 {});
      }
      if (R > 0) {
        const int CI = at(model.comp_int, R);
        const int CR = at(model.comp_real, R);
        if (CI == 0) {
          ck.error({"Specified contact component is ", kNotDefined},
                   {{"Contact component identifier        : ", R}});
        } else {
          const int got = ck.present(CI, 1100);
          if (got < 0) return fatal();
          const int type = ck.get(CI, 1);
          if (type != 12) {
            ck.error({"Illegal contact component type "}, {{kType, type}});
          } else {
            // Table sizes are added once per component, on its first fetch.
            if (got == 1) {
              if (!ck.more(1110, {CI + 7, CI + 8, CR + 9, CR + 10})) return fatal();
              ++counts.NNCNTY;
              const int m = ck.get(CI + 7, 1);
              // With m = 2 and values 1 and 4 in the odd elements of CI + 8, NICNT grows by 5 and
              // NRCNT by 14 + 17 = 31.
              counts.NICNT += 2 * m + 1;
              for (int r = 1; r <= m; ++r) {
                const int v = ck.get(CI + 8, 2 * r - 1);
                counts.NRCNT += v == 1 ? 14 : 3 * v + 5;
              }
            }
            // Stands outside the first-fetch block, so it grows for every contact node that uses
            // the component.
            counts.NNROLE += ck.get(CI + 7, 1);
          }
        }
      }
      // Turned off while a given tensioner is unproven. If that tensioner is undefined or of the
      // wrong type, the tubular component of the same node is skipped.
      bool tensioner_ok = true;
      if (T > 0) {
        const int CI = at(model.comp_int, T);
        const int CR = at(model.comp_real, T);
        tensioner_ok = false;
        if (CI == 0) {
          ck.error({"Specified tensioner component is ", kNotDefined},
                   {{"Tensioner component identifier        : ", T}});
        } else {
          const int got = ck.present(CI, 1200);
          if (got < 0) return fatal();
          const int type = ck.get(CI, 1);
          if (type != 13) {
            ck.error({"Illegal tensioner component type "}, {{kType, type}});
          } else {
            tensioner_ok = true;
            if (got == 1) {
              if (!ck.more(1210, {CR + 11})) return fatal();
              ++counts.NTNTYP;
            }
          }
        }
      }
      if (U > 0 && (T < 1 || tensioner_ok)) {
        const int CI = at(model.comp_int, U);
        const int CR = at(model.comp_real, U);
        if (CI == 0) {
          ck.error({"Specified tubular contact component is ", kNotDefined},
                   {{"Tubular contact component identifier        : ", U}});
        } else {
          const int got = ck.present(CI, 1100);
          if (got < 0) return fatal();
          const int type = ck.get(CI, 1);
          if (type != 17) {
            ck.error({"Illegal tubular contact component type "}, {{kType, type}});
          } else if (got == 1) {
            if (!ck.more(1110, {CI + 9, CR + 10, CR + 12})) return fatal();
            ++counts.tubular_items;
            // A value of 10 in element 2 adds 27 words.
            counts.tubular_size += 2 * ck.get(CI + 9, 2) + 7;
          }
        }
      }
    }
    if (ck.errors() > 0) {
      IERR = -3;
      ERRRTN("RECODA", 7020, unit, IERR);
      return;
    }
  }
  for (int i = 1; i <= NPIP; ++i) {
    ++counts.tubular_items;
    const int ni = at(PIPI, i);
    // A list shorter than NPIP yields array number 0, which TOCORE refuses, so the routine ends
    // with -1.
    const int arrays[3] = {ni, at(PIPR, i), at(PIPX, i)};
    for (const int n : arrays) {
      const int state = TOCORE(IWA, n);
      // A bad number and a failed fetch share one message and the status -1 here, unlike the
      // contact part, where a failed fetch gives -2.
      if (state < 0 || (state == 0 && !fetch(IWA, 1300, n))) {
        IERR = -1;
        ERRRTN("RECODA", 1300, unit, IERR);
        unit_write_empty(unit, 2);
        put(unit, Line().X(5).A("Fatal array number error , IARR = :").I(n, 8));
        return;
      }
    }
    // Must follow the loop that fetches the arrays, since get returns 0 for an array that is not
    // in core. Added for each pipe, whether or not its arrays were present before.
    counts.tubular_size += 2 * ck.get(ni, 10) + 7;
  }
}

}  // namespace tendra
