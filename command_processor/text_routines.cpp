/*
 * Handles text for command reading and finds a user command from its abbreviated name. IGCOMN ties
 * the helpers together: IFNBLK finds the start of the name, NPARTS counts its parts, IWRDAB looks
 * up the first part that has text, and igcomn_match checks the parts after it. The commands come
 * from the shared command tables and the unit for messages from the shared reading state.
 * Positions passed in and out count from one, so the code subtracts one before it indexes a string
 * or span.
 */
#include "command_processor/text_routines.h"

#include <algorithm>
#include <array>

#include "base/file_utils.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"

namespace tendra::cmdproc {

void WRPROM(std::string_view text, int unit) {
  unit_write_prompt(unit, text);
  // The prompt has no line end, so without the flush it could stay in a buffer while the program
  // already waits for the answer.
  FLUSTD();
}

char CHRNRM(char c) {
  // A plain char may be signed; the cast keeps codes above 127 from turning negative.
  const auto code = static_cast<unsigned char>(c);
  return code >= 32 && code <= 126 ? c : ' ';
}

void REDLIN(int unit, std::string& line, int& IERR, int& IOS) {
  IERR = 0;
  IOS = unit_read(unit, line);
  if (IOS == kIoEnd) {
    // The line is cleared on both failures so that a caller cannot take earlier text for new
    // input.
    IERR = -13;
    line.clear();
    return;
  }
  if (IOS != 0) {
    IERR = -11;
    line.clear();
    return;
  }
  // The carriage return goes before the cut: a line of 160 characters plus a carriage return keeps
  // all 160.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<std::size_t>(kInputLineLength)) line.resize(kInputLineLength);
}

}  // namespace tendra::cmdproc

namespace tendra::cmdproc {

namespace {

// Text without its trailing blanks.
std::string_view text_trimmed(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Whether `part` (no trailing blanks) begins `word`.
bool part_begins_word(std::string_view part, std::string_view word) {
  return part.size() <= word.size() && word.substr(0, part.size()) == part;
}

// Element count of a rows x columns block that fits the array.
std::size_t text_block_size(std::size_t available, int rows, int columns) {
  if (rows <= 0 || columns <= 0) return 0;
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  // The count is cut to the array, so a block larger than the span fills just the span.
  return n < available ? n : available;
}

// The typed name split at its hyphens; element 0 is unused so that part numbers serve as indices.
struct NameParts {
  std::array<std::string, kMaxNameParts + 1> text;  // (1..4), 16 characters
  std::array<int, kMaxNameParts + 1> state{};       // 1 given, -1 empty, 0 none
};

// Whether command c of the user set matches the parts from K + 1 to n, and
// whether it matches exactly (every position typed in full or absent in
// both).
void igcomn_match(CommandSet& set, const NameParts& parts, int K, int n, int c, bool& matches,
                  bool& exact) {
  matches = true;
  // Parts up to K are not checked here: the caller has matched part K, and those before it are
  // empty.
  for (int j = K + 1; j <= n && matches; ++j) {
    const int w = set.command_row(j, c);
    // 0 means the command has no word at this position, so it cannot match even an empty part. An
    // empty part accepts whichever word is there.
    if (w == 0) {
      matches = false;
    } else if (parts.state[static_cast<std::size_t>(j)] == 1) {
      matches = part_begins_word(text_trimmed(parts.text[static_cast<std::size_t>(j)]),
                                 set.words[static_cast<std::size_t>(w)]);
    }
  }
  exact = matches;
  // All positions are checked, beyond n as well, so a command with more words than were typed is
  // not exact. An empty part has state -1 and rules out an exact match too.
  for (int j = 1; j <= kMaxNameParts && exact; ++j) {
    const int w = set.command_row(j, c);
    const int state = parts.state[static_cast<std::size_t>(j)];
    if (w == 0) {
      exact = state == 0;
    } else {
      exact = state == 1 && text_trimmed(parts.text[static_cast<std::size_t>(j)]) ==
                                text_trimmed(set.words[static_cast<std::size_t>(w)]);
    }
  }
}

}  // namespace

// Messages 126 and 127 are given before the tables are searched. Case is not changed, so a
// lower-case name does not match upper-case words.
int IGCOMN(std::string_view name) {
  NameParts parts;
  parts.text.fill(std::string(kMaxNamePartLength, ' '));
  const int out = reading_state().output_unit;
  const int f = IFNBLK(name);
  if (f == 0) return 0;
  const std::size_t blank = name.find(' ', static_cast<std::size_t>(f - 1));
  // e is the one-based position of the token's last character, which equals the zero-based index
  // of the blank after it. For "  SET-X A", f is 3, the blank has index 7, and the token is 7 - 3
  // + 1 = 5 characters long.
  const int e = blank == std::string_view::npos ? static_cast<int>(text_trimmed(name).size())
                                                : static_cast<int>(blank);
  const std::string_view token =
      name.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(e - f + 1));
  const int n = NPARTS(token, "-");
  if (n < 1 || n > kMaxNameParts) {
    INCERR(-126, kSeverityWarning, n, kMaxNameParts, 0.0F, 0.0F, "", "", out);
    return -126;
  }
  std::size_t p = 0;
  for (int k = 1; k <= n; ++k) {
    const std::size_t hyphen = token.find('-', p);
    const std::size_t end = hyphen == std::string_view::npos ? token.size() : hyphen;
    const std::string_view part = token.substr(p, end - p);
    if (part.size() > static_cast<std::size_t>(kMaxNamePartLength)) {
      INCERR(-127, kSeverityWarning, k, kMaxNamePartLength, 0.0F, 0.0F, "", "", out);
      return -127;
    }
    if (part.empty()) {
      parts.state[static_cast<std::size_t>(k)] = -1;
    } else {
      parts.state[static_cast<std::size_t>(k)] = 1;
      parts.text[static_cast<std::size_t>(k)].replace(0, part.size(), part);
    }
    // After a final hyphen p equals the token size, where substr still gives an empty part. For
    // "A-" the second part is therefore empty, with state -1.
    p = end + 1;
  }

  CommandSet& set = command_tables().user;
  // K becomes the first part with text. Searching there limits the candidates, as empty parts fit
  // many words.
  int K = 0;
  for (int k = 1; k <= n && K == 0; ++k) {
    if (parts.state[static_cast<std::size_t>(k)] == 1) K = k;
  }
  if (K == 0) {
    // Hyphens only: the commands that have a word at part n.
    int count = 0;
    int found = 0;
    for (int c = 1; c <= set.command_count; ++c) {
      if (set.command_row(n, c) != 0) {
        ++count;
        found = c;
      }
    }
    return count == 1 ? found : (count > 1 ? -1 : 0);
  }

  const std::string_view part_k = text_trimmed(parts.text[static_cast<std::size_t>(K)]);
  // Element 0 of the word table is skipped, so that index w from IWRDAB is also the index in
  // set.words.
  const std::span<const std::string> words = std::span<const std::string>(set.words).subspan(1);
  // The words of position K are stored together, ending just before the group of position K + 1
  // starts.
  const int last = set.group_start[static_cast<std::size_t>(K + 1)] - 1;
  int count = 0;
  int found = 0;
  // Goes through every word of the group that the part begins; the check of w against last ends
  // the search after the last word.
  for (int w = IWRDAB(part_k, words, set.group_start[static_cast<std::size_t>(K)], last); w > 0;
       w = w < last ? IWRDAB(part_k, words, w + 1, last) : 0) {
    for (int c = 1; c <= set.command_count; ++c) {
      if (set.command_row(K, c) != w) continue;
      bool matches = false;
      bool exact = false;
      igcomn_match(set, parts, K, n, c, matches, exact);
      if (!matches) continue;
      ++count;
      found = c;
      // An exact name ends the search at once. With commands SET and SETUP, "SET" gives SET, while
      // "SE" fits both and gives -1.
      if (exact) return c;
    }
  }
  return count == 1 ? found : (count > 1 ? -1 : 0);
}

int IFNBLK(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? 0 : static_cast<int>(first) + 1;
}

int INDXFR(std::string_view text, std::string_view ch, int start) {
  if (start < 1) return -1;
  if (ch.size() != 1) return -2;
  if (start > static_cast<int>(text.size())) return -3;
  const std::size_t at = text.find(ch[0], static_cast<std::size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int LINDXB(std::string_view text, std::string_view ch, int start) {
  if (start < 1) return -1;
  if (ch.size() != 1) return -2;
  if (start > static_cast<int>(text.size())) return -3;
  // rfind looks backwards from start itself: in "A-B-C" with start 3 the hyphen at position 2 is
  // found, not the one at 4.
  const std::size_t at = text.rfind(ch[0], static_cast<std::size_t>(start - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int NPARTS(std::string_view text, std::string_view separator) {
  if (text.empty()) return -1;
  if (separator.size() != 1) return -2;
  int n = 1;
  // Neighbouring separators count separately, so "A--B" has three parts, the middle one empty.
  for (char c : text) n += c == separator[0] ? 1 : 0;
  return n;
}

int IWRDAB(std::string_view part, std::span<const std::string> words, int from, int to) {
  const std::string_view wanted = text_trimmed(part);
  if (wanted.empty() || to < from) return 0;
  // Both ends of the range are clipped to the list, so a range reaching outside it is allowed.
  const int last = std::min(to, static_cast<int>(words.size()));
  for (int i = std::max(from, 1); i <= last; ++i) {
    if (part_begins_word(wanted, words[static_cast<std::size_t>(i - 1)])) return i;
  }
  return 0;
}

int INDXST(std::string_view text, std::string_view substring) {
  // Unlike the other searches, not found is -1 and not 0. An empty substring is found at position
  // 1.
  const std::size_t at = text.find(substring);
  return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

void BLNKCH(std::span<std::string> a, int length, int rows, int columns) {
  const std::size_t n = text_block_size(a.size(), rows, columns);
  for (std::size_t i = 0; i < n; ++i)
    a[i].assign(static_cast<std::size_t>(std::max(length, 0)), ' ');
}

void ZERREA(std::span<float> a, int rows, int columns) {
  const std::size_t n = text_block_size(a.size(), rows, columns);
  for (std::size_t i = 0; i < n; ++i) a[i] = 0.0F;
}

void ZERIMT(std::span<std::int32_t> a, int rows, int columns) {
  const std::size_t n = text_block_size(a.size(), rows, columns);
  for (std::size_t i = 0; i < n; ++i) a[i] = 0;
}

int IFPOS(std::span<const int> list, int from, int to) {
  const int last = std::min(to, static_cast<int>(list.size()));
  for (int i = std::max(from, 1); i <= last; ++i) {
    if (list[static_cast<std::size_t>(i - 1)] > 0) return i;
  }
  return 0;
}

void LOWCAS(std::string& buffer, int n) {
  // A negative n is raised to 0 before the cast, which would otherwise turn it into a huge count
  // and convert the whole buffer.
  const std::size_t count = std::min(buffer.size(), static_cast<std::size_t>(std::max(n, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    if (buffer[i] >= 'A' && buffer[i] <= 'Z') buffer[i] = static_cast<char>(buffer[i] - 'A' + 'a');
  }
}

}  // namespace tendra::cmdproc
