// The first error text of a print file: the message that a failing routine
// wrote before or after its error-stack entry, never the traceback, and
// never the echo lines that stood before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/module_files.h"

namespace tendra::test::first_error_text_test {
namespace {

// The first entry on the error stack. Its routine name and label are what the fallback text is
// made from when no message is found.
const std::vector<std::string> kTrace = {"", "   *** ERROR RETURN FROM ROUTINE - INPFIL - ***",
                                         "   *** AT OR NEAR LABEL 1042, IERR =   -2   ***", ""};
// What a caller adds after the first entry: its own entry and a timing heading. Not one line of it
// may turn up in an expected text.
const std::vector<std::string> kCallers = {"",
                                           "   *** ERROR RETURN FROM ROUTINE - MURVAL - ***",
                                           "   *** AT OR NEAR LABEL   80, IERR =   -2   ***",
                                           "",
                                           "",
                                           "1",
                                           "    CPU TIME LOG SECONDS  - M U R V A L -   "};

// Copies the parts in order into one list, so a case reads like the print file it stands for, with
// kTrace marking where the first report falls.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& p : parts) lines.insert(lines.end(), p.begin(), p.end());
  return lines;
}

TEST(FirstErrorText, TheMessageNearTheFirstReportWithoutTheTraceback) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> text;
  };
  // A blank line separates a message from the echo lines above it, as in the first case. Where
  // echo lines stand directly above, the line marked ERROR is kept alone, while an unmarked block
  // such as the remedy case is kept whole. In the case without a report the blank line ends the
  // text, so "x" is left out; the first line's indent of one blank is taken off both lines, and
  // "next", indented by three blanks, comes out with two.
  const Case cases[] = {
      {"message before the report, after echo lines",
       joined({{"   WAVE PARAMETER .....................:    3", "",
                "   NO DATA FOR WAVE CASE NO    3 ON FILE"},
               kTrace,
               kCallers}),
       {"NO DATA FOR WAVE CASE NO    3 ON FILE"}},
      {"message after the report, callers after it",
       joined({{"   TOTAL NO OF LOAD STEPS :    15"},
               kTrace,
               {"       UNDEFINED SINGLE  RISER SYSTEM : IATYPS =   6"},
               kCallers}),
       {"UNDEFINED SINGLE  RISER SYSTEM : IATYPS =   6"}},
      {"an echo line marked as an error, in its paragraph",
       joined({{"   Unit name for mass   (UM) = MG", "   Conversion factor to N    =    1000.0",
                "     ERROR: QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET"},
               kTrace,
               kCallers}),
       {"ERROR: QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET"}},
      {"a two-line message whose subject comes first",
       joined({{"     Data group :  VIVR FATI DAMA", "     is not given correctly."},
               kTrace,
               kCallers}),
       {"Data group :  VIVR FATI DAMA", "is not given correctly."}},
      {"a remedy after the values it speaks of",
       joined(
           {{"", " Max no of arrays on file ifndyn :   50000",
             " No of arrays required           :   56071",
             " Increase MAXDYN by setting the environmental", " parameter: TENDRA_MAXDYN_IFNDYN"},
            kTrace,
            kCallers}),
       {"Max no of arrays on file ifndyn :   50000", "No of arrays required           :   56071",
        "Increase MAXDYN by setting the environmental", "parameter: TENDRA_MAXDYN_IFNDYN"}},
      {"no message at all names the routine and label",
       joined({{"   (cfr data groups C4/E9) - Tstart =    0.00000"}, kTrace, kCallers}),
       {"ROUTINE INPFIL, LABEL 1042, REFUSED THE RUN WITHOUT A MESSAGE"}},
      {"a message without a report",
       {"   LABEL ......: 1", "", " *** ERROR INPUT *** NELSEG > 1E6", "   next", "", "x"},
       {"*** ERROR INPUT *** NELSEG > 1E6", "  next"}},
      {"neither", {"   LABEL ......: 1", "   NO CURRENT"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares the whole list, so a line too many fails as surely as a missing one; with neither
    // message nor report the list is empty.
    EXPECT_EQ(first_error_text(c.lines), c.text);
  }
}

}  // namespace
}  // namespace tendra::test::first_error_text_test
