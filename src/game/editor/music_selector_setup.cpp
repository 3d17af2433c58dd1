#include "game/editor/music_selector_setup.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/scroll_snap_list.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/palette.h"
#include "game/foundation/sound_manager.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;

}  // namespace

void MusicSelectorSetup::Start() { BuildPages(); }

void MusicSelectorSetup::BuildPages() {
  ScrollSnapList* pages = list.Get();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (built_ || !pages || !audio) return;
  built_ = true;
  for (const CustomClipMemoryFriendly& music : audio->bgMusics) {
    pages->AddCardPage(music.name, EditorSprites::IconSprite(EditorSprites::Icon::Music), Palette::primary, false);
  }
  OnEnable();
}

void MusicSelectorSetup::OnEnable() {
  ScrollSnapList* pages = list.Get();
  LevelManager* level = LevelManager::Instance();
  if (!pages || !level || !built_) return;
  pages->SetPage(level->ActualLevel().music);
  pageChanged_ = pages->OnPageChanged().Add([this](int page) { OnPageChanged(page); });
}

void MusicSelectorSetup::OnDisable() { pageChanged_ = {}; }

void MusicSelectorSetup::OnPageChanged(int page) {
  LevelManager* level = LevelManager::Instance();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (!level || page == level->ActualLevel().music) return;
  level->ActualLevel().music = page;
  if (audio && page >= 0 && page < static_cast<int>(audio->bgMusics.size())) {
    if (SoundManager* sounds = SoundManager::Instance()) {
      sounds->FadeLoopTo(audio->bgMusics[static_cast<std::size_t>(page)].CloneToCustomClip(), SoundManager::BG_MUSIC, 1);
    }
  }
  engine::Resources::UnloadUnusedAssets();
}

}  // namespace game
