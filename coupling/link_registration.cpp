/*
 * Stores the HLA wrappers and a few adapters in two shared objects, the link entries and the
 * federation port, through which the layer below calls them. The adapters exist because callers
 * there pass a text with a separate length, while the wrappers take exact views and fixed spans.
 */
#include "coupling/link_registration.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "bodies/coupled/coupling_links.h"
#include "bodies/federation_port.h"
#include "coupling/hla_bridge.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_wrappers.h"

namespace tendra {

namespace {

void start_hla_bridge(std::string_view PATH, int LEN, int MODE, int& IERR) {
  // Clamping keeps the cut inside the text: LEN 300 on an 80-character PATH gives 80, a negative
  // LEN gives 0.
  const auto n = static_cast<std::size_t>(std::clamp(LEN, 0, static_cast<int>(PATH.size())));
  INIT_HLA_AMBASSADOR(PATH.substr(0, n), (MODE & 1) != 0, IERR);
}

// The error texts into a text of LEN characters.
void port_error_text(std::string& TEXT, int LEN, int& IERR) {
  // The wrapper fills a span and cannot grow it, so TEXT gets its length first.
  TEXT.assign(static_cast<std::size_t>(std::max(LEN, 0)), ' ');
  GET_HLA_ERROR(TEXT, IERR);
}

void port_detailed_error_text(std::string& TEXT, int LEN, int& IERR) {
  TEXT.assign(static_cast<std::size_t>(std::max(LEN, 0)), ' ');
  GET_HLA_DETAILED_ERROR(TEXT, IERR);
}

}  // namespace

void INIT_VORX_LINK(std::string_view HOST, int LEN, int PORT, int& IERR) {
  const auto n = static_cast<std::size_t>(std::clamp(LEN, 0, static_cast<int>(HOST.size())));
  std::string_view host = HOST.substr(0, n);
  const std::size_t b = host.find_first_not_of(' ');
  // An all-blank name must become an empty view here, since substr at npos throws.
  host = b == std::string_view::npos ? std::string_view() : host.substr(b);
  // For an empty name npos + 1 wraps to 0, so it stays empty.
  host = host.substr(0, host.find_last_not_of(' ') + 1);
  // The bridge takes the name up to a NUL in a buffer of 128 characters.
  std::string buffer(host.substr(0, 127));
  // At most 127 characters were copied, so at least one NUL follows the name.
  buffer.resize(128, '\0');
  std::int32_t ierr = 0;
  HLAF_INITVORXCOM(buffer, PORT, ierr);
  IERR = ierr;
}

void register_coupling_links() {
  CouplingLinkEntries& e = coupling_link_entries();
  e.init_hla_ambassador = start_hla_bridge;
  e.init_vorx_link = INIT_VORX_LINK;
  FederationPort& port = federation_port();
  port.get_dp_attribute = GET_DP_ATTRIBUTE;
  port.update_dp_attribute = UPDATE_DP_ATTRIBUTE;
  port.send_obj_updates = SEND_OBJ_UPDATES;
  port.get_hla_error = port_error_text;
  port.get_hla_detailed_error = port_detailed_error_text;
  register_coupled_tables();
}

}  // namespace tendra
