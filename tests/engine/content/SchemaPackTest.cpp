// The packer's schema step: protoc compiles the source's .proto files into the descriptor set that
// the scripts' pb module loads, and a schema protoc refuses stops the pack before anything is written.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/lua/Lua.h"
#include "engine/lua/PbModule.h"
#include "support/PackedContent.h"
#include "tools/bundle-pack/PackFiles.h"

namespace {

using nlohmann::json;

// Packs a small source folder and inspects the descriptor set file it produces. The good path goes
// on into a Lua state, where the pb module loads those bytes and sends a message through encode
// and decode. The bad path packs broken sources and checks the error and that the output folder
// stays empty.
class SchemaPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_source.Write("proto/common/item.proto", "syntax = \"proto3\"; package game; message Item { int32 id = 1; }");
    // The import is written relative to the proto folder, not to this file. The notes file beside
    // the schemas must not disturb the pack.
    m_source.Write("proto/hero.proto",
                   "syntax = \"proto3\"; package game; import \"common/item.proto\"; "
                   "message Hero { string name = 1; int64 gold = 2; repeated Item bag = 3; }");
    m_source.Write("proto/notes.md", "not a schema");
  }

  json Description(const char* proto = "proto") const {
    // The bundle list is empty, so the tests need no assets. The argument names the source's
    // schema folder.
    return {{"appVer", "1.0.0"}, {"version", 1}, {"bundles", json::object()}, {"proto", proto}};
  }

  std::filesystem::path DescriptorSet() const {
    return bundlepack::DataLayout::PlatformFolder(m_output.path()) / bundlepack::DataLayout::kProtoDescriptorSet;
  }

  test::ContentSource m_source;
  test::TempFolder m_output{"pack-output"};
};

TEST_F(SchemaPackTest, TheDescriptorSetHoldsEverySchemaWithItsImportsForTheScripts) {
  m_source.Describe(Description());
  m_source.PackInto(m_output.path());
  const std::vector<std::uint8_t> first = bundlepack::ReadFileBytes(DescriptorSet());
  m_source.PackInto(m_output.path());
  // The second pack goes into the same folder, and equal bytes mean the output depends on the
  // source alone.
  EXPECT_EQ(bundlepack::ReadFileBytes(DescriptorSet()), first) << "two packs of one source differ";

  engine::lua::LuaEnv env;
  env.RegisterNativeModule("pb", &engine::lua::OpenPb);
  // The descriptor set is binary and may hold zero bytes, so the string is built from a range,
  // with its length.
  env.Set("schemas", std::string(first.begin(), first.end()));
  lua_State* L = env.State();
  const int top = lua_gettop(L);
  // The gold is 2^53 + 1, the first whole number a double cannot hold: passing through one would
  // give 9007199254740992. The bag entry needs the Item type, so decoding it shows that the
  // imported file is in the set.
  const auto results = env.DoString(R"(
    local pb = require 'pb'
    assert(pb.load(schemas))
    local hero = pb.decode('game.Hero', pb.encode('game.Hero', { name = 'Aria', gold = 9007199254740993,
                                                                 bag = { { id = 4 } } }))
    return string.format('%s %d %d', hero.name, hero.gold, hero.bag[1].id))");
  // The stack must be as high as before the script, or repeated calls would slowly fill it.
  EXPECT_EQ(lua_gettop(L), top);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].As<std::string>(), "Aria 9007199254740993 4");
}

TEST_F(SchemaPackTest, ASchemaProtocRefusesIsAnErrorAndNothingIsWritten) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* proto;
    const char* expected;
  };
  const Case cases[] = {
      {"a syntax error", "proto/broken.proto", "syntax = \"proto3\"; message {", "proto", "broken.proto"},
      {"an import that is not there", "proto/lost.proto", "syntax = \"proto3\"; import \"gone.proto\";", "proto",
       "gone.proto"},
      {"a folder without schemas", "empty/readme.md", "nothing", "empty", "holds no .proto file"},
      {"a file name protoc would take for an option", "dash/-x.proto", "syntax = \"proto3\";", "dash",
       "cannot start with '-'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh source for each case, so that one broken schema cannot cause the next case's error.
    // The output folder is shared, so files left by one case would also show up in the next.
    test::ContentSource source;
    source.Write(c.file, c.text);
    source.Describe(Description(c.proto));
    std::string error;
    try {
      bundlepack::Pack(bundlepack::PackOptions{source.path(), {}, m_output.path()});
    } catch (const bundlepack::PackError& e) {
      error = e.what();
    }
    // If the pack does not throw, the error stays empty and this search fails, so no separate
    // failure call is needed.
    EXPECT_NE(error.find("proto"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_TRUE(bundlepack::ListFiles(m_output.path()).empty());
  }
}

}  // namespace
