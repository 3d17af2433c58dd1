/*
 * Turns WAV or Ogg Vorbis data into clips of interleaved floats. Load finds a file by path, reads
 * it whole and passes it to Decode, which picks a decoder from the first four bytes. Both decoders
 * check channels, rate and length before handing their samples to Create, which checks the shape
 * once more and builds the shared clip. The cache belongs to the running AudioSystem and is
 * touched by Load alone, so clips made through Decode or Create are not found by path.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// The largest result is 384000 * 900 = 345,600,000 frames, which still fits the clip's int frame
// count.
std::size_t MaxFrames(int frequency) { return static_cast<std::size_t>(frequency) * AudioClip::kMaxSeconds; }

AudioClipRef DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
  // The narrowing to int relies on Decode having refused anything above INT32_MAX bytes; the Ogg
  // decoder depends on the same check.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 hands the stream to SDL, which closes it on success and failure alike. The buffer is
  // SDL's too and goes back through SDL_FreeWAV.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
    Log::Error("AudioClip: '", name, "' is not a readable WAV file: ", SDL_GetError());
    return nullptr;
  }
  std::vector<float> samples;
  SDL_AudioCVT cvt;
  // The range checks come first, so SDL is asked only about plausible formats. Channels and rate
  // are the same on both sides; only the sample format changes.
  bool ok = wav.channels >= 1 && wav.channels <= kMaxChannels && wav.freq >= 1 && wav.freq <= kMaxFrequency &&
            SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels, wav.freq) >= 0;
  if (ok) {
    // SDL converts in place, so the buffer needs room for the grown result: 1000 bytes of 16-bit
    // sound become 2000 bytes, or 500 floats.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    ok = SDL_ConvertAudio(&cvt) == 0;
    if (ok) {
      samples.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
      std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    }
  }
  SDL_FreeWAV(buffer);
  if (!ok) {
    Log::Error("AudioClip: '", name, "' has a WAV format that cannot be converted: ", SDL_GetError());
    return nullptr;
  }
  // Drops a trailing partial frame, which Create would refuse: 7 floats of stereo become 6.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(wav.channels));
  if (samples.size() / static_cast<std::size_t>(wav.channels) > MaxFrames(wav.freq)) {
    Log::Error("AudioClip: '", name, "' is longer than ", AudioClip::kMaxSeconds, " s");
    return nullptr;
  }
  return AudioClip::Create(std::move(name), wav.channels, wav.freq, std::move(samples));
}

AudioClipRef DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string name) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!vorbis) {
    Log::Error("AudioClip: '", name, "' is not a readable Ogg Vorbis file (error ", error, ")");
    return nullptr;
  }
  stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > kMaxChannels || info.sample_rate < 1 ||
      info.sample_rate > static_cast<unsigned>(kMaxFrequency)) {
    Log::Error("AudioClip: '", name, "' has ", info.channels, " channels at ", info.sample_rate, " Hz");
    stb_vorbis_close(vorbis);
    return nullptr;
  }
  const int channels = info.channels;
  const int frequency = static_cast<int>(info.sample_rate);
  const std::size_t maxFrames = MaxFrames(frequency);
  std::vector<float> samples;
  // The length in the header is a claim, so it only sizes the first guess.
  samples.reserve(std::min<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis), maxFrames) *
                  static_cast<std::size_t>(channels));
  constexpr int kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * channels));
  bool tooLong = false;
  for (;;) {
    // The room is passed in floats but the result counts frames: a stereo call offers 8192 floats
    // and gets at most 4096 frames back.
    int got = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(), kChunkFrames * channels);
    if (got <= 0) break;
    // Checked before the append, so the samples never grow past the limit, whatever the stream
    // goes on to deliver.
    if (samples.size() / static_cast<std::size_t>(channels) + static_cast<std::size_t>(got) > maxFrames) {
      tooLong = true;
      break;
    }
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got * channels));
  }
  // Closes the decoder for both outcomes of the loop; the early return above has to close it
  // itself.
  stb_vorbis_close(vorbis);
  if (tooLong) {
    Log::Error("AudioClip: '", name, "' is longer than ", AudioClip::kMaxSeconds, " s");
    return nullptr;
  }
  return AudioClip::Create(std::move(name), channels, frequency, std::move(samples));
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has failbit without eofbit and gives nothing. An empty file
  // that did open gives an empty vector, which Decode then turns down.
  if (!in && !in.eof()) return std::nullopt;
  return bytes;
}

}  // namespace

// Members are initialised in declaration order, so frames_ is computed while samples is still
// full. Declaring data_ ahead of frames_ would move the samples away first and leave a count of 0.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<std::size_t>(channels))),
      data_(std::move(samples)) {}

AudioClipRef AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
  // The channel test must stay ahead of the divisions, which would otherwise divide by zero. Five
  // samples of stereo are refused; no samples at all is accepted as a clip of 0 frames.
  if (channels < 1 || channels > kMaxChannels || frequency < 1 || frequency > kMaxFrequency ||
      samples.size() % static_cast<std::size_t>(channels) != 0 ||
      samples.size() / static_cast<std::size_t>(channels) > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("AudioClip: '", name, "' has ", channels, " channels at ", frequency, " Hz and ", samples.size(),
               " samples");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

AudioClipRef AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("AudioClip: '", name, "' is too large");
    return nullptr;
  }
  if (StartsWith(bytes, "RIFF")) return DecodeWav(bytes, std::move(name));
  if (StartsWith(bytes, "OggS")) return DecodeOggVorbis(bytes, std::move(name));
  Log::Error("AudioClip: '", name, "' is neither WAV nor Ogg Vorbis");
  return nullptr;
}

AudioClipRef AudioClip::Load(std::string_view path) {
  auto& cache = AudioSystem::Current().clipCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::optional<std::filesystem::path> file;
  // Each try goes through Locate, which adds extensions of its own, so "boom" tests boom,
  // boom.bytes, boom.txt and boom.json before boom.ogg.
  for (const char* ext : {"", ".ogg", ".wav"}) {
    if ((file = Resources::Locate(std::string(path) + ext))) break;
  }
  if (!file) {
    Log::Error("AudioClip: no sound at '", path, "'");
    return nullptr;
  }
  auto bytes = ReadFile(*file);
  if (!bytes) {
    Log::Error("AudioClip: could not read '", file->string(), "'");
    return nullptr;
  }
  AudioClipRef clip = Decode(*bytes, file->stem().string());
  // Failures are not cached, so a missing or damaged sound is looked up and logged again on the
  // next call.
  if (clip) cache.emplace(std::string(path), clip);
  return clip;
}

}  // namespace engine

// The one place stb_vorbis's implementation is compiled; last, because its
// macros would break any header that followed.
#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
