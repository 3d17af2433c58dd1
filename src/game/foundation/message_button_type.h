#pragma once

#include <cstdint>

namespace game {

/// The kinds of button a message popup shows (`MessagePopupController::ButtonType`).
enum class MessageButtonType : std::int32_t {
  Yes = 0,
  No = 1,
  Ok = 2,
  Cancel = 3,
  Close = 4,
  Retry = 5,
  Continue = 6,
  Later = 7,
  Buy = 8,
  WatchVideo = 9,
  Shop = 10,
  Share = 11,
  Rate = 12,
  Delete = 13,
  Save = 14,
  Discard = 15,
  Upload = 16,
  Download = 17,
  SignIn = 18,
  UseCloud = 19,
  UseLocal = 20,
  BackToMenu = 21,
  QuitYes = 22,
  QuitNo = 23,
  Settings = 24,
};

inline constexpr int kMessageButtonTypeCount = 25;

}  // namespace game
