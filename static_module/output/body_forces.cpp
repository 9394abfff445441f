/*
 * Computes and prints the static forces on the vessels' bodies for one load step. PRI_NSBODY
 * drives it: CALCFOR has the registered model fill the body store, sum_body_forces adds the pull
 * of the finite-element lines and brings the force groups to the step's load level, PRTSTACON
 * prints the tables and may hand over to PRT_PSCFILE for the body file, and DMSSTO stores the
 * results last. The steps share the body store IWQAVO and change it in place, so their order
 * matters. The registered model and the body file's open flag outlive a call.
 */
#include "static_module/output/body_forces.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/line_splitting.h"
#include "base/array_utils.h"
#include "base/units.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "environment/channels/coupled_sea.h"
#include "fem/kernels/line_tools.h"
#include "fem/kernels/node_status.h"
#include "static_module/output/body_print_services.h"

namespace tendra {

namespace {

// The registered body force models and the body file's open flag, kept for
// the run.
struct BodyPrintState {
  // Tests false until register_calcfor has been called, and CALCFOR then takes its error path.
  CalcforModel calcfor;
  // True once the body file has been opened and rewound; later blocks are then written behind the
  // earlier ones.
  bool psc_open = false;
};

// The state is a static local, built at first use, so a model can be registered even from the
// initialiser of a static object in another source file.
BodyPrintState& state() {
  static BodyPrintState s;
  return s;
}

// Reads with a one-based index, as the array and word numbers here count from 1. There is no range
// check: k must lie between 1 and the size, and callers that may hold an empty span have to test
// it first.
template <class T>
T at(std::span<const T> a, std::int64_t k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Body-store array k from its first element on, in the view of T.
template <class T>
std::span<T> body_array(std::span<std::int32_t> store, std::span<const std::int32_t> IPSDMS,
                        int k) {
  // An address below 1 or behind the store gives an empty span. Otherwise the span runs to the end
  // of the store, not to the end of array k: address 101 in a store of 1000 words gives 900
  // elements. The length is counted in store words, so T must be one 32-bit word wide.
  const std::int64_t p = at(IPSDMS, k);
  if (p < 1 || p > static_cast<std::int64_t>(store.size())) return {};
  return {reinterpret_cast<T*>(store.data() + (p - 1)), store.size() - static_cast<std::size_t>(p - 1)};
}

// Group g (1..NGROUP) of body b in the body force records.
std::span<float> group(std::span<float> a150, int ngroup, int b, int g) {
  // Groups lie body after body, six values each. With 28 groups per body, group 1 of body 2 starts
  // at offset 28 * 6 = 168.
  return a150.subspan((static_cast<std::size_t>(b - 1) * ngroup + static_cast<std::size_t>(g - 1)) * 6, 6);
}

// Name space 1 holds the bodies; the prints below use 2 and 3 for general lines and 10 for
// coupling elements. The callers take a nonzero status as failure and drop the name.
std::string body_name(int b, int& status) {
  std::string name(8, ' ');
  NSPGET(b, name, 1, status);
  return name;
}

// Text line of the body prints: after five blanks, trimmed.
void text(int unit, std::string_view t) { PRINT_HLA_ERROR(t, static_cast<int>(t.size()), unit); }

}  // namespace

void register_calcfor(CalcforModel model) { state().calcfor = std::move(model); }

// With a model registered, the arguments pass through untouched and IERR is the model's to set.
// Without one the call fails with IERR -1, so that no step goes on with force groups that were
// never filled.
void CALCFOR(std::span<std::int32_t> IWQAVO, std::span<const std::int32_t> IPSDMS,
             std::span<const std::int32_t> A11, std::span<const std::int32_t> A20,
             std::span<const std::int32_t> A13, std::span<std::int32_t> A153, int MODE,
             int LUNTER, std::string_view TEXT1, std::string_view TEXT2, int LUNPRI, int& IERR) {
  if (state().calcfor) {
    state().calcfor(IWQAVO, IPSDMS, A11, A20, A13, A153, MODE, LUNTER, TEXT1, TEXT2, LUNPRI, IERR);
    return;
  }
  IERR = -1;
  unit_write(LUNPRI, "");
  unit_write(LUNPRI, Line().X(7).A("CALCFOR not available: the body force models are not part of this build.").str());
  ERRWAR("CALCFOR", 0, LUNPRI, IERR);
}

// Clears the flag without closing the unit; the next PRT_PSCFILE call opens and rewinds the file
// again and so starts it afresh.
void prt_pscfile_reset() { state().psc_open = false; }

// Appends one block per call: the header, then for each body its name, position, element counts,
// force groups and element rows. IERR is touched on failure only, so the caller must enter with a
// value that is not negative.
void PRT_PSCFILE(std::span<const std::int32_t> IKBDY, int NIKBDY,
                 std::span<const std::int32_t> HEAD, std::span<const float> POSINI, int NGROUP,
                 std::span<const float> A150, std::span<const std::int32_t> A151,
                 std::span<const float> A152, std::string_view NAME1, std::string_view NAME2,
                 std::string_view TITLE, int LUNPRI, int /*LUNTER*/, int& IERR) {
  const auto squeezed = [](std::string_view part) {
    std::string t(part);
    int n = static_cast<int>(t.size()), ns = 0;
    SQZBLK(t, n, ns);
    return t.substr(0, static_cast<std::size_t>(ns));
  };
  std::string name = "psc";
  // A part that squeezes to nothing adds no dash either: NAME1 "ABC" with nothing left of NAME2
  // gives psc-ABC.lis.
  if (!squeezed(NAME1).empty()) name += "-" + squeezed(NAME1);
  if (!squeezed(NAME2).empty()) name += "-" + squeezed(NAME2);
  name += ".lis";
  name = fixed_width(name, 50);
  const int unit = INSPAR(71);
  BodyPrintState& st = state();
  if (!st.psc_open) {
    // The first open of a run starts the file afresh: the blocks of an
    // earlier, longer run must not survive behind this run's blocks.
    int status = 0;
    OPNFIL(name, unit, kOpenUnknown, kAccessSequential, kFormFormatted, 0, 0, 0, 0, status);
    if (status == 0 && unit_rewind(unit) != 0) status = -1;
    if (status != 0) {
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, " *** ERROR in routine PRT_PSCFILE");
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, " *** ERROR ** CANNOT OPEN FILE " + name);
      IERR = -1;
      ERRWAR("PRT_PSCFILE", 0, LUNPRI, IERR);
      return;
    }
    // Set only after both the open and the rewind went well, so a failed call leaves the next one
    // to try again.
    st.psc_open = true;
  }
  // Keyword lines are padded to 80 characters; the number lines keep the width of their fields.
  const auto record = [&](std::string_view t) { unit_write(unit, fixed_width(t, 80)); };
  const int nbdy = at(HEAD, 26);
  record("QAVO_PSC_FILE");
  unit_write(unit, fixed_width(TITLE, 17));
  record("'FILEPART");
  unit_write(unit, "SFOR ");
  record("'NBDY");
  unit_write(unit, Line().I(nbdy, 3).str());
  for (int b = 1; b <= nbdy; ++b) {
    record("'IBDY");
    unit_write(unit, Line().I(b, 3).str());
    record("'CHBDY");
    int status = 0;
    const std::string bname = body_name(b, status);
    if (status != 0) {
      IERR = -1;
      ERRWAR("PRT_PSCFILE", 0, LUNPRI, IERR);
      return;
    }
    unit_write(unit, bname);
    record("'  XGLOB        YGLOB        ZGLOB          PHI        THETA          PSI       ");
    Line pos;
    for (int k = 1; k <= 6; ++k) {
      const float v = at(POSINI, 6LL * (b - 1) + k);
      // The first three values are lengths, the last three angles held in radians and written in
      // degrees.
      pos.G(k <= 3 ? v : RADDEG(v), 13, 5);
    }
    unit_write(unit, pos.str());
    record("'  NELM   NCPL   NTHR  NGLIN   NSPF   NXFO");
    const std::int64_t ik = static_cast<std::int64_t>(NIKBDY) * (b - 1);
    // Words of the body's IKBDY record in the order of the heading above. The order of count[]
    // follows from it, and the row offsets further down pick their counts by that position.
    const std::array<int, 6> word{71, 75, 80, 144, 74, 77};
    std::array<int, 6> count{};
    Line counts;
    for (std::size_t k = 0; k < 6; ++k) {
      count[k] = at(IKBDY, ik + word[k]);
      counts.I(count[k], 7);
    }
    unit_write(unit, counts.str());
    record("'Body forces");
    unit_write(unit, Line().I(NGROUP, 3).str());
    for (int g = 1; g <= NGROUP; ++g) {
      Line ln;
      for (int k = 1; k <= 6; ++k) {
        ln.G(at(A150, (static_cast<std::int64_t>(b - 1) * NGROUP + (g - 1)) * 6 + k), 13, 5);
      }
      unit_write(unit, ln.str());
    }
    record("'Element forces");
    // Array 152 holds a body's entries as coupling, positioning, thrusters,
    // general lines, specified and external forces; the file lists the
    // positioning elements first.
    const std::int64_t start = at(A151, 7LL * (b - 1) + 1);
    const std::int64_t ncpl = count[1], nelm = count[0], nthr = count[2], nglin = count[3],
                       nspf = count[4], nxfo = count[5];
    // Each pair gives the rows that lie before a kind in the store and the number of its rows,
    // listed in file order. With 2 coupling, 3 positioning and 1 thruster entries, the file gets
    // rows 2 to 4, then 0 and 1, then 5. A change of order must leave the first numbers alone, as
    // they describe the store.
    const std::array<std::pair<std::int64_t, std::int64_t>, 6> kinds{{
        {ncpl, nelm},
        {0, ncpl},
        {ncpl + nelm, nthr},
        {ncpl + nelm + nthr, nglin},
        {ncpl + nelm + nthr + nglin, nspf},
        {ncpl + nelm + nthr + nglin + nspf, nxfo},
    }};
    for (const auto& [before, n] : kinds) {
      for (std::int64_t i = 0; i < n; ++i) {
        Line ln;
        for (int k = 0; k < 7; ++k) ln.G(at(A152, start + 7 * (before + i) + k), 13, 5);
        unit_write(unit, ln.str());
      }
    }
  }
  unit_write_empty(unit, 2);
}

namespace {

// Initial positions of all bodies on the print unit.
void initial_positions(int NBDY, std::span<const float> POSINI, int unit, int& IERR) {
  WRBLNK(2, unit);
  text(unit, "Initial position for all bodies");
  text(unit, std::string(31, '-'));
  WRBLNK(1, unit);
  text(unit, "BODY        XGLOB      YGLOB      ZGLOB      PHI       THETA       PSI");
  text(unit, "IDENT.      (L)        (L)        (L)        (DEG)     (DEG)       (DEG)");
  text(unit, "--------   ---------  ---------  ---------  ---------  ---------  ---------");
  for (int b = 1; b <= NBDY; ++b) {
    int status = 0;
    const std::string name = body_name(b, status);
    // Reports nothing itself; PRTSTACON sees the negative IERR and reports it under its own label.
    if (status != 0) {
      IERR = -1;
      return;
    }
    Line ln;
    ln.X(5).A(name, 8).X(2);
    for (int k = 1; k <= 6; ++k) {
      const float v = at(POSINI, 6LL * (b - 1) + k);
      ln.X(1).G(k <= 3 ? v : RADDEG(v), 10, 4);
    }
    unit_write(unit, ln.str());
  }
}

// One line of the static force table: the printed label and the one-based force group it shows.
struct StaticRow {
  std::string_view label;
  int group;
};

}  // namespace

// NIKBDY, NIRBDY, NBDY and P209 are outputs, overwritten from HEAD before anything uses them. IERR
// must not be negative on entry, because it is tested after calls that set it on failure only.
void PRTSTACON(std::span<const std::int32_t> IKBDY, int& NIKBDY,
               std::span<const std::int32_t> HEAD, std::span<const std::int32_t> IRBDY,
               int& NIRBDY, std::span<const float> POSINI, std::span<const float> /*A664*/,
               std::string_view NAME1, std::string_view NAME2, std::span<const float> A150,
               std::span<const std::int32_t> A151, std::span<const float> A152,
               std::span<const float> A78, int& P209, int NGROUP,
               std::span<const std::int32_t> A77, std::span<const std::int32_t> KCPL, int& NBDY,
               std::string_view TITLE, int LUNPRI, int LUNTER, int& IERR) {
  NIKBDY = at(HEAD, 27);
  NIRBDY = at(HEAD, 28);
  NBDY = at(HEAD, 26);
  P209 = at(HEAD, 209);
  int label = 500;
  // Holds label by reference, so a report carries the stage reached: 500 positions, 700 names and
  // general lines, 1000 coupling elements, 1100 positioning elements and thrusters, 2000 the body
  // file.
  const auto fail = [&] {
    IERR = -1;
    ERRWAR("PRTSTACON", label, LUNPRI, IERR);
  };
  initial_positions(NBDY, POSINI, LUNPRI, IERR);
  if (IERR < 0) return fail();
  const int nikcpl = at(HEAD, 59);
  for (int b = 1; b <= NBDY; ++b) {
    label = 700;
    int status = 0;
    const std::string name = body_name(b, status);
    if (status != 0) return fail();
    const auto ik = [&](int w) { return at(IKBDY, static_cast<std::int64_t>(NIKBDY) * (b - 1) + w); };
    const auto ir = [&](int w) { return at(IRBDY, static_cast<std::int64_t>(NIRBDY) * (b - 1) + w); };
    // A body model without coupling, positioning or thruster results has no
    // result store: its tables are asked for only when such items exist.
    const bool indexed = static_cast<std::int64_t>(A151.size()) >= 7LL * b;
    // The index table has 7 words per body: the start in array 152, then the coupling and
    // positioning counts. These counts place the rows, while the number of rows printed comes from
    // IKBDY. Without an index they are zero, and rows_held turns down any request for rows.
    const std::int64_t start = indexed ? at(A151, 7LL * (b - 1) + 1) : 0;
    const int ncpl = indexed ? at(A151, 7LL * (b - 1) + 2) : 0;
    const int nelm = indexed ? at(A151, 7LL * (b - 1) + 3) : 0;
    const auto entry = [&](std::int64_t k, int i) { return at(A152, start + 7 * k + i); };
    // Whether the store holds rows FIRST to FIRST + N - 1 of the body.
    const auto rows_held = [&](std::int64_t first, int n) {
      // No rows wanted always passes, even without an index. Otherwise the first word and the last
      // word of the last row must lie inside the array: start 1, first 2 and n 3 need words 15 to
      // 35.
      return n <= 0 || (indexed && start + 7 * first >= 1 &&
                        start + 7 * (first + n - 1) + 6 <= static_cast<std::int64_t>(A152.size()));
    };

    if (ik(144) > 0) {
      WRBLNK(3, LUNPRI);
      text(LUNPRI, "GENERAL LINE FORCES");
      WRBLNK(1, LUNPRI);
      unit_write(LUNPRI, Line().X(6).A("Forces acting on BODY NO:").I(b, 4).A(" BODY_ID: ").A(name, 8).A("from individual lines").str());
      unit_write(LUNPRI, Line().X(6).A("(Force components referred in global system)").str());
      WRBLNK(1, LUNPRI);
      text(LUNPRI, "LIN_SYS_ID   LIN-ID       FTOT        FX           FY           FZ");
      // The general lines of a body are numbered in sequence from word 145 on, so the body needs
      // no list of them. That number picks the 6-word name record in array 77 and the 10-word
      // force record in array 78.
      for (int k = 0; k < ik(144); ++k) {
        const int gl = ik(145) + k;
        std::string sys(8, ' '), lin(8, ' ');
        NSPGET(at(A77, 6LL * (gl - 1) + 1), sys, 2, status);
        if (status == 0) NSPGET(at(A77, 6LL * (gl - 1) + 2), lin, 3, status);
        if (status != 0) return fail();
        Line ln;
        ln.X(8).A(sys, 8).X(3).A(lin, 8);
        for (int i = 1; i <= 4; ++i) ln.G(at(A78, 10LL * (gl - 1) + i), 13, 5);
        unit_write(LUNPRI, ln.str());
      }
    }
    if (ir(38) == 1 && ik(75) > 0) {
      label = 1000;
      if (!rows_held(0, ik(75))) return fail();
      WRBLNK(2, LUNPRI);
      text(LUNPRI, "Coupling element forces for " + name);
      text(LUNPRI, std::string(39, '-'));
      WRBLNK(1, LUNPRI);
      text(LUNPRI, "COUPL ID     BODY     FTOT       FX (F)     FY (F)     FZ (F)");
      text(LUNPRI, "          / BRANCH               /MX (FL)   /MY (FL)   /MZ (FL)");
      text(LUNPRI, std::string(63, '-'));
      // The coupling element numbers of the body are words x + 1 to x + ik(75) of its IKBDY
      // record. The offset depends on sizes in HEAD and so has to be worked out from them.
      const std::int64_t x = 2LL * (at(HEAD, 45) + at(HEAD, 50) + at(HEAD, 74)) + at(HEAD, 25);
      for (int k = 1; k <= ik(75); ++k) {
        const int kc = ik(static_cast<int>(x + k));
        std::string cname(8, ' '), other(8, ' ');
        NSPGET(kc, cname, 10, status);
        if (status != 0) return fail();
        const std::int64_t kr = static_cast<std::int64_t>(nikcpl) * (kc - 1);
        // Type 3 has a branch instead of a second body at the other end, its name packed as
        // characters in words 7 and 8 of the record. For other types words 15 and 16 are the two
        // bodies, and the one that is not b is printed.
        if (at(KCPL, kr + 5) == 3) {
          INT2CH(other, KCPL.subspan(static_cast<std::size_t>(kr + 6), 2), 2);
        } else {
          const int b1 = at(KCPL, kr + 15), b2 = at(KCPL, kr + 16);
          other = body_name(b1 == b ? b2 : b1, status);
          if (status != 0) return fail();
        }
        Line ln;
        ln.X(5).A(cname, 8).X(2).A(other, 8).X(1);
        for (int i = 0; i < 4; ++i) ln.G(entry(k - 1, i), 11, 3);
        unit_write(LUNPRI, ln.str());
        Line l2;
        l2.X(36);
        for (int i = 4; i < 7; ++i) l2.G(entry(k - 1, i), 11, 3);
        unit_write(LUNPRI, l2.str());
      }
    }
    // Prints n rows of the body, numbered from 1 in the table whatever their place in the store;
    // before is the number of rows that precede them there.
    const auto element_table = [&](std::string_view title, int dashes, std::string_view word,
                                   std::int64_t before, int n) {
      WRBLNK(2, LUNPRI);
      text(LUNPRI, std::string(title) + name);
      text(LUNPRI, std::string(static_cast<std::size_t>(dashes), '-'));
      WRBLNK(1, LUNPRI);
      text(LUNPRI, std::string(word) + " FTOT       FX         FY         FZ         MX         MY         MZ");
      text(LUNPRI, "NO.   (F)        (F)        (F)        (F)        (FL)       (FL)       (FL)");
      text(LUNPRI, std::string(82, '-'));
      for (int k = 1; k <= n; ++k) {
        Line ln;
        ln.X(5).I(k, 3).X(1);
        for (int i = 0; i < 7; ++i) ln.G(entry(before + k - 1, i), 11, 3);
        unit_write(LUNPRI, ln.str());
      }
    };
    label = 1100;
    // Both ranges are tested before either table starts, so a failure does not leave the first one
    // printed without the second. A count of zero passes and its table is left out.
    if (!rows_held(ncpl, ik(71)) || !rows_held(ncpl + nelm, ik(80))) return fail();
    if (ik(71) > 0) element_table("Positioning element forces for ", 39, "ELEM.", ncpl, ik(71));
    if (ik(80) > 0) element_table("Thruster forces for ", 28, "THRU.", ncpl + nelm, ik(80));

    WRBLNK(2, LUNPRI);
    text(LUNPRI, "Static forces and moments on " + name);
    text(LUNPRI, "   in LOCAL coordinate system");
    text(LUNPRI, std::string(37, '-'));
    WRBLNK(1, LUNPRI);
    text(LUNPRI, "             FX (F)      FY (F)      FZ (F)      MX (FL)     MY (FL)     MZ (FL)");
    std::string rule;
    for (int k = 0; k < 7; ++k) rule += (k ? " " : "") + std::string(11, '-');
    text(LUNPRI, rule);
    const auto g = [&](int grp) {
      std::array<float, 6> v{};
      // A group beyond NGROUP comes back as zeros: with 26 groups, the rows for groups 27 and 28
      // print zeros instead of values of the next body.
      if (grp > NGROUP) return v;
      for (int i = 0; i < 6; ++i) v[static_cast<std::size_t>(i)] = at(A150, (static_cast<std::int64_t>(b - 1) * NGROUP + grp - 1) * 6 + i + 1);
      return v;
    };
    const auto row = [&](std::string_view label_text, const std::array<float, 6>& v) {
      Line ln;
      ln.X(5).A(fixed_width(label_text, 11));
      for (float x : v) ln.G(x, 12, 4);
      unit_write(LUNPRI, ln.str());
    };
    // The body's switches are the words the force summation reads: 24 and
    // 25 the two current parts, 35 the small bodies, 38 the coupling
    // elements, 41 the external forces.
    std::array<float, 6> current{};
    if (ir(24) == 1 || ir(25) == 1) {
      for (int i = 0; i < 6; ++i) current[static_cast<std::size_t>(i)] = g(10)[static_cast<std::size_t>(i)] + g(11)[static_cast<std::size_t>(i)];
    }
    // Added to what the two current parts left, or to zero when both are off, so the row "Current"
    // covers groups 10, 11 and 23.
    if (ir(35) == 1) {
      for (int i = 0; i < 6; ++i) current[static_cast<std::size_t>(i)] += g(23)[static_cast<std::size_t>(i)];
    }
    static constexpr StaticRow kBefore[] = {{"Wave drift", 15}, {"Wind", 9}};
    static constexpr StaticRow kAfter[] = {
        {"Munk moment", 25}, {"Pos. elem.", 21}, {"Thrusters", 22}, {"Couplings", 18},
        {"Gen. line", 24},   {"Stiffness", 4},   {"Grav/buoy", 26}, {"TiDep.Mass", 2},
        {"DEF-Volu.", 13},   {"DEF-Curr.", 14},  {"Specified", 19}};
    for (const StaticRow& r : kBefore) row(r.label, g(r.group));
    row("Current", current);
    for (const StaticRow& r : kAfter) row(r.label, g(r.group));
    if (ir(41) == 1) row("External", g(20));
    if (at(HEAD, 223) > 0) row("TENDRA FEM", g(27));
    text(LUNPRI, rule);
    // The total is read from group 28 and not summed from the rows above; it is right only if
    // whoever changes a group also corrects group 28, as sum_body_forces does.
    row("Total", g(28));
  }
  // The counterpart of the row "TENDRA FEM": with HEAD word 223 above zero that row is printed and
  // no body file is written here, otherwise the block goes to the file.
  if (at(HEAD, 223) <= 0) {
    label = 2000;
    PRT_PSCFILE(IKBDY, NIKBDY, HEAD, POSINI, NGROUP, A150, A151, A152, NAME1, NAME2, TITLE,
                LUNPRI, LUNTER, IERR);
    if (IERR < 0) return fail();
  }
}

namespace {

// Forces of the finite-element lines on each coupled body into group 27 (in
// body axes) and the sum group 28, then every factored group of every body
// brought to the step's load level.
void sum_body_forces(std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
                     std::span<const double> ELRES, std::span<const double> TRACON,
                     std::span<const std::int32_t> IQAVBO, std::span<const double> COODEF,
                     std::span<const std::int32_t> INODST, std::span<const std::int32_t> A372,
                     std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
                     std::span<const float> A373, std::span<const float> RASEDA,
                     std::span<const double> RAELDA, std::span<float> A150,
                     std::span<const float> A664, int NSBODY, int NBDY, int NGROUP, int NELSTR,
                     int NRES, int NNOD, int NPLOAD, int NIDATS, int NRDATS, int NREDAT, double FV,
                     double FS, double FC, double FB) {
  // MPMNPC holds where the element's nodes start in MNPC. A start of 5 makes entry 5 the node of
  // end 1 and entry 6 that of end 2.
  const auto node_of = [&](int e, int end) { return at(MNPC, at(MPMNPC, e) + end - 1); };
  const auto end_at = [&](int e, int n) {
    if (node_of(e, 1) == n) return 1;
    if (node_of(e, 2) == n) return 2;
    return 0;
  };
  // The axial force of element e at its end `end`: the element results
  // hold it at the element's middle, and half the element's weight in
  // water (at the step's level of volume forces, the buoyancy of its
  // submerged part) lies along its axis between the middle and the end.
  const auto end_axial = [&](int e, int end) {
    const double mid = at(ELRES, static_cast<std::int64_t>(NRES) * (e - 1) + 1);
    const int seg = at(IASNC, e);
    const std::int64_t r = static_cast<std::int64_t>(NRDATS) * (seg - 1);
    // Elements of a component carry a negative number in IASNC and have no segment data. For
    // these, and when a table is too short for the words needed, the force at the middle is used
    // without the weight part.
    if (seg < 1 || NRDATS < 23 || NREDAT < 12 ||
        static_cast<std::int64_t>(RASEDA.size()) < r + 23 ||
        static_cast<std::int64_t>(RAELDA.size()) < static_cast<std::int64_t>(NREDAT) * e) {
      return mid;
    }
    const double z1 = at(COODEF, 3LL * (node_of(e, 1) - 1) + 3);
    const double z2 = at(COODEF, 3LL * (node_of(e, 2) - 1) + 3);
    const double lo = std::min(z1, z2), hi = std::max(z1, z2);
    // Submerged share of the element, with the water surface at z = 0. Ends at -10 and 30 give 10
    // / 40 = 0.25. The division is reached only with one end below and one above the surface, so a
    // level element never divides by zero.
    const double wet = hi <= 0.0 ? 1.0 : lo >= 0.0 ? 0.0 : -lo / (hi - lo);
    const double q = FV * (at(RASEDA, r + 22) - wet * at(RASEDA, r + 23));
    const double length = at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 12);
    const double tz = at(TRACON, 9LL * (e - 1) + 7);  // the element axis' vertical part
    // With q 100, a length of 10 and a vertical axis pointing up from end 1 to end 2, end 1 gets
    // the middle force less 500 and end 2 gets it plus 500: the upper end carries more of the
    // weight.
    return mid + (end == 2 ? 0.5 : -0.5) * q * tz * length;
  };
  // Force and moment of element e on its end `end`, in global axes.
  const auto end_vector = [&](int e, int end) {
    const auto E = [&](int w) { return at(ELRES, static_cast<std::int64_t>(NRES) * (e - 1) + w); };
    const double N = end_axial(e, end);
    // Built in element axes as the load on the element's end, hence the opposite signs of the
    // axial and shear terms at the two ends.
    std::array<double, 6> v = end == 1
                                  ? std::array<double, 6>{-N, E(13), E(15), -E(2), E(3), -E(5)}
                                  : std::array<double, 6>{N, -E(14), -E(16), E(2), -E(4), E(6)};
    TTVEC6(v, TRACON.subspan(9 * static_cast<std::size_t>(e - 1), 9));
    // The body feels the reaction to the load on the element's end, so the whole vector changes
    // sign after it has been turned to global axes.
    for (double& x : v) x = -x;
    return v;
  };
  // Element point loads of element e acting at its end `end`, in global
  // axes, scaled to the step's level of specified forces.
  const auto point_loads = [&](int e, int end) {
    std::array<double, 6> sum{};
    for (int k = 1; k <= NPLOAD; ++k) {
      if (at(A372, 8LL * (k - 1) + 7) != e) continue;
      const int isec = at(IASNC, e);
      // Degrees of freedom count through both ends, 3 per end when word 2 of the segment is 1 and
      // otherwise 6. Number 5 is then component 2 of end 2 in the first case and component 5 of
      // end 1 in the second. Elements without a segment count as 12.
      const int n = isec > 0 && at(IASEDA, static_cast<std::int64_t>(NIDATS) * (isec - 1) + 2) == 1 ? 6 : 12;
      const int d = at(A372, 8LL * (k - 1) + 8);
      const int load_end = d <= n / 2 ? 1 : 2;
      if (load_end != end) continue;
      const int comp = end == 1 ? d : d - n / 2;
      if (comp < 1 || comp > 6) continue;
      std::array<double, 6> v{};
      v[static_cast<std::size_t>(comp - 1)] = at(A373, 5LL * (k - 1) + 3);
      // Word 1 nonzero marks a load given in element axes, which must be turned before it is
      // summed with the others.
      if (at(A372, 8LL * (k - 1) + 1) != 0) TTVEC6(v, TRACON.subspan(9 * static_cast<std::size_t>(e - 1), 9));
      for (std::size_t i = 0; i < 6; ++i) sum[i] += FS * v[i];
    }
    return sum;
  };

  for (int b = 1; b <= NSBODY; ++b) {
    const std::int64_t q = 11LL * (b - 1);
    // The body's node is found through an element and its end, words 1 and 3 of the 11-word
    // record, not stored as a node number.
    const int N = node_of(at(IQAVBO, q + 1), at(IQAVBO, q + 3));
    const bool six = at(IQAVBO, q + 4) == 6;
    std::array<double, 3> F{}, M{};
    const auto add = [&](const std::array<double, 6>& v, const std::array<double, 3>& r) {
      for (std::size_t i = 0; i < 3; ++i) F[i] += v[i];
      if (!six) return;
      // Moment about the body's node: the vector's own moment plus arm times force. An arm of (0,
      // 0, 2) and a force of (5, 0, 0) add 10 to the second component. Bodies without six degrees
      // of freedom collect forces only.
      M[0] += v[3] + r[1] * v[2] - r[2] * v[1];
      M[1] += v[4] + r[2] * v[0] - r[0] * v[2];
      M[2] += v[5] + r[0] * v[1] - r[1] * v[0];
    };
    const std::array<double, 3> none{};
    for (int e = 1; e <= NELSTR; ++e) {
      const int end = end_at(e, N);
      if (end == 0) continue;
      add(end_vector(e, end), none);
      add(point_loads(e, end), none);
    }
    const NodeStatusTable nodes(INODST);
    for (int n = 1; n <= std::min(NNOD, nodes.nodes()); ++n) {
      // Lines may also hang on nodes tied to the body's node as slaves; their forces reach the
      // body through the arm r between the two nodes.
      if (nodes.status(n) != kNodeDependent || nodes.vessel_or_master(n) != N) continue;
      std::array<double, 3> r{};
      for (int i = 1; i <= 3; ++i) {
        r[static_cast<std::size_t>(i - 1)] = at(COODEF, 3LL * (n - 1) + i) - at(COODEF, 3LL * (N - 1) + i);
      }
      for (int e = 1; e <= NELSTR; ++e) {
        const int end = end_at(e, n);
        if (end == 0) continue;
        add(end_vector(e, end), r);
        add(point_loads(e, end), r);
      }
    }
    if (NGROUP < 28) continue;
    const std::span<const float> A = A664.subspan(9 * static_cast<std::size_t>(b - 1), 9);
    const std::array<float, 3> f{static_cast<float>(F[0]), static_cast<float>(F[1]), static_cast<float>(F[2])};
    const std::array<float, 3> m{static_cast<float>(M[0]), static_cast<float>(M[1]), static_cast<float>(M[2])};
    const std::span<float> g27 = group(A150, NGROUP, b, 27);
    // Clears what an earlier step left. For a body without six degrees of freedom the moment words
    // are not written below and stay zero.
    std::fill(g27.begin(), g27.end(), 0.0f);
    MTXVEC(A, f, g27.subspan(0, 3));
    if (six) MTXVEC(A, m, g27.subspan(3, 3));
    const std::span<float> g28 = group(A150, NGROUP, b, 28);
    for (std::size_t i = 0; i < 6; ++i) g28[i] += g27[i];
  }

  // Force groups with the load factor each follows. Group 27 is left out because it was built from
  // results and loads already at the step's level, and group 28 because it is the sum, corrected
  // in the loop below.
  const std::array<std::pair<int, double>, 17> factored{{{2, FV},  {4, FV},  {9, FB},  {10, FC},
                                                          {11, FC}, {13, FV}, {14, FC}, {15, FB},
                                                          {18, FB}, {19, FB}, {20, FB}, {21, FB},
                                                          {22, FB}, {23, FC}, {24, FB}, {25, FC},
                                                          {26, FV}}};
  if (NGROUP < 28) return;
  for (int b = 1; b <= NBDY; ++b) {
    const std::span<float> g28 = group(A150, NGROUP, b, 28);
    for (const auto& [grp, factor] : factored) {
      const std::span<float> v = group(A150, NGROUP, b, grp);
      for (std::size_t i = 0; i < 6; ++i) {
        const float old = v[i];
        v[i] = static_cast<float>(factor * old);
        // Keeps the sum in line with the scaled group without adding up all groups again: a value
        // of 200 with factor 0.25 becomes 50 and the sum drops by 150. This counts on group 28
        // holding the unscaled values on entry, so the scaling may run only once after each
        // CALCFOR.
        g28[i] += static_cast<float>((factor - 1.0) * old);
      }
    }
  }
}

}  // namespace

// Runs the body output of one load step. FV, FS, FC and FB are the step's levels for volume,
// specified and current forces and for the remaining body force groups.
void PRI_NSBODY(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPTAB,
                std::span<std::int32_t> IWQAVO, std::span<const std::int32_t> IPSDMS, int NPLOAD,
                double FV, double FS, double FC, double FB, int& IERR) {
  const int lunpri = INSPAR(2), lunter = INSPAR(19);
  const auto fail = [&] {
    IERR = -1;
    ERRRTN("PRI_NSBODY", 7000, lunpri, IERR);
  };
  // Arrays of the work array through the address table, with their element
  // counts from the array database.
  const auto ints = [&](int n) -> std::span<const std::int32_t> {
    const std::int64_t p = at(MPTAB, n);
    if (p < 1) return {};
    // The count is held at zero or above, because a negative one would turn into a huge length
    // when made unsigned.
    return std::span<const std::int32_t>(IWA).subspan(static_cast<std::size_t>(p - 1),
                                                      static_cast<std::size_t>(std::max(0, DMSINF(IWA, n, 1))));
  };
  const auto dbls = [&](int n) -> std::span<const double> {
    const std::int64_t p = at(MPTAB, n);
    if (p < 1) return {};
    return {&dble_view(IWA)(p), static_cast<std::size_t>(std::max(0, DMSINF(IWA, n, 1)))};
  };
  const auto reals = [&](int n) -> std::span<const float> {
    const std::int64_t p = at(MPTAB, n);
    if (p < 1) return {};
    return {&real_view(IWA)(p), static_cast<std::size_t>(std::max(0, DMSINF(IWA, n, 1)))};
  };
  const std::span<const std::int32_t> KEYPAR = ints(15), MPAR = ints(16);
  const int NRES = at(KEYPAR, 12), NELSTR = at(KEYPAR, 69), NSBODY = at(KEYPAR, 71),
            NIDATS = at(KEYPAR, 2), NNOD = at(MPAR, 1);

  const std::span<const std::int32_t> head = body_array<std::int32_t>(IWQAVO, IPSDMS, 11);
  int NBDY = at(head, 26), NIKBDY = at(head, 27), NIRBDY = at(head, 28), P209 = 0;
  const int NGROUP = at(head, 220);
  const std::string name1(8, ' '), name2(8, ' '), title(17, ' ');

  // Has to be cleared first: the routines called here may set IERR on failure only, and an old
  // negative value would read as their failure.
  IERR = 0;
  CALCFOR(IWQAVO, IPSDMS, head, body_array<std::int32_t>(IWQAVO, IPSDMS, 20),
          body_array<std::int32_t>(IWQAVO, IPSDMS, 13), body_array<std::int32_t>(IWQAVO, IPSDMS, 153),
          1, lunter, name1, name2, lunpri, IERR);
  if (IERR < 0) return fail();

  // The same span goes to the summation and to the print, so the tables and the body file show the
  // groups with the line forces added and the load factors applied.
  const std::span<float> A150 = body_array<float>(IWQAVO, IPSDMS, 150);
  sum_body_forces(ints(17), ints(18), dbls(41), dbls(86), ints(329), dbls(40), ints(379),
                  ints(372), ints(26), ints(31), reals(373), reals(27), dbls(30), A150,
                  body_array<float>(IWQAVO, IPSDMS, 664), NSBODY, NBDY, NGROUP, NELSTR, NRES,
                  NNOD, NPLOAD, NIDATS, at(KEYPAR, 3), at(KEYPAR, 6), FV, FS, FC, FB);

  PRTSTACON(body_array<std::int32_t>(IWQAVO, IPSDMS, 20), NIKBDY, head,
            body_array<std::int32_t>(IWQAVO, IPSDMS, 21), NIRBDY,
            body_array<float>(IWQAVO, IPSDMS, 22), body_array<float>(IWQAVO, IPSDMS, 664), name1,
            name2, A150, body_array<std::int32_t>(IWQAVO, IPSDMS, 151),
            body_array<float>(IWQAVO, IPSDMS, 152), body_array<float>(IWQAVO, IPSDMS, 78), P209,
            NGROUP, body_array<std::int32_t>(IWQAVO, IPSDMS, 77),
            body_array<std::int32_t>(IWQAVO, IPSDMS, 53), NBDY, title, lunpri, lunter, IERR);
  if (IERR < 0) return fail();

  // Comes last so that array 150 is handed over in its final state, the same values that were
  // printed.
  DMSSTO(IWQAVO, 78, 150, 152, 0, 0, 7000, IERR);
  if (IERR < 0) return fail();
}

}  // namespace tendra
