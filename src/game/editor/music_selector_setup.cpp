/*
 * Fills a snap list with one page per configured background song and ties the page index to the
 * level's music number. The order of the configured songs therefore decides which song a stored
 * number means. A page change is written to the level first and then faded in.
 */
#include "game/editor/music_selector_setup.h"

#include "engine/assets/resources.h"
#include "game/editor/editor_sprites.h"
#include "game/editor/scroll_snap_list.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/palette.h"
#include "game/foundation/sound_manager.h"
#include "game/level/level_manager.h"

namespace game {

bool MusicSelectorSetup::BuildPages(ScrollSnapList& pages) {
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (!audio) return false;
  for (const CustomClipMemoryFriendly& music : audio->bgMusics) {
    pages.AddCardPage(music.name, EditorSprites::IconSprite(EditorSprites::Icon::Music), Palette::primary, false);
  }
  return true;
}

int MusicSelectorSetup::CurrentChoice() const {
  LevelManager* level = LevelManager::Instance();
  return level ? level->ActualLevel().music : 0;
}

void MusicSelectorSetup::OnPageChanged(int page) {
  LevelManager* level = LevelManager::Instance();
  const AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  // Landing on the level's own song returns here, so the music is not started over.
  if (!level || page == level->ActualLevel().music) return;
  level->ActualLevel().music = page;
  // The number may come from outside the song list, so it is checked before it is used as an
  // index.
  if (audio && page >= 0 && page < static_cast<int>(audio->bgMusics.size())) {
    if (SoundManager* sounds = SoundManager::Instance()) {
      sounds->FadeLoopTo(audio->bgMusics[static_cast<std::size_t>(page)].CloneToCustomClip(), SoundManager::BG_MUSIC, 1);
    }
  }
  engine::Resources::UnloadUnusedAssets();
}

}  // namespace game
