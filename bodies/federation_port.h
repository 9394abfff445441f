// The body force code's door to the HLA federation. The exchange with the
// federation objects, the handles of the objects and attributes, the export
// tables and the force-unit factor all belong to the coupling library
// (coupling/, a layer above the bodies), which registers them here at
// program start. Without them every call below fails by name:
// "<name>: coupling library not present" on the given print unit, IERR -1.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tendra {

// The classes of the coupled model's federation objects, in the order of the
// set-up's class-handle records.
enum class HlaClass {
  Body = 1,
  ExternalForce,
  ReferencePoint,
  OneAxisControllable,
  SlenderSystem,
  IncidentWave,
  DiffractedWave,
  LongCrestedWave,
  ControllableConnection,
  ConnectionPoint,
  ConnectableLineEnd,
  ActivePipeRoute,
  SimManager,
};

// One attribute of a class: its position (from 1) in the class's handle order
// and its name.
struct HlaAttribute {
  HlaClass cls;
  int position;
  std::string_view name;
};

// The attributes the body force code and the cable solver exchange.
inline constexpr HlaAttribute HLA_FORCE_ATTACK_POINT{HlaClass::ExternalForce, 1, "attackPoint"};
inline constexpr HlaAttribute HLA_FORCE_FORCE{HlaClass::ExternalForce, 2, "force"};
inline constexpr HlaAttribute HLA_REFPOINT_POSITION{HlaClass::ReferencePoint, 1, "position"};
inline constexpr HlaAttribute HLA_REFPOINT_VELOCITY{HlaClass::ReferencePoint, 2, "velocity"};
inline constexpr HlaAttribute HLA_CONTROL_VALUE{HlaClass::OneAxisControllable, 1, "value"};
inline constexpr HlaAttribute HLA_CONTROL_FEEDBACK{HlaClass::OneAxisControllable, 2, "feedback"};
inline constexpr HlaAttribute HLA_NODE_COORDINATES{HlaClass::SlenderSystem, 2, "nodeCoordinates"};
inline constexpr HlaAttribute HLA_ELEMENT_RESULTS{HlaClass::SlenderSystem, 3, "elementResults"};
inline constexpr HlaAttribute HLA_CONNECTION_POSITION{HlaClass::ControllableConnection, 2,
                                                      "position"};
inline constexpr HlaAttribute HLA_CONNECTION_VELOCITY{HlaClass::ControllableConnection, 3,
                                                      "velocity"};

// The object-handle tables of the coupled set-up. Entry (I, B) is item I of
// body B; tables of one index take B = 1, HOBJ_LINEEND takes (end, coupling).
enum class HobjTable {
  HOBJ_BODY,
  HOBJ_BODY_IMPORTED,
  HOBJ_EXTFORCE,
  HOBJ_SPECFORCE,
  HOBJ_THRUSTER,
  HOBJ_POSELEM,
  HOBJ_COUPLING,
  HOBJ_FODHF,
  HOBJ_LINESYS,
  HOBJ_REFPOINT,
  HOBJ_CONTROL,
  HOBJ_WINCH,
  HOBJ_DIFFWAVE,
  HOBJ_CONNECTION,
  HOBJ_DPFORCE,
  HOBJ_CONNPOINT,
  HOBJ_LINEEND,
};

// The table's name as the messages write it ("HOBJ_COUPLING").
std::string_view hobj_table_name(HobjTable TABLE);

// What the coupling library registers. Statuses are 0 on success and
// nonzero on failure, as the bridge returns them.
struct FederationPort {
  // UPDATE_DP_ATTRIBUTE: hands VALUES to the bridge for the next update of
  // attribute ATTR of object OBJECT and marks it for sending.
  void (*update_dp_attribute)(int OBJECT, int ATTR, std::span<const double> VALUES,
                              int& IERR) = nullptr;
  // SEND_OBJ_UPDATES: sends the object's pending attribute updates.
  void (*send_obj_updates)(int OBJECT, int& IERR) = nullptr;
  // GET_DP_ATTRIBUTE: the values last received for the attribute.
  void (*get_dp_attribute)(int OBJECT, int ATTR, std::span<double> VALUES, int& IERR) = nullptr;
  // GET_HLA_ERROR, GET_HLA_DETAILED_ERROR: the bridge's last error texts,
  // blank-padded or cut to LEN characters.
  void (*get_hla_error)(std::string& TEXT, int LEN, int& IERR) = nullptr;
  void (*get_hla_detailed_error)(std::string& TEXT, int LEN, int& IERR) = nullptr;
  // HLA_FORCE_FACTOR: 1000.0 when the mass unit is the tonne, else 1.0.
  float (*force_factor)() = nullptr;
  // HLA_NODE_BUF (three doubles per node) and HLA_ELEM_BUF (one per element):
  // the tables an element fills before its update.
  std::span<double> (*node_table)() = nullptr;
  std::span<double> (*element_table)() = nullptr;
  // HLA_CONN_POS, HLA_CONN_VEL: six doubles per controllable item, column by
  // column; what the federation delivered at the start of the step.
  std::span<double> (*conn_pos)() = nullptr;
  std::span<double> (*conn_vel)() = nullptr;
  // HLA_CAT_WORK1..3 (K = 1..3): the catenary profile's work lists.
  std::span<float> (*cat_work)(int K) = nullptr;
  // Entry (I, B) of an object-handle table; -1 for an item without object.
  int (*object_handle)(HobjTable TABLE, int I, int B) = nullptr;
  // The handle of the attribute at POSITION (from 1) of class CLS.
  int (*attribute_handle)(HlaClass CLS, int POSITION) = nullptr;
};

FederationPort& federation_port();

// Every entry unset; for tests.
void federation_port_reset();

// The calls as the body force code makes them. An unset entry writes
// "<name>: coupling library not present" on LPRINT (the names are those of
// the coupling library's routines and tables) and sets IERR -1; a set entry
// leaves IERR as the registered routine returns it (the attribute calls) or
// untouched (the look-ups).
void update_dp_attribute(int OBJECT, int ATTR, std::span<const double> VALUES, int LPRINT,
                         int& IERR);
void send_obj_updates(int OBJECT, int LPRINT, int& IERR);
void get_dp_attribute(int OBJECT, int ATTR, std::span<double> VALUES, int LPRINT, int& IERR);
void get_hla_error(std::string& TEXT, int LEN, int LPRINT, int& IERR);
void get_hla_detailed_error(std::string& TEXT, int LEN, int LPRINT, int& IERR);

// The look-ups; unset: 0.0, an empty table or handle -1 besides the failure.
float hla_force_factor(int LPRINT, int& IERR);
std::span<double> hla_node_table(int LPRINT, int& IERR);
std::span<double> hla_element_table(int LPRINT, int& IERR);
std::span<double> hla_conn_pos(int LPRINT, int& IERR);
std::span<double> hla_conn_vel(int LPRINT, int& IERR);
std::span<float> hla_cat_work(int K, int LPRINT, int& IERR);
int hla_object(HobjTable TABLE, int I, int B, int LPRINT, int& IERR);
int hla_attribute(HlaAttribute ATTR, int LPRINT, int& IERR);

// Publishes one slender-system object: the first NNODES nodes of the node
// table as nodeCoordinates, the first NELEMS values of the element table as
// elementResults, then sends the object. IERR nonzero (the first failing
// call's status, or -1 for a missing entry or tables too short) on failure.
void publish_slender_system(int OBJECT, int NNODES, int NELEMS, int LPRINT, int& IERR);

}  // namespace tendra
