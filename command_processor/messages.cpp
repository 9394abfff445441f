#include "command_processor/messages.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra::cmdproc {

namespace {

using MessageLines = std::vector<std::string>;

std::string message_int(int v, int w) {
  return fmt_i(v, w);
}

// Two-line message: the first text, two blanks, "MAX IS :" style pair.
std::string message_count_and_max(std::string_view text, int a, std::string_view max_text, int b) {
  return std::string(text) + message_int(a, 3) + "  " + std::string(max_text) + message_int(b, 3);
}

std::string message_record_no(std::string_view text, int a) {
  return std::string(text) + ", RECORD NO.:" + message_int(a, 4);
}

std::optional<MessageLines> message_text(int code, int a, int b, float c, float d,
                                         const std::string& t1, const std::string& t2) {
  switch (code) {
    case 10:
      return MessageLines{"ERROR IN OPENING FILE : \"" + t1.substr(0, 35) +
                          "\", IOSTAT =" + message_int(a, 10)};
    case 11:
      return MessageLines{"READ ERROR FROM FILE, UNIT =" + message_int(a, 3) +
                          ", IOSTAT =" + message_int(b, 10)};
    case 12:
      return MessageLines{"WRITE ERROR TO FILE, UNIT =" + message_int(a, 3) +
                          ", IOSTAT =" + message_int(b, 10)};
    case 13:
      return MessageLines{"END OF FILE ENCOUNTERED, UNIT =" + message_int(a, 3)};
    case 19:
      return MessageLines{"ERROR IN CLOSING FILE, UNIT =" + message_int(a, 3) +
                          ", IOSTAT =" + message_int(b, 10)};
    case 27:
      return MessageLines{"ILLEGAL CHARACTER : \"" + t1 + "\""};
    case 30:
      return MessageLines{"LEADING TEXT TOO LONG, MAXIMUM 32 CHARACTERS"};
    case 81:
      return MessageLines{"ACTION LINE TOO LONG, MAXIMUM " + message_int(a, 3) + " CHARACTERS"};
    case 121:
      return MessageLines{
          message_count_and_max("TOO MANY COMMANDS IN COMMAND SET :", a, "MAX IS :", b)};
    case 122:
      return MessageLines{
          message_count_and_max("TOO MANY PARAMETERS IN COMMAND SET :", a, "MAX IS :", b)};
    case 123:
      return MessageLines{
          message_count_and_max("TOO MANY COMMAND PARTS IN COMMAND SET :", a, "MAX IS :", b)};
    case 124:
      return MessageLines{message_count_and_max(
          "TOO MANY CHARACTER ARRAY ELEMENTS IN COMMAND SET:", a, "MAX IS :", b)};
    case 125:
      return MessageLines{message_count_and_max(
          "TOO MANY NUMERIC ARRAY ELEMENTS IN COMMAND SET:", a, "MAX IS :", b)};
    case 126:
      return MessageLines{
          message_count_and_max("TOO MANY COMMAND PARTS SPECIFIED :", a, "MAX IS :", b)};
    case 127:
      return MessageLines{
          message_count_and_max("TOO LONG COMMAND PART, NUMBER :", a, "MAX LENGTH IS :", b)};
    case 128:
      return MessageLines{"NO SUCH COMMAND : \"" + t1 + "\"",
                          "ARE YOU USING THE CORRECT VERSION OF THE COMMAND FILE?"};
    case 129:
      return MessageLines{"AMBIGUOUS COMMAND : \"" + t1 + "\""};
    case 130:
      return MessageLines{"DESIRED LENGTH OF PARAMETER NO.:" + message_int(a, 3) +
                          " IS TOO LONG, MAX IS :" + message_int(b, 3)};
    case 131:
      return MessageLines{"SYNTAX ERROR PARAMETER NO.:" + message_int(a, 3) +
                          "  CORRECT USER TYPE IS : \"" + t1 + "\""};
    case 132:
      return MessageLines{"DECODING ERROR PARAMETER NO.:" + message_int(a, 3)};
    case 133:
      return MessageLines{"PARAMETER NUMBER " + message_int(a, 2) + " HAS NO DEFAULT VALUE"};
    case 134:
      return MessageLines{"LENGTH CONFLICT WHEN ASSIGNING DEFAULT FOR PARAMETER NO.:" +
                          message_int(a, 3)};
    case 135:
      return MessageLines{"PARAMETER NUMBER " + message_int(a, 2) +
                          " IS OUT OF RANGE. LEGAL RANGE IS: " + fmt_pe(c, 10, 2) + "/" +
                          fmt_pe(d, 10, 2)};
    case 136:
      return MessageLines{"GIVEN VALUE FOR PARAMETER NUMBER " + message_int(a, 2) +
                          " IS NOT VALID"};
    case 137:
      return MessageLines{
          "EDITING CHARACTERS MUST BE OF \"SPECIAL\" TYPE, LETTERS AND DIGITS NOT ALLOWED"};
    case 138:
      return MessageLines{message_record_no("ERROR WHEN READING KEY INFO. FROM COMMAND FILE", a)};
    case 139:
      return MessageLines{
          message_record_no("ERROR WHEN READING CONTROL INFO. FROM COMMAND FILE", a)};
    case 140:
      return MessageLines{message_record_no("ERROR WHEN READING COMMANDS FROM COMMAND FILE", a)};
    case 141:
      return MessageLines{message_record_no("ERROR WHEN READING PARAMETERS FROM COMMAND FILE", a)};
    case 142:
      return MessageLines{"ERROR WHEN SPOOLING MACRO FILE, CONTACT LOCAL SUPPORT"};
    case 143:
      return MessageLines{"MACRO \"" + t2 + "\" NOT FOUND ON MACRO FILE \"" + t1 + "\""};
    case 144:
      return MessageLines{"TOO MANY PARAMETERS ATTACHED TO THIS COMMAND, MAX IS :" +
                          message_int(a, 3)};
    case 145:
      return MessageLines{
          "IMPOSSIBLE TO PERFORM \"OUTPUT-FILE\" REQUEST, TERMINAL I/O HAVE BOTH UNIT =" +
          message_int(a, 2)};
    case 146:
      return MessageLines{
          "PROMPT TEXTS AND ERROR MESSAGES LOST \"OUTPUT-FILE\" <TERMINAL> WILL RESET", ""};
    case 147:
      return MessageLines{"THE CHARACTER \"" + t1 + "\" NOT LEGAL AS EDITING CHARACTER"};
    case 148:
      return MessageLines{"NO CURRENT COMMAND MACRO DEFINITION"};
    case 149:
      return MessageLines{"SUBSET NUMBER OUT OF RANGE, ISUB =" + message_int(a, 4)};
    case 150:
      return MessageLines{"COMMAND NOT AVAILABLE"};
    case 151:
      return MessageLines{"THE \"DELETE COMMAND\" CHARACTER \"" + t1 +
                          "\" TERMINATES THE REPEAT SEQUENCE"};
    case 152:
      return MessageLines{"NO PRECEDING USER COMMAND"};
    case 153:
      return MessageLines{"\"REPEAT\" NOT RELEVANT FOR COMMAND(S) WITH NO PARAMETERS"};
    case 154:
      return MessageLines{"EXTENDED HELP FEATURE NOT AVAILABLE FOR INTERNAL VOKA COMMANDS"};
    case 155:
      return MessageLines{"NO EXPLANATORY TEXT AVAILABLE FOR THIS PARAMETER"};
    case 156:
      return MessageLines{"CAN'T PERFORM OUTPUT-FILE REQUEST, LUN(6) HAVE ILLEGAL VALUE - LUN(6)=" +
                          message_int(a, 4)};
    case 157:
      return MessageLines{"EXECUTIVE REQUESTS NOT AVAILABLE FOR THIS OPERATING SYSTEM"};
    case 158:
      return MessageLines{"\"DELETE-MACRO\" COMMAND NOT AVAILABLE FOR THIS OPERATING SYSTEM"};
    case 159:
      return MessageLines{
          message_count_and_max("TOO MANY MACROS STARTED FROM MACROS IN A ROW :", a, "MAX IS :", b),
          "MACRO \"" + std::string(t2) + "\" OF FILE \"" + std::string(t1) +
              "\" NOT STARTED, THE MACRO RUNNING ENDED"};
    case 160:
      return MessageLines{"TOO MANY UNREADABLE LINES IN A ROW :" + message_int(a, 4) +
                          " - THE REST OF THE INPUT IS IGNORED"};
    default:
      return std::nullopt;
  }
}

std::string severity_header(int severity, int code) {
  switch (severity) {
    case kSeverityMessage:
      return "- VOKA MESSAGE " + message_int(code, 3) + " -  ";
    case kSeverityWarning:
      return "* VOKA WARNING " + message_int(code, 3) + " *  ";
    case kSeverityError:
      return "** VOKA ERROR " + message_int(code, 3) + " ** ";
    default:
      return "*** FATAL VOKA ERROR " + message_int(code, 3) + " ***";
  }
}

// Each message line behind the carriage-control blank; an empty line stays
// empty.
void write_message_line(int unit, const std::string& text) {
  unit_write(unit, text.empty() ? text : " " + text);
}

std::vector<StopFunction>& registered_stop_functions() {
  static std::vector<StopFunction> functions;
  return functions;
}

// ---- IIFEHR ----

bool iifehr_known_name(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "VOKA",   "GETCOM", "EXTPI",  "EXTPR",  "EXTPDP", "EXTPC",  "EXTPIH", "SUBSET", "GETRNG",
      "SETRNG", "GETLUN", "SETLUN", "GETDEF", "SETDEF", "SETHCH", "SETFC",  "IGINDV", "GETCS"};
  for (std::string_view known : kNames) {
    if (known == name) return true;
  }
  return false;
}

int iifehr_b_at(std::span<const int> b, std::size_t i) {
  return i < b.size() ? b[i] : 0;
}

// "    LUN(1: a) =" and the first a integers of b, 4 positions each; more
// than 10 continue on lines aligned under the first value.
MessageLines iifehr_unit_list(std::string_view label, int a, std::span<const int> b,
                              std::size_t per_line) {
  MessageLines out;
  std::string line = "    " + std::string(label) + "(1:" + message_int(a, 2) + ") =";
  const std::string indent(line.size(), ' ');
  std::size_t on_line = 0;
  for (int i = 0; i < a; ++i) {
    if (on_line == per_line) {
      out.push_back(line);
      line = indent;
      on_line = 0;
    }
    line += message_int(iifehr_b_at(b, static_cast<std::size_t>(i)), 4);
    ++on_line;
  }
  out.push_back(line);
  return out;
}

MessageLines iifehr_extraction(std::string_view array, std::string_view kind, bool character,
                               int status, int a, int b) {
  const std::string caller = character
                                 ? "    CARR*" + message_int(a, 2)
                                 : "    " + std::string(array) + "(1:" + message_int(a, 2) + ")";
  switch (status) {
    case 1:
      return {caller + " IS TOO SMALL TO HOLD THE MAXIMUM LENGTH OF PARAMETER NUMBER" +
              message_int(b, 3)};
    case -1:
      return {"    INPUT PARAMETER(S) IN ERROR"};
    case -2:
      return {"    PARAMETER NUMBER" + message_int(b, 3) + " IS NOT " + std::string(kind)};
    case -3:
      return {caller + " IS TOO SMALL"};
    default:
      return {};
  }
}

MessageLines iifehr_command_parameter(int a, int b, std::string_view what) {
  return {"    COMMAND NUMBER  :" + message_int(a, 5), "    PARAMETER NUMBER:" + message_int(b, 5),
          "    " + std::string(what)};
}

MessageLines iifehr_invalid_parameter(int a, int b) {
  return {"    COMMAND NUMBER          :" + message_int(a, 5),
          "    INVALID PARAMETER NUMBER:" + message_int(b, 5)};
}

MessageLines iifehr_explanation(std::string_view name, int status, int a, std::span<const int> b,
                                std::string_view text) {
  const int b1 = iifehr_b_at(b, 0);
  const std::string invalid_a = "    INVALID COMMAND NUMBER:" + message_int(a, 5);
  if (name == "VOKA") {
    if (status == -1) {
      MessageLines out = {"    ONE OR MORE LOGICAL FILE UNIT SPECIFICATIONS ARE BAD"};
      MessageLines list = iifehr_unit_list("LUN", a, b, 10);
      out.insert(out.end(), list.begin(), list.end());
      return out;
    }
    if (status == -2)
      return {"    ERROR WHEN OPENING THE COMMAND FILE \"" + std::string(text) + "\""};
    if (status == -3) {
      return {"    COMMAND FILE \"" + std::string(text) + "\" IS IN ERROR",
              "    (READ ERROR OR INCONSISTENCY)"};
    }
    return {};
  }
  if (name == "EXTPI") return iifehr_extraction("IARR", "INTEGER", false, status, a, b1);
  if (name == "EXTPR") return iifehr_extraction("RARR", "REAL", false, status, a, b1);
  if (name == "EXTPDP") {
    return iifehr_extraction("DPARR", "DOUBLE PRECISION", false, status, a, b1);
  }
  if (name == "EXTPIH") return iifehr_extraction("IHARR", "HOLLERITH", false, status, a, b1);
  if (name == "EXTPC") return iifehr_extraction("", "CHARACTER", true, status, a, b1);
  if (name == "SUBSET") {
    if (status == -1)
      return {"    TOO MANY SUBSETS SPECIFIED IN ISUB(1:" + message_int(a, 2) + ")"};
    if (status == -2) {
      MessageLines out = {"    INVALID SUBSET NUMBERS SPECIFIED"};
      MessageLines list = iifehr_unit_list("ISUB", a, b, 10);
      out.insert(out.end(), list.begin(), list.end());
      return out;
    }
    return {};
  }
  if (name == "GETRNG" || name == "SETRNG" || name == "GETDEF" || name == "SETDEF") {
    const bool range = name == "GETRNG" || name == "SETRNG";
    if (status == -1) return {invalid_a};
    if (status == -2) return iifehr_invalid_parameter(a, b1);
    if (status == -3) {
      return iifehr_command_parameter(a, b1,
                                      range ? "RANGE IS NOT SPECIFIED FOR THIS PARAMETER"
                                            : "DEFAULT IS NOT SPECIFIED FOR THIS PARAMETER");
    }
    if (status == -4 && !range) return {"    THE DEFAULT IS TOO LONG"};
    return {};
  }
  if (name == "SETLUN") {
    if (status == -1) return iifehr_explanation("VOKA", -1, a, b, text);
    return {};
  }
  if (name == "SETHCH") {
    if (status == -1) {
      return {"    THE NEW PROMPT STRING IS TOO LONG, MAXIMUM LENGTH IS 16 CHARACTERS"};
    }
    return {};
  }
  if (name == "SETFC") {
    if (status == -1) return {invalid_a};
    return {};
  }
  if (name == "IGINDV") {
    if (status == 0) return iifehr_command_parameter(a, b1, "SPECIFIED PARAMETER VALUE NOT FOUND");
    if (status == -1) return {invalid_a};
    if (status == -2) return iifehr_invalid_parameter(a, b1);
    if (status == -3) {
      return iifehr_command_parameter(a, b1,
                                      "VALID ENTRIES NOT ALLOWED FOR PARAMETERS OF TYPE TEXT");
    }
    if (status == -4) return iifehr_command_parameter(a, b1, "NO VALID ENTRIES SPECIFIED");
    return {};
  }
  if (name == "GETCS") {
    const std::string command = "    COMMAND NUMBER:" + message_int(b1, 5);
    if (status == -1) return {"    INVALID COMMAND NUMBER:" + message_int(b1, 5)};
    if (status == -2) return {command, "    INVALID NUMBER OF COMMAND PARTS"};
    if (status == -3) {
      return {command, "    VARIABLE CCOM IS TOO SHORT TO HOLD THE COMMAND SYNTAX"};
    }
    if (status == -4) {
      std::string rest = "    ICOM(2:5) =";
      for (std::size_t i = 1; i < 5; ++i) rest += message_int(iifehr_b_at(b, i), 5);
      return {"    COMMAND NUMBER: " + message_int(b1, 5),
              "    INCONSISTENCY IN THE COMMAND VECTOR",
              "    ICOM(1)   =" + message_int(b1, 5) + "    DO NOT CORRESPOND TO", rest};
    }
    return {};
  }
  return {};  // GETCOM and GETLUN: the header alone
}

int& error_messages() {
  static int n = 0;
  return n;
}

}  // namespace

int error_message_count() {
  return error_messages();
}

void clear_error_message_count() {
  error_messages() = 0;
}

void uncount_error_message() {
  if (error_messages() > 0) --error_messages();
}

void INCERR(int number, int severity, int a, int b, float c, float d, std::string_view t1,
            std::string_view t2, int unit) {
  if (severity == kSeverityError && error_messages() < std::numeric_limits<int>::max())
    ++error_messages();
  if (unit > 0) {
    if (severity < kSeverityMessage || severity > kSeverityFatal) {
      write_message_line(
          unit, "*** ERROR FROM INCERR *** ILLEGAL SEVERITY CODE =" + message_int(severity, 5));
    } else {
      const int code = std::abs(number);
      write_message_line(unit, severity_header(severity, code));
      const std::optional<MessageLines> text =
          message_text(code, a, b, c, d, trim_trailing(t1), trim_trailing(t2));
      if (text) {
        for (const std::string& line : *text) write_message_line(unit, line);
      } else {
        write_message_line(
            unit, "*** ERROR FROM INCERR *** ILLEGAL ERROR NUMBER =" + message_int(number, 5));
      }
    }
  }
  if (severity == kSeverityFatal) stop_command_processor(kExitFatal);
}

void IIFEHR(std::string_view name, int status, int unit, int a, std::span<const int> b,
            std::string_view text) {
  if (unit == 0) return;
  const std::size_t first = name.find_first_not_of(' ');
  const std::string_view routine = first == std::string_view::npos
                                       ? std::string_view{}
                                       : name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (!iifehr_known_name(routine)) {
    unit_write(unit, "");
    write_message_line(unit, "*** ERROR RETURN FROM VOKA ERROR HANDLING ROUTINE -IIFEHR- ***");
    unit_write(unit, "");
    write_message_line(unit, "    ILLEGAL ROUTINE NAME: \"" + std::string(routine) + "\"");
    return;
  }
  const bool igindv = routine == "IGINDV";
  if (igindv ? status > 0 : status == 0) return;
  unit_write(unit, "");
  if (status >= 0) {
    write_message_line(unit, " ** WARNING FROM VOKA ROUTINE -" + std::string(routine) +
                                 "-, IERR =" + message_int(status, 4) + " **");
  } else {
    write_message_line(unit, "*** ERROR RETURN FROM VOKA ROUTINE -" + std::string(routine) +
                                 "-, IERR =" + message_int(status, 4) + " ***");
  }
  unit_write(unit, "");
  for (const std::string& line : iifehr_explanation(routine, status, a, b, text)) {
    write_message_line(unit, line);
  }
}

void IIFEHR(std::string_view name, int status, int unit, int a, int b, std::string_view text) {
  const int one[1] = {b};
  IIFEHR(name, status, unit, a, std::span<const int>(one), text);
}

void register_stop_function(StopFunction f) {
  registered_stop_functions().push_back(f);
}

void clear_stop_functions() {
  registered_stop_functions().clear();
}

void stop_command_processor(int exit_code) {
  for (StopFunction f : registered_stop_functions()) f(exit_code);
  stop_run(exit_code);
}

}  // namespace tendra::cmdproc
