/*
 * Turns main-thread calls into commands for one voice of the mixing core and reports its state
 * without waiting for the audio thread. Calls that change playback or position pass the sequence
 * number the core returns to Expect, with the state they should leave. isPlaying and time answer
 * from that expectation until appliedSeq reaches the number, then from the published values.
 * Volume, pitch, loop, mute and group travel apart from this, as one parameter block.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// status_ is declared before voice_, so it exists when CreateVoice receives it; swapping the
// members would break that.
AudioSource::AudioSource()
    : status_(std::make_shared<VoiceStatus>()), voice_(AudioSystem::Current().core().CreateVoice(status_)) {}

AudioSource::~AudioSource() { Core().ReleaseVoice(voice_); }

AudioMixCore& AudioSource::Core() const { return AudioSystem::Current().core(); }

void AudioSource::Expect(std::uint64_t seq, bool playing, double time) {
  lastSeq_ = seq;
  expectPlaying_ = playing;
  expectTime_ = time;
}

void AudioSource::SendParams() { Core().SetParams(voice_, params_); }

void AudioSource::SetClip(AudioClipRef clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  Expect(Core().SetClip(voice_, clip_), false, 0);
  startTime_ = 0;
  pausedByCall_ = false;
}

void AudioSource::SetVolume(float volume) {
  params_.volume = std::clamp(volume, 0.0f, 1.0f);
  SendParams();
}

void AudioSource::SetPitch(float pitch) {
  params_.pitch = std::clamp(pitch, 0.0f, 3.0f);
  SendParams();
}

void AudioSource::SetLoop(bool loop) {
  params_.loop = loop;
  SendParams();
}

void AudioSource::SetMute(bool mute) {
  params_.mute = mute;
  SendParams();
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) {
  group_ = std::move(group);
  params_.group = group_ ? group_->id() : -1;
  SendParams();
}

void AudioSource::Play() {
  // Only a stopped source uses startTime_: after SetTime(2.5) while stopped, Play starts at 2.5 s,
  // and another Play during playback restarts at 0.
  double from = isPlaying() || pausedByCall_ ? 0.0 : startTime_;
  Expect(Core().Play(voice_, from), clip_ != nullptr, clip_ ? from : 0.0);
  startTime_ = 0;
  pausedByCall_ = false;
}

void AudioSource::Stop() {
  Expect(Core().Stop(voice_), false, 0);
  startTime_ = 0;
  pausedByCall_ = false;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Taken before the command goes out, so time() holds this position while the pause is pending.
  double at = time();
  Expect(Core().Pause(voice_), false, at);
  pausedByCall_ = true;
}

void AudioSource::UnPause() {
  // Play, Stop and SetClip clear the flag, so UnPause after any of them does nothing.
  if (!pausedByCall_) return;
  double at = time();
  Expect(Core().UnPause(voice_), true, at);
  pausedByCall_ = false;
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on '", gameObject().name(), "': PlayOneShot without a clip");
    return;
  }
  Core().PlayOneShot(voice_, std::move(clip), std::max(0.0f, volumeScale));
}

bool AudioSource::isPlaying() const {
  // With lastSeq_ 7 and appliedSeq 6, the published state predates the last call and would be
  // stale.
  if (status_->appliedSeq.load(std::memory_order_acquire) < lastSeq_) return expectPlaying_;
  return status_->playing.load(std::memory_order_acquire);
}

float AudioSource::time() const {
  if (status_->appliedSeq.load(std::memory_order_acquire) < lastSeq_) return static_cast<float>(expectTime_);
  return static_cast<float>(status_->time.load(std::memory_order_relaxed));
}

void AudioSource::SetTime(float seconds) {
  double at = std::max(0.0f, seconds);
  if (clip_) at = std::min(at, static_cast<double>(clip_->length()));
  bool playing = isPlaying();
  // A paused source resumes from the voice's own position through the Seek below, so startTime_ is
  // left alone.
  if (!playing && !pausedByCall_) startTime_ = at;
  Expect(Core().Seek(voice_, at), playing, at);
}

void AudioSource::GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) const {
  // Zeroing first means both early returns hand back silence.
  std::fill(samples.begin(), samples.end(), 0.0f);
  if (!SpectrumAnalyzer::IsValidSize(samples.size()) || samples.size() * 2 > VoiceStatus::kTapFrames) {
    Log::Error("GetSpectrumData: ", samples.size(), " bins; use a power of two from 64 to ",
               VoiceStatus::kTapFrames / 2);
    return;
  }
  if (channel != 0 && channel != 1) {
    Log::Error("GetSpectrumData: no channel ", channel);
    return;
  }
  SpectrumAnalyzer& analyzer = AudioSystem::Current().Analyzer(static_cast<int>(samples.size()));
  // Sources asking for the same size share one analyser, so its input is filled right before
  // Compute uses it.
  status_->ReadTap(channel, analyzer.input());
  analyzer.Compute(samples, window);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
