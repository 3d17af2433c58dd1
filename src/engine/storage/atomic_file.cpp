#include "engine/storage/atomic_file.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace engine {

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Hidden, so no file list ever shows it.
  std::string tempName = ".";
  tempName += path.filename().string();
  tempName += ".tmp";
  const std::filesystem::path temp = path.parent_path() / tempName;
  FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fflush(out) == 0 && ok;
  ok = ::fsync(fileno(out)) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxSize) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > maxSize) return std::nullopt;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  bool ok = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
  std::fclose(in);
  if (!ok) return std::nullopt;
  return bytes;
}

}  // namespace engine
