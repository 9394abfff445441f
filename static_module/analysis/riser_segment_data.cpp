/*
 * Turns a segment number into the record the start configurations work with. CATDAT looks up the
 * segment's rows, follows the pointers to its elements, end nodes, stiffness words and end
 * components, and with ICHECK set tests each group of values after reading it.
 * read_catenary_segment runs CATDAT on a CatenarySegment, then makes its own bounds tests before
 * it cuts the stiffness table out of STFDAT. Callers have to look at IERR, or the returned bool,
 * before using the record.
 */
#include "static_module/analysis/riser_segment_data.h"

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Word k (from 1) of an array, 0 outside it: unchecked data must not read
// beyond the arrays.
template <class T>
T at(std::span<const T> a, long k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : T{};
}

void put(int unit, const Line& line) { unit_write(unit, line.str()); }

// Compared with the first of a component's three INOCOM integers.
constexpr int kFlexJointComponent = 5;

}  // namespace

// A refusal returns at once: outputs assigned before the failing test keep what was read, later
// ones keep the caller's values. With ICHECK 0 a bad pointer yields zeros from at() instead of a
// refusal.
void CATDAT(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> RASEDA,
            int NRDATS, std::span<const std::int32_t> IPSTFD, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, int ISEG, int NELTOT, int NSEG, int NNOD,
            int NODCOM, int NSTDAT, int ICHECK, int& NEL, int& IEL1, int& IEL2, float& SLGTH,
            int& IEA, int& IPELO, int& IPEAF, int& IBU1, int& IBU2, int& ICOO1, int& ICOO2,
            int& IELCAT, int& IEND1, int& INOD2, int& IEND2, std::span<float> LOAD,
            std::span<float> PLOAD1, std::span<float> PLOAD2,
            std::span<const std::int32_t> INOCOM, std::span<const float> RNOCOM, float RHOG,
            int unit, int& IERR) {
  IERR = 0;
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("CATDAT", label, unit, IERR);
  };
  if (ISEG < 1 || ISEG > NSEG) {
    fail(7000);
    put(unit, Line().X(5).A("IMPOSSIBLE SEGMENT NUMBER :"));
    put(unit, Line().X(5).A("NSEG =").I(NSEG, 8));
    put(unit, Line().X(5).A("ISEG = ").I(ISEG, 8));
    return;
  }
  for (int i = 0; i < 3; ++i) PLOAD1[static_cast<std::size_t>(i)] = PLOAD2[static_cast<std::size_t>(i)] = 0.0F;
  // Offset of the segment's row, so that ir + k is its word k: with ISEG 3 and NRDATS 30, ir is 60
  // and word 22 is RASEDA(82).
  const long ir = static_cast<long>(ISEG - 1) * NRDATS;
  LOAD[0] = at(RASEDA, ir + 22);
  LOAD[1] = at(RASEDA, ir + 23);
  LOAD[2] = at(RASEDA, ir + 9);
  LOAD[3] = at(RASEDA, ir + 7);
  SLGTH = at(RASEDA, ir + 1);
  // Written as a negation so that a NaN length is refused as well as zero and negative ones.
  if (!(SLGTH > 0.0F)) {
    fail(7010);
    put(unit, Line().X(5).A("IMPOSSIBLE SEGMENT LENGTH :"));
    put(unit, Line().X(5).A("ISEG = ").I(ISEG, 8));
    put(unit, Line().X(5).A(" SLGTH = ").G(SLGTH, 14, 4));
    return;
  }
  const long ii = static_cast<long>(ISEG - 1) * NIDATS;
  IEL1 = at(IASEDA, ii + 2);
  IEL2 = at(IASEDA, ii + 3);
  IEA = at(IASEDA, ii + 4);
  IELCAT = at(IASEDA, ii + 10);
  IBU1 = at(IASEDA, ii + 11);
  IBU2 = at(IASEDA, ii + 12);
  // Both ends count: elements 5 to 9 give NEL 5. A reversed range gives NEL below 1, which the
  // next check refuses.
  NEL = IEL2 - IEL1 + 1;
  if (ICHECK != 0) {
    if (IEL1 < 1 || IEL1 > NELTOT || IEL2 < 1 || IEL2 > NELTOT || NEL < 1) {
      fail(7020);
      put(unit, Line().X(5).A("IMPOSSIBLE ELEMENT NUMBER :"));
      put(unit, Line().X(5).A("ISEG =").I(ISEG, 8));
      put(unit, Line().X(5).A(" NEL = ").I(NELTOT, 8));
      put(unit, Line().X(5).A(" IEL1 = ").I(IEL1, 8));
      put(unit, Line().X(5).A(" IEL2 = ").I(IEL2, 8));
      return;
    }
    if (IEA < 1) {
      fail(7030);
      put(unit, Line().X(5).A("IMPOSSIBLE AXIAL STIFFNESS PARAMETER"));
      put(unit, Line().X(5).A("ISEG= ").I(ISEG, 8));
      put(unit, Line().X(5).A("IEA=").I(IEA, 8));
      return;
    }
    // Only the upper limit is tested, since a pointer of zero or less means that this end has no
    // component.
    if (IBU1 > NODCOM || IBU2 > NODCOM) {
      fail(7040);
      put(unit, Line().X(5).A("IMPOSSIBLE  NODE COMPONENT POINTER :"));
      put(unit, Line().X(5).A("ISEG = ").I(ISEG, 8));
      put(unit, Line().X(5).A("NODCOM = ").I(NODCOM, 8));
      put(unit, Line().X(5).A("IBU1 = ").I(IBU1, 8));
      put(unit, Line().X(5).A(" IBU2 = ").I(IBU2, 8));
      return;
    }
    if (IELCAT != 0 && IELCAT != 1) {
      fail(7050);
      put(unit, Line().X(5).A("IMPOSSIBLE ELEMENT TYPE, IELCAT = ").I(IELCAT, 8));
      put(unit, Line().X(5).A(" ISEG =").I(ISEG, 8));
      return;
    }
  }
  // MPMNPC gives the place in MNPC where an element's node list starts. IEND1 and INOD2 are the
  // two nodes of the first element and IEND2 the second node of the last, so a one-element segment
  // has INOD2 equal to IEND2.
  const long p1 = at(MPMNPC, IEL1);
  const long p2 = at(MPMNPC, IEL2);
  IEND1 = at(MNPC, p1);
  INOD2 = at(MNPC, p1 + 1);
  IEND2 = at(MNPC, p2 + 1);
  if (ICHECK != 0) {
    const auto bad = [&](int n) { return n < 1 || n > NNOD; };
    if (bad(IEND1) || bad(IEND2) || bad(INOD2) || IEND1 == IEND2) {
      fail(7060);
      put(unit, Line().X(5).A("IMPOSSIBLE NODE NUMBER :"));
      put(unit, Line().X(5).A(" ISEG = ").I(ISEG, 8));
      put(unit, Line().X(5).A(" NNOD = ").I(NNOD, 8));
      put(unit, Line().X(5).A(" IEND1 = ").I(IEND1, 8));
      put(unit, Line().X(5).A(" IEND2 = ").I(IEND2, 8));
      put(unit, Line().X(5).A("INOD2 =").I(INOD2, 8));
      return;
    }
  }
  IPELO = at(IPSTFD, ISEG);
  // A table keeps its IEA strains first and its tensions right after: IPELO 11 with IEA 5 has
  // strains in words 11 to 15 and tensions from 16. A constant stiffness is one word, so both
  // pointers are the same.
  IPEAF = IEA >= 2 ? IPELO + IEA : IPELO;
  // Tests where the two blocks start, not where they end; read_catenary_segment tests the last
  // words against the size of STFDAT.
  if (ICHECK != 0 && (IPELO < 1 || IPELO > NSTDAT || IPEAF < 1 || IPEAF > NSTDAT)) {
    fail(7070);
    put(unit, Line().X(5).A("IMPOSSIBLE POINTER TO STFDAT-ARRAY:"));
    put(unit, Line().X(5).A("ISEG= ").I(ISEG, 8));
    put(unit, Line().X(5).A(" IPELO = ").I(IPELO, 8));
    put(unit, Line().X(5).A(" IPEAF = ").I(IPEAF, 8));
    put(unit, Line().X(5).A(" NSTDAT = ").I(NSTDAT, 8));
    return;
  }
  ICOO1 = 0;
  ICOO2 = 0;
  // Component ib has its own rows in both arrays: for ib 2 the coordinate system is INOCOM(5) and
  // the volume RNOCOM(23). The buoyancy RHOG * vol is in both rec[0] and rec[1], so their
  // difference gives back the submerged weight in word 15.
  const auto component = [&](int ib, int& icoo, std::span<float> rec) {
    if (ib <= 0) return;
    icoo = at(INOCOM, 3L * (ib - 1) + 2);
    // A flex joint stores no coordinate system: its coefficients are given
    // in the joint's own axes.
    if (icoo == 0 && at(INOCOM, 3L * (ib - 1) + 1) == kFlexJointComponent) icoo = 2;
    const long r = 21L * (ib - 1);
    const float vol = at(RNOCOM, r + 2);
    rec[0] = RHOG * vol + at(RNOCOM, r + 15);
    rec[1] = RHOG * vol;
    rec[2] = at(RNOCOM, r + 8);
    rec[3] = at(RNOCOM, r + 6);
  };
  component(IBU1, ICOO1, PLOAD1);
  component(IBU2, ICOO2, PLOAD2);
  // An end without a component keeps the coordinate system 0 set above, so it must be left out of
  // this test.
  if (ICHECK != 0 && ((IBU1 > 0 && ICOO1 != 1 && ICOO1 != 2) ||
                      (IBU2 > 0 && ICOO2 != 1 && ICOO2 != 2))) {
    fail(7080);
    put(unit, Line().X(5).A("IMPOSSIBLE COORDINATE SYSTEM REFERENCE:"));
    put(unit, Line().X(5).A("ISEG= ").I(ISEG, 8));
    put(unit, Line().X(5).A(" ICOO1 =").I(ICOO1, 8));
    put(unit, Line().X(5).A(" ICOO2 = ").I(ICOO2, 8));
    put(unit, Line().X(5).A(" IBU1 = ").I(IBU1, 8));
    put(unit, Line().X(5).A(" IBU2 =").I(IBU2, 8));
  }
}

bool read_catenary_segment(std::span<const std::int32_t> IASEDA, int NIDATS,
                           std::span<const float> RASEDA, int NRDATS,
                           std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
                           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
                           int NELTOT, int NSEG, int NNOD, int NODCOM, int NSTDAT,
                           std::span<const float> RNOCOM, std::span<const std::int32_t> INOCOM,
                           int ISEG, int ICHECK, float RHOG, int unit, CatenarySegment& sg,
                           int& IERR) {
  CATDAT(IASEDA, NIDATS, RASEDA, NRDATS, IPSTFD, MPMNPC, MNPC, ISEG, NELTOT, NSEG, NNOD, NODCOM,
         NSTDAT, ICHECK, sg.nel, sg.iel1, sg.iel2, sg.sseg, sg.iea, sg.ipelo, sg.ipeaf, sg.ibu1,
         sg.ibu2, sg.icoo1, sg.icoo2, sg.ielcat, sg.iend1, sg.inod2, sg.iend2, sg.load, sg.pload1,
         sg.pload2, INOCOM, RNOCOM, RHOG, unit, IERR);
  if (IERR < 0) return false;
  const auto n = static_cast<long>(STFDAT.size());
  const long len = sg.iea >= 2 ? sg.iea : 1;
  // These tests hold for ICHECK 0 too, because subspan does not check its range. A table at word
  // 11 with len 5 ends at word 15, which must not exceed n. This refusal only sets IERR; nothing
  // is printed here.
  if (sg.nel < 1 || sg.iel1 < 1 || sg.iel2 + 1 > NNOD || sg.ipelo < 1 || sg.ipeaf < 1 ||
      sg.ipelo + len - 1 > n || sg.ipeaf + len - 1 > n) {
    IERR = -1;
    return false;
  }
  // Both spans look into STFDAT without copying, so its storage has to outlive sg.
  sg.eps = STFDAT.subspan(static_cast<std::size_t>(sg.ipelo - 1), static_cast<std::size_t>(len));
  sg.ten = STFDAT.subspan(static_cast<std::size_t>(sg.ipeaf - 1), static_cast<std::size_t>(len));
  // This is a stiffness only when iea is below 2; for a table it is the first strain.
  sg.ea = sg.eps[0];
  return true;
}

}  // namespace tendra
