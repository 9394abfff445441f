#include "bodies/compartments/compartment_data.h"

#include <algorithm>
#include <memory>
#include <new>

namespace tendra::compartment {
namespace {

// On the heap: the record holds two hull copies of about 90 kB each, too
// large for the temporary that a reset would otherwise build on the stack.
std::unique_ptr<CompartmentData>& compartment_record() {
  static std::unique_ptr<CompartmentData> record;
  return record;
}

void blank_definitions(CompartmentData& d) {
  for (auto& row : d.CMPDEF_)
    for (auto& text : row) text.fill(' ');
}

}  // namespace

CompartmentData& cmp() {
  auto& record = compartment_record();
  if (!record) {
    record = std::make_unique<CompartmentData>();
    blank_definitions(*record);
  }
  return *record;
}

void compartment_data_reset() {
  // Rebuilt in place, so that references taken from cmp() stay valid.
  CompartmentData* d = &cmp();
  std::destroy_at(d);
  std::construct_at(d);
  blank_definitions(*d);
}

void CompartmentData::set_CMPDEF(int row, int text, std::string_view s) {
  auto& t = CMPDEF_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(text - 1)];
  t.fill(' ');
  std::copy_n(s.begin(), std::min<std::size_t>(s.size(), t.size()), t.begin());
}

void allocate_compartment_arrays(int NSEG, int NELEM, int NBODY) {
  ElementGeometry& g = cmp().elements;
  g = ElementGeometry{};
  g.nseg = std::max(NSEG, 0);
  g.nelem = std::max(NELEM, 0);
  g.nbody = std::max(NBODY, 0);
  const auto ei = static_cast<std::size_t>(g.nelem) * static_cast<std::size_t>(g.nbody);
  const auto sei = ei * static_cast<std::size_t>(g.nseg);
  g.ELTYP_.assign(ei, 0);
  g.NESEG_.assign(ei, 0);
  g.IDEF_.assign(ei, 0);
  g.SEGON_.assign(sei, 0);
  g.SEGPOS_.assign(sei, 0.0F);
  g.SEGCEN_.assign(2 * sei, 0.0F);
  g.SEGHW_.assign(2 * sei, 0.0F);
  g.ELSTA_.assign(3 * ei, 0.0F);
  g.ELEND_.assign(3 * ei, 0.0F);
  const auto edge = static_cast<std::size_t>(g.nseg + 2) * 3 * static_cast<std::size_t>(g.nbody);
  g.NEDGP_.assign(static_cast<std::size_t>(g.nbody), 0);
  g.EDGE1_.assign(edge, 0.0F);
  g.EDGE2_.assign(edge, 0.0F);
  g.XAFT_.assign(static_cast<std::size_t>(g.nbody), 0.0F);
  g.XFWD_.assign(static_cast<std::size_t>(g.nbody), 0.0F);
  ExtentCaches& c = cmp().extents;
  c.nelem = g.nelem;
  c.nbody = g.nbody;
  c.mode1.assign(ei, ExtentRecord{});
  c.mode2.assign(static_cast<std::size_t>(kDefinitionRows) * static_cast<std::size_t>(g.nbody),
                 ExtentRecord{});
  cmp().vertex_limit = 25;
}

void RSTGEO() {
  CompartmentData& d = cmp();
  d.hull = d.saved;
}

}  // namespace tendra::compartment
