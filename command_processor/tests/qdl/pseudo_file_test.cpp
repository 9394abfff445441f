// Pseudo-files: pictures stored, listed and found again after the file is
// closed and opened, the directory read back by a reader of its own, the
// limits of the file and the open-file table, and the directory stored when
// the command processor stops the run.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/packed_text.h"
#include "command_processor/messages.h"
#include "command_processor/tests/qdl/qdl_fixture.h"

namespace tendra::test::pseudo_file_test {
namespace {

using qdl_fixture::kPrint;
using qdl_fixture::QdlTest;
using Lines = std::vector<std::string>;
// These units must differ from each other, and from the reader's 61, as they can be in use in the
// same test.
constexpr int kUnit = 23;
constexpr int kList = 74;

// The administration record as its table lays it out: counts, first
// indexes, texts of 8 words, identifiers.
struct StoredDirectory {
  std::vector<int> counts, firsts, ids;
  std::vector<std::string> texts;
};

// Reads the directory without the qdl routines, so a mistake shared by their writing and reading
// would still show. The pseudo-file has to be closed first, since it is opened here on another
// unit. The checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a
// value.
StoredDirectory read_directory_record(const std::string& path) {
  constexpr int kReaderUnit = 61;
  UnitOpen how;
  how.status = kOpenOld;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 256;
  EXPECT_EQ(unit_open(kReaderUnit, path, how), 0);
  int status = 0;
  gkit::KSFOPN(kReaderUnit, status);
  EXPECT_EQ(status, 0);
  // 512 counts, 512 first identifiers, 512 texts of 8 words and 4096 segment identifiers make 9216
  // words. The -1 keeps words that were never read from passing for the zeros that end the lists.
  std::vector<std::int32_t> adm(9216, -1);
  int nwords = 0;
  // Record 4098 follows the 4096 segment numbers and the label in 4097. The information record of
  // segment n comes after it, at 4098 + n.
  gkit::KSRGET(4098, adm, nwords, status);
  gkit::KSFCLS(kReaderUnit);
  unit_close(kReaderUnit, kCloseKeep);
  // Checked after the closing, so a failed read does not leave the unit connected.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nwords, 9216);
  StoredDirectory d;
  // A count of 0 ends the pictures. Picture p, from 0, has its count in word p, its first
  // identifier in 512 + p and its text from 1024 + 8p.
  for (int p = 0; p < 512 && adm[static_cast<std::size_t>(p)] != 0; ++p) {
    d.counts.push_back(adm[static_cast<std::size_t>(p)]);
    d.firsts.push_back(adm[static_cast<std::size_t>(512 + p)]);
    d.texts.push_back(unpack_text(std::span<const std::int32_t>(adm).subspan(
        static_cast<std::size_t>(1024 + 8 * p), 8)));
  }
  // The identifiers start behind the texts, at 1024 + 8 * 512 = 5120, and end at the first 0.
  for (int k = 0; k < 4096 && adm[static_cast<std::size_t>(5120 + k)] != 0; ++k)
    d.ids.push_back(adm[static_cast<std::size_t>(5120 + k)]);
  return d;
}

class PseudoFileTest : public QdlTest {
 protected:
  // A picture of n segments, each a line, built afresh in the buffer.
  void build_picture(const std::string& text, int n) {
    // Clears the buffer and its segments, so identifiers start at 1 again for each picture; the
    // file gives them new numbers when they are stored.
    qdl::RSTPSB(work_);
    int ierr = 0, pic = 0;
    qdl::NEWPIC(pic, text, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    for (int k = 1; k <= n; ++k) {
      // Gives k, but only because NEWSEG at the end of each round records the identifier;
      // otherwise the same one would come back.
      const int id = qdl::NXTSID(ierr);
      gkit::KSGOPN(id);
      gkit::KMOV2(0, 0, 0);
      // Line k ends at (k, 1) in a window n wide, so each segment can be told from the others when
      // displayed.
      gkit::KMOV2(static_cast<float>(k), 1, 1);
      gkit::KSGCLS();
      const std::array<float, 6> window{0, static_cast<float>(n), 0, 1, 0, 0};
      const std::array<float, 6> viewport{0, 1, 0, 0.5f, 0, 0};
      int position = 0;
      qdl::NEWSEG(id, position, window, viewport, "Segment " + std::to_string(k), kPrint, ierr);
      ASSERT_EQ(ierr, 0);
    }
  }

  // A labelled file opened for storing, its directory cached.
  void create_and_open(const std::string& path, int unit = kUnit) {
    int ierr = 0;
    // Labelling leaves the file closed, so it has to be opened afterwards, here on the same unit.
    qdl::LBLPSF(path, unit, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    open_again(path, unit);
  }

  void open_again(const std::string& path, int unit = kUnit) {
    int ierr = 0;
    qdl::OPNPSF(path, unit, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    // The cache is emptied between opening and choosing, so the directory that CHSPSF provides
    // comes from the file and not from earlier work.
    qdl::CLRPFD();
    qdl::CHSPSF(unit, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }

  // Returns the identifier that the picture got in the file, 1 for the first one stored.
  int store(int unit = kUnit) {
    int ierr = 0, ipicf = 0;
    qdl::WRIPSF(work_, ipicf, unit, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    return ipicf;
  }

  // Ends the work on the file, then closes its unit. After the pair the directory is in record
  // 4098, where read_directory_record() can find it.
  void end_and_close(int unit = kUnit) {
    int ierr = 0;
    qdl::ENDQDL(unit, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    qdl::CLSPSF(unit, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }

  void expect_two_pictures() {
    const qdl::PseudoFileDirectory& d = qdl::pseudo_file_directory();
    EXPECT_EQ(d.pictures, 2);
    // FIRST takes segments 1 to 3, so SECOND, numbered 1 and 2 in the buffer, becomes 4 and 5. The
    // 0 behind the used entries shows that nothing more was entered.
    EXPECT_EQ((std::vector<int>{d.counts[0], d.counts[1], d.counts[2]}), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ((std::vector<int>{d.firsts[0], d.firsts[1]}), (std::vector<int>{1, 4}));
    EXPECT_EQ((std::vector<int>(d.ids.begin(), d.ids.begin() + 6)),
              (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(d.texts[1], fixed_width("SECOND", 32));
  }
};

TEST_F(PseudoFileTest, TwoPicturesKeepTheirDirectoryThroughEndOpenAndCache) {
  const std::string path = dir_.path("two.psf");
  create_and_open(path);
  build_picture("FIRST", 3);
  EXPECT_EQ(store(), 1);
  build_picture("SECOND", 2);
  EXPECT_EQ(store(), 2);
  expect_two_pictures();
  end_and_close();

  // What the file itself holds, before the cache is filled from it again.
  const StoredDirectory stored = read_directory_record(path);
  EXPECT_EQ(stored.counts, (std::vector<int>{3, 2}));
  EXPECT_EQ(stored.firsts, (std::vector<int>{1, 4}));
  EXPECT_EQ(stored.ids, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(stored.texts, (std::vector<std::string>{fixed_width("FIRST", 32), fixed_width("SECOND", 32)}));

  qdl::CLRPFD();
  open_again(path);
  expect_two_pictures();

  // A stored segment and its information record: segment 5 is the second
  // line of the second picture, window 2 wide.
  int status = 0;
  gkit::KSFSEL(kUnit, status);
  std::array<std::int32_t, 18> info{};
  int nwords = 0;
  // Record 5 + 4098 = 4103. Its 18 words are six window values, six viewport values and the text
  // in six words of four characters.
  gkit::KSRGET(5 + 4098, info, nwords, status);
  ASSERT_EQ(status, 0);
  float window_xmax = 0;
  // The value is a float kept bit for bit in an integer word, so it is copied and not converted.
  std::memcpy(&window_xmax, &info[1], sizeof window_xmax);
  EXPECT_EQ(window_xmax, 2.0f);
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(info).subspan(12, 6)), fixed_width("Segment 2", 24));
  const int dev = open_log("stored.log");
  // The window and viewport the segment was built with: its line from (0, 0) to (2, 1) must appear
  // from (0, 0) to (1, 0.5).
  gkit::KWIN2(0, 2, 0, 1);
  gkit::KVPT2(0, 1, 0, 0.5f);
  gkit::KSGDSP(5);
  gkit::KDVOFF(dev);
  EXPECT_EQ(log_lines("stored.log"),
            (Lines{"LINE 0.0000 0.0000 1.0000 0.5000 PEN 1 STYLE 0", "FRAME 1"}));
}

TEST_F(PseudoFileTest, OpeningAndClosingWithoutStoringKeepsTheDirectory) {
  const std::string path = dir_.path("kept.psf");
  create_and_open(path);
  build_picture("FIRST", 3);
  store();
  build_picture("SECOND", 2);
  store();
  end_and_close();
  // The file commands' open: the cache cleared, nothing loaded, then closed.
  int ierr = 0;
  qdl::OPNPSF(path, kUnit, 1, kPrint, ierr);
  qdl::CLRPFD();
  // With an empty cache, ending must leave the stored directory alone; writing the cache out would
  // lose both pictures.
  end_and_close();
  EXPECT_EQ(read_directory_record(path).counts, (std::vector<int>{3, 2}));
}

TEST_F(PseudoFileTest, NewFileListsEmptyAndListingsAreWholeLines) {
  const std::string path = dir_.path("list.psf");
  create_and_open(path);
  forget_printed();
  qdl::PRIPSF(kPrint);
  const std::string pad(22, ' ');
  const std::string rule = " " + std::string(70, '-');
  const Lines title = {pad + "=============================", pad + "Q D L    book-keeping system ",
                       pad + "       content of pseudo-file", pad + "============================="};
  Lines empty = title;
  for (const char* l : {"", " Number of defined pictures:  0", "", " Defined pictures"}) empty.push_back(l);
  empty.push_back(rule);
  empty.push_back(" Picture        Number of  Pointer to     Picture");
  empty.push_back(" identificator  segments   first segment  text");
  empty.push_back(rule);
  for (const char* l : {"", " Number of defined segments:  0", "",
                        " Defined segments given by segment identificator", " on pseudo-file:"})
    empty.push_back(l);
  EXPECT_EQ(printed(), empty);

  build_picture("FIRST", 3);
  store();
  build_picture("SECOND", 2);
  store();
  build_picture("THIRD", 7);
  store();
  forget_printed();
  qdl::PRIPSF(kPrint);
  const Lines got = printed();
  ASSERT_GE(got.size(), 8u);
  // The last 8 lines hold the third picture and the segment list. Its first segment is 1 + 3 + 2 =
  // 6, and 3 + 2 + 7 gives 12 segments, listed ten to a line.
  const Lines tail(got.end() - 8, got.end());
  EXPECT_EQ(tail, (Lines{"        3            7            6       " + fixed_width("THIRD", 32), "",
                         " Number of defined segments: 12", "",
                         " Defined segments given by segment identificator", " on pseudo-file:",
                         "   1-  2-  3-  4-  5-  6-  7-  8-  9- 10",
                         "      11- 12"}));

  UnitCapture list(kList);
  int ierr = 0;
  qdl::LSTPSF(0, kUnit, kList, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(list.lines(), (Lines{"", " PICTURE IDENTIFICATOR :    1", " " + fixed_width("FIRST", 32), "",
                                 " PICTURE IDENTIFICATOR :    2", " " + fixed_width("SECOND", 32), "",
                                 " PICTURE IDENTIFICATOR :    3", " " + fixed_width("THIRD", 32)}));
  forget_printed();
  qdl::LSTPSF(2, kUnit, kList, kPrint, ierr);
  EXPECT_EQ(ierr, 2);
  // Still the nine lines of the first listing, three per picture without the leading blank of a
  // shared count: the refused level writes nothing to the list unit.
  EXPECT_EQ(list.lines().size(), 9u);
  EXPECT_EQ(printed(), (Lines{"", "  ** WARNING FROM THE  Q D L  SYSTEM **", "     List level out of range",
                              "     list level:  2",
                              "     Detected by routine -LSTPSF- called at or near label    801"}));
}

TEST_F(PseudoFileTest, FilesWithoutTheLabelAreRefusedAndNotEntered) {
  // A kit store whose label record holds another text.
  const std::string other = dir_.path("other.psf");
  int ierr = 0;
  qdl::LBLPSF(other, kUnit, kPrint, ierr);
  UnitOpen how;
  how.status = kOpenOld;
  how.direct = true;
  how.formatted = false;
  how.recl_words = 256;
  ASSERT_EQ(unit_open(kUnit, other, how), 0);
  int status = 0;
  gkit::KSFOPN(kUnit, status);
  std::array<std::int32_t, 5> label{};
  // 20 characters fill the five words. The file stays a proper kit store, so the label text is the
  // one reason left to refuse it.
  pack_text("NOT A PICTURE FILE  ", label);
  gkit::KSRPUT(4097, 1, label, status);
  gkit::KSFCLS(kUnit);
  unit_close(kUnit, kCloseKeep);
  // And a text file.
  const std::string text = dir_.path("text.psf");
  { std::ofstream(text) << "just text\n"; }

  struct Case {
    std::string path;
    int ierr;
  };
  // Three stages of opening: a store with another label, a file that is no kit store, and a file
  // that is absent. Each has its own code.
  for (const Case& c : {Case{other, -15}, Case{text, -14}, Case{dir_.path("absent.psf"), -12}}) {
    qdl::OPNPSF(c.path, kUnit, 1, kPrint, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.path;
    // A refused open must release the unit, or the next case could not use it.
    EXPECT_FALSE(unit_connected(kUnit)) << c.path;
    forget_printed();
    qdl::CHSPSF(kUnit, kPrint, ierr);
    // CHSPSF leaves ierr at 0 for a file that is not open, so the printed warning is the only sign
    // here.
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(printed(), (Lines{"", "  ** WARNING FROM THE  Q D L  SYSTEM **",
                                "     Specified QDL metafile is not opened",
                                "     Detected by routine -CHSPSF- called at or near label    801"}));
  }
  // Labelling overwrites whatever the file held.
  qdl::LBLPSF(text, kUnit, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  qdl::OPNPSF(text, kUnit, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(PseudoFileTest, FullOpenTableRefusesTheEleventhFile) {
  int ierr = 0;
  // All eleven are labelled beforehand without trouble, which shows that labelling takes no place
  // in the table of open files.
  for (int k = 0; k < 11; ++k) {
    qdl::LBLPSF(dir_.path("f" + std::to_string(k) + ".psf"), 40 + k, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  for (int k = 0; k < 10; ++k) {
    qdl::OPNPSF(dir_.path("f" + std::to_string(k) + ".psf"), 40 + k, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  forget_printed();
  qdl::OPNPSF(dir_.path("f10.psf"), 50, 1, kPrint, ierr);
  EXPECT_EQ(ierr, -12);
  // The refused file leaves unit 50 free, so the same call can succeed once closing unit 40 has
  // made room.
  EXPECT_FALSE(unit_connected(50));
  EXPECT_EQ(printed()[3], "     metafile: " + dir_.path("f10.psf"));
  qdl::CLSPSF(40, kPrint, ierr);
  qdl::OPNPSF(dir_.path("f10.psf"), 50, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
}

TEST_F(PseudoFileTest, FullDirectoryRefusesThePictureAndWritesNothing) {
  const std::string path = dir_.path("full.psf");
  struct Case {
    int pictures;       // pictures already stored
    int file_segments;  // segments already stored
    int segments;       // segments of the picture to store
    const char* warning;
  };
  // The first case is at the limit of 512 pictures with segments to spare. In the second, 4095 + 2
  // = 4097 passes the limit of 4096 segments by one, though a picture of one segment would still
  // fit.
  for (const Case& c : {Case{512, 512, 1, "     Too many pictures are defined"},
                        Case{1, 4095, 2, "     Too many segments are defined"}}) {
    // Both cases use the same path; labelling again discards what the case before left in it.
    create_and_open(path);
    // A directory as full as the case asks, written as the file's record.
    std::vector<std::int32_t> adm(9216, 0);
    for (int p = 0; p < c.pictures; ++p) {
      adm[static_cast<std::size_t>(p)] = 1;
      adm[static_cast<std::size_t>(512 + p)] = p + 1;
    }
    // The segments in use are given by these identifiers. In the second case the only picture
    // counts 1 segment, so the counts would not reach the limit.
    for (int k = 0; k < c.file_segments; ++k) adm[static_cast<std::size_t>(5120 + k)] = k + 1;
    int ierr = 0;
    qdl::PUTADM(adm, 9216, kUnit, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    // Closed without ENDQDL, so that the directory just written by PUTADM is what open_again()
    // loads.
    qdl::CLSPSF(kUnit, kPrint, ierr);
    open_again(path);
    // Taken after the reopening, so a change in size can come only from the attempt to store.
    const auto size_before = std::filesystem::file_size(path);
    build_picture("ONE TOO MANY", c.segments);
    forget_printed();
    int ipicf = 0;
    qdl::WRIPSF(work_, ipicf, kUnit, kPrint, ierr);
    EXPECT_EQ(ierr, -56);
    const Lines got = printed();
    ASSERT_GE(got.size(), 9u);
    EXPECT_EQ(got[2], c.warning);
    EXPECT_EQ(got[8], "     Storing current picture on QDL metafile failed");
    EXPECT_EQ(std::filesystem::file_size(path), size_before);
    std::array<int, 2> info{};
    gkit::KSGINQ(info);
    EXPECT_EQ(info[1], 2);  // label and directory only
    qdl::CLSPSF(kUnit, kPrint, ierr);
  }
}

// Carries the exit code out of the stop function to the test.
struct StopSeen {
  int code;
};

// Throwing takes control back from INCERR without ending the process, so the test can look at the
// state that the stop leaves.
void throw_stop(int code) {
  throw StopSeen{code};
}

TEST_F(PseudoFileTest, FatalStopStoresTheDirectoryAndFinishesOpenDevices) {
  const std::string path = dir_.path("stop.psf");
  create_and_open(path);
  build_picture("BEFORE THE STOP", 2);
  store();
  open_log("stop.log");
  cmdproc::register_stop_function(throw_stop);
  try {
    cmdproc::INCERR(-10, cmdproc::kSeverityFatal, 0, 0, 0, 0, "x", "", kPrint);
    // Reached only if the stop function was not called, since it throws.
    ADD_FAILURE() << "the fatal message returned";
  } catch (const StopSeen& s) {
    EXPECT_EQ(s.code, cmdproc::kExitFatal);
  }
  EXPECT_TRUE(gkit::open_devices().empty());
  std::ifstream log(dir_.path("stop.log"));
  std::string last;
  // Keeps the last line; END there shows that the device was finished and not just dropped.
  for (std::string s; std::getline(log, s);) last = s;
  EXPECT_EQ(last, "END");
  int ierr = 0;
  // ENDQDL is not called, so the directory read next was stored by the stop. The unit is closed
  // first because the reader opens the file on its own.
  qdl::CLSPSF(kUnit, kPrint, ierr);
  EXPECT_EQ(read_directory_record(path).counts, (std::vector<int>{2}));
}

}  // namespace
}  // namespace tendra::test::pseudo_file_test
