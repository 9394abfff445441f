// The per-step exchange with the external simulator over a body work area
// and a peer that records what it receives and answers as the TCP client
// delivers replies: the records byte for byte (degrees by the constant
// 57.295776, filler pairs, 19 items for 2 thrusters, none for 10), the mass
// units, the commands applied, and the replies that must fail.
#include "coupling/per_step/vorx_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "coupling/tests/vorx_model_fixture.h"
#include "coupling/vorx_codec.h"

namespace tendra::test::vorx_exchange_test {
namespace {

using namespace vorx_model;
using Lines = std::vector<std::string>;
constexpr int kPrint = 85;
// The peer: records every message and answers as the link delivers a reply
// (up to its "*", blanks behind it), or fails the link with `status`.
struct Peer {
  Lines received;
  Lines replies;
  std::size_t next = 0;
  int status = 0;

  VorxLink link() {
    return [this](std::span<const char> send, std::span<char> recv, int flag, int& ierr) {
      received.emplace_back(send.data(), send.size());
      if (status != 0) {
        ierr = status;
        return;
      }
      std::string r = next < replies.size() ? replies[next++] : "";
      if (flag != 0 && r.find('*') != std::string::npos) r.resize(r.find('*') + 1);
      r.resize(recv.size(), ' ');
      std::copy(r.begin(), r.end(), recv.begin());
      ierr = 0;
    };
  }
};

class VorxExchange : public testing::Test {
 protected:
  void SetUp() override {
    vorx_exchange_reset();
    vorx_codec_reset();
  }
  void TearDown() override {
    vorx_exchange_reset();
    vorx_codec_reset();
  }
  VorxModel model;
  Peer peer;
};

TEST_F(VorxExchange, RecordsGoOutByteForByteAndTheReplySetsTheCommands) {
  peer.replies = {reply()};
  int ierr = 0;
  vorx_exchange(model.area(), 1, 2, peer.link(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(peer.received.size(), 1U);
  // The send buffer holds the message and 20 blanks; the final LF is not sent.
  EXPECT_EQ(peer.received[0], kMessage + std::string(20, ' '));
  EXPECT_EQ(vorx_force_factor(), 1000.0F);

  // Received forces are divided by the factor and directions by 57.295776.
  EXPECT_EQ(model.command(1), std::make_pair(2.5F, 90.0F / 57.295776F));
  EXPECT_EQ(model.command(2), std::make_pair(-1.0F, 180.0F / 57.295776F));
  for (int j = 1; j <= 10; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(model.command(2 + j),
              std::make_pair(static_cast<float>(j), -static_cast<float>(j) / 57.295776F));
  }
  EXPECT_EQ(model.command(13), std::make_pair(0.0F, 0.0F));
}

TEST_F(VorxExchange, BodyOneCarriesNineteenItemsAndTheFactorIsSetAtTheFirstExchange) {
  // The first exchange of this run is its step 5; the factor is set there
  // and kept when the unit changes later.
  model.type(3) = 0;
  std::string second = "$N,1,6,1,2,3,4";
  for (int j = 0; j < 6; ++j) second += ",0,0";
  peer.replies = {reply().substr(0, reply().find(",$NEPMD,2")) + "*", second + "*"};
  int ierr = 0;
  vorx_exchange(model.area(), 5, 2, peer.link(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const std::string sent = peer.received[0];
  const std::size_t at = sent.find("$NEPMD");
  const std::string record = sent.substr(at, sent.find('\r', at) - at);
  EXPECT_EQ(std::count(record.begin(), record.end(), ','), 18);
  EXPECT_EQ(sent.substr(0, 11), "$NEWMD,1,5,");
  EXPECT_EQ(sent.find("$NEWMD,2"), std::string::npos);

  model.unit("t");
  vorx_exchange(model.area(), 6, 2, peer.link(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(model.command(1), std::make_pair(0.001F, 2.0F / 57.295776F));
  EXPECT_EQ(model.command(2), std::make_pair(0.003F, 4.0F / 57.295776F));
}

TEST_F(VorxExchange, MassUnitsGiveTheForceFactorOrFailWithTheirLine) {
  struct Case {
    const char* unit;
    float factor;
  };
  const Case cases[] = {{"MG", 1000.0F}, {"Mg", 1000.0F}, {"mg", 1000.0F}, {"KG", 1.0F},
                        {"Kg", 1.0F},    {"kG", 1.0F},    {"kg", 1.0F},    {"mG", 0.0F},
                        {"t", 0.0F},     {"kg  x", 0.0F}, {"kgs", 0.0F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    vorx_exchange_reset();
    VorxModel m;
    m.unit(c.unit);
    Peer p;
    p.replies = {reply()};
    UnitCapture print(kPrint);
    int ierr = 0;
    vorx_exchange(m.area(), 1, 2, p.link(), kPrint, ierr);
    EXPECT_EQ(vorx_force_factor(), c.factor);
    if (c.factor != 0.0F) {
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(p.received.size(), 1U);
      EXPECT_EQ(m.command(1).first, 2500.0F / c.factor);
      continue;
    }
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(p.received.empty());
    EXPECT_EQ(print.lines(), Lines{"     UNIT OF MASS NOT VALID FOR VORX SIMULATION"});
  }
}

const Lines kReport = {"", " *** ERROR RETURN FROM ROUTINE - VORXCO",
                       " *** AT OR NEAR LABEL    0, IERR =   -1   ***", ""};

TEST_F(VorxExchange, RepliesThatDoNotFitFailAndKeepWhatWasApplied) {
  // Blank fields read as success without a value: a blank ordinal and a
  // blank force must fail, not pass as 0 or as the previous thruster's.
  struct Case {
    const char* what;
    std::string reply;
    int applied;  // command pairs written before the failure
  };
  const Case cases[] = {
      {"ordinal of body 1", reply("3"), 0},
      {"ordinal of body 3", reply("1", "1"), 2},
      {"blank ordinal", reply("  "), 0},
      {"blank force", reply("1", "2", "   "), 1},
      {"empty field", reply("1", "2", ""), 0},
      {"text for a force", reply("1", "2", "lots"), 1},
      {"short reply", reply().substr(0, reply().rfind(',')) + "*", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VorxModel m;
    for (int j = 1; j <= 12; ++j) m.set_command(j, -7.0F, -7.0F);
    Peer p;
    p.replies = {c.reply};
    UnitCapture print(kPrint);
    int ierr = 0;
    vorx_exchange(m.area(), 1, 2, p.link(), kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(print.lines(), kReport);
    for (int j = 1; j <= 12; ++j) {
      SCOPED_TRACE(j);
      if (j <= c.applied) {
        EXPECT_NE(m.command(j).first, -7.0F);
      } else if (j > c.applied + 1) {
        EXPECT_EQ(m.command(j), std::make_pair(-7.0F, -7.0F));
      }
    }
  }
}

TEST_F(VorxExchange, NoDrivenBodyOrAFailedLinkFailTheExchange) {
  model.type(1) = 0;
  model.type(3) = 2;
  {
    UnitCapture print(kPrint);
    int ierr = 0;
    vorx_exchange(model.area(), 1, 2, peer.link(), kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    Lines want = {"", "     No body of the run is simulated by the external simulator"};
    want.insert(want.end(), kReport.begin(), kReport.end());
    EXPECT_EQ(print.lines(), want);
    EXPECT_TRUE(peer.received.empty());
  }
  model.type(1) = 4;
  peer.status = -2;
  UnitCapture print(kPrint);
  int ierr = 0;
  vorx_exchange(model.area(), 2, 2, peer.link(), kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(peer.received.size(), 1U);
  EXPECT_EQ(print.lines(), kReport);
}

TEST_F(VorxExchange, BuffersGrowForALongerMessageAndAreReusedOtherwise) {
  model.type(3) = 0;
  const std::string one = reply().substr(0, reply().find(",$NEPMD,2")) + "*";
  peer.replies = {one, reply(), one};
  int ierr = 0;
  vorx_exchange(model.area(), 1, 2, peer.link(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const std::size_t first = peer.received[0].size();
  model.type(3) = 4;
  vorx_exchange(model.area(), 2, 2, peer.link(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_GT(peer.received[1].size(), first);
  model.type(3) = 0;
  vorx_exchange(model.area(), 3, 2, peer.link(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(peer.received[2].size(), peer.received[1].size());
  EXPECT_EQ(peer.received[2].substr(first), std::string(peer.received[2].size() - first, ' '));
}

}  // namespace
}  // namespace tendra::test::vorx_exchange_test
