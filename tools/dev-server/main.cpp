// dev-server: the loopback update server and game server the demo client talks to.
// Each side runs on its own threads; main only parses the options, starts them and waits for a signal.
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "tools/dev-server/GameServer.h"
#include "tools/dev-server/UpdateServer.h"
#include "tools/dev-server/WebSocketServer.h"

namespace {

std::atomic<bool> g_stop{false};

// Only sets the flag: printing or joining threads is not allowed in a signal handler, so main's
// loop does the rest.
void OnSignal(int) { g_stop = true; }

struct Options {
  // Each server runs when its option is given; 0 lets the system pick a free port.
  std::optional<int> gamePort;
  std::optional<int> wsPort;
  // Optional, so that main can tell a port given without a root, 0 included, from no port at all.
  std::optional<int> updatePort;
  std::string updateRoot;  // the update-server tree to serve
};

void Usage(std::FILE* out) {
  std::fputs(
      "usage: dev-server [--game-port PORT] [--ws-port PORT] [--update-root DIR [--update-port PORT]]\n"
      "\n"
      "Serves on 127.0.0.1 until interrupted: the demo's game server (over TCP, and over WebSocket with\n"
      "the same login answer) and an update server for a tree made by bundle-pack --patch, which also\n"
      "answers GET /serverlist with the login-server list (the game server in its group \"Demo\"). PORT\n"
      "is a number, or 0 or \"any\" for a free port the system picks; the update server takes any free\n"
      "port unless --update-port names one. Each server prints the port it got,\n"
      "  dev-server: game server on 127.0.0.1:PORT\n"
      "  dev-server: websocket server on 127.0.0.1:PORT\n"
      "  dev-server: update server on 127.0.0.1:PORT serving DIR\n"
      "then \"dev-server: ready\" once every server listens (all on stderr).\n"
      "\n"
      "  --game-port PORT    run the game server\n"
      "  --ws-port PORT      run the game server over WebSocket (ws://127.0.0.1:PORT)\n"
      "  --update-root DIR   run the update server on DIR\n"
      "  --update-port PORT  the update server's port (default: any)\n"
      "  --help              print this text\n",
      out);
}

// A port as the options spell it: "any" or 0 to 65535 (0: any).
std::optional<int> ParsePort(std::string_view text) {
  if (text == "any") return 0;
  int port = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be the number: "80x" stops early, "" and "+80" do not parse, and "-1" and
  // "65536" parse but are out of range.
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the word after the current option and moves i onto it, so the loop goes on behind the
    // value. std::exit does not destroy main's locals, but no server exists yet while the options
    // are parsed.
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "dev-server: %s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    auto port = [&]() {
      const char* text = next();
      const std::optional<int> parsed = ParsePort(text);
      if (!parsed) {
        // next() has moved i to the value, so the option's name is at i - 1.
        std::fprintf(stderr, "dev-server: bad port '%s' for %s (a number up to 65535, 0 or any)\n", text, argv[i - 1]);
        std::exit(2);
      }
      return *parsed;
    };
    if (arg == "--game-port") {
      options.gamePort = port();
    } else if (arg == "--ws-port") {
      options.wsPort = port();
    } else if (arg == "--update-port") {
      options.updatePort = port();
    } else if (arg == "--update-root") {
      options.updateRoot = next();
    } else if (arg == "--help") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "dev-server: unknown option %s\n", argv[i]);
      Usage(stderr);
      return 2;
    }
  }
  // Checked after the loop, so the two options may come in either order. An empty root counts as
  // not given.
  if (options.updatePort && options.updateRoot.empty()) {
    std::fprintf(stderr, "dev-server: --update-port needs --update-root\n");
    return 2;
  }
  // Set before the servers start, so a signal during startup is remembered: main still starts what
  // was asked for, then leaves the wait loop at once.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // The servers start here.
  std::unique_ptr<devserver::GameServer> game;
  // Exit code 1 means that a server failed to start, 2 a bad command line. When a later server
  // fails, the return destroys the ones already running, which joins their threads.
  if (options.gamePort) {
    try {
      game = std::make_unique<devserver::GameServer>(*options.gamePort);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "dev-server: %s\n", e.what());
      return 1;
    }
    std::fprintf(stderr, "dev-server: game server on 127.0.0.1:%d\n", game->Port());
  }
  std::unique_ptr<devserver::WebSocketServer> ws;
  if (options.wsPort) {
    try {
      ws = std::make_unique<devserver::WebSocketServer>(*options.wsPort);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "dev-server: %s\n", e.what());
      return 1;
    }
    std::fprintf(stderr, "dev-server: websocket server on 127.0.0.1:%d\n", ws->Port());
  }
  // Declared last and so destroyed first: on return the update server stops, then the WebSocket
  // server, then the game server.
  devserver::UpdateServer updateServer;
  if (!options.updateRoot.empty()) {
    try {
      std::optional<int> gamePort;
      if (game) gamePort = game->Port();
      const int port =
          updateServer.Start(options.updatePort.value_or(0), options.updateRoot, devserver::ServerListJson(gamePort));
      std::fprintf(stderr, "dev-server: update server on 127.0.0.1:%d serving %s\n", port, options.updateRoot.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "dev-server: %s\n", e.what());
      return 1;
    }
  }

  // Reached only when each requested server has its port, so a script can wait for this line. The
  // loop below polls the flag, so a signal is noticed after about 50 ms at the latest.
  std::fprintf(stderr, "dev-server: ready\n");
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::fprintf(stderr, "dev-server: stopped\n");
  return 0;
}
