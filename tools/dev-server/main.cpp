// dev-server: the loopback update server and game server the demo client talks to.
// Each side runs on its own threads; main only parses the options, starts them and waits for a signal.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "tools/dev-server/GameServer.h"
#include "tools/dev-server/UpdateServer.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

struct Options {
  int gamePort = 0;        // 0: no game server
  int updatePort = 0;      // 0: no update server
  std::string updateRoot;  // the update-server tree to serve
};

void Usage() {
  std::puts(
      "usage: dev-server [--game-port N] [--update-port N --update-root DIR]\n"
      "  serves on 127.0.0.1 until interrupted");
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "dev-server: %s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--game-port") {
      options.gamePort = std::atoi(next());
    } else if (arg == "--update-port") {
      options.updatePort = std::atoi(next());
    } else if (arg == "--update-root") {
      options.updateRoot = next();
    } else if (arg == "--help") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "dev-server: unknown option %s\n", argv[i]);
      Usage();
      return 2;
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // The servers start here.
  std::unique_ptr<devserver::GameServer> game;
  if (options.gamePort != 0) {
    try {
      game = std::make_unique<devserver::GameServer>(options.gamePort);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "dev-server: %s\n", e.what());
      return 1;
    }
    std::fprintf(stderr, "dev-server: game server on 127.0.0.1:%d\n", game->Port());
  }
  devserver::UpdateServer updateServer;
  if (options.updatePort != 0 || !options.updateRoot.empty()) {
    if (options.updateRoot.empty()) {
      std::fprintf(stderr, "dev-server: --update-port needs --update-root\n");
      return 2;
    }
    try {
      const int port = updateServer.Start(options.updatePort, options.updateRoot);
      std::fprintf(stderr, "dev-server: update server on http://127.0.0.1:%d serving %s\n", port,
                   options.updateRoot.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "dev-server: %s\n", e.what());
      return 1;
    }
  }

  std::fprintf(stderr, "dev-server: ready\n");
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::fprintf(stderr, "dev-server: stopped\n");
  return 0;
}
