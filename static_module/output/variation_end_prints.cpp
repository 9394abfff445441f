/*
 * Writes the closing messages of a static parameter variation and the table of final vessel
 * positions with the nodes attached to each vessel. VARPRI reads its switches from the static
 * input through group_word and then calls DMSREL on the work array, whose failure it reports.
 * PRVESP is independent of it and only formats the arrays it is given.
 */
#include "static_module/output/variation_end_prints.h"

#include <numbers>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/release_compact.h"
#include "fem/kernels/node_status.h"

namespace tendra {

namespace {

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}

// Integer word w of data group g of the static input; 0 for a group not
// given.
int group_word(std::span<const std::int32_t> INTINP, std::span<const std::int32_t> IDGINT, int g,
               int w) {
  // Group numbers start at 1, so g must be at least 1; one beyond the table counts as not given.
  if (static_cast<std::size_t>(g) > IDGINT.size()) return 0;
  const int at = IDGINT[static_cast<std::size_t>(g - 1)];
  // Both the group start and w count from 1, hence the 2 taken off: start 5 and word 2 give index
  // 5. For a start of 0 the unsigned result may wrap, but the test of the start comes before any
  // use of it.
  const std::size_t k = static_cast<std::size_t>(at) + static_cast<std::size_t>(w) - 2;
  if (at <= 0 || k >= INTINP.size()) return 0;
  return INTINP[k];
}

}  // namespace

void VARPRI(std::span<const std::int32_t> /*KEYPAR*/, std::span<const std::int32_t> INTINP,
            std::span<const std::int32_t> IDGINT, std::span<std::int32_t> IWA, int LUNPRI,
            int& IERR) {
  // Cleared first, so that the return for other analysis types reports success.
  IERR = 0;
  // Data group 1 (LOSG CONT INFO): the analysis type; 2 is the parameter
  // variation.
  if (group_word(INTINP, IDGINT, 1, 2) != 2) return;
  // Data group 16 (LOSG PRIN CONT): the print request of the external forces.
  const int request = group_word(INTINP, IDGINT, 16, 2);
  if (request == 1 || request == 2) {
    unit_write_empty(LUNPRI, 6);
    put(LUNPRI, Line().X(7).A("PRINT OF EXTERNAL FORCES FROM STATIC "));
    put(LUNPRI, Line().X(7).A("PARAMETER VARIATION IS NOT INPLEMENTED "));
    unit_write_empty(LUNPRI, 4);
  }
  int ierr = 0;
  // Any nonzero status becomes -1 for the caller.
  DMSREL(IWA, 99, 6999, ierr);
  if (ierr != 0) {
    IERR = -1;
    ERRRTN("VARPRI", 6999, LUNPRI, IERR);
  }
}

void PRVESP(std::span<const double> TBODY, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODMOV, int /*NNOD*/, int NMOV, int NVES, int NSBODY,
            int LUNPRI) {
  // Each body has 18 values, so word 6 of body 2 is index 23.
  auto body = [&](int b, int w) {
    return TBODY[18 * static_cast<std::size_t>(b - 1) + static_cast<std::size_t>(w - 1)];
  };
  const NodeStatusTable nodes(INODST);
  unit_write_empty(LUNPRI, 2);
  put(LUNPRI, Line().X(10).A("Final static vessel position."));
  put(LUNPRI, Line().X(10).A(std::string(29, '-')));
  unit_write(LUNPRI, "");
  put(LUNPRI, Line().X(7).A("Vessel no.  X-pos.  Y-pos.  Z-pos.  Heading"));
  put(LUNPRI, Line().X(7).A("   (-)       (L)     (L)     (L)     (DEG.)"));
  put(LUNPRI, Line().X(7).A(std::string(44, '-')));
  for (int v = 1; v <= NVES; ++v) {
    // Vessels follow the NSBODY bodies in TBODY: with 2 bodies, vessel 1 is record 3.
    const int b = NSBODY + v;
    // Word 6 is the heading in radians and is converted to degrees for its column.
    put(LUNPRI, Line()
                    .X(7)
                    .I(v, 5)
                    .X(3)
                    .F(body(b, 1), 8, 1)
                    .F(body(b, 2), 8, 1)
                    .F(body(b, 3), 8, 1)
                    .F(body(b, 6) * 180.0 / std::numbers::pi, 8, 1));
  }
  unit_write_empty(LUNPRI, 2);
  put(LUNPRI, Line().X(10).A("Supernodes and FE-nodes  attached to vessels."));
  put(LUNPRI, Line().X(10).A(std::string(45, '-')));
  unit_write(LUNPRI, "");
  put(LUNPRI, Line().X(7).A("Vessel no.  Supernode no.   FE-node no."));
  put(LUNPRI, Line().X(7).A(std::string(39, '-')));
  // The node list is scanned once per vessel, which groups the rows by vessel; a vessel without
  // nodes gets no row.
  for (int v = 1; v <= NVES; ++v) {
    for (int i = 0; i < NMOV; ++i) {
      const int n = NODMOV[static_cast<std::size_t>(i)];
      // A dependent node moves with the vessel of its master.
      if (!nodes.has(n) || nodes.vessel_of(n) != v) continue;
      const int s = nodes.super_node(n);
      Line ln;
      ln.X(7).I(v, 6).X(6);
      // Without a super node a dash fills the same six columns, keeping the next one aligned.
      if (s >= 1) {
        ln.I(s, 6);
      } else {
        ln.X(5).A("-");
      }
      put(LUNPRI, ln.X(6).I(n, 6));
    }
  }
}

}  // namespace tendra
