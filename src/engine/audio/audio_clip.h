#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
/// Clips are shared: sources, the clip cache and the audio thread hold them.
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// A sound in memory: PCM float frames (channels interleaved), a channel
/// count and a sample rate. Immutable once made, so the audio thread reads it
/// without locks.
class AudioClip {
 public:
  /// A clip from frames made in code. `samples` holds `channels` floats per
  /// frame. Null, with a log line, for a channel count outside 1..8, a rate
  /// outside 1..384000 Hz or a sample count that is not whole frames.
  static AudioClipRef Create(std::string name, int channels, int frequency, std::vector<float> samples);
  /// Decodes a WAV file (through SDL2) or an Ogg Vorbis file (through
  /// stb_vorbis), told apart by their first bytes. Null, with a log line, for
  /// anything else, damaged data or more than `kMaxSeconds` of sound.
  static AudioClipRef Decode(std::span<const std::uint8_t> bytes, std::string name);
  /// A clip from the assets folder by path, tried as it stands and then with
  /// ".ogg" and ".wav"; the clip is named after the file, without extension.
  /// Cached until the engine unloads unused assets. Null, with a log line,
  /// when missing or undecodable. Main thread.
  static AudioClipRef Load(std::string_view path);

  /// The longest sound a file may decode to; guards memory against a file
  /// that claims an endless stream.
  static constexpr int kMaxSeconds = 15 * 60;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  /// Sample rate in Hz.
  int frequency() const { return frequency_; }
  /// Length in frames (one sample per channel).
  int samples() const { return frames_; }
  /// Length in seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  /// The interleaved frames.
  std::span<const float> data() const { return data_; }

  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> data_;
};

}  // namespace engine
