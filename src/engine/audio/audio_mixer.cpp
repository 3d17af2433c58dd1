/*
 * Keeps groups and exposed parameters on the main thread and mirrors their state into the mixing
 * core. Send pushes a group's gain and its clock flag together, so code that alters either must
 * call it afterwards. An exposed parameter lays an override over the group's own volume without
 * erasing it. Parent links go to the core once, at CreateGroup, and the gain sent is the group's
 * alone, not multiplied by its parent's.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

float DecibelsToGain(float decibels) {
  // The cutoff gives a true zero, where the formula would still leave 0.0001 at -80 dB. Above it,
  // -20 dB gives 0.1 and 0 dB gives 1.
  if (decibels <= -80.0f) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(std::string name, int id, bool followsGameTime)
    : name_(std::move(name)), id_(id), followsGameTime_(followsGameTime) {}

void AudioMixerGroup::SetVolume(float decibels) {
  // While an override is set this value is only stored; it takes effect after ClearFloat.
  ownVolume_ = decibels;
  Send();
}

void AudioMixerGroup::Send() const {
  AudioSystem::Current().core().SetGroup(id_, DecibelsToGain(effectiveVolume()), followsGameTime_);
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  int id = AudioSystem::Current().core().CreateGroup(-1);
  // The master must stay first in groups_, because master() returns the front element.
  groups_.push_back(std::make_shared<AudioMixerGroup>("Master", id, true));
  groups_.back()->Send();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
  const auto& under = parent ? parent : master();
  assert(std::find(groups_.begin(), groups_.end(), under) != groups_.end() && "the parent is of another mixer");
  int id = AudioSystem::Current().core().CreateGroup(under->id());
  // Taking the mixer's present mode keeps a late group in step with those SetUpdateMode has
  // already changed.
  auto group = std::make_shared<AudioMixerGroup>(std::move(name), id, updateMode_ == AudioMixerUpdateMode::Normal);
  group->Send();
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& group : groups_) {
    if (group->name() == name) return group;
  }
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, std::shared_ptr<AudioMixerGroup> group) {
  assert(std::find(groups_.begin(), groups_.end(), group) != groups_.end() && "the group is of another mixer");
  parameters_[std::move(name)] = std::move(group);
}

AudioMixerGroup* AudioMixer::Parameter(std::string_view name, const char* operation) const {
  auto it = parameters_.find(name);
  if (it != parameters_.end()) return it->second.get();
  if (operation) Log::Warning("AudioMixer '", name_, "': ", operation, " of '", name, "', which is not exposed");
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  AudioMixerGroup* group = Parameter(name, "SetFloat");
  if (!group) return false;
  group->override_ = decibels;
  group->Send();
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  // A null operation keeps the lookup quiet, and on failure `decibels` is left untouched.
  AudioMixerGroup* group = Parameter(name, nullptr);
  if (!group) return false;
  decibels = group->effectiveVolume();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  AudioMixerGroup* group = Parameter(name, "ClearFloat");
  if (!group) return false;
  group->override_.reset();
  group->Send();
  return true;
}

void AudioMixer::SetUpdateMode(AudioMixerUpdateMode mode) {
  updateMode_ = mode;
  for (const auto& group : groups_) {
    group->followsGameTime_ = mode == AudioMixerUpdateMode::Normal;
    group->Send();
  }
}

}  // namespace engine
