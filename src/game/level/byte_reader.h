#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace game {

/// Little-endian numbers read from a byte span. Every read checks the bytes
/// left and yields nothing past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data, std::size_t position = 0)
      : data_(data), position_(position) {}

  template <class T>
  std::optional<T> Read() {
    static_assert(std::is_integral_v<T>);
    if (Left() < sizeof(T)) return std::nullopt;
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = sizeof(T); i > 0; --i) v = static_cast<decltype(v)>((v << 8) | data_[position_ + i - 1]);
    position_ += sizeof(T);
    return static_cast<T>(v);
  }
  /// `count` bytes, or nothing when fewer are left.
  std::optional<std::span<const std::uint8_t>> ReadBytes(std::size_t count) {
    if (Left() < count) return std::nullopt;
    auto out = data_.subspan(position_, count);
    position_ += count;
    return out;
  }

  std::size_t Left() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
  std::size_t Position() const { return position_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_;
};

/// Appends little-endian numbers to a byte vector.
template <class T>
void WriteLittleEndian(std::vector<std::uint8_t>& out, T value) {
  static_assert(std::is_integral_v<T>);
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace game
