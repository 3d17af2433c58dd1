/*
 * Exercises UDP exchanges and name look-ups on the local machine, in both their blocking and their
 * background forms. The background forms take a TaskPool and deliver their result through a
 * callback while the engine is stepped; the blocking ones return it directly and need no engine.
 * The failure cases separate a timeout, a failed look-up and a stop request, since callers can
 * tell these apart in the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/net/dns.h"
#include "engine/net/udp_socket.h"
#include "engine/platform/platform_system.h"
#include "support/net_steps.h"
#include "support/test_engine.h"

namespace {

using engine::UdpResult;
using engine::UdpSocket;
using testing_support::StepUntil;

// The length comes from the string_view, so a literal passed here ends at its first zero byte.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A label longer than 63 bytes is refused by the resolver itself, so the
// failing look-up never leaves the machine.
const std::string kUnresolvable = std::string(64, 'a') + ".invalid";

// Answers one datagram on 127.0.0.1 with "echo:" + what it got.
class EchoSocket {
 public:
  EchoSocket() : socket_(AF_INET) {
    // Port 0 lets the system choose a free port, which is read back afterwards. Binding happens
    // before the thread starts, so a datagram sent right after construction is queued rather than
    // lost.
    socket_.Bind(engine::SocketAddress::FromNumeric("127.0.0.1", 0));
    port_ = socket_.LocalAddress().port();
    thread_ = std::thread([this] {
      engine::SocketAddress from;
      // Receive fills in the sender's address, which is where the answer goes. An empty result
      // ends the thread without an answer.
      if (auto got = socket_.Receive(10, 65536, &from)) {
        auto answer = Bytes("echo:");
        answer.insert(answer.end(), got->begin(), got->end());
        socket_.SendTo(from, answer);
      }
    });
  }
  // Joins before the members are destroyed, because the thread uses socket_ through this. It may
  // have to wait until a datagram arrives or Receive gives up.
  ~EchoSocket() { thread_.join(); }
  std::uint16_t port() const { return port_; }

 private:
  UdpSocket socket_;
  std::uint16_t port_ = 0;
  std::thread thread_;
};

TEST(UdpSocketTest, AnExchangeOnLoopbackReturnsTheAnswerOnTheMainThread) {
  testing_support::TestEngine t;
  EchoSocket echo;
  std::optional<UdpResult> result;
  UdpSocket::Exchange(engine::TaskPool::Current(), "127.0.0.1", echo.port(), Bytes("\x1b time?"), 3,
                      [&](UdpResult r) { result = std::move(r); });
  ASSERT_TRUE(StepUntil(t, [&] { return result.has_value(); }));
  ASSERT_TRUE(result->ok()) << result->error;
  // The leading control byte must come back unchanged after the "echo:" prefix.
  EXPECT_EQ(result->bytes, Bytes("echo:\x1b time?"));
}

TEST(UdpSocketTest, ASilentPeerTimesOutAndAFailedLookUpSaysSo) {
  // Bound but never read from: the datagram is accepted and left unanswered, so the exchange has
  // to run out its 0.2 seconds. A closed port could instead be reported as an error straight away.
  UdpSocket silent(AF_INET);
  ASSERT_TRUE(silent.Bind(engine::SocketAddress::FromNumeric("127.0.0.1", 0)));
  UdpResult quiet = UdpSocket::ExchangeNow("127.0.0.1", silent.LocalAddress().port(), Bytes("x"), 0.2);
  EXPECT_FALSE(quiet.ok());
  EXPECT_TRUE(quiet.timedOut);

  UdpResult unresolved = UdpSocket::ExchangeNow(kUnresolvable, 123, Bytes("x"), 0.2);
  EXPECT_FALSE(unresolved.ok());
  // The look-up fails before there is any address to wait on, so this must not be reported as a
  // timeout.
  EXPECT_FALSE(unresolved.timedOut);
  EXPECT_NE(unresolved.error.find("could not resolve"), std::string::npos) << unresolved.error;
}

TEST(UdpSocketTest, AStopRequestEndsAWaitingReceive) {
  UdpSocket socket(AF_INET);
  ASSERT_TRUE(socket.Bind(engine::SocketAddress::FromNumeric("127.0.0.1", 0)));
  std::stop_source stop;
  // Stopping before the call leaves no race between two threads: Receive must notice the request
  // on its own instead of waiting out its limit of 30.
  stop.request_stop();
  EXPECT_FALSE(socket.Receive(30, 100, nullptr, stop.get_token()));
  // An empty result alone doesn't give the reason; timedOut tells a stop from an expired wait.
  EXPECT_FALSE(socket.timedOut());
}

TEST(DnsTest, AFailedLookUpReportsFailureWithoutHoldingUpFrames) {
  testing_support::TestEngine t;
  std::optional<engine::DnsResult> result;
  engine::Dns::ResolveAsync(engine::TaskPool::Current(), kUnresolvable,
                            [&](engine::DnsResult r) { result = std::move(r); });
  EXPECT_FALSE(result);  // never answered inside the call
  int frames = 0;
  ASSERT_TRUE(StepUntil(t, [&] { return result.has_value(); }, 10, &frames));
  EXPECT_FALSE(result->ok());
  EXPECT_FALSE(result->error.empty());
  // The answer needed at least one stepped frame, so it was delivered from the frame loop.
  EXPECT_GE(frames, 1);
}

TEST(DnsTest, NumericAndHostsFileNamesResolveWithThePort) {
  auto numeric = engine::Dns::Resolve("127.0.0.1", 123);
  ASSERT_TRUE(numeric.ok());
  EXPECT_EQ(numeric.addresses.front().ToString(), "127.0.0.1:123");
  auto localhost = engine::Dns::Resolve("localhost", 80);
  ASSERT_TRUE(localhost.ok()) << localhost.error;
  // Only the port is checked, because localhost may resolve to an IPv4 or an IPv6 address first.
  EXPECT_EQ(localhost.addresses.front().port(), 80);
  // FromNumeric does no look-up: text that isn't a numeric address gives an empty one.
  EXPECT_TRUE(engine::SocketAddress::FromNumeric("not an address", 1).IsEmpty());
  // IPv6 addresses contain colons themselves, so brackets separate the address from the port.
  EXPECT_EQ(engine::SocketAddress::FromNumeric("::1", 9).ToString(), "[::1]:9");
}

}  // namespace
