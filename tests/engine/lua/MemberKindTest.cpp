// Reading back what a binding exports: each member kind as the builders registered it, inherited
// members, dotted and second names, enums, and the contract check's report of what does not match.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LuaTestSupport.h"
#include "engine/lua/Lua.h"
#include "support/ScriptContract.h"

namespace engine::lua {
namespace {

// Legs and name are exported through different forms on purpose: a getter alone gives a read-only
// property, while a pointer to the member gives a writable one.
struct Animal {
  int legs = 4;
  std::string name;
  void Speak() {}
  static inline int limit = 10;
  // Raised by the Total getter and by the singleton accessor. It is static and no fixture resets
  // it, so a test that read either one would leave it above 0 for the tests after it in the same
  // process.
  static inline int reads = 0;
};
struct Dog : Animal {
  void Fetch() {}
};
struct Tag {
  std::string text;
};
enum class Mood { Happy, Sad };

class MemberKindTest : public test::LuaTest {
 protected:
  MemberKindTest() {
    // Grow is registered twice, taking an Animal and taking nothing, so that one name carries two
    // kinds, which Describe joins as "method and static method".
    env()
        .Class<Animal>("Zoo.Animal")
        .Constructor<>()
        .Method("Speak", &Animal::Speak)
        .Method("Grow", [](Animal& self) { ++self.legs; })
        .Static("Grow", [] {})
        .Static("Count", [] { return 1; })
        .Property("legs", [](const Animal& self) { return self.legs; })
        .Property("name", &Animal::name)
        // Counts its calls: reading the kinds must not run an accessor.
        .StaticProperty("Total", [] { return ++Animal::reads; })
        .StaticProperty("Limit", &Animal::limit)
        .Singleton([]() -> Animal& {
          static Animal one;
          // Counted on each access, not just when the object is first built, so that a lookup of
          // Instance which called the accessor would show in the final check.
          ++Animal::reads;
          return one;
        })
        .Constant("KINGDOM", std::string("animalia"));
    env().Class<Dog, Animal>("Zoo.Dog").Method("Fetch", &Dog::Fetch);
    // A second name for Dog that registers nothing itself; the Pet row in the table expects Fetch
    // to be found through it all the same.
    env().Class<Dog, Animal>("Pet");
    env().Class<Tag>("Zoo.Dog.Tag").Property("text", &Tag::text);
    env().Enum<Mood>("Zoo.Mood").Value("Happy", Mood::Happy).Value("Sad", Mood::Sad);
  }

  // The kinds as text, or "no owner".
  std::string KindsOf(const char* owner, const char* member) {
    return Balanced([&] {
      // An empty optional means the owner is not an exported class or enum. A known owner without
      // the member still yields kinds, described as "absent".
      const std::optional<MemberKinds> kinds = FindExportedMember(env(), owner, member);
      return kinds ? kinds->Describe() : std::string("no owner");
    });
  }
};

struct KindCase {
  const char* owner;
  const char* member;
  const char* kinds;
};

TEST_F(MemberKindTest, EachMemberAnswersTheKindItsBuilderRegistered) {
  const KindCase cases[] = {
      {"Zoo.Animal", "Speak", "method"},
      {"Zoo.Animal", "Count", "static method"},
      {"Zoo.Animal", "Grow", "method and static method"},
      {"Zoo.Animal", "legs", "read-only property"},
      {"Zoo.Animal", "name", "writable property"},
      {"Zoo.Animal", "Total", "read-only static property"},
      {"Zoo.Animal", "Limit", "writable static property"},
      {"Zoo.Animal", "Instance", "read-only static property"},
      {"Zoo.Animal", "KINGDOM", "constant"},
      {"Zoo.Animal", "New", "constructor"},
      {"Zoo.Animal", "Fetch", "absent"},
      // What a derived class inherits, as a script finds it; constructors are not inherited.
      {"Zoo.Dog", "Fetch", "method"},
      {"Zoo.Dog", "Speak", "method"},
      {"Zoo.Dog", "name", "writable property"},
      {"Zoo.Dog", "Count", "static method"},
      {"Zoo.Dog", "Limit", "writable static property"},
      {"Zoo.Dog", "New", "absent"},
      // A class published inside another is no member of it.
      {"Zoo.Dog", "Tag", "absent"},
      {"Zoo.Dog.Tag", "text", "writable property"},
      {"Pet", "Fetch", "method"},
      {"Zoo.Mood", "Happy", "enum value"},
      {"Zoo.Mood", "Angry", "absent"},
      {"engine.Object", "IsNull", "method"},
      {"engine.Object", "name", "writable property"},
      {"Zoo", "Animal", "no owner"},
      {"Zoo.Cat", "Speak", "no owner"},
      {"Zoo.Animal.Count", "x", "no owner"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(KindsOf(c.owner, c.member), c.kinds) << c.owner << "." << c.member;
  // Checked after the whole table, so the Total and Instance rows have both been looked up by
  // then.
  EXPECT_EQ(Animal::reads, 0) << "an accessor ran";
}

TEST_F(MemberKindTest, TheContractCheckNamesEachRowThatDoesNotMatch) {
  // Count is listed with its right kind and a wrong one, and just the wrong row is reported. Grow
  // is asked for as a method while it is also static: a row matches when its kind is among those
  // exported.
  const test::ScriptMember rows[] = {
      {"Zoo.Animal", "Count", MemberKind::StaticMethod}, {"Zoo.Animal", "Count", MemberKind::ReadOnlyStaticProperty},
      {"Zoo.Dog", "Bark", MemberKind::Method},           {"Zoo.Cat", "Speak", MemberKind::Method},
      {"Zoo.Animal", "Grow", MemberKind::Method},
  };
  // Five rows give three messages, in the order of the rows.
  const std::vector<std::string> expected = {
      "Zoo.Animal.Count: expected read-only static property, exported as static method",
      "Zoo.Dog.Bark: expected method, absent",
      "Zoo.Cat.Speak: expected method, but no class or enum Zoo.Cat is exported",
  };
  EXPECT_EQ(Balanced([&] { return test::ScriptContractMismatches(env(), rows); }), expected);
}

}  // namespace
}  // namespace engine::lua
