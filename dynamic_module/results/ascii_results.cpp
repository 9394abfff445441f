/*
 * Turns one stored step of a time-domain run into one export record, and writes the key file that
 * explains the columns. An exporter (the ASC routines) rejects unknown format codes, starts the
 * shared record with ascii_start, appends the values of the listed items and passes it to
 * ascii_write, which fills in the time, writes and flushes. The record is one process-wide buffer,
 * so an exporter must finish with it before another starts. PRISTO does not use that buffer: it
 * works out column numbers again from the lists and the property sets, so a change in what an
 * exporter appends needs the same change in ascii_key_block and ascii_key_count.
 */
#include "dynamic_module/results/ascii_results.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/unformatted_records.h"
#include "base/units.h"

namespace tendra {

namespace {

// The record under construction: the time and the values. The callers'
// step buffers are sized for the dynamic result file and may be shorter
// than a record (nine transformation values per element against seven
// stored force values of a 3-dof model), so the record is gathered here,
// in storage that grows to the longest record and is then reused.
struct AsciiRecord {
  // Slot 0 is kept for the time; the values follow in the order of the selection list.
  std::vector<float> values;
};

// The static lives until the program ends, so the storage grown for one exporter also serves the
// next.
AsciiRecord& ascii_record() {
  static AsciiRecord r;
  return r;
}

// Takes a 64-bit argument so that index products can be formed without 32-bit overflow. A negative
// argument wraps to a huge index, which is why counts pass through max(.., 0) before they get
// here.
std::size_t asz(long long k) {
  return static_cast<std::size_t>(k);
}

// Word w (from 1) of the property set of element e, 0 when out of reach.
int ascii_prop_word(std::span<const std::int32_t> PROP, int NWP,
                    std::span<const std::int32_t> IPROP, int e, int w) {
  // The sign test has to come first: a zero or negative e must not reach the conversion to an
  // unsigned index.
  if (e < 1 || asz(e) > IPROP.size()) return 0;
  const int p = IPROP[asz(e - 1)];
  if (p < 1) return 0;
  // Sets and words both count from 1. With NWP 30, word 13 of set 2 lies at 30 * 1 + 12 = 42. The
  // product is widened before multiplying.
  const std::size_t at = asz(static_cast<long long>(NWP) * (p - 1) + (w - 1));
  return at < PROP.size() ? PROP[at] : 0;
}

// Returns the fourth word of item k, the global number; item 3 gives index 4 * 2 + 3 = 11. The
// list must hold at least k items, since nothing is tested here.
int ascii_item(std::span<const std::int32_t> LIST, int k) {
  return LIST[asz(4LL * (k - 1) + 3)];
}

// Stress points of a beam's cross section: the step R between the used
// points and their count, 0 without a type-14 section with points.
struct AsciiStressPoints {
  // A count of 0 tells the callers to give the element no columns.
  int step = 0, count = 0;
};

// The division rounds up, so the points 1, 1 + step, .. reach as far as npt allows. With npt 16
// the step is 4 and the points are 1, 5, 9 and 13; with npt 10 the step is 2 and there are five
// points, so the count is not fixed at four.
AsciiStressPoints ascii_stress_points(int type, int section, int npt) {
  if (type != 2 || section != 14 || npt < 1) return {};
  const int r = std::max(1, npt / 4);
  return {r, (npt + r - 1) / r};
}

// The failure report of a writer: its name and the unit.
void ascii_failed(std::string_view name, int file_unit, int ios, int unit, int& IERR) {
  // Makes the status negative whatever its sign: 28 becomes -28, -1 stays -1, and 0 would become
  // -1 so that a reported failure cannot look like success.
  IERR = ios > 0 ? -ios : (ios < 0 ? ios : -1);
  ERRRTN(name, 100, unit, IERR);
  unit_write(unit, Line().X(7).A("WRITE ERROR ON EXPORT FILE - FILE UNIT").I(file_unit, 3).str());
}

// Writes the gathered record with the time in front: one formatted line of
// N fields 1X,Ew.14 (IFORM 1) or one unformatted record (IFORM 2).
void ascii_write(std::string_view name, int file_unit, int IFORM, int width, double TIME, int unit,
                 int& IERR) {
  IERR = 0;
  std::vector<float>& v = ascii_record().values;
  // Relies on the placeholder that ascii_start put in front; on an empty vector front() would be
  // undefined.
  v.front() = static_cast<float>(TIME);
  int ios = 0;
  if (IFORM == 1) {
    Line ln;
    // The blank ahead of the field keeps neighbouring numbers apart even when a value fills its
    // whole width. At width 21 a value therefore takes 22 characters of the line.
    for (const float x : v) ln.X(1).E(x, width, 14);
    ios = unit_write(file_unit, ln.str());
  } else if (IFORM == 2) {
    // The length is given in bytes: the time and three nodes make 1 + 9 = 10 values, or 40 bytes.
    ios = unit_write_unformatted(file_unit, v.data(), v.size() * sizeof(float));
  } else {
    return;
  }
  // A result file that cannot take its record (a full disk) must stop the
  // run at this step, not at the close of the file.
  if (ios == 0) ios = unit_flush(file_unit);
  if (ios != 0) ascii_failed(name, file_unit, ios, unit, IERR);
}

// Starts a record: the time's place and room for n values.
std::vector<float>& ascii_start(std::size_t n) {
  // Clearing keeps the capacity, so after the longest record has been built later steps need no
  // new memory. The argument n is only an estimate for the reservation; push_back still grows the
  // vector when more values arrive.
  std::vector<float>& v = ascii_record().values;
  v.clear();
  v.reserve(n + 1);
  v.push_back(0.0f);
  return v;
}

// Element record value w (from 1) of element e as a total.
float ascii_total(std::span<const double> ESTAT, std::span<const double> ECUR, int NRF, int ITDMET,
                  int e, int w) {
  const std::size_t at = asz(static_cast<long long>(NRF) * (e - 1) + (w - 1));
  // The static and current parts are added in double precision and narrowed once, so a small
  // dynamic part is not rounded before the sum.
  const double v = ITDMET == 1 ? ESTAT[at] + ECUR[at] : ECUR[at];
  return static_cast<float>(v);
}

// Does nothing once ios is nonzero. PRISTO can thus write its whole text without a test after each
// line, and the status of the first failure survives to its end.
void ascii_line(int KUNIT, const std::string& text, int& ios) {
  if (ios == 0) ios = unit_write(KUNIT, text);
}

// Cuts to max characters first and drops trailing blanks afterwards; a text of blanks becomes
// empty. Leading blanks stay.
std::string ascii_trim(std::string_view s, std::size_t max) {
  s = s.substr(0, std::min(s.size(), max));
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// The description block of a kind; headings after two empty lines, lists
// of DOF lines after one.
void ascii_key_block(int KUNIT, int KIND, int NVALN, int& ios) {
  const auto heading = [&](std::initializer_list<std::string_view> lines) {
    ascii_line(KUNIT, "", ios);
    ascii_line(KUNIT, "", ios);
    for (const std::string_view l : lines) ascii_line(KUNIT, "   " + std::string(l), ios);
  };
  const auto list = [&](std::initializer_list<std::string_view> lines) {
    ascii_line(KUNIT, "", ios);
    for (const std::string_view l : lines) ascii_line(KUNIT, "   " + std::string(l), ios);
  };
  // The DOF numbers are positions within one item's columns, so the texts have to stay in the
  // order in which the exporter of that kind appends its values.
  switch (KIND) {
    case 1:
      heading({"For each node the following applies : "});
      // The list of directions is written for exactly three values per node; for other counts the
      // heading stands alone.
      if (NVALN == 3) {
        list({"DOF 1 = displacement in x - direction", "DOF 2 = displacement in y - direction",
              "DOF 3 = displacement in z - direction"});
      }
      break;
    case 2:
      heading({"For each bar element the following applies : "});
      list({"DOF 1 = Axial force"});
      heading({"For each beam element the following applies : "});
      // DOF 1 to 6 are record words 1 to 6 and DOF 7 to 10 are words 13 to 16, the order of kWords
      // in ASCFOR.
      list({"DOF 1 = Axial force", "DOF 2 = Torsional moment",
            "DOF 3 = Mom. about local y-axis, end 1", "DOF 4 = Mom. about local y-axis, end 2",
            "DOF 5 = Mom. about local z-axis, end 1", "DOF 6 = Mom. about local z-axis, end 2",
            "DOF 7 = Shear force in local y-direction, end 1",
            "DOF 8 = Shear force in local y-direction, end 2",
            "DOF 9 = Shear force in local z-direction, end 1",
            "DOF10 = Shear force in local z-direction, end 2"});
      break;
    case 3:
      heading({"For each bar element the following applies : "});
      list({"No calculation of curvature is performed ! "});
      heading({"For each beam element the following applies : "});
      list({"DOF 1 = Curvature about local y-axis, end 1",
            "DOF 2 = Curvature about local y-axis, end 2",
            "DOF 3 = Curvature about local z-axis, end 1",
            "DOF 4 = Curvature about local z-axis, end 2"});
      break;
    case 4: {
      heading({"For each beam element the following applies : ",
               "Strains and stresses are sored for four points",
               "around the circumference at the first Gauss", "point of each element"});
      ascii_line(KUNIT, "", ios);
      static constexpr std::array<std::string_view, 4> where = {
          "pos. local Y-axis", "pos. local Z-axis", "neg. local Y-axis", "neg. local Z-axis"};
      static constexpr std::array<std::string_view, 3> what = {"Axial    ", "Hoop     ",
                                                               "Torsional"};
      // Runs from 1 to 24 over position, then strain before stress, then component. The hoop
      // stress at the first position is thus DOF 5, matching six consecutive values per point in
      // ASCSST.
      int dof = 0;
      for (const std::string_view p : where) {
        for (const std::string_view kind : {" strain", " stress"}) {
          for (const std::string_view q : what) {
            ascii_line(KUNIT,
                       Line().X(3).A("DOF").I(++dof, 3).A(" = ").A(q).A(kind).A(" at/near ").A(p)
                           .str(),
                       ios);
          }
        }
      }
      break;
    }
    case 5:
      heading({"For each element the following applies : "});
      list({"DOF 1 = TRACON(1,1,IEL)", "DOF 2 = TRACON(2,1,IEL)", "DOF 3 = TRACON(3,1,IEL)",
            "DOF 4 = TRACON(1,2,IEL)", "DOF 5 = TRACON(2,2,IEL)", "DOF 6 = TRACON(3,2,IEL)",
            "DOF 7 = TRACON(1,3,IEL)", "DOF 8 = TRACON(2,3,IEL)", "DOF 9 = TRACON(3,3,IEL)",
            "i.e. TRACON is printed column-wise", "for the selected elements"});
      list({"TRACON is the transformation matrix from global", "to local system, i. e.,",
            "x_local = TRACON * x_global"});
      ascii_line(KUNIT, "", ios);
      break;
    case 6:
      heading({"For each contact element the following applies : "});
      list({"DOF 1 = Contact force in local x-direction",
            "DOF 2 = Contact force in local y-direction",
            "DOF 3 = Contact force in local z-direction", "DOF 4 = Moment about local x-axis"});
      list({"The contact force components are referred in the master element end system"});
      break;
    default:
      break;
  }
}

// Values of item k of kind KIND (1 to 5) in the key file.
int ascii_key_count(int KIND, int NVALN, std::span<const std::int32_t> LIST,
                    std::span<const std::int32_t> PROP, int NWP,
                    std::span<const std::int32_t> IPROP, int k) {
  // Displacements have at most three columns per node, because ASCDIS exports x, y and z only; a
  // model with six values per node still gives 3.
  if (KIND == 1) return NVALN >= 3 ? 3 : NVALN;
  const int e = ascii_item(LIST, k);
  const int type = ascii_prop_word(PROP, NWP, IPROP, e, 1);
  switch (KIND) {
    case 2:
      return type == 1 ? 1 : type == 2 ? 10 : 0;
    case 3:
      return type == 2 ? 4 : 0;
    case 4:
      // Six values, three strains and three stresses, for each used wall point: a type-14 section
      // with 16 points gives 6 * 4 = 24 columns. The selection rule is shared with ASCSST through
      // ascii_stress_points.
      return 6 * ascii_stress_points(type, ascii_prop_word(PROP, NWP, IPROP, e, 13),
                                     ascii_prop_word(PROP, NWP, IPROP, e, 25))
                     .count;
    case 5:
      return type == 1 || type == 2 ? 9 : 0;
    default:
      return 0;
  }
}

// The words of the record-structure lines of a binary key file.
constexpr std::string_view kAsciiFrameWords = "the record length in bytes";

}  // namespace

void ASCDIS(int IFORM, std::span<const double> COORD, std::span<const std::int32_t> LIST, int NNOD,
            int /*NUNUSED*/, std::span<float> /*BUF*/, double TIME, int unit, int& IERR) {
  IERR = 0;
  if (IFORM != 1 && IFORM != 2) return;
  // The clamp keeps a negative NNOD from becoming an enormous reservation; the loop below then
  // adds nothing and the record holds the time alone.
  std::vector<float>& v = ascii_start(3 * asz(std::max(NNOD, 0)));
  for (int k = 1; k <= NNOD; ++k) {
    // Global node numbers count from 1 while COORD is read from 0: node 5 has its coordinates at
    // 12, 13 and 14.
    const std::size_t n = asz(ascii_item(LIST, k) - 1);
    for (std::size_t j = 0; j < 3; ++j) v.push_back(static_cast<float>(COORD[3 * n + j]));
  }
  ascii_write("ASCDIS", INSPAR(54), IFORM, 20, TIME, unit, IERR);
}

void ASCFOR(std::span<const double> ESTAT, std::span<const double> ECUR, int NRF, int /*NUNUSED*/,
            std::span<const std::int32_t> LIST, int ITDMET, int NEL,
            std::span<const std::int32_t> PROP, std::span<float> /*BUF*/, int NWP, int IFORM,
            double TIME, std::span<const std::int32_t> IPROP, int unit, int& IERR) {
  IERR = 0;
  if (IFORM != 1 && IFORM != 2) return;
  // Words 7 to 12 are left out; ASCCUR exports words 9 to 12 as curvatures.
  static constexpr std::array<int, 10> kWords = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16};
  std::vector<float>& v = ascii_start(10 * asz(std::max(NEL, 0)));
  for (int k = 1; k <= NEL; ++k) {
    const int e = ascii_item(LIST, k);
    const int type = ascii_prop_word(PROP, NWP, IPROP, e, 1);
    // An element that is neither bar nor beam adds nothing, so the place of a value depends on the
    // types listed before it. One bar followed by one beam makes a record of 1 + 1 + 10 = 12
    // values.
    const int n = type == 1 ? 1 : type == 2 ? 10 : 0;
    for (int i = 0; i < n; ++i) {
      v.push_back(ascii_total(ESTAT, ECUR, NRF, ITDMET, e, kWords[asz(i)]));
    }
  }
  ascii_write("ASCFOR", INSPAR(55), IFORM, 21, TIME, unit, IERR);
}

void ASCCUR(std::span<const double> ESTAT, std::span<const double> ECUR, int NRF, int /*NUNUSED*/,
            std::span<const std::int32_t> LIST, int ITDMET, int NEL,
            std::span<const std::int32_t> PROP, std::span<float> /*BUF*/, int NWP, int IFORM,
            double TIME, std::span<const std::int32_t> IPROP, int unit, int& IERR) {
  IERR = 0;
  if (IFORM != 1 && IFORM != 2) return;
  std::vector<float>& v = ascii_start(4 * asz(std::max(NEL, 0)));
  for (int k = 1; k <= NEL; ++k) {
    const int e = ascii_item(LIST, k);
    // Elements other than beams are passed over without a filler value, so the columns close up;
    // ascii_key_count returns 0 for them in the same way.
    if (ascii_prop_word(PROP, NWP, IPROP, e, 1) != 2) continue;
    for (int w = 9; w <= 12; ++w) v.push_back(ascii_total(ESTAT, ECUR, NRF, ITDMET, e, w));
  }
  ascii_write("ASCCUR", INSPAR(56), IFORM, 21, TIME, unit, IERR);
}

void ASCTRA(std::span<const double> TRACON, int /*NUNUSED*/, std::span<const std::int32_t> LIST,
            int NEL, std::span<float> /*BUF*/, int IFORM, double TIME, int unit, int& IERR) {
  IERR = 0;
  if (IFORM != 1 && IFORM != 2) return;
  std::vector<float>& v = ascii_start(9 * asz(std::max(NEL, 0)));
  for (int k = 1; k <= NEL; ++k) {
    // The nine values of an element are contiguous; element 3 starts at index 18. They are copied
    // in storage order, which the key file describes as column-wise.
    const std::size_t at = 9 * asz(ascii_item(LIST, k) - 1);
    for (std::size_t j = 0; j < 9; ++j) v.push_back(static_cast<float>(TRACON[at + j]));
  }
  ascii_write("ASCTRA", INSPAR(72), IFORM, 21, TIME, unit, IERR);
}

void ASCCNT(std::span<const double> CONREC, std::span<const std::int32_t> CONLST, int ICOFF,
            int /*NUNUSED*/, int NCP, std::span<float> /*BUF*/, int IFORM, double TIME, int unit,
            int& IERR) {
  IERR = 0;
  if (IFORM != 1 && IFORM != 2) return;
  std::vector<float>& v = ascii_start(4 * asz(std::max(NCP, 0)));
  for (int k = 1; k <= NCP; ++k) {
    // The first word of an entry is an offset number, and ICOFF brings it back to a record number
    // from 1. A word of 105 with ICOFF 100 means record 5, whose twelve values start at index 48.
    const int rec = CONLST[asz(7LL * (k - 1))] - ICOFF;
    const std::size_t at = 12 * asz(rec - 1);
    // With rec below 1 the index has already wrapped, so that test must stand before the one
    // against the size.
    if (rec < 1 || at + 12 > CONREC.size()) {
      // A contact list that points past the records would export another
      // element's forces.
      IERR = -1;
      ERRRTN("ASCCNT", 200, unit, IERR);
      unit_write(unit, Line().X(7).A("CONTACT RECORD").I(rec, 6).A(" OF ENTRY").I(k, 6)
                           .A(" IS NOT STORED").str());
      // Leaves before ascii_write, so a step with one bad entry puts no partial record on the
      // file.
      return;
    }
    for (std::size_t j = 0; j < 4; ++j) v.push_back(static_cast<float>(CONREC[at + j]));
  }
  ascii_write("ASCCNT", INSPAR(73), IFORM, 21, TIME, unit, IERR);
}

void ASCSST(std::span<const std::int32_t> LIST, int NEL, int IFORM,
            std::span<const std::int32_t> PROP, int NWP, std::span<const std::int32_t> IPROP,
            std::span<const std::int32_t> IPPT, std::span<const double> PTREC, double TIME,
            std::span<float> /*BUF*/, int unit, int& IERR) {
  IERR = 0;
  if (IFORM != 1 && IFORM != 2) return;
  // Room for four points of six values per element; sections that yield more points make the
  // vector grow.
  std::vector<float>& v = ascii_start(24 * asz(std::max(NEL, 0)));
  for (int k = 1; k <= NEL; ++k) {
    const int e = ascii_item(LIST, k);
    const AsciiStressPoints pts = ascii_stress_points(ascii_prop_word(PROP, NWP, IPROP, e, 1),
                                                      ascii_prop_word(PROP, NWP, IPROP, e, 13),
                                                      ascii_prop_word(PROP, NWP, IPROP, e, 25));
    if (pts.count == 0) continue;
    const std::size_t slot = 2 * asz(e - 1);
    // An element beyond the table gets position 0, which the test on first below refuses instead
    // of reading elsewhere.
    const int first = slot < IPPT.size() ? IPPT[slot] : 0;
    for (int i = 0; i < pts.count; ++i) {
      // The element's records start at value `first`; the first Gauss
      // point's come first, one record of 25 values per wall point.
      const int p = 1 + i * pts.step;
      // With first 1001, wall point 5 starts at index 1000 + 25 * 4 = 1100, and the values 1100 to
      // 1105 are taken.
      const std::size_t at = asz(first - 1) + 25 * asz(p - 1);
      if (first < 1 || at + 6 > PTREC.size()) {
        IERR = -1;
        ERRRTN("ASCSST", 200, unit, IERR);
        unit_write(unit, Line().X(7).A("STRESS POINT").I(p, 6).A(" OF ELEMENT").I(e, 6)
                             .A(" IS NOT STORED").str());
        return;
      }
      for (std::size_t j = 0; j < 6; ++j) v.push_back(static_cast<float>(PTREC[at + j]));
    }
  }
  ascii_write("ASCSST", INSPAR(69), IFORM, 21, TIME, unit, IERR);
}

void PRISTO(std::string_view NAME, int KUNIT, int NITEM, int KIND, int NVALN,
            std::string_view FORMAT, std::string_view DESCR, std::string_view LABEL,
            std::span<const std::int32_t> LIST, std::span<const std::int32_t> PROP,
            std::span<const std::int32_t> CONLST, int NWP, std::span<const std::int32_t> IPROP,
            int /*NUNUSED1*/, int /*NUNUSED2*/, int unit, int& IERR) {
  IERR = 0;
  const std::string name = ascii_trim(NAME, 80), format = ascii_trim(FORMAT, 10),
                    descr = ascii_trim(DESCR, 20);
  std::string label(LABEL.substr(0, std::min<std::size_t>(LABEL.size(), 7)));
  // Padded to exactly seven characters so that the headings to the right of the label stay above
  // their columns.
  label.resize(7, ' ');
  // The comparison is exact and in capitals; another word is described as a text file.
  const bool binary = format == "BINARY";
  // A binary record begins with its length word, counted here as column 1, which moves the time to
  // column 2.
  const int time_column = binary ? 2 : 1;
  int ios = 0;
  const auto line = [&](const std::string& text) { ascii_line(KUNIT, text, ios); };

  line("");
  line("   T E N D R A  -  KEY FILE");
  line("   " + std::string(24, '-'));
  line("");
  line("");
  line("   This key-file describes the contents of : " + name);
  line("   The format of " + name + " is " + format);
  if (binary) line("   with numbers stored as real single precision (4 bytes)");
  line("   The file " + name + " contains a time series of " + descr);
  line("   The " + descr + " are stored in columns on " + name);
  if (binary) {
    line("");
    line("   Column no. 1 contains " + std::string(kAsciiFrameWords) + " (please ignore)");
  }
  line("");
  line(Line().X(3).A("Column no.").I(time_column, 2).A(" contains the time.").str());
  ascii_key_block(KUNIT, KIND, NVALN, ios);
  line("");
  line("");
  line("   The response is stored as follows");
  line("");
  line(Line().X(3).A("Line").X(3).A("Local").X(5).A("Local").X(6).A("No. of").X(7)
           .A("  Stored in").str());
  line(Line().X(3).A(" No.").X(3).A("segment").X(3).A(label).X(4).A("responses").X(4)
           .A("  column(s)").str());
  line("   " + std::string(54, '-'));

  // The next free column, just after the time: 2 for a text file, 3 for a binary one.
  int column = time_column + 1;
  for (int k = 1; k <= NITEM; ++k) {
    int l = 0, s = 0, m = 0, n = 0;
    // Contact entries carry their line, segment and node in words 5 to 7 and have four values
    // each; the other kinds take these numbers from words 1 to 3 of the selection list.
    if (KIND == 6) {
      const std::size_t at = 7 * asz(k - 1);
      l = CONLST[at + 4], s = CONLST[at + 5], m = CONLST[at + 6], n = 4;
    } else {
      const std::size_t at = 4 * asz(k - 1);
      l = LIST[at], s = LIST[at + 1], m = LIST[at + 2];
      n = ascii_key_count(KIND, NVALN, LIST, PROP, NWP, IPROP, k);
    }
    // Items without values get no row and use up no column, which keeps the numbering in step with
    // exporters that skip them.
    if (n < 1) continue;
    Line row;
    row.X(1).I(l, 4).X(4).I(s, 5).X(5).I(m, 5).X(7).I(n, 5);
    if (n == 1) {
      row.X(12).I(column, 6);
    } else {
      // The range includes both ends: in a text file with a bar and then a beam, the bar is in
      // column 2 and the beam in 3 to 12.
      row.X(4).I(column, 6).X(2).A(" - ").I(column + n - 1, 6);
    }
    line(row.str());
    column += n;
  }
  if (binary) {
    line("");
    // After the last item column has moved one past the values, which is where the closing length
    // word of the record lies.
    line(Line().X(3).A("Column no.").I(column, 12).A(" contains ").A(kAsciiFrameWords)
             .A(" (please ignore)").str());
  }
  // The one place where a failed line is reported, however many lines were skipped after it.
  if (ios != 0) ascii_failed("PRISTO", KUNIT, ios, unit, IERR);
}

}  // namespace tendra
