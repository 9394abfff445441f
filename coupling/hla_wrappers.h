// The analysis side's HLA operations: one wrapper per bridge proxy of
// coupling/hla_bridge.h, taking the analysis's own conventions (blank-padded
// texts, integer handles, logical flags) and giving texts back blank-padded.
// Status IERR last: 0 success; -2 the bridge failed (its texts come back
// through GET_HLA_ERROR and GET_HLA_DETAILED_ERROR); -3 a get found no data;
// any other value is the HLA library's own result. Callers treat every
// nonzero status as a failure and take hla_error_exit.
//
// Texts going in are left-adjusted and trimmed, then copied with a NUL after
// their last character into one of four buffers: the class path and the
// first text of a call 544 characters, the second and third texts of the
// joins 260. A text of 544 (260) or more characters after trimming is
// refused without a proxy call: IERR -2, with "Text too long for the HLA
// bridge: " and the wrapper's name stored as the bridge's error.
// A handle, size or flag query gives -1 and IERR the negative result when
// there is none.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

inline constexpr int kHlaClassPathLength = 544;
inline constexpr int kHlaFirstTextLength = 544;
inline constexpr int kHlaJoinTextLength = 260;

// Starts the bridge with the class path CLASSPATH; a CLASSPATH naming a
// directory stands for its *.jar files joined with the path separator.
// DUMMY true binds the recording federate. IERR 0 sets the initialised flag.
void INIT_HLA_AMBASSADOR(std::string_view CLASSPATH, bool DUMMY, int& IERR);

void JOIN_FEDERATION(std::string_view HOST, int PORT, std::string_view FEDERATION,
                     std::string_view FEDERATE, double STEP, int& IERR);

// Joins as the recording (FLAG true) or replaying federate with log file LOGFILE.
void JOIN_FEDERATION_DUMMY(std::string_view LOGFILE, std::string_view FEDERATION, bool FLAG,
                           double STEP, int& IERR);

void RESIGN_FEDERATE(int& IERR);

// LABEL reaches the library without its trailing blanks.
void SYNC_POINT_ACHIEVED(std::string_view LABEL, int& IERR);

void GET_CLASS_HANDLE(std::string_view NAME, int& CLASS, int& IERR);
void GET_CLASS_ATTR_HANDLE(int CLASS, std::string_view NAME, int& ATTR, int& IERR);

// The first N attributes of ATTRS with their type codes TYPES (1 integer,
// 2 single, 3 double precision, 4 character).
void PUBLISH_CLASS_ATTRS(int CLASS, std::span<const std::int32_t> ATTRS,
                         std::span<const std::int32_t> TYPES, int N, int& IERR);
void SUBSCRIBE_CLASS_ATTRS(int CLASS, std::span<const std::int32_t> ATTRS,
                           std::span<const std::int32_t> TYPES, int N, int& IERR);

void REGISTER_OBJECT(std::string_view NAME, int CLASS, int& OBJECT, int& IERR);

// Fixes the number of elements SIZES of the first N attributes of OBJECT,
// which every later get and update carries.
void INITIALIZE_OBJ_ATTRS(int OBJECT, std::span<const std::int32_t> ATTRS,
                          std::span<const std::int32_t> SIZES, int N, int& IERR);

void GET_ATTR_SIZE(int OBJECT, int ATTR, int& SIZE, int& IERR);

// The attribute's whole value into the start of VALUES; -3 without data
// (VALUES untouched), -2 when the value is longer than VALUES.
void GET_INT_ATTRIBUTE(int OBJECT, int ATTR, std::span<std::int32_t> VALUES, int& IERR);
void GET_FLOAT_ATTRIBUTE(int OBJECT, int ATTR, std::span<float> VALUES, int& IERR);
void GET_DP_ATTRIBUTE(int OBJECT, int ATTR, std::span<double> VALUES, int& IERR);
// One byte per character, no terminator.
void GET_CHAR_ATTRIBUTE(int OBJECT, int ATTR, std::span<char> CHARS, int& IERR);

// Takes as many elements from the start of VALUES as the attribute holds and
// marks it for the next send; -2 when VALUES is shorter.
void UPDATE_INT_ATTRIBUTE(int OBJECT, int ATTR, std::span<const std::int32_t> VALUES, int& IERR);
void UPDATE_FLOAT_ATTRIBUTE(int OBJECT, int ATTR, std::span<const float> VALUES, int& IERR);
void UPDATE_DP_ATTRIBUTE(int OBJECT, int ATTR, std::span<const double> VALUES, int& IERR);
void UPDATE_CHAR_ATTRIBUTE(int OBJECT, int ATTR, std::span<const char> CHARS, int& IERR);

// FLAG 1 when a new value arrived since the attribute was last read.
void IS_ATTR_UPDATED(int OBJECT, int ATTR, int& FLAG, int& IERR);

// TIME of the last value received; -1.0 with IERR -1 when none is known.
void GET_ATTR_UPDATE_TIME(int OBJECT, int ATTR, double& TIME, int& IERR);

void SEND_OBJ_UPDATES(int OBJECT, int& IERR);
void SEND_TS_OBJ_UPDATES(int OBJECT, double TIME, int& IERR);

// The handle of a discovered object of the class.
void GET_OBJECT(std::string_view NAME, int CLASS, int& OBJECT, int& IERR);

void DIVEST_ATTR_OWNERSHIP(int OBJECT, int ATTR, int MODE, int& IERR);
void ACQUIRE_ATTR_OWNERSHIP(int OBJECT, int ATTR, int MODE, int& IERR);
void INQUIRE_ATTR_OWNED(int OBJECT, int ATTR, int& FLAG, int& IERR);

void REQ_TIME_ADVANCE(double TIME, int& IERR);

// The last error text and its detailed text into TEXT, blank-padded; TEXT is
// blanked first, so a bridge failure without a text of that kind leaves it
// blank (IERR the bridge's -2).
void GET_HLA_ERROR(std::span<char> TEXT, int& IERR);
void GET_HLA_DETAILED_ERROR(std::span<char> TEXT, int& IERR);

// True once INIT_HLA_AMBASSADOR succeeded in this process.
bool HLA_INITIALIZED();

// The first character of SEP becomes the class-path separator; the others keep theirs.
void GET_PATH_SEPARATOR(std::span<char> SEP);

// A NUL right after the last non-blank character (the first position of an
// all-blank text); a text without a trailing blank has no room and is left as it is.
void TO_CSTRING(std::span<char> TEXT);

// Blanks from the first NUL to the end; a text without NUL is left as it is.
void FROM_CSTRING(std::span<char> TEXT);

// Appends PARTS, trimmed and joined by the class-path separator, to PATH's
// trimmed content. IERR -80 for no parts, -81 when the result would not fit
// into PATH (PATH unchanged in both).
void BUILD_CLASS_PATH(std::span<char> PATH, std::span<const std::string> PARTS, int& IERR);

// How a caller's error exit places its error-stack report: after the two
// texts, before them, or not at all.
enum class HlaReport { kAfterTexts, kBeforeTexts, kNone };

// The callers' error exit: the error text into ERROR_LENGTH (100 or 120)
// characters and the detailed text into 1000, each printed with
// PRINT_HLA_ERROR on UNIT; IERR -1; the report under NAME at LABEL as
// REPORT orders it.
void hla_error_exit(std::string_view NAME, int LABEL, int UNIT, int ERROR_LENGTH, HlaReport REPORT,
                    int& IERR);

// The buffers blank and the initialised flag false; for tests.
void hla_wrappers_reset();

}  // namespace tendra
