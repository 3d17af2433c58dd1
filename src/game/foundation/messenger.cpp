#include "game/foundation/messenger.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace game {
namespace {

engine::Handle<Messenger> gInstance;  // the static instance; reads none once its object is gone

}  // namespace

Messenger* Messenger::Instance() {
  if (gInstance) return gInstance.Get();
  if (auto* found = engine::FindObjectOfType<Messenger>(true)) {
    gInstance = found;
    return found;
  }
  if (engine::GameObject* made = engine::Resources::Instantiate("Messenger")) gInstance = made->GetComponent<Messenger>();
  return gInstance.Get();
}

void Messenger::RegisterTemplate() {
  engine::Resources::RegisterTemplate("Messenger", [] {
    engine::GameObject* object = engine::GameObject::Create("Messenger");
    object->AddComponent<Messenger>();
    return object;
  });
}

void Messenger::Awake() {
  // A second messenger takes over with an empty board.
  gInstance = this;
  messages_.clear();
  if (!gameObject().transform().parent()) engine::DontDestroyOnLoad(&gameObject());
}

void Messenger::OnEnable() {
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Add([this](engine::Scene&) { OnSceneLoaded(); });
}

void Messenger::OnDisable() { sceneLoaded_.Disconnect(); }

void Messenger::OnSceneLoaded() {
  std::erase_if(messages_, [](Message& m) {
    if (m.type != Message::Type::NextScene) return false;
    if (m.nextLevelLoaded) return true;
    m.nextLevelLoaded = true;
    return false;
  });
}

void Messenger::SendMessageToNextScene(ValueTable messageData) {
  Message m;
  m.type = Message::Type::NextScene;
  m.data = std::move(messageData);
  messages_.push_back(std::move(m));
}

void Messenger::SendDefaultMessage(std::string id, ValueTable messageData) {
  Message m;
  m.type = Message::Type::Default;
  m.id = std::move(id);
  m.data = std::move(messageData);
  messages_.push_back(std::move(m));
}

std::vector<ValueTable> Messenger::ReceiveMessage(std::string_view id) {
  std::vector<ValueTable> taken;
  std::erase_if(messages_, [&](Message& m) {
    if (m.type != Message::Type::Default || m.id != id) return false;
    taken.push_back(std::move(m.data));
    return true;
  });
  return taken;
}

std::vector<ValueTable> Messenger::ReceiveMessageFromPreviousScene() {
  std::vector<ValueTable> taken;
  std::erase_if(messages_, [&](Message& m) {
    if (m.type != Message::Type::NextScene || !m.nextLevelLoaded) return false;
    taken.push_back(std::move(m.data));
    return true;
  });
  return taken;
}

}  // namespace game
