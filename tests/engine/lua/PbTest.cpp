/*
 * Checks a Lua module that encodes and decodes protobuf messages by descriptors loaded at run
 * time. The schemas are embedded as text, compiled by running protoc once per process, and kept as
 * serialized descriptor sets that the tests share. Each test gets a new Lua state in which the
 * module is open, the sets are globals and the full set is already loaded; tests about loading
 * itself open a second, empty module. Expectations are compared as text, with raised errors turned
 * into strings that start with "error: ". Without a working protoc on the path, each test stops in
 * its setup.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/lua/PbModule.h"
#include "tests/engine/lua/LuaModuleTest.h"

namespace engine::lua {
namespace {

namespace fs = std::filesystem;

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// Kept in a file of its own so that game.proto has a real import: a set that lacks this file must
// be refused.
constexpr const char* kCommonProto = R"(
syntax = "proto3";
package common;
message Vec3 { float x = 1; float y = 2; float z = 3; }
enum Color { COLOR_NONE = 0; RED = 1; GREEN = 2; }
)";

// Player has a field of each scalar type, then enums, messages, repeated fields, maps and a oneof.
// The optional level tells a set 0 from an absent field, and friend refers to Player itself, which
// allows nesting of any depth.
constexpr const char* kGameProto = R"(
syntax = "proto3";
package game;
import "common.proto";
message Item { int32 id = 1; string name = 2; }
message Player {
  int32 i32 = 1; int64 i64 = 2; uint32 u32 = 3; uint64 u64 = 4; sint32 s32 = 5; sint64 s64 = 6;
  fixed32 f32 = 7; fixed64 f64 = 8; sfixed32 sf32 = 9; sfixed64 sf64 = 10;
  float fl = 11; double db = 12; bool flag = 13; string name = 14; bytes blob = 15;
  common.Color color = 16; common.Vec3 pos = 17;
  repeated int32 scores = 18; repeated string tags = 19; repeated Item items = 20;
  repeated common.Color colors = 21;
  map<string, int32> counts = 22; map<int64, Item> by_id = 23;
  oneof target { int32 npc = 24; string place = 25; }
  optional int32 level = 26;
  Player friend = 27;
}
)";

// The proto2 rules that proto3 lacks: a required field, an explicit default, and a closed enum,
// which refuses numbers it does not name.
constexpr const char* kLegacyProto = R"(
syntax = "proto2";
package legacy;
enum Kind { A = 1; B = 2; }
message Req { required int32 id = 1; optional string note = 2 [default = "none"]; optional Kind kind = 3; }
)";

// Defines game.Item again, differently.
constexpr const char* kClashProto = R"(
syntax = "proto3";
package game;
message Item { int32 other = 1; }
)";

// The descriptor sets, made once by protoc from the .proto files above in a folder of their own.
struct DescriptorSets {
  std::string all;        // game.proto with its import, and legacy.proto
  std::string noImports;  // game.proto alone
  std::string clash;
  // Empty when each step worked; otherwise one line for each failed command, which the fixture
  // prints.
  std::string error;
};

// Reads in binary mode, since descriptor sets are not text. A file that cannot be opened reads as
// an empty string, so a failure of protoc has to be seen from its exit status.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DescriptorSets MakeDescriptorSets() {
  DescriptorSets sets;
  // A mutable string, because mkdtemp writes the name it chose over the XXXXXX in place. The
  // unique name keeps test processes running at the same time apart.
  std::string pattern = (fs::temp_directory_path() / "pb-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    sets.error = "cannot make a folder from " + pattern;
    return sets;
  }
  const fs::path folder = pattern;
  const struct {
    const char* name;
    const char* text;
  } kFiles[] = {{"common.proto", kCommonProto},
                {"game.proto", kGameProto},
                {"legacy.proto", kLegacyProto},
                {"clash.proto", kClashProto}};
  // Each stream is a temporary that closes at the end of its statement, so the files are fully
  // written before protoc reads them.
  for (const auto& file : kFiles) std::ofstream(folder / file.name) << file.text;
  auto protoc = [&](const char* output, const char* arguments) {
    // The -I folder lets protoc find the files by bare name, so the sets record "game.proto" and
    // not a path, and the load errors can be compared with fixed text.
    const std::string command = "protoc -I'" + folder.string() + "' --descriptor_set_out='" +
                                (folder / output).string() + "' " + arguments + " 2>&1";
    // Appends and carries on, so that one run reports each command that failed.
    if (std::system(command.c_str()) != 0) sets.error += "failed: " + command + "\n";
    return ReadFile(folder / output);
  };
  sets.all = protoc("all.pb", "--include_imports game.proto legacy.proto");
  // Without --include_imports the set mentions common.proto but does not contain it.
  sets.noImports = protoc("noimports.pb", "game.proto");
  sets.clash = protoc("clash.pb", "clash.proto");
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the tests.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return sets;
}

// The local static is built at the first call and reused by later tests, so protoc is not run
// again for each of them.
const DescriptorSets& Sets() {
  static const DescriptorSets sets = MakeDescriptorSets();
  return sets;
}

class PbTest : public test::LuaModuleTest {
 protected:
  void SetUp() override {
    LuaModuleTest::SetUp();
    // Comes before the load, so a missing protoc is reported as the failed command and not as a
    // puzzling error about the bytes.
    ASSERT_EQ(Sets().error, "");
    Open("pb", OpenPb);
    SetGlobal("all", Sets().all);
    SetGlobal("noImports", Sets().noImports);
    SetGlobal("clash", Sets().clash);
    ASSERT_EQ(Eval("return pb.load(all)"), "true");
  }

  // A second module, with its own types: none loaded.
  void OpenFresh() {
    // Calls the opener directly: luaL_requiref would find "pb" in package.loaded and hand back the
    // module that already has the types. The result goes to the global "fresh" and leaves the
    // stack empty.
    lua_pushcfunction(L, OpenPb);
    lua_call(L, 0, 1);
    lua_setglobal(L, "fresh");
  }
};

TEST_F(PbTest, EncodesTheStandardWireFormat) {
  // The tag byte is field 1 shifted left by three, plus wire type 0, so 0x08. 150 is 1 * 128 + 22:
  // the low seven bits go first with the continuation bit set, 0x80 + 22 = 0x96, and then 0x01.
  EXPECT_EQ(Eval("return pb.encode('game.Item', {id = 150})"), "\x08\x96\x01");
  EXPECT_EQ(Eval("return pb.decode('game.Item', '\\x08\\x96\\x01').id"), "150");
}

TEST_F(PbTest, EveryFieldKindRoundTrips) {
  // The values sit at the limits of each type. Lua has no unsigned 64-bit integer, so u64 and f64
  // show values above math.maxinteger as negative. The oneof probes put the set member first and
  // the other, nil, last, so "{0}" shows that npc = 0 is present and place is absent.
  const struct {
    const char* fields;  // the table encoded, in Lua
    const char* probe;   // what is shown of the decoded table `v`
    const char* shown;
  } kCases[] = {
      {"i32 = -2147483648", "v.i32", "-2147483648"},
      {"i32 = 2147483647", "v.i32", "2147483647"},
      {"i64 = math.mininteger", "v.i64", "-9223372036854775808"},
      {"i64 = math.maxinteger", "v.i64", "9223372036854775807"},
      {"u32 = 4294967295", "v.u32", "4294967295"},
      {"u64 = -1", "v.u64", "-1"},  // 2^64 - 1, wrapped
      {"u64 = math.maxinteger", "v.u64", "9223372036854775807"},
      {"s32 = -5", "v.s32", "-5"},
      {"s64 = math.mininteger", "v.s64", "-9223372036854775808"},
      {"f32 = 4294967295", "v.f32", "4294967295"},
      {"f64 = -1", "v.f64", "-1"},
      {"sf32 = -2147483648", "v.sf32", "-2147483648"},
      {"sf64 = math.mininteger", "v.sf64", "-9223372036854775808"},
      {"i32 = 3.0", "v.i32", "3"},
      {"fl = 1.5", "v.fl", "1.5"},
      {"fl = 3", "v.fl", "3.0"},
      {"db = 0.1", "v.db", "0.1"},
      {"db = -1e300", "v.db", "-1e+300"},
      {"flag = true", "v.flag", "true"},
      {"name = 'h\\u{E9}llo'", "v.name == 'h\\u{E9}llo'", "true"},
      {"blob = '\\0\\255\\1'", "v.blob == '\\0\\255\\1'", "true"},
      {"color = 'RED'", "v.color", "RED"},
      {"color = 2", "v.color", "GREEN"},
      {"color = 7", "v.color", "7"},  // proto3 enums are open
      {"pos = {x = 1.5, y = -2, z = 0}", "show(v.pos)", "{x=1.5,y=-2.0,z=0.0}"},
      {"friend = {friend = {i64 = 5}}", "v.friend.friend.i64", "5"},
      {"scores = {1, -2, 3}", "show(v.scores)", "{1,-2,3}"},
      {"tags = {'a', '', 'c'}", "show(v.tags)", R"({"a","","c"})"},
      {"items = {{id = 1, name = 'x'}, {id = 2}}", "show(v.items)", R"({{id=1,name="x"},{id=2,name=""}})"},
      {"colors = {'GREEN', 1, 0}", "show(v.colors)", R"({"GREEN","RED","COLOR_NONE"})"},
      {"counts = {a = 1, b = 2}", "show(v.counts)", "{a=1,b=2}"},
      {"by_id = {[7] = {id = 7}, [-1] = {name = 'n'}}", "show(v.by_id)",
       R"({[-1]={id=0,name="n"},[7]={id=7,name=""}})"},
      {"place = 'town'", "show({v.place, v.npc})", R"({"town"})"},
      {"npc = 0", "show({v.npc, v.place})", "{0}"},
      {"level = 0", "v.level", "0"},
  };
  for (const auto& c : kCases) {
    // Encoding and decoding happen in one chunk, so an error from either half shows up as the
    // result and is reported with the fields that caused it.
    EXPECT_EQ(Eval(std::string("local v = pb.decode('game.Player', pb.encode('game.Player', {") + c.fields +
                   "})) return " + c.probe),
              c.shown)
        << c.fields;
  }
}

TEST_F(PbTest, AbsentFieldsReadAsTheirDefaultsOrNotAtAllWhenTheyHavePresence) {
  // Empty bytes are a valid proto3 message. Fields without presence come back as zero values, and
  // repeated fields and maps as empty tables, so a script can index them without a nil check.
  EXPECT_EQ(Eval("local v = pb.decode('game.Player', '') "
                 "return show({v.i32, v.u64, v.fl, v.flag, v.name, v.blob, v.color, v.scores, v.items, v.counts})"),
            R"({0,0,0.0,false,"","","COLOR_NONE",{},{},{}})");
  // Message fields, optional fields and oneof members are left nil, so the table built from these
  // five has no entries at all.
  EXPECT_EQ(Eval("local v = pb.decode('game.Player', '') return show({v.pos, v.friend, v.level, v.npc, v.place})"),
            "{}");
  // The declared default "none" of note is not filled in: a proto2 optional field has presence, so
  // just id appears.
  EXPECT_EQ(Eval("return show(pb.decode('legacy.Req', pb.encode('legacy.Req', {id = 3})))"), "{id=3}");
}

TEST_F(PbTest, EncodeErrorsNameTheTypeAndTheField) {
  // In the integer cases, 2^31 | 0 turns a float into the integer 2147483648, one above the int32
  // maximum. The oneof case accepts the two names in either order, since a Lua table gives its
  // keys in no fixed order.
  const struct {
    const char* type;
    const char* table;
    const char* message;  // a regular expression
  } kCases[] = {
      {"game.Nope", "{}", "unknown message type 'game.Nope'"},
      {"Item", "{}", "unknown message type 'Item'"},
      {"game.Player", "{nope = 1}", "unknown field 'nope' in message 'game.Player'"},
      {"game.Player", "{items = {{id = 1}, {bad = 2}}}", "unknown field 'bad' in message 'game.Item'"},
      {"game.Player", "{[1] = 2}", "message 'game.Player' has a number key, where field names are strings"},
      {"game.Player", "{i32 = 'x'}", "field 'game.Player.i32' expects an integer, got string"},
      {"game.Player", "{i32 = 1.5}", "field 'game.Player.i32' expects an integer, got 1.5"},
      {"game.Player", "{i32 = 2^31 | 0}", "field 'game.Player.i32' holds 2147483648, out of range for int32"},
      {"game.Player", "{u32 = -1}", "field 'game.Player.u32' holds -1, out of range for uint32"},
      {"game.Player", "{flag = 1}", "field 'game.Player.flag' expects a boolean, got 1"},
      {"game.Player", "{fl = '1'}", "field 'game.Player.fl' expects a number, got string"},
      {"game.Player", "{pos = 1}", "field 'game.Player.pos' expects a table, got 1"},
      {"game.Player", "{scores = 5}", "field 'game.Player.scores' expects an array, got 5"},
      {"game.Player", "{tags = {'a', 1}}", "element 2 of field 'game.Player.tags' expects a string, got 1"},
      {"game.Player", "{counts = {a = 'x'}}", "field 'game.Player.CountsEntry.value' expects an integer, got string"},
      {"game.Player", "{color = 'BLUE'}", "field 'game.Player.color' has no value 'BLUE' in enum 'common.Color'"},
      {"legacy.Req", "{id = 1, kind = 5}", "field 'legacy.Req.kind' holds 5, which enum 'legacy.Kind' does not name"},
      {"game.Player", "{npc = 1, place = 'x'}",
       "fields '(npc|place)' and '(npc|place)' of oneof 'game.Player.target' are both set"},
      {"game.Player", "{name = '\\255'}",
       "field 'game.Player.name' holds text that is not UTF-8 \\(a bytes field takes any bytes\\)"},
      {"legacy.Req", "{kind = 'A'}", "'legacy.Req' misses required fields: id"},
  };
  for (const auto& c : kCases) {
    // Anchored at both ends, so that extra text around the message fails too. The dots in the type
    // names match any character, but literal parentheses must be escaped.
    EXPECT_THAT(Eval(std::string("return pb.encode('") + c.type + "', " + c.table + ")"),
                ContainsRegex(std::string("^error: pb.encode: ") + c.message + "$"))
        << c.table;
  }
  // A table that contains itself has no end, so it is the depth limit that stops the encoder and
  // turns the cycle into an error.
  EXPECT_THAT(Eval("local t = {} t.friend = t return pb.encode('game.Player', t)"),
              HasSubstr("'game.Player' nested deeper than 100 messages"));
}

TEST_F(PbTest, DecodeRejectsBytesThatAreNotTheType) {
  // The first case announces 5 bytes and brings 2; its literal is split because the hex escape
  // would otherwise take in "ab". "\x08" is a tag without its value and "\xff" an unfinished
  // varint. 0x72 is field 14 with wire type 2, the string name, here holding a byte that is not
  // UTF-8.
  const struct {
    std::string bytes;
    const char* type;
    const char* message;
  } kCases[] = {
      {"\x0a\x05"
       "ab",
       "game.Player", "the bytes are not a valid 'game.Player' message (length 4)"},
      {"\x08", "game.Player", "the bytes are not a valid 'game.Player' message (length 1)"},
      {"\xff", "game.Player", "the bytes are not a valid 'game.Player' message (length 1)"},
      {"\x72\x01\xff", "game.Player", "the bytes are not a valid 'game.Player' message (length 3)"},  // not UTF-8
      {"", "legacy.Req", "'legacy.Req' misses required fields: id"},
      {"", "game.Nope", "unknown message type 'game.Nope'"},
  };
  for (const auto& c : kCases) {
    // Passed as a global, so the bytes reach the module as they are, without escaping for a Lua
    // literal.
    SetGlobal("bytes", c.bytes);
    EXPECT_EQ(Eval(std::string("return pb.decode('") + c.type + "', bytes)"),
              std::string("error: pb.decode: ") + c.message);
  }
  EXPECT_EQ(Eval("return pb.decode('.game.Item', '\\x08\\x01').id"), "1") << "a leading dot names the same type";
}

TEST_F(PbTest, LoadAnswersNilAndWhyForASetThatDoesNotLoad) {
  // Needs a module without types: in "pb" the import would already be there, and noImports could
  // not show the failure.
  OpenFresh();
  EXPECT_EQ(Eval("local ok, why = fresh.load('garbage\\255') return tostring(ok) .. ' ' .. why"),
            "nil pb.load: the bytes are not a serialized FileDescriptorSet");
  EXPECT_THAT(Eval("local ok, why = fresh.load(noImports) return tostring(ok) .. ' ' .. why"),
              HasSubstr("nil pb.load: cannot load 'game.proto': "
                        "common.proto: Import \"common.proto\" has not been loaded."));
  // The two failed loads left no types behind, not even game.Item, whose own definition is
  // complete without the import.
  EXPECT_EQ(Eval("return fresh.encode('game.Item', {})"), "error: pb.encode: unknown message type 'game.Item'");
}

TEST_F(PbTest, ASetLoadsWholeOrNotAtAll) {
  EXPECT_EQ(Eval("return pb.load(all)"), "true") << "the same files again";
  EXPECT_THAT(Eval("local ok, why = pb.load(clash) return tostring(ok) .. ' ' .. why"),
              HasSubstr("nil pb.load: cannot load 'clash.proto': game.Item: \"game.Item\" is already defined"));
  // The refused set did not replace the definition in use: id is still a field of game.Item.
  EXPECT_EQ(Eval("return pb.decode('game.Item', pb.encode('game.Item', {id = 4})).id"), "4");

  // common.proto would load, but game.proto clashes with what is loaded: neither is.
  OpenFresh();
  // Accepted here, because this module has no game.Item yet; it is a clash just when both
  // definitions meet in one module.
  EXPECT_EQ(Eval("return fresh.load(clash)"), "true");
  EXPECT_THAT(Eval("local ok, why = fresh.load(all) return tostring(ok) .. ' ' .. why"),
              HasSubstr("nil pb.load: cannot load 'game.proto'"));
  EXPECT_EQ(Eval("return fresh.encode('common.Vec3', {})"), "error: pb.encode: unknown message type 'common.Vec3'");
  // The first definition still works after the failed load, with its own field "other".
  EXPECT_EQ(Eval("return fresh.decode('game.Item', fresh.encode('game.Item', {other = 2})).other"), "2");
}

TEST_F(PbTest, CallsLeaveOnlyTheirResultsOnTheStack) {
  // A load that works leaves one value, and one that is refused leaves nil and the reason. The -1
  // in the decode calls stands for a raised error, which is how decode reports bad bytes and
  // unknown types.
  EXPECT_EQ(CallWithStrings("pb", "load", {Sets().all}), 1);
  EXPECT_EQ(CallWithStrings("pb", "load", {"garbage\xff"}), 2);
  EXPECT_EQ(CallWithStrings("pb", "decode", {"game.Item", "\x08\x01"}), 1);
  EXPECT_EQ(CallWithStrings("pb", "decode", {"game.Item", "\xff"}), -1);
  EXPECT_EQ(CallWithStrings("pb", "decode", {"game.Nope", ""}), -1);
  EXPECT_EQ(Eval("return select('#', pb.encode('game.Player', {items = {{id = 1}}, counts = {a = 1}}))"), "1");
}

}  // namespace
}  // namespace engine::lua
