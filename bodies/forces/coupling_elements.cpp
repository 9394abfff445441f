/*
 * Supplies the steps that coupling element routines share: finding where an end is attached,
 * naming the far end, turning a global force into body axes, and passing an element to the
 * federation. Lookups in the point table go through point_record, on which the end and winch
 * helpers build. A point number below 1 means that the end names no point. No state is kept
 * between calls.
 */
#include "bodies/forces/coupling_elements.h"

#include <algorithm>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/federation_port.h"
#include "database/namespaces.h"

namespace tendra {

using namespace coupling_geometry;

// Records lie end to end: with LPT = 12, point 3 starts at offset 24. The record is a view into
// KPNT and must not outlive it. The number p is not checked, so callers test for p >= 1 first.
PointRecord point_record(std::span<const std::int32_t> KPNT, int LPT, int p) {
  PointRecord r;
  r.words = KPNT.subspan(at(static_cast<long long>(p - 1) * LPT), at(LPT));
  r.first_real = r.words[0];
  return r;
}

// Both lengths count when both flags are set. With Z = 21 they sit at offsets 27 and 30 of RPNT.
float winch_end_length(std::span<const std::int32_t> KPNT, std::span<const float> RPNT, int LPT,
                       int p) {
  if (p < 1) return 0.0F;
  const PointRecord pt = point_record(KPNT, LPT, p);
  float length = 0.0F;
  if (pt.words[6] >= 1) length += RPNT[at(pt.first_real - 1 + 7)];
  if (pt.words[9] >= 1) length += RPNT[at(pt.first_real - 1 + 10)];
  return length;
}

// The record's own body and reals are loaded first and replaced if a point is named, so
// attachment_reals must hold three reals in either case.
ElementEnd element_end(int body_word, int point_word, std::span<const float> attachment_reals,
                       std::span<const std::int32_t> KPNT, std::span<const float> RPNT, int LPT) {
  ElementEnd end;
  end.body = body_word;
  end.point = point_word;
  end.attachment = load3(attachment_reals);
  if (point_word >= 1) {
    const PointRecord pt = point_record(KPNT, LPT, point_word);
    end.body = pt.body();
    end.attachment = load3(RPNT, pt.first_real - 1);
  }
  return end;
}

// If neither end is on IBODY, end 1 is the one named.
void other_end_identifier(int IBODY, const ElementEnd& end1, const ElementEnd& end2,
                          std::span<const std::int32_t> KPNT, int LPT, std::string& IDENT,
                          int& IERR) {
  const ElementEnd* end = nullptr;
  if (end1.body != IBODY) {
    end = &end1;
  } else if (end2.body != IBODY) {
    end = &end2;
  }
  if (end == nullptr) return;
  IDENT.assign(8, ' ');
  int status = 0;
  if (end->point >= 1) {
    NSPGET(point_record(KPNT, LPT, end->point).identifier(), IDENT, point_namespace, status);
  } else {
    NSPGET(end->body, IDENT, body_namespace, status);
  }
  if (status < 0) IERR = status;
}

// Words 2-4 must be filled beforehand, and arm must be in body axes like the turned force. An arm
// (2, 0, 0) with a local force (0, 0, 5) gives the moment (0, -10, 0).
void body_axes_result(std::span<float> CPLFOR, std::span<const float> G, const Vec3& arm) {
  const Vec3 local = turn_back(G, load3(CPLFOR, 1));
  store3(CPLFOR, 4, local);
  store3(CPLFOR, 7, cross(arm, local));
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

void write_run_to_zero_length(int element, int LUNIT) {
  std::string ident(8, ' ');
  int status = 0;
  NSPGET(element, ident, coupling_namespace, status);
  unit_write(LUNIT, "");
  unit_write(LUNIT, " " + padded("*** ERROR, Winch of coupling <" + ident +
                                     "> has been run to far (RLEN=0)",
                                 70));
}

// The factor, both tables and the object are obtained first and their shared status is tested
// once, so nothing is copied or published after a failure there.
int export_coupling_element(int element, std::span<const double> nodes,
                            std::span<const float> results, int LUNIT) {
  int status = 0;
  const float factor = hla_force_factor(LUNIT, status);
  const std::span<double> node_table = hla_node_table(LUNIT, status);
  const std::span<double> element_table = hla_element_table(LUNIT, status);
  const int object = hla_object(HobjTable::HOBJ_COUPLING, element, 1, LUNIT, status);
  if (status != 0) return -1;
  if (nodes.size() <= node_table.size() && results.size() <= element_table.size()) {
    std::copy(nodes.begin(), nodes.end(), node_table.begin());
    // The federation exchanges newtons.
    for (std::size_t k = 0; k < results.size(); ++k)
      element_table[k] = static_cast<double>(results[k]) * factor;
  }
  // The node count is the number of doubles over three: 33 doubles are 11 nodes.
  publish_slender_system(object, static_cast<int>(nodes.size() / 3),
                         static_cast<int>(results.size()), LUNIT, status);
  return status;
}

}  // namespace tendra
