// rapidjson.decode of a 1 MB document against lua-cjson's decode of the same text, both called through
// lua_pcall in the same lua_State. Half the values are objects with short string keys and values, a quarter
// integers, a quarter floats. The collector is stopped while a decode is timed and run to the end
// between decodes, outside the timing.
// Fair: the same text, state and collector handling, one thread. Goal: our throughput at least 0.9x lua-cjson's.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/lua/RapidJsonModule.h"
#include "support/Ratio.h"

namespace {

constexpr std::size_t kDocumentSize = std::size_t{1} << 20;
// Debian's lua-cjson; `dpkg -L lua-cjson` lists it.
constexpr const char* kCjsonPath = "/usr/lib/x86_64-linux-gnu/lua/5.4/?.so";

// A reproducible top-level array: for every four values, two objects, one integer, one float.
std::string MakeDocument() {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  static const char* const kKeys[] = {"id", "name", "kind", "tag", "zone", "owner"};
  static const char* const kWords[] = {"orc", "elf", "sword", "npc", "shop", "quest", "gold", "map"};
  std::string text = "[";
  char number[32];
  for (std::size_t i = 0; text.size() < kDocumentSize; ++i) {
    if (i > 0) text += ',';
    switch (i % 4) {
      case 0:
      case 1:
        text += '{';
        for (int k = 0; k < 4; ++k) {
          if (k > 0) text += ',';
          text += '"';
          text += kKeys[(i + k) % 6];
          text += "\":\"";
          text += kWords[next() % 8];
          text += std::to_string(next() % 100);
          text += '"';
        }
        text += '}';
        break;
      case 2: {
        const auto value = static_cast<std::int64_t>(next() % 2000000001) - 1000000000;
        text.append(number, std::to_chars(number, number + sizeof(number), value).ptr);
        break;
      }
      default: {
        const double value = static_cast<double>(next() % 100000000) / 1000.0 - 5000.0;
        const std::string_view written(number, std::to_chars(number, number + sizeof(number), value).ptr - number);
        text += written;
        // A whole value is printed without a fraction and would read as an integer.
        if (written.find_first_of(".e") == std::string_view::npos) text += ".5";
        break;
      }
    }
  }
  text += ']';
  return text;
}

class Decoders {
 public:
  Decoders() : L(luaL_newstate()), m_text(MakeDocument()) {
    luaL_openlibs(L);
    luaL_requiref(L, "rapidjson", engine::lua::OpenRapidJson, 1);
    lua_pop(L, 1);
    const std::string setup = std::string("package.cpath = '") + kCjsonPath + "'; cjson = require 'cjson'";
    if (luaL_dostring(L, setup.c_str()) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    lua_pushlstring(L, m_text.data(), m_text.size());
    m_textIndex = lua_gettop(L);
    if (Decode("rapidjson") != Decode("cjson")) throw std::runtime_error("the two decoders disagree on the document");
  }
  ~Decoders() { lua_close(L); }

  // Leaves nothing on the stack; the decoded array's length tells that the whole text was read.
  lua_Integer Decode(const char* module) {
    lua_getglobal(L, module);
    lua_getfield(L, -1, "decode");
    lua_pushvalue(L, m_textIndex);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    const auto length = static_cast<lua_Integer>(lua_rawlen(L, -1));
    lua_pop(L, 2);
    return length;
  }

  void Run(benchmark::State& state, const char* module) {
    const lua_Integer expected = Decode(module);
    lua_gc(L, LUA_GCCOLLECT);
    lua_gc(L, LUA_GCSTOP);
    for (auto _ : state) {
      if (Decode(module) != expected) state.SkipWithError("the decoded array changed");
      state.PauseTiming();
      lua_gc(L, LUA_GCRESTART);
      lua_gc(L, LUA_GCCOLLECT);
      lua_gc(L, LUA_GCSTOP);
      state.ResumeTiming();
    }
    lua_gc(L, LUA_GCRESTART);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m_text.size()));
  }

 private:
  lua_State* L;
  std::string m_text;
  int m_textIndex = 0;
};

Decoders& TheDecoders() {
  static Decoders decoders;
  return decoders;
}

void BM_RapidJsonDecode(benchmark::State& state) { TheDecoders().Run(state, "rapidjson"); }
BENCHMARK(BM_RapidJsonDecode)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_CjsonDecode(benchmark::State& state) { TheDecoders().Run(state, "cjson"); }
BENCHMARK(BM_CjsonDecode)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatio(argc, argv, "rapidjson_vs_cjson", "BM_RapidJsonDecode/repeats:5",
                             "BM_CjsonDecode/repeats:5", bench::RatioOf::Throughput);
}
