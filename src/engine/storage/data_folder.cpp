#include "engine/storage/data_folder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine {

std::filesystem::path DataFolder::Default() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vrel";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "vrel";
  }
  return std::filesystem::current_path() / "vrel-data";
}

std::string DataFolder::Prepare(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
    return "'" + folder.string() + "' is not a folder";
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) return "'" + folder.string() + "' could not be made: " + ec.message();
  // Permissions alone do not tell (a read-only disk, or root, who passes every
  // check): try what the game will do, write a file.
  const auto probe = folder / (".vrel-write-check-" + std::to_string(::getpid()));
  bool written = static_cast<bool>(std::ofstream(probe, std::ios::binary) << 'x');
  std::filesystem::remove(probe, ec);
  if (!written) return "nothing can be written in '" + folder.string() + "'";
  return {};
}

}  // namespace engine
