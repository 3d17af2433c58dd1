#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whether a mixer's sources follow game time (they hold while the time
/// scale is 0) or real time.
enum class AudioMixerUpdateMode { Normal, UnscaledTime };

/// Volume in decibels to a linear gain; -80 dB and below is silence.
float DecibelsToGain(float decibels);

/// A group of a mixer: a volume in decibels, applied on top of its parent's.
/// Sources name a group as their output. Main thread.
class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  /// The group's own volume in dB (0 leaves the sound as it is).
  float volume() const { return ownVolume_; }
  void SetVolume(float decibels);
  /// The volume in effect: an exposed parameter's value while one is set,
  /// else the group's own.
  float effectiveVolume() const { return override_.value_or(ownVolume_); }
  /// The mixing core's id of the group.
  int id() const { return id_; }

  /// Groups are made by AudioMixer::AddGroup.
  AudioMixerGroup(std::string name, int id, bool followsGameTime);

 private:
  friend class AudioMixer;
  void Send() const;

  std::string name_;
  int id_;
  float ownVolume_ = 0;
  std::optional<float> override_;
  bool followsGameTime_;
};

/// A mixer: a master group with child groups (any depth), and parameters
/// exposed by name, each bound to one group's volume. Built in code by the
/// game (what an editor would have saved); needs the running engine.
/// Main thread.
class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "AudioMixer");

  const std::string& name() const { return name_; }
  const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
  /// A group under `parent` (null: under the master), which must be a group
  /// of this mixer.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
  /// The first group with this name, or null.
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

  /// Exposes `group`'s volume under `name`.
  void ExposeParameter(std::string name, std::shared_ptr<AudioMixerGroup> group);
  /// Sets an exposed parameter in dB. False, with a log line, for a name
  /// that is not exposed.
  bool SetFloat(std::string_view name, float decibels);
  /// The parameter's value in effect. False for a name that is not exposed.
  bool GetFloat(std::string_view name, float& decibels) const;
  /// Gives the parameter back to the group's own volume.
  bool ClearFloat(std::string_view name);

  AudioMixerUpdateMode updateMode() const { return updateMode_; }
  /// Takes effect at once for every source routed through this mixer.
  void SetUpdateMode(AudioMixerUpdateMode mode);

 private:
  AudioMixerGroup* Parameter(std::string_view name, const char* operation) const;

  std::string name_;
  AudioMixerUpdateMode updateMode_ = AudioMixerUpdateMode::Normal;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> parameters_;
};

}  // namespace engine
