#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/menu.h"

namespace game {

/// The old menu stack: menus filed by id, shown on a stack and taken back
/// one at a time. Nothing in the game opens a menu through it.
class MenuManager : public engine::SingletonBehaviour<MenuManager, engine::SingletonRules{
    .search = engine::SingletonSearch::None}> {
 public:
  /// The first manager created; a later one destroys its object.
  static MenuManager* Instance() { return FindInstance(); }

  /// Pushes the menu and shows it; false (with a log line) for an id that is
  /// not filed. A popup is shown as a fresh copy of its template.
  bool Show(int id, std::shared_ptr<ActivateParams> params);
  /// Takes the top menu off and shows the one under it again.
  void Back();
  /// The top menu, or null.
  Menu* CurrentMenu() const;

  engine::Handle<Menu> startMenu;
  /// Template paths of menus built under the manager when it is created.
  std::vector<std::string> menuTemplates;

 protected:
  void OnAwake() override;
  void Start() override;

 private:
  struct Entry {
    engine::Handle<Menu> menu;
    std::shared_ptr<ActivateParams> params;
  };

  std::map<int, engine::Handle<Menu>> menus_;
  // The template each built menu came from, for fresh popup copies.
  std::map<int, std::string> templateOf_;
  std::vector<Entry> menuStack_;
};

}  // namespace game
