/*
 * Keeps a list of messages that outlives scene changes, and ages the next-scene ones on each scene
 * load. The two send methods append, and the two receive methods move the matching data out and
 * erase the entries, so a message is delivered once. The ageing depends on the sceneLoaded
 * connection, which is held only while the component is enabled.
 */
#include "game/foundation/messenger.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace game {

Messenger* Messenger::Instance() {
  return FindInstanceOr([] { return engine::Resources::Instantiate("Messenger"); });
}

void Messenger::RegisterTemplate() {
  engine::Resources::RegisterTemplate("Messenger", [] {
    engine::GameObject* object = engine::GameObject::Create("Messenger");
    object->AddComponent<Messenger>();
    return object;
  });
}

void Messenger::OnAwake() { messages_.clear(); }

void Messenger::OnEnable() {
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Add([this](engine::Scene&) { OnSceneLoaded(); });
}

void Messenger::OnDisable() { sceneLoaded_.Disconnect(); }

void Messenger::OnSceneLoaded() {
  // Sent in scene A, a message gets its flag when B loads, can be taken during B, and is erased
  // when C loads. The test must run once per message and load, since a second run would see the
  // fresh flag and drop it.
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
  // Erasing walks from front to back, which keeps the order of sending.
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
