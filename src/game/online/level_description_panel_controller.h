#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/online/online_screen_parts.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

/// "LevelDescriptionPanel": one own or downloaded level (its name, online
/// id, author, stars, whether it was finished once), or the name of a new
/// one; Build opens it in the editor, Play runs it, Share opens the share
/// card. Opened with "levelName" (name, or name;id of a downloaded level)
/// and "Author"; without "levelName" it takes a new level's name.
class LevelDescriptionPanelController : public VrelGuiPanel {
 public:
  static constexpr const char* kId = ScreenIds::kLevelDescriptionPanel;
  static constexpr const char* kLevelNameEntry = "levelName";
  static constexpr const char* kAuthorEntry = "Author";

  /// Registers the "LevelDescriptionPanel" template.
  static void RegisterTemplate();

  engine::Handle<engine::ui::InputField> levelNameField;
  engine::Handle<engine::ui::Text> levelHash;
  engine::Handle<engine::ui::Button> share, play;
  engine::Handle<engine::GameObject> buildEnable, buildDisable;
  engine::Handle<engine::ui::Text> starText;
  engine::Handle<engine::GameObject> valid, notValid;
  engine::Handle<engine::ui::Button> back;
  engine::Handle<engine::ui::Text> creator;
  OnlineScreenParts::StarToggles stars;

  std::string levelName;
  std::string levelID;
  std::string author = "Test user";
  bool validated = false;
  bool isNewLevel = false;

  void OnOpened(const GuiMessages& messages) override;
  bool OnBackButtonPressed() override;
  /// Keeps the name without the characters beyond the basic plane (emoji).
  void SetLevelName(const std::string& name);
  void SetLevelAuthor(const std::string& name) { author = name; }
  void SetStars(int amountOfStars);
  void Build();
  void Play();
  void Share();
  void Back();
  void SendAnalysis();

  /// The text without its characters beyond the basic plane.
  static std::string WithoutAstral(std::string_view text);
  /// The text's length in UTF-16 code units.
  static std::size_t Utf16Length(std::string_view text);

 protected:
  void OnDisable() override;

 private:
  engine::Routine BackAtFrameEnd();
  bool nameFieldEditable_ = false;
};

}  // namespace game
