// Test helper: a federation that records what the body code sends and serves
// what a test gives it. While the object lives it is the registered
// federation port; its destructor unsets the port again.
//
//   RecordingFederationPort hla;
//   hla.factor = 1000.0F;
//   hla.objects[{HobjTable::HOBJ_COUPLING, 3, 1}] = 77;
//   FOCPL1(...);
//   ASSERT_EQ(hla.updates.size(), 2u);            // nodes, results
//   EXPECT_EQ(hla.updates[0].attribute, hla.handle(HLA_NODE_COORDINATES));
//   EXPECT_EQ(hla.sends, std::vector<int>{77});
#pragma once

#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "bodies/federation_port.h"

namespace tendra::test {

class RecordingFederationPort {
 public:
  struct Update {
    int object;
    int attribute;
    std::vector<double> values;
  };
  using ObjectKey = std::tuple<HobjTable, int, int>;

  float factor = 1.0F;
  // Object handles by (table, I, B); entries not given answer -1.
  std::map<ObjectKey, int> objects;
  // Values GET_DP_ATTRIBUTE serves, by (object, attribute handle).
  std::map<std::pair<int, int>, std::vector<double>> received;
  // Export tables as the set-up sizes them.
  std::vector<double> node_buf = std::vector<double>(3 * 64, 0.0);
  std::vector<double> elem_buf = std::vector<double>(64, 0.0);
  std::vector<double> conn_pos_buf, conn_vel_buf;
  std::vector<float> cat_work_buf[3];
  // A nonzero status makes the n-th (from 1) attribute or send call fail
  // with it; 0 lets every call succeed.
  int fail_call = 0;
  int fail_status = 1;
  std::string error_text = "bridge error";
  std::string detailed_error_text = "bridge error in detail";

  // What was called, in order.
  std::vector<Update> updates;
  std::vector<int> sends;
  std::vector<std::pair<int, int>> gets;
  int calls = 0;

  RecordingFederationPort() {
    current() = this;
    FederationPort& p = federation_port();
    p.update_dp_attribute = [](int o, int a, std::span<const double> v, int& ierr) {
      ierr = current()->next_status();
      current()->updates.push_back({o, a, std::vector<double>(v.begin(), v.end())});
    };
    p.send_obj_updates = [](int o, int& ierr) {
      ierr = current()->next_status();
      current()->sends.push_back(o);
    };
    p.get_dp_attribute = [](int o, int a, std::span<double> v, int& ierr) {
      ierr = current()->next_status();
      current()->gets.emplace_back(o, a);
      const auto it = current()->received.find({o, a});
      if (it == current()->received.end()) return;
      for (std::size_t i = 0; i < v.size() && i < it->second.size(); ++i) v[i] = it->second[i];
    };
    p.get_hla_error = [](std::string& t, int len, int& ierr) {
      t = current()->error_text;
      t.resize(static_cast<std::size_t>(len), ' ');
      ierr = 0;
    };
    p.get_hla_detailed_error = [](std::string& t, int len, int& ierr) {
      t = current()->detailed_error_text;
      t.resize(static_cast<std::size_t>(len), ' ');
      ierr = 0;
    };
    p.force_factor = [] { return current()->factor; };
    p.node_table = [] { return std::span<double>(current()->node_buf); };
    p.element_table = [] { return std::span<double>(current()->elem_buf); };
    p.conn_pos = [] { return std::span<double>(current()->conn_pos_buf); };
    p.conn_vel = [] { return std::span<double>(current()->conn_vel_buf); };
    p.cat_work = [](int k) {
      return k >= 1 && k <= 3 ? std::span<float>(current()->cat_work_buf[k - 1])
                              : std::span<float>();
    };
    p.object_handle = [](HobjTable t, int i, int b) {
      const auto it = current()->objects.find({t, i, b});
      return it == current()->objects.end() ? -1 : it->second;
    };
    p.attribute_handle = [](HlaClass c, int position) { return handle(c, position); };
  }
  ~RecordingFederationPort() {
    federation_port_reset();
    current() = nullptr;
  }
  RecordingFederationPort(const RecordingFederationPort&) = delete;
  RecordingFederationPort& operator=(const RecordingFederationPort&) = delete;

  // The attribute handle the fake hands out: 100 x class + position.
  static int handle(HlaClass c, int position) { return 100 * static_cast<int>(c) + position; }
  static int handle(const HlaAttribute& a) { return handle(a.cls, a.position); }

  // The values of the recorded update of ATTR on OBJECT (the last one), or
  // an empty list.
  std::vector<double> last_update(int object, const HlaAttribute& attr) const {
    for (auto it = updates.rbegin(); it != updates.rend(); ++it) {
      if (it->object == object && it->attribute == handle(attr)) return it->values;
    }
    return {};
  }

  void clear_record() {
    updates.clear();
    sends.clear();
    gets.clear();
    calls = 0;
  }

 private:
  static RecordingFederationPort*& current() {
    static RecordingFederationPort* port = nullptr;
    return port;
  }
  int next_status() { return ++calls == fail_call ? fail_status : 0; }
};

}  // namespace tendra::test
