/*
 * Packs the spring table into the fixed records of the global spring elements. INSPRI handles one
 * spring at a time: it finds the node, checks the dof code, looks for an element that carries the
 * node, tests the space and only then writes. The first bad spring ends the run, and the blocks in
 * RSPRIN follow each other without gaps.
 */
#include "static_module/nodal_springs.h"

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

// Word k counted from 1, 0 outside the array. Lookups that fail thus end as node 0 or carrier 0
// and reach the error exits.
int at(std::span<const std::int32_t> a, std::int64_t k) {
  return (k >= 1 && static_cast<std::size_t>(k) <= a.size()) ? a[static_cast<std::size_t>(k - 1)]
                                                             : 0;
}

void put(int unit, const Line& line) {
  unit_write(unit, line.str());
}

}  // namespace

void INSPRI(int NSPR, std::span<const std::int32_t> SPEC, std::span<const float> SREAL,
            const SpringTopology& topo, std::span<std::int32_t> ISPRIN,
            std::span<double> RSPRIN, int unit, int& IERR) {
  // IERR is not cleared here or on success; the caller sets it beforehand.
  if (NSPR <= 0) return;
  const int nelstr = at(topo.KEYPAR, 69);
  const auto real = [&](std::int64_t k) {
    return (k >= 1 && static_cast<std::size_t>(k) <= SREAL.size()) ? SREAL[static_cast<std::size_t>(k - 1)]
                                                                   : 0.0F;
  };
  // Start of the next free block, counted from 1. A spring with 3 table points takes 2 * 3 + 4 =
  // 10 values, so the one after it starts at 11.
  std::int64_t block = 1;
  for (int i = 1; i <= NSPR; ++i) {
    const std::int64_t s = 6LL * (i - 1);
    const int ref = at(SPEC, s + 1), line = at(SPEC, s + 3), seg = at(SPEC, s + 4);
    int code = at(SPEC, s + 2);
    const int rpos = at(SPEC, s + 5), np = at(SPEC, s + 6);
    const auto node_error = [&] {
      IERR = -1;
      ERRRTN("INSPRI", 7000, unit, IERR);
      unit_write(unit, "");
      put(unit, Line().X(7).A("SPECIFICATION OF SPRING NR").I(i, 3).A(" ILLEGAL:"));
      put(unit, Line().X(7).A("LINE    NR:").I(line, 4));
      put(unit, Line().X(7).A("SEGMENT NR:").I(seg, 4));
      put(unit, Line().X(7).A("NODE    NR:").I(ref, 4));
    };
    int node = 0;
    if (ref < 0) {
      // A negative reference names a supernode: -3 reads word 6, the global node of the third
      // pair.
      node = at(topo.NODSUP, 2LL * (-ref - 1) + 2);
    } else {
      node = IELFEM(line, seg, ref, topo.KEYPAR, topo.LINFEM, topo.IASEDA, topo.IASNC, topo.MNPC,
                    topo.MPMNPC, 1, unit);
    }
    // MADOF is read at node + 1 below, so the node must lie before its last word.
    if (node < 1 || static_cast<std::size_t>(node) >= topo.MADOF.size()) return node_error();
    const int ndof = at(topo.MADOF, node + 1) - at(topo.MADOF, node);
    if (code == 21) code = 12;
    if (code == 31) code = 13;
    if (code == 32) code = 23;
    // A pair code names two dofs of the spring law; other two-digit codes
    // have no law.
    const bool legal = code > 9 ? (code == 12 || code == 13 || code == 23) : (code >= 1 && code <= ndof);
    if (!legal) {
      IERR = -2;
      ERRRTN("INSPRI", 7010, unit, IERR);
      unit_write(unit, "");
      put(unit, Line().X(7).A("SPECIFICATION OF SPRING NR").I(i, 3).A(" ILLEGAL:"));
      put(unit, Line().X(7).A("GLOBAL NODE NR      :").I(node, 4));
      put(unit, Line().X(7).A("DOES NOT HAVE DOF NR:").I(code, 4));
      return;
    }
    // The carrier: the first element (connectors passed over) with the node
    // at an end and the node's number of dofs per node.
    int carrier = 0, end = 0;
    for (int e = 1; e <= nelstr && carrier == 0; ++e) {
      const int sg = at(topo.IASNC, e);
      if (sg <= 0) continue;
      const int per_node = at(topo.IASEDA, static_cast<std::int64_t>(topo.NIDATS) * (sg - 1) + 1) == 2 ? 6 : 3;
      // A node where 3-dof and 6-dof elements meet has 6 dofs, so a 3-dof element there cannot
      // carry the spring.
      if (per_node != ndof) continue;
      const int p = at(topo.MPMNPC, e);
      if (at(topo.MNPC, p) == node) {
        carrier = e;
        end = 1;
      } else if (at(topo.MNPC, p + 1) == node) {
        carrier = e;
        end = 2;
      }
    }
    if (carrier == 0) return node_error();
    // Last position the block will use. Testing it before the first write keeps this spring from
    // leaving half a record.
    const std::int64_t need = block - 1 + 2LL * np + 4;
    if (static_cast<std::size_t>(6 * i) > ISPRIN.size() || np < 0 ||
        need > static_cast<std::int64_t>(RSPRIN.size())) {
      // The arrays were sized from the same specifications; a mismatch is
      // not written past.
      IERR = -3;
      ERRRTN("INSPRI", 7020, unit, IERR);
      put(unit, Line().X(7).A("SPRING DATA OF SPRING NR").I(i, 3).A(" DO NOT FIT ISPRIN/RSPRIN"));
      return;
    }
    const std::int32_t record[6] = {carrier, end, code, ndof, static_cast<std::int32_t>(block), np};
    for (int w = 0; w < 6; ++w) ISPRIN[static_cast<std::size_t>(s + w)] = record[w];
    double* r = &RSPRIN[static_cast<std::size_t>(block - 1)];
    r[0] = real(rpos);
    r[1] = real(rpos + 1);
    for (int j = 0; j < np; ++j) {
      // SREAL holds the table in pairs x1, y1, x2, y2; the block wants x1, x2, y1, y2.
      r[2 + j] = real(rpos + 2 + 2 * j);
      r[2 + np + j] = real(rpos + 3 + 2 * j);
    }
    r[2 + 2 * np] = 0.0;
    r[3 + 2 * np] = 0.0;
    block += 2LL * np + 4;
  }
}

}  // namespace tendra
