#include "engine/platform/saved_files.h"

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

bool SavedFiles::WriteAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush()) {
      Log::Error("Could not write '", temp.string(), "'");
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("Could not write '", file.string(), "': ", ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> SavedFiles::WriteNew(const std::filesystem::path& folder, std::string_view stem,
                                                          std::string_view extension,
                                                          std::span<const std::uint8_t> bytes, std::int64_t unixMs) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Error("Could not create '", folder.string(), "': ", ec.message());
    return std::nullopt;
  }
  std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &utc);
  for (int n = 1; n < 10000; ++n) {
    auto file = folder / (std::string(stem) + "-" + stamp + "-" + std::to_string(n) + "." + std::string(extension));
    if (std::filesystem::exists(file, ec)) continue;
    if (!WriteAtomically(file, bytes)) return std::nullopt;
    return file;
  }
  Log::Error("No free file name in '", folder.string(), "'");
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> SavedFiles::Read(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) {
    Log::Error("Cannot read '", file.string(), "'", ec ? ": " + ec.message() : std::string(": too large"));
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("Cannot read '", file.string(), "'");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
