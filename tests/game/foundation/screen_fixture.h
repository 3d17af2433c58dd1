/*
 * Gives screen tests an engine, templates for panels and popups, and a manager to open them with.
 * Panel and Popup register templates by id; when one is loaded, Finish puts a Recording screen on
 * its root, adds a button and ties it to the fixture's call list. The screens then write their
 * openings, closings and back presses to that list in the order they happen. A test registers its
 * templates, makes a Manager, steps the engine and compares what TakeCalls returns.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/messenger.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/screens/vrel_ingame_panel_manager.h"
#include "support/recorder.h"
#include "support/test_engine.h"

namespace screen_test {

using testing_support::CallList;

// Writes "<id>:Opened(<k>)", "<id>:Closed" and "<id>:Back" to a shared list.
template <class Base>
class Recording : public Base {
 public:
  // Set by Finish right after the component is added. The hooks below use it without a check, so a
  // Recording made any other way needs its list before it is opened.
  std::shared_ptr<CallList> calls;
  bool handlesBack = false;
  /// What the last opening handed over.
  game::GuiMessages lastMessages;

  // The note is written before the base class runs, so whatever the base sets off is listed after
  // it. No messages at all and messages without "k" both give "Opened()".
  void OnOpened(const game::GuiMessages& messages) override {
    lastMessages = messages;
    std::string k = messages && messages->GetText("k") ? *messages->GetText("k") : "";
    calls->push_back(this->id + ":Opened(" + k + ")");
    Base::OnOpened(messages);
  }
  void OnWillClosed(const std::string& screenId) override {
    // Notes the id passed in, not the screen's own, so the list shows which id the caller named.
    calls->push_back(screenId + ":Closed");
    Base::OnWillClosed(screenId);
  }
  // Does not ask the base class: the answer is handlesBack alone, which lets a test decide whether
  // the press goes further.
  bool OnBackButtonPressed() override {
    calls->push_back(this->id + ":Back");
    return handlesBack;
  }
};
using TestPanel = Recording<game::VrelGuiPanel>;
using TestPopup = Recording<game::VrelGuiPopup>;

struct ScreenOptions {
  bool animated = true;
  bool waitingForClosedAnimation = true;
};

/// Templates for test screens, with a button each, recording into `calls`.
class ScreenFixture {
 public:
  explicit ScreenFixture(testing_support::TestEngine::Options options = {}) : engine(options) {
    game::Messenger::RegisterTemplate();
  }

  template <class Screen = TestPanel>
  void Panel(const std::string& id, ScreenOptions options = {}) {
    // The template runs later, at load time, and uses the fixture through `this`; id and options
    // are copied because the caller's may be gone by then. The fixture must stay alive, and at the
    // same address, while its templates can still be loaded.
    engine::Resources::RegisterTemplate(id, [this, id, options] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(id, "");
      return Finish<Screen>(*root, options);
    });
  }
  void Popup(const std::string& id, int layer, ScreenOptions options = {}) {
    engine::Resources::RegisterTemplate(id, [this, id, layer, options] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PopupRoot(id, layer, "");
      return Finish<TestPopup>(*root, options);
    });
  }

  /// A main canvas with the panel and popup roots and a manager of type M.
  template <class M = game::VrelIngamePanelManager>
  M* Manager(const std::string& initiallyOpen) {
    engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("MainCanvas");
    canvas->gameObject().SetTag("MainCanvas");
    auto* panels = engine::ui::RectTransform::Create("Panels", &canvas->rectTransform());
    panels->StretchToParent();
    auto* popups = engine::ui::RectTransform::Create("Popups", &canvas->rectTransform());
    popups->StretchToParent();
    M* manager = engine::GameObject::Create("GuiManager")->AddComponent<M>();
    manager->panelRoot = panels;
    manager->popupRoot = popups;
    manager->initiallyOpen = {initiallyOpen};
    return manager;
  }

  template <class Screen = TestPanel>
  Screen* ScreenOf(game::GuiPanelManager& m, const std::string& id) {
    // Popups are looked up first, so an id loaded as both gives the popup. The result is null when
    // nothing is loaded under the id or when the screen is of another type than asked for.
    game::GuiPanelDataContainer* data = m.IsLoadedPopup(id) ? static_cast<game::GuiPanelDataContainer*>(m.GetLoadedPopupWithId(id))
                                                            : m.GetLoadedPanelWithId(id);
    return data ? dynamic_cast<Screen*>(data->panel.Get()) : nullptr;
  }
  bool IsActive(const std::string& name) const {
    engine::GameObject* go = engine.Find(name);
    // False for a missing object as well as for one that is switched off, itself or through a
    // parent.
    return go && go->activeInHierarchy();
  }
  /// Long enough for any open or close animation to end.
  void Settle() { engine.Step(60); }
  // Empties the list but keeps the list object, because the screens hold pointers to it; the next
  // call returns just what came after this one.
  std::vector<std::string> TakeCalls() { return std::exchange(*calls, {}); }

  testing_support::TestEngine engine;
  // Destroyed before the engine, being declared after it. Each screen holds its own share of the
  // list, so a screen that notes something while the engine shuts down still has a list to write
  // to.
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();

 private:
  // Shared last step of both kinds of template. It returns the root object, which is what a
  // template has to hand back.
  template <class Screen>
  engine::GameObject* Finish(engine::ui::RectTransform& root, ScreenOptions options) {
    auto* screen = root.gameObject().AddComponent<Screen>();
    screen->calls = calls;
    screen->waitingForClosedAnimation = options.waitingForClosedAnimation;
    game::ScreenTemplate::Attach(root, *screen);
    if (!options.animated) {
      // Comes after Attach, since it reads the animator from the attached screen. Resetting the
      // handle as well makes the screen count as having no animator straight away, without waiting
      // for the destruction.
      engine::Destroy(screen->animator.Get());
      screen->animator.Reset();
    }
    auto* button = engine::ui::DefaultControls::CreateButton(root, "Go");
    button->gameObject().template AddComponent<game::GuiButton>();
    return &root.gameObject();
  }
};

}  // namespace screen_test
