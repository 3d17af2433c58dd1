// Synthesizes every sound effect and music loop of the game into WAV files.
//
//   sound_synth OUTPUT_DIR
//
// writes OUTPUT_DIR/Sounds/<name>.wav (22.05 kHz mono) and
// OUTPUT_DIR/music/<name>.wav (32 kHz mono, seamless loops). tools/make_sounds.sh
// runs it and encodes the music as Ogg Vorbis for assets/.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// ---- primitives -----------------------------------------------------------

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Describes one note: how its wave is made and how its loudness runs. Attack, decay and release
// are in seconds, while `sustain` is the level, as a share of full, that the decay ends on.
struct Voice {
  Wave wave = Wave::Sine;
  // A `freqEnd` of zero or less means no glide.
  double freq = 440, freqEnd = -1;  // exponential glide to freqEnd over the note
  // The share of each cycle that a square wave spends high; the other waves do not read it.
  double duty = 0.5;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
  double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.1;
  double gain = 1;
  double lowpass = 0;  // cut-off in Hz; 0: none

  // Changed copies, so that a sound's voice reads as one expression.
  Voice Glide(double to) const { Voice v = *this; v.freqEnd = to; return v; }
  Voice Vibrato(double hz, double depth) const { Voice v = *this; v.vibratoHz = hz; v.vibratoDepth = depth; return v; }
  Voice Duty(double d) const { Voice v = *this; v.duty = d; return v; }
  Voice Lowpass(double hz) const { Voice v = *this; v.lowpass = hz; return v; }
  Voice Gain(double g) const { Voice v = *this; v.gain = g; return v; }
  Voice Shape(double a, double d, double s, double r) const {
    Voice v = *this;
    v.attack = a;
    v.decay = d;
    v.sustain = s;
    v.release = r;
    return v;
  }
  // Full level from the first millisecond to the last: a loop's layer.
  Voice Held() const { Voice v = *this; v.sustain = 1; v.attack = v.release = 0.001; return v; }
};

class Noise {
 public:
  // A fixed seed repeats the same noise on every run, so the sounds come out alike each time.
  explicit Noise(unsigned seed) : rng_(seed) {}
  float Next() { return dist_(rng_); }

 private:
  std::mt19937 rng_;
  std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
};

// Band-limits the steps of square and saw waves, which would otherwise
// alias into a harsh hiss.
double PolyBlep(double t, double dt) {
  // `t` is the position in the cycle from 0 to 1 and `dt` the step per sample. The correction
  // grows from 0 to 1 in the last sample before the step and runs from -1 back to 0 in the first
  // one after it. A jump from -1 to 1 thus passes through 0 instead of happening between two
  // samples.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// With the default voice, t = 0.055 is halfway through the decay: 1 - 0.4 * 0.05 / 0.1 = 0.8. An
// attack or decay of zero is not divided by, since its branch is then not entered.
double Envelope(const Voice& v, double t, double length) {
  double level;
  if (t < v.attack) {
    level = t / v.attack;
  } else if (t < v.attack + v.decay) {
    level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
  } else {
    level = v.sustain;
  }
  // The release scales whatever level has been reached, so a note that ends during its decay fades
  // from there without a jump. Held for 0.2 s with a release of 0.1, the default voice stands at
  // 0.6 * 0.5 = 0.3 at t = 0.25.
  if (t > length) level *= std::max(0.0, 1 - (t - length) / v.release);
  return level;
}

// Renders a voice held for `length` seconds (plus its release) into `out`
// at `start` seconds; positions past the end wrap when `wrap` is set, which
// makes loops seamless.
void Render(Buffer& out, int rate, double start, double length, const Voice& v, unsigned seed = 1, bool wrap = false) {
  Noise noise(seed);
  double phase = 0;
  double lp = 0, lp2 = 0;
  double total = length + v.release;
  auto samples = static_cast<std::size_t>(total * rate);
  auto first = static_cast<std::size_t>(start * rate);
  // The share of the distance to the input that each filter stage covers per sample. A low cut-off
  // gives a small share and so a duller sound.
  double alpha = v.lowpass > 0 ? 1 - std::exp(-2 * kPi * v.lowpass / rate) : 1;
  for (std::size_t i = 0; i < samples; ++i) {
    double t = static_cast<double>(i) / rate;
    double f = v.freq;
    // Equal times give equal ratios: from 300 to 1200 Hz the middle of the note is at 600. The
    // minimum holds the end pitch through the release, and the maximum avoids dividing by a length
    // of zero.
    if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / std::max(length, 1e-6)));
    // Twelve semitones double the pitch, so a depth of 1 swings one semitone up and down.
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoHz * t) / 12);
    double dt = f / rate;
    // The phase is summed step by step rather than computed from `t`, so a changing pitch bends
    // the wave without breaks. Taking off the whole part keeps it from 0 up to 1, the range
    // PolyBlep expects.
    phase += dt;
    phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(2 * kPi * phase); break;
      case Wave::Square: {
        // Moves the cycle so that the falling edge lands on 0, where PolyBlep works: with a duty
        // of 0.25, phase 0.25 becomes 1 and then 0. The rising edge at phase 0 is corrected with
        // plus, the falling one with minus.
        double shifted = phase + 1 - v.duty;
        shifted -= std::floor(shifted);
        s = 0.6 * ((phase < v.duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(shifted, dt));
        break;
      }
      // Runs from 1 at phase 0 down to -1 at 0.5 and back up. It has no jump, so it needs no
      // correction.
      case Wave::Triangle: s = 4 * std::abs(phase - 0.5) - 1; break;
      // The saw climbs from -1 to 1 and drops at the wrap, hence the minus before the correction.
      case Wave::Saw: s = 0.6 * (2 * phase - 1 - PolyBlep(phase, dt)); break;
      case Wave::Noise: s = noise.Next(); break;
    }
    // Two one-pole stages: a gentler, rounder top end.
    lp += alpha * (s - lp);
    lp2 += alpha * (lp - lp2);
    // The envelope is applied after the filter, so a sharp attack is not smoothed away by a low
    // cut-off.
    double value = (v.lowpass > 0 ? lp2 : s) * Envelope(v, t, length) * v.gain;
    std::size_t index = first + i;
    if (wrap) {
      // In a loop of one second at 22,050 Hz, index 22,060 lands on sample 10. `out` must already
      // have its final length here, since an empty buffer would mean dividing by zero.
      index %= out.size();
    } else if (index >= out.size()) {
      // A one-shot grows as far as its longest layer reaches, and gaps between layers are filled
      // with silence.
      out.resize(index + 1, 0.0f);
    }
    // Adds to what is there, so layers mix. Sums beyond 1 are fine at this stage, as Normalize
    // scales the finished buffer.
    out[index] += static_cast<float>(value);
  }
}

// The length set here is the length of the loop: wrapped layers fold into it and never extend it.
Buffer Silence(int rate, double seconds) { return Buffer(static_cast<std::size_t>(seconds * rate), 0.0f); }

// Scales to a peak and softens the very top so nothing clips.
void Normalize(Buffer& b, float peak) {
  float max = 0;
  for (float s : b) max = std::max(max, std::abs(s));
  // Silence has no peak to divide by and stays as it is.
  if (max <= 0) return;
  // The loudest sample lands exactly on `peak`. Quieter ones are lifted a little: half the maximum
  // becomes tanh(0.6) / tanh(1.2), about 0.64 of the peak.
  for (float& s : b) s = static_cast<float>(std::tanh(s / max * 1.2) / std::tanh(1.2)) * peak;
}

// Short fades at both ends so one-shots never click.
void Declick(Buffer& b, int rate) {
  // Three milliseconds are 66 samples at 22,050 Hz. Half the buffer is the limit, so the two fades
  // cannot overlap in a very short sound, and an empty one is left alone.
  std::size_t n = std::min<std::size_t>(b.size() / 2, static_cast<std::size_t>(rate * 0.003));
  for (std::size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    b[i] *= k;
    b[b.size() - 1 - i] *= k;
  }
}

// Writes a 44-byte header and then 16-bit mono samples. The numbers go out as they lie in memory,
// which matches the little-endian format on a little-endian machine.
bool WriteWav(const std::filesystem::path& path, const Buffer& b, int rate) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto put32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto put16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  auto data = static_cast<std::uint32_t>(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // RIFF counts what follows this field: the remaining 36 header bytes plus the samples.
  put32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  // The format block: uncompressed PCM, one channel, the sample rate, bytes per second, bytes per
  // sample frame and bits per sample. The rate times 2 and the 2 after it both follow from 16-bit
  // mono, so a change to either has to reach all of them.
  put16(1);
  put16(1);
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate * 2));
  put16(2);
  put16(16);
  std::fwrite("data", 1, 4, f);
  put32(data);
  // Clamped first, because a float outside the 16-bit range has no defined conversion. The second
  // cast keeps the bits of negative samples.
  for (float s : b) put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)));
  // Closing writes out what is still buffered, so a disk that fills up at the end shows here.
  return std::fclose(f) == 0;
}

// MIDI note 69 is 440 Hz and every 12 notes double the pitch, so 81 gives 880.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---- sound effects --------------------------------------------------------

constexpr int kFxRate = 22050;

// `length` is the decay. With a sustain of zero the tone rings down to nothing over it instead of
// being held.
Voice Chime(double freq, double length = 0.25) {
  Voice v;
  v.freq = freq;
  return v.Shape(0.002, length, 0.0, 0.05);
}

Voice NoiseVoice(double lowpass = 0) {
  Voice v;
  v.wave = Wave::Noise;
  return v.Lowpass(lowpass);
}

// Three sine partials make the ring: for 1000 Hz also 2010 at 0.35 and 3020 at 0.15 of the gain,
// the higher ones dying sooner. Being slightly off whole multiples, they beat like metal. Each
// pitch is taken from `freq` and not from the changed voice, so the factors do not multiply up.
void Bell(Buffer& b, double at, double freq, double length, double gain = 1) {
  Voice v = Chime(freq, length);
  v.gain = gain;
  Render(b, kFxRate, at, length, v);
  v.freq = freq * 2.01;
  v.gain = gain * 0.35;
  v.decay = length * 0.6;
  Render(b, kFxRate, at, length, v);
  v.freq = freq * 3.02;
  v.gain = gain * 0.15;
  v.decay = length * 0.3;
  Render(b, kFxRate, at, length, v);
}

void Whoosh(Buffer& b, double at, double length, double from, double to, double gain, unsigned seed) {
  // Noise through a moving low-pass: render slices with rising cut-off.
  const int slices = 24;
  for (int i = 0; i < slices; ++i) {
    double t = static_cast<double>(i) / slices;
    // The cut-off moves by equal ratios: from 300 to 4000 the middle slice is near 1095 Hz. Each
    // slice's release is as long as the slice, so it fades out under the next one, and the half
    // sine lets the whole swell and die away.
    Voice v = NoiseVoice(from * std::pow(to / from, t))
                  .Shape(0.01, 0.01, 1, length / slices)
                  .Gain(gain * std::sin(kPi * (t + 0.5 / slices)) * 0.8);
    // A seed per slice, since with a shared one each slice would repeat the same stretch of noise
    // and the repetition would be heard as a buzz.
    Render(b, kFxRate, at + t * length, length / slices, v, seed + static_cast<unsigned>(i));
  }
}

// The decay lasts the whole note and ends at zero, so the pop has faded by the time the glide
// arrives.
void Pop(Buffer& b, double at, double from, double to, double length, double gain) {
  Voice v;
  v.freq = from;
  Render(b, kFxRate, at, length, v.Glide(to).Shape(0.001, length, 0, 0.01).Gain(gain));
}

// Layers a burst of noise, a low thump that falls by an octave, and four short rising pops.
void Splash(Buffer& b, double at, double length, double cutoff, double thump, unsigned seed) {
  Render(b, kFxRate, at, length, NoiseVoice(cutoff).Shape(0.002, length, 0, 0.02), seed);
  Voice low;
  low.freq = thump;
  Render(b, kFxRate, at, length * 0.7, low.Glide(thump * 0.5).Shape(0.002, length * 0.7, 0, 0.02).Gain(0.8));
  // Wet bubbles after the hit.
  for (int i = 0; i < 4; ++i) Pop(b, at + 0.03 + i * length * 0.18, 500 + 180 * i, 900 + 250 * i, 0.03, 0.25);
}

// Sets a low-pass of 3000 Hz and a square duty of one half. A later Lowpass, Duty or Shape in the
// chain replaces the value rather than adding to it, so those calls have to follow Tone.
Voice Tone(Wave wave, double freq, double length, double gain = 1) {
  Voice v;
  v.wave = wave;
  v.freq = freq;
  return v.Shape(0.005, length * 0.5, 0.5, 0.08).Gain(gain).Lowpass(3000);
}

// One layer of a sound: an instrument played from `at` for `length`
// seconds, `count` times `every` seconds apart (with `growth`, each gap is
// that much longer than the one before, until `until`), each copy
// `fromStep` higher in `freq`, `toStep` in `to` and `seedStep` further in
// `seed`.
struct Part {
  enum class Instrument { Voice, Bell, Pop, Whoosh, Splash };
  Instrument instrument = Instrument::Voice;
  double at = 0, length = 0;
  // Bell: its pitch. Pop: the glide's start, Whoosh: the low-pass's start;
  // both end at `to`. Splash: the noise's cut-off, `to` the thump's pitch.
  double freq = 0, to = 0;
  // Read for Bell, Pop and Whoosh. A Voice part carries its gain in `voice`, and a Splash has
  // fixed levels.
  double gain = 1;
  unsigned seed = 1;
  Voice voice{};
  // Reaches Render for Voice parts alone; the other instruments extend the buffer when they run
  // past its end.
  bool wrap = false;
  int count = 1;
  // `growth` chooses the way of repeating in Play: at 1 the copies are counted by `count`, at any
  // other value they run until `until`.
  double every = 0, growth = 1, until = 0;
  double fromStep = 0, toStep = 0;
  unsigned seedStep = 0;

  Part Times(int n, double gap) const {
    Part p = *this;
    p.count = n;
    p.every = gap;
    return p;
  }
  Part Rising(double from, double to) const {
    Part p = *this;
    p.fromStep = from;
    p.toStep = to;
    return p;
  }
  // Without this the copies of a noise part are the same noise, and a row of them sounds
  // mechanical.
  Part NewSeedEach() const {
    Part p = *this;
    p.seedStep = 1;
    return p;
  }
  // Play then ignores `count` and the steps set by Rising and NewSeedEach. The gap has to be
  // positive and the factor above 1, or the time may never reach `end`.
  Part Slowing(double gap, double factor, double end) const {
    Part p = *this;
    p.every = gap;
    p.growth = factor;
    p.until = end;
    return p;
  }
};

Part PlayBell(double at, double freq, double length, double gain = 1) {
  return {.instrument = Part::Instrument::Bell, .at = at, .length = length, .freq = freq, .gain = gain};
}
Part PlayPop(double at, double from, double to, double length = 0.06, double gain = 1) {
  return {.instrument = Part::Instrument::Pop, .at = at, .length = length, .freq = from, .to = to, .gain = gain};
}
Part PlayWhoosh(double at, double length, double from, double to, double gain = 1, unsigned seed = 3) {
  return {.instrument = Part::Instrument::Whoosh, .at = at, .length = length, .freq = from, .to = to, .gain = gain,
          .seed = seed};
}
Part PlaySplash(double at, double length, double cutoff, double thump, unsigned seed) {
  return {.instrument = Part::Instrument::Splash, .at = at, .length = length, .freq = cutoff, .to = thump,
          .seed = seed};
}
Part PlayVoice(double at, double length, Voice voice, unsigned seed = 1) {
  return {.instrument = Part::Instrument::Voice, .at = at, .length = length, .seed = seed, .voice = voice};
}
// A loop's layer: what runs past the loop's end wraps to its start.
Part LoopVoice(double at, double length, Voice voice, unsigned seed = 1) {
  Part p = PlayVoice(at, length, voice, seed);
  p.wrap = true;
  return p;
}

// Plays one copy, with the place, pitches and seed already worked out by Play.
void PlayOnce(Buffer& b, const Part& p, double at, double freq, double to, unsigned seed) {
  switch (p.instrument) {
    case Part::Instrument::Voice: {
      Voice v = p.voice;
      // A Voice part normally leaves `freq` at 0 and has its pitch in `voice`, so the pitch is
      // replaced only when the copies are meant to rise.
      if (p.fromStep != 0) v.freq = freq;
      Render(b, kFxRate, at, p.length, v, seed, p.wrap);
      break;
    }
    case Part::Instrument::Bell: Bell(b, at, freq, p.length, p.gain); break;
    case Part::Instrument::Pop: Pop(b, at, freq, to, p.length, p.gain); break;
    case Part::Instrument::Whoosh: Whoosh(b, at, p.length, freq, to, p.gain, seed); break;
    case Part::Instrument::Splash: Splash(b, at, p.length, freq, to, seed); break;
  }
}

void Play(Buffer& b, const Part& p) {
  if (p.growth != 1) {
    double t = p.at, gap = p.every;
    // A gap of 0.04 with a factor of 1.06 plays at 0, 0.04 and 0.0824 s, each gap 6 percent
    // longer, like a wheel running down. A copy that starts before `until` still rings out past
    // it.
    while (t < p.until) {
      PlayOnce(b, p, t, p.freq, p.to, p.seed);
      t += gap;
      gap *= p.growth;
    }
    return;
  }
  // Seven pops 0.05 s apart that rise by 90 and 160 from 300 and 700 end with one at 0.3 s,
  // gliding from 840 to 1660 Hz.
  for (int i = 0; i < p.count; ++i) {
    PlayOnce(b, p, p.at + i * p.every, p.freq + i * p.fromStep, p.to + i * p.toStep,
             p.seed + static_cast<unsigned>(i) * p.seedStep);
  }
}

// One output file: `name` becomes the file name. Its parts are added into one buffer, so their
// order in the list does not matter.
struct Effect {
  const char* name;
  bool loop;
  double seconds;  // loops only: the loop length
  std::vector<Part> parts;
};

// Loops are built from LoopVoice parts, because the other instruments do not wrap and would
// lengthen the buffer past `seconds`. Repeats are chosen to fill the loop evenly: 8 copies 0.25 s
// apart make exactly the 2 s of their loop, so the rhythm carries on across the seam.
std::vector<Effect> Effects() {
  const double C5 = Note(72), E5 = Note(76), G5 = Note(79), C6 = Note(84), E6 = Note(88), G6 = Note(91);
  using W = Wave;
  return {
      {"smallCandyPickUpSound", false, 0, {PlayBell(0, E6, 0.18)}},
      {"normalCandyPickUpSound", false, 0, {PlayBell(0, C6, 0.12), PlayBell(0.06, G6, 0.22)}},
      {"bigCandyPickUpSound", false, 0, {PlayBell(0, C6, 0.12), PlayBell(0.06, E6, 0.12), PlayBell(0.12, G6, 0.35)}},
      {"mapPanelSwapSound", false, 0, {PlayWhoosh(0, 0.35, 300, 4000, 0.8)}},
      {"CCPanelSwapSound", false, 0, {PlayWhoosh(0, 0.25, 400, 2500, 0.6, 9)}},
      {"CardSelectionSound", false, 0, {PlayPop(0, 1800, 900, 0.03), PlayPop(0.035, 2400, 1600, 0.03, 0.5)}},
      {"characterDeathSplashSound", false, 0,
       {PlaySplash(0, 0.35, 1400, 180, 5),
        PlayVoice(0.02, 0.25, Tone(W::Square, 320, 0.25, 0.5).Glide(90).Vibrato(22, 1.5))}},
      {"stargateStartSound", false, 0,
       {PlayVoice(0, 0.8, Tone(W::Triangle, 220, 0.8, 0.6).Glide(880).Vibrato(6, 0.3)),
        PlayWhoosh(0.1, 0.7, 500, 6000, 0.4, 11)}},
      {"stargateFinishSound", false, 0,
       {PlayBell(0, C5, 0.8, 0.7), PlayBell(0, E5, 0.8, 0.6), PlayBell(0, G5, 0.8, 0.6), PlayBell(0.1, C6, 0.9, 0.5)}},
      {"boostPaySoundEffect", false, 0,
       {PlayBell(0 * 0.05, Note(84), 0.15, 0.7), PlayBell(1 * 0.05, Note(92), 0.15, 0.7),
        PlayBell(2 * 0.05, Note(86), 0.15, 0.7), PlayBell(3 * 0.05, Note(94), 0.15, 0.7),
        PlayBell(4 * 0.05, Note(88), 0.15, 0.7)}},
      {"failedResultsPanelSound", false, 0,
       {PlayVoice(0 * 0.25, 0.2, Tone(W::Triangle, Note(67), 0.22, 0.8).Vibrato(0, 0.4)),
        PlayVoice(1 * 0.25, 0.2, Tone(W::Triangle, Note(66), 0.22, 0.8).Vibrato(0, 0.4)),
        PlayVoice(2 * 0.25, 0.2, Tone(W::Triangle, Note(65), 0.22, 0.8).Vibrato(0, 0.4)),
        PlayVoice(3 * 0.25, 0.6, Tone(W::Triangle, Note(64), 0.6, 0.8).Vibrato(5, 0.4))}},
      {"gainedStarSound", false, 0,
       {PlayBell(0, G5, 0.2), PlayBell(0.08, C6, 0.2), PlayBell(0.16, E6, 0.2), PlayBell(0.24, G6, 0.5)}},
      {"lightSpeedLoopSound", true, 2.0,
       // Two whole vibrato cycles in the loop.
       {LoopVoice(0, 2.0, Tone(W::Saw, 110, 2.0, 0.4).Held().Vibrato(2, 0.5).Lowpass(900)),
        LoopVoice(0, 0.15, NoiseVoice(2500).Shape(0.1, 0.1, 0.6, 0.15).Gain(0.3), 20).Times(8, 0.25).NewSeedEach()}},
      {"generalPopUpSound", false, 0, {PlayPop(0, 300, 1200, 0.09)}},
      {"positivePopUpSound", false, 0, {PlayPop(0, 300, 1200, 0.08), PlayBell(0.06, E6, 0.3, 0.6)}},
      {"jetPackLoopSound", true, 1.0,
       {LoopVoice(0, 1.0, NoiseVoice(700).Shape(0.001, 0.001, 1, 0.001), 31),
        LoopVoice(0, 1.0, Tone(W::Square, 55, 1.0, 0.3).Held().Vibrato(8, 0.6))}},
      {"laserLoopSound", true, 1.0,
       {LoopVoice(0, 1.0, Tone(W::Saw, 660, 1.0, 0.6).Held().Vibrato(12, 0.8).Lowpass(2500))}},
      {"spinWheelClikcSound", false, 0, {PlayPop(0, 2600, 1800, 0.018)}},
      {"levelButtonClicked", false, 0, {PlayPop(0, 900, 1500, 0.04), PlayBell(0.03, C6, 0.15, 0.5)}},
      {"levelButtonFailed", false, 0,
       {PlayVoice(0, 0.12, Tone(W::Square, 140, 0.25, 0.6).Lowpass(900)),
        PlayVoice(0.14, 0.16, Tone(W::Square, 140, 0.25, 0.6).Lowpass(900))}},
      {"LevelEditorItemSelect", false, 0, {PlayPop(0, 700, 1000, 0.05, 0.8)}},
      {"LevelEditorDraw", false, 0, {PlayPop(0, 1500, 1300, 0.02, 0.6)}},
      {"characterGroundSplashSound", false, 0, {PlaySplash(0, 0.18, 1800, 150, 41)}},
      {"tankOpen", false, 0, {PlayWhoosh(0, 0.3, 2000, 6000, 0.5, 51), PlayBell(0.25, 420, 0.3, 0.5)}},
      {"tankAppear", false, 0, {PlayPop(0, 300, 700, 0.05, 0.7).Times(7, 0.05).Rising(90, 160)}},
      {"tankPop", false, 0, {PlayPop(0, 200, 900, 0.07), PlaySplash(0.02, 0.08, 3000, 300, 61)}},
      {"SpinnerSpin", false, 0, {PlayPop(0, 2400, 1700, 0.015, 0.8).Slowing(0.04, 1.06, 1.6)}},
      {"SpinnerWin", false, 0,
       {PlayVoice(0 * 0.11, 0.1, Tone(W::Square, Note(72), 0.1, 0.5).Duty(0.25)),
        PlayVoice(1 * 0.11, 0.1, Tone(W::Square, Note(76), 0.1, 0.5).Duty(0.25)),
        PlayVoice(2 * 0.11, 0.1, Tone(W::Square, Note(79), 0.1, 0.5).Duty(0.25)),
        PlayVoice(3 * 0.11, 0.5, Tone(W::Square, Note(84), 0.5, 0.5).Duty(0.25)), PlayBell(0.33, C6, 0.7, 0.5)}},
      {"characterHappy", false, 0, {PlayPop(0, 700, 1300, 0.1, 0.8), PlayPop(0.12, 800, 1600, 0.12, 0.8)}},
      {"characterSad", false, 0, {PlayVoice(0, 0.45, Tone(W::Triangle, 600, 0.45, 0.8).Glide(330).Vibrato(6, 0.3))}},
      {"characterIdle", false, 0, {PlayVoice(0, 0.35, Tone(W::Sine, 330, 0.35, 0.6).Vibrato(5, 0.4))}},
      {"characterAnimJumpUp", false, 0,
       {PlayVoice(0, 0.22, Tone(W::Sine, 250, 0.22, 0.9).Glide(700).Vibrato(18, 0.8))}},
      {"thumbsUp", false, 0, {PlayBell(0, G5, 0.15), PlayBell(0.1, C6, 0.4)}},
      {"thumbsDown", false, 0, {PlayVoice(0, 0.3, Tone(W::Triangle, 260, 0.3, 0.8).Glide(150))}},
      {"inJelly", true, 1.5,
       // Six vibrato cycles in the loop.
       {LoopVoice(0, 1.5, Tone(W::Sine, 140, 1.5, 0.7).Held().Vibrato(4, 2.0)),
        LoopVoice(0.1 + 0 * 0.25, 0.04, Chime(500, 0.06)), LoopVoice(0.1 + 1 * 0.25, 0.04, Chime(560, 0.06)),
        LoopVoice(0.1 + 2 * 0.25, 0.04, Chime(620, 0.06)), LoopVoice(0.1 + 3 * 0.25, 0.04, Chime(500, 0.06)),
        LoopVoice(0.1 + 4 * 0.25, 0.04, Chime(560, 0.06)), LoopVoice(0.1 + 5 * 0.25, 0.04, Chime(620, 0.06))}},
      {"tankAppearVar", false, 0,
       {PlayPop(0, 420, 900, 0.06, 0.7).Times(5, 0.06).Rising(120, 200), PlayBell(0.3, Note(88), 0.3, 0.4)}},
      {"glassPlatform", false, 0,
       {PlaySplash(0, 0.05, 7000, 900, 71), PlayBell(0.02 + 0 * 0.03, 2500, 0.12, 0.5),
        PlayBell(0.02 + 1 * 0.03, 3300, 0.12, 0.5), PlayBell(0.02 + 2 * 0.03, 4100, 0.12, 0.5),
        PlayBell(0.02 + 3 * 0.03, 2900, 0.12, 0.5), PlayBell(0.02 + 4 * 0.03, 3700, 0.12, 0.5),
        PlayBell(0.02 + 5 * 0.03, 2500, 0.12, 0.5)}},
      {"characterJumpUPSound", false, 0,
       {PlayVoice(0, 0.16, Tone(W::Square, 300, 0.16, 0.6).Duty(0.3).Glide(820).Lowpass(2200))}},
      {"transitionWhoosh", false, 0, {PlayWhoosh(0, 0.6, 200, 5000, 0.9, 81)}},
  };
}

// ---- music ----------------------------------------------------------------

constexpr int kMusicRate = 32000;

// Everything MakeSong needs for one loop. The number of bars is the number of chords times
// `barsPerChord`, and every bar has four beats.
struct Song {
  const char* name;
  double bpm;
  int root;                   // MIDI note of the key
  std::vector<int> chords;    // scale degrees (0-based) of each bar's chord
  int barsPerChord;
  unsigned seed;
  Wave lead;
  // Delays the second hat of each beat; bass, arpeggio and melody stay even.
  bool swing;
};

// Semitones above the root for the seven steps of a major scale.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// Turns a scale step into a MIDI note, in any octave. Integer division rounds toward zero, so
// negative steps are shifted by 6 to round down: step -1 gives octave -1 and index 6, thus root -
// 12 + 11, one semitone below the root. Step 7 gives the root an octave up.
int Degree(int root, int degree) {
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - octave * 7;
  return root + octave * 12 + kMajor[d];
}

// The drums of every song.
const Voice kKick = Voice{.freq = 150}.Glide(45).Shape(0.001, 0.18, 0, 0.02).Gain(0.9);
const Voice kSnare = NoiseVoice(5000).Shape(0.001, 0.12, 0, 0.02).Gain(0.35);
// Played together with kSnare: the noise is the rattle, this short tone the drum's skin.
const Voice kSnareBody = Chime(190, 0.08).Gain(0.3);
// Left at full gain, because MakeSong sets the hat's loudness at each stroke.
const Voice kHat = NoiseVoice().Shape(0.001, 0.03, 0, 0.01);

// Adds drums, bass, arpeggio and melody bar by bar into a buffer of the final length. Every Render
// call wraps, so a note that rings past the last bar sounds at the start of the loop.
Buffer MakeSong(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const int bars = static_cast<int>(s.chords.size()) * s.barsPerChord;
  // At 120 bpm a beat is 0.5 s, so 12 bars take 12 * 4 * 0.5 = 24 s, or 768,000 samples.
  const double length = bars * 4 * beat;
  Buffer out = Silence(kMusicRate, length);
  // Drives the melody alone. The draws are taken in a fixed order, so adding or removing one
  // changes every note after it.
  std::mt19937 rng(s.seed);

  for (int bar = 0; bar < bars; ++bar) {
    // Whole-number division holds a chord for its bars: with 3 per chord, bars 0 to 2 use the
    // first and bars 3 to 5 the second.
    int chord = s.chords[static_cast<std::size_t>(bar / s.barsPerChord)];
    double barStart = bar * 4 * beat;

    // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
    for (int b = 0; b < 4; ++b) {
      double at = barStart + b * beat;
      if (b % 2 == 0) {
        Render(out, kMusicRate, at, 0.18, kKick, 1, true);
      } else {
        // The seed follows the beat's number in the song, so no two snare strokes share their
        // noise.
        Render(out, kMusicRate, at, 0.12, kSnare, static_cast<unsigned>(bar * 4 + b), true);
        Render(out, kMusicRate, at, 0.08, kSnareBody, 1, true);
      }
      for (int h = 0; h < 2; ++h) {
        // Half a beat is an even eighth; 0.6 puts the second stroke late.
        double offset = h * beat * (s.swing ? 0.6 : 0.5);
        // Hat seeds start at 1000, well above those of the snares. The stroke between the beats is
        // the louder one.
        Render(out, kMusicRate, at + offset, 0.03, kHat.Gain(h == 0 ? 0.08 : 0.12),
               static_cast<unsigned>(1000 + bar * 8 + b * 2 + h), true);
      }
    }

    // Bass: root and fifth in eighths.
    for (int e = 0; e < 8; ++e) {
      // Two octaves below the key. Each half bar plays root, root, fifth, root, the fifth being
      // four scale steps up.
      int note = Degree(s.root - 24, chord + ((e % 4 == 2) ? 4 : 0));
      // Sounds for 0.4 of a beat while the notes are 0.5 apart, which leaves a short gap between
      // them.
      Voice bass = Tone(Wave::Triangle, Note(note), beat * 0.4, 0.55).Lowpass(900);
      Render(out, kMusicRate, barStart + e * beat / 2, beat * 0.4, bass, 1, true);
    }

    // Chord pad: a soft arpeggio of the triad in sixteenths.
    for (int q = 0; q < 16; ++q) {
      // The four sixteenths of a beat take steps 0, 2, 4 and 2 above the chord: root, third, fifth
      // and third again.
      int tone = chord + (q % 4 == 3 ? 2 : (q % 4) * 2);
      Voice arp = Tone(Wave::Square, Note(Degree(s.root, tone)), beat * 0.2, 0.12).Duty(0.25).Lowpass(1800);
      Render(out, kMusicRate, barStart + q * beat / 4, beat * 0.2, arp, 1, true);
    }

    // Melody: a walk over the scale that leans on the chord's tones.
    int position = chord + 7;
    for (int e = 0; e < 8; ++e) {
      bool rest = std::uniform_int_distribution<int>(0, 6)(rng) == 0;
      int step = std::uniform_int_distribution<int>(-2, 2)(rng);
      // Keeps the walk between 4 and 11 scale steps above the chord, so the melody stays over the
      // accompaniment and cannot drift away during a bar.
      position = std::clamp(position + step, chord + 4, chord + 11);
      if (e % 2 == 0 && (position - chord) % 2 != 0) position += 1;  // chord tones on the beat
      // Comes after the step, so the melody moves on silently through a rest, which one note in
      // seven becomes on average.
      if (rest) continue;
      // The last note of each half bar is held, and of the others about one in four. The short
      // circuit skips the draw for the former.
      bool hold = e % 4 == 3 || std::uniform_int_distribution<int>(0, 3)(rng) == 0;
      // A held note lasts 0.9 of a beat and so overlaps the next one, which starts after 0.5.
      double len = beat * (hold ? 0.9 : 0.42);
      Voice lead = Tone(s.lead, Note(Degree(s.root, position)), len, 0.32)
                       .Duty(0.5)
                       .Vibrato(5.5, hold ? 0.15 : 0)
                       .Lowpass(3500);
      Render(out, kMusicRate, barStart + e * beat / 2, len, lead, 1, true);
    }
  }
  return out;
}

// `root` sets the key, and the chords count steps from it, so 0, 5, 3, 4 is the same progression
// in any key. Length follows from the other numbers: 8 chords of 2 bars at 128 bpm are 16 * 4 * 60
// / 128 = 30 s.
std::vector<Song> Songs() {
  return {
      {"Menu", 112, 67, {0, 5, 3, 4}, 3, 11, Wave::Square, false},       // G major, 12 bars ~26 s
      {"Ambient", 100, 65, {0, 3, 5, 4}, 3, 12, Wave::Triangle, true},   // F major, 12 bars ~29 s
      {"Level1", 120, 72, {0, 4, 5, 3}, 3, 21, Wave::Square, false},     // C major, 12 bars = 24 s
      {"Level2", 128, 74, {0, 3, 4, 4, 5, 3, 1, 4}, 2, 22, Wave::Square, false},  // D major
      {"Level3", 136, 69, {0, 5, 1, 4}, 4, 23, Wave::Saw, false},        // A major
      {"Level4", 104, 70, {0, 3, 0, 4}, 3, 24, Wave::Triangle, true},    // B flat major
      {"Level5", 140, 76, {0, 2, 3, 4}, 4, 25, Wave::Square, false},     // E major
      {"Level6", 116, 63, {5, 3, 0, 4}, 3, 26, Wave::Square, true},      // E flat major
      {"Level7", 124, 68, {0, 4, 1, 3}, 3, 27, Wave::Triangle, false},   // A flat major
      {"Level8", 132, 73, {0, 5, 3, 4, 0, 2, 3, 4}, 2, 28, Wave::Saw, true},  // D flat major
  };
}

}  // namespace

// Stops with 1 at the first file that cannot be written and keeps those already done. Existing
// directories are accepted, and files of the same name are overwritten.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "Sounds");
  std::filesystem::create_directories(root / "music");
  for (const Effect& e : Effects()) {
    // A loop needs its full length before the first part plays, since wrapped samples are placed
    // by the buffer's size. A one-shot starts empty and grows.
    Buffer b = e.loop ? Silence(kFxRate, e.seconds) : Buffer{};
    for (const Part& part : e.parts) Play(b, part);
    Normalize(b, 0.7f);
    // A loop is left out because the fades would put a dip in the sound at every repeat.
    if (!e.loop) Declick(b, kFxRate);
    if (!WriteWav(root / "Sounds" / (std::string(e.name) + ".wav"), b, kFxRate)) return 1;
  }
  for (const Song& s : Songs()) {
    Buffer b = MakeSong(s);
    // Music sits well under the effects.
    Normalize(b, 0.45f);
    std::printf("%s: %.1f s\n", s.name, static_cast<double>(b.size()) / kMusicRate);
    if (!WriteWav(root / "music" / (std::string(s.name) + ".wav"), b, kMusicRate)) return 1;
  }
  return 0;
}
