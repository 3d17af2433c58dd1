#pragma once

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/vrel_gui_panel.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class CreatorMachine;

/// "LaborPanel", the lab: the creator machine with the recipe book, and the
/// player's coins and DNA. Opening it always starts from an empty mixer.
/// Opened with "randomBlob" (its value is not read) it makes a trial blob of
/// a random recipe under a cover. It opens and closes at once (its content
/// only fades in); the back key goes to the machine, so the lab cannot be
/// left while a blob is being made or the tutorial runs.
class LaborPanel : public engine::SingletonBehaviour<LaborPanel, engine::SingletonRules{
                       .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::All},
                                                     VrelGuiPanel> {
 public:
  static constexpr const char* kId = ScreenIds::kLaborPanel;
  static constexpr const char* kRandomBlob = "randomBlob";
  static void RegisterTemplate();
  static LaborPanel* Instance() { return FindInstance(); }

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  void StartOpenedAnimation() override;
  void StartClosedAnimation() override;

  void OpenShopPopup(int type);
  void InverseActiveGlassState();
  void GoToLevelSelector() {}
  /// Turns the book to a random recipe and, a second later, makes a trial
  /// blob of it.
  void ChooseRandomBlob();

  engine::Handle<engine::ui::Text> coins, DNA;
  engine::Handle<CreatorMachine> creatorMachine;
  /// The cover over the lab while a random blob is made.
  engine::Handle<engine::GameObject> background;
  /// The book paper chosen for the random blob.
  int randomPage = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCounters();
  engine::Routine RandomBlobLater();

  engine::ScopedConnection coinChanged_;
};

}  // namespace game
