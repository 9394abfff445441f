// The external-simulator link against a peer on the loopback interface, and
// the wind controller: the link reuses one byte array and grows it only for
// a longer message; the controller takes N + 19 inputs and gives N + 3
// outputs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "coupling/hla_bridge.h"
#include "coupling/hla_bridge_entries.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/loopback_listener.h"

namespace tendra::test::hla_bridge_link_test {
namespace {

using jvm::c_text;
using jvm::Listener;

// The simulator: for each exchange reads the bytes it expects and answers;
// then closes. Reads time out, so that a broken link ends the test.
void run_peer(int listener, const std::vector<int>& lengths, const std::vector<std::string>& replies,
              std::vector<std::string>& received) {
  const int fd = ::accept(listener, nullptr, nullptr);
  if (fd < 0) return;
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  for (std::size_t k = 0; k < lengths.size(); ++k) {
    std::string message(static_cast<std::size_t>(lengths[k]), '\0');
    std::size_t got = 0;
    while (got < message.size()) {
      const ssize_t n = ::recv(fd, message.data() + got, message.size() - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    received.push_back(message.substr(0, got));
    if (got < message.size()) break;
    ::send(fd, replies[k].data(), replies[k].size(), MSG_NOSIGNAL);
  }
  ::close(fd);
}

std::string pattern(char first, std::size_t n) {
  std::string s(n, ' ');
  for (std::size_t k = 0; k < n; ++k) s[k] = static_cast<char>(first + k % 26);
  return s;
}

TEST(HlaBridgeLink, ExchangesReuseOneArrayAndGrowItForALongerMessage) {
  TENDRA_REQUIRE_JVM();
  ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar), 0);
  std::int32_t ierr = 99;

  int closed_port = 0;
  {
    Listener gone;
    closed_port = gone.port();
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  HLAF_INITVORXCOM(c_text("127.0.0.1"), closed_port, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "JNI ERROR: initVORXCommunication - newObject 1B\n");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ConnectException"), std::string::npos);

  Listener listener;
  const std::string m1 = pattern('a', 100), m2 = pattern('A', 80), m3 = pattern('0', 120);
  const std::string r3 = pattern('k', 120);  // fills the array: no "*" needed
  std::vector<std::string> received;
  std::thread peer(run_peer, listener.fd(), std::vector<int>{100, 100, 120},
                   std::vector<std::string>{"R1*", "REPLY-2*", r3}, std::ref(received));
  HLAF_INITVORXCOM(c_text("127.0.0.1"), listener.port(), ierr);
  ASSERT_EQ(ierr, 0);

  std::string reply(130, '#');
  HLAF_DOVORXCOM(m1, reply, 1, 100, 100, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(reply.substr(0, 100), "R1*" + std::string(97, ' '));
  EXPECT_EQ(reply.substr(100), std::string(30, '#'));
  EXPECT_EQ(vorx_link_cache().capacity, 100);

  HLAF_DOVORXCOM(m2, reply, 1, 80, 80, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(reply.substr(0, 80), "REPLY-2*" + std::string(72, ' '));
  EXPECT_EQ(vorx_link_cache().capacity, 100);

  HLAF_DOVORXCOM(m3, reply, 1, 120, 120, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(reply.substr(0, 120), r3);
  EXPECT_EQ(vorx_link_cache().capacity, 120);
  EXPECT_EQ(vorx_link_cache().created, 2);
  peer.join();

  // The peer got the whole array each time: the second message in the
  // first 100-byte array, behind it the blanks after the first reply.
  ASSERT_EQ(received.size(), 3U);
  EXPECT_EQ(received[0], m1);
  EXPECT_EQ(received[1], m2 + std::string(20, ' '));
  EXPECT_EQ(received[2], m3);

  // The peer has gone: the reply cannot come.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  HLAF_DOVORXCOM(m2, reply, 1, 80, 80, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "JNI ERROR: doVORXCommunication - CallVoidMethod 2\n");
  testing::internal::GetCapturedStderr();

  // A message larger than its buffers is refused before anything is sent.
  HLAF_DOVORXCOM(m2, reply, 1, 200, 200, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(jvm::error_texts().error,
            "JNI ERROR: doVORXCommunication - message sizes outside the buffers");
}

TEST(HlaBridgeLink, WindControllerStepsWithNPlus19InputsAndNPlus3Outputs) {
  TENDRA_REQUIRE_JVM();
  ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar), 0);
  std::int32_t ierr = 99;
  WINDF_INIT(c_text("turbine"), 2, c_text("gains.txt"), ierr);
  ASSERT_EQ(ierr, 0);

  std::vector<double> input(21);
  std::iota(input.begin(), input.end(), 1.0);
  std::vector<double> output(5, -1.0);
  WINDF_STEP(0.5, input, output, ierr);
  EXPECT_EQ(ierr, 0);
  // The two controller inputs, the time, the step count and the sum of the
  // 19 further inputs (3 + ... + 21).
  EXPECT_EQ(output, (std::vector<double>{1.0, 2.0, 0.5, 1.0, 228.0}));
  WINDF_STEP(1.0, input, output, ierr);
  EXPECT_EQ(output[3], 2.0);

  std::vector<double> short_output(4);
  WINDF_STEP(1.5, input, short_output, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(jvm::error_texts().error, "JNI ERROR: windStep - vectors shorter than N + 19 and N + 3");

  WINDF_FINISH(ierr);
  EXPECT_EQ(ierr, 0);
}

}  // namespace
}  // namespace tendra::test::hla_bridge_link_test
