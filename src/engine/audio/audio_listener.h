#pragma once

namespace engine {

/// The one listener: a volume over all sound and a pause switch. Static
/// functions act on the running engine's audio. Main thread.
class AudioListener {
 public:
  /// 1 is full volume, 0 silence; negative values are clamped to 0.
  static float volume();
  static void SetVolume(float volume);
  /// While paused every source holds where it is (and still reads as playing).
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace engine
