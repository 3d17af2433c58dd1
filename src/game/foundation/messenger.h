#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/value_table.h"

namespace game {

/// One message on the board: a table of named values, posted under an id
/// (a default message) or for the next scene.
class Message {
 public:
  enum class Type { Default = 0, NextScene = 1 };

  Type type = Type::Default;
  std::string id;                // default messages only
  bool nextLevelLoaded = false;  // next-scene messages: a scene load has happened since sending
  ValueTable data;
};

/// The board on which data travels from one scene to the next. It lives for
/// the whole run of the app. A default message waits under its id until it
/// is received once; a next-scene message can be received in the scene after
/// the one it was sent in, and is dropped when the scene after that loads.
/// A later messenger destroys its object.
class Messenger : public engine::SingletonBehaviour<Messenger, engine::SingletonRules{.persistent = true}> {
 public:
  /// The messenger: the recorded one, else the first in the loaded scenes,
  /// else one made from the "Messenger" template. Null only when that
  /// template is missing (logged).
  static Messenger* Instance();
  /// Registers the "Messenger" template.
  static void RegisterTemplate();

  void SendMessageToNextScene(ValueTable messageData);
  void SendDefaultMessage(std::string id, ValueTable messageData);
  void SendDefaultMessage(int id, ValueTable messageData) { SendDefaultMessage(std::to_string(id), std::move(messageData)); }
  /// Takes every default message with exactly this id, in the order sent.
  std::vector<ValueTable> ReceiveMessage(std::string_view id);
  std::vector<ValueTable> ReceiveMessage(int id) { return ReceiveMessage(std::to_string(id)); }
  /// Takes every next-scene message sent before the latest scene load.
  std::vector<ValueTable> ReceiveMessageFromPreviousScene();

  const std::vector<Message>& messages() const { return messages_; }

 protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneLoaded();

  std::vector<Message> messages_;
  engine::ScopedConnection sceneLoaded_;
};

}  // namespace game
