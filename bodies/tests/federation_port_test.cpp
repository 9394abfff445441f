// The federation port: without the coupling library every call refuses by
// name on the given unit; with a registration the calls reach it, and a
// slender-system object is published as two updates and a send.
#include "bodies/federation_port.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/recording_federation_port.h"

namespace tendra::test::federation_port_test {
namespace {

// Exercises the federation port in three states: nothing registered, a recording fake registered,
// and that fake told to fail at a chosen call. Constructing RecordingFederationPort is what puts
// it behind the port's free functions, and its destruction takes it away, so scope decides which
// state a call meets. Status comes back through ierr and messages through unit kPrint, which
// UnitCapture collects for comparison.
constexpr int kPrint = 83;

TEST(FederationPort, EveryCallRefusesByNameWithoutTheCouplingLibrary) {
  // Clears a registration left by earlier code in the same process, so the result doesn't depend
  // on test order.
  federation_port_reset();
  // The value 7 is a marker: a refused get that still wrote to the vector would show in the check
  // after the loop.
  std::vector<double> v(6, 7.0);
  std::string text;
  // Pairs the name expected in the message with its call. Calls that return something also check
  // the neutral result: 0 for the factor, an empty table, or -1 for a handle. Object lookups
  // refuse under their table's name, the attribute lookup under HLA_CLASS_HANDLES.
  const std::vector<std::pair<std::string, std::function<void(int&)>>> calls = {
      {"UPDATE_DP_ATTRIBUTE", [&](int& e) { update_dp_attribute(1, 2, v, kPrint, e); }},
      {"SEND_OBJ_UPDATES", [&](int& e) { send_obj_updates(1, kPrint, e); }},
      {"GET_DP_ATTRIBUTE", [&](int& e) { get_dp_attribute(1, 2, v, kPrint, e); }},
      {"GET_HLA_ERROR", [&](int& e) { get_hla_error(text, 100, kPrint, e); }},
      {"GET_HLA_DETAILED_ERROR", [&](int& e) { get_hla_detailed_error(text, 1000, kPrint, e); }},
      {"HLA_FORCE_FACTOR", [&](int& e) { EXPECT_EQ(hla_force_factor(kPrint, e), 0.0F); }},
      {"HLA_NODE_BUF", [&](int& e) { EXPECT_TRUE(hla_node_table(kPrint, e).empty()); }},
      {"HLA_ELEM_BUF", [&](int& e) { EXPECT_TRUE(hla_element_table(kPrint, e).empty()); }},
      {"HLA_CONN_POS", [&](int& e) { EXPECT_TRUE(hla_conn_pos(kPrint, e).empty()); }},
      {"HLA_CONN_VEL", [&](int& e) { EXPECT_TRUE(hla_conn_vel(kPrint, e).empty()); }},
      {"HLA_CAT_WORK2", [&](int& e) { EXPECT_TRUE(hla_cat_work(2, kPrint, e).empty()); }},
      {"HOBJ_LINESYS",
       [&](int& e) { EXPECT_EQ(hla_object(HobjTable::HOBJ_LINESYS, 1, 1, kPrint, e), -1); }},
      {"HOBJ_CONTROL",
       [&](int& e) { EXPECT_EQ(hla_object(HobjTable::HOBJ_CONTROL, 2, 1, kPrint, e), -1); }},
      {"HLA_CLASS_HANDLES",
       [&](int& e) { EXPECT_EQ(hla_attribute(HLA_NODE_COORDINATES, kPrint, e), -1); }},
  };
  for (const auto& [name, call] : calls) {
    // A fresh capture for each call, so the comparison below sees one refusal and no earlier
    // lines.
    UnitCapture out(kPrint);
    int ierr = 0;
    call(ierr);
    EXPECT_EQ(ierr, -1) << name;
    EXPECT_EQ(out.lines(), std::vector<std::string>{" " + name + ": coupling library not present"});
  }
  EXPECT_EQ(v, std::vector<double>(6, 7.0));  // nothing read into the values
}

TEST(FederationPort, RegisteredCallsReachTheLibraryAndResetUnsetsThem) {
  std::vector<std::string> lines;
  {
    RecordingFederationPort hla;
    hla.factor = 1000.0F;
    hla.objects[{HobjTable::HOBJ_POSELEM, 2, 3}] = 41;
    // Keyed by object and attribute handle, so the get below succeeds only with the two handles
    // looked up before it.
    hla.received[{41, RecordingFederationPort::handle(HLA_FORCE_FORCE)}] = {1, 2, 3, 4, 5, 6};
    hla.conn_pos_buf = {1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0, 0};
    UnitCapture out(kPrint);
    int ierr = 0;
    EXPECT_EQ(hla_force_factor(kPrint, ierr), 1000.0F);
    const int obj = hla_object(HobjTable::HOBJ_POSELEM, 2, 3, kPrint, ierr);
    EXPECT_EQ(obj, 41);
    // A missing object is an ordinary answer: the result is -1, yet ierr stays 0 and nothing is
    // printed, as the later checks confirm.
    EXPECT_EQ(hla_object(HobjTable::HOBJ_POSELEM, 1, 3, kPrint, ierr), -1);  // no object
    const int attr = hla_attribute(HLA_FORCE_FORCE, kPrint, ierr);
    std::vector<double> got(6, 0.0);
    get_dp_attribute(obj, attr, got, kPrint, ierr);
    EXPECT_EQ(got, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(hla_conn_pos(kPrint, ierr)[6], 4.0);
    std::string text;
    get_hla_error(text, 20, kPrint, ierr);
    // The 12 characters are padded with 8 blanks to the requested length of 20.
    EXPECT_EQ(text, "bridge error        ");
    EXPECT_EQ(ierr, 0);
    lines = out.lines();
  }
  EXPECT_TRUE(lines.empty());
  int ierr = 0;
  UnitCapture out(kPrint);
  send_obj_updates(41, kPrint, ierr);
  EXPECT_EQ(ierr, -1);  // the fake unregistered itself
}

TEST(FederationPort, PublishingSendsNodesAndResultsOfTheTablesThenTheObject) {
  RecordingFederationPort hla;
  for (int i = 0; i < 9; ++i) hla.node_buf[static_cast<std::size_t>(i)] = i + 1.0;
  hla.elem_buf[0] = 10.0;
  hla.elem_buf[1] = 20.0;
  int ierr = 0;
  // Object 5 with 3 nodes and 2 elements: 3 x 3 = 9 coordinates and 2 results are taken from the
  // front of the buffers.
  publish_slender_system(5, 3, 2, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(hla.last_update(5, HLA_NODE_COORDINATES),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(hla.last_update(5, HLA_ELEMENT_RESULTS), (std::vector<double>{10, 20}));
  ASSERT_EQ(hla.updates.size(), 2u);
  EXPECT_EQ(hla.updates[0].attribute, RecordingFederationPort::handle(HLA_NODE_COORDINATES));
  EXPECT_EQ(hla.sends, std::vector<int>{5});

  // A failing call ends the publication with the bridge's status.
  for (int failing : {1, 2, 3}) {
    hla.clear_record();
    hla.fail_call = failing;
    hla.fail_status = 7;
    ierr = 0;
    publish_slender_system(5, 3, 2, kPrint, ierr);
    EXPECT_EQ(ierr, 7) << failing;
    // The count stops at the failing call, so no later step was tried.
    EXPECT_EQ(hla.calls, failing) << failing;
  }

  // More nodes than the set-up's table holds is refused, nothing sent.
  hla.clear_record();
  // Switches the forced failure off, so the -1 below comes from the node count alone.
  hla.fail_call = 0;
  UnitCapture out(kPrint);
  ierr = 0;
  publish_slender_system(5, 65, 2, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  // The size is checked before the first update, so no partial object goes out.
  EXPECT_EQ(hla.calls, 0);
  EXPECT_EQ(out.lines().size(), 1u);
}

}  // namespace
}  // namespace tendra::test::federation_port_test
