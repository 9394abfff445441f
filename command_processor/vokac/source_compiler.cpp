/*
 * Turns a text source of command definitions into the binary tables of a definition file.
 * read_definition_source parses and checks the lines, build_image flattens the commands into word,
 * tree, row, number and help tables, and place_help then turns help offsets into record numbers.
 * limit_warnings looks at the table sizes, and write_image puts the sections out in a fixed order
 * that first_help_record has to follow too. A SourceRefusal ends the work with a message and
 * status 1 before the output is opened, while a failed write reaches the caller as an exception.
 */
#include "command_processor/vokac/source_compiler.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/file_utils.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/definition_file.h"

namespace tendra::cmdproc {

namespace {

// Carries the number of the refused source line, or 0 when the source cannot be opened.
// compile_definition_source catches exactly this type, so the plain std::runtime_error of
// write_image passes it by.
struct SourceRefusal : std::runtime_error {
  int line;
  SourceRefusal(int at, const std::string& why) : std::runtime_error(why), line(at) {}
};

// One checked PARAM line. The values stay as written tokens, because the type decides in
// build_image whether they become reals or 4-character items.
struct SourceParameter {
  std::string text;
  int type = 0;
  int kind = 0;
  int maximum = 0;
  // One or more numbers for INTEGER and REAL, exactly one text for the other types.
  std::vector<std::string> default_values;
  bool has_default = false;
  // Empty without RANGE, otherwise exactly two numbers, the low bound first.
  std::vector<std::string> range;
  std::vector<std::string> valid;
  std::string case_option;
  std::vector<std::string> help;
  // Kept so that a number refused in build_image can still name its source line.
  int line = 0;
};

struct SourceCommand {
  std::vector<std::string> parts;
  // Stays 0 when the command line has no SUBSET.
  int subset = 0;
  std::vector<std::string> help;
  std::vector<SourceParameter> parameters;
};

struct SourceFile {
  // Starts all blank, so fields without a keyword and the columns between fields, such as 61,
  // reach the file as blanks.
  std::string header = std::string(kDefinitionRecordBytes, ' ');
  std::vector<SourceCommand> commands;
};

// Splits a line into blank-separated tokens; a token in double quotes may
// hold blanks (the quotes are dropped).
std::vector<std::string> source_tokens(std::string_view line, int at) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    // A quote opens quoted text only where a token starts. The closing quote ends the token even
    // without a blank after it, and an empty pair of quotes gives an empty token.
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) throw SourceRefusal(at, "unterminated quoted text");
      out.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return out;
}

std::string source_upper(std::string s) {
  UPCASE(s);
  return s;
}

// Accepts a whole decimal number from -2147483647 to 2147483647. Any character left after the
// digits, as in 12x, refuses the token; `what` names the value in the message.
int source_integer(const std::string& token, int at, std::string_view what) {
  char* end = nullptr;
  const long v = std::strtol(token.c_str(), &end, 10);
  if (token.empty() || *end != '\0' || v < -2147483647L || v > 2147483647L) {
    throw SourceRefusal(at, std::string(what) + " \"" + token + "\" is not an integer");
  }
  return static_cast<int>(v);
}

// Parses in single precision because the reals table holds floats. source_parameter calls it for
// the check alone, build_image for the value.
float source_real(const std::string& token, int at) {
  char* end = nullptr;
  const float v = std::strtof(token.c_str(), &end);
  if (token.empty() || *end != '\0') {
    throw SourceRefusal(at, "\"" + token + "\" is not a number");
  }
  return v;
}

void source_header_field(SourceFile& f, int first, int last, const std::string& text, int at,
                         std::string_view keyword) {
  // Columns are counted from 1 and both ends belong to the field: VERSION in 62 to 66 has width 5
  // and starts at offset 61.
  const std::size_t width = static_cast<std::size_t>(last - first + 1);
  if (text.size() > width) {
    throw SourceRefusal(
        at, std::string(keyword) + " text longer than " + std::to_string(width) + " characters");
  }
  std::string padded = text;
  // Padding to the full width keeps the header length unchanged and wipes all of an earlier text
  // when a keyword is repeated.
  padded.resize(width, ' ');
  f.header.replace(static_cast<std::size_t>(first - 1), width, padded);
}

SourceCommand source_command(const std::vector<std::string>& tok, int at) {
  // tok[0] is the keyword itself, so a bare command has 2 tokens and one with SUBSET n has 4.
  if (tok.size() != 2 && !(tok.size() == 4 && source_upper(tok[2]) == "SUBSET")) {
    throw SourceRefusal(at, "COMMAND takes a name and optionally SUBSET n");
  }
  SourceCommand c;
  const std::string name = source_upper(tok[1]);
  std::size_t start = 0;
  // Cuts the name at its hyphens: LIST-ALL gives LIST from offset 0 and ALL from offset 5. A
  // leading, trailing or doubled hyphen leaves an empty word, which is refused.
  while (true) {
    const std::size_t hyphen = name.find('-', start);
    const std::string part =
        name.substr(start, hyphen == std::string::npos ? std::string::npos : hyphen - start);
    if (part.empty()) throw SourceRefusal(at, "empty word in command name " + name);
    if (part.size() > static_cast<std::size_t>(kWordLength)) {
      throw SourceRefusal(at, "word " + part + " longer than 12 characters");
    }
    c.parts.push_back(part);
    if (hyphen == std::string::npos) break;
    start = hyphen + 1;
  }
  // build_image uses the word index for the four word groups and the first four places of the tree
  // and command rows, so a fifth word would collide with the fields behind them.
  if (c.parts.size() > 4) throw SourceRefusal(at, "command name of more than 4 words");
  if (tok.size() == 4) {
    c.subset = source_integer(tok[3], at, "subset");
    if (c.subset < 0) throw SourceRefusal(at, "negative subset number");
  }
  return c;
}

int source_type(const std::string& token, int at) {
  // Maps the type names and the digits 1 to 4 to type numbers. The lookup is on the upper-case
  // token, so integer and INTEGER are the same.
  static const std::map<std::string, int> kTypes = {{"INTEGER", kTypeInteger},
                                                    {"REAL", kTypeReal},
                                                    {"NAME", kTypeName},
                                                    {"TEXT", kTypeText},
                                                    {"1", 1},
                                                    {"2", 2},
                                                    {"3", 3},
                                                    {"4", 4}};
  const auto it = kTypes.find(source_upper(token));
  if (it == kTypes.end()) throw SourceRefusal(at, "unknown parameter type " + token);
  return it->second;
}

// Tells source_parameter where the value list of one keyword ends and the next keyword begins.
bool source_is_parameter_keyword(const std::string& token) {
  const std::string t = source_upper(token);
  return t == "DEFAULT" || t == "RANGE" || t == "VALID" || t == "CASE";
}

SourceParameter source_parameter(const std::vector<std::string>& tok, int at) {
  // The keyword counts as a token too, so the four required fields are tok[1] to tok[4] and the
  // options begin at tok[5].
  if (tok.size() < 5) throw SourceRefusal(at, "PARAM needs a leading text, type, kind and maximum");
  SourceParameter p;
  p.line = at;
  p.text = tok[1];
  if (p.text.size() > static_cast<std::size_t>(kLeadingTextLength)) {
    throw SourceRefusal(at, "leading text longer than 32 characters");
  }
  p.type = source_type(tok[2], at);
  p.kind = source_integer(tok[3], at, "value kind");
  if (p.kind < kKindInteger || p.kind > kKindHollerith) {
    throw SourceRefusal(at, "value kind " + tok[3] + " outside 1-5");
  }
  p.maximum = source_integer(tok[4], at, "maximum");
  // Decides how the options are read: numeric parameters take lists of numbers, the others take
  // texts. build_image makes the same distinction when it stores them.
  const bool numeric = p.type == kTypeInteger || p.type == kTypeReal;
  std::size_t i = 5;
  while (i < tok.size()) {
    const std::string keyword = source_upper(tok[i]);
    std::vector<std::string> values;
    // Gathers everything up to the next option keyword, leaving i on that keyword or at the end of
    // the tokens.
    for (++i; i < tok.size() && !source_is_parameter_keyword(tok[i]); ++i) values.push_back(tok[i]);
    if (keyword == "DEFAULT") {
      if (values.empty()) throw SourceRefusal(at, "DEFAULT without a value");
      if (!numeric && values.size() != 1) throw SourceRefusal(at, "DEFAULT of a text is one value");
      // Assignment replaces, so an option given twice keeps its last values.
      p.default_values = values;
      p.has_default = true;
    } else if (keyword == "RANGE") {
      if (!numeric || values.size() != 2) {
        throw SourceRefusal(at, "RANGE takes a low and a high bound of a number");
      }
      p.range = values;
    } else if (keyword == "VALID") {
      if (values.empty()) throw SourceRefusal(at, "VALID without entries");
      for (const std::string& v : values) {
        // build_image stores a single item for each valid entry, so a longer text would lose its
        // tail.
        if (!numeric && v.size() > static_cast<std::size_t>(kItemLength)) {
          throw SourceRefusal(at, "valid entry " + v + " longer than 4 characters");
        }
      }
      p.valid = values;
    } else if (keyword == "CASE") {
      if (values.size() != 1) throw SourceRefusal(at, "CASE takes one option");
      p.case_option = source_upper(values[0]);
    } else {
      // Goes back to the keyword as it was written: found at 5 with two values behind it, i is now
      // 8 and 8 - 1 - 2 is 5.
      throw SourceRefusal(at, "unknown PARAM keyword " + tok[i - 1 - values.size()]);
    }
    if (numeric) {
      // Numbers are tried here, and the results dropped, so that a bad one is refused while the
      // line is being read.
      for (const std::string& v : values) source_real(v, at);
    }
  }
  return p;
}

// Reads the source line by line. COMMAND opens a new command, PARAM adds to the last command, and
// HELP goes to whichever of the two came last.
SourceFile read_definition_source(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SourceRefusal(0, "cannot open the source");
  SourceFile f;
  std::string line;
  int at = 0;
  // Points into the vectors of f, whose growth can move their elements. Each COMMAND or PARAM
  // therefore sets it anew right after its push_back.
  std::vector<std::string>* help = nullptr;
  while (std::getline(in, line)) {
    ++at;
    // Files with CR LF line ends leave the CR on the line, where it would become part of the last
    // token.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t end = line.find_first_of(" \t", first);
    const std::string keyword = source_upper(line.substr(first, end - first));
    // Drops just the one blank or tab after the keyword. HELP stores this text untrimmed, so
    // further leading blanks survive as indentation, and a bare HELP adds an empty line.
    const std::string rest = end == std::string::npos ? std::string() : line.substr(end + 1);
    if (keyword == "HELP") {
      if (help == nullptr) throw SourceRefusal(at, "HELP before any COMMAND");
      if (rest.size() > static_cast<std::size_t>(kDefinitionRecordBytes)) {
        throw SourceRefusal(at, "help line longer than 80 characters");
      }
      help->push_back(rest);
      continue;
    }
    // For an empty or blank rest the search gives npos, which std::min brings down to the size so
    // that substr returns an empty text instead of throwing.
    const std::string text =
        trim_trailing(rest.substr(std::min(rest.find_first_not_of(' '), rest.size())));
    if (keyword == "TITLE") {
      source_header_field(f, 1, 60, text, at, keyword);
    } else if (keyword == "VERSION") {
      source_header_field(f, 62, 66, text, at, keyword);
    } else if (keyword == "DATE") {
      source_header_field(f, 68, 75, text, at, keyword);
    } else if (keyword == "TIME") {
      source_header_field(f, 77, 80, text, at, keyword);
    } else if (keyword == "COMMAND") {
      // The whole line is split again, keyword included, because the header text above does not
      // treat quotes.
      f.commands.push_back(source_command(source_tokens(line, at), at));
      help = &f.commands.back().help;
    } else if (keyword == "PARAM") {
      if (f.commands.empty()) throw SourceRefusal(at, "PARAM before any COMMAND");
      f.commands.back().parameters.push_back(source_parameter(source_tokens(line, at), at));
      help = &f.commands.back().parameters.back().help;
    } else {
      throw SourceRefusal(at, "unknown keyword " + keyword);
    }
  }
  return f;
}

// ---- The tables of the file ----

struct DefinitionImage {
  std::string header;
  // Indexed by word position from 1; element 0 stays empty.
  std::array<std::vector<std::string>, 5> groups;  // words of groups 1-4
  // Four tree codes and the subset number.
  std::vector<std::int32_t> tree;                  // 5 per command
  // Four word numbers, first parameter number, parameter count, first help record, help line
  // count.
  std::vector<std::int32_t> command_rows;          // 8 per command
  std::vector<std::string> texts;
  std::vector<std::string> items;
  // Parameter number, first default and count, first range value, first valid entry and count,
  // maximum, first help record and count, first case item and count. Positions count from 1, and 0
  // means absent.
  std::vector<std::int32_t> parameter_rows;   // 11 per parameter
  // The type followed by the value kind.
  std::vector<std::int32_t> parameter_types;  // 2 per parameter
  std::vector<float> reals;
  std::vector<std::string> help;
};

// Returns the position of the word counted from 1, appending it when it is new. Repeated words
// thus share one entry.
int image_position(std::vector<std::string>& list, const std::string& word) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == word) return static_cast<int>(i) + 1;
  }
  list.push_back(word);
  return static_cast<int>(list.size());
}

// Texts in 4-character items: the text cut into pieces, at least one.
std::vector<std::string> image_items(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); i += kItemLength)
    out.push_back(text.substr(i, kItemLength));
  if (out.empty()) out.emplace_back(" ");
  for (std::string& s : out) s.resize(kItemLength, ' ');
  return out;
}

// Works in two passes: the first collects the words of all commands, the second builds the rows.
// The word numbers in the rows depend on the final group sizes, so the passes cannot be merged.
DefinitionImage build_image(const SourceFile& f) {
  DefinitionImage im;
  im.header = f.header;
  // Words of each group in order of first appearance; tree codes count the
  // distinct words that follow the same leading words.
  for (const SourceCommand& c : f.commands) {
    for (std::size_t k = 0; k < c.parts.size(); ++k) image_position(im.groups[k + 1], c.parts[k]);
  }
  std::map<std::string, std::vector<std::string>> followers;
  // start[g] is the number of the first word of group g when the groups are numbered through.
  // Groups of 3 and 2 words give start[1] = 1, start[2] = 4 and start[3] = 6.
  std::array<int, 6> start{0, 1, 0, 0, 0, 0};
  for (int g = 1; g <= 4; ++g)
    start[static_cast<std::size_t>(g + 1)] =
        start[static_cast<std::size_t>(g)] +
        static_cast<int>(im.groups[static_cast<std::size_t>(g)].size());

  int parameter_row = 0;
  for (const SourceCommand& c : f.commands) {
    std::array<std::int32_t, 5> tree{};
    std::array<std::int32_t, 8> row{};
    std::string prefix;
    for (std::size_t k = 0; k < c.parts.size(); ++k) {
      // The code counts within the words seen after the same prefix. For LIST-ALL, LIST-NEW,
      // SHOW-NEW the word NEW gets code 2 after LIST but 1 after SHOW.
      tree[k] = image_position(followers[prefix], c.parts[k]);
      prefix += c.parts[k] + "-";
      // The word number ignores the prefix. In the same example LIST and SHOW are words 1 and 2,
      // ALL is 3, and NEW is 4 in both commands. Places of absent words stay 0.
      row[k] = start[k + 1] + image_position(im.groups[k + 1], c.parts[k]) - 1;
    }
    tree[4] = c.subset;
    // Parameters are numbered through all commands, so a command's own ones are consecutive from
    // this number.
    row[4] = c.parameters.empty() ? 0 : parameter_row + 1;
    row[5] = static_cast<std::int32_t>(c.parameters.size());
    row[6] = static_cast<std::int32_t>(im.help.size());  // offset; made a record number later
    row[7] = static_cast<std::int32_t>(c.help.size());
    im.help.insert(im.help.end(), c.help.begin(), c.help.end());
    im.tree.insert(im.tree.end(), tree.begin(), tree.end());
    im.command_rows.insert(im.command_rows.end(), row.begin(), row.end());

    for (const SourceParameter& p : c.parameters) {
      ++parameter_row;
      const bool numeric = p.type == kTypeInteger || p.type == kTypeReal;
      std::array<std::int32_t, 11> prow{};
      prow[0] = parameter_row;
      // Appends to the reals and returns the position of the first value, counted from 1.
      const auto add_numbers = [&im, &p](const std::vector<std::string>& values) {
        const int first = static_cast<int>(im.reals.size()) + 1;
        for (const std::string& v : values) im.reals.push_back(source_real(v, p.line));
        return first;
      };
      const auto add_items = [&im](const std::vector<std::string>& items) {
        const int first = static_cast<int>(im.items.size()) + 1;
        im.items.insert(im.items.end(), items.begin(), items.end());
        return first;
      };
      if (p.has_default) {
        if (numeric) {
          prow[1] = add_numbers(p.default_values);
          prow[2] = static_cast<std::int32_t>(p.default_values.size());
        } else {
          // A default ABCDEF becomes the items "ABCD" and "EF  ", and the count stored is 2, the
          // items rather than the texts.
          const std::vector<std::string> items = image_items(p.default_values[0]);
          prow[1] = add_items(items);
          prow[2] = static_cast<std::int32_t>(items.size());
        }
      }
      if (!p.range.empty()) prow[3] = add_numbers(p.range);
      if (!p.valid.empty()) {
        if (numeric) {
          prow[4] = add_numbers(p.valid);
        } else {
          std::vector<std::string> items;
          // An entry has at most 4 characters, so its first item holds all of it; an empty entry
          // becomes a blank item.
          for (const std::string& v : p.valid) items.push_back(image_items(v)[0]);
          prow[4] = add_items(items);
        }
        prow[5] = static_cast<std::int32_t>(p.valid.size());
      }
      prow[6] = p.maximum;
      // An offset into the help list for now, like the one in the command row. Command help
      // precedes the help of its parameters.
      prow[7] = static_cast<std::int32_t>(im.help.size());
      prow[8] = static_cast<std::int32_t>(p.help.size());
      im.help.insert(im.help.end(), p.help.begin(), p.help.end());
      if (!p.case_option.empty()) {
        const std::vector<std::string> items = image_items(p.case_option);
        prow[9] = add_items(items);
        prow[10] = static_cast<std::int32_t>(items.size());
      }
      im.texts.push_back(p.text);
      im.parameter_rows.insert(im.parameter_rows.end(), prow.begin(), prow.end());
      im.parameter_types.push_back(p.type);
      im.parameter_types.push_back(p.kind);
    }
  }
  return im;
}

// Record of the first help line: the sections before it are counted with
// the transfer routines' own record arithmetic.
int first_help_record(const DefinitionImage& im) {
  int rec = 1;
  int ierr = 0;
  const auto skip = [&rec, &ierr](int per_item_width, int count) {
    std::vector<std::string> none;
    // Passes 0 where write_image passes 1 and hands over an empty list; what counts is how the
    // call moves rec. Empty sections are passed over here as they are there.
    if (count > 0) TRFTXT(1, 0, 2, rec, none, per_item_width, count, ierr);
  };
  skip(kDefinitionRecordBytes, 1);  // header
  skip(4, 20);                      // key information
  skip(4, 20);                      // control information
  for (int g = 1; g <= 4; ++g)
    skip(kWordLength, static_cast<int>(im.groups[static_cast<std::size_t>(g)].size()));
  skip(4, static_cast<int>(im.tree.size()));
  skip(4, static_cast<int>(im.command_rows.size()));
  skip(4, 20);  // parameter information
  skip(kLeadingTextLength, static_cast<int>(im.texts.size()));
  skip(kItemLength, static_cast<int>(im.items.size()));
  skip(4, static_cast<int>(im.parameter_rows.size()));
  skip(4, static_cast<int>(im.parameter_types.size()));
  skip(4, static_cast<int>(im.reals.size()));
  return rec;
}

// Adds the first help record to each offset, one record per help line: with first = 30, offset 4
// becomes record 34. Entries without help get 0. It overwrites the offsets, so it must run exactly
// once, after build_image and before write_image.
void place_help(DefinitionImage& im) {
  const int first = first_help_record(im);
  for (std::size_t c = 0; c < im.command_rows.size(); c += 8) {
    im.command_rows[c + 6] = im.command_rows[c + 7] > 0 ? first + im.command_rows[c + 6] : 0;
  }
  for (std::size_t p = 0; p < im.parameter_rows.size(); p += 11) {
    im.parameter_rows[p + 7] = im.parameter_rows[p + 8] > 0 ? first + im.parameter_rows[p + 7] : 0;
  }
}

// Adds one line for each table above its limit; a count equal to the limit passes. The image
// itself is not changed.
std::string limit_warnings(const DefinitionImage& im) {
  std::string out;
  const auto check = [&out](std::size_t count, int limit, std::string_view what) {
    if (count > static_cast<std::size_t>(limit)) {
      out += "vokac: warning: " + std::to_string(count) + " " + std::string(what) +
             ", more than the " + std::to_string(limit) + " the command processor loads\n";
    }
  };
  std::size_t words = 0;
  for (int g = 1; g <= 4; ++g) words += im.groups[static_cast<std::size_t>(g)].size();
  check(im.command_rows.size() / 8, kUserLimits.commands, "commands");
  check(im.texts.size(), kUserLimits.parameters, "parameters");
  check(words, kUserLimits.words, "words");
  check(im.items.size(), kUserLimits.items, "items");
  check(im.reals.size(), kUserLimits.reals, "reals");
  return out;
}

constexpr int kVokacUnit = 90;

// Writes the sections one after the other, with rec carried from call to call. After the first
// error the remaining sections are skipped, and the failure is reported once the unit is closed.
void write_image(DefinitionImage& im, const std::string& output) {
  int ierr = 0;
  int ios = 0;
  OPNUNT(output, kVokacUnit, -2, 0, kUnitStdout, ierr, ios);
  if (ierr != 0) throw std::runtime_error("cannot open " + output);
  unit_empty(kVokacUnit);
  int rec = 1;
  // Takes a copy, so the transfer call gets a list of its own and the image stays as it was.
  const auto texts = [&](std::vector<std::string> items, int length) {
    if (ierr == 0 && !items.empty()) {
      TRFTXT(kVokacUnit, 1, 2, rec, items, length, static_cast<int>(items.size()), ierr);
    }
  };
  const auto integers = [&](std::vector<std::int32_t> values) {
    if (ierr == 0 && !values.empty()) {
      TRFINT(kVokacUnit, 1, 2, rec, values, static_cast<int>(values.size()), ierr);
    }
  };
  // The table sizes: commands, words of groups 1 to 4, parameters, items, reals. The other 12
  // places stay 0.
  std::vector<std::int32_t> key(20, 0);
  key[0] = static_cast<std::int32_t>(im.command_rows.size() / 8);
  for (int g = 1; g <= 4; ++g)
    key[static_cast<std::size_t>(g)] =
        static_cast<std::int32_t>(im.groups[static_cast<std::size_t>(g)].size());
  key[5] = static_cast<std::int32_t>(im.texts.size());
  key[6] = static_cast<std::int32_t>(im.items.size());
  key[7] = static_cast<std::int32_t>(im.reals.size());
  texts({im.header}, kDefinitionRecordBytes);
  integers(key);
  integers(std::vector<std::int32_t>(20, 0));  // control information
  for (int g = 1; g <= 4; ++g) texts(im.groups[static_cast<std::size_t>(g)], kWordLength);
  integers(im.tree);
  integers(im.command_rows);
  integers(std::vector<std::int32_t>(20, 0));  // parameter information
  texts(im.texts, kLeadingTextLength);
  texts(im.items, kItemLength);
  integers(im.parameter_rows);
  integers(im.parameter_types);
  if (ierr == 0 && !im.reals.empty()) {
    TRFREA(kVokacUnit, 1, 2, rec, im.reals, static_cast<int>(im.reals.size()), ierr);
  }
  // Comes last, so the number of help lines does not affect the record numbers computed by
  // place_help.
  texts(im.help, kDefinitionRecordBytes);
  // The close is attempted after a failed transfer as well, and its own error counts as a failed
  // write.
  const int close_ios = unit_close(kVokacUnit);
  if (ierr != 0 || close_ios != 0) throw std::runtime_error("cannot write " + output);
}

}  // namespace

int compile_definition_source(const std::string& source, const std::string& output,
                              std::string& messages) {
  messages.clear();
  DefinitionImage image;
  try {
    // Nothing has been written at this point, so a refused source leaves an existing output file
    // as it was.
    image = build_image(read_definition_source(source));
  } catch (const SourceRefusal& r) {
    messages = "vokac: " + source + ":" + std::to_string(r.line) + ": " + r.what() + "\n";
    return 1;
  }
  place_help(image);
  messages = limit_warnings(image);
  write_image(image, output);
  return 0;
}

}  // namespace tendra::cmdproc
