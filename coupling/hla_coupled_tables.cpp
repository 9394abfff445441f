/*
 * Holds the one process-wide record of handles, buffers and factors and installs read functions
 * for it in the federation port. Each function looks into the record when it is called, so values
 * that a set-up writes after the registration are seen without registering again.
 */
#include "coupling/hla_coupled_tables.h"

#include <algorithm>

namespace tendra {

namespace {

HLA_COUPLED_TABLES& tables_record() {
  static HLA_COUPLED_TABLES tables;
  return tables;
}

float port_force_factor() {
  return tables_record().HLA_FORCE_FACTOR;
}
std::span<double> port_node_table() {
  return tables_record().HLA_NODE_BUF;
}
std::span<double> port_element_table() {
  return tables_record().HLA_ELEM_BUF;
}
std::span<double> port_conn_pos() {
  return tables_record().HLA_CONN_POS;
}
std::span<double> port_conn_vel() {
  return tables_record().HLA_CONN_VEL;
}

std::span<float> port_cat_work(int K) {
  if (K < 1 || K > 3) return {};
  return tables_record().HLA_CAT_WORK[static_cast<std::size_t>(K - 1)];
}

int port_object_handle(HobjTable TABLE, int I, int B) {
  HobjArray& t = tables_record().table(TABLE);
  return t.contains(I, B) ? t(I, B) : -1;
}

int port_attribute_handle(HlaClass CLS, int POSITION) {
  const HlaClassRecord& r = tables_record().cls(CLS);
  if (POSITION < 1 || POSITION > static_cast<int>(r.attrs.size())) return -1;
  return r.attrs[static_cast<std::size_t>(POSITION - 1)];
}

}  // namespace

// A count of 0 still gives one entry holding -1, so a lookup of (1, 1) finds no object.
void HobjArray::allocate(int R, int C) {
  rows = std::max(R, 1);
  cols = std::max(C, 1);
  entries.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), -1);
}

HLA_COUPLED_TABLES& hla_coupled_tables() {
  return tables_record();
}

// The record keeps its address, so the port's functions stay usable, but spans taken earlier from
// its buffers must be fetched again.
void hla_coupled_tables_reset() {
  tables_record() = HLA_COUPLED_TABLES{};
}

void register_coupled_tables() {
  FederationPort& port = federation_port();
  port.force_factor = port_force_factor;
  port.node_table = port_node_table;
  port.element_table = port_element_table;
  port.conn_pos = port_conn_pos;
  port.conn_vel = port_conn_vel;
  port.cat_work = port_cat_work;
  port.object_handle = port_object_handle;
  port.attribute_handle = port_attribute_handle;
}

}  // namespace tendra
