// JSON values handed to scripts: every JSON type as the Lua value a script expects, and nesting too deep
// to push as a Lua error rather than a stack that grows with the input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "LuaTestSupport.h"
#include "engine/lua/Json.h"
#include "engine/lua/Lua.h"

namespace engine::lua {
namespace {

using nlohmann::json;

class JsonTest : public test::LuaTest {
 protected:
  void SetUp() override {
    env().ExportFunction("Json.Get", [](const std::string& text) { return json::parse(text); });
  }
};

TEST_F(JsonTest, EachTypeArrivesAsTheLuaValueAScriptExpects) {
  struct Case {
    const char* json;
    const char* check;  // true when the pushed value `r` is right
  };
  const Case cases[] = {
      {"null", "r == nil"},
      {"true", "r == true"},
      {"\"a\\u0000b\"", "r == 'a\\0b' and #r == 3"},
      {"40001", "r == 40001 and math.type(r) == 'integer'"},
      {"-9007199254740993", "r == -9007199254740993 and math.type(r) == 'integer'"},
      {"18446744073709551615", "math.type(r) == 'float' and r > 1.8e19"},
      {"0.5", "r == 0.5 and math.type(r) == 'float'"},
      {"[]", "type(r) == 'table' and next(r) == nil"},
      {"[3, \"x\", [true]]", "#r == 3 and r[1] == 3 and r[2] == 'x' and r[3][1] == true"},
      {"[1, null, 3]", "r[1] == 1 and r[2] == nil and r[3] == 3"},
      {"{\"demo\": {\"gamePort\": 5, \"off\": null}, \"1\": 2}",
       "r.demo.gamePort == 5 and r.demo.off == nil and r['1'] == 2 and r[1] == nil"},
  };
  for (const Case& c : cases) {
    const std::string code = std::string("local r = Json.Get([=[") + c.json + "]=]) return " + c.check;
    EXPECT_TRUE(Eval<bool>(code)) << code;
  }
}

TEST_F(JsonTest, NestingPastTheLimitIsALuaError) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const int limit = Stack<json>::kMaxDepth;
  EXPECT_EQ(limit, engine::kMaxJsonDepth) << "whatever a reader accepts can be handed to the scripts";
  EXPECT_TRUE(Eval<bool>("return type(Json.Get('" + nested(limit) + "')) == 'table'")) << "at the limit";
  EXPECT_NE(ErrorOf("Json.Get('" + nested(limit + 1) + "')").find("nested deeper than"), std::string::npos);
}

}  // namespace
}  // namespace engine::lua
