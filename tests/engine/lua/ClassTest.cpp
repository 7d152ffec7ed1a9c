// Class export of plain C++ classes: values, shared and borrowed objects, inheritance, statics,
// properties, operators, enums and class tables as type arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "LuaTestSupport.h"
#include "engine/lua/Lua.h"

namespace engine::lua {
namespace {

// A plain value type: scripts hold copies of it, so changes on one side never reach the other.
struct Vec {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Has to be asked for, because the three-argument constructor suppresses the implicit one;
  // Math.Vec.New() without arguments depends on it.
  Vec() = default;
  Vec(float x, float y, float z) : x(x), y(y), z(z) {}
  float Sum() const { return x + y + z; }
  void Scale(float s) {
    x *= s;
    y *= s;
    z *= s;
  }
  // Exact float comparison works here because the tests use small whole numbers, which floats
  // represent exactly.
  bool operator==(const Vec& other) const { return x == other.x && y == other.y && z == other.z; }
};

// The base for the shared-object tests. Its virtual functions let a Dog or Cat behave as itself
// when handled as an Animal.
class Animal {
 public:
  // Counts constructions through this constructor and never counts down, so the total does not
  // depend on when the collector runs.
  explicit Animal(std::string name) : m_name(std::move(name)) { ++created; }
  virtual ~Animal() = default;
  const std::string& Name() const { return m_name; }
  void Rename(std::string name) { m_name = std::move(name); }
  virtual std::string Speak() const { return "..."; }
  int legs = 4;
  static inline int created = 0;

 private:
  std::string m_name;
};

class Dog : public Animal {
 public:
  using Animal::Animal;
  std::string Speak() const override { return "woof"; }
  // Returns the count after raising it, so successive calls give 1, 2 and so on, and a test can
  // tell whether it still has the same object.
  int Fetch() { return ++fetched; }
  int fetched = 0;
};

// Animal is its second base, so that a Cat* and its Animal* differ.
struct Tagged {
  // Data in the first base pushes the Animal part away from the start of a Cat.
  std::string tag = "tagged";
  virtual ~Tagged() = default;
};
class Cat : public Tagged, public Animal {
 public:
  Cat() : Animal("cat") {}
  std::string Speak() const override { return "meow"; }
};

// Lives as long as the process and is handed out by reference, so scripts may use it but never own
// it.
class Registry {
 public:
  static Registry& Instance() {
    static Registry registry;
    return registry;
  }
  int count = 0;
};

// Singletons as the host keeps them: one made on first use, one that may be missing.
class Clock {
 public:
  static Clock& Instance() {
    static Clock clock;
    return clock;
  }
  int ticks = 0;
};
// Instance returns a pointer that can be null, unlike Clock, whose reference always has an object
// behind it.
struct Beacon {
  static inline Beacon* current = nullptr;
  static Beacon* Instance() { return current; }
  int signal = 3;
};

// The gap between 0 and 5 shows that scripts get the enumerator's value and not its position.
enum class Mood { Calm = 0, Angry = 5 };

class ClassTest : public test::LuaTest {
 protected:
  // The statics outlive each test's environment, so they are zeroed first. Animal is exported
  // before Dog and Cat, which name it as their base.
  void SetUp() override {
    Animal::created = 0;
    Registry::Instance().count = 0;
    // Constructor stores the value in the userdata itself, while SharedConstructor, used for the
    // animals, stores an object with shared ownership. The two Vec constructors form one
    // overloaded "New", which calling the class table also reaches.
    env()
        .Class<Vec>("Math.Vec")
        .Constructor<>()
        .Constructor<float, float, float>()
        .Property("x", &Vec::x)
        .Property("y", &Vec::y)
        .Property("z", &Vec::z)
        .Method("Sum", &Vec::Sum)
        .Method("Scale", &Vec::Scale)
        .Meta("__add", [](const Vec& a, const Vec& b) { return Vec(a.x + b.x, a.y + b.y, a.z + b.z); })
        .Meta("__eq", [](const Vec& a, const Vec& b) { return a == b; })
        .Meta("__tostring", [](const Vec& v) { return "(" + std::to_string(static_cast<int>(v.x)) + ")"; })
        .Static("Zero", [] { return Vec(); });
    // Shows the ways to export data: a getter with a setter, a member pointer, a pointer to a
    // static that scripts can write, and a function alone, which makes a read-only property.
    env()
        .Class<Animal>("Animal")
        .SharedConstructor<std::string>()
        .Property("name", &Animal::Name, &Animal::Rename)
        .Property("legs", &Animal::legs)
        .Method("Speak", &Animal::Speak)
        .StaticProperty("created", &Animal::created)
        .StaticProperty("kind", [] { return std::string("animal"); })
        .Constant("kLegs", 4);
    // The second template argument names the exported base, through which name, legs and Speak are
    // inherited.
    env().Class<Dog, Animal>("Dog").SharedConstructor<std::string>().Method("Fetch", &Dog::Fetch);
    env().Class<Cat, Animal>("Cat").SharedConstructor<>();
    env().Class<Registry>("Registry").Static("Instance", &Registry::Instance).Property("count", &Registry::count);
    env().Enum<Mood>("Pets.Mood").Value("Calm", Mood::Calm).Value("Angry", Mood::Angry);
  }
};

TEST_F(ClassTest, ValueClassesAreConstructedCopiedAndCarryTheirOperators) {
  EXPECT_TRUE(Eval<bool>("local v = Math.Vec(1, 2, 3) return v.x == 1 and v.y == 2 and v.z == 3 and v:Sum() == 6"));
  EXPECT_TRUE(Eval<bool>("local v = Math.Vec.New() return v.x == 0 and v == Math.Vec.Zero()"));
  // From (1, 2, 3), setting y gives (1, 5, 3), and scaling by 2 gives (2, 10, 6).
  EXPECT_TRUE(Eval<bool>("local v = Math.Vec(1, 2, 3) v.y = 5 v:Scale(2) return v == Math.Vec(2, 10, 6)"))
      << "fields and methods change the value in the userdata";
  EXPECT_TRUE(Eval<bool>("return Math.Vec(1, 1, 1) + Math.Vec(1, 2, 3) == Math.Vec(2, 3, 4)"));
  EXPECT_EQ(Eval<std::string>("return tostring(Math.Vec(7, 0, 0))"), "(7)");
  // Lua calls __eq for any two userdata, so the exported operator can meet an operand that is no
  // Vec; it must answer false instead of raising an argument error.
  EXPECT_FALSE(Eval<bool>("return Math.Vec() == Registry.Instance()")) << "__eq of unrelated operands is false";

  Vec host(1, 2, 3);
  env().Set("hostVec", host);
  Run("hostVec:Scale(10)");
  EXPECT_EQ(host.x, 1) << "the script has its own copy";
  EXPECT_EQ(env().Get<Vec>("hostVec"), Vec(10, 20, 30));
  // Two numbers fit neither the empty nor the three-number constructor. The error names "New"
  // although the class table was called.
  const std::string error = ErrorOf("Math.Vec(1, 2)");
  EXPECT_NE(error.find("no overload of 'Math.Vec.New' takes (number, number)"), std::string::npos) << error;
}

TEST_F(ClassTest, PropertiesRefuseWritesTheyDoNotHave) {
  // A global, so the same dog is used by the checks and error cases that follow.
  Run("pet = Dog('rex')");
  EXPECT_EQ(Eval<std::string>("pet.name = 'max' return pet.name"), "max");
  EXPECT_EQ(Eval<int>("pet.legs = 3 return pet.legs"), 3);
  EXPECT_TRUE(Eval<bool>("return pet.nmae == nil")) << "an unknown member reads as nil";
  // Reading an unknown member gives nil, but writing one is an error, which catches misspellings.
  // The assigned value is argument 2 because the object itself is argument 1, and the message
  // names Animal.legs since the property is declared there.
  const test::ErrorCase cases[] = {
      {"pet.nmae = 'x'", "Dog has no property 'nmae' to set"},
      {"pet.Speak = 1", "Dog has no property 'Speak' to set"},
      {"pet.legs = 'many'", "bad argument #2 to 'Animal.legs' (integer expected, got string)"},
      {"Animal.kind = 'x'", "static property 'kind' of Animal is read-only"},
      {"Animal.kinds = 'x'", "Animal has no static property 'kinds' to set"},
  };
  test::ExpectErrors(env(), cases);
}

TEST_F(ClassTest, DerivedClassesReachTheirBasesMembersAndPassAsTheirBase) {
  env().ExportFunction("Describe", [](const Animal& animal) { return animal.Name() + ":" + animal.Speak(); });
  env().ExportFunction("Walk", [](Dog& dog) { return dog.Fetch(); });
  // Pieces in order: "rex", "woof", 1 from the first Fetch and 4 legs.
  EXPECT_EQ(Eval<std::string>("local d = Dog('rex') return d.name .. d:Speak() .. d:Fetch() .. d.legs"), "rexwoof14");
  EXPECT_EQ(Eval<std::string>("return Describe(Dog('rex'))"), "rex:woof");
  // Passing a Cat as an Animal has to adjust the pointer; using the Cat's own address would read
  // the Tagged part as an Animal.
  EXPECT_EQ(Eval<std::string>("return Describe(Cat())"), "cat:meow") << "a second base is reached at its own address";
  EXPECT_EQ(Eval<int>("return Dog.kLegs"), 4) << "constants are inherited";
  EXPECT_EQ(Eval<std::string>("return Dog.kind"), "animal") << "static properties are inherited";
  // The conversion goes only from derived to base: an Animal that is not a Dog is refused and
  // reported under its real class.
  const std::string error = ErrorOf("Walk(Animal('generic'))");
  EXPECT_NE(error.find("bad argument #1 to 'Walk' (Dog expected, got Animal)"), std::string::npos) << error;
  // The call through Animal is still virtual, so the Dog's version runs.
  EXPECT_TRUE(Eval<bool>("return Animal.Speak(Dog('x')) == 'woof'")) << "methods are reachable through the class";
}

TEST_F(ClassTest, SharedObjectsHaveOneUserdataAndLiveWhileTheScriptsHoldThem) {
  auto dog = std::make_shared<Dog>("rex");
  std::weak_ptr<Dog> watch = dog;
  // Captures dog by reference and returns it as its base type, so the binding has to find the real
  // class on its own.
  env().ExportFunction("Pets.Get", [&dog]() -> std::shared_ptr<Animal> { return dog; });
  env().ExportFunction("Pets.Keep", [](std::shared_ptr<Dog> kept) { return kept.use_count(); });
  // rawequal bypasses __eq, so this proves that pushing the same object twice gives one userdata.
  EXPECT_TRUE(Eval<bool>("first = Pets.Get() return rawequal(first, Pets.Get())"));
  EXPECT_EQ(Eval<std::string>("return first:Speak() .. first:Fetch()"), "woof1")
      << "pushed as an Animal, seen as the Dog it is";
  // The host's pointer and the parameter make at least 2. A separate owner created for the
  // argument would report 1.
  EXPECT_GE(Eval<long>("return Pets.Keep(first)"), 2);

  dog.reset();
  EXPECT_FALSE(watch.expired()) << "the script still holds it";
  // The earlier Fetch returned 1, so 2 shows that the state went on in the same object.
  EXPECT_EQ(Eval<int>("return first:Fetch()"), 2);
  // Lua frees an object with a finalizer only in a cycle after the one that ran it, hence two
  // collections.
  Run("first = nil collectgarbage() collectgarbage()");
  EXPECT_FALSE(watch.expired()) << "released at the maintenance tick, not inside the collector";
  // Destructors run here, at a point the host chooses, and not in the middle of a collection.
  env().ReleaseUnreferenced();
  EXPECT_TRUE(watch.expired());
}

TEST_F(ClassTest, BorrowedObjectsAreTheHostsOwn) {
  // The class has no constructor, so Instance is the only way to get one. Its reference is lent,
  // and the write goes straight to the host's object.
  EXPECT_TRUE(Eval<bool>("local r = Registry.Instance() r.count = 7 return rawequal(r, Registry.Instance())"));
  EXPECT_EQ(Registry::Instance().count, 7);
  // A shared_ptr parameter needs shared ownership. Taking a borrowed object would create an owner
  // that later deletes a static.
  env().ExportFunction("Share", [](std::shared_ptr<Registry>) {});
  EXPECT_NE(ErrorOf("Share(Registry.Instance())").find("Registry shared with the host expected"), std::string::npos);
}

TEST_F(ClassTest, StaticPropertiesReadAndWriteTheHostVariable) {
  // SetUp zeroed the counter, and Dog and Cat each run the Animal constructor once.
  EXPECT_EQ(Eval<int>("Dog('a') Cat() return Animal.created"), 2);
  Run("Animal.created = 40");
  EXPECT_EQ(Animal::created, 40);
  // Dog reaches the same variable as Animal, not a copy made at export.
  EXPECT_EQ(Eval<int>("return Dog.created"), 40);
}

TEST_F(ClassTest, EnumsAreTablesOfIntegers) {
  Mood seen = Mood::Calm;
  env().ExportFunction("Pets.Feel", [&seen](Mood mood) { seen = mood; });
  EXPECT_EQ(Eval<int>("Pets.Feel(Pets.Mood.Angry) return Pets.Mood.Angry"), 5);
  EXPECT_EQ(seen, Mood::Angry);
  // math.type tells the integer 5 from the float 5.0, which Lua would print differently.
  EXPECT_TRUE(Eval<bool>("return math.type(Pets.Mood.Calm) == 'integer'"));
}

TEST_F(ClassTest, EnumsAlsoTakeANameTable) {
  // The cast is defined although no enumerator is -2, because a scoped enum has int as its fixed
  // underlying type. The negative number must reach the script unchanged.
  static constexpr std::pair<std::string_view, Mood> kMoods[] = {{"Sleepy", static_cast<Mood>(-2)},
                                                                 {"Angry", Mood::Angry}};
  // Opens the enum from SetUp again: Sleepy is added, Angry is given the same value once more, and
  // Calm stays.
  env().Enum<Mood>("Pets.Mood").Values(kMoods);
  EXPECT_EQ(Eval<std::string>("return Pets.Mood.Sleepy .. ' ' .. Pets.Mood.Angry .. ' ' .. Pets.Mood.Calm"), "-2 5 0")
      << "a table adds to the names given one by one";
}

TEST_F(ClassTest, ASingletonIsAReadOnlyStaticPropertyLendingTheHostsObject) {
  env().Class<Clock>("Clock").Singleton(&Clock::Instance).Property("ticks", &Clock::ticks);
  env().Class<Beacon>("Beacon").Singleton(&Beacon::Instance).Property("signal", &Beacon::signal);
  // The clock is a static that other tests may have changed.
  Clock::Instance().ticks = 0;
  // Instance is read without parentheses: the property calls the host's function itself.
  EXPECT_TRUE(Eval<bool>("Clock.Instance.ticks = 7 return rawequal(Clock.Instance, Clock.Instance)"));
  EXPECT_EQ(Clock::Instance().ticks, 7) << "the host's object, not a copy";

  // A null pointer from the host reads as nil and does not raise an error.
  EXPECT_TRUE(Eval<bool>("return Beacon.Instance == nil"));
  Beacon beacon;
  // Set after the export, and scripts still see it, because each read asks the host again.
  Beacon::current = &beacon;
  EXPECT_EQ(Eval<int>("Beacon.Instance.signal = 9 return Beacon.Instance.signal"), 9);
  EXPECT_EQ(beacon.signal, 9);
  // beacon is a local, so the static pointer must not keep its address after the test.
  Beacon::current = nullptr;
  EXPECT_NE(ErrorOf("Clock.Instance = nil").find("static property 'Instance' of Clock is read-only"),
            std::string::npos);
}

TEST_F(ClassTest, NamesExportedInsideAClassBeforeTheClassStayReachable) {
  env().Class<Clock>("Zoo.Clock").Singleton(&Clock::Instance);
  env().Enum<Mood>("Zoo.Mood").Value("Calm", Mood::Calm);
  env().ExportFunction("Zoo.Open", [] { return 1; });
  // Until here "Zoo" is just a namespace holding a class, an enum and a function. Turning it into
  // a class must keep all three, and the enum can still be extended afterwards.
  env().Class<Beacon>("Zoo").Static("Count", [] { return 2; });
  env().Enum<Mood>("Zoo.Mood").Value("Angry", Mood::Angry);
  // Joined pieces: "true", 1 from Open, 2 from Count, then 0 and 5 from the two enumerators.
  EXPECT_EQ(Eval<std::string>("return tostring(Zoo.Clock.Instance ~= nil) .. Zoo.Open() .. Zoo.Count() .. "
                              "Zoo.Mood.Calm .. Zoo.Mood.Angry"),
            "true1205");
}

TEST_F(ClassTest, AVariantIsWhicheverAlternativeTheValueIs) {
  using VecOrNumber = std::variant<Vec, float>;
  // A vector times a vector is their dot product, times a number a vector.
  env().ExportFunction("Math.Mul", [](const Vec& a, const VecOrNumber& b) -> VecOrNumber {
    // get_if gives null when the variant holds a Vec, in which case the code below takes the dot
    // product.
    if (const float* s = std::get_if<float>(&b)) return Vec(a.x * *s, a.y * *s, a.z * *s);
    const Vec& v = std::get<Vec>(b);
    return a.x * v.x + a.y * v.y + a.z * v.z;
  });
  // A second overload under the same name. The string fits neither alternative of the variant, so
  // the call moves on to this one.
  env().ExportFunction("Math.Mul", [](const Vec&, std::string_view unit) { return std::string(unit); });
  EXPECT_TRUE(Eval<bool>("return Math.Mul(Math.Vec(1, 2, 3), 2) == Math.Vec(2, 4, 6)"));
  // 1*1 + 2*1 + 3*1 = 6, returned as a plain number because the result variant holds the float.
  EXPECT_EQ(Eval<float>("return Math.Mul(Math.Vec(1, 2, 3), Math.Vec(1, 1, 1))"), 6.0f);
  EXPECT_EQ(Eval<std::string>("return Math.Mul(Math.Vec(), 'cm')"), "cm") << "the overload is chosen by the variant";

  // Has a single overload, so the error can point at the argument and list both accepted types.
  env().ExportFunction("Math.Scale", [](const Vec& a, const VecOrNumber&) { return a; });
  const std::string error = ErrorOf("Math.Scale(Math.Vec(), {})");
  EXPECT_NE(error.find("bad argument #2 to 'Math.Scale' (Math.Vec or number expected, got table)"), std::string::npos)
      << error;
}

TEST_F(ClassTest, ClassTablesNameTypesForGenericHostMethods) {
  // A class table passed as an argument arrives as a type the host can name and test, much like a
  // generic type parameter.
  env().ExportFunction("Spawn", [](TypeArg type) { return std::string(type.name) + (type.Is<Dog>() ? "!" : ""); });
  EXPECT_EQ(Eval<std::string>("return Spawn(Dog)"), "Dog!");
  EXPECT_EQ(Eval<std::string>("return Spawn(Math.Vec)"), "Math.Vec");
  const std::string error = ErrorOf("Spawn({})");
  EXPECT_NE(error.find("exported class expected, got table"), std::string::npos) << error;
}

TEST_F(ClassTest, ForeignValuesAreNotMistakenForExportedObjects) {
  env().ExportFunction("Length", [](const Vec& v) { return v.Sum(); });
  // io.stdout is a userdata made by another library, so the class must be checked before its
  // memory is read as a Vec. The other two cases fetch the metamethods and call them directly on
  // values they do not belong to.
  const test::ErrorCase cases[] = {
      {"Length(io.stdout)", "Math.Vec expected, got FILE*"},
      {"getmetatable(Math.Vec()).__index(io.stdout, 'x')", "an exported object's metamethod called on a userdata"},
      {"getmetatable(Math.Vec()).__newindex({}, 'x', 1)", "an exported object's metamethod called on a table"},
  };
  test::ExpectErrors(env(), cases);
  // The Dog finalizer is run by hand on a Vec and must leave it alone; destroying it as a Dog
  // would corrupt memory. Reaching "return 1" shows that no error was raised either.
  EXPECT_EQ(Eval<int>("getmetatable(Dog('x')).__gc(Math.Vec(1, 2, 3)) return 1"), 1) << "ignored";
}

}  // namespace
}  // namespace engine::lua
