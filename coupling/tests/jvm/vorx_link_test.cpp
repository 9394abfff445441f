// The per-step exchange with the external simulator over the real link: the
// bridge opens it to a peer on the loopback interface from a blank-padded
// host name, and VORXCO's message arrives there byte for byte, the reply's
// commands come back, step after step.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "coupling/link_registration.h"
#include "coupling/per_step/vorx_exchange.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/loopback_listener.h"
#include "coupling/tests/vorx_model_fixture.h"

namespace tendra::test::vorx_link_test {
namespace {

using namespace vorx_model;

// Accepts one connection on 127.0.0.1; for each exchange reads `length`
// bytes and answers with the next reply.
class LoopbackPeer {
 public:
  LoopbackPeer() = default;
  ~LoopbackPeer() {
    // A std::thread destroyed while joinable calls std::terminate, so the thread is joined here
    // when a test left before its own join(). It also uses listener_ and received, which must
    // outlive it.
    if (thread_.joinable()) thread_.join();
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int port() const { return listener_.port(); }
  // The lists are copied into the thread, which runs on after this call returns. The replies need
  // at least as many entries as the lengths, since exchange k answers with replies[k].
  void serve(std::vector<std::size_t> lengths, std::vector<std::string> replies) {
    thread_ = std::thread([this, lengths, replies] {
      const int fd = ::accept(listener_.fd(), nullptr, nullptr);
      if (fd < 0) return;
      // A receive that gets nothing for ten seconds fails, so a message shorter than expected ends
      // the loop instead of blocking join().
      timeval limit{10, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      for (std::size_t k = 0; k < lengths.size(); ++k) {
        std::string message(lengths[k], '\0');
        std::size_t got = 0;
        // TCP is a byte stream and one recv may return only part of a message, so reading goes on
        // until the whole length is there.
        while (got < message.size()) {
          const ssize_t n = ::recv(fd, message.data() + got, message.size() - got, 0);
          if (n <= 0) break;
          got += static_cast<std::size_t>(n);
        }
        // A short message is kept too, so the test's comparison shows what did arrive; no reply
        // follows it.
        received.push_back(message.substr(0, got));
        if (got < message.size()) break;
        ::send(fd, replies[k].data(), replies[k].size(), MSG_NOSIGNAL);
      }
      ::close(fd);
    });
  }
  void join() { thread_.join(); }

  // Filled by the server thread without a lock, so read it only after join().
  std::vector<std::string> received;

 private:
  jvm::Listener listener_;
  std::thread thread_;
};

TEST(VorxLink, MessagesArriveByteForByteAndRepliesSetTheCommands) {
  TENDRA_REQUIRE_JVM();
  ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar), 0);
  vorx_exchange_reset();
  VorxModel model;
  LoopbackPeer peer;
  const std::size_t length = kMessage.size() + 20;
  // The second step's message differs only in the step numbers.
  peer.serve({length, length}, {reply() + "   ", reply("1", "2", "-2000.0")});

  // 3 blanks, 9 characters of address and 108 blanks make a 120-character name that needs trimming
  // on both sides.
  const std::string host = "   127.0.0.1" + std::string(108, ' ');
  int ierr = 99;
  INIT_VORX_LINK(host, static_cast<int>(host.size()), peer.port(), ierr);
  ASSERT_EQ(ierr, 0);

  VORXCO(model.area(), 1, 2, 6, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(model.command(1), std::make_pair(2.5F, 90.0F / 57.295776F));
  EXPECT_EQ(model.command(12), std::make_pair(10.0F, -10.0F / 57.295776F));
  VORXCO(model.area(), 2, 2, 6, ierr);
  ASSERT_EQ(ierr, 0);
  // The -2000.0 in the reply comes back as -2.0, a factor of 1000 smaller.
  EXPECT_EQ(model.command(2).first, -2.0F);
  peer.join();

  ASSERT_EQ(peer.received.size(), 2U);
  EXPECT_EQ(peer.received[0], kMessage + std::string(20, ' '));
  std::string second = kMessage;
  // Each replacement keeps the five-character length, so the peer can wait for the same byte count
  // in both steps.
  for (std::size_t at = second.find(",1,1,"); at != std::string::npos;
       at = second.find(",1,1,", at + 1))
    second.replace(at, 5, ",1,2,");
  for (std::size_t at = second.find(",2,1,"); at != std::string::npos;
       at = second.find(",2,1,", at + 1))
    second.replace(at, 5, ",2,2,");
  EXPECT_EQ(peer.received[1], second + std::string(20, ' '));
  vorx_exchange_reset();
}

TEST(VorxLink, AHostThatDoesNotAnswerLeavesTheLinkClosed) {
  TENDRA_REQUIRE_JVM();
  ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar), 0);
  int port = 0;
  {
    // serve() is not called, so no thread runs and the peer only lends a port number that nobody
    // answers on later.
    LoopbackPeer gone;
    port = gone.port();
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int ierr = 0;
  INIT_VORX_LINK("127.0.0.1", 9, port, ierr);
  EXPECT_EQ(ierr, -2);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace tendra::test::vorx_link_test
