/*
 * Checks how network reachability is reported, using a local TCP listener as the host to probe.
 * Reachability keeps its last known state and refreshes it through checks that finish while the
 * engine is stepped, so tests set a probe, read, then step until the state is known. A stored
 * setting can override the probe and force the offline answer. The connection test calls the
 * blocking check directly and needs no engine.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/reachability.h"
#include "engine/platform/platform_system.h"
#include "engine/storage/player_prefs.h"
#include "support/net_steps.h"
#include "support/test_engine.h"

namespace {

using engine::NetworkReachability;
using engine::Reachability;
using testing_support::StepUntil;

// A TCP listener on 127.0.0.1 for the probe.
class Listener {
 public:
  // The zeroed address leaves the port at 0, so the system picks a free one and getsockname reads
  // it back. Nothing ever calls accept: the system completes connections in the listen backlog,
  // which is enough for a probe that only connects.
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(fd_, 4);
    socklen_t length = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the socket as closed, so the destructor doesn't close the same number again after a
    // test has called Close. The port stays readable.
    fd_ = -1;
  }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

TEST(ReachabilityTest, ReadsNeverWaitAndFollowTheProbeAsItIsRefreshed) {
  testing_support::TestEngine t;
  Listener listener;
  Reachability& r = Reachability::Current();
  r.SetProbe("127.0.0.1", listener.port(), 1);
  r.SetInterval(1);
  // Unknown until the first check answers: taken as reachable.
  EXPECT_EQ(r.Read(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // The optimistic answer is told apart from a real one only by isKnown.
  EXPECT_FALSE(r.isKnown());
  ASSERT_TRUE(StepUntil(t, [&] { return r.isKnown(); }));
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

  listener.Close();
  // Steps past the interval of 1 set above. Without this the earlier positive answer would still
  // count as fresh.
  t.StepSeconds(1.1);  // the next check is due
  ASSERT_TRUE(StepUntil(t, [&] { return !r.isChecking() && r.Read() == NetworkReachability::NotReachable; }));
}

TEST(ReachabilityTest, TheStoredSettingForcesOfflineAtOnce) {
  testing_support::TestEngine t;
  Listener listener;
  Reachability& r = Reachability::Current();
  r.SetProbe("127.0.0.1", listener.port(), 1);
  Reachability::SetForceOffline(true);
  // The switch is kept as an integer preference under this key, not only in memory.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ForceOffline"), 1);
  EXPECT_EQ(r.Read(), NetworkReachability::NotReachable);
  EXPECT_FALSE(r.isChecking());  // no check while forced off
  Reachability::SetForceOffline(false);
  // Lifting the override returns to the state before the first check, which again reads as
  // reachable until the probe has answered.
  EXPECT_EQ(r.Read(), NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(StepUntil(t, [&] { return r.isKnown(); }));
  EXPECT_EQ(r.Read(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(ReachabilityTest, AClosedProbePortIsNotReachable) {
  EXPECT_FALSE(Reachability::CanConnect("127.0.0.1", testing_support::ClosedLoopbackPort(), 1));
  Listener listener;
  EXPECT_TRUE(Reachability::CanConnect("127.0.0.1", listener.port(), 1));
}

}  // namespace
