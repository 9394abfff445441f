// Temperature and flow variation: the linear temperature variation along a
// line, the dynamic interval ends, chained records, and the refused
// specifications with their whole messages.
#include "fem/flow_variation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::flow_variation_test {
namespace {

using V = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kUnit = 61;
constexpr int kRow = 13;  // element data row

// One line of one segment with elements 1-5 of lengths 1, 2, 3, 4, 5 and
// temperature 10; segment reference temperature 4.
struct Line1 {
  I ictrl = I(120, 0), linfem = {1, 5}, iaseda = {1, 1, 5}, iasnc = I(5, 1), ids = {1, 2, 3, 4, 5};
  F raseda = {0.0f, 4.0f};
  V eldata = V(5 * kRow, 0.0);
  I imrl = {7, 0, 1, 5};
  F rmrl = {1.0f, 100.0f, 2.0f, 3.0f};
  F ratemp = F(5 * 10, 0.0f), raflow = F(9 * 4, 0.0f);
  Line1() {
    ictrl[1] = 3, ictrl[14] = 1;
    // Word 11 of an element row is the length, word 12 the temperature that UPTAPV overwrites.
    for (int e = 0; e < 5; ++e) eldata[kRow * e + 11] = e + 1, eldata[kRow * e + 12] = 10.0;
  }
  // A specification takes three integers (line, segment, element) and three reals (TBEG, TEND,
  // temperature), so the count is a third of the size of is. netemp is the number of records the
  // table may hold.
  int temperature(int kind, const I& is, const F& rs, int& n, int netemp = 10) {
    int ierr = 0;
    const I sect = {kTemperatureInput, static_cast<int>(is.size() / 3)};
    INITAP(kind, is, rs, sect, ictrl, linfem, iaseda, 3, iasnc, ids, ids, raseda, 2, eldata, kRow,
           imrl, rmrl, 1, ratemp, 5, netemp, raflow, 9, 4, n, kUnit, ierr);
    return ierr;
  }
  // A flow specification is one riser line number with five reals: TBEG, TEND, then pressure,
  // pressure drop and flow velocity at the end.
  int flow(int kind, const I& is, const F& rs, int& n) {
    int ierr = 0;
    const I sect = {kFlowInput, static_cast<int>(is.size())};
    INITAP(kind, is, rs, sect, ictrl, linfem, iaseda, 3, iasnc, ids, ids, raseda, 2, eldata, kRow,
           imrl, rmrl, 1, ratemp, 5, 10, raflow, 9, 4, n, kUnit, ierr);
    return ierr;
  }
  double temp(int e) const { return eldata[kRow * (e - 1) + 12]; }
};

// Element 1 to 20 degrees, then linearly up to element 4 at 60: the
// distances between element middles are 1.5, 2.5, 3.5, so S = 7.5.
TEST(Initap, LinearVariationAlongTheLine) {
  Line1 m;
  UnitCapture out(kUnit);
  int n = 0;
  // The negative element -4 asks for a linear variation from the element of the preceding
  // specification, so two specifications expand to four records.
  ASSERT_EQ(m.temperature(0, {1, 1, 1, 1, 1, -4}, {0, 0, 20.0f, 0, 0, 60.0f}, n), 0);
  ASSERT_EQ(n, 4);
  // Element 2 ends at 20 + 40 * 1.5 / 7.5 = 28 and element 3 at 20 + 40 * 4 / 7.5 = 41.33.
  const F expected_end = {20.0f, 20.0f + 40.0f * 1.5f / 7.5f, 20.0f + 40.0f * 4.0f / 7.5f, 60.0f};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(m.ratemp[5 * r], float(r + 1));
    EXPECT_EQ(m.ratemp[5 * r + 1], 4.0f);  // static start: segment reference temperature
    EXPECT_NEAR(m.ratemp[5 * r + 2], expected_end[r], 1e-5);
  }
  EXPECT_EQ(m.ictrl[83], 4);
  const Lines lines = out.lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "Element          Start         End");
  EXPECT_EQ(lines[4], "      1       4.000      20.000");
  int ierr = 0;
  // Static update with factor 0.5: element 4 goes to 4 + 0.5 * (60 - 4) = 32. Element 5 has no
  // record and keeps its 10.
  UPTAPV(0, m.ratemp, 5, n, m.raflow, 9, 0, m.imrl, m.rmrl, 1, 1, 0.5, 0, 0.0, 0.0, m.eldata,
         kRow, kUnit, ierr);
  EXPECT_DOUBLE_EQ(m.temp(4), 4.0 + 0.5 * 56.0);
  EXPECT_EQ(m.temp(5), 10.0);
}

// Dynamic: f = 0 at TBEG and 1 at TEND; a second record for the element
// starts from the first one's end; outside the intervals nothing changes.
TEST(Uptapv, DynamicIntervalsAndChainedRecords) {
  Line1 m;
  UnitCapture out(kUnit);
  int n = 0;
  ASSERT_EQ(m.temperature(2, {1, 1, 2, 1, 1, 2}, {1.0f, 3.0f, 30.0f, 3.0f, 5.0f, 50.0f}, n), 0);
  ASSERT_EQ(n, 2);
  // The second record starts at the first one's end, 30. The first starts from the element's own
  // temperature 10, not from the segment reference 4 as in the static case; at(2.0) = 20 depends
  // on that.
  EXPECT_EQ(m.ratemp[5 + 1], 30.0f);
  // The element data persist between calls, so the times are asked in rising order: at(9.0) gives
  // 50 because at(5.0) left it there, and asked first it would give 10.
  const auto at = [&](double t) {
    int ierr = 0;
    UPTAPV(2, m.ratemp, 5, n, m.raflow, 9, 0, m.imrl, m.rmrl, 1, 1, 0.0, 0, 0.0, t, m.eldata,
           kRow, kUnit, ierr);
    EXPECT_EQ(ierr, 0);
    return m.temp(2);
  };
  EXPECT_EQ(at(0.5), 10.0);
  EXPECT_EQ(at(1.0), 10.0);
  EXPECT_EQ(at(2.0), 20.0);
  // At the shared time the first record ends and the second begins, both at 30.
  EXPECT_EQ(at(3.0), 30.0);
  EXPECT_EQ(at(4.0), 40.0);
  EXPECT_EQ(at(5.0), 50.0);
  EXPECT_EQ(at(9.0), 50.0);
}

TEST(Uptapv, FlowPressureAndDrop) {
  Line1 m;
  UnitCapture out(kUnit);
  int n = 0;
  ASSERT_EQ(m.flow(2, {7}, {0.0f, 2.0f, 200.0f, 4.0f, 0.0f}, n), 0);
  int ierr = 0;
  UPTAPV(2, m.ratemp, 5, 0, m.raflow, 9, n, m.imrl, m.rmrl, 1, 0, 0.0, 1, 0.0, 1.0, m.eldata, kRow,
         kUnit, ierr);
  // Halfway through the interval the pressure is 100 + 0.5 * 100 = 150 and the drop 3, while the
  // flow velocity stays at 3 although the record ends at 0.
  EXPECT_EQ(m.rmrl, (F{1.0f, 150.0f, 3.0f, 3.0f}));
  const Lines expected = {"Specified flow variation",
                          "    MRL          Start       Start       Start       Start",
                          "     no           /End        /End        /End        /End",
                          "              pressure    pr. drop   flow vel.        time",
                          "      7   100.0       2.000       3.000       0.000    ",
                          "          200.0       4.000       0.000       2.000    "};
  // The capture also spans the UPTAPV call, so the match shows that the update prints nothing.
  EXPECT_EQ(out.lines(), expected);
}

// The static analysis keeps 3 values per temperature record: a table of
// exactly one record per element is filled and not passed.
TEST(Initap, StaticRecordsOfThreeValuesStayInTheirTable) {
  Line1 m;
  UnitCapture out(kUnit);
  // Five records of three words, then two guard words that must stay at -1.
  F table(3 * 5 + 2, -1.0f);
  int n = 0, ierr = 0;
  // Called directly because the helper fixes the record length at five. Segment 0 and element 0
  // select the whole line, so one specification yields five records.
  INITAP(0, I{1, 0, 0}, F{0, 0, 30.0f}, I{kTemperatureInput, 1}, m.ictrl, m.linfem, m.iaseda, 3,
         m.iasnc, m.ids, m.ids, m.raseda, 2, m.eldata, kRow, m.imrl, m.rmrl, 1,
         std::span<float>(table).first(15), 3, 5, m.raflow, 7, 5, n, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(n, 5);
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(table[3 * r], float(r + 1));
    EXPECT_EQ(table[3 * r + 1], 4.0f);
    EXPECT_EQ(table[3 * r + 2], 30.0f);
  }
  EXPECT_EQ(table[15], -1.0f);
  EXPECT_EQ(table[16], -1.0f);
}

TEST(Initap, RefusedSpecifications) {
  struct Case {
    std::string what;
    bool flow;
    int kind;
    I is;
    F rs;
    int status;
    Lines lines;
    std::string label;
  };
  // The linear variation is refused because -3 has no earlier element to start from. The
  // overlapping record begins at 2, before the first ends at 3; a start at exactly 3 is accepted
  // in the chained test above.
  const Case cases[] = {
      {"no temperature input", false, 0, {}, {}, -1,
       {"*** No temperatute loading data found! ***"}, "7010"},
      {"TEND before TBEG", false, 2, {1, 1, 1}, {2.0f, 1.0f, 5.0f}, -6,
       {"*** Temperature specification error ***", "    TEND <= TBEG", "    ILIN   =       1",
        "    ISEG   =       1", "    IEL    =       1", "    TBEG   =   2.00000    ",
        "    TEND   =   1.00000    "},
       "7060"},
      {"line outside", false, 0, {2, 1, 1}, {0, 0, 5.0f}, -2,
       {"*** Illegal line specification! ***", "Line no. for temperature variation .  :       2",
        "Legal line numbers are between 1 and       1"},
       "7025"},
      {"linear variation first", false, 0, {1, 1, -3}, {0, 0, 5.0f}, -2,
       {"*** Illegal element specification! ***",
        "Temperature specification number . .  :       1",
        "Line no. for temperature variation .  :       1",
        "Local segment no. for temp. variation :       1",
        "Local element no. for temp. variation :      -3",
        "Temperature at end of variation  . .  :   5.00000    "},
       "7020"},
      {"overlapping records", false, 2, {1, 1, 2, 1, 1, 2}, {1.0f, 3.0f, 30.0f, 2.0f, 5.0f, 50.0f},
       -8,
       {"*** Temperature specification error ***",
        "    Overlapping or non-consecutive spec. for the",
        "    same element (time domain analysis)", "    IETEMP/JETEMP =       1       2",
        "    IGIEL  =       2", "    TBEG   =   1.00000       2.00000    ",
        "    TEND   =   3.00000       5.00000    ", "    TEMP   =   30.0000       50.0000    "},
       "7080"},
      {"dimension", false, 0, {1, 0, 0}, {0, 0, 5.0f}, -5,
       {"*** Dimension of RATEMP exceeded ***", "    Allocated as NDTEMP*NETEMP =       5 *        2",
        "    IETEMP =       3", "    ILIN   =       1", "    ISEG   =       0",
        "    IEL    =       0", "    IGIEL  =       3"},
       "7050"},
      {"missing MRL", true, 0, {8}, {0, 0, 1, 1, 1}, -13,
       {"*** Flow specification error ***", "    Specified Main Riser Line no       8",
        "    is not found. Legal MRLs are:", "           7"},
       "7130"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // INITAP writes into the tables, so each case gets a fresh model and capture.
    Line1 m;
    UnitCapture out(kUnit);
    int n = 0;
    // The dimension case is picked out by its name, so the two strings must stay equal. With room
    // for two records, the one for element 3 is refused.
    const int ierr = c.flow ? m.flow(c.kind, c.is, c.rs, n)
                            : m.temperature(c.kind, c.is, c.rs, n, c.what == "dimension" ? 2 : 10);
    EXPECT_EQ(ierr, c.status);
    Lines expected = c.lines;
    const std::string st = std::to_string(c.status);
    // The cases share this trailer. IERR is right-justified in five columns, so -6 gets three
    // blanks and -13 two; a status must fit in five characters because the blank count is
    // unsigned.
    expected.insert(expected.end(),
                    {"", "   *** ERROR RETURN FROM ROUTINE - INITAP - ***",
                     "   *** AT OR NEAR LABEL " + c.label + ", IERR =" +
                         std::string(5 - st.size(), ' ') + st + "   ***",
                     ""});
    EXPECT_EQ(out.lines(), expected);
  }
}

}  // namespace
}  // namespace tendra::flow_variation_test
