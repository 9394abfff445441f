/*
 * Decides whether a finite element model can be used for VIV analysis, and prints its key data.
 * CHKMOD is the entry: it tests the load formulation, then runs the geometry, current and element
 * checks in that order and stops at the first that fails. The checks share the key parameter array
 * and report through IERR, which they set to -1 on a fault and otherwise leave alone. Each refusal
 * prints its reason on lpri and makes an ERRRTN call, and CHKMOD adds its own call for a check
 * that failed.
 */
#include "viv_module/model/model_checks.h"

#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

void check_put(int lpri, const Line& line) {
  unit_write(lpri, line.str());
}

void check_lines(int lpri, int indent, std::initializer_list<std::string_view> texts) {
  for (const std::string_view t : texts) check_put(lpri, Line().X(indent).A(t));
}

// Reads word k, counted from 1, and gives 0 when k lies outside the array. A short or empty array
// therefore reads as zero counts and switches that are off, and loops over such counts do not run.
std::int32_t check_word(std::span<const std::int32_t> a, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= a.size() ? a[static_cast<std::size_t>(k - 1)]
                                                           : 0;
}

// The nearest whole number, as the orientation print compares them.
double check_nint(double x) {
  return std::round(x);
}

}  // namespace

// IERR must be 0 on entry. The checks never reset it, so a value left over from earlier would be
// taken as a failure of CHKGEO.
void CHKMOD(std::span<std::int32_t> IWA, std::span<const std::int32_t> nodes,
            std::span<const std::int32_t, 20> VIVCTL, const VIV_GROUP_TABLE& /*table*/, int lpri,
            int& IERR) {
  if (INGET1(IWA, 15, 46) != 1) {
    IERR = -1;
    unit_write_empty(lpri, 2);
    check_put(lpri, Line()
                        .X(7)
                        .A("Illegal load formulation, always use LCONS = 1")
                        .X(7)
                        .A("(consistent formulation) in TENDRA LOSTEG when")
                        .X(7)
                        .A("running PELTOS!"));
    ERRRTN("CHKMOD", 7010, lpri, IERR);
    return;
  }
  const ArrayViews a(IWA);
  const std::span<const std::int32_t> keypar = a.ints(15);
  // Run after each check: it does nothing while IERR is 0, otherwise it reports CHKMOD as the
  // caller of the failed check and tells CHKMOD to stop. After the last check the result is not
  // needed, as nothing follows.
  const auto failed = [&] {
    if (IERR == 0) return false;
    IERR = -1;
    ERRRTN("CHKMOD", 7000, lpri, IERR);
    return true;
  };
  CHKGEO(nodes, VIVCTL, keypar, a.dbls(40), a.ints(68), lpri, IERR);
  if (failed()) return;
  CHKCUR(a.reals(53), a.reals(54), keypar, lpri, IERR);
  if (failed()) return;
  INPPRI(keypar, a.ints(16), a.ints(26), a.reals(27), lpri, IERR);
  failed();
}

// Refuses a coupled riser, an arbitrary riser whose lines do not join end to end, and a riser
// whose two ends share neither x nor y. The accepted case returns from inside the orientation
// test, so the code at the end of the function is reached only on refusal.
void CHKGEO(std::span<const std::int32_t> nodes, std::span<const std::int32_t, 20> VIVCTL,
            std::span<const std::int32_t> keypar, std::span<const double> COODEF,
            std::span<const std::int32_t> LINARS, int lpri, int& IERR) {
  if (check_word(keypar, 17) != 0) {
    IERR = -1;
    ERRRTN("CHKGEO", 7010, lpri, IERR);
    check_lines(lpri, 7,
                {"** ERROR : COUPLED RISER.", " The riser specified is a COUPLED riser",
                 " system. This type of system is not allowed", " for VIV analysis in PELTOS !"});
    return;
  }
  const int NTLIN = check_word(keypar, 15);
  const int NSEG = check_word(keypar, 1);
  if (check_word(keypar, 18) == 5) {
    // LINARS holds a start and an end supernode per line, so line l ends at word 2l and line l + 1
    // starts at word 2l + 1. With three lines, word 2 is compared with 3 and word 4 with 5. A
    // single line needs no comparison.
    for (int l = 1; l < NTLIN; ++l) {
      const int ends = check_word(LINARS, 2 * l), starts = check_word(LINARS, 2 * l + 1);
      if (ends == starts) continue;
      IERR = -1;
      ERRRTN("CHKGEO", 7020, lpri, IERR);
      check_lines(lpri, 7,
                  {"** ERROR : ARBITRARY RISER.", " This type of system is only allowed",
                   " to consist of continuous lines when used in PELTOS!"});
      check_put(lpri,
                Line().X(7).A(" The present system consists of ").I(NTLIN, 4).A(" lines,"));
      check_put(lpri, Line().X(7).A(" Line").I(l, 4).A(" ends   at supernode").I(ends, 4));
      check_put(lpri, Line().X(7).A(" Line").I(l + 1, 4).A(" starts at supernode").I(starts, 4));
      unit_write(lpri, "");
      check_lines(lpri, 7, {" This model is therefore not suited for PELTOS."});
      return;
    }
    // A continuous arbitrary system is accepted: the text is only a warning, IERR stays unchanged
    // and the orientation is still checked.
    unit_write(lpri, "");
    check_lines(lpri, 7, {"** WARNING : ARBITRARY riser system. "});
    unit_write(lpri, "");
    check_lines(lpri, 7,
                {"The AR system does not have any well defined",
                 "main riser line. The program will therefore"});
    check_put(lpri, Line().X(7).A("assume that the riser consists of ").I(NSEG, 4).A(" segments"));
    check_lines(lpri, 7,
                {"and that these segments are arranged in increasing", "order along the riser. ",
                 "Branchings in an AR riser is illegal. If your model",
                 "contains branchings you should make a new model    ",
                 "using either one of the standard systems or a simple", "AR system !"});
    unit_write(lpri, "");
  }
  // The first word of VIVCTL is used as the position of the last riser node in nodes. Only these
  // two end nodes decide the orientation.
  const int first = check_word(nodes, 1);
  const int last = check_word(nodes, VIVCTL[0]);
  // COODEF holds three coordinates per node, so coordinate 2 of node 4 is element 3 * 3 + 2 - 1 =
  // 10. A node number outside the array gives 0.0.
  const auto coord = [&](int node, int c) {
    const std::size_t k = static_cast<std::size_t>(3 * (node - 1) + c - 1);
    return node >= 1 && k < COODEF.size() ? COODEF[k] : 0.0;
  };
  unit_write_empty(lpri, 2);
  check_lines(lpri, 2, {"RISER ORIENTATION", "-----------------"});
  // Coordinates are compared as whole numbers: 9.6 and 10.4 both round to 10 and count as equal,
  // while 10.4 and 10.6 become 10 and 11 and differ.
  const bool same_x = check_nint(coord(first, 1)) == check_nint(coord(last, 1));
  const bool same_y = check_nint(coord(first, 2)) == check_nint(coord(last, 2));
  // Equal x and y mean a vertical riser, equal y alone the xz-plane and equal x alone the
  // yz-plane.
  if (same_x || same_y) {
    unit_write(lpri, "");
    check_lines(lpri, 2,
                {same_x && same_y ? "The riser is vertical. "
                 : same_y         ? "The riser is in the xz-plane. "
                                  : "The riser is in the yz-plane. "});
    return;
  }
  IERR = -1;
  ERRRTN("CHKGEO", 7030, lpri, IERR);
  check_lines(lpri, 7,
              {"** ERROR : RISER ORIENTATION.", " The riser is not modelled parallell to.",
               " any of the global coordinate planes.", " Please edit the input model to TENDRA",
               " so that the riser is situated in one of", " the main global coordinate planes."});
  unit_write(lpri, "");
  // The coordinates are printed unrounded with four decimals, so the user can see how far the two
  // ends are apart.
  for (const int node : {first, last}) {
    check_put(lpri, Line()
                        .X(7)
                        .A(" Node")
                        .I(node, 6)
                        .A(":")
                        .F(coord(node, 1), 12, 4)
                        .X(2)
                        .F(coord(node, 2), 12, 4));
  }
}

// Accepts a current profile only if each level examined runs along a global axis and all of them
// share one direction. It stops at the first level that breaks either rule.
void CHKCUR(std::span<const float> /*CURLEV*/, std::span<const float> CURDIR,
            std::span<const std::int32_t> keypar, int lpri, int& IERR) {
  const int NCUR = check_word(keypar, 16);
  int previous = 0;
  for (int i = 1; i <= NCUR && static_cast<std::size_t>(i) <= CURDIR.size(); ++i) {
    // Directions are stored in radians and judged in whole degrees. 1.5708 gives about 90.0002 and
    // passes as 90, while 0.01 gives about 0.57, rounds to 1 and is refused.
    const float d = CURDIR[static_cast<std::size_t>(i - 1)] * 180.0F / 3.14159265F;
    const int r = static_cast<int>(std::lround(d));
    if (r != 0 && r != 90 && r != 180 && r != 270 && r != 360) {
      IERR = -1;
      unit_write(lpri, "");
      check_lines(lpri, 7, {"** ERROR : Illegal current direction specified"});
      check_put(lpri, Line()
                          .X(7)
                          .A("           for current level ")
                          .I(i, 4)
                          .A(" : ")
                          .F(d, 7, 2)
                          .A(" (deg)"));
      ERRRTN("CHKCUR", 7010, lpri, IERR);
      return;
    }
    // The first level has no predecessor; without i > 1 a first level of 90 would be compared with
    // the starting 0 and refused. Comparing neighbours is enough, since all earlier levels have
    // already been found equal. Opposite directions such as 0 and 180 count as different.
    if (i > 1 && r != previous) {
      IERR = -1;
      unit_write(lpri, "");
      check_lines(lpri, 7, {"** ERROR : Different current direction specified"});
      check_put(lpri, Line()
                          .X(7)
                          .A("           for current level ")
                          .I(i - 1, 4)
                          .A(" and  ")
                          .I(i, 4)
                          .A("."));
      check_lines(lpri, 7, {"           3D current is not allowed in PELTOS !"});
      ERRRTN("CHKCUR", 7020, lpri, IERR);
      return;
    }
    previous = r;
  }
}

// Prints the summary before looking for cable elements, so the key data also appear for a model
// that is then refused.
void INPPRI(std::span<const std::int32_t> keypar, std::span<const std::int32_t> MPAR,
            std::span<const std::int32_t> IASEDA, std::span<const float> /*RASEDA*/, int lpri,
            int& IERR) {
  unit_write_empty(lpri, 2);
  check_lines(lpri, 6,
              {"-----------------------------------------",
               "- KEY DATA FOR THE FINITE ELEMENT MODEL -",
               "-----------------------------------------"});
  unit_write(lpri, "");
  const int NSEG = check_word(keypar, 1);
  const struct {
    std::string_view text;
    int value;
  } counts[] = {{"Total number of lines .....................: ", check_word(keypar, 15)},
                {"Total number of segments ..................: ", NSEG},
                {"Total number of elements ..................: ", check_word(MPAR, 2)},
                {"Total number of nodes .....................: ", check_word(MPAR, 1)},
                {"Total number of current levels specified ..: ", check_word(keypar, 16)}};
  for (const auto& c : counts) check_put(lpri, Line().X(2).A(c.text).I(c.value, 4));
  check_put(lpri, Line().X(2).A(fixed_width(check_word(keypar, 38) == 1
                                                ? "Bottom contact is specified."
                                                : "No bottom contact specified.",
                                            30)));
  check_put(lpri, Line().X(2).A(fixed_width(check_word(keypar, 46) == 1
                                                ? "Consistent load formulation."
                                                : "Lumped load formulation.",
                                            30)));
  const int NIDATS = check_word(keypar, 2);
  // The first word of each segment's block of NIDATS words tells its element type, and 1 is
  // refused as cable. With NIDATS = 10, segment 3 is tested at word 2 * 10 + 1 = 21. The first
  // cable segment ends the check.
  for (int s = 1; s <= NSEG; ++s) {
    if (check_word(IASEDA, (s - 1) * NIDATS + 1) != 1) continue;
    IERR = -1;
    unit_write_empty(lpri, 2);
    check_lines(lpri, 2, {"Cable elements are NOT allowed in the present version !"});
    ERRRTN("INPPRI", 7000, lpri, IERR);
    return;
  }
}

}  // namespace tendra
