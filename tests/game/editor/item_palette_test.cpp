/*
 * Drives the editor's palette, its message popup and its style window through taps on their
 * controls, in a scene with a catalogue of four categories. The fixture registers that catalogue
 * together with the configuration and sound objects, then sets the editor's state again so that
 * the palette shows it. From there a test picks a tab, looks up an entry by its name, taps it and
 * reads the result from the editor, the level or the stored preferences. Entries and tabs depend
 * on the tool and the open category, so lookups are made after each switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/editor/color_selector_setup.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_scene.h"
#include "game/editor/element_adder_panel.h"
#include "game/editor/item_elem.h"
#include "game/editor/limited_item_counter.h"
#include "game/editor/music_selector_setup.h"
#include "game/editor/scroll_snap_list.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/switch.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace {

using editor_testing::EditorScene;
using game::ItemType;
using game::UnlockableItems;

// Builds one catalogue entry on top of level_testing::Entry. An empty path stands for the empty
// kind, which gets the name "Eraser", because the tests find entries by name. A maxCount of 0
// means no limit, and the palette then shows no count for the kind.
game::GroupItem Kind(const char* path, ItemType type, bool fillable = false, UnlockableItems lock = UnlockableItems::None,
                     std::uint32_t maxCount = 0) {
  game::GroupItem entry = level_testing::Entry(path, type, maxCount);
  entry.name = path[0] ? path : "Eraser";
  entry.fillable = fillable;
  entry.unlockType = lock;
  return entry;
}

// The editor's scene with a catalogue of locks and fillable kinds, the
// game's configuration (unlock levels, colours) and its sounds.
struct ItemPaletteTest : EditorScene {
  // The base fixture has already set up the editor when this body runs, so the palette has to be
  // opened once more after the catalogue is registered. The order of the categories matters: the
  // tests address them by index, 0 for the ground kinds, 1 for platforms, 2 for pickups and 3 for
  // checkpoints. Each category has its own reason to be here: a lock, a fillable flag, a kind that
  // is not offered, or a limit.
  ItemPaletteTest() {
    engine::GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
    game::AudioConfigDatabase::RegisterTemplate();
    game::SoundManager::RegisterTemplate();
    engine::Resources::Instantiate("AudioConfigDatabase");
    engine::Resources::Instantiate("SoundManager");
    manager->RegisterCatalogue(
        {{"Enviroment",
          {Kind("", ItemType::Null, true), Kind("T/Ground", ItemType::Ground, true),
           Kind("T/Pipe", ItemType::Pipe, false, UnlockableItems::Pipeline)}},
         {"Platforms",
          {Kind("T/Platform", ItemType::Platform, false, UnlockableItems::SimplePlatform),
           Kind("T/Spring", ItemType::PlatformThrowUp)}},
         {"Pickups", {Kind("T/Coin", ItemType::PickupCoin)}},
         {"Checkpoint", {Kind("T/Checkpoint", ItemType::Checkpoint, false, UnlockableItems::None, kCheckpointLimit)}}});
    Reopen(game::LevelCanvasState::Paint);
  }
  game::ElementAdderPanel& Palette() { return *editor->paintPanel.Get(); }
  // Sets the tool directly instead of tapping its switch, then runs one frame so that the
  // palette's contents can be read afterwards.
  void Reopen(game::LevelCanvasState state) {
    editor->SetState(state);
    t.Step();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : Palette().Entries()) names.push_back(entry->gameObject().name());
    return names;
  }
  // Tabs are children of the toggle group in category order, so i is also the index that
  // currentCategory() reports.
  game::Switch& Tab(int i) {
    return *Palette().toggleGroup->transform().GetChild(i)->gameObject().GetComponent<game::Switch>();
  }
  // Searches the open category alone, so the tab must be chosen first. A miss is recorded as a
  // test failure, and the first entry is returned because a reference has to refer to something.
  // That fallback needs a category that is not empty, which rules out the pickups.
  game::itemElem& Entry(const std::string& name) {
    for (const auto& entry : Palette().Entries()) {
      if (entry->gameObject().name() == name) return *entry.Get();
    }
    ADD_FAILURE() << "no entry " << name;
    return *Palette().Entries().front().Get();
  }
  // Asks for the state in the hierarchy, so a part under a hidden parent counts as hidden, as does
  // a handle that is not set.
  static bool Shown(const engine::Handle<engine::GameObject>& part) { return part && part->activeInHierarchy(); }
  // Reads the stored unlock state of a kind, with 0 when nothing has been written. The video test
  // finds 0 while the kind is locked and 2 once it has been shown as new.
  static int Stored(UnlockableItems kind) {
    return game::ProtectedPlayerPrefs::GetInt("Blueprint_" + std::to_string(static_cast<int>(kind)), 0);
  }
};

TEST_F(ItemPaletteTest, PaintOffersEveryCategoryFillOnlyItsFillableGroundAndCoinsNever) {
  ASSERT_TRUE(editor);
  EXPECT_TRUE(Palette().gameObject().activeSelf());
  EXPECT_EQ(Palette().currentCategory(), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Eraser", "T/Ground", "T/Pipe"}));
  EXPECT_EQ(editor->SelectedItem(), ItemType::Null) << "Paint without an item opens on the empty entry";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Tab(i).gameObject().activeSelf()) << i;
  Tap(&Tab(2));
  // The category has an entry in the catalogue but the palette lists none of it, while its tab
  // stays visible and can be opened.
  EXPECT_TRUE(Names().empty()) << "the coin is the game's to place";
  EXPECT_TRUE(Tab(2).isOn());
  Tap(&Tab(2));
  EXPECT_TRUE(Tab(2).isOn()) << "a click on the open category keeps it";

  // Of the catalogue, just the empty kind and the ground carry the fillable flag. The pipe
  // therefore drops out of the first category, and the other three have nothing left to offer, so
  // their tabs go.
  Reopen(game::LevelCanvasState::Fill);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Eraser", "T/Ground"}));
  EXPECT_EQ(editor->SelectedItem(), ItemType::Ground) << "Fill starts on the first kind after the empty one";
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Tab(i).gameObject().activeSelf()) << i;
  EXPECT_TRUE(Tab(0).isOn());

  // Paint opens where the editor's item sits; the other tools hide it.
  editor->SetSelectedItem(ItemType::PlatformThrowUp);
  // The selected spring belongs to category 1, so reopening must leave tab 0, where Fill had put
  // the palette, and mark the spring's entry as chosen.
  Reopen(game::LevelCanvasState::Paint);
  EXPECT_EQ(Palette().currentCategory(), 1);
  EXPECT_TRUE(Entry("T/Spring").chosen->activeSelf());
  Reopen(game::LevelCanvasState::Select);
  EXPECT_FALSE(Palette().gameObject().activeSelf());
}

TEST_F(ItemPaletteTest, ALockedKindNamesItsLevelAndAFinishedVideoUnlocksItAsNewOnce) {
  ASSERT_TRUE(editor);
  // The lock label, the level profile and the video each need an object that the fixture does not
  // create. They are added here, with two frames to start, before the tab with the locked kind is
  // opened.
  game::LocalizationManager::RegisterTemplate();
  auto* profile = engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
  auto* hub = engine::GameObject::Create("PluginManager");
  game::Profile::ConnectServices(*hub->AddComponent<game::PluginManager>());
  hub->AddComponent<game::TrelmUtil>();
  t.Step(2);
  ASSERT_TRUE(profile);
  Tap(&Tab(1));
  game::itemElem& platform = Entry("T/Platform");
  EXPECT_TRUE(Shown(platform.locked));
  EXPECT_FALSE(Shown(platform.unlocked));
  EXPECT_EQ(platform.unlockText->text(), "Level 11");
  // A tap on the locked kind chooses nothing: it offers the video.
  editor->SetSelectedItem(ItemType::Null);
  // The selection was set to Null just before, so a locked kind that was chosen by mistake would
  // show up as Platform.
  Tap(platform.selectButton.Get());
  EXPECT_EQ(editor->SelectedItem(), ItemType::Null);
  game::EditorMessagePopup& popup = *editor->MessagePopup();
  ASSERT_TRUE(popup.isShown());
  EXPECT_NE(popup.text().find("11 - "), std::string::npos) << popup.text();
  EXPECT_NE(popup.text().find("500"), std::string::npos) << popup.text();
  EXPECT_TRUE(popup.videoButton->gameObject().activeSelf());
  EXPECT_TRUE(popup.negativeButton->gameObject().activeSelf());

  // The outcome is set before the button is pressed. Stepping half a second past videoSeconds lets
  // the video run to its end, so the stored value is read after the result has arrived.
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Skip);
  Tap(popup.videoButton.Get());
  t.StepSeconds(game::PluginManager::localVideos()->videoSeconds + 0.5);
  EXPECT_EQ(Stored(UnlockableItems::SimplePlatform), 0) << "a skipped video unlocks nothing";

  // A press on a popup button closes the popup, so the locked entry is tapped again to get a
  // second offer. The entry is looked up anew, which holds even if the palette has rebuilt its
  // list.
  Tap(Entry("T/Platform").selectButton.Get());
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Finish);
  Tap(popup.videoButton.Get());
  t.StepSeconds(game::PluginManager::localVideos()->videoSeconds + 0.5);
  t.Step();
  game::itemElem& open = Entry("T/Platform");
  EXPECT_TRUE(Shown(open.unlocked));
  EXPECT_FALSE(Shown(open.locked));
  EXPECT_TRUE(Shown(open.newItem)) << "new the first time it shows";
  EXPECT_EQ(Stored(UnlockableItems::SimplePlatform), 2);
  // Leaving the category and coming back shows the entry a second time, which is what takes the
  // new mark away.
  Tap(&Tab(0));
  Tap(&Tab(1));
  EXPECT_FALSE(Shown(Entry("T/Platform").newItem)) << "seen since";
  Tap(Entry("T/Platform").selectButton.Get());
  EXPECT_EQ(editor->SelectedItem(), ItemType::Platform);
}

TEST_F(ItemPaletteTest, ALimitedKindCountsWhatTheLevelHolds) {
  ASSERT_TRUE(editor);
  Tap(&Tab(3));
  game::itemElem& checkpoint = Entry("T/Checkpoint");
  ASSERT_TRUE(checkpoint.counter);
  t.Step();
  EXPECT_EQ(checkpoint.counter->textRenderer->text(), "0/3");
  Tap(checkpoint.selectButton.Get());
  // The strokes touch columns 3 and 6, then 6 again, then 9. The repeat finds its cell occupied
  // and adds nothing, so the count ends at 3 of 3 and not at 4.
  Stroke({{3, 2}, {6, 2}});
  Stroke({{6, 2}});
  Stroke({{9, 2}});
  EXPECT_EQ(checkpoint.counter->textRenderer->text(), "3/3");
  Tap(&Tab(0));
  ASSERT_FALSE(Palette().Entries().empty());
  EXPECT_FALSE(Palette().Entries().front()->counter->gameObject().activeSelf()) << "unlimited kinds show no count";
}

TEST_F(ItemPaletteTest, ThePopupShowsTheButtonsItsCallbacksAskFor) {
  ASSERT_TRUE(editor);
  game::EditorMessagePopup& popup = *editor->MessagePopup();
  enum Press { Yes, Video };
  // Each row gives the callbacks passed, the buttons expected, the one to press and what must be
  // called. The no button shows when there is a yes or a video to decline. OK shows with a yes
  // callback, or when there is no video either, so that a plain notice can be closed.
  struct Case {
    bool positive, video;
    bool noShown, okShown, videoShown;
    Press press;
    std::vector<std::string> told;
  };
  // With every callback the three buttons stand apart: a press on OK is OK's.
  const Case cases[] = {{false, false, false, true, false, Yes, {}},
                        {true, false, true, true, false, Yes, {"yes"}},
                        {false, true, true, false, true, Video, {"video"}},
                        {true, true, true, true, true, Yes, {"yes"}}};
  for (const Case& c : cases) {
    std::vector<std::string> told;
    // The cast is needed because a lambda and nullptr have no common type in a conditional
    // expression. The no callback is passed in every row, so a hidden no button follows from the
    // other two being absent.
    popup.Open("?", c.positive ? game::EditorMessagePopup::OnButtonCallback([&] { told.push_back("yes"); }) : nullptr,
               [&] { told.push_back("no"); },
               c.video ? game::EditorMessagePopup::OnButtonCallback([&] { told.push_back("video"); }) : nullptr);
    t.Step();
    EXPECT_EQ(popup.negativeButton->gameObject().activeSelf(), c.noShown);
    EXPECT_EQ(popup.positiveButton->gameObject().activeSelf(), c.okShown);
    EXPECT_EQ(popup.videoButton->gameObject().activeSelf(), c.videoShown);
    Tap(c.press == Video ? popup.videoButton.Get() : popup.positiveButton.Get());
    EXPECT_FALSE(popup.isShown());
    EXPECT_EQ(told, c.told) << "a notice's OK only closes it";
  }
  // Offline, the video button shows but cannot be pressed.
  engine::PlayerPrefs::SetInt("ForceOffline", 1);
  bool watched = false;
  popup.Open("?", {}, {}, [&] { watched = true; });
  t.Step();
  EXPECT_TRUE(popup.videoButton->gameObject().activeSelf());
  EXPECT_FALSE(popup.videoButton->interactable());
  t.Tap(ScreenOf(*popup.videoButton));
  EXPECT_FALSE(watched);
  // Preferences are stored outside the popup, so the setting is put back before the test ends.
  engine::PlayerPrefs::SetInt("ForceOffline", 0);
}

TEST_F(ItemPaletteTest, TheStyleWindowOpensOnTheLevelsColourAndMusicAndTurnsThem) {
  ASSERT_TRUE(editor);
  // The level's values are set before the window opens, since the lists take their page from them
  // at that point.
  manager->ActualLevel().SetColor(3);
  manager->ActualLevel().music = 2;
  Tap(editor->optionsButton.Get());
  t.Step(2);
  game::ScrollSnapList& colours = *editor->colorSelector->list.Get();
  game::ScrollSnapList& songs = *editor->musicSelector->list.Get();
  // There is one page per background colour, so the page index is the colour's index. The songs
  // work alike: page 2 is music 2, and one step back gives 1.
  EXPECT_EQ(colours.PageCount(), static_cast<int>(game::ConfigDatabase::Instance()->bgColors.size()));
  EXPECT_EQ(colours.CurrentPage(), 3);
  EXPECT_EQ(songs.CurrentPage(), 2);
  Tap(colours.next.Get());
  EXPECT_EQ(manager->ActualLevel().color(), 4);
  Tap(songs.previous.Get());
  EXPECT_EQ(manager->ActualLevel().music, 1);
  // The song already chosen changes nothing.
  editor->musicSelector->OnPageChanged(1);
  EXPECT_EQ(manager->ActualLevel().music, 1);
  EXPECT_FALSE(manager->ChangedSinceLastBackup()) << "style alone asks for no save";
  // The key closes the innermost thing that is open. The editor must still be the current instance
  // afterwards, which shows that the same press did not leave it as well.
  t.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(editor->levelOptions->activeSelf()) << "the back key closes it first";
  EXPECT_EQ(game::LevelCanvas::Instance(), editor);
}

}  // namespace
