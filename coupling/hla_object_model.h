// The object model of the HLA federations: what the dynamic and static
// modules exchange, as the one definition the set-ups, the per-step import
// and export and the coupled updaters use. Classes with their attributes in
// handle order, each with its type code and the number of elements an
// object registers it with; the object names; the synchronisation labels;
// and the order of the co-simulation set-up's handle queries, publications
// and subscriptions. Names go to the bridge as they stand here (case
// matters).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tendra {

// Type codes of the attributes, as publish and subscribe take them.
inline constexpr int kHlaInteger = 1;
inline constexpr int kHlaSingle = 2;
inline constexpr int kHlaDouble = 3;
inline constexpr int kHlaCharacter = 4;

// The length of an attribute whose element count depends on the object.
inline constexpr int kHlaLengthPerObject = -1;

struct HlaModelAttribute {
  std::string_view name;
  int type;
  // Elements at registration, or kHlaLengthPerObject with the rule in `rule`:
  // NNOD, NSEG, NTLIN of the line system; E, O, L the counts of the
  // slender-system export and k its node-result flag (0 or 1); NN, NE, NS,
  // NL one coupled-model object's node, element, segment and line counts; M
  // a wave patch's grid size; NC the long-crested wave components; NPR the
  // pipe routes.
  int length;
  std::string_view rule = {};
};

inline constexpr HlaModelAttribute kSimManagerAttributes[] = {
    {"stopRequested", kHlaInteger, 1},
};

inline constexpr HlaModelAttribute kSlenderSystem3Attributes[] = {
    {"systemInfo", kHlaInteger, 13},
    {"nodeCoordinates", kHlaDouble, kHlaLengthPerObject, "3 NNOD"},
    {"elementEndResults", kHlaDouble, kHlaLengthPerObject, "L"},
    {"segmentDiameter", kHlaDouble, kHlaLengthPerObject, "2 NSEG"},
    {"segmentCapacity", kHlaDouble, kHlaLengthPerObject, "3 NSEG"},
    {"elementInfoMap", kHlaInteger, kHlaLengthPerObject, "6 E"},
    {"segmentInfoMap", kHlaInteger, kHlaLengthPerObject, "4 NSEG"},
    {"segmentResultInfo", kHlaInteger, kHlaLengthPerObject, "3 NSEG"},
    {"elementLineMap", kHlaInteger, kHlaLengthPerObject, "2 NTLIN"},
    {"elementOrientation", kHlaDouble, kHlaLengthPerObject, "6 O"},
    {"resID", kHlaCharacter, kHlaLengthPerObject, "15 (k+3)"},
    {"resType", kHlaInteger, kHlaLengthPerObject, "k+3"},
    {"nodeResults", kHlaDouble, kHlaLengthPerObject, "k 3 NNOD"},
    {"elementGeoMap", kHlaInteger, 0},
    {"elementGeo", kHlaDouble, 0},
};

inline constexpr HlaModelAttribute kBodyAttributes[] = {
    {"position", kHlaDouble, 6},     {"velocity", kHlaDouble, 6},
    {"acceleration", kHlaDouble, 6}, {"est_position", kHlaDouble, 6},
    {"est_velocity", kHlaDouble, 6},
};

inline constexpr HlaModelAttribute kExternalForceAttributes[] = {
    {"attackPoint", kHlaDouble, 3}, {"force", kHlaDouble, 6},     {"iInfo", kHlaInteger, 1},
    {"dInfo", kHlaDouble, 2},       {"cInfo", kHlaCharacter, 120},
};

// ZUV.OneAxisControllable as the co-simulation set-up uses it ...
inline constexpr HlaModelAttribute kOneAxisControllableAttributes[] = {
    {"value", kHlaDouble, 1},
    {"description", kHlaCharacter, 100},
    {"dInfo", kHlaDouble, 3},
    {"iInfo", kHlaInteger, 1},
};

// ... and as the coupled set-up uses it.
inline constexpr HlaModelAttribute kCoupledOneAxisControllableAttributes[] = {
    {"value", kHlaDouble, 1},   {"feedback", kHlaDouble, 2}, {"description", kHlaCharacter, 128},
    {"dInfo", kHlaDouble, 4},   {"iInfo", kHlaInteger, 2},
};

// Published, but no object is registered: no lengths.
inline constexpr HlaModelAttribute kSimpleTimeSeriesAttributes[] = {
    {"iInfo", kHlaInteger, kHlaLengthPerObject},
    {"chanID", kHlaCharacter, kHlaLengthPerObject},
    {"ts", kHlaDouble, kHlaLengthPerObject},
};

inline constexpr HlaModelAttribute kStepInfoAttributes[] = {
    {"iStep", kHlaInteger, 2},
};

inline constexpr HlaModelAttribute kReferencePointAttributes[] = {
    {"position", kHlaDouble, 6},
    {"velocity", kHlaDouble, 6},
    {"cInfo", kHlaCharacter, 120},
};

inline constexpr HlaModelAttribute kSlenderSystemAttributes[] = {
    {"systemInfo", kHlaInteger, 5},
    {"nodeCoordinates", kHlaDouble, kHlaLengthPerObject, "3 NN"},
    {"elementResults", kHlaDouble, kHlaLengthPerObject, "NE"},
    {"segmentDiameter", kHlaDouble, kHlaLengthPerObject, "NS"},
    {"segmentCapacity", kHlaDouble, kHlaLengthPerObject, "NS"},
    {"nodeElementMap", kHlaInteger, kHlaLengthPerObject, "2 NE"},
    {"elementSegmentMap", kHlaInteger, kHlaLengthPerObject, "2 NS"},
    {"elementLineMap", kHlaInteger, kHlaLengthPerObject, "2 NL"},
};

inline constexpr HlaModelAttribute kIncidentWaveAttributes[] = {
    {"iInfo", kHlaInteger, 2},
    {"rInfo", kHlaDouble, 6},
    {"fourComp", kHlaSingle, kHlaLengthPerObject, "2 M M"},
};

// z1 to z10: their lengths are set per object by the coupled set-up.
inline constexpr HlaModelAttribute kDiffractedWaveAttributes[] = {
    {"iInfo", kHlaInteger, 3},
    {"rInfo", kHlaDouble, 2},
    {"position", kHlaDouble, 3},
    {"z1", kHlaSingle, kHlaLengthPerObject},
    {"z2", kHlaSingle, kHlaLengthPerObject},
    {"z3", kHlaSingle, kHlaLengthPerObject},
    {"z4", kHlaSingle, kHlaLengthPerObject},
    {"z5", kHlaSingle, kHlaLengthPerObject},
    {"z6", kHlaSingle, kHlaLengthPerObject},
    {"z7", kHlaSingle, kHlaLengthPerObject},
    {"z8", kHlaSingle, kHlaLengthPerObject},
    {"z9", kHlaSingle, kHlaLengthPerObject},
    {"z10", kHlaSingle, kHlaLengthPerObject},
};

inline constexpr HlaModelAttribute kLongCrestedWaveAttributes[] = {
    {"iInfo", kHlaInteger, 1},
    {"rInfo", kHlaDouble, 3},
    {"fourInfo", kHlaSingle, kHlaLengthPerObject, "2 NC"},
    {"fourComp", kHlaSingle, kHlaLengthPerObject, "2 NC"},
};

inline constexpr HlaModelAttribute kControllableConnectionAttributes[] = {
    {"iInfo", kHlaInteger, 2},
    {"position", kHlaDouble, 6},
    {"velocity", kHlaDouble, 6},
};

inline constexpr HlaModelAttribute kConnectionPointAttributes[] = {
    {"iStatus", kHlaInteger, 1},
};

inline constexpr HlaModelAttribute kConnectableLineEndAttributes[] = {
    {"connectedPoint", kHlaInteger, 1},
    {"iStatus", kHlaInteger, 1},
};

inline constexpr HlaModelAttribute kActivePipeRouteAttributes[] = {
    {"systemInfo", kHlaInteger, 3},
    {"pointXY", kHlaDouble, kHlaLengthPerObject, "2 NPR"},
    {"pointZInc", kHlaDouble, kHlaLengthPerObject, "4 NPR"},
    {"pointZIncInfo", kHlaInteger, 1},
};

struct HlaModelClass {
  std::string_view name;
  std::span<const HlaModelAttribute> attributes;
};

inline constexpr std::string_view kSimManagerClass = "ZUV.SimManager";
inline constexpr std::string_view kSlenderSystem3Class = "ZUV.SlenderSystem3";
inline constexpr std::string_view kBodyClass = "ZUV.Body";
inline constexpr std::string_view kExternalForceClass = "ZUV.ExternalForce";
inline constexpr std::string_view kOneAxisControllableClass = "ZUV.OneAxisControllable";
inline constexpr std::string_view kSimpleTimeSeriesClass = "ZUV.SimpleTimeSeries";
inline constexpr std::string_view kStepInfoClass = "ZUV.StepInfo";
inline constexpr std::string_view kReferencePointClass = "ZUV.ReferencePoint";
inline constexpr std::string_view kSlenderSystemClass = "ZUV.SlenderSystem";
inline constexpr std::string_view kIncidentWaveClass = "ZUV.IncidentWave";
inline constexpr std::string_view kDiffractedWaveClass = "ZUV.DiffractedWave";
inline constexpr std::string_view kLongCrestedWaveClass = "ZUV.LongCrestedWave";
inline constexpr std::string_view kControllableConnectionClass = "ZUV.ControllableConnection";
inline constexpr std::string_view kConnectionPointClass = "ZUV.ConnectionPoint";
inline constexpr std::string_view kConnectableLineEndClass = "ZUV.ConnectableLineEnd";
inline constexpr std::string_view kActivePipeRouteClass = "ZUV.ActivePipeRoute";

// Every class with every attribute list it is used with (ZUV.OneAxisControllable
// twice: the co-simulation's list, then the coupled set-up's).
inline constexpr HlaModelClass kHlaClasses[] = {
    {kSimManagerClass, kSimManagerAttributes},
    {kSlenderSystem3Class, kSlenderSystem3Attributes},
    {kBodyClass, kBodyAttributes},
    {kExternalForceClass, kExternalForceAttributes},
    {kOneAxisControllableClass, kOneAxisControllableAttributes},
    {kOneAxisControllableClass, kCoupledOneAxisControllableAttributes},
    {kSimpleTimeSeriesClass, kSimpleTimeSeriesAttributes},
    {kStepInfoClass, kStepInfoAttributes},
    {kReferencePointClass, kReferencePointAttributes},
    {kSlenderSystemClass, kSlenderSystemAttributes},
    {kIncidentWaveClass, kIncidentWaveAttributes},
    {kDiffractedWaveClass, kDiffractedWaveAttributes},
    {kLongCrestedWaveClass, kLongCrestedWaveAttributes},
    {kControllableConnectionClass, kControllableConnectionAttributes},
    {kConnectionPointClass, kConnectionPointAttributes},
    {kConnectableLineEndClass, kConnectableLineEndAttributes},
    {kActivePipeRouteClass, kActivePipeRouteAttributes},
};

// The co-simulation set-up's classes in the order of its handle queries;
// the attribute handles are asked for in the order of kCosimAttributeOrder.
inline constexpr HlaModelClass kCosimClassOrder[] = {
    {kSimManagerClass, kSimManagerAttributes},
    {kSlenderSystem3Class, kSlenderSystem3Attributes},
    {kBodyClass, kBodyAttributes},
    {kExternalForceClass, kExternalForceAttributes},
    {kOneAxisControllableClass, kOneAxisControllableAttributes},
    {kSimpleTimeSeriesClass, kSimpleTimeSeriesAttributes},
};

inline constexpr HlaModelClass kCosimAttributeOrder[] = {
    {kSimManagerClass, kSimManagerAttributes},
    {kSlenderSystem3Class, kSlenderSystem3Attributes},
    {kExternalForceClass, kExternalForceAttributes},
    {kBodyClass, kBodyAttributes},
    {kOneAxisControllableClass, kOneAxisControllableAttributes},
    {kSimpleTimeSeriesClass, kSimpleTimeSeriesAttributes},
};

// Published with all their attributes, in this order.
inline constexpr HlaModelClass kCosimPublishOrder[] = {
    {kSlenderSystem3Class, kSlenderSystem3Attributes},
    {kExternalForceClass, kExternalForceAttributes},
    {kOneAxisControllableClass, kOneAxisControllableAttributes},
    {kBodyClass, kBodyAttributes},
    {kSimpleTimeSeriesClass, kSimpleTimeSeriesAttributes},
};

// Subscribed, each with the leading attributes of its list given here.
inline constexpr HlaModelClass kCosimSubscribeOrder[] = {
    {kSimManagerClass, std::span<const HlaModelAttribute>(kSimManagerAttributes).first(1)},
    {kBodyClass, kBodyAttributes},
    {kOneAxisControllableClass, std::span<const HlaModelAttribute>(kOneAxisControllableAttributes).first(1)},
};

// Objects with fixed names.
inline constexpr std::string_view kSimManagerObject = "simManager";
inline constexpr std::string_view kStepInfoObject = "StepInfo";
inline constexpr std::string_view kLargeIncidentWaveObject = "IncidentWave_LargePatch";
inline constexpr std::string_view kSmallIncidentWaveObject = "IncidentWave_SmallPatch";
inline constexpr std::string_view kLongCrestedWaveObject = "LongCrestedWave";
// Follows the coupled model's 120-character federate name, blanks included.
inline constexpr std::string_view kPipeRouteObjectSuffix = "_soil";
// Buffers of object names taken from input or model texts (the pipe route's 125).
inline constexpr int kHlaObjectNameLength = 120;

// The visualisation federations.
inline constexpr std::string_view kVisualisationFederation = "vis-tendra";
inline constexpr std::string_view kCoupledVisualisationFederation = "vis-coupled";

// The synchronisation points in the order they are achieved, 32 characters each.
inline constexpr std::string_view kRegistrationCompleted = "Object_Registration_Completed   ";
inline constexpr std::string_view kInitializationCompleted = "Object_Initialization_Completed ";
inline constexpr std::string_view kDiscoveryCompleted = "Object_Discovery_Completed      ";
inline constexpr std::array<std::string_view, 3> kHlaSyncLabels = {
    kRegistrationCompleted, kInitializationCompleted, kDiscoveryCompleted};
static_assert(kRegistrationCompleted.size() == 32 && kInitializationCompleted.size() == 32 &&
              kDiscoveryCompleted.size() == 32);

}  // namespace tendra
