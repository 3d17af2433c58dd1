#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

/// Shows one of the hints "ID_BLOB_HINT_1".."ID_BLOB_HINT_<numberOfHints>",
/// drawn at random in its first frame.
class BlobHint : public engine::Behaviour {
 public:
  int numberOfHints = 1;
  engine::Handle<engine::ui::Text> hintText;

 protected:
  void Start() override;
};

}  // namespace game
