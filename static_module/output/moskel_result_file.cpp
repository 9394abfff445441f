#include "static_module/output/moskel_result_file.h"

#include <array>
#include <cmath>
#include <optional>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "fem/stored_system_check.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}

// Rounds to the nearest float and widens again, so the digits printed are those of single
// precision: 123456.789 becomes 123456.7890625.
double single(double x) {
  return static_cast<double>(static_cast<float>(x));
}

}  // namespace

void open_moskel_file(int print_unit, int& IERR) {
  const int lun = INSPAR(61);
  // The name is derived from that of the print file, so print_unit has to be connected to its file
  // by now.
  const std::string name = moskel_file_name(unit_file_name(print_unit));
  UnitOpen how;
  how.status = kOpenUnknown;
  if (unit_open(lun, name, how) != 0) {
    put(print_unit, Line().A("ERROR OPENING FILE UNIT").I(lun, 4).A(" ftn63"));
    IERR = -18;
    return;
  }
  IERR = 0;
  unit_write_empty(print_unit, 3);
  put(print_unit, Line().X(3).A("Additional result file opened for Moskel").A(" post-processing"));
  put(print_unit, Line().X(3).A("Key results:"));
  put(print_unit, Line().X(3).A(name));
  unit_write_empty(print_unit, 2);
}

namespace {

// One label serves the array fetches and the ERRRTN calls below, so the trace does not tell by
// number which step failed.
constexpr int kMoskelLabel = 100;

// What the steps of one Moskel result block share: the arguments, the
// seafloor arrays for the depth under each node and the file's unit.
struct MoskelResultCall {
  // ENRICO fills the members from here to IERR by position, so their order must match its
  // initializer list. Swapping two neighbours of the same type would still compile and mix up the
  // data.
  const int ISTEP, NIDATS, NRDATS, NRES;
  std::span<std::int32_t> IWA;
  std::span<const std::int32_t> MNPC, MPMNPC, IASEDA;
  std::span<const float> RASEDA;
  std::span<const std::int32_t> IASNC;
  std::span<const double> COODEF, ELRES;
  std::span<const std::int32_t> LINFEM;
  std::span<const float> RKEY;
  std::span<const std::int32_t> MCNTCE, LCNTCE, IPCNTY, ICNTCT;
  std::span<const float> CNTRES;
  const int IBTANG, NSURFE, IBOT3D, unit;
  int& IERR;

  // Filled after construction: the views and grid size by fetch_moskel_seafloor, the output unit
  // by ENRICO. The spans own nothing and are used after the local ArrayViews is gone, so the
  // arrays must stay in place until the block is written.
  std::span<const std::int32_t> grid{}, header{};
  std::span<const float> frame{}, botpar{};
  int ngx = 0, ngy = 0;
  int out = 0;

  double coo(int n, int k) const {
    return COODEF[3 * static_cast<std::size_t>(n - 1) + static_cast<std::size_t>(k - 1)];
  }
  // Word w of element e, both counted from 1. NRES is the record length, so with NRES 12 the call
  // res(2, 3) reads index 12 + 2 = 14.
  double res(int e, int w) const {
    return ELRES[static_cast<std::size_t>(NRES) * static_cast<std::size_t>(e - 1) +
                 static_cast<std::size_t>(w - 1)];
  }
  // MPMNPC gives the one-based position in MNPC of the element's first node. With position 7, end
  // 1 reads the seventh entry and end 2 the eighth.
  std::int32_t end_node(int e, int end) const {
    return MNPC[static_cast<std::size_t>(MPMNPC[static_cast<std::size_t>(e - 1)] + end - 2)];
  }
  std::int32_t seg_word(int s, int w) const {
    return IASEDA[static_cast<std::size_t>(NIDATS) * static_cast<std::size_t>(s - 1) +
                  static_cast<std::size_t>(w - 1)];
  }
  float seg_real(int s, int w) const {
    return RASEDA[static_cast<std::size_t>(NRDATS) * static_cast<std::size_t>(s - 1) +
                  static_cast<std::size_t>(w - 1)];
  }
  // Looks up the seafloor level z under node n from its x and y; the normal is required by the
  // call but dropped. The method can be const and still set the caller's status because IERR is a
  // reference.
  bool seafloor(int n, double& z) const {
    std::array<double, 3> normal{};
    GETDEP(coo(n, 1), coo(n, 2), IBTANG, IBOT3D, 1, grid, frame, header, ngx, ngy, botpar, RKEY, z,
           normal, unit, IERR);
    return IERR == 0;
  }
};

// The seafloor parameters, with the grid of a three-dimensional seafloor.
bool fetch_moskel_seafloor(MoskelResultCall& c) {
  const std::span<std::int32_t> IWA = c.IWA;
  const ArrayViews a(IWA);
  // Without a three-dimensional seafloor only array 344 is needed. The grid views then stay empty
  // and ngx and ngy stay 0, and GETDEP receives them like that along with IBOT3D 0.
  if (c.IBOT3D == 0) {
    int p344 = 0;
    DMSADR(IWA, 344, p344, kMoskelLabel, c.IERR);
    if (c.IERR != 0) {
      ERRRTN("ENRICO", kMoskelLabel, c.unit, c.IERR);
      return false;
    }
    c.botpar = a.reals(344);
    return true;
  }
  int p335 = 0, p336 = 0, p337 = 0, p344 = 0, unused = 0;
  // The fifth pair is a filler, as four arrays are wanted. The addresses are not used afterwards;
  // the status decides whether the views may be taken.
  DMSAD5(IWA, 335, p335, 336, p336, 337, p337, 344, p344, 0, unused, kMoskelLabel, c.IERR);
  if (c.IERR != 0) {
    ERRRTN("ENRICO", kMoskelLabel, c.unit, c.IERR);
    return false;
  }
  // The grid's shape sizes the depth lookup: it comes from the grid file
  // or a restart's dump.
  const std::optional<SeafloorGridShape> shape = stored_seafloor_grid(IWA, c.unit);
  if (!shape) {
    // A missing shape comes back as an empty optional, not through IERR, so a nonzero status has
    // to be set here for the caller to notice.
    c.IERR = -1;
    ERRRTN("ENRICO", kMoskelLabel, c.unit, c.IERR);
    return false;
  }
  c.ngx = shape->NGX;
  c.ngy = shape->NGY;
  c.header = a.ints(335);
  c.frame = a.reals(336);
  c.grid = a.ints(337);
  c.botpar = a.reals(344);
  return true;
}

void print_moskel_heading(const MoskelResultCall& c) {
  const int out = c.out;
  unit_write_empty(out, 3);
  put(out, Line().X(7).A("FINITE ELEMENT ANALYSIS RESULTS (STATIC)"));
  put(out, Line().X(7).A("--------------------------------------- "));
  unit_write(out, "");
  put(out, Line().X(7).A("Incremental load step number: ").I(c.ISTEP, 5));
  unit_write(out, "");
  // Only line 1, the pipe, goes to the file.
  unit_write(out, "");
  put(out, Line().X(7).A("LINE NUMBER :").I(1, 6).A("  (PIPE)"));
  unit_write_empty(out, 2);
  // The tab stops follow the layout of the rows: 17 columns for the two node numbers, then 16 for
  // each value, so the values stand in columns 21 to 33, 37 to 49 and so on. A changed width or
  // order in the rows must be carried over here.
  put(out, Line()
               .T(8)
               .A("LOCAL")
               .T(15)
               .A("FEM")
               .T(47)
               .A("GLOBAL")
               .T(84)
               .A("Y-BEND.MOM.")
               .T(100)
               .A("EFFECTIVE")
               .T(116)
               .A("AXIAL WALL")
               .T(133)
               .A("Y-CURVATURE")
               .T(151)
               .A("TOR.MOM.")
               .T(168)
               .A("TOR.DEF.")
               .T(183)
               .A("Z-BEND.MOM.")
               .T(200)
               .A("Z-CURVATURE"));
  put(out, Line()
               .T(8)
               .A("NODE ")
               .T(15)
               .A("NODE")
               .T(23)
               .A("X-COORD.")
               .T(43)
               .A("Y-COORD.")
               .T(54)
               .A("Z-COORD.")
               .T(70)
               .A("Z-BOTTOM")
               .T(88)
               .A("MY")
               .T(100)
               .A("AXIAL TENS.")
               .T(117)
               .A("TENSION")
               .T(135)
               .A("CURVY")
               .T(154)
               .A("MT")
               .T(169)
               .A("CURVT")
               .T(186)
               .A("MZ")
               .T(203)
               .A("CURVZ"));
  unit_write(out, "");
}

// One row per node of line 1 with its seafloor depth, section forces and
// curvatures; false after a failed depth lookup.
bool print_moskel_pipe_rows(const MoskelResultCall& c) {
  const int out = c.out;
  auto row = [&](int k, int n, double zsea, int e, int end, double te, double tw) {
    Line ln;
    ln.X(7).I(k, 4).X(2).I(n, 4);
    const int d = end - 1;  // end-2 values are the next word
    // The order is that of the twelve headings. For end 2 the moments move to words 4 and 6 and
    // the curvatures to 10 and 12, while words 2 and 8 and both tensions hold for the whole
    // element. NRES must therefore be at least 12.
    const double values[12] = {single(c.coo(n, 1)),
                               single(c.coo(n, 2)),
                               single(c.coo(n, 3)),
                               single(zsea),
                               c.res(e, 3 + d),
                               te,
                               tw,
                               c.res(e, 9 + d),
                               c.res(e, 2),
                               c.res(e, 8),
                               c.res(e, 5 + d),
                               c.res(e, 11 + d)};
    for (const double v : values) ln.X(3).G(v, 13, 7);
    put(out, ln);
  };
  // With fewer than two entries in LINFEM the range becomes 1 to 0, so the loop does not run and
  // no row is written.
  const bool placed = c.LINFEM.size() >= 2;
  const int IEL1 = placed ? c.LINFEM[0] : 1, IEL2 = placed ? c.LINFEM[1] : 0;
  int k = 0;
  for (int e = IEL1; e <= IEL2; ++e) {
    ++k;
    const int na = c.end_node(e, 1), nb = c.end_node(e, 2);
    double za = 0.0, zb = 0.0;
    // Both ends are looked up before the connector test, so a failed lookup at a connector also
    // ends the block. Rows written before that stay in the file.
    if (!c.seafloor(na, za) || !c.seafloor(nb, zb)) {
      ERRRTN("ENRICO", kMoskelLabel, c.unit, c.IERR);
      return false;
    }
    const int s = c.IASNC[static_cast<std::size_t>(e - 1)];
    if (s <= 0) continue;  // a connector: no row, but its local number is used
    const double zm = (c.coo(na, 3) + c.coo(nb, 3)) / 2.0;
    const double te = c.res(e, 1);
    // Wall tension: the external pressure acts on segment areas 5 and 32
    // (their sum in single precision, as the data are).
    const float area = c.seg_real(s, 5) + c.seg_real(s, 32);
    // Only a midpoint below z = 0 gets the pressure term. With ends at -90 and -110, RKEY[0] *
    // RKEY[1] = 10 and area 0.5, the wall tension is te - 100 * 10 * 0.5 = te - 500.
    const double tw = zm < 0.0 ? te - std::abs(zm) * c.RKEY[0] * c.RKEY[1] * area : te;
    row(k, na, za, e, 1, te, tw);
    // Each row stands for an element's first node; the last element adds its second. Three pipe
    // elements thus give local nodes 1 to 4.
    if (e == IEL2) row(k + 1, nb, zb, e, 2, te, tw);
  }
  return true;
}

// The contact forces of each roller contact surface at its points.
void print_moskel_contact_forces(const MoskelResultCall& mf) {
  const int out = mf.out;
  unit_write_empty(out, 3);
  put(out, Line().X(7).A("CONTACT FORCES (REF. CONTACT SURFACE)"));
  unit_write(out, "");
  // This index is not reset per surface, so CNTRES must be ordered by surface, then point, then
  // roller, six reals each, of which the first three are summed.
  std::size_t r = 0;  // CNTRES entries, consumed across points and surfaces
  for (int i = 1; i <= mf.NSURFE; ++i) {
    unit_write(out, "");
    put(out, Line().X(7).A("CONTACT SURFACE NUMBER:").I(i, 6));
    unit_write_empty(out, 2);
    put(out, Line()
                 .T(8)
                 .A("LOCAL")
                 .T(17)
                 .A("FEM")
                 .T(33)
                 .A("GLOBAL")
                 .T(58)
                 .A("CONTACT FORCE COMPONENTS")
                 .T(92)
                 .A("TOTAL CONTACT"));
    put(out, Line()
                 .T(8)
                 .A("CONTACT")
                 .T(17)
                 .A("NODE")
                 .T(25)
                 .A("X-COORD.")
                 .T(39)
                 .A("Z-COORD.")
                 .T(55)
                 .A("FX")
                 .T(69)
                 .A("FY")
                 .T(83)
                 .A("FZ")
                 .T(96)
                 .A("FORCE"));
    const std::size_t m = 7 * static_cast<std::size_t>(i - 1);
    const int npoints = mf.MCNTCE[m], first = mf.MCNTCE[m + 2];
    for (int j = 1; j <= npoints; ++j) {
      // MCNTCE word 3 is the one-based number of the surface's first pair in LCNTCE: with first =
      // 5, point 1 reads indices 8 and 9, the segment and its end.
      const std::size_t pair = 2 * static_cast<std::size_t>(first + j - 2);
      const int seg = mf.LCNTCE[pair], end = mf.LCNTCE[pair + 1];
      const int c = mf.seg_word(seg, end == 1 ? 19 : 20);
      const int n =
          end == 1 ? mf.end_node(mf.seg_word(seg, 2), 1) : mf.end_node(mf.seg_word(seg, 3), 2);
      float f[3] = {0.0F, 0.0F, 0.0F};
      // A segment end without a component (c = 0) consumes no CNTRES entries and is still printed,
      // with zero forces.
      if (c != 0) {
        // The first word of pair c in IPCNTY is a one-based position in ICNTCT, where the number
        // of rollers is stored.
        const int rollers =
            mf.ICNTCT[static_cast<std::size_t>(mf.IPCNTY[2 * static_cast<std::size_t>(c - 1)] - 1)];
        for (int h = 0; h < rollers; ++h, ++r) {
          for (std::size_t q = 0; q < 3; ++q) f[q] += mf.CNTRES[6 * r + q];
        }
      }
      const float total = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
      Line ln;
      ln.X(7).I(j, 4).X(4).I(n, 4);
      for (const double v :
           {mf.coo(n, 1), mf.coo(n, 3), static_cast<double>(f[0]), static_cast<double>(f[1]),
            static_cast<double>(f[2]), static_cast<double>(total)}) {
        ln.X(3).G(v, 13, 7);
      }
      put(out, ln);
    }
  }
}

}  // namespace

void ENRICO(int ISTEP, int NIDATS, int NRDATS, int& NRES, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> IWA, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            std::span<const double> COODEF, std::span<const double> ELRES,
            std::span<const std::int32_t> LINFEM, std::span<const float> RKEY,
            std::span<const std::int32_t> MCNTCE, std::span<const std::int32_t> LCNTCE,
            std::span<const std::int32_t> IPCNTY, std::span<const std::int32_t> ICNTCT,
            std::span<const float> CNTRES, int unit, int& IERR) {
  IERR = 0;
  // Must precede the construction of c, which copies NRES as the record length for reading ELRES.
  NRES = KEYPAR[11];
  MoskelResultCall c{ISTEP,  NIDATS, NRDATS, NRES,       IWA,        MNPC,       MPMNPC, IASEDA,
                     RASEDA, IASNC,  COODEF, ELRES,      LINFEM,     RKEY,       MCNTCE, LCNTCE,
                     IPCNTY, ICNTCT, CNTRES, KEYPAR[37], KEYPAR[59], KEYPAR[71], unit,   IERR};
  // Fetching comes before the heading, so a failure here adds nothing to the side file.
  if (!fetch_moskel_seafloor(c)) return;
  c.out = INSPAR(61);
  print_moskel_heading(c);
  if (!print_moskel_pipe_rows(c)) return;
  if (c.NSURFE != 0) print_moskel_contact_forces(c);
}

}  // namespace tendra
