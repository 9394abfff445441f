#include "base/dialogue.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/answer_input.h"
#include "base/dialogue_access.h"
#include "base/dialogue_switches.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/line_splitting.h"

namespace tendra {

using namespace dlg;

namespace {

constexpr int kYesNoQuestion = 68;
constexpr int kYesNoAnswer = 79;
constexpr int kValueQuestion = 64;
constexpr int kValueAnswer = 70;
constexpr int kValueWidth = 70;
constexpr int kParQuestion = 80;
constexpr int kParLook = 80;
// A continued answer line (" answer &" followed by 37 blanks and the
// identifier) is longer than 80 characters; the buffer holds it whole so
// that the identifier is not cut off.
constexpr int kParBuffer = 160;
constexpr int kParItems = 12;
constexpr int kParItem = 16;
constexpr int kYesNoIdentEnd = 68;
constexpr int kParIdentEnd = 70;

bool replaying() {
  return ipar(kSwitchMacroIn) == 1;
}

bool& forced() {
  return macro_state().forced_terminal;
}

bool batch() {
  return ipar(kSwitchBatch) > 0;
}

// The first `length` characters of text, squeezed, without trailing blanks.
std::string squeezed(std::string_view text, std::size_t length) {
  std::string t = fixed_width(text, length);
  int n = static_cast<int>(length);
  int ns = 0;
  SQZBLK(t, n, ns);
  return t.substr(0, static_cast<std::size_t>(ns));
}

// Writes a prompt: all lines but the last as lines, the last as a prompt.
void show_prompt(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) say(lines[i]);
  prompt(lines.back());
}

// Echo of a replayed answer: the prompt without its leading empty line, the
// answer after the last line.
void echo(const std::vector<std::string>& lines, std::string_view answer) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].empty()) say(lines[i]);
  }
  say(lines.back() + " " + std::string(answer));
}

enum class Next { kGoOn, kAskAgain, kFail };

// Error dialogue for an answer that cannot be used.
Next error_dialogue(int kind, std::string& answer, std::string_view question, int& status) {
  SwitchCopy sw;
  int code = 0;
  MACERR(kind, answer, question, code, sw, status);
  if (status < 0) return Next::kFail;
  if (kind == 1 && code == kErrorAccept) return Next::kGoOn;
  if (code == kErrorTerminal) forced() = true;
  return Next::kAskAgain;
}

// Identifier check of a replayed answer: the text after the first
// apostrophe, up to a second one or to column `end`, against the question.
Next check_identifier(std::string& answer, int end, std::string_view question, bool silence_off,
                      int& status) {
  int p1 = 0, p2 = 0;
  FNDCHR(answer, static_cast<int>(answer.size()), '\'', p1, p2);
  if (p1 <= 0 || !(p2 == 0 || p2 >= p1 + 4)) return Next::kGoOn;
  const int last = std::min<int>(p2 > 0 ? p2 - 1 : end, answer.size());
  const std::string ident = p1 < last ? answer.substr(p1, last - p1) : std::string();
  int match = 0;
  IDCHK(1, ident, question, match);
  if (match == 1) return Next::kGoOn;
  if (silence_off) put(kSwitchSilent, 0);
  return error_dialogue(1, answer, question, status);
}

// Reads one answer for a question routine. Returns kGoOn with a usable line,
// kAskAgain after a comment, command or end of a macro file, kFail with a
// negative status in batch mode.
Next read_answer(std::string_view question, std::string& answer, int look, int& recording_unit,
                 bool& empty, int& status) {
  std::string ask(question);
  SwitchCopy sw;
  int code = 0;
  int st = 0;
  MACANS(forced() ? 1 : 0, ask, answer, look, code, sw, recording_unit, st);
  if (st < 0 && batch()) {
    status = st;
    return Next::kFail;
  }
  empty = code == kAnswerEmpty;
  if (code >= 10) code = 0;
  return code == 0 ? Next::kGoOn : Next::kAskAgain;
}

}  // namespace

void YESNO(int& IFILE, int& IRESU, std::array<int, 2>& pair56, std::string_view question,
           int& default_answer, int& answer, int& IERR) {
  IERR = 0;
  default_answer = std::clamp(default_answer, 0, 1);
  const std::string plain = squeezed(question, kYesNoQuestion);
  std::string marked = plain + (default_answer == 1 ? " (Y)" : " (N)");
  if (marked.size() > kYesNoQuestion) marked.resize(kYesNoQuestion);

  for (;;) {
    const bool from_file = replaying() && !forced();
    const std::vector<std::string> prompt = {
        "", " " + fixed_width(marked, 64) + " " + (from_file ? '>' : ':')};
    if (!from_file) show_prompt(prompt);
    std::string text(kYesNoAnswer, ' ');
    int recording_unit = 0;
    bool empty = false;
    const Next read = read_answer(marked, text, kYesNoAnswer, recording_unit, empty, IERR);
    if (read == Next::kFail) break;
    if (read == Next::kAskAgain) continue;
    int n = kYesNoAnswer;
    int ns = 0;
    SQZBLK(text, n, ns);
    if (from_file) {
      if (ipar(kSwitchDisplay) == 1) echo(prompt, text.substr(0, ns));
      const Next check = check_identifier(text, kYesNoIdentEnd, marked, false, IERR);
      if (check == Next::kFail) break;
      if (check == Next::kAskAgain) continue;
    }
    const char c = text[0];
    int value = 0;
    if (c == 'Y' || c == 'y') {
      value = 1;
    } else if (c == 'N' || c == 'n') {
      value = 0;
    } else if (c == ' ' || c == '/') {
      value = default_answer;
    } else if (c == '*') {
      forced() = true;
      continue;
    } else {
      if ((!replaying() || forced()) && !batch()) continue;
      if (error_dialogue(2, text, marked, IERR) == Next::kFail) break;
      continue;
    }
    answer = value;
    if (ipar(kSwitchMacroOut) == 1) {
      // An empty answer is recorded as "/": a line with a blank answer field
      // would be read back as a comment.
      const std::string recorded = ns == 0 ? std::string("/") : text.substr(0, ns);
      MACWRT(" ", recording_unit,
             forced() ? " *" + std::string(20, ' ') + " ' " + plain
                      : " " + fixed_width(recorded, 21) + " ' " + marked);
    }
    IERR = 0;
    break;
  }
  forced() = false;
  hand_back(IFILE, IRESU, pair56);
}

void ASKVAL(int& IFILE, int& IRESU, std::array<int, 2>& pair56, std::string& question, int NV,
            int W, std::string& values, int& IERR) {
  IERR = 0;
  W = std::min(W, kValueWidth);
  if (NV < 1 || W < 1) {
    hand_back(IFILE, IRESU, pair56);
    return;
  }
  const auto width = static_cast<std::size_t>(W);
  if (values.size() < NV * width) values.resize(NV * width, ' ');
  int nq = std::min<int>(kValueQuestion, question.size());
  int nsq = 0;
  SQZBLK(question, nq, nsq);
  const std::string q = fixed_width(question, kValueQuestion);
  if (ipar(kSwitchDisplay) == 1 || !replaying()) {
    say("");
    say(" " + q);
    say(std::string(9, ' ') + std::string(width, '-'));
  }

  for (int i = 1; i <= NV && IERR == 0; ++i) {
    const std::string nn = NV == 1 ? std::string("  ") : fmt_i(i, 2);
    const std::size_t at = (i - 1) * width;
    std::string item = values.substr(at, width);
    bool from_file = false;
    bool empty = false;
    for (;;) {
      from_file = replaying() && !forced();
      const char pc = from_file ? '>' : ':';
      if (!from_file) show_prompt({" Old" + nn + "  (" + item + ")", " New" + nn + " " + pc});
      std::string text(kValueAnswer, ' ');
      int recording_unit = 0;
      empty = false;
      const Next read = read_answer(q, text, W, recording_unit, empty, IERR);
      if (read == Next::kFail) break;
      if (read == Next::kAskAgain) continue;
      int n = kValueAnswer;
      int ns = 0;
      SQZBLK(text, n, ns);
      if (text[0] == '*') {
        forced() = true;
        continue;
      }
      empty = empty || ns == 0;
      const bool keep = empty || (text[0] == '/' && text[1] == ' ');
      if (!keep) item = fixed_width(text, width);
      if (item[0] == '>') item[0] = ' ';
      if (width > 1 && item[1] == '>') item[1] = ' ';
      if (from_file && ipar(kSwitchDisplay) == 1) {
        say(" Txt" + nn + " " + pc + " " + item);
      }
      if (ipar(kSwitchMacroOut) == 1) {
        MACWRT(" ", recording_unit,
               forced() ? std::string(" *")
               : empty  ? std::string(" /")
                        : " " + trim_trailing(item));
      }
      values.replace(at, width, item);
      break;
    }
    forced() = false;
  }
  hand_back(IFILE, IRESU, pair56);
}

namespace {

// What the rounds of one ASKPAR share: the parameters, how they are asked,
// and the answer of the round being read.
struct ParDialogue {
  int NPAR;
  std::string_view types;
  std::span<const std::string> names;
  std::span<const float> limits;
  std::span<int> ivalues;
  std::span<float> rvalues;
  std::span<std::string> cvalues;
  int& IERR;
  std::string all_question;
  bool one = false;  // one value at a time, else all on one line
  int k = 1;         // the parameter asked one at a time

  // The round: the question shown, the answer read and its items.
  std::string qtext{};
  bool from_file = false;
  std::vector<std::string> prompt{};
  std::string text{};
  int recording_unit = 0;
  int status = 0;
  bool range_check = false;
  std::array<std::string, kParItems> items{};

  char type(int j) const {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(types[j - 1])));
  }
  float lower(int j) const { return limits[2 * (j - 1)]; }
  float upper(int j) const { return limits[2 * (j - 1) + 1]; }
  std::string range_line(int j) const {
    return Line()
        .A(" Valid range of parameter")
        .I(j, 3)
        .A(" is (")
        .G(lower(j), 15, 6)
        .A(" ,")
        .G(upper(j), 15, 6)
        .A(" )")
        .str();
  }
  std::string present(int j) const {
    switch (type(j)) {
      case 'I':
        return fmt_i(ivalues[j - 1], 16);
      case 'R':
        return fixed_width(fmt_g(rvalues[j - 1], 15, 6), 16);
      default:
        return fixed_width(cvalues[j - 1], 16);
    }
  }

  // Asking all values on one line gives way to one at a time; the "!"
  // record makes a replay do the same.
  void to_one_at_a_time() {
    if (ipar(kSwitchMacroOut) == 1) {
      MACWRT(" ", recording_unit, " !" + std::string(28, ' ') + " ' " + all_question);
    }
    one = true;
    k = 1;
  }
  void record() const {
    if (ipar(kSwitchMacroOut) != 1) return;
    if (forced()) {
      MACWRT(" ", recording_unit, " *" + std::string(35, ' ') + " ' " + qtext);
      return;
    }
    const std::string_view answered = text;
    std::string recorded = trim_trailing(answered.substr(0, answered.find('\'')));
    if (recorded.empty()) recorded = "/";
    if (recorded.size() < 37) {
      MACWRT(" ", recording_unit, " " + fixed_width(recorded, 36) + " ' " + qtext);
    } else {
      MACWRT(" ", recording_unit, " " + recorded + " &");
      MACWRT(" ", recording_unit, std::string(37, ' ') + " ' " + qtext);
    }
  }
};

// How a round of ASKPAR ends: on to its next step, ask again, or done.
enum class ParRound { kOn, kAskAgain, kDone };

// The question of the round, shown unless the answer comes from a macro
// file: one parameter with its present value, or all parameters' question.
void show_par_question(ParDialogue& d) {
  d.qtext = d.one ? squeezed(d.names[d.k - 1], 36) : d.all_question;
  d.from_file = replaying() && !forced();
  const char pc = d.from_file ? '>' : ':';
  const bool short_question = d.qtext.size() < 37;
  if (d.one) {
    const std::string value = " ( " + d.present(d.k) + " ) " + pc;
    if (short_question) {
      d.prompt = {" " + fixed_width(d.qtext, 36) + value};
    } else {
      d.prompt = {" " + fixed_width(d.qtext, 64), std::string(37, ' ') + value};
    }
  } else if (short_question) {
    d.prompt = {"", " " + fixed_width(d.qtext, 36) + " " + pc};
  } else {
    d.prompt = {"", " " + fixed_width(d.qtext, 64), std::string(38, ' ') + pc};
  }
  if (!d.from_file) show_prompt(d.prompt);
}

// The answer line, a replayed one echoed and checked against the question;
// "*" hands the question to the terminal.
ParRound read_par_answer(ParDialogue& d) {
  d.text = std::string(kParBuffer, ' ');
  d.recording_unit = 0;
  bool empty = false;
  d.status = 0;
  const Next read = read_answer(d.qtext, d.text, kParLook, d.recording_unit, empty, d.status);
  if (read == Next::kFail) {
    d.IERR = d.status;
    return ParRound::kDone;
  }
  if (read == Next::kAskAgain) return ParRound::kAskAgain;
  int n = kParBuffer;
  int ns = 0;
  SQZBLK(d.text, n, ns);
  d.range_check = ipar(kSwitchRangeCheck) != 0;
  if (d.from_file) {
    if (ipar(kSwitchDisplay) == 1) echo(d.prompt, d.text.substr(0, ns));
    const Next check = check_identifier(d.text, kParIdentEnd, d.qtext, true, d.status);
    if (check == Next::kFail) {
      d.IERR = d.status;
      return ParRound::kDone;
    }
    if (check == Next::kAskAgain) return ParRound::kAskAgain;
  }
  if (d.text[0] == '*') {
    forced() = true;
    return ParRound::kAskAgain;
  }
  return ParRound::kOn;
}

// The items of the answer before its apostrophe: as many as the question
// asks, an empty answer being one "/".
ParRound split_par_answer(ParDialogue& d) {
  const auto apostrophe = d.text.find('\'');
  const std::string part = d.text.substr(0, apostrophe);
  d.items = {};
  int np = static_cast<int>(part.size());
  int nitems = 0;
  SPLITC(part, np, d.items, kParItem, nitems, kParItems);
  const bool no_item = nitems == 0;
  if (no_item && apostrophe == std::string::npos) {
    nitems = 1;
    d.items[0] = fixed_width("/", kParItem);
  }
  const int expected = d.one ? 1 : d.NPAR;
  if (nitems == expected) return ParRound::kOn;
  if (!(d.from_file && !d.one) && !no_item) {
    say(Line().A(" ** WARNING ** ").I(expected, 2).A(" input parameters are required").str());
  }
  if (!d.one) d.to_one_at_a_time();
  return ParRound::kAskAgain;
}

// The value of parameter k: "/" keeps the present one (checked against its
// range), a text is taken as it stands, a number decoded and checked.
ParRound take_one_par_value(ParDialogue& d) {
  const int k = d.k;
  const std::string item = d.items[0];
  const char t = d.type(k);
  if (trim_trailing(item) == "/") {
    if (d.range_check && (t == 'I' || t == 'R')) {
      const double v = t == 'I' ? d.ivalues[k - 1] : d.rvalues[k - 1];
      if (v < d.lower(k) || v > d.upper(k)) {
        put(kSwitchSilent, 0);
        say(" ** WARNING ** ");
        say(" Illegal value of par.: " + trim_trailing(d.names[k - 1]));
        say(" Present value: " + fmt_g(v, 15, 6));
        say(d.range_line(k));
        if (!batch()) return ParRound::kAskAgain;
        error_dialogue(2, d.text, d.qtext, d.status);
        d.IERR = d.status;
        return ParRound::kDone;
      }
    }
  } else if (t == 'C') {
    d.cvalues[k - 1] = fixed_width(item, kParItem);
    d.IERR = 0;
  } else {
    float r = 0.0f;
    int iv = 0;
    std::string decode = item;
    int decoded = 0;
    DECNUM(r, iv, decode, kParItem, decoded);
    if (decoded != 0) {
      put(kSwitchSilent, 0);
      if (error_dialogue(2, d.text, d.qtext, d.status) == Next::kFail) {
        d.IERR = d.status;
        return ParRound::kDone;
      }
      return ParRound::kAskAgain;
    }
    if (d.range_check && (r < d.lower(k) || r > d.upper(k))) {
      say(" ** WARNING ** ");
      say(d.range_line(k));
      if (!batch() && !d.from_file) return ParRound::kAskAgain;
      if (error_dialogue(3, d.text, d.qtext, d.status) == Next::kFail) {
        d.IERR = d.status;
        return ParRound::kDone;
      }
      return ParRound::kAskAgain;
    }
    if (t == 'I') {
      d.ivalues[k - 1] = iv;
    } else {
      d.rvalues[k - 1] = r;
    }
    d.IERR = 0;
  }
  d.record();
  forced() = false;
  if (k >= d.NPAR) return ParRound::kDone;
  ++d.k;
  return ParRound::kAskAgain;
}

// All values on one line: nothing is stored unless every item is good.
ParRound take_all_par_values(ParDialogue& d) {
  std::array<float, kParItems> real_values{};
  std::array<int, kParItems> int_values{};
  bool good = true;
  for (int j = 1; j <= d.NPAR && good; ++j) {
    std::string& item = d.items[j - 1];
    if (trim_trailing(item) == "/" || d.type(j) == 'C') continue;
    std::string decode = item;
    int decoded = 0;
    DECNUM(real_values[j - 1], int_values[j - 1], decode, kParItem, decoded);
    if (decoded != 0) {
      good = false;
    } else if (d.range_check &&
               (real_values[j - 1] < d.lower(j) || real_values[j - 1] > d.upper(j))) {
      say(" ** WARNING ** ");
      say(d.range_line(j));
      good = false;
    }
  }
  if (!good) {
    d.to_one_at_a_time();
    return ParRound::kAskAgain;
  }
  for (int j = 1; j <= d.NPAR; ++j) {
    const std::string& item = d.items[j - 1];
    if (trim_trailing(item) == "/") continue;
    switch (d.type(j)) {
      case 'I':
        d.ivalues[j - 1] = int_values[j - 1];
        break;
      case 'R':
        d.rvalues[j - 1] = real_values[j - 1];
        break;
      default:
        d.cvalues[j - 1] = fixed_width(item, kParItem);
        break;
    }
    d.IERR = 0;
  }
  d.record();
  return ParRound::kDone;
}

}  // namespace

void ASKPAR(int& IFILE, int& IRESU, std::array<int, 2>& pair56, std::string_view question, int NPAR,
            std::string_view types, std::span<const std::string> names,
            std::span<const float> limits, std::span<int> ivalues, std::span<float> rvalues,
            std::span<std::string> cvalues, int& IERR) {
  IERR = 10;
  if (NPAR < 1) {
    hand_back(IFILE, IRESU, pair56);
    return;
  }
  const auto npar = static_cast<std::size_t>(NPAR);
  if (types.size() < npar || names.size() < npar || limits.size() < 2 * npar ||
      ivalues.size() < npar || rvalues.size() < npar || cvalues.size() < npar) {
    IERR = -1;
    hand_back(IFILE, IRESU, pair56);
    return;
  }
  ParDialogue d{NPAR, types, names, limits, ivalues, rvalues, cvalues, IERR,
                squeezed(question, kParQuestion)};
  d.one = NPAR == 1;
  if (!replaying() && NPAR == 1) say("");
  for (;;) {
    show_par_question(d);
    ParRound next = read_par_answer(d);
    if (next == ParRound::kOn) next = split_par_answer(d);
    if (next == ParRound::kOn) next = d.one ? take_one_par_value(d) : take_all_par_values(d);
    if (next == ParRound::kDone) break;
  }
  forced() = false;
  hand_back(IFILE, IRESU, pair56);
}

void PRTIND(int NB, int NA, int NL, std::span<const std::string> lines) {
  if (replaying() && ipar(kSwitchDisplay) == 0) return;
  for (int i = 0; i < NB; ++i) say("");
  const int count = std::min<int>(NL, lines.size());
  for (int i = 0; i < count; ++i) {
    const std::string_view line = lines[i];
    say(" " + std::string(line.substr(0, std::max<std::size_t>(1, LENNBL(line)))));
  }
  for (int i = 0; i < NA; ++i) say("");
}

}  // namespace tendra
