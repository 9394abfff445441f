// Inside the coupled-model set-ups: the record their phases share and the
// steps of phases 2 to 4: hla_coupled_setup.cpp (the driver, the handles and
// the tables), hla_coupled_registration.cpp, hla_coupled_values.cpp (first
// values of the point objects), hla_coupled_slender.cpp,
// hla_coupled_waves.cpp and hla_coupled_discovery.cpp. The visualisation
// run's set-up (coupled_export/) takes the same record with `visual` set and
// shares the counts, the rules of the first values and the failure exits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bodies/coupled/controllable_items.h"
#include "bodies/federation_port.h"
#include "coupling/hla_coupled_setup.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_object_model.h"

namespace tendra::coupled_hla {

inline constexpr std::string_view kSetupName = "HLA_COUPLED_SETUP";
inline constexpr std::string_view kVisualSetupName = "VIS_COUPLED_SETUP";
inline constexpr int kTextLength = 120;
// The bridge's error text as each set-up fetches it.
inline constexpr int kErrorLength = 120;
inline constexpr int kVisualErrorLength = 100;
// Namespaces of the model's identifiers: body names, the identifiers an
// external force's data lists, coupling names.
inline constexpr int kNamespaceBodies = 1;
inline constexpr int kNamespaceForceIds = 9;
inline constexpr int kNamespaceCouplings = 10;

// The local work arrays of phase 3: freed with the record on every return.
struct SlenderWork {
  std::vector<double> diameter, capacity;  // HLA_MAX_SEGMENTS
  std::vector<std::int32_t> node_map;      // 2 x HLA_MAX_ELEMENTS
  std::vector<std::int32_t> segment_map;   // 2 x HLA_MAX_SEGMENTS
  std::vector<std::int32_t> line_map;      // 2 x HLA_MAX_LINES
  std::vector<double> capacity_sums;       // 2 x NB
  std::vector<float> wave_a, wave_b;       // wave components
};

struct Setup {
  const CoupledSetupArguments& a;
  int& IERR;
  HLA_COUPLED_TABLES& t;
  SlenderWork work;
  // A visualisation run: every item of a kind has an object, named by its
  // owner; MODULE 2 (static: no sea is exported) or 3.
  bool visual = false;
  int MODULE = 3;
  // Integer switch 4 at the entry: 5 lists the catenary profiles.
  int IPAR4 = 0;

  std::string_view name() const { return visual ? kVisualSetupName : kSetupName; }
  // The sea of the run: wave kind, export switch and the grid of patch K (1
  // large, 2 small); all 0 in the static module's visualisation.
  bool sea() const { return !visual || MODULE == 3; }
  int wave_kind() const { return sea() ? word(a.IWAVE, 2) : 0; }
  int wave_export() const { return sea() ? word(a.IWEXP, 16) : 0; }
  int patch_grid(int K) const { return sea() ? word(a.IWAVE, 25 + K) : 0; }

  // Word W of the control array, of body B's integer (array 20) and real
  // (array 21) records. The set-ups count a body record's words from one
  // above the body model's own numbering (their word 78, the number of
  // external forces, is its word 77; a list entry j after L words their
  // word L + 1 + j): W - 1 is the record's word.
  int ctrl(int W) const { return word(a.ICTRL, W); }
  int kb(int B, int W) const { return word(a.IKBDY, (B - 1) * a.NIKBDY + W - 1); }
  int rb(int B, int W) const { return word(a.IRBDY, (B - 1) * a.NIRBDY + W - 1); }
  // Word W of controllable item I's record in array 157, through the body
  // model's view of the records (controllable::k*).
  int item(int I, int W) const { return controllable_items(a.ICTL, a.ICTRL).word(I, W); }
  int cpl(int I, int W) const { return word(a.ICPL, (I - 1) * ctrl(59) + W); }

  int NEXT() const { return ctrl(54); }
  int NSPF() const { return ctrl(50); }
  int NTHR() const { return ctrl(74); }
  int NPOS() const { return ctrl(148); }
  int NCPL() const { return ctrl(57); }
  int NCTRL() const { return ctrl(154); }
  int NWINCH() const { return ctrl(143); }
  // Starts of body B's item lists in its integer record.
  int L1() const { return 2 * (ctrl(45) + ctrl(74)) + ctrl(25); }
  int L2() const { return 2 * ctrl(45) + ctrl(25); }
  int L3() const { return 2 * (ctrl(45) + ctrl(74) + ctrl(50)) + ctrl(25) + ctrl(58) + ctrl(62); }
  // Group starts of the item names, in units of 30 words.
  int group_specforce() const { return ctrl(73); }
  int group_imported() const { return 2 * ctrl(73) + ctrl(83); }
  int group_coupling() const { return 2 * (ctrl(73) + ctrl(83)) + 2 * NCPL(); }
  int group_thruster() const { return group_coupling() + NCPL(); }
  int group_poselem() const { return group_thruster() + ctrl(146); }
  int group_fodhf() const { return group_poselem() + ctrl(147) + ctrl(218); }
  int group_linesys() const { return group_fodhf() + ctrl(218); }

  template <class T>
  static T word(std::span<const T> v, long long W) {
    return W >= 1 && W <= static_cast<long long>(v.size()) ? v[static_cast<std::size_t>(W - 1)]
                                                           : T{};
  }
  template <class T>
  static T word(std::span<T> v, long long W) {
    return word(std::span<const T>(v), W);
  }
  float real(std::span<const float> v, long long W) const { return word(v, W); }

  // The failure exits: the bridge's two texts, the allocation text, a text
  // of the set-up as the bridge's are printed, or a line of our own; each
  // sets IERR -1 and returns false.
  bool bridge_failure();
  bool allocation_failure();
  bool message_failure(std::string_view TEXT);
  bool model_failure(std::string_view line);

  // Status check after a bridge call.
  bool ok(int status) { return status == 0 || bridge_failure(); }
};

// A text of the text array: 30 words from word W; false (with a line naming
// WHAT) when the block lies outside the array.
bool text_block(Setup& s, long long W, std::string_view WHAT, std::string& TEXT);
// Body B's text at offset K (676 reference, 706 name, 646 positioning force,
// 736 imported body, 766 diffracted wave).
bool body_text(Setup& s, int B, int K, std::string& TEXT);
// The C-th name of the item group starting at G.
bool item_text(Setup& s, int G, int C, std::string_view WHAT, std::string& TEXT);
// Identifier I of namespace K, 120 characters; false, with a line naming
// both, when the namespace has no such identifier.
bool identifier(Setup& s, int I, int K, std::string& TEXT);

// The entry (I, B) of table T for a new object; null, with a line naming
// the item, when the model's counts pass the table's (a table of one
// column holds items that belong to no body).
std::int32_t* slot(Setup& s, HobjTable T, int I, int B, std::string_view WHAT);

// Registers NAME in class C with the class's current size list; the handle
// goes into ENTRY at once.
// N attributes (-1: all of the class).
bool register_object(Setup& s, std::string_view NAME, HlaClass C, std::int32_t& ENTRY, int N = -1);

// The mass unit of control words 9 and 10: the force factor and the
// reference modulus into the tables, or the unit text and false.
bool mass_unit(Setup& s);

// A class of the coupled model with the attributes a set-up takes of it.
struct CoupledClass {
  HlaClass cls;
  std::string_view name;
  std::span<const HlaModelAttribute> attributes;
};
// Class handles, then the attribute handles class by class, of CLASSES; the
// type and size lists of each record from its attributes.
bool fetch_class_handles(Setup& s, std::span<const CoupledClass> CLASSES);
bool fetch_attribute_handles(Setup& s, std::span<const CoupledClass> CLASSES);
void fill_type_and_size_lists(Setup& s, std::span<const CoupledClass> CLASSES);
bool publish_classes(Setup& s, std::span<const HlaClass> CLASSES);
// The single object handles and the largest sizes back to 0.
void clear_single_handles(Setup& s);
// The object-handle tables TABLES, -1 filled at their shapes for this model.
bool allocate_object_tables(Setup& s, std::span<const HobjTable> TABLES);
// The line-system buffers of the tables and the local work arrays, from
// the largest sizes (each raised to at least 1).
bool allocate_line_buffers(Setup& s);

// The positioning element walk of a body: per element j its entries, the
// counts and the flag; a catenary group stands for the next L lines.
struct SlenderCounts {
  int NL = 0, NS = 0, NE = 0, NN = 0;
};
struct PosElement {
  int j = 0;         // element number (the table entry)
  int e = 0, r = 0;  // integer and real entries
  int kind = 0;
  int lines = 1;  // list entries it stands for
  bool has_object = false;
  bool flagged = false;
  SlenderCounts n;
};
std::vector<PosElement> positioning_elements(const Setup& s, int B);
SlenderCounts coupling_counts(const Setup& s, int I, bool& has_object);
SlenderCounts fodhf_counts(const Setup& s, int B, int J, int first_segment);
bool linesys_counts(Setup& s, int S, bool& flagged, SlenderCounts& n);

// The tables of cable line system S as the cable solver's callers lay them
// out: the line index record (argument 37, NW204 integer positions then the
// real ones) locates in the line integer table (38) the system records
// (word 2; 22 words a system), the line list (3), the line records (4:
// first segment and segment count), the segment records (5: kind and
// element count), the segments' cross-section types (6) and the lines'
// element ranges (9: first and last element, by line-list position), and
// in the line real table (39) the cross sections (real word 3; NPROP
// values a type, NPROP the value at integer word 1, value 6 the diameter
// and 7 the breaking strength). The cable solver's index table (40; NW205
// rows per pool kind) locates the element end nodes (integer row 6, in 41)
// and the node coordinates and element end forces (double rows 1 and 2, in
// 42). A system whose export flag (record word 12) is not 1 needs only its
// record; POOLS false stops after the line description. False, with a
// line naming the system, when a table misses what the system's records
// refer to.
struct LineSystemTables {
  std::span<const std::int32_t> sysrec, lines, linerec, elmrec, elmprop, linecopy, noderec;
  std::span<const float> prop;
  std::span<const double> coord, elforce;
  int nprop = 0;
};
bool line_system_tables(Setup& s, int S, bool POOLS, LineSystemTables& T);

// The long-crested wave's component count; whether body B is on the active
// pipe route.
int long_crested_count(const Setup& s);
bool pipe_route_body(const Setup& s, int B);

// The user external-force routines' calls of phases 2, 3 and 4 (MODE 1, 2, 3).
bool call_user_force_routines(Setup& s, int MODE);

// A slender-system object of counts N registered under NAME into SLOT; the
// largest counts raised.
bool register_slender(Setup& s, std::string_view NAME, const SlenderCounts& N, std::int32_t& SLOT);
// The wave objects of a sea that is exported: the patches of kind 4, each
// body's diffracted wave, the long-crested wave of kinds 1 to 3.
bool register_incident_waves(Setup& s);
bool register_diffracted_waves(Setup& s);
bool register_long_crested_wave(Setup& s);

// Phase 2 second half, phase 3 and phase 4.
bool register_objects(Setup& s);
bool send_first_values(Setup& s);
// The first values of the specified forces, the thrusters and the user
// external forces, in this order.
bool send_body_forces(Setup& s);
bool send_slender_values(Setup& s);
bool send_wave_values(Setup& s);
bool discover_remote_objects(Setup& s);

// One object's update of a value list by type code, then the send.
bool update_int(Setup& s, int OBJECT, int ATTR, std::span<const std::int32_t> V);
bool update_float(Setup& s, int OBJECT, int ATTR, std::span<const float> V);
bool update_dp(Setup& s, int OBJECT, int ATTR, std::span<const double> V);
// TRIM: the text without its trailing blanks, NULs up to LENGTH; else as it
// stands, blank-padded.
bool update_char(Setup& s, int OBJECT, int ATTR, std::string_view TEXT, int LENGTH,
                 bool TRIM = true);
bool send(Setup& s, int OBJECT);
bool divest(Setup& s, int OBJECT, int ATTR);
// Attribute handle at POSITION (from 1) in the handle order of class C.
int attr(const Setup& s, HlaClass C, int POSITION);

// Global point of body B's body-fixed point X: P_b + A_b X.
void body_point(const Setup& s, int B, const float* X, double* OUT);

}  // namespace tendra::coupled_hla
