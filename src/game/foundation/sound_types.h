#pragma once

namespace game {

/// The game's sound effects. Every value but `none` picks one record of the
/// audio configuration; the numbers are fixed, since the components that
/// name a sound keep them.
enum class SoundTypes : int {
  none = -1,
  smallCandyPickUpSound = 0,
  normalCandyPickUpSound = 1,
  bigCandyPickUpSound = 2,
  mapPanelSwapSound = 3,
  CCPanelSwapSound = 4,
  CardSelectionSound = 5,
  characterDeathSplashSound = 6,
  stargateStartSound = 7,
  stargateFinishSound = 8,
  boostPaySoundEffect = 9,
  failedResultsPanelSound = 10,
  gainedStarSound = 11,
  lightSpeedLoopSound = 12,
  generalPopUpSound = 13,
  positivePopUpSound = 14,
  jetPackLoopSound = 15,
  laserLoopSound = 16,
  spinWheelClikcSound = 17,
  levelButtonClicked = 18,
  levelButtonFailed = 19,
  LevelEditorItemSelect = 20,
  LevelEditorDraw = 21,
  characterGroundSplashSound = 22,
  tankOpen = 23,
  tankAppear = 24,
  tankPop = 25,
  SpinnerSpin = 26,
  SpinnerWin = 27,
  characterHappy = 28,
  characterSad = 29,
  characterIdle = 30,
  characterAnimJumpUp = 31,
  thumbsUp = 32,
  thumbsDown = 33,
  inJelly = 34,
  tankAppearVar = 35,
  glassPlatform = 36,
};

/// How many sound types have a record (0 to kSoundTypeCount - 1).
inline constexpr int kSoundTypeCount = 37;

/// The mixer group a sound plays through.
enum class AudioMixerGroupTypes : int { Ambient = 0, Music = 1, Character = 2, Trap = 3, Gui = 4 };

}  // namespace game
