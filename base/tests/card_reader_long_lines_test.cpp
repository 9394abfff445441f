// The card reader's account of the lines behind a card: the line number of
// the card in its file and whether a line ran past the card's last column
// with more than blanks, so that a reader that needs the whole line can
// refuse it instead of taking the cut card.
#include <gtest/gtest.h>

#include <string>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/tests/card_input.h"
#include "base/tests/card_reader_fixture.h"
#include "base/units.h"

namespace tendra::card_reader_long_lines_test {
namespace {

using CardReaderLongLines = test::CardReaderFixture;

TEST_F(CardReaderLongLines, LineNumbersAndCutLines) {
  const std::string past = std::string(kCardColumns, 'a') + " 7";
  const std::string blanks = std::string(kCardColumns, 'b') + "   \r";
  CardInput in("1\n'comment " + past + "\n" + past + "\n" + blanks + "\n2 &\n" + past + "\n3\n");
  struct Case {
    long long line;
    bool cut;
  };
  // The long comment is passed over; trailing blanks past the card are no
  // cut; a continuation line that is cut marks its card.
  const Case cases[] = {{1, false}, {3, true}, {4, false}, {5, false}, {7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    NXTCRD();
    if (c.line == 5) {
      int a = 0, b = 0;
      FRDIN2(a, b);
      EXPECT_EQ(frd_lines_read(), 6);
      EXPECT_TRUE(frd_card_cut());
      continue;
    }
    EXPECT_EQ(frd_lines_read(), c.line);
    EXPECT_EQ(frd_card_cut(), c.cut);
  }
  // Setting the input unit starts the count again.
  FRDSET(3, kCardInputUnit);
  EXPECT_EQ(frd_lines_read(), 0);
}

}  // namespace
}  // namespace tendra::card_reader_long_lines_test
