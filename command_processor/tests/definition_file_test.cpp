// The command-definition file: vokac writes it, a reader written here from
// the file layout alone checks the sections, and VOKA loads it, refusing
// files beyond the limits and bad system parameters.
#include "command_processor/definition_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/messages.h"

namespace tendra::test::definition_file_test {
namespace {

using namespace tendra::cmdproc;
using Lines = std::vector<std::string>;

constexpr int kOut = 72;
constexpr int kDefUnit = 22;
// Unit on which a file of answers is opened to play the terminal.
constexpr int kAnswers = 35;

// ---- A reader of the layout: 80-byte records, little-endian words ----

struct LayoutFile {
  std::vector<unsigned char> bytes;
  // Whole records are counted; the division drops an incomplete last one.
  int records() const { return static_cast<int>(bytes.size() / 80); }
  // Word 2 of record 11 starts at byte 10 * 80 + 4 = 804. Nothing checks the range, so a caller
  // must know that the record exists.
  std::int32_t word(int rec, int k) const {  // word k (from 1) of record rec
    const std::size_t at =
        static_cast<std::size_t>(rec - 1) * 80 + static_cast<std::size_t>(k - 1) * 4;
    std::uint32_t u = 0;
    // The value is put together from single bytes, which gives the same result on hosts of either
    // byte order. The cast to unsigned comes before the shift, so that a high byte of 128 or more
    // does not shift into a sign bit.
    for (int b = 0; b < 4; ++b) u |= static_cast<std::uint32_t>(bytes[at + b]) << (8 * b);
    return static_cast<std::int32_t>(u);
  }
  float real(int rec, int k) const {
    const std::uint32_t u = static_cast<std::uint32_t>(word(rec, k));
    float x = 0;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&x, &u, 4);
    return x;
  }
  std::string text(int rec, int first, int length) const {  // columns from 1
    const std::size_t at =
        static_cast<std::size_t>(rec - 1) * 80 + static_cast<std::size_t>(first - 1);
    return std::string(
        bytes.begin() + static_cast<std::ptrdiff_t>(at),
        bytes.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(length)));
  }
};

// A file that cannot be opened gives no bytes and so 0 records, which the tests catch by checking
// the record count.
LayoutFile read_layout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return LayoutFile{std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})};
}

// Records needed for n entries at d to a record: 13 words at 6 to a record take 18 / 6 = 3. No
// entries take no record.
int ceil_div(int n, int d) {
  return (n + d - 1) / d;
}

// The file read section by section from the layout table.
struct LayoutSections {
  std::string header;
  // The 20 words of record 2. The first eight are the counts from which the sizes of all later
  // sections follow: commands, the words in each of four groups, parameters, items and reals.
  std::vector<std::int32_t> key;
  std::vector<std::vector<std::string>> groups;
  // Flat copies of the tables, with 5 words for each command in tree, 8 in rows, and for each
  // parameter 11 in parameter_rows and 2 in types.
  std::vector<std::int32_t> tree, rows, parameter_rows, types;
  std::vector<std::string> texts, items;
  std::vector<float> reals;
  std::vector<int> first_record;  // of each section, in table order
  int help_record = 0;            // record after the reals
};

// Walks through the file with one record counter. No section stores its own place, so each has to
// be read in file order and with the right count, or all sections behind it shift.
LayoutSections read_sections(const LayoutFile& f) {
  LayoutSections s;
  int rec = 1;
  s.first_record.push_back(rec);
  s.header = f.text(rec++, 1, 80);
  for (int k = 1; k <= 20; ++k) s.key.push_back(f.word(rec, k));
  ++rec;
  ++rec;  // control information
  const auto texts = [&](int n, int length) {
    std::vector<std::string> out;
    // Entries do not cross records: 12-character words stand 6 to a record with 8 columns left
    // over, leading texts of 32 characters 2 to a record, and items 20.
    const int per = 80 / length;
    // Noted even when n is 0, so an empty section shows the same record as the one after it.
    s.first_record.push_back(rec);
    for (int i = 0; i < n; ++i)
      out.push_back(f.text(rec + i / per, 1 + (i % per) * length, length));
    rec += ceil_div(n, per);
    return out;
  };
  const auto words = [&](int n) {
    std::vector<std::int32_t> out;
    s.first_record.push_back(rec);
    // Entry 20, counted from 0, is word 1 of the next record.
    for (int i = 0; i < n; ++i) out.push_back(f.word(rec + i / 20, 1 + i % 20));
    rec += ceil_div(n, 20);
    return out;
  };
  const int commands = s.key[0], parameters = s.key[5], items = s.key[6], reals = s.key[7];
  // The four group sizes are words 2 to 5 of the key, directly after the number of commands.
  for (int g = 0; g < 4; ++g) s.groups.push_back(texts(s.key[static_cast<std::size_t>(g + 1)], 12));
  s.tree = words(5 * commands);
  s.rows = words(8 * commands);
  ++rec;  // parameter information
  s.texts = texts(parameters, 32);
  s.items = texts(items, 4);
  s.parameter_rows = words(11 * parameters);
  s.types = words(2 * parameters);
  s.first_record.push_back(rec);
  for (int i = 0; i < reals; ++i) s.reals.push_back(f.real(rec + i / 20, 1 + i % 20));
  rec += ceil_div(reals, 20);
  // The help lines start right after the reals, one to a record, and other tables point to them by
  // record number.
  s.help_record = rec;
  return s;
}

// ---- vokac and VOKA ----

struct VokacRun {
  int exit_code;
  std::string messages;
};

// Runs the compiler through the shell and collects its standard error from a file. The paths stand
// in single quotes, so they may hold blanks but no single quote.
VokacRun run_vokac(const std::string& source, const std::string& output, const TempDir& dir) {
  const std::string err = dir.path("vokac.err");
  const std::string command =
      std::string(TENDRA_VOKAC_EXE) + " '" + source + "' '" + output + "' 2> '" + err + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  // Gives -1 when the program did not end by a normal exit, so that a crash cannot pass for either
  // expected exit code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// The stream is a temporary that is closed at the end of the statement, so the text is complete on
// disk before vokac reads it.
std::string write_source(const TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.path(name);
  std::ofstream(path) << text;
  return path;
}

struct StopSeen {
  int code;
};

// A fatal error reaches the registered stop function. Throwing leaves VOKA at that point, and the
// test can then compare the exit code and the lines written so far.
void throw_stop(int code) {
  throw StopSeen{code};
}

// Does not open a capture itself, because several tests reset the units for each case and need a
// new capture after each reset.
class VokaDefinitionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    units_reset();
    clear_stop_functions();
    register_stop_function(throw_stop);
  }
  void TearDown() override {
    clear_stop_functions();
    units_reset();
  }

  // System parameters as ZINDEL passes them, with messages on kOut.
  static std::vector<int> parameters(int input_unit = 5) {
    // Entries 1 to 9 of the system parameters. The definition unit is passed to VOKA separately
    // and counts as number 10.
    return {input_unit, kOut, 3, kOut, 20, 21, 0, 0, 0};
  }

  TempDir dir_{"voka"};
};

TEST_F(VokaDefinitionFile, SampleSectionsHoldTheDerivedTables) {
  const LayoutFile f = read_layout(TENDRA_VOKA_SAMPLE);
  // Reading words from a missing or empty file would go out of range, so the test ends here in
  // that case.
  ASSERT_GT(f.records(), 0);
  const LayoutSections s = read_sections(f);
  EXPECT_EQ(s.header.substr(0, 22), "TENDRA SAMPLE COMMANDS");
  EXPECT_EQ(s.header.substr(61, 5), "1.0  ");
  EXPECT_EQ(s.header.substr(67, 8), "17.12.26");
  EXPECT_EQ(s.header.substr(76, 4), "1200");
  // 11 commands, groups of 8, 5, 3 and 0 words, 8 parameters, 13 items and 11 reals. The groups
  // add up to 16 distinct words.
  EXPECT_EQ(std::vector<std::int32_t>(s.key.begin(), s.key.begin() + 8),
            (std::vector<std::int32_t>{11, 8, 5, 3, 0, 8, 13, 11}));
  EXPECT_EQ(s.groups[0][7], "P           ");
  EXPECT_EQ(s.groups[1], (std::vector<std::string>{"PRINT       ", "PLOT        ", "AXIS        ",
                                                   "PICTURE     ", "FILE        "}));
  EXPECT_EQ(s.groups[2],
            (std::vector<std::string>{"FILE        ", "RANGE       ", "DEPENDANCY  "}));
  // Tree codes: positions among the distinct words after the same leading
  // words; column 5 the subset.
  const std::vector<std::vector<std::int32_t>> tree = {
      {1, 1, 1, 0, 0}, {1, 2, 1, 0, 0}, {2, 1, 1, 0, 0}, {2, 1, 2, 0, 0},
      {3, 1, 0, 0, 1}, {4, 1, 0, 0, 0}, {5, 1, 0, 0, 0}, {6, 0, 0, 0, 0},
      {7, 0, 0, 0, 0}, {7, 1, 0, 0, 0}, {8, 0, 0, 0, 0}};
  for (std::size_t c = 0; c < tree.size(); ++c) {
    EXPECT_EQ(std::vector<std::int32_t>(s.tree.begin() + static_cast<std::ptrdiff_t>(5 * c),
                                        s.tree.begin() + static_cast<std::ptrdiff_t>(5 * c + 5)),
              tree[c])
        << "command " << c + 1;
  }
  // SET-AXIS-DEPENDANCY: words 2, 11, 16 of COMMAND_WORDS, its one
  // parameter in row 5, no help.
  EXPECT_EQ(std::vector<std::int32_t>(s.rows.begin() + 24, s.rows.begin() + 32),
            (std::vector<std::int32_t>{2, 11, 16, 0, 5, 1, 0, 0}));
  // SET-AXIS-RANGE's two help lines and its RANGE parameter's one.
  const int help = s.rows[16 + 6];
  EXPECT_EQ(s.rows[16 + 7], 2);
  EXPECT_EQ(f.text(help, 1, 27), "Sets the range of one axis.");
  EXPECT_EQ(f.text(help + 1, 1, 33), "The axis is chosen by its letter.");
  // Parameter row 4, with the record and the count of its help in words 8 and 9.
  const std::int32_t* range_row = &s.parameter_rows[11 * 3];
  EXPECT_EQ(f.text(range_row[7], 1, 20), "Lower and upper end.");
  EXPECT_EQ(range_row[8], 1);
  // Its default 0.0 1.0 and range -1E6 1E6 in the reals.
  EXPECT_EQ(range_row[0], 4);
  EXPECT_EQ(range_row[2], 2);
  // Word 2 is the position of the first default, counted from 1, hence the subtraction. The second
  // default then lies at the unreduced position. Word 4 points to the range in the same way.
  EXPECT_EQ(s.reals[static_cast<std::size_t>(range_row[1] - 1)], 0.0F);
  EXPECT_EQ(s.reals[static_cast<std::size_t>(range_row[1])], 1.0F);
  EXPECT_EQ(s.reals[static_cast<std::size_t>(range_row[3] - 1)], -1.0E6F);
  EXPECT_EQ(s.reals[static_cast<std::size_t>(range_row[3])], 1.0E6F);
  // AXIS: NAME as Hollerith words, default X, valid X Y Z.
  const std::int32_t* axis_row = &s.parameter_rows[11 * 2];
  EXPECT_EQ(s.texts[2], "AXIS" + std::string(28, ' '));
  // Each parameter has two words in types, so parameter 3 starts at index 4. The second of them,
  // 5, is the value kind for Hollerith words.
  EXPECT_EQ(s.types[4], 3);
  EXPECT_EQ(s.types[5], 5);
  EXPECT_EQ(s.items[static_cast<std::size_t>(axis_row[1] - 1)], "X   ");
  EXPECT_EQ(axis_row[5], 3);
  // Word 5 is the position of the first valid entry, counted from 1. The third entry is two
  // further on, which as an index is that position plus 1.
  EXPECT_EQ(s.items[static_cast<std::size_t>(axis_row[4] + 1)], "Z   ");
  // The print file's default of 10 characters in 3 items, case NOCONV in 2.
  const std::int32_t* print_row = &s.parameter_rows[0];
  // An item holds four characters, so tendra.lis is stored as "tend", "ra.l" and "is" with two
  // blanks.
  EXPECT_EQ(print_row[2], 3);
  EXPECT_EQ(s.items[static_cast<std::size_t>(print_row[1] + 1)], "is  ");
  EXPECT_EQ(print_row[10], 2);
  EXPECT_EQ(s.items[static_cast<std::size_t>(print_row[9] - 1)] +
                s.items[static_cast<std::size_t>(print_row[9])],
            "NOCONV  ");
  // help_record is itself the first of the five help lines, so the last is four records later.
  EXPECT_EQ(f.records(), s.help_record + 4) << "five help lines close the file";
}

TEST_F(VokaDefinitionFile, SectionsStartOnNewRecords) {
  // 7 words of group 1, none in groups 3 and 4, 3 leading texts, 21 items.
  std::string src = "TITLE SECTIONS\n";
  for (const char* name : {"A-X", "B", "C", "D", "E", "F"})
    src += std::string("COMMAND ") + name + "\n";
  src += "COMMAND G\n";
  src += "PARAM \"T1\" TEXT 4 80 DEFAULT \"" + std::string(28, 'a') + "\"\n";  // 7 items
  src += "PARAM \"T2\" TEXT 4 80 DEFAULT \"" + std::string(28, 'b') + "\"\n";
  // 25 characters also need 7 items, the last holding a single c. The three defaults make 21
  // items, one more than a record takes.
  src += "PARAM \"T3\" TEXT 4 80 DEFAULT \"" + std::string(25, 'c') + "\"\n";
  const std::string out = dir_.path("sections.voka");
  ASSERT_EQ(run_vokac(write_source(dir_, "sections.vokasrc", src), out, dir_).exit_code, 0);
  const LayoutFile f = read_layout(out);
  const LayoutSections s = read_sections(f);
  EXPECT_EQ(std::vector<std::int32_t>(s.key.begin(), s.key.begin() + 8),
            (std::vector<std::int32_t>{7, 7, 1, 0, 0, 3, 21, 0}));
  // header 1, key 2, control 3, group 1 on 4-5 (6 + 1), group 2 on 6,
  // groups 3 and 4 none, tree codes 7-8, rows 9-11, parameter information
  // 12, texts 13-14, items 15-16, parameter rows 17-18, types 19.
  EXPECT_EQ(s.first_record, (std::vector<int>{1, 4, 6, 7, 7, 7, 9, 13, 15, 17, 19, 20}));
  EXPECT_EQ(f.records(), 19);
  EXPECT_EQ(f.text(5, 1, 12), "G           ");
  EXPECT_EQ(f.text(14, 1, 32), "T3" + std::string(30, ' '));
  EXPECT_EQ(f.text(16, 1, 4), "c   ");
}

TEST_F(VokaDefinitionFile, VokaLoadsTheSampleAndWritesTheBanner) {
  UnitCapture out(kOut);
  // Starts at 99 so that a 0 afterwards must have been set by VOKA.
  int ierr = 99;
  VOKA(kDefUnit, TENDRA_VOKA_SAMPLE, parameters(), ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(out.lines(), (Lines{" VOKA COMMAND PROCESSOR  VERSION 3.5",
                                " TENDRA SAMPLE COMMANDS/17.12.26 1.0   1200", ""}));
  CommandSet& u = command_tables().user;
  EXPECT_EQ(u.command_count, 11);
  EXPECT_EQ(u.word_count, 16);
  EXPECT_EQ(u.parameter_count, 8);
  EXPECT_EQ(u.item_count, 13);
  EXPECT_EQ(u.real_count, 11);
  // Entry 0 is not used. Each start is the one before plus the size of that group: 1, 1 + 8 = 9, 9
  // + 5 = 14, 14 + 3 = 17. The empty fourth group starts where it ends, at 17.
  EXPECT_EQ(u.group_start, (std::array<std::int32_t, 6>{0, 1, 9, 14, 17, 17}));
  EXPECT_EQ(u.words[16], "DEPENDANCY  ");
  // The accessors take the column first and then the row, both from 1: column 5 of command 4 is
  // the first parameter of SET-AXIS-DEPENDANCY.
  EXPECT_EQ(u.command_row(5, 4), 5);
  EXPECT_EQ(u.tree_code(5, 5), 1);
  EXPECT_EQ(u.parameter_row(7, 6), 5);
  EXPECT_EQ(u.parameter_type(1, 5), 2);
  EXPECT_EQ(u.parameter_texts[7], "PLOT NAME" + std::string(23, ' '));
  EXPECT_EQ(u.reals[5], 1.5F);
  EXPECT_TRUE(unit_connected(kDefUnit)) << "help texts are read from the open file later";
}

TEST_F(VokaDefinitionFile, InternalCommandSetAndCharacterTable) {
  // The internal set and the character table are built in, so no definition file is opened here.
  INITBL();
  CommandSet& s = command_tables().internal;
  EXPECT_EQ(s.command_count, 16);
  EXPECT_EQ(s.group_start, (std::array<std::int32_t, 6>{0, 1, 14, 22, 26, 26}));
  // CHANGE-PARAMETER-RANGE: words CHANGE, PARAMETER, RANGE; tree 4,2,2.
  EXPECT_EQ(s.words[static_cast<std::size_t>(s.command_row(3, 11))], "RANGE       ");
  EXPECT_EQ(s.tree_code(2, 11), 2);
  EXPECT_EQ(s.tree_code(3, 11), 2);
  // ABORT's question: NAME as Hollerith words, default YES, five entries.
  EXPECT_EQ(s.parameter_texts[3], "DO YOU REGRET ?" + std::string(17, ' '));
  EXPECT_EQ(s.parameter_type(2, 3), 5);
  EXPECT_EQ(s.items[static_cast<std::size_t>(s.parameter_row(2, 3))], "YES ");
  // Column 5 gives the first valid entry, and adding 4 reaches the last of the five.
  EXPECT_EQ(s.items[static_cast<std::size_t>(s.parameter_row(5, 3) + 4)], "NO  ");
  EXPECT_EQ(s.items[21], "OFF ");
  EXPECT_EQ(s.reals[3], 3.0F);
  for (int c = 1; c <= 16; ++c) {
    const bool keeps_case = c == 12 || c == 14 || c == 15 || c == 16;
    EXPECT_EQ(s.parameter_row(8, c), keeps_case ? 1 : 0) << "command " << c;
  }
  const std::string& t = command_tables().character_table;
  ASSERT_EQ(t.size(), 91U);
  // The tests below fix the order of the table as well as its contents, since places in it are
  // checked by index.
  EXPECT_EQ(t.substr(0, 29), "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]");
  EXPECT_EQ(t.substr(55, 14), "{|}0123456789 ");
  EXPECT_EQ(t[76], '<');
  EXPECT_EQ(t[87], '$');
  EXPECT_EQ(t[83], '!');
  EXPECT_EQ(t.substr(69), "+-*/=()<>,.;:?!\"'@$&%_");
}

// A source of `commands` commands of four words, with exactly `words`
// distinct words, `parameters` parameters, `items` items and `reals` reals.
std::string limit_source(int commands, int words, int text_parameters, int real_parameters) {
  std::string src = "TITLE LIMITS\n";
  int distinct = 0;
  int text_left = text_parameters;
  int real_left = real_parameters;
  for (int c = 1; c <= commands; ++c) {
    std::string name;
    for (int part = 1; part <= 4; ++part) {
      // Each part gets a word of its own while distinct words are wanted,
      // then the group's first word again.
      const bool fresh = distinct < words;
      // New words are used up from the front. With 900 words the first 225 commands take four each
      // and the other 31 are all named A1-B1-C1-D1. With 901, command 226 still gets the new word
      // A226 and then falls back to B1-C1-D1.
      if (fresh) ++distinct;
      name += (part > 1 ? "-" : "") + std::string(1, static_cast<char>('A' + part - 1)) +
              std::to_string(fresh ? c : 1);
    }
    src += "COMMAND " + name + "\n";
    // Takes the rounded-up share of what is left, so the last command, which divides by 1, gets
    // all the rest. For 450 parameters and 256 commands the first 194 commands get 2 and the other
    // 62 get 1.
    const int share_text = (text_left + (commands - c)) / (commands - c + 1);
    const int share_real = (real_left + (commands - c)) / (commands - c + 1);
    for (int k = 0; k < share_text; ++k) src += "PARAM \"T\" TEXT 4 8 DEFAULT abcdefgh\n";
    for (int k = 0; k < share_real; ++k) src += "PARAM \"R\" REAL 2 2 DEFAULT 1 2\n";
    text_left -= share_text;
    real_left -= share_real;
  }
  return src;
}

TEST_F(VokaDefinitionFile, FullUserLimitsLoad) {
  // 256 commands, 900 words, 900 parameters, 900 items, 900 reals.
  const std::string out = dir_.path("full.voka");
  // Each of the 450 text parameters has a default of two items, and each of the 450 real ones a
  // default of two reals. That brings parameters, items and reals to 900 together.
  const VokacRun run =
      run_vokac(write_source(dir_, "full.vokasrc", limit_source(256, 900, 450, 450)), out, dir_);
  ASSERT_EQ(run.exit_code, 0) << run.messages;
  // Counts that just reach the limits give no warning.
  EXPECT_EQ(run.messages, "");
  UnitCapture capture(kOut);
  int ierr = 99;
  VOKA(kDefUnit, out, parameters(), ierr);
  ASSERT_EQ(ierr, 0);
  const CommandSet& u = command_tables().user;
  EXPECT_EQ(u.command_count, 256);
  EXPECT_EQ(u.word_count, 900);
  EXPECT_EQ(u.parameter_count, 900);
  EXPECT_EQ(u.item_count, 900);
  EXPECT_EQ(u.real_count, 900);
  // The tables count from 1, so index 900 is the last entry. It holds the end of the last default,
  // which shows that the load did not stop early.
  EXPECT_EQ(u.reals[900], 2.0F);
  EXPECT_EQ(u.items[900], "efgh");
}

// One count above its limit, with the two lines VOKA writes for it and the warning vokac gives for
// the same file.
struct LimitCase {
  const char* name;
  int commands, words;
  Lines fatal;
  const char* warning;
};

TEST_F(VokaDefinitionFile, CountsBeyondTheLimitsAreFatal) {
  const std::vector<LimitCase> cases = {
      {"commands",
       257,
       300,
       {" *** FATAL VOKA ERROR 121 ***", " TOO MANY COMMANDS IN COMMAND SET :257  MAX IS :256"},
       "vokac: warning: 257 commands, more than the 256 the command processor loads\n"},
      {"words",
       256,
       901,
       {" *** FATAL VOKA ERROR 123 ***",
        " TOO MANY COMMAND PARTS IN COMMAND SET :901  MAX IS :900"},
       "vokac: warning: 901 words, more than the 900 the command processor loads\n"},
  };
  for (const LimitCase& c : cases) {
    const std::string out = dir_.path(std::string(c.name) + ".voka");
    const VokacRun run = run_vokac(write_source(dir_, std::string(c.name) + ".vokasrc",
                                                limit_source(c.commands, c.words, 0, 0)),
                                   out, dir_);
    // vokac still writes the file and ends with 0. The refusal is left to VOKA, which needs the
    // file to exist for this test.
    ASSERT_EQ(run.exit_code, 0) << run.messages;
    EXPECT_EQ(run.messages, c.warning);
    // The previous case left VOKA through the exception, so the units are reset before the next
    // load.
    units_reset();
    UnitCapture capture(kOut);
    int code = 0;
    int ierr = 0;
    try {
      VOKA(kDefUnit, out, parameters(), ierr);
    } catch (const StopSeen& s) {
      // code stays 0 if VOKA returns normally, which makes the comparison below fail.
      code = s.code;
    }
    EXPECT_EQ(code, kExitFatal) << c.name;
    // The banner is absent, so the counts are refused before it would be written.
    EXPECT_EQ(capture.lines(), c.fatal) << c.name;
  }
}

TEST_F(VokaDefinitionFile, UnreadableFileNamesTheFailingRecord) {
  // A key information that promises 200 commands in a file of 7 records:
  // their tree codes run past the end at record 8.
  const std::string out = dir_.path("short.voka");
  ASSERT_EQ(run_vokac(write_source(dir_, "short.vokasrc", "COMMAND ONE\n"), out, dir_).exit_code,
            0);
  ASSERT_EQ(read_layout(out).records(), 7);
  {
    std::fstream f(out, std::ios::in | std::ios::out | std::ios::binary);
    // Byte 80 is the first word of record 2, the number of commands. 200 fits in the lowest byte,
    // which comes first. Tree codes for 200 commands are 1000 words or 50 records, starting at
    // record 5.
    f.seekp(80);
    const char commands[4] = {static_cast<char>(200), 0, 0, 0};
    // The enclosing block closes the stream after this, so the change is on disk when VOKA opens
    // the file.
    f.write(commands, 4);
  }
  UnitCapture capture(kOut);
  int ierr = 0;
  EXPECT_THROW(VOKA(kDefUnit, out, parameters(), ierr), StopSeen);
  EXPECT_EQ(capture.lines(),
            (Lines{" *** FATAL VOKA ERROR 140 ***",
                   " ERROR WHEN READING COMMANDS FROM COMMAND FILE, RECORD NO.:   8"}));
}

TEST_F(VokaDefinitionFile, TablesPointingOutsideThemselvesAreRefused) {
  // The sample's layout (see SampleSectionsHoldTheDerivedTables): command
  // rows from record 11, parameter rows from 22, types on 27.
  struct Corruption {
    int record, word;
    std::int32_t value;
    Lines lines;
  };
  const std::string record_140 = " ERROR WHEN READING COMMANDS FROM COMMAND FILE, RECORD NO.:";
  const std::string record_141 = " ERROR WHEN READING PARAMETERS FROM COMMAND FILE, RECORD NO.:";
  // Each value is one past the end of the table it points into. Command rows have 8 words and a
  // record holds 20, so word 5 of record 12 is the 25th word, the first of row 4. Word 6 of record
  // 27 is the second type word of parameter 3.
  const std::vector<Corruption> cases = {
      {12,
       5,
       17,
       {" *** FATAL VOKA ERROR 140 ***",
        record_140 + "  12"}},  // SET-AXIS-DEPENDANCY: word 17 of 16
      {11, 5, 9, {" *** FATAL VOKA ERROR 140 ***", record_140 + "  11"}},   // parameter 9 of 8
      {22, 2, 14, {" *** FATAL VOKA ERROR 141 ***", record_141 + "  22"}},  // item 14 of 13
      {27, 6, 6, {" *** FATAL VOKA ERROR 141 ***", record_141 + "  27"}},   // value kind 6
  };
  const LayoutFile sample = read_layout(TENDRA_VOKA_SAMPLE);
  for (const Corruption& c : cases) {
    // Starts from an unchanged copy each time, so a case has exactly one wrong word.
    LayoutFile f = sample;
    const std::size_t at =
        static_cast<std::size_t>(c.record - 1) * 80 + static_cast<std::size_t>(c.word - 1) * 4;
    // Writes the lowest byte first, the reverse of LayoutFile::word.
    for (int b = 0; b < 4; ++b)
      f.bytes[at + static_cast<std::size_t>(b)] =
          static_cast<unsigned char>(static_cast<std::uint32_t>(c.value) >> (8 * b));
    const std::string path = dir_.path("corrupt.voka");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()),
               static_cast<std::streamsize>(f.bytes.size()));
    units_reset();
    UnitCapture capture(kOut);
    int ierr = 0;
    EXPECT_THROW(VOKA(kDefUnit, path, parameters(), ierr), StopSeen);
    // The message names the record that holds the bad word, so the tables are checked while their
    // place in the file is still known.
    EXPECT_EQ(capture.lines(), c.lines) << "record " << c.record << " word " << c.word;
  }
}

TEST_F(VokaDefinitionFile, SystemParametersAndOpening) {
  struct ParameterCase {
    int definition_unit;
    std::vector<int> parameters;
    int status;
  };
  // Zero or a negative unit number gives -1, except for number 3, where 0 is allowed.
  const std::vector<ParameterCase> cases = {
      {0, parameters(), -1},                              // number 10 is 0
      {kDefUnit, {5, 0, 3, 6, 20, 21, 0, 0, 0}, -1},      // number 2 is 0
      {kDefUnit, {5, kOut, 3, 6, 0, 21, 0, 0, 0}, -1},    // number 5 is 0
      {kDefUnit, {5, kOut, 3, 6, 20, -21, 0, 0, 0}, -1},  // negative
      {kDefUnit, {5, kOut, 0, 6, 20, 21, 0, 0, 0}, 0},    // number 3 may be 0
  };
  for (const ParameterCase& c : cases) {
    units_reset();
    UnitCapture capture(kOut);
    int ierr = 99;
    VOKA(c.definition_unit, TENDRA_VOKA_SAMPLE, c.parameters, ierr);
    EXPECT_EQ(ierr, c.status);
  }
  units_reset();
  UnitCapture capture(kOut);
  int ierr = 0;
  const std::string missing = dir_.path("missing.voka");
  VOKA(kDefUnit, missing, parameters(), ierr);
  // A file that cannot be opened is an ordinary error with status -2; VOKA returns and the stop
  // function is not called.
  EXPECT_EQ(ierr, -2);
  const Lines lines = capture.lines();
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], " ** VOKA ERROR  10 ** ");
  // The name is cut to 35 characters. The status is the system's error number, right-aligned in
  // ten columns: nine blanks and one digit.
  EXPECT_EQ(lines[1], " ERROR IN OPENING FILE : \"" + missing.substr(0, 35) +
                          "\", IOSTAT =" + std::string(9, ' ') + std::to_string(ENOENT));
}

TEST_F(VokaDefinitionFile, BlankNameIsAskedForOnTheTerminal) {
  // The answer is cut to 61 characters: room left after the prompt.
  const std::string sample = TENDRA_VOKA_SAMPLE;
  // Pads the name with n so that the whole path has 61 characters. The prompt takes 19 of the 80
  // columns, which leaves exactly these 61. The temporary directory's path must be shorter than
  // that.
  const std::string link = dir_.path(std::string(61 - dir_.path("").size(), 'n'));
  ASSERT_EQ(link.size(), 61U);
  std::filesystem::create_symlink(sample, link);
  // If the answer were not cut at 61 characters, the extra text would make it the name of a file
  // that does not exist.
  const std::string answers = write_source(dir_, "answers.txt", link + "extra-ignored\n");
  UnitOpen how;
  how.status = kOpenOld;
  ASSERT_EQ(unit_open(kAnswers, answers, how), 0);
  UnitCapture capture(kOut);
  int ierr = 99;
  VOKA(kDefUnit, "   ", parameters(kAnswers), ierr);
  EXPECT_EQ(ierr, 0);
  const Lines lines = capture.lines();
  ASSERT_FALSE(lines.empty());
  // The prompt is written without a line end, so the first banner line continues it.
  EXPECT_EQ(lines[0], "COMMAND FILE NAME:  VOKA COMMAND PROCESSOR  VERSION 3.5");

  // The terminal input ends while asking: no file, no endless question.
  units_reset();
  const std::string empty = write_source(dir_, "empty.txt", "");
  ASSERT_EQ(unit_open(kAnswers, empty, how), 0);
  UnitCapture again(kOut);
  VOKA(kDefUnit, "", parameters(kAnswers), ierr);
  EXPECT_EQ(ierr, -2);
  // One prompt and no error message: the end of the input is not treated as a blank answer, which
  // would be asked for again.
  EXPECT_EQ(again.lines(), (Lines{"COMMAND FILE NAME: "}));
}

TEST_F(VokaDefinitionFile, BlankTitleBannerAndShortRecords) {
  const std::string out = dir_.path("untitled.voka");
  ASSERT_EQ(
      run_vokac(write_source(dir_, "untitled.vokasrc", "DATE 01.02.03\n"), out, dir_).exit_code, 0);
  UnitCapture capture(kOut);
  int ierr = 99;
  VOKA(kDefUnit, out, parameters(), ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(capture.lines(),
            (Lines{" VOKA COMMAND PROCESSOR  VERSION 3.5", " /01.02.03           ", ""}));
  // A source without commands still gives a file that loads, with an empty user set.
  EXPECT_EQ(command_tables().user.command_count, 0);
}

TEST_F(VokaDefinitionFile, TransferArgumentChecks) {
  std::vector<std::int32_t> v(4, 0);
  std::vector<std::string> t(2);
  struct TransferCase {
    int unit, direction, form, record, count, length, status;
  };
  // Each case has one bad argument, and the status tells which: unit, direction, form, record,
  // count or length, from -991 to -996.
  const std::vector<TransferCase> cases = {
      {0, 2, 2, 1, 1, 4, -991},   {100, 2, 2, 1, 1, 4, -991}, {22, 3, 2, 1, 1, 4, -992},
      {22, 2, 0, 1, 1, 4, -993},  {22, 2, 2, 0, 1, 4, -994},  {22, 2, 2, 1, -1, 4, -995},
      {22, 2, 2, 1, 1, 81, -996},
  };
  for (const TransferCase& c : cases) {
    int rec = c.record;
    int ierr = 0;
    // The integer routine has no length argument, so the case with 81 characters goes through the
    // text routine.
    if (c.length == 4) {
      TRFINT(c.unit, c.direction, c.form, rec, v, c.count, ierr);
    } else {
      TRFTXT(c.unit, c.direction, c.form, rec, t, c.length, c.count, ierr);
    }
    EXPECT_EQ(ierr, c.status);
    // A refused call leaves the record number where it was, so the caller's position stays valid.
    EXPECT_EQ(rec, c.record);
  }
  // Direction 0 only counts: 45 integers take 3 records, 13 words of 12
  // characters 3, formatted reals 8 to a record.
  int rec = 5;
  int ierr = 0;
  // No values are moved in this direction, so the vector of 4 may be shorter than the count of 45.
  // The record number still advances, from 5 to 8, then to 11 and, with nine reals in two records,
  // to 13.
  TRFINT(22, 0, 2, rec, v, 45, ierr);
  EXPECT_EQ(rec, 8);
  TRFTXT(22, 0, 2, rec, t, 12, 13, ierr);
  EXPECT_EQ(rec, 11);
  std::vector<float> r(1);
  TRFREA(22, 0, 1, rec, r, 9, ierr);
  EXPECT_EQ(rec, 13);
  EXPECT_EQ(ierr, 0);
}

// The message is the part after the source path and begins with the number of the line at fault.
struct BadSource {
  std::string text;
  const char* message;
};

TEST_F(VokaDefinitionFile, VokacRefusesWhatTheLayoutCannotHold) {
  // Blank and comment lines count, so the parameter after an empty line is reported at 3. The long
  // word has 13 characters and the leading text 33, each one above its limit.
  const std::vector<BadSource> cases = {
      {"COMMAND OPEN\nCOMMAND ABCDEFGHIJKLM-FILE\n",
       ":2: word ABCDEFGHIJKLM longer than 12 characters"},
      {"COMMAND OPEN\n\nPARAM \"X\" COMPLEX 1 1\n", ":3: unknown parameter type COMPLEX"},
      {"COMMAND OPEN\nPARAM \"X\" 5 1 1\n", ":2: unknown parameter type 5"},
      {"COMMAND OPEN\nPARAM \"X\" TEXT 6 1\n", ":2: value kind 6 outside 1-5"},
      {"# c\nCOMMAND OPEN\nPARAM \"" + std::string(33, 'L') + "\" TEXT 4 1\n",
       ":3: leading text longer than 32 characters"},
      {"COMMAND A-B-C-D-E\n", ":1: command name of more than 4 words"},
      {"COMMAND OPEN\nPARAM \"X\" NAME 5 1 VALID ON OFFF2\n",
       ":2: valid entry OFFF2 longer than 4 characters"},
  };
  for (const BadSource& b : cases) {
    const std::string src = write_source(dir_, "bad.vokasrc", b.text);
    const VokacRun run = run_vokac(src, dir_.path("bad.voka"), dir_);
    EXPECT_EQ(run.exit_code, 1) << b.text;
    // The whole output is compared, so the first error must be the only one reported.
    EXPECT_EQ(run.messages, "vokac: " + src + b.message + "\n");
  }
}

}  // namespace
}  // namespace tendra::test::definition_file_test
