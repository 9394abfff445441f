/*
 * Reads the whole dynamic input, one card group after another, into numbered arrays of the work
 * array IWA. INPDYN builds a DynamicInputRun, which reads the sizes of the stored system, loops
 * over the identifier cards until END, and then judges the groups together before it stores
 * defaults, trims the arrays, reads earlier modules' files and sets up the couplings. Group A1
 * must come first, because it creates or restores the arrays that the other readers fill. A group
 * just read can change the status of others, so the groups' order matters. File names, storage
 * flags and the restart position outlive the call in a static record.
 */
#include "dynamic_module/input/dynamic_input.h"

#include <algorithm>
#include <array>
#include <new>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/shared_group_readers.h"
#include "base/units.h"
#include "coupling/hla_library.h"
#include "coupling/hla_setup.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "dynamic_module/input/control_groups.h"
#include "dynamic_module/input/dynamic_group_readers.h"
#include "dynamic_module/input/earlier_module_data.h"
#include "dynamic_module/input/flow_data_import.h"
#include "dynamic_module/input/irregular_sea_groups.h"
#include "fem/stored_system_check.h"

namespace tendra {

namespace {

using dynamic_input::put;

// The group number g is the position in this table, counted from 1; kDynSections and the number
// lists in dynamic_group_classes() follow the same order, so an entry put in the middle shifts
// them all. Each entry needs its full 12 characters, blanks included, since dyn_words_of() cuts it
// into three words of four.
constexpr std::string_view kDynKeywords[kDynamicGroups] = {
    "MURVCONTINFO", "MURVPRINSWIT", "FREEVIBROPTI", "EIGEPRINOPTI", "REGUWAVEANAL", "REGUWAVELOAD",
    "REGUVESSMOTI", "REGWPRINOPTI", "IRRERESPANAL", "IRREWAVEPROC", "IRREMOTIANAL", "IRRETIMEPARA",
    "LFMOSPECSURG", "LFMOSPECSWAY", "LFMOSPECYAW ", "IRREFOURPRIN", "TIMEDOMAPROC", "NONLINTEPROC",
    "DISPRESPSTOR", "FORCRESPSTOR", "CURVRESPSTOR", "SLUGFORCSPEC", "MULTVESSSPEC", "VESSREFEPOSI",
    "DYNANODAFORC", "DYNAELEMELON", "STATLOADCOND", "ENVECURVSPEC", "FREQDOMAPARA", "STRORESPSTOR",
    "DYNACURRVARI", "STORVISURESP", "DYNATENSVARI", "WAVETIMESERI", "WFMOTIMESERI", "LFMOTIMESERI",
    "TIMEDOMALOAD", "HLA COMMSPEC", "IMPOFLOWDATA", "WATEKINECOND", "END         "};

// Section letter of groups 1 to 40; END belongs to every section.
constexpr std::string_view kDynSections = "AABBCCCCDDDDDDDDEEEEEEAAEEAEFEEEEDDDEDEE";

// Each status is ten characters long with its trailing blanks. Statuses are compared as whole
// strings, so one written without the blanks would match none of these.
const std::string kDynMandatory = "MANDATORY ";
const std::string kDynDefault = "DEFAULT   ";
const std::string kDynOptional = "OPTIONAL  ";
const std::string kDynIllegal = "ILLEGAL   ";

// Arrays 101 and 102 hold the integer and real words of the groups; 103 and 104 hold, for each
// group, the position counted from 1 where its integers and its reals start. A position below 1 is
// taken as a group without data.
constexpr int kDynIinp = 101;
constexpr int kDynRinp = 102;
constexpr int kDynIgrp = 103;
constexpr int kDynRgrp = 104;
constexpr int kDynKeypar = 15;
// The other key records of the system: MPAR and RKEY.
constexpr int kDynMpar = 16, kDynRkey = 60;
constexpr int kDynTextArray = 197;

// The storage-flag table and the restart parameters' place, kept after the
// input for the drivers and the visualisation export.
struct DynamicInputRecord {
  // Holds three flags for each of the `lines` lines, so the two must change together; start() sets
  // every flag to 1.
  std::vector<std::int32_t> flags;
  int lines = 0;
  // A position in IINP counted from 1. It is 0 from start() on and gets another value only when
  // group A3 of a restart has been read.
  int restart_position = 0;
  // Names with their trailing blanks cut, in the order of the files argument;
  // dynamic_run_file_name() counts them from 1.
  std::vector<std::string> file_names;
};
// One static record serves the whole program, so a further INPDYN call replaces the flags, names
// and position left by the one before.
DynamicInputRecord& dynamic_input_record() {
  static DynamicInputRecord r;
  return r;
}

// g runs from 1 to kDynamicGroups. "HLA COMMSPEC" gives "HLA ", "COMM" and "SPEC"; END gives "END
// " and two blank words.
IdWords dyn_words_of(int g) {
  const std::string_view k = kDynKeywords[g - 1];
  return {std::string(k.substr(0, 4)), std::string(k.substr(4, 4)), std::string(k.substr(8, 4))};
}

// Pads each word to four characters and adds two blanks, so the text is 18 characters long, such
// as "MURV  CONT  INFO  ", and the words printed after it need no leading blank.
std::string dyn_words_text(const IdWords& w) {
  std::string s;
  for (const std::string& x : w) s += fixed_width(x, 4) + "  ";
  return s;
}

// Passes over the cards of the current group, silently, up to the next card
// that names a keyword of the table (or the end of the input): data cards
// that begin with a letter are no identifiers.
void skip_to_identifier() {
  for (;;) {
    // The card is advanced before the first test, so the identifier card of the group being passed
    // over is left behind. Called when the next group's identifier is already current, the loop
    // would pass over that group too.
    NXTCRD();
    if (FRDEOF()) return;
    if (!CRDALF()) continue;
    if (IFIND3(DYN_DATA_GROUPS(), card_identifier_words(), kDynamicGroups) > 0) return;
  }
}

// The columns of the current card.
std::string current_card() {
  std::string card(kCardColumns, ' ');
  for (int col = 1; col <= kCardColumns; ++col)
    card[static_cast<std::size_t>(col - 1)] = card_char(col);
  return card;
}

// The state of one INPDYN call: the table with its flags, the running
// positions and the control words taken from groups once read.
class DynamicInputRun {
 public:
  DynamicInputRun(std::span<std::int32_t> IWA, int NLA, std::span<const std::string> files,
                  int name_length, int run_time, int run_date, std::span<std::int32_t> KEYIRR,
                  std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
                  std::span<std::int32_t> KEYDYN, IdentificationList IDLIST,
                  std::span<std::int32_t> MPFDYN, int NSTART)
      : iwa_(IWA),
        nla_(NLA),
        files_(files),
        name_length_(name_length),
        run_time_(run_time),
        run_date_(run_date),
        keyirr_(KEYIRR),
        idlirr_(IDLIRR),
        mpfirr_(MPFIRR),
        keydyn_(KEYDYN),
        idlist_(IDLIST),
        mpfdyn_(MPFDYN),
        nstart_(NSTART),
        unit_(INSPAR(2)),
        classes_(dynamic_group_classes()) {}

  void run(int& IERR);

 private:
  // Steps of the call, in order.
  bool start();
  bool read_groups();
  bool read_one_group(int g, const IdWords& words);
  void dispatch(int g, int& r);
  bool read_control_group();
  void reread_basis_group(int g, int& r);
  void apply_status_rules(int g, int r);
  bool check_after_end();
  bool report_groups(int& errors);
  bool check_flow_groups();
  bool trim_input_stores();
  bool trim_and_read_earlier_files();
  bool check_irregular_identifier();
  void envelope_start_time();
  bool couplings();

  // Records the status that run() hands back as IERR and returns false, so that a step can end
  // with `return fail(...)`. Where more lines are to be printed, fail() is called first so that
  // the error heading precedes them.
  bool fail(int status, int label) {
    status_ = status;
    ERRRTN("INPDYN", label, unit_, status_);
    return false;
  }

  // The views are looked up at each use and not kept as members, since the arrays behind them are
  // defined, restored and shrunk in the course of one call.
  std::span<std::int32_t> iinp() const { return ArrayViews(iwa_).ints(kDynIinp); }
  std::span<float> rinp() const { return ArrayViews(iwa_).reals(kDynRinp); }
  std::span<std::int32_t> igrp() const { return ArrayViews(iwa_).ints(kDynIgrp); }
  std::span<std::int32_t> rgrp() const { return ArrayViews(iwa_).ints(kDynRgrp); }
  std::span<std::int32_t> text() const { return ArrayViews(iwa_).ints(kDynTextArray); }

  // Integer word `offset` (from 0) of group g's data; 0 when the group has
  // no data or the word is outside array 101.
  int word(int g, int offset) const {
    // Positions count from 1 and offsets from 0: a group starting at position 5 has its word of
    // offset 2 at position 7, which is index 6. The 0 returned for missing data lets callers treat
    // a group that was not given like one whose control word is 0.
    const std::span<std::int32_t> starts = igrp();
    if (starts.size() < static_cast<std::size_t>(g)) return 0;
    const int p = starts[static_cast<std::size_t>(g - 1)];
    const std::span<std::int32_t> values = iinp();
    if (p < 1 || p + offset > static_cast<int>(values.size())) return 0;
    return values[static_cast<std::size_t>(p - 1 + offset)];
  }

  std::string& status_of(int g) { return classes_[static_cast<std::size_t>(g - 1)].status; }
  bool given(int g) const { return given_[static_cast<std::size_t>(g - 1)] != 0; }

  std::span<std::int32_t> iwa_;
  int nla_;
  std::span<const std::string> files_;
  int name_length_;
  int run_time_;
  int run_date_;
  std::span<std::int32_t> keyirr_;
  std::span<std::string> idlirr_;
  std::span<std::int32_t> mpfirr_;
  std::span<std::int32_t> keydyn_;
  IdentificationList idlist_;
  std::span<std::int32_t> mpfdyn_;
  int nstart_;
  int unit_;
  int status_ = 0;

  std::vector<DynamicGroupClass> classes_;
  // given_ is set when a group's identifier is accepted, read_status_ when its reading has ended.
  // A refused group therefore counts as given, which keeps a failed group apart from a missing one
  // in the checks after END.
  std::array<std::int32_t, kDynamicGroups> given_{};
  std::array<std::int32_t, kDynamicGroups> read_status_{};
  // The section letters allowed in this run, which SECTES compares with a group's own. Blank until
  // A1 has been read; no other group gets as far as that test before then.
  std::string legal_ = "      ";
  int ipint_ = 1;
  int iprea_ = 1;
  // Counts the identifier cards taken so far, END included, and not the different groups: a group
  // given twice counts twice.
  int sequence_ = 0;
  int nves_ = 0;
  int nsbody_ = 0;
  // A restart's first real position: the basis run's real data end there.
  int basis_real_end_ = 1;

  // Control words taken from groups once read.
  int irunco_ = 0;
  // The control words below stay 0 when their group is missing or failed, so the checks after END
  // must take 0 as "not known" too.
  int ianal_ = 0;
  int irwav_ = 0;
  int irmot_ = 0;
  int irlfm_ = 0;
  int itdmet_ = 0;
  int indint_ = 0;
};

// The steps depend on one another and stop at the first that returns false. Each failing step has
// set status_ through fail(), so IERR is filled in one place.
void DynamicInputRun::run(int& IERR) {
  status_ = 0;
  IERR = 0;
  if (!start() || !read_groups() || !check_after_end()) {
    IERR = status_;
    return;
  }
}

bool DynamicInputRun::start() {
  int ierr = 0;
  // The key record is held only while its counts are read; the DMSREL further down gives it back
  // and must stay after the last INGET1 here.
  DMSFET(iwa_, kDynKeypar, kDynMpar, kDynRkey, 0, 0, 1000, ierr);
  if (ierr != 0) return fail(ierr, 1000);
  // The counts of the system file size what the input reads and allocates.
  if (!stored_system_fits(iwa_, unit_)) return fail(-1, 1000);
  // Negative counts are raised to 0, because they are turned into unsigned sizes later: -1 would
  // become a huge vector length.
  const int lines = std::max(0, INGET1(iwa_, kDynKeypar, 15));
  nves_ = std::max(0, INGET1(iwa_, kDynKeypar, 53));
  nsbody_ = std::max(0, INGET1(iwa_, kDynKeypar, 71));
  DynamicInputRecord& rec = dynamic_input_record();
  rec.restart_position = 0;
  rec.file_names.clear();
  for (const std::string& f : files_) {
    rec.file_names.push_back(trim_trailing(fixed_width(f, static_cast<std::size_t>(name_length_))));
  }
  flow_data_reset();
  try {
    // Done before rec.lines is set, so that the line count never promises more flags than were
    // obtained.
    rec.flags.assign(3 * static_cast<std::size_t>(lines), 1);
  } catch (const std::bad_alloc&) {
    fail(-1, 1000);
    put(unit_, Line().A("Error in dynamic array allocation: ISTAT = ").I(1, 10));
    return false;
  }
  rec.lines = lines;
  DMSREL(iwa_, kDynKeypar, 1000, ierr);
  if (ierr != 0) return fail(ierr, 1000);
  // Makes the first card current, since the reading loop expects an identifier card to be waiting
  // when it looks for the group.
  NXTCRD();
  return true;
}

bool DynamicInputRun::read_groups() {
  const IdTable table = DYN_DATA_GROUPS();
  for (;;) {
    // Each turn starts with the current card, which the reader of the previous group has left on
    // the next identifier. A reader that stops too early or too late therefore upsets the group
    // after its own.
    FRDRST();
    IdWords words;
    int g = 0;
    int ierr = 0;
    READID(table, words, kDynamicGroups, g, unit_, ierr);
    // The status -999 ends the input without an END group. The label tells whether that happened
    // before any group was taken (1000) or between groups (300).
    if (ierr == -999) return fail(-999, sequence_ == 0 ? 1000 : 300);
    if (ierr != 0) {
      // A card that names no group is passed over singly and the loop tries the next, so one bad
      // card does not end the reading.
      SKPCRD(1);
      continue;
    }
    dynamic_input::set_group_context(sequence_, g);
    // The room is checked before the group is counted. The message thus comes once the arrays are
    // used up, rather than from each later reader in turn.
    if (ipint_ >= kDynamicStoreWords || iprea_ >= kDynamicStoreWords) {
      fail(-1, 300);
      dynamic_input::reserved_space_message(ipint_, iprea_, unit_);
      return false;
    }
    ++sequence_;
    dynamic_input::set_group_context(sequence_, g);
    if (!read_one_group(g, words)) return false;
    // A line cut at the card's last column lost its values: the group fails.
    auto& status = read_status_[static_cast<std::size_t>(g - 1)];
    // A status that the reader has already set is kept; the cut line only turns a good status into
    // -1.
    if (frd_refuse_cut_line() && status == 0) status = -1;
    if (g == kDynEnd) return true;
  }
}

bool DynamicInputRun::read_one_group(int g, const IdWords& words) {
  const auto gi = static_cast<std::size_t>(g - 1);
  // In a restart, arrays 103 and 104 still hold the basis run's positions, which
  // reread_basis_group() needs, so they are not overwritten. In a new run a repeated group gets
  // the positions of its last reading.
  if (g != kDynControl && irunco_ != 2) {
    const std::span<std::int32_t> ig = igrp();
    const std::span<std::int32_t> rg = rgrp();
    // When the first group is not A1, arrays 103 and 104 have not been set up yet; the size test
    // lets the code get to the message about the first group below.
    if (ig.size() > gi && rg.size() > gi) {
      ig[gi] = ipint_;
      rg[gi] = iprea_;
    }
  }
  if (sequence_ == 1 && g != kDynControl) {
    fail(-1, 1200);
    put(unit_, Line().X(3).A("FIRST DATA GROUP MUST BE : ").A(dyn_words_text(dyn_words_of(1))));
    return false;
  }
  if (sequence_ > kDynamicGroups) return fail(-1, 300);
  given_[gi] = 1;
  if (g != kDynControl) {
    int r = 0;
    // The section test comes before any reader is called. A group of the wrong section stays
    // marked as given with status 1, SECTES has already moved past its cards, and the loop goes on
    // with the next group.
    SECTES(ianal_, classes_[gi].sections, legal_, words, r, unit_);
    read_status_[gi] = r;
    if (r != 0) return true;
  }
  if (g == kDynEnd) return true;
  if (g == kDynControl) return read_control_group();
  int r = 0;
  const std::string identifier_card = current_card();
  // These three groups replace data the basis run already holds, so they go back to their old
  // place. Other groups of a restart store their words behind the restart parameters through
  // dispatch().
  if (irunco_ == 2 && (g == kDynTimeDomain || g == kDynNonlinear || g == kDynSlugForce)) {
    reread_basis_group(g, r);
  } else {
    dispatch(g, r);
  }
  // A reader that refused its group without reading leaves the identifier
  // card current: its cards are passed over here, so that the loop goes on
  // with the next group rather than the same one again.
  if (r != 0 && current_card() == identifier_card) skip_to_identifier();
  // Corrections of the eigenvalue groups are accepted input: a warning.
  if ((g == kDynFreeVibration || g == kDynEigenPrint) && r > 0) {
    // ERRRTN gets a copy, and r is set to 0 for the status table. That matters for B2: dispatch()
    // hands it B1's values only when B1's status is 0, which a B1 with corrected values then has.
    int warning = r;
    ERRRTN("INPDYN", 300, unit_, warning);
    r = 0;
  }
  read_status_[gi] = r;
  // The rules run directly after the reading, so the new statuses hold for what is decided after
  // END, whichever of the groups comes first.
  apply_status_rules(g, r);
  return true;
}

void DynamicInputRun::dispatch(int g, int& r) {
  r = 0;
  const std::span<std::int32_t> ii = iinp();
  const std::span<float> rr = rinp();
  switch (g) {
    case kDynPrintSwitches:
      READA2(PrintSwitchModule::kDynamic, unit_, r);
      break;
    case kDynFreeVibration:
      READB1(ii, rr, ipint_, iprea_, unit_, r);
      break;
    case kDynEigenPrint: {
      // B2 checks its options against B1's first two integers. With B1 missing, failed or given
      // after B2, both are passed as 0.
      const bool b1 = given(kDynFreeVibration) && read_status_[kDynFreeVibration - 1] == 0;
      READB2(ii, ipint_, b1 ? word(kDynFreeVibration, 0) : 0, b1 ? word(kDynFreeVibration, 1) : 0,
             unit_, r);
      break;
    }
    case kDynRegularAnalysis:
      READC1(ii, ipint_, unit_, r);
      break;
    case kDynRegularLoad:
      READC2(ii, ipint_, 1, unit_, r);
      break;
    case kDynRegularMotion:
      // The third word of C1 is IRWCN. It is 0 here when C1 has not been read yet, so C1 has to
      // precede C3 for its value to count.
      READC3(rr, iprea_, word(kDynRegularAnalysis, 2), nves_, unit_, r);
      break;
    case kDynRegularPrint:
      READC4(ii, ipint_, unit_, r);
      break;
    case kDynTimeDomain:
      READE1(ii, rr, ipint_, iprea_, 1, unit_, r);
      break;
    case kDynNonlinear:
      READE2(ii, rr, ipint_, iprea_, 1, unit_, r);
      break;
    case kDynDisplacementStorage:
      READE3(ii, text(), ipint_, unit_, r);
      break;
    case kDynForceStorage:
      READE4(ii, text(), ipint_, unit_, r);
      break;
    case kDynCurvatureStorage:
      READE5(ii, text(), ipint_, unit_, r);
      break;
    case kDynNodalForces:
      REDE10(ii, rr, text(), ipint_, iprea_, unit_, r);
      break;
    case kDynStaticLoad:
      READA6(rr, iprea_, 1, unit_, r);
      break;
    case kDynEnvelope:
      // In a regular-wave analysis E9 takes its print options from C4, so C4's position is passed
      // when that group came earlier; 0 says that there is none.
      READE9(ii, rr, ipint_, iprea_, 1, ianal_ == 2 ? 1 : 0,
             given(kDynRegularPrint) ? igrp()[kDynRegularPrint - 1] : 0, unit_, r);
      break;
    case kDynFrequencyDomain:
      READF1(ii, rr, ipint_, iprea_, 1, unit_, r);
      break;
    case kDynStrokeStorage:
      READE7(ii, rr, ipint_, iprea_, unit_, r);
      break;
    case kDynTensionVariation:
      REDE12(ii, rr, ipint_, iprea_, unit_, r);
      break;
    case kDynSlugForce:
      READE6(ii, rr, ipint_, iprea_, unit_, r);
      break;
    case kDynCurrentVariation:
      READE8(ii, text(), ipint_, unit_, r);
      break;
    case kDynTimeDomainLoad:
      REDE13(ii, rr, ipint_, iprea_, unit_, r);
      break;
    case kDynFlowData:
      REASLG(unit_, r);
      break;
    case kDynKinematics:
      REDE14(ii, rr, ipint_, iprea_, unit_, r);
      break;
    case kDynVisualisation: {
      // The room for one integer and three reals is tested here, ahead of the reader. The skip
      // then leaves another card current, so read_one_group() does not skip a second time.
      if (!dynamic_input::store_room(ii, ipint_, 1, rr, iprea_, 3, unit_)) {
        r = -1;
        skip_to_identifier();
        break;
      }
      DynamicInputRecord& rec = dynamic_input_record();
      READ_STORE_VISRESP(1, ii, rr, ipint_, iprea_, rec.flags, rec.lines, unit_, r);
      break;
    }
    case kDynHla:
      INPHLA(nves_, nsbody_, unit_, r);
      break;
    case kDynIrregularResponse:
      READD1(ii, rr, ipint_, iprea_, nves_, unit_, r);
      break;
    case kDynIrregularWaveProc:
      READD2(ii, rr, ipint_, iprea_, DYN_DATA_GROUPS(), kDynamicGroups, unit_, r);
      break;
    case kDynIrregularTime:
      READD4(ii, rr, ipint_, iprea_, 1, unit_, r);
      break;
    case kDynSpectrumSurge:
      READD5(ii, rr, ipint_, iprea_, nves_, idlist_, unit_, r);
      break;
    case kDynSpectrumSway:
      READD6(ii, rr, ipint_, iprea_, nves_, idlist_, unit_, r);
      break;
    case kDynSpectrumYaw:
      READD7(ii, rr, ipint_, iprea_, nves_, idlist_, unit_, r);
      break;
    case kDynFourierPrint:
      READD8(ii, ipint_, 1, unit_, r);
      break;
    case kDynWaveSeries:
      READD9("WAVE", ii, rr, ipint_, iprea_, nves_, unit_, r);
      break;
    case kDynWaveMotionSeries:
      READD9("WFMO", ii, rr, ipint_, iprea_, nves_, unit_, r);
      break;
    case kDynLowMotionSeries:
      READD9("LFMO", ii, rr, ipint_, iprea_, nves_, unit_, r);
      break;
    case kDynIrregularMotion:
    case kDynMultiVessel:
    case kDynVesselPosition:
    case kDynElementElongation:
      // No reader: the group is marked given and its cards passed over.
      skip_to_identifier();
      break;
  }
}

bool DynamicInputRun::read_control_group() {
  int r = 0;
  int iprea = 1;
  // For a new run this defines arrays 101 to 104, for a restart it restores them, so the views of
  // the arrays may be used only from here on.
  READA1(iwa_, kDynamicGroups, ipint_, iprea, idlist_, kDynamicStoreWords, run_time_, run_date_,
         files_, name_length_, unit_, r);
  read_status_[kDynControl - 1] = r;
  if (r != 0) return fail(-2, 1);
  iprea_ = iprea;
  // Kept apart from iprea_, which moves on as the restart stores groups of its own, while the end
  // of the basis run's reals must stay fixed for reread_basis_group().
  basis_real_end_ = iprea;
  irunco_ = iinp()[0];
  ianal_ = iinp()[1];
  // Eigenvalue analysis (1) allows sections A and B, regular waves (2) A, C and E, and the rest A,
  // D and E. A group of section C in a run with IANAL 3 is thus refused by SECTES.
  legal_ = ianal_ == 1 ? "AB    " : ianal_ == 2 ? "ACE   " : "ADE   ";
  int ierr = 0;
  int pos = 0;
  // A new run gets an empty text array for the file names that later readers store. A restart
  // skips this, since its text array comes with the restored database and is only looked up below.
  if (irunco_ <= 1) {
    DEFAL1(iwa_, kDynTextArray, kDynamicTextWords, INSPAR(5), pos, 350, ierr);
    if (ierr != 0) return fail(-2, 1);
    clear_words(iwa_, pos, kDynamicTextWords);
    // READA1 leaves its item count in the third control word; the number of vessels takes its
    // place.
    iinp()[2] = nves_;
    return true;
  }
  legal_ = "AE    ";
  // These groups are of section E and so pass the section test. The status ILLEGAL makes
  // report_groups() print a warning for them instead.
  for (const int g : {kDynDisplacementStorage, kDynForceStorage, kDynCurvatureStorage}) {
    status_of(g) = kDynIllegal;
  }
  DMSADR(iwa_, kDynTextArray, pos, 350, ierr);
  if (ierr != 0) return fail(-2, 1);
  // Sized for the identification fields and the largest number of vessels, with six blanks each,
  // before the key of the dynamic result file is read into it. The record then serves both A3 and
  // the check of the dump, so it has to be read before either.
  std::vector<std::string> record(kIdentifierFields + kMaxIdentifiedVessels, std::string(6, ' '));
  if (read_dynamic_result_key(keydyn_, record, mpfdyn_, unit_) != 0) return fail(-2, 1);
  READA3(iinp(), ipint_, record, unit_, r);
  if (r != 0) return fail(-2, 1);
  // A dump of another model or run ends the restart with the dump's code.
  if (!restart_dump_of_basis_run(record, unit_)) return fail(-4, 1);
  dynamic_input_record().restart_position = ipint_;
  // Index ipint_ counts from 0 and is therefore the second restart word, the change indicator.
  // With ipint_ = 201 the step count is at index 200, the indicator at 201 and the ratio at 202.
  // Without a change of the time step only section A is allowed, so E1, E2 and E6 cannot be given
  // again.
  if (iinp()[static_cast<std::size_t>(ipint_)] == 0) legal_ = "A     ";
  // The restart parameters stay where the drivers look for them; data of
  // the restart's own groups go after them.
  ipint_ += 3;
  return true;
}

void DynamicInputRun::reread_basis_group(int g, int& r) {
  const auto gi = static_cast<std::size_t>(g - 1);
  const std::span<std::int32_t> ig = igrp();
  const std::span<std::int32_t> rg = rgrp();
  const int start_int = ig[gi];
  const int start_real = rg[gi];
  // Positions start at 1, so a smaller value shows that the basis run never stored this group and
  // there is no place to write the new data to.
  if (start_int < 1 || start_real < 1) {
    unit_write(unit_, "");
    put(unit_, Line()
                   .X(3)
                   .A("DATA GROUP ")
                   .A(dyn_words_text(dyn_words_of(g)))
                   .A("WAS NOT GIVEN IN THE BASIS RUN"));
    r = -1;
    ERRRTN("INPDYN", 300, unit_, r);
    skip_to_identifier();
    return;
  }
  // The group's basis data end where the next group's begin, or at the end
  // of the basis run's data: a longer group is refused by its reader.
  int end_int = restart_parameters_position();
  int end_real = basis_real_end_;
  for (std::size_t k = 0; k < ig.size() && k < rg.size(); ++k) {
    // The comparison is strict because a group that stored no integers, or no reals, shares its
    // start with the group after it. Equal starts say nothing about where the data end, and the
    // zeros of groups not given drop out as well.
    if (ig[k] > start_int) end_int = std::min(end_int, static_cast<int>(ig[k]));
    if (rg[k] > start_real) end_real = std::min(end_real, static_cast<int>(rg[k]));
  }
  // The readers check the room against the size of the view they get. A group starting at 41 whose
  // successor starts at 53 gets a view of 52 words, so 12 words fit and a longer group is refused
  // without touching the next one.
  const std::span<std::int32_t> ii = iinp().first(static_cast<std::size_t>(end_int - 1));
  const std::span<float> rr = rinp().first(static_cast<std::size_t>(end_real - 1));
  // The reader advances these copies, so ipint_ and iprea_ stay where the restart's own new groups
  // are to be stored.
  int ip = start_int;
  int rp = start_real;
  if (g == kDynTimeDomain) {
    READE1(ii, rr, ip, rp, 1, unit_, r);
  } else if (g == kDynNonlinear) {
    READE2(ii, rr, ip, rp, 1, unit_, r);
  } else {
    READE6(ii, rr, ip, rp, unit_, r);
  }
}

void DynamicInputRun::apply_status_rules(int g, int r) {
  switch (g) {
    case kDynRegularAnalysis: {
      // A C1 that failed counts as having no wave and no motion. C2 and C3 then become ILLEGAL and
      // bring warnings if given, instead of a second round of errors for the same cause.
      const int wave = r == 0 ? word(g, 2) : 0;
      const int motion = r == 0 ? word(g, 3) : 0;
      status_of(kDynRegularLoad) = wave > 0 ? kDynDefault : kDynIllegal;
      status_of(kDynRegularMotion) = motion == 2 || motion == -2 ? kDynMandatory : kDynIllegal;
      break;
    }
    case kDynIrregularResponse:
      // Words 2 to 4 of D1 choose the source of the waves, the wave-frequency motions and the
      // low-frequency motions. The value 3 demands the matching time-series group; for waves 2 and
      // 3 both demand D2, so with 3 two groups become mandatory.
      irwav_ = r == 0 ? word(g, 1) : 0;
      irmot_ = r == 0 ? word(g, 2) : 0;
      irlfm_ = r == 0 ? word(g, 3) : 0;
      status_of(kDynIrregularWaveProc) = irwav_ >= 2 ? kDynMandatory : kDynIllegal;
      status_of(kDynWaveSeries) = irwav_ == 3 ? kDynMandatory : kDynIllegal;
      status_of(kDynWaveMotionSeries) = irmot_ == 3 ? kDynMandatory : kDynIllegal;
      status_of(kDynLowMotionSeries) = irlfm_ == 3 ? kDynMandatory : kDynIllegal;
      break;
    case kDynTimeDomain: {
      // A failed E1 leaves the statuses as they were, and itdmet_ and indint_ at the values they
      // had.
      if (r != 0) break;
      itdmet_ = word(g, 0);
      indint_ = word(g, 5);
      // Values above 2 leave E2 as it is; 2 lets DEFGRP store its defaults when the group is
      // missing, and 0 or 1 rules it out.
      if (itdmet_ < 2) status_of(kDynNonlinear) = kDynIllegal;
      if (itdmet_ == 2) status_of(kDynNonlinear) = kDynDefault;
      // A new run takes the status of the storage groups from E1's indicators: 0 forbids, 1
      // demands, and other values change nothing. In a restart this must not happen, or it would
      // undo the ILLEGAL set by read_control_group().
      if (irunco_ < 2) {
        const std::array<std::pair<int, int>, 4> storage = {
            std::pair{kDynDisplacementStorage, word(g, 2)}, std::pair{kDynForceStorage, word(g, 3)},
            std::pair{kDynCurvatureStorage, word(g, 4)}, std::pair{kDynStrokeStorage, word(g, 13)}};
        for (const auto& [grp, indicator] : storage) {
          if (indicator == 0) status_of(grp) = kDynIllegal;
          if (indicator == 1) status_of(grp) = kDynMandatory;
        }
      }
      if (itdmet_ == 1) {
        status_of(kDynSlugForce) = kDynIllegal;
        status_of(kDynFlowData) = kDynIllegal;
      }
      break;
    }
    default:
      break;
  }
}

bool DynamicInputRun::check_after_end() {
  unit_write_empty(unit_, 4);
  put(unit_, Line().X(20).A("--- END OF DIRECTLY GIVEN INPUT DATA ---"));
  int errors = 0;
  if (irunco_ == 2) {
    // A restart has no defaults and reads no earlier files here, but a group
    // it could not read must still fail the input.
    if (!report_groups(errors)) return false;
    if (errors != 0) return fail(-errors, 1200);
    // Its stores end where its data end, as a new run's do, so that its
    // own dump can be restarted in turn.
    return trim_input_stores();
  }
  // itdmet_ is 0 unless E1 was given and read well, so a run with IRUNCO -1 cannot rely on E1's
  // defaults; the group must be there with the linear method.
  if (irunco_ == -1 && itdmet_ != 1) {
    put(unit_, Line().A("*** ERROR IN INPDYN ***"));
    put(unit_, Line().A("    LINEAR TIME DOMAIN INTEGRATION (ITDMET=1) MUST"));
    put(unit_, Line().A("    BE USED FOR THE HUXLAN INTERFACE (IRUNCO=-1)"));
    return fail(-1, 300);
  }
  if (!report_groups(errors)) return false;
  std::vector<GroupClass> view;
  // Built only now, since the statuses in classes_ keep changing until the last group has been
  // read.
  for (const DynamicGroupClass& c : classes_) view.push_back({c.sections, c.status});
  int ierr = 0;
  CHKMDG(kDynamicGroups, given_, legal_, view, DYN_DATA_GROUPS(), unit_, ierr);
  if (ierr != 0) {
    int report = ierr;
    ERRRTN("INPDYN", 1100, unit_, report);
    // CHKMDG's status is subtracted because it counts downwards: with 1 error so far and a status
    // of -2 the total becomes 3.
    errors -= ierr;
  }
  if (irlfm_ == 2 && !given(kDynSpectrumSurge) && !given(kDynSpectrumSway) &&
      !given(kDynSpectrumYaw)) {
    ++errors;
    int report = -errors;
    ERRRTN("INPDYN", 1100, unit_, report);
    put(unit_,
        Line().X(3).A("ONE OF THE FOLLOWING DATA GROUPS MUST BE GIVEN").A(" FOR IRLFM = NEW:"));
    for (const int g : {kDynSpectrumSurge, kDynSpectrumSway, kDynSpectrumYaw}) {
      put(unit_, Line().X(3).A(dyn_words_text(dyn_words_of(g))));
    }
  }
  if (!check_flow_groups()) return false;
  if (ianal_ == 1 && given(kDynStaticLoad)) {
    put(unit_, Line().A("*** WARNING from ").A("INPDYN").A(" ***"));
    put(unit_, Line().A("    Data group STATIC LOAD CONDITION is not"));
    put(unit_, Line().A("    applied in free vibration analysis"));
  }
  ierr = 0;
  // Comes after the check for missing groups, as it marks the groups it fills as given, and before
  // the error count is judged, so that its own failures end the input too.
  DEFGRP(iinp(), rinp(), ipint_, iprea_, igrp(), rgrp(), ianal_, given_, classes_, kDynamicGroups,
         unit_, ierr);
  errors -= ierr;
  if (errors != 0) return fail(-std::abs(errors), 1200);
  if (!trim_and_read_earlier_files()) return false;
  if (ianal_ == 3 && !check_irregular_identifier()) return false;
  if (ianal_ == 2) envelope_start_time();
  // Runs with IRUNCO 0 set up no couplings, and words 97 and 98 of the key record are then not
  // written here.
  if ((irunco_ == -1 || irunco_ == 1) && !couplings()) return false;
  return true;
}

// Errors are added to the argument and the result is true in every case, so the caller can go on
// collecting errors from the other checks and end the input once.
bool DynamicInputRun::report_groups(int& errors) {
  for (int g = 1; g <= kDynamicGroups; ++g) {
    if (!given(g)) continue;
    const std::string words = dyn_words_text(dyn_words_of(g));
    // This test comes first, so a group that should not be there brings only a warning even when
    // its reading failed as well. It adds nothing to the error count here.
    if (status_of(g) == kDynIllegal) {
      int warning = 1;
      ERRRTN("INPDYN", 300, unit_, warning);
      put(unit_, Line().X(3).A("DATA GROUP ").A(words).A("IS NOT SUPPOSED TO BE GIVEN "));
      put(unit_, Line().X(3).A("FOR THIS TYPE OF ANALYSIS"));
    } else if (read_status_[static_cast<std::size_t>(g - 1)] != 0) {
      ++errors;
      int report = -errors;
      ERRRTN("INPDYN", 300, unit_, report);
      put(unit_, Line().X(3).A("DATA GROUP ").A(words).A("IS UNSUCCESSFULLY READ"));
    }
  }
  return true;
}

bool DynamicInputRun::check_flow_groups() {
  const bool slug = given(kDynSlugForce);
  const bool flow = given(kDynFlowData);
  // Equal flags mean that both groups or neither were given; the message tells the two apart by
  // looking at one of them.
  if (indint_ == 2 && slug == flow) {
    fail(-6, 7060);
    put(unit_, Line().A("*** ERROR IN INPDYN ***"));
    put(unit_, Line().A("    If INDINT = 2: Loads from internal fluid flow ").A("considered"));
    put(unit_, Line().A("    One (and only one) of the data groups "));
    put(unit_, Line().A("    SLUG FORCe SPECification or"));
    put(unit_, Line().A("    IMPOrt FLOW DATA         must be given"));
    put(unit_, Line().A("    *** ").A(slug ? "Both   " : "Neither").A(" were given ***"));
    return false;
  }
  // Without INDINT 2 neither source of internal flow may be given. indint_ is 0 when E1 was not
  // read, so each of the two groups needs an E1 that asks for it.
  if (indint_ != 2 && (slug || flow)) {
    fail(-7, 7070);
    put(unit_, Line().A("*** ERROR IN INPDYN ***"));
    put(unit_, Line().A("    INDINT =").I(indint_, 6));
    put(unit_, Line().A("    If INDINT /= 2: Loads from internal fluid flow ").A("not considered"));
    put(unit_, Line().A("    The data groups "));
    put(unit_, Line().A("    SLUG FORCe SPECification and"));
    put(unit_, Line().A("    IMPOrt FLOW DATA         may not be given"));
    return false;
  }
  return true;
}

// The integer store ends two words after its next free word, where a
// restart's parameters go; the real store ends with its data.
bool DynamicInputRun::trim_input_stores() {
  int ierr = 0;
  // With iprea_ = 41 the reals end at word 40. With ipint_ = 121 the integers keep 123 words: 120
  // of data and 121 to 123 free, exactly the three words that group A3 stores in a later restart.
  DMSSHR(iwa_, kDynRinp, iprea_ - 1, 1150, ierr);
  if (ierr == 0) DMSSHR(iwa_, kDynIinp, ipint_ + 2, 1150, ierr);
  int pos = 0;
  if (ierr == 0) DMSADR(iwa_, kDynRinp, pos, 1150, ierr);
  if (ierr != 0) return fail(ierr, 1150);
  DMSCLR(iwa_);
  return true;
}

bool DynamicInputRun::trim_and_read_earlier_files() {
  // The stores are cut to size before the earlier files are read, which releases the large reserve
  // for the arrays those files bring in.
  if (!trim_input_stores()) return false;
  int ierr = 0;
  SYSFIL(iwa_, irunco_, ianal_, idlist_, unit_, ierr);
  if (ierr != 0) return fail(ierr, 1150);
  std::array<std::string, 4> unit_names;
  unit_names.fill(std::string(6, ' '));
  // The list of vessel identifiers is limited by the number of vessels, by the table size and by
  // what idlist_ holds. The list must have at least kIdentifierFields entries, since the
  // difference is unsigned.
  const std::size_t vessels = std::min<std::size_t>(
      static_cast<std::size_t>(nves_),
      std::min<std::size_t>(kMaxIdentifiedVessels, idlist_.size() - kIdentifierFields));
  int ianal = ianal_;
  // The model database's arrays are read here: damage found in them is
  // that file's.
  const std::string system_file = file_damage_watched();
  if (files_.size() >= 3) {
    file_damage_watch(trim_trailing(fixed_width(files_[2], static_cast<std::size_t>(name_length_))));
  }
  INPFIL(iwa_, 0, ianal, idlist_[0], idlist_[1], nves_, idlist_.subspan(kIdentifierFields, vessels),
         idlist_[2], unit_names, nstart_, INSPAR(5), INSPAR(6), nla_, irunco_, unit_, ierr);
  if (ierr != 0) return fail(ierr, 1150);
  file_damage_watch(system_file);
  return true;
}

bool DynamicInputRun::check_irregular_identifier() {
  const std::size_t fields = std::min(idlist_.size(), idlirr_.size());
  // The value 1 for waves or motions refers to an earlier run's irregular sea file, so its wave
  // identifier, field 5, must equal the one on A1 in its first six characters. Otherwise the
  // current run's identification is copied to the IDLIRR list.
  if (irwav_ == 1 || irmot_ == 1) {
    const int ierr = read_irregular_sea_key(keyirr_, idlirr_, mpfirr_, unit_);
    if (ierr < 0) return fail(ierr, 1025);
    const std::string given_id = fixed_width(idlist_[4], 6);
    const std::string on_file =
        idlirr_.size() > 4 ? fixed_width(idlirr_[4], 6) : std::string(6, ' ');
    if (given_id != on_file) {
      put(unit_, Line().X(3).A("IDENTIFIER MISMATCH - "));
      put(unit_, Line().X(3).A("SPECIFIED IDENTIFIER FOR IRREGULAR WAVE ").A(given_id));
      put(unit_, Line().X(3).A("IRREGULAR WAVE IDENTIFIER ON FILE       ").A(on_file));
      put(unit_, Line().X(3).A("TRY WITH ANOTHER FILE OR CHANGE IDENTIFIER"));
      return fail(-1, 1025);
    }
    return true;
  }
  for (std::size_t k = 0; k < fields; ++k) idlirr_[k] = idlist_[k];
  return true;
}

void DynamicInputRun::envelope_start_time() {
  if (!given(kDynRegularPrint) || !given(kDynEnvelope)) return;
  const int q = rgrp()[kDynEnvelope - 1];
  const std::span<float> rr = rinp();
  if (q < 1 || q > static_cast<int>(rr.size())) return;
  float& start = rr[static_cast<std::size_t>(q - 1)];
  // A start time of 0 or more is the user's own and is kept. A negative one is replaced by one
  // less than the first word of array 133, times the first word of array 134: 5 and 10.0 give
  // 40.0. The result is kept from falling below 0.
  if (start >= 0.0F) return;
  const ArrayViews views(iwa_);
  const std::span<std::int32_t> ipareg = views.ints(133);
  const std::span<float> rpareg = views.reals(134);
  if (ipareg.empty() || rpareg.empty()) return;
  start = std::max(0.0F, static_cast<float>(ipareg[0] - 1) * rpareg[0]);
  put(unit_, Line().A(" MODIFIED START TIME FOR ENVELOPE CURVE COMPUTATION"));
  put(unit_, Line().A(" (cfr data groups C4/E9) - Tstart = ").G(start, 14, 6));
}

bool DynamicInputRun::couplings() {
  std::string value(255, ' ');
  int len = 0;
  ENVVAL("HLA_EXPORT", value, len);
  const std::size_t lead = value.find_first_not_of(' ');
  const std::string first3 =
      lead == std::string::npos ? std::string()
                                : value.substr(lead, std::min<std::size_t>(3, value.size() - lead));
  // Just the first three characters after any leading blanks are compared, in these two spellings:
  // "offline" turns the export off as well, while "Off" does not.
  const bool export_off = first3 == "off" || first3 == "OFF";
  const bool hla_on = given(kDynHla) && HLA_LIB_ENABLED() && !export_off;
  // Shared by the HLA and the visualisation branch; it returns false, so both can end with it
  // directly.
  const auto linear_refusal = [&](int label) {
    fail(-10, label);
    put(unit_, Line().A("Linearized dynamic analysis is not possible in ").A("combination with "));
    put(unit_, Line().A("HLA communication or System Condition Storage to ").A("VIS-file"));
    return false;
  };
  int ierr = 0;
  if (hla_on) {
    if (ianal_ == 2) {
      fail(-10, 7103);
      put(unit_, Line()
                     .A("Regular analysis is not possible in combination ")
                     .A("with HLA communication "));
      return false;
    }
    if (itdmet_ == 1) return linear_refusal(7104);
    INIHLA(iwa_, idlist_, dynamic_storage_flags(), dynamic_storage_lines(), unit_, ierr);
    if (ierr != 0) return fail(ierr, 7100);
  }
  // The first integer of the group must be 1; a group given with another value asks for no
  // storage.
  bool vis = given(kDynVisualisation) && word(kDynVisualisation, 0) == 1;
  if (vis && hla_on) {
    vis = false;
    // With HLA active the visualisation storage gives way. Its position is cleared as well, so
    // that a later look at array 103 finds no data for the group.
    igrp()[kDynVisualisation - 1] = 0;
  }
  if (vis) {
    if (!HLA_LIB_ENABLED()) {
      fail(-8, 7100);
      put(unit_, Line().A("System Condition Storage to VIS-file requires ").A("HLA enabled"));
      return false;
    }
    if (itdmet_ == 1) return linear_refusal(7104);
    std::vector<std::string> names(
        static_cast<std::size_t>(std::max(0, INGET1(iwa_, kDynKeypar, 71))));
    for (std::size_t k = 0; k < names.size(); ++k) {
      names[k].assign(8, ' ');
      NSPGET(static_cast<int>(k + 1), names[k], 1, ierr);
      if (ierr != 0) return fail(ierr, 7100);
    }
    INIVIS(iwa_, idlist_, names, ianal_, 2, 0.0, dynamic_storage_flags(), dynamic_storage_lines(),
           unit_, ierr);
    if (ierr != 0) return fail(ierr, 7100);
  }
  // Both switches are written even when they are 0, so values left in the key record by an earlier
  // run do not persist.
  PUTIN1(iwa_, kDynKeypar, 97, hla_on ? 1 : 0);
  PUTIN1(iwa_, kDynKeypar, 98, vis ? 1 : 0);
  return true;
}

}  // namespace

IdTable DYN_DATA_GROUPS() {
  return kDynKeywords;
}

std::vector<DynamicGroupClass> dynamic_group_classes() {
  std::vector<DynamicGroupClass> c(kDynamicGroups);
  for (int g = 1; g < kDynamicGroups; ++g) {
    auto& x = c[static_cast<std::size_t>(g - 1)];
    // Group g has its letter at index g - 1: for group 17, TIMEDOMAPROC, this is index 16, an E.
    // The letter is padded to ten characters, the width that SECTES reads.
    x.sections = fixed_width(kDynSections.substr(static_cast<std::size_t>(g - 1), 1), 10);
    x.status = kDynOptional;
  }
  // END carries each section letter, so it passes the section test under all sets of allowed
  // letters, even the "A" of a restart without a change of time step.
  c[kDynEnd - 1].sections = fixed_width("ABCDEF", 10);
  for (const int g : {1, 3, 4, 5, 8, 9, 41})
    c[static_cast<std::size_t>(g - 1)].status = kDynMandatory;
  for (const int g : {2, 12, 16, 17, 27, 28})
    c[static_cast<std::size_t>(g - 1)].status = kDynDefault;
  // Groups 23 and 24 are of section A and pass the section test in each analysis; their cards are
  // skipped and report_groups() prints the warning. Group 29 is of section F, which none of the
  // sets of allowed letters contains.
  for (const int g : {11, 23, 24, 29}) c[static_cast<std::size_t>(g - 1)].status = kDynIllegal;
  return c;
}

void INPDYN(std::span<std::int32_t> IWA, int NLA, std::span<const std::string> files,
            int name_length, int run_time, int run_date, std::span<std::int32_t> KEYIRR,
            std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
            std::span<std::int32_t> KEYDYN, IdentificationList IDLIST,
            std::span<std::int32_t> MPFDYN, int NSTART, int& IERR) {
  DynamicInputRun run(IWA, NLA, files, name_length, run_time, run_date, KEYIRR, IDLIRR, MPFIRR,
                      KEYDYN, IDLIST, MPFDYN, NSTART);
  run.run(IERR);
}

void SECTES(int IANAL, std::string_view sections, std::string_view legal, const IdWords& words,
            int& IERR, int unit) {
  IERR = 0;
  const auto letters = [](std::string_view s, std::size_t n) {
    s = s.substr(0, std::min(s.size(), n));
    // Letters end at the first blank, so the padding of the two texts cannot count as a common
    // letter.
    return s.substr(0, std::min(s.find(' '), s.size()));
  };
  const std::string_view mine = letters(sections, 10);
  const std::string_view ok = letters(legal, 6);
  for (const char c : mine) {
    // One common letter is enough: "E" is found in "ACE" but not in "AB".
    if (ok.find(c) != std::string_view::npos) return;
  }
  IERR = 1;
  const std::string_view analysis = IANAL == 1   ? "EIGENVALUE ANALYSIS"
                                    : IANAL == 2 ? "TIME DOMAIN , REGULAR WAVES"
                                                 : "TIME DOMAIN , IRREGULAR WAVES";
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("*** ERROR INPUT ***"));
  put(unit, Line().X(3).A("DATA GROUP IDENTIFIER : ").A(dyn_words_text(words)));
  put(unit, Line().X(3).A("IS NOT LEGAL FOR DATA GROUP SECTION :").A(fixed_width(analysis, 42)));
  put(unit, Line().X(3).A("SUBSEQUENT DATA CARDS FOR THIS GROUP IS SKIPPED"));
  int warning = 1;
  ERRRTN("SECTES", 700, unit, warning);
  // Leaves the next group's identifier card current, as a reader would, so the caller must not
  // skip again.
  skip_to_identifier();
}

void DEFGRP(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            std::span<std::int32_t> IGRP, std::span<std::int32_t> RGRP, int IANAL,
            std::span<std::int32_t> given, std::span<const DynamicGroupClass> classes, int ngroups,
            int unit, int& IERR) {
  IERR = 0;
  if (IANAL == 1) return;
  std::vector<int> order;
  // The list fixes the order in which default data are laid out behind the data that were read. It
  // holds only groups for which a reader with default values is called below.
  if (IANAL == 2) order.push_back(kDynRegularLoad);
  if (IANAL == 3) order.insert(order.end(), {kDynIrregularTime, kDynFourierPrint});
  order.insert(order.end(), {kDynTimeDomain, kDynNonlinear, kDynStaticLoad, kDynEnvelope});
  for (const int g : order) {
    if (g > ngroups) continue;
    const auto gi = static_cast<std::size_t>(g - 1);
    // Groups that are optional, mandatory or illegal get no defaults; only the status decides, as
    // the rules applied during the reading have left it.
    if (given[gi] != 0 || classes[gi].status != kDynDefault) continue;
    // Recorded before the call, because the reader moves both positions past the data it stores.
    IGRP[gi] = IPINT;
    RGRP[gi] = IPREA;
    int r = 0;
    switch (g) {
      case kDynRegularLoad:
        READC2(IINP, IPINT, 0, unit, r);
        break;
      case kDynTimeDomain:
        READE1(IINP, RINP, IPINT, IPREA, 0, unit, r);
        break;
      case kDynNonlinear:
        READE2(IINP, RINP, IPINT, IPREA, 0, unit, r);
        break;
      case kDynStaticLoad:
        READA6(RINP, IPREA, 0, unit, r);
        break;
      case kDynIrregularTime:
        READD4(IINP, RINP, IPINT, IPREA, 0, unit, r);
        break;
      case kDynFourierPrint:
        READD8(IINP, IPINT, 0, unit, r);
        break;
      case kDynEnvelope: {
        const int c4 = given[kDynRegularPrint - 1] != 0 ? IGRP[kDynRegularPrint - 1] : 0;
        READE9(IINP, RINP, IPINT, IPREA, 0, IANAL == 2 ? 1 : 0, c4, unit, r);
        break;
      }
    }
    // Set even when storing the defaults failed. The failure is carried by IERR, which goes down
    // by one for each such group, and a fully good pass returns 0.
    given[gi] = 1;
    if (r < 0) --IERR;
  }
}

std::span<std::int32_t> dynamic_storage_flags() {
  // The span refers to the static record; the next INPDYN call may resize the flags and leave an
  // older span dangling, so it should be fetched anew.
  return dynamic_input_record().flags;
}

int dynamic_storage_lines() {
  return dynamic_input_record().lines;
}

int restart_parameters_position() {
  return dynamic_input_record().restart_position;
}

std::string dynamic_run_file_name(std::size_t slot) {
  const std::vector<std::string>& names = dynamic_input_record().file_names;
  // Slots count from 1; slot 0, or one past the list, gives an empty string, which
  // read_run_file_key() takes as a sign to leave the watched file unchanged.
  return slot >= 1 && slot <= names.size() ? names[slot - 1] : std::string();
}

namespace {

// The key, identification record and table of run file `slot` on
// `file_unit` (GETKAR option 4), checked against the file's records; its
// damage reported as that file's.
int read_run_file_key(int file_unit, std::size_t slot, std::span<std::int32_t> KEY,
                      std::span<std::string> IDS, std::span<std::int32_t> MPF, int unit) {
  int ierr = 0;
  GETKAR(file_unit, KEY, IDS, MPF, 4, ierr);
  const std::string watched = file_damage_watched();
  // The name is switched before any report is made, so the damage lines refer to this run file
  // rather than to the one watched until now.
  if (const std::string name = dynamic_run_file_name(slot); !name.empty()) file_damage_watch(name);
  if (ierr < 0) {
    file_damage_report(unit, "ITS KEY RECORD REFUSED BY ITS READER (STATUS " +
                                 std::to_string(ierr) + ")");
    return ierr;
  }
  if (ierr > 0) {
    // Its key was written for another unit: not read further.
    file_damage_report(unit, "KEY(10) " + std::to_string(KEY.size() >= 10 ? KEY[9] : 0) +
                                 ": NOT ITS UNIT " + std::to_string(file_unit));
    return -1;
  }
  if (!result_file_fits(KEY, MPF, unit)) return -1;
  // On success the previously watched file is put back, since the caller goes on with other files.
  file_damage_watch(watched);
  return 0;
}

}  // namespace

int read_irregular_sea_key(std::span<std::int32_t> KEY, std::span<std::string> IDS,
                           std::span<std::int32_t> MPF, int unit) {
  // The unit and the slot must belong together, as the slot only supplies the name used in damage
  // reports: unit INSPAR(23) goes with file 6, and INSPAR(24) with file 7 in the next function.
  return read_run_file_key(INSPAR(23), 6, KEY, IDS, MPF, unit);
}

int read_dynamic_result_key(std::span<std::int32_t> KEY, std::span<std::string> IDS,
                            std::span<std::int32_t> MPF, int unit) {
  return read_run_file_key(INSPAR(24), 7, KEY, IDS, MPF, unit);
}

}  // namespace tendra
