// Ours: MessageProcesser::Update handing 1,000 queued messages (types and payloads of 16 to 256 bytes,
// fixed seed) to the scripts' handler "NetMessageMgr.Process", as the frame loop does; queueing them is
// untimed. Peer: a raw Lua C API loop calling the same handler function with the same types and
// payloads (lua_rawgeti of the function, the type as an integer, the payload as one string, a
// traceback handler, lua_pcall). Fair: the same Lua state, handler and bytes, one thread; ours also
// takes the batch out under its lock and keeps its messages. Both are checked to hand the handler the
// same messages first (count and bytes). Goal: at most 1.5x the peer's time.
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageProcesser.h"
#include "framework/scripting/LuaManager.h"
#include "support/Ratio.h"

namespace {

constexpr int kMessages = 1000;
constexpr const char* kHandler =
    "count = 0 bytes = 0 NetMessageMgr = { Process = function(t, s) count = count + 1 bytes = bytes + #s + t end }";

struct Messages {
  std::vector<LuaMessage> batch;
  Messages() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(16, 256), type(1, 3000);
    for (int i = 0; i < kMessages; ++i) {
      std::vector<std::uint8_t> payload(static_cast<std::size_t>(size(random)));
      for (std::size_t b = 0; b < payload.size(); ++b) payload[b] = static_cast<std::uint8_t>(b * 31 + i);
      batch.emplace_back(type(random), std::move(payload));
    }
  }
};

Messages* g_messages = nullptr;

engine::lua::LuaEnv& Env() { return *LuaManager::Instance().luaEnv; }

// What the handler saw since the last reset: (count, bytes plus types).
std::pair<std::int64_t, std::int64_t> Seen() {
  const auto seen = std::make_pair(Env().Get<std::int64_t>("count"), Env().Get<std::int64_t>("bytes"));
  Env().DoString("count = 0 bytes = 0");
  return seen;
}

void QueueAll() {
  std::vector<LuaMessage> copy = g_messages->batch;
  MessageProcesser::Instance().AddMessages(copy);
}

int RawTraceback(lua_State* L) {
  luaL_traceback(L, L, lua_tostring(L, 1), 1);
  return 1;
}

class RawLoop {
 public:
  RawLoop() : L(Env().State()) {
    lua_getglobal(L, "NetMessageMgr");
    lua_getfield(L, -1, "Process");
    m_function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
  }
  ~RawLoop() { luaL_unref(L, LUA_REGISTRYINDEX, m_function); }
  bool Run() {
    for (const LuaMessage& message : g_messages->batch) {
      lua_pushcfunction(L, &RawTraceback);
      lua_rawgeti(L, LUA_REGISTRYINDEX, m_function);
      lua_pushinteger(L, message.LuaMsgType());
      lua_pushlstring(L, reinterpret_cast<const char*>(message.Stream().data()), message.Stream().size());
      const bool ok = lua_pcall(L, 2, 0, -4) == LUA_OK;
      lua_settop(L, 0);
      if (!ok) return false;
    }
    return true;
  }

 private:
  lua_State* L;
  int m_function = LUA_NOREF;
};

void BM_MessageProcesser(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QueueAll();
    state.ResumeTiming();
    MessageProcesser::Instance().Update();
  }
}
BENCHMARK(BM_MessageProcesser)->Unit(benchmark::kMicrosecond)->Repetitions(7);

void BM_RawPcall(benchmark::State& state) {
  RawLoop loop;
  for (auto _ : state)
    if (!loop.Run()) state.SkipWithError("the handler failed");
}
BENCHMARK(BM_RawPcall)->Unit(benchmark::kMicrosecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  Messages messages;
  g_messages = &messages;
  LuaManager::Instance().luaEnv = std::make_unique<engine::lua::LuaEnv>();
  Env().DoString(kHandler);
  LuaMessage::InitAction();
  QueueAll();
  MessageProcesser::Instance().Update();
  const auto ours = Seen();
  RawLoop loop;
  const bool ran = loop.Run();
  const auto peer = Seen();
  if (!ran || ours != peer || ours.first != kMessages) {
    std::fprintf(stderr, "drain_vs_pcall: the handler saw %lld messages from ours and %lld from the peer\n",
                 static_cast<long long>(ours.first), static_cast<long long>(peer.first));
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "drain_vs_pcall", "BM_MessageProcesser/repeats:7", "BM_RawPcall/repeats:7");
}
