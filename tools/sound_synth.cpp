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

struct Voice {
  Wave wave = Wave::Sine;
  double freq = 440, freqEnd = -1;  // exponential glide to freqEnd over the note
  double duty = 0.5;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
  double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.1;
  double gain = 1;
  double lowpass = 0;  // cut-off in Hz; 0: none
};

class Noise {
 public:
  explicit Noise(unsigned seed) : rng_(seed) {}
  float Next() { return dist_(rng_); }

 private:
  std::mt19937 rng_;
  std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
};

// Band-limits the steps of square and saw waves, which would otherwise
// alias into a harsh hiss.
double PolyBlep(double t, double dt) {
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

double Envelope(const Voice& v, double t, double length) {
  double level;
  if (t < v.attack) {
    level = t / v.attack;
  } else if (t < v.attack + v.decay) {
    level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
  } else {
    level = v.sustain;
  }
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
  double alpha = v.lowpass > 0 ? 1 - std::exp(-2 * kPi * v.lowpass / rate) : 1;
  for (std::size_t i = 0; i < samples; ++i) {
    double t = static_cast<double>(i) / rate;
    double f = v.freq;
    if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / std::max(length, 1e-6)));
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoHz * t) / 12);
    double dt = f / rate;
    phase += dt;
    phase -= std::floor(phase);
    double s = 0;
    switch (v.wave) {
      case Wave::Sine: s = std::sin(2 * kPi * phase); break;
      case Wave::Square: {
        double shifted = phase + 1 - v.duty;
        shifted -= std::floor(shifted);
        s = 0.6 * ((phase < v.duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(shifted, dt));
        break;
      }
      case Wave::Triangle: s = 4 * std::abs(phase - 0.5) - 1; break;
      case Wave::Saw: s = 0.6 * (2 * phase - 1 - PolyBlep(phase, dt)); break;
      case Wave::Noise: s = noise.Next(); break;
    }
    // Two one-pole stages: a gentler, rounder top end.
    lp += alpha * (s - lp);
    lp2 += alpha * (lp - lp2);
    double value = (v.lowpass > 0 ? lp2 : s) * Envelope(v, t, length) * v.gain;
    std::size_t index = first + i;
    if (wrap) {
      index %= out.size();
    } else if (index >= out.size()) {
      out.resize(index + 1, 0.0f);
    }
    out[index] += static_cast<float>(value);
  }
}

Buffer Silence(int rate, double seconds) { return Buffer(static_cast<std::size_t>(seconds * rate), 0.0f); }

// Scales to a peak and softens the very top so nothing clips.
void Normalize(Buffer& b, float peak) {
  float max = 0;
  for (float s : b) max = std::max(max, std::abs(s));
  if (max <= 0) return;
  for (float& s : b) s = static_cast<float>(std::tanh(s / max * 1.2) / std::tanh(1.2)) * peak;
}

// Short fades at both ends so one-shots never click.
void Declick(Buffer& b, int rate) {
  std::size_t n = std::min<std::size_t>(b.size() / 2, static_cast<std::size_t>(rate * 0.003));
  for (std::size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    b[i] *= k;
    b[b.size() - 1 - i] *= k;
  }
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b, int rate) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto put32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto put16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
  auto data = static_cast<std::uint32_t>(b.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  put16(1);
  put16(1);
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate * 2));
  put16(2);
  put16(16);
  std::fwrite("data", 1, 4, f);
  put32(data);
  for (float s : b) put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)));
  return std::fclose(f) == 0;
}

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---- sound effects --------------------------------------------------------

constexpr int kFxRate = 22050;

Voice Chime(double freq, double length = 0.25) {
  Voice v;
  v.wave = Wave::Sine;
  v.freq = freq;
  v.attack = 0.002;
  v.decay = length;
  v.sustain = 0.0;
  v.release = 0.05;
  return v;
}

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

void Whoosh(Buffer& b, double at, double length, double from, double to, double gain = 1, unsigned seed = 3) {
  // Noise through a moving low-pass: render slices with rising cut-off.
  const int slices = 24;
  for (int i = 0; i < slices; ++i) {
    double t = static_cast<double>(i) / slices;
    Voice v;
    v.wave = Wave::Noise;
    v.lowpass = from * std::pow(to / from, t);
    v.attack = 0.01;
    v.decay = 0.01;
    v.sustain = 1;
    v.release = length / slices;
    v.gain = gain * std::sin(kPi * (t + 0.5 / slices)) * 0.8;
    Render(b, kFxRate, at + t * length, length / slices, v, seed + static_cast<unsigned>(i));
  }
}

void Pop(Buffer& b, double at, double from, double to, double length = 0.06, double gain = 1) {
  Voice v;
  v.freq = from;
  v.freqEnd = to;
  v.attack = 0.001;
  v.decay = length;
  v.sustain = 0;
  v.release = 0.01;
  v.gain = gain;
  Render(b, kFxRate, at, length, v);
}

void Splash(Buffer& b, double at, double length, double cutoff, double thump, unsigned seed) {
  Voice n;
  n.wave = Wave::Noise;
  n.lowpass = cutoff;
  n.attack = 0.002;
  n.decay = length;
  n.sustain = 0;
  n.release = 0.02;
  Render(b, kFxRate, at, length, n, seed);
  Voice low;
  low.freq = thump;
  low.freqEnd = thump * 0.5;
  low.attack = 0.002;
  low.decay = length * 0.7;
  low.sustain = 0;
  low.release = 0.02;
  low.gain = 0.8;
  Render(b, kFxRate, at, length * 0.7, low);
  // Wet bubbles after the hit.
  for (int i = 0; i < 4; ++i) Pop(b, at + 0.03 + i * length * 0.18, 500 + 180 * i, 900 + 250 * i, 0.03, 0.25);
}

Voice Tone(Wave wave, double freq, double length, double gain = 1) {
  Voice v;
  v.wave = wave;
  v.freq = freq;
  v.attack = 0.005;
  v.decay = length * 0.5;
  v.sustain = 0.5;
  v.release = 0.08;
  v.gain = gain;
  v.lowpass = 3000;
  return v;
}

struct Effect {
  const char* name;
  bool loop;
  double seconds;  // loops only: the loop length
  std::function<void(Buffer&)> make;
};

std::vector<Effect> Effects() {
  const double C5 = Note(72), E5 = Note(76), G5 = Note(79), C6 = Note(84), E6 = Note(88), G6 = Note(91);
  return {
      {"smallCandyPickUpSound", false, 0, [=](Buffer& b) { Bell(b, 0, E6, 0.18); }},
      {"normalCandyPickUpSound", false, 0, [=](Buffer& b) { Bell(b, 0, C6, 0.12); Bell(b, 0.06, G6, 0.22); }},
      {"bigCandyPickUpSound", false, 0,
       [=](Buffer& b) { Bell(b, 0, C6, 0.12); Bell(b, 0.06, E6, 0.12); Bell(b, 0.12, G6, 0.35); }},
      {"mapPanelSwapSound", false, 0, [](Buffer& b) { Whoosh(b, 0, 0.35, 300, 4000, 0.8); }},
      {"CCPanelSwapSound", false, 0, [](Buffer& b) { Whoosh(b, 0, 0.25, 400, 2500, 0.6, 9); }},
      {"CardSelectionSound", false, 0, [](Buffer& b) { Pop(b, 0, 1800, 900, 0.03); Pop(b, 0.035, 2400, 1600, 0.03, 0.5); }},
      {"characterDeathSplashSound", false, 0,
       [](Buffer& b) {
         Splash(b, 0, 0.35, 1400, 180, 5);
         Voice squelch = Tone(Wave::Square, 320, 0.25, 0.5);
         squelch.freqEnd = 90;
         squelch.vibratoHz = 22;
         squelch.vibratoDepth = 1.5;
         Render(b, kFxRate, 0.02, 0.25, squelch);
       }},
      {"stargateStartSound", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Triangle, 220, 0.8, 0.6);
         v.freqEnd = 880;
         v.vibratoHz = 6;
         v.vibratoDepth = 0.3;
         Render(b, kFxRate, 0, 0.8, v);
         Whoosh(b, 0.1, 0.7, 500, 6000, 0.4, 11);
       }},
      {"stargateFinishSound", false, 0,
       [=](Buffer& b) { Bell(b, 0, C5, 0.8, 0.7); Bell(b, 0, E5, 0.8, 0.6); Bell(b, 0, G5, 0.8, 0.6); Bell(b, 0.1, C6, 0.9, 0.5); }},
      {"boostPaySoundEffect", false, 0,
       [=](Buffer& b) {
         for (int i = 0; i < 5; ++i) Bell(b, i * 0.05, Note(84 + (i % 2) * 7 + i), 0.15, 0.7);
       }},
      {"failedResultsPanelSound", false, 0,
       [](Buffer& b) {
         double notes[] = {Note(67), Note(66), Note(65), Note(64)};
         for (int i = 0; i < 4; ++i) {
           Voice v = Tone(Wave::Triangle, notes[i], i == 3 ? 0.6 : 0.22, 0.8);
           v.vibratoHz = i == 3 ? 5 : 0;
           v.vibratoDepth = 0.4;
           Render(b, kFxRate, i * 0.25, i == 3 ? 0.6 : 0.2, v);
         }
       }},
      {"gainedStarSound", false, 0,
       [=](Buffer& b) { Bell(b, 0, G5, 0.2); Bell(b, 0.08, C6, 0.2); Bell(b, 0.16, E6, 0.2); Bell(b, 0.24, G6, 0.5); }},
      {"lightSpeedLoopSound", true, 2.0,
       [](Buffer& b) {
         Voice hum = Tone(Wave::Saw, 110, 2.0, 0.4);
         hum.sustain = 1;
         hum.attack = 0.001;
         hum.release = 0.001;
         hum.vibratoHz = 2;  // two whole cycles in the loop
         hum.vibratoDepth = 0.5;
         hum.lowpass = 900;
         Render(b, kFxRate, 0, 2.0, hum, 1, true);
         for (int i = 0; i < 8; ++i) {
           Voice n;
           n.wave = Wave::Noise;
           n.lowpass = 2500;
           n.attack = 0.1;
           n.decay = 0.1;
           n.sustain = 0.6;
           n.release = 0.15;
           n.gain = 0.3;
           Render(b, kFxRate, i * 0.25, 0.15, n, 20 + static_cast<unsigned>(i), true);
         }
       }},
      {"generalPopUpSound", false, 0, [](Buffer& b) { Pop(b, 0, 300, 1200, 0.09); }},
      {"positivePopUpSound", false, 0, [=](Buffer& b) { Pop(b, 0, 300, 1200, 0.08); Bell(b, 0.06, E6, 0.3, 0.6); }},
      {"jetPackLoopSound", true, 1.0,
       [](Buffer& b) {
         Voice n;
         n.wave = Wave::Noise;
         n.lowpass = 700;
         n.attack = 0.001;
         n.decay = 0.001;
         n.sustain = 1;
         n.release = 0.001;
         Render(b, kFxRate, 0, 1.0, n, 31, true);
         Voice low = Tone(Wave::Square, 55, 1.0, 0.3);
         low.sustain = 1;
         low.attack = low.release = 0.001;
         low.vibratoHz = 8;
         low.vibratoDepth = 0.6;
         Render(b, kFxRate, 0, 1.0, low, 1, true);
       }},
      {"laserLoopSound", true, 1.0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Saw, 660, 1.0, 0.6);
         v.sustain = 1;
         v.attack = v.release = 0.001;
         v.vibratoHz = 12;
         v.vibratoDepth = 0.8;
         v.lowpass = 2500;
         Render(b, kFxRate, 0, 1.0, v, 1, true);
       }},
      {"spinWheelClikcSound", false, 0, [](Buffer& b) { Pop(b, 0, 2600, 1800, 0.018); }},
      {"levelButtonClicked", false, 0, [=](Buffer& b) { Pop(b, 0, 900, 1500, 0.04); Bell(b, 0.03, C6, 0.15, 0.5); }},
      {"levelButtonFailed", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Square, 140, 0.25, 0.6);
         v.lowpass = 900;
         Render(b, kFxRate, 0, 0.12, v);
         Render(b, kFxRate, 0.14, 0.16, v);
       }},
      {"LevelEditorItemSelect", false, 0, [](Buffer& b) { Pop(b, 0, 700, 1000, 0.05, 0.8); }},
      {"LevelEditorDraw", false, 0, [](Buffer& b) { Pop(b, 0, 1500, 1300, 0.02, 0.6); }},
      {"characterGroundSplashSound", false, 0, [](Buffer& b) { Splash(b, 0, 0.18, 1800, 150, 41); }},
      {"tankOpen", false, 0,
       [](Buffer& b) {
         Whoosh(b, 0, 0.3, 2000, 6000, 0.5, 51);
         Bell(b, 0.25, 420, 0.3, 0.5);
       }},
      {"tankAppear", false, 0,
       [](Buffer& b) {
         for (int i = 0; i < 7; ++i) Pop(b, i * 0.05, 300 + 90 * i, 700 + 160 * i, 0.05, 0.7);
       }},
      {"tankPop", false, 0, [](Buffer& b) { Pop(b, 0, 200, 900, 0.07); Splash(b, 0.02, 0.08, 3000, 300, 61); }},
      {"SpinnerSpin", false, 0,
       [](Buffer& b) {
         double t = 0, gap = 0.04;
         while (t < 1.6) {
           Pop(b, t, 2400, 1700, 0.015, 0.8);
           t += gap;
           gap *= 1.06;
         }
       }},
      {"SpinnerWin", false, 0,
       [=](Buffer& b) {
         int melody[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i) {
           Voice v = Tone(Wave::Square, Note(melody[i]), i == 3 ? 0.5 : 0.1, 0.5);
           v.duty = 0.25;
           Render(b, kFxRate, i * 0.11, i == 3 ? 0.5 : 0.1, v);
         }
         Bell(b, 0.33, C6, 0.7, 0.5);
       }},
      {"characterHappy", false, 0,
       [](Buffer& b) { Pop(b, 0, 700, 1300, 0.1, 0.8); Pop(b, 0.12, 800, 1600, 0.12, 0.8); }},
      {"characterSad", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Triangle, 600, 0.45, 0.8);
         v.freqEnd = 330;
         v.vibratoHz = 6;
         v.vibratoDepth = 0.3;
         Render(b, kFxRate, 0, 0.45, v);
       }},
      {"characterIdle", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Sine, 330, 0.35, 0.6);
         v.vibratoHz = 5;
         v.vibratoDepth = 0.4;
         Render(b, kFxRate, 0, 0.35, v);
       }},
      {"characterAnimJumpUp", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Sine, 250, 0.22, 0.9);
         v.freqEnd = 700;
         v.vibratoHz = 18;
         v.vibratoDepth = 0.8;
         Render(b, kFxRate, 0, 0.22, v);
       }},
      {"thumbsUp", false, 0, [=](Buffer& b) { Bell(b, 0, G5, 0.15); Bell(b, 0.1, C6, 0.4); }},
      {"thumbsDown", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Triangle, 260, 0.3, 0.8);
         v.freqEnd = 150;
         Render(b, kFxRate, 0, 0.3, v);
       }},
      {"inJelly", true, 1.5,
       [](Buffer& b) {
         Voice v = Tone(Wave::Sine, 140, 1.5, 0.7);
         v.sustain = 1;
         v.attack = v.release = 0.001;
         v.vibratoHz = 4;  // six cycles in the loop
         v.vibratoDepth = 2.0;
         Render(b, kFxRate, 0, 1.5, v, 1, true);
         for (int i = 0; i < 6; ++i) Render(b, kFxRate, 0.1 + i * 0.25, 0.04, Chime(500 + 60.0 * (i % 3), 0.06), 1, true);
       }},
      {"tankAppearVar", false, 0,
       [](Buffer& b) {
         for (int i = 0; i < 5; ++i) Pop(b, i * 0.06, 420 + 120 * i, 900 + 200 * i, 0.06, 0.7);
         Bell(b, 0.3, Note(88), 0.3, 0.4);
       }},
      {"glassPlatform", false, 0,
       [](Buffer& b) {
         Splash(b, 0, 0.05, 7000, 900, 71);
         for (int i = 0; i < 6; ++i) Bell(b, 0.02 + i * 0.03, 2500 + 400.0 * ((i * 7) % 5), 0.12, 0.5);
       }},
      {"characterJumpUPSound", false, 0,
       [](Buffer& b) {
         Voice v = Tone(Wave::Square, 300, 0.16, 0.6);
         v.duty = 0.3;
         v.freqEnd = 820;
         v.lowpass = 2200;
         Render(b, kFxRate, 0, 0.16, v);
       }},
      {"transitionWhoosh", false, 0, [](Buffer& b) { Whoosh(b, 0, 0.6, 200, 5000, 0.9, 81); }},
  };
}

// ---- music ----------------------------------------------------------------

constexpr int kMusicRate = 32000;

struct Song {
  const char* name;
  double bpm;
  int root;                   // MIDI note of the key
  std::vector<int> chords;    // scale degrees (0-based) of each bar's chord
  int barsPerChord;
  unsigned seed;
  Wave lead;
  bool swing;
};

const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

int Degree(int root, int degree) {
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - octave * 7;
  return root + octave * 12 + kMajor[d];
}

Buffer MakeSong(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const int bars = static_cast<int>(s.chords.size()) * s.barsPerChord;
  const double length = bars * 4 * beat;
  Buffer out = Silence(kMusicRate, length);
  std::mt19937 rng(s.seed);

  for (int bar = 0; bar < bars; ++bar) {
    int chord = s.chords[static_cast<std::size_t>(bar / s.barsPerChord)];
    double barStart = bar * 4 * beat;

    // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
    for (int b = 0; b < 4; ++b) {
      double at = barStart + b * beat;
      if (b % 2 == 0) {
        Voice kick;
        kick.freq = 150;
        kick.freqEnd = 45;
        kick.attack = 0.001;
        kick.decay = 0.18;
        kick.sustain = 0;
        kick.release = 0.02;
        kick.gain = 0.9;
        Render(out, kMusicRate, at, 0.18, kick, 1, true);
      } else {
        Voice snare;
        snare.wave = Wave::Noise;
        snare.lowpass = 5000;
        snare.attack = 0.001;
        snare.decay = 0.12;
        snare.sustain = 0;
        snare.release = 0.02;
        snare.gain = 0.35;
        Render(out, kMusicRate, at, 0.12, snare, static_cast<unsigned>(bar * 4 + b), true);
        Voice body = Chime(190, 0.08);
        body.gain = 0.3;
        Render(out, kMusicRate, at, 0.08, body, 1, true);
      }
      for (int h = 0; h < 2; ++h) {
        Voice hat;
        hat.wave = Wave::Noise;
        hat.attack = 0.001;
        hat.decay = 0.03;
        hat.sustain = 0;
        hat.release = 0.01;
        hat.gain = h == 0 ? 0.08 : 0.12;
        double offset = h * beat * (s.swing ? 0.6 : 0.5);
        Render(out, kMusicRate, at + offset, 0.03, hat, static_cast<unsigned>(1000 + bar * 8 + b * 2 + h), true);
      }
    }

    // Bass: root and fifth in eighths.
    for (int e = 0; e < 8; ++e) {
      int note = Degree(s.root - 24, chord + ((e % 4 == 2) ? 4 : 0));
      Voice bass = Tone(Wave::Triangle, Note(note), beat * 0.4, 0.55);
      bass.lowpass = 900;
      Render(out, kMusicRate, barStart + e * beat / 2, beat * 0.4, bass, 1, true);
    }

    // Chord pad: a soft arpeggio of the triad in sixteenths.
    for (int q = 0; q < 16; ++q) {
      int tone = chord + (q % 4 == 3 ? 2 : (q % 4) * 2);
      Voice arp = Tone(Wave::Square, Note(Degree(s.root, tone)), beat * 0.2, 0.12);
      arp.duty = 0.25;
      arp.lowpass = 1800;
      Render(out, kMusicRate, barStart + q * beat / 4, beat * 0.2, arp, 1, true);
    }

    // Melody: a walk over the scale that leans on the chord's tones.
    int position = chord + 7;
    for (int e = 0; e < 8; ++e) {
      bool rest = std::uniform_int_distribution<int>(0, 6)(rng) == 0;
      int step = std::uniform_int_distribution<int>(-2, 2)(rng);
      position = std::clamp(position + step, chord + 4, chord + 11);
      if (e % 2 == 0 && (position - chord) % 2 != 0) position += 1;  // chord tones on the beat
      if (rest) continue;
      bool hold = e % 4 == 3 || std::uniform_int_distribution<int>(0, 3)(rng) == 0;
      double len = beat * (hold ? 0.9 : 0.42);
      Voice lead = Tone(s.lead, Note(Degree(s.root, position)), len, 0.32);
      lead.duty = 0.5;
      lead.vibratoHz = 5.5;
      lead.vibratoDepth = hold ? 0.15 : 0;
      lead.lowpass = 3500;
      Render(out, kMusicRate, barStart + e * beat / 2, len, lead, 1, true);
    }
  }
  return out;
}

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
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "Sounds");
  std::filesystem::create_directories(root / "music");
  for (const Effect& e : Effects()) {
    Buffer b = e.loop ? Silence(kFxRate, e.seconds) : Buffer{};
    e.make(b);
    Normalize(b, 0.7f);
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
