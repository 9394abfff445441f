/*
 * Routes calls to an optional coupling library through one process-wide record of function
 * pointers. Each wrapper tests its own pointer: if set, the call is forwarded; if null, a line
 * naming the entry goes to unit LPRINT and IERR becomes -1. Lookups that find their entry leave
 * IERR as it was, so callers clear it beforehand. publish_slender_system builds on these wrappers
 * to send one object's node and element results.
 */
#include "bodies/federation_port.h"

#include <array>
#include <cstddef>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Built on first use, so code running during static initialisation can already reach it.
FederationPort& port_record() {
  static FederationPort port;
  return port;
}

void port_absent(std::string_view name, int LPRINT, int& IERR) {
  unit_write(LPRINT, Line().X(1).A(name).A(": coupling library not present").str());
  IERR = -1;
}

// Indexed directly by the HobjTable value, so the order here must follow the enumerators.
constexpr std::array<std::string_view, 17> kHobjNames = {
    "HOBJ_BODY",     "HOBJ_BODY_IMPORTED", "HOBJ_EXTFORCE", "HOBJ_SPECFORCE",  "HOBJ_THRUSTER",
    "HOBJ_POSELEM",  "HOBJ_COUPLING",      "HOBJ_FODHF",    "HOBJ_LINESYS",    "HOBJ_REFPOINT",
    "HOBJ_CONTROL",  "HOBJ_WINCH",         "HOBJ_DIFFWAVE", "HOBJ_CONNECTION", "HOBJ_DPFORCE",
    "HOBJ_CONNPOINT", "HOBJ_LINEEND"};

// Takes the entry as a pointer and calls it only when set. An absent entry gives an empty span, so
// a caller that misses IERR still sees size 0.
template <class T>
std::span<T> table_or_absent(std::span<T> (*entry)(), std::string_view name, int LPRINT,
                             int& IERR) {
  if (entry) return entry();
  port_absent(name, LPRINT, IERR);
  return {};
}

}  // namespace

std::string_view hobj_table_name(HobjTable TABLE) {
  return kHobjNames[static_cast<std::size_t>(TABLE)];
}

FederationPort& federation_port() {
  return port_record();
}

// Assigns a fresh record in place, so references obtained from federation_port() stay valid and
// see the cleared entries.
void federation_port_reset() {
  port_record() = FederationPort{};
}

void update_dp_attribute(int OBJECT, int ATTR, std::span<const double> VALUES, int LPRINT,
                         int& IERR) {
  if (const auto f = port_record().update_dp_attribute) return f(OBJECT, ATTR, VALUES, IERR);
  port_absent("UPDATE_DP_ATTRIBUTE", LPRINT, IERR);
}

void send_obj_updates(int OBJECT, int LPRINT, int& IERR) {
  if (const auto f = port_record().send_obj_updates) return f(OBJECT, IERR);
  port_absent("SEND_OBJ_UPDATES", LPRINT, IERR);
}

void get_dp_attribute(int OBJECT, int ATTR, std::span<double> VALUES, int LPRINT, int& IERR) {
  if (const auto f = port_record().get_dp_attribute) return f(OBJECT, ATTR, VALUES, IERR);
  port_absent("GET_DP_ATTRIBUTE", LPRINT, IERR);
}

void get_hla_error(std::string& TEXT, int LEN, int LPRINT, int& IERR) {
  if (const auto f = port_record().get_hla_error) return f(TEXT, LEN, IERR);
  port_absent("GET_HLA_ERROR", LPRINT, IERR);
}

void get_hla_detailed_error(std::string& TEXT, int LEN, int LPRINT, int& IERR) {
  if (const auto f = port_record().get_hla_detailed_error) return f(TEXT, LEN, IERR);
  port_absent("GET_HLA_DETAILED_ERROR", LPRINT, IERR);
}

float hla_force_factor(int LPRINT, int& IERR) {
  if (const auto f = port_record().force_factor) return f();
  port_absent("HLA_FORCE_FACTOR", LPRINT, IERR);
  // A zero factor would cancel any force scaled by it, so IERR has to be tested before the value
  // is used.
  return 0.0F;
}

std::span<double> hla_node_table(int LPRINT, int& IERR) {
  return table_or_absent(port_record().node_table, "HLA_NODE_BUF", LPRINT, IERR);
}

std::span<double> hla_element_table(int LPRINT, int& IERR) {
  return table_or_absent(port_record().element_table, "HLA_ELEM_BUF", LPRINT, IERR);
}

std::span<double> hla_conn_pos(int LPRINT, int& IERR) {
  return table_or_absent(port_record().conn_pos, "HLA_CONN_POS", LPRINT, IERR);
}

std::span<double> hla_conn_vel(int LPRINT, int& IERR) {
  return table_or_absent(port_record().conn_vel, "HLA_CONN_VEL", LPRINT, IERR);
}

std::span<float> hla_cat_work(int K, int LPRINT, int& IERR) {
  if (const auto f = port_record().cat_work) return f(K);
  static constexpr std::array<std::string_view, 3> names = {"HLA_CAT_WORK1", "HLA_CAT_WORK2",
                                                            "HLA_CAT_WORK3"};
  // K counts from 1, so K = 2 reports HLA_CAT_WORK2. Outside 1 to 3 the general name is printed,
  // which keeps the index within the array.
  port_absent(K >= 1 && K <= 3 ? names[static_cast<std::size_t>(K - 1)] : "HLA_CAT_WORK",
              LPRINT, IERR);
  return {};
}

int hla_object(HobjTable TABLE, int I, int B, int LPRINT, int& IERR) {
  if (const auto f = port_record().object_handle) return f(TABLE, I, B);
  port_absent(hobj_table_name(TABLE), LPRINT, IERR);
  return -1;
}

int hla_attribute(HlaAttribute ATTR, int LPRINT, int& IERR) {
  if (const auto f = port_record().attribute_handle) return f(ATTR.cls, ATTR.position);
  port_absent("HLA_CLASS_HANDLES", LPRINT, IERR);
  return -1;
}

// IERR is written only on failure, so an earlier error of the caller survives a successful
// publish.
void publish_slender_system(int OBJECT, int NNODES, int NELEMS, int LPRINT, int& IERR) {
  // Collects the status of all four lookups before it is tested, so one call reports every absent
  // entry.
  int ierr = 0;
  const std::span<double> nodes = hla_node_table(LPRINT, ierr);
  const std::span<double> elems = hla_element_table(LPRINT, ierr);
  const int hnod = hla_attribute(HLA_NODE_COORDINATES, LPRINT, ierr);
  const int hres = hla_attribute(HLA_ELEMENT_RESULTS, LPRINT, ierr);
  if (ierr != 0) {
    IERR = -1;
    return;
  }
  // Three values per node: 11 nodes need 33 doubles, while 10 elements need 10.
  const auto nn = static_cast<std::size_t>(3 * NNODES);
  const auto ne = static_cast<std::size_t>(NELEMS);
  // The sign tests matter because a negative count turns into a huge unsigned size above.
  if (NNODES < 0 || NELEMS < 0 || nn > nodes.size() || ne > elems.size()) {
    unit_write(LPRINT, Line()
                           .X(1)
                           .A("HLA_NODE_BUF/HLA_ELEM_BUF too small for")
                           .I(NNODES, 6)
                           .A(" nodes and")
                           .I(NELEMS, 6)
                           .A(" elements")
                           .str());
    IERR = -1;
    return;
  }
  // Both attributes must be accepted before the send; the first failure skips the remaining steps
  // and its code is passed on.
  update_dp_attribute(OBJECT, hnod, nodes.first(nn), LPRINT, ierr);
  if (ierr == 0) update_dp_attribute(OBJECT, hres, elems.first(ne), LPRINT, ierr);
  if (ierr == 0) send_obj_updates(OBJECT, LPRINT, ierr);
  if (ierr != 0) IERR = ierr;
}

}  // namespace tendra
