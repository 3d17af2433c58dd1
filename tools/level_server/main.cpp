// The local level server: the game's online levels on this machine.
//
//   level_server [--db FILE] [--host ADDRESS] [--port N] [--upload-port N] [--code-status FILE]
//
// Port 0 takes any free port; the ports in use are printed on the first line
// of the output. SIGINT and SIGTERM stop it; everything answered is on disk.

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "level_server/level_server.h"
#include "level_server/sqlite_level_store.h"

namespace {

constexpr const char* kUsage =
    "usage: level_server [--db FILE] [--host ADDRESS] [--port N] [--upload-port N] [--code-status FILE]\n"
    "  --db FILE           the SQLite database (default: level_server.sqlite)\n"
    "  --host ADDRESS      the address to listen on (default: 127.0.0.1)\n"
    "  --port N            lists, levels and the code-status file (default: 1200; 0: any free port)\n"
    "  --upload-port N     uploads (default: 1201; 0: any free port)\n"
    "  --code-status FILE  the JSON answered for /codestatus.txt (default: {})\n";

// Leaves `port` as it was unless the whole text is a number in range, so a failed read keeps the
// default. std::stoi throws on text without digits and on overflow; both end in the catch and
// count as a bad port.
bool ReadPort(std::string_view text, int& port) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(std::string(text), &used);
    // std::stoi stops at the first character it cannot use: "80x" gives 80 with `used` 2 of 3, and
    // the size check turns it down.
    if (used != text.size() || value < 0 || value > 65535) return false;
    port = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the store or the server cannot start, and 0 after a
// stop by signal or --help.
int main(int argc, char** argv) {
  std::string database = "level_server.sqlite";
  level_server::LevelServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Tested before the name is looked at, so an unknown option in last place is reported as
    // lacking a value.
    if (i + 1 >= argc) {
      std::cerr << "level_server: " << arg << " needs a value\n" << kUsage;
      return 2;
    }
    const std::string_view value = argv[++i];
    if (arg == "--db") {
      database = value;
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--port" || arg == "--upload-port") {
      if (!ReadPort(value, arg == "--port" ? options.port : options.uploadPort)) {
        std::cerr << "level_server: " << arg << " takes a port from 0 to 65535, not '" << value << "'\n";
        return 2;
      }
    } else if (arg == "--code-status") {
      std::ifstream in{std::string(value)};
      std::stringstream text;
      text << in.rdbuf();
      // `in` fails when the file cannot be opened. An empty file sets the fail bit of `text`
      // instead, so it passes and the status becomes an empty string.
      if (!in) {
        std::cerr << "level_server: cannot read " << value << "\n";
        return 2;
      }
      options.codeStatus = text.str();
    } else {
      std::cerr << "level_server: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }

  std::string error;
  auto store = level_server::SqliteLevelStore::Open(database, error);
  if (!store) {
    std::cerr << "level_server: " << error << "\n";
    return 1;
  }
  // The signals are waited for here, not taken by the servers' threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A thread inherits the signal mask of the one that starts it, so the block has to come before
  // Start. Left unblocked, SIGTERM would end the process before Stop could run.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Declared after `store`, so it is destroyed first and never outlives the store it was given.
  level_server::LevelServer server(*store, options);
  if (!server.Start(error)) {
    std::cerr << "level_server: " << error << "\n";
    return 1;
  }
  std::cout << "level_server: listening on " << options.host << " port " << server.port() << ", uploads on port "
            << server.uploadPort() << ", database " << database << std::endl;
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  std::cout << "level_server: stopped" << std::endl;
  return 0;
}
