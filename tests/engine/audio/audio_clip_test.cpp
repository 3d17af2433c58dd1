/*
 * Builds WAV files in memory, decodes them and compares the resulting clips with the samples that
 * went in, then checks how bad input is refused. The loading tests write such bytes into a
 * temporary assets folder and go through a real engine, which supplies the path lookup and the
 * clip cache. Log lines are captured through a replaced sink, because a failure shows up as a null
 * clip plus a message. The previous sink has to be put back before the captured line list goes
 * away.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine_app.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "support/test_engine.h"

using engine::AudioClip;
using engine::AudioClipRef;

namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order: 0x1234 becomes 34
// 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Sends the low half first, which together with Put16 gives four little-endian bytes.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A WAV file: format 1 (integer PCM) with 16 bits or format 3 (float) with 32.
std::vector<std::uint8_t> Wav(int channels, int rate, bool floats, const std::vector<float>& samples) {
  const int bytesPerSample = floats ? 4 : 2;
  std::vector<std::uint8_t> body;
  for (float s : samples) {
    if (floats) {
      std::uint32_t bits;
      // Copies the float's bit pattern into an integer; a cast would convert the value and lose
      // the fraction.
      std::memcpy(&bits, &s, 4);
      Put32(body, bits);
    } else {
      // The cast goes through a signed type first because converting a negative float straight to
      // unsigned is undefined. -0.8 scales to -26213.6, truncates to -26213 and keeps its two's
      // complement bits.
      Put16(body, static_cast<std::uint16_t>(static_cast<std::int16_t>(s * 32767.0f)));
    }
  }
  std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
  // The RIFF size excludes its own 8-byte header. What remains is 4 bytes for WAVE, 24 for the
  // format chunk and 8 for the data chunk header, so 36 plus the samples.
  Put32(out, static_cast<std::uint32_t>(36 + body.size()));
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  Put32(out, 16);
  Put16(out, floats ? 3 : 1);
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame, then bits per sample. For 16-bit stereo at 22050 Hz
  // these are 88200, 4 and 16.
  Put32(out, static_cast<std::uint32_t>(rate * channels * bytesPerSample));
  Put16(out, static_cast<std::uint16_t>(channels * bytesPerSample));
  Put16(out, static_cast<std::uint16_t>(8 * bytesPerSample));
  for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct WavCase {
  const char* name;
  int channels;
  int rate;
  bool floats;
};

class WavRoundTripTest : public testing::TestWithParam<WavCase> {};

TEST_P(WavRoundTripTest, DecodesToTheSamplesWritten) {
  const WavCase& c = GetParam();
  std::vector<float> samples;
  // Values run from -0.8 to 0.8 and repeat after 9 samples. Since 9 is odd, a stereo frame never
  // holds two equal samples, so swapped sides would be noticed.
  for (int i = 0; i < 40 * c.channels; ++i) samples.push_back(static_cast<float>(i % 9 - 4) / 5.0f);
  AudioClipRef clip = AudioClip::Decode(Wav(c.channels, c.rate, c.floats, samples), "beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), c.rate);
  EXPECT_EQ(clip->samples(), 40);
  EXPECT_FLOAT_EQ(clip->length(), 40.0f / static_cast<float>(c.rate));
  ASSERT_EQ(clip->data().size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The tolerance covers 16-bit rounding, where one step is about 3.1e-5.
    ASSERT_NEAR(clip->data()[i], samples[i], 1e-4f) << c.name << " sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavRoundTripTest,
                         testing::Values(WavCase{"pcm16 stereo", 2, 22050, false},
                                         WavCase{"float mono", 1, 44100, true}),
                         [](const auto& info) { return info.param.floats ? std::string("Float") : std::string("Pcm16"); });

TEST(AudioClipTest, BadDataYieldsNoClipAndALogLine) {
  std::vector<std::string> lines;
  // The sink captures a local by reference, so it must be replaced by the previous one before this
  // test returns.
  auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  std::vector<std::uint8_t> truncatedWav = Wav(1, 8000, false, std::vector<float>(100, 0.5f));
  // Thirty bytes end inside the format chunk, whose 16 bytes of fields start at offset 20, so the
  // sample data is gone entirely.
  truncatedWav.resize(30);
  struct Case { const char* name; std::vector<std::uint8_t> bytes; };
  for (const Case& c : {Case{"empty", {}}, Case{"text", {'h', 'e', 'l', 'l', 'o'}},
                        Case{"truncated wav", truncatedWav}, Case{"fake ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1}}}) {
    lines.clear();
    EXPECT_EQ(AudioClip::Decode(c.bytes, c.name), nullptr) << c.name;
    // Exactly one line is expected per failure, and it must carry the clip's name so the bad asset
    // can be found.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
  }
  // Three samples across two channels make one and a half frames. The next two calls have no
  // samples and are refused for nine channels and for a rate of zero.
  EXPECT_EQ(AudioClip::Create("odd", 2, 48000, {0.1f, 0.2f, 0.3f}), nullptr) << "not whole frames";
  EXPECT_EQ(AudioClip::Create("many", 9, 48000, {}), nullptr);
  EXPECT_EQ(AudioClip::Create("slow", 1, 0, {}), nullptr);
  engine::Log::SetSink(previous);
}

// An engine whose assets folder is a fresh temporary one.
struct AudioClipLoadTest : testing::Test {
  std::filesystem::path assets = testing_support::MakeTempDir("vrel-audio-assets");
  std::filesystem::path data = testing_support::MakeTempDir("vrel-audio-data");
  std::vector<std::string> lines;
  engine::Log::Sink previous;
  std::unique_ptr<engine::EngineApp> engine;

  void SetUp() override {
    // Installed before the engine is built, so messages from its startup are collected as well.
    previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::EngineConfig config;
    config.assetsDir = assets;
    config.dataDir = data;
    config.clock = std::make_shared<engine::ManualClock>();
    engine = std::make_unique<engine::EngineApp>(config);
  }
  void TearDown() override {
    // The engine goes first, while its folders still exist and the sink that writes to this
    // fixture is still valid. The sink is then restored before the fixture's line list is
    // destroyed.
    engine.reset();
    engine::Log::SetSink(previous);
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
  }
  void WriteAsset(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories((assets / path).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // test asks for the asset.
    std::ofstream(assets / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
  }
  bool Logged(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
  }
};

TEST_F(AudioClipLoadTest, LoadsByPathWithoutExtensionAndCachesUntilUnused) {
  WriteAsset("music/theme.wav", Wav(1, 22050, false, std::vector<float>(100, 0.25f)));
  AudioClipRef clip = AudioClip::Load("music/theme");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "theme");
  // Compares pointers, not contents: the second load must return the same clip object.
  EXPECT_EQ(AudioClip::Load("music/theme"), clip) << "cached";

  engine::Resources::UnloadUnusedAssets();
  EXPECT_EQ(AudioClip::Load("music/theme"), clip) << "still in use, still cached";
  // Gives up the test's own reference to the clip. The unload that follows may then drop the cache
  // entry, which the earlier unload had to keep.
  clip.reset();
  engine::Resources::UnloadUnusedAssets();
  EXPECT_TRUE(engine::AudioSystem::Current().clipCache().empty()) << "dropped once unused";
  AudioClipRef again = AudioClip::Load("music/theme");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->samples(), 100);
}

TEST_F(AudioClipLoadTest, MissingOrForbiddenPathsYieldNoClipAndALogLine) {
  for (const char* path : {"music/none", "../outside", "/etc/passwd"}) {
    // Cleared for each path so that a message from an earlier one cannot satisfy the check.
    lines.clear();
    EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
    EXPECT_TRUE(Logged("no sound at")) << path;
  }
  // This file is found by its extensionless path but cannot be decoded, so the message differs
  // from the one for a path with no sound.
  WriteAsset("music/broken.ogg", {'O', 'g', 'g', 'S', 1, 2, 3});
  EXPECT_EQ(AudioClip::Load("music/broken"), nullptr);
  EXPECT_TRUE(Logged("not a readable Ogg Vorbis file"));
}

}  // namespace
