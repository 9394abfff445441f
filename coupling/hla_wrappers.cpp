/*
 * Passes each HLA call on to the matching HLAF_ entry of the bridge to the Java library. Text
 * arguments are first trimmed and NUL-terminated in one shared set of fixed buffers, so calls must
 * not overlap. A text that is too long is refused with IERR -2 before the bridge is reached;
 * otherwise the bridge sets IERR. After a failure, hla_error_exit fetches the bridge's short and
 * detailed texts and prints them. INIT_HLA_AMBASSADOR has to come first, and HLA_INITIALIZED tells
 * whether it has succeeded.
 */
#include "coupling/hla_wrappers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/error_stack.h"
#include "bodies/hla_error_print.h"
#include "coupling/hla_bridge.h"
#include "coupling/hla_bridge_entries.h"

namespace tendra {

namespace {

// The texts of one call live here only while its proxy runs.
struct HlaWrapperState {
  std::array<char, kHlaClassPathLength> class_path{};
  std::array<char, kHlaFirstTextLength> first{};
  std::array<char, kHlaJoinTextLength> second{};
  std::array<char, kHlaJoinTextLength> third{};
  // Set by a successful INIT_HLA_AMBASSADOR and cleared by hla_wrappers_reset; a later
  // initialisation that fails leaves it set.
  bool initialized = false;

  HlaWrapperState() {
    class_path.fill(' ');
    first.fill(' ');
    second.fill(' ');
    third.fill(' ');
  }
};

HlaWrapperState& wrapper_state() {
  static HlaWrapperState state;
  return state;
}

// Removes blanks at both ends. The result is a view into the caller's text and must not outlive
// it.
std::string_view trimmed(std::string_view text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const std::size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

// TEXT left-adjusted and trimmed into BUFFER with a NUL after it; false,
// with the refusal stored for the caller's error exit, when it leaves no
// room for the NUL.
template <std::size_t N>
bool prepare_text(std::string_view text, std::array<char, N>& buffer, std::string_view wrapper,
                  int& IERR) {
  const std::string_view t = trimmed(text);
  // One place is kept for the NUL: a buffer of 8 takes at most 7 characters. On refusal the buffer
  // keeps its old content.
  if (t.size() >= N) {
    setBridgeError(std::string("Text too long for the HLA bridge: ") + std::string(wrapper));
    IERR = -2;
    return false;
  }
  // Without the blank fill, a short text would keep the tail of a longer earlier one, and
  // TO_CSTRING would put the NUL after that tail.
  buffer.fill(' ');
  std::copy(t.begin(), t.end(), buffer.begin());
  TO_CSTRING(buffer);
  return true;
}

// The view covers the whole buffer, blanks included, so the NUL alone marks where the text ends.
std::string_view as_text(const auto& buffer) { return {buffer.data(), buffer.size()}; }

std::int32_t logical(bool value) { return value ? 1 : 0; }

// A directory stands for the jars in it, in name order.
std::string class_path_of(std::string_view path) {
  std::string value(path);
  std::error_code ec;
  // A single jar or an already joined class path is returned unchanged. With the error code
  // argument, a path that cannot be examined counts as no directory instead of throwing.
  if (value.empty() || !std::filesystem::is_directory(value, ec)) return value;
  std::vector<std::string> jars;
  for (const auto& e : std::filesystem::directory_iterator(value, ec)) {
    // The extension must match exactly in lower case. A directory without such files gives an
    // empty class path.
    if (e.path().extension() == ".jar") jars.push_back(e.path().string());
  }
  // Directory listings come in no defined order, and Java takes a class from the first jar that
  // has it, so sorting keeps the choice the same from run to run.
  std::sort(jars.begin(), jars.end());
  std::string joined;
  for (const std::string& jar : jars) {
    if (!joined.empty()) joined += HLAF_GET_PATH_SEPARATOR();
    joined += jar;
  }
  return joined;
}

// Length up to the last nonblank character, 0 for a blank text. A NUL counts as nonblank here.
std::size_t last_nonblank_end(std::span<const char> text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

void error_text(std::span<char> TEXT, bool detailed, int& IERR) {
  // The buffer is blanked, filled by the bridge as a C text, then blank-padded from the NUL on, so
  // the caller gets a Fortran-style text.
  std::fill(TEXT.begin(), TEXT.end(), ' ');
  const auto size = static_cast<std::int32_t>(TEXT.size());
  std::int32_t ierr = 0;
  if (detailed) {
    HLAF_GETDETAILEDERROR(TEXT, size, ierr);
  } else {
    HLAF_GETERROR(TEXT, size, ierr);
  }
  FROM_CSTRING(TEXT);
  IERR = ierr;
}

}  // namespace

void INIT_HLA_AMBASSADOR(std::string_view CLASSPATH, bool DUMMY, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  // The directory is expanded before the length check, so the joined list of jars has to fit the
  // buffer, not just the directory name.
  const std::string path = class_path_of(trimmed(CLASSPATH));
  if (!prepare_text(path, s.class_path, "INIT_HLA_AMBASSADOR", IERR)) return;
  HLAF_INIT(as_text(s.class_path), logical(DUMMY), IERR);
  if (IERR == 0) s.initialized = true;
}

void JOIN_FEDERATION(std::string_view HOST, int PORT, std::string_view FEDERATION,
                     std::string_view FEDERATE, double STEP, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  // The three texts need separate buffers because the bridge reads them in one call. The first one
  // that is too long ends the checks.
  if (!prepare_text(HOST, s.first, "JOIN_FEDERATION", IERR) ||
      !prepare_text(FEDERATION, s.second, "JOIN_FEDERATION", IERR) ||
      !prepare_text(FEDERATE, s.third, "JOIN_FEDERATION", IERR))
    return;
  HLAF_JOIN(as_text(s.first), PORT, as_text(s.second), as_text(s.third), STEP, IERR);
}

void JOIN_FEDERATION_DUMMY(std::string_view LOGFILE, std::string_view FEDERATION, bool FLAG,
                           double STEP, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  // The log file takes the first buffer, where JOIN_FEDERATION puts the host, so its name is
  // limited by kHlaFirstTextLength.
  if (!prepare_text(LOGFILE, s.first, "JOIN_FEDERATION_DUMMY", IERR) ||
      !prepare_text(FEDERATION, s.second, "JOIN_FEDERATION_DUMMY", IERR))
    return;
  HLAF_JOINDUM(as_text(s.first), as_text(s.second), logical(FLAG), STEP, IERR);
}

void RESIGN_FEDERATE(int& IERR) { HLAF_RESIGN(IERR); }

void SYNC_POINT_ACHIEVED(std::string_view LABEL, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  if (!prepare_text(LABEL, s.first, "SYNC_POINT_ACHIEVED", IERR)) return;
  HLAF_SYNC(as_text(s.first), IERR);
}

void GET_CLASS_HANDLE(std::string_view NAME, int& CLASS, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  // When the name is refused, CLASS keeps the value it had; the other lookups by name treat their
  // results the same way.
  if (!prepare_text(NAME, s.first, "GET_CLASS_HANDLE", IERR)) return;
  HLAF_GETCLSH(as_text(s.first), CLASS, IERR);
}

void GET_CLASS_ATTR_HANDLE(int CLASS, std::string_view NAME, int& ATTR, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  if (!prepare_text(NAME, s.first, "GET_CLASS_ATTR_HANDLE", IERR)) return;
  HLAF_GETCLSAH(CLASS, as_text(s.first), ATTR, IERR);
}

// ATTRS and TYPES are parallel. N is passed on without comparison with their sizes, so both must
// hold at least N entries.
void PUBLISH_CLASS_ATTRS(int CLASS, std::span<const std::int32_t> ATTRS,
                         std::span<const std::int32_t> TYPES, int N, int& IERR) {
  HLAF_PUBLISHCA(CLASS, ATTRS, TYPES, N, IERR);
}

void SUBSCRIBE_CLASS_ATTRS(int CLASS, std::span<const std::int32_t> ATTRS,
                           std::span<const std::int32_t> TYPES, int N, int& IERR) {
  HLAF_SUBSCRIBECA(CLASS, ATTRS, TYPES, N, IERR);
}

void REGISTER_OBJECT(std::string_view NAME, int CLASS, int& OBJECT, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  if (!prepare_text(NAME, s.first, "REGISTER_OBJECT", IERR)) return;
  HLAF_REGISTEROBJ(as_text(s.first), CLASS, OBJECT, IERR);
}

// SIZES gives the number of values for each handle in ATTRS, in the same order; both must hold N
// entries.
void INITIALIZE_OBJ_ATTRS(int OBJECT, std::span<const std::int32_t> ATTRS,
                          std::span<const std::int32_t> SIZES, int N, int& IERR) {
  HLAF_INITIALIZEOBJA(OBJECT, ATTRS, SIZES, N, IERR);
}

void GET_ATTR_SIZE(int OBJECT, int ATTR, int& SIZE, int& IERR) {
  HLAF_GETASIZE(OBJECT, ATTR, SIZE, IERR);
}

// No separate count is given: the span carries the length, so the caller sizes it to the attribute
// beforehand, for which GET_ATTR_SIZE can be asked.
void GET_INT_ATTRIBUTE(int OBJECT, int ATTR, std::span<std::int32_t> VALUES, int& IERR) {
  HLAF_GETINTA(OBJECT, ATTR, VALUES, IERR);
}

void GET_FLOAT_ATTRIBUTE(int OBJECT, int ATTR, std::span<float> VALUES, int& IERR) {
  HLAF_GETFLOATA(OBJECT, ATTR, VALUES, IERR);
}

void GET_DP_ATTRIBUTE(int OBJECT, int ATTR, std::span<double> VALUES, int& IERR) {
  HLAF_GETDPA(OBJECT, ATTR, VALUES, IERR);
}

void GET_CHAR_ATTRIBUTE(int OBJECT, int ATTR, std::span<char> CHARS, int& IERR) {
  HLAF_GETCHARA(OBJECT, ATTR, CHARS, IERR);
}

// Sets one attribute's values; SEND_OBJ_UPDATES is a separate call, so several attributes can be
// set before one send.
void UPDATE_INT_ATTRIBUTE(int OBJECT, int ATTR, std::span<const std::int32_t> VALUES, int& IERR) {
  HLAF_UPDATEINTA(OBJECT, ATTR, VALUES, IERR);
}

void UPDATE_FLOAT_ATTRIBUTE(int OBJECT, int ATTR, std::span<const float> VALUES, int& IERR) {
  HLAF_UPDATEFLOATA(OBJECT, ATTR, VALUES, IERR);
}

void UPDATE_DP_ATTRIBUTE(int OBJECT, int ATTR, std::span<const double> VALUES, int& IERR) {
  HLAF_UPDATEDPA(OBJECT, ATTR, VALUES, IERR);
}

void UPDATE_CHAR_ATTRIBUTE(int OBJECT, int ATTR, std::span<const char> CHARS, int& IERR) {
  HLAF_UPDATECHARA(OBJECT, ATTR, CHARS, IERR);
}

void IS_ATTR_UPDATED(int OBJECT, int ATTR, int& FLAG, int& IERR) {
  HLAF_ISAUPDATED(OBJECT, ATTR, FLAG, IERR);
}

void GET_ATTR_UPDATE_TIME(int OBJECT, int ATTR, double& TIME, int& IERR) {
  HLAF_GETAUPDATETIME(OBJECT, ATTR, TIME, IERR);
}

void SEND_OBJ_UPDATES(int OBJECT, int& IERR) { HLAF_SENDOBJUPDATES(OBJECT, IERR); }

void SEND_TS_OBJ_UPDATES(int OBJECT, double TIME, int& IERR) {
  HLAF_SENDTSOBJUPDATES(OBJECT, TIME, IERR);
}

void GET_OBJECT(std::string_view NAME, int CLASS, int& OBJECT, int& IERR) {
  HlaWrapperState& s = wrapper_state();
  if (!prepare_text(NAME, s.first, "GET_OBJECT", IERR)) return;
  HLAF_GETOBJ(as_text(s.first), CLASS, OBJECT, IERR);
}

void DIVEST_ATTR_OWNERSHIP(int OBJECT, int ATTR, int MODE, int& IERR) {
  HLAF_DIVESTAO(OBJECT, ATTR, MODE, IERR);
}

void ACQUIRE_ATTR_OWNERSHIP(int OBJECT, int ATTR, int MODE, int& IERR) {
  HLAF_ACQUIREAO(OBJECT, ATTR, MODE, IERR);
}

void INQUIRE_ATTR_OWNED(int OBJECT, int ATTR, int& FLAG, int& IERR) {
  HLAF_INQUIREAO(OBJECT, ATTR, FLAG, IERR);
}

void REQ_TIME_ADVANCE(double TIME, int& IERR) { HLAF_REQTIMEADV(TIME, IERR); }

void GET_HLA_ERROR(std::span<char> TEXT, int& IERR) { error_text(TEXT, false, IERR); }

void GET_HLA_DETAILED_ERROR(std::span<char> TEXT, int& IERR) { error_text(TEXT, true, IERR); }

bool HLA_INITIALIZED() { return wrapper_state().initialized; }

void GET_PATH_SEPARATOR(std::span<char> SEP) {
  // Writes the first character and leaves the rest of SEP as it was.
  if (!SEP.empty()) SEP[0] = HLAF_GET_PATH_SEPARATOR();
}

// Puts the NUL right after the last nonblank character. A text that fills the buffer gets none,
// which prepare_text rules out by its length check.
void TO_CSTRING(std::span<char> TEXT) {
  const std::size_t l = last_nonblank_end(TEXT);
  if (l < TEXT.size()) TEXT[l] = '\0';
}

void FROM_CSTRING(std::span<char> TEXT) {
  // Without a NUL the search ends at the end of the text and nothing is changed.
  const auto nul = std::find(TEXT.begin(), TEXT.end(), '\0');
  std::fill(nul, TEXT.end(), ' ');
}

// Appends the parts to PATH with separators between them. The space is checked before anything is
// written, so PATH is unchanged when IERR is -80 for no parts or -81 for too little room.
void BUILD_CLASS_PATH(std::span<char> PATH, std::span<const std::string> PARTS, int& IERR) {
  if (PARTS.empty()) {
    IERR = -80;
    return;
  }
  // What PATH holds already counts too: the parts are appended to it.
  std::size_t need = last_nonblank_end(PATH) + (PARTS.size() - 1);
  // If PATH holds 3 characters and two parts have 5 each, the need is 3 + 1 + 10 = 14.
  for (const std::string& part : PARTS) need += last_nonblank_end(part);
  if (need > PATH.size()) {
    IERR = -81;
    return;
  }
  const char separator = HLAF_GET_PATH_SEPARATOR();
  std::size_t end = last_nonblank_end(PATH);
  for (std::size_t k = 0; k < PARTS.size(); ++k) {
    // No separator is put before the first part, so a PATH that already has content must end with
    // its own.
    if (k > 0) PATH[end++] = separator;
    const std::size_t n = last_nonblank_end(PARTS[k]);
    std::copy_n(PARTS[k].begin(), n, PATH.begin() + static_cast<std::ptrdiff_t>(end));
    end += n;
  }
  IERR = 0;
}

// Prints the short and then the detailed bridge text, with ERRRTN's report before them, after them
// or left out, as REPORT says. IERR is -1 on return in each case.
void hla_error_exit(std::string_view NAME, int LABEL, int UNIT, int ERROR_LENGTH, HlaReport REPORT,
                    int& IERR) {
  IERR = -1;
  if (REPORT == HlaReport::kBeforeTexts) ERRRTN(NAME, LABEL, UNIT, IERR);
  std::string text(static_cast<std::size_t>(std::max(ERROR_LENGTH, 1)), ' ');
  // The fetches have their own status, which is ignored, so a failing fetch cannot replace the
  // error being reported.
  int ierr = 0;
  GET_HLA_ERROR(text, ierr);
  PRINT_HLA_ERROR(text, static_cast<int>(text.size()), UNIT);
  std::string detail(1000, ' ');
  GET_HLA_DETAILED_ERROR(detail, ierr);
  PRINT_HLA_ERROR(detail, static_cast<int>(detail.size()), UNIT);
  // Set again so that the later report and the caller get -1, whatever happened to IERR in
  // between.
  IERR = -1;
  if (REPORT == HlaReport::kAfterTexts) ERRRTN(NAME, LABEL, UNIT, IERR);
}

// Clears the buffers and the initialised flag on this side; the bridge itself is not called.
void hla_wrappers_reset() { wrapper_state() = HlaWrapperState{}; }

}  // namespace tendra
