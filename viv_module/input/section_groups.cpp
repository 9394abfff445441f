// Readers of the section properties of the segments and the response analysis
// parameters.
#include <array>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "viv_module/input/group_readers.h"
#include "viv_module/input/reader_support.h"

namespace tendra {

namespace {

using namespace viv_input;

// The property group that column c (2..6) of the segment table refers to.
constexpr std::array<int, 7> kSegmentColumnGroup = {
    0, 0, kVivExcitationZone, kVivAddedMass, kVivLift, kVivDamping, kVivStrouhal};

// Nothing is judged or counted here: rem is printed as the caller chose it, beside the value in an
// 8-character field.
void response_int_line(int lpri, std::string_view label, int value, std::string_view rem) {
  value_line(lpri, label, Line().I(value, 8), rem);
}

}  // namespace

// Reads one card per segment into a local array, checks and echoes it, and moves it into
// table.sections only at the end. A bad count, failed storage or an undecodable card returns early
// and leaves the stored NSEGP and table as they were. A fault in a single row only lowers IERR, so
// the remaining rows are still reported and the table is still stored.
void RSECPS(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivSectionProperties& s = table.sections;
  begin_group(s, kVivSections, warnings, lpri, IERR);
  int nsegp = s.NSEGP;
  NXTCRD();
  FRDIN1(nsegp);
  // card_failed has already skipped to the next identifier, so this return makes no NXTCRD call,
  // while the other early returns step to the next card themselves.
  if (card_failed(IERR)) return;
  if (nsegp < 1) {
    report("RSECPS", 7300, lpri, IERR, -3);
    put(lpri, Line().X(5).A("Illegal number of segments : ").I(nsegp, 8));
    NXTCRD();
    return;
  }
  std::vector<std::int32_t> work;
  // The count is compared with the input file before storage is requested, so a mistyped huge
  // NSEGP is refused without allocating when the file size is known.
  if (!allocated({{"NSEGP", nsegp}}, lpri, [&] { work.assign(6 * size_of_count(nsegp), 0); })) {
    report("RSECPS", 7200, lpri, IERR, -2);
    allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
    NXTCRD();
    return;
  }
  // Rows and columns count from 1 and lie column by column, as VivSectionProperties::at expects.
  // With nsegp = 3, cell(2, 4) is element 3 * 3 + 1 = 10.
  const auto cell = [&](int i, int c) -> std::int32_t& {
    return work[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(nsegp) +
                static_cast<std::size_t>(i - 1)];
  };
  int iseg = 0;
  for (int i = 1; i <= nsegp; ++i) {
    // Set to zero anew for each row, so that no property number of the row before can carry over.
    std::array<int, 5> p = {0, 0, 0, 0, 0};
    NXTCRD();
    FRDIN6(iseg, p[0], p[1], p[2], p[3], p[4]);
    if (card_failed(IERR)) return;
    if (iseg != i) {
      --IERR;
      unit_write(lpri, "");
      say(lpri, "Illegal segment numbering. ");
      say(lpri, "Segments must be given in correct order");
      put(lpri, Line().X(5).A("Segment ").I(iseg, 6).A(" given as number").I(i, 6));
    }
    cell(i, 1) = iseg;
    for (int c = 2; c <= 6; ++c) cell(i, c) = p[static_cast<std::size_t>(c - 2)];
  }
  // A positive property number makes the group it refers to required: a 2 in column 4 sets the
  // lift group to MANDATORY. Zero or a negative number leaves the status as it was.
  for (int i = 1; i <= nsegp; ++i) {
    for (int c = 2; c <= 6; ++c) {
      if (cell(i, c) > 0) {
        viv_group(table, kSegmentColumnGroup[static_cast<std::size_t>(c)]).status = "MANDATORY";
      }
    }
  }
  unit_write(lpri, "");
  say(lpri, "Segm.   Exit.   Added   Lift   Damping   Strouhal");
  say(lpri, " no.    zone    mass    coef.  scaling   number  ");
  say(lpri, "        id.     id.     id.      id.       id.");
  say(lpri, std::string(49, '-'));
  for (int i = 1; i <= nsegp; ++i) {
    // A segment number must be at least 1 and a property number at least 0. A row lowers IERR
    // once, however many of its cells are bad.
    bool bad = cell(i, 1) < 1;
    for (int c = 2; c <= 6; ++c) bad = bad || cell(i, c) < 0;
    if (bad) --IERR;
    put(lpri, Line()
                  .X(5)
                  .I(cell(i, 1), 5)
                  .I(cell(i, 2), 8)
                  .I(cell(i, 3), 8)
                  .I(cell(i, 4), 7)
                  .I(cell(i, 5), 10)
                  .I(cell(i, 6), 11)
                  .X(2)
                  .A(remark(bad ? kErrorInput : "")));
  }
  // Each equal pair counts in addition to the order check. Rows numbered 1, 2, 2 lower IERR once
  // for row 3 being out of order and once for the pair 2 and 3, giving -2.
  for (int i = 1; i <= nsegp; ++i) {
    for (int j = i + 1; j <= nsegp; ++j) {
      if (cell(i, 1) != cell(j, 1)) continue;
      --IERR;
      unit_write(lpri, "");
      say(lpri, "Illegal segment numbering. Identical numbers are");
      put(lpri, Line().X(5).A("given for segments no. ").I(i, 6).A(" and ").I(j, 6));
    }
  }
  // NSEGP and table have to change together, because at() uses NSEGP as the column stride.
  s.NSEGP = nsegp;
  s.table = std::move(work);
  end_group(s);
}

// Works on locals and fills table.response only after the last check, so an early return keeps the
// values of an earlier reading. Out-of-range values do not stop the reader: they are echoed with a
// remark, stored, and reflected in IERR.
void RRSPAR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR) {
  VivResponseParameters& r = table.response;
  // Taken before begin_group, so that a repeat warning counted there is also part of the final
  // IERR.
  const int warnings_on_entry = warnings;
  begin_group(r, kVivResponse, warnings, lpri, IERR);
  // The starting values are fixed here and not taken from r, so a repeated group does not build on
  // the earlier one.
  float reldam = 0.0F, conlim = 1.0E-4F;
  int max_niter = 30, iprint = 1, ilim = 1, nuddf = 0, iopfrc = 1, ifrit = 1;
  NXTCRD();
  FRDRE2(reldam, conlim);
  FRDIN4(max_niter, iprint, ilim, nuddf);
  FRDIN2(iopfrc, ifrit);
  if (card_failed(IERR)) return;
  std::vector<std::int32_t> idfrq;
  // The frequency order numbers follow one to a card, NUDDF cards in all. With zero or a negative
  // count no card is read and the list stays empty.
  if (nuddf > 0) {
    if (!allocated([&] { idfrq.assign(size_of_count(nuddf), 0); })) {
      report("RRSPAR", 7000, lpri, IERR, -1);
      allocation_message(lpri, 1, "Error during allocation/deallocation of arrays.");
      NXTCRD();
      return;
    }
    int value = 0;
    for (std::int32_t& f : idfrq) {
      NXTCRD();
      FRDIN1(value);
      if (card_failed(IERR)) return;
      f = value;
    }
  }

  // Ties the remark to the count: each remark passed through here adds one to warnings, and so
  // lowers IERR by one at the end. Purely descriptive remarks bypass it.
  const auto counted = [&](std::string_view text) {
    ++warnings;
    return text;
  };
  std::string_view reldam_remark, conlim_remark, niter_remark, iprint_remark, ilim_remark;
  std::string_view iopfrc_remark, nuddf_remark, ifrit_remark;
  if (reldam >= 1.0F) reldam_remark = counted("** WARNING : More than 100% **");
  if (conlim <= 0.0F) conlim_remark = counted(kErrorInput);
  if (max_niter < 1) niter_remark = counted(kErrorInput);
  if (iprint == 1) {
    iprint_remark = "Last iteration";
  } else if (iprint >= 2 && iprint <= 4) {
    iprint_remark = "Last iteration, detailed";
  } else if (iprint >= 5) {
    iprint_remark = "All iterations";
  }
  static constexpr std::array<std::string_view, 5> kIlim = {
      "No convergence check", "Quadratic norm", "Max relative difference", "Max difference (UL)",
      "Norm of unbalanced forces (UF)"};
  // The range test guards the index: 3 selects "Max difference (UL)", while 5 or -1 gets the error
  // remark and is counted.
  ilim_remark =
      ilim >= 0 && ilim <= 4 ? kIlim[static_cast<std::size_t>(ilim)] : counted(kErrorInput);
  if (iopfrc == 0) {
    iopfrc_remark = "Forces using stiffness";
  } else if (iopfrc == 1) {
    iopfrc_remark = "Forces using curvature";
  } else {
    iopfrc_remark = counted("ERROR input.");
  }
  if (nuddf < 0) nuddf_remark = counted(kErrorInput);
  if (ifrit == 1) {
    ifrit_remark = "Fixed point method";
  } else if (ifrit == 2) {
    ifrit_remark = "Newton-Raphson method";
  } else {
    ifrit_remark = counted("ERROR input.");
  }

  constexpr std::string_view kIlimLabel = "ILIM     - Convergence measure ...........: ";
  constexpr std::string_view kIfritLabel = "IFRIT    - Response iteration method .....: ";
  value_line(lpri, "RELDAM   - Relative damping ..............: ", Line().F(reldam, 8, 2),
             reldam_remark);
  value_line(lpri, "CONLIM   - Convergence limit .............: ", Line().PE(conlim, 12, 4),
             conlim_remark);
  response_int_line(lpri, "MAX_NITER- Max no of iterations ..........: ", max_niter, niter_remark);
  response_int_line(lpri, "IPRINT   - Print switch      .............: ", iprint, iprint_remark);
  response_int_line(lpri, kIlimLabel, ilim, ilim_remark);
  response_int_line(lpri, "IOPFRC   - Force calculation   ...........: ", iopfrc, iopfrc_remark);
  response_int_line(lpri, "NUDDF    - No. of user defined dom. freq..: ", nuddf, nuddf_remark);
  if (nuddf >= 1) {
    unit_write(lpri, "");
    say(lpri, "User defined order of dominating frequencies.");
    say(lpri, "   IDFRQ");
    for (const std::int32_t f : idfrq) put(lpri, Line().X(5).I(f, 8));
    unit_write(lpri, "");
  }
  response_int_line(lpri, kIfritLabel, ifrit, ifrit_remark);

  // The fixed point method cannot be combined with the unbalanced-force norm. Nothing is stored
  // and end_group is not reached, so the next card is read here.
  if (ifrit == 1 && ilim == 4) {
    unit_write(lpri, "");
    say(lpri, "Illegal input combination");
    response_int_line(lpri, kIlimLabel, ilim, "");
    response_int_line(lpri, kIfritLabel, ifrit, "");
    IERR = -2;
    NXTCRD();
    return;
  }
  r.RELDAM = reldam;
  r.CONLIM = conlim;
  r.MAX_NITER = max_niter;
  r.IPRINT = iprint;
  r.ILIM = ilim;
  r.NUDDF = nuddf;
  r.IOPFRC = iopfrc;
  r.IDFRQ = std::move(idfrq);
  r.IFRIT = ifrit;
  // With 3 warnings on entry and two values remarked through counted, warnings is 5 and IERR
  // becomes -2. The group is still stored and marked as given.
  IERR = -(warnings - warnings_on_entry);
  end_group(r);
}

}  // namespace tendra
