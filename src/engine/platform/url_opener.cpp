/*
 * Checks an address, then either logs it or starts xdg-open with it as a child process. Open keeps
 * the process id of each handler it starts, and ReapChildren later collects those that have ended
 * without waiting for the rest.
 */
#include "engine/platform/url_opener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"

extern char** environ;

namespace engine {
namespace {

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    // An empty entry, which POSIX reads as the working directory, is skipped.
    if (!dir.empty()) {
      std::string candidate = std::string(dir) + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

UrlOpener::UrlOpener(bool launch) : launch_(launch) {}

UrlOpener::~UrlOpener() { ReapChildren(); }

bool UrlOpener::OpenURL(std::string_view url) { return Current().Open(url); }

bool UrlOpener::IsOpenable(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t schemeLength = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (schemeLength == 0 || url.size() == schemeLength) return false;
  // No spaces or control bytes: the handler gets one clean argument.
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the cast, bytes of 128 and up could be negative and count as control bytes, so UTF-8
    // text would be refused.
    auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 127;
  });
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    Log::Warning("Open URL: refused '", url, "' (only http and https addresses are opened)");
    return false;
  }
  std::string address(url);
  if (!launch_ || !OnPath("xdg-open")) {
    Log::Info("Open URL: ", address);
    return true;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The handler gets an empty input, so it cannot take what is typed into the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // no sockets or files of ours in the handler
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not in errno. It still ends in true below, as false
  // is kept for refused addresses.
  int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Warning("Open URL: xdg-open could not start (", std::strerror(rc), "): ", address);
    return true;
  }
  // Remembered because an ended child stays in the process table until it is waited for.
  children_.push_back(pid);
  Log::Info("Open URL: xdg-open ", address);
  return true;
}

void UrlOpener::ReapChildren() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // waitpid gives 0 while the child runs, its id once it has ended and -1 when there is no such
    // child; the last two both drop the entry.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace engine
