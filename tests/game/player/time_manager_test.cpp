/*
 * Checks the network clock from the packet bytes up to the running game. The first tests build and
 * parse 48-byte packets directly, using Answer to forge one reply for each way a server can go
 * wrong. The later ones drive TimeManager through an exchange function: over a real loopback
 * socket to LocalNtpResponder, through the in-memory FakePeer, or through the app's own exchange.
 * TimeManager's server, exchange and device clock are static state, so a fixture sets them before
 * Initialize, which sends the first query, and puts the server and exchange back in its
 * destructor. LevelledLog records what the clock reports along the way.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/reachability.h"
#include "engine/storage/player_prefs.h"
#include "game/game_content.h"
#include "game/player/ntp_packet.h"
#include "player_fixture.h"
#include "support/net_steps.h"

using game::NtpPacket;
using game::TimeManager;

namespace {

// Each value other than Good, AtTheFloor, LastOfTheEra and Silent spoils one thing in an otherwise
// good answer, so a refusal can be traced to that one field. Silent is acted on by the responder
// thread and never reaches the packet builder there.
enum class Reply {
  Good,
  WrongMode,
  WrongOrigin,
  Stratum0,
  Stratum16,
  ZeroTransmit,
  Unsynchronised,
  Year1900,
  BeforeTheFloor,
  AtTheFloor,
  LastOfTheEra,
  Silent
};

// 2026-03-01 11:00:00.5 UTC.
constexpr std::uint64_t kStamp = 0xED4E9AB080000000ull;
// The upper 32 bits of the stamp, 0xED4E9AB0, are 3,981,351,600 seconds; the lower half,
// 0x80000000 of 2^32, is half a second, hence the final 500.
constexpr std::uint64_t kStampMilliseconds = 3'981'351'600'500ull;

std::uint64_t TransmitOf(Reply reply) {
  switch (reply) {
    case Reply::ZeroTransmit: return 0;
    case Reply::Year1900: return 0x0000000080000000ull;        // 1900-01-01 00:00:00.5
    case Reply::BeforeTheFloor: return 0xE000000080000000ull;  // 2019-02-02 11:39:44.5
    case Reply::AtTheFloor: return 0xEB1F040000000000ull;      // 2025-01-01 00:00:00
    case Reply::LastOfTheEra: return 0xFFFFFFFF00000000ull;    // 2036-02-07 06:28:15
    // The header faults carry the good time, so their refusal cannot come from the time check.
    default: return kStamp;
  }
}

// Starts from zeroed bytes and fills in only the first two bytes, the origin stamp and the
// transmit stamp. The request is needed because a believable answer must echo bytes 40 to 47 of
// it.
NtpPacket::Bytes Answer(const NtpPacket::Bytes& request, Reply reply) {
  NtpPacket::Bytes a{};
  a[0] = reply == Reply::WrongMode ? 0x1B : 0x1C;  // version 3, mode 3 or 4
  // The leap indicator is the top two bits of the first byte, so 0x1C becomes 0xDC while version
  // and mode stay as they were.
  if (reply == Reply::Unsynchronised) a[0] |= 0xC0;  // leap indicator 3
  a[1] = reply == Reply::Stratum0 ? 0 : reply == Reply::Stratum16 ? 16 : 2;
  for (int i = 0; i < 8; ++i) a[24 + i] = request[40 + i];  // origin = our transmit stamp
  // Flips the lowest bit of the last origin byte: the smallest possible mismatch must already be
  // refused.
  if (reply == Reply::WrongOrigin) a[31] ^= 0x01;
  const std::uint64_t transmit = TransmitOf(reply);
  // Stamps travel big-endian: i = 0 takes the top byte with a shift of 56, i = 7 the lowest with a
  // shift of 0.
  for (int i = 0; i < 8; ++i) a[40 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
  return a;
}

// The network time a good answer gives, in the device's local ticks.
TimeManager::Ticks GoodAnswerTicks() {
  // The conversion uses the time zone in force at the call, so the expected value follows the
  // machine that runs the test.
  return TimeManager::UtcToLocalTicks(TimeManager::Ticks1900 +
                                      static_cast<TimeManager::Ticks>(kStampMilliseconds) *
                                          TimeManager::TicksPerMillisecond);
}

// 0x1B is 00 011 011 in bits: leap indicator 0, version 3, mode 3 for a client. The stamp of eight
// different bytes would show a swapped byte order, and everything between the first byte and the
// stamp must be zero.
TEST(NtpPacketTest, RequestIsAVersion3ClientPacketCarryingItsStamp) {
  auto r = NtpPacket::BuildRequest(0x0102030405060708ull);
  EXPECT_EQ(r[0], 0x1B);
  EXPECT_EQ(NtpPacket::ReadStamp(r, 40), 0x0102030405060708ull);
  for (int i = 1; i < 40; ++i) EXPECT_EQ(r[i], 0) << i;
}

// Pairs each reply with either its milliseconds or its exact refusal text, never both. The two
// accepted extremes mark the ends of the believable range: the floor itself counts as valid, and
// so does the last second before the 32-bit seconds counter wraps.
TEST(NtpPacketTest, OnlyASynchronisedServerAnswerToOurRequestWithABelievableTimeIsBelieved) {
  const auto request = NtpPacket::BuildRequest(0x1122334455667788ull);
  struct Case {
    Reply reply;
    std::optional<std::uint64_t> milliseconds;
    std::string refusal;
  };
  for (const Case& c :
       {Case{Reply::Good, kStampMilliseconds, ""}, Case{Reply::AtTheFloor, 3'944'678'400'000ull, ""},
        Case{Reply::LastOfTheEra, 4'294'967'295'000ull, ""},
        Case{Reply::WrongMode, std::nullopt, "mode 3, not a server's answer"},
        Case{Reply::WrongOrigin, std::nullopt, "its origin stamp does not echo our request"},
        Case{Reply::Stratum0, std::nullopt, "stratum 0: the server has no time to give"},
        Case{Reply::Stratum16, std::nullopt, "stratum 16: the server has no time to give"},
        Case{Reply::ZeroTransmit, std::nullopt, "a zero transmit stamp"},
        Case{Reply::Unsynchronised, std::nullopt, "leap indicator 3: the server's clock is not synchronised"},
        Case{Reply::Year1900, std::nullopt,
             "transmit time 1900-01-01 00:00:00 UTC, before 2025-01-01 00:00:00 UTC"},
        Case{Reply::BeforeTheFloor, std::nullopt,
             "transmit time 2019-02-02 11:39:44 UTC, before 2025-01-01 00:00:00 UTC"}}) {
    auto answer = Answer(request, c.reply);
    // Fresh for every case, so an accepted answer must leave it empty and no text carries over
    // from the case before.
    std::string refusal;
    EXPECT_EQ(NtpPacket::ParseAnswer(answer, request, &refusal), c.milliseconds) << static_cast<int>(c.reply);
    EXPECT_EQ(refusal, c.refusal);
  }
  auto good = Answer(request, Reply::Good);
  std::string refusal;
  // One byte less than a full packet, with otherwise good contents, so only the length can be the
  // cause.
  EXPECT_FALSE(NtpPacket::ParseAnswer(std::span(good).first(47), request, &refusal));
  EXPECT_EQ(refusal, "an answer of 47 bytes, shorter than 48");
}

// 0xE0000000 is 3,758,096,384 seconds and the fraction 0x80000000 adds 500 ms. Formatting drops
// that half second instead of rounding it up: the text still ends in :44.
TEST(NtpPacketTest, AStampIsSecondsAndAFractionSince1900) {
  EXPECT_EQ(NtpPacket::StampToMilliseconds(0xE000000080000000ull), 3'758'096'384'000ull + 500);
  EXPECT_EQ(NtpPacket::FormatUtc(3'758'096'384'500ull), "2019-02-02 11:39:44 UTC");
}

TEST(TimeManagerLocalTimeTest, UniversalTimeIsTurnedIntoTheDevicesLocalTime) {
  const char* old = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer that getenv returned. Afterwards
  // the old pointer is only compared with null, to tell an unset variable from one that had a
  // value.
  const std::string saved = old ? old : "";
  // POSIX zone strings count hours west of Greenwich as positive, so the minus sign means east.
  setenv("TZ", "UTC-2", 1);  // two hours east of universal time
  tzset();
  const TimeManager::Ticks utc = TimeManager::TicksUnixEpoch + 1'700'000'000LL * TimeManager::TicksPerSecond;
  EXPECT_EQ(TimeManager::UtcToLocalTicks(utc), utc + 2 * TimeManager::TicksPerHour);
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  // The C library reads TZ again here; without this call later tests could still run in the
  // shifted zone.
  tzset();
}

/// An NTP server on 127.0.0.1 that answers as told.
class LocalNtpResponder {
 public:
  // Binds to port 0, so the system picks a free port and parallel runs do not collide; getsockname
  // then tells which one it was. The thread starts last, when the socket is bound and the time-out
  // is set.
  LocalNtpResponder() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    // Wakes recvfrom every 50 ms, since a thread blocked for good would never see the stop flag
    // and the destructor's join would hang.
    timeval tv{0, 50'000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: the thread must have ended before its socket is closed, or it could receive
  // on a descriptor that is no longer its own.
  ~LocalNtpResponder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }

  std::uint16_t port = 0;
  // Atomic, like the counter below, because the test changes it while the server thread reads it.
  std::atomic<Reply> reply{Reply::Good};
  std::atomic<int> requests{0};

 private:
  void Serve() {
    while (!stop_) {
      NtpPacket::Bytes request{};
      sockaddr_in from{};
      socklen_t len = sizeof from;
      auto n = recvfrom(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      // A time-out returns -1 and a truncated request returns less than 48; both go back to the
      // stop check uncounted.
      if (n != static_cast<ssize_t>(request.size())) continue;
      // Counted before any answer is sent, so a client that holds its answer already finds the
      // query in the count. Silent requests are counted too.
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
  engine::UdpResult result;
  // Room for more than the 48 bytes expected; the buffer is cut to the received length below, so
  // the parser sees the true size of the answer.
  result.bytes.resize(64);
  auto n = recv(fd, result.bytes.data(), result.bytes.size(), 0);
  close(fd);
  if (n <= 0) {
    // Any receive without data ends here, reported as a time-out with no bytes.
    result.error = "no answer within 0.3 s";
    result.timedOut = true;
    result.bytes.clear();
  } else {
    result.bytes.resize(static_cast<std::size_t>(n));
  }
  onAnswer(std::move(result));
}

// Records the log with its levels, beside the test engine's record.
struct LevelledLog {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  engine::Log::Sink previous;
  LevelledLog() {
    // The sink captures this object, so it must stay where it was built for as long as the sink is
    // installed. Each line is copied, then passed on to the earlier sink, which keeps the other
    // record complete.
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      lines.emplace_back(level, line);
      if (previous) previous(level, line);
    });
  }
  // Restores the earlier sink, so nested recorders have to be destroyed in the reverse order of
  // their creation.
  ~LevelledLog() { engine::Log::SetSink(previous); }
  // The clock's lines of one level.
  std::vector<std::string> Clock(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, line] : lines) {
      // Searching backwards from position 0 can only match at the very start, which makes this a
      // prefix test.
      if (l == level && line.rfind("Game clock", 0) == 0) out.push_back(line);
    }
    return out;
  }
};

struct TimeManagerTest : player_testing::PlayerFixture {
  LocalNtpResponder server;

  // Server and exchange come first because Initialize queries at once. With the blocking exchange
  // the outcome is known when this returns, and calling it again starts a fresh round.
  void StartClock() {
    TimeManager::SetServer("127.0.0.1", server.port);
    TimeManager::SetUdpExchange(BlockingExchange);
    TimeManager::Initialize();
  }
  // The body runs before the responder member is destroyed, so the clock has let go of the
  // exchange by the time the server stops.
  ~TimeManagerTest() override {
    TimeManager::SetUdpExchange(nullptr);
    TimeManager::SetServer(TimeManager::kDefaultServerHost, TimeManager::kDefaultServerPort);
  }
};

TEST_F(TimeManagerTest, AGoodAnswerSetsTheTime) {
  StartClock();
  ASSERT_TRUE(TimeManager::IsServerTimeAvailable());
  const TimeManager::Ticks network = GoodAnswerTicks();
  EXPECT_EQ(TimeManager::Now(), network);
  t.StepSeconds(2.5, 0.5);
  // A tick is 100 ns, so 2.5 s are 25,000,000 ticks.
  EXPECT_EQ(TimeManager::Now(), network + 25'000'000);
  // Long enough for several five-second retries, had the success not ended them.
  t.StepSeconds(20, 0.5);
  EXPECT_EQ(server.requests, 1) << "no query after one success";
}

TEST_F(TimeManagerTest, BadAnswersOrSilenceKeepTheDeviceTimeAndRetryEveryFiveSeconds) {
  for (Reply bad : {Reply::WrongMode, Reply::WrongOrigin, Reply::Unsynchronised, Reply::Year1900, Reply::Silent}) {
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
    // 5.5 s of game steps. The time spent waiting inside the blocking exchange must not be added.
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
  // Moves the device clock a day ahead after the start. Now must still rest on the first reading
  // plus the 1.5 s stepped.
  TimeManager::SetDeviceClock([] { return player_testing::kDeviceStart + 24 * TimeManager::TicksPerHour; });
  t.StepSeconds(1.5, 0.25);
  EXPECT_EQ(TimeManager::Now(), player_testing::kDeviceStart + 15'000'000) << "moving the device clock changes nothing";
  EXPECT_TRUE(t.LogContains("keeping the device time"));
}

// A stand-in for the network: records every query and answers it at once
// with what `answer` makes of the request.
struct FakePeer {
  struct Query {
    std::string host;
    std::uint16_t port = 0;
  };
  std::vector<Query> queries;
  // Must be set before the clock starts: calling an empty std::function throws.
  std::function<engine::UdpResult(const NtpPacket::Bytes& request)> answer;

  TimeManager::UdpExchange Exchange() {
    // Captures the peer by address, so the peer has to outlive the exchange; the fixture removes
    // the exchange in its destructor.
    return [this](const std::string& host, std::uint16_t port, std::vector<std::uint8_t> request, double,
                  TimeManager::AnswerCallback onAnswer) {
      queries.push_back({host, port});
      NtpPacket::Bytes r{};
      // Copies a full packet's worth, so the request must hold at least 48 bytes.
      std::copy_n(request.begin(), r.size(), r.begin());
      onAnswer(answer(r));
    };
  }
};

engine::UdpResult Failure(std::string error, bool timedOut = false) {
  engine::UdpResult result;
  result.error = std::move(error);
  result.timedOut = timedOut;
  return result;
}

// A size below 48 cuts the end off a normal answer; a larger one would read past the packet.
engine::UdpResult Answered(const NtpPacket::Bytes& request, Reply reply, std::size_t size = NtpPacket::kSize) {
  engine::UdpResult result;
  auto a = Answer(request, reply);
  result.bytes.assign(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(size));
  return result;
}

struct GameClockPeerTest : player_testing::PlayerFixture {
  FakePeer peer;
  // As a member it hooks into the log after the base fixture is built and unhooks before that
  // fixture is torn down.
  LevelledLog log;

  // Leaves the server alone, so a test can choose one beforehand.
  void StartClock() {
    TimeManager::SetUdpExchange(peer.Exchange());
    TimeManager::Initialize();
  }
  ~GameClockPeerTest() override {
    TimeManager::SetUdpExchange(nullptr);
    TimeManager::SetServer(TimeManager::kDefaultServerHost, TimeManager::kDefaultServerPort);
  }
};

struct CauseCase {
  // Becomes the end of the test's name, so it must be unique in the suite and made of letters and
  // digits.
  const char* name;
  std::function<engine::UdpResult(const NtpPacket::Bytes&)> answer;
  const char* cause;
};

class GameClockCauseTest : public GameClockPeerTest, public testing::WithParamInterface<CauseCase> {};

// The cause must stand between the brackets word for word. An exchange error appears as it came,
// while a packet that the parser turned down gets "answer refused: " in front.
TEST_P(GameClockCauseTest, AFailedQueryIsWarnedWithItsCauseAndTheDeviceTimeKept) {
  peer.answer = GetParam().answer;
  StartClock();
  EXPECT_FALSE(TimeManager::IsServerTimeAvailable());
  EXPECT_EQ(TimeManager::Now(), player_testing::kDeviceStart);
  const auto warnings = log.Clock(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr(std::string("Game clock: no network time (") + GetParam().cause + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, GameClockCauseTest,
    testing::Values(
        CauseCase{"NoAddress", [](const auto&) { return Failure("could not resolve 'pool.ntp.org': no such name"); },
                  "could not resolve 'pool.ntp.org': no such name"},
        CauseCase{"Refused",
                  [](const auto&) { return Failure("refused by the peer (recv): Connection refused"); },
                  "refused by the peer (recv): Connection refused"},
        CauseCase{"TimedOut", [](const auto&) { return Failure("no answer within 3 s", true); },
                  "no answer within 3 s"},
        CauseCase{"Unsynchronised", [](const auto& r) { return Answered(r, Reply::Unsynchronised); },
                  "answer refused: leap indicator 3: the server's clock is not synchronised"},
        CauseCase{"From1900", [](const auto& r) { return Answered(r, Reply::Year1900); },
                  "answer refused: transmit time 1900-01-01 00:00:00 UTC, before 2025-01-01 00:00:00 UTC"},
        CauseCase{"Short", [](const auto& r) { return Answered(r, Reply::Good, 20); },
                  "answer refused: an answer of 20 bytes, shorter than 48"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameClockPeerTest, WarnsOnceThenLogsItsRetriesAtDebugLevel) {
  peer.answer = [](const auto&) { return Failure("refused by the peer (recv): Connection refused"); };
  StartClock();
  t.StepSeconds(16, 0.5);
  // Queries at 0, 5, 10 and 15 s. The first failure is the one warning; the other three are the
  // debug lines checked below.
  EXPECT_EQ(peer.queries.size(), 4u);
  EXPECT_EQ(log.Clock(engine::LogLevel::Warning).size(), 1u);
  EXPECT_THAT(log.Clock(engine::LogLevel::Debug),
              testing::ElementsAre(testing::HasSubstr("Connection refused"), testing::HasSubstr("Connection refused"),
                                   testing::HasSubstr("Connection refused")));
  peer.answer = [](const auto& r) { return Answered(r, Reply::Good); };
  // From 16 s to 21 s, which takes in the retry due at 20 s.
  t.StepSeconds(5, 0.5);
  EXPECT_TRUE(TimeManager::IsServerTimeAvailable());
  EXPECT_EQ(log.Clock(engine::LogLevel::Warning).size(), 1u);
}

// While offline the clock still advances by real time and reports the reason as information, not
// as a warning. Lifting the setting is enough: the next query follows within five seconds without
// a new Initialize.
TEST_F(GameClockPeerTest, ForcedOfflineItAsksNothingUntilTheSettingIsLifted) {
  peer.answer = [](const auto& r) { return Answered(r, Reply::Good); };
  engine::Reachability::SetForceOffline(true);
  StartClock();
  t.StepSeconds(20, 0.5);
  EXPECT_TRUE(peer.queries.empty());
  EXPECT_FALSE(TimeManager::IsServerTimeAvailable());
  EXPECT_EQ(TimeManager::Now(), player_testing::kDeviceStart + 20 * TimeManager::TicksPerSecond);
  EXPECT_TRUE(log.Clock(engine::LogLevel::Warning).empty());
  EXPECT_THAT(log.Clock(engine::LogLevel::Info),
              testing::Contains(testing::HasSubstr("offline by the setting \"ForceOffline\"")));

  engine::Reachability::SetForceOffline(false);
  t.StepSeconds(5, 0.5);
  EXPECT_EQ(peer.queries.size(), 1u);
  EXPECT_TRUE(TimeManager::IsServerTimeAvailable());
}

struct StoredServerCase {
  const char* name;
  // Without a value the key is not written, which is how the defaults are reached.
  std::optional<std::string> host;
  std::optional<int> port;
  std::string expectedHost;
  std::uint16_t expectedPort;
  bool warned;
};

class GameClockStoredServerTest : public GameClockPeerTest, public testing::WithParamInterface<StoredServerCase> {};

TEST_P(GameClockStoredServerTest, AsksTheServerTheSettingsName) {
  const StoredServerCase& c = GetParam();
  if (c.host) engine::PlayerPrefs::SetString(TimeManager::kServerHostKey, *c.host);
  if (c.port) engine::PlayerPrefs::SetInt(TimeManager::kServerPortKey, *c.port);
  peer.answer = [](const auto& r) { return Answered(r, Reply::Good); };
  // Has to precede StartClock, whose first query already goes to the chosen server.
  TimeManager::UseStoredServer();
  StartClock();
  ASSERT_EQ(peer.queries.size(), 1u);
  EXPECT_EQ(peer.queries[0].host, c.expectedHost);
  EXPECT_EQ(peer.queries[0].port, c.expectedPort);
  EXPECT_EQ(log.Clock(engine::LogLevel::Warning).size(), c.warned ? 1u : 0u);
}

// A port outside 1 to 65535 is replaced by 123 with one warning, while the stored host is kept.
// 70000 checks that the range is tested before narrowing: cut to 16 bits it would pass as 4464.
INSTANTIATE_TEST_SUITE_P(
    Settings, GameClockStoredServerTest,
    testing::Values(StoredServerCase{"Defaults", std::nullopt, std::nullopt, "pool.ntp.org", 123, false},
                    StoredServerCase{"Stored", "time.example.test", 4123, "time.example.test", 4123, false},
                    StoredServerCase{"EmptyHost", "", std::nullopt, "pool.ntp.org", 123, false},
                    StoredServerCase{"PortZero", "time.example.test", 0, "time.example.test", 123, true},
                    StoredServerCase{"PortTooHigh", std::nullopt, 70000, "pool.ntp.org", 123, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The app's own exchange, over loopback only: the stored server is asked,
// and what went wrong reaches the log as the socket saw it.
TEST_F(TimeManagerTest, TheAppsExchangeAsksTheStoredServerAndNamesWhatWentWrong) {
  LevelledLog log;
  struct Case {
    std::string host;
    std::uint16_t port;
    const char* cause;
  };
  // The first case is a loopback port with no listener. The second fails on any machine, with or
  // without a network: a DNS label holds at most 63 characters, and this one has 64.
  for (const Case& c : {Case{"127.0.0.1", testing_support::ClosedLoopbackPort(SOCK_DGRAM), "refused by the peer"},
                        Case{std::string(64, 'a') + ".invalid", 123, "could not resolve"}}) {
    // Emptied for each case, so the first warning found belongs to the case at hand.
    log.lines.clear();
    engine::PlayerPrefs::SetString(TimeManager::kServerHostKey, c.host);
    engine::PlayerPrefs::SetInt(TimeManager::kServerPortKey, c.port);
    game::ConnectNetwork();
    TimeManager::Initialize();
    // This exchange reports in a later step, not inside Initialize, so the test steps until the
    // warning arrives.
    ASSERT_TRUE(testing_support::StepUntil(t, [&] { return !log.Clock(engine::LogLevel::Warning).empty(); }))
        << c.host;
    EXPECT_THAT(log.Clock(engine::LogLevel::Warning)[0], testing::HasSubstr(c.cause));
  }
  engine::PlayerPrefs::SetString(TimeManager::kServerHostKey, "127.0.0.1");
  engine::PlayerPrefs::SetInt(TimeManager::kServerPortKey, server.port);
  game::ConnectNetwork();
  TimeManager::Initialize();
  ASSERT_TRUE(testing_support::StepUntil(t, [] { return TimeManager::IsServerTimeAvailable(); }));
  EXPECT_EQ(server.requests, 1);
}

}  // namespace
