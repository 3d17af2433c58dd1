/*
 * Small helpers for reaching the level, sounds, panels and widgets, where an empty handle or a
 * missing level or sound manager leads to nothing happening instead of a crash.
 */
#pragma once

// What the results screen's two halves (its pages and its actions) share.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/value_table.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/level/level_manager.h"

namespace game::results_support {

namespace ui = engine::ui;

namespace ui = engine::ui;


// Null without a level manager, so callers must test it. Otherwise it points at the manager's own
// level, not a copy.
inline QOVLevelData* Level() {
  LevelManager* manager = LevelManager::Instance();
  return manager ? &manager->ActualLevel() : nullptr;
}

// The clip is named by a member pointer and read after both singletons are known to exist; with
// either missing, nothing plays.
inline void PlayOnce(CustomClip AudioConfigDatabase::*clip) {
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sounds && audio) sounds->CreateOneShot(audio->*clip);
}

inline void SetText(const engine::Handle<ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

inline void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class Control>
void ShowControl(const engine::Handle<Control>& control, bool shown) {
  if (control) control->gameObject().SetActive(shown);
}

// An empty handle counts as inactive.
inline bool Active(const engine::Handle<engine::GameObject>& object) { return object && object->activeSelf(); }

inline VrelPanelManagerBase* Panels() { return VrelPanelManagerBase::Instance(); }

inline ValueTable LevelParameters(const QOVLevelData& level) {
  return {{"level", level.levelNumber}, {"levelName", level.levelName}};
}


}  // namespace game::results_support
