#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/player/protetcted_util.h"

namespace game {

/// A number kept only as its scrambled little-endian bytes. Copies share the
/// bytes until one takes a new number; setting always makes new bytes, so
/// other copies keep theirs. A default value stands for 0.
template <class T>
class ProtectedNumber {
 public:
  ProtectedNumber() = default;
  ProtectedNumber(T value) { SetValue(value); }  // NOLINT: converts like a plain number

  T GetValue() const {
    if (!encodedValue_) return T{};
    auto plain = ProtetctedUtil::EncodeDecode(*encodedValue_);
    T value{};
    std::memcpy(&value, plain.data(), sizeof(T));
    return value;
  }
  void SetValue(T value) {
    std::vector<std::uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    ProtetctedUtil::EncodeDecodeInplace(bytes);
    encodedValue_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  }
  operator T() const { return GetValue(); }  // NOLINT

  ProtectedNumber& operator++() {
    SetValue(Step(GetValue(), +1));
    return *this;
  }
  ProtectedNumber& operator--() {
    SetValue(Step(GetValue(), -1));
    return *this;
  }

  std::string ToString() const {
    if constexpr (std::is_floating_point_v<T>) {
      std::string text = std::to_string(GetValue());
      // Drop the trailing zeros of to_string's fixed six decimals.
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
      return text;
    } else {
      return std::to_string(GetValue());
    }
  }
  /// Base64 of the plain little-endian bytes.
  std::string EncodeToString() const {
    if (!encodedValue_) return ProtetctedUtil::SecureEncode(ProtectedNumber(T{}).Bytes());
    return ProtetctedUtil::SecureEncode(*encodedValue_);
  }
  /// Takes the text of `EncodeToString`. Text that is not Base64 is refused
  /// with false; a length other than the number's is ignored (true, unchanged).
  bool DecodeFromString(std::string_view value) {
    auto bytes = ProtetctedUtil::SecureDecode(value);
    if (!bytes) return false;
    if (bytes->size() == sizeof(T)) encodedValue_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    return true;
  }

  /// The held (scrambled) bytes; empty for a default value.
  std::vector<std::uint8_t> Bytes() const { return encodedValue_ ? *encodedValue_ : std::vector<std::uint8_t>{}; }

 private:
  static T Step(T value, int delta) {
    if constexpr (std::is_floating_point_v<T>) {
      return value + static_cast<T>(delta);
    } else {
      // Wrap around like the 32/64-bit registers do.
      using U = std::make_unsigned_t<T>;
      return static_cast<T>(static_cast<U>(value) + static_cast<U>(static_cast<T>(delta)));
    }
  }

  std::shared_ptr<const std::vector<std::uint8_t>> encodedValue_;
};

using ProtectedInt = ProtectedNumber<std::int32_t>;
using ProtectedFloat = ProtectedNumber<float>;
using ProtectedLong = ProtectedNumber<std::int64_t>;

}  // namespace game
