#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/ntp_packet.h"
#include "player_fixture.h"

using game::NtpPacket;
using game::TimeManager;

namespace {

enum class Reply { Good, WrongMode, WrongOrigin, Stratum0, Stratum16, ZeroTransmit, Silent };

constexpr std::uint64_t kStamp = 0xE000000080000000ull;  // 3,758,096,384 s and 500 ms after 1900

NtpPacket::Bytes Answer(const NtpPacket::Bytes& request, Reply reply) {
  NtpPacket::Bytes a{};
  a[0] = reply == Reply::WrongMode ? 0x1B : 0x1C;  // version 3, mode 3 or 4
  a[1] = reply == Reply::Stratum0 ? 0 : reply == Reply::Stratum16 ? 16 : 2;
  for (int i = 0; i < 8; ++i) a[24 + i] = request[40 + i];  // origin = our transmit stamp
  if (reply == Reply::WrongOrigin) a[31] ^= 0x01;
  const std::uint64_t transmit = reply == Reply::ZeroTransmit ? 0 : kStamp;
  for (int i = 0; i < 8; ++i) a[40 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
  return a;
}

TEST(NtpPacketTest, RequestIsAVersion3ClientPacketCarryingItsStamp) {
  auto r = NtpPacket::BuildRequest(0x0102030405060708ull);
  EXPECT_EQ(r[0], 0x1B);
  EXPECT_EQ(NtpPacket::ReadStamp(r, 40), 0x0102030405060708ull);
  for (int i = 1; i < 40; ++i) EXPECT_EQ(r[i], 0) << i;
}

TEST(NtpPacketTest, OnlyAServerAnswerToOurRequestIsBelieved) {
  const auto request = NtpPacket::BuildRequest(0x1122334455667788ull);
  struct Case {
    Reply reply;
    bool accepted;
  };
  for (auto [reply, accepted] : {Case{Reply::Good, true}, Case{Reply::WrongMode, false}, Case{Reply::WrongOrigin, false},
                                 Case{Reply::Stratum0, false}, Case{Reply::Stratum16, false},
                                 Case{Reply::ZeroTransmit, false}}) {
    auto answer = Answer(request, reply);
    auto ms = NtpPacket::ParseAnswer(answer, request);
    EXPECT_EQ(ms.has_value(), accepted) << static_cast<int>(reply);
    if (ms) {
      EXPECT_EQ(*ms, 3'758'096'384'000ull + 500);
    }
  }
  auto good = Answer(request, Reply::Good);
  EXPECT_FALSE(NtpPacket::ParseAnswer(std::span(good).first(47), request));
}

TEST(TimeManagerLocalTimeTest, UniversalTimeIsTurnedIntoTheDevicesLocalTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC-2", 1);  // two hours east of universal time
  tzset();
  const TimeManager::Ticks utc = TimeManager::TicksUnixEpoch + 1'700'000'000LL * TimeManager::TicksPerSecond;
  EXPECT_EQ(TimeManager::UtcToLocalTicks(utc), utc + 2 * TimeManager::TicksPerHour);
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

/// An NTP server on 127.0.0.1 that answers as told.
class LocalNtpResponder {
 public:
  LocalNtpResponder() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    timeval tv{0, 50'000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalNtpResponder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }

  std::uint16_t port = 0;
  std::atomic<Reply> reply{Reply::Good};
  std::atomic<int> requests{0};

 private:
  void Serve() {
    while (!stop_) {
      NtpPacket::Bytes request{};
      sockaddr_in from{};
      socklen_t len = sizeof from;
      auto n = recvfrom(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n != static_cast<ssize_t>(request.size())) continue;
      ++requests;
      if (reply == Reply::Silent) continue;
      auto answer = Answer(request, reply);
      sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
  }

  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The engine's UDP exchange stands in here as a blocking one with a short
// time-out; the clock only sees its callback.
void BlockingExchange(const std::string& host, std::uint16_t port, std::vector<std::uint8_t> request, double,
                      TimeManager::AnswerCallback onAnswer) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, host.c_str(), &to.sin_addr);
  timeval tv{0, 300'000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  std::vector<std::uint8_t> answer(64);
  auto n = recv(fd, answer.data(), answer.size(), 0);
  close(fd);
  if (n <= 0) return onAnswer(std::nullopt);
  answer.resize(static_cast<std::size_t>(n));
  onAnswer(std::move(answer));
}

struct TimeManagerTest : player_testing::PlayerFixture {
  LocalNtpResponder server;

  void StartClock() {
    TimeManager::SetServer("127.0.0.1", server.port);
    TimeManager::SetUdpExchange(BlockingExchange);
    TimeManager::Initialize();
  }
  ~TimeManagerTest() override {
    TimeManager::SetUdpExchange(nullptr);
    TimeManager::SetServer("pool.ntp.org", 123);
  }
};

TEST_F(TimeManagerTest, AGoodAnswerSetsTheTime) {
  StartClock();
  ASSERT_TRUE(TimeManager::IsServerTimeAvailable());
  const TimeManager::Ticks network =
      TimeManager::UtcToLocalTicks(TimeManager::Ticks1900 + (3'758'096'384'000LL + 500) * TimeManager::TicksPerMillisecond);
  EXPECT_EQ(TimeManager::Now(), network);
  t.StepSeconds(2.5, 0.5);
  EXPECT_EQ(TimeManager::Now(), network + 25'000'000);
  t.StepSeconds(20, 0.5);
  EXPECT_EQ(server.requests, 1) << "no query after one success";
}

TEST_F(TimeManagerTest, BadAnswersOrSilenceKeepTheDeviceTimeAndRetryEveryFiveSeconds) {
  for (Reply bad : {Reply::WrongMode, Reply::WrongOrigin, Reply::Silent}) {
    server.reply = bad;
    server.requests = 0;
    StartClock();
    EXPECT_FALSE(TimeManager::IsServerTimeAvailable()) << static_cast<int>(bad);
    const TimeManager::Ticks start = TimeManager::Now();
    t.StepSeconds(4.5, 0.5);
    EXPECT_EQ(server.requests, 1) << static_cast<int>(bad);
    t.StepSeconds(1.0, 0.5);
    EXPECT_EQ(server.requests, 2) << static_cast<int>(bad);
    EXPECT_FALSE(TimeManager::IsServerTimeAvailable());
    EXPECT_EQ(TimeManager::Now(), start + 55'000'000);
  }
  server.reply = Reply::Good;
  t.StepSeconds(5.0, 0.5);
  EXPECT_TRUE(TimeManager::IsServerTimeAvailable());
}

struct GameClockTest : player_testing::PlayerFixture {};

TEST_F(GameClockTest, WithoutNetworkTheClockIsTheDeviceTimePlusRealTime) {
  EXPECT_FALSE(TimeManager::IsServerTimeAvailable());
  EXPECT_EQ(TimeManager::Now(), player_testing::kDeviceStart);
  TimeManager::SetDeviceClock([] { return player_testing::kDeviceStart + 24 * TimeManager::TicksPerHour; });
  t.StepSeconds(1.5, 0.25);
  EXPECT_EQ(TimeManager::Now(), player_testing::kDeviceStart + 15'000'000) << "moving the device clock changes nothing";
  EXPECT_TRUE(t.LogContains("keeping the device time"));
}

}  // namespace
