/*
 * Registers the coupled model's forces, line systems and waves with the visualisation federation,
 * then sends their first values. Phase 2 fetches handles, publishes classes, allocates the object
 * tables and registers object by object; phase 3 sends through the handles that phase 2 left in
 * the shared tables, so it has to come second. A Setup built anew for each call carries the
 * arguments, IERR and those tables through the steps. The steps return false on failure, and the
 * chains of && stop at the first one without undoing earlier registrations.
 */
#include "coupling/coupled_export/vis_coupled_setup.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/dialogue_switches.h"
#include "bodies/coupled/body_storage.h"
#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_object_model.h"

namespace tendra {

namespace coupled_hla {

namespace {

// The classes in handle order; ZUV.Body's handles are fetched for the
// per-step routines, its objects are INIVIS's. The diffracted wave carries
// its field as z1 alone.
constexpr std::array<CoupledClass, 6> kVisualClasses = {{
    {HlaClass::Body, kBodyClass, kBodyAttributes},
    {HlaClass::ExternalForce, kExternalForceClass, kExternalForceAttributes},
    {HlaClass::SlenderSystem, kSlenderSystemClass, kSlenderSystemAttributes},
    {HlaClass::IncidentWave, kIncidentWaveClass, kIncidentWaveAttributes},
    {HlaClass::DiffractedWave, kDiffractedWaveClass,
     std::span<const HlaModelAttribute>(kDiffractedWaveAttributes).first(4)},
    {HlaClass::LongCrestedWave, kLongCrestedWaveClass, kLongCrestedWaveAttributes},
}};

constexpr std::array<HlaClass, 5> kVisualPublishOrder = {
    HlaClass::ExternalForce, HlaClass::SlenderSystem, HlaClass::IncidentWave,
    HlaClass::DiffractedWave, HlaClass::LongCrestedWave};

// The body-indexed object tables, in the order of their allocation.
constexpr std::array<HobjTable, 9> kVisualTables = {
    HobjTable::HOBJ_BODY,     HobjTable::HOBJ_EXTFORCE, HobjTable::HOBJ_SPECFORCE,
    HobjTable::HOBJ_THRUSTER, HobjTable::HOBJ_POSELEM,  HobjTable::HOBJ_COUPLING,
    HobjTable::HOBJ_FODHF,    HobjTable::HOBJ_LINESYS,  HobjTable::HOBJ_DIFFWAVE};

// The kind texts of couplings and of positioning elements (20 characters
// in the model's tables; names take them trimmed).
constexpr std::array<std::string_view, 5> kCouplingTexts = {"LiftLine", "External", "MultipleWire",
                                                            "SimpleWire", "FixedElong"};
constexpr std::array<std::string_view, 5> kPositioningTexts = {"Bumper", "CatenarySystem", "Fender",
                                                               "DockingCone", "FixedForceElong"};

// Kind 1 is split by its subkind: 4 gives DockingCone, anything else FixedForceElong. Kinds
// without a case are named CatenarySystem.
std::string_view positioning_text(int kind, int subkind) {
  switch (kind) {
    case 1:
      return subkind == 4 ? kPositioningTexts[3] : kPositioningTexts[4];
    case 2:
      return kPositioningTexts[2];
    case 7:
      return kPositioningTexts[0];
    default:
      return kPositioningTexts[1];
  }
}

// Couplings number their kinds differently from positioning elements: 2 is SimpleWire here but
// Fender there. DockingCone, Fender and Bumper are borrowed from the positioning texts, and kinds
// without a case become LiftLine.
std::string_view coupling_text(int kind, int subkind) {
  switch (kind) {
    case 1:
      return subkind == 4 ? kPositioningTexts[3] : kCouplingTexts[4];
    case 2:
      return kCouplingTexts[3];
    case 3:
      return kCouplingTexts[2];
    case 4:
      return kCouplingTexts[1];
    case 5:
      return kPositioningTexts[2];
    case 6:
      return kPositioningTexts[0];
    default:
      return kCouplingTexts[0];
  }
}

// TEXT left-justified and without trailing blanks.
std::string_view trimmed(std::string_view text) {
  const std::size_t b = text.find_first_not_of(' ');
  // An all-blank text has to leave here, because substr would throw on npos. The result is a view
  // into the argument and is valid only as long as that text.
  if (b == std::string_view::npos) return {};
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// PREFIX, the running number J, then each of PARTS after "_", blank-padded
// to the length of an object name.
std::string object_name(std::string_view PREFIX, int J,
                        std::initializer_list<std::string_view> PARTS) {
  std::string name(PREFIX);
  name += std::to_string(J);
  for (std::string_view part : PARTS) {
    name += '_';
    name += trimmed(part);
  }
  // Pads a short name and also cuts one longer than kTextLength. Number 2 with prefix "Thruster_"
  // and the part "Bow " gives "Thruster_2_Bow" before padding.
  name.resize(kTextLength, ' ');
  return name;
}

struct ForceKind {
  std::string_view prefix, what;
  HobjTable table;
  int count_word;  // of the body record
};

constexpr std::array<ForceKind, 3> kForceKinds = {{
    {"SpecifiedForce_", "specified force", HobjTable::HOBJ_SPECFORCE, 75},
    {"Thruster_", "thruster", HobjTable::HOBJ_THRUSTER, 81},
    {"ExtFor_", "external force", HobjTable::HOBJ_EXTFORCE, 78},
}};

// Specified forces, thrusters, then the external forces that a user
// library computes (kind 1), kind by kind and body by body.
bool register_forces(Setup& s) {
  for (const ForceKind& k : kForceKinds) {
    for (int b = 1; b <= s.a.NB; ++b) {
      // Looked up at the body's first registered object and reused for the rest, so a body without
      // any does not need a readable name.
      std::string body;
      for (int j = 1; j <= s.kb(b, k.count_word); ++j) {
        // The body record holds the index into IEXF, whose word is the kind. A skipped force still
        // uses up its number: if force 1 is of another kind and force 2 is of kind 1, the object
        // is named ExtFor_2 and takes slot 2.
        if (k.table == HobjTable::HOBJ_EXTFORCE &&
            Setup::word(s.a.IEXF, s.kb(b, s.L3() + 1 + j)) != 1)
          continue;
        if (body.empty() && !identifier(s, b, kNamespaceBodies, body)) return false;
        std::int32_t* entry = nullptr;
        if (!(entry = slot(s, k.table, j, b, k.what))) return false;
        if (!register_object(s, object_name(k.prefix, j, {body}), HlaClass::ExternalForce, *entry))
          return false;
      }
    }
  }
  return true;
}

bool register_positioning_elements(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    std::string body;
    // The element's own number p.j serves both as table row and in the name, so elements without
    // an object leave gaps instead of shifting the later ones.
    for (const PosElement& p : positioning_elements(s, b)) {
      if (!p.has_object) continue;
      if (body.empty() && !identifier(s, b, kNamespaceBodies, body)) return false;
      std::int32_t* entry = nullptr;
      if (!(entry = slot(s, HobjTable::HOBJ_POSELEM, p.j, b, "positioning element"))) return false;
      const std::string_view text = positioning_text(p.kind, Setup::word(s.a.IPOS, p.e + 5));
      if (!register_slender(s, object_name("Positioning_", p.j, {body, text}), p.n, *entry))
        return false;
    }
  }
  return true;
}

bool register_couplings(Setup& s) {
  for (int i = 1; i <= s.NCPL(); ++i) {
    bool has_object = false;
    const SlenderCounts n = coupling_counts(s, i, has_object);
    // Tested before the name is fetched, so a coupling that is not drawn cannot fail on its name.
    if (!has_object) continue;
    std::string name;
    if (!identifier(s, i, kNamespaceCouplings, name)) return false;
    std::int32_t* entry = nullptr;
    // Couplings belong to no single body: the table is indexed by coupling number, with the body
    // index fixed at 1.
    if (!(entry = slot(s, HobjTable::HOBJ_COUPLING, i, 1, "coupling"))) return false;
    const std::string_view text = coupling_text(s.cpl(i, 5), s.cpl(i, 21));
    if (!register_slender(s, object_name("Coupling_", i, {text, name}), n, *entry)) return false;
  }
  return true;
}

// A group's segments follow those of the body's earlier groups; a group
// whose flag is not 1 has none and is not drawn.
bool register_element_groups(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    std::string body;
    int first = 1;
    for (int j = 1; j <= s.kb(b, 150); ++j) {
      // IDHF keeps two words per group, the segment count and the flag, with NDHF groups reserved
      // per body. For NDHF 4, body 2 and group 3 the pair is 12, so the count is word 13 and the
      // flag word 14.
      const int pair = 2 * (s.a.NDHF * (b - 1) + j - 1);
      if (Setup::word(s.a.IDHF, pair + 2) != 1) continue;
      const SlenderCounts n = fodhf_counts(s, b, j, first);
      // Advanced after fodhf_counts has used the old value: a first group of 5 segments starts at
      // 1 and the next drawn group at 6. Groups skipped above add nothing.
      first += Setup::word(s.a.IDHF, pair + 1);
      if (body.empty() && !identifier(s, b, kNamespaceBodies, body)) return false;
      std::int32_t* entry = nullptr;
      if (!(entry = slot(s, HobjTable::HOBJ_FODHF, j, b, "distributed element group"))) return false;
      if (!register_slender(s, object_name("DistrElemGroup_", j, {body}), n, *entry)) return false;
    }
  }
  return true;
}

bool register_line_systems(Setup& s) {
  for (int i = 1; i <= s.a.NLSYS; ++i) {
    bool exported = false;
    SlenderCounts n;
    // A false return ends the whole setup, whereas a system that is merely not exported is passed
    // over and the loop goes on.
    if (!linesys_counts(s, i, exported, n)) return false;
    if (!exported) continue;
    std::int32_t* entry = nullptr;
    if (!(entry = slot(s, HobjTable::HOBJ_LINESYS, i, 1, "general line system"))) return false;
    if (!register_slender(s, object_name("GeneralLineSystem_", i, {}), n, *entry)) return false;
  }
  return true;
}

// The user force routines are called with 1 after the force objects have been registered and
// before any slender object is.
bool register_body_objects(Setup& s) {
  return register_forces(s) && call_user_force_routines(s, 1) && register_positioning_elements(s) &&
         register_couplings(s) && register_element_groups(s) && register_line_systems(s);
}

bool phase_2(Setup& s) {
  clear_single_handles(s);
  // Drops the object handles of an earlier setup, so a table that is not allocated below stays
  // empty instead of keeping old entries.
  for (HobjArray& table : s.t.HOBJ) table = HobjArray{};
  if (!fetch_class_handles(s, kVisualClasses)) return false;
  if (!fetch_attribute_handles(s, kVisualClasses)) return false;
  fill_type_and_size_lists(s, kVisualClasses);
  if (!publish_classes(s, kVisualPublishOrder)) return false;
  // Without bodies, the object tables, couplings and line systems are skipped too, but the waves
  // are still registered.
  if (s.a.NB >= 1 && !(allocate_object_tables(s, kVisualTables) && register_body_objects(s)))
    return false;
  return register_incident_waves(s) && register_diffracted_waves(s) &&
         register_long_crested_wave(s);
}

// The line buffers are allocated before any values are sent. The switch to mode 4 is reached only
// when every send has succeeded.
bool phase_3(Setup& s) {
  if (!(allocate_line_buffers(s) && send_body_forces(s) && call_user_force_routines(s, 2) &&
        send_slender_values(s) && send_wave_values(s)))
    return false;
  // The user routines are called in time-step mode from now on.
  STOR_SET_FLAG(4);
  return true;
}

}  // namespace

}  // namespace coupled_hla

// Every message goes to the listing: the terminal unit is not written.
void VIS_COUPLED_SETUP(const CoupledSetupArguments& A, int MODULE, int PHASE, int IPRINT,
                       [[maybe_unused]] int ISCREEN, int& IERR) {
  using namespace coupled_hla;
  // A is const, so the listing unit is replaced in a local copy and the caller's arguments keep
  // theirs.
  CoupledSetupArguments a = A;
  a.LUNIT = IPRINT;
  Setup s{a, IERR, hla_coupled_tables(), {}};
  s.visual = true;
  s.MODULE = MODULE;
  s.IPAR4 = GET_IPAR(4);
  // Checked in both phases and before the phase is looked at, so even an unknown PHASE can fail
  // here.
  if (!mass_unit(s)) return;
  // The result is dropped because a failure reaches the caller through IERR, which the Setup was
  // given.
  if (PHASE == 2) phase_2(s);
  if (PHASE == 3) phase_3(s);
}

}  // namespace tendra
