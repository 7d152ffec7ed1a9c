// The peer of client_cold_start: what any client must do before its first frame, and nothing else. It
// links the same libraries as the client, reads every file of the data folder once, opens a Lua state
// with the standard libraries, prints "peer: ready" and exits.
//   cold_start_peer DATA
#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/entry/Framework.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cold_start_peer DATA\n");
    return 2;
  }
  // The same registrations the client makes first, so the same libraries' start-up runs.
  RegisterFrameworkComponents();
  std::vector<char> buffer(1 << 20);
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      bytes += static_cast<std::uintmax_t>(in.gcount());
  }
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  std::printf("peer: ready, %ju bytes read\n", bytes);
  std::fflush(stdout);
  lua_close(L);
  return 0;
}
