/*
 * Mixes voices into stereo float on one thread while another steers them. Each control call
 * appends a numbered command; Render takes the whole queue, applies it in order, works out the
 * group gains and sums the voices chunk by chunk. Results travel back through the atomics of
 * VoiceStatus: play state, position, last applied number and a ring of recent output. Ids are
 * handed out on the calling side while the tables they index grow on the rendering side, so the
 * two agree only because commands keep their order.
 */
#include "engine/audio/audio_mix_core.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// The scratch buffer holds exactly this many stereo frames, so RenderVoice must not be asked for
// more at once.
constexpr int kChunkFrames = 512;
// Masking replaces a modulo: frame 2050 & 2047 is slot 2.
constexpr std::uint32_t kTapMask = VoiceStatus::kTapFrames - 1;
static_assert((VoiceStatus::kTapFrames & kTapMask) == 0, "the tap is a power-of-two ring");

// Adds `frames` frames of `clip` from `position` (in clip frames, advanced by
// `step` per output frame) into stereo `out`, scaled by `gain`. Returns true
// when a clip that does not loop has run out.
bool MixClip(const AudioClip& clip, double& position, double step, float gain, bool loop, float* out, int frames) {
  const int length = clip.samples();
  // An empty clip counts as finished even when looping, which also keeps fmod from dividing by 0.
  if (length == 0) return true;
  const int channels = clip.channels();
  const float* data = clip.data().data();
  const double end = length;
  double pos = position;  // kept local so it stays in a register
  bool ended = false;
  for (int i = 0; i < frames; ++i) {
    if (pos >= end) {
      if (!loop) {
        ended = true;
        break;
      }
      // A large step can jump several lengths at once: position 250 in a clip of 100 frames
      // becomes 50.
      pos = std::fmod(pos, end);
    }
    const int i0 = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i0);
    // Interpolating across the loop point is what makes the wrap seamless.
    int i1 = i0 + 1;
    // Without looping the last frame blends with itself, so nothing past the data is read.
    if (i1 >= length) i1 = loop ? 0 : length - 1;
    const float* a = data + static_cast<std::ptrdiff_t>(i0) * channels;
    const float* b = data + static_cast<std::ptrdiff_t>(i1) * channels;
    // Linear interpolation: at position 2.25, frames of 0.4 and 0.8 give 0.4 + 0.4 * 0.25 = 0.5.
    const float left = a[0] + (b[0] - a[0]) * frac;
    // Mono goes to both sides; channels beyond the second are not mixed.
    const float right = channels > 1 ? a[1] + (b[1] - a[1]) * frac : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    pos += step;
  }
  // Settles an end reached exactly on the last output frame. 512 frames at step 1 through a
  // 512-frame clip leave the loop with pos at 512, and without this the voice would read as
  // playing for one more buffer.
  if (!ended && pos >= end) {
    if (loop) {
      pos = std::fmod(pos, end);
    } else {
      ended = true;
    }
  }
  position = pos;
  return ended;
}

}  // namespace

void VoiceStatus::ReadTap(int channel, std::span<float> out) const {
  assert(channel == 0 || channel == 1);
  const std::size_t count = std::min<std::size_t>(out.size(), kTapFrames);
  // Pairs with the release store in WriteTap, so the frames this count covers are visible here.
  const std::uint32_t written = tapWritten_.load(std::memory_order_acquire);
  // Unsigned wraparound is intended. With 100 frames written and 256 wanted, first wraps and masks
  // to slot 1892, where the unwritten slots still hold 0.
  const std::uint32_t first = written - static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t frame = (first + static_cast<std::uint32_t>(i)) & kTapMask;
    out[i] = tap_[frame * 2 + static_cast<std::uint32_t>(channel)].load(std::memory_order_relaxed);
  }
  // A request for more than the ring holds gets zeros after the copied frames.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
}

AudioMixCore::AudioMixCore(int sampleRate) : sampleRate_(sampleRate) {
  assert(sampleRate > 0);
  // Room made ahead, so that growing these tables on the rendering thread does not reallocate them
  // until there are more than 64 voices or 16 groups.
  voices_.reserve(64);
  groups_.reserve(16);
  scratch_.resize(2 * kChunkFrames);
}

std::uint64_t AudioMixCore::Queue(Command command) {
  // Numbered outside the lock, because nextSeq_ belongs to the calling thread alone. The number is
  // copied out before the command is moved.
  command.seq = nextSeq_++;
  std::uint64_t seq = command.seq;
  std::lock_guard lock(queueMutex_);
  queued_.push_back(std::move(command));
  return seq;
}

int AudioMixCore::CreateVoice(std::shared_ptr<VoiceStatus> status) {
  int id;
  if (!freeVoiceIds_.empty()) {
    id = freeVoiceIds_.back();
    freeVoiceIds_.pop_back();
  } else {
    id = voiceIdCount_++;
  }
  Queue({.type = Command::Type::CreateVoice, .id = id, .status = std::move(status)});
  return id;
}

void AudioMixCore::ReleaseVoice(int id) {
  Queue({.type = Command::Type::ReleaseVoice, .id = id});
  // The queue is in order, so a voice made later with this id comes after the release.
  freeVoiceIds_.push_back(id);
}

std::uint64_t AudioMixCore::SetClip(int id, AudioClipRef clip) {
  return Queue({.type = Command::Type::SetClip, .id = id, .clip = std::move(clip)});
}
std::uint64_t AudioMixCore::SetParams(int id, const VoiceParams& params) {
  return Queue({.type = Command::Type::SetParams, .id = id, .params = params});
}
std::uint64_t AudioMixCore::Play(int id, double fromSeconds) {
  return Queue({.type = Command::Type::Play, .id = id, .seconds = fromSeconds});
}
std::uint64_t AudioMixCore::Stop(int id) { return Queue({.type = Command::Type::Stop, .id = id}); }
std::uint64_t AudioMixCore::Pause(int id) { return Queue({.type = Command::Type::Pause, .id = id}); }
std::uint64_t AudioMixCore::UnPause(int id) { return Queue({.type = Command::Type::UnPause, .id = id}); }
std::uint64_t AudioMixCore::Seek(int id, double seconds) {
  return Queue({.type = Command::Type::Seek, .id = id, .seconds = seconds});
}
std::uint64_t AudioMixCore::PlayOneShot(int id, AudioClipRef clip, float volumeScale) {
  return Queue({.type = Command::Type::PlayOneShot, .id = id, .clip = std::move(clip), .value = volumeScale});
}

int AudioMixCore::CreateGroup(int parent) {
  // Group ids are never reused, so a parent always has a lower id than its children.
  assert(parent < groupIdCount_);
  int id = groupIdCount_++;
  Queue({.type = Command::Type::CreateGroup, .id = id, .parent = parent});
  return id;
}

void AudioMixCore::SetGroup(int id, float gain, bool followsGameTime) {
  Queue({.type = Command::Type::SetGroup, .id = id, .value = gain, .flag = followsGameTime});
}

void AudioMixCore::ApplyCommands() {
  {
    std::lock_guard lock(queueMutex_);
    // Only the swap happens under the lock, so callers can go on queueing while the batch is
    // applied. The two vectors trade places and keep their capacity.
    applying_.swap(queued_);
  }
  for (Command& command : applying_) Apply(command);
  applying_.clear();
}

void AudioMixCore::Apply(Command& c) {
  using Type = Command::Type;
  // Group ids index a different table, so both group commands return before the voice lookup
  // below.
  if (c.type == Type::CreateGroup) {
    if (static_cast<std::size_t>(c.id) >= groups_.size()) groups_.resize(static_cast<std::size_t>(c.id) + 1);
    groups_[static_cast<std::size_t>(c.id)] = Group{.parent = c.parent};
    return;
  }
  if (c.type == Type::SetGroup) {
    Group& group = groups_[static_cast<std::size_t>(c.id)];
    group.gain = c.value;
    group.followsGameTime = c.flag;
    return;
  }
  // Does not return: it runs on through the switch's default, so the new voice's status is
  // published like that of other commands.
  if (c.type == Type::CreateVoice) {
    if (static_cast<std::size_t>(c.id) >= voices_.size()) voices_.resize(static_cast<std::size_t>(c.id) + 1);
    Voice& voice = voices_[static_cast<std::size_t>(c.id)];
    voice = Voice{};
    voice.alive = true;
    voice.status = std::move(c.status);
    voice.shots.reserve(4);
  }
  Voice& v = voices_[static_cast<std::size_t>(c.id)];
  assert(v.alive);
  switch (c.type) {
    // Returns at once, since the reset voice has no status left to publish into.
    case Type::ReleaseVoice: v = Voice{}; return;
    case Type::SetClip:
      v.clip = std::move(c.clip);
      v.playing = v.paused = false;
      v.position = 0;
      break;
    case Type::SetParams: v.params = c.params; break;
    case Type::Play:
      // Without a clip the voice stays stopped. The fall through to Seek sets the starting
      // position.
      v.playing = v.clip != nullptr;
      v.paused = false;
      v.position = 0;
      [[fallthrough]];
    case Type::Seek:
      if (v.clip) {
        double frame = std::max(0.0, c.seconds) * v.clip->frequency();
        // Clamps to the last frame: seeking to 2 s in a clip of 44100 frames at 44100 Hz gives
        // 88200, cut to 44099. An empty clip gives 0.
        v.position = std::clamp(frame, 0.0, std::max(0.0, v.clip->samples() - 1.0));
      }
      break;
    case Type::Stop:
      v.playing = v.paused = false;
      v.position = 0;
      v.shots.clear();
      break;
    // Pausing an idle voice does nothing; otherwise a one-shot played later would be held by it.
    case Type::Pause: v.paused = v.playing || !v.shots.empty(); break;
    case Type::UnPause: v.paused = false; break;
    case Type::PlayOneShot:
      if (c.clip) v.shots.push_back({std::move(c.clip), 0.0, c.value});
      break;
    default: break;
  }
  Publish(v);
  // Stored after Publish and with release, so a reader that acquires this number also sees the
  // time and play state that go with it.
  v.status->appliedSeq.store(c.seq, std::memory_order_release);
}

void AudioMixCore::Publish(Voice& voice) {
  double time = voice.clip ? voice.position / voice.clip->frequency() : 0.0;
  voice.status->time.store(time, std::memory_order_relaxed);
  voice.status->playing.store(voice.playing && !voice.paused, std::memory_order_release);
}

double AudioMixCore::Step(const AudioClip& clip, float pitch) const {
  // Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz output steps by 1.
  return static_cast<double>(pitch) * clip.frequency() / sampleRate_;
}

void AudioMixCore::Render(std::span<float> stereo) {
  ApplyCommands();
  for (Group& group : groups_) {
    // Parents come first, so theirs is already known.
    float parentGain = group.parent >= 0 ? groups_[static_cast<std::size_t>(group.parent)].effectiveGain : 1.0f;
    group.effectiveGain = group.gain * parentGain;
  }
  // These are read once, so a change made meanwhile takes effect from the next buffer and not
  // halfway through this one.
  const bool frozen = timeScale_.load(std::memory_order_relaxed) <= 0.0f;
  const bool listenerPaused = listenerPaused_.load(std::memory_order_relaxed);
  const float listenerVolume = listenerVolume_.load(std::memory_order_relaxed);

  std::fill(stereo.begin(), stereo.end(), 0.0f);
  const int frames = static_cast<int>(stereo.size() / 2);
  // A buffer of 1200 frames is rendered as 512, 512 and 176.
  for (int done = 0; done < frames; done += kChunkFrames) {
    const int count = std::min(kChunkFrames, frames - done);
    for (Voice& voice : voices_) {
      if (voice.alive) RenderVoice(voice, stereo.data() + 2 * done, count, frozen, listenerPaused, listenerVolume);
    }
  }
  // Positions have moved since the commands were applied, and clips may have ended, so the status
  // is published again.
  for (Voice& voice : voices_) {
    if (voice.alive) Publish(voice);
  }
}

void AudioMixCore::RenderVoice(Voice& v, float* out, int frames, bool frozen, bool listenerPaused,
                               float listenerVolume) {
  // An id with no group behind it plays straight to the listener, as -1 does.
  const Group* group = v.params.group >= 0 && static_cast<std::size_t>(v.params.group) < groups_.size()
                           ? &groups_[static_cast<std::size_t>(v.params.group)]
                           : nullptr;
  const bool held = v.paused || listenerPaused || (frozen && group && group->followsGameTime);
  // Each voice is mixed apart from the output first, so that its tap records this voice alone.
  float* mix = scratch_.data();
  std::fill(mix, mix + 2 * frames, 0.0f);
  // A held voice leaves before any position advances, so it later resumes at the same frame.
  if (held || (!v.playing && v.shots.empty())) {
    // The tap decays to silence, so a stopped source's spectrum reads 0.
    if (v.silentFrames < VoiceStatus::kTapFrames) WriteTap(v, mix, frames);
    v.silentFrames += frames;
    return;
  }
  // Muting only zeroes the gain. Positions still advance, so an unmuted voice comes back where it
  // would have been.
  const float gain = v.params.mute ? 0.0f : v.params.volume * (group ? group->effectiveGain : 1.0f) * listenerVolume;
  if (v.playing && v.clip) {
    if (MixClip(*v.clip, v.position, Step(*v.clip, v.params.pitch), gain, v.params.loop, mix, frames)) {
      v.playing = false;
      v.position = 0;
    }
  }
  // After an erase the next shot moves into slot i, so i advances only when a shot is kept.
  for (std::size_t i = 0; i < v.shots.size();) {
    Shot& shot = v.shots[i];
    // One-shots share the voice's pitch and gain but never loop; a voice gain of 0.5 and a scale
    // of 0.5 give 0.25.
    if (MixClip(*shot.clip, shot.position, Step(*shot.clip, v.params.pitch), gain * shot.volumeScale, false, mix,
                frames)) {
      v.shots.erase(v.shots.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] += mix[i];
  WriteTap(v, mix, frames);
  v.silentFrames = 0;
}

void AudioMixCore::WriteTap(Voice& voice, const float* frames, int count) {
  VoiceStatus& status = *voice.status;
  std::uint32_t written = status.tapWritten_.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t slot = ((written + static_cast<std::uint32_t>(i)) & kTapMask) * 2;
    status.tap_[slot].store(frames[2 * i], std::memory_order_relaxed);
    status.tap_[slot + 1].store(frames[2 * i + 1], std::memory_order_relaxed);
  }
  // Published last, so a reader does not count frames before they are stored.
  status.tapWritten_.store(written + static_cast<std::uint32_t>(count), std::memory_order_release);
}

int AudioMixCore::oneShotCount() const {
  int count = 0;
  // Dead voices need no check, because a release empties their shots; shots held by a pause are
  // counted.
  for (const Voice& voice : voices_) count += static_cast<int>(voice.shots.size());
  return count;
}

}  // namespace engine
