// VIV_GROUP_TABLE: the VIV module's input record, one entry per data group
// of the PELTOS input. INIGRT builds it, RINPUT fills it, and the analysis
// reads every input value from it for the rest of the run. Each entry holds
// the group keyword (three 4-character words), its status ("MANDATORY" or
// "OPTIONAL "), the group's values and arrays, and the given flag. Arrays
// are owned by their entry; a second reading of a group replaces them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tendra {

// Number of data groups, END included, and the group numbers (positions in
// the identifier list).
inline constexpr int kVivGroups = 15;
enum VivGroup {
  kVivControl = 1,
  kVivWorkArray = 2,
  kVivEigenParameters = 3,
  kVivEigenPrint = 4,
  kVivSections = 5,
  kVivResponse = 6,
  kVivFatigue = 7,
  kVivResultPrint = 8,
  kVivExcitationZone = 9,
  kVivAddedMass = 10,
  kVivDamping = 11,
  kVivStrouhal = 12,
  kVivLift = 13,
  kVivRkvxPrint = 14,
  kVivEnd = 15,
};

// What every entry has besides its data.
struct VivGroupEntry {
  std::string keyword;  // 12 characters
  std::string status;   // 9 characters
  bool given = false;
};

// PELTOS CONTROL INFORMATION.
struct VivControlInformation : VivGroupEntry {
  std::array<std::string, 3> text;  // 60 characters each
  std::string IDRIS, IDSTA, IDENV;  // 6 characters each
  float water_temperature = 0.0F;
  int response_type = 0;  // 1 cross flow, 2 in-line
};

// WORK ARRAY DIMENSION.
struct VivWorkArrayDimension : VivGroupEntry {
  int NWIWA = 0;
};

// EIGENVALUE ANALYSIS PARAMETERS.
struct VivEigenParameters : VivGroupEntry {
  int eigenvalues = 0;   // to be calculated
  int eigenvectors = 0;  // to be calculated
  float EPS1 = 0.0F, EPS2 = 0.0F, EPS3 = 0.0F;
  int KSR = 0;
  int MAXIT = 0;
  int KEX = 0;
  float SHIFT = 0.0F;
  int MAXNIV = 0;
};

// EIGENVALUE PRINT OPTIONS.
struct VivEigenPrint : VivGroupEntry {
  int eigenvalues = 0;   // to be printed
  int eigenvectors = 0;  // to be printed, 0 all response frequencies
  int third_word = 0;
};

// The section-property group: NSEGP rows of six columns, column by
// column: segment number, excitation-zone, added-mass, lift-coefficient,
// damping and Strouhal property numbers.
struct VivSectionProperties : VivGroupEntry {
  int NSEGP = 0;
  std::vector<std::int32_t> table;
  // Column c (1..6) of row i (1..NSEGP).
  int at(int i, int c) const { return table[static_cast<std::size_t>((c - 1) * NSEGP + (i - 1))]; }
};

// RESPONSE ANALYSIS PARAMETERS.
struct VivResponseParameters : VivGroupEntry {
  float RELDAM = 0.0F;
  float CONLIM = 0.0F;
  int MAX_NITER = 0;
  int IPRINT = 0;
  int ILIM = 0;
  int NUDDF = 0;
  int IOPFRC = 0;
  std::vector<std::int32_t> IDFRQ;
  int IFRIT = 0;
};

// VIVRESPONSE FATIGUE DAMAGE. sections: NSECT rows of ILIN, ISEG, IEL,
// IEND; scf: NSECT rows of SCFA, SCFY, SCFZ; both column by column.
struct VivFatigueDamage : VivGroupEntry {
  int NSECT = 0;
  std::vector<std::int32_t> sections;
  std::vector<float> scf;
  int NPCS = 0;
  int IOPPR = 0;
  float TSLEN = 0.0F;
  float DT = 0.0F;
  int IRSNO = 0;
  int TSIOPR = 0;
  std::string CHTSPRN;  // 256 characters
  float DSCFA = 0.0F, DSCFY = 0.0F, DSCFZ = 0.0F;
  float ASI = 0.0F, WSTI = 0.0F, THI = 0.0F;
  int NOSL = 0;
  int LIMIND = 0;
  float FATLIM = 0.0F;
  float RFACT = 0.0F;
  float TREF = 0.0F;
  float KEXP = 0.0F;
  std::vector<float> slopes;     // RMI per part of the S-N curve
  std::vector<float> constants;  // RCI, RNCI per part
};

// PELTOS RESULT PRINT: switches 0 off, 1 on.
struct VivResultPrint : VivGroupEntry {
  int IPRELF = 0, IPRSTR = 0, IPRDRG = 0, IPRRSP = 0, IPRCNG = 0;
};

// PELTOS RKVX PRINT.
struct VivRkvxPrint : VivGroupEntry {
  int IPRCRV = 0;
};

// PROPERTY EXCITATION ZONE.
struct VivExcitationZones : VivGroupEntry {
  int count = 0;
  std::vector<std::string> texts;  // 8 characters each
  std::vector<std::int32_t> ids;
  std::vector<float> fhat_min, fhat_max;
};

// A curve of points over non-dimensional frequency or Reynolds number.
struct VivCurve {
  std::vector<float> x, y;
};

// PROPERTY ADDED MASS: per curve f_hat (x) and coefficient (y).
struct VivAddedMassCurves : VivGroupEntry {
  int count = 0;
  std::vector<std::string> texts;
  std::vector<std::int32_t> ids;
  std::vector<std::int32_t> points;
  std::vector<VivCurve> curves;
};

// PROPERTY DAMPING FACTORS: Venugopal properties ("VEN") first, then
// damping from lift curves ("LFT").
struct VivDampingFactors : VivGroupEntry {
  int count = 0;
  std::vector<std::string> texts;
  std::vector<std::string> kinds;
  std::vector<std::int32_t> ids;
  std::vector<float> still_water, low_velocity, high_velocity;
};

// The Strouhal-curve group: points below 0 the default curve, 0 a
// constant Strouhal number, above 0 a curve of Reynolds (x) and Strouhal
// (y) numbers.
struct VivStrouhalCurves : VivGroupEntry {
  int count = 0;
  std::vector<std::string> texts;
  std::vector<std::int32_t> ids;
  std::vector<std::int32_t> points;
  std::vector<float> constant;
  std::vector<VivCurve> curves;
};

// A default-format lift curve: per point f_hat, A/D when Cl = 0, A/D when
// Cl = Clmax, Clmax and Cl for A/D = 0.
struct VivDefaultLiftCurve {
  std::vector<float> fhat, ad_zero, ad_max, cl_max, cl_at_zero;
};

// One f_hat of a table-format lift curve.
struct VivLiftTable {
  float ad_zero = 0.0F;  // A/D when Cl = 0 (GETACL0)
  std::vector<float> AD, CL;
};

// A table-format lift curve: FHTYP2 values, the point count of each and
// their tables.
struct VivTableLiftCurve {
  std::vector<float> FHTYP2;
  std::vector<std::int32_t> points;
  std::vector<VivLiftTable> tables;
};

// PROPERTY LIFT COEFFICIENT: texts and ids of the default-format curves
// first, then of the table-format curves.
struct VivLiftCoefficients : VivGroupEntry {
  int default_count = 0;
  int table_count = 0;
  std::vector<std::string> texts;
  std::vector<std::int32_t> ids;
  std::vector<std::int32_t> default_points;
  std::vector<std::int32_t> table_fhats;
  std::vector<VivDefaultLiftCurve> default_curves;
  std::vector<VivTableLiftCurve> table_curves;
};

// The input record. The entries lie in the order 1 to 8, 14, 9 to 13, 15.
struct VIV_GROUP_TABLE {
  VivControlInformation control;
  VivWorkArrayDimension work_array;
  VivEigenParameters eigen;
  VivEigenPrint eigen_print;
  VivSectionProperties sections;
  VivResponseParameters response;
  VivFatigueDamage fatigue;
  VivResultPrint result_print;
  VivRkvxPrint rkvx_print;
  VivExcitationZones excitation_zones;
  VivAddedMassCurves added_mass;
  VivDampingFactors damping;
  VivStrouhalCurves strouhal;
  VivLiftCoefficients lift;
  VivGroupEntry end;
};

// The entry of group `number` (1..15).
VivGroupEntry& viv_group(VIV_GROUP_TABLE& table, int number);
const VivGroupEntry& viv_group(const VIV_GROUP_TABLE& table, int number);

// The identifier list that the lookup searches: 15 entries of 12 characters.
inline constexpr std::string_view kVivIdentifierList =
    "PELTCONTINFOWORKARRADIMEEIGEANALPARAEIGEPRINOPTISECTPROPSPECRESPANALPARAVIVRFATIDAMA"
    "PELTRESUPRINPROPEXCIZONEPROPADDEMASSPROPDAMPFACTPROPSTROSPECPROPLIFTCOEFPELTRKVXPRIN"
    "END         ";

// Heading of the echo of group `number` (1..14).
std::string_view viv_group_name(int number);

}  // namespace tendra
