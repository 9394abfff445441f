/*
 * Exercises a store of namespaces, each a growing list of fixed-width text identifiers with a
 * fixed number of integers attached, and its conversion to and from a flat integer image. Calls
 * follow an order: NSPINI sets how many namespaces there are, NSPALC shapes one, NSPADD appends
 * identifiers, and NSPPTI fills their integers. NSPSIZ gives the length that NSPIMG needs, and
 * NSPRST rebuilds the store from an image, provided none exists. The store is shared by all calls
 * rather than passed in, so the fixture releases it around each test.
 */
#include "database/namespaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::namespaces_test {
namespace {

using Lines = std::vector<std::string>;
using Image = std::vector<std::int32_t>;

constexpr int kMsg = 84;

class Namespaces : public ::testing::Test {
 protected:
  // A store left over from another test would make NSPINI and NSPRST fail with -1.
  void SetUp() override { NSPFRE(); }
  void TearDown() override {
    NSPFRE();
    units_reset();
  }

  // The worked example: one namespace, two identifiers BODY0001 and
  // BODY0002 with the integers 7 and 9.
  static Image example_image() {
    // The image is a marker, the namespace count, four header words per namespace (capacity, words
    // per text, identifiers, integers per identifier), the entries, the position word and the
    // marker again. An entry is its packed text followed by its integers. The position word holds
    // its own place counted from 1, here 13. The length is 2 + 4 + 2 * (2 + 1) + 2 = 14.
    return {123456789,     1, 2,  2,        2, 1, pack4("BODY"), pack4("0001"), 7, pack4("BODY"),
            pack4("0002"), 9, 13, 123456789};
  }
};

TEST_F(Namespaces, TheWorkedImageIsWrittenAndRestored) {
  int ierr = 0;
  NSPINI(1, ierr);
  NSPALC(1, 2, 2, 1, ierr);
  int index = 0;
  NSPADD("BODY0001", index, 1, ierr);
  NSPPTI(7, 1, index, 1, ierr);
  NSPADD("BODY0002", index, 1, ierr);
  NSPPTI(9, 1, index, 1, ierr);
  ASSERT_EQ(ierr, 0);
  int length = 0;
  NSPSIZ(length, ierr);
  EXPECT_EQ(length, 14);
  Image image(14, -1);
  NSPIMG(image, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(image, example_image());

  NSPFRE();
  NSPRST(example_image(), ierr);
  ASSERT_EQ(ierr, 0);
  // The length of the string passed in decides how much text comes back: longer strings are padded
  // with blanks, shorter ones cut the identifier.
  std::string eight(8, '?');
  NSPGET(2, eight, 1, ierr);
  EXPECT_EQ(eight, "BODY0002");
  std::string twelve(12, '?');
  NSPGET(2, twelve, 1, ierr);
  EXPECT_EQ(twelve, "BODY0002    ");
  std::int32_t v = 0;
  NSPGTI(v, 1, 1, 1, ierr);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(NSPFND("BODY0002", 1), 2);
  EXPECT_EQ(NSPFND("body0002", 1), 0);
  EXPECT_TRUE(NSPHAS("BODY0001", 1));
  EXPECT_TRUE(NSPVLD(2, 1));
  EXPECT_FALSE(NSPVLD(3, 1));
  EXPECT_EQ(NSPNID(1), 2);

  // A restored image gives the same image again.
  Image again(14, 0);
  NSPIMG(again, ierr);
  EXPECT_EQ(again, example_image());
}

TEST_F(Namespaces, StatusCodesOfTheChecks) {
  std::string text = "keep";
  int ierr = 0;
  NSPGET(1, text, 1, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(text, "    ");
  EXPECT_EQ(NSPFND("X", 1), -1);
  EXPECT_EQ(NSPNID(1), 0);
  int length = 0;
  NSPSIZ(length, ierr);
  EXPECT_EQ(ierr, -1);

  NSPINI(3, ierr);
  ASSERT_EQ(ierr, 0);
  NSPINI(3, ierr);
  EXPECT_EQ(ierr, -1);
  // With a namespace number out of range the text is left alone, whereas a free namespace, a
  // missing identifier or a missing store blanks it.
  text = "keep";
  NSPGET(1, text, 0, ierr);
  EXPECT_EQ(ierr, -10);
  EXPECT_EQ(text, "keep");
  NSPGET(1, text, 2, ierr);
  EXPECT_EQ(ierr, -11);
  EXPECT_EQ(text, "    ");
  NSPALC(2, 0, 1, 0, ierr);
  EXPECT_EQ(ierr, -13);
  NSPALC(2, 1, 0, 0, ierr);
  EXPECT_EQ(ierr, -12);
  NSPALC(2, 1, 1, -1, ierr);
  EXPECT_EQ(ierr, -12);
  // Arguments are the namespace, its capacity, words per text and integers per identifier. One
  // word holds four characters, so "ABCDEFG" below is stored as "ABCD".
  NSPALC(2, 3, 1, 2, ierr);
  EXPECT_EQ(ierr, 0);
  NSPALC(2, 3, 1, 2, ierr);
  EXPECT_EQ(ierr, -11);
  int index = 0;
  NSPADD("ABCDEFG", index, 2, ierr);
  text = "keep";
  NSPGET(index + 1, text, 2, ierr);
  EXPECT_EQ(ierr, -20);
  EXPECT_EQ(text, "    ");
  NSPGET(index, text, 2, ierr);
  EXPECT_EQ(text, "ABCD");
  std::int32_t v = 5;
  // Namespace 2 has two integers per identifier, so a third is refused just like an identifier
  // that does not exist.
  NSPGTI(v, 3, 1, 2, ierr);
  EXPECT_EQ(ierr, -20);
  NSPGTI(v, 2, 1, 2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v, 0);  // integers of a new identifier start at 0
  NSPPTI(1, 1, 2, 2, ierr);
  EXPECT_EQ(ierr, -20);
  EXPECT_EQ(NSPFND("ABCDxyz", 2), 1);  // only the stored words count
  NSPDEL(2, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(NSPNID(2), 0);
  // The mark 99 shows that deleting a free or nonexistent namespace does not touch the status at
  // all.
  ierr = 99;
  NSPDEL(2, ierr);  // already free
  NSPDEL(7, ierr);  // out of range
  EXPECT_EQ(ierr, 99);
}

TEST_F(Namespaces, FullNamespaceGrowsByHalfPlusOne) {
  int ierr = 0;
  NSPINI(1, ierr);
  NSPALC(1, 4, 1, 1, ierr);
  int index = 0;
  for (const char* t : {"A", "B", "C", "D", "E"}) {
    NSPADD(t, index, 1, ierr);
    NSPPTI(index * 10, 1, index, 1, ierr);
  }
  EXPECT_EQ(index, 5);
  // Marker, count, position word and end marker make 4 words, the header 4, and five entries of
  // one text word and one integer 10. Spare capacity takes no room in the image.
  Image image(4 + 4 + 10, 0);
  NSPIMG(image, ierr);
  EXPECT_EQ(image[2], 7);  // capacity 4 + 2 + 1
  // Reading everything back shows that growing kept both the texts and the integers.
  for (int i = 1; i <= 5; ++i) {
    std::string t(1, ' ');
    NSPGET(i, t, 1, ierr);
    EXPECT_EQ(t, std::string(1, static_cast<char>('A' + i - 1)));
    std::int32_t v = 0;
    NSPGTI(v, 1, i, 1, ierr);
    EXPECT_EQ(v, 10 * i);
  }
}

TEST_F(Namespaces, EmptyNamespacesComeBackFreeAndRestoreNeedsAnEmptyStore) {
  int ierr = 0;
  NSPINI(2, ierr);
  NSPALC(2, 5, 3, 0, ierr);
  int length = 0;
  NSPSIZ(length, ierr);
  ASSERT_EQ(length, 12);
  Image image(static_cast<std::size_t>(length));
  NSPIMG(image, ierr);
  // The free namespace 1 has four zero header words. Namespace 2 keeps its capacity 5 and width 3
  // in the image although it holds nothing.
  EXPECT_EQ(image, (Image{123456789, 2, 0, 0, 0, 0, 5, 3, 0, 0, 11, 123456789}));
  NSPRST(image, ierr);
  EXPECT_EQ(ierr, -1);
  NSPFRE();
  NSPRST(image, ierr);
  EXPECT_EQ(ierr, 0);
  // A namespace without identifiers comes back as free, so it must be allocated again before use.
  EXPECT_EQ(NSPFND("X", 2), -11);
  Image short_image(3);
  NSPIMG(short_image, ierr);
  EXPECT_EQ(ierr, -30);
}

// Damaged images: each is refused with -30 and leaves no store behind.
TEST_F(Namespaces, DamagedImagesAreRefused) {
  std::vector<std::pair<std::string, Image>> cases;
  Image trailer = example_image();
  trailer[13] = 0;
  cases.emplace_back("last word", trailer);
  Image marker = example_image();
  marker[0] = 1;
  cases.emplace_back("first marker", marker);
  Image position = example_image();
  position[12] = 12;
  cases.emplace_back("position word", position);
  Image count = example_image();
  count[4] = 1000000;  // identifiers beyond the image
  cases.emplace_back("identifier count", count);
  // Two entries of this width need about 4,000,000,000 words, more than a 32-bit signed integer
  // can count, so the size check has to withstand overflow.
  Image words = example_image();
  words[3] = 2000000000;
  cases.emplace_back("words per text", words);
  Image negative = example_image();
  negative[4] = -3;
  cases.emplace_back("negative count", negative);
  Image nmax = example_image();
  nmax[1] = 400000000;
  cases.emplace_back("namespace count", nmax);
  Image minus = example_image();
  minus[1] = -1;
  cases.emplace_back("negative namespace count", minus);
  const Image whole = example_image();
  // Each proper prefix is tried, from the empty image up to 13 of the 14 words.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    cases.emplace_back("cut to " + std::to_string(n), Image(whole.begin(), whole.begin() + n));
  }
  for (const auto& [what, image] : cases) {
    int ierr = 0;
    // No NSPFRE is needed between cases, because a refused image leaves nothing that would block
    // the next restore.
    NSPRST(image, ierr);
    EXPECT_EQ(ierr, -30) << what;
    int length = 0;
    NSPSIZ(length, ierr);
    EXPECT_EQ(ierr, -1) << what;  // the store stays not initialised
  }
}

TEST_F(Namespaces, ListingLayout) {
  UnitCapture out(kMsg);
  int ierr = 1;
  // The status starts at 1, so the 0 checked below must have been set by the calls.
  NSPRST(example_image(), ierr);
  NSPLST(kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  const std::string rule = " " + std::string(55, '-');
  EXPECT_EQ(out.lines(),
            (Lines{"", "", "    N A M E S P A C E  C O N T E N T S", "",
                   " Number of namespaces:             1", " Number of words for storage:     14",
                   "", rule, " - Namespace:     1                                    -", rule, "",
                   "  nwchid    :     2", "  nint      :     1", "  # id      :     2",
                   "  max # id  :     2", "", "  id  1     : 'BODY0001'     7",
                   "  id  2     : 'BODY0002'     9"}));
  NSPLST(99, ierr);  // no unit
  EXPECT_EQ(ierr, -40);
}

}  // namespace
}  // namespace tendra::namespaces_test
