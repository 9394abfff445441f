/*
 * Expands two sparse lists of number and text pairs into dense tables, and copies the second one
 * out as strings of one width. Each accessor builds its table on the first call, blanks first and
 * then the listed entries, and later calls return a span over the same vector. Numbers count from
 * 1 and elements from 0, so a pair lands one element below its number. ARNAMS takes its names
 * through DB_ARRAY_NAMES, so it needs no earlier set-up call. The tables are not changed after
 * they are built, and their views point at string literals.
 */
#include "input_module/kavrin_tables.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tendra {

namespace {

// Used entries of the data-group table; every other number is blank.
constexpr std::pair<int, std::string_view> kGroups[] = {
    {1, "KAVRIDENTEXT"},   {2, "UNITNAMESPEC"},   {3, "KAVRPRINSWIT"},   {11, "NEW SINGRISE"},
    {12, "SINGRISESA  "},  {13, "SINGRISESB  "},  {14, "SINGRISESC  "},  {15, "SINGRISESD  "},
    {16, "ARBISYSTAR  "},  {17, "NEW LINEDATA"},  {18, "LOCALINEAXIS"},  {19, "ELASCONTSURF"},
    {20, "FLOAFORCMODE"},  {21, "STREJOINDATA"},  {22, "MAINRISELINE"},  {23, "PIPEIN  PIPE"},
    {24, "WINCSPEC    "},  {31, "ENVIIDEN    "},  {32, "WATEAND WAVE"},  {33, "ENVICONS    "},
    {34, "NEW IRRESEAS"},  {35, "WAVESPECWIND"},  {36, "WAVESPECSWEL"},  {37, "DIREPARA    "},
    {38, "REGUWAVEDATA"},  {39, "NEW CURRSTAT"},  {40, "NEW CURRLINE"},  {45, "TRANFUNCFILE"},
    {46, "SUPPVESSIDEN"},  {47, "HFTRREFEPOSI"},  {48, "HFTRCONTDATA"},  {49, "WAVEDIRE    "},
    {50, "WAVEFREQ    "},  {51, "HFTRFUNCSURG"},  {52, "HFTRFUNCSWAY"},  {53, "HFTRFUNCHEAV"},
    {54, "HFTRFUNCROLL"},  {55, "HFTRFUNCPITC"},  {56, "HFTRFUNCYAW "},  {61, "FATICAPADATA"},
    {62, "FATICAPACONT"},  {63, "FATICAPACURV"},  {101, "NEW COMPCRS1"}, {102, "NEW COMPCRS2"},
    {103, "NEW COMPBODY"}, {104, "NEW COMPCONB"}, {105, "NEW COMPFLEX"}, {106, "NEW COMPFLUI"},
    {107, "NEW COMPEXT1"}, {108, "NEW COMPCRS3"}, {109, "NEW COMPCRS4"}, {110, "NEW COMPCRS5"},
    {111, "NEW COMPCRS6"}, {112, "NEW COMPCONT"}, {113, "NEW COMPTENS"}, {114, "NEW COMPCRS0"},
    {115, "NEW COMPSOIL"}, {116, "NEW COMPDRAG"}, {117, "NEW COMPTUBU"}, {151, "END         "},
};

// The reserved array names by array number. Arrays 1 to 10 are the array
// database's own ("VEKDMS"); the names belong to arrays that the static and
// dynamic modules create, so that every module uses one number per name.
constexpr std::pair<int, std::string_view> kNames[] = {
    {15, "KEYPAR"},  {16, "MPAR"},    {17, "MNPC"},    {18, "MPMNPC"},  {19, "MSC"},
    {20, "MADOF"},   {21, "MCEQ"},    {22, "COEFF"},   {23, "MPMCEQ"},  {24, "MEQN"},
    {25, "MSOL"},    {26, "IASEDA"},  {27, "RASEDA"},  {28, "STFDAT"},  {29, "IPSTFD"},
    {30, "RAELDA"},  {31, "IASNC"},   {32, "COOIN"},   {33, "INOCOM"},  {34, "RNOCOM"},
    {35, "ICONB"},   {36, "ICONF2"},  {37, "STDACO"},  {38, "DISINC"},  {39, "DISTOT"},
    {40, "COODEF"},  {41, "ELRES"},   {42, "AXFCAT"},  {43, "SYSTIF"},  {44, "SYLOAD"},
    {45, "SYLINC"},  {46, "SYREAC"},  {48, "IRIGEO"},  {49, "MRLINE"},  {50, "IBRADA"},
    {51, "LINFEM"},  {52, "IDRIS"},   {53, "CURLEV"},  {54, "CURDIR"},  {55, "CURVEL"},
    {56, "BOUNCO"},  {57, "NODSUP"},  {58, "ICMPSG"},  {59, "ICMPNO"},  {60, "RKEY"},
    {61, "CURNOD"},  {62, "CURFOR"},  {63, "RINT"},    {64, "RVOL"},    {65, "COOREF"},
    {66, "CATANG"},  {67, "IARSN"},   {68, "LINARS"},  {69, "MARIGO"},  {70, "IBCOEL"},
    {71, "TSKEW"},   {72, "IASKEW"},  {73, "AXFINI"},  {74, "RCUINF"},  {75, "FLXROT"},
    {76, "VESDAT"},  {77, "CUVMOD"},  {78, "CUDMOD"},  {79, "ISTHOR"},  {80, "DREF"},
    {81, "DISLAS"},  {82, "ISCODE"},  {83, "IPPOFL"},  {84, "IPOFLO"},  {85, "RPOFLO"},
    {86, "TRACON"},  {87, "ICUCOD"},  {88, "BRCURV"},  {89, "EQCURV"},  {90, "TRAN01"},
    {91, "TRAN02"},  {92, "TRAN03"},  {93, "TRAN04"},  {94, "TRAN05"},  {95, "TRAN06"},
    {96, "TRAN07"},  {97, "TRAN08"},  {98, "TRAN09"},  {99, "TRAN10"},  {100, "IHEADS"},
    {105, "SYMASS"}, {106, "LWA"},    {107, "EVL"},    {108, "EVERR"},  {109, "V"},
    {110, "R"},      {111, "RWAE"},   {112, "EMT"},    {113, "ECT"},    {114, "EKT"},
    {115, "IPINP"},  {116, "IPIRR"},  {117, "IQAVPR"}, {118, "QAVPAR"}, {119, "DWASP"},
    {120, "WWASP"},  {121, "FAC"},    {122, "SW"},     {123, "Z"},      {124, "TRAWI"},
    {125, "FOUCOM"}, {126, "DCOORD"}, {127, "WA"},     {128, "NODPKT"}, {129, "IGRID"},
    {130, "CONST"},  {131, "CONSTC"}, {132, "IPDYN"},  {133, "IPAREG"}, {134, "RPAREG"},
    {135, "REGTRA"}, {136, "DISENV"}, {137, "FORENV"}, {138, "COORD"},  {139, "SURFEL"},
    {140, "RVACCD"}, {141, "TRAMAT"}, {142, "VVELST"}, {143, "VVELEN"}, {144, "VACCST"},
    {145, "VACCEN"}, {146, "VELOC"},  {147, "DYNDIS"}, {148, "PVPDIS"}, {149, "VIPDIS"},
    {150, "CVPDIS"}, {151, "PVPVEL"}, {152, "CVPVEL"}, {153, "PVPACC"}, {154, "CVPACC"},
    {155, "RELVEL"}, {156, "SCRTCH"}, {157, "DELRES"}, {158, "DCOEFF"}, {159, "DYNLOA"},
    {160, "NODDIS"}, {161, "DISP"},   {162, "PDLSTF"}, {163, "VDISST"}, {164, "NELFOR"},
    {165, "FORCE"},  {166, "NELCUR"}, {167, "CURVE"},  {168, "TSARR"},  {169, "RDYVOL"},
    {170, "ACVEL1"}, {171, "ACVEL2"}, {172, "PMTSX1"}, {173, "PMTSX2"}, {174, "PMTSX3"},
    {175, "PMTSX4"}, {176, "PMTSX5"}, {177, "PMTSX6"}, {178, "ACVEL3"}, {179, "DERIV"},
    {180, "WAVVEL"}, {181, "WAVACC"}, {182, "AXFITE"}, {183, "RANLEN"}, {184, "NODARR"},
    {185, "ICONV"},  {186, "RCONV"},  {187, "DANLEN"}, {188, "ISLUG"},  {189, "DPSLUG"},
    {190, "STASLG"}, {191, "ACCEL"},  {192, "SMOM"},   {193, "DNTRES"}, {194, "DUBRES"},
    {195, "ECTRAY"}, {196, "STROKE"}, {197, "ICHFDF"}, {198, "SUPERB"}, {199, "RDUM"},
    {200, "DYNCUR"}, {201, "IDYNFO"}, {202, "RDYNFO"}, {203, "RTONOD"}, {204, "HVPDIS"},
    {205, "SPROTS"}, {206, "ICWKTR"}, {207, "RCWKTR"}, {208, "DWKTR"},  {209, "WWKTR"},
    {210, "ZWKTR"},  {211, "WKTRAN"}, {212, "RWLOC"},  {213, "IWL"},    {214, "EKTROL"},
    {215, "ECTROL"}, {216, "RDQAVO"}, {225, "VEDCOS"}, {226, "UBODY"},  {234, "MRELNO"},
    {235, "SLGRES"}, {236, "ICNSLG"}, {300, "MCNTCE"}, {301, "LCNTCE"}, {302, "LELCTE"},
    {303, "IPCNTY"}, {304, "ICNTCT"}, {305, "RCNTCT"}, {306, "CNTRES"}, {307, "LOGCNT"},
    {308, "TENSIO"}, {309, "ICMPTN"}, {310, "TNHIST"}, {313, "AELRES"}, {314, "ICMPCO"},
    {315, "TUBRES"}, {316, "NROLCP"}, {317, "ISPRIN"}, {318, "RSPRIN"}, {319, "IADDLI"},
    {320, "RADDLI"}, {321, "AXSCOR"}, {322, "MSTRU"},  {323, "TSCRA"},  {324, "MSCRA"},
    {325, "TCOORD"}, {326, "UCOORD"}, {327, "TELRES"}, {328, "UELRES"}, {329, "IQAVBO"},
    {330, "TINBOD"}, {331, "IWQAVO"}, {332, "IPSDMS"}, {333, "RQAVO"},  {334, "SCSPAR"},
    {342, "ISNT"},   {343, "MNPEX"},  {344, "BOTPAR"}, {345, "MSOPT"},  {346, "SOIPAR"},
    {347, "IPSCP"},  {348, "SOISTA"}, {349, "RLCOMP"}, {350, "TBODY"},  {351, "IPMUVE"},
    {352, "IMUVSN"}, {354, "IROSKW"}, {355, "TROSKW"}, {356, "DPROTY"}, {357, "VESCOS"},
    {358, "ISKREF"}, {359, "TSKREF"}, {360, "RESIDU"}, {361, "DISREF"}, {400, "IPSWDE"},
    {401, "IPSWPR"}, {402, "ISPARR"}, {403, "IBLCKP"}, {404, "ISPEXP"}, {405, "MSPTYP"},
    {406, "IRPARR"}, {407, "MAEL"},   {408, "MLAYID"}, {409, "MLPAR"},  {410, "ICRS"},
    {412, "INEL"},   {419, "KEYTMP"}, {420, "IDTMP"},  {421, "MFPTMP"}, {501, "RSPARR"},
    {502, "DIR"},    {503, "DIRPRO"}, {504, "SCADIA"}, {505, "BLCKMP"}, {506, "RSPEDA"},
    {507, "ALFBET"}, {508, "DIRW"},   {509, "RPARR"},  {511, "PARR"},   {512, "COORIP"},
    {513, "WHFTR"},  {514, "OMEGA"},  {515, "WANUM"},  {516, "WAVSP"},  {517, "DHFTR"},
    {518, "DIREC"},  {519, "PSI"},    {520, "WEIGHT"}, {521, "RLAMBD"}, {522, "COEFFM"},
    {523, "COEFFD"}, {524, "RPXYZ"},  {525, "P"},      {526, "SSMFF"},  {527, "SSMFP"},
    {528, "RMASSM"}, {529, "DDAMP"},  {530, "DSMFF"},  {531, "DSMFP"},  {532, "FEL"},
    {533, "RF"},     {534, "RESVEC"}, {535, "VARUU"},  {536, "VARRR"},  {537, "VARUR"},
    {538, "SV"},     {539, "SVERR"},  {540, "RS"},     {541, "CSRU"},   {542, "TRANS"},
    {543, "UVEL"},   {544, "CRAT"},   {545, "ELALL"},  {546, "ELDAMH"}, {547, "VALOCA"},
    {548, "CSPHAS"}, {585, "TENSTA"}, {586, "CURSTA"},
};

// As wide as a group key, so an unused number still yields a full-width blank entry instead of an
// empty view.
constexpr std::string_view kBlank12 = "            ";
// Six characters, the longest name in the list. Reserved names are stored unpadded, so "V" has
// length 1 while an unnamed slot has length 6; ARNAMS evens this out.
constexpr std::string_view kBlank6 = "      ";

}  // namespace

// The lambda runs once, when the function is first entered, and the static vector then lives until
// the program ends, which keeps the returned span valid for callers that hold on to it. The size
// is kDataGroupCount whatever the number of pairs, so a group number can be used directly as a
// subscript after subtracting 1.
std::span<const std::string_view> DATA_GROUP_IDENTS() {
  static const std::vector<std::string_view> table = [] {
    // Blanks go in first because the list has gaps: numbers 4 to 10, for example, have no pair and
    // keep this value.
    std::vector<std::string_view> t(kDataGroupCount, kBlank12);
    // The subscript is not checked, so a number in the list must lie in 1 to kDataGroupCount.
    // {151, "END         "} goes to element 150, the last one. If a number were listed twice, the
    // later pair would win.
    for (const auto& [n, key] : kGroups) t[static_cast<std::size_t>(n - 1)] = key;
    return t;
  }();
  return table;
}

// Built in three layers that must stay in this order: blanks everywhere, the common name for the
// first ten arrays, then the reserved names. Filling with blanks later would wipe out the names
// already placed.
std::span<const std::string_view> DB_ARRAY_NAMES() {
  static const std::vector<std::string_view> table = [] {
    std::vector<std::string_view> t(kDictionarySlots, kBlank6);
    // Covers elements 0 to 9, which are arrays 1 to 10. The lowest number in the list is 15, so
    // the next loop overwrites none of them; arrays 11 to 14 stay blank.
    std::fill(t.begin(), t.begin() + 10, std::string_view("VEKDMS"));
    // A new pair needs a number from 1 to kDictionarySlots, since the subscript is unchecked.
    // {586, "CURSTA"} goes to element 585; numbers missing from the list, such as 47 or 101 to
    // 104, and all numbers above 586 stay blank.
    for (const auto& [n, name] : kNames) t[static_cast<std::size_t>(n - 1)] = name;
    return t;
  }();
  return table;
}

// Works on copies, so the caller may change the filled strings without touching the shared table.
// A slot that is filled loses its earlier content and length entirely.
void ARNAMS(std::span<std::string> dict, int NCHAR, int NSLOT) {
  const auto names = DB_ARRAY_NAMES();
  // The smallest of the three limits holds, so neither the caller's span nor the table is overrun.
  // With NSLOT 10500 and a span of 200 strings, 200 are filled. Slots past the limit keep what
  // they had, and a zero or negative NSLOT changes nothing.
  const int n = std::min({NSLOT, static_cast<int>(dict.size()), static_cast<int>(names.size())});
  // A negative width is taken as 0 before the cast, because as an unsigned size it would become a
  // huge length. Width 0 gives empty strings.
  const auto width = static_cast<std::size_t>(std::max(NCHAR, 0));
  for (int s = 0; s < n; ++s) {
    std::string slot(names[static_cast<std::size_t>(s)]);
    // Pads or cuts as needed. At width 6 "V" gets five blanks and "KEYPAR" is unchanged; at width
    // 4 "KEYPAR" becomes "KEYP".
    slot.resize(width, ' ');
    dict[static_cast<std::size_t>(s)] = std::move(slot);
  }
}

}  // namespace tendra
